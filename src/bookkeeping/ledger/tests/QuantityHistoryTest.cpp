// The quantity history of a ledger account driven against the stand-in: empty until a
// search, the units of the account, the status sent, a short page and the total in the
// unit's format.
#include "LedgerFixture.h"

#include "KSB2013.h"

#include "ClientVar.h"
#include "DateTime.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// Prepares ledger account 612000 with two units of quantity and books documents on it for the
// quantity history window. SetUp() fixes the units and their number formats, and quantity() books
// one document and attaches one quantity to it. The test then searches per unit and per status and
// compares the row count and the total shown.
class QuantityHistoryTest : public LedgerFixture {
protected:
    void SetUp() override
    {
        LedgerFixture::SetUp();
        QSqlQuery q(db());
        // The account's units are replaced, not added to, so the window offers exactly two. Their
        // formats decide how a total reads: two decimals for LITER, none for KM.
        ASSERT_TRUE(q.exec(QStringLiteral("DELETE FROM bjhoev WHERE dossierid = 1 AND brs = '612000'")));
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO bjhoev (dossierid, bjnr, brs, hoev, dformaat) VALUES "
                                          "(1, 1, '612000', 'LITER', '#,##0.00'), (1, 1, '612000', 'KM', '#,##0')")))
            << q.lastError().text().toStdString();
    }
    // A line on 612000 of a document of `status` with a quantity of `unit`.
    void quantity(const QString &unit, double aantal, int status = 2)
    {
        // book() leaves the number of the document it made in volgnr, and the statements below use
        // it to find that document. The date passed here is worked out before the call, so bdatum
        // is set afterwards from the new number.
        book(QStringLiteral("612000"), 10, 0, status, ksb::rtl::toQDate(ClientVar::BJVanDatum).addDays(volgnr));
        QSqlQuery q(db());
        q.prepare(QStringLiteral("UPDATE doc_headers SET bdatum = ? WHERE dossierid = 1 AND dagb = 'DIV' AND volgnr = ?"));
        q.addBindValue(ksb::rtl::dateToDateTime(ksb::rtl::toQDate(ClientVar::BJVanDatum).addDays(volgnr)));
        q.addBindValue(volgnr);
        ASSERT_TRUE(q.exec());
        q.prepare(QStringLiteral("INSERT INTO doc_d5 (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, lynnr2, hoev, aantal) "
                                 "VALUES (1, 1, 'D', 'DIV', ?, 1, 0, ?, ?)"));
        // The order must follow the three question marks: document, unit, quantity.
        for (const QVariant &v : QVariantList{volgnr, unit, aantal})
            q.addBindValue(v);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }
};

} // namespace

TEST_F(QuantityHistoryTest, ListsOneUnitPageByPageWithItsTotal)
{
    // The definitive litres add up to 1.5 + 2.25 = 3.75. The 9 has status 1 and counts once all
    // documents are asked for, giving 12.75.
    quantity(QStringLiteral("LITER"), 1.5);
    quantity(QStringLiteral("LITER"), 2.25);
    quantity(QStringLiteral("LITER"), 9, 1);
    quantity(QStringLiteral("KM"), 120);
    TKSB2013Form w(dm.get());
    w.StelIn(QStringLiteral("612000"), QStringLiteral("Brandstof"), true);
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Bekijken Historiek Hoeveelheden : 612000 - Brandstof"));
    ASSERT_EQ(w.CBhoev->count(), 2);
    EXPECT_FALSE(w.CDSh.Active()) << "nothing is read before a search";
    ASSERT_TRUE(w.CBhoev->findText(QStringLiteral("LITER")) >= 0);
    w.CBhoev->setCurrentIndex(w.CBhoev->findText(QStringLiteral("LITER")));
    w.BTNzoek->click();
    ASSERT_EQ(w.CDSh.RecordCount(), 2) << "definitive documents only";
    EXPECT_EQ(w.EDtotaal->text(), QStringLiteral("3.75"));
    EXPECT_FALSE(w.BTNnext->isEnabled()) << "a short page is the last";

    w.CBstatus->setCurrentIndex(0); // "Alle Documenten"
    // The status takes effect with the next search, so the button is clicked again.
    w.BTNzoek->click();
    EXPECT_EQ(w.CDSh.RecordCount(), 3);
    EXPECT_EQ(w.EDtotaal->text(), QStringLiteral("12.75"));

    w.CBhoev->setCurrentIndex(w.CBhoev->findText(QStringLiteral("KM")));
    EXPECT_FALSE(w.CDSh.Active()) << "another unit empties the list";
    w.BTNzoek->click();
    ASSERT_EQ(w.CDSh.RecordCount(), 1);
    // KM has no decimals in its format, hence "120" and not "120.00".
    EXPECT_EQ(w.EDtotaal->text(), QStringLiteral("120"));
}
