#include "ReturnFixture.h"

#include "DeclarationsWindows.h"
#include "KSB3020.h"

#include "ClientVar.h"
#include "QVBasisDM.h"

#include "Booking.h"
#include "DateTime.h"
#include "VatDocuments.h"

#include <QDate>
#include <QDir>
#include <QSqlQuery>

void ReturnFixture::setClientState()
{
    DemoDossierFixture::setClientState();
    using namespace ClientVar;
    GridRowHeight = 24;
    ParFolder = dir.filePath(QStringLiteral("Par")) + u'/';
    DownloadFolder = dir.filePath(QStringLiteral("Download")) + u'/';
    TempFolder = dir.filePath(QStringLiteral("Temp")) + u'/';
    QDir().mkpath(ParFolder);
    RegisterDeclarationsWindows(nullptr);
    TQVBasisDM::LoadQVResource(QStringLiteral("CONTROLEBTW"), ParFolder + QStringLiteral("ControleBTWA2.txt"));
}

// The demo's returns of June and of the fourth quarter stand on a fixed set of bookings,
// so that their figures do not move with the day the demo was seeded: in June two sales
// (7,000.00 and 5,000.00 at 21 %) and two purchases (3,000.00 goods, 1,500.00 services);
// in the fourth quarter a sale of 2,000.00 and a purchase of goods of 4,000.00.
void ReturnFixture::bookFixedReturns()
{
    const int year = QDate::currentDate().year();
    const auto day = [year](int m, int d) { return ksb::rtl::dateToDateTime(QDate(year, m, d)); };
    exec(QStringLiteral("DELETE FROM doc_grids WHERE dossierid = 1 AND EXISTS (SELECT 1 FROM doc_headers h WHERE "
                        "h.dossierid = doc_grids.dossierid AND h.bjnr = doc_grids.bjnr AND h.soortdoc = doc_grids.soortdoc "
                        "AND h.dagb = doc_grids.dagb AND h.volgnr = doc_grids.volgnr AND ((h.bdatum >= ? AND h.bdatum < ?) "
                        "OR h.bdatum >= ?))"),
         {day(6, 1), day(7, 1), day(10, 1)});
    const struct {
        const char *soortdoc, *doc, *btwc;
        int m, d;
        double net;
    } docs[] = {{"V", "26000101", "V21", 6, 3, 7000}, {"V", "26000102", "V21", 6, 17, 5000},
                {"A", "26000201", "A81", 6, 5, 3000}, {"A", "26000202", "A82", 6, 20, 1500},
                {"V", "26000301", "V21", 11, 8, 2000}, {"A", "26000401", "A81", 10, 14, 4000}};
    int volgnr = 800;
    for (const auto &d : docs) {
        const bool sale = *d.soortdoc == 'V';
        ksb::standin::BookingDocument b;
        b.key = {1, QLatin1String(d.soortdoc), sale ? QStringLiteral("VERK") : QStringLiteral("AANK"), ++volgnr};
        b.doc = QLatin1String(d.doc);
        b.klnr = sale ? QStringLiteral("000004/000") : QStringLiteral("000001/000");
        b.bdatum = day(d.m, d.d);
        b.totaal = d.net * 1.21;
        b.btw = d.net * 0.21;
        b.vatLines = {ksb::standin::VatBookingLine{sale ? QStringLiteral("700000") : QStringLiteral("604000"),
                                                    QStringLiteral("Vast"), QLatin1String(d.btwc),
                                                    QStringLiteral("NORMAAL"), d.net, 4, 100}};
        ASSERT_EQ(ksb::standin::bookDocument(db(), 1, b), QString());
    }
    exec(QStringLiteral("DELETE FROM btwad WHERE dossierid = 1 AND volgnr IN (1, 2)"));
    ksb::standin::fillReturnGrids(db(), 1, 1, day(6, 1), day(6, 30), false);
    ksb::standin::fillReturnGrids(db(), 1, 2, day(10, 1), day(12, 31), false);
}

void ReturnFixture::readParameters()
{
    bookFixedReturns();
    ASSERT_TRUE(dm->LeesDOSPar(true, false, false, false, true, false, false, false, false, false, false));
    ASSERT_TRUE(dm->LeesKSBPar(false, false, true, false, false));
    ASSERT_TRUE(dm->LeesBJtabellen(false, false, true, false, false));
}

void ReturnFixture::exec(const QString &sql, const QVariantList &values)
{
    QSqlQuery q(db());
    q.prepare(sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    ASSERT_TRUE(q.exec()) << sql.toStdString();
}

std::unique_ptr<TKSB3020Form> ReturnFixture::openReturn(int volgnr)
{
    QSqlQuery q(db());
    q.prepare(QStringLiteral("SELECT jaar, kw, status, oms, nihil, restit, payment, comment, opm FROM btwah "
                             "WHERE dossierid = 1 AND volgnr = ?"));
    q.addBindValue(volgnr);
    EXPECT_TRUE(q.exec() && q.next());
    auto form = std::make_unique<TKSB3020Form>(dm.get());
    form->OpenAangifte(volgnr, q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toString(),
                       q.value(4).toBool(), q.value(5).toBool(), q.value(6).toBool(), q.value(7).toString(),
                       q.value(8).toString());
    return form;
}
