#pragma once

// "Beheer Munten en Koersen": the dossier's currencies with their current rate and
// decimals; add, change and delete a currency, and the dated rates of one. Closing the
// window reads the data module's currency cache again, which the other windows use.

#include "DossierSettingsKit.h"

#include "MemTable.h"

class TDMForm;

class TDOS9020Form : public ksb::dossiersettings::TScaledDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDOS9020Form)
public:
    TDOS9020Form(TDMForm *dm, QWidget *owner);

    // Reads the currencies with the cursor on the last row (-9999), the first (-1) or
    // that record number (the first when it cannot be reached).
    void Lezen(int pPosition);
    void Toevoegen();
    void Wijzigen();
    void Verwijderen();
    void Koersen();
    void ZetKnoppen();
    void done(int result) override;

    ksb::memtable::TFDMemTable CDSh;
    QTableView *GRIDh;
    QWidget *PANELbuttons;
    QPushButton *BTNinsert, *BTNedit, *BTNdelete, *BTNkoersen;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    TDMForm *m_dm; // not owned
};
