/*
 * Shows the journals as a two-level tree and sends additions, changes and deletions to the server.
 * VulBoom reads the journal table into the tree, and TVChange follows the selection, enabling the
 * buttons that fit the level and remembering the position in CurrIndex. A button leads through a
 * dialog or a question to a server call, after which VulBoom rebuilds the tree. The rebuild
 * destroys every item, so item pointers don't survive an operation; adding and changing therefore
 * restore the selection by position.
 */
#include "KSB9160.h"
#include "KSB9160b.h"
#include "KSB9160c.h"
#include "KSB9160d.h"
#include "SettingsWidgets.h"

#include "ClientVar.h"
#include "DMForm.h"
#include "MessageBox.h"
#include "Presenter.h"
#include "ReportFailure.h"
#include "ServerMethods.h"
#include "WindowKit.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace ClientVar;
using ksb::settings::JournalDialog;

namespace {

// A tree read top to bottom: every item after its parent, children in order.
void collect(QTreeWidgetItem *item, QList<QTreeWidgetItem *> &items)
{
    // The item goes in before its children, which gives the order seen in a fully expanded tree.
    // TVChange and ItemAt both number items this way, so a position from one can be used in the
    // other.
    items << item;
    for (int i = 0; i < item->childCount(); ++i)
        collect(item->child(i), items);
}

} // namespace

// The tree is filled last, because VulBoom ends in TVChange, which uses the three buttons.
TKSB9160Form::TKSB9160Form(TDMForm *dm, QWidget *owner) : QWidget(owner, Qt::Window), m_dm(dm)
{
    setObjectName(QStringLiteral("KSB9160Form"));
    setWindowTitle(QStringLiteral("Beheer Dagboeken"));
    PANELscale = new QWidget(this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(PANELscale);
    auto *v = new QVBoxLayout(PANELscale);
    TV = ksb::settings::named<QTreeWidget>(PANELscale, "TV");
    TV->setHeaderHidden(true);
    TV->setColumnCount(1);
    v->addWidget(TV, 1);
    auto *buttons = new QHBoxLayout;
    BTNtoevoegen = ksb::settings::button(PANELscale, "BTNtoevoegen", QStringLiteral("Toevoegen"));
    BTNwijzigen = ksb::settings::button(PANELscale, "BTNwijzigen", QStringLiteral("Wijzigen"));
    BTNverwijderen = ksb::settings::button(PANELscale, "BTNverwijderen", QStringLiteral("Verwijderen"));
    for (QPushButton *b : {BTNtoevoegen, BTNwijzigen, BTNverwijderen})
        buttons->addWidget(b);
    v->addLayout(buttons);
    connect(TV, &QTreeWidget::currentItemChanged, this, &TKSB9160Form::TVChange);
    connect(BTNtoevoegen, &QPushButton::clicked, this, &TKSB9160Form::BTNtoevoegenClick);
    connect(BTNwijzigen, &QPushButton::clicked, this, &TKSB9160Form::BTNwijzigenClick);
    connect(BTNverwijderen, &QPushButton::clicked, this, &TKSB9160Form::BTNverwijderenClick);
    ksb::ui::installKeyUpPreview(this);
    resize(ksb::ui::scaled(520, UserSchaal), ksb::ui::scaled(560, UserSchaal));
    LeesDagb();
}

void TKSB9160Form::LeesDagb()
{
    VulBoom();
}

// Only munt is trimmed in the comparison, so defaultMunt must arrive trimmed, as VulBoom passes
// it. For kind F with description "Bank", iban "X1", currency "USD", default currency "EUR" and
// mark "J" the result is "Bank - (X1) - (USD) (*)". For kind A the same values give "Bank (*)".
QString TKSB9160Form::ItemText(const QString &soortDoc, const QString &oms, const QString &iban, const QString &munt,
                               const QString &isDefault, const QString &defaultMunt)
{
    QString text = oms.trimmed();
    if (soortDoc == QLatin1String("F") && !iban.trimmed().isEmpty())
        text += QStringLiteral(" - (") + iban.trimmed() + QLatin1Char(')');
    if ((soortDoc == QLatin1String("F") || soortDoc == QLatin1String("D")) && munt.trimmed() != defaultMunt)
        text += QStringLiteral(" - (") + munt.trimmed() + QLatin1Char(')');
    if (isDefault == QLatin1String("J"))
        text += QStringLiteral(" (*)");
    return text;
}

// Clears the tree, adds the four headers, hangs each journal under the header of its kind and
// selects the purchase header. Signals of TV stay blocked until the method returns, so TVChange
// doesn't run on a half-built tree; that is why it is called by hand at the end. If reading fails,
// the headers remain with whatever journals were already added.
void TKSB9160Form::VulBoom()
{
    TV->setUpdatesEnabled(false);
    const QSignalBlocker quiet(TV);
    TV->clear();
    TV->collapseAll();
    ItemA = MaakItem(QStringLiteral("A"), QStringLiteral("AANKOOPDAGBOEKEN"), QStringLiteral("XXXXXX"), 0, nullptr);
    ItemV = MaakItem(QStringLiteral("V"), QStringLiteral("VERKOOPDAGBOEKEN"), QStringLiteral("XXXXXX"), 0, nullptr);
    ItemF = MaakItem(QStringLiteral("F"), QStringLiteral("FINANCIËLE DAGBOEKEN"), QStringLiteral("XXXXXX"), 0, nullptr);
    ItemD = MaakItem(QStringLiteral("D"), QStringLiteral("DAGBOEKEN VOOR DIVERSE VERRICHTINGEN"),
                     QStringLiteral("XXXXXX"), 0, nullptr);
    // The previous SelectedNode was destroyed by clear. Setting it before the read gives the end
    // of the method a valid item even when reading fails.
    SelectedNode = ItemA;
    try {
        // The sort order of the query is the order of the journals under their header. A refused
        // open is turned into an exception so that it ends in the same message as other failures.
        if (!m_dm->Open_aTBL(JournalDialog::JournalTable(), QStringLiteral("*"), QString(),
                             QStringLiteral("soortdoc,dagb"), -1, -1))
            throw std::runtime_error("De dagboeken konden niet gelezen worden.");
        auto &t = m_dm->aTBL;
        const auto text = [&t](const char *f) { return t.FieldByName(QLatin1String(f)).AsString(); };
        for (t.First(); !t.Eof(); t.Next()) {
            const QString kind = text("soortdoc");
            const QString dagb = text("dagb").trimmed();
            TTVObj *header = kind == QLatin1String("A")   ? ItemA
                             : kind == QLatin1String("V") ? ItemV
                             : kind == QLatin1String("F") ? ItemF
                             : kind == QLatin1String("D") ? ItemD
                                                          : nullptr;
            // Records of an unknown kind have no header to hang under and are skipped. The journal
            // *OPEN* is left out only for kind D.
            if (!header || (kind == QLatin1String("D") && dagb == QLatin1String("*OPEN*")))
                continue;
            MaakItem(kind, ItemText(kind, text("oms"), text("iban"), text("munt"), text("isdefault"), DefaultMunt.trimmed()), dagb,
                     1, header);
        }
        t.Close();
    } catch (const std::exception &e) {
        MsgError(1, {}, QStringLiteral("Fout bij het aannmaken TreeVieuw: Periodes\r\r") + ksb::session::failureText(e),
                 this);
    }
    for (TTVObj *header : {ItemA, ItemV, ItemF, ItemD})
        header->setExpanded(true);
    TV->setUpdatesEnabled(true);
    TV->setCurrentItem(SelectedNode);
    TVChange();
}

// Without a parent the item becomes a top-level item of TV; in both cases the tree owns it. Oms
// gets the displayed text, including any account, currency and default mark, so it isn't the bare
// description from the table.
TTVObj *TKSB9160Form::MaakItem(const QString &pSoortDoc, const QString &pText, const QString &pDagb, int pNiv,
                               QTreeWidgetItem *pParent)
{
    auto *item = pParent ? new TTVObj(pParent) : new TTVObj(TV);
    item->Niv = pNiv;
    item->setText(0, pText);
    item->SoortDoc = pSoortDoc;
    item->Oms = pText;
    item->Dagb = pDagb;
    if (pNiv == 0) {
        QFont bold = item->font(0);
        bold.setBold(true);
        item->setFont(0, bold);
    }
    return item;
}

// The cast holds because MaakItem, which creates only TTVObj items, is what fills the tree. The
// result is null when no item is current.
TTVObj *TKSB9160Form::Selected() const
{
    return static_cast<TTVObj *>(TV->currentItem());
}

// With two purchase journals, index 0 is the purchase header, 1 and 2 are the journals and 3 is
// the sales header. A negative index or one past the end gives null.
QTreeWidgetItem *TKSB9160Form::ItemAt(int index) const
{
    QList<QTreeWidgetItem *> items;
    for (int i = 0; i < TV->topLevelItemCount(); ++i)
        collect(TV->topLevelItem(i), items);
    return index >= 0 && index < items.size() ? items[index] : nullptr;
}

// Adding is possible only on a header, changing and deleting only on a journal. Without a current
// item CurrIndex and the buttons keep their state.
void TKSB9160Form::TVChange()
{
    TTVObj *item = Selected();
    if (!item)
        return;
    QList<QTreeWidgetItem *> items;
    for (int i = 0; i < TV->topLevelItemCount(); ++i)
        collect(TV->topLevelItem(i), items);
    CurrIndex = int(items.indexOf(item));
    BTNtoevoegen->setEnabled(item->Niv == 0);
    BTNwijzigen->setEnabled(item->Niv == 1);
    BTNverwijderen->setEnabled(item->Niv == 1);
}

// If the position no longer exists, the selection stays where it is, which after a rebuild is the
// purchase header. When the current item does change, the signal runs TVChange, so the buttons and
// CurrIndex follow.
void TKSB9160Form::SelectIndex(int index)
{
    if (QTreeWidgetItem *item = ItemAt(index))
        TV->setCurrentItem(item);
}

// The three click handlers only wrap the real work, so that an exception from a dialog or the
// server is reported instead of escaping into the event loop.
void TKSB9160Form::BTNtoevoegenClick()
{
    ksb::session::runReportingFailure([this] { DagboekToevoegen(); }, this);
}

void TKSB9160Form::BTNwijzigenClick()
{
    ksb::session::runReportingFailure([this] { DagboekWijzigen(); }, this);
}

void TKSB9160Form::BTNverwijderenClick()
{
    ksb::session::runReportingFailure([this] { DagboekVerwijderen(); }, this);
}

// Cancelling returns before the server call and the rebuild, leaving the tree untouched. After OK
// the tree is rebuilt even when the server refuses, so the caller must not use an item pointer it
// fetched before this call. The mode is "I" when adding and "U" when changing.
void TKSB9160Form::RunDialog(JournalDialog &dialog, const QString &mode, const QString &soortDoc,
                             const QString &failureText)
{
    if (ksb::ui::Presenter::instance().exec(&dialog) != QDialog::Accepted)
        return;
    const ksb::settings::JournalValues v = dialog.Values();
    if (auto proxy = m_dm->GetKSBServerMethodsClient(false)) {
        const auto result = proxy->B_PARdagb_InsertUpdate(mode, soortDoc, v.dagb, v.oms, v.munt, v.brs, v.iban, v.bic,
                                                          v.isDefault, v.lcent, v.scanDagb, v.params, BJnr, v.dtype,
                                                          v.dsoort);
        if (!result || !result->IsSuccess)
            MsgErrorEx(1, {}, failureText, result.get(), this);
    }
    VulBoom();
}

void TKSB9160Form::DagboekToevoegen()
{
    TTVObj *item = Selected();
    if (!item)
        return;
    // Position and kind are copied now because RunDialog may destroy the item. The new journal
    // comes below its header, so the header keeps its position and is selected again.
    const int index = CurrIndex;
    const QString kind = item->SoortDoc;
    const QString text = QStringLiteral("FOUT : Er kon geen dagboek toegevoegd worden !");
    if (kind == QLatin1String("A") || kind == QLatin1String("V")) {
        TKSB9160bForm dialog(m_dm, this);
        dialog.StelIn(kind);
        RunDialog(dialog, QStringLiteral("I"), kind, text);
    } else if (kind == QLatin1String("F")) {
        TKSB9160dForm dialog(m_dm, this);
        RunDialog(dialog, QStringLiteral("I"), kind, text);
    } else if (kind == QLatin1String("D")) {
        TKSB9160cForm dialog(m_dm, this);
        RunDialog(dialog, QStringLiteral("I"), kind, text);
    }
    SelectIndex(index);
}

// Does nothing on a header. The dialog is filled with the existing journal before it is shown, and
// afterwards the same position is selected, not the journal itself: if the sort order changed,
// another item may be current.
void TKSB9160Form::DagboekWijzigen()
{
    TTVObj *item = Selected();
    if (!item || item->Niv != 1)
        return;
    const int index = CurrIndex;
    const QString kind = item->SoortDoc.trimmed(), dagb = item->Dagb.trimmed();
    const QString text = QStringLiteral("FOUT : Het dagboek kon niet gewijzigd worden !");
    if (kind == QLatin1String("A") || kind == QLatin1String("V")) {
        TKSB9160bForm dialog(m_dm, this);
        dialog.StelIn(kind);
        dialog.FillFields(kind, dagb);
        RunDialog(dialog, QStringLiteral("U"), kind, text);
    } else if (kind == QLatin1String("F")) {
        TKSB9160dForm dialog(m_dm, this);
        dialog.FillFields(kind, dagb);
        RunDialog(dialog, QStringLiteral("U"), kind, text);
    } else if (kind == QLatin1String("D")) {
        TKSB9160cForm dialog(m_dm, this);
        dialog.FillFields(kind, dagb);
        RunDialog(dialog, QStringLiteral("U"), kind, text);
    }
    SelectIndex(index);
}

// Only the answer 6 goes on to delete. The item is still valid for the server call, since the tree
// is rebuilt afterwards, also after a refusal. The position isn't restored here, so the selection
// ends on the purchase header.
void TKSB9160Form::DagboekVerwijderen()
{
    TTVObj *item = Selected();
    if (!item || item->Niv != 1)
        return;
    if (MsgQuestion(5, {26}, QString(), this) != 6)
        return;
    if (auto proxy = m_dm->GetKSBServerMethodsClient(false)) {
        const auto result = proxy->B_PARdagb_Delete(BJnr, item->SoortDoc, item->Dagb);
        if (!result || !result->IsSuccess)
            MsgErrorEx(1, {}, QStringLiteral("FOUT : Dagboek kon niet worden verwijderd !!"), result.get(), this);
    }
    VulBoom();
}

// F5 reads the journals again, which moves the selection back to the purchase header; Escape
// closes the window.
void TKSB9160Form::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    if (event->key() == Qt::Key_F5) {
        ksb::session::runReportingFailure([this] { LeesDagb(); }, this);
        return;
    }
    QWidget::keyReleaseEvent(event);
}

void TKSB9160Form::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    ksb::ui::applyUserScale(PANELscale, UserSchaal);
}
