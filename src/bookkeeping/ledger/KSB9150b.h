#pragma once

// "Periodes": builds one period from the start of one existing period (or fiscal year) to
// the end of another. The user chooses the start and then the end in the tree (double
// click or "Selecteer"); the result runs from the earlier start to the later end, in
// whichever order the two were chosen, and may still be changed before "Periode
// Toevoegen (F12)". The result is `Periode()`, owned by the dialog.

#include "MemTable.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TDMForm;
class TPeriode;
class TQVCalendar;

class TKSB9150bForm : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB9150bForm)
public:
    explicit TKSB9150bForm(TDMForm *dm, QWidget *parent = nullptr);
    ~TKSB9150bForm() override;

    void LeesPeriodes();
    void BouwBoom();
    // Takes the current tree item as the start or the end period (periods and fiscal
    // years only; the root does nothing).
    void Selecteer();
    void Omwisselen();
    // The result: the two result dates, titled "Van dd/mm/yyyy tot dd/mm/yyyy", number and
    // fiscal year -1. Owned by the dialog.
    TPeriode *Periode();

    ksb::memtable::TFDMemTable CDSperiodes;
    int CurrNR = -1, CurrBJ = -1;
    int ActivePeriode = 1;

    QTreeWidget *TVperiodes;
    QCheckBox *CHdatum;
    TQVCalendar *EDvan, *EDtot, *EDp1Van, *EDp1tot, *EDp2Van, *EDp2Tot, *EDtotaalVan, *EDtotaalTot;
    QLineEdit *EDzoek;
    QPushButton *BTNZoek, *BTNOK, *BTNWissel;
    QGroupBox *GBvan, *GBtot, *GBtotaal;
    QLabel *IMGarrow1, *IMGarrow2, *IMGarrow3;

protected:
    void keyReleaseEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void SelectionChanged();
    void Herbereken();
    void ShowActive();
    bool m_building = false;
    bool m_read = false;
    TDMForm *m_dm; // not owned
    std::unique_ptr<TPeriode> FPeriode;
};
