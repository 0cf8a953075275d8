#pragma once

// An embeddable frame for choosing a 32-bit ARGB colour: hue strip, saturation/luminance
// square, swatch, decimal red/green/blue fields, a hexadecimal field, an alpha slider and
// "Ok"/"Annuleren". It keeps nothing beyond its controls and its alpha.

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class TColorQuad;
class THuePicker;

class TColorPickerFrame : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TColorPickerFrame)
public:
    explicit TColorPickerFrame(QWidget *parent = nullptr);

    quint32 Color() const;
    void SetColor(quint32 v);
    int Alpha() const { return FAlpha; }
    void SetAlpha(int v);

    TColorQuad *ColorQuad;
    THuePicker *ColorPicker;
    QLabel *ColorBox;
    QLineEdit *EDhex, *edr, *edg, *edb;
    QSlider *EDAlpha;
    QPushButton *BTNok, *BTNcancel;

    // Leaving a field, as the user does by tabbing away.
    void EDrExit();
    void EDhexExit();

signals:
    void OnOk(QObject *sender);
    void OnCancel(QObject *sender);
    void OnChange(QObject *sender);

private:
    void ColorQuadChange();
    void EDAlphaChange();
    void ShowSwatch(quint32 c);
    int FAlpha = -1;
};
