#pragma once

// The button panels of the relations window lay their buttons out in one row while each
// button gets at least 90 pixels, and otherwise in a grid whose cells follow the buttons'
// tab order (a hidden button leaves its cell empty).

#include <QList>
#include <QRectF>

#include <optional>

class QPushButton;
class QString;
class QWidget;

namespace ksb::relations {

// The place of each button, in tab order, on a panel of `width` x `height`; `visible`
// tells which buttons are shown. In the grid a hidden button gets no place (nullopt); in
// one row every button gets one.
QList<std::optional<QRectF>> buttonGrid(double width, double height, const QList<bool> &visible);

// Places the panel's direct child buttons (creation order is tab order) by buttonGrid;
// a panel without children is left alone.
void layoutButtonPanel(QWidget *panel);

// Lays the panel out again whenever it is resized; owned by the panel.
void keepButtonGrid(QWidget *panel);

// A button of such a panel (a child of it, named), whose caption wraps over several lines
// when the cell is narrow.
QPushButton *gridButton(QWidget *panel, const char *name, const QString &caption);

} // namespace ksb::relations
