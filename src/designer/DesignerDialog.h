#pragma once

// The designer's small dialogs: made at their designed size times the user's scale, with
// the scale panel Panelscale filling them. Escape (on its release) cancels; F12 confirms
// when MayConfirm allows it.

#include "ScaledDialog.h"

class TDesignerDialog : public ksb::ui::EntryDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDesignerDialog)
public:
    TDesignerDialog(QWidget *owner, const char *name, const QString &caption, int width, int height, bool fixed);

    QWidget *Panelscale; // the scale panel, by the designer's name
};
