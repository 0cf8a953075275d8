// The set-up tables of a fiscal year through the proxy: journals with every field kept,
// their codes, kinds and accounts, VAT codes searched with a bound pattern and kept
// unique, rates of existing numbers, and who may write in which year.
#include "DocumentServer.h"
#include "YearSetup.h"

#include "DOS500Objects.h"
#include "KSB500Objects.h"
#include "MemTable.h"
#include "TFDJSONDataSets.h"

#include <gtest/gtest.h>

namespace {

// The helpers write through the proxy with mostly fixed values and read back what was stored, so
// each test names only the values it is about. A refused write shows as IsSuccess false, with the
// reason in ExtMss.
class YearSetup : public DocumentServer {
protected:
    void SetUp() override
    {
        DocumentServer::SetUp();
        // The server has to be there before the set-up calls are added to it. Year 1 is opened
        // next; calls such as those for VAT codes and rates take no year of their own.
        ksb::standin::installYearSetup(*server);
        ASSERT_TRUE(proxy().B_BJ_Openen(1)->IsSuccess);
    }
    std::unique_ptr<TResult> journal(const QString &mode, const QString &kind, const QString &code,
                                     const QString &brs = QString(), int dtype = 0, int dsoort = 0, int year = 1)
    {
        return proxy().B_PARdagb_InsertUpdate(mode, kind, code, QStringLiteral("Omschrijving ") + code,
                                              QStringLiteral("USD"), brs, QStringLiteral("BE71096123456769"),
                                              QStringLiteral("GKCCBEBB"), QStringLiteral("J"), QStringLiteral("N"),
                                              QStringLiteral("CODA"), QStringLiteral("CODA_Allowduplicates\nX=1"), year,
                                              dtype, dsoort);
    }
    // The journal's row as B_PARdagb_Get answers it: column -> text.
    std::map<QString, QString> journalRow(const QString &kind, const QString &code)
    {
        std::unique_ptr<TResult> r;
        auto sets = proxy().B_PARdagb_Get(0, 1, kind, code, 0, r);
        std::map<QString, QString> row;
        auto *t = sets ? sets->GetDataSet(QStringLiteral("DAGB")) : nullptr;
        // Anything but exactly one row gives an empty map, which the deletion test uses to see
        // that the journal is gone.
        if (!t || t->RecordCount() != 1)
            return row;
        t->First();
        for (const char *f : {"oms", "munt", "brs", "iban", "bic", "isdefault", "lcent", "scandagb", "params", "dtype",
                              "dsoort"})
            row[QLatin1String(f)] = t->FieldByName(QLatin1String(f)).AsString();
        return row;
    }
    QStringList vatCodes(const QString &pattern, int order)
    {
        std::unique_ptr<TResult> r;
        auto sets = proxy().B_PAR_BtwC_Get(pattern, order, -1, -1, r);
        QStringList codes;
        // A failed read is told apart from a search without finds: the first gives this marker,
        // the second an empty list.
        if (!r || !r->IsSuccess)
            return {QStringLiteral("<refused>")};
        auto *t = sets->GetDataSet(QStringLiteral("QRY"));
        for (t->First(); !t->Eof(); t->Next())
            codes << t->FieldByName(QStringLiteral("btwc")).AsString();
        return codes;
    }
    // Adding and changing send the same fields, so only the code and the first box vary between
    // the calls of a test.
    std::unique_ptr<TResult> vatCode(bool adding, const QString &code, const QString &box = QStringLiteral("81"))
    {
        const QString kinds = QStringLiteral("AV"), oms = QStringLiteral("Test"), none;
        return adding ? proxy().B_PAR_BtwC_Insert(code, kinds, oms, box, none, none, QStringLiteral("85"), none, none,
                                                  QStringLiteral("451000"))
                      : proxy().B_PAR_BtwC_Update(code, kinds, oms, box, none, none, QStringLiteral("85"), none, none,
                                                  QStringLiteral("451000"));
    }
};

TEST_F(YearSetup, AJournalKeepsEveryFieldItIsSent)
{
    auto r = journal(QStringLiteral("I"), QStringLiteral("F"), QStringLiteral("KBC2"), QStringLiteral("400000"), 0, 3);
    ASSERT_TRUE(r->IsSuccess) << r->ExtMss.toStdString();
    // The whole map is compared, so a field lost or mixed up on the way to the table shows
    // whichever it is. Numbers are compared as text, the dsoort 3 as "3".
    const std::map<QString, QString> expected = {
        {QStringLiteral("oms"), QStringLiteral("Omschrijving KBC2")}, {QStringLiteral("munt"), QStringLiteral("USD")},
        {QStringLiteral("brs"), QStringLiteral("400000")},           {QStringLiteral("iban"), QStringLiteral("BE71096123456769")},
        {QStringLiteral("bic"), QStringLiteral("GKCCBEBB")},         {QStringLiteral("isdefault"), QStringLiteral("J")},
        {QStringLiteral("lcent"), QStringLiteral("N")},              {QStringLiteral("scandagb"), QStringLiteral("CODA")},
        {QStringLiteral("params"), QStringLiteral("CODA_Allowduplicates\nX=1")},
        {QStringLiteral("dtype"), QStringLiteral("0")},              {QStringLiteral("dsoort"), QStringLiteral("3")}};
    EXPECT_EQ(journalRow(QStringLiteral("F"), QStringLiteral("KBC2")), expected);
    // The new default is the only one of its kind.
    EXPECT_EQ(journalRow(QStringLiteral("F"), QStringLiteral("BANK"))[QStringLiteral("isdefault")], QStringLiteral("N"));

    // All fields but dsoort are sent unchanged, so the row tells whether the change reached the
    // table.
    ASSERT_TRUE(journal(QStringLiteral("U"), QStringLiteral("F"), QStringLiteral("KBC2"), QStringLiteral("400000"), 0, 1)
                    ->IsSuccess);
    EXPECT_EQ(journalRow(QStringLiteral("F"), QStringLiteral("KBC2"))[QStringLiteral("dsoort")], QStringLiteral("1"));
}

TEST_F(YearSetup, JournalWritesOutsideTheRulesAreRefused)
{
    const QString I = QStringLiteral("I");
    // The calls are made while the array is filled, from top to bottom, and the loop only looks at
    // the answers. Several cases use the code A2 or F2 again, so each is refused for its own
    // reason only as long as the earlier ones left no journal behind. The messages are checked by
    // index, 0 for the existing code and 8 for the closed year, so a new case belongs at the end.
    struct Case {
        const char *what;
        std::unique_ptr<TResult> result;
    } cases[] = {
        {"a code that exists in its kind, in another case", journal(I, QStringLiteral("V"), QStringLiteral("verk"))},
        {"a change of a journal that does not exist", journal(QStringLiteral("U"), QStringLiteral("V"), QStringLiteral("NIEUW"))},
        {"a code of 7 characters", journal(I, QStringLiteral("A"), QStringLiteral("AANKOOP"))},
        {"an unknown kind", journal(I, QStringLiteral("X"), QStringLiteral("X1"))},
        {"no choice of documents", journal(I, QStringLiteral("A"), QStringLiteral("A2"), {}, -1)},
        {"a sales-only journal sort for purchases", journal(I, QStringLiteral("A"), QStringLiteral("A2"), {}, 0, 4)},
        {"a financial account not in the ledger", journal(I, QStringLiteral("F"), QStringLiteral("F2"), QStringLiteral("999999"))},
        {"an account of another financial journal", journal(I, QStringLiteral("F"), QStringLiteral("F2"), QStringLiteral("570000"))},
        {"a closed fiscal year", journal(I, QStringLiteral("A"), QStringLiteral("A2"), {}, 0, 0, 2)},
    };
    for (const Case &c : cases)
        EXPECT_FALSE(c.result->IsSuccess) << c.what;
    EXPECT_TRUE(cases[0].result->ExtMss.contains(QStringLiteral("bestaat reeds")));
    EXPECT_TRUE(cases[8].result->ExtMss.contains(QStringLiteral("afgesloten")));
    // A code of another kind is free.
    EXPECT_TRUE(journal(I, QStringLiteral("A"), QStringLiteral("VERK"))->IsSuccess);
}

TEST_F(YearSetup, AJournalWithDocumentsStays)
{
    // AANK has documents booked in it and stays; LEEG, added here, has none and can go. Deleting
    // it a second time is refused because nothing is left to delete.
    auto kept = proxy().B_PARdagb_Delete(1, QStringLiteral("A"), QStringLiteral("AANK"));
    EXPECT_FALSE(kept->IsSuccess);
    EXPECT_TRUE(kept->ExtMss.contains(QStringLiteral("documenten")));
    ASSERT_TRUE(journal(QStringLiteral("I"), QStringLiteral("A"), QStringLiteral("LEEG"))->IsSuccess);
    EXPECT_TRUE(proxy().B_PARdagb_Delete(1, QStringLiteral("A"), QStringLiteral("LEEG"))->IsSuccess);
    EXPECT_TRUE(journalRow(QStringLiteral("A"), QStringLiteral("LEEG")).empty());
    EXPECT_FALSE(proxy().B_PARdagb_Delete(1, QStringLiteral("A"), QStringLiteral("LEEG"))->IsSuccess);
}

TEST_F(YearSetup, VatCodesAreSearchedWithABoundPatternInThreeOrders)
{
    EXPECT_EQ(vatCodes(QStringLiteral("A8%"), 0),
              QStringList({QStringLiteral("A81"), QStringLiteral("A82"), QStringLiteral("A83"), QStringLiteral("A86"),
                           QStringLiteral("A87")}));
    // By description: "Aankopen 21%" before "Bedrijfsmiddelen".
    EXPECT_EQ(vatCodes(QStringLiteral("A%"), 1).mid(0, 2), QStringList({QStringLiteral("A21"), QStringLiteral("A83")}));
    // Put into the text of the statement, the quote would close the string and the OR would let
    // every code through. As a bound value it is a pattern that matches no code, and the empty
    // list rather than the refused marker shows that the search itself ran.
    EXPECT_TRUE(vatCodes(QStringLiteral("x' OR '1'='1"), 0).isEmpty());
    EXPECT_EQ(vatCodes(QString(), 2).size(), 13);
}

TEST_F(YearSetup, VatCodesAreAddedOnceChangedAndDeleted)
{
    ASSERT_TRUE(vatCode(true, QStringLiteral("T1"))->IsSuccess);
    // Three refusals: the code exists by now, the box 812345 is too long, and T9 was never added
    // and cannot be changed.
    EXPECT_FALSE(vatCode(true, QStringLiteral("T1"))->IsSuccess);
    EXPECT_FALSE(vatCode(true, QStringLiteral("T2"), QStringLiteral("812345"))->IsSuccess);
    EXPECT_FALSE(vatCode(false, QStringLiteral("T9"))->IsSuccess);
    ASSERT_TRUE(vatCode(false, QStringLiteral("T1"), QStringLiteral("82"))->IsSuccess);
    QSqlQuery q(server->storage().db());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT soortdoc, r1db, r1cr, brs FROM bjbtwc WHERE btwc = 'T1' AND dossierid = 1")));
    ASSERT_TRUE(q.next());
    // The columns are joined into one string: kinds AV, box 82 from the change, 85 and account
    // 451000 make AV8285451000.
    EXPECT_EQ(q.value(0).toString() + q.value(1).toString() + q.value(2).toString() + q.value(3).toString(),
              QStringLiteral("AV8285451000"));
    // Ends the read of the row before the proxy deletes it.
    q.finish();
    EXPECT_TRUE(proxy().B_PAR_BtwC_Delete(QStringLiteral("T1"))->IsSuccess);
    EXPECT_EQ(vatCodes(QStringLiteral("T%"), 0), QStringList());
}

TEST_F(YearSetup, OnlyExistingRatesChange)
{
    ASSERT_TRUE(proxy().B_PAR_BtwT_Update(3, 13.5)->IsSuccess);
    // Number 9 has no rate. The count of 4 at the end shows that the refused change did not add
    // one either.
    EXPECT_FALSE(proxy().B_PAR_BtwT_Update(9, 10)->IsSuccess);
    std::unique_ptr<TResult> r;
    auto sets = proxy().B_PAR_BtwT_Get(3, r);
    auto *t = sets->GetDataSet(QStringLiteral("QRY"));
    ASSERT_EQ(t->RecordCount(), 1);
    t->First();
    EXPECT_DOUBLE_EQ(t->FieldByName(QStringLiteral("TARIEF")).AsFloat(), 13.5);
    EXPECT_EQ(proxy().B_PAR_BtwT_Get(-1, r)->GetDataSet(QStringLiteral("QRY"))->RecordCount(), 4);
}

// HandBtw and HandIC are the two handlings, and a proposal may have J in only one of them. The
// parameters are the fields the refusals below turn on; the rest is fixed.
std::unique_ptr<TBvrst> proposal(const char *fc, const char *code, const char *handbtw, const char *handic)
{
    auto p = ksb::datasnap::makeRecord<TBvrst>();
    p->SoortDoc = QStringLiteral("A");
    p->Fc = QLatin1String(fc);
    p->Bvrst = QLatin1String(code);
    p->Oms = QStringLiteral("Voorstel");
    p->HandBtw = QLatin1String(handbtw);
    p->HandIC = QLatin1String(handic);
    p->isActief = QStringLiteral("N");
    return p;
}

TEST_F(YearSetup, ProposalsKeepOneHandlingAndTheirEquivalencesAreNumbered)
{
    ASSERT_TRUE(proxy().B_PAR_Bvrst_Insert(proposal("C", "KOST", "N", "J").get())->IsSuccess);
    // The second row meets the proposal stored just above. Its handlings are the other way round,
    // so had it overwritten that one, the read further down would give NN instead of JN.
    const struct {
        const char *what;
        std::unique_ptr<TBvrst> p;
    } refused[] = {{"two handlings", proposal("C", "TWEE", "J", "J")},
                   {"a code taken in its kind and F/C", proposal("C", "KOST", "J", "N")},
                   {"a code of 6 characters", proposal("C", "KOSTEN", "J", "N")},
                   {"neither invoice nor credit note", proposal("X", "KOST2", "J", "N")}};
    for (const auto &r : refused)
        EXPECT_FALSE(proxy().B_PAR_Bvrst_Insert(r.p.get())->IsSuccess) << r.what;
    // The same code for invoices is another proposal.
    EXPECT_TRUE(proxy().B_PAR_Bvrst_Insert(proposal("F", "KOST", "J", "N").get())->IsSuccess);
    std::unique_ptr<TResult> r;
    auto sets = proxy().B_PAR_Bvrst_Get(QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("KOST"), QString(), 0,
                                        -1, -1, r);
    auto *t = sets->GetDataSet(QStringLiteral("QRY"));
    ASSERT_EQ(t->RecordCount(), 1);
    t->First();
    EXPECT_EQ(t->FieldByName(QStringLiteral("handic")).AsString() + t->FieldByName(QStringLiteral("isactief")).AsString(),
              QStringLiteral("JN"));

    const QString A = QStringLiteral("A"), C = QStringLiteral("C"), code = QStringLiteral("KOST");
    auto first = proxy().B_PAR_Bvrst2_Insert(A, C, code, QStringLiteral("82"), QStringLiteral("81"), QStringLiteral("J"));
    auto second = proxy().B_PAR_Bvrst2_Insert(A, C, code, QStringLiteral("85"), QStringLiteral("87"), QStringLiteral("N"));
    ASSERT_TRUE(first->IsSuccess && second->IsSuccess);
    // The equivalences of a proposal are numbered from 1 and the number comes back in DPar1. The
    // change and the deletion below name them by it.
    EXPECT_EQ(int(second->DPar1), 2);
    // GEEN2 was never added as a proposal, so it cannot take an equivalence.
    EXPECT_FALSE(proxy().B_PAR_Bvrst2_Insert(A, C, QStringLiteral("GEEN2"), QStringLiteral("82"), QStringLiteral("81"),
                                             QStringLiteral("N"))->IsSuccess);
    // Number 1 goes from 82 to 83 and from J to N and number 2 is deleted, so one row must remain
    // that reads 83N.
    ASSERT_TRUE(proxy().B_PAR_Bvrst2_Update(A, C, code, 1, QStringLiteral("83"), QStringLiteral("81"), QStringLiteral("N"))
                    ->IsSuccess);
    ASSERT_TRUE(proxy().B_PAR_Bvrst2_Delete(A, C, code, 2)->IsSuccess);
    auto rows = proxy().B_PAR_Bvrst2_Get(A, C, code, r);
    t = rows->GetDataSet(QStringLiteral("QRY"));
    ASSERT_EQ(t->RecordCount(), 1);
    t->First();
    EXPECT_EQ(t->FieldByName(QStringLiteral("VAN")).AsString() + t->FieldByName(QStringLiteral("TOMKEREN")).AsString(),
              QStringLiteral("83N"));
    ASSERT_TRUE(proxy().B_PAR_Bvrst_Delete(A, C, code)->IsSuccess);
    // The equivalences go with their proposal, without a deletion of their own.
    EXPECT_EQ(proxy().B_PAR_Bvrst2_Get(A, C, code, r)->GetDataSet(QStringLiteral("QRY"))->RecordCount(), 0);
}

TEST_F(YearSetup, TextsAndTemplates)
{
    auto text = ksb::datasnap::makeRecord<TDocTeksten>();
    text->Titel = QStringLiteral("Aanmaning");
    text->Tekst = QStringLiteral("Gelieve te betalen.");
    text->Tekst10 = QStringLiteral("Bitte zahlen.");
    ASSERT_TRUE(proxy().B_PARteksten_InsertUpdate(QStringLiteral("I"), text.get())->IsSuccess);
    // The title is taken by now, which refuses the same record; a title of 31 characters is
    // refused for its length.
    EXPECT_FALSE(proxy().B_PARteksten_InsertUpdate(QStringLiteral("I"), text.get())->IsSuccess);
    text->Titel = QString(31, QLatin1Char('x'));
    EXPECT_FALSE(proxy().B_PARteksten_InsertUpdate(QStringLiteral("I"), text.get())->IsSuccess);
    QSqlQuery q(server->storage().db());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT tekst, tekst10 FROM ksbteksten WHERE dossierid = 1 AND titel = 'Aanmaning'")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("Bitte zahlen."));
    q.finish();
    EXPECT_TRUE(proxy().B_PARteksten_Delete(QStringLiteral("Aanmaning"))->IsSuccess);

    // A new template has no number yet, so -1 is sent and the number given comes back in DPar1.
    auto added = proxy().B_PAR_JDH_InsertUpdate(QStringLiteral("I"), -1, QStringLiteral("Huur"));
    ASSERT_TRUE(added->IsSuccess);
    const int volgnr = int(added->DPar1);
    EXPECT_EQ(volgnr, 3); // after the two demo templates
    EXPECT_TRUE(proxy().B_PAR_JDH_InsertUpdate(QStringLiteral("U"), volgnr, QStringLiteral("Huur kantoor"))->IsSuccess);
    EXPECT_FALSE(proxy().B_PAR_JDH_InsertUpdate(QStringLiteral("U"), 99, QStringLiteral("X"))->IsSuccess);
    EXPECT_TRUE(proxy().B_PAR_JDH_Delete(volgnr)->IsSuccess);
    EXPECT_FALSE(proxy().B_PAR_JDH_Delete(volgnr)->IsSuccess);
}

TEST_F(YearSetup, TemplateLinesKeepUniqueNumbers)
{
    // old is the number by which an existing line is found and lynnr the number it gets, so a line
    // can be renumbered. A new line has no old number and sends -1.
    const auto write = [this](const char *mode, int lynnr, int old, const char *brs) {
        return proxy().B_PAR_JDD_InsertUpdate(QLatin1String(mode), 1, lynnr, old, QLatin1String(brs),
                                               QStringLiteral("Lijn"), 10, 0);
    };
    const auto lines = [this] {
        QStringList out;
        QSqlQuery q(server->storage().db());
        q.exec(QStringLiteral("SELECT lynnr FROM bjjdd WHERE dossierid = 1 AND bjnr = 1 AND volgnr = 1 ORDER BY lynnr"));
        while (q.next())
            out << q.value(0).toString();
        return out;
    };
    ASSERT_EQ(lines(), (QStringList{"10", "20", "30"})); // the demo's wages
    EXPECT_TRUE(write("I", 35, -1, "618000")->IsSuccess);
    const struct {
        const char *name, *mode;
        int lynnr, old;
        const char *brs, *text;
    } refusals[] = {
        {"a number taken", "I", 20, -1, "618000", "Lijn 20 bestaat reeds."},
        {"renumbered onto another line", "U", 30, 35, "618000", "Lijn 30 bestaat reeds."},
        {"a line that is not there", "U", 50, 40, "618000", "Lijn 40 bestaat niet."},
        {"an unknown account", "I", 50, -1, "999999", "Rekening 999999 bestaat niet."},
    };
    for (const auto &r : refusals)
        EXPECT_EQ(write(r.mode, r.lynnr, r.old, r.brs)->ExtMss, QLatin1String(r.text)) << r.name;
    EXPECT_TRUE(write("U", 45, 35, "618000")->IsSuccess) << "the old number names the line";
    // Of all the writes only the two accepted ones show: 35 was added and then became 45.
    EXPECT_EQ(lines(), (QStringList{"10", "20", "30", "45"}));
    EXPECT_TRUE(proxy().B_PAR_JDD_Delete(1, 45)->IsSuccess);
    EXPECT_FALSE(proxy().B_PAR_JDD_Delete(1, 45)->IsSuccess);
    EXPECT_TRUE(proxy().B_PAR_JDH_Delete(1)->IsSuccess);
    EXPECT_TRUE(lines().isEmpty()) << "a template goes with its lines";
}

TEST_F(YearSetup, AViewerChangesNothing)
{
    // Several of these calls succeed in the tests above, such as adding T1, setting rate 3 to 13.5
    // and deleting template 1, so here their refusal comes from the level.
    sql(QStringLiteral("UPDATE users SET level = 1 WHERE loginname = 'demo'"));
    EXPECT_FALSE(journal(QStringLiteral("I"), QStringLiteral("A"), QStringLiteral("A2"))->IsSuccess);
    EXPECT_FALSE(proxy().B_PARdagb_Delete(1, QStringLiteral("A"), QStringLiteral("AANKCN"))->IsSuccess);
    EXPECT_FALSE(vatCode(true, QStringLiteral("T1"))->IsSuccess);
    EXPECT_FALSE(proxy().B_PAR_BtwC_Delete(QStringLiteral("A81"))->IsSuccess);
    EXPECT_FALSE(proxy().B_PAR_BtwT_Update(3, 13.5)->IsSuccess);
    EXPECT_FALSE(proxy().B_PAR_Bvrst_Delete(QStringLiteral("A"), QStringLiteral("F"), QStringLiteral("HUUR"))->IsSuccess);
    EXPECT_FALSE(proxy().B_PAR_JDH_Delete(1)->IsSuccess);
    EXPECT_FALSE(proxy().B_PARteksten_Delete(QStringLiteral("Betaling"))->IsSuccess);
    // Reading is still allowed. Thirteen codes, as before, means that T1 was not added and A81 not
    // deleted.
    EXPECT_EQ(vatCodes(QStringLiteral("%"), 0).size(), 13);
}

} // namespace
