// The fixed-asset register through the proxy: the demo register, runs and their entries,
// definitive booking and cancelling, the refusals of writes, and new purchases turned
// into investments with the suspense account following.
#include "ApplicationServer.h"
#include "Assets.h"
#include "DemoStandin.h"

#include "AFS500Objects.h"
#include "DateTime.h"
#include "MemTable.h"
#include "ServerMethods.h"
#include "TFDJSONDataSets.h"

#include <QBuffer>
#include <QDate>
#include <QSqlQuery>
#include <QSqlRecord>

#include <gtest/gtest.h>

using ksb::memtable::FieldType;
using ksb::memtable::TFDMemTable;
using ksb::rtl::dateToDateTime;

namespace {

class StandinAssets : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        server = std::make_unique<ksb::standin::StandinServer>(seededDemoOptions(dir));
        ksb::standin::installApplicationServer(*server);
        ksb::standin::seedAssetsDemo(*server);
        server->start();
        ClientVar::ServerClassName = QStringLiteral("TKSBServerMethods");
        connection.setHostName(QStringLiteral("127.0.0.1"));
        connection.setPort(server->appPort());
        connection.setUserName(QStringLiteral("KSB"));
        loginAs(QStringLiteral("demo"));
    }
    void TearDown() override { ClientVar::ServerClassName.clear(); }

    void loginAs(const QString &login)
    {
        ksb::standin::Session s = server->createSession(1000, login, login == QLatin1String("demo"));
        s.dossierId = 1;
        server->saveSessionDossier(s);
        s.fiscalYear = 1;
        server->saveSessionDossier(s);
        connection.setSessionId(s.token);
    }
    TKSBServerMethodsClient ksb() { return TKSBServerMethodsClient(&connection, false); }
    double number(const QString &sql)
    {
        QSqlQuery q(server->storage().db());
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        return q.next() ? q.value(0).toDouble() : 0;
    }
    // The balance (debit - credit) of an account over every booked or provisional line.
    double balance(const QString &brs)
    {
        return std::round(number(QStringLiteral("SELECT COALESCE(SUM(db - cr), 0) FROM doc_lines WHERE dossierid = 1 AND "
                                                "brs = '%1'").arg(brs)) * 100) / 100;
    }
    std::unique_ptr<TFDMemTable> investments(std::unique_ptr<TResult> &r, const QString &sel = QStringLiteral("%"),
                                             int status = 0)
    {
        auto sets = ksb().A_AFSh_Get(QStringLiteral("*"), QStringLiteral("*"), sel, QStringLiteral("*"), status, 0, -1, -1, r);
        auto t = std::make_unique<TFDMemTable>();
        if (sets && sets->GetDataSet(QStringLiteral("AFSH")))
            t->AppendData(*sets->GetDataSet(QStringLiteral("AFSH")));
        return t;
    }
    std::unique_ptr<TFDMemTable> waiting(const QString &kind)
    {
        std::unique_ptr<TResult> r;
        auto sets = ksb().A_AFSh_NewAanVer_Get(kind, r);
        EXPECT_TRUE(r && r->IsSuccess);
        auto t = std::make_unique<TFDMemTable>();
        if (sets && sets->GetDataSet(QStringLiteral("QRY")))
            t->AppendData(*sets->GetDataSet(QStringLiteral("QRY")));
        return t;
    }
    double endOfThisMonth() const
    {
        const QDate d = QDate::currentDate();
        return dateToDateTime(QDate(d.year(), d.month(), d.daysInMonth()));
    }

    QTemporaryDir dir;
    std::unique_ptr<ksb::standin::StandinServer> server;
    ksb::datasnap::TDSConnection connection;
};

TEST_F(StandinAssets, DemoRegisterComesFromBookedPurchasesAndADefinitiveRun)
{
    std::unique_ptr<TResult> r;
    auto all = investments(r);
    ASSERT_TRUE(r && r->IsSuccess);
    EXPECT_EQ(all->RecordCount(), 7);
    EXPECT_EQ(r->DPar1, 0); // the demo run is booked definitively
    EXPECT_GT(r->DPar2, 0);
    // Every investment's amount was booked onto its investment account, and each line
    // of the definitive run is an entry of the depreciation journal.
    EXPECT_DOUBLE_EQ(std::round(number(QStringLiteral("SELECT COALESCE(SUM(db - cr), 0) FROM doc_lines WHERE dossierid = "
                                                      "1 AND brs = '241000' AND dagb = 'AFSCHR'")) * 100) / 100,
                     30000);
    EXPECT_DOUBLE_EQ(-balance(QStringLiteral("241900")) - balance(QStringLiteral("240900")) - balance(QStringLiteral("221900")),
                     balance(QStringLiteral("630000")));
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM afsd d JOIN doc_headers h ON h.dossierid = d.dossierid AND "
                                    "h.bjnr = d.div_bjnr AND h.dagb = d.div_dagb AND h.volgnr = d.div_volgnr AND "
                                    "h.soortdoc = 'D' WHERE d.dossierid = 1 AND h.status = 2 AND h.dagb = 'AFSCHR'")),
              number(QStringLiteral("SELECT COUNT(*) FROM afsd WHERE dossierid = 1")));
    // Waiting: the three lines of one code and a single line on the purchase suspense
    // account, and the sale of two lines on the sales one.
    const auto counts = ksb().A_LeesAantalNieuweAanVer();
    EXPECT_EQ(counts->DPar1, 2);
    EXPECT_EQ(counts->DPar2, 1);
    EXPECT_DOUBLE_EQ(balance(QStringLiteral("499100")), 9500);
    EXPECT_DOUBLE_EQ(balance(QStringLiteral("499200")), -750);
    // The printer, sold on a waiting sales line of its own before any run: its price
    // taken from that line, the rest of its value a loss.
    EXPECT_EQ(number(QStringLiteral("SELECT status FROM afsh WHERE dossierid = 1 AND oms = 'Kleurenprinter'")), 2);
    EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT SUM(db - cr) FROM doc_lines WHERE dossierid = 1 AND dagb = 'AFSCHR' "
                                           "AND brs = '663000'")),
                     500);
    // The search text is a value: a quote in it finds nothing and breaks nothing.
    EXPECT_EQ(investments(r, QStringLiteral("x' OR '1'='1"))->RecordCount(), 0);
    EXPECT_TRUE(r->IsSuccess);
    EXPECT_EQ(investments(r, QStringLiteral("bestelwagen"))->RecordCount(), 1);
    EXPECT_EQ(investments(r, QStringLiteral("%"), 3)->RecordCount(), 1); // written off
}

TEST_F(StandinAssets, RunBooksProvisionalEntriesThatAreBookedOrCancelled)
{
    const auto run = ksb().A_Afschrijven(endOfThisMonth(), QStringLiteral("AFSCHR"), QStringLiteral("Maand"));
    ASSERT_TRUE(run->IsSuccess) << run->ExtMss.toStdString();
    EXPECT_EQ(run->DPar1, 1); // the own-method table is left to the user
    const int lines = int(number(QStringLiteral("SELECT COUNT(*) FROM afsd WHERE dossierid = 1 AND status = -1")));
    EXPECT_EQ(lines, run->xGood);
    ASSERT_GT(lines, 0);
    const QString provisionalEntries =
        QStringLiteral("SELECT COUNT(*) FROM doc_headers h JOIN afsd d ON d.dossierid = h.dossierid AND d.div_bjnr = h.bjnr "
                       "AND d.div_dagb = h.dagb AND d.div_volgnr = h.volgnr WHERE h.dossierid = 1 AND h.soortdoc = 'D' AND "
                       "h.dagb = 'AFSCHR' AND h.status = 1");
    EXPECT_EQ(number(provisionalEntries), lines);
    // Again to the same date: nothing more.
    EXPECT_EQ(ksb().A_Afschrijven(endOfThisMonth(), QStringLiteral("AFSCHR"), QString())->xGood, 0);

    // Cancelling one removes its line and its entry; booking all books the rest.
    const double entriesBefore = number(QStringLiteral("SELECT COUNT(*) FROM doc_headers WHERE dossierid = 1 AND dagb = 'AFSCHR'"));
    QSqlQuery first(server->storage().db());
    ASSERT_TRUE(first.exec(QStringLiteral("SELECT bjnr, volgnr, afsvolgnr FROM afsd WHERE dossierid = 1 AND status = -1 "
                                          "ORDER BY volgnr LIMIT 1")));
    ASSERT_TRUE(first.next());
    const int keys[] = {first.value(0).toInt(), first.value(1).toInt(), first.value(2).toInt()};
    first.finish();
    ASSERT_TRUE(ksb().A_AnnuleerVoorlopigeAfschrijving(keys[0], keys[1], keys[2])->IsSuccess);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM doc_headers WHERE dossierid = 1 AND dagb = 'AFSCHR'")),
              entriesBefore - 1);
    const auto booked = ksb().A_BoekAfschrijvingDefinitief(-999, -999, -999);
    ASSERT_TRUE(booked->IsSuccess) << booked->ExtMss.toStdString();
    EXPECT_EQ(booked->xGood, lines - 1);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM afsd WHERE dossierid = 1 AND status = -1")), 0);
    EXPECT_EQ(number(provisionalEntries), 0);
    EXPECT_FALSE(ksb().A_BoekAfschrijvingDefinitief(-999, -999, -999)->IsSuccess);
}

TEST_F(StandinAssets, WritesAreRefusedOutsideTheirRules)
{
    const QDate d = QDate::currentDate();
    const struct {
        const char *name;
        std::function<std::unique_ptr<TResult>()> call;
    } cases[] = {
        {"a date outside the open year",
         [&] { return ksb().A_Afschrijven(dateToDateTime(QDate(d.year() + 1, 1, 31)), QStringLiteral("AFSCHR"), QString()); }},
        {"a journal of another kind",
         [&] { return ksb().A_Afschrijven(endOfThisMonth(), QStringLiteral("DIV"), QString()); }},
        {"an own-method amount beyond the base",
         [&] {
             return ksb().A_AfschrijvenManueel(1, 5, endOfThisMonth(), 5000, QStringLiteral("AFSCHR"), 1, QString());
         }},
        {"an own-method amount of 0",
         [&] { return ksb().A_AfschrijvenManueel(1, 5, endOfThisMonth(), 0, QStringLiteral("AFSCHR"), 1, QString()); }},
        {"another investment by the own method",
         [&] { return ksb().A_AfschrijvenManueel(1, 1, endOfThisMonth(), 10, QStringLiteral("AFSCHR"), 1, QString()); }},
        {"an unknown depreciation state", [&] { return ksb().A_BuitenDienstStellen(1, 1, QStringLiteral("Q")); }},
        {"undoing the sale of one not sold", [&] { return ksb().A_VerkoopOngedaanMaken(1, 1); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = c.call();
        ASSERT_TRUE(r);
        EXPECT_FALSE(r->IsSuccess);
        EXPECT_FALSE(r->ExtMss.isEmpty());
    }
    const auto own = ksb().A_AfschrijvenManueel(1, 5, endOfThisMonth(), 240, QStringLiteral("AFSCHR"), 1, QString());
    EXPECT_TRUE(own->IsSuccess) << own->ExtMss.toStdString();
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM afsd WHERE dossierid = 1 AND volgnr = 5 AND saantal = 'X'")), 1);

    // A viewer reads the register but changes nothing.
    loginAs(QStringLiteral("kijker"));
    std::unique_ptr<TResult> r;
    EXPECT_EQ(investments(r)->RecordCount(), 7);
    EXPECT_FALSE(ksb().A_Afschrijven(endOfThisMonth(), QStringLiteral("AFSCHR"), QString())->IsSuccess);
    EXPECT_FALSE(ksb().A_BuitenDienstStellen(1, 1, QStringLiteral("X"))->IsSuccess);
    EXPECT_FALSE(ksb().A_BoekAfschrijvingDefinitief(-999, -999, -999)->IsSuccess);
}

TEST_F(StandinAssets, TheRestrictedEditChangesOnlyItsFields)
{
    auto a = ksb::datasnap::makeRecord<TAFSh>();
    a->Bjnr = 1;
    a->Volgnr = 1;
    a->Oms = QStringLiteral("Bestelwagen (nieuw)");
    a->OpAfschrijven = QStringLiteral("X");
    a->Niv1 = QStringLiteral("2200");
    a->Bedrag = 1;
    a->DatumAank = dateToDateTime(QDate::currentDate());
    ASSERT_TRUE(ksb().A_AFSh_Update(2, a.get())->IsSuccess);
    QSqlQuery q(server->storage().db());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT oms, opafschrijven, niv1, bedrag FROM afsh WHERE dossierid = 1 AND volgnr = 1")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("Bestelwagen (nieuw)"));
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("X"));
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("2400"));
    EXPECT_DOUBLE_EQ(q.value(3).toDouble(), 30000);
    // The full edit is refused for an investment with depreciation lines.
    EXPECT_FALSE(ksb().A_AFSh_Update(1, a.get())->IsSuccess);
}

// A table as the dataset stream a caller passes.
std::unique_ptr<QBuffer> streamOf(const TFDMemTable &t)
{
    auto b = std::make_unique<QBuffer>();
    b->setData(t.SaveToBytes(ksb::memtable::TFDStorageFormat::sfXML));
    b->open(QIODevice::ReadOnly);
    return b;
}

std::unique_ptr<TFDMemTable> splitTable(const QString &code, double whole, std::initializer_list<double> parts)
{
    auto t = std::make_unique<TFDMemTable>();
    t->AddField(QStringLiteral("brs"), FieldType::String, 35);
    t->AddField(QStringLiteral("volgnr"), FieldType::Integer);
    t->AddField(QStringLiteral("brsafpcode"), FieldType::String, 35);
    t->AddField(QStringLiteral("oms"), FieldType::String, 80);
    t->AddField(QStringLiteral("bedrag"), FieldType::Float);
    t->Open();
    int nr = 0;
    for (double amount : std::initializer_list<double>{whole}) {
        t->Append();
        t->FieldByName(QStringLiteral("brs")).SetAsString(QStringLiteral("499100"));
        t->FieldByName(QStringLiteral("volgnr")).SetAsInteger(nr++);
        t->FieldByName(QStringLiteral("brsafpcode")).SetAsString(code);
        t->FieldByName(QStringLiteral("oms")).SetAsString(QStringLiteral("Koffiemachine"));
        t->FieldByName(QStringLiteral("bedrag")).SetAsFloat(amount);
        t->Post();
    }
    for (double amount : parts) {
        t->Append();
        t->FieldByName(QStringLiteral("brs")).SetAsString(QStringLiteral("499100"));
        t->FieldByName(QStringLiteral("volgnr")).SetAsInteger(nr);
        t->FieldByName(QStringLiteral("brsafpcode")).SetAsString(code);
        t->FieldByName(QStringLiteral("oms")).SetAsString(QStringLiteral("Deel %1").arg(nr++));
        t->FieldByName(QStringLiteral("bedrag")).SetAsFloat(amount);
        t->Post();
    }
    return t;
}

TEST_F(StandinAssets, NewPurchasesAreSplitAndTurnedIntoInvestments)
{
    auto lines = waiting(QStringLiteral("A"));
    ASSERT_EQ(lines->RecordCount(), 4);
    // The coffee machine is the single line (its code is carried by no other line).
    QString single;
    QMap<QString, int> perCode;
    for (lines->First(); !lines->Eof(); lines->Next())
        ++perCode[lines->FieldByName(QStringLiteral("brsafpcode")).AsString()];
    for (auto it = perCode.begin(); it != perCode.end(); ++it)
        if (it.value() == 1)
            single = it.key();
    ASSERT_EQ(perCode.size(), 2);
    ASSERT_FALSE(single.isEmpty());
    const double day = dateToDateTime(QDate::currentDate());
    const auto split = [&](double whole, std::initializer_list<double> parts) {
        return ksb().A_Uitsplitsen(QStringLiteral("A"), 1, QStringLiteral("AFSCHR"), day,
                                   streamOf(*splitTable(single, whole, parts)).get());
    };
    EXPECT_FALSE(split(1000, {600, 300})->IsSuccess);  // parts short of the amount
    EXPECT_FALSE(split(1000, {1000})->IsSuccess);      // one part
    EXPECT_FALSE(split(900, {600, 300})->IsSuccess);   // not the line's amount
    const auto ok = split(1000, {600, 400});
    ASSERT_TRUE(ok->IsSuccess) << ok->ExtMss.toStdString();
    EXPECT_DOUBLE_EQ(balance(QStringLiteral("499100")), 9500);
    lines = waiting(QStringLiteral("A"));
    EXPECT_EQ(lines->RecordCount(), 5);

    // The 600.00 part completed and processed: it leaves the suspense account for the
    // investment account, and the register holds it with its document.
    ASSERT_TRUE(lines->Locate(QStringLiteral("dbbasis"), 600.0));
    const QString code = lines->FieldByName(QStringLiteral("brsafpcode")).AsString();
    TFDMemTable cand;
    for (const char *f : {"brsafpcode", "niv1", "niv2", "oms", "opafschrijven", "brs_inv", "brs_afs", "brs_kos", "brs_meer",
                          "brs_min", "boek_dagb"})
        cand.AddField(QLatin1String(f), FieldType::String, 80);
    for (const char *f : {"bedrag", "datumaank", "datumstart", "boek_bdatum"})
        cand.AddField(QLatin1String(f), FieldType::Float);
    for (const char *f : {"methode", "duurtijd", "status"})
        cand.AddField(QLatin1String(f), FieldType::Integer);
    cand.Open();
    const auto candidate = [&](const QString &c, int status) {
        cand.Append();
        const QStringList texts = {c, "2400", "2410", "Koffiemachine", "J", "240000", "240900", "630000", "763000", "663000",
                                   "AFSCHR"};
        for (int i = 0; i < texts.size(); ++i)
            cand.Fields(i).SetAsString(texts[i]);
        cand.FieldByName(QStringLiteral("bedrag")).SetAsFloat(600);
        cand.FieldByName(QStringLiteral("datumaank")).SetAsFloat(day);
        cand.FieldByName(QStringLiteral("datumstart")).SetAsFloat(day);
        cand.FieldByName(QStringLiteral("boek_bdatum")).SetAsFloat(day);
        cand.FieldByName(QStringLiteral("methode")).SetAsInteger(1);
        cand.FieldByName(QStringLiteral("duurtijd")).SetAsInteger(60);
        cand.FieldByName(QStringLiteral("status")).SetAsInteger(status);
        cand.Post();
    };
    candidate(code, 1);
    candidate(QStringLiteral("not waiting"), 0); // incomplete: left alone
    TFDMemTable docs;
    docs.AddField(QStringLiteral("brsafpcode"), FieldType::String, 35);
    docs.Open();
    const double invBefore = balance(QStringLiteral("240000"));
    const auto processed = ksb().A_VerwerkAankopen(streamOf(cand).get(),
                                                   streamOf(docs).get());
    ASSERT_TRUE(processed->IsSuccess) << processed->ExtMss.toStdString();
    EXPECT_EQ(processed->xGood, 1);
    EXPECT_DOUBLE_EQ(balance(QStringLiteral("499100")), 8900);
    EXPECT_DOUBLE_EQ(balance(QStringLiteral("240000")) - invBefore, 600);
    EXPECT_EQ(waiting(QStringLiteral("A"))->RecordCount(), 4);
    std::unique_ptr<TResult> r;
    auto inv = investments(r, QStringLiteral("Koffiemachine"));
    ASSERT_EQ(inv->RecordCount(), 1);
    std::unique_ptr<TResult> r2;
    auto sets = ksb().A_AFSd_Get(1, inv->FieldByName(QStringLiteral("volgnr")).AsInteger(), -999, -1, -1, true, true, r2);
    ASSERT_TRUE(r2 && r2->IsSuccess && sets);
    EXPECT_EQ(sets->GetDataSet(QStringLiteral("AFSD2"))->RecordCount(), 1);

    // A candidate whose group does not exist stays waiting, named in the reason.
    cand.EmptyDataSet();
    lines = waiting(QStringLiteral("A"));
    ASSERT_TRUE(lines->Locate(QStringLiteral("dbbasis"), 400.0));
    candidate(lines->FieldByName(QStringLiteral("brsafpcode")).AsString(), 1);
    cand.First();
    cand.Edit();
    cand.FieldByName(QStringLiteral("niv2")).SetAsString(QStringLiteral("9999"));
    cand.Post();
    const auto refused = ksb().A_VerwerkAankopen(streamOf(cand).get(),
                                                 streamOf(docs).get());
    EXPECT_FALSE(refused->IsSuccess);
    EXPECT_TRUE(refused->ExtMss.contains(QStringLiteral("groep"))) << refused->ExtMss.toStdString();
    EXPECT_EQ(waiting(QStringLiteral("A"))->RecordCount(), 4);
}

TEST_F(StandinAssets, DashboardShowsTheRegistersAmounts)
{
    std::unique_ptr<TResult> r;
    auto sets = ksb().B_DASHBOARD_GetAFS(QString(), QString(), r);
    ASSERT_TRUE(r && r->IsSuccess && sets);
    auto *t = sets->GetDataSet(QStringLiteral("AFS"));
    ASSERT_TRUE(t);
    ASSERT_TRUE(t->Locate(QStringLiteral("oms"), QStringLiteral("Bestelwagen Ford Transit")));
    EXPECT_DOUBLE_EQ(t->FieldByName(QStringLiteral("bedrag")).AsFloat(), 30000);
    EXPECT_DOUBLE_EQ(t->FieldByName(QStringLiteral("afgeschreven")).AsFloat(),
                     number(QStringLiteral("SELECT SUM(bedrag) FROM afsd WHERE dossierid = 1 AND volgnr = 1")));
}


// The sale, cancellation, removal, group change and split of one investment, and the
// groups with the suspense accounts, through the proxy.
class StandinInvestmentActions : public StandinAssets {
protected:
    void SetUp() override
    {
        StandinAssets::SetUp();
        // The demo's run stands booked definitively.
        QSqlQuery(server->storage().db()).exec(QStringLiteral("UPDATE afsd SET status = 0 WHERE dossierid = 1"));
    }
    // The code of the first waiting sale and the price its lines give.
    std::pair<QString, double> waitingSale()
    {
        auto lines = waiting(QStringLiteral("V"));
        if (lines->RecordCount() == 0)
            return {};
        const QString code = lines->FieldByName(QStringLiteral("brsafpcode")).AsString();
        double price = 0;
        for (lines->First(); !lines->Eof(); lines->Next())
            if (lines->FieldByName(QStringLiteral("brsafpcode")).AsString() == code)
                price += lines->FieldByName(QStringLiteral("crbasis")).AsFloat() - lines->FieldByName(QStringLiteral("dbbasis")).AsFloat();
        return {code, price};
    }
    double depreciated(int volgnr)
    {
        return std::round(number(QStringLiteral("SELECT COALESCE(SUM(bedrag), 0) FROM afsd WHERE dossierid = 1 AND volgnr = %1")
                                     .arg(volgnr)) * 100) / 100;
    }
    QString text(const QString &sql)
    {
        QSqlQuery q(server->storage().db());
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        return q.next() ? q.value(0).toString() : QString();
    }
    std::unique_ptr<TResult> sell(int volgnr, double price, const QString &code, const QString &dagb = QStringLiteral("AFSCHR"))
    {
        return ksb().A_VerkoopInvestering(1, volgnr, endOfThisMonth(), dagb, 0, 0, price, code, QStringLiteral("Verkoop"));
    }
    // The van: 30 000 on 241000, depreciated on 241900.
    const int van = 1;
};

TEST_F(StandinInvestmentActions, ASaleBooksItsEntryAndUndoingItTakesTheEntryBack)
{
    const double dep = depreciated(van);
    ASSERT_GT(dep, 0);
    const auto [code, price] = waitingSale();
    ASSERT_FALSE(code.isEmpty());
    const double loss = price - (30000 - dep);
    const double entries = number(QStringLiteral("SELECT COUNT(*) FROM doc_headers WHERE dossierid = 1 AND dagb = 'AFSCHR'"));
    const double minBefore = balance(QStringLiteral("663000"));
    const double invBefore = balance(QStringLiteral("241000")), afsBefore = balance(QStringLiteral("241900"));
    const double suspenseBefore = balance(QStringLiteral("499200"));
    const double salesBefore = ksb().A_LeesAantalNieuweAanVer()->DPar2;
    // The price is that of the waiting sales lines of the code, not what the caller says.
    const auto r = sell(van, 1, code);
    ASSERT_TRUE(r->IsSuccess) << r->ExtMss.toStdString();
    EXPECT_DOUBLE_EQ(r->DPar1, std::round(loss * 100) / 100);
    // The investment and its depreciation are out, the suspense account is cleared, the
    // loss is on its account, all in one entry of the journal.
    EXPECT_DOUBLE_EQ(invBefore - balance(QStringLiteral("241000")), 30000);
    EXPECT_DOUBLE_EQ(balance(QStringLiteral("241900")) - afsBefore, dep);
    EXPECT_DOUBLE_EQ(balance(QStringLiteral("499200")) - suspenseBefore, price);
    EXPECT_DOUBLE_EQ(balance(QStringLiteral("663000")) - minBefore, -std::round(loss * 100) / 100);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM doc_headers WHERE dossierid = 1 AND dagb = 'AFSCHR'")), entries + 1);
    EXPECT_EQ(number(QStringLiteral("SELECT status FROM afsh WHERE dossierid = 1 AND volgnr = 1")), 2);
    EXPECT_EQ(text(QStringLiteral("SELECT divv_dagb FROM afsh WHERE dossierid = 1 AND volgnr = 1")), QStringLiteral("AFSCHR"));
    EXPECT_EQ(ksb().A_LeesAantalNieuweAanVer()->DPar2, salesBefore - 1);
    EXPECT_FALSE(sell(van, 0, QString())->IsSuccess); // sold already

    ASSERT_TRUE(ksb().A_VerkoopOngedaanMaken(1, van)->IsSuccess);
    EXPECT_DOUBLE_EQ(balance(QStringLiteral("241000")), invBefore);
    EXPECT_DOUBLE_EQ(balance(QStringLiteral("499200")), suspenseBefore);
    EXPECT_DOUBLE_EQ(balance(QStringLiteral("663000")), minBefore);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM doc_headers WHERE dossierid = 1 AND dagb = 'AFSCHR'")), entries);
    EXPECT_EQ(ksb().A_LeesAantalNieuweAanVer()->DPar2, salesBefore);
    EXPECT_EQ(number(QStringLiteral("SELECT status FROM afsh WHERE dossierid = 1 AND volgnr = 1")), 0);

    // At the book value, without sales lines: no gain or loss line.
    const double meerBefore = balance(QStringLiteral("763000"));
    const auto even = sell(van, 30000 - dep, QString());
    ASSERT_TRUE(even->IsSuccess) << even->ExtMss.toStdString();
    EXPECT_DOUBLE_EQ(even->DPar1, 0);
    EXPECT_DOUBLE_EQ(balance(QStringLiteral("763000")), meerBefore);
    EXPECT_DOUBLE_EQ(balance(QStringLiteral("663000")), minBefore);
}

TEST_F(StandinInvestmentActions, WritesAreRefusedOutsideTheirRules)
{
    const QDate d = QDate::currentDate();
    const double nextYear = dateToDateTime(QDate(d.year() + 1, 1, 31));
    // A later-year depreciation of the van, as a following year would hold it.
    QSqlQuery later(server->storage().db());
    ASSERT_TRUE(later.exec(QStringLiteral("INSERT INTO afsd (dossierid, bjnr, volgnr, afsvolgnr, bedrag, status, div_bjnr) "
                                          "VALUES (1, 1, 2, 99, 10, 0, 2)")));
    QSqlQuery block(server->storage().db());
    ASSERT_TRUE(block.exec(QStringLiteral("UPDATE afsgroepen SET isactief = 'N' WHERE dossierid = 1 AND niv2 = '2420'")));
    const struct {
        const char *name;
        std::function<std::unique_ptr<TResult>()> call;
    } cases[] = {
        {"a sale outside the open year",
         [&] { return ksb().A_VerkoopInvestering(1, van, nextYear, QStringLiteral("AFSCHR"), 0, 0, 0, QString(), QString()); }},
        {"a sale without journal", [&] { return sell(van, 100, QString(), QString()); }},
        {"a sale on sales lines that do not wait", [&] { return sell(van, 100, QStringLiteral("nothing")); }},
        {"a sale of an unknown investment", [&] { return sell(77, 100, QString()); }},
        {"cancelling without definitive lines",
         [&] { return ksb().A_AnnuleerDefAfschrijving(1, 5, endOfThisMonth(), QStringLiteral("AFSCHR"), 0, 1, QString()); }},
        {"an unknown kind of cancellation",
         [&] { return ksb().A_AnnuleerDefAfschrijving(1, van, endOfThisMonth(), QStringLiteral("AFSCHR"), 3, 1, QString()); }},
        {"removing a written-off investment",
         [&] { return ksb().A_VerwijderInvestering(1, 6, endOfThisMonth(), QStringLiteral("AFSCHR"), QString()); }},
        {"a group change into a main group",
         [&] {
             return ksb().A_WijzigGroep(1, van, QStringLiteral("2200"), QStringLiteral("xxxxxx"), QString(),
                                        QStringLiteral("AFSCHR"), endOfThisMonth(), 0, 0, 0);
         }},
        {"a group change into a blocked group",
         [&] {
             return ksb().A_WijzigGroep(1, van, QStringLiteral("2400"), QStringLiteral("2420"), QString(),
                                        QStringLiteral("AFSCHR"), endOfThisMonth(), 0, 0, 0);
         }},
        {"a group change with later-year depreciation",
         [&] {
             return ksb().A_WijzigGroep(1, 2, QStringLiteral("2200"), QStringLiteral("2210"), QString(),
                                        QStringLiteral("AFSCHR"), endOfThisMonth(), 0, 0, 0);
         }},
        {"a split that does not add up",
         [&] { return ksb().A_SplitsenInvestering(1, van, 30000, 20000, 9999.99, QStringLiteral("Deel")); }},
        {"a split without description", [&] { return ksb().A_SplitsenInvestering(1, van, 30000, 20000, 10000, QString()); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = c.call();
        ASSERT_TRUE(r);
        EXPECT_FALSE(r->IsSuccess);
        EXPECT_FALSE(r->ExtMss.isEmpty());
    }
    EXPECT_EQ(number(QStringLiteral("SELECT status FROM afsh WHERE dossierid = 1 AND volgnr = 1")), 0);
    // A viewer changes nothing.
    loginAs(QStringLiteral("kijker"));
    EXPECT_FALSE(sell(van, 100, QString())->IsSuccess);
    EXPECT_FALSE(ksb().A_SaveWachtrekeningen(QStringLiteral("499100"), QStringLiteral("499200"))->IsSuccess);
}

TEST_F(StandinInvestmentActions, AClosedYearsInvestmentKeepsWhatThatYearClosedWith)
{
    // Last year and next year closed, the van copied into each as an investment of its own,
    // and a provisional and a definitive line of last year's copy.
    const int y = QDate::currentDate().year();
    QSqlQuery q(server->storage().db());
    for (const auto &[nr, year] : {std::pair{2, y - 1}, std::pair{3, y + 1}}) {
        const auto day = [](const QDate &d) { return QString::number(dateToDateTime(d)); };
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT OR IGNORE INTO boekjaren (dossierid, nr, kode, oms, van, tot) VALUES "
                                          "(1, %1, '%2', 'Boekjaar %2', %3, %4)")
                               .arg(nr).arg(year).arg(day(QDate(year, 1, 1)), day(QDate(year, 12, 31)))));
        ASSERT_TRUE(q.exec(QStringLiteral("UPDATE boekjaren SET afgesloten = 'J' WHERE dossierid = 1 AND nr = %1").arg(nr)));
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TEMP TABLE copied AS SELECT * FROM afsh WHERE dossierid = 1 AND bjnr = 1 "
                                          "AND volgnr = %1").arg(van)));
        ASSERT_TRUE(q.exec(QStringLiteral("UPDATE copied SET bjnr = %1").arg(nr)));
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO afsh SELECT * FROM copied")));
        ASSERT_TRUE(q.exec(QStringLiteral("DROP TABLE copied")));
    }
    ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO afsd (dossierid, bjnr, volgnr, afsvolgnr, bedrag, status, div_bjnr, "
                                      "div_dagb, div_volgnr) VALUES (1, 2, 1, 1, 10, -1, 2, 'AFSCHR', 1), "
                                      "(1, 2, 1, 2, 20, 0, 2, 'AFSCHR', 2)")));
    const int last = 2, next = 3;
    const double day = endOfThisMonth();
    const QString dagb = QStringLiteral("AFSCHR");
    auto edit = ksb::datasnap::makeRecord<TAFSh>();
    edit->Bjnr = last;
    edit->Volgnr = van;
    edit->Oms = QStringLiteral("Bestelwagen");
    edit->OpAfschrijven = QStringLiteral("J");
    const struct {
        const char *name;
        std::function<std::unique_ptr<TResult>()> call;
    } cases[] = {
        // What rewrites the investment of a closed year: refused whenever that year is closed.
        {"re-dating last year's", [&] { return ksb().A_AFSh_UpdateDatumAank(last, van, day); }},
        {"editing last year's", [&] { return ksb().A_AFSh_Update(2, edit.get()); }},
        {"splitting last year's", [&] { return ksb().A_SplitsenInvestering(last, van, 30000, 20000, 10000, QStringLiteral("Deel")); }},
        {"removing last year's", [&] { return ksb().A_VerwijderInvestering(last, van, day, dagb, QString()); }},
        // A line booked in a closed year is neither booked definitively nor taken back.
        {"booking last year's provisional line", [&] { return ksb().A_BoekAfschrijvingDefinitief(last, van, 1); }},
        {"cancelling last year's provisional line", [&] { return ksb().A_AnnuleerVoorlopigeAfschrijving(last, van, 1); }},
        {"deleting last year's definitive line",
         [&] { return ksb().A_AnnuleerDefAfschrijving(last, van, day, dagb, 2, 1, QString()); }},
        // What books in the open year: refused for a closed year that does not lie before it.
        {"selling next year's", [&] { return ksb().A_VerkoopInvestering(next, van, day, dagb, 0, 0, 0, QString(), QString()); }},
        {"undoing the sale of next year's", [&] { return ksb().A_VerkoopOngedaanMaken(next, van); }},
        {"regrouping next year's",
         [&] {
             return ksb().A_WijzigGroep(next, van, QStringLiteral("2400"), QStringLiteral("2410"), QString(), dagb, day, 0, 0, 0);
         }},
        {"taking next year's out of service", [&] { return ksb().A_BuitenDienstStellen(next, van, QStringLiteral("X")); }},
        {"cancelling next year's depreciation",
         [&] { return ksb().A_AnnuleerDefAfschrijving(next, van, day, dagb, 2, 0, QString()); }},
        {"re-dating next year's", [&] { return ksb().A_AFSh_UpdateDatumAank(next, van, day); }},
        {"splitting next year's", [&] { return ksb().A_SplitsenInvestering(next, van, 30000, 20000, 10000, QStringLiteral("Deel")); }},
        {"removing next year's", [&] { return ksb().A_VerwijderInvestering(next, van, day, dagb, QString()); }},
    };
    const double entries = number(QStringLiteral("SELECT COUNT(*) FROM doc_headers WHERE dossierid = 1"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = c.call();
        ASSERT_TRUE(r);
        EXPECT_FALSE(r->IsSuccess);
        EXPECT_TRUE(r->ExtMss.contains(QStringLiteral("afgesloten"))) << r->ExtMss.toStdString();
    }
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM doc_headers WHERE dossierid = 1")), entries);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM afsh WHERE dossierid = 1 AND volgnr = 1 AND status = 0 AND "
                                    "opafschrijven = 'J' AND bedrag = 30000")),
              3);
    EXPECT_EQ(text(QStringLiteral("SELECT group_concat(afsvolgnr || ':' || status, ' ') FROM (SELECT afsvolgnr, status "
                                  "FROM afsd WHERE dossierid = 1 AND bjnr = 2 ORDER BY afsvolgnr)")),
              QStringLiteral("1:-1 2:0"));
    // Last year's investment is still sold in the open year, which follows the closed one.
    ASSERT_TRUE(q.exec(QStringLiteral("DELETE FROM afsd WHERE dossierid = 1 AND bjnr = 2")));
    const auto sold = ksb().A_VerkoopInvestering(last, van, day, dagb, 0, 0, 0, QString(), QString());
    EXPECT_TRUE(sold->IsSuccess) << sold->ExtMss.toStdString();
    EXPECT_EQ(number(QStringLiteral("SELECT e_bjnr FROM afs_sales WHERE dossierid = 1 AND bjnr = 2")), 1);
}

TEST_F(StandinInvestmentActions, CancellingBooksTheDepreciationBackByKindAndDetail)
{
    // A second definitive line: this month's run, booked.
    ASSERT_TRUE(ksb().A_Afschrijven(endOfThisMonth(), QStringLiteral("AFSCHR"), QString())->IsSuccess);
    QSqlQuery(server->storage().db()).exec(QStringLiteral("UPDATE afsd SET status = 0 WHERE dossierid = 1"));
    const double afsBefore = balance(QStringLiteral("241900"));
    const double dep = depreciated(van);
    const double last = number(QStringLiteral("SELECT bedrag FROM afsd WHERE dossierid = 1 AND volgnr = 1 ORDER BY afsvolgnr "
                                              "DESC LIMIT 1"));
    ASSERT_GT(number(QStringLiteral("SELECT COUNT(*) FROM afsd WHERE dossierid = 1 AND volgnr = 1")), 1);
    // Kind 0, detail 0: the last line gets a cancellation line; the account follows.
    auto r = ksb().A_AnnuleerDefAfschrijving(1, van, endOfThisMonth(), QStringLiteral("AFSCHR"), 0, 0, QStringLiteral("Fout"));
    ASSERT_TRUE(r->IsSuccess) << r->ExtMss.toStdString();
    EXPECT_DOUBLE_EQ(depreciated(van), std::round((dep - last) * 100) / 100);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM afsd WHERE dossierid = 1 AND volgnr = 1 AND saantal = 'A'")), 1);
    EXPECT_DOUBLE_EQ(balance(QStringLiteral("241900")) - afsBefore, std::round(last * 100) / 100);
    // Kind 2, detail 1: the rest is deleted, the account back to 0.
    r = ksb().A_AnnuleerDefAfschrijving(1, van, endOfThisMonth(), QStringLiteral("AFSCHR"), 2, 1, QString());
    ASSERT_TRUE(r->IsSuccess) << r->ExtMss.toStdString();
    EXPECT_DOUBLE_EQ(depreciated(van), 0);
    EXPECT_DOUBLE_EQ(balance(QStringLiteral("241900")) - afsBefore, dep);
    EXPECT_FALSE(ksb().A_AnnuleerDefAfschrijving(1, van, endOfThisMonth(), QStringLiteral("AFSCHR"), 2, 1, QString())->IsSuccess);
}

TEST_F(StandinInvestmentActions, RemovalGroupChangeAndSplitKeepTheLedgerInStep)
{
    // The group change moves the amount and the depreciation onto the new group's accounts.
    const double dep = depreciated(van);
    const double furniture = balance(QStringLiteral("240000"));
    const double invBefore = balance(QStringLiteral("241000")), afsBefore = balance(QStringLiteral("241900"));
    auto r = ksb().A_WijzigGroep(1, van, QStringLiteral("2400"), QStringLiteral("2410"), QString(), QStringLiteral("AFSCHR"),
                                 endOfThisMonth(), 0, 0, 0);
    ASSERT_TRUE(r->IsSuccess) << r->ExtMss.toStdString();
    EXPECT_DOUBLE_EQ(invBefore - balance(QStringLiteral("241000")), 30000);
    EXPECT_DOUBLE_EQ(balance(QStringLiteral("241900")) - afsBefore, dep);
    EXPECT_DOUBLE_EQ(balance(QStringLiteral("240000")) - furniture, 30000);
    EXPECT_EQ(text(QStringLiteral("SELECT niv2 || brs_inv || brs_afs FROM afsh WHERE dossierid = 1 AND volgnr = 1")),
              QStringLiteral("2410240000240900"));

    // The split: two investments whose amounts and depreciation add up to the whole.
    r = ksb().A_SplitsenInvestering(1, van, 30000, 18000, 12000, QStringLiteral("Bestelwagen (gesplitst)"));
    ASSERT_TRUE(r->IsSuccess) << r->ExtMss.toStdString();
    const int part = r->xGood;
    EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT bedrag FROM afsh WHERE dossierid = 1 AND volgnr = 1")), 18000);
    EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT bedrag FROM afsh WHERE dossierid = 1 AND volgnr = %1").arg(part)), 12000);
    EXPECT_DOUBLE_EQ(std::round((depreciated(van) + depreciated(part)) * 100) / 100, dep);
    EXPECT_DOUBLE_EQ(depreciated(part), std::round(dep * 0.4 * 100) / 100);

    // The removal books the part back onto the purchase suspense account, where it waits.
    const double suspense = balance(QStringLiteral("499100"));
    const double waitingBefore = ksb().A_LeesAantalNieuweAanVer()->DPar1;
    r = ksb().A_VerwijderInvestering(1, part, endOfThisMonth(), QStringLiteral("AFSCHR"), QStringLiteral("Fout"));
    ASSERT_TRUE(r->IsSuccess) << r->ExtMss.toStdString();
    EXPECT_DOUBLE_EQ(balance(QStringLiteral("499100")) - suspense, 12000);
    EXPECT_DOUBLE_EQ(balance(QStringLiteral("240000")) - furniture, 18000);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM afsh WHERE dossierid = 1 AND volgnr = %1").arg(part)), 0);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM afsd WHERE dossierid = 1 AND volgnr = %1").arg(part)), 0);
    EXPECT_EQ(ksb().A_LeesAantalNieuweAanVer()->DPar1, waitingBefore + 1);
}

TEST_F(StandinInvestmentActions, GroupsAreKeptCheckedExportedAndImported)
{
    const auto groups = [this](const QString &niv1, const QString &niv2) {
        std::unique_ptr<TResult> r;
        auto sets = ksb().A_GROEPEN_Get(niv1, niv2, true, r);
        auto t = std::make_unique<TFDMemTable>();
        EXPECT_TRUE(r && r->IsSuccess && sets);
        if (sets && sets->GetDataSet(QStringLiteral("QRY")))
            t->AppendData(*sets->GetDataSet(QStringLiteral("QRY")));
        return t;
    };
    const int mains = groups(QString(), QStringLiteral("xxxxxx"))->RecordCount();
    ASSERT_GT(mains, 0);
    auto g = ksb::datasnap::makeRecord<TAFSgroepen>();
    g->Niv1 = QStringLiteral("2600");
    g->Niv2 = QStringLiteral("xxxxxx");
    g->Oms = QStringLiteral("Overige");
    g->IsActief = QStringLiteral("J");
    const auto added = ksb().A_GROEPEN_InsertUpdate(QStringLiteral("I"), g.get());
    ASSERT_TRUE(added->IsSuccess) << added->ExtMss.toStdString();
    EXPECT_FALSE(ksb().A_GROEPEN_InsertUpdate(QStringLiteral("I"), g.get())->IsSuccess); // there already
    g->Niv2 = QStringLiteral("2610");
    g->Oms = QStringLiteral("Kunst");
    g->Brs_Inv = QStringLiteral("240000");
    g->Brs_Afs = QStringLiteral("240900");
    g->Brs_Kos = QStringLiteral("630000");
    g->Brs_Meer = QStringLiteral("763000");
    g->Brs_Min = QStringLiteral("999999"); // not in the ledger
    g->Methode = 1;
    g->DuurTijd = 10;
    ASSERT_TRUE(ksb().A_GROEPEN_InsertUpdate(QStringLiteral("I"), g.get())->IsSuccess);
    EXPECT_EQ(groups(QString(), QStringLiteral("xxxxxx"))->RecordCount(), mains + 1);
    EXPECT_EQ(groups(QStringLiteral("2600"), QString())->RecordCount(), 1);
    // A main group with a sub group stays.
    EXPECT_FALSE(ksb().A_GROEPEN_Delete(QStringLiteral("2600"), QStringLiteral("xxxxxx"))->IsSuccess);

    // The check blocks the group with the unknown account and names it.
    const auto check = ksb().A_GROEPEN_Controle(1);
    EXPECT_FALSE(check->IsSuccess);
    EXPECT_EQ(check->xErr, 1);
    EXPECT_TRUE(check->ExtMss.contains(QStringLiteral("999999")));
    EXPECT_EQ(text(QStringLiteral("SELECT isactief FROM afsgroepen WHERE dossierid = 1 AND niv2 = '2610'")), QStringLiteral("N"));

    // The whole table out and in again: the same groups; a table without codes changes
    // nothing.
    TFDMemTable all;
    {
        std::unique_ptr<TResult> r;
        auto everything = ksb().A_GROEPEN_Get(QString(), QStringLiteral("xxxxxx"), true, r);
        all.AppendData(*everything->GetDataSet(QStringLiteral("QRY")));
        all.AppendData(*groups(QStringLiteral("2600"), QString()));
    }
    ASSERT_TRUE(ksb().A_GROEPEN_Delete(QStringLiteral("2600"), QStringLiteral("2610"))->IsSuccess);
    ASSERT_TRUE(ksb().A_GROEPEN_Delete(QStringLiteral("2600"), QStringLiteral("xxxxxx"))->IsSuccess);
    const auto imported = ksb().A_GROEPEN_Import(&all);
    ASSERT_TRUE(imported->IsSuccess) << imported->ExtMss.toStdString();
    EXPECT_EQ(groups(QStringLiteral("2600"), QString())->RecordCount(), 1);
    TFDMemTable bad;
    bad.AddField(QStringLiteral("oms"), FieldType::String, 80);
    bad.Open();
    EXPECT_FALSE(ksb().A_GROEPEN_Import(&bad)->IsSuccess);

    // The suspense accounts: known accounts only, stored on their own rows.
    EXPECT_FALSE(ksb().A_SaveWachtrekeningen(QStringLiteral("123"), QStringLiteral("499200"))->IsSuccess);
    ASSERT_TRUE(ksb().A_SaveWachtrekeningen(QStringLiteral("499200"), QStringLiteral("499100"))->IsSuccess);
    EXPECT_EQ(text(QStringLiteral("SELECT group_concat(oms, '|') FROM (SELECT oms FROM afspm WHERE dossierid = 1 AND nr IN "
                                  "(3, 4) ORDER BY nr)")),
              QStringLiteral("499200|499100"));
}

} // namespace
