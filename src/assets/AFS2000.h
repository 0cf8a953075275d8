#pragma once

// "Batchverwerking Afschrijvingen": up to which month, in which depreciation journal and
// with which comment a run books; in own-method mode also the amount of one investment.
// Ok is reachable only while the check finds no error.

#include <QDialog>
#include <QStringList>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QWidget;
class TDMForm;
class TTMSFNCEdit;

class TAFS2000Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TAFS2000Form)
public:
    explicit TAFS2000Form(TDMForm *dm, QWidget *parent = nullptr);
    ~TAFS2000Form() override;

    // pSoort "B": the batch run of all investments; any other: the own method of the one
    // investment pBjnr/pVolgnr. pDLA: the date of the last booked depreciation (batch).
    void StelIn(const QString &pSoort, int pBjnr, int pVolgnr, double pDLA);
    bool Controle();

    double CurrDLA = 0;
    QStringList SLdagb;
    QString SelDagb;
    double SelTotDatum = 0;

    QLabel *LBLgeboekttot, *LBLboekjaar;
    QComboBox *CBtotmaand, *CBdagb;
    QSpinBox *SBtotjaar;
    QWidget *PANELbedrag;
    TTMSFNCEdit *EDbedrag;
    QPlainTextEdit *MEMOcomm, *MEMOerr;
    QPushButton *BTNcopycomm, *BTNok, *BTNcancel;

protected:
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    void vulDagboeken();
    void CBtotmaandChange();

    TDMForm *m_dm; // not owned
};
