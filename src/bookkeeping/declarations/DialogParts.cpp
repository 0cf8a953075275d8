/*
 * Builds the controls that the creation dialogs and listing windows share and ties them to
 * callbacks and tables. No state is kept here: the controls returned have no parent yet and come
 * under a window when the caller's layout takes them in. A grid needs its model before FollowRow
 * is called, because the connection is made on the selection model that comes with it.
 */
#include "DialogParts.h"

#include "BookingLines.h"
#include "ClientVar.h"
#include "MemTable.h"
#include "MiscFunctions.h"
#include "Presenter.h"
#include "ReportFailure.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

namespace ksb::declarations {

QSpinBox *CalendarYearField()
{
    auto *year = new QSpinBox;
    year->setObjectName(QStringLiteral("EDjaar"));
    // The range also lifts the spin box's initial 0 to 1950, so a caller sets the year it wants
    // shown.
    year->setRange(1950, 2050);
    return year;
}

QComboBox *DocumentStatusChoice()
{
    return ksb::session::NamedCombo(
        "CBstatus", {QStringLiteral("Definitief Geboekte Documenten"), QStringLiteral("Alle Documenten")});
}

// The connections hold copies of both callbacks, but whatever those capture by reference or
// pointer must live as long as the dialog.
CreationButtons MakeCreationButtons(QDialog *dialog, const QString &okText, const char *cancelName,
                                    const std::function<void()> &controle, const std::function<void()> &opmaken)
{
    CreationButtons b{new QPushButton(QStringLiteral("Voorafgaande Controle")), new QPushButton(okText),
                      new QPushButton(QStringLiteral("Annuleren"))};
    b.controle->setObjectName(QStringLiteral("BTNcontrole"));
    b.ok->setObjectName(QStringLiteral("BTNok"));
    b.cancel->setObjectName(QLatin1String(cancelName));
    QObject::connect(b.controle, &QPushButton::clicked, dialog,
                     [dialog, controle] { ksb::session::runReportingFailure(controle, dialog); });
    QObject::connect(b.ok, &QPushButton::clicked, dialog,
                     [dialog, opmaken] { ksb::session::runReportingFailure(opmaken, dialog); });
    // 2 is neither QDialog::Accepted (1) nor QDialog::Rejected (0), so a caller can tell this
    // button from both.
    QObject::connect(b.cancel, &QPushButton::clicked, dialog, [dialog] { dialog->done(2); });
    return b;
}

QHBoxLayout *DialogButtonRow(QPushButton *first, QPushButton *ok, QPushButton *cancel)
{
    auto *row = new QHBoxLayout;
    if (first)
        row->addWidget(first);
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

QVBoxLayout *RemarksLayout(QWidget *page, QPlainTextEdit *comment, QPlainTextEdit *internal)
{
    auto *remarks = new QVBoxLayout(page);
    remarks->addWidget(new QLabel(QStringLiteral("Commentaar")));
    remarks->addWidget(comment, 1);
    remarks->addWidget(new QLabel(QStringLiteral("Interne Opmerkingen")));
    remarks->addWidget(internal, 1);
    return remarks;
}

QTableView *RowGrid(const char *name, QAbstractItemModel *model)
{
    auto *g = new QTableView;
    g->setObjectName(QLatin1String(name));
    if (model)
        g->setModel(model);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return g;
}

void FitHeadings(QTableView *grid)
{
    QHeaderView *header = grid->horizontalHeader();
    QFont bold = header->font();
    bold.setBold(true);
    const QFontMetrics fm(bold);
    // The section's padding and frame on either side of its text.
    constexpr int kRoom = 16;
    for (int c = 0; c < header->count(); ++c) {
        // A bold heading of 50 pixels needs 66: a column of 60 grows to 66, one of 80 keeps its
        // width.
        const int needed = fm.horizontalAdvance(grid->model()->headerData(c, Qt::Horizontal).toString()) + kRoom;
        if (grid->columnWidth(c) < needed)
            grid->setColumnWidth(c, needed);
    }
}

// Giving the grid another model later replaces its selection model, and the table then stops
// following. `table` is captured by reference and must outlive `context`.
void FollowRow(QTableView *grid, ksb::memtable::TFDMemTable &table, QObject *context,
               const std::function<void()> &then)
{
    QObject::connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, context,
                     [&table, then](const QModelIndex &current) {
                         // Grid rows count from 0 and records from 1, so row 0 selects record 1;
                         // the grid must therefore show the records in table order.
                         if (current.isValid() && table.Active() && current.row() < table.RecordCount())
                             table.SetRecNo(current.row() + 1);
                         // This also runs when no row is current any more, so `then` cannot count
                         // on a selected record.
                         if (then)
                             then();
                     });
}

QString AskListingFile(QWidget *owner, const QString &folder, const QString &name)
{
    if (!folder.isEmpty())
        QDir().mkpath(folder);
    QString path = ksb::ui::Presenter::instance().saveFileName(
        owner, folder.isEmpty() ? ClientVar::DownloadFolder : folder, QStringLiteral("XML-bestand (*.xml)"), name);
    if (path.trimmed().isEmpty())
        return QString();
    // "listing" becomes "listing.xml", while "listing.2" already has a suffix and stays as it is.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".xml");
    return path;
}

} // namespace ksb::declarations
