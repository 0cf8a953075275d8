/*
 * Shows the posted lines of one ledger account in a grid and lets the user page through them,
 * match debit against credit, change a comment, and lock, accept, reject or open the document
 * behind a line. StelInAR ties the window to the current row of a ledger list and StelInSTAT to a
 * fixed account; one of them has to run before the first search, because Rekening takes the
 * account from there. Zoek and the paging methods set the record range, HaalHistoriek sends the
 * range and the filter controls to the server, and ToonGeladen refreshes totals, row heights and
 * the current line from the rows in CDSh. Marked lines are kept as record numbers of those rows,
 * so each new read wipes them. The matching, comment, lock and accept actions end in such a read,
 * and StelKnoppenIn derives from the current line what may be clicked.
 */
#include "KSB2012.h"
#include "BalanceKit.h"

#include "BASE500Objects.h"
#include "BookingLines.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "DateTime.h"
#include "Format.h"
#include "GridStyle.h"
#include "KSB500Objects.h"
#include "MISC500Objects.h"
#include "MessageBox.h"
#include "MiscFunctions.h"
#include "NamedControls.h"
#include "RecordPages.h"
#include "ReportFailure.h"
#include "ServerMethods.h"
#include "TFDJSONDataSets.h"
#include "TableFields.h"
#include "WindowKit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QVarLengthArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

using ksb::balance::roundButton;
using ksb::balance::textButton;
using ksb::memtable::FieldType;
using ksb::memtable::TableColumn;
using ksb::memtable::TFDMemTable;
using ksb::session::fieldInt;
using ksb::session::fieldNumber;
using ksb::session::fieldText;
using ksb::session::IconKind;
using ksb::session::AmountEdit;
using ksb::session::NamedCheck;
using ksb::session::NamedCombo;
using ksb::session::NamedDateEdit;
using ksb::session::NamedEdit;

namespace {

// The place of CFcomm in the column list the constructor gives to HistoryModel, counted from 0. It
// has to move along when a column is added or removed before it.
constexpr int kCommentColumn = 10;

QString moneyText(double v)
{
    return ksb::rtl::FormatFloat(ClientVar::FormatB, v);
}

// Compared with >=, so every level above ulUser passes as well.
bool atUserLevel()
{
    return ClientVar::KSBLevel >= ulUser;
}

QIcon ledgerIcon(const QString &name)
{
    return QIcon(QStringLiteral(":/ledger/icons/") + name);
}

TDateTime dateOf(const QDateEdit *d)
{
    return ksb::rtl::dateToDateTime(d->date());
}

// The history grid: comments of several lines show them one under the other.
class HistoryModel : public ksb::session::LineGridModel {
public:
    using ksb::session::LineGridModel::LineGridModel;
    // Changes only the text handed to the view. The stored cell keeps its carriage returns, which
    // ApplyRowHeights counts to find the number of lines.
    QVariant data(const QModelIndex &index, int role) const override
    {
        QVariant v = ksb::session::LineGridModel::data(index, role);
        if (role == Qt::DisplayRole && index.column() == kCommentColumn)
            return v.toString().replace(u'\r', u'\n');
        return v;
    }
};

} // namespace

// A cell's text composed a piece at a time in a buffer that keeps its room from line to
// line: each piece is a plain copy, with none of a string's checks for sharing and growth,
// which cost more than the few characters of a piece.
class CellText {
public:
    void clear() { m_text.clear(); }
    bool isEmpty() const { return m_text.isEmpty(); }
    CellText &operator+=(QStringView piece)
    {
        m_text.append(piece.utf16(), piece.size());
        return *this;
    }
    CellText &operator+=(char16_t c)
    {
        m_text.append(c);
        return *this;
    }
    // The view points into the buffer itself, so it has to be used before the next piece is added
    // or the text is cleared.
    QStringView view() const { return QStringView(m_text.constData(), m_text.size()); }

private:
    // The first 512 characters live inside the object, so a cell of ordinary length needs no heap
    // block. A longer text moves to the heap and still comes out whole; the cut to the field's
    // size is made by the caller.
    QVarLengthArray<char16_t, 512> m_text;
};

// The comment cell, composed into `cell` (emptied first, its room kept): the non-blank
// lines of the comment, then the reference and the communication when they are given,
// one under the other (joined by carriage returns).
static void commentCell(CellText &cell, QStringView comm, QStringView ref, QStringView gm)
{
    cell.clear();
    // The separator goes in front of every line but the first, so the text starts without an empty
    // line whichever of the three parts is missing.
    const auto add = [&cell](QStringView label, QStringView line) {
        if (!cell.isEmpty())
            cell += u'\r';
        cell += label;
        cell += line;
    };
    // Blank lines are dropped, so a line break of either kind (or both) ends a line.
    qsizetype start = 0;
    // Runs one step past the last character, so that a final line without a line break is added
    // too; the size is tested first, which keeps comm[i] within range. For "a\r\n\nb" the breaks
    // at 1, 2 and 3 give "a" and two empty pieces, the end at 5 gives "b", and the cell becomes
    // "a\rb".
    for (qsizetype i = 0; i <= comm.size(); ++i)
        if (i == comm.size() || comm[i] == u'\r' || comm[i] == u'\n') {
            const QStringView line = comm.mid(start, i - start);
            // Trimming serves only the test here: a line that is kept retains its leading spaces,
            // unlike the reference and the communication below.
            if (!line.trimmed().isEmpty())
                add({}, line);
            start = i + 1;
        }
    if (const QStringView r = ref.trimmed(); !r.isEmpty())
        add(u"Ref : ", r);
    if (const QStringView g = gm.trimmed(); !g.isEmpty())
        add(u"Gm : ", g);
}

// The order matters: the fields exist before the model that names them, all controls before
// ConnectActions, and the connections before ResetSelecties, whose changes to the combo boxes then
// already run StelKnoppenIn. No data is read here; that waits for StelInAR, StelInSTAT or a search
// by the user.
TKSB2012Form::TKSB2012Form(TDMForm *dm, QWidget *parent) : QDialog(parent, Qt::Window), m_dm(dm)
{
    setObjectName(QStringLiteral("KSB2012Form"));
    setWindowTitle(QStringLiteral("Raadplegen Historiek"));
    DeclareFields();

    const QString nbsp(QChar(0xA0));
    const auto c = [](const char *f, const QString &h, Qt::Alignment a, const QString &fmt = QString()) {
        return TableColumn{QLatin1String(f), h, a | Qt::AlignTop, fmt};
    };
    const QString money = QStringLiteral("#,##0.00");
    const QString date = QStringLiteral("dd/mm/yyyy");
    m_model = new HistoryModel(
        &CDSh,
        {c("status", nbsp, Qt::AlignHCenter), c("lockstatus", nbsp, Qt::AlignHCenter),
         c("accstatus", nbsp, Qt::AlignHCenter), c("soortdoc", QStringLiteral("S"), Qt::AlignHCenter),
         c("dagb", QStringLiteral("Dagboek"), Qt::AlignLeft), c("bdatum", QStringLiteral("B.Datum"), Qt::AlignLeft, date),
         c("fdatum", QStringLiteral("F.Datum"), Qt::AlignLeft, date), c("CFdoc", QStringLiteral("Doc.nr"), Qt::AlignHCenter),
         c("fc", QStringLiteral("F/C"), Qt::AlignHCenter), c("CFnaamgem", QStringLiteral("Klant/Leverancier"), Qt::AlignLeft),
         c("CFcomm", QStringLiteral("Commentaar"), Qt::AlignLeft), c("dbbasis", QStringLiteral("Debet"), Qt::AlignRight, money),
         c("crbasis", QStringLiteral("Credit"), Qt::AlignRight, money), c("brsafp", nbsp, Qt::AlignHCenter)},
        {{0, IconKind::Status}, {1, IconKind::Lock}, {2, IconKind::Accept}, {13, IconKind::Match}}, ledgerIcon, this);
    GRIDh = ksb::session::HistoryGrid(m_model);
    GRIDh->setIconSize(QSize(18, 18));
    GRIDh->setWordWrap(false);

    PC = new QTabWidget;
    PC->setObjectName(QStringLiteral("PC"));
    PC->setTabPosition(QTabWidget::South);
    PC->addTab(BuildSelectionTab(), QStringLiteral("Selecties"));
    PC->addTab(BuildSearchTab(), QStringLiteral("Extra Zoekfuncties"));
    // Filled by BuildFunctionTabs through its reference parameter, so that call has to come before
    // the page is added as the last tab.
    QWidget *lockPage = nullptr;
    QWidget *functions = BuildFunctionTabs(lockPage);
    PC->addTab(functions, QStringLiteral("Extra Functies"));
    PC->addTab(lockPage, QStringLiteral("Blokkeren/Accepteren"));

    auto *outer = new QVBoxLayout(this);
    outer->addWidget(GRIDh, 1);
    outer->addWidget(BuildMatchingBar());
    outer->addWidget(BuildDetailPanel());
    outer->addWidget(PC);

    resize(ksb::ui::scaled(1231, ksb::ui::userScale()), ksb::ui::scaled(660, ksb::ui::userScale()));
    StyleDataGrid(GRIDh, kCommentColumn);
    // Lines to match are picked together, also apart from each other (Ctrl+click).
    GRIDh->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // One width for each of the fourteen columns, in the order of the model's list. The 7 in the
    // next call is CFdoc in that same list, so both lines follow any change of the columns.
    ksb::session::SetColumnWidths(GRIDh, {32, 32, 32, 30, 0, 0, 0, 80, 30, 200, 0, 90, 90, 32});
    ksb::session::FitDocumentNumberColumn(GRIDh, 7);
    ConnectActions();
    ResetSelecties();
    StelKnoppenIn();
    ToonLijn();
    ksb::ui::installKeyUpPreview(this);
}

TKSB2012Form::~TKSB2012Form()
{
    // The ledger list belongs to the caller of StelInAR and may live on, so the data source lets
    // go of it while this window's members still exist.
    DSRar.SetDataSet(nullptr);
}

// Declares the fields under the names by which the grid, the totals and the actions look them up,
// then the three calculated ones. The lengths 255 and 75 of CFcomm and CFnaamgem return as the
// cuts in CalcColumns and have to stay equal to them.
void TKSB2012Form::DeclareFields()
{
    const struct {
        const char *name;
        FieldType type;
        int size;
    } fields[] = {{"status", FieldType::Integer, 0},   {"lockstatus", FieldType::Integer, 0}, {"accstatus", FieldType::Integer, 0},
                  {"bjnr", FieldType::Integer, 0},     {"soortdoc", FieldType::String, 1},    {"dagb", FieldType::String, 6},
                  {"volgnr", FieldType::Integer, 0},   {"lynnr", FieldType::Integer, 0},      {"lynnr2", FieldType::Integer, 0},
                  {"volgnr2", FieldType::Integer, 0},  {"brs", FieldType::String, 6},         {"bdatum", FieldType::Date, 0},
                  {"fdatum", FieldType::Date, 0},      {"doc", FieldType::String, 8},         {"revisie", FieldType::String, 2},
                  {"fc", FieldType::String, 1},        {"naam1", FieldType::String, 60},      {"gem", FieldType::String, 40},
                  {"kl", FieldType::String, 10},       {"comm", FieldType::String, 0},        {"ref", FieldType::String, 35},
                  {"gm", FieldType::String, 20},       {"dbbasis", FieldType::Currency, 0},   {"crbasis", FieldType::Currency, 0},
                  {"dbdoc", FieldType::Currency, 0},   {"crdoc", FieldType::Currency, 0},     {"munt", FieldType::String, 3},
                  {"koers", FieldType::Float, 0},      {"brsafp", FieldType::String, 1},      {"brsafpcode", FieldType::String, 35}};
    for (const auto &f : fields)
        CDSh.AddField(QLatin1String(f.name), f.type, f.size);
    CDSh.AddCalcField(QStringLiteral("CFdoc"), FieldType::String, 9);
    CDSh.AddCalcField(QStringLiteral("CFcomm"), FieldType::String, 255);
    CDSh.AddCalcField(QStringLiteral("CFnaamgem"), FieldType::String, 75);
    const auto f = [this](const char *name) { return &CDSh.FieldByName(QLatin1String(name)); };
    // Filled by position, so the order here has to be that of the members of m_f. Keeping the
    // pointers spares CalcColumns a lookup by name, and they are taken only after every field has
    // been declared.
    m_f = {f("doc"),   f("revisie"), f("comm"), f("ref"),   f("gm"),       f("naam1"),
           f("gem"),   f("kl"),      f("CFdoc"), f("CFcomm"), f("CFnaamgem")};
    // Set last, because CalcColumns works through the pointers in m_f.
    CDSh.SetOnCalcColumns([this](ksb::memtable::TCalcRows &rows) { CalcColumns(rows); });
}

// Fills CFdoc, CFcomm and CFnaamgem for the rows from begin up to but not including end. Each
// column is written from its first row to its last, with one value set for every row, also when
// that value is empty.
void TKSB2012Form::CalcColumns(ksb::memtable::TCalcRows &rows)
{
    // A column at a time (all lines after a load, one after a change): an account's
    // history runs to tens of thousands of lines, and reading each line's fields by name
    // cost more than the texts themselves. One buffer composes the texts of every line.
    const size_t begin = rows.begin(), end = rows.end();
    CellText cell;
    ksb::session::CalcDocumentNumbers(rows, *m_f.doc, *m_f.revisie, *m_f.CFdoc);
    {
        const auto comm = rows.texts(*m_f.comm), ref = rows.texts(*m_f.ref), gm = rows.texts(*m_f.gm);
        auto out = rows.textWriter(*m_f.CFcomm);
        // Room for every cell at once (their parts, the labels and line breaks between
        // them): the column then grows once, not copy after copy.
        size_t units = 0;
        // The 13 is the most that is added to the parts: 6 for "Ref : ", 5 for "Gm : " and 2
        // carriage returns in front of them. A comment of 20 and a reference of 10 characters
        // reserve 43 and use 37. Breaks inside the comment are already counted in its own length,
        // and no cell counts for more than the 255 it is cut to.
        for (size_t r = begin; r < end; ++r)
            units += std::min<size_t>(255, size_t(comm[r].size() + ref[r].size() + gm[r].size()) + 13);
        out.reserve(units);
        for (size_t r = begin; r < end; ++r) {
            commentCell(cell, comm[r], ref[r], gm[r]);
            // The text is cut only after it has been composed in full, so with a long comment it
            // is the reference and the communication at the end that fall away first.
            out.set(r, cell.view().left(255));
        }
    }
    const auto naam1 = rows.texts(*m_f.naam1), gem = rows.texts(*m_f.gem), kl = rows.texts(*m_f.kl);
    auto out = rows.textWriter(*m_f.CFnaamgem);
    size_t units = 0;
    // The 5 stands for ", " and " (" and ")". For "Garage", "Gent" and "1200" the parts are 14
    // long and the cell "Garage, Gent (1200)" is 19. The parts are measured untrimmed, so the room
    // can be a little too large but not too small.
    for (size_t r = begin; r < end; ++r)
        if (!naam1[r].isEmpty())
            units += std::min<size_t>(75, size_t(naam1[r].size() + gem[r].size() + kl[r].size()) + 5);
    out.reserve(units);
    for (size_t r = begin; r < end; ++r) {
        // The name, its town when given, and the relation's number in brackets.
        const QStringView naam = naam1[r].trimmed();
        // Without a name the cell stays empty, even when the line has a town or a number.
        if (naam.isEmpty()) {
            out.set(r, QStringView());
            continue;
        }
        cell.clear();
        cell += naam;
        if (const QStringView town = gem[r].trimmed(); !town.isEmpty()) {
            cell += u", ";
            cell += town;
        }
        cell += u" (";
        cell += kl[r].trimmed();
        cell += u')';
        out.set(r, cell.view().left(75));
    }
}

QWidget *TKSB2012Form::BuildMatchingBar()
{
    BTNaanduiden = roundButton("BTNaanduiden", "add.svg", QStringLiteral("Aanduiden om af te punten"));
    BTNRemoveFromAfpunting = roundButton("BTNRemoveFromAfpunting", "minus.svg", QStringLiteral("Aanduiding wissen"));
    BTNafpunten = roundButton("BTNafpunten", "ok.svg", QStringLiteral("Aangeduide lijnen afpunten"));
    BTNopenen = roundButton("BTNopenen", "open.svg", QStringLiteral("Document openen"));
    BTNdeleteAfpunting2 = roundButton("BTNdeleteAfpunting2", "delete.svg", QStringLiteral("Afpunting verwijderen"));
    BTNallesafpunten = roundButton("BTNallesafpunten", "ok_green.svg", QStringLiteral("Alle openstaande lijnen afpunten"));
    // The three marking buttons share this parent so that StelKnoppenIn can switch them off at
    // once: in Qt a child of a disabled widget stays disabled, whatever its own setting.
    LTAfpunten = new QWidget;
    LTAfpunten->setObjectName(QStringLiteral("LTAfpunten"));
    auto *group = new QHBoxLayout(LTAfpunten);
    group->setContentsMargins(0, 0, 0, 0);
    for (QPushButton *b : {BTNaanduiden, BTNRemoveFromAfpunting, BTNafpunten})
        group->addWidget(b);
    auto *bar = new QWidget;
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 0, 4, 0);
    row->addWidget(new QLabel(QStringLiteral("Manueel Afpunten :")));
    for (QWidget *w : std::initializer_list<QWidget *>{LTAfpunten, BTNopenen, BTNdeleteAfpunting2, BTNallesafpunten})
        row->addWidget(w);
    row->addStretch();
    // Text and visibility are set by ShowAfpuntTotaal; the label and both amounts are hidden as
    // long as no line is marked.
    LBLafptotaal = new QLabel(QStringLiteral("Afpunttotaal :"));
    LBLafptotaal->setObjectName(QStringLiteral("LBLafptotaal"));
    EDAfpuntDebet = AmountEdit("EDAfpuntDebet");
    EDAfpuntCredit = AmountEdit("EDAfpuntCredit");
    for (QWidget *w : std::initializer_list<QWidget *>{LBLafptotaal, EDAfpuntDebet, EDAfpuntCredit})
        row->addWidget(w);
    return bar;
}

// The left half describes the current line and is filled by ToonLijn; the totals on the right
// cover all loaded lines and are filled by TelTotalen.
QWidget *TKSB2012Form::BuildDetailPanel()
{
    auto *panel = new QWidget;
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(4, 0, 4, 0);
    EDbedrag = NamedEdit("EDbedrag", true);
    EDkoers = NamedEdit("EDkoers", true);
    EDafpcode = NamedEdit("EDafpcode", true);
    BTNzoekafpcode = roundButton("BTNzoekafpcode", "search.svg", QStringLiteral("Alle lijnen met deze afpuntcode"));
    BTNwijzigcomm = roundButton("BTNwijzigcomm", "edit.svg", QStringLiteral("Commentaar wijzigen"));
    grid->addWidget(new QLabel(QStringLiteral("Geboekt Bedrag : ")), 0, 0);
    grid->addWidget(EDbedrag, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Aan een Koers van :")), 1, 0);
    grid->addWidget(EDkoers, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Afpuntcode : ")), 0, 2);
    grid->addWidget(EDafpcode, 0, 3);
    auto *codeButtons = new QHBoxLayout;
    codeButtons->addWidget(BTNzoekafpcode);
    codeButtons->addWidget(BTNwijzigcomm);
    codeButtons->addStretch();
    grid->addLayout(codeButtons, 1, 3);
    LBLmu1 = ksb::session::CurrencyLabel("LBLmu1");
    LBLmu2 = ksb::session::CurrencyLabel("LBLmu2");
    grid->setColumnStretch(4, 1);
    ksb::session::AddTotals(grid, 0, 5, EDtotdb, EDtotcr, EDsaldb, EDsalcr, LBLmu1, LBLmu2);
    return panel;
}

QWidget *TKSB2012Form::BuildSelectionTab()
{
    BTNper = textButton("BTNper", QStringLiteral("Selecteer Periode"));
    CHBvan = NamedCheck("CHBvan", QStringLiteral("Van : "));
    CHBtot = NamedCheck("CHBtot", QStringLiteral("Tot : "));
    EDvan = NamedDateEdit("EDvan");
    EDtot = NamedDateEdit("EDtot");
    // The position of an entry carries its meaning: HaalHistoriek translates it through its table
    // of statuses, and MatchingMode and ZoekAfpCode rely on 1 being the finally posted documents.
    // A new entry in between changes all three.
    CBstatus = NamedCombo("CBstatus", {QStringLiteral("Alle Documenten"), QStringLiteral("Enkel de defintief geboekte Documenten"),
                                       QStringLiteral("Enkel de voorlopig geboekte Documenten"),
                                       QStringLiteral("Enkel de nieuwe Documenten")});
    // Here too the position counts: HaalHistoriek sends "N" for 1, "J" for 2 and an empty text for
    // the first entry, and MatchingMode tests for 1.
    CBafp = NamedCombo("CBafp", {QStringLiteral("Alle Boekingen"), QStringLiteral("Enkel de Niet-Afgepunte Boekingen"),
                                 QStringLiteral("Enkel de Afgepunte Boekingen")});
    // The index goes to the server unchanged as the sort order, so entries can't be reordered on
    // this side alone.
    CBsorted = NamedCombo("CBsorted", {QStringLiteral("Boekingsdatum"), QStringLiteral("Documentdatum"),
                                       QStringLiteral("Documentnummer"), QStringLiteral("Afpuntcode"),
                                       QStringLiteral("Boekingsdatum (omgekeerd)"), QStringLiteral("Klant/Leveranciers")});
    CHBaan = NamedCheck("CHBaan", QStringLiteral("AAN"));
    CHBver = NamedCheck("CHBver", QStringLiteral("VER"));
    CHBfin = NamedCheck("CHBfin", QStringLiteral("FIN"));
    CHBdiv = NamedCheck("CHBdiv", QStringLiteral("DIV"));
    CHBvo = NamedCheck("CHBvo", QStringLiteral("VO"));
    auto *kinds = new QGroupBox(QStringLiteral("Dagboeken"));
    auto *kindsLayout = new QHBoxLayout(kinds);
    // CHBvo sits among the journals but travels separately: CheckedKinds covers the first four
    // boxes, while HaalHistoriek sends this one in its own field VO.
    for (QCheckBox *b : {CHBaan, CHBver, CHBfin, CHBdiv, CHBvo}) {
        b->setChecked(true);
        kindsLayout->addWidget(b);
    }
    EDaantal = NamedEdit("EDaantal", false);
    EDaantal->setValidator(new QIntValidator(1, 9999999, EDaantal));
    EDaantal->setMaximumWidth(70);
    BTNprior = textButton("BTNprior", QStringLiteral("<"));
    BTNnext = textButton("BTNnext", QStringLiteral(">"));
    CHBgetall = NamedCheck("CHBgetall", QStringLiteral("Allemaal Ophalen"));
    QGroupBox *paging = ksb::session::PagingGroup(EDaantal, BTNprior, BTNnext, CHBgetall);
    BTNreset = textButton("BTNreset", QStringLiteral("Reset Selecties"));
    BTNzoek = textButton("BTNzoek", QStringLiteral("Zoek (F5)"));

    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    grid->addWidget(BTNper, 0, 0, 1, 2);
    grid->addWidget(CHBvan, 1, 0);
    grid->addWidget(EDvan, 1, 1);
    grid->addWidget(CHBtot, 2, 0);
    grid->addWidget(EDtot, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Boekingen : ")), 0, 2);
    grid->addWidget(CBstatus, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("Afpuntingen : ")), 1, 2);
    grid->addWidget(CBafp, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Gesorteerd : ")), 2, 2);
    grid->addWidget(CBsorted, 2, 3);
    grid->addWidget(kinds, 0, 4, 3, 1);
    grid->addWidget(paging, 0, 5, 3, 1);
    grid->addWidget(BTNreset, 0, 6);
    grid->addWidget(BTNzoek, 1, 6, 2, 1);
    grid->setColumnStretch(3, 1);
    return page;
}

QWidget *TKSB2012Form::BuildSearchTab()
{
    EDzoek = NamedEdit("EDzoek", false);
    EDzoekafpcode = NamedEdit("EDzoekafpcode", false);
    EDzoekbedrag = NamedEdit("EDzoekbedrag", false);
    EDafwijking = NamedEdit("EDafwijking", false);
    for (QLineEdit *e : {EDzoekbedrag, EDafwijking}) {
        auto *v = new QDoubleValidator(-1e12, 1e12, 2, e);
        // The C locale makes the point the decimal sign, as in the "0.00" that ResetSelecties
        // fills in. Under the system's locale, one with a decimal comma would judge that same text
        // differently.
        v->setLocale(QLocale::c());
        e->setValidator(v);
        e->setAlignment(Qt::AlignRight);
        e->setMaximumWidth(120);
    }
    BTNzoek2 = textButton("BTNzoek2", QStringLiteral("Zoek (F5)"));
    auto *amounts = new QGroupBox(QStringLiteral("Bedrag"));
    auto *amountLayout = new QGridLayout(amounts);
    amountLayout->addWidget(new QLabel(QStringLiteral("Bedrag : ")), 0, 0);
    amountLayout->addWidget(EDzoekbedrag, 0, 1);
    amountLayout->addWidget(new QLabel(QStringLiteral("Afwijking : ")), 1, 0);
    amountLayout->addWidget(EDafwijking, 1, 1);
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    grid->addWidget(new QLabel(QStringLiteral("Klant/Leverancier/Referentie/Commentaar....")), 0, 0);
    grid->addWidget(EDzoek, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Afpuntcode")), 1, 0);
    grid->addWidget(EDzoekafpcode, 1, 1);
    grid->addWidget(amounts, 0, 2, 2, 1);
    grid->addWidget(BTNzoek2, 0, 3, 2, 1);
    grid->setColumnStretch(1, 1);
    return page;
}

// Builds two pages in one call: the functions page is the return value, the page for locking and
// accepting comes back through lockPage.
QWidget *TKSB2012Form::BuildFunctionTabs(QWidget *&lockPage)
{
    BTNdeleteafpunting = textButton("BTNdeleteafpunting", QStringLiteral("Verwijderen Afpunting"));
    auto *functions = new QWidget;
    auto *fl = new QHBoxLayout(functions);
    fl->addWidget(BTNdeleteafpunting);
    fl->addStretch();

    BTNblokkeren = textButton("BTNblokkeren", QStringLiteral("Blokkeren"));
    BTNaccept = textButton("BTNaccept", QStringLiteral("Document Snel-Accepteren"));
    BTNrejectsnel = textButton("BTNrejectsnel", QStringLiteral("Document Snel Weigeren"));
    BTNreject = textButton("BTNreject", QStringLiteral("Document Weigeren"));
    BTNaccdata = textButton("BTNaccdata", QStringLiteral("Bekijk Historiek"));
    lockPage = ksb::session::LockAcceptPage(BTNblokkeren, BTNaccept, BTNrejectsnel, BTNreject, BTNaccdata);
    return functions;
}

void TKSB2012Form::ConnectActions()
{
    // Wraps an action so that it runs inside runReportingFailure with this window as parent. The
    // action is copied into the returned lambda, because the connection lives on after
    // ConnectActions has returned.
    const auto guarded = [this](auto action) {
        return [this, action] { ksb::session::runReportingFailure([&] { action(); }, this); };
    };
    for (QPushButton *b : {BTNzoek, BTNzoek2})
        connect(b, &QPushButton::clicked, this, guarded([this] { Zoek(); }));
    connect(BTNnext, &QPushButton::clicked, this, guarded([this] { VolgendePagina(); }));
    connect(BTNprior, &QPushButton::clicked, this, guarded([this] { VorigePagina(); }));
    connect(BTNreset, &QPushButton::clicked, this, guarded([this] {
                ResetSelecties();
                Zoek();
            }));
    connect(BTNper, &QPushButton::clicked, this, guarded([this] { KiesPeriode(); }));
    // A date that is switched off is greyed and no longer counts: HaalHistoriek then sends -1 in
    // its place.
    connect(CHBvan, &QCheckBox::toggled, EDvan, &QWidget::setEnabled);
    connect(CHBtot, &QCheckBox::toggled, EDtot, &QWidget::setEnabled);
    // Both boxes decide MatchingMode, so the matching buttons follow a new choice at once, while
    // the rows change only at the next search.
    for (QComboBox *c : {CBafp, CBstatus})
        connect(c, &QComboBox::currentIndexChanged, this, [this] { StelKnoppenIn(); });
    connect(BTNaanduiden, &QPushButton::clicked, this, guarded([this] { Aanduiden(); }));
    connect(BTNRemoveFromAfpunting, &QPushButton::clicked, this, guarded([this] { RemoveFromAfpunting(); }));
    connect(BTNafpunten, &QPushButton::clicked, this, guarded([this] { Afpunten(); }));
    connect(BTNallesafpunten, &QPushButton::clicked, this, guarded([this] { AllesAfpunten(); }));
    for (QPushButton *b : {BTNdeleteAfpunting2, BTNdeleteafpunting})
        connect(b, &QPushButton::clicked, this, guarded([this] { AfpuntingVerwijderen(); }));
    connect(BTNzoekafpcode, &QPushButton::clicked, this, guarded([this] { ZoekAfpCode(); }));
    connect(BTNwijzigcomm, &QPushButton::clicked, this, guarded([this] { WijzigComm(); }));
    connect(BTNopenen, &QPushButton::clicked, this, guarded([this] { OpenenDoc(); }));
    // A double click follows the state of the button, so the conditions for opening need to be
    // kept in StelKnoppenIn only.
    connect(GRIDh, &QTableView::doubleClicked, this, guarded([this] {
                if (BTNopenen->isEnabled())
                    OpenenDoc();
            }));
    connect(BTNblokkeren, &QPushButton::clicked, this, guarded([this] { Blokkeren(); }));
    // The quick buttons send only a status, 1 to accept and -1 to reject; Weigeren sends -1 as
    // well, but asks for a reason first.
    connect(BTNaccept, &QPushButton::clicked, this, guarded([this] { Accepteren(1); }));
    connect(BTNrejectsnel, &QPushButton::clicked, this, guarded([this] { Accepteren(-1); }));
    connect(BTNreject, &QPushButton::clicked, this, guarded([this] { Weigeren(); }));
    connect(BTNaccdata, &QPushButton::clicked, this, guarded([this] { BekijkAcceptHistoriek(); }));
    connect(&DSRar, &ksb::memtable::TDataSource::dataChanged, this, guarded([this] { LedgerRowChanged(); }));
    ksb::session::FollowGridRow(GRIDh, CDSh, this, [this] { ToonLijn(); });
    // A view gets a new selection model when its model is set, so this connection has to be made
    // after the grid has received m_model, and again should the model ever be replaced.
    connect(GRIDh->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { SelectionChanged(); });
}

void TKSB2012Form::SetCaption(const QString &brs, const QString &oms)
{
    setWindowTitle(QStringLiteral("Historiek Grootboekrekening : ") + brs.trimmed() + QStringLiteral(" - ") + oms.trimmed());
}

// Follows a ledger list: from here on the account is the one on the list's current row, and moving
// in the list reads another history. With pDirectOpen false nothing is read until the user
// searches or the row changes.
void TKSB2012Form::StelInAR(TFDMemTable *pDS, bool pDirectOpen, bool pCanOpenDoc)
{
    // While this is set LedgerRowChanged does nothing. Attaching the data source can therefore not
    // start a search of its own, ahead of the choice made with pDirectOpen.
    Opstarten = true;
    m_ledger = pDS;
    DSRar.SetDataSet(pDS);
    if (m_ledger && m_ledger->Active() && m_ledger->RecNo() > 0)
        SetCaption(fieldText(*m_ledger, "brs"), fieldText(*m_ledger, "oms"));
    Origin = QStringLiteral("AR");
    CanOpenDoc = pCanOpenDoc;
    Opstarten = false;
    if (pDirectOpen)
        Zoek();
}

// Shows one fixed account, given as text. The origin "STAT" makes LedgerRowChanged and MoveLedger
// return at once, so F7 and F8 have no effect in this mode.
void TKSB2012Form::StelInSTAT(const QString &pBrs, const QString &pOms, bool pDirectOpen, bool pCanOpenDoc)
{
    Opstarten = true;
    CurrBrs = pBrs;
    CurrOms = pOms;
    SetCaption(pBrs, pOms);
    Origin = QStringLiteral("STAT");
    CanOpenDoc = pCanOpenDoc;
    Opstarten = false;
    if (pDirectOpen)
        Zoek();
}

// Called for each change DSRar reports. It acts only in "AR" mode with a current row, and goes
// through Zoek, so another account starts at its first page.
void TKSB2012Form::LedgerRowChanged()
{
    if (Opstarten || Origin != QLatin1String("AR") || !m_ledger || !m_ledger->Active() || m_ledger->RecNo() <= 0)
        return;
    SetCaption(fieldText(*m_ledger, "brs"), fieldText(*m_ledger, "oms"));
    Zoek();
}

// In "AR" mode the account is read from the ledger list at the moment of asking, not remembered,
// so a request goes out for the row the list is on now. Without a current row the result is an
// empty text.
QString TKSB2012Form::Rekening() const
{
    if (Origin == QLatin1String("AR"))
        return m_ledger && m_ledger->Active() && m_ledger->RecNo() > 0 ? fieldText(*m_ledger, "brs").trimmed() : QString();
    return CurrBrs.trimmed();
}

int TKSB2012Form::PageSize() const
{
    // An emptied field gives 0, as does text that is no number.
    return EDaantal->text().toInt();
}

// Record numbers start at 1; 0 or less means there is no current line. The actions on a line test
// this before they read a field.
bool TKSB2012Form::OnLine() const
{
    return CDSh.Active() && CDSh.RecNo() > 0;
}

// Matching by hand is offered only while the filters show unmatched lines of finally posted
// documents, index 1 in both boxes.
bool TKSB2012Form::MatchingMode() const
{
    return CBafp->currentIndex() == 1 && CBstatus->currentIndex() == 1;
}

QString TKSB2012Form::CheckedKinds() const
{
    return ksb::session::JournalKinds(CHBaan, CHBver, CHBfin, CHBdiv);
}

QList<int> TKSB2012Form::SelectedRecords() const
{
    return ksb::session::SelectedRecords(GRIDh);
}

// Restores the filters but does not search; the Reset button calls Zoek itself afterwards. The
// range of -1 and -1 stands until Zoek works out a page.
void TKSB2012Form::ResetSelecties()
{
    CurrFrom = -1;
    CurrTo = -1;
    EDaantal->setText(QString::number(ClientVar::AantalRecords));
    PC->setCurrentIndex(0);
    CHBvan->setChecked(true);
    CHBtot->setChecked(true);
    // The toggled signal comes only when a box changes, so the dates are enabled here directly
    // rather than through the connection.
    EDvan->setEnabled(true);
    EDtot->setEnabled(true);
    EDvan->setDate(ksb::rtl::toQDate(ClientVar::BJVanDatum));
    EDtot->setDate(ksb::rtl::toQDate(ClientVar::BJTotDatum));
    for (QCheckBox *b : {CHBaan, CHBver, CHBfin, CHBdiv})
        b->setChecked(true);
    // Index 1 in both boxes brings the window into MatchingMode, so unmatched, finally posted
    // lines are the starting point.
    CBafp->setCurrentIndex(1);
    CBstatus->setCurrentIndex(1);
    CBsorted->setCurrentIndex(0);
    EDzoek->clear();
    EDzoekafpcode->clear();
    EDzoekbedrag->setText(QStringLiteral("0.00"));
    EDafwijking->setText(QStringLiteral("0.00"));
}

// The list and both totals belong together: a total left behind without its lines would let
// StelKnoppenIn judge the balance of lines that are no longer marked.
void TKSB2012Form::WisAfpuntSelectie()
{
    AfpuntDebet = AfpuntCredit = 0;
    SelRecordList.clear();
    ShowAfpuntTotaal();
}

void TKSB2012Form::ShowAfpuntTotaal()
{
    EDAfpuntDebet->setText(moneyText(AfpuntDebet));
    EDAfpuntCredit->setText(moneyText(AfpuntCredit));
    // Rounded before it is compared with 0, because sums of doubles can leave a tiny remainder. A
    // debit of 150 against a credit of 100 puts the difference of 50 in brackets in the label;
    // equal sides show the plain label.
    const double d = RoundDec(AfpuntDebet - AfpuntCredit, ClientVar::DefaultDec);
    LBLafptotaal->setText(d != 0 ? QStringLiteral("Afpunttotaal (") + moneyText(d) + QStringLiteral(") : ")
                                 : QStringLiteral("Afpunttotaal :"));
    // Depends on marked lines, not on the amounts. The totals SelectionChanged sets for a single
    // selected line thus stay hidden, though StelKnoppenIn does use them.
    const bool show = !SelRecordList.isEmpty();
    for (QWidget *w : std::initializer_list<QWidget *>{LBLafptotaal, EDAfpuntDebet, EDAfpuntCredit})
        w->setVisible(show);
}

// Reads the lines for the current range and puts the cursor at pRecNo; callers pass -1 when there
// is no place to return to. The filters are taken from the controls at each call, so paging or F5
// also applies what was changed since the last search.
void TKSB2012Form::HaalHistoriek(int pRecNo)
{
    // Marks are record numbers of the rows about to go; kept, they would point at other lines
    // after the read.
    WisAfpuntSelectie();
    // Closed before the request goes out, so a failed or refused read leaves an empty grid instead
    // of lines that no longer fit the filters. The ToonLijn that follows clears the details and
    // switches off the buttons that need a line.
    CDSh.Close();
    ToonLijn();
    if (!m_dm)
        return;
    auto sel = ksb::datasnap::makeRecord<THT2Sel>();
    sel->Brs = Rekening();
    sel->Afp = CBafp->currentIndex() == 1 ? QStringLiteral("N") : CBafp->currentIndex() == 2 ? QStringLiteral("J") : QString();
    sel->Bedrag = ksb::ui::typedAmount(EDzoekbedrag);
    sel->Afwijking = ksb::ui::typedAmount(EDafwijking);
    sel->VO = CHBvo->isChecked();
    sel->VanDatum = CHBvan->isChecked() ? dateOf(EDvan) : -1;
    sel->TotDatum = CHBtot->isChecked() ? dateOf(EDtot) : -1;
    sel->SoortDoc = CheckedKinds();
    sel->Zoek = EDzoek->text().trimmed().isEmpty() ? QString() : MakeSearchPattern(EDzoek->text(), false);
    sel->AfpCode = EDzoekafpcode->text().trimmed();
    // Translates the box's index to the status sent: 0 (all) to -1, 1 (final) to 2, 2
    // (provisional) to 1 and 3 (new) to 0. The clamp turns a box without a choice, index -1, into
    // "all".
    static const int statuses[] = {-1, 2, 1, 0};
    sel->Status = statuses[std::clamp(CBstatus->currentIndex(), 0, 3)];
    sel->Sorted = CBsorted->currentIndex();
    sel->FromRecords = CurrFrom;
    sel->ToRecords = CurrTo;
    auto proxy = m_dm->GetKSBServerMethodsClient(false);
    if (!proxy)
        return;
    std::unique_ptr<TResult> result;
    const auto sets = proxy->B_HT2_Get(sel.get(), result);
    TFDMemTable *rows = sets ? sets->GetDataSet(QStringLiteral("QRY")) : nullptr;
    if (!result || !result->IsSuccess || !rows)
        return;
    // The table lives inside sets, which ends with this method, so its rows can be moved into CDSh
    // instead of copied.
    ToonHistoriek(std::move(*rows), pRecNo);
}

void TKSB2012Form::ToonHistoriek(const TFDMemTable &rows, int pRecNo)
{
    // ApplyRowHeights adds to this list and uses its index as the grid row, so it has to start
    // empty at each load.
    ILHeights.clear();
    CDSh.AppendData(rows);
    ToonGeladen(pRecNo);
}

void TKSB2012Form::ToonHistoriek(TFDMemTable &&rows, int pRecNo)
{
    ILHeights.clear();
    CDSh.AppendData(std::move(rows));
    ToonGeladen(pRecNo);
}

// The shared end of both ToonHistoriek overloads, run once the rows are in CDSh.
void TKSB2012Form::ToonGeladen(int pRecNo)
{
    ksb::session::RecordPages{CurrFrom, CurrTo, CurrPage}.ShowButtons(CDSh.RecordCount(), PageSize(), BTNprior, BTNnext);
    TelTotalen();
    ApplyRowHeights();
    CDSh.RestoreRecNo(pRecNo);
    // Record numbers count from 1 and model rows from 0, so record 5 is row 4. Column 3 is the
    // first one with text, after the three icon columns.
    if (CDSh.RecNo() > 0)
        GRIDh->selectionModel()->setCurrentIndex(m_model->index(CDSh.RecNo() - 1, 3),
                                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Called directly as well, because an empty list or an unchanged current row gives no signal
    // from the grid, and details and buttons would stay as they were.
    ToonLijn();
}

void TKSB2012Form::ApplyRowHeights()
{
    // The height of a row follows the lines of its comment cell; only rows of more than
    // one line are set, so a long list of plain lines costs nothing here.
    const int standard = ClientVar::GridRowHeight > 0 ? ClientVar::GridRowHeight : 26;
    GRIDh->verticalHeader()->setDefaultSectionSize(standard);
    ILHeights.reserve(CDSh.RecordCount());
    // Read in place, in the grid's order, without moving the cursor.
    const int comm = CDSh.FieldByName(QStringLiteral("CFcomm")).Index();
    const int count = CDSh.RecordCount();
    for (int row = 0; row < count; ++row) {
        const QStringView text = CDSh.utf16View(row, comm);
        // Lines are separated by a carriage return, so one more than their number is the count of
        // lines. "a\rb" counts 2 and, at the standard height of 26, gives a row of 52.
        ILHeights << (text.isEmpty() ? 1 : int(text.count(u'\r')) + 1);
    }
    QHeaderView *rows = GRIDh->verticalHeader();
    // Updates are held back during the loop, so the header is repainted once instead of after each
    // resized row.
    rows->setUpdatesEnabled(false);
    for (int row = 0; row < ILHeights.size(); ++row)
        if (ILHeights[row] > 1)
            rows->resizeSection(row, ILHeights[row] * standard);
    rows->setUpdatesEnabled(true);
}

// Adds up what is in CDSh only. When the history is read in pages, the totals and balances are
// those of the page shown, not of the whole account.
void TKSB2012Form::TelTotalen()
{
    ksb::session::ShowTotals(ksb::session::SumLines(CDSh), EDtotdb, EDtotcr, EDsaldb, EDsalcr);
}

void TKSB2012Form::ToonLijn()
{
    EDbedrag->clear();
    EDkoers->clear();
    EDafpcode->clear();
    if (OnLine()) {
        // Debit and credit of the document are added into one amount, followed by the currency of
        // the line: dbdoc 0 and crdoc 250 in EUR show as 250 with two decimals and "EUR".
        EDbedrag->setText(ksb::rtl::FormatFloat(QStringLiteral("#,##0.00"),
                                                fieldNumber(CDSh, "dbdoc") + fieldNumber(CDSh, "crdoc")) +
                          u' ' + fieldText(CDSh, "munt"));
        EDkoers->setText(ksb::rtl::FormatFloat(ClientVar::FormatKoers, fieldNumber(CDSh, "koers")));
        EDafpcode->setText(fieldText(CDSh, "brsafpcode").trimmed());
    }
    StelKnoppenIn();
}

void TKSB2012Form::SelectionChanged()
{
    // As soon as lines are marked the totals belong to them, and clicking through the grid must
    // not overwrite them.
    if (SelRecordList.isEmpty()) {
        // With no lines marked, the totals follow the grid's selection: one line shows its
        // own amounts, several rows none (their balance is checked when they are matched).
        const QList<int> rows = SelectedRecords();
        AfpuntDebet = AfpuntCredit = 0;
        if (rows.size() == 1 && OnLine()) {
            AfpuntDebet = fieldNumber(CDSh, "dbdoc");
            AfpuntCredit = fieldNumber(CDSh, "crdoc");
        }
        ShowAfpuntTotaal();
    }
    StelKnoppenIn();
}

// Switches off everything that needs a line, then switches on what the current line, the user's
// level and the filters allow. It has to be called after every change to one of these or to the
// marks and their totals.
void TKSB2012Form::StelKnoppenIn()
{
    for (QWidget *w : std::initializer_list<QWidget *>{LTAfpunten, BTNopenen, BTNdeleteAfpunting2, BTNdeleteafpunting,
                                                       BTNzoekafpcode, BTNwijzigcomm, BTNallesafpunten})
        w->setEnabled(false);
    const bool user = atUserLevel();
    for (QPushButton *b : {BTNblokkeren, BTNaccept, BTNrejectsnel, BTNreject})
        b->setEnabled(user && OnLine());
    BTNaccdata->setEnabled(OnLine());
    if (!OnLine())
        return;
    BTNopenen->setEnabled(CanOpenDoc);
    if (MatchingMode() && user) {
        LTAfpunten->setEnabled(true);
        BTNallesafpunten->setEnabled(true);
        // A line can be either marked or unmarked, so exactly one of the two buttons is active.
        // The current record number decides, also when several rows are selected.
        const bool marked = SelRecordList.contains(CDSh.RecNo());
        BTNaanduiden->setEnabled(!marked);
        BTNRemoveFromAfpunting->setEnabled(marked);
        // Marked lines have to balance before they can be matched. With several rows selected and
        // none marked both totals are 0, so the button is active and MatchLines judges the
        // balance; a single selected line with an amount on one side keeps it off.
        BTNafpunten->setEnabled(RoundDec(AfpuntDebet - AfpuntCredit, ClientVar::DefaultDec) == 0);
    }
    const bool matched = fieldText(CDSh, "brsafp").trimmed() == QLatin1String("J");
    BTNdeleteAfpunting2->setEnabled(matched && user);
    BTNdeleteafpunting->setEnabled(matched && user);
    BTNzoekafpcode->setEnabled(true);
    BTNwijzigcomm->setEnabled(user);
}

void TKSB2012Form::Zoek()
{
    // The helper is a temporary that works on the three page members themselves; HaalHistoriek
    // then reads the range back from CurrFrom and CurrTo.
    ksb::session::RecordPages{CurrFrom, CurrTo, CurrPage}.First(CHBgetall->isChecked(), PageSize());
    HaalHistoriek(-1);
}

void TKSB2012Form::VolgendePagina()
{
    ksb::session::RecordPages{CurrFrom, CurrTo, CurrPage}.Next(PageSize());
    HaalHistoriek(-1);
}

void TKSB2012Form::VorigePagina()
{
    // Before the first search (no page yet) there is nothing to go back to.
    if (!ksb::session::RecordPages{CurrFrom, CurrTo, CurrPage}.Prior(PageSize()))
        return;
    HaalHistoriek(-1);
}

void TKSB2012Form::KiesPeriode()
{
    ksb::session::PickPeriod(m_dm, this, EDvan, EDtot, CHBvan, CHBtot);
}

void TKSB2012Form::Aanduiden()
{
    if (!OnLine())
        return;
    // Works directly on the list and both totals, so these stay in step; display and buttons have
    // to be refreshed afterwards by the two calls below.
    ksb::session::MarkedLines{SelRecordList, AfpuntDebet, AfpuntCredit}.Mark(CDSh, SelectedRecords(),
                                                                             QStringLiteral("brsafp"));
    ShowAfpuntTotaal();
    StelKnoppenIn();
}

void TKSB2012Form::RemoveFromAfpunting()
{
    if (!OnLine())
        return;
    ksb::session::MarkedLines{SelRecordList, AfpuntDebet, AfpuntCredit}.Unmark(CDSh, SelectedRecords(),
                                                                               QStringLiteral("brsafp"), false);
    ShowAfpuntTotaal();
    StelKnoppenIn();
}

void TKSB2012Form::Afpunten()
{
    if (!CDSh.Active())
        return;
    // Kept apart because SelRecordList may be filled from the grid's selection just below. After a
    // cancel the old list returns, empty if nothing was marked, and SelectionChanged goes on
    // following the selection.
    const QList<int> marked = SelRecordList;
    if (SelRecordList.isEmpty())
        SelRecordList = SelectedRecords();
    // The named fields are the ones passed along for each line. The callback makes the server
    // call, and gives null when there is no data module or connection.
    const auto outcome = ksb::session::MatchLines(
        this, CDSh, SelRecordList, {QStringLiteral("brs"), QStringLiteral("bjnr"), QStringLiteral("soortdoc"), QStringLiteral("dagb"), QStringLiteral("volgnr"), QStringLiteral("lynnr"), QStringLiteral("lynnr2")},
        [this](QIODevice *stream) -> std::unique_ptr<TResult> {
            auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
            return proxy ? proxy->B_ManueelAfpuntenBrs(true, stream) : nullptr;
        });
    switch (outcome) {
    // Nothing has changed on the server, so the marks are wiped and the rows stay as they are,
    // without a new read.
    case ksb::session::MatchOutcome::Unbalanced:
        WisAfpuntSelectie();
        StelKnoppenIn();
        return;
    case ksb::session::MatchOutcome::Cancelled:
        // The marked lines stay marked, to be matched or changed still.
        SelRecordList = marked;
        StelKnoppenIn();
        return;
    case ksb::session::MatchOutcome::Matched:
        WisAfpuntSelectie();
        break;
    // The marks need no wiping here, since HaalHistoriek does that as its first step; the read
    // also shows what the server holds after the failed attempt.
    case ksb::session::MatchOutcome::NotMatched:
        break;
    }
    HaalHistoriek(-1);
}

void TKSB2012Form::AllesAfpunten()
{
    if (MsgQuestion(0, {}, QStringLiteral("Weet u zeker dat u alle openstaande boekingen wil afpunten ? "), this) != mrYes)
        return;
    auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
    if (!proxy)
        return;
    // Only the account, the journals and the period go along. The search text, the amount and the
    // code in the other filters do not limit what is matched, so this can reach more lines than
    // the grid shows.
    const auto result = proxy->B_ManueelAllesAfpuntenBrs(Rekening(), CheckedKinds(), CHBvan->isChecked() ? dateOf(EDvan) : -1,
                                                         CHBtot->isChecked() ? dateOf(EDtot) : -1);
    // A missing answer counts as a failure too. The list is read again in either case.
    if (!result || !result->IsSuccess)
        MsgErrorEx(0, {}, QStringLiteral("Alle openstaande verrichtingen konden niet worden afgepunt ! "), result.get(),
                   this);
    HaalHistoriek(-1);
}

void TKSB2012Form::AfpuntingVerwijderen()
{
    // The line is tested first, so without one the question does not appear.
    if (!OnLine() ||
        MsgQuestion(0, {}, QStringLiteral("Weet u het zeker dat u deze afpunting wenst te verwijderen ? "), this) != mrYes)
        return;
    ksb::session::RemoveLineMatching(this, m_dm, CDSh, QStringLiteral("R"));
    HaalHistoriek(-1);
}

void TKSB2012Form::ZoekAfpCode()
{
    if (!OnLine())
        return;
    EDzoekafpcode->setText(fieldText(CDSh, "brsafpcode").trimmed());
    // Lines that carry a code may already be matched, and the default choice of unmatched lines
    // would hide them, so all lines are asked for. The period, journals and other filters stay in
    // force.
    CBstatus->setCurrentIndex(1);
    CBafp->setCurrentIndex(0);
    Zoek();
}

void TKSB2012Form::WijzigComm()
{
    if (!OnLine())
        return;
    const auto text = ksb::session::AskLineComment(this, fieldText(CDSh, "comm"));
    // Only a missing answer stops here; a comment that was made empty is still an answer and is
    // sent.
    if (!text)
        return;
    // Noted before the read, which closes CDSh. It is a position and not a key: if the new list is
    // ordered differently, the cursor lands on whichever line is now in that place.
    const int at = CDSh.RecNo();
    ksb::session::SendLineComment(m_dm, CDSh, *text);
    HaalHistoriek(at);
}

void TKSB2012Form::Blokkeren()
{
    if (!OnLine() || !m_dm)
        return;
    const int at = CDSh.RecNo();
    ksb::session::LockLineDocument(*m_dm, CDSh);
    HaalHistoriek(at);
}

// Takes 1 to accept and -1 to reject, and sends an empty reason with either.
void TKSB2012Form::Accepteren(int pStatus)
{
    if (!OnLine() || !m_dm)
        return;
    const int at = CDSh.RecNo();
    ksb::session::AcceptLineDocument(*m_dm, CDSh, pStatus, QString());
    HaalHistoriek(at);
}

void TKSB2012Form::Weigeren()
{
    if (!OnLine() || !m_dm)
        return;
    // Asked before anything is sent, so leaving the question unanswered changes nothing.
    const auto reason = ksb::session::AskRejectReason(this);
    if (!reason)
        return;
    const int at = CDSh.RecNo();
    ksb::session::AcceptLineDocument(*m_dm, CDSh, -1, *reason);
    HaalHistoriek(at);
}

void TKSB2012Form::BekijkAcceptHistoriek()
{
    if (!OnLine() || !m_dm)
        return;
    ksb::session::ShowLineAcceptHistory(*m_dm, CDSh);
}

void TKSB2012Form::OpenenDoc()
{
    // A new document (status 0) is not opened from the history.
    if (OnLine() && CanOpenDoc && m_dm && fieldInt(CDSh, "status") > 0)
        m_dm->OpenenDoc(CDSh, this);
}

void TKSB2012Form::MoveLedger(bool next)
{
    if (Origin != QLatin1String("AR") || !m_ledger || !m_ledger->Active())
        return;
    // The old lines go before the row moves. After a move the ledger's own signal runs
    // LedgerRowChanged and thereby the search; where the row can't move no such signal comes,
    // hence the direct call below.
    CDSh.Close();
    // At either end of the list the row stays; the same account is read again.
    if (!ksb::session::MoveListRow(*m_ledger, next))
        LedgerRowChanged();
}

void TKSB2012Form::keyReleaseEvent(QKeyEvent *event)
{
    ksb::session::runReportingFailure(
        [&] {
            switch (event->key()) {
            case Qt::Key_Escape: close(); break;
            // Reads the same page again and keeps the current line, whereas the search buttons go
            // through Zoek and start at the first page.
            case Qt::Key_F5: HaalHistoriek(CDSh.Active() ? CDSh.RecNo() : -1); break;
            case Qt::Key_F7: MoveLedger(false); break;
            case Qt::Key_F8: MoveLedger(true); break;
            default: break;
            }
        },
        this);
    QDialog::keyReleaseEvent(event);
}
