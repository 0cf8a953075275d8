/*
 * Two colour controls that hold their state as HSL fractions from 0 to 1. A click or drag is
 * turned into a fraction of the widget's size, stored and drawn, and then reported through
 * OnChange if that is set. The quad and the strip do not know each other: their owner must pass
 * the strip's hue on to the quad.
 */
#include "ColorControls.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// A drag can leave the widget and give fractions below 0 or above 1; these are held at the edge.
double unit(double v)
{
    return std::clamp(v, 0.0, 1.0);
}

} // namespace

TColorQuad::TColorQuad(QWidget *parent) : QWidget(parent)
{
    setCursor(Qt::CrossCursor);
}

void TColorQuad::SetHue(double hue)
{
    m_hue = unit(hue);
    m_image = QImage();
    update();
    if (OnChange)
        OnChange(Colour());
}

void TColorQuad::SetColour(const QColor &colour)
{
    const QColor hsl = colour.toHsl();
    // A grey has no hue of its own: the quad keeps the one it shows.
    if (hsl.hslHueF() >= 0 && hsl.hslHueF() != m_hue) {
        m_hue = hsl.hslHueF();
        m_image = QImage();
    }
    m_saturation = hsl.hslSaturationF();
    m_luminance = hsl.lightnessF();
    update();
}

QColor TColorQuad::Colour() const
{
    // Hue 1 is the same red as hue 0; the limit keeps the value just short of the full turn.
    return QColor::fromHslF(float(std::min(m_hue, 0.9999)), float(m_saturation), float(m_luminance));
}

void TColorQuad::paintEvent(QPaintEvent *)
{
    const int w = width();
    const int h = height();
    // A new hue or size empties the image, whose size then no longer matches. Moving the ring
    // alone reuses it, which saves computing each pixel.
    if (m_image.size() != size()) {
        m_image = QImage(size(), QImage::Format_RGB32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                m_image.setPixel(x, y,
                                 QColor::fromHslF(float(std::min(m_hue, 0.9999)), float(w > 1 ? x / (w - 1.0) : 0),
                                                  float(h > 1 ? 1 - y / (h - 1.0) : 0))
                                     .rgb());
    }
    QPainter painter(this);
    painter.drawImage(0, 0, m_image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(m_luminance > 0.5 ? Qt::black : Qt::white, 1.5));
    painter.drawEllipse(QPointF(m_saturation * (w - 1), (1 - m_luminance) * (h - 1)), 4, 4);
}

void TColorQuad::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        Pick(event->position().toPoint());
}

void TColorQuad::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() & Qt::LeftButton)
        Pick(event->position().toPoint());
}

void TColorQuad::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_image = QImage();
}

void TColorQuad::Pick(const QPoint &at)
{
    // Dividing by the width less one lets the last pixel reach exactly 1: in a width of 201, x =
    // 50 gives 0.25. paintEvent() uses the reverse for the ring.
    m_saturation = unit(width() > 1 ? at.x() / (width() - 1.0) : 0);
    m_luminance = unit(height() > 1 ? 1 - at.y() / (height() - 1.0) : 0);
    update();
    if (OnChange)
        OnChange(Colour());
}

THuePicker::THuePicker(QWidget *parent) : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
}

void THuePicker::SetHue(double hue)
{
    m_hue = unit(hue);
    update();
}

void THuePicker::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QLinearGradient hues(0, 0, 0, height());
    // Seven stops 60 degrees apart suffice, as full colours change evenly in RGB between them.
    for (int i = 0; i <= 6; ++i)
        hues.setColorAt(i / 6.0, QColor::fromHslF(float(std::min(i / 6.0, 0.9999)), 1, 0.5f));
    painter.fillRect(rect(), hues);
    const int y = int(std::lround(m_hue * (height() - 1)));
    painter.setPen(Qt::black);
    painter.drawRect(0, std::max(0, y - 1), width() - 1, 2);
}

void THuePicker::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        Pick(int(event->position().y()));
}

void THuePicker::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() & Qt::LeftButton)
        Pick(int(event->position().y()));
}

void THuePicker::Pick(int y)
{
    // SetHue() limits the value without a notice, so the limited m_hue is what OnChange reports.
    SetHue(height() > 1 ? y / (height() - 1.0) : 0);
    if (OnChange)
        OnChange(m_hue);
}
