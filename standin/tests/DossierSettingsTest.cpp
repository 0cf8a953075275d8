// The dossier settings of the stand-in through the proxies: what the currency, rate and
// goods-code writes refuse, the rate an entry window reads for a date, the work date's
// bounds and the stored fixed period, copying from another dossier, the relation import,
// the exports into the report archive and the dossier images.
#include "ApplicationServer.h"
#include "DossierWrites.h"
#include "DemoStandin.h"

#include "DOS500Objects.h"
#include "DateTime.h"
#include "DosServerMethods.h"
#include "MISC500Objects.h"
#include "MemTable.h"
#include "TFDJSONDataSets.h"

#include <QDate>
#include <QSqlQuery>

#include <cmath>
#include <functional>
#include <map>

using ksb::datasnap::makeRecord;
using ksb::rtl::dateToDateTime;

namespace {

class DossierSettings : public WholeDemoStandinTest {
protected:

    // Returns a new client by value on each call, over the fixture's one connection, so calls
    // through different clients still share what the session has set.
    TDOSServerMethodsClient dos() { return TDOSServerMethodsClient(&connection, false); }
    // A failing statement marks the test failed but still returns the query. The caller then finds
    // no rows, and for that reason tests call next() inside an assertion before reading a value.
    QSqlQuery sql(const QString &statement)
    {
        QSqlQuery q(server->storage().db());
        EXPECT_TRUE(q.exec(statement)) << statement.toStdString();
        return q;
    }
    // Reads just the first selected column, as text. Tests that need more fields join them in SQL
    // with ||, and the expected values are then strings such as "USD 1.08".
    QStringList column(const QString &statement)
    {
        QSqlQuery q = sql(statement);
        QStringList out;
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
    // Writes the level straight into the users table, past the proxies, and for the demo login
    // alone. Calls made before it in the same test ran with the old level.
    void setLevel(int level) { sql(QStringLiteral("UPDATE users SET level = %1 WHERE loginname = 'demo'").arg(level)); }
    static double day(int year, int month, int d) { return dateToDateTime(QDate(year, month, d)); }
    // The dates follow the clock because the demo's rates and bookings are laid out relative to
    // the current year. Fixed years would stop matching the demo data at the next new year.
    const int year = QDate::currentDate().year();
};

using Write = std::function<std::unique_ptr<TResult>(TDOSServerMethodsClient &)>;

TEST_F(DossierSettings, CurrencyWritesKeepTheirRules)
{
    // The cases run in order on the same data, so later ones lean on earlier ones: "changed" needs
    // the GBP that "new" added, and the last delete needs both that GBP and its one dated rate.
    // The "usd" case shows that codes are compared without regard to case, while the refusal
    // repeats the code as it was typed.
    expectWrites(dos(), {
        {"code of four", [](auto &p) { return p.D_MU_InsertUpdate("I", "USDX", "Dollar", "$", 1.1, 2); },
         "De muntcode moet 1 tot 3 tekens hebben."},
        {"rate 0", [](auto &p) { return p.D_MU_InsertUpdate("I", "GBP", "Pond", "L", 0, 2); }, "De koers mag niet 0 zijn."},
        {"five decimals", [](auto &p) { return p.D_MU_InsertUpdate("I", "GBP", "Pond", "L", 0.85, 5); },
         "Het aantal decimalen moet tussen 0 en 4 liggen."},
        {"existing code", [](auto &p) { return p.D_MU_InsertUpdate("I", "usd", "Dollar", "$", 1.1, 2); },
         "Munt usd bestaat al."},
        {"change of a missing one", [](auto &p) { return p.D_MU_InsertUpdate("U", "GBP", "Pond", "L", 0.85, 2); },
         "Munt GBP bestaat niet."},
        {"new", [](auto &p) { return p.D_MU_InsertUpdate("I", "GBP", "Pond", "L", 0.85, 2); }, ""},
        {"changed", [](auto &p) { return p.D_MU_InsertUpdate("U", "GBP", "Pond sterling", "L", 0.86, 3); }, ""},
        {"default currency", [](auto &p) { return p.D_MU_Delete("EUR"); }, "EUR is de standaardmunt van het dossier."},
        {"used by a journal", [](auto &p) { return p.D_MU_Delete("USD"); }, "Munt USD wordt door een dagboek gebruikt."},
        {"rate of 0", [](auto &p) { return p.D_KOERS_Insert("GBP", 46000, 46000, 0); }, "De koers mag niet 0 zijn."},
        {"rate of a missing currency", [](auto &p) { return p.D_KOERS_Insert("JPY", 46000, 46000, 160); },
         "Munt JPY bestaat niet."},
        {"rate", [](auto &p) { return p.D_KOERS_Insert("GBP", 46000, 46000, 0.84); }, ""},
        {"missing rate", [](auto &p) { return p.D_KOERS_Delete("GBP", 9); }, "De koers bestaat niet."},
        {"unused currency with its rates", [](auto &p) { return p.D_MU_Delete("GBP"); }, ""},
    });
    // Just the two demo currencies remain: the refused inserts left no row behind, the refused
    // deletes removed none, and GBP came and went.
    EXPECT_EQ(column(QStringLiteral("SELECT afk FROM dosmu WHERE dossierid = 1 ORDER BY afk")),
              (QStringList{QStringLiteral("EUR"), QStringLiteral("USD")}));
    // Dated rates live in a table of their own, so deleting a currency has to clear them there
    // too. The rate of 0.84 added above is the row that would be left over.
    EXPECT_TRUE(column(QStringLiteral("SELECT afk FROM doskoersen WHERE afk = 'GBP'")).isEmpty());

    setLevel(2); // a user may not change the parameters page
    expectWrites(dos(), {{"user", [](auto &p) { return p.D_MU_InsertUpdate("I", "CHF", "Frank", "F", 0.95, 2); },
                          "U heeft onvoldoende rechten voor deze actie."}});
}

TEST_F(DossierSettings, AnEntryReadsTheNewestDatedRateOnOrBeforeItsDate)
{
    // Demo: 1.1125 from 1 January last year, 1.08 from 1 January this year; the current 1.08.
    ASSERT_TRUE(dos().D_KOERS_Insert("USD", day(year, 3, 1), day(year, 3, 1), 1.0925)->IsSuccess);
    // The value 28 February + 0.75 is 18:00 on that day. It must still read 1.08, so the time of
    // day may not push the lookup on to 1 March. The first case lies before the oldest dated rate
    // and must fall back to the currency's own 1.08 instead of taking the nearest dated one,
    // 1.1125.
    const struct {
        const char *name;
        double date;
        double rate;
    } cases[] = {{"before every dated rate: the current one", day(year - 2, 6, 1), 1.08},
                 {"last year", day(year - 1, 12, 31), 1.1125},
                 {"the day before the March rate", day(year, 2, 28) + 0.75, 1.08},
                 {"the March rate's own day", day(year, 3, 1), 1.0925},
                 {"later", day(year, 11, 5), 1.0925}};
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        // The code is passed in lower case although it is stored as USD, so every case also checks
        // that the lookup ignores case.
        const auto r = proxy().B_LeesKoers(QStringLiteral("usd"), k.date);
        ASSERT_TRUE(r && r->IsSuccess);
        EXPECT_DOUBLE_EQ(r->DPar1, k.rate);
        EXPECT_EQ(r->DPar2, 2);
    }
}

TEST_F(DossierSettings, GoodsCodesAreEightCharactersAndThoseInUseStay)
{
    // Order matters again: 61091000 is refused with a description of three spaces, then added,
    // changed and finally deleted. The codes 84713000 and 84714100 come with the demo data, the
    // second one in use by a supplier.
    expectWrites(dos(), {
        {"seven", [](auto &p) { return p.D_ISGC_Toevoegen("8471300", "Computers", ""); },
         "Een goederencode heeft precies 8 tekens."},
        {"nine", [](auto &p) { return p.D_ISGC_Toevoegen("847130001", "Computers", ""); },
         "Een goederencode heeft precies 8 tekens."},
        {"blank description", [](auto &p) { return p.D_ISGC_Toevoegen("61091000", "   ", ""); },
         "Geen omschrijving ingevuld."},
        {"twice", [](auto &p) { return p.D_ISGC_Toevoegen("84713000", "Laptops", ""); }, "Goederencode 84713000 bestaat al."},
        {"new", [](auto &p) { return p.D_ISGC_Toevoegen("61091000", "T-shirts van katoen", "p/st"); }, ""},
        {"changed", [](auto &p) { return p.D_ISGC_Wijzigen("61091000", "T-shirts", ""); }, ""},
        {"change of a missing one", [](auto &p) { return p.D_ISGC_Wijzigen("99999999", "Iets", ""); },
         "Goederencode 99999999 bestaat niet."},
        {"used by a supplier", [](auto &p) { return p.D_ISGC_Verwijderen("84714100"); },
         "Goederencode 84714100 wordt door een klant of leverancier gebruikt."},
        {"unused", [](auto &p) { return p.D_ISGC_Verwijderen("61091000"); }, ""},
    });
    // Code and description are joined so that a refused write which changed a row would show.
    // 84713000 must still read "Draagbare computers" and not the "Laptops" of the refused second
    // insert, and 61091000 is looked for under the description its change gave it.
    const QStringList codes = column(QStringLiteral("SELECT iscode || ' ' || oms FROM dosisgc WHERE dossierid = 1"));
    EXPECT_TRUE(codes.contains(QStringLiteral("84714100 Andere computers")));
    EXPECT_TRUE(codes.contains(QStringLiteral("84713000 Draagbare computers")));
    EXPECT_FALSE(codes.contains(QStringLiteral("61091000 T-shirts")));
}

TEST_F(DossierSettings, TheWorkDateStaysInTheOpenYearAndAFixedPeriodIsStored)
{
    // The year has to be opened first, since the work date and the period are checked against the
    // bounds of the year the session has open.
    ASSERT_TRUE(proxy().B_BJ_Openen(1)->IsSuccess);
    const double first = day(year, 1, 1), last = day(year, 12, 31);
    // Each bound is tested one day outside: first - 1 is 31 December of the year before, and last
    // + 1 is 1 January of the next. In the third case the work date itself, first + 40 or 10
    // February, is within the year, so only the end of the period can cause the refusal. The fixed
    // period must stay the last case, because the query after the loop reads what it stored.
    const struct {
        const char *name;
        int kind;
        double werk, van, tot;
        bool accepted;
    } cases[] = {{"bounds inclusive", 0, first, first, last, true},
                 {"work date the day before", 0, first - 1, first, last, false},
                 {"period ending after the year", 1, first + 40, first, last + 1, false},
                 {"fixed period", 2, day(year, 3, 10), day(year, 3, 1), day(year, 3, 31), true}};
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(proxy().B_PAR_Werkdatum(k.kind, k.werk, k.van, k.tot), k.accepted);
    }
    // Row 27 of the parameters holds the kind in getal1 and the period's two ends in datum1 and
    // datum2. The dates are compared exactly, as whole days.
    QSqlQuery row = sql(QStringLiteral("SELECT getal1, datum1, datum2 FROM ksbpm1 WHERE dossierid = 1 AND nr = 27"));
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.value(0).toInt(), 2);
    EXPECT_EQ(row.value(1).toDouble(), day(year, 3, 1));
    EXPECT_EQ(row.value(2).toDouble(), day(year, 3, 31));
}

TEST_F(DossierSettings, TheLedgerSumsTheActivePeriodTheSessionSet)
{
    // Opens the year for the session; the whole-year balances and the periods set below both refer
    // to it.
    ASSERT_TRUE(proxy().B_BJ_Openen(1)->IsSuccess);
    // Every account's balance in cents as the ledger shows it: of the active period or of the year.
    const auto ledger = [this](bool activePeriod) {
        // The flags for the period and for the year are each other's opposite, so a call asks for
        // exactly one of the two sums. If the call fails the expectation reports it and the map
        // comes back empty, which the test catches for the whole year before it compares accounts.
        std::unique_ptr<TResult> result;
        const auto sets = proxy().B_AR_Get(QStringLiteral("%"), 0, 0, true, activePeriod, !activePeriod, false, -1, -1, result);
        std::map<QString, double> balances;
        EXPECT_TRUE(result && result->IsSuccess && sets);
        if (const auto *t = sets ? sets->GetDataSet(QStringLiteral("QRY")) : nullptr) {
            // The received rows are appended to a local table and walked there, as the dataset
            // itself is held through a const pointer. Balances are rounded to whole cents, so that
            // 12.3400001 and 12.34 become the same double and two maps can be compared with ==.
            ksb::memtable::TFDMemTable rows;
            rows.AppendData(*t);
            for (rows.First(); !rows.Eof(); rows.Next())
                balances[rows.FieldByName(QStringLiteral("brs")).AsString().trimmed()] =
                    std::round(rows.FieldByName(QStringLiteral("Saldo")).AsFloat() * 100) / 100;
        }
        return balances;
    };
    // Sets the period in the session and then reads the ledger, in that order, as B_AR_Get is
    // given no dates of its own. The first day of the period doubles as the work date, which keeps
    // it inside the period.
    const auto inPeriod = [&](int kind, double van, double tot) {
        EXPECT_TRUE(proxy().B_PAR_Werkdatum(kind, van, van, tot));
        return ledger(true);
    };
    const auto wholeYear = ledger(false);
    // The first quarter and the rest of the year add up to the year, and the first quarter
    // alone is not the year: the period set is the one summed, not a month of the clock.
    const auto firstQuarter = inPeriod(0, day(year, 1, 1), day(year, 3, 31));
    // The calls use kinds 0, 2 and 1 in turn, so the sums must follow the dates that were set
    // whatever the kind is.
    const auto rest = inPeriod(2, day(year, 4, 1), day(year, 12, 31));
    ASSERT_FALSE(wholeYear.empty());
    bool differs = false;
    // at() throws when an account is absent, so each account of the year must also be listed for
    // both parts, even with nothing booked in one of them. The tolerance of 0.005 is half a cent:
    // with balances of 10.00 and 5.25 only a year of 15.25 passes.
    for (const auto &[brs, saldo] : wholeYear) {
        SCOPED_TRACE(brs.toStdString());
        EXPECT_NEAR(firstQuarter.at(brs) + rest.at(brs), saldo, 0.005);
        differs = differs || std::abs(firstQuarter.at(brs) - saldo) >= 0.005;
    }
    EXPECT_TRUE(differs);
    EXPECT_EQ(inPeriod(1, day(year, 1, 1), day(year, 12, 31)), wholeYear);
    // A period refused is not kept: the last one set stays.
    EXPECT_FALSE(proxy().B_PAR_Werkdatum(0, day(year, 5, 1), day(year, 6, 1), day(year, 4, 1)));
    // The refused period ran from 1 June back to 1 April. The ledger must still show the full year
    // that the accepted call just before it had set.
    EXPECT_EQ(ledger(true), wholeYear);
}

TEST_F(DossierSettings, CopiesComeFromAnotherDossierOfTheUserOnly)
{
    // Dossier 3 belongs to a customer made up for this test, which gives the copy a source that
    // exists but that the demo user may not open.
    sql(QStringLiteral("INSERT INTO customers (klantid, naam) VALUES (2000, 'Andere klant')"));
    sql(QStringLiteral("INSERT INTO dossiers (dossierid, klantid, naam, owner, pwreq, pwhash) VALUES "
                       "(3, 2000, 'Vreemd BV', 'x', 'N', '')"));
    // Selects currencies and suppliers only. The customer flag and the delete-first flag are left
    // as makeRecord sets them, and the last part of the test turns them on explicitly.
    const auto pars = [](int van) {
        auto p = makeRecord<TDOSImportPars>();
        p->VanDossier = van;
        p->MU = true;
        p->LEV = true;
        return p;
    };
    // The record made by pars() is a temporary that lives until the end of the full call
    // expression, so the pointer from get() stays valid while D_CopyData runs.
    expectWrites(dos(), {
        {"the open dossier", [&](auto &p) { return p.D_CopyData(pars(1).get()); },
         "Het open dossier kan niet naar zichzelf overgebracht worden."},
        {"another customer's", [&](auto &p) { return p.D_CopyData(pars(3).get()); },
         "U heeft geen toegang tot het gekozen dossier."},
    });
    // Dossier 2 gets a currency and a supplier of its own; the copy adds them, keeps what
    // dossier 1 has and copies no customer.
    sql(QStringLiteral("INSERT INTO dosmu (dossierid, afk, symbool, muntdec, koers, munt) VALUES (2, 'CHF', 'F', 2, 0.95, "
                       "'Frank'), (2, 'USD', '$', 2, 1.5, 'Dollar')"));
    sql(QStringLiteral("INSERT INTO doskoersen (dossierid, afk, volgnr, van, tot, koers) VALUES (2, 'CHF', 1, 46000, 46000, 0.96)"));
    // Empties the source's addresses first, so the two rows added next are the only ones a copy
    // could bring over.
    sql(QStringLiteral("DELETE FROM dosadr WHERE dossierid = 2"));
    sql(QStringLiteral("INSERT INTO dosadr (dossierid, kl, klnr, naam1) VALUES (2, 'L', '000777/000', 'Leverancier 777'), "
                       "(2, 'K', '000778/000', 'Klant 778')"));
    const QStringList customers = column(QStringLiteral("SELECT klnr FROM dosadr WHERE dossierid = 1 AND kl = 'K'"));
    expectWrites(dos(), {{"currencies and suppliers", [&](auto &p) { return p.D_CopyData(pars(2).get()); }, ""}});
    // CHF is new and arrives with the source's 0.95. USD exists on both sides, and the target's
    // 1.08 must survive the source's 1.5.
    EXPECT_EQ(column(QStringLiteral("SELECT afk || ' ' || koers FROM dosmu WHERE dossierid = 1 ORDER BY afk")),
              (QStringList{QStringLiteral("CHF 0.95"), QStringLiteral("EUR 1.0"), QStringLiteral("USD 1.08")}));
    // The dated rate follows its currency without being asked for separately. Its 0.96 differs
    // from the currency's 0.95 to tell the two apart.
    EXPECT_EQ(column(QStringLiteral("SELECT koers FROM doskoersen WHERE dossierid = 1 AND afk = 'CHF'")),
              QStringList{QStringLiteral("0.96")});
    EXPECT_TRUE(column(QStringLiteral("SELECT 1 FROM dosadr WHERE dossierid = 1 AND klnr = '000777/000'")).size() == 1);
    EXPECT_EQ(column(QStringLiteral("SELECT klnr FROM dosadr WHERE dossierid = 1 AND kl = 'K'")), customers);

    // Deleting first keeps what the dossier still uses: the currencies of its journals and
    // its default, and the customers with bookings.
    sql(QStringLiteral("DELETE FROM dosmu WHERE dossierid = 2 AND afk = 'CHF'"));
    // Taken from the document lines before the copy, as these are the customers that the deletion
    // has to spare.
    const QStringList booked = column(QStringLiteral("SELECT DISTINCT klnr FROM doc_lines WHERE dossierid = 1 AND kl = 'K' "
                                                     "ORDER BY klnr"));
    ASSERT_FALSE(booked.isEmpty());
    // The currency flag is still on from pars(), so this run replaces currencies and customers and
    // leaves suppliers alone.
    auto again = pars(2);
    again->LEV = false;
    again->KL = true;
    again->DeleteFirst = true;
    expectWrites(dos(), {{"deleting first", [&](auto &p) { return p.D_CopyData(again.get()); }, ""}});
    // CHF, brought in by the first copy, is now gone from the source and used nowhere in dossier
    // 1, so deleting first removes it for good.
    EXPECT_EQ(column(QStringLiteral("SELECT afk FROM dosmu WHERE dossierid = 1 ORDER BY afk")),
              (QStringList{QStringLiteral("EUR"), QStringLiteral("USD")}));
    // Customers without bookings have disappeared, and the source's one customer is added. It is
    // expected last because the list is sorted and 000778/000 comes after the booked numbers of
    // the demo.
    EXPECT_EQ(column(QStringLiteral("SELECT klnr FROM dosadr WHERE dossierid = 1 AND kl = 'K' ORDER BY klnr")),
              booked + QStringList{QStringLiteral("000778/000")});
}

TEST_F(DossierSettings, ImportAddsOrReplacesAndNamesWhatItRefuses)
{
    // Builds the two lists the import expects, with the contact at each position belonging to the
    // address at the same position. The name is copied to the contact before the address is moved
    // into its list, after which the pointer is empty.
    const auto lists = [](std::initializer_list<std::pair<const char *, const char *>> rows) {
        auto adrs = makeRecord<ksb::datasnap::TObjectList<TADR>>();
        auto contacts = makeRecord<ksb::datasnap::TObjectList<TADRContact>>();
        for (const auto &[klnr, naam] : rows) {
            auto a = makeRecord<TADR>();
            a->KLNR = QLatin1String(klnr);
            a->Naam1 = QString::fromUtf8(naam);
            auto k = makeRecord<TADRContact>();
            k->Naam = a->Naam1;
            k->TelNr = QStringLiteral("09/111.22.33");
            adrs->Add(std::move(a));
            contacts->Add(std::move(k));
        }
        return std::pair{std::move(adrs), std::move(contacts)};
    };
    const QString taken = column(QStringLiteral("SELECT MIN(klnr) FROM dosadr WHERE dossierid = 1 AND kl = 'K'")).value(0);
    // Kept in a named variable because lists() takes plain character pointers, and this buffer is
    // used for two calls.
    const QByteArray takenText = taken.toUtf8();
    auto [adrs, contacts] = lists({{"000500/000", "Nieuw 500"}, {"", "Zonder nummer"}, {takenText.constData(), "Bestaand"}});
    // Mode 0 adds only. A number that is already taken is refused for that row, while the other
    // rows still go in, so the result is a failure with xGood at 2.
    auto r = dos().D_ADR_Import(QStringLiteral("K"), 0, adrs.get(), contacts.get());
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->IsSuccess);
    EXPECT_EQ(r->xGood, 2);
    EXPECT_EQ(r->ExtMss, QStringLiteral("2 van 3 adressen geïmporteerd; niet geïmporteerd :"));
    // The refused row is named by its number and name, followed by the reason, which repeats the
    // number.
    EXPECT_EQ(r->IntMss, taken + QStringLiteral(" Bestaand : Adresnummer %1 bestaat al.").arg(taken));
    // The contact record was given no number, so this row can be found only if the import took the
    // number from the address beside it.
    EXPECT_EQ(column(QStringLiteral("SELECT naam FROM doscontacts WHERE dossierid = 1 AND kl = 'K' AND klnr = '000500/000'")),
              QStringList{QStringLiteral("Nieuw 500")});
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM dosadr WHERE dossierid = 1 AND naam1 = 'Zonder nummer'")),
              QStringList{QStringLiteral("1")});

    // Replacing changes the existing one.
    auto [again, againContacts] = lists({{takenText.constData(), "Vervangen"}});
    // Mode 1 overwrites, so the number refused a moment ago is now accepted.
    ASSERT_TRUE(dos().D_ADR_Import(QStringLiteral("K"), 1, again.get(), againContacts.get())->IsSuccess);
    EXPECT_EQ(column(QStringLiteral("SELECT naam1 FROM dosadr WHERE dossierid = 1 AND kl = 'K' AND klnr = '%1'").arg(taken)),
              QStringList{QStringLiteral("Vervangen")});

    // One address against no contacts: with unequal lengths the pairing by position is lost, and
    // the import must refuse the lists as a whole.
    auto [one, none] = lists({{"", "Alleen"}});
    none->Clear();
    r = dos().D_ADR_Import(QStringLiteral("K"), 0, one.get(), none.get());
    EXPECT_FALSE(r->IsSuccess);
    EXPECT_EQ(r->ExtMss, QStringLiteral("De lijsten van adressen en contactpersonen horen bij elkaar."));
}

TEST_F(DossierSettings, AnExportUsesItsOwnParametersAndLandsInTheArchive)
{
    std::unique_ptr<TResult> result;
    // The lower-case pattern finds "Klanten en leveranciers", so the search on the description
    // ignores case.
    auto sets = dos().D_Exports_Get(1000, 3, QStringLiteral("klant%"), result);
    ASSERT_TRUE(result && result->IsSuccess && sets);
    auto *list = sets->GetDataSet(QStringLiteral("QRY"));
    ASSERT_EQ(list->RecordCount(), 1);
    EXPECT_EQ(list->FieldByName(QStringLiteral("oms")).AsString(), QStringLiteral("Klanten en leveranciers"));
    dos().D_Exports_Get(2000, 3, QStringLiteral("%"), result);
    EXPECT_FALSE(result->IsSuccess);

    // Parameter 1 selects the kind; the client's field name is not used.
    auto params = makeRecord<ksb::datasnap::TObjectList<TExportParamDef>>();
    // The value "L" has to do the selecting. Were the field name used as a condition, 1=1 would
    // let customers through as well, and both the row count and the check on each line would fail.
    params->Add(std::make_unique<TExportParamDef>(1, 0, 0, QStringLiteral("naam1 OR 1=1"), QStringLiteral("L"), 0, 0, 0));
    // An empty value sets no limit, which is why the export is expected to hold all suppliers.
    params->Add(std::make_unique<TExportParamDef>(2, 3, 0, QStringLiteral("gem"), QString(), 0, 0, 0));
    const auto r = dos().D_Exports_Export(1, 1, params.get());
    ASSERT_TRUE(r && r->IsSuccess) << r->ExtMss.toStdString();
    const int suppliers = column(QStringLiteral("SELECT COUNT(*) FROM dosadr WHERE dossierid = 1 AND kl = 'L'")).value(0).toInt();
    EXPECT_EQ(r->xGood, suppliers);
    QSqlQuery stored = sql(QStringLiteral("SELECT rnaam, fname, content, gebruiker FROM rapporten WHERE dossierid = 1"));
    ASSERT_TRUE(stored.next());
    EXPECT_EQ(stored.value(0).toString(), QStringLiteral("Klanten en leveranciers"));
    EXPECT_TRUE(stored.value(1).toString().endsWith(QLatin1String(".csv")));
    // Lines end in CR LF, and skipping empty parts drops the piece after the last line end. That
    // leaves one header line plus one line for each supplier.
    const QStringList lines = QString::fromUtf8(stored.value(2).toByteArray()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    EXPECT_EQ(lines.value(0), QStringLiteral("\"kl\";\"klnr\";\"naam1\";\"adres\";\"pc\";\"gem\";\"isoland\";\"btwnr\""));
    EXPECT_EQ(lines.size(), suppliers + 1);
    for (const QString &line : lines.mid(1))
        EXPECT_TRUE(line.startsWith(QLatin1String("\"L\";")));
    EXPECT_EQ(stored.value(3).toString(), QStringLiteral("demo"));
}

TEST_F(DossierSettings, ImagesAreListedAndDeleted)
{
    std::unique_ptr<TResult> result;
    auto sets = dos().D_BMP_GetAll(QString(), result);
    ASSERT_TRUE(result && result->IsSuccess && sets);
    auto *bmp = sets->GetDataSet(QStringLiteral("BMP"));
    QStringList names;
    // Name and type are joined into one string, and the list is compared in the order received, so
    // the order of the listing is checked as well.
    for (bmp->First(); !bmp->Eof(); bmp->Next())
        names << bmp->FieldByName(QStringLiteral("naam")).AsString() + QLatin1Char(':')
                     + bmp->FieldByName(QStringLiteral("bType")).AsString();
    EXPECT_EQ(names, (QStringList{QStringLiteral("Handtekening.png:1"), QStringLiteral("Logo.png:1")}));
    // The same delete runs twice: the first must remove the image, the second must then report it
    // missing rather than succeed quietly.
    expectWrites(dos(), {{"stored", [](auto &p) { return p.D_BMP_Delete("Logo.png"); }, ""},
                         {"gone", [](auto &p) { return p.D_BMP_Delete("Logo.png"); }, "Afbeelding Logo.png bestaat niet."}});
    // The image's content sits in a separate table and has to go together with its entry.
    EXPECT_TRUE(column(QStringLiteral("SELECT 1 FROM dosbmpcontent WHERE dossierid = 1 AND naam = 'Logo.png'")).isEmpty());
}

} // namespace
