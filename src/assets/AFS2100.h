#pragma once

// "Definitief Boeken Afschrijvingen": the provisional depreciations of the dossier, booked
// definitively or cancelled one at a time or all at once. The list is read again after
// every action.

#include "MemTable.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTabWidget;
class QTableView;
class TDMForm;

class TAFS2100Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TAFS2100Form)
public:
    explicit TAFS2100Form(TDMForm *dm, QWidget *parent = nullptr);
    ~TAFS2100Form() override;

    void LeesLijst();
    void BTNboekClick();
    void BTNboekAllClick();
    void BTNdeleteClick();
    void BTNdeleteAllClick();

    ksb::memtable::TFDMemTable CDSd;
    QTableView *GRIDh;
    QTabWidget *TC;
    QWidget *TIboeken, *TIcancel;
    QPushButton *BTNboek, *BTNboekAll, *BTNdelete, *BTNdeleteAll;
    QLabel *AniIndicator;

protected:
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    // Asks, calls with the current row's keys or with -999 three times, reports, and
    // reads the list again.
    void act(bool book, bool all);
    void zetKnoppen();

    TDMForm *m_dm; // not owned
};
