#pragma once

// The bank transactions of a statement made from a received statement file, beside the
// statement window: each line's counterparty, transaction code and communication, the
// server's proposal for it, and the user's answers (accept, refuse, book by hand, reset,
// assign the counterparty's account to a customer or supplier). The server analyses or
// books the whole statement on a worker thread, one run at a time; refusals are shown
// when the run ends.

#include "KSB500Objects.h"
#include "MemTable.h"

#include <QDialog>
#include <QStringList>
#include <QThread>

#include <functional>
#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSplitter;
class QTableView;
class QTableWidget;
class TDMForm;
class TKSB9180Form;
class TKSBServerMethodsClient;

// The outcome of one analysis or booking run.
struct TCodaRunOutcome {
    bool answered = false, ok = false;
    QString ExtMss, IntMss;
};

// Runs one server step of the whole statement; the step is sent again (on a tested
// connection) only when no answer came, so a refusal is never repeated.
class TCODARunThread : public QThread {
    Q_OBJECT
public:
    using Step = std::function<std::unique_ptr<TResult>(TKSBServerMethodsClient &)>;
    TCODARunThread(TDMForm *dm, Step step, QObject *parent = nullptr);
    TCodaRunOutcome Outcome; // read after the thread ended

protected:
    void run() override;

private:
    TDMForm *m_dm; // not owned; its gate may be called from any thread
    Step m_step;
};

class TCODAAnalyseThread : public TCODARunThread {
    Q_OBJECT
public:
    TCODAAnalyseThread(TDMForm *dm, int pCodaNr, QObject *parent = nullptr);
};

class TCODABoekenThread : public TCODARunThread {
    Q_OBJECT
public:
    TCODABoekenThread(TDMForm *dm, int pBjnr, const QString &pSoortDoc, const QString &pDagb, int pVolgnr, int pCodaNr,
                      QObject *parent = nullptr);
};

class TKSB0210Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB0210Form)
public:
    explicit TKSB0210Form(TDMForm *dm, QWidget *owner = nullptr);
    ~TKSB0210Form() override;

    // Binds the window to a statement and reads its lines. A file can hold several
    // statements: `pPaperId`, the statement's paper number, keeps the lines of the others
    // out of the list (empty: every line of the file).
    void OpenCoda(const TDOCh &pDOCh, int pMuntDec, int pCODAnr, const QString &pPaperId = QString());
    // "D" the next line, "U" the previous one.
    void NextLijn(const QString &pUD);
    void LeesCodaLijnen(int pRecNo);

    std::function<void()> DoRefreshParent;
    bool CurrIsShowing = false;

    // What the window reads of the statement's header.
    struct {
        int Bjnr = 0, Volgnr = 0, Status = 0;
        QString SoortDoc, Dagb, Doc;
    } CurrDOCh;
    int CurrCODAnr = -1, CurrCODAStatus = 1, CurrMuntDec = 2;
    QString CurrPaperId; // the statement's paper number within its file; empty: all lines
    QString CurrMuntFormat;
    std::unique_ptr<TCodaVerrichting> CurrCodaVerrichting;
    QStringList SLmeddata;
    bool ThreadBusy = false, KanErGeboektWorden = false;

    ksb::memtable::TFDMemTable CDScoda;
    TKSB9180Form *CurrKSB9180 = nullptr; // the statement rules, created on first use (child)
    QComboBox *CBweergave;
    QTableView *GRIDcoda;
    QTableWidget *GRIDdetails;
    QSplitter *SPLIT;
    QLabel *LBLtype, *LBLverrichting, *LBLrubriek, *LBLmed, *LBLkl, *LBLdoc, *LBLrekening;
    QGroupBox *PNLanalyse;
    QPushButton *BTNklant, *BTNresetall, *BTNresetlijn, *BTNparams, *BTNleverancier;
    QPushButton *BTNanalyse, *BTNaccept, *BTNweigeren, *BTNboeken, *BTNmanueel;
    QProgressBar *AIbusy;

    // The per-user file of the lower pane's height, and the height it gives: a first line
    // that is no whole number, or no file, gives 286.
    static QString SettingFile();
    static int PaneHeight();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ToonHuidigeLijn();
    void ToonCodaDetails();
    void Run(TCODARunThread *thread, bool booking);
    void ChangeStatus(int newStatus); // 2 accept, 0 refuse, -1 book by hand
    void Reset(bool all);
    void AssignTo(const QString &kl);
    QVariant Field(const char *name) const;

    TDMForm *m_dm; // not owned
    TCODARunThread *m_thread = nullptr;
};
