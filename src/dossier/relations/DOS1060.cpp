#include "DOS1060.h"

#include "DMForm.h"
#include "ReportFailure.h"
#include "SessionSettings.h"

#include "ClientVar.h"
#include "DOS500Objects.h"
#include "DosServerMethods.h"
#include "EditParams.h"
#include "MessageBox.h"
#include "MiscFunctions.h"
#include "Presenter.h"
#include "TFDJSONDataSets.h"
#include "TextFile.h"
#include "WindowKit.h"

#include <cstring>
#include <new>

#include <QComboBox>
#include <QDate>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStringBuilder>
#include <QTabBar>
#include <QTabWidget>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

using namespace ClientVar;
using ksb::relations::FiledAddresses;
using ksb::relations::SharedTextBlock;
using ksb::relations::ShownAddressModel;
using ksb::mail::MailBuildError;
using ksb::mail::SmtpError;

namespace {

template <class T>
T *named(T *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

QString now()
{
    return QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
}

// The text without the blanks around it. Addresses, names and numbers seldom have any: a
// text that starts and ends on a printable ASCII character is taken as it stands.
QStringView trimmedText(QStringView s)
{
    const auto printable = [](QChar c) { return c.unicode() > u' ' && c.unicode() < 0x7F; };
    if (!s.isEmpty() && printable(s.front()) && printable(s.back()))
        return s;
    return s.trimmed();
}

// Why a row's address is not mailed, after the row's name and number; a line of a text
// file gives the second without its closing ": ".
constexpr char16_t kNoAddress[] = u": GEEN emailadres: ";
constexpr char16_t kInvalidAddress[] = u": ONGELDIG emailadres: ";
// The most a rejected line adds to the name, number and address it names ('-' between
// name and number, and its reason).
constexpr qsizetype kLongestReason = 1 + qsizetype(std::max(std::char_traits<char16_t>::length(kNoAddress),
                                                             std::char_traits<char16_t>::length(kInvalidAddress)));

const char *const kStepTexts[] = {"1. Emailadressen", "2. Ontwerp", "3. Verbinding", "4. Testmail", "5. Verzenden"};

} // namespace

TDOS1060Form::TDOS1060Form(TDMForm *dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("DOS1060Form"));
    setWindowTitle(QStringLiteral("Emails Verzenden (Windows)"));
    CDSemail.AddField(QStringLiteral("emailadres"), ksb::memtable::FieldType::String, 255);
    CDSemail.AddField(QStringLiteral("naam1"), ksb::memtable::FieldType::String, 60);
    CDSemail.AddField(QStringLiteral("KLNR"), ksb::memtable::FieldType::String, 10);
    BuildLayout();
    CurrMailserver = DossierMailServer;
    EDtestmail->setText(UserEmailAddress);
    EDmailserver->setText(CurrMailserver);
    EDpercon->setValue(0);
    EDdelay->setValue(0);
    m_smtp.setCaFile(ksb::session::sessionSettings().caFile);
    ksb::ui::installEnterAsTab(this);
    ChangeStep(0);
    CheckSteps();
}

TDOS1060Form::~TDOS1060Form() = default;

void TDOS1060Form::BuildLayout()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    PanelScale = named(new QWidget(this), "PanelScale");
    outer->addWidget(PanelScale);
    auto *main = new QVBoxLayout(PanelScale);
    TCMain = named(new QTabWidget, "TCMain");
    TCMain->tabBar()->hide();
    main->addWidget(TCMain, 1);

    const auto button = [this](const char *name, const QString &text) {
        auto *b = named(new QPushButton(text), name);
        ksb::ui::makePlainButton(b);
        return b;
    };

    // Step 1: the addresses.
    auto *step1 = named(new QWidget, "TIemail");
    auto *l1 = new QVBoxLayout(step1);
    auto *actions1 = new QHBoxLayout;
    BTNlaad = button("BTNlaad", QStringLiteral("Geselecteerde adressen inlezen"));
    BTNladentekst = button("BTNladentekst", QStringLiteral("Tekstbestand met emailadressen inlezen"));
    BTNopslaan = button("BTNopslaan", QStringLiteral("Emailadressen Opslaan als tekstbestand"));
    for (QPushButton *b : {BTNlaad, BTNladentekst, BTNopslaan})
        actions1->addWidget(b);
    actions1->addStretch();
    l1->addLayout(actions1);
    auto *lists = new QHBoxLayout;
    auto *good = new QVBoxLayout;
    LBLaantal = named(new QLabel, "LBLaantal");
    LBemail = named(new QListView, "LBemail");
    LBemail->setUniformItemSizes(true);
    LBemail->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_shown = new ShownAddressModel(this);
    LBemail->setModel(m_shown);
    auto *edit = new QHBoxLayout;
    BTNinsert = button("BTNinsert", QStringLiteral("Toevoegen"));
    BTNdelete = button("BTNdelete", QStringLiteral("Verwijderen"));
    edit->addWidget(BTNinsert);
    edit->addWidget(BTNdelete);
    edit->addStretch();
    good->addWidget(LBLaantal);
    good->addWidget(LBemail, 1);
    good->addLayout(edit);
    auto *bad = new QVBoxLayout;
    LBLverkeerd = named(new QLabel, "LBLverkeerd");
    MEMOEmailsVerkeerd = named(new ksb::relations::LinesView, "MEMOEmailsVerkeerd");
    bad->addWidget(LBLverkeerd);
    bad->addWidget(MEMOEmailsVerkeerd, 1);
    lists->addLayout(good, 1);
    lists->addLayout(bad, 1);
    l1->addLayout(lists, 1);
    LBemail->installEventFilter(this);

    // Step 2: the design.
    auto *step2 = named(new QWidget, "TIontwerp");
    auto *l2 = new QVBoxLayout(step2);
    auto *form2 = new QFormLayout;
    EDonderwerp = named(new QLineEdit, "EDonderwerp");
    CBSoort = named(new QComboBox, "CBSoort");
    CBSoort->addItems({QStringLiteral("Normale tekst"), QStringLiteral("HTML ontwerp")});
    form2->addRow(QStringLiteral("Onderwerp : "), EDonderwerp);
    form2->addRow(QStringLiteral("Soort : "), CBSoort);
    auto *attach = new QHBoxLayout;
    LBLbijlagen = named(new QLabel(QStringLiteral("0")), "LBLbijlagen");
    EDbijlagen = named(new QLineEdit, "EDbijlagen");
    EDbijlagen->setReadOnly(true);
    attach->addWidget(EDbijlagen, 1);
    attach->addWidget(LBLbijlagen);
    form2->addRow(QStringLiteral("Bijlagen : "), attach);
    l2->addLayout(form2);
    auto *actions2 = new QHBoxLayout;
    BTNontwerp = button("BTNontwerp", QStringLiteral("Open email ontwerp"));
    BTNbijlagen = button("BTNbijlagen", QStringLiteral("Bijlagen"));
    BTNafbeelding = button("BTNafbeelding", QStringLiteral("Afbeelding"));
    for (QPushButton *b : {BTNontwerp, BTNbijlagen, BTNafbeelding})
        actions2->addWidget(b);
    actions2->addStretch();
    l2->addLayout(actions2);
    MemoBody = named(new QPlainTextEdit, "MemoBody");
    l2->addWidget(MemoBody, 1);

    // Step 3: the connection.
    auto *step3 = named(new QWidget, "TIverbinding");
    auto *l3 = new QVBoxLayout(step3);
    auto *explain = named(new QLabel(QStringLiteral(
                              "De emails worden lokaal verzonden vie je eigen SMTP - Server.  Deze berichten worden "
                              "verdeeld in verschillende batches zodat deze niet als SPAM aanzien worden. Per batch "
                              "wordt er een delay ingelast.")),
                          "LBLuitleg");
    explain->setWordWrap(true);
    l3->addWidget(explain);
    auto *form3 = new QFormLayout;
    EDmailserver = named(new QLineEdit, "EDmailserver");
    EDpercon = named(new QSpinBox, "EDpercon");
    EDpercon->setRange(0, 100000);
    EDdelay = named(new QSpinBox, "EDdelay");
    EDdelay->setRange(0, 86400);
    form3->addRow(QStringLiteral("Mailserver : "), EDmailserver);
    form3->addRow(QStringLiteral("Berichten per batch : "), EDpercon);
    form3->addRow(QStringLiteral("Delay tussen batches (seconden) : "), EDdelay);
    l3->addLayout(form3);
    l3->addStretch();

    // Step 4: the test mail.
    auto *step4 = named(new QWidget, "TItestmail");
    auto *l4 = new QVBoxLayout(step4);
    auto *form4 = new QFormLayout;
    EDtestmail = named(new QLineEdit, "EDtestmail");
    form4->addRow(QStringLiteral("Testmail naar : "), EDtestmail);
    l4->addLayout(form4);
    BTNtestmail = button("BTNtestmail", QStringLiteral("Verstuur Testmail"));
    auto *row4 = new QHBoxLayout;
    row4->addWidget(BTNtestmail);
    row4->addStretch();
    l4->addLayout(row4);
    l4->addStretch();

    // Step 5: the send log.
    auto *step5 = named(new QWidget, "TIverzenden");
    auto *l5 = new QVBoxLayout(step5);
    MemoWrong = named(new QPlainTextEdit, "MemoWrong");
    MemoWrong->setReadOnly(true);
    l5->addWidget(MemoWrong);

    for (QWidget *w : {step1, step2, step3, step4, step5})
        TCMain->addTab(w, QString());
    // Steps 1 to 4 share the test mail's log area with step 5 only through MemoWrong.

    auto *bar = new QHBoxLayout;
    for (int i = 0; i < 5; ++i) {
        BTNstap[i] = new QPushButton(QString::fromUtf8(kStepTexts[i]));
        BTNstap[i]->setObjectName(QStringLiteral("BTNstap%1").arg(i + 1));
        BTNstap[i]->setCheckable(true);
        ksb::ui::makePlainButton(BTNstap[i]);
        bar->addWidget(BTNstap[i]);
        connect(BTNstap[i], &QPushButton::clicked, this, [this, i] {
            BTNstap[i]->setChecked(m_step == i);
            ksb::session::runReportingFailure(
                [this, i] {
                    if (i == 4 && MsgQuestion(0, {}, QStringLiteral("Email verzenden naar geselecteerde adressen?"),
                                              this) != 6)
                        return;
                    ChangeStep(i);
                },
                this);
        });
    }
    main->addLayout(bar);

    Timer1 = named(new QTimer(this), "Timer1");
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, [this] { TimerTick(); });

    const auto guarded = [this](QPushButton *b, void (TDOS1060Form::*action)()) {
        connect(b, &QPushButton::clicked, this,
                [this, action] { ksb::session::runReportingFailure([this, action] { (this->*action)(); }, this); });
    };
    guarded(BTNlaad, &TDOS1060Form::ReadSelection);
    guarded(BTNladentekst, &TDOS1060Form::ReadTextFile);
    guarded(BTNopslaan, &TDOS1060Form::SaveTextFile);
    guarded(BTNinsert, &TDOS1060Form::InsertAddress);
    guarded(BTNdelete, &TDOS1060Form::DeleteAddress);
    guarded(BTNontwerp, &TDOS1060Form::OpenDesign);
    guarded(BTNbijlagen, &TDOS1060Form::EditAttachments);
    guarded(BTNafbeelding, &TDOS1060Form::InsertImage);
    guarded(BTNtestmail, &TDOS1060Form::SendTestMail);
    for (QLineEdit *e : {EDonderwerp, EDmailserver, EDtestmail})
        connect(e, &QLineEdit::textChanged, this, [this] { CheckSteps(); });
    connect(MemoBody, &QPlainTextEdit::textChanged, this, [this] { CheckSteps(); });
    for (QSpinBox *s : {EDpercon, EDdelay})
        connect(s, &QSpinBox::valueChanged, this, [this] { CheckSteps(); });
    resize(ksb::ui::scaled(900, 100), ksb::ui::scaled(620, 100));
}

QString TDOS1060Form::FirstShown() const
{
    return m_shown->index(0).data().toString();
}

QStringList TDOS1060Form::ShownAddresses() const
{
    return m_shown->stringList();
}

void TDOS1060Form::InlezenSelectie(TADRSel *pSelectie)
{
    MySel = pSelectie;
    ChangeStep(0);
}

void TDOS1060Form::AddEmail(const QString &pEmail, const QString &pNaam, const QString &pKlNR, bool pFromCDS)
{
    AddEmail(QStringView(pEmail), QStringView(pNaam), QStringView(pKlNR), pFromCDS);
}

void TDOS1060Form::AddEmail(QStringView pEmail, QStringView pNaam, QStringView pKlNR, bool pFromCDS)
{
    if (!pEmail.isEmpty() && FileValidAddress(pEmail))
        return;
    AddRejected(pEmail, pNaam, pKlNR, pFromCDS, nullptr);
}

void TDOS1060Form::AddRejected(QStringView pEmail, QStringView pNaam, QStringView pKlNR, bool pFromCDS,
                               SharedTextBlock *pBlock)
{
    // Each line is put together from the texts where they lie, in the block when one is given.
    if (pEmail.isEmpty()) {
        if (pFromCDS)
            SharedTextBlock::appendJoined(pBlock, SLmislukt, {pNaam, u"-", pKlNR, kNoAddress});
    } else if (pFromCDS) {
        SharedTextBlock::appendJoined(pBlock, SLmislukt, {pNaam, u"-", pKlNR, kInvalidAddress, pEmail});
    } else {
        SharedTextBlock::appendJoined(pBlock, SLmislukt, {pNaam, u"-", pKlNR, QStringView(kInvalidAddress).chopped(2)});
    }
}

bool TDOS1060Form::FileValidAddress(QStringView pEmail)
{
    if (pEmail.isEmpty() || !CheckEmailAddresses(pEmail, false))
        return false;
    m_filed.fileOnce(SLemail, pEmail);
    return true;
}

SharedTextBlock::SharedTextBlock(qsizetype units)
    : m_block(QTypedArrayData<char16_t>::allocate(std::max<qsizetype>(units, 1)))
{
}

SharedTextBlock::~SharedTextBlock()
{
    // The block's own reference is still held here, so this never drops the count to 0.
    if (m_spareRefs > 0)
        m_block.d_ptr()->ref_.fetchAndSubRelaxed(m_spareRefs);
}

void SharedTextBlock::appendCopy(QStringList &list, QStringView text)
{
    list.append(text.toString());
}

void SharedTextBlock::appendJoined(SharedTextBlock *block, QStringList &list, std::initializer_list<QStringView> parts)
{
    qsizetype n = 0;
    for (const QStringView part : parts)
        n += part.size();
    if (block && n > 0 && block->m_block.d_ptr() && block->m_used + n + 1 <= block->m_block.constAllocatedCapacity()) {
        char16_t *const start = block->m_block.data() + block->m_used;
        char16_t *p = start;
        for (const QStringView part : parts) {
            std::copy_n(part.utf16(), part.size(), p);
            p += part.size();
        }
        *p = u'\0';
        block->m_used += n + 1;
        block->handOut(list, start, n);
        return;
    }
    QString joined;
    joined.reserve(n);
    for (const QStringView part : parts)
        joined.append(part);
    list.append(std::move(joined));
}

void SharedTextBlock::releaseTexts(QStringList &list)
{
    if (!list.isDetached()) {
        list.clear(); // another list holds the same strings
        return;
    }
    QString *s = list.data();
    const qsizetype n = list.size();
    for (qsizetype i = 0; i < n;) {
        QArrayData *d = s[i].data_ptr().d_ptr();
        qsizetype j = i + 1;
        while (j < n && s[j].data_ptr().d_ptr() == d)
            ++j;
        if (d && j - i > 1) {
            // All of the run but its first let go of the block without counting down; the
            // count then drops by as many at once. The first still holds a reference, so
            // this never frees the block: clearing the list below does, when it is the last.
            for (qsizetype k = i + 1; k < j; ++k)
                new (&s[k].data_ptr()) QString::DataPointer();
            d->ref_.fetchAndSubRelease(int(j - i - 1));
        }
        i = j;
    }
    list.clear();
}

void SharedTextBlock::takeRefs()
{
    constexpr int kBatch = 256;
    m_block.d_ptr()->ref_.fetchAndAddRelaxed(kBatch);
    m_spareRefs = kBatch;
}

void FiledAddresses::clear()
{
    // Keeps the table's size: reading the next selection usually needs the same. Every
    // slot is made free as one word, which the compiler writes many at a time.
    static_assert(sizeof(Slot) == sizeof(quint64));
    const Slot free{0, -1};
    quint64 word;
    std::memcpy(&word, &free, sizeof word);
    auto *p = reinterpret_cast<unsigned char *>(m_slots.data());
    for (size_t i = 0, n = m_slots.size(); i < n; ++i)
        std::memcpy(p + i * sizeof word, &word, sizeof word);
    m_count = 0;
}

quint32 FiledAddresses::hashOfOther(QStringView address)
{
    // Texts of other lengths, eight units a step as hashOf.
    const char16_t *p = address.utf16();
    size_t n = size_t(address.size());
    quint64 h = 0x9E3779B97F4A7C15ull ^ n;
    // One multiply a word: it carries every bit of the word upwards into the sum, and the
    // last steps below bring the high bits down again.
    const auto mix = [&h](quint64 k) { h = (h ^ k) * 0xFF51AFD7ED558CCDull; };
    for (; n >= 8; n -= 8, p += 8) {
        quint64 a, b;
        std::memcpy(&a, p, 8);
        std::memcpy(&b, p + 4, 8);
        mix(a ^ (b << 8));
    }
    if (n >= 4) {
        quint64 a;
        std::memcpy(&a, p, 8);
        mix(a);
        n -= 4;
        p += 4;
    }
    if (n) {
        // The last four units (overlapping some already mixed when the text has four or
        // more), read as one word: no copy of a length known only here.
        quint64 k = 0;
        if (address.size() >= 4) {
            std::memcpy(&k, p + n - 4, 8);
        } else {
            for (size_t i = 0; i < n; ++i)
                k |= quint64(p[i]) << (16 * i);
        }
        mix(k);
    }
    h ^= h >> 32;
    h *= 0xC4CEB9FE1A85EC53ull;
    return quint32(h >> 32);
}

void FiledAddresses::reserve(qsizetype n)
{
    // At most half full once the n are in: a new address mostly finds a free slot at its
    // first probe, in a table still small enough for the nearer caches.
    size_t want = 16;
    while (want < size_t(n) * 2)
        want *= 2;
    if (want > m_slots.size())
        grow(want);
}

bool FiledAddresses::contains(const QStringList &list, QStringView address) const
{
    const qsizetype i = find(list, address, hashOf(address));
    return i >= 0 && m_slots[size_t(i)].pos >= 0;
}

bool FiledAddresses::fileOnce(QStringList &list, QStringView address)
{
    return fileOnce(list, address, hashOf(address), nullptr);
}

void FiledAddresses::add(const QStringList &list, qsizetype pos)
{
    makeRoomForOne();
    const QStringView address = list.at(pos);
    const quint32 hash = hashOf(address);
    Slot &s = m_slots[size_t(find(list, address, hash))];
    if (s.pos >= 0)
        return;
    s = {hash, qint32(pos)};
    ++m_count;
}

void FiledAddresses::rebuild(const QStringList &list)
{
    clear();
    reserve(list.size());
    for (qsizetype i = 0; i < list.size(); ++i)
        add(list, i);
}

void FiledAddresses::grow(size_t slotCount)
{
    std::vector<Slot> old(slotCount, Slot{0, -1});
    old.swap(m_slots);
    const size_t mask = m_slots.size() - 1;
    for (const Slot &s : old) {
        if (s.pos < 0)
            continue;
        size_t i = s.hash & mask;
        while (m_slots[i].pos >= 0)
            i = (i + 1) & mask;
        m_slots[i] = s;
    }
}

void ShownAddressModel::showReversed(const QStringList &list)
{
    beginResetModel();
    SharedTextBlock::releaseTexts(m_list);
    m_list = list;
    m_count = list.size();
    endResetModel();
}

QStringList ShownAddressModel::stringList() const
{
    QStringList shown;
    shown.reserve(m_count);
    for (qsizetype i = m_count; i-- > 0;)
        shown << m_list.at(i);
    return shown;
}

int ShownAddressModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_count);
}

QVariant ShownAddressModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_count || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return m_list.at(m_count - 1 - index.row());
}

Qt::ItemFlags ShownAddressModel::flags(const QModelIndex &index) const
{
    return QAbstractListModel::flags(index) | Qt::ItemNeverHasChildren;
}

bool ShownAddressModel::removeRows(int row, int count, const QModelIndex &parent)
{
    if (parent.isValid() || count < 1 || row < 0 || row + count > m_count)
        return false;
    beginRemoveRows(parent, row, row + count - 1);
    // Taking rows off the top only shortens what is shown; other rows leave the list.
    if (row > 0)
        m_list.remove(m_count - row - count, count);
    m_count -= count;
    endRemoveRows();
    return true;
}

void TDOS1060Form::CheckSteps()
{
    // Only enables: a step once reachable stays reachable.
    if (!SLemail.isEmpty())
        BTNstap[1]->setEnabled(true);
    if (!MemoBody->toPlainText().trimmed().isEmpty() && !EDonderwerp->text().isEmpty())
        BTNstap[2]->setEnabled(true);
    if (!EDmailserver->text().isEmpty() && EDdelay->value() > 0 && EDpercon->value() > 0)
        BTNstap[3]->setEnabled(true);
}

void TDOS1060Form::RefreshLists()
{
    m_shown->showReversed(SLemail);
    MEMOEmailsVerkeerd->setLines(SLmislukt);
    LBLaantal->setText(QStringLiteral("Emailadressen: %1.").arg(SLemail.size()));
    LBLverkeerd->setText(QStringLiteral("Ongeldige emailadressen: %1.").arg(SLmislukt.size()));
    BTNstap[1]->setEnabled(!SLemail.isEmpty());
}

void TDOS1060Form::ChangeStep(int pStep)
{
    if (m_step == 0 && pStep != 0)
        BTNstap[0]->setText(QStringLiteral("1. Emailadressen (%1)").arg(SLemail.size()));
    if (m_step == 2 && pStep != 2) {
        CurrMailserver = EDmailserver->text();
        CurrBerPerCon = EDpercon->value();
        CurrDelay = EDdelay->value();
    }
    for (QPushButton *b : BTNstap)
        b->setChecked(false);
    m_step = pStep;
    TCMain->setCurrentIndex(pStep);
    BTNstap[pStep]->setChecked(true);
    switch (pStep) {
    case 0: BTNlaad->setFocus(); break;
    case 1: EDonderwerp->setFocus(); break;
    case 2: EDmailserver->setFocus(); break;
    case 3: EDtestmail->setFocus(); break;
    default:
        // Entering the step again during a run shows its log; it does not start another.
        if (!m_running)
            StartRun();
        MemoWrong->setFocus();
        break;
    }
}

void TDOS1060Form::ReadSelection()
{
    CDSemail.Close();
    try {
        TDOSServerMethodsClient proxy(m_dm ? m_dm->DSConnection() : nullptr, false);
        std::unique_ptr<TResult> result;
        const auto sets = proxy.D_ADR_GetEmail(MySel, result);
        auto *rows = sets ? sets->GetDataSet(QStringLiteral("EMAIL")) : nullptr;
        if (!result || !result->IsSuccess || !rows) {
            MsgErrorEx(0, {}, QStringLiteral("FOUT : Kon de Email-lijst van de geselecteerde adressen niet opvragen"),
                       result.get(), this);
            return;
        }
        FileAddressList(std::move(*rows));
    } catch (const std::exception &e) {
        MsgError(2, {}, ksb::session::failureText(e), this);
    }
}

void TDOS1060Form::FileAddressList(ksb::memtable::TFDMemTable &&pRows)
{
    CDSemail.Close();
    CDSemail.AppendData(std::move(pRows));
    FileReadAddresses();
}

void TDOS1060Form::FileReadAddresses()
{
    if (CDSemail.IsEmpty()) {
        MsgError(2, {}, QStringLiteral("Geen adressen geselecteerd"), this);
    } else {
        SLmislukt.clear();
        SharedTextBlock::releaseTexts(SLemail);
        m_filed.clear();
        SLemail.reserve(CDSemail.RecordCount());
        m_filed.reserve(CDSemail.RecordCount());
        const int email = CDSemail.FieldByName(QStringLiteral("emailadres")).Index();
        const int naam = CDSemail.FieldByName(QStringLiteral("naam1")).Index();
        const int klnr = CDSemail.FieldByName(QStringLiteral("KLNR")).Index();
        // Read on the stored text: a valid address is copied once, into SLemail, where the
        // addresses of a run of rows share one block of text; name and number are only read
        // for the rows that are rejected. Rows are taken a run at a time: the first pass
        // checks the run's addresses, notes the rejected rows and keeps the valid ones with
        // their hashes; the second files them while their text is still in the nearest
        // caches, asking for the table slots of the addresses ahead before it needs them.
        const int rows = CDSemail.RecordCount();
        constexpr int kRun = 256;
        struct Valid {
            QStringView text;
            quint32 hash;
        };
        std::vector<int> rejected;
        QStringView views[kRun];
        Valid valid[kRun];
        for (int from = 0; from < rows; from += kRun) {
            const int count = std::min(kRun, rows - from);
            CDSemail.utf16Views(from, count, email, views);
            int n = 0;
            qsizetype units = 0;
            for (int i = 0; i < count; ++i) {
                const QStringView address = trimmedText(views[i]);
                if (!address.isEmpty() && CheckEmailAddresses(address, false)) {
                    valid[n++] = {address, FiledAddresses::hashOf(address)};
                    units += address.size() + 1;
                } else {
                    rejected.push_back(from + i);
                }
            }
            SharedTextBlock block(units);
            constexpr int kAhead = 8;
            for (int i = 0; i < n; ++i) {
                if (i + kAhead < n)
                    m_filed.prefetch(valid[i + kAhead].hash);
                m_filed.fileOnce(SLemail, valid[i].text, valid[i].hash, &block);
            }
        }
        // The rejected rows are few and far apart: their lines are made after the valid
        // addresses are filed (they never touch that list, so both lists come out as row
        // by row), a batch at a time, every text of the batch asked for before the first
        // is read, so the batch waits for memory once in place of three times a row.
        SLmislukt.reserve(qsizetype(rejected.size()));
        constexpr size_t kBatch = 32;
        for (size_t b = 0; b < rejected.size(); b += kBatch) {
            const size_t m = std::min(kBatch, rejected.size() - b);
            QStringView texts[kBatch][3];
            for (size_t k = 0; k < m; ++k) {
                const int row = rejected[b + k];
                texts[k][0] = CDSemail.utf16View(row, email);
                texts[k][1] = CDSemail.utf16View(row, naam);
                texts[k][2] = CDSemail.utf16View(row, klnr);
            }
            for (size_t k = 0; k < m; ++k)
                for (const QStringView t : texts[k])
                    __builtin_prefetch(t.data());
            // The batch's lines share one block: room for each line's texts and the longest
            // reason between them.
            qsizetype units = 0;
            for (size_t k = 0; k < m; ++k) {
                for (QStringView &t : texts[k]) {
                    t = trimmedText(t);
                    units += t.size();
                }
                units += kLongestReason + 1;
            }
            SharedTextBlock block(units);
            for (size_t k = 0; k < m; ++k)
                AddRejected(texts[k][0], texts[k][1], texts[k][2], true, &block);
        }
        // The cursor ends past the last record, as after reading them one by one.
        CDSemail.Last();
        CDSemail.Next();
    }
    RefreshLists();
    CheckSteps();
}

void TDOS1060Form::ReadTextFile()
{
    SLemail.clear();
    SLmislukt.clear();
    m_filed.clear();
    const QString file =
        ksb::ui::Presenter::instance().openFileName(this, TempFolder, QStringLiteral("Tekstbestand (*.txt)"));
    if (!file.isEmpty()) {
        QStringList lines;
        if (!ksb::rtl::readTextFileLines(file, lines))
            MsgError(2, {}, QStringLiteral("Bestand kon niet wordein ingelezen!\r%1").arg(file), this);
        for (const QString &line : lines)
            AddEmail(line.trimmed(), QString(), QString(), false);
    }
    RefreshLists();
}

void TDOS1060Form::SaveTextFile()
{
    const QString file =
        ksb::ui::Presenter::instance().saveFileName(this, TempFolder, QStringLiteral("Adressenbestand (*.txt)"));
    if (file.isEmpty())
        return;
    QStringList lines;
    lines = m_shown->stringList();
    if (!ksb::rtl::writeTextFileLines(file, lines))
        MsgError(2, {}, QStringLiteral("Bestand kon niet worden opgeslagen: %1").arg(file), this);
}

void TDOS1060Form::InsertAddress()
{
    TEditParamsForm dialog(this, QStringLiteral("Emailadres"));
    dialog.CreateGroup(QStringLiteral("G"), QString());
    dialog.AddStringParam(QStringLiteral("G"), QStringLiteral("email"), QStringLiteral("Emailadres :"), 300, QString(),
                          255);
    if (ksb::ui::Presenter::instance().exec(&dialog) != 1)
        return;
    const QString address = dialog.GetValue(QStringLiteral("G"), QStringLiteral("email")).AsString();
    if (CheckEmailAddresses(address, false)) {
        const bool known = m_filed.contains(SLemail, address);
        SLemail << address;
        if (!known)
            m_filed.add(SLemail, SLemail.size() - 1);
    }
    RefreshLists();
}

void TDOS1060Form::DeleteAddress()
{
    const QModelIndex current = LBemail->currentIndex();
    if (!current.isValid())
        return;
    // The list box shows the addresses last first.
    const int row = current.row();
    SLemail.removeAt(SLemail.size() - 1 - row);
    m_filed.rebuild(SLemail);
    m_shown->removeRows(row, 1);
    LBLaantal->setText(QStringLiteral("Emailadressen: %1.").arg(SLemail.size()));
    LBLverkeerd->setText(QStringLiteral("Ongeldige emailadressen: %1.").arg(SLmislukt.size()));
    CheckSteps();
}

void TDOS1060Form::OpenDesign()
{
    const QString file = ksb::ui::Presenter::instance().openFileName(
        this, TempFolder, QStringLiteral("Tekstbestanden (*.txt);;HTML-bestanden (*.HTML *.htm *.html)"));
    if (file.isEmpty())
        return;
    const QString ext = QFileInfo(file).suffix().toLower();
    CBSoort->setCurrentIndex(ext == QLatin1String("html") || ext == QLatin1String("htm") ? 1 : 0);
    QStringList lines;
    if (!ksb::rtl::readTextFileLines(file, lines))
        MsgError(2, {}, QStringLiteral("Bestand kon niet wordein ingelezen!\rHet bestand %1 kan niet gelezen worden.")
                            .arg(file),
                 this);
    for (const QString &line : lines)
        MemoBody->appendPlainText(line);
    CheckSteps();
}

void TDOS1060Form::ShowAttachments(bool pWithCount)
{
    if (pWithCount)
        LBLbijlagen->setText(QString::number(SLbijlagen.size()));
    QString names;
    for (const QString &path : SLbijlagen)
        names += QFileInfo(path).fileName() + QStringLiteral("; ");
    EDbijlagen->setText(names);
}

void TDOS1060Form::EditAttachments()
{
    TDOS1062Form dialog(this);
    dialog.SetFiles(SLbijlagen);
    if (ksb::ui::Presenter::instance().exec(&dialog) == QDialog::Accepted) {
        SLbijlagen = dialog.Files();
        ShowAttachments(true);
    }
    CheckSteps();
}

void TDOS1060Form::InsertImage()
{
    const QString file =
        ksb::ui::Presenter::instance().openFileName(this, TempFolder, QStringLiteral("Alle afbeeldingen (*)"));
    if (file.isEmpty())
        return;
    SLbijlagen << file;
    ShowAttachments(false);
    MemoBody->insertPlainText(QStringLiteral("<img src=\"cid:%1\">").arg(QFileInfo(file).fileName()));
}

ksb::mail::MailContent TDOS1060Form::Content() const
{
    ksb::mail::MailContent content;
    content.from = {UserFullName, UserEmailAddress};
    content.replyTo = UserEmailAddress;
    content.subject = EDonderwerp->text();
    content.bodyLines = ksb::rtl::splitTextLines(MemoBody->toPlainText());
    content.html = CBSoort->currentIndex() == 1;
    content.attachments = SLbijlagen;
    return content;
}

void TDOS1060Form::Log(const QString &pLine)
{
    MemoWrong->appendPlainText(pLine);
}

void TDOS1060Form::LogSendFailure(const QString &pAddress, const QString &pMessage)
{
    Log(QStringLiteral("FOUT : bij versturen e-mail naar : ") + pAddress + QStringLiteral("\r") + pMessage);
    Log(QStringLiteral("NIET verstuurd : ") + pAddress);
}

void TDOS1060Form::SendTestMail()
{
    std::unique_ptr<ksb::mail::PreparedMail> mail;
    try {
        mail = std::make_unique<ksb::mail::PreparedMail>(Content());
    } catch (const MailBuildError &e) {
        BTNstap[4]->setEnabled(false);
        MsgError(2, {}, QStringLiteral("Testbericht kon niet worden verzonden\r") + QString::fromStdString(e.what()),
                 this);
        return;
    }
    const QString to = EDtestmail->text().trimmed();
    try {
        m_smtp.setHost(CurrMailserver);
        m_smtp.connect();
    } catch (const SmtpError &e) {
        MsgError(2, {}, QStringLiteral("Testbericht kon niet worden verzonden\r") + QString::fromStdString(e.what()),
                 this);
        return;
    }
    try {
        m_smtp.send(mail->fromAddress(), to, mail->renderFor(to));
        BTNstap[4]->setEnabled(true);
    } catch (const std::exception &e) {
        LogSendFailure(to, QString::fromStdString(e.what()));
        BTNstap[4]->setEnabled(false);
    }
    m_smtp.disconnect();
}

QString TDOS1060Form::LogFileName(const QString &folder, const QDate &day)
{
    const QString base = QStringLiteral("Verzonden Emails") + day.toString(QStringLiteral("ddMMyyyy"));
    QString name = JoinPath(QString(), folder, base);
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = JoinPath(QString(), folder, base + QStringLiteral(" (%1)").arg(n));
    return name;
}

void TDOS1060Form::StartRun()
{
    fname = LogFileName(TempFolder, QDate::currentDate());
    MemoWrong->clear();
    Log(QStringLiteral("Start : ") + now());
    FullSend = false;
    try {
        m_mail = std::make_unique<ksb::mail::PreparedMail>(Content());
    } catch (const MailBuildError &e) {
        // Nothing is sent of a message that cannot be built.
        m_mail.reset();
        Log(QStringLiteral("FOUT : ") + QString::fromStdString(e.what()));
        MsgError(2, {}, QStringLiteral("Het bericht kon niet worden opgemaakt\r") + QString::fromStdString(e.what()),
                 this);
        return;
    }
    m_running = true;
    Timer1->setInterval(1000);
    Timer1->start();
}

void TDOS1060Form::TimerTick()
{
    Log(QStringLiteral("Start verzenden batch ") + now());
    Timer1->stop();
    RunBatch();
    if (!m_running)
        return;
    if (FullSend) {
        FinishRun(false);
        return;
    }
    Log(QStringLiteral("Inlassen Delay..."));
    Timer1->start();
}

void TDOS1060Form::RunBatch()
{
    Timer1->setInterval(CurrDelay * 1000 + 1000);
    if (m_shown->rowCount() == 0) {
        FullSend = true;
        return;
    }
    try {
        m_smtp.setHost(CurrMailserver);
        m_smtp.connect();
    } catch (const SmtpError &e) {
        Log(QStringLiteral("FOUT : E-mailbericht naar ") + FirstShown()
            + QStringLiteral(" kon niet worden verzonden") + QStringLiteral("\r") + QString::fromStdString(e.what()));
        Log(QStringLiteral("Stoppen met verzenden batch."));
        return;
    }
    const int perBatch = std::max(1, CurrBerPerCon);
    int sent = 0;
    while (sent < perBatch) {
        const QString address = FirstShown();
        if (!SLsend.contains(address)) {
            Log(QStringLiteral("Versturen e-mail adres ") + address);
            try {
                m_smtp.send(m_mail->fromAddress(), address.trimmed(), m_mail->renderFor(address.trimmed()));
                SLsend << address;
                ++sent;
            } catch (const std::exception &e) {
                LogSendFailure(address, QString::fromStdString(e.what()));
            }
        } else {
            Log(QStringLiteral("e-mail adres ") + address + QStringLiteral(" reeds in lijst verzonden Items"));
        }
        m_shown->removeRows(0, 1);
        if (m_shown->rowCount() == 0) {
            FullSend = true;
            break;
        }
    }
    m_smtp.disconnect();
}

void TDOS1060Form::FinishRun(bool pStopped)
{
    Timer1->stop();
    m_running = false;
    if (!pStopped)
        Log(QStringLiteral("Einde : ") + now());
    const QStringList lines = ksb::rtl::splitTextLines(MemoWrong->toPlainText());
    if (!ksb::rtl::writeTextFileLines(fname, lines)) {
        MsgError(2, {}, QStringLiteral("Het logbestand %1 kon niet worden opgeslagen.").arg(fname), this);
        return;
    }
    if (!pStopped)
        MsgSuccess(0, {}, QStringLiteral("E-mailberichten verzonden, resultaten opgeslagen in ") + fname, this);
}

void TDOS1060Form::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TDOS1060Form::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    if (UserSchaal > 0)
        ksb::ui::applyUserScale(PanelScale, UserSchaal);
}

void TDOS1060Form::done(int r)
{
    // Closing during a run stops it; the log of what was sent is still written.
    if (m_running)
        FinishRun(true);
    QDialog::done(r);
}

bool TDOS1060Form::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == LBemail && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Insert || key == Qt::Key_Delete) {
            ksb::session::runReportingFailure(
                [this, key] {
                    if (key == Qt::Key_Insert)
                        InsertAddress();
                    else
                        DeleteAddress();
                },
                this);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---- the attachments ----

TDOS1062Form::TDOS1062Form(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DOS1062Form"));
    setWindowTitle(QStringLiteral("Bijlages"));
    auto *main = new QVBoxLayout(this);
    LBbijlagen = named(new QListWidget, "LBbijlagen");
    main->addWidget(LBbijlagen, 1);
    auto *row = new QHBoxLayout;
    BTNinsert = named(new QPushButton(QStringLiteral("Toevoegen")), "BTNinsert");
    BTNdelete = named(new QPushButton(QStringLiteral("Verwijderen")), "BTNdelete");
    BTNok = named(new QPushButton(QStringLiteral("Ok")), "BTNok");
    BTNannuleren = named(new QPushButton(QStringLiteral("Annuleren")), "BTNannuleren");
    row->addWidget(BTNinsert);
    row->addWidget(BTNdelete);
    row->addStretch();
    row->addWidget(BTNok);
    row->addWidget(BTNannuleren);
    main->addLayout(row);
    for (QPushButton *b : {BTNinsert, BTNdelete, BTNok, BTNannuleren})
        ksb::ui::makePlainButton(b);
    connect(BTNinsert, &QPushButton::clicked, this, [this] {
        QFileDialog dialog(this, QString(), TempFolder, QStringLiteral("Alle bestanden (*)"));
        dialog.setObjectName(QStringLiteral("OpenDialog"));
        dialog.setFileMode(QFileDialog::ExistingFiles);
        if (ksb::ui::Presenter::instance().exec(&dialog) == QDialog::Accepted)
            LBbijlagen->addItems(dialog.selectedFiles());
    });
    connect(BTNdelete, &QPushButton::clicked, this, [this] { delete LBbijlagen->currentItem(); });
    connect(BTNok, &QPushButton::clicked, this, &QDialog::accept);
    // Annuleren closes without taking the list over, as Escape does.
    connect(BTNannuleren, &QPushButton::clicked, this, &QDialog::reject);
    ksb::ui::installEnterAsTab(this);
    resize(520, 320);
}

QStringList TDOS1062Form::Files() const
{
    QStringList files;
    for (int i = 0; i < LBbijlagen->count(); ++i)
        files << LBbijlagen->item(i)->text();
    return files;
}

void TDOS1062Form::SetFiles(const QStringList &pFiles)
{
    LBbijlagen->clear();
    LBbijlagen->addItems(pFiles);
}

void TDOS1062Form::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F12) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
