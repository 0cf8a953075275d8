#pragma once

// One label of a label sheet: its number and its position in centimetres.

#include <QDialog>

class QDoubleSpinBox;
class QPushButton;
class QSpinBox;
namespace ksb::memtable {
class TFDMemTable;
}

class TDOS9090cForm : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDOS9090cForm)
public:
    explicit TDOS9090cForm(QWidget *parent = nullptr);
    // The current label: number locked, the focus on X.
    void FillFields(const ksb::memtable::TFDMemTable &pDS);

    QSpinBox *EDlynnr;
    QDoubleSpinBox *EDxpos, *EDypos;
    QPushButton *BTNok, *BTNannuleren;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
