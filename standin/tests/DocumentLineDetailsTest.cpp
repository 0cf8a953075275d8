// The details of a document's journal lines through the proxies: VAT grids by hand, the
// quantities of a line, the listing code of a sales line, the client listing amounts, the
// actual use of a purchase and a line's account, with the rules every such write keeps.
#include "DocumentServer.h"
#include "Openings.h"

#include "BASE500Objects.h"
#include "DateTime.h"
#include "KSB500Objects.h"
#include "MemTable.h"
#include "TFDJSONDataSets.h"

#include <QDate>

using namespace ksb::datasnap;

namespace {

// Drives the writes on a document line's details through the server proxy and checks both the
// answer and what is stored. Apart from the accrual plans, the tests start from provisional(),
// which creates a header, saves it and adds one booking line from which the server derives the
// journal lines. lineOn() then finds the derived line by its account, and its number is part of
// the key of the detail writes. Results come back through read(), which goes through the proxy, or
// through value() and grids(), which query the storage directly. States such as definitive, low
// rights or a closed year are set by SQL, after the document has been made.
class LineDetails : public DocumentServer {
protected:
    // The periodic-booking groups that accrual plans name.
    void installMore(ksb::standin::StandinServer &s) override { ksb::standin::installOpenings(s); }
    // Gives the first column of the first row. Without a row the QVariant is invalid, so toInt()
    // yields 0 and toString() an empty string. A select that fails is recorded as a test failure
    // but does not stop the test.
    QVariant value(const QString &select)
    {
        QSqlQuery q(server->storage().db());
        EXPECT_TRUE(q.exec(select)) << select.toStdString();
        return q.next() ? q.value(0) : QVariant();
    }
    // Only the first character decides: 'A' gives the purchase journal, and whatever else is
    // passed gives the sales journal.
    static QString journalOf(const char *soortdoc)
    {
        return *soortdoc == 'A' ? QStringLiteral("AANK") : QStringLiteral("VERK");
    }
    // A provisional document of the relation with one booking line of `amount` on `brs`
    // under `bvrst`; its sequence number.
    int provisional(const char *soortdoc, const char *klnr, const char *brs, double amount, const char *bvrst)
    {
        auto h = makeRecord<TDOCh>();
        h->Bjnr = 1;
        h->SoortDoc = QLatin1String(soortdoc);
        h->Dagb = journalOf(soortdoc);
        h->BDatum = h->FDatum = h->VDatum = h->LDatum = ksb::rtl::dateToDateTime(QDate::currentDate());
        auto made = proxy().B_DOC_H_Insert(h.get(), nullptr, false);
        EXPECT_TRUE(made->IsSuccess) << made->ExtMss.toStdString();
        // The server hands out the document number in DPar1. The header update and the line insert
        // below address the document by it, so the insert has to come first.
        h->Volgnr = int(made->DPar1);
        h->FC = QStringLiteral("F");
        h->Klnr = QLatin1String(klnr);
        // The header total equals the basis of the single booking line added below.
        h->Totaal = amount;
        auto saved = proxy().B_DOC_H_Update(h.get(), false);
        EXPECT_TRUE(saved->IsSuccess) << saved->ExtMss.toStdString();
        auto line = makeRecord<TDOCd1>();
        line->Brs = QLatin1String(brs);
        line->BBasis = amount;
        line->AftrekP = 100;
        line->BtwT = 1;
        line->Bvrst = QLatin1String(bvrst);
        auto i = info(soortdoc, h->Volgnr);
        std::unique_ptr<TResult> r;
        proxy().B_DOC_AV_D1_InsertUpdate(QStringLiteral("I"), line.get(), i.get(), r);
        // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and cannot
        // be used in a function that returns one. After a failure here the test runs on with the
        // number it has. r is tested first, since the call may leave it empty.
        EXPECT_TRUE(r && r->IsSuccess) << (r ? r->ExtMss.toStdString() : std::string());
        return h->Volgnr;
    }
    std::unique_ptr<TDOCInfo> info(const char *soortdoc, int volgnr)
    {
        auto i = makeRecord<TDOCInfo>();
        i->StelDocIn(1, QLatin1String(soortdoc), journalOf(soortdoc), volgnr);
        return i;
    }
    // The journal line on `brs`: its line number.
    int lineOn(const char *soortdoc, int volgnr, const char *brs)
    {
        // The account identifies the line because the server assigns the line numbers itself. No
        // match comes back as 0. There is no ORDER BY, so a test should have just one journal line
        // on the account it asks for.
        return value(QStringLiteral("SELECT lynnr FROM doc_lines WHERE dossierid = 1 AND soortdoc = '%1' AND volgnr = %2 "
                                    "AND brs = '%3'")
                         .arg(QLatin1String(soortdoc))
                         .arg(volgnr)
                         .arg(QLatin1String(brs)))
            .toInt();
    }
    // One list of B_DOC_GetD for a document, with the flags `set` sets.
    std::unique_ptr<TFDJSONDataSets> read(const char *soortdoc, int volgnr, const std::function<void(TDOCInfo &)> &set)
    {
        // A fresh info for each read, so flags set for one list do not carry over into the next.
        auto i = info(soortdoc, volgnr);
        set(*i);
        std::unique_ptr<TResult> r;
        auto sets = proxy().B_DOC_GetD(i.get(), r);
        // A failed read is recorded but still returns whatever the proxy gave, which can be null.
        EXPECT_TRUE(r && r->IsSuccess);
        return sets;
    }
    void book(const char *soortdoc, int volgnr)
    {
        // Sets only the status, without a booking call. The lines, grids and other details stay as
        // they were, so a different answer afterwards comes from the status alone. Call it after
        // the preparations that need a provisional document.
        sql(QStringLiteral("UPDATE doc_headers SET status = 2 WHERE dossierid = 1 AND soortdoc = '%1' AND volgnr = %2")
                .arg(QLatin1String(soortdoc))
                .arg(volgnr));
    }
    QStringList grids(const char *soortdoc, int volgnr, int lynnr)
    {
        // Each grid becomes text such as "88=-12.5", and 20.0 becomes "88=20". Sorting on the grid
        // code makes two lists comparable as a whole.
        QSqlQuery q(server->storage().db());
        q.exec(QStringLiteral("SELECT rooster, bdoc FROM doc_grids WHERE dossierid = 1 AND soortdoc = '%1' AND "
                              "volgnr = %2 AND lynnr = %3 ORDER BY rooster")
                   .arg(QLatin1String(soortdoc))
                   .arg(volgnr)
                   .arg(lynnr));
        QStringList out;
        while (q.next())
            out << q.value(0).toString() + u'=' + QString::number(q.value(1).toDouble());
        return out;
    }
};

} // namespace

TEST_F(LineDetails, VatGridsAreAddedChangedAndDeletedOnAProvisionalDocument)
{
    const int volgnr = provisional("A", "000003/000", "604000", 100, "NORMAAL");
    const int lynnr = lineOn("A", volgnr, "604000");
    ASSERT_GT(lynnr, 0);
    // The line may already have grids derived from its booking line, so later checks compare with
    // this list plus the change. Appending "88" at the end is only right while the existing codes
    // sort before it.
    const QStringList before = grids("A", volgnr, lynnr);
    auto p = proxy();
    auto added = p.B_DOC_D3_InsertUpdate("I", 1, "A", "AANK", volgnr, lynnr, 0, "88", -12.5, 1);
    ASSERT_TRUE(added->IsSuccess) << added->ExtMss.toStdString();
    EXPECT_EQ(grids("A", volgnr, lynnr), before + QStringList{"88=-12.5"}) << "a negative amount is kept";

    // `says` is a fragment that must occur in the message, so a refusal for some other reason
    // fails the test.
    struct Refused {
        const char *what, *mode, *rooster;
        int lynnr;
        double bedrag;
        const char *says;
    };
    const Refused refused[] = {
        {"the same grid twice", "I", "88", lynnr, 5, "bestaat al"},
        {"a grid the line lacks", "U", "87", lynnr, 5, "bestaat niet"},
        {"no grid code", "I", " ", lynnr, 5, "rooster"},
        {"amount 0", "I", "87", lynnr, 0, "verschillend van 0"},
        {"a line the document lacks", "I", "87", 99, 5, "Boekingslijn 99"},
    };
    for (const Refused &r : refused) {
        SCOPED_TRACE(r.what);
        auto answer = p.B_DOC_D3_InsertUpdate(QLatin1String(r.mode), 1, "A", "AANK", volgnr, r.lynnr, 0,
                                              QLatin1String(r.rooster), r.bedrag, 1);
        EXPECT_FALSE(answer->IsSuccess);
        EXPECT_TRUE(answer->ExtMss.contains(QLatin1String(r.says))) << answer->ExtMss.toStdString();
    }

    ASSERT_TRUE(p.B_DOC_D3_InsertUpdate("U", 1, "A", "AANK", volgnr, lynnr, 0, "88", 20, 1)->IsSuccess);
    // The update replaces the amount: -12.5 becomes 20, not 7.5. Because the whole list is
    // compared, this also shows that the refused attempts left no grid 87 on the line.
    EXPECT_EQ(grids("A", volgnr, lynnr), before + QStringList{"88=20"});
    ASSERT_TRUE(p.B_DOC_D3_Delete(1, "A", "AANK", volgnr, lynnr, 0, "88")->IsSuccess);
    EXPECT_EQ(grids("A", volgnr, lynnr), before);
    EXPECT_FALSE(p.B_DOC_D3_Delete(1, "A", "AANK", volgnr, lynnr, 0, "88")->IsSuccess) << "already gone";

    // A definitive document's grids stay as booked.
    book("A", volgnr);
    // Grid 87 is not on the line and 5 is a valid amount, so it is the definitive status that must
    // refuse it, as the message has to confirm.
    auto late = p.B_DOC_D3_InsertUpdate("I", 1, "A", "AANK", volgnr, lynnr, 0, "87", 5, 1);
    EXPECT_FALSE(late->IsSuccess);
    EXPECT_TRUE(late->ExtMss.contains(QStringLiteral("definitief"))) << late->ExtMss.toStdString();
    EXPECT_FALSE(p.B_DOC_D3_Delete(1, "A", "AANK", volgnr, lynnr, 0, "82")->IsSuccess);
}

TEST_F(LineDetails, QuantitiesListEveryUnitOfTheAccountAndStoreOne)
{
    const int volgnr = provisional("A", "000003/000", "612000", 80, "NORMAAL");
    const int lynnr = lineOn("A", volgnr, "612000");
    // Reads the list anew at each call, so the same lambda shows the state before and after the
    // writes. It returns "unit=quantity" texts in the order the server gives them.
    const auto units = [&] {
        auto sets = read("A", volgnr, [&](TDOCInfo &i) {
            i.D5 = true;
            i.D2lynnr = lynnr;
            i.D2lynnr2 = 0;
        });
        QStringList out;
        // Without the dataset the result is an empty list, so the comparison fails with a readable
        // difference instead of a crash.
        auto *d5 = sets ? sets->GetDataSet(QStringLiteral("KSBDOCD5")) : nullptr;
        if (d5)
            for (d5->First(); !d5->Eof(); d5->Next())
                out << d5->FieldByName(QStringLiteral("hoev")).AsString().trimmed() + u'='
                           + QString::number(d5->FieldByName(QStringLiteral("aantal")).AsFloat());
        return out;
    };
    // Nothing has been stored for this line yet, and still both units are listed, each with 0.
    EXPECT_EQ(units(), (QStringList{"KM=0", "LITER=0"}));
    // The line carries the account's flag that enables the quantities.
    auto lines = read("A", volgnr, [&](TDOCInfo &i) {
        i.D2 = true;
        i.D2lynnr = lynnr;
    });
    // The field name hoev has two meanings: in KSBDOCD5 it holds the unit, such as "KM", while
    // here in KSBDOCD2 it is a J flag.
    EXPECT_EQ(lines->GetDataSet(QStringLiteral("KSBDOCD2"))->FieldByName(QStringLiteral("hoev")).AsString(), "J");

    auto p = proxy();
    ASSERT_TRUE(p.B_DOC_D5_Update(1, "A", "AANK", volgnr, lynnr, 0, "LITER", 52.25)->IsSuccess);
    book("A", volgnr);
    ASSERT_TRUE(p.B_DOC_D5_Update(1, "A", "AANK", volgnr, lynnr, 0, "KM", 640)->IsSuccess)
        << "quantities change on a definitive document too";
    // Each update touches one unit: writing KM after the booking leaves the 52.25 litres stored
    // before it.
    EXPECT_EQ(units(), (QStringList{"KM=640", "LITER=52.25"}));
    auto unknown = p.B_DOC_D5_Update(1, "A", "AANK", volgnr, lynnr, 0, "KG", 1);
    EXPECT_FALSE(unknown->IsSuccess);
    EXPECT_TRUE(unknown->ExtMss.contains(QStringLiteral("KG"))) << unknown->ExtMss.toStdString();
}

// A line's quantities stay with it when the lines are derived anew and its number moves;
// the details of a line that is gone go with it.
TEST_F(LineDetails, QuantitiesFollowTheirLineWhenTheLinesAreDerivedAnew)
{
    // The line on 604000 must exist before the one on 612000 is added, so that deleting the first
    // one later makes the second one move.
    const int volgnr = provisional("A", "000003/000", "604000", 100, "NORMAAL");
    auto line = makeRecord<TDOCd1>();
    line->Brs = QStringLiteral("612000");
    line->BBasis = 80;
    line->AftrekP = 100;
    line->BtwT = 1;
    line->Bvrst = QStringLiteral("NORMAAL");
    std::unique_ptr<TResult> r;
    // The temporary info lives until the end of the whole statement, so the raw pointer stays
    // valid during the call.
    proxy().B_DOC_AV_D1_InsertUpdate(QStringLiteral("I"), line.get(), info("A", volgnr).get(), r);
    ASSERT_TRUE(r && r->IsSuccess) << (r ? r->ExtMss.toStdString() : std::string());
    // The quantity is stored under this number, which is only good until the next time the lines
    // are derived.
    const int before = lineOn("A", volgnr, "612000");
    ASSERT_TRUE(proxy().B_DOC_D5_Update(1, "A", "AANK", volgnr, before, 0, "LITER", 52.25)->IsSuccess);

    // The first booking line goes: the fuel line moves up and keeps its litres.
    auto first = info("A", volgnr);
    // D1lynnr counts booking lines, not journal lines: 1 is the line on 604000 that provisional()
    // added.
    first->D1lynnr = 1;
    proxy().B_DOC_AV_D1_Delete(first.get(), r);
    ASSERT_TRUE(r && r->IsSuccess) << r->ExtMss.toStdString();
    const int after = lineOn("A", volgnr, "612000");
    // Without a changed number the check below would pass even if the quantities were not carried
    // along.
    ASSERT_NE(after, before) << "the line number moved";
    // The select takes all quantity rows of the document without filtering on the line. A row left
    // behind under the old number would therefore show up next to the expected one.
    EXPECT_EQ(value(QStringLiteral("SELECT GROUP_CONCAT(lynnr || ':' || hoev || '=' || aantal) FROM doc_d5 WHERE "
                                   "dossierid = 1 AND soortdoc = 'A' AND volgnr = %1").arg(volgnr))
                  .toString(),
              QStringLiteral("%1:LITER=52.25").arg(after));
}

TEST_F(LineDetails, ListingCodeOfASalesLineFromItsProposalAndByHand)
{
    const int volgnr = provisional("V", "000001/000", "700000", 300, "IC");
    const int lynnr = lineOn("V", volgnr, "700000");
    // Joins the flag, the code and the amount into one text such as "J L 300", so that one
    // comparison covers all three. It reads through the proxy at each call.
    const auto line = [&] {
        auto sets = read("V", volgnr, [&](TDOCInfo &i) {
            i.D2 = true;
            i.D2lynnr = lynnr;
        });
        auto *d2 = sets->GetDataSet(QStringLiteral("KSBDOCD2"));
        return QStringLiteral("%1 %2 %3")
            .arg(d2->FieldByName(QStringLiteral("isicl")).AsString(), d2->FieldByName(QStringLiteral("iclcode")).AsString())
            .arg(d2->FieldByName(QStringLiteral("iclbedrag")).AsFloat());
    };
    EXPECT_EQ(line(), QStringLiteral("J L 300")) << "the intra-community proposal's code and the line's amount";
    auto p = proxy();
    // Code and amount are both replaced, and the 250 is kept although the line itself is 300.
    ASSERT_TRUE(p.B_DOC_V_ICL_Update(1, "V", "VERK", volgnr, lynnr, 0, 0, "S", 250)->IsSuccess);
    EXPECT_EQ(line(), QStringLiteral("J S 250"));
    EXPECT_FALSE(p.B_DOC_V_ICL_Update(1, "V", "VERK", volgnr, lynnr, 0, 0, "X", 1)->IsSuccess);
    const int purchase = provisional("A", "000003/000", "604000", 10, "NORMAAL");
    // Code L is one the sales line above carried, so here it is the kind of document that is
    // refused and not the code.
    EXPECT_FALSE(p.B_DOC_V_ICL_Update(1, "A", "AANK", purchase, lineOn("A", purchase, "604000"), 0, 0, "L", 1)->IsSuccess)
        << "a purchase has no listing code";
    // Neither refused write has touched the sales line.
    EXPECT_EQ(line(), QStringLiteral("J S 250"));
}

TEST_F(LineDetails, ClientListingAmountsAndActualUse)
{
    const int volgnr = provisional("A", "000003/000", "604000", 100, "NORMAAL");
    auto h = makeRecord<TDOCh>();
    h->Bjnr = 1;
    h->SoortDoc = QStringLiteral("A");
    h->Dagb = QStringLiteral("AANK");
    h->Volgnr = volgnr;
    // Apart from the document key, only these two amounts are filled in for the update.
    h->LOmzDoc = 90;
    h->LBtwDoc = 18.9;
    auto p = proxy();
    ASSERT_TRUE(p.B_DOC_AV_UpdateBTWL(h.get())->IsSuccess);
    auto back = read("A", volgnr, [](TDOCInfo &i) { i.H = true; });
    auto shown = makeRecord<TDOCh>();
    // The amounts are read back from the header list, not from h, so they must really have been
    // stored.
    ASSERT_TRUE(shown->ReadFromDS(*back->GetDataSet(QStringLiteral("KSBDOCH"))));
    EXPECT_DOUBLE_EQ(shown->LOmzDoc, 90);
    EXPECT_DOUBLE_EQ(shown->LBtwDoc, 18.9);

    // Actual use: a purchase of the mixed taxable demo dossier, definitive or not.
    book("A", volgnr);
    // The same record was accepted above. Only the status has changed since.
    EXPECT_FALSE(p.B_DOC_AV_UpdateBTWL(h.get())->IsSuccess) << "listing amounts only while provisional";
    // Unlike the listing amounts, this write must succeed on a definitive document. The value ends
    // up in the header's es column.
    ASSERT_TRUE(p.B_DOC_A_UpdateWG(1, "A", "AANK", volgnr, 3)->IsSuccess);
    EXPECT_EQ(value(QStringLiteral("SELECT es FROM doc_headers WHERE dossierid = 1 AND soortdoc = 'A' AND volgnr = %1")
                        .arg(volgnr))
                  .toInt(),
              3);
    // The document accepted 3 just before, so it is the value 4 that is out of range.
    EXPECT_FALSE(p.B_DOC_A_UpdateWG(1, "A", "AANK", volgnr, 4)->IsSuccess);
    // Turns the dossier's setting off directly in the database. It comes last because the
    // successful write above needs the setting as it was installed.
    sql(QStringLiteral("UPDATE ksbpm1 SET getal1 = 0 WHERE dossierid = 1 AND nr = 15"));
    auto ordinary = p.B_DOC_A_UpdateWG(1, "A", "AANK", volgnr, 1);
    EXPECT_FALSE(ordinary->IsSuccess);
    EXPECT_TRUE(ordinary->ExtMss.contains(QStringLiteral("gemengd"))) << ordinary->ExtMss.toStdString();
}

TEST_F(LineDetails, AccountOfADefinitiveLineChangesToAnOpenAccount)
{
    const int volgnr = provisional("A", "000003/000", "610000", 100, "NORMAAL");
    const int lynnr = lineOn("A", volgnr, "610000");
    book("A", volgnr);
    auto p = proxy();
    struct Refused {
        const char *van, *naar, *says;
    };
    // In order: a target account that does not exist, a blocked one, and a wrong starting point.
    // In the last row the caller claims the line is on 611000 while it is on 610000.
    const Refused refused[] = {{"610000", "999999", "bestaat niet"},
                               {"610000", "609900", "geblokkeerd"},
                               {"611000", "611000", "niet op rekening 611000"}};
    for (const Refused &r : refused) {
        auto answer = p.B_DOC_D2_ChangeBrs(1, "A", "AANK", volgnr, lynnr, 0, 0, QLatin1String(r.van),
                                           QLatin1String(r.naar), QString(), 0);
        EXPECT_FALSE(answer->IsSuccess) << r.naar;
        EXPECT_TRUE(answer->ExtMss.contains(QLatin1String(r.says))) << answer->ExtMss.toStdString();
    }
    // The line has a plan with one booking made and one to come.
    EXPECT_TRUE(p.B_PERJP_Check(1, "A", "AANK", volgnr, lynnr, 0, 0)->IsSuccess);
    // Ties plan 7 to the line through the document key and the line number.
    sql(QStringLiteral("INSERT INTO perjph (dossierid, soort, volgnr, brs, bjnr, soortdoc, dagb, docvolgnr, lynnr, "
                       "lynnr2) VALUES (1, 0, 7, '610000', 1, 'A', 'AANK', %1, %2, 0)")
            .arg(volgnr)
            .arg(lynnr));
    // Booking 1 of the plan has been made ('J') and booking 2 is still to come ('N').
    sql(QStringLiteral("INSERT INTO perjpp (dossierid, soort, volgnr, plannr, brs, geboekt) VALUES "
                       "(1, 0, 7, 1, '610000', 'J'), (1, 0, 7, 2, '610000', 'N')"));
    EXPECT_FALSE(p.B_PERJP_Check(1, "A", "AANK", volgnr, lynnr, 0, 0)->IsSuccess);
    ASSERT_TRUE(p.B_DOC_D2_ChangeBrs(1, "A", "AANK", volgnr, lynnr, 0, 0, "610000", "611000", "x", 1)->IsSuccess);
    // The texts are plan number and account glued together: "1610000" is booking 1 still on
    // 610000, and "2611000" is booking 2 moved to 611000.
    EXPECT_EQ(value(QStringLiteral("SELECT group_concat(plannr || brs, ' ') FROM perjpp WHERE volgnr = 7")).toString(),
              QStringLiteral("1610000 2611000"))
        << "only the bookings still to come follow";
    // The line changes account in place and keeps its number, so details stored under that number
    // still belong to it.
    EXPECT_EQ(lineOn("A", volgnr, "611000"), lynnr);
    // The "x" passed in the call does not end up as the line's description.
    EXPECT_EQ(value(QStringLiteral("SELECT oms FROM doc_lines WHERE dossierid = 1 AND soortdoc = 'A' AND volgnr = %1 AND "
                                   "lynnr = %2")
                        .arg(volgnr)
                        .arg(lynnr))
                  .toString(),
              QStringLiteral("Onderhoud en herstellingen"))
        << "the account's own description";
    EXPECT_EQ(value(QStringLiteral("SELECT brs FROM doc_d1 WHERE dossierid = 1 AND soortdoc = 'A' AND volgnr = %1")
                        .arg(volgnr))
                  .toString(),
              QStringLiteral("611000"))
        << "the booking line follows, so deriving again keeps it";
}

TEST_F(LineDetails, AViewerAndAClosedYearWriteNothing)
{
    const int volgnr = provisional("V", "000001/000", "700000", 300, "IC");
    const int lynnr = lineOn("V", volgnr, "700000");
    auto p = proxy();
    // Makes one attempt at each kind of write and collects the answers. It is called once per
    // blocked state, so both states face exactly the same calls.
    const auto attempts = [&] {
        std::vector<std::unique_ptr<TResult>> out;
        out.push_back(p.B_DOC_D3_InsertUpdate("I", 1, "V", "VERK", volgnr, lynnr, 0, "47", 5, 1));
        out.push_back(p.B_DOC_D3_Delete(1, "V", "VERK", volgnr, lynnr, 0, "03"));
        out.push_back(p.B_DOC_D5_Update(1, "V", "VERK", volgnr, lynnr, 0, "KM", 1));
        out.push_back(p.B_DOC_V_ICL_Update(1, "V", "VERK", volgnr, lynnr, 0, 0, "S", 1));
        auto d6 = makeRecord<TDOCD6>();
        d6->Bjnr = 1;
        d6->SoortDoc = QStringLiteral("V");
        d6->Dagb = QStringLiteral("VERK");
        d6->Volgnr = volgnr;
        d6->Lynnr = lynnr;
        d6->Lynnr2 = 0;
        // One item, so that the update does not arrive with an empty list.
        d6->ItemList->Add(makeRecord<TDOCD6Item>());
        out.push_back(p.B_DOC_D6_Update(d6.get()));
        out.push_back(p.B_DOC_D2_ANL_Insert(1, "V", "VERK", volgnr, lynnr, 0));
        out.push_back(p.B_DOC_D2_ANL_Delete(1, "V", "VERK", "KOST", QString(), volgnr));
        out.push_back(p.B_DOC_D2_ChangeBrs(1, "V", "VERK", volgnr, lynnr, 0, 0, "700000", "705000", QString(), 0));
        return out;
    };
    // Adds up the rows of the detail tables, so a row too many or too few changes the total.
    // 705000 is the account the ChangeBrs attempt asks for; counting its lines reveals a change
    // that adds no row.
    const auto detailRows = [&] {
        return value(QStringLiteral("SELECT (SELECT COUNT(*) FROM doc_grids) + (SELECT COUNT(*) FROM doc_icl) + "
                                    "(SELECT COUNT(*) FROM doc_d5) + (SELECT COUNT(*) FROM doc_d6) + (SELECT COUNT(*) FROM doc_anl) + (SELECT COUNT(*) FROM doc_lines WHERE brs = '705000')"))
            .toInt();
    };
    // Counted after the document was made, because deriving its lines creates detail rows of its
    // own.
    const int rows = detailRows();
    sql(QStringLiteral("UPDATE users SET level = 1 WHERE loginname = 'demo'"));
    for (const auto &r : attempts()) {
        EXPECT_FALSE(r->IsSuccess);
        EXPECT_TRUE(r->ExtMss.contains(QStringLiteral("onvoldoende rechten"))) << r->ExtMss.toStdString();
    }
    // The level must go up again first, otherwise the rights would still be the reason for refusal
    // and the closed year would never be reached.
    sql(QStringLiteral("UPDATE users SET level = 2 WHERE loginname = 'demo'"));
    sql(QStringLiteral("UPDATE boekjaren SET afgesloten = 'J' WHERE dossierid = 1 AND nr = 1"));
    for (const auto &r : attempts()) {
        EXPECT_FALSE(r->IsSuccess);
        EXPECT_TRUE(r->ExtMss.contains(QStringLiteral("afgesloten"))) << r->ExtMss.toStdString();
    }
    // One comparison for both rounds: neither the viewer's attempts nor those in the closed year
    // changed the count.
    EXPECT_EQ(detailRows(), rows);
}

TEST_F(LineDetails, AccrualsNeedAKnownGroupAnAccountAnAmountAndOneBooking)
{
    auto p = proxy();
    std::unique_ptr<TResult> r;
    auto groups = p.B_PERJP_GetGroepen(0, r);
    ASSERT_TRUE(r && r->IsSuccess) << (r ? r->ExtMss.toStdString() : std::string());
    // The count is exact, so adding a group to the installed data means changing this number as
    // well.
    ASSERT_EQ(groups->GetDataSet(QStringLiteral("GROEPEN"))->RecordCount(), 4);
    // Builds a plan from the four values under test. The rest is fixed, including the date, so the
    // result does not depend on the day the test runs.
    const auto plan = [](const char *groep, const char *brs, double bedrag, int aantal) {
        auto jp = makeRecord<TPerJP>();
        jp->Groep = QLatin1String(groep);
        jp->VanBrs = QLatin1String(brs);
        jp->Bedrag = bedrag;
        jp->Aantal = aantal;
        jp->StartDatum = jp->BDatum = ksb::rtl::dateToDateTime(QDate(2026, 1, 1));
        jp->Berekeningswijze = 1;
        return jp;
    };
    struct Refused {
        const char *groep, *brs;
        double bedrag;
        int aantal;
        const char *says;
    };
    // Each row differs in a single value from the plan accepted below (OVERL, 610000, 100, 4), so
    // the message must point at that value.
    const Refused refused[] = {{"NIEMAND", "610000", 100, 4, "Groep"},
                               {"OVERL", "999999", 100, 4, "Rekening"},
                               {"OVERL", "610000", 0, 4, "bedrag"},
                               {"OVERL", "610000", 100, 0, "aantal"}};
    for (const Refused &x : refused) {
        auto answer = p.B_PERJP_Insert(plan(x.groep, x.brs, x.bedrag, x.aantal).get());
        EXPECT_FALSE(answer->IsSuccess) << x.says;
        EXPECT_TRUE(answer->ExtMss.contains(QLatin1String(x.says))) << answer->ExtMss.toStdString();
    }
    auto made = p.B_PERJP_Insert(plan("OVERL", "610000", 100, 4).get());
    ASSERT_TRUE(made->IsSuccess) << made->ExtMss.toStdString();
    // DPar1 holds the new plan's number. The four bookings must add up to the whole amount again,
    // and the sum is a real number, hence "100.0". Rows with plannr 0 or lower are left out.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) || '/' || SUM(bedrag) FROM perjpp WHERE volgnr = %1 AND plannr > 0")
                        .arg(int(made->DPar1)))
                  .toString(),
              QStringLiteral("4/100.0"));
    sql(QStringLiteral("UPDATE users SET level = 1 WHERE loginname = 'demo'"));
    // The very plan that was just accepted is now refused, so the lower level is the cause.
    EXPECT_FALSE(p.B_PERJP_Insert(plan("OVERL", "610000", 100, 4).get())->IsSuccess);
}

TEST_F(LineDetails, IntrastatLinesComposedFromTheRelationAndCheckedOnTheirCodes)
{
    // The supplier is looked up by its properties, so the test does not depend on a particular
    // number in the demo data.
    const QString supplier =
        value(QStringLiteral("SELECT klnr FROM dosadrksb WHERE dossierid = 1 AND kl = 'L' AND isbh = 'NL'")).toString();
    ASSERT_FALSE(supplier.isEmpty()) << "a Dutch supplier with Intrastat defaults";
    const int volgnr = provisional("A", qPrintable(supplier), "604000", 500, "IC");
    const int lynnr = lineOn("A", volgnr, "604000");
    auto p = proxy();
    // Gives each Intrastat line as one text: sequence number, country, transport, delivery term,
    // region, nature, goods code and amount, in that order.
    const auto lines = [&] {
        auto sets = read("A", volgnr, [&](TDOCInfo &i) {
            i.D4 = true;
            i.D2lynnr = lynnr;
            i.D2lynnr2 = 0;
        });
        QStringList out;
        auto *d4 = sets->GetDataSet(QStringLiteral("KSBDOCD4"));
        for (d4->First(); !d4->Eof(); d4->Next()) {
            const auto v = [d4](const char *n) { return d4->FieldByName(QLatin1String(n)).AsString().trimmed(); };
            out << QStringList{v("volgnr2"), v("herkbest"), v("vervoer"), v("incoterm"), v("regio"), v("aard"), v("gc"),
                               QString::number(d4->FieldByName(QStringLiteral("wdoc")).AsFloat())}
                       .join(u' ');
        }
        return out;
    };
    ASSERT_TRUE(p.B_DOC_D4_AutoOpmaak(1, "A", "AANK", volgnr, lynnr, 0)->IsSuccess);
    // 500 is the amount of the purchase line and NL the supplier's country.
    EXPECT_EQ(lines(), QStringList{"1 NL 3 DAP 1 1 84714100 500"});

    auto d4 = makeRecord<TDocD4>();
    d4->Bjnr = 1;
    d4->SoortDoc = QStringLiteral("A");
    d4->Dagb = QStringLiteral("AANK");
    d4->Volgnr = volgnr;
    d4->Lynnr = lynnr;
    d4->HerkBest = QStringLiteral("FR");
    d4->Vervoer = QStringLiteral("4");
    d4->IncoTerm = QStringLiteral("EXW");
    d4->Regio = QStringLiteral("2");
    d4->Aard = QStringLiteral("1");
    d4->Gc = QStringLiteral("22042110");
    d4->WDoc = 20;
    d4->Oorsprong = QStringLiteral("FR");
    ASSERT_TRUE(p.B_DOC_D4_InsertUpdateDelete("I", d4.get())->IsSuccess);
    EXPECT_EQ(lines().size(), 2);
    // The record was sent with origin FR, yet the stored column is empty.
    EXPECT_EQ(value(QStringLiteral("SELECT oorsprong FROM doc_d4 WHERE volgnr2 = 2")).toString(), QString())
        << "a purchase keeps no origin";
    // Only the goods code changes compared with the insert that succeeded, so the message must be
    // about that code.
    d4->Gc = QStringLiteral("99999999");
    auto unknown = p.B_DOC_D4_InsertUpdateDelete("I", d4.get());
    EXPECT_FALSE(unknown->IsSuccess);
    EXPECT_TRUE(unknown->ExtMss.contains(QStringLiteral("goederencode"))) << unknown->ExtMss.toStdString();
    // The delete picks its line by Volgnr2. The record still carries the unknown goods code, so
    // the codes must not be checked when deleting.
    d4->Volgnr2 = 2;
    ASSERT_TRUE(p.B_DOC_D4_InsertUpdateDelete("D", d4.get())->IsSuccess);
    EXPECT_EQ(lines().size(), 1);

    // A sale needs the country of origin and the customer's VAT number.
    const int sale = provisional("V", "000001/000", "700000", 300, "IC");
    auto s4 = makeRecord<TDocD4>();
    s4->Bjnr = 1;
    s4->SoortDoc = QStringLiteral("V");
    s4->Dagb = QStringLiteral("VERK");
    s4->Volgnr = sale;
    s4->Lynnr = lineOn("V", sale, "700000");
    s4->HerkBest = QStringLiteral("NL");
    s4->Vervoer = QStringLiteral("3");
    s4->IncoTerm = QStringLiteral("DAP");
    s4->Regio = QStringLiteral("1");
    s4->Aard = QStringLiteral("1");
    s4->Gc = QStringLiteral("84714100");
    s4->BtwNr = QStringLiteral("NL123456789B01");
    // The VAT number is filled in, which leaves the missing origin as the only reason to refuse.
    auto noOrigin = p.B_DOC_D4_InsertUpdateDelete("I", s4.get());
    EXPECT_FALSE(noOrigin->IsSuccess);
    EXPECT_TRUE(noOrigin->ExtMss.contains(QStringLiteral("oorsprong"))) << noOrigin->ExtMss.toStdString();
    s4->Oorsprong = QStringLiteral("BE");
    // With the origin added, the same record is accepted, which shows that the other fields were
    // valid all along.
    EXPECT_TRUE(p.B_DOC_D4_InsertUpdateDelete("I", s4.get())->IsSuccess);
}
