/*
 * Takes bank statement files (CODA) from upload to booked lines, and payroll files (SODA) to
 * miscellaneous entries. A bank file's status steers everything: 0 received, 1 checked with errors
 * or warnings, 2 ready, 3 made into statements, 4 analysed. The check rebuilds the file's lines
 * from the stored bytes; making statements writes document headers; analysis then proposes a link
 * for each open line, and booking takes over the accepted ones. These steps must run in that
 * order, because below status 3 a file may be read again or deleted and from 3 on it stays.
 * Handlers work inside a write transaction and answer a refusal text or a count.
 */
#include "CodaFiles.h"
#include "Booking.h"
#include "CodaMatching.h"
#include "OpenItems.h"
#include "Answers.h"
#include "CodaParser.h"
#include "CodaRules.h"
#include "Documents.h"

#include "StandinServer.h"

#include "BASE500Objects.h"
#include "DateTime.h"
#include "MemTable.h"
#include "TFDJSONDataSets.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>

namespace ksb::standin {

namespace {

using FT = ksb::memtable::FieldType;

// Each key starts with the dossier, so numbers run per dossier. Dates are REAL day numbers and -1
// in a bjnr column means none. A line's status in coda_lines is 0 open or refused, 1 proposed, 2
// accepted, 3 booked on the statement, 4 booked by hand. coda_statements ties the position of a
// statement in its file to the document made from it; without that row a line can be neither
// analysed nor booked.
const char *const kSchema[] = {
    "CREATE TABLE IF NOT EXISTS coda_files (dossierid INTEGER NOT NULL, codanr INTEGER NOT NULL, "
    "status INTEGER NOT NULL DEFAULT 0, ts REAL NOT NULL DEFAULT 0, datum REAL, filename TEXT NOT NULL DEFAULT '', "
    "ext TEXT NOT NULL DEFAULT '', codadata BLOB, bjnr INTEGER NOT NULL DEFAULT -1, dagb TEXT NOT NULL DEFAULT '', "
    "doc TEXT NOT NULL DEFAULT '', checkmessages TEXT NOT NULL DEFAULT '', xerr INTEGER NOT NULL DEFAULT 0, "
    "xwarn INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (dossierid, codanr))",
    // The lines of a checked file; `stmt` is the statement of the file the line is on
    // (from 0), `lnk_*` the server's proposal or what the line was booked on.
    "CREATE TABLE IF NOT EXISTS coda_lines (dossierid INTEGER NOT NULL, codanr INTEGER NOT NULL, "
    "volgnr INTEGER NOT NULL, detailnr INTEGER NOT NULL, stmt INTEGER NOT NULL DEFAULT 0, "
    "refnr TEXT NOT NULL DEFAULT '', teken TEXT NOT NULL DEFAULT '', bedrag REAL NOT NULL DEFAULT 0, datum REAL, "
    "vercode TEXT NOT NULL DEFAULT '', soortmed TEXT NOT NULL DEFAULT '0', typemed TEXT NOT NULL DEFAULT '', "
    "med TEXT NOT NULL DEFAULT '', bdatum REAL, paperid TEXT NOT NULL DEFAULT '', globcode TEXT NOT NULL DEFAULT '', "
    "refkl TEXT NOT NULL DEFAULT '', bic TEXT NOT NULL DEFAULT '', catpurp TEXT NOT NULL DEFAULT '', "
    "rektegenpartij TEXT NOT NULL DEFAULT '', naamtegenpartij TEXT NOT NULL DEFAULT '', "
    "lnk_bjnr INTEGER NOT NULL DEFAULT -1, lnk_soortdoc TEXT NOT NULL DEFAULT '', lnk_dagb TEXT NOT NULL DEFAULT '', "
    "lnk_volgnr INTEGER NOT NULL DEFAULT 0, lnk_lynnr INTEGER NOT NULL DEFAULT 0, lnk_lynnr2 INTEGER NOT NULL DEFAULT 0, "
    "lnk_afpv TEXT NOT NULL DEFAULT '', lnk_kasvolgnr INTEGER NOT NULL DEFAULT 0, lnk_doc TEXT NOT NULL DEFAULT '', "
    "lnk_revisie TEXT NOT NULL DEFAULT '', lnk_ref TEXT NOT NULL DEFAULT '', lnk_kl TEXT NOT NULL DEFAULT '', "
    "lnk_klnr TEXT NOT NULL DEFAULT '', lnk_brs TEXT NOT NULL DEFAULT '', lnk_betnr INTEGER NOT NULL DEFAULT -1, "
    "lnk_payid INTEGER NOT NULL DEFAULT 0, lnk_gm TEXT NOT NULL DEFAULT '', status INTEGER NOT NULL DEFAULT 0, "
    "meddata TEXT NOT NULL DEFAULT '', PRIMARY KEY (dossierid, codanr, volgnr, detailnr))",
    // The statement made from each statement of a file.
    "CREATE TABLE IF NOT EXISTS coda_statements (dossierid INTEGER NOT NULL, codanr INTEGER NOT NULL, stmt INTEGER NOT "
    "NULL, bjnr INTEGER NOT NULL, dagb TEXT NOT NULL, volgnr INTEGER NOT NULL, PRIMARY KEY (dossierid, codanr, stmt))",
    // Counterparty accounts that a user assigned to a customer or supplier.
    "CREATE TABLE IF NOT EXISTS coda_accounts (dossierid INTEGER NOT NULL, iban TEXT NOT NULL, bic TEXT NOT NULL "
    "DEFAULT '', kl TEXT NOT NULL, klnr TEXT NOT NULL, PRIMARY KEY (dossierid, iban))",
    "CREATE TABLE IF NOT EXISTS soda_files (dossierid INTEGER NOT NULL, sodanr INTEGER NOT NULL, ts REAL NOT NULL "
    "DEFAULT 0, sodadata TEXT NOT NULL DEFAULT '', bjnr INTEGER NOT NULL DEFAULT -1, soortdoc TEXT NOT NULL DEFAULT '', "
    "dagb TEXT NOT NULL DEFAULT '', volgnr INTEGER NOT NULL DEFAULT 0, status INTEGER NOT NULL DEFAULT 0, "
    "xerr INTEGER NOT NULL DEFAULT 0, xwarn INTEGER NOT NULL DEFAULT 0, sodapdffile TEXT NOT NULL DEFAULT '', "
    "checkmessages TEXT NOT NULL DEFAULT '', PRIMARY KEY (dossierid, sodanr))",
};

// Runs a statement; a null text is stored as an empty one (the text columns are NOT NULL).
QSqlQuery run(QSqlDatabase db, const QString &sql, QVariantList values, const char *what)
{
    // The list is a copy, so the caller's values stay as they were. An example is the journal code
    // of a file for which no journal was found: it is a null text and is stored as ''. An invalid
    // date from dateValue carries no text type, so it passes through and is stored as NULL.
    for (QVariant &v : values)
        if (v.typeId() == QMetaType::QString && v.toString().isNull())
            v = QStringLiteral("");
    return runBound(db, sql, values, what);
}

// Answers one more than the highest number in use in the dossier: 1 for an empty table, 6 after 1,
// 2 and 5. Call it in the same transaction as the insert that uses the number, or two callers
// could get the same one. A deleted highest number is handed out again.
int nextNumber(QSqlDatabase db, const char *table, const char *column, int dossier)
{
    // Table and column names cannot be bound as values, so they are pasted into the text; callers
    // pass literals.
    QSqlQuery q = run(db, QStringLiteral("SELECT COALESCE(MAX(%1), 0) + 1 FROM %2 WHERE dossierid = ?")
                              .arg(QLatin1String(column), QLatin1String(table)),
                      {dossier}, "numbering a file");
    // An aggregate without GROUP BY yields one row even on an empty table, so the result of next()
    // needs no test.
    q.next();
    return q.value(0).toInt();
}

// Local time as a day number with the time of day in its fraction, the form of the ts columns.
TDateTime nowStamp()
{
    return ksb::rtl::toDateTime(QDateTime::currentDateTime());
}

// An invalid date becomes a null value, stored as NULL, so a missing date does not turn into some
// odd day number. The date columns of the file and line tables allow NULL.
QVariant dateValue(const QDate &d)
{
    return d.isValid() ? QVariant(ksb::rtl::dateToDateTime(d)) : QVariant();
}

// ---- reading and checking a file ----

struct Journal {
    // Stays -1 when no journal matches; callers test for a negative value and do not look at dagb.
    int bjnr = -1;
    QString dagb;
};

// The day a statement is dated: its new balance's date, else today.
QDate statementDay(const CodaStatement &s)
{
    // The same day picks the fiscal year and fills the header dates in makeStatements, so a
    // statement lies in the year whose journal it is booked in.
    return s.newDate.isValid() ? s.newDate : QDate::currentDate();
}

// The financial journal that keeps the account in the open fiscal year the statement's
// date falls in.
Journal journalForAccount(QSqlDatabase db, int dossier, const QString &account, const QDate &date)
{
    // Both sides of the comparison are brought to one form: the stored account loses its spaces
    // and gets capitals in SQL, the given one goes through normalisedAccount. The query yields the
    // journals of all open years; the date picks among them afterwards.
    QSqlQuery q = run(db,
                      QStringLiteral("SELECT d.bjnr, d.dagb, y.van, y.tot FROM dagboeken d JOIN boekjaren y ON "
                                     "y.dossierid = d.dossierid AND y.nr = d.bjnr WHERE d.dossierid = ? AND "
                                     "d.soortdoc = 'F' AND y.afgesloten <> 'J' AND REPLACE(UPPER(d.iban), ' ', '') = ? "
                                     "ORDER BY d.bjnr"),
                      {dossier, normalisedAccount(account)}, "finding the journal of an account");
    // First and last day of a year both count as inside it. For a year from 1 January to 31
    // December, a statement of 31 December still finds that year's journal. Should two rows fit,
    // the lowest fiscal year number wins.
    const double when = ksb::rtl::dateToDateTime(date);
    while (q.next())
        if (when >= q.value(2).toDouble() && when <= q.value(3).toDouble())
            return {q.value(0).toInt(), q.value(1).toString()};
    // The default Journal, with bjnr -1, tells the caller that nothing was found.
    return {};
}

// Used by the check and by the making of statements, so both refuse in the same words. The date
// shown is the one the journal was looked up with, which may be today when the statement has no
// new balance date.
QString noJournal(const CodaStatement &s)
{
    return QStringLiteral("Er is geen financieel dagboek voor rekening %1 in een open boekjaar van %2.")
        .arg(s.account, statementDay(s).toString(QStringLiteral("dd/MM/yyyy")));
}

// The journal allows a statement to be received twice (its parameter line
// "CODA_Allowduplicates").
bool allowsDuplicates(QSqlDatabase db, int dossier, const Journal &j)
{
    // The parameters belong to one journal in one fiscal year, so the setting can differ from year
    // to year.
    QSqlQuery q = run(db, QStringLiteral("SELECT params FROM dagboeken WHERE dossierid = ? AND bjnr = ? AND dagb = ? AND "
                                         "soortdoc = 'F'"),
                      {dossier, j.bjnr, j.dagb}, "reading the journal's parameters");
    // A journal that cannot be found does not allow duplicates, which leaves the check for earlier
    // copies switched on.
    if (!q.next())
        return false;
    // The text is cut at runs of line ends, so CR LF and LF give the same lines and blank lines
    // drop out.
    const QStringList lines = q.value(0).toString().split(QRegularExpression(QStringLiteral("[\\r\\n]+")));
    // The presence of a line that begins with this name is what counts, in this exact spelling and
    // case; what follows the name on that line is not read.
    return std::any_of(lines.cbegin(), lines.cend(),
                       [](const QString &l) { return l.trimmed().startsWith(QLatin1String("CODA_Allowduplicates")); });
}

// A statement the dossier already holds: the same account, statement number and old
// balance in another file that was made into statements or, with `earlierReady`, in an
// earlier file checked without faults. Answers the refusal, or an empty text.
QString heldStatement(QSqlDatabase db, int dossier, int codanr, const CodaStatement &s, bool earlierReady)
{
    // Files at status 3 or higher count whatever their number; ready files count only when their
    // number is lower. That one-sidedness keeps two copies from blocking each other. Say files 4
    // and 7 hold the same statement: checking 7 finds the ready file 4 and refuses, while checking
    // 4 again ignores 7, so one of the two can go on.
    QSqlQuery q = run(db,
                      QStringLiteral("SELECT codanr, codadata FROM coda_files WHERE dossierid = ? AND codanr <> ? AND "
                                     "(status >= 3 OR (? AND status = 2 AND codanr < ?)) ORDER BY codanr"),
                      {dossier, codanr, earlierReady ? 1 : 0, codanr}, "looking for a statement received before");
    // Normalised once here, as the loop compares it with each statement of each other file.
    const QString account = normalisedAccount(s.account);
    while (q.next()) {
        // coda_files does not keep statement numbers or old balances, so every candidate is parsed
        // again from its bytes. The work grows with the number of files the dossier holds.
        const CodaFile other = parseCoda(q.value(1).toByteArray());
        // Balances are whole thousandths, so they can be compared exactly. The same number with
        // another old balance is a different statement; the new balance and the movements are not
        // looked at.
        for (const CodaStatement &o : other.statements)
            if (o.paperSeq == s.paperSeq && o.oldMilli == s.oldMilli && normalisedAccount(o.account) == account)
                return QStringLiteral("Uittreksel %1 van rekening %2 met oud saldo %3 werd al ontvangen in CODA-bestand %4.")
                    .arg(s.paperSeq)
                    .arg(s.account, codaAmountText(s.oldMilli))
                    .arg(q.value(0).toInt());
    }
    return {};
}

// Pads to at least three digits: 4 becomes 004, while a longer number is not cut. convertFile
// stores this form on the lines and statementFileOf answers it for a statement, and the two must
// stay equal for the line window to match them.
QString paperNumber(const CodaStatement &s)
{
    return QString::number(s.paperSeq).rightJustified(3, QLatin1Char('0'));
}

// Reads the file again and replaces its lines, messages and status; a file whose
// statement was made keeps everything.
void convertFile(QSqlDatabase db, int dossier, int codanr)
{
    // The check works on the stored bytes, so it can be repeated at will, for instance after a
    // journal was added, and gives a fresh verdict each time. Errors from the parser, missing
    // journals and statements received before are all gathered in one list.
    QSqlQuery f = run(db, QStringLiteral("SELECT codadata, status FROM coda_files WHERE dossierid = ? AND codanr = ?"),
                      {dossier, codanr}, "reading a statement file");
    // An unknown number or a file already made into statements is passed over in silence; callers
    // that must report this test it themselves.
    if (!f.next() || f.value(1).toInt() >= 3)
        return;
    // Parser errors do not stop the check: the statements that could be read are still examined
    // and their lines stored, so the user sees what is there.
    const CodaFile parsed = parseCoda(f.value(0).toByteArray());
    QStringList errors = parsed.errors;
    // The file's row has room for one journal, so a file with several statements keeps the first
    // one found. The list of files filters on it.
    Journal journal;
    for (const CodaStatement &s : parsed.statements) {
        const Journal j = journalForAccount(db, dossier, s.account, statementDay(s));
        if (j.bjnr < 0) {
            errors << noJournal(s);
            // Without a journal there is no setting to consult for duplicates, so the next
            // statement is taken up.
            continue;
        }
        if (journal.bjnr < 0)
            journal = j;
        // Passing true makes earlier ready files count as well, so a second copy is already
        // stopped at the check and not only once the first has become a statement.
        if (!allowsDuplicates(db, dossier, j))
            if (const QString held = heldStatement(db, dossier, codanr, s, true); !held.isEmpty())
                errors << held;
    }
    // The old lines go first, because a new reading may yield fewer lines and leftovers would stay
    // behind under their old numbers.
    run(db, QStringLiteral("DELETE FROM coda_lines WHERE dossierid = ? AND codanr = ?"), {dossier, codanr},
        "clearing the lines of a statement file");
    int volgnr = 0;
    // A line carries the number of its own statement (which a movement need not repeat):
    // the statement-line window shows a statement's lines by it.
    for (int si = 0; si < int(parsed.statements.size()); ++si) {
        for (const CodaMovement &m : parsed.statements[si].movements) {
            // A movement with detail 0 opens a new number and its details share it. Details 0, 1,
            // 2, 0 in the file are stored as 1/0, 1/1, 1/2 and 2/0.
            if (m.detail == 0)
                ++volgnr;
            // The amount is stored signed: a debit of 302500 thousandths becomes -302.5, with
            // teken '-' beside it. A detail ahead of any movement gets number 1 instead of 0. When
            // number and detail occur twice, the later one replaces the earlier. med is cut at 149
            // characters, the width getLines gives that field. datum takes the value date, bdatum
            // the entry date.
            run(db,
                QStringLiteral("INSERT OR REPLACE INTO coda_lines (dossierid, codanr, volgnr, detailnr, stmt, refnr, teken, "
                               "bedrag, datum, vercode, soortmed, typemed, med, bdatum, paperid, globcode, refkl, bic, "
                               "catpurp, rektegenpartij, naamtegenpartij, meddata) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                               "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {dossier, codanr, std::max(volgnr, 1), m.detail, si, m.refnr, m.debit ? QStringLiteral("-") : QStringLiteral("+"),
                 (m.debit ? -1.0 : 1.0) * double(m.milli) / 1000.0, dateValue(m.valueDate), m.vercode,
                 m.structured ? QStringLiteral("1") : QStringLiteral("0"), m.typemed.trimmed(), m.med.left(149),
                 dateValue(m.entryDate), paperNumber(parsed.statements[si]), m.globcode,
                 m.refkl, m.bic, m.catpurp, m.account, m.name, m.meddata.join(QLatin1Char('\n'))},
                "storing a statement line");
        }
    }
    // Counted before they are joined to one text, so the list of files can show both numbers
    // without cutting the messages up.
    const int xerr = int(errors.size()), xwarn = int(parsed.warnings.size());
    // This is the bare date of the first statement, without the fallback to today: a file that
    // lacks it shows no date.
    const QDate datum = parsed.statements.empty() ? QDate() : parsed.statements.front().newDate;
    // One warning is enough to hold a file at 1; only a file with neither errors nor warnings
    // reaches 2, which makeStatements demands. Messages are stored one per line, errors before
    // warnings.
    run(db,
        QStringLiteral("UPDATE coda_files SET status = ?, checkmessages = ?, xerr = ?, xwarn = ?, datum = ?, bjnr = ?, "
                       "dagb = ? WHERE dossierid = ? AND codanr = ?"),
        {xerr + xwarn > 0 ? 1 : 2, (errors + parsed.warnings).join(QLatin1Char('\n')), xerr, xwarn, dateValue(datum),
         journal.bjnr, journal.dagb, dossier, codanr},
        "storing the check of a statement file");
}

// The condition is added after the dossier's own, so its values must stand in the order of its
// question marks. The condition text comes from literals in this code.
QList<int> fileNumbers(QSqlDatabase db, int dossier, const QString &where, const QVariantList &values)
{
    QSqlQuery q = run(db, QStringLiteral("SELECT codanr FROM coda_files WHERE dossierid = ? AND %1 ORDER BY codanr").arg(where),
                      QVariantList{dossier} + values, "listing statement files");
    // The numbers are all collected before the caller touches a file, because callers change the
    // very status the condition may filter on.
    QList<int> out;
    while (q.next())
        out << q.value(0).toInt();
    return out;
}

// ---- statements made from a file ----

struct StatementHeader {
    DocKey key;
    QString doc;
};

// Two counters run side by side within one journal and fiscal year: the internal sequence number
// and the document number, which is text but counted by its value. With 12 and '00000015' as the
// highest, volgnr becomes 13 and the answer is '00000016'. The first statement of a journal gets 1
// and '00000001'.
QString nextDocNumber(QSqlDatabase db, int dossier, int bjnr, const QString &dagb, int &volgnr)
{
    QSqlQuery q = run(db,
                      QStringLiteral("SELECT COALESCE(MAX(volgnr), 0), COALESCE(MAX(CAST(doc AS INTEGER)), 0) FROM doc_headers "
                                     "WHERE dossierid = ? AND bjnr = ? AND soortdoc = 'F' AND dagb = ?"),
                      {dossier, bjnr, dagb}, "numbering a statement");
    // An aggregate query gives one row here too; an empty journal yields two zeros.
    q.next();
    volgnr = q.value(0).toInt() + 1;
    // Filled with zeros to eight places, the width the lists give the doc field.
    return QStringLiteral("%1").arg(q.value(1).toInt() + 1, 8, 10, QLatin1Char('0'));
}

// Makes one statement per statement of the file in its account's journal. Answers the
// refusal, or an empty text.
QString makeStatements(QSqlDatabase db, int dossier, int codanr)
{
    // Works in two passes. The first finds the journal of every statement and looks for copies;
    // only when all pass does the second write headers. A refusal is a plain return and not an
    // exception, so refusing after the first header was written would leave a file half made.
    QSqlQuery f = run(db, QStringLiteral("SELECT codadata, status FROM coda_files WHERE dossierid = ? AND codanr = ?"),
                      {dossier, codanr}, "reading a statement file");
    if (!f.next())
        return QStringLiteral("CODA-bestand %1 bestaat niet.").arg(codanr);
    // Exactly 2 is asked for, which keeps out files not checked, files with faults or warnings,
    // and files already made into statements.
    if (f.value(1).toInt() != 2)
        return QStringLiteral("Enkel een gecontroleerd CODA-bestand zonder fouten kan geboekt worden.");
    const CodaFile parsed = parseCoda(f.value(0).toByteArray());
    // Ends the read of coda_files before the row is updated further on.
    f.finish();
    // Filled in the order of the statements, so position si in both lists belongs together in the
    // second pass.
    std::vector<Journal> journals;
    for (const CodaStatement &s : parsed.statements) {
        // Looked up again and not taken from the check, since a fiscal year may have been closed
        // or a journal changed in the meantime.
        const Journal j = journalForAccount(db, dossier, s.account, statementDay(s));
        if (j.bjnr < 0)
            return noJournal(s);
        // Another copy of the statement may have been made into a statement since the check:
        // the file goes back to the faulty ones with the reason, and nothing is made.
        if (!allowsDuplicates(db, dossier, j))
            if (const QString held = heldStatement(db, dossier, codanr, s, false); !held.isEmpty()) {
                // The refusal is bound twice: it is the whole text when there were no messages
                // yet, else it follows them on a new line. With status 1 the file can be checked
                // again or removed with the faulty ones.
                run(db,
                    QStringLiteral("UPDATE coda_files SET status = 1, xerr = xerr + 1, checkmessages = CASE WHEN "
                                   "checkmessages = '' THEN ? ELSE checkmessages || char(10) || ? END WHERE dossierid = ? "
                                   "AND codanr = ?"),
                    {held, held, dossier, codanr}, "refusing a statement received twice");
                return held;
            }
        journals.push_back(j);
    }
    // The file's row shows one document, the first one made; the others are reached through
    // coda_statements.
    QString firstDoc, firstDagb;
    for (int si = 0; si < int(parsed.statements.size()); ++si) {
        const CodaStatement &s = parsed.statements[si];
        const Journal &j = journals[si];
        int volgnr = 0;
        // Asked inside the loop, after the header before it was inserted, so two statements for
        // the same journal get consecutive numbers instead of the same one.
        const QString doc = nextDocNumber(db, dossier, j.bjnr, j.dagb, volgnr);
        const double bdatum = ksb::rtl::dateToDateTime(statementDay(s));
        // The header starts at status 1, below the 2 that marks a definitive booking, so lines can
        // still be added. All four dates are the statement's day. Balances go from thousandths to
        // units, for example 14012500 to 14012.5. The file number stored here is what bookAccepted
        // compares and codaNumberOf answers.
        run(db,
            QStringLiteral("INSERT INTO doc_headers (dossierid, bjnr, soortdoc, dagb, volgnr, status, doc, bdatum, fdatum, "
                           "vdatum, ldatum, munt, bs, es, codanr, comm) VALUES (?, ?, 'F', ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {dossier, j.bjnr, j.dagb, volgnr, doc, bdatum, bdatum, bdatum, bdatum,
             s.currency.isEmpty() ? QStringLiteral("EUR") : s.currency, double(s.oldMilli) / 1000.0,
             double(s.newMilli) / 1000.0, codanr, QStringLiteral("Uittreksel %1").arg(s.paperSeq)},
            "making a statement");
        if (firstDoc.isEmpty()) {
            firstDoc = doc;
            firstDagb = j.dagb;
        }
        // The position si is the same number that convertFile put in coda_lines.stmt, because both
        // count the statements of the same bytes. The queries that go from a line to its document
        // depend on that.
        run(db,
            QStringLiteral("INSERT OR REPLACE INTO coda_statements (dossierid, codanr, stmt, bjnr, dagb, volgnr) VALUES (?, ?, "
                           "?, ?, ?, ?)"),
            {dossier, codanr, si, j.bjnr, j.dagb, volgnr}, "linking the statement");
    }
    // From here on convertFile, makeStatements and the delete handlers leave the file alone.
    run(db, QStringLiteral("UPDATE coda_files SET status = 3, dagb = ?, doc = ? WHERE dossierid = ? AND codanr = ?"),
        {firstDagb, firstDoc, dossier, codanr}, "marking a statement file booked");
    return {};
}

// Takes the line back to a state without relation, document or account, with the status the caller
// gives. Emptying lnk_brs matters most: proposeItem fills that column only when it is empty, so an
// old account would otherwise survive a new analysis.
void clearProposal(QSqlDatabase db, int dossier, int codanr, int volgnr, int detailnr, int status)
{
    run(db,
        QStringLiteral("UPDATE coda_lines SET status = ?, lnk_bjnr = -1, lnk_soortdoc = '', lnk_dagb = '', lnk_volgnr = 0, "
                       "lnk_lynnr = 0, lnk_lynnr2 = 0, lnk_doc = '', lnk_revisie = '', lnk_ref = '', lnk_kl = '', "
                       "lnk_klnr = '', lnk_brs = '', lnk_gm = '' WHERE dossierid = ? AND codanr = ? AND volgnr = ? AND "
                       "detailnr = ?"),
        {status, dossier, codanr, volgnr, detailnr}, "clearing a proposal");
}

// The central account of customers or suppliers in the demo chart.
QString centralAccount(const QString &kl)
{
    // Only K is treated as a customer; any other value gets the suppliers' account.
    return kl == QLatin1String("K") ? QStringLiteral("400000") : QStringLiteral("440000");
}

// A line to analyse, with what it names of what it pays.
struct LineToAnalyse {
    // Number and detail together name the line within its file.
    int volgnr = 0, detailnr = 0;
    // linesToAnalyse fills either gm, for a structured communication, or text, for a free one, and
    // for other structured kinds neither.
    PayingLine paying;
};

// The lines not yet booked and without an accepted proposal (nor details of a globalised
// movement) that `where` selects on coda_lines l, with its values.
std::vector<std::pair<int, LineToAnalyse>> linesToAnalyse(QSqlDatabase db, const QString &where, const QVariantList &values)
{
    // The file number comes back with each line, since the search by account can find lines in
    // several files. Status below 2 leaves out accepted and booked lines, so a user's decision is
    // not overwritten.
    QSqlQuery q = run(db,
                      QStringLiteral("SELECT l.codanr, l.volgnr, l.detailnr, l.soortmed, l.typemed, l.med, l.meddata, "
                                     "l.rektegenpartij, l.bedrag FROM coda_lines l WHERE %1 AND l.status < 2 AND "
                                     "l.globcode IN ('', '0') ORDER BY l.codanr, l.volgnr, l.detailnr")
                          .arg(where),
                      values, "reading lines to analyse");
    // Collected in full before anything is analysed, because analyseLine updates the rows this
    // query reads.
    std::vector<std::pair<int, LineToAnalyse>> out;
    while (q.next()) {
        LineToAnalyse l;
        l.volgnr = q.value(1).toInt();
        l.detailnr = q.value(2).toInt();
        // '1' marks a structured communication. Its content is taken as a payment reference only
        // for kinds that begin with 10, such as 101, and then the first 12 characters.
        if (q.value(3).toString() == QLatin1String("1")) {
            if (q.value(4).toString().startsWith(QLatin1String("10")))
                l.paying.gm = q.value(5).toString().left(12);
        } else {
            // The free communication with its continuation and information records.
            QStringList text{q.value(5).toString()};
            // Each stored record is a key, a colon and its text; the key is dropped. 'a:b c' gives
            // 'b c'. A record without a colon is kept whole, because the search answers -1 and the
            // cut then starts at 0.
            for (const QString &part : q.value(6).toString().split(QLatin1Char('\n'), Qt::SkipEmptyParts))
                text << part.mid(part.indexOf(QLatin1Char(':')) + 1);
            l.paying.text = text.join(QLatin1Char(' '));
        }
        l.paying.account = q.value(7).toString();
        // Keeps its sign: money in is positive, money out negative.
        l.paying.amount = q.value(8).toDouble();
        out.emplace_back(q.value(0).toInt(), l);
    }
    return out;
}

// Links the line to the item it pays and its relation (status 1); an account a rule gave
// the line stays.
void proposeItem(QSqlDatabase db, int dossier, int codanr, const LineToAnalyse &l, const PaidItem &item)
{
    // The reference and communication are cut to 30 and 20 characters, the widths getLines gives
    // them. The account falls back to the central one for the relation; since clearProposal ran
    // first, a filled lnk_brs at this point comes from a rule applied in this same analysis.
    run(db,
        QStringLiteral("UPDATE coda_lines SET status = 1, lnk_bjnr = ?, lnk_soortdoc = ?, lnk_dagb = ?, lnk_volgnr = ?, "
                       "lnk_doc = ?, lnk_revisie = ?, lnk_ref = ?, lnk_gm = ?, lnk_kl = ?, lnk_klnr = ?, lnk_brs = CASE "
                       "WHEN lnk_brs = '' THEN ? ELSE lnk_brs END WHERE dossierid = ? AND codanr = ? AND volgnr = ? AND "
                       "detailnr = ?"),
        {item.doc.bjnr, item.doc.soortdoc, item.doc.dagb, item.doc.volgnr, item.docnr, item.revisie, item.ref.left(30),
         item.gm.left(20), item.kl, item.klnr, centralAccount(item.kl), dossier, codanr, l.volgnr, l.detailnr},
        "proposing an open item");
}

// Proposes for one line, in this order: the open item whose structured communication it
// carries; the booking of the dossier's rules (with the item the line pays, when the rule
// books on a relation); the relation of the counterparty's account, with its item that
// the line names and pays in full. A line matching none keeps no proposal.
void analyseLine(QSqlDatabase db, int dossier, int codanr, const LineToAnalyse &l)
{
    // Starting from an empty line makes the analysis repeatable: a link to an item that no longer
    // matches disappears even when nothing new is found.
    clearProposal(db, dossier, codanr, l.volgnr, l.detailnr, 0);
    // No relation is given here, so the line has to point to the item by itself. This goes first,
    // and a hit ends the search before rules or accounts are tried.
    if (const auto item = itemPaidBy(db, dossier, l.paying, nullptr)) {
        proposeItem(db, dossier, codanr, l, *item);
        return;
    }
    // A true answer means a rule has put its proposal on the line itself, which is why the line is
    // read back next.
    if (proposeByRules(db, dossier, codanr, l.volgnr, l.detailnr)) {
        QSqlQuery r = run(db,
                          QStringLiteral("SELECT lnk_kl, lnk_klnr FROM coda_lines WHERE dossierid = ? AND codanr = ? AND "
                                         "volgnr = ? AND detailnr = ?"),
                          {dossier, codanr, l.volgnr, l.detailnr}, "reading a rule's proposal");
        // A rule may book on a plain account and name no relation; then there is no open item to
        // look for and its proposal stands as it is.
        if (r.next() && !r.value(0).toString().trimmed().isEmpty()) {
            const StatementRelation target{r.value(0).toString().trimmed(), r.value(1).toString().trimmed()};
            // Ends the read of coda_lines before proposeItem updates the same row.
            r.finish();
            // The search is limited to the relation the rule chose. If nothing is found, the line
            // keeps the rule's relation and account without a document.
            if (const auto item = itemPaidBy(db, dossier, l.paying, &target))
                proposeItem(db, dossier, codanr, l, *item);
        }
        // Returns with or without an item, so a rule takes precedence over the account known for
        // the counterparty.
        return;
    }
    // The last resort. Without a relation for this account the line stays at status 0 with no
    // proposal.
    const auto relation = relationOfAccount(db, dossier, l.paying.account, l.paying.amount);
    if (!relation)
        return;
    if (const auto item = itemPaidBy(db, dossier, l.paying, &*relation)) {
        proposeItem(db, dossier, codanr, l, *item);
        return;
    }
    // The relation is known but not which item is paid. lnk_bjnr stays at -1, so after acceptance
    // bookAccepted books the amount on the relation without settling a document.
    run(db,
        QStringLiteral("UPDATE coda_lines SET status = 1, lnk_kl = ?, lnk_klnr = ?, lnk_brs = ? WHERE dossierid = ? AND "
                       "codanr = ? AND volgnr = ? AND detailnr = ?"),
        {relation->kl, relation->klnr, centralAccount(relation->kl), dossier, codanr, l.volgnr, l.detailnr},
        "proposing a counterparty");
}

// The line l lies on a statement that may still change: not definitively booked, in a
// fiscal year that is not closed.
const char *const kOnOpenStatement =
    "EXISTS (SELECT 1 FROM coda_statements s JOIN doc_headers h ON h.dossierid = s.dossierid AND h.bjnr = s.bjnr AND "
    "h.soortdoc = 'F' AND h.dagb = s.dagb AND h.volgnr = s.volgnr JOIN boekjaren y ON y.dossierid = h.dossierid AND "
    "y.nr = h.bjnr WHERE s.dossierid = l.dossierid AND s.codanr = l.codanr AND s.stmt = l.stmt AND h.status < 2 AND "
    "y.afgesloten <> 'J')";

// Analyses every line of the file not yet booked and without an accepted proposal, on
// statements that may still change.
void analyseFile(QSqlDatabase db, int dossier, int codanr)
{
    // The condition restricts the work to statements still open, so running this again on an old
    // file cannot touch lines whose document was made definitive or whose year was closed.
    for (const auto &[nr, l] :
         linesToAnalyse(db, QStringLiteral("l.dossierid = ? AND l.codanr = ? AND %1").arg(QLatin1String(kOnOpenStatement)),
                        {dossier, codanr}))
        analyseLine(db, dossier, nr, l);
    // Only the step from 3 to 4 is made; a file analysed before stays at 4. The step is taken even
    // when no line got a proposal.
    run(db, QStringLiteral("UPDATE coda_files SET status = 4 WHERE dossierid = ? AND codanr = ? AND status = 3"),
        {dossier, codanr}, "marking a file analysed");
}

// Analyses again the open lines of the counterparty's account on statements that may
// still change, once a user assigned that account to a relation.
void analyseLinesOfAccount(QSqlDatabase db, int dossier, const QString &iban)
{
    // The account must arrive in normalised form, capitals without spaces, because only the stored
    // side is converted in the query. There is no limit to one file: each file of the dossier with
    // such lines takes part.
    const auto lines = linesToAnalyse(
        db,
        QStringLiteral("l.dossierid = ? AND REPLACE(UPPER(l.rektegenpartij), ' ', '') = ? AND %1")
            .arg(QLatin1String(kOnOpenStatement)),
        {dossier, iban});
    for (const auto &[nr, l] : lines)
        analyseLine(db, dossier, nr, l);
}

// The code of the open item of a proposed document: its line on the relation, when that
// item is neither settled nor locked; empty otherwise.
QString proposedItem(QSqlDatabase db, int dossier, const DocKey &doc, const QString &kl, const QString &klnr)
{
    // The joined kClosedItemJoin brings the alias x, and a row without a match there is an item
    // not yet settled. The document itself must have status 1 or higher. With several open items
    // for the relation on one document, the first by line number is taken.
    QSqlQuery q = run(db,
                      QStringLiteral("SELECT l.afpcode FROM doc_lines l JOIN doc_headers h ON h.dossierid = l.dossierid AND "
                                     "h.bjnr = l.bjnr AND h.soortdoc = l.soortdoc AND h.dagb = l.dagb AND h.volgnr = "
                                     "l.volgnr %1 WHERE l.dossierid = ? AND l.bjnr = ? AND l.soortdoc = ? AND l.dagb = ? AND "
                                     "l.volgnr = ? AND l.kl = ? AND l.klnr = ? AND l.afpcode <> '' AND x.afpcode IS NULL "
                                     "AND h.status >= 1 AND h.lockstatus <> 1 ORDER BY l.lynnr, l.lynnr2 LIMIT 1")
                          .arg(QLatin1String(kClosedItemJoin)),
                      {dossier, doc.bjnr, doc.soortdoc, doc.dagb, doc.volgnr, kl, klnr}, "finding the proposed item");
    // The empty text is an ordinary answer: bookAccepted then books the line without settling
    // anything.
    return q.next() ? q.value(0).toString() : QString();
}

// Books the accepted lines (status 2) of the file on the statement: a line per movement
// on the relation or account, a movement paying a proposed document settling that
// document's item (in full when it pays the item's whole open balance); the statement's
// movement line on the journal's account follows them.
int bookAccepted(QSqlDatabase db, int dossier, const DocKey &k, int codanr, QString &refusal)
{
    // The outcome has two parts: a filled refusal means nothing was booked, while 0 with an empty
    // refusal means there was nothing to book.
    QSqlQuery h = run(db, QStringLiteral("SELECT status, codanr FROM doc_headers WHERE %1").arg(QLatin1String(kKeyWhere)),
                      keyValues(dossier, k), "reading the statement");
    // The caller names both the document and the file. Comparing them with the number in the
    // header keeps lines of one file from landing on a statement that was made from another.
    if (!h.next() || h.value(1).toInt() != codanr) {
        refusal = QStringLiteral("Het uittreksel hoort niet bij CODA-bestand %1.").arg(codanr);
        return 0;
    }
    // Status 2 and higher is definitive, so no lines may be added any more.
    if (h.value(0).toInt() >= 2) {
        refusal = QStringLiteral("Een definitief geboekt document kan niet gewijzigd worden.");
        return 0;
    }
    h.finish();
    // The join through coda_statements takes only the lines that belong to this document; accepted
    // lines of another statement in the same file wait until that one is booked.
    QSqlQuery lines = run(db,
                          QStringLiteral("SELECT l.volgnr, l.detailnr, l.bedrag, l.lnk_kl, l.lnk_klnr, l.lnk_brs, "
                                         "l.naamtegenpartij, l.med, l.lnk_bjnr, l.lnk_soortdoc, l.lnk_dagb, l.lnk_volgnr "
                                         "FROM coda_lines l JOIN coda_statements s ON s.dossierid = l.dossierid AND "
                                         "s.codanr = l.codanr AND s.stmt = l.stmt WHERE l.dossierid = ? AND l.codanr = ? "
                                         "AND l.status = 2 AND s.bjnr = ? AND s.dagb = ? AND s.volgnr = ? "
                                         "ORDER BY l.volgnr, l.detailnr"),
                          {dossier, codanr, k.bjnr, k.dagb, k.volgnr}, "reading accepted lines");
    struct Done {
        int volgnr, detailnr;
    };
    // Filled in step with pending: entry i tells which stored line became booking line i, so its
    // number can be written back afterwards.
    std::vector<Done> done;
    std::vector<PendingLine> pending;
    while (lines.next()) {
        // Signed as stored. A payment out of 302.50 is -302.5 and becomes dbdoc 302.5 with crdoc
        // 0; a receipt of 1815 becomes crdoc 1815 with dbdoc 0.
        const double amount = lines.value(2).toDouble();
        PendingLine l;
        l.kl = lines.value(3).toString().trimmed();
        l.klnr = lines.value(4).toString().trimmed();
        l.brs = lines.value(5).toString().trimmed();
        // Nothing can be booked without an account. The line is left out of both lists and so
        // keeps status 2.
        if (l.brs.isEmpty())
            continue;
        // The counterparty's name describes the line; failing that, the first 40 characters of the
        // communication do.
        l.oms = lines.value(6).toString().isEmpty() ? lines.value(7).toString().left(40) : lines.value(6).toString();
        // Money in (positive) is credited to the relation and debited to the bank.
        l.dbdoc = amount < 0 ? -amount : 0.0;
        l.crdoc = amount > 0 ? amount : 0.0;
        // A code made from the line's place in this batch, XXX.0000, XXX.0001 and so on, so that
        // lines settling no item differ from one another. It is replaced below when an item is
        // found.
        l.nr = QStringLiteral("XXX.%1").arg(int(pending.size()), 4, 10, QLatin1Char('0'));
        const DocKey doc{lines.value(8).toInt(), lines.value(9).toString(), lines.value(10).toString(), lines.value(11).toInt()};
        // An item can be settled only when the line has both a relation and a proposed document;
        // lnk_bjnr is -1 when no document was proposed.
        if (!l.kl.isEmpty() && doc.bjnr > 0) {
            // Looked up at the moment of booking, because the item may have been settled or locked
            // since the analysis. In that case the payment is still booked on the relation, under
            // its own code.
            const QString item = proposedItem(db, dossier, doc, l.kl, l.klnr);
            if (!item.isEmpty()) {
                // What is open on the item at this moment, counted as debit minus credit: a
                // customer's unpaid invoice is positive.
                const double balance = itemBalance(db, dossier, QStringLiteral("l.kl = ? AND l.klnr = ?"), {l.kl, l.klnr}, item);
                l.nr = item;
                // Decides between full and partial settlement. With 1815 open, a receipt of 1815
                // leaves 1815 + 0 - 1815 = 0 and gives J; a receipt of 1000 leaves 815 and gives
                // N. The margin of half a cent absorbs the rounding of floating-point amounts.
                l.afpv = std::abs(balance + l.dbdoc - l.crdoc) < 0.005 ? QStringLiteral("J") : QStringLiteral("N");
            }
        }
        pending.push_back(l);
        // Added only here, after the line was put in pending, so the two lists stay equally long.
        done.push_back({lines.value(0).toInt(), lines.value(1).toInt()});
    }
    lines.finish();
    // No accepted line is not an error: the handler answers success with a count of 0.
    if (pending.empty())
        return 0;
    // Lines numbered 999999 or higher do not count in finding the last one; new lines continue
    // after the highest number below that.
    QSqlQuery last = run(db, QStringLiteral("SELECT COALESCE(MAX(lynnr), 0) FROM doc_lines WHERE %1 AND lynnr < 999999")
                                 .arg(QLatin1String(kKeyWhere)),
                         keyValues(dossier, k), "numbering lines");
    last.next();
    // The lines are numbered on from the statement's last line, in this order.
    const int first = last.value(0).toInt() + 1;
    last.finish();
    // The list is handed over and must not be used afterwards; the loop below therefore counts by
    // done.
    refusal = addSettlingLines(db, dossier, k, true, std::move(pending));
    // On a refusal the lines are not marked, so they stay accepted and can be booked later.
    if (!refusal.isEmpty())
        return 0;
    // Line i of the batch sits at number first + i. If the statement's last line was 3, three
    // accepted lines are recorded at 4, 5 and 6. This relies on addSettlingLines keeping the order
    // of the list it was given. Status 3 also shields the line from resetLines.
    for (std::size_t i = 0; i < done.size(); ++i)
        run(db,
            QStringLiteral("UPDATE coda_lines SET status = 3, lnk_bjnr = ?, lnk_lynnr = ? WHERE dossierid = ? AND codanr = ? "
                           "AND volgnr = ? AND detailnr = ?"),
            {k.bjnr, first + int(i), dossier, codanr, done[i].volgnr, done[i].detailnr}, "marking a line booked");
    // The number of lines booked, without those skipped for lack of an account.
    return int(done.size());
}

// ---- handlers ----

// B_CODA22_UploadFile(pSize, pFileStream, pExt, pFileOms): keeps the bytes as received.
void uploadFile(Call &c)
{
    if (!needsLevel(c, LevelUser))
        return;
    const QByteArray bytes = c.inBytes(1);
    // The size announced by the sender is compared with what arrived, so a transfer cut short is
    // refused before anything is stored.
    if (c.inInt64(0) != bytes.size()) {
        answerResult(c, failure(QStringLiteral("Het bestand is niet volledig ontvangen."),
                                QStringLiteral("%1 bytes announced, %2 received").arg(c.inInt64(0)).arg(bytes.size())));
        return;
    }
    // Needs a test of its own: 0 bytes announced and 0 received agree with each other and pass the
    // comparison above.
    if (bytes.isEmpty()) {
        answerResult(c, failure(QStringLiteral("Het bestand is leeg.")));
        return;
    }
    const int dossier = c.session->dossierId;
    int codanr = 0;
    // Numbering and inserting share one transaction, so the number cannot be taken by another
    // upload in between.
    c.server.storage().writeTransaction([&](QSqlDatabase db) {
        codanr = nextNumber(db, "coda_files", "codanr", dossier);
        // The file is not parsed here; status 0 leaves it waiting for the check. Name and
        // extension are cut at 255 and 20 characters.
        run(db,
            QStringLiteral("INSERT INTO coda_files (dossierid, codanr, status, ts, filename, ext, codadata) VALUES (?, ?, 0, "
                           "?, ?, ?, ?)"),
            {dossier, codanr, nowStamp(), c.inString(3).left(255), c.inString(2).left(20), bytes}, "storing an upload");
    });
    auto r = okResult();
    // Here xGood is the number of the new file, whereas the check and delete handlers put a count
    // in it.
    r->xGood = codanr;
    answerResult(c, std::move(r));
}

// Counts the files received but not yet checked. It asks for an open dossier and no particular
// user level.
void countFiles(Call &c)
{
    if (!needsDossier(c))
        return;
    QSqlQuery q = run(c.server.storage().db(), QStringLiteral("SELECT COUNT(*) FROM coda_files WHERE dossierid = ? AND status = 0"),
                      {c.session->dossierId}, "counting statement files");
    q.next();
    auto r = okResult();
    r->xGood = q.value(0).toInt();
    answerResult(c, std::move(r));
}

// The row range of a paged list: rows pFrom to pTo (from 1), all when either is -1.
QString pageClause(int from, int to)
{
    // Rows 11 to 20 become LIMIT 10 OFFSET 10.
    if (from < 0 || to < 0)
        return {};
    // A start of 0 is taken as row 1, so the offset cannot become negative.
    from = std::max(from, 1);
    // An end before the start gives LIMIT 0, an empty page, since a negative LIMIT would mean no
    // limit at all in SQLite.
    return QStringLiteral(" LIMIT %1 OFFSET %2").arg(std::max(0, to - from + 1)).arg(from - 1);
}

// B_CODA22_GetH(pBjnr, pStatus, pSorted, pDagb, pFrom, pTo, out pResult).
void getFiles(Call &c)
{
    ksb::datasnap::TFDJSONDataSets sets;
    if (refuseReadWithoutDossier(c))
        return;
    // Condition and values grow together, one question mark with one value, so their order must
    // stay the same. A negative number or a blank journal leaves that filter out.
    QString where = QStringLiteral("dossierid = ?");
    QVariantList values{c.session->dossierId};
    if (c.inInt(0) >= 0) {
        where += QStringLiteral(" AND bjnr = ?");
        values << c.inInt(0);
    }
    if (c.inInt(1) >= 0) {
        where += QStringLiteral(" AND status = ?");
        values << c.inInt(1);
    }
    if (!c.inString(3).trimmed().isEmpty()) {
        where += QStringLiteral(" AND dagb = ?");
        values << c.inString(3).trimmed();
    }
    // The sort order cannot be bound as a value, so the number chosen by the client picks one of
    // these fixed texts; anything out of range sorts by file number. File number as second key
    // keeps pages stable when times or journals are equal.
    static const char *const orders[] = {"codanr", "ts, codanr", "dagb, codanr"};
    const int sorted = c.inInt(2);
    // The stored bytes are cast to text because the answer has them in a text field. The PDF name
    // is a constant empty text, which fills a field of the answer that has no column in the table.
    QSqlQuery q = run(c.server.storage().db(),
                      QStringLiteral("SELECT codanr, status, ts, datum, dagb, doc, CAST(codadata AS TEXT) AS codadata, "
                                     "checkmessages, xerr, xwarn, '' AS codapdffile FROM coda_files WHERE %1 ORDER BY %2%3")
                          .arg(where, QLatin1String(orders[sorted >= 0 && sorted < 3 ? sorted : 0]),
                               pageClause(c.inInt(4), c.inInt(5))),
                      values, "listing statement files");
    sets.Add(QStringLiteral("CODA2H"), tableFrom(q, {{"CodaNr", FT::Integer, 0},
                                                     {"Status", FT::Integer, 0},
                                                     {"TS", FT::DateTime, 0},
                                                     {"Datum", FT::Date, 0},
                                                     {"dagb", FT::String, 6},
                                                     {"doc", FT::String, 8},
                                                     {"CodaData", FT::String, 0},
                                                     {"CheckMessages", FT::String, 0},
                                                     {"xErr", FT::Integer, 0},
                                                     {"xWarn", FT::Integer, 0},
                                                     {"CodaPDFFile", FT::String, 255}}));
    answerDataSets(c, sets);
}

// B_CODA22_GetD2(pCodaNr, pVolgnr, pGlobCode, pStatus, out pResult): view 0 all lines,
// 1 those not booked, 2 the booked ones.
void getLines(Call &c)
{
    ksb::datasnap::TFDJSONDataSets sets;
    if (refuseReadWithoutDossier(c))
        return;
    // A negative line number shows the whole file; a given one shows that movement together with
    // its details.
    QString where = QStringLiteral("l.dossierid = ? AND l.codanr = ?");
    QVariantList values{c.session->dossierId, c.inInt(0)};
    if (c.inInt(1) >= 0) {
        where += QStringLiteral(" AND l.volgnr = ?");
        values << c.inInt(1);
    }
    // Accepted lines (2) still count as not booked; lines booked by hand (4) count as booked.
    if (c.inInt(3) == 1)
        where += QStringLiteral(" AND l.status < 3");
    else if (c.inInt(3) == 2)
        where += QStringLiteral(" AND l.status >= 3");
    // Relation name, place and account name are added for display. Outer joins keep lines without
    // a proposal in the list, with empty texts. Account names come from the newest fiscal year
    // still open; without an open year that name is empty.
    QSqlQuery q = run(c.server.storage().db(),
                      QStringLiteral("SELECT l.*, TRIM(COALESCE(a.naam1, '')) AS lnk_klnaam, COALESCE(a.gem, '') AS lnk_klgem, "
                                     "COALESCE(r.oms, '') AS lnk_brsoms FROM coda_lines l LEFT JOIN dosadr a ON "
                                     "a.dossierid = l.dossierid AND a.kl = l.lnk_kl AND a.klnr = l.lnk_klnr LEFT JOIN bjar r ON "
                                     "r.dossierid = l.dossierid AND r.bjnr = (SELECT MAX(nr) FROM boekjaren WHERE dossierid = "
                                     "l.dossierid AND afgesloten <> 'J') AND r.brs = l.lnk_brs WHERE %1 ORDER BY l.volgnr, "
                                     "l.detailnr")
                          .arg(where),
                      values, "listing statement lines");
    sets.Add(QStringLiteral("CODAD2"),
             tableFrom(q, {{"codanr", FT::Integer, 0},        {"volgnr", FT::Integer, 0},
                           {"detailnr", FT::Integer, 0},      {"refnr", FT::String, 21},
                           {"teken", FT::String, 1},          {"bedrag", FT::Currency, 0},
                           {"datum", FT::Date, 0},            {"vercode", FT::String, 8},
                           {"soortmed", FT::String, 1},       {"typemed", FT::String, 3},
                           {"med", FT::String, 149},          {"bdatum", FT::Date, 0},
                           {"paperid", FT::String, 3},        {"globcode", FT::String, 1},
                           {"refkl", FT::String, 35},         {"bic", FT::String, 11},
                           {"catpurp", FT::String, 4},        {"rektegenpartij", FT::String, 37},
                           {"naamtegenpartij", FT::String, 35}, {"lnk_bjnr", FT::Integer, 0},
                           {"lnk_soortdoc", FT::String, 1},   {"lnk_dagb", FT::String, 6},
                           {"lnk_volgnr", FT::Integer, 0},    {"lnk_lynnr", FT::Integer, 0},
                           {"lnk_lynnr2", FT::Integer, 0},    {"lnk_afpv", FT::String, 1},
                           {"lnk_kasvolgnr", FT::Integer, 0}, {"lnk_doc", FT::String, 8},
                           {"lnk_revisie", FT::String, 1},    {"lnk_ref", FT::String, 30},
                           {"lnk_kl", FT::String, 1},         {"lnk_klnr", FT::String, 10},
                           {"lnk_brs", FT::String, 6},        {"lnk_betnr", FT::Integer, 0},
                           {"lnk_payid", FT::Integer, 0},     {"lnk_gm", FT::String, 20},
                           {"lnk_klnaam", FT::String, 40},    {"lnk_klgem", FT::String, 30},
                           {"lnk_brsoms", FT::String, 40},    {"status", FT::Integer, 0},
                           {"meddata", FT::String, 0}}));
    answerDataSets(c, sets);
}

// B_CODA22_Check(pCodaNr): reads and checks one file, or with -1 every file not yet made
// into a statement.
void checkFile(Call &c)
{
    if (!needsLevel(c, LevelUser))
        return;
    // A negative number asks for all files.
    const int dossier = c.session->dossierId, codanr = c.inInt(0);
    int done = 0;
    c.server.storage().writeTransaction([&](QSqlDatabase db) {
        // The search for a single file has no limit on status. A file already made into statements
        // is therefore found and counted, while convertFile leaves it unchanged; the failure below
        // is kept for numbers that do not exist.
        const QList<int> files = codanr < 0 ? fileNumbers(db, dossier, QStringLiteral("status < 3"), {})
                                            : fileNumbers(db, dossier, QStringLiteral("codanr = ?"), {codanr});
        for (int nr : files)
            convertFile(db, dossier, nr);
        // Counts the files examined, whatever the outcome of their check.
        done = int(files.size());
    });
    // Zero is a failure only when one file was asked for; checking everything in a dossier without
    // waiting files succeeds with 0.
    if (done == 0 && codanr >= 0) {
        answerResult(c, failure(QStringLiteral("CODA-bestand %1 bestaat niet.").arg(codanr)));
        return;
    }
    auto r = okResult();
    r->xGood = done;
    answerResult(c, std::move(r));
}

// B_CODA22_Convert(pCodaNr, pStatus): reads one file again, or with -1 every file of that
// status; converting all files is for system administrators.
void convert(Call &c)
{
    // Read before the level test, because the number decides which level is needed.
    const int codanr = c.inInt(0), status = c.inInt(1);
    if (!needsLevel(c, codanr < 0 ? LevelSysAdmin : LevelUser))
        return;
    const int dossier = c.session->dossierId;
    int done = 0;
    c.server.storage().writeTransaction([&](QSqlDatabase db) {
        // Unlike the check, both searches stop below status 3, so asking for one file that was
        // already made into statements ends in the failure below. Asking for all files of status 3
        // or higher finds none.
        const QList<int> files = codanr < 0 ? fileNumbers(db, dossier, QStringLiteral("status = ? AND status < 3"), {status})
                                            : fileNumbers(db, dossier, QStringLiteral("codanr = ? AND status < 3"), {codanr});
        for (int nr : files)
            convertFile(db, dossier, nr);
        done = int(files.size());
    });
    if (done == 0 && codanr >= 0) {
        answerResult(c, failure(QStringLiteral("Dit CODA-bestand kan niet opnieuw geconverteerd worden.")));
        return;
    }
    auto r = okResult();
    r->xGood = done;
    answerResult(c, std::move(r));
}

// Runs makeStatements for one file. The refusal comes back as a text and not as an exception,
// because for a copy received twice the changed status and message have to remain stored.
void createStatement(Call &c)
{
    if (!needsLevel(c, LevelUser))
        return;
    QString refusal;
    c.server.storage().writeTransaction(
        [&](QSqlDatabase db) { refusal = makeStatements(db, c.session->dossierId, c.inInt(0)); });
    answerResult(c, refusal.isEmpty() ? okResult() : failure(refusal));
}

// Proposes links for one file or, with a negative number, for every file made into statements. It
// may be repeated: lines accepted or booked keep what they have, the others are looked at anew.
void analyse(Call &c)
{
    if (!needsLevel(c, LevelUser))
        return;
    const int dossier = c.session->dossierId, codanr = c.inInt(0);
    bool found = false;
    c.server.storage().writeTransaction([&](QSqlDatabase db) {
        const QList<int> files = codanr < 0 ? fileNumbers(db, dossier, QStringLiteral("status >= 3"), {})
                                            : fileNumbers(db, dossier, QStringLiteral("codanr = ? AND status >= 3"), {codanr});
        for (int nr : files)
            analyseFile(db, dossier, nr);
        // With all files asked for, having none is fine; for one file it means that its statement
        // was not made yet.
        found = !files.isEmpty() || codanr < 0;
    });
    answerResult(c, found ? okResult() : failure(QStringLiteral("Van dit CODA-bestand is nog geen uittreksel aangemaakt.")));
}

// B_CODA22_Boeken(pBjnr, pSoortDoc, pDagb, pVolgnr, pCodaNr).
void book(Call &c)
{
    // The document key comes from the client; bookAccepted checks that this document really was
    // made from the file named in the last argument.
    const DocKey k{c.inInt(0), c.inString(1).trimmed(), c.inString(2).trimmed(), c.inInt(3)};
    // The level is tested first, and the fiscal year only when that passed.
    if (!needsLevel(c, LevelUser) || !mayWriteIn(c, k.bjnr, false))
        return;
    QString refusal;
    int booked = 0;
    c.server.storage().writeTransaction(
        [&](QSqlDatabase db) { booked = bookAccepted(db, c.session->dossierId, k, c.inInt(4), refusal); });
    // A refusal and a count of 0 are told apart here: nothing accepted still answers success.
    if (!refusal.isEmpty()) {
        answerResult(c, failure(refusal));
        return;
    }
    auto r = okResult();
    r->xGood = booked;
    answerResult(c, std::move(r));
}

// The status of one line, or -1 when it does not exist.
int lineStatus(QSqlDatabase db, int dossier, int codanr, int volgnr, int detailnr, QString *proposal = nullptr)
{
    // The optional text receives the proposed account. Callers take an empty account as having no
    // proposal, in line with bookAccepted, which skips lines without one. It is left untouched
    // when the line does not exist.
    QSqlQuery q = run(db,
                      QStringLiteral("SELECT status, lnk_brs FROM coda_lines WHERE dossierid = ? AND codanr = ? AND "
                                     "volgnr = ? AND detailnr = ?"),
                      {dossier, codanr, volgnr, detailnr}, "reading a statement line");
    // No stored status is negative, so -1 cannot be mistaken for one.
    if (!q.next())
        return -1;
    if (proposal)
        *proposal = q.value(1).toString();
    return q.value(0).toInt();
}

// Why lines of a file may not change (one line, or every line with `volgnr` -1): the
// statement made from them is definitively booked or lies in a closed fiscal year. Empty
// when they may.
QString statementRefusal(QSqlDatabase db, int dossier, int codanr, int volgnr, int detailnr)
{
    // The line number is bound twice, once for the test that switches the line filter off and once
    // for the filter. With -1 all lines of the file count, and MAX lets a single definitive or
    // closed statement refuse the whole file. Lines without a statement give a row of NULLs, which
    // read as 0 and so refuse nothing.
    QSqlQuery q = run(db,
                      QStringLiteral("SELECT MAX(h.status), MAX(CASE WHEN y.afgesloten = 'J' THEN 1 ELSE 0 END) FROM "
                                     "coda_lines l JOIN coda_statements s ON s.dossierid = l.dossierid AND s.codanr = "
                                     "l.codanr AND s.stmt = l.stmt JOIN doc_headers h ON h.dossierid = s.dossierid AND "
                                     "h.bjnr = s.bjnr AND h.soortdoc = 'F' AND h.dagb = s.dagb AND h.volgnr = s.volgnr "
                                     "LEFT JOIN boekjaren y ON y.dossierid = h.dossierid AND y.nr = h.bjnr WHERE "
                                     "l.dossierid = ? AND l.codanr = ? AND (? < 0 OR (l.volgnr = ? AND l.detailnr = ?))"),
                      {dossier, codanr, volgnr, volgnr, detailnr}, "reading the statement of the lines");
    if (!q.next())
        return {};
    // Tested before the fiscal year, so a definitive document in a closed year gets this message.
    if (q.value(0).toInt() >= 2)
        return QStringLiteral("Een definitief geboekt document kan niet gewijzigd worden.");
    if (q.value(1).toInt() == 1)
        return QStringLiteral("Dit boekjaar is afgesloten, er kan niet meer in geboekt worden.");
    return {};
}

// B_CODA22_AcceptDeny(pCodaNr, pVolgnr, pDetailNr, pNewStatus): accepting (2) needs a
// proposal; refusing (0) keeps it for a later look. Booked lines stay.
void acceptDeny(Call &c)
{
    if (!needsLevel(c, LevelUser))
        return;
    // Status is the new value the client asks for; the current one is read inside the transaction.
    const int codanr = c.inInt(0), volgnr = c.inInt(1), detailnr = c.inInt(2), status = c.inInt(3);
    QString refusal;
    c.server.storage().writeTransaction([&](QSqlDatabase db) {
        QString proposal;
        // Reading the status and changing it share one transaction, so the line cannot be booked
        // between the test and the update.
        const int now = lineStatus(db, c.session->dossierId, codanr, volgnr, detailnr, &proposal);
        if (now < 0)
            refusal = QStringLiteral("Deze CODA-lijn bestaat niet.");
        else if (now >= 3)
            refusal = QStringLiteral("Deze CODA-lijn is al geboekt.");
        else
            refusal = statementRefusal(db, c.session->dossierId, codanr, volgnr, detailnr);
        // Leaves only the lambda; the answer to the client is given after the transaction.
        if (!refusal.isEmpty())
            return;
        // Only 0 and 2 can be asked for; 1 is set by the analysis and 3 and 4 by booking. A
        // refused line keeps its links at status 0 until the next analysis, which clears them and
        // searches again.
        if (status != 0 && status != 2)
            refusal = QStringLiteral("Ongeldige status %1.").arg(status);
        else if (status == 2 && proposal.isEmpty())
            refusal = QStringLiteral("Deze CODA-lijn heeft geen voorstel om te aanvaarden.");
        else
            run(db,
                QStringLiteral("UPDATE coda_lines SET status = ? WHERE dossierid = ? AND codanr = ? AND volgnr = ? AND "
                               "detailnr = ?"),
                {status, c.session->dossierId, codanr, volgnr, detailnr}, "changing a line's status");
    });
    answerResult(c, refusal.isEmpty() ? okResult() : failure(refusal));
}

// B_CODA22_ManueelBoeken(pCodaNr, pVolgnr, pDetailnr, pGlobCode): the user books the line
// by hand in the statement; the line is done.
void bookByHand(Call &c)
{
    if (!needsLevel(c, LevelUser))
        return;
    const int codanr = c.inInt(0), volgnr = c.inInt(1), detailnr = c.inInt(2);
    QString refusal;
    c.server.storage().writeTransaction([&](QSqlDatabase db) {
        // An accepted line must first be refused again, since it would otherwise be booked by
        // bookAccepted as well as by hand.
        const int now = lineStatus(db, c.session->dossierId, codanr, volgnr, detailnr);
        if (now < 0)
            refusal = QStringLiteral("Deze CODA-lijn bestaat niet.");
        else if (now >= 2)
            refusal = QStringLiteral("Deze CODA-lijn is al aanvaard of geboekt.");
        else
            refusal = statementRefusal(db, c.session->dossierId, codanr, volgnr, detailnr);
        // Status 4 and not 3: no line number on the statement is recorded, and resetLines can take
        // this status back, which it does not do for 3.
        if (refusal.isEmpty())
            run(db,
                QStringLiteral("UPDATE coda_lines SET status = 4 WHERE dossierid = ? AND codanr = ? AND volgnr = ? AND "
                               "detailnr = ?"),
                {c.session->dossierId, codanr, volgnr, detailnr}, "booking a line by hand");
    });
    answerResult(c, refusal.isEmpty() ? okResult() : failure(refusal));
}

// B_CODA22_Reset(pCodaNr, pVolgnr, pDetailNr): administrators clear the proposal of one
// line or (-1) of every line not booked on the statement.
void resetLines(Call &c)
{
    if (!needsLevel(c, LevelAdmin))
        return;
    // A negative line number means the whole file; the detail number is then not used.
    const int dossier = c.session->dossierId, codanr = c.inInt(0), volgnr = c.inInt(1), detailnr = c.inInt(2);
    int done = 0;
    QString refusal;
    c.server.storage().writeTransaction([&](QSqlDatabase db) {
        // Tested for the whole selection first, so a file is either reset as far as possible or
        // left entirely alone.
        refusal = statementRefusal(db, dossier, codanr, volgnr, detailnr);
        if (!refusal.isEmpty())
            return;
        // Lines at 3 exist as booking lines on the statement and must keep their link. Accepted
        // lines (2) and lines booked by hand (4) are reset too.
        QString where = QStringLiteral("dossierid = ? AND codanr = ? AND status <> 3");
        QVariantList values{dossier, codanr};
        if (volgnr >= 0) {
            where += QStringLiteral(" AND volgnr = ? AND detailnr = ?");
            values << volgnr << detailnr;
        }
        QSqlQuery q = run(db, QStringLiteral("SELECT volgnr, detailnr FROM coda_lines WHERE %1").arg(where), values,
                          "finding lines to reset");
        // Collected first, because clearProposal updates the table that is being read.
        std::vector<std::pair<int, int>> lines;
        while (q.next())
            lines.emplace_back(q.value(0).toInt(), q.value(1).toInt());
        for (const auto &[v, d] : lines)
            clearProposal(db, dossier, codanr, v, d, 0);
        done = int(lines.size());
    });
    if (!refusal.isEmpty()) {
        answerResult(c, failure(refusal));
        return;
    }
    // Also reached when each selected line is already booked on the statement.
    if (done == 0) {
        answerResult(c, failure(QStringLiteral("Er is geen CODA-lijn om te resetten (geboekte lijnen blijven).")));
        return;
    }
    auto r = okResult();
    r->xGood = done;
    answerResult(c, std::move(r));
}

// B_CODA22_ReknrToKL(pKL, pKLNR, pIban, pBIC, pDerde): remembers the counterparty's
// account for that customer or supplier, and proposes it on the open lines of that account.
void accountToRelation(Call &c)
{
    if (!needsLevel(c, LevelUser))
        return;
    // The kind is raised to capitals, so a small k or l is accepted too.
    const QString kl = c.inString(0).trimmed().toUpper(), klnr = c.inString(1).trimmed();
    // The normalised form is the key under which the account is remembered and the form
    // analyseLinesOfAccount expects.
    const QString iban = normalisedAccount(c.inString(2));
    QString refusal;
    if (kl != QLatin1String("K") && kl != QLatin1String("L"))
        refusal = QStringLiteral("Kies een klant of een leverancier.");
    else if (iban.isEmpty())
        refusal = QStringLiteral("Deze CODA-lijn heeft geen rekening van de tegenpartij.");
    // The tests above need no data, so a refused request does not open a transaction.
    if (refusal.isEmpty())
        c.server.storage().writeTransaction([&](QSqlDatabase db) {
            QSqlQuery r = run(db, QStringLiteral("SELECT 1 FROM dosadr WHERE dossierid = ? AND kl = ? AND klnr = ?"),
                              {c.session->dossierId, kl, klnr}, "finding the relation");
            // Without this test an account could be tied to a relation the dossier does not have,
            // and the analysis would go on proposing it.
            if (!r.next()) {
                refusal = QStringLiteral("Deze klant of leverancier bestaat niet.");
                return;
            }
            // One account belongs to one relation within a dossier: assigning it again replaces
            // the earlier relation instead of adding a second.
            run(db, QStringLiteral("INSERT OR REPLACE INTO coda_accounts (dossierid, iban, bic, kl, klnr) VALUES (?, ?, ?, ?, ?)"),
                {c.session->dossierId, iban, c.inString(3).trimmed(), kl, klnr}, "assigning an account");
            // The lines from that account now get the relation and the item they pay.
            analyseLinesOfAccount(db, c.session->dossierId, iban);
        });
    answerResult(c, refusal.isEmpty() ? okResult() : failure(refusal));
}

// B_CODA22_Delete(pCodaNr): a file whose statement was made stays.
void deleteFile(Call &c)
{
    if (!needsLevel(c, LevelUser)) {
        // This call answers a plain boolean, so the result is set even when the level is too low.
        c.setBool(c.resultOrdinal(), false);
        return;
    }
    bool deleted = false;
    c.server.storage().writeTransaction([&](QSqlDatabase db) {
        // The limit on status is part of the delete itself, so no separate test is needed. A file
        // already made into statements simply yields no deleted row.
        QSqlQuery q = run(db, QStringLiteral("DELETE FROM coda_files WHERE dossierid = ? AND codanr = ? AND status < 3"),
                          {c.session->dossierId, c.inInt(0)}, "deleting a statement file");
        deleted = q.numRowsAffected() > 0;
        // The lines go only when the file went; otherwise a file that stays would lose the lines
        // its statement was made from.
        if (deleted)
            run(db, QStringLiteral("DELETE FROM coda_lines WHERE dossierid = ? AND codanr = ?"),
                {c.session->dossierId, c.inInt(0)}, "deleting the lines of a statement file");
    });
    c.setBool(c.resultOrdinal(), deleted);
}

// Removes every file at status 1 and answers how many. That status also holds files with warnings
// only, so these go as well. Having none to remove is a success.
void deleteBadFiles(Call &c)
{
    if (!needsLevel(c, LevelUser))
        return;
    int removed = 0;
    c.server.storage().writeTransaction([&](QSqlDatabase db) {
        const QList<int> bad = fileNumbers(db, c.session->dossierId, QStringLiteral("status = 1"), {});
        for (int nr : bad) {
            // Lines before file, both in one transaction, so no lines are left whose file is gone;
            // a later file could get the same number and meet them.
            run(db, QStringLiteral("DELETE FROM coda_lines WHERE dossierid = ? AND codanr = ?"), {c.session->dossierId, nr},
                "deleting the lines of a statement file");
            run(db, QStringLiteral("DELETE FROM coda_files WHERE dossierid = ? AND codanr = ?"), {c.session->dossierId, nr},
                "deleting a statement file");
        }
        removed = int(bad.size());
    });
    auto r = okResult();
    r->xGood = removed;
    answerResult(c, std::move(r));
}

// Answers -1 when no dossier is open or the document does not exist, so the client gets a number
// in any case and no error.
void codaNumberOf(Call &c)
{
    int nr = -1;
    if (c.session && c.session->dossierId > 0) {
        QSqlQuery q = run(c.server.storage().db(),
                          QStringLiteral("SELECT codanr FROM doc_headers WHERE dossierid = ? AND bjnr = ? AND soortdoc = 'F' "
                                         "AND dagb = ? AND volgnr = ?"),
                          {c.session->dossierId, c.inInt(0), c.inString(1).trimmed(), c.inInt(2)}, "reading a statement");
        if (q.next())
            nr = q.value(0).toInt();
    }
    c.setInt(c.resultOrdinal(), nr);
}

// ---- payroll statement files ----

// The entries of a payroll statement file: <Entry Account=".." Amount=".." DebitCredit="D|C"
// Description=".." [Department=".."]/> elements; a file that is not well-formed has no entries.
struct SodaEntry {
    QString account, oms;
    // Kept as written in the file, without a sign of its own for the side; debit tells the side.
    double amount = 0;
    // True for exactly D; any other text in the attribute counts as credit.
    bool debit = false;
    QString department; // optional: the department the amount is charged to
};

// Fills entries and date and answers the faults found; an empty list means the file can be booked.
// Elements are recognised by name at any depth, so the elements around them do not matter.
QStringList readSoda(const QString &data, std::vector<SodaEntry> &entries, QDate &date)
{
    QStringList errors;
    QXmlStreamReader x(data);
    // Malformed XML also ends this loop, since the reader is at its end after an error; the test
    // after the loop tells the two cases apart.
    while (!x.atEnd()) {
        if (x.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto a = x.attributes();
        // A missing or unreadable date leaves date invalid, and checkSodaFile then uses today.
        // With several such elements the last one counts.
        if (x.name() == QLatin1String("Journal"))
            date = QDate::fromString(a.value(QLatin1String("Date")).toString(), Qt::ISODate);
        if (x.name() != QLatin1String("Entry"))
            continue;
        bool ok = false;
        // The values stand in the order of the fields of SodaEntry and must follow any change
        // there. Amounts need a decimal point: '3200.00' is read, '3200,00' is not and sets ok to
        // false.
        SodaEntry e{a.value(QLatin1String("Account")).toString().trimmed(), a.value(QLatin1String("Description")).toString(),
                    a.value(QLatin1String("Amount")).toString().toDouble(&ok),
                    a.value(QLatin1String("DebitCredit")).toString() == QLatin1String("D"),
                    a.value(QLatin1String("Department")).toString().trimmed()};
        // The number in the message is the entry's place in the file, counted from 1. It is right
        // because faulty entries are added to the list as well.
        if (!ok || e.account.isEmpty())
            errors << QStringLiteral("Boekingslijn %1 heeft geen rekening of geen geldig bedrag.").arg(entries.size() + 1);
        entries.push_back(e);
    }
    // Replaces the faults gathered so far: what was read before the break is incomplete, and
    // messages about it or about the balance would mislead.
    if (x.hasError())
        return {QStringLiteral("Het SODA-bestand is onleesbaar: %1").arg(x.errorString())};
    // Both sides are summed and then compared in whole cents, so floating-point rest does not
    // matter. 3200 against 2400 + 800 gives 320000 twice and passes; 3100 against the same gives
    // 310000 and 320000 and is a fault.
    double db = 0, cr = 0;
    for (const SodaEntry &e : entries)
        (e.debit ? db : cr) += e.amount;
    if (entries.empty())
        errors << QStringLiteral("Het SODA-bestand bevat geen boekingen.");
    else if (std::round(db * 100) != std::round(cr * 100))
        errors << QStringLiteral("Debet (%1) en credit (%2) zijn niet gelijk.").arg(db, 0, 'f', 2).arg(cr, 0, 'f', 2);
    return errors;
}

// Checks a file not yet booked; books it as a miscellaneous entry when asked and clean.
QString checkSodaFile(QSqlDatabase db, int dossier, int sodanr, bool book)
{
    // The check is done on each call, also when booking, so booking rests on the file and journals
    // as they are now and not on an earlier verdict.
    QSqlQuery f = run(db, QStringLiteral("SELECT sodadata, status FROM soda_files WHERE dossierid = ? AND sodanr = ?"),
                      {dossier, sodanr}, "reading a payroll file");
    if (!f.next())
        return QStringLiteral("SODA-bestand %1 bestaat niet.").arg(sodanr);
    // A booked file is turned away before its status could be written over below.
    if (f.value(1).toInt() >= 3)
        return QStringLiteral("Dit SODA-bestand is al geboekt.");
    std::vector<SodaEntry> entries;
    QDate date;
    QStringList errors = readSoda(f.value(0).toString(), entries, date);
    // The entry goes in the open fiscal year of its date.
    const QDate day = date.isValid() ? date : QDate::currentDate();
    const double bdatum = ksb::rtl::dateToDateTime(day);
    // Takes a journal of type 0 in an open year that contains the day, both end days included. The
    // default journal goes first, then the lowest fiscal year.
    QSqlQuery j = run(db,
                      QStringLiteral("SELECT d.bjnr, d.dagb FROM dagboeken d JOIN boekjaren y ON y.dossierid = d.dossierid "
                                     "AND y.nr = d.bjnr WHERE d.dossierid = ? AND d.soortdoc = 'D' AND d.dtype = 0 AND "
                                     "y.afgesloten <> 'J' AND y.van <= ? AND y.tot >= ? ORDER BY d.isdefault DESC, d.bjnr "
                                     "LIMIT 1"),
                      {dossier, bdatum, bdatum}, "finding the entry journal");
    // The query stays on this row; its journal and year are read further down, after the test that
    // there are no errors, which include this one.
    if (!j.next())
        errors << QStringLiteral("Er is geen dagboek voor diverse verrichtingen in een open boekjaar van %1.")
                      .arg(day.toString(QStringLiteral("dd/MM/yyyy")));
    // Stored before the question of booking, so messages and status are up to date even when
    // booking is refused.
    run(db,
        QStringLiteral("UPDATE soda_files SET status = ?, xerr = ?, xwarn = 0, checkmessages = ? WHERE dossierid = ? AND "
                       "sodanr = ?"),
        {errors.isEmpty() ? 2 : 1, int(errors.size()), errors.join(QLatin1Char('\n')), dossier, sodanr},
        "storing the check of a payroll file");
    // An empty answer says that the check was carried out, not that the file is in order; the
    // faults are in the file's row.
    if (!book)
        return {};
    if (!errors.isEmpty())
        return QStringLiteral("Het SODA-bestand heeft fouten en werd niet geboekt.");
    // Only year, type and journal of this key are used; the sequence number 0 is replaced in
    // entry.key once it is known.
    const DocKey k{j.value(0).toInt(), QStringLiteral("D"), j.value(1).toString(), 0};
    // The same pair of counters as in nextDocNumber, here for documents of type D: highest 7 and
    // '00000007' give 8 and '00000008'.
    QSqlQuery n = run(db,
                      QStringLiteral("SELECT COALESCE(MAX(volgnr), 0) + 1, COALESCE(MAX(CAST(doc AS INTEGER)), 0) + 1 FROM "
                                     "doc_headers WHERE dossierid = ? AND bjnr = ? AND soortdoc = 'D' AND dagb = ?"),
                      {dossier, k.bjnr, k.dagb}, "numbering an entry");
    n.next();
    const int volgnr = n.value(0).toInt();
    const QString doc = QStringLiteral("%1").arg(n.value(1).toInt(), 8, 10, QLatin1Char('0'));
    // One provisional entry through the booking routine, a line per booking; each line's
    // departments become its analytic rows.
    BookingDocument entry;
    // Status 1 is provisional, as for the statements made from bank files.
    entry.key = {k.bjnr, k.soortdoc, k.dagb, volgnr};
    entry.status = 1;
    entry.doc = doc;
    entry.bdatum = entry.fdatum = entry.vdatum = bdatum;
    entry.comm = QStringLiteral("Lonen (SODA %1)").arg(sodanr);
    // accounts[i] belongs to entries[i]; kept so the departments further down are booked on the
    // same account as the line itself.
    std::vector<QString> accounts;
    for (const SodaEntry &e : entries) {
        accounts.push_back(sodaLedgerAccount(db, dossier, e.account));
        EntryLine l;
        l.brs = accounts.back();
        l.oms = e.oms;
        (e.debit ? l.db : l.cr) = e.amount;
        entry.lines.push_back(l);
    }
    // On a refusal neither departments nor status 3 are written, so the file stays at 2 and can be
    // tried again.
    if (const QString refused = bookDocument(db, dossier, entry); !refused.isEmpty())
        return refused;
    // Runs after the document exists, because the analytic rows belong to its lines. The index
    // counts from 0 in the order in which the lines were added to the entry.
    for (int sub = 0; sub < int(entries.size()); ++sub) {
        const SodaEntry &e = entries[sub];
        bookSodaDepartment(db, dossier, entry.key, sub, accounts[sub], e.department, e.debit ? e.amount : 0.0,
                           e.debit ? 0.0 : e.amount);
    }
    // Year, journal and number recorded here are what getSodaFiles uses to show the document
    // beside the file.
    run(db,
        QStringLiteral("UPDATE soda_files SET status = 3, bjnr = ?, soortdoc = 'D', dagb = ?, volgnr = ? WHERE dossierid = ? "
                       "AND sodanr = ?"),
        {k.bjnr, k.dagb, volgnr, dossier, sodanr}, "marking a payroll file booked");
    return {};
}

// Lists the payroll files, filtered by fiscal year and status, with negative numbers for no
// filter. Files not booked have bjnr -1, so a filter on a year shows booked files only.
void getSodaFiles(Call &c)
{
    ksb::datasnap::TFDJSONDataSets sets;
    if (refuseReadWithoutDossier(c))
        return;
    QString where = QStringLiteral("s.dossierid = ?");
    QVariantList values{c.session->dossierId};
    if (c.inInt(0) >= 0) {
        where += QStringLiteral(" AND s.bjnr = ?");
        values << c.inInt(0);
    }
    // The filter "booked" (2) shows the files booked (status 3) as the list names them.
    const int status = c.inInt(1);
    if (status >= 0) {
        where += QStringLiteral(" AND s.status = ?");
        values << (status == 2 ? 3 : status);
    }
    // The outer join keeps files without a booking in the list, with document number, revision and
    // date empty. Sorting by time uses the file number as second key, which keeps pages stable.
    QSqlQuery q = run(c.server.storage().db(),
                      QStringLiteral("SELECT s.*, h.doc, h.revisie, h.bdatum FROM soda_files s LEFT JOIN doc_headers h ON "
                                     "h.dossierid = s.dossierid AND h.bjnr = s.bjnr AND h.soortdoc = s.soortdoc AND h.dagb = "
                                     "s.dagb AND h.volgnr = s.volgnr WHERE %1 ORDER BY %2%3")
                          .arg(where, c.inInt(2) == 1 ? QStringLiteral("s.ts, s.sodanr") : QStringLiteral("s.sodanr"),
                               pageClause(c.inInt(4), c.inInt(5))),
                      values, "listing payroll files");
    sets.Add(QStringLiteral("SODA2H"), tableFrom(q, {{"SodaNr", FT::Integer, 0},
                                                     {"TS", FT::DateTime, 0},
                                                     {"SodaData", FT::String, 0},
                                                     {"Bjnr", FT::Integer, 0},
                                                     {"SoortDoc", FT::String, 1},
                                                     {"Dagb", FT::String, 8},
                                                     {"Volgnr", FT::Integer, 0},
                                                     {"doc", FT::String, 8},
                                                     {"revisie", FT::String, 1},
                                                     {"bdatum", FT::Date, 0},
                                                     {"Status", FT::Integer, 0},
                                                     {"xErr", FT::Integer, 0},
                                                     {"xWarn", FT::Integer, 0},
                                                     {"SodaPDFFile", FT::String, 255},
                                                     {"CheckMessages", FT::String, 0}}));
    answerDataSets(c, sets);
}

// Shared by the check and the booking. Without book, only a missing or already booked file is a
// failure; faults in the content are stored with the file and the call succeeds.
void checkSoda(Call &c, bool book)
{
    if (!needsLevel(c, LevelUser))
        return;
    QString refusal;
    c.server.storage().writeTransaction(
        [&](QSqlDatabase db) { refusal = checkSodaFile(db, c.session->dossierId, c.inInt(0), book); });
    answerResult(c, refusal.isEmpty() ? okResult() : failure(refusal));
}

// Takes a file back to the state it had on arrival, without messages, so it can be checked anew. A
// booked file is refused, as its entry would remain while the file could be booked a second time.
void resetSoda(Call &c)
{
    if (!needsLevel(c, LevelUser))
        return;
    QString refusal;
    c.server.storage().writeTransaction([&](QSqlDatabase db) {
        QSqlQuery q = run(db, QStringLiteral("SELECT status FROM soda_files WHERE dossierid = ? AND sodanr = ?"),
                          {c.session->dossierId, c.inInt(0)}, "reading a payroll file");
        if (!q.next())
            refusal = QStringLiteral("SODA-bestand %1 bestaat niet.").arg(c.inInt(0));
        else if (q.value(0).toInt() >= 3)
            refusal = QStringLiteral("Een geboekt SODA-bestand blijft geboekt; verwijder eerst de boeking.");
        else
            run(db,
                QStringLiteral("UPDATE soda_files SET status = 0, xerr = 0, xwarn = 0, checkmessages = '' WHERE dossierid = ? "
                               "AND sodanr = ?"),
                {c.session->dossierId, c.inInt(0)}, "resetting a payroll file");
    });
    answerResult(c, refusal.isEmpty() ? okResult() : failure(refusal));
}

// B_SODA2_Delete(pSodaNr, pStatus): one file, or (-1) every file of that status; booked
// files stay.
void deleteSoda(Call &c)
{
    if (!needsLevel(c, LevelUser))
        return;
    int removed = 0;
    c.server.storage().writeTransaction([&](QSqlDatabase db) {
        // Exactly one of the two deletes runs. Both carry the limit on status, so asking for all
        // files of status 3 removes nothing.
        QSqlQuery q = c.inInt(0) >= 0
                          ? run(db, QStringLiteral("DELETE FROM soda_files WHERE dossierid = ? AND sodanr = ? AND status < 3"),
                                {c.session->dossierId, c.inInt(0)}, "deleting a payroll file")
                          : run(db, QStringLiteral("DELETE FROM soda_files WHERE dossierid = ? AND status = ? AND status < 3"),
                                {c.session->dossierId, c.inInt(1)}, "deleting payroll files");
        removed = q.numRowsAffected();
    });
    // Failing to remove a file asked for by number is an error; finding none of a given status is
    // not.
    if (removed == 0 && c.inInt(0) >= 0) {
        answerResult(c, failure(QStringLiteral("Dit SODA-bestand kan niet verwijderd worden.")));
        return;
    }
    auto r = okResult();
    r->xGood = removed;
    answerResult(c, std::move(r));
}

// ---- demo files ----

struct DemoMovement {
    // In thousandths: -302500 is a payment out of 302.50.
    qint64 milli; // negative: debit
    // A filled typemed makes the communication structured. Account and name are empty for a
    // movement without a counterparty, such as the bank's own costs.
    const char *vercode, *typemed, *med, *account, *name;
};

// Fills with zeros to a fixed width, 4 in width 3 giving 004. Callers pass amounts without their
// sign, because the layout keeps the sign in a column of its own.
QString digits(qint64 v, int width)
{
    return QStringLiteral("%1").arg(v, width, 10, QLatin1Char('0'));
}

// Six digits without separators: 5 March 2024 gives 050324.
QString ddmmyy(const QDate &d)
{
    return d.toString(QStringLiteral("ddMMyy"));
}

// One statement of the bank account in the layout, ended by CR LF.
QByteArray demoStatement(const QString &iban, int paper, qint64 oldMilli, const QDate &date,
                         const std::vector<DemoMovement> &moves, bool duplicate = false)
{
    // Each pair below is a column, counted from 1, and the text that starts there. The records
    // must follow in this order: header, old balance, three per movement, new balance, trailer.
    QStringList recs;
    recs << codaRecord({{1, QStringLiteral("00000")}, {6, ddmmyy(date)}, {12, QStringLiteral("539")}, {15, QStringLiteral("05")},
                        {17, duplicate ? QStringLiteral("D") : QString()}, {35, QStringLiteral("DEMO BV")},
                        {61, QStringLiteral("GEBABEBB")}, {128, QStringLiteral("2")}});
    // Account filled out to 34 characters plus the currency, 37 in all. The records for the old
    // and the new balance use the same text, at columns 6 and 5.
    const QString zone = iban.leftJustified(34) + QStringLiteral("EUR");
    const auto sign = [](qint64 v) { return v < 0 ? QStringLiteral("1") : QStringLiteral("0"); };
    // The old balance is dated the day before the statement.
    recs << codaRecord({{1, QStringLiteral("12")}, {3, digits(paper, 3)}, {6, zone}, {43, sign(oldMilli)},
                        {44, digits(std::abs(oldMilli), 15)}, {59, ddmmyy(date.addDays(-1))}, {65, QStringLiteral("DEMO BV")},
                        {126, digits(paper, 3)}});
    // Totals for the trailer and the new balance are kept while the movements are written, so the
    // file agrees with itself. From 14012500, a receipt of 1815000 and a payment of 302500 lead to
    // 15525000, with 1815000 as credit and 302500 as debit.
    qint64 debit = 0, credit = 0, balance = oldMilli;
    int seq = 0;
    for (const DemoMovement &m : moves) {
        ++seq;
        (m.milli < 0 ? debit : credit) += std::abs(m.milli);
        balance += m.milli;
        // True when the text is not empty, as its first character is then not the closing zero.
        const bool structured = *m.typemed;
        const QString comm = QLatin1String(m.med);
        // The three records of a movement carry the same sequence number. This one has sign,
        // amount, dates and the first 53 characters of a free communication; a structured one
        // starts with its three-character kind.
        recs << codaRecord({{1, QStringLiteral("21")}, {3, digits(seq, 4)}, {7, QStringLiteral("0000")},
                            {11, QStringLiteral("DEMO%1").arg(seq, 3, 10, QLatin1Char('0'))}, {32, sign(m.milli)},
                            {33, digits(std::abs(m.milli), 15)}, {48, ddmmyy(date)}, {54, QLatin1String(m.vercode)},
                            {62, structured ? QStringLiteral("1") : QStringLiteral("0")},
                            {63, structured ? QLatin1String(m.typemed) + comm : comm.left(53)}, {116, ddmmyy(date)},
                            {122, digits(paper, 3)}, {125, QStringLiteral("0")}, {126, QStringLiteral("1")},
                            {128, QStringLiteral("0")}});
        // Continues a free communication with characters 54 to 106; for a structured one this part
        // stays empty.
        recs << codaRecord({{1, QStringLiteral("22")}, {3, digits(seq, 4)}, {7, QStringLiteral("0000")},
                            {11, structured ? QString() : comm.mid(53, 53)}, {99, QStringLiteral("GKCCBEBB")},
                            {126, QStringLiteral("1")}, {128, QStringLiteral("0")}});
        recs << codaRecord({{1, QStringLiteral("23")}, {3, digits(seq, 4)}, {7, QStringLiteral("0000")},
                            {11, QLatin1String(m.account)}, {48, QString::fromUtf8(m.name)}, {126, QStringLiteral("0")},
                            {128, QStringLiteral("0")}});
    }
    recs << codaRecord({{1, QStringLiteral("8")}, {2, digits(paper, 3)}, {5, zone}, {42, sign(balance)},
                        {43, digits(std::abs(balance), 15)}, {58, ddmmyy(date)}});
    // The count leaves out the header, and the trailer has not been added yet when it is taken.
    // With two movements the list holds 1 + 1 + 6 + 1 = 9 records and the count is 8.
    recs << codaRecord({{1, QStringLiteral("9")}, {17, digits(recs.size() - 1, 6)}, {23, digits(debit, 15)},
                        {38, digits(credit, 15)}, {128, QStringLiteral("2")}});
    // The join puts line ends between the records only, so the last one gets its own.
    return recs.join(QStringLiteral("\r\n")).toLatin1() + "\r\n";
}

// Stores the bytes as an upload would and checks them at once, so the demo file gets its lines,
// messages and status from the same code as a real one. It belongs to dossier 1.
int addDemoFile(QSqlDatabase db, const QString &name, const QByteArray &bytes)
{
    const int nr = nextNumber(db, "coda_files", "codanr", 1);
    run(db,
        QStringLiteral("INSERT INTO coda_files (dossierid, codanr, status, ts, filename, ext, codadata) VALUES (1, ?, 0, ?, ?, "
                       "'.cod', ?)"),
        {nr, nowStamp(), name, bytes}, "seeding a statement file");
    convertFile(db, 1, nr);
    return nr;
}

// Sets the status directly, without the tests of acceptDeny, and for the movement together with
// its details.
void setDemoLine(QSqlDatabase db, int codanr, int volgnr, int status)
{
    run(db, QStringLiteral("UPDATE coda_lines SET status = ? WHERE dossierid = 1 AND codanr = ? AND volgnr = ?"),
        {status, codanr, volgnr}, "seeding a line status");
}

// The demo dossier's bank account receives two files, one ready and one the bank marked
// as duplicate (a warning), and a third whose statement was made and analysed, with lines
// in each status; and two payroll files, one new and one that does not balance.
void seedDemoCodaFiles(QSqlDatabase db)
{
    QSqlQuery any = run(db, QStringLiteral("SELECT COUNT(*) FROM coda_files WHERE dossierid = 1"), {}, "demo");
    QSqlQuery bank = run(db, QStringLiteral("SELECT iban FROM dagboeken WHERE dossierid = 1 AND bjnr = 1 AND dagb = 'BANK'"), {},
                         "demo");
    // Seeds only into a dossier that has no bank files yet and has the bank journal. A restart
    // therefore adds nothing while files remain.
    if (!any.next() || any.value(0).toInt() > 0 || !bank.next())
        return;
    const QString iban = bank.value(0).toString();
    const QDate today = QDate::currentDate();
    // The first day of the current month; the statements are dated some days after it.
    const QDate day = QDate(today.year(), today.month(), 1);
    // A statement of this month, yet never one dated after the day the demo is seeded.
    const auto dated = [&](int days) { return std::min(day.addDays(days), today); };
    db.transaction();
    run(db, QStringLiteral("INSERT INTO coda_accounts (dossierid, iban, bic, kl, klnr) VALUES (1, 'BE71096123456769', "
                           "'GKCCBEBB', 'K', '000004/000'), (1, 'BE62510007547061', 'GKCCBEBB', 'L', '000002/000')"),
        {}, "seeding assigned accounts");
    // Chosen to give the analysis different cases: a free text that names an invoice, a structured
    // communication, a receipt from a known account without a reference, costs without a
    // counterparty, and a payment to an account not assigned above.
    const std::vector<DemoMovement> moves = {
        {1815000, "00150000", "", "Factuur 00000001 betaling", "BE71096123456769", "Bakkerij Wouters"},
        {-302500, "00101000", "101", "000000000202", "BE62510007547061", "Drukkerij Janssens"},
        {450000, "00150000", "", "Voorschot bestelling", "BE71096123456769", "Bakkerij Wouters"},
        {-85320, "04370000", "", "Kosten rekening", "", ""},
        {-120000, "00101000", "", "Huur kantoor maand", "BE43068999999501", "Vastgoed Verhuur NV"},
    };
    addDemoFile(db, QStringLiteral("statement-ready.cod"), demoStatement(iban, 4, 14012500, dated(20), {moves[0], moves[1]}));
    // Has the same account, number and old balance as the file before. If that one passed its
    // check, this one is also reported as received before, unless the journal allows duplicates.
    addDemoFile(db, QStringLiteral("statement-duplicate.cod"),
                demoStatement(iban, 4, 14012500, dated(20), {moves[2]}, true));
    // Number 5 differs from the two files before, so it is not taken for a copy of them.
    const int made = addDemoFile(db, QStringLiteral("statement-made.cod"), demoStatement(iban, 5, 14012500, dated(14), moves));
    // The refusal is not looked at. Without a statement the steps below find no lines or document
    // to work on.
    makeStatements(db, 1, made);
    analyseFile(db, 1, made);
    // Line 1 proposal accepted and booked; 2 a proposal; 3 accepted; 4 nothing found;
    // 5 booked by hand.
    setDemoLine(db, made, 1, 2);
    QString refusal;
    QSqlQuery doc = run(db, QStringLiteral("SELECT bjnr, dagb, volgnr FROM coda_statements WHERE dossierid = 1 AND codanr = ?"),
                        {made}, "demo");
    if (doc.next())
        bookAccepted(db, 1, {doc.value(0).toInt(), QStringLiteral("F"), doc.value(1).toString(), doc.value(2).toInt()}, made,
                     refusal);
    setDemoLine(db, made, 3, 2);
    setDemoLine(db, made, 5, 4);
    // The date and three amounts are filled in below: one debit with a department against two
    // credits.
    const QString soda = QStringLiteral("<SocialDocument><Journal Date=\"%1\">"
                                        "<Entry Account=\"620200\" Amount=\"%2\" DebitCredit=\"D\" Description=\"Bezoldigingen\" "
                                        "Department=\"D01\"/>"
                                        "<Entry Account=\"455000\" Amount=\"%3\" DebitCredit=\"C\" Description=\"Te betalen lonen\"/>"
                                        "<Entry Account=\"453000\" Amount=\"%4\" DebitCredit=\"C\" Description=\"Voorheffing\"/>"
                                        "</Journal></SocialDocument>");
    const QString date = day.toString(Qt::ISODate);
    // The first file balances, 3200 against 2400 + 800, and stays new. The second has 3100 against
    // the same credits.
    run(db, QStringLiteral("INSERT INTO soda_files (dossierid, sodanr, ts, sodadata, status) VALUES (1, 1, ?, ?, 0), (1, 2, ?, ?, 1)"),
        {nowStamp(), soda.arg(date, QStringLiteral("3200.00"), QStringLiteral("2400.00"), QStringLiteral("800.00")), nowStamp(),
         soda.arg(date, QStringLiteral("3100.00"), QStringLiteral("2400.00"), QStringLiteral("800.00"))},
        "seeding payroll files");
    // Gives the second file its messages and error count; false keeps it from being booked.
    checkSodaFile(db, 1, 2, false);
    db.commit();
}

} // namespace

// Answers a table with at most one row: the file the statement was made from, and the paper number
// that marks this statement's lines in it. A document that does not exist or was not made from a
// file gives an empty table with the same fields.
std::unique_ptr<ksb::memtable::TFDMemTable> statementFileOf(QSqlDatabase db, int dossier, const DocKey &k)
{
    QSqlQuery h = run(db, QStringLiteral("SELECT codanr FROM doc_headers WHERE %1").arg(QLatin1String(kKeyWhere)),
                      keyValues(dossier, k), "reading a statement");
    const int codanr = h.next() ? h.value(0).toInt() : -1;
    h.finish();
    // A file can hold several statements: the statement's paper number tells the
    // statement-line window which of the file's lines are this statement's.
    QString paperid;
    // The link row gives the statement's position in the file; the paper number itself is read
    // from the stored bytes, as no file or link column holds it.
    if (codanr >= 0) {
        QSqlQuery s = run(db,
                          QStringLiteral("SELECT s.stmt, f.codadata FROM coda_statements s JOIN coda_files f ON f.dossierid = "
                                         "s.dossierid AND f.codanr = s.codanr WHERE s.dossierid = ? AND s.codanr = ? AND "
                                         "s.bjnr = ? AND s.dagb = ? AND s.volgnr = ?"),
                          {dossier, codanr, k.bjnr, k.dagb, k.volgnr}, "reading a statement's place in its file");
        if (s.next()) {
            const CodaFile parsed = parseCoda(s.value(1).toByteArray());
            const int stmt = s.value(0).toInt();
            // Guards the index into the parsed statements; outside it the paper number stays empty
            // and the file is still answered.
            if (stmt >= 0 && stmt < int(parsed.statements.size()))
                paperid = paperNumber(parsed.statements[size_t(stmt)]);
        }
    }
    // Only a statement made from a file names one; the file tables exist then.
    QSqlQuery q = codanr >= 0 ? run(db,
                                    QStringLiteral("SELECT codanr, dagb, status, ? AS paperid FROM coda_files WHERE dossierid "
                                                   "= ? AND codanr = ?"),
                                    {paperid, dossier, codanr}, "reading a statement file")
                              : run(db, QStringLiteral("SELECT -1 AS codanr, '' AS dagb, 0 AS status, '' AS paperid WHERE 0"),
                                    {}, "none");
    // Both queries deliver the same four columns, so one field list serves for the filled and the
    // empty answer.
    return tableFrom(q, {{"codanr", FT::Integer, 0}, {"dagb", FT::String, 6}, {"status", FT::Integer, 0},
                         {"paperid", FT::String, 3}});
}

// Takes only files at status 0, whereas the handler's check of all files also repeats those at 1
// and 2. It opens no transaction and tests no user level; both are up to the caller. The answer
// counts the files read, with or without faults.
int checkReceivedCodaFiles(QSqlDatabase db, int dossier)
{
    const QList<int> files = fileNumbers(db, dossier, QStringLiteral("status = 0"), {});
    for (int nr : files)
        convertFile(db, dossier, nr);
    return int(files.size());
}

// Goes through all files made into statements, also those analysed before, so new items or rules
// can lead to proposals on lines still open. The count is of files, including those with no open
// line left. Transaction and user level are up to the caller here too.
int analyseOpenCodaFiles(QSqlDatabase db, int dossier)
{
    const QList<int> files = fileNumbers(db, dossier, QStringLiteral("status >= 3"), {});
    for (int nr : files)
        analyseFile(db, dossier, nr);
    return int(files.size());
}

// Makes the tables and the matching store first and seeds afterwards, because the demo seed
// already checks, analyses and books files and so needs both.
void installCodaFiles(StandinServer &server)
{
    QSqlDatabase db = server.storage().db();
    runSchema(db, kSchema, "creating the statement-file tables");
    ensureMatchingStore(db);
    // Only demo data is conditional; tables and handlers are set up in every case.
    if (server.options().demo)
        seedDemoCodaFiles(db);
    server.addHandler(QStringLiteral("B_CODA22_UploadFile"), uploadFile);
    server.addHandler(QStringLiteral("B_CODA22_CountFiles"), countFiles);
    server.addHandler(QStringLiteral("B_CODA22_GetH"), getFiles);
    server.addHandler(QStringLiteral("B_CODA22_GetD2"), getLines);
    // Handlers that look at a status and then change rows on the strength of it are registered
    // through underWriteLock. The reading handlers are not, nor is the upload, which only adds a
    // row in its own transaction.
    server.addHandler(QStringLiteral("B_CODA22_Check"), underWriteLock(checkFile));
    server.addHandler(QStringLiteral("B_CODA22_Convert"), underWriteLock(convert));
    server.addHandler(QStringLiteral("B_CODA22_CreateUittreksel"), underWriteLock(createStatement));
    server.addHandler(QStringLiteral("B_CODA22_Analyse"), underWriteLock(analyse));
    server.addHandler(QStringLiteral("B_CODA22_Boeken"), underWriteLock(book));
    server.addHandler(QStringLiteral("B_CODA22_AcceptDeny"), underWriteLock(acceptDeny));
    server.addHandler(QStringLiteral("B_CODA22_ManueelBoeken"), underWriteLock(bookByHand));
    server.addHandler(QStringLiteral("B_CODA22_Reset"), underWriteLock(resetLines));
    server.addHandler(QStringLiteral("B_CODA22_ReknrToKL"), underWriteLock(accountToRelation));
    server.addHandler(QStringLiteral("B_CODA22_Delete"), underWriteLock(deleteFile));
    server.addHandler(QStringLiteral("B_CODA22_DeleteBadFiles"), underWriteLock(deleteBadFiles));
    server.addHandler(QStringLiteral("B_CODA22_GetCodaNr"), codaNumberOf);
    server.addHandler(QStringLiteral("B_SODA2_GetH"), getSodaFiles);
    // The second argument lets the client ask for booking along with the check; the next handler
    // always books. Both end in checkSodaFile, so the same tests apply.
    server.addHandler(QStringLiteral("B_SODA2_Check"), underWriteLock([](Call &c) { checkSoda(c, c.inBool(1)); }));
    server.addHandler(QStringLiteral("B_SODA2_Boeken"), underWriteLock([](Call &c) { checkSoda(c, true); }));
    server.addHandler(QStringLiteral("B_SODA2_Reset"), underWriteLock(resetSoda));
    server.addHandler(QStringLiteral("B_SODA2_Delete"), underWriteLock(deleteSoda));
}

} // namespace ksb::standin
