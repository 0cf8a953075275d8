#include "BalanceKit.h"

#include "BASE500Objects.h"
#include "ClientVar.h"
#include "DateTime.h"
#include "GridStyle.h"
#include "QVCalendar.h"
#include "WindowKit.h"

#include <QDate>
#include <QGuiApplication>
#include <QIcon>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableView>
#include <QWidget>

namespace ksb::balance {

QString structureKindText(const QString &soort)
{
    const QString s = soort.trimmed();
    if (s == QLatin1String("I"))
        return QStringLiteral("Interne Structuur");
    if (s == QLatin1String("M"))
        return QStringLiteral("Zelfgemaakte Structuur");
    return QString();
}

QString balanceTypeText(const QString &btype)
{
    const QString t = btype.trimmed();
    if (t == QLatin1String("B"))
        return QStringLiteral("Boekhoudbalans");
    if (t == QLatin1String("A"))
        return QStringLiteral("Analytische Balans");
    return QString();
}

const QStringList &actionTexts()
{
    static const QStringList texts{QStringLiteral("Afdrukken Van ... Tot ..."), QStringLiteral("Afdrukken Totaal"),
                                   QStringLiteral("Afdrukken Berekend Subtotaal"), QStringLiteral("Titel"),
                                   QStringLiteral("Nieuwe Sectie"), QStringLiteral("Nieuwe Pagina"), QStringLiteral("Lijn")};
    return texts;
}

const QStringList &sectionTexts()
{
    static const QStringList texts{QStringLiteral("Actief"), QStringLiteral("Passief"), QStringLiteral("Actief / Passief"),
                                   QStringLiteral("Resultaat")};
    return texts;
}

DisplayModel::DisplayModel(ksb::memtable::TFDMemTable *table, QList<ksb::memtable::TableColumn> columns, QObject *parent)
    : TableModel(table, std::move(columns), parent)
{
}

QVariant DisplayModel::data(const QModelIndex &index, int role) const
{
    if (role == Qt::DisplayRole && index.isValid() && table()) {
        const auto text = m_texts.find(index.column());
        if (text != m_texts.end())
            return text->second(*table(), index.row());
    }
    return TableModel::data(index, role);
}

QVariant cell(const ksb::memtable::TFDMemTable &t, int row, const QString &name)
{
    const ksb::memtable::TField *f = t.FindField(name);
    if (!f || row < 0 || row >= t.RecordCount() || t.cellIsNull(row, f->Index()))
        return QVariant();
    return t.cellValue(row, f->Index());
}

bool hasRow(const ksb::memtable::TFDMemTable &t)
{
    return t.Active() && !t.IsEmpty() && t.RecNo() > 0;
}

bool mayChange()
{
    return ClientVar::KSBLevel >= ulUser;
}

QPushButton *textButton(const char *name, const QString &text)
{
    auto *b = new QPushButton(text);
    b->setObjectName(QLatin1String(name));
    ksb::ui::makePlainButton(b);
    return b;
}

QPushButton *roundButton(const char *name, const char *icon, const QString &hint)
{
    auto *b = textButton(name, QString());
    b->setIcon(QIcon(QStringLiteral(":/ledger/icons/") + QLatin1String(icon)));
    b->setIconSize(QSize(22, 22));
    b->setFixedSize(30, 30);
    b->setFlat(true);
    b->setToolTip(hint);
    return b;
}

QTableView *grid(const char *name, ksb::memtable::TableModel *model)
{
    auto *g = new QTableView;
    g->setObjectName(QLatin1String(name));
    g->setModel(model);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StyleGrid(g);
    return g;
}

void followGrid(QTableView *grid, ksb::memtable::TFDMemTable &table, std::function<void()> rowChanged)
{
    QObject::connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, grid,
                     [&table, rowChanged](const QModelIndex &current) {
                         if (current.isValid() && table.Active() && current.row() + 1 != table.RecNo())
                             table.SetRecNo(current.row() + 1);
                         rowChanged();
                     });
}

void showCurrent(QTableView *grid, const ksb::memtable::TFDMemTable &table)
{
    if (hasRow(table))
        grid->setCurrentIndex(grid->model()->index(table.RecNo() - 1, 0));
}

std::pair<int, QString> periodAddition(const QRadioButton *jaar, const QRadioButton *andere, const QLineEdit *text)
{
    if (jaar->isChecked())
        return {1, QString()};
    if (andere->isChecked())
        return {0, QStringLiteral(" ") + text->text().trimmed()};
    return {0, QString()};
}

TQVCalendar *dateField(const char *name)
{
    auto *date = new TQVCalendar;
    date->setObjectName(QLatin1String(name));
    const int scale = ksb::ui::userScale();
    date->setFixedSize(ksb::ui::scaled(110, scale), ksb::ui::scaled(24, scale));
    date->SetDate(ksb::rtl::dateToDateTime(QDate::currentDate()));
    return date;
}

void sizeAndCentre(QWidget *window, int width, int height)
{
    const int scale = ksb::ui::userScale();
    window->resize(ksb::ui::scaled(width, scale), ksb::ui::scaled(height, scale));
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame = window->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window->move(frame.topLeft());
    }
}

} // namespace ksb::balance
