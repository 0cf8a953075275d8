#pragma once

// The VAT rates of the open fiscal year ("Parameters - BTW-Tarieven"): the numbered
// percentages, of which only the percentage of an existing number is changed. A refused
// change is shown with the server's texts. Closing the window reads the data module's
// rates again.

#include "MemTable.h"

#include <QWidget>

class QPushButton;
class QTableView;
class TDMForm;

class TKSB9120Form : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB9120Form)
public:
    TKSB9120Form(TDMForm *dm, QWidget *owner);

    // Reads the rates with the cursor on the first row; the menu calls it before showing.
    void LeesTarieven();
    void Lezen(int pPosition);
    // Asks the new percentage of the current rate and stores it.
    void Wijzigen();

    ksb::memtable::TFDMemTable CDSh;
    QTableView *GRIDh;
    QPushButton *BTNwijzigen;

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    TDMForm *m_dm; // not owned
    QWidget *PANELscale;
};
