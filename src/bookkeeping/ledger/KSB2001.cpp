/*
 * Shows one ledger account in three tabs and collects the edited values in CurrAR. The constructor
 * builds the tabs first, filling the lists from the data module's tables, and connects the
 * handlers afterwards. FillFields loads a record into the controls, and each text change in a
 * checked field runs ControleKaart, which lists the errors and enables Ok. Ok and F12 both end in
 * VulRekening followed by accept, so CurrAR is filled before the dialog closes. List positions
 * carry meaning throughout: SLGroep and SLbtwc run parallel to their lists, and the VAT rate and
 * account kind are stored as the position itself.
 */
#include "KSB2001.h"

#include "ClientVar.h"
#include "DMForm.h"
#include "Format.h"
#include "KSB500Objects.h"
#include "MiscFunctions.h"
#include "NamedControls.h"
#include "WindowKit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

using ksb::memtable::TFDMemTable;
using ksb::ui::typedAmount;

// A field absent from the table reads as an empty string instead of failing, so a record may lack
// some columns. Surrounding blanks are dropped.
QString text(const TFDMemTable &t, const char *field)
{
    const auto *f = t.FindField(QLatin1String(field));
    return f ? f->AsString().trimmed() : QString();
}

QString amountText(double v)
{
    return ksb::rtl::FormatFloat(QStringLiteral("0.00"), v);
}

// A maxLength of 0 keeps Qt's own limit. Otherwise the limit also cuts text set by code, not just
// typing.
QLineEdit *edit(const char *name, int maxLength = 0)
{
    auto *e = new QLineEdit;
    e->setObjectName(QLatin1String(name));
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    return e;
}

// The wide range only bars exponents, letters and extra decimals; it accepts 150 in a percentage
// field, so a narrower limit such as 0 to 100 has to be applied separately. The C locale makes the
// point the decimal sign whatever the system language.
QLineEdit *decimalEdit(const char *name)
{
    auto *e = edit(name);
    auto *v = new QDoubleValidator(-1e12, 1e12, 2, e);
    v->setNotation(QDoubleValidator::StandardNotation);
    v->setLocale(QLocale::c());
    e->setValidator(v);
    e->setText(amountText(0));
    return e;
}

QCheckBox *check(const char *name, const QString &caption)
{
    auto *c = new QCheckBox(caption);
    c->setObjectName(QLatin1String(name));
    return c;
}

QComboBox *combo(const char *name)
{
    auto *c = new QComboBox;
    c->setObjectName(QLatin1String(name));
    return c;
}

QPushButton *button(const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption);
    b->setObjectName(QLatin1String(name));
    ksb::ui::makePlainButton(b);
    return b;
}

// The VAT-return grid fields of one journal kind, debit then credit.
struct GridFields {
    QLineEdit *f[6];
};

} // namespace

// The builders create the controls that the connections below refer to, so they must run first. It
// also means that the initial zero amounts and list positions trigger no handler.
TKSB2001Form::TKSB2001Form(TDMForm *dm, QWidget *parent) : QDialog(parent), CurrAR(std::make_unique<TAr>()), m_dm(dm)
{
    setObjectName(QStringLiteral("KSB2001Form"));
    setWindowTitle(QStringLiteral("Rekening"));
    CurrAR->Initialiseren();
    TABcontrol = new QTabWidget;
    TABcontrol->setObjectName(QStringLiteral("TABcontrol"));
    TABcontrol->addTab(BuildBasisTab(), QStringLiteral("Basisgegevens"));
    TABcontrol->addTab(BuildBtwTab(), QStringLiteral("BTW-Roosters"));
    TABcontrol->addTab(BuildExtraTab(), QStringLiteral("Extra gegevens"));

    BTNok = button("BTNok", QStringLiteral("Ok"));
    BTNannuleren = button("BTNannuleren", QStringLiteral("Annuleren"));
    MEMOfouten = new QPlainTextEdit;
    MEMOfouten->setObjectName(QStringLiteral("MEMOfouten"));
    MEMOfouten->setReadOnly(true);
    MEMOfouten->setMaximumHeight(70);
    auto *bar = new QHBoxLayout;
    bar->addWidget(MEMOfouten, 1);
    bar->addWidget(BTNok);
    bar->addWidget(BTNannuleren);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(TABcontrol);
    outer->addLayout(bar);

    // No check is made here: ControleKaart disables the button while errors remain. The values are
    // copied before accept so that they are ready when the dialog reports its result.
    connect(BTNok, &QPushButton::clicked, this, [this] {
        VulRekening();
        accept();
    });
    connect(BTNannuleren, &QPushButton::clicked, this, &QDialog::reject);
    connect(EDbrs, &QLineEdit::textChanged, this, [this] { ControleKaart(); });
    connect(EDoms, &QLineEdit::textChanged, this, [this] { ControleKaart(); });
    // These are the amount and percentage pairs that exclude each other. The manual amount takes
    // part in no check and is therefore not connected.
    for (QLineEdit *e : {EDfbprive, EDfpprive, EDfbverworpen, EDfpverworpen})
        connect(e, &QLineEdit::textChanged, this, [this] { ControleKaart(); });
    // Two routes lead to the clamp because Qt emits editingFinished only while the validator
    // accepts the text; the filter also catches leaving the field with, for example, an empty
    // text.
    EDaftrekp->installEventFilter(this);
    connect(EDaftrekp, &QLineEdit::editingFinished, this, [this] { ClampAftrekP(); });

    setFixedSize(ksb::ui::scaled(640, ksb::ui::userScale()), ksb::ui::scaled(560, ksb::ui::userScale()));
    ksb::ui::installEnterAsTab(this);
    ksb::ui::installKeyUpPreview(this);
    EDbrs->setFocus();
}

TKSB2001Form::~TKSB2001Form() = default;

QWidget *TKSB2001Form::BuildBasisTab()
{
    EDbrs = edit("EDbrs", 6);
    // Fewer than six digits must be allowed while typing; ControleKaart demands exactly six. The
    // number stays text, so leading zeros survive.
    EDbrs->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), EDbrs));
    CHKlocked = check("CHKlocked", QStringLiteral("Geblokkeerd"));
    EDoms = edit("EDoms", 40);
    EDzoek = edit("EDzoek", 20);
    CBgroep = combo("CBgroep");
    // Without a data module or an open table the list stays empty, and VulRekening then stores
    // group 0.
    if (m_dm && m_dm->CDSargroepen.Active()) {
        auto &g = m_dm->CDSargroepen;
        for (g.First(); !g.Eof(); g.Next()) {
            CBgroep->addItem(text(g, "oms"));
            // Must stay in step with the item just added: the position in the list is the only
            // link from a description back to its group id.
            SLGroep << g.FieldByName(QStringLiteral("groepid")).AsInteger();
        }
    }
    CBgroep->setCurrentIndex(CBgroep->count() > 0 ? 0 : -1);
    CBbtwt = combo("CBbtwt");
    // Entry 0 stands for no rate, which makes the position of each rate equal to its record
    // number: the third record becomes entry 3.
    CBbtwt->addItem(QStringLiteral("(Geen BTW tarief gedefinieerd)"));
    if (m_dm && m_dm->CDSbtwt.Active()) {
        auto &t = m_dm->CDSbtwt;
        // The account stores the position in this list, so a filter left on the table would shift
        // the positions and tie accounts to other rates.
        t.SetFiltered(false);
        for (t.First(); !t.Eof(); t.Next())
            CBbtwt->addItem(QStringLiteral("BTW tarief ") +
                            ksb::rtl::FormatFloat(QStringLiteral("0.00%"),
                                                  std::trunc(t.FieldByName(QStringLiteral("tarief")).AsFloat())));
    }
    CBbtwt->setCurrentIndex(0);
    EDaftrekp = decimalEdit("EDaftrekp");
    CBsoort = combo("CBsoort");
    // The order is the stored code: ACTIEF is 0 and RESULTAATREKENING is 3. Reordering or
    // inserting entries would change the meaning of saved accounts.
    CBsoort->addItems({QStringLiteral("ACTIEF"), QStringLiteral("PASSIEF"), QStringLiteral("ACTIEF/PASSIEF"),
                       QStringLiteral("RESULTAATREKENING")});
    CBsoort->setCurrentIndex(0);
    CHKca = check("CHKca", QStringLiteral("Gecentraliseerd voor Boekingen in Aankoopdagboeken"));
    CHKcv = check("CHKcv", QStringLiteral("Gecentraliseerd voor Boekingen in Verkoopdagboeken"));
    CHKcf = check("CHKcf", QStringLiteral("Gecentraliseerd voor Boekingen in Financiële Dagboeken "));
    CHKcd = check("CHKcd", QStringLiteral("Gecentraliseerd voor Boekingen in Diverse Dagboeken"));
    CHKanal = check("CHKanal", QStringLiteral("Rekening die Analytisch kan uitgesplitst worden"));
    CHKhoev = check("CHKhoev", QStringLiteral("Rekening met Hoeveelheden"));
    CHKafpunt = check("CHKafpunt", QStringLiteral("Rekening kan afgepunt worden in Diverse en/of Financiële Dagboeken"));
    CHKf28150 = check("CHKf28150", QStringLiteral("Rekening op te nemen op Fiche 281.50 (commissies, erelonen, enz.)"));
    EDoms2 = edit("EDoms2", 40);
    EDoms3 = edit("EDoms3", 40);
    EDoms4 = edit("EDoms4", 40);

    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    form->addRow(QStringLiteral("Nummer :"), EDbrs);
    form->addRow(QString(), CHKlocked);
    form->addRow(QStringLiteral("Omschrijving :"), EDoms);
    form->addRow(QStringLiteral("Extra Zoekfunctie :"), EDzoek);
    form->addRow(QStringLiteral("Groep :"), CBgroep);
    form->addRow(QStringLiteral("BTW Percentage : "), CBbtwt);
    form->addRow(QStringLiteral("BTW % Aftrekbaar :"), EDaftrekp);
    form->addRow(QStringLiteral("Soort Rekening:"), CBsoort);
    for (QCheckBox *c : {CHKca, CHKcv, CHKcf, CHKcd, CHKanal, CHKhoev, CHKafpunt, CHKf28150})
        form->addRow(QString(), c);
    form->addRow(QStringLiteral("Omschrijving 2° taal :"), EDoms2);
    form->addRow(QStringLiteral("Omschrijving 3° taal:"), EDoms3);
    form->addRow(QStringLiteral("Omschrijving 4° taal :"), EDoms4);
    return page;
}

QWidget *TKSB2001Form::BuildBtwTab()
{
    // The leading empty code pairs with the entry for no link, so that code n belongs to record n
    // of the VAT code table. ShowGrids relies on the same numbering.
    SLbtwc = {QString()};
    QStringList entries{QStringLiteral("(Geen koppeling met BTW-code)")};
    if (m_dm && m_dm->CDSbtwc.Active()) {
        auto &c = m_dm->CDSbtwc;
        c.SetFiltered(false);
        for (c.First(); !c.Eof(); c.Next()) {
            SLbtwc << text(c, "btwc");
            entries << text(c, "oms");
        }
    }
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    // The address of each combo member is kept so that the loop can create the control and assign
    // it to the member in one pass.
    const struct {
        const char *name, *caption;
        QComboBox **combo;
    } kinds[] = {{"CBca", "Aankoopdagboeken", &CBca},
                 {"CBcv", "Verkoopdagboeken", &CBcv},
                 {"CBcf", "Financïele dagboeken", &CBcf},
                 {"CBcd", "Diversen", &CBcd}};
    int i = 0;
    for (const auto &k : kinds) {
        auto *group = new QGroupBox(QString::fromUtf8(k.caption));
        auto *g = new QGridLayout(group);
        *k.combo = combo(k.name);
        (*k.combo)->addItems(entries);
        (*k.combo)->setCurrentIndex(0);
        g->addWidget(*k.combo, 0, 0, 1, 3);
        g->addWidget(new QLabel(QStringLiteral("Debet")), 1, 0);
        g->addWidget(new QLabel(QStringLiteral("Credit")), 2, 0);
        const char *fields[] = {"R1DB", "R2DB", "R3DB", "R1CR", "R2CR", "R3CR"};
        // The fields are disabled because they only display what belongs to the chosen code. The
        // gridField property holds the column to read, while the object name adds the combo's name
        // to stay unique, as in CBca_R1DB.
        for (int f = 0; f < 6; ++f) {
            auto *e = edit((QByteArray(k.name) + '_' + fields[f]).constData());
            e->setEnabled(false);
            e->setProperty("gridField", QLatin1String(fields[f]));
            // Index 4, R2CR, lands in row 2, column 2: debit fills the first row under the combo,
            // credit the second.
            g->addWidget(e, 1 + f / 3, 1 + f % 3);
        }
        QComboBox *combo = *k.combo;
        // Connected after the entries are added and the first is selected, so building the tab
        // runs no lookup.
        connect(combo, &QComboBox::currentIndexChanged, this, [this, combo] { ShowGrids(combo); });
        // Places the four groups two by two: index 3 goes to row 1, column 1.
        grid->addWidget(group, i / 2, i % 2);
        ++i;
    }
    return page;
}

QWidget *TKSB2001Form::BuildExtraTab()
{
    EDfbprive = decimalEdit("EDfbprive");
    EDfpprive = decimalEdit("EDfpprive");
    EDfbverworpen = decimalEdit("EDfbverworpen");
    EDfpverworpen = decimalEdit("EDfpverworpen");
    EDfbmanueel = decimalEdit("EDfbmanueel");
    auto *group = new QGroupBox(QStringLiteral("Fiscaliteit"));
    auto *g = new QGridLayout(group);
    // A null percentage leaves out the second half of the row, as for the manual amount.
    const auto row = [g](int r, const QString &caption, QLineEdit *amount, QLineEdit *percentage) {
        g->addWidget(new QLabel(caption), r, 0);
        g->addWidget(amount, r, 1);
        g->addWidget(new QLabel(ClientVar::DefaultMuntSymbool), r, 2);
        if (percentage) {
            g->addWidget(new QLabel(QStringLiteral("of")), r, 3);
            g->addWidget(percentage, r, 4);
            g->addWidget(new QLabel(QStringLiteral("%")), r, 5);
        }
    };
    row(0, QStringLiteral("Privé : "), EDfbprive, EDfpprive);
    row(1, QStringLiteral("Verworpen : "), EDfbverworpen, EDfpverworpen);
    row(2, QStringLiteral("Manueel bedrag : "), EDfbmanueel, nullptr);
    auto *page = new QWidget;
    auto *l = new QVBoxLayout(page);
    l->addWidget(group);
    l->addStretch();
    return page;
}

// Fills the grid fields beside one combo from the chosen VAT code. The entry doubles as a record
// number counted from 1, so 0 (no link), -1 (unknown code) or a failed move blanks them. The data
// module's own table is used: its filter is switched off and its cursor moves, which other users
// of that table will notice.
void TKSB2001Form::ShowGrids(QComboBox *combo)
{
    const int entry = combo->currentIndex();
    TFDMemTable *codes = m_dm && m_dm->CDSbtwc.Active() ? &m_dm->CDSbtwc : nullptr;
    if (codes) {
        codes->SetFiltered(false);
        if (entry <= 0 || !codes->SetRecNo(entry))
            codes = nullptr;
    }
    // The search starts at the combo's group box, so the fields of the other three journal kinds
    // are left alone.
    for (QLineEdit *e : combo->parentWidget()->findChildren<QLineEdit *>()) {
        const QString field = e->property("gridField").toString();
        if (!field.isEmpty())
            e->setText(codes ? text(*codes, field.toLatin1().constData()) : QString());
    }
}

// Copies the current record into the controls and does nothing when there is none. Setting a text
// can fire ControleKaart halfway, for instance while a new amount still stands next to an old
// percentage; such errors disappear as the remaining fields are set, since each change checks
// again.
void TKSB2001Form::FillFields(const TFDMemTable &pCDS)
{
    if (!CurrAR || !pCDS.Active() || pCDS.IsEmpty() || pCDS.RecNo() <= 0)
        return;
    const auto num = [&pCDS](const char *f) {
        const auto *field = pCDS.FindField(QLatin1String(f));
        return field ? field->AsFloat() : 0.0;
    };
    const auto jn = [&pCDS](const char *f) { return JNToBoolean(text(pCDS, f)); };
    EDbrs->setText(text(pCDS, "brs"));
    EDoms->setText(text(pCDS, "oms"));
    EDzoek->setText(text(pCDS, "zoek"));
    // An id missing from the list gives -1, which shows a blank group and is stored as 0 by
    // VulRekening.
    CBgroep->setCurrentIndex(int(SLGroep.indexOf(int(num("groep")))));
    const int btwt = int(num("btwt"));
    // A position beyond the list selects nothing rather than a wrong rate.
    CBbtwt->setCurrentIndex(btwt >= 0 && btwt < CBbtwt->count() ? btwt : -1);
    EDaftrekp->setText(amountText(num("aftrekp")));
    const int soort = int(num("soort"));
    CBsoort->setCurrentIndex(soort >= 0 && soort < 4 ? soort : -1);
    CHKlocked->setChecked(jn("islocked"));
    CHKca->setChecked(jn("ca"));
    CHKcv->setChecked(jn("cv"));
    CHKcf->setChecked(jn("cf"));
    CHKcd->setChecked(jn("cd"));
    CHKanal->setChecked(jn("anal"));
    CHKhoev->setChecked(jn("hoev"));
    CHKafpunt->setChecked(jn("afpunt"));
    CHKf28150->setChecked(jn("f28150"));
    EDoms2->setText(text(pCDS, "oms2"));
    EDoms3->setText(text(pCDS, "oms3"));
    EDoms4->setText(text(pCDS, "oms4"));
    const std::pair<QComboBox *, const char *> codes[] = {{CBca, "btwca"}, {CBcv, "btwcv"}, {CBcf, "btwcf"}, {CBcd, "btwcd"}};
    for (const auto &[combo, field] : codes) {
        const QString code = text(pCDS, field);
        // An empty code selects entry 0, while a code not in the list gives -1. VulRekening needs
        // that difference, together with the code remembered in loadedCode.
        combo->setCurrentIndex(int(code.isEmpty() ? 0 : SLbtwc.indexOf(code)));
        combo->setProperty("loadedCode", code);
    }
    EDfbprive->setText(amountText(num("fbprive")));
    EDfpprive->setText(amountText(num("fpprive")));
    EDfbverworpen->setText(amountText(num("fbverworpen")));
    EDfpverworpen->setText(amountText(num("fpverworpen")));
    EDfbmanueel->setText(amountText(num("fbmanueel")));
}

// Gathers all errors instead of stopping at the first, shows them and enables Ok only when there
// are none. It also stores the count in the global AantalFouten.
bool TKSB2001Form::ControleKaart()
{
    QStringList lines;
    if (EDoms->text().trimmed().isEmpty())
        lines << QStringLiteral("FOUT : Geen omschrijving ingevuld");
    const QString brs = EDbrs->text();
    // This and the next check can both report: an empty number fails twice, while 12345 fails on
    // length alone.
    if (brs.size() != 6)
        lines << QStringLiteral("FOUT : Het Grootboekrekeningnummer moet 6 cijfers lang zijn");
    bool ok = false;
    const qlonglong n = brs.toLongLong(&ok);
    if (!ok || n < 0)
        lines << QStringLiteral("FOUT : Geen geldig rekeningnummer");
    // One of the two may be filled, or neither; an amount of 10.00 with a percentage of 5.00 is
    // refused.
    if (typedAmount(EDfpprive) != 0 && typedAmount(EDfbprive) != 0)
        lines << QStringLiteral("FOUT : Ficaliteit Privé : je kan niet zowel een bedrag als een percentage ingeven");
    if (typedAmount(EDfpverworpen) != 0 && typedAmount(EDfbverworpen) != 0)
        lines << QStringLiteral("FOUT : Ficaliteit Verworpen : je kan niet zowel een bedrag als een percentage ingeven");
    ClientVar::AantalFouten = int(lines.size());
    MEMOfouten->setPlainText(lines.join(QLatin1Char('\n')));
    BTNok->setEnabled(lines.isEmpty());
    return lines.isEmpty();
}

// Brings the deductible percentage within 0 to 100: 150 becomes 100 and -5 becomes 0. Values in
// range keep the text as typed. Setting the text from code does not emit editingFinished, so the
// handler does not call itself again.
void TKSB2001Form::ClampAftrekP()
{
    const double v = typedAmount(EDaftrekp);
    if (v > 100)
        EDaftrekp->setText(amountText(100));
    else if (v < 0)
        EDaftrekp->setText(amountText(0));
}

// Copies every control into CurrAR without validating, so callers must have passed ControleKaart
// first.
void TKSB2001Form::VulRekening()
{
    TAr &a = *CurrAR;
    // F12 works while the cursor is still in the percentage field, before any focus change has
    // clamped it.
    ClampAftrekP();
    a.Brs = EDbrs->text();
    a.Oms = EDoms->text().left(40);
    a.Zoek = EDzoek->text().left(20);
    const int g = CBgroep->currentIndex();
    a.Groep = g >= 0 && g < SLGroep.size() ? SLGroep[g] : 0;
    // With nothing selected the position is -1, which becomes 0, the entry for no rate.
    a.Btwt = qMax(0, CBbtwt->currentIndex());
    a.AftrekP = typedAmount(EDaftrekp);
    a.Soort = qMax(0, CBsoort->currentIndex());
    a.Islocked = BooleanToJN(CHKlocked->isChecked());
    a.Ca = BooleanToJN(CHKca->isChecked());
    a.Cv = BooleanToJN(CHKcv->isChecked());
    a.Cf = BooleanToJN(CHKcf->isChecked());
    a.Cd = BooleanToJN(CHKcd->isChecked());
    a.Anal = BooleanToJN(CHKanal->isChecked());
    a.Hoev = BooleanToJN(CHKhoev->isChecked());
    a.AfPunt = BooleanToJN(CHKafpunt->isChecked());
    a.F28150 = BooleanToJN(CHKf28150->isChecked());
    a.Oms2 = EDoms2->text().left(40);
    a.Oms3 = EDoms3->text().left(40);
    a.Oms4 = EDoms4->text().left(40);
    // A code that is not among this year's VAT codes stays as it was on the account.
    const auto code = [this](QComboBox *c) {
        // Choosing entry 0 yields an empty code and so removes the link. Only -1, where nothing is
        // selected, falls back to loadedCode, which is itself empty when no record was loaded.
        const int i = c->currentIndex();
        return i >= 0 && i < SLbtwc.size() ? SLbtwc[i] : c->property("loadedCode").toString();
    };
    a.BtwCa = code(CBca);
    a.BtwCv = code(CBcv);
    a.BtwCf = code(CBcf);
    a.BtwCd = code(CBcd);
    a.FBPrive = typedAmount(EDfbprive);
    a.FPPrive = typedAmount(EDfpprive);
    a.FBVerworpen = typedAmount(EDfbverworpen);
    a.FPVerworpen = typedAmount(EDfpverworpen);
    a.FBManueel = typedAmount(EDfbmanueel);
}

// The event is passed on after the clamp, not consumed, so the field still handles its loss of
// focus normally.
bool TKSB2001Form::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == EDaftrekp && event->type() == QEvent::FocusOut)
        ClampAftrekP();
    return QDialog::eventFilter(watched, event);
}

void TKSB2001Form::keyReleaseEvent(QKeyEvent *event)
{
    // The check runs again because the key bypasses the disabled state of Ok. When it fails, the
    // errors are shown and the dialog stays open.
    if (event->key() == Qt::Key_F12 && ControleKaart()) {
        VulRekening();
        accept();
        return;
    }
    QDialog::keyReleaseEvent(event);
}
