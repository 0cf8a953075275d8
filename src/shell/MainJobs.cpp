// The check and report jobs of the menu: each asks its parameters where it has any and
// queues a report job on the server; the outcome reaches the user through the job notice
// and the report archive.
#include "Main.h"

#include "WindowRegistry.h"
#include "ShellServices.h"

#include "ClientVar.h"
#include "EditParams.h"
#include "Exceptions.h"
#include "Format.h"
#include "KSB500Objects.h"
#include "MessageBox.h"
#include "MiscFunctions.h"
#include "Presenter.h"
#include "Record.h"

#include <QComboBox>
#include <QDateTime>
#include <QDialog>
#include <QLineEdit>

using namespace ClientVar;

namespace {

// Turns menu choices into report jobs: a modal dialog collects the input, a parameter record is
// filled from it and submit hands that record to the session's AddBGMethod2. StartDossierControle
// has no input and skips the dialog. The caller keeps ownership of the record and frees it after
// the call. Without that service submit returns -1, a result the jobs here do not look at. The
// analytic reports share PrintAnalytic, whose record types must derive from TRPars to pass through
// submit.
int submit(TRPars *pars)
{
    const auto &add = ksb::shell::sessionServices().AddBGMethod2;
    return add ? add(pars) : -1;
}

} // namespace

void TMainForm::StartBoekhoudcontrole()
{
    TEditParamsForm dialog(nullptr, QStringLiteral("Boekhouding Controleren"));
    dialog.SetBounds(500, 70, 5);
    dialog.CreateGroup(QStringLiteral("toestand"), QString());
    dialog.AddStringParam(QStringLiteral("toestand"), QStringLiteral("toestand"), QStringLiteral("Toestand op : "), 200,
                          QString(), 100);
    dialog.SetBounds(500, 5, 5);
    dialog.CreateGroup(QStringLiteral("check"), QString());
    // The names are the keys by which the answers are read back below, so a change here must be
    // made there too. In Qt button texts "&&" shows a single "&"; one alone would mark a shortcut
    // key.
    const struct {
        const char *name, *label;
    } checks[] = {{"grootboek", "Totaal Grootboek"},
                  {"doc", "Controleren Documenten"},
                  {"vergk", "Vergelijk Saldo Klanten met Grootboek Klanten"},
                  {"vergl", "Vergelijk Saldo Leveranciers met Grootboek Leveranciers"},
                  {"centkl", "Controleer Centralisatie rekeningen Klanten && Leveranciers"},
                  {"brskl", "Controleer Grootboekrekening Klanten && Leveranciers"}};
    for (const auto &c : checks)
        dialog.AddCheckBoxParam(QStringLiteral("check"), QLatin1String(c.name), QString::fromUtf8(c.label), 400, true);
    // Only result 1 goes on; closing the dialog in another way queues nothing.
    if (ksb::ui::Presenter::instance().exec(&dialog) != 1)
        return;
    try {
        auto pars = ksb::datasnap::makeRecord<TRPars>();
        // Holds the dialog by reference and reads it after it has closed, so the dialog must stay
        // in scope until the record is filled.
        auto value = [&dialog](const char *group, const char *name) {
            return dialog.GetValue(QLatin1String(group), QLatin1String(name));
        };
        pars->RNaam = QStringLiteral("Controle Boekhouding ");
        pars->RBJOms = BJOms;
        pars->RDossierOms = DossierNaam;
        pars->RToestand = value("toestand", "toestand").AsString();
        pars->RDatum = ksb::rtl::FormatDateTime(QStringLiteral("ddddd"), ksb::rtl::toDateTime(QDateTime::currentDateTime()));
        pars->RSoort = 3;
        pars->RType = 0;
        pars->RNr = 100;
        // The first four checks travel as booleans, the last two as text through BooleanToJN.
        // Par4B and Par4S are therefore different checks: "vergl" and "centkl".
        pars->Par1B = value("check", "grootboek").AsBoolean();
        pars->Par2B = value("check", "doc").AsBoolean();
        pars->Par3B = value("check", "vergk").AsBoolean();
        pars->Par4B = value("check", "vergl").AsBoolean();
        pars->Par4S = BooleanToJN(value("check", "centkl").AsBoolean());
        pars->Par5S = BooleanToJN(value("check", "brskl").AsBoolean());
        // The year number goes as text, padded to four places: 12 becomes "0012".
        pars->Par1S = PadZeros(QString::number(BJnr), 4);
        pars->Par2S = FormatB;
        // Moved to the end of the day, so that the limit covers the whole last day of the fiscal
        // year.
        pars->Par1D = EndOfDay(BJTotDatum);
        submit(pars.get());
    } catch (const std::exception &e) {
        MsgError(0, {}, QStringLiteral("ERROR : ") + ksb::shell::failureText(e));
    }
}

// Needs no input and catches nothing itself; a failure goes up to the menu button's handler, which
// shows it as a message.
void TMainForm::StartDossierControle()
{
    auto pars = ksb::datasnap::makeRecord<TRPars>();
    pars->MSoort = 0;
    pars->RModule = QStringLiteral("DOS");
    pars->RNr = 0;
    pars->RType = 0;
    pars->RSoort = 3;
    pars->RNaam = QStringLiteral("Controle Dossier");
    submit(pars.get());
}

void TMainForm::Centralisatie()
{
    TEditParamsForm dialog(nullptr, QStringLiteral("Centralisaties Dagboeken"));
    dialog.SetBounds(450, 70, 10);
    dialog.CreateGroup(QStringLiteral("titel"), QString());
    // The title is a proposal: what the user leaves in the field becomes the report's name in
    // RNaam.
    dialog.AddStringParam(QStringLiteral("titel"), QStringLiteral("titel"), QStringLiteral("Titel :"), 350,
                          QStringLiteral("Centralisaties Dagboeken"), 100);
    dialog.AddStringParam(QStringLiteral("titel"), QStringLiteral("toestand"), QStringLiteral("Toestand :"), 250, QString(), 100);
    dialog.CreateGroup(QStringLiteral("datums"), QString());
    dialog.SetBounds(450, 90, 0);
    // Both dates start at the limits of the fiscal year and are passed on as entered. Without an
    // open year these are the limits of the calendar year that OpenDossierAndYear filled in.
    dialog.AddDateParam(QStringLiteral("datums"), QStringLiteral("van"), QStringLiteral("Van : "), 200, BJVanDatum);
    dialog.AddDateParam(QStringLiteral("datums"), QStringLiteral("tot"), QStringLiteral("Tot : "), 200, BJTotDatum);
    if (ksb::ui::Presenter::instance().exec(&dialog) != 1)
        return;
    try {
        auto pars = ksb::datasnap::makeRecord<TRPars>();
        pars->RSoort = 5;
        pars->RNr = 5;
        pars->RToestand = dialog.GetValue(QStringLiteral("titel"), QStringLiteral("toestand")).AsString();
        pars->RNaam = dialog.GetValue(QStringLiteral("titel"), QStringLiteral("titel")).AsString();
        pars->Par1D = dialog.GetValue(QStringLiteral("datums"), QStringLiteral("van")).AsDateTime();
        pars->Par2D = dialog.GetValue(QStringLiteral("datums"), QStringLiteral("tot")).AsDateTime();
        pars->Par2S = DefaultMunt;
        pars->Par3S = DefaultMuntSymbool;
        pars->Par4S = FormatB;
        submit(pars.get());
    } catch (const std::exception &e) {
        MsgError(0, {}, ksb::shell::failureText(e));
    }
}

namespace {

// Fills the analytic report parameters from the print dialog (read by its field names).
template <class T>
std::unique_ptr<T> analyticPars(QWidget *d, bool matrix)
{
    // T is the record type of one of the two reports; both must have all the fields set here,
    // since the same code fills them.
    auto pars = ksb::datasnap::makeRecord<T>();
    // A field that the dialog lacks gives an empty text and no error, so renaming a control there
    // silently empties the parameter.
    auto text = [d](const char *name) {
        auto *e = d->findChild<QLineEdit *>(QLatin1String(name));
        return e ? e->text() : QString();
    };
    // The same holds for properties: an unknown name gives an invalid QVariant, which reads as
    // empty text, 0 or false.
    auto prop = [d](const char *name) { return d->property(name); };
    pars->VanBrs = text("EDvanbrs");
    pars->TotBrs = text("EDtotbrs");
    pars->PlanKode = prop("SelectedPlanKode").toString();
    pars->PlanOms = prop("SelectedPlanOms").toString();
    pars->VanARek = prop("SelectedVanARek").toString();
    pars->TotARek = prop("SelectedTotARek").toString();
    // Dates cross as plain numbers, so the dialog's properties must hold a value that converts to
    // double.
    pars->VanDatum = prop("VanDatum").toDouble();
    pars->TotDatum = prop("TotDatum").toDouble();
    pars->SoortDocA = prop("SoortDocA").toBool();
    pars->SoortDocV = prop("SoortDocV").toBool();
    pars->SoortDocF = prop("SoortDocF").toBool();
    pars->SoortDocD = prop("SoortDocD").toBool();
    // The position in the list is sent, not its text, so the order of the entries matters; an
    // empty choice gives -1. When the box is missing, the record keeps its initial value.
    if (auto *c = d->findChild<QComboBox *>(QStringLiteral("CBrtype")))
        pars->RType = c->currentIndex();
    if (auto *c = d->findChild<QComboBox *>(QStringLiteral("CBstatus")))
        pars->DocStatus = c->currentIndex();
    pars->FormatB = FormatB;
    pars->RefBjnr = BJnr;
    pars->RNaam = matrix ? QStringLiteral("ANALYTISCHE MATRIX")
                         : QStringLiteral("ANALYTISCHE HISTORIEK (per Kostenplaats of Kostensoort)");
    pars->RToestand = text("EDtoestand");
    pars->RDatum = ksb::rtl::FormatDateTime(QStringLiteral("c"), ksb::rtl::toDateTime(QDateTime::currentDateTime()));
    pars->RSoort = 1;
    // This number and the name above tell the two reports apart; RSoort is the same for both.
    pars->RNr = matrix ? 2000 : 2010;
    return pars;
}

} // namespace

// T and matrix must belong together, as in the two callers below: the type decides which record is
// sent, the flag its name, number and window title. The template is defined here because its uses
// are in this file as well.
template <class T>
void TMainForm::PrintAnalytic(bool matrix)
{
    // The result is null when no such window could be made and also when it is not a dialog; both
    // end the job quietly.
    auto *dialog = qobject_cast<QDialog *>(FindOrCreateForm(QStringLiteral("TANL2000Form")));
    if (!dialog)
        return;
    // Set on each call, because both reports use the same window and it may still carry the other
    // one's title.
    dialog->setWindowTitle(matrix ? QStringLiteral("Afdrukken Analytische Matrix")
                                  : QStringLiteral("Analytische Historiek per Kostensoort/Kostenplaats"));
    if (ksb::ui::Presenter::instance().exec(dialog) != 1)
        return;
    try {
        // The record is a temporary that lives until submit has returned, and is then freed.
        submit(analyticPars<T>(dialog, matrix).get());
    } catch (const std::exception &) {
        // The message names the report but leaves out the cause, unlike the other jobs, which add
        // the failure's text.
        MsgError(0, {},
                 QStringLiteral("FOUT : Bij opmaken Rapport :")
                     + (matrix ? QStringLiteral("ANALYTISCHE MATRIX")
                               : QStringLiteral("ANALYTISCHE HISTORIEK (per Kostenplaats of Kostensoort)")));
    }
}

void TMainForm::PrintAnalyticMatrix()
{
    PrintAnalytic<TAfdrukANLMatrixPars>(true);
}

void TMainForm::PrintAnalyticHistory()
{
    PrintAnalytic<TAfdrukHTANL2Pars>(false);
}
