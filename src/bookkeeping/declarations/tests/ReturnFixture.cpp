/*
 * Puts the demo dossier in a known state for the declaration tests and drives the documents hub as
 * a user would. setClientState prepares folders and windows, readParameters books the fixed
 * documents and then reads the parameters through dm. Tests open a return straight in its editor
 * with openReturn, or go through the hub, where hubKey names an entry, selectInHub makes it
 * current and makeThroughTheHub answers the dialogs behind the add button. declareFirstQuarter
 * chains these steps and compares the database and the exported XML with the expected grids. The
 * methods share the base fixture's database, its dm and dir, and the single Presenter instance.
 */
#include "ReturnFixture.h"
#include "WriterFixture.h"

#include "DeclarationsWindows.h"
#include "KSB3020.h"
#include "KSB3500b.h"

#include "ClientVar.h"
#include "Presenter.h"
#include "QVBasisDM.h"

#include "Booking.h"
#include "DateTime.h"
#include "VatDocuments.h"

#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QTreeWidget>

#include <cmath>

using ksb::ui::Presenter;

void ReturnFixture::setClientState()
{
    // The base runs first, so the values assigned below are the ones that remain.
    DemoDossierFixture::setClientState();
    using namespace ClientVar;
    GridRowHeight = 24;
    // The closing slash is part of the value: file names are appended to these folders directly,
    // as the LoadQVResource call below does with ControleBTWA2.txt.
    ParFolder = dir.filePath(QStringLiteral("Par")) + u'/';
    DownloadFolder = dir.filePath(QStringLiteral("Download")) + u'/';
    TempFolder = dir.filePath(QStringLiteral("Temp")) + u'/';
    // The folder has to exist before the check texts are put in it.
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
    // The bookings fall in the current year, as hubKey and declareFirstQuarter also assume.
    const int year = QDate::currentDate().year();
    const auto day = [year](int m, int d) { return ksb::rtl::dateToDateTime(QDate(year, m, d)); };
    // Clears the grid amounts of documents already booked in June or from 1 October on, so that
    // only the documents below count. The first range ends before 1 July; the second has no upper
    // bound. Only doc_grids is emptied, the headers stay.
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
    // Raised before use, so the six documents get the numbers 801 to 806.
    int volgnr = 800;
    for (const auto &d : docs) {
        const bool sale = *d.soortdoc == 'V';
        ksb::standin::BookingDocument b;
        b.key = {1, QLatin1String(d.soortdoc), sale ? QStringLiteral("VERK") : QStringLiteral("AANK"), ++volgnr};
        b.doc = QLatin1String(d.doc);
        b.klnr = sale ? QStringLiteral("000004/000") : QStringLiteral("000001/000");
        b.bdatum = day(d.m, d.d);
        // Every document is booked at 21 %: the first has 7,000.00 net, 1,470.00 VAT and a total
        // of 8,470.00.
        b.totaal = d.net * 1.21;
        b.btw = d.net * 0.21;
        b.vatLines = {ksb::standin::VatBookingLine{sale ? QStringLiteral("700000") : QStringLiteral("604000"),
                                                    QStringLiteral("Vast"), QLatin1String(d.btwc),
                                                    QStringLiteral("NORMAAL"), d.net, 4, 100}};
        // bookDocument answers with an empty text on success; otherwise its text shows up in the
        // failure and no further documents are booked.
        ASSERT_EQ(ksb::standin::bookDocument(db(), 1, b), QString());
    }
    // The stored grids of both returns go first and are then filled again from the bookings, so
    // this has to follow the loop above.
    exec(QStringLiteral("DELETE FROM btwad WHERE dossierid = 1 AND volgnr IN (1, 2)"));
    ksb::standin::fillReturnGrids(db(), 1, 1, day(6, 1), day(6, 30), false);
    ksb::standin::fillReturnGrids(db(), 1, 2, day(10, 1), day(12, 31), false);
}

void ReturnFixture::readParameters()
{
    // The bookings come before the reads; each read must report true, and the first that does not
    // ends the method.
    bookFixedReturns();
    ASSERT_TRUE(dm->LeesDOSPar(true, false, false, false, true, false, false, false, false, false, false));
    ASSERT_TRUE(dm->LeesKSBPar(false, false, true, false, false));
    ASSERT_TRUE(dm->LeesBJtabellen(false, false, true, false, false));
}

void ReturnFixture::exec(const QString &sql, const QVariantList &values)
{
    QSqlQuery q(db());
    q.prepare(sql);
    // The values fill the question marks by position, so their order must follow the statement.
    for (const QVariant &v : values)
        q.addBindValue(v);
    // A failed ASSERT leaves this method only: the caller runs on while the test counts as failed.
    // The statement is printed to tell which one it was.
    ASSERT_TRUE(q.exec()) << sql.toStdString();
}

std::unique_ptr<TKSB3020Form> ReturnFixture::openReturn(int volgnr)
{
    // The columns are read by position below, so a change in the select list must be carried
    // through to the indexes 0 to 8.
    QSqlQuery q(db());
    q.prepare(QStringLiteral("SELECT jaar, kw, status, oms, nihil, restit, payment, comment, opm FROM btwah "
                             "WHERE dossierid = 1 AND volgnr = ?"));
    q.addBindValue(volgnr);
    // EXPECT rather than ASSERT, because ASSERT cannot be used in a method that returns a value.
    // Without a row the failure is recorded and the form is still opened, on zeros and empty
    // texts.
    EXPECT_TRUE(q.exec() && q.next());
    auto form = std::make_unique<TKSB3020Form>(dm.get());
    form->OpenAangifte(volgnr, q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toString(),
                       q.value(4).toBool(), q.value(5).toBool(), q.value(6).toBool(), q.value(7).toString(),
                       q.value(8).toString());
    return form;
}

QString ReturnFixture::hubKey(const char *kind, int kw)
{
    // kw goes in without padding: "BTWA" and 31 give BTWA202631 in 2026, the form VatDocKey uses
    // for periods of two digits.
    return QStringLiteral("%1%2%3").arg(QLatin1String(kind)).arg(QDate::currentDate().year()).arg(kw);
}

QTreeWidgetItem *ReturnFixture::selectInHub(TKSB3500bForm &w, const QString &key)
{
    QTreeWidgetItem *node = w.FindNode(key);
    // An unknown key is recorded as a failure and returned as null, with the hub's current entry
    // left as it was.
    EXPECT_TRUE(node) << key.toStdString();
    if (node)
        w.TV->setCurrentItem(node);
    return node;
}

bool ReturnFixture::makeThroughTheHub(TKSB3500bForm &w, const char *kind, const char *dialog, int kw, int statusChoice)
{
    selectInHub(w, hubKey(kind, kw));
    // The button's state is read after the selection, since it belongs to the entry that is
    // current. False here means that nothing was clicked and no answers were registered.
    if (!w.BTNtoevoegen->isEnabled())
        return false;
    // Both answers are registered before the click, because the dialogs open while it is being
    // handled. statusChoice is captured by value for the same reason: the handler runs later.
    Presenter::instance().answerAlways(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNja")));
    Presenter::instance().answer(QLatin1String(dialog), [statusChoice](QDialog &d) {
        // A dialog without this combo box is simply left at its own choice.
        if (auto *status = d.findChild<QComboBox *>(QStringLiteral("CBstatus")))
            status->setCurrentIndex(statusChoice);
        Presenter::click(d, QStringLiteral("BTNcontrole"));
        Presenter::click(d, QStringLiteral("BTNok"));
    });
    QTest::mouseClick(w.BTNtoevoegen, Qt::LeftButton);
    // The entry is looked up again at each poll instead of keeping a pointer to it, as the tree
    // may be rebuilt when the job ends. The entry must exist, for its text is read without a null
    // check.
    return waitFor([&] { return w.FindNode(hubKey(kind, kw))->text(1).contains(QStringLiteral("is opgemaakt")); });
}

const QMap<QString, double> &ReturnFixture::quarterDocumentsGrids()
{
    // The VAT grids follow from the bases: 54 is 420 + 60 (2,000 at 21 % and 1,000 at 6 %), 59 is
    // 210 + 30 (1,000 at 21 % and 500 at 6 %), and 64 is 63 (300 at 21 %).
    static const QMap<QString, double> grids{{QStringLiteral("01"), 1000}, {QStringLiteral("03"), 2000},
                                             {QStringLiteral("49"), 300},  {QStringLiteral("54"), 480},
                                             {QStringLiteral("59"), 240},  {QStringLiteral("64"), 63},
                                             {QStringLiteral("81"), 1000}, {QStringLiteral("82"), 500},
                                             {QStringLiteral("46"), 1500}};
    return grids;
}

QMap<QString, double> ReturnFixture::addedTo(QMap<QString, double> sums, const QMap<QString, double> &added)
{
    // A grid that is only in `added` starts from 0. Rounding keeps the sums comparable with ==:
    // 0.1 + 0.2 becomes 0.3 and not 0.30000000000000004. `sums` is a copy, so the caller's map
    // does not change.
    for (auto it = added.cbegin(); it != added.cend(); ++it)
        sums[it.key()] = std::round((sums.value(it.key()) + it.value()) * 100) / 100;
    return sums;
}

QMap<QString, double> ReturnFixture::bookedGrids(const QDate &from, const QDate &to, const QString &klnr)
{
    QMap<QString, double> out;
    // In SQL a comparison of NULL with '' is not true, so a null relation would filter out all
    // rows instead of none.
    const QString relation = klnr.isEmpty() ? QStringLiteral("") : klnr; // bound as text, never as NULL
    // Grid and sum come back as one text, such as "03 2000.0", and are split at the blank. The
    // upper bound is the day after `to`, so bookings with a time on the last day still count.
    for (const QString &row :
         column(QStringLiteral("SELECT g.rooster || ' ' || ROUND(SUM(g.bbasis), 2) FROM doc_grids g JOIN doc_headers h ON "
                               "h.dossierid = g.dossierid AND h.bjnr = g.bjnr AND h.soortdoc = g.soortdoc AND h.dagb = "
                               "g.dagb AND h.volgnr = g.volgnr WHERE g.dossierid = 1 AND h.status = 2 AND h.bdatum >= ? "
                               "AND h.bdatum < ? + 1 AND (? = '' OR h.klnr = ?) GROUP BY g.rooster"),
                {ksb::rtl::dateToDateTime(from), ksb::rtl::dateToDateTime(to), relation, relation}))
        if (std::abs(row.section(u' ', 1).toDouble()) >= 0.005)
            out.insert(row.section(u' ', 0, 0), row.section(u' ', 1).toDouble());
    return out;
}

void ReturnFixture::declareFirstQuarter(TKSB3500bForm &w, const QMap<QString, double> &expected,
                                        const QMap<QString, double> &added, double icSupplied)
{
    const int year = QDate::currentDate().year();
    ASSERT_TRUE(makeThroughTheHub(w, "BTWA", "KSB3010Form", 31));
    EXPECT_FALSE(w.FindNode(hubKey("BTWA", 31))->text(1).contains(QStringLiteral("Voorlopige")));
    // The number is looked up by year and period, as the hub does not hand it back; the queries
    // below depend on it.
    const QString volgnr = column(QStringLiteral("SELECT volgnr FROM btwah WHERE jaar = ? AND kw = 31"), {year}).value(0);
    // Grid 91 and amounts under half a cent are left out on this side, so `expected` must not hold
    // them either: the maps are compared whole.
    QMap<QString, double> declared;
    for (const QString &row : column(QStringLiteral("SELECT rooster || ' ' || bbasis FROM btwad WHERE volgnr = ? AND "
                                                    "rooster <> '91' AND ABS(bbasis) >= 0.005"),
                                     {volgnr}))
        declared.insert(row.section(u' ', 0, 0), row.section(u' ', 1).toDouble());
    EXPECT_EQ(declared, expected);

    // Checked and written to its file, which the schema takes whole.
    Presenter::instance().answerAlways(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNok")));
    // The entry is selected again after the refresh, before the state of the check button is read.
    w.RefreshDocs();
    selectInHub(w, hubKey("BTWA", 31));
    ASSERT_TRUE(w.BTNcontroleren2->isEnabled());
    QTest::mouseClick(w.BTNcontroleren2, Qt::LeftButton);
    // The return must stand at status 1 before the export; the messages shown so far are printed
    // if it does not.
    ASSERT_EQ(column(QStringLiteral("SELECT status FROM btwah WHERE volgnr = ?"), {volgnr}), QStringList{QStringLiteral("1")})
        << messages().join(u'|').toStdString();
    ClientVar::MapBTWAangifte = dir.filePath(QStringLiteral("Aangiften"));
    const QString path = dir.filePath(QStringLiteral("uit/q1"));
    // The path is typed without an extension, while the file is then read with .xml behind it. The
    // handler may capture by reference, since it runs during the click below.
    Presenter::instance().answer(QStringLiteral("EditParamsForm"), [&](QDialog &d) {
        Presenter::setText(d, QStringLiteral("EDfname"), path);
        Presenter::click(d, QStringLiteral("BTNOk"));
    });
    QTest::mouseClick(w.BTNexporterenXML2, Qt::LeftButton);
    QFile written(path + QStringLiteral(".xml"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << messages().join(u'|').toStdString();
    const QByteArray xml = written.readAll();
    // `added` only says which grids to look for; the amount comes from `expected`, which includes
    // what was booked before. The quote and the "<" enclose the amount, so 480.00 does not match
    // inside 1480.00.
    for (auto it = added.cbegin(); it != added.cend(); ++it)
        EXPECT_TRUE(xml.contains(QStringLiteral("GridNumber=\"%1\">%2<")
                                     .arg(it.key())
                                     .arg(expected.value(it.key()), 0, 'f', 2)
                                     .toLatin1()))
            << it.key().toStdString();
    using namespace ksb::declarations::test;
    if (haveSchemas())
        EXPECT_EQ(verdict(xml, QStringLiteral("intervat/NewTVA-in_v0_9.xsd")), QString());

    // The IC listing of the quarter, made through the hub, holds the supply.
    exec(QStringLiteral("DELETE FROM iclh WHERE jaar = ? AND kw = 31"), {year});
    w.RefreshDocs();
    // This registers BTNja for the message boxes again, after the BTNok used for checking and
    // exporting.
    ASSERT_TRUE(makeThroughTheHub(w, "ICL", "KSB3301Form", 31));
    // One row per code comes back, so any code besides L for this customer fails the comparison. A
    // supply of 1,500 is expected as "L 1500.00".
    EXPECT_EQ(column(QStringLiteral("SELECT d.iccode || ' ' || printf('%.2f', SUM(d.bedrag)) FROM icld d JOIN iclh h ON "
                                    "h.dossierid = d.dossierid AND h.volgnr = d.volgnr WHERE h.jaar = ? AND h.kw = 31 AND "
                                    "d.klnr = '000001/000' GROUP BY d.iccode"),
                     {year}),
              QStringList{QStringLiteral("L %1").arg(icSupplied, 0, 'f', 2)});
}
