/*
 * Keeps the PEPPOL documents of a dossier in the table peppoldocs and answers the calls that list,
 * upload, retarget, reset, delete, answer and draw them. Booking runs through processOne, which
 * reads a row, lets bookStored book it and link its files, and writes the outcome back on the same
 * row; job 1003, processPeppolDocument and, without a row, fileUploadedDocument lead there. Job
 * 2000 records mails as rows. ublDocument builds the UBL XML that the demo seeding stores.
 * installPeppolDocuments has to run first: it creates the tables, sets the shared systemAdminLogin
 * and registers handlers and jobs.
 */
#include "PeppolDocuments.h"

#include "Answers.h"
#include "Booking.h"
#include "DOS500Objects.h"
#include "DateTime.h"
#include "Documents.h"
#include "JobInterface.h"
#include "KSB500Objects.h"
#include "MemTable.h"
#include "TFDJSONDataSets.h"
#include "UBL.XMLDoc.h"
#include "UBLKSB.h"
#include "UblBooking.h"
#include "LinkedUBL.h"
#include "UploadInterface.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <cmath>
#include <map>
#include <optional>

namespace ksb::standin {

using ksb::memtable::FieldType;
using ksb::memtable::TFDMemTable;

namespace {

// The primary key numbers documents per dossier, kind and period, so volgnr 1 occurs once in each
// period of a kind. The text columns are NOT NULL, and a null QString binds as SQL NULL, which is
// why the writers below pass notNull(...) or QString("") instead of QString(). IF NOT EXISTS lets
// the statements run again on an existing store, as peppolWaitingCounts does on each call.
const char *const kSchema[] = {
    // One stored document; content is the file's bytes in base64. ksb_* name the booking
    // document it was processed into (ksb_bjnr -1: none).
    "CREATE TABLE IF NOT EXISTS peppoldocs (dossierid INTEGER NOT NULL, soortdoc TEXT NOT NULL, period INTEGER NOT "
    "NULL, volgnr INTEGER NOT NULL, ts REAL NOT NULL DEFAULT 0, doc_type TEXT NOT NULL DEFAULT '', doc_content TEXT NOT "
    "NULL DEFAULT '', ap_id INTEGER NOT NULL DEFAULT -1, ap_documentid TEXT NOT NULL DEFAULT '', processed INTEGER NOT "
    "NULL DEFAULT 0, invoiced INTEGER NOT NULL DEFAULT 0, invoiced_ts REAL NOT NULL DEFAULT 0, mailed INTEGER NOT NULL "
    "DEFAULT 0, mail_ts REAL NOT NULL DEFAULT 0, mail_to TEXT NOT NULL DEFAULT '', ksb_bjnr INTEGER NOT NULL DEFAULT "
    "-1, ksb_soortdoc TEXT NOT NULL DEFAULT '', ksb_dagb TEXT NOT NULL DEFAULT '', ksb_volgnr INTEGER NOT NULL DEFAULT "
    "-1, ubl_doctype TEXT NOT NULL DEFAULT '', ubl_itc TEXT NOT NULL DEFAULT '', ubl_dagb TEXT NOT NULL DEFAULT '', "
    "ubl_id TEXT NOT NULL DEFAULT '', ubl_orderref TEXT NOT NULL DEFAULT '', laststatuscode TEXT NOT NULL DEFAULT '', "
    "xerr INTEGER NOT NULL DEFAULT 0, xwarn INTEGER NOT NULL DEFAULT 0, params TEXT NOT NULL DEFAULT '', "
    "process_messages TEXT NOT NULL DEFAULT '', uploader TEXT NOT NULL DEFAULT '', "
    "PRIMARY KEY (dossierid, soortdoc, period, volgnr))",
    // The invoice responses sent, newest last.
    "CREATE TABLE IF NOT EXISTS peppolimr (dossierid INTEGER NOT NULL, soortdoc TEXT NOT NULL, period INTEGER NOT "
    "NULL, volgnr INTEGER NOT NULL, ts REAL NOT NULL, statuscode TEXT NOT NULL, reasoncode TEXT NOT NULL DEFAULT '', "
    "reason TEXT NOT NULL DEFAULT '', gebruiker TEXT NOT NULL DEFAULT '')",
    // The mails of the mailing job: one row per mail, with the documents it carried.
    "CREATE TABLE IF NOT EXISTS peppolmails (dossierid INTEGER NOT NULL, ts REAL NOT NULL, mail_to TEXT NOT NULL, "
    "onderwerp TEXT NOT NULL DEFAULT '', bericht TEXT NOT NULL DEFAULT '', documenten TEXT NOT NULL DEFAULT '', "
    "gebruiker TEXT NOT NULL DEFAULT '')",
};

// The four markers are bound in the order dossier, kind, period, number. In an UPDATE they follow
// the SET values, so callers append the key last.
constexpr const char *kDocWhere = "dossierid = ? AND soortdoc = ? AND period = ? AND volgnr = ?";

// The reasons a received invoice may be refused for, by their code.
const char *const kReasonCodes[] = {"REF", "LEG", "REC", "QUA", "DEL", "PRI", "QTY", "ITM", "PAY", "UNR", "FIN", "OTH"};

// A TDateTime counts days, with the time of day as the fraction. The date filters below depend on
// that when they take the floor of a value.
TDateTime now()
{
    return ksb::rtl::toDateTime(QDateTime::currentDateTime());
}

// Set once by installPeppolDocuments from the server's options. While it is empty, isSystemAdmin
// is false for every session.
QString systemAdminLogin;

// The emptiness test comes first so that a session with an empty login cannot match an unset
// administrator login. The comparison ignores case.
bool isSystemAdmin(const Call &c)
{
    return !systemAdminLogin.isEmpty() && c.session
           && c.session->login.compare(systemAdminLogin, Qt::CaseInsensitive) == 0;
}

// Where a document is to be booked: its "params" object.
struct Target {
    int bjnr = -1;
    QString soortdoc, dagb;
};

// Reads an object such as {"bjnr":1,"soortdoc":"A","dagb":"AANK"}. Text that is no JSON object, or
// a bjnr that is not a JSON number (the string "1", say), gives no target. A number with a
// fraction becomes 0, since toInt accepts whole numbers only. An absent soortdoc or dagb becomes
// an empty string and is left for targetRefusal to judge.
std::optional<Target> parseTarget(const QString &params)
{
    const QJsonDocument json = QJsonDocument::fromJson(params.toUtf8());
    if (!json.isObject())
        return std::nullopt;
    const QJsonObject o = json.object();
    if (!o.value(QLatin1String("bjnr")).isDouble())
        return std::nullopt;
    return Target{o.value(QLatin1String("bjnr")).toInt(), o.value(QLatin1String("soortdoc")).toString().trimmed(),
                  o.value(QLatin1String("dagb")).toString().trimmed()};
}

// Why a document of the kind cannot be booked there; empty when it can.
QString targetRefusal(QSqlDatabase db, int dossier, const QString &kind, const Target &t)
{
    // The checks run from general to specific and the first that fails gives the message: kind,
    // then whether the fiscal year exists, then whether it is closed, then the journal within that
    // year. Uploading, retargeting and booking share this function, so a rule added here holds for
    // the three of them.
    if (t.soortdoc != kind)
        return QStringLiteral("Het dagboek moet een dagboek van de soort %1 zijn.").arg(kind);
    QSqlQuery year = runBound(db, QStringLiteral("SELECT afgesloten FROM boekjaren WHERE dossierid = ? AND nr = ?"),
                              {dossier, t.bjnr}, "reading the fiscal year");
    if (!year.next())
        return QStringLiteral("Boekjaar %1 bestaat niet.").arg(t.bjnr);
    // The flag is trimmed before it is compared, so a value padded with blanks still counts as
    // closed.
    if (year.value(0).toString().trimmed() == QLatin1String("J"))
        return QStringLiteral("Boekjaar %1 is afgesloten.").arg(t.bjnr);
    if (!journalExists(db, dossier, t.bjnr, kind, t.dagb))
        return QStringLiteral("Dagboek %1 bestaat niet in boekjaar %2.").arg(t.dagb).arg(t.bjnr);
    return QString();
}

// The booking target of a document without one: the default journal of its kind in the
// last open fiscal year.
std::optional<Target> defaultTarget(QSqlDatabase db, int dossier, const QString &kind)
{
    // The sort order makes the choice: the highest open year that has a journal of the kind, in it
    // a journal marked as default, then the lowest dtype and dagb. The comparison isdefault = 'J'
    // yields 1 or 0, so DESC puts the default first. With year 1 closed and years 2 and 3 open, a
    // journal of year 3 wins even if just year 2 has one marked as default.
    QSqlQuery q = runBound(db,
                           QStringLiteral("SELECT d.bjnr, d.dagb FROM dagboeken d JOIN boekjaren b ON b.dossierid = "
                                          "d.dossierid AND b.nr = d.bjnr WHERE d.dossierid = ? AND d.soortdoc = ? AND "
                                          "b.afgesloten <> 'J' ORDER BY d.bjnr DESC, d.isdefault = 'J' DESC, d.dtype, "
                                          "d.dagb LIMIT 1"),
                           {dossier, kind}, "finding the default journal");
    if (!q.next())
        return std::nullopt;
    // The kind is passed on as it came in, so the result meets the first check of targetRefusal by
    // construction.
    return Target{q.value(0).toInt(), kind, q.value(1).toString()};
}

// The stored row of a document as a record (with its content).
struct StoredDoc {
    QString soortdoc;
    int period = 0, volgnr = 0;
    double ts = 0;
    // The content stays in base64 here; whoever needs the bytes decodes them. The status is the
    // last response code, trimmed and in capitals.
    QString docType, content, params, ublId, uploader, status;
    // The value -1 stands for a document uploaded by hand; 0 and up name an access point, so test
    // against -1 and not against 0.
    int apId = -1;
    bool processed = false, invoiced = false;
};

std::optional<StoredDoc> storedDoc(QSqlDatabase db, int dossier, const QString &soortdoc, int period, int volgnr)
{
    // The columns are read by position below, so a column added to this SELECT must go at the end
    // or the indexes must move with it. The kind is trimmed because it comes straight from the
    // caller's parameters.
    QSqlQuery q = runBound(db,
                           QStringLiteral("SELECT soortdoc, period, volgnr, ts, doc_type, doc_content, params, ubl_id, "
                                          "uploader, ap_id, processed, invoiced, laststatuscode FROM peppoldocs WHERE %1")
                               .arg(QLatin1String(kDocWhere)),
                           {dossier, soortdoc.trimmed(), period, volgnr}, "reading a PEPPOL document");
    if (!q.next())
        return std::nullopt;
    StoredDoc d;
    d.soortdoc = q.value(0).toString();
    d.period = q.value(1).toInt();
    d.volgnr = q.value(2).toInt();
    d.ts = q.value(3).toDouble();
    d.docType = q.value(4).toString();
    d.content = q.value(5).toString();
    d.params = q.value(6).toString();
    d.ublId = q.value(7).toString();
    d.uploader = q.value(8).toString();
    d.apId = q.value(9).toInt();
    d.processed = q.value(10).toInt() != 0;
    d.invoiced = q.value(11).toInt() != 0;
    // Normalised once here, so processOne can compare with "RE" and "XX" directly.
    d.status = q.value(12).toString().trimmed().toUpper();
    return d;
}

// ---- the list ----

void readList(Call &c)
{
    const auto sel = readSelection<TDOSpeppolsel>(c);
    if (!sel)
        return;
    // Conditions and values grow side by side: each "?" added to the WHERE list needs its value
    // appended at the same moment, because binding goes by position. The caller's texts reach the
    // statement as bound values, not as SQL.
    QStringList where{QStringLiteral("p.dossierid = ?")};
    QVariantList values{c.session->dossierId};
    if (!sel->soortdoc.trimmed().isEmpty()) {
        where << QStringLiteral("p.soortdoc = ?");
        values << sel->soortdoc.trimmed();
    }
    if (!sel->doc_type.trimmed().isEmpty()) {
        where << QStringLiteral("p.doc_type = ?");
        values << sel->doc_type.trimmed();
    }
    // Here -1 is a real filter, the uploads by hand, so "no filter" has to be a lower number: -2
    // leaves the condition out.
    if (sel->ap_id >= -1) {
        where << QStringLiteral("p.ap_id = ?");
        values << sel->ap_id;
    }
    if (sel->vandatum > 0) {
        where << QStringLiteral("p.ts >= ?");
        // The time of day is dropped so that the first day counts from midnight.
        values << std::floor(sel->vandatum);
    }
    if (sel->totdatum > 0) {
        where << QStringLiteral("p.ts < ?");
        // The last day is included whole: a totdatum of 45000.6 becomes ts < 45001, which still
        // takes in a document stored at 45000.99.
        values << std::floor(sel->totdatum) + 1;
    }
    // The document number searched in the booking document's number and the UBL id.
    const QString docnr = sel->docnr.trimmed();
    // An empty text or a lone "%" would match everything, so the condition is left out. Other text
    // goes to LIKE as it is, with no wildcards added: "2024%" finds numbers that begin with 2024,
    // "2024" just that number. COALESCE covers documents without a booking, whose h.doc is NULL.
    if (!docnr.isEmpty() && docnr != QLatin1String("%")) {
        where << QStringLiteral("(COALESCE(h.doc, '') LIKE ? OR p.ubl_id LIKE ?)");
        values << docnr << docnr;
    }
    const QString apDoc = sel->ap_documentid.trimmed();
    if (!apDoc.isEmpty() && apDoc != QLatin1String("%")) {
        where << QStringLiteral("p.ap_documentid LIKE ?");
        values << apDoc;
    }
    // The LEFT JOIN keeps documents that are not booked: their ksb_bjnr of -1 finds no header and
    // the booking's date stays NULL. The content is sent as an empty string to keep the list
    // small; readContent delivers it per document. The marker %2 occurs three times so that period
    // and number follow the direction of ts, which keeps pages stable when documents share a time.
    QString sql = QStringLiteral(
                      "SELECT p.soortdoc, p.period, p.volgnr, p.ts, p.doc_type, '' AS doc_content, p.ap_id, "
                      "p.ap_documentid, p.processed, p.invoiced, p.invoiced_ts, p.mailed, p.mail_ts, p.mail_to, "
                      "p.ksb_bjnr, p.ksb_volgnr, p.ksb_soortdoc, p.ksb_dagb, h.bdatum, COALESCE(h.doc, ''), "
                      "p.ubl_doctype, p.ubl_itc, p.ubl_dagb, p.ubl_id, p.ubl_orderref, p.laststatuscode, p.xerr, "
                      "p.xwarn, p.params, p.process_messages FROM peppoldocs p LEFT JOIN doc_headers h ON "
                      "h.dossierid = p.dossierid AND h.bjnr = p.ksb_bjnr AND h.soortdoc = p.ksb_soortdoc AND h.dagb = "
                      "p.ksb_dagb AND h.volgnr = p.ksb_volgnr WHERE %1 ORDER BY p.ts %2, p.period %2, p.volgnr %2")
                      .arg(where.join(QLatin1String(" AND ")),
                           sel->OrderBy == 1 ? QStringLiteral("DESC") : QStringLiteral("ASC"));
    // Record numbers start at 1 and include both ends: 21 to 40 gives LIMIT 20 OFFSET 20. A
    // FromRecord of 0, or a ToRecord below FromRecord, returns the whole selection. The two values
    // come last because their markers end the statement.
    if (sel->FromRecord > 0 && sel->ToRecord >= sel->FromRecord) {
        sql += QStringLiteral(" LIMIT ? OFFSET ?");
        values << (sel->ToRecord - sel->FromRecord + 1) << (sel->FromRecord - 1);
    }
    QSqlQuery q = runBound(c, sql, values, "reading the PEPPOL documents");
    // Names, types and the SELECT above are matched by position, thirty of each. The nineteenth,
    // for example, is h.bdatum, named ksb_datum and typed Date. A column inserted in one of the
    // three has to go at the same place in the other two.
    static const QStringList columns{
        "soortdoc",     "Period",       "Volgnr",     "ts",           "doc_type",       "doc_content",
        "ap_id",        "ap_documentid", "processed", "invoiced",     "invoiced_ts",    "mailed",
        "mail_ts",      "mail_to",      "ksb_bjnr",   "ksb_volgnr",   "ksb_soortdoc",   "ksb_dagb",
        "ksb_datum",    "ksb_doc",      "ubl_doctype", "ubl_itc",     "ubl_dagb",       "ubl_id",
        "ubl_orderref", "laststatuscode", "xerr",     "xwarn",        "params",         "process_messages"};
    using FT = FieldType;
    static const QList<FieldType> types{
        FT::String,  FT::Integer, FT::Integer, FT::DateTime, FT::String,  FT::String,  FT::Integer, FT::String,
        FT::Boolean, FT::Boolean, FT::DateTime, FT::Boolean, FT::DateTime, FT::String, FT::Integer, FT::Integer,
        FT::String,  FT::String,  FT::Date,    FT::String,   FT::String,  FT::String,  FT::String,  FT::String,
        FT::String,  FT::String,  FT::Integer, FT::Integer,  FT::String,  FT::String};
    answerDataSet(c, QStringLiteral("PEPPOL"), tableFromQuery(q, columns, types));
}

// ---- writes ----

// The UBL header columns of a stored document.
void putUblHeader(TImportKSB &reader, QVariantHash &row)
{
    // FC() equal to "C" marks a credit note; any other value is stored as an invoice, with type
    // code 380.
    const bool credit = reader.FC() == QLatin1String("C");
    row.insert(QStringLiteral("ubl_doctype"), credit ? QStringLiteral("CreditNote") : QStringLiteral("Invoice"));
    row.insert(QStringLiteral("ubl_itc"), credit ? QStringLiteral("381") : QStringLiteral("380"));
    // The number is cut to 40 characters. duplicateOf cuts the number it looks for to the same
    // length, so change both together, or long numbers stop matching.
    row.insert(QStringLiteral("ubl_id"), notNull(reader.Doc().left(40)));
    row.insert(QStringLiteral("ubl_orderref"), notNull(reader.Referentie().left(255)));
}

// The stored document of the kind that `bytes` repeat: the same content, or for a UBL
// document (`identity` of ublIdentity) the same supplier and number. `onlyBooked` counts
// only documents processed into a booking, and also the bookings that hold the same file.
// The reason to refuse it, or empty.
QString duplicateOf(QSqlDatabase db, int dossier, const QString &kind, const QByteArray &bytes, const QString &identity,
                    bool onlyBooked, int period = 0, int volgnr = 0)
{
    // Added to both queries on peppoldocs. The test on ksb_bjnr leaves out rows that are flagged
    // as processed but point to no booking.
    const QString booked = onlyBooked ? QStringLiteral(" AND processed = 1 AND ksb_bjnr <> -1") : QString();
    // Equal bytes give equal base64 here because the rows are written with toBase64 from decoded
    // bytes. The document itself is excluded by its period and number; a new upload passes 0 and
    // 0, which excludes nothing, as numbering starts at 1.
    QSqlQuery same = runBound(db,
                              QStringLiteral("SELECT period, volgnr FROM peppoldocs WHERE dossierid = ? AND soortdoc = ? "
                                             "AND doc_content = ? AND NOT (period = ? AND volgnr = ?)%1")
                                  .arg(booked),
                              {dossier, kind, QString::fromLatin1(bytes.toBase64()), period, volgnr},
                              "looking for the same document");
    if (same.next())
        return QStringLiteral("Dit bestand werd reeds opgeladen (document %1/%2).")
            .arg(same.value(0).toInt())
            .arg(same.value(1).toInt());
    same.finish();
    // docfiles holds the bytes themselves, so they are bound raw here and not in base64. This
    // finds a file that is linked to a booking even when its stored document was reset or deleted.
    if (onlyBooked) {
        QSqlQuery file = runBound(db,
                                  QStringLiteral("SELECT dagb, volgnr FROM docfiles WHERE dossierid = ? AND soortdoc = ? "
                                                 "AND content = ? ORDER BY bjnr, dagb, volgnr LIMIT 1"),
                                  {dossier, kind, bytes}, "looking for the same document");
        if (file.next())
            return QStringLiteral("Dit document werd reeds geboekt (%1 %2).")
                .arg(file.value(0).toString())
                .arg(file.value(1).toInt());
    }
    // Without an identity, as for a PDF, the comparison of content above is the whole test.
    if (identity.isEmpty())
        return QString();
    // Takes all that follows the first "|", so a number that contains a "|" itself stays whole:
    // from "X|2024/0456" it takes "2024/0456".
    const QString number = identity.section(u'|', 1);
    QSqlQuery q = runBound(db,
                           QStringLiteral("SELECT period, volgnr, doc_content FROM peppoldocs WHERE dossierid = ? AND "
                                          "soortdoc = ? AND doc_type = 'UBL/XML' AND upper(ubl_id) = ? AND NOT (period "
                                          "= ? AND volgnr = ?)%1")
                               .arg(booked),
                           {dossier, kind, number.left(40), period, volgnr}, "looking for the same document");
    // The query narrows by number alone, which two suppliers can share and which is cut at 40
    // characters. Each candidate is therefore parsed again and compared on its full identity. A
    // candidate that cannot be read is passed over.
    while (q.next()) {
        const auto other = readUblDocument(QByteArray::fromBase64(q.value(2).toString().toLatin1()), kind);
        if (other && ublIdentity(*other) == identity)
            return QStringLiteral("Document %1 van %2 werd reeds %3 (document %4/%5).")
                .arg(other->Doc(), other->Supplier->MyAdr->Naam1.trimmed(),
                     onlyBooked ? QStringLiteral("geboekt") : QStringLiteral("ontvangen"))
                .arg(q.value(0).toInt())
                .arg(q.value(1).toInt());
    }
    return QString();
}

// The booking of the relation that holds a UBL file of the same supplier and number
// already (one booked before its stored document was reset, say): why it is not booked
// again, or empty.
QString bookedBefore(QSqlDatabase db, int dossier, const QString &kind, const QString &klnr, const QString &identity)
{
    // The search covers the bookings of one relation, so few files need parsing. It relies on the
    // extension under which bookStored links the UBL file: ".xml" with its dot. Unlike the file
    // search in duplicateOf, which needs identical bytes, this also finds the same invoice
    // delivered in a different file.
    QSqlQuery q = runBound(db,
                           QStringLiteral("SELECT f.content, h.dagb, h.volgnr FROM docfiles f JOIN doc_headers h ON "
                                          "h.dossierid = f.dossierid AND h.bjnr = f.bjnr AND h.soortdoc = f.soortdoc AND "
                                          "h.dagb = f.dagb AND h.volgnr = f.volgnr WHERE h.dossierid = ? AND h.soortdoc = ? "
                                          "AND h.klnr = ? AND lower(f.ext) = '.xml'"),
                           {dossier, kind, klnr}, "looking for the same document");
    while (q.next()) {
        const auto other = readUblDocument(q.value(0).toByteArray(), kind);
        if (other && ublIdentity(*other) == identity)
            return QStringLiteral("Document %1 werd reeds geboekt (%2 %3).")
                .arg(other->Doc(), q.value(1).toString())
                .arg(q.value(2).toInt());
    }
    return QString();
}

// Stores a document uploaded by hand; the reason it is refused, or empty.
QString insertUpload(QSqlDatabase db, int dossier, const QString &login, const TDOSpeppol &p)
{
    // Nothing is written until every check has passed, so a refusal leaves the store as it was.
    // The order is kind, file type and readability, booking target, and then duplicates, which
    // need the identity found while reading the file.
    const QString kind = p.soortdoc.trimmed();
    if (kind != QLatin1String("A") && kind != QLatin1String("V"))
        return QStringLiteral("Ongeldige soort document \"%1\".").arg(kind);
    // fromBase64 skips characters outside the alphabet, such as line breaks. The bytes are encoded
    // again when stored, so two uploads that differ just in line breaks are stored alike and
    // recognised as duplicates.
    const QByteArray bytes = QByteArray::fromBase64(p.doc_content.toLatin1());
    QVariantHash row{{"dossierid", dossier}, {"soortdoc", kind}, {"uploader", login}, {"ap_id", -1}};
    QString identity;
    if (p.doc_type == QLatin1String("PDF")) {
        // The signature at the start is the whole test for a PDF; the rest of the file is not
        // examined.
        if (!bytes.startsWith("%PDF-"))
            return QStringLiteral("Het bestand is geen PDF-document.");
    } else if (p.doc_type == QLatin1String("UBL/XML")) {
        const auto reader = readUblDocument(bytes, kind);
        if (!reader)
            return QStringLiteral("Het bestand is geen UBL-factuur of -creditnota.");
        putUblHeader(*reader, row);
        identity = ublIdentity(*reader);
    } else {
        return QStringLiteral("Ongeldig documenttype \"%1\" (enkel PDF of UBL/XML).").arg(p.doc_type);
    }
    // An upload may come without a target; bookStored then chooses the default journal when the
    // document is booked. A target that is given must be valid now.
    if (!p.params.trimmed().isEmpty()) {
        const auto target = parseTarget(p.params);
        if (!target)
            return QStringLiteral("Ongeldige parameters voor boekjaar en dagboek.");
        const QString refused = targetRefusal(db, dossier, kind, *target);
        if (!refused.isEmpty())
            return refused;
    }
    // With onlyBooked false, a document that is still waiting counts as a duplicate too. The place
    // of the new document is not known yet, so period and number keep their default of 0.
    if (const QString twice = duplicateOf(db, dossier, kind, bytes, identity, false); !twice.isEmpty())
        return twice;
    // A time given by the caller is kept, and otherwise the current time is used. Without a period
    // in the record it is derived from that time: 15 March 2024 gives 2024 * 100 + 3 = 202403.
    const QDateTime stamp = p.ts > 0 ? ksb::rtl::toQDateTime(p.ts) : QDateTime::currentDateTime();
    const int period = p.Period > 0 ? p.Period : stamp.date().year() * 100 + stamp.date().month();
    // One above the highest number in the period, or 1 in an empty one. Reading the number and
    // inserting the row are two steps; the write handler runs under underWriteLock, and the
    // primary key turns down a number that is taken.
    QSqlQuery next = runBound(db,
                              QStringLiteral("SELECT COALESCE(MAX(volgnr), 0) + 1 FROM peppoldocs WHERE dossierid = ? "
                                             "AND soortdoc = ? AND period = ?"),
                              {dossier, kind, period}, "numbering a PEPPOL document");
    // An aggregate without GROUP BY returns one row even when nothing matches, so the result needs
    // no test.
    next.next();
    row.insert(QStringLiteral("period"), period);
    row.insert(QStringLiteral("volgnr"), next.value(0).toInt());
    row.insert(QStringLiteral("ts"), ksb::rtl::toDateTime(stamp));
    row.insert(QStringLiteral("doc_type"), notNull(p.doc_type));
    row.insert(QStringLiteral("doc_content"), QString::fromLatin1(bytes.toBase64()));
    row.insert(QStringLiteral("params"), notNull(p.params));
    insertRow(db, "INSERT", QStringLiteral("peppoldocs"), row, "storing a PEPPOL document");
    return QString();
}

void writeDocument(Call &c)
{
    if (!needsLevel(c, LevelUser))
        return;
    const QString mode = c.inString(0).trimmed().toUpper();
    const auto record = c.inRecord(1);
    // The cast gives null both for an absent record and for one of another type, so a single test
    // covers the two.
    const auto *p = dynamic_cast<const TDOSpeppol *>(record.get());
    if (!p)
        return (void)refuseCall(c, QStringLiteral("Geen document ontvangen."));
    QSqlDatabase db = c.server.storage().db();
    const int dossier = c.session->dossierId;
    if (mode == QLatin1String("I")) {
        const QString refused = insertUpload(db, dossier, c.session->login, *p);
        return refused.isEmpty() ? answerResult(c, okResult()) : (void)refuseCall(c, refused);
    }
    const auto stored = storedDoc(db, dossier, p->soortdoc, p->Period, p->Volgnr);
    if (!stored)
        return (void)refuseCall(c, QStringLiteral("Document niet gevonden."));
    // Built from the stored row and not from the caller's record, so the kind is spelled as in the
    // table. Its order is that of kDocWhere.
    const QVariantList key{dossier, stored->soortdoc, stored->period, stored->volgnr};
    if (mode == QLatin1String("UP")) {
        // After booking, the ksb_ columns tell where the document went, and a new target would
        // contradict them. RESET has to come first.
        if (stored->processed)
            return (void)refuseCall(c, QStringLiteral("Dit document werd reeds verwerkt in de boekhouding."));
        const auto target = parseTarget(p->params);
        if (!target)
            return (void)refuseCall(c, QStringLiteral("Ongeldige parameters voor boekjaar en dagboek."));
        const QString refused = targetRefusal(db, dossier, stored->soortdoc, *target);
        if (!refused.isEmpty())
            return (void)refuseCall(c, refused);
        runBound(db, QStringLiteral("UPDATE peppoldocs SET params = ? WHERE %1").arg(QLatin1String(kDocWhere)),
                 QVariantList{notNull(p->params)} + key, "setting a booking target");
    } else if (mode == QLatin1String("RESET")) {
        // A higher level than the LevelUser asked at the top. The system administrator passes on
        // login alone, whatever the level of the session.
        if (sessionLevel(c) < LevelAdmin && !isSystemAdmin(c))
            return (void)refuseCall(c, QStringLiteral("U heeft onvoldoende rechten voor deze actie."));
        // Clears the link to the booking and the outcome of the last run; the booking and its
        // linked files are not touched here. With processed back at 0, job 1003 picks the document
        // up again, and duplicateOf and bookedBefore then keep it from being booked twice while
        // the earlier booking exists.
        runBound(db,
                 QStringLiteral("UPDATE peppoldocs SET processed = 0, ksb_bjnr = -1, ksb_soortdoc = '', ksb_dagb = '', "
                                "ksb_volgnr = -1, xerr = 0, xwarn = 0, process_messages = '' WHERE %1")
                     .arg(QLatin1String(kDocWhere)),
                 key, "resetting a PEPPOL document");
    } else if (mode == QLatin1String("D")) {
        // A document received through an access point and not invoiced stays, except for
        // the system administrator.
        if (!isSystemAdmin(c) && !stored->invoiced && stored->apId != -1)
            return (void)refuseCall(c, QStringLiteral("Een ontvangen PEPPOL document kan niet verwijderd worden."));
        runBound(db, QStringLiteral("DELETE FROM peppoldocs WHERE %1").arg(QLatin1String(kDocWhere)), key,
                 "deleting a PEPPOL document");
        // The table peppolimr has no foreign key to peppoldocs, so its rows must be deleted
        // explicitly. As numbers are taken from the highest one left, a later document could get
        // the same key and would inherit the old responses.
        runBound(db, QStringLiteral("DELETE FROM peppolimr WHERE %1").arg(QLatin1String(kDocWhere)), key,
                 "deleting a PEPPOL document's responses");
    } else {
        return (void)refuseCall(c, QStringLiteral("Onbekende bewerking \"%1\".").arg(mode));
    }
    answerResult(c, okResult());
}

// D_PEPPOL_IMR_Send(pSoortDoc, pPeriod, pVolgnr, pStatusCode, pStatusReasonCode, pStatusReason).
void sendResponse(Call &c)
{
    if (!needsLevel(c, LevelUser))
        return;
    QSqlDatabase db = c.server.storage().db();
    const int dossier = c.session->dossierId;
    const auto stored = storedDoc(db, dossier, c.inString(0), c.inInt(1), c.inInt(2));
    if (!stored)
        return (void)refuseCall(c, QStringLiteral("Document niet gevonden."));
    // A response needs a purchase invoice (kind A) that came over an access point and has a UBL
    // number. Uploads by hand, with ap_id -1, and sales documents are turned down.
    if (stored->soortdoc != QLatin1String("A") || stored->apId == -1 || stored->ublId.trimmed().isEmpty())
        return (void)refuseCall(c, QStringLiteral("Enkel op een via PEPPOL ontvangen factuur kan geantwoord worden."));
    const QString code = c.inString(3).trimmed().toUpper();
    const QString reasonCode = c.inString(4).trimmed().toUpper();
    const QString reason = c.inString(5).trimmed();
    if (code != QLatin1String("AP") && code != QLatin1String("XX") && code != QLatin1String("RE"))
        return (void)refuseCall(c, QStringLiteral("Ongeldige status \"%1\".").arg(code));
    // The reason code is converted to std::string so that the search compares characters;
    // comparing const char pointers would compare addresses. A refusal needs both a listed code
    // and a comment that is more than blanks.
    if (code == QLatin1String("RE")) {
        if (std::find(std::begin(kReasonCodes), std::end(kReasonCodes), reasonCode.toStdString())
                == std::end(kReasonCodes)
            || reason.isEmpty())
            return (void)refuseCall(c, QStringLiteral("Een weigering vraagt een reden en een commentaar."));
    }
    const QVariantList key{dossier, stored->soortdoc, stored->period, stored->volgnr};
    // Each response adds a row, so earlier ones remain as history. For AP and XX a reason the
    // caller sent along is dropped, and QString("") is bound because the columns do not accept
    // NULL.
    runBound(db,
             QStringLiteral("INSERT INTO peppolimr (dossierid, soortdoc, period, volgnr, ts, statuscode, reasoncode, "
                            "reason, gebruiker) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             key + QVariantList{now(), code, code == QLatin1String("RE") ? reasonCode : QString(""),
                                code == QLatin1String("RE") ? reason : QString(""), c.session->login},
             "recording an invoice response");
    // The document keeps just the latest code. processOne reads it, so an RE or XX recorded here
    // holds an unprocessed document back from booking.
    runBound(db, QStringLiteral("UPDATE peppoldocs SET laststatuscode = ? WHERE %1").arg(QLatin1String(kDocWhere)),
             QVariantList{code} + key, "recording an invoice response");
    answerResult(c, okResult());
}

// D_PEPPOL_GetContent(pSoortDoc, pPeriod, pVolgnr): Par1 the content in base64.
void readContent(Call &c)
{
    if (!needsLevel(c, LevelViewer))
        return;
    const auto stored = storedDoc(c.server.storage().db(), c.session->dossierId, c.inString(0), c.inInt(1), c.inInt(2));
    if (!stored)
        return (void)refuseCall(c, QStringLiteral("Document niet gevonden."));
    auto r = okResult();
    // Passed on as stored, already in base64, so it is not encoded again.
    r->Par1 = stored->content;
    answerResult(c, std::move(r));
}

// D_PEPPOL_GeneratePDFFromXML: the UBL document drawn as a PDF.
void renderPdf(Call &c)
{
    if (!needsLevel(c, LevelViewer))
        return;
    QSqlDatabase db = c.server.storage().db();
    const auto stored = storedDoc(db, c.session->dossierId, c.inString(0), c.inInt(1), c.inInt(2));
    if (!stored)
        return (void)refuseCall(c, QStringLiteral("Document niet gevonden."));
    if (stored->docType != QLatin1String("UBL/XML"))
        return (void)refuseCall(c, QStringLiteral("Enkel van een UBL document kan een PDF gemaakt worden."));
    // The PDF is drawn afresh from the stored XML at each call and is not kept. The kind goes
    // along because readUblDocument reads the document as a purchase or a sale.
    const auto reader = readUblDocument(QByteArray::fromBase64(stored->content.toLatin1()), stored->soortdoc);
    if (!reader)
        return (void)refuseCall(c, QStringLiteral("Het UBL document kan niet gelezen worden."));
    auto r = okResult();
    r->Par1 = QString::fromLatin1(ublPreviewPdf(*reader).toBase64());
    answerResult(c, std::move(r));
}

// ---- jobs ----

struct Outcome {
    // Having a key is the sign of success: it is set after the booking went through and stays
    // empty on a refusal. processOne and fileUploadedDocument decide by it.
    std::optional<DocKey> key;
    // xerr is 0 or 1, while xwarn counts the warnings. A booked document can still carry warnings.
    int xerr = 0, xwarn = 0;
    QStringList messages;
};

// A name for a linked file made of the document's own number: letters, digits, "-", "_"
// and "." only.
QString fileNameOf(const QString &number, const QString &fallback)
{
    // The number "2024/0456" becomes "2024_0456". Letters are judged by Unicode, so an accented
    // letter stays. The fallback is used when nothing is left after trimming; a number made of
    // signs alone becomes underscores.
    QString name;
    for (QChar ch : number.trimmed().left(60))
        name += ch.isLetterOrNumber() || ch == u'-' || ch == u'_' || ch == u'.' ? ch : QChar(u'_');
    return name.isEmpty() ? fallback : name;
}

// Books one stored document in its target: a PDF as a scan document to complete, holding
// the file; a UBL document provisionally, for the bookkeeper to check (see UblBooking.h),
// with its XML and its PDFs linked. `once`: not when it was booked before (the booking
// job's rule for the document store).
Outcome bookStored(QSqlDatabase db, int dossier, const StoredDoc &doc, bool once)
{
    Outcome out;
    // Blank params lead to the default journal. Params that are filled in but unreadable give no
    // target and end in the refusal below, not in the default.
    std::optional<Target> target = doc.params.trimmed().isEmpty() ? defaultTarget(db, dossier, doc.soortdoc)
                                                                   : parseTarget(doc.params);
    // From here on the text in refused steers the method: each step runs while it is empty, and
    // the first reason stops the rest. The target is checked again although the upload checked it,
    // because the year may have been closed or the journal removed since.
    QString refused = !target ? QStringLiteral("Geen boekjaar of dagboek om in te boeken.")
                              : targetRefusal(db, dossier, doc.soortdoc, *target);
    const QByteArray bytes = QByteArray::fromBase64(doc.content.toLatin1());
    const QString fallbackName = QStringLiteral("PEPPOL_%1_%2").arg(doc.period).arg(doc.volgnr);
    std::vector<std::tuple<QString, QString, QByteArray>> files; // name, extension, bytes
    std::optional<UblBooking> ubl;
    BookingDocument scan;
    // A PDF has no supplier or number to compare, so the identity is empty and identical bytes are
    // what counts. Its own period and number keep the document from being found as its own
    // duplicate.
    if (once && refused.isEmpty() && doc.docType == QLatin1String("PDF"))
        refused = duplicateOf(db, dossier, doc.soortdoc, bytes, QString(), true, doc.period, doc.volgnr);
    if (refused.isEmpty() && doc.docType == QLatin1String("PDF")) {
        // The key is first made with number 0, because nextDocumentNumber needs the year, kind and
        // journal to find the next number.
        scan.key = {target->bjnr, doc.soortdoc, target->dagb, 0};
        scan.key.volgnr = nextDocumentNumber(db, dossier, scan.key);
        // The three dates take the day the document was stored, without its time, since nothing is
        // read from the PDF itself.
        scan.bdatum = scan.fdatum = scan.vdatum = std::floor(doc.ts);
        scan.status = 0;
        scan.doc = QStringLiteral("*SCAN*");
        scan.ref = QStringLiteral("PEPPOL %1/%2").arg(doc.period).arg(doc.volgnr);
        files.emplace_back(fallbackName, QStringLiteral("pdf"), bytes);
        refused = bookDocument(db, dossier, scan);
    } else if (refused.isEmpty()) {
        const auto reader = readUblDocument(bytes, doc.soortdoc);
        // The else-if below assigns refused inside its condition. When a duplicate is found, its
        // reason therefore stays in refused and the booking block is skipped. The assignment must
        // stay ahead of the emptiness test.
        if (!reader) {
            refused = QStringLiteral("Het UBL document kan niet gelezen worden.");
        } else if (refused = once ? duplicateOf(db, dossier, doc.soortdoc, bytes, ublIdentity(*reader), true,
                                                doc.period, doc.volgnr)
                                  : QString();
                   refused.isEmpty()) {
            ubl = ublBooking(db, dossier, {target->bjnr, doc.soortdoc, target->dagb, 0}, *reader, bytes);
            // Warnings are taken over before the refusal is looked at, so the messages of a
            // refused document hold its warnings first and the refusal last.
            out.xwarn += int(ubl->warnings.size());
            out.messages << ubl->warnings;
            refused = ubl->refusal;
            // This check has to follow ublBooking, which supplies the relation number klnr to
            // search by, and precede bookUbl, which makes the booking.
            if (once && refused.isEmpty())
                refused = bookedBefore(db, dossier, doc.soortdoc, ubl->doc.klnr, ublIdentity(*reader));
            if (refused.isEmpty())
                refused = bookUbl(db, dossier, *ubl);
            // Files are merely collected here, also after a refusal; they are linked at the end
            // once the booking exists. The extension is given as ".xml" with its dot, the form
            // that bookedBefore looks for.
            files.emplace_back(fileNameOf(reader->Doc(), fallbackName) + QStringLiteral(".xml"),
                               QStringLiteral(".xml"), bytes);
            for (int i = 0; i < reader->AttachementCount(); ++i) {
                const QString mime = reader->GetAttachementMimeCodeByID(i);
                // Embedded files of other types, such as an XML order confirmation, are not linked
                // separately; they remain inside the linked UBL file.
                if (mime != QLatin1String("application/pdf"))
                    continue;
                QString name = reader->GetAttachementFileNameByID(i).trimmed();
                // The extension is passed separately, so it is taken off the name: "F1.PDF"
                // becomes "F1". A name that is then empty falls back to the one made of period and
                // number.
                if (name.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
                    name.chop(4);
                files.emplace_back(fileNameOf(name, fallbackName), QStringLiteral("pdf"),
                                   QByteArray::fromBase64(reader->GetAttachementBase64ByID(i, mime).toLatin1()));
            }
        }
    }
    // Leaves before any file is linked, so a refused document adds no files to the bookkeeping.
    if (!refused.isEmpty()) {
        out.xerr = 1;
        out.messages << refused;
        return out;
    }
    // A filled ubl means the UBL branch did the booking; otherwise it was the PDF branch. The
    // linked files need this key, which is why linking comes after booking.
    out.key = ubl ? ubl->doc.key : scan.key;
    for (const auto &[name, ext, content] : files)
        linkDocumentFile(db, dossier, *out.key, name, ext, content);
    return out;
}

// NotBooked is an attempt that was refused. LeftAlone means no attempt was made, and job 1003
// counts such a document neither as good nor as an error.
enum class Processed { Booked, NotBooked, LeftAlone };

// Processes one stored document and records the outcome on it.
Processed processOne(QSqlDatabase db, int dossier, const QString &soortdoc, int period, int volgnr)
{
    // The row is read again by its key, so a document that was deleted or processed after the job
    // drew up its list is passed over.
    const auto doc = storedDoc(db, dossier, soortdoc, period, volgnr);
    if (!doc || doc->processed)
        return Processed::LeftAlone;
    // A refused invoice, or one received before, stays out of the bookkeeping.
    if (doc->status == QLatin1String("RE") || doc->status == QLatin1String("XX")) {
        // The reason is put on the document but processed stays 0. The document thus keeps
        // counting as waiting and is looked at again in the next run, which matters when a later
        // AP response releases it.
        runBound(db, QStringLiteral("UPDATE peppoldocs SET process_messages = ? WHERE %1").arg(QLatin1String(kDocWhere)),
                 {doc->status == QLatin1String("RE") ? QStringLiteral("Niet geboekt: het document werd geweigerd.")
                                                     : QStringLiteral("Niet geboekt: het document werd reeds ontvangen."),
                  dossier, soortdoc, period, volgnr},
                 "recording the processing");
        return Processed::LeftAlone;
    }
    const Outcome o = bookStored(db, dossier, *doc, true);
    // A refused document is written with processed 0, no booking key and its messages, so the next
    // run tries it again, for instance after a fiscal year was added. Success and refusal use the
    // same statement, so each run replaces the messages of the one before.
    runBound(db,
             QStringLiteral("UPDATE peppoldocs SET processed = ?, ksb_bjnr = ?, ksb_soortdoc = ?, ksb_dagb = ?, "
                            "ksb_volgnr = ?, xerr = ?, xwarn = ?, process_messages = ? WHERE %1")
                 .arg(QLatin1String(kDocWhere)),
             {o.key ? 1 : 0, o.key ? o.key->bjnr : -1, o.key ? o.key->soortdoc : QString(""),
              o.key ? o.key->dagb : QString(""), o.key ? o.key->volgnr : -1, o.xerr, o.xwarn,
              notNull(o.messages.join(QLatin1Char('\n'))), dossier, soortdoc, period, volgnr},
             "recording the processing");
    return o.key ? Processed::Booked : Processed::NotBooked;
}

// Job 1003: the unprocessed documents of the kind in Par1S; without a kind (the job an
// upload submits) those the same user uploaded by hand.
std::unique_ptr<TResult> processDocuments(QSqlDatabase db, int dossier, const QString &user, const TRPars &pars)
{
    // The kind is bound twice. With "A", the first condition takes the purchases of all uploaders.
    // With an empty kind that condition matches no document stored by this code, and the second
    // takes the user's own uploads by hand. The sort by time books the oldest first, so of two
    // equal documents the later one is refused.
    const QString kind = pars.Par1S.trimmed();
    QSqlQuery q = runBound(db,
                           QStringLiteral("SELECT soortdoc, period, volgnr FROM peppoldocs WHERE dossierid = ? AND "
                                          "processed = 0 AND (soortdoc = ? OR (? = '' AND ap_id = -1 AND uploader = ?)) "
                                          "ORDER BY ts, period, volgnr"),
                           {dossier, kind, kind, user}, "reading the documents to process");
    // The keys are collected before processing because processOne updates the table that the query
    // reads; finish() closes the query before the first write.
    std::vector<std::tuple<QString, int, int>> keys;
    while (q.next())
        keys.emplace_back(q.value(0).toString(), q.value(1).toInt(), q.value(2).toInt());
    q.finish();
    auto result = okResult();
    for (const auto &[soortdoc, period, volgnr] : keys) {
        const Processed p = processOne(db, dossier, soortdoc, period, volgnr);
        if (p == Processed::Booked)
            ++result->xGood;
        else if (p == Processed::NotBooked)
            ++result->xErr;
    }
    return result;
}

// Job 2000: the documents of a kind and period mailed, AantalPerBericht to a mail.
std::unique_ptr<TResult> mailDocuments(QSqlDatabase db, int dossier, const QString &user, const TRPars &base)
{
    // The action receives the general parameter type; parameters of another kind end the job with
    // a message before anything is marked.
    const auto *pars = dynamic_cast<const TDOSpeppolmailPars *>(&base);
    if (!pars)
        return failure(QStringLiteral("FOUT : Geen parameters voor het versturen."));
    QStringList recipients;
    // Recipients may be separated by semicolons or commas, and empty parts are skipped. A single
    // part without "@" fails the whole job, and since this comes before any update, no document is
    // marked as mailed.
    for (const QString &part : pars->Aan.split(QRegularExpression(QStringLiteral("[;,]")), Qt::SkipEmptyParts)) {
        const QString address = part.trimmed();
        if (address.isEmpty())
            continue;
        if (!address.contains(QLatin1Char('@')))
            return failure(QStringLiteral("FOUT : Ongeldig e-mailadres \"%1\".").arg(address));
        recipients << address;
    }
    if (recipients.isEmpty())
        return failure(QStringLiteral("FOUT : Geen ontvanger opgegeven."));
    // The condition (? = 0 OR mailed = 0) switches the filter with one bound value: 1 keeps the
    // documents not mailed yet, 0 takes those mailed before as well. The last day is included
    // whole, as in readList.
    QSqlQuery q = runBound(db,
                           QStringLiteral("SELECT period, volgnr FROM peppoldocs WHERE dossierid = ? AND soortdoc = ? "
                                          "AND ts >= ? AND ts < ? AND (? = 0 OR mailed = 0) ORDER BY ts, period, volgnr"),
                           {dossier, pars->Soortdoc.trimmed(), std::floor(pars->vandatum),
                            std::floor(pars->totdatum) + 1, pars->OnlyNotMailed ? 1 : 0},
                           "reading the documents to mail");
    // Read out in full first, because the loop below changes mailed, which the query filters on.
    std::vector<std::pair<int, int>> keys;
    while (q.next())
        keys.emplace_back(q.value(0).toInt(), q.value(1).toInt());
    q.finish();
    // Without a number per mail, all documents go into one. Seven documents at three per mail make
    // mails of 3, 3 and 1.
    const int perMail = pars->AantalPerBericht > 0 ? pars->AantalPerBericht : int(keys.size());
    // Taken once, so the documents and mails of one run carry the same time.
    const TDateTime stamp = now();
    const QString to = recipients.join(QStringLiteral("; "));
    auto result = okResult();
    // When nothing was selected and no number per mail is given, perMail is 0; std::max keeps the
    // step at 1 or more. The loop body does not run then, and the job succeeds without a mail.
    for (std::size_t i = 0; i < keys.size(); i += std::size_t(std::max(perMail, 1))) {
        QStringList names;
        for (std::size_t j = i; j < keys.size() && j < i + std::size_t(std::max(perMail, 1)); ++j) {
            const auto [period, volgnr] = keys[j];
            names << QStringLiteral("%1/%2").arg(period).arg(volgnr);
            runBound(db,
                     QStringLiteral("UPDATE peppoldocs SET mailed = 1, mail_ts = ?, mail_to = ? WHERE %1")
                         .arg(QLatin1String(kDocWhere)),
                     {stamp, to, dossier, pars->Soortdoc.trimmed(), period, volgnr}, "marking a document mailed");
            ++result->xGood;
        }
        // Written after its documents have been marked, with their keys joined as "202403/1
        // 202403/2". The counter xGood counts documents, not mails.
        runBound(db,
                 QStringLiteral("INSERT INTO peppolmails (dossierid, ts, mail_to, onderwerp, bericht, documenten, "
                                "gebruiker) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                 {dossier, stamp, to, notNull(pars->Onderwerp), notNull(pars->Bericht), names.join(u' '), user},
                 "recording a mail");
    }
    return result;
}


// ---- the demo ----

QString xmlEscaped(const QString &s)
{
    // toHtmlEscaped replaces the characters <, >, & and the double quote, which suits element text
    // and the double-quoted attributes written below. It leaves a single quote alone, so do not
    // put its result in a single-quoted attribute.
    return s.toHtmlEscaped();
}

// A document received from (kind A) or sent to (V) a participant over an access point.
void receiveDemo(QSqlDatabase db, const QString &kind, int period, int apId, const QString &apDocId,
                 const QByteArray &xml, const QDateTime &at, const QString &status, bool invoiced)
{
    // The generated XML is read back so that the header columns are filled by the same reader as
    // for an upload. XML it cannot read is an error in the demo data and throws, which ends the
    // seeding.
    const auto reader = readUblDocument(xml, kind);
    if (!reader)
        throw std::runtime_error("demo PEPPOL document is no UBL document");
    QSqlQuery next = runBound(db,
                              QStringLiteral("SELECT COALESCE(MAX(volgnr), 0) + 1 FROM peppoldocs WHERE dossierid = 1 "
                                             "AND soortdoc = ? AND period = ?"),
                              {kind, period}, "numbering a PEPPOL document");
    next.next();
    // No params and no uploader are set, so these documents go to the default journal when booked,
    // and job 1003 without a kind passes them over.
    QVariantHash row{{"dossierid", 1},
                     {"soortdoc", kind},
                     {"period", period},
                     {"volgnr", next.value(0).toInt()},
                     {"ts", ksb::rtl::toDateTime(at)},
                     {"doc_type", QStringLiteral("UBL/XML")},
                     {"doc_content", QString::fromLatin1(xml.toBase64())},
                     {"ap_id", apId},
                     {"ap_documentid", apDocId},
                     {"laststatuscode", status},
                     {"invoiced", invoiced ? 1 : 0},
                     {"invoiced_ts", invoiced ? ksb::rtl::toDateTime(at) : 0.0}};
    putUblHeader(*reader, row);
    insertRow(db, "INSERT", QStringLiteral("peppoldocs"), row, "demo PEPPOL documents");
}

// Demo BV: invoices received from demo suppliers and sent to demo customers over both
// access points, with none, one or two PDFs and an XML file embedded, in every response
// status; uploads by hand. None is booked yet, so the demo's bookings and declarations
// stay as they are until a user has the documents booked.
void seedPeppolDemo(QSqlDatabase db)
{
    // A single document in dossier 1 is enough to skip the seeding, so a restart adds nothing to a
    // store in use. Once every document is deleted, the next start seeds again.
    QSqlQuery any = runBound(db, QStringLiteral("SELECT 1 FROM peppoldocs WHERE dossierid = 1"), {}, "demo PEPPOL");
    if (any.next())
        return;
    any.finish();
    // Returns the name and VAT number of a relation of the given kl, counted from 0 in klnr order
    // among those with a Belgian number. With too few relations it returns two empty strings, and
    // the document is made without a name for that party.
    const auto party = [&db](const char *kl, int skip) {
        QSqlQuery q = runBound(db,
                               QStringLiteral("SELECT naam1, btwnr FROM dosadr WHERE dossierid = 1 AND kl = ? AND "
                                              "btwnr LIKE 'BE%' ORDER BY klnr LIMIT 1 OFFSET ?"),
                               {QLatin1String(kl), skip}, "demo PEPPOL parties");
        return q.next() ? std::pair{q.value(0).toString(), q.value(1).toString()} : std::pair{QString(), QString()};
    };
    const auto own = std::pair{QStringLiteral("Demo BV"), QStringLiteral("BE0202239951")};
    const QDate today = QDate::currentDate();
    // The demo dates are counted back from today, so the documents look recent whenever the store
    // is seeded.
    const QDateTime base(today, QTime(9, 15));
    const auto pdf = [](const QString &name) {
        return UblDraft::Attachment{name + QStringLiteral(".pdf"), QStringLiteral("application/pdf"), smallPdf(name)};
    };
    struct Demo {
        const char *kind;
        // supplierOrCustomer is the offset passed to party, not a relation number. daysAgo sets
        // both the time of receipt and the amount.
        int supplierOrCustomer, daysAgo, apId;
        const char *id, *status;
        int pdfs;
        bool xml, credit, invoiced;
    };
    const Demo demos[] = {
        {"A", 0, 20, 0, "F2024-1187", "AP", 1, false, false, true},
        {"A", 1, 12, 0, "INV-55021", "AB", 2, true, false, false},
        {"A", 2, 9, 1, "2024/0456", "RE", 0, false, false, false},
        {"A", 3, 6, 0, "CN-0012", "XX", 1, false, true, false},
        {"A", 4, 3, 1, "FA240311", "IP", 1, false, false, false},
        {"V", 0, 15, 0, "00000101", "AB", 1, false, false, true},
        {"V", 1, 4, 1, "00000102", "", 0, false, false, false},
    };
    for (const Demo &d : demos) {
        const bool purchase = QLatin1String(d.kind) == QLatin1String("A");
        const auto other = party(purchase ? "L" : "K", d.supplierOrCustomer);
        UblDraft u;
        u.credit = d.credit;
        u.id = QLatin1String(d.id);
        // The issue date lies two days before the receipt.
        u.date = today.addDays(-d.daysAgo - 2);
        std::tie(u.supplierName, u.supplierVat) = purchase ? other : own;
        std::tie(u.customerName, u.customerVat) = purchase ? own : other;
        // The amount follows from the age, which makes the documents differ: INV-55021, 12 days
        // old, gets 400 + 137.5 * 12 = 2050 at 21%. It is also the one with two PDFs, so it alone
        // has a second base, 120 at 6%.
        u.base21 = 400 + 137.5 * d.daysAgo;
        u.base6 = d.pdfs == 2 ? 120 : 0;
        for (int i = 0; i < d.pdfs; ++i)
            u.attachments.push_back(pdf(i == 0 ? u.id : u.id + QStringLiteral("_bijlage")));
        if (d.xml)
            u.attachments.push_back({u.id + QStringLiteral("_orderbevestiging.xml"), QStringLiteral("application/xml"),
                                     QByteArrayLiteral("<Order><ID>PO-7781</ID></Order>")});
        const QDateTime at = base.addDays(-d.daysAgo);
        const int period = at.date().year() * 100 + at.date().month();
        receiveDemo(db, QLatin1String(d.kind), period, d.apId,
                    QStringLiteral("QPAP-%1-%2").arg(at.toString(QStringLiteral("yyyyMMdd"))).arg(d.id),
                    ublDocument(u), at, QLatin1String(d.status), d.invoiced);
    }
    // Uploads by hand, as the upload page stores them.
    TDOSpeppol upload;
    upload.soortdoc = QStringLiteral("A");
    upload.doc_type = QStringLiteral("PDF");
    upload.ts = ksb::rtl::toDateTime(base.addDays(-2));
    upload.doc_content = QString::fromLatin1(smallPdf(QStringLiteral("Ingescande factuur Kantoorpunt")).toBase64());
    // These uploads name their target, year 1 and a journal, in contrast to the received documents
    // above.
    upload.params = TDOSpeppol::MakeUploadParams(1, QStringLiteral("A"), QStringLiteral("AANK"));
    // Goes through the same checks as a user's upload. The returned reason is not used, so an
    // upload that is refused, for example because dossier 1 lacks the journal, is simply absent
    // from the demo.
    insertUpload(db, 1, QStringLiteral("demo"), upload);
    UblDraft sale;
    sale.id = QStringLiteral("00000103");
    sale.date = today.addDays(-1);
    std::tie(sale.supplierName, sale.supplierVat) = own;
    std::tie(sale.customerName, sale.customerVat) = party("K", 2);
    sale.base21 = 980;
    // The record is reused for the second upload, so every field that differs has to be set again
    // before insertUpload.
    upload.soortdoc = QStringLiteral("V");
    upload.doc_type = QStringLiteral("UBL/XML");
    upload.ts = ksb::rtl::toDateTime(base.addDays(-1));
    upload.doc_content = QString::fromLatin1(ublDocument(sale).toBase64());
    upload.params = TDOSpeppol::MakeUploadParams(1, QStringLiteral("V"), QStringLiteral("VERK"));
    insertUpload(db, 1, QStringLiteral("demo"), upload);
}

} // namespace

// The XML is put together as text, in the order the UBL schema prescribes: header, attachments,
// parties, payment, tax total, monetary total, lines. That order is part of the format, so a new
// element must go at its own place. Currency and country are fixed to EUR and BE.
QByteArray ublDocument(const UblDraft &d)
{
    const QString root = d.credit ? QStringLiteral("CreditNote") : QStringLiteral("Invoice");
    const QString ns = d.credit ? QStringLiteral("urn:oasis:names:specification:ubl:schema:xsd:CreditNote-2")
                                : QStringLiteral("urn:oasis:names:specification:ubl:schema:xsd:Invoice-2");
    const auto amount = [](double v) { return QString::number(v, 'f', 2); };
    const auto partyXml = [](const QString &name, const QString &vat, const QString &street, const QString &town) {
        // Drops the country prefix for the endpoint: BE0202239951 becomes 0202239951. The tax
        // scheme below still gets the full number.
        const QString digits = vat.mid(2);
        QString address;
        if (!street.isEmpty())
            address += QStringLiteral("<cbc:StreetName>%1</cbc:StreetName>").arg(xmlEscaped(street));
        // Expects the postal code before the first space: "1000 Brussel" gives PostalZone 1000 and
        // CityName Brussel. A town without a space lands in PostalZone and leaves CityName empty.
        if (!town.isEmpty())
            address += QStringLiteral("<cbc:CityName>%1</cbc:CityName><cbc:PostalZone>%2</cbc:PostalZone>")
                           .arg(xmlEscaped(town.section(u' ', 1)), xmlEscaped(town.section(u' ', 0, 0)));
        // The address goes in unescaped because its parts were escaped above; escaping it again
        // would spoil its tags. One arg call fills the four markers in a single pass, so a "%1"
        // within a name is not taken for a marker.
        return QStringLiteral("<cac:Party><cbc:EndpointID schemeID=\"0208\">%1</cbc:EndpointID>"
                              "<cac:PartyName><cbc:Name>%2</cbc:Name></cac:PartyName>"
                              "<cac:PostalAddress>%4<cac:Country><cbc:IdentificationCode>BE</cbc:IdentificationCode>"
                              "</cac:Country></cac:PostalAddress>"
                              "<cac:PartyTaxScheme><cbc:CompanyID>%3</cbc:CompanyID><cac:TaxScheme><cbc:ID>VAT</cbc:ID>"
                              "</cac:TaxScheme></cac:PartyTaxScheme>"
                              "<cac:PartyLegalEntity><cbc:RegistrationName>%2</cbc:RegistrationName>"
                              "</cac:PartyLegalEntity></cac:Party>")
            .arg(xmlEscaped(digits), xmlEscaped(name), xmlEscaped(vat), address);
    };
    QString attachments;
    for (const auto &a : d.attachments)
        attachments += QStringLiteral("<cac:AdditionalDocumentReference><cbc:ID>%1</cbc:ID><cac:Attachment>"
                                      "<cbc:EmbeddedDocumentBinaryObject mimeCode=\"%2\" filename=\"%1\">%3"
                                      "</cbc:EmbeddedDocumentBinaryObject></cac:Attachment>"
                                      "</cac:AdditionalDocumentReference>")
                           .arg(xmlEscaped(a.name), xmlEscaped(a.mime), QString::fromLatin1(a.bytes.toBase64()));
    // Lines given in the draft take precedence; base21 and base6 count just when there are none.
    // Each base other than 0 then becomes one line with quantity 1 and the base as its price.
    std::vector<UblDraft::Line> items = d.lines;
    if (items.empty())
        for (const auto &[base, rate] : {std::pair{d.base21, 21.0}, std::pair{d.base6, 6.0}})
            if (base != 0)
                items.push_back({QStringLiteral("Levering aan %1%").arg(rate), 1, base, rate});
    // Adds up the lines per rate, since tax is stated per rate and not per line.
    std::map<double, double> bases; // rate -> taxable
    QString lines;
    int lineNr = 0;
    for (const UblDraft::Line &l : items) {
        // Rounded to cents before it is added up, so the printed line amounts add up to the
        // printed total: 3 * 0.333 = 0.999 becomes 1.00.
        const double net = std::round(l.quantity * l.price * 100) / 100;
        bases[l.rate] += net;
        const QString line = d.credit ? QStringLiteral("CreditNoteLine") : QStringLiteral("InvoiceLine");
        const QString quantity = d.credit ? QStringLiteral("CreditedQuantity") : QStringLiteral("InvoicedQuantity");
        // Successive arg calls fill the lowest marker still left, so their order must follow the
        // numbering: %1 and %2, then %3 to %6 together, then the rate and the price.
        lines += QStringLiteral("<cac:%1><cbc:ID>%2</cbc:ID><cbc:%3 unitCode=\"C62\">%4</cbc:%3>"
                                "<cbc:LineExtensionAmount currencyID=\"EUR\">%5</cbc:LineExtensionAmount>"
                                "<cac:Item><cbc:Name>%6</cbc:Name><cac:ClassifiedTaxCategory>"
                                "<cbc:ID>S</cbc:ID><cbc:Percent>%7</cbc:Percent><cac:TaxScheme><cbc:ID>VAT</cbc:ID>"
                                "</cac:TaxScheme></cac:ClassifiedTaxCategory></cac:Item><cac:Price>"
                                "<cbc:PriceAmount currencyID=\"EUR\">%8</cbc:PriceAmount></cac:Price></cac:%1>")
                     .arg(line)
                     .arg(++lineNr)
                     .arg(quantity, QString::number(l.quantity), amount(net), xmlEscaped(l.name))
                     .arg(l.rate)
                     .arg(amount(l.price));
    }
    QString subtotals;
    double net = 0, vat = 0;
    // Runs backwards through the ordered map, so the highest rate comes first, 21 before 6.
    for (auto it = bases.rbegin(); it != bases.rend(); ++it) {
        const auto [rate, base] = *it;
        // A base in euros times a percentage is the tax in cents, so rounding here rounds to the
        // cent: 120 * 6 = 720 gives 7.20, and 100.55 * 21 = 2111.55 gives 21.12. The total adds up
        // these rounded amounts and so agrees with the subtotals.
        const double tax = std::round(base * rate) / 100;
        net += base;
        vat += tax;
        subtotals += QStringLiteral("<cac:TaxSubtotal><cbc:TaxableAmount currencyID=\"EUR\">%1</cbc:TaxableAmount>"
                                    "<cbc:TaxAmount currencyID=\"EUR\">%2</cbc:TaxAmount><cac:TaxCategory>"
                                    "<cbc:ID>S</cbc:ID><cbc:Percent>%3</cbc:Percent><cac:TaxScheme><cbc:ID>VAT</cbc:ID>"
                                    "</cac:TaxScheme></cac:TaxCategory></cac:TaxSubtotal>")
                         .arg(amount(base), amount(tax))
                         .arg(rate);
    }
    // The element appears when there is an account or a payment reference, and holds just the
    // parts that are filled in.
    QString payment;
    if (!d.iban.isEmpty() || !d.paymentId.isEmpty())
        payment = QStringLiteral("<cac:PaymentMeans><cbc:PaymentMeansCode>30</cbc:PaymentMeansCode>%1%2</cac:PaymentMeans>")
                      .arg(d.paymentId.isEmpty() ? QString()
                                                 : QStringLiteral("<cbc:PaymentID>%1</cbc:PaymentID>").arg(xmlEscaped(d.paymentId)),
                           d.iban.isEmpty() ? QString()
                                            : QStringLiteral("<cac:PayeeFinancialAccount><cbc:ID>%1</cbc:ID>"
                                                             "</cac:PayeeFinancialAccount>")
                                                  .arg(xmlEscaped(d.iban)));
    const QString prepaid = d.prepaid != 0 ? QStringLiteral("<cbc:PrepaidAmount currencyID=\"EUR\">%1</cbc:PrepaidAmount>")
                                                 .arg(amount(d.prepaid))
                                           : QString();
    const QString typeCode = d.credit ? QStringLiteral("<cbc:CreditNoteTypeCode>381</cbc:CreditNoteTypeCode>")
                                      : QStringLiteral("<cbc:InvoiceTypeCode>380</cbc:InvoiceTypeCode>");
    // Two templates with their own numbering are joined: %1 is the root element in the first and
    // the tax total in the second, whose %8 closes the root again. For INV-55021, 2170 net plus
    // 430.50 and 7.20 tax gives 2607.70 inclusive; the payable amount is that less what was
    // prepaid.
    const QString xml =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><%1 xmlns=\"%2\" "
                       "xmlns:cac=\"urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2\" "
                       "xmlns:cbc=\"urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2\">"
                       "<cbc:CustomizationID>urn:cen.eu:en16931:2017#compliant#urn:fdc:peppol.eu:2017:poacc:billing:3.0"
                       "</cbc:CustomizationID><cbc:ProfileID>urn:fdc:peppol.eu:2017:poacc:billing:01:1.0</cbc:ProfileID>"
                       "<cbc:ID>%3</cbc:ID><cbc:IssueDate>%4</cbc:IssueDate>%5"
                       "<cbc:DocumentCurrencyCode>EUR</cbc:DocumentCurrencyCode>%6"
                       "<cac:AccountingSupplierParty>%7</cac:AccountingSupplierParty>"
                       "<cac:AccountingCustomerParty>%8</cac:AccountingCustomerParty>%9")
            .arg(root, ns, xmlEscaped(d.id), d.date.toString(Qt::ISODate), typeCode, attachments,
                 partyXml(d.supplierName, d.supplierVat, d.supplierStreet, d.supplierTown),
                 partyXml(d.customerName, d.customerVat, d.customerStreet, d.customerTown), payment)
        + QStringLiteral("<cac:TaxTotal><cbc:TaxAmount currencyID=\"EUR\">%1</cbc:TaxAmount>%2</cac:TaxTotal>"
                         "<cac:LegalMonetaryTotal><cbc:LineExtensionAmount currencyID=\"EUR\">%3</cbc:LineExtensionAmount>"
                         "<cbc:TaxExclusiveAmount currencyID=\"EUR\">%3</cbc:TaxExclusiveAmount>"
                         "<cbc:TaxInclusiveAmount currencyID=\"EUR\">%4</cbc:TaxInclusiveAmount>%5"
                         "<cbc:PayableAmount currencyID=\"EUR\">%6</cbc:PayableAmount></cac:LegalMonetaryTotal>%7</%8>")
              .arg(amount(vat), subtotals, amount(net), amount(net + vat), prepaid, amount(net + vat - d.prepaid), lines,
                   root);
    return xml.toUtf8();
}

bool processPeppolDocument(QSqlDatabase db, int dossierId, const QString &soortdoc, int period, int volgnr)
{
    // True just when this call made the booking. A document that was processed earlier, is held
    // back by its status or is not found gives false, the same as a refused one.
    return processOne(db, dossierId, soortdoc, period, volgnr) == Processed::Booked;
}

QString fileUploadedDocument(QSqlDatabase db, int dossierId, int bjnr, const QString &soortdoc, const QString &dagb,
                             const QString &docType, const QByteArray &bytes)
{
    // The record exists in memory alone and no row is written to peppoldocs. Period and number
    // stay 0, so a scan booked this way gets the reference "PEPPOL 0/0".
    StoredDoc doc;
    doc.soortdoc = soortdoc;
    doc.ts = now();
    doc.docType = docType;
    doc.content = QString::fromLatin1(bytes.toBase64());
    // The target is written as the same JSON that an upload carries, so bookStored parses and
    // checks it in the usual way.
    doc.params = QJsonDocument(QJsonObject{{QStringLiteral("bjnr"), bjnr},
                                           {QStringLiteral("soortdoc"), soortdoc},
                                           {QStringLiteral("dagb"), dagb}})
                     .toJson(QJsonDocument::Compact);
    // With once false, neither duplicateOf nor bookedBefore is consulted, so the same file can be
    // booked again.
    const Outcome o = bookStored(db, dossierId, doc, false);
    // An empty answer means booked, and warnings are then not reported. On a refusal the text
    // holds the warnings as well, followed by the reason.
    return o.key ? QString() : o.messages.join(QLatin1Char(' '));
}

std::unique_ptr<TFDMemTable> peppolWaitingCounts(QSqlDatabase db, int dossierId)
{
    // Creates the tables where needed, so the count also works on a store that
    // installPeppolDocuments has not prepared.
    runSchema(db, kSchema, "creating the PEPPOL document store");
    // A kind without waiting documents gets no row rather than a zero. Documents held back by an
    // RE or XX status are included, because their processed stays 0.
    QSqlQuery q = runBound(db,
                           QStringLiteral("SELECT soortdoc, COUNT(*) FROM peppoldocs WHERE dossierid = ? AND processed "
                                          "= 0 GROUP BY soortdoc ORDER BY soortdoc"),
                           {dossierId}, "counting the waiting PEPPOL documents");
    return tableFromQuery(q, {QStringLiteral("soortdoc"), QStringLiteral("aantal")},
                          {FieldType::String, FieldType::Integer});
}

void installPeppolDocuments(StandinServer &server)
{
    // Comes first because the demo seeding below reads and fills these tables.
    runSchema(server.storage().db(), kSchema, "creating the PEPPOL document store");
    systemAdminLogin = server.options().systemAdminLogin;
    server.addHandler(QStringLiteral("D_PEPPOL_GetH"), readList);
    // The two handlers that change data are wrapped in underWriteLock; the three that read are
    // registered bare. A new handler that writes needs the wrapper too, above all if it numbers
    // documents.
    server.addHandler(QStringLiteral("D_PEPPOL_IUD"), underWriteLock(writeDocument));
    server.addHandler(QStringLiteral("D_PEPPOL_IMR_Send"), underWriteLock(sendResponse));
    server.addHandler(QStringLiteral("D_PEPPOL_GetContent"), readContent);
    server.addHandler(QStringLiteral("D_PEPPOL_GeneratePDFFromXML"), renderPdf);
    // Booking the documents and mailing them change the dossier: a user's level.
    addJobRule({"KSB", 1, 1003}, {LevelUser});
    addJobAction(1003, processDocuments);
    addJobRule({"DOS", 1, 2000}, {LevelUser});
    addJobAction(2000, mailDocuments);
    // Seeded in one write transaction, which holds the check for existing documents and the
    // inserts together.
    if (server.options().demo)
        server.storage().writeTransaction([](QSqlDatabase db) { seedPeppolDemo(db); });
    installUploadInterface(server);
}

} // namespace ksb::standin
