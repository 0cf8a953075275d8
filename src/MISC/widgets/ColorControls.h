#pragma once

// The controls of the colour editors: a saturation/luminance quad for one hue and the
// hue strip beside it.

#include <QImage>
#include <QWidget>

#include <functional>

// The colour quad of the colour editor: saturation from left to right and luminance from
// light at the top to dark at the bottom, for one hue. A click or drag picks a colour.
class TColorQuad : public QWidget {
public:
    explicit TColorQuad(QWidget *parent = nullptr);
    void SetHue(double hue); // 0 to 1; the picked colour follows
    // Hue, saturation and luminance of the colour, without a change notice.
    void SetColour(const QColor &colour);
    QColor Colour() const; // opaque
    double Hue() const { return m_hue; }

    // The picked colour changed (by the user or by a new hue).
    std::function<void(const QColor &)> OnChange;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void Pick(const QPoint &at);

    double m_hue = 0;
    double m_saturation = 0;
    double m_luminance = 0;
    QImage m_image; // the quad for m_hue, rebuilt when the hue or size changes
};

// The hue picker beside the colour quad: hues from top to bottom.
class THuePicker : public QWidget {
public:
    explicit THuePicker(QWidget *parent = nullptr);
    void SetHue(double hue); // without a change notice
    double Hue() const { return m_hue; }

    std::function<void(double hue)> OnChange;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void Pick(int y);

    double m_hue = 0;
};
