#pragma once

// "BTW Documenten Dossier": the open dossier's VAT duties per period of validity (VAT
// return, IC listing, client listing, fiches), newest first, with the dialog
// "BTW-Documenten" that adds a period from a chosen month on.

#include "MemTable.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QPushButton;
class QSpinBox;
class QTableView;
class TDMForm;

namespace ksb::memtable {
class TableModel;
}

class TKSB3512Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB3512Form)
public:
    explicit TKSB3512Form(TDMForm *dm, QWidget *parent = nullptr);

    // Proposes the month after this one and takes the duties of the current row.
    void InlezenBestanden(const ksb::memtable::TFDMemTable &pDS);
    void Toevoegen(int pDossierID);
    // Stores a new period from the first day of the chosen month to 31-12-2099.
    void Opslaan();

    int VolgNr = 0, DossierID = 0;
    QComboBox *CBintbtwa, *CBinticl, *CBkw;
    QCheckBox *CHbtwl, *CHBfiches;
    QSpinBox *EDjaar;
    QPushButton *BTNok, *BTNannuleren;

protected:
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    TDMForm *m_dm; // not owned
};

class TKSB3510Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB3510Form)
public:
    explicit TKSB3510Form(TDMForm *dm, QWidget *parent = nullptr);
    ~TKSB3510Form() override;

    void LeesLijst();
    void Toevoegen();
    void Verwijderen();

    ksb::memtable::TFDMemTable CDSdossier;
    QTableView *GRIDh;
    QPushButton *BTNzoek, *BTNtoevoegen, *BTNverwijderen;

protected:
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    TDMForm *m_dm; // not owned
    ksb::memtable::TableModel *m_model;
};
