// Dossier start-up, switch and new login of the main window; the pending-document
// counters and the "Start" button's text.
#include "Main.h"

#include "WindowRegistry.h"
#include "ShellServices.h"

#include "ClientVar.h"
#include "DMForm.h"
#include "DOS500Objects.h"
#include "EditParams.h"
#include "Exceptions.h"
#include "Format.h"
#include "MemTable.h"
#include "MessageBox.h"
#include "MiscFunctions.h"
#include "Presenter.h"
#include "ServerMethods.h"
#include "TFDJSONDataSets.h"

#include <QDate>
#include <QDateTime>
#include <QDialog>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>

#include <cmath>

using namespace ClientVar;
using ksb::shell::sessionServices;

namespace {

// Opens a dossier for the user, settles the fiscal year and work date, builds the windows that go
// with it and takes them down again for a switch or new login. OpenDossierAndYear runs the
// chooser, the year and the date limits in that order and ends in StartDossierWindows.
// BTNdossierClick and BTNloginClick first go through ResetSession, which stops the job poller
// before windows are freed. The steps share the client state (DossierID, BJnr, WerkDatum) and the
// QPointer window references. After a reset m_closeAfterReset is tested, so a menu the user has
// closed opens nothing new.
QString shortDate(TDateTime d)
{
    return ksb::rtl::FormatDateTime(QStringLiteral("ddddd"), d);
}

} // namespace

// The dossier chooser until the session offers its own: the dossiers of the customer that
// the server lets this user read, one opened without asking, else a choice with the
// dossier's password where it asks one.
bool TMainForm::ChooseDossierFallback()
{
    struct Row {
        int id;
        QString naam;
        bool pw;
    };
    // The rows are copied out of the dataset, so the proxy and the result are released at the end
    // of the block, before a dialog waits for the user.
    std::vector<Row> rows;
    {
        auto proxy = m_dm->GetKSBServerMethodsClient(false);
        if (!proxy)
            return false;
        std::unique_ptr<TResult> result;
        auto sets = proxy->S_Open_aTBL(QStringLiteral("cl_dossiers"), QStringLiteral("dossierid,naam,pwreq"), QString(),
                                       QStringLiteral("naam"), -1, -1, result);
        if (!result || !result->IsSuccess || !sets || !sets->GetDataSet(QStringLiteral("TBL"))) {
            MsgErrorEx(0, {}, QStringLiteral("Kon Dossier niet openen!"), result.get());
            return false;
        }
        auto *t = sets->GetDataSet(QStringLiteral("TBL"));
        for (t->First(); !t->Eof(); t->Next()) {
            // Only "J" and "B" ask for a password, whatever their case or surrounding blanks;
            // another value or an empty field means none.
            const QString pw = t->FieldByName(QStringLiteral("pwreq")).AsString().trimmed().toUpper();
            rows.push_back({t->FieldByName(QStringLiteral("dossierid")).AsInteger(),
                            t->FieldByName(QStringLiteral("naam")).AsString().trimmed(),
                            pw == QLatin1String("J") || pw == QLatin1String("B")});
        }
    }
    // Set before the empty check, so an empty list leaves 0 here and BTNdossierClick then refuses
    // to switch.
    DossierCount = int(rows.size());
    if (rows.empty())
        return false;
    int chosen = 0;
    QString password;
    if (rows.size() > 1) {
        TEditParamsForm dialog(this, QStringLiteral("Selecteer Dossier"));
        dialog.SetBounds(450, 120, 5);
        dialog.CreateGroup(QStringLiteral("dos"), QString());
        QStringList names;
        for (const Row &r : rows)
            names << r.naam;
        dialog.AddComboboxParam(QStringLiteral("dos"), QStringLiteral("dossier"), QStringLiteral("Dossier : "), 280, 0, names);
        dialog.AddPassParam(QStringLiteral("dos"), QStringLiteral("pass"), QStringLiteral("Paswoord : "), 280, QString(), 100);
        if (ksb::ui::Presenter::instance().exec(&dialog) != 1)
            return false;
        // The answer is an index into names, which has the same order as rows; an index outside
        // the list ends the choice like a cancel.
        chosen = dialog.GetValue(QStringLiteral("dos"), QStringLiteral("dossier")).AsInteger();
        if (chosen < 0 || chosen >= int(rows.size()))
            return false;
        password = dialog.GetValue(QStringLiteral("dos"), QStringLiteral("pass")).AsString();
    } else {
        // With a single dossier there is nothing to switch to: a DefaultDossier other than 0 makes
        // BTNdossierClick return at once.
        DefaultDossier = rows.front().id;
    }
    const Row &row = rows.at(std::size_t(chosen));
    auto proxy = m_dm->GetKSBServerMethodsClient(false);
    if (!proxy)
        return false;
    // The password is hashed together with the customer number. A row that asks no password sends
    // an empty string, whatever was typed in the dialog.
    const QString hash = row.pw ? MD5Hex(QString::number(KlantID), password) : QString();
    auto result = proxy->B_OpenSession(row.id, hash);
    if (!result || !result->IsSuccess) {
        MsgErrorEx(0, {}, QStringLiteral("Kon Dossier niet openen!"), result.get());
        return false;
    }
    // Stored only after the server has accepted the session, because OpenDossierAndYear takes
    // DossierID 0 as "no dossier".
    DossierID = row.id;
    DossierNaam = row.naam;
    return true;
}

// Returns false, before any dossier window is made, when no dossier was chosen or opened. A
// missing or failing fiscal year only gives a message: the dossier still starts and the result is
// true.
bool TMainForm::OpenDossierAndYear()
{
    auto &services = sessionServices();
    // StartWerkDatum keeps the moment of opening; the limits further down change WerkDatum only.
    WerkDatum = ksb::rtl::toDateTime(QDateTime::currentDateTime());
    StartWerkDatum = WerkDatum;

    const bool chosen = services.ChooseDossier ? services.ChooseDossier(this) : ChooseDossierFallback();
    if (!chosen || DossierID == 0 || m_closeAfterReset)
        return false;
    if (services.OpenKSBDossier && !services.OpenKSBDossier())
        return false;

    // One test on the user's level drives both the parameters page and the button BTNswitch.
    TSpar->setEnabled(KSBLevel >= ulAdmin);
    TSpar->setVisible(TSpar->isEnabled());
    BTNswitch->setEnabled(TSpar->isEnabled());

    // When the call throws, BJnr keeps the value it had, and the test below decides on that.
    if (services.DefaultBoekjaar) {
        try {
            BJnr = services.DefaultBoekjaar();
        } catch (const std::exception &) {
            MsgError(1, {}, QStringLiteral("FOUT : Het Standaardboekjaar kon niet worden ingelezen"));
        }
    }
    // Without a fiscal year the current calendar year stands in. Opened on 14 March 2024, this
    // gives DecJaar 2024, DecMaand 3, DecDag 14 and the range 1 January to 31 December 2024.
    if (BJnr <= 0) {
        MsgWarning2(0, {},
                    QStringLiteral("INFORMATIE : Er werd geen Standaard Boekjaar geopend! ") + QStringLiteral("\r")
                        + QStringLiteral("Niet alle functionaliteiten zijn beschikbaar."));
        BJOms.clear();
        const QDate today = QDate::currentDate();
        DecJaar = quint16(today.year());
        DecMaand = quint16(today.month());
        DecDag = quint16(today.day());
        BJVanDatum = ksb::rtl::dateToDateTime(QDate(DecJaar, 1, 1));
        BJTotDatum = ksb::rtl::dateToDateTime(QDate(DecJaar, 12, 31));
    } else if (services.OpenBoekjaar) {
        // The first menu page is chosen only when the year has opened; on failure the page stays
        // as it was and the start goes on.
        try {
            services.OpenBoekjaar(BJnr);
            TCmain->setCurrentIndex(0);
        } catch (const std::exception &e) {
            MsgError(1, {}, QStringLiteral("FOUT : Het boekjaar kon niet worden geopend") + QStringLiteral("\r\r")
                                + ksb::shell::failureText(e));
        }
        if (!BJKanErGeboektWorden)
            MsgWarning2(0, {},
                        QStringLiteral("OPGELET : Niet alle Centralisatierekeningen ingevuld in het Boekjaar - Er kan "
                                       "niet geboekt worden"));
    }

    // The work date within the active period (its end when outside), then the fiscal year.
    if (AktPerVanDatum > WerkDatum || WerkDatum > AktPerTotDatum)
        WerkDatum = AktPerTotDatum;
    // The year limits come after the period, so they win. With a period of 1 to 30 April, a work
    // date of 10 March first becomes 30 April, the period's end and not its start; if the year
    // began on 1 May, it would then move to 1 May.
    if (BJVanDatum > WerkDatum)
        WerkDatum = BJVanDatum;
    if (WerkDatum > BJTotDatum)
        WerkDatum = BJTotDatum;

    // Comes last because the "Start" button shows the work date, which must be final by now.
    StartDossierWindows();
    return true;
}

void TMainForm::StartDossierWindows()
{
    auto &services = sessionServices();
    // The CRM data module first, so that the menu shows what it offers.
    delete dmCRM.data();
    // Stays null when no service creates the module; the agenda part at the end is then skipped.
    dmCRM = nullptr;
    if (services.CreateCRM)
        dmCRM = services.CreateCRM(this);

    UpdateStartButtonText();
    UpdateMenuState();

    if (CodaVerwerking == QLatin1String("J")) {
        if (QWidget *coda = CreateModuleForm(QStringLiteral("TCodaForm"))) {
            const auto *opener = ksb::session::findOpener(QStringLiteral("TCodaForm"));
            // The window runs only when its entry returns true; otherwise it is deleted without
            // having been shown. The opener is used untested, so a class that CreateModuleForm can
            // build must be registered under the same name.
            if (opener->entry && opener->entry(coda, QStringLiteral("NewCodaFiles"), {})) {
                if (auto *d = qobject_cast<QDialog *>(coda))
                    ksb::ui::Presenter::instance().exec(d);
                activateWindow();
                raise();
            }
            delete coda;
        }
    } else if (CodaVerwerking == QLatin1String("C") || CodaVerwerking == QLatin1String("B")) {
        if (services.ImportCheckCoda)
            services.ImportCheckCoda();
    }

    TCmain->setVisible(true);
    delete RelationsWindow.data();
    RelationsWindow = CreateModuleForm(QStringLiteral("TDOS1000Form"));
    // The ledger window is kept when it still exists, while the relations and archive windows are
    // made anew at each start. After ResetSession this reference is empty too, so a new one is
    // made.
    if (!LedgerWindow)
        LedgerWindow = CreateModuleForm(QStringLiteral("TKSB2000Form"));
    delete ReportArchiveWindow.data();
    ReportArchiveWindow = CreateModuleForm(QStringLiteral("TDOS2600Form"));

    if (dmCRM && services.GetUserPar) {
        const TUserPar *crm = services.GetUserPar(QStringLiteral("CRM"), 1);
        // The setting is stored as a floating number and rounded to the nearest whole one; no
        // setting counts as 0, which shows nothing.
        const int show = crm ? int(std::lround(crm->getal1)) : 0;
        if (show == 1 || show == 3) {
            // The agenda overview, docked beside this window.
            if (QWidget *overview = FindOrCreateForm(QStringLiteral("TDOS3010Form"))) {
                AsOwnWindow(overview);
                overview->show();
            }
        }
    }
}

// Writes three lines: the year's description, the work date and the active period. The text does
// not follow these values by itself, so call this again after changing them. Without a description
// the first line is empty.
void TMainForm::UpdateStartButtonText()
{
    BTNstart->setText(BJOms + QStringLiteral("\n") + QStringLiteral("Werkdatum : ") + shortDate(WerkDatum)
                      + QStringLiteral("\n") + shortDate(AktPerVanDatum) + QStringLiteral(" - ")
                      + shortDate(AktPerTotDatum));
}

// Counters and texts go back to their plain state first. Otherwise a second call would append to
// the old count, as in "Aankoop (3) (5)", and a failed query would leave old numbers standing.
void TMainForm::UpdateVoorlopigeBoekingen()
{
    AantalVoorlopigAankoop = 0;
    AantalVoorlopigVerkoop = 0;
    AantalVoorlopigFinancieel = 0;
    AantalVoorlopigDivers = 0;
    BTNaan->setText(QStringLiteral("Aankoop"));
    BTNver->setText(QStringLiteral("Verkoop"));
    BTNfin->setText(QStringLiteral("Financieel"));
    BTNdiv->setText(QStringLiteral("Diverse Verrichtingen"));

    auto proxy = m_dm->GetKSBServerMethodsClient(false);
    if (!proxy)
        return;
    std::unique_ptr<TResult> result;
    auto sets = proxy->B_DOC_H_CheckVoorlopige(BJnr, QString(), QString(), result);
    if (!result || !result->IsSuccess || !sets)
        return;
    if (auto *t = sets->GetDataSet(QStringLiteral("QRY"))) {
        // Expects one row for each document kind: a second row for the same kind replaces the
        // first instead of adding to it, and unknown kinds are ignored.
        for (t->First(); !t->Eof(); t->Next()) {
            const QString soort = t->FieldByName(QStringLiteral("soortdoc")).AsString().trimmed();
            const int aantal = t->FieldByName(QStringLiteral("aantal")).AsInteger();
            if (soort == QLatin1String("A"))
                AantalVoorlopigAankoop = aantal;
            else if (soort == QLatin1String("V"))
                AantalVoorlopigVerkoop = aantal;
            else if (soort == QLatin1String("F"))
                AantalVoorlopigFinancieel = aantal;
            else if (soort == QLatin1String("D"))
                AantalVoorlopigDivers = aantal;
        }
    }
    // A count of 3 turns "Aankoop" into "Aankoop (3)"; 0 leaves the text alone.
    auto count = [](QPushButton *b, int n) {
        if (n > 0)
            b->setText(b->text() + QStringLiteral(" (") + QString::number(n) + QStringLiteral(")"));
    };
    count(BTNaan, AantalVoorlopigAankoop);
    count(BTNver, AantalVoorlopigVerkoop);
    count(BTNfin, AantalVoorlopigFinancieel);
    count(BTNdiv, AantalVoorlopigDivers);
}

// Does nothing unless pBoekjaar is true. It closes the windows without deleting them itself,
// unlike FreeModuleForms.
void TMainForm::CloseAllForms(bool pBoekjaar)
{
    if (!pBoekjaar)
        return;
    for (QObject *child : children()) {
        auto *w = qobject_cast<QWidget *>(child);
        // isWindow() leaves out the controls inside the menu, which are children as well.
        if (w && w->isWindow() && !w->inherits("TKSB1000Form"))
            w->close();
    }
}

void TMainForm::FreeModuleForms()
{
    // The reference is cleared before the delete, so code that runs during the destruction already
    // finds it empty.
    for (QPointer<QWidget> *ref : {&RelationsWindow, &LedgerWindow, &ReportArchiveWindow}) {
        QWidget *w = ref->data();
        *ref = nullptr;
        delete w;
    }
    // Works on a copy, because each delete changes children(), and goes from the newest child to
    // the oldest.
    const QObjectList kids = children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        auto *w = qobject_cast<QWidget *>(*it);
        // The login window and the popup menus count as windows too, but have to outlive a reset.
        if (!w || !w->isWindow() || w->inherits("TUSER1000Form") || w->inherits("QMenu"))
            continue;
        // A window that throws while closing is left behind, so that the rest can still be freed.
        try {
            w->close();
            delete w;
        } catch (...) {
        }
    }
}

bool TMainForm::ResetSession()
{
    m_resetting = true;
    // The poller is stopped (and has let go of the session's data) before anything it
    // uses is freed; its stop waits with the event loop running.
    try {
        // The session's own stop goes first; the data module's hook is used only when the session
        // offers none. A failure here does not hold up the reset.
        if (sessionServices().StopJobPoller)
            sessionServices().StopJobPoller();
        else if (m_dm->OnStopJobPoller)
            m_dm->OnStopJobPoller();
    } catch (...) {
    }
    m_resetting = false;
    try {
        if (sessionServices().ResetDatasetsAndLists)
            sessionServices().ResetDatasetsAndLists();
    } catch (...) {
    }
    FreeModuleForms();
    ResetMenu();
    ResetDossierVars();
    ResetBoekjaarVars();
    UpdateMenuState();
    // The close is posted, not called, so that this method and its caller finish before it runs.
    // m_closing prevents a second close when one is already under way.
    if (m_closeAfterReset && !m_closing)
        QTimer::singleShot(0, this, [this] { close(); });
    return true;
}

void TMainForm::BTNdossierClick()
{
    if (DossierCount <= 0 || DefaultDossier != 0)
        return;
    if (MsgQuestion(0, {}, QStringLiteral("Wil je overschakelen naar een ander Dossier?")) != mrYes)
        return;
    ResetSession();
    if (m_closeAfterReset)
        return;
    // The outcome is not used: when the user cancels the chooser, the menu stays as the reset left
    // it, without a dossier.
    ksb::shell::runReportingFailure([this] { OpenDossierAndYear(); }, this);
}

void TMainForm::BTNloginClick()
{
    if (!ResetSession() || m_closeAfterReset)
        return;
    // FreeModuleForms does not clear this reference by name. If it already deleted the window as a
    // child, the QPointer is null and this delete does nothing.
    delete UserPrefsWindow.data();
    UserPrefsWindow = nullptr;
    Login();
}
