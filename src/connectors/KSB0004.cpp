/*
 * Imports documents from two services in one dialog: Teamleader invoices and credit notes are
 * listed, ticked, downloaded and uploaded; Billit sales or purchase documents go through a wizard
 * of fetching, checking and booking on the server. The slow work runs in one worker thread at a
 * time: a start method copies the choices into the thread, setRunning locks the controls, and the
 * finished signal unlocks them and runs a terminate method. The Teamleader worker fills the shared
 * TL object, which the window must leave alone meanwhile; the Billit worker gets and returns its
 * orders as bytes.
 */
#include "KSB0004.h"
#include "FontSize.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "ConnectorsKit.h"
#include "DMForm.h"
#include "DOS500Objects.h"
#include "DateTime.h"
#include "Format.h"
#include "GridStyle.h"
#include "KSB0004b.h"
#include "MISC500Objects.h"
#include "MessageBox.h"
#include "MiscFunctions.h"
#include "Pickers.h"
#include "Presenter.h"
#include "QV5.BillitConnector.h"
#include "QVCalendar.h"
#include "ServerMethods.h"
#include "UploadApiKey.h"
#include "WindowKit.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <map>

using namespace ClientVar;
using ksb::connectors::button;
using ksb::connectors::combo;
using ksb::memtable::FieldType;
using ksb::memtable::TableColumn;
using ksb::ui::Presenter;

// ---------------------------------------------------------------- Teamleader worker

TGetDocumentsThread::TGetDocumentsThread(TTeamleaderAPI *pTL, const QString &pCN, const QString &pVF,
    const QString &pMethodName, const QString &pAccessToken, const QString &pStartDate, const QString &pEndDate,
    QObject *pOwnerForm)
    : TLThreadObj(pTL)
    , FAccessToken(pAccessToken)
    , FMethodName(pMethodName)
    , FCN(pCN)
    , FVF(pVF)
    , FStartDate(pStartDate)
    , FEndDate(pEndDate)
{
    Q_UNUSED(pOwnerForm);
}

void TGetDocumentsThread::ShowProgress(const QString &text)
{
    // Runs in the worker thread. Through the blocking connection made in startTeamleader, the emit
    // returns only after the window has shown the text.
    emit progress(text);
}

void TGetDocumentsThread::run()
{
    // The method name picks the job; another name ends the thread without work.
    if (FMethodName == QLatin1String("GetDocumentsList")) {
        // Both lists share one try: an error in the invoices skips the credit notes. It is only
        // shown as a progress text; the window then fills its tree with what TL holds.
        try {
            ShowProgress(QStringLiteral("Lijst ophalen van facturen"));
            TLThreadObj->GetInvoiceList(FAccessToken, FStartDate, FEndDate);
            ShowProgress(QStringLiteral("Lijst ophalen van creditnota's"));
            TLThreadObj->GetCreditNoteList(FAccessToken, FStartDate, FEndDate);
        } catch (const std::exception &e) {
            ShowProgress(QStringLiteral("Kan lijst niet ophalen : ") + QString::fromUtf8(e.what()));
        }
    } else if (FMethodName == QLatin1String("GetDocuments")) {
        try {
            importDocuments();
        } catch (const std::exception &e) {
            // The run ends early: what was not uploaded counts as not imported.
            TLThreadObj->ImportSuccess = false;
            ShowProgress(QStringLiteral("Importeren afgebroken : ") + QString::fromUtf8(e.what()));
        }
    }
}

// Works in two passes over the documents marked for import: first the downloads, then the uploads.
// An exception in the first pass, such as the one for a double number, thus ends the run before
// anything is uploaded.
void TGetDocumentsThread::importDocuments()
{
    // The order of the uploads: credit notes before invoices, each by number as text;
    // one row per kind and number.
    std::map<std::pair<QString, QString>, QString> work;
    TTeamleaderAPI &tl = *TLThreadObj;
    // Stays false through the downloads, and also when no document was marked; only the upload
    // loop starts from true.
    tl.ImportSuccess = false;
    const auto collect = [&](TTeamleaderDocuments &docs, bool invoice) {
        for (const auto &doc : std::as_const(docs)) {
            if (!doc->Import)
                continue;
            ShowProgress((invoice ? QStringLiteral("Downloaden van factuur : ") : QStringLiteral("Downloaden van creditnota : "))
                + doc->DocNumber);
            if (invoice)
                tl.DownloadInvoice(FAccessToken, doc->DocId);
            else
                tl.DownloadCreditNote(FAccessToken, doc->DocId);
            if (!doc->Success)
                ShowProgress((invoice ? QStringLiteral("Downloaden van factuur ") : QStringLiteral("Downloaden van creditnota : "))
                    + doc->DocNumber + QStringLiteral(" mislukt") + QChar(13) + doc->ErrMessage);
            // Numbers are compared by their first 15 characters, so two that differ only after
            // those count as the same. "C" sorts before "F", and numbers sort as text: "10" comes
            // before "9".
            const auto key = std::make_pair(invoice ? QStringLiteral("F") : QStringLiteral("C"), doc->DocNumber.left(15));
            // The assignment below would silently replace the earlier document, so a second one
            // with the same key throws; run() catches it and reports the import as broken off.
            if (work.count(key))
                throw std::runtime_error(QStringLiteral("%1 %2 komt twee keer voor")
                                             .arg(invoice ? QStringLiteral("Factuur") : QStringLiteral("Creditnota"), doc->DocNumber)
                                             .toStdString());
            work[key] = doc->DocId;
        }
    };
    collect(tl.TeamleaderInvoice, true);
    collect(tl.TeamleaderCreditNote, false);
    if (work.empty())
        return;
    // One failed upload makes the result false for good, but the loop goes on with the remaining
    // documents.
    tl.ImportSuccess = true;
    for (const auto &[key, id] : work) {
        const bool invoice = key.first == QLatin1String("F");
        const auto doc = (invoice ? tl.TeamleaderInvoice : tl.TeamleaderCreditNote).value(id);
        const QString what = invoice ? QStringLiteral("Factuur ") : QStringLiteral("Creditnota ");
        if (tl.UploadToQV5Api(tl, invoice ? FVF : FCN, invoice, id)) {
            ShowProgress(what + doc->DocNumber + QStringLiteral(" is succesvol geïmporteerd"));
        } else {
            tl.ImportSuccess = false;
            ShowProgress(what + doc->DocNumber + QStringLiteral(" kan niet worden geïmporteerd") + QChar(13) + doc->ErrMessage);
        }
    }
}

// ---------------------------------------------------------------- Billit worker

TBillitThread::TBillitThread(TDMForm *dm, int pStap)
    : LastResult(std::make_unique<TResult>())
    , Stap(pStap)
    , m_dm(dm)
{
    // The result exists and has its starting state before the thread runs, so the window can read
    // LastResult however run() ends.
    LastResult->Initialiseren();
}

TBillitThread::~TBillitThread() = default;

// To be called before start(): run() reads these fields in the worker thread without a lock, so
// they must not change once it runs.
void TBillitThread::SetDocuments(int pBjnr, const QString &pSoortDoc, const QString &pFC, const QString &pDagb, double pVan,
    double pTot, int pExportStatus, int pControlLevel)
{
    Bjnr = pBjnr;
    SoortDoc = pSoortDoc;
    FC = pFC;
    Dagb = pDagb;
    VanDatum = pVan;
    TotDatum = pTot;
    ExportStatus = pExportStatus;
    ControlLevel = pControlLevel;
}

void TBillitThread::SetCDS(const ksb::memtable::TFDMemTable &pCDS)
{
    // A snapshot made on the window's thread; the worker sends these bytes and does not touch the
    // table that the grid shows.
    CDSStream = pCDS.SaveToBytes(ksb::memtable::TFDStorageFormat::sfXML);
}

namespace {
// A worker's failure as a result: not a success, with its text.
void failWith(TResult &r, const QString &text)
{
    r.IsSuccess = false;
    r.ExtMss = text;
}
} // namespace

void TBillitThread::run()
{
    // An exception that left run() would end the whole program, so it becomes a failed result that
    // BillitThreadTerminate shows.
    try {
        auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(true) : nullptr;
        if (!proxy)
            return failWith(*LastResult, QStringLiteral("Geen verbinding met de server."));
        // Step 1 fetches the orders into CDSStream; step 2 sends CDSStream, filled beforehand by
        // SetCDS, to be booked. Step 3 of the wizard has no work of its own and shows the text of
        // the second result.
        if (Stap == 1) {
            std::unique_ptr<QIODevice> stream;
            const auto result = proxy->B_BILLIT_GetDocuments(Bjnr, SoortDoc, FC, Dagb, VanDatum, TotDatum, ExportStatus,
                ControlLevel, stream);
            if (!result)
                return failWith(*LastResult, QStringLiteral("Geen antwoord van de server."));
            LastResult->Assign(*result);
            // The bytes are taken over only with a successful answer. The position is set back
            // first, as readAll() starts from wherever the stream stands.
            if (LastResult->IsSuccess && stream) {
                stream->seek(0);
                CDSStream = stream->readAll();
            }
        } else if (Stap == 2) {
            // The buffer reads straight from CDSStream, so the array must stay as it is until the
            // call is over.
            QBuffer buffer(&CDSStream);
            buffer.open(QIODevice::ReadOnly);
            const auto result = proxy->B_BILLIT_BookDocuments(Bjnr, SoortDoc, FC, Dagb, &buffer, int(CDSStream.size()));
            if (!result)
                return failWith(*LastResult, QStringLiteral("Geen antwoord van de server."));
            LastResult->Assign(*result);
        }
    } catch (const std::exception &e) {
        failWith(*LastResult, QString::fromUtf8(e.what()));
    }
}

// ---------------------------------------------------------------- the window

// Runs the step-2 display whenever the order table's current row or values change.
class BillitRowObserver : public ksb::memtable::TableObserver {
public:
    explicit BillitRowObserver(std::function<void()> changed)
        : m_changed(std::move(changed))
    {
    }
    void tableDid(Change c, int) override
    {
        // Destroyed is left out because the callback would read a table that is going away, and
        // FieldChanged so that setting field after field, as AssignRelation does, does not rebuild
        // the memos each time.
        if (c != Change::Destroyed && c != Change::FieldChanged)
            m_changed();
    }

private:
    std::function<void()> m_changed;
};

namespace {

// The position matters: index 3, the Billit name, is the column given to StyleDataGrid and the one
// FitBillitColumns passes over. Inserting a column before it means changing both places.
const QList<TableColumn> kBillitColumns {
    { QStringLiteral("CFresult"), QStringLiteral("Resultaat"), Qt::AlignCenter },
    { QStringLiteral("FC"), QStringLiteral("F/C"), Qt::AlignCenter },
    { QStringLiteral("OrderNumber"), QStringLiteral("Doc.nr"), Qt::AlignCenter },
    { QStringLiteral("B_Naam"), QStringLiteral("Billit naam") },
    { QStringLiteral("B_Gem"), QStringLiteral("Billit Gemeente") },
    { QStringLiteral("QV_Klnr"), QStringLiteral("QV klnr") },
    { QStringLiteral("QV_Naam1"), QStringLiteral("QV naam"), Qt::AlignCenter },
    { QStringLiteral("TotaalExcl"), QStringLiteral("Totaal excl"), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("#,##0.00") },
    { QStringLiteral("TotaalIncl"), QStringLiteral("Totaal incl"), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("#,##0.00") },
    { QStringLiteral("Munt"), QStringLiteral("Munt"), Qt::AlignRight | Qt::AlignVCenter },
    { QStringLiteral("xWarn"), QStringLiteral("#Warn"), Qt::AlignCenter },
    { QStringLiteral("xErr"), QStringLiteral("#Errors"), Qt::AlignCenter },
};

// The order table's columns, in the order of the exchange with the server.
void defineBillitTable(ksb::memtable::TFDMemTable &t)
{
    // Names and types must agree with the rows the server sends, which loadOrders appends, and
    // with what goes back for checking and booking. A size is given for texts only and is 0
    // elsewhere.
    const struct {
        const char *name;
        FieldType type;
        int size;
    } fields[] = { { "OrderId", FieldType::Integer, 0 }, { "FC", FieldType::String, 1 }, { "OrderNumber", FieldType::String, 8 },
        { "B_Kl", FieldType::String, 1 }, { "B_Klnr", FieldType::String, 10 }, { "B_PartyId", FieldType::Integer, 0 },
        { "B_Naam", FieldType::String, 40 }, { "B_Adres", FieldType::String, 40 }, { "B_Gem", FieldType::String, 40 },
        { "B_Pc", FieldType::String, 8 }, { "B_ISOLand", FieldType::String, 2 }, { "B_BTWp", FieldType::String, 1 },
        { "B_BTWnr", FieldType::String, 20 }, { "B_Telnr", FieldType::String, 20 }, { "B_Faxnr", FieldType::String, 20 },
        { "B_Gsmnr", FieldType::String, 20 }, { "B_Emailadres", FieldType::String, 50 }, { "QV_Kl", FieldType::String, 1 },
        { "QV_Klnr", FieldType::String, 10 }, { "QV_Naam1", FieldType::String, 40 }, { "QV_Naam2", FieldType::String, 40 },
        { "QV_Naam3", FieldType::String, 40 }, { "QV_Voornaam", FieldType::String, 40 }, { "QV_Adres", FieldType::String, 40 },
        { "QV_Gem", FieldType::String, 40 }, { "QV_Pc", FieldType::String, 8 }, { "QV_ISOLand", FieldType::String, 2 },
        { "QV_BTWp", FieldType::String, 1 }, { "QV_BTWnr", FieldType::String, 20 }, { "QV_Telnr", FieldType::String, 20 },
        { "QV_Faxnr", FieldType::String, 20 }, { "QV_Gsmnr", FieldType::String, 20 }, { "QV_Emailadres", FieldType::String, 50 },
        { "Result", FieldType::String, 6 }, { "TotaalExcl", FieldType::Float, 0 }, { "TotaalBtw", FieldType::Float, 0 },
        { "TotaalIncl", FieldType::Float, 0 }, { "Munt", FieldType::String, 3 }, { "Koers", FieldType::Float, 0 },
        { "Gm", FieldType::String, 20 }, { "xErr", FieldType::Integer, 0 }, { "xWarn", FieldType::Integer, 0 },
        { "Messages", FieldType::String, 2000 } };
    for (const auto &f : fields)
        t.AddField(QLatin1String(f.name), f.type, f.size);
    // Added after the exchanged columns: its text is worked out in the window from Result, xWarn
    // and xErr.
    t.AddCalcField(QStringLiteral("CFresult"), FieldType::String, 30);
}

QString str(const ksb::memtable::TFDMemTable &t, const char *name)
{
    // Trimmed, so a code padded with spaces still equals a bare "IP" or "V".
    return t.FieldByName(QLatin1String(name)).AsString().trimmed();
}

// The document tree's rows with room around their check boxes, so that a row is ticked,
// not its neighbour.
class RoomyRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.rheight() += 6;
        return size;
    }
};

QGroupBox *group(QWidget *parent, const QString &title)
{
    auto *g = new QGroupBox(title, parent);
    return g;
}

QPlainTextEdit *memo(QWidget *parent, const char *name)
{
    auto *m = new QPlainTextEdit(parent);
    m->setObjectName(QLatin1String(name));
    m->setReadOnly(true);
    return m;
}

} // namespace

TKSB0004Form::TKSB0004Form(TDMForm *dm, QWidget *owner)
    : ksb::ui::ScaledDialog(owner, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("KSB0004Form"));
    setWindowTitle(QStringLiteral("Importeren Verkoopfacturen vanuit Teamleader"));
    auto *root = new QHBoxLayout(PANELscale);
    auto *left = new QVBoxLayout;
    BTNteamleader = button(PANELscale, "BTNteamleader", QStringLiteral("Teamleader"));
    BTNbillit = button(PANELscale, "BTNbillit", QStringLiteral("Billit"));
    BTNcodabox = button(PANELscale, "BTNcodabox", QStringLiteral("CodaBox"));
    for (QPushButton *b : { BTNteamleader, BTNbillit, BTNcodabox }) {
        b->setMinimumHeight(40);
        b->setVisible(false);
        left->addWidget(b);
    }
    BTNcodabox->setEnabled(false);
    left->addStretch(1);
    root->addLayout(left);
    PCmain = new QStackedWidget(PANELscale);
    PCmain->setObjectName(QStringLiteral("PCmain"));
    root->addWidget(PCmain, 1);
    // The pages are built before the settings are read, because ReadConnectorSettings fills their
    // journal lists.
    buildTeamleaderPage();
    buildBillitPage();

    AniIndicator = new QProgressBar(this);
    AniIndicator->setObjectName(QStringLiteral("AniIndicator"));
    // A minimum and maximum of 0 make the bar a busy indicator without an end.
    AniIndicator->setRange(0, 0);
    AniIndicator->setTextVisible(false);
    AniIndicator->setFixedSize(200, 16);
    AniIndicator->setVisible(false);
    AniIndicator->setEnabled(false);

    // The design size, at which the order grid's twelve columns fit; the stored position
    // replaces it, and both are taken at the user's scale.
    resize(1360, 760);
    if (m_dm)
        m_dm->LoadPosition(QStringLiteral("KSB0004"), this);
    ksb::connectors::loadTeamleaderSettings(ParFolder);
    TL = std::make_unique<TTeamleaderAPI>();
    BTNImporteren->setEnabled(false);
    // Sets TeamLeaderInstalled and BillitInstalled, on which the choice of page, the connector and
    // the login buttons below depend.
    ReadConnectorSettings();
    FMagUploaden = ReadApiKey();
    CHBselectAll->setEnabled(false);
    BTNbillit->setVisible(true);
    BTNbillit->setEnabled(true);
    // The Billit page is the fallback; Teamleader goes before it when set up. StelIn may still
    // switch to the Billit wizard afterwards.
    PCmain->setCurrentWidget(TIbillit);
    PCbillit->setCurrentWidget(TIstap2);
    if (TeamLeaderInstalled) {
        BTNteamleader->setVisible(true);
        PCmain->setCurrentWidget(TIteamleader);
    }
    if (BillitInstalled)
        BillitConnector = std::make_unique<TBillitConnector>();
    // Login and logout need the connector: without Billit set up they stay off.
    BTNb_inloggen->setEnabled(BillitInstalled);
    BTNb_uitloggen->setEnabled(BillitInstalled);
    // No orders are loaded yet, so this turns off the row buttons of step 2 and empties the memos.
    DSRbillitDataChange();

    connect(BTNteamleader, &QPushButton::clicked, this, [this] { PCmain->setCurrentWidget(TIteamleader); });
    connect(BTNbillit, &QPushButton::clicked, this, [this] { OpenBillitWizard(); });
    ksb::ui::installEnterAsTab(this);
    ksb::ui::installKeyUpPreview(this);
}

TKSB0004Form::~TKSB0004Form()
{
    if (m_worker) {
        // A worker still running uses the client: its end must not reach this window.
        disconnect(m_worker, nullptr, this, nullptr);
        // With its signals to this window cut, the finished handler and its deleteLater no longer
        // come, so the thread is waited for and deleted here.
        m_worker->wait();
        delete m_worker.data();
    }
    // Taken off the table while both still exist, so the table does not call an observer that is
    // gone.
    if (m_observer)
        CDSbillit.removeObserver(m_observer.get());
}

void TKSB0004Form::buildTeamleaderPage()
{
    TIteamleader = new QWidget(PCmain);
    TIteamleader->setObjectName(QStringLiteral("TIteamleader"));
    PCmain->addWidget(TIteamleader);
    auto *page = new QVBoxLayout(TIteamleader);
    auto *title = new QLabel(QStringLiteral("Importeren Verkoopfacturen vanuit Teamleader"), TIteamleader);
    QFont f = title->font();
    f = ksb::ui::enlargedFont(f, 1.4);
    f.setBold(true);
    title->setFont(f);
    page->addWidget(title);
    auto *body = new QHBoxLayout;
    auto *treeColumn = new QVBoxLayout;
    TL_Tree = new QTreeWidget(TIteamleader);
    TL_Tree->setObjectName(QStringLiteral("TL_Tree"));
    TL_Tree->setColumnCount(5);
    TL_Tree->setItemDelegate(new RoomyRowDelegate(TL_Tree));
    TL_Tree->setHeaderLabels({ QStringLiteral("Soort DOC"), QStringLiteral("DOC nr"), QStringLiteral("Klant"), QStringLiteral("Datum"),
        QStringLiteral("Totaal bedrag") });
    treeColumn->addWidget(TL_Tree, 1);
    CHBselectAll = new QCheckBox(QStringLiteral("Selecteer alles"), TIteamleader);
    CHBselectAll->setObjectName(QStringLiteral("CHBselectAll"));
    treeColumn->addWidget(CHBselectAll);
    body->addLayout(treeColumn, 1);

    auto *side = new QVBoxLayout;
    auto *journals = group(TIteamleader, QStringLiteral("Selecteer Dagboek"));
    auto *jf = new QFormLayout(journals);
    CBdagbVF = combo(journals, "CBdagbVF", {});
    CBdagbCN = combo(journals, "CBdagbCN", {});
    jf->addRow(QStringLiteral("Facturen boeken in Dagboek : "), CBdagbVF);
    jf->addRow(QStringLiteral("Creditnota's boeken in Dagboek : "), CBdagbCN);
    side->addWidget(journals);
    auto *dates = group(TIteamleader, QStringLiteral("Selecteer Datum"));
    auto *df = new QFormLayout(dates);
    CALVan = new TQVCalendar(dates);
    CALVan->setObjectName(QStringLiteral("CALVan"));
    CALTot = new TQVCalendar(dates);
    CALTot->setObjectName(QStringLiteral("CALTot"));
    df->addRow(QStringLiteral("Van :"), CALVan);
    df->addRow(QStringLiteral("Tot : "), CALTot);
    BTNselectperiode = button(dates, "BTNselectperiode", QStringLiteral("Selecteer Periode"));
    df->addRow(QString(), BTNselectperiode);
    side->addWidget(dates);
    BTNGetDocuments = button(TIteamleader, "BTNGetDocuments", QStringLiteral("Documenten Ophalen"));
    BTNImporteren = button(TIteamleader, "BTNImporteren", QStringLiteral("Importeren"));
    for (QPushButton *b : { BTNGetDocuments, BTNImporteren }) {
        b->setMinimumHeight(36);
        side->addWidget(b);
    }
    side->addStretch(1);
    body->addLayout(side);
    page->addLayout(body, 1);
    MemoTL = memo(TIteamleader, "MemoTL");
    MemoTL->setMaximumHeight(140);
    page->addWidget(MemoTL);

    // Without a chosen period both dates stay as they were.
    const auto choosePeriod = [this](TQVCalendar *from, TQVCalendar *to) {
        if (!m_dm)
            return;
        if (const auto period = m_dm->KiesPeriode(this)) {
            from->SetDate(period->VanDatum);
            to->SetDate(period->TotDatum);
        }
    };
    connect(BTNselectperiode, &QPushButton::clicked, this, [this, choosePeriod] { choosePeriod(CALVan, CALTot); });
    connect(BTNGetDocuments, &QPushButton::clicked, this, &TKSB0004Form::BTNGetDocumentsClick);
    connect(BTNImporteren, &QPushButton::clicked, this, &TKSB0004Form::BTNImporterenClick);
    connect(CHBselectAll, &QCheckBox::toggled, this, &TKSB0004Form::CHBselectAllChange);
    // Only ticks of documents count: the two headings have no parent, and only column 0 carries a
    // check box. Code that ticks many rows blocks this signal and calls UpdateImportButton once at
    // its end.
    connect(TL_Tree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item, int column) {
        if (column == 0 && item->parent())
            UpdateImportButton();
    });
}

void TKSB0004Form::buildBillitPage()
{
    TIbillit = new QWidget(PCmain);
    TIbillit->setObjectName(QStringLiteral("TIbillit"));
    PCmain->addWidget(TIbillit);
    auto *page = new QVBoxLayout(TIbillit);
    auto *head = new QHBoxLayout;
    LBLbillittitle = new QLabel(QStringLiteral("Importeren Verkoopfacturen vanuit Billit"), TIbillit);
    LBLbillittitle->setObjectName(QStringLiteral("LBLbillittitle"));
    QFont f = LBLbillittitle->font();
    f = ksb::ui::enlargedFont(f, 1.4);
    f.setBold(true);
    LBLbillittitle->setFont(f);
    head->addWidget(LBLbillittitle, 1);
    BTNb_inloggen = button(TIbillit, "BTNb_inloggen", QStringLiteral("Inloggen in Billit"));
    BTNb_uitloggen = button(TIbillit, "BTNb_uitloggen", QStringLiteral("Uitloggen uit Billit"));
    head->addWidget(BTNb_inloggen);
    head->addWidget(BTNb_uitloggen);
    page->addLayout(head);
    PCbillit = new QStackedWidget(TIbillit);
    PCbillit->setObjectName(QStringLiteral("PCbillit"));
    page->addWidget(PCbillit, 1);

    // Step 1
    TIstap1 = new QWidget(PCbillit);
    TIstap1->setObjectName(QStringLiteral("TIstap1"));
    PCbillit->addWidget(TIstap1);
    auto *s1 = new QVBoxLayout(TIstap1);
    auto *g1 = group(TIstap1, QStringLiteral("Stap 1 - Documenten selecteren"));
    auto *f1 = new QFormLayout(g1);
    // The order of the items is used in code: index 1 means purchases here and credit notes in
    // CBb_fc, and the index of CBb_status goes to the server as the export status, 0 for the first
    // item.
    CBb_soortdoc = combo(g1, "CBb_soortdoc", { QStringLiteral("Verkoopdocumenten"), QStringLiteral("Aankoopdocumenten") });
    CBb_fc = combo(g1, "CBb_fc", { QStringLiteral("Facturen"), QStringLiteral("Creditnota´s") });
    CBb_dagb = combo(g1, "CBb_dagb", {});
    CBb_status = combo(g1, "CBb_status", { QStringLiteral("Enkel documenten die nog niet geëxporteerd zijn"), QStringLiteral("Alle documenten") });
    f1->addRow(QStringLiteral("Soort Document : "), CBb_soortdoc);
    f1->addRow(QStringLiteral("Facturen/Creditnota´s"), CBb_fc);
    f1->addRow(QStringLiteral("Dagboek : "), CBb_dagb);
    f1->addRow(QStringLiteral("Status :"), CBb_status);
    EDb_vandatum = new TQVCalendar(g1);
    EDb_vandatum->setObjectName(QStringLiteral("EDb_vandatum"));
    EDb_totdatum = new TQVCalendar(g1);
    EDb_totdatum->setObjectName(QStringLiteral("EDb_totdatum"));
    f1->addRow(QStringLiteral("Van :"), EDb_vandatum);
    f1->addRow(QStringLiteral("Tot : "), EDb_totdatum);
    EDb_selectperiode = button(g1, "EDb_selectperiode", QStringLiteral("Selecteer Periode"));
    f1->addRow(QString(), EDb_selectperiode);
    // The choices keep the width of what they hold; the wide button spans them.
    g1->setMaximumWidth(640);
    s1->addWidget(g1);
    BTNb1_ophalen = button(TIstap1, "BTNb1_ophalen", QStringLiteral("Documenten ophalen"));
    BTNb1_ophalen->setMinimumHeight(40);
    BTNb1_ophalen->setMaximumWidth(640);
    s1->addWidget(BTNb1_ophalen);
    s1->addStretch(1);

    // Step 2
    TIstap2 = new QWidget(PCbillit);
    TIstap2->setObjectName(QStringLiteral("TIstap2"));
    PCbillit->addWidget(TIstap2);
    auto *s2 = new QVBoxLayout(TIstap2);
    auto *t2 = new QLabel(QStringLiteral("Stap 2 - Documenten controleren en vervolledigen"), TIstap2);
    QFont bold = t2->font();
    bold.setBold(true);
    t2->setFont(bold);
    s2->addWidget(t2);
    auto *body2 = new QHBoxLayout;
    auto *gridColumn = new QVBoxLayout;
    defineBillitTable(CDSbillit);
    // The later tests win: a row with Result "OK", one warning and one error first becomes "Ok",
    // then "Waarschuwing!" and ends as "Fout!". An unknown code without warnings or errors leaves
    // the column empty.
    CDSbillit.SetOnCalcFields([](ksb::memtable::TFDMemTable &t) {
        const QString result = str(t, "Result");
        QString text;
        if (result == QLatin1String("OK"))
            text = QStringLiteral("Ok");
        else if (result == QLatin1String("IP"))
            text = QStringLiteral("Toevoegen");
        else if (result == QLatin1String("UP"))
            text = QStringLiteral("Wijzigen");
        if (t.FieldByName(QStringLiteral("xWarn")).AsInteger() > 0)
            text = QStringLiteral("Waarschuwing!");
        if (t.FieldByName(QStringLiteral("xErr")).AsInteger() > 0)
            text = QStringLiteral("Fout!");
        t.FieldByName(QStringLiteral("CFresult")).SetAsString(text);
    });
    CDSbillit.Open();
    GRIDb = ksb::connectors::grid(TIstap2, "GRIDb", &CDSbillit, kBillitColumns);
    StyleDataGrid(GRIDb, 3);
    FitBillitColumns();
    gridColumn->addWidget(GRIDb, 1);
    BTNb2_delete = ksb::connectors::iconButton(TIstap2, "BTNb2_delete", "delete.svg", QStringLiteral("Document verwijderen uit de lijst"));
    gridColumn->addWidget(BTNb2_delete, 0, Qt::AlignLeft);
    body2->addLayout(gridColumn, 3);
    auto *right = new QVBoxLayout;
    MEMOqv = memo(TIstap2, "MEMOqv");
    MEMObillit = memo(TIstap2, "MEMObillit");
    MEMOmessages = memo(TIstap2, "MEMOmessages");
    right->addWidget(new QLabel(QStringLiteral("Quarnel gegevens : "), TIstap2));
    right->addWidget(MEMOqv);
    right->addWidget(new QLabel(QStringLiteral("Billit gegevens"), TIstap2));
    right->addWidget(MEMObillit);
    right->addWidget(new QLabel(QStringLiteral("Opmerkingen :"), TIstap2));
    right->addWidget(MEMOmessages);
    BTNb2_insertqv = button(TIstap2, "BTNb2_insertqv", QStringLiteral("Klant toevoegen in Quarnel"));
    BTNb2_updateqv = button(TIstap2, "BTNb2_updateqv", QStringLiteral("Klant wijzigen in Quarnel"));
    BTNb2_updatebillit = button(TIstap2, "BTNb2_updatebillit", QStringLiteral("Billit aanpassen met Quarnel gegevens"));
    BTNb2_assignfromqv = button(TIstap2, "BTNb2_assignfromqv", QStringLiteral("Klant toewijzen vanuit Quarnel"));
    for (QPushButton *b : { BTNb2_insertqv, BTNb2_updateqv, BTNb2_updatebillit, BTNb2_assignfromqv })
        right->addWidget(b);
    auto *rightPanel = new QWidget(TIstap2);
    rightPanel->setLayout(right);
    right->setContentsMargins(0, 0, 0, 0);
    rightPanel->setMaximumWidth(260);
    body2->addWidget(rightPanel, 1);
    s2->addLayout(body2, 1);
    auto *foot2 = new QHBoxLayout;
    BTNb_terugnaar1 = button(TIstap2, "BTNb_terugnaar1", QStringLiteral("< Terug"));
    BTNb_importeren = button(TIstap2, "BTNb_importeren", QStringLiteral("Ga verder naar Stap 3 - Importeren"));
    foot2->addWidget(BTNb_terugnaar1);
    foot2->addStretch(1);
    foot2->addWidget(BTNb_importeren);
    s2->addLayout(foot2);

    // Step 3
    TIstap3 = new QWidget(PCbillit);
    TIstap3->setObjectName(QStringLiteral("TIstap3"));
    PCbillit->addWidget(TIstap3);
    auto *s3 = new QVBoxLayout(TIstap3);
    s3->addWidget(new QLabel(QStringLiteral("Resultaat importeren : "), TIstap3));
    MEMOresult = memo(TIstap3, "MEMOresult");
    s3->addWidget(MEMOresult, 1);
    auto *foot3 = new QHBoxLayout;
    BTNb3_terugnaar1 = button(TIstap3, "BTNb3_terugnaar1", QStringLiteral("Nog documenten importeren, terug naar Stap 1"));
    BTNb3_Close = button(TIstap3, "BTNb3_Close", QStringLiteral("Klaar, Programma sluiten"));
    foot3->addWidget(BTNb3_terugnaar1);
    foot3->addStretch(1);
    foot3->addWidget(BTNb3_Close);
    s3->addLayout(foot3);

    // Attached last, because the callback uses the buttons and memos of step 2, which must exist
    // by then.
    m_observer = std::make_unique<BillitRowObserver>([this] { DSRbillitDataChange(); });
    CDSbillit.addObserver(m_observer.get());

    connect(CBb_soortdoc, &QComboBox::currentIndexChanged, this, [this] { CBb_soortdocChange(); });
    connect(CBb_fc, &QComboBox::currentIndexChanged, this, [this] { CBb_fcChange(); });
    connect(CBb_dagb, &QComboBox::currentIndexChanged, this, [this] { CBb_dagbChange(); });
    connect(EDb_selectperiode, &QPushButton::clicked, this, [this] {
        if (!m_dm)
            return;
        if (const auto period = m_dm->KiesPeriode(this)) {
            EDb_vandatum->SetDate(period->VanDatum);
            EDb_totdatum->SetDate(period->TotDatum);
        }
    });
    connect(BTNb1_ophalen, &QPushButton::clicked, this, &TKSB0004Form::StartBillitFetch);
    connect(BTNb_terugnaar1, &QPushButton::clicked, this, [this] { PCbillit->setCurrentWidget(TIstap1); });
    connect(BTNb3_terugnaar1, &QPushButton::clicked, this, [this] { PCbillit->setCurrentWidget(TIstap1); });
    connect(BTNb3_Close, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    connect(BTNb_importeren, &QPushButton::clicked, this, [this] {
        if (MsgQuestion(1, {}, QStringLiteral("Billit documenten importeren ?"), this) == 6)
            StartBillitImport();
    });
    connect(BTNb2_delete, &QPushButton::clicked, this, [this] {
        // Takes the order out of this list only; what is left in CDSbillit is what
        // StartBillitImport sends. A RecNo below 1 means there is no current row.
        if (CDSbillit.Active() && CDSbillit.RecNo() >= 1)
            CDSbillit.Delete();
    });
    // Shared frame of the three buttons that change the order's relation. The row number is kept
    // first, since RefreshBillitCheck reloads the whole table; that check runs after a failure
    // too, so the list again shows the server's view.
    const auto relationAction = [this](auto action) {
        const int recNo = CDSbillit.RecNo();
        try {
            action();
        } catch (const std::exception &e) {
            MsgError(0, {}, QStringLiteral("FOUT : bij bewaren Billit Klant/Leverancier : ") + QString::fromUtf8(e.what()), this);
        }
        RefreshBillitCheck(recNo);
    };
    connect(BTNb2_insertqv, &QPushButton::clicked, this, [this, relationAction] { relationAction([this] { SaveBillitRelation(QStringLiteral("I")); }); });
    connect(BTNb2_updateqv, &QPushButton::clicked, this, [this, relationAction] { relationAction([this] { SaveBillitRelation(QStringLiteral("U")); }); });
    connect(BTNb2_assignfromqv, &QPushButton::clicked, this, [this, relationAction] { relationAction([this] { AssignRelation(); }); });
    // Here the change goes to Billit, so the orders are fetched again with the choices of step 1
    // instead of only being checked again. This also happens after an error.
    connect(BTNb2_updatebillit, &QPushButton::clicked, this, [this] {
        try {
            UpdateBillitParty();
        } catch (const std::exception &e) {
            MsgError(0, {}, QStringLiteral("FOUT : bij aanpassen Billit Klant/Leverancier : ") + QString::fromUtf8(e.what()), this);
        }
        StartBillitFetch();
    });
    connect(BTNb_inloggen, &QPushButton::clicked, this, [this] {
        if (!BillitConnector)
            return;
        // Empties the tokens, so the login starts without those of an earlier one.
        BillitConnector->SetConnectionTokens(QString(), QString());
        TBillitConnection *connection = BillitConnector->Connection.get();
        // Cuts only the connections to this window, so after a second click the tokens are saved
        // once and not twice.
        QObject::disconnect(connection, nullptr, this, nullptr);
        connect(connection, &TBillitConnection::Connected, this,
            [this, connection] { SaveBillitTokens(connection->AccessToken, connection->RefreshToken); });
        connect(connection, &TBillitConnection::AccessDenied, this,
            [this](const QString &reason) { MsgError(0, {}, reason, this); });
        connection->Connect();
    });
    connect(BTNb_uitloggen, &QPushButton::clicked, this, [this] {
        if (!m_dm || !BillitConnector)
            return;
        auto proxy = m_dm->GetKSBServerMethodsClient(false);
        // Without a server connection the result is null, which ends in the error message just
        // like a refusal.
        const auto result = proxy ? proxy->B_BILLIT_Logout() : nullptr;
        if (result && result->IsSuccess)
            MsgSuccess(0, {}, QStringLiteral("Logout succesvol !"), this);
        else
            MsgErrorEx(1, {}, QStringLiteral("FOUT : bij uitloggen uit Billit !"), result.get(), this);
    });
}

void TKSB0004Form::StelIn(double pVan, double pTot, const QString &pSoortDoc)
{
    CALVan->SetDate(pVan);
    CALTot->SetDate(pTot);
    EDb_vandatum->SetDate(pVan);
    EDb_totdatum->SetDate(pTot);
    // Must be set before the wizard opens, as OpenBillitWizard takes the document kind from it.
    // The dates above go to both pages, so they hold whichever one is shown.
    CurrSoortDoc = pSoortDoc;
    if (BillitInstalled)
        OpenBillitWizard();
}

void TKSB0004Form::ReadConnectorSettings()
{
    if (!m_dm || !m_dm->CDSksbpm1.Active())
        return;
    auto &pm = m_dm->CDSksbpm1;
    // Records 170 and 171 hold the client ID and the redirect URL of Teamleader. A record that is
    // not found leaves the member as it was.
    if (pm.Locate(QStringLiteral("nr"), 170))
        FConnection.ClientId = pm.FieldByName(QStringLiteral("oms")).AsString().trimmed();
    if (pm.Locate(QStringLiteral("nr"), 171))
        FConnection.RedirectURL = pm.FieldByName(QStringLiteral("oms")).AsString().trimmed();
    // The client ID alone makes Teamleader count as set up; a missing redirect URL is reported
    // only when documents are fetched.
    if (!FConnection.ClientId.isEmpty()) {
        TeamLeaderInstalled = true;
        CBdagbVF->clear();
        CBdagbCN->clear();
        FSLScan.clear();
        auto &dagb = m_dm->CDSdagb;
        if (dagb.Active()) {
            for (dagb.First(); !dagb.Eof(); dagb.Next()) {
                // Only journals of kind "V" with a filled scandagb are offered, since that value
                // is what the upload gets as its journal.
                if (str(dagb, "soortdoc") != QLatin1String("V") || str(dagb, "scandagb").isEmpty())
                    continue;
                // Both lists and FSLScan are filled in step: the index of a choice finds its code
                // in FSLScan, so none of the three may be sorted or filtered on its own.
                CBdagbVF->addItem(str(dagb, "oms"));
                CBdagbCN->addItem(str(dagb, "oms"));
                FSLScan << str(dagb, "scandagb");
            }
        }
        CBdagbVF->setCurrentIndex(CBdagbVF->count() ? 0 : -1);
        CBdagbCN->setCurrentIndex(CBdagbCN->count() ? 0 : -1);
    }
    // Billit counts as set up when getal1 of record 54 is not zero.
    if (pm.Locate(QStringLiteral("nr"), 54) && pm.FieldByName(QStringLiteral("getal1")).AsFloat() != 0)
        BillitInstalled = true;
}

// Tells whether documents may be uploaded. FAPIKey and FAPIKind are set once a key was read, even
// when the answer is then false; BTNImporterenClick looks at the kind when it refuses.
bool TKSB0004Form::ReadApiKey()
{
    if (!m_dm)
        return false;
    try {
        const auto key = ksb::session::ReadUploadApiKey(m_dm->DSConnection());
        if (!key.Read)
            return false;
        FAPIKey = key.Key;
        FAPIKind = key.Kind;
        // A key of 11 characters and kind 1 passes, one of 10 characters does not.
        return FAPIKey.size() > 10 && FAPIKind == 1;
    } catch (const std::exception &) {
        MsgError(0, {}, QStringLiteral("Bij inlezen API key"), this);
        return false;
    }
}

void TKSB0004Form::setRunning(bool running)
{
    // Set before anything else, because UpdateImportButton, CBb_dagbChange and DSRbillitDataChange
    // below read it.
    m_running = running;
    AniIndicator->setVisible(running);
    AniIndicator->setEnabled(running);
    if (running) {
        // Centred by hand, as the bar is in no layout: in a window of 1360 by 760 the bar of 200
        // by 16 stands at 580, 372.
        AniIndicator->move((width() - AniIndicator->width()) / 2, (height() - AniIndicator->height()) / 2);
        AniIndicator->raise();
    }
    // One worker at a time: nothing that starts another is usable while one runs.
    BTNGetDocuments->setEnabled(!running);
    // Off in both cases; when the work is over, UpdateImportButton turns it on again if a document
    // is ticked.
    BTNImporteren->setEnabled(false);
    if (!running)
        UpdateImportButton();
    TL_Tree->setEnabled(!running);
    for (QWidget *w : { static_cast<QWidget *>(BTNb1_ophalen), static_cast<QWidget *>(BTNb_importeren),
             static_cast<QWidget *>(BTNb3_terugnaar1), static_cast<QWidget *>(BTNb_terugnaar1),
             static_cast<QWidget *>(BTNb3_Close), static_cast<QWidget *>(BTNb2_insertqv), static_cast<QWidget *>(BTNb2_updateqv),
             static_cast<QWidget *>(BTNb2_updatebillit), static_cast<QWidget *>(BTNb2_assignfromqv),
             static_cast<QWidget *>(BTNb2_delete), static_cast<QWidget *>(BTNbillit), static_cast<QWidget *>(BTNteamleader) })
        w->setEnabled(!running);
    // The loop turned its buttons on without looking at their conditions, so these two switch off
    // again what the present choices do not allow, such as fetching without a journal or changing
    // a row that is not there.
    if (!running) {
        CBb_dagbChange();
        DSRbillitDataChange();
    }
}

bool TKSB0004Form::Authenticate()
{
    TKSB0004bForm dialog(this);
    // The dialog works on FConnection itself, whose AccessToken is given to the workers
    // afterwards.
    dialog.GetAuthToken(&FConnection);
    // Shown only when starting the login gave no error. On a failed login the dialog's text is
    // kept, because the caller shows the message.
    if (dialog.FErrorMsg.isEmpty())
        Presenter::instance().exec(&dialog);
    const bool ok = dialog.FAuthenticated;
    if (!ok)
        FErrorMsg = dialog.FErrorMsg;
    activateWindow();
    raise();
    return ok;
}

void TKSB0004Form::startTeamleader(TGetDocumentsThread *thread, void (TKSB0004Form::*terminate)())
{
    setRunning(true);
    // The newest text goes on top of the older ones. The connection holds the worker until the
    // text is shown, so the window's thread must not wait for the worker while it is connected:
    // each would wait for the other. The destructor therefore disconnects first.
    connect(thread, &TGetDocumentsThread::progress, this, [this](const QString &text) { MemoTL->setPlainText(text + (MemoTL->toPlainText().isEmpty() ? QString() : QStringLiteral("\n") + MemoTL->toPlainText())); },
        Qt::BlockingQueuedConnection);
    m_worker = thread;
    // The window is unlocked before the terminate method runs, since that one calls
    // UpdateImportButton, which keeps the button off while m_running is set.
    connect(thread, &QThread::finished, this, [this, thread, terminate] {
        m_worker = nullptr;
        setRunning(false);
        (this->*terminate)();
        thread->deleteLater();
    });
    thread->start();
}

void TKSB0004Form::BTNGetDocumentsClick()
{
    if (m_running)
        return;
    // Off during the checks and the login, which happen before setRunning takes over; each early
    // return after this line must turn it on again.
    BTNGetDocuments->setEnabled(false);
    MemoTL->clear();
    const bool noId = FConnection.ClientId.isEmpty(), noUrl = FConnection.RedirectURL.isEmpty();
    if (noId || noUrl) {
        MsgError(1, {},
            noId && noUrl ? QStringLiteral("Client ID en Redirect URL niet gevonden")
                : noId    ? QStringLiteral("Client ID niet gevonden")
                          : QStringLiteral("Redirect URL niet gevonden"),
            this);
        BTNGetDocuments->setEnabled(true);
        return;
    }
    if (!Authenticate()) {
        MsgError(1, {}, FErrorMsg, this);
        BTNGetDocuments->setEnabled(true);
        return;
    }
    // Listing needs no journals, so those two arguments are empty. The dates are turned into text
    // here, as the worker does not look at the controls.
    auto *thread = new TGetDocumentsThread(TL.get(), QString(), QString(), QStringLiteral("GetDocumentsList"),
        FConnection.AccessToken, ksb::rtl::ShortDateText(CALVan->Date()), ksb::rtl::ShortDateText(CALTot->Date()), this);
    startTeamleader(thread, &TKSB0004Form::DocumentListTerminate);
}

void TKSB0004Form::DocumentListTerminate()
{
    // Setting a check state sends itemChanged; with the signal blocked, the filling ends in one
    // UpdateImportButton instead of one per row.
    const QSignalBlocker block(TL_Tree);
    // Deletes the old nodes, to which FNodeVF and FNodeCN still point until they are set again
    // below; nothing may use them in between.
    TL_Tree->clear();
    TL_Tree->header()->setStretchLastSection(false);
    const int widths[] = { 120, 120, 300, 120, 120 };
    for (int i = 0; i < 5; ++i)
        TL_Tree->setColumnWidth(i, widths[i]);
    // The document number takes up the spare width, which is why stretching the last column was
    // turned off.
    TL_Tree->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    const auto fill = [this](const QString &title, const TTeamleaderDocuments &docs) {
        auto *node = new QTreeWidgetItem(TL_Tree, { title });
        node->setExpanded(true);
        for (const auto &doc : docs) {
            // The amount is rounded to DefaultDec decimals before it is formatted; while FormatB
            // is empty, a mask made from DefaultDec takes its place.
            auto *child = new QTreeWidgetItem(node, { QString(), doc->DocNumber, doc->DocCustName, doc->DocDate,
                                                        ksb::rtl::FormatFloat(FormatB.isEmpty() ? MakeFormatB(DefaultDec) : FormatB, RoundDec(doc->DocAmount, DefaultDec)) });
            // The document id ties the row to its entry in TL. BTNImporterenClick looks the
            // document up by it, so the position of a row does not matter.
            child->setData(0, Qt::UserRole, doc->DocId);
            // A check box appears only once a state is set, so this line is also what makes the
            // row tickable.
            child->setCheckState(0, Qt::Unchecked);
            child->setTextAlignment(4, Qt::AlignRight | Qt::AlignVCenter);
        }
        node->sortChildren(3, Qt::AscendingOrder);
        node->setExpanded(true);
        return node;
    };
    FNodeVF = fill(QStringLiteral("Facturen"), TL->TeamleaderInvoice);
    FNodeCN = fill(QStringLiteral("Creditnota's"), TL->TeamleaderCreditNote);
    TL_Tree->setFocus();
    CHBselectAll->setEnabled(TL_Tree->topLevelItemCount() > 0);
    UpdateImportButton();
}

void TKSB0004Form::UpdateImportButton()
{
    // With two of three documents ticked, `any` is true and `all` false: importing is possible and
    // "Selecteer alles" is off. Nodes that do not exist before the first fetch are passed over.
    bool any = false, all = true;
    for (QTreeWidgetItem *node : { FNodeVF, FNodeCN }) {
        if (!node)
            continue;
        for (int i = 0; i < node->childCount(); ++i) {
            const bool ticked = node->child(i)->checkState(0) == Qt::Checked;
            any = any || ticked;
            all = all && ticked;
        }
    }
    BTNImporteren->setEnabled(any && !m_running);
    // Without this flag the toggled signal would act like a click: unticking one document clears
    // "Selecteer alles", and CHBselectAllChange would then untick the others as well.
    m_settingSelectAll = true;
    CHBselectAll->setChecked(all);
    m_settingSelectAll = false;
}

void TKSB0004Form::CHBselectAllChange()
{
    // Ignores the changes UpdateImportButton makes itself, and those that come while a worker
    // runs, when the tree is disabled.
    if (m_settingSelectAll || !TL_Tree->isEnabled())
        return;
    {
        const QSignalBlocker block(TL_Tree);
        for (QTreeWidgetItem *node : { FNodeVF, FNodeCN }) {
            if (!node)
                continue;
            for (int i = 0; i < node->childCount(); ++i)
                node->child(i)->setCheckState(0, CHBselectAll->isChecked() ? Qt::Checked : Qt::Unchecked);
        }
    }
    UpdateImportButton();
}

void TKSB0004Form::BTNImporterenClick()
{
    if (m_running)
        return;
    if (!FMagUploaden) {
        if (FAPIKind < 1)
            MsgError(0, {}, QStringLiteral("Geen rechten om bestanden te uploaden!"), this);
        return;
    }
    // Both journals are needed even when only one kind is ticked, as the worker is given both.
    if (CBdagbVF->currentIndex() < 0 || CBdagbCN->currentIndex() < 0) {
        MsgError(0, {}, QStringLiteral("Kies eerst de dagboeken voor facturen en creditnota's"), this);
        return;
    }
    MemoTL->clear();
    // The ticks go to the documents before the worker starts, because it reads Import and not the
    // tree. Unticked rows are written as well, which clears the marks of an earlier try.
    for (QTreeWidgetItem *node : { FNodeVF, FNodeCN }) {
        if (!node)
            continue;
        TTeamleaderDocuments &docs = node == FNodeVF ? TL->TeamleaderInvoice : TL->TeamleaderCreditNote;
        for (int i = 0; i < node->childCount(); ++i) {
            if (const auto doc = docs.value(node->child(i)->data(0, Qt::UserRole).toString()))
                doc->Import = node->child(i)->checkState(0) == Qt::Checked;
        }
    }
    // Set before the thread starts, since the worker uses the same TL object and no lock guards
    // it.
    TL->QV5ApiKey = FAPIKey;
    TL->CLID = QString::number(KlantID);
    TL->DOSID = QString::number(DossierID);
    TL->ImportSuccess = false;
    // The constructor takes the credit note journal before the invoice journal. Each index is that
    // of a list filled together with FSLScan.
    auto *thread = new TGetDocumentsThread(TL.get(), FSLScan.value(CBdagbCN->currentIndex()), FSLScan.value(CBdagbVF->currentIndex()),
        QStringLiteral("GetDocuments"), FConnection.AccessToken, QString(), QString(), this);
    startTeamleader(thread, &TKSB0004Form::DocumentImportTerminate);
}

void TKSB0004Form::DocumentImportTerminate()
{
    {
        // The ticks are removed whether or not the import succeeded, so a further import asks for
        // a new choice.
        const QSignalBlocker block(TL_Tree);
        for (QTreeWidgetItem *node : { FNodeVF, FNodeCN }) {
            if (!node)
                continue;
            for (int i = 0; i < node->childCount(); ++i)
                node->child(i)->setCheckState(0, Qt::Unchecked);
        }
    }
    for (TTeamleaderDocuments *docs : { &TL->TeamleaderInvoice, &TL->TeamleaderCreditNote }) {
        for (const auto &doc : std::as_const(*docs)) {
            doc->Import = false;
            // Lets go of the downloaded content. The documents themselves stay in the list, so
            // they can be ticked again without another fetch.
            doc->DocUBLStream.reset();
        }
    }
    TL_Tree->setEnabled(true);
    CHBselectAll->setEnabled(TL_Tree->topLevelItemCount() > 0);
    UpdateImportButton();
    BTNImporteren->setEnabled(false);
    // False covers a failed upload as well as a run that broke off; the progress texts in MemoTL
    // tell which document it was.
    if (TL->ImportSuccess)
        MsgSuccess(0, {}, QStringLiteral("Importeren voltooid"), this);
    else
        MsgError(0, {}, QStringLiteral("Niet alle documenten werden succesvol verwerkt"), this);
}

// ---------------------------------------------------------------- Billit wizard

void TKSB0004Form::OpenBillitWizard()
{
    PCmain->setCurrentWidget(TIbillit);
    PCbillit->setCurrentWidget(TIstap1);
    // A missing record or a closed table counts as level 0; a fraction in getal1 is cut off, so
    // 1.8 gives 1.
    const auto level = [this](int nr) {
        if (!m_dm || !m_dm->CDSksbpm1.Active() || !m_dm->CDSksbpm1.Locate(QStringLiteral("nr"), nr))
            return 0;
        return int(m_dm->CDSksbpm1.FieldByName(QStringLiteral("getal1")).AsFloat());
    };
    // Read before CBb_soortdocChange runs below, which copies the level that fits the document
    // kind to Billit_CurrControleLevel.
    Billit_ControleLevelKlanten = level(55);
    Billit_ControleLevelLeveranciers = level(56);
    {
        // The combo box sends its signal only when the index really changes. It is blocked and the
        // handler is called by hand below, so the handler runs once in either case.
        const QSignalBlocker block(CBb_soortdoc);
        if (CurrSoortDoc == QLatin1String("V"))
            CBb_soortdoc->setCurrentIndex(0);
        else if (CurrSoortDoc == QLatin1String("A"))
            CBb_soortdoc->setCurrentIndex(1);
    }
    // Holds back the filling until both the document kind and the choice of invoice or credit note
    // are set; the last call, CBb_fcChange, then fills the journals once.
    m_fillingJournals = true;
    CBb_soortdocChange();
    {
        const QSignalBlocker block(CBb_fc);
        CBb_fc->setCurrentIndex(0);
    }
    m_fillingJournals = false;
    CBb_fcChange();
}

void TKSB0004Form::CBb_soortdocChange()
{
    // Index 1 means purchases; another index, even -1 for no choice, counts as sales.
    const bool sales = CBb_soortdoc->currentIndex() != 1;
    Billit_SoortDoc = sales ? QStringLiteral("V") : QStringLiteral("A");
    LBLbillittitle->setText(sales ? QStringLiteral("Importeren Verkoopfacturen vanuit Billit") : QStringLiteral("Importeren Aankoopfacturen vanuit Billit"));
    const QString who = sales ? QStringLiteral("Klant") : QStringLiteral("Leverancier");
    BTNb2_insertqv->setText(who + QStringLiteral(" toevoegen in Quarnel"));
    BTNb2_updateqv->setText(who + QStringLiteral(" wijzigen in Quarnel"));
    BTNb2_assignfromqv->setText(who + QStringLiteral(" toewijzen vanuit Quarnel"));
    Billit_CurrControleLevel = sales ? Billit_ControleLevelKlanten : Billit_ControleLevelLeveranciers;
    if (!m_fillingJournals)
        FillBillitJournals();
}

void TKSB0004Form::CBb_fcChange()
{
    Billit_FC = CBb_fc->currentIndex() == 1 ? QStringLiteral("C") : QStringLiteral("F");
    if (!m_fillingJournals)
        FillBillitJournals();
}

void TKSB0004Form::FillBillitJournals()
{
    {
        // Adding the first item to an empty list makes it current and would send the signal before
        // its code is in Billit_DagbList. With the signal blocked, CBb_dagbChange runs once at the
        // end, when both lists are complete.
        const QSignalBlocker block(CBb_dagb);
        CBb_dagb->clear();
        Billit_DagbList.clear();
        if (m_dm && m_dm->CDSdagb.Active()) {
            auto &dagb = m_dm->CDSdagb;
            for (dagb.First(); !dagb.Eof(); dagb.Next()) {
                if (str(dagb, "soortdoc") != Billit_SoortDoc)
                    continue;
                const int dtype = dagb.FieldByName(QStringLiteral("dtype")).AsInteger();
                // dtype 0 takes both kinds, 1 only invoices and 2 only credit notes: with
                // Billit_FC "C", journals with 0 and 2 are offered.
                const bool fits = dtype == 0 || (dtype == 1 && Billit_FC == QLatin1String("F"))
                    || (dtype == 2 && Billit_FC == QLatin1String("C"));
                // Split on each style of line ending; "\r\n" comes first in the pattern so that it
                // is one break and not two. The journal needs a line that is exactly BILLIT,
                // without spaces around it.
                const QStringList lines = dagb.FieldByName(QStringLiteral("params")).AsString().split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
                for (const QString &line : lines) {
                    if (line == QLatin1String("BILLIT") && fits) {
                        CBb_dagb->addItem(str(dagb, "oms"));
                        // Gets the same index as the item just added; CBb_dagbChange relies on
                        // that.
                        Billit_DagbList << str(dagb, "dagb");
                    }
                }
            }
        }
        CBb_dagb->setCurrentIndex(CBb_dagb->count() ? 0 : -1);
    }
    CBb_dagbChange();
}

void TKSB0004Form::CBb_dagbChange()
{
    // Without a choice the index is -1 and value() gives an empty code, which keeps the fetch
    // button off.
    Billit_Dagb = Billit_DagbList.value(CBb_dagb->currentIndex());
    BTNb1_ophalen->setEnabled(!Billit_Dagb.isEmpty() && !m_running);
}

void TKSB0004Form::startBillit(TBillitThread *thread)
{
    setRunning(true);
    m_worker = thread;
    // The thread is passed on because its result and bytes are still needed; it is deleted only
    // afterwards. Unlocking goes first, as DSRbillitDataChange shows no row while m_running is
    // set.
    connect(thread, &QThread::finished, this, [this, thread] {
        m_worker = nullptr;
        setRunning(false);
        BillitThreadTerminate(thread);
        thread->deleteLater();
    });
    thread->start();
}

void TKSB0004Form::StartBillitFetch()
{
    if (m_running || Billit_Dagb.isEmpty())
        return;
    auto *thread = new TBillitThread(m_dm, 1);
    // The controls are read here, on the window's thread, so the worker needs none of them.
    thread->SetDocuments(BJnr, Billit_SoortDoc, Billit_FC, Billit_Dagb, EDb_vandatum->Date(), EDb_totdatum->Date(),
        CBb_status->currentIndex(), Billit_CurrControleLevel);
    startBillit(thread);
}

void TKSB0004Form::StartBillitImport()
{
    if (m_running)
        return;
    // Step 3 is shown at once, still empty. BillitThreadTerminate goes back to step 2 if the
    // booking fails, where the orders are still in the table.
    PCbillit->setCurrentWidget(TIstap3);
    MEMOresult->clear();
    auto *thread = new TBillitThread(m_dm, 2);
    thread->SetDocuments(BJnr, Billit_SoortDoc, Billit_FC, Billit_Dagb, EDb_vandatum->Date(), EDb_totdatum->Date(),
        CBb_status->currentIndex(), Billit_CurrControleLevel);
    // Sends the table as it stands, so rows deleted or given another relation in step 2 count.
    thread->SetCDS(CDSbillit);
    startBillit(thread);
}

void TKSB0004Form::BillitThreadTerminate(TBillitThread *thread)
{
    try {
        if (thread->LastResult->IsSuccess) {
            if (thread->Stap == 1) {
                // Reading the bytes may throw; the catch below makes that a message, since an
                // exception must not leave a handler called by Qt.
                loadOrders(thread->CDSStream);
                PCbillit->setCurrentWidget(TIstap2);
                ksb::connectors::showCurrent(GRIDb, CDSbillit);
            } else {
                PCbillit->setCurrentWidget(TIstap3);
                MEMOresult->setPlainText(thread->LastResult->ExtMss);
            }
        } else {
            if (thread->Stap == 2)
                PCbillit->setCurrentWidget(TIstap2);
            MsgErrorEx(1, {}, QStringLiteral("FOUT : bij ophalen/boeken documenten"), thread->LastResult.get(), this);
        }
    } catch (const std::exception &e) {
        MsgError(1, {}, QStringLiteral("FOUT : bij ophalen/boeken documenten : ") + QString::fromUtf8(e.what()), this);
    }
    DSRbillitDataChange();
}

void TKSB0004Form::DSRbillitDataChange()
{
    // All off first, so the lines below only need to say what the row allows, and the early return
    // leaves no button that acts on a missing row.
    for (QPushButton *b : { BTNb2_delete, BTNb2_insertqv, BTNb2_updateqv, BTNb2_updatebillit, BTNb2_assignfromqv })
        b->setEnabled(false);
    MEMOmessages->clear();
    // Depends on the whole table and not on the current row, so it is set before the early return.
    BTNb_importeren->setEnabled(!m_running && CDSbillit.Active() && CDSbillit.RecordCount() > 0);
    if (!CDSbillit.Active() || CDSbillit.RecNo() < 1 || m_running) {
        MEMOqv->clear();
        MEMObillit->clear();
        return;
    }
    const QString result = str(CDSbillit, "Result");
    BTNb2_delete->setEnabled(true);
    BTNb2_assignfromqv->setEnabled(true);
    // Adding needs a party to add: an order without one gets its relation assigned instead.
    BTNb2_insertqv->setEnabled(result == QLatin1String("IP") && !str(CDSbillit, "B_Naam").isEmpty());
    BTNb2_updateqv->setEnabled(result == QLatin1String("UP"));
    BTNb2_updatebillit->setEnabled(!str(CDSbillit, "QV_Klnr").isEmpty());
    // Both memos show the same lines from columns that differ only in prefix: with "B_",
    // f("Adres") reads B_Adres. The name is the exception, QV_Naam1 against B_Naam, which `qv`
    // chooses.
    const auto lines = [this](const char *prefix, bool qv) {
        const auto f = [this, prefix](const char *name) { return str(CDSbillit, (QByteArray(prefix) + name).constData()); };
        return QStringList { f(qv ? "Naam1" : "Naam"), f("Adres"), QStringList { f("ISOLand"), f("Pc"), f("Gem") }.join(QLatin1Char(' ')),
            QStringLiteral("BTW-nr : ") + f("BTWnr"), QStringLiteral("Tel : ") + f("Telnr"), QStringLiteral("Fax : ") + f("Faxnr"),
            QStringLiteral("GSM : ") + f("Gsmnr"), QStringLiteral("E-mail : ") + f("Emailadres") }
            .join(QLatin1Char('\n'));
    };
    MEMOqv->setPlainText(str(CDSbillit, "QV_Klnr").isEmpty() ? QStringLiteral("Geen Quarnel klant gevonden") : lines("QV_", true));
    MEMObillit->setPlainText(lines("B_", false));
    MEMOmessages->setPlainText(CDSbillit.FieldByName(QStringLiteral("Messages")).AsString());
}

void TKSB0004Form::loadOrders(const QByteArray &stream)
{
    // The server's rows into the table's own columns, so the result text stays.
    ksb::memtable::TFDMemTable rows;
    // Read into a table of its own first: if this throws, the present orders are still in place.
    rows.LoadFromBytes(stream);
    // Closing and opening starts the table afresh, so the new rows replace the old ones instead of
    // joining them.
    CDSbillit.Close();
    CDSbillit.Open();
    CDSbillit.AppendData(std::move(rows));
    CDSbillit.First();
    FitBillitColumns();
}

void TKSB0004Form::FitBillitColumns()
{
    // Every column but the stretched Billit name is as wide as its heading and its widest
    // value, a long name cut at 160: all twelve fit beside the memos at the window's size.
    for (int i = 0; i < int(kBillitColumns.size()); ++i) {
        if (i == 3)
            continue;
        GRIDb->resizeColumnToContents(i);
        // A column that needs 90 keeps 90, one that needs 210 gets 160.
        GRIDb->setColumnWidth(i, std::min(GRIDb->columnWidth(i), 160));
    }
}

void TKSB0004Form::RefreshBillitCheck(int pRecNo)
{
    auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(true) : nullptr;
    // The whole table goes to the check, not just the changed row, and comes back whole. Without
    // an answer the present rows stay.
    QByteArray bytes = CDSbillit.SaveToBytes(ksb::memtable::TFDStorageFormat::sfXML);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const auto answer = proxy ? proxy->B_BILLIT_KL_CheckCDSStream(Billit_CurrControleLevel, &buffer) : nullptr;
    if (!answer) {
        MsgError(1, {}, QStringLiteral("FOUT : bij vernieuwen gegevens"), this);
        return;
    }
    answer->seek(0);
    loadOrders(answer->readAll());
    // Goes back to the row the user was on, or to the first one if that number can no longer be
    // set. With -1 nothing is moved, as loadOrders already ended on the first row.
    if (pRecNo != -1 && !CDSbillit.SetRecNo(pRecNo))
        CDSbillit.First();
    ksb::connectors::showCurrent(GRIDb, CDSbillit);
}

namespace {

// The relation of the current order row as the columns with that prefix hold it ("B_" as
// Billit has it, "QV_" as the dossier has it), of the order's kind; the number is the
// caller's.
std::pair<std::unique_ptr<TADR>, std::unique_ptr<TADRContact>> orderRelation(const ksb::memtable::TFDMemTable &t,
    const QString &prefix, const QString &nameColumn)
{
    auto adr = ksb::datasnap::makeRecord<TADR>();
    auto contact = ksb::datasnap::makeRecord<TADRContact>();
    const auto f = [&t, &prefix](const char *name) { return t.FieldByName(prefix + QLatin1String(name)).AsString().trimmed(); };
    // The kind comes from B_Kl for either prefix, so both records follow the order and not the
    // relation found for it.
    adr->KL = str(t, "B_Kl");
    // The name column is a parameter because it does not match beyond the prefix: B_Naam against
    // QV_Naam1.
    adr->Naam1 = t.FieldByName(prefix + nameColumn).AsString().trimmed();
    adr->Adres = f("Adres");
    adr->PC = f("Pc");
    adr->GEM = f("Gem");
    adr->ISOLand = f("ISOLand");
    adr->BTWp = f("BTWp");
    adr->BtwNr = f("BTWnr");
    contact->KL = adr->KL;
    contact->TelNr = f("Telnr");
    contact->FaxNr = f("Faxnr");
    contact->GsmNr = f("Gsmnr");
    contact->EmailAdres = f("Emailadres");
    return { std::move(adr), std::move(contact) };
}

} // namespace

void TKSB0004Form::SaveBillitRelation(const QString &pActie)
{
    auto [adr, contact] = orderRelation(CDSbillit, QStringLiteral("B_"), QStringLiteral("Naam"));
    // "I" adds a relation and sends an empty number; "U" changes the one in QV_Klnr. The contact
    // below must carry the same number as the address.
    adr->KLNR = pActie == QLatin1String("I") ? QString() : str(CDSbillit, "QV_Klnr");
    contact->KLnr = adr->KLNR;
    auto proxy = m_dm->GetKSBServerMethodsClient(false);
    const auto result = proxy ? proxy->B_BILLIT_KL_IU(pActie, str(CDSbillit, "B_Klnr"), adr.get(), contact.get()) : nullptr;
    // A refusal by the server is shown here and not thrown; the button's handler calls
    // RefreshBillitCheck in either case.
    if (!result || !result->IsSuccess)
        MsgErrorEx(0, {}, QStringLiteral("FOUT : bij toevoegen Billit Klant/Leverancier"), result.get(), this);
}

void TKSB0004Form::UpdateBillitParty()
{
    // The opposite direction of SaveBillitRelation: the QV_ columns are sent, and the party in
    // Billit with the number in B_PartyId is changed.
    auto [adr, contact] = orderRelation(CDSbillit, QStringLiteral("QV_"), QStringLiteral("Naam1"));
    adr->KLNR = str(CDSbillit, "QV_Klnr");
    auto proxy = m_dm->GetKSBServerMethodsClient(false);
    const auto result = proxy ? proxy->B_BILLIT_KL_U_Billit(CDSbillit.FieldByName(QStringLiteral("B_PartyId")).AsInteger(), adr.get(), contact.get())
                              : nullptr;
    if (!result || !result->IsSuccess)
        MsgErrorEx(0, {}, QStringLiteral("FOUT : bij aanpassen Billit Klant/Leverancier"), result.get(), this);
}

void TKSB0004Form::AssignRelation()
{
    auto &pickers = ksb::session::relationPickers();
    if (!pickers.installed())
        return;
    const auto picker = pickers.Create(this);
    picker->ZoekAdres(str(CDSbillit, "B_Kl"), QStringLiteral("%"), 0, 0);
    // Leaving the picker with another result than 1 changes nothing in the row.
    if (picker->ShowModal() != 1)
        return;
    try {
        const TADR *adr = picker->GetCurrAdr();
        const TADRContact *contact = picker->GetCurrContact();
        // Changes only the row in this window. The button's handler then has the server check the
        // table with the new relation through RefreshBillitCheck.
        CDSbillit.Edit();
        const auto set = [this](const char *name, const QString &value) { CDSbillit.FieldByName(QLatin1String(name)).SetAsString(value); };
        set("QV_Kl", adr->KL);
        set("QV_Klnr", adr->KLNR);
        set("QV_Naam1", adr->Naam1);
        set("QV_Naam2", adr->Naam2);
        set("QV_Naam3", adr->Naam3);
        set("QV_Voornaam", adr->Voornaam);
        set("QV_Adres", adr->Adres);
        set("QV_Pc", adr->PC);
        set("QV_Gem", adr->GEM);
        set("QV_ISOLand", adr->ISOLand);
        set("QV_Telnr", contact->TelNr);
        set("QV_Faxnr", contact->FaxNr);
        set("QV_Gsmnr", contact->GsmNr);
        set("QV_Emailadres", contact->EmailAdres);
        CDSbillit.FieldByName(QStringLiteral("xErr")).SetAsInteger(CDSbillit.FieldByName(QStringLiteral("xErr")).AsInteger() - 1);
        CDSbillit.Post();
    } catch (const std::exception &) {
        // The error may have come before Edit(), when there is nothing to undo; an edit that is
        // still open must be cancelled, or the row would stay in edit state.
        if (CDSbillit.State() != ksb::memtable::TDataSetState::dsBrowse)
            CDSbillit.Cancel();
        MsgError(0, {}, QStringLiteral("FOUT : bij instellen Klant/Leverancier"), this);
    }
}

void TKSB0004Form::SaveBillitTokens(const QString &access, const QString &refresh)
{
    auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
    // Runs when the login's Connected signal arrives. A missing connection to the server is
    // reported in the same way as a refusal.
    const auto result = proxy ? proxy->B_BILLIT_SaveTokens(access, refresh) : nullptr;
    if (!result || !result->IsSuccess)
        MsgErrorEx(0, {}, QString(), result.get(), this);
}

// ---------------------------------------------------------------- closing and scaling

void TKSB0004Form::done(int result)
{
    // The worker uses the client and reports to the controls: the window waits for it.
    if (m_running)
        return;
    // A minimised window has no useful place or size, so the stored one is kept.
    if (m_dm && !isMinimized())
        m_dm->SavePosition(QStringLiteral("KSB0004"), this);
    QDialog::done(result);
}

void TKSB0004Form::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        // Goes through done() as the other ways of closing do, so Escape too is refused while a
        // worker runs.
        done(QDialog::Rejected);
        return;
    }
    QDialog::keyReleaseEvent(event);
}

void TKSB0004Form::resizeEvent(QResizeEvent *event)
{
    // The resize below brings this method back with a width of 1150, which no longer passes the
    // test, so it does not go on calling itself.
    ksb::ui::ScaledDialog::resizeEvent(event);
    // The two pages need a width of 1150 beside each other.
    if (width() < 1150)
        resize(1150, height());
    // Keeps the busy bar in the middle while the window changes size, as no layout does so.
    if (m_running)
        AniIndicator->move((width() - AniIndicator->width()) / 2, (height() - AniIndicator->height()) / 2);
}
