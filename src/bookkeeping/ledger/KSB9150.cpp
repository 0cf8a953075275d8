/*
 * Shows the periods as a tree per fiscal year and adds, generates, changes, deletes and locks them
 * through server calls. LeesPeriodes reads the rows into CDSperiodes and BouwBoom turns them into
 * the tree. CurrBJ and CurrNR carry the selection across a rebuild: a method that wants another
 * period selected sets them before reading again. FPeriode points into the current tree item, so
 * it is valid only until the next rebuild.
 */
#include "KSB9150.h"
#include "KSB9151.h"
#include "KSB9152.h"

#include "BalanceKit.h"
#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "KSB500Objects.h"
#include "MessageBox.h"
#include "MiscFunctions.h"
#include "Presenter.h"
#include "QV5Controls.h"
#include "QVCalendar.h"
#include "ReportFailure.h"
#include "TFDJSONDataSets.h"
#include "WindowKit.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace ksb::balance;

TKSB9150Form::TKSB9150Form(TDMForm *dm, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("KSB9150Form"));
    setWindowTitle(QStringLiteral("Periodes"));
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    auto *main = new QVBoxLayout(this);
    TVperiodes = new QTreeWidget;
    TVperiodes->setObjectName(QStringLiteral("TVperiodes"));
    TVperiodes->setHeaderHidden(true);
    main->addWidget(TVperiodes, 1);

    auto *bar = new QHBoxLayout;
    BTNtoevoegen = roundButton("BTNtoevoegen", "add.svg", QStringLiteral("Periode toevoegen"));
    BTNtoevoegen2 = roundButton("BTNtoevoegen2", "copy.svg", QStringLiteral("Periodes toevoegen"));
    BTNwijzigen = roundButton("BTNwijzigen", "edit.svg", QStringLiteral("Periode wijzigen"));
    BTNverwijderen
        = roundButton("BTNverwijderen", "delete.svg", QStringLiteral("Periode verwijderen"));
    BTNblokkeren
        = roundButton("BTNblokkeren", "Lock_red.svg", QStringLiteral("Periode (de)blokkeren"));
    for (QPushButton *b :
        { BTNtoevoegen, BTNtoevoegen2, BTNwijzigen, BTNverwijderen, BTNblokkeren })
        bar->addWidget(b);
    bar->addStretch();
    main->addLayout(bar);

    EDzoek = new QLineEdit;
    EDzoek->setObjectName(QStringLiteral("EDzoek"));
    BTNZoek = textButton("BTNZoek", QStringLiteral("Zoek (F5)"));
    auto *basic = new QWidget;
    auto *search = new QHBoxLayout(basic);
    search->addWidget(new QLabel(QStringLiteral("Zoek :")));
    search->addWidget(EDzoek, 1);
    search->addWidget(BTNZoek);
    TABcontrol = new QTabWidget;
    TABcontrol->setObjectName(QStringLiteral("TABcontrol"));
    TABcontrol->setTabPosition(QTabWidget::South);
    TABcontrol->addTab(basic, QStringLiteral("Basisfuncties"));
    main->addWidget(TABcontrol);


    // Wraps the button handlers, so that an exception from a server call is reported and does not
    // pass through Qt's signal delivery.
    const auto reporting = ksb::session::reportingFor(this);
    connect(BTNZoek, &QPushButton::clicked, this, reporting([this] { LeesPeriodes(); }));
    connect(BTNtoevoegen, &QPushButton::clicked, this, reporting([this] { PeriodeToevoegen(); }));
    connect(BTNtoevoegen2, &QPushButton::clicked, this, reporting([this] { PeriodesGenereren(); }));
    connect(BTNwijzigen, &QPushButton::clicked, this, reporting([this] { PeriodeWijzigen(); }));
    connect(BTNverwijderen, &QPushButton::clicked, this, reporting([this] { PeriodeVerwijderen(); }));
    connect(BTNblokkeren, &QPushButton::clicked, this, reporting([this] { PeriodeBlokkeren(); }));
    connect(TVperiodes, &QTreeWidget::currentItemChanged, this, [this] { selectionChanged(); });
    // A double click confirms the choice only when the window was opened modally, as a picker;
    // otherwise it does not close the window.
    connect(TVperiodes, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (isModal())
            accept();
    });

    ksb::ui::installEnterAsTab(this);
    sizeAndCentre(this, 640, 715);
    // Set before the first read, because the tree unfolds the year that equals CurrBJ.
    CurrBJ = ClientVar::BJnr;
    LeesPeriodes();
}

TKSB9150Form::~TKSB9150Form() = default;

// Reads the periods that match the search text and rebuilds the tree, reselecting CurrBJ and
// CurrNR. The table is closed first, so after a failed call the tree shows just its root and no
// outdated periods.
void TKSB9150Form::LeesPeriodes()
{
    EDzoek->setText(MakeSearchPattern(EDzoek->text(), false));
    CDSperiodes.Close();
    auto proxy = m_dm->RequireKSBServerMethodsClient(false);
    std::unique_ptr<TResult> r;
    try {
        auto sets = proxy->B_Periodes_Get(-1, -1, -1, EDzoek->text(), r);
        // The result, the collection and the set "QRY" are tested in turn before use; a lack of
        // one of them is reported as a failed read.
        if (r && r->IsSuccess && sets && sets->GetDataSet(QStringLiteral("QRY")))
            CDSperiodes.AppendData(*sets->GetDataSet(QStringLiteral("QRY")));
        else
            MsgErrorEx(
                1, {}, QStringLiteral("FOUT : Kon de Periodes niet inlezen."), r.get(), this);
    } catch (const std::exception &e) {
        MsgError(1, {}, QString::fromUtf8(e.what()), this);
    }
    // Also runs after a reported failure, so that tree, FPeriode and buttons match the table as it
    // is now.
    BouwBoom();
}

// Makes one pass over the rows and starts a new year node whenever BJ differs from the row before.
// Rows of one year must therefore be adjacent: 3, 3, 4 gives two nodes, but 3, 4, 3 gives three.
// Returns the root and sets select to the period with currNR in currBJ, or to null when it is not
// among the rows. The table's cursor ends past the last row.
QTreeWidgetItem *FillPeriodTree(QTreeWidget *tree, ksb::memtable::TFDMemTable &periods, int currBJ, int currNR,
                                QTreeWidgetItem **select)
{
    tree->clear();
    auto *root = new QTreeWidgetItem(tree, { QStringLiteral("Diverse Periodes") });
    // With currentBJ at -1, leading rows whose BJ is -1 start no year node and hang under the
    // root.
    QTreeWidgetItem *group = root;
    int currentBJ = -1;
    *select = nullptr;
    if (periods.Active())
        for (periods.First(); !periods.Eof(); periods.Next()) {
            const auto field = [&periods](const char *name) -> const ksb::memtable::TField & {
                return periods.FieldByName(QLatin1String(name));
            };
            const int bj = field("BJ").AsInteger();
            if (bj != currentBJ) {
                currentBJ = bj;
                // A year node carries number -1, which is how the other methods tell it from a
                // period.
                group = new TTVIPeriode(field("BJKODE").AsString().trimmed() + QStringLiteral(" - ")
                        + field("BJOMS").AsString().trimmed(),
                    field("BJVan").AsDateTime(), field("BJTot").AsDateTime(), -1, bj,
                    field("islocked").AsString() == QLatin1String("J"));
                tree->addTopLevelItem(group);
                group->setExpanded(bj == currBJ);
            }
            auto *item = new TTVIPeriode(field("OMS").AsString().trimmed(),
                field("Van").AsDateTime(), field("Tot").AsDateTime(), field("NR").AsInteger(), bj,
                field("islocked").AsString() == QLatin1String("J"), group);
            // The year is compared too, so a period is selected only inside the year that is
            // unfolded.
            if (item->Periode->Nr == currNR && bj == currBJ)
                *select = item;
        }
    root->setExpanded(true);
    return root;
}

// Rebuilds the tree and sets the selection once at the end.
void TKSB9150Form::BouwBoom()
{
    // Clearing the tree deletes the items that own the periods, so the pointer is dropped first.
    FPeriode = nullptr;
    // Clearing and filling can move the current item; the flag keeps selectionChanged from
    // following items that are about to go.
    m_building = true;
    TVperiodes->setUpdatesEnabled(false);
    QTreeWidgetItem *select = nullptr;
    QTreeWidgetItem *root = FillPeriodTree(TVperiodes, CDSperiodes, CurrBJ, CurrNR, &select);
    TVperiodes->setUpdatesEnabled(true);
    // The root is the fallback when the wanted period is gone or falls outside the search.
    TVperiodes->setCurrentItem(select ? select : root);
    m_building = false;
    // Called by hand, because the signals during the rebuild were ignored.
    selectionChanged();
}

// Derives FPeriode, CurrNR, CurrBJ and two buttons from the current item. The root is a plain tree
// item, so the cast gives null and both numbers become -1. A year node gives CurrNR -1 with its
// own BJ, and a period gives both. Changing and deleting are thus enabled for periods only.
void TKSB9150Form::selectionChanged()
{
    if (m_building)
        return;
    auto *item = dynamic_cast<TTVIPeriode *>(TVperiodes->currentItem());
    FPeriode = item ? item->Periode.get() : nullptr;
    CurrNR = FPeriode ? FPeriode->Nr : -1;
    CurrBJ = FPeriode ? FPeriode->BJ : -1;
    BTNwijzigen->setEnabled(CurrNR != -1);
    BTNverwijderen->setEnabled(CurrNR != -1);
}

void TKSB9150Form::PeriodeToevoegen()
{
    TKSB9151Form dialog(m_dm, this);
    // The dialog starts at the fiscal year of the session, not at the year selected in the tree.
    dialog.SetBJ(ClientVar::BJnr);
    const bool ok = ksb::ui::Presenter::instance().exec(&dialog) == QDialog::Accepted;
    activateWindow();
    raise();
    if (!ok)
        return;
    auto proxy = m_dm->RequireKSBServerMethodsClient(false);
    const auto r = proxy->B_Periodes_Insert(dialog.Van(), dialog.Tot(), dialog.EDoms->text(), dialog.MyBJ);
    if (!r || !r->IsSuccess) {
        MsgErrorEx(1, {}, QStringLiteral("FOUT : Kon de periode niet toevoegen"), r.get(), this);
        return;
    }
    // The year chosen in the dialog and the number the server returned in DPar1 are set before
    // reading, so that the new period is unfolded and selected. When the search text hides it, the
    // root is selected.
    CurrBJ = dialog.MyBJ;
    CurrNR = int(r->DPar1);
    LeesPeriodes();
}

// Works on the selected period and returns at once for the root or a year node. The period's
// number and year go back to the server unchanged; only the dates and the title come from the
// dialog. After a failure the tree and the selection stay as they were.
void TKSB9150Form::PeriodeWijzigen()
{
    if (!FPeriode || FPeriode->Nr == -1)
        return;
    const TPeriode periode = *FPeriode; // the tree is rebuilt below
    TKSB9151Form dialog(m_dm, this);
    dialog.SetBJ(periode.BJ);
    dialog.CBbj->setEnabled(false); // a period stays in its fiscal year
    dialog.EDoms->setText(periode.Titel);
    dialog.EDvan->SetDate(periode.BeginDat);
    dialog.EDtot->SetDate(periode.EindDat);
    if (ksb::ui::Presenter::instance().exec(&dialog) != QDialog::Accepted)
        return;
    auto proxy = m_dm->RequireKSBServerMethodsClient(false);
    const auto r = proxy->B_Periodes_Update(periode.Nr, dialog.Van(), dialog.Tot(), dialog.EDoms->text(), periode.BJ);
    if (!r || !r->IsSuccess) {
        MsgErrorEx(1, {}, QStringLiteral("FOUT : Kon de periode niet wijzigen"), r.get(), this);
        return;
    }
    CurrNR = periode.Nr;
    CurrBJ = periode.BJ;
    LeesPeriodes();
}

// Has the server create a series of periods for one fiscal year, from the dates of that year and
// the options in the dialog.
void TKSB9150Form::PeriodesGenereren()
{
    TKSB9152Form dialog(m_dm, this);
    dialog.SetBJ(CurrBJ);
    const bool ok = ksb::ui::Presenter::instance().exec(&dialog) == QDialog::Accepted;
    raise();
    activateWindow();
    if (!ok)
        return;
    // The chosen fiscal year's dates from the data module's cache, found without moving it.
    TDateTime van = 0, tot = 0;
    auto &years = m_dm->CDSbj;
    // The cache belongs to the data module and is shared, so its row is remembered before Locate
    // moves it.
    const int keep = years.RecNo();
    if (years.Locate(QStringLiteral("nr"), QVariant(dialog.MyBJ))) {
        van = years.FieldByName(QStringLiteral("van")).AsDateTime();
        tot = years.FieldByName(QStringLiteral("tot")).AsDateTime();
    }
    // With no current row beforehand there is no position to go back to.
    if (keep > 0)
        years.SetRecNo(keep);
    const auto [kind, text] = periodAddition(dialog.RBjaar, dialog.RBandere, dialog.EDanex);
    auto proxy = m_dm->RequireKSBServerMethodsClient(false);
    const auto r = proxy->B_Periodes_InsertAutomatisch(dialog.MyBJ, van, tot, kind, text, dialog.CHmaanden->isChecked(),
                                                       dialog.CHkwartalen->isChecked());
    if (!r || !r->IsSuccess)
        MsgErrorEx(1, {}, QStringLiteral("FOUT : Kon de periodes niet toevoegen"), r.get(), this);
    // Unlike adding a single period, this reads again after a failure too.
    LeesPeriodes();
}

void TKSB9150Form::PeriodeVerwijderen()
{
    // The question comes before the test of CurrNR, so it appears even without a period; the
    // delete call then does not follow.
    if (MsgQuestion(1, {}, QStringLiteral("Weet u het zeker dat u deze Periode wenst te verwijderen ? "), this) == mrYes
        && CurrNR != -1) {
        auto proxy = m_dm->RequireKSBServerMethodsClient(false);
        const auto r = proxy->B_Periodes_Delete(CurrNR);
        if (!r || !r->IsSuccess)
            MsgErrorEx(
                1, {}, QStringLiteral("FOUT : Kon de periode niet verwijderen."), r.get(), this);
    }
    // Also runs after a refusal or a failure. A deleted period is no longer found, so the
    // selection falls back to the root.
    LeesPeriodes();
}

void TKSB9150Form::PeriodeBlokkeren()
{
    if (!FPeriode)
        return;
    auto proxy = m_dm->RequireKSBServerMethodsClient(false);
    // Sends the state wanted, the opposite of the one shown: a locked period sends false. CurrNR
    // and CurrBJ are left alone, so the read below selects the same period with its new state.
    const auto r = proxy->B_Periodes_LockUnLock(FPeriode->Nr, !FPeriode->Geblokkeerd);
    if (!r || !r->IsSuccess) {
        MsgErrorEx(1, {}, QStringLiteral("Kon periode niet (de)blokkeren."), r.get(), this);
        return;
    }
    LeesPeriodes();
}

// F5, F3 and F12 end here and do not reach the base class; F12 in a window that is not modal does
// nothing.
void TKSB9150Form::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_F5:
        // A key press does not go through the wrapped button handlers, so failures need their own
        // reporting here.
        ksb::session::runReportingFailure([this] { LeesPeriodes(); }, this);
        return;
    case Qt::Key_F3:
        EDzoek->setFocus();
        return;
    case Qt::Key_F12:
        if (isModal())
            accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}
