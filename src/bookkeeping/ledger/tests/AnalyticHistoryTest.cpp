// The analytic history of a ledger account driven against the stand-in: only unlocked
// plans are offered, "(Allemaal)" comes first and sends no account, one account narrows
// the rows, and the totals give the balance on the larger side.
#include "LedgerFixture.h"

#include "KSB2014.h"

#include "ClientVar.h"
#include "DateTime.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>

namespace {
// Adds nothing to the fixture and only gives the cases a suite name of their own.
class AnalyticHistoryTest : public LedgerFixture {};
} // namespace

TEST_F(AnalyticHistoryTest, OffersUnlockedPlansAndAllAccountsFirst)
{
    QSqlQuery q(db());
    // The lock is stored as J or N. OR REPLACE keeps the insert from failing on a plan that
    // already exists.
    ASSERT_TRUE(q.exec(QStringLiteral("INSERT OR REPLACE INTO anlplanh (dossierid, plankode, oms, islocked) VALUES "
                                      "(1, 'AFD', 'Afdelingen', 'N'), (1, 'OUD', 'Oude indeling', 'J')")))
        << q.lastError().text().toStdString();
    ASSERT_TRUE(q.exec(QStringLiteral("INSERT OR REPLACE INTO anlplanr (dossierid, plankode, arek, oms) VALUES "
                                      "(1, 'AFD', 'ADM', 'Administratie'), (1, 'AFD', 'PROD', 'Productie')")));
    // Books the document that the analytic rows below hang on. Its number is left in volgnr, which
    // the inserts use.
    book(QStringLiteral("613000"), 350, 0, 2, ksb::rtl::toQDate(ClientVar::BJVanDatum));
    // Plan AFD gets 250 debit and 100 credit. The locked plan gets 350, an amount that would show
    // at once in the totals if it were read.
    const struct {
        int volgnr2;
        const char *plan, *arek;
        double db, cr;
    } rows[] = {{1, "AFD", "ADM", 250, 0}, {2, "AFD", "PROD", 0, 100}, {3, "OUD", "X", 350, 0}};
    for (const auto &r : rows) {
        q.prepare(QStringLiteral("INSERT INTO doc_anl (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, lynnr2, volgnr2, brs, "
                                 "plankode, arek, db, cr) VALUES (1, 1, 'D', 'DIV', ?, 1, 0, ?, '613000', ?, ?, ?, ?)"));
        for (const QVariant &v : QVariantList{volgnr, r.volgnr2, QLatin1String(r.plan), QLatin1String(r.arek), r.db, r.cr})
            q.addBindValue(v);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }
    QSqlQuery bdate(db());
    ASSERT_TRUE(bdate.exec(QStringLiteral("UPDATE doc_headers SET bdatum = %1 WHERE dossierid = 1")
                               .arg(ClientVar::BJVanDatum)));

    TKSB2014Form w(dm.get());
    w.StelIn(QStringLiteral("613000"), QStringLiteral("Erelonen"));
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Historiek Analytisch : 613000 - Erelonen"));
    EXPECT_EQ(w.SLplankode, QStringList{QStringLiteral("AFD")}) << "the locked plan is left out";
    ASSERT_GE(w.CBarek->count(), 3);
    EXPECT_EQ(w.CBarek->itemText(0), QStringLiteral("(Allemaal)"));
    // An empty account stands for all accounts of the plan and goes with the first entry of the
    // box.
    EXPECT_TRUE(w.CurrARek.isEmpty());
    ASSERT_EQ(w.CDSh.RecordCount(), 2) << "read at once for the whole plan";
    EXPECT_EQ(w.EDtotdb->text(), QStringLiteral("250.00"));
    EXPECT_EQ(w.EDtotcr->text(), QStringLiteral("100.00"));
    // 250 less 100 leaves 150 on the debit side, and the smaller side shows 0.00 instead of a
    // negative amount.
    EXPECT_EQ(w.EDsaldb->text(), QStringLiteral("150.00"));
    EXPECT_EQ(w.EDsalcr->text(), QStringLiteral("0.00"));

    // SLarek runs parallel to the box, so a position in one is valid in the other. Changing the
    // index is enough to read the rows again.
    w.CBarek->setCurrentIndex(w.SLarek.indexOf(QStringLiteral("PROD")));
    ASSERT_EQ(w.CDSh.RecordCount(), 1);
    // With PROD alone only the 100 credit is left, so the balance changes sides.
    EXPECT_EQ(w.EDsalcr->text(), QStringLiteral("100.00"));
}
