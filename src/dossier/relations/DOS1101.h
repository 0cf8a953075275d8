#pragma once

// "Afdrukken Adresetiketten": the settings of the address labels of the relations
// window's selection: one of the dossier's label layouts (DOSalh, kind "E"), the number of
// labels per address, the first label to use on the sheet and whether the country is
// printed. F5 reads the layouts again; "Etiketten Afdrukken" is enabled after a read when
// a layout is current and both numbers are at least 1.

#include "MemTable.h"

#include <QDialog>

class QComboBox;
class QPushButton;
class QSpinBox;
class QTableView;
class TDMForm;

namespace ksb::memtable {
class TableModel;
}

class TDOS1101Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDOS1101Form)
public:
    explicit TDOS1101Form(TDMForm *dm, QWidget *parent = nullptr);

    // Reads the layouts (a failed read leaves the grid empty) and runs the OK check.
    void LoadLayouts();
    // The chosen layout's number; 0 without one.
    int ChosenLayout() const;

    ksb::memtable::TFDMemTable CDSh;
    QTableView *GRIDh;
    QSpinBox *EDae, *EDstartetiket;
    QComboBox *CBlandafdruk;
    QPushButton *BTNok, *BTNannuleren;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void CheckOk();

    TDMForm *m_dm; // not owned
    ksb::memtable::TableModel *m_model;
};
