#pragma once

// "Toevoegen Adresetiket": the header of a label sheet (description, orientation, font and
// its size). The fonts are those the system offers ("Arial" alone when it offers none); a
// stored font the system lacks shows no font chosen.

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
namespace ksb::memtable {
class TFDMemTable;
}

class TDOS9090bForm : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDOS9090bForm)
public:
    explicit TDOS9090bForm(QWidget *parent = nullptr);
    // The current row of the sheets.
    void FillFields(const ksb::memtable::TFDMemTable &pDS);

    QLineEdit *EDoms;
    QComboBox *CBpl, *CBfont;
    QSpinBox *EDfontsize;
    QPushButton *BTNok, *BTNannuleren;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
