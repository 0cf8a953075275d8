#pragma once

// "Toevoegen Boekjaar": the fiscal year to add, proposed as the one after the first year
// of the fiscal-years list, with what the server needs to create it (start-up and scan
// marks, how the previous year is carried over) and the periods to generate. The dialog
// calls no server method: the fiscal-years window reads its controls after OK.
//
// TKSB1013Form is the edit dialog of one fiscal year's code, description and dates.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TQVCalendar;

namespace ksb::memtable {
class TFDMemTable;
}

// What both dialogs share: code, description and dates, and the rule for OK.
class TFiscalYearDialog : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFiscalYearDialog)
public:
    QLineEdit *EDkode, *EDoms;
    TQVCalendar *EDvan, *EDtot;
    QPushButton *BTNok, *BTNcancel;

    // OK is enabled only with a code, a description and a first day before the last.
    void ControleerOK();

protected:
    explicit TFiscalYearDialog(QWidget *parent);
    // The dialog's grid with code, description and dates in rows 0 to 2; OK and Cancel
    // at the right of `row`.
    QGridLayout *placeFields();
    void placeButtons(QGridLayout *grid, int row);
    // Runs the OK rule when the user leaves `field`.
    void checkOnLeaving(QWidget *field);
    bool eventFilter(QObject *watched, QEvent *event) override;
};

class TKSB1010Form : public TFiscalYearDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB1010Form)
public:
    explicit TKSB1010Form(QWidget *parent = nullptr);

    // Proposes the year after the first row of a list of fiscal years ("kode", "van",
    // "tot"); a first year whose dates have no counterpart a year on (29 February) is
    // reported and the rest is left to the user.
    void FillFields(ksb::memtable::TFDMemTable &pDS);

    QCheckBox *CHBsetdefaultbj, *CHBsetasscan, *CHmaanden, *CHkwartalen;
    QComboBox *CBoverbrengen;
    QRadioButton *RBgeen, *RBjaar, *RBandere;
    QLineEdit *EDanex;
};

class TKSB1013Form : public TFiscalYearDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB1013Form)
public:
    explicit TKSB1013Form(QWidget *parent = nullptr);

    // Shows the current row's "kode", "oms", "van" and "tot".
    void FillFields(ksb::memtable::TFDMemTable &pDS);
};
