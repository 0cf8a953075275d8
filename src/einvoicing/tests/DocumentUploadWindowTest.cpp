// The document upload window against the demo stand-in's upload interface, driven as a
// user would: the step-1 caption and the journal's upload settings, files chosen in the
// file dialog, sent on the worker, their results in the memo, refused files kept.
#include "EInvoicingFixture.h"

#include "ClientVar.h"
#include "EInvoicingWindows.h"
#include "KSB0022.h"
#include "PeppolDocuments.h"
#include "Presenter.h"
#include "WindowRegistry.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

using ksb::ui::Presenter;
using namespace ClientVar;

namespace {

// prepareServer stores this key for the dossier and open hands it to the window, so the two agree
// unless a test passes another one.
constexpr const char *kKey = "Sleutel-die-uploads-toelaat-0123456789ab";

// Gives the dossier a key and the purchase journal its upload settings, opens the window through
// the registry, and reads the file list and memo back without the temporary directory, so that
// expectations can use bare file names.
class DocumentUploadWindow : public EInvoicingFixture {
protected:
    void prepareServer() override
    {
        sql(QStringLiteral("UPDATE dosapi SET apikey = ?, kind = 1 WHERE dossierid = 1"), {QLatin1String(kKey)});
        // The parameters stand one per line as name:value. The backslash and n in the literal are
        // turned into a real line break before the statement runs. One name is in lower case and
        // the other in upper case, which the caption test relies on.
        sql(QStringLiteral("UPDATE dagboeken SET scandagb = 'SCANA', params = 'upload_folder:/tmp/Scans/Aankoop\\n"
                           "UPLOAD_DELETEFILESAFTERUPLOAD:true' WHERE dossierid = 1 AND dagb = 'AANK'")
                .replace(QLatin1String("\\n"), QLatin1String("\n")));
    }
    // Loads the journal tables once the base parameters are in. A test that changes dagboeken
    // later has to load them again before it opens a window.
    void readParameters() override
    {
        EInvoicingFixture::readParameters();
        ASSERT_TRUE(dm->LeesBJtabellen(true, false, false, false, false));
    }
    // The window was opened through dm, so it is destroyed before the base class takes down its
    // own set-up.
    void TearDown() override
    {
        window.reset();
        EInvoicingFixture::TearDown();
    }
    // Creates the window by its registered name and passes StelIn the kind, journal, scan journal
    // and key, in that order. Each call destroys the window of the call before, so a pointer kept
    // from an earlier call is no longer valid; use the member window after a second open.
    TKSB0022Form *open(const char *kind = "A", const char *dagb = "AANK", const char *scan = "SCANA",
                       const QString &key = QLatin1String(kKey))
    {
        RegisterEInvoicingWindows(dm.get());
        const auto *opener = ksb::session::findOpener(QStringLiteral("TKSB0022Form"));
        EXPECT_NE(opener, nullptr);
        window.reset(qobject_cast<TKSB0022Form *>(opener->create(nullptr)));
        EXPECT_TRUE(opener->entry(window.get(), QStringLiteral("StelIn"),
                                  {QLatin1String(kind), QLatin1String(dagb), QLatin1String(scan), key}));
        window->show();
        return window.get();
    }
    // The file is closed when f leaves scope, so the bytes are written out before the caller uses
    // the path.
    QString file(const char *name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(QLatin1String(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // Runs step 2 to its end, waiting at most 20 seconds for the worker. The indicator is checked
    // straight after the click, before the wait gives the run a chance to finish, and again once
    // the window is no longer busy.
    void upload()
    {
        window->BTNstap2->click();
        EXPECT_TRUE(window->AniIndicator->isVisible());
        EXPECT_TRUE(waitFor([this] { return !window->ThreadBusy(); }, 20000));
        EXPECT_FALSE(window->AniIndicator->isVisible());
    }
    QStringList listed() const
    {
        QStringList out;
        for (int i = 0; i < window->LBfiles->count(); ++i)
            out << QFileInfo(window->LBfiles->item(i)->text()).fileName();
        return out;
    }
    // The directory is removed in its native notation, as the window writes it, which leaves lines
    // such as "SUCCESS : a.pdf". Empty lines are dropped.
    QStringList memo() const
    {
        QStringList out;
        for (const QString &line : window->MEMOresults->toPlainText().split(u'\n', Qt::SkipEmptyParts))
            out << QString(line).replace(QDir::toNativeSeparators(dir.path() + u'/'), QString());
        return out;
    }
    // Counts the scan documents in one journal. Tests compare it with a count taken before the
    // upload, so documents that were already there do not matter.
    int scans(const char *dagb)
    {
        return column(QStringLiteral("SELECT COUNT(*) FROM doc_headers WHERE dossierid = 1 AND dagb = ? AND doc = "
                                     "'*SCAN*'"),
                      {QLatin1String(dagb)})
            .value(0)
            .toInt();
    }
    static QByteArray ublPurchase()
    {
        ksb::standin::UblDraft d;
        d.id = QStringLiteral("F-UPLOAD-7");
        d.date = QDate::currentDate();
        d.supplierName = QStringLiteral("Kantoorpunt BV");
        d.supplierVat = QStringLiteral("BE0477472701");
        d.customerName = QStringLiteral("Demo BV");
        d.customerVat = QStringLiteral("BE0403019261");
        d.base21 = 250;
        return ksb::standin::ublDocument(d);
    }

    std::unique_ptr<TKSB0022Form> window;
};

} // namespace

TEST_F(DocumentUploadWindow, StepOneCaptionAndTheJournalsUploadSettings)
{
    auto *w = open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Documenten uploaden naar Quarnel boekhouding"));
    EXPECT_EQ(w->BTNstap1->text(), QStringLiteral("Stap 1 : Selecteer (PDF en XML) bestanden voor Aankoopdagboek AANK"));
    // The key may stand in any case; the folder keeps its own.
    EXPECT_EQ(w->InitialFolder, QStringLiteral("/tmp/Scans/Aankoop"));
    EXPECT_TRUE(w->CHBdeletefileafterupload->isChecked());
    EXPECT_FALSE(w->CHBdeletefileafterupload->text().isEmpty());

    // The settings were given to AANK alone, so the sales window starts with no folder and the box
    // unticked.
    open("V", "VERK", "SCANV");
    EXPECT_EQ(window->BTNstap1->text(), QStringLiteral("Stap 1 : Selecteer (PDF en XML) bestanden voor Verkoopdagboek VERK"));
    EXPECT_TRUE(window->InitialFolder.isEmpty());
    EXPECT_FALSE(window->CHBdeletefileafterupload->isChecked());
    open("F", "BANK", "");
    EXPECT_TRUE(window->BTNstap1->text().isEmpty());

    // Two journals of the kind with that scan journal: no settings are read.
    sql(QStringLiteral("UPDATE dagboeken SET scandagb = 'SCANA', params = 'UPLOAD_FOLDER:/elders' WHERE dossierid = 1 "
                       "AND dagb = 'AANKCN'"));
    // The update reached only the database; this reload lets the window meet AANK and AANKCN both
    // pointing at SCANA.
    ASSERT_TRUE(dm->LeesBJtabellen(true, false, false, false, false));
    open();
    EXPECT_TRUE(window->InitialFolder.isEmpty());
    EXPECT_FALSE(window->CHBdeletefileafterupload->isChecked());
}

// A refusal does not end a run: c.XML is still sent after b.txt was refused, unlike a file whose
// reading throws.
TEST_F(DocumentUploadWindow, SendsPdfAndXmlFilesAndKeepsWhatWasRefused)
{
    const QString a = file("a.pdf", QByteArrayLiteral("%PDF-1.4\n%%EOF\n"));
    const QString b = file("b.txt", QByteArrayLiteral("tekst"));
    const QString c = file("c.XML", ublPurchase());
    // The same bytes as a.pdf under a name without an extension. Its refusal shows that content
    // alone is not enough, while c.XML shows that the case of the extension does not matter.
    const QString d = file("d", QByteArrayLiteral("%PDF-1.4\n%%EOF\n"));
    const int before = scans("AANK");
    auto *w = open();
    // The journal's settings ticked this box; unticked, the files must still be on disk at the
    // end.
    w->CHBdeletefileafterupload->setChecked(false);
    // Registered before the click on step 1, because that click opens the dialog.
    Presenter::instance().answer(QStringLiteral("OpenDialog"), [&](QDialog &dialog) {
        auto &files = static_cast<QFileDialog &>(dialog);
        files.setDirectory(dir.path());
        // This is the object name of the line edit in Qt's own file dialog. It accepts several
        // files as quoted names, looked up in the directory set above.
        if (auto *name = files.findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            name->setText(QStringLiteral("\"a.pdf\" \"b.txt\" \"c.XML\" \"d\""));
        dialog.accept();
    });
    w->BTNstap1->click();
    EXPECT_EQ(listed(), (QStringList{"a.pdf", "b.txt", "c.XML", "d"}));
    upload();
    // A stored file takes one line and a refused one two, so two of each make six lines.
    EXPECT_EQ(memo(), (QStringList{"SUCCESS : a.pdf", "FOUT : b.txt", "FOUT : 400 : Geen PDF/XML bestand",
                                   "SUCCESS : c.XML", "FOUT : d", "FOUT : 400 : Geen PDF/XML bestand"}));
    EXPECT_EQ(listed(), (QStringList{"b.txt", "d"}));
    picture(w, QStringLiteral("document-upload"));
    EXPECT_EQ(scans("AANK"), before + 2) << "a PDF and a UBL document, each in the journal of the scan journal";
    for (const QString &path : {a, b, c})
        EXPECT_TRUE(QFileInfo::exists(path)) << "kept without the delete option";
    // The last file sent was d, so the answer kept is its refusal.
    EXPECT_EQ(TKSB0022Form::LastAnswer().StatusCode, 400);
}

// The delete option acts only on a stored file: after the refusal a.pdf is still on disk and in
// the list, although the box is ticked.
TEST_F(DocumentUploadWindow, AWrongKeyIsRefusedAndTheFileStaysAlsoWithTheDeleteOption)
{
    const QString a = file("a.pdf", QByteArrayLiteral("%PDF-1.4\n%%EOF\n"));
    auto *w = open("A", "AANK", "SCANA", QStringLiteral("Een-sleutel-die-niet-bestaat-0123456789"));
    ASSERT_TRUE(w->CHBdeletefileafterupload->isChecked());
    w->LBfiles->addItem(a);
    upload();
    EXPECT_EQ(memo(), (QStringList{"FOUT : a.pdf", "FOUT : 403 : Forbidden"}));
    EXPECT_EQ(listed(), QStringList{"a.pdf"});
    EXPECT_TRUE(QFileInfo::exists(a));

    // With the right key it goes, and with the option it leaves the disk: listed twice,
    // the second send finds no file.
    open();
    window->LBfiles->addItem(a);
    window->LBfiles->addItem(a);
    upload();
    const QStringList lines = memo();
    // One line for the success and two for the failure.
    ASSERT_EQ(lines.size(), 3) << lines.join(u'\n').toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("SUCCESS : a.pdf"));
    EXPECT_EQ(lines[1], QStringLiteral("FOUT : a.pdf"));
    // Here 999 stands in the place of a server status for a file that could not be read.
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("FOUT : 999 : ")));
    EXPECT_FALSE(QFileInfo::exists(a));
    // The success removed one of the two equal entries and the failed second send left the other.
    EXPECT_EQ(listed(), QStringList{"a.pdf"});
}

// The file that cannot be read comes first, so any memo line or new scan for the readable file
// after it would show that the run went on.
TEST_F(DocumentUploadWindow, AMissingFileEndsTheRunAndTheFilesAfterItStayUnsent)
{
    const QString gone = dir.filePath(QStringLiteral("weg.pdf"));
    const QString next = file("volgende.pdf", QByteArrayLiteral("%PDF-1.4\n%%EOF\n"));
    const int before = scans("AANK");
    auto *w = open();
    w->LBfiles->addItem(gone);
    w->LBfiles->addItem(next);
    upload();
    const QStringList lines = memo();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("FOUT : weg.pdf"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("FOUT : 999 : "))) << lines[1].toStdString();
    EXPECT_EQ(listed(), (QStringList{"weg.pdf", "volgende.pdf"}));
    EXPECT_EQ(scans("AANK"), before);

    // Step 2 during a run starts nothing; an empty list sends nothing.
    w->LBfiles->clear();
    w->BTNstap2->click();
    w->BTNstap2->click();
    EXPECT_TRUE(waitFor([w] { return !w->ThreadBusy(); }));
    // Still the two lines of the run before: neither click added one.
    EXPECT_EQ(memo().size(), 2);
}
