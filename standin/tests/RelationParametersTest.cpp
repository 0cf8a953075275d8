// A relation's bookkeeping and Intrastat parameters through the proxy: stored and read
// back, refused when a number or code names nothing the dossier or year has, and never
// written by a viewer.
#include "DocumentServer.h"
#include "RelationParameters.h"
#include "TableRead.h"

#include "DOS500Objects.h"
#include "DosServerMethods.h"

#include <gtest/gtest.h>

#include <QSqlRecord>

namespace {

// Records that the server accepts are the starting point here: the tests store them, read the
// columns back directly from the dosadrksb table, then spoil one value and expect a refusal with
// an exact message. Requests travel through the client proxies, while checks and preparations go
// straight to the database, so an error in the server's own read methods cannot hide a wrong
// write. SetUp must have finished before a test body sends anything. The two record builders give
// a fresh, valid record per call, which lets a case change one field and know what caused the
// refusal.
class RelationParameters : public DocumentServer {
protected:
    void SetUp() override
    {
        // The base class goes first because the next line dereferences the server. A failed
        // assertion in SetUp makes GoogleTest skip the test body, so no test runs when the opening
        // call is refused.
        DocumentServer::SetUp();
        ksb::standin::installRelationParameters(*server);
        ASSERT_TRUE(proxy().B_BJ_Openen(1)->IsSuccess);
    }
    // Column names cannot be bound in SQL, so they are placed in the text, while the relation's
    // key is bound. Values are joined with a bar and an empty column leaves nothing between bars.
    // A relation without a row gives an empty string, the same as one empty column.
    QString row(const QString &kl, const QString &klnr, const QString &columns)
    {
        QSqlQuery q(server->storage().db());
        q.prepare(QStringLiteral("SELECT %1 FROM dosadrksb WHERE dossierid = 1 AND kl = ? AND klnr = ?").arg(columns));
        q.addBindValue(kl);
        q.addBindValue(klnr);
        EXPECT_TRUE(q.exec());
        QStringList out;
        if (q.next())
            for (int i = 0; i < q.record().count(); ++i)
                out << q.value(i).toString();
        return out.join(u'|');
    }
    // This record passes all checks as long as the HUUR proposal is active. The refusal cases
    // depend on that: an extra invalid value here would change which message they get.
    static std::unique_ptr<TADRKsbL> supplier()
    {
        auto p = ksb::datasnap::makeRecord<TADRKsbL>();
        p->KL = QStringLiteral("L");
        p->KLnr = QStringLiteral("000002/000");
        p->Cent = 22;
        p->BvrstF = QStringLiteral("HUUR");
        p->BvrstC = QStringLiteral("GEEN");
        p->Btwt = 4;
        p->BwF = 3;
        p->Brs1 = QStringLiteral("610000");
        p->Iban = QStringLiteral("BE71096123456769");
        p->Beto = QStringLiteral("J");
        p->BetKt = 2;
        p->BetDagen = 8;
        return p;
    }
    // The customer side has fields of its own, such as the reporting contact. Contact 1 belongs to
    // customer 000001/000, so changing the key may make that value invalid.
    static std::unique_ptr<TADRKsbK> customer()
    {
        auto p = ksb::datasnap::makeRecord<TADRKsbK>();
        p->KL = QStringLiteral("K");
        p->KLnr = QStringLiteral("000001/000");
        p->Cent = 1;
        p->BvrstF = QStringLiteral("NORMAAL");
        p->BvrstC = QStringLiteral("NORMAAL");
        p->Btwt = 4;
        p->RapMethod = 3;
        p->RapContactId = 1;
        p->KVerz = QStringLiteral("V");
        p->KRating = 7;
        return p;
    }
    // Intrastat parameters are written through this second client class, the bookkeeping
    // parameters through proxy().
    TDOSServerMethodsClient dos() { return TDOSServerMethodsClient(&connection, false); }
};

TEST_F(RelationParameters, SupplierAndCustomerStoredAndChecked)
{
    ASSERT_TRUE(proxy().D_ADRKSB_L_Update(supplier().get())->IsSuccess);
    EXPECT_EQ(row("L", "000002/000", "cent, bvrstf, bvrstc, btwt, bwf, brs1, beto, betkt, betdagen"),
              QStringLiteral("22|HUUR|GEEN|4|3|610000|J|2|8"));
    ASSERT_TRUE(proxy().D_ADRKSB_K_Update(customer().get())->IsSuccess);
    EXPECT_EQ(row("K", "000001/000", "cent, rapmethod, rapcontactid, kverz, krating"), QStringLiteral("1|3|1|V|7"));

    // A change receives both records and touches one of them; supplierSide says which of the two
    // is then sent. Whether a value is valid depends on the side and the field: supplier() uses
    // HUUR in BvrstF without trouble, yet the same code in BvrstC is refused.
    const struct {
        const char *name;
        std::function<void(TADRKsbL &, TADRKsbK &)> change;
        bool supplierSide;
        const char *reason;
    } cases[] = {
        {"supplier row 5", [](auto &l, auto &) { l.Cent = 5; }, true, "Centralisatierekening 5 bestaat niet."},
        {"supplier row 26", [](auto &l, auto &) { l.Cent = 26; }, true, "Centralisatierekening 26 bestaat niet."},
        {"customer row 21", [](auto &, auto &k) { k.Cent = 21; }, false, "Centralisatierekening 21 bestaat niet."},
        {"a sales proposal for a supplier", [](auto &l, auto &) { l.BvrstF = "ONBEKEND"; }, true,
         "Journaalpost ONBEKEND bestaat niet of is niet actief."},
        {"the rent proposal is for invoices only", [](auto &l, auto &) { l.BvrstC = "HUUR"; }, true,
         "Journaalpost HUUR bestaat niet of is niet actief."},
        {"rate 9", [](auto &, auto &k) { k.Btwt = 9; }, false, "BTW-tarief 9 bestaat niet."},
        {"payment method 6", [](auto &l, auto &) { l.BwC = 6; }, true, "Betalingswijze 6 bestaat niet."},
        {"a contact of another relation", [](auto &, auto &k) { k.RapContactId = 5; }, false,
         "Contactpersoon 5 bestaat niet."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Both records are rebuilt for each case, so an earlier case's invalid value cannot cause
        // a later refusal.
        auto l = supplier();
        auto k = customer();
        c.change(*l, *k);
        const auto r = c.supplierSide ? proxy().D_ADRKSB_L_Update(l.get()) : proxy().D_ADRKSB_K_Update(k.get());
        EXPECT_FALSE(r->IsSuccess);
        // The message names the offending value, so comparing the full text also proves that the
        // intended check refused it and not another one.
        EXPECT_EQ(r->ExtMss.toStdString(), std::string(c.reason));
    }
    // An inactive proposal is no longer offered.
    sql(QStringLiteral("UPDATE bjbvrst SET isactief = 'N' WHERE bvrst = 'HUUR'"));
    // The very record that was stored at the start of this test is now refused, so the proposal's
    // state is looked up at each write.
    EXPECT_FALSE(proxy().D_ADRKSB_L_Update(supplier().get())->IsSuccess);
}

TEST_F(RelationParameters, IntrastatCodesExistingOrEmpty)
{
    auto is = ksb::datasnap::makeRecord<TADRIS>();
    is->KL = QStringLiteral("K");
    is->KLnr = QStringLiteral("000001/000");
    is->IsBh = QStringLiteral("NL");
    is->IsGc = QStringLiteral("19059080");
    is->IsVervoer = QStringLiteral("3");
    is->IsInco = QStringLiteral("EXW");
    ASSERT_TRUE(dos().D_ISGC_Update(is.get())->IsSuccess);
    // The region was never filled in, which is allowed: it reads back as the empty part after the
    // last bar.
    EXPECT_EQ(row("K", "000001/000", "isbh, isgc, isvervoer, isinco, isregio"), QStringLiteral("NL|19059080|3|EXW|"));

    is->IsRegio = QStringLiteral("9");
    EXPECT_EQ(dos().D_ISGC_Update(is.get())->ExtMss, QStringLiteral("Regio 9 bestaat niet."));
    // The region is emptied again before the country is spoiled, otherwise two fields would be
    // wrong and the expected message would depend on the order of the checks.
    is->IsRegio.clear();
    is->IsBh = QStringLiteral("JP");
    EXPECT_EQ(dos().D_ISGC_Update(is.get())->ExtMss, QStringLiteral("Land JP bestaat niet."));
    // Neither refused update has touched the row; the country of the first write is still there.
    EXPECT_EQ(row("K", "000001/000", "isbh"), QStringLiteral("NL"));

    // The system lists are read in every language; a viewer changes nothing.
    EXPECT_NE(ksb::standin::findKnownTable(QStringLiteral("is004")), nullptr);
    // The level is lowered while the session that has just written stays in use, so the refusals
    // below show that the current level counts and not the one at login.
    sql(QStringLiteral("UPDATE users SET level = 1 WHERE loginname = 'demo'"));
    // An empty country is a valid value, so the refusal can come only from the level. Had the
    // write gone through, the stored NL would be gone, which the last check would notice.
    is->IsBh.clear();
    EXPECT_FALSE(dos().D_ISGC_Update(is.get())->IsSuccess);
    EXPECT_FALSE(proxy().D_ADRKSB_K_Update(customer().get())->IsSuccess);
    EXPECT_EQ(row("K", "000001/000", "isbh"), QStringLiteral("NL"));
}

} // namespace
