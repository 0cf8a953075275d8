#pragma once

// "Definiëren Kolommen en Niveau's": the columns of one balance layout and the format of
// its levels. Columns are added, changed and deleted here, level formats only changed
// (the server keeps one row per level). An internal layout is shown but never changed.
// Every change is one remote call after which both lists are read again.

#include "MemTable.h"

#include <QDialog>

class QAction;
class QMenu;
class QPushButton;
class QStackedWidget;
class QTableView;
class TDMForm;

class TKSB9146Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB9146Form)
public:
    explicit TKSB9146Form(TDMForm *dm, QWidget *parent = nullptr);
    ~TKSB9146Form() override;

    // pTabblad: 0 columns, 1 level formats.
    void Opstarten(int pTabblad, const QString &pSoort, const QString &pOms, int pNR);
    void LeesKolommenEnNiveaus();
    void ToevoegenKolom();
    void WijzigenKolom();
    void VerwijderenKolom();
    void WijzigenNiveau();
    void ColumnRowChanged();

    ksb::memtable::TFDMemTable CDSbalc, CDSbalf;
    QString CurrSoort;
    int CurrNR = 0;

    QStackedWidget *TABcontrol;
    QPushButton *BTNkol, *BTNniv, *BTNtoevoegenCol, *BTNwijzigenCol, *BTNverwijderenCol, *BTNwijzgenNiv;
    QTableView *GRIDc, *GRIDf;
    QMenu *PopupColumns, *PopupLevels;
    QAction *PM_Toevoegen, *pm_Wijzigen, *PM_Verwijderen, *pm_Wijzigen_Font;

protected:
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    bool Internal() const { return CurrSoort == QLatin1String("I"); }
    TDMForm *m_dm; // not owned
};
