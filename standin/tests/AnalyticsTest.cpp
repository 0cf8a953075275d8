// Analytic accounting through the proxies: the demo's plans and proposals, the rules of
// plans, accounts and selections, making proposals and each write refused to a viewer.
#include "ApplicationServer.h"
#include "DemoStandin.h"

#include "MemTable.h"
#include "TFDJSONDataSets.h"

#include <QSqlQuery>

#include <cmath>

namespace {

class Analytics : public DemoStandinTest {
protected:
    void install(ksb::standin::StandinServer &s) override { ksb::standin::installApplicationServer(s); }

    static std::string why(const std::unique_ptr<TResult> &r)
    {
        return r ? (r->ExtMss + u'|' + r->IntMss).toStdString() : std::string("no result");
    }
    // "arek:pb:bedrag" of the proposal lines of a selection and journal.
    QStringList proposals(const QString &plan, const QString &brs, const QString &kind, const QString &dagb)
    {
        std::unique_ptr<TResult> r;
        auto sets = proxy().B_ANLbvrst_Get(plan, brs, kind, dagb, QString(), r);
        EXPECT_TRUE(r && r->IsSuccess) << why(r);
        QStringList out;
        auto *t = sets ? sets->GetDataSet(QStringLiteral("QRY")) : nullptr;
        if (!t)
            return out;
        for (t->First(); !t->Eof(); t->Next())
            out << QStringLiteral("%1:%2:%3")
                       .arg(t->FieldByName(QStringLiteral("AREK")).AsString().trimmed(),
                            t->FieldByName(QStringLiteral("PB")).AsString())
                       .arg(t->FieldByName(QStringLiteral("BEDRAG")).AsFloat(), 0, 'f', 2);
        return out;
    }
    QStringList accounts(const QString &plan)
    {
        std::unique_ptr<TResult> r;
        auto sets = proxy().B_ANLd_Get(plan, QString(), QString(), r);
        QStringList out;
        auto *t = sets ? sets->GetDataSet(QStringLiteral("QRY")) : nullptr;
        if (t && r && r->IsSuccess)
            for (t->First(); !t->Eof(); t->Next())
                out << t->FieldByName(QStringLiteral("arek")).AsString().trimmed();
        return out;
    }
    QVariant one(const QString &sql)
    {
        QSqlQuery q(server->storage().db());
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        return q.next() ? q.value(0) : QVariant();
    }
};

TEST_F(Analytics, TheDemoPlansHaveSixDigitAccountsAndTheirSelectionProposals)
{
    for (const char *plan : {"KOST", "PROJ"})
        for (const QString &arek : accounts(QLatin1String(plan)))
            EXPECT_TRUE(arek.size() == 6 && arek.toInt() > 0) << arek.toStdString();
    EXPECT_EQ(accounts(QStringLiteral("KOST")), (QStringList{QStringLiteral("100100"), QStringLiteral("100200")}));
    EXPECT_EQ(proposals(QStringLiteral("KOST"), QStringLiteral("610000"), QStringLiteral("A"), QStringLiteral("AANK")),
              (QStringList{QStringLiteral("100100:P:50.00"), QStringLiteral("100200:P:50.00")}));
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM anlplanr WHERE length(arek) <> 6")).toInt(), 0)
        << "no demo account of another length, in either dossier";
}

TEST_F(Analytics, PlansAndAccountsKeepTheirRules)
{
    auto owned = proxy();
    auto &p = owned;
    const struct {
        const char *what;
        std::function<std::unique_ptr<TResult>()> call;
        bool ok;
    } cases[] = {
        {"new plan", [&] { return p.B_ANLh_InsertUpdate("I", "WERF", "Werven", "N", 5, 1, "Per werf"); }, true},
        {"its code again", [&] { return p.B_ANLh_InsertUpdate("I", "WERF", "Nog eens", "N", 0, 0, ""); }, false},
        {"a code of 7", [&] { return p.B_ANLh_InsertUpdate("I", "WERVEN7", "Te lang", "N", 0, 0, ""); }, false},
        {"a code of blanks", [&] { return p.B_ANLh_InsertUpdate("I", "   ", "Leeg", "N", 0, 0, ""); }, false},
        {"change", [&] { return p.B_ANLh_InsertUpdate("U", "WERF", "Werven 2", "J", 7, 1, "Geblokkeerd"); }, true},
        {"change of a missing plan", [&] { return p.B_ANLh_InsertUpdate("U", "GEEN", "X", "N", 0, 0, ""); }, false},
        {"account of 6 digits", [&] { return p.B_ANLd_InsertUpdate("I", "WERF", "400001", "Werf Brugge", "N", ""); }, true},
        {"the same again", [&] { return p.B_ANLd_InsertUpdate("I", "WERF", "400001", "Dubbel", "N", ""); }, false},
        {"account of 5", [&] { return p.B_ANLd_InsertUpdate("I", "WERF", "40001", "Kort", "N", ""); }, false},
        {"account with letters", [&] { return p.B_ANLd_InsertUpdate("I", "WERF", "ABC123", "Letters", "N", ""); }, false},
        {"account of blanks only", [&] { return p.B_ANLd_InsertUpdate("I", "WERF", "400002", "   ", "N", ""); }, false},
        {"account in a missing plan", [&] { return p.B_ANLd_InsertUpdate("I", "GEEN", "400003", "X", "N", ""); }, false},
        {"plan deleted with an account", [&] { return p.B_ANLh_Delete("WERF"); }, false},
        {"account changed", [&] { return p.B_ANLd_InsertUpdate("U", "WERF", "400001", "Brugge", "J", "oud"); }, true},
        {"account deleted", [&] { return p.B_ANLd_Delete("WERF", "400001"); }, true},
        {"plan deleted without", [&] { return p.B_ANLh_Delete("WERF"); }, true},
        {"missing plan deleted", [&] { return p.B_ANLh_Delete("WERF"); }, false},
    };
    for (const auto &c : cases) {
        const auto r = c.call();
        ASSERT_TRUE(r) << c.what;
        EXPECT_EQ(r->IsSuccess, c.ok) << c.what << ": " << why(r);
        if (std::string(c.what) == "change")
            EXPECT_EQ(one(QStringLiteral("SELECT oms || '/' || islocked || '/' || sortnr || '/' || soort || '/' || comm "
                                         "FROM anlplanh WHERE dossierid = 1 AND plankode = 'WERF'"))
                          .toString(),
                      QStringLiteral("Werven 2/J/7/1/Geblokkeerd"));
    }
}

TEST_F(Analytics, ProposalsGiveOneLinePerUnblockedAccountAddingToAHundred)
{
    auto owned = proxy();
    auto &p = owned;
    ASSERT_TRUE(p.B_ANLh_InsertUpdate("I", "DRIE", "Drie delen", "N", 0, 0, "")->IsSuccess);
    for (const char *arek : {"000001", "000002", "000003"})
        ASSERT_TRUE(p.B_ANLd_InsertUpdate("I", "DRIE", arek, "Deel", "N", "")->IsSuccess);
    ASSERT_TRUE(p.B_ANLd_InsertUpdate("I", "DRIE", "000009", "Geblokkeerd deel", "J", "")->IsSuccess);
    EXPECT_FALSE(p.B_ANLverd_InsertUpdate("I", "DRIE", "6100000", "Te lang")->IsSuccess);
    ASSERT_TRUE(p.B_ANLverd_InsertUpdate("I", "DRIE", "61", "Rekeningen 61")->IsSuccess);
    EXPECT_FALSE(p.B_ANLverd_InsertUpdate("I", "DRIE", "61", "Dubbel")->IsSuccess);

    auto made = p.B_ANLbvrst_Gen(1, "DRIE", "61", "A", "AANK");
    ASSERT_TRUE(made->IsSuccess) << why(made);
    const QStringList lines = proposals("DRIE", "61", "A", "AANK");
    EXPECT_EQ(lines, (QStringList{"000001:P:33.34", "000002:P:33.33", "000003:P:33.33"}));
    EXPECT_TRUE(proposals("DRIE", "61", "V", "VERK").isEmpty()) << "only the journal asked";
    EXPECT_FALSE(p.B_ANLbvrst_Gen(1, "DRIE", "61", "A", "GEEN")->IsSuccess) << "a journal the year lacks";

    // Every journal at once; a changed line is replaced by the next making.
    ASSERT_TRUE(p.B_ANLbvrst_Update("DRIE", "61", "A", "AANK", "000002", "B", 12.5, 3)->IsSuccess);
    EXPECT_EQ(proposals("DRIE", "61", "A", "AANK")[1], QStringLiteral("000002:B:12.50"));
    EXPECT_FALSE(p.B_ANLbvrst_Update("DRIE", "61", "A", "AANK", "000002", "X", 1, 0)->IsSuccess);
    made = p.B_ANLbvrst_Gen(1, "", "", "", "");
    ASSERT_TRUE(made->IsSuccess) << why(made);
    EXPECT_EQ(proposals("DRIE", "61", "A", "AANK"), lines);
    EXPECT_EQ(proposals("DRIE", "61", "V", "VERK"), lines);

    ASSERT_TRUE(p.B_ANLbvrst_Delete("DRIE", "61", "A", "AANK", "000001")->IsSuccess);
    EXPECT_EQ(proposals("DRIE", "61", "A", "AANK").size(), 2);
    EXPECT_FALSE(p.B_ANLbvrst_Delete("DRIE", "61", "A", "AANK", "000001")->IsSuccess);
    ASSERT_TRUE(p.B_ANLverd_Delete("DRIE", "61")->IsSuccess);
    EXPECT_TRUE(proposals("DRIE", "61", "", "").isEmpty()) << "the selection's proposals go with it";
}

TEST_F(Analytics, AViewerChangesNothing)
{
    one(QStringLiteral("UPDATE users SET level = 1 WHERE loginname = 'demo'"));
    auto owned = proxy();
    auto &p = owned;
    const std::unique_ptr<TResult> writes[] = {
        p.B_ANLh_InsertUpdate("I", "KIJK", "Kijker", "N", 0, 0, ""),
        p.B_ANLh_Delete("VORIG"),
        p.B_ANLd_InsertUpdate("I", "KOST", "100300", "Kijker", "N", ""),
        p.B_ANLd_Delete("KOST", "100100"),
        p.B_ANLverd_InsertUpdate("I", "KOST", "620000", "Kijker"),
        p.B_ANLverd_Delete("KOST", "610000"),
        p.B_ANLbvrst_Gen(1, "", "", "", ""),
        p.B_ANLbvrst_Update("KOST", "610000", "A", "AANK", "100100", "B", 1, 1),
        p.B_ANLbvrst_Delete("KOST", "610000", "A", "AANK", "100100"),
    };
    for (const auto &r : writes) {
        ASSERT_TRUE(r);
        EXPECT_FALSE(r->IsSuccess);
        EXPECT_EQ(r->ExtMss, QStringLiteral("U heeft onvoldoende rechten voor deze actie."));
    }
    EXPECT_EQ(proposals("KOST", "610000", "A", "AANK"),
              (QStringList{QStringLiteral("100100:P:50.00"), QStringLiteral("100200:P:50.00")}));
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM anlplanh WHERE dossierid = 1")).toInt(), 3);
}

} // namespace
