/*
 * Keeps documents attached to relations, and the pictures of a dossier, as blobs in the database.
 * Handlers that write check the user level first, validate what was sent, then do their lookups
 * and changes in one write transaction and answer once it has ended. The download handlers need an
 * open dossier and read directly. Images span two tables, dosbmp for the list and dosbmpcontent
 * for the bytes, which storeDossierImage fills together. Installation creates the tables before it
 * seeds demo data and adds the handlers.
 */
#include "RelationFiles.h"
#include "Answers.h"

#include "StandinServer.h"

#include <QSqlQuery>

namespace ksb::standin {

namespace {

// Sequence numbers are part of the key together with the relation, so each relation counts its
// files from 1. No foreign key ties dosbmpcontent to dosbmp; they match on dossier and name alone,
// so a write to one has to keep the other in step.
const char *const kSchema[] = {
    "CREATE TABLE IF NOT EXISTS dosadrfiles (dossierid INTEGER NOT NULL, kl TEXT NOT NULL, klnr TEXT NOT NULL, "
    "volgnr INTEGER NOT NULL, cat INTEGER NOT NULL DEFAULT 0, oms TEXT NOT NULL DEFAULT '', ext TEXT NOT NULL "
    "DEFAULT '', content BLOB, PRIMARY KEY (dossierid, kl, klnr, volgnr))",
    // The pictures of the dossier's images; their list (name, type, size) is dosbmp.
    "CREATE TABLE IF NOT EXISTS dosbmpcontent (dossierid INTEGER NOT NULL, naam TEXT NOT NULL, soort INTEGER NOT "
    "NULL DEFAULT 0, content BLOB, PRIMARY KEY (dossierid, naam))",
};

// Looks only at whether a first row comes back, so the selected column is irrelevant. The values
// bind to the question marks in order.
bool exists(QSqlDatabase db, const QString &sql, const QVariantList &values)
{
    QSqlQuery q = runBound(db, sql, values, "looking up a stored file");
    return q.next();
}

// D_ADR_UploadFile(pKL, pKLNR, pCat, pSize, pFileStream, pExt, pFileOms).
void uploadFile(Call &c)
{
    if (!needsLevel(c, LevelUser))
        return;
    const QString kl = c.inString(0).trimmed();
    const QString klnr = c.inString(1).trimmed();
    const int cat = c.inInt(2);
    const qint64 size = c.inInt64(3);
    const QByteArray content = c.inBytes(4);
    // This tests the announced size and the next check ties the real length to it, so the two
    // together bound the content. A negative size passes here but can't equal a length. The shift
    // turns bytes into megabytes: 20 * 1024 * 1024 >> 20 gives 20 in the message.
    if (size > kMaxRelationFileBytes)
        return answerResult(c, failure(QStringLiteral("Het bestand is te groot (meer dan %1 MB).").arg(kMaxRelationFileBytes >> 20)));
    if (content.size() != size)
        return answerResult(c, failure(QStringLiteral("FOUT : Uploaden bestand."),
                                       QStringLiteral("The size does not match the content.")));
    const int dossier = c.session->dossierId;
    // Filled in by the lambda and sent after the transaction. A return inside the lambda leaves
    // only the lambda, so every path through it must set a result first.
    std::unique_ptr<TResult> result;
    c.server.storage().writeTransaction([&](QSqlDatabase db) {
        if (!exists(db, QStringLiteral("SELECT 1 FROM dosadr WHERE dossierid = ? AND kl = ? AND klnr = ?"), {dossier, kl, klnr})) {
            result = failure(QStringLiteral("Relatie %1 %2 niet gevonden.").arg(kl, klnr));
            return;
        }
        // Category 0 has no row to look up, so it skips the check.
        if (cat != 0 && !exists(db, QStringLiteral("SELECT 1 FROM dosadrfcat WHERE dossierid = ? AND volgnr = ?"), {dossier, cat})) {
            result = failure(QStringLiteral("Categorie %1 bestaat niet.").arg(cat));
            return;
        }
        // Numbering and insert share one transaction, so the number found is still free when it is
        // used. With files 1, 2 and 3, deleting 2 leaves 4 as the next number, but deleting 3
        // makes 3 available again. COALESCE gives the first file number 1.
        QSqlQuery next = runBound(db, QStringLiteral("SELECT COALESCE(MAX(volgnr), 0) + 1 FROM dosadrfiles WHERE dossierid = ? "
                                                     "AND kl = ? AND klnr = ?"),
                                  {dossier, kl, klnr}, "numbering a relation file");
        const int nr = next.next() ? next.value(0).toInt() : 1;
        runBound(db, QStringLiteral("INSERT INTO dosadrfiles (dossierid, kl, klnr, volgnr, cat, oms, ext, content) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                 {dossier, kl, klnr, nr, cat, c.inString(6), c.inString(5), content}, "storing a relation file");
        // The caller learns the new file's sequence number from xGood; it needs that number to
        // download or delete the file.
        result = okResult();
        result->xGood = nr;
    });
    answerResult(c, std::move(result));
}

// D_ADR_DownloadFile(pKL, pKLNR, pVolgNR, out pSize, out pFileStream, out pExt).
void downloadFile(Call &c)
{
    // The outputs get empty values before any check, so a refused or failed lookup still leaves
    // them defined.
    const int size = c.ordinalOf("pSize"), stream = c.ordinalOf("pFileStream"), ext = c.ordinalOf("pExt");
    c.setInt(size, 0);
    c.setNull(stream);
    c.setString(ext, QString());
    if (!needsDossier(c))
        return;
    QSqlQuery q = runBound(c.server.storage().db(),
                           QStringLiteral("SELECT content, ext FROM dosadrfiles WHERE dossierid = ? AND kl = ? AND klnr = ? "
                                          "AND volgnr = ?"),
                           {c.session->dossierId, c.inString(0).trimmed(), c.inString(1).trimmed(), c.inInt(2)},
                           "reading a relation file");
    if (!q.next())
        return answerResult(c, failure(QStringLiteral("Bestand niet gevonden.")));
    // The size comes from the bytes just read, not from a stored column, so the two outputs agree.
    // A NULL blob reads as an empty array with size 0.
    const QByteArray content = q.value(0).toByteArray();
    c.setInt(size, content.size());
    c.setBytes(stream, content);
    c.setString(ext, q.value(1).toString());
    answerResult(c, okResult());
}

// D_ADRF_Delete(pKL, pKLNR, pVolgNR).
void deleteFile(Call &c)
{
    if (!needsLevel(c, LevelUser))
        return;
    // The order follows the question marks in the condition below; the same list serves both
    // statements.
    const QVariantList key = {c.session->dossierId, c.inString(0).trimmed(), c.inString(1).trimmed(), c.inInt(2)};
    std::unique_ptr<TResult> result;
    c.server.storage().writeTransaction([&](QSqlDatabase db) {
        const QString where = QStringLiteral(" FROM dosadrfiles WHERE dossierid = ? AND kl = ? AND klnr = ? AND volgnr = ?");
        // A DELETE that matches no row succeeds silently, so the lookup is what lets the user hear
        // that the file is missing.
        if (!exists(db, QStringLiteral("SELECT 1") + where, key)) {
            result = failure(QStringLiteral("Bestand niet gevonden."));
            return;
        }
        runBound(db, QStringLiteral("DELETE") + where, key, "removing a relation file");
        result = okResult();
    });
    answerResult(c, std::move(result));
}

// D_BMP_Insert / D_BMP_Wijzig(pOms, pSoort, pFType, pWidth, pHeight, pSize, pFileStream).
void storeImage(Call &c, bool insert)
{
    if (!needsLevel(c, LevelUser))
        return;
    // Trimmed here and in downloadImage alike, so a name stored with surrounding blanks is found
    // again.
    const QString naam = c.inString(0).trimmed();
    const int type = c.inInt(2);
    const QByteArray content = c.inBytes(6);
    if (naam.isEmpty())
        return answerResult(c, failure(QStringLiteral("Geen naam opgegeven.")));
    if (type != 0 && type != 1)
        return answerResult(c, failure(QStringLiteral("Onbekend bestandstype %1.").arg(type)));
    // An exact match is required first, so the limit below can test the real length.
    if (content.size() != c.inInt64(5))
        return answerResult(c, failure(QStringLiteral("FOUT : Uploaden afbeelding."), QStringLiteral("The size does not match the content.")));
    if (content.size() > kMaxRelationFileBytes)
        return answerResult(c, failure(QStringLiteral("De afbeelding is te groot.")));
    std::unique_ptr<TResult> result;
    c.server.storage().writeTransaction([&](QSqlDatabase db) {
        // Refusals come back before anything is written, so a refused image leaves both tables as
        // they were.
        const QString refused = storeDossierImage(db, c.session->dossierId, naam, c.inInt(1), type, c.inInt(3),
                                                  c.inInt(4), content, insert);
        result = refused.isEmpty() ? okResult() : failure(refused);
    });
    answerResult(c, std::move(result));
}

// D_BMP_Download(pNaam, out pSize, out pOutFileStream).
void downloadImage(Call &c)
{
    const int size = c.ordinalOf("pSize"), stream = c.ordinalOf("pOutFileStream");
    c.setInt(size, 0);
    c.setNull(stream);
    if (!needsDossier(c))
        return;
    QSqlQuery q = runBound(c.server.storage().db(),
                           QStringLiteral("SELECT content FROM dosbmpcontent WHERE dossierid = ? AND naam = ?"),
                           {c.session->dossierId, c.inString(0).trimmed()}, "reading an image");
    if (!q.next())
        return answerResult(c, failure(QStringLiteral("Afbeelding niet gevonden.")));
    const QByteArray content = q.value(0).toByteArray();
    c.setInt(size, content.size());
    c.setBytes(stream, content);
    answerResult(c, okResult());
}

// Runs only while dossier 1 has no relation files at all. Any file there, whoever it belongs to,
// keeps the sample out; once the last one is deleted, the next demo start puts the sample back.
void seedDemo(QSqlDatabase db)
{
    if (exists(db, QStringLiteral("SELECT 1 FROM dosadrfiles WHERE dossierid = 1"), {}))
        return;
    runBound(db, QStringLiteral("INSERT INTO dosadrfiles (dossierid, kl, klnr, volgnr, cat, oms, ext, content) VALUES "
                                "(1, 'K', '000001/000', 1, 1, 'contract.txt', '.txt', ?)"),
             {QByteArray("Leveringscontract Bakkerij Vermeulen\r\n")}, "seeding the relation files");
}

} // namespace

// The list table dosbmp decides whether a name exists; the content table is not consulted. Both
// writes rely on the caller's transaction to succeed or fail as one.
QString storeDossierImage(QSqlDatabase db, int dossier, const QString &naam, int soort, int type, int width,
                          int height, const QByteArray &content, bool insert)
{
    const bool present = exists(db, QStringLiteral("SELECT 1 FROM dosbmp WHERE dossierid = ? AND naam = ?"), {dossier, naam});
    if (insert && present)
        return QStringLiteral("Afbeelding %1 bestaat al.").arg(naam);
    if (!insert && !present)
        return QStringLiteral("Afbeelding %1 bestaat niet.").arg(naam);
    if (insert) {
        // An aggregate without GROUP BY yields one row even when the dossier has no images, so the
        // first image gets number 1. The dossier is bound twice, first as a stored value and last
        // in the condition.
        runBound(db, QStringLiteral("INSERT INTO dosbmp (dossierid, volgnr, naam, btype, bwidth, bheight) SELECT ?, "
                                    "COALESCE(MAX(volgnr), 0) + 1, ?, ?, ?, ? FROM dosbmp WHERE dossierid = ?"),
                 {dossier, naam, type, width, height, dossier}, "storing an image");
    } else {
        // Leaves volgnr alone, so a replaced image keeps its place in the list.
        runBound(db, QStringLiteral("UPDATE dosbmp SET btype = ?, bwidth = ?, bheight = ? WHERE dossierid = ? AND naam = ?"),
                 {type, width, height, dossier, naam}, "replacing an image");
    }
    // Serves both cases: it adds the bytes of a new image, replaces those of an existing one, and
    // also fills in a listed image that had no content row yet.
    runBound(db, QStringLiteral("INSERT OR REPLACE INTO dosbmpcontent (dossierid, naam, soort, content) VALUES (?, ?, ?, ?)"),
             {dossier, naam, soort, content}, "storing an image");
    return QString();
}

void installRelationFiles(StandinServer &server)
{
    QSqlDatabase db = server.storage().db();
    runSchema(db, kSchema, "creating the relation file tables");
    if (server.options().demo)
        seedDemo(db);
    server.addHandler(QStringLiteral("D_ADR_UploadFile"), uploadFile);
    server.addHandler(QStringLiteral("D_ADR_DownloadFile"), downloadFile);
    server.addHandler(QStringLiteral("D_ADRF_Delete"), deleteFile);
    // Both image calls have the same parameters and share one function; the flag only decides
    // whether the name must be free or already present.
    server.addHandler(QStringLiteral("D_BMP_Insert"), [](Call &c) { storeImage(c, true); });
    server.addHandler(QStringLiteral("D_BMP_Wijzig"), [](Call &c) { storeImage(c, false); });
    server.addHandler(QStringLiteral("D_BMP_Download"), downloadImage);
}

} // namespace ksb::standin
