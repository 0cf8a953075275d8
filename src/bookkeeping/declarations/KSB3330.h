#pragma once

// "Controle IC-Listing op BTW-Nrs": the lines of an intra-community listing whose VAT
// number the server refuses. One line or every line with the same number is corrected,
// optionally in the customer's relation record too, and the listing is checked again
// until nothing is wrong.

#include "MemTable.h"

#include <QDialog>

class QPushButton;
class QTableView;
class TDMForm;

namespace ksb::memtable {
class TableModel;
}

class TKSB3330Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB3330Form)
public:
    explicit TKSB3330Form(TDMForm *dm, QWidget *parent = nullptr);

    void OpstartParams(int pVolgnr);
    void Controleer();
    // One line (pAlle false) or every line with its number.
    void Wijzig(bool pAlle);

    int Volgnr = 0;
    ksb::memtable::TFDMemTable CDSverkeerd;
    QTableView *GRIDverkeerd;
    QPushButton *BTNwijzigen, *BTNalles, *BTNcontrole, *BTNannuleren, *BTNok;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    TDMForm *m_dm; // not owned
    ksb::memtable::TableModel *m_model;
};
