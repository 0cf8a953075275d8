/*
 * Asks the options for nine reports on customers and suppliers and turns the answers into a job
 * record. Each dialog builds its rows in its constructor through the Add methods of the shared
 * base class, and calls Finish last to lay them out. InstallRelationReportDialogs puts one
 * function in the session slot: it shows the dialog for the chosen report and, once accepted,
 * returns its Job(). Confirm calls Confirming before it accepts, so a dialog can fix values that
 * Job reads afterwards. In the jobs, -1 stands for "no limit" in dates, minimum days and
 * centralisation.
 */
#include "KSB2200.h"
#include "MiscFunctions.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "EditParams.h"
#include "Format.h"
#include "KSB500Objects.h"
#include "MISC500Objects.h"
#include "NamedControls.h"
#include "Pickers.h"
#include "Presenter.h"
#include "QVCalendar.h"
#include "WindowKit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

using ksb::rtl::dateToDateTime;
using ksb::rtl::toQDate;

namespace {

// The first entry of both centralisation lists; FillCentralisation pairs it with the value -1.
const QString kAllemaal = QStringLiteral("(Allemaal)");
// The order counts: MinDagen and AddMinDagen test the index, where 0 means no minimum and 1 means
// that the number typed applies.
const QStringList kMinDagen = {QStringLiteral("Geen minimum # dagen van toepassing"),
                               QStringLiteral("Wel minimum #dagen van toepassing")};

TDateTime today()
{
    return dateToDateTime(QDate::currentDate());
}

// The document-date range's captions for the chosen date kind (0 document date, 1
// booking date).
void nameDateRange(QCheckBox *from, QLabel *to, int kind)
{
    const QString what = kind == 1 ? QStringLiteral("Boekingsdatum") : QStringLiteral("Documentdatum");
    from->setText(QStringLiteral("Van %1 : ").arg(what));
    to->setText(QStringLiteral("Tot %1 : ").arg(what));
}

} // namespace

// A decimal comma is read as a point, so "12,5" becomes 12.5 and gives 12, while "13,5" gives 14.
// "1.000" is read as 1, not as a thousand. Text that is no number gives 0, as do infinities,
// not-a-number and sizes above 1e9; that bound keeps the conversion to int within range.
int TopAantal(const QString &text)
{
    bool ok = false;
    const double v = text.trimmed().replace(u',', u'.').toDouble(&ok);
    if (!ok || !std::isfinite(v) || std::fabs(v) > 1e9)
        return 0;
    // The default rounding mode takes a half to the even number.
    return int(std::nearbyint(v));
}

// ---- the shared part ----

TRelationReportDialog::TRelationReportDialog(TDMForm *dm, QWidget *parent, const char *name, const QString &caption,
                                             bool f12)
    : QDialog(parent), m_dm(dm), m_f12(f12)
{
    // Creates the controls that the dialogs have in common, but gives most of them no place yet:
    // CBrtype gets its row in AddResultaat, EDtoestand and the two buttons get theirs in Finish. A
    // dialog that leaves out one of these calls has controls that are never shown.
    setObjectName(QLatin1String(name));
    setWindowTitle(caption);
    PANELscale = new QWidget(this);
    PANELscale->setObjectName(QStringLiteral("PANELscale"));
    Fields = new QFormLayout;
    Fields->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    EDtoestand = new QLineEdit;
    EDtoestand->setObjectName(QStringLiteral("EDtoestand"));
    CBrtype = new QComboBox;
    CBrtype->setObjectName(QStringLiteral("CBrtype"));
    BTNstart = new QPushButton(QStringLiteral("Rapport Opmaken"));
    BTNstart->setObjectName(QStringLiteral("BTNstart"));
    BTNcancel = new QPushButton(QStringLiteral("Annuleren"));
    BTNcancel->setObjectName(QStringLiteral("BTNcancel"));
    for (QPushButton *b : {BTNstart, BTNcancel})
        ksb::ui::makePlainButton(b);
    // Goes through Confirm and not straight to accept, so that Confirming runs for the mouse as
    // well as for F12.
    connect(BTNstart, &QPushButton::clicked, this, [this] { Confirm(); });
    connect(BTNcancel, &QPushButton::clicked, this, &QDialog::reject);
}

TRelationReportDialog::~TRelationReportDialog() = default;

// Appends a row to Fields, so the order of the Add calls is the order on screen. With an empty
// item list the preset has no effect; AddCentralisation uses that and fills its lists afterwards.
QComboBox *TRelationReportDialog::AddCombo(const char *name, const QString &caption, const QStringList &items,
                                           int preset)
{
    auto *c = new QComboBox;
    c->setObjectName(QLatin1String(name));
    c->addItems(items);
    c->setCurrentIndex(preset);
    Fields->addRow(caption, c);
    return c;
}

QCheckBox *TRelationReportDialog::AddCheck(const char *name, const QString &caption, bool ticked)
{
    auto *c = new QCheckBox(caption);
    c->setObjectName(QLatin1String(name));
    c->setChecked(ticked);
    Fields->addRow(QString(), c);
    return c;
}

QLineEdit *TRelationReportDialog::AddEdit(const char *name, const QString &caption, const QString &value)
{
    auto *e = new QLineEdit(value);
    e->setObjectName(QLatin1String(name));
    Fields->addRow(caption, e);
    return e;
}

TQVCalendar *TRelationReportDialog::AddDate(const char *name, const QString &caption, TDateTime value)
{
    auto *d = new TQVCalendar;
    d->setObjectName(QLatin1String(name));
    d->SetDate(value);
    Fields->addRow(caption, d);
    return d;
}

// The check box takes the place of the row's label and is handed back through tick, while the date
// control is the return value. The two are not linked here: a dialog that wants the date disabled
// without its tick connects them itself.
TQVCalendar *TRelationReportDialog::AddTickedDate(QCheckBox *&tick, const char *tickName, const QString &caption,
                                                  const char *name, TDateTime value, bool ticked)
{
    tick = new QCheckBox(caption);
    tick->setObjectName(QLatin1String(tickName));
    tick->setChecked(ticked);
    auto *d = new TQVCalendar;
    d->setObjectName(QLatin1String(name));
    d->SetDate(value);
    Fields->addRow(tick, d);
    return d;
}

QPushButton *TRelationReportDialog::AddButton(const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption);
    b->setObjectName(QLatin1String(name));
    ksb::ui::makePlainButton(b);
    Fields->addRow(QString(), b);
    return b;
}

// The index chosen here goes into the job as SoortSel: 0 for the selected relation, 1 for the
// whole selection.
void TRelationReportDialog::AddSoortSel(int preset)
{
    CBsoortSel = AddCombo("CBsoortSel", QStringLiteral("Selectie : "),
                          {QStringLiteral("Enkel de geselecteerde Klant/Leverancier"),
                           QStringLiteral("Alle Klanten/Leveranciers van de Selectie")},
                          preset);
}

// Keeps combo and values in step: entry i of the one belongs to entry i of the other, starting
// with "(Allemaal)" and -1. The table name carries the bookyear number in four digits, so year 12
// reads from BJ0012pm1. Without a data module or an open bookyear the list keeps its first entry.
void TRelationReportDialog::FillCentralisation(QComboBox *combo, QList<int> &values, int first, int last)
{
    combo->addItem(kAllemaal);
    values = {-1};
    // A failed read leaves only "(Allemaal)"; the data module has shown why.
    if (m_dm && ClientVar::BJnr > 0
        && m_dm->Open_aTBL(QStringLiteral("BJ%1pm1").arg(ClientVar::BJnr, 4, 10, QLatin1Char('0')), QStringLiteral("*"),
                           QStringLiteral("nr>=%1 AND nr<=%2").arg(first).arg(last), QStringLiteral("nr"), -1, -1)) {
        // This table belongs to the data module and is opened anew for each request, so the rows
        // are copied out at once; the second centralisation list is read through the same table.
        auto &t = m_dm->aTBL;
        for (t.First(); !t.Eof(); t.Next()) {
            combo->addItem(t.FieldByName(QStringLiteral("oms")).AsString().trimmed());
            values << t.FieldByName(QStringLiteral("nr")).AsInteger();
        }
    }
    combo->setCurrentIndex(0);
}

// Reads numbers 1 to 5 for customers and 21 to 25 for suppliers. The signals are connected after
// the filling, so the -1 for both selections is set by hand.
void TRelationReportDialog::AddCentralisation()
{
    CBcentK = AddCombo("CBcentK", QStringLiteral("Centralisatie Klanten : "), {});
    CBcentL = AddCombo("CBcentL", QStringLiteral("Centralisatie Leveranciers : "), {});
    FillCentralisation(CBcentK, SLcentK, 1, 5);
    FillCentralisation(CBcentL, SLcentL, 21, 25);
    SelCentK = SelCentL = -1;
    // An index outside the list, such as the -1 of a combo without a current entry, also yields -1
    // and so means no restriction.
    connect(CBcentK, &QComboBox::currentIndexChanged, this, [this](int i) { SelCentK = SLcentK.value(i, -1); });
    connect(CBcentL, &QComboBox::currentIndexChanged, this, [this](int i) { SelCentL = SLcentL.value(i, -1); });
}

// The object name is a parameter because the top list uses another one for the same control.
// FillKL sends the index: 0 for definitively booked documents, 1 for all.
void TRelationReportDialog::AddStatus(const char *name)
{
    CBstatus = AddCombo(name, QStringLiteral("Documenten : "),
                        {QStringLiteral("Enkel de Definitief Geboekte Documenten"), QStringLiteral("Alle Documenten")});
}

// Starts at the session's working date. Without the buttons the date stands directly in its row;
// with them it shares a small widget with two shortcuts, one back to today and one back to the
// working date.
void TRelationReportDialog::AddBerDatum(const QString &caption, bool buttons)
{
    EDberdatum = new TQVCalendar;
    EDberdatum->setObjectName(QStringLiteral("EDberdatum"));
    EDberdatum->SetDate(ClientVar::WerkDatum);
    if (!buttons) {
        Fields->addRow(caption, EDberdatum);
        return;
    }
    auto *row = new QWidget;
    auto *l = new QHBoxLayout(row);
    l->setContentsMargins(0, 0, 0, 0);
    Button1 = new QPushButton(QStringLiteral("<- Vandaag"));
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("<- Werkdatum"));
    Button2->setObjectName(QStringLiteral("Button2"));
    for (QPushButton *b : {Button1, Button2})
        ksb::ui::makePlainButton(b);
    l->addWidget(EDberdatum);
    l->addWidget(Button1);
    l->addWidget(Button2);
    l->addStretch();
    connect(Button1, &QPushButton::clicked, this, [this] { EDberdatum->SetDate(today()); });
    connect(Button2, &QPushButton::clicked, this, [this] { EDberdatum->SetDate(ClientVar::WerkDatum); });
    Fields->addRow(caption, row);
}

// With hideNumber the number and its label appear only while a minimum applies. Without it the
// number stays visible, but MinDagen still ignores it at the first choice.
void TRelationReportDialog::AddMinDagen(bool hideNumber)
{
    CBmindagen = AddCombo("CBmindagen", QStringLiteral("Minimum #dagen vervallen : "), kMinDagen);
    EDmindagen = new QLineEdit(QStringLiteral("0"));
    EDmindagen->setObjectName(QStringLiteral("EDmindagen"));
    LBLmindagen = new QLabel(QStringLiteral("# dagen :"));
    LBLmindagen->setObjectName(QStringLiteral("LBLmindagen"));
    Fields->addRow(LBLmindagen, EDmindagen);
    if (!hideNumber)
        return;
    const auto show = [this] {
        const bool on = CBmindagen->currentIndex() == 1;
        EDmindagen->setVisible(on);
        LBLmindagen->setVisible(on);
    };
    connect(CBmindagen, &QComboBox::currentIndexChanged, this, show);
    // Connecting does not run the function for the present choice, so it is called once to hide
    // the number at the start.
    show();
}

// The index becomes RType in the job, so PDF must stay 0 and XML 1; an extra format gets 2. The
// check on the number of periods in Controleer relies on 0 being PDF.
void TRelationReportDialog::AddResultaat(const QString &extra)
{
    CBrtype->addItems({QStringLiteral("PDF-formaat"), QStringLiteral("XML-Formaat")});
    if (!extra.isEmpty())
        CBrtype->addItem(extra);
    CBrtype->setCurrentIndex(0);
    Fields->addRow(QStringLiteral("Resultaat : "), CBrtype);
}

// Has to be the last building step. It puts the "Toestand op" row on top of whatever the dialog
// has added, and hangs the rows and buttons in PANELscale, so that resizeEvent can scale the
// contents as one widget.
void TRelationReportDialog::Finish(bool blznr)
{
    if (blznr) {
        EDblznr = new QLineEdit(QStringLiteral("1"));
        EDblznr->setObjectName(QStringLiteral("EDblznr"));
        Fields->addRow(QStringLiteral("Begin bij Blznr : "), EDblznr);
    }
    Fields->insertRow(0, QStringLiteral("Toestand op : "), EDtoestand);
    auto *bar = new QHBoxLayout;
    bar->addStretch();
    bar->addWidget(BTNstart);
    bar->addWidget(BTNcancel);
    auto *inner = new QVBoxLayout(PANELscale);
    inner->addLayout(Fields);
    inner->addStretch();
    inner->addLayout(bar);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(PANELscale);
    ksb::ui::installEnterAsTab(this);
    ksb::ui::installKeyUpPreview(this);
}

// Fills what the reports share. The number and kind of the report come from the calling Job and
// tell the reports apart.
void TRelationReportDialog::FillShared(TRPars &job, int rnr, int rsoort) const
{
    job.RNr = rnr;
    job.RSoort = rsoort;
    job.RType = CBrtype->currentIndex();
    job.RToestand = EDtoestand->text();
    // In this format nn stands for minutes, because mm is already the month. The moment is that of
    // building the job, not that of opening the dialog.
    job.RDatum = ksb::rtl::FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn:ss"),
                                          ksb::rtl::toDateTime(QDateTime::currentDateTime()));
}

// Copies the answers of those controls that the dialog has added; a field without a control keeps
// the value the record was created with. This relies on the pointers of controls that were not
// added being null. Dialogs without centralisation lists pass false.
void TRelationReportDialog::FillKL(TAfdrukKLPars &job, bool centralisation) const
{
    if (CBsoortSel)
        job.SoortSel = CBsoortSel->currentIndex();
    if (centralisation && CBcentK) {
        job.CentK = SelCentK;
        job.CentL = SelCentL;
        job.CentKOms = CBcentK->currentText();
        job.CentLOms = CBcentL->currentText();
    }
    if (CBstatus)
        job.DocStatus = CBstatus->currentIndex();
    if (EDberdatum)
        job.BerDatum = EDberdatum->Date();
}

// The combo passed in must have the document date at 0 and the booking date at 1, because the
// captions follow its index. The start date is optional, off at first and enabled by its tick. The
// end date has no tick and therefore goes into the job in any case.
void TRelationReportDialog::AddDocDateRange(QComboBox *kind)
{
    EDvandatum = AddTickedDate(CHBvandatum, "CHBvandatum", QString(), "EDvandatum", ClientVar::BJVanDatum, false);
    EDvandatum->setEnabled(false);
    EDtotdatum = new TQVCalendar;
    EDtotdatum->setObjectName(QStringLiteral("EDtotdatum"));
    EDtotdatum->SetDate(ClientVar::WerkDatum);
    LBLtotdatum = new QLabel;
    LBLtotdatum->setObjectName(QStringLiteral("LBLtotdatum"));
    Fields->addRow(LBLtotdatum, EDtotdatum);
    connect(kind, &QComboBox::currentIndexChanged, this, [this](int i) { nameDateRange(CHBvandatum, LBLtotdatum, i); });
    connect(CHBvandatum, &QCheckBox::toggled, EDvandatum, &QWidget::setEnabled);
    // Sets the captions for the first choice, as the connection above reacts to changes only.
    nameDateRange(CHBvandatum, LBLtotdatum, 0);
}

// Returns -1 for an unticked start date, which cannot be confused with a chosen date of the
// bookyear.
TDateTime TRelationReportDialog::VanDocDatum() const
{
    return CHBvandatum->isChecked() ? EDvandatum->Date() : -1;
}

// Tells "no minimum" (-1) apart from a minimum of 0 days. "30" gives 30; an empty field or text
// that is no whole number gives 0, because toInt returns 0 when it fails.
int TRelationReportDialog::MinDagen() const
{
    if (!CBmindagen || CBmindagen->currentIndex() == 0)
        return -1;
    return EDmindagen->text().trimmed().toInt();
}

// Lets the user pick a period and copies its limits into the two date controls. When nothing is
// chosen, or without a data module, both dates stay as they were and the result is false.
bool TRelationReportDialog::KiesPeriode(TQVCalendar *van, TQVCalendar *tot)
{
    const auto chosen = m_dm ? m_dm->KiesPeriode(this) : nullptr;
    if (!chosen)
        return false;
    van->SetDate(chosen->VanDatum);
    tot->SetDate(chosen->TotDatum);
    return true;
}

// The one way to accept. A disabled button sends no click, but F12 also leads here, so the state
// of the button is tested again. Confirming must run before accept, which ends the modal loop
// after which Job is called.
void TRelationReportDialog::Confirm()
{
    if (!BTNstart->isEnabled())
        return;
    Confirming();
    accept();
}

// F12 confirms in dialogs created with f12 set to true, provided CanConfirm agrees. The key is
// then handled and does not reach QDialog.
void TRelationReportDialog::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F12 && m_f12 && CanConfirm()) {
        Confirm();
        return;
    }
    QDialog::keyReleaseEvent(event);
}

// The base class handles the new size first; after that the contents are fitted to the user's
// scale again.
void TRelationReportDialog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    ksb::ui::applyUserScale(PANELscale, ClientVar::UserSchaal);
}

// ---- history ----

TKSB2200Form::TKSB2200Form(TDMForm *dm, QWidget *parent)
    : TRelationReportDialog(dm, parent, "KSB2200Form", QStringLiteral("Afdrukken Historieken Klanten/Leveranciers"),
                            false)
{
    AddSoortSel();
    AddCentralisation();
    // The start date begins unticked and the end date ticked with today, so an untouched dialog
    // asks for the whole history up to now.
    EDvan = AddTickedDate(CHBvandatum, "CHBvandatum", QStringLiteral("Van :"), "EDvan", ClientVar::BJVanDatum, false);
    EDtot = AddTickedDate(CHBtotdatum, "CHBtotdatum", QStringLiteral("Tot : "), "EDtot", today(), true);
    BTNper = AddButton("BTNper", QStringLiteral("Selecteer Periode"));
    CHBdruksaldovorigeperiodes = AddCheck("CHBdruksaldovorigeperiodes", QStringLiteral("Afdrukken Saldo vorige periodes"),
                                          true);
    CBafp = AddCombo("CBafp", QStringLiteral("Afpuntingen"),
                     {QStringLiteral("Alle boekingen"), QStringLiteral("Enkel de Afgepunte Boekingen"),
                      QStringLiteral("Enkel de niet-Afgepunte Boekingen")});
    auto *kinds = new QWidget;
    auto *kl = new QHBoxLayout(kinds);
    kl->setContentsMargins(0, 0, 0, 0);
    // The three sequences run in parallel: box i gets caption names[i] and letter i of "avfd",
    // which makes the object names CHBa, CHBv, CHBf and CHBd. They must keep the same order, or a
    // box would carry the caption of another booking kind.
    QCheckBox **const boxes[] = {&CHBa, &CHBv, &CHBf, &CHBd};
    const char *const names[] = {"AAN", "VER", "FIN", "DIV"};
    for (int i = 0; i < 4; ++i) {
        *boxes[i] = new QCheckBox(QLatin1String(names[i]));
        (*boxes[i])->setObjectName(QStringLiteral("CHB") + QChar(u"avfd"[i]));
        (*boxes[i])->setChecked(true);
        kl->addWidget(*boxes[i]);
    }
    kl->addStretch();
    Fields->addRow(QStringLiteral("Op te nemen boekingen : "), kinds);
    CBhtsorted = AddCombo("CBhtsorted", QStringLiteral("Historiek gesorteerd op : "),
                          {QStringLiteral("Boekingsdatum"), QStringLiteral("Documentdatum"), QStringLiteral("Vervaldatum"),
                           QStringLiteral("Documentnummer"), QStringLiteral("Afpuntcode")});
    CBlayout = AddCombo("CBlayout", QStringLiteral("Lay-out : "),
                        {QStringLiteral("Standaard lay-out"), QStringLiteral("Uitgebreide lay-out (Landscape)")});
    CHBnewpage = AddCheck("CHBnewpage", QStringLiteral("Nieuw blad per Klant/Leverancier"), false);
    AddStatus();
    AddResultaat();
    Finish();
    // The balance of earlier periods depends on a start date, so its box is enabled together with
    // the "Van" date.
    const auto follow = [this] {
        EDvan->setEnabled(CHBvandatum->isChecked());
        CHBdruksaldovorigeperiodes->setEnabled(CHBvandatum->isChecked());
    };
    connect(CHBvandatum, &QCheckBox::toggled, this, follow);
    connect(CHBtotdatum, &QCheckBox::toggled, this, [this] { EDtot->setEnabled(CHBtotdatum->isChecked()); });
    connect(BTNper, &QPushButton::clicked, this, [this] { KiesPeriode(EDvan, EDtot); });
    // Brings the controls in line with the unticked start date. The end date needs no such call,
    // since it starts ticked and enabled.
    follow();
    resize(ksb::ui::scaled(520, ClientVar::UserSchaal), sizeHint().height());
}

// The dates are read from the controls directly, with -1 for a side without a tick. The combo
// positions go out as plain indexes, so a change in the order of their items changes what the job
// asks for.
std::unique_ptr<TRPars> TKSB2200Form::Job() const
{
    auto job = ksb::datasnap::makeRecord<TAfdrukHTKLPars>();
    FillShared(*job, 1101, 1);
    FillKL(*job, true);
    job->VanDatum = CHBvandatum->isChecked() ? EDvan->Date() : -1;
    job->TotDatum = CHBtotdatum->isChecked() ? EDtot->Date() : -1;
    job->AfpStatus = CBafp->currentIndex();
    job->SoortDocA = CHBa->isChecked();
    job->SoortDocV = CHBv->isChecked();
    job->SoortDocF = CHBf->isChecked();
    job->SoortDocD = CHBd->isChecked();
    job->HTSorted = CBhtsorted->currentIndex();
    job->Layout = CBlayout->currentIndex();
    job->NewPagePerAddress = CHBnewpage->isChecked();
    job->DrukSaldoVorigePeriodes = CHBdruksaldovorigeperiodes->isChecked();
    return job;
}

// ---- ageing balance ----

TKSB2201Form::TKSB2201Form(TDMForm *dm, QWidget *parent)
    : TRelationReportDialog(dm, parent, "KSB2201Form",
                            QStringLiteral("Afdrukken Ouderdomsbalans Klanten/Leveranciers"), false)
{
    AddSoortSel();
    AddCentralisation();
    AddBerDatum(QStringLiteral("Berekeningsdatum : "), true);
    // The due date comes first here, so BerWijze 0 means due date, 1 booking date and 2 document
    // date.
    CBberwijze = AddCombo("CBberwijze", QStringLiteral("Berekenen volgens : "),
                          {QStringLiteral("Vervaldag"), QStringLiteral("Boekingsdatum"), QStringLiteral("Documentdatum")});
    CBlayout = AddCombo("CBlayout", QStringLiteral("Lay-out : "),
                        {QStringLiteral("Enkel Totalen per Klant/Leverancier"), QStringLiteral("Gedetailleerd")});
    // The number of days stays in view whatever the choice is; MinDagen decides whether it counts.
    AddMinDagen(false);
    AddStatus();
    AddResultaat();
    Finish();
    resize(ksb::ui::scaled(520, ClientVar::UserSchaal), sizeHint().height());
}

std::unique_ptr<TRPars> TKSB2201Form::Job() const
{
    auto job = ksb::datasnap::makeRecord<TAfdrukOUDKLPars>();
    FillShared(*job, 1103, 1);
    FillKL(*job, true);
    job->BerWijze = CBberwijze->currentIndex();
    job->Layout = CBlayout->currentIndex();
    job->MinDagen = MinDagen();
    return job;
}

// ---- open items ----

TKSB2202Form::TKSB2202Form(TDMForm *dm, QWidget *parent)
    : TKSB2202Form(dm, parent, "KSB2202Form", QStringLiteral("Afdrukken Openstaande Verrichtingen Klanten/Leveranciers"),
                   false)
{
}

// Builds both open-items dialogs. The extended form adds a range of document dates and has its own
// list of date kinds; the other rows are the same, which lets FillOpenItems read them for either.
TKSB2202Form::TKSB2202Form(TDMForm *dm, QWidget *parent, const char *name, const QString &caption, bool extended)
    : TRelationReportDialog(dm, parent, name, caption, true)
{
    AddSoortSel();
    AddCentralisation();
    AddBerDatum(QStringLiteral("Berekeningsdatum : "), true);
    // The two lists give an index different meanings: in the plain form 0 is the due date and 2
    // the document date, in the extended form 0 is the document date. The job carries the bare
    // index, so it can be read only together with the report number, 1102 or 1107. The extended
    // order is also the one AddDocDateRange needs.
    CBberwijze = AddCombo("CBberwijze", QStringLiteral("Berekenen volgens : "),
                          extended ? QStringList{QStringLiteral("Documentdatum"), QStringLiteral("Boekingsdatum")}
                                   : QStringList{QStringLiteral("Vervaldag"), QStringLiteral("Boekingsdatum"),
                                                 QStringLiteral("Documentdatum")});
    if (extended)
        AddDocDateRange(CBberwijze);
    CBhtsorted = AddCombo("CBhtsorted", QStringLiteral("Sortering Documenten : "),
                          {QStringLiteral("Boekingsdatum"), QStringLiteral("Factuurdatum"), QStringLiteral("Vervaldag"),
                           QStringLiteral("Documentnummer")});
    CBlayout = AddCombo("CBlayout", QStringLiteral("Lay-out : "),
                        {QStringLiteral("Standaard Lay-out (Portrait)"), QStringLiteral("Gedetailleerde Lay-out (Landscape)"),
                         QStringLiteral("Layout met ruimte (Portrait)")});
    CHBlimieten = AddCheck("CHBlimieten", QStringLiteral("Limiet-gegevens Afdrukken"), true);
    AddMinDagen(true);
    AddStatus();
    AddResultaat();
    Finish();
    resize(ksb::ui::scaled(extended ? 560 : 520, ClientVar::UserSchaal), sizeHint().height());
}

// A template, because the two open-items jobs are different record types that have these fields
// under the same names. FillShared is left to the callers, as the report number differs.
template <typename Pars>
void TKSB2202Form::FillOpenItems(Pars &job) const
{
    FillKL(job, true);
    job.BerWijze = CBberwijze->currentIndex();
    job.HTSorted = CBhtsorted->currentIndex();
    job.Layout = CBlayout->currentIndex();
    job.Limieten = CHBlimieten->isChecked();
    job.MinDagen = MinDagen();
}

std::unique_ptr<TRPars> TKSB2202Form::Job() const
{
    auto job = ksb::datasnap::makeRecord<TAfdrukOVKLPars>();
    FillShared(*job, 1102, 1);
    FillOpenItems(*job);
    return job;
}

// ---- open items extended ----

TKSB2203Form::TKSB2203Form(TDMForm *dm, QWidget *parent)
    : TKSB2202Form(dm, parent, "KSB2203Form",
                   QStringLiteral("Afdrukken Openstaande Verrichtingen Klanten/Leveranciers (Uitgebreid)"), true)
{
}

// Adds the document-date range to the common open-items answers: the start may be -1, the end is a
// real date.
std::unique_ptr<TRPars> TKSB2203Form::Job() const
{
    auto job = ksb::datasnap::makeRecord<TAfdrukOVKL2Pars>();
    FillShared(*job, 1107, 1);
    FillOpenItems(*job);
    job->VanDocDatum = VanDocDatum();
    job->TotDocDatum = EDtotdatum->Date();
    return job;
}

// ---- balance ----

TKSB2204Form::TKSB2204Form(TDMForm *dm, QWidget *parent)
    : TRelationReportDialog(dm, parent, "KSB2204Form", QStringLiteral("Afdrukken Balans Klanten/Leveranciers"), false)
{
    // Uses the shared rows alone, so FillShared and FillKL read all that its job needs.
    AddSoortSel();
    AddCentralisation();
    AddBerDatum(QStringLiteral("Balans op :"), false);
    AddStatus();
    AddResultaat();
    Finish();
    resize(ksb::ui::scaled(520, ClientVar::UserSchaal), sizeHint().height());
}

std::unique_ptr<TRPars> TKSB2204Form::Job() const
{
    auto job = ksb::datasnap::makeRecord<TAfdrukKLPars>();
    FillShared(*job, 1100, 1);
    FillKL(*job, true);
    return job;
}

// ---- turnover/VAT list ----

TKSB2205Form::TKSB2205Form(TDMForm *dm, QWidget *parent)
    : TRelationReportDialog(dm, parent, "KSB2205Form", QStringLiteral("Afdrukken Lijst Omzet/Btw"), true)
{
    // Starts with the whole selection chosen, unlike the dialogs that call AddSoortSel without a
    // preset.
    AddSoortSel(1);
    EDvandatum = AddTickedDate(CHBvan, "CHBvan", QStringLiteral("Van : "), "EDvandatum", ClientVar::BJVanDatum, true);
    EDtotdatum = AddTickedDate(CHBtot, "CHBtot", QStringLiteral("Tot : "), "EDtotdatum", ClientVar::BJTotDatum, true);
    BTNper = AddButton("BTNper", QStringLiteral("Kies Periode"));
    CBbtwpl = AddCombo("CBbtwpl", QStringLiteral("BTW-Plichtig :"),
                       {QStringLiteral("Alle Klanten/Leveranciers"), QStringLiteral("Btw-plichtige Klanten/Leveranciers"),
                        QStringLiteral("Niet Btw-plichtige Klanten/Leveranciers")});
    CBminmax = AddCombo("CBminmax", QStringLiteral("Omzet :"),
                        {QStringLiteral("Alles"), QStringLiteral("Minimum"), QStringLiteral("Maximum")});
    EDbedrag = new QLineEdit(QStringLiteral("0.00"));
    EDbedrag->setObjectName(QStringLiteral("EDbedrag"));
    auto *amount = new QWidget;
    auto *al = new QHBoxLayout(amount);
    al->setContentsMargins(0, 0, 0, 0);
    al->addWidget(EDbedrag);
    al->addWidget(new QLabel(QStringLiteral("Euro")));
    al->addStretch();
    Fields->addRow(QString(), amount);
    CBdetail = AddCombo("CBdetail", QStringLiteral("Detail  :"),
                        {QStringLiteral("Detail Facturen/Creditnota's niet afdrukken"),
                         QStringLiteral("Detail Facturen/Creditnota's wel afdrukken")});
    Fields->addRow(QString(), new QLabel(QStringLiteral("(Enkel PDF layout)")));
    AddStatus();
    AddResultaat();
    Finish();
    // The amount can be edited with Minimum or Maximum chosen; "Alles" at index 0 has no use for
    // it.
    const auto follow = [this] { EDbedrag->setEnabled(CBminmax->currentIndex() > 0); };
    connect(CBminmax, &QComboBox::currentIndexChanged, this, follow);
    connect(CHBvan, &QCheckBox::toggled, EDvandatum, &QWidget::setEnabled);
    connect(CHBtot, &QCheckBox::toggled, EDtotdatum, &QWidget::setEnabled);
    connect(BTNper, &QPushButton::clicked, this, [this] { KiesPeriode(EDvandatum, EDtotdatum); });
    follow();
    resize(ksb::ui::scaled(560, ClientVar::UserSchaal), sizeHint().height());
}

// Fixes the two dates at the moment of confirming, with -1 for a side without a tick. Job reads
// these members and not the controls, so it gives the user's dates only after Confirm has run.
void TKSB2205Form::Confirming()
{
    SelVanDatum = CHBvan->isChecked() ? EDvandatum->Date() : -1;
    SelTotDatum = CHBtot->isChecked() ? EDtotdatum->Date() : -1;
}

std::unique_ptr<TRPars> TKSB2205Form::Job() const
{
    auto job = ksb::datasnap::makeRecord<TAfdrukOMZETKLPars>();
    FillShared(*job, 1105, 1);
    // This dialog has no centralisation lists, hence false; selection and document status are
    // still taken over.
    FillKL(*job, false);
    job->RModule = QStringLiteral("KSB");
    job->VanDatum = SelVanDatum;
    job->TotDatum = SelTotDatum;
    // The codes follow the order of the items in CBbtwpl, so index 1 sends "J" and index 2 sends
    // "N". The bounding turns a combo without a choice, index -1, into "X". The codes for CBminmax
    // below work the same way.
    const char *const btwpl[] = {"X", "J", "N"};
    job->Par3S = QLatin1String(btwpl[qBound(0, CBbtwpl->currentIndex(), 2)]);
    const char *const minmax[] = {"X", "MIN", "MAX"};
    job->Par2S = QLatin1String(minmax[qBound(0, CBminmax->currentIndex(), 2)]);
    job->Par1D = ksb::ui::typedAmount(EDbedrag);
    job->Par2D = CBdetail->currentIndex();
    job->Par5D = ClientVar::DefaultDec;
    return job;
}

// ---- list of open invoices ----

TKSB2206Form::TKSB2206Form(TDMForm *dm, QWidget *parent)
    : TRelationReportDialog(dm, parent, "KSB2206Form", QStringLiteral("Lijst Openstaande Facturen"), true)
{
    // One list covers either customers or suppliers, so this combo takes the place of the
    // selection row that AddSoortSel would give.
    CBkl = AddCombo("CBkl", QStringLiteral("Klanten/Leveranciers"), {QStringLiteral("Klanten"), QStringLiteral("Leveranciers")});
    AddBerDatum(QStringLiteral("Betaaldatum : "), true);
    // Keeps the document date first and the booking date second, as AddDocDateRange on the next
    // line expects.
    CBberwijze = AddCombo("CBberwijze", QStringLiteral("Datum : "),
                          {QStringLiteral("Documentdatum"), QStringLiteral("Boekingsdatum")});
    AddDocDateRange(CBberwijze);
    CBhtsorted = AddCombo("CBhtsorted", QStringLiteral("Sortering : "),
                          {QStringLiteral("Vervaldag"), QStringLiteral("Factuurdatum"), QStringLiteral("Documentnummer"),
                           QStringLiteral("Naam Klant/Leverancier")});
    CBlayout = AddCombo("CBlayout", QStringLiteral("Lay-out : "),
                        {QStringLiteral("Standaard Lay-out (Landscape)"), QStringLiteral("Gedetailleerde Lay-out (Landscape)")});
    AddMinDagen(true);
    AddStatus();
    AddResultaat();
    Finish();
    resize(ksb::ui::scaled(560, ClientVar::UserSchaal), sizeHint().height());
}

std::unique_ptr<TRPars> TKSB2206Form::Job() const
{
    auto job = ksb::datasnap::makeRecord<TAfdrukOVOPars>();
    FillShared(*job, 1108, 1);
    // Effectively adds the document status and the calculation date, because this dialog has
    // neither a selection row nor centralisation lists.
    FillKL(*job, false);
    job->KL = CBkl->currentIndex() == 1 ? QStringLiteral("L") : QStringLiteral("K");
    job->BerWijze = CBberwijze->currentIndex();
    job->VanDocDatum = VanDocDatum();
    job->TotDocDatum = EDtotdatum->Date();
    job->HTSorted = CBhtsorted->currentIndex();
    job->Layout = CBlayout->currentIndex();
    job->MinDagen = MinDagen();
    return job;
}

// ---- turnover over several periods ----

namespace {

// Each name ends in a space, so that AddMaanden can put the year straight behind it.
const char *const kMaanden[] = {"Januari ", "Februari ", "Maart ",     "April ",   "Mei ",      "Juni ",
                                "Juli ",    "Augustus ", "September ", "Oktober ", "November ", "December "};

} // namespace

TKSB2207Form::TKSB2207Form(TDMForm *dm, QWidget *parent)
    : TRelationReportDialog(dm, parent, "KSB2207Form", QStringLiteral("Omzet meerdere Periodes"), true)
{
    LBperiodes = new QListWidget;
    LBperiodes->setObjectName(QStringLiteral("LBperiodes"));
    LBperiodes->setMinimumHeight(220);
    auto *buttons = new QVBoxLayout;
    // The buttons line up in the order of these calls. The lambda holds the layout by reference
    // and is used within the constructor only, while that local pointer exists.
    const auto button = [&buttons](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption);
        b->setObjectName(QLatin1String(name));
        ksb::ui::makePlainButton(b);
        buttons->addWidget(b);
        return b;
    };
    BTNbj = button("BTNbj", QStringLiteral("<- Periodes van Huidig Boekjaar "));
    BTNvorigbj = button("BTNvorigbj", QStringLiteral("<- Periodes van Vorig Boekjaar "));
    BTNkaljaar = button("BTNkaljaar", QStringLiteral("<- Maanden van Huidig Kalenderjaar "));
    BTNkaljaarvorig = button("BTNkaljaarvorig", QStringLiteral("<- Maanden van Vorig Kalenderjaar "));
    BTNaddperiode = button("BTNaddperiode", QStringLiteral("<- Periode"));
    BTNvantot = button("BTNvantot", QStringLiteral("<- Van/Tot"));
    buttons->addSpacing(12);
    BTNdelete = button("BTNdelete", QStringLiteral("Verwijderen"));
    BTNclear = button("BTNclear", QStringLiteral("Alles Verwijderen"));
    buttons->addStretch();
    auto *list = new QWidget;
    auto *ll = new QHBoxLayout(list);
    ll->setContentsMargins(0, 0, 0, 0);
    ll->addWidget(LBperiodes, 1);
    ll->addLayout(buttons);
    Fields->addRow(QStringLiteral("Periodes : "), list);
    LBLerrmss = new QLabel;
    LBLerrmss->setObjectName(QStringLiteral("LBLerrmss"));
    LBLerrmss->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold;"));
    Fields->addRow(QString(), LBLerrmss);
    AddResultaat(QStringLiteral("HTML-Formaat"));
    Finish(false);

    connect(BTNbj, &QPushButton::clicked, this, [this] { AddPeriodesVanBoekjaar(ClientVar::BJnr); });
    connect(BTNvorigbj, &QPushButton::clicked, this, [this] { AddPeriodesVanBoekjaar(ClientVar::BJnr - 1); });
    connect(BTNkaljaar, &QPushButton::clicked, this, [this] { AddMaanden(toQDate(ClientVar::WerkDatum).year()); });
    connect(BTNkaljaarvorig, &QPushButton::clicked, this,
            [this] { AddMaanden(toQDate(ClientVar::WerkDatum).year() - 1); });
    // A cancelled choice leaves the list as it was. The period keeps the title it was chosen
    // under, while number and bookyear are set to -1, as for the other periods that are not read
    // by bookyear.
    connect(BTNaddperiode, &QPushButton::clicked, this, [this] {
        const auto chosen = m_dm ? m_dm->KiesPeriode(this) : nullptr;
        if (!chosen)
            return;
        auto p = std::make_unique<TPeriode>();
        p->Titel = chosen->Periode;
        p->BeginDat = chosen->VanDatum;
        p->EindDat = chosen->TotDatum;
        p->Nr = p->BJ = -1;
        AddPeriode(std::move(p));
    });
    connect(BTNvantot, &QPushButton::clicked, this, [this] {
        TEditParamsForm dialog(this, QStringLiteral("Toevoegen Periode"));
        dialog.SetBounds(350, 150, 5);
        dialog.CreateGroup(QStringLiteral("main"), QString());
        dialog.AddDateParam(QStringLiteral("main"), QStringLiteral("van"), QStringLiteral("Van :"), 100, today());
        dialog.AddDateParam(QStringLiteral("main"), QStringLiteral("tot"), QStringLiteral("Tot :"), 100, today());
        // Any result other than 1 means that the user did not confirm, and nothing is added.
        if (ksb::ui::Presenter::instance().exec(&dialog) != 1)
            return;
        auto p = std::make_unique<TPeriode>();
        p->BeginDat = dialog.GetValue(QStringLiteral("main"), QStringLiteral("van")).AsDateTime();
        p->EindDat = dialog.GetValue(QStringLiteral("main"), QStringLiteral("tot")).AsDateTime();
        p->Nr = p->BJ = -1;
        // The title is made from the period itself, so both dates have to be filled in first.
        p->Titel = p->ToString();
        AddPeriode(std::move(p));
    });
    connect(BTNdelete, &QPushButton::clicked, this, [this] {
        // The row is -1 when nothing is selected. Row i of the list box and entry i of Periodes
        // describe the same period, so both are removed together. takeItem hands over ownership of
        // the item, which is why it is deleted here.
        const int row = LBperiodes->currentRow();
        if (row < 0 || row >= int(Periodes.size()))
            return;
        delete LBperiodes->takeItem(row);
        Periodes.erase(Periodes.begin() + row);
        Controleer();
    });
    connect(BTNclear, &QPushButton::clicked, this, [this] {
        LBperiodes->clear();
        Periodes.clear();
        Controleer();
    });
    // The limit on the number of periods holds for PDF alone, so another format can allow or
    // forbid the start without any change to the list.
    connect(CBrtype, &QComboBox::currentIndexChanged, this, [this] { Controleer(); });
    Controleer();
    resize(ksb::ui::scaled(640, ClientVar::UserSchaal), sizeHint().height());
}

TKSB2207Form::~TKSB2207Form() = default;

// The title is read before the period is moved into Periodes; after the move the pointer is empty.
// The check comes last, when list box and vector agree again.
void TKSB2207Form::AddPeriode(std::unique_ptr<TPeriode> periode)
{
    LBperiodes->addItem(periode->Titel);
    Periodes.push_back(std::move(periode));
    Controleer();
}

// Appends the periods of one bookyear in the order of their numbers, behind what is already
// listed. The button for the previous year passes the current number minus 1, so from year 1 it
// asks for 0, which adds nothing. A failed read leaves the list untouched.
void TKSB2207Form::AddPeriodesVanBoekjaar(int pBJ)
{
    if (!m_dm || pBJ < 1
        || !m_dm->Open_aTBL(QStringLiteral("KSBperiodes"), QStringLiteral("*"), QStringLiteral("bj=%1").arg(pBJ),
                            QStringLiteral("nr"), -1, -1))
        return;
    auto &t = m_dm->aTBL;
    for (t.First(); !t.Eof(); t.Next()) {
        auto p = std::make_unique<TPeriode>();
        p->Titel = t.FieldByName(QStringLiteral("oms")).AsString().trimmed();
        p->BeginDat = t.FieldByName(QStringLiteral("van")).AsFloat();
        p->EindDat = t.FieldByName(QStringLiteral("tot")).AsFloat();
        p->Nr = t.FieldByName(QStringLiteral("nr")).AsInteger();
        p->BJ = pBJ;
        LBperiodes->addItem(p->Titel);
        Periodes.push_back(std::move(p));
    }
    // Checked once after the loop and not for each period, which is why the loop does not go
    // through AddPeriode.
    Controleer();
}

// Adds the twelve calendar months of the year, each from its first to its last day.
void TKSB2207Form::AddMaanden(int pJaar)
{
    for (int m = 1; m <= 12; ++m) {
        const QDate first(pJaar, m, 1);
        auto p = std::make_unique<TPeriode>();
        p->Titel = QLatin1String(kMaanden[m - 1]) + QString::number(pJaar);
        p->BeginDat = dateToDateTime(first);
        // The last day is found as the day before the first of the next month. This gives 30 or 31
        // as needed, 28 or 29 for February, and crosses the year end for December.
        p->EindDat = dateToDateTime(first.addMonths(1).addDays(-1));
        p->Nr = p->BJ = -1;
        LBperiodes->addItem(p->Titel);
        Periodes.push_back(std::move(p));
    }
    Controleer();
}

// Has to run after each change to Periodes or to the format, as it alone decides whether the
// report can be started. An empty list disables the button without a message. Thirteen periods are
// refused for PDF with a message, but accepted for XML or HTML.
void TKSB2207Form::Controleer()
{
    LBLerrmss->clear();
    bool error = Periodes.empty();
    if (CBrtype->currentIndex() == 0 && Periodes.size() > 12) {
        LBLerrmss->setText(QStringLiteral("Maximum 12 Periodes bij PDF !"));
        error = true;
    }
    BTNstart->setEnabled(!error);
}

// Makes F12 obey the same check as the button, whose state Controleer keeps up to date.
bool TKSB2207Form::CanConfirm() const
{
    return BTNstart->isEnabled();
}

std::unique_ptr<TRPars> TKSB2207Form::Job() const
{
    auto job = ksb::datasnap::makeRecord<TAfdrukOMZET2KLPars>();
    FillShared(*job, 1104, 3);
    job->DefaultDec = ClientVar::DefaultDec;
    for (const auto &p : Periodes) {
        // The job gets copies that its own list takes over, so it stays valid after the dialog and
        // its periods are destroyed.
        auto copy = std::make_unique<TPeriode>();
        copy->Assign(*p);
        job->PeriodeList->Add(std::move(copy));
    }
    return job;
}

// ---- top list ----

TKSB2208Form::TKSB2208Form(TDMForm *dm, QWidget *parent)
    : TRelationReportDialog(dm, parent, "KSB2208Form", QStringLiteral("Afdrukken Top 50"), true)
{
    CBkl = AddCombo("CBkl", QStringLiteral("Selectie : "), {QStringLiteral("Top Klanten"), QStringLiteral("Top Leveranciers")});
    EDtop = AddEdit("EDtop", QStringLiteral("Top :"), QStringLiteral("50"));
    EDvandatum = AddTickedDate(CHBvan, "CHBvan", QStringLiteral("Van : "), "EDvandatum", ClientVar::BJVanDatum, true);
    EDtotdatum = AddTickedDate(CHBtot, "CHBtot", QStringLiteral("Tot : "), "EDtotdatum", ClientVar::BJTotDatum, true);
    BTNper = AddButton("BTNper", QStringLiteral("Kies Periode"));
    AddStatus("CBdocstatus");
    // A second name for the same control, not another combo; AddStatus has stored it in CBstatus.
    CBdocstatus = CBstatus;
    AddResultaat(QStringLiteral("HTML"));
    Finish();
    connect(CHBvan, &QCheckBox::toggled, EDvandatum, &QWidget::setEnabled);
    connect(CHBtot, &QCheckBox::toggled, EDtotdatum, &QWidget::setEnabled);
    connect(BTNper, &QPushButton::clicked, this, [this] { KiesPeriode(EDvandatum, EDtotdatum); });
    resize(ksb::ui::scaled(480, ClientVar::UserSchaal), sizeHint().height());
}

// Stores the dates for Job, with -1 for an unticked side, as the turnover list does.
void TKSB2208Form::Confirming()
{
    SelVanDatum = CHBvan->isChecked() ? EDvandatum->Date() : -1;
    SelTotDatum = CHBtot->isChecked() ? EDtotdatum->Date() : -1;
}

std::unique_ptr<TRPars> TKSB2208Form::Job() const
{
    auto job = ksb::datasnap::makeRecord<TAfdrukTOPKLPars>();
    FillShared(*job, 1106, 1);
    job->RModule = QStringLiteral("KSB");
    job->KL = CBkl->currentIndex() == 1 ? QStringLiteral("L") : QStringLiteral("K");
    // Text that cannot be read as a number arrives in the job as 0.
    job->Top = TopAantal(EDtop->text());
    job->VanDatum = SelVanDatum;
    job->TotDatum = SelTotDatum;
    job->DocStatus = CBdocstatus->currentIndex();
    job->Par5D = ClientVar::DefaultDec;
    return job;
}

// ---- the session slot ----

void InstallRelationReportDialogs(TDMForm *dm)
{
    using ksb::session::RelationReport;
    // The function keeps the plain pointer dm, so the data module must outlive the slot or the
    // slot must be replaced first. The switch creates just the dialog that was asked for; its
    // constructor may already read tables through dm.
    ksb::session::relationReportDialogs().Run = [dm](RelationReport report, QWidget *owner) -> std::unique_ptr<TRPars> {
        std::unique_ptr<TRelationReportDialog> dialog;
        switch (report) {
        case RelationReport::History: dialog = std::make_unique<TKSB2200Form>(dm, owner); break;
        case RelationReport::Ageing: dialog = std::make_unique<TKSB2201Form>(dm, owner); break;
        case RelationReport::OpenItems: dialog = std::make_unique<TKSB2202Form>(dm, owner); break;
        case RelationReport::OpenItemsExtended: dialog = std::make_unique<TKSB2203Form>(dm, owner); break;
        case RelationReport::Balance: dialog = std::make_unique<TKSB2204Form>(dm, owner); break;
        case RelationReport::TurnoverVat: dialog = std::make_unique<TKSB2205Form>(dm, owner); break;
        case RelationReport::OpenInvoices: dialog = std::make_unique<TKSB2206Form>(dm, owner); break;
        case RelationReport::TurnoverPeriods: dialog = std::make_unique<TKSB2207Form>(dm, owner); break;
        case RelationReport::Top: dialog = std::make_unique<TKSB2208Form>(dm, owner); break;
        }
        // Null tells the caller that there is no job: the user cancelled, or the value matched
        // none of the reports.
        if (!dialog || ksb::ui::Presenter::instance().exec(dialog.get()) != QDialog::Accepted)
            return nullptr;
        // Called while the dialog still exists, because Job reads its controls. The dialog is
        // destroyed on return and the job goes to the caller.
        return dialog->Job();
    };
}
