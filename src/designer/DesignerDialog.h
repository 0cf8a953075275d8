#pragma once

// The designer's small dialogs: made at their designed size times the user's scale, with
// the scale panel Panelscale filling them. Escape (on its release) cancels; F12 confirms
// when MayConfirm allows it.

#include <QDialog>

class TDesignerDialog : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDesignerDialog)
public:
    TDesignerDialog(QWidget *owner, const char *name, const QString &caption, int width, int height, bool fixed);

    QWidget *Panelscale;

protected:
    virtual bool MayConfirm() const { return true; }
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
};
