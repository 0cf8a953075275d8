#include "Openings.h"
#include "Answers.h"
#include "Booking.h"
#include "DocumentEntry.h"
#include "OpenItems.h"

#include "StandinServer.h"
#include "TableRead.h"

#include "BASE500Objects.h"
#include "KSB500Objects.h"
#include "MemTable.h"
#include "MiscFunctions.h"

#include <QDate>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace ksb::standin {

namespace {

const char *const kSchema[] = {
    "CREATE TABLE IF NOT EXISTS ksbopen (dossierid INTEGER NOT NULL, bjnr INTEGER NOT NULL, kl TEXT NOT NULL, "
    "soort TEXT NOT NULL, volgnr INTEGER NOT NULL, klnr TEXT NOT NULL DEFAULT '', naam TEXT NOT NULL DEFAULT '', "
    "btwnr TEXT NOT NULL DEFAULT '', soortdoc TEXT NOT NULL DEFAULT '', dagb TEXT NOT NULL DEFAULT '', "
    "doc TEXT NOT NULL DEFAULT '', revisie TEXT NOT NULL DEFAULT '', fdatum REAL NOT NULL DEFAULT 0, "
    "vdatum REAL NOT NULL DEFAULT 0, fc TEXT NOT NULL DEFAULT '', totaaldoc REAL NOT NULL DEFAULT 0, "
    "omzet REAL NOT NULL DEFAULT 0, btw REAL NOT NULL DEFAULT 0, munt TEXT NOT NULL DEFAULT '', "
    "koers REAL NOT NULL DEFAULT 0, ref TEXT NOT NULL DEFAULT '', gm TEXT NOT NULL DEFAULT '', "
    "comm TEXT NOT NULL DEFAULT '', docvolgnr INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (dossierid, bjnr, kl, soort, "
    "volgnr))",
    "CREATE TABLE IF NOT EXISTS ksbimpbtwl (dossierid INTEGER NOT NULL, kl TEXT NOT NULL, jaar INTEGER NOT NULL, "
    "btwnr TEXT NOT NULL, omzet REAL NOT NULL DEFAULT 0, btw REAL NOT NULL DEFAULT 0, "
    "PRIMARY KEY (dossierid, kl, jaar, btwnr))",
    "CREATE TABLE IF NOT EXISTS ksbjpgroepen (dossierid INTEGER NOT NULL, soort INTEGER NOT NULL, groep TEXT NOT NULL, "
    "oms TEXT NOT NULL DEFAULT '', dagb TEXT NOT NULL DEFAULT '', brs TEXT NOT NULL DEFAULT '', "
    "PRIMARY KEY (dossierid, soort, groep))",
};

bool isKind(const QString &kl)
{
    return kl == QLatin1String("K") || kl == QLatin1String("L");
}

// A VAT number as it is compared: letters and digits only, in capitals ("BE0123.456.749"
// and "be 0123456749" are one number).
QString vatKey(const QString &number)
{
    QString key;
    for (QChar ch : number)
        if (ch.isLetterOrNumber())
            key += ch.toUpper();
    return key;
}

// The same in SQL over a column.
QString vatKeySql(const char *column)
{
    return QStringLiteral("upper(replace(replace(replace(replace(%1, '.', ''), ' ', ''), '-', ''), '/', ''))")
        .arg(QLatin1String(column));
}

// The number of the relation of the kind named by its VAT number (when one is given) or
// else by its name; empty when there is none. Of several with the number, the one of
// that name.
QString relationOf(Call &c, const QString &kl, const QString &name, const QString &vat)
{
    const QString key = vatKey(vat);
    QSqlQuery q = key.isEmpty()
                      ? runBound(c, QStringLiteral("SELECT klnr FROM dosadr WHERE dossierid = ? AND kl = ? AND "
                                                   "lower(trim(naam1)) = lower(?) ORDER BY klnr"),
                                 {c.session->dossierId, kl, name.trimmed()}, "finding the relation")
                      : runBound(c, QStringLiteral("SELECT klnr FROM dosadr WHERE dossierid = ? AND kl = ? AND %1 = ? "
                                                   "ORDER BY lower(trim(naam1)) = lower(?) DESC, klnr")
                                        .arg(vatKeySql("btwnr")),
                                 {c.session->dossierId, kl, key, name.trimmed()}, "finding the relation");
    return q.next() ? q.value(0).toString() : QString();
}

// The session's fiscal year when a user may write openings into it: open and not closed.
// Answers the refusal otherwise.
bool openingsYear(Call &c, int &year)
{
    return writableFiscalYear(c, 0, year);
}

// The same, and the relation kind of the call's first argument.
bool openingsOfKind(Call &c, int &year, QString &kl)
{
    if (!openingsYear(c, year))
        return false;
    kl = c.inString(0).trimmed().toUpper();
    return isKind(kl) || refuseCall(c, QStringLiteral("Onbekende soort relatie %1.").arg(kl));
}

// Why an opening does not fit the rules of its kind, or empty when it does.
QString ruleBroken(const TOpenBoeking &o)
{
    const QString soort = o.SoortDoc.trimmed();
    const QString kinds = o.KL == QLatin1String("K") ? QStringLiteral("VFD") : QStringLiteral("AFD");
    if (soort.size() != 1 || !kinds.contains(soort))
        return QStringLiteral("Ongeldig documentsoort %1").arg(soort);
    if ((soort == QLatin1String("V") || soort == QLatin1String("A")) && o.FC.trimmed() != QLatin1String("F")
        && o.FC.trimmed() != QLatin1String("C"))
        return QStringLiteral("Ongeldige F/C %1").arg(o.FC.trimmed());
    if (o.Dagb.trimmed().isEmpty())
        return QStringLiteral("Geen dagboek ingevuld");
    if (o.Doc.trimmed().isEmpty())
        return QStringLiteral("Geen documentnummer ingevuld");
    if (o.FDatum <= 0)
        return QStringLiteral("Ongeldige documentdatum");
    if (o.Munt.trimmed().isEmpty())
        return QStringLiteral("Geen munt ingegeven");
    if (std::round(o.Koers * 1e8) == 0)
        return QStringLiteral("Foutieve koers");
    if (std::round(o.TotaalDoc * 100) == 0)
        return QStringLiteral("Totaal=0");
    return {};
}

// B_OPEN_Insert(pOpenBoeking): one provisional opening.
void insertOpening(Call &c)
{
    int year = 0;
    if (!openingsYear(c, year))
        return;
    auto record = c.inRecord(0);
    auto *o = dynamic_cast<TOpenBoeking *>(record.get());
    if (!o)
        return void(refuseCall(c, QStringLiteral("Geen opening ontvangen.")));
    o->KL = o->KL.trimmed().toUpper();
    if (!isKind(o->KL))
        return void(refuseCall(c, QStringLiteral("Onbekende soort relatie %1.").arg(o->KL)));
    if (const QString broken = ruleBroken(*o); !broken.isEmpty())
        return void(refuseCall(c, broken + QStringLiteral(" (document %1 %2).").arg(o->Dagb.trimmed(), o->Doc.trimmed())));
    const QString klnr = relationOf(c, o->KL, o->Naam, o->BtwNr);
    if (klnr.isEmpty())
        return void(refuseCall(c, QStringLiteral("%1 niet gevonden : %2 %3")
                                      .arg(o->KL == QLatin1String("K") ? QStringLiteral("Klant") : QStringLiteral("Leverancier"),
                                           o->Naam.trimmed(), o->BtwNr.trimmed())));
    const int dossier = c.session->dossierId;
    QSqlQuery next = runBound(c,
                              QStringLiteral("SELECT COALESCE(MAX(volgnr), 0) + 1 FROM ksbopen WHERE dossierid = ? AND "
                                             "bjnr = ? AND kl = ? AND soort = 'V'"),
                              {dossier, year, o->KL}, "numbering the opening");
    const int volgnr = next.next() ? next.value(0).toInt() : 1;
    // Texts the message left out are stored empty, never NULL.
    const auto text = [](const QString &t) { return t.isNull() ? QStringLiteral("") : t; };
    runBound(c,
             QStringLiteral("INSERT INTO ksbopen (dossierid, bjnr, kl, soort, volgnr, klnr, naam, btwnr, soortdoc, dagb, doc, "
                            "revisie, fdatum, vdatum, fc, totaaldoc, omzet, btw, munt, koers, ref, gm, comm) VALUES (?, ?, ?, "
                            "'V', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {dossier, year, o->KL, volgnr, klnr, text(o->Naam.left(40)), text(o->BtwNr.left(20)), o->SoortDoc.trimmed(),
              o->Dagb.trimmed().left(6), o->Doc.trimmed().left(8), text(o->Revisie.trimmed().left(1)), o->FDatum, o->VDatum,
              text(o->FC.trimmed().left(1)), o->TotaalDoc, o->Omzet, o->Btw, o->Munt.trimmed().left(3), o->Koers,
              text(o->Ref.trimmed().left(15)), text(o->Gm.trimmed().left(20)), text(o->Comm.trimmed().left(255))},
             "storing the opening");
    answerResult(c, okResult());
}

// B_OPEN_ControleADR(pKL, pStream): every pair of name and VAT number of the list
// (columns naam1 and btwnr) must name a relation of the kind; ExtMss names those that do not.
void checkAddresses(Call &c)
{
    if (!needsDossier(c))
        return;
    const QString kl = c.inString(0).trimmed().toUpper();
    if (!isKind(kl))
        return void(refuseCall(c, QStringLiteral("Onbekende soort relatie %1.").arg(kl)));
    ksb::memtable::TFDMemTable list;
    list.LoadFromBytes(c.inBytes(1));
    QStringList unknown;
    if (list.Active())
        for (list.First(); !list.Eof(); list.Next()) {
            const QString name = list.FieldByName(QStringLiteral("naam1")).AsString().trimmed();
            const QString vat = list.FieldByName(QStringLiteral("btwnr")).AsString().trimmed();
            if (relationOf(c, kl, name, vat).isEmpty())
                unknown << (vat.isEmpty() ? name : name + QLatin1Char(' ') + vat);
        }
    auto r = resultOf(unknown.isEmpty(), unknown.join(QStringLiteral(", ")));
    r->xErr = int(unknown.size());
    answerResult(c, std::move(r));
}

// Debit and credit of a relation kind's openings: a customer's invoice and a supplier's
// credit note are debit, the others credit; a negative amount changes side. Financial and
// miscellaneous rows carry no F/C: their amount is debit for customers.
void totals(Call &c)
{
    const QString kl = c.inString(0).trimmed().toUpper();
    const QString soort = c.inString(1).trimmed().toUpper();
    double db = 0, cr = 0;
    const bool ok = c.session && c.session->dossierId > 0 && c.session->fiscalYear > 0;
    if (ok) {
        QSqlQuery q = runBound(c,
                               QStringLiteral("SELECT fc, totaaldoc FROM ksbopen WHERE dossierid = ? AND bjnr = ? AND kl = ? "
                                              "AND soort = ?"),
                               {c.session->dossierId, c.session->fiscalYear, kl, soort}, "summing the openings");
        while (q.next()) {
            const bool credit = q.value(0).toString() == QLatin1String("C");
            const double amount = q.value(1).toDouble();
            const bool debitSide = (kl == QLatin1String("K")) != credit;
            const double signedAmount = debitSide ? amount : -amount;
            (signedAmount >= 0 ? db : cr) += std::abs(signedAmount);
        }
    }
    c.setDouble(c.ordinalOf("pTotDB"), std::round(db * 100) / 100);
    c.setDouble(c.ordinalOf("pTotCR"), std::round(cr * 100) / 100);
    c.setBool(c.resultOrdinal(), ok);
}


// ---- definitive openings as booked items ----------------------------------------------

// The relations' opening items are booked in the opening entry's journal, one document
// per item, numbered from 1001 on: the year transfer numbers its entry there by the year
// it comes from.
const QString kOpeningItemsJournal = QStringLiteral("*OPEN*");
constexpr int kFirstOpeningItem = 1001;

// Books definitive opening `volgnr` as its relation's open item, through the booking
// routine: a miscellaneous entry of the opening journal on the fiscal year's first
// day, with the opening's document date, due date, currency and texts. The relation's line
// on its central account carries the item (code: the opening's journal and document); a
// line on the same account without relation balances it, so the general ledger keeps the
// balance its own opening entry gave that account. Empty when booked, else why not.
QString bookOpening(QSqlDatabase db, int dossier, int year, const QString &kl, int volgnr)
{
    QSqlQuery o = runBound(db,
                           QStringLiteral("SELECT klnr, dagb, doc, revisie, fdatum, vdatum, fc, totaaldoc, munt, koers, ref, "
                                          "gm, comm, (SELECT van FROM boekjaren WHERE dossierid = ? AND nr = ?) FROM ksbopen "
                                          "WHERE dossierid = ? AND bjnr = ? AND kl = ? AND soort = 'D' AND volgnr = ?"),
                           {dossier, year, dossier, year, kl, volgnr}, "reading the opening");
    if (!o.next())
        return QStringLiteral("Opening %1 bestaat niet.").arg(volgnr);
    const QString klnr = o.value(0).toString(), item = o.value(1).toString() + u'/' + o.value(2).toString()
                                                           + o.value(3).toString();
    const QString account = relationAccount(db, dossier, year, kl, klnr);
    if (account.isEmpty())
        return QStringLiteral("Geen centralisatierekening voor %1.").arg(klnr);
    runBound(db,
             QStringLiteral("INSERT OR IGNORE INTO dagboeken (dossierid, bjnr, dagb, soortdoc, oms, brs, isdefault, dtype, "
                            "params) VALUES (?, ?, ?, 'D', 'Openingsbalans', '', 'N', 3, '')"),
             {dossier, year, kOpeningItemsJournal}, "adding the opening journal");
    BookingDocument d;
    d.key = {year, QStringLiteral("D"), kOpeningItemsJournal, 0};
    d.key.volgnr = std::max(nextDocumentNumber(db, dossier, d.key), kFirstOpeningItem);
    d.doc = QStringLiteral("%1").arg(d.key.volgnr, 8, 10, QLatin1Char('0'));
    d.bdatum = std::floor(o.value(13).toDouble());
    d.fdatum = std::floor(o.value(4).toDouble());
    d.vdatum = std::floor(o.value(5).toDouble());
    d.munt = o.value(8).toString();
    d.koers = o.value(9).toDouble();
    d.ref = o.value(10).toString();
    d.gm = o.value(11).toString();
    d.comm = o.value(12).toString();
    // A customer's invoice and a supplier's credit note are debit, the others credit; a
    // negative total changes side (as the openings' totals count them).
    const bool debitSide = (kl == QLatin1String("K")) != (o.value(6).toString() == QLatin1String("C"));
    const double amount = debitSide ? o.value(7).toDouble() : -o.value(7).toDouble();
    EntryLine relation;
    relation.kl = kl;
    relation.klnr = klnr;
    relation.afpcode = item;
    (amount >= 0 ? relation.db : relation.cr) = std::abs(amount);
    EntryLine balance;
    balance.brs = account;
    balance.oms = QStringLiteral("Opening %1").arg(item).left(40);
    (amount >= 0 ? balance.cr : balance.db) = std::abs(amount);
    d.lines = {relation, balance};
    o.finish();
    if (const QString refused = bookDocument(db, dossier, d); !refused.isEmpty())
        return QStringLiteral("Opening %1 : %2").arg(item, refused);
    runBound(db,
             QStringLiteral("UPDATE ksbopen SET docvolgnr = ? WHERE dossierid = ? AND bjnr = ? AND kl = ? AND soort = 'D' "
                            "AND volgnr = ?"),
             {d.key.volgnr, dossier, year, kl, volgnr}, "linking the opening to its booking");
    return QString();
}

// Removes the booked items of the definitive openings of a kind, with the openings.
int removeDefinitiveOpenings(QSqlDatabase db, int dossier, int year, const QString &kl)
{
    QSqlQuery q = runBound(db,
                           QStringLiteral("SELECT docvolgnr FROM ksbopen WHERE dossierid = ? AND bjnr = ? AND kl = ? AND "
                                          "soort = 'D' AND docvolgnr > 0"),
                           {dossier, year, kl}, "reading the booked openings");
    std::vector<int> booked;
    while (q.next())
        booked.push_back(q.value(0).toInt());
    q.finish();
    for (int volgnr : booked) {
        const DocKey k{year, QStringLiteral("D"), kOpeningItemsJournal, volgnr};
        removeDocumentLines(db, dossier, k);
        runBound(db, QStringLiteral("DELETE FROM doc_headers WHERE %1").arg(QLatin1String(kKeyWhere)), keyValues(dossier, k),
                 "removing a booked opening");
    }
    QSqlQuery removed = runBound(db,
                                 QStringLiteral("DELETE FROM ksbopen WHERE dossierid = ? AND bjnr = ? AND kl = ? AND soort "
                                                "= 'D'"),
                                 {dossier, year, kl}, "removing the definitive openings");
    return removed.numRowsAffected();
}

// Books the definitive openings of a kind numbered after `after` that have no booking yet;
// empty when all are booked, else the first refusal (the caller undoes the lot).
QString bookDefinitiveOpenings(QSqlDatabase db, int dossier, int year, const QString &kl, int after)
{
    QSqlQuery q = runBound(db,
                           QStringLiteral("SELECT volgnr FROM ksbopen WHERE dossierid = ? AND bjnr = ? AND kl = ? AND soort "
                                          "= 'D' AND volgnr > ? AND docvolgnr = 0 ORDER BY volgnr"),
                           {dossier, year, kl, after}, "reading the definitive openings");
    std::vector<int> openings;
    while (q.next())
        openings.push_back(q.value(0).toInt());
    q.finish();
    for (int volgnr : openings)
        if (const QString refused = bookOpening(db, dossier, year, kl, volgnr); !refused.isEmpty())
            return refused;
    return QString();
}

// B_OPEN_Verwerken(pKL, pReset): the provisional openings become definitive, replacing
// the definitive ones (pReset) or added to them; each is booked as its relation's
// open item (bookOpening), all of them or none.
void process(Call &c)
{
    int year = 0;
    QString kl;
    if (!openingsOfKind(c, year, kl))
        return;
    const int dossier = c.session->dossierId;
    QSqlQuery count = runBound(c, QStringLiteral("SELECT COUNT(*) FROM ksbopen WHERE dossierid = ? AND bjnr = ? AND kl = ? "
                                                 "AND soort = 'V'"),
                               {dossier, year, kl}, "counting the openings");
    const int provisional = count.next() ? count.value(0).toInt() : 0;
    if (provisional == 0)
        return void(refuseCall(c, QStringLiteral("Geen voorlopige openingen om te verwerken.")));
    QSqlDatabase db = c.server.storage().db();
    runBound(db, QStringLiteral("SAVEPOINT openings"), {}, "booking the openings");
    if (c.inBool(1))
        removeDefinitiveOpenings(db, dossier, year, kl);
    QSqlQuery last = runBound(c, QStringLiteral("SELECT COALESCE(MAX(volgnr), 0) FROM ksbopen WHERE dossierid = ? AND "
                                                "bjnr = ? AND kl = ? AND soort = 'D'"),
                              {dossier, year, kl}, "numbering the openings");
    const int offset = last.next() ? last.value(0).toInt() : 0;
    last.finish();
    runBound(c, QStringLiteral("UPDATE ksbopen SET soort = 'D', volgnr = volgnr + ? WHERE dossierid = ? AND bjnr = ? AND "
                               "kl = ? AND soort = 'V'"),
             {offset, dossier, year, kl}, "booking the openings");
    if (const QString refused = bookDefinitiveOpenings(db, dossier, year, kl, offset); !refused.isEmpty()) {
        runBound(db, QStringLiteral("ROLLBACK TO openings"), {}, "undoing the openings");
        runBound(db, QStringLiteral("RELEASE openings"), {}, "undoing the openings");
        return void(refuseCall(c, refused));
    }
    runBound(db, QStringLiteral("RELEASE openings"), {}, "booking the openings");
    auto r = okResult();
    r->xGood = provisional;
    answerResult(c, std::move(r));
}

// B_OPEN_Delete(pKL, pKLNR): the provisional openings of the kind, or of one relation.
// Its answer has no room for a reason: a refusal is false.
void deleteProvisional(Call &c)
{
    const QString kl = c.inString(0).trimmed().toUpper();
    const QString klnr = c.inString(1).trimmed();
    // The one rights check (it needs the open dossier too); the answer's false replaces
    // the reason it records.
    bool ok = needsLevel(c, LevelUser);
    const int year = ok ? c.session->fiscalYear : 0;
    ok = ok && year > 0 && isKind(kl);
    if (ok) {
        QSqlQuery closed = runBound(c, QStringLiteral("SELECT 1 FROM boekjaren WHERE dossierid = ? AND nr = ? AND "
                                                      "trim(afgesloten) <> 'J'"),
                                    {c.session->dossierId, year}, "reading the fiscal year");
        ok = closed.next();
    }
    if (ok)
        runBound(c,
                 QStringLiteral("DELETE FROM ksbopen WHERE dossierid = ? AND bjnr = ? AND kl = ? AND soort = 'V'")
                     + (klnr.isEmpty() ? QString() : QStringLiteral(" AND klnr = ?")),
                 klnr.isEmpty() ? QVariantList{c.session->dossierId, year, kl}
                                : QVariantList{c.session->dossierId, year, kl, klnr},
                 "removing the openings");
    c.setBool(c.resultOrdinal(), ok);
}

// B_OPEN_DeleteDefinitieve(pKL): the definitive openings with their booked items.
void deleteDefinitive(Call &c)
{
    int year = 0;
    QString kl;
    if (!openingsOfKind(c, year, kl))
        return;
    const int removed = removeDefinitiveOpenings(c.server.storage().db(), c.session->dossierId, year, kl);
    auto r = okResult();
    r->xRowsAffected = removed;
    answerResult(c, std::move(r));
}

// ---- VAT-listing figures -------------------------------------------------------------

bool listingWrite(Call &c, QString &kl, int &jaar)
{
    if (!needsLevel(c, LevelUser))
        return false;
    kl = c.inString(0).trimmed().toUpper();
    jaar = c.inInt(1);
    if (!isKind(kl))
        return refuseCall(c, QStringLiteral("Onbekende soort relatie %1.").arg(kl));
    if (jaar < 2000 || jaar > 2100)
        return refuseCall(c, QStringLiteral("Ongeldig kalenderjaar %1.").arg(jaar));
    return true;
}

// B_OPEN_BTWL_Import(pKL, pJaar, pStream): the list (kl, jaar, btwnr, omzet, btw) is
// stored whole or not at all; a number already stored adds up.
void importListing(Call &c)
{
    QString kl;
    int jaar = 0;
    if (!listingWrite(c, kl, jaar))
        return;
    ksb::memtable::TFDMemTable list;
    try {
        list.LoadFromBytes(c.inBytes(2));
    } catch (const std::exception &e) {
        return answerResult(c, failure(QStringLiteral("Ongeldige gegevens ontvangen."), QString::fromUtf8(e.what())));
    }
    struct Row {
        QString btwnr;
        double omzet, btw;
    };
    std::vector<Row> rows;
    QStringList wrong;
    if (list.Active())
        for (list.First(); !list.Eof(); list.Next()) {
            const QString number = list.FieldByName(QStringLiteral("btwnr")).AsString().trimmed();
            if (list.FieldByName(QStringLiteral("kl")).AsString().trimmed().toUpper() != kl
                || list.FieldByName(QStringLiteral("jaar")).AsInteger() != jaar || !CheckBEVatNumber(number, 0)) {
                wrong << number;
                continue;
            }
            rows.push_back({number, list.FieldByName(QStringLiteral("omzet")).AsFloat(),
                            list.FieldByName(QStringLiteral("btw")).AsFloat()});
        }
    if (!wrong.isEmpty()) {
        auto r = failure(QStringLiteral("Ongeldige BTW-nummers (niets ingelezen) : %1").arg(wrong.join(QStringLiteral(", "))));
        r->xErr = int(wrong.size());
        return answerResult(c, std::move(r));
    }
    for (const Row &row : rows)
        runBound(c,
                 QStringLiteral("INSERT INTO ksbimpbtwl (dossierid, kl, jaar, btwnr, omzet, btw) VALUES (?, ?, ?, ?, ?, ?) "
                                "ON CONFLICT (dossierid, kl, jaar, btwnr) DO UPDATE SET omzet = omzet + excluded.omzet, "
                                "btw = btw + excluded.btw"),
                 {c.session->dossierId, kl, jaar, row.btwnr, row.omzet, row.btw}, "storing the listing figures");
    auto r = okResult();
    r->xGood = int(rows.size());
    answerResult(c, std::move(r));
}

// B_OPEN_BTWL_Delete(pKL, pJaar).
void deleteListing(Call &c)
{
    QString kl;
    int jaar = 0;
    if (!listingWrite(c, kl, jaar))
        return;
    QSqlQuery q = runBound(c, QStringLiteral("DELETE FROM ksbimpbtwl WHERE dossierid = ? AND kl = ? AND jaar = ?"),
                           {c.session->dossierId, kl, jaar}, "removing the listing figures");
    auto r = okResult();
    r->xRowsAffected = q.numRowsAffected();
    answerResult(c, std::move(r));
}

// B_OPEN_BTWL_Controle(pKL, pJaar): xErr counts the stored numbers of no relation of the
// kind and ExtMss names them, one a line.
void checkListing(Call &c)
{
    if (!needsDossier(c))
        return;
    const QString kl = c.inString(0).trimmed().toUpper();
    QSqlQuery q = runBound(c,
                           QStringLiteral("SELECT i.btwnr FROM ksbimpbtwl i WHERE i.dossierid = ? AND i.kl = ? AND i.jaar = ? "
                                          "AND NOT EXISTS (SELECT 1 FROM dosadr a WHERE a.dossierid = i.dossierid AND "
                                          "a.kl = i.kl AND %1 = %2) ORDER BY i.btwnr")
                               .arg(vatKeySql("a.btwnr"), vatKeySql("i.btwnr")),
                           {c.session->dossierId, kl, c.inInt(1)}, "checking the listing figures");
    QStringList missing;
    while (q.next())
        missing << q.value(0).toString();
    auto r = resultOf(missing.isEmpty(), missing.join(QLatin1Char('\n')));
    r->xErr = int(missing.size());
    answerResult(c, std::move(r));
}

// ---- Account groups ----------------------------------------------------------------

// B_ARGROEPEN_InsertUpdate(pMode, pGroepId, pOms): a group number above 0 with a
// description of at most 80 characters; "I" adds a new number, "U" changes the
// description of an existing one.
void writeAccountGroup(Call &c)
{
    if (!needsLevel(c, LevelUser))
        return;
    const QString mode = c.inString(0).trimmed().toUpper();
    const int groep = c.inInt(1);
    const QString oms = c.inString(2).trimmed();
    if (mode != QLatin1String("I") && mode != QLatin1String("U"))
        return void(refuseCall(c, QStringLiteral("Onbekende bewerking.")));
    if (groep <= 0)
        return void(refuseCall(c, QStringLiteral("Het groepnummer moet groter zijn dan 0.")));
    if (oms.isEmpty() || oms.size() > 80)
        return void(refuseCall(c, QStringLiteral("De omschrijving heeft 1 tot 80 tekens.")));
    const bool exists = runBound(c, QStringLiteral("SELECT 1 FROM ksbargroepen WHERE dossierid = ? AND groepid = ?"),
                                 {c.session->dossierId, groep}, "reading the account groups")
                            .next();
    if (mode == QLatin1String("I") && exists)
        return void(refuseCall(c, QStringLiteral("Groep %1 bestaat reeds.").arg(groep)));
    if (mode == QLatin1String("U") && !exists)
        return void(refuseCall(c, QStringLiteral("Groep %1 bestaat niet.").arg(groep)));
    if (exists)
        runBound(c, QStringLiteral("UPDATE ksbargroepen SET oms = ? WHERE dossierid = ? AND groepid = ?"),
                 {oms, c.session->dossierId, groep}, "changing the account group");
    else
        runBound(c, QStringLiteral("INSERT INTO ksbargroepen (dossierid, groepid, oms) VALUES (?, ?, ?)"),
                 {c.session->dossierId, groep, oms}, "adding the account group");
    answerResult(c, okResult());
}

// B_ARGROEPEN_Delete(pGroepId).
void deleteAccountGroup(Call &c)
{
    if (!needsLevel(c, LevelUser))
        return;
    QSqlQuery q = runBound(c, QStringLiteral("DELETE FROM ksbargroepen WHERE dossierid = ? AND groepid = ?"),
                           {c.session->dossierId, c.inInt(0)}, "removing the account group");
    if (q.numRowsAffected() == 0)
        return void(refuseCall(c, QStringLiteral("Groep %1 bestaat niet.").arg(c.inInt(0))));
    answerResult(c, okResult());
}

// ---- Periodic-booking groups ---------------------------------------------------------

// B_PERJP_Groepen_IUD(pMode, pSoort, pGroep, pOms, pDagb, pBrs): a group of accrual
// bookings (kind 0) or of recurring bookings (kind 1), its code unique within the kind,
// in an ordinary miscellaneous journal of the open year; an accrual group's counter
// account is an account of that year's chart or "*1*" (the relation's own account), a
// recurring group has none.
void writePeriodicGroup(Call &c)
{
    int year = 0;
    if (!openingsYear(c, year))
        return;
    const QString mode = c.inString(0).trimmed().toUpper();
    const int soort = c.inInt(1);
    const QString groep = c.inString(2).trimmed().toUpper();
    const QString oms = c.inString(3).trimmed();
    const QString dagb = c.inString(4).trimmed();
    QString brs = c.inString(5).trimmed();
    if (mode != QLatin1String("I") && mode != QLatin1String("U") && mode != QLatin1String("D"))
        return void(refuseCall(c, QStringLiteral("Onbekende bewerking.")));
    if (soort != 0 && soort != 1)
        return void(refuseCall(c, QStringLiteral("Onbekende soort periodieke boekingen.")));
    if (groep.isEmpty() || groep.size() > 6)
        return void(refuseCall(c, QStringLiteral("De groep heeft 1 tot 6 tekens.")));
    const int dossier = c.session->dossierId;
    const bool exists = runBound(c, QStringLiteral("SELECT 1 FROM ksbjpgroepen WHERE dossierid = ? AND soort = ? AND groep = ?"),
                                 {dossier, soort, groep}, "reading the periodic groups")
                            .next();
    if (mode == QLatin1String("I") && exists)
        return void(refuseCall(c, QStringLiteral("Groep %1 bestaat reeds.").arg(groep)));
    if (mode != QLatin1String("I") && !exists)
        return void(refuseCall(c, QStringLiteral("Groep %1 bestaat niet.").arg(groep)));
    if (mode == QLatin1String("D")) {
        runBound(c, QStringLiteral("DELETE FROM ksbjpgroepen WHERE dossierid = ? AND soort = ? AND groep = ?"),
                 {dossier, soort, groep}, "removing the periodic group");
        return answerResult(c, okResult());
    }
    if (oms.isEmpty() || oms.size() > 255)
        return void(refuseCall(c, QStringLiteral("De omschrijving heeft 1 tot 255 tekens.")));
    if (!runBound(c, QStringLiteral("SELECT 1 FROM dagboeken WHERE dossierid = ? AND bjnr = ? AND soortdoc = 'D' AND "
                                    "dtype = 0 AND trim(dagb) = ?"),
                  {dossier, year, dagb}, "reading the journals")
             .next())
        return void(refuseCall(c, QStringLiteral("%1 is geen gewoon divers dagboek.").arg(dagb)));
    if (soort == 1) {
        brs = QStringLiteral(""); // stored empty, never NULL
    } else if (brs != QLatin1String("*1*")
               && !runBound(c, QStringLiteral("SELECT 1 FROM bjar WHERE dossierid = ? AND bjnr = ? AND trim(brs) = ?"),
                            {dossier, year, brs}, "reading the chart")
                       .next()) {
        return void(refuseCall(c, QStringLiteral("Tegenrekening %1 niet gevonden in Grootboek.").arg(brs)));
    }
    runBound(c,
             mode == QLatin1String("I")
                 ? QStringLiteral("INSERT INTO ksbjpgroepen (oms, dagb, brs, dossierid, soort, groep) VALUES (?, ?, ?, ?, ?, ?)")
                 : QStringLiteral("UPDATE ksbjpgroepen SET oms = ?, dagb = ?, brs = ? WHERE dossierid = ? AND soort = ? AND "
                                  "groep = ?"),
             {oms, dagb, brs, dossier, soort, groep}, "storing the periodic group");
    answerResult(c, okResult());
}

// The demo's opening balances of the customers' and suppliers' accounts: what the open
// items taken over from last year (the booked definitive openings) leave on each account
// stands there without relation, as the year transfer of a real dossier leaves it,
// against the profit carried forward. So the relations' balances agree with their
// accounts' balances.
void bookDemoOpeningBalances(QSqlDatabase db)
{
    QSqlQuery q = runBound(db,
                           QStringLiteral("SELECT trim(brs), SUM(db - cr) FROM doc_lines WHERE dossierid = 1 AND bjnr = 1 "
                                          "AND dagb = ? AND volgnr >= ? AND trim(klnr) <> '' GROUP BY 1 ORDER BY 1"),
                           {kOpeningItemsJournal, kFirstOpeningItem}, "reading the booked openings");
    BookingDocument d;
    double carried = 0;
    while (q.next()) {
        const double balance = std::round(q.value(1).toDouble() * 100) / 100;
        if (balance == 0)
            continue;
        EntryLine l;
        l.brs = q.value(0).toString();
        l.oms = QStringLiteral("Openingssaldo %1").arg(l.brs);
        (balance > 0 ? l.db : l.cr) = std::abs(balance);
        d.lines.push_back(l);
        carried += balance;
    }
    q.finish();
    if (d.lines.empty())
        return;
    EntryLine profit;
    profit.brs = QStringLiteral("140000");
    profit.oms = QStringLiteral("Overgedragen winst");
    (carried > 0 ? profit.cr : profit.db) = std::abs(carried);
    d.lines.push_back(profit);
    QSqlQuery start = runBound(db, QStringLiteral("SELECT van FROM boekjaren WHERE dossierid = 1 AND nr = 1"), {},
                               "reading the demo year");
    d.bdatum = d.fdatum = d.vdatum = start.next() ? std::floor(start.value(0).toDouble()) : 0;
    start.finish();
    d.key = {1, QStringLiteral("D"), kOpeningItemsJournal, 0};
    d.key.volgnr = nextDocumentNumber(db, 1, d.key);
    d.doc = QStringLiteral("%1").arg(d.key.volgnr, 8, 10, QLatin1Char('0'));
    d.comm = QStringLiteral("Openingssaldi klanten en leveranciers");
    if (const QString refused = bookDocument(db, 1, d); !refused.isEmpty())
        throw std::runtime_error("demo opening balances: " + refused.toStdString());
}

void seedDemo(QSqlDatabase db)
{
    QSqlQuery any = runBound(db, QStringLiteral("SELECT COUNT(*) FROM ksbopen"), {}, "checking the openings");
    if (!any.next() || any.value(0).toInt() > 0)
        return;
    any.finish();
    // Year 1 of the demo dossier: two provisional customer openings and one definitive of
    // each kind, taken from the demo relations.
    const QString insert = QStringLiteral(
        "INSERT INTO ksbopen (dossierid, bjnr, kl, soort, volgnr, klnr, naam, btwnr, soortdoc, dagb, doc, fdatum, "
        "vdatum, fc, totaaldoc, omzet, btw, munt, koers) SELECT 1, 1, ?, ?, ?, klnr, naam1, btwnr, ?, ?, ?, ?, ?, ?, "
        "?, ?, ?, 'EUR', 1 FROM dosadr WHERE dossierid = 1 AND kl = ? ORDER BY klnr LIMIT 1 OFFSET ?");
    const double lastYearEnd = double(QDate(QDate::currentDate().year() - 1, 12, 1).toJulianDay() - 2415019);
    struct Seed {
        const char *kl, *soort;
        int volgnr;
        const char *soortdoc, *dagb, *doc, *fc;
        double total, omzet, btw;
        int offset;
    };
    const Seed seeds[] = {
        {"K", "V", 1, "V", "VERK", "250101", "F", 1210, 1000, 210, 0},
        {"K", "V", 2, "V", "VERK", "250102", "C", 121, 100, 21, 1},
        {"K", "D", 1, "V", "VERK", "240355", "F", 605, 500, 105, 2},
        {"L", "D", 1, "A", "AANK", "240077", "F", 242, 200, 42, 0},
    };
    for (const Seed &s : seeds)
        runBound(db, insert,
                 {s.kl, s.soort, s.volgnr, s.soortdoc, s.dagb, s.doc, lastYearEnd, lastYearEnd + 30, s.fc, s.total,
                  s.omzet, s.btw, s.kl, s.offset},
                 "seeding the openings");
    // The definitive ones are booked as their relations' items, as processing books them.
    for (const char *kl : {"K", "L"})
        if (const QString refused = bookDefinitiveOpenings(db, 1, 1, QLatin1String(kl), 0); !refused.isEmpty())
            throw std::runtime_error("demo openings: " + refused.toStdString());
    bookDemoOpeningBalances(db);
    runBound(db,
             QStringLiteral("INSERT OR IGNORE INTO ksbjpgroepen (dossierid, soort, groep, oms, dagb, brs) VALUES "
                            "(1, 0, 'HUUR', 'Huur vooruitbetaald', 'DIV', '*1*'), "
                            "(1, 0, 'VERZ', 'Verzekeringen over te dragen', 'DIV', '*1*'), "
                            "(1, 1, 'LOON', 'Maandelijkse lonen', 'DIV', '')"),
             {}, "seeding the periodic groups");
    // Accrual groups with their own counter account and the office rent, in both demo
    // dossiers.
    for (int dossier : {1, 2})
        runBound(db,
                 QStringLiteral("INSERT OR IGNORE INTO ksbjpgroepen (dossierid, soort, groep, oms, dagb, brs) VALUES "
                                "(?, 0, 'OVERL', 'Over te dragen kosten', 'DIV', '490000'), "
                                "(?, 0, 'TOEREK', 'Toe te rekenen kosten', 'DIV', '492000'), "
                                "(?, 1, 'HUURK', 'Huur kantoor', 'DIV', '')"),
                 {dossier, dossier, dossier}, "seeding the periodic groups");
    // Last year's listing figures of two customers (one of no demo relation).
    runBound(db,
             QStringLiteral("INSERT INTO ksbimpbtwl (dossierid, kl, jaar, btwnr, omzet, btw) VALUES "
                            "(1, 'K', ?, 'BE0400.000.086', 15000, 3150), (1, 'K', ?, 'BE0123.456.749', 2500, 525)"),
             {QDate::currentDate().year() - 1, QDate::currentDate().year() - 1}, "seeding the listing figures");
}

} // namespace

void installOpenings(StandinServer &server)
{
    QSqlDatabase db = server.storage().db();
    runSchema(db, kSchema, "creating the openings tables");
    if (server.options().demo)
        seedDemo(db);
    registerKnownTables({{QStringLiteral("KSBIMPBTWL"), QStringLiteral("ksbimpbtwl"),
                          {QStringLiteral("dossierid"), QStringLiteral("kl"), QStringLiteral("jaar"),
                           QStringLiteral("btwnr"), QStringLiteral("omzet"), QStringLiteral("btw")},
                          QStringLiteral("dossierid")},
                         {QStringLiteral("KSBJPGROEPEN"), QStringLiteral("ksbjpgroepen"),
                          {QStringLiteral("dossierid"), QStringLiteral("soort"), QStringLiteral("groep"),
                           QStringLiteral("oms"), QStringLiteral("dagb"), QStringLiteral("brs")},
                          QStringLiteral("dossierid")}});
    server.addHandler(QStringLiteral("B_OPEN_Insert"), underWriteLock(insertOpening));
    server.addHandler(QStringLiteral("B_OPEN_ControleADR"), checkAddresses);
    server.addHandler(QStringLiteral("B_OPEN_GetSaldo"), totals);
    server.addHandler(QStringLiteral("B_OPEN_Verwerken"), underWriteLock(process));
    server.addHandler(QStringLiteral("B_OPEN_Delete"), underWriteLock(deleteProvisional));
    server.addHandler(QStringLiteral("B_OPEN_DeleteDefinitieve"), underWriteLock(deleteDefinitive));
    server.addHandler(QStringLiteral("B_OPEN_BTWL_Import"), underWriteLock(importListing));
    server.addHandler(QStringLiteral("B_OPEN_BTWL_Delete"), underWriteLock(deleteListing));
    server.addHandler(QStringLiteral("B_OPEN_BTWL_Controle"), checkListing);
    server.addHandler(QStringLiteral("B_ARGROEPEN_InsertUpdate"), underWriteLock(writeAccountGroup));
    server.addHandler(QStringLiteral("B_ARGROEPEN_Delete"), underWriteLock(deleteAccountGroup));
    server.addHandler(QStringLiteral("B_PERJP_Groepen_IUD"), underWriteLock(writePeriodicGroup));
}

} // namespace ksb::standin
