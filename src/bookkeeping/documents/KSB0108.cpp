/*
 * Divides the amount of one journal line over analytical accounts and stores each change of a row
 * at once through the server. StelIn sets the key and the amount, LeesPlannen collects the plan
 * codes and BouwBoom shows them as a tree; choosing a plan there makes LeesRijen load the rows
 * into CDSanl. The current record of CDSanl is the row that the edits work on, so the grid
 * selection and the dataset must stay in step. Row changes go through RijBijwerken, which reads
 * the rows again afterwards. CurrEditingLevel locks the rest of the frame during manual entry, and
 * ZetKnoppen has to run after it changes.
 */
#include "KSB0108.h"

#include "FrameKit.h"

#include "BASE500Objects.h"
#include "DMForm.h"
#include "GridStyle.h"
#include "KSB500Objects.h"
#include "MessageBox.h"
#include "MiscFunctions.h"
#include "ServerMethods.h"
#include "TFDJSONDataSets.h"
#include "TableModel.h"
#include "WindowKit.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>
#include <exception>

using namespace ksb::documents::frames;
using ksb::memtable::TableModel;

namespace {

// Level of a tree item: 0 for the root, 1 for a plan. KiesItem decides on this value.
constexpr int kNivRole = Qt::UserRole;
// Plan code, set on plan items only. The item's text is the description and cannot be used as a
// key.
constexpr int kPlanRole = Qt::UserRole + 1;

// Gives a field that only code fills, here the totals and the saldo; without focus it is also
// skipped by Tab.
QLineEdit *readOnlyAmount(const char *name, QWidget *parent)
{
    auto *e = amountEdit(name, parent);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

} // namespace

// Builds tree, grid, entry panel and buttons, and connects the signals. At the end SLplannen is
// still empty, so BouwBoom shows only the root and ZetKnoppen hides the entry panel until StelIn
// brings a line.
TKSB0108Frame::TKSB0108Frame(TDMForm *dm, QWidget *owner) : TLineFrame(owner), m_dm(dm)
{
    setObjectName(QStringLiteral("KSB0108Frame"));
    auto *root = new QHBoxLayout(this);
    TVanl = named("TVanl", new QTreeWidget(this));
    TVanl->setHeaderHidden(true);
    TVanl->setMaximumWidth(240);
    root->addWidget(TVanl);

    auto *middle = new QVBoxLayout;
    auto *caption = new QHBoxLayout;
    LBLteverdelen = named("LBLteverdelen", new QLabel(QStringLiteral("Te verdelen : "), this));
    // Unlike the totals below, these two can be typed in. The saldo and the percentage are worked
    // out from their text, not from TeVerdelen.
    EDteverdelenDB = amountEdit("EDteverdelenDB", this);
    EDteverdelenCR = amountEdit("EDteverdelenCR", this);
    caption->addWidget(LBLteverdelen, 1);
    caption->addWidget(EDteverdelenDB);
    caption->addWidget(EDteverdelenCR);
    middle->addLayout(caption);
    GRIDh = named("GRIDh", new QTableView(this));
    // The model works directly on CDSanl, so the grid shows whatever that dataset holds. The
    // section number in the stretch setting below counts these columns from 0, which makes 1 the
    // description.
    GRIDh->setModel(new TableModel(&CDSanl,
                                   {{QStringLiteral("arek"), QStringLiteral("Rek.Nr"), Qt::AlignCenter},
                                    {QStringLiteral("oms"), QStringLiteral("Omschrijving")},
                                    {QStringLiteral("dbdoc"), QStringLiteral("Debet"), Qt::AlignRight | Qt::AlignVCenter,
                                     QStringLiteral("#,##0.00")},
                                    {QStringLiteral("crdoc"), QStringLiteral("Credit"), Qt::AlignRight | Qt::AlignVCenter,
                                     QStringLiteral("#,##0.00")}},
                                   this));
    StyleGrid(GRIDh);
    GRIDh->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    middle->addWidget(GRIDh, 1);
    PANELtot = named("PANELtot", new QWidget(this));
    PANELtot->setAutoFillBackground(true);
    auto *tot = new QGridLayout(PANELtot);
    EDtotdb = readOnlyAmount("EDtotdb", PANELtot);
    EDtotcr = readOnlyAmount("EDtotcr", PANELtot);
    EDsaldb = readOnlyAmount("EDsaldb", PANELtot);
    EDsalcr = readOnlyAmount("EDsalcr", PANELtot);
    tot->addWidget(new QLabel(QStringLiteral("Totaal : "), PANELtot), 0, 0);
    tot->addWidget(EDtotdb, 0, 1);
    tot->addWidget(EDtotcr, 0, 2);
    tot->addWidget(new QLabel(QStringLiteral("Saldo :"), PANELtot), 1, 0);
    tot->addWidget(EDsaldb, 1, 1);
    tot->addWidget(EDsalcr, 1, 2);
    tot->setColumnStretch(0, 1);
    middle->addWidget(PANELtot);
    PANELmanueel = named("PANELmanueel", new QWidget(this));
    auto *man = new QGridLayout(PANELmanueel);
    LBLmanueelOms = named("LBLmanueelOms", new QLabel(PANELmanueel));
    MEMOmanueelCOMM = named("MEMOmanueelCOMM", new QPlainTextEdit(PANELmanueel));
    MEMOmanueelCOMM->setMaximumHeight(50);
    EDmanueelDB = amountEdit("EDmanueelDB", PANELmanueel);
    EDmanueelCR = amountEdit("EDmanueelCR", PANELmanueel);
    BTNmanueelok = button("BTNmanueelok", QStringLiteral("Ok (F12)"), PANELmanueel);
    man->addWidget(LBLmanueelOms, 0, 0);
    man->addWidget(EDmanueelDB, 0, 1);
    man->addWidget(EDmanueelCR, 0, 2);
    man->addWidget(BTNmanueelok, 0, 3);
    man->addWidget(MEMOmanueelCOMM, 1, 0, 1, 4);
    man->setColumnStretch(0, 1);
    middle->addWidget(PANELmanueel);
    root->addLayout(middle, 1);

    PANELbtn = named("PANELbtn", new QWidget(this));
    auto *btn = new QVBoxLayout(PANELbtn);
    auto *perc = named("GRBperc", new QGroupBox(QStringLiteral("Percentage (F3)"), PANELbtn));
    auto *pl = new QHBoxLayout(perc);
    ED0108_perc = amountEdit("ED0108_perc", perc);
    BTNperctoepassen = button("BTNperctoepassen", QStringLiteral("% Toepassen"), perc);
    pl->addWidget(ED0108_perc);
    pl->addWidget(new QLabel(QStringLiteral("%"), perc));
    pl->addWidget(BTNperctoepassen);
    btn->addWidget(perc);
    BTNingeven = button("BTNingeven", QStringLiteral("Bedrag Ingeven (F2)"), PANELbtn);
    BTNbedragverwijderen = button("BTNbedragverwijderen", QStringLiteral("Bedrag Verwijderen (-)"), PANELbtn);
    BTNsaldoToewijzen = button("BTNsaldoToewijzen", QStringLiteral("Saldo Toewijzen (+)"), PANELbtn);
    BTNalleophalen = button("BTNalleophalen", QStringLiteral("Alles Ophalen (Shift-Ins)"), PANELbtn);
    BTNclose = button("BTNclose", QStringLiteral("Ok (F12)"), PANELbtn);
    for (QPushButton *b : {BTNingeven, BTNbedragverwijderen, BTNsaldoToewijzen, BTNalleophalen})
        btn->addWidget(b);
    btn->addStretch();
    btn->addWidget(BTNclose);
    root->addWidget(PANELbtn);

    // The grid's menu and the tree's.
    const auto action = [this](QWidget *on, const char *name, const QString &text, std::function<void()> run) {
        auto *a = named(name, new QAction(text, on));
        connect(a, &QAction::triggered, this, std::move(run));
        // With the policy ActionsContextMenu a widget shows its own actions as its menu, so adding
        // the action here is enough.
        on->addAction(a);
        return a;
    };
    GRIDh->setContextMenuPolicy(Qt::ActionsContextMenu);
    action(GRIDh, "PM_Ingeven", QStringLiteral("Bedrag Ingeven (F2)"), [this] { BedragIngeven(); });
    action(GRIDh, "PM_Saldo", QStringLiteral("Saldo Toewijzen (Shift-F2)"), [this] { SaldoToewijzen(); });
    action(GRIDh, "PM_Alles", QStringLiteral("Alle Plannen/Rekeningen opnieuw inlezen (Shift-Ins)"),
           [this] { AllesOphalen(); });
    // The tree gets no menu policy here; KiesItem switches the menu on for a plan and off for the
    // root.
    action(TVanl, "PM_PlanVerwijderen", QStringLiteral("Analytisch Plan Verwijderen"), [this] { PlanVerwijderen(); });

    const int scale = ksb::ui::userScale();
    resize(ksb::ui::scaled(1200, scale), ksb::ui::scaled(375, scale));
    connect(BTNmanueelok, &QPushButton::clicked, this, [this] { BedragBewaren(); });
    connect(BTNperctoepassen, &QPushButton::clicked, this, [this] { PercentageToepassen(); });
    connect(BTNingeven, &QPushButton::clicked, this, [this] { BedragIngeven(); });
    connect(BTNbedragverwijderen, &QPushButton::clicked, this, [this] { BedragVerwijderen(); });
    connect(BTNsaldoToewijzen, &QPushButton::clicked, this, [this] { SaldoToewijzen(); });
    connect(BTNalleophalen, &QPushButton::clicked, this, [this] { AllesOphalen(); });
    connect(BTNclose, &QPushButton::clicked, this, [this] { FireClose(); });
    connect(TVanl, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) { KiesItem(item); });
    // Model rows count from 0 and records from 1, so grid row 0 is record 1. Without this step an
    // edit would go to a different row than the one selected. The connection has to follow
    // setModel, which gives the view a new selection model.
    connect(GRIDh->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &idx) {
        if (idx.isValid() && CDSanl.Active())
            CDSanl.SetRecNo(idx.row() + 1);
        ZetKnoppen();
    });
    // A changed amount to divide only moves the saldo and the colour; nothing is stored.
    for (QLineEdit *e : {EDteverdelenDB, EDteverdelenCR})
        connect(e, &QLineEdit::editingFinished, this, [this] { Totalen(); });
    BouwBoom();
    ZetKnoppen();
}

double TKSB0108Frame::Getal(const QLineEdit *edit) const
{
    return amountOf(edit);
}

// Points the frame at one journal line and reads its division. The unnamed parameter is not used.
bool TKSB0108Frame::StelIn(int pBjnr, const QString &pSoortDoc, const QString &pDagb, int pVolgnr, int pLynnr,
                           int pLynnr2, int pMuntDec, const QString &, const QString &pMunt, const QString &pBrs,
                           const QString &pOms, double pDb, double pCr)
{
    CurrBjnr = pBjnr;
    CurrSoortDoc = pSoortDoc;
    CurrDagb = pDagb;
    CurrVolgnr = pVolgnr;
    CurrLynnr = pLynnr;
    CurrLynnr2 = pLynnr2;
    CurrMunt = pMunt;
    CurrMuntDec = pMuntDec;
    LBLteverdelen->setText(pBrs + QStringLiteral(" - ") + pOms + QStringLiteral(" Te verdelen : "));
    // Debit and credit are netted to one side. With pDb 100 and pCr 30 the debit field gets 70 and
    // the credit field 0; with pDb 0 and pCr 50 the difference is -50, so debit gets 0 and credit
    // 50.
    TeVerdelen = pDb - pCr;
    EDteverdelenDB->setText(amountText(TeVerdelen > 0 ? TeVerdelen : 0, pMuntDec));
    EDteverdelenCR->setText(amountText(TeVerdelen > 0 ? 0 : std::abs(TeVerdelen), pMuntDec));
    // Escape closes the frame without leaving the entry mode, so a frame that is used again could
    // otherwise start with the entry panel open.
    CurrEditingLevel = TFrame0108EditingLevel::elBrowse;
    LeesPlannen();
    ZetKnoppen();
    return true;
}

// Collects the distinct plan codes on the analytical rows of this line, without blank ones. The
// tree is rebuilt even if the query cannot be opened, and then holds only its root.
void TKSB0108Frame::LeesPlannen()
{
    SLplannen.clear();
    if (m_dm
        && m_dm->Open_aTBL(QStringLiteral("KSBDOCd2"), QStringLiteral("DISTINCT(PLANKODE)"),
                           QStringLiteral("bjnr=%1 AND soortdoc=%2 AND dagb=%3 AND volgnr=%4 AND lynnr=%5 AND lynnr2=%6 "
                                          "AND soortlyn=%7")
                               .arg(CurrBjnr)
                               .arg(QuotedSQL(CurrSoortDoc), QuotedSQL(CurrDagb))
                               .arg(CurrVolgnr)
                               .arg(CurrLynnr)
                               .arg(CurrLynnr2)
                               .arg(QuotedSQL(QStringLiteral("A"))),
                           QStringLiteral("plankode"), -1, -1)) {
        // The codes are copied out and the table is closed first, because BouwBoom opens the same
        // aTBL again for each plan.
        auto &t = m_dm->aTBL;
        for (t.First(); !t.Eof(); t.Next())
            if (const QString code = t.Fields(0).AsString().trimmed(); !code.isEmpty())
                SLplannen << code;
        t.Close();
    }
    BouwBoom();
}

// Rebuilds the tree from SLplannen, selects the first plan and loads the rows through KiesItem.
void TKSB0108Frame::BouwBoom()
{
    TVanl->setUpdatesEnabled(false);
    // Stays in force until the method returns, so neither clearing the tree nor setting the
    // current item calls KiesItem. The single call at the end does that, and the rows are read
    // once.
    const QSignalBlocker block(TVanl);
    TVanl->clear();
    auto *rootItem = new QTreeWidgetItem(TVanl, {QStringLiteral("Analytische Plannen")});
    rootItem->setData(0, kNivRole, 0);
    QTreeWidgetItem *sel = rootItem;
    try {
        // If the plan has no record or the query does not open, its code serves as the
        // description.
        for (const QString &code : SLplannen) {
            QString oms = code;
            if (m_dm && m_dm->Open_aTBL(QStringLiteral("ANLplanh"), QStringLiteral("plankode,oms"),
                                        QStringLiteral("plankode=") + QuotedSQL(code), QString(), -1, -1)) {
                if (m_dm->aTBL.RecordCount() > 0)
                    oms = m_dm->aTBL.FieldByName(QStringLiteral("oms")).AsString().trimmed();
                m_dm->aTBL.Close();
            }
            auto *item = new QTreeWidgetItem(rootItem, {oms});
            item->setData(0, kNivRole, 1);
            item->setData(0, kPlanRole, code);
            // Only the first plan replaces the root as the selection; without plans the root stays
            // selected.
            if (sel == rootItem)
                sel = item;
        }
    } catch (const std::exception &e) {
        // Plans added before the error stay in the tree, and the selection below still works with
        // them.
        MsgErrorEx(1, {}, QStringLiteral("FOUT : bij het aannmaken overzicht plannen"), QString::fromUtf8(e.what()),
                   QString());
    }
    TVanl->expandAll();
    TVanl->setCurrentItem(sel);
    TVanl->setUpdatesEnabled(true);
    KiesItem(sel);
}

// Handles a click in the tree as well as the direct call from BouwBoom. The item is null when the
// tree is cleared with its signals on; that is treated like the root: no plan, no rows, no menu.
void TKSB0108Frame::KiesItem(QTreeWidgetItem *item)
{
    if (item && item->data(0, kNivRole).toInt() != 0) {
        SelectedPlan = item->data(0, kPlanRole).toString();
        TVanl->setContextMenuPolicy(Qt::ActionsContextMenu);
        LeesRijen(-1);
        return;
    }
    SelectedPlan.clear();
    CDSanl.Close();
    TVanl->setContextMenuPolicy(Qt::NoContextMenu);
    ZetKnoppen();
}

// Reads the analytical rows of the journal line again and tries to return to pRecNo. Totals and
// position are renewed only if the read succeeds; the buttons are set either way.
void TKSB0108Frame::LeesRijen(int pRecNo)
{
    TDOCInfo info(CurrBjnr, CurrSoortDoc, CurrDagb, CurrVolgnr);
    info.D2 = true;
    info.D2lynnr = CurrLynnr;
    info.D2lynnr2 = CurrLynnr2;
    info.D2soortlyn = QStringLiteral("A");
    if (LeesDeel(m_dm, info, QStringLiteral("KSBDOCD2"), CDSanl)) {
        // Before NaarRij, as adding up walks through the whole dataset.
        Totalen();
        NaarRij(CDSanl, GRIDh, pRecNo);
    }
    // FrameKey acts on + and - only while the grid has the focus.
    GRIDh->setFocus();
    ZetKnoppen();
}

// Adds up the rows, shows the saldo and colours the panel. SaldoToewijzen reads the saldo from
// these fields, so this has to run after each change of the rows or of the amount to divide.
void TKSB0108Frame::Totalen()
{
    TotDB = TotCR = 0;
    if (CDSanl.Active()) {
        // The loop moves the current record, which the edits depend on, so its number is kept and
        // restored. With no current record there is nothing to restore.
        const int at = CDSanl.RecNo();
        for (CDSanl.First(); !CDSanl.Eof(); CDSanl.Next()) {
            TotDB += CDSanl.FieldByName(QStringLiteral("dbdoc")).AsFloat();
            TotCR += CDSanl.FieldByName(QStringLiteral("crdoc")).AsFloat();
        }
        if (at > 0)
            CDSanl.SetRecNo(at);
    }
    EDtotdb->setText(amountText(RoundDec(TotDB, CurrMuntDec), CurrMuntDec));
    EDtotcr->setText(amountText(RoundDec(TotCR, CurrMuntDec), CurrMuntDec));
    // From here TotDB and TotCR hold what the rows have above the amount to divide, no longer the
    // totals. With 100 debit to divide and 60 debit in the rows, TotDB is -40 and TotCR 0, so the
    // debit saldo shows 40. With 130 debit in the rows TotDB is 30, and the credit saldo shows 30.
    TotDB -= Getal(EDteverdelenDB);
    TotCR -= Getal(EDteverdelenCR);
    // The saldo stands on the side where an amount is still missing.
    if (TotDB - TotCR > 0) {
        EDsaldb->setText(amountText(0, CurrMuntDec));
        EDsalcr->setText(amountText(RoundDec(TotDB - TotCR, CurrMuntDec), CurrMuntDec));
    } else {
        EDsaldb->setText(amountText(RoundDec(TotCR - TotDB, CurrMuntDec), CurrMuntDec));
        EDsalcr->setText(amountText(0, CurrMuntDec));
    }
    // Only the net amount has to match. Rows of 110 debit and 10 credit against 100 debit to
    // divide leave 10 on both sides, which counts as even.
    const bool even = RoundDec(TotDB, CurrMuntDec) == RoundDec(TotCR, CurrMuntDec);
    PANELtot->setProperty("panelStyle", even ? QStringLiteral("PANELgreenstyle") : QStringLiteral("PANELredstyle"));
    PANELtot->setStyleSheet(QStringLiteral("#PANELtot { background: %1; }")
                                .arg(even ? QStringLiteral("#CDEBC9") : QStringLiteral("#F4C7C3")));
}

// Sets what can be used from the entry mode and the current row. The edit methods test these
// buttons too, since keys and menus reach them without a click.
void TKSB0108Frame::ZetKnoppen()
{
    for (QPushButton *b : {BTNingeven, BTNsaldoToewijzen, BTNalleophalen, BTNbedragverwijderen, BTNclose})
        b->setEnabled(false);
    const bool editing = CurrEditingLevel == TFrame0108EditingLevel::elEditing;
    PANELmanueel->setVisible(editing);
    // BedragBewaren stores into the current record, so tree and grid are locked during entry;
    // choosing another row would send the amount there.
    TVanl->setEnabled(!editing);
    GRIDh->setEnabled(!editing);
    // Switches off everything on the panel, including the percentage button that the loop above
    // leaves out.
    PANELbtn->setEnabled(!editing);
    if (editing)
        return;
    BTNalleophalen->setEnabled(true);
    BTNclose->setEnabled(true);
    // An open dataset without rows has no current record, and then only reading everything again
    // and closing remain.
    const bool row = CDSanl.Active() && CDSanl.RecNo() >= 1;
    BTNingeven->setEnabled(row);
    BTNsaldoToewijzen->setEnabled(row);
    BTNbedragverwijderen->setEnabled(row);
    BTNperctoepassen->setEnabled(row);
}

// Common path for each change of a row: stores both amounts and the comment, then reads the rows
// again. With pReportRefusal false a refusal by the server gives no message; an exception is
// always reported. Returns whether the server accepted the change.
bool TKSB0108Frame::RijBijwerken(double pDb, double pCr, const QString &pComm, const QString &pFault,
                                 bool pReportRefusal)
{
    const auto i = [this](const char *n) { return CDSanl.FieldByName(QLatin1String(n)).AsInteger(); };
    // Taken before the reload, which replaces the records, so that the same row can be found
    // again.
    const int recNo = CDSanl.RecNo();
    bool ok = false;
    try {
        auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
        if (!proxy)
            throw std::runtime_error("Geen verbinding met de server");
        // The row's own line numbers and volgnr2 identify it, so the cursor must still be on the
        // row being changed.
        const auto result = proxy->B_DOC_D2_ANL_Update(CurrBjnr, CurrSoortDoc, CurrDagb, i("volgnr"), i("lynnr"),
                                                       i("lynnr2"), i("volgnr2"), pDb, pCr, 0, pComm);
        ok = result && result->IsSuccess;
        if (!ok && pReportRefusal)
            MsgErrorEx(1, {}, pFault, result.get(), this);
    } catch (const std::exception &e) {
        MsgErrorEx(1, {}, pFault, QString::fromUtf8(e.what()), QString(), this);
    }
    // Also after a failure, so the grid shows what is stored and not what was asked for.
    LeesRijen(recNo);
    return ok;
}

// Copies the current row into the entry panel. The dataset itself does not change, so closing
// without saving leaves the row as it was.
void TKSB0108Frame::BedragIngeven()
{
    if (!BTNingeven->isEnabled() || !CDSanl.Active() || CDSanl.RecNo() < 1)
        return;
    CurrEditingLevel = TFrame0108EditingLevel::elEditing;
    LBLmanueelOms->setText(CDSanl.FieldByName(QStringLiteral("oms")).AsString());
    MEMOmanueelCOMM->setPlainText(CDSanl.FieldByName(QStringLiteral("comm")).AsString());
    EDmanueelDB->setText(amountText(CDSanl.FieldByName(QStringLiteral("dbdoc")).AsFloat(), CurrMuntDec));
    EDmanueelCR->setText(amountText(CDSanl.FieldByName(QStringLiteral("crdoc")).AsFloat(), CurrMuntDec));
    // Shows the panel, which must be visible before its field can take the focus.
    ZetKnoppen();
    EDmanueelDB->setFocus();
}

void TKSB0108Frame::BedragBewaren()
{
    if (CurrEditingLevel != TFrame0108EditingLevel::elEditing)
        return;
    // Before the update, because the reload inside RijBijwerken ends in ZetKnoppen, and that hides
    // the panel only when browsing. The entry therefore also ends when the server refuses it.
    CurrEditingLevel = TFrame0108EditingLevel::elBrowse;
    RijBijwerken(RoundDec(Getal(EDmanueelDB), CurrMuntDec), RoundDec(Getal(EDmanueelCR), CurrMuntDec),
                 MEMOmanueelCOMM->toPlainText(), QStringLiteral("FOUT : Bij ophalen Analtyische verdeling"), true);
}

// The row stays: both amounts become 0 and the comment is kept.
void TKSB0108Frame::BedragVerwijderen()
{
    if (!BTNbedragverwijderen->isEnabled() || !CDSanl.Active() || CDSanl.RecNo() < 1)
        return;
    RijBijwerken(0, 0, CDSanl.FieldByName(QStringLiteral("comm")).AsString(),
                 QStringLiteral("FOUT : Bedrag kon niet worden verwijderd !"), false);
}

// Adds the missing amount to what the row already holds, so that the division comes out even.
// Other rows are left alone.
void TKSB0108Frame::SaldoToewijzen()
{
    if (!BTNsaldoToewijzen->isEnabled() || !CDSanl.Active() || CDSanl.RecNo() < 1)
        return;
    // Example: 100 debit to divide, 130 debit in the rows, 50 of it here. The credit saldo is 30,
    // so db is 50 and cr 30; after netting db is 20, and the rows add up to 100. With equal sides
    // both become 0.
    double db = RoundDec(Getal(EDsaldb) + CDSanl.FieldByName(QStringLiteral("dbdoc")).AsFloat(), CurrMuntDec);
    double cr = RoundDec(Getal(EDsalcr) + CDSanl.FieldByName(QStringLiteral("crdoc")).AsFloat(), CurrMuntDec);
    // A row with both sides keeps only their difference.
    if (db != 0 && cr != 0) {
        if (db > cr) {
            db -= cr;
            cr = 0;
        } else {
            cr -= db;
            db = 0;
        }
    }
    RijBijwerken(RoundDec(db, CurrMuntDec), RoundDec(cr, CurrMuntDec), CDSanl.FieldByName(QStringLiteral("comm")).AsString(),
                 QStringLiteral("FOUT : Saldo kon niet worden verwerkt !"), false);
}

// Takes the percentage of the full amount to divide, not of the saldo, and replaces the row's
// amounts. With 200 credit and 10 percent the amount is -20, which is stored as 20 credit.
void TKSB0108Frame::PercentageToepassen()
{
    if (!CDSanl.Active() || CDSanl.RecNo() < 1)
        return;
    const double amount =
        RoundDec((Getal(EDteverdelenDB) - Getal(EDteverdelenCR)) * Getal(ED0108_perc) / 100.0, CurrMuntDec);
    // A result that rounds to zero, such as 1 percent of 0.10 with two decimals, leaves the row as
    // it is.
    if (amount == 0)
        return;
    RijBijwerken(amount > 0 ? RoundDec(amount, CurrMuntDec) : 0, amount < 0 ? RoundDec(-amount, CurrMuntDec) : 0,
                 CDSanl.FieldByName(QStringLiteral("comm")).AsString(),
                 QStringLiteral("FOUT : Bij ophalen Analtyische verdeling"), true);
}

// Has the server set up the division of this line again, after the user agrees to lose the amounts
// entered.
void TKSB0108Frame::AllesOphalen()
{
    if (!BTNalleophalen->isEnabled())
        return;
    if (MsgQuestion(7, {}, QStringLiteral("Alle Ingebrachte Bedragen zullen verwijderd worden. Verdergaan ? "), this)
        != mrYes)
        return;
    CDSanl.Close();
    // Signals are on here, so KiesItem gets a null item and forgets the selected plan.
    TVanl->clear();
    try {
        auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
        if (!proxy)
            throw std::runtime_error("Geen verbinding met de server");
        const auto result =
            proxy->B_DOC_D2_ANL_Insert(CurrBjnr, CurrSoortDoc, CurrDagb, CurrVolgnr, CurrLynnr, CurrLynnr2);
        if (!result || !result->IsSuccess)
            MsgErrorEx(1, {}, QStringLiteral("FOUT : Bij Ophalen Analtyische verdeling"), result.get(), this);
    } catch (const std::exception &e) {
        MsgErrorEx(1, {}, QStringLiteral("FOUT : Bij Ophalen Analtyische verdeling"), QString::fromUtf8(e.what()),
                   QString(), this);
    }
    // Needed after a failure as well, since the tree was emptied above.
    LeesPlannen();
}

// Removes the selected plan after a question. The menu offers this on a plan item only; the test
// covers the case without a selection.
void TKSB0108Frame::PlanVerwijderen()
{
    if (SelectedPlan.isEmpty())
        return;
    // The plan goes from every line of the document: say so when other lines hold it.
    QString question = QStringLiteral("Analytisch Plan Verwijderen");
    // Looks for rows of the same plan on other lines of this document by leaving out the current
    // line pair. If the query cannot be opened, the question is asked without the warning.
    if (m_dm
        && m_dm->Open_aTBL(QStringLiteral("KSBDOCd2"), QStringLiteral("lynnr,lynnr2"),
                           QStringLiteral("bjnr=%1 AND soortdoc=%2 AND dagb=%3 AND volgnr=%4 AND soortlyn=%5 AND "
                                          "plankode=%6 AND NOT (lynnr=%7 AND lynnr2=%8)")
                               .arg(CurrBjnr)
                               .arg(QuotedSQL(CurrSoortDoc), QuotedSQL(CurrDagb))
                               .arg(CurrVolgnr)
                               .arg(QuotedSQL(QStringLiteral("A")), QuotedSQL(SelectedPlan))
                               .arg(CurrLynnr)
                               .arg(CurrLynnr2),
                           QString(), -1, -1)) {
        if (m_dm->aTBL.RecordCount() > 0)
            question += QStringLiteral(
                "\nOPGELET : dit plan wordt ook verwijderd bij de andere boekingslijnen van dit document.");
        m_dm->aTBL.Close();
    }
    if (MsgQuestion(7, {}, question, this) != mrYes)
        return;
    CDSanl.Close();
    try {
        auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
        if (!proxy)
            throw std::runtime_error("Geen verbinding met de server");
        // The call names the document and the plan but no line, which is why other lines lose the
        // plan too.
        const auto result =
            proxy->B_DOC_D2_ANL_Delete(CurrBjnr, CurrSoortDoc, CurrDagb, SelectedPlan, QString(), CurrVolgnr);
        if (!result || !result->IsSuccess)
            MsgErrorEx(1, {}, QStringLiteral("FOUT : bij het aannmaken overzicht plannen"), result.get(), this);
    } catch (const std::exception &e) {
        MsgErrorEx(1, {}, QStringLiteral("FOUT : bij het aannmaken overzicht plannen"), QString::fromUtf8(e.what()),
                   QString(), this);
    }
    // Reads back which plans are left, also after a refusal, and selects the first of them.
    LeesPlannen();
}

// Maps the keys to the same methods as the buttons. During manual entry the keys that would change
// or reload rows do nothing but still return true.
bool TKSB0108Frame::FrameKey(QKeyEvent *event)
{
    const bool editing = CurrEditingLevel == TFrame0108EditingLevel::elEditing;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    switch (event->key()) {
    // Also closes during manual entry; the typed amounts are then not stored.
    case Qt::Key_Escape: FireClose(); return true;
    case Qt::Key_Insert:
        if (shift && !editing)
            AllesOphalen();
        return true;
    case Qt::Key_F2:
        if (!editing && shift)
            SaldoToewijzen();
        else if (!editing)
            BedragIngeven();
        return true;
    case Qt::Key_F3: ED0108_perc->setFocus(); return true;
    case Qt::Key_F5:
        if (!editing)
            LeesRijen(-1);
        return true;
    case Qt::Key_F12:
        // F12 has two meanings: during entry it stores the amount and keeps the frame open,
        // otherwise it closes the frame.
        if (editing) {
            if (BTNmanueelok->isEnabled())
                BedragBewaren();
        } else {
            FireClose();
        }
        return true;
    case Qt::Key_Plus:
        // Without focus on the grid the answer is false, as for an unknown key, because + and -
        // can also be typed in a field.
        if (!editing && GRIDh->hasFocus() && BTNsaldoToewijzen->isEnabled()) {
            SaldoToewijzen();
            return true;
        }
        return false;
    case Qt::Key_Minus:
        if (!editing && GRIDh->hasFocus() && BTNsaldoToewijzen->isEnabled()) {
            BedragVerwijderen();
            return true;
        }
        return false;
    default: return false;
    }
}
