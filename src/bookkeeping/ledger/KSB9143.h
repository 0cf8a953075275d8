#pragma once

// "Beheer Subtotalen": the subtotal headers the open dossier sees, its own ("Intern") and
// those of other dossiers that its structures print ("Extern"), with adding, changing and
// deleting, the door to a subtotal's ranges and the server's clean-up of empty ranges.
// Every change is one remote call after which the list is read again.

#include "BalanceKit.h"

class QCheckBox;

class TKSB9143Form : public ksb::balance::ScaledWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB9143Form)
public:
    explicit TKSB9143Form(TDMForm *dm, QWidget *parent = nullptr);
    ~TKSB9143Form() override;

    // Reads the headers; pRecNo the record to return to, -1 the first row.
    void SETSQLH(int pRecNo);
    void ToevoegenSubtotaal();
    void WijzigenSubtotaal();
    void VerwijderenSubtotaal();
    void DefinierenSubtotaal();
    void VerwijderLegeLijnen();
    void RowChanged();

    ksb::memtable::TFDMemTable CDSbalsh;
    QTabWidget *TABcontrol;
    QLineEdit *EDsel;
    QComboBox *CBsoort, *CBSort;
    QCheckBox *CHOngebruikte;
    QPushButton *BTNzoek, *BTNtoevoegen, *BTNwijzigen, *BTNverwijderen, *BTNdef, *BTNVerwijderLege;
    QTableView *GRIDsbalsh;
    QMenu *PopupMenu;
    QAction *PM_toevoegen, *PM_Wijzigen, *PM_verwijderen, *pm_def;

protected:
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    // The header dialog; false when cancelled.
    bool SubtotalDialog(const QString &title, QString &oms, int &soort, QString &toel, QString &code);

    ksb::balance::DisplayModel *m_model;
};
