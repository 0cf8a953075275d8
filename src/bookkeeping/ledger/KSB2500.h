#pragma once

// "Balansen": composes a balance report in six steps (structure, layout, periods, details,
// journals) and queues it as report job 2500 with a TRBalans request. The layout decides
// how many periods the balance has; the period list takes periods and fiscal years from
// the tree, own periods ("+") and composite periods ("*").
//
// A step check that fails keeps the window open with every choice, and so does a
// submission the server refuses; only a submitted request closes the window. The window
// frees itself when it closes.

#include "MemTable.h"

#include <QDialog>

#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;
class TDagboek;
class TDMForm;
class TPeriode;
class TRBalans;
class TTVIPeriode;

class TKSB2500Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB2500Form)
public:
    explicit TKSB2500Form(TDMForm *dm, QWidget *parent = nullptr);
    ~TKSB2500Form() override;

    void GaNaarStap(int pStap);
    // Checks the current step; shows the warning and returns false when it fails.
    bool ControleerStap();
    // Builds and submits the request; true when it was submitted (the window then closes).
    bool BalansOpmaken();
    void ZetPeriodeKnoppen();
    void LeesPeriodes();
    void LeesLayouts();
    void LeesStructuren();
    void BouwDagboeken();
    // "+": a period of two dates of the user's.
    void EigenPeriode();
    // "*": a composite period from the composite-period dialog.
    void SamengesteldePeriode();
    void VerwijderPeriode();
    void VerschuifPeriode(int pDelta);
    // The request as "6. Balans opmaken" would send it; null when periods or journals are missing.
    std::unique_ptr<TRBalans> MaakAanvraag();

    int MinPeriodes = 1, MaxPeriodes = 1;
    int AantalDagboeken = 0;
    int Structuur = 0, Layout = 0;
    int Stap = 1;
    std::vector<std::unique_ptr<TDagboek>> Dagboeken;
    QStringList SLmunt;
    QString SelectedMuntAfk;
    int SelectedMuntDec = 2;

    ksb::memtable::TFDMemTable CDSbalsh, CDSbalh, CDSperiodes, CDSdagb;

    QStackedWidget *PCstappen;
    QPushButton *BTNstap1, *BTNstap2, *BTNstap3, *BTNstap4, *BTNstap5, *BTNstap6;
    QLabel *LBLstructuur, *LBLlayout, *LBLPeriodes;
    QComboBox *CBtype;
    QTableView *GRIDbalsh, *GRIDbalh;
    QPlainTextEdit *MEMOstructuur, *MEMOlayout;
    QTreeWidget *TVperiodes, *TVdagb;
    QListWidget *LBSelectiePeriodes;
    QPushButton *BTNup, *BTNdown, *BTNMulti, *BTNDelete, *BTNAdd, *BTNgeendagb, *BTNalledagb;
    QLineEdit *EDTitel, *EDToestand, *EDdatum, *EDkoers;
    QComboBox *CBhoofding, *CBoutput, *CBstatus, *CBmunt, *CBtaal, *CBbj;
    QLabel *LBLkoers;
    QCheckBox *CHbeknopt, *CHtoelichting, *CHcodes, *CHpercentage, *CHverschil, *CHcumul;
    QRadioButton *RBstartEerste, *RBstartAlle;
    QGroupBox *GBverschil;

protected:
    void keyReleaseEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // One entry of the period list: a period of the tree (not owned) or an own period.
    struct PeriodEntry {
        TTVIPeriode *item = nullptr;
        std::unique_ptr<TPeriode> own;
        const TPeriode &periode() const;
    };
    QWidget *BuildStructureStep();
    QWidget *BuildLayoutStep();
    QWidget *BuildPeriodStep();
    QWidget *BuildDetailStep();
    QWidget *BuildJournalStep();
    void ConnectActions();
    void StructuurGekozen();
    void LayoutGekozen();
    void PeriodeAangevinkt(QTreeWidgetItem *item);
    void DagboekAangevinkt(QTreeWidgetItem *item);
    void MuntGekozen();
    void AddEntry(PeriodEntry entry, const QString &text);
    void RemoveEntry(int row);
    int EntryOf(const QTreeWidgetItem *item) const;
    void ZetLijstKnoppen();
    int AangevinkteDagboeken() const;

    TDMForm *m_dm; // not owned
    std::vector<PeriodEntry> m_entries; // parallel to LBSelectiePeriodes
    bool m_ticking = false; // tick changes made by the window itself
};
