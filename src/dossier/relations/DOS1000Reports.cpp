// The tab "Rapporten" of the relations window: eleven printed reports on customers and
// suppliers, each confirmed in its own print dialog and submitted as a background job of
// the server with the window's selection and a title for the relation group. The nine
// bookkeeping dialogs come from the session's slot; while nobody installed it their
// buttons stay disabled. The address list and the labels are the relations' own.
#include "ButtonGrid.h"
#include "DOS1000.h"
#include "DOS1100.h"
#include "DOS1101.h"

#include "BackgroundJobs.h"
#include "DMForm.h"
#include "Pickers.h"
#include "ReportFailure.h"

#include "DOS500Objects.h"
#include "DateTime.h"
#include "Format.h"
#include "KSB500Objects.h"
#include "MessageBox.h"
#include "Presenter.h"
#include "Record.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

using ksb::session::RelationReport;

namespace {

// One row of the table drives one button. The name becomes the object name under which WireReports
// finds the button again, report selects both the dialog and the branch in the click handler, and
// rnr and rsoort end up in the job's RNr and RSoort. The caption is read as UTF-8 and the title as
// Latin-1, so a title must stay within Latin-1.
struct ReportButton {
    const char *name;
    const char *caption;
    RelationReport report;
    int rnr;
    int rsoort;
    const char *title;       // the title's base
    const char *failureName; // named in "FOUT : Bij opmaken Rapport "
};

// The bookkeeping reports in tab order.
const ReportButton kReports[] = {
    {"BTNdrukHT", "Historiek", RelationReport::History, 1101, 1, "HISTORIEK", "Historiek"},
    {"BTNdrukBalans", "Balans", RelationReport::Balance, 1100, 1, "BALANS", "Balans"},
    {"BTNdrukOV", "Openstaande Verrichtingen", RelationReport::OpenItems, 1102, 1, "OPENSTAANDE VERRICHTINGEN",
     "Openstaande Verrichtingen"},
    {"BTNdrukov2", "Openstaande Verrichtingen (Uitgebreid)", RelationReport::OpenItemsExtended, 1107, 1,
     "OPENSTAANDE VERRICHTINGEN", "Openstaande Verrichtingen"},
    {"BTNdrukovo", "Lijst Openstaande Facturen", RelationReport::OpenInvoices, 1108, 1, "OPENSTAANDE FACTUREN",
     "Openstaande Facturen"},
    {"BTNdrukOudBalans", "Ouderdomsbalans", RelationReport::Ageing, 1103, 1, "OUDERDOMSBALANS", "Ouderdomsbalans"},
    {"BTNomzet2", "Omzet Meerdere Periodes", RelationReport::TurnoverPeriods, 1104, 3, "OMZET ", "Omzet Meerdere Periodes"},
    {"BTNdrukOmzet", "Omzet/Btw", RelationReport::TurnoverVat, 1105, 1, "LIJST OMZET en BTW", "Omzet/Btw"},
    {"BTNdrukTopLijst", "Top 50", RelationReport::Top, 1106, 1, "TOP ", "Top 50"},
};

// The words of the relation group that end a title.
QString groupWords(const QString &groep)
{
    // X contains neither of the letters tested below, so without this case a report on the whole
    // file would get no group words.
    if (groep == QLatin1String("X"))
        return QStringLiteral(" KLANTEN - LEVERANCIERS");
    // The words add up in a fixed order and start with a space, so they can follow a title
    // directly: K gives " KLANTEN", KL or LK gives " KLANTEN LEVERANCIERS", and a group with
    // neither letter gives an empty text that leaves the title at its base.
    QString words;
    if (groep.contains(u'K'))
        words += QStringLiteral(" KLANTEN");
    if (groep.contains(u'L'))
        words += QStringLiteral(" LEVERANCIERS");
    return words;
}

// The text comes from the clock of the machine this runs on, at the moment of the call, and serves
// as RDatum of the jobs built here.
QString printedAt()
{
    return ksb::rtl::FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn:ss"),
                                    ksb::rtl::toDateTime(QDateTime::currentDateTime()));
}

// Dialogs whose modal run brings the relations window back to the front afterwards.
bool ownedByWindow(RelationReport r)
{
    // The click handler asks this before it looks whether a job came back, so the window also
    // returns to the front when the dialog yields nothing.
    return r == RelationReport::History || r == RelationReport::OpenItems || r == RelationReport::OpenItemsExtended
           || r == RelationReport::OpenInvoices;
}

} // namespace

// Builds the report tab once: the bookkeeping buttons from kReports, then the two address buttons,
// then the hidden commercial tab. TBrapportenKSB and TCbot must exist already, and a second call
// would fail to install its layout because a widget keeps the one it has.
void TDOS1000Form::WireReports()
{
    auto *outer = new QVBoxLayout(TBrapportenKSB);
    outer->setContentsMargins(0, 0, 0, 0);
    // Created without a parent; adding it to the layout below makes TBrapportenKSB its owner.
    PanelRapporten = new QWidget;
    PanelRapporten->setObjectName(QStringLiteral("PanelRapporten"));
    PanelRapporten->setMinimumHeight(90);
    outer->addWidget(PanelRapporten);
    const auto add = [](QWidget *panel, const char *name, const QString &caption) {
        return ksb::relations::gridButton(panel, name, caption);
    };
    // Read once, when the tab is built, so dialogs installed later do not enable the buttons by
    // themselves.
    const bool installed = ksb::session::relationReportDialogs().installed();
    for (const ReportButton &r : kReports) {
        QPushButton *b = add(PanelRapporten, r.name, QString::fromUtf8(r.caption));
        b->setEnabled(installed);
        // The handler keeps a reference to the table row. That holds because kReports has static
        // storage and outlives the window; a row copied into a local variable of the loop would be
        // gone by the time of the click.
        connect(b, &QPushButton::clicked, this, [this, &r] {
            ksb::session::runReportingFailure(
                [this, &r] {
                    // The slot is fetched again at the click rather than kept from the build, so
                    // the handler works with what is installed at that moment.
                    const auto &dialogs = ksb::session::relationReportDialogs();
                    if (!dialogs.installed())
                        return;
                    // A failure inside the dialog is not caught by the try block below. It goes to
                    // runReportingFailure, and the text "Bij opmaken Rapport" stays reserved for
                    // filling and submitting the job.
                    auto job = dialogs.Run(r.report, this);
                    if (ownedByWindow(r.report)) {
                        activateWindow();
                        raise();
                    }
                    // An empty job means there is nothing to submit, and the click ends without a
                    // message.
                    if (!job)
                        return;
                    try {
                        // The cast gives null when the dialog returned another kind of parameters.
                        // The window's selection is then left out, but title, date and report
                        // numbers are still set on the job.
                        auto *kl = dynamic_cast<TAfdrukKLPars *>(job.get());
                        QString title = QLatin1String(r.title);
                        switch (r.report) {
                        // This report takes just the group from the window; relation kind and
                        // search stay as the dialog set them. The title therefore follows the
                        // dialog's KL and not CurrGroep: K gives "OPENSTAANDE FACTUREN KLANTEN",
                        // and a kind other than K or L adds nothing.
                        case RelationReport::OpenInvoices:
                            if (kl) {
                                kl->Sa = CurrGroep;
                                title += kl->KL == QLatin1String("K")   ? QStringLiteral(" KLANTEN")
                                         : kl->KL == QLatin1String("L") ? QStringLiteral(" LEVERANCIERS")
                                                                        : QString();
                            }
                            break;
                        // Nothing is taken from the window here. A Top of 25 with kind L gives
                        // "TOP 25 Leveranciers", and a kind other than L reads as Klanten.
                        case RelationReport::Top:
                            if (auto *top = dynamic_cast<TAfdrukTOPKLPars *>(job.get()))
                                title += QString::number(top->Top)
                                         + (top->KL == QLatin1String("L") ? QStringLiteral(" Leveranciers")
                                                                          : QStringLiteral(" Klanten"));
                            break;
                        case RelationReport::TurnoverPeriods:
                            if (kl) {
                                // The selection without the current relation.
                                const QString klCode = kl->KL, klnr = kl->Klnr;
                                // This call overwrites KL and Klnr with the current relation,
                                // which is why the dialog's two values were copied before it and
                                // are put back after it. The order of these steps matters.
                                FillReportSelection(*kl);
                                kl->KL = klCode;
                                kl->Klnr = klnr;
                            }
                            title += groupWords(CurrGroep);
                            break;
                        // The six remaining reports get the window's full selection, in which the
                        // current relation replaces the KL and Klnr that the dialog may have set.
                        default:
                            if (kl)
                                FillReportSelection(*kl);
                            title += groupWords(CurrGroep);
                        }
                        job->RNaam = title;
                        // A date filled in by the dialog is kept; an empty one becomes the moment
                        // of printing.
                        if (job->RDatum.isEmpty())
                            job->RDatum = printedAt();
                        // Kind, number and module are written after the dialog and the selection,
                        // so the values from the table win over what the job brought along.
                        job->RSoort = r.rsoort;
                        job->RNr = r.rnr;
                        job->RModule = QStringLiteral("KSB");
                        if (m_dm && m_dm->BGJobs)
                            m_dm->BGJobs->AddBGMethod2(job.get(), {});
                    } catch (const std::exception &e) {
                        // The user sees the report's name for a failure; the cause itself is added
                        // for Historiek alone.
                        QString text = QStringLiteral("FOUT : Bij opmaken Rapport ") + QString::fromUtf8(r.failureName);
                        if (r.report == RelationReport::History)
                            text += u'\r' + ksb::session::failureText(e);
                        MsgError(0, {}, text, this);
                    }
                },
                this);
        });
    }
    // The members are found by the object names in kReports. A name changed there but not here
    // leaves the member null, since findChild gives null when nothing matches.
    BTNdrukHT = PanelRapporten->findChild<QPushButton *>(QStringLiteral("BTNdrukHT"));
    BTNdrukBalans = PanelRapporten->findChild<QPushButton *>(QStringLiteral("BTNdrukBalans"));
    BTNdrukOV = PanelRapporten->findChild<QPushButton *>(QStringLiteral("BTNdrukOV"));
    BTNdrukov2 = PanelRapporten->findChild<QPushButton *>(QStringLiteral("BTNdrukov2"));
    BTNdrukovo = PanelRapporten->findChild<QPushButton *>(QStringLiteral("BTNdrukovo"));
    BTNdrukOudBalans = PanelRapporten->findChild<QPushButton *>(QStringLiteral("BTNdrukOudBalans"));
    BTNomzet2 = PanelRapporten->findChild<QPushButton *>(QStringLiteral("BTNomzet2"));
    BTNdrukOmzet = PanelRapporten->findChild<QPushButton *>(QStringLiteral("BTNdrukOmzet"));
    BTNdrukTopLijst = PanelRapporten->findChild<QPushButton *>(QStringLiteral("BTNdrukTopLijst"));
    // The two address reports need no dialogs from the session, so these buttons stay enabled even
    // when the nine above are not.
    BTNadrlijst = add(PanelRapporten, "BTNadrlijst", QStringLiteral("Algemene Adressenlijst"));
    BTNadresetiket = add(PanelRapporten, "BTNadresetiket", QStringLiteral("Adres Etiketten"));

    // The commercial module's report tab repeats the two address reports; it is hidden.
    TBrapportenCOM = new QWidget;
    // Without a parent at first; addTab hands the page to TCbot, which then owns it together with
    // its buttons.
    TBrapportenCOM->setObjectName(QStringLiteral("TBrapportenCOM"));
    auto *com = new QVBoxLayout(TBrapportenCOM);
    BTNcom_Adrlijst = add(TBrapportenCOM, "BTNcom_Adrlijst", QStringLiteral("Algemene Adressenlijst"));
    BTNcometiketten = add(TBrapportenCOM, "BTNcometiketten", QStringLiteral("Adres Etiketten"));
    com->addWidget(BTNcom_Adrlijst);
    com->addWidget(BTNcometiketten);
    com->addStretch();
    // addTab returns the index of the new page, and that index is used at once to hide it. The
    // buttons exist all the same, so the members that point to them are valid.
    TCbot->setTabVisible(TCbot->addTab(TBrapportenCOM, QStringLiteral("Rapporten")), false);
    for (QPushButton *b : {BTNadrlijst, BTNcom_Adrlijst})
        connect(b, &QPushButton::clicked, this,
                [this] { ksb::session::runReportingFailure([this] { PrintAddressList(); }, this); });
    for (QPushButton *b : {BTNadresetiket, BTNcometiketten})
        connect(b, &QPushButton::clicked, this,
                [this] { ksb::session::runReportingFailure([this] { PrintLabels(); }, this); });
    // Called last, when the panel holds its eleven buttons: nine from the table and two for
    // addresses.
    ksb::relations::keepButtonGrid(PanelRapporten);
}

// Copies what the window shows now into the parameters and replaces what was there. Callers that
// want to keep a value of the dialog must save it first, as the turnover report does with KL and
// Klnr.
void TDOS1000Form::FillReportSelection(TAfdrukKLPars &pPars) const
{
    pPars.Sa = CurrGroep;
    // Without a current relation both fields become empty, which also wipes a relation the dialog
    // may have filled in.
    pPars.KL = CurrADR ? CurrADR->KL : QString();
    pPars.Klnr = CurrADR ? CurrADR->KLNR : QString();
    pPars.Sel = EDsel->text();
    pPars.SelOp = CBsel->currentIndex();
    pPars.Sorted = CBSORT->currentIndex();
    // The person kind is coded 0 for legal, 1 for natural and -1 for both. With none of the three
    // buttons checked, the parameters keep the value they came with.
    if (RBrechtspersoon->isChecked())
        pPars.SoortAdres = 0;
    if (RBNatuurlijkPersoon->isChecked())
        pPars.SoortAdres = 1;
    if (RBbeide->isChecked())
        pPars.SoortAdres = -1;
    pPars.DOSLocked = Chdoslocked->isChecked();
    pPars.KSBlocked = ChKSBlocked->isChecked();
    pPars.COMlocked = Chcomlocked->isChecked();
}

// Shows the dialog for the current group and, once accepted, turns its choices into a background
// job. The dialog is a local object that lives to the end of the method, so its fields can still
// be read after it has closed.
void TDOS1000Form::PrintAddressList()
{
    TDOS1100Form dialog;
    dialog.StelIn(CurrGroep);
    if (ksb::ui::Presenter::instance().exec(&dialog) != QDialog::Accepted)
        return;
    try {
        auto pars = ksb::datasnap::makeRecord<TAfdrukDOSlijstPars>();
        // The same selection object the window builds for its list, here with -1 for both record
        // bounds instead of a page of rows.
        pars->Selectie = BuildADRSel(-1, -1);
        // The combo box counts from 0 and RType from 1, so the first entry gives 1. The value 0 is
        // what PrintLabels sends.
        pars->RType = dialog.CBrtype->currentIndex() + 1;
        pars->VeldenLijstADR = dialog.VeldenLijstADR;
        pars->VeldenLijstADRcontacts = dialog.VeldenLijstADRcontacts;
        pars->VeldenLijstADRksb = dialog.VeldenLijstADRksb;
        pars->VeldenLijstADRcom = dialog.VeldenLijstADRcom;
        pars->ExtraSelecties = dialog.ExtraSelecties;
        pars->RNaam = QStringLiteral("ADRESLIJST") + groupWords(CurrGroep);
        pars->RToestand = dialog.EDtoestand->text();
        pars->RDatum = printedAt();
        // RNr alone does not identify a report: 1100 is also the balance and 1101 also the history
        // in the table above. RModule and RSoort, here DOS and 3 against KSB and 1, make the
        // difference.
        pars->RSoort = 3;
        pars->RNr = 1100;
        pars->RModule = QStringLiteral("DOS");
        if (m_dm && m_dm->BGJobs)
            m_dm->BGJobs->AddBGMethod2(pars.get(), {});
    } catch (const std::exception &) {
        MsgError(0, {}, QStringLiteral("FOUT : Bij opmaken Rapport Algemene Adressenlijst"), this);
    }
}

// Works in two steps with different handling of failures: the dialog is asked and its choices are
// copied, then the job is built and submitted. Cancelling ends the action before a job exists.
void TDOS1000Form::PrintLabels()
{
    // Declared outside the first block because the dialog is destroyed at the end of it. The four
    // choices are held as doubles, ready for Par1D to Par4D in the same order.
    double values[4] = {};
    try {
        TDOS1101Form dialog(m_dm);
        if (ksb::ui::Presenter::instance().exec(&dialog) != QDialog::Accepted)
            return;
        values[0] = dialog.ChosenLayout();
        values[1] = dialog.EDae->value();
        values[2] = dialog.EDstartetiket->value();
        values[3] = dialog.CBlandafdruk->currentIndex();
    } catch (const std::exception &) {
        return; // the label dialog ends the action silently
    }
    // From here the user has confirmed the dialog, so a failure is shown and no longer swallowed.
    try {
        auto pars = ksb::datasnap::makeRecord<TAfdrukDOSlijstPars>();
        pars->Par1D = values[0];
        pars->Par2D = values[1];
        pars->Par3D = values[2];
        pars->Par4D = values[3];
        pars->Selectie = BuildADRSel(-1, -1);
        pars->RType = 0;
        pars->RNaam = QStringLiteral("ETIKETTEN") + groupWords(CurrGroep);
        pars->RToestand.clear();
        pars->RDatum = printedAt();
        pars->RSoort = 3;
        pars->RNr = 1101;
        pars->RModule = QStringLiteral("DOS");
        if (m_dm && m_dm->BGJobs)
            m_dm->BGJobs->AddBGMethod2(pars.get(), {});
    } catch (const std::exception &) {
        MsgError(0, {}, QStringLiteral("FOUT : Bij opmaken Rapport Adresetiketten"), this);
    }
}
