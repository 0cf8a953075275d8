/*
 * Answers the calls that change or read the lines, balances, rate and VAT grids of statements
 * ("F") and entries ("D"), and checks whether such a document may be booked. A write builds a
 * document key from the call, passes it through one gate that tests rights, kind and status, and
 * then runs SQL on doc_headers, doc_lines or doc_grids. The gate sets the refusal itself, so a
 * handler that gets false from it returns at once. Amounts are rounded to cents before they are
 * stored and compared with a tolerance of half a cent. Changing a statement's lines can also bring
 * its movement line up to date, while the balance checks wait for the findings instead of blocking
 * each change.
 */
#include "FinancialDocuments.h"
#include "Answers.h"
#include "OpenItems.h"

#include "StandinServer.h"

#include "BASE500Objects.h"
#include "KSB500Objects.h"
#include "MemTable.h"
#include "TFDJSONDataSets.h"

#include <QSqlQuery>

#include <cmath>

namespace ksb::standin {

namespace {

// Formats an amount for the findings' texts, with a point and no thousands separator whatever the
// locale: 1234.5 becomes "1234.50".
QString amount(double v)
{
    return QString::number(v, 'f', 2);
}

// Takes the key from the first four parameters: year, kind, journal and number. Only calls with
// that layout can use it; updateLine and gridInsertUpdate build their keys themselves. The codes
// are trimmed because the key is compared for equality in SQL, where a padded "F " would match
// nothing.
DocKey keyOf(const Call &c)
{
    return {c.inInt(0), c.inString(1).trimmed(), c.inString(2).trimmed(), c.inInt(3)};
}

// Deletes one line (lynnr2 >= 0), the lines of one line number (lynnr2 < 0) or all lines
// (lynnr <= 0) of a statement or entry. It stays provisional without lines: the user goes
// on booking on it.
void deleteLines(Call &c)
{
    const DocKey k = keyOf(c);
    const int lynnr = c.inInt(4), lynnr2 = c.inInt(5);
    if (!mayChangeFinancial(c, k))
        return;
    // The extra condition and its values grow together, in the order of their placeholders. A
    // second number counts only beside a positive line number: (3, -1) takes every line of number
    // 3, (3, 0) just one, and (0, 5) all lines.
    QString only;
    QVariantList values;
    if (lynnr > 0) {
        only += QStringLiteral(" AND lynnr = ?");
        values << lynnr;
        if (lynnr2 >= 0) {
            only += QStringLiteral(" AND lynnr2 = ?");
            values << lynnr2;
        }
    }
    const int removed = removeDocumentLines(c.server.storage().db(), c.session->dossierId, k, only, values);
    // This comes after the deletion because the statement's movement follows from the lines that
    // are left.
    if (k.soortdoc == QLatin1String("F"))
        restoreMovementLine(c.server.storage().db(), c.session->dossierId, k);
    // Finding nothing is an error only when a particular line was asked for. Emptying a document
    // that has no lines succeeds, with a count of 0.
    if (removed == 0 && lynnr > 0) {
        c.setRecord(c.resultOrdinal(), *failure(QStringLiteral("Lijn %1 bestaat niet.").arg(lynnr)));
        return;
    }
    auto r = okResult();
    r->xGood = removed;
    c.setRecord(c.resultOrdinal(), *r);
}

// Stores a statement's begin and end balance without comparing them with its lines. They may
// differ while the user is still entering lines; financialFindings reports the difference as
// critical.
void changeBalances(Call &c)
{
    const DocKey k = keyOf(c);
    if (k.soortdoc != QLatin1String("F")) {
        c.setRecord(c.resultOrdinal(), *failure(QStringLiteral("Enkel een uittreksel heeft een begin- en eindsaldo.")));
        return;
    }
    if (!mayChangeFinancial(c, k))
        return;
    // Rounds to whole cents, so 100.456 becomes 10046 / 100 = 100.46.
    const double bs = std::round(c.inDouble(4) * 100) / 100, es = std::round(c.inDouble(5) * 100) / 100;
    // The new values are bound before the key because their placeholders come first in the
    // statement. The key values follow the order of kKeyWhere: dossier, year, kind, journal,
    // number.
    runBound(c.server.storage().db(),
             QStringLiteral("UPDATE doc_headers SET bs = ?, es = ? WHERE %1").arg(QLatin1String(kKeyWhere)),
             QVariantList{bs, es} + keyValues(c.session->dossierId, k), "changing the balances");
    c.setRecord(c.resultOrdinal(), *okResult());
}

// The rate of a document in a foreign currency changes only while it has no lines: the
// lines' base amounts were made with the old one.
void changeRate(Call &c)
{
    const DocKey k = keyOf(c);
    const double koers = c.inDouble(4);
    if (!mayChangeFinancial(c, k))
        return;
    // Written as a negation so that NaN is refused as well, since every comparison with NaN is
    // false.
    if (!(koers > 0)) {
        c.setRecord(c.resultOrdinal(), *failure(QStringLiteral("De koers moet groter zijn dan 0.")));
        return;
    }
    // A return inside the transaction's function leaves only that function, so the reason is
    // carried out in this variable. Empty afterwards means the change was made.
    QString refusal;
    c.server.storage().writeTransaction([&](QSqlDatabase db) {
        QSqlQuery q = runBound(db, QStringLiteral("SELECT COUNT(*) FROM doc_lines WHERE %1").arg(QLatin1String(kKeyWhere)),
                               keyValues(c.session->dossierId, k), "counting the lines");
        q.next();
        if (q.value(0).toInt() > 0) {
            refusal = QStringLiteral("De koers kan enkel gewijzigd worden zolang het document geen lijnen heeft.");
            return;
        }
        runBound(db, QStringLiteral("UPDATE doc_headers SET koers = ? WHERE %1").arg(QLatin1String(kKeyWhere)),
                 QVariantList{koers} + keyValues(c.session->dossierId, k), "changing the rate");
    });
    c.setRecord(c.resultOrdinal(), refusal.isEmpty() ? *okResult() : *failure(refusal));
}

// One line's journal lines (or all with lynnr <= 0) as the list "DOCD2".
void getLines(Call &c)
{
    // The call has two outputs, the record "pResult" and the data sets as its result. Both are set
    // on either path, with an empty list on a refusal.
    ksb::datasnap::TFDJSONDataSets sets;
    const int resultAt = c.ordinalOf("pResult");
    // Reading does not pass through mayChangeFinancial, so the session is tested here before its
    // dossier is used.
    if (!c.session || c.session->dossierId <= 0) {
        c.setRecord(resultAt, *failure(QStringLiteral("Er is geen dossier geopend.")));
        c.setDataSets(c.resultOrdinal(), sets);
        return;
    }
    const DocKey k = keyOf(c);
    sets.Add(QStringLiteral("DOCD2"),
             journalLineRows(c.server.storage().db(), c.session->dossierId, k, c.inInt(4), c.inInt(5)));
    c.setRecord(resultAt, *okResult());
    c.setDataSets(c.resultOrdinal(), sets);
}

// Changes the amounts and comment of one line. The amounts of a line on a settled
// account stay as they are: its settlement was made on them.
void updateLine(Call &c)
{
    auto record = c.inRecord(1);
    // The cast gives null both for a missing record and for one of another type. The pointer looks
    // into the record, which must therefore live until the end of the handler.
    const auto *line = dynamic_cast<const TDOCd2 *>(record.get());
    if (!line) {
        c.setRecord(c.resultOrdinal(), *failure(QStringLiteral("Geen boekingslijn ontvangen.")));
        return;
    }
    const DocKey k{line->Bjnr, line->SoortDoc.trimmed(), line->Dagb.trimmed(), line->Volgnr};
    if (!mayChangeFinancial(c, k))
        return;
    const int dossier = c.session->dossierId;
    // In this handler db is the debit amount; the database handle inside the transaction is called
    // tx.
    const double db = std::round(line->DBDoc * 100) / 100, cr = std::round(line->CRDoc * 100) / 100;
    QString refusal;
    c.server.storage().writeTransaction([&](QSqlDatabase tx) {
        const QVariantList where = keyValues(dossier, k) + QVariantList{line->Lynnr, line->Lynnr2};
        // The left join keeps a line whose account is not in bjar, and COALESCE then treats that
        // account as not settled. The flag belongs to the account, not to the line. The header is
        // joined for its rate.
        QSqlQuery q = runBound(tx,
                               QStringLiteral("SELECT l.db, l.cr, COALESCE(a.afpunt, 'N'), h.koers FROM doc_lines l "
                                              "JOIN doc_headers h ON h.dossierid = l.dossierid AND h.bjnr = l.bjnr AND "
                                              "h.soortdoc = l.soortdoc AND h.dagb = l.dagb AND h.volgnr = l.volgnr "
                                              "LEFT JOIN bjar a ON a.dossierid = l.dossierid AND a.bjnr = l.bjnr AND "
                                              "a.brs = l.brs WHERE l.dossierid = ? AND l.bjnr = ? AND l.soortdoc = ? AND "
                                              "l.dagb = ? AND l.volgnr = ? AND l.lynnr = ? AND l.lynnr2 = ?"),
                               where, "reading the line");
        if (!q.next()) {
            refusal = QStringLiteral("Lijn %1 bestaat niet.").arg(line->Lynnr);
            return;
        }
        // Both sides are amounts in cents, so a real change is at least 0.01 and anything under
        // half a cent is floating-point noise. An unchanged amount lets the comment of a line on a
        // settled account still be edited.
        const bool amountsChange = std::abs(q.value(0).toDouble() - db) > 0.005 || std::abs(q.value(1).toDouble() - cr) > 0.005;
        if (amountsChange && q.value(2).toString().trimmed() == QLatin1String("J")) {
            refusal = QStringLiteral("Het bedrag van een afgepunte lijn kan niet gewijzigd worden.");
            return;
        }
        // The base amounts use the document's stored rate, or 1 when it has none. With a rate of
        // 1.0853, a debit of 33.33 gives a base of 36.17.
        const double koers = q.value(3).toDouble() > 0 ? q.value(3).toDouble() : 1;
        // A null comment is stored as an empty text, because a null QString would be bound as SQL
        // NULL.
        runBound(tx,
                 QStringLiteral("UPDATE doc_lines SET db = ?, cr = ?, dbbasis = ?, crbasis = ?, comm = ? WHERE %1 AND "
                                "lynnr = ? AND lynnr2 = ?")
                     .arg(QLatin1String(kKeyWhere)),
                 QVariantList{db, cr, std::round(db * koers * 100) / 100, std::round(cr * koers * 100) / 100,
                              line->Comm.isNull() ? QStringLiteral("") : line->Comm}
                     + where,
                 "changing the line");
        // The bank account moves by the other lines; a change of its own line stays.
        if (k.soortdoc == QLatin1String("F") && line->Lynnr < 999999)
            restoreMovementLine(tx, dossier, k);
    });
    c.setRecord(c.resultOrdinal(), refusal.isEmpty() ? *okResult() : *failure(refusal));
}

// Adds ("I") or changes ("U") the amount of one VAT grid of a line.
void gridInsertUpdate(Call &c)
{
    // The mode comes first here, which moves the key one place along compared with keyOf.
    const QString mode = c.inString(0).trimmed().toUpper();
    const DocKey k{c.inInt(1), c.inString(2).trimmed(), c.inString(3).trimmed(), c.inInt(4)};
    const int lynnr = c.inInt(5), lynnr2 = c.inInt(6);
    const QString rooster = c.inString(7).trimmed();
    const double bedrag = std::round(c.inDouble(8) * 100) / 100;
    // The rate comes from the call, not from the document's header; zero or less counts as 1.
    const double koers = c.inDouble(9) > 0 ? c.inDouble(9) : 1;
    if (!mayChangeFinancial(c, k))
        return;
    if ((mode != QLatin1String("I") && mode != QLatin1String("U")) || rooster.isEmpty()) {
        c.setRecord(c.resultOrdinal(), *failure(QStringLiteral("Geef een BTW-rooster op.")));
        return;
    }
    QString refusal;
    c.server.storage().writeTransaction([&](QSqlDatabase tx) {
        const QVariantList where = keyValues(c.session->dossierId, k) + QVariantList{lynnr, lynnr2, rooster};
        const QString whereSql = QLatin1String(kKeyWhere) + QStringLiteral(" AND lynnr = ? AND lynnr2 = ? AND rooster = ?");
        QSqlQuery q = runBound(tx, QStringLiteral("SELECT 1 FROM doc_grids WHERE %1").arg(whereSql), where, "reading the grid");
        const bool exists = q.next();
        if (mode == QLatin1String("I") && exists) {
            refusal = QStringLiteral("BTW-rooster %1 bestaat al voor deze lijn.").arg(rooster);
            return;
        }
        if (mode == QLatin1String("U") && !exists) {
            refusal = QStringLiteral("BTW-rooster %1 bestaat niet voor deze lijn.").arg(rooster);
            return;
        }
        // The document amount and its base amount: 21.00 at a rate of 1.1 gives 21.00 and 23.10.
        const QVariantList amounts{bedrag, std::round(bedrag * koers * 100) / 100};
        // After the two refusals above, an existing grid means "U" and a missing one "I". The
        // insert names its amount columns first, so both statements take the same list of values,
        // amounts and then key.
        if (exists)
            runBound(tx, QStringLiteral("UPDATE doc_grids SET bdoc = ?, bbasis = ? WHERE %1").arg(whereSql), amounts + where,
                     "changing the grid");
        else
            runBound(tx,
                     QStringLiteral("INSERT INTO doc_grids (bdoc, bbasis, dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, "
                                    "lynnr2, rooster) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     amounts + where, "adding the grid");
    });
    c.setRecord(c.resultOrdinal(), refusal.isEmpty() ? *okResult() : *failure(refusal));
}

// Deletes one grid of one line. The number of rows removed is not looked at, so a grid that does
// not exist also gives a good answer.
void gridDelete(Call &c)
{
    const DocKey k = keyOf(c);
    if (!mayChangeFinancial(c, k))
        return;
    runBound(c.server.storage().db(),
             QStringLiteral("DELETE FROM doc_grids WHERE %1 AND lynnr = ? AND lynnr2 = ? AND rooster = ?")
                 .arg(QLatin1String(kKeyWhere)),
             keyValues(c.session->dossierId, k) + QVariantList{c.inInt(4), c.inInt(5), c.inString(6).trimmed()},
             "deleting the grid");
    c.setRecord(c.resultOrdinal(), *okResult());
}

} // namespace

bool mayChangeFinancial(Call &c, const DocKey &k)
{
    // These two come first: nothing is answered here when they fail, and the session is used only
    // after they pass.
    if (!needsLevel(c, LevelUser) || !mayWriteIn(c, k.bjnr, false))
        return false;
    const int status = statusOf(c.server.storage().db(), c.session->dossierId, k);
    QString reason;
    // A negative status stands for a document that does not exist. A document of another kind gets
    // the same answer, so these handlers cannot change sales or purchases.
    if (status < 0 || !isFinancialKind(k.soortdoc))
        reason = QStringLiteral("Document niet gevonden.");
    else if (status >= 2)
        reason = QStringLiteral("Een definitief geboekt document kan niet gewijzigd worden.");
    if (reason.isEmpty())
        return true;
    c.setRecord(c.resultOrdinal(), *failure(reason));
    return false;
}

// An unknown journal gives empty texts and type 0, which a caller cannot tell from a journal
// without a ledger account.
JournalInfo journalInfo(QSqlDatabase db, int dossier, int bjnr, const QString &dagb)
{
    QSqlQuery q = runBound(db, QStringLiteral("SELECT oms, brs, dtype FROM dagboeken WHERE dossierid = ? AND bjnr = ? AND dagb = ?"),
                           {dossier, bjnr, dagb}, "reading the journal");
    JournalInfo j;
    if (q.next()) {
        j.oms = q.value(0).toString();
        j.brs = q.value(1).toString().trimmed();
        j.dtype = q.value(2).toInt();
    }
    return j;
}

double journalAccountBalance(QSqlDatabase db, int dossier, int bjnr, const QString &dagb)
{
    const QString brs = journalInfo(db, dossier, bjnr, dagb).brs;
    if (brs.isEmpty())
        return 0;
    // Selects by account, not by journal, so lines booked on this account through other journals
    // count too. Status 1 and up leaves out new documents. Debits of 500.00 and credits of 120.50
    // give 379.50, and an account without lines gives 0.
    QSqlQuery q = runBound(db,
                           QStringLiteral("SELECT COALESCE(ROUND(SUM(l.db - l.cr), 2), 0) FROM doc_lines l JOIN doc_headers h "
                                          "ON h.dossierid = l.dossierid AND h.bjnr = l.bjnr AND h.soortdoc = l.soortdoc AND "
                                          "h.dagb = l.dagb AND h.volgnr = l.volgnr WHERE l.dossierid = ? AND l.bjnr = ? AND "
                                          "l.brs = ? AND h.status >= 1"),
                           {dossier, bjnr, brs}, "reading the journal's balance");
    return q.next() ? q.value(0).toDouble() : 0;
}

void financialFindings(QSqlDatabase db, int dossier, const DocKey &k, CheckFindings &f)
{
    if (k.soortdoc == QLatin1String("F")) {
        QSqlQuery h = runBound(db, QStringLiteral("SELECT bs, es FROM doc_headers WHERE %1").arg(QLatin1String(kKeyWhere)),
                               keyValues(dossier, k), "reading the balances");
        // With balances of 1000.00 and 1200.00 the movement is 200.00, so the lines on the
        // journal's account must come to 200.00 debit. The other lines must then come to 200.00
        // credit for the second check to pass.
        const double movement = h.next() ? h.value(1).toDouble() - h.value(0).toDouble() : 0;
        const QString brs = journalInfo(db, dossier, k.bjnr, k.dagb).brs;
        QSqlQuery l = runBound(db,
                               QStringLiteral("SELECT COALESCE(SUM(CASE WHEN brs = ? THEN db - cr ELSE 0 END), 0), "
                                              "COALESCE(SUM(db), 0), COALESCE(SUM(cr), 0) FROM doc_lines WHERE %1")
                                   .arg(QLatin1String(kKeyWhere)),
                               QVariantList{brs} + keyValues(dossier, k), "checking the statement");
        // A sum without GROUP BY gives exactly one row, also for a statement without lines, where
        // COALESCE makes the totals 0. Such a statement passes when both its balances are equal.
        l.next();
        // Booked regardless, such a statement would leave the journal's account off the
        // bank's balance or the books out of balance: never booked definitively.
        if (std::abs(l.value(0).toDouble() - movement) > 0.005)
            f.critical << QStringLiteral("De lijnen (%1) dekken het verschil tussen begin- en eindsaldo (%2) niet.")
                            .arg(amount(l.value(0).toDouble()), amount(movement));
        if (std::abs(l.value(1).toDouble() - l.value(2).toDouble()) > 0.005)
            f.critical << QStringLiteral("Het uittreksel is niet in evenwicht (debet %1, credit %2).")
                            .arg(amount(l.value(1).toDouble()), amount(l.value(2).toDouble()));
        return;
    }
    // Totals are taken per line number, so errors that cancel out are still found: entry 1 with
    // 10.00 too much debit and entry 2 with 10.00 too much credit give two findings, although the
    // whole document balances.
    QSqlQuery q = runBound(db,
                           QStringLiteral("SELECT lynnr, SUM(db), SUM(cr) FROM doc_lines WHERE %1 GROUP BY lynnr "
                                          "HAVING ABS(SUM(db) - SUM(cr)) > 0.005 ORDER BY lynnr")
                               .arg(QLatin1String(kKeyWhere)),
                           keyValues(dossier, k), "checking the entries");
    while (q.next())
        f.critical << QStringLiteral("Journaalpost %1 is niet in evenwicht (debet %2, credit %3).")
                        .arg(q.value(0).toInt())
                        .arg(amount(q.value(1).toDouble()), amount(q.value(2).toDouble()));
}

void installFinancialDocuments(StandinServer &server)
{
    // Each write runs whole in one write transaction: the document's status read by the
    // check stays so until the change is stored.
    server.addHandler(QStringLiteral("B_DOC_FD_Delete"), underWriteLock(deleteLines));
    server.addHandler(QStringLiteral("B_DOC_F_ChangeBsEs"), underWriteLock(changeBalances));
    server.addHandler(QStringLiteral("B_DOC_FD_ChangeKoers"), underWriteLock(changeRate));
    // Only reads, so it runs without the write lock.
    server.addHandler(QStringLiteral("B_DOC_D2_Get"), getLines);
    server.addHandler(QStringLiteral("B_DOC_D2_Update"), underWriteLock(updateLine));
}

// Gives the shared VAT-grid handler, installed elsewhere, a way into this file's own functions.
// The call is passed on unchanged, with its parameters in the order gridInsertUpdate reads them.
void statementGridInsertUpdate(Call &c)
{
    gridInsertUpdate(c);
}

// gridDelete opens no transaction of its own, so its status check and its deletion hold together
// only when the calling handler runs under the write lock.
void statementGridDelete(Call &c)
{
    gridDelete(c);
}

} // namespace ksb::standin
