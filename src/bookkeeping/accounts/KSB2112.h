#pragma once

// "Overzicht vervallen Facturen / Ouderdomsbalans": the open lines of the customers and
// suppliers of a relation selection, each open amount put in one ageing bucket by the days
// since its due date on the calculation date, with the bucket totals and their shares.
//
// The calculation date is a date without time of day, so a line due yesterday counts one
// day at any hour; changing it recomputes the rows and the totals together. A credit
// (negative open amount), a line not yet due and a line of a financial or miscellaneous
// journal are "Niet" (not overdue); a purchase or sales line without due date counts from
// day 0 and is in the last bucket.

#include "MemTable.h"

#include <QDialog>

#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class TADRSel;
class TDMForm;

namespace ksb::accounts {
class LineGridModel;
}

// The bucket of one open amount: 0 "Niet", 1 below Vvd1, 2 below Vvd2, 3 below Vvd3, 4 the
// rest. `days` is -1 for lines that have no due date to count from (other journal kinds).
int AgeingBucket(double openAmount, double days, int vvd1, int vvd2, int vvd3);

class TKSB2112Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB2112Form)
public:
    explicit TKSB2112Form(TDMForm *dm, QWidget *parent = nullptr);
    ~TKSB2112Form() override;

    // pADRSel is copied; pBetnr -1: no payment file. pRefresh reads at once.
    void SetPar(const TADRSel &pADRSel, int pBetnr, int pPayId, bool pRefresh, bool pBetalen);
    void LeesOuderdom(int pRecNo);
    // Lists the open lines the server sent (none: an empty list), filtered, with totals.
    // The decoded answer is no longer needed: its columns are taken over and it is closed.
    void ToonOuderdom(ksb::memtable::TFDMemTable *rows, int pRecNo);
    void ToonOuderdomTotalen();
    void FilterToepassen();
    // Switches "only this relation" on or off.
    void SelecteerHuidige();

    ksb::memtable::TFDMemTable CDSh;
    std::unique_ptr<TADRSel> CurrADRSel;
    int CurrBetNr = -1, CurrPayId = -1;
    bool CurrBetalen = false;
    double Totaal = 0, TotaalNiet = 0, Totaal30 = 0, Totaal3060 = 0, Totaal6090 = 0, Totaal90 = 0;

    QTableView *GRIDh;
    QTabWidget *TC;
    QDateEdit *EDtotdatum;
    QComboBox *CBstatus, *CBsorted;
    QPushButton *BTNzoek, *BTNinsertbo, *BTNselectcurrent;
    QGroupBox *GRBsel;
    QCheckBox *CHBbeto;
    QMenu *PM;
    QAction *PM_SelectCurrent;
    QLineEdit *EDtotaal, *EDniet, *ED30, *ED3060, *ED6090, *ED90;
    QLineEdit *EDnietp, *ED30p, *ED3060p, *ED6090p, *ED90p;
    QLineEdit *EDref, *EDgm;
    QPlainTextEdit *MEMOcomm;

protected:
    void keyReleaseEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void DeclareFields();
    void CalcColumns(ksb::memtable::TCalcRows &rows);
    void Recalculate();
    void CurrentRowChanged();

    TDMForm *m_dm;
    ksb::accounts::LineGridModel *m_model;
    TDateTime m_calcDate = 0;
    // The fields the calculation reads and writes, looked up once.
    struct Fields {
        ksb::memtable::TField *doc, *revisie, *naam1, *gem, *dbbasis, *crbasis, *kl, *soortdoc, *vdatum;
        ksb::memtable::TField *CFdoc, *CFnaamgem, *CFvdatum, *CFtotaal, *amounts[5];
    } m_f{};
};
