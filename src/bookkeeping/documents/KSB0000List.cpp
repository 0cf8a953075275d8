// The document list of the journals browser: the list table with its calculated
// columns, the grid with its icons, alignment, row heights and column layout per kind and
// mode, and the counts on the tree and the five status panels.
#include "KSB0000.h"

#include "BookingLines.h"
#include "ClientVar.h"
#include "DOS500Objects.h"
#include "DateTime.h"
#include "Format.h"
#include "QV5Controls.h"
#include "ReportFailure.h"
#include "TableModel.h"

#include <QEvent>

#include <algorithm>
#include <array>
#include <iterator>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace ClientVar;
using ksb::memtable::FieldType;
using ksb::memtable::TableColumn;

// Declared outside the unnamed namespace on purpose: inside it, the same line would declare a
// separate function local to this file, and the call in SetupListTable would not link.
void initDocumentIcons();

namespace {

// Both values carry an opaque alpha byte in front; statusStyle masks it off before it writes the
// colour into a style sheet.
const QRgb kRed = 0xFFFF0000;
const QRgb kSeaGreen = 0xFF2E8B57;

QIcon namedIcon(const char *name)
{
    // One entry per file name, filled on first use, so painting a cell costs a hash lookup instead
    // of building a new icon. The cache has no lock, so calls have to stay on the GUI thread.
    static QHash<QString, QIcon> cache;
    const QString key = QLatin1String(name);
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.insert(key, QIcon(QStringLiteral(":/ksb/icons/") + key));
    return *it;
}

// The grid's model: the bitmap columns show their icon and no text, every cell is
// top-aligned.
class DocumentListModel : public ksb::memtable::TableModel {
public:
    using TableModel::TableModel;
    // The column numbers are positions in gridColumns: 0 to 2 and 14 hold icons, 11 the comment.
    // Moving a column there means changing the numbers here, in iconOf, LayoutGridColumns and
    // FitCommentColumn as well.
    QVariant data(const QModelIndex &index, int role) const override
    {
        const int col = index.column();
        const bool bitmap = col <= 2 || col == 14;
        // Without this the stored code, such as 2 or "J", would be painted as text beside its
        // icon.
        if (bitmap && role == Qt::DisplayRole)
            return QVariant();
        if (bitmap && role == Qt::DecorationRole)
            return iconOf(col, TableModel::data(index, RawValueRole));
        // Only the displayed text is changed. The table keeps its carriage returns, and
        // MeasureRowHeights counts those to find a row's height, so the two must agree on one line
        // break per '\r'.
        if (col == 11 && role == Qt::DisplayRole) // comment lines are kept with carriage returns
            return TableModel::data(index, role).toString().replace(u'\r', u'\n');
        if (role == Qt::TextAlignmentRole) {
            const QVariant a = TableModel::data(index, role);
            // Keeps the horizontal part of the column's alignment and drops its vertical part.
            // Right with vertical centre (0x82) becomes right with top (0x22), so in a tall row
            // every cell starts level with the comment's first line.
            const int h = a.isValid() ? a.toInt() & Qt::AlignHorizontal_Mask : Qt::AlignLeft;
            return QVariant::fromValue(int(h | Qt::AlignTop));
        }
        return TableModel::data(index, role);
    }

private:
    // Turns a stored value into an icon. An invalid QVariant means no decoration, which is the
    // result for a value outside the listed ones, such as status 3 or lockstatus 0.
    static QVariant iconOf(int col, const QVariant &v)
    {
        switch (col) {
        case 0:
            switch (v.toInt()) {
            case 0: return namedIcon("ok_red.svg");
            case 1: return namedIcon("ok_orange.svg");
            case 2: return namedIcon("ok_green.svg");
            default: return QVariant();
            }
        case 1: return v.toInt() == 1 ? QVariant(namedIcon("Lock_red.svg")) : QVariant();
        // Three outcomes: -1 gives the lock, 1 the stamp, and anything else leaves the cell empty.
        case 2:
            return v.toInt() == -1 ? QVariant(namedIcon("Lock_red.svg"))
                   : v.toInt() == 1 ? QVariant(namedIcon("stamp_green.svg"))
                                    : QVariant();
        case 14: return v.toString() == QLatin1String("J") ? QVariant(namedIcon("stamp_green.svg")) : QVariant();
        default: return QVariant();
        }
    }
};

// The order of this list fixes the column numbers used throughout the grid code. The two balance
// columns take the format passed in, so LayoutGridColumns can rebuild the list for another
// currency; debit and credit use FormatB instead, whichever format is passed.
QList<TableColumn> gridColumns(const QString &muntFormat)
{
    const QString nbsp = QString(QChar(0x00A0));
    const auto c = [](const char *f, const QString &h, Qt::Alignment a, const QString &fmt = QString()) {
        return TableColumn{QLatin1String(f), h, a, fmt};
    };
    const Qt::Alignment centre = Qt::AlignHCenter, left = Qt::AlignLeft, right = Qt::AlignRight;
    const QString amount = FormatB.isEmpty() ? QStringLiteral("#,##0.00") : FormatB;
    return {c("status", nbsp, centre),
            c("lockstatus", nbsp, centre),
            c("accstatus", nbsp, centre),
            c("CFdagb", QStringLiteral("Dagboek"), left),
            c("CFdoc", QStringLiteral("Doc.nr"), left),
            c("bdatum", QStringLiteral("Boek.datum"), centre, QStringLiteral("dd/mm/yyyy")),
            c("bs", QStringLiteral("Beginsaldo"), right, muntFormat),
            c("es", QStringLiteral("Eindsaldo"), right, muntFormat),
            c("CFvdatum", QStringLiteral("Vervaldag"), centre),
            c("brs", QStringLiteral("Rek.nr"), centre),
            c("CFnaamOfOms", QStringLiteral("Naam/omschrijving"), left),
            c("CFcomm", QStringLiteral("Naam/omschrijving/commentaar"), left),
            c("dbbasis", QStringLiteral("Debet"), right, amount),
            c("crbasis", QStringLiteral("Credit"), right, amount),
            c("klafp", nbsp, centre),
            c("CFcodanr", QStringLiteral("Coda.nr"), centre)};
}

QString statusStyle(QRgb colour)
{
    // Six hex digits padded with zeros: 0xFF2E8B57 becomes "#2e8b57". Without the padding, a
    // colour with a low red part would lose its leading digits and no longer be a valid six-digit
    // code.
    return QStringLiteral("color: #%1; font-weight: bold;").arg(colour & 0xFFFFFF, 6, 16, QLatin1Char('0'));
}

// A panel's colour changes seldom: a style sheet set again costs a new polish.
void setStatusStyle(QLabel *label, QRgb colour)
{
    const QString style = statusStyle(colour);
    if (label->styleSheet() != style)
        label->setStyleSheet(style);
}

} // namespace

// Prepares the table first and the grid second. The fields and calculated fields have to exist
// before the model and the calculation handler look them up by name, and the model has to be set
// before the selection signal is connected.
void TKSB0000Form::SetupListTable()
{
    initDocumentIcons();
    const struct {
        const char *name;
        FieldType type;
        int size;
    } fields[] = {{"bjnr", FieldType::Integer, 0},     {"soortdoc", FieldType::String, 1},
                  {"dagb", FieldType::String, 6},      {"volgnr", FieldType::Integer, 0},
                  {"doc", FieldType::String, 8},       {"revisie", FieldType::String, 1},
                  {"bdatum", FieldType::Date, 0},      {"fdatum", FieldType::Date, 0},
                  {"vdatum", FieldType::Date, 0},      {"ldatum", FieldType::Date, 0},
                  {"fc", FieldType::String, 1},        {"klnr", FieldType::String, 10},
                  {"ref", FieldType::String, 30},      {"gm", FieldType::String, 20},
                  {"munt", FieldType::String, 3},      {"koers", FieldType::Float, 0},
                  {"totaal", FieldType::Currency, 0},     {"btw", FieldType::Currency, 0},
                  {"bs", FieldType::Currency, 0},         {"es", FieldType::Currency, 0},
                  {"status", FieldType::Integer, 0},   {"lockstatus", FieldType::Integer, 0},
                  {"accstatus", FieldType::Integer, 0}, {"comm", FieldType::String, 0},
                  {"naam1", FieldType::String, 40},    {"gem", FieldType::String, 30},
                  {"btwnr", FieldType::String, 20},    {"lynnr", FieldType::Integer, 0},
                  {"lynnr2", FieldType::Integer, 0},   {"oms", FieldType::String, 40},
                  {"kode", FieldType::String, 1},      {"dbbasis", FieldType::Currency, 0},
                  {"crbasis", FieldType::Currency, 0},    {"brs", FieldType::String, 6},
                  {"klafp", FieldType::String, 1},     {"comm_d", FieldType::String, 0},
                  {"klafpcode", FieldType::String, 35}, {"brsafp", FieldType::String, 1},
                  {"brsafpcode", FieldType::String, 35}, {"codanr", FieldType::Integer, 0}};
    for (const auto &f : fields)
        CDSh.AddField(QLatin1String(f.name), f.type, f.size);
    // These columns are never read from a source; CalcColumns composes their texts from the fields
    // above. The number is the size of the string field.
    for (const auto &[name, size] : {std::pair{"CFdagb", 7}, {"CFdoc", 11}, {"CFfdatum", 10}, {"CFvdatum", 10},
                                     {"CFafp", 1}, {"CFcomm", 1000}, {"CFnaamOfOms", 40}, {"CFcodanr", 20}})
        CDSh.AddCalcField(QLatin1String(name), FieldType::String, size);
    // The handler works through this form's members, among them CurrViewLevel and the formats, so
    // what it writes depends on the form's state at the moment the rows are calculated.
    CDSh.SetOnCalcColumns([this](ksb::memtable::TCalcRows &rows) { CalcColumns(rows); });

    m_model = new DocumentListModel(&CDSh, gridColumns(QStringLiteral("#,##0.00")));
    GRIDh->setModel(m_model);
    GRIDh->setSelectionBehavior(QAbstractItemView::SelectRows);
    GRIDh->setSelectionMode(QAbstractItemView::SingleSelection);
    GRIDh->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A row is as high as its comment has lines: every line stays on its own line (cut
    // off with "..." where the column is narrow) instead of wrapping below the row's end.
    GRIDh->setWordWrap(false);
    GRIDh->verticalHeader()->hide();
    // Lets eventFilter see the viewport's resizes, which is how the name and comment columns are
    // refitted when the window changes width.
    GRIDh->viewport()->installEventFilter(this);
    // setModel gives the view a new selection model, so a connection made before it would stay
    // with the old one and never fire for this list.
    connect(GRIDh->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &current) {
        // Grid rows count from 0 and records from 1, so grid row 4 is record 5. The comparison
        // leaves the table alone when it already stands on that record.
        if (current.isValid() && CDSh.Active() && CDSh.RecNo() != current.row() + 1)
            CDSh.SetRecNo(current.row() + 1);
        // Runs for an invalid index too, so the commands are also brought up to date when the list
        // loses its current row.
        UpdateCommandStates();
    });
}

// Looks every field up by name once and keeps its address, so that CalcColumns does no name
// lookups per call. The addresses are kept for the form's further life, so the table's fields must
// stay in place once the first calculation has run.
TKSB0000Form::CalcFieldRefs::CalcFieldRefs(ksb::memtable::TFDMemTable &t)
{
    {
        const auto f = [&t](const char *name) { return &t.FieldByName(QLatin1String(name)); };
        soortdoc = f("soortdoc"), doc = f("doc"), revisie = f("revisie"), dagb = f("dagb"), vdatum = f("vdatum");
        codanr = f("codanr"), kode = f("kode"), naam1 = f("naam1"), oms = f("oms"), klafp = f("klafp");
        brsafp = f("brsafp"), fc = f("fc"), comm = f("comm"), comm_d = f("comm_d"), ref = f("ref"), munt = f("munt");
        totaal = f("totaal"), koers = f("koers");
        CFdoc = f("CFdoc"), CFdagb = f("CFdagb"), CFvdatum = f("CFvdatum"), CFcodanr = f("CFcodanr");
        CFnaamOfOms = f("CFnaamOfOms"), CFafp = f("CFafp"), CFcomm = f("CFcomm");
    }
}

TKSB0000Form::~TKSB0000Form()
{
    // The model reads the table: let it go first.
    GRIDh->setModel(nullptr);
    // A view does not own the model given to it, and this one was created without a parent, so it
    // is deleted by hand.
    delete m_model;
}

// Fills the calculated columns for the rows from begin up to, but not including, end. Row numbers
// are those of the whole table, not of the batch. The passes depend on the first one, which
// classifies the rows.
void TKSB0000Form::CalcColumns(ksb::memtable::TCalcRows &rows)
{
    // Created at the first calculation instead of in the constructor, because the fields only
    // exist after SetupListTable has added them.
    if (!m_calc)
        m_calc = std::make_unique<CalcFieldRefs>(CDSh);
    CalcFieldRefs &f = *m_calc;
    // A column at a time: each pass reads the few columns its text needs, and composes
    // each text where its column keeps it.
    const size_t begin = rows.begin(), end = rows.end();
    const auto soortdoc = rows.texts(*f.soortdoc);
    // Purchases and sales, and the lines of kind "R", once per row for every pass.
    std::vector<char> &kinds = f.kinds;
    // The buffer lives in the kept field references, so its memory is reused from call to call.
    // Assigning zeros also wipes the flags of the previous batch, which may have had another
    // length.
    kinds.assign(end - begin, 0);
    // Separate bits, because a row can be both: kind "A" with line kode "R" gives 3.
    enum : char { kAV = 1, kR = 2 };
    {
        const auto kode = rows.texts(*f.kode);
        for (size_t r = begin; r < end; ++r) {
            const QStringView kind = soortdoc[r];
            const bool av = kind.size() == 1 && (kind.front() == u'A' || kind.front() == u'V');
            const QStringView k = kode[r];
            kinds[r - begin] = char((av ? kAV : 0) | (k.size() == 1 && k.front() == u'R' ? kR : 0));
        }
    }
    // The flags start at 0 while rows start at begin: in a batch from row 500, row 503 is found at
    // position 3.
    const auto isAV = [&kinds, begin](size_t r) { return (kinds[r - begin] & kAV) != 0; };
    const auto isR = [&kinds, begin](size_t r) { return (kinds[r - begin] & kR) != 0; };
    {
        const auto dagb = rows.texts(*f.dagb);
        auto out = rows.textWriter(*f.CFdagb);
        // Room for a one-letter kind, the dash and a journal code of six characters.
        out.reserve((end - begin) * 8);
        for (size_t r = begin; r < end; ++r)
            out.set(r, {soortdoc[r], u"-", dagb[r]});
    }
    ksb::session::CalcShortDates(rows, *f.vdatum, *f.CFvdatum);
    {
        const auto codanr = rows.integers(*f.codanr);
        auto out = rows.textWriter(*f.CFcodanr);
        out.reserve((end - begin) * 8);
        for (size_t r = begin; r < end; ++r) {
            const int nr = codanr[r];
            // -1 stands for no number and is shown as "(Geen)"; 0 and other negative values are
            // written out as numbers.
            if (nr == -1) {
                out.set(r, u"(Geen)");
                continue;
            }
            // Digits are written from the end of the buffer towards its start. The longest 32-bit
            // value, -2147483648, takes 11 characters, so 12 are enough.
            char16_t digits[12];
            char16_t *to = std::end(digits);
            // The first test makes the loop run at least once, so 0 yields "0" and not an empty
            // text. Subtracting in unsigned arithmetic gives the magnitude of the smallest int as
            // well, where a plain negation would overflow. For 47 it writes '7', then '4' in front
            // of it.
            for (unsigned v = nr < 0 ? 0u - unsigned(nr) : unsigned(nr); to == std::end(digits) || v; v /= 10)
                *--to = char16_t(u'0' + v % 10);
            if (nr < 0)
                *--to = u'-';
            out.set(r, {u"Nr. ", QStringView(to, std::end(digits))});
        }
    }
    {
        const auto naam1 = rows.texts(*f.naam1), oms = rows.texts(*f.oms);
        // Lines of kind "R" show their own description, all other rows the name. The same choice
        // serves the length count and the writing, so the space reserved below is exact.
        const auto pick = [&](size_t r) { return !isR(r) ? naam1[r] : oms[r]; };
        auto out = rows.textWriter(*f.CFnaamOfOms);
        size_t units = 0;
        for (size_t r = begin; r < end; ++r)
            units += size_t(pick(r).size());
        out.reserve(units);
        for (size_t r = begin; r < end; ++r)
            out.set(r, pick(r));
    }
    {
        const auto klafp = rows.texts(*f.klafp), brsafp = rows.texts(*f.brsafp);
        auto out = rows.textWriter(*f.CFafp);
        out.reserve(end - begin);
        // brsafp is used only for lines of kind "R" outside purchases and sales; an "R" line of a
        // purchase or sale still shows klafp.
        for (size_t r = begin; r < end; ++r)
            out.set(r, isAV(r) || !isR(r) ? klafp[r] : brsafp[r]);
    }
    {
        const auto doc = rows.texts(*f.doc), revisie = rows.texts(*f.revisie), fc = rows.texts(*f.fc);
        auto out = rows.textWriter(*f.CFdoc);
        out.reserve((end - begin) * 11);
        for (size_t r = begin; r < end; ++r) {
            // Outside purchases and sales the number is followed directly by its revision. For the
            // others fc goes in front: fc "F" and doc "123" with revision "B" give "F-123B", and
            // the placeholder "*SCAN*" gives "F-(geen)" without a revision.
            if (!isAV(r))
                out.set(r, {doc[r], revisie[r]});
            else if (doc[r].size() == 6 && doc[r] == QLatin1String("*SCAN*"))
                out.set(r, {fc[r].trimmed(), u"-(geen)"});
            else
                out.set(r, {fc[r].trimmed(), u"-", doc[r].trimmed(), revisie[r]});
        }
    }
    {
        // Only what the comment shows is read: the header or the line comment, and the
        // reference and amount for purchases and sales.
        const bool overview = CurrViewLevel == TViewLevel::vlOverview;
        // The view level is read once for the whole batch. Changing the level therefore does not
        // alter comments already composed; they follow at the next calculation.
        const auto comm = rows.texts(overview ? *f.comm : *f.comm_d);
        const auto ref = rows.texts(*f.ref), munt = rows.texts(*f.munt);
        const auto totaal = rows.numbers(*f.totaal), koers = rows.numbers(*f.koers);
        const QString formatKoers = FormatKoers.isEmpty() ? QStringLiteral("0.000000") : FormatKoers;
        // One set of inputs is reused for all rows. Each field that differs per row is assigned
        // again in the loop, so nothing of the previous row can end up in the next comment.
        ksb::documents::TCommentCells in;
        in.overview = overview;
        in.defaultMunt = DefaultMunt;
        in.formatKoers = formatKoers;
        auto out = rows.textWriter(*f.CFcomm);
        // About the comment's and the reference's length, and a line for a total in
        // another currency: the column grows once.
        size_t units = 0;
        // An estimate that only steers the reservation. A sale with a comment of 20 characters, a
        // reference of 10 and a foreign currency counts 20 + 10 + 1 + 64 = 95; a row of another
        // kind counts just its comment.
        for (size_t r = begin; r < end; ++r)
            units += size_t(comm[r].size()
                            + (isAV(r) ? ref[r].size() + 1 + (munt[r] != in.defaultMunt ? 64 : 0) : 0));
        out.reserve(units);
        for (size_t r = begin; r < end; ++r) {
            const bool av = isAV(r);
            in.soortdoc = soortdoc[r];
            (overview ? in.comm : in.comm_d) = comm[r];
            // For other kinds the reference, currency, total and rate are passed as empty or zero,
            // so whatever the row holds there stays out of its comment.
            in.ref = av ? ref[r] : QStringView();
            in.munt = av ? munt[r] : QStringView();
            in.totaal = av ? totaal[r] : 0;
            in.koers = av ? koers[r] : 0;
            auto cell = out.cell(r);
            // The text is written straight into the cell, so a failure may leave half a comment
            // behind. It is cleared and the loop goes on: one bad row shows an empty comment
            // instead of stopping the calculation of the whole list. The cell is finished in both
            // cases.
            try {
                ksb::documents::AppendCommentText(cell, in);
            } catch (const std::exception &) {
                cell.clear();
            }
            cell.finish();
        }
    }
}

// First of two steps: this one reads the composed comments and sets the default height, and
// ApplyRowHeights sizes the exceptions once the grid has its rows. ILHeights carries the line
// count per row from one to the other.
void TKSB0000Form::MeasureRowHeights()
{
    // A row is as high as its comment has lines. The height most rows have becomes the
    // grid's default, set before the grid takes the rows: only the others are sized one
    // by one.
    ILHeights.clear();
    QHeaderView *rows = GRIDh->verticalHeader();
    // With fixed sections the rows keep the heights computed here; the user cannot drag them.
    rows->setSectionResizeMode(QHeaderView::Fixed);
    // Also the result for a closed or empty table, so the default height is then one line.
    int common = 1;
    if (CDSh.Active()) {
        const int comm = CDSh.FieldByName(QStringLiteral("CFcomm")).Index();
        const int n = CDSh.RecordCount();
        ILHeights.resize(n);
        // Rows per number of lines: the most rows, the fewest lines on a tie.
        std::vector<int> rowsOfHeight(2, 0);
        for (int row = 0; row < n; ++row) {
            const QStringView text = CDSh.utf16View(row, comm);
            // Lines are separators plus one: "a\rb\rc" counts 3, and an empty comment still counts
            // 1, so no row gets height 0.
            const int lines = int(std::count(text.utf16(), text.utf16() + text.size(), u'\r')) + 1;
            ILHeights[row] = lines;
            if (size_t(lines) >= rowsOfHeight.size())
                rowsOfHeight.resize(size_t(lines) + 1, 0);
            ++rowsOfHeight[size_t(lines)];
        }
        // With 40 rows of one line, 55 of two and 5 of three, two lines become the default and
        // only 45 rows need sizing of their own. The strict comparison is what keeps the smaller
        // height on a tie.
        for (size_t lines = 1; lines < rowsOfHeight.size(); ++lines)
            if (rowsOfHeight[lines] > rowsOfHeight[size_t(common)])
                common = int(lines);
    }
    rows->setDefaultSectionSize(common * GridRowHeight);
}

// Has to run after MeasureRowHeights and after the grid has taken the rows, since it resizes
// sections by row number. Rows already at the default height are skipped, which keeps long lists
// quick.
void TKSB0000Form::ApplyRowHeights()
{
    QHeaderView *rows = GRIDh->verticalHeader();
    const int common = rows->defaultSectionSize();
    for (int i = 0; i < ILHeights.size(); ++i)
        if (ILHeights[i] * GridRowHeight != common)
            rows->resizeSection(i, ILHeights[i] * GridRowHeight);
}

// Recounts every journal item of the tree, then shows the selected item's figures in the panels.
// The count tables are walked with their own cursor, so their position is not kept.
void TKSB0000Form::UpdateStatusCounts()
{
    // Adds up "aantal" over the rows that match the item. An empty kind or journal on the item
    // does not filter, so such an item totals everything below it. A negative status skips the
    // status test, and a closed table counts as 0.
    const auto sumOf = [](ksb::memtable::TFDMemTable &t, const TKSBDagboekTVI &item, int status) {
        int sum = 0;
        if (!t.Active())
            return 0;
        for (t.First(); !t.Eof(); t.Next()) {
            if (status >= 0 && t.FieldByName(QStringLiteral("status")).AsInteger() != status)
                continue;
            if (!item.SoortDoc.isEmpty() && t.FieldByName(QStringLiteral("soortdoc")).AsString() != item.SoortDoc)
                continue;
            if (!item.Dagb.isEmpty() && t.FieldByName(QStringLiteral("dagb")).AsString().trimmed() != item.Dagb)
                continue;
            sum += t.FieldByName(QStringLiteral("aantal")).AsInteger();
        }
        return sum;
    };
    for (QTreeWidgetItemIterator it(TVdagboeken); *it; ++it) {
        // Items of another class in the tree have no counts and are passed over.
        auto *item = dynamic_cast<TKSBDagboekTVI *>(*it);
        if (!item)
            continue;
        item->Aantal0 = sumOf(CDScount, *item, 0);
        item->Aantal1 = sumOf(CDScount, *item, 1);
        item->Aantal2 = sumOf(CDScount, *item, 2);
        // Documents without a number are counted for items of level 1 only; on the others the
        // figure is 0 and the scan panel shows green.
        item->AantalSCAN = item->Level == 1 ? sumOf(CDScountscan, *item, -1) : 0;
        // Tells the view that the item's text (description and open count) changed.
        item->setData(0, Qt::UserRole + 1, item->Aantal0 + item->Aantal1);
    }
    // Without a selected item the four journal panels keep their last text; the PEPPOL panel below
    // is updated regardless.
    if (const TKSBDagboekTVI *item = SelectedItem()) {
        const int total = item->Aantal0 + item->Aantal1 + item->Aantal2;
        const auto show = [total](QLabel *l, int n, bool redWhenNotZero) {
            l->setText(QString::number(n) + u'/' + QString::number(total));
            // The first two panels are red while anything is left in them, the last one while not
            // everything has arrived there. Counts of 3, 2 and 45 show "3/50", "2/50" and "45/50",
            // all red; 0, 0 and 50 turn all three green.
            const bool red = redWhenNotZero ? n != 0 : n != total;
            setStatusStyle(l, red ? kRed : kSeaGreen);
        };
        show(LBLstatus0, item->Aantal0, true);
        show(LBLstatus1, item->Aantal1, true);
        show(LBLstatus2, item->Aantal2, false);
        LBLstatusScan->setText(QString::number(item->AantalSCAN));
        setStatusStyle(LBLstatusScan, item->AantalSCAN != 0 ? kRed : kSeaGreen);
    }
    // This is the button BuildStatusPanels puts in Commands, and the labels are set there too, so
    // the panels have to be built before the first count.
    QPushButton *peppol = command(QStringLiteral("BTN2dospeppol"));
    if (!CDSpeppolcount.Active() || CDSpeppolcount.IsEmpty()) {
        LBLstatuspeppol->setText(QStringLiteral("0/0"));
        setStatusStyle(LBLstatuspeppol, kSeaGreen);
        peppol->setIcon(namedIcon("globalnetwork.svg"));
    } else {
        peppol->setIcon(namedIcon("globalnetwork_red.svg"));
        // Locate moves the table to the kind's row, and a kind without a row reads as "0". With
        // only an "A" row of 4 the panel shows "4/0".
        const auto countOf = [this](const char *kind) {
            return CDSpeppolcount.Locate(QStringLiteral("soortdoc"), QLatin1String(kind))
                       ? CDSpeppolcount.FieldByName(QStringLiteral("aantal")).AsString()
                       : QStringLiteral("0");
        };
        LBLstatuspeppol->setText(countOf("A") + u'/' + countOf("V"));
        setStatusStyle(LBLstatuspeppol, kRed);
    }
}

// Rebuilds the columns for the journal's currency format, then applies the widths for the chosen
// kind and level. Needs the model in place, as header sections can only be set once they exist.
void TKSB0000Form::LayoutGridColumns()
{
    QList<TableColumn> columns = gridColumns(SelDMuntFormat.isEmpty() ? QStringLiteral("#,##0.00") : SelDMuntFormat);
    m_model->setColumns(columns);
    // Widths of columns 6 to 15 per case; 0 hides a column, -1 stretches it. A width of 1
    // keeps the column out of sight as well.
    using Row = std::array<int, 10>;
    Row widths = {0, 0, 90, 80, 300, -1, 90, 90, 0, 1};
    // Any other level, kind or an empty selection keeps the default widths. In the overview,
    // purchases and sales swap the account column for the stamp, "F" shows balances and Coda
    // number, and "D" leaves only the comment after the fixed columns.
    if (CurrViewLevel == TViewLevel::vlOverview && !SelSoortdoc.isEmpty()) {
        if (SelSoortdoc == QLatin1String("A") || SelSoortdoc == QLatin1String("V"))
            widths = {0, 0, 90, 0, 300, -1, 90, 90, 32, 1};
        else if (SelSoortdoc == QLatin1String("F"))
            widths = {100, 100, 0, 0, 0, -1, 0, 0, 0, 100};
        else if (SelSoortdoc == QLatin1String("D"))
            widths = {0, 0, 0, 0, 0, -1, 0, 0, 0, 1};
    }
    QHeaderView *header = GRIDh->horizontalHeader();
    const int fixed[] = {32, 32, 32, 80, 80, 90};
    for (int c = 0; c < 16; ++c) {
        // Columns 0 to 5 have the same width in every case; from 6 on the position shifts by six,
        // so widths[4] is column 10, the name.
        const int w = c < 6 ? fixed[c] : widths[size_t(c - 6)];
        GRIDh->setColumnHidden(c, w == 0 || w == 1);
        // A width of -1 passes neither this test nor the hiding test: that column stays visible
        // and gets its size from the stretch mode set below.
        if (w > 1) {
            header->setSectionResizeMode(c, QHeaderView::Interactive);
            header->resizeSection(c, w);
        }
    }
    // Otherwise the last visible column would stretch as well and take space from the comment.
    header->setStretchLastSection(false);
    header->setSectionResizeMode(11, QHeaderView::Stretch);
    // The full width is remembered because fitting may shrink the column; on a wider window it can
    // then grow back to this value, but not past it.
    m_nameWidth = widths[4];
    FitCommentColumn();
}

void TKSB0000Form::FitCommentColumn()
{
    // On a narrow screen the name column gives way, down to its own caption, until the
    // stretched comment column has room for its caption too.
    QHeaderView *header = GRIDh->horizontalHeader();
    // Nothing to give way when the current layout hides the name column.
    if (m_nameWidth <= 1 || GRIDh->isColumnHidden(10))
        return;
    int others = 0;
    for (int c = 0; c < header->count(); ++c)
        if (c != 10 && c != 11 && !GRIDh->isColumnHidden(c))
            others += header->sectionSize(c);
    // What is left for the name after the other visible columns and the comment's caption. With
    // 696 for the others and 180 for that caption, a viewport of 1000 leaves 124, one of 1300
    // leaves 424 and one of 900 leaves 24.
    const int room = GRIDh->viewport()->width() - others - header->sectionSizeHint(11);
    // With a full width of 300 and a caption of 120, those rooms give 124, 300 and 120. The inner
    // minimum is needed because std::clamp requires a lower bound no greater than the upper one,
    // and a caption can be wider than the column's full width.
    const int width = std::clamp(room, std::min(header->sectionSizeHint(10), m_nameWidth), m_nameWidth);
    if (header->sectionSize(10) != width)
        header->resizeSection(10, width);
}

// Creates the panels and sets the five label members that UpdateStatusCounts writes to. The
// returned widget has no parent yet; the caller has to place it, which gives it an owner.
QWidget *TKSB0000Form::BuildStatusPanels()
{
    auto *panels = new QWidget;
    panels->setObjectName(QStringLiteral("PANELstatus"));
    auto *row = new QHBoxLayout(panels);
    row->setContentsMargins(0, 0, 0, 0);
    const struct {
        const char *panel, *value, *caption, *hint;
    } defs[] = {
        {"PANELstatuspeppol", "LBLstatuspeppol", "PEPPOL documenten (A/V)",
         "Aantal niet verwerkte documenten in de PEPPOL wachtlijst (Aankoop/Verkoop)"},
        {"PANELstatusScan", "LBLstatusScan", "Documenten zonder Doc.nr", "Aantal documenten zonder definitief documentnummer"},
        {"PANELstatus0", "LBLstatus0", "Nieuwe Documenten", "Aantal nieuwe documenten"},
        {"PANELstatus1", "LBLstatus1", "Voorlopig geboekte Documenten", "Aantal voorlopig geboekte documenten"},
        {"PANELstatus2", "LBLstatus2", "Definitief Geboekte Documenten", "Aantal definitief geboekte documenten"},
    };
    // Runs parallel to the definitions above: the order of both must stay the same, or a count
    // would appear under another panel's caption.
    QLabel **values[] = {&LBLstatuspeppol, &LBLstatusScan, &LBLstatus0, &LBLstatus1, &LBLstatus2};
    int i = 0;
    for (const auto &d : defs) {
        auto *frame = new QFrame(panels);
        frame->setObjectName(QLatin1String(d.panel));
        frame->setFrameShape(QFrame::StyledPanel);
        auto *box = new QHBoxLayout(frame);
        auto *caption = new QLabel(QString::fromUtf8(d.caption), frame);
        caption->setWordWrap(true); // two lines where the window is narrow
        auto *value = new QLabel(QStringLiteral("0/0"), frame);
        value->setObjectName(QLatin1String(d.value));
        // Frame, caption and value all carry the panel's name and the filter, so a double click
        // means the same wherever in the panel it lands.
        for (QWidget *w : {static_cast<QWidget *>(frame), static_cast<QWidget *>(caption), static_cast<QWidget *>(value)}) {
            w->setToolTip(QString::fromUtf8(d.hint));
            w->setProperty("statusPanel", QLatin1String(d.panel));
            w->installEventFilter(this);
        }
        // Only the first panel, PEPPOL, gets a button. It has neither the property nor the filter,
        // so clicks on it remain ordinary button clicks.
        if (i == 0) {
            auto *peppol = new QPushButton(frame);
            peppol->setObjectName(QStringLiteral("BTN2dospeppol"));
            peppol->setIcon(QIcon(QStringLiteral(":/ksb/icons/globalnetwork.svg")));
            peppol->setIconSize(QSize(20, 20));
            peppol->setFlat(true);
            Commands.insert(QStringLiteral("BTN2dospeppol"), peppol);
            box->addWidget(peppol);
        }
        box->addWidget(caption);
        box->addStretch(1);
        box->addWidget(value);
        *values[i++] = value;
        row->addWidget(frame, 1);
    }
    return panels;
}

// Clears the selection before choosing the new one; the other way round the reset could undo the
// choice. The PEPPOL panel leads to the new documents, as the status 0 panel does.
void TKSB0000Form::StatusPanelDoubleClicked(const QString &panel)
{
    ResetDocSelection();
    if (panel == QLatin1String("PANELstatus0") || panel == QLatin1String("PANELstatuspeppol"))
        RBstatus_0->setChecked(true);
    else if (panel == QLatin1String("PANELstatus1"))
        RBstatus_1->setChecked(true);
    else if (panel == QLatin1String("PANELstatus2"))
        RBstatus_2->setChecked(true);
    else if (panel == QLatin1String("PANELstatusScan"))
        RBscan2->setChecked(true);
    ReadDocuments(-1, false);
}

bool TKSB0000Form::eventFilter(QObject *watched, QEvent *event)
{
    // Returns false so that the viewport still handles its own resize after the columns are
    // fitted.
    if (event->type() == QEvent::Resize && watched == GRIDh->viewport()) {
        FitCommentColumn();
        return false;
    }
    // When one of these two windows closes or is hidden, the list is read again, as long as this
    // form itself is visible. The window test comes first, so hiding a child widget never triggers
    // a reread.
    if (event->type() == QEvent::Hide && watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow()
        && (watched == KSB0100Form || watched == KSB0200Form) && isVisible()) {
        // Qt does not support exceptions leaving an event handler, so work that can fail is run
        // through this wrapper here and for the double click below.
        ksb::session::runReportingFailure([this] { RereadDocuments(); }, this);
        return false;
    }
    if (event->type() == QEvent::MouseButtonDblClick && watched->property("statusPanel").isValid()) {
        const QString panel = watched->property("statusPanel").toString();
        ksb::session::runReportingFailure([this, panel] { StatusPanelDoubleClicked(panel); }, this);
        // Consumes the double click. Passed on, it could travel from the label to its frame, which
        // has the same filter, and start the read a second time.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
