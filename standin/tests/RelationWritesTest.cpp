// The relation dialog's writes on the stand-in: a new relation numbered and found again,
// a change only of an existing one, tags once per contact, VAT duplicates, PEPPOL ids,
// countries and postcodes; a viewer writes nothing.
#include "DemoStandin.h"
#include "DossierTables.h"
#include "RelationWrites.h"
#include "Relations.h"
#include "ShellMethods.h"
#include "StandinServer.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DOS500Objects.h"
#include "MemTable.h"
#include "Record.h"
#include "ServerMethods.h"
#include "TFDJSONDataSets.h"

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QTemporaryDir>

using namespace ksb::datasnap;
using ksb::standin::StandinServer;

namespace {

// Writes go through the proxy as the relation dialog sends them, and the outcome is checked either
// by reading back through the proxy or with a direct query on the server's database. The direct
// query matters for refusals, where a failed result alone would not prove that the table stayed as
// it was. The helpers build the smallest relation and contact that can be saved, and the mode
// letter picks between inserting and updating. Several tests are chains in which a later step
// expects what an earlier one stored or removed, so their steps cannot be reordered freely. The
// last test repeats a few writes under a second login with fewer rights.
class StandinRelationWrites : public DemoStandinTest {
protected:
    void install(StandinServer &s) override
    {
        ksb::standin::installShellMethods(s);
        ksb::standin::installDossierTables(s);
        ksb::standin::installRelations(s);
        ksb::standin::installRelationWrites(s);
    }

    // Returns the first column of the first row as text. No row gives a null string, which Qt
    // treats as equal to an empty one, so a test that must tell the two apart should use COUNT(*).
    QString scalar(const QString &sql)
    {
        QSqlQuery q(server->storage().db());
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        return q.next() ? q.value(0).toString() : QString();
    }
    static std::unique_ptr<TADR> adr(const QString &kl, const QString &klnr, const QString &naam)
    {
        auto a = makeRecord<TADR>();
        a->KL = kl;
        a->KLNR = klnr;
        a->Naam1 = naam;
        return a;
    }
    // The contact gets the relation's own name, which is why a later contact read finds "Klant
    // 500". Tags travel with the contact and not with the relation.
    std::unique_ptr<TResult> save(const QString &mode, TADR &a, QStringList tags = {})
    {
        auto contact = makeRecord<TADRContact>();
        contact->Naam = a.Naam1;
        contact->Tags = tags;
        return proxy().D_ADR_InsertUpdate(mode, &a, contact.get());
    }
};

TEST_F(StandinRelationWrites, NewRelationsAreNumberedAndRefusedTwice)
{
    // The demo customers run up to 000036, so the next number is 37, padded to six digits.
    const QString next = proxy().D_BerekenNieuwKLNR(QStringLiteral("K"));
    EXPECT_EQ(next, QStringLiteral("000037"));

    struct Case {
        const char *name;
        const char *klnr;
        const char *naam;
        bool ok;
        const char *stored;
    };
    // The order matters: the first case must run while 000037 is still the next number. In the
    // third case the bare 000001 has to collide with the stored 000001/000, and in the fourth a
    // name of blanks counts as no name.
    const Case cases[] = {
        {"empty number takes the next free one", "", "Nieuwe Klant", true, "000037/000"},
        {"six digits get the suffix", "000500", "Klant 500", true, "000500/000"},
        {"an existing number is refused", "000001", "Dubbel", false, nullptr},
        {"a name is required", "000600", "  ", false, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto a = adr(QStringLiteral("K"), QLatin1String(c.klnr), QString::fromUtf8(c.naam));
        // The same tag is sent twice in different case; the contact read further down expects just
        // the first spelling.
        auto r = save(QStringLiteral("I"), *a, {QStringLiteral("nieuw"), QStringLiteral("NIEUW")});
        EXPECT_EQ(r->IsSuccess, c.ok) << r->ExtMss.toStdString();
        if (c.ok) {
            // Par1 returns the full number including the suffix, which is how the caller learns
            // the number it was given. The refused cases hold a null pointer here, so this line
            // must stay behind the check on ok.
            EXPECT_EQ(r->Par1, QLatin1String(c.stored));
        }
    }
    // Found by the pickers' number search, with its contact and the tag stored once.
    auto sel = makeRecord<TADRSel>();
    sel->Kl = QStringLiteral("K");
    // With Selop 2 the pattern is matched against the number; the percent sign covers the /000
    // suffix.
    sel->Selop = 2;
    sel->Sel = QStringLiteral("000500%");
    std::unique_ptr<TResult> result;
    auto sets = proxy().D_GetDSAdr2(sel.get(), result);
    ASSERT_TRUE(result->IsSuccess);
    EXPECT_EQ(sets->GetDataSet(QStringLiteral("DOSADR"))->RecordCount(), 1);
    auto contact = proxy().D_CONTACT_Read(QStringLiteral("K"), QStringLiteral("000500/000"), 0);
    EXPECT_EQ(contact->Naam, QStringLiteral("Klant 500"));
    EXPECT_EQ(contact->Tags, QStringList{QStringLiteral("nieuw")});
    // Numbering goes on after the highest number in use: 000500 leads to 000501, and the gap from
    // 000038 to 000499 is not filled.
    EXPECT_EQ(proxy().D_BerekenNieuwKLNR(QStringLiteral("K")), QStringLiteral("000501"));
}

TEST_F(StandinRelationWrites, WithoutAnOpenDossierTheNextNumberIsEmpty)
{
    // A second session of the demo user that opened no dossier.
    TDSConnection other;
    ASSERT_TRUE(loginDemoUser(other, *server));
    // The starting text differs from the expected answer, so a call that leaves the variable
    // untouched cannot pass as an empty number.
    QString next = QStringLiteral("<not answered>");
    EXPECT_NO_THROW(next = TKSBServerMethodsClient(&other, false).D_BerekenNieuwKLNR(QStringLiteral("K")));
    EXPECT_EQ(next, QString());
    // The session with its dossier open still gets its number.
    EXPECT_EQ(proxy().D_BerekenNieuwKLNR(QStringLiteral("K")), QStringLiteral("000037"));
}

TEST_F(StandinRelationWrites, ChangeOnlyAnExistingRelationKeepingItsCreationDate)
{
    // The creation date is read from the table before the change, to be compared with the same
    // query afterwards.
    const QString created = scalar(QStringLiteral("SELECT createdate FROM dosadr WHERE kl = 'K' AND klnr = '000002/000'"));
    // The full record is read first and then altered, so that the update sends the other fields
    // back with their present values.
    auto a = proxy().D_ADR_Read(QStringLiteral("K"), QStringLiteral("000002/000"));
    a->Naam1 = QStringLiteral("Slagerij Wuyts & Zonen");
    // The client sends 0 as the creation date. The server must ignore it and keep its own value.
    a->CreateDate = 0;
    EXPECT_TRUE(save(QStringLiteral("U"), *a)->IsSuccess);
    EXPECT_EQ(proxy().D_ADR_Read(QStringLiteral("K"), QStringLiteral("000002/000"))->Naam1, a->Naam1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT createdate FROM dosadr WHERE kl = 'K' AND klnr = '000002/000'")), created);

    auto missing = adr(QStringLiteral("K"), QStringLiteral("000999/000"), QStringLiteral("Niemand"));
    EXPECT_FALSE(save(QStringLiteral("U"), *missing)->IsSuccess);
    // An update of an unknown number must not turn into an insert, so the table is checked besides
    // the result.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM dosadr WHERE klnr = '000999/000'")), QStringLiteral("0"));
}

TEST_F(StandinRelationWrites, TagsOncePerContactWithoutRegardToCase)
{
    auto p = proxy();
    const QString k = QStringLiteral("K"), nr = QStringLiteral("000002/000");
    // Contact 0 is the relation's first contact. The steps that follow depend on this tag: the
    // next insert must meet it, and the delete must remove it.
    EXPECT_TRUE(p.D_ADR_TAG_Insert(k, nr, 0, QStringLiteral("Horeca"))->IsSuccess);
    EXPECT_FALSE(p.D_ADR_TAG_Insert(k, nr, 0, QStringLiteral("HORECA"))->IsSuccess);
    EXPECT_FALSE(p.D_ADR_TAG_Insert(k, nr, 5, QStringLiteral("x"))->IsSuccess) << "no such contact";
    EXPECT_FALSE(p.D_ADR_TAG_Insert(k, QStringLiteral("000999/000"), 0, QStringLiteral("x"))->IsSuccess);
    // The tag was stored as "Horeca" and is removed with lower-case spelling. The second delete
    // fails because nothing is left to remove.
    EXPECT_TRUE(p.D_ADR_TAG_Delete(k, nr, 0, QStringLiteral("horeca"))->IsSuccess);
    EXPECT_FALSE(p.D_ADR_TAG_Delete(k, nr, 0, QStringLiteral("horeca"))->IsSuccess);
}

TEST_F(StandinRelationWrites, DuplicateVatNumbersOfOtherRelations)
{
    auto p = proxy();
    // Customer 4 holds BE0477123402; a new relation with it in dotted form sees one.
    auto r = p.D_ADR_ControleDubbeleBTW(QStringLiteral("K"), QString(), QStringLiteral("BE0477.123.402"));
    ASSERT_TRUE(r->IsSuccess);
    // A duplicate is a warning, not a refusal: the call succeeds, xWarn is 1 and Par1 names the
    // other relation. The dots in the typed number are left out of the comparison.
    EXPECT_EQ(r->xWarn, 1);
    EXPECT_TRUE(r->Par1.contains(QStringLiteral("Apotheek Baert"))) << r->Par1.toStdString();
    // The relation itself is no duplicate of itself.
    EXPECT_EQ(p.D_ADR_ControleDubbeleBTW(QStringLiteral("K"), QStringLiteral("000004"), QStringLiteral("BE0477123402"))->xWarn, 0);
    EXPECT_EQ(p.D_ADR_ControleDubbeleBTW(QStringLiteral("K"), QString(), QStringLiteral("BE0999999999"))->xWarn, 0);
}

TEST_F(StandinRelationWrites, PeppolIdsRegisteredWithAndWithoutDocumentTypes)
{
    auto p = proxy();
    auto with = p.D_PEPPOL_IDLookup(0, QStringLiteral("0208:0477123402"));
    EXPECT_TRUE(with->IsSuccess);
    // Three outcomes are kept apart: registered with document types gives success and xErr 0,
    // registered without them gives success and xErr 1, and an unknown id fails.
    EXPECT_EQ(with->xErr, 0);
    EXPECT_TRUE(with->Par1.contains(QStringLiteral("Creditnota")));
    auto without = p.D_PEPPOL_IDLookup(0, QStringLiteral("0208:0410987614"));
    EXPECT_TRUE(without->IsSuccess);
    EXPECT_EQ(without->xErr, 1);
    EXPECT_FALSE(p.D_PEPPOL_IDLookup(0, QStringLiteral("0208:0123456789"))->IsSuccess);
}

TEST_F(StandinRelationWrites, CountriesAndPostcodes)
{
    auto p = proxy();
    // Each row becomes "country postcode place". A failed call is reported by the check inside,
    // and the table is then read in the order in which the server sent it.
    const auto zipcodes = [&](const QString &pattern, const QString &iso) {
        std::unique_ptr<TResult> result;
        auto sets = p.D_Zipcodes_Get(pattern, iso, QString(), result);
        EXPECT_TRUE(result && result->IsSuccess);
        QStringList out;
        auto *t = sets->GetDataSet(QStringLiteral("ZIPCODES"));
        for (t->First(); !t->Eof(); t->Next())
            out << t->FieldByName(QStringLiteral("ISoAfk")).AsString() + u' ' + t->FieldByName(QStringLiteral("pc")).AsString()
                       + u' ' + t->FieldByName(QStringLiteral("gem")).AsString();
        return out;
    };
    // One postcode can belong to two places, and an empty country searches them all.
    EXPECT_EQ(zipcodes(QStringLiteral("9050%"), QString()),
              (QStringList{QStringLiteral("BE 9050 Gentbrugge"), QStringLiteral("BE 9050 Ledeberg")}));
    // The same pattern argument also finds a place by its name, in any case.
    EXPECT_EQ(zipcodes(QStringLiteral("eindh%"), QString()), QStringList{QStringLiteral("NL 5611 Eindhoven")});
    // Postcode 9000 does exist for Belgium, so the empty answer comes from the country filter.
    EXPECT_TRUE(zipcodes(QStringLiteral("9000"), QStringLiteral("NL")).isEmpty());
    EXPECT_TRUE(zipcodes(QStringLiteral("%' OR '1'='1"), QString()).isEmpty()) << "the pattern is a value";

    EXPECT_TRUE(p.D_Zipcodes_InsertDelete(QStringLiteral("I"), QStringLiteral("BE"), QStringLiteral("9820"),
                                          QStringLiteral("Merelbeke"))->IsSuccess);
    // Exactly the same country, postcode and place are refused the second time.
    EXPECT_FALSE(p.D_Zipcodes_InsertDelete(QStringLiteral("I"), QStringLiteral("BE"), QStringLiteral("9820"),
                                           QStringLiteral("Merelbeke"))->IsSuccess);
    EXPECT_FALSE(p.D_Zipcodes_InsertDelete(QStringLiteral("I"), QStringLiteral("XX"), QStringLiteral("1"),
                                           QStringLiteral("Nergens"))->IsSuccess);
    // The row added above is removed again, and the search that follows confirms that it is gone.
    EXPECT_TRUE(p.D_Zipcodes_InsertDelete(QStringLiteral("D"), QStringLiteral("BE"), QStringLiteral("9820"),
                                          QStringLiteral("Merelbeke"))->IsSuccess);
    EXPECT_TRUE(zipcodes(QStringLiteral("9820"), QString()).isEmpty());

    // Just the mode, the code and the name vary; the other arguments stay empty apart from the
    // closing "N". The outcome is reduced to success or failure.
    const auto country = [&](const char *mode, const char *iso, const char *name) {
        return p.D_Landen_InsertUpdate(QLatin1String(mode), QLatin1String(iso), QLatin1String(name), {}, {}, {}, {}, {}, {},
                                       {}, {}, {}, QStringLiteral("N"))
            ->IsSuccess;
    };
    EXPECT_TRUE(country("I", "CH", "Zwitserland"));
    EXPECT_FALSE(country("I", "CH", "Zwitserland")) << "twice";
    EXPECT_FALSE(country("I", "C", "Kort")) << "one character";
    EXPECT_FALSE(country("I", "NO", "")) << "no name";
    // This update needs the insert above, as an update of a code that is not in the list fails
    // just below.
    EXPECT_TRUE(country("U", "CH", "Schweiz"));
    EXPECT_FALSE(country("U", "NO", "Noorwegen")) << "not there";
    EXPECT_EQ(scalar(QStringLiteral("SELECT land FROM doslanden WHERE dossierid = 1 AND isoafk = 'CH'")),
              QStringLiteral("Schweiz"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT land4 FROM doslanden WHERE dossierid = 1 AND isoafk = 'DE'")),
              QStringLiteral("Deutschland"));
    EXPECT_FALSE(p.D_Landen_Delete(QStringLiteral("NL"))->IsSuccess) << "relations use it";
    // No relation uses CH, so unlike NL it can go. That also leaves the list as the test found it.
    EXPECT_TRUE(p.D_Landen_Delete(QStringLiteral("CH"))->IsSuccess);
}

TEST_F(StandinRelationWrites, ViewersWriteNothing)
{
    // A second connection is set up by hand, because the fixture's own one belongs to a user who
    // may write.
    TDSConnection viewer;
    viewer.setHostName(QStringLiteral("127.0.0.1"));
    viewer.setPort(server->appPort());
    viewer.setUserName(QStringLiteral("KSB"));
    // The login digest contains the sum of year, month and day: year 2000, month 1 and day 2 would
    // give 2003. It has to be worked out at run time, since a fixed digest would match on few
    // days.
    const QDate d = QDate::currentDate();
    TKSBServerMethodsClient p(&viewer, false);
    // The password is digested first together with 1000, and that result again together with the
    // day's sum. The 1000 is the same number that QV_Login receives as its first argument.
    ASSERT_TRUE(p.QV_Login(1000, QStringLiteral("kijker"),
                           MD5Hex(QString::number(d.year() + d.month() + d.day()),
                                  MD5Hex(QStringLiteral("1000"), QStringLiteral("demo1234"))))
                    ->IsSuccess);
    // The session is opened before the writes, so that their refusal cannot be put down to a
    // session that was never opened.
    ASSERT_TRUE(p.B_OpenSession(1, QString())->IsSuccess);
    // A relation with an empty number and a name is accepted from the demo user, so here the
    // refusal comes from the viewer's rights.
    auto a = adr(QStringLiteral("K"), QString(), QStringLiteral("Kijker"));
    auto contact = makeRecord<TADRContact>();
    EXPECT_FALSE(p.D_ADR_InsertUpdate(QStringLiteral("I"), a.get(), contact.get())->IsSuccess);
    EXPECT_FALSE(p.D_ADR_TAG_Insert(QStringLiteral("K"), QStringLiteral("000002/000"), 0, QStringLiteral("x"))->IsSuccess);
    EXPECT_FALSE(p.D_Landen_Delete(QStringLiteral("US"))->IsSuccess);
    EXPECT_FALSE(p.D_Zipcodes_InsertDelete(QStringLiteral("D"), QStringLiteral("BE"), QStringLiteral("9000"),
                                           QStringLiteral("Gent"))->IsSuccess);
    // The queries run on the server's own storage and not through the viewer, so they show what is
    // really stored: the postcode is still there and the relation was not added.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM doszipcodes WHERE dossierid = 1 AND pc = '9000'")), QStringLiteral("1"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM dosadr WHERE naam1 = 'Kijker'")), QStringLiteral("0"));
}

} // namespace
