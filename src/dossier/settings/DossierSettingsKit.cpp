/*
 * Shared building blocks for the settings windows: the dialog base, grids tied to a memory table,
 * buttons, key handling and a table read. Windows agree here on their results, 1 for accepted and
 * 2 for cancelled, and on acting when a key is released. Buttons run their action through
 * runReportingFailure, so an action may simply throw. placeRow and onRow keep to one convention,
 * records numbered from 1 and grid rows from 0.
 */
#include "DossierSettingsKit.h"

#include "DMForm.h"

#include "ClientVar.h"
#include "DosServerMethods.h"
#include "GridStyle.h"
#include "NamedControls.h"
#include "ReportFailure.h"
#include "TFDJSONDataSets.h"
#include "WindowKit.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

// The icons of the windows live in this static library's resources.
static void initIcons()
{
    // Resources in a static library can be left out at link time unless they are initialised
    // explicitly, and the icons would then not be found. The macro may not be used inside a
    // namespace, hence this function at file level.
    Q_INIT_RESOURCE(dossiersettings);
}

namespace ksb::dossiersettings {

TScaledDialog::TScaledDialog(QWidget *owner, const char *name, const QString &caption, int width, int height,
                             Qt::WindowFlags flags)
    : ksb::ui::ScaledDialog(owner, name, caption, width, height, flags)
{
    // Done in the base constructor, so the icons are registered before a derived window creates
    // its icon buttons.
    initIcons();
}

// The model reads from the given table, which must therefore outlive the grid. A negative
// stretchColumn leaves the column widths alone.
QTableView *settingsGrid(QWidget *parent, const char *name, ksb::memtable::TFDMemTable *table,
                         const QList<ksb::memtable::TableColumn> &columns, int stretchColumn)
{
    auto *view = ksb::ui::cursorGrid(parent, name, new ksb::memtable::TableModel(table, columns, nullptr), table);
    view->verticalHeader()->hide();
    StyleGrid(view);
    if (stretchColumn >= 0)
        view->horizontalHeader()->setSectionResizeMode(stretchColumn, QHeaderView::Stretch);
    return view;
}

// Position -9999 means the last record and -1 the first; any other value is a record number, with
// the first record as fallback when SetRecNo refuses it. Record 3 then selects grid row 2. A
// closed or empty table is left untouched.
void placeRow(QTableView *grid, ksb::memtable::TFDMemTable &table, int position)
{
    if (!table.Active() || table.IsEmpty())
        return;
    if (position == -9999)
        table.Last();
    else if (position == -1 || !table.SetRecNo(position))
        table.First();
    grid->setCurrentIndex(grid->model()->index(table.RecNo() - 1, 0));
}

bool onRow(const ksb::memtable::TFDMemTable &table)
{
    return table.Active() && !table.IsEmpty() && table.RecNo() >= 1;
}

QPushButton *textButton(QWidget *parent, const char *name, const QString &text, const std::function<void()> &run)
{
    QPushButton *b = ksb::ui::plainButton(parent, name, text);
    // The button is also the context object, so the connection ends with it. Its window is looked
    // up at the click, not when the button is made.
    QObject::connect(b, &QPushButton::clicked, b, [b, run] { ksb::session::runReportingFailure(run, b->window()); });
    return b;
}

QPushButton *iconButton(QWidget *parent, const char *name, const QString &icon, const QString &hint,
                        const std::function<void()> &run)
{
    QPushButton *b = textButton(parent, name, QString(), run);
    b->setIcon(QIcon(QStringLiteral(":/dossiersettings/icons/") + icon));
    b->setIconSize(QSize(24, 24));
    b->setToolTip(hint);
    return b;
}

void okCancelButtons(QDialog *dialog, QVBoxLayout *layout, QPushButton *&ok, QPushButton *&cancel,
                     const QString &cancelText)
{
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    ok = named(new QPushButton(QStringLiteral("Ok"), dialog), "BTNok");
    cancel = named(new QPushButton(cancelText, dialog), "BTNcancel");
    for (QPushButton *b : {ok, cancel}) {
        ksb::ui::makePlainButton(b);
        row->addWidget(b);
    }
    layout->addLayout(row);
    QObject::connect(ok, &QPushButton::clicked, dialog, [dialog] { dialog->done(1); });
    QObject::connect(cancel, &QPushButton::clicked, dialog, [dialog] { dialog->done(2); });
}

// F12 counts as handled even when the check fails: the dialog stays open and the key goes no
// further. Escape skips the check.
bool dialogKey(QDialog *dialog, const QKeyEvent *release, const std::function<bool()> &check)
{
    if (release->key() == Qt::Key_Escape) {
        dialog->done(2);
        return true;
    }
    if (release->key() == Qt::Key_F12) {
        if (check())
            dialog->done(1);
        return true;
    }
    return false;
}

// QDialog would close on the press of Escape with its own result 0. Swallowing the press leaves
// the closing to the release handler.
bool swallowDialogKey(const QKeyEvent *press)
{
    return press->key() == Qt::Key_Escape;
}

// A refusal, a missing set and an exception all give false without a message, and the table is
// then left closed; the caller decides what to tell the user.
bool readDossierTable(TDMForm *dm, ksb::memtable::TFDMemTable &into, const QString &table, const QString &where,
                      const QString &order)
{
    into.Close();
    try {
        TDOSServerMethodsClient proxy(dm->DSConnection(), false);
        std::unique_ptr<TResult> result;
        auto sets = proxy.D_Open_aTBL(table, QStringLiteral("*"), where, order, -1, -1, result);
        auto *rows = result && result->IsSuccess && sets ? sets->GetDataSet(QStringLiteral("TBL")) : nullptr;
        if (!rows)
            return false;
        into.AppendData(std::move(*rows));
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

} // namespace ksb::dossiersettings
