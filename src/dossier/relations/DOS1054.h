#pragma once

// "Opmaken Boekingsvoorstel": the lines of one booking proposal of a relation, or of a
// standard proposal (kind "A" or "V" with the proposal's code as number). Lines are added
// (number: the last plus 10), changed and deleted through the line dialog; a refused
// change is shown with the server's texts and the list is read again after each.

#include "MemTable.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTableView;
class TDMForm;
class TDOS1054bForm;

class TDOS1054Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDOS1054Form)
public:
    explicit TDOS1054Form(TDMForm *dm, QWidget *parent = nullptr);

    bool OpenBvrst(const QString &pKL, const QString &pKLNR, const QString &pFC, const QString &pNaamGem,
                   const QString &pOms, int pVolgnr);
    void Lezen(int pPosition);
    void Toevoegen();
    void Wijzigen();
    void Verwijderen();
    void ZetKnoppen();
    // The document kind of a relation kind: "K" gives "V", "L" gives "A"; "A" and "V" stay.
    static QString SoortDoc(const QString &pKL);

    QString CurrKL, CurrKLNR, CurrFC;
    int CurrVolgnr = 0;
    ksb::memtable::TFDMemTable CDSh, CDSbvrst;
    QTableView *GRIDh;
    QLabel *LBLkl, *LBLklnaamgem, *LBLoms;
    QPushButton *BTNinsert, *BTNedit, *BTNdelete;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void Bereken(ksb::memtable::TFDMemTable &t);
    // Sends the dialog's line; shows a refusal.
    void Stuur(bool insert, const TDOS1054bForm &dialog);

    TDMForm *m_dm; // not owned
    QWidget *PANELscale;
};
