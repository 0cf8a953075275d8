#pragma once

// The layout designer's engine: one document per tab of the window's tab widget, each
// shown as a tree of sections and objects beside the page on a QGraphicsScene (one scene
// unit is one point; the zoom is the view's scale). The engine keeps the selection, runs
// the mouse protocol on the page (pick, Ctrl-click, rubber band, drag, resize frame,
// placing new objects, dragging line ends), the clipboard, and the named actions the
// window binds its controls to.
//
// A descendant supplies the kind of document and its open and save-as commands.
// Errors: actions report nothing themselves except the XML import (a message naming why
// it stopped); the descendant reports its server failures.

#include "DocModel.h"
#include "DocPaint.h"
#include "QVAction.h"

#include <QGraphicsView>
#include <QObject>
#include <QPixmap>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QGraphicsRectItem;
class QGraphicsScene;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TDMForm;
class TDocGenerator;

namespace ksb::memtable {
class TFDMemTable;
}

// The page of one document: routes the mouse, in page points, to the engine.
class TPageView : public QGraphicsView {
    Q_OBJECT
public:
    TPageView(TDocGenerator *engine, QGraphicsScene *scene, QWidget *parent);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    TDocGenerator *m_engine; // not owned
};

// One open document with its tab: the model, the tree and the drawn page.
class TDocView {
public:
    TDocView(TDocGenerator *engine, std::unique_ptr<TDocument> doc);
    ~TDocView();
    TDocView(const TDocView &) = delete;
    TDocView &operator=(const TDocView &) = delete;

    std::unique_ptr<TDocument> Doc;
    QWidget *Tab;         // owned here until the tab widget takes it
    QTreeWidget *Tree;    // child of Tab
    TPageView *View;      // child of Tab
    QGraphicsScene *Scene;

    // An object's control on the page, in points.
    QRectF ObjectRect(const TSimpleDrawObject *o) const;
    // Where and with what text an object is drawn on this page.
    TDrawContext DrawContextOf(const TSimpleDrawObject *o) const;
    // A page point in the coordinates of a section's area.
    QPointF ToSection(const TSectie *s, const QPointF &page) const;
    void SetSchaal(double schaal);
    double Schaal() const { return m_schaal; }
    // Redraws the page (soon) and the tree (now).
    void Changed();
    void RedrawNow();
    void RebuildTree();
    // Widens the tree so that its names show whole.
    void FitTreeToNames();
    void SelectTreeItem(const TSimpleDrawObject *o);
    QTreeWidgetItem *SectionItem(const QString &code) const;
    // The object a tree item shows, when the document still holds it.
    TSimpleDrawObject *ObjectOf(const QTreeWidgetItem *item) const;
    // An item of the tree dropped onto another.
    void DropItem(QTreeWidgetItem *source, QTreeWidgetItem *target);
    // The picture of a dossier image, fetched once.
    QPixmap Picture(TBitmapObj *o);

private:
    TDocGenerator *m_engine; // not owned
    double m_schaal = 1;
    bool m_pending = false;
    bool m_fillingTree = false;
    bool m_inTreeEvent = false;
    std::map<QString, QPixmap> m_pictures;
    friend class TDocGenerator;
};

class TDocGenerator : public QObject {
    Q_OBJECT
public:
    TDocGenerator(QTabWidget *pPaginaControl, ksb::memtable::TFDMemTable *pCDS, TDMForm *dm);
    ~TDocGenerator() override;

    // Registers every action; a descendant calls this first, then adds its own.
    virtual void CreateActions();
    virtual std::unique_ptr<TDocument> CreateDocument() = 0;
    virtual void OpenDocument(QObject *sender) = 0;
    virtual void SaveDocumentAs(QObject *sender) = 0;
    // Empties pCDS and writes the active document's rows into it.
    virtual void SaveDocument(ksb::memtable::TFDMemTable *pCDS);

    bool NewDocument();
    TDocument *ActivePage() const;
    TDocView *ActiveView() const { return m_active; }
    TDocView *ViewOf(const TDocument *doc) const;
    int DocumentCount() const { return int(PageList.size()); }
    void SetActivePage(TDocView *v);
    void ChangeDoc(int pPageIndex);
    // Closes the active document; with unsaved changes it asks first. False when kept.
    bool CloseDoc();
    // Asks about every document with unsaved changes; false when the user keeps one.
    bool MayClose();

    void ExcecuteAction(const QString &pAction, QObject *pSender);
    void AddControl(const QString &pAction, QObject *pSender);
    void EnableActions();
    void DisableActions();
    void UpdateActions();
    TQVActionList MyActionList;

    void SelectSectie(const QString &pSectie);
    void SetLijnHoogte(double pValue);
    void SetAantalLijnen(int pValue);
    QStringList GetFonts();
    // The template rows (CDSrg) into the active document; empty when loaded, else why not
    // (the document then stays as it was).
    QString LoadFromRows();
    // Reads a layout file into a new document; the reason when it stopped (empty: done).
    // A file of more than 16 MB is not read.
    QString ImportXmlFile(const QString &fileName);
    bool ExportXmlFile(const QString &fileName);

    // The mouse on the page, in page points.
    void MouseDown(const QPointF &p, Qt::KeyboardModifiers shift);
    void MouseMove(const QPointF &p);
    void MouseUp(const QPointF &p);

    TSimpleDrawObject *ActiveObject() const { return ActiveObjects.size() == 1 ? ActiveObjects[0] : nullptr; }
    void SetActiveObject(TSimpleDrawObject *o);
    void ClearSelection();
    void SelectObject(TSimpleDrawObject *o);
    void DeselectObject(TSimpleDrawObject *o);
    void ShowEditFrame(TSimpleDrawObject *o);
    bool EditFrameVisible() const;
    QRectF EditFrameRect() const;

    TDrawList ActiveObjects;
    // What "Copy" took: copies of the objects, so that a deleted object or a closed
    // document still pastes.
    std::vector<std::unique_ptr<TSimpleDrawObject>> Copylist;
    std::unique_ptr<TSimpleDrawObject> DummyObject;
    quint32 FFColor = 0xFF000000u;
    quint32 FBcolor = 0xFFFFFFFFu;
    QList<quint32> UsedColorList;
    std::unique_ptr<ksb::memtable::TFDMemTable> CDSrg;
    ksb::memtable::TFDMemTable *CDSrgd; // the window's
    TDMForm *DM;                        // not owned; may be null in tests without a session

    QTabWidget *PageControl; // the window's

    // The colour picker frame: its colour is applied live without joining the used ones.
    QObject *ColorFrame = nullptr;
    std::function<quint32()> ColorFrameColor;

signals:
    void ChangeActiveDocument(TDocument *doc);
    void ChangeSectieEvent(TSectie *s);
    void ChangeActiveObject();
    void NewObject(TSimpleDrawObject *o);
    void ColorsChange();

protected:
    std::vector<std::unique_ptr<TDocView>> PageList;

private:
    friend class TDocView;
    void ApplyEditFrame();
    void MoveObjectBy(TSimpleDrawObject *o, double dx, double dy);
    bool SelectionContains(const QPointF &p) const;
    void Toevoegen(QObject *sender);
    void Paste();
    void DeleteItems();
    void Align(bool horizontal);
    void ChangeSectieAction(QObject *sender);
    void ApplyColor(QObject *sender, bool foreground);
    void TreeChanged(TDocView *v);
    void TreeDrop(TDocView *v, QTreeWidgetItem *source, QTreeWidgetItem *target);
    QRectF &EditRect() { return m_editRect; }

    TDocView *m_active = nullptr;
    QPointF StartPos;
    double xAdj = 0, yAdj = 0;
    bool IsMouseDown = false;
    Qt::KeyboardModifiers MyShiftState;
    bool m_band = false;
    QRectF m_bandRect;
    bool m_editFrame = false;
    QRectF m_editRect;
    int m_grip = -1; // the resize frame's grip being dragged; 8: the frame moves
    QPointF m_gripStart;
    QRectF m_gripFrom;
    QGraphicsRectItem *m_bandItem = nullptr;
    QGraphicsRectItem *m_frameItem = nullptr;
    void SyncOverlay();
    friend class TRappelGenerator;
};
