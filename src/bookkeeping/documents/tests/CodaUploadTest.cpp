// The watch-folder upload window against the stand-in: the count changes nothing, "Ok"
// unpacks and sends every statement file byte for byte, accepted files become ".old", a
// refused one stays and is logged, and the server's check is queued afterwards.
#include "CODA.h"
#include "DemoDossierFixture.h"

#include "ClientVar.h"
#include "DMForm.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <zip.h>

using namespace ClientVar;

namespace {

// Drives the upload window from counting to closing, with a temporary directory as its watch
// folder. The first test fills that folder, points the CodaOms and CodaPar1 globals at it and lets
// the form count, unpack and upload; it then compares the folder, the coda_files table, the log
// memo and the agsm queue. The second test gives the same globals unusable folders and only
// counts. Both globals outlive a form, so they are set before a form is built and emptied in the
// teardown.
class CodaUpload : public DemoDossierFixture {
protected:
    void TearDown() override
    {
        CodaOms.clear();
        CodaPar1.clear();
        DemoDossierFixture::TearDown();
    }
    void write(const QString &name, const QByteArray &data)
    {
        QFile f(QDir(watch.path()).filePath(name));
        // A failed ASSERT leaves this helper alone, not the test that called it; the test would
        // run on without the file.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    }
    QStringList files() { return QDir(watch.path()).entryList(QDir::Files, QDir::Name); }

    QTemporaryDir watch;
};

TEST_F(CodaUpload, SendsEveryStatementFileAndKeepsTheRefusedOne)
{
    CodaOms = watch.path();
    CodaPar1 = QStringLiteral("COD");
    write(QStringLiteral("x.cod"), "0000001\r\nfirst\r\n");
    write(QStringLiteral("empty.COD"), QByteArray());
    write(QStringLiteral("note.txt"), "not a statement");
    {
        int error = 0;
        zip_t *z = zip_open(QFile::encodeName(QDir(watch.path()).filePath(QStringLiteral("a.zip"))).constData(),
                            ZIP_CREATE | ZIP_TRUNCATE, &error);
        // Static because zip_source_buffer keeps the pointer and the bytes are read at zip_close.
        // The size leaves out the closing zero: 8 - 1 = 7 bytes are stored.
        static const char second[] = "second\n";
        zip_file_add(z, "sub/y.cod", zip_source_buffer(z, second, sizeof second - 1, 0), 0);
        ASSERT_EQ(zip_close(z), 0);
    }
    TCodaForm form(dm.get());
    // Three is x.cod, empty.COD and the one entry inside a.zip; note.txt does not match "COD".
    EXPECT_EQ(form.NewCodaFiles(), 3);
    EXPECT_TRUE(form.LBLstart->text().startsWith(QLatin1String("Er zijn 3 nieuw(e) CODA bestanden")));
    EXPECT_EQ(files(), (QStringList{QStringLiteral("a.zip"), QStringLiteral("empty.COD"), QStringLiteral("note.txt"),
                                    QStringLiteral("x.cod")}));

    form.show();
    QTest::mouseClick(form.BTNok, Qt::LeftButton);
    EXPECT_FALSE(form.BTNok->isEnabled());
    // The upload may still run when the click returns, so the new button caption is awaited before
    // the folder, table and log are read.
    ASSERT_TRUE(waitFor([&] { return form.BTNcancel->text() == QLatin1String("Sluiten"); }, 20000));
    EXPECT_FALSE(form.IsUploading);

    // The entry "sub/y.cod" ends up without its directory, and a.zip is gone once unpacked.
    EXPECT_EQ(files(), (QStringList{QStringLiteral("empty.COD"), QStringLiteral("note.txt"), QStringLiteral("x.old"),
                                    QStringLiteral("y.old")}));
    EXPECT_EQ(column(QStringLiteral("SELECT CAST(codadata AS TEXT) FROM coda_files WHERE dossierid = 1 AND status = 0 "
                                    "ORDER BY filename")),
              (QStringList{QStringLiteral("0000001\r\nfirst\r\n"), QStringLiteral("second\n")}));
    const QString log = form.MEMOlog->toPlainText();
    EXPECT_TRUE(log.contains(QLatin1String("SUCCES : uploaden van bestand \"x.cod\""))) << log.toStdString();
    EXPECT_TRUE(log.contains(QLatin1String("FOUT bij uploaden van bestand \"empty.COD\"\n - Het bestand is leeg.")))
        << log.toStdString();
    // The server's check of the received files was queued.
    EXPECT_FALSE(column(QStringLiteral("SELECT agsmid FROM agsm WHERE method = 1300")).isEmpty());
    QTest::mouseClick(form.BTNcancel, Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(CodaUpload, CountsNothingWithoutAUsableFolder)
{
    // An empty name, a missing folder and the home directory. The pattern "*" makes sure that a
    // zero comes from the folder and not from the file extension.
    for (const QString &folder : {QString(), QDir(watch.path()).filePath(QStringLiteral("missing")), QDir::homePath()}) {
        CodaOms = folder;
        CodaPar1 = QStringLiteral("*");
        TCodaForm form(dm.get());
        EXPECT_EQ(form.NewCodaFiles(), 0) << folder.toStdString();
    }
}

} // namespace
