/*
 * Loads opening balances from a worksheet into a memory table and checks them. One column list per
 * kind drives both the table's definition and the reading, so the fields and the sheet columns
 * cannot drift apart. The calls build on each other: defineOpeningTable leaves the table open,
 * readOpeningRows appends the records and checkOpeningRows walks through them. Reading and
 * checking report through the log callback and return their number of findings, which the caller
 * has to add up.
 */
#include "OpeningRows.h"

#include "Convert.h"
#include "ImportCells.h"
#include "XlsxReader.h"

#include <stdexcept>

using ksb::memtable::FieldType;
using ksb::memtable::TFDMemTable;

namespace ksb::assets {

namespace {

// One field of the table and where its value comes from. The size is given for strings; the other
// types carry 0. Adding an entry is enough to have the field both defined and read.
struct Column {
    const char *field;
    FieldType type;
    int size;
    const char *column; // the sheet column; nullptr for a fixed value
    const char *dateError = nullptr; // the finding for a cell that is no date
};

// "a_bjnr", "a_volgnr", "v_bjnr" and "v_volgnr" are -1 and the document kinds fixed.
const Column kInvestments[] = {
    {"bjkode", FieldType::String, 4, "A"},      {"niv2", FieldType::String, 6, "B"},
    {"oms", FieldType::String, 80, "C"},        {"dagb", FieldType::String, 6, "D"},
    {"docnr", FieldType::String, 9, "E"},       {"bedrag", FieldType::Float, 0, "F"},
    {"restwaarde", FieldType::Float, 0, "G"},   {"datumaank", FieldType::Date, 0, "H"},
    {"datumstart", FieldType::Date, 0, "I"},    {"methode", FieldType::String, 2, "J"},
    {"duurtijd", FieldType::Integer, 0, "K"},   {"datumeinde", FieldType::Date, 0, "L"},
    {"afs_bedrag", FieldType::Float, 0, "M"},   {"afs_datum", FieldType::Date, 0, "N"},
    {"afs_dagb", FieldType::String, 6, "O"},    {"afs_docnr", FieldType::String, 9, "P"},
    {"afs_aantal", FieldType::Integer, 0, "Q"}, {"invaftrek1", FieldType::Float, 0, "R"},
    {"invaftrek2", FieldType::Float, 0, "S"},
};

// The first entry must stay on column A, as in the list above: readOpeningRows trims the first
// entry's text, and an empty column A ends the reading. Entries with nullptr get their value by
// type and name: integers become -1, "a_soortdoc" becomes "A" and "v_soortdoc" becomes "V".
const Column kBusinessAssets[] = {
    {"oms", FieldType::String, 80, "A"},
    {"datumaank", FieldType::Date, 0, "B", "FOUT : Ongeldige datum Aankoop op rij "},
    {"datumherz", FieldType::Date, 0, "C", "FOUT : Ongeldige Datum Herziening op rij "},
    {"a_kl", FieldType::String, 1, "D"},        {"a_klnr", FieldType::String, 10, "E"},
    {"a_bjnr", FieldType::Integer, 0, nullptr}, {"a_soortdoc", FieldType::String, 1, nullptr},
    {"a_dagb", FieldType::String, 6, "F"},      {"a_volgnr", FieldType::Integer, 0, nullptr},
    {"a_docnr", FieldType::String, 9, "G"},     {"a_mvh", FieldType::Float, 0, "H"},
    {"a_btw", FieldType::Float, 0, "I"},        {"a_btw59", FieldType::Float, 0, "J"},
    {"a_btwr", FieldType::String, 6, "K"},      {"verkocht", FieldType::String, 1, "L"},
    {"datumverk", FieldType::Date, 0, "M", "FOUT : Ongeldige Datum Verkoop op rij "},
    {"v_kl", FieldType::String, 1, "N"},        {"v_klnr", FieldType::String, 10, "O"},
    {"v_bjnr", FieldType::Integer, 0, nullptr}, {"v_soortdoc", FieldType::String, 1, nullptr},
    {"v_dagb", FieldType::String, 6, "P"},      {"v_volgnr", FieldType::Integer, 0, nullptr},
    {"v_docnr", FieldType::String, 9, "Q"},     {"v_mvh", FieldType::Float, 0, "R"},
    {"v_btw", FieldType::Float, 0, "S"},        {"v_btwr", FieldType::String, 6, "T"},
    {"v_comm", FieldType::String, 80, "U"},
};

// Takes the array by reference so that its length is deduced; a new entry needs no count to be
// adjusted. The pointers stay valid because the lists live as long as the program.
template <std::size_t N>
std::pair<const Column *, const Column *> range(const Column (&c)[N])
{
    return {c, c + N};
}

std::pair<const Column *, const Column *> columnsOf(OpeningKind kind)
{
    return kind == OpeningKind::Investments ? range(kInvestments) : range(kBusinessAssets);
}

double numberOf(const QString &text, const char *column)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0;
    bool ok = false;
    double v = t.toDouble(&ok);
    if (ok)
        return v;
    if (ksb::rtl::TryStrToFloat(t, v))
        return v;
    throw std::runtime_error(QStringLiteral("\"%1\" in kolom %2 is geen getal").arg(t, QLatin1String(column)).toStdString());
}

} // namespace

// Throws away the table's earlier fields and rebuilds them, so one table object can serve both
// kinds in turn. "volgnr" does not come from the sheet and is therefore defined outside the column
// lists.
void defineOpeningTable(TFDMemTable &t, OpeningKind kind)
{
    t.Close();
    t.ClearFields();
    t.AddField(QStringLiteral("volgnr"), FieldType::Integer);
    const auto [first, last] = columnsOf(kind);
    for (const Column *c = first; c != last; ++c)
        t.AddField(QLatin1String(c->field), c->type, c->size);
    t.SetIndexFieldNames(QStringLiteral("volgnr"));
    t.Open();
}

// The record number n moves on only after a successful Post, so dropped rows leave no gap. If
// sheet rows 5, 6 and 7 are read and row 6 fails, row 5 becomes record 1 and row 7 becomes record
// 2. Findings logged here carry the sheet row, those of checkOpeningRows the record number.
int readOpeningRows(const ksb::office::XlsxReader &sheet, OpeningKind kind, int startRow, TFDMemTable &t,
                    const std::function<void(const QString &)> &log)
{
    const auto [first, last] = columnsOf(kind);
    int findings = 0;
    int n = 1;
    // The rows come in the order of their numbers: the table is sorted once at the end,
    // not again after every row.
    const QString index = t.IndexFieldNames();
    t.SetIndexFieldNames(QString());
    for (int r = startRow;; ++r) {
        // The start row is read even when its column A is empty; from the next row on, an empty
        // column A means the end. A sheet without data therefore still yields one record, which
        // checkOpeningRows then reports on.
        if (r > startRow && sheet.cell(r, QStringLiteral("A")).trimmed().isEmpty())
            break;
        // From here the record is in edit state and must end in either Post or Cancel before the
        // next Append.
        t.Append();
        try {
            t.FieldByName(QStringLiteral("volgnr")).SetAsInteger(n);
            bool firstColumn = true;
            for (const Column *c = first; c != last; ++c) {
                auto &f = t.FieldByName(QLatin1String(c->field));
                if (!c->column) {
                    if (c->type == FieldType::Integer)
                        f.SetAsInteger(-1);
                    else
                        f.SetAsString(QLatin1String(c->field).startsWith(u'a') ? QStringLiteral("A") : QStringLiteral("V"));
                    continue;
                }
                const QString text = sheet.cell(r, QLatin1String(c->column));
                switch (c->type) {
                // Only the first column is trimmed on storing; the other texts keep their blanks,
                // which is why the checks trim for themselves.
                case FieldType::String: f.SetAsString(firstColumn ? text.trimmed() : text); break;
                case FieldType::Float: f.SetAsFloat(numberOf(text, c->column)); break;
                // The fraction is cut off, not rounded: "36.9" becomes 36.
                case FieldType::Integer: f.SetAsInteger(int(numberOf(text, c->column))); break;
                default: {
                    // An empty date cell is no date given (0, left empty). Anything else
                    // must be one.
                    double day = 0;
                    if (!text.trimmed().isEmpty()) {
                        day = ksb::office::cellDate(text);
                        if (day == 0) {
                            // A bad date does not throw. The finding is counted, the field stays
                            // empty and the rest of the row is still read and posted, so one row
                            // can add several findings.
                            ++findings;
                            log((c->dateError ? QLatin1String(c->dateError)
                                              : QStringLiteral("FOUT : Ongeldige datum in kolom %1 op rij ").arg(QLatin1String(c->column))) +
                                QString::number(r));
                        }
                    }
                    if (day != 0)
                        f.SetAsDateTime(day);
                    break;
                }
                }
                firstColumn = false;
            }
            t.Post();
            ++n;
        } catch (const std::exception &e) {
            // Drops the half-filled record. As n has not moved, the next good row takes its
            // number. The two log lines below count as one finding.
            t.Cancel();
            ++findings;
            log(QStringLiteral("FOUT bij inlezen van rij %1 : ").arg(r));
            log(QString::fromUtf8(e.what()));
        }
    }
    // Gives the table back the index it came with, which checkOpeningRows relies on to walk in the
    // order of "volgnr".
    t.SetIndexFieldNames(index);
    return findings;
}

// The rules are tested independently, so one record can add several findings: an empty "bjkode"
// fails both the test for empty and the test for length 4 and counts as 2. Nothing is changed or
// removed, but the table's position moves and ends on the first record.
int checkOpeningRows(TFDMemTable &t, OpeningKind kind, const std::function<void(const QString &)> &log)
{
    static const QStringList methods = {QStringLiteral("L"), QStringLiteral("LD"), QStringLiteral("D"),
                                        QStringLiteral("DD"), QStringLiteral("M"), QStringLiteral("N")};
    int findings = 0;
    const auto finding = [&](const char *text, int nr) {
        ++findings;
        log(QLatin1String(text) + QString::number(nr));
    };
    const auto text = [&t](const char *f) { return t.FieldByName(QLatin1String(f)).AsString(); };
    const auto number = [&t](const char *f) { return t.FieldByName(QLatin1String(f)).AsFloat(); };
    for (t.First(); !t.Eof(); t.Next()) {
        const int nr = t.FieldByName(QStringLiteral("volgnr")).AsInteger();
        if (kind == OpeningKind::Investments) {
            if (text("bjkode").trimmed().isEmpty())
                finding("FOUT : Geen boekjaar ingegeven in kolom A op rij ", nr);
            if (text("bjkode").size() != 4)
                finding("FOUT : Ongeldig boekjaar ingegeven in kolom A op rij ", nr);
            if (text("niv2").trimmed().isEmpty())
                finding("FOUT : Geen groep ingegeven in kolom B op rij ", nr);
            // The comparison is case-sensitive: "LD" passes, "ld" does not. An empty method is
            // refused too, as it is not in the list.
            if (!methods.contains(text("methode").trimmed()))
                finding("FOUT : Ongeldige Methode ingegeven in kolom J op rij ", nr);
            // Only 0 is refused, which is also what an empty amount cell was read as; a negative
            // amount passes.
            if (number("bedrag") == 0)
                finding("FOUT : Ongeldig bedrag Investering ingegeven in kolom F op rij ", nr);
        } else {
            if (text("oms").trimmed().isEmpty())
                finding("FOUT : Geen omschrijving ingegeven in kolom A op rij ", nr);
            if (number("a_mvh") == 0)
                finding("FOUT : Geen aankoopbedrag ingegeven in kolom H op rij ", nr);
            const QString sold = text("verkocht").trimmed();
            // An empty code is a finding as well: the sheet has to say "J" or "N" for each item.
            if (sold != QLatin1String("J") && sold != QLatin1String("N"))
                finding("FOUT : Ongeldige Code verkoop (J/N) ingegeven in kolom L op rij ", nr);
        }
    }
    t.First();
    return findings;
}

} // namespace ksb::assets
