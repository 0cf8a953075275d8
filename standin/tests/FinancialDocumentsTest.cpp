// Statements and miscellaneous entries through the proxies: reading one with its
// journal and the balance of the journal's account, the check of balances and entries,
// the next statement's number and balance, and the writes on lines, balances and rate.
#include "DocumentServer.h"

#include "BASE500Objects.h"
#include "DateTime.h"
#include "KSB500Objects.h"
#include "MemTable.h"
#include "TFDJSONDataSets.h"

#include <QDate>

using namespace ksb::datasnap;

namespace {

// Fixture for the tests on dossier 1, fiscal year 1. A test calls the proxy and then judges the
// returned TResult or the rows in the server's database. The helpers that write rows go straight
// to the tables, so no service rule is applied to what they insert.
class StatementStore : public DocumentServer {
protected:
    // Runs the document check and hands back its counters. IsSuccess only says that the check ran:
    // a document full of errors still gives true here, and its findings are in xCrErr, xErr, xWarn
    // and the text of ExtMss.
    std::unique_ptr<TResult> check(const char *soortdoc, const char *dagb, int volgnr)
    {
        auto r = proxy().B_DOC_FD_CheckDocument(1, QLatin1String(soortdoc), QLatin1String(dagb), volgnr);
        EXPECT_TRUE(r->IsSuccess) << r->ExtMss.toStdString();
        return r;
    }
    // Counts the rows of a BANK statement in the table itself, so a refused delete can be told
    // from one that removed something. COUNT gives one row even for a statement without lines, so
    // the result is then 0.
    int lineCount(int volgnr)
    {
        QSqlQuery q(server->storage().db());
        q.exec(QStringLiteral("SELECT COUNT(*) FROM doc_lines WHERE dossierid = 1 AND bjnr = 1 AND dagb = 'BANK' AND volgnr = %1")
                   .arg(volgnr));
        q.next();
        return q.value(0).toInt();
    }
    // Inserts one line of a DIV entry past the service, which lets a test store unbalanced
    // amounts. Rows with the same lynnr form one posting that must balance; lynnr2 tells its rows
    // apart.
    void addEntryLine(int volgnr, int lynnr, int lynnr2, const char *brs, double db, double cr)
    {
        sql(QStringLiteral("INSERT INTO doc_lines (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, lynnr2, brs, db, cr) "
                           "VALUES (1, 1, 'D', 'DIV', %1, %2, %3, '%4', %5, %6)")
                .arg(volgnr)
                .arg(lynnr)
                .arg(lynnr2)
                .arg(QLatin1String(brs))
                .arg(db)
                .arg(cr));
    }
};

TEST_F(StatementStore, ReadsAStatementWithItsJournalAndAccountBalance)
{
    TDOCInfo info(1, QStringLiteral("F"), QStringLiteral("BANK"), 2);
    // Each flag asks for a part of the answer: H fills KSBDOCH, D2 fills KSBDOCD2, and the two
    // checks fill the counters of r. A data set that was not asked for should not be read
    // afterwards.
    info.H = info.D2 = info.CheckH = info.CheckD = true;
    std::unique_ptr<TResult> r;
    auto sets = proxy().B_DOC_GetD(&info, r);
    ASSERT_TRUE(r->IsSuccess) << r->ExtMss.toStdString();
    auto *h = sets->GetDataSet(QStringLiteral("KSBDOCH"));
    ASSERT_EQ(h->RecordCount(), 1);
    EXPECT_EQ(h->FieldByName(QStringLiteral("dagb_oms")).AsString(), QStringLiteral("Bank"));
    EXPECT_EQ(h->FieldByName(QStringLiteral("dagb_type")).AsInteger(), 0);
    EXPECT_DOUBLE_EQ(h->FieldByName(QStringLiteral("bs")).AsCurrency(), 14315);
    // The two balances differ by what the lines move: 14315 - 302.50 = 14012.50.
    EXPECT_DOUBLE_EQ(h->FieldByName(QStringLiteral("es")).AsCurrency(), 14012.5);
    // The typed record must read the same end balance from the data set as the field access above
    // does.
    auto head = makeRecord<TDOCh>();
    EXPECT_TRUE(head->ReadFromDS(*h));
    EXPECT_DOUBLE_EQ(head->Es, 14012.5);
    EXPECT_EQ(sets->GetDataSet(QStringLiteral("KSBDOCD2"))->RecordCount(), 2);
    // 550000 opens the year at 12500.00, carried from the closed year; the booked and the
    // provisional statement move it by +1815 - 302.50: the statement's end balance.
    EXPECT_DOUBLE_EQ(r->DPar1, 14012.5);
    // The counters are added up so that one comparison covers all three; the sum is 0 when the
    // check found nothing of any weight.
    EXPECT_EQ(r->xCrErr + r->xErr + r->xWarn, 0) << r->ExtMss.toStdString();

    // The next statement: last number, the last end balance, the account's balance.
    auto last = proxy().B_DOC_H_GetLastDocnr(1, QStringLiteral("F"), QStringLiteral("BANK"));
    // The number comes back as text, filled with zeros to eight positions, so it is compared as a
    // string and must be converted before counting with it.
    EXPECT_EQ(last->Par1, QStringLiteral("00000003"));
    EXPECT_DOUBLE_EQ(last->DPar1, 14012.5);
    EXPECT_DOUBLE_EQ(last->DPar2, 14012.5);
    // Another journal of the same kind must give its own balance, not the one of BANK.
    auto none = proxy().B_DOC_H_GetLastDocnr(1, QStringLiteral("F"), QStringLiteral("KAS"));
    EXPECT_DOUBLE_EQ(none->DPar1, 1411.94);
}

TEST_F(StatementStore, CheckFindsUncoveredBalancesAndUnbalancedEntries)
{
    // A new statement without lines: critical, never booked.
    EXPECT_EQ(check("F", "BANK", 3)->xCrErr, 1);
    // A changed end balance no longer covered by the lines: critical, never booked.
    ASSERT_TRUE(proxy().B_DOC_F_ChangeBsEs(1, QStringLiteral("F"), QStringLiteral("BANK"), 2, 14315, 14000)->IsSuccess);
    // The balances now ask for 14000 - 14315 = -315.00 while the lines still move -302.50, which
    // leaves 12.50 uncovered. That is one critical finding; the lines among themselves still
    // balance.
    auto uncovered = check("F", "BANK", 2);
    EXPECT_EQ(uncovered->xCrErr, 1);
    EXPECT_EQ(uncovered->xErr, 0);
    // The message quotes the movement of the lines, so the user can see which end balance would
    // fit.
    EXPECT_TRUE(uncovered->ExtMss.contains(QStringLiteral("-302.50"))) << uncovered->ExtMss.toStdString();
    // An unbalanced line: the statement neither covers nor balances.
    sql(QStringLiteral("UPDATE doc_lines SET db = 300 WHERE dossierid = 1 AND dagb = 'BANK' AND volgnr = 2 AND lynnr = 1"));
    // The changed end balance is still in place, so two findings add up: the lines do not cover
    // the balances, and debit 300 no longer equals credit 302.50.
    EXPECT_EQ(check("F", "BANK", 2)->xCrErr, 2);

    // The demo's provisional entry is clean.
    auto demo = check("D", "DIV", 3);
    EXPECT_EQ(demo->xCrErr + demo->xErr + demo->xWarn, 0) << demo->ExtMss.toStdString();
    // Entries: each line number balances on its own, even when the whole entry balances.
    addEntryLine(1, 1, 0, "604000", 100, 0);
    // Shares line number 1 with the row before it, so posting 1 balances at 100 against 100.
    // Postings 2 and 3 hold only a debit of 50 and only a credit of 50: the entry totals 150 on
    // both sides, yet both postings are wrong.
    addEntryLine(1, 1, 1, "440000", 0, 100);
    addEntryLine(1, 2, 0, "610000", 50, 0);
    addEntryLine(1, 3, 0, "440000", 0, 50);
    auto entries = check("D", "DIV", 1);
    // One critical finding for each unbalanced posting, 2 and 3; posting 1 adds none.
    EXPECT_EQ(entries->xCrErr, 2);
    EXPECT_EQ(entries->xErr, 0);
    // The space after the number keeps "Journaalpost 2" from also matching a posting 20 or 21.
    EXPECT_TRUE(entries->ExtMss.contains(QStringLiteral("Journaalpost 2 "))) << entries->ExtMss.toStdString();
    EXPECT_TRUE(entries->ExtMss.contains(QStringLiteral("Journaalpost 3 "))) << entries->ExtMss.toStdString();
}

TEST_F(StatementStore, LineBalanceAndRateWritesKeepTheRules)
{
    // Deletes from a BANK statement. A line is named by lynnr and lynnr2; the pair 0 and -1 stands
    // for all lines, as used further down.
    const auto del = [this](int volgnr, int lynnr, int lynnr2) {
        return proxy().B_DOC_FD_Delete(1, QStringLiteral("F"), QStringLiteral("BANK"), volgnr, lynnr, lynnr2);
    };
    // A booked statement is not changed.
    EXPECT_FALSE(del(1, 1, 0)->IsSuccess);
    EXPECT_FALSE(proxy().B_DOC_F_ChangeBsEs(1, QStringLiteral("F"), QStringLiteral("BANK"), 1, 0, 0)->IsSuccess);
    // Both refusals must leave the booked statement's two lines in place, so the table is counted
    // as well as the result tested.
    EXPECT_EQ(lineCount(1), 2);
    // A missing line is named; one line, then all lines; without lines the statement is new.
    auto missing = del(2, 9, 0);
    EXPECT_FALSE(missing->IsSuccess);
    EXPECT_EQ(missing->ExtMss, QStringLiteral("Lijn 9 bestaat niet."));
    EXPECT_FALSE(proxy().B_DOC_FD_ChangeKoers(1, QStringLiteral("F"), QStringLiteral("BANK"), 2, 1.1)->IsSuccess)
        << "the rate changes only without lines";
    sql(QStringLiteral("INSERT INTO doc_lines (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, lynnr2, brs, db, cr) "
                       "VALUES (1, 1, 'F', 'BANK', 2, 2, 0, '656000', 2.5, 0)"));
    // Three rows become two: the 656000 line and the bank line. The bank line has to drop from
    // 302.50 to 2.50.
    ASSERT_TRUE(del(2, 1, 0)->IsSuccess);
    EXPECT_EQ(lineCount(2), 2) << "the bank account moves by what is left";
    // Proves that the bank line was recalculated. Had it kept 302.50 against a debit of 2.50, the
    // check would report the posting as out of balance.
    EXPECT_FALSE(check("F", "BANK", 2)->ExtMss.contains(QStringLiteral("niet in evenwicht")));
    // Removes the bank line too, which brings the statement back to the state of a new one: one
    // critical finding, and the rate may change again.
    ASSERT_TRUE(del(2, 0, -1)->IsSuccess);
    EXPECT_EQ(lineCount(2), 0);
    EXPECT_EQ(check("F", "BANK", 2)->xCrErr, 1);
    EXPECT_TRUE(proxy().B_DOC_FD_ChangeKoers(1, QStringLiteral("F"), QStringLiteral("BANK"), 2, 1.1)->IsSuccess);
    // A rate of 0 is refused even though the statement has no lines left, so this refusal concerns
    // the value and not the lines.
    EXPECT_FALSE(proxy().B_DOC_FD_ChangeKoers(1, QStringLiteral("F"), QStringLiteral("BANK"), 2, 0)->IsSuccess);
    // Only a statement has balances; a closed year takes no writes.
    EXPECT_FALSE(proxy().B_DOC_F_ChangeBsEs(1, QStringLiteral("D"), QStringLiteral("DIV"), 1, 0, 0)->IsSuccess);
    // Closes the year directly in the table. This stands last because writes in year 1 are refused
    // from here on.
    sql(QStringLiteral("UPDATE boekjaren SET afgesloten = 'J' WHERE dossierid = 1 AND nr = 1"));
    // Statement 3 is a new one, not a booked one, so the refusal can only come from the closed
    // year; the text confirms it.
    auto closed = proxy().B_DOC_F_ChangeBsEs(1, QStringLiteral("F"), QStringLiteral("BANK"), 3, 1, 2);
    EXPECT_FALSE(closed->IsSuccess);
    EXPECT_TRUE(closed->ExtMss.contains(QStringLiteral("afgesloten")));
}

TEST_F(StatementStore, OneLineIsReadAndChangedButASettledLineKeepsItsAmounts)
{
    std::unique_ptr<TResult> r;
    auto sets = proxy().B_DOC_D2_Get(1, QStringLiteral("F"), QStringLiteral("BANK"), 2, 999999, 0, QStringLiteral("B"), 0, -1,
                                     -1, false, r);
    ASSERT_TRUE(r->IsSuccess);
    auto *d2 = sets->GetDataSet(QStringLiteral("DOCD2"));
    ASSERT_EQ(d2->RecordCount(), 1);
    EXPECT_EQ(d2->FieldByName(QStringLiteral("brs")).AsString(), QStringLiteral("550000"));
    EXPECT_EQ(d2->FieldByName(QStringLiteral("brsafp")).AsString(), QStringLiteral("N"));

    // Sends a whole line, not only what changes: year, kind, journal, number and line number find
    // the row, the rest is written. Bedrag is credit minus debit, so a debit of 302.50 is sent as
    // -302.50.
    const auto update = [this](int lynnr, double db, double cr, const char *comm) {
        auto line = makeRecord<TDOCd2>();
        line->Bjnr = 1;
        line->SoortDoc = QStringLiteral("F");
        line->Dagb = QStringLiteral("BANK");
        line->Volgnr = 2;
        line->Lynnr = lynnr;
        line->DBDoc = db;
        line->CRDoc = cr;
        line->Bedrag = cr - db;
        line->Comm = QLatin1String(comm);
        return proxy().B_DOC_D2_Update(1, line.get());
    };
    ASSERT_TRUE(update(999999, 0, 300, "Bankkosten afgetrokken")->IsSuccess);
    sets = proxy().B_DOC_D2_Get(1, QStringLiteral("F"), QStringLiteral("BANK"), 2, 999999, 0, QStringLiteral("B"), 0, -1, -1,
                                false, r);
    // The pointer is fetched again because the earlier one belonged to the collection that was
    // just replaced.
    d2 = sets->GetDataSet(QStringLiteral("DOCD2"));
    EXPECT_DOUBLE_EQ(d2->FieldByName(QStringLiteral("crdoc")).AsCurrency(), 300);
    EXPECT_EQ(d2->FieldByName(QStringLiteral("comm")).AsString(), QStringLiteral("Bankkosten afgetrokken"));

    // The supplier's line on a settled account: its comment changes, its amounts do not.
    sql(QStringLiteral("UPDATE bjar SET afpunt = 'J' WHERE dossierid = 1 AND brs = '440000'"));
    // The amounts are sent again unchanged with a new comment, and this passes. The rule compares
    // amounts; it does not lock the whole line.
    EXPECT_TRUE(update(1, 302.5, 0, "Factuur 2")->IsSuccess);
    auto refused = update(1, 300, 0, "Factuur 2");
    EXPECT_FALSE(refused->IsSuccess);
    EXPECT_EQ(refused->ExtMss, QStringLiteral("Het bedrag van een afgepunte lijn kan niet gewijzigd worden."));
    EXPECT_FALSE(update(7, 1, 0, "")->IsSuccess);

    // VAT grids of a line: add once, change, delete.
    const auto grid = [this](const char *mode, double bedrag) {
        return proxy().B_DOC_D3_InsertUpdate(QLatin1String(mode), 1, QStringLiteral("F"), QStringLiteral("BANK"), 2, 1, 0,
                                             QStringLiteral("81"), bedrag, 1);
    };
    EXPECT_FALSE(grid("U", 10)->IsSuccess);
    ASSERT_TRUE(grid("I", 10)->IsSuccess);
    EXPECT_FALSE(grid("I", 10)->IsSuccess);
    ASSERT_TRUE(grid("U", 12.345)->IsSuccess);
    TDOCInfo info(1, QStringLiteral("F"), QStringLiteral("BANK"), 2);
    info.D3 = true;
    sets = proxy().B_DOC_GetD(&info, r);
    auto *d3 = sets->GetDataSet(QStringLiteral("KSBDOCD3"));
    ASSERT_EQ(d3->RecordCount(), 1);
    // The amount sent was 12.345; it is kept to the cent, as 12.35.
    EXPECT_DOUBLE_EQ(d3->FieldByName(QStringLiteral("bdoc")).AsCurrency(), 12.35);
    ASSERT_TRUE(proxy().B_DOC_D3_Delete(1, QStringLiteral("F"), QStringLiteral("BANK"), 2, 1, 0, QStringLiteral("81"))->IsSuccess);
    // The same request again: the data set is still delivered, now with no rows.
    sets = proxy().B_DOC_GetD(&info, r);
    EXPECT_EQ(sets->GetDataSet(QStringLiteral("KSBDOCD3"))->RecordCount(), 0);
}

TEST_F(StatementStore, AnEntryMadeWithItsLinesIsBookedWhenAsked)
{
    // Builds a DIV entry from account, debit and credit and sends header and lines in one call. No
    // number is set on the header; the service assigns one and returns it in DPar1.
    const auto entry = [this](std::initializer_list<std::tuple<const char *, double, double>> lines, bool book) {
        auto h = makeRecord<TDOCh>();
        h->Bjnr = 1;
        h->SoortDoc = QStringLiteral("D");
        h->Dagb = QStringLiteral("DIV");
        // Today's date falls in fiscal year 1, which follows the current calendar year, so the
        // entry is not refused for its date.
        h->BDatum = h->FDatum = h->VDatum = h->LDatum = ksb::rtl::dateToDateTime(QDate::currentDate());
        auto jp = makeRecord<TJournaalpost>();
        for (const auto &[brs, db, cr] : lines) {
            auto l = makeRecord<TJournaalpostLijn>();
            l->brs = QLatin1String(brs);
            l->oms = QStringLiteral("Herklassering");
            l->db = db;
            l->cr = cr;
            // The line moves into the list, which owns it from then on. The header and the posting
            // stay owned here and are only lent to the call.
            jp->Lijnen->Add(std::move(l));
        }
        return proxy().B_DOC_H_Insert(h.get(), jp.get(), book);
    };
    // Reads the status from the table: 1 is provisional, 2 is booked, and -1 means that no such
    // entry exists.
    const auto status = [this](int volgnr) {
        QSqlQuery q(server->storage().db());
        q.exec(QStringLiteral("SELECT status FROM doc_headers WHERE dossierid = 1 AND dagb = 'DIV' AND volgnr = %1").arg(volgnr));
        return q.next() ? q.value(0).toInt() : -1;
    };
    auto booked = entry({{"604000", 100, 0}, {"440000", 0, 100}}, true);
    ASSERT_TRUE(booked->IsSuccess) << booked->ExtMss.toStdString();
    EXPECT_EQ(booked->xErr, 0);
    EXPECT_EQ(status(int(booked->DPar1)), 2);
    auto provisional = entry({{"604000", 100, 0}, {"440000", 0, 100}}, false);
    EXPECT_EQ(status(int(provisional->DPar1)), 1);
    // An unbalanced entry is created but left provisional, with the reason.
    auto unbalanced = entry({{"604000", 100, 0}, {"440000", 0, 90}}, true);
    ASSERT_TRUE(unbalanced->IsSuccess);
    // The call succeeds although the booking did not happen, so a caller who asks for booking must
    // look at xErr as well. Here debit 100 against credit 90 gives one error.
    EXPECT_EQ(unbalanced->xErr, 1);
    EXPECT_TRUE(unbalanced->ExtMss.contains(QStringLiteral("niet in evenwicht"))) << unbalanced->ExtMss.toStdString();
    EXPECT_EQ(status(int(unbalanced->DPar1)), 1);
    EXPECT_EQ(check("D", "DIV", int(unbalanced->DPar1))->xCrErr, 1);
    // An account that does not exist creates nothing.
    auto unknown = entry({{"999999", 100, 0}, {"440000", 0, 100}}, true);
    EXPECT_FALSE(unknown->IsSuccess);
    EXPECT_EQ(unknown->ExtMss, QStringLiteral("Rekening 999999 bestaat niet."));
    // The next number after the last entry is still free, so the refused call left no header
    // behind.
    EXPECT_EQ(status(int(unbalanced->DPar1) + 1), -1);
}

} // namespace
