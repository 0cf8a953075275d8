// The tab "Bestanden" of the relations window: the files of the current relation under
// the dossier's categories, uploaded, renamed and deleted against the stand-in.
#include "DOS1000.h"
#include "EditParams.h"
#include "MailingFixture.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

using ksb::ui::Presenter;

namespace {

// Files the desktop was asked to open.
class DesktopOpens : public QObject {
    Q_OBJECT
public:
    // QDesktopServices keeps one handler per scheme for the whole process and calls the slot by
    // its name, so the "open" string must stay equal to the slot below. While this object lives,
    // each openUrl on a local file lands here and no real program starts.
    DesktopOpens() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    // The handler table outlives this object, so the scheme is given back here and a later test
    // does not inherit the recording.
    ~DesktopOpens() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QStringList opened;
public slots:
    // Only the suffix is kept, without its dot: a copy ending in ".txt" is recorded as "txt". The
    // test can then compare without knowing the name the temp copy was given.
    void open(const QUrl &url) { opened << QFileInfo(url.toLocalFile()).suffix(); }
};

// The tests look at two sides: tree() gives what the window displays and stored() what the
// server's database holds. Comparing both tells a change that was only drawn from one that was
// really saved.
class RelationFilesTab : public MailingFixture {
protected:
    // The window on one customer with its files tab shown.
    void open(TDOS1000Form &w, const QString &klnr)
    {
        // A failed ASSERT leaves only this helper, not the test that called it, and that is also
        // why the helper returns void. The search has to find its one relation before
        // LoadCurrentRelation can work on it.
        ASSERT_EQ(w.ZoekAdres(QStringLiteral("K"), klnr, 2, 0), 1);
        w.LoadCurrentRelation();
        w.SetButtonStates();
        // The page is found through the tree's parent, so the order of the tabs does not matter.
        // When a test calls open() a second time on the same window, the page is already current
        // and this line changes nothing; the tree must then follow from the calls above.
        w.TCadr->setCurrentWidget(w.TVfiles->parentWidget());
    }
    // "category: file, file | category: ..." as the tree shows it.
    static QString tree(const QTreeWidget *t)
    {
        // A category without files still gives its name, a colon and a space, because joining an
        // empty list gives an empty text. Two empty categories in a row therefore read "Andere:  |
        // Contracten:  | ", with two spaces before the bar, and the expected strings depend on
        // that.
        QStringList out;
        for (int i = 0; i < t->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *cat = t->topLevelItem(i);
            QStringList files;
            for (int j = 0; j < cat->childCount(); ++j)
                files << cat->child(j)->text(0);
            out << cat->text(0) + QStringLiteral(": ") + files.join(QStringLiteral(", "));
        }
        return out.join(QStringLiteral(" | "));
    }
    static QTreeWidgetItem *node(QTreeWidget *t, const QString &text)
    {
        // Files are children of the category nodes, so without MatchRecursive only categories
        // would be found. The first match wins, which asks for texts that are unique in the tree;
        // no match gives null.
        const auto found = t->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
    QString stored(const QString &klnr)
    {
        // This reads the server's own database, past the window and its connection. Each file
        // becomes "category:name:bytes" in volgnr order, for example "2:offerte-b.txt:6". The
        // number is pasted into the SQL text, so pass plain literals without quotes.
        QSqlQuery q(server->storage().db());
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT group_concat(cat || ':' || oms || ':' || length(content), ', ') FROM "
                                          "(SELECT * FROM dosadrfiles WHERE kl = 'K' AND klnr = '%1' ORDER BY volgnr)")
                               .arg(klnr)));
        // An aggregate without GROUP BY returns one row even when no file matches; its value is
        // then NULL, which toString() turns into an empty text.
        return q.next() ? q.value(0).toString() : QString();
    }
    QString local(const QString &name, const QByteArray &content)
    {
        // The file is closed when f goes out of scope, so the content is completely written before
        // a caller hands the returned path to an upload.
        const QString path = tmp.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return path;
    }
};

TEST_F(RelationFilesTab, CategoriesWithTheirFilesAndButtonsThatFollowTheNode)
{
    // Both rows are written before the window opens, so its first read finds them. Category 0 is
    // the one shown as "Andere", while 7 has no node of its own. Numbering starts at 2 because
    // contract.txt already holds number 1 for this customer.
    sql(QStringLiteral("INSERT INTO dosadrfiles (dossierid, kl, klnr, volgnr, cat, oms, ext, content) VALUES "
                       "(1, 'K', '000001/000', 2, 0, 'foto.jpg', '.jpg', x'00'), "
                       "(1, 'K', '000001/000', 3, 7, 'oud.pdf', '.pdf', x'00')"));
    TDOS1000Form w(dm.get());
    open(w, QStringLiteral("000001/000"));
    EXPECT_EQ(tree(w.TVfiles), QStringLiteral("Andere: foto.jpg | Contracten: contract.txt | Offertes: "))
        << "a file of a category no longer listed is not shown";
    EXPECT_EQ(w.TVfiles->headerItem()->text(0), QStringLiteral("Categorie"));
    EXPECT_TRUE(w.BTNfile_toevoegen->isEnabled());
    // These three act on a selected file and are checked together. The upload button is kept apart
    // because it needs no file: it is enabled even while a category is the current node.
    const QList<QPushButton *> fileButtons = {w.BTNfile_wijzigen, w.BTNfile_open, w.BTNfile_delete};
    for (QPushButton *b : fileButtons)
        EXPECT_FALSE(b->isEnabled()) << "the first node is a category";
    w.TVfiles->setCurrentItem(node(w.TVfiles, QStringLiteral("contract.txt")));
    for (QPushButton *b : fileButtons)
        EXPECT_TRUE(b->isEnabled());
    w.TVfiles->setCurrentItem(node(w.TVfiles, QStringLiteral("Offertes")));
    for (QPushButton *b : fileButtons)
        EXPECT_FALSE(b->isEnabled());

    // Another relation without files: the categories only.
    open(w, QStringLiteral("000002/000"));
    EXPECT_EQ(tree(w.TVfiles), QStringLiteral("Andere:  | Contracten:  | Offertes: "));
}

TEST_F(RelationFilesTab, TwoFilesUploadedIntoOneCategoryRenamedAndDeleted)
{
    const QString a = local(QStringLiteral("offerte-a.txt"), "eerste offerte");
    const QString b = local(QStringLiteral("offerte-b.txt"), "tweede");
    TDOS1000Form w(dm.get());
    open(w, QStringLiteral("000002/000"));
    auto &p = Presenter::instance();

    // Cancelling the category still reads the tree again.
    sql(QStringLiteral("INSERT INTO dosadrfiles (dossierid, kl, klnr, volgnr, cat, oms, ext, content) VALUES "
                       "(1, 'K', '000002/000', 1, 1, 'intussen.txt', '.txt', x'00')"));
    // An answer has to be queued before the click that opens its dialog, since the click returns
    // only after the dialog has closed. The name given here must match the dialog that will open.
    p.answer(QStringLiteral("EditParamsForm"), [](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Bestand Uploaden"));
        const auto *cat = d.findChild<QComboBox *>(QStringLiteral("CBcat"));
        EXPECT_EQ(cat->count(), 3);
        EXPECT_EQ(cat->itemText(2), QStringLiteral("Andere"));
        static_cast<TEditParamsForm &>(d).BTNCancel->click();
    });
    QTest::mouseClick(w.BTNfile_toevoegen, Qt::LeftButton);
    // intussen.txt was inserted after the window had opened, so it can appear here only through a
    // new read.
    EXPECT_EQ(tree(w.TVfiles), QStringLiteral("Andere:  | Contracten: intussen.txt | Offertes: "));

    // "Offertes" and two files: both stored there, in the chooser's order.
    p.answer(QStringLiteral("EditParamsForm"), [](QDialog &d) {
        // The position in the box is not the stored category. Position 1 is "Offertes" and is
        // stored as 2, while "Andere" comes last in the box at position 2, is stored as 0 and
        // stands first in the tree.
        d.findChild<QComboBox *>(QStringLiteral("CBcat"))->setCurrentIndex(1);
        static_cast<TEditParamsForm &>(d).BTNOk->click();
    });
    // One click on the upload button opens two dialogs in turn, the category and then the file
    // chooser, so both answers are queued before it.
    p.answer(QStringLiteral("OpenDialog"), [&](QDialog &d) {
        auto &f = static_cast<QFileDialog &>(d);
        EXPECT_EQ(f.fileMode(), QFileDialog::ExistingFiles);
        // The names typed below carry no path and are resolved against this directory, so it must
        // be set first.
        f.setDirectory(tmp.path());
        // Both names typed in the name field, as the user picks several files.
        auto *name = f.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_TRUE(name);
        // QFileDialog reads several names from its field when each is quoted and they are
        // separated by a space; unquoted, the text would count as one name.
        name->setText(QStringLiteral("\"offerte-a.txt\" \"offerte-b.txt\""));
        d.accept();
    });
    QTest::mouseClick(w.BTNfile_toevoegen, Qt::LeftButton);
    // The last figures are the byte lengths of the local files: "eerste offerte" is 14 bytes and
    // "tweede" is 6.
    EXPECT_EQ(stored(QStringLiteral("000002/000")), QStringLiteral("1:intussen.txt:1, 2:offerte-a.txt:14, 2:offerte-b.txt:6"));
    EXPECT_EQ(tree(w.TVfiles), QStringLiteral("Andere:  | Contracten: intussen.txt | Offertes: offerte-a.txt, offerte-b.txt"));

    // Renamed through its dialog.
    w.TVfiles->setCurrentItem(node(w.TVfiles, QStringLiteral("offerte-b.txt")));
    p.answer(QStringLiteral("EditParamsForm"), [](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Bestand : offerte-b.txt"));
        Presenter::setText(d, QStringLiteral("EDoms"), QStringLiteral("offerte definitief.txt"));
        static_cast<TEditParamsForm &>(d).BTNOk->click();
    });
    QTest::mouseClick(w.BTNfile_wijzigen, Qt::LeftButton);
    // The renamed file keeps its place behind offerte-a.txt. A plain character sort would put it
    // first, because a space comes before a hyphen, so the order does not follow the names.
    EXPECT_EQ(tree(w.TVfiles),
              QStringLiteral("Andere:  | Contracten: intussen.txt | Offertes: offerte-a.txt, offerte definitief.txt"));

    // Deleted after "Ja"; "Nee" keeps it.
    w.TVfiles->setCurrentItem(node(w.TVfiles, QStringLiteral("offerte-a.txt")));
    p.answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNnee")));
    QTest::mouseClick(w.BTNfile_delete, Qt::LeftButton);
    EXPECT_TRUE(node(w.TVfiles, QStringLiteral("offerte-a.txt")));
    p.answer(QStringLiteral("MessageBoxForm"), Presenter::pressButton(QStringLiteral("BTNja")));
    // Nothing is selected again after "Nee", so this click also relies on the refused deletion
    // leaving offerte-a.txt as the current node.
    QTest::mouseClick(w.BTNfile_delete, Qt::LeftButton);
    EXPECT_EQ(stored(QStringLiteral("000002/000")), QStringLiteral("1:intussen.txt:1, 2:offerte definitief.txt:6"));
    EXPECT_EQ(tree(w.TVfiles), QStringLiteral("Andere:  | Contracten: intussen.txt | Offertes: offerte definitief.txt"));
    // An answer still waiting here would mean that a dialog the test expected never opened.
    EXPECT_EQ(p.pendingScripts(), 0);
}

TEST_F(RelationFilesTab, AViewerCanNeitherUploadNorChangeFiles)
{
    // The level is set before the window is built and its button states are worked out, so both
    // see a viewer.
    ClientVar::KSBLevel = ulViewer;
    TDOS1000Form w(dm.get());
    open(w, QStringLiteral("000001/000"));
    // A file is selected on purpose: on a category node the change and delete buttons would be
    // disabled for everyone and the check would say nothing about the level.
    w.TVfiles->setCurrentItem(node(w.TVfiles, QStringLiteral("contract.txt")));
    for (QPushButton *b : {w.BTNfile_toevoegen, w.BTNfile_wijzigen, w.BTNfile_delete})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    // Called all the same, the actions ask nothing and change nothing.
    w.RenameSelectedFile();
    w.DeleteSelectedFile();
    w.UploadFiles();
    // An empty history shows that none of the three calls opened a dialog, not even a question or
    // a refusal.
    EXPECT_TRUE(Presenter::instance().history().isEmpty());
    EXPECT_EQ(stored(QStringLiteral("000001/000")), QStringLiteral("1:contract.txt:38"));
}

TEST_F(RelationFilesTab, AScriptIsSavedButNeverStartedADocumentOpens)
{
    sql(QStringLiteral("INSERT INTO dosadrfiles (dossierid, kl, klnr, volgnr, cat, oms, ext, content) VALUES "
                       "(1, 'K', '000002/000', 1, 0, 'installeer', '.sh', x'23212f62696e2f73680a'), "
                       "(1, 'K', '000002/000', 2, 0, 'snelkoppeling', '.desktop', x'5b0a'), "
                       "(1, 'K', '000002/000', 3, 0, 'zonder', '', x'00'), "
                       "(1, 'K', '000002/000', 4, 0, 'brief', '.txt', x'41')"));
    // Declared before the window, so the handler is in place before the first file is opened and
    // is removed only after the window is gone.
    DesktopOpens desktop;
    TDOS1000Form w(dm.get());
    open(w, QStringLiteral("000002/000"));
    for (const char *name : {"installeer", "snelkoppeling", "zonder", "brief"}) {
        QTreeWidgetItem *file = node(w.TVfiles, QLatin1String(name));
        ASSERT_TRUE(file) << name;
        w.TVfiles->setCurrentItem(file);
        // The document takes the double-click route and the other three the button, so both ways
        // of opening are used. Emitting the signal directly needs no visible item or mouse
        // position.
        if (QLatin1String(name) == QLatin1String("brief"))
            emit w.TVfiles->itemDoubleClicked(file, 0);
        else
            QTest::mouseClick(w.BTNfile_open, Qt::LeftButton);
    }
    EXPECT_EQ(desktop.opened, QStringList{QStringLiteral("txt")}) << "only the document is opened";
    // All four files are saved, also the three that were not opened: being refused for opening
    // does not stop the copy.
    const QStringList saved = QDir(ClientVar::TempFolder).entryList(QDir::Files);
    EXPECT_EQ(saved.size(), 4) << saved.join(u' ').toStdString();
    // The folder and the name are simply joined, so TempFolder must end in a slash.
    for (const QString &f : saved)
        EXPECT_FALSE(QFileInfo(ClientVar::TempFolder + f).isExecutable()) << f.toStdString();
}

} // namespace

#include "RelationFilesTabTest.moc"
