// Received e-invoices on the stand-in: the UBL VAT categories and their rules, through the
// bookkeeping proxy as the parameters window calls them.
#include "ApplicationServer.h"
#include "DemoStandin.h"

#include "KSB500Objects.h"
#include "MemTable.h"
#include "TFDJSONDataSets.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

namespace {

// Fixture for the UBL VAT categories: cat() builds one, write() sends it and reduces the reply to
// a string, and rows() reads a selection back through the proxy. A category is identified by
// document kind, FC and ID together, so the tests can use the same ID in different selections.
class EInvoicing : public WholeDemoStandinTest {
protected:

    // Name and percentage are fixed because no test here varies them. Account and proposal default
    // to empty, which the rules accept.
    TUBLBTWCat cat(const char *soortdoc, const char *fc, const char *id, const char *brs = "", const char *bvrst = "")
    {
        TUBLBTWCat c;
        c.Soortdoc = QLatin1String(soortdoc);
        c.FC = QLatin1String(fc);
        c.ID = QLatin1String(id);
        c.Name = QStringLiteral("Standaard");
        c.Procent = 21;
        c.Brs = QLatin1String(brs);
        c.Bvrst = QLatin1String(bvrst);
        return c;
    }
    // Takes the category by value, since the proxy wants a pointer to a record it can modify; the
    // caller's copy stays as it was. A refusal comes back as its message.
    QString write(const char *mode, TUBLBTWCat c)
    {
        auto r = proxy().B_PAR_UBLBTWCat_InsertUpdateDelete(QLatin1String(mode), &c);
        return r->IsSuccess ? QStringLiteral("ok") : r->ExtMss;
    }
    // The selection's rows as "id brs bvrst", read the way the window reads them.
    QStringList rows(const QString &soortdoc, const QString &fc)
    {
        // The rows are requested in key order, so callers can compare the list directly. An empty
        // account or proposal still leaves its separating space in the string.
        std::unique_ptr<TResult> result;
        auto sets = proxy().D_Open_aTBL(QStringLiteral("KSBUBLBTW"), QStringLiteral("*"),
            QStringLiteral("soortdoc='%1' and fc='%2'").arg(soortdoc, fc), QStringLiteral("SOORTDOC,FC,ID"), -1, -1,
            result);
        EXPECT_TRUE(result && result->IsSuccess);
        QStringList out;
        auto *t = sets->GetDataSet(QStringLiteral("TBL"));
        for (t->First(); !t->Eof(); t->Next()) {
            TUBLBTWCat row;
            EXPECT_TRUE(row.ReadFromDS(*t));
            out << row.ID + QLatin1Char(' ') + row.Brs + QLatin1Char(' ') + row.Bvrst;
        }
        return out;
    }
    // An account and a purchase proposal of the demo dossier.
    QString firstOf(const QString &sql)
    {
        // A failing statement or an empty result marks the test failed, and the value returned is
        // then a null string.
        QSqlQuery q(server->storage().db());
        EXPECT_TRUE(q.exec(sql) && q.next()) << sql.toStdString();
        return q.value(0).toString();
    }
};

} // namespace

TEST_F(EInvoicing, DemoDossierHasCategoriesAndDefaultRelations)
{
    EXPECT_EQ(rows(QStringLiteral("A"), QStringLiteral("F")).size(), 4);
    EXPECT_EQ(rows(QStringLiteral("V"), QStringLiteral("F")).size(), 2);
    // Parameters 123 and 124 hold the default customer and the default supplier: oms is the
    // relation's number and par2 the ledger account. Both must point at existing rows, so each is
    // looked up in its own table, with kind K for 123 and L for 124.
    for (int nr : { 123, 124 }) {
        SCOPED_TRACE(nr);
        const QString relation = firstOf(QStringLiteral("SELECT oms FROM ksbpm1 WHERE dossierid = 1 AND nr = %1").arg(nr));
        EXPECT_EQ(firstOf(QStringLiteral("SELECT naam1 FROM dosadr WHERE dossierid = 1 AND kl = '%1' AND klnr = '%2'")
                              .arg(nr == 123 ? QStringLiteral("K") : QStringLiteral("L"), relation)),
            nr == 123 ? QStringLiteral("Onbekende klant") : QStringLiteral("Onbekende leverancier"));
        const QString account = firstOf(QStringLiteral("SELECT par2 FROM ksbpm1 WHERE dossierid = 1 AND nr = %1").arg(nr));
        EXPECT_FALSE(firstOf(QStringLiteral("SELECT oms FROM bjar WHERE dossierid = 1 AND brs = '%1'").arg(account)).isNull());
    }
}

TEST_F(EInvoicing, CategoriesKeepTheirKeyAccountAndProposal)
{
    // Clears the demo's categories first, so that the first insert of S is not a duplicate and the
    // final lists hold only what the steps wrote.
    QSqlQuery(server->storage().db()).exec(QStringLiteral("DELETE FROM ublbtwcat"));
    const QString account = firstOf(QStringLiteral("SELECT brs FROM bjar WHERE dossierid = 1 ORDER BY brs LIMIT 1"));
    const QString proposal
        = firstOf(QStringLiteral("SELECT bvrst FROM bjbvrst WHERE dossierid = 1 AND soortdoc = 'A' LIMIT 1"));
    const QByteArray brs = account.toLatin1(), bvrst = proposal.toLatin1();
    struct Step {
        const char *mode;
        TUBLBTWCat cat;
        const char *answer; // "ok" or the start of the refusal
    };
    // The steps build on each other. S is added and then refused as a duplicate, yet accepted
    // under C, because FC is part of the key. Z starts without account or proposal and gets both
    // from the update. The E steps each have one thing wrong, namely the document kind, the
    // account or the proposal, so each refusal has a single cause.
    const Step steps[] = {
        { "I", cat("A", "F", "S", brs, bvrst), "ok" },
        { "I", cat("A", "F", "S"), "BTW-categorie S bestaat al." },
        { "I", cat("A", "F", "Z"), "ok" },
        { "I", cat("A", "C", "S"), "ok" }, // another selection, the same id
        { "I", cat("A", "F", "AAA"), "De BTW-categorie moet 1 of 2 tekens lang zijn." },
        { "I", cat("A", "F", ""), "De BTW-categorie moet 1 of 2 tekens lang zijn." },
        { "I", cat("X", "F", "E"), "Ongeldige soort document" },
        { "I", cat("A", "F", "E", "999999"), "Grootboekrekening 999999 bestaat niet." },
        { "I", cat("A", "F", "E", "", "ONBEK"), "Boekingsvoorstel ONBEK bestaat niet." },
        { "U", cat("A", "F", "Z", brs, bvrst), "ok" },
        { "U", cat("A", "F", "K", brs), "BTW-categorie K bestaat niet." },
        { "D", cat("A", "F", "K"), "BTW-categorie K bestaat niet." },
        { "D", cat("A", "C", "S"), "ok" },
        { "X", cat("A", "F", "S"), "Onbekende bewerking" },
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(std::string(s.mode) + " " + s.cat.ID.toStdString());
        // Only the start of the answer is compared, as some refusals are given here in part. The
        // streamed text is evaluated only on failure, so in a passing run each step is written
        // once.
        EXPECT_TRUE(write(s.mode, s.cat).startsWith(QLatin1String(s.answer))) << write(s.mode, s.cat).toStdString();
    }
    // S kept its account and proposal although the refused duplicate carried none, and Z shows the
    // values of its update. No refused ID appears.
    EXPECT_EQ(rows(QStringLiteral("A"), QStringLiteral("F")),
        (QStringList { QStringLiteral("S %1 %2").arg(account, proposal), QStringLiteral("Z %1 %2").arg(account, proposal) }));
    // The S under C was deleted without touching the S under F.
    EXPECT_TRUE(rows(QStringLiteral("A"), QStringLiteral("C")).isEmpty());
}

TEST_F(EInvoicing, AViewerChangesNoCategory)
{
    QSqlQuery q(server->storage().db());
    // Lowers the demo user to level 1 directly in the database. The insert would otherwise satisfy
    // the rules on kind and ID length, so the refusal comes from the rights.
    ASSERT_TRUE(q.exec(QStringLiteral("UPDATE users SET level = 1 WHERE loginname = 'demo'")));
    EXPECT_EQ(write("I", cat("V", "C", "S")), QStringLiteral("U heeft onvoldoende rechten voor deze actie."));
    EXPECT_EQ(write("D", cat("V", "F", "S")), QStringLiteral("U heeft onvoldoende rechten voor deze actie."));
    // The replies alone do not prove that nothing changed, so both selections are read back: still
    // nothing under C, and still the demo's two categories under F. Reading remains allowed at
    // this level.
    EXPECT_TRUE(rows(QStringLiteral("V"), QStringLiteral("C")).isEmpty());
    EXPECT_EQ(rows(QStringLiteral("V"), QStringLiteral("F")).size(), 2);
}
