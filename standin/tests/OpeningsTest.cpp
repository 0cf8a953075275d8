// Openings of customers and suppliers through the proxy: a row finds its relation by VAT
// number or name and keeps the rules of its kind, the totals per state, booking them
// definitively by replacing or adding, removing them; and the VAT-listing figures stored
// whole or not at all, adding up, checked against the relations.
#include "DocumentServer.h"
#include "Openings.h"

#include "KSB500Objects.h"
#include "MemTable.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

using ksb::memtable::FieldType;
using ksb::memtable::TFDMemTable;

// Runs the handling of opening balances end to end: a call goes through the proxy to an in-process
// server, and the result is read back as totals through the proxy or, for the VAT listing,
// straight from the database. Each test starts with fiscal year 1 open, one customer whose name
// and VAT number are known, and the demo's own rows. Expected amounts are therefore the demo's
// figures plus what the test adds, so a change to the demo data shifts them. In the totals, state
// V holds provisional rows and D the definitively booked ones.
class Openings : public DocumentServer {
protected:
    void SetUp() override
    {
        // The base has to run first, because it provides the server that the next line installs
        // the handlers on and the proxy used after that. A fatal failure in SetUp keeps the test
        // body from running.
        DocumentServer::SetUp();
        ksb::standin::installOpenings(*server);
        ASSERT_TRUE(proxy().B_BJ_Openen(1)->IsSuccess);
        // The first demo customer with a valid Belgian number.
        sql(QStringLiteral("UPDATE dosadr SET btwnr = 'BE0400000086', naam1 = 'Alfa NV' WHERE dossierid = 1 AND "
                           "kl = 'K' AND klnr = (SELECT MIN(klnr) FROM dosadr WHERE dossierid = 1 AND kl = 'K')"));
    }
    TOpenBoeking opening(const QString &kl = QStringLiteral("K"))
    {
        // A row that is accepted as it stands: 100 + 21 = 121, with kind, journal, F/C and rate
        // filled in. The VAT number has dots here while the database holds it without them, so
        // finding the customer also depends on ignoring the notation. Tests spoil one field at a
        // time.
        TOpenBoeking o;
        o.KL = kl;
        o.Naam = QStringLiteral("Alfa NV");
        o.BtwNr = QStringLiteral("BE0400.000.086");
        o.SoortDoc = kl == QLatin1String("K") ? QStringLiteral("V") : QStringLiteral("A");
        o.Dagb = QStringLiteral("VERK");
        o.Doc = QStringLiteral("250900");
        o.FC = QStringLiteral("F");
        o.FDatum = 45500;
        o.TotaalDoc = 121;
        o.Omzet = 100;
        o.Btw = 21;
        o.Munt = QStringLiteral("EUR");
        o.Koers = 1;
        return o;
    }
    std::pair<double, double> totals(const QString &kl, const QString &soort)
    {
        // Start at -1 so that a call that fills in nothing is not mistaken for a real total of 0.
        double db = -1, cr = -1;
        proxy().B_OPEN_GetSaldo(kl, soort, db, cr);
        return {db, cr};
    }
    std::unique_ptr<TResult> importListing(const QString &kl, int jaar,
                                           const std::vector<std::tuple<QString, double, double>> &rows)
    {
        // The list travels as a memory table saved to XML, with side and year repeated in each row
        // next to the arguments of the call itself.
        TFDMemTable t;
        t.AddField(QStringLiteral("kl"), FieldType::String, 1);
        t.AddField(QStringLiteral("jaar"), FieldType::Integer);
        t.AddField(QStringLiteral("btwnr"), FieldType::String, 20);
        t.AddField(QStringLiteral("omzet"), FieldType::Float);
        t.AddField(QStringLiteral("btw"), FieldType::Float);
        t.Open();
        for (const auto &[nr, omzet, btw] : rows) {
            t.Append();
            t.FieldByName(QStringLiteral("kl")).SetAsString(kl);
            t.FieldByName(QStringLiteral("jaar")).SetAsInteger(jaar);
            t.FieldByName(QStringLiteral("btwnr")).SetAsString(nr);
            t.FieldByName(QStringLiteral("omzet")).SetAsFloat(omzet);
            t.FieldByName(QStringLiteral("btw")).SetAsFloat(btw);
            t.Post();
        }
        QByteArray bytes = t.SaveToBytes(ksb::memtable::TFDStorageFormat::sfXML);
        // The buffer works on `bytes` without copying it, so the array must stay alive and
        // unchanged until the import has returned.
        QBuffer stream(&bytes);
        stream.open(QIODevice::ReadOnly);
        return proxy().B_OPEN_BTWL_Import(kl, jaar, &stream);
    }
    QString listing(const QString &kl, int jaar)
    {
        // Reads the table directly, so what was stored is judged apart from what the import
        // answered. Rows are sorted by VAT number to make the joined text comparable; no rows give
        // an empty string, which the tests use to see that a list is gone.
        QSqlQuery q(server->storage().db());
        q.prepare(QStringLiteral("SELECT btwnr, omzet, btw FROM ksbimpbtwl WHERE dossierid = 1 AND kl = ? AND jaar = ? "
                                 "ORDER BY btwnr"));
        q.addBindValue(kl);
        q.addBindValue(jaar);
        q.exec();
        QStringList rows;
        while (q.next())
            rows << QStringLiteral("%1 %2 %3").arg(q.value(0).toString()).arg(q.value(1).toDouble()).arg(q.value(2).toDouble());
        return rows.join(QStringLiteral("; "));
    }
};

// These are the starting amounts the other tests count from: 1210 debit and 121 credit provisional
// for customers, 605 debit already definitive, and 242 credit definitive for suppliers.
TEST_F(Openings, TheDemoTotalsPerStateAndSide)
{
    // A customer's invoice is debit, its credit note credit; a supplier's invoice credit.
    EXPECT_EQ(totals(QStringLiteral("K"), QStringLiteral("V")), std::make_pair(1210.0, 121.0));
    EXPECT_EQ(totals(QStringLiteral("K"), QStringLiteral("D")), std::make_pair(605.0, 0.0));
    EXPECT_EQ(totals(QStringLiteral("L"), QStringLiteral("D")), std::make_pair(0.0, 242.0));
    EXPECT_EQ(totals(QStringLiteral("L"), QStringLiteral("V")), std::make_pair(0.0, 0.0));
}

TEST_F(Openings, ARowFindsItsRelationAndKeepsTheRulesOfItsKind)
{
    // The name fits another relation than the number, so this insert can succeed on the number
    // alone; the next one clears the number and has to succeed on the name. Both land on the debit
    // side: 1210 + 121 + 121 = 1452, with the credit of 121 untouched.
    auto byNumber = opening();
    byNumber.Naam = QStringLiteral("Andere naam");
    auto r = proxy().B_OPEN_Insert(&byNumber);
    ASSERT_TRUE(r->IsSuccess) << r->ExtMss.toStdString();
    auto byName = opening();
    byName.BtwNr.clear();
    ASSERT_TRUE(proxy().B_OPEN_Insert(&byName)->IsSuccess);
    EXPECT_EQ(totals(QStringLiteral("K"), QStringLiteral("V")), std::make_pair(1452.0, 121.0));

    // `change` spoils a valid row and `text` is a fragment of the expected message, compared
    // without regard to case.
    struct Case {
        const char *what;
        std::function<void(TOpenBoeking &)> change;
        const char *text;
    };
    // The unknown relation keeps the name of the known customer, so a number that is filled in but
    // fits nobody is not rescued by the name. The total of 0.004 is not exactly zero as a double
    // but is less than half a cent, and it must be refused as zero all the same.
    const Case cases[] = {
        {"unknown relation", [](auto &o) { o.BtwNr = QStringLiteral("BE0123456749"); }, "niet gevonden"},
        {"purchase for a customer", [](auto &o) { o.SoortDoc = QStringLiteral("A"); }, "documentsoort"},
        {"no F/C on a sale", [](auto &o) { o.FC = QStringLiteral("X"); }, "F/C"},
        {"no journal", [](auto &o) { o.Dagb = QStringLiteral(" "); }, "dagboek"},
        {"no rate", [](auto &o) { o.Koers = 0; }, "koers"},
        {"zero total", [](auto &o) { o.TotaalDoc = 0.004; }, "Totaal=0"},
    };
    for (const Case &k : cases) {
        // A fresh row per case, so that the refusal comes from this one change and not from an
        // earlier one.
        auto o = opening();
        k.change(o);
        auto refused = proxy().B_OPEN_Insert(&o);
        EXPECT_FALSE(refused->IsSuccess) << k.what;
        EXPECT_TRUE(refused->ExtMss.contains(QLatin1String(k.text), Qt::CaseInsensitive))
            << k.what << ": " << refused->ExtMss.toStdString();
    }
    // A financial row needs no F/C.
    auto financial = opening();
    financial.SoortDoc = QStringLiteral("F");
    financial.FC.clear();
    EXPECT_TRUE(proxy().B_OPEN_Insert(&financial)->IsSuccess);
}

// One pair belongs to the known customer and one to nobody. A single unknown pair is enough to
// make the answer a failure.
TEST_F(Openings, TheAddressCheckNamesTheUnknownPairs)
{
    TFDMemTable adr;
    adr.AddField(QStringLiteral("naam1"), FieldType::String, 40);
    adr.AddField(QStringLiteral("btwnr"), FieldType::String, 20);
    adr.Open();
    for (const auto &[naam, nr] : {std::pair{"Alfa NV", "BE0400.000.086"}, std::pair{"Niemand BV", "BE0123.456.749"}}) {
        adr.Append();
        adr.FieldByName(QStringLiteral("naam1")).SetAsString(QLatin1String(naam));
        adr.FieldByName(QStringLiteral("btwnr")).SetAsString(QLatin1String(nr));
        adr.Post();
    }
    QByteArray bytes = adr.SaveToBytes(ksb::memtable::TFDStorageFormat::sfXML);
    QBuffer stream(&bytes);
    stream.open(QIODevice::ReadOnly);
    auto r = proxy().B_OPEN_ControleADR(QStringLiteral("K"), &stream);
    EXPECT_FALSE(r->IsSuccess);
    // Compared in full and not as a fragment: this shows that the known pair is left out and that
    // the number comes back with its dots, as it was sent.
    EXPECT_EQ(r->ExtMss, QStringLiteral("Niemand BV BE0123.456.749"));
}

// The steps build on each other, so their order matters: add, find nothing left, replace, then
// remove provisional and definitive rows.
TEST_F(Openings, BookingReplacesOrAddsAndRemovalClearsAState)
{
    auto p = proxy();
    // With false the provisional amounts join the definitive ones: debit 605 + 1210 = 1815, credit
    // 0 + 121 = 121. The provisional state is empty afterwards, which is why the second booking
    // below is refused.
    ASSERT_TRUE(p.B_OPEN_Verwerken(QStringLiteral("K"), false)->IsSuccess); // added to the demo's 605
    EXPECT_EQ(totals(QStringLiteral("K"), QStringLiteral("D")), std::make_pair(1815.0, 121.0));
    EXPECT_EQ(totals(QStringLiteral("K"), QStringLiteral("V")), std::make_pair(0.0, 0.0));
    EXPECT_FALSE(p.B_OPEN_Verwerken(QStringLiteral("K"), true)->IsSuccess); // nothing provisional left

    auto o = opening();
    ASSERT_TRUE(p.B_OPEN_Insert(&o)->IsSuccess);
    // With true the earlier 1815 and 121 disappear and just the newly inserted 121 remains.
    ASSERT_TRUE(p.B_OPEN_Verwerken(QStringLiteral("K"), true)->IsSuccess); // replaces
    EXPECT_EQ(totals(QStringLiteral("K"), QStringLiteral("D")), std::make_pair(121.0, 0.0));

    // Provisional ones of one relation, then all of the kind.
    ASSERT_TRUE(p.B_OPEN_Insert(&o)->IsSuccess);
    // A relation number without rows still answers true but removes nothing, so the 121 stays. The
    // empty number two lines down stands for the whole kind.
    EXPECT_TRUE(p.B_OPEN_Delete(QStringLiteral("K"), QStringLiteral("999999")));
    EXPECT_EQ(totals(QStringLiteral("K"), QStringLiteral("V")).first, 121.0);
    EXPECT_TRUE(p.B_OPEN_Delete(QStringLiteral("K"), QString()));
    EXPECT_EQ(totals(QStringLiteral("K"), QStringLiteral("V")).first, 0.0);
    ASSERT_TRUE(p.B_OPEN_DeleteDefinitieve(QStringLiteral("K"))->IsSuccess);
    EXPECT_EQ(totals(QStringLiteral("K"), QStringLiteral("D")), std::make_pair(0.0, 0.0));
    EXPECT_EQ(totals(QStringLiteral("L"), QStringLiteral("D")).second, 242.0); // the other kind stays
}

TEST_F(Openings, TheListingIsStoredWholeOrNotAtAllAndAddsUp)
{
    // Gives 2023 two numbers to start from; the later steps count on these amounts.
    EXPECT_TRUE(importListing(QStringLiteral("K"), 2023,
                              {{QStringLiteral("BE0400.000.086"), 1000, 210}, {QStringLiteral("BE0123.456.749"), 50, 10.5}})
                    ->IsSuccess);
    // One bad number refuses the whole list, and names it.
    auto bad = importListing(QStringLiteral("K"), 2023,
                             {{QStringLiteral("BE0400.000.086"), 1, 1}, {QStringLiteral("BE0400.000.000"), 1, 1}});
    // The valid number in the refused list carries 1 and 1. Had that part been stored, the sum
    // further down would be 1002 and 212.
    EXPECT_FALSE(bad->IsSuccess);
    EXPECT_EQ(bad->xErr, 1);
    EXPECT_TRUE(bad->ExtMss.contains(QLatin1String("BE0400.000.000")));
    // Kept figures and a new list add up per number.
    EXPECT_TRUE(importListing(QStringLiteral("K"), 2023, {{QStringLiteral("BE0400.000.086"), 1, 1}})->IsSuccess);
    // 1000 + 1 = 1001 and 210 + 1 = 211 for the number sent twice; the number missing from the
    // second list keeps its 50 and 10.5.
    EXPECT_EQ(listing(QStringLiteral("K"), 2023), QStringLiteral("BE0123.456.749 50 10.5; BE0400.000.086 1001 211"));

    // Storing does not require a known relation, this check does: the number that fits no customer
    // was imported without trouble and is named here.
    auto check = proxy().B_OPEN_BTWL_Controle(QStringLiteral("K"), 2023);
    EXPECT_EQ(check->xErr, 1);
    EXPECT_EQ(check->ExtMss, QStringLiteral("BE0123.456.749"));

    ASSERT_TRUE(proxy().B_OPEN_BTWL_Delete(QStringLiteral("K"), 2023)->IsSuccess);
    EXPECT_EQ(listing(QStringLiteral("K"), 2023), QString());
}

TEST_F(Openings, AViewerAndAClosedYearChangeNothing)
{
    auto o = opening();
    // Fiscal year 1 is the one SetUp opened, so it is closed underneath a running session.
    sql(QStringLiteral("UPDATE boekjaren SET afgesloten = 'J' WHERE dossierid = 1 AND nr = 1"));
    auto closed = proxy().B_OPEN_Insert(&o);
    EXPECT_FALSE(closed->IsSuccess);
    EXPECT_TRUE(closed->ExtMss.contains(QLatin1String("afgesloten")));
    EXPECT_FALSE(proxy().B_OPEN_Delete(QStringLiteral("K"), QString()));
    // Reopened before the rights are tested, otherwise the refusals below could come from the
    // closed year.
    sql(QStringLiteral("UPDATE boekjaren SET afgesloten = 'N' WHERE dossierid = 1 AND nr = 1"));

    // The session logged in before this change, so the refusals rest on the level being looked up
    // after login.
    sql(QStringLiteral("UPDATE users SET level = 1 WHERE loginname = 'demo'"));
    EXPECT_FALSE(proxy().B_OPEN_Insert(&o)->IsSuccess);
    // The demo's provisional rows are still there, so this cannot be refused for lack of anything
    // to book.
    EXPECT_FALSE(proxy().B_OPEN_Verwerken(QStringLiteral("K"), true)->IsSuccess);
    EXPECT_FALSE(proxy().B_OPEN_Delete(QStringLiteral("K"), QString()));
    EXPECT_FALSE(proxy().B_OPEN_DeleteDefinitieve(QStringLiteral("K"))->IsSuccess);
    EXPECT_FALSE(proxy().B_OPEN_BTWL_Delete(QStringLiteral("K"), QDate::currentDate().year() - 1)->IsSuccess);
    // The same amounts as at the start, which covers the attempts in the closed year as well as
    // those of the viewer.
    EXPECT_EQ(totals(QStringLiteral("K"), QStringLiteral("V")), std::make_pair(1210.0, 121.0));
    EXPECT_FALSE(listing(QStringLiteral("K"), QDate::currentDate().year() - 1).isEmpty());
}

} // namespace
