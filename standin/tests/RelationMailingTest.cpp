// The stand-in's relation mailings: the e-mail list of a selection with its values bound,
// and the address-list and label jobs accepted only with known columns and extra
// selections that parse.
#include "DemoStandin.h"
#include "DossierTables.h"
#include "JobInterface.h"
#include "RelationMailing.h"
#include "Relations.h"
#include "ShellMethods.h"
#include "StandinServer.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DOS500Objects.h"
#include "MemTable.h"
#include "Record.h"
#include "DosServerMethods.h"
#include "ServerMethods.h"
#include "TFDJSONDataSets.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace ksb::datasnap;

namespace {

// The fixture turns requests into plain text or a bare result that the tests can compare directly.
// One helper sends a selection and flattens the returned EMAIL table into strings, the other fills
// a print-job record and hands back the server's answer untouched. Each call builds its own client
// on the shared connection, so nothing but the connection and the server's data carries over from
// one call to the next. The first test reads lists for several name patterns, the second runs a
// table of column lists and extra selections through the job check.
class StandinMailing : public DemoStandinTest {
protected:
    void install(ksb::standin::StandinServer &s) override
    {
        ksb::standin::registerJobHandlers(s);
        ksb::standin::installShellMethods(s);
        ksb::standin::installDossierTables(s);
        ksb::standin::installRelations(s);
        ksb::standin::installRelationMailing(s, 2525);
    }

    // "klnr naam1 <emailadres>" per row, or the refusal.
    QStringList emails(const QString &kl, const QString &sel, bool cp)
    {
        auto s = makeRecord<TADRSel>();
        s->Kl = kl;
        s->Selop = 0;
        s->Sel = sel;
        // With this flag set, a relation gives a row for each of its contacts; without it,
        // customer 1 gives a single row.
        s->Cp = cp;
        TDOSServerMethodsClient proxy(&connection, false);
        std::unique_ptr<TResult> result;
        auto sets = proxy.D_ADR_GetEmail(s.get(), result);
        // A missing result and a failed one both become the item "refused". An empty list
        // therefore means that the server accepted the request and found no match, which the check
        // on the typed pattern relies on.
        if (!result || !result->IsSuccess)
            return {QStringLiteral("refused")};
        QStringList out;
        auto *t = sets->GetDataSet(QStringLiteral("EMAIL"));
        for (t->First(); !t->Eof(); t->Next())
            out << QStringLiteral("%1 %2 <%3>").arg(t->FieldByName(QStringLiteral("KLNR")).AsString(),
                                                    t->FieldByName(QStringLiteral("naam1")).AsString(),
                                                    t->FieldByName(QStringLiteral("emailadres")).AsString());
        return out;
    }

    // The column lists hold one name per CR LF line, and the extra selection is a condition in SQL
    // form. The result comes back as it is, so a caller must test the pointer before reading it.
    std::unique_ptr<TResult> submit(int report, const QString &adr, const QString &com, const QString &extra)
    {
        auto pars = makeRecord<TAfdrukDOSlijstPars>();
        pars->RNr = report;
        pars->RModule = QStringLiteral("DOS");
        pars->RSoort = 3;
        pars->VeldenLijstADR = adr;
        pars->VeldenLijstADRcom = com;
        pars->ExtraSelecties = extra;
        TDOSServerMethodsClient proxy(&connection, false);
        return proxy.S_BS_Add(pars.get());
    }
};

TEST_F(StandinMailing, EmailListHasOneRowPerContactOfTheSelection)
{
    // The pattern is in lower case while the stored names start with a capital, so the three rows
    // also show that case is ignored.
    const QStringList bakeries = emails(QStringLiteral("K"), QStringLiteral("bakkerij%"), false);
    EXPECT_EQ(bakeries.size(), 3) << bakeries.join(u'\n').toStdString();
    EXPECT_TRUE(bakeries.contains(QStringLiteral("000001/000 Bakkerij Vermeulen <info@bakkerijvermeulen.be>")));

    // With contacts, customer 1's second contact comes with its own address.
    const QStringList withContacts = emails(QStringLiteral("K"), QStringLiteral("bakkerij v%"), true);
    // Whole lists are compared, so the order counts too: the relation's own address first, then
    // the second contact's. Number and name repeat on both rows; just the address differs.
    EXPECT_EQ(withContacts, (QStringList{QStringLiteral("000001/000 Bakkerij Vermeulen <info@bakkerijvermeulen.be>"),
                                         QStringLiteral("000001/000 Bakkerij Vermeulen <jan@bakkerijvermeulen.be>")}));

    // The demo's customer without an address and the one with an invalid address.
    EXPECT_EQ(emails(QStringLiteral("K"), QStringLiteral("apotheek%"), false),
              QStringList{QStringLiteral("000004/000 Apotheek Baert <>")});
    // The invalid address comes through exactly as stored. The list neither drops the row nor
    // repairs the text, just as a relation without an address keeps its row with empty brackets.
    EXPECT_EQ(emails(QStringLiteral("K"), QStringLiteral("kapsalon%"), false),
              QStringList{QStringLiteral("000005/000 Kapsalon Lotte <kapsalon.lotte(at)telenet>")});

    // A typed pattern stays a value.
    EXPECT_TRUE(emails(QStringLiteral("K"), QStringLiteral("x' OR '1'='1"), false).isEmpty());
}

TEST_F(StandinMailing, AddressListJobsNeedKnownColumnsAndAReadableSelection)
{
    // The accepted rows cover a comparison, an IN list and a LIKE pattern. The refused ones add an
    // unknown column, a second statement after a semicolon, an unbalanced bracket with a comment
    // mark, and two field names that may not be selected on.
    const struct {
        int report;
        const char *adr, *com, *extra;
        bool accepted;
    } cases[] = {
        {1100, "NAAM1\r\nADRES\r\nISOLAND\r\n", "KLPRIJS\r\n", "", true},
        {1100, "NAAM1\r\n", "", "gem = 'Gent' AND isoland IN ('BE', 'NL')", true},
        {1101, "", "", "naam1 LIKE 'B%'", true},
        {1100, "NAAM1\r\nPASSWORD\r\n", "", "", false},
        {1100, "NAAM1\r\n", "KLPRIJS; DROP TABLE dosadr\r\n", "", false},
        {1101, "", "", "gem = 'Gent' OR 1=1) --", false},
        {1100, "", "", "dossierid = 2", false},
        {1100, "", "", "wachtwoord = 'x'", false},
    };
    for (const auto &c : cases) {
        const auto r = submit(c.report, QString::fromUtf8(c.adr), QString::fromUtf8(c.com), QString::fromUtf8(c.extra));
        // The pointer is checked with an assertion because the lines below dereference it.
        ASSERT_TRUE(r);
        EXPECT_EQ(r->IsSuccess, c.accepted) << c.report << " " << c.adr << " " << c.com << " " << c.extra;
        if (!c.accepted) {
            // A refusal has to carry a text for the user as well, recognised here by its first
            // word.
            EXPECT_TRUE(r->ExtMss.startsWith(QStringLiteral("FOUT"))) << r->ExtMss.toStdString();
        }
    }
}

} // namespace
