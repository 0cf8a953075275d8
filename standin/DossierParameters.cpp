/*
 * Serves the named calls that read and change one dossier's settings: its basic parameters, small
 * reference tables, accesses for outside customers, password, API key and PEPPOL data, plus the
 * updater download. installDossierParameters has to run first, because it creates the tables,
 * copies the system login into the shared systemLogin and ties call names to handlers. A writing
 * handler checks rights, then validates its arguments against the stored rows, then writes and
 * answers once with a result record. Reading handlers answer with a data set, a record or a byte
 * stream. The rows belong to the dossier of the caller's session, so handlers filter on that id
 * rather than on one sent by the client.
 */
#include "DossierParameters.h"
#include "Answers.h"
#include "JobInterface.h"
#include "UpdateCatalogue.h"

#include "BASE500Objects.h"
#include "DOS500Objects.h"
#include "MISC500Objects.h"
#include "UPDATE500Objects.h"
#include "MemTable.h"
#include "MiscFunctions.h"
#include "StandinServer.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFileInfo>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>

namespace ksb::standin {

using ksb::memtable::FieldType;
using ksb::memtable::TFDMemTable;

namespace {

// The keys carry rules the handlers lean on: one access per dossier and customer, one API row and
// one PEPPOL row per dossier, so INSERT OR REPLACE acts as an update there. dospeppolcheck has no
// key on purpose of its use: repeated checks of the same relation add rows instead of replacing
// the earlier outcome.
const char *const kSchema[] = {
    // Other customers of the suite that manage a dossier from outside, with their levels.
    "CREATE TABLE IF NOT EXISTS dosextacc (dossierid INTEGER NOT NULL, clid INTEGER NOT NULL, ksblevel INTEGER NOT "
    "NULL DEFAULT 0, comlevel INTEGER NOT NULL DEFAULT 0, mandataris TEXT NOT NULL DEFAULT 'N', grantedby TEXT NOT "
    "NULL DEFAULT '', PRIMARY KEY (dossierid, clid))",
    // The dossier's key of the HTTP interface and its kind.
    "CREATE TABLE IF NOT EXISTS dosapi (dossierid INTEGER PRIMARY KEY, apikey TEXT NOT NULL DEFAULT '', kind INTEGER "
    "NOT NULL DEFAULT -1)",
    // The dossier's own PEPPOL participant id.
    "CREATE TABLE IF NOT EXISTS dospeppol (dossierid INTEGER PRIMARY KEY, receiverid TEXT NOT NULL DEFAULT '')",
    // The outcome of the PEPPOL checks of the relations, one row per relation and check.
    "CREATE TABLE IF NOT EXISTS dospeppolcheck (dossierid INTEGER NOT NULL, checked REAL NOT NULL, kl TEXT NOT NULL, "
    "klnr TEXT NOT NULL, peppolid TEXT NOT NULL DEFAULT '', status TEXT NOT NULL DEFAULT '')",
};

// Applies to newly made hashes only. The count is written into the stored text and read back by
// dossierPasswordMatches, so changing it leaves existing passwords usable.
constexpr int kHashIterations = 20000;

QSqlDatabase dbOf(Call &c)
{
    return c.server.storage().db();
}

// Steps to the first row only, so it answers whether a match exists and says nothing about how
// many there are. The SQL must return no row when nothing matches; an aggregate such as max()
// always gives one and would make this true every time.
bool found(Call &c, const QString &sql, const QVariantList &values)
{
    return runBound(c, sql, values, "looking up a dossier parameter").next();
}

// The SQL must select a max(). Over zero rows that gives one row holding NULL, which reads as 0,
// so numbering starts at 1; with a highest number of 7 the result is 8. Gaps are not filled, but
// once the highest row is deleted its number is handed out again. The number is not reserved, so
// the caller has to insert it before another writer numbers the same table.
int nextNumber(Call &c, const QString &sql, const QVariantList &values)
{
    QSqlQuery q = runBound(c, sql, values, "numbering a dossier parameter");
    return q.next() ? q.value(0).toInt() + 1 : 1;
}

// The suite's system-administrator account, a setting of the server.
QString systemLogin = QStringLiteral("qvsysadmin");

// The comparison is case-sensitive. An empty setting matches nobody; without that test a session
// with an empty login would pass as the system administrator.
bool isSystemLogin(const Call &c)
{
    return c.session && !systemLogin.isEmpty() && c.session->login == systemLogin;
}

// Creates the numbered row or replaces only its text, so callers need not know whether it exists.
// It dereferences the session, so the caller must have checked that there is one.
void writeParam(Call &c, int nr, const QString &oms)
{
    runBound(c, QStringLiteral("INSERT INTO dospm1 (dossierid, nr, oms) VALUES (?, ?, ?) "
                               "ON CONFLICT (dossierid, nr) DO UPDATE SET oms = excluded.oms"),
             {c.session->dossierId, nr, notNull(oms)}, "storing a dossier parameter");
}

// ---- identity and numbered rows ----

// D_SetBasisParams(pNaam, pAdres, pPostcode, pGemeente, pTel, pFax, pEmail, pBTWopm).
void setBasisParams(Call &c)
{
    if (!needsLevel(c, LevelAdmin))
        return;
    const QString naam = c.inString(0).trimmed();
    // Tested before the first write, so a refused call leaves the earlier parameters as they were.
    // A name of spaces alone counts as empty.
    if (naam.isEmpty())
        return answerResult(c, failure(QStringLiteral("De naam van het dossier mag niet leeg zijn.")));
    // Argument i lands in parameter i + 1: the name in 1 and the VAT number, argument 7, in 8, the
    // row seedDemo reads back. The name is stored trimmed, the other seven as received.
    for (int i = 0; i < 8; ++i)
        writeParam(c, i + 1, i == 0 ? naam : c.inString(i));
    // The name is held twice, in parameter 1 and in the dossiers table, and both must get the same
    // trimmed text.
    runBound(c, QStringLiteral("UPDATE dossiers SET naam = ? WHERE dossierid = ?"), {naam, c.session->dossierId},
             "naming the dossier");
    answerResult(c, okResult());
}

// D_UpdateParam(pNr, pOms).
void updateParam(Call &c)
{
    if (!needsLevel(c, LevelAdmin))
        return;
    const int nr = c.inInt(0);
    if (nr < 1 || nr > 999)
        return answerResult(c, failure(QStringLiteral("Parameter %1 bestaat niet.").arg(nr)));
    // Parameter 1 is the dossier's name, as setBasisParams stores it, so it may not become blank.
    // The other numbers accept empty text, which is how one is cleared.
    if (nr == 1 && c.inString(1).trimmed().isEmpty())
        return answerResult(c, failure(QStringLiteral("De naam van het dossier mag niet leeg zijn.")));
    writeParam(c, nr, c.inString(1));
    answerResult(c, okResult());
}

// ---- reference tables ----

// D_AANS_InsertUpdateDelete(pKind, pOms, pNR).
void salutation(Call &c)
{
    if (!needsLevel(c, LevelAdmin))
        return;
    const int dossier = c.session->dossierId;
    const QString kind = c.inString(0).trimmed().toUpper();
    const QString oms = c.inString(1);
    const int nr = c.inInt(2);
    // The text matters only for adding and changing; a deletion may send it empty. The length is
    // taken before trimming, so 30 letters plus a trailing space are refused.
    if (kind == QLatin1String("I") || kind == QLatin1String("U")) {
        if (oms.trimmed().isEmpty() || oms.size() > 30)
            return answerResult(c, failure(QStringLiteral("Een aanspreking heeft 1 tot 30 tekens.")));
    }
    // Looked up once for the branches below. Adding ignores the outcome, while for other actions a
    // missing number is reported first, even when the action itself is unknown.
    const bool exists = found(c, QStringLiteral("SELECT 1 FROM dosaans WHERE dossierid = ? AND nr = ?"), {dossier, nr});
    if (kind == QLatin1String("I")) {
        // The number sent by the client plays no part in an addition; the new row gets the next
        // one of this dossier.
        const int next = nextNumber(c, QStringLiteral("SELECT max(nr) FROM dosaans WHERE dossierid = ?"), {dossier});
        runBound(c, QStringLiteral("INSERT INTO dosaans (dossierid, nr, oms) VALUES (?, ?, ?)"), {dossier, next, oms},
                 "adding a salutation");
    } else if (!exists) {
        return answerResult(c, failure(QStringLiteral("Aanspreking %1 bestaat niet.").arg(nr)));
    } else if (kind == QLatin1String("U")) {
        runBound(c, QStringLiteral("UPDATE dosaans SET oms = ? WHERE dossierid = ? AND nr = ?"), {oms, dossier, nr},
                 "changing a salutation");
    } else if (kind == QLatin1String("D")) {
        // A relation can point to a salutation from three columns, so the number is searched in
        // all of them. Deleting one in use would leave a relation with a number that no longer has
        // a text.
        if (found(c, QStringLiteral("SELECT 1 FROM dosadr WHERE dossierid = ? AND ? IN (aans1, aans2, aans3)"), {dossier, nr}))
            return answerResult(c, failure(QStringLiteral("De aanspreking wordt door een relatie gebruikt.")));
        runBound(c, QStringLiteral("DELETE FROM dosaans WHERE dossierid = ? AND nr = ?"), {dossier, nr},
                 "deleting a salutation");
    } else {
        return answerResult(c, failure(QStringLiteral("Onbekende actie %1.").arg(kind)));
    }
    answerResult(c, okResult());
}

// Normalises the kind into kl, so " k " becomes "K", and accepts only K and C. The callers use kl
// as part of the row's key and stop on false without answering again, since the refusal has been
// given here.
bool extraFieldKind(Call &c, QString &kl)
{
    kl = c.inString(0).trimmed().toUpper();
    if (kl == QLatin1String("K") || kl == QLatin1String("C"))
        return true;
    return refuseCall(c, QStringLiteral("Onbekende soort extra veld %1.").arg(kl));
}

// D_DOSADRBIJK_Insert(pTabel, pOMS, pDefault, pLengte).
void extraFieldInsert(Call &c)
{
    QString kl;
    // The order matters: the rights are tested first, and the second test fills kl as a side
    // effect, so kl is usable only after both have passed.
    if (!needsLevel(c, LevelAdmin) || !extraFieldKind(c, kl))
        return;
    const QString oms = c.inString(1).trimmed();
    const int length = c.inInt(3);
    if (oms.isEmpty() || oms.size() > 30)
        return answerResult(c, failure(QStringLiteral("Een extra veld heeft een omschrijving van 1 tot 30 tekens.")));
    if (length < 1 || length > 255)
        return answerResult(c, failure(QStringLiteral("De lengte van een extra veld ligt tussen 1 en 255.")));
    const int dossier = c.session->dossierId;
    // Each kind has its own series within the dossier. With fields 1 and 2 for K and none for C,
    // the next K field is 3 and the next C field is 1.
    const int next =
        nextNumber(c, QStringLiteral("SELECT max(volgnr) FROM dosadrbijk WHERE dossierid = ? AND kl = ?"), {dossier, kl});
    runBound(c, QStringLiteral("INSERT INTO dosadrbijk (dossierid, kl, volgnr, oms1, veldlengte) VALUES (?, ?, ?, ?, ?)"),
             {dossier, kl, next, oms, length}, "adding an extra field");
    answerResult(c, okResult());
}

// D_DOSADRBIJK_Update(pTabel, pOMS, pNr) and D_DOSADRBIJK_Delete(pTabel, pNr).
void extraFieldChange(Call &c, bool remove)
{
    QString kl;
    if (!needsLevel(c, LevelAdmin) || !extraFieldKind(c, kl))
        return;
    const int dossier = c.session->dossierId;
    // The number is the last argument of both calls, but an update carries the description in
    // between: position 1 when deleting, 2 when updating. The row is identified by dossier, kind
    // and number together, because the same number can exist for both kinds.
    const int nr = c.inInt(remove ? 1 : 2);
    if (!found(c, QStringLiteral("SELECT 1 FROM dosadrbijk WHERE dossierid = ? AND kl = ? AND volgnr = ?"), {dossier, kl, nr}))
        return answerResult(c, failure(QStringLiteral("Extra veld %1 bestaat niet.").arg(nr)));
    if (remove) {
        runBound(c, QStringLiteral("DELETE FROM dosadrbijk WHERE dossierid = ? AND kl = ? AND volgnr = ?"), {dossier, kl, nr},
                 "deleting an extra field");
    } else {
        const QString oms = c.inString(1).trimmed();
        if (oms.isEmpty() || oms.size() > 30)
            return answerResult(c, failure(QStringLiteral("Een extra veld heeft een omschrijving van 1 tot 30 tekens.")));
        runBound(c, QStringLiteral("UPDATE dosadrbijk SET oms1 = ? WHERE dossierid = ? AND kl = ? AND volgnr = ?"),
                 {oms, dossier, kl, nr}, "changing an extra field");
    }
    answerResult(c, okResult());
}

// D_BV_InsertUpdate(pKind, pBV).
void paymentTermWrite(Call &c)
{
    if (!needsLevel(c, LevelAdmin))
        return;
    const QString kind = c.inString(0).trimmed().toUpper();
    const auto record = c.inRecord(1);
    // bv only borrows from record, so record must stay alive until the last use of bv. The cast
    // gives null both for an absent record and for one of another class, and one test below covers
    // the two.
    const auto *bv = dynamic_cast<const TBV *>(record.get());
    if (!bv)
        return answerResult(c, failure(QStringLiteral("Geen betalingsvoorwaarde ontvangen.")));
    if (bv->OMS.trimmed().isEmpty())
        return answerResult(c, failure(QStringLiteral("De omschrijving van de betalingsvoorwaarde mag niet leeg zijn.")));
    if (bv->Dagen < 0 || bv->Dagen > 365)
        return answerResult(c, failure(QStringLiteral("Het aantal dagen ligt tussen 0 en 365.")));
    const int dossier = c.session->dossierId;
    // A start other than the invoice date is the first day of the next month.
    const QString mf = bv->MF.trimmed().toUpper() == QLatin1String("F") ? QStringLiteral("F") : QStringLiteral("M");
    // The order is that of the columns oms to oms10 in both statements below. Values are bound by
    // position, so a text added here needs a column and a question mark at the same place in each
    // statement.
    const QVariantList texts = {notNull(bv->OMS), notNull(bv->OMS2), notNull(bv->OMS3), notNull(bv->OMS4),
                                notNull(bv->OMS5), notNull(bv->OMS6), notNull(bv->OMS7), notNull(bv->OMS8),
                                notNull(bv->OMS9), notNull(bv->OMS10)};
    if (kind == QLatin1String("I")) {
        // The NR in the received record is ignored when adding; it counts only for a change.
        const int nr = nextNumber(c, QStringLiteral("SELECT max(nr) FROM dosbv WHERE dossierid = ?"), {dossier});
        runBound(c, QStringLiteral("INSERT INTO dosbv (dossierid, nr, mf, dagen, oms, oms2, oms3, oms4, oms5, oms6, oms7, "
                                   "oms8, oms9, oms10) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 QVariantList{dossier, nr, mf, bv->Dagen} + texts, "adding a payment term");
    } else if (kind == QLatin1String("U")) {
        if (!found(c, QStringLiteral("SELECT 1 FROM dosbv WHERE dossierid = ? AND nr = ?"), {dossier, bv->NR}))
            return answerResult(c, failure(QStringLiteral("Betalingsvoorwaarde %1 bestaat niet.").arg(bv->NR)));
        // Two values, ten texts and two key values fill the 14 question marks in that order. The
        // key comes last here because of the WHERE, while the INSERT starts with it.
        runBound(c, QStringLiteral("UPDATE dosbv SET mf = ?, dagen = ?, oms = ?, oms2 = ?, oms3 = ?, oms4 = ?, oms5 = ?, "
                                   "oms6 = ?, oms7 = ?, oms8 = ?, oms9 = ?, oms10 = ? WHERE dossierid = ? AND nr = ?"),
                 QVariantList{mf, bv->Dagen} + texts + QVariantList{dossier, bv->NR}, "changing a payment term");
    } else {
        return answerResult(c, failure(QStringLiteral("Onbekende actie %1.").arg(kind)));
    }
    answerResult(c, okResult());
}

// D_BV_Delete(pNR, pBVoms).
void paymentTermDelete(Call &c)
{
    if (!needsLevel(c, LevelAdmin))
        return;
    const int dossier = c.session->dossierId;
    const int nr = c.inInt(0);
    if (!found(c, QStringLiteral("SELECT 1 FROM dosbv WHERE dossierid = ? AND nr = ?"), {dossier, nr}))
        return answerResult(c, failure(QStringLiteral("Betalingsvoorwaarde %1 bestaat niet.").arg(nr)));
    // Relations keep the number of their payment term, so a term in use has to stay. The caller
    // must move those relations to another term first.
    if (found(c, QStringLiteral("SELECT 1 FROM dosadr WHERE dossierid = ? AND betvw = ?"), {dossier, nr}))
        return answerResult(c, failure(QStringLiteral("De betalingsvoorwaarde wordt door een relatie gebruikt.")));
    runBound(c, QStringLiteral("DELETE FROM dosbv WHERE dossierid = ? AND nr = ?"), {dossier, nr}, "deleting a payment term");
    answerResult(c, okResult());
}

// A free code for a new address group: the first one, two or three letters of its name,
// else "G" and a number.
QString newGroupCode(Call &c, const QString &oms)
{
    // Only unaccented Latin letters survive, so digits, spaces and accented letters cannot end up
    // in a code. "École 2" becomes "ÉCOLE 2" and leaves "COLE".
    QString letters;
    for (const QChar ch : oms.toUpper())
        if (ch.isLetter() && ch.unicode() < 128)
            letters += ch;
    // Compares in capitals, so a code stored in small letters also counts as taken.
    const auto taken = [&](const QString &afk) {
        return found(c, QStringLiteral("SELECT 1 FROM dossa WHERE dossierid = ? AND upper(afk) = ?"),
                     {c.session->dossierId, afk});
    };
    // For "Partners" this tries P, then PA, then PAR. A name with fewer letters gives fewer tries,
    // and one without any usable letter, such as "42", goes straight to the numbers.
    for (int n = 1; n <= 3 && n <= letters.size(); ++n)
        if (!taken(letters.left(n)))
            return letters.left(n);
    // Has no upper limit but ends at the first gap, since a dossier has a finite number of groups.
    // With G1 and G2 in use the result is G3.
    for (int n = 1;; ++n)
        if (!taken(QStringLiteral("G%1").arg(n)))
            return QStringLiteral("G%1").arg(n);
}

// D_DOSSA_InsertUpdate(pKind, pSA).
void groupWrite(Call &c)
{
    if (!needsLevel(c, LevelAdmin))
        return;
    const QString kind = c.inString(0).trimmed().toUpper();
    const auto record = c.inRecord(1);
    const auto *sa = dynamic_cast<const TSA *>(record.get());
    if (!sa)
        return answerResult(c, failure(QStringLiteral("Geen adresgroep ontvangen.")));
    if (sa->OMS.trimmed().isEmpty())
        return answerResult(c, failure(QStringLiteral("De naam van de groep mag niet leeg zijn.")));
    const int dossier = c.session->dossierId;
    // Nine values shared by both statements below. The INSERT names dossierid and afk last so that
    // the same two values can be appended there as in the WHERE of the UPDATE.
    const QVariantList values = {notNull(sa->OMS.trimmed()), sa->SColor, notNull(sa->Aans), notNull(sa->profnr),
                                 notNull(sa->Bijkoms1), notNull(sa->Bijkoms2), notNull(sa->Bijkoms3),
                                 notNull(sa->Bijkoms4), notNull(sa->Bijkoms5)};
    if (kind == QLatin1String("I")) {
        // A code is made up only if none was sent. One that was sent is stored in capitals, so
        // "vt" becomes "VT".
        const QString afk = sa->AFK.trimmed().isEmpty() ? newGroupCode(c, sa->OMS) : sa->AFK.trimmed().toUpper();
        // Groups are referred to by this code, so it must be unique within the dossier whatever
        // its case. This also runs for a generated code, which newGroupCode has already found to
        // be free.
        if (found(c, QStringLiteral("SELECT 1 FROM dossa WHERE dossierid = ? AND upper(afk) = ?"), {dossier, afk}))
            return answerResult(c, failure(QStringLiteral("Groep %1 bestaat al.").arg(afk)));
        runBound(c, QStringLiteral("INSERT INTO dossa (oms, scolor, aans, profnr, bijkoms1, bijkoms2, bijkoms3, bijkoms4, "
                                   "bijkoms5, dossierid, afk) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 values + QVariantList{dossier, afk}, "adding an address group");
    } else if (kind == QLatin1String("U")) {
        // Unlike the check for an addition, this one matches the stored spelling exactly. The code
        // itself is never changed here, because relations refer to it.
        const QString afk = sa->AFK.trimmed();
        if (!found(c, QStringLiteral("SELECT 1 FROM dossa WHERE dossierid = ? AND afk = ?"), {dossier, afk}))
            return answerResult(c, failure(QStringLiteral("Groep %1 bestaat niet.").arg(afk)));
        runBound(c, QStringLiteral("UPDATE dossa SET oms = ?, scolor = ?, aans = ?, profnr = ?, bijkoms1 = ?, bijkoms2 = ?, "
                                   "bijkoms3 = ?, bijkoms4 = ?, bijkoms5 = ? WHERE dossierid = ? AND afk = ?"),
                 values + QVariantList{dossier, afk}, "changing an address group");
    } else {
        return answerResult(c, failure(QStringLiteral("Onbekende actie %1.").arg(kind)));
    }
    answerResult(c, okResult());
}

// D_DOSSA_Delete(pAfk).
void groupDelete(Call &c)
{
    if (!needsLevel(c, LevelAdmin))
        return;
    const int dossier = c.session->dossierId;
    const QString afk = c.inString(0).trimmed();
    // Refused even when no relation uses them: K and L are also the relation kinds that
    // peppolCheck selects on.
    if (afk == QLatin1String("K") || afk == QLatin1String("L"))
        return answerResult(c, failure(QStringLiteral("De groepen Klanten en Leveranciers kunnen niet verwijderd worden.")));
    if (!found(c, QStringLiteral("SELECT 1 FROM dossa WHERE dossierid = ? AND afk = ?"), {dossier, afk}))
        return answerResult(c, failure(QStringLiteral("Groep %1 bestaat niet.").arg(afk)));
    // A relation can carry the code in kl or in groep, hence the same value bound twice.
    if (found(c, QStringLiteral("SELECT 1 FROM dosadr WHERE dossierid = ? AND (kl = ? OR groep = ?)"), {dossier, afk, afk}))
        return answerResult(c, failure(QStringLiteral("De groep wordt door een relatie gebruikt.")));
    runBound(c, QStringLiteral("DELETE FROM dossa WHERE dossierid = ? AND afk = ?"), {dossier, afk}, "deleting an address group");
    answerResult(c, okResult());
}

// D_ADRFCAT_Insert(pOms), D_ADRFCAT_Wijzig(pVolgnr, pOms), D_ADRFCAT_Delete(pVolgnr).
void categoryInsert(Call &c)
{
    if (!needsLevel(c, LevelAdmin))
        return;
    const QString oms = c.inString(0).trimmed();
    // The length is measured after trimming, so surrounding spaces do not count towards the 80.
    if (oms.isEmpty() || oms.size() > 80)
        return answerResult(c, failure(QStringLiteral("Een categorie heeft 1 tot 80 tekens.")));
    const int dossier = c.session->dossierId;
    const int next = nextNumber(c, QStringLiteral("SELECT max(volgnr) FROM dosadrfcat WHERE dossierid = ?"), {dossier});
    runBound(c, QStringLiteral("INSERT INTO dosadrfcat (dossierid, volgnr, oms) VALUES (?, ?, ?)"), {dossier, next, oms},
             "adding a category");
    answerResult(c, okResult());
}

void categoryChange(Call &c, bool remove)
{
    if (!needsLevel(c, LevelAdmin))
        return;
    const int dossier = c.session->dossierId;
    // The number comes first in both calls, so one position serves changing and deleting; the text
    // at position 1 is read only for a change.
    const int volgnr = c.inInt(0);
    if (!found(c, QStringLiteral("SELECT 1 FROM dosadrfcat WHERE dossierid = ? AND volgnr = ?"), {dossier, volgnr}))
        return answerResult(c, failure(QStringLiteral("Categorie %1 bestaat niet.").arg(volgnr)));
    if (remove) {
        runBound(c, QStringLiteral("DELETE FROM dosadrfcat WHERE dossierid = ? AND volgnr = ?"), {dossier, volgnr},
                 "deleting a category");
    } else {
        const QString oms = c.inString(1).trimmed();
        if (oms.isEmpty() || oms.size() > 80)
            return answerResult(c, failure(QStringLiteral("Een categorie heeft 1 tot 80 tekens.")));
        runBound(c, QStringLiteral("UPDATE dosadrfcat SET oms = ? WHERE dossierid = ? AND volgnr = ?"), {oms, dossier, volgnr},
                 "changing a category");
    }
    answerResult(c, okResult());
}

// ---- external access ----

// S_GetExtAccList(out pResult): "EXTACC" of the open dossier.
void externalAccessList(Call &c)
{
    if (refuseReadWithoutDossier(c))
        return;
    // The left join keeps an access whose customer has no row, with an empty name, so it can still
    // be seen and removed. The owner column is a constant 'N' because this table holds outside
    // customers only.
    QSqlQuery q = runBound(c,
                           QStringLiteral("SELECT e.clid, coalesce(k.naam, ''), 'N', e.ksblevel, e.comlevel, e.mandataris "
                                          "FROM dosextacc e LEFT JOIN customers k ON k.klantid = e.clid "
                                          "WHERE e.dossierid = ? ORDER BY e.clid"),
                           {c.session->dossierId}, "reading the external accesses");
    // Names and types are matched to the selected columns by position, so the three lists must
    // change together.
    auto table = tableFromQuery(q,
                                {QStringLiteral("CLID"), QStringLiteral("NAME"), QStringLiteral("ISOWNER"),
                                 QStringLiteral("KSBLEVEL"), QStringLiteral("COMLEVEL"), QStringLiteral("MANDATARIS")},
                                {FieldType::Integer, FieldType::String, FieldType::String, FieldType::Integer,
                                 FieldType::Integer, FieldType::String});
    answerDataSet(c, QStringLiteral("EXTACC"), std::move(table));
}

// S_Beheer_Toevoegen and S_Beheer_Wijzigen(pWie, pWelkDossier, pKSBLevel, pComLevel,
// pMandataris).
void externalAccessWrite(Call &c, bool add)
{
    if (!needsLevel(c, LevelAdmin))
        return;
    const int dossier = c.session->dossierId;
    const int clid = c.inInt(0);
    // The client names a dossier, but the level was checked for the open one. Any other id is
    // refused, so rights in one dossier cannot be used to grant access to another.
    if (c.inInt(1) != dossier)
        return answerResult(c, failure(QStringLiteral("Geen toegang.")));
    // The caller's own office does not get a row here; its rights do not come from this table.
    if (clid == c.session->klantId)
        return answerResult(c, failure(QStringLiteral("Uw eigen kantoor heeft al toegang tot dit dossier.")));
    if (!found(c, QStringLiteral("SELECT 1 FROM customers WHERE klantid = ?"), {clid}))
        return answerResult(c, failure(QStringLiteral("Klant %1 bestaat niet.").arg(clid)));
    // Nobody can hand out more than they hold. With an own level of 3, a request for 3 and 2
    // passes, and one for 3 and 4 is refused on the second value. Both levels are judged before
    // anything is written.
    const int own = sessionLevel(c);
    for (const int level : {c.inInt(2), c.inInt(3)}) {
        if (level < 0 || level > 4)
            return answerResult(c, failure(QStringLiteral("Kies een gebruikersniveau.")));
        if (level > own)
            return answerResult(c, failure(QStringLiteral("U kan geen hoger niveau toekennen dan uw eigen niveau.")));
    }
    // Adding and changing are kept apart here, because the statement below would do either without
    // complaint.
    const bool exists = found(c, QStringLiteral("SELECT 1 FROM dosextacc WHERE dossierid = ? AND clid = ?"), {dossier, clid});
    if (add && exists)
        return answerResult(c, failure(QStringLiteral("Klant %1 heeft al toegang tot dit dossier.").arg(clid)));
    if (!add && !exists)
        return answerResult(c, failure(QStringLiteral("Klant %1 heeft geen toegang tot dit dossier.").arg(clid)));
    // A replace drops the old row and writes a new one, so every column has to be supplied; one
    // left out would fall back to its default. grantedby therefore names whoever changed the
    // access last.
    runBound(c, QStringLiteral("INSERT OR REPLACE INTO dosextacc (dossierid, clid, ksblevel, comlevel, mandataris, grantedby) "
                               "VALUES (?, ?, ?, ?, ?, ?)"),
             {dossier, clid, c.inInt(2), c.inInt(3), c.inBool(4) ? QStringLiteral("J") : QStringLiteral("N"), c.session->login},
             "storing an external access");
    answerResult(c, okResult());
}

// S_DeleteExtAcc(pClid).
void externalAccessDelete(Call &c)
{
    if (!needsLevel(c, LevelAdmin))
        return;
    const int dossier = c.session->dossierId;
    // A DELETE that matches nothing succeeds silently, so the row is looked up first to give the
    // client a failure for an unknown customer.
    if (!found(c, QStringLiteral("SELECT 1 FROM dosextacc WHERE dossierid = ? AND clid = ?"), {dossier, c.inInt(0)}))
        return answerResult(c, failure(QStringLiteral("Klant %1 heeft geen toegang tot dit dossier.").arg(c.inInt(0))));
    runBound(c, QStringLiteral("DELETE FROM dosextacc WHERE dossierid = ? AND clid = ?"), {dossier, c.inInt(0)},
             "removing an external access");
    answerResult(c, okResult());
}

// ---- dossier password ----

QByteArray pbkdf2(const QByteArray &secret, const QByteArray &salt, int iterations)
{
    // Computes the first block of PBKDF2 with HMAC-SHA256, so the result is always 32 bytes. The
    // secret is the key of the HMAC, and the message starts as the salt followed by the block
    // number.
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, secret);
    mac.addData(salt);
    // Block number 1 as four bytes, high byte first. The explicit length is needed, since a plain
    // C string would end at the first zero byte and add nothing.
    mac.addData(QByteArray("\0\0\0\1", 4));
    QByteArray u = mac.result();
    QByteArray out = u;
    // The MAC above is already round 1, so the count starts at 1: 20000 iterations do 19999 rounds
    // here, and 1 iteration returns the first MAC unchanged. Each round hashes the previous MAC
    // and folds it into the output with XOR.
    for (int i = 1; i < iterations; ++i) {
        // Clears the message but keeps the key. Without it each round would also hash everything
        // added before.
        mac.reset();
        mac.addData(u);
        u = mac.result();
        for (int j = 0; j < out.size(); ++j)
            out[j] = char(out[j] ^ u[j]);
    }
    return out;
}

// S_Dossiers_ChangePW(pSoort, pNieuwPWReq, pOudPW, pNieuwPW).
void changePassword(Call &c)
{
    if (!needsLevel(c, LevelAdmin))
        return;
    if (c.inString(0).trimmed().toUpper() != QLatin1String("KSB"))
        return answerResult(c, failure(QStringLiteral("Enkel het paswoord van de boekhouding kan gewijzigd worden.")));
    const int dossier = c.session->dossierId;
    QSqlQuery q = runBound(c, QStringLiteral("SELECT pwreq, pwhash FROM dossiers WHERE dossierid = ?"), {dossier},
                           "reading the dossier password");
    if (!q.next())
        return answerResult(c, failure(QStringLiteral("Dossier bestaat niet.")));
    // One letter says which modules ask for the password: J both, B bookkeeping only, C commercial
    // only, anything else neither. An absent value gives an empty text and so counts as neither.
    const QString pwreq = q.value(0).toString().left(1).toUpper();
    const QString stored = q.value(1).toString();
    q.finish();
    const bool bookkeeping = pwreq == QLatin1String("J") || pwreq == QLatin1String("B");
    const bool commercial = pwreq == QLatin1String("J") || pwreq == QLatin1String("C");
    // Only "J" switches the bookkeeping password on; any other text, also an empty one, switches
    // it off.
    const bool on = c.inString(1).trimmed().toUpper() == QLatin1String("J");
    const QString oldDigest = c.inString(2).trimmed();
    const QString newDigest = c.inString(3).trimmed();
    // The old password counts while one is asked for; every try is braked like a login's.
    if (bookkeeping) {
        // Tries are counted under customer and dossier together, along with the peer. The
        // comparison is passed as a function, so the costly hashing is left to the brake to run.
        const auto verdict = c.server.secretBrake().check(
            SecretBrake::Secret::DossierPassword, QStringLiteral("%1/%2").arg(c.session->klantId).arg(dossier), c.peer,
            [&] { return dossierPasswordMatches(stored, oldDigest); });
        // The wait is rounded up to whole seconds and shown as at least 1, so the user is never
        // told to retry too early: 12.3 becomes 13 and 0.2 becomes 1.
        if (verdict.outcome == SecretBrake::Outcome::Braked)
            return answerResult(c, failure(QStringLiteral("Te veel mislukte pogingen. Probeer het over %1 seconden opnieuw.")
                                               .arg(std::max<qint64>(1, qint64(std::ceil(verdict.wait))))));
        if (verdict.outcome != SecretBrake::Outcome::Right)
            return answerResult(c, failure(QStringLiteral("Het oude paswoord is niet correct.")));
    }
    // Passwords arrive as digests, so a blank one is not blank text. It is recognised by comparing
    // with the digest made from the customer number and an empty password. Hex digits may come in
    // either case.
    if (on && newDigest.compare(MD5Hex(QString::number(c.session->klantId), QString()), Qt::CaseInsensitive) == 0)
        return answerResult(c, failure(QStringLiteral("Het nieuwe paswoord mag niet leeg zijn.")));
    // Covers a call that sends no digest at all. Neither test applies when switching off, where no
    // new password is needed.
    if (on && newDigest.isEmpty())
        return answerResult(c, failure(QStringLiteral("Het nieuwe paswoord mag niet leeg zijn.")));
    // Changes only the bookkeeping half of the flag and keeps the commercial half. Switching on
    // turns N into B and C into J; switching off turns J into C and B into N.
    const QString flag = on ? (commercial ? QStringLiteral("J") : QStringLiteral("B"))
                            : (commercial ? QStringLiteral("C") : QStringLiteral("N"));
    // The commercial module keeps the stored password while it asks for one.
    const QString hash = on ? dossierPasswordHash(newDigest) : (commercial ? stored : QString());
    // Flag and hash go in one statement, so the two can never disagree. Going from J to C keeps
    // the stored hash, while going from B to N clears it.
    runBound(c, QStringLiteral("UPDATE dossiers SET pwreq = ?, pwhash = ? WHERE dossierid = ?"),
             {flag, notNull(hash), dossier}, "storing the dossier password");
    auto r = okResult();
    // Returns the flag as it now stands, so the client need not read the dossier again.
    r->Par1 = flag;
    answerResult(c, std::move(r));
}

// ---- API key and PEPPOL ----

// D_API_Get: the key in Par1, the kind in DPar1. Uploading (kind 1) is a user's right:
// below that level the kind reads as at most 0. The key is masked but for the system
// login and for a user who may upload with it, whose client sends it to the interface.
void apiGet(Call &c)
{
    if (!needsDossier(c))
        return;
    const DossierApiKey api = dossierApiKey(dbOf(c), c.session->dossierId);
    auto r = okResult();
    // The cap lowers but never raises: for a caller below user level a stored 1 reads as 0, while
    // 0 and -1 stay as they are.
    const int kind = sessionLevel(c) >= LevelUser ? api.kind : std::min(api.kind, 0);
    // A masked key keeps its length: 20 characters show as the first four and 16 asterisks. Keys
    // of up to four characters are returned whole, because there would be nothing left to mask.
    // Note that kind is the capped value here, so a caller below user level gets the mask even
    // when the dossier allows uploading.
    r->Par1 = isSystemLogin(c) || kind == 1 || api.key.size() <= 4
                  ? api.key
                  : api.key.left(4) + QString(api.key.size() - 4, QLatin1Char('*'));
    r->DPar1 = kind;
    answerResult(c, std::move(r));
}

// D_API_Save(pKey, pKind).
void apiSave(Call &c)
{
    if (!needsDossier(c))
        return;
    // A matter of who is logged in, not of level: a dossier administrator is refused too.
    if (!isSystemLogin(c))
        return answerResult(c, failure(QStringLiteral("Enkel de systeembeheerder kan de API key wijzigen.")));
    const QString key = c.inString(0).trimmed();
    const int kind = c.inInt(1);
    // The range apiGet works with: 1 allows uploading, and -1 is also the column's default.
    if (kind < -1 || kind > 1)
        return answerResult(c, failure(QStringLiteral("Onbekende API rechten %1.").arg(kind)));
    // An empty key is accepted and clears the stored one. The asterisk is refused because apiGet
    // masks with it, so a client that sends back a masked key cannot overwrite the real one.
    if (!key.isEmpty() && (key.size() < 20 || key.contains(QLatin1Char('*'))))
        return answerResult(c, failure(QStringLiteral("Een API key heeft minstens 20 tekens.")));
    runBound(c, QStringLiteral("INSERT OR REPLACE INTO dosapi (dossierid, apikey, kind) VALUES (?, ?, ?)"),
             {c.session->dossierId, key, kind}, "storing the API key");
    answerResult(c, okResult());
}

// S_PEPPOL_ReadReceiverPar(pDossierId, out pResult): "QRY" with the dossier's id.
void peppolReceiver(Call &c)
{
    if (refuseReadWithoutDossier(c))
        return;
    // The id must be that of the open dossier; the query below then uses the session's id.
    if (c.inInt(0) != c.session->dossierId)
        return refuseRead(c, QStringLiteral("Geen toegang."));
    // A row with an empty id is left out, so the client sees no row both when nothing was stored
    // and when the stored id is blank.
    QSqlQuery q = runBound(c, QStringLiteral("SELECT receiverid FROM dospeppol WHERE dossierid = ? AND receiverid <> ''"),
                           {c.session->dossierId}, "reading the PEPPOL id");
    answerDataSet(c, QStringLiteral("QRY"), tableFromQuery(q, {QStringLiteral("peppol_receiver_id")}, {FieldType::String}));
}

// The job's action: each relation's PEPPOL id looked up in the network, archived per check.
std::unique_ptr<TResult> peppolCheck(QSqlDatabase db, int dossierId, const QString &, const TRPars &pars)
{
    // These are fixed SQL literals with their quotes, because the list is pasted into the query
    // text and not bound. Nothing from the parameters themselves may be added to it.
    QStringList kinds;
    if (pars.Par1B)
        kinds << QStringLiteral("'K'");
    if (pars.Par2B)
        kinds << QStringLiteral("'L'");
    auto r = okResult();
    // With neither kind chosen the job succeeds without a summary and archives nothing.
    if (kinds.isEmpty())
        return r;
    // Taken once before the loop, in whole seconds, so the rows of one run share the same moment
    // and can be recognised as belonging together.
    const double now = double(QDateTime::currentSecsSinceEpoch());
    // The left join keeps relations that the network does not know, which the fourth column then
    // tells apart. Ids are compared trimmed and without regard to case.
    QSqlQuery q = runBound(db,
                           QStringLiteral("SELECT a.kl, a.klnr, a.peppolid, p.participant IS NOT NULL, coalesce(p.doctypes, '') "
                                          "FROM dosadr a LEFT JOIN peppolparticipants p ON lower(p.participant) = "
                                          "lower(trim(a.peppolid)) WHERE a.dossierid = ? AND a.kl IN (%1) ORDER BY a.kl, a.klnr")
                               .arg(kinds.join(QLatin1Char(','))),
                           {dossierId}, "checking the relations on PEPPOL");
    int registered = 0, checked = 0;
    while (q.next()) {
        const QString id = q.value(2).toString().trimmed();
        // The order decides the text: a missing id comes before an unknown one, and an unknown one
        // before one without document types. A known participant with an empty document list is
        // registered but gets its own text.
        const QString status = id.isEmpty()           ? QStringLiteral("Geen PEPPOL id")
                               : !q.value(3).toBool() ? QStringLiteral("Niet geregistreerd")
                               : q.value(4).toString().isEmpty() ? QStringLiteral("Geregistreerd, ontvangt geen facturen")
                                                                 : QStringLiteral("Geregistreerd");
        // Counts network membership only, whatever the document types. Three relations, one
        // without an id, one unknown and one registered without document types, give 3 checked and
        // 1 registered.
        registered += q.value(3).toBool() ? 1 : 0;
        ++checked;
        // Inserting while q is still being read works because the rows go to a table that q does
        // not select from.
        runBound(db, QStringLiteral("INSERT INTO dospeppolcheck (dossierid, checked, kl, klnr, peppolid, status) "
                                    "VALUES (?, ?, ?, ?, ?, ?)"),
                 {dossierId, now, q.value(0), q.value(1), id, status}, "archiving a PEPPOL check");
    }
    r->xGood = checked;
    r->Par1 = QStringLiteral("%1 relaties gecontroleerd, %2 geregistreerd op PEPPOL.").arg(checked).arg(registered);
    return r;
}

// ---- updater ----

QString updateFolder(Call &c)
{
    const QString folder = c.server.options().updateFolder;
    // Without a configured folder the builds are expected in "updates" beside the data file: for
    // /data/suite.db that is /data/updates.
    return folder.isEmpty() ? QFileInfo(c.server.options().dataFile).absolutePath() + QStringLiteral("/updates") : folder;
}

// D_GetUpdateProg(out pResult): the stream of the newest active updater build.
void updateProgram(Call &c)
{
    // This call has two outputs: the bytes are the function's own result, and pResult carries the
    // record with the outcome. Every way out has to fill both.
    const int resultAt = c.ordinalOf("pResult");
    // Sets the stream to empty next to the failure, so the client never finds one output without
    // the other.
    const auto refuse = [&](const QString &text) {
        c.setBytes(c.resultOrdinal(), QByteArray());
        c.setRecord(resultAt, *failure(text));
    };
    // A session is enough; no dossier has to be open to fetch the updater.
    if (!c.session)
        return refuse(QStringLiteral("Geen sessie."));
    const QString os = QStringLiteral("Win64");
    const QString app = QStringLiteral("UPD");
    QByteArray content;
    // The catalogue reports trouble by throwing. Neither output is set until the content has been
    // read in full, so an error halfway can still be answered as a clean failure with its text.
    try {
        UpdateCatalogue catalogue(updateFolder(c));
        const auto builds = catalogue.builds(os, app);
        // Searches from the back for the first build that is not a beta, so "newest" rests on the
        // catalogue listing its builds from old to new. With 1, 2 and a beta 3 this picks 2.
        const auto newest = std::find_if(builds.rbegin(), builds.rend(), [](const UpdateBuild &b) { return !b.beta; });
        if (newest == builds.rend())
            return refuse(QStringLiteral("Er is geen versie van QV5 Updates beschikbaar."));
        // The file is asked for by the complete version of the chosen build, so each number is
        // copied from the same entry.
        TQVVersion v;
        v.OSversion = os;
        v.App = app;
        v.QVVersie = newest->qv;
        v.AppVersie = newest->app;
        v.ServerVersie = newest->server;
        v.InterneVersie = newest->intern;
        v.ClientVersie = newest->client;
        v.FileNames = QStringLiteral("QV5UPDATES");
        content = catalogue.file(v);
    } catch (const std::exception &e) {
        return refuse(QString::fromUtf8(e.what()));
    }
    auto r = okResult();
    // Size and SHA-256 of the stream travel in the record, which lets the receiver check that it
    // arrived whole.
    r->DPar1 = double(content.size());
    r->Par1 = QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex());
    c.setBytes(c.resultOrdinal(), content);
    c.setRecord(resultAt, *r);
}

// ---- demo ----

void seedDemo(QSqlDatabase db)
{
    // Any row in dosapi means there is nothing left to do. The demo's own key is the last thing
    // written below, so its presence marks a finished seeding, and a restart neither changes that
    // key nor brings back demo rows that were removed.
    if (runBound(db, QStringLiteral("SELECT 1 FROM dosapi"), {}, "checking the dossier parameters").next())
        return;
    // The second customer, an accounting office that manages the demo dossier from outside.
    runBound(db, QStringLiteral("INSERT OR IGNORE INTO customers (klantid, naam) VALUES (4000, 'Fiduciaire Verbeke')"), {},
             "adding the demo office");
    // Existing rows win: the IGNORE keeps an access that was already set for this customer.
    runBound(db, QStringLiteral("INSERT OR IGNORE INTO dosextacc (dossierid, clid, ksblevel, comlevel, mandataris, grantedby) "
                                "VALUES (1, 4000, 2, 1, 'J', 'demo')"),
             {}, "adding the demo's external access");
    // The demo dossier's PEPPOL id, from its VAT number, known to the network.
    QSqlQuery vat = runBound(db, QStringLiteral("SELECT oms FROM dospm1 WHERE dossierid = 1 AND nr = 8"), {}, "reading the VAT number");
    if (vat.next()) {
        // Drops the two letters of the country, the dots and the outer spaces: "BE 0123.456.789"
        // gives "0123456789" and so the id "0208:0123456789". Spaces inside the number are not
        // removed.
        const QString digits = vat.value(0).toString().mid(2).remove(QLatin1Char('.')).trimmed();
        const QString id = QStringLiteral("0208:") + digits;
        vat.finish();
        runBound(db, QStringLiteral("INSERT OR REPLACE INTO dospeppol (dossierid, receiverid) VALUES (1, ?)"), {id},
                 "adding the demo's PEPPOL id");
        // Known to the network where the server keeps its participants.
        QSqlQuery network = runBound(db, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = "
                                                        "'peppolparticipants'"),
                                     {}, "looking for the PEPPOL participants");
        // The participants table is not created by kSchema, so it may be absent; the demo then has
        // its own id but is not registered. The document types written here are not empty, which
        // is what peppolCheck needs to report a relation as able to receive invoices.
        if (network.next()) {
            network.finish();
            runBound(db, QStringLiteral("INSERT OR IGNORE INTO peppolparticipants (participant, doctypes) VALUES (?, ?)"),
                     {id, QStringLiteral("Factuur (UBL BIS Billing 3.0)\rCreditnota (UBL BIS Billing 3.0)")},
                     "registering the demo on PEPPOL");
        }
    }
    // The demo's users may upload with it (scans, Teamleader and XML imports).
    runBound(db, QStringLiteral("INSERT OR REPLACE INTO dosapi (dossierid, apikey, kind) VALUES (1, ?, 1)"),
             {RandomCode(40)}, "adding the demo's API key");
}

// Lets the start-up run repeatedly on the same database, since SQLite's ALTER TABLE fails on a
// column that exists. A NOT NULL column needs a default in its definition, because the existing
// rows must get a value.
void addColumnIfMissing(QSqlDatabase db, const QString &table, const QString &column, const QString &definition)
{
    // The look-up can bind its names as values, but in the ALTER TABLE they are identifiers and
    // have to be pasted into the text. Pass only names fixed in the code.
    if (!runBound(db, QStringLiteral("SELECT 1 FROM pragma_table_info(?) WHERE name = ?"), {table, column},
                  "reading a table's columns")
             .next())
        runBound(db, QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(table, column, definition), {},
                 "extending a dossier table");
}

} // namespace

DossierApiKey dossierApiKey(QSqlDatabase db, int dossierId)
{
    QSqlQuery q = runBound(db, QStringLiteral("SELECT apikey, kind FROM dosapi WHERE dossierid = ?"), {dossierId},
                           "reading the API key");
    DossierApiKey out;
    // A dossier without a row is no error: the caller then gets the defaults of DossierApiKey.
    if (q.next()) {
        out.key = q.value(0).toString();
        out.kind = q.value(1).toInt();
    }
    return out;
}

// Takes the digest the client sends, not the password. It is trimmed and put in small letters
// before hashing, and dossierPasswordMatches must do exactly the same or no password would match.
// The fresh salt makes two calls with the same digest give different texts.
QString dossierPasswordHash(const QString &digest)
{
    QByteArray salt(16, '\0');
    // Fills the 16 bytes as four 32-bit words from the system's random source. The size of the
    // salt must therefore stay a multiple of 4, or the last bytes would remain zero.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()), salt.size() / 4);
    const QByteArray key = pbkdf2(digest.trimmed().toLower().toUtf8(), salt, kHashIterations);
    // Four parts separated by dollar signs: method, iterations, salt and key. The last three are
    // digits or hex and cannot contain a dollar sign, so splitting gives back exactly four.
    return QStringLiteral("pbkdf2-sha256$%1$%2$%3")
        .arg(kHashIterations)
        .arg(QString::fromLatin1(salt.toHex()), QString::fromLatin1(key.toHex()));
}

// Repeats the hashing with the stored salt and count, then compares. Stored text of any other
// form, including an empty one, matches no digest at all.
bool dossierPasswordMatches(const QString &stored, const QString &digest)
{
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts[0] != QLatin1String("pbkdf2-sha256"))
        return false;
    // Text that is no number reads as 0 and is refused. The upper bound keeps a damaged row from
    // holding the server in the hashing loop.
    const int iterations = parts[1].toInt();
    if (iterations < 1 || iterations > 10'000'000)
        return false;
    const QByteArray key = pbkdf2(digest.trimmed().toLower().toUtf8(), QByteArray::fromHex(parts[2].toLatin1()), iterations);
    const QByteArray expected = QByteArray::fromHex(parts[3].toLatin1());
    // Compared in full whatever the first difference.
    if (key.size() != expected.size())
        return false;
    // Collects the differing bits of all bytes instead of stopping at the first, so the time taken
    // does not tell how much was right. It stays 0 only if every byte is equal.
    char diff = 0;
    for (int i = 0; i < key.size(); ++i)
        diff = char(diff | (key[i] ^ expected[i]));
    return diff == 0;
}

// The order counts: tables and columns come before the handlers that use them, and the demo rows
// come last because they need both the new tables and the added columns' dossiers in place.
void installDossierParameters(StandinServer &server)
{
    // Copied once, so a later change of the option has no effect until this runs again. The
    // variable is shared by the whole process: with two servers, the last one installed sets it
    // for both.
    systemLogin = server.options().systemAdminLogin;
    QSqlDatabase db = server.storage().db();
    runSchema(db, kSchema, "creating the dossier parameter tables");
    // Adds oms2 to oms10. The first text is the column oms, which has no number and is expected to
    // exist already.
    for (int i = 2; i <= 10; ++i)
        addColumnIfMissing(db, QStringLiteral("dosbv"), QStringLiteral("oms%1").arg(i), QStringLiteral("TEXT NOT NULL DEFAULT ''"));
    // The writing handlers look up and then write, for example a max(nr) and then the INSERT of
    // the next number. That holds only if no other writer comes in between, so a new handler of
    // this sort must be wrapped in the same way.
    server.addHandler(QStringLiteral("D_SetBasisParams"), underWriteLock(setBasisParams));
    server.addHandler(QStringLiteral("D_UpdateParam"), underWriteLock(updateParam));
    server.addHandler(QStringLiteral("D_AANS_InsertUpdateDelete"), underWriteLock(salutation));
    server.addHandler(QStringLiteral("D_DOSADRBIJK_Insert"), underWriteLock(extraFieldInsert));
    server.addHandler(QStringLiteral("D_DOSADRBIJK_Update"), underWriteLock([](Call &c) { extraFieldChange(c, false); }));
    server.addHandler(QStringLiteral("D_DOSADRBIJK_Delete"), underWriteLock([](Call &c) { extraFieldChange(c, true); }));
    server.addHandler(QStringLiteral("D_BV_InsertUpdate"), underWriteLock(paymentTermWrite));
    server.addHandler(QStringLiteral("D_BV_Delete"), underWriteLock(paymentTermDelete));
    server.addHandler(QStringLiteral("D_DOSSA_InsertUpdate"), underWriteLock(groupWrite));
    server.addHandler(QStringLiteral("D_DOSSA_Delete"), underWriteLock(groupDelete));
    server.addHandler(QStringLiteral("D_ADRFCAT_Insert"), underWriteLock(categoryInsert));
    server.addHandler(QStringLiteral("D_ADRFCAT_Wijzig"), underWriteLock([](Call &c) { categoryChange(c, false); }));
    server.addHandler(QStringLiteral("D_ADRFCAT_Delete"), underWriteLock([](Call &c) { categoryChange(c, true); }));
    // Registered without the write lock because it only reads; the same goes for the API key, the
    // PEPPOL id and the updater below.
    server.addHandler(QStringLiteral("S_GetExtAccList"), externalAccessList);
    // These replace the id checks of ParameterRows with the same check and the real answer.
    server.addHandler(QStringLiteral("S_Beheer_Toevoegen"), underWriteLock([](Call &c) { externalAccessWrite(c, true); }));
    server.addHandler(QStringLiteral("S_Beheer_Wijzigen"), underWriteLock([](Call &c) { externalAccessWrite(c, false); }));
    server.addHandler(QStringLiteral("S_DeleteExtAcc"), underWriteLock(externalAccessDelete));
    server.addHandler(QStringLiteral("S_Dossiers_ChangePW"), underWriteLock(changePassword));
    server.addHandler(QStringLiteral("D_API_Get"), apiGet);
    server.addHandler(QStringLiteral("D_API_Save"), underWriteLock(apiSave));
    server.addHandler(QStringLiteral("S_PEPPOL_ReadReceiverPar"), peppolReceiver);
    server.addHandler(QStringLiteral("D_GetUpdateProg"), updateProgram);
    // The rule by itself asks no more than viewer level. The check added below narrows it to the
    // system login, so the two belong together.
    addJobRule({"DOS", 1, 2001}, {LevelViewer});
    addJobAction(2001, peppolCheck);
    // An empty text means no objection. The check is asked about other jobs too, so it must let
    // everything but job 2001 of module DOS pass; the module name is compared trimmed and in
    // capitals.
    addJobCheck(server, [](Call &c, const TRPars &pars) {
        if (pars.RNr != 2001 || pars.RModule.trimmed().toUpper() != QLatin1String("DOS"))
            return QString();
        return isSystemLogin(c)
                   ? QString()
                   : QStringLiteral("Enkel de systeembeheerder kan de controle op PEPPOL uitvoeren.");
    });
    // All demo rows go in one transaction. seedDemo judges by a single table whether it has run,
    // so a partly written set should not remain.
    if (server.options().demo)
        server.storage().writeTransaction([](QSqlDatabase tx) { seedDemo(tx); });
}

} // namespace ksb::standin
