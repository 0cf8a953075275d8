/*
 * Shows the transactions of one CODA bank statement file as a list with the selected one in detail
 * below it, and passes the user's decisions about them to the server. OpenCoda must come first: it
 * sets the document and file number that the later calls send. LeesCodaLijnen then fills CDScoda,
 * and a change of row moves its record pointer and lets ToonHuidigeLijn redraw the lower pane and
 * switch the buttons. Analysis and booking run in a worker thread, one at a time; the other server
 * calls run in the window's own thread. After an action succeeds the list is read again, so the
 * screen follows the server.
 */
#include "KSB0210.h"
#include "KSB9180.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "DOS500Objects.h"
#include "EditParams.h"
#include "GridStyle.h"
#include "MessageBox.h"
#include "MiscFunctions.h"
#include "Pickers.h"
#include "Presenter.h"
#include "ReportFailure.h"
#include "SafePath.h"
#include "ServerMethods.h"
#include "TFDJSONDataSets.h"
#include "TableModel.h"
#include "WindowKit.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QRegularExpression>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTableWidget>
#include <QTextStream>
#include <QVBoxLayout>

using namespace ClientVar;
using ksb::memtable::TableColumn;
using ksb::memtable::TableModel;

namespace {

// Height of the lower pane as long as PaneHeight finds no usable stored value.
constexpr int kPaneHeight = 286;
constexpr int kDetailLabelWidth = 170; // the label column of the detail grid, at least

// Labels of the communication parts by their key.
QString partLabel(const QString &key)
{
    // Built once, at the first call, and shared by later ones.
    static const QHash<QString, QString> labels = [] {
        const struct {
            const char *label;
            std::initializer_list<const char *> keys;
        } table[] = {
            {"Mededeling ", {"N_000MED", "S_002ME1"}},
            {"Gestructureerde Mededeling : ", {"S_101MED"}},
            {"Naam ", {"S_001NAM"}},
            {"Adres ", {"S_001ADR"}},
            {"Gemeente ", {"S_001GEM"}},
            {"Identificatiecode ", {"S_001_ID"}},
            {"Mededeling (Vervolg) ", {"S_002ME2", "S_002ME3", "S_002ME4"}},
            {"Bankier Tegenpartij : ", {"S_004BT1"}},
            {"Bankier Tegenpartij (Vervolg) : ", {"S_004BT2", "S_004BT3", "S_004BT4"}},
            {"Gegevens Correspondent : ", {"S_005CR1"}},
            {"Gegevens Correspondent (Vervolg) : ", {"S_005CR2", "S_005CR3", "S_005CR4"}},
            {"Aard van het Detail : ", {"S_006AAR"}},
            {"Munt : ", {"S_006MNT", "S_105CCY"}},
            {"Bedrag : ", {"S_006BED"}},
            {"Teken : ", {"S_006TEK"}},
            {"Rubriek : ", {"S_006RUB"}},
            {"Aantal Biljetten : ", {"S_007BIL"}},
            {"Denominatie : ", {"S_007DEN"}},
            {"Totaal Bedrag : ", {"S_007TOT"}},
            {"Bruto Bedrag (Munt Rekening) : ", {"S_105BR1"}},
            {"Bruto Bedrag (Munt) : ", {"S_105BR2"}},
            {"Koers : ", {"S_105KRS"}},
            {"Mededeling : ", {"S_105MED", "S_127MED"}},
            {"Landcode Opdrachtgever : ", {"S_105CTR"}},
            {"Kaartschema : ", {"S_111OMS", "S_114OMS", "S_113SCM", "S_115SCM"}},
            {"POS-Nummer : ", {"S_111POS", "S_114POS"}},
            {"Periode : ", {"S_111PER", "S_114PER"}},
            {"Volgnummer Verrichting : ", {"S_111VNR", "S_114VNR"}},
            {"Datum : ", {"S_111DAT", "S_114DAT", "S_127DAT"}},
            {"Uur : ", {"S_111UUR", "S_114UUR"}},
            {"Soort Verrichting : ", {"S_111SRT", "S_114SRT"}},
            {"Terminal ID : ", {"S_111TID", "S_114TID"}},
            {"Referentie : ", {"S_114REF"}},
            {"Type Direct Debit : ", {"S_127TDD"}},
            {"Direct Debit Scheme : ", {"S_127DDS"}},
            {"Betaald (0) of Geweigerd (1-4) : ", {"S_127RSN"}},
            {"Identificatie Schuldeiser : ", {"S_127SEN"}},
            {"Mandaat : ", {"S_127MAN"}},
        };
        // The table groups the keys by label because several parts share one; this turns it round,
        // so that a lookup goes straight from key to label. S_002ME2, S_002ME3 and S_002ME4 thus
        // become three entries with the same text.
        QHash<QString, QString> out;
        for (const auto &row : table)
            for (const char *k : row.keys)
                out.insert(QLatin1String(k), QString::fromUtf8(row.label));
        return out;
    }();
    // A key that is not in the table still gets a row in the details, under this general label.
    return labels.value(key, QStringLiteral("Info : "));
}

// Indexed by the status of a line, 0 to 4, so the order matters. The bound in LineModel::data has
// to change along with the number of icons.
const char *const kStatusIcons[] = {"cancel2_red.svg", "edit_orange.svg", "ok_orange.svg", "stamp_green.svg", "ok.svg"};
// Indexed by status 0 to 2, in step with the colours in ToonCodaDetails.
const char *const kPanelStyles[] = {"PANELredstyle", "PANELorangestyle", "PANELgreenstyle"};

// The list of lines with the status icon in the first column.
class LineModel : public TableModel {
public:
    using TableModel::TableModel;
    QVariant data(const QModelIndex &index, int role) const override
    {
        // Column 0 holds the status, which is shown as a picture; the other columns keep the
        // behaviour of the base class.
        if (index.column() != 0)
            return TableModel::data(index, role);
        // Answering the display role with nothing keeps the status number from being drawn beside
        // its icon.
        if (role != Qt::DecorationRole)
            return {};
        // The raw value is asked for because the display text of this column is suppressed above.
        // A null status converts to 0 and gets the first icon.
        const int status = TableModel::data(index, RawValueRole).toInt();
        return status >= 0 && status < 5 ? QIcon(QStringLiteral(":/ksb/icons/") + QLatin1String(kStatusIcons[status])) : QVariant();
    }
};

// These buttons have no text, so the tooltip is what tells the user their purpose.
QPushButton *roundIconButton(QWidget *parent, const char *name, const QString &icon, const QString &hint)
{
    auto *b = new QPushButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setIcon(QIcon(icon));
    b->setToolTip(hint);
    b->setFixedWidth(36);
    return b;
}

QPushButton *pushButton(QWidget *parent, const char *name, const QString &text, const QString &hint)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(hint);
    return b;
}

} // namespace

// ---- the run threads ----

TCODARunThread::TCODARunThread(TDMForm *dm, Step step, QObject *parent) : QThread(parent), m_dm(dm), m_step(std::move(step))
{
}

// Makes at most two attempts in the worker thread, the second with forced set. A missing proxy, an
// empty result or an exception leads on to the next attempt; an answer from the server ends the
// run, even when it is a refusal.
void TCODARunThread::run()
{
    for (bool forced : {false, true}) {
        try {
            auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(forced) : nullptr;
            if (!proxy)
                continue;
            auto r = m_step(*proxy);
            if (!r)
                continue;
            // Outcome is written here in the worker and read in Run's handler after the thread has
            // finished, so it needs no lock.
            Outcome = {true, r->IsSuccess, r->ExtMss, r->IntMss};
            return; // answered: a refusal is shown, not sent again
        } catch (const std::exception &e) {
            // Keeps the text of the latest exception without marking the run as answered. Run's
            // handler then puts its own "no answer" text in front of it.
            Outcome.IntMss = QString::fromUtf8(e.what());
        }
    }
}

TCODAAnalyseThread::TCODAAnalyseThread(TDMForm *dm, int pCodaNr, QObject *parent)
    : TCODARunThread(dm, [pCodaNr](TKSBServerMethodsClient &p) { return p.B_CODA22_Analyse(pCodaNr); }, parent)
{
}

// The step runs later, in the worker, so it captures copies of the document's key. Opening another
// document in the window meanwhile does not change what is being booked.
TCODABoekenThread::TCODABoekenThread(TDMForm *dm, int pBjnr, const QString &pSoortDoc, const QString &pDagb, int pVolgnr,
                                     int pCodaNr, QObject *parent)
    : TCODARunThread(
          dm,
          [=](TKSBServerMethodsClient &p) { return p.B_CODA22_Boeken(pBjnr, pSoortDoc, pDagb, pVolgnr, pCodaNr); }, parent)
{
}

// ---- the window ----

QString TKSB0210Form::SettingFile()
{
    // The name starts with the login name, so users who share ParFolder each keep their own pane
    // height.
    return QDir(ParFolder).filePath(ksb::misc::safePathComponent(UserLoginName + QStringLiteral("_0210.par")));
}

// Reads back the first line of what closeEvent wrote. Trimming drops the line ending: "300\r\n"
// gives 300.
int TKSB0210Form::PaneHeight()
{
    QFile par(SettingFile());
    if (!par.open(QIODevice::ReadOnly))
        return kPaneHeight;
    bool ok = false;
    const int v = QString::fromUtf8(par.readLine()).trimmed().toInt(&ok);
    // Text that is no number, zero and negative values give the default. A lower pane that was
    // dragged shut is stored as 0 and so opens at 286 the next time.
    return ok && v > 0 ? v : kPaneHeight;
}

// Builds the widgets, restores the window's place and only then connects the signals, so that
// nothing here starts a read from the server. The list stays empty until OpenCoda is called.
TKSB0210Form::TKSB0210Form(TDMForm *dm, QWidget *owner)
    : QDialog(owner), CurrCodaVerrichting(ksb::datasnap::makeRecord<TCodaVerrichting>()), m_dm(dm)
{
    setObjectName(QStringLiteral("KSB0210Form"));
    // CustomizeWindowHint drops the default title bar buttons; just minimize and maximize are
    // asked for, not close.
    setWindowFlags(Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint);
    auto *main = new QVBoxLayout(this);
    SPLIT = new QSplitter(Qt::Vertical, this);
    SPLIT->setObjectName(QStringLiteral("SPLIT"));
    main->addWidget(SPLIT);

    auto *upper = new QWidget(SPLIT);
    upper->setMinimumHeight(20);
    auto *ul = new QVBoxLayout(upper);
    auto *bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("CODA-Weergave : "), upper));
    CBweergave = new QComboBox(upper);
    CBweergave->setObjectName(QStringLiteral("CBweergave"));
    CBweergave->addItems({QStringLiteral("Alle Verrichtingen"), QStringLiteral("Alle Niet-geboekte Verrichtingen"),
                          QStringLiteral("Enkel de Geboekte Verrichtingen")});
    bar->addWidget(CBweergave, 1);
    ul->addLayout(bar);
    GRIDcoda = new QTableView(upper);
    GRIDcoda->setObjectName(QStringLiteral("GRIDcoda"));
    // The model reads straight from CDScoda, so rows and records correspond. The column order is
    // relied on elsewhere: LineModel draws the icon in column 0 and OpenCoda replaces the format
    // of column 1.
    GRIDcoda->setModel(new LineModel(&CDScoda,
                                     {{QStringLiteral("status"), QStringLiteral("\u00a0"), Qt::AlignCenter, {}},
                                      {QStringLiteral("bedrag"), QStringLiteral("Bedrag"), Qt::AlignRight | Qt::AlignVCenter,
                                       QStringLiteral("#,##0.00")},
                                      {QStringLiteral("vercode"), QStringLiteral("Verrichting"), Qt::AlignCenter, {}},
                                      {QStringLiteral("naamtegenpartij"), QStringLiteral("Naam"), Qt::AlignLeft | Qt::AlignVCenter, {}}},
                                     GRIDcoda));
    StyleDataGrid(GRIDcoda, 3);
    GRIDcoda->setColumnWidth(0, 32);
    GRIDcoda->setColumnWidth(1, 100);
    GRIDcoda->setColumnWidth(2, 100);
    GRIDcoda->setColumnWidth(3, 400);
    ul->addWidget(GRIDcoda, 1);
    auto *icons = new QHBoxLayout;
    BTNklant = roundIconButton(upper, "BTNklant", QStringLiteral(":/ksb/icons/add.svg"), QStringLiteral("CODA verrichting toewijzen aan Klant"));
    BTNresetall = roundIconButton(upper, "BTNresetall", QStringLiteral(":/ksb/icons/cancel2_red.svg"),
                             QStringLiteral("Reset ALLE CODA boekingslijnen"));
    BTNresetlijn = roundIconButton(upper, "BTNresetlijn", QStringLiteral(":/ksb/icons/edit_orange.svg"),
                              QStringLiteral("Reset de geselecteerde CODA boekingslijn"));
    BTNparams = roundIconButton(upper, "BTNparams", QStringLiteral(":/ksb/icons/open.svg"), QStringLiteral("Open CODA parameters"));
    BTNleverancier = roundIconButton(upper, "BTNleverancier", QStringLiteral(":/ksb/icons/add.svg"),
                                QStringLiteral("CODA verrichting toewijzen aan Leverancier"));
    for (QPushButton *b : {BTNklant, BTNresetall, BTNresetlijn, BTNparams, BTNleverancier})
        icons->addWidget(b);
    icons->addStretch(1);
    ul->addLayout(icons);
    // The two reset buttons are hidden below administrator level. ToonHuidigeLijn does enable them
    // for other users, but they stay invisible.
    BTNresetall->setVisible(KSBLevel >= ulAdmin);
    BTNresetlijn->setVisible(KSBLevel >= ulAdmin);

    auto *lower = new QWidget(SPLIT);
    auto *ll = new QGridLayout(lower);
    const auto value = [lower](const char *name) {
        auto *l = new QLabel(lower);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    LBLtype = value("LBLtype");
    LBLverrichting = value("LBLverrichting");
    LBLrubriek = value("LBLrubriek");
    LBLmed = value("LBLmed");
    // A QLabel has no double click signal, so eventFilter catches the event.
    LBLmed->installEventFilter(this);
    ll->addWidget(new QLabel(QStringLiteral("Type/Familie : "), lower), 0, 0);
    ll->addWidget(LBLtype, 0, 1);
    ll->addWidget(new QLabel(QStringLiteral("Verrichting : "), lower), 1, 0);
    ll->addWidget(LBLverrichting, 1, 1);
    ll->addWidget(new QLabel(QStringLiteral("Rubriek : "), lower), 2, 0);
    ll->addWidget(LBLrubriek, 2, 1);
    ll->addWidget(LBLmed, 3, 0, 1, 2);
    GRIDdetails = new QTableWidget(0, 2, lower);
    GRIDdetails->setObjectName(QStringLiteral("GRIDdetails"));
    GRIDdetails->horizontalHeader()->setVisible(false);
    GRIDdetails->verticalHeader()->setVisible(false);
    GRIDdetails->setColumnWidth(0, kDetailLabelWidth);
    GRIDdetails->setColumnWidth(1, 540);
    GRIDdetails->horizontalHeader()->setStretchLastSection(true);
    GRIDdetails->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StyleGrid(GRIDdetails);
    ll->addWidget(GRIDdetails, 4, 0, 1, 2);
    PNLanalyse = new QGroupBox(QStringLiteral("Resultaat Analyse"), lower);
    PNLanalyse->setObjectName(QStringLiteral("PNLanalyse"));
    auto *pl = new QGridLayout(PNLanalyse);
    LBLkl = value("LBLkl");
    LBLdoc = value("LBLdoc");
    LBLrekening = value("LBLrekening");
    pl->addWidget(new QLabel(QStringLiteral("K/L/Ref : ")), 0, 0);
    pl->addWidget(LBLkl, 0, 1);
    pl->addWidget(new QLabel(QStringLiteral("Doc.Nr / Ref : ")), 1, 0);
    pl->addWidget(LBLdoc, 1, 1);
    pl->addWidget(new QLabel(QStringLiteral("Rekening : ")), 2, 0);
    pl->addWidget(LBLrekening, 2, 1);
    pl->setColumnStretch(1, 1);
    ll->addWidget(PNLanalyse, 5, 0, 1, 2);
    auto *actions = new QHBoxLayout;
    BTNanalyse = pushButton(lower, "BTNanalyse", QStringLiteral("Analyse  "), QStringLiteral("Uitvoeren Analyse (Shift-L)"));
    BTNaccept = pushButton(lower, "BTNaccept", QStringLiteral("Accepteren"), QStringLiteral("Accepteren (Shift-A)"));
    BTNweigeren = pushButton(lower, "BTNweigeren", QStringLiteral("Weigeren"), QStringLiteral("Weigeren (Shift-W)"));
    BTNboeken = pushButton(lower, "BTNboeken", QStringLiteral("CODA-bestand Boeken "), QStringLiteral("CODA-bestand boeken (Shift-B)"));
    BTNmanueel = pushButton(lower, "BTNmanueel", QStringLiteral("Manueel inboeken"), QStringLiteral("Manueel inboeken (Shift-M)"));
    for (QPushButton *b : {BTNanalyse, BTNaccept, BTNweigeren, BTNboeken, BTNmanueel})
        actions->addWidget(b);
    ll->addLayout(actions, 6, 0, 1, 2);
    ll->setColumnStretch(1, 1);
    ll->setRowStretch(4, 1);
    ll->setVerticalSpacing(2);
    ll->setContentsMargins(4, 2, 4, 2);
    pl->setVerticalSpacing(1);

    AIbusy = new QProgressBar(this);
    AIbusy->setObjectName(QStringLiteral("AIbusy"));
    // A range of 0 to 0 makes Qt show a moving busy bar, as the server reports no progress.
    AIbusy->setRange(0, 0);
    AIbusy->setVisible(false);
    main->addWidget(AIbusy);

    resize(ksb::ui::scaled(760, ksb::ui::userScale()), ksb::ui::scaled(720, ksb::ui::userScale()));
    if (m_dm)
        m_dm->LoadPosition(QStringLiteral("KSB0210"), this);
    const int pane = PaneHeight();
    // Done after the window has its final size, because the upper pane gets what is left. With a
    // height of 720 and a pane of 286 the sizes are 434 and 286; in a very low window the upper
    // part still asks for 20.
    SPLIT->setSizes({std::max(20, height() - pane), pane});

    // The position in the box is sent to the server unchanged as the view: 0 for all lines, 1 for
    // those not booked, 2 for the booked ones. Reordering the items would change what is fetched.
    connect(CBweergave, &QComboBox::currentIndexChanged, this, [this](int i) {
        CurrCODAStatus = i;
        LeesCodaLijnen(-1);
    });
    // Grid rows count from 0 and records from 1, hence the + 1. The record pointer is moved first,
    // so that the redraw and the parameter window work on the same line.
    connect(GRIDcoda->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &current) {
        if (current.isValid() && CDScoda.Active())
            CDScoda.SetRecNo(current.row() + 1);
        ToonHuidigeLijn();
    });
    // The slot keeps its own copy of the action, as the argument of this helper is gone by the
    // time of a click.
    const auto wire = [this](QPushButton *b, std::function<void()> action) {
        connect(b, &QPushButton::clicked, this, [this, action] { ksb::session::runReportingFailure(action, this); });
    };
    // The thread object is made before it is known whether it may start; Run takes it over and
    // deletes it when it may not.
    wire(BTNanalyse, [this] { Run(new TCODAAnalyseThread(m_dm, CurrCODAnr, this), false); });
    wire(BTNboeken, [this] {
        Run(new TCODABoekenThread(m_dm, CurrDOCh.Bjnr, CurrDOCh.SoortDoc, CurrDOCh.Dagb, CurrDOCh.Volgnr, CurrCODAnr, this), true);
    });
    // 2 and 0 are statuses to be set. The -1 used for BTNmanueel is no status: it makes
    // ChangeStatus call the server's booking by hand instead.
    wire(BTNaccept, [this] { ChangeStatus(2); });
    wire(BTNweigeren, [this] { ChangeStatus(0); });
    wire(BTNmanueel, [this] { ChangeStatus(-1); });
    wire(BTNresetlijn, [this] { Reset(false); });
    wire(BTNresetall, [this] { Reset(true); });
    wire(BTNklant, [this] { AssignTo(QStringLiteral("K")); });
    wire(BTNleverancier, [this] { AssignTo(QStringLiteral("L")); });
    // The parameter window is created at the first click and reused after that. It gets the
    // address of CDScoda, not a copy, so it shares the record pointer with this window.
    wire(BTNparams, [this] {
        if (!CurrKSB9180)
            CurrKSB9180 = new TKSB9180Form(m_dm, this);
        CurrKSB9180->StelIn(&CDScoda);
        CurrKSB9180->show();
        CurrKSB9180->raise();
        CurrKSB9180->activateWindow();
    });
    ksb::ui::installEnterAsTab(this);
    // Without lines this switches the action buttons off, so none can be pressed before OpenCoda.
    ToonHuidigeLijn();
}

TKSB0210Form::~TKSB0210Form()
{
    if (m_thread) {
        while (!m_thread->wait(50))
            QCoreApplication::processEvents();
    }
}

// Points the window at a document and one of its CODA files. It can be called again on the same
// window, since it replaces the earlier document, format and view before reading the new lines.
void TKSB0210Form::OpenCoda(const TDOCh &pDOCh, int pMuntDec, int pCODAnr, const QString &pPaperId)
{
    // Trimmed because the filter in LeesCodaLijnen compares it with a trimmed field. An empty id
    // means that the lines of the file are shown unfiltered.
    CurrPaperId = pPaperId.trimmed();
    CurrDOCh.Bjnr = pDOCh.Bjnr;
    CurrDOCh.Volgnr = pDOCh.Volgnr;
    CurrDOCh.Status = pDOCh.Status;
    CurrDOCh.SoortDoc = pDOCh.SoortDoc.trimmed();
    CurrDOCh.Dagb = pDOCh.Dagb.trimmed();
    CurrDOCh.Doc = pDOCh.Doc;
    // As long as this is false, Run and ChangeStatus return without doing anything.
    KanErGeboektWorden = true;
    CDScoda.Close();
    CurrCODAnr = pCODAnr;
    setWindowTitle(QStringLiteral("Codabestand nr %1 van document %2").arg(pCODAnr).arg(pDOCh.Doc));
    CurrMuntDec = pMuntDec;
    // Two decimals give "#,##0.00"; none gives "#,##0" without the point.
    CurrMuntFormat = QStringLiteral("#,##0") + (pMuntDec > 0 ? QStringLiteral(".") + QString(pMuntDec, QLatin1Char('0')) : QString());
    auto *model = static_cast<TableModel *>(GRIDcoda->model());
    auto cols = model->columns();
    cols[1].format = CurrMuntFormat;
    model->setColumns(cols);
    // A document with status 2 or higher can no longer be changed here and opens with all lines; a
    // lower one opens with the lines still to be booked.
    const int view = pDOCh.Status >= 2 ? 0 : 1;
    CurrCODAStatus = view;
    {
        // With the signal blocked, the change handler does not read the list a second time. That
        // is why CurrCODAStatus is set by hand above and the read follows explicitly below.
        const QSignalBlocker block(CBweergave);
        CBweergave->setCurrentIndex(view);
    }
    LeesCodaLijnen(-1);
}

// Moves the selection one line down for "D" or up for "U" and stops at the ends: with 5 lines, "D"
// on row 4 gives min(5, 4) = 4 and nothing changes. Other values leave the selection alone. The
// new index fires the row change handler, which redraws the details.
void TKSB0210Form::NextLijn(const QString &pUD)
{
    if (!CDScoda.Active() || CDScoda.RecordCount() == 0)
        return;
    const int row = GRIDcoda->currentIndex().row();
    int next = row;
    if (pUD == QLatin1String("D"))
        next = std::min(row + 1, CDScoda.RecordCount() - 1);
    else if (pUD == QLatin1String("U"))
        next = std::max(row - 1, 0);
    if (next != row)
        GRIDcoda->setCurrentIndex(GRIDcoda->model()->index(next, 1));
}

// Reads the lines of the current file in the chosen view. pRecNo is the record to select
// afterwards, counted from 1; -1 selects the first.
void TKSB0210Form::LeesCodaLijnen(int pRecNo)
{
    // Closed before the call, so that a missing proxy, a refusal or an exception leaves an empty
    // list instead of lines from the previous read.
    CDScoda.Close();
    try {
        auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
        if (proxy) {
            std::unique_ptr<TResult> r;
            auto sets = proxy->B_CODA22_GetD2(CurrCODAnr, -1, -1, CurrCODAStatus, r);
            ksb::memtable::TFDMemTable *rows = sets ? sets->GetDataSet(QStringLiteral("CODAD2")) : nullptr;
            if (r && r->IsSuccess && rows) {
                // The filter of an earlier statement may still be on. When CurrPaperId is empty no
                // new one replaces it, so it has to be switched off here.
                CDScoda.SetFiltered(false);
                CDScoda.AppendData(*rows);
                // Only the lines of the statement shown: another statement's line can be
                // neither accepted nor booked from here.
                if (!CurrPaperId.isEmpty() && CDScoda.FindField(QStringLiteral("paperid"))) {
                    // The filter outlives this call and therefore holds its own copy of the id.
                    const QString paper = CurrPaperId;
                    CDScoda.SetFilter([paper](const ksb::memtable::TFDMemTable &t) {
                        return t.FieldByName(QStringLiteral("paperid")).AsString().trimmed() == paper;
                    });
                    CDScoda.SetFiltered(true);
                    CDScoda.First();
                }
            }
        }
    } catch (const std::exception &) {
        CDScoda.Close(); // a failed read leaves the list empty, without a message
    }
    const int rows = CDScoda.Active() ? CDScoda.RecordCount() : 0;
    if (rows > 0) {
        const int target = pRecNo >= 1 && pRecNo <= rows ? pRecNo : 1;
        GRIDcoda->setCurrentIndex(GRIDcoda->model()->index(target - 1, 1));
    }
    // With no rows the selection is not set above, so this call is what empties the pane and
    // disables the buttons.
    ToonHuidigeLijn();
}

// Gives a field of the line selected in the grid, or an invalid QVariant when there is none, which
// converts to 0 or an empty string.
QVariant TKSB0210Form::Field(const char *name) const
{
    auto &t = const_cast<ksb::memtable::TFDMemTable &>(CDScoda);
    if (!t.Active() || !GRIDcoda->currentIndex().isValid())
        return {};
    // The record pointer is placed again for each read, so the result follows the grid even if
    // other code moved it. This is also why the const has to be cast away.
    t.SetRecNo(GRIDcoda->currentIndex().row() + 1);
    return t.FieldByName(QLatin1String(name)).AsVariant();
}

// Redraws the lower pane for the selected line. Everything is switched off first, so the early
// return for an empty list leaves no button usable.
void TKSB0210Form::ToonHuidigeLijn()
{
    for (QLabel *l : {LBLtype, LBLverrichting, LBLrubriek, LBLmed})
        l->clear();
    for (QPushButton *b : {BTNklant, BTNresetall, BTNresetlijn, BTNparams, BTNleverancier, BTNanalyse, BTNaccept, BTNweigeren,
                           BTNboeken, BTNmanueel})
        b->setEnabled(false);
    GRIDdetails->setRowCount(0);
    if (!CDScoda.Active() || CDScoda.RecordCount() == 0 || !GRIDcoda->currentIndex().isValid())
        return;
    // Decodes the transaction code into the shared CurrCodaVerrichting; the three labels below
    // must be read after this call.
    CurrCodaVerrichting->AnalyseerVerrichting(Field("vercode").toString());
    LBLtype->setText(CurrCodaVerrichting->VtypeOms.trimmed() + QLatin1Char('/') + CurrCodaVerrichting->FamilieOms.trimmed());
    LBLverrichting->setText(CurrCodaVerrichting->VerrichtingOms);
    LBLrubriek->setText(CurrCodaVerrichting->RubriekOms);
    // Any value other than "0", an empty one included, counts as a structured communication.
    LBLmed->setText(Field("soortmed").toString().trimmed() != QLatin1String("0")
                        ? QStringLiteral("(Gestr.Mededeling : ") + Field("typemed").toString() + QLatin1Char(')')
                        : QStringLiteral("(Gewone Mededeling)"));
    const int status = Field("status").toInt();
    // When one of these conditions fails, the line can still be viewed but the buttons stay off.
    if (CurrDOCh.Status < 2 && KSBLevel > ulViewer && !BJAfgesloten && BJKanErGeboektWorden) {
        for (QPushButton *b : {BTNklant, BTNresetall, BTNresetlijn, BTNparams, BTNleverancier, BTNanalyse, BTNboeken})
            b->setEnabled(true);
        // Status 0 allows booking by hand only; 1 allows booking by hand, accepting and refusing;
        // 2 allows refusing only; 3 and 4 allow none of the three.
        BTNmanueel->setEnabled(status == 0 || status == 1);
        BTNaccept->setEnabled(status == 1);
        BTNweigeren->setEnabled(status == 1 || status == 2);
    }
    ToonCodaDetails();
}

// Fills the detail rows and the analysis panel. ToonHuidigeLijn calls it last, when a line is
// known to be selected and the rows have been removed.
void TKSB0210Form::ToonCodaDetails()
{
    const auto row = [this](const QString &label, const QString &value) {
        const int r = GRIDdetails->rowCount();
        GRIDdetails->insertRow(r);
        GRIDdetails->setItem(r, 0, new QTableWidgetItem(label));
        GRIDdetails->setItem(r, 1, new QTableWidgetItem(value));
    };
    try {
        for (const auto &[label, field] : {std::pair{"Referte", "refkl"}, std::pair{"Rek.Nr Tegenpartij", "rektegenpartij"},
                                           std::pair{"BIC Code", "bic"}}) {
            const QString v = Field(field).toString().trimmed();
            if (!v.isEmpty())
                row(QLatin1String(label), v);
        }
        // "\r\n" comes first in the pattern, so that a Windows line ending counts as one break and
        // not as two.
        SLmeddata = Field("meddata").toString().split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
        for (const QString &raw : SLmeddata) {
            const QString line = raw.trimmed();
            // A line is an 8 character key, one separator that is skipped, and the value from
            // position 9. Anything shorter than 10 characters cannot hold a value.
            if (line.size() < 10)
                continue;
            const QString key = line.left(8);
            QString v = line.mid(9).trimmed();
            if (v.isEmpty())
                continue;
            if (key == QLatin1String("S_101MED"))
                v = FormatStructuredMessage(v, 0);
            row(partLabel(key), v);
        }
    } catch (const std::exception &e) {
        // The rows added before the failure stay; the error is shown below them as two more rows
        // instead of in a message box.
        row(QStringLiteral("FOUT"), QStringLiteral("Referentiegegevens kunnen niet worden weergegeven"));
        row(QStringLiteral("FOUT"), QString::fromUtf8(e.what()));
    }
    // The labels are read whole: their column widens past its width for a longer one.
    GRIDdetails->resizeColumnToContents(0);
    // The column never gets narrower than 170: a fitted width of 140 becomes 170, while 210 stays
    // 210.
    GRIDdetails->setColumnWidth(0, std::max(kDetailLabelWidth, GRIDdetails->columnWidth(0)));
    const int status = Field("status").toInt();
    // The status is used as index into two arrays of three entries, so other values must not get
    // in.
    if (status >= 0 && status <= 2) {
        // From here on the panel's object name is that of its style and no longer PNLanalyse.
        PNLanalyse->setObjectName(QLatin1String(kPanelStyles[status]));
        PNLanalyse->setProperty("styleName", QLatin1String(kPanelStyles[status]));
        static const char *const colours[] = {"#f4c7c3", "#fce8b2", "#b7e1cd"};
        PNLanalyse->setStyleSheet(QStringLiteral("QGroupBox { background: %1; }").arg(QLatin1String(colours[status])));
    }
    const auto trimmed = [this](const char *f) { return Field(f).toString().trimmed(); };
    // -1 means the line is not tied to a payment order, and the relation, document and account
    // that were found are shown. Any other value, including a null that reads as 0, is shown as an
    // XML payment order with its reference.
    if (Field("lnk_betnr").toInt() == -1) {
        QString kl;
        if (!trimmed("lnk_klnr").isEmpty()) {
            kl = trimmed("lnk_klnaam");
            if (!trimmed("lnk_klgem").isEmpty())
                kl += QStringLiteral(", ") + trimmed("lnk_klgem");
            kl = NormalizeName(kl, QStringLiteral(" "));
        }
        LBLkl->setText(kl);
        // Account and document are found independently, so each has its own "(Geen)" when its
        // field is empty.
        QString rekening = QStringLiteral("(Geen)"), doc = QStringLiteral("(Geen)");
        if (!trimmed("lnk_brs").isEmpty()) {
            rekening = trimmed("lnk_brs");
            if (!trimmed("lnk_brsoms").isEmpty())
                rekening += QStringLiteral(" - ") + trimmed("lnk_brsoms");
        }
        if (!trimmed("lnk_dagb").isEmpty()) {
            // Type F, journal V1, number 125 and revision A give "F-V1-125A"; a reference 9001
            // makes it "F-V1-125A / 9001".
            doc = Field("lnk_soortdoc").toString() + QLatin1Char('-') + trimmed("lnk_dagb") + QLatin1Char('-') +
                  Field("lnk_doc").toString() + Field("lnk_revisie").toString();
            if (!trimmed("lnk_ref").isEmpty())
                doc += QStringLiteral(" / ") + trimmed("lnk_ref");
            if (!trimmed("lnk_gm").isEmpty())
                doc += QStringLiteral(" / ") + trimmed("lnk_gm");
        }
        LBLdoc->setText(doc);
        LBLrekening->setText(rekening);
    } else {
        LBLkl->setText(QStringLiteral("XML Betalingsopdracht (") + trimmed("lnk_ref") + QLatin1Char(')'));
        LBLdoc->clear();
        LBLrekening->clear();
    }
}

// Takes ownership of the thread: it is deleted at once when a run is not allowed or another is
// busy, and otherwise after it has finished. The buttons stay enabled during a run, so ThreadBusy
// is what stops a second one.
void TKSB0210Form::Run(TCODARunThread *thread, bool booking)
{
    if (!KanErGeboektWorden || ThreadBusy) {
        delete thread;
        return;
    }
    ThreadBusy = true;
    m_thread = thread;
    AIbusy->setVisible(true);
    // With this window as context the handler runs in the window's thread, where widgets may be
    // touched, and not in the worker.
    connect(thread, &QThread::finished, this, [this, thread, booking] {
        // Copied first, because the thread object is given up for deletion on the next line.
        const TCodaRunOutcome outcome = thread->Outcome;
        thread->deleteLater();
        m_thread = nullptr;
        AIbusy->setVisible(false);
        ThreadBusy = false;
        // The parent is refreshed after a failed booking too, not just after a successful one.
        if (booking && DoRefreshParent)
            DoRefreshParent();
        // The list is read before the message appears, so the user sees the server's state behind
        // it, whether the run succeeded or not.
        LeesCodaLijnen(-1);
        if (!outcome.ok)
            MsgErrorEx(0, {}, booking ? QStringLiteral("FOUT : Bij Boeken van CODA-bestand") : QStringLiteral("FOUT : Bij Analyse van CODA-bestand"),
                       outcome.ExtMss, outcome.answered ? outcome.IntMss : QStringLiteral("Geen antwoord van de server.") + outcome.IntMss,
                       this);
    });
    thread->start();
}

// Sets the status of the selected line, or has it booked by hand when newStatus is negative.
void TKSB0210Form::ChangeStatus(int newStatus)
{
    if (!KanErGeboektWorden)
        return;
    // The key of the line is read once, before anything is sent, so that a second attempt
    // addresses the same line.
    const int codanr = Field("codanr").toInt(), volgnr = Field("volgnr").toInt(), detailnr = Field("detailnr").toInt();
    const QString globcode = Field("globcode").toString();
    const int recNo = GRIDcoda->currentIndex().row() + 1;
    const auto send = [&](bool forced) -> std::unique_ptr<TResult> {
        auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(forced) : nullptr;
        if (!proxy)
            return nullptr;
        return newStatus < 0 ? proxy->B_CODA22_ManueelBoeken(codanr, volgnr, detailnr, globcode)
                             : proxy->B_CODA22_AcceptDeny(codanr, volgnr, detailnr, newStatus);
    };
    auto r = send(false);
    // Booking by hand is sent again only when no answer came; a status change also when
    // it failed (setting a status twice does no harm).
    if (!r || (!r->IsSuccess && newStatus >= 0)) {
        r = send(true);
        if (!r || !r->IsSuccess) {
            MsgErrorEx(0, {}, QStringLiteral("FOUT : Bij Aanpassen CODA-Bestand"), r.get(), this);
            // After a failure the list is not read again and the selection stays where it was.
            return;
        }
    } else if (!r->IsSuccess) {
        MsgErrorEx(0, {}, QStringLiteral("FOUT : Bij Aanpassen CODA-Bestand"), r.get(), this);
        return;
    }
    // Returns to the same position. If the line has dropped out of the view, the one after it has
    // moved up and is now selected.
    LeesCodaLijnen(recNo);
}

// Asks for confirmation, then resets the selected line or the whole file. Unlike ChangeStatus it
// makes one attempt.
void TKSB0210Form::Reset(bool all)
{
    if (MsgQuestion(0, {},
                    all ? QStringLiteral("OPGELET : ALLE CODA lijnen zullen worden gereset !")
                        : QStringLiteral("Deze CODA lijn zal worden ge-reset !"),
                    this) != mrYes)
        return;
    // Taken now, because LeesCodaLijnen closes the list and the selection is lost with it.
    const int recNo = GRIDcoda->currentIndex().row() + 1;
    auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
    if (proxy) {
        // -1 for both numbers stands for the whole file; otherwise the three key fields name one
        // line.
        auto r = all ? proxy->B_CODA22_Reset(CurrCODAnr, -1, -1)
                     : proxy->B_CODA22_Reset(Field("codanr").toInt(), Field("volgnr").toInt(), Field("detailnr").toInt());
        if (!r || !r->IsSuccess)
            MsgErrorEx(0, {}, QStringLiteral("FOUT : Bij Aanpassen CODA-Bestand"), r.get(), this);
    }
    LeesCodaLijnen(all ? -1 : recNo);
}

// Links the counterparty's account number and BIC to a customer (K) or supplier (L) that the user
// picks. The line itself is not sent; the list is read again to show what the server made of it.
void TKSB0210Form::AssignTo(const QString &kl)
{
    const auto &pickers = ksb::session::relationPickers();
    auto picker = pickers.Create ? pickers.Create(this) : nullptr;
    // Any result other than 1 means that nothing was picked.
    if (!picker || picker->ZoekAdres2(kl, QString(), 0, 0) != 1)
        return;
    TADR *adr = picker->GetCurrAdr();
    if (!adr)
        return;
    // The kind comes from the picked address and not from kl, which only steers the search.
    const QString pickedKl = adr->KL, klnr = adr->KLNR;
    if (auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr) {
        auto r = proxy->B_CODA22_ReknrToKL(pickedKl, klnr, Field("rektegenpartij").toString(), Field("bic").toString(), false);
        if (!r || !r->IsSuccess)
            MsgErrorEx(0, {}, QStringLiteral("FOUT : bij instellen Klant/Leverancier"), r.get(), this);
    }
    LeesCodaLijnen(-1);
}

void TKSB0210Form::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    CurrIsShowing = true;
}

void TKSB0210Form::closeEvent(QCloseEvent *event)
{
    CurrIsShowing = false;
    // A minimized window is skipped, so that its position does not replace the normal one.
    if (m_dm && !isMinimized())
        m_dm->SavePosition(QStringLiteral("KSB0210"), this);
    QFile par(SettingFile());
    // Without a ParFolder nothing is written. The value is the height of the lower pane, which
    // PaneHeight reads when the window is next created.
    if (!ParFolder.isEmpty() && par.open(QIODevice::WriteOnly | QIODevice::Truncate))
        par.write(QByteArray::number(SPLIT->sizes().value(1)) + "\r\n"); // write errors are ignored
    QDialog::closeEvent(event);
}

// A double click on the communication shows it whole.
bool TKSB0210Form::eventFilter(QObject *watched, QEvent *event)
{
    // Without a selected line the double click is left to the base class.
    if (watched == LBLmed && event->type() == QEvent::MouseButtonDblClick && CDScoda.Active() && GRIDcoda->currentIndex().isValid()) {
        TEditParamsForm dialog(this, QStringLiteral("Bekijken Coda Mededeling"));
        dialog.SetBounds(700, 100, 5);
        dialog.CreateGroup(QStringLiteral("info"), QString());
        dialog.AddStringParam(QStringLiteral("info"), QStringLiteral("type"), QStringLiteral("Type Mededeling :"), 30,
                              Field("typemed").toString(), 3);
        dialog.AddStringParam(QStringLiteral("info"), QStringLiteral("med"), QStringLiteral("Mededeling :"), 500,
                              Field("med").toString(), 150);
        // The result of the dialog is not used, so text changed in it goes nowhere.
        ksb::ui::Presenter::instance().exec(&dialog);
        raise();
        activateWindow();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
