// Entering purchase and sales documents through the proxies: the header save with and
// without the relation's booking proposal, booking lines with the journal lines and VAT
// grids derived from them, the uncovered amount, the check and the definitive booking,
// and the rules every write keeps.
#include "DocumentServer.h"
#include "DocumentEntry.h"

#include "BASE500Objects.h"
#include "DateTime.h"
#include "KSB500Objects.h"
#include "MemTable.h"
#include "TFDJSONDataSets.h"

#include <QDate>

using namespace ksb::datasnap;

namespace {

class DocumentEntry : public DocumentServer {
protected:
    QVariant value(const QString &select)
    {
        QSqlQuery q(server->storage().db());
        EXPECT_TRUE(q.exec(select)) << select.toStdString();
        return q.next() ? q.value(0) : QVariant();
    }

    // A new document of the kind in its demo journal, today; its sequence number.
    int newDocument(const char *soortdoc)
    {
        auto h = makeRecord<TDOCh>();
        h->Bjnr = 1;
        h->SoortDoc = QLatin1String(soortdoc);
        h->Dagb = *soortdoc == 'A' ? QStringLiteral("AANK") : QStringLiteral("VERK");
        h->BDatum = h->FDatum = h->VDatum = h->LDatum = ksb::rtl::dateToDateTime(QDate::currentDate());
        auto r = proxy().B_DOC_H_Insert(h.get(), nullptr, false);
        EXPECT_TRUE(r->IsSuccess) << r->ExtMss.toStdString();
        return int(r->DPar1);
    }
    std::unique_ptr<TDOCh> header(const char *soortdoc, int volgnr, const char *fc, const char *klnr, double totaal,
                                  double btw, int bvrst = -1)
    {
        auto h = makeRecord<TDOCh>();
        h->Bjnr = 1;
        h->SoortDoc = QLatin1String(soortdoc);
        h->Dagb = *soortdoc == 'A' ? QStringLiteral("AANK") : QStringLiteral("VERK");
        h->Volgnr = volgnr;
        h->FC = QLatin1String(fc);
        h->Klnr = QLatin1String(klnr);
        h->Totaal = totaal;
        h->Btw = btw;
        h->Bvrst = bvrst;
        h->BDatum = h->FDatum = h->VDatum = h->LDatum = ksb::rtl::dateToDateTime(QDate::currentDate());
        return h;
    }
    std::unique_ptr<TDOCInfo> info(const char *soortdoc, int volgnr)
    {
        auto i = makeRecord<TDOCInfo>();
        i->StelDocIn(1, QLatin1String(soortdoc), *soortdoc == 'A' ? QStringLiteral("AANK") : QStringLiteral("VERK"),
                     volgnr);
        i->D1 = i->D2 = i->D3 = i->CheckH = i->CheckD = i->CalcD1Saldo = true;
        return i;
    }
    // Saves a booking line as the line pane sends it; the result and the parts.
    std::unique_ptr<TResult> addLine(const char *soortdoc, int volgnr, const char *brs, double bbasis, const char *btwc,
                                     int btwt, const char *bvrst = "NORMAAL",
                                     std::unique_ptr<TFDJSONDataSets> *parts = nullptr)
    {
        auto line = makeRecord<TDOCd1>();
        line->Bjnr = 1;
        line->SoortDoc = QLatin1String(soortdoc);
        line->Volgnr = volgnr;
        line->Brs = QLatin1String(brs);
        line->BBasis = bbasis;
        line->BtwC = QLatin1String(btwc);
        line->BtwT = btwt;
        line->AftrekP = 100;
        line->Bvrst = QLatin1String(bvrst);
        auto i = info(soortdoc, volgnr);
        std::unique_ptr<TResult> result;
        auto sets = proxy().B_DOC_AV_D1_InsertUpdate(QStringLiteral("I"), line.get(), i.get(), result);
        if (parts)
            *parts = std::move(sets);
        return result;
    }
    // The journal lines of a document as "account debit/credit" texts by line number,
    // joined by " | ".
    std::string journal(const char *soortdoc, int volgnr)
    {
        QSqlQuery q(server->storage().db());
        q.exec(QStringLiteral("SELECT brs, db, cr FROM doc_lines WHERE dossierid = 1 AND soortdoc = '%1' AND "
                              "volgnr = %2 ORDER BY lynnr")
                   .arg(QLatin1String(soortdoc))
                   .arg(volgnr));
        QStringList out;
        while (q.next())
            out << QStringLiteral("%1 %2/%3").arg(q.value(0).toString()).arg(q.value(1).toDouble(), 0, 'f', 2)
                       .arg(q.value(2).toDouble(), 0, 'f', 2);
        return out.join(QStringLiteral(" | ")).toStdString();
    }
    double grid(const char *soortdoc, int volgnr, const QString &boxes)
    {
        return value(QStringLiteral("SELECT COALESCE(SUM(bdoc), 0) FROM doc_grids WHERE dossierid = 1 AND "
                                    "soortdoc = '%1' AND volgnr = %2 AND rooster IN (%3)")
                         .arg(QLatin1String(soortdoc))
                         .arg(volgnr)
                         .arg(boxes))
            .toDouble();
    }
    std::unique_ptr<TResult> book(const char *soortdoc, int volgnr)
    {
        auto pars = makeRecord<TDefBoekenPars>();
        pars->AllOrCurrent = QStringLiteral("C");
        pars->MSoort = 1;
        pars->DOCSel->QRYnr = 3;
        pars->DOCSel->Bjnr = 1;
        pars->DOCSel->SoortDoc = QLatin1String(soortdoc);
        pars->DOCSel->Dagb = *soortdoc == 'A' ? QStringLiteral("AANK") : QStringLiteral("VERK");
        pars->DOCSel->Volgnr = volgnr;
        return proxy().B_DOC_H_DefBoeken(pars.get());
    }
    int status(const char *soortdoc, int volgnr)
    {
        return value(QStringLiteral("SELECT status FROM doc_headers WHERE dossierid = 1 AND soortdoc = '%1' AND "
                                    "volgnr = %2")
                         .arg(QLatin1String(soortdoc))
                         .arg(volgnr))
            .toInt();
    }
};

} // namespace

TEST(UncoveredAmount, ProposesTheDocumentsOwnSide)
{
    // Nothing booked yet: the line pane reverses the amount for a credit note and takes
    // debit when it is above 0.
    struct Case {
        const char *soortdoc, *fc;
        double bases; // sum of the booked lines' signed bases
        double expected;
        bool debit;
    };
    const Case cases[] = {
        {"A", "F", 0, 100, true},   {"A", "C", 0, 100, false}, {"V", "F", 0, -100, false},
        {"V", "C", 0, -100, true},  {"A", "F", 40, 60, true},  {"A", "C", -40, 60, false},
        {"V", "F", 40, -60, false}, {"V", "C", -40, -60, true}, {"A", "F", 100, 0, false},
    };
    for (const Case &c : cases) {
        const double open = ksb::standin::uncoveredAmount(QLatin1String(c.soortdoc), QLatin1String(c.fc), 121, 21, c.bases);
        EXPECT_DOUBLE_EQ(open, c.expected) << c.soortdoc << c.fc << c.bases;
        const double proposed = *c.fc == 'C' ? -open : open;
        if (open != 0) {
            EXPECT_EQ(proposed > 0, c.debit) << c.soortdoc << c.fc;
        }
    }
}

TEST_F(DocumentEntry, PurchaseInvoiceAtTwoRatesIsDerivedCheckedAndBooked)
{
    const int volgnr = newDocument("A");
    // Supplier 3 has no booking proposals of its own: the header keeps the lines (none).
    auto saved = proxy().B_DOC_H_Update(header("A", volgnr, "F", "000003/000", 1135, 135).get(), true);
    ASSERT_TRUE(saved->IsSuccess) << saved->ExtMss.toStdString() << saved->IntMss.toStdString();
    EXPECT_EQ(saved->DPar2, 1);
    EXPECT_EQ(status("A", volgnr), 1);

    std::unique_ptr<TFDJSONDataSets> parts;
    auto first = addLine("A", volgnr, "604000", 500, "A81", 4, "NORMAAL", &parts);
    ASSERT_TRUE(first->IsSuccess) << first->ExtMss.toStdString();
    EXPECT_DOUBLE_EQ(first->DPar1, 500) << "half the base is still to book, on the debit side";
    EXPECT_GT(first->xCrErr, 0);
    ASSERT_TRUE(parts && parts->GetDataSet(QStringLiteral("KSBDOCD1")) && parts->GetDataSet(QStringLiteral("KSBDOCD2"))
                && parts->GetDataSet(QStringLiteral("KSBDOCD3")));
    auto second = addLine("A", volgnr, "610000", 500, "A82", 2);
    ASSERT_TRUE(second->IsSuccess);
    EXPECT_DOUBLE_EQ(second->DPar1, 0);
    EXPECT_EQ(second->xCrErr, 0) << second->ExtMss.toStdString();
    EXPECT_EQ(second->xErr, 0) << second->ExtMss.toStdString() << second->Par2.toStdString();
    EXPECT_EQ(second->xWarn, 0) << second->Par3.toStdString();

    EXPECT_EQ(journal("A", volgnr),
              "440000 0.00/1135.00 | 604000 500.00/0.00 | 610000 500.00/0.00 | 411000 135.00/0.00");
    EXPECT_DOUBLE_EQ(grid("A", volgnr, QStringLiteral("'81','82','83'")), 1000);
    EXPECT_DOUBLE_EQ(grid("A", volgnr, QStringLiteral("'59'")), 135);

    // What the window reads back: the header row and the lines with their rates.
    auto i = info("A", volgnr);
    i->H = true;
    std::unique_ptr<TResult> read;
    auto back = proxy().B_DOC_GetD(i.get(), read);
    ASSERT_TRUE(read->IsSuccess);
    auto head = makeRecord<TDOCh>();
    ASSERT_TRUE(head->ReadFromDS(*back->GetDataSet(QStringLiteral("KSBDOCH"))));
    EXPECT_EQ(head->Klnr, QStringLiteral("000003/000"));
    EXPECT_EQ(head->Status, 1);
    auto *d1 = back->GetDataSet(QStringLiteral("KSBDOCD1"));
    ASSERT_EQ(d1->RecordCount(), 2);
    d1->Last();
    EXPECT_DOUBLE_EQ(d1->FieldByName(QStringLiteral("tarief")).AsFloat(), 6);

    auto booked = book("A", volgnr);
    EXPECT_TRUE(booked->IsSuccess) << booked->ExtMss.toStdString();
    EXPECT_EQ(status("A", volgnr), 2);
    EXPECT_FALSE(addLine("A", volgnr, "604000", 1, "A81", 4)->IsSuccess) << "a booked document keeps its lines";
}

// A supplier's own centralisation row (21-25) holds its total, not the first row.
TEST_F(DocumentEntry, ASuppliersOwnCentralisationRowTakesItsTotal)
{
    QSqlQuery q(server->storage().db());
    ASSERT_TRUE(q.exec(QStringLiteral("INSERT OR REPLACE INTO bjpm1 (dossierid, bjnr, nr, oms, par1) VALUES "
                                      "(1, 1, 22, 'Leveranciers buitenland', '444000')")));
    ASSERT_TRUE(q.exec(QStringLiteral("UPDATE dosadrksb SET cent = 22 WHERE dossierid = 1 AND kl = 'L' AND "
                                      "klnr = '000003/000'")));
    const int volgnr = newDocument("A");
    ASSERT_TRUE(proxy().B_DOC_H_Update(header("A", volgnr, "F", "000003/000", 1135, 135).get(), true)->IsSuccess);
    ASSERT_TRUE(addLine("A", volgnr, "604000", 1000, "A81", 4)->IsSuccess);
    EXPECT_EQ(journal("A", volgnr).rfind("444000 0.00/1135.00", 0), 0u) << journal("A", volgnr);
}

TEST_F(DocumentEntry, SalesCreditNoteThroughTheProposalCompletion)
{
    const int volgnr = newDocument("V");
    // Customer 1's credit-note proposal asks for its amounts by hand.
    auto saved = proxy().B_DOC_H_Update(header("V", volgnr, "C", "000001/000", 127.2, 7.2, 1).get(), true);
    ASSERT_TRUE(saved->IsSuccess) << saved->ExtMss.toStdString() << saved->IntMss.toStdString();
    EXPECT_EQ(saved->DPar1, 1);
    EXPECT_EQ(saved->DPar2, 0);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM doc_d1 WHERE dossierid = 1 AND soortdoc = 'V' AND volgnr = %1")
                        .arg(volgnr))
                  .toInt(),
              2);

    auto done = makeRecord<TDOCd1ManualUpdate>();
    done->Bjnr = 1;
    done->SoortDoc = QStringLiteral("V");
    done->Dagb = QStringLiteral("VERK");
    done->Volgnr = volgnr;
    for (auto [lynnr, amount] : {std::pair{1, 0.0}, std::pair{2, 120.0}}) {
        auto item = std::make_unique<TDOCd1ManualItem>();
        item->Lynnr = lynnr;
        item->BBasis = amount;
        done->D1List->Add(std::move(item));
    }
    ASSERT_TRUE(proxy().B_DOC_AV_D1_ManualUpdate(done.get())->IsSuccess);
    // The credit note books revenue and VAT on the debit side, the customer on credit.
    EXPECT_EQ(journal("V", volgnr), "400000 0.00/127.20 | 700000 0.00/0.00 | 705000 120.00/0.00 | 411000 7.20/0.00");
    EXPECT_DOUBLE_EQ(grid("V", volgnr, QStringLiteral("'49'")), 120);
    EXPECT_DOUBLE_EQ(grid("V", volgnr, QStringLiteral("'64'")), 7.2);
    auto check = proxy().B_DOC_AV_CheckDocument(1, QStringLiteral("V"), QStringLiteral("VERK"), volgnr, true, true);
    EXPECT_EQ(check->xCrErr, 0) << check->ExtMss.toStdString();
    EXPECT_EQ(check->xErr, 0) << check->Par2.toStdString();
    EXPECT_TRUE(book("V", volgnr)->IsSuccess);
}

TEST_F(DocumentEntry, ProposalWithAmountsAndTheHeaderSaveWithoutMaking)
{
    const int volgnr = newDocument("A");
    // Supplier 2: 80% of the base on goods, the rest on services.
    auto saved = proxy().B_DOC_H_Update(header("A", volgnr, "F", "000002/000", 121, 21, 1).get(), true);
    ASSERT_TRUE(saved->IsSuccess);
    EXPECT_EQ(saved->DPar2, 1);
    EXPECT_EQ(journal("A", volgnr),
              "440000 0.00/121.00 | 604000 80.00/0.00 | 611000 20.00/0.00 | 411000 21.00/0.00");
    // Saving again without making keeps the lines; a changed VAT amount moves onto the
    // VAT line and becomes an error of the check.
    saved = proxy().B_DOC_H_Update(header("A", volgnr, "F", "000002/000", 122, 22, 1).get(), false);
    ASSERT_TRUE(saved->IsSuccess);
    EXPECT_EQ(journal("A", volgnr),
              "440000 0.00/122.00 | 604000 80.00/0.00 | 611000 20.00/0.00 | 411000 22.00/0.00");
    auto check = proxy().B_DOC_AV_CheckDocument(1, QStringLiteral("A"), QStringLiteral("AANK"), volgnr, true, true);
    EXPECT_EQ(check->xCrErr, 0);
    EXPECT_EQ(check->xErr, 1) << "VAT 22.00 against 21.00 computed";
    EXPECT_FALSE(check->ExtMss.isEmpty());
}

TEST_F(DocumentEntry, RefusalsAndCriticalFindings)
{
    const int volgnr = newDocument("A");
    // Lines wait for the header; an unknown relation or currency is refused.
    EXPECT_FALSE(addLine("A", volgnr, "604000", 100, "A81", 4)->IsSuccess);
    EXPECT_FALSE(proxy().B_DOC_H_Update(header("A", volgnr, "F", "999999/000", 121, 21).get(), false)->IsSuccess);
    auto foreign = header("A", volgnr, "F", "000003/000", 121, 21);
    foreign->Munt = QStringLiteral("XYZ");
    EXPECT_FALSE(proxy().B_DOC_H_Update(foreign.get(), false)->IsSuccess);
    EXPECT_EQ(status("A", volgnr), 0);
    ASSERT_TRUE(proxy().B_DOC_H_Update(header("A", volgnr, "F", "000003/000", 121, 21).get(), false)->IsSuccess);

    // A line needs a known, unlocked account and an active proposal of the kind and F/C.
    EXPECT_FALSE(addLine("A", volgnr, "999999", 100, "A81", 4)->IsSuccess);
    EXPECT_FALSE(addLine("A", volgnr, "609900", 100, "A81", 4)->IsSuccess);
    sql(QStringLiteral("UPDATE bjbvrst SET isactief = 'N' WHERE dossierid = 1 AND bvrst = 'NORMAAL'"));
    auto inactive = addLine("A", volgnr, "604000", 100, "A81", 4);
    EXPECT_FALSE(inactive->IsSuccess);
    EXPECT_FALSE(inactive->ExtMss.isEmpty());
    sql(QStringLiteral("UPDATE bjbvrst SET isactief = 'J'"));
    EXPECT_FALSE(addLine("A", volgnr, "604000", 100, "A81", 4, "HUUR-X")->IsSuccess);

    // A sales VAT code on a purchase and a base that leaves 10 uncovered: critical, and
    // the definitive booking is refused whatever the caller says about checking first.
    auto line = addLine("A", volgnr, "604000", 90, "V21", 4);
    ASSERT_TRUE(line->IsSuccess);
    EXPECT_EQ(line->xCrErr, 2) << line->ExtMss.toStdString();
    auto pars = makeRecord<TDefBoekenPars>();
    pars->AllOrCurrent = QStringLiteral("C");
    pars->DoCheckFirst = false;
    pars->DOCSel->Bjnr = 1;
    pars->DOCSel->SoortDoc = QStringLiteral("A");
    pars->DOCSel->Dagb = QStringLiteral("AANK");
    pars->DOCSel->Volgnr = volgnr;
    EXPECT_FALSE(proxy().B_DOC_H_DefBoeken(pars.get())->IsSuccess);
    EXPECT_EQ(status("A", volgnr), 1);

    // Deleting the line leaves a document without booking lines.
    auto i = info("A", volgnr);
    i->D1lynnr = 1;
    std::unique_ptr<TResult> deleted;
    proxy().B_DOC_AV_D1_Delete(i.get(), deleted);
    ASSERT_TRUE(deleted->IsSuccess);
    EXPECT_DOUBLE_EQ(deleted->DPar1, 100);
    EXPECT_EQ(journal("A", volgnr), "440000 0.00/121.00 | 411000 21.00/0.00");
    // Beside the supplier's and the VAT's journal lines the check says what is still to
    // book, not that there are no lines; a document with nothing to book is told so.
    const auto findings = [&] {
        std::unique_ptr<TResult> checked;
        proxy().B_DOC_GetD(info("A", volgnr).get(), checked);
        return checked->ExtMss;
    };
    EXPECT_TRUE(findings().contains(QStringLiteral("nog 100.00 te boeken"))) << findings().toStdString();
    EXPECT_FALSE(findings().contains(QStringLiteral("geen boekingslijnen"))) << findings().toStdString();
    ASSERT_TRUE(proxy().B_DOC_H_Update(header("A", volgnr, "F", "000003/000", 0, 0).get(), false)->IsSuccess);
    EXPECT_TRUE(findings().contains(QStringLiteral("Het document heeft geen boekingslijnen."))) << findings().toStdString();

    // A viewer reads but writes nothing.
    sql(QStringLiteral("UPDATE users SET level = 1 WHERE loginname = 'demo'"));
    EXPECT_FALSE(addLine("A", volgnr, "604000", 100, "A81", 4)->IsSuccess);
    EXPECT_FALSE(proxy().B_DOC_H_Update(header("A", volgnr, "F", "000003/000", 121, 21).get(), false)->IsSuccess);
    std::unique_ptr<TResult> read;
    proxy().B_DOC_GetD(info("A", volgnr).get(), read);
    EXPECT_TRUE(read->IsSuccess);
}

TEST_F(DocumentEntry, GridChecksAndWarnings)
{
    // A purchase on the intra-community proposal: VAT due in 55 and deductible in 59,
    // outside the total.
    const int volgnr = newDocument("A");
    ASSERT_TRUE(proxy().B_DOC_H_Update(header("A", volgnr, "F", "000003/000", 1000, 0).get(), false)->IsSuccess);
    auto ic = addLine("A", volgnr, "604000", 1000, "A86", 4, "IC");
    ASSERT_TRUE(ic->IsSuccess);
    EXPECT_EQ(journal("A", volgnr), "440000 0.00/1000.00 | 604000 1000.00/0.00 | 451000 0.00/210.00 | 411000 210.00/0.00");
    EXPECT_DOUBLE_EQ(grid("A", volgnr, QStringLiteral("'86'")), 1000);
    EXPECT_DOUBLE_EQ(grid("A", volgnr, QStringLiteral("'55'")), 210);
    EXPECT_EQ(ic->xCrErr + ic->xErr, 0) << ic->ExtMss.toStdString() << ic->Par2.toStdString();
    EXPECT_EQ(ic->Par3, QStringLiteral("S")) << "59 above half of the purchases' bases";

    // A sale without VAT proposal on a VAT code: no VAT in 54 while 03 holds a base.
    const int sale = newDocument("V");
    auto h = header("V", sale, "F", "000002/000", 100, 0);
    h->VDatum = h->FDatum - 1;
    ASSERT_TRUE(proxy().B_DOC_H_Update(h.get(), false)->IsSuccess);
    auto none = addLine("V", sale, "700000", 100, "V21", 4, "GEEN");
    EXPECT_EQ(none->Par2, QStringLiteral("A"));
    EXPECT_EQ(none->xWarn, 1) << "a due date before the document date";
    // With VAT given on the header but none computed, the sale reports "O".
    ASSERT_TRUE(proxy().B_DOC_H_Update(header("V", sale, "F", "000002/000", 121, 21).get(), false)->IsSuccess);
    auto check = proxy().B_DOC_AV_CheckDocument(1, QStringLiteral("V"), QStringLiteral("VERK"), sale, true, true);
    EXPECT_TRUE(check->Par2.split(u'\n').contains(QStringLiteral("O"))) << check->Par2.toStdString();
    EXPECT_EQ(check->xCrErr, 0) << check->ExtMss.toStdString();
}

TEST_F(DocumentEntry, ExchangeRates)
{
    sql(QStringLiteral("INSERT INTO dosmu (dossierid, afk, symbool, muntdec, koers, munt) VALUES (1, 'GBP', 'L', 2, "
                       "0.86, 'Pond')"));
    EXPECT_DOUBLE_EQ(proxy().B_LeesKoers(QStringLiteral("EUR"), 0)->DPar1, 1);
    auto gbp = proxy().B_LeesKoers(QStringLiteral("GBP"), 0);
    EXPECT_DOUBLE_EQ(gbp->DPar1, 0.86);
    EXPECT_DOUBLE_EQ(gbp->DPar2, 2) << "the currency's decimals";
    EXPECT_FALSE(proxy().B_LeesKoers(QStringLiteral("XYZ"), 0)->IsSuccess);
}
