#pragma once

// "Periodes": every period of the dossier as a tree grouped by fiscal year, the periods
// of no fiscal year under "Diverse Periodes" first. Periods are blocked, unblocked and
// deleted here; the same window is the program's period chooser: run modally, the
// selected period or fiscal year is `Periode()`.

#include "MemTable.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TDMForm;
class TPeriode;

// Rebuilds `tree` from the period rows ("QRY" of the period read): the root "Diverse
// Periodes", then a fiscal-year item at every change of "BJ" (expanded for currBJ) with its
// periods under it. `select` is the period item of currNR in currBJ, or null. Returns the root.
QTreeWidgetItem *FillPeriodTree(QTreeWidget *tree, ksb::memtable::TFDMemTable &periods, int currBJ, int currNR,
                                QTreeWidgetItem **select);

class TKSB9150Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB9150Form)
public:
    explicit TKSB9150Form(TDMForm *dm, QWidget *parent = nullptr);
    ~TKSB9150Form() override;

    void LeesPeriodes();
    void BouwBoom();
    void PeriodeToevoegen();
    void PeriodeWijzigen();
    void PeriodesGenereren();
    void PeriodeVerwijderen();
    void PeriodeBlokkeren();
    // The period of the selected period or fiscal-year item, or nullptr; valid until the
    // tree is rebuilt or the window is freed.
    const TPeriode *Periode() const { return FPeriode; }

    ksb::memtable::TFDMemTable CDSperiodes;
    QTreeWidget *TVperiodes;
    QLineEdit *EDzoek;
    QPushButton *BTNZoek, *BTNtoevoegen, *BTNtoevoegen2, *BTNwijzigen, *BTNverwijderen,
        *BTNblokkeren;
    QTabWidget *TABcontrol;
    int CurrNR = -1, CurrBJ = -1;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void selectionChanged();

    TDMForm *m_dm; // not owned
    const TPeriode *FPeriode = nullptr;
    bool m_building = false; // selection changes while the tree is rebuilt are ignored
};
