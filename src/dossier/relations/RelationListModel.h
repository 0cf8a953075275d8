#pragma once

// The relation list's grid model: the kind as an icon on the group's colour, the list
// name and the balance.

#include "TableModel.h"

#include <QColor>
#include <QHash>
#include <QStyledItemDelegate>

#include <functional>

namespace ksb::relations {

class RelationListModel : public ksb::memtable::TableModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RelationListModel)
public:
    // The list table must outlive the model (or detach it first).
    explicit RelationListModel(ksb::memtable::TFDMemTable *list, QObject *parent = nullptr);

    // The colours of the address groups by code, and the balance's display format.
    void setGroups(QHash<QString, QColor> colours, const QString &amountFormat);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // The icon of a relation kind: customers, suppliers, any other group.
    static QString kindIcon(const QString &kl);

private:
    QHash<QString, QColor> m_colours;
};

// Fills the relation list with the server's rows, every column as it arrives, and the
// calculated list name "CFnaam" (see ListName): with the salutation of AANS1 when
// `salutation` is given (it returns the salutation text of a number), with the
// municipality when `withGem`.
void FillRelationList(ksb::memtable::TFDMemTable &list, const ksb::memtable::TFDMemTable &rows,
                      const std::function<QString(int)> &salutation, bool withGem);
// The same for rows that are no longer needed (a decoded answer): their columns are taken
// over, not copied; `rows` is closed afterwards.
void FillRelationList(ksb::memtable::TFDMemTable &list, ksb::memtable::TFDMemTable &&rows,
                      const std::function<QString(int)> &salutation, bool withGem);

// Paints the kind column: the group's colour (lightened, so the icon stays visible) with
// the kind's icon filling the cell.
class KindDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

} // namespace ksb::relations
