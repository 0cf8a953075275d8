/*
 * Shows the activities of a project or a user as a timeline of HTML items under headings, fifty at
 * a time, with a second page for the details of one activity or project. The Load methods set the
 * keys and call LoadTimeline, which fetches the rows into CRM_CDSTASK; BuildTimeline then makes
 * the tree from them, and Next and Prev rebuild it from the same rows without a new query. The
 * tree items hold raw pointers to records owned by Activiteiten, so the selection and the items
 * must go before those records do. Selection changes pass through SetSelectedActiviteit, which
 * updates the detail frame and calls OnChange.
 */
#include "DOS3005.h"

#include "CrmKit.h"
#include "DOS3000CRMUnit.h"
#include "DOS3005b.h"

#include "DMForm.h"
#include "DosServerMethods.h"
#include "Format.h"
#include "GridStyle.h"
#include "MessageBox.h"
#include "TFDJSONDataSets.h"

#include <QAbstractTextDocumentLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTextDocument>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>
#include <stdexcept>

using ksb::memtable::TFDMemTable;

namespace {

// Data roles on column 0: the address of the activity, which headings lack; the category number,
// on headings and items alike; and the HTML, whose absence marks an item for default painting.
constexpr int kActivityRole = Qt::UserRole;
constexpr int kCategoryRole = Qt::UserRole + 1;
constexpr int kHtmlRole = Qt::UserRole + 2;

// The timeline's items: an HTML title and text beside the icon, on the Termijn colour;
// headings in bold on the header colour.
class TimelineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QString html = index.data(kHtmlRole).toString();
        if (html.isEmpty()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        // The style draws the background, selection and icon; with the text cleared it leaves room
        // for the document painted over it below.
        opt.text.clear();
        opt.widget->style()->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
        QTextDocument doc;
        doc.setDefaultFont(opt.font);
        doc.setHtml(html);
        // Text starts 8 pixels after the icon: 24 wide gives an offset of 32. sizeHint subtracts
        // the same margin; if the two differ, lines wrap differently and the text no longer fits
        // its row.
        const int iconWidth = opt.decorationSize.width() + 8;
        doc.setTextWidth(qMax(50, opt.rect.width() - iconWidth));
        painter->save();
        painter->translate(opt.rect.left() + iconWidth, opt.rect.top() + 2);
        QAbstractTextDocumentLayout::PaintContext ctx;
        ctx.palette = opt.palette;
        // The document does not know about the selection, so its text colour is switched here to
        // stay readable on the highlight.
        if (opt.state & QStyle::State_Selected)
            ctx.palette.setColor(QPalette::Text, opt.palette.color(QPalette::HighlightedText));
        doc.documentLayout()->draw(painter, ctx);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QString html = index.data(kHtmlRole).toString();
        if (html.isEmpty())
            return QStyledItemDelegate::sizeHint(option, index).expandedTo(QSize(0, 25));
        QTextDocument doc;
        doc.setDefaultFont(option.font);
        doc.setHtml(html);
        // Before the view has laid out its rows the width can be 0, and 400 stands in. The 4 added
        // to the height are the 2 pixels paint leaves above the text and 2 below.
        const int width = option.rect.width() > 0 ? option.rect.width() : 400;
        doc.setTextWidth(qMax(50, width - option.decorationSize.width() - 8));
        return QSize(width, qMax(25, int(std::ceil(doc.size().height())) + 4));
    }
};

// User text inside the item's HTML: escaped, line breaks kept.
QString htmlText(const QString &text)
{
    // Escaping comes first, or the inserted tags would be escaped too. "\r\n" is replaced before
    // its single characters, so that "a\r\nb" gives one break and not two.
    QString t = text.toHtmlEscaped();
    t.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    t.replace(QLatin1Char('\r'), QStringLiteral("<br>"));
    t.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return t;
}

QString itemStamp(TDateTime value)
{
    return ksb::rtl::FormatDateTime(QStringLiteral("ddddd tt"), value);
}

} // namespace

TCRMFrame::TCRMFrame(TdmCRM *crm, QWidget *parent) : QWidget(parent), m_crm(crm)
{
    setObjectName(QStringLiteral("CRMFrame1"));
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    CRM_TCDetails = new QStackedWidget(this);
    CRM_TCDetails->setObjectName(QStringLiteral("CRM_TCDetails"));
    CRM_TBLTimeline = new QTreeWidget(CRM_TCDetails);
    CRM_TBLTimeline->setObjectName(QStringLiteral("CRM_TBLTimeline"));
    CRM_TBLTimeline->setHeaderHidden(true);
    CRM_TBLTimeline->setRootIsDecorated(false);
    CRM_TBLTimeline->setIndentation(0);
    // Item heights follow the wrapped HTML, so the tree may not take the first row's height for
    // all rows.
    CRM_TBLTimeline->setUniformRowHeights(false);
    CRM_TBLTimeline->setIconSize(QSize(24, 24));
    CRM_TBLTimeline->setItemDelegate(new TimelineDelegate(CRM_TBLTimeline));
    CRM_TBLTimeline->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    StyleTreeView(CRM_TBLTimeline);
    CRM_DetailFrame1 = new TCRMDetailFrame(crm, CRM_TCDetails);
    // The order fixes the page numbers used below: 0 is the timeline, 1 the details.
    CRM_TCDetails->addWidget(CRM_TBLTimeline);
    CRM_TCDetails->addWidget(CRM_DetailFrame1);
    l->addWidget(CRM_TCDetails, 1);
    // The articles of a document: never filled here, as the timeline lists no articles.
    CRM_LTArt = new QWidget(this);
    CRM_LTArt->setObjectName(QStringLiteral("CRM_LTArt"));
    CRM_LTArt->hide();
    l->addWidget(CRM_LTArt);

    CRM_DetailFrame1->OnBackClick = [this] { ResetTab(); };
    // Going from one activity to another calls OnChange twice, first with no selection and then
    // with the new one. A heading has no activity role, so choosing it leaves the selection empty.
    // While the tree is being built the signal is ignored.
    connect(CRM_TBLTimeline, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        if (m_building)
            return;
        ClearSelection();
        if (item && item->data(0, kActivityRole).isValid())
            SetSelectedActiviteit(reinterpret_cast<TCRMActiviteit *>(item->data(0, kActivityRole).value<quintptr>()));
    });
    connect(CRM_TBLTimeline, &QTreeWidget::itemDoubleClicked, this, [this] { ShowDetails(); });
}

TCRMFrame::~TCRMFrame()
{
    // Set directly rather than through SetSelectedActiviteit, so that OnChange is not called while
    // the frame is being destroyed. The detail frame must let go of the activity before
    // Activiteiten frees it.
    FSelectedAct = nullptr;
    CRM_DetailFrame1->SetSelectedActiviteit(nullptr);
}

// ---- properties ----

int TCRMFrame::CurrProjID() const
{
    // A selected project takes precedence over FProjID: with project 7 selected the result is 7,
    // even after SetCurrProjID(-1).
    return FSelectedProj ? FSelectedProj->ProjID : FProjID;
}

void TCRMFrame::SetCurrProjID(int v)
{
    FProjID = v;
    if (v == -1)
        CRM_LTArt->hide();
}

int TCRMFrame::CurrProjType() const
{
    return FSelectedProj ? FSelectedProj->Projtype : 0;
}

void TCRMFrame::SetSelectedProj(TCRMProj *pProj)
{
    // Choosing the same project again does nothing; Reload fetches its rows anew.
    if (pProj == FSelectedProj)
        return;
    SetSelectedActiviteit(nullptr);
    CRM_TCDetails->setCurrentIndex(0);
    // Assigned before LoadProj, because the query takes its number from CurrProjID, which looks at
    // FSelectedProj first.
    FSelectedProj = pProj;
    if (pProj) {
        LoadProj(pProj->KL, pProj->KLNR, pProj->ProjID);
    } else {
        FKL.clear();
        FKLNR.clear();
        SetCurrProjID(-1);
    }
}

void TCRMFrame::SetSelectedActiviteit(TCRMActiviteit *pAct)
{
    FSelectedAct = pAct;
    CRM_DetailFrame1->SetSelectedActiviteit(pAct);
    if (OnChange)
        OnChange();
}

void TCRMFrame::SetGebruiker(const QString &v)
{
    if (v == FGebruiker)
        return;
    SetSelectedActiviteit(nullptr);
    CRM_TCDetails->setCurrentIndex(0);
    FGebruiker = v;
    FSelectedProj = nullptr;
}

void TCRMFrame::ClearSelection()
{
    // The test spares the listeners an OnChange when nothing was selected.
    if (FSelectedAct)
        SetSelectedActiviteit(nullptr);
}

// ---- loading ----

void TCRMFrame::LoadProj(const QString &pKl, const QString &pKLNR, int pProjID)
{
    FKL = pKl;
    FKLNR = pKLNR;
    SetCurrProjID(pProjID);
    LoadTimeline();
}

void TCRMFrame::LoadProj(TCRMProj *pProj)
{
    SetSelectedProj(pProj);
}

void TCRMFrame::LoadGebruiker(const QString &pGebruiker, TDateTime pVan, TDateTime pTot)
{
    SetGebruiker(pGebruiker);
    // The period and the mode have to be in place before LoadTimeline, which passes them to the
    // query.
    SelVan = pVan;
    SelTot = pTot;
    FDisplayMode = dmUser;
    FKL.clear();
    FKLNR.clear();
    SetCurrProjID(-1);
    LoadTimeline();
}

void TCRMFrame::Reload()
{
    LoadTimeline();
}

void TCRMFrame::LoadTimeline()
{
    // Back to the first page. CurrTo is exclusive, so 1 and 51 mean rows 1 to 50.
    CurrFrom = 1;
    CurrTo = 51;
    if (!m_crm || !m_crm->DM)
        return;
    try {
        TDOSServerMethodsClient proxy(m_crm->DM->DSConnection(), false);
        const int sort = m_crm->CRMVars ? m_crm->CRMVars->SorterenActiviteit : 0;
        const auto sets = FDisplayMode == dmUser
                              ? proxy.D_CRM_Select(QString(), QString(), -1, FGebruiker, QStringLiteral("%"), 0, sort,
                                                   SelVan, SelTot)
                              : proxy.D_CRM_OpenProj(FKL, FKLNR, CurrProjID(), sort, -1);
        const TFDMemTable *rows = sets ? sets->GetDataSet(QStringLiteral("TASK")) : nullptr;
        // Thrown before anything is cleared, so when the list is missing the message appears and
        // the old timeline stays.
        if (!rows)
            throw std::runtime_error("de lijst \"TASK\" ontbreekt");
        ClearSelection();
        CRM_CDSTASK.Close();
        CRM_CDSTASK.ClearFields();
        CRM_CDSTASK.AppendData(*rows);
        BuildTimeline();
        // Called even if no selection was lost, as the rows themselves have changed.
        if (OnChange)
            OnChange();
    } catch (const std::exception &e) {
        MsgError(0, {}, QStringLiteral("Fout bij openen project : ") + QString::fromUtf8(e.what()), this);
    }
}

// ---- building ----

QTreeWidgetItem *TCRMFrame::Category(int id, const QString &heading)
{
    // Finds a heading by number and creates it if needed. An existing heading keeps its text, so
    // it must be made with its proper text before AddTimelineItem asks for it with an empty one.
    for (int i = 0; i < CRM_TBLTimeline->topLevelItemCount(); ++i)
        if (CRM_TBLTimeline->topLevelItem(i)->data(0, kCategoryRole).toInt() == id)
            return CRM_TBLTimeline->topLevelItem(i);
    auto *item = new QTreeWidgetItem(CRM_TBLTimeline, QStringList{heading});
    item->setData(0, kCategoryRole, id);
    // Enabled but not selectable: a heading is drawn normally and never highlighted as a choice.
    item->setFlags(Qt::ItemIsEnabled);
    QFont bold = item->font(0);
    bold.setBold(true);
    item->setFont(0, bold);
    item->setBackground(0, CRM_TBLTimeline->palette().alternateBase());
    item->setExpanded(true);
    return item;
}

// Rebuilds the tree for rows CurrFrom up to but not including CurrTo. Afterwards the timeline page
// is in front and nothing is selected.
void TCRMFrame::BuildTimeline()
{
    CRM_TCDetails->setCurrentIndex(0);
    ClearSelection();
    // Clearing the tree changes the current item; the flag keeps the signal handler from acting on
    // items and records that are on their way out. The items go before Activiteiten, whose records
    // they point to.
    m_building = true;
    CRM_TBLTimeline->clear();
    Activiteiten.clear();

    int currentProject = -1;
    switch (FDisplayMode) {
    case dmCompact:
        // Rows with project -1 belong here. currentProject starts at -1 too, so they do not ask
        // for a heading of their own.
        Category(-1, QStringLiteral("Andere"));
        break;
    case dmFull:
        // Rows of the selected project thus count as no change of project; their items go under
        // heading 0 or 1.
        currentProject = FSelectedProj ? FSelectedProj->ProjID : -1;
        break;
    case dmUser:
        // Made in advance to fix their order on screen, whatever the order of the rows. The
        // numbers are those UserCategory returns.
        Category(0, QStringLiteral("Vandaag"));
        Category(1, QStringLiteral("Morgen"));
        Category(2, QStringLiteral("Komt er aan"));
        Category(3, QStringLiteral("Vroeger"));
        Category(4, QStringLiteral("Gisteren"));
        break;
    }
    const auto rowActivity = [this] {
        auto act = ksb::datasnap::makeRecord<TCRMActiviteit>();
        act->ReadFromDS(CRM_CDSTASK);
        return act;
    };
    if (CRM_CDSTASK.Active()) {
        const auto *soort = CRM_CDSTASK.FindField(QStringLiteral("Soort"));
        const auto *projid = CRM_CDSTASK.FindField(QStringLiteral("projid"));
        const auto *projoms = CRM_CDSTASK.FindField(QStringLiteral("projoms"));
        if (FDisplayMode == dmFull && soort) {
            // The remarks first, under the project's description; not paged.
            bool heading = false;
            for (CRM_CDSTASK.First(); !CRM_CDSTASK.Eof(); CRM_CDSTASK.Next()) {
                if (soort->AsInteger() != 5)
                    continue;
                if (!heading)
                    Category(0, FSelectedProj ? FSelectedProj->Oms : QString());
                heading = true;
                AddTimelineItem(rowActivity());
            }
        }
        // The other rows of the page, remarks never.
        int recNo = 0;
        bool activities = false;
        for (CRM_CDSTASK.First(); !CRM_CDSTASK.Eof(); CRM_CDSTASK.Next()) {
            // Remarks are skipped before counting, so they take no place on a page. With 3 remarks
            // and 120 other rows, the second page in full mode shows the 3 remarks again and then
            // rows 51 to 100.
            if (soort && soort->AsInteger() == 5)
                continue;
            ++recNo;
            if (recNo < CurrFrom)
                continue;
            if (recNo >= CurrTo)
                break;
            if (FDisplayMode == dmFull && !activities)
                Category(1, QStringLiteral("Activiteiten en Opmerkingen"));
            activities = true;
            const int id = projid ? projid->AsInteger() : -1;
            // A change of project asks for its heading. For projects 7, 9, 7 the third request
            // finds the first heading again, so both groups of 7 end up together.
            if (id != currentProject) {
                currentProject = id;
                if (FDisplayMode != dmUser)
                    Category(id, projoms ? projoms->AsString() : QString());
            }
            AddTimelineItem(rowActivity());
        }
    }
    // Headings without activities are left out.
    for (int i = CRM_TBLTimeline->topLevelItemCount() - 1; i >= 0; --i)
        if (CRM_TBLTimeline->topLevelItem(i)->childCount() == 0)
            delete CRM_TBLTimeline->takeTopLevelItem(i);
    CRM_TBLTimeline->expandAll();
    // Done while m_building is still set, so the timeline opens without an activity being
    // selected.
    CRM_TBLTimeline->setCurrentItem(nullptr);
    m_building = false;
}

int TCRMFrame::UserCategory(const TCRMActiviteit &act) const
{
    const QDateTime now = Now();
    const QDate start = ksb::rtl::toQDate(act.StartDatum);
    // Counts calendar days, not periods of 24 hours: at 01:00 an activity of 23:00 the evening
    // before is one day away. The sign is lost here, and the comparison below restores it. On a
    // Wednesday, Tuesday gives 4, Monday 3, Thursday 1 and Friday 2; an earlier hour of the same
    // day stays 0.
    const qint64 days = std::llabs(start.daysTo(now.date()));
    if (days == 0)
        return 0;
    if (ksb::rtl::toDateTime(now) > act.StartDatum)
        return days == 1 ? 4 : 3;
    return days == 1 ? 1 : 2;
}

void TCRMFrame::AddTimelineItem(std::unique_ptr<TCRMActiviteit> act)
{
    const TCRMActiviteit &a = *act;
    const auto name = [this](const QString &login) { return m_crm ? m_crm->Users.GetName(login).trimmed() : login; };
    // The time of processing if there is one, otherwise the start.
    const QString when = itemStamp(a.VerwerkTS != 0 ? a.VerwerkTS : a.StartDatum);
    // In user mode the project's description takes this place if there is one. Otherwise it is the
    // follow-up user while Verwerkstatus is below 1, and the processing user from 1 on.
    QString who;
    if (FDisplayMode == dmUser && !a.ProjOms.isEmpty())
        who = a.ProjOms;
    else
        who = a.Verwerkstatus < 1 ? name(a.Opvolging) : name(a.Verwerker);
    const QString second = htmlText(who) + QStringLiteral("<br>") + when;
    QString title, text;
    int category = 0;
    switch (FDisplayMode) {
    case dmCompact:
        title = QStringLiteral("<b>") + htmlText(a.Oms) + QStringLiteral("</b>");
        text = QStringLiteral("(") + itemStamp(a.StartDatum) + QStringLiteral(")<br>") + htmlText(a.Commentaar);
        category = a.ProjID;
        break;
    case dmFull:
        title = QStringLiteral("<b>") + htmlText(a.Oms)
                + (a.Verwerkstatus >= 1 ? QStringLiteral(" (") + htmlText(a.Status) + QStringLiteral(")") : QString())
                + QStringLiteral("</b>");
        // In full mode an activity "Bellen" with status "Ok" becomes a bold "Bellen (Ok)", then
        // the comment, the person and the time, each on a new line.
        text = htmlText(a.Commentaar) + QStringLiteral("<br>") + second;
        category = a.Soort == 5 ? 0 : 1;
        break;
    case dmUser:
        title = QStringLiteral("<b>") + htmlText(a.Oms) + QStringLiteral("</b>");
        text = htmlText(a.Klant) + QStringLiteral("<br>") + second;
        category = UserCategory(a);
        break;
    }
    QTreeWidgetItem *parent = Category(category, QString());
    auto *item = new QTreeWidgetItem(parent);
    // Not painted, since the delegate clears it in favour of the HTML.
    item->setText(0, a.Oms);
    item->setData(0, kHtmlRole, title + QStringLiteral("<br>") + text);
    // The address stays valid after the move into Activiteiten below: the unique_ptr moves, the
    // record does not.
    item->setData(0, kActivityRole, QVariant::fromValue(reinterpret_cast<quintptr>(act.get())));
    item->setData(0, kCategoryRole, category);
    item->setIcon(0, ksb::crm::timelineIcon(TdmCRM::GetIcoon(a.Soort, a.Verwerkstatus)));
    // Zero keeps the default background. Other values are read as ARGB, so the highest byte is the
    // opacity.
    if (a.Termijn != 0)
        item->setBackground(0, QColor::fromRgba(static_cast<QRgb>(a.Termijn)));
    Activiteiten.push_back(std::move(act));
}

// ---- pages and details ----

void TCRMFrame::Next()
{
    CurrFrom += 50;
    CurrTo = CurrFrom + 50;
    BuildTimeline();
}

void TCRMFrame::Prev()
{
    // From row 51 this gives 1; from row 1 it gives -49, which is set back to 1, so the first page
    // is simply built again.
    CurrFrom -= 50;
    if (CurrFrom <= 0)
        CurrFrom = 1;
    CurrTo = CurrFrom + 50;
    BuildTimeline();
}

bool TCRMFrame::DetailsShowing() const
{
    return CRM_TCDetails->currentIndex() == 1;
}

void TCRMFrame::ResetTab()
{
    if (DetailsShowing())
        CRM_TCDetails->setCurrentIndex(0);
}

void TCRMFrame::ShowDetails()
{
    QTreeWidgetItem *item = CRM_TBLTimeline->currentItem();
    if (!FSelectedAct || !item)
        return;
    // In full mode category 0 holds the remarks, and for these the project's details are shown.
    // The mode has to be tested as well, because in user mode 0 means today and in compact mode
    // the category is a project number.
    if (item->data(0, kCategoryRole).toInt() == 0 && FSelectedProj && FDisplayMode == dmFull)
        CRM_DetailFrame1->SetSelectedProj(FSelectedProj);
    else
        CRM_DetailFrame1->SetSelectedActiviteit(FSelectedAct);
    CRM_TCDetails->setCurrentIndex(1);
}
