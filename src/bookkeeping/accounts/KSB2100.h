#pragma once

// "Raadplegen Historiek": every booking line on the account of one customer or supplier,
// following the current record of the relations window's list. On it the user pages
// through the lines, marks lines whose debit and credit balance and matches them, matches
// all open lines, removes a matching, changes a line's comment, and accepts, rejects,
// locks or unlocks the document of a line (these last through the data module).
//
// The totals are summed anew at every read, so they always cover the listed lines.
// Marking, matching and comment changes need a user's level; accept, reject and lock do
// too and are disabled for a viewer. Errors of the server are shown with its texts; no
// exception leaves a button or key handler.

#include "DataSource.h"
#include "MemTable.h"

#include <QDialog>
#include <QPointer>
#include <QList>

#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class TDMForm;
class THT1Sel;

namespace ksb::accounts {
class LineGridModel;
}

class TKSB2100Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB2100Form)
public:
    explicit TKSB2100Form(TDMForm *dm, QWidget *parent = nullptr);
    ~TKSB2100Form() override;

    // Follows pDS (the relation list: kl, klnr, naam1); reads the history of its current
    // relation at once. pCanOpendoc: documents may be opened from here.
    void StelIn(ksb::memtable::TFDMemTable *pDS, bool pCanOpendoc);

    void ZetTitel();
    // Reads the page CurrFrom..CurrTo; pRecNo the record to return to (-1 the first,
    // -9999 the last).
    void LeesHistoriek(int pRecNo);
    // Lists the lines the server sent (none: an empty list) and shows their totals. The
    // decoded answer is no longer needed: its columns are taken over and it is closed.
    void ToonHistoriek(ksb::memtable::TFDMemTable *rows, int pRecNo);
    void ToonTotalen();
    void ToonLijnGegevens();
    void ZetAfpuntKnoppen();
    void AfpuntSelectieWissen();
    void ResetSelecties();

    void Zoek();
    void VolgendePagina();
    void VorigePagina();
    void KiesPeriode();
    void ZoekAfpuntCode();
    void Aanduiden();
    void RemoveFromAfpunting();
    void LijnenAfpunten();
    void AllesAfpunten();
    void AfpuntingVerwijderen();
    void WijzigCommentaar();
    void Blokkeren();
    void Accepteren(int pStatus);
    void Weigeren();
    void BekijkAcceptHistoriek();
    void OpenDocument();

    ksb::memtable::TFDMemTable CDSh;
    ksb::memtable::TDataSource DSRadr;
    bool CanOpendoc = true;
    std::unique_ptr<THT1Sel> HT1Sel;
    QList<int> SelRecordList;
    int CurrPage = 1, CurrFrom = 1, CurrTo = 25;
    double CurrTotDB = 0, CurrTotCR = 0;
    double MarkedDebet = 0, MarkedCredit = 0;

    QTableView *GRIDh;
    QTabWidget *PC;
    QComboBox *CBafp, *CBsorted, *CBstatus;
    QCheckBox *CHBa, *CHBv, *CHBf, *CHBd, *CHBvan, *CHBtot, *CHBgetall;
    QDateEdit *EDvan, *EDtot;
    QLineEdit *EDaantaloptehalen, *EDzoekafpcode;
    QPushButton *BTNzoek, *BTNnext, *BTNprior, *BTNper, *BTNreset, *BTNzoekafpcode, *BTNwijzigcomm;
    QPushButton *BTNaanduiden, *BTNRemoveFromAfpunting, *BTNafpunten, *BTNAfpuntingVerwijderen, *BTNallesafpunten;
    QPushButton *BTNopenen, *BTNtoonscans, *BTNrappels;
    // The scan viewer, created on first use and following the current line.
    QPointer<QWidget> CurrKSB0010;
    QPushButton *BTNlocked, *BTNaccept, *BTNrejectsnel, *BTNreject, *BTNaccdata;
    QWidget *LTafpunten;
    QLineEdit *EDtotdb, *EDtotcr, *EDsaldb, *EDsalcr, *EDbedragvm, *EDkoers, *EDklafpcode;
    QLineEdit *EDAfpuntDebet, *EDAfpuntCredit;
    QLabel *LBLmu1, *LBLmu2, *LBLafpverschil, *LBLbeto;
    QPlainTextEdit *MEMOcomm;
    QGroupBox *GRBbeto;

protected:
    void keyReleaseEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *BuildSelectionTab();
    QWidget *BuildTotalsPanel();
    QWidget *BuildBottomBar();
    void ConnectActions();
    void DeclareFields();
    void CalcColumns(ksb::memtable::TCalcRows &rows);
    void RelationChanged();
    void ShowMarkedSums();
    int PageSize() const;
    bool OnLine() const;
    QString CheckedKinds() const;
    // The record numbers of the grid rows selected (1-based, in row order).
    QList<int> SelectedRecords() const;
    void MoveRelation(bool next);

    TDMForm *m_dm;
    ksb::memtable::TFDMemTable *m_relations = nullptr; // the relations window's list, not owned
    // The fields the calculation reads and writes, looked up once: it runs for every line.
    struct Fields {
        ksb::memtable::TField *doc, *revisie, *klafpcode, *vdatum, *CFdoc, *CFklafpcode, *CFvdatum;
    } m_f{};
    ksb::accounts::LineGridModel *m_model;
};
