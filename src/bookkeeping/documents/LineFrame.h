#pragma once

// What the entry windows' line frames share: a frame edits one detail of a document or of
// one of its journal lines in the host's bottom pane, makes its own remote calls and tells
// the host through OnClose that it is done (after a save or a cancel). The host shows it,
// hands it every key released while it is shown, and takes it away again on OnClose.

#include <QWidget>

#include <functional>

class QKeyEvent;
class QStackedWidget;
class QTableView;
class TDMForm;
class TDOCInfo;

namespace ksb::memtable {
class TFDMemTable;
}

class TLineFrame : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    // Fired when the frame is done; the host assigns it once.
    std::function<void(TLineFrame *sender)> OnClose;

    // A key released while the frame is shown; true when the frame acted on it.
    virtual bool FrameKey(QKeyEvent *event) = 0;
    // The height of the host's bottom pane while the frame is shown.
    virtual int PaneHeight() const { return height(); }

    // How a host shows the frame: placed on its frame page `page` of the bottom pane
    // `bottom` at the pane height (scrolling where the window is lower), then filled by `stelIn`, shown and focused on `focus`
    // (the frame itself when none).
    void PlaceOn(QWidget *page, QStackedWidget *bottom);
    void Present(const std::function<void()> &stelIn, QWidget *focus);
    // Gives the bottom pane `bottom` the height `paneHeight` where its window has room
    // and lets it give way on a small screen, the frame then scrolling in it.
    static void FitPane(QStackedWidget *bottom, int paneHeight);
    // Makes the window of `bottom` as high as it asks for, within its screen.
    static void GrowWindowFor(QWidget *bottom);
    QSize sizeHint() const override;

private:
    int m_paneHeight = -1; // the pane height of the frame's first showing

protected:
    void FireClose()
    {
        if (OnClose)
            OnClose(this);
    }
    // Reads the list `list` of a document's parts (B_DOC_GetD with `info`) into `table`,
    // which is closed first; false, leaving it closed, when the server reported no
    // success or sent no such list.
    static bool LeesDeel(TDMForm *dm, TDOCInfo &info, const QString &list, ksb::memtable::TFDMemTable &table);
    // Puts the cursor of `table` and `grid` on record `recNo`, the first one when that
    // record does not exist.
    static void NaarRij(ksb::memtable::TFDMemTable &table, QTableView *grid, int recNo);
    // The keys of a frame with one Ok: F12 runs `save` (only while `ok` is enabled when one
    // is given), Escape closes the frame. True when the key was one of the two.
    bool OkOfSluiten(QKeyEvent *event, const QWidget *ok, const std::function<void()> &save);
};
