#pragma once

// "Emails Verzenden (Windows)": one message written by the user, mailed from this
// workstation over SMTP to the e-mail addresses of the relations window's selection or of
// a text file, in batches separated by a pause, with a log file per run. Five steps:
// addresses, design (subject, body, attachments), connection (mail server, messages per
// batch, pause), test mail, sending.
//
// A batch sends the "per batch" number of messages (a value below 1 counts as 1). The
// message is built once per run: an attachment that cannot be read stops the run before
// anything is sent. Closing the window during a run stops it after the current message
// and still writes the log. Logs are never overwritten: a second log of the same day
// gets a counter. Everything runs on the user-interface thread; each batch blocks the
// window while it connects and sends.

#include "MailMessage.h"
#include "MemTable.h"
#include "SmtpSender.h"

#include <QDialog>
#include <QStringList>

#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QListWidget;
class QStringListModel;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTimer;
class TADRSel;
class TDMForm;

namespace ksb::relations {

// A set of the texts of a string list: an open-addressing table of positions in the list
// with their hashes, so filing a large selection allocates nothing per address. The list
// is passed in on each call; it may only grow at the end between calls (rebuild after
// any other change).
class FiledAddresses {
public:
    void clear();
    void reserve(qsizetype n);
    bool contains(const QStringList &list, QStringView address) const;
    // Takes list[pos] in (unless that text is already in).
    void add(const QStringList &list, qsizetype pos);
    void rebuild(const QStringList &list);

private:
    struct Slot {
        quint32 hash;
        qint32 pos; // -1: free
    };
    static quint32 hashOf(QStringView address);
    qsizetype find(const QStringList &list, QStringView address, quint32 hash) const;
    void grow(size_t slotCount);
    std::vector<Slot> m_slots;
    qsizetype m_count = 0;
};

} // namespace ksb::relations

class TDOS1060Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDOS1060Form)
public:
    explicit TDOS1060Form(TDMForm *dm, QWidget *parent = nullptr);
    ~TDOS1060Form() override;

    // Keeps the selection (not owned) and goes to step 1; nothing is read yet.
    void InlezenSelectie(TADRSel *pSelectie);
    // Files one address (see the address step).
    void AddEmail(const QString &pEmail, const QString &pNaam, const QString &pKlNR, bool pFromCDS);
    // Files the rows of CDSemail (the server's list) as the addresses to mail.
    void FileReadAddresses();
    // Shows SLemail and SLmislukt again, with their counts.
    void RefreshLists();
    // The addresses of the list box, in its order (what a run still has to send).
    QStringList ShownAddresses() const;

    QStringList SLemail, SLmislukt, SLbijlagen, SLbody, SLsend;
    QString CurrMailserver;
    int CurrBerPerCon = 0;
    int CurrDelay = 0;
    bool FullSend = false;
    QString fname;
    ksb::memtable::TFDMemTable CDSemail;

    QWidget *PanelScale;
    QTabWidget *TCMain;
    QPushButton *BTNstap[5];
    // Step 1.
    QPushButton *BTNlaad, *BTNladentekst, *BTNopslaan, *BTNinsert, *BTNdelete;
    QListView *LBemail; // SLemail, last address read first
    QPlainTextEdit *MEMOEmailsVerkeerd;
    QLabel *LBLaantal, *LBLverkeerd;
    // Step 2.
    QLineEdit *EDonderwerp, *EDbijlagen;
    QComboBox *CBSoort;
    QPushButton *BTNontwerp, *BTNbijlagen, *BTNafbeelding;
    QLabel *LBLbijlagen;
    QPlainTextEdit *MemoBody;
    // Step 3.
    QLineEdit *EDmailserver;
    QSpinBox *EDpercon, *EDdelay;
    // Step 4.
    QLineEdit *EDtestmail;
    QPushButton *BTNtestmail;
    // Step 5.
    QPlainTextEdit *MemoWrong;
    QTimer *Timer1;

    // The log file of a run started on `day` in the folder: "Verzonden Emails" + ddmmyyyy,
    // with " (2)", " (3)", ... when that name is taken.
    static QString LogFileName(const QString &folder, const QDate &day);
    bool Running() const { return m_running; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void done(int r) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildLayout();
    void CheckSteps();
    QString FirstShown() const;
    // Files a valid address once; false (nothing filed) for an empty or invalid one.
    bool FileValidAddress(const QString &pEmail);
    bool FileValidAddress(QStringView pEmail);
    void ChangeStep(int pStep);
    void ReadSelection();
    void ReadTextFile();
    void SaveTextFile();
    void InsertAddress();
    void DeleteAddress();
    void OpenDesign();
    void EditAttachments();
    void InsertImage();
    void ShowAttachments(bool pWithCount);
    void SendTestMail();
    ksb::relations::MailContent Content() const;
    void Log(const QString &pLine);
    void LogSendFailure(const QString &pAddress, const QString &pMessage);
    void StartRun();
    void TimerTick();
    void RunBatch();
    void FinishRun(bool pStopped);

    TDMForm *m_dm; // not owned
    TADRSel *MySel = nullptr; // not owned
    ksb::relations::SmtpSender m_smtp;
    std::unique_ptr<ksb::relations::PreparedMail> m_mail;
    QStringListModel *m_shown;
    // The addresses of SLemail, for the duplicate test of reading.
    ksb::relations::FiledAddresses m_filed;
    int m_step = 0;
    bool m_running = false;
};

// "Bijlages": the list of attached files.
class TDOS1062Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDOS1062Form)
public:
    explicit TDOS1062Form(QWidget *parent = nullptr);
    QStringList Files() const;
    void SetFiles(const QStringList &pFiles);

    QListWidget *LBbijlagen;
    QPushButton *BTNinsert, *BTNdelete, *BTNok, *BTNannuleren;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
