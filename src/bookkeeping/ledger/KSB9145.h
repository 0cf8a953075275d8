#pragma once

// "Beheer Balanslay-outs": the print layouts of the dossier's balances. Self-made layouts
// ("M") are added, changed, deleted and detailed (columns, level formats) here; internal
// ones ("I") only shown and, by a user of level 3, converted between the two kinds. Every
// change is one remote call after which the list is read again.

#include "BalanceKit.h"

class TKSB9145Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB9145Form)
public:
    explicit TKSB9145Form(TDMForm *dm, QWidget *parent = nullptr);
    ~TKSB9145Form() override;

    // Reads the layouts; pRecNo the record to return to (-1 or 0: the first).
    void ZoekLayouts(int pRecNo);
    void ToevoegenLayout();
    void WijzigenLayout();
    void VerwijderenLayout();
    void OmzettenLayout();
    // pTabblad: 0 columns, 1 level formats.
    void OpenKolommen(int pTabblad);
    void RowChanged();

    ksb::memtable::TFDMemTable CDSbalh;
    QTabWidget *TABcontrol;
    QLineEdit *EDsel;
    QComboBox *CBsort;
    QPushButton *BTNzoek, *BTNtoevoegen, *BTNwijzigen, *BTNverwijderen, *BTNomzetten, *BTNdefinieren, *BTNniveaus;
    QTableView *GRIDh;
    QPlainTextEdit *Memo1;
    QMenu *PopupMenu;
    QAction *pm_toevoegen, *pm_Wijzigen, *pm_Verwijderen, *pm_Omzetten, *pm_definieren, *pm_Niveaus;

    // The header as the add and change dialogs show and return it.
    struct Layout {
        int btype = 0;
        int periodes = 1;
        QString oms = QStringLiteral("Nieuwe Layout");
        double perwidth = 6.0;
        bool showbrs = true;
        int weergave = 0;
        int pl = 0; // 0 portrait, 1 landscape
        QString font = QStringLiteral("Arial");
        QStringList comm{QStringLiteral("Dit is een zelfgemaakte Layout")};
    };

protected:
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    // The header dialog; false when cancelled.
    bool LayoutDialog(const QString &title, int width, int labelSpace, bool adding, Layout &l);
    bool Internal() const;

    TDMForm *m_dm; // not owned
};
