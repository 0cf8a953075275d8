/*
 * Supplies the working parts of the settlement panels: showing open items, marking those a pending
 * line settles, and keeping the pending lines. Keys tie the two tables together: appendPending
 * stores a line under "nr", pendingKeys collects those values, and markSettled sets "afpstatus" of
 * the items by them. ItemView draws such a 1 as a lock and takes its colours from a table such as
 * colourCodes fills. The walks use the tables' own cursor, so the current record moves while they
 * run.
 */
#include "ItemPanel.h"

#include <QIcon>
#include <QRandomGenerator>
#include <QSet>

#include <stdexcept>

namespace ksb::documents {

// Keeps a reference to the caller's colour table, so a later refill shows at the next paint; the
// table must outlive this view.
ItemView::ItemView(const QHash<QString, QColor> &colours, int codeColumn, QObject *parent)
    : QIdentityProxyModel(parent), m_colours(colours), m_codeColumn(codeColumn)
{
}

QVariant ItemView::data(const QModelIndex &index, int role) const
{
    const int column = index.column();
    if (column == 0 || column == 1) {
        if (role == Qt::DisplayRole)
            return QVariant();
        // The value is read through the base class, because this class's own data() answers
        // nothing for the display role in these columns.
        if (role == Qt::DecorationRole)
            return QIdentityProxyModel::data(index, Qt::DisplayRole).toInt() == 1
                       ? QIcon(QStringLiteral(":/ksb/icons/Lock_red.svg"))
                       : QVariant();
    } else if (column == m_codeColumn) {
        if (role == Qt::DisplayRole)
            return QVariant();
        if (role == Qt::BackgroundRole || role == Qt::DecorationRole) {
            // The code is trimmed just as colourCodes trims its keys; otherwise padded codes would
            // find no colour.
            const auto it = m_colours.constFind(QIdentityProxyModel::data(index, Qt::DisplayRole).toString().trimmed());
            return it == m_colours.constEnd() ? QVariant() : QVariant(*it);
        }
    }
    return QIdentityProxyModel::data(index, role);
}

QString labelText(const QString &s)
{
    return s.trimmed().replace(u'&', QStringLiteral("&&"));
}

void ItemGrid::fitColumns(const QList<std::pair<int, int>> &fixedWidths)
{
    resizeColumnsToContents();
    for (const auto &[column, width] : fixedWidths)
        setColumnWidth(column, width);
}

void stepOn(QTableView *grid, ksb::memtable::TFDMemTable &items, int at, int column)
{
    // `at` counts from 1 and model rows from 0: from item 3 of 5 the cursor goes to record 4, row
    // 3. On the last item it stays there.
    if (items.SetRecNo(std::min(at + 1, items.RecordCount()))) {
        grid->setCurrentIndex(grid->model()->index(items.RecNo() - 1, column));
        grid->setFocus();
    }
}

void markSettled(ksb::memtable::TFDMemTable &items, ksb::memtable::TFDMemTable &pending, const QString &codeField)
{
    if (!items.Active())
        return;
    const QStringList keys = pendingKeys(pending);
    const QSet<QString> set(keys.begin(), keys.end());
    const int at = items.RecNo();
    for (items.First(); !items.Eof(); items.Next()) {
        const int mark = set.contains(items.FieldByName(codeField).AsString().trimmed()) ? 1 : 0;
        // An item is posted only when its mark changes, so a repeated run writes nothing.
        if (items.FieldByName(QStringLiteral("afpstatus")).AsInteger() != mark) {
            items.Edit();
            items.FieldByName(QStringLiteral("afpstatus")).SetAsInteger(mark);
            items.Post();
        }
    }
    if (at > 0)
        items.SetRecNo(at);
}

void colourCodes(ksb::memtable::TFDMemTable &items, const QString &codeField, QHash<QString, QColor> &colours)
{
    colours.clear();
    QSet<QString> seen;
    const int at = items.RecNo();
    for (items.First(); !items.Eof(); items.Next()) {
        const QString code = items.FieldByName(codeField).AsString().trimmed();
        // The first sight of a code is just remembered. For A, B, A, A the third record gives A
        // its colour, the fourth keeps it, and B gets none.
        if (!seen.contains(code)) {
            seen.insert(code);
        } else if (!colours.contains(code)) {
            auto *random = QRandomGenerator::global();
            colours.insert(code, QColor(random->bounded(255), random->bounded(255), random->bounded(255), 125));
        }
    }
    if (at > 0)
        items.SetRecNo(at);
}

double pendingTotal(ksb::memtable::TFDMemTable &pending)
{
    // Credit counts as positive: lines with credit 100 and debit 30 give 70. The pending set is
    // left at its end.
    double total = 0;
    for (pending.First(); !pending.Eof(); pending.Next())
        total += pending.FieldByName(QStringLiteral("crdoc")).AsFloat() - pending.FieldByName(QStringLiteral("dbdoc")).AsFloat();
    return total;
}

QStringList pendingKeys(ksb::memtable::TFDMemTable &pending)
{
    QStringList keys;
    for (pending.First(); !pending.Eof(); pending.Next())
        keys << pending.FieldByName(QStringLiteral("nr")).AsString().trimmed();
    return keys;
}

void appendPending(ksb::memtable::TFDMemTable &pending, const PendingLine &l)
{
    // The key is checked before Append, so a refused line leaves no half-filled record behind.
    if (pending.Locate(QStringLiteral("nr"), l.nr))
        throw std::runtime_error(QStringLiteral("Lijn %1 staat al klaar om geboekt te worden.").arg(l.nr).toStdString());
    pending.Append();
    pending.FieldByName(QStringLiteral("nr")).SetAsString(l.nr);
    pending.FieldByName(QStringLiteral("soort")).SetAsInteger(l.soort);
    pending.FieldByName(QStringLiteral("kl")).SetAsString(l.kl);
    pending.FieldByName(QStringLiteral("klnr")).SetAsString(l.klnr);
    pending.FieldByName(QStringLiteral("brs")).SetAsString(l.brs);
    pending.FieldByName(QStringLiteral("dbdoc")).SetAsFloat(l.dbdoc);
    pending.FieldByName(QStringLiteral("crdoc")).SetAsFloat(l.crdoc);
    pending.FieldByName(QStringLiteral("dbbasis")).SetAsFloat(l.dbbasis);
    pending.FieldByName(QStringLiteral("crbasis")).SetAsFloat(l.crbasis);
    pending.FieldByName(QStringLiteral("afpv")).SetAsString(l.soort == 1 ? QStringLiteral("J") : QStringLiteral("N"));
    pending.FieldByName(QStringLiteral("comm")).SetAsString(l.comm);
    pending.Post();
}

} // namespace ksb::documents
