/*
 * Runs one synchronisation of customers or suppliers on the server from a worker thread and writes
 * the outcome into the dialog's memo. A click turns the two combo choices into codes, marks the
 * dialog busy and starts the thread, which leaves behind either a filled result or a failure text.
 * The thread's finished signal brings control back to the dialog's own thread, where the report is
 * written and the button is freed. The worker's fields are read only after the run has ended, so
 * they carry no lock.
 */
#include "KSB9002.h"

#include "ConnectorsKit.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "MessageBox.h"
#include "ServerMethods.h"
#include "WindowKit.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QThread>

using namespace ClientVar;
using ksb::connectors::combo;

namespace {

// One synchronisation run on the server, on its own thread through the proxy gate.
class TBillitSyncThread : public QThread {
public:
    TBillitSyncThread(TDMForm *dm, const QString &pKL, const QString &pActie, bool pDeleteFirst)
        : LastResult(std::make_unique<TResult>())
        , KL(pKL)
        , Actie(pActie)
        , DeleteFirst(pDeleteFirst)
        , m_dm(dm)
    {
        LastResult->Initialiseren();
    }

    // Holds an answer of the server only while Failure is empty; read it after the thread has
    // finished.
    std::unique_ptr<TResult> LastResult;
    QString KL, Actie;
    bool DeleteFirst = false;
    // Why the run has no answer of the server; empty when it has one.
    QString Failure;

protected:
    // Each way out leaves its trace in Failure or LastResult, because a thread has no caller to
    // return to. Standard exceptions are turned into text here, since one that escapes run() would
    // end the program.
    void run() override
    {
        try {
            auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(true) : nullptr;
            if (!proxy) {
                Failure = QStringLiteral("Geen verbinding met de server.");
                return;
            }
            const auto result = proxy->B_BILLIT_KL_Sync(KL, Actie, DeleteFirst);
            if (!result) {
                Failure = QStringLiteral("Geen antwoord van de server.");
                return;
            }
            // Taken over into the member, because the local answer is gone by the time the
            // dialog's thread reads it.
            LastResult->Assign(*result);
        } catch (const std::exception &e) {
            Failure = QString::fromUtf8(e.what());
        }
    }

private:
    TDMForm *m_dm; // not owned; its gate may be called from any thread
};


} // namespace

TKSB9002Form::TKSB9002Form(TDMForm *dm, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("KSB9002Form"));
    setWindowTitle(QStringLiteral("Synchronisatie Klanten/Leveranciers Billit<>Quarnel"));
    PANELscale = new QWidget(this);
    PANELscale->setObjectName(QStringLiteral("PANELscale"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(PANELscale);
    auto *root = new QVBoxLayout(PANELscale);
    auto *form = new QFormLayout;
    // BTNexecClick reads these two lists by index, so changing the order of the entries changes
    // which code goes to the server.
    CBkl = combo(PANELscale, "CBkl", { QStringLiteral("Klanten"), QStringLiteral("Leveranciers") });
    CBactie = combo(PANELscale, "CBactie", { QStringLiteral("Quarnel naar Billit"), QStringLiteral("Billit naar Quarnel") });
    form->addRow(QStringLiteral("Klanten/Leveranciers : "), CBkl);
    form->addRow(QStringLiteral("Richting : "), CBactie);
    root->addLayout(form);
    BTNexec = ksb::connectors::button(PANELscale, "BTNexec", QStringLiteral("Uitvoeren"));
    root->addWidget(BTNexec, 0, Qt::AlignLeft);
    MEMOr = new QPlainTextEdit(PANELscale);
    MEMOr->setObjectName(QStringLiteral("MEMOr"));
    MEMOr->setReadOnly(true);
    root->addWidget(MEMOr, 1);
    // The busy indicator floats over the middle of the window while a run goes on.
    AIbusy = new QProgressBar(this);
    AIbusy->setObjectName(QStringLiteral("AIbusy"));
    // An equal minimum and maximum makes the bar show endless movement instead of a percentage.
    AIbusy->setRange(0, 0);
    AIbusy->setTextVisible(false);
    AIbusy->setFixedSize(160, 16);
    AIbusy->setVisible(false);
    AIbusy->setEnabled(false);

    connect(BTNexec, &QPushButton::clicked, this, &TKSB9002Form::BTNexecClick);
    ksb::ui::installEnterAsTab(this);
    ksb::ui::installKeyUpPreview(this);
    resize(ksb::ui::scaled(500, UserSchaal), ksb::ui::scaled(480, UserSchaal));
}

TKSB9002Form::~TKSB9002Form()
{
    // m_thread is null once the finished handler has run, and that handler then disposes of the
    // thread. When it is still set, the destructor has to wait and delete it itself. Waiting in
    // slices of 50 ms lets the rest of the program handle its events meanwhile.
    if (m_thread) {
        // The run's end must not reach this window any more.
        disconnect(m_thread, nullptr, this, nullptr);
        auto *thread = static_cast<TBillitSyncThread *>(m_thread);
        while (!thread->wait(50))
            QCoreApplication::processEvents();
        delete thread;
    }
}

void TKSB9002Form::BTNexecClick()
{
    if (m_running)
        return;
    AIbusy->setVisible(true);
    AIbusy->setEnabled(true);
    AIbusy->raise();
    const QString kl = CBkl->currentIndex() == 1 ? QStringLiteral("L") : QStringLiteral("K");
    const QString actie = CBactie->currentIndex() == 1 ? QStringLiteral("B2P") : QStringLiteral("P2B");
    MEMOr->clear();
    MEMOr->appendPlainText(QStringLiteral("Bezig met synchroniseren..."));
    // One run at a time: a second start would report over the first.
    m_running = true;
    BTNexec->setEnabled(false);
    auto *thread = new TBillitSyncThread(m_dm, kl, actie, false);
    m_thread = thread;
    connect(thread, &QThread::finished, this, [this, thread] {
        // Cleared first, so the destructor does not touch a thread that this handler disposes of.
        // The deletion comes after the report, because the result passed on belongs to the thread
        // object.
        m_thread = nullptr;
        Billit_ThreadTerminate(thread->Failure.isEmpty() ? thread->LastResult.get() : nullptr, thread->Failure);
        thread->deleteLater();
    });
    thread->start();
}

// A null pResult means that the server gave no answer, and pFailure says why. A result without
// IsSuccess is a refusal by the server, and only a successful one has its counts shown. The busy
// state is undone after the try block, so it also ends when reporting fails.
void TKSB9002Form::Billit_ThreadTerminate(const TResult *pResult, const QString &pFailure)
{
    try {
        MEMOr->appendPlainText(QStringLiteral("Einde synchronisatie..."));
        if (!pResult) {
            MEMOr->appendPlainText(QStringLiteral("FOUT : de synchronisatie kon niet uitgevoerd worden : ") + pFailure);
        } else if (!pResult->IsSuccess) {
            MEMOr->appendPlainText(QStringLiteral("FOUT : de synchronisatie werd geweigerd : ") + pResult->ExtMss);
        } else {
            MEMOr->appendPlainText(QStringLiteral("Aantal succesvol : %1").arg(pResult->xGood));
            MEMOr->appendPlainText(QStringLiteral("Aantal Foutief : %1").arg(pResult->xErr));
            MEMOr->appendPlainText(pResult->ExtMss);
        }
    } catch (const std::exception &e) {
        MsgError(1, {}, QStringLiteral("FOUT : bij ophalen documenten : ") + QString::fromUtf8(e.what()), this);
    }
    AIbusy->setEnabled(false);
    AIbusy->setVisible(false);
    m_running = false;
    BTNexec->setEnabled(true);
}

void TKSB9002Form::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyReleaseEvent(event);
}

void TKSB9002Form::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    ksb::ui::applyUserScale(PANELscale, UserSchaal);
    // The bar is in no layout, so it is centred by hand at each resize: in a window of 500 by 480
    // it lands at (500-160)/2 = 170 and (480-16)/2 = 232.
    AIbusy->move((width() - AIbusy->width()) / 2, (height() - AIbusy->height()) / 2);
}
