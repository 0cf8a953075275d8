/*
 * Runs the layout designer: holds the open documents, each with a tab showing a section tree
 * beside the page, and turns mouse, tree and action input into changes of the model. TPageView
 * passes scene points to TDocGenerator, which edits the objects; change callbacks of the document
 * lead to TDocView::Changed, and the scene and tree are then built anew from the model. The
 * selection, the resize frame and the rubber band belong to the engine and serve whichever view
 * m_active names. ActiveObjects holds plain pointers to objects the document owns, so it has to be
 * emptied before they go.
 */
#include "DocGenerator.h"

#include "DMForm.h"
#include "DOS500Objects.h"
#include "DOSFileTransfers.h"
#include "DocFile.h"
#include "DocRows.h"
#include "DosServerMethods.h"
#include "MemTable.h"
#include "MessageBox.h"
#include "MiscFunctions.h"
#include "Presenter.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFontMetricsF>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIODevice>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QSlider>
#include <QSpinBox>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTimer>
#include <QScrollBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <cmath>

using ksb::memtable::TFDMemTable;

namespace {

bool isOneOf(int kode, std::initializer_list<int> kodes)
{
    return std::find(kodes.begin(), kodes.end(), kode) != kodes.end();
}

// The kinds that get a resize frame. SetActiveObject, MouseMove and MouseUp all ask here, so a
// kind added to the list gets the frame when picked, placed or caught by the band.
bool framedKind(int kode)
{
    return isOneOf(kode, {3, 4, 5, 10});
}

// Holds the address of an object as a number. A section item has no value under this role, only
// its code under Qt::UserRole, and that difference tells the two apart.
constexpr int kObjectRole = Qt::UserRole + 1;

// One drawing object on the page, painted from the model every time.
class ObjectItem : public QGraphicsItem {
public:
    ObjectItem(TDocView *view, TSimpleDrawObject *o) : m_view(view), m_o(o) { }
    // The margin of 4 has to cover the selection marks, which paint draws about 2 units outside
    // the object, plus the width of the pen; marks outside this rectangle could leave traces.
    QRectF boundingRect() const override { return m_view->ObjectRect(m_o).adjusted(-4, -4, 4, 4); }
    void paint(QPainter *p, const QStyleOptionGraphicsItem *, QWidget *) override;

private:
    TDocView *m_view;
    TSimpleDrawObject *m_o;
};

void ObjectItem::paint(QPainter *p, const QStyleOptionGraphicsItem *, QWidget *)
{
    const TSimpleDrawObject &o = *m_o;
    p->save();
    if (o.SectieObj && !o.SectieObj->Active)
        p->setOpacity(0.5);
    TDrawContext c = m_view->DrawContextOf(m_o);
    // The casts here and below rest on Kode alone: 3 must be a TBitmapObj and 6 a TLijnObj.
    if (o.Kode == 3) {
        c.picture = m_view->Picture(static_cast<TBitmapObj *>(m_o)).toImage();
        c.showMissing = true;
    }
    DrawObject(*p, o, c);
    if (o.Selected) {
        const QRectF r = ObjectRectOnPage(o, c);
        p->setBrush(Qt::NoBrush);
        p->setOpacity(1);
        p->setPen(QPen(QColor(0xFF, 0, 0), 0.7, Qt::DashDotDotLine));
        p->drawRect(r.adjusted(-2, -2, 2, 2));
        if (o.Kode == 6) {
            auto &line = static_cast<const TLijnObj &>(o);
            p->setPen(QPen(QColor(0xCC, 0x44, 0x44), 0.7));
            for (const QPointF &e : {line.StartPoint() + c.origin, line.EndPoint() + c.origin})
                p->drawRect(QRectF(e - QPointF(2, 2), QSizeF(4, 4)));
        }
    }
    p->restore();
}

} // namespace

// ---- TPageView ----

TPageView::TPageView(TDocGenerator *engine, QGraphicsScene *scene, QWidget *parent)
    : QGraphicsView(scene, parent), m_engine(engine)
{
    setObjectName(QStringLiteral("PaintControl"));
    // Moves without a pressed button are needed too: an object being placed follows the pointer
    // before the click that puts it down.
    setMouseTracking(true);
    setBackgroundBrush(QColor(0xD8, 0xDC, 0xE2));
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setRenderHint(QPainter::Antialiasing);
    setRenderHint(QPainter::TextAntialiasing);
}

void TPageView::mousePressEvent(QMouseEvent *event)
{
    // The event is not passed on to QGraphicsView, so scene items get no clicks and the engine
    // does the hit testing. mapToScene takes out zoom and scrolling.
    if (event->button() == Qt::LeftButton)
        m_engine->MouseDown(mapToScene(event->position().toPoint()), event->modifiers());
}

void TPageView::mouseMoveEvent(QMouseEvent *event)
{
    m_engine->MouseMove(mapToScene(event->position().toPoint()));
}

void TPageView::mouseReleaseEvent(QMouseEvent *event)
{
    m_engine->MouseUp(mapToScene(event->position().toPoint()));
}

// ---- TDocView ----

namespace {

// The tree's names, a long one on more lines: as high as its lines at the tree's width.
class WrappedNames : public QStyledItemDelegate {
public:
    explicit WrappedNames(QTreeView *tree) : QStyledItemDelegate(tree), m_tree(tree) { }
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // Counts the levels, since each one indents the name. For a section in a viewport of 270
        // with an indentation of 20 the depth is 2, leaving 270 - 40 - 8 = 222 for the text; at
        // least 40 is kept in a very narrow tree.
        int depth = 1;
        for (QModelIndex p = index.parent(); p.isValid(); p = p.parent())
            ++depth;
        const int width = std::max(m_tree->viewport()->width() - depth * m_tree->indentation() - 8, 40);
        const QRect lines =
            option.fontMetrics.boundingRect(QRect(0, 0, width, 10000), Qt::TextWordWrap, index.data().toString());
        size.setHeight(std::max(size.height(), lines.height() + 4));
        size.setWidth(std::min(size.width(), width + 8));
        return size;
    }

private:
    QTreeView *m_tree;
};

// The tree of sections and objects. An object item dropped on a section or on another
// object moves the object there; the document moves it and the tree is then built anew
// from the document, so the tree never moves an item itself.
class TSectionTree : public QTreeWidget {
public:
    TSectionTree(TDocView *view, QWidget *parent) : QTreeWidget(parent), m_view(view)
    {
        setDragEnabled(true);
        setAcceptDrops(true);
        setDropIndicatorShown(true);
        setDragDropMode(QAbstractItemView::InternalMove);
        setItemDelegate(new WrappedNames(this));
    }

protected:
    // Wrapped names take the height of their lines at the tree's new width.
    void resizeEvent(QResizeEvent *event) override
    {
        QTreeWidget::resizeEvent(event);
        scheduleDelayedItemsLayout();
    }
    void dragEnterEvent(QDragEnterEvent *event) override
    {
        QTreeWidget::dragEnterEvent(event);
        if (ownDrag(event))
            event->acceptProposedAction();
        else
            event->ignore();
    }
    void dragMoveEvent(QDragMoveEvent *event) override
    {
        QTreeWidget::dragMoveEvent(event);
        // Only items below the root can take a drop; the root itself and empty space cannot.
        const QTreeWidgetItem *target = itemAt(event->position().toPoint());
        if (ownDrag(event) && target && target->parent())
            event->acceptProposedAction();
        else
            event->ignore();
    }
    void dropEvent(QDropEvent *event) override
    {
        QTreeWidgetItem *source = currentItem();
        QTreeWidgetItem *target = itemAt(event->position().toPoint());
        // The base dropEvent is not called. Reporting IgnoreAction keeps the view from removing
        // the dragged row after the drag, as it would for a move; the lines below do the clean-up
        // the base would have done.
        event->setDropAction(Qt::IgnoreAction);
        event->accept();
        stopAutoScroll();
        setState(NoState);
        viewport()->update();
        if (ownDrag(event))
            m_view->DropItem(source, target);
    }

private:
    // The item dragged is the tree's current one, an object of this document.
    bool ownDrag(const QDropEvent *event) const
    {
        const QObject *from = event->source();
        return (!from || from == this) && event->mimeData() && event->mimeData()->hasFormat(mimeTypes().value(0))
            && m_view->ObjectOf(currentItem());
    }

    TDocView *m_view; // owns this tree's tab
};

} // namespace

TDocView::TDocView(TDocGenerator *engine, std::unique_ptr<TDocument> doc) : Doc(std::move(doc)), m_engine(engine)
{
    Tab = new QWidget;
    auto *split = new QSplitter(Qt::Horizontal, Tab);
    Tree = new TSectionTree(this, split);
    Tree->setObjectName(QStringLiteral("MyTreeview"));
    Tree->setHeaderHidden(true);
    // Whole names: a name longer than the tree is wide goes on over more lines.
    Tree->setWordWrap(true);
    Tree->setTextElideMode(Qt::ElideNone);
    Tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Scene = new QGraphicsScene(Tab);
    View = new TPageView(engine, Scene, split);
    split->addWidget(Tree);
    split->addWidget(View);
    split->setSizes({270, 800});
    auto *lay = new QHBoxLayout(Tab);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(split);

    Doc->UsedColors = &engine->UsedColorList;
    Doc->OnObjectChanged = [this](TSimpleDrawObject *) { Changed(); };
    Doc->OnSectionsChanged = [this] { Changed(); };
    QObject::connect(Tree, &QTreeWidget::currentItemChanged, Tree, [this] {
        // Filling the tree changes the current item as well; without this check that would count
        // as a choice by the user.
        if (m_fillingTree)
            return;
        // While the tree is still reporting the change, Changed must not rebuild it, since that
        // would delete the items in use.
        m_inTreeEvent = true;
        m_engine->TreeChanged(this);
        m_inTreeEvent = false;
    });
    QObject::connect(Tree, &QTreeWidget::itemDoubleClicked, Tree, [this](QTreeWidgetItem *item) {
        // Only items directly below the root, the sections, react to a double click.
        if (item && item->parent() == Tree->topLevelItem(0))
            m_engine->ExcecuteAction(QStringLiteral("SelectSectie"), Tree);
    });
    RebuildTree();
    RedrawNow();
}

TDocView::~TDocView()
{
    // The callbacks capture this view and its engine, so they are taken away before anything they
    // use is destroyed.
    Doc->OnObjectChanged = nullptr;
    Doc->OnSectionsChanged = nullptr;
    Doc->OnSectieChange = nullptr;
    // Takes the tree, scene and page view along as its children, and cancels a redraw still
    // waiting on the timer that has Tab as its context.
    delete Tab; // the tab widget only shows it
}

// ObjectRect measures with the same context that paint starts from, so hit tests and the resize
// frame agree with what is drawn.
TDrawContext TDocView::DrawContextOf(const TSimpleDrawObject *o) const
{
    TDrawContext c;
    c.origin = Doc->SectionOrigin(o->SectieObj);
    c.sectionWidth = Doc->SectionWidth(o->SectieObj);
    if (auto *t = dynamic_cast<const TTextObj *>(o))
        c.text = t->ShownText();
    return c;
}

QRectF TDocView::ObjectRect(const TSimpleDrawObject *o) const
{
    return ObjectRectOnPage(*o, DrawContextOf(o));
}

QPointF TDocView::ToSection(const TSectie *s, const QPointF &page) const
{
    return page - Doc->SectionOrigin(s);
}

void TDocView::SetSchaal(double schaal)
{
    m_schaal = schaal;
    View->setTransform(QTransform::fromScale(schaal, schaal));
}

void TDocView::Changed()
{
    // The tree is rebuilt at once unless it is being filled or is reporting a change; the page
    // waits.
    if (!m_fillingTree && !m_inTreeEvent)
        RebuildTree();
    // Several changes in one turn of the event loop share a single redraw: the first sets
    // m_pending and starts the timer, the rest return here.
    if (m_pending)
        return;
    m_pending = true;
    QTimer::singleShot(0, Tab, [this] { RedrawNow(); });
}

void TDocView::RedrawNow()
{
    m_pending = false;
    // The scene's clear() deletes the overlay items along with the rest, so the engine's pointers
    // to them are emptied first; SyncOverlay below then makes new ones.
    m_engine->m_bandItem = nullptr;
    m_engine->m_frameItem = nullptr;
    Scene->clear();
    const TDocument &d = *Doc;
    const QPen hairline(QColor::fromRgba(0x40555555u), 0.2);
    Scene->addRect(0, 0, d.PageWidth(), d.PageHeight(), QPen(QColor(0x88, 0x88, 0x88), 0.5), Qt::white);
    Scene->addRect(0, d.BodyTop(), d.PageWidth(), d.BodyHeight(), hairline);
    QFont captionFont(QStringLiteral("Arial"));
    captionFont.setPixelSize(5);
    for (const auto &s : d.AllSections) {
        if (s->IsDesignSectie())
            continue;
        const QPointF o = d.SectionOrigin(s.get());
        auto *band = Scene->addRect(0, o.y(), d.PageWidth(), s->HeightInPoints(), hairline,
                                    s->Active ? QBrush(QColor(0xF4, 0xF8, 0xFC)) : QBrush(QColor(0xEE, 0xEE, 0xEE)));
        band->setOpacity(s->Active ? 1 : 0.5);
        auto *caption = Scene->addSimpleText(s->Sectie, captionFont);
        caption->setBrush(QColor(0x99, 0x99, 0x99));
        caption->setPos(d.PageWidth() - 10, o.y());
    }
    for (const auto &s : d.AllSections)
        for (const auto &o : s->Objects())
            Scene->addItem(new ObjectItem(this, o.get()));
    // The object being placed is not in a section's list yet, so the loop above misses it. It is
    // shown only on the page of the document its section belongs to.
    if (m_engine->DummyObject && m_engine->DummyObject->SectieObj && m_engine->DummyObject->SectieObj->Document == Doc.get())
        Scene->addItem(new ObjectItem(this, m_engine->DummyObject.get()));
    Scene->setSceneRect(-5, -5, d.PageWidth() + 10, d.PageHeight() + 10);
    m_engine->SyncOverlay();
    RebuildTree();
}

QTreeWidgetItem *TDocView::SectionItem(const QString &code) const
{
    QTreeWidgetItem *root = Tree->topLevelItem(0);
    for (int i = 0; root && i < root->childCount(); ++i)
        if (root->child(i)->data(0, Qt::UserRole).toString() == code)
            return root->child(i);
    return nullptr;
}

void TDocView::RebuildTree()
{
    m_fillingTree = true;
    // Clearing the tree destroys its items, so the current one is remembered by value: an object
    // by its address, a section by its code.
    const auto *current = Tree->currentItem();
    const QVariant currentKey = current ? current->data(0, kObjectRole) : QVariant();
    const QString currentCode = current ? current->data(0, Qt::UserRole).toString() : QString();
    Tree->clear();
    auto *root = new QTreeWidgetItem(Tree, {Doc->RootCaption()});
    root->setFlags(root->flags() & ~(Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled));
    QTreeWidgetItem *select = nullptr;
    for (const TSectionItem &si : Doc->SectionItems()) {
        auto *item = new QTreeWidgetItem(root, {si.caption});
        item->setData(0, Qt::UserRole, si.code);
        item->setFlags(item->flags() & ~Qt::ItemIsDragEnabled); // sections stay in place
        if (!currentKey.isValid() && currentCode == si.code)
            select = item;
        if (TSectie *s = Doc->Findlist(si.code)) {
            for (const auto &o : s->Objects()) {
                auto *child = new QTreeWidgetItem(item, {o->TreeName()});
                child->setToolTip(0, o->TreeName());
                child->setData(0, kObjectRole, QVariant::fromValue(quintptr(o.get())));
                if (currentKey.isValid() && currentKey.value<quintptr>() == quintptr(o.get()))
                    select = child;
            }
        }
    }
    root->setExpanded(true);
    if (select) {
        Tree->setCurrentItem(select);
        if (select->parent())
            select->parent()->setExpanded(true);
    }
    m_fillingTree = false;
    FitTreeToNames();
}

void TDocView::FitTreeToNames()
{
    // As wide as its longest name, between 200 and 420 points, beside the page; longer
    // names wrap.
    const QFontMetrics fm(Tree->font());
    int needed = 0;
    for (QTreeWidgetItemIterator it(Tree); *it; ++it) {
        int depth = 1;
        for (const QTreeWidgetItem *p = (*it)->parent(); p; p = p->parent())
            ++depth;
        needed = std::max(needed, depth * Tree->indentation() + fm.horizontalAdvance((*it)->text(0)));
    }
    needed += 2 * Tree->frameWidth() + Tree->verticalScrollBar()->sizeHint().width() + 12;
    Tree->setMinimumWidth(std::clamp(needed, 200, 420));
}

TSimpleDrawObject *TDocView::ObjectOf(const QTreeWidgetItem *item) const
{
    if (!item || !item->data(0, kObjectRole).isValid())
        return nullptr;
    // Only an object the document still holds.
    const quintptr key = item->data(0, kObjectRole).value<quintptr>();
    // The stored address is only compared with those of living objects, not followed, because the
    // item may be older than the last deletion.
    const TDrawList all = Doc->Objects();
    auto it = std::find_if(all.begin(), all.end(), [key](TSimpleDrawObject *o) { return quintptr(o) == key; });
    return it == all.end() ? nullptr : *it;
}

void TDocView::DropItem(QTreeWidgetItem *source, QTreeWidgetItem *target)
{
    m_engine->TreeDrop(this, source, target);
}

void TDocView::SelectTreeItem(const TSimpleDrawObject *o)
{
    QTreeWidgetItem *section = SectionItem(o->Sectie);
    for (int i = 0; section && i < section->childCount(); ++i) {
        if (section->child(i)->data(0, kObjectRole).value<quintptr>() == quintptr(o)) {
            // With the flag up, the tree's signal is ignored; otherwise this choice would come
            // back through TreeChanged to SetActiveObject, which called it.
            m_fillingTree = true;
            section->setExpanded(true);
            Tree->setCurrentItem(section->child(i));
            m_fillingTree = false;
            return;
        }
    }
}

QPixmap TDocView::Picture(TBitmapObj *o)
{
    const QString name = o->Var1();
    if (name.isEmpty() || !m_engine->DM)
        return QPixmap();
    TDOSBMP *bmp = nullptr;
    if (!m_engine->DM->SLDOSbmp.TryGetValue(name, bmp) || !bmp)
        return QPixmap();
    if (auto it = m_pictures.find(name); it != m_pictures.end())
        return it->second;
    // The file is fetched during the first drawing that needs it. LocalFName is kept in the shared
    // entry, so other views use the same file.
    if (bmp->LocalFName.isEmpty()) {
        const QString file = DOSFileTransfers::DownloadBMP(name, bmp->BType, m_engine->DM->DSConnection());
        if (file.isEmpty())
            return QPixmap(); // tried again at the next drawing
        bmp->LocalFName = file;
    }
    QPixmap pix(bmp->LocalFName);
    m_pictures[name] = pix;
    return pix;
}

// ---- TDocGenerator ----

TDocGenerator::TDocGenerator(QTabWidget *pPaginaControl, TFDMemTable *pCDS, TDMForm *dm)
    : CDSrg(std::make_unique<TFDMemTable>()), CDSrgd(pCDS), DM(dm), PageControl(pPaginaControl)
{
}

TDocGenerator::~TDocGenerator()
{
    // Tabs that go with their documents run no action any more.
    MyActionList.Enabled = false;
    // Order matters: without an active page late callbacks find nothing to update, and the object
    // being placed and the selection refer to sections and objects that PageList destroys last.
    m_active = nullptr;
    DummyObject.reset();
    ActiveObjects.clear();
    PageList.clear();
}

TDocument *TDocGenerator::ActivePage() const
{
    return m_active ? m_active->Doc.get() : nullptr;
}

TDocView *TDocGenerator::ViewOf(const TDocument *doc) const
{
    for (const auto &v : PageList)
        if (v->Doc.get() == doc)
            return v.get();
    return nullptr;
}

bool TDocGenerator::NewDocument()
{
    try {
        auto view = std::make_unique<TDocView>(this, CreateDocument());
        TDocView *v = view.get();
        v->Doc->OnSectieChange = [this](TSectie *s) {
            UpdateActions();
            emit ChangeSectieEvent(s);
        };
        // Appended here and in the tab widget alike, so that a tab's index matches its place in
        // PageList, which ChangeDoc relies on.
        PageList.push_back(std::move(view));
        // The tab widget stays silent during the switch; SetActivePage announces the new document
        // itself.
        const QSignalBlocker block(PageControl);
        PageControl->addTab(v->Tab, QStringLiteral("Nieuw Document"));
        SetActivePage(v);
        PageControl->setCurrentWidget(v->Tab);
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

void TDocGenerator::SetActivePage(TDocView *v)
{
    // Set first, because ClearSelection asks the active view for a redraw and that should be the
    // new one. Null is allowed and means no document.
    m_active = v;
    ClearSelection();
    emit ChangeActiveDocument(v ? v->Doc.get() : nullptr);
    UpdateActions();
}

void TDocGenerator::ChangeDoc(int pPageIndex)
{
    // An index outside the list falls back to the first document, or to none when the list is
    // empty: with three documents, -1 and 3 both give the first.
    if (pPageIndex >= 0 && pPageIndex < int(PageList.size()))
        m_active = PageList[std::size_t(pPageIndex)].get();
    else
        m_active = PageList.empty() ? nullptr : PageList.front().get();
    ClearSelection();
    emit ChangeActiveDocument(ActivePage());
    UpdateActions();
}

bool TDocGenerator::CloseDoc()
{
    TDocView *v = m_active;
    if (!v)
        return false;
    if (v->Doc->Modified
        && MsgQuestion(0, {}, QStringLiteral("Het document \"%1\" is gewijzigd en niet opgeslagen. Toch sluiten ?")
                                  .arg(v->Doc->Titel().isEmpty() ? QStringLiteral("Nieuw Document") : v->Doc->Titel()),
                       PageControl)
            != 6)
        return false;
    ActiveObjects.clear();
    if (DummyObject && DummyObject->SectieObj && DummyObject->SectieObj->Document == v->Doc.get())
        DummyObject.reset();
    auto it = std::find_if(PageList.begin(), PageList.end(), [v](const auto &p) { return p.get() == v; });
    // The view is taken out of the list but kept alive until the tab is gone and listeners have
    // heard that no document is active; only closing.reset() destroys it.
    std::unique_ptr<TDocView> closing = std::move(*it);
    PageList.erase(it);
    m_active = nullptr;
    {
        const QSignalBlocker block(PageControl);
        PageControl->removeTab(PageControl->indexOf(closing->Tab));
    }
    // No neighbour is chosen here: after closing, no document is active until ChangeDoc or
    // NewDocument sets one.
    SetActivePage(nullptr);
    closing.reset();
    return true;
}

// Asks once however many documents are changed: an answer of 6 at the first one ends the loop and
// lets the caller go on.
bool TDocGenerator::MayClose()
{
    for (const auto &v : PageList) {
        if (!v->Doc->Modified)
            continue;
        if (MsgQuestion(0, {}, QStringLiteral("Er zijn gewijzigde documenten die niet opgeslagen zijn. Toch sluiten ?"),
                        PageControl)
            != 6)
            return false;
        break;
    }
    return true;
}

void TDocGenerator::ExcecuteAction(const QString &pAction, QObject *pSender)
{
    MyActionList.ExcecuteAction(pAction, pSender);
}

void TDocGenerator::AddControl(const QString &pAction, QObject *pSender)
{
    if (TQVAction *a = MyActionList.Find(pAction))
        a->AddObject(pSender);
}

void TDocGenerator::EnableActions()
{
    MyActionList.Enabled = true;
}

void TDocGenerator::DisableActions()
{
    MyActionList.Enabled = false;
}

void TDocGenerator::UpdateActions()
{
    MyActionList.UpdateControls();
    emit ColorsChange();
}

void TDocGenerator::SelectSectie(const QString &pSectie)
{
    TDocument *d = ActivePage();
    if (!d)
        return;
    d->SetSection(pSectie);
    if (TSectie *s = d->ActieveSectie())
        emit ChangeSectieEvent(s);
}

void TDocGenerator::SetLijnHoogte(double pValue)
{
    if (TDocument *d = ActivePage())
        if (TSectie *s = d->ActieveSectie()) {
            s->SetLijnHoogteInCM(pValue);
            d->ArrangeSections();
        }
}

void TDocGenerator::SetAantalLijnen(int pValue)
{
    if (TDocument *d = ActivePage())
        if (TSectie *s = d->ActieveSectie()) {
            s->SetAantalLijnen(pValue);
            d->ArrangeSections();
        }
}

QStringList TDocGenerator::GetFonts()
{
    QStringList out;
    // Without a connection, after a failed call or with an unreadable stream the list is empty,
    // and the caller cannot tell which it was.
    if (!DM || !DM->DSConnection())
        return out;
    TDOSServerMethodsClient dos(DM->DSConnection(), false);
    std::unique_ptr<QIODevice> stream;
    qint64 size = 0;
    auto r = dos.D_GetFontList(stream, size);
    if (r && r->IsSuccess && stream) {
        QStringList lines;
        if (StreamToStringList(size, stream.get(), lines))
            out = lines;
    }
    return out;
}

void TDocGenerator::SaveDocument(TFDMemTable *pCDS)
{
    if (!CDSrgd)
        return;
    CDSrgd->Close();
    CDSrgd->ClearFields();
    auto fresh = NewTemplateRowTable();
    CDSrgd->CopyStructure(*fresh);
    CDSrgd->Open();
    if (TDocument *d = ActivePage())
        SaveDocumentRows(*d, *pCDS);
}

QString TDocGenerator::LoadFromRows()
{
    TDocument *d = ActivePage();
    if (!d)
        return QString();
    QString error;
    try {
        // CDSrg has to hold the rows before this is called. An exception becomes the returned
        // text, and the refresh below runs in either case, so the page shows whatever was read.
        error = LoadDocumentRows(*d, *CDSrg);
    } catch (const std::exception &e) {
        error = QStringLiteral("De layout kan niet gelezen worden. %1").arg(QString::fromUtf8(e.what()));
    }
    emit ChangeActiveDocument(d);
    d->ShowAllSections();
    m_active->RedrawNow();
    UpdateActions();
    return error;
}

QString TDocGenerator::ImportXmlFile(const QString &fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("Kan het bestand %1 niet lezen.").arg(fileName);
    // A layout file holds some hundreds of lines; a far larger file is none.
    constexpr qint64 kMaxLayoutFileBytes = 16ll << 20;
    // Checked before readAll, so a huge file is not taken into memory. 16 shifted left by 20 is
    // 16777216 bytes; shifting back gives the 16 shown in the message.
    if (f.size() > kMaxLayoutFileBytes)
        return QStringLiteral("Het bestand %1 is te groot voor een layout (meer dan %2 MB).")
            .arg(fileName)
            .arg(kMaxLayoutFileBytes >> 20);
    // Without a document line the sections go into the page that is active now; with none active,
    // nothing is read and no error is reported.
    TDocument *active = ActivePage();
    const QString error = ReadLayoutXml(DecodeLayoutFile(f.readAll()), active, [this]() -> TDocument * {
        return NewDocument() ? ActivePage() : nullptr;
    });
    if (TDocument *d = ActivePage()) {
        d->ShowAllSections();
        emit ChangeActiveDocument(d);
        m_active->RedrawNow();
    }
    UpdateActions();
    return error;
}

bool TDocGenerator::ExportXmlFile(const QString &fileName)
{
    TDocument *d = ActivePage();
    if (!d)
        return false;
    QFile f(fileName);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(EncodeLayoutFile(DocumentToXml(*d))) >= 0;
}

// ---- selection ----

void TDocGenerator::ClearSelection()
{
    // A selection is kept twice, in ActiveObjects and in the Selected flag that paint looks at.
    // ClearSelection, SelectObject and DeselectObject change both together; the resize frame goes
    // with the selection.
    m_editFrame = false;
    for (TSimpleDrawObject *o : ActiveObjects)
        o->Selected = false;
    ActiveObjects.clear();
    if (m_active)
        m_active->Changed();
    UpdateActions();
}

void TDocGenerator::SelectObject(TSimpleDrawObject *o)
{
    // Callers make sure the object is not selected yet; listed twice, it would move twice as far
    // in a drag.
    ActiveObjects.append(o);
    o->Selected = true;
    if (m_active)
        m_active->Changed();
}

void TDocGenerator::DeselectObject(TSimpleDrawObject *o)
{
    ActiveObjects.removeAll(o);
    o->Selected = false;
    if (m_active)
        m_active->Changed();
}

void TDocGenerator::SetActiveObject(TSimpleDrawObject *o)
{
    // Must come before ShowEditFrame, since it hides the frame. With null the method does little
    // more than clear.
    ClearSelection();
    if (o) {
        SelectObject(o);
        if (framedKind(o->Kode))
            ShowEditFrame(o);
        if (m_active) {
            m_active->SelectTreeItem(o);
            if (o->SectieObj && m_active->Doc->CurrentSectie != o->Sectie && o->SectieObj->Document == ActivePage())
                m_active->Doc->SetSection(o->Sectie);
        }
        emit ChangeActiveObject();
    }
    UpdateActions();
}

void TDocGenerator::ShowEditFrame(TSimpleDrawObject *o)
{
    if (!m_active)
        return;
    m_editFrame = true;
    // A copy of the object's rectangle on the page, so callers ask again after a move or a change
    // of size.
    m_editRect = m_active->ObjectRect(o);
    SyncOverlay();
}

bool TDocGenerator::EditFrameVisible() const
{
    return m_editFrame;
}

QRectF TDocGenerator::EditFrameRect() const
{
    return m_editRect;
}

void TDocGenerator::SyncOverlay()
{
    if (!m_active)
        return;
    QGraphicsScene *scene = m_active->Scene;
    // The overlay items are made when missing, that is at first use and after each RedrawNow.
    // Their z values of 1000 and 1001 keep them above the objects.
    if (!m_bandItem) {
        m_bandItem = scene->addRect(QRectF(), QPen(QColor(0xFF, 0, 0), 0.5, Qt::DotLine));
        m_bandItem->setZValue(1000);
    }
    if (!m_frameItem) {
        m_frameItem = scene->addRect(QRectF(), QPen(QColor(0x1E, 0x64, 0xC8), 0.6, Qt::DashLine));
        m_frameItem->setZValue(1001);
        // The eight grips of the resize frame.
        for (int i = 0; i < 8; ++i) {
            auto *grip = new QGraphicsRectItem(m_frameItem);
            grip->setBrush(QColor(0x1E, 0x64, 0xC8));
            grip->setPen(Qt::NoPen);
        }
    }
    m_bandItem->setVisible(m_band);
    m_bandItem->setRect(m_bandRect);
    m_frameItem->setVisible(m_editFrame);
    m_frameItem->setRect(m_editRect);
    const QRectF r = m_editRect;
    // Clockwise from the top left corner: 0 is that corner, 1 the middle of the top edge, up to 7
    // the middle of the left edge. MouseDown uses the same order and the switch in MouseMove
    // depends on it.
    const QPointF points[8] = {r.topLeft(), QPointF(r.center().x(), r.top()), r.topRight(), QPointF(r.right(), r.center().y()),
                               r.bottomRight(), QPointF(r.center().x(), r.bottom()), r.bottomLeft(), QPointF(r.left(), r.center().y())};
    const auto grips = m_frameItem->childItems();
    for (int i = 0; i < grips.size() && i < 8; ++i)
        static_cast<QGraphicsRectItem *>(grips[i])->setRect(QRectF(points[i] - QPointF(2, 2), QSizeF(4, 4)));
}

bool TDocGenerator::SelectionContains(const QPointF &p) const
{
    for (TSimpleDrawObject *o : ActiveObjects)
        if (m_active && m_active->ObjectRect(o).contains(p))
            return true;
    return false;
}

// ---- the mouse ----

void TDocGenerator::MouseDown(const QPointF &p, Qt::KeyboardModifiers shift)
{
    // A press is tried in a fixed order: put down a new object, take hold of a line, take the
    // resize frame, drag the selection, pick an object, and last start a band. The earlier cases
    // return, so each hides the ones after it.
    IsMouseDown = true;
    MyShiftState = shift;
    TDocument *d = ActivePage();
    if (!d)
        return;
    if (d->IsDrawing) {
        d->IsDrawing = false;
        if (DummyObject) {
            // Fetched first, because the next line moves DummyObject into the section, which owns
            // it from then on.
            TSectie *s = DummyObject->SectieObj;
            TSimpleDrawObject *placed = s->AddControl(std::move(DummyObject));
            emit NewObject(ActiveObject());
            if (auto *line = dynamic_cast<TLijnObj *>(placed)) {
                // IsEditing sends the moves that follow to Edit of the active line until MouseUp
                // ends it, so the line can be drawn out in the same press.
                line->Draw1 = false;
                line->Draw2 = true;
                d->IsEditing = true;
            }
            placed->Update(true);
        }
        IsMouseDown = false;
        UpdateActions();
        return;
    }
    if (auto *line = dynamic_cast<TLijnObj *>(ActiveObject());
        line && line->Hittest(m_active->ToSection(line->SectieObj, p))) {
        d->IsEditing = true;
        return;
    }
    // StartPos stays put as a corner of the band, while xAdj and yAdj follow the pointer: from 100
    // to 105 to 112 the objects move by 5 and then by 7.
    StartPos = p;
    xAdj = p.x();
    yAdj = p.y();
    if (m_editFrame && m_editRect.adjusted(-3, -3, 3, 3).contains(p)) {
        const QRectF r = m_editRect;
        const QPointF points[8] = {r.topLeft(), QPointF(r.center().x(), r.top()), r.topRight(), QPointF(r.right(), r.center().y()),
                                   r.bottomRight(), QPointF(r.center().x(), r.bottom()), r.bottomLeft(), QPointF(r.left(), r.center().y())};
        // 8 means the frame as a whole and stands unless a grip is hit. Where grips overlap on a
        // small frame, the one with the highest number wins.
        m_grip = 8;
        for (int i = 0; i < 8; ++i)
            if (QRectF(points[i] - QPointF(3, 3), QSizeF(6, 6)).contains(p))
                m_grip = i;
        // MouseMove works from these two starting values each time, so limits applied along the
        // way do not add up over the drag.
        m_gripStart = p;
        m_gripFrom = m_editRect;
        return;
    }
    const bool ctrl = shift.testFlag(Qt::ControlModifier);
    if (!ctrl) {
        // A press inside the selection keeps it, so that several objects can be dragged together.
        if (SelectionContains(p))
            return;
        ClearSelection();
    }
    // Runs backwards, since the object painted last lies on top. The test comes before the
    // decrement: a size of 3 visits 2, 1 and 0, and with a size of 0 the body is not entered.
    for (auto si = d->ActiveSections.size(); si-- > 0;) {
        const auto &objects = d->ActiveSections[si]->Objects();
        for (auto oi = objects.size(); oi-- > 0;) {
            TSimpleDrawObject *o = objects[oi].get();
            const QRectF r = m_active->ObjectRect(o);
            if (r.isNull() || !r.contains(p))
                continue;
            if (ctrl) {
                if (ActiveObjects.contains(o))
                    DeselectObject(o);
                else
                    SelectObject(o);
                emit ChangeActiveObject();
            } else {
                SetActiveObject(o);
            }
            UpdateActions();
            return;
        }
    }
    // Nothing was hit, so a band starts. With Control down the earlier selection is still there
    // and the band adds to it.
    m_band = true;
    m_bandRect = QRectF(StartPos, QSizeF(1, 1));
    SyncOverlay();
}

void TDocGenerator::MouseMove(const QPointF &p)
{
    TDocument *d = ActivePage();
    if (!d)
        return;
    if (d->IsDrawing) {
        TSimpleDrawObject *o = DummyObject.get();
        if (!o)
            return;
        o->SetLocalPosition(m_active->ToSection(o->SectieObj, p));
        if (framedKind(o->Kode))
            ShowEditFrame(o);
        m_active->Changed();
        emit ChangeActiveObject();
    } else if (d->IsEditing) {
        if (auto *line = dynamic_cast<TLijnObj *>(ActiveObject())) {
            line->Edit(m_active->ToSection(line->SectieObj, p), QRectF());
            emit ChangeActiveObject();
        }
    } else if (IsMouseDown && m_grip >= 0) {
        const QPointF delta = p - m_gripStart;
        QRectF r = m_gripFrom;
        switch (m_grip) {
        case 0: r.setTopLeft(r.topLeft() + delta); break;
        case 1: r.setTop(r.top() + delta.y()); break;
        case 2: r.setTopRight(r.topRight() + delta); break;
        case 3: r.setRight(r.right() + delta.x()); break;
        case 4: r.setBottomRight(r.bottomRight() + delta); break;
        case 5: r.setBottom(r.bottom() + delta.y()); break;
        case 6: r.setBottomLeft(r.bottomLeft() + delta); break;
        case 7: r.setLeft(r.left() + delta.x()); break;
        default: r.translate(delta); break;
        }
        if (r.width() < 2)
            r.setWidth(2);
        if (r.height() < 2)
            r.setHeight(2);
        // For an image the height follows from the new width: a frame of 100 by 50 pulled to 160
        // wide becomes 80 high.
        TSimpleDrawObject *o = ActiveObject();
        if (o && o->Kode == 3 && m_grip != 8 && m_gripFrom.height() > 0)
            r.setHeight(r.width() * m_gripFrom.height() / m_gripFrom.width()); // images keep their proportions
        // Only the frame changes while dragging; the object takes the new size in ApplyEditFrame
        // when the button comes up.
        m_editRect = r;
        SyncOverlay();
    } else if (IsMouseDown) {
        if (m_band) {
            // Normalizing lets the band grow in any direction: from (50, 50) to (20, 30) it
            // becomes a rectangle at (20, 30) of 30 by 20.
            m_bandRect = QRectF(StartPos, p).normalized();
            if (m_bandRect.width() < 1)
                m_bandRect.setWidth(1);
            if (m_bandRect.height() < 1)
                m_bandRect.setHeight(1);
            SyncOverlay();
        } else if (!ActiveObjects.isEmpty() && !MyShiftState.testFlag(Qt::ControlModifier)) {
            for (TSimpleDrawObject *o : ActiveObjects)
                MoveObjectBy(o, p.x() - xAdj, p.y() - yAdj);
            xAdj = p.x();
            yAdj = p.y();
        }
    }
}

void TDocGenerator::MoveObjectBy(TSimpleDrawObject *o, double dx, double dy)
{
    o->Xpos += PtToCm(dx);
    // With a line number other than 0 the object stays on its line: only Xpos follows the pointer.
    if (o->Lijn() == 0)
        o->Ypos += PtToCm(dy);
    o->Update(false);
    if (m_editFrame && m_active)
        ShowEditFrame(o);
    if (ActiveObjects.size() == 1)
        emit ChangeActiveObject();
}

void TDocGenerator::MouseUp(const QPointF &)
{
    IsMouseDown = false;
    TDocument *d = ActivePage();
    if (m_grip >= 0) {
        m_grip = -1;
        ApplyEditFrame();
    }
    if (d) {
        const bool wasEditing = d->IsEditing || d->IsDrawing;
        d->IsEditing = false;
        d->IsDrawing = false;
        if (wasEditing)
            UpdateActions();
        if (m_band) {
            m_band = false;
            bool added = false;
            for (TSectie *s : d->ActiveSections) {
                for (const auto &o : s->Objects()) {
                    const QRectF r = m_active->ObjectRect(o.get());
                    // Overlapping the band is enough, an object need not lie inside it. Objects
                    // already chosen are passed over, so they are not listed twice.
                    if (r.isNull() || !RectsOverlap(r, m_bandRect) || ActiveObjects.contains(o.get()))
                        continue;
                    SelectObject(o.get());
                    added = true;
                }
            }
            SyncOverlay();
            if (added) {
                if (ActiveObjects.size() == 1 && framedKind(ActiveObjects[0]->Kode))
                    ShowEditFrame(ActiveObjects[0]);
                UpdateActions();
                emit ChangeActiveObject();
            }
        }
    }
    MyShiftState = {};
}

void TDocGenerator::ApplyEditFrame()
{
    TSimpleDrawObject *o = ActiveObject();
    if (!o || !m_active)
        return;
    // The frame is in page points, and ReadFromRect gets it relative to the section. The frame is
    // then taken from the object again, so it shows the size the object settled on.
    o->ReadFromRect(m_editRect.translated(-m_active->Doc->SectionOrigin(o->SectieObj)));
    ShowEditFrame(o);
    emit ChangeActiveObject();
}

void TDocGenerator::TreeChanged(TDocView *v)
{
    // The selection belongs to the active view, so changes in another view's tree are ignored.
    if (v != m_active)
        return;
    QTreeWidgetItem *item = v->Tree->currentItem();
    if (!item || !item->parent()) {
        v->Doc->ShowAllSections();
        return;
    }
    if (item->data(0, kObjectRole).isValid()) {
        TSimpleDrawObject *o = v->ObjectOf(item);
        if (!o)
            return;
        v->Doc->SetSection(item->parent()->data(0, Qt::UserRole).toString());
        SetActiveObject(o);
    } else {
        SelectSectie(item->data(0, Qt::UserRole).toString());
    }
}

void TDocGenerator::TreeDrop(TDocView *v, QTreeWidgetItem *source, QTreeWidgetItem *target)
{
    if (v != m_active || !target || !target->parent())
        return;
    TSimpleDrawObject *o = v->ObjectOf(source);
    if (!o)
        return;
    // Onto a section: appended to it; onto an object: in that object's section, at its place.
    TSimpleDrawObject *before = v->ObjectOf(target);
    QTreeWidgetItem *sectionItem = before ? target->parent() : target;
    // An object item whose object is gone would be taken for a section; its parent is not the
    // root, so it stops here.
    if (sectionItem->parent() != v->Tree->topLevelItem(0))
        return;
    const QString code = sectionItem->data(0, Qt::UserRole).toString();
    ClearSelection(); // rebuilds the tree: source and target are not used past here
    if (!v->Doc->DropObject(o, code, before))
        return;
    // The items are new after this, hence the section is looked up again by its code to unfold it.
    v->RebuildTree();
    if (QTreeWidgetItem *item = v->SectionItem(code))
        item->setExpanded(true);
    UpdateActions();
}
