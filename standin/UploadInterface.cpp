/*
 * Takes files sent over HTTP into a dossier: a PDF or XML document for a purchase or sales
 * journal, or a documents table that becomes an import file. installUploadInterface() registers
 * the two handlers with the job interface, along with an admission test. Test and handlers share
 * keyedDossier(), which ties client number, dossier and key together and runs the comparison under
 * the brake on secrets. A handler checks its other parameters next and does its writing inside one
 * write transaction. The outcome is a status with a short {"result":...} text.
 */
#include "UploadInterface.h"

#include "Answers.h"
#include "DateTime.h"
#include "DossierParameters.h"
#include "Imports.h"
#include "JobInterface.h"
#include "PeppolDocuments.h"
#include "Sessions.h"
#include "StandinServer.h"

#include <QDateTime>
#include "MemTable.h"

#include <httplib.h>

namespace ksb::standin {

namespace {

QString param(const httplib::Request &req, const char *key)
{
    // httplib gives an empty string for an absent parameter, so callers test for empty text rather
    // than for presence.
    return QString::fromStdString(req.get_param_value(key));
}

// The text goes into the JSON unescaped, so it must be a fixed one without quotes or backslashes.
// Refusals that come from elsewhere are put together where they arise.
std::pair<int, QByteArray> answer(int status, const char *text)
{
    return {status, QByteArray("{\"result\":\"") + text + "\"}"};
}

// Compared in full whatever the first difference.
bool sameSecret(const QString &a, const QString &b)
{
    const QByteArray x = a.toUtf8(), y = b.toUtf8();
    // The loop indexes both arrays by the length of the first, so the lengths must be equal before
    // it starts.
    if (x.size() != y.size())
        return false;
    char diff = 0;
    // XOR gives 0 for equal bytes and OR keeps a bit once it is set: 'A' against 'C' is 65 ^ 67 =
    // 2, and no later byte can bring `diff` back to 0.
    for (qsizetype i = 0; i < x.size(); ++i)
        diff = char(diff | (x[i] ^ y[i]));
    return diff == 0;
}

// The dossier of CLID and DOSID, when its key is KEY with the right to upload; -1 else. A
// try with a wrong key (or for a dossier that is not the customer's) counts as a failure.
int keyedDossier(StandinServer &server, const httplib::Request &req)
{
    bool okClient = false, okDossier = false;
    const int klant = param(req, "CLID").toInt(&okClient);
    const int dossier = param(req, "DOSID").toInt(&okDossier);
    const QString key = param(req, "KEY");
    // A request with an unreadable number or no key ends before the brake, so it does not count as
    // a try.
    if (!okClient || !okDossier || key.isEmpty())
        return -1;
    QSqlDatabase db = server.storage().db();
    // Tries are registered under the dossier number and the sender's address, whichever client
    // number was given.
    const auto verdict = server.secretBrake().check(
        SecretBrake::Secret::AccessKey, QStringLiteral("dossier %1").arg(dossier), QString::fromStdString(req.remote_addr),
        [&] {
            QSqlQuery q = runBound(db, QStringLiteral("SELECT 1 FROM dossiers WHERE dossierid = ? AND klantid = ?"),
                                   {dossier, klant}, "finding the dossier of an upload");
            const DossierApiKey stored = dossierApiKey(db, dossier);
            // An empty stored key is ruled out explicitly, and the key's kind must be 1; both hold
            // even when the dossier belongs to the customer.
            return q.next() && stored.kind == 1 && !stored.key.isEmpty() && sameSecret(stored.key, key);
        });
    return verdict.outcome == SecretBrake::Outcome::Right ? dossier : -1;
}

TDateTime now()
{
    return ksb::rtl::toDateTime(QDateTime::currentDateTime());
}

// The purchase or sales journal of the newest open fiscal year with that scan journal.
struct ScanTarget {
    int bjnr = -1;
    QString soortdoc, dagb;
};
std::optional<ScanTarget> scanTarget(QSqlDatabase db, int dossier, const QString &scan)
{
    // Journals without a scan journal can have a blank `scandagb`, which a blank parameter would
    // match.
    if (scan.trimmed().isEmpty())
        return std::nullopt;
    // The sort order settles which journal wins when several share the scan journal: the highest
    // year number, then "A" before "V", then the journal code. With open years 3 and 4 both
    // carrying SCANA, the journal of year 4 is taken.
    QSqlQuery q = runBound(db,
                           QStringLiteral("SELECT d.bjnr, d.soortdoc, d.dagb FROM dagboeken d JOIN boekjaren b ON "
                                          "b.dossierid = d.dossierid AND b.nr = d.bjnr WHERE d.dossierid = ? AND "
                                          "d.soortdoc IN ('A', 'V') AND TRIM(d.scandagb) = ? AND b.afgesloten <> 'J' "
                                          "ORDER BY d.bjnr DESC, d.soortdoc, d.dagb LIMIT 1"),
                           {dossier, scan.trimmed()}, "finding the scan journal");
    if (!q.next())
        return std::nullopt;
    return ScanTarget{q.value(0).toInt(), q.value(1).toString(), q.value(2).toString()};
}

std::pair<int, QByteArray> uploadFile(StandinServer &server, const httplib::Request &req)
{
    const int dossier = keyedDossier(server, req);
    if (dossier < 0)
        return answer(403, "Unknown key for this dossier.");
    const QString type = param(req, "FILETYPE");
    if (type != QLatin1String("PDF") && type != QLatin1String("XML"))
        return answer(400, "FILETYPE must be PDF or XML.");
    const QByteArray body = QByteArray::fromStdString(req.body);
    // Only the PDF is tested by its first bytes; an XML body goes on to fileUploadedDocument()
    // unexamined.
    if (type == QLatin1String("PDF") && !body.startsWith("%PDF-"))
        return answer(400, "The file is no PDF.");
    // Success is assumed, and the transaction below overwrites it when no journal fits or the
    // document is refused.
    std::pair<int, QByteArray> out = answer(200, "OK");
    server.storage().writeTransaction([&](QSqlDatabase db) {
        // The journal is looked up in the same transaction that files the document, so both work
        // on the same state of the journals and years.
        const auto target = scanTarget(db, dossier, param(req, "JOURNAL"));
        if (!target) {
            out = answer(400, "No purchase or sales journal of an open fiscal year has this scan journal.");
            return;
        }
        const QString why = fileUploadedDocument(db, dossier, target->bjnr, target->soortdoc, target->dagb,
                                                 type == QLatin1String("PDF") ? QStringLiteral("PDF")
                                                                              : QStringLiteral("UBL/XML"),
                                                 body);
        // Double quotes would end the JSON string early, so they become single ones: Dagboek "X"
        // is sent as Dagboek 'X'.
        if (!why.isEmpty())
            out = {400, "{\"result\":\"" + why.toUtf8().replace('"', '\'') + "\"}"};
    });
    return out;
}

std::pair<int, QByteArray> uploadImportFile(StandinServer &server, const httplib::Request &req)
{
    const int dossier = keyedDossier(server, req);
    if (dossier < 0)
        return answer(403, "Unknown key for this dossier.");
    QSqlDatabase db = server.storage().db();
    const QString user = param(req, "USERNAME").trimmed();
    // The user must belong to the client number that keyedDossier() has already tied to the
    // dossier. Case is ignored in the comparison.
    QSqlQuery known = runBound(db,
                               QStringLiteral("SELECT loginname FROM users WHERE klantid = ? AND loginname = ? COLLATE "
                                              "NOCASE"),
                               {param(req, "CLID").toInt(), user}, "finding the user of an upload");
    if (user.isEmpty() || !known.next())
        return answer(403, "USERNAME is no user of this customer.");
    // From here on the spelling stored in the table counts: a request for "ADMIN" is recorded as
    // "admin" when the user is stored that way.
    const QString login = known.value(0).toString();
    // Closes the query once its value has been copied, so this read is not left open when the
    // write transaction starts.
    known.finish();
    const QString kind = param(req, "DOCUMENTTYPE").trimmed();
    if (kind != QLatin1String("A") && kind != QLatin1String("V"))
        return answer(400, "DOCUMENTTYPE must be A or V.");
    // The suite's own import format stands in as the documents table in its XML form: the
    // same table the spreadsheet import sends, made into an import file the same way.
    ksb::memtable::TFDMemTable docs;
    // The table is read before the transaction, so a malformed file is refused without opening
    // one.
    try {
        docs.LoadFromBytes(QByteArray::fromStdString(req.body));
    } catch (const std::exception &) {
        return answer(400, "The file is no import file.");
    }
    ImportCounts made;
    server.storage().writeTransaction([&](QSqlDatabase w) {
        made = createImportFile(w, dossier, kind,
                                QStringLiteral("XML-bestand van %1").arg(QDateTime::currentDateTime().toString(
                                    QStringLiteral("dd/MM/yyyy hh:mm"))),
                                QString(), login, docs, true, false);
    });
    // The refusal is set inside the transaction and turned into an answer after it. Its quotes are
    // replaced for the same reason as in uploadFile().
    if (!made.refusal.isEmpty())
        return {400, "{\"result\":\"" + made.refusal.toUtf8().replace('"', '\'') + "\"}"};
    return answer(200, "OK");
}

} // namespace

// Gives the demo dossier values that JOURNAL can carry: SCANA leads to journal AANK and SCANV to
// VERK, as far as their fiscal year is open.
void seedUploadDemo(QSqlDatabase db)
{
    runBound(db, QStringLiteral("UPDATE dagboeken SET scandagb = 'SCANA' WHERE dossierid = 1 AND dagb = 'AANK'"), {},
             "giving the demo's purchase journal its scan journal");
    // The setting is appended to what `params` holds, and its leading line break puts it on a line
    // of its own.
    runBound(db,
             QStringLiteral("UPDATE dagboeken SET scandagb = 'SCANV', params = params || ? WHERE dossierid = 1 AND "
                            "dagb = 'VERK'"),
             {QStringLiteral("\nUPLOAD_DELETEFILESAFTERUPLOAD:FALSE")}, "giving the demo's sales journal its scan journal");
}

void installUploadInterface(StandinServer &server)
{
    // Admission uses the same check as the handlers, so the two cannot differ on who may upload.
    // The handlers call it again because they need the dossier number it returns.
    const auto admits = [](StandinServer &s, const httplib::Request &req) { return keyedDossier(s, req) >= 0; };
    addJobHttpUpload(QStringLiteral("uploadFile"), {admits, uploadFile});
    addJobHttpUpload(QStringLiteral("uploadqv5xml"), {admits, uploadImportFile});
}

} // namespace ksb::standin
