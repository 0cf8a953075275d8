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
        server = std::make_unique<ksb::standin::StandinServer>(demoOptions(dir));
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
    EXPECT_EQ(all->RecordCount(), 6);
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
    EXPECT_EQ(investments(r)->RecordCount(), 6);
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

} // namespace
