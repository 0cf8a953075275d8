#pragma once

// "Beheer Koersen": the dated rates of one currency, newest first, with add and delete.
// Shown modally by the currencies window; F12 closes it with modal result 1.

#include "DossierSettingsKit.h"

#include "MemTable.h"

class QLabel;
class TDMForm;

class TDOS9021Form : public ksb::dossiersettings::TScaledDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDOS9021Form)
public:
    TDOS9021Form(TDMForm *dm, QWidget *owner);

    // The currency whose rates are shown: its code, description and current rate.
    void OpenKoersen(const QString &pAfk, const QString &pOms, double pKoers);
    void Lezen(int pPosition);
    void Toevoegen();
    void Verwijderen();
    void ZetKnoppen();

    QString CurrAfk;
    double CurrKoers = 0;
    ksb::memtable::TFDMemTable CDSh;
    QLabel *LBLmunt;
    QTableView *GRIDh;
    QPushButton *BTNinsert, *BTNdelete;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    TDMForm *m_dm; // not owned
};
