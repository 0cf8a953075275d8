#pragma once

// The frame of a window that follows the user's scale: its one content panel PANELscale
// fills it without margins, holds its controls and is drawn at the user's scale on every
// resize.

#include <QDialog>

namespace ksb::ui {

// The window's one content panel (PANELscale unless the window names it otherwise),
// filling it without margins; the panel holds the window's controls and carries the
// user's scale (applyUserScale on every resize).
QWidget *scalePanel(QWidget *window, const QString &name = QStringLiteral("PANELscale"));

class ScaledDialog : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ScaledDialog)
public:
    // A frame that the window names, titles and sizes itself.
    explicit ScaledDialog(QWidget *owner, Qt::WindowFlags flags = {});
    // A frame named and titled, made at its designed size times the user's scale; a fixed
    // one keeps that size.
    ScaledDialog(QWidget *owner, const char *name, const QString &caption, int width, int height,
                 Qt::WindowFlags flags = {}, bool fixed = false);

    QWidget *PANELscale;

protected:
    void resizeEvent(QResizeEvent *event) override;
};

// A scaled dialog of entry: Escape cancels on its release (the press is left alone, so it
// does not cancel early), F12 confirms when MayConfirm allows it. With the key-up preview
// both work from any field.
class EntryDialog : public ScaledDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EntryDialog)
public:
    using ScaledDialog::ScaledDialog;

protected:
    virtual bool MayConfirm() { return true; }
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
};

} // namespace ksb::ui
