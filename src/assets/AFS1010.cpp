/*
 * Loads one table row into a dialog with three tabs, checks what is entered and writes the row
 * back. StelIn has to run first: it keeps a pointer to the caller's table and fills the controls,
 * and Bewaar later writes to the row that is current in that table. In between, choosing a main
 * group refills the subgroups, and choosing a subgroup can load that group's defaults through aTBL
 * of the data module. Controleer gathers the errors and decides the status that Bewaar stores, so
 * a row with errors is still saved. The m_filling flag silences the combo box handlers while code
 * changes the lists.
 */
#include "AFS1010.h"
#include "AssetFields.h"
#include "AssetsKit.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "DOS500Objects.h"
#include "DateTime.h"
#include "MemTable.h"
#include "MessageBox.h"
#include "MiscFunctions.h"
#include "Pickers.h"
#include "QV5Controls.h"
#include "QVCalendar.h"
#include "WindowKit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace ClientVar;
using ksb::memtable::TFDMemTable;
using ksb::rtl::dateToDateTime;
using ksb::rtl::toQDate;

namespace {

QString cardText(const TFDMemTable &t, const char *field)
{
    return t.FieldByName(QLatin1String(field)).AsString();
}

// Null reads as 0, so for date fields 0 stands for "no date"; StelIn relies on this when it picks
// the purchase date.
double cardNumber(const TFDMemTable &t, const char *field)
{
    const auto &f = t.FieldByName(QLatin1String(field));
    return f.IsNull() ? 0 : f.AsFloat();
}

} // namespace

// Builds all controls before connecting signals, then fills the lists. The order matters, because
// the first group selection already runs down to Controleer, which reads F, EDbedrag and CBdagb
// and writes to MEMOctrl.
TAFS1010Form::TAFS1010Form(TDMForm *dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("AFS1010Form"));
    setWindowTitle(QStringLiteral("Nieuwe Investering Afwerken"));
    auto *v = new QVBoxLayout(this);
    auto *top = new QFormLayout;
    LBLboekjaar = new QLabel(BJKode, this);
    LBLboekjaar->setObjectName(QStringLiteral("LBLboekjaar"));
    EDbdatum = new TQVCalendar(this);
    EDbdatum->setObjectName(QStringLiteral("EDbdatum"));
    CBdagb = new QComboBox(this);
    CBdagb->setObjectName(QStringLiteral("CBdagb"));
    top->addRow(QStringLiteral("Boeken in Boekjaar : "), LBLboekjaar);
    top->addRow(QStringLiteral("Boekingsdatum : "), EDbdatum);
    top->addRow(QStringLiteral("Dagboek"), CBdagb);
    v->addLayout(top);

    TC = new QTabWidget(this);
    TC->setObjectName(QStringLiteral("TC"));
    TIbasis = new QWidget;
    TIbasis->setObjectName(QStringLiteral("TIbasis"));
    auto *basis = new QFormLayout(TIbasis);
    CBniv1 = new QComboBox(TIbasis);
    CBniv1->setObjectName(QStringLiteral("CBniv1"));
    CBniv2 = new QComboBox(TIbasis);
    CBniv2->setObjectName(QStringLiteral("CBniv2"));
    EDoms = new QLineEdit(TIbasis);
    EDoms->setObjectName(QStringLiteral("EDoms"));
    // The limit also cuts text that StelIn puts in, and Bewaar writes back what the field holds.
    EDoms->setMaxLength(80);
    MEMOcomm = new QPlainTextEdit(TIbasis);
    MEMOcomm->setObjectName(QStringLiteral("MEMOcomm"));
    CHBopafschrijven = new QCheckBox(QStringLiteral("Op deze Investering zal afgeschreven worden"), TIbasis);
    CHBopafschrijven->setObjectName(QStringLiteral("CHBopafschrijven"));
    CHBopafschrijven->setChecked(true);
    CHBbmt = new QCheckBox(QStringLiteral("Deze Investering zal opgenomen worden op de Bedrijfsmiddelentabel"), TIbasis);
    CHBbmt->setObjectName(QStringLiteral("CHBbmt"));
    CHBbmt->setChecked(true);
    EDbedrag = ksb::assets::amountEdit(TIbasis, "EDbedrag", DefaultDec);
    // The amount is shown but cannot be typed here; it comes from the row in StelIn.
    EDbedrag->setEnabled(false);
    EDdatumaank = new TQVCalendar(TIbasis);
    EDdatumaank->setObjectName(QStringLiteral("EDdatumaank"));
    basis->addRow(QStringLiteral("Hoofdgroep"), CBniv1);
    basis->addRow(QStringLiteral("Subgroep : "), CBniv2);
    basis->addRow(QStringLiteral("Omschrijving : "), EDoms);
    basis->addRow(QStringLiteral("Informatie : "), MEMOcomm);
    basis->addRow(CHBopafschrijven);
    basis->addRow(CHBbmt);
    auto *amount = new QHBoxLayout;
    amount->addWidget(EDbedrag);
    amount->addWidget(new QLabel(DefaultMuntSymbool));
    amount->addStretch(1);
    basis->addRow(QStringLiteral("Bedrag investering : "), amount);
    basis->addRow(QStringLiteral("Datum Aankoop : "), EDdatumaank);
    TC->addTab(TIbasis, QStringLiteral("Basisgegevens"));
    TIafs = new QWidget;
    TIafs->setObjectName(QStringLiteral("TIafs"));
    // The two lambdas read the purchase date and the amount at the moment they are called, so F
    // works with the current input and not with the values at construction. They capture this, so
    // they may only be called while the dialog exists.
    F = new ksb::assets::AssetFields(
        TIafs,
        {"BTNstartfdatum", "BTNstartfmaand", "BTNstartbj", QStringLiteral("FOUT : kan Einddatum niet berekenen"),
         QStringLiteral("FOUT : Kan aantal maanden niet berekenen"), QStringLiteral("FOUT : Kan datum niet berkenen"),
         QStringLiteral("<- Bedrag per Jaar")},
        [this] { return EDdatumaank->Date(); }, [this] { return EDbedrag->FloatValue(); }, [] {});
    // The accounts cannot be typed; they are filled from the subgroup in ZetGroepGegevens or from
    // the row in StelIn.
    for (QLineEdit *e : F->accounts())
        e->setEnabled(false);
    TC->addTab(TIafs, QStringLiteral("Gegevens Afschrijvingen"));
    TIbmt = new QWidget;
    TIbmt->setObjectName(QStringLiteral("TIbmt"));
    auto *bmt = new QFormLayout(TIbmt);
    EDbmt_klnr = new QLineEdit(TIbmt);
    EDbmt_klnr->setObjectName(QStringLiteral("EDbmt_klnr"));
    // The filter catches Enter in this field, so that it starts the supplier lookup; see
    // eventFilter.
    EDbmt_klnr->installEventFilter(this);
    ksb::ui::keepEnter(EDbmt_klnr);
    LBLbmt_klnaam = new QLabel(QStringLiteral("(...)"), TIbmt);
    LBLbmt_klnaam->setObjectName(QStringLiteral("LBLbmt_klnaam"));
    auto *supplier = new QHBoxLayout;
    supplier->addWidget(EDbmt_klnr);
    supplier->addWidget(LBLbmt_klnaam, 1);
    bmt->addRow(QStringLiteral("Leveranciernummer : "), supplier);
    EDbmt_mvh = ksb::assets::amountEdit(TIbmt, "EDbmt_mvh", DefaultDec);
    EDbmt_btw = ksb::assets::amountEdit(TIbmt, "EDbmt_btw", DefaultDec);
    EDbmt_btw59 = ksb::assets::amountEdit(TIbmt, "EDbmt_btw59", DefaultDec);
    EDbmt_btwr = new QLineEdit(TIbmt);
    EDbmt_btwr->setObjectName(QStringLiteral("EDbmt_btwr"));
    EDbmt_btwr->setMaxLength(6);
    EDbmt_datumherz = new TQVCalendar(TIbmt);
    EDbmt_datumherz->setObjectName(QStringLiteral("EDbmt_datumherz"));
    bmt->addRow(QStringLiteral("Maatstaf van Heffing : "), EDbmt_mvh);
    bmt->addRow(QStringLiteral("Aangerekende BTW :"), EDbmt_btw);
    bmt->addRow(QStringLiteral("Aftrekbare BTW : "), EDbmt_btw59);
    bmt->addRow(QStringLiteral("BTW-regime : "), EDbmt_btwr);
    bmt->addRow(QStringLiteral("Herzienbaar tot : "), EDbmt_datumherz);
    TC->addTab(TIbmt, QStringLiteral("Gegevens Bedrijfsmiddelentabel"));
    v->addWidget(TC, 1);
    MEMOctrl = new QPlainTextEdit(this);
    MEMOctrl->setObjectName(QStringLiteral("MEMOctrl"));
    MEMOctrl->setReadOnly(true);
    MEMOctrl->setMaximumHeight(90);
    v->addWidget(MEMOctrl);
    auto *buttons = new QHBoxLayout;
    const auto button = [this](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        ksb::ui::makePlainButton(b);
        return b;
    };
    BTNcheck = button("BTNcheck", QStringLiteral("Controleer (F9)"));
    BTNok = button("BTNok", QStringLiteral("Ok"));
    BTNcancel = button("BTNcancel", QStringLiteral("Annuleren"));
    buttons->addWidget(BTNcheck);
    buttons->addStretch(1);
    buttons->addWidget(BTNok);
    buttons->addWidget(BTNcancel);
    v->addLayout(buttons);

    connect(BTNcheck, &QPushButton::clicked, this, [this] { Controleer(); });
    // The dialog stays open only when the row could not be written. Errors found by the check do
    // not hold it back, since Bewaar then stores status 0 and still returns true.
    connect(BTNok, &QPushButton::clicked, this, [this] {
        if (Bewaar())
            accept();
    });
    connect(BTNcancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(CBniv1, &QComboBox::currentIndexChanged, this, [this] { CBniv1Change(); });
    connect(CBniv2, &QComboBox::currentIndexChanged, this, [this] { CBniv2Change(); });
    connect(CHBopafschrijven, &QCheckBox::toggled, this, [this] { ZetZichtbaarheid(); });
    connect(CHBbmt, &QCheckBox::toggled, this, [this] { ZetZichtbaarheid(); });

    ksb::assets::fillDepreciationJournals(m_dm, CBdagb, SLdagb);
    // Adding items and setting the index would each fire currentIndexChanged. The flag holds those
    // calls back, and the direct call to CBniv1Change afterwards does the work once, with the list
    // complete.
    m_filling = true;
    ksb::assets::fillMainGroups(m_dm, CBniv1, SLniv1, false);
    CBniv1->setCurrentIndex(SLniv1.isEmpty() ? -1 : 0);
    m_filling = false;
    CBniv1Change();
    ZetZichtbaarheid();
    ksb::ui::installEnterAsTab(this);
    resize(ksb::ui::scaled(660, UserSchaal), ksb::ui::scaled(700, UserSchaal));
}

TAFS1010Form::~TAFS1010Form() = default;

// Takes the key from SLniv1, which runs parallel to the combo box: item i of the box belongs to
// entry i of the list. An index of -1 gives an empty SelNiv1, which Controleer reports as a
// missing main group.
void TAFS1010Form::CBniv1Change()
{
    if (m_filling)
        return;
    const int i = CBniv1->currentIndex();
    SelNiv1 = i >= 0 && i < SLniv1.size() ? SLniv1.at(i) : QString();
    m_filling = true;
    ksb::assets::fillSubGroups(m_dm, CBniv2, SLniv2, SelNiv1, false);
    CBniv2->setCurrentIndex(SLniv2.isEmpty() ? -1 : 0);
    m_filling = false;
    // The signal for the new subgroup was held back by m_filling, so the handler is called here.
    // Without subgroups the old key must go, or the row would be saved with a subgroup of another
    // main group.
    if (CBniv2->count() > 0)
        CBniv2Change();
    else
        SelNiv2.clear();
}

void TAFS1010Form::CBniv2Change()
{
    if (m_filling)
        return;
    const int i = CBniv2->currentIndex();
    SelNiv2 = i >= 0 && i < SLniv2.size() ? SLniv2.at(i) : QString();
    // Group defaults are loaded only while depreciation is ticked; otherwise the choice changes
    // just SelNiv2.
    if (CHBopafschrijven->isChecked())
        ZetGroepGegevens();
}

// Copies the defaults of the chosen group into the controls, replacing what was there. The query
// is opened only when both keys are filled, and its result is used only if exactly one record
// matches; in other cases the controls keep their values.
void TAFS1010Form::ZetGroepGegevens()
{
    if (!SelNiv1.isEmpty() && !SelNiv2.isEmpty() &&
        m_dm->Open_aTBL(QStringLiteral("AFSgroepen"), QStringLiteral("*"),
                        QStringLiteral("niv1=") + QuotedSQL(SelNiv1) + QStringLiteral(" and niv2=") + QuotedSQL(SelNiv2),
                        QStringLiteral("niv2"), -1, -1) &&
        m_dm->aTBL.RecordCount() == 1) {
        auto &g = m_dm->aTBL;
        g.First();
        const auto accounts = F->accounts();
        // The order must match that of F->accounts(), because the two are paired by index. StelIn
        // and Bewaar use the same five names in the same order.
        const char *fields[] = {"brs_inv", "brs_afs", "brs_kos", "brs_meer", "brs_min"};
        for (int i = 0; i < 5; ++i)
            accounts[i]->setText(g.FieldByName(QLatin1String(fields[i])).AsString().trimmed());
        const int methode = g.FieldByName(QStringLiteral("methode")).AsInteger();
        const int years = g.FieldByName(QStringLiteral("duurtijd")).AsInteger();
        const int bmtYears = g.FieldByName(QStringLiteral("bmtjaren")).AsInteger();
        F->setMethode(methode);
        const int year = toQDate(EDbdatum->Date()).year();
        // Methods 1 and 3 are expressed in months, while the group holds years: a duurtijd of 5
        // sets 60 months.
        if (methode == 1 || methode == 3)
            F->SBmaand_aantalmaanden->setValue(years * 12);
        else
            F->EDdag_datumeinde->SetDate(dateToDateTime(QDate(year + years, 12, 31)));
        // The booking year counts as the first year: booking in 2024 with bmtjaren 5 gives 31
        // December 2028.
        EDbmt_datumherz->SetDate(dateToDateTime(QDate(year + bmtYears - 1, 12, 31)));
    }
    // Reached on every path, also when nothing was opened or found. The check follows because the
    // accounts may have changed.
    m_dm->aTBL.Close();
    Controleer();
}

// Hiding a tab does not clear its controls, so Bewaar also writes the values of a hidden tab. The
// tab index is looked up from the page itself, which keeps this right if tabs are moved.
void TAFS1010Form::ZetZichtbaarheid()
{
    TC->setTabVisible(TC->indexOf(TIafs), CHBopafschrijven->isChecked());
    TC->setTabVisible(TC->indexOf(TIbmt), CHBbmt->isChecked());
    F->ZetZichtbaarheid();
}

// Fills the dialog from the current row of pCDS. The order is essential: the booking date comes
// first because the group defaults are derived from its year, then the groups, which load those
// defaults, and last the row's own values, which overwrite them. The table must stay alive, and on
// the same row, until Bewaar has run.
void TAFS1010Form::StelIn(TFDMemTable &pCDS)
{
    CDStmp = &pCDS;
    ksb::assets::fillDepreciationJournals(m_dm, CBdagb, SLdagb);
    LBLboekjaar->setText(BJKode);
    EDbdatum->SetDate(WerkDatum);
    // A candidate completed before shows its own purchase date; a new one its booking date.
    const double datumaank = cardNumber(pCDS, "datumaank");
    EDdatumaank->SetDate(datumaank != 0 ? datumaank : cardNumber(pCDS, "boek_bdatum"));
    const QString dagb = cardText(pCDS, "boek_dagb");
    // Uses the row's journal if it is in the list, otherwise the first one. With an empty list the
    // index is -1, which Controleer reports.
    CBdagb->setCurrentIndex(!dagb.trimmed().isEmpty() && SLdagb.contains(dagb.trimmed()) ? SLdagb.indexOf(dagb.trimmed())
                                                                                         : (SLdagb.isEmpty() ? -1 : 0));
    const QString niv1 = cardText(pCDS, "niv1").trimmed();
    // A row without a main group keeps the current selection. With one, the handler is called
    // directly, because the combo box sends no signal when the index stays the same. A key that is
    // not in the list gives index -1 and so an empty SelNiv1.
    if (!niv1.isEmpty()) {
        m_filling = true;
        CBniv1->setCurrentIndex(SLniv1.indexOf(niv1));
        m_filling = false;
        CBniv1Change();
    }
    const QString niv2 = cardText(pCDS, "niv2").trimmed();
    // Comes after the main group, since CBniv1Change rebuilds SLniv2 and selects its first entry;
    // a subgroup set earlier would be lost.
    if (!niv2.isEmpty()) {
        m_filling = true;
        CBniv2->setCurrentIndex(SLniv2.indexOf(niv2));
        m_filling = false;
        CBniv2Change();
    }
    EDoms->setText(cardText(pCDS, "oms").trimmed());
    MEMOcomm->setPlainText(cardText(pCDS, "comm"));
    EDbedrag->SetFloatValue(cardNumber(pCDS, "bedrag"));
    {
        // Blocks the toggled signals, so the tabs are updated once, by the call to
        // ZetZichtbaarheid near the end.
        const QSignalBlocker b1(CHBopafschrijven), b2(CHBbmt);
        CHBopafschrijven->setChecked(JNToBoolean(cardText(pCDS, "opafschrijven")));
        CHBbmt->setChecked(JNToBoolean(cardText(pCDS, "opbmt")));
    }
    const int methode = int(cardNumber(pCDS, "methode"));
    F->setMethode(methode);
    F->EDrestwaarde->SetFloatValue(cardNumber(pCDS, "restwaarde"));
    F->EDdatumstart->SetDate(BJVanDatum);
    if (methode == 1 || methode == 3)
        F->SBmaand_aantalmaanden->setValue(int(cardNumber(pCDS, "duurtijd")));
    else
        F->EDdag_datumeinde->SetDate(cardNumber(pCDS, "datumeinde"));
    const auto accounts = F->accounts();
    const char *fields[] = {"brs_inv", "brs_afs", "brs_kos", "brs_meer", "brs_min"};
    // Only filled accounts replace those of the group. A row with just brs_inv filled therefore
    // keeps the group's other four accounts.
    for (int i = 0; i < 5; ++i)
        if (!cardText(pCDS, fields[i]).trimmed().isEmpty())
            accounts[i]->setText(cardText(pCDS, fields[i]).trimmed());
    EDbmt_klnr->setText(cardText(pCDS, "bmt_klnr"));
    EDbmt_mvh->SetFloatValue(cardNumber(pCDS, "bmt_mvh"));
    EDbmt_btw->SetFloatValue(cardNumber(pCDS, "bmt_btw"));
    EDbmt_btw59->SetFloatValue(cardNumber(pCDS, "bmt_btw59"));
    EDbmt_btwr->setText(cardText(pCDS, "bmt_btwr"));
    EDbmt_datumherz->SetDate(cardNumber(pCDS, "bmt_datumherz"));
    // The deduction a candidate was completed with before.
    F->CHBinvaftrek1->setChecked(JNToBoolean(cardText(pCDS, "isinvaftrek1")));
    F->EDinvaftrek1->SetFloatValue(cardNumber(pCDS, "invaftrek1"));
    F->CHBinvaftrek2->setChecked(JNToBoolean(cardText(pCDS, "isinvaftrek2")));
    F->EDinvaftrek2->SetFloatValue(cardNumber(pCDS, "invaftrek2"));
    ZetZichtbaarheid();
    TC->setCurrentWidget(TIbasis);
    Controleer();
}

// Runs through all the checks without stopping at the first error, so MEMOctrl lists everything at
// once. LocalErr starts again at 0 on each run, and the result is true only if it is still 0 at
// the end.
bool TAFS1010Form::Controleer()
{
    QStringList lines;
    LocalErr = 0;
    const auto fail = [&](const char *line) {
        lines << QString::fromUtf8(line);
        ++LocalErr;
    };
    // Both limits belong to the booking year: its first and last day are accepted.
    if (EDbdatum->Date() < BJVanDatum || EDbdatum->Date() > BJTotDatum)
        fail("FOUT : Boekingsdatum valt buiten het gekozen boekjaar");
    if (CBdagb->currentIndex() < 0)
        fail("FOUT : Geen Dagboek geselecteerd");
    if (SelNiv1.trimmed().isEmpty())
        fail("FOUT : Geen HoofdGroep geselecteerd");
    if (SelNiv2.trimmed().isEmpty())
        fail("FOUT : Geen SubGroep geselecteerd");
    if (EDoms->text().trimmed().isEmpty())
        fail("FOUT : Geen Omschrijving ingegeven");
    if (EDbedrag->FloatValue() == 0)
        fail("FOUT : Geen Aankoopbedrag ingegeven");
    // Adds its own messages to lines and returns a number that is added to the error count.
    LocalErr += F->ControleerRekeningen(m_dm, lines);
    MEMOctrl->setPlainText(lines.join(u'\n'));
    return LocalErr == 0;
}

// Writes all controls to the current row in one edit. True means the row was posted, whether
// complete or not; false means that StelIn has not run or that writing failed.
bool TAFS1010Form::Bewaar()
{
    if (!CDStmp)
        return false;
    // The status follows what the row holds now, not an older check.
    const bool complete = Controleer();
    TFDMemTable &t = *CDStmp;
    try {
        // Both helpers look fields up by name, and a failure in them ends up in the catch below.
        // With no journal selected the index is -1, for which SLdagb.value gives an empty string,
        // so an incomplete row can still be written.
        const auto set = [&t](const char *field, const QVariant &v) { t.FieldByName(QLatin1String(field)).SetAsVariant(v); };
        const auto setDate = [&t](const char *field, double v) { t.FieldByName(QLatin1String(field)).SetAsDateTime(v); };
        t.Edit();
        set("boek_bjnr", BJnr);
        set("boek_bjkode", BJKode);
        set("boek_dagb", SLdagb.value(CBdagb->currentIndex()));
        setDate("boek_bdatum", EDbdatum->Date());
        set("niv1", SelNiv1);
        set("niv2", SelNiv2);
        set("oms", EDoms->text());
        // The remark is stored as UTF-8 bytes, unlike the description, which is set as text.
        t.FieldByName(QStringLiteral("comm")).SetAsBytes(MEMOcomm->toPlainText().toUtf8());
        set("bedrag", EDbedrag->FloatValue());
        setDate("datumaank", EDdatumaank->Date());
        set("opafschrijven", BooleanToJN(CHBopafschrijven->isChecked()));
        set("opbmt", BooleanToJN(CHBbmt->isChecked()));
        // The stored method is the position in CBmethode, so the order of its items is part of the
        // data.
        const int methode = F->CBmethode->currentIndex();
        set("methode", methode);
        setDate("datumstart", F->EDdatumstart->Date());
        set("restwaarde", F->EDrestwaarde->FloatValue());
        // Only the duration that fits the method is kept and the other is set to 0. Method 1 with
        // 60 months stores duurtijd 60 and datumeinde 0; method 2 stores duurtijd 0 and the end
        // date. StelIn makes the same split when reading.
        const bool perMonth = methode == 1 || methode == 3;
        set("duurtijd", perMonth ? F->SBmaand_aantalmaanden->value() : 0);
        setDate("datumeinde", perMonth ? 0 : F->EDdag_datumeinde->Date());
        const char *fields[] = {"brs_inv", "brs_afs", "brs_kos", "brs_meer", "brs_min"};
        const auto accounts = F->accounts();
        for (int i = 0; i < 5; ++i)
            set(fields[i], accounts[i]->text());
        set("isinvaftrek1", BooleanToJN(F->CHBinvaftrek1->isChecked()));
        set("isinvaftrek2", BooleanToJN(F->CHBinvaftrek2->isChecked()));
        set("invaftrek1", F->EDinvaftrek1->FloatValue());
        set("invaftrek2", F->EDinvaftrek2->FloatValue());
        set("bmt_klnr", EDbmt_klnr->text());
        set("bmt_mvh", EDbmt_mvh->FloatValue());
        set("bmt_btw", EDbmt_btw->FloatValue());
        set("bmt_btw59", EDbmt_btw59->FloatValue());
        set("bmt_btwr", EDbmt_btwr->text());
        setDate("bmt_datumherz", EDbmt_datumherz->Date());
        set("status", complete ? 1 : 0);
        t.Post();
        return true;
    } catch (const std::exception &e) {
        // Cancelling drops the fields already set, so the row does not stay half changed or in
        // edit mode. The state is tested first because the error may have come before the edit
        // began or after it ended.
        if (t.State() == ksb::memtable::TDataSetState::dsEdit)
            t.Cancel();
        MsgError(0, {}, QStringLiteral("FOUT : De investering kon niet worden bewaard\r\r") + QString::fromUtf8(e.what()), this);
        return false;
    }
}

// Looks up the typed number and takes over the supplier's number and name only when the search
// returns 1. In other cases the typed text stays as it is. Nothing happens for an empty field or
// when no picker is installed.
void TAFS1010Form::ZoekLeverancier()
{
    const QString klnr = EDbmt_klnr->text().trimmed();
    auto &pickers = ksb::session::relationPickers();
    if (klnr.isEmpty() || !pickers.installed())
        return;
    auto picker = pickers.Create(this);
    const int found = picker->ZoekAdres2(QStringLiteral("L"), klnr, 0, 0);
    // The picker may have taken the focus, so the dialog is brought back to the front before the
    // user goes on.
    if (!isActiveWindow()) {
        raise();
        activateWindow();
    }
    if (found == 1) {
        const TADR *adr = picker->GetCurrAdr();
        EDbmt_klnr->setText(adr->KLNR);
        LBLbmt_klnaam->setText(QLatin1Char('(') + adr->Naam1.trimmed() + QLatin1Char(')'));
    }
}

bool TAFS1010Form::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == EDbmt_klnr && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Key_Return is the main Enter key and Key_Enter the one on the keypad. Returning true
        // consumes the key, so it does not also reach the field or trigger a default button. The
        // focus moves on even if no supplier was found.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            ZoekLeverancier();
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Escape leaves the caller's row as it was, since the input lives only in the controls until
// Bewaar runs. F9 does the same as BTNcheck.
void TAFS1010Form::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    if (event->key() == Qt::Key_F9) {
        Controleer();
        return;
    }
    QDialog::keyReleaseEvent(event);
}
