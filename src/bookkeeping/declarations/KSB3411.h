#pragma once

// "XML Bestand": writes one month's Intrastat declaration of one flow as the national
// bank's OneGate file from the declaration's grouped lines, tells the server where it was
// saved and opens it. Without lines the file is a "nihil" report. When the lines cannot
// be read nothing is written.

#include "MemTable.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TDMForm;

class TKSB3411Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB3411Form)
public:
    explicit TKSB3411Form(TDMForm *dm, QWidget *parent = nullptr);
    ~TKSB3411Form() override;

    void OpstartParam(int pMode, int pJaar, int pMaand, int pStelsel);
    // Writes the file (mode 1), stores its path on the server and opens it; the dialog
    // then closes with OK. Throws when the file cannot be written.
    void Opmaken();
    void KiesBestand();
    void StelOpmakenIn();

    int Mode = 0, Jaar = 0, Maand = 0, Stelsel = 0;
    ksb::memtable::TFDMemTable CDSis;

    QLabel *LBLPeriode, *LBLStelsel;
    QComboBox *CBsoort, *CBtype;
    QLineEdit *EDbtwnr, *EDbtw3de, *EDpc3de, *EDfname;
    QPushButton *BTNfname, *BtnOpmaken;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    TDMForm *m_dm; // not owned
    bool m_linesRead = false;
};
