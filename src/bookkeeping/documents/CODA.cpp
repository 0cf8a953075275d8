/*
 * Drives the upload of waiting bank statement files from a dialog with one worker thread.
 * NewCodaFiles fixes the folder and the count, so it has to run before StartUpload, which hands
 * that folder to the worker. The worker reports by signals that UploadStep and the log pick up on
 * the window's thread, and its end leads to UploadDone, which lets go of the thread and queues the
 * server's check. Once started, the worker is steered only through its stop flag.
 */
#include "CODA.h"

#include "CodaWatchFolder.h"
#include "DocumentWindows.h"

#include "BASE500Objects.h"
#include "BackgroundJobs.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "KSB500Objects.h"
#include "ServerMethods.h"
#include "WindowKit.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QIcon>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QtDebug>

using namespace ClientVar;

// Only queues the check; its result does not come back here. The import button and the end of an
// upload both use it, so a check can be queued without sending a file. Without dm or its BGJobs
// nothing happens and nothing is reported.
void ImportCheckCoda(TDMForm *dm)
{
    if (!dm || !dm->BGJobs)
        return;
    auto pars = ksb::datasnap::makeRecord<TCodaImportPars>();
    pars->RModule = QStringLiteral("KSB");
    pars->MSoort = 1;
    pars->RNr = 1300;
    pars->BJNR = BJnr;
    dm->BGJobs->AddBGMethod2(pars.get(), {});
}

// ---- the upload worker ----

TUploadTHread::TUploadTHread(TDMForm *dm, const QString &folder, const QString &par1, QObject *parent)
    : QThread(parent), m_dm(dm), m_folder(folder), m_par1(par1)
{
    // OnUpload crosses from the worker to the window's thread, and Qt can only queue an argument
    // whose type is registered.
    qRegisterMetaType<TCodaUpload>();
}

// Runs on the worker thread, so it touches no widget and speaks only by signals. A file that
// cannot be opened, or whose call finds no connection or throws, is skipped without an OnUpload
// and so does not move the progress bar.
void TUploadTHread::run()
{
    if (m_folder.isEmpty())
        return;
    QStringList log;
    // Has to come before the listing below: that listing passes over ZIP files, so their members
    // only count once they lie in the folder as plain files.
    ksb::documents::unpackArchives(m_folder, log);
    for (const QString &line : log)
        emit OnLog(line);
    // The folder is listed again: files that arrived after the count go along too.
    for (const QString &name : ksb::documents::statementFiles(m_folder, m_par1)) {
        // Looked at between files only: an upload that is under way is finished first.
        if (m_stop)
            return;
        const QString path = QDir(m_folder).filePath(name);
        TCodaUpload outcome;
        outcome.fileName = name;
        try {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                continue; // held by another program: offered again next time
            // Asked for again for each file, so one failed connection does not end the run for the
            // files after it.
            auto proxy = m_dm->GetKSBServerMethodsClient(false);
            if (!proxy)
                continue; // no connection: the file stays for the next time
            // The extension travels with its dot: "jan.01.cod" gives ".cod", a name without
            // extension gives an empty string.
            const QString suffix = QFileInfo(name).suffix();
            auto r = proxy->B_CODA22_UploadFile(file.size(), &file, suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix,
                                                name);
            // Closed before the rename further on, which some platforms refuse while the file is
            // open.
            file.close();
            // No answer at all counts as a refusal, with both messages left empty.
            outcome.ok = r && r->IsSuccess;
            if (r) {
                outcome.ExtMss = r->ExtMss;
                outcome.IntMss = r->IntMss;
            }
        } catch (const std::exception &) {
            continue; // a transport failure: the file stays for the next time
        }
        // Sent before the rename, so a failed rename is logged below the success line of the same
        // file.
        emit OnUpload(outcome);
        // Only what the server kept is marked; a refused file stays where it is.
        if (outcome.ok && ksb::documents::markUploaded(path).isEmpty())
            emit OnLog(QStringLiteral("FOUT : bestand \"%1\" werd verstuurd maar kon niet hernoemd worden naar .old").arg(name));
    }
}

// ---- the window ----

TCodaForm::TCodaForm(TDMForm *dm, QWidget *owner) : QDialog(owner), m_dm(dm)
{
    setObjectName(QStringLiteral("CodaForm"));
    setWindowTitle(QStringLiteral("CODA bestanden inlezen"));
    setModal(true);
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // All controls sit in this one inner widget, so resizeEvent has a single widget to hand to the
    // scaling.
    LYscale = new QWidget(this);
    outer->addWidget(LYscale);
    auto *main = new QVBoxLayout(LYscale);

    TCmain = new QTabWidget(LYscale);
    TCmain->setObjectName(QStringLiteral("TCmain"));
    TCmain->setTabPosition(QTabWidget::South);
    // Without the bar the user cannot reach the log page until StartUpload shows it; lines that
    // NewCodaFiles wrote earlier are then already there.
    TCmain->tabBar()->setVisible(false);
    auto *start = new QWidget;
    auto *startLayout = new QVBoxLayout(start);
    auto *question = new QGroupBox(start);
    auto *questionLayout = new QVBoxLayout(question);
    LBLstart = new QLabel(QStringLiteral("Er zijn nieuwe CODA bestanden teruggevonden in de watchfolder, wil je deze nu uploaden?"),
                          question);
    LBLstart->setObjectName(QStringLiteral("LBLstart"));
    LBLstart->setWordWrap(true);
    questionLayout->addWidget(LBLstart);
    auto *watchRow = new QHBoxLayout;
    watchRow->addWidget(new QLabel(QStringLiteral("Watch Folder :"), question));
    // Shows the setting as it was entered, while m_folder holds the resolved path.
    EDwatch = new QLineEdit(CodaOms, question);
    EDwatch->setObjectName(QStringLiteral("EDwatch"));
    EDwatch->setReadOnly(true);
    watchRow->addWidget(EDwatch, 1);
    questionLayout->addLayout(watchRow);
    startLayout->addWidget(question);

    GBupload = new QGroupBox(QStringLiteral("Uploaden"), start);
    GBupload->setObjectName(QStringLiteral("GBupload"));
    auto *uploadLayout = new QGridLayout(GBupload);
    PBupload = new QProgressBar(GBupload);
    PBupload->setObjectName(QStringLiteral("PBupload"));
    AIbusy = new QProgressBar(GBupload); // a running bar without end: the busy indicator
    AIbusy->setObjectName(QStringLiteral("AIbusy"));
    AIbusy->setRange(0, 0);
    AIbusy->setMaximumWidth(60);
    LBLupload = new QLabel(QStringLiteral("Bezig met CODA bestanden uploaden"), GBupload);
    LBLupload->setObjectName(QStringLiteral("LBLupload"));
    IMGok = new QLabel(GBupload);
    IMGok->setObjectName(QStringLiteral("IMGok"));
    IMGok->setPixmap(QIcon(QStringLiteral(":/ksb/icons/ok.svg")).pixmap(32, 32));
    uploadLayout->addWidget(PBupload, 0, 0, 1, 2);
    uploadLayout->addWidget(AIbusy, 1, 0);
    // Shares its grid cell with AIbusy: StartUpload shows the bar and hides the picture,
    // UploadDone does the reverse.
    uploadLayout->addWidget(IMGok, 1, 0);
    uploadLayout->addWidget(LBLupload, 1, 1);
    GBupload->setVisible(false);
    IMGok->setVisible(false);
    startLayout->addWidget(GBupload);
    startLayout->addStretch(1);
    TCmain->addTab(start, QStringLiteral("Start"));

    auto *logPage = new QWidget;
    auto *logLayout = new QVBoxLayout(logPage);
    MEMOlog = new QPlainTextEdit(logPage);
    MEMOlog->setObjectName(QStringLiteral("MEMOlog"));
    MEMOlog->setReadOnly(true);
    MEMOlog->setVisible(false);
    logLayout->addWidget(MEMOlog);
    TCmain->addTab(logPage, QStringLiteral("Log"));
    main->addWidget(TCmain, 1);

    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    BTNok = new QPushButton(QStringLiteral("Ok"), LYscale);
    BTNok->setObjectName(QStringLiteral("BTNok"));
    BTNimport = new QPushButton(QStringLiteral("import"), LYscale);
    BTNimport->setObjectName(QStringLiteral("BTNimport"));
    BTNcancel = new QPushButton(QStringLiteral("Annuleren"), LYscale);
    BTNcancel->setObjectName(QStringLiteral("BTNcancel"));
    bottom->addWidget(BTNok);
    bottom->addWidget(BTNimport);
    bottom->addWidget(BTNcancel);
    main->addLayout(bottom);

    const int scale = ksb::ui::userScale();
    resize(ksb::ui::scaled(558, scale), ksb::ui::scaled(330, scale));
    connect(BTNok, &QPushButton::clicked, this, [this] { StartUpload(); });
    connect(BTNimport, &QPushButton::clicked, this, [this] { ImportCheckCoda(m_dm); });
    connect(BTNcancel, &QPushButton::clicked, this, [this] { reject(); });
}

TCodaForm::~TCodaForm()
{
    // Closing is refused during an upload; a window destroyed anyway stops its worker
    // first, with the event loop running.
    if (m_thread) {
        m_thread->requestStop();
        while (!m_thread->wait(50))
            QCoreApplication::processEvents();
    }
}

// The only place that sets m_folder. When the folder is refused it becomes empty and the count 0;
// an upload started after that ends at once, because the worker returns on an empty folder.
int TCodaForm::NewCodaFiles()
{
    fAantalNieuw = 0;
    QString why;
    m_folder = ksb::documents::usableWatchFolder(CodaOms, &why);
    if (m_folder.isEmpty()) {
        qWarning().noquote() << "statement files:" << why;
        MEMOlog->appendPlainText(why);
    } else {
        QStringList problems;
        fAantalNieuw = ksb::documents::countWaitingFiles(m_folder, CodaPar1, &problems);
        for (const QString &p : problems) {
            qWarning().noquote() << "statement files:" << p;
            MEMOlog->appendPlainText(p);
        }
    }
    LBLstart->setText(QStringLiteral("Er zijn %1 nieuw(e) CODA bestanden teruggevonden in de watchfolder, wil je deze nu "
                                     "uploaden? ")
                          .arg(fAantalNieuw));
    return fAantalNieuw;
}

void TCodaForm::StartUpload()
{
    // Both are reset in UploadDone, so there is never a second worker beside a running one.
    if (IsUploading || m_thread)
        return;
    // UploadDone leaves this button disabled: one window uploads once.
    BTNok->setEnabled(false);
    GBupload->setVisible(true);
    AIbusy->setVisible(true);
    MEMOlog->setVisible(true);
    IMGok->setVisible(false);
    IsUploading = true;
    TCmain->tabBar()->setVisible(true);
    // A range of 0 to 0 would turn the bar into an endless busy indicator, so a count of 0 gives a
    // maximum of 1.
    PBupload->setRange(0, std::max(fAantalNieuw, 1));
    PBupload->setValue(0);
    // The window is the parent and so owns the thread object. Qt aborts the program when a QThread
    // is destroyed while it still runs, so the thread must have ended before its object goes.
    m_thread = new TUploadTHread(m_dm, m_folder, CodaPar1, this);
    // The default connection compares the emitting thread with the receiver's, so signals sent
    // from run are queued and the slots may touch widgets.
    connect(m_thread, &TUploadTHread::OnUpload, this, &TCodaForm::UploadStep);
    connect(m_thread, &TUploadTHread::OnLog, MEMOlog, &QPlainTextEdit::appendPlainText);
    // Also comes when run returns early, so every started upload passes through UploadDone.
    connect(m_thread, &QThread::finished, this, &TCodaForm::UploadDone);
    m_thread->start();
}

// Refused files move the bar just as accepted ones do. With 3 files counted, a fourth result lifts
// the maximum to 4 and the text reads "4 van de 4".
void TCodaForm::UploadStep(const TCodaUpload &result)
{
    const int value = PBupload->value() + 1;
    // The maximum goes up first because QProgressBar ignores a value above it.
    if (value > PBupload->maximum())
        PBupload->setMaximum(value); // files that arrived after the count
    PBupload->setValue(value);
    LBLupload->setText(QStringLiteral("Bezig met uploaden bestand %1 van de %2.").arg(value).arg(PBupload->maximum()));
    if (result.ok) {
        MEMOlog->appendPlainText(QStringLiteral("SUCCES : uploaden van bestand \"%1\"").arg(result.fileName));
    } else {
        MEMOlog->appendPlainText(QStringLiteral("FOUT bij uploaden van bestand \"%1\"").arg(result.fileName));
        MEMOlog->appendPlainText(QStringLiteral(" - ") + result.ExtMss + result.IntMss);
    }
}

void TCodaForm::UploadDone()
{
    // The object is deleted later from the event loop, not while its own signal is being handled.
    // The null pointer then tells StartUpload and the destructor that no worker is left.
    m_thread->deleteLater();
    m_thread = nullptr;
    LBLupload->setText(QStringLiteral("Klaar met uploaden CODA bestanden"));
    AIbusy->setVisible(false);
    IMGok->setVisible(true);
    IsUploading = false;
    BTNcancel->setText(QStringLiteral("Sluiten"));
    // Queued whatever the outcome, even when no file was accepted.
    ImportCheckCoda(m_dm);
}

// Covers the close button of the window frame; reject covers Escape and the cancel button.
void TCodaForm::closeEvent(QCloseEvent *event)
{
    if (IsUploading) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TCodaForm::reject()
{
    if (!IsUploading)
        QDialog::reject();
}

// Qt also sends a resize event when the window is first shown, so the scale is applied then
// without a separate call.
void TCodaForm::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    ksb::ui::applyUserScale(LYscale, UserSchaal);
}
