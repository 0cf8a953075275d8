// The methods the stand-in serves itself: login and sessions, the connection test,
// dossier opening, the generic table reads, fiscal years and document attachments.
#include "StandinServer.h"
#include "Answers.h"
#include "Ledger.h"
#include "LoginContract.h"
#include "TableRead.h"

#include "MiscFunctions.h"
#include "TFDJSONDataSets.h"

#include "BASE500Objects.h"
#include "MemTable.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace ksb::standin {

namespace {

// The generic table read of S_Open_aTBL and S_Open_aDS: rows in *table, or a failure.
std::unique_ptr<TResult> readTable(Call &c, std::unique_ptr<ksb::memtable::TFDMemTable> *table)
{
    // The scope value comes from the session, never from the call's arguments, so a caller cannot
    // name another dossier or customer. A table with neither scope column leaves the variant
    // invalid, and buildTableQuery receives it that way.
    const KnownTable *known = findKnownTable(c.inString(0));
    QVariant scope;
    if (known && known->scopeColumn == QLatin1String("dossierid"))
        scope = c.session->dossierId;
    else if (known && known->scopeColumn == QLatin1String("klantid"))
        scope = c.session->klantId;
    QString error;
    auto query = buildTableQuery(c.inString(0), c.inString(1), c.inString(2), c.inString(3), c.inInt(4),
                                 c.inInt(5), scope, &error);
    // Below administrator level the query is told to hide certain cells. This must be set before
    // answerTableQuery runs, because that call produces the rows.
    if (query)
        query->hideAdminCells = sessionLevel(c) < LevelAdmin;
    // known is dereferenced as soon as there is a query, so this relies on buildTableQuery
    // returning none for a table that findKnownTable does not know. Both steps write to the same
    // error text, which lets the single failure below report either one.
    auto rows = query ? answerTableQuery(c.server.storage().db(), *known, *query, &error) : nullptr;
    if (!rows)
        return failure(QStringLiteral("De tabel kon niet gelezen worden."), error);
    // A caller that passes null still has the query executed in full. It only learns whether the
    // read succeeds, and the rows are dropped on return.
    if (table)
        *table = std::move(rows);
    return okResult();
}

// Identifies a document within a dossier. The dossier itself is left out because bindKey takes it
// from the session.
struct DocKey {
    int bjnr;
    QString soortdoc, dagb;
    int volgnr;
};

// Relies on the attachment methods sharing their first four arguments: year, document kind,
// journal and sequence number. Their own arguments therefore start at index 4.
DocKey docKey(const Call &c)
{
    return {c.inInt(0), c.inString(1), c.inString(2), c.inInt(3)};
}

// Binds five values by position, in the order of kKeyCondition and of the leading columns in the
// docfiles inserts. Changing the order here means changing it in those places too. Call it exactly
// where these placeholders come up in the statement, since earlier ones must already be bound.
void bindKey(QSqlQuery &q, const Call &c, const DocKey &k)
{
    q.addBindValue(c.session->dossierId);
    q.addBindValue(k.bjnr);
    q.addBindValue(k.soortdoc);
    q.addBindValue(k.dagb);
    q.addBindValue(k.volgnr);
}

const QString kKeyCondition = QStringLiteral("dossierid = ? AND bjnr = ? AND soortdoc = ? AND dagb = ? AND volgnr = ?");

// Numbers run per document, one above the highest in use. With files 1, 2 and 4 the next is 5, so
// gaps are not filled, but after deleting 4 it is 3, so a number at the end can come back. Without
// files COALESCE turns the NULL maximum into 0 and the result is 1, which is also the answer when
// the query fails.
int nextFileNr(Call &c, const DocKey &k)
{
    QSqlQuery q(c.server.storage().db());
    q.prepare(QStringLiteral("SELECT COALESCE(MAX(filenr), 0) + 1 FROM docfiles WHERE ") + kKeyCondition);
    bindKey(q, c, k);
    return q.exec() && q.next() ? q.value(0).toInt() : 1;
}


} // namespace

void StandinServer::registerBuiltInHandlers()
{
    addHandler(QStringLiteral("QV_Login"), answerLogin);

    addHandler(QStringLiteral("QV_TestConnection"), [](Call &c) { c.setBool(c.resultOrdinal(), true); });

    // The connection check only needs its two values echoed.
    addHandler(QStringLiteral("B_TestConnection"), [](Call &c) {
        auto r = okResult();
        r->DPar1 = c.inDouble(0);
        r->Par1 = c.inString(1);
        c.setRecord(c.resultOrdinal(), *r);
    });

    addHandler(QStringLiteral("B_OpenSession"), answerOpenSession);

    addHandler(QStringLiteral("S_CloseSessions"), [](Call &c) {
        bool ok = false;
        // An id that is not a whole number leaves ok false and is refused before closeSession is
        // tried. The caller's own session goes along with the id, so closeSession can judge the
        // request against it.
        const int id = c.inString(0).trimmed().toInt(&ok);
        if (!ok || !c.server.closeSession(id, *c.session)) {
            c.setRecord(c.resultOrdinal(), *failure(QStringLiteral("Sessie kon niet gesloten worden.")));
            return;
        }
        c.setRecord(c.resultOrdinal(), *okResult());
    });

    // The generic read's answer: its result in pResult, the rows as "TBL" when it served them.
    const auto answerTableRead = [](Call &c) {
        // Stays null when the read fails. The data set answer is still written then, but as an
        // empty collection without "TBL", while pResult carries the reason.
        std::unique_ptr<ksb::memtable::TFDMemTable> table;
        auto r = readTable(c, &table);
        c.setRecord(c.ordinalOf("pResult"), *r);
        ksb::datasnap::TFDJSONDataSets sets;
        if (table)
            sets.Add(QStringLiteral("TBL"), std::move(table));
        c.setDataSets(c.resultOrdinal(), sets);
    };
    addHandler(QStringLiteral("S_Open_aTBL"), answerTableRead);

    // The dossier's generic read: the same grammar, on the tables of the open dossier.
    addHandler(QStringLiteral("D_Open_aTBL"), [answerTableRead](Call &c) {
        if (!refuseReadWithoutDossier(c))
            answerTableRead(c);
    });

    addHandler(QStringLiteral("S_Open_aDS"), [](Call &c) {
        auto r = readTable(c, nullptr);
        c.setRecord(c.resultOrdinal(), *r);
    });

    // The users of the session's customer (never their password hashes).
    auto users = [](Call &c) {
        QSqlQuery q(c.server.storage().db());
        q.prepare(QStringLiteral("SELECT loginname, userfullname FROM users WHERE klantid = ? ORDER BY loginname"));
        q.addBindValue(c.session->klantId);
        if (!q.exec()) {
            c.setRecord(c.ordinalOf("pResult"), *failure(QStringLiteral("Gebruikers konden niet gelezen worden.")));
            // Rows and status travel in separate parameters here, so a failure fills pResult and
            // also sets the result to null.
            c.setNull(c.resultOrdinal());
            return;
        }
        answerDataSet(c, QStringLiteral("USERS"),
                      tableFromQuery(q, {QStringLiteral("loginname"), QStringLiteral("USERFULLNAME")},
                                     {ksb::memtable::FieldType::String, ksb::memtable::FieldType::String}));
    };
    addHandler(QStringLiteral("S_Users_Get"), users);
    addHandler(QStringLiteral("S_Users_Get2"), users);

    // The fiscal years, the newest first (a new year is proposed after the first one).
    addHandler(QStringLiteral("B_BJ_Get"), [](Call &c) {
        QSqlQuery q(c.server.storage().db());
        // An argument of -1 switches its filter off, which is why each argument is bound twice:
        // once for the test against -1 and once for the comparison. With (-1, 2) every year of
        // soort 2 or higher is listed; with (3, -1) only year 3.
        q.prepare(QStringLiteral("SELECT nr, kode, oms, van, tot, afgesloten, soort FROM boekjaren WHERE dossierid = ? "
                                 "AND (? = -1 OR nr = ?) AND (? = -1 OR soort >= ?) ORDER BY van DESC"));
        q.addBindValue(c.session->dossierId);
        for (int v : {c.inInt(0), c.inInt(0), c.inInt(1), c.inInt(1)})
            q.addBindValue(v);
        if (!q.exec()) {
            c.setRecord(c.ordinalOf("pResult"), *failure(QStringLiteral("Boekjaren konden niet gelezen worden.")));
            c.setNull(c.resultOrdinal());
            return;
        }
        using FT = ksb::memtable::FieldType;
        // Names and types are matched to the selected columns by position, so a column added to
        // the SELECT needs an entry at the same place in both lists.
        answerDataSet(c, QStringLiteral("BJ"),
                      tableFromQuery(q,
                                     {QStringLiteral("NR"), QStringLiteral("KODE"), QStringLiteral("OMS"),
                                      QStringLiteral("VAN"), QStringLiteral("TOT"), QStringLiteral("AFGESLOTEN"),
                                      QStringLiteral("SOORT")},
                                     {FT::Integer, FT::String, FT::String, FT::Date, FT::Date, FT::String,
                                      FT::Integer}));
    });

    // Opening a fiscal year: it must be one of the session's dossier.
    addHandler(QStringLiteral("B_BJ_Openen"), [](Call &c) {
        if (!needsDossier(c))
            return;
        QSqlQuery q(c.server.storage().db());
        q.prepare(QStringLiteral("SELECT afgesloten FROM boekjaren WHERE dossierid = ? AND nr = ?"));
        q.addBindValue(c.session->dossierId);
        q.addBindValue(c.inInt(0));
        if (!q.exec() || !q.next()) {
            c.setRecord(c.resultOrdinal(), *failure(QStringLiteral("Boekjaar bestaat niet.")));
            return;
        }
        auto r = okResult();
        // A closed year is still opened: xErr 1 with a message is a notice here, and the session
        // moves to the year all the same. Only a year that is not found returns early and leaves
        // the session as it was.
        if (q.value(0).toString() == QLatin1String("J")) {
            r->xErr = 1;
            r->ExtMss = QStringLiteral("Dit boekjaar is afgesloten, er kan niet meer in geboekt worden.");
        }
        q.finish(); // the read ends before the session is written
        const QString missing = missingCentralisation(c.server.storage().db(), c.session->dossierId, c.inInt(0));
        // The closed-year message takes precedence. Missing centralisation is reported only when
        // no earlier message was set, and it does not stop the opening either.
        if (r->xErr <= 0 && !missing.isEmpty()) {
            r->xErr = 1;
            r->ExtMss = missing;
        }
        // The session object is changed first because saveSessionDossier is handed that object to
        // store.
        c.session->fiscalYear = c.inInt(0);
        c.server.saveSessionDossier(*c.session);
        c.setRecord(c.resultOrdinal(), *r);
    });

    // ---- attachments ----
    addHandler(QStringLiteral("B_UploadFile"), [](Call &c) {
        if (!needsLevel(c, LevelUser) || !needsDocumentArgs(c))
            return;
        const DocKey k = docKey(c);
        const QByteArray content = c.inBytes(5);
        // Compares the announced size with the bytes received before anything is stored, so a
        // truncated upload leaves no row behind.
        if (content.size() != c.inInt64(4)) {
            c.setRecord(c.resultOrdinal(), *failure(QStringLiteral("FOUT : Uploaden bestand."),
                                                    QStringLiteral("The size does not match the content.")));
            return;
        }
        int nr = 0;
        // The number is picked inside the transaction that also inserts the row, keeping the read
        // of the highest number together with the insert that depends on it.
        c.server.storage().writeTransaction([&](QSqlDatabase db) {
            nr = nextFileNr(c, k);
            QSqlQuery q(db);
            // Type is fixed at 0 for a file whose content is stored in the row, and the download
            // below selects on that same value.
            q.prepare(QStringLiteral("INSERT INTO docfiles (dossierid, bjnr, soortdoc, dagb, volgnr, filenr, type, "
                                     "filename, ext, oms, content) VALUES (?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?)"));
            bindKey(q, c, k);
            q.addBindValue(nr);
            // Argument 7 is bound twice: the file name also serves as the first description.
            // B_DOCF_Update later changes only the description.
            q.addBindValue(c.inString(7));
            q.addBindValue(c.inString(6));
            q.addBindValue(c.inString(7));
            q.addBindValue(content);
            execOrThrow(q, "storing the file");
        });
        auto r = okResult();
        r->xGood = nr;
        r->DPar1 = nr;
        c.setRecord(c.resultOrdinal(), *r);
    });

    // Serves two methods that differ only in the name of their stream parameter. Not every
    // signature needs a pExt: a negative ordinal means it is absent, and it is then skipped.
    auto download = [](Call &c, const char *streamName, const char *sizeName) {
        if (!needsDossier(c))
            return;
        QSqlQuery q(c.server.storage().db());
        q.prepare(QStringLiteral("SELECT content, ext FROM docfiles WHERE ") + kKeyCondition
                  + QStringLiteral(" AND filenr = ? AND type = 0"));
        bindKey(q, c, docKey(c));
        q.addBindValue(c.inInt(4));
        if (!q.exec() || !q.next()) {
            // The output parameters are filled on failure too, with size 0 and a null stream, so
            // the caller gets a defined value for each of them.
            c.setInt(c.ordinalOf(sizeName), 0);
            c.setNull(c.ordinalOf(streamName));
            if (c.ordinalOf("pExt") >= 0)
                c.setString(c.ordinalOf("pExt"), QString());
            c.setRecord(c.resultOrdinal(), *failure(QStringLiteral("Bestand niet gevonden.")));
            return;
        }
        const QByteArray content = q.value(0).toByteArray();
        c.setInt(c.ordinalOf(sizeName), content.size());
        c.setBytes(c.ordinalOf(streamName), content);
        if (c.ordinalOf("pExt") >= 0)
            c.setString(c.ordinalOf("pExt"), q.value(1).toString());
        c.setRecord(c.resultOrdinal(), *okResult());
    };
    addHandler(QStringLiteral("B_DownloadFile"), [download](Call &c) { download(c, "pFileStream", "pSize"); });
    addHandler(QStringLiteral("B_DOCF_LoadFromStream"), [download](Call &c) { download(c, "pStream", "pSize"); });

    addHandler(QStringLiteral("B_DOCF_GetNextNR"), [](Call &c) {
        // This only previews the number and reserves nothing. B_UploadFile and B_DOCF_Insert work
        // it out again when they store a row, so the final number can differ. Without an open
        // dossier the answer is 0, which nextFileNr itself never gives for a document without
        // files.
        c.setInt(c.resultOrdinal(), c.session->dossierId > 0 ? nextFileNr(c, docKey(c)) : 0);
    });

    addHandler(QStringLiteral("B_DOCF_Insert"), [](Call &c) {
        if (!needsLevel(c, LevelUser) || !needsDocumentArgs(c))
            return;
        const DocKey k = docKey(c);
        int nr = 0;
        c.server.storage().writeTransaction([&](QSqlDatabase db) {
            nr = nextFileNr(c, k);
            QSqlQuery q(db);
            // Adds a row with a file name but no content, and takes the type from the caller
            // instead of fixing it at 0. Rows of another type are not found by the download.
            q.prepare(QStringLiteral("INSERT INTO docfiles (dossierid, bjnr, soortdoc, dagb, volgnr, filenr, type, "
                                     "filename, ext, oms) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
            bindKey(q, c, k);
            q.addBindValue(nr);
            q.addBindValue(c.inInt(4));
            q.addBindValue(c.inString(5));
            q.addBindValue(c.inString(6));
            q.addBindValue(c.inString(7));
            execOrThrow(q, "linking the file");
        });
        auto r = okResult();
        r->xGood = nr;
        c.setRecord(c.resultOrdinal(), *r);
    });

    addHandler(QStringLiteral("B_DOCF_GetFileName"), [](Call &c) {
        QSqlQuery q(c.server.storage().db());
        q.prepare(QStringLiteral("SELECT filename FROM docfiles WHERE ") + kKeyCondition + QStringLiteral(" AND filenr = ?"));
        bindKey(q, c, docKey(c));
        q.addBindValue(c.inInt(4));
        // The result is a bare string with no room for an error, so a failed query and an unknown
        // file both give an empty name.
        c.setString(c.resultOrdinal(), q.exec() && q.next() ? q.value(0).toString() : QString());
    });

    addHandler(QStringLiteral("B_DOCF_Update"), [](Call &c) {
        if (!needsLevel(c, LevelUser) || !needsDocumentArgs(c))
            return;
        QSqlQuery q(c.server.storage().db());
        q.prepare(QStringLiteral("UPDATE docfiles SET oms = ? WHERE ") + kKeyCondition + QStringLiteral(" AND filenr = ?"));
        // The description is bound before the key because its placeholder stands in the SET
        // clause, ahead of the WHERE.
        q.addBindValue(c.inString(5));
        bindKey(q, c, docKey(c));
        q.addBindValue(c.inInt(4));
        // An UPDATE that matches nothing still executes successfully, so the affected row count is
        // what reveals an unknown file.
        const bool ok = q.exec() && q.numRowsAffected() == 1;
        c.setRecord(c.resultOrdinal(), ok ? *okResult() : *failure(QStringLiteral("Bestand niet gevonden.")));
    });

    addHandler(QStringLiteral("B_DOCF_Delete"), [](Call &c) {
        if (!needsLevel(c, LevelUser) || !needsDocumentArgs(c))
            return;
        QSqlQuery q(c.server.storage().db());
        q.prepare(QStringLiteral("DELETE FROM docfiles WHERE ") + kKeyCondition + QStringLiteral(" AND filenr = ?"));
        bindKey(q, c, docKey(c));
        q.addBindValue(c.inInt(4));
        // As with the update, zero deleted rows counts as a failure, so deleting the same file
        // twice fails the second time. The remaining files keep their numbers.
        const bool ok = q.exec() && q.numRowsAffected() == 1;
        c.setRecord(c.resultOrdinal(), ok ? *okResult() : *failure(QStringLiteral("FOUT : Kon de link niet verwijderen.")));
    });
}

} // namespace ksb::standin
