#pragma once

// "Balans : Vormgeving per Niveau": how one level of a balance layout (0 to 4, or the
// titles) is printed: font, size, styles, colour, indent and when its amounts show. The
// dialog sends nothing; the columns window reads its controls after Ok.
// Keys: Escape cancels, F12 confirms at once, Enter moves to the next field.

#include "KSB9147.h"

#include <QPushButton>

#include <functional>

// A colour chooser without alpha: shows its colour and offers the colour dialog on a click.
// Colours are $AARRGGBB; a chosen colour is opaque.
class TColorBox : public QPushButton {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TColorBox)
public:
    explicit TColorBox(QWidget *parent = nullptr);
    quint32 Color() const { return m_color; }
    void SetColor(quint32 color);
    std::function<void()> OnChange;

private:
    void Choose();
    quint32 m_color = 0xFF000000;
};

class TKSB9148Form : public TFontStyleDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB9148Form)
public:
    explicit TKSB9148Form(QWidget *parent = nullptr);

    // Fills the controls from the current row of a level table (the level is then fixed);
    // false when that failed.
    bool LoadFormDS(const ksb::memtable::TFDMemTable &pDS);
    double Inspring() const;
    // The colour field's text, padded with "0" to eight hexadecimal digits, as the
    // colour box's colour. False, with the box unchanged, when it is no hexadecimal number.
    bool ColorFromText();

    QComboBox *CBniv, *CBprintZero, *CBfont;
    QLineEdit *EDinspring, *EDcolor;
    QSpinBox *EDfontSize;
    TColorBox *CBcolor;

protected:
    void keyReleaseEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};
