#pragma once

// "Beheer Boekjaren": the fiscal years of the open dossier, newest first. The one place
// where a fiscal year is added (with its periods), opened, marked as the start-up or the
// scan fiscal year, shortened or extended, deleted, renamed, closed, provisionally carried
// over and reopened. The server decides what each change may do; the window shows the
// outcome and reads its list again. Which actions a row offers depends on the user's
// bookkeeping level, the row's kind and whether the year is closed.

#include "DateTime.h"
#include "MemTable.h"

#include <QDialog>

class QComboBox;
class QPushButton;
class QTabWidget;
class QTableView;
class TDMForm;

namespace ksb::memtable {
class TableModel;
}

class TKSB1000Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB1000Form)
public:
    explicit TKSB1000Form(TDMForm *dm, QWidget *parent = nullptr);
    ~TKSB1000Form() override;

    // Reads the list again and goes to record pRecNo (-1 the first, -9999 the last; the
    // first when it no longer exists).
    void LeesBoekjaren(int pRecNo);
    void ZetKnoppen();
    void BoekjaarToevoegen();
    void BoekjaarOpenen();
    void WerkdatumInstellen();
    void AlsOpstartboekjaar();
    void AlsScanboekjaar();
    // pActie: "K" shortens, "L" extends the year (its new last day).
    void BoekjaarVerkortenVerlengen(const QString &pActie);
    void BoekjaarVerwijderen();
    void BoekjaarWijzigen();
    void BoekjaarAfsluiten();
    void VoorlopigeOverdracht();
    void TijdelijkeOverdrachtVerwijderen();
    void BoekjaarTerugOpenen();
    void BeheerPeriodes();

    ksb::memtable::TFDMemTable CDSh;
    QComboBox *CBbj;
    QTableView *GRIDh;
    QTabWidget *TABcontrol;
    QWidget *TSadmin;
    QPushButton *BTNinsert, *BTNopenen, *BTNsetAsDefault, *BTNscanboekjaar, *BTNperiodes, *BTNverlengen,
        *BTNverkorten, *BTNdelete, *BTNafsluiten, *BTNafsluitenTemp, *BTNremoveTijdelijkeOverdracht, *BTNedit,
        *BTNterugopenen;
    int CurrSoort = 500;

    void done(int result) override;

private:
    bool hasRow() const;
    int currentNr() const;
    void PeriodesToevoegen(int pBJ, TDateTime pVan, TDateTime pTot, int pTypeAnex, const QString &pAnex,
                           bool pMaanden, bool pKwartalen);

    TDMForm *m_dm; // not owned
    ksb::memtable::TableModel *m_model;
    QString tmpActie;
    TDateTime tmpOldDate = 0, tmpNewDate = 0;
};
