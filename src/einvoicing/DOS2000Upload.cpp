// The upload page of the PEPPOL documents window: PDF and UBL files chosen on the local
// disk are stored one by one in the dossier's PEPPOL document store as documents uploaded
// by hand, on a worker with its own proxy. A file is deleted or moved only after it was
// stored, and a move never overwrites: the file then stays, reported as failed. After a
// run that stored a file, the booking of documents is submitted as a background job.
#include "DOS2000.h"
#include "FontSize.h"
#include "EInvoicingKit.h"
#include "UploadRun.h"

#include "BackgroundJobs.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "DOS500Objects.h"
#include "DateTime.h"
#include "DosServerMethods.h"
#include "JournalParams.h"
#include "MessageBox.h"
#include "Presenter.h"
#include "ReportFailure.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QThread>

using namespace ClientVar;
using ksb::einvoicing::button;
using ksb::einvoicing::iconButton;

// One run over its own copy of the file names; reports each file to the window on the
// user-interface thread.
class TDOS2000Form::TUploadThread : public QThread {
public:
    TUploadThread(TDOS2000Form *form, ksb::datasnap::TDSConnection *connection, int bjnr, QString soortdoc,
                  QString dagb, QStringList files, bool moveAfter, bool deleteAfter, QString moveFolder)
        : m_form(form)
        , m_connection(connection)
        , m_bjnr(bjnr)
        , m_soortdoc(std::move(soortdoc))
        , m_dagb(std::move(dagb))
        , m_files(std::move(files))
        , m_move(moveAfter)
        , m_delete(deleteAfter)
        , m_moveFolder(std::move(moveFolder))
    {
    }
    int UploadedCount = 0;

protected:
    void run() override
    {
        TDOSServerMethodsClient proxy(m_connection, false);
        const QDate started = QDate::currentDate();
        struct Outcome {
            bool ok = false;
            QString error;
        };
        const std::atomic<bool> never{false};
        ksb::einvoicing::uploadEach(
            m_files, never,
            [this, &proxy, &started](const QString &name) {
                Outcome o;
                o.ok = uploadOne(proxy, name, started, o.error);
                return o;
            },
            [](const std::exception &e) { return Outcome{false, QStringLiteral("FOUT : ") + ksb::session::failureText(e)}; },
            [this](const QString &name, const Outcome &o) {
                QMetaObject::invokeMethod(
                    m_form, [form = m_form, name, ok = o.ok, error = o.error] { form->ReportUploadedFile(name, ok, error); },
                    Qt::QueuedConnection);
            });
    }

private:
    bool uploadOne(TDOSServerMethodsClient &proxy, const QString &name, const QDate &started, QString &error)
    {
        const QFileInfo info(name);
        const QString kind = info.suffix().toUpper();
        if (kind != QLatin1String("PDF") && kind != QLatin1String("XML")) {
            error = QStringLiteral("Ongeldig bestandstype (enkel PDF/XML toegelaten");
            return false;
        }
        const QByteArray bytes = ksb::einvoicing::readUploadFile(name);
        TDOSpeppol doc;
        doc.Initialiseren();
        doc.soortdoc = m_soortdoc;
        doc.Period = started.year() * 100 + started.month();
        doc.ts = ksb::rtl::toDateTime(QDateTime::currentDateTime());
        doc.doc_type = kind == QLatin1String("PDF") ? QStringLiteral("PDF") : QStringLiteral("UBL/XML");
        doc.params = TDOSpeppol::MakeUploadParams(m_bjnr, m_soortdoc, m_dagb);
        doc.doc_content = QString::fromLatin1(bytes.toBase64());
        const auto result = proxy.D_PEPPOL_IUD(QStringLiteral("I"), &doc);
        if (!result || !result->IsSuccess) {
            error = result ? result->ExtMss + QStringLiteral(" : ") + result->IntMss : QString();
            return false;
        }
        ++UploadedCount;
        if (m_move && !m_moveFolder.trimmed().isEmpty()) {
            const QString target = QDir(m_moveFolder).filePath(info.fileName());
            if (QFileInfo::exists(target)) {
                error = QStringLiteral("Opgeladen, maar niet verplaatst: %1 bestaat al").arg(target);
                return false;
            }
            if (!QFile::rename(name, target) && !(QFile::copy(name, target) && QFile::remove(name))) {
                error = QStringLiteral("Opgeladen, maar niet verplaatst naar %1").arg(target);
                return false;
            }
        } else if (m_delete) {
            QFile::remove(name);
        }
        return true;
    }

    TDOS2000Form *m_form;
    ksb::datasnap::TDSConnection *m_connection;
    int m_bjnr;
    QString m_soortdoc, m_dagb;
    QStringList m_files;
    bool m_move, m_delete;
    QString m_moveFolder;
};

void TDOS2000Form::BuildUploadPage()
{
    TIupload = new QWidget(TCmain);
    TIupload->setObjectName(QStringLiteral("TIupload"));
    TCmain->addWidget(TIupload);
    auto *v = new QVBoxLayout(TIupload);
    auto *title = new QLabel(QStringLiteral("Nieuwe documenten uploaden"), TIupload);
    QFont bold = title->font();
    bold.setBold(true);
    bold = ksb::ui::enlargedFont(bold, 1.25);
    title->setFont(bold);
    v->addWidget(title);
    BTNupload_stap4a = button(TIupload, "BTNupload_stap4a", QString());
    v->addWidget(BTNupload_stap4a);

    auto *files = new QHBoxLayout;
    LBfiles = new QListWidget(TIupload);
    LBfiles->setObjectName(QStringLiteral("LBfiles"));
    files->addWidget(LBfiles, 1);
    auto *side = new QVBoxLayout;
    BTNdelete = iconButton(TIupload, "BTNdelete", "delete.svg", QStringLiteral("Verwijder geselecteerd bestand"));
    BTNdeleteall = iconButton(TIupload, "BTNdeleteall", "delete_red.svg", QStringLiteral("Verwijder alle bestanden"));
    side->addWidget(BTNdelete);
    side->addWidget(BTNdeleteall);
    side->addStretch(1);
    files->addLayout(side);
    v->addLayout(files, 2);
    AniUpload = new QProgressBar(LBfiles);
    AniUpload->setObjectName(QStringLiteral("AniUpload"));
    AniUpload->setRange(0, 0);
    AniUpload->setFixedSize(160, 14);
    AniUpload->hide();

    auto *after = new QGroupBox(TIupload);
    after->setObjectName(QStringLiteral("GBafterupload"));
    auto *ag = new QGridLayout(after);
    RBafter_none = new QRadioButton(QStringLiteral("Geen bijkomende actie"), after);
    RBafter_none->setObjectName(QStringLiteral("RBafter_none"));
    RBafter_delete = new QRadioButton(QStringLiteral("Verwijder bestanden na upload"), after);
    RBafter_delete->setObjectName(QStringLiteral("RBafter_delete"));
    RBafter_move = new QRadioButton(QStringLiteral("Verplaats bestanden na upload naar : "), after);
    RBafter_move->setObjectName(QStringLiteral("RBafter_move"));
    EDmovefolder = new QLineEdit(after);
    EDmovefolder->setObjectName(QStringLiteral("EDmovefolder"));
    ag->addWidget(RBafter_none, 0, 0);
    ag->addWidget(RBafter_delete, 1, 0);
    ag->addWidget(RBafter_move, 2, 0);
    ag->addWidget(EDmovefolder, 2, 1);
    ag->setColumnStretch(1, 1);
    v->addWidget(after);
    BTNupload_stap2 = button(TIupload, "BTNupload_stap2", QStringLiteral("Stap 2 : Geselecteerde bestanden Uploaden "));
    v->addWidget(BTNupload_stap2);
    MEMOresults = new QPlainTextEdit(TIupload);
    MEMOresults->setObjectName(QStringLiteral("MEMOresults"));
    MEMOresults->setReadOnly(true);
    v->addWidget(MEMOresults, 1);
    BTNupload_stap3 = button(TIupload, "BTNupload_stap3", QStringLiteral("Stap 3 : Klaar, terug naar overzicht"));
    v->addWidget(BTNupload_stap3);

    connect(BTNupload_stap4a, &QPushButton::clicked, this, [this] { ChooseFiles(); });
    connect(BTNupload_stap2, &QPushButton::clicked, this,
            [this] { ksb::session::runReportingFailure([this] { StartUpload(); }, this); });
    connect(BTNupload_stap3, &QPushButton::clicked, this,
            [this] { ksb::session::runReportingFailure([this] { ShowOverview(); }, this); });
    connect(BTNdelete, &QPushButton::clicked, this, [this] { delete LBfiles->currentItem(); });
    connect(BTNdeleteall, &QPushButton::clicked, LBfiles, &QListWidget::clear);
    ResetUploadOptions();
}

void TDOS2000Form::ResetUploadOptions()
{
    RBafter_none->setChecked(true);
    InitialFolder = QDir::currentPath();
    MoveFolder.clear();
}

void TDOS2000Form::ParseUploadParams(const QString &pParams)
{
    if (const auto folder = JournalParamValue(pParams, QStringLiteral("UPLOAD_FOLDER:")))
        InitialFolder = *folder;
    if (const auto folder = JournalParamValue(pParams, QStringLiteral("UPLOAD_MOVEFOLDER:")))
        MoveFolder = *folder;
    if (JournalParamFlag(pParams, QStringLiteral("UPLOAD_MOVEFILESAFTERUPLOAD:")).value_or(false)) {
        RBafter_move->setChecked(true);
        EDmovefolder->setText(MoveFolder);
    }
    // Deleting wins over moving when both are asked.
    if (JournalParamFlag(pParams, QStringLiteral("UPLOAD_DELETEFILESAFTERUPLOAD:")).value_or(false))
        RBafter_delete->setChecked(true);
}

void TDOS2000Form::ChooseFiles()
{
    QFileDialog dialog(this, QString(), InitialFolder,
                       QStringLiteral("Alle bestanden (*);;PDF-bestanden (*.pdf);;XML-bestanden (*.xml)"));
    dialog.setObjectName(QStringLiteral("OpenDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    if (ksb::ui::Presenter::instance().exec(&dialog) != QDialog::Accepted)
        return;
    const QStringList chosen = dialog.selectedFiles();
    for (const QString &name : chosen) {
        const QString path = QDir::toNativeSeparators(name);
        if (LBfiles->findItems(path, Qt::MatchExactly).isEmpty())
            LBfiles->addItem(path);
    }
}

bool TDOS2000Form::UploadBusy() const
{
    return m_upload != nullptr;
}

void TDOS2000Form::StartUpload()
{
    if (UploadBusy())
        return; // one run at a time
    QStringList files;
    for (int i = 0; i < LBfiles->count(); ++i)
        files << LBfiles->item(i)->text();
    m_upload = new TUploadThread(this, m_dm->DSConnection(), Upload_Bjnr, Upload_SoortDoc, Upload_Dagb, files,
                                 RBafter_move->isChecked(), RBafter_delete->isChecked(), EDmovefolder->text());
    // Queued after the thread's last report, so every file is reported first.
    connect(m_upload, &QThread::finished, this, [this] {
        const int count = m_upload ? m_upload->UploadedCount : 0;
        delete m_upload;
        m_upload = nullptr;
        OnUploadFinished(count);
    }, Qt::QueuedConnection);
    AniUpload->move((LBfiles->width() - AniUpload->width()) / 2, (LBfiles->height() - AniUpload->height()) / 2);
    AniUpload->show();
    m_upload->start();
}

void TDOS2000Form::WaitForUpload()
{
    if (!m_upload)
        return;
    m_upload->wait();
    delete m_upload;
    m_upload = nullptr;
}

void TDOS2000Form::ReportUploadedFile(const QString &pFile, bool pOk, const QString &pError)
{
    ksb::einvoicing::logUploadedFile(MEMOresults, LBfiles, pFile, pOk, pError);
}

void TDOS2000Form::OnUploadFinished(int pUploadedCount)
{
    AniUpload->hide();
    if (pUploadedCount <= 0 || Upload_Bjnr == -1 || !m_dm->BGJobs)
        return;
    TRPars pars;
    pars.RNr = 1003;
    pars.MSoort = 1;
    m_dm->BGJobs->AddBGMethod2(&pars, {});
}
