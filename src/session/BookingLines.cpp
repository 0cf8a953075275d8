/*
 * Turns booking lines into what consultation windows show, and carries out the user's actions on
 * them. The Calc functions fill text columns a whole column at a time, LineGridModel draws icons
 * through LineIcon, and SumLines rounds what SumRows adds up for ShowTotals. Grid rows count from
 * 0 and table records from 1, so FollowGridRow and SelectedRecords add one; the resulting record
 * numbers feed MarkedLines and MatchLines. The document actions read their keys from the table's
 * current record, so the cursor must stand on the right line before they are called.
 */
#include "BookingLines.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "DateTime.h"
#include "EditParams.h"
#include "Format.h"
#include "MessageBox.h"
#include "MiscFunctions.h"
#include "MISC500Objects.h"
#include "Presenter.h"
#include "ServerMethods.h"
#include "TableFields.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>
#include <vector>

namespace ksb::session {

QString DocumentNumber(const QString &doc, const QString &revisie)
{
    const QString trimmed = doc.trimmed();
    if (trimmed == QLatin1String("*SCAN*"))
        return QStringLiteral("(geen)");
    // Only the number is trimmed, so the revision follows it directly: "C-00000001 " with "A"
    // gives "C-00000001A".
    return trimmed + revisie;
}

// Gives each row the same text as DocumentNumber, but writes through one column writer instead of
// building a string per row; a change to the "*SCAN*" rule must be made in both.
void CalcDocumentNumbers(ksb::memtable::TCalcRows &rows, const ksb::memtable::TField &doc,
                         const ksb::memtable::TField &revisie, const ksb::memtable::TField &out)
{
    const auto nrs = rows.texts(doc), revisions = rows.texts(revisie);
    auto to = rows.textWriter(out);
    to.reserve((rows.end() - rows.begin()) * 9);
    // Row indexes run from begin() to end() of the calculated range, which need not start at 0, so
    // the same index serves for reading and for writing.
    for (size_t r = rows.begin(); r < rows.end(); ++r) {
        const QStringView nr = nrs[r].trimmed();
        if (nr == QLatin1String("*SCAN*"))
            to.set(r, u"(geen)");
        else
            to.set(r, {nr, revisions[r]});
    }
}

void CalcShortDates(ksb::memtable::TCalcRows &rows, const ksb::memtable::TField &date,
                    const ksb::memtable::TField &out)
{
    // A list holds few dates, most of them many times and near each other: each date's
    // text is made once and kept in a small table by its day number (one slot a day of
    // almost three years), for a list long enough to fill it.
    const auto dates = rows.numbers(date);
    auto to = rows.textWriter(out);
    const size_t count = rows.end() - rows.begin();
    to.reserve(count * 10);
    struct Known {
        double day;
        qsizetype length;
        char16_t text[10];
    };
    // The slot count must stay a power of two, since size - 1 serves as the bit mask below. From
    // 256 rows on the full table is used; a shorter list gets a single slot with mask 0, which
    // only remembers the last date.
    constexpr size_t kSlots = 1024;
    // NaN compares unequal to every value, so the first date that lands in a slot always fills it.
    std::vector<Known> known(count >= kSlots / 4 ? kSlots : 1, Known{std::numeric_limits<double>::quiet_NaN(), 0, {}});
    const size_t mask = known.size() - 1;
    for (size_t r = rows.begin(); r < rows.end(); ++r) {
        const double v = dates[r];
        // Zero stands for no date: it is written as empty text and never takes a slot.
        if (v == 0) {
            to.set(r, QStringView());
            continue;
        }
        // The range is tested before the cast, because converting a double that does not fit
        // qint64 is undefined; such values, NaN included, share slot 0. Day 45292 goes to slot 236
        // (45292 - 44 * 1024), and so does day 46316.
        Known &k = known[v > -1e9 && v < 1e9 ? size_t(qint64(v)) & mask : 0];
        // The whole value is compared, not the slot number, so two dates that share a slot replace
        // each other and never show each other's text.
        if (k.day != v) {
            k.day = v;
            // A date that cannot be written as text gets length 0 and so shows blank; a good one
            // fills exactly the ten characters of "dd/mm/yyyy", without a terminator.
            k.length = ksb::rtl::ShortDateText(v, k.text) ? 10 : 0;
        }
        to.set(r, QStringView(k.text, k.length));
    }
}

QIcon LineIcon(IconKind kind, const QVariant &value, const IconLookup &named)
{
    // An empty lookup gives null icons here, since calling an empty std::function would throw.
    const auto icon = [&named](const char *name) { return named ? named(QLatin1String(name)) : QIcon(); };
    switch (kind) {
    case IconKind::Status:
        // A null value converts to 0, so it shows the red lock in a Status column, while in an
        // Accept column it shows nothing.
        switch (value.toInt()) {
        case 0: return icon("Lock_red.svg");
        case 1: return icon("ok_orange.svg");
        case 2: return icon("ok_green.svg");
        default: return {};
        }
    case IconKind::Lock: return value.toInt() == 1 ? icon("Lock_red.svg") : QIcon();
    case IconKind::Accept:
        switch (value.toInt()) {
        case -1: return icon("stamp_red.svg");
        case 1: return icon("stamp_green.svg");
        default: return {};
        }
    // Match values are letters, compared after trimming. "T" is also what MarkedLines::Mark writes
    // and "N" what Unmark writes, so a marked line shows "ok.svg" and an unmarked one no icon.
    case IconKind::Match: {
        const QString v = value.toString().trimmed();
        if (v == QLatin1String("J"))
            return icon("stamp_green.svg");
        if (v == QLatin1String("T"))
            return icon("ok.svg");
        return {};
    }
    case IconKind::None: break;
    }
    return {};
}

LineGridModel::LineGridModel(ksb::memtable::TFDMemTable *table, QList<ksb::memtable::TableColumn> columns,
                             QHash<int, IconKind> iconColumns, IconLookup named, QObject *parent)
    : TableModel(table, std::move(columns), parent), m_icons(std::move(iconColumns)),
      // Each icon is looked up once: the grid asks for one for every icon cell it paints,
      // and reading an icon's file costs more than painting the cell.
      m_named([named = std::move(named), known = QHash<QString, QIcon>()](const QString &name) mutable {
          // The cache lives inside the lambda, hence `mutable`, which lets the const data() fill
          // it. A name without an icon is kept as a null icon too and is not looked up again; a
          // changed icon only shows in a new model.
          auto it = known.constFind(name);
          if (it == known.constEnd())
              it = known.insert(name, named ? named(name) : QIcon());
          return *it;
      })
{
}

// Only columns listed in m_icons are treated specially; for those the display text is withheld and
// the decoration is made from the value.
QVariant LineGridModel::data(const QModelIndex &index, int role) const
{
    const auto it = m_icons.constFind(index.column());
    if (it == m_icons.constEnd())
        return TableModel::data(index, role);
    // Without this the raw code, such as 1 or "J", would be drawn beside its icon.
    if (role == Qt::DisplayRole)
        return QVariant();
    if (role == Qt::DecorationRole) {
        // The base model is asked for the raw value, as LineIcon decides on the stored code and
        // not on formatted text.
        const QIcon icon = LineIcon(*it, TableModel::data(index, RawValueRole), m_named);
        // A null icon becomes an invalid QVariant, which tells the view that the cell has no
        // decoration.
        return icon.isNull() ? QVariant() : QVariant(icon);
    }
    return TableModel::data(index, role);
}

LineTotals SumLines(ksb::memtable::TFDMemTable &t)
{
    LineTotals totals;
    // A closed table, or one lacking either amount field, gives totals of zero instead of an
    // error.
    if (!t.Active())
        return totals;
    const ksb::memtable::TField *db = t.FindField(QStringLiteral("dbbasis"));
    const ksb::memtable::TField *cr = t.FindField(QStringLiteral("crbasis"));
    if (!db || !cr)
        return totals;
    double sums[2];
    SumRows(t, {db, cr}, sums);
    // Rounding comes after the adding, so the small binary errors of many additions disappear and
    // the balances are taken from rounded amounts.
    totals.debit = RoundDec(sums[0], ClientVar::DefaultDec);
    totals.credit = RoundDec(sums[1], ClientVar::DefaultDec);
    return totals;
}

void SumRows(ksb::memtable::TFDMemTable &t, std::initializer_list<const ksb::memtable::TField *> fields, double *sums)
{
    // The sums are cleared before the check on the table, so a caller may pass an uninitialised
    // array, as SumLines does, and still gets zeros for a closed table.
    std::fill(sums, sums + fields.size(), 0.0);
    if (!t.Active())
        return;
    // The position is noted before First() moves the cursor; the controls are held meanwhile so
    // that the grid does not follow these moves.
    const int at = t.RecNo();
    t.DisableControls();
    t.First(); // as the walk starts: a pending edit is posted
    // The count is read only after First(), because posting a pending edit can change which rows
    // are visible.
    const int rows = t.RecordCount();
    if (at > 0 && at <= rows) {
        // The rows the walk would meet, each field's in the same order; then the cursor
        // goes back to its record, as after the walk.
        double *sum = sums;
        for (const ksb::memtable::TField *f : fields) {
            const int field = f->Index();
            // Cells are addressed by row from 0, whereas `at` is a record number from 1.
            for (int row = 0; row < rows; ++row)
                *sum += t.cellNumber(row, field);
            ++sum;
        }
        t.SetRecNo(at);
    } else {
        // Without a valid position to return to, the cursor itself walks the rows and ends at Eof;
        // on an empty list the loop does not run and the sums stay zero.
        for (; !t.Eof(); t.Next()) {
            double *sum = sums;
            for (const ksb::memtable::TField *f : fields)
                *sum++ += f->AsFloat();
        }
    }
    t.EnableControls();
}

void ShowTotals(const LineTotals &totals, QLineEdit *totDb, QLineEdit *totCr, QLineEdit *salDb, QLineEdit *salCr)
{
    const auto show = [](QLineEdit *e, double v) { e->setText(ksb::rtl::FormatFloat(ClientVar::FormatB, v)); };
    show(totDb, totals.debit);
    show(totCr, totals.credit);
    // At most one of the two balances is above zero: debit 100 and credit 130 show 0 and 30.
    show(salDb, totals.balanceDebit());
    show(salCr, totals.balanceCredit());
}

namespace {

// A parameter dialog of one memo, as the line dialogs show it; the text or nothing.
std::optional<QString> askMemo(QWidget *owner, const QString &title, const QString &name, const QString &label,
                               const QStringList &lines)
{
    TEditParamsForm dialog(owner, title);
    dialog.ChangeStyleLookupGroup(QStringLiteral("groupboxnotitlestyle"));
    dialog.SetBounds(520, 100, 5);
    const QString g = QStringLiteral("comm");
    dialog.CreateGroup(g, QString());
    dialog.AddMemoParam(g, name, label, 350, &lines, 150);
    // Every result but 1 counts as cancelled. Confirming an empty memo still returns a value, so
    // callers can tell a cleared text from a cancelled dialog.
    if (ksb::ui::Presenter::instance().exec(&dialog) != 1)
        return std::nullopt;
    // Line breaks go out as carriage returns, which AskLineComment splits again when the comment
    // is next edited.
    return dialog.GetValue(g, name).AsString().split(u'\n').join(u'\r');
}

QString amount(double v)
{
    return ksb::rtl::FormatFloat(ClientVar::FormatB, v);
}

} // namespace

std::optional<QString> AskLineComment(QWidget *owner, const QString &current)
{
    // The pair "\r\n" must come first in the pattern: tried after the single characters, it would
    // count as two breaks and put an empty line between the two.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    return askMemo(owner, QStringLiteral("Wijzigen Commentaar boekingslijn"), QStringLiteral("comm"),
                   QStringLiteral("Commentaar :"), current.split(breaks));
}

std::optional<QString> AskRejectReason(QWidget *owner)
{
    return askMemo(owner, QStringLiteral("Document Weigeren"), QStringLiteral("reden"), QStringLiteral("Reden :"), {});
}

// Works in three steps: copy the keys and add the amounts, check the balance and ask the user,
// then send. Each step that fails shows its own message and returns, so the caller has only to act
// on the outcome.
MatchOutcome MatchLines(QWidget *owner, ksb::memtable::TFDMemTable &lines, const QList<int> &records,
                        const QStringList &keyFields,
                        const std::function<std::unique_ptr<TResult>(QIODevice *stream)> &send)
{
    using ksb::memtable::FieldType;
    ksb::memtable::TFDMemTable keys;
    double debit = 0, credit = 0;
    try {
        // "name=source" takes the field under another name.
        QList<std::pair<QString, QString>> fields;
        // "a=b" gives field "a" filled from "b"; a plain "a" is both name and source.
        for (const QString &f : keyFields)
            fields.append({f.section(u'=', 0, 0), f.contains(u'=') ? f.section(u'=', 1) : f});
        for (const auto &[name, from] : fields) {
            const auto *source = lines.FindField(from);
            // Integer fields keep their type; every other type is sent as String with the size of
            // its source, or 10 when the source is not found.
            const bool number = source && source->DataType() == FieldType::Integer;
            keys.AddField(name, number ? FieldType::Integer : FieldType::String, number ? 0 : (source ? source->Size() : 10));
        }
        keys.Open();
        const int at = lines.RecNo();
        for (int rec : records) {
            // A record number the table cannot move to is left out of both the sums and the keys,
            // so the two always describe the same lines.
            if (!lines.SetRecNo(rec))
                continue;
            debit += fieldNumber(lines, "dbbasis");
            credit += fieldNumber(lines, "crbasis");
            keys.Append();
            for (const auto &[name, from] : fields)
                keys.FieldByName(name).SetAsVariant(lines.FieldByName(from).AsVariant());
            keys.Post();
        }
        // The cursor goes back to the user's line, if there was one, before any question or
        // message appears.
        if (at > 0)
            lines.SetRecNo(at);
    } catch (const std::exception &e) {
        MsgErrorEx(0, {}, QStringLiteral("FOUT : Bij aanmaken tijdelijk bestand"), QString(), QString::fromUtf8(e.what()),
                   owner);
        return MatchOutcome::NotMatched;
    }
    // Both sides are rounded before they are compared: 0.1 + 0.2 against 0.3 differs in the last
    // bits of a double and would otherwise be refused as unbalanced.
    debit = RoundDec(debit, ClientVar::DefaultDec);
    credit = RoundDec(credit, ClientVar::DefaultDec);
    // An empty `records` passes this check as well, 0 being equal to 0.
    if (debit != credit) {
        MsgError(0, {},
                 QStringLiteral("FOUT : Manueel afpunten niet mogelijk, DEBET<>CREDIT\rTotaal DB : %1\rTotaal CR : %2\r"
                                "Verschil : %3")
                     .arg(amount(debit), amount(credit), amount(RoundDec(debit - credit, ClientVar::DefaultDec))),
                 owner);
        return MatchOutcome::Unbalanced;
    }
    if (MsgQuestion(1, {}, QStringLiteral("Weet u zeker dat u deze lijnen manueel wenst af te punten ? "), owner) != mrYes)
        return MatchOutcome::Cancelled;
    try {
        QBuffer stream;
        stream.open(QIODevice::ReadWrite);
        keys.SaveToStream(stream, ksb::memtable::TFDStorageFormat::sfXML);
        // Saving leaves the position at the end of the buffer; without going back to the start,
        // `send` would find nothing to read.
        stream.seek(0);
        const auto result = send(&stream);
        // No result at all counts as a refusal, just like one without IsSuccess.
        if (result && result->IsSuccess) {
            MsgSuccess(0, {}, QStringLiteral("Geselecteerde documenten werden succesvol afgepunt !"), owner);
            return MatchOutcome::Matched;
        }
        MsgErrorEx(0, {}, QStringLiteral("FOUT : Manueel Afpunten niet mogelijk"), result.get(), owner);
    } catch (const std::exception &e) {
        MsgError(0, {}, QStringLiteral("FOUT : Manueel afpunten niet mogelijk\r\r") + QString::fromUtf8(e.what()), owner);
    }
    return MatchOutcome::NotMatched;
}

QString PeriodText(int month, int year)
{
    // Each name ends in a space, so the year can be added directly.
    static const char *const months[] = {"Januari ", "Februari ", "Maart ",     "April ",   "Mei ",      "Juni ",
                                         "Juli ",    "Augustus ", "September ", "Oktober ", "November ", "December "};
    // The year is padded to four digits: 24 becomes "0024".
    const QString yearText = QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0'));
    return month >= 1 && month <= 12 ? QLatin1String(months[month - 1]) + yearText : QStringLiteral("Jaar ") + yearText;
}

// This and the following makers return controls without a parent; the caller must put them in a
// layout or window, which then owns them.
QLineEdit *NamedEdit(const char *name, bool readOnly)
{
    auto *e = new QLineEdit;
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(readOnly);
    return e;
}

QLineEdit *AmountEdit(const char *name)
{
    QLineEdit *e = NamedEdit(name, true);
    e->setAlignment(Qt::AlignRight);
    e->setMaximumWidth(120);
    return e;
}

QComboBox *NamedCombo(const char *name, const QStringList &items)
{
    auto *c = new QComboBox;
    c->setObjectName(QLatin1String(name));
    c->addItems(items);
    return c;
}

QCheckBox *NamedCheck(const char *name, const QString &text)
{
    auto *c = new QCheckBox(text);
    c->setObjectName(QLatin1String(name));
    return c;
}

QCheckBox *NamedCheck(const char *name, const QString &text, bool on)
{
    QCheckBox *c = NamedCheck(name, text);
    c->setChecked(on);
    return c;
}

QDateEdit *NamedDateEdit(const char *name)
{
    auto *d = new QDateEdit;
    d->setObjectName(QLatin1String(name));
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    d->setCalendarPopup(true);
    return d;
}

QDateEdit *NamedDateEdit(const char *name, TDateTime date)
{
    QDateEdit *d = NamedDateEdit(name);
    // Qt ignores an invalid date here, so the field then keeps the date it had.
    d->setDate(ksb::rtl::toQDate(date));
    return d;
}

QPlainTextEdit *CommentMemo(int maxHeight)
{
    auto *m = new QPlainTextEdit;
    m->setObjectName(QStringLiteral("MEMOcomm"));
    m->setReadOnly(true);
    m->setMaximumHeight(maxHeight);
    return m;
}

QLabel *CurrencyLabel(const char *name)
{
    // The symbol is read once, when the label is made; a later change of the default currency does
    // not reach it.
    auto *l = new QLabel(ClientVar::DefaultMuntSymbool);
    if (name)
        l->setObjectName(QLatin1String(name));
    return l;
}

QTableView *HistoryGrid(QAbstractItemModel *model)
{
    auto *grid = new QTableView;
    grid->setObjectName(QStringLiteral("GRIDh"));
    // The view does not take ownership of the model, so the caller must keep it alive as long as
    // the grid uses it.
    grid->setModel(model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    return grid;
}

void SetColumnWidths(QTableView *grid, std::initializer_list<int> widths)
{
    int col = 0;
    for (int w : widths) {
        // The column still advances on 0: {80, 0, 120} sets columns 0 and 2 and leaves column 1
        // alone.
        if (w)
            grid->setColumnWidth(col, w);
        ++col;
    }
}

void FitDocumentNumberColumn(QTableView *grid, int column)
{
    // Measured in the grid's present font, with a wide "W" in the place of the revision letter.
    // Call this after SetColumnWidths, which would otherwise set the column narrow again.
    const int whole = grid->fontMetrics().horizontalAdvance(QStringLiteral("C-00000000W")) + 12;
    if (grid->columnWidth(column) < whole)
        grid->setColumnWidth(column, whole);
}

// The grid must have its model already: setModel gives the view a new selection model, and a
// connection made to the earlier one would no longer fire. `table` is captured by reference and
// must outlive the connection.
void FollowGridRow(QTableView *grid, ksb::memtable::TFDMemTable &table, QObject *context,
                   std::function<void()> rowShown)
{
    QObject::connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, context,
                     [&table, rowShown = std::move(rowShown)](const QModelIndex &current) {
                         // The table is moved only when it stands elsewhere, so a row change that
                         // came from the table itself does not move it a second time.
                         if (current.isValid() && table.Active() && table.RecNo() != current.row() + 1)
                             table.SetRecNo(current.row() + 1);
                         // Runs for an invalid index too, for instance when the grid loses its
                         // current row, so rowShown must cope with having no line.
                         rowShown();
                     });
}

QList<int> SelectedRecords(const QTableView *grid)
{
    QList<int> records;
    for (const QModelIndex &i : grid->selectionModel()->selectedRows())
        records << i.row() + 1;
    // The selection model gives no useful order, so the numbers are sorted into list order.
    std::sort(records.begin(), records.end());
    return records;
}

bool MoveListRow(ksb::memtable::TFDMemTable &list, bool next)
{
    const int before = list.RecNo();
    if (next)
        list.Next();
    else
        list.Prior();
    // Comparing record numbers detects the end of the list: Next() on the last row leaves the
    // number as it was.
    return list.RecNo() != before;
}

QString JournalKinds(const QCheckBox *aan, const QCheckBox *ver, const QCheckBox *fin, const QCheckBox *div)
{
    QString kinds;
    // The order of these pairs fixes the order of the letters: purchases and financial ticked give
    // "AF", nothing ticked gives an empty string.
    for (const auto &[box, letter] :
         {std::pair{aan, u'A'}, std::pair{ver, u'V'}, std::pair{fin, u'F'}, std::pair{div, u'D'}})
        if (box->isChecked())
            kinds += QChar(letter);
    return kinds;
}

void PickPeriod(TDMForm *dm, QWidget *owner, QDateEdit *from, QDateEdit *to, QCheckBox *useFrom, QCheckBox *useTo)
{
    if (dm) {
        // The dates change only when a period was chosen; otherwise the fields keep what they
        // showed and the ticks below make those dates count.
        if (const auto period = dm->KiesPeriode(owner)) {
            from->setDate(ksb::rtl::toQDate(period->VanDatum));
            to->setDate(ksb::rtl::toQDate(period->TotDatum));
        }
    }
    useFrom->setChecked(true);
    useTo->setChecked(true);
}

QGroupBox *PagingGroup(QLineEdit *count, QPushButton *prior, QPushButton *next, QCheckBox *all)
{
    auto *paging = new QGroupBox(QStringLiteral("# op te halen"));
    auto *layout = new QGridLayout(paging);
    layout->addWidget(count, 0, 0);
    layout->addWidget(prior, 0, 1);
    layout->addWidget(next, 0, 2);
    layout->addWidget(all, 1, 0, 1, 3);
    // `toggled` fires on a change only, so a box ticked before this call does not hide the others.
    // The captured controls belong to the group through its layout, and the group is also the
    // connection's context.
    QObject::connect(all, &QCheckBox::toggled, paging, [count, prior, next](bool every) {
        for (QWidget *w : std::initializer_list<QWidget *>{count, prior, next})
            w->setVisible(!every);
    });
    return paging;
}

// Takes two rows and four columns of the grid. The four edits are assigned here, so ShowTotals may
// use them only after this call; the currency labels come from the caller.
void AddTotals(QGridLayout *grid, int row, int column, QLineEdit *&totDb, QLineEdit *&totCr, QLineEdit *&salDb,
               QLineEdit *&salCr, QLabel *currency1, QLabel *currency2)
{
    totDb = AmountEdit("EDtotdb");
    totCr = AmountEdit("EDtotcr");
    salDb = AmountEdit("EDsaldb");
    salCr = AmountEdit("EDsalcr");
    grid->addWidget(new QLabel(QStringLiteral("Totaal :")), row, column);
    grid->addWidget(totDb, row, column + 1);
    grid->addWidget(totCr, row, column + 2);
    grid->addWidget(currency1, row, column + 3);
    grid->addWidget(new QLabel(QStringLiteral("Saldo :")), row + 1, column);
    grid->addWidget(salDb, row + 1, column + 1);
    grid->addWidget(salCr, row + 1, column + 2);
    grid->addWidget(currency2, row + 1, column + 3);
}

// The layouts give the buttons to their groups and the groups to the page, so the caller has only
// to place the page and connect the buttons.
QWidget *LockAcceptPage(QPushButton *lock, QPushButton *accept, QPushButton *rejectQuick, QPushButton *reject,
                        QPushButton *history)
{
    auto *lockGroup = new QGroupBox(QStringLiteral("Blokkeren"));
    (new QVBoxLayout(lockGroup))->addWidget(lock);
    auto *accGroup = new QGroupBox(QStringLiteral("Accepteren/Weigeren"));
    auto *accLayout = new QGridLayout(accGroup);
    accLayout->addWidget(accept, 0, 0);
    accLayout->addWidget(rejectQuick, 0, 1);
    accLayout->addWidget(reject, 1, 0);
    accLayout->addWidget(history, 1, 1);
    auto *page = new QWidget;
    auto *layout = new QHBoxLayout(page);
    layout->addWidget(lockGroup);
    layout->addWidget(accGroup);
    layout->addStretch();
    return page;
}

void MarkedLines::Mark(ksb::memtable::TFDMemTable &lines, const QList<int> &selected, const QString &markField)
{
    // Starting from exact zero drops the tiny rest that adding and subtracting doubles can leave
    // after every line was unmarked.
    if (Records.isEmpty())
        Debit = Credit = 0;
    const int at = lines.RecNo();
    for (int rec : selected) {
        // A line already in Records is skipped before the cursor moves, so selecting it again, or
        // twice in one call, does not add its amounts twice.
        if (Records.contains(rec) || !lines.SetRecNo(rec))
            continue;
        // Records holds positions in the list, so the marks are valid only while the rows keep
        // their order and number.
        Records << rec;
        Debit += fieldNumber(lines, "dbbasis");
        Credit += fieldNumber(lines, "crbasis");
        lines.Edit();
        lines.FieldByName(markField).SetAsString(QStringLiteral("T"));
        lines.Post();
    }
    lines.SetRecNo(at);
}

// `selected` must not be the Records list itself, because the loop walks it while Records shrinks.
void MarkedLines::Unmark(ksb::memtable::TFDMemTable &lines, const QList<int> &selected, const QString &markField,
                         bool holdControls)
{
    const int at = lines.RecNo();
    if (holdControls)
        lines.DisableControls();
    for (int rec : selected) {
        // Lines that were not marked are passed over, so no amount is subtracted that was never
        // added.
        if (!Records.contains(rec) || !lines.SetRecNo(rec))
            continue;
        Records.removeAll(rec);
        Debit -= fieldNumber(lines, "dbbasis");
        Credit -= fieldNumber(lines, "crbasis");
        lines.Edit();
        lines.FieldByName(markField).SetAsString(QStringLiteral("N"));
        lines.Post();
    }
    // The cursor returns while the controls are still held, so the grid sees only the final
    // position.
    lines.SetRecNo(at);
    if (holdControls)
        lines.EnableControls();
}

void LockLineDocument(TDMForm &dm, const ksb::memtable::TFDMemTable &lines)
{
    // Sends the opposite of the present state: a lockstatus of 0 asks for 1, any other value asks
    // for 0. The row in `lines` is not changed here.
    dm.DocBlokkeren(fieldInt(lines, "bjnr"), fieldText(lines, "soortdoc"), fieldText(lines, "dagb"),
                    fieldInt(lines, "volgnr"), fieldInt(lines, "lockstatus") == 0 ? 1 : 0);
}

void AcceptLineDocument(TDMForm &dm, const ksb::memtable::TFDMemTable &lines, int status, const QString &reason)
{
    dm.DocAccepteren(fieldInt(lines, "bjnr"), fieldText(lines, "soortdoc"), fieldText(lines, "dagb"),
                     fieldInt(lines, "volgnr"), status, reason);
}

void ShowLineAcceptHistory(TDMForm &dm, const ksb::memtable::TFDMemTable &lines)
{
    // The number is passed as doc plus revisie as stored, without the trimming and the "(geen)" of
    // DocumentNumber.
    dm.DocAcceptData(fieldInt(lines, "bjnr"), fieldText(lines, "soortdoc"), fieldText(lines, "dagb"),
                     fieldText(lines, "doc") + fieldText(lines, "revisie"), fieldInt(lines, "volgnr"));
}

void SendLineComment(TDMForm *dm, const ksb::memtable::TFDMemTable &lines, const QString &comment)
{
    auto proxy = dm ? dm->GetKSBServerMethodsClient(false) : nullptr;
    // The document's keys alone do not single out a line, so lynnr, lynnr2 and volgnr2 go along.
    // Unlike in RemoveLineMatching, an exception from the call reaches the caller.
    if (proxy)
        proxy->B_DOC_FD2_UpdateComm(fieldInt(lines, "bjnr"), fieldText(lines, "soortdoc"), fieldText(lines, "dagb"),
                                    fieldInt(lines, "volgnr"), fieldInt(lines, "lynnr"), fieldInt(lines, "lynnr2"),
                                    fieldInt(lines, "volgnr2"), comment);
}

void RemoveLineMatching(QWidget *owner, TDMForm *dm, const ksb::memtable::TFDMemTable &lines, const QString &kind)
{
    try {
        auto proxy = dm ? dm->GetKSBServerMethodsClient(false) : nullptr;
        // Without a data module or server nothing is removed and no message appears.
        if (proxy) {
            const auto result = proxy->B_DOC_D2_DeleteAfpunting(
                fieldInt(lines, "bjnr"), fieldText(lines, "soortdoc"), fieldText(lines, "dagb"), fieldInt(lines, "volgnr"),
                fieldInt(lines, "lynnr"), fieldInt(lines, "lynnr2"), fieldInt(lines, "volgnr2"), kind, nullptr);
            // A missing result is reported as a refusal too; success is silent, and refreshing the
            // list is left to the caller.
            if (!result || !result->IsSuccess)
                MsgErrorEx(0, {}, QStringLiteral("FOUT : Manueel Afpunten niet mogelijk"), result.get(), owner);
        }
    } catch (const std::exception &e) {
        MsgError(0, {}, QStringLiteral("FOUT : Afpunting verwijderen niet mogelijk !\r\r") + QString::fromUtf8(e.what()),
                 owner);
    }
}

} // namespace ksb::session
