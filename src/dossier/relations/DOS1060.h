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

#include "LinesView.h"
#include "MailMessage.h"
#include "MemTable.h"
#include "SmtpSender.h"

#include <QAbstractListModel>
#include <QDialog>
#include <QStringList>

#include <algorithm>
#include <initializer_list>
#include <cstring>
#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTimer;
class TADRSel;
class TDMForm;

namespace ksb::relations {

// Texts copied one after the other into one allocation and handed out as strings that
// share it (each holds a reference; the block is freed with the last of them), so taking
// many short texts costs one allocation in place of one per text. A text that no longer
// fits is copied on its own.
class SharedTextBlock {
public:
    // Room for texts of `units` UTF-16 units in all, terminators included (one per text).
    explicit SharedTextBlock(qsizetype units);
    ~SharedTextBlock();
    SharedTextBlock(const SharedTextBlock &) = delete;
    SharedTextBlock &operator=(const SharedTextBlock &) = delete;
    // Appends the text to the list as a string that shares the block. Runs once per
    // address of a large selection, so it is compiled into its caller.
    void appendTo(QStringList &list, QStringView text)
    {
        const qsizetype n = text.size();
        if (n == 0 || !m_block.d_ptr() || m_used + n + 1 > m_block.constAllocatedCapacity()) {
            appendCopy(list, text);
            return;
        }
        char16_t *p = m_block.data() + m_used;
        copyUnits(p, text.utf16(), n);
        p[n] = u'\0'; // strings hand out their text terminated
        m_used += n + 1;
        handOut(list, p, n);
    }
    // Appends the parts, one after the other, to the list as one string: in the block when
    // one is given and they fit, else in an allocation of its own.
    static void appendJoined(SharedTextBlock *block, QStringList &list, std::initializer_list<QStringView> parts);
    // Empties the list. When the list is its strings' only holder, neighbours that share a
    // block give their references back in one step, not one each.
    static void releaseTexts(QStringList &list);

private:
    // Appends the n units at p, in the block and terminated, as a string that shares it.
    void handOut(QStringList &list, char16_t *p, qsizetype n)
    {
        if (m_spareRefs == 0)
            takeRefs();
        --m_spareRefs;
        // Made in its place in the list: no string in between to copy from.
        list.emplaceBack(QString::DataPointer(m_block.d_ptr(), p, n));
    }
    void takeRefs();
    static void appendCopy(QStringList &list, QStringView text);
    static void copyUnits(char16_t *to, const char16_t *from, qsizetype n)
    {
        // Eight units a step for an address of 8 to 32 units, the last step ending on its last
        // unit; four a word for others: an address is short, and a copy of a length known only
        // at run time would otherwise be a library call each.
        if (n >= 8 && n <= 32) {
            char16_t step[8];
            const auto copyEight = [&](qsizetype at) {
                std::memcpy(step, from + at, sizeof step);
                std::memcpy(to + at, step, sizeof step);
            };
            copyEight(0);
            copyEight(std::min<qsizetype>(8, n - 8));
            copyEight(std::min<qsizetype>(16, n - 8));
            copyEight(n - 8);
            return;
        }
        if (n < 4) {
            for (qsizetype i = 0; i < n; ++i)
                to[i] = from[i];
            return;
        }
        quint64 w;
        for (qsizetype i = 0; i + 4 <= n; i += 4) {
            std::memcpy(&w, from + i, 8);
            std::memcpy(to + i, &w, 8);
        }
        std::memcpy(&w, from + n - 4, 8);
        std::memcpy(to + n - 4, &w, 8);
    }
    QString::DataPointer m_block; // the block's own reference
    qsizetype m_used = 0;
    // References taken on the block ahead, in batches, not yet handed out with a text:
    // the count never falls below the strings that hold the block.
    int m_spareRefs = 0;
};

// A set of the texts of a string list: an open-addressing table of positions in the list
// with their hashes, so filing a large selection allocates nothing per address beyond the
// address itself. The list is passed in on each call; it may only grow at the end between
// calls (rebuild after any other change).
class FiledAddresses {
public:
    void clear();
    void reserve(qsizetype n);
    bool contains(const QStringList &list, QStringView address) const;
    // Takes list[pos] in (unless that text is already in).
    void add(const QStringList &list, qsizetype pos);
    // Appends the address to the list and takes it in, unless that text is already in
    // (false, the list unchanged): one hash and one probe per address.
    bool fileOnce(QStringList &list, QStringView address);
    // The same with the address's hashOf computed beforehand, the text taken from `block`
    // when one is given.
    bool fileOnce(QStringList &list, QStringView address, quint32 hash, SharedTextBlock *block)
    {
        makeRoomForOne();
        Slot &s = m_slots[size_t(find(list, address, hash))];
        if (s.pos >= 0)
            return false;
        if (block)
            block->appendTo(list, address);
        else
            list << address.toString();
        s = {hash, qint32(list.size() - 1)};
        ++m_count;
        return true;
    }
    // Asks the processor to fetch the slot where an address of this hash will be looked
    // for: a large selection's table does not fit the nearest caches.
    void prefetch(quint32 hash) const
    {
        if (!m_slots.empty())
            __builtin_prefetch(&m_slots[hash & (m_slots.size() - 1)]);
    }
    void rebuild(const QStringList &list);
    // Eight UTF-16 units per multiply: two words of four units are folded into one by
    // shifting the second a byte up, which keeps every unit below 256 whole (the characters
    // of an address); other texts only share a hash more often. This runs once per row of
    // a large selection: a text of 8 to 32 units (nearly every address) is read as four
    // such words at places set by its length (the first eight units, the last eight, and
    // the eight after and before them, overlapping in a shorter text), multiplied apart
    // and summed, with no branch on the length, which varies from row to row.
    static quint32 hashOf(QStringView address)
    {
        const size_t n = size_t(address.size());
        if (n < 8 || n > 32)
            return hashOfOther(address);
        const char16_t *p = address.utf16();
        const auto eight = [p](size_t at) {
            quint64 a, b;
            std::memcpy(&a, p + at, 8);
            std::memcpy(&b, p + at + 4, 8);
            return a ^ (b << 8);
        };
        quint64 h = (eight(0) ^ n) * 0xFF51AFD7ED558CCDull + eight(n - 8) * 0xC4CEB9FE1A85EC53ull
            + eight(std::min<size_t>(8, n - 8)) * 0x9E3779B97F4A7C15ull
            + eight(n < 16 ? 0 : n - 16) * 0xD6E8FEB86659FD93ull;
        h ^= h >> 32;
        h *= 0xC4CEB9FE1A85EC53ull;
        return quint32(h >> 32);
    }

private:
    struct Slot {
        quint32 hash;
        qint32 pos; // -1: free
    };
    // The slot of the address, or the free one where it goes (-1 for an empty table).
    qsizetype find(const QStringList &list, QStringView address, quint32 hash) const
    {
        if (m_slots.empty())
            return -1;
        const size_t mask = m_slots.size() - 1;
        for (size_t i = hash & mask;; i = (i + 1) & mask) {
            const Slot &s = m_slots[i];
            if (s.pos < 0)
                return qsizetype(i);
            if (s.hash == hash && QStringView(list.at(s.pos)) == address)
                return qsizetype(i);
        }
    }
    void makeRoomForOne()
    {
        if (size_t(m_count + 1) * 4 > m_slots.size() * 3)
            grow(std::max<size_t>(16, m_slots.size() * 2));
    }
    void grow(size_t slotCount);
    static quint32 hashOfOther(QStringView address);
    std::vector<Slot> m_slots;
    qsizetype m_count = 0;
};

// The addresses of the list box: a list shown last first, kept as the list itself (shared,
// not copied or reversed), so showing a large selection costs nothing per address. A run
// takes addresses off the top.
class ShownAddressModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;
    void showReversed(const QStringList &list);
    // The shown addresses, in the order shown.
    QStringList stringList() const;
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool removeRows(int row, int count, const QModelIndex &parent = {}) override;

private:
    // Row r shows m_list[m_count - 1 - r]; entries past m_count were taken off the top.
    QStringList m_list;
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
    void AddEmail(QStringView pEmail, QStringView pNaam, QStringView pKlNR, bool pFromCDS);
    // Files the rows of CDSemail (the server's list) as the addresses to mail.
    void FileReadAddresses();
    // Takes the server's list in as CDSemail (its rows moved, not copied; the previous
    // read is dropped) and files it.
    void FileAddressList(ksb::memtable::TFDMemTable &&pRows);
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
    ksb::relations::LinesView *MEMOEmailsVerkeerd; // SLmislukt, laid out only where shown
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
    bool FileValidAddress(QStringView pEmail);
    // Files the line that says why an address is not mailed.
    void AddRejected(QStringView pEmail, QStringView pNaam, QStringView pKlNR, bool pFromCDS,
                     ksb::relations::SharedTextBlock *pBlock);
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
    ksb::mail::MailContent Content() const;
    void Log(const QString &pLine);
    void LogSendFailure(const QString &pAddress, const QString &pMessage);
    void StartRun();
    void TimerTick();
    void RunBatch();
    void FinishRun(bool pStopped);

    TDMForm *m_dm; // not owned
    TADRSel *MySel = nullptr; // not owned
    ksb::mail::SmtpSender m_smtp;
    std::unique_ptr<ksb::mail::PreparedMail> m_mail;
    ksb::relations::ShownAddressModel *m_shown;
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
