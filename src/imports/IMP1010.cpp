/*
 * Shows the documents of one import file with their check results and lets the user check, book,
 * reset or delete them and link them to a customer or supplier. OpenIMP stores the kind and the
 * file number that the remote calls use, then LeesDocumenten fills CDSh, the counters and the row
 * heights. The actions change data on the server and not in CDSh; the list is read again to show
 * the effect. Only the check runs as a background job, and it comes back through OnCheckFinished.
 * UpdateStates derives the buttons, the menu and the relation line from the current record.
 */
#include "IMP1010.h"
#include "FontSize.h"

#include "ImportsKit.h"

#include "BASE500Objects.h"
#include "BackgroundJobs.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "DOS500Objects.h"
#include "KSB500Objects.h"
#include "MessageBox.h"
#include "Pickers.h"
#include "ReportFailure.h"
#include "ServerMethods.h"
#include "TFDJSONDataSets.h"
#include "WindowKit.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using namespace ClientVar;
using ksb::memtable::FieldType;
using ksb::memtable::TableColumn;

namespace {

// Statuses 2 and 3 share one icon; an unknown status gives an empty name.
QString iconOfDocument(int status)
{
    switch (status) {
    case 0: return QStringLiteral("ok_red.svg");
    case 1: return QStringLiteral("Error_red.svg");
    case 2:
    case 3: return QStringLiteral("ok_green.svg");
    default: return {};
    }
}

QString exceptionText(const std::exception &e)
{
    return ksb::session::failureText(e);
}

void colour(QLabel *label, bool red)
{
    label->setStyleSheet(red ? QStringLiteral("color: #FF0000;") : QStringLiteral("color: #008000;"));
}

// Returns the panel and hands its number label back through the reference. Both hang under parent,
// which deletes them.
QWidget *counterPanel(QWidget *parent, const QString &heading, QLabel *&number, const char *name)
{
    auto *box = new QWidget(parent);
    auto *v = new QVBoxLayout(box);
    auto *title = new QLabel(heading, box);
    title->setAlignment(Qt::AlignCenter);
    number = ksb::imports::label(box, name);
    number->setAlignment(Qt::AlignCenter);
    QFont big = number->font();
    big = ksb::ui::enlargedFont(big, 2.2);
    big.setBold(true);
    number->setFont(big);
    v->addWidget(title);
    v->addWidget(number);
    box->setStyleSheet(QStringLiteral("QWidget { background: transparent; }"));
    return box;
}

} // namespace

TIMP1010Form::TIMP1010Form(TDMForm *dm, QWidget *owner)
    : ksb::ui::ScaledDialog(owner, "IMP1010Form", QStringLiteral("Detail geïmporteerde documenten"), 1280, 720, Qt::Window)
    , m_dm(dm)
{
    // The window deletes itself on closing, so it must be made with new, and a pointer kept
    // elsewhere can go stale; Check guards its callback against that.
    setAttribute(Qt::WA_DeleteOnClose);
    CDSh.AddCalcField(QStringLiteral("CFcomm"), FieldType::String, 2000);
    // CFcomm is a copy of lastresults, filled for a block of rows at a time. The index r is the
    // row number in the table, not the position within the block.
    CDSh.SetOnCalcColumns([this](ksb::memtable::TCalcRows &rows) {
        const auto results = rows.texts(CDSh.FieldByName(QStringLiteral("lastresults")));
        auto comm = rows.textWriter(CDSh.FieldByName(QStringLiteral("CFcomm")));
        for (size_t r = rows.begin(); r < rows.end(); ++r)
            comm.set(r, results[r]);
    });

    auto *v = new QVBoxLayout(PANELscale);
    LBLtitel = ksb::imports::label(PANELscale, "LBLtitel", QStringLiteral("(...)"));
    QFont bold = LBLtitel->font();
    bold.setBold(true);
    bold = ksb::ui::enlargedFont(bold, 1.25);
    LBLtitel->setFont(bold);
    v->addWidget(LBLtitel);
    auto *counters = new QHBoxLayout;
    counters->addWidget(counterPanel(PANELscale, QStringLiteral("Documenten met Fouten/Waarschuwingen"), LBLstatus1,
                                     "LBLstatus1"));
    counters->addWidget(counterPanel(PANELscale, QStringLiteral("Goedgekeurde Documenten"), LBLstatus2, "LBLstatus2"));
    counters->addWidget(counterPanel(PANELscale, QStringLiteral("Geboekte Documenten"), LBLstatus3, "LBLstatus3"));
    v->addLayout(counters);

    const Qt::Alignment centre = Qt::AlignHCenter | Qt::AlignTop, left = Qt::AlignLeft | Qt::AlignTop,
                        right = Qt::AlignRight | Qt::AlignTop;
    // The dossier's amount format; two decimals before a dossier set it.
    const QString amounts = FormatB.isEmpty() ? QStringLiteral("#,##0.00") : FormatB;
    const QList<TableColumn> columns{{QStringLiteral("status"), QStringLiteral("\u00a0"), centre},
                                     {QStringLiteral("dagb"), QStringLiteral("Dagb"), centre},
                                     {QStringLiteral("doc"), QStringLiteral("Doc.nr"), centre},
                                     {QStringLiteral("revisie"), QStringLiteral("R"), centre},
                                     {QStringLiteral("fc"), QStringLiteral("F/C"), centre},
                                     {QStringLiteral("fdatum"), QStringLiteral("F.datum"), centre, QStringLiteral("dd/mm/yyyy")},
                                     {QStringLiteral("vdatum"), QStringLiteral("Vvd"), centre, QStringLiteral("dd/mm/yyyy")},
                                     {QStringLiteral("klnr"), QStringLiteral("Kl.nr"), centre},
                                     {QStringLiteral("klnaam1"), QStringLiteral("Naam"), left},
                                     {QStringLiteral("totaal"), QStringLiteral("Totaal"), right, amounts},
                                     {QStringLiteral("btw"), QStringLiteral("BTW"), right, amounts},
                                     {QStringLiteral("munt"), QStringLiteral("Munt"), centre},
                                     {QStringLiteral("CFcomm"), QStringLiteral("Opmerkingen"), left}};
    GRIDh = ksb::imports::statusGrid(PANELscale, "GRIDh", &CDSh, columns, iconOfDocument, 8);
    // The numbers are positions in the column list above, so a column added there shifts them.
    // Column 8, the name, gets no width here.
    for (const auto &[column, width] : {std::pair{0, 30}, {1, 55}, {2, 80}, {3, 28}, {4, 36}, {5, 80}, {6, 80},
                                        {7, 85}, {9, 85}, {10, 75}, {11, 45}, {12, 330}})
        GRIDh->setColumnWidth(column, width);
    // Keeps the user from dragging the rows, whose heights LeesDocumenten sets from the number of
    // result lines.
    GRIDh->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    GRIDh->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(GRIDh->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { UpdateStates(); });
    v->addWidget(GRIDh, 1);
    // A child of the grid outside every layout, so it floats over the rows; Check puts it in the
    // middle.
    AniIndicator = new QProgressBar(GRIDh);
    AniIndicator->setObjectName(QStringLiteral("AniIndicator"));
    // A range from 0 to 0 makes Qt show a busy bar without a percentage.
    AniIndicator->setRange(0, 0);
    AniIndicator->setFixedSize(160, 14);
    AniIndicator->hide();

    PM = new QMenu(this);
    PM->setObjectName(QStringLiteral("PM"));
    pm_SetKL = PM->addAction(QStringLiteral("Klant/Leverancier Instellen"));
    pm_UpdateKL = PM->addAction(QStringLiteral("Klant/Leverancier Updaten met deze informatie"));
    pm_InsertKL = PM->addAction(QStringLiteral("Klant/Leverancier Toevoegen in Quarnel"));
    PM->addSeparator();
    QMenu *extra = PM->addMenu(QStringLiteral("Extra"));
    pm_Reset = extra->addAction(QStringLiteral("Reset document"));
    pm_ResetAll = extra->addAction(QStringLiteral("Reset alle Documenten"));
    pm_SetKL->setObjectName(QStringLiteral("pm_SetKL"));
    pm_UpdateKL->setObjectName(QStringLiteral("pm_UpdateKL"));
    pm_InsertKL->setObjectName(QStringLiteral("pm_InsertKL"));
    // For a scroll area Qt gives this position relative to the viewport, so it is mapped from
    // there and not from the grid, whose header would shift it.
    connect(GRIDh, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PM->popup(GRIDh->viewport()->mapToGlobal(at)); });

    auto *strip = new QHBoxLayout;
    BTNdelete = ksb::imports::iconButton(PANELscale, "BTNdelete", "delete.svg", QStringLiteral("Verwijder huidig document"));
    BTNsteklantin = ksb::imports::iconButton(PANELscale, "BTNsteklantin", "klant_green.svg",
                                             QStringLiteral("Klant/Leverancier instellen"));
    LBLklinfo = ksb::imports::label(PANELscale, "LBLklinfo");
    strip->addWidget(BTNdelete);
    strip->addWidget(BTNsteklantin);
    strip->addWidget(LBLklinfo, 1);
    v->addLayout(strip);

    auto *tabs = new QTabWidget(PANELscale);
    tabs->setObjectName(QStringLiteral("TCfuncties"));
    tabs->setTabPosition(QTabWidget::South);
    auto *page = new QWidget(tabs);
    auto *row = new QHBoxLayout(page);
    auto *selection = new QGroupBox(QStringLiteral("Selectie"), page);
    auto *sh = new QHBoxLayout(selection);
    sh->addWidget(new QLabel(QStringLiteral("Status : "), selection));
    CBstatus = new QComboBox(selection);
    CBstatus->setObjectName(QStringLiteral("CBstatus"));
    // LeesDocumenten sends the index of the chosen item to the server, here and for the sort order
    // below. The order of the items is therefore part of the call and not just of the display.
    CBstatus->addItems({QStringLiteral("Alle Documenten"), QStringLiteral("Documenten met Fouten/Waarschuwingen"),
                        QStringLiteral("Goedgekeurde Documenten"), QStringLiteral("Geboekte Documenten")});
    sh->addWidget(CBstatus);
    sh->addWidget(new QLabel(QStringLiteral("Sortering : "), selection));
    CBsortering = new QComboBox(selection);
    CBsortering->setObjectName(QStringLiteral("CBsortering"));
    CBsortering->addItems({QStringLiteral("Documentnummer"), QStringLiteral("Datum"), QStringLiteral("Status")});
    sh->addWidget(CBsortering);
    BTNzoek = ksb::imports::button(selection, "BTNzoek", QStringLiteral("Zoek / Vernieuwen (F5)"));
    sh->addWidget(BTNzoek);
    auto *basis = new QGroupBox(QStringLiteral("Basisfuncties"), page);
    auto *bh = new QHBoxLayout(basis);
    BTNcheck = ksb::imports::button(basis, "BTNcheck", QStringLiteral("Documenten Controleren"));
    BTNbook = ksb::imports::button(basis, "BTNbook", QStringLiteral("Documenten boeken"));
    bh->addWidget(BTNcheck);
    bh->addWidget(BTNbook);
    row->addWidget(selection);
    row->addWidget(basis);
    row->addStretch(1);
    tabs->addTab(page, QStringLiteral("Selectie en Basisfuncties"));
    v->addWidget(tabs);

    // Wraps a handler so that an exception is reported to the user instead of escaping into Qt's
    // event loop.
    const auto act = [this](std::function<void()> f) {
        return [this, f = std::move(f)] { ksb::session::runReportingFailure(f, this); };
    };
    connect(BTNzoek, &QPushButton::clicked, this, act([this] { LeesDocumenten(-1); }));
    connect(BTNcheck, &QPushButton::clicked, this, act([this] { Check(); }));
    connect(BTNbook, &QPushButton::clicked, this, act([this] { Book(); }));
    connect(BTNdelete, &QPushButton::clicked, this, act([this] { DeleteDocument(); }));
    connect(BTNsteklantin, &QPushButton::clicked, this, act([this] { SetRelation(); }));
    connect(pm_SetKL, &QAction::triggered, this, act([this] { SetRelation(); }));
    connect(pm_UpdateKL, &QAction::triggered, this, act([this] { UpdateRelation(); }));
    connect(pm_InsertKL, &QAction::triggered, this, act([this] { InsertRelation(); }));
    connect(pm_Reset, &QAction::triggered, this, act([this] { Reset(false); }));
    connect(pm_ResetAll, &QAction::triggered, this, act([this] { Reset(true); }));

    ksb::ui::installEnterAsTab(this);
    UpdateStates();
}

// Members are destroyed before the base class deletes the child widgets, so without this the grid
// would for a moment outlive CDSh. The progress bar is a child of the grid and goes with it.
TIMP1010Form::~TIMP1010Form()
{
    // The grid's model observes the table: it goes first.
    delete GRIDh;
}

// False means that an exception came out. A read that failed was already reported by
// LeesDocumenten itself and still gives true, so true does not promise that there are rows.
bool TIMP1010Form::OpenIMP(const QString &pSoortDoc, const QString &pOms, int pImpnr)
{
    try {
        CurrSoortDoc = pSoortDoc;
        CurrImpNr = pImpnr;
        if (CurrSoortDoc == QLatin1String("V")) {
            LBLtitel->setText(QStringLiteral("Verkoopdocumenten : ") + pOms);
            pm_SetKL->setText(QStringLiteral("Klant instellen"));
            pm_UpdateKL->setText(QStringLiteral("Klant aanpassen in Quarnel met deze informatie"));
        } else if (CurrSoortDoc == QLatin1String("A")) {
            LBLtitel->setText(QStringLiteral("Aankoopdocumenten : ") + pOms);
            pm_SetKL->setText(QStringLiteral("Leverancier instellen"));
            pm_UpdateKL->setText(QStringLiteral("Leverancier aanpassen in Quarnel met deze informatie"));
        }
        // Neither box is connected to a read, so setting both causes no remote call; the one read
        // follows below.
        CBstatus->setCurrentIndex(0);
        CBsortering->setCurrentIndex(0);
        LeesDocumenten(-1);
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

// Records count from 1; 0 stands for a closed table. Callers ask for it before a reread, since
// that closes the table.
int TIMP1010Form::CurrentRecNo() const
{
    return CDSh.Active() ? CDSh.RecNo() : 0;
}

// Reads the list again with the chosen status and order. pRecNo tells where to stand afterwards:
// -1 is the first record, -9999 the last, another number that record, or the first when it cannot
// be reached.
void TIMP1010Form::LeesDocumenten(int pRecNo)
{
    for (QLabel *l : {LBLstatus1, LBLstatus2, LBLstatus3})
        l->clear();
    // Emptied before the call, so that after a failure no old rows stay on screen that could be
    // acted upon.
    CDSh.Close();
    ILHeights.clear();
    std::unique_ptr<TResult> result;
    std::unique_ptr<ksb::datasnap::TFDJSONDataSets> sets;
    try {
        auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
        if (!proxy)
            return;
        sets = proxy->B_IMP_Geth(CurrSoortDoc, CurrImpNr, CBstatus->currentIndex(), CBsortering->currentIndex(), result);
    } catch (const std::exception &e) {
        MsgErrorEx(0, {}, QStringLiteral("FOUT : Documenten kunnen niet worden geopend"), exceptionText(e), QString(),
                   this);
        UpdateStates();
        return;
    }
    if (!result || !result->IsSuccess) {
        MsgErrorEx(0, {}, QStringLiteral("FOUT : Documenten kunnen niet worden geopend"), result.get(), this);
        UpdateStates();
        return;
    }
    // Shown here, xWarn is the count of approved and xGood that of booked documents. With 2, 3 and
    // 5 the panels read 2, 3 and "5/10", all in red; with 0, 0 and 10 they read 0, 0 and "10/10",
    // all in green.
    const int total = result->xErr + result->xWarn + result->xGood;
    LBLstatus1->setText(QString::number(result->xErr));
    LBLstatus2->setText(QString::number(result->xWarn));
    LBLstatus3->setText(QStringLiteral("%1/%2").arg(result->xGood).arg(total));
    colour(LBLstatus1, result->xErr != 0);
    colour(LBLstatus2, result->xWarn != 0);
    colour(LBLstatus3, result->xGood != total);
    // The rows are looked up by the name of their set; -1 covers both no answer set and a missing
    // name.
    const int index = sets ? sets->Names().indexOf(QStringLiteral("QRY")) : -1;
    if (index >= 0)
        CDSh.AppendData(std::move(*sets->TakeDataSet(index)));
    // When no rows came, the table is opened empty, because the code below asks for its fields and
    // its record count.
    if (!CDSh.Active())
        CDSh.Open();
    // Each row as high as its results have lines; only the rows above one line are set.
    const int results = CDSh.FieldByName(QStringLiteral("lastresults")).Index();
    const int count = CDSh.RecordCount();
    ILHeights.reserve(count);
    for (int row = 0; row < count; ++row) {
        int lines = 0;
        // Empty lines do not count: "a", an empty line and "b" make 2. A document without results
        // gives 0, which is raised to 1 below. The rows are read by index from 0, without moving
        // the current record.
        for (QStringView line : CDSh.utf16View(row, results).split(u'\n', Qt::SkipEmptyParts)) {
            Q_UNUSED(line);
            ++lines;
        }
        ILHeights << std::max(1, lines);
    }
    GRIDh->verticalHeader()->setDefaultSectionSize(GridRowHeight);
    // Three result lines give a row of 3 * GridRowHeight; the others keep the default height set
    // above.
    for (int i = 0; i < ILHeights.size(); ++i)
        if (ILHeights[i] > 1)
            GRIDh->setRowHeight(i, ILHeights[i] * GridRowHeight);
    if (pRecNo == -9999)
        CDSh.Last();
    else if (pRecNo == -1 || !CDSh.SetRecNo(pRecNo))
        CDSh.First();
    ShowCurrent();
}

// Records count from 1 and model rows from 0, so record 3 is row 2. UpdateStates is called as
// well, because the grid signals nothing when its current row stays the same or the table is
// empty.
void TIMP1010Form::ShowCurrent()
{
    if (CDSh.Active() && CDSh.RecNo() > 0)
        GRIDh->setCurrentIndex(GRIDh->model()->index(CDSh.RecNo() - 1, 1));
    UpdateStates();
}

// Switches everything off first and then on in steps: nothing more for a closed table, checking
// and booking for an open one, and the functions for a single document only with a current record.
// Search and the two reset entries are not touched and stay available.
void TIMP1010Form::UpdateStates()
{
    for (QWidget *w : std::initializer_list<QWidget *>{BTNcheck, BTNbook, BTNdelete, BTNsteklantin})
        w->setEnabled(false);
    for (QAction *a : {pm_SetKL, pm_UpdateKL, pm_InsertKL})
        a->setEnabled(false);
    LBLklinfo->clear();
    SLcomm.clear();
    if (!CDSh.Active())
        return;
    BTNcheck->setEnabled(true);
    BTNbook->setEnabled(true);
    if (CDSh.RecNo() <= 0)
        return;
    // Keeps empty lines, unlike the count for the row height.
    SLcomm = CDSh.FieldByName(QStringLiteral("lastresults")).AsString().split(QLatin1Char('\n'));
    LBLklinfo->setText(RelationSummary());
    BTNdelete->setEnabled(true);
    BTNsteklantin->setEnabled(true);
    for (QAction *a : {pm_SetKL, pm_UpdateKL, pm_InsertKL})
        a->setEnabled(true);
}

// Joins the filled parts only, each with its own separator. Name "ABC", no second or third name,
// address "Kerkstraat 1", postcode 1000 and town Brussel give "ABC, Kerkstraat 1 1000 Brussel".
QString TIMP1010Form::RelationSummary() const
{
    const auto field = [this](const char *name) { return CDSh.FieldByName(QLatin1String(name)).AsString().trimmed(); };
    QString s = field("klnaam1");
    const auto add = [&s](const QString &separator, const QString &part) {
        if (!part.isEmpty())
            s = (s + separator + part).trimmed();
    };
    add(QStringLiteral(" "), field("klnaam2"));
    add(QStringLiteral(" "), field("klnaam3"));
    add(QStringLiteral(", "), field("kladres"));
    // The town depends on the postcode: without a postcode both are left out.
    if (!field("klpc").isEmpty())
        add(QStringLiteral(" "), field("klpc") + QLatin1Char(' ') + field("klgem"));
    add(QStringLiteral(", "), field("klisoland"));
    add(QStringLiteral(", "), field("klbtwnr"));
    return s;
}

// Gives the three values that, with kind and file number, point out a document in the remote
// calls. Without a current record it returns false and leaves the arguments as they were.
bool TIMP1010Form::CurrentKeys(QString &dagb, QString &doc, QString &revisie) const
{
    if (!CDSh.Active() || CDSh.RecNo() <= 0)
        return false;
    dagb = CDSh.FieldByName(QStringLiteral("dagb")).AsString();
    doc = CDSh.FieldByName(QStringLiteral("doc")).AsString();
    revisie = CDSh.FieldByName(QStringLiteral("revisie")).AsString();
    return true;
}

// The busy bar itself is the state: Check shows it and OnCheckFinished hides it, so each path that
// ends a check has to hide it.
bool TIMP1010Form::CheckRunning() const
{
    return AniIndicator->isVisible();
}

// Only starts the check and returns; the outcome arrives later in OnCheckFinished. Without a job
// list nothing happens.
void TIMP1010Form::Check()
{
    if (!m_dm || !m_dm->BGJobs)
        return;
    // Worked out at each start, since the grid may have been resized: a grid 1200 wide and a bar
    // of 160 give x = 520.
    AniIndicator->move((GRIDh->width() - AniIndicator->width()) / 2, (GRIDh->height() - AniIndicator->height()) / 2);
    AniIndicator->show();
    try {
        auto pars = TIMPCheckPars::Create(CurrSoortDoc, CurrImpNr);
        pars->RModule = QStringLiteral("KSB");
        pars->MSoort = 1;
        pars->RNr = 1001;
        pars->BJNr = BJnr;
        pars->AktPerVan = AktPerVanDatum;
        pars->AktPerTot = AktPerTotDatum;
        // The check may end after the window closed: the callback then no longer reaches it.
        const int id = m_dm->BGJobs->AddBGMethod2(
            pars.get(), [self = QPointer<TIMP1010Form>(this)](const TAchtergrondItem &item) {
                if (self)
                    self->OnCheckFinished(item);
            });
        // No job was added, so no callback will come to hide the bar.
        if (id == -1)
            AniIndicator->hide();
    } catch (const std::exception &e) {
        AniIndicator->hide();
        MsgErrorEx(0, {}, QStringLiteral("FOUT : Documenten kunnen niet worden gecontroleerd !"), exceptionText(e),
                   QString(), this);
    }
}

// Ends a check in one of three ways: no result passes the notice on to the job list, success reads
// the documents again, and a result without success shows its counts in a tray message.
void TIMP1010Form::OnCheckFinished(const TAchtergrondItem &item)
{
    AniIndicator->hide();
    // Without a result there are no counters to tell: the job's own failure notice.
    if (!item.Result) {
        if (m_dm && m_dm->BGJobs)
            m_dm->BGJobs->NotifyJobFinished(&item);
        return;
    }
    if (item.Result->IsSuccess) {
        // This call comes from the job list and not from a button, so it lacks the wrapper of the
        // constructor and needs its own.
        ksb::session::runReportingFailure([this] { LeesDocumenten(-1); }, this);
        return;
    }
    // Only counts above zero get a line: 3 approved and 0 with errors give one line.
    QStringList lines;
    if (item.Result->xGood > 0)
        lines << QStringLiteral("Er werd(en) %1 Importdocument(en) goedgekeurd.").arg(item.Result->xGood);
    if (item.Result->xErr > 0)
        lines << QStringLiteral("Er is/zijn %1 Importdocumenten met fouten.").arg(item.Result->xErr);
    if (m_dm)
        m_dm->TrayMessage(QStringLiteral("Resultaat Controleren Importdocumenten:"), lines.join(QLatin1Char('\n')), 0);
}

// Waits for the server, unlike Check. The list is read again after a failure as well, so that it
// shows what the server now holds.
void TIMP1010Form::Book()
{
    try {
        if (auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr) {
            const auto r = proxy->B_IMP_BookDocuments(CurrSoortDoc, CurrImpNr);
            if (!r || !r->IsSuccess)
                MsgErrorEx(0, {}, QStringLiteral("FOUT : Documenten kunnen niet worden geboekt !"), r.get(), this);
        }
    } catch (const std::exception &e) {
        MsgErrorEx(0, {}, QStringLiteral("FOUT : Documenten kunnen niet worden geboekt !"), exceptionText(e), QString(),
                   this);
    }
    LeesDocumenten(-1);
}

// Deletes without asking first. The keys and the position are taken before the call, because the
// reread closes the table they come from.
void TIMP1010Form::DeleteDocument()
{
    QString dagb, doc, revisie;
    if (!CurrentKeys(dagb, doc, revisie))
        return;
    const int recNo = CurrentRecNo();
    try {
        if (auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr) {
            const auto r = proxy->B_IMP_DeleteDoc(CurrSoortDoc, dagb, doc, revisie, CurrImpNr);
            if (!r || !r->IsSuccess)
                MsgErrorEx(0, {}, QStringLiteral("FOUT : Document kan niet worden verwijderd !"), r.get(), this);
        }
    } catch (const std::exception &e) {
        MsgErrorEx(0, {}, QStringLiteral("FOUT : Document kan niet worden verwijderd !"), exceptionText(e), QString(),
                   this);
    }
    // Steps to the record before the deleted one: after record 5 the list stands on 4. This also
    // runs when the delete failed.
    LeesDocumenten(recNo - 1);
}

// Lets the user pick a customer or supplier and links its number to the current document. Does
// nothing when no picker is installed. The list is read again only on success; after a failure it
// stays as it was.
void TIMP1010Form::SetRelation()
{
    QString dagb, doc, revisie;
    if (!CurrentKeys(dagb, doc, revisie) || !ksb::session::relationPickers().installed())
        return;
    const int recNo = CurrentRecNo();
    auto picker = ksb::session::relationPickers().Create(this);
    // Purchases search in group "L", other documents in "K".
    const QString group = CurrSoortDoc == QLatin1String("A") ? QStringLiteral("L") : QStringLiteral("K");
    // Any answer but 1 ends here, before something is sent.
    if (picker->ZoekAdres2(group, QStringLiteral("%"), 0, 0) != 1)
        return;
    // Copied out first, because the picker is released on the next line, before the remote call.
    const QString klnr = picker->GetCurrAdr()->KLNR;
    picker.reset();
    try {
        auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
        if (!proxy)
            return;
        const auto r = proxy->B_IMP_SetOrUpdateKL(QStringLiteral("S"), CurrSoortDoc, CurrImpNr, dagb, doc, revisie, klnr);
        if (r && r->IsSuccess)
            LeesDocumenten(recNo);
        else
            MsgErrorEx(0, {}, QStringLiteral("FOUT : Klant/Leverancier kon niet worden ingesteld"), r.get(), this);
    } catch (const std::exception &e) {
        MsgErrorEx(0, {}, QStringLiteral("FOUT : Instellen niet mogelijk"), exceptionText(e), QString(), this);
    }
}

// Uses the same remote call as SetRelation, but with "U" instead of "S" and with the number
// already in the row instead of a picked one.
void TIMP1010Form::UpdateRelation()
{
    QString dagb, doc, revisie;
    if (!CurrentKeys(dagb, doc, revisie))
        return;
    const int recNo = CurrentRecNo();
    const QString klnr = CDSh.FieldByName(QStringLiteral("klnr")).AsString();
    try {
        auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
        if (!proxy)
            return;
        const auto r = proxy->B_IMP_SetOrUpdateKL(QStringLiteral("U"), CurrSoortDoc, CurrImpNr, dagb, doc, revisie, klnr);
        if (r && r->IsSuccess)
            LeesDocumenten(recNo);
        else
            MsgErrorEx(0, {}, QStringLiteral("FOUT : Klant/Leverancier kon niet worden aangepast"), r.get(), this);
    } catch (const std::exception &e) {
        MsgErrorEx(0, {}, QStringLiteral("FOUT : Instellen niet mogelijk"), exceptionText(e), QString(), this);
    }
}

// Sends no relation number, only the keys of the document; the new number becomes visible through
// the reread.
void TIMP1010Form::InsertRelation()
{
    QString dagb, doc, revisie;
    if (!CurrentKeys(dagb, doc, revisie))
        return;
    const int recNo = CurrentRecNo();
    try {
        auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
        if (!proxy)
            return;
        const auto r = proxy->B_IMP_InsertKL(CurrSoortDoc, CurrImpNr, dagb, doc, revisie);
        if (r && r->IsSuccess) {
            // Read before the message, so the list behind it already shows the new state.
            LeesDocumenten(recNo);
            MsgSuccess(0, {}, QStringLiteral("Klant/Leverancier succesvol aangemaakt !"), this);
        } else {
            MsgErrorEx(0, {}, QStringLiteral("FOUT : Klant/Leverancier kon niet worden toegevoegd !"), r.get(), this);
        }
    } catch (const std::exception &e) {
        MsgErrorEx(0, {}, QStringLiteral("FOUT : Instellen niet mogelijk"), exceptionText(e), QString(), this);
    }
}

// The list is read again whatever the answer to the question. A reset of one document returns to
// its record, a reset of all to the first.
void TIMP1010Form::Reset(bool pAll)
{
    const int recNo = CurrentRecNo();
    if (MsgQuestion(0, {}, QStringLiteral("Document(en) zullen Reset worden ?"), this) == mrYes) {
        QString dagb, doc, revisie;
        // The return value is not needed for a reset of all: without a current record the three
        // keys simply stay empty.
        CurrentKeys(dagb, doc, revisie);
        try {
            if (auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr) {
                const auto r = proxy->B_IMP_Reset(CurrImpNr, pAll, CurrSoortDoc, dagb, doc, revisie);
                if (!r || !r->IsSuccess)
                    MsgErrorEx(0, {}, QStringLiteral("FOUT : Document(en) konden niet worden ge-reset !"), r.get(),
                               this);
            }
        } catch (const std::exception &e) {
            MsgErrorEx(0, {}, QStringLiteral("FOUT : Reset mogelijk"), exceptionText(e), QString(), this);
        }
    }
    LeesDocumenten(pAll ? -1 : recNo);
}

void TIMP1010Form::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        // Closing also deletes the window, through the attribute set in the constructor; use no
        // member after this.
        close();
        return;
    case Qt::Key_F5:
        // F5 returns to the current record, while the search button goes to the first. It does not
        // pass through the wrapper of the constructor, so it reports failures itself.
        ksb::session::runReportingFailure([this] { LeesDocumenten(CurrentRecNo()); }, this);
        return;
    default:
        ksb::ui::ScaledDialog::keyPressEvent(event);
    }
}
