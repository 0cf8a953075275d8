#pragma once

// "Samenvatting BTW-Aangifte / Controle Omzet vs BTW": the parameters of the VAT summary,
// turnover check and comparison reports over at most 13 periods or fiscal years the user
// ticks and orders, queued as a background report.

#include "MemTable.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TDMForm;

class TKSB3001Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB3001Form)
public:
    static constexpr int kMaxPeriodes = 13;

    explicit TKSB3001Form(TDMForm *dm, QWidget *parent = nullptr);

    void OpstartParams(int pBJ, int pDoc, bool pSelectMaanden);
    void LeesPeriodes();
    void BouwPeriodeBoom();
    void VerplaatsSelectie(int pStap);
    // Queues the report; false when nothing was queued (the reason was shown).
    bool MaakDocument();

    ksb::memtable::TFDMemTable CDSperiodes;
    QTreeWidget *TVPeriodes;
    QListWidget *LBSelectie;
    QLineEdit *EDTitel, *EDToestand, *EDdatum, *EDbtwSelectie, *EDsel;
    QLabel *LBLbtwSelectie, *LBLbtwHint;
    QComboBox *CBdoc, *CBtaal, *CBbj, *CBstatus, *CBoutput;
    QCheckBox *CHfront;
    QPushButton *BTNup, *BTNdown, *btnok;

protected:
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    void itemTicked(QTreeWidgetItem *item);
    void removeEntry(int row);
    void documentChosen();
    void selectionMoved();

    TDMForm *m_dm; // not owned
    bool m_building = false;
};
