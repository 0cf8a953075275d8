#pragma once

// "Defnieer Kolom": one printed column of a balance layout: its position, what it shows
// (debit, credit or balance), its title, an extra font style and the level from which it
// shows. The dialog sends nothing; the columns window reads its controls after Ok.
// Keys: Escape cancels, F12 confirms at once, Enter moves to the next field.

#include "MiscFunctions.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace ksb::memtable {
class TFDMemTable;
}

// What the column and level dialogs share: the four style boxes of the font (Bold,
// Italic, Underline, Strike Out), Ok and Cancel, and F12 that confirms at once.
class TFontStyleDialog : public QDialog {
public:
    // The style boxes as a style set.
    TFontStyles GetFontStyle() const;

    QCheckBox *CHbold, *CHitalic, *CHunderline, *chStrikeout;
    QPushButton *BTNOk, *BTNCancel;

protected:
    explicit TFontStyleDialog(QWidget *parent);
    // The style boxes in a row, for the dialog's form.
    QHBoxLayout *StyleRow() const;
    // Checks the style boxes of a stored style set (1 bold, 2 italic, 4 underline, 8 strike out).
    void ShowFontStyle(int styles);
    void keyReleaseEvent(QKeyEvent *event) override;
};

class TKSB9147Form : public TFontStyleDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB9147Form)
public:
    explicit TKSB9147Form(QWidget *parent = nullptr);

    // Fills the controls from the current row of a columns table; false when that failed
    // (the controls filled so far stay filled).
    bool LoadFormDS(const ksb::memtable::TFDMemTable &pDS);
    // "D", "C" or "S": the first character of the chosen type.
    QString TypeCode() const;
    double Positie() const;

    QLineEdit *EDpositie, *EDtitel;
    QComboBox *CBtype;
    QSpinBox *EDniv;
};
