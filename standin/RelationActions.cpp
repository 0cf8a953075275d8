/*
 * Answers calls on one relation of a dossier, identified by kl and klnr: deleting it, storing its
 * remarks, reading and writing its extra fields, listing and renaming its files. One further call
 * removes the reminders of a whole selection. The handlers that write to one relation look up its
 * row and change it inside the same writeTransaction, pass the outcome out through a captured
 * variable and answer afterwards. The tables for extra fields and reminders are created here,
 * while the handlers also rely on others, such as dosadr, doc_lines and dosadrfiles, being
 * present.
 */
#include "RelationActions.h"
#include "Answers.h"
#include "Relations.h"
#include "TableRead.h"

#include "DOS500Objects.h"
#include "MemTable.h"

#include <QSqlQuery>

namespace ksb::standin {

namespace {

using ksb::memtable::FieldType;
using ksb::memtable::TFDMemTable;

// No foreign keys tie these tables together; the code does. In dosadrextra, tabel and nr point to
// kl and volgnr of a definition in dosadrbijk. contactid is part of the key, so the same field can
// hold a separate value per contact, and updateExtraField relies on that key to replace a value.
const char *const kSchema[] = {
    // Extra-field definitions per table code ("K": relations) and the relations' values.
    "CREATE TABLE IF NOT EXISTS dosadrbijk (dossierid INTEGER NOT NULL, kl TEXT NOT NULL, volgnr INTEGER NOT NULL, "
    "oms1 TEXT NOT NULL DEFAULT '', veldlengte INTEGER NOT NULL DEFAULT 50, PRIMARY KEY (dossierid, kl, volgnr))",
    "CREATE TABLE IF NOT EXISTS dosadrextra (dossierid INTEGER NOT NULL, tabel TEXT NOT NULL, kl TEXT NOT NULL, "
    "klnr TEXT NOT NULL, contactid INTEGER NOT NULL DEFAULT 0, nr INTEGER NOT NULL, waarde TEXT NOT NULL DEFAULT '', "
    "PRIMARY KEY (dossierid, tabel, kl, klnr, contactid, nr))",
    // Reminders made for customers.
    "CREATE TABLE IF NOT EXISTS ksbrappels (dossierid INTEGER NOT NULL, rappelnr INTEGER NOT NULL, klnr TEXT NOT "
    "NULL, rapnr INTEGER NOT NULL DEFAULT 1, PRIMARY KEY (dossierid, rappelnr))",
};

// Compared with QString::size after trimming, so it counts UTF-16 units and not bytes.
constexpr int kMaxFileDescription = 255;

// Compares exactly, so callers trim kl and klnr first. It runs on the connection it is given,
// which lets a write do this check inside its own transaction.
bool relationExists(QSqlDatabase db, int dossier, const QString &kl, const QString &klnr)
{
    QSqlQuery q = runBound(db, QStringLiteral("SELECT 1 FROM dosadr WHERE dossierid = ? AND kl = ? AND klnr = ?"),
                           {dossier, kl, klnr}, "looking up the relation");
    return q.next();
}

// Both values go into one arg call, so a percent sign inside kl cannot be taken for the second
// placeholder. K and 000001/000 give "Adres K 000001/000 niet gevonden."
QString notFound(const QString &kl, const QString &klnr)
{
    return QStringLiteral("Adres %1 %2 niet gevonden.").arg(kl, klnr);
}

// D_ADR_Delete(pKL, pKLNR, pADRoms): the relation with everything kept under its number, its
// booking proposals of every year included.
void deleteRelation(Call &c)
{
    if (!needsLevel(c, LevelAdmin))
        return;
    const QString kl = c.inString(0).trimmed();
    const QString klnr = c.inString(1).trimmed();
    const int dossier = c.session->dossierId;
    // Stays empty when the deletion went through. A return inside the lambda leaves only the
    // lambda, so this text is what tells the code after it what happened.
    QString refusal;
    c.server.storage().writeTransaction([&](QSqlDatabase db) {
        if (!relationExists(db, dossier, kl, klnr)) {
            refusal = notFound(kl, klnr);
            return;
        }
        // One journal line is enough to keep the relation, because the line refers to it by kl and
        // klnr and would otherwise point to nothing.
        QSqlQuery booked = runBound(db, QStringLiteral("SELECT 1 FROM doc_lines WHERE dossierid = ? AND kl = ? AND klnr = ? "
                                                       "LIMIT 1"),
                                    {dossier, kl, klnr}, "looking for bookings of the relation");
        if (booked.next()) {
            refusal = QStringLiteral("%1 heeft boekingen en kan niet verwijderd worden.").arg(c.inString(2).trimmed());
            return;
        }
        // Ends the active SELECT before the same connection starts deleting.
        booked.finish();
        // A table name cannot be bound, so it is pasted in from this fixed list, while the values
        // stay bound. A listed table must have the columns dossierid, kl and klnr; a new table
        // with data per relation has to be added here, or its rows outlive the relation. For
        // dosadrextra this removes the values of all contacts and table codes at once.
        for (const char *table : {"dosadr", "doscontacts", "dosadrtag", "dosadrksb", "dosadrextra", "dosadrfiles",
                                  "bjbvrstklh", "bjbvrstkld"})
            runBound(db,
                     QStringLiteral("DELETE FROM %1 WHERE dossierid = ? AND kl = ? AND klnr = ?").arg(QLatin1String(table)),
                     {dossier, kl, klnr}, "removing the relation");
    });
    answerResult(c, refusal.isEmpty() ? okResult() : failure(refusal));
}

// D_ADR_EditOpmerkingen(pKL, pKLNR, pOpmerkingen).
void editRemarks(Call &c)
{
    if (!needsLevel(c, LevelUser))
        return;
    const QString kl = c.inString(0).trimmed();
    const QString klnr = c.inString(1).trimmed();
    const int dossier = c.session->dossierId;
    bool found = false;
    c.server.storage().writeTransaction([&](QSqlDatabase db) {
        found = relationExists(db, dossier, kl, klnr);
        // The text is stored as sent, without trimming, so an empty text clears the remarks. The
        // existence test comes first because an UPDATE that matches no row would succeed silently.
        if (found)
            runBound(db, QStringLiteral("UPDATE dosadr SET opm = ? WHERE dossierid = ? AND kl = ? AND klnr = ?"),
                     {c.inString(2), dossier, kl, klnr}, "storing the remarks");
    });
    answerResult(c, found ? okResult() : failure(notFound(kl, klnr)));
}

// One row of dosadrbijk: nr is its volgnr, length its veldlengte. definitions fills it by
// position, so the field order must follow its SELECT.
struct FieldDefinition {
    int nr = 0;
    int length = 0;
};

// Here table is a code stored in the column kl, such as K, and not the name of an SQL table. A
// code without definitions gives an empty list, so getExtraFields then adds no columns and
// updateExtraField refuses every number.
QList<FieldDefinition> definitions(QSqlDatabase db, int dossier, const QString &table)
{
    QSqlQuery q = runBound(db, QStringLiteral("SELECT volgnr, veldlengte FROM dosadrbijk WHERE dossierid = ? AND kl = ? "
                                              "ORDER BY volgnr"),
                           {dossier, table}, "reading the extra-field definitions");
    QList<FieldDefinition> out;
    while (q.next())
        out.append({q.value(0).toInt(), q.value(1).toInt()});
    return out;
}

// D_ADR_GetExtraFields(pTabel, pKL, pKLNR, pContactID, out pResult): one row "DOSADRBIJK"
// with a column EXTRAFIELD_<n> per definition.
void getExtraFields(Call &c)
{
    if (refuseReadWithoutDossier(c))
        return;
    const int dossier = c.session->dossierId;
    const QString table = c.inString(0).trimmed();
    const QString kl = c.inString(1).trimmed();
    const QString klnr = c.inString(2).trimmed();
    const int contact = c.inInt(3);
    QSqlDatabase db = c.server.storage().db();
    if (!relationExists(db, dossier, kl, klnr))
        return refuseRead(c, notFound(kl, klnr));
    const auto defs = definitions(db, dossier, table);
    auto rows = std::make_unique<TFDMemTable>();
    // Columns follow volgnr: definitions 1 of length 30 and 2 of length 20 give EXTRAFIELD_1 and
    // EXTRAFIELD_2. The lower limit of 1 keeps a definition of length 0 from making a string field
    // without size. The fields must be in place before Open.
    for (const auto &d : defs)
        rows->AddField(QStringLiteral("EXTRAFIELD_%1").arg(d.nr), FieldType::String, qMax(1, d.length));
    rows->Open();
    // The row is added before any value is read, so a relation without stored values still gets
    // one row, with its fields unfilled.
    rows->Append();
    QSqlQuery q = runBound(db, QStringLiteral("SELECT nr, waarde FROM dosadrextra WHERE dossierid = ? AND tabel = ? AND "
                                              "kl = ? AND klnr = ? AND contactid = ?"),
                           {dossier, table, kl, klnr, contact}, "reading the extra fields");
    while (q.next()) {
        // A stored value whose definition no longer exists finds no field and is left out of the
        // answer.
        if (auto *f = rows->FindField(QStringLiteral("EXTRAFIELD_%1").arg(q.value(0).toInt())))
            f->SetAsString(q.value(1).toString());
    }
    rows->Post();
    rows->First();
    answerDataSet(c, QStringLiteral("DOSADRBIJK"), std::move(rows));
}

// D_ADR_UpdateExtraField(pTabel, pKL, pKLNR, pValue, pNR, pContactID).
void updateExtraField(Call &c)
{
    if (!needsLevel(c, LevelUser))
        return;
    const int dossier = c.session->dossierId;
    const QString table = c.inString(0).trimmed();
    const QString kl = c.inString(1).trimmed();
    const QString klnr = c.inString(2).trimmed();
    const QString value = c.inString(3);
    const int nr = c.inInt(4);
    const int contact = c.inInt(5);
    QString refusal;
    c.server.storage().writeTransaction([&](QSqlDatabase db) {
        if (!relationExists(db, dossier, kl, klnr)) {
            refusal = notFound(kl, klnr);
            return;
        }
        // -1 means no definition was found. 0 cannot serve for that, since it is a possible
        // length, one that admits only an empty value.
        int length = -1;
        for (const auto &d : definitions(db, dossier, table))
            if (d.nr == nr)
                length = d.length;
        if (length < 0) {
            refusal = QStringLiteral("Extra veld %1 bestaat niet.").arg(nr);
            return;
        }
        // The limit itself is allowed: with length 30 a value of 30 characters is stored and one
        // of 31 refused, never cut.
        if (value.size() > length) {
            refusal = QStringLiteral("Extra veld %1 is langer dan %2 tekens.").arg(nr).arg(length);
            return;
        }
        // The primary key makes this overwrite an earlier value of the same field and contact. An
        // empty value is kept as a row with an empty text; the row is not removed.
        runBound(db, QStringLiteral("INSERT OR REPLACE INTO dosadrextra (dossierid, tabel, kl, klnr, contactid, nr, waarde) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                 {dossier, table, kl, klnr, contact, nr, value}, "storing an extra field");
    });
    answerResult(c, refusal.isEmpty() ? okResult() : failure(refusal));
}

// D_ADRF_Get(pKL, pKLNR, out pResult): the relation's files as "ADRF".
void getFiles(Call &c)
{
    if (refuseReadWithoutDossier(c))
        return;
    const int dossier = c.session->dossierId;
    const QString kl = c.inString(0).trimmed();
    const QString klnr = c.inString(1).trimmed();
    QSqlDatabase db = c.server.storage().db();
    // Without this check an unknown relation would look the same as one that has no files.
    if (!relationExists(db, dossier, kl, klnr))
        return refuseRead(c, notFound(kl, klnr));
    QSqlQuery q = runBound(db, QStringLiteral("SELECT cat, oms, volgnr FROM dosadrfiles WHERE dossierid = ? AND kl = ? "
                                              "AND klnr = ? ORDER BY volgnr"),
                           {dossier, kl, klnr}, "reading the relation's files");
    answerDataSet(c, QStringLiteral("ADRF"),
                  tableFromQuery(q, {QStringLiteral("cat"), QStringLiteral("oms"), QStringLiteral("volgnr")},
                                 {FieldType::Integer, FieldType::String, FieldType::Integer}));
}

// D_ADRF_Update(pKL, pKLNR, pVolgnr, pOms): a file's new description.
void renameFile(Call &c)
{
    if (!needsLevel(c, LevelUser))
        return;
    const QString oms = c.inString(3).trimmed();
    // These two checks need only the text sent, so they come before the transaction and a bad name
    // never takes the write lock.
    if (oms.isEmpty())
        return answerResult(c, failure(QStringLiteral("Geef een bestandsnaam op.")));
    if (oms.size() > kMaxFileDescription)
        return answerResult(c, failure(QStringLiteral("De bestandsnaam is langer dan %1 tekens.").arg(kMaxFileDescription)));
    // The values stand in the order of the placeholders in where, which the SELECT and the UPDATE
    // share; changing one means changing the other.
    const QVariantList key = {c.session->dossierId, c.inString(0).trimmed(), c.inString(1).trimmed(), c.inInt(2)};
    bool found = false;
    c.server.storage().writeTransaction([&](QSqlDatabase db) {
        const QString where = QStringLiteral(" WHERE dossierid = ? AND kl = ? AND klnr = ? AND volgnr = ?");
        QSqlQuery q = runBound(db, QStringLiteral("SELECT 1 FROM dosadrfiles") + where, key, "looking up a relation file");
        found = q.next();
        q.finish();
        // The new description goes in front of the key because the placeholder in SET comes before
        // those in WHERE.
        if (found)
            runBound(db, QStringLiteral("UPDATE dosadrfiles SET oms = ?") + where, QVariantList{oms} + key,
                     "renaming a relation file");
    });
    answerResult(c, found ? okResult() : failure(QStringLiteral("Bestand niet gevonden.")));
}

// B_DOS_Admin2(pActie, pADRSel): action 0 removes the reminders of the selection's customers.
void dossierAdmin(Call &c)
{
    if (!needsLevel(c, LevelAdmin))
        return;
    if (c.inInt(0) != 0)
        return answerResult(c, failure(QStringLiteral("Onbekende actie %1.").arg(c.inInt(0))));
    auto record = c.inRecord(1);
    // The cast gives null both for a missing record and for one of another class, so one test
    // covers both. sel points into record, which must therefore live until the selection has been
    // turned into SQL.
    const auto *sel = dynamic_cast<const TADRSel *>(record.get());
    if (!sel)
        return answerResult(c, failure(QStringLiteral("Geen selectie ontvangen.")));
    QString error;
    const RelationListSql list = relationListSql(c.server.storage().db(), *sel, c.session->dossierId, &error);
    // An empty statement signals that the selection could not be translated; error then goes along
    // as the detail of the refusal.
    if (list.sql.isEmpty())
        return answerResult(c, failure(QStringLiteral("De selectie kan niet uitgevoerd worden."), error));
    c.server.storage().writeTransaction([&](QSqlDatabase db) {
        // The selection becomes a subquery, and its values are bound after the dossier because its
        // placeholders come later in the text. ksbrappels keeps no kl, so the filter on K prevents
        // a selected relation of another kl with the same klnr from taking a customer's reminders
        // along. Of the demo rows, selecting customer 000003/000 removes reminders 2 and 3 and
        // leaves 1.
        runBound(db,
                 QStringLiteral("DELETE FROM ksbrappels WHERE dossierid = ? AND klnr IN (SELECT s.klnr FROM (%1) s "
                                "WHERE s.kl = 'K')")
                     .arg(list.sql),
                 QVariantList{c.session->dossierId} + list.values, "removing reminders");
    });
    answerResult(c, okResult());
}

void seedDemo(QSqlDatabase db)
{
    QSqlQuery any = runBound(db, QStringLiteral("SELECT COUNT(*) FROM dosadrbijk"), {}, "checking the extra fields");
    // Only the definitions are counted, and they decide for all three tables: once one definition
    // exists, no values or reminders are seeded either.
    if (!any.next() || any.value(0).toInt() > 0)
        return;
    any.finish();
    runBound(db, QStringLiteral("INSERT INTO dosadrbijk (dossierid, kl, volgnr, oms1, veldlengte) VALUES "
                                "(1, 'K', 1, 'Sector', 30), (1, 'K', 2, 'Accountmanager', 20)"),
             {}, "seeding the extra fields");
    // Fills only field 1 of this relation, so reading its extra fields shows one column with a
    // value and one without.
    runBound(db, QStringLiteral("INSERT INTO dosadrextra (dossierid, tabel, kl, klnr, contactid, nr, waarde) VALUES "
                                "(1, 'K', 'K', '000001/000', 0, 1, 'Voeding')"),
             {}, "seeding the extra fields");
    runBound(db, QStringLiteral("INSERT INTO ksbrappels (dossierid, rappelnr, klnr, rapnr) VALUES "
                                "(1, 1, '000001/000', 1), (1, 2, '000003/000', 1), (1, 3, '000003/000', 2)"),
             {}, "seeding the reminders");
}

} // namespace

void installRelationActions(StandinServer &server)
{
    QSqlDatabase db = server.storage().db();
    runSchema(db, kSchema, "creating the relation action tables");
    // The column names repeat those in kSchema, so a column renamed there must be renamed here
    // too.
    registerKnownTables({{QStringLiteral("DOSADRBIJK"), QStringLiteral("dosadrbijk"),
                          {QStringLiteral("dossierid"), QStringLiteral("kl"), QStringLiteral("volgnr"),
                           QStringLiteral("oms1"), QStringLiteral("veldlengte")},
                          QStringLiteral("dossierid"),
                          false},
                         {QStringLiteral("KSBRAPPELS"), QStringLiteral("ksbrappels"),
                          {QStringLiteral("dossierid"), QStringLiteral("rappelnr"), QStringLiteral("klnr"),
                           QStringLiteral("rapnr")},
                          QStringLiteral("dossierid"),
                          false}});
    // Seeding comes after runSchema because it counts and fills the tables created there.
    if (server.options().demo)
        seedDemo(db);
    server.addHandler(QStringLiteral("D_ADR_Delete"), deleteRelation);
    server.addHandler(QStringLiteral("D_ADR_EditOpmerkingen"), editRemarks);
    server.addHandler(QStringLiteral("D_ADR_GetExtraFields"), getExtraFields);
    server.addHandler(QStringLiteral("D_ADR_UpdateExtraField"), updateExtraField);
    server.addHandler(QStringLiteral("D_ADRF_Get"), getFiles);
    server.addHandler(QStringLiteral("D_ADRF_Update"), renameFile);
    server.addHandler(QStringLiteral("B_DOS_Admin2"), dossierAdmin);
}

} // namespace ksb::standin
