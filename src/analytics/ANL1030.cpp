/*
 * Shows a plan's ledger-account selections in a grid and lets a user with change rights add or
 * delete one, or open its booking proposals. OpenVerd stores the plan code in CurrPlanKode and
 * LoadList reads that plan's rows into CDSh, which feeds the grid, the menu state and the click
 * handlers. Add and delete go to the server and are followed by LoadList, so the list is read back
 * instead of edited locally. TANL1030bForm collects one new selection: leaving EDbrs runs the
 * account search, and OK becomes available only after that search was accepted.
 */
#include "ANL1030.h"

#include "ANL1040.h"
#include "AnalyticsKit.h"

#include "BASE500Objects.h"
#include "BookingLines.h"
#include "DMForm.h"
#include "GridStyle.h"
#include "Pickers.h"
#include "Presenter.h"
#include "ServerMethods.h"
#include "TFDJSONDataSets.h"
#include "TableModel.h"
#include "WindowKit.h"

#include <QAction>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using ksb::analytics::menuEntry;
using ksb::analytics::okCancel;
using ksb::analytics::onRow;
using ksb::analytics::popupOnGrid;
using ksb::analytics::sqlText;

// ---- the selections of a plan ----

TANL1030Form::TANL1030Form(TDMForm *dm, QWidget *owner)
    : EntryDialog(owner, "ANL1030Form", QStringLiteral("Selectie Grootboekrekeningen"), 560, 480), m_dm(dm)
{
    auto *v = new QVBoxLayout(PANELscale);
    LBLplanh = ksb::analytics::planHeading(PANELscale, QString(), 1.2);
    v->addWidget(LBLplanh);
    auto *model = new ksb::memtable::TableModel(
        &CDSh,
        {{QStringLiteral("brs"), QStringLiteral("Rek.Nr Grootboek"), Qt::AlignCenter},
         {QStringLiteral("oms"), QStringLiteral("Omschrijving"), Qt::AlignLeft | Qt::AlignVCenter}},
        this);
    GRIDh = ksb::analytics::listGrid(PANELscale, model, {140});
    v->addWidget(GRIDh, 1);

    PM = new QMenu(this);
    PM->setObjectName(QStringLiteral("PM"));
    PM_Bvrst = menuEntry(PM, "PM_Bvrst", QStringLiteral("Boekingsvoorstellen voor deze Selectie"));
    PM->addSeparator();
    PM_Toevoegen = menuEntry(PM, "PM_Toevoegen", QStringLiteral("Toevoegen"));
    PM_Toevoegen->setShortcut(Qt::Key_Insert);
    PM->addSeparator();
    PM_Verwijderen = menuEntry(PM, "PM_Verwijderen", QStringLiteral("Verwijderen"));
    // The shortcut works on the grid as well as in the menu.
    GRIDh->addAction(PM_Toevoegen);
    popupOnGrid(GRIDh, PM);
    connect(PM_Bvrst, &QAction::triggered, this, [this] { PM_BvrstClick(); });
    connect(PM_Toevoegen, &QAction::triggered, this, [this] { PM_ToevoegenClick(); });
    connect(PM_Verwijderen, &QAction::triggered, this, [this] { PM_VerwijderenClick(); });
    // Moving to another row and a reset of the model both end in DSRhDataChange, so the menu
    // matches the current row after a reload as well.
    ksb::session::FollowGridRow(GRIDh, CDSh, this, [this] { DSRhDataChange(); });
    connect(model, &QAbstractItemModel::modelReset, this, [this] { DSRhDataChange(); });
    ksb::ui::installEnterAsTab(this);
    ksb::ui::installKeyUpPreview(this);
    DSRhDataChange();
}

void TANL1030Form::OpenVerd(const QString &pPlanKode, const QString &pOms)
{
    CurrPlanKode = pPlanKode;
    LBLplanh->setText(pOms);
    LoadList();
}

void TANL1030Form::LoadList()
{
    // Closed before the server is asked, so rows of a previously shown plan cannot stay behind
    // when there is no proxy or the read fails.
    CDSh.Close();
    auto proxy = m_dm ? m_dm->GetKSBServerMethodsClient(false) : nullptr;
    if (proxy) {
        std::unique_ptr<TResult> result;
        auto sets = proxy->D_Open_aTBL(QStringLiteral("ANLverd"), QStringLiteral("*"),
                                       QStringLiteral("plankode = ") + sqlText(CurrPlanKode), QStringLiteral("brs"), -1, -1,
                                       result);
        ksb::memtable::TFDMemTable *rows = sets ? sets->GetDataSet(QStringLiteral("TBL")) : nullptr;
        if (result && result->IsSuccess && rows) {
            CDSh.AppendData(*rows);
            CDSh.First();
            if (!CDSh.IsEmpty())
                GRIDh->setCurrentIndex(GRIDh->model()->index(0, 0));
        }
    }
    DSRhDataChange();
}

void TANL1030Form::DSRhDataChange()
{
    // Adding needs only the right to change, deleting also needs a current row, and the proposals
    // need just the row, so a viewer can still open them.
    const bool change = ksb::analytics::mayChange();
    PM_Toevoegen->setEnabled(change);
    PM_Verwijderen->setEnabled(change && onRow(CDSh));
    PM_Bvrst->setEnabled(onRow(CDSh));
}

void TANL1030Form::PM_ToevoegenClick()
{
    if (!ksb::analytics::mayChange())
        return;
    TANL1030bForm add(m_dm, this);
    if (ksb::ui::Presenter::instance().exec(&add) == QDialog::Accepted) {
        if (auto proxy = m_dm->GetKSBServerMethodsClient(false))
            proxy->B_ANLverd_InsertUpdate(QStringLiteral("I"), CurrPlanKode, add.EDbrs->text(), add.EDoms->text());
    }
    // Runs after Cancel too, and goes back to the first row because LoadList keeps no position.
    LoadList();
}

void TANL1030Form::PM_VerwijderenClick()
{
    if (!onRow(CDSh) || !ksb::analytics::mayChange())
        return;
    if (auto proxy = m_dm->GetKSBServerMethodsClient(false))
        proxy->B_ANLverd_Delete(CurrPlanKode, CDSh.FieldByName(QStringLiteral("brs")).AsString());
    LoadList();
}

void TANL1030Form::PM_BvrstClick()
{
    if (!onRow(CDSh))
        return;
    // brs goes to the proposals both as key and as the end of the title: a heading "Projecten" and
    // selection 61 give "Projecten - 61".
    const QString brs = CDSh.FieldByName(QStringLiteral("brs")).AsString();
    TANL1040Form proposals(m_dm, this);
    proposals.OpenPlan(CDSh.FieldByName(QStringLiteral("plankode")).AsString(), brs,
                       LBLplanh->text() + QStringLiteral(" - ") + brs);
    ksb::ui::Presenter::instance().exec(&proposals);
}

void TANL1030Form::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F5)
        LoadList();
    else
        EntryDialog::keyReleaseEvent(event);
}

// ---- a new selection ----

TANL1030bForm::TANL1030bForm(TDMForm *dm, QWidget *owner)
    : EntryDialog(owner, "ANL1030bForm", QStringLiteral("Toevoegen Selectie Grootboekrekeningen"), 520, 160), m_dm(dm)
{
    auto *v = new QVBoxLayout(PANELscale);
    auto *f = new QFormLayout;
    EDbrs = ksb::analytics::lineEdit(PANELscale, "EDbrs", 6);
    EDoms = ksb::analytics::lineEdit(PANELscale, "EDoms", 40);
    f->addRow(QStringLiteral("Selectie Grootboekrekeningen : "), EDbrs);
    f->addRow(QStringLiteral("Omschrijving : "), EDoms);
    v->addLayout(f);
    v->addStretch(1);
    v->addLayout(okCancel(this, PANELscale, BTNok, BTNcancel));
    // Only EDoms reports its text changes; EDbrs is handled through the event filter, where
    // entering it withdraws the approval and leaving it runs the search.
    connect(EDoms, &QLineEdit::textChanged, this, [this] { CheckFields(); });
    EDbrs->installEventFilter(this);
    ksb::ui::installEnterAsTab(this);
    ksb::ui::installKeyUpPreview(this);
    ksb::ui::applyUserScale(PANELscale, ksb::ui::userScale());
    CheckFields();
}

// Turns focus changes on EDbrs into the lookup cycle. Entering the field clears BrsOk, which
// disables OK; leaving it while the dialog is visible calls LookupAccount. The event is then
// handed on to the base class, so the line edit still handles its own focus.
bool TANL1030bForm::eventFilter(QObject *watched, QEvent *event)
{
    // Focus that only follows the window (the ledger window coming and going, a popup)
    // neither clears nor runs the lookup.
    const auto byUser = [event] {
        // The cast holds only for focus events, which is why both uses test event->type() before
        // calling byUser.
        const Qt::FocusReason why = static_cast<QFocusEvent *>(event)->reason();
        return why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason;
    };
    if (watched == EDbrs) {
        if (event->type() == QEvent::FocusIn && byUser()) {
            BrsOk = false;
            CheckFields();
        } else if (event->type() == QEvent::FocusOut && byUser() && isVisible()) {
            LookupAccount();
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TANL1030bForm::LookupAccount()
{
    const auto &lookup = ksb::session::accountLookup();
    if (!lookup.ZoekSelectie)
        return;
    const auto found = lookup.ZoekSelectie(this, EDbrs->text(), 0);
    if (!found.accepted)
        return;
    if (found.only) {
        EDbrs->setText(found.only->brs);
        EDoms->setText(found.only->oms.trimmed());
    } else {
        // Searching for 61 without settling on one account leaves "61" in EDbrs and "Rekeningen
        // 61" in EDoms.
        EDbrs->setText(found.searchText);
        EDoms->setText(QStringLiteral("Rekeningen ") + found.searchText);
    }
    // Setting EDoms can trigger CheckFields while BrsOk is still false, so CheckFields is called
    // again once the flag is set.
    BrsOk = true;
    CheckFields();
}

bool TANL1030bForm::CheckFields()
{
    const bool ok = BrsOk && !EDoms->text().isEmpty();
    BTNok->setEnabled(ok);
    return ok;
}

bool TANL1030bForm::MayConfirm()
{
    // While the focus is still in EDbrs its text may not have been looked up yet, so F12 has to
    // wait until the focus is in EDoms.
    return EDoms->hasFocus() && CheckFields();
}
