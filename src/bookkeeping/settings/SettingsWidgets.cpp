/*
 * Creates the controls of the settings windows and ties list grids to their in-memory tables and
 * commands. Most plain controls come from named(), which makes the widget a child of the given
 * parent, so Qt deletes it with that parent. For a list, grid() joins a view to a table,
 * listCommand() hangs actions on that view, and placeCursor() moves the table's cursor first and
 * then lets the view follow through showCursor(). No state is kept here: the current record lives
 * in the table.
 */
#include "SettingsWidgets.h"

#include "GridStyle.h"
#include "NamedControls.h"
#include "ReportFailure.h"
#include "QV5Controls.h"
#include "WindowKit.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTableView>

namespace ksb::settings {

QGroupBox *group(QWidget *parent, const char *name, const QString &title)
{
    auto *g = named<QGroupBox>(parent, name);
    g->setTitle(title);
    return g;
}

QPushButton *button(QWidget *parent, const char *name, const QString &text)
{
    return ksb::ui::plainButton(parent, name, text);
}

QRadioButton *radio(QWidget *parent, const char *name, const QString &text)
{
    auto *r = named<QRadioButton>(parent, name);
    r->setText(text);
    return r;
}

QCheckBox *check(QWidget *parent, const char *name, const QString &text)
{
    auto *c = named<QCheckBox>(parent, name);
    c->setText(text);
    return c;
}

QComboBox *combo(QWidget *parent, const char *name, const QStringList &items)
{
    QComboBox *c = named<TCombobox>(parent, name);
    c->addItems(items);
    return c;
}

TTMSFNCEdit *textEdit(QWidget *parent, const char *name)
{
    return named<TTMSFNCEdit>(parent, name);
}

TTMSFNCEdit *numberEdit(QWidget *parent, const char *name, int decimals)
{
    auto *e = named<TTMSFNCEdit>(parent, name);
    // The number of decimals picks the edit type: 2 gives etSignedFloat, 0 gives etNumeric.
    e->SetEditType(decimals > 0 ? etSignedFloat : etNumeric);
    e->SetPrecision(decimals);
    e->setAlignment(Qt::AlignRight);
    e->setMaximumWidth(120);
    return e;
}

TTMSFNCEdit *accountEdit(QWidget *parent, const char *name)
{
    auto *e = named<TTMSFNCEdit>(parent, name);
    // The pattern also accepts an empty text, so a field can be cleared; the edit owns the
    // validator and deletes it.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), e));
    e->setMaxLength(6);
    e->setMaximumWidth(120);
    return e;
}

QTableView *grid(QWidget *parent, const char *name, ksb::memtable::TFDMemTable *table,
                 const QList<ksb::memtable::TableColumn> &columns)
{
    // The model and the cursor handling get the same table, so a row chosen in the view is a
    // record of the data it shows.
    auto *view = ksb::ui::cursorGrid(parent, name, new ksb::memtable::TableModel(table, columns, nullptr), table);
    StyleGrid(view);
    return view;
}

void placeCursor(QTableView *grid, ksb::memtable::TFDMemTable &table, int position)
{
    if (!table.Active())
        return;
    // -1 is tested before SetRecNo, so it goes straight to the first record. Position 7 in a list
    // where record 7 can't be reached makes SetRecNo return false, and the cursor falls back to
    // the first.
    if (position == -9999)
        table.Last();
    else if (position == -1 || !table.SetRecNo(position))
        table.First();
    grid->resizeColumnsToContents();
    showCursor(grid, table);
}

bool dialogKey(QDialog *dialog, const QKeyEvent *event, const std::function<bool()> &check)
{
    if (event->key() == Qt::Key_Escape) {
        dialog->reject();
        return true;
    }
    if (event->key() == Qt::Key_F12) {
        // A failed check leaves the dialog open, but the key still counts as handled.
        if (check())
            dialog->accept();
        return true;
    }
    return false;
}

QAction *listCommand(QTableView *grid, QPushButton *button, const char *name, const QString &text,
                     const QKeySequence &key, const std::function<void()> &run)
{
    // The window is looked up once, here, so the grid must already sit in its final window when
    // the command is added; failures are reported on that widget later.
    QWidget *window = grid->window();
    const auto go = [window, run] { ksb::session::runReportingFailure(run, window); };
    auto *action = new QAction(text, grid);
    action->setObjectName(QString::fromLatin1(name));
    if (!key.isEmpty()) {
        action->setShortcut(key);
        // With the window context the key works while the focus is on another control of the same
        // window, not just in the grid.
        action->setShortcutContext(Qt::WindowShortcut);
    }
    grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    grid->addAction(action);
    // The grid is the context of both connections, so they end when it is destroyed. The lambda
    // holds its own copy of run.
    QObject::connect(action, &QAction::triggered, grid, go);
    if (button)
        QObject::connect(button, &QPushButton::clicked, grid, go);
    return action;
}

void showCursor(QTableView *grid, const ksb::memtable::TFDMemTable &table)
{
    ksb::ui::showCursorRow(grid, table);
}

} // namespace ksb::settings
