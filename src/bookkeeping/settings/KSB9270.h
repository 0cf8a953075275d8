#pragma once

// The dossier's OSS settings ("Beheer OSS parameters"): the scheme with its identification
// numbers (parameter rows 70 to 72, saved at every closing when they could be read) and,
// per EU country, the VAT-return boxes with supply type, rate type and percentage. Country
// and box of an existing row are locked when it is changed. "Ok" without a country, supply
// type or rate type says what is missing; refused writes show the server's texts.

#include "MemTable.h"

#include <QStringList>
#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTableView;
class TDMForm;
class TTMSFNCEdit;

class TKSB9270Form : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB9270Form)
public:
    TKSB9270Form(TDMForm *dm, QWidget *owner);

    void LeesLijst(int pPosition);
    void BTNtoevoegenClick();
    void BTNwijzigenClick();
    void BTNverwijderenClick();
    void BTNokClick();
    void BTNannulerenClick();

    ksb::memtable::TFDMemTable CDSh;
    QStringList SLisoafk;
    QStackedWidget *PCmain;
    QWidget *TIbasis, *TIiu;
    QTableView *GRIDh;
    QPushButton *BTNtoevoegen, *BTNwijzigen, *BTNverwijderen, *BTNok, *BTNannuleren;
    QLabel *LBLiu_titel;
    QComboBox *CBlanden, *CBsupplytype, *CBvatratetype, *CBsoort;
    TTMSFNCEdit *EDrooster, *EDtarief, *EDissuectry, *EDunie_nr, *EDnietunie_nr, *EDinvoer_nr;

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void Build();
    void LeesParameters();
    void BewaarParameters();

    TDMForm *m_dm; // not owned
    QWidget *LYscale;
    QString m_mode;
    bool m_parametersRead = false;
};
