#pragma once

// "Parameters Rappels": the variables a reminder template may show, in groups. A
// double-click on a variable puts its name (without "#") into the caller's edit and closes
// the window.

#include "DesignerDialog.h"

#include <QPointer>

class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

class TKSB9310Form : public TDesignerDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB9310Form)
public:
    explicit TKSB9310Form(QWidget *owner = nullptr);

    QTreeWidget *TVHelp;
    int Modus = 0;
    QPointer<QLineEdit> CallbackEdit; // the caller's; not owned

    // The variable an item names ("NAAM" for "#NAAM : ..."); empty for a group.
    static QString VariableOf(const QString &itemText);
    // Puts the variable of the item into CallbackEdit and closes.
    void Choose(QTreeWidgetItem *item);

protected:
    bool MayConfirm() override { return Modus == 1; }
};
