// The dossier images: adding several pictures at once (their file names, extension in any
// case, other files skipped), a picture downloaded once and shown again from the cache,
// the cache read again after a replacement, a delete asked first, and a name that would
// lead outside the temporary folder.
#include "DOS9050.h"
#include "DossierSettingsFixture.h"

#include "ClientVar.h"
#include "StandinServer.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QTest>

#include <atomic>

using ksb::ui::Presenter;

namespace {

class Images : public DossierSettingsFixture {
protected:
    // The registered handler is fetched before its name is given to the counting one. The lambda
    // keeps its own copy of it and passes the call on, so the download still answers as before and
    // the counter is the one difference.
    void prepareServer() override
    {
        const auto download = server->handler(QStringLiteral("D_BMP_Download"));
        server->addHandler(QStringLiteral("D_BMP_Download"), [this, download](ksb::standin::Call &c) {
            ++downloads;
            download(c);
        });
    }
    void SetUp() override
    {
        DossierSettingsFixture::SetUp();
        // The trailing slash is part of the value, so a file name can be put straight behind it.
        // The last test therefore takes the canonical folder, which has no such slash, and adds
        // one itself.
        ClientVar::TempFolder = dir.filePath(QStringLiteral("temp")) + QLatin1Char('/');
        QDir().mkpath(ClientVar::TempFolder);
        // The list is loaded here, before a test builds its window on dm. A test that inserts rows
        // by SQL afterwards has to load again, as the last test does.
        dm->LoadDOSafbeeldingen();
    }
    // A picture file of that size in the fixture's folder.
    QString picture(const QString &name, int width, int height)
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        const QString path = dir.filePath(QStringLiteral("in/") + name);
        QDir().mkpath(dir.filePath(QStringLiteral("in")));
        // The format follows the extension and ignores case: Logo.PNG is written as PNG, and a
        // name without .jpg becomes PNG too.
        const bool jpeg = name.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive);
        // EXPECT is needed here, because the ASSERT macros return without a value and this
        // function returns a path.
        EXPECT_TRUE(image.save(path, jpeg ? "JPG" : "PNG"));
        return path;
    }
    // The file dialog answers these files of the "in" folder.
    void chooseFiles(const QStringList &names)
    {
        const QString folder = dir.filePath(QStringLiteral("in"));
        // This registers the answer; the dialog opens later, when a test presses a key or button.
        // Folder and names are captured by value because this function has returned by then.
        Presenter::instance().answer(QStringLiteral("OpenDialog"), [folder, names](QDialog &d) {
            auto &fd = static_cast<QFileDialog &>(d);
            EXPECT_EQ(fd.fileMode(), QFileDialog::ExistingFiles);
            QStringList quoted;
            // Several files go into the name field as quoted full paths with spaces between them,
            // for example "<folder>/a.png" "<folder>/b.jpg". The quotes keep a path with a space
            // in one piece.
            for (const QString &n : names)
                quoted << QLatin1Char('"') + folder + QLatin1Char('/') + n + QLatin1Char('"');
            // The dialog leaves a focused name field as it is.
            if (QWidget *focus = QApplication::focusWidget())
                focus->clearFocus();
            fd.selectFile(quoted.join(QLatin1Char(' ')));
            d.accept();
        });
    }
    static QStringList names(const TDOS9050Form &w)
    {
        QStringList out;
        for (int i = 0; i < w.LBAfbeeldingen->count(); ++i)
            out << w.LBAfbeeldingen->item(i)->text();
        return out;
    }
    // Atomic, so the count stays right if the server runs its handler on another thread than the
    // test.
    std::atomic<int> downloads{0};
};

TEST_F(Images, SeveralPicturesAreAddedUnderTheirFileNames)
{
    // The widths 40, 30 and 64 differ from each other and from the 200 and 160 of the two existing
    // images, so the stored bwidth tells which file ended up in which row.
    picture(QStringLiteral("a.png"), 40, 20);
    picture(QStringLiteral("b.jpg"), 30, 30);
    picture(QStringLiteral("Logo.PNG"), 64, 32);
    QFile text(dir.filePath(QStringLiteral("in/notes.txt")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("geen afbeelding");
    text.close();
    TDOS9050Form w(dm.get(), nullptr);
    EXPECT_EQ(names(w), (QStringList{QStringLiteral("Handtekening.png"), QStringLiteral("Logo.png")}));
    chooseFiles({QStringLiteral("a.png"), QStringLiteral("b.jpg"), QStringLiteral("Logo.PNG"), QStringLiteral("notes.txt")});
    press(w.LBAfbeeldingen, Qt::Key_Insert);
    // Four files are chosen and three rows are added, as notes.txt is passed over. Logo.PNG and
    // Logo.png stay two rows because the names differ in case. Capitals sort before small letters,
    // which puts Logo.PNG first. The middle figure is btype: 1 for the PNG files, 0 for the JPEG.
    EXPECT_EQ(column(QStringLiteral("SELECT naam || ':' || btype || ':' || bwidth FROM dosbmp WHERE dossierid = 1 ORDER BY naam")),
              (QStringList{QStringLiteral("Handtekening.png:1:200"), QStringLiteral("Logo.PNG:1:64"), QStringLiteral("Logo.png:1:160"),
                           QStringLiteral("a.png:1:40"), QStringLiteral("b.jpg:0:30")}));
    EXPECT_EQ(names(w).size(), 5);
    EXPECT_EQ(dm->SLDOSbmp.Count(), 5) << "the cache read again";

    // Cancelling still reads the list again.
    sql(QStringLiteral("DELETE FROM dosbmp WHERE naam = 'a.png'"));
    Presenter::instance().answer(QStringLiteral("OpenDialog"), Presenter::cancel());
    QTest::mouseClick(w.BTNinsert, Qt::LeftButton);
    // The row was deleted behind the window's back, so 5 - 1 = 4 can appear here just because the
    // list was read again after the cancel.
    EXPECT_EQ(names(w).size(), 4);
}

TEST_F(Images, APictureIsDownloadedOnceAndAReplacementShowsAfresh)
{
    TDOS9050Form w(dm.get(), nullptr);
    ASSERT_EQ(downloads.load(), 1) << "the first image shown";
    EXPECT_FALSE(w.IMGpreview->pixmap().isNull());
    // The window opened on row 0, which cost the first download. Of the rows 1, 0, 1 chosen here,
    // the first visit to row 1 adds one; the other two visits must come from the cache, giving 2.
    w.LBAfbeeldingen->setCurrentRow(1);
    w.LBAfbeeldingen->setCurrentRow(0);
    w.LBAfbeeldingen->setCurrentRow(1);
    EXPECT_EQ(downloads.load(), 2) << "each image once";

    // Replacing Logo.png (current) with a picture of another size: the old copy is not used.
    const QString logo = w.PreviewFile;
    picture(QStringLiteral("nieuw.png"), 20, 10);
    chooseFiles({QStringLiteral("nieuw.png")});
    press(w.LBAfbeeldingen, Qt::Key_F2);
    EXPECT_EQ(column(QStringLiteral("SELECT bwidth FROM dosbmp WHERE dossierid = 1 AND naam = 'Logo.png'")),
              QStringList{QStringLiteral("20")});
    w.LBAfbeeldingen->setCurrentRow(1);
    // Same path, new content: the file was 160 wide before the replacement and is 20 now. A cached
    // copy left in place would still give the old width.
    EXPECT_EQ(QImage(w.PreviewFile).width(), 20);
    EXPECT_EQ(w.PreviewFile, logo);
}

TEST_F(Images, DeletingAsksFirst)
{
    TDOS9050Form w(dm.get(), nullptr);
    // One No is queued, for the first Delete. The second Delete finds no queued answer and goes
    // through, so the presenter's default confirms the question.
    Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNnee")));
    press(w.LBAfbeeldingen, Qt::Key_Delete);
    EXPECT_EQ(names(w).size(), 2);
    press(w.LBAfbeeldingen, Qt::Key_Delete);
    EXPECT_EQ(names(w), QStringList{QStringLiteral("Logo.png")});
    EXPECT_EQ(messages(), (QStringList{QStringLiteral("Afbeelding \"Handtekening.png\" verwijderen ?"),
                                       QStringLiteral("Afbeelding \"Handtekening.png\" verwijderen ?")}));
    // With the list empty there is no current image. Delete and F2 must then end without a dialog,
    // which the empty history proves.
    sql(QStringLiteral("DELETE FROM dosbmp"));
    press(w.LBAfbeeldingen, Qt::Key_F5);
    EXPECT_FALSE(w.BTNdelete->isEnabled());
    press(w.LBAfbeeldingen, Qt::Key_Delete);
    press(w.LBAfbeeldingen, Qt::Key_F2);
    EXPECT_TRUE(Presenter::instance().takeHistory().isEmpty());
}

TEST_F(Images, ANameWithAFolderStaysInTheTemporaryFolder)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    QSqlQuery q(db());
    // The picture bytes and the list entry are in separate tables that share dossierid and naam,
    // so both inserts need exactly the same odd name.
    q.prepare(QStringLiteral("INSERT INTO dosbmpcontent (dossierid, naam, soort, content) VALUES (1, '../../a/boos', 0, ?)"));
    q.addBindValue(png);
    ASSERT_TRUE(q.exec());
    sql(QStringLiteral("INSERT INTO dosbmp (dossierid, volgnr, naam, btype) VALUES (1, 9, '../../a/boos', 1)"));
    dm->LoadDOSafbeeldingen();
    TDOS9050Form w(dm.get(), nullptr);
    ASSERT_EQ(names(w).first(), QStringLiteral("../../a/boos"));
    const QString file = w.LoadImg();
    ASSERT_FALSE(file.isEmpty());
    // The canonical path has its ".." parts and links resolved, so this compares where the file
    // really is. The added slash keeps a neighbour such as "temp2" from passing as "temp". A file
    // that doesn't exist gives an empty path and fails as well.
    EXPECT_TRUE(QFileInfo(file).canonicalFilePath().startsWith(QDir(ClientVar::TempFolder).canonicalPath() + QLatin1Char('/')))
        << file.toStdString();
    // Width 8 shows that the file holds the inserted picture and is not just an empty file at an
    // acceptable path.
    EXPECT_EQ(QImage(file).width(), 8);
}

} // namespace
