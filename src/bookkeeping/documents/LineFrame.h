#pragma once

// What the entry windows' line frames share: a frame edits one detail of a document or of
// one of its journal lines in the host's bottom pane, makes its own remote calls and tells
// the host through OnClose that it is done (after a save or a cancel). The host shows it,
// hands it every key released while it is shown, and takes it away again on OnClose.

#include <QWidget>

#include <functional>

class QKeyEvent;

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

protected:
    void FireClose()
    {
        if (OnClose)
            OnClose(this);
    }
};
