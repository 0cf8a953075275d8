#pragma once

// The placeholders of the reminders, as a tree; a double click inserts the chosen
// placeholder at the caret of the text being edited and leaves the help open.

#include <QDialog>
#include <QPointer>

class QPlainTextEdit;
class QTreeWidget;
class QTreeWidgetItem;

class TKSB9055cForm : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB9055cForm)
public:
    explicit TKSB9055cForm(QWidget *owner);

    void TVHelpDblClick(QTreeWidgetItem *item);

    QPointer<QPlainTextEdit> CallbackMemo;
    int Modus = 0;
    QTreeWidget *TVHelp;
};
