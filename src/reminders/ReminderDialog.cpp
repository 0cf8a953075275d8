#include "ReminderDialog.h"

#include "WindowKit.h"

#include <QVBoxLayout>

namespace ksb::reminders {

ScaledDialog::ScaledDialog(QWidget *owner, const char *name, const QString &caption, int width, int height, bool fixed)
    : QDialog(owner)
{
    setObjectName(QLatin1String(name));
    setWindowTitle(caption);
    const int scale = ksb::ui::userScale();
    const QSize size(ksb::ui::scaled(width, scale), ksb::ui::scaled(height, scale));
    if (fixed)
        setFixedSize(size);
    else
        resize(size);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    PANELscale = new QWidget(this);
    PANELscale->setObjectName(QStringLiteral("PANELscale"));
    outer->addWidget(PANELscale);
    ksb::ui::installEnterAsTab(this);
    ksb::ui::installKeyUpPreview(this);
}

void ScaledDialog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    ksb::ui::applyUserScale(PANELscale, ksb::ui::userScale());
}

QVariant cellOf(const ksb::memtable::TFDMemTable &table, int row, const char *field)
{
    const ksb::memtable::TField *f = table.FindField(QLatin1String(field));
    if (!f || !table.Active() || row < 0 || row >= table.RecordCount() || table.cellIsNull(row, f->Index()))
        return {};
    return table.cellValue(row, f->Index());
}

} // namespace ksb::reminders
