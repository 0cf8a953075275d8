#pragma once

// "Beheer Balansstructuren" of another dossier of the customer: the structures of the
// dossier chosen are listed, and one is copied with the subtotals it uses into the open
// dossier by the server. The lines of a listed structure are not opened from here: the
// lines window reads the open dossier only, so it would show (and change) the open
// dossier's structure of the same key under the other dossier's name.

#include "BalanceKit.h"

#include <QList>

class TKSB9149Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB9149Form)
public:
    explicit TKSB9149Form(TDMForm *dm, QWidget *parent = nullptr);
    ~TKSB9149Form() override;

    void ZoekDossiers();
    void ZoekExterneStructuren(int pRecNo);
    void ImporterenStructuur();
    // The chosen dossier's id; 0 when none is chosen.
    int GekozenDossier() const;

    ksb::memtable::TFDMemTable CDSsbalh;
    QLineEdit *EDzoek, *edsel;
    QPushButton *BTNzoek, *BTNsel, *BTNImport;
    QComboBox *CBavdossiers, *CBsort, *CBtype;
    QTabWidget *TABcontrol;
    QTableView *GRIDh;
    QPlainTextEdit *Memo1;
    QMenu *PopupMenu;
    QAction *pm_Import;

protected:
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    TDMForm *m_dm; // not owned
    QList<int> SLavdossiers;
    ksb::balance::DisplayModel *m_model;
};
