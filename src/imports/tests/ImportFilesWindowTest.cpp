// The import files window against the demo stand-in, driven as a user would: the files of
// the kind with their status, the selection, opening, deleting one or the finished ones,
// the spreadsheet import and the XML upload behind the key check.
#include "ImportsFixture.h"

#include "ClientVar.h"
#include "IMP1000.h"
#include "IMP1002.h"
#include "IMP1010.h"
#include "Presenter.h"

#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using ksb::ui::Presenter;
using namespace ClientVar;

namespace {

class ImportFilesWindow : public ImportsFixture {
protected:
    // One "oms|CFstatus" text per record in table order, such as "Aankopen maart|Nieuw
    // Importbestand", so one comparison covers content, status and sorting. A table that is not
    // open gives an empty list.
    QStringList descriptions()
    {
        QStringList out;
        auto &t = list->CDSh;
        if (!t.Active())
            return out;
        // The loop moves the table's own cursor, which the window works with too, so the position
        // is kept here and put back after the loop.
        const int at = t.RecNo();
        for (t.First(); !t.Eof(); t.Next())
            out << t.FieldByName(QStringLiteral("oms")).AsString() + QLatin1Char('|')
                       + t.FieldByName(QStringLiteral("CFstatus")).AsString();
        t.SetRecNo(at);
        return out;
    }
    // Writes the bytes under the fixture's directory and returns the full path. The file is
    // closed, and so flushed, when f goes out of scope, before the caller uses the path.
    QString file(const char *name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(QLatin1String(name));
        QFile f(path);
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which does not compile
        // in a function that returns a QString.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
};

} // namespace

TEST_F(ImportFilesWindow, ListsTheFilesOfTheKindNewestFirstWithTheirStatus)
{
    auto *w = openList("A");
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Importeren Aankoopdocumenten"));
    screenshot(w, "import-files");
    EXPECT_EQ(descriptions(), (QStringList{QStringLiteral("Aankopen maart|Nieuw Importbestand"),
                                           QStringLiteral("Aankopen van het webportaal|Bezig met verwerken..."),
                                           QStringLiteral("Aankopen uit de kassa (januari)|Succesvol verwerkt !")}));
    // An invalid variant for the text and an icon for the decoration: the same pair that
    // StatusIconModel::data gives for column 0.
    EXPECT_EQ(w->GRIDh->model()->index(0, 0).data(Qt::DisplayRole), QVariant()) << "the status is an icon only";
    EXPECT_FALSE(w->GRIDh->model()->index(0, 0).data(Qt::DecorationRole).isNull());
    for (QPushButton *b : {w->BTNopenen, w->BTNVerwijderen, w->BTNImpExcell, w->BTNuploadxml, w->BTNdeletestatus2})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_FALSE(w->BTNftp->isEnabled());
    // Only the finished ones.
    w->CBsel->setCurrentIndex(3);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user, so the
    // test emits it to make the window read the new selection.
    emit w->CBsel->activated(3);
    EXPECT_EQ(descriptions(), QStringList{QStringLiteral("Aankopen uit de kassa (januari)|Succesvol verwerkt !")});

    // Another kind keeps the layout's caption; on an empty list only the import stays.
    list.reset();
    // The pointer from the first openList does not survive the reset, so w is assigned anew before
    // it is used.
    w = openList("X");
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Importen documenten"));
    EXPECT_TRUE(descriptions().isEmpty());
    EXPECT_FALSE(w->BTNopenen->isEnabled());
    EXPECT_FALSE(w->BTNVerwijderen->isEnabled());
    EXPECT_TRUE(w->BTNImpExcell->isEnabled());
    // Both keys act on a current file, and there is none. An empty history shows that neither a
    // question nor a window came up.
    QTest::keyClick(w, Qt::Key_Delete);
    QTest::keyClick(w, Qt::Key_F2);
    EXPECT_TRUE(Presenter::instance().history().isEmpty()) << "nothing asked, nothing opened";
}

TEST_F(ImportFilesWindow, OpensTheReviewAndDeletesOneOrTheFinishedFiles)
{
    auto *w = openList("A");
    // The cursor decides which file OpenFile takes; the title checked below carries the
    // description of this record.
    w->CDSh.Locate(QStringLiteral("oms"), QStringLiteral("Aankopen van het webportaal"));
    QWidget *review = w->OpenFile();
    ASSERT_TRUE(review);
    EXPECT_EQ(static_cast<TIMP1010Form *>(review)->LBLtitel->text(),
              QStringLiteral("Aankoopdocumenten : Aankopen van het webportaal"));
    review->close();

    // The finished ones go, whatever the selection shows.
    messages();
    // Index 1 is a selection other than the finished files (index 3), so the delete below cannot
    // depend on what the list shows.
    w->CBsel->setCurrentIndex(1);
    emit w->CBsel->activated(1);
    // The question comes up during the click, so its answer has to be registered before the click.
    // Each delete below gets its own call.
    const auto yes = [] {
        Presenter::instance().answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNja")));
    };
    yes();
    w->BTNdeletestatus2->click();
    // Kind A starts with three files, one of them finished, so two remain.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM ksbimp WHERE dossierid = 1 AND soortdoc = 'A'")),
              QStringLiteral("2"));
    // One file after the question; a viewer's delete is refused and shown.
    w->CBsel->setCurrentIndex(0);
    emit w->CBsel->activated(0);
    // The right is taken away while the window is open, so the refusal comes as the answer to the
    // delete itself.
    setLevel(1);
    yes();
    QTest::keyClick(w, Qt::Key_Delete);
    const QStringList shown = messages();
    // The count runs from the messages() call before the first delete, so the refusal is the third
    // and last text. The ASSERT keeps at(2) within range.
    ASSERT_EQ(shown.size(), 3) << shown.join(u'|').toStdString();
    EXPECT_TRUE(shown.at(2).contains(QStringLiteral("FOUT : Verwijderen niet mogelijk")));
    EXPECT_TRUE(shown.at(2).contains(QStringLiteral("onvoldoende rechten")));
    setLevel(3);
    // The same file again, now with enough rights: the count goes from two to one, in the database
    // and in the list that was read again.
    yes();
    w->BTNVerwijderen->click();
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM ksbimp WHERE dossierid = 1 AND soortdoc = 'A'")),
              QStringLiteral("1"));
    EXPECT_EQ(w->CDSh.RecordCount(), 1);
}

TEST_F(ImportFilesWindow, UploadsAnXmlImportFileBehindTheKeyCheck)
{
    auto *w = openList("A");
    // The documents table in its XML form stands in for the suite's own import format.
    ksb::memtable::TFDMemTable table;
    // Three text columns of width 10 are enough for one document; the upload only has to find a
    // table in XML form.
    for (const char *f : {"doc", "dagb", "klnr"})
        table.AddField(QLatin1String(f), ksb::memtable::FieldType::String, 10);
    table.Open();
    table.Append();
    table.FieldByName(QStringLiteral("doc")).SetAsString(QStringLiteral("XML-1"));
    table.FieldByName(QStringLiteral("dagb")).SetAsString(QStringLiteral("AANK"));
    table.Post();
    // The extension is in capitals, so the 200 below also shows that its case does not matter.
    const QString upper = file("import.XML", table.SaveToBytes(ksb::memtable::TFDStorageFormat::sfXML));
    // Here ".xml" is in the middle of the name and the real extension is ".txt", which has to be
    // refused.
    const QString text = file("import.xml.txt", "<x/>");
    const QString missing = dir.filePath(QStringLiteral("weg.xml"));
    QStringList log;
    // The handler runs while the click on BTNuploadxml below is still busy, so the locals it
    // captures by reference are alive. Its reject() ends the dialog and lets that click return.
    Presenter::instance().answer(QStringLiteral("IMP1002Form"), [&](QDialog &d) {
        auto &u = static_cast<TIMP1002Form &>(d);
        EXPECT_EQ(u.CurrSoortDoc, QStringLiteral("A"));
        // In this order: uploaded (200), wrong extension (400), right extension but no such file
        // (999), and no name at all (400).
        for (const QString &name : {upper, text, missing, QString()}) {
            u.EDfname->setText(name);
            u.BTNupload->click();
            log << QString::number(u.HTTPLastStatusCode);
        }
        log << u.MEMOr->toPlainText().split(QLatin1Char('\n'));
        screenshot(&d, "import-xml-upload");
        d.reject();
    });
    w->BTNuploadxml->click();
    // Four status codes and then four lines of the memo, one per attempt, so the memo starts at
    // index 4. If the handler never ran, the log is empty and the ASSERT stops before at() goes
    // out of range.
    ASSERT_EQ(log.size(), 4 + 4) << log.join(u'|').toStdString();
    EXPECT_EQ(log.mid(0, 4), (QStringList{QStringLiteral("200"), QStringLiteral("400"), QStringLiteral("999"),
                                          QStringLiteral("400")}));
    EXPECT_TRUE(log.at(4).endsWith(QStringLiteral(" : Upload Quarnel XML bestand succesvol")));
    EXPECT_TRUE(log.at(5).endsWith(QStringLiteral(" : FOUT : Geen XML bestand")));
    EXPECT_TRUE(log.at(6).contains(QStringLiteral(" : FOUT : XML bestand kon niet worden opgeladen : ")));
    EXPECT_TRUE(log.at(4).startsWith(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")))) << "with date and time";
    // The list was read again and shows the new file on top.
    EXPECT_TRUE(w->CDSh.FieldByName(QStringLiteral("oms")).AsString().startsWith(QStringLiteral("XML-bestand van ")));
    EXPECT_EQ(w->CDSh.FieldByName(QStringLiteral("eigenaar")).AsString(), QStringLiteral("demo"));

    // Without a key that allows uploads no window opens.
    sql(QStringLiteral("UPDATE dosapi SET kind = 0 WHERE dossierid = 1"));
    // Drops the texts shown so far, so the comparison below sees just the one that this click
    // causes.
    messages();
    w->BTNuploadxml->click();
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Geen API key beschikbaar of geen rechten om documenten te uploaden")});
}
