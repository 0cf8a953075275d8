// The open items through the proxies: the lists of an account and of relations with
// their selections, the balances of an item, the statement-file guard, and the lines a
// settlement panel sends, which settle the items whose codes they carry.
#include "DocumentServer.h"

#include "Consultations.h"
#include "OpenItems.h"
#include "PaymentFiles.h"

#include "BASE500Objects.h"
#include "DateTime.h"
#include "KSB500Objects.h"
#include "MemTable.h"
#include "TFDJSONDataSets.h"

#include <QBuffer>
#include <QDate>

#include <functional>
#include <tuple>

using namespace ksb::datasnap;
using ksb::memtable::FieldType;
using ksb::memtable::TFDMemTable;

namespace {

struct Pending {
    const char *nr, *kl, *klnr, *brs;
    int soort;
    double db, cr, dbbasis, crbasis;
    const char *afpv;
};

class OpenItemStore : public DocumentServer {
protected:
    void installMore(ksb::standin::StandinServer &s) override
    {
        ksb::standin::installOpenItems(s);
        ksb::standin::installConsultations(s);
    }

    std::unique_ptr<TFDMemTable> ledgerItems(const std::function<void(THT2Sel &)> &set)
    {
        auto sel = makeRecord<THT2Sel>();
        sel->Soort = 1;
        sel->AfpStatus = 0;
        set(*sel);
        std::unique_ptr<TResult> r;
        auto sets = proxy().B_HT2_Get(sel.get(), r);
        EXPECT_TRUE(r->IsSuccess) << r->ExtMss.toStdString();
        return takeList(*sets);
    }
    std::unique_ptr<TFDMemTable> relationItems(const std::function<void(THT1Sel &)> &set)
    {
        auto sel = makeRecord<THT1Sel>();
        sel->Soort = 2;
        sel->SoortDoc = QStringLiteral("AVFD");
        sel->Status = 2;
        sel->AfpStatus = 0;
        set(*sel);
        std::unique_ptr<TResult> r;
        auto sets = proxy().B_HT1_Get(sel.get(), r);
        EXPECT_TRUE(r->IsSuccess) << r->ExtMss.toStdString();
        return takeList(*sets);
    }
    static std::unique_ptr<TFDMemTable> takeList(TFDJSONDataSets &sets)
    {
        auto out = std::make_unique<TFDMemTable>();
        out->CopyStructure(*sets.GetDataSet(QStringLiteral("QRY")));
        out->Open();
        out->AppendData(*sets.GetDataSet(QStringLiteral("QRY")));
        return out;
    }
    static QStringList codes(TFDMemTable &t, const char *field = "brsafpcode")
    {
        QStringList out;
        for (t.First(); !t.Eof(); t.Next())
            out << t.FieldByName(QLatin1String(field)).AsString();
        return out;
    }
    // Sends pending lines as a settlement panel does, on the demo's new bank statement.
    std::unique_ptr<TResult> send(bool relation, std::initializer_list<Pending> lines, const char *soortdoc = "F",
                                  const char *dagb = "BANK", int volgnr = 3)
    {
        TFDMemTable set;
        set.AddField(QStringLiteral("nr"), FieldType::String, 35);
        set.AddField(QStringLiteral("soort"), FieldType::Integer);
        set.AddField(QStringLiteral("kl"), FieldType::String, 1);
        set.AddField(QStringLiteral("klnr"), FieldType::String, 10);
        set.AddField(QStringLiteral("brs"), FieldType::String, 6);
        for (const char *f : {"dbdoc", "crdoc", "dbbasis", "crbasis"})
            set.AddField(QLatin1String(f), FieldType::Float);
        set.AddField(QStringLiteral("afpv"), FieldType::String, 1);
        set.AddField(QStringLiteral("comm"), FieldType::String);
        set.Open();
        for (const Pending &p : lines) {
            set.Append();
            set.FieldByName(QStringLiteral("nr")).SetAsString(QLatin1String(p.nr));
            set.FieldByName(QStringLiteral("soort")).SetAsInteger(p.soort);
            set.FieldByName(QStringLiteral("kl")).SetAsString(QLatin1String(p.kl));
            set.FieldByName(QStringLiteral("klnr")).SetAsString(QLatin1String(p.klnr));
            set.FieldByName(QStringLiteral("brs")).SetAsString(QLatin1String(p.brs));
            set.FieldByName(QStringLiteral("dbdoc")).SetAsFloat(p.db);
            set.FieldByName(QStringLiteral("crdoc")).SetAsFloat(p.cr);
            set.FieldByName(QStringLiteral("dbbasis")).SetAsFloat(p.dbbasis);
            set.FieldByName(QStringLiteral("crbasis")).SetAsFloat(p.crbasis);
            set.FieldByName(QStringLiteral("afpv")).SetAsString(QLatin1String(p.afpv));
            set.FieldByName(QStringLiteral("comm")).SetAsString(QStringLiteral("Afpunting"));
            set.Post();
        }
        QByteArray bytes = set.SaveToBytes(ksb::memtable::TFDStorageFormat::sfJSON);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        return relation ? proxy().B_DOC_FD_InsertKL(1, QLatin1String(soortdoc), QLatin1String(dagb), volgnr, &buffer)
                        : proxy().B_DOC_FD_InsertBRS(1, QLatin1String(soortdoc), QLatin1String(dagb), volgnr, &buffer);
    }
    QVariant value(const QString &select)
    {
        QSqlQuery q(server->storage().db());
        EXPECT_TRUE(q.exec(select)) << select.toStdString();
        return q.next() ? q.value(0) : QVariant();
    }
};

TEST_F(OpenItemStore, ListsFollowEverySelectionFieldWithBoundPatterns)
{
    // The suspense account: three open items of the booked opening entry.
    auto all = ledgerItems([](THT2Sel &s) { s.Brs = QStringLiteral("499000"); });
    EXPECT_EQ(codes(*all), (QStringList{"WACHT/0001", "WACHT/0002", "WACHT/0003"}));
    const struct {
        const char *name;
        std::function<void(THT2Sel &)> set;
        int rows;
    } cases[] = {
        {"amount within deviation", [](THT2Sel &s) { s.Bedrag = 245; s.Afwijking = 5; }, 1},
        {"amount outside deviation", [](THT2Sel &s) { s.Bedrag = 245; s.Afwijking = 4.99; }, 0},
        {"search pattern", [](THT2Sel &s) { s.Zoek = QStringLiteral("WAC%"); }, 3},
        {"search text is a value, not SQL", [](THT2Sel &s) { s.Zoek = QStringLiteral("%' OR '1'='1"); }, 0},
        {"only purchase documents", [](THT2Sel &s) { s.SoortDoc = QStringLiteral("A"); }, 0},
        {"entries", [](THT2Sel &s) { s.SoortDoc = QStringLiteral("AVFD"); }, 3},
        {"second page", [](THT2Sel &s) { s.FromRecords = 3; s.ToRecords = 4; }, 1},
        {"another payment method", [](THT2Sel &s) { s.BetWijze = 3; }, 0},
        {"dates before the entry", [](THT2Sel &s) { s.VanDatum = 1; s.TotDatum = 2; }, 0},
        {"provisional documents only", [](THT2Sel &s) { s.Status = 1; }, 0},
    };
    for (const auto &c : cases) {
        auto t = ledgerItems([&c](THT2Sel &s) {
            s.Brs = QStringLiteral("499000");
            c.set(s);
        });
        EXPECT_EQ(t->RecordCount(), c.rows) << c.name;
    }
    // Newest first.
    auto reversed = ledgerItems([](THT2Sel &s) {
        s.Brs = QStringLiteral("400000");
        s.Sorted = 4;
    });
    ASSERT_GT(reversed->RecordCount(), 1);
    reversed->First();
    const double first = reversed->FieldByName(QStringLiteral("bdatum")).AsFloat();
    reversed->Last();
    EXPECT_GE(first, reversed->FieldByName(QStringLiteral("bdatum")).AsFloat());

    // A customer: the invoice and its part payment share a code; the settled invoice of
    // another customer is hidden unless settled items are asked for.
    auto maes = relationItems([](THT1Sel &s) {
        s.KL = QStringLiteral("K");
        s.KLNR = QStringLiteral("000005/000");
    });
    EXPECT_EQ(codes(*maes, "klafpcode"), (QStringList{"VERK/00000002", "VERK/00000002"}));
    EXPECT_DOUBLE_EQ(proxy().B_DOC_FD_BerekenSaldoAfpKL(QStringLiteral("K"), QStringLiteral("000005/000"),
                                                        QStringLiteral("VERK/00000002")),
                     266.2);
    EXPECT_EQ(relationItems([](THT1Sel &s) { s.KLNR = QStringLiteral("000004/000"); })->RecordCount(), 0);
    EXPECT_EQ(relationItems([](THT1Sel &s) {
                  s.KLNR = QStringLiteral("000004/000");
                  s.AfpStatus = -1;
                  s.Afp.clear();
              })->RecordCount(),
              2);
    // By name over both kinds (the name of the relation, not of the invoice); the dollar
    // invoice carries its base amount.
    auto tools = relationItems([](THT1Sel &s) {
        s.Soort = 1;
        s.KLnaam = QStringLiteral("HOUTHANDEL%");
    });
    ASSERT_EQ(tools->RecordCount(), 1);
    EXPECT_EQ(tools->FieldByName(QStringLiteral("munt")).AsString(), QStringLiteral("USD"));
    EXPECT_DOUBLE_EQ(tools->FieldByName(QStringLiteral("crdoc")).AsFloat(), 484);
    EXPECT_DOUBLE_EQ(tools->FieldByName(QStringLiteral("crbasis")).AsFloat(), 522.72);
    EXPECT_EQ(relationItems([](THT1Sel &s) {
                  s.KLnaam = QStringLiteral("HOUTHANDEL%");
                  s.KL = QStringLiteral("K");
              })->RecordCount(),
              0);
}

TEST_F(OpenItemStore, ASettlementClosesItsItemAndAStatementFileGuardsItsLines)
{
    // 121.00 on the suspense account settled in full on the new bank statement.
    ASSERT_EQ(value(QStringLiteral("SELECT status FROM doc_headers WHERE dagb = 'BANK' AND volgnr = 3")).toInt(), 0);
    auto r = send(false, {{"WACHT/0001", "", "", "499000", 1, 0, 121, 0, 121, "J"}});
    ASSERT_TRUE(r->IsSuccess) << r->ExtMss.toStdString();
    EXPECT_EQ(r->xGood, 1);
    EXPECT_EQ(value(QStringLiteral("SELECT status FROM doc_headers WHERE dagb = 'BANK' AND volgnr = 3")).toInt(), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT cr || '/' || afpcode FROM doc_lines WHERE dagb = 'BANK' AND volgnr = 3 AND "
                                   "brs = '499000'"))
                  .toString(),
              QStringLiteral("121.0/WACHT/0001"));
    // The statement's movement balances it on the bank account.
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT db FROM doc_lines WHERE dagb = 'BANK' AND volgnr = 3 AND lynnr = 999999"))
                         .toDouble(),
                     121);
    EXPECT_EQ(codes(*ledgerItems([](THT2Sel &s) { s.Brs = QStringLiteral("499000"); })),
              (QStringList{"WACHT/0002", "WACHT/0003"}));
    EXPECT_DOUBLE_EQ(proxy().B_DOC_FD2_BerekenSaldoAfpBRS(QStringLiteral("499000"), QStringLiteral("WACHT/0001")), 0);

    const struct {
        const char *name;
        bool relation;
        Pending line;
        const char *text;
    } refusals[] = {
        {"settled item", false, {"WACHT/0001", "", "", "499000", 1, 0, 1, 0, 0, "J"}, "reeds afgepunt"},
        {"code of another account", false, {"WACHT/0002", "", "", "400000", 1, 0, 250, 0, 0, "J"}, "bestaat niet"},
        {"code of another relation", true, {"VERK/00000002", "K", "000008/000", "", 1, 0, 1, 0, 0, "J"}, "bestaat niet"},
        {"line without amount", false, {"XXX.0001", "", "", "499000", 3, 0, 0, 0, 0, "N"}, "geen geldig bedrag"},
    };
    for (const auto &c : refusals) {
        auto refused = send(c.relation, {c.line});
        EXPECT_FALSE(refused->IsSuccess) << c.name;
        EXPECT_TRUE(refused->ExtMss.contains(QLatin1String(c.text))) << c.name << ": " << refused->ExtMss.toStdString();
    }
    sql(QStringLiteral("UPDATE doc_headers SET lockstatus = 1 WHERE dagb = '*OPEN*' AND volgnr = 1"));
    EXPECT_TRUE(send(false, {{"WACHT/0002", "", "", "499000", 1, 0, 250, 0, 0, "J"}})->ExtMss.contains(QStringLiteral("geblokkeerd")));
    sql(QStringLiteral("UPDATE doc_headers SET lockstatus = 0 WHERE dagb = '*OPEN*' AND volgnr = 1"));
    EXPECT_FALSE(send(false, {{"XXX.0001", "", "", "499000", 3, 0, 5, 0, 0, "N"}}, "F", "BANK", 1)->IsSuccess)
        << "a booked statement takes no lines";

    // The customer's rest in full and a plain line on the customer: the relation's lines go
    // to the customers' account; the plain one opens an item of its own.
    auto kl = send(true, {{"VERK/00000002", "K", "000005/000", "", 1, 0, 266.2, 0, 0, "J"},
                          {"XXX.0002", "K", "000008/000", "", 3, 0, 10, 0, 0, "N"}});
    ASSERT_TRUE(kl->IsSuccess) << kl->ExtMss.toStdString();
    EXPECT_EQ(relationItems([](THT1Sel &s) { s.KLNR = QStringLiteral("000005/000"); })->RecordCount(), 0);
    auto hoek = relationItems([](THT1Sel &s) { s.KLNR = QStringLiteral("000008/000"); });
    EXPECT_EQ(hoek->RecordCount(), 2);
    EXPECT_EQ(value(QStringLiteral("SELECT brs || ' ' || crbasis FROM doc_lines WHERE dagb = 'BANK' AND volgnr = 3 AND "
                                   "klnr = '000008/000'"))
                  .toString(),
              QStringLiteral("400000 10.0"));
    // The lines balance; the statement's balances are still to be typed.
    auto check = proxy().B_DOC_FD_CheckDocument(1, QStringLiteral("F"), QStringLiteral("BANK"), 3);
    EXPECT_FALSE(check->ExtMss.contains(QStringLiteral("niet in evenwicht"))) << check->ExtMss.toStdString();

    // The supplier's invoice already assigned by a statement file; another line is free.
    EXPECT_EQ(proxy().B_CODA22_CheckBoekingOpCoda(1, QStringLiteral("A"), QStringLiteral("AANK"), 1, 1, 0, -1)->xRowsAffected, 1);
    EXPECT_EQ(proxy().B_CODA22_CheckBoekingOpCoda(1, QStringLiteral("A"), QStringLiteral("AANK"), 3, 1, 0, -1)->xRowsAffected, 0);
}

TEST_F(OpenItemStore, AForeignSettlementTakesItsBaseFromTheRateWhenSentWithout)
{
    // A dollar statement at 1.08 paying the dollar invoice of 484.00 in full.
    sql(QStringLiteral("INSERT INTO doc_headers (dossierid, bjnr, soortdoc, dagb, volgnr, status, doc, munt, koers) "
                       "VALUES (1, 1, 'F', 'USD', 1, 1, '00000001', 'USD', 1.08)"));
    auto r = send(true, {{"AANK/00000004", "L", "000006/000", "", 1, 484, 0, 0, 0, "J"}}, "F", "USD", 1);
    ASSERT_TRUE(r->IsSuccess) << r->ExtMss.toStdString();
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT dbbasis FROM doc_lines WHERE dagb = 'USD' AND klnr = '000006/000'")).toDouble(),
                     522.72);
    EXPECT_EQ(relationItems([](THT1Sel &s) { s.KLNR = QStringLiteral("000006/000"); })->RecordCount(), 0);
}

} // namespace

class PaymentFileStore : public OpenItemStore {
protected:
    void installMore(ksb::standin::StandinServer &s) override
    {
        OpenItemStore::installMore(s);
        ksb::standin::installPaymentFiles(s);
    }
};

TEST_F(PaymentFileStore, AProcessedFileIsBookedOnceSettlingItsItems)
{
    std::unique_ptr<TResult> r;
    auto sets = proxy().B_BET_Get(0, -1, -1, -1, 1, 0, r);
    ASSERT_TRUE(r->IsSuccess);
    auto *files = sets->GetDataSet(QStringLiteral("BET"));
    ASSERT_EQ(files->RecordCount(), 1);
    EXPECT_DOUBLE_EQ(files->FieldByName(QStringLiteral("Unnamed8")).AsFloat(), 1840.8);
    EXPECT_EQ(proxy().B_BET_Get(0, -1, -1, -1, 0, 0, r)->GetDataSet(QStringLiteral("BET"))->RecordCount(), 0);

    const auto book = [this](const char *soortdoc, const char *dagb, int volgnr) {
        return proxy().B_DOC_FD_BoekXML(1, QLatin1String(soortdoc), QLatin1String(dagb), volgnr, 1, 1);
    };
    EXPECT_FALSE(book("D", "DIV", 1)->IsSuccess) << "a payment file goes on a statement";
    auto booked = book("F", "BANK", 3);
    ASSERT_TRUE(booked->IsSuccess) << booked->ExtMss.toStdString();
    EXPECT_EQ(booked->xGood, 3);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM doc_lines WHERE dagb = 'BANK' AND volgnr = 3 AND kl = 'L'")).toInt(), 3);
    // Both invoices paid in full are settled; the advance opened an item of its own.
    for (const char *klnr : {"000001/000", "000003/000"})
        EXPECT_EQ(relationItems([klnr](THT1Sel &s) { s.KLNR = QLatin1String(klnr); })->RecordCount(), 0) << klnr;
    EXPECT_EQ(relationItems([](THT1Sel &s) { s.KLNR = QStringLiteral("000002/000"); })->RecordCount(), 1);
    auto again = book("F", "BANK", 3);
    EXPECT_FALSE(again->IsSuccess);
    EXPECT_TRUE(again->ExtMss.contains(QStringLiteral("reeds geboekt"))) << again->ExtMss.toStdString();
    sql(QStringLiteral("UPDATE beth SET status = 0"));
    EXPECT_TRUE(book("F", "BANK", 3)->ExtMss.contains(QStringLiteral("nog niet verwerkt")));
}

TEST_F(PaymentFileStore, APaymentSettledInFullBooksItsDifference)
{
    // The supplier's invoice of 580.80 is paid 571.20 after a cash discount of 9.60,
    // settled in full with the discount on a result account.
    const QString account =
        value(QStringLiteral("SELECT brs FROM bjar WHERE dossierid = 1 AND bjnr = 1 AND brs LIKE '7%' ORDER BY brs LIMIT 1"))
            .toString();
    ASSERT_FALSE(account.isEmpty());
    sql(QStringLiteral("UPDATE betd2 SET amt_instdamt_amt = 571.2, klafp = 'J', verschil_amt = 9.6, verschil_brs = '%1' "
                       "WHERE betnr = 1 AND volgnr = 2")
            .arg(account));
    auto booked = proxy().B_DOC_FD_BoekXML(1, QStringLiteral("F"), QStringLiteral("BANK"), 3, 1, 1);
    ASSERT_TRUE(booked->IsSuccess) << booked->ExtMss.toStdString();
    EXPECT_EQ(booked->xGood, 3) << "payments, not lines";
    EXPECT_EQ(relationItems([](THT1Sel &s) { s.KLNR = QStringLiteral("000003/000"); })->RecordCount(), 0)
        << "the invoice is settled";
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT SUM(cr) - SUM(db) FROM doc_lines WHERE dagb = 'BANK' AND volgnr = 3 AND "
                                          "brs = '%1'")
                               .arg(account))
                         .toDouble(),
                     9.6);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT cr - db FROM doc_lines WHERE dagb = 'BANK' AND volgnr = 3 AND lynnr = 999999"))
                         .toDouble(),
                     1210 + 571.2 + 50)
        << "the bank pays what the file paid";
}

TEST_F(PaymentFileStore, ARelationsPaymentGoesOnItsCentralisationAccount)
{
    // Foreign suppliers and customers abroad on their own centralisation rows of the
    // fiscal year; the import parameters name other accounts.
    sql(QStringLiteral("INSERT INTO bjar (dossierid, bjnr, brs, oms, soort, afpunt) VALUES "
                       "(1, 1, '440100', 'Leveranciers buitenland', 1, 'J'), (1, 1, '400100', 'Klanten buitenland', 0, 'J')"));
    sql(QStringLiteral("INSERT OR REPLACE INTO bjpm1 (dossierid, bjnr, nr, oms, par1) VALUES "
                       "(1, 1, 22, 'Leveranciers buitenland', '440100'), (1, 1, 2, 'Klanten buitenland', '400100')"));
    sql(QStringLiteral("UPDATE ksbpm1 SET par1 = '444000' WHERE dossierid = 1 AND nr IN (141, 161)"));
    const auto centralisation = [this](const char *kl, const char *klnr, int cent) {
        sql(QStringLiteral("INSERT OR IGNORE INTO dosadrksb (dossierid, kl, klnr) VALUES (1, '%1', '%2')")
                .arg(QLatin1String(kl), QLatin1String(klnr)));
        sql(QStringLiteral("UPDATE dosadrksb SET cent = %1 WHERE dossierid = 1 AND kl = '%2' AND klnr = '%3'")
                .arg(cent)
                .arg(QLatin1String(kl), QLatin1String(klnr)));
    };
    centralisation("L", "000002/000", 22);
    centralisation("K", "000008/000", 2);
    centralisation("K", "000004/000", 0);

    // The payment file's advance to the foreign supplier.
    auto booked = proxy().B_DOC_FD_BoekXML(1, QStringLiteral("F"), QStringLiteral("BANK"), 3, 1, 1);
    ASSERT_TRUE(booked->IsSuccess) << booked->ExtMss.toStdString();
    // Plain lines of the statement panel on customers.
    auto sent = send(true, {{"XXX.0001", "K", "000008/000", "", 3, 0, 10, 0, 0, "N"},
                            {"XXX.0002", "K", "000004/000", "", 3, 0, 20, 0, 0, "N"}});
    ASSERT_TRUE(sent->IsSuccess) << sent->ExtMss.toStdString();
    const struct {
        const char *klnr, *brs;
    } cases[] = {{"000002/000", "440100"}, {"000008/000", "400100"}, {"000004/000", "400000"}};
    for (const auto &c : cases) {
        EXPECT_EQ(value(QStringLiteral("SELECT group_concat(brs) FROM doc_lines WHERE dagb = 'BANK' AND volgnr = 3 AND "
                                       "klnr = '%1'")
                            .arg(QLatin1String(c.klnr)))
                      .toString()
                      .toStdString(),
                  c.brs)
            << c.klnr;
        EXPECT_GT(relationItems([&c](THT1Sel &s) { s.KLNR = QLatin1String(c.klnr); })->RecordCount(), 0) << c.klnr;
    }
    // A relation whose row has no account is refused rather than booked elsewhere.
    sql(QStringLiteral("UPDATE bjpm1 SET par1 = '' WHERE dossierid = 1 AND bjnr = 1 AND nr = 2"));
    auto refused = send(true, {{"XXX.0003", "K", "000008/000", "", 3, 0, 5, 0, 0, "N"}});
    EXPECT_FALSE(refused->IsSuccess);
    EXPECT_TRUE(refused->ExtMss.contains(QStringLiteral("centralisatierekening"))) << refused->ExtMss.toStdString();
}

TEST_F(PaymentFileStore, AQuickPaymentRefundsACustomersCreditNoteAndPaysOutNoInvoice)
{
    // A new file; a customer with a bank account, a credit note of 121.00 and an invoice
    // of 266.20 still to be paid by him.
    sql(QStringLiteral("UPDATE beth SET status = 0"));
    sql(QStringLiteral("DELETE FROM betd2"));
    sql(QStringLiteral("DELETE FROM doc_payorders"));
    sql(QStringLiteral("INSERT OR IGNORE INTO dosadrksb (dossierid, kl, klnr) VALUES (1, 'K', '000008/000'), "
                       "(1, 'K', '000005/000')"));
    sql(QStringLiteral("UPDATE dosadrksb SET iban = 'BE68539007547034' WHERE dossierid = 1 AND kl = 'K' AND "
                       "klnr IN ('000008/000', '000005/000')"));
    sql(QStringLiteral("INSERT INTO doc_headers (dossierid, bjnr, soortdoc, dagb, volgnr, status, doc, fc, klnr, totaal) "
                       "VALUES (1, 1, 'V', 'VERK', 950, 1, '00000950', 'C', '000008/000', 121)"));
    sql(QStringLiteral("INSERT INTO doc_lines (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, brs, kl, klnr, cr, crbasis, "
                       "afpcode) VALUES (1, 1, 'V', 'VERK', 950, 1, '400000', 'K', '000008/000', 121, 121, "
                       "'VERK/00000950')"));
    const QString invoice = value(QStringLiteral("SELECT bjnr || '/' || soortdoc || '/' || dagb || '/' || volgnr || '/' || "
                                                 "lynnr || '/' || lynnr2 FROM doc_lines WHERE kl = 'K' AND klnr = "
                                                 "'000005/000' AND afpcode = 'VERK/00000002'"))
                                .toString();
    ASSERT_FALSE(invoice.isEmpty());

    TFDMemTable rows;
    for (const char *f : {"kl", "klnr", "soortdoc", "dagb", "klafpcode"})
        rows.AddField(QLatin1String(f), FieldType::String, 35);
    for (const char *f : {"bjnr", "volgnr", "lynnr", "lynnr2"})
        rows.AddField(QLatin1String(f), FieldType::Integer);
    rows.Open();
    for (const QStringList &key : {QStringList{"1", "V", "VERK", "950", "1", "0"}, invoice.split(u'/')}) {
        rows.Append();
        rows.FieldByName(QStringLiteral("kl")).SetAsString(QStringLiteral("K"));
        rows.FieldByName(QStringLiteral("bjnr")).SetAsInteger(key[0].toInt());
        rows.FieldByName(QStringLiteral("soortdoc")).SetAsString(key[1]);
        rows.FieldByName(QStringLiteral("dagb")).SetAsString(key[2]);
        rows.FieldByName(QStringLiteral("volgnr")).SetAsInteger(key[3].toInt());
        rows.FieldByName(QStringLiteral("lynnr")).SetAsInteger(key[4].toInt());
        rows.FieldByName(QStringLiteral("lynnr2")).SetAsInteger(key[5].toInt());
        rows.Post();
    }
    QByteArray bytes = rows.SaveToBytes(ksb::memtable::TFDStorageFormat::sfXML);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    auto r = proxy().B_BETd2_SnelBetalen(1, 1, 0, &buffer);
    EXPECT_EQ(r->xGood, 1) << r->ExtMss.toStdString();
    EXPECT_EQ(r->xWarn, 1) << r->ExtMss.toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT group_concat(klnr || ' ' || amt_instdamt_amt) FROM betd2")).toString(),
              QStringLiteral("000008/000 121.0"));
    EXPECT_TRUE(r->ExtMss.contains(QStringLiteral("geen openstaand bedrag"))) << r->ExtMss.toStdString();
}

TEST_F(OpenItemStore, ATemplateBecomesOneEntry)
{
    TFDMemTable set;
    set.AddField(QStringLiteral("VOLGNR"), FieldType::Integer);
    set.AddField(QStringLiteral("LYNNR"), FieldType::Integer);
    set.AddField(QStringLiteral("BRS"), FieldType::String, 6);
    set.AddField(QStringLiteral("OMS"), FieldType::String, 40);
    set.AddField(QStringLiteral("DBDOC"), FieldType::Float);
    set.AddField(QStringLiteral("CRDOC"), FieldType::Float);
    set.Open();
    for (const auto &[lynnr, brs, db, cr] : {std::tuple{10, "630000", 60.0, 0.0}, std::tuple{20, "240000", 0.0, 60.0}}) {
        set.Append();
        set.FieldByName(QStringLiteral("LYNNR")).SetAsInteger(lynnr);
        set.FieldByName(QStringLiteral("BRS")).SetAsString(QLatin1String(brs));
        set.FieldByName(QStringLiteral("OMS")).SetAsString(QStringLiteral("Afschrijving"));
        set.FieldByName(QStringLiteral("DBDOC")).SetAsFloat(db);
        set.FieldByName(QStringLiteral("CRDOC")).SetAsFloat(cr);
        set.Post();
    }
    QByteArray bytes = set.SaveToBytes(ksb::memtable::TFDStorageFormat::sfJSON);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    auto r = proxy().B_DOC_FD_InsertJP(1, QStringLiteral("D"), QStringLiteral("DIV"), 1, &buffer);
    ASSERT_TRUE(r->IsSuccess) << r->ExtMss.toStdString() << r->IntMss.toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT GROUP_CONCAT(lynnr || '.' || lynnr2 || ' ' || brs || ' ' || db || '/' || cr, ', ') "
                                   "FROM doc_lines WHERE dagb = 'DIV' AND volgnr = 1"))
                  .toString(),
              QStringLiteral("1.0 630000 60.0/0.0, 1.1 240000 0.0/60.0"));
    auto check = proxy().B_DOC_FD_CheckDocument(1, QStringLiteral("D"), QStringLiteral("DIV"), 1);
    EXPECT_EQ(check->xCrErr + check->xErr, 0) << check->ExtMss.toStdString();
}

TEST_F(OpenItemStore, TheAccountHistoryAndTheStatementPanelsShareOneMatching)
{
    const auto history = [this](const QString &klnr) {
        auto sel = makeRecord<THT1Sel>();
        sel->KL = QStringLiteral("K");
        sel->KLNR = klnr;
        sel->SoortDoc = QStringLiteral("AVFD");
        sel->Afp.clear();
        std::unique_ptr<TResult> r;
        auto sets = proxy().B_HT1_Get(sel.get(), r);
        EXPECT_TRUE(r->IsSuccess) << r->ExtMss.toStdString();
        return takeList(*sets);
    };
    const auto openOn400000 = [this] {
        return ledgerItems([](THT2Sel &s) { s.Brs = QStringLiteral("400000"); })->RecordCount();
    };
    // The booked receipt settled the invoice: the history shows both lines matched by its code.
    auto settled = history(QStringLiteral("000004/000"));
    ASSERT_EQ(settled->RecordCount(), 2);
    for (settled->First(); !settled->Eof(); settled->Next()) {
        EXPECT_EQ(settled->FieldByName(QStringLiteral("klafp")).AsString(), QStringLiteral("J"));
        EXPECT_EQ(settled->FieldByName(QStringLiteral("klafpcode")).AsString(), QStringLiteral("VERK/00000001"));
        EXPECT_EQ(settled->FieldByName(QStringLiteral("naam1")).AsString().isEmpty(), false);
    }
    const int openBefore = openOn400000();

    // Taking the matching off in the history opens the item for the panels again.
    settled->First();
    ASSERT_TRUE(proxy()
                    .B_DOC_D2_DeleteAfpunting(settled->FieldByName(QStringLiteral("bjnr")).AsInteger(),
                                              settled->FieldByName(QStringLiteral("soortdoc")).AsString(),
                                              settled->FieldByName(QStringLiteral("dagb")).AsString(),
                                              settled->FieldByName(QStringLiteral("volgnr")).AsInteger(),
                                              settled->FieldByName(QStringLiteral("lynnr")).AsInteger(),
                                              settled->FieldByName(QStringLiteral("lynnr2")).AsInteger(), 0,
                                              QStringLiteral("K"), nullptr)
                    ->IsSuccess);
    EXPECT_EQ(relationItems([](THT1Sel &s) { s.KLNR = QStringLiteral("000004/000"); })->RecordCount(), 2);
    EXPECT_EQ(openOn400000(), openBefore + 2);

    // Matching both lines by hand closes them under one new code: the panels list them no
    // more and refuse to settle the old code.
    QBuffer stream;
    stream.open(QIODevice::ReadWrite);
    history(QStringLiteral("000004/000"))->SaveToStream(stream, ksb::memtable::TFDStorageFormat::sfXML);
    stream.seek(0);
    auto r = proxy().B_ManueelAfpunten(true, &stream);
    ASSERT_TRUE(r->IsSuccess) << r->ExtMss.toStdString();
    EXPECT_TRUE(r->Par1.startsWith(QLatin1Char('M')));
    EXPECT_EQ(codes(*history(QStringLiteral("000004/000")), "klafpcode"), (QStringList{r->Par1, r->Par1}));
    EXPECT_EQ(relationItems([](THT1Sel &s) { s.KLNR = QStringLiteral("000004/000"); })->RecordCount(), 0);
    EXPECT_EQ(openOn400000(), openBefore);
    EXPECT_FALSE(send(true, {{"VERK/00000001", "K", "000004/000", "", 1, 0, 10, 0, 10, "N"}})->IsSuccess);
}

namespace {

class EntryBooking : public OpenItemStore {
protected:
    int status(const char *dagb, int volgnr)
    {
        return value(QStringLiteral("SELECT status FROM doc_headers WHERE dossierid = 1 AND bjnr = 1 AND dagb = '%1' AND "
                                    "volgnr = %2")
                         .arg(QLatin1String(dagb))
                         .arg(volgnr))
            .toInt();
    }
    std::unique_ptr<TResult> book(const char *soortdoc, const char *dagb, int volgnr)
    {
        auto pars = makeRecord<TDefBoekenPars>();
        pars->AllOrCurrent = QStringLiteral("C");
        pars->MSoort = 1;
        pars->DOCSel->QRYnr = 3;
        pars->DOCSel->Bjnr = 1;
        pars->DOCSel->SoortDoc = QLatin1String(soortdoc);
        pars->DOCSel->Dagb = QLatin1String(dagb);
        pars->DOCSel->Volgnr = volgnr;
        return proxy().B_DOC_H_DefBoeken(pars.get());
    }
    std::unique_ptr<TResult> check(const char *soortdoc, const char *dagb, int volgnr)
    {
        return proxy().B_DOC_FD_CheckDocument(1, QLatin1String(soortdoc), QLatin1String(dagb), volgnr);
    }
    // A new miscellaneous entry without lines, as the new-entry dialog makes it.
    int newEntry()
    {
        auto h = makeRecord<TDOCh>();
        h->Bjnr = 1;
        h->SoortDoc = QStringLiteral("D");
        h->Dagb = QStringLiteral("DIV");
        h->BDatum = h->FDatum = h->VDatum = h->LDatum = ksb::rtl::dateToDateTime(QDate(2026, 3, 31));
        auto r = proxy().B_DOC_H_Insert(h.get(), nullptr, false);
        EXPECT_TRUE(r->IsSuccess) << r->ExtMss.toStdString();
        return int(r->DPar1);
    }
    std::unique_ptr<TResult> plain(int volgnr, const char *brs, double db, double cr)
    {
        return send(false, {{"XXX.1", "", "", brs, 3, db, cr, 0, 0, "N"}}, "D", "DIV", volgnr);
    }
    QString entries(int volgnr)
    {
        QSqlQuery q(server->storage().db());
        q.exec(QStringLiteral("SELECT lynnr, lynnr2 FROM doc_lines WHERE dossierid = 1 AND dagb = 'DIV' AND volgnr = %1 "
                              "ORDER BY lynnr, lynnr2")
                   .arg(volgnr));
        QStringList out;
        while (q.next())
            out << QStringLiteral("%1.%2").arg(q.value(0).toInt()).arg(q.value(1).toInt());
        return out.join(u' ');
    }
};

TEST_F(EntryBooking, AJournalEntryRunsOverSendsUntilItBalancesAndOnlyABalancedDocumentIsBooked)
{
    const int volgnr = newEntry();
    ASSERT_GT(volgnr, 0);
    // Two visits of the ledger panel make one balanced entry, the third opens the next.
    ASSERT_TRUE(plain(volgnr, "604000", 100, 0)->IsSuccess);
    ASSERT_TRUE(plain(volgnr, "440000", 0, 100)->IsSuccess);
    auto clean = check("D", "DIV", volgnr);
    EXPECT_EQ(clean->xCrErr + clean->xErr, 0) << clean->ExtMss.toStdString();
    ASSERT_TRUE(plain(volgnr, "610000", 950, 0)->IsSuccess);
    ASSERT_TRUE(plain(volgnr, "440000", 0, 900)->IsSuccess);
    EXPECT_EQ(entries(volgnr), QStringLiteral("1.0 1.1 2.0 2.1"));

    // 950.00 against 900.00: critical, and the booking itself refuses it with the reason.
    auto unbalanced = check("D", "DIV", volgnr);
    EXPECT_EQ(unbalanced->xCrErr, 1);
    EXPECT_TRUE(unbalanced->ExtMss.contains(QStringLiteral("Journaalpost 2 is niet in evenwicht"))) << unbalanced->ExtMss.toStdString();
    auto refused = book("D", "DIV", volgnr);
    EXPECT_FALSE(refused->IsSuccess);
    EXPECT_TRUE(refused->ExtMss.contains(QStringLiteral("niet in evenwicht"))) << refused->ExtMss.toStdString();
    EXPECT_EQ(status("DIV", volgnr), 1);

    // "F9. Saldo afboeken" closes the open entry; then it books.
    ASSERT_TRUE(plain(volgnr, "499000", 0, 50)->IsSuccess);
    EXPECT_EQ(entries(volgnr), QStringLiteral("1.0 1.1 2.0 2.1 2.2"));
    auto booked = book("D", "DIV", volgnr);
    EXPECT_TRUE(booked->IsSuccess) << booked->ExtMss.toStdString();
    EXPECT_EQ(status("DIV", volgnr), 2);
}

TEST_F(EntryBooking, AStatementWhoseLinesDoNotCoverItsBalancesIsNotBooked)
{
    // The demo's provisional statement moves -302.50; an end balance of 14000 is not covered.
    ASSERT_TRUE(proxy().B_DOC_F_ChangeBsEs(1, QStringLiteral("F"), QStringLiteral("BANK"), 2, 14315, 14000)->IsSuccess);
    EXPECT_EQ(check("F", "BANK", 2)->xCrErr, 1);
    EXPECT_FALSE(book("F", "BANK", 2)->IsSuccess);
    EXPECT_EQ(status("BANK", 2), 1);
    ASSERT_TRUE(proxy().B_DOC_F_ChangeBsEs(1, QStringLiteral("F"), QStringLiteral("BANK"), 2, 14315, 14012.5)->IsSuccess);
    auto booked = book("F", "BANK", 2);
    EXPECT_TRUE(booked->IsSuccess) << booked->ExtMss.toStdString();
    EXPECT_EQ(status("BANK", 2), 2);
}

// What the demo has booked definitively passes the check that guards the booking.
TEST_F(EntryBooking, TheDemosBookedDocumentsPassTheirCheck)
{
    QSqlQuery q(server->storage().db());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT bjnr, soortdoc, dagb, volgnr FROM doc_headers WHERE dossierid = 1 AND "
                                      "status = 2")));
    int seen = 0;
    while (q.next()) {
        const QString soortdoc = q.value(1).toString();
        const bool av = soortdoc == QLatin1String("A") || soortdoc == QLatin1String("V");
        auto r = av ? proxy().B_DOC_AV_CheckDocument(q.value(0).toInt(), soortdoc, q.value(2).toString(),
                                                     q.value(3).toInt(), true, true)
                    : proxy().B_DOC_FD_CheckDocument(q.value(0).toInt(), soortdoc, q.value(2).toString(),
                                                     q.value(3).toInt());
        EXPECT_EQ(r->xCrErr, 0) << soortdoc.toStdString() << "-" << q.value(2).toString().toStdString() << " "
                                << q.value(3).toInt() << ": " << r->ExtMss.toStdString();
        ++seen;
    }
    EXPECT_GT(seen, 5);
}

} // namespace
