#pragma once

// The reminder windows' common frame: made at the designed client size times the user's
// scale, centred, with the scale panel PANELscale filling it and scaled on every resize.

#include "MemTable.h"
#include "ScaledDialog.h"

#include <QVariant>

namespace ksb::reminders {

// A reminder window on the shared scaled frame, with Enter as Tab and the key-up preview.
class ScaledDialog : public ksb::ui::ScaledDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ScaledDialog)
public:
    ScaledDialog(QWidget *owner, const char *name, const QString &caption, int width, int height, bool fixed);
};

// The value of a field in a row (0-based, in view order) without moving the cursor;
// invalid when the table lacks the field or the row.
QVariant cellOf(const ksb::memtable::TFDMemTable &table, int row, const char *field);

} // namespace ksb::reminders
