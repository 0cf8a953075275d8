#pragma once

// "Raadplegen Historiek" of one ledger account: its booked lines page by page with the
// totals and balance of the page. On it the user matches lines of the account by hand
// (only while the list shows the open lines of definitively booked documents), matches
// all open lines, removes a matching, lists the lines of a match code, changes a line's
// comment, and accepts, rejects, locks or opens the document of a line.
//
// Two entries: StelInAR follows the ledger window's list (F7/F8 move it and search again),
// StelInSTAT takes one account. The server applies every matching, accepting and locking
// rule; the window only checks that a manual match balances before it sends it.
//
// Errors: refusals are shown with the server's texts; no exception leaves a button or key
// handler. Everything runs on the user-interface thread.

#include "DataSource.h"
#include "MemTable.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class TDMForm;

namespace ksb::session {
class LineGridModel;
}

class TKSB2012Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB2012Form)
public:
    explicit TKSB2012Form(TDMForm *dm, QWidget *parent = nullptr);
    ~TKSB2012Form() override;

    // Follows pDS (the ledger list: brs, oms); searches at once only when pDirectOpen.
    void StelInAR(ksb::memtable::TFDMemTable *pDS, bool pDirectOpen, bool pCanOpenDoc);
    void StelInSTAT(const QString &pBrs, const QString &pOms, bool pDirectOpen, bool pCanOpenDoc);
    void OpenenDoc();

    // Reads the page CurrFrom..CurrTo; pRecNo the record to return to (-1 the first row,
    // -9999 the last).
    void HaalHistoriek(int pRecNo);
    // Lists the lines the server sent: totals, row heights, cursor and buttons.
    void ToonHistoriek(const ksb::memtable::TFDMemTable &rows, int pRecNo);
    // The same for a decoded answer that is no longer needed: its columns are taken over.
    void ToonHistoriek(ksb::memtable::TFDMemTable &&rows, int pRecNo);
    void TelTotalen();
    void StelKnoppenIn();
    void WisAfpuntSelectie();
    void ResetSelecties();
    void Zoek();
    void VolgendePagina();
    void VorigePagina();
    void KiesPeriode();
    void Aanduiden();
    void RemoveFromAfpunting();
    void Afpunten();
    void AllesAfpunten();
    void AfpuntingVerwijderen();
    void ZoekAfpCode();
    void WijzigComm();
    void Blokkeren();
    void Accepteren(int pStatus);
    void Weigeren();
    void BekijkAcceptHistoriek();

    // The account shown: the ledger list's current brs for "AR", CurrBrs for "STAT".
    QString Rekening() const;

    QString Origin, CurrBrs, CurrOms;
    bool Opstarten = false;
    bool CanOpenDoc = true;
    int CurrFrom = -1, CurrTo = -1, CurrPage = 0;
    QList<int> SelRecordList;
    QList<int> ILHeights;
    double AfpuntDebet = 0, AfpuntCredit = 0;

    ksb::memtable::TFDMemTable CDSh;
    ksb::memtable::TDataSource DSRar;

    QTableView *GRIDh;
    QTabWidget *PC;
    QWidget *LTAfpunten;
    QPushButton *BTNaanduiden, *BTNRemoveFromAfpunting, *BTNafpunten, *BTNopenen, *BTNdeleteAfpunting2,
        *BTNallesafpunten, *BTNzoekafpcode, *BTNwijzigcomm, *BTNdeleteafpunting;
    QLabel *LBLafptotaal, *LBLmu1, *LBLmu2;
    QLineEdit *EDAfpuntDebet, *EDAfpuntCredit;
    QLineEdit *EDbedrag, *EDkoers, *EDafpcode, *EDtotdb, *EDtotcr, *EDsaldb, *EDsalcr;
    QPushButton *BTNper, *BTNzoek, *BTNzoek2, *BTNreset, *BTNprior, *BTNnext;
    QCheckBox *CHBvan, *CHBtot, *CHBaan, *CHBver, *CHBfin, *CHBdiv, *CHBvo, *CHBgetall;
    QDateEdit *EDvan, *EDtot;
    QComboBox *CBstatus, *CBafp, *CBsorted;
    QLineEdit *EDaantal, *EDzoek, *EDzoekafpcode, *EDzoekbedrag, *EDafwijking;
    QPushButton *BTNblokkeren, *BTNaccept, *BTNrejectsnel, *BTNreject, *BTNaccdata;

protected:
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    QWidget *BuildMatchingBar();
    QWidget *BuildDetailPanel();
    QWidget *BuildSelectionTab();
    QWidget *BuildSearchTab();
    QWidget *BuildFunctionTabs(QWidget *&lockPage);
    void ConnectActions();
    void DeclareFields();
    void CalcColumns(ksb::memtable::TCalcRows &rows);
    // After the lines are in: totals, row heights, cursor and buttons.
    void ToonGeladen(int pRecNo);
    void ToonLijn();
    void SelectionChanged();
    void ShowAfpuntTotaal();
    void ApplyRowHeights();
    void LedgerRowChanged();
    void MoveLedger(bool next);
    void SetCaption(const QString &brs, const QString &oms);
    int PageSize() const;
    bool OnLine() const;
    bool MatchingMode() const;
    QString CheckedKinds() const;
    QList<int> SelectedRecords() const;

    TDMForm *m_dm; // not owned
    ksb::memtable::TFDMemTable *m_ledger = nullptr; // the ledger window's list, not owned
    ksb::session::LineGridModel *m_model;
    struct Fields {
        ksb::memtable::TField *doc, *revisie, *comm, *ref, *gm, *naam1, *gem, *kl, *CFdoc, *CFcomm, *CFnaamgem;
    } m_f{};
};
