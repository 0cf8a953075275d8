/*
 * Holds the dialogs that ask for the settings of a ledger report or export, and the routine that
 * turns the answers into a queued job. The base dialog supplies the frame, the row helpers and the
 * shared fields; a derived constructor adds its own rows and calls Finish last. RunLedgerReport
 * finds the table entry for a report number, lets it create the dialog, and after acceptance lets
 * it fill a job object. It then stamps the general job fields and passes the job to the ledger
 * window's queue.
 */
#include "KSB2050.h"
#include "MiscFunctions.h"
#include "KSB2000.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "Format.h"
#include "KSB500Objects.h"
#include "MISC500Objects.h"
#include "MessageBox.h"
#include "NamedControls.h"
#include "Presenter.h"
#include "QVCalendar.h"
#include "WindowKit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <functional>

namespace {

QPushButton *captionButton(const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption);
    b->setObjectName(QLatin1String(name));
    ksb::ui::makePlainButton(b);
    return b;
}

TQVCalendar *calendar(const char *name, TDateTime date)
{
    auto *c = new TQVCalendar;
    c->setObjectName(QLatin1String(name));
    c->SetDate(date);
    return c;
}

// The index of an entry in this list goes into the job as HTSorted, so the order is part of the
// job's meaning. Three history dialogs share it.
const QStringList kSorted = {QStringLiteral("Boekingsdatum"), QStringLiteral("Documentdatum"),
                             QStringLiteral("Vervaldatum"), QStringLiteral("Afpuntcode")};
// Shared by the history and the analytic history dialogs; the index goes into the job as Layout.
const QStringList kLayoutHT = {QStringLiteral("Standaard lay-out"), QStringLiteral("Uitgebreide lay-out (Landscape)")};

} // namespace

// Sets up the frame with an empty form and the two buttons. The shared fields cannot be added yet,
// because they belong below the rows of the derived dialog; parts is kept until Finish needs it.
TLedgerReportDialog::TLedgerReportDialog(TDMForm *dm, QWidget *parent, const char *name, const QString &caption,
                                         const Parts &parts)
    : QDialog(parent), m_dm(dm), m_parts(parts)
{
    setObjectName(QLatin1String(name));
    setWindowTitle(caption);
    Fields = new QFormLayout;
    BTNrapport = captionButton("BTNrapport", QStringLiteral("Rapport Opmaken"));
    BTNannuleren = captionButton("BTNannuleren", QStringLiteral("Annuleren"));
    // The dialog itself creates no job. It only ends with accepted or rejected, and
    // RunLedgerReport acts on that answer.
    connect(BTNrapport, &QPushButton::clicked, this, &QDialog::accept);
    connect(BTNannuleren, &QPushButton::clicked, this, &QDialog::reject);
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    bar->addWidget(BTNrapport);
    bar->addWidget(BTNannuleren);
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(Fields);
    outer->addStretch();
    outer->addLayout(bar);
}

// Adds a row at the bottom of the form, so the order of calls is the order on screen. A preset of
// -1 leaves the list without a selection, which the analytic dialog uses when there are no plans.
QComboBox *TLedgerReportDialog::AddCombo(const char *name, const QString &caption, const QStringList &entries, int preset)
{
    auto *c = new QComboBox;
    c->setObjectName(QLatin1String(name));
    c->addItems(entries);
    c->setCurrentIndex(preset);
    Fields->addRow(caption, c);
    return c;
}

// The caption sits on the check box itself, so the label column of the row stays empty.
QCheckBox *TLedgerReportDialog::AddCheck(const char *name, const QString &caption, bool ticked)
{
    auto *c = new QCheckBox(caption);
    c->setObjectName(QLatin1String(name));
    c->setChecked(ticked);
    Fields->addRow(QString(), c);
    return c;
}

QLineEdit *TLedgerReportDialog::AddEdit(const char *name, const QString &caption, const QString &value)
{
    auto *e = new QLineEdit(value);
    e->setObjectName(QLatin1String(name));
    Fields->addRow(caption, e);
    return e;
}

// Adds one row with the four journal kinds, all ticked. The boxes are not returned; a derived
// dialog finds them by object name afterwards.
void TLedgerReportDialog::AddDocumentKinds()
{
    auto *row = new QWidget;
    auto *l = new QHBoxLayout(row);
    l->setContentsMargins(0, 0, 0, 0);
    for (const char *kind : {"AAN", "VER", "FIN", "DIV"}) {
        auto *c = new QCheckBox(QLatin1String(kind));
        // The object name is built from the kind, so "AAN" becomes "CHKaan". The findChild calls
        // in the derived constructors depend on this spelling.
        c->setObjectName(QStringLiteral("CHK") + QString::fromLatin1(kind).toLower());
        c->setChecked(true);
        l->addWidget(c);
    }
    l->addStretch();
    Fields->addRow(QStringLiteral("Op te nemen boekingen : "), row);
}

// Adds the shared rows that m_parts asks for, then sizes the dialog. A derived constructor must
// call it once and as its last step, since rows added later would end up below the shared ones and
// be missed by the size. Controls of omitted parts are not created, and the code that reads them
// tests for that.
void TLedgerReportDialog::Finish()
{
    if (m_parts.dates) {
        DTvan = calendar("DTvan", ClientVar::BJVanDatum);
        DTtot = calendar("DTtot", ClientVar::BJTotDatum);
        BTNperiode = captionButton("BTNperiode", QLatin1String(m_parts.periodCaption));
        connect(BTNperiode, &QPushButton::clicked, this, [this] { KiesPeriode(); });
        // Builds a date row in one of two forms. Without ticks the caption is an ordinary form
        // label and the tick pointer is left alone; with ticks the caption moves onto a check box
        // beside the date, which starts ticked.
        const auto dateRow = [this](QCheckBox *&tick, const char *tickName, TQVCalendar *date, const QString &caption) {
            if (!m_parts.datesTickable) {
                Fields->addRow(caption, date);
                return;
            }
            auto *row = new QWidget;
            auto *l = new QHBoxLayout(row);
            l->setContentsMargins(0, 0, 0, 0);
            tick = new QCheckBox(caption);
            tick->setObjectName(QLatin1String(tickName));
            tick->setChecked(true);
            l->addWidget(tick);
            l->addWidget(date);
            Fields->addRow(QString(), row);
        };
        dateRow(CHKvan, "CHKvan", DTvan, QStringLiteral("Van : "));
        dateRow(CHKtot, "CHKtot", DTtot, QStringLiteral("Tot : "));
        Fields->addRow(QString(), BTNperiode);
    }
    if (m_parts.documenten)
        CBdocumenten = AddCombo("CBdocumenten", QStringLiteral("Documenten : "),
                                {QStringLiteral("Enkel de Definitief Geboekte Documenten"), QStringLiteral("Alle Documenten")},
                                0);
    if (m_parts.resultaat)
        CBresultaat = AddCombo("CBresultaat", QStringLiteral("Resultaat : "),
                               {QStringLiteral("PDF-formaat"), QStringLiteral("XML-Formaat")}, 0);
    // A negative start number leaves this row out, while 0 is a valid value that is shown.
    if (m_parts.blznr >= 0)
        EDblznr = AddEdit("EDblznr", QStringLiteral("Begin bij Blznr : "), QString::number(m_parts.blznr));
    if (m_parts.toestand) {
        EDtoestand = AddEdit("EDtoestand", QStringLiteral("Toestand op : "), QString());
        EDtoestand->setMaxLength(255);
    }
    // The height comes from sizeHint, so it is only right after the rows have been added. The
    // width is a fixed 520 scaled by the user's setting.
    resize(ksb::ui::scaled(520, ksb::ui::userScale()), sizeHint().height());
    ksb::ui::installEnterAsTab(this);
}

// Copies a picked period into both dates. When the picker returns nothing the dates stay as they
// were. The ticks are not touched, so an unticked date still counts as no limit afterwards.
void TLedgerReportDialog::KiesPeriode()
{
    if (!m_dm)
        return;
    const auto periode = m_dm->KiesPeriode(this);
    if (!periode)
        return;
    DTvan->SetDate(periode->VanDatum);
    DTtot->SetDate(periode->TotDatum);
}

// Gives -1 for "no start date", both when the dialog has no dates and when the date is ticked off.
// A dialog without ticks always uses its date.
TDateTime TLedgerReportDialog::SelVanDatum() const
{
    if (!DTvan || (CHKvan && !CHKvan->isChecked()))
        return -1;
    return DTvan->Date();
}

// Follows the same rule as SelVanDatum for the end date: -1 when there is no date field or its
// tick is off.
TDateTime TLedgerReportDialog::SelTotDatum() const
{
    if (!DTtot || (CHKtot && !CHKtot->isChecked()))
        return -1;
    return DTtot->Date();
}

namespace {

// The settings shared by the two balance dialogs: dates that can be ticked off and a page number
// that starts at blznr.
TLedgerReportDialog::Parts balanceParts(int blznr)
{
    TLedgerReportDialog::Parts p;
    p.datesTickable = true;
    p.blznr = blznr;
    p.periodCaption = "Kies Periode";
    return p;
}

// Changes just the start page number; -1 leaves that row out, as the analytic history does.
TLedgerReportDialog::Parts historyParts(int blznr)
{
    TLedgerReportDialog::Parts p;
    p.blznr = blznr;
    return p;
}

} // namespace

// Starts on the second selection entry, all accounts of the selection, where the history dialog
// starts on the single account. The index is passed on as SoortSel.
TKSB2050Form::TKSB2050Form(TDMForm *dm, QWidget *parent)
    : TLedgerReportDialog(dm, parent, "KSB2050Form", QStringLiteral("Afdrukken Balanstotalen Grootboek"), balanceParts(1))
{
    CBselectie = AddCombo("CBselectie", QStringLiteral("Selectie : "),
                          {QStringLiteral("Enkel de geselecteerde Grootboekrekening"),
                           QStringLiteral("Alle Grootboekrekeningen van de Selectie")},
                          1);
    CHKlijst = AddCheck("CHKlijst", QStringLiteral("Lijst met Grootboekrekeningen toevoegen"), false);
    Finish();
}

// Has no rows of its own. What the other balance dialog lets the user choose, the table entry for
// 1202 sets to fixed values.
TKSB2056Form::TKSB2056Form(TDMForm *dm, QWidget *parent)
    : TLedgerReportDialog(dm, parent, "KSB2056Form", QStringLiteral("Afdrukken Balanstotalen Grootboek"), balanceParts(0))
{
    Finish();
}

// The base class needs the parts before this constructor's body runs, so they are put together in
// a lambda that is called on the spot. Without dates, fillCommon leaves the period of the job
// alone.
TKSB2051Form::TKSB2051Form(TDMForm *dm, QWidget *parent)
    : TLedgerReportDialog(dm, parent, "KSB2051Form", QStringLiteral("Afdrukken Lijst Grootboekrekeningen"), [] {
          Parts p;
          p.dates = false;
          p.documenten = false;
          p.blznr = 1;
          return p;
      }())
{
    CBtaal = AddCombo("CBtaal", QStringLiteral("Taal : "),
                      {QStringLiteral("Standaardtaal"), QStringLiteral("2° Taal"), QStringLiteral("3° Taal"),
                       QStringLiteral("4° Taal")},
                      0);
    CBlayout = AddCombo("CBlayout", QStringLiteral("Lay-out : "),
                        {QStringLiteral("Standaard Lay-out (Rek.Nr + Omschrijving)"), QStringLiteral("Uitgebreide Lay-out")},
                        0);
    Finish();
}

TKSB2052Form::TKSB2052Form(TDMForm *dm, QWidget *parent)
    : TLedgerReportDialog(dm, parent, "KSB2052Form", QStringLiteral("Afdrukken Historieken Grootboekrekeningen"),
                          historyParts(1))
{
    CBselectie = AddCombo("CBselectie", QStringLiteral("Selectie : "),
                          {QStringLiteral("Enkel de geselecteerde Rekening"), QStringLiteral("Alle Rekeningen van de Selectie")},
                          0);
    // The index is passed on as AfpStatus: 0 for every booking, 1 for matched and 2 for unmatched
    // ones.
    CBafpunt = AddCombo("CBafpunt", QStringLiteral("Afpuntingen"),
                        {QStringLiteral("Alle boekingen"), QStringLiteral("Enkel de Afgepunte Boekingen"),
                         QStringLiteral("Enkel de niet-Afgepunte Boekingen")},
                        0);
    AddDocumentKinds();
    // This works because the row has already been added: the form layout belongs to the dialog, so
    // Qt made the boxes its descendants. Before AddDocumentKinds the lookup would give null.
    CHKaan = findChild<QCheckBox *>(QStringLiteral("CHKaan"));
    CHKver = findChild<QCheckBox *>(QStringLiteral("CHKver"));
    CHKfin = findChild<QCheckBox *>(QStringLiteral("CHKfin"));
    CHKdiv = findChild<QCheckBox *>(QStringLiteral("CHKdiv"));
    CHKvo = AddCheck("CHKvo", QStringLiteral("(Voorlopige overdracht)"), true);
    CHKopen = AddCheck("CHKopen", QStringLiteral("Openingsdagboek"), true);
    CHKnieuwblad = AddCheck("CHKnieuwblad", QStringLiteral("Nieuw blad per Rekening"), false);
    CBlayout = AddCombo("CBlayout", QStringLiteral("Lay-out : "), kLayoutHT, 0);
    CBsorted = AddCombo("CBsorted", QStringLiteral("Historiek gesorteerd op : "), kSorted, 0);
    CBtaal = AddCombo("CBtaal", QStringLiteral("Omschrijving Rekeningen : "),
                      {QStringLiteral("Standaard Omschrijving"), QStringLiteral("Omschrijving 2° taal"),
                       QStringLiteral("Omschrijving 3° taal"), QStringLiteral("Omschrijving 4° taal")},
                      0);
    Finish();
}

TKSB2053Form::TKSB2053Form(TDMForm *dm, QWidget *parent)
    : TLedgerReportDialog(dm, parent, "KSB2053Form",
                          QStringLiteral("Afdrukken Historieken Hoeveelheden van Grootboekrekeningen"), historyParts(1))
{
    CBselectie = AddCombo("CBselectie", QStringLiteral("Selectie : "),
                          {QStringLiteral("Enkel de geselecteerde Rekening"), QStringLiteral("Alle Rekeningen van de Selectie")},
                          0);
    // The units of the open fiscal year, each list with an empty first entry.
    QStringList units{QString()};
    // The table name contains the fiscal year number padded to four digits, so 7 gives BJ0007hoev.
    // If the table cannot be opened, the lists hold just the empty entry.
    if (dm && dm->Open_aTBL(QStringLiteral("BJ%1hoev").arg(ClientVar::BJnr, 4, 10, QLatin1Char('0')),
                            QStringLiteral("DISTINCT(hoev) AS hoev"), QString(), QStringLiteral("hoev"), -1, -1)) {
        for (dm->aTBL.First(); !dm->aTBL.Eof(); dm->aTBL.Next())
            units << dm->aTBL.FieldByName(QStringLiteral("hoev")).AsString();
        dm->aTBL.Close();
    }
    // The first list starts on the first real unit and the other three on the empty entry. With
    // the units "", "KG" and "ST", the lists start as KG, empty, empty, empty. Without units every
    // preset is 0, because index 1 would not exist.
    for (int i = 0; i < 4; ++i) {
        CBhoev[i] = AddCombo(QByteArray("CBhoev" + QByteArray::number(i + 1)).constData(),
                             QStringLiteral("Hoeveelheid %1 :").arg(i + 1), units, i == 0 && units.size() > 1 ? 1 : 0);
    }
    AddDocumentKinds();
    CHKaan = findChild<QCheckBox *>(QStringLiteral("CHKaan"));
    CHKver = findChild<QCheckBox *>(QStringLiteral("CHKver"));
    CHKfin = findChild<QCheckBox *>(QStringLiteral("CHKfin"));
    CHKdiv = findChild<QCheckBox *>(QStringLiteral("CHKdiv"));
    CHKnieuwblad = AddCheck("CHKnieuwblad", QStringLiteral("Nieuw blad per Rekening"), false);
    CBsorted = AddCombo("CBsorted", QStringLiteral("Historiek gesorteerd op : "), kSorted, 0);
    Finish();
}

// Counts from 1, so GetHoev(1) reads CBhoev[0]. A number outside 1 to 4, like a list left on its
// empty entry, gives an empty string.
QString TKSB2053Form::GetHoev(int n) const
{
    return n >= 1 && n <= 4 ? CBhoev[n - 1]->currentText().trimmed() : QString();
}

// Keeps the code and description of the chosen plan ready in SelectedPlanKode and SelectedPlanOms,
// which the job is filled from. The -1 leaves out the page number row.
TKSB2054Form::TKSB2054Form(TDMForm *dm, QWidget *parent)
    : TLedgerReportDialog(dm, parent, "KSB2054Form",
                          QStringLiteral("Afdrukken Analytische Historiek van Grootboekrekening"), historyParts(-1))
{
    CBselectie = AddCombo("CBselectie", QStringLiteral("Selectie : "),
                          {QStringLiteral("Enkel de geselecteerde Rekening"), QStringLiteral("Alle Rekeningen van de selectie")},
                          1);
    QStringList plans;
    if (dm && dm->Open_aTBL(QStringLiteral("ANLPLANH"), QStringLiteral("*"), QStringLiteral("islocked='N'"),
                            QStringLiteral("plankode"), -1, -1)) {
        for (dm->aTBL.First(); !dm->aTBL.Eof(); dm->aTBL.Next()) {
            // The descriptions go into the combo and the codes into SLplannen in the same pass, so
            // one index serves both.
            plans << dm->aTBL.FieldByName(QStringLiteral("oms")).AsString();
            SLplannen << dm->aTBL.FieldByName(QStringLiteral("plankode")).AsString();
        }
        dm->aTBL.Close();
    }
    CBplan = AddCombo("CBplan", QStringLiteral("Analytisch Plan : "), plans, plans.isEmpty() ? -1 : 0);
    // Derives code and description from the combo index. With no selection, or an index past the
    // list, the code becomes empty instead of keeping an earlier plan.
    const auto follow = [this] {
        const int i = CBplan->currentIndex();
        SelectedPlanKode = i >= 0 && i < SLplannen.size() ? SLplannen[i].trimmed() : QString();
        SelectedPlanOms = i >= 0 ? CBplan->currentText().trimmed() : QString();
    };
    connect(CBplan, &QComboBox::currentIndexChanged, this, follow);
    connect(CBselectie, &QComboBox::currentIndexChanged, this, follow);
    // The combo was filled before the signal was connected, so its preset has not been reported.
    // Without this call the plan would stay empty until the user changed a list.
    follow();
    AddDocumentKinds();
    CHKaan = findChild<QCheckBox *>(QStringLiteral("CHKaan"));
    CHKver = findChild<QCheckBox *>(QStringLiteral("CHKver"));
    CHKfin = findChild<QCheckBox *>(QStringLiteral("CHKfin"));
    CHKdiv = findChild<QCheckBox *>(QStringLiteral("CHKdiv"));
    CBsorted = AddCombo("CBsorted", QStringLiteral("Historiek gesorteerd op : "), kSorted, 0);
    CBlayout = AddCombo("CBlayout", QStringLiteral("Lay-out : "), kLayoutHT, 0);
    Finish();
}

TKSB2055Form::TKSB2055Form(TDMForm *dm, QWidget *parent)
    : TLedgerReportDialog(dm, parent, "KSB2055Form",
                          QStringLiteral("Exporteren Grootboek/Balans naar andere Toepassingen"), [] {
                              Parts p;
                              p.toestand = false;
                              p.resultaat = false;
                              return p;
                          }())
{
    CBtoepassing = AddCombo("CBtoepassing", QStringLiteral("Toepassing : "),
                            {QStringLiteral("Excel (XML formaat)"), QStringLiteral("First (alle versies)"),
                             QStringLiteral("Accon Plus (XML)")},
                            0);
    // Restricts a field to at most six digits. The pattern also accepts fewer digits and an empty
    // field, so the account number is not necessarily complete when the job is filled.
    const auto digits = [](QLineEdit *e) {
        e->setMaxLength(6);
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), e));
    };
    EDvanrekening = AddEdit("EDvanrekening", QStringLiteral("Van Rekening : "), QStringLiteral("100000"));
    EDtotrekening = AddEdit("EDtotrekening", QStringLiteral("Tot Rekening : "), QStringLiteral("799999"));
    digits(EDvanrekening);
    digits(EDtotrekening);
    CBopname = AddCombo("CBopname", QStringLiteral("Opname Rekeningen : "),
                        {QStringLiteral("Alle Rekeningen"), QStringLiteral("Enkel Rekeningen waarop geboekt werd")}, 0);
    Finish();
}

TKSB2057Form::TKSB2057Form(TDMForm *dm, QWidget *parent)
    : TLedgerReportDialog(dm, parent, "KSB2057Form", QStringLiteral("Winst/Verliesberekening eenmanszaken"), [] {
          Parts p;
          p.toestand = false;
          p.resultaat = false;
          return p;
      }())
{
    CBhoofding = AddCombo("CBhoofding", QStringLiteral("Hoofding : "),
                          {QStringLiteral("Balans opmaken zonder hoofding"), QStringLiteral("Balans opmaken met Hoofding")},
                          1);
    // The C locale makes the decimal point a dot whatever the system setting, matching the preset
    // "0.00". Standard notation rules out input such as 1e5, and the amount may be negative, with
    // at most two decimals.
    const auto amountEdit = [this](const char *name, const QString &caption) {
        QLineEdit *e = AddEdit(name, caption, QStringLiteral("0.00"));
        auto *v = new QDoubleValidator(-1e12, 1e12, 2, e);
        v->setNotation(QDoubleValidator::StandardNotation);
        v->setLocale(QLocale::c());
        e->setValidator(v);
        return e;
    };
    // A widget added without a label spans both columns, so it acts as a heading above the amounts
    // that follow.
    Fields->addRow(new QLabel(QStringLiteral("Bezoldiging meewerkende echtgenoot of wettelijk samenwondende partner  : ")));
    EDmini = amountEdit("EDmini", QStringLiteral("Mini statuut : "));
    EDmaxi = amountEdit("EDmaxi", QStringLiteral("Maxi statuut : "));
    EDsociale = amountEdit("EDsociale", QStringLiteral("Sociale Bijdragen :"));
    Fields->addRow(new QLabel(QStringLiteral("Investeringsaftrek")));
    EDeenmalige = amountEdit("EDeenmalige", QStringLiteral("Éénmalige investeringsaftrek : "));
    EDgespreide = amountEdit("EDgespreide", QStringLiteral("Gespreide investeringsaftrek : "));
    Finish();
}

namespace {

// The recurring fields of the dialog on a ledger job.
void fillCommon(TARRPars &p, const TLedgerReportDialog &d)
{
    // Each test asks whether the dialog has the control at all. A field without one keeps the
    // value the job already had from Initialiseren or from its table entry.
    if (d.CBdocumenten)
        p.DocStatus = d.CBdocumenten->currentIndex();
    if (d.CBresultaat)
        p.RType = d.CBresultaat->currentIndex();
    if (d.EDtoestand)
        p.RToestand = d.EDtoestand->text();
    // DTvan stands for both dates here, because Finish creates the two together.
    if (d.DTvan) {
        p.VanDatum = d.SelVanDatum();
        p.TotDatum = d.SelTotDatum();
    }
}

// One report in the table of memberOf: how to create its dialog, how to turn the answers into a
// job, and how to word a failure. A new report needs an entry here and a dialog class, while
// RunLedgerReport stays the same.
struct Member {
    int rnr;
    // Overrides the name in the job when filled in. An empty name means that fill sets RNaam
    // itself, as the export does.
    QString naam;
    int rsoort;
    bool formatB;
    // Raises the ledger window once the dialog has closed, whatever the answer was.
    bool bringToFront;
    // Receives the job name and the exception text; an entry is free to ignore either one.
    std::function<QString(const QString &naam, const QString &message)> errorText;
    std::function<std::unique_ptr<TLedgerReportDialog>(TDMForm *, QWidget *)> dialog;
    // Fills the job from the dialog (the ledger window's fields already set).
    std::function<std::unique_ptr<TRPars>(TLedgerReportDialog &, const TKSB2000Form &)> fill;
};

// Creates a job and initialises it before anything is filled in, so the values from the ledger
// window and the dialog come on top of the defaults.
template <typename T>
std::unique_ptr<T> made()
{
    auto p = std::make_unique<T>();
    p->Initialiseren();
    return p;
}

// Finds the entry for a report number, or null for an unknown one. The table is built on the first
// call and then stays in place unchanged, so the returned pointer remains valid.
const Member *memberOf(int rnr)
{
    // Gives an error text that ignores both the name and the exception message. The text is
    // captured by value because the returned function lives on in the static table.
    const auto fixedText = [](const QString &text) {
        return [text](const QString &, const QString &) { return text; };
    };
    // Puts the job name and the message in the text with sep between them. For "Historiek
    // Grootboek", " : " and the message X this gives "FOUT : Bij opmaken Rapport :Historiek
    // Grootboek : X".
    const auto withMessage = [](const QString &sep) {
        return [sep](const QString &naam, const QString &message) {
            return QStringLiteral("FOUT : Bij opmaken Rapport :") + naam + sep + message;
        };
    };
    static const std::vector<Member> members = {
        {1201, QStringLiteral("BALANSTOTALEN GROOTBOEK"), 3, true, true,
         fixedText(QStringLiteral("FOUT : Bij opmaken Rapport Balanstotalen")),
         [](TDMForm *dm, QWidget *w) { return std::make_unique<TKSB2050Form>(dm, w); },
         [](TLedgerReportDialog &d, const TKSB2000Form &l) {
             // The cast relies on dialog and fill coming from the same entry: RunLedgerReport
             // passes in exactly the object that this entry created. The other entries work the
             // same way, so the two types must be changed together.
             auto &f = static_cast<TKSB2050Form &>(d);
             auto p = made<TAfdrukBALANSarPars>();
             l.FillLedgerFields(*p, true, true);
             p->SoortSel = f.CBselectie->currentIndex();
             p->LijstToevoegen = f.CHKlijst->isChecked();
             fillCommon(*p, d);
             return std::unique_ptr<TRPars>(std::move(p));
         }},
        {1202, QStringLiteral("BALANS GROOTBOEK"), 3, true, true,
         fixedText(QStringLiteral("FOUT : Bij opmaken Rapport Balanstotalen")),
         [](TDMForm *dm, QWidget *w) { return std::make_unique<TKSB2056Form>(dm, w); },
         [](TLedgerReportDialog &d, const TKSB2000Form &l) {
             auto p = made<TAfdrukBALANSarPars>();
             l.FillLedgerFields(*p, false, true);
             // This report uses the same job class as 1201, but its dialog asks neither question,
             // so both answers are fixed here.
             p->SoortSel = 0;
             p->LijstToevoegen = false;
             fillCommon(*p, d);
             return std::unique_ptr<TRPars>(std::move(p));
         }},
        {2051, QStringLiteral("LIJST GROOTBOEKREKENINGEN"), 3, false, false,
         [](const QString &, const QString &message) {
             return QStringLiteral("FOUT : Bij opmaken Rapport Lijst Grootboekrekeningen : ") + message;
         },
         [](TDMForm *dm, QWidget *w) { return std::make_unique<TKSB2051Form>(dm, w); },
         [](TLedgerReportDialog &d, const TKSB2000Form &l) {
             auto &f = static_cast<TKSB2051Form &>(d);
             auto p = made<TAfdrukLIJSTARPars>();
             l.FillLedgerFields(*p, false, true);
             // Here the language index is passed on as it is, 0 to 3, unlike Taal in the history
             // report.
             p->Oms = f.CBtaal->currentIndex();
             p->Layout = f.CBlayout->currentIndex();
             fillCommon(*p, d);
             return std::unique_ptr<TRPars>(std::move(p));
         }},
        {2052, QStringLiteral("Historiek Grootboek"), 1, true, false, withMessage(QStringLiteral(" : ")),
         [](TDMForm *dm, QWidget *w) { return std::make_unique<TKSB2052Form>(dm, w); },
         [](TLedgerReportDialog &d, const TKSB2000Form &l) {
             auto &f = static_cast<TKSB2052Form &>(d);
             auto p = made<TAfdrukHTARPars>();
             l.FillLedgerFields(*p, true, true);
             p->SoortSel = f.CBselectie->currentIndex();
             p->AfpStatus = f.CBafpunt->currentIndex();
             p->SoortDocA = f.CHKaan->isChecked();
             p->SoortDocV = f.CHKver->isChecked();
             p->SoortDocF = f.CHKfin->isChecked();
             p->SoortDocD = f.CHKdiv->isChecked();
             p->DagbVO = f.CHKvo->isChecked();
             p->DagbOPEN = f.CHKopen->isChecked();
             p->NewPagePerAddress = f.CHKnieuwblad->isChecked();
             p->Layout = f.CBlayout->currentIndex();
             p->HTSorted = f.CBsorted->currentIndex();
             // Taal counts from 1, so the third entry, with index 2, is sent as 3.
             p->Taal = f.CBtaal->currentIndex() + 1;
             fillCommon(*p, d);
             return std::unique_ptr<TRPars>(std::move(p));
         }},
        {2053, QStringLiteral("HISTORIEK HOEVEELHEDEN"), 1, false, false, withMessage(QStringLiteral("\n\n")),
         [](TDMForm *dm, QWidget *w) { return std::make_unique<TKSB2053Form>(dm, w); },
         [](TLedgerReportDialog &d, const TKSB2000Form &l) {
             auto &f = static_cast<TKSB2053Form &>(d);
             auto p = made<TAfdrukHTHOEVARPars>();
             l.FillLedgerFields(*p, true, true);
             p->SoortSel = f.CBselectie->currentIndex();
             // The four units keep their position: an empty first list is sent as an empty Hoev1
             // and the later ones do not move up.
             p->Hoev1 = f.GetHoev(1);
             p->Hoev2 = f.GetHoev(2);
             p->Hoev3 = f.GetHoev(3);
             p->Hoev4 = f.GetHoev(4);
             p->SoortDocA = f.CHKaan->isChecked();
             p->SoortDocV = f.CHKver->isChecked();
             p->SoortDocF = f.CHKfin->isChecked();
             p->SoortDocD = f.CHKdiv->isChecked();
             p->NewPagePerBrs = f.CHKnieuwblad->isChecked();
             p->HTSorted = f.CBsorted->currentIndex();
             fillCommon(*p, d);
             return std::unique_ptr<TRPars>(std::move(p));
         }},
        {2054, QStringLiteral("ANALYTISCHE HISTORIEK GROOTBOEKREKENING"), 1, true, false,
         withMessage(QStringLiteral(" : ")),
         [](TDMForm *dm, QWidget *w) { return std::make_unique<TKSB2054Form>(dm, w); },
         [](TLedgerReportDialog &d, const TKSB2000Form &l) {
             auto &f = static_cast<TKSB2054Form &>(d);
             auto p = made<TAfdrukHTANLPars>();
             l.FillLedgerFields(*p, true, false);
             p->SoortSel = f.CBselectie->currentIndex();
             // Both values were kept up to date by the dialog while the user chose, so they belong
             // to the same plan.
             p->PlanKode = f.SelectedPlanKode;
             p->PlanOms = f.SelectedPlanOms;
             p->SoortDocA = f.CHKaan->isChecked();
             p->SoortDocV = f.CHKver->isChecked();
             p->SoortDocF = f.CHKfin->isChecked();
             p->SoortDocD = f.CHKdiv->isChecked();
             p->HTSorted = f.CBsorted->currentIndex();
             p->Layout = f.CBlayout->currentIndex();
             fillCommon(*p, d);
             return std::unique_ptr<TRPars>(std::move(p));
         }},
        {2055, QString(), 3, false, false, withMessage(QStringLiteral("\n\n")),
         [](TDMForm *dm, QWidget *w) { return std::make_unique<TKSB2055Form>(dm, w); },
         [](TLedgerReportDialog &d, const TKSB2000Form &) {
             auto &f = static_cast<TKSB2055Form &>(d);
             auto p = made<TAfdrukBALANSarPars>();
             // The export takes nothing from the ledger window. It sets the fiscal year itself and
             // gets its account range from the dialog.
             p->RefBjnr = ClientVar::BJnr;
             // In this job SoortSel holds the target application, not a selection of accounts as
             // in 1201.
             p->SoortSel = f.CBtoepassing->currentIndex();
             p->Par1S = f.EDvanrekening->text();
             p->Par2S = f.EDtotrekening->text();
             p->Par1D = f.CBopname->currentIndex();
             fillCommon(*p, d);
             // The dialog has no result list, so fillCommon leaves RType alone and it is fixed
             // here.
             p->RType = 0;
             static const char *const names[] = {"EXPORT GROOTBOEK (Standaard XML)", "EXPORT GROOTBOEK (First TXT)",
                                                 "EXPORT GROOTBOEK (Accon Plus XML)"};
             // Picks the job name by target application, so index 1 gives "EXPORT GROOTBOEK (First
             // TXT)". The clamp keeps the lookup inside the three names: an index of -1 would use
             // the first.
             p->RNaam = QLatin1String(names[qBound(0, p->SoortSel, 2)]);
             return std::unique_ptr<TRPars>(std::move(p));
         }},
        {2501, QStringLiteral("Winst- en Verliesrekening Eenmanszaken"), 3, true, true,
         fixedText(QStringLiteral("FOUT : Bij opmaken Winst- en Verliesrekening Eenmanszaken")),
         [](TDMForm *dm, QWidget *w) { return std::make_unique<TKSB2057Form>(dm, w); },
         [](TLedgerReportDialog &d, const TKSB2000Form &) {
             auto &f = static_cast<TKSB2057Form &>(d);
             auto p = made<TRFiscaleBalansPars>();
             p->RefBjnr = ClientVar::BJnr;
             // This entry sets period and status itself instead of going through fillCommon.
             p->VanDatum = d.SelVanDatum();
             p->TotDatum = d.SelTotDatum();
             p->LayoutHoofding = f.CBhoofding->currentIndex();
             // Read without a null test, unlike in fillCommon, so the dialog of this report must
             // keep its documents row.
             p->DocStatus = d.CBdocumenten->currentIndex();
             p->Bezoldiging_mini = ksb::ui::typedAmount(f.EDmini);
             p->Bezoldiging_maxi = ksb::ui::typedAmount(f.EDmaxi);
             p->SocialeBijdragen = ksb::ui::typedAmount(f.EDsociale);
             p->InvAftrek_eenmalige = ksb::ui::typedAmount(f.EDeenmalige);
             p->InvAftrek_gespreide = ksb::ui::typedAmount(f.EDgespreide);
             p->RType = 0;
             return std::unique_ptr<TRPars>(std::move(p));
         }},
    };
    for (const Member &m : members)
        if (m.rnr == rnr)
            return &m;
    return nullptr;
}

} // namespace

// Runs one report from question to queue. A cancelled dialog or an unknown report number ends it
// without a job and without a message.
void RunLedgerReport(TKSB2000Form &ledger, TDMForm *dm, int rnr)
{
    const Member *m = memberOf(rnr);
    if (!m)
        return;
    // The ledger window is the dialog's parent for display, but the pointer held here owns it. It
    // lives until the end of this function, which fill needs in order to read the controls.
    auto dialog = m->dialog(dm, &ledger);
    const int answer = ksb::ui::Presenter::instance().exec(dialog.get());
    // Done before the answer is examined, so the ledger window also comes forward after a cancel.
    if (m->bringToFront) {
        ledger.activateWindow();
        ledger.raise();
    }
    if (answer != QDialog::Accepted)
        return;
    // The name for an error message. It starts with the table's name in case fill itself fails,
    // and takes over the job's final name once that is known.
    QString naam = m->naam;
    try {
        auto pars = m->fill(*dialog, ledger);
        if (!m->naam.isEmpty())
            pars->RNaam = m->naam;
        // Copied because the job is moved into the queue below, after which pars can no longer be
        // read, while a failure in QueueJob still needs the name.
        naam = pars->RNaam;
        pars->RDatum = ksb::rtl::FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn:ss"),
                                                ksb::rtl::toDateTime(QDateTime::currentDateTime()));
        pars->RSoort = m->rsoort;
        pars->RNr = m->rnr;
        // Reports without this flag keep the amount format their job was initialised or filled
        // with.
        if (m->formatB)
            pars->FormatB = ClientVar::FormatB;
        ledger.QueueJob(std::move(pars));
    } catch (const std::exception &e) {
        // Covers failures while filling and while queueing the job. Creating and showing the
        // dialog happens before the try, so an exception from there goes on to the caller.
        MsgError(0, {}, m->errorText(naam, QString::fromUtf8(e.what())), &ledger);
    }
}
