/*
 * Computes button rectangles from a panel's size and the shown state of its buttons, and keeps
 * real panels laid out by them. An event filter calls layoutButtonPanel when the panel is shown or
 * resized; that gathers the direct child buttons, asks buttonGrid for their places and moves them.
 * Nothing is cached, so a button hidden or shown later counts from the next such event.
 */
#include "ButtonGrid.h"

#include <QAbstractButton>
#include <QEvent>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace ksb::relations {

QList<std::optional<QRectF>> buttonGrid(double width, double height, const QList<bool> &visible)
{
    const int n = int(std::count(visible.begin(), visible.end(), true));
    // A margin of 5 on each side and a gap of 4.
    const double W = std::round(width) - 14;
    const double H = std::round(height) - 14;
    // For 8 shown buttons, a width of 400 gives W = 386 and w = 44.25, so the grid is used; a
    // width of 800 gives w = 94.25 and one row. With nothing shown, the second branch avoids a
    // division by zero.
    const double w = n > 1 ? W / n - 4 : W - 4;
    QList<std::optional<QRectF>> out;
    out.reserve(visible.size());
    if (w < 90) {
        const int columns = W > 90 ? int(W) / 90 : 1;
        // At least one row, so that H / rows is defined when no button is shown. W = 386 gives 4
        // columns, and 8 shown buttons then need 2 rows.
        const int rows = qMax(1, n / columns + (n % columns > 0 ? 1 : 0));
        const double bw = W / columns - 4;
        const double rh = H / rows;
        for (int t = 0; t < visible.size(); ++t) {
            if (!visible[t]) {
                out.append(std::nullopt);
                continue;
            }
            const int row = t / columns;
            const int column = t % columns;
            out.append(QRectF(5 + 4 * column + column * bw, 5 + 4 * row + row * rh, bw, rh - 4));
        }
    } else {
        for (int t = 0; t < visible.size(); ++t)
            out.append(QRectF(5 + 4 * t + t * w, 5, w, H));
    }
    return out;
}

void layoutButtonPanel(QWidget *panel)
{
    if (!panel)
        return;
    const auto buttons = panel->findChildren<QAbstractButton *>(QString(), Qt::FindDirectChildrenOnly);
    if (buttons.isEmpty())
        return;
    // isHidden is the button's own state; isVisible would be false for all of them while the panel
    // itself is not on screen.
    QList<bool> visible;
    for (const QAbstractButton *b : buttons)
        visible.append(!b->isHidden());
    const auto places = buttonGrid(panel->width(), panel->height(), visible);
    for (int i = 0; i < buttons.size(); ++i)
        if (places[i])
            buttons[i]->setGeometry(places[i]->toRect());
}

namespace {

class GridKeeper : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
            layoutButtonPanel(qobject_cast<QWidget *>(watched));
        // The filter only listens; the panel still receives the event.
        return false;
    }
};

// Draws the button's frame as the style does and its caption word-wrapped inside it.
class WrappingButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        // With an empty caption the style paints no text; it is drawn below with word wrap.
        option.text.clear();
        painter.drawControl(QStyle::CE_PushButton, option);
        const QRect area = rect().adjusted(2, 4, -2, -4);
        painter.drawItemText(area, Qt::AlignCenter | Qt::TextWordWrap, palette(), isEnabled(), text(),
                             QPalette::ButtonText);
    }
};

} // namespace

// Lays nothing out at once; the next show or resize does.
void keepButtonGrid(QWidget *panel)
{
    panel->installEventFilter(new GridKeeper(panel));
}

QPushButton *gridButton(QWidget *panel, const char *name, const QString &caption)
{
    auto *b = new WrappingButton(caption, panel);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

} // namespace ksb::relations
