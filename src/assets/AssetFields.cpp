/*
 * Builds one block of depreciation inputs on a dialog page and keeps its parts consistent while
 * the user edits. The constructor lays out the widgets first and connects the signals last; from
 * then on, choosing a method or ticking a deduction leads to ZetZichtbaarheid, which decides what
 * is shown. The date and duration buttons read the dialog's purchase date and amount through
 * callbacks at the moment of the click, and the conversion itself is done by the helpers of
 * AssetsKit. A new method, end date or number of months is reported back through the changed
 * callback. The account check stands apart: it runs when called and asks the server about each
 * account.
 */
#include "AssetFields.h"
#include "AssetsKit.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "DateTime.h"
#include "EditParams.h"
#include "MessageBox.h"
#include "Presenter.h"
#include "QV5Controls.h"
#include "QVCalendar.h"
#include "NamedControls.h"
#include "WindowKit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace ClientVar;
using ksb::rtl::dateToDateTime;
using ksb::rtl::toQDate;

namespace ksb::assets {

namespace {

// The position in this list is the method number used by setMethode and ZetZichtbaarheid: 1 and 3
// count in months, 0, 2 and 4 work with an end date. Inserting or reordering entries changes the
// meaning of those numbers.
const QStringList kMethods = {QStringLiteral("Lineair per dag"), QStringLiteral("Lineair per maand"),
                              QStringLiteral("Degressief per dag"), QStringLiteral("Degressief per maand"),
                              QStringLiteral("Eigen Methode")};

QPushButton *button(QWidget *parent, const char *name, const QString &text)
{
    return ksb::ui::plainButton(parent, name, text);
}

QLineEdit *accountEdit(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMaxLength(6);
    e->setMaximumWidth(90);
    return e;
}

// Read-only and kept out of the tab order, so the keyboard goes straight from one account to the
// next.
QLineEdit *descriptionField(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

} // namespace

// The edit type is signed, so negative amounts can be entered; the value starts at 0.
TTMSFNCEdit *amountEdit(QWidget *parent, const char *name, int decimals)
{
    auto *e = new TTMSFNCEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->SetEditType(etSignedFloat);
    e->SetPrecision(decimals);
    e->SetFloatValue(0);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    e->setMaximumWidth(130);
    return e;
}

// The object is a child of the page and is destroyed with it. The page must not have a layout yet,
// because one is installed here. The three callbacks are called without a test for empty, so each
// must hold a function.
AssetFields::AssetFields(QWidget *page, const Texts &texts, std::function<double()> purchaseDate,
                         std::function<double()> amount, std::function<void()> changed)
    : QObject(page), m_page(page), m_texts(texts), m_purchaseDate(std::move(purchaseDate)), m_amount(std::move(amount)),
      m_changed(std::move(changed))
{
    auto *v = new QVBoxLayout(page);
    auto *form = new QFormLayout;
    CBmethode = new QComboBox(page);
    CBmethode->setObjectName(QStringLiteral("CBmethode"));
    CBmethode->addItems(kMethods);
    form->addRow(QStringLiteral("Methode : "), CBmethode);
    // Shown for information only: the months calculation takes its amount from the m_amount
    // callback, not from this disabled field.
    EDbedrag2 = amountEdit(page, "EDbedrag2", DefaultDec);
    EDbedrag2->setEnabled(false);
    form->addRow(QStringLiteral("Bedrag : "), EDbedrag2);
    EDrestwaarde = amountEdit(page, "EDrestwaarde", DefaultDec);
    form->addRow(QStringLiteral("Restwaarde : "), EDrestwaarde);
    EDdatumstart = new TQVCalendar(page);
    EDdatumstart->setObjectName(QStringLiteral("EDdatumstart"));
    // A row of buttons beside it: the date keeps the room of its day, month and year.
    EDdatumstart->setMinimumWidth(120);
    // The object names of these three come from the caller, while the other fields have fixed
    // names.
    BTNstart1 = button(page, texts.startInvoice, QStringLiteral("<- Factuurdatum"));
    BTNstart2 = button(page, texts.startMonth, QStringLiteral("<- Begin Aankoopmaand"));
    BTNstart3 = button(page, texts.startYear, QStringLiteral("<- Begin Boekjaar"));
    auto *start = new QHBoxLayout;
    start->addWidget(EDdatumstart);
    start->addWidget(BTNstart1);
    start->addWidget(BTNstart2);
    start->addWidget(BTNstart3);
    start->addStretch(1);
    form->addRow(QStringLiteral("Startdatum : "), start);
    v->addLayout(form);

    GRBdag = new QGroupBox(page);
    GRBdag->setObjectName(QStringLiteral("GRBdag"));
    auto *dag = new QHBoxLayout(GRBdag);
    EDdag_datumeinde = new TQVCalendar(GRBdag);
    EDdag_datumeinde->setObjectName(QStringLiteral("EDdag_datumeinde"));
    EDdag_datumeinde->setMinimumWidth(120);
    BTNdag = button(GRBdag, "BTNdag", QStringLiteral("<- Aantal jaar"));
    dag->addWidget(new QLabel(QStringLiteral("Einddatum Afschrijvingen : ")));
    dag->addWidget(EDdag_datumeinde);
    dag->addWidget(BTNdag);
    dag->addStretch(1);
    v->addWidget(GRBdag);
    GRBmaand = new QGroupBox(page);
    GRBmaand->setObjectName(QStringLiteral("GRBmaand"));
    auto *maand = new QHBoxLayout(GRBmaand);
    SBmaand_aantalmaanden = new QSpinBox(GRBmaand);
    SBmaand_aantalmaanden->setObjectName(QStringLiteral("SBmaand_aantalmaanden"));
    // A spin box stops at 99 by default, so the range has to be widened before larger values are
    // set. The bounds are the same 1 to 9999 that the month helpers hold their results to, so a
    // computed number is not cut off again here.
    SBmaand_aantalmaanden->setRange(1, 9999);
    SBmaand_aantalmaanden->setValue(1);
    BTNmaand1 = button(GRBmaand, "BTNmaand1", QStringLiteral("<- Aantal jaar"));
    BTNmaand2 = button(GRBmaand, "BTNmaand2", QStringLiteral("<- % per jaar"));
    BTNmaand3 = button(GRBmaand, "BTNmaand3", texts.amountPerYear);
    maand->addWidget(new QLabel(QStringLiteral("Aantal maanden : ")));
    // The element type is spelled out because a spin box and push buttons have no common type the
    // compiler could deduce from the braces.
    for (QWidget *w : std::initializer_list<QWidget *>{SBmaand_aantalmaanden, BTNmaand1, BTNmaand2, BTNmaand3})
        maand->addWidget(w);
    maand->addStretch(1);
    v->addWidget(GRBmaand);

    auto *accounts = new QGroupBox(QStringLiteral("Grootboekrekeningen"), page);
    auto *af = new QFormLayout(accounts);
    // The widget pointers are passed by reference, so one call creates a row and fills in the two
    // members that the check reads later.
    const auto accountRow = [accounts, af](QLineEdit *&edit, QLineEdit *&label, const char *name, const char *labelName,
                                           const QString &caption) {
        edit = accountEdit(accounts, name);
        label = descriptionField(accounts, labelName);
        auto *h = new QHBoxLayout;
        h->addWidget(edit);
        h->addWidget(label, 1);
        af->addRow(caption, h);
    };
    accountRow(EDbrs_inv, LBLbrs_inv, "EDbrs_inv", "LBLbrs_inv", QStringLiteral("Investering : "));
    accountRow(EDbrs_afs, LBLbrs_afs, "EDbrs_afs", "LBLbrs_afs", QStringLiteral("Afschrijvingen : "));
    accountRow(EDbrs_kos, LBLbrs_kos, "EDbrs_kos", "LBLbrs_kos", QStringLiteral("Kostenrekening : "));
    accountRow(EDbrs_meer, LBLbrs_meer, "EDbrs_meer", "LBLbrs_meer", QStringLiteral("Meerwaarde :"));
    accountRow(EDbrs_min, LBLbrs_min, "EDbrs_min", "LBLbrs_min", QStringLiteral("Minwaarde : "));
    v->addWidget(accounts);

    auto *deduction = new QFormLayout;
    // The check box itself serves as the row's label, so it stays visible while its percentage and
    // unit are hidden.
    const auto deductionRow = [page, deduction](QCheckBox *&box, TTMSFNCEdit *&edit, QLabel *&unit, const char *boxName,
                                                const char *editName, const char *unitName, const QString &caption) {
        box = new QCheckBox(caption, page);
        box->setObjectName(QLatin1String(boxName));
        edit = amountEdit(page, editName, 2);
        unit = new QLabel(QStringLiteral("%"), page);
        unit->setObjectName(QLatin1String(unitName));
        auto *h = new QHBoxLayout;
        h->addWidget(edit);
        h->addWidget(unit);
        h->addStretch(1);
        deduction->addRow(box, h);
    };
    deductionRow(CHBinvaftrek1, EDinvaftrek1, LBLinvaftrek1, "CHBinvaftrek1", "EDinvaftrek1", "LBLinvaftrek1",
                 QStringLiteral("Eénmalige Investeringsaftrek : "));
    deductionRow(CHBinvaftrek2, EDinvaftrek2, LBLinvaftrek2, "CHBinvaftrek2", "EDinvaftrek2", "LBLinvaftrek2",
                 QStringLiteral("Gespreide Investeringsaftrek : "));
    v->addLayout(deduction);
    v->addStretch(1);

    // Connected after the list was filled, so filling it does not reach the dialog. m_setting
    // separates a choice by the user from one made by setMethode: only the first calls m_changed.
    connect(CBmethode, &QComboBox::currentIndexChanged, this, [this] {
        if (m_setting)
            return;
        ZetZichtbaarheid();
        m_changed();
    });
    // Ticking one deduction clears the other and its percentage, which keeps at most one active.
    // Unticking the other box fires its own toggled signal, but with false, so that handler only
    // refreshes the visibility and the two do not keep calling each other.
    connect(CHBinvaftrek1, &QCheckBox::toggled, this, [this](bool on) {
        if (on) {
            CHBinvaftrek2->setChecked(false);
            EDinvaftrek2->SetFloatValue(0);
        }
        ZetZichtbaarheid();
    });
    connect(CHBinvaftrek2, &QCheckBox::toggled, this, [this](bool on) {
        if (on) {
            CHBinvaftrek1->setChecked(false);
            EDinvaftrek1->SetFloatValue(0);
        }
        ZetZichtbaarheid();
    });
    connect(BTNstart1, &QPushButton::clicked, this, [this] { EDdatumstart->SetDate(m_purchaseDate()); });
    // Takes the first day of the purchase month: a purchase on 17/05/2024 gives 01/05/2024.
    connect(BTNstart2, &QPushButton::clicked, this, [this] {
        const QDate d = toQDate(m_purchaseDate());
        // A day number of 0 or less counts as no purchase date, even where it converts to a valid
        // calendar date.
        if (!d.isValid() || m_purchaseDate() <= 0) {
            MsgError(1, {}, m_texts.startFailed, m_page->window());
            EDdatumstart->SetDate(m_purchaseDate());
            return;
        }
        EDdatumstart->SetDate(dateToDateTime(QDate(d.year(), d.month(), 1)));
    });
    // Uses the start of the open fiscal year as it stands at the click, independent of the
    // purchase date.
    connect(BTNstart3, &QPushButton::clicked, this, [this] { EDdatumstart->SetDate(BJVanDatum); });
    connect(BTNdag, &QPushButton::clicked, this, [this] { endDateFromYears(); });
    connect(BTNmaand1, &QPushButton::clicked, this, [this] { monthsFrom(1); });
    connect(BTNmaand2, &QPushButton::clicked, this, [this] { monthsFrom(2); });
    connect(BTNmaand3, &QPushButton::clicked, this, [this] { monthsFrom(3); });
    // Filling the empty combo box already selected its first entry, so this first call shows the
    // end date group and hides the months group and both percentages.
    ZetZichtbaarheid();
}

// The order is the same as that of the rows on screen and of the check: investment, depreciation,
// cost, gain, loss.
QList<QLineEdit *> AssetFields::accounts() const
{
    return {EDbrs_inv, EDbrs_afs, EDbrs_kos, EDbrs_meer, EDbrs_min};
}

// Sets the method from code without calling m_changed. The visibility is refreshed explicitly,
// since the guarded handler skips it and no signal comes at all when the index stays the same.
void AssetFields::setMethode(int methode)
{
    m_setting = true;
    // A number outside 0 to 4 clears the selection instead of picking a method.
    CBmethode->setCurrentIndex(methode >= 0 && methode <= 4 ? methode : -1);
    m_setting = false;
    ZetZichtbaarheid();
}

void AssetFields::ZetZichtbaarheid()
{
    EDinvaftrek1->setVisible(CHBinvaftrek1->isChecked());
    LBLinvaftrek1->setVisible(CHBinvaftrek1->isChecked());
    EDinvaftrek2->setVisible(CHBinvaftrek2->isChecked());
    LBLinvaftrek2->setVisible(CHBinvaftrek2->isChecked());
    const int m = CBmethode->currentIndex();
    // Without a method there is no title to look up, and index -1 would be out of range for the
    // list. The two groups then keep the state they had; the deduction fields above are already up
    // to date.
    if (m < 0)
        return;
    // Exactly one of the two groups is shown. The own method, number 4, falls on the end date
    // side.
    const bool perMonth = m == 1 || m == 3;
    GRBmaand->setVisible(perMonth);
    GRBdag->setVisible(!perMonth);
    (perMonth ? GRBmaand : GRBdag)->setTitle(kMethods.at(m));
}

// Returns the number of accounts that could not be confirmed and appends one line for each to the
// caller's list, without clearing what is already in it. dm must not be null. Each account costs
// one call to AFS_LeesBrs, and a failure does not stop the loop, so the user sees all wrong
// accounts at once.
int AssetFields::ControleerRekeningen(TDMForm *dm, QStringList &lines)
{
    const struct {
        QLineEdit *edit, *label;
        const char *error;
    } rows[] = {{EDbrs_inv, LBLbrs_inv, "FOUT : Grootboekrekening Investering bestaat niet in Grootboek"},
                {EDbrs_afs, LBLbrs_afs, "FOUT : Grootboekrekening Afschrijving bestaat niet in Grootboek"},
                {EDbrs_kos, LBLbrs_kos, "FOUT : Grootboekrekening Kostenrekening bestaat niet in Grootboek"},
                {EDbrs_meer, LBLbrs_meer, "FOUT : Grootboekrekening Meerwaarden bestaat niet in Grootboek"},
                {EDbrs_min, LBLbrs_min, "FOUT : Grootboekrekening Minwaarden bestaat niet in Grootboek"}};
    int errors = 0;
    for (const auto &row : rows) {
        // An absent answer is treated like a refused one: both count as an error. On success Par1
        // holds the description to show.
        const auto r = dm->AFS_LeesBrs(BJnr, row.edit->text().trimmed());
        if (r && r->IsSuccess) {
            row.label->setText(r->Par1);
        } else {
            lines << QString::fromUtf8(row.error);
            ++errors;
        }
    }
    return errors;
}

// Asks for a number of years and sets the last day of that period, counted from the start date.
// Cancelling changes nothing and does not call m_changed.
void AssetFields::endDateFromYears()
{
    TEditParamsForm params(m_page->window(), QStringLiteral("Aantal Jaar"));
    params.SetBounds(350, 120, 5);
    params.CreateGroup(QStringLiteral("main"), QString());
    params.AddNumberParam(QStringLiteral("main"), QStringLiteral("jaar"), QStringLiteral("Aantal jaar : "), 100, 5, 0, 100, 1,
                          QString());
    if (ksb::ui::Presenter::instance().exec(&params) != QDialog::Accepted)
        return;
    const int years = int(std::lround(params.GetValue(QStringLiteral("main"), QStringLiteral("jaar")).AsExtended()));
    // The end is the day before the same date years later: start 01/01/2024 with 5 years gives
    // 31/12/2028. There is no result when that same date does not exist, as with 29/02/2024 plus 5
    // years.
    const auto end = endDateAfterYears(toQDate(EDdatumstart->Date()), years);
    if (!end) {
        // Names the day and the year that do not go together, for example "29/02 bestaat niet in
        // 2029".
        MsgError(1, {},
                 m_texts.endDateFailed + QStringLiteral("\r\r") +
                     QStringLiteral("%1 bestaat niet in %2").arg(toQDate(EDdatumstart->Date()).toString(QStringLiteral("dd/MM")))
                         .arg(toQDate(EDdatumstart->Date()).year() + years),
                 m_page->window());
        // The field falls back to today, so m_changed below runs with a filled date in this case
        // too.
        EDdag_datumeinde->SetDate(dateToDateTime(QDate::currentDate()));
    } else {
        EDdag_datumeinde->SetDate(dateToDateTime(*end));
    }
    m_changed();
}

// One routine for the three buttons: 1 asks for years, 2 for a percentage per year, and any other
// number for an amount per year. The same test on the button chooses the title, the parameter and
// the formula, so these branches must stay in step.
void AssetFields::monthsFrom(int button)
{
    const QString title = button == 1   ? QStringLiteral("Aantal Jaar")
                          : button == 2 ? QStringLiteral("Vast Percentage per jaar")
                                        : QStringLiteral("Vast Bedrag per jaar");
    TEditParamsForm params(m_page->window(), title);
    params.SetBounds(350, 120, 5);
    params.CreateGroup(QStringLiteral("main"), QString());
    // The same key is used to add the parameter and to read it back; percentage and amount share
    // one, as a dialog holds only one of them.
    const QString field = button == 1 ? QStringLiteral("jaar") : QStringLiteral("perc");
    if (button == 1)
        params.AddNumberParam(QStringLiteral("main"), field, QStringLiteral("Aantal jaar : "), 100, 5, 0, 100, 1, QString());
    else if (button == 2)
        params.AddNumberParam(QStringLiteral("main"), field, QStringLiteral("Percentage per jaar : "), 100, 5, 2, 100, 1,
                              QStringLiteral("%"));
    else
        params.AddNumberParam(QStringLiteral("main"), field, QStringLiteral("Bedrag per jaar : "), 100, 0, DefaultDec, 999999, 1,
                              DefaultMuntSymbool);
    if (ksb::ui::Presenter::instance().exec(&params) != QDialog::Accepted)
        return;
    const double value = params.GetValue(QStringLiteral("main"), field).AsExtended();
    // Worked examples: 5 years gives 60 months; 20% gives 100 / 20 * 12 = 60; an amount of 10000
    // with residual value 1000 at 2000 per year gives 9000 / 2000 * 12 = 54. Fractions of a month
    // are dropped and the result is held between 1 and 9999. The years branch always has a result;
    // the other two have none for 0.
    std::optional<int> months;
    if (button == 1)
        months = monthsFromYears(value);
    else if (button == 2)
        months = monthsFromPercentage(value);
    else
        months = monthsFromAmount(m_amount(), EDrestwaarde->FloatValue(), value);
    if (!months) {
        // A percentage or amount per year of 0 gives no number of months.
        MsgError(1, {}, m_texts.monthsFailed + QStringLiteral("\r\r") + QStringLiteral("Deling door nul"), m_page->window());
        // After the message a usable duration of five years is filled in, and the normal path
        // continues.
        months = 60;
    }
    SBmaand_aantalmaanden->setValue(*months);
    m_changed();
}

} // namespace ksb::assets
