/*
 * Builds the designer's dialogs on the entry dialog, exposing its scale panel as Panelscale and
 * installing the key-up preview.
 */
#include "DesignerDialog.h"

#include "WindowKit.h"

TDesignerDialog::TDesignerDialog(QWidget *owner, const char *name, const QString &caption, int width, int height,
                                 bool fixed)
    : ksb::ui::EntryDialog(owner, name, caption, width, height, {}, fixed), Panelscale(PANELscale)
{
    Panelscale->setObjectName(QStringLiteral("Panelscale"));
    ksb::ui::installKeyUpPreview(this);
}
