#pragma once

// "Beheer OSS aangiften": the OSS declarations of one year, with a page to make a new one
// (year, quarter or month, scheme); a declaration opens in its own detail window.

#include "MemTable.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTableView;
class TDMForm;

class TKSB3800Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB3800Form)
public:
    explicit TKSB3800Form(TDMForm *dm, QWidget *parent = nullptr);
    ~TKSB3800Form() override;

    void Lees();
    void Toevoegen();
    void Opmaken();
    void Verwijderen();
    // Opens the current declaration in a new detail window; returns it (none without a row).
    QWidget *Openen();
    // Fills the period list for "Kwartaal" (0) or "Maand" (1).
    void VulPeriodes(int pKM);

    ksb::memtable::TFDMemTable CDSh;
    QStackedWidget *Pages;
    QSpinBox *SBb_jaar, *SBjaar;
    QTableView *GRIDh;
    QPushButton *BTNvernieuwen, *BTNtoevoegen, *BTNwijzigen, *BTNverwijderen;
    QComboBox *CBkm, *CBperiode, *CBsoort;
    QLabel *LBLperiode;
    QPushButton *BTNok, *BTNannuleren;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void toonKnoppen();
    int huidigeRij() const; // 1-based, 0 without one
    TDMForm *m_dm; // not owned
};
