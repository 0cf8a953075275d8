/*
 * Gives the ledger tests a dossier with no documents of its own, the client globals they count on,
 * and a way to book lines with plain SQL. Every booking takes the next number from a shared
 * counter and writes its header before its line.
 */
#include "LedgerFixture.h"

#include "ClientVar.h"
#include "DateTime.h"

#include <QApplication>
#include <QSqlQuery>
#include <QTest>
#include <QWidget>

void LedgerFixture::prepareServer()
{
    // Without the demo documents: the tests' balances count only the lines they book.
    QSqlQuery q(db());
    ASSERT_TRUE(q.exec(QStringLiteral("DELETE FROM doc_lines WHERE dossierid = 1")));
    ASSERT_TRUE(q.exec(QStringLiteral("DELETE FROM doc_headers WHERE dossierid = 1")));
}

void LedgerFixture::setClientState()
{
    DemoDossierFixture::setClientState();
    using namespace ClientVar;
    AantalRecords = 25;
    FormatB = QStringLiteral("#,##0.00");
    BJKanErGeboektWorden = true;
}

void LedgerFixture::book(const QString &brs, double debit, double credit, int status, const QDate &date)
{
    // The number ties header and line together and keeps bookings apart: the first call in a test
    // uses 1, the second 2.
    ++volgnr;
    const double datum = ksb::rtl::dateToDateTime(date.isValid() ? date : QDate::currentDate());
    QSqlQuery q(db());
    q.prepare(QStringLiteral("INSERT INTO doc_headers (dossierid, bjnr, soortdoc, dagb, volgnr, status) VALUES "
                             "(1, 1, 'D', 'DIV', ?, ?)"));
    q.addBindValue(volgnr);
    q.addBindValue(status);
    ASSERT_TRUE(q.exec());
    q.prepare(QStringLiteral("INSERT INTO doc_lines (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, brs, datum, db, cr) "
                             "VALUES (1, 1, 'D', 'DIV', ?, 1, ?, ?, ?, ?)"));
    // Bound by position, so this order must follow the placeholders; lynnr is the literal 1.
    for (const QVariant &v : QVariantList{volgnr, brs, datum, debit, credit})
        q.addBindValue(v);
    ASSERT_TRUE(q.exec());
}

bool LedgerFixture::enterMovesOn(QWidget *field)
{
    QWidget *window = field->window();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window))
        return false;
    field->setFocus();
    // If the field never had the focus, the final check would pass without Enter doing anything.
    if (QApplication::focusWidget() != field)
        return false;
    QTest::keyClick(field, Qt::Key_Return);
    return QApplication::focusWidget() != field && window->isVisible();
}
