/*
 * Gives the account windows the client settings they read and writes test documents straight into
 * the database. book keeps a document in balance with two lines, the relation's and a mirrored one
 * on 550000, and raises the shared volgnr before each use, so numbers do not repeat within a test.
 * relations fills an in-memory list only.
 */
#include "AccountsFixture.h"

#include "ClientVar.h"
#include "DateTime.h"

#include <QSqlQuery>

using ksb::memtable::FieldType;

void AccountsFixture::setClientState()
{
    DemoDossierFixture::setClientState();
    using namespace ClientVar;
    AantalRecords = 10;
    FormatB = QStringLiteral("#,##0.00");
    FormatKoers = QStringLiteral("0.000000");
    DefaultDec = 2;
    DefaultMuntSymbool = QStringLiteral("EUR");
    Vvd1 = 30;
    Vvd2 = 60;
    Vvd3 = 90;
}

void AccountsFixture::relations(const QList<QStringList> &rows)
{
    // Closing and clearing the fields first lets a test call this again with other relations.
    relationList.Close();
    relationList.ClearFields();
    relationList.AddField(QStringLiteral("kl"), FieldType::String, 1);
    relationList.AddField(QStringLiteral("klnr"), FieldType::String, 10);
    relationList.AddField(QStringLiteral("naam1"), FieldType::String, 40);
    relationList.Open();
    for (const QStringList &r : rows) {
        relationList.Append();
        for (int i = 0; i < 3; ++i)
            relationList.Fields(i).SetAsString(r.value(i));
        relationList.Post();
    }
    relationList.First();
}

int AccountsFixture::book(const char *soortdoc, const QString &kl, const QString &klnr, double debit, double credit,
                          int status, const QDate &vdatum, const QDate &bdatum, const char *fc)
{
    ++volgnr;
    const QDate booked = bdatum.isValid() ? bdatum : QDate::currentDate();
    const double b = ksb::rtl::dateToDateTime(booked);
    // QDate(1899, 12, 30) is a valid date, so it skips the fallback to the booking date and is
    // stored as 0, day zero of TDateTime.
    const double v = ksb::rtl::dateToDateTime(vdatum.isValid() ? vdatum : booked);
    QSqlQuery q(db());
    q.prepare(QStringLiteral("INSERT INTO doc_headers (dossierid, bjnr, soortdoc, dagb, volgnr, status, doc, bdatum, "
                             "fdatum, vdatum, fc, klnr) VALUES (1, 1, ?, 'TST', ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (const QVariant &value : QVariantList{QLatin1String(soortdoc), volgnr, status,
                                              QStringLiteral("T%1").arg(volgnr, 7, 10, QLatin1Char('0')), b, b, v,
                                              QLatin1String(fc), klnr})
        q.addBindValue(value);
    // EXPECT and not ASSERT: an ASSERT returns without a value, which a function returning int
    // does not allow.
    EXPECT_TRUE(q.exec());
    const QString brs = kl == QLatin1String("K") ? QStringLiteral("400000") : QStringLiteral("440000");
    // The second line swaps the amounts: a customer's debit of 100 on 400000 gives a credit of 100
    // on 550000. A kind other than "K" books on 440000.
    const QVariantList lines[] = {{1, brs, kl, klnr, debit, credit}, {2, QStringLiteral("550000"), QString(""), QString(""), credit, debit}};
    for (const QVariantList &l : lines) {
        q.prepare(QStringLiteral("INSERT INTO doc_lines (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, lynnr2, brs, kl, "
                                 "klnr, datum, db, cr, dbbasis, crbasis) VALUES (1, 1, ?, 'TST', ?, ?, 0, ?, ?, ?, ?, ?, "
                                 "?, ?, ?)"));
        for (const QVariant &value : QVariantList{QLatin1String(soortdoc), volgnr, l[0], l[1], l[2], l[3], b, l[4], l[5],
                                                  l[4], l[5]})
            q.addBindValue(value);
        EXPECT_TRUE(q.exec());
    }
    return volgnr;
}
