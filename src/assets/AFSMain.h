#pragma once

// "Beheer Investeringen en Afschrijvingen": the register of the dossier's investments
// with their depreciation lines, and the place every fixed-asset action starts from.
// The menu opens one per main window and calls Opstarten each time; the window reads and
// shows, the server computes and books.

#include "DataSource.h"
#include "MemTable.h"

#include <QDateTime>
#include <QDialog>
#include <QList>
#include <QStringList>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableView;
class TDMForm;

class TAFSMainForm : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TAFSMainForm)
public:
    explicit TAFSMainForm(TDMForm *dm, QWidget *parent = nullptr);
    ~TAFSMainForm() override;

    // Prepares the window each time the menu opens it; false: do not show it. A failure
    // of the parameter read is not caught here: it reaches the opener.
    bool Opstarten();

    void LeesInvesteringen(int pRecNo);
    // Lists the investments of a read ("AFSH") and puts the cursor by pRecNo. The decoded
    // answer is no longer needed: its columns are taken over and it is closed.
    void ToonInvesteringen(ksb::memtable::TFDMemTable &&pAFSH, int pRecNo);
    void LeesAfschrijvingen(int pRecNo);
    void ToonTotalen();
    void ToonToestand();
    void ToonNieuweAanVer();
    void Controleren(bool pToonOk);

    // Actions.
    void BTNbatchClick();
    void BTNemClick();
    void BTNaankoopClick();
    void BTNboekenallClick();
    void BTNeditClick();
    void BTNverkoopClick();
    void BTNwijzigenGroepClick();
    // pSoort: 0 the last depreciation, 1 those of the last fiscal year, 2 all.
    void Annuleren(int pSoort);
    void BTNsplitsenClick();
    void BTNverwijderinvesteringClick();
    void BTNanlClick();
    void BTNgroepenClick();
    void BTNbuitendienstClick();
    void BTNverkoopongedaanmakenClick();
    void LBLdatumaankDblClick();
    void Rapport(int pSoort);
    void pmh_SelNiv1Click();
    void pmh_SelNiv2Click();

    bool Opgestart = false;
    QStringList SLniv1, SLniv2, SLbjkode;
    QList<int> SLbjnr;
    QString SelNiv1 = QStringLiteral("*"), SelNiv2 = QStringLiteral("*");
    int SelBjNr = -1;
    QString SelBjKode = QStringLiteral("*");
    QString CurrNiv1, CurrNiv2;
    int CurrBjnr = 0, CurrVolgnr = 0;
    int CurrAantalVoorlopige = 0;
    double CurrTotaalAfgeschreven = 0, CurrTotaalAfgeschrevenPerc = 0;
    double CurrAanschafWaarde = 0, CurrRestWaarde = 0;
    double CurrDLA = 0;
    bool ControleOk = false;

    ksb::memtable::TFDMemTable CDSh, CDSd, CDSd2;

    QComboBox *CBbj, *CBniv1, *CBniv2, *CBstatus, *CBsorted;
    QLineEdit *EDsel;
    QPushButton *BTNzoek;
    QTableView *GRIDh, *GRIDd, *GRIDd2;
    QTabWidget *TCmain, *TCbottom;
    QWidget *TIafs, *TIinfo, *TIbasis, *TIextrafuncties, *TIanl, *TIrapporten, *Tipar, *TIadmin;
    QLabel *LBLomsinv, *LBLniv1oms, *LBLniv2oms, *LBLdatumaank, *LBLdatumstart, *LBLmethodeduurtijd, *LBLvdoct, *LBLvdoc;
    QLabel *LBLaanschafwaarde, *LBLtotafgeschreven, *LBLtotafgeschrevenPerc, *LBLnettoboekwaarde, *LBLrestwaarde;
    QLabel *LBLmu1, *LBLmu2, *LBLmu3, *LBLmu4;
    QLabel *LBLdla, *LBLaantalInv, *LBLaantalaan, *LBLaantalver;
    QGroupBox *GRBrestwaarde;
    QPlainTextEdit *MEMOcomm;
    QProgressBar *PBar;
    QLineEdit *EDbrs_inv, *EDbrs_afs, *EDbrs_kos, *EDbrs_meer, *EDbrs_min;
    QPushButton *BTNbatch, *BTNem, *BTNaankoop, *BTNboekenall, *BTNverkoop, *BTNedit, *BTNwijzigenGroep, *BTNannul1,
        *BTNannul2, *BTNannul3, *CornerButton1, *BTNsplitsen, *BTNverwijderinvestering, *BTNanl, *BTNafstabel,
        *CornerButton8, *BTNgroepen, *BTNverkoopongedaanmaken, *BTNbuitendienst;
    QGroupBox *GRBafs, *GRBaan, *GRBboeken, *GRBver, *GRBwijzigen, *GRBannuleren, *GRBcontrole, *GRBdiv, *GRBverwijderen,
        *GRBadminfuncties;
    QWidget *PANELscale;

protected:
    void keyReleaseEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildSelection(QLayout *into);
    QWidget *buildDetails();
    QWidget *buildActions();
    void DSRhDataChange();
    void vulCBbj();
    void CBniv1Change();
    void afterDialog();
    int currRecNo() const { return CDSh.Active() ? CDSh.RecNo() : -1; }

    TDMForm *m_dm; // not owned; null only where the list is shown without a server
    ksb::memtable::TDataSource DSRh;
    bool m_filling = false;
};
