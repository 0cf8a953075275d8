/*
 * Stores relations with their contact and tags, and answers the calls around them: new numbers,
 * duplicate VAT numbers, PEPPOL lookups, postcodes and countries. The handlers that write check
 * the user level first, then do their lookups and writes in one write transaction, and set the
 * answer once it has returned; those that only read query the database directly. storeRelation has
 * external linkage, so other code can store a relation under the same checks, in a transaction of
 * its own. Relation numbers are brought to one stored form before they are compared or written,
 * which makes 000123 and 000123/000 the same relation.
 */
#include "RelationWrites.h"
#include "Answers.h"

#include "StandinServer.h"

#include "DOS500Objects.h"
#include "MemTable.h"
#include "Record.h"
#include "TFDJSONDataSets.h"

#include <QRegularExpression>
#include <QSqlQuery>

#include <stdexcept>

namespace ksb::standin {

namespace {

using ksb::memtable::FieldType;
using ksb::memtable::TFDMemTable;

// The key of doszipcodes spans all its columns, so a postcode can belong to several municipalities
// and a municipality can have several postcodes, while the same pair occurs once per country and
// dossier. Participants carry no dossier: all dossiers share them.
const char *const kSchema[] = {
    "CREATE TABLE IF NOT EXISTS doszipcodes (dossierid INTEGER NOT NULL, isoafk TEXT NOT NULL, pc TEXT NOT NULL, "
    "gem TEXT NOT NULL, PRIMARY KEY (dossierid, isoafk, pc, gem))",
    // The participants of the stand-in's PEPPOL network and the document types each can
    // receive (empty: registered, but receives no invoices or credit notes).
    "CREATE TABLE IF NOT EXISTS peppolparticipants (participant TEXT NOT NULL PRIMARY KEY, doctypes TEXT NOT NULL "
    "DEFAULT '')",
};

// The expression is built on the first call and kept for later ones. In this syntax $ also matches
// before a closing line break, which plays no part here because storedNumber trims its text first.
const QRegularExpression &sixDigits()
{
    static const QRegularExpression re(QStringLiteral("^\\d{6}$"));
    return re;
}

// The stored form of a relation number: six digits get the suffix "/000".
QString storedNumber(const QString &klnr)
{
    // "000123" becomes "000123/000", " 000123/001 " only loses its blanks and "123" stays "123":
    // text that isn't exactly six digits passes through trimmed. Applying it twice changes nothing
    // more.
    const QString n = klnr.trimmed();
    return sixDigits().match(n).hasMatch() ? n + QStringLiteral("/000") : n;
}

// Runs on the connection it is given, so within a transaction it also sees the rows that
// transaction has already written.
bool exists(QSqlDatabase db, const QString &sql, const QVariantList &values)
{
    QSqlQuery q = runBound(db, sql, values, "looking up a row");
    return q.next();
}

// klnr has to be in the stored form already: the comparison is exact, so "000123" wouldn't find
// "000123/000".
bool relationExists(QSqlDatabase db, int dossier, const QString &kl, const QString &klnr)
{
    return exists(db, QStringLiteral("SELECT 1 FROM dosadr WHERE dossierid = ? AND kl = ? AND klnr = ?"),
                  {dossier, kl, klnr});
}

// The next free six-digit number of a kind: one above the highest number in use.
QString nextNumber(QSqlDatabase db, int dossier, const QString &kl)
{
    // Only the first six characters count: with 000010/000 and 000012/001 in use the highest is 12
    // and the answer is 000013. COALESCE turns the null that MAX gives for a kind without
    // relations into 0, so numbering starts at 000001. Gaps lower down aren't filled.
    QSqlQuery q = runBound(db,
                           QStringLiteral("SELECT COALESCE(MAX(CAST(substr(klnr, 1, 6) AS INTEGER)), 0) FROM dosadr "
                                          "WHERE dossierid = ? AND kl = ?"),
                           {dossier, kl}, "computing a new relation number");
    const int highest = q.next() ? q.value(0).toInt() : 0;
    // Pads with zeros to six digits. The suffix isn't added here; storedNumber does that when the
    // relation is stored.
    return QStringLiteral("%1").arg(highest + 1, 6, 10, QLatin1Char('0'));
}

// Pairs the columns of dosadr with the fields of the record, leaving out the key, which
// storeRelation adds once the number is settled. A column left out here wouldn't keep its old
// value when a relation is changed, because putRow replaces the whole row.
QVariantHash adrValues(const TADR &a)
{
    return {{"naam1", a.Naam1},         {"naam2", a.Naam2},         {"naam3", a.Naam3},
            {"voornaam", a.Voornaam},   {"adres", a.Adres},         {"pc", a.PC},
            {"gem", a.GEM},             {"isoland", a.ISOLand},     {"groep", a.Groep},
            {"alfa", a.Alfa},           {"zoek", a.Zoek},           {"munt", a.Munt},
            {"doslocked", a.DOSLocked}, {"ksblocked", a.KSBLocked}, {"comlocked", a.COMLocked},
            {"btwp", a.BTWp},           {"btwnr", a.BtwNr},         {"peppolid", a.PeppolID},
            {"bijkzone1", a.BijkZone1}, {"bijkzone2", a.BijkZone2}, {"bijkzone3", a.BijkZone3},
            {"bijkzone4", a.BijkZone4}, {"bijkzone5", a.BijkZone5}, {"opm", a.Opm},
            {"aans1", a.Aans1},         {"aans2", a.Aans2},         {"aans3", a.Aans3},
            {"taal", a.Taal},           {"betvw", a.Betvw},         {"soort", a.Soort},
            {"createdate", a.CreateDate}, {"modifydate", a.ModifyDate}, {"gebdatum", a.GebDatum},
            {"lastactiondate", a.LastActionDate}, {"natnr", a.NatNr}};
}

// Leaves out the key and the tags; the tags have a table of their own, dosadrtag.
QVariantHash contactValues(const TADRContact &c)
{
    return {{"naam", c.Naam},       {"telnr", c.TelNr},       {"faxnr", c.FaxNr},
            {"gsmnr", c.GsmNr},     {"emailadres", c.EmailAdres}, {"mailing", c.Mailing},
            {"mailingtype", c.Mailingtype}, {"epw", c.Epw}, {"ecanorder", c.ECanOrder},
            {"commentaar", c.Commentaar}};
}

// INSERT OR REPLACE of one row; the column names are this file's own, the values bound.
void putRow(QSqlDatabase db, const QString &table, const QVariantHash &values)
{
    // REPLACE deletes a row with the same key and inserts the new one, so new and changed rows
    // take the same path. Columns not in values get their default instead of what the old row
    // held.
    insertRow(db, "INSERT OR REPLACE", table, values, "storing a relation");
}

} // namespace

// Returns the reason for a refusal, or an empty string once the relation is stored. It opens no
// transaction: call it within one, because relation, contact and tags are separate statements and
// a failure halfway would otherwise leave part of them behind. All refusals come before the first
// write. contact and storedKlnr may be null, and storedKlnr is set only on success.
QString storeRelation(QSqlDatabase db, int dossier, bool insert, const TADR &adr, const TADRContact *contact,
                      QString *storedKlnr)
{
    const QString kl = adr.KL.trimmed();
    if (kl.isEmpty())
        return QStringLiteral("Geen adressoort opgegeven.");
    if (adr.Naam1.trimmed().isEmpty())
        return QStringLiteral("Geen naam ingevuld.");
    QString klnr = adr.KLNR.trimmed();
    // A number that is sent is kept if it is free. An empty one is computed and then takes the
    // same path: with 41 as the highest it becomes 000042, then 000042/000, and is checked like
    // any other.
    if (insert) {
        if (klnr.isEmpty())
            klnr = nextNumber(db, dossier, kl);
        klnr = storedNumber(klnr);
        if (relationExists(db, dossier, kl, klnr))
            return QStringLiteral("Adresnummer %1 bestaat al.").arg(klnr);
    } else {
        // A change computes no number: an empty one is looked up as it stands.
        klnr = storedNumber(klnr);
        if (!relationExists(db, dossier, kl, klnr))
            return QStringLiteral("Adres %1 %2 niet gevonden.").arg(kl, klnr);
    }
    QVariantHash row = adrValues(adr);
    // The key is taken from the checked values and not straight from the record, so the row
    // written is the one that was looked up.
    row.insert({{"dossierid", dossier}, {"kl", kl}, {"klnr", klnr}});
    if (!insert) {
        // A change keeps the creation date the relation was stored with.
        QSqlQuery q = runBound(db, QStringLiteral("SELECT createdate FROM dosadr WHERE dossierid = ? AND kl = ? AND klnr = ?"),
                               {dossier, kl, klnr}, "reading a relation");
        // QHash::insert overwrites the value adrValues put in, so a creation date sent along with
        // a change is dropped. It has to be read before putRow, which removes the old row.
        if (q.next())
            row.insert(QStringLiteral("createdate"), q.value(0));
    }
    putRow(db, QStringLiteral("dosadr"), row);
    // Without a contact record the stored contacts stay as they are. With one, contact 0 is
    // written and contacts under other numbers aren't touched.
    if (contact) {
        QVariantHash crow = contactValues(*contact);
        crow.insert({{"dossierid", dossier}, {"kl", kl}, {"klnr", klnr}, {"contactid", 0}});
        putRow(db, QStringLiteral("doscontacts"), crow);
        // Tags are taken over only with a new relation; those sent along with a change are
        // ignored, and changeTag adds or removes them one by one.
        if (insert) {
            QStringList seen;
            for (const QString &t : contact->Tags) {
                const QString tag = t.trimmed();
                // Blank tags and repeats in another case are skipped, and the first spelling wins:
                // "Beurs", " beurs " and "" store the single tag "Beurs".
                if (tag.isEmpty() || seen.contains(tag, Qt::CaseInsensitive))
                    continue;
                seen << tag;
                runBound(db, QStringLiteral("INSERT INTO dosadrtag (dossierid, tag, kl, klnr, contactid) VALUES (?, ?, ?, ?, 0)"),
                         {dossier, tag, kl, klnr}, "storing a tag");
            }
        }
    }
    // This is how the caller learns a number that was computed or got its suffix here.
    if (storedKlnr)
        *storedKlnr = klnr;
    return QString();
}

namespace {

// D_ADR_InsertUpdate(pKind, pADR, pContact).
void insertUpdate(Call &c)
{
    if (!needsLevel(c, LevelUser))
        return;
    const QString kind = c.inString(0).trimmed();
    auto adrRecord = c.inRecord(1);
    auto contactRecord = c.inRecord(2);
    // The relation is required and the contact is not: a null contact goes on to storeRelation,
    // which then leaves the contacts alone. Both pointers borrow from the records above, which
    // live until the handler ends.
    auto *adr = dynamic_cast<TADR *>(adrRecord.get());
    auto *contact = dynamic_cast<TADRContact *>(contactRecord.get());
    if (!adr)
        return c.setRecord(c.resultOrdinal(), *failure(QStringLiteral("Geen adres ontvangen.")));
    if (kind != QLatin1String("I") && kind != QLatin1String("U"))
        return c.setRecord(c.resultOrdinal(), *failure(QStringLiteral("Onbekende actie %1.").arg(kind)));
    const int dossier = c.session->dossierId;
    std::unique_ptr<TResult> result;
    c.server.storage().writeTransaction([&](QSqlDatabase db) {
        QString klnr;
        const QString refused = storeRelation(db, dossier, kind == QLatin1String("I"), *adr, contact, &klnr);
        if (!refused.isEmpty()) {
            result = failure(refused);
            return;
        }
        result = okResult();
        // Hands back the number as stored, so a client that sent none learns, for example,
        // 000042/000.
        result->Par1 = klnr;
    });
    c.setRecord(c.resultOrdinal(), *result);
}

// D_ADR_TAG_Insert / D_ADR_TAG_Delete(pKL, pKLNR, pContactID, pTag).
void changeTag(Call &c, bool insert)
{
    if (!needsLevel(c, LevelUser))
        return;
    const QString kl = c.inString(0).trimmed();
    // Six digits are accepted here as well; without the suffix the contact below wouldn't be
    // found.
    const QString klnr = storedNumber(c.inString(1));
    const int contactId = c.inInt(2);
    const QString tag = c.inString(3).trimmed();
    const int dossier = c.session->dossierId;
    if (tag.isEmpty())
        return c.setRecord(c.resultOrdinal(), *failure(QStringLiteral("Geen tag opgegeven.")));
    std::unique_ptr<TResult> result;
    c.server.storage().writeTransaction([&](QSqlDatabase db) {
        // A tag belongs to a contact, so the contact is checked for both actions. Removing a tag
        // from an unknown contact therefore reports the contact and not the tag.
        if (!exists(db, QStringLiteral("SELECT 1 FROM doscontacts WHERE dossierid = ? AND kl = ? AND klnr = ? AND contactid = ?"),
                    {dossier, kl, klnr, contactId})) {
            result = failure(QStringLiteral("Contactpersoon %1 van %2 %3 niet gevonden.").arg(contactId).arg(kl, klnr));
            return;
        }
        // key follows the order of the question marks in where, and the two serve both the lookup
        // and the delete. Case is ignored, so with "Beurs" stored, adding "beurs" is refused and
        // removing "beurs" deletes it.
        const QVariantList key = {dossier, kl, klnr, contactId, tag};
        const QString where = QStringLiteral("dossierid = ? AND kl = ? AND klnr = ? AND contactid = ? AND lower(tag) = lower(?)");
        const bool present = exists(db, QStringLiteral("SELECT 1 FROM dosadrtag WHERE ") + where, key);
        if (insert && present) {
            result = failure(QStringLiteral("Tag %1 bestaat al.").arg(tag));
        } else if (!insert && !present) {
            result = failure(QStringLiteral("Tag %1 niet gevonden.").arg(tag));
        } else if (insert) {
            // The columns stand in another order here, with tag second, so key can't be reused for
            // the insert.
            runBound(db, QStringLiteral("INSERT INTO dosadrtag (dossierid, tag, kl, klnr, contactid) VALUES (?, ?, ?, ?, ?)"),
                     {dossier, tag, kl, klnr, contactId}, "storing a tag");
            result = okResult();
        } else {
            runBound(db, QStringLiteral("DELETE FROM dosadrtag WHERE ") + where, key, "removing a tag");
            result = okResult();
        }
    });
    c.setRecord(c.resultOrdinal(), *result);
}

// D_ADR_ControleDubbeleBTW(pKL, pKLNR, pBTWNR): xWarn the number of other relations of the
// kind with this VAT number (dots and blanks not counted), Par1 one line per relation.
void duplicateVat(Call &c)
{
    if (!needsDossier(c))
        return;
    // The text sent and the stored column are reduced in the same way: "be 0477.123.402" and
    // "BE0477.123.402" both become BE0477123402. Other characters, such as a hyphen, stay and make
    // a difference.
    QString vat = c.inString(2).toUpper();
    vat.remove(QLatin1Char('.')).remove(QLatin1Char(' '));
    auto result = okResult();
    // An empty number is not compared, since each relation of the kind without a VAT number would
    // then count as a duplicate.
    if (!vat.isEmpty()) {
        // The relation itself is left out by its number. That needs the stored form: "000004"
        // differs from "000004/000", so the relation would otherwise be reported as its own
        // duplicate.
        QSqlQuery q = runBound(c.server.storage().db(),
                               QStringLiteral("SELECT kl, klnr, naam1, gem FROM dosadr WHERE dossierid = ? AND kl = ? "
                                              "AND klnr <> ? AND replace(replace(upper(btwnr), '.', ''), ' ', '') = ? "
                                              "ORDER BY klnr"),
                               {c.session->dossierId, c.inString(0).trimmed(), storedNumber(c.inString(1)), vat},
                               "checking VAT numbers");
        QStringList lines;
        while (q.next())
            lines << QStringLiteral("%1 %2 %3, %4")
                         .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString());
        result->xWarn = int(lines.size());
        // The lines are separated by a carriage return, with none after the last, so a single
        // match gives one line without a separator.
        result->Par1 = lines.join(u'\r');
    }
    c.setRecord(c.resultOrdinal(), *result);
}

// D_PEPPOL_IDLookup(pSoort, pSel).
void peppolLookup(Call &c)
{
    // The lookup names no dossier, because the participants are shared. Lowering both sides makes
    // the case of the id irrelevant.
    QSqlQuery q = runBound(c.server.storage().db(),
                           QStringLiteral("SELECT doctypes FROM peppolparticipants WHERE lower(participant) = lower(?)"),
                           {c.inString(1).trimmed()}, "looking up a PEPPOL id");
    std::unique_ptr<TResult> result;
    // There are three outcomes: an unknown id is a failure, a participant with document types is a
    // success with those types in Par1, and one registered without types is an okResult whose xErr
    // is set to 1. The demo participant 0208:0410987614 gives the third.
    if (!q.next()) {
        result = failure(QStringLiteral("PEPPOL id %1 is niet geregistreerd.").arg(c.inString(1).trimmed()));
    } else {
        result = okResult();
        result->Par1 = q.value(0).toString();
        if (result->Par1.isEmpty())
            result->xErr = 1;
    }
    c.setRecord(c.resultOrdinal(), *result);
}

// D_Zipcodes_Get(pSel, pIsoAfk, pOrder, out pResult): the postcodes whose code or
// municipality matches the pattern, of one country or of all.
void zipcodesGet(Call &c)
{
    ksb::datasnap::TFDJSONDataSets sets;
    if (refuseReadWithoutDossier(c))
        return;
    QString pattern = c.inString(0).trimmed();
    // An empty pattern stands for everything. Otherwise the wildcards have to come from the
    // caller: with the demo towns "90%" finds 9000, 9030 and both municipalities of 9050, while
    // "90" finds nothing.
    if (pattern.isEmpty())
        pattern = QStringLiteral("%");
    const QString iso = c.inString(1).trimmed();
    // The pattern is bound twice, once per LIKE. The parentheses around the OR are needed: AND
    // binds tighter, so without them the dossier would limit only the postcode half and the
    // country only the municipality half.
    QString sql = QStringLiteral("SELECT isoafk, pc, gem FROM doszipcodes WHERE dossierid = ? AND "
                                 "(lower(pc) LIKE lower(?) OR lower(gem) LIKE lower(?))");
    QVariantList values = {c.session->dossierId, pattern, pattern};
    if (!iso.isEmpty()) {
        sql += QStringLiteral(" AND isoafk = ?");
        values << iso;
    }
    sql += QStringLiteral(" ORDER BY pc, gem, isoafk");
    QSqlQuery q = runBound(c.server.storage().db(), sql, values, "reading the postcodes");
    auto table = std::make_unique<TFDMemTable>();
    // The fields are defined before Open and the rows are added after it. Their order must follow
    // the SELECT, because the loop below copies query column i into field i.
    table->AddField(QStringLiteral("isoafk"), FieldType::String, 2);
    table->AddField(QStringLiteral("pc"), FieldType::String, 10);
    table->AddField(QStringLiteral("gem"), FieldType::String, 60);
    table->Open();
    while (q.next()) {
        table->Append();
        for (int i = 0; i < 3; ++i)
            table->Fields(i).SetAsVariant(q.value(i));
        table->Post();
    }
    // Appending leaves the cursor on the last row; this puts it back at the start for whoever
    // reads the table next.
    table->First();
    // Ownership passes to sets here, so table can't be used after this line.
    sets.Add(QStringLiteral("ZIPCODES"), std::move(table));
    answerDataSets(c, sets);
}

// The comparison is exact, so iso must be in capitals, the form in which the handlers here store
// it.
bool countryExists(QSqlDatabase db, int dossier, const QString &iso)
{
    return exists(db, QStringLiteral("SELECT 1 FROM doslanden WHERE dossierid = ? AND isoafk = ?"), {dossier, iso});
}

// D_Zipcodes_InsertDelete(pMode, pIsoAfk, pPC, pGem).
void zipcodesInsertDelete(Call &c)
{
    if (!needsLevel(c, LevelUser))
        return;
    const QString mode = c.inString(0).trimmed();
    const QString iso = c.inString(1).trimmed().toUpper();
    const QString pc = c.inString(2).trimmed();
    const QString gem = c.inString(3).trimmed();
    const int dossier = c.session->dossierId;
    std::unique_ptr<TResult> result;
    c.server.storage().writeTransaction([&](QSqlDatabase db) {
        const QVariantList key = {dossier, iso, pc, gem};
        // Looked up before the mode is examined, as both modes need it: an insert refuses a row
        // that is there, a delete one that isn't.
        const bool present = exists(
            db, QStringLiteral("SELECT 1 FROM doszipcodes WHERE dossierid = ? AND isoafk = ? AND pc = ? AND gem = ?"), key);
        if (mode == QLatin1String("I")) {
            // The first condition that holds gives the message. A postcode of 8 characters passes
            // and one of 9 is refused. Both limits lie within the 10 and 60 that zipcodesGet
            // reserves for its fields, so an accepted row fits there.
            if (iso.isEmpty() || pc.isEmpty() || gem.isEmpty())
                result = failure(QStringLiteral("Postcode, gemeente en land zijn verplicht."));
            else if (pc.size() > 8 || gem.size() > 30)
                result = failure(QStringLiteral("Postcode (8) of gemeente (30) te lang."));
            else if (!countryExists(db, dossier, iso))
                result = failure(QStringLiteral("Land %1 bestaat niet.").arg(iso));
            else if (present)
                result = failure(QStringLiteral("Postcode %1 %2 bestaat al.").arg(pc, gem));
            else {
                runBound(db, QStringLiteral("INSERT INTO doszipcodes (dossierid, isoafk, pc, gem) VALUES (?, ?, ?, ?)"), key,
                         "storing a postcode");
                result = okResult();
            }
        } else if (mode == QLatin1String("D")) {
            // A delete needs no checks on length or country: it removes only the row that matches
            // all four key values exactly.
            if (!present) {
                result = failure(QStringLiteral("Postcode %1 %2 niet gevonden.").arg(pc, gem));
            } else {
                runBound(db, QStringLiteral("DELETE FROM doszipcodes WHERE dossierid = ? AND isoafk = ? AND pc = ? AND gem = ?"),
                         key, "removing a postcode");
                result = okResult();
            }
        } else {
            result = failure(QStringLiteral("Onbekende actie %1.").arg(mode));
        }
    });
    c.setRecord(c.resultOrdinal(), *result);
}

// D_Landen_InsertUpdate(pMode, pIsoAfk, pLand, pLand2 .. pLand10, pEU).
void countryInsertUpdate(Call &c)
{
    if (!needsLevel(c, LevelUser))
        return;
    const QString mode = c.inString(0).trimmed();
    const QString iso = c.inString(1).trimmed().toUpper();
    QStringList names;
    // Parameters 2 to 11 are the ten names, in the order of the columns land, land2 to land10.
    // Only the first is required; the others may be empty and are stored that way.
    for (int i = 2; i <= 11; ++i)
        names << c.inString(i).trimmed();
    // Anything other than J, in either case, becomes N, so this handler writes only those two
    // values.
    const QString eu = c.inString(12).trimmed().toUpper() == QLatin1String("J") ? QStringLiteral("J") : QStringLiteral("N");
    // The length is tested first, so that at(0) and at(1) are known to exist.
    if (iso.size() != 2 || !iso.at(0).isLetter() || !iso.at(1).isLetter())
        return c.setRecord(c.resultOrdinal(), *failure(QStringLiteral("De ISO-afkorting moet uit 2 letters bestaan.")));
    if (names.first().isEmpty())
        return c.setRecord(c.resultOrdinal(), *failure(QStringLiteral("Geen naam opgegeven.")));
    const int dossier = c.session->dossierId;
    std::unique_ptr<TResult> result;
    c.server.storage().writeTransaction([&](QSqlDatabase db) {
        const bool present = countryExists(db, dossier, iso);
        // The eu flag and the ten names make eleven values. The insert puts dossier and iso in
        // front of them and the update puts them behind, for its WHERE clause. Both end up with
        // thirteen, matching their question marks.
        QVariantList values = {eu};
        for (const QString &n : names)
            values << n;
        if (mode == QLatin1String("I")) {
            if (present) {
                result = failure(QStringLiteral("Land %1 bestaat al.").arg(iso));
                return;
            }
            values = QVariantList{dossier, iso} + values;
            runBound(db, QStringLiteral("INSERT INTO doslanden (dossierid, isoafk, eu, land, land2, land3, land4, land5, "
                                        "land6, land7, land8, land9, land10) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     values, "storing a country");
        } else if (mode == QLatin1String("U")) {
            if (!present) {
                result = failure(QStringLiteral("Land %1 niet gevonden.").arg(iso));
                return;
            }
            values << dossier << iso;
            runBound(db, QStringLiteral("UPDATE doslanden SET eu = ?, land = ?, land2 = ?, land3 = ?, land4 = ?, land5 = ?, "
                                        "land6 = ?, land7 = ?, land8 = ?, land9 = ?, land10 = ? WHERE dossierid = ? "
                                        "AND isoafk = ?"),
                     values, "changing a country");
        } else {
            result = failure(QStringLiteral("Onbekende actie %1.").arg(mode));
            return;
        }
        // Reached only after the insert or update has run; the refusing branches have returned by
        // then.
        result = okResult();
    });
    c.setRecord(c.resultOrdinal(), *result);
}

// D_Landen_Delete(pIsoAfk): refused while relations of the dossier use the country.
void countryDelete(Call &c)
{
    if (!needsLevel(c, LevelUser))
        return;
    const QString iso = c.inString(0).trimmed().toUpper();
    const int dossier = c.session->dossierId;
    std::unique_ptr<TResult> result;
    c.server.storage().writeTransaction([&](QSqlDatabase db) {
        if (!countryExists(db, dossier, iso)) {
            result = failure(QStringLiteral("Land %1 niet gevonden.").arg(iso));
            return;
        }
        // The rows are counted instead of merely tested for, because the message gives the number.
        // Counting and deleting share one transaction, so they see the same relations.
        QSqlQuery q = runBound(db, QStringLiteral("SELECT COUNT(*) FROM dosadr WHERE dossierid = ? AND isoland = ?"),
                               {dossier, iso}, "checking a country");
        const int used = q.next() ? q.value(0).toInt() : 0;
        if (used > 0) {
            result = failure(QStringLiteral("Land %1 wordt gebruikt door %2 adres(sen).").arg(iso).arg(used));
            return;
        }
        runBound(db, QStringLiteral("DELETE FROM doslanden WHERE dossierid = ? AND isoafk = ?"), {dossier, iso},
                 "removing a country");
        result = okResult();
    });
    c.setRecord(c.resultOrdinal(), *result);
}

void seedDemo(QSqlDatabase db)
{
    // Any postcode counts as proof that the demo data is in, which protects later changes to
    // countries and relations. While there is none, for example because doslanden has no dossiers
    // yet, the seeding runs again at the next installation, so the statements below must bear
    // repeating.
    if (exists(db, QStringLiteral("SELECT 1 FROM doszipcodes"), {}))
        return;
    // Without this, SQLite would commit each of the many statements below by itself, which is slow
    // and could leave the seeding half done.
    db.transaction();
    // The lambda holds a copy of db, but copies of a QSqlDatabase share one connection, so its
    // statements belong to the transaction just opened.
    const auto run = [db](const QString &sql, const QVariantList &values) {
        runBound(db, sql, values, "seeding the countries and postcodes");
    };
    // The EU member states in Dutch, French, English and German.
    struct Country {
        const char *iso, *nl, *fr, *en, *de;
    };
    const Country eu[] = {
        {"AT", "Oostenrijk", "Autriche", "Austria", "Österreich"},
        {"BE", "België", "Belgique", "Belgium", "Belgien"},
        {"BG", "Bulgarije", "Bulgarie", "Bulgaria", "Bulgarien"},
        {"CY", "Cyprus", "Chypre", "Cyprus", "Zypern"},
        {"CZ", "Tsjechië", "Tchéquie", "Czechia", "Tschechien"},
        {"DE", "Duitsland", "Allemagne", "Germany", "Deutschland"},
        {"DK", "Denemarken", "Danemark", "Denmark", "Dänemark"},
        {"EE", "Estland", "Estonie", "Estonia", "Estland"},
        {"ES", "Spanje", "Espagne", "Spain", "Spanien"},
        {"FI", "Finland", "Finlande", "Finland", "Finnland"},
        {"FR", "Frankrijk", "France", "France", "Frankreich"},
        {"GR", "Griekenland", "Grèce", "Greece", "Griechenland"},
        {"HR", "Kroatië", "Croatie", "Croatia", "Kroatien"},
        {"HU", "Hongarije", "Hongrie", "Hungary", "Ungarn"},
        {"IE", "Ierland", "Irlande", "Ireland", "Irland"},
        {"IT", "Italië", "Italie", "Italy", "Italien"},
        {"LT", "Litouwen", "Lituanie", "Lithuania", "Litauen"},
        {"LU", "Luxemburg", "Luxembourg", "Luxembourg", "Luxemburg"},
        {"LV", "Letland", "Lettonie", "Latvia", "Lettland"},
        {"MT", "Malta", "Malte", "Malta", "Malta"},
        {"NL", "Nederland", "Pays-Bas", "Netherlands", "Niederlande"},
        {"PL", "Polen", "Pologne", "Poland", "Polen"},
        {"PT", "Portugal", "Portugal", "Portugal", "Portugal"},
        {"RO", "Roemenië", "Roumanie", "Romania", "Rumänien"},
        {"SE", "Zweden", "Suède", "Sweden", "Schweden"},
        {"SI", "Slovenië", "Slovénie", "Slovenia", "Slowenien"},
        {"SK", "Slowakije", "Slovaquie", "Slovakia", "Slowakei"},
    };
    // Only dossiers that already have a country get the list. The ids are collected first, so the
    // query has been read to its end before rows are written to the same table.
    QSqlQuery dossiers = runBound(db, QStringLiteral("SELECT DISTINCT dossierid FROM doslanden"), {}, "reading dossiers");
    QList<int> ids;
    while (dossiers.next())
        ids << dossiers.value(0).toInt();
    for (int id : ids) {
        for (const Country &k : eu) {
            // The names contain accented letters and are converted from UTF-8; for the plain ISO
            // codes QLatin1String is enough.
            const QVariantList names = {QString::fromUtf8(k.nl), QString::fromUtf8(k.fr), QString::fromUtf8(k.en),
                                        QString::fromUtf8(k.de)};
            // Both statements take the four names first and then dossier and code, so the values
            // have the same order in either case. The update leaves land5 to land10 of an existing
            // row alone.
            if (countryExists(db, id, QLatin1String(k.iso)))
                run(QStringLiteral("UPDATE doslanden SET land = ?, land2 = ?, land3 = ?, land4 = ?, eu = 'J' "
                                   "WHERE dossierid = ? AND isoafk = ?"),
                    names + QVariantList{id, QLatin1String(k.iso)});
            else
                run(QStringLiteral("INSERT INTO doslanden (land, land2, land3, land4, dossierid, isoafk, eu) "
                                   "VALUES (?, ?, ?, ?, ?, ?, 'J')"),
                    names + QVariantList{id, QLatin1String(k.iso)});
        }
        // Fills in only the German name, and only in a dossier that already has the country; the
        // eu flag stays as it is.
        run(QStringLiteral("UPDATE doslanden SET land4 = 'Vereinigte Staaten' WHERE dossierid = ? AND isoafk = 'US'"), {id});
        // The demo towns, and a postcode shared by two municipalities.
        const char *const towns[][3] = {
            {"BE", "9000", "Gent"},      {"BE", "9050", "Gentbrugge"}, {"BE", "9050", "Ledeberg"},
            {"BE", "9030", "Mariakerke"}, {"BE", "2000", "Antwerpen"},  {"BE", "1000", "Brussel"},
            {"BE", "3000", "Leuven"},    {"BE", "8000", "Brugge"},     {"BE", "3500", "Hasselt"},
            {"BE", "2800", "Mechelen"},  {"BE", "9300", "Aalst"},      {"NL", "5611", "Eindhoven"},
            {"FR", "75001", "Paris"},    {"US", "10001", "New York"}};
        for (const auto &t : towns)
            run(QStringLiteral("INSERT OR IGNORE INTO doszipcodes (dossierid, isoafk, pc, gem) VALUES (?, ?, ?, ?)"),
                {id, QLatin1String(t[0]), QLatin1String(t[1]), QLatin1String(t[2])});
    }
    // Demo BV: prospects, whose new relations start from the template relation 000001 (its
    // VAT liability "?": each prospect's own is filled in).
    if (ids.contains(1) && !exists(db, QStringLiteral("SELECT 1 FROM dossa WHERE dossierid = 1 AND afk = 'P'"), {})) {
        // profnr holds the template's number in its stored form, the same as in the insert below.
        // The template takes part in the numbering: with no other prospects, nextNumber gives
        // 000002.
        run(QStringLiteral("INSERT INTO dossa (dossierid, afk, oms, scolor, aans, profnr, bijkoms1) VALUES "
                           "(1, 'P', 'Prospecten', 16744448, 'N', '000001/000', 'Bron')"),
            {});
        run(QStringLiteral("INSERT OR IGNORE INTO dosadr (dossierid, kl, klnr, naam1, pc, gem, isoland, munt, btwp, taal, "
                           "betvw, bijkzone1, doslocked) VALUES (1, 'P', '000001/000', 'Sjabloon prospect', '9000', 'Gent', "
                           "'BE', 'EUR', '?', 100, 2, 'Beurs', 'J')"),
            {});
        // Contact 0 is also the number storeRelation writes, so changing the template with a
        // contact record replaces this row.
        run(QStringLiteral("INSERT OR IGNORE INTO doscontacts (dossierid, kl, klnr, contactid, naam, mailing, mailingtype) "
                           "VALUES (1, 'P', '000001/000', 0, 'Sjabloon prospect', 'J', 'E')"),
            {});
    }
    // The PEPPOL network: demo customers 4 and 5 receive invoices, customer 6 is registered
    // without document types.
    const char *const participants[][2] = {
        {"0208:0477123402", "Factuur (UBL BIS Billing 3.0)\rCreditnota (UBL BIS Billing 3.0)"},
        {"0208:0888001247", "Factuur (UBL BIS Billing 3.0)"},
        {"0208:0410987614", ""}};
    // The document types are stored as one text with carriage returns between them, and
    // peppolLookup passes it on unchanged in Par1.
    for (const auto &p : participants)
        run(QStringLiteral("INSERT OR IGNORE INTO peppolparticipants (participant, doctypes) VALUES (?, ?)"),
            {QLatin1String(p[0]), QString::fromUtf8(p[1])});
    // Customers 4 to 6 carry VAT numbers with a valid check number (the first is known
    // to the VIES stand-in).
    const char *const vat[][2] = {{"000004/000", "BE0477.123.402"}, {"000005/000", "BE0888.001.247"},
                                  {"000006/000", "BE0410.987.614"}};
    for (const auto &v : vat)
        run(QStringLiteral("UPDATE dosadr SET btwnr = ? WHERE dossierid = 1 AND kl = 'K' AND klnr = ?"),
            {QLatin1String(v[1]), QLatin1String(v[0])});
    // Needs the VAT numbers set just above. substr counts from 1, so 3 drops the country letters:
    // BE0477.123.402 gives 0477.123.402, then 0477123402, and in the end 0208:0477123402, the
    // first participant above. Customer 6 isn't in the list, so its peppolid isn't set here.
    run(QStringLiteral("UPDATE dosadr SET peppolid = '0208:' || replace(substr(btwnr, 3), '.', '') WHERE dossierid = 1 AND kl = 'K' "
                       "AND klnr IN ('000004/000', '000005/000')"),
        {});
    db.commit();
}

} // namespace

// Only the postcode and participant tables are made here. With demo data, doslanden, dosadr,
// doscontacts and dossa must exist before this call, since seedDemo reads or writes them at once.
void installRelationWrites(StandinServer &server)
{
    QSqlDatabase db = server.storage().db();
    runSchema(db, kSchema, "creating the postcode tables");
    if (server.options().demo)
        seedDemo(db);
    server.addHandler(QStringLiteral("D_ADR_InsertUpdate"), insertUpdate);
    server.addHandler(QStringLiteral("D_BerekenNieuwKLNR"), [](Call &c) {
        // Without an open dossier there is no next number: the answer is empty.
        if (!c.session || c.session->dossierId <= 0) {
            c.setString(c.resultOrdinal(), QString());
            return;
        }
        // Nothing is reserved: two clients can be given the same number, and storeRelation then
        // refuses the second one that stores it. Sending an empty number avoids this, as it is
        // then computed within the storing transaction.
        c.setString(c.resultOrdinal(), nextNumber(c.server.storage().db(), c.session->dossierId, c.inString(0).trimmed()));
    });
    // The lambda fixes the action, so adding and removing share one function with its checks.
    server.addHandler(QStringLiteral("D_ADR_TAG_Insert"), [](Call &c) { changeTag(c, true); });
    server.addHandler(QStringLiteral("D_ADR_TAG_Delete"), [](Call &c) { changeTag(c, false); });
    server.addHandler(QStringLiteral("D_ADR_ControleDubbeleBTW"), duplicateVat);
    server.addHandler(QStringLiteral("D_PEPPOL_IDLookup"), peppolLookup);
    server.addHandler(QStringLiteral("D_Zipcodes_Get"), zipcodesGet);
    server.addHandler(QStringLiteral("D_Zipcodes_InsertDelete"), zipcodesInsertDelete);
    server.addHandler(QStringLiteral("D_Landen_InsertUpdate"), countryInsertUpdate);
    server.addHandler(QStringLiteral("D_Landen_Delete"), countryDelete);
}

} // namespace ksb::standin
