/*
 * Gives the reminder windows their shared keyboard handling, and reads table cells by field name
 * and row.
 */
#include "ReminderDialog.h"

#include "WindowKit.h"


namespace ksb::reminders {

ScaledDialog::ScaledDialog(QWidget *owner, const char *name, const QString &caption, int width, int height, bool fixed)
    : ksb::ui::ScaledDialog(owner, name, caption, width, height, {}, fixed)
{
    ksb::ui::installEnterAsTab(this);
    ksb::ui::installKeyUpPreview(this);
}

QVariant cellOf(const ksb::memtable::TFDMemTable &table, int row, const char *field)
{
    const ksb::memtable::TField *f = table.FindField(QLatin1String(field));
    if (!f || !table.Active() || row < 0 || row >= table.RecordCount() || table.cellIsNull(row, f->Index()))
        return {};
    return table.cellValue(row, f->Index());
}

} // namespace ksb::reminders
