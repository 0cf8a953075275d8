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

class TKSB9147Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB9147Form)
public:
    explicit TKSB9147Form(QWidget *parent = nullptr);

    // Fills the controls from the current row of a columns table; false when that failed
    // (the controls filled so far stay filled).
    bool LoadFormDS(const ksb::memtable::TFDMemTable &pDS);
    TFontStyles GetFontStyle() const;
    // "D", "C" or "S": the first character of the chosen type.
    QString TypeCode() const;
    double Positie() const;

    QLineEdit *EDpositie, *EDtitel;
    QComboBox *CBtype;
    QCheckBox *CHbold, *CHitalic, *CHunderline, *chStrikeout;
    QSpinBox *EDniv;
    QPushButton *BTNOk, *BTNCancel;

protected:
    void keyReleaseEvent(QKeyEvent *event) override;
};

// The four style check boxes of the layout dialogs in a row: Bold, Italic, Underline and
// Strike Out, named CHbold, CHitalic, CHunderline and chStrikeout.
QHBoxLayout *styleRow(QCheckBox *&bold, QCheckBox *&italic, QCheckBox *&underline, QCheckBox *&strikeOut);
// The four style check boxes of the layout dialogs as a style set, and back.
TFontStyles fontStyleOf(const QCheckBox *bold, const QCheckBox *italic, const QCheckBox *underline,
                        const QCheckBox *strikeOut);
void showFontStyle(int styles, QCheckBox *bold, QCheckBox *italic, QCheckBox *underline, QCheckBox *strikeOut);
