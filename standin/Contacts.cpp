/*
 * Adds, changes and deletes the contact persons of a relation, which are keyed by dossier, kl,
 * klnr and a contact number, with their tags in a second table. Insert and edit share one path:
 * check the level, validate the record, run the write in a transaction, then send its result as
 * the answer. Delete takes plain parameters and follows the same order by itself. The dossier
 * comes from the session, not from the caller's input. Expected refusals, such as an unknown
 * relation, travel back as failure results.
 */
#include "Contacts.h"
#include "Answers.h"

#include "StandinServer.h"

#include "DOS500Objects.h"
#include "Record.h"

#include <QSqlQuery>

#include <functional>

namespace ksb::standin {

namespace {

bool exists(QSqlDatabase db, const QString &sql, const QVariantList &values)
{
    QSqlQuery q = runBound(db, sql, values, "looking up a contact");
    return q.next();
}

bool contactExists(QSqlDatabase db, int dossier, const QString &kl, const QString &klnr, int contactId)
{
    return exists(db, QStringLiteral("SELECT 1 FROM doscontacts WHERE dossierid = ? AND kl = ? AND klnr = ? AND contactid = ?"),
                  {dossier, kl, klnr, contactId});
}

// The stored fields of a contact, in the order of kContactFields.
QVariantList contactFields(const TADRContact &c)
{
    // The values are bound by position, so this order, the column list below and the placeholders
    // in the insert must change together.
    return {c.Naam, c.TelNr, c.FaxNr, c.GsmNr, c.EmailAdres, c.Mailing, c.Mailingtype, c.Epw, c.ECanOrder, c.Commentaar};
}
// The edit splits this text on a comma plus one space, so that separator must stay exact.
const char *const kContactFields = "naam, telnr, faxnr, gsmnr, emailadres, mailing, mailingtype, epw, ecanorder, commentaar";

// The contact record of a write; answers a failure and returns nullptr when it is missing
// or names no relation.
TADRContact *contactOf(Call &c, std::unique_ptr<ksb::datasnap::Record> &record)
{
    // The cast gives nullptr both for an absent record and for one of another type, so a single
    // test covers both. The returned pointer still belongs to `record`, which must outlive its
    // use.
    auto *contact = dynamic_cast<TADRContact *>(record.get());
    if (!contact || contact->KL.trimmed().isEmpty() || contact->KLnr.trimmed().isEmpty()) {
        c.setRecord(c.resultOrdinal(), *failure(QStringLiteral("Geen contactpersoon ontvangen.")));
        return nullptr;
    }
    if (contact->Naam.trimmed().isEmpty()) {
        c.setRecord(c.resultOrdinal(), *failure(QStringLiteral("Geen naam ingevuld.")));
        return nullptr;
    }
    return contact;
}

// The write of a contact record, run in one write transaction once the level and the
// record are checked; `write` answers with its result.
using ContactWrite =
    std::function<std::unique_ptr<TResult>(QSqlDatabase db, const TADRContact &contact, int dossier, const QString &kl,
                                           const QString &klnr)>;
void writeContact(Call &c, const ContactWrite &write)
{
    if (!needsLevel(c, LevelUser))
        return;
    auto record = c.inRecord(0);
    TADRContact *contact = contactOf(c, record);
    if (!contact)
        return;
    std::unique_ptr<TResult> result;
    // The callback only fills `result`; the answer is set once the transaction call has returned.
    // Both writers get the relation key trimmed, so they look up and store the same form.
    c.server.storage().writeTransaction([&](QSqlDatabase db) {
        result = write(db, *contact, c.session->dossierId, contact->KL.trimmed(), contact->KLnr.trimmed());
    });
    c.setRecord(c.resultOrdinal(), *result);
}

// D_CONTACT_Insert(pContact).
std::unique_ptr<TResult> insertContact(QSqlDatabase db, const TADRContact &contact, int dossier, const QString &kl,
                                       const QString &klnr)
{
    if (!exists(db, QStringLiteral("SELECT 1 FROM dosadr WHERE dossierid = ? AND kl = ? AND klnr = ?"), {dossier, kl, klnr}))
        return failure(QStringLiteral("Relatie %1 %2 niet gevonden.").arg(kl, klnr));
    // Numbers count per relation: without contacts the new one gets 1, with 0, 1 and 3 present it
    // gets 4. Number 0 is therefore never handed out here; the delete treats it as the primary
    // contact.
    QSqlQuery next = runBound(db, QStringLiteral("SELECT COALESCE(MAX(contactid), 0) + 1 FROM doscontacts "
                                                 "WHERE dossierid = ? AND kl = ? AND klnr = ?"),
                              {dossier, kl, klnr}, "numbering a contact");
    const int id = next.next() ? next.value(0).toInt() : 1;
    // Fourteen placeholders: four key values followed by the ten contact fields.
    runBound(db,
             QStringLiteral("INSERT INTO doscontacts (dossierid, kl, klnr, contactid, %1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
                            "?, ?, ?, ?, ?, ?)")
                 .arg(QLatin1String(kContactFields)),
             QVariantList{dossier, kl, klnr, id} + contactFields(contact), "storing a contact");
    // Tags are trimmed, and blanks and repeats are skipped regardless of case, the first spelling
    // winning: " VIP", "vip" and "" store the single row "VIP".
    QStringList stored;
    for (const QString &raw : contact.Tags) {
        const QString tag = raw.trimmed();
        if (tag.isEmpty() || stored.contains(tag, Qt::CaseInsensitive))
            continue;
        stored << tag;
        runBound(db, QStringLiteral("INSERT INTO dosadrtag (dossierid, tag, kl, klnr, contactid) VALUES (?, ?, ?, ?, ?)"),
                 {dossier, tag, kl, klnr, id}, "storing a tag");
    }
    return okResult();
}

// D_CONTACT_Edit(pContact).
std::unique_ptr<TResult> editContact(QSqlDatabase db, const TADRContact &contact, int dossier, const QString &kl,
                                     const QString &klnr)
{
    // An UPDATE that matches no row is not an SQL error, so without this check an unknown contact
    // would be answered as changed.
    if (!contactExists(db, dossier, kl, klnr, contact.ContactId))
        return failure(QStringLiteral("Contactpersoon %1 van %2 %3 niet gevonden.").arg(contact.ContactId).arg(kl, klnr));
    QStringList sets;
    for (const QString &f : QString::fromLatin1(kContactFields).split(QStringLiteral(", ")))
        sets << f + QStringLiteral(" = ?");
    // The field values are bound before the key, the reverse of the insert, because SET precedes
    // WHERE.
    runBound(db,
             QStringLiteral("UPDATE doscontacts SET %1 WHERE dossierid = ? AND kl = ? AND klnr = ? AND contactid = ?")
                 .arg(sets.join(QStringLiteral(", "))),
             contactFields(contact) + QVariantList{dossier, kl, klnr, contact.ContactId}, "changing a contact");
    return okResult();
}

// D_CONTACT_Delete(pKL, pKLNR, pContactOms, pContactId).
void deleteContact(Call &c)
{
    if (!needsLevel(c, LevelUser))
        return;
    // The description at index 2 is not read; kl, klnr and the number identify the contact.
    const QString kl = c.inString(0).trimmed();
    const QString klnr = c.inString(1).trimmed();
    const int contactId = c.inInt(3);
    if (contactId == 0)
        return c.setRecord(c.resultOrdinal(), *failure(QStringLiteral("Kan de primaire Contactpersoon niet verwijderen!")));
    const int dossier = c.session->dossierId;
    std::unique_ptr<TResult> result;
    c.server.storage().writeTransaction([&](QSqlDatabase db) {
        if (!contactExists(db, dossier, kl, klnr, contactId)) {
            result = failure(QStringLiteral("Contactpersoon %1 van %2 %3 niet gevonden.").arg(contactId).arg(kl, klnr));
            return;
        }
        // Both tables carry the same four key columns, so one statement text serves them. The tags
        // must go too: the highest number can be given out again after a delete, and a new contact
        // would otherwise inherit them.
        for (const char *table : {"doscontacts", "dosadrtag"})
            runBound(db,
                     QStringLiteral("DELETE FROM %1 WHERE dossierid = ? AND kl = ? AND klnr = ? AND contactid = ?")
                         .arg(QLatin1String(table)),
                     {dossier, kl, klnr, contactId}, "removing a contact");
        result = okResult();
    });
    c.setRecord(c.resultOrdinal(), *result);
}

} // namespace

void installContacts(StandinServer &server)
{
    server.addHandler(QStringLiteral("D_CONTACT_Insert"), [](Call &c) { writeContact(c, insertContact); });
    server.addHandler(QStringLiteral("D_CONTACT_Edit"), [](Call &c) { writeContact(c, editContact); });
    server.addHandler(QStringLiteral("D_CONTACT_Delete"), deleteContact);
}

} // namespace ksb::standin
