#pragma once

// The VAT codes of the open fiscal year ("Parameters - BTW-Codes"): searched by a pattern
// on code or description in one of three orders, added, changed and deleted through the
// VAT-code dialog. A refused write is shown with the server's texts. Closing the window
// reads the data module's cache of VAT codes again.

#include "MemTable.h"

#include <QWidget>

class QComboBox;
class QPushButton;
class QTabWidget;
class QTableView;
class TDMForm;
class TTMSFNCEdit;

class TKSB9110Form : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB9110Form)
public:
    TKSB9110Form(TDMForm *dm, QWidget *owner);

    // Reads the codes for the search field and the sort; the cursor on the last row
    // (-9999), the first (-1) or that record number.
    void Zoeken(int pPosition);
    void Toevoegen();
    void Wijzigen();
    void Verwijderen();
    void ZetKnoppen();

    ksb::memtable::TFDMemTable CDSh;
    QTabWidget *TCselectie;
    TTMSFNCEdit *EDsel;
    QComboBox *CBsort;
    QPushButton *BTNzoeken, *BTNtoevoegen, *BTNwijzigen, *BTNverwijderen;
    QTableView *GRIDh;

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    TDMForm *m_dm; // not owned
    QWidget *PANELscale;
};
