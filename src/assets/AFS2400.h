#pragma once

// "Splitsen van en Investering": splits the current investment into two amounts that add
// up to its amount (at the dossier's decimals), with a description for the part split
// off. Ok is reachable only while they do.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TDMForm;
class TTMSFNCEdit;

class TAFS2400Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TAFS2400Form)
public:
    explicit TAFS2400Form(TDMForm *dm, QWidget *parent = nullptr);
    ~TAFS2400Form() override;

    void StelIn(int pBjnr, int pVolgnr, const QString &pOms, double pBedrag, double pAfgeschreven);
    bool Controleer();
    // Books the split; closes when the server booked, else shows why and stays open.
    void BTNokClick();

    int CurrBjnr = 0, CurrVolgnr = 0;
    double CurrBedragInvestering = 0, CurrBedrag1 = 0, CurrBedrag2 = 0;

    QLabel *LBLomsinv, *LBLmu1, *LBLmu2, *LBLmu3, *LBLmu4;
    TTMSFNCEdit *EDbedragInvestering, *EDreedsAfgeschreven, *EDbedrag1, *EDbedrag2;
    QLineEdit *EDoms;
    QPlainTextEdit *MEMOerr;
    QPushButton *BTNok, *BTNcancel;

protected:
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    TDMForm *m_dm; // not owned
};
