#pragma once

// "Eindafrekening": the final settlement of one VAT period. The balance of the return
// (grid 71 to pay, 72 to receive), the December advances of monthly filers, the advances
// paid by quarterly filers, the balances of earlier periods, the result to pay or to
// receive and the advance due for the next period. The server made the settlement; the
// user completes it and stores it open (0), approved (1) or paid (2).

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;
class TDMForm;

class TKSB3520Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB3520Form)
public:
    explicit TKSB3520Form(TDMForm *dm, QWidget *parent = nullptr);

    void OpenAfrekening(int pJaar, int pKW, int pStatus, const QString &pOms);
    void LeesAfrekening();
    void Herbereken();
    void ToonStatus();
    void Opslaan(int pStatus);

    int Jaar = 0, Kw = 0, Status = 0;
    bool IsAanhetberekenen = false;

    QLineEdit *EDNaam, *EDBTWNR, *EDMunt;
    QComboBox *CBkw, *CBOverschot;
    QLineEdit *EDa71, *EDa72, *EDb, *EDc, *EDd, *EDe1, *EDe2, *EDtot1, *EDtot2, *EDkltot1, *EDklTOT2, *EDF1, *EDF2,
        *EDG1;
    QWidget *PANELbedragen;
    QPlainTextEdit *MemoOpm;
    QPushButton *BTNgoedkeuren, *BTNreset, *BTNopslaan, *BTNbetaald, *BTNafkeuren;

private:
    void periodeRegels();

    TDMForm *m_dm; // not owned
};
