#pragma once

// "Intrastat Nomenclatuur": the dossier's Intrastat goods codes, searched by description;
// a code is added (exactly 8 characters and a description), its description and
// supplementary unit changed, or deleted. Every read returns to the row that was current.

#include "DossierSettingsKit.h"

#include "MemTable.h"

class QLineEdit;
class TDMForm;

class TDOS9030Form : public ksb::dossiersettings::TScaledDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDOS9030Form)
public:
    TDOS9030Form(TDMForm *dm, QWidget *owner);

    void Lezen();
    void Toevoegen();
    void Wijzigen();
    void Verwijderen();
    void ZetKnoppen();

    ksb::memtable::TFDMemTable CDSigcs;
    QTableView *GRIDh;
    QPushButton *BTNinsert, *BTNedit, *BTNdelete, *BTNzoek;
    QLineEdit *EDsel;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    TDMForm *m_dm; // not owned
};
