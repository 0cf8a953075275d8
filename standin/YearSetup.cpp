/*
 * Handles the calls that read and change a dossier's set-up: journals, VAT codes and rates,
 * booking proposals with their VAT-grid equivalences, document texts and miscellaneous entry
 * templates. installYearSetup completes the database tables and then ties the call names to the
 * handlers. A writing handler checks its input and what is already stored, and a failed check
 * answers a refusal before anything is written; after that it stores with bound SQL and answers
 * okResult. The reading handlers work on the fiscal year open in the session and pass their query
 * to answerRows. Arguments are taken by position.
 */
#include "YearSetup.h"
#include "Answers.h"

#include "StandinServer.h"
#include "TableRead.h"

#include "BASE500Objects.h"
#include "DOS500Objects.h"
#include "KSB500Objects.h"
#include "MemTable.h"

#include <QRegularExpression>
#include <QSqlQuery>

#include <cmath>

namespace ksb::standin {

namespace {

using ksb::memtable::FieldType;

// True when the query gives at least one row; what the row holds does not matter, hence the SELECT
// 1 of the callers. The values are bound by position, so their order must follow the question
// marks. The query object is gone on return and leaves no open read before a write that follows.
bool any(Call &c, const QString &sql, const QVariantList &values)
{
    return runBound(c, sql, values, "checking the set-up tables").next();
}

QString jn(const QString &v)
{
    // Turns free input into a stored flag: " j" gives "J", while an empty text, "N" or any other
    // text gives "N". Unlike jnOrN below it also takes the small letter.
    return v.trimmed().compare(QLatin1String("J"), Qt::CaseInsensitive) == 0 ? QStringLiteral("J") : QStringLiteral("N");
}

// ---- Journals ----------------------------------------------------------------------

// The highest document type and journal sort of each kind.
struct KindLimits {
    // Both bounds are inclusive and count from 0, so a limit of 0 leaves 0 as the one value
    // accepted.
    int dtype, dsoort;
};
std::optional<KindLimits> limitsOf(const QString &kind)
{
    // The kind must already be trimmed and in capitals. For "V", for example, document types 0 to
    // 2 and sorts 0 to 4 pass.
    if (kind == QLatin1String("A"))
        return KindLimits{2, 3};
    if (kind == QLatin1String("V"))
        return KindLimits{2, 4};
    if (kind == QLatin1String("F"))
        return KindLimits{0, 3};
    if (kind == QLatin1String("D"))
        return KindLimits{4, 0};
    // An unknown kind has no limits, and writeJournal must test for that before it reads them.
    return std::nullopt;
}

QString dossierCurrency(Call &c)
{
    // Row 18 of the dossier's dospm1 settings holds the currency. A missing row and a blank value
    // both end as EUR, so the caller gets a non-empty code in each case.
    QSqlQuery q = runBound(c, QStringLiteral("SELECT oms FROM dospm1 WHERE dossierid = ? AND nr = 18"), {c.session->dossierId},
                           "reading the dossier currency");
    const QString munt = q.next() ? q.value(0).toString().trimmed() : QString();
    return munt.isEmpty() ? QStringLiteral("EUR") : munt;
}

// B_PARdagb_InsertUpdate(pMode, pSoortDoc, pDagb, pOms, pMunt, pBrs, pIban, pBic,
// pIsDefault, pLCent, pScanDagb, pParams, pBjnr, pDType, pDSoort).
void writeJournal(Call &c)
{
    // Adds or changes a journal of the year given as argument 12. The order matters: the form of
    // the input is checked first, then the stored data, and the first write comes after the last
    // refusal, so a refused call leaves the old default journal in place.
    int year = 0;
    if (!writableFiscalYear(c, c.inInt(12), year))
        return;
    const QString mode = c.inString(0).trimmed().toUpper();
    const QString kind = c.inString(1).trimmed().toUpper();
    const QString code = c.inString(2).trimmed();
    const QString oms = c.inString(3).trimmed();
    const QString brs = c.inString(5).trimmed();
    const int dtype = c.inInt(13), dsoort = c.inInt(14);
    // Looked up early but read only after the test for an unknown kind below; reading an empty
    // optional would be undefined.
    const auto limits = limitsOf(kind);
    if (mode != QLatin1String("I") && mode != QLatin1String("U"))
        return void(refuseCall(c, QStringLiteral("Onbekende bewerking.")));
    if (!limits)
        return void(refuseCall(c, QStringLiteral("Onbekende soort dagboek.")));
    if (code.isEmpty() || code.size() > 6)
        return void(refuseCall(c, QStringLiteral("De afkorting van een dagboek heeft 1 tot 6 tekens.")));
    if (oms.isEmpty())
        return void(refuseCall(c, QStringLiteral("Nog geen omschrijving ingegeven.")));
    // Depends on the kind: type 1 is accepted for "A" or "V" but refused for "F", whose highest
    // type is 0.
    if (dtype < 0 || dtype > limits->dtype)
        return void(refuseCall(c, QStringLiteral("Ongeldig soort documenten voor dit dagboek.")));
    if (dsoort < 0 || dsoort > limits->dsoort)
        return void(refuseCall(c, QStringLiteral("Ongeldige soort dagboek.")));
    const int dossier = c.session->dossierId;
    // Codes that differ just in case count as the same journal: with "KAS" stored, adding "kas" is
    // refused and changing "kas" reaches the stored row.
    const bool exists = any(c,
                            QStringLiteral("SELECT 1 FROM dagboeken WHERE dossierid = ? AND bjnr = ? AND soortdoc = ? "
                                           "AND lower(dagb) = lower(?)"),
                            {dossier, year, kind, code});
    if (mode == QLatin1String("I") && exists)
        return void(refuseCall(c, QStringLiteral("Afkorting %1 bestaat reeds.").arg(code)));
    if (mode == QLatin1String("U") && !exists)
        return void(refuseCall(c, QStringLiteral("Dagboek %1 bestaat niet.").arg(code)));
    // An "F" journal stands for one ledger account: the account must exist in bjar for that year,
    // and no second "F" journal may use it. The other kinds store brs without these two checks.
    if (kind == QLatin1String("F")) {
        if (!any(c, QStringLiteral("SELECT 1 FROM bjar WHERE dossierid = ? AND bjnr = ? AND brs = ?"),
                 {dossier, year, brs}))
            return void(refuseCall(c, QStringLiteral("Grootboekrekening %1 niet gevonden in Grootboek.").arg(brs)));
        // The last condition leaves out the journal being written, or a change that keeps its own
        // account would be refused as already in use.
        if (any(c,
                QStringLiteral("SELECT 1 FROM dagboeken WHERE dossierid = ? AND bjnr = ? AND soortdoc = 'F' AND "
                               "trim(brs) = ? AND lower(dagb) <> lower(?)"),
                {dossier, year, brs, code}))
            return void(refuseCall(c, QStringLiteral("Grootboekrekening %1 wordt reeds in een ander dagboek gebruikt.").arg(brs)));
    }
    // An empty currency is filled in from the dossier, so the journal is stored with a currency of
    // its own and does not follow a later change of that setting.
    QString munt = c.inString(4).trimmed();
    if (munt.isEmpty())
        munt = dossierCurrency(c);
    // The default is cleared for the whole kind before the journal itself is written; done
    // afterwards, it would wipe the flag just set. Saving with "N" appoints no other journal, so a
    // kind can be left without a default.
    const QString isDefault = jn(c.inString(8));
    // One default journal per kind.
    if (isDefault == QLatin1String("J"))
        runBound(c, QStringLiteral("UPDATE dagboeken SET isdefault = 'N' WHERE dossierid = ? AND bjnr = ? AND soortdoc = ?"),
                 {dossier, year, kind}, "moving the default journal");
    // The order follows the SET list of the UPDATE and the first eleven columns of the INSERT.
    // Both statements put the four key values last, so one list plus the key serves both. A new
    // column must be added to the list and to both statements at the same position.
    const QVariantList values = {oms, munt, brs, c.inString(6).trimmed(), c.inString(7).trimmed(), isDefault,
                                 jn(c.inString(9)), c.inString(10).trimmed(), c.inString(11), dtype, dsoort};
    // The UPDATE finds the row with lower() and does not set dagb, so a change keeps the code in
    // the spelling it was first stored with.
    if (mode == QLatin1String("I"))
        runBound(c,
                 QStringLiteral("INSERT INTO dagboeken (oms, munt, brs, iban, bic, isdefault, lcent, scandagb, params, dtype, "
                                "dsoort, dossierid, bjnr, soortdoc, dagb) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 values + QVariantList{dossier, year, kind, code}, "adding the journal");
    else
        runBound(c,
                 QStringLiteral("UPDATE dagboeken SET oms = ?, munt = ?, brs = ?, iban = ?, bic = ?, isdefault = ?, lcent = ?, "
                                "scandagb = ?, params = ?, dtype = ?, dsoort = ? WHERE dossierid = ? AND bjnr = ? AND "
                                "soortdoc = ? AND lower(dagb) = lower(?)"),
                 values + QVariantList{dossier, year, kind, code}, "changing the journal");
    answerResult(c, okResult());
}

// B_PARdagb_Delete(pBjnr, pSoortDoc, pDagb).
void deleteJournal(Call &c)
{
    // Removes a journal that has no documents. Kind and code are compared with a plain =, without
    // the upper-casing and lower() of writeJournal, so the caller must send them as they are
    // stored.
    int year = 0;
    if (!writableFiscalYear(c, c.inInt(0), year))
        return;
    // One key serves the three statements below, which is why each names its conditions in the
    // order dossier, year, kind, code.
    const QVariantList key = {c.session->dossierId, year, c.inString(1).trimmed(), c.inString(2).trimmed()};
    if (!any(c, QStringLiteral("SELECT 1 FROM dagboeken WHERE dossierid = ? AND bjnr = ? AND soortdoc = ? AND dagb = ?"),
             key))
        return void(refuseCall(c, QStringLiteral("Dagboek %1 bestaat niet.").arg(c.inString(2).trimmed())));
    // Document headers point at their journal by these same four values, so deleting a journal in
    // use would leave them without one.
    if (any(c, QStringLiteral("SELECT 1 FROM doc_headers WHERE dossierid = ? AND bjnr = ? AND soortdoc = ? AND dagb = ?"),
            key))
        return void(refuseCall(c, QStringLiteral("Het dagboek %1 bevat nog documenten en kan niet verwijderd worden.")
                                      .arg(c.inString(2).trimmed())));
    runBound(c, QStringLiteral("DELETE FROM dagboeken WHERE dossierid = ? AND bjnr = ? AND soortdoc = ? AND dagb = ?"), key,
             "deleting the journal");
    answerResult(c, okResult());
}

// ---- VAT codes and rates -------------------------------------------------------------

bool readableYear(Call &c)
{
    // Gate for the reading handlers: it needs an open dossier and then an open fiscal year, and a
    // session year of 0 or less counts as none. On false the refusal has been given and the
    // handler must return without an answer of its own.
    if (refuseReadWithoutDossier(c))
        return false;
    if (c.session->fiscalYear <= 0) {
        refuseRead(c, QStringLiteral("Er is geen boekjaar geopend."));
        return false;
    }
    return true;
}

// B_PAR_BtwC_Get(pSel, pOrder, pFrom, pTo, out pResult): the codes whose code or
// description matches the pattern, by code (0), description (1) or account (2).
void listVatCodes(Call &c)
{
    // Reads the codes of the session's fiscal year. The pattern goes to LIKE as it comes, so
    // wildcards are the caller's task: "21" finds just a code or description that reads 21, "21%"
    // finds those that start with it.
    if (!readableYear(c))
        return;
    QString pattern = c.inString(0).trimmed();
    if (pattern.isEmpty())
        pattern = QStringLiteral("%");
    // A column name cannot be bound as a value, so the sort order comes from this fixed list and a
    // number outside 0 to 2 falls back to the code. The second key btwc settles ties, which keeps
    // the pages of a divided list from overlapping.
    static const char *const orders[] = {"btwc", "oms, btwc", "brs, btwc"};
    const int order = c.inInt(1);
    const QString orderBy = QLatin1String(orders[order >= 0 && order <= 2 ? order : 0]);
    const int from = c.inInt(2), to = c.inInt(3);
    QString range;
    QVariantList values = {c.session->dossierId, c.session->fiscalYear, pattern, pattern};
    // The bounds count from 1 and are both included: 21 to 40 becomes LIMIT 20 OFFSET 20. A start
    // below 1 or an end before the start means no paging, and the full list is given.
    if (from >= 1 && to >= from) {
        range = QStringLiteral(" LIMIT ? OFFSET ?");
        values << (to - from + 1) << (from - 1);
    }
    // The placeholders of the range come last in the text, matching the two values appended to the
    // list above.
    QSqlQuery q = runBound(c,
                           QStringLiteral("SELECT btwc, soortdoc, oms, r1db, r2db, r3db, r1cr, r2cr, r3cr, brs FROM bjbtwc "
                                          "WHERE dossierid = ? AND bjnr = ? AND (btwc LIKE ? OR oms LIKE ?) ORDER BY %1%2")
                               .arg(orderBy, range),
                           values, "reading the VAT codes");
    // The names belong to the selected columns by position, so the two lists must change together.
    answerRows(c, q,
               {QStringLiteral("btwc"), QStringLiteral("soortdoc"), QStringLiteral("oms"), QStringLiteral("r1db"),
                QStringLiteral("r2db"), QStringLiteral("r3db"), QStringLiteral("r1cr"), QStringLiteral("r2cr"),
                QStringLiteral("r3cr"), QStringLiteral("brs")},
               {});
}

// B_PAR_BtwC_Insert / _Update(pBtwc, pSoortDoc, pOms, pR1Db, pR2Db, pR3Db, pR1Cr, pR2Cr,
// pR3Cr, pBrs).
void writeVatCode(Call &c, bool adding)
{
    // Insert and update share the checks and the value list; adding chooses which existence test
    // applies and which statement runs. The calls carry no year, so 0 is passed and year is filled
    // in by writableFiscalYear.
    int year = 0;
    if (!writableFiscalYear(c, 0, year))
        return;
    const QString code = c.inString(0).trimmed();
    const QString kinds = c.inString(1).trimmed().toUpper();
    const QString brs = c.inString(9).trimmed();
    if (code.isEmpty() || code.size() > 10)
        return void(refuseCall(c, QStringLiteral("Een BTW-code heeft 1 tot 10 tekens.")));
    if (c.inString(2).trimmed().isEmpty())
        return void(refuseCall(c, QStringLiteral("Nog geen omschrijving ingegeven.")));
    // Any mix of up to four of the letters passes: "AV", "VA" and "AA" are accepted, as is an
    // empty text, while "AX" or five letters are refused.
    static const QRegularExpression kindLetters(QStringLiteral("^[AVFD]{0,4}$"));
    if (!kindLetters.match(kinds).hasMatch())
        return void(refuseCall(c, QStringLiteral("Ongeldige documentsoorten: %1").arg(kinds)));
    // Arguments 3 to 8 are the six grid boxes, three debit and three credit. Each may be empty,
    // and a longer one is refused instead of being cut off.
    for (int i = 3; i <= 8; ++i)
        if (c.inString(i).trimmed().size() > 5)
            return void(refuseCall(c, QStringLiteral("Een rooster heeft ten hoogste 5 tekens: %1").arg(c.inString(i).trimmed())));
    // Up to six digits, or nothing at all. Only the form is checked; unlike the account of an "F"
    // journal, it is not looked up in bjar.
    static const QRegularExpression account(QStringLiteral("^[0-9]{0,6}$"));
    if (!account.match(brs).hasMatch())
        return void(refuseCall(c, QStringLiteral("Ongeldige grootboekrekening: %1").arg(brs)));
    // Kept in the order dossier, year, code, the order in which all three statements below end.
    const QVariantList key = {c.session->dossierId, year, code};
    const bool exists = any(c, QStringLiteral("SELECT 1 FROM bjbtwc WHERE dossierid = ? AND bjnr = ? AND btwc = ?"), key);
    if (adding && exists)
        return void(refuseCall(c, QStringLiteral("BTW-code %1 bestaat reeds.").arg(code)));
    if (!adding && !exists)
        return void(refuseCall(c, QStringLiteral("BTW-code %1 bestaat niet.").arg(code)));
    // Kinds, description, six boxes and account make nine values; with the three of the key they
    // fill the twelve placeholders of either statement. The loop relies on the boxes coming in the
    // same order in the call as in the SQL.
    QVariantList values = {kinds, c.inString(2).trimmed()};
    for (int i = 3; i <= 8; ++i)
        values << c.inString(i).trimmed();
    values << brs;
    runBound(c,
             adding ? QStringLiteral("INSERT INTO bjbtwc (soortdoc, oms, r1db, r2db, r3db, r1cr, r2cr, r3cr, brs, dossierid, "
                                     "bjnr, btwc) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                    : QStringLiteral("UPDATE bjbtwc SET soortdoc = ?, oms = ?, r1db = ?, r2db = ?, r3db = ?, r1cr = ?, "
                                     "r2cr = ?, r3cr = ?, brs = ? WHERE dossierid = ? AND bjnr = ? AND btwc = ?"),
             values + key, "storing the VAT code");
    answerResult(c, okResult());
}

// B_PAR_BtwC_Delete(pBtwc).
void deleteVatCode(Call &c)
{
    // The existence test comes first because a DELETE that matches no row succeeds as well;
    // without it an unknown code would be answered as deleted.
    int year = 0;
    if (!writableFiscalYear(c, 0, year))
        return;
    const QVariantList key = {c.session->dossierId, year, c.inString(0).trimmed()};
    if (!any(c, QStringLiteral("SELECT 1 FROM bjbtwc WHERE dossierid = ? AND bjnr = ? AND btwc = ?"), key))
        return void(refuseCall(c, QStringLiteral("BTW-code %1 bestaat niet.").arg(c.inString(0).trimmed())));
    runBound(c, QStringLiteral("DELETE FROM bjbtwc WHERE dossierid = ? AND bjnr = ? AND btwc = ?"), key,
             "deleting the VAT code");
    answerResult(c, okResult());
}

// B_PAR_BtwT_Get(pNr, out pResult): one rate, or all of them for -1.
void listVatRates(Call &c)
{
    if (!readableYear(c))
        return;
    // The number is bound twice. With -1 the first condition holds for each row and the whole list
    // comes back; with 3 it fails, and the second leaves just rate 3. Any negative number works
    // like -1.
    QSqlQuery q = runBound(c,
                           QStringLiteral("SELECT nr, tarief FROM bjbtwt WHERE dossierid = ? AND bjnr = ? AND (? < 0 OR nr = ?) "
                                          "ORDER BY nr"),
                           {c.session->dossierId, c.session->fiscalYear, c.inInt(0), c.inInt(0)}, "reading the VAT rates");
    answerRows(c, q, {QStringLiteral("NR"), QStringLiteral("TARIEF")}, {FieldType::Integer, FieldType::Float});
}

// B_PAR_BtwT_Update(pNr, pTarief): the percentage of an existing rate number.
void updateVatRate(Call &c)
{
    // Changes the percentage and nothing else. An unknown number is refused, not added, so the set
    // of rate numbers stays as it is.
    int year = 0;
    if (!writableFiscalYear(c, 0, year))
        return;
    const QVariantList key = {c.session->dossierId, year, c.inInt(0)};
    if (!any(c, QStringLiteral("SELECT 1 FROM bjbtwt WHERE dossierid = ? AND bjnr = ? AND nr = ?"), key))
        return void(refuseCall(c, QStringLiteral("BTW-tarief %1 bestaat niet.").arg(c.inInt(0))));
    // The new percentage goes in front of the key, as SET comes before WHERE in the statement.
    runBound(c, QStringLiteral("UPDATE bjbtwt SET tarief = ? WHERE dossierid = ? AND bjnr = ? AND nr = ?"),
             QVariantList{c.inDouble(1)} + key, "changing the VAT rate");
    answerResult(c, okResult());
}

// ---- Booking proposals and their VAT-grid equivalences ---------------------------------

QString jnOrN(const QString &v)
{
    // Stricter than jn: after trimming, just a capital J counts as yes, so "j" and an empty text
    // both become "N".
    return v.trimmed() == QLatin1String("J") ? QStringLiteral("J") : QStringLiteral("N");
}

// B_PAR_Bvrst_Get(pSoortDoc, pFC, pBvrst, pIsActief, pOrder, pFrom, pTo, out pResult): the
// proposals of a kind and F/C, of one code and one active flag when given; by code (0) or
// description (1).
void listProposals(Call &c)
{
    // Kind and F/C are required and compared exactly, while code and active flag are optional
    // filters.
    if (!readableYear(c))
        return;
    // Description 1 is the one alternative; any other order number sorts by code. The code also
    // orders proposals that have the same description.
    const QString orderBy = c.inInt(4) == 1 ? QStringLiteral("oms, bvrst") : QStringLiteral("bvrst");
    // The optional filters are bound twice each: where the text is '' the first half holds and the
    // filter falls away, otherwise the second half compares. That makes eight values for eight
    // placeholders.
    QSqlQuery q = runBound(c,
                           QStringLiteral("SELECT soortdoc, fc, bvrst, oms, handbtw, handmc, handic, handverl, handuitv, "
                                          "handprive, isints, iclcode, isactief FROM bjbvrst WHERE dossierid = ? AND bjnr = ? "
                                          "AND soortdoc = ? AND fc = ? AND (? = '' OR bvrst = ?) AND (? = '' OR isactief = ?) "
                                          "ORDER BY %1")
                               .arg(orderBy),
                           {c.session->dossierId, c.session->fiscalYear, c.inString(0).trimmed(), c.inString(1).trimmed(),
                            c.inString(2).trimmed(), c.inString(2).trimmed(), c.inString(3).trimmed(), c.inString(3).trimmed()},
                           "reading the booking proposals");
    answerRows(c, q,
               {QStringLiteral("soortdoc"), QStringLiteral("fc"), QStringLiteral("bvrst"), QStringLiteral("oms"),
                QStringLiteral("handbtw"), QStringLiteral("handmc"), QStringLiteral("handic"), QStringLiteral("handverl"),
                QStringLiteral("handuitv"), QStringLiteral("handprive"), QStringLiteral("isints"),
                QStringLiteral("iclcode"), QStringLiteral("isactief")},
               {});
}

// The proposal's key, checked: a purchase or sales kind, an invoice or credit note and a
// code of 1 to 5 characters. Answers the refusal otherwise.
bool proposalKey(Call &c, const QString &kind, const QString &fc, const QString &code)
{
    // Compares with capitals, so the caller must trim and upper-case the three parts first, as
    // writeProposal does. The same cleaned values must then go into the SQL, or the check would
    // cover something other than what is stored.
    if (kind != QLatin1String("A") && kind != QLatin1String("V"))
        return refuseCall(c, QStringLiteral("Onbekende soort document."));
    if (fc != QLatin1String("F") && fc != QLatin1String("C"))
        return refuseCall(c, QStringLiteral("Onbekend soort factuur/creditnota."));
    if (code.isEmpty() || code.size() > 5)
        return refuseCall(c, QStringLiteral("De code van een boekingsvoorstel heeft 1 tot 5 tekens."));
    return true;
}

bool proposalExists(Call &c, int year, const QString &kind, const QString &fc, const QString &code)
{
    // Shared by the handlers that write proposals and equivalences. It takes the year from the
    // caller, who got it from writableFiscalYear, so that check and write look at the same year.
    return any(c,
               QStringLiteral("SELECT 1 FROM bjbvrst WHERE dossierid = ? AND bjnr = ? AND soortdoc = ? AND fc = ? AND "
                              "bvrst = ?"),
               {c.session->dossierId, year, kind, fc, code});
}

// B_PAR_Bvrst_Insert / _Update(pBvrst).
void writeProposal(Call &c, bool adding)
{
    // Takes the proposal as one record instead of separate arguments. Key, flags and existence are
    // checked in that order before the single statement that stores it.
    int year = 0;
    if (!writableFiscalYear(c, 0, year))
        return;
    const auto record = c.inRecord(0);
    // The cast gives null both for an absent record and for one of another type, so one test
    // covers the two. p points into record, which must stay alive until the values have been
    // collected.
    const auto *p = dynamic_cast<const TBvrst *>(record.get());
    if (!p)
        return void(refuseCall(c, QStringLiteral("Geen boekingsvoorstel ontvangen.")));
    const QString kind = p->SoortDoc.trimmed().toUpper(), fc = p->Fc.trimmed().toUpper(),
                  code = p->Bvrst.trimmed().toUpper();
    if (!proposalKey(c, kind, fc, code))
        return;
    // The five VAT treatments exclude one another. They are normalised first so that the count
    // below sees plain "J" values: "J" for both HandBtw and HandIC counts 2 and is refused, while
    // none at all is allowed. HandPrive and IsInts are outside this rule.
    const QStringList handling = {jnOrN(p->HandBtw), jnOrN(p->HandMC), jnOrN(p->HandIC), jnOrN(p->HandVERL),
                                  jnOrN(p->HandUitv)};
    if (handling.count(QStringLiteral("J")) > 1)
        return void(refuseCall(c, QStringLiteral("Kies ten hoogste een BTW-afhandeling.")));
    const bool exists = proposalExists(c, year, kind, fc, code);
    if (adding && exists)
        return void(refuseCall(c, QStringLiteral("Boekingsvoorstel %1 bestaat reeds.").arg(code)));
    if (!adding && !exists)
        return void(refuseCall(c, QStringLiteral("Boekingsvoorstel %1 bestaat niet.").arg(code)));
    // Filled in the column order that both statements share: description, five treatments, the
    // remaining fields and then the five key values.
    QVariantList values = {p->Oms.trimmed()};
    for (const QString &flag : handling)
        values << flag;
    // The active flag works the other way round from jnOrN: just "N" switches a proposal off, so
    // an empty flag leaves it active.
    values << jnOrN(p->HandPrive) << jnOrN(p->IsInts) << p->ICLCode.trimmed()
           << (p->isActief.trimmed() == QLatin1String("N") ? QStringLiteral("N") : QStringLiteral("J"));
    values << c.session->dossierId << year << kind << fc << code;
    runBound(c,
             adding ? QStringLiteral("INSERT INTO bjbvrst (oms, handbtw, handmc, handic, handverl, handuitv, handprive, isints, "
                                     "iclcode, isactief, dossierid, bjnr, soortdoc, fc, bvrst) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
                                     "?, ?, ?, ?, ?, ?, ?)")
                    : QStringLiteral("UPDATE bjbvrst SET oms = ?, handbtw = ?, handmc = ?, handic = ?, handverl = ?, "
                                     "handuitv = ?, handprive = ?, isints = ?, iclcode = ?, isactief = ? WHERE dossierid = ? "
                                     "AND bjnr = ? AND soortdoc = ? AND fc = ? AND bvrst = ?"),
             values, "storing the booking proposal");
    answerResult(c, okResult());
}

// B_PAR_Bvrst_Delete(pSoortdoc, pFC, pBvrst): the proposal and its equivalences.
void deleteProposal(Call &c)
{
    // The key parts are trimmed but not upper-cased, while writeProposal stores capitals; the
    // caller must send the code as it was listed.
    int year = 0;
    if (!writableFiscalYear(c, 0, year))
        return;
    // Positions 2, 3 and 4 hold kind, F/C and code; the check below picks them out by index, so
    // the order cannot change freely.
    const QVariantList key = {c.session->dossierId, year, c.inString(0).trimmed(), c.inString(1).trimmed(),
                              c.inString(2).trimmed()};
    if (!proposalExists(c, year, key[2].toString(), key[3].toString(), key[4].toString()))
        return void(refuseCall(c, QStringLiteral("Boekingsvoorstel %1 bestaat niet.").arg(key[4].toString())));
    // Both tables carry the same five key columns, so one statement serves for the two.
    // Equivalences left behind would turn up again under a later proposal with the same key. The
    // table name cannot be bound and comes from this fixed list.
    for (const char *table : {"bjbvrst", "bjbvrst2"})
        runBound(c,
                 QStringLiteral("DELETE FROM %1 WHERE dossierid = ? AND bjnr = ? AND soortdoc = ? AND fc = ? AND bvrst = ?")
                     .arg(QLatin1String(table)),
                 key, "deleting the booking proposal");
    answerResult(c, okResult());
}

// B_PAR_Bvrst2_Get(pSoortDoc, pFC, pBvrst, out pResult): the equivalences of a proposal.
void listEquivalences(Call &c)
{
    // A proposal that does not exist is no error here; it gives an empty list, the same as one
    // without equivalences.
    if (!readableYear(c))
        return;
    QSqlQuery q = runBound(c,
                           QStringLiteral("SELECT soortdoc, fc, bvrst, volgnr, van, naar, tomkeren FROM bjbvrst2 WHERE "
                                          "dossierid = ? AND bjnr = ? AND soortdoc = ? AND fc = ? AND bvrst = ? ORDER BY volgnr"),
                           {c.session->dossierId, c.session->fiscalYear, c.inString(0).trimmed(), c.inString(1).trimmed(),
                            c.inString(2).trimmed()},
                           "reading the equivalences");
    // Names and types are matched by position, and VOLGNR is the fourth, hence the Integer in
    // fourth place.
    answerRows(c, q,
               {QStringLiteral("SOORTDOC"), QStringLiteral("FC"), QStringLiteral("BVRST"), QStringLiteral("VOLGNR"),
                QStringLiteral("VAN"), QStringLiteral("NAAR"), QStringLiteral("TOMKEREN")},
               {FieldType::String, FieldType::String, FieldType::String, FieldType::Integer});
}

// B_PAR_Bvrst2_Insert(pSoortDoc, pFc, pBvrst, pVan, pNaar, pTOmkeren), numbered by the
// server; _Update(pSoortDoc, pFc, pBvrst, pVolgnr, pVan, pNaar, pTOmkeren);
// _Delete(pSoortDoc, pFc, pBvrst, pVolgnr).
void writeEquivalence(Call &c, char mode)
{
    // One handler for three calls, told apart by mode: 'I', 'U' or 'D'. The proposal must exist in
    // each case, so an equivalence is not added without its parent.
    int year = 0;
    if (!writableFiscalYear(c, 0, year))
        return;
    const QString kind = c.inString(0).trimmed(), fc = c.inString(1).trimmed(), code = c.inString(2).trimmed();
    if (!proposalExists(c, year, kind, fc, code))
        return void(refuseCall(c, QStringLiteral("Boekingsvoorstel %1 bestaat niet.").arg(code)));
    const QVariantList key = {c.session->dossierId, year, kind, fc, code};
    // An insert has no pVolgnr, so its boxes are arguments 3 and 4; an update has the number at 3
    // and the boxes at 4 and 5. The flag pTOmkeren follows them, at 5 or 6.
    const int at = mode == 'I' ? 3 : 4; // the first box argument
    // A delete call ends after pVolgnr, so the boxes are not read for it and the length check
    // below is skipped.
    const QString van = mode == 'D' ? QString() : c.inString(at).trimmed();
    const QString naar = mode == 'D' ? QString() : c.inString(at + 1).trimmed();
    if (mode != 'D' && (van.isEmpty() || van.size() > 5 || naar.isEmpty() || naar.size() > 5))
        return void(refuseCall(c, QStringLiteral("Een BTW-rooster heeft 1 tot 5 tekens.")));
    const QString where = QStringLiteral("dossierid = ? AND bjnr = ? AND soortdoc = ? AND fc = ? AND bvrst = ?");
    // The next number is the highest plus 1: with 1, 2 and 5 stored it is 6, and for a first
    // equivalence COALESCE makes it 1. Gaps are not filled, but a deleted highest number is given
    // out again. Reading and inserting are separate steps, so this relies on the write lock put
    // around the handler in installYearSetup.
    if (mode == 'I') {
        QSqlQuery next = runBound(c, QStringLiteral("SELECT COALESCE(MAX(volgnr), 0) + 1 FROM bjbvrst2 WHERE ") + where, key,
                                  "numbering the equivalence");
        next.next();
        const int volgnr = next.value(0).toInt();
        // Closes the read before the INSERT, so that no open SELECT holds on to the table being
        // written.
        next.finish();
        runBound(c,
                 QStringLiteral("INSERT INTO bjbvrst2 (dossierid, bjnr, soortdoc, fc, bvrst, volgnr, van, naar, tomkeren) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 key + QVariantList{volgnr, van, naar, jnOrN(c.inString(5))}, "adding the equivalence");
        auto r = okResult();
        // Hands the new number back; the client needs it to change or delete this equivalence
        // later.
        r->DPar1 = volgnr;
        return answerResult(c, std::move(r));
    }
    // From here on the mode is 'U' or 'D', and both name the row by its number in argument 3.
    const QVariantList row = key + QVariantList{c.inInt(3)};
    if (!any(c, QStringLiteral("SELECT 1 FROM bjbvrst2 WHERE ") + where + QStringLiteral(" AND volgnr = ?"), row))
        return void(refuseCall(c, QStringLiteral("BTW-rooster %1 bestaat niet.").arg(c.inInt(3))));
    // The three new values come first and the six of the row after them, in the order of the
    // placeholders. The number itself does not change.
    if (mode == 'U')
        runBound(c, QStringLiteral("UPDATE bjbvrst2 SET van = ?, naar = ?, tomkeren = ? WHERE ") + where
                        + QStringLiteral(" AND volgnr = ?"),
                 QVariantList{van, naar, jnOrN(c.inString(6))} + row, "changing the equivalence");
    else
        runBound(c, QStringLiteral("DELETE FROM bjbvrst2 WHERE ") + where + QStringLiteral(" AND volgnr = ?"), row,
                 "deleting the equivalence");
    answerResult(c, okResult());
}

// ---- Document texts --------------------------------------------------------------------

// B_PARteksten_InsertUpdate(pMode, pDocTeksten): a text of the dossier in ten languages
// under its title.
void writeText(Call &c)
{
    // Texts belong to the dossier and not to a fiscal year, so this asks for a user level instead
    // of a writable year.
    if (!needsLevel(c, LevelUser))
        return;
    const QString mode = c.inString(0).trimmed().toUpper();
    const auto record = c.inRecord(1);
    const auto *t = dynamic_cast<const TDocTeksten *>(record.get());
    // Null for a missing record as well as for one of another type; t stays valid just as long as
    // record does.
    if (!t)
        return void(refuseCall(c, QStringLiteral("Geen tekst ontvangen.")));
    const QString title = t->Titel.trimmed();
    if (title.isEmpty() || title.size() > 30)
        return void(refuseCall(c, QStringLiteral("De titel van een tekst heeft 1 tot 30 tekens.")));
    if (mode != QLatin1String("I") && mode != QLatin1String("U"))
        return void(refuseCall(c, QStringLiteral("Onbekende bewerking.")));
    // The title is the key within the dossier, and an update does not set it. Sending a changed
    // title with "U" therefore looks for another text and is refused if there is none.
    const QVariantList key = {c.session->dossierId, title};
    const bool exists = any(c, QStringLiteral("SELECT 1 FROM ksbteksten WHERE dossierid = ? AND titel = ?"), key);
    if (mode == QLatin1String("I") && exists)
        return void(refuseCall(c, QStringLiteral("Er bestaat reeds een tekst met de titel %1.").arg(title)));
    if (mode == QLatin1String("U") && !exists)
        return void(refuseCall(c, QStringLiteral("Tekst %1 bestaat niet.").arg(title)));
    // The kind and then the ten languages, in column order. The texts are stored untrimmed, so
    // blank lines and indents at their ends survive.
    const QVariantList values = {t->Soort, t->Tekst, t->Tekst2, t->Tekst3, t->Tekst4, t->Tekst5, t->Tekst6, t->Tekst7,
                                 t->Tekst8, t->Tekst9, t->Tekst10};
    // Qt binds a null QString as SQL NULL, which the NOT NULL columns for languages 2 to 10 would
    // reject. A language left out is therefore bound as an empty text; the numeric kind passes
    // unchanged.
    QVariantList bound;
    for (const QVariant &v : values)
        bound << (v.userType() == QMetaType::QString && v.toString().isNull() ? QVariant(QStringLiteral("")) : v);
    runBound(c,
             mode == QLatin1String("I")
                 ? QStringLiteral("INSERT INTO ksbteksten (soort, tekst, tekst2, tekst3, tekst4, tekst5, tekst6, tekst7, "
                                  "tekst8, tekst9, tekst10, dossierid, titel) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                 : QStringLiteral("UPDATE ksbteksten SET soort = ?, tekst = ?, tekst2 = ?, tekst3 = ?, tekst4 = ?, tekst5 = ?, "
                                  "tekst6 = ?, tekst7 = ?, tekst8 = ?, tekst9 = ?, tekst10 = ? WHERE dossierid = ? AND titel = ?"),
             bound + key, "storing the text");
    answerResult(c, okResult());
}

// B_PARteksten_Delete(pTitel).
void deleteText(Call &c)
{
    // Same level as writing a text. The title is trimmed as in writeText, so the two agree on the
    // key.
    if (!needsLevel(c, LevelUser))
        return;
    const QVariantList key = {c.session->dossierId, c.inString(0).trimmed()};
    if (!any(c, QStringLiteral("SELECT 1 FROM ksbteksten WHERE dossierid = ? AND titel = ?"), key))
        return void(refuseCall(c, QStringLiteral("Tekst %1 bestaat niet.").arg(c.inString(0).trimmed())));
    runBound(c, QStringLiteral("DELETE FROM ksbteksten WHERE dossierid = ? AND titel = ?"), key, "deleting the text");
    answerResult(c, okResult());
}

// ---- Miscellaneous entry templates ------------------------------------------------------

// The template list shows the server's internal text of a refusal: it carries the reason too.
bool refuseTemplate(Call &c, const QString &text)
{
    // The same text is passed for both parts of the failure. It returns false like the other
    // refusals, and the handlers below drop that result.
    answerResult(c, failure(text, text));
    return false;
}

// B_PAR_JDH_InsertUpdate(pMode, pVolgnr, pOms): "I" with -1 adds a template numbered by
// the server, "U" renames one.
void writeTemplate(Call &c)
{
    // The description is checked before the mode, so both adding and renaming refuse an empty one.
    int year = 0;
    if (!writableFiscalYear(c, 0, year))
        return;
    const QString mode = c.inString(0).trimmed().toUpper();
    const QString oms = c.inString(2).trimmed();
    if (oms.isEmpty())
        return void(refuseTemplate(c, QStringLiteral("Nog geen omschrijving ingegeven.")));
    const int dossier = c.session->dossierId;
    if (mode == QLatin1String("I")) {
        QSqlQuery next = runBound(c, QStringLiteral("SELECT COALESCE(MAX(volgnr), 0) + 1 FROM bjjdh WHERE dossierid = ? AND "
                                                    "bjnr = ?"),
                                  {dossier, year}, "numbering the template");
        next.next();
        // A number above 0 in the call is used as given, while -1 or 0 takes the next free one:
        // the highest of this year plus 1, or 1 for the first template.
        const int volgnr = c.inInt(1) > 0 ? c.inInt(1) : next.value(0).toInt();
        next.finish();
        // Matters for a number chosen by the caller; the computed one lies above those in use.
        if (any(c, QStringLiteral("SELECT 1 FROM bjjdh WHERE dossierid = ? AND bjnr = ? AND volgnr = ?"),
                {dossier, year, volgnr}))
            return void(refuseTemplate(c, QStringLiteral("Sjabloon %1 bestaat reeds.").arg(volgnr)));
        runBound(c, QStringLiteral("INSERT INTO bjjdh (dossierid, bjnr, volgnr, oms) VALUES (?, ?, ?, ?)"),
                 {dossier, year, volgnr, oms}, "adding the template");
        // The number goes back in DPar1, since the caller does not know it when the server chose
        // it.
        auto r = okResult();
        r->DPar1 = volgnr;
        return answerResult(c, std::move(r));
    }
    // "I" has returned by now, so anything but "U" is an unknown mode.
    if (mode != QLatin1String("U"))
        return void(refuseTemplate(c, QStringLiteral("Onbekende bewerking.")));
    const QVariantList key = {dossier, year, c.inInt(1)};
    if (!any(c, QStringLiteral("SELECT 1 FROM bjjdh WHERE dossierid = ? AND bjnr = ? AND volgnr = ?"), key))
        return void(refuseTemplate(c, QStringLiteral("Sjabloon %1 bestaat niet.").arg(c.inInt(1))));
    runBound(c, QStringLiteral("UPDATE bjjdh SET oms = ? WHERE dossierid = ? AND bjnr = ? AND volgnr = ?"),
             QVariantList{oms} + key, "renaming the template");
    answerResult(c, okResult());
}

// B_PAR_JDH_Delete(pVolgnr): the template and its lines.
void deleteTemplate(Call &c)
{
    // Removes the template together with its lines. As numbers are the highest plus 1, a deleted
    // last number comes back, and lines left behind would then appear in the new template.
    int year = 0;
    if (!writableFiscalYear(c, 0, year))
        return;
    // Header and lines share these three columns, so the same key fits both deletes.
    const QVariantList key = {c.session->dossierId, year, c.inInt(0)};
    if (!any(c, QStringLiteral("SELECT 1 FROM bjjdh WHERE dossierid = ? AND bjnr = ? AND volgnr = ?"), key))
        return void(refuseTemplate(c, QStringLiteral("Sjabloon %1 bestaat niet.").arg(c.inInt(0))));
    runBound(c, QStringLiteral("DELETE FROM bjjdh WHERE dossierid = ? AND bjnr = ? AND volgnr = ?"), key,
             "deleting the template");
    runBound(c, QStringLiteral("DELETE FROM bjjdd WHERE dossierid = ? AND bjnr = ? AND volgnr = ?"), key,
             "deleting the template's lines");
    answerResult(c, okResult());
}

// B_PAR_JDD_InsertUpdate(pMode, pVolgnr, pNewLynnr, pOldLynnr, pBrs, pOms, pDBDoc, pCRDoc):
// "I" adds line pNewLynnr to a template, "U" changes line pOldLynnr and may renumber it;
// a line number is unique within its template and the account must exist.
void writeTemplateLine(Call &c)
{
    // Works on one line of an existing template. The template is looked up first, then the new
    // values are checked, and last the line numbers, where adding and changing differ.
    int year = 0;
    if (!writableFiscalYear(c, 0, year))
        return;
    const QString mode = c.inString(0).trimmed().toUpper();
    const int volgnr = c.inInt(1), lynnr = c.inInt(2), old = c.inInt(3);
    const QString brs = c.inString(4).trimmed();
    // Amounts are rounded to cents before the check on sign: 12.346 becomes 1234.6, then 1235 and
    // so 12.35. A tiny negative such as -0.004 rounds to zero and passes the check.
    const double db = std::round(c.inDouble(6) * 100) / 100, cr = std::round(c.inDouble(7) * 100) / 100;
    const int dossier = c.session->dossierId;
    // Dossier, year and template number: the start of a line's key, to which the old or new line
    // number is added below.
    const QVariantList tmpl = {dossier, year, volgnr};
    if (!any(c, QStringLiteral("SELECT 1 FROM bjjdh WHERE dossierid = ? AND bjnr = ? AND volgnr = ?"), tmpl))
        return void(refuseTemplate(c, QStringLiteral("Sjabloon %1 bestaat niet.").arg(volgnr)));
    if (lynnr <= 0)
        return void(refuseTemplate(c, QStringLiteral("Geef een lijnnummer groter dan 0.")));
    // The account must exist in the same dossier and fiscal year as the template, not just in some
    // year.
    if (!any(c, QStringLiteral("SELECT 1 FROM bjar WHERE dossierid = ? AND bjnr = ? AND brs = ?"), {dossier, year, brs}))
        return void(refuseTemplate(c, QStringLiteral("Rekening %1 bestaat niet.").arg(brs)));
    // Both sides may be filled in at once; what is refused is an amount below zero.
    if (db < 0 || cr < 0)
        return void(refuseTemplate(c, QStringLiteral("Een bedrag kan niet negatief zijn.")));
    // The line number comes last here, so that the template key plus one number fits the
    // placeholders.
    const QString lineWhere = QStringLiteral("dossierid = ? AND bjnr = ? AND volgnr = ? AND lynnr = ?");
    const bool isInsert = mode == QLatin1String("I");
    if (!isInsert && mode != QLatin1String("U"))
        return void(refuseTemplate(c, QStringLiteral("Onbekende bewerking.")));
    if (!isInsert && !any(c, QStringLiteral("SELECT 1 FROM bjjdd WHERE %1").arg(lineWhere), tmpl + QVariantList{old}))
        return void(refuseTemplate(c, QStringLiteral("Lijn %1 bestaat niet.").arg(old)));
    // The target number must be free when a line is added or moved. From 10 to 20 is refused if 20
    // exists; from 10 to 10 skips the test, as it would find the line itself.
    if ((isInsert || lynnr != old)
        && any(c, QStringLiteral("SELECT 1 FROM bjjdd WHERE %1").arg(lineWhere), tmpl + QVariantList{lynnr}))
        return void(refuseTemplate(c, QStringLiteral("Lijn %1 bestaat reeds.").arg(lynnr)));
    // An overlong description is cut to 40 characters instead of refused. The new line number
    // leads the list because both statements name lynnr first.
    const QVariantList values = {lynnr, brs, c.inString(5).trimmed().left(40), db, cr};
    // A change sets lynnr to the new number but searches with the old one, so renumbering is a
    // single UPDATE and the line is not deleted and added again.
    if (isInsert)
        runBound(c, QStringLiteral("INSERT INTO bjjdd (lynnr, brs, oms, dbdoc, crdoc, dossierid, bjnr, volgnr) VALUES (?, ?, ?, "
                                   "?, ?, ?, ?, ?)"),
                 values + tmpl, "adding the template line");
    else
        runBound(c, QStringLiteral("UPDATE bjjdd SET lynnr = ?, brs = ?, oms = ?, dbdoc = ?, crdoc = ? WHERE %1").arg(lineWhere),
                 values + tmpl + QVariantList{old}, "changing the template line");
    answerResult(c, okResult());
}

// B_PAR_JDD_Delete(pVolgnr, pLynnr).
void deleteTemplateLine(Call &c)
{
    // The remaining lines keep their numbers, so a gap stays where the line was.
    int year = 0;
    if (!writableFiscalYear(c, 0, year))
        return;
    const QVariantList key = {c.session->dossierId, year, c.inInt(0), c.inInt(1)};
    const QString where = QStringLiteral("dossierid = ? AND bjnr = ? AND volgnr = ? AND lynnr = ?");
    if (!any(c, QStringLiteral("SELECT 1 FROM bjjdd WHERE %1").arg(where), key))
        return void(refuseTemplate(c, QStringLiteral("Lijn %1 bestaat niet.").arg(c.inInt(1))));
    runBound(c, QStringLiteral("DELETE FROM bjjdd WHERE %1").arg(where), key, "deleting the template line");
    answerResult(c, okResult());
}

// A data file made before the journals had their bank account and centralisation flag
// gets those columns.
void completeJournalTable(QSqlDatabase db)
{
    // SQLite's ADD COLUMN has no "if not exists", so the present columns are read first. That
    // makes the function harmless to repeat: on a complete table it adds nothing.
    QStringList have;
    QSqlQuery info = runBound(db, QStringLiteral("SELECT name FROM pragma_table_info('dagboeken')"), {},
                              "reading the journal columns");
    while (info.next())
        have << info.value(0).toString().toLower();
    // SQLite accepts a NOT NULL column on a filled table only with a default that is not null.
    // Existing journals get "J" for lcent and an empty text for iban and bic.
    for (const char *column : {"iban", "bic", "lcent"})
        if (!have.contains(QLatin1String(column)))
            runBound(db,
                     QStringLiteral("ALTER TABLE dagboeken ADD COLUMN %1 TEXT NOT NULL DEFAULT '%2'")
                         .arg(QLatin1String(column), QLatin1String(qstrcmp(column, "lcent") == 0 ? "J" : "")),
                     {}, "completing the journals");
}

// Run at each installation, hence IF NOT EXISTS. An edit to a column here does not reach a table
// that already exists; that needs an added step like those in completeJournalTable. The primary
// keys back up the uniqueness checks of the handlers.
const char *const kSchema[] = {
    // The VAT-grid equivalences of a booking proposal, numbered per proposal.
    "CREATE TABLE IF NOT EXISTS bjbvrst2 (dossierid INTEGER NOT NULL, bjnr INTEGER NOT NULL, soortdoc TEXT NOT NULL, "
    "fc TEXT NOT NULL, bvrst TEXT NOT NULL, volgnr INTEGER NOT NULL, van TEXT NOT NULL DEFAULT '', naar TEXT NOT NULL "
    "DEFAULT '', tomkeren TEXT NOT NULL DEFAULT 'N', PRIMARY KEY (dossierid, bjnr, soortdoc, fc, bvrst, volgnr))",
    // The miscellaneous entry templates of a fiscal year.
    "CREATE TABLE IF NOT EXISTS bjjdh (dossierid INTEGER NOT NULL, bjnr INTEGER NOT NULL, volgnr INTEGER NOT NULL, "
    "oms TEXT NOT NULL DEFAULT '', PRIMARY KEY (dossierid, bjnr, volgnr))",
    // Their lines: an account with a description and a debit or credit to propose.
    "CREATE TABLE IF NOT EXISTS bjjdd (dossierid INTEGER NOT NULL, bjnr INTEGER NOT NULL, volgnr INTEGER NOT NULL, "
    "lynnr INTEGER NOT NULL, brs TEXT NOT NULL DEFAULT '', oms TEXT NOT NULL DEFAULT '', dbdoc REAL NOT NULL "
    "DEFAULT 0, crdoc REAL NOT NULL DEFAULT 0, PRIMARY KEY (dossierid, bjnr, volgnr, lynnr))",
};

// The document texts in ten languages and their kind.
void completeTextTable(QSqlDatabase db)
{
    // Same approach as completeJournalTable: list the columns, then add the ones that are absent.
    // The names are lower-cased so that the comparison does not depend on how the table was
    // declared.
    QStringList have;
    QSqlQuery info = runBound(db, QStringLiteral("SELECT name FROM pragma_table_info('ksbteksten')"), {},
                              "reading the text columns");
    while (info.next())
        have << info.value(0).toString().toLower();
    if (!have.contains(QLatin1String("soort")))
        runBound(db, QStringLiteral("ALTER TABLE ksbteksten ADD COLUMN soort INTEGER NOT NULL DEFAULT 0"), {},
                 "completing the texts");
    // The first language is the column without a number, so the numbered ones start at 2 and run
    // to 10, the set that writeText fills.
    for (int i = 2; i <= 10; ++i)
        if (!have.contains(QStringLiteral("tekst%1").arg(i)))
            runBound(db, QStringLiteral("ALTER TABLE ksbteksten ADD COLUMN tekst%1 TEXT NOT NULL DEFAULT ''").arg(i), {},
                     "completing the texts");
}

void seedDemo(QSqlDatabase db)
{
    // One template anywhere in the table is enough to skip the seeding, which keeps a restart from
    // adding the demo rows twice. The local name hides the function any() inside this function.
    QSqlQuery any = runBound(db, QStringLiteral("SELECT COUNT(*) FROM bjjdh"), {}, "checking the templates");
    if (!any.next() || any.value(0).toInt() > 0)
        return;
    // Ends the read before the inserts start writing.
    any.finish();
    // Both demo dossiers get the same rows in fiscal year 1. Template 2 balances over its two
    // lines: 100 debit against 40 and 60 credit.
    for (int dossier : {1, 2}) {
        runBound(db, QStringLiteral("INSERT INTO bjjdh (dossierid, bjnr, volgnr, oms) VALUES (?, 1, 1, 'Lonen'), "
                                    "(?, 1, 2, 'Afschrijvingen')"),
                 {dossier, dossier}, "seeding the templates");
        // OR IGNORE because the test above looks at templates alone: this equivalence may still be
        // there after the last template was deleted, and a plain INSERT would then break the
        // primary key.
        runBound(db, QStringLiteral("INSERT OR IGNORE INTO bjbvrst2 (dossierid, bjnr, soortdoc, fc, bvrst, volgnr, van, "
                                    "naar, tomkeren) VALUES (?, 1, 'A', 'F', 'HUUR', 1, '82', '81', 'N')"),
                 {dossier}, "seeding the equivalences");
        // The wages without amounts (filled in each month) and a depreciation whose line
        // still holds both sides.
        runBound(db, QStringLiteral("INSERT INTO bjjdd (dossierid, bjnr, volgnr, lynnr, brs, oms, dbdoc, crdoc) VALUES "
                                    "(?, 1, 1, 10, '620000', 'Bezoldigingen', 0, 0), "
                                    "(?, 1, 1, 20, '453000', 'Ingehouden voorheffingen', 0, 0), "
                                    "(?, 1, 1, 30, '455000', 'Netto lonen', 0, 0), "
                                    "(?, 1, 2, 10, '630000', 'Afschrijving meubilair', 100, 40), "
                                    "(?, 1, 2, 20, '240000', 'Meubilair', 0, 60)"),
                 {dossier, dossier, dossier, dossier, dossier}, "seeding the template lines");
        // Touches a row that must already be there; without a text titled Betaling it changes
        // nothing. It needs the tekst2 column, so completeTextTable has to run before the seeding.
        runBound(db, QStringLiteral("UPDATE ksbteksten SET tekst2 = 'Veuillez payer dans les 30 jours.' WHERE "
                                    "dossierid = ? AND titel = 'Betaling'"),
                 {dossier}, "seeding the texts");
    }
}

} // namespace

// Prepares the tables before any handler is tied to a call. The order of the steps counts: new
// tables, then added columns, then demo rows that use both, and after that the registration of
// what clients can read and call.
void installYearSetup(StandinServer &server)
{
    QSqlDatabase db = server.storage().db();
    runSchema(db, kSchema, "creating the fiscal-year set-up tables");
    // This and the next step alter dagboeken and ksbteksten, which are not in kSchema, so those
    // two tables must exist before this function is called.
    completeJournalTable(db);
    completeTextTable(db);
    if (server.options().demo)
        seedDemo(db);
    // The journal columns the set-up windows read through the generic table read.
    registerKnownTables({{QStringLiteral("dagb"), QStringLiteral("dagboeken"),
                          {QStringLiteral("dossierid"), QStringLiteral("bjnr"), QStringLiteral("dagb"),
                           QStringLiteral("soortdoc"), QStringLiteral("oms"), QStringLiteral("brs"),
                           QStringLiteral("munt"), QStringLiteral("muntdec"), QStringLiteral("isdefault"),
                           QStringLiteral("scandagb"), QStringLiteral("dtype"), QStringLiteral("dsoort"),
                           QStringLiteral("params"), QStringLiteral("iban"), QStringLiteral("bic"),
                           QStringLiteral("lcent")},
                          QStringLiteral("dossierid"), true},
                         {QStringLiteral("JDH"), QStringLiteral("bjjdh"),
                          {QStringLiteral("dossierid"), QStringLiteral("bjnr"), QStringLiteral("volgnr"),
                           QStringLiteral("oms")},
                          QStringLiteral("dossierid"), true},
                         {QStringLiteral("JDD"), QStringLiteral("bjjdd"),
                          {QStringLiteral("dossierid"), QStringLiteral("bjnr"), QStringLiteral("volgnr"),
                           QStringLiteral("lynnr"), QStringLiteral("brs"), QStringLiteral("oms"),
                           QStringLiteral("dbdoc"), QStringLiteral("crdoc")},
                          QStringLiteral("dossierid"), true},
                         {QStringLiteral("KSBTeksten"), QStringLiteral("ksbteksten"),
                          {QStringLiteral("dossierid"), QStringLiteral("titel"), QStringLiteral("soort"),
                           QStringLiteral("tekst"), QStringLiteral("tekst2"), QStringLiteral("tekst3"),
                           QStringLiteral("tekst4"), QStringLiteral("tekst5"), QStringLiteral("tekst6"),
                           QStringLiteral("tekst7"), QStringLiteral("tekst8"), QStringLiteral("tekst9"),
                           QStringLiteral("tekst10")},
                          QStringLiteral("dossierid")}});
    // Handlers that write are wrapped in underWriteLock, since they check and then store in
    // separate statements and another write in between could undo the check. The four that read
    // are added bare. A new writing handler needs the wrapper too.
    server.addHandler(QStringLiteral("B_PARdagb_InsertUpdate"), underWriteLock(writeJournal));
    server.addHandler(QStringLiteral("B_PARdagb_Delete"), underWriteLock(deleteJournal));
    server.addHandler(QStringLiteral("B_PAR_BtwC_Get"), listVatCodes);
    // The lambdas fix the extra argument, which lets one function serve an insert and an update
    // call under the one-argument form of a handler.
    server.addHandler(QStringLiteral("B_PAR_BtwC_Insert"), underWriteLock([](Call &c) { writeVatCode(c, true); }));
    server.addHandler(QStringLiteral("B_PAR_BtwC_Update"), underWriteLock([](Call &c) { writeVatCode(c, false); }));
    server.addHandler(QStringLiteral("B_PAR_BtwC_Delete"), underWriteLock(deleteVatCode));
    server.addHandler(QStringLiteral("B_PAR_BtwT_Get"), listVatRates);
    server.addHandler(QStringLiteral("B_PAR_BtwT_Update"), underWriteLock(updateVatRate));
    server.addHandler(QStringLiteral("B_PAR_Bvrst_Get"), listProposals);
    server.addHandler(QStringLiteral("B_PAR_Bvrst_Insert"), underWriteLock([](Call &c) { writeProposal(c, true); }));
    server.addHandler(QStringLiteral("B_PAR_Bvrst_Update"), underWriteLock([](Call &c) { writeProposal(c, false); }));
    server.addHandler(QStringLiteral("B_PAR_Bvrst_Delete"), underWriteLock(deleteProposal));
    server.addHandler(QStringLiteral("B_PAR_Bvrst2_Get"), listEquivalences);
    // The letter decides where writeEquivalence looks for its arguments, so it must fit the
    // parameter list of the call it is tied to.
    server.addHandler(QStringLiteral("B_PAR_Bvrst2_Insert"), underWriteLock([](Call &c) { writeEquivalence(c, 'I'); }));
    server.addHandler(QStringLiteral("B_PAR_Bvrst2_Update"), underWriteLock([](Call &c) { writeEquivalence(c, 'U'); }));
    server.addHandler(QStringLiteral("B_PAR_Bvrst2_Delete"), underWriteLock([](Call &c) { writeEquivalence(c, 'D'); }));
    server.addHandler(QStringLiteral("B_PARteksten_InsertUpdate"), underWriteLock(writeText));
    server.addHandler(QStringLiteral("B_PARteksten_Delete"), underWriteLock(deleteText));
    server.addHandler(QStringLiteral("B_PAR_JDH_InsertUpdate"), underWriteLock(writeTemplate));
    server.addHandler(QStringLiteral("B_PAR_JDH_Delete"), underWriteLock(deleteTemplate));
    server.addHandler(QStringLiteral("B_PAR_JDD_InsertUpdate"), underWriteLock(writeTemplateLine));
    server.addHandler(QStringLiteral("B_PAR_JDD_Delete"), underWriteLock(deleteTemplateLine));
}

} // namespace ksb::standin
