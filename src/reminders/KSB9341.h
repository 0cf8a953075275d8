#pragma once

// "Rappels - Openstaande Vorderingen": the open receivables of one reminder, sorted by
// one of eight choices; read with B_Rappels_Openen.

#include "ReminderDialog.h"

#include "MemTable.h"

class QComboBox;
class QPushButton;
class QTableView;
class TDMForm;

class TKSB9341Form : public ksb::reminders::ScaledDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB9341Form)
public:
    TKSB9341Form(TDMForm *dm, QWidget *owner);

    void StelIn(const QString &pKLNR, int pRapNr);
    void SetSQL();

    QString CurrKLNR;
    int CurrRappelNr = 0;
    ksb::memtable::TFDMemTable CDS;
    QTableView *GRID;
    QComboBox *cbSort;
    QPushButton *BTNZoek;

protected:
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    TDMForm *m_dm; // not owned
};
