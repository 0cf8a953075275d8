/*
 * Runs the window that fills a payment file: a tree of its orders, the payments of the chosen
 * order with totals, and below them the open bookings that can be paid. StelIn loads the file and
 * comes before the actions, which send CurrBetNr to the server. Choosing a tree node runs
 * TVChange, which sets CurrPayId and reads the bank balance and the payments. The actions call the
 * server and then read grids or tree again. Grids and actions share the record positions of CDSov
 * and CDSd2; OpstartOrClosing and DoUpdateRecordList hold back signal handlers while these are
 * being changed.
 */
#include "BET1010.h"

#include "BET1000b.h"
#include "BET1011.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "DOS500Objects.h"
#include "EditParams.h"
#include "Format.h"
#include "GridStyle.h"
#include "KSB500Objects.h"
#include "MessageBox.h"
#include "MiscFunctions.h"
#include "Presenter.h"
#include "QVCalendar.h"
#include "ReportFailure.h"
#include "SafePath.h"
#include "ServerMethods.h"
#include "TFDJSONDataSets.h"
#include "TableModel.h"
#include "WindowKit.h"
#include "WindowRegistry.h"

#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QShowEvent>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTextStream>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>

using namespace ClientVar;
using ksb::memtable::FieldType;
using ksb::memtable::TableColumn;
using ksb::memtable::TableModel;
using ksb::memtable::TFDMemTable;

// Subtracts two day numbers, so a time of day in `now` counts as a fraction of a day before the
// rounding.
QString DaysOverdueText(TDateTime now, TDateTime vdatum)
{
    // Half days go to the even number, as the bankers' rounding of the clock does.
    const double days = std::nearbyint(now - vdatum);
    // A difference of 0.5 rounds to 0 and shows "-", 1.5 rounds to 2 and shows "2", and 2.5 also
    // shows "2". A due date in the future gives a negative number and so "-" as well.
    return days >= 1 ? QString::number(qint64(days)) : QStringLiteral("-");
}

// Packs column and direction into one number, the form in which CurrD2Sortering goes to
// B_BETd2_Get. Column 3 gives 7 ascending and 6 descending. The column is the position in GRIDd2,
// so moving a column there changes the code that is sent.
int PaymentSortCode(int column, bool ascending)
{
    return 2 * column + (ascending ? 1 : 0);
}

// Converts each VAT amount with its own rate and rounds it before adding. The order matters: three
// lines of 1.11 at rate 1.2 give 1.332 each, so 3 x 1.33 = 3.99, whereas rounding only the sum
// 3.996 would give 4.00.
double PaymentVatTotal(const std::vector<std::pair<double, double>> &vatAndRate, int decimals)
{
    double total = 0;
    for (const auto &[vat, rate] : vatAndRate)
        total += RoundDec(vat * rate, decimals);
    // The sum is rounded once more because adding rounded doubles can leave a tiny binary
    // remainder.
    return RoundDec(total, decimals);
}

// Reads the height of the lower pane from the first line of the settings file. "420" followed by a
// line end gives 420; an empty line or text that is not a whole number gives 396, the height also
// used when there is no file.
int PaneHeightSetting(const QString &firstLine)
{
    bool ok = false;
    const int h = firstLine.trimmed().toInt(&ok);
    return ok ? h : 396;
}

// Turns the check boxes into the letters of the server's selection and sets `kl` as a second
// result. Invoices of suppliers plus financial bookings give "AF" with `kl` "L"; invoices of
// customers alone give "V" with "K".
QString OpenItemKinds(bool invoices, bool suppliers, bool financial, bool miscellaneous, QString &kl)
{
    QString kinds;
    // Cleared first because `kl` is filled only together with invoices. With just financial or
    // miscellaneous bookings it stays empty, whichever of the two radio buttons is on.
    kl.clear();
    if (invoices) {
        kl = suppliers ? QStringLiteral("L") : QStringLiteral("K");
        kinds = suppliers ? QStringLiteral("A") : QStringLiteral("V");
    }
    if (financial)
        kinds += QLatin1Char('F');
    if (miscellaneous)
        kinds += QLatin1Char('D');
    return kinds;
}

// Compares after rounding, since sums of doubles are rarely exactly equal: 0.1 + 0.2 differs from
// 0.3 in its last bits, but both round to 0.30 with two decimals.
bool MatchBalances(double debit, double credit, int decimals)
{
    return RoundDec(debit, decimals) == RoundDec(credit, decimals);
}

namespace {

// Gives the amount format of the session, or two decimals with thousands separators when none is
// set. The grids take it once, when the window is built; BerekenTotalen asks for it at each
// calculation.
QString amountsFormat()
{
    return FormatB.isEmpty() ? QStringLiteral("#,##0.00") : FormatB;
}

// Makes one grid line of a memo: it splits at any kind of line end, drops blank lines, trims the
// rest and joins them with a space. "a", an empty line and " b" become "a b". The result is cut at
// 300 characters.
QString memoLine(const QString &memo)
{
    QStringList parts;
    for (const QString &l : memo.split(QRegularExpression(QStringLiteral("\r\n|\r|\n"))))
        if (!l.trimmed().isEmpty())
            parts << l.trimmed();
    return parts.join(QLatin1Char(' ')).trimmed().left(300);
}

// The open items' grid: the state icons, the document number, the days overdue and the
// comment on one line.
class OpenItemsModel : public TableModel {
public:
    using TableModel::TableModel;
    // The computed cells need values from the record behind the row, and these are read through
    // the table's single record position. The position is therefore moved to the row and put back
    // before returning; otherwise painting the grid would change the record that the payment
    // actions work on.
    QVariant data(const QModelIndex &index, int role) const override
    {
        const QString field = columns().value(index.column()).field;
        static const QStringList computed = {QStringLiteral("lockstatus"), QStringLiteral("accstatus"),
                                             QStringLiteral("afpstatus"), QStringLiteral("CFdoc"),
                                             QStringLiteral("CFvervallen"), QStringLiteral("CFcomm")};
        // Ordinary columns, and roles such as alignment on the computed ones, are left to the base
        // class, so the record position does not move for them.
        if (!computed.contains(field) || (role != Qt::DisplayRole && role != Qt::DecorationRole))
            return TableModel::data(index, role);
        auto *t = table();
        // A view can still ask for a row when the table has been closed or has fewer records than
        // before; such a cell is empty.
        if (!t || !t->Active() || index.row() >= t->RecordCount())
            return {};
        const int keep = t->RecNo();
        // Model rows count from 0 and records from 1.
        t->SetRecNo(index.row() + 1);
        QVariant out;
        const auto value = [t](const char *name) { return t->FieldByName(QLatin1String(name)); };
        // The three state columns are recognised by position, so they have to stay the first three
        // columns of the grid. Their field names choose the icon.
        if (index.column() <= 2) {
            const int v = value(field.toLatin1().constData()).AsInteger();
            QString icon;
            if (field == QLatin1String("lockstatus") && v == 1)
                icon = QStringLiteral("Lock_red.svg");
            else if (field == QLatin1String("accstatus") && v == -1)
                icon = QStringLiteral("stamp_red.svg");
            else if (field == QLatin1String("accstatus") && v == 1)
                icon = QStringLiteral("stamp_green.svg");
            else if (field == QLatin1String("afpstatus") && v == 1)
                icon = QStringLiteral("stop2_red.svg");
            // The icon is given for the decoration role, and the display role returns an empty
            // text, so the number of the state is not shown beside it. States without an icon
            // leave the cell blank.
            if (role == Qt::DecorationRole && !icon.isEmpty())
                out = QIcon(QStringLiteral(":/ksb/icons/") + icon);
            else if (role == Qt::DisplayRole)
                out = QString();
        } else if (role == Qt::DisplayRole) {
            // The number and the revision are trimmed separately and joined without a space, at
            // most 9 characters: "12345 " and "A" become "12345A".
            if (field == QLatin1String("CFdoc"))
                out = (value("doc").AsString().trimmed() + value("revisie").AsString().trimmed()).left(9);
            else if (field == QLatin1String("CFvervallen"))
                out = DaysOverdueText(ksb::rtl::toDateTime(QDateTime::currentDateTime()), value("vdatum").AsFloat());
            else
                out = memoLine(value("comm_1").AsString());
        }
        t->SetRecNo(keep);
        return out;
    }
};

// Makes a round button: the corner radius of 18 is half of the fixed size of 36, so the two have
// to change together.
QPushButton *circleButton(const char *name, const char *icon, QWidget *parent)
{
    auto *b = new QPushButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setIcon(QIcon(QStringLiteral(":/ksb/icons/") + QLatin1String(icon)));
    b->setIconSize(QSize(22, 22));
    b->setFixedSize(36, 36);
    b->setStyleSheet(QStringLiteral("QPushButton { border-radius: 18px; border: 1px solid palette(mid); }"));
    return b;
}

// Makes a field for a calculated amount. It is read-only because BerekenTotalen overwrites the
// text; nothing reads it back.
QLineEdit *amountField(const char *name, QWidget *parent)
{
    auto *e = new QLineEdit(QStringLiteral("0.00"), parent);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight);
    e->setFixedWidth(130);
    return e;
}

} // namespace

// Builds both panes, connects the signals and reads the settings, but asks the server for no
// orders or bookings; StelIn does that once the file number is known. The order is of weight: the
// signals need the widgets and models made above them, and the paging start values are taken from
// the record count field.
TBET1010Form::TBET1010Form(TDMForm *dm, QWidget *owner) : QDialog(owner), m_dm(dm)
{
    setObjectName(QStringLiteral("BET1010Form"));
    setWindowTitle(QStringLiteral("Beheer Betalingsbestand XML (3.0)"));
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    resize(1306, 900);
    if (m_dm)
        m_dm->LoadPosition(QStringLiteral("BET1010"), this);
    // Keeps the tree's change signal from starting TVChange until the end of the construction.
    OpstartOrClosing = true;
    // One selection object serves the whole life of the window; OpenOpenstaandePosten fills it
    // again before each request.
    HT1Sel = std::make_unique<THT1Sel>();

    auto *main = new QVBoxLayout(this);
    SPLITTER = new QSplitter(Qt::Vertical, this);
    SPLITTER->setObjectName(QStringLiteral("SPLITTER"));
    main->addWidget(SPLITTER);

    // ---- upper pane: orders and payments ----
    auto *upper = new QWidget(SPLITTER);
    auto *ul = new QHBoxLayout(upper);
    TV = new QTreeWidget(upper);
    TV->setObjectName(QStringLiteral("TV"));
    TV->setHeaderHidden(true);
    TV->setMinimumWidth(320);
    TV->setContextMenuPolicy(Qt::CustomContextMenu);
    PMtv = new QMenu(this);
    PMtv->setObjectName(QStringLiteral("PMtv"));
    ACTopdrToevoegen = PMtv->addAction(QStringLiteral("Betalingsopdracht Toevoegen"));
    ACTopdrWijzigen = PMtv->addAction(QStringLiteral("Betalingsopdracht Wijzigen"));
    PMtv->addSeparator();
    ACTopdrVerwijderen = PMtv->addAction(QStringLiteral("Betalingsopdracht Verwijderen"));
    PMtv->addSeparator();
    ACTvernieuwen = PMtv->addAction(QStringLiteral("Vernieuwen"));
    // The menu changes orders, so it opens only for a file with status 0. The actions behind it
    // check the status themselves too.
    connect(TV, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        if (PMtv && CurrStatus == 0)
            PMtv->popup(TV->viewport()->mapToGlobal(at));
    });
    ul->addWidget(TV);
    auto *right = new QVBoxLayout;
    GRIDd2 = new QTableView(upper);
    GRIDd2->setObjectName(QStringLiteral("GRIDd2"));
    // The order of these columns is also the order of the sort codes made by PaymentSortCode when
    // a header is clicked.
    GRIDd2->setModel(new TableModel(&CDSd2,
                                    {{QStringLiteral("naam1"), QStringLiteral("Naam"), Qt::AlignLeft | Qt::AlignVCenter, {}},
                                     {QStringLiteral("d2_med"), QStringLiteral("Medeling"), Qt::AlignLeft | Qt::AlignVCenter, {}},
                                     {QStringLiteral("ENDTOENDID"), QStringLiteral("Betaling-Id"), Qt::AlignLeft | Qt::AlignVCenter, {}},
                                     {QStringLiteral("AMT_INSTDAMT_AMT"), QStringLiteral("Bedrag"), Qt::AlignRight | Qt::AlignVCenter,
                                      amountsFormat()},
                                     {QStringLiteral("AMT_INSTDAMT_CCY"), QStringLiteral("Munt"), Qt::AlignCenter, {}}},
                                    GRIDd2));
    StyleGrid(GRIDd2);
    GRIDd2->setSelectionBehavior(QAbstractItemView::SelectRows);
    GRIDd2->setSelectionMode(QAbstractItemView::SingleSelection);
    GRIDd2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GRIDd2->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    GRIDd2->setColumnWidth(1, 230);
    GRIDd2->setColumnWidth(2, 160);
    GRIDd2->setColumnWidth(3, 110);
    GRIDd2->setColumnWidth(4, 60);
    GRIDd2->setContextMenuPolicy(Qt::CustomContextMenu);
    PMd2 = new QMenu(this);
    ACTd2toevoegen = PMd2->addAction(QStringLiteral("Betalingen Toevoegen"));
    ACTd2toevoegen->setShortcut(QKeySequence(Qt::Key_Insert));
    // The Insert key works only while the focus is in the payments grid or in one of its children.
    // For this the action also has to be added to the grid itself, not just to the menu.
    ACTd2toevoegen->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    GRIDd2->addAction(ACTd2toevoegen);
    PMd2->addSeparator();
    ACTd2verwijderen = PMd2->addAction(QStringLiteral("Betaling Verwijderen"));
    connect(GRIDd2, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PMd2->popup(GRIDd2->viewport()->mapToGlobal(at)); });
    right->addWidget(GRIDd2, 1);
    auto *totals = new QGridLayout;
    BTNd2_toevoegen = circleButton("BTNd2_toevoegen", "add.svg", upper);
    BTNd2_verwijderen = circleButton("BTNd2_verwijderen", "delete.svg", upper);
    auto *icons = new QHBoxLayout;
    icons->addWidget(BTNd2_toevoegen);
    icons->addWidget(BTNd2_verwijderen);
    icons->addStretch(1);
    totals->addLayout(icons, 0, 0, 3, 1);
    LBLtotaalbtw = new QLabel(QStringLiteral("(...)"), upper);
    LBLtotaalbtw->setObjectName(QStringLiteral("LBLtotaalbtw"));
    totals->addWidget(LBLtotaalbtw, 0, 1);
    EDtotaal = amountField("EDtotaal", upper);
    EDbanksaldo = amountField("EDbanksaldo", upper);
    EDsaldo = amountField("EDsaldo", upper);
    int row = 0;
    // Lays out label, amount and currency for three rows and collects the currency labels in
    // LBLmunt, so that TVChange can give them the currency of the chosen order in one loop.
    for (const auto &[text, field] : {std::pair{QStringLiteral("Totaal Betalingsopdracht : "), EDtotaal},
                                      std::pair{QStringLiteral("Saldo Bank : "), EDbanksaldo},
                                      std::pair{QStringLiteral("Berekend Banksaldo : "), EDsaldo}}) {
        totals->addWidget(new QLabel(text, upper), row, 2, Qt::AlignRight);
        totals->addWidget(field, row, 3);
        auto *munt = new QLabel(upper);
        munt->setObjectName(QStringLiteral("LBLmunt%1").arg(row + 1));
        munt->setMinimumWidth(40);
        LBLmunt << munt;
        totals->addWidget(munt, row, 4);
        ++row;
    }
    totals->setColumnStretch(1, 1);
    right->addLayout(totals);
    ul->addLayout(right, 1);

    // ---- lower pane: open items ----
    PANELbottom = new QWidget(SPLITTER);
    PANELbottom->setObjectName(QStringLiteral("PANELbottom"));
    auto *bl = new QVBoxLayout(PANELbottom);
    GRIDov = new QTableView(PANELbottom);
    GRIDov->setObjectName(QStringLiteral("GRIDov"));
    const Qt::Alignment lead = Qt::AlignLeft | Qt::AlignVCenter, centre = Qt::AlignCenter, trail = Qt::AlignRight | Qt::AlignVCenter;
    const QString nbsp = QStringLiteral("\u00a0");
    // Column 3, the name, is the cell that is made current when rows are selected from code, and
    // the first three columns are the state icons. A new column in front of these shifts both
    // uses.
    GRIDov->setModel(new OpenItemsModel(&CDSov,
                                        {{QStringLiteral("lockstatus"), nbsp, centre, {}},
                                         {QStringLiteral("accstatus"), nbsp, centre, {}},
                                         {QStringLiteral("afpstatus"), nbsp, centre, {}},
                                         {QStringLiteral("NAAM1"), QStringLiteral("Naam"), lead, {}},
                                         {QStringLiteral("fc"), QStringLiteral("F/C"), centre, {}},
                                         {QStringLiteral("dagb"), QStringLiteral("Dagboek"), lead, {}},
                                         {QStringLiteral("CFdoc"), QStringLiteral("Doc.nr"), lead, {}},
                                         {QStringLiteral("fdatum"), QStringLiteral("Doc.datum"), lead, QStringLiteral("dd/mm/yyyy")},
                                         {QStringLiteral("vdatum"), QStringLiteral("Vvd"), lead, QStringLiteral("dd/mm/yyyy")},
                                         {QStringLiteral("dbbasis"), QStringLiteral("Debet"), trail, amountsFormat()},
                                         {QStringLiteral("crbasis"), QStringLiteral("Credit"), trail, amountsFormat()},
                                         {QStringLiteral("ref"), QStringLiteral("Referentie"), lead, {}},
                                         {QStringLiteral("CFcomm"), QStringLiteral("Commentaar"), lead, {}},
                                         {QStringLiteral("gm"), QStringLiteral("Gm"), centre, {}},
                                         {QStringLiteral("CFvervallen"), QStringLiteral("# dagen vervallen"), centre, {}},
                                         {QStringLiteral("klafpcode"), nbsp, lead, {}}},
                                        GRIDov));
    StyleDataGrid(GRIDov, 3);
    GRIDov->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Several rows can be selected, for paying quickly and for linking or matching; the payments
    // grid above allows a single row.
    GRIDov->setSelectionMode(QAbstractItemView::ExtendedSelection);
    GRIDov->setEditTriggers(QAbstractItemView::NoEditTriggers);
    const int widths[] = {26, 26, 26, 220, 40, 70, 80, 80, 80, 90, 90, 100, 140, 60, 125, 90};
    // The name column keeps its width here, so entry 3 of the list is not used. The list and the
    // loop count both follow the 16 columns of the grid.
    for (int i = 0; i < 16; ++i)
        if (i != 3)
            GRIDov->setColumnWidth(i, widths[i]);
    PMgrid = new QMenu(this);
    ACTkoppelen = PMgrid->addAction(QStringLiteral("Boekingslijnen aan elkaar Koppelen"));
    PMgrid->addSeparator();
    ACTafpunten = PMgrid->addAction(QStringLiteral("Boekingslijnen Manueel Afpunten"));
    GRIDov->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(GRIDov, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        // The linking and matching menu is there only while two or more rows are selected.
        if (SelRecordList.size() >= 2)
            PMgrid->popup(GRIDov->viewport()->mapToGlobal(at));
    });
    bl->addWidget(GRIDov, 1);
    auto *buttons = new QHBoxLayout;
    const auto numbered = [this](const char *name, const QString &text) {
        auto *b = new QPushButton(text, PANELbottom);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    BTNsnel = numbered("BTNsnel", QStringLiteral("1. Snel Betalen"));
    BTNvolledig = numbered("BTNvolledig", QStringLiteral("2. Volledig Betalen"));
    BTNgedeeltelijk = numbered("BTNgedeeltelijk", QStringLiteral("3. Gedeeltelijk Betalen (Voorschot)"));
    BTNallevervallen = numbered("BTNallevervallen", QStringLiteral("4. Alle Vervallen Facturen Betalen"));
    BTNgewoon = numbered("BTNgewoon", QStringLiteral("5. Gewone Betaling"));
    BTNouderdom = numbered("BTNouderdom", QStringLiteral("6. Ouderdomsbalans Leveranciers"));
    buttons->addWidget(BTNsnel, 1);
    for (QPushButton *b : {BTNvolledig, BTNgedeeltelijk, BTNallevervallen, BTNgewoon, BTNouderdom})
        buttons->addWidget(b);
    bl->addLayout(buttons);

    auto *tabs = new QTabWidget(PANELbottom);
    tabs->setTabPosition(QTabWidget::South);
    auto *selecties = new QWidget;
    auto *sl = new QHBoxLayout(selecties);
    auto *klGroup = new QGroupBox(QStringLiteral("K/L"), selecties);
    auto *kll = new QVBoxLayout(klGroup);
    RBleveranciers = new QRadioButton(QStringLiteral("Leveranciers"), klGroup);
    RBleveranciers->setObjectName(QStringLiteral("RBleveranciers"));
    RBleveranciers->setChecked(true);
    RBklanten = new QRadioButton(QStringLiteral("Klanten"), klGroup);
    RBklanten->setObjectName(QStringLiteral("RBklanten"));
    kll->addWidget(RBleveranciers);
    kll->addWidget(RBklanten);
    sl->addWidget(klGroup);
    auto *search = new QGridLayout;
    EDnaam = new QLineEdit(selecties);
    EDnaam->setObjectName(QStringLiteral("EDnaam"));
    EDzoek = new QLineEdit(selecties);
    EDzoek->setObjectName(QStringLiteral("EDzoek"));
    CBsorted = new QComboBox(selecties);
    CBsorted->setObjectName(QStringLiteral("CBsorted"));
    CBsorted->addItems({QStringLiteral("Boekingsdatum"), QStringLiteral("Documentdatum"), QStringLiteral("Vervaldag"),
                        QStringLiteral("Nummer Document"), QStringLiteral("Afpuntcode"), QStringLiteral("Vervaldag (omgekeerd)"),
                        QStringLiteral("Naam Leverancier/Klant"), QStringLiteral("Documentdatum (omgekeerd)")});
    // Starts with sorting on the due date. The position in this list is what is sent to the
    // server, so the order of the items is part of the request.
    CBsorted->setCurrentIndex(2);
    BTNzoek = new QPushButton(QStringLiteral("Zoek (F5)"), selecties);
    BTNzoek->setObjectName(QStringLiteral("BTNzoek"));
    search->addWidget(new QLabel(QStringLiteral("Naam (F3) : "), selecties), 0, 0);
    search->addWidget(EDnaam, 0, 1);
    search->addWidget(new QLabel(QStringLiteral("Ref/GM : "), selecties), 1, 0);
    search->addWidget(EDzoek, 1, 1);
    search->addWidget(new QLabel(QStringLiteral("Sortering : "), selecties), 2, 0);
    search->addWidget(CBsorted, 2, 1);
    search->addWidget(BTNzoek, 0, 2);
    sl->addLayout(search, 1);
    auto *paging = new QGroupBox(QStringLiteral("# Op te halen"), selecties);
    auto *pl = new QGridLayout(paging);
    CHBalles = new QCheckBox(QStringLiteral("Alle Documenten Ophalen"), paging);
    CHBalles->setObjectName(QStringLiteral("CHBalles"));
    BTNvorige = new QPushButton(QStringLiteral("<"), paging);
    BTNvorige->setObjectName(QStringLiteral("BTNvorige"));
    BTNvolgende = new QPushButton(QStringLiteral(">"), paging);
    BTNvolgende->setObjectName(QStringLiteral("BTNvolgende"));
    EDrecordstoshow = new QSpinBox(paging);
    EDrecordstoshow->setObjectName(QStringLiteral("EDrecordstoshow"));
    EDrecordstoshow->setRange(1, 100000);
    // The page size comes from the user's setting when it is above zero and is otherwise 25.
    EDrecordstoshow->setValue(AantalRecords > 0 ? AantalRecords : 25);
    pl->addWidget(CHBalles, 0, 0, 1, 3);
    pl->addWidget(BTNvorige, 1, 0);
    pl->addWidget(BTNvolgende, 1, 1);
    pl->addWidget(EDrecordstoshow, 1, 2);
    sl->addWidget(paging);
    auto *opties = new QGroupBox(QStringLiteral("Opties"), selecties);
    auto *ol = new QVBoxLayout(opties);
    CHBverbergen = new QCheckBox(QStringLiteral("Afgepunte Boekingen Verbergen"), opties);
    CHBverbergen->setObjectName(QStringLiteral("CHBverbergen"));
    CHBverbergen->setChecked(true);
    ol->addWidget(CHBverbergen);
    sl->addWidget(opties);
    auto *boekingen = new QGroupBox(QStringLiteral("Boekingen"), selecties);
    auto *bkl = new QVBoxLayout(boekingen);
    CHBfacturen = new QCheckBox(QStringLiteral("Facturen/Creditnota's"), boekingen);
    CHBfacturen->setObjectName(QStringLiteral("CHBfacturen"));
    CHBfinancieel = new QCheckBox(QStringLiteral("Financiële Boekingen"), boekingen);
    CHBfinancieel->setObjectName(QStringLiteral("CHBfinancieel"));
    CHBdivers = new QCheckBox(QStringLiteral("Diverse Boekingen"), boekingen);
    CHBdivers->setObjectName(QStringLiteral("CHBdivers"));
    for (QCheckBox *b : {CHBfacturen, CHBfinancieel, CHBdivers}) {
        b->setChecked(true);
        bkl->addWidget(b);
    }
    sl->addWidget(boekingen);
    tabs->addTab(selecties, QStringLiteral("Selecties"));
    bl->addWidget(tabs);
    SPLITTER->setStretchFactor(0, 1);

    // ---- wiring ----
    const auto act = [this](auto *sender, auto signal, void (TBET1010Form::*action)()) {
        connect(sender, signal, this, [this, action] { ksb::session::runReportingFailure([this, action] { (this->*action)(); }, this); });
    };
    act(ACTopdrToevoegen, &QAction::triggered, &TBET1010Form::OpdrachtToevoegen);
    act(ACTopdrWijzigen, &QAction::triggered, &TBET1010Form::OpdrachtWijzigen);
    act(ACTopdrVerwijderen, &QAction::triggered, &TBET1010Form::OpdrachtVerwijderen);
    act(ACTvernieuwen, &QAction::triggered, &TBET1010Form::VulBoom);
    act(ACTd2verwijderen, &QAction::triggered, &TBET1010Form::VerwijderBetaling);
    act(BTNd2_verwijderen, &QPushButton::clicked, &TBET1010Form::VerwijderBetaling);
    act(BTNsnel, &QPushButton::clicked, &TBET1010Form::SnelBetalen);
    act(BTNgewoon, &QPushButton::clicked, &TBET1010Form::GewoneBetaling);
    act(BTNallevervallen, &QPushButton::clicked, &TBET1010Form::AlleVervallenBetalen);
    act(BTNouderdom, &QPushButton::clicked, &TBET1010Form::OpenOuderdomsbalans);
    act(BTNzoek, &QPushButton::clicked, &TBET1010Form::Zoek);
    act(BTNvolgende, &QPushButton::clicked, &TBET1010Form::VolgendePagina);
    act(BTNvorige, &QPushButton::clicked, &TBET1010Form::VorigePagina);
    // "Betalingen Toevoegen" and the add button make a plain payment when that is possible.
    const auto addPayment = [this] {
        if (BTNgewoon->isEnabled())
            ksb::session::runReportingFailure([this] { GewoneBetaling(); }, this);
    };
    connect(ACTd2toevoegen, &QAction::triggered, this, addPayment);
    connect(BTNd2_toevoegen, &QPushButton::clicked, this, addPayment);
    connect(BTNvolledig, &QPushButton::clicked, this, [this] { ksb::session::runReportingFailure([this] { Betalen(true); }, this); });
    connect(BTNgedeeltelijk, &QPushButton::clicked, this,
            [this] { ksb::session::runReportingFailure([this] { Betalen(false); }, this); });
    connect(ACTkoppelen, &QAction::triggered, this,
            [this] { ksb::session::runReportingFailure([this] { ManueelAfpunten(false); }, this); });
    connect(ACTafpunten, &QAction::triggered, this,
            [this] { ksb::session::runReportingFailure([this] { ManueelAfpunten(true); }, this); });
    // While the tree is rebuilt its items appear and disappear one by one; the flag keeps this
    // from starting a server request for each change. VulBoom calls TVChange itself when it is
    // done.
    connect(TV, &QTreeWidget::currentItemChanged, this, [this] {
        if (!OpstartOrClosing)
            ksb::session::runReportingFailure([this] { TVChange(); }, this);
    });
    // A click on a new column sorts it ascending, and a second click on the same column turns the
    // order round. With column 2, code 5 is set first, then 4, then 5 again. The payments are read
    // again in that order and the first one becomes current.
    connect(GRIDd2->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        if (column >= 0 && column <= 4)
            CurrD2Sortering = PaymentSortCode(column, CurrD2Sortering != PaymentSortCode(column, true));
        OpenBetalingen(-1);
    });
    // Keeps the record position of CDSd2 equal to the current grid row, so that code reading CDSd2
    // finds the payment the user sees.
    connect(GRIDd2->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &current) {
        if (current.isValid() && CDSd2.Active())
            CDSd2.SetRecNo(current.row() + 1);
        ApplyPaymentRules();
    });
    // The position follows the grid only while DoUpdateRecordList is on. During quick payment and
    // matching the code walks through CDSov itself, and a change of row must not move the record
    // under it.
    connect(GRIDov->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &current) {
        if (current.isValid() && CDSov.Active() && DoUpdateRecordList)
            CDSov.SetRecNo(current.row() + 1);
        ApplyOpenItemRules();
    });
    // Adding a row to the selection or taking one away changes the list of chosen records and with
    // it the buttons, even when the current row stays the same.
    connect(GRIDov->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { ApplyOpenItemRules(); });
    // The record is set explicitly, and the document opens only when that succeeds, because
    // OpenenDoc receives the table and not the row.
    connect(GRIDov, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        if (m_dm && CDSov.Active() && index.isValid() && CDSov.SetRecNo(index.row() + 1))
            ksb::session::runReportingFailure([this] { m_dm->OpenenDoc(CDSov, this); }, this);
    });
    // Enter must stay in these two fields, where keyReleaseEvent uses it to start the search;
    // elsewhere Enter moves on like Tab.
    ksb::ui::keepEnter(EDnaam);
    ksb::ui::keepEnter(EDzoek);
    ksb::ui::installEnterAsTab(this);
    ksb::ui::installKeyUpPreview(this);

    LeesInstellingen();
    // The first page runs from record 1 up to the page size, both included, so with 25 it is 1 to
    // 25.
    CurrPage = 1;
    CurrFrom = 1;
    CurrTo = EDrecordstoshow->value();
    CurrD2Sortering = 0;
    ApplyOpenItemRules();
    ApplyPaymentRules();
    OpstartOrClosing = false;
}

TBET1010Form::~TBET1010Form() = default;

// Builds a file name per user; the login passes through safePathComponent before it becomes part
// of the path. Callers check that ParFolder is filled before they open the file, since a QDir with
// an empty path means the current directory.
QString TBET1010Form::SettingsFile() const
{
    return QDir(ParFolder).filePath(ksb::misc::safePathComponent(UserLoginName) + QStringLiteral("_bet1010.par"));
}

// Reads two independent settings: the difference account from the parameter table and the pane
// height from the user's file. A failure in the first does not stop the second, and each has its
// own fallback, an empty account or 396.
void TBET1010Form::LeesInstellingen()
{
    Verschil_Brs.clear();
    try {
        if (m_dm && m_dm->Open_aTBL(QStringLiteral("KSBPM1"), QStringLiteral("par1"), QStringLiteral("nr=34"),
                                    QStringLiteral("nr"), -1, -1)) {
            if (m_dm->aTBL.RecordCount() > 0) {
                m_dm->aTBL.First();
                Verschil_Brs = m_dm->aTBL.FieldByName(QStringLiteral("par1")).AsString().trimmed();
            }
            // The table aTBL of the data module is used again for each read in this window, so it
            // is closed as soon as the value has been taken.
            m_dm->aTBL.Close();
        }
    } catch (const std::exception &) {
        // Without the parameter row a difference account is asked in the payment dialog.
    }
    int height = 396;
    QFile f(SettingsFile());
    if (!ParFolder.isEmpty() && f.open(QIODevice::ReadOnly | QIODevice::Text))
        height = PaneHeightSetting(QString::fromUtf8(f.readLine()));
    // The height is just remembered here. The splitter has no final size during construction, so
    // showEvent applies it.
    PaneHeight = height;
}

void TBET1010Form::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The splitter takes the stored height once it has its own size.
    if (!m_paneApplied) {
        // Set at the first show, so that hiding and showing the window again does not undo a
        // height the user has dragged since.
        m_paneApplied = true;
        const int total = SPLITTER->height() > 0 ? SPLITTER->height() : 900;
        // The upper pane gets what remains after the lower pane and the handle. With a total of
        // 900, a pane of 396 and a handle of 4 that is 500. It asks for at least 100, so a large
        // stored height cannot push the orders out of view.
        SPLITTER->setSizes({std::max(100, total - PaneHeight - SPLITTER->handleWidth()), PaneHeight});
    }
}

// Called from both closeEvent and done, because a dialog can end through either. Closing a visible
// dialog even passes through both, as QDialog::closeEvent rejects the dialog; the flag lets the
// first call do the writing.
void TBET1010Form::SchrijfInstellingen()
{
    if (m_settingsWritten)
        return;
    m_settingsWritten = true;
    if (!ParFolder.isEmpty()) {
        // QSaveFile writes to a temporary file and replaces the old one at commit, so an
        // interrupted write leaves the earlier settings intact.
        QSaveFile f(SettingsFile());
        if (f.open(QIODevice::WriteOnly | QIODevice::Text)) {
            f.write(QByteArray::number(PANELbottom->height()) + '\n');
            f.commit(); // a failure to write is ignored
        }
    }
    // The position of a minimized window is not stored, so the next opening uses the last one
    // saved.
    if (m_dm && !isMinimized())
        m_dm->SavePosition(QStringLiteral("BET1010"), this);
}

// The settings are written before the base class runs, while the pane still has its height on
// screen.
void TBET1010Form::closeEvent(QCloseEvent *event)
{
    SchrijfInstellingen();
    QDialog::closeEvent(event);
}

void TBET1010Form::done(int result)
{
    SchrijfInstellingen();
    QDialog::done(result);
}

// Loads the header of one payment file, then the tree and the open bookings. It returns false when
// the header cannot be opened, when the number does not give exactly one record, or when an
// exception comes through.
bool TBET1010Form::StelIn(int pBetNr)
{
    try {
        OpstartOrClosing = true;
        CurrBetNr = pBetNr;
        if (!m_dm || !m_dm->Open_aTBL(QStringLiteral("BETh"), QStringLiteral("betnr,oms,status"),
                                      QStringLiteral("betnr=%1").arg(pBetNr), QStringLiteral("betnr"), -1, -1))
            return false;
        if (m_dm->aTBL.RecordCount() != 1) {
            m_dm->aTBL.Close();
            return false;
        }
        m_dm->aTBL.First();
        CurrBetOms = m_dm->aTBL.FieldByName(QStringLiteral("oms")).AsString().trimmed();
        CurrStatus = m_dm->aTBL.FieldByName(QStringLiteral("status")).AsInteger();
        // Closed before VulBoom, which opens the same shared table for the orders.
        m_dm->aTBL.Close();
        // Runs with OpstartOrClosing still on. VulBoom restores the value it finds and calls
        // TVChange directly, so the first order is loaded once and not a second time through the
        // signal.
        VulBoom();
        OpstartOrClosing = false;
        OpenOpenstaandePosten(-1);
        // Comes after the bookings are read, because that step puts the focus in the grid when
        // there are rows.
        EDnaam->setFocus();
        return true;
    } catch (const std::exception &) {
        OpstartOrClosing = false;
        return false;
    }
}

// Rebuilds the tree from the order records and ends by loading the node it selects: the first
// order by number, or the root when there are none. It is called after adding, changing and
// deleting an order, also when the server refused, so the tree shows what is stored.
void TBET1010Form::VulBoom()
{
    // The earlier value is kept and not simply set to false afterwards, because StelIn calls this
    // method while the flag has to stay on.
    const bool before = OpstartOrClosing;
    OpstartOrClosing = true;
    QTreeWidgetItem *selected = nullptr;
    try {
        TV->clear();
        auto *root = new QTreeWidgetItem(TV, {CurrBetOms});
        root->setData(0, LevelRole, 0);
        // The root carries -1 as its order number. TVChange copies that to CurrPayId, and the
        // actions that need an order test for it.
        root->setData(0, PayIdRole, -1);
        root->setData(0, PmtSoortRole, -1);
        root->setData(0, ReqdExctnRole, 0.0);
        root->setData(0, CcyRole, QString());
        selected = root;
        if (m_dm && m_dm->Open_aTBL(QStringLiteral("BETd1"), QStringLiteral("betnr,payid,soort,oms,reqdexctn,dbtracct_ccy"),
                                    QStringLiteral("betnr=%1").arg(CurrBetNr), QStringLiteral("payid"), -1, -1)) {
            auto &t = m_dm->aTBL;
            bool first = true;
            for (t.First(); !t.Eof(); t.Next()) {
                const TDateTime date = t.FieldByName(QStringLiteral("reqdexctn")).AsFloat();
                auto *node = new QTreeWidgetItem(
                    root, {t.FieldByName(QStringLiteral("oms")).AsString().trimmed() + QStringLiteral(" - ")
                           + ksb::rtl::toQDate(date).toString(QStringLiteral("dd/MM/yyyy"))});
                // Orders have level 2 and stand directly under the root, which has level 0. The
                // number, kind, date and currency are stored in the node, so choosing it needs no
                // new read of the order.
                node->setData(0, LevelRole, 2);
                node->setData(0, PayIdRole, t.FieldByName(QStringLiteral("payid")).AsInteger());
                node->setData(0, PmtSoortRole, t.FieldByName(QStringLiteral("soort")).AsInteger());
                node->setData(0, ReqdExctnRole, date);
                node->setData(0, CcyRole, t.FieldByName(QStringLiteral("dbtracct_ccy")).AsString().trimmed());
                if (first)
                    selected = node;
                first = false;
            }
            t.Close();
        }
        TV->expandAll();
    } catch (const std::exception &e) {
        MsgErrorEx(0, {}, QStringLiteral("FOUT : Fout bij het aannmaken overzicht betalingen"), ksb::session::failureText(e),
                   QString(), this);
    }
    // Still null only when creating the root failed. When reading stops halfway, the first order
    // that was added is selected all the same.
    if (selected)
        TV->setCurrentItem(selected);
    OpstartOrClosing = before;
    // Called directly because the signal was held back above. The flag has its old value again by
    // now.
    TVChange();
}

// Takes the chosen node's data into the Curr fields that the actions send to the server, sets the
// order menu and loads the payments. Without a current node the values are those of the root: -1,
// an empty currency and date 0.
void TBET1010Form::TVChange()
{
    // The payments of the former order are closed first and the buttons follow, so nothing can be
    // deleted from a list that no longer belongs to the chosen node.
    CDSd2.Close();
    ApplyPaymentRules();
    const QTreeWidgetItem *item = TV->currentItem();
    CurrPayId = item ? item->data(0, PayIdRole).toInt() : -1;
    CurrDbtrAcct_Ccy = item ? item->data(0, CcyRole).toString() : QString();
    CurrReqdExctn = item ? item->data(0, ReqdExctnRole).toDouble() : 0;
    for (QLabel *l : LBLmunt)
        l->setText(CurrDbtrAcct_Ccy);
    if (CurrStatus != 0) {
        // A processed or closed file keeps its orders.
        TV->setContextMenuPolicy(Qt::NoContextMenu);
        for (QAction *a : {ACTopdrToevoegen, ACTopdrWijzigen, ACTopdrVerwijderen, ACTvernieuwen})
            a->setEnabled(false);
    } else {
        ACTopdrToevoegen->setEnabled(true);
        // The root cannot be deleted; only a real order has a number other than -1.
        ACTopdrVerwijderen->setEnabled(CurrPayId != -1);
    }
    // For the root there are no payments to read. The table is closed, so the total of the order
    // and its VAT become zero.
    if (CurrPayId == -1) {
        BerekenTotalen();
        return;
    }
    // The balance is read before the payments, because OpenBetalingen calculates the new balance
    // from CurrBankSaldo.
    LeesBankSaldo();
    OpenBetalingen(-1);
}

// Asks the server for the bank balance that belongs to the chosen order and rounds it to the
// session's decimals. It does not fill the fields; BerekenTotalen shows the value later.
void TBET1010Form::LeesBankSaldo()
{
    CDSd2.Close();
    try {
        if (auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr)
            CurrBankSaldo = RoundDec(proxy->B_BET_GetBankSaldo(CurrBetNr, CurrPayId), DefaultDec);
    } catch (const std::exception &e) {
        MsgError(0, {}, QStringLiteral("FOUT : Bij Openen Betalingen\r\r") + ksb::session::failureText(e), this);
    }
}

// Reads the payments of the current order in the chosen sort order and then picks a row. pRecNo
// counts from 1; -1 asks for the first row and -9999 for the last.
void TBET1010Form::OpenBetalingen(int pRecNo)
{
    CDSd2.Close();
    try {
        if (auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr) {
            std::unique_ptr<TResult> r;
            auto sets = proxy->B_BETd2_Get(CurrBetNr, CurrPayId, -1, CurrD2Sortering, QStringLiteral("*"), r);
            TFDMemTable *rows = sets ? sets->GetDataSet(QStringLiteral("QRY")) : nullptr;
            if (r && r->IsSuccess && rows) {
                CDSd2.AppendData(*rows);
                BerekenTotalen();
                const int count = CDSd2.RecordCount();
                // A number outside the list falls back to the first row. After the first payment
                // is deleted, VerwijderBetaling passes 0 and gets row 1; after the fourth it
                // passes 3 and gets the row before the deleted one.
                int target = pRecNo == -9999 ? count : pRecNo == -1 ? 1 : pRecNo;
                if (target < 1 || target > count)
                    target = 1;
                if (count > 0)
                    GRIDd2->setCurrentIndex(GRIDd2->model()->index(target - 1, 0));
            }
        }
    } catch (const std::exception &e) {
        MsgError(0, {}, QStringLiteral("FOUT : Bij Openen Betalingen\r\r") + ksb::session::failureText(e), this);
    }
    // Runs after success, refusal and failure alike. If the table stayed closed, this turns the
    // add and delete actions off.
    ApplyPaymentRules();
}

// Adds the payments in CDSd2 and shows the total, the VAT in the default currency and the balance
// after payment. A closed table counts as an empty list.
void TBET1010Form::BerekenTotalen()
{
    double total = 0;
    std::vector<std::pair<double, double>> vat;
    if (CDSd2.Active()) {
        // The loop runs over the table's own position, so the current record is remembered and put
        // back; at 0 there is none to restore.
        const int keep = CDSd2.RecNo();
        for (CDSd2.First(); !CDSd2.Eof(); CDSd2.Next()) {
            total += CDSd2.FieldByName(QStringLiteral("AMT_INSTDAMT_AMT")).AsFloat();
            vat.emplace_back(CDSd2.FieldByName(QStringLiteral("h_btw")).AsFloat(),
                             CDSd2.FieldByName(QStringLiteral("h_koers")).AsFloat());
        }
        if (keep > 0)
            CDSd2.SetRecNo(keep);
    }
    total = RoundDec(total, DefaultDec);
    const QString f = amountsFormat();
    EDtotaal->setText(ksb::rtl::FormatFloat(f, total));
    LBLtotaalbtw->setText(QStringLiteral("Totaal BTW-bedrag : ") + ksb::rtl::FormatFloat(f, PaymentVatTotal(vat, DefaultDec))
                          + QLatin1Char(' ') + DefaultMunt);
    EDbanksaldo->setText(ksb::rtl::FormatFloat(f, CurrBankSaldo));
    // A bank balance of 1000.00 and payments of 250.00 give 750.00. The subtraction is rounded
    // again because it can bring back binary remainders.
    EDsaldo->setText(ksb::rtl::FormatFloat(f, RoundDec(CurrBankSaldo - total, DefaultDec)));
}

// Sets both actions off and turns them on when the payments are open. Adding needs status 0, while
// deleting needs a current payment and any status but 2, so with status 1 payments can still be
// removed but not added.
void TBET1010Form::ApplyPaymentRules()
{
    ACTd2toevoegen->setEnabled(false);
    ACTd2verwijderen->setEnabled(false);
    if (CDSd2.Active()) {
        ACTd2toevoegen->setEnabled(CurrStatus == 0);
        ACTd2verwijderen->setEnabled(CDSd2.RecordCount() > 0 && GRIDd2->currentIndex().isValid() && CurrStatus != 2);
    }
    // The round buttons copy the state of the actions, so the rule stands in one place.
    BTNd2_toevoegen->setEnabled(ACTd2toevoegen->isEnabled());
    BTNd2_verwijderen->setEnabled(ACTd2verwijderen->isEnabled());
}

// Selects the given records, counted from 1, in the open bookings grid and makes the first one
// current. Numbers without a row are skipped, and an empty list just clears the selection.
void TBET1010Form::SelectOpenItems(const QList<int> &recNos)
{
    GRIDov->clearSelection();
    bool first = true;
    for (int rec : recNos) {
        const QModelIndex index = GRIDov->model()->index(rec - 1, 3);
        if (!index.isValid())
            continue;
        // The first row replaces the selection and the later ones are added to it; using the first
        // flags for all would leave only the last row selected.
        GRIDov->selectionModel()->setCurrentIndex(index, first ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows
                                                               : QItemSelectionModel::Select | QItemSelectionModel::Rows);
        first = false;
    }
    if (!recNos.isEmpty()) {
        const QModelIndex index = GRIDov->model()->index(recNos.first() - 1, 3);
        // The loop leaves the last row current. NoUpdate moves the current cell back to the first
        // record without touching the selection.
        GRIDov->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        if (CDSov.Active())
            CDSov.SetRecNo(recNos.first());
    }
    ApplyOpenItemRules();
}

// Works out which payment buttons apply, from the current row and the number of selected rows, and
// keeps SelRecordList in step with the grid. It starts with the item buttons off, so each early
// return leaves them off.
void TBET1010Form::ApplyOpenItemRules()
{
    for (QPushButton *b : {BTNsnel, BTNvolledig, BTNgedeeltelijk, BTNallevervallen})
        b->setEnabled(false);
    // A plain payment and the ageing window do not need an open booking, so they are available
    // even with an empty or closed grid.
    BTNgewoon->setEnabled(true);
    BTNouderdom->setEnabled(true);
    if (!CDSov.Active())
        return;
    // While an action works with SelRecordList the flag is off and the list stays as it was, even
    // if the grid reports changes.
    if (DoUpdateRecordList) {
        SelRecordList.clear();
        // Grid rows become record numbers by adding 1: rows 4 and 2 are stored as 5 and 3, and the
        // sort below puts them in grid order, 3 and 5, because selectedRows promises no order.
        for (const QModelIndex &i : GRIDov->selectionModel()->selectedRows())
            SelRecordList << i.row() + 1;
        std::sort(SelRecordList.begin(), SelRecordList.end());
    }
    if (CDSov.RecordCount() == 0 || !GRIDov->currentIndex().isValid())
        return;
    CDSov.SetRecNo(GRIDov->currentIndex().row() + 1);
    // The current booking can be paid when it has none of the three blocking states, which are
    // those with the red icons in the grid.
    const bool payable = CDSov.FieldByName(QStringLiteral("accstatus")).AsInteger() != -1
                         && CDSov.FieldByName(QStringLiteral("afpstatus")).AsInteger() != 1
                         && CDSov.FieldByName(QStringLiteral("lockstatus")).AsInteger() != 1;
    if (payable)
        for (QPushButton *b : {BTNsnel, BTNvolledig, BTNgedeeltelijk, BTNallevervallen})
            b->setEnabled(true);
    // With two or more rows only quick payment remains, the one payment action here that handles a
    // list. It stays off when the current row is blocked.
    if (SelRecordList.size() >= 2)
        for (QPushButton *b : {BTNvolledig, BTNgedeeltelijk, BTNallevervallen, BTNgewoon})
            b->setEnabled(false);
}

// Reads the open bookings for the search fields and the page in CurrFrom and CurrTo, then selects
// a row. pRecNo has the same meaning as in OpenBetalingen. The selection object is reused, so the
// search values are set again for each request.
void TBET1010Form::OpenOpenstaandePosten(int pRecNo)
{
    QString kl;
    HT1Sel->SoortDoc = OpenItemKinds(CHBfacturen->isChecked(), RBleveranciers->isChecked(), CHBfinancieel->isChecked(),
                                     CHBdivers->isChecked(), kl);
    HT1Sel->KL = kl;
    // The pattern is written back into the field, so the user sees the text that is really
    // searched for. Empty fields stay empty.
    for (QLineEdit *e : {EDnaam, EDzoek})
        if (!e->text().trimmed().isEmpty())
            e->setText(MakeSearchPattern(e->text(), true));
    HT1Sel->Soort = 1;
    HT1Sel->KLNR.clear();
    HT1Sel->KLnaam = EDnaam->text().trimmed();
    HT1Sel->VanDatum = -1;
    HT1Sel->TotDatum = ksb::rtl::toDateTime(QDateTime::currentDateTime());
    HT1Sel->Sorted = CBsorted->currentIndex();
    HT1Sel->Bedrag = 0;
    HT1Sel->Afwijking = 0;
    HT1Sel->Status = 2;
    HT1Sel->Afp = QStringLiteral("N");
    HT1Sel->AfpCode.clear();
    // With the box on, 0 limits the list to bookings that are not matched yet; -1 leaves that
    // condition out.
    HT1Sel->AfpStatus = CHBverbergen->isChecked() ? 0 : -1;
    HT1Sel->Zoek = EDzoek->text().trimmed();
    HT1Sel->FromRecords = CurrFrom;
    HT1Sel->ToRecords = CurrTo;
    CDSov.Close();
    try {
        auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
        if (!proxy)
            return;
        std::unique_ptr<TResult> r;
        auto sets = proxy->B_HT1_Get(HT1Sel.get(), r);
        TFDMemTable *rows = sets ? sets->GetDataSet(QStringLiteral("QRY")) : nullptr;
        if (!r || !r->IsSuccess || !rows) {
            ApplyOpenItemRules();
            return;
        }
        CDSov.AppendData(*rows);
        // SnelBetalen and ManueelAfpunten call this with the flag still off. It has to be on
        // before the new row is selected, or SelRecordList would keep record numbers of the old
        // list.
        DoUpdateRecordList = true;
        const int count = CDSov.RecordCount();
        // After a payment the same row number is asked for again. If the paid booking has left the
        // list, the next one now stands there; when the number is past the end, the first row is
        // taken.
        int target = pRecNo == -9999 ? count : pRecNo == -1 ? 1 : pRecNo;
        if (target < 1 || target > count)
            target = 1;
        GRIDov->clearSelection();
        if (count > 0)
            GRIDov->selectionModel()->setCurrentIndex(GRIDov->model()->index(target - 1, 3),
                                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // A page that is completely full may have a successor: with size 25, 25 rows enable the
        // button and 24 do not. When all documents are read at once there are no pages, and both
        // buttons are off.
        BTNvolgende->setEnabled(!CHBalles->isChecked() && count >= EDrecordstoshow->value());
        BTNvorige->setEnabled(!CHBalles->isChecked() && CurrPage != 1);
        if (count > 0)
            GRIDov->setFocus();
        else
            EDnaam->setFocus();
    } catch (const std::exception &e) {
        MsgError(0, {}, QStringLiteral("FOUT : Bij Openen Openstaande Posten\r\r") + ksb::session::failureText(e), this);
    }
    ApplyOpenItemRules();
}

// Starts a new search at the first page. When all documents are wanted, both limits are -1 in
// place of a range.
void TBET1010Form::Zoek()
{
    CurrPage = 1;
    if (CHBalles->isChecked()) {
        CurrFrom = -1;
        CurrTo = -1;
    } else {
        CurrFrom = 1;
        CurrTo = EDrecordstoshow->value();
    }
    // A first setting for the paging buttons; when the bookings are read successfully,
    // OpenOpenstaandePosten refines it from the page number and the row count.
    BTNvorige->setEnabled(!CHBalles->isChecked());
    BTNvolgende->setEnabled(!CHBalles->isChecked());
    OpenOpenstaandePosten(-1);
}

// Moves both limits by the page size, so 1 to 25 becomes 26 to 50.
void TBET1010Form::VolgendePagina()
{
    CurrFrom += EDrecordstoshow->value();
    CurrTo += EDrecordstoshow->value();
    ++CurrPage;
    OpenOpenstaandePosten(-1);
}

void TBET1010Form::VorigePagina()
{
    // On the first page a step back would bring the lower limit below 1.
    if (CurrPage == 1)
        return;
    CurrFrom -= EDrecordstoshow->value();
    CurrTo -= EDrecordstoshow->value();
    --CurrPage;
    OpenOpenstaandePosten(-1);
}

// Pays the current booking in full or in part. The dialog is filled with the order and then with
// the document, and on "Ok" its payment record goes to the server. Only the current row is used.
void TBET1010Form::Betalen(bool pVolledig)
{
    if (!CDSov.Active() || !GRIDov->currentIndex().isValid())
        return;
    const int recNo = GRIDov->currentIndex().row() + 1;
    // StelDocIn receives the whole table, so the position has to be on the chosen booking before
    // that call.
    CDSov.SetRecNo(recNo);
    TBET1011Form dialog(m_dm, this);
    dialog.StelIn(QStringLiteral("A"), CurrBetNr, CurrPayId, Verschil_Brs, pVolledig, CurrReqdExctn);
    dialog.StelDocIn(CDSov);
    if (ksb::ui::Presenter::instance().exec(&dialog) != QDialog::Accepted)
        return;
    try {
        auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
        if (!proxy)
            return;
        auto r = proxy->B_BETd2_Insert(dialog.CurrBETd2.get());
        // A refusal is reported and both lists are still read again below. After an exception the
        // method stops and the lists stay as they were.
        if (!r || !r->IsSuccess)
            MsgErrorEx(0, {}, QStringLiteral("Betaling kon niet geboekt worden"), r.get(), this);
    } catch (const std::exception &e) {
        MsgError(0, {}, QStringLiteral("FOUT : Toevoegen Betaling niet mogelijk\r\r") + ksb::session::failureText(e), this);
        return;
    }
    // The row number was taken before the payment, so the user continues at the same place in the
    // list.
    OpenOpenstaandePosten(recNo);
    OpenBetalingen(-1);
}

// Makes a payment without an open booking behind it, in mode "M", so the dialog gets no document.
// For the same reason just the payments are read again afterwards.
void TBET1010Form::GewoneBetaling()
{
    if (CurrPayId < 0)
        return; // a payment belongs to an order
    TBET1011Form dialog(m_dm, this);
    dialog.StelIn(QStringLiteral("M"), CurrBetNr, CurrPayId, Verschil_Brs, true, CurrReqdExctn);
    if (ksb::ui::Presenter::instance().exec(&dialog) != QDialog::Accepted)
        return;
    try {
        auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
        if (!proxy)
            return;
        auto r = proxy->B_BETd2_Insert(dialog.CurrBETd2.get());
        // A refused payment is told, not passed over.
        if (!r || !r->IsSuccess)
            MsgErrorEx(0, {}, QStringLiteral("Betaling kon niet geboekt worden"), r.get(), this);
    } catch (const std::exception &e) {
        MsgError(0, {}, QStringLiteral("FOUT : Toevoegen Betaling niet mogelijk\r\r") + ksb::session::failureText(e), this);
        return;
    }
    OpenBetalingen(-1);
}

// Writes the selected bookings as an XML data set for the server, with the fields that identify
// each booking line. Where pointers are given, the debit and credit amounts are added to what they
// already hold, so the caller starts them at 0. The position of CDSov is moved and not put back.
QByteArray TBET1010Form::SelectionStream(bool withCode, double *debit, double *credit)
{
    TFDMemTable lines;
    lines.AddField(QStringLiteral("kl"), FieldType::String, 1);
    lines.AddField(QStringLiteral("klnr"), FieldType::String, 10);
    lines.AddField(QStringLiteral("bjnr"), FieldType::Integer);
    lines.AddField(QStringLiteral("soortdoc"), FieldType::String, 1);
    lines.AddField(QStringLiteral("dagb"), FieldType::String, 6);
    for (const char *n : {"volgnr", "lynnr", "lynnr2"})
        lines.AddField(QLatin1String(n), FieldType::Integer);
    // The matching code goes along for quick payment and is left out for linking and matching. The
    // field is added before the table opens, as its structure is fixed from then on.
    if (withCode)
        lines.AddField(QStringLiteral("klafpcode"), FieldType::String, 35);
    lines.Open();
    for (int rec : SelRecordList) {
        // A record number that no longer exists is passed over and counts neither as a line nor in
        // the sums.
        if (!CDSov.SetRecNo(rec))
            continue;
        lines.Append();
        lines.FieldByName(QStringLiteral("kl")).SetAsString(CDSov.FieldByName(QStringLiteral("KODE")).AsString());
        for (const char *n : {"klnr", "soortdoc", "dagb"})
            lines.FieldByName(QLatin1String(n)).SetAsString(CDSov.FieldByName(QLatin1String(n)).AsString().trimmed());
        for (const char *n : {"bjnr", "volgnr", "lynnr", "lynnr2"})
            lines.FieldByName(QLatin1String(n)).SetAsInteger(CDSov.FieldByName(QLatin1String(n)).AsInteger());
        if (withCode)
            lines.FieldByName(QStringLiteral("klafpcode")).SetAsString(CDSov.FieldByName(QStringLiteral("KLAFPCODE")).AsString());
        lines.Post();
        if (debit)
            *debit += CDSov.FieldByName(QStringLiteral("DBBASIS")).AsFloat();
        if (credit)
            *credit += CDSov.FieldByName(QStringLiteral("CRBASIS")).AsFloat();
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    lines.SaveToStream(buffer, ksb::memtable::TFDStorageFormat::sfXML);
    // The bytes are returned by value, so they outlive the local buffer and table.
    return buffer.data();
}

// Pays the selected bookings in one server call without a dialog. The record numbers are frozen
// during the work, and both lists are read again afterwards, also after an error, because the
// server may have booked part of them.
void TBET1010Form::SnelBetalen()
{
    if (!CDSov.Active())
        return;
    DoUpdateRecordList = false;
    const int recNo = GRIDov->currentIndex().isValid() ? GRIDov->currentIndex().row() + 1 : -1;
    // Turns the flag on again at each way out, including the early return and an exception.
    // Without it the grid would no longer update the selection or the record position.
    struct Restore {
        bool &flag;
        ~Restore() { flag = true; }
    } restore{DoUpdateRecordList};
    // Without a selected row the current one is paid. With neither, the list that is sent is
    // empty.
    if (SelRecordList.isEmpty() && recNo > 0)
        SelRecordList << recNo;
    QByteArray bytes;
    try {
        bytes = SelectionStream(true, nullptr, nullptr);
    } catch (const std::exception &e) {
        MsgErrorEx(0, {}, QStringLiteral("FOUT : Bij Aanmaken tijdelijk bestand"), QString(), ksb::session::failureText(e), this);
        return;
    }
    try {
        if (auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr) {
            // The buffer reads directly from `bytes`, which therefore has to exist until the
            // server call has returned.
            QBuffer stream(&bytes);
            stream.open(QIODevice::ReadOnly);
            auto r = proxy->B_BETd2_SnelBetalen(CurrBetNr, CurrPayId, ksb::rtl::toDateTime(QDateTime::currentDateTime()),
                                                &stream);
            if (!r || !r->IsSuccess)
                MsgErrorEx(0, {}, QStringLiteral("FOUT : Snel betalen werd niet volledig uitgevoerd"), r.get(), this);
        }
    } catch (const std::exception &e) {
        MsgErrorEx(0, {}, QStringLiteral("FOUT : Snel betalen niet mogelijk"), ksb::session::failureText(e), QString(), this);
    }
    OpenOpenstaandePosten(recNo);
    OpenBetalingen(-1);
}

// Asks for a calculation date, proposed as the work date, and a number of days, and lets the
// server add the overdue invoices to the order. The selection in the grid plays no part.
void TBET1010Form::AlleVervallenBetalen()
{
    TEditParamsForm dialog(this, QStringLiteral("Alle Vervallen Facturen betalen"));
    dialog.SetBounds(400, 100, 5);
    dialog.CreateGroup(QStringLiteral("info"), QString());
    dialog.AddDateParam(QStringLiteral("info"), QStringLiteral("bdatum"), QStringLiteral("Datum Berekening : "), 150,
                        WerkDatum);
    dialog.AddNumberParam(QStringLiteral("info"), QStringLiteral("adagen"), QStringLiteral("# Dagen vervallen : "), 30, 1, 0, 0,
                          0, QStringLiteral("dag(en)"));
    if (ksb::ui::Presenter::instance().exec(&dialog) != QDialog::Accepted)
        return;
    try {
        if (auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr) {
            // The number field gives a floating value; rounding to the nearest whole number keeps
            // 13.9999 from becoming 13.
            const int days = int(std::lround(dialog.GetValue(QStringLiteral("info"), QStringLiteral("adagen")).AsExtended()));
            // Drops the time of day: 45000.75 becomes 45000.
            const double date = std::floor(dialog.GetValue(QStringLiteral("info"), QStringLiteral("bdatum")).AsDateTime());
            auto r = proxy->B_BETd2_AlleBetalen(CurrBetNr, CurrPayId, days, date);
            // Items the server passed over are named.
            if (!r || !r->IsSuccess)
                MsgErrorEx(0, {}, QStringLiteral("FOUT : Niet alle vervallen facturen werden toegevoegd"), r.get(), this);
        }
    } catch (const std::exception &e) {
        MsgError(0, {}, QStringLiteral("FOUT : Toevoegen Vervallen Facturen niet mogelijk\r\r") + ksb::session::failureText(e),
                 this);
    }
    OpenOpenstaandePosten(-1);
    OpenBetalingen(-1);
}

// Opens the supplier ageing window from another module for the current order. Both lists are read
// again afterwards, since payments may have been added there.
void TBET1010Form::OpenOuderdomsbalans()
{
    // The overdue-invoices window of the consultations, when that module is there.
    const ksb::session::ModuleOpener *opener = ksb::session::findOpener(QStringLiteral("TKSB2112Form"));
    if (!opener || !opener->create)
        return;
    // The window gets the address of this object and not a copy, so it has to live longer than the
    // window. Declared first, it is also destroyed last, even on an early return.
    auto sel = std::make_unique<TADRSel>();
    sel->Kl = QStringLiteral("L");
    sel->Selop = 0;
    sel->Sel = QStringLiteral("%");
    sel->Soort = -1;
    sel->Cp = false;
    sel->DOSLocked = false;
    sel->KSBLocked = false;
    sel->COMLocked = false;
    // Created without a parent, so the unique_ptr is its one owner.
    std::unique_ptr<QWidget> window(opener->create(nullptr));
    if (!window)
        return;
    const QVariantList args{QVariant::fromValue(quintptr(sel.get())), CurrBetNr, CurrPayId, true, true};
    // Shown only when the window accepts the parameters and is a dialog; otherwise it is destroyed
    // unseen.
    if (opener->entry && opener->entry(window.get(), QStringLiteral("SetPar"), args))
        if (auto *dialog = qobject_cast<QDialog *>(window.get()))
            ksb::ui::Presenter::instance().exec(dialog);
    // Destroyed before the lists are read, while the selection object still exists.
    window.reset();
    OpenOpenstaandePosten(-1);
    OpenBetalingen(-1);
}

// Deletes the current payment at once, without asking. The three key values come from the record
// itself, so its position is first set to the grid row.
void TBET1010Form::VerwijderBetaling()
{
    if (!CDSd2.Active() || !GRIDd2->currentIndex().isValid())
        return;
    const int recNo = GRIDd2->currentIndex().row() + 1;
    CDSd2.SetRecNo(recNo);
    try {
        auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
        if (!proxy)
            return;
        auto r = proxy->B_BETd2_Delete(CDSd2.FieldByName(QStringLiteral("BETNR")).AsInteger(),
                                       CDSd2.FieldByName(QStringLiteral("PAYID")).AsInteger(),
                                       CDSd2.FieldByName(QStringLiteral("VOLGNR")).AsInteger());
        if (!r || !r->IsSuccess)
            MsgErrorEx(0, {}, QStringLiteral("FOUT : Betaling kon niet worden verwijderd"), r.get(), this);
    } catch (const std::exception &e) {
        MsgError(0, {}, QStringLiteral("FOUT : Verwijderen niet mogelijk\r\r") + ksb::session::failureText(e), this);
        return;
    }
    // The row before the deleted one becomes current. The bookings are read again as well, because
    // a deleted payment can change what is still open.
    OpenBetalingen(recNo - 1);
    OpenOpenstaandePosten(-1);
}

// Adds an order to the file when its status is 0. The dialog stores nothing, so its fields are
// read here after "Ok" and sent to the server.
void TBET1010Form::OpdrachtToevoegen()
{
    if (CurrStatus != 0)
        return;
    TBET1000cForm dialog(m_dm, this);
    if (ksb::ui::Presenter::instance().exec(&dialog) != QDialog::Accepted)
        return;
    try {
        if (auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr) {
            auto r = proxy->B_BETd1_Insert(CurrBetNr, dialog.SelPmtId, dialog.EDomsopdracht->text().trimmed(),
                                           dialog.EDPmtInfId->text().trimmed(), std::floor(dialog.EDExDatum->Date()));
            if (!r || !r->IsSuccess)
                MsgErrorEx(0, {}, QStringLiteral("FOUT : FOUT : Betalingsopdracht kon niet worden toegevoegd"), r.get(), this);
        }
    } catch (const std::exception &e) {
        MsgError(0, {}, QStringLiteral("FOUT : Betalingsopdracht kon niet worden toegevoegd\r\r") + ksb::session::failureText(e),
                 this);
    }
    VulBoom();
}

// Changes the description, id and execution date of the chosen order; the payment kind is not
// sent. The root and an order that cannot be read end here without showing the dialog.
void TBET1010Form::OpdrachtWijzigen()
{
    if (CurrStatus != 0)
        return;
    TBET1000dForm dialog(m_dm, this);
    if (CurrPayId < 0 || !dialog.FillFields(CurrBetNr, CurrPayId))
        return;
    if (ksb::ui::Presenter::instance().exec(&dialog) != QDialog::Accepted)
        return;
    try {
        if (auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr) {
            auto r = proxy->B_BETd1_Update(CurrBetNr, CurrPayId, dialog.EDomsopdracht->text().trimmed(),
                                           dialog.EDPmtInfId->text().trimmed(), std::floor(dialog.EDExDatum->Date()));
            if (!r || !r->IsSuccess)
                MsgErrorEx(0, {}, QStringLiteral("FOUT : FOUT : Betalingsopdracht kon niet worden gewijzigd"), r.get(), this);
        }
    } catch (const std::exception &e) {
        MsgError(0, {}, QStringLiteral("FOUT : Wijzigen betalingsopdracht niet mogelijk\r\r") + ksb::session::failureText(e),
                 this);
    }
    VulBoom();
}

// Deletes the chosen order after a question. An order with payments is refused first, so the user
// is not asked to confirm something that will not happen.
void TBET1010Form::OpdrachtVerwijderen()
{
    if (CurrStatus != 0 || CurrPayId < 0)
        return;
    // Looks at the payments already loaded in the grid and makes no new request.
    if (CDSd2.Active() && CDSd2.RecordCount() > 0) {
        MsgError(0, {}, QStringLiteral("FOUT : Er zitten nog betalingen in deze Opdracht, Gelieve deze eerst te verwijderen"),
                 this);
        return;
    }
    if (MsgQuestion(0, {}, QStringLiteral("Weet U het zeker"), this) != mrYes)
        return;
    try {
        if (auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr) {
            auto r = proxy->B_BETd1_Delete(CurrBetNr, CurrPayId);
            if (!r || !r->IsSuccess)
                MsgErrorEx(0, {}, QStringLiteral("FOUT : Betalingsopdracht kon niet worden verwijderd"), r.get(), this);
        }
    } catch (const std::exception &e) {
        MsgError(0, {}, QStringLiteral("FOUT : Betalingsopdracht kon niet worden verwijderd\r\r") + ksb::session::failureText(e),
                 this);
    }
    VulBoom();
}

// Matches the selected bookings against each other when pAfpunten is true and merely links them
// when it is false. Both send the same lines; the server gets the choice as a separate value.
void TBET1010Form::ManueelAfpunten(bool pAfpunten)
{
    if (!CDSov.Active() || SelRecordList.size() < 2)
        return;
    DoUpdateRecordList = false;
    struct Restore {
        bool &flag;
        ~Restore() { flag = true; }
    } restore{DoUpdateRecordList};
    // Start at 0 because SelectionStream adds to them.
    double debit = 0, credit = 0;
    QByteArray bytes;
    try {
        bytes = SelectionStream(false, &debit, &credit);
    } catch (const std::exception &e) {
        MsgErrorEx(0, {}, QStringLiteral("FOUT : Bij aanmaken tijdelijk bestand"), QString(), ksb::session::failureText(e), this);
        return;
    }
    // Matching needs equal totals, for example an invoice of 121.00 in credit and two payments of
    // 100.00 and 21.00 in debit. Linking has no such condition.
    if (pAfpunten && !MatchBalances(debit, credit, DefaultDec)) {
        MsgError(0, {}, QStringLiteral("FOUT : Manueel afpunten niet mogelijk, DEBET<>CREDIT"), this);
        return;
    }
    try {
        if (auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr) {
            QBuffer stream(&bytes);
            stream.open(QIODevice::ReadOnly);
            auto r = proxy->B_ManueelAfpunten(pAfpunten, &stream);
            if (r && r->IsSuccess)
                MsgSuccess(0, {},
                           pAfpunten ? QStringLiteral("Geselecteerde documenten werden succesvol afgepunt !")
                                     : QStringLiteral("Geselecteerde documenten werden gekoppeld aan elkaar"),
                           this);
            else
                MsgErrorEx(0, {}, QStringLiteral("FOUT : Manueel Afpunten niet mogelijk"), r.get(), this);
        }
    } catch (const std::exception &e) {
        MsgError(0, {}, QStringLiteral("FOUT : Manueel afpunten niet mogelijk\r\r") + ksb::session::failureText(e), this);
    }
    // Read again after success and failure alike; this also gives the grid a fresh selection in
    // place of the record numbers just used.
    OpenOpenstaandePosten(-1);
}

// Handles the window's keys at release. Keys used here return at once; the others go to the base
// class.
void TBET1010Form::keyReleaseEvent(QKeyEvent *event)
{
    const int key = event->key();
    QWidget *focus = focusWidget();
    if (key == Qt::Key_Escape) {
        close();
        return;
    }
    // Enter searches from within the two text fields, which were excluded from the Enter-as-Tab
    // behaviour.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && (focus == EDnaam || focus == EDzoek)) {
        OpenOpenstaandePosten(-1);
        return;
    }
    if (key == Qt::Key_F3) {
        EDnaam->setFocus();
        return;
    }
    if (key == Qt::Key_F5) {
        // Reads the bookings again for the present page and tries to return to the same row, or to
        // the first when none is current.
        OpenOpenstaandePosten(CDSov.Active() && GRIDov->currentIndex().isValid() ? GRIDov->currentIndex().row() + 1 : -1);
        return;
    }
    // The digits work only with the focus in the bookings grid, so they can still be typed in the
    // search fields.
    if (focus == GRIDov && key >= Qt::Key_1 && key <= Qt::Key_6) {
        // The list follows the numbers on the buttons: key 3 gives index 2, the partial payment.
        // Changing a number means changing this order too.
        QPushButton *b = QList<QPushButton *>{BTNsnel, BTNvolledig, BTNgedeeltelijk, BTNallevervallen, BTNgewoon,
                                              BTNouderdom}[key - Qt::Key_1];
        if (b->isEnabled())
            b->click();
        return;
    }
    QDialog::keyReleaseEvent(event);
}
