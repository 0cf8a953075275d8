#include "KSB0022.h"
#include "EInvoicingKit.h"
#include "UploadRun.h"

#include "ClientVar.h"
#include "DMForm.h"
#include "HTTPClient.h"
#include "JournalParams.h"
#include "Presenter.h"
#include "ReportFailure.h"
#include "SessionSettings.h"
#include "UploadApiKey.h"
#include "UploadClient.h"
#include "WindowKit.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMutex>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

using namespace ClientVar;
using ksb::einvoicing::button;
using ksb::einvoicing::iconButton;

namespace {

// The last answer, kept for the program's lifetime.
QMutex g_lastMutex;
TKSB0022Form::TLastAnswer g_last;

void setLastAnswer(const TKSB0022Form::TLastAnswer &answer)
{
    QMutexLocker lock(&g_lastMutex);
    g_last = answer;
}

} // namespace

TKSB0022Form::TLastAnswer TKSB0022Form::LastAnswer()
{
    QMutexLocker lock(&g_lastMutex);
    return g_last;
}

// One run over its own copy of the file names, reporting each file to the window on the
// user-interface thread. A file that cannot be read or sent ends the run.
class TKSB0022Form::TUploadThread : public QThread {
public:
    TUploadThread(TKSB0022Form *form, ksb::datasnap::TUploadAccount account, QString scanDagb, QStringList files,
                  bool deleteAfterUpload)
        : OwnerForm(form)
        , m_account(std::move(account))
        , ScanDagb(std::move(scanDagb))
        , UploadFileList(std::move(files))
        , DeleteAfterUpload(deleteAfterUpload)
    {
    }
    std::atomic<bool> Stop{false};

protected:
    void run() override
    {
        ksb::datasnap::THTTPClient client(ksb::session::httpSettings());
        ksb::einvoicing::uploadEach(
            UploadFileList, Stop, [this, &client](const QString &name) { return uploadOne(client, name); },
            [](const std::exception &e) { return TLastAnswer{QString(), 999, ksb::session::failureText(e)}; },
            [this](const QString &name, const TLastAnswer &answer) {
                setLastAnswer(answer);
                QMetaObject::invokeMethod(
                    OwnerForm, [form = OwnerForm, name, answer] { form->ReportFile(name, answer.StatusCode, answer.Reason); },
                    Qt::QueuedConnection);
            });
    }

private:
    TLastAnswer uploadOne(ksb::datasnap::THTTPClient &client, const QString &name)
    {
        const QString kind = QFileInfo(name).suffix().toUpper();
        if (kind != QLatin1String("PDF") && kind != QLatin1String("XML"))
            return {QString(), 400, QStringLiteral("Geen PDF/XML bestand")};
        const QByteArray bytes = ksb::einvoicing::readUploadFile(name);
        const auto response = ksb::datasnap::UploadBookingFile(client, m_account, ScanDagb, kind, QString(), bytes);
        if (response.StatusCode == 200 && DeleteAfterUpload)
            QFile::remove(name);
        return {response.BodyText(), response.StatusCode, response.StatusText};
    }

    TKSB0022Form *OwnerForm;
    ksb::datasnap::TUploadAccount m_account;
    QString ScanDagb;
    QStringList UploadFileList;
    bool DeleteAfterUpload;
};

TKSB0022Form::TKSB0022Form(TDMForm *dm, QWidget *owner)
    : ksb::ui::ScaledDialog(owner, "KSB0022Form", QStringLiteral("Documenten uploaden naar Quarnel boekhouding"), 928, 618)
    , m_dm(dm)
{
    auto *v = new QVBoxLayout(PANELscale);

    BTNstap1 = button(PANELscale, "BTNstap1", QString());
    BTNstap1->setMinimumHeight(36);
    v->addWidget(BTNstap1);

    auto *files = new QHBoxLayout;
    LBfiles = new QListWidget(PANELscale);
    LBfiles->setObjectName(QStringLiteral("LBfiles"));
    files->addWidget(LBfiles, 1);
    auto *side = new QVBoxLayout;
    BTNdelete = iconButton(PANELscale, "BTNdelete", "delete.svg", QStringLiteral("Verwijder geselecteerd bestand"));
    BTNdeleteall = iconButton(PANELscale, "BTNdeleteall", "delete_red.svg", QStringLiteral("Verwijder alle bestanden"));
    side->addWidget(BTNdelete);
    side->addWidget(BTNdeleteall);
    side->addStretch(1);
    files->addLayout(side);
    v->addLayout(files, 3);
    AniIndicator = new QProgressBar(LBfiles);
    AniIndicator->setObjectName(QStringLiteral("AniIndicator"));
    AniIndicator->setRange(0, 0);
    AniIndicator->setFixedSize(160, 14);
    AniIndicator->hide();

    auto *step2 = new QHBoxLayout;
    BTNstap2 = button(PANELscale, "BTNstap2", QStringLiteral("Stap 2 : Geselecteerde bestanden Uploaden "));
    BTNstap2->setMinimumHeight(36);
    step2->addWidget(BTNstap2, 1);
    CHBdeletefileafterupload = new QCheckBox(QStringLiteral("Verwijder bestand(en) na het uploaden"), PANELscale);
    CHBdeletefileafterupload->setObjectName(QStringLiteral("CHBdeletefileafterupload"));
    step2->addWidget(CHBdeletefileafterupload);
    v->addLayout(step2);

    MEMOresults = new QPlainTextEdit(PANELscale);
    MEMOresults->setObjectName(QStringLiteral("MEMOresults"));
    MEMOresults->setReadOnly(true);
    MEMOresults->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; }"));
    v->addWidget(MEMOresults, 2);

    connect(BTNstap1, &QPushButton::clicked, this, [this] { ksb::session::runReportingFailure([this] { ChooseFiles(); }, this); });
    connect(BTNstap2, &QPushButton::clicked, this, [this] { ksb::session::runReportingFailure([this] { StartUpload(); }, this); });
    connect(BTNdelete, &QPushButton::clicked, this, [this] { delete LBfiles->currentItem(); });
    connect(BTNdeleteall, &QPushButton::clicked, LBfiles, &QListWidget::clear);

    ksb::ui::installEnterAsTab(this);
    m_dm->LoadPosition(QStringLiteral("KSB0022"), this);
}

TKSB0022Form::~TKSB0022Form()
{
    StopUpload();
}

void TKSB0022Form::StelIn(const QString &pSoortDoc, const QString &pDagb, const QString &pScanDagb,
                          const QString &pAPIKey)
{
    SoortDoc = pSoortDoc.trimmed();
    Dagb = pDagb.trimmed();
    ScanDagb = pScanDagb.trimmed();
    m_apiKey = pAPIKey;
    QString caption;
    if (SoortDoc == QLatin1String("A"))
        caption = QStringLiteral("Stap 1 : Selecteer (PDF en XML) bestanden voor Aankoopdagboek ") + pDagb;
    else if (SoortDoc == QLatin1String("V"))
        caption = QStringLiteral("Stap 1 : Selecteer (PDF en XML) bestanden voor Verkoopdagboek ") + pDagb;
    // The journal's upload settings, when exactly one journal of the kind has this scan
    // journal. The folder keeps its case: folder names are case-sensitive here.
    auto &journals = m_dm->CDSdagb;
    if (journals.Active()) {
        int matches = 0;
        QString params;
        for (journals.First(); !journals.Eof(); journals.Next())
            if (journals.FieldByName(QStringLiteral("soortdoc")).AsString().trimmed() == SoortDoc
                && journals.FieldByName(QStringLiteral("scandagb")).AsString().trimmed() == ScanDagb) {
                ++matches;
                if (const auto *f = journals.FindField(QStringLiteral("params")))
                    params = f->AsString();
            }
        if (matches == 1) {
            if (const auto folder = JournalParamValue(params, QStringLiteral("UPLOAD_FOLDER:")))
                InitialFolder = *folder;
            if (const auto remove = JournalParamFlag(params, QStringLiteral("UPLOAD_DELETEFILESAFTERUPLOAD:")))
                CHBdeletefileafterupload->setChecked(*remove);
        }
    }
    BTNstap1->setText(caption);
}

void TKSB0022Form::ChooseFiles()
{
    QFileDialog dialog(this, QString(), InitialFolder,
                       QStringLiteral("Alle bestanden (*);;PDF-bestanden (*.pdf);;XML-bestanden (*.xml)"));
    dialog.setObjectName(QStringLiteral("OpenDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    if (ksb::ui::Presenter::instance().exec(&dialog) != QDialog::Accepted)
        return;
    for (const QString &name : dialog.selectedFiles())
        LBfiles->addItem(QDir::toNativeSeparators(name));
}

void TKSB0022Form::StartUpload()
{
    if (m_thread)
        return; // one upload at a time
    QStringList files;
    for (int i = 0; i < LBfiles->count(); ++i)
        files << LBfiles->item(i)->text();
    m_thread = new TUploadThread(this, ksb::session::UploadAccount(m_apiKey), ScanDagb, files,
                                 CHBdeletefileafterupload->isChecked());
    // Queued after the thread's last report, so every file is reported first.
    connect(m_thread, &QThread::finished, this, [this] { UploadEnded(); }, Qt::QueuedConnection);
    AniIndicator->move((LBfiles->width() - AniIndicator->width()) / 2, (LBfiles->height() - AniIndicator->height()) / 2);
    AniIndicator->show();
    m_thread->start();
}

void TKSB0022Form::ReportFile(const QString &pFile, int pStatus, const QString &pReason)
{
    ksb::einvoicing::logUploadedFile(MEMOresults, LBfiles, pFile, pStatus == 200,
                                     QStringLiteral("FOUT : %1 : %2").arg(pStatus).arg(pReason));
}

void TKSB0022Form::UploadEnded()
{
    if (!m_thread)
        return;
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    AniIndicator->hide();
}

void TKSB0022Form::StopUpload()
{
    if (!m_thread)
        return;
    m_thread->Stop = true;
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    AniIndicator->hide();
}

void TKSB0022Form::done(int result)
{
    StopUpload();
    m_dm->SavePosition(QStringLiteral("KSB0022"), this);
    QDialog::done(result);
}
