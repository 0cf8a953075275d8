#pragma once

// "Beheer Balansstructuren": the balance structures of the open dossier. Self-made
// structures ("M") are added, changed and deleted here; internal ones ("I") only shown
// and, by a user of level 3, converted between the two kinds. The doors lead to a
// structure's lines, to the subtotals and to the import from another dossier. Every
// change is one remote call after which the list is read again.

#include "BalanceKit.h"

class TKSB9140Form : public ksb::balance::ScaledWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB9140Form)
public:
    explicit TKSB9140Form(TDMForm *dm, QWidget *parent = nullptr);
    ~TKSB9140Form() override;

    // Reads the headers; pRecNo the record to return to (-1: none).
    void ZoekStructuren(int pRecNo);
    void ToevoegenStructuur();
    void WijzigenStructuur();
    void VerwijderenStructuur();
    void DefinierenStructuur();
    void OmzettenStructuur();
    void BeheerSubtotalen();
    void ImporterenVanDossier();
    void RowChanged();

    ksb::memtable::TFDMemTable CDSsbalh;
    QTabWidget *TABcontrol;
    QLineEdit *EDsel;
    QComboBox *CBsort, *CBtype;
    QPushButton *BTNsel, *BTNdef, *BTNtoevoegen, *BTNwijzigen, *BTNverwijderen, *BTNomzettten, *BTNImport, *BTNsub;
    QTableView *GRIDh;
    QPlainTextEdit *Memo1;
    QMenu *PopupMenu;
    QAction *pm_toevoegen, *pm_Wijzigen, *pm_Verwijderen, *pm_Omzetten, *pm_definieren, *pm_SubTotalen;

protected:
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    struct Header {
        int btype = 0; // 0 accounting, 1 analytic
        QString titel, oms;
        int witruimte = 0;
        bool islocked = false;
        QStringList comm;
    };
    // The header dialog; false when cancelled.
    bool HeaderDialog(const QString &title, const QString &omsLabel, Header &h);
    QString CurrentSoort() const;

    ksb::balance::DisplayModel *m_model;
};
