#pragma once

// The relation list's grid model: the kind as an icon on the group's colour, the list
// name and the balance.

#include "TableModel.h"

#include <QColor>
#include <QHash>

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

} // namespace ksb::relations
