#pragma once

// Pieces the settlement panels of the statement and entry window share: the open-item grid
// and its display, the marks of the items a pending line settles, the colours of codes met
// more than once, and the pending set's total and keys.

#include "MemTable.h"

#include <QColor>
#include <QHash>
#include <QIdentityProxyModel>
#include <QString>
#include <QStringList>
#include <QList>
#include <QTableView>

#include <utility>

namespace ksb::documents {

// The open items: the typed digits are the panel's commands, never a search in the list.
class ItemGrid : public QTableView {
public:
    using QTableView::QTableView;
    void keyboardSearch(const QString &) override {}
    // The columns as wide as what they show, the pictures and the code's colour (which have
    // no text to size them by) at the widths given as (column, width). Run after a search
    // and after a line is added to the list, so that a line added to a list that was empty
    // is not cut off.
    void fitColumns(const QList<std::pair<int, int>> &fixedWidths);
};

// The item list as shown: columns 0 and 1 (settled, locked) as a lock, the settlement code
// in `codeColumn` as the colour of the codes met more than once.
class ItemView : public QIdentityProxyModel {
public:
    ItemView(const QHash<QString, QColor> &colours, int codeColumn, QObject *parent);
    QVariant data(const QModelIndex &index, int role) const override;

private:
    const QHash<QString, QColor> &m_colours;
    int m_codeColumn;
};

// "&" shows as itself in a label; the text trimmed.
QString labelText(const QString &s);

// After a settlement the cursor moves one item on; `column` is a visible column.
void stepOn(QTableView *grid, ksb::memtable::TFDMemTable &items, int at, int column);

// "afpstatus" of each item := 1 when a pending line carries its code (field `codeField`).
void markSettled(ksb::memtable::TFDMemTable &items, ksb::memtable::TFDMemTable &pending, const QString &codeField);

// A code seen a second time gets a random colour at alpha 125.
void colourCodes(ksb::memtable::TFDMemTable &items, const QString &codeField, QHash<QString, QColor> &colours);

// Σ ("crdoc" − "dbdoc") over the pending set.
double pendingTotal(ksb::memtable::TFDMemTable &pending);

// The keys ("nr") of the pending lines.
QStringList pendingKeys(ksb::memtable::TFDMemTable &pending);

// One pending line; `afpv` "J" for soort 1.
struct PendingLine {
    QString nr;
    int soort = 0;
    QString kl, klnr, brs;
    double dbdoc = 0, crdoc = 0, dbbasis = 0, crbasis = 0;
    QString comm;
};
// Appends the line; throws when a line of that key waits already.
void appendPending(ksb::memtable::TFDMemTable &pending, const PendingLine &line);

} // namespace ksb::documents
