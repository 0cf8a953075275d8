#pragma once

// "Afdrukken Afschrijvingstabel": the choices of the depreciation table (kind 0) and the
// investment deduction (kind 1), submitted by the register as background report 9001.
// The date check only informs.

#include <QDialog>
#include <QList>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class TAfdrukAFStabelPars;
class TDMForm;

class TAFS3000Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TAFS3000Form)
public:
    explicit TAFS3000Form(TDMForm *dm, QWidget *parent = nullptr);
    ~TAFS3000Form() override;

    void StelIn(int pSoortAfdruk);
    // The job parameters of the dialog's choices for report kind pSoortAfdruk.
    void Vul(TAfdrukAFStabelPars &pars, int pSoortAfdruk) const;

    QStringList SLniv1, SLniv2;
    QList<int> SLbjnr;
    double SelBjVanDatum = 0, SelBjTotDatum = 0;
    int SelBjnr = -1;
    QString SelNiv1 = QStringLiteral("*"), SelNiv2 = QStringLiteral("*");
    double SelTotDatum = 0;

    QLineEdit *EDtoestand;
    QComboBox *CBbj, *CBniv1, *CBniv2, *CBtotmaand, *CBstatus, *CBrtype, *CBlayout;
    QSpinBox *SBtotjaar;
    QCheckBox *CHBcomm, *CHBjp, *CHBdrukd2;
    QPlainTextEdit *MEMOerr;
    QPushButton *BTNstart, *BTNcancel;

private:
    void CBbjChange();
    void CBtotmaandChange();
    void CBniv1Change();

    TDMForm *m_dm; // not owned
    bool m_filling = false;
};
