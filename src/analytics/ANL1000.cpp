/*
 * Shows the analytic plans and their accounts as a four-level tree and lets the user add, change
 * and delete them through two modal entry dialogs. RefreshTree builds the nodes from the plan
 * table and one server call per plan, and TVChange then shows the tab whose buttons suit the
 * selected node's level. A button handler checks that level, lets a dialog collect the values,
 * sends them through a server proxy itself and rebuilds the tree. A rebuild deletes every node, so
 * codes needed afterwards are copied first and no node pointer may be kept across it. The form and
 * both dialogs read through the same aTBL of the data module, so each reader closes it when done.
 */
#include "ANL1000.h"
#include "ScaledDialog.h"
#include "NamedControls.h"

#include "ANL1030.h"
#include "AnalyticsKit.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DMForm.h"
#include "MessageBox.h"
#include "Presenter.h"
#include "ServerMethods.h"
#include "TFDJSONDataSets.h"
#include "WindowKit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <stdexcept>

using ksb::analytics::closeEntryForm;
using ksb::analytics::lineEdit;
using ksb::ui::plainButton;
using ksb::analytics::sqlText;

namespace {

// Display text only: it is appended to a node's caption, never to Plankode or ARek. Handlers that
// pass text(0) on as a dialog heading therefore show it there too.
const QString kBlocked = QStringLiteral(" (Geblokkeerd)");

// Gives the form in which the islocked flag travels to the server. The readers in this code treat
// exactly "J" as locked and anything else as open.
QString yesNo(const QCheckBox *box)
{
    return box->isChecked() ? QStringLiteral("J") : QStringLiteral("N");
}

// The buttons of one level's tab, in a row.
QWidget *tab(QTabWidget *tabs, const char *name, std::initializer_list<QPushButton *> buttons)
{
    auto *page = new QWidget;
    page->setObjectName(QLatin1String(name));
    auto *l = new QHBoxLayout(page);
    for (QPushButton *b : buttons) {
        // The buttons were created on PANELscale; here the page becomes their parent, so hiding a
        // tab hides its buttons as well.
        b->setParent(page);
        l->addWidget(b);
    }
    l->addStretch(1);
    // All pages carry the same caption, because TVChange leaves at most one of them visible at a
    // time.
    tabs->addTab(page, QStringLiteral("Basisfuncties"));
    return page;
}

} // namespace

// ---- the tree ----

TTVObj::TTVObj(QTreeWidgetItem *parent, const QString &text, int niv) : QTreeWidgetItem(parent, {text}), Niv(niv) {}

// Makes a top-level item. RefreshTree uses this overload for the root alone; every other node
// hangs under a parent through the other one.
TTVObj::TTVObj(QTreeWidget *tree, const QString &text, int niv) : QTreeWidgetItem(tree, {text}), Niv(niv) {}

// Builds the widgets first and fills the tree last, because RefreshTree ends in TVChange, which
// touches the tabs, the memo and the tree.
TANL1000Form::TANL1000Form(TDMForm *dm, QWidget *owner) : QWidget(owner, Qt::Window), m_dm(dm)
{
    setObjectName(QStringLiteral("ANL1000Form"));
    setWindowTitle(QStringLiteral("Analytisch - Beheer Plannen"));
    // The window is still hidden, so Qt holds the resize event back until it is shown. By then
    // PANELscale, which resizeEvent uses, has been set.
    resize(ksb::ui::scaled(720, ksb::ui::userScale()), ksb::ui::scaled(640, ksb::ui::userScale()));
    PANELscale = ksb::ui::scalePanel(this);
    auto *v = new QVBoxLayout(PANELscale);
    TV = new QTreeWidget(PANELscale);
    TV->setObjectName(QStringLiteral("TV"));
    TV->setHeaderHidden(true);
    TV->setColumnCount(1);
    v->addWidget(TV, 1);

    GRBcomm = new QGroupBox(QStringLiteral("Beschrijving Plan"), PANELscale);
    GRBcomm->setObjectName(QStringLiteral("GRBcomm"));
    auto *g = new QVBoxLayout(GRBcomm);
    MEMOcomm = new QPlainTextEdit(GRBcomm);
    MEMOcomm->setObjectName(QStringLiteral("MEMOcomm"));
    // The memo only displays the Comm of the selected node; editing happens in the dialogs.
    MEMOcomm->setReadOnly(true);
    MEMOcomm->setMaximumHeight(80);
    g->addWidget(MEMOcomm);
    v->addWidget(GRBcomm);

    TCmain = new QTabWidget(PANELscale);
    TCmain->setObjectName(QStringLiteral("TCmain"));
    TCmain->setTabPosition(QTabWidget::South);
    BTNbvrst = plainButton(PANELscale, "BTNbvrst", QStringLiteral("Genereer Boekingsvoorstellen voor Alle Dagboeken/Rekeningen"));
    BTNinsertplan = plainButton(PANELscale, "BTNinsertplan", QStringLiteral("Toevoegen Analytisch Plan"));
    BTNd_toevoegen = plainButton(PANELscale, "BTNd_toevoegen", QStringLiteral("Toevoegen Analytische Rekening"));
    BTNd_selbrs = plainButton(PANELscale, "BTNd_selbrs", QStringLiteral("Selectie Grootboek Rekeningen"));
    BTNd_wijzigen = plainButton(PANELscale, "BTNd_wijzigen", QStringLiteral("Wijzigen Analytisch Plan"));
    BTNd_verwijderen = plainButton(PANELscale, "BTNd_verwijderen", QStringLiteral("Verwijderen Analytisch Plan"));
    BTNarek_wijzigen = plainButton(PANELscale, "BTNarek_wijzigen", QStringLiteral("Analytische Rekening Wijzigen"));
    BTNarek_verwijderen =
        plainButton(PANELscale, "BTNarek_verwijderen", QStringLiteral("Analytische Rekening Verwijderen"));
    // Four pages, one per tree level in the order root, kind, plan, account. TVChange relies on
    // the same order when it picks a page by Niv.
    TIroot = tab(TCmain, "TIroot", {BTNbvrst});
    TIh = tab(TCmain, "TIh", {BTNinsertplan});
    TId = tab(TCmain, "TId", {BTNd_toevoegen, BTNd_selbrs, BTNd_wijzigen, BTNd_verwijderen});
    TIarek = tab(TCmain, "TIarek", {BTNarek_wijzigen, BTNarek_verwijderen});
    v->addWidget(TCmain);

    // A viewer looks at plans and selections but changes nothing.
    for (QPushButton *b : {BTNbvrst, BTNinsertplan, BTNd_toevoegen, BTNd_wijzigen, BTNd_verwijderen, BTNarek_wijzigen,
                           BTNarek_verwijderen})
        b->setEnabled(ksb::analytics::mayChange());
    // Pairs each button with its handler so that one loop can connect them all. A new button needs
    // an entry here as well as a place on a tab.
    const std::pair<QPushButton *, void (TANL1000Form::*)()> actions[] = {
        {BTNbvrst, &TANL1000Form::BTNbvrstClick},
        {BTNinsertplan, &TANL1000Form::BTNinsertplanClick},
        {BTNd_toevoegen, &TANL1000Form::BTNd_toevoegenClick},
        {BTNd_selbrs, &TANL1000Form::BTNd_selbrsClick},
        {BTNd_wijzigen, &TANL1000Form::BTNd_wijzigenClick},
        {BTNd_verwijderen, &TANL1000Form::BTNd_verwijderenClick},
        {BTNarek_wijzigen, &TANL1000Form::BTNarek_wijzigenClick},
        {BTNarek_verwijderen, &TANL1000Form::BTNarek_verwijderenClick},
    };
    // The init capture copies the member pointer, since a structured binding cannot be captured by
    // its plain name before C++20. The lambda takes no argument, so the checked flag of clicked is
    // dropped.
    for (const auto &[b, run] : actions)
        connect(b, &QPushButton::clicked, this, [this, run = run] { (this->*run)(); });
    // Covers selection by mouse, keyboard and Reselect. RefreshTree blocks this signal while it
    // works and calls TVChange itself.
    connect(TV, &QTreeWidget::currentItemChanged, this, [this] { TVChange(); });
    ksb::ui::installEnterAsTab(this);
    ksb::ui::installKeyUpPreview(this);
    RefreshTree();
}

// The plain static_cast holds because the tree is filled with TTVObj nodes only. An item of
// another class added to TV would break this cast and the one in Reselect. A null current item
// stays null.
TTVObj *TANL1000Form::Current() const
{
    return static_cast<TTVObj *>(TV->currentItem());
}

// Creates a node that its parent owns from then on. An exception is reported to the user and
// turned into a null return, so callers must test the result before setting its fields.
TTVObj *TANL1000Form::AddNode(QTreeWidgetItem *parent, const QString &text, int niv)
{
    try {
        return new TTVObj(parent, text, niv);
    } catch (const std::exception &e) {
        MsgError(0, {}, QStringLiteral("FOUT : Aanmaken TVOBJ") + text + QStringLiteral("\r\r") + QString::fromUtf8(e.what()),
                 this);
        return nullptr;
    }
}

// Rebuilds everything from the stored plans and ends with the root selected. To keep a selection,
// go through Reselect. Pointers to nodes taken before the call are dangling after it.
void TANL1000Form::RefreshTree()
{
    TV->setUpdatesEnabled(false);
    // Without the blocker, clearing and refilling would fire currentItemChanged and run TVChange
    // on a half-built tree. It lasts until the method returns, so it also covers the
    // setCurrentItem near the end.
    const QSignalBlocker quiet(TV);
    TV->clear();
    // clear() has just deleted these nodes. Resetting the pointers first means that an exception
    // further on leaves null instead of a dangling RootItem, which is tested after the catch.
    RootItem = PlaatsItem = DragerItem = nullptr;
    try {
        RootItem = new TTVObj(TV, QStringLiteral("Analytische Plannen"), 0);
        PlaatsItem = AddNode(RootItem, QStringLiteral("Kostenplaatsen"), 1);
        DragerItem = AddNode(RootItem, QStringLiteral("Kostendragers"), 1);
        // The kind's code is what BTNinsertplanClick reads to preset the kind in a new plan's
        // dialog.
        if (PlaatsItem)
            PlaatsItem->Plankode = QStringLiteral("P");
        if (DragerItem)
            DragerItem->Plankode = QStringLiteral("D");
        struct PlanRow {
            QString code, oms, comm;
            bool locked;
            int soort;
        };
        // The plans are copied out and aTBL is closed before the first server call, so the shared
        // table is not held open while the accounts are fetched.
        std::vector<PlanRow> plans;
        if (m_dm && m_dm->Open_aTBL(QStringLiteral("ANLplanh"), QStringLiteral("*"), QString(), QStringLiteral("soort,sortnr"),
                                    -1, -1)) {
            auto &t = m_dm->aTBL;
            for (t.First(); !t.Eof(); t.Next())
                plans.push_back({t.FieldByName(QStringLiteral("plankode")).AsString().trimmed(),
                                 t.FieldByName(QStringLiteral("oms")).AsString().trimmed(),
                                 t.FieldByName(QStringLiteral("comm")).AsString(),
                                 t.FieldByName(QStringLiteral("islocked")).AsString().trimmed() == QLatin1String("J"),
                                 t.FieldByName(QStringLiteral("soort")).AsInteger()});
            t.Close();
        }
        for (const PlanRow &p : plans) {
            // A soort of 1 goes under the cost units, 0 under the cost centres, and a plan with
            // another value is left out of the tree. The null test also catches a kind node that
            // AddNode failed to create.
            TTVObj *kind = p.soort == 1 ? DragerItem : p.soort == 0 ? PlaatsItem : nullptr;
            if (!kind)
                continue;
            // A locked plan described as "Marketing" appears as "Marketing (Geblokkeerd)"; an open
            // one keeps the bare description.
            TTVObj *plan = AddNode(kind, p.locked ? p.oms + kBlocked : p.oms, 2);
            if (!plan)
                continue;
            plan->Plankode = p.code;
            plan->Comm = p.comm;
            auto proxy = m_dm->GetKSBServerMethodsClient(false);
            // From here on a failure skips only the accounts. The plan node already exists with
            // its code and remark, so it can still be selected and edited.
            if (!proxy)
                continue;
            std::unique_ptr<TResult> result;
            auto sets = proxy->B_ANLd_Get(p.code, QString(), QString(), result);
            ksb::memtable::TFDMemTable *rows = sets ? sets->GetDataSet(QStringLiteral("QRY")) : nullptr;
            // The read counts as failed when there is no result, when the result reports no
            // success, or when the reply has no "QRY" set. All three are tested before rows is
            // dereferenced.
            if (!result || !result->IsSuccess || !rows)
                continue;
            // CDSpland is one member reused for every plan. Closing it before loading also covers
            // an earlier run that an exception cut short before its own Close.
            CDSpland.Close();
            CDSpland.AppendData(*rows);
            for (CDSpland.First(); !CDSpland.Eof(); CDSpland.Next()) {
                const QString arek = CDSpland.FieldByName(QStringLiteral("arek")).AsString().trimmed();
                // Account 000123 with description "Reclame" becomes "000123 - Reclame". Handlers
                // do not parse this caption; they use Plankode and ARek.
                QString text = arek + QStringLiteral(" - ") + CDSpland.FieldByName(QStringLiteral("oms")).AsString().trimmed();
                if (CDSpland.FieldByName(QStringLiteral("islocked")).AsString().trimmed() == QLatin1String("J"))
                    text += kBlocked;
                if (TTVObj *account = AddNode(plan, text, 3)) {
                    // The account repeats its plan's code because the server identifies an account
                    // by plan and number together. Niv is therefore what tells the plan node from
                    // its accounts.
                    account->Plankode = p.code;
                    account->ARek = arek;
                    account->Comm = CDSpland.FieldByName(QStringLiteral("comm")).AsString();
                }
            }
            CDSpland.Close();
        }
    } catch (const std::exception &e) {
        MsgError(0, {},
                 QStringLiteral("Fout bij het aannmaken TreeVieuw: Periodes") + QStringLiteral("\r\r")
                     + QString::fromUtf8(e.what()),
                 this);
    }
    // These steps stand after the catch so that they also run when the build failed; otherwise
    // painting of the tree would stay switched off.
    TV->expandAll();
    TV->setUpdatesEnabled(true);
    if (RootItem)
        TV->setCurrentItem(RootItem);
    // Called directly because the blocker is still active and swallowed the signal of
    // setCurrentItem.
    TVChange();
}

// Brings the tabs and the memo in line with the selected node. With no node, all tabs are hidden
// and the memo is empty.
void TANL1000Form::TVChange()
{
    TTVObj *node = Current();
    QWidget *const tabs[] = {TIroot, TIh, TId, TIarek};
    // All pages are hidden first, so the previous level's buttons cannot remain beside the new
    // ones.
    for (QWidget *t : tabs)
        TCmain->setTabVisible(TCmain->indexOf(t), false);
    MEMOcomm->clear();
    if (!node)
        return;
    // Niv is used as an index into the four-element array, so it is checked against 0 to 3 first.
    // A plan at level 2, for instance, shows TId.
    if (node->Niv >= 0 && node->Niv <= 3) {
        TCmain->setTabVisible(TCmain->indexOf(tabs[node->Niv]), true);
        TCmain->setCurrentWidget(tabs[node->Niv]);
    }
    // Root and kind nodes have no remark, so for them the memo stays empty after the clear above.
    if (node->Niv >= 2)
        MEMOcomm->appendPlainText(node->Comm);
}

// The arguments are references and the rebuild comes first, so they must not refer to fields of a
// tree node; callers pass local copies.
void TANL1000Form::Reselect(const QString &plankode, const QString &arek)
{
    RefreshTree();
    for (QTreeWidgetItemIterator it(TV); *it; ++it) {
        auto *node = static_cast<TTVObj *>(*it);
        // An empty arek asks for level 2, otherwise level 3. Reselect("MKT", "") stops at the plan
        // itself, while Reselect("MKT", "000123") passes it and its other accounts until both
        // codes match.
        if (node->Niv == (arek.isEmpty() ? 2 : 3) && node->Plankode == plankode && node->ARek == arek) {
            // The blocker of RefreshTree is gone by now, so this fires currentItemChanged and
            // TVChange shows the right tab.
            TV->setCurrentItem(node);
            return;
        }
    }
}

// Runs the generation for the book year number in ClientVar::BJnr. The tree is not rebuilt
// afterwards.
void TANL1000Form::BTNbvrstClick()
{
    // The handlers are public and can be called without the button, so the right to change is
    // tested again here and not left to the disabled button alone.
    if (!ksb::analytics::mayChange())
        return;
    auto proxy = m_dm->GetKSBServerMethodsClient(false);
    if (!proxy)
        return;
    const auto r = proxy->B_ANLbvrst_Gen(ClientVar::BJnr, QString(), QString(), QString(), QString());
    // A missing result counts as a failure, just like one without success, and the order of the
    // test keeps a null r from being dereferenced.
    if (r && r->IsSuccess)
        MsgSuccess(0, {}, QStringLiteral("Alle Boekingsvoorstellen werden Succesvol aangemaakt"), this);
    else
        MsgErrorEx(0, {}, QStringLiteral("FOUT : Bij aanmaken boekingsvoorstellen"), r.get(), this);
}

// Adds a plan under the selected kind. Cancelling also ends in RefreshTree, which moves the
// selection to the root.
void TANL1000Form::BTNinsertplanClick()
{
    TTVObj *node = Current();
    if (!node || node->Niv != 1 || !ksb::analytics::mayChange())
        return;
    TANL1010Form dialog(m_dm, this);
    // The kind only presets the box. What is sent is the index at the moment of confirming, so a
    // user who switches it puts the plan under the other kind.
    dialog.CBsoort->setCurrentIndex(node->Plankode == QLatin1String("D") ? 1 : 0);
    if (ksb::ui::Presenter::instance().exec(&dialog) == QDialog::Accepted) {
        if (auto proxy = m_dm->GetKSBServerMethodsClient(false)) {
            // The combo index goes out as soort, 0 or 1. An empty or unfinished sort number gives
            // 0, because toInt returns 0 for text it cannot convert.
            const auto r = proxy->B_ANLh_InsertUpdate(QStringLiteral("I"), dialog.EDplankode->text(), dialog.EDoms->text(),
                                                      yesNo(dialog.CHBislocked), dialog.EDsortnr->text().toInt(),
                                                      dialog.CBsoort->currentIndex(), dialog.MEMOcomm->toPlainText());
            if (!r || !r->IsSuccess)
                MsgErrorEx(0, {}, QStringLiteral("FOUT : Analytisch Plan kon niet worden toegevoegd"), r.get(), this);
        }
    }
    RefreshTree();
}

void TANL1000Form::BTNd_wijzigenClick()
{
    TTVObj *node = Current();
    if (!node || node->Niv != 2 || !ksb::analytics::mayChange())
        return;
    // Copied because Reselect deletes this node before it looks for the code.
    const QString plan = node->Plankode;
    TANL1010Form dialog(m_dm, this);
    dialog.FillFields(plan);
    if (ksb::ui::Presenter::instance().exec(&dialog) == QDialog::Accepted) {
        if (auto proxy = m_dm->GetKSBServerMethodsClient(false)) {
            // Same call as for a new plan, with "U" in place of "I". FillFields has disabled the
            // code field, so the code sent is the one that was loaded.
            const auto r = proxy->B_ANLh_InsertUpdate(QStringLiteral("U"), dialog.EDplankode->text(), dialog.EDoms->text(),
                                                      yesNo(dialog.CHBislocked), dialog.EDsortnr->text().toInt(),
                                                      dialog.CBsoort->currentIndex(), dialog.MEMOcomm->toPlainText());
            if (!r || !r->IsSuccess)
                MsgErrorEx(0, {}, QStringLiteral("FOUT : Analytisch Plan kon niet worden gewijzigd"), r.get(), this);
        }
    }
    // Runs after a confirm, a refusal and a cancel alike, so the tree shows the stored state and
    // the user stays on the plan. If it no longer exists, the root remains selected.
    Reselect(plan, QString());
}

void TANL1000Form::BTNd_verwijderenClick()
{
    TTVObj *node = Current();
    if (!node || node->Niv != 2 || !ksb::analytics::mayChange())
        return;
    // Any answer but yes leaves the tree and the selection as they were.
    if (MsgQuestion(0, {}, QStringLiteral("Weet u zeker dat u dit Analytische Plan wenst te verwijderen ?"), this)
        != mrYes)
        return;
    auto proxy = m_dm->GetKSBServerMethodsClient(false);
    if (!proxy)
        return;
    const auto r = proxy->B_ANLh_Delete(node->Plankode);
    if (!r || !r->IsSuccess)
        MsgErrorEx(0, {}, QStringLiteral("FOUT : Analytisch Plan kon niet worden verwijderd"), r.get(), this);
    // Needed after a refusal too, as the tree then shows what is still stored. node is invalid
    // from here on.
    RefreshTree();
}

void TANL1000Form::BTNd_toevoegenClick()
{
    TTVObj *node = Current();
    if (!node || node->Niv != 2 || !ksb::analytics::mayChange())
        return;
    const QString plan = node->Plankode;
    TANL1020Form dialog(m_dm, this);
    // The heading is the plan's caption as shown in the tree, including the blocked suffix if it
    // has one.
    dialog.StelIn(QStringLiteral("I"), node->text(0));
    if (ksb::ui::Presenter::instance().exec(&dialog) == QDialog::Accepted) {
        if (auto proxy = m_dm->GetKSBServerMethodsClient(false)) {
            // The plan code comes from the selected node and not from the dialog, which has no
            // field for it.
            const auto r = proxy->B_ANLd_InsertUpdate(QStringLiteral("I"), plan, dialog.EDarek->text(), dialog.EDoms->text(),
                                                      yesNo(dialog.CHBislocked), dialog.MEMOcomm->toPlainText());
            if (!r || !r->IsSuccess)
                MsgErrorEx(0, {}, QStringLiteral("FOUT : Analytische Rekening kon niet worden Toegevoegd"), r.get(), this);
        }
    }
    RefreshTree();
}

void TANL1000Form::BTNarek_wijzigenClick()
{
    TTVObj *node = Current();
    if (!node || node->Niv != 3 || !ksb::analytics::mayChange())
        return;
    // Both codes are copied since they must outlive the node: they load the dialog, and Reselect
    // searches for them after the rebuild.
    const QString plan = node->Plankode, arek = node->ARek;
    TANL1020Form dialog(m_dm, this);
    // The heading here is the account's own caption, number and description.
    dialog.StelIn(QStringLiteral("U"), node->text(0));
    dialog.FillFields(plan, arek);
    if (ksb::ui::Presenter::instance().exec(&dialog) == QDialog::Accepted) {
        if (auto proxy = m_dm->GetKSBServerMethodsClient(false)) {
            const auto r = proxy->B_ANLd_InsertUpdate(QStringLiteral("U"), plan, dialog.EDarek->text(), dialog.EDoms->text(),
                                                      yesNo(dialog.CHBislocked), dialog.MEMOcomm->toPlainText());
            if (!r || !r->IsSuccess)
                MsgErrorEx(0, {}, QStringLiteral("FOUT : Analytische verdeling kon niet worden gewijzigd"), r.get(), this);
        }
    }
    Reselect(plan, arek);
}

void TANL1000Form::BTNarek_verwijderenClick()
{
    TTVObj *node = Current();
    if (!node || node->Niv != 3 || !ksb::analytics::mayChange())
        return;
    if (MsgQuestion(0, {}, QStringLiteral("Weet u zeker dat u deze Analytische Rekening wenst te verwijderen ?"), this)
        != mrYes)
        return;
    auto proxy = m_dm->GetKSBServerMethodsClient(false);
    if (!proxy)
        return;
    // Needs both codes, because the same account number may occur under more than one plan node.
    const auto r = proxy->B_ANLd_Delete(node->Plankode, node->ARek);
    if (!r || !r->IsSuccess)
        MsgErrorEx(0, {}, QStringLiteral("FOUT : Analytische Rekening kon niet worden verwijderd"), r.get(), this);
    RefreshTree();
}

// Tests the level but not the right to change, which matches its button staying enabled for a
// viewer. No rebuild follows, so the tree and its selection remain as they were.
void TANL1000Form::BTNd_selbrsClick()
{
    TTVObj *node = Current();
    if (!node || node->Niv != 2)
        return;
    TANL1030Form selections(m_dm, this);
    selections.OpenVerd(node->Plankode, node->text(0));
    ksb::ui::Presenter::instance().exec(&selections);
}

// Escape closes the window and F5 reloads the tree, which also puts the selection back on the
// root. Other keys go on to the base class.
void TANL1000Form::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        close();
    else if (event->key() == Qt::Key_F5)
        RefreshTree();
    else
        QWidget::keyReleaseEvent(event);
}

// Applies the user's scale to the panel again after each size change, once the base class has
// handled the event.
void TANL1000Form::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    ksb::ui::applyUserScale(PANELscale, ksb::ui::userScale());
}

// ---- the plan dialog ----

TANL1010Form::TANL1010Form(TDMForm *dm, QWidget *owner)
    : EntryDialog(owner, "ANL1010Form", QStringLiteral("Toevoegen Analytisch Plan"), 480, 360), m_dm(dm)
{
    auto *v = new QVBoxLayout(PANELscale);
    auto *f = new QFormLayout;
    EDplankode = lineEdit(PANELscale, "EDplankode", 6);
    EDoms = lineEdit(PANELscale, "EDoms", 40);
    CBsoort = new QComboBox(PANELscale);
    CBsoort->setObjectName(QStringLiteral("CBsoort"));
    // The order is part of the data: the index is stored as soort, and RefreshTree reads 0 as cost
    // centre and 1 as cost unit. Reordering the items would swap the kinds.
    CBsoort->addItems({QStringLiteral("Kostenplaats"), QStringLiteral("KostenDrager")});
    CBsoort->setCurrentIndex(0);
    EDsortnr = new QLineEdit(QStringLiteral("0"), PANELscale);
    EDsortnr->setObjectName(QStringLiteral("EDsortnr"));
    EDsortnr->setValidator(new QIntValidator(EDsortnr));
    f->addRow(QStringLiteral("Code/Afkorting : "), EDplankode);
    f->addRow(QStringLiteral("Omschrijving : "), EDoms);
    f->addRow(QStringLiteral("Soort"), CBsoort);
    f->addRow(QStringLiteral("Sorteernummer : "), EDsortnr);
    // Must precede CheckFields, which dereferences BTNok.
    closeEntryForm(this, PANELscale, v, f, QStringLiteral("Dit Plan is Geblokkeerd"), MEMOcomm, CHBislocked, BTNok,
                   BTNcancel);
    // Only the two required fields are watched. Kind, sort number, remark and lock do not affect
    // whether the plan can be confirmed.
    connect(EDplankode, &QLineEdit::textChanged, this, [this] { CheckFields(); });
    connect(EDoms, &QLineEdit::textChanged, this, [this] { CheckFields(); });
    ksb::ui::installEnterAsTab(this);
    ksb::ui::installKeyUpPreview(this);
    // No textChanged has reached CheckFields yet, so this call gives BTNok its starting state.
    CheckFields();
}

// Call it after construction and before the dialog is shown. If the plan cannot be read, the
// fields keep their starting values while the code field is already disabled.
void TANL1010Form::FillFields(const QString &pPlankode)
{
    setWindowTitle(QStringLiteral("Wijzigen Analytisch Plan"));
    // The code is the key by which the update and the later Reselect find the plan, so it may not
    // change here.
    EDplankode->setEnabled(false);
    if (m_dm && m_dm->Open_aTBL(QStringLiteral("ANLplanh"), QStringLiteral("*"),
                                QStringLiteral("plankode = ") + sqlText(pPlankode), QString(), -1, -1)) {
        auto &t = m_dm->aTBL;
        t.First();
        if (!t.Eof()) {
            // Setting the texts fires textChanged, so CheckFields updates BTNok without a call of
            // its own.
            EDplankode->setText(t.FieldByName(QStringLiteral("plankode")).AsString().trimmed());
            EDoms->setText(t.FieldByName(QStringLiteral("oms")).AsString().trimmed());
            // Works because the items stand in the order of the soort values.
            CBsoort->setCurrentIndex(t.FieldByName(QStringLiteral("soort")).AsInteger());
            EDsortnr->setText(QString::number(t.FieldByName(QStringLiteral("sortnr")).AsInteger()));
            MEMOcomm->setPlainText(t.FieldByName(QStringLiteral("comm")).AsString());
            CHBislocked->setChecked(t.FieldByName(QStringLiteral("islocked")).AsString().trimmed() == QLatin1String("J"));
        }
        t.Close();
    }
    EDoms->setFocus();
}

// Serves two callers: the text signals use it to switch BTNok, and MayConfirm uses the returned
// value to decide whether the dialog may be accepted.
bool TANL1010Form::CheckFields()
{
    // Not trimmed: a code or description of blanks is for the server to judge.
    const bool ok = !EDplankode->text().isEmpty() && !EDoms->text().isEmpty();
    BTNok->setEnabled(ok);
    return ok;
}

// ---- the account dialog ----

TANL1020Form::TANL1020Form(TDMForm *dm, QWidget *owner)
    : EntryDialog(owner, "ANL1020Form", QStringLiteral("Toevoegen Analytische Verdeling"), 480, 320), m_dm(dm)
{
    auto *v = new QVBoxLayout(PANELscale);
    LBLplanh = ksb::analytics::planHeading(PANELscale, QStringLiteral("(Analytisch Plan)"));
    v->addWidget(LBLplanh);
    auto *f = new QFormLayout;
    EDarek = lineEdit(PANELscale, "EDarek", 6, QStringLiteral("0"));
    // Admits at most six digits while typing. Shorter input must remain possible on the way there,
    // so the exact length is tested in CheckFields.
    EDarek->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), EDarek));
    EDoms = lineEdit(PANELscale, "EDoms", 40);
    f->addRow(QStringLiteral("Analytisch Rek.Nr : "), EDarek);
    f->addRow(QStringLiteral("Omschrijving : "), EDoms);
    closeEntryForm(this, PANELscale, v, f, QStringLiteral("Deze Analytische Rekening is Geblokkeerd"), MEMOcomm,
                   CHBislocked, BTNok, BTNcancel);
    connect(EDarek, &QLineEdit::textChanged, this, [this] { CheckFields(); });
    connect(EDoms, &QLineEdit::textChanged, this, [this] { CheckFields(); });
    ksb::ui::installEnterAsTab(this);
    ksb::ui::installKeyUpPreview(this);
    CheckFields();
}

// Sets the mode and the heading only. For a change, FillFields must be called as well to load the
// account and set the window title.
void TANL1020Form::StelIn(const QString &pMode, const QString &pOms)
{
    m_mode = pMode;
    LBLplanh->setText(pOms);
}

void TANL1020Form::FillFields(const QString &pPlankode, const QString &pARek)
{
    setWindowTitle(QStringLiteral("Wijzigen Analytische Rekening"));
    EDarek->setEnabled(false);
    // The two-argument arg() fills both places in one pass, so a "%2" inside the plan code is kept
    // as text and not replaced by the account number.
    if (m_dm && m_dm->Open_aTBL(QStringLiteral("ANLpland"), QStringLiteral("*"),
                                QStringLiteral("plankode = %1 AND arek = %2").arg(sqlText(pPlankode), sqlText(pARek)),
                                QString(), -1, -1)) {
        auto &t = m_dm->aTBL;
        t.First();
        if (!t.Eof()) {
            // setText bypasses the validator, so the stored number is shown as it is. CheckFields
            // still requires six characters before BTNok is enabled.
            EDarek->setText(t.FieldByName(QStringLiteral("arek")).AsString().trimmed());
            EDoms->setText(t.FieldByName(QStringLiteral("oms")).AsString().trimmed());
            MEMOcomm->setPlainText(t.FieldByName(QStringLiteral("comm")).AsString());
            CHBislocked->setChecked(t.FieldByName(QStringLiteral("islocked")).AsString().trimmed() == QLatin1String("J"));
        }
        t.Close();
    }
    // The number field is disabled, so typing starts at the description.
    EDoms->setFocus();
}

bool TANL1020Form::CheckFields()
{
    // The number must be exactly six characters long: "123" keeps BTNok disabled, "000123" passes.
    // Unlike in the plan dialog, the description is trimmed, so one of blanks alone is refused
    // here.
    const bool ok = !EDarek->text().trimmed().isEmpty() && !EDoms->text().trimmed().isEmpty() && EDarek->text().size() == 6;
    BTNok->setEnabled(ok);
    return ok;
}
