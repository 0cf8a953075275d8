#pragma once

// "Grootboek": the chart of accounts of the open fiscal year. One class serves two roles:
// the ledger window of the main menu (StelIn "MAIN", shown not modal) and the account
// lookup that every window needing an account creates for itself (ZoekRekening turns it
// into a picker; a picker is shown modally through the presenter and ends with OK on a
// chosen row, with cancel on Escape).
//
// Every change (add, edit, copy, delete) is one remote call followed by a new fetch of the
// page. A call is sent a second time only when no answer came (no proxy, a transport
// error), never after the server refused it.
//
// Errors: refusals are shown with the result's texts, exceptions with their message; no
// exception leaves a button or key handler. Everything runs on the user-interface thread.

#include "MemTable.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;
class QTimer;
class TDMForm;
class TKSBServerMethodsClient;
class TRPars;

namespace ksb::memtable {
class TableModel;
}

class TKSB2000Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB2000Form)
public:
    // dm: the data module (not owned): its proxy gate, parameter caches and job queue.
    explicit TKSB2000Form(TDMForm *dm, QWidget *parent = nullptr);
    ~TKSB2000Form() override;

    void StelIn(const QString &pFrom);
    // Turns the window into a picker and runs one search; the number of accounts now in
    // CDSgrootboek (0 when the fetch failed or found nothing; at most one page).
    int ZoekRekening(const QString &pSel, int pSelop);
    void ResetSelectie();
    // Fetches the page CurrFrom..CurrTo; pRecNo the record to return to, -1 the first row.
    void RekeningenOphalen(int pRecNo);
    // "Zoek (F5)": back to page 1 (or all accounts).
    void Zoek();
    void VolgendePagina();
    void VorigePagina();
    void EnableCommands();

    void RekeningToevoegen();
    void RekeningWijzigen();
    void KopieerRekening();
    void RekeningVerwijderen();
    void OpenHoeveelheden();
    // "Bekijken Historiek (Detail)": the history of the current account, following this list.
    void OpenHistoriek();
    // "Bekijken Saldi (Totalen)": the balances per period of the current account or the search.
    void OpenSaldi();
    // "Bekijken Historiek Hoeveelheden": the quantity history of an account that keeps quantities.
    void OpenHistoriekHoeveelheden();
    // "Bekijken Analytische Historiek": the analytic history of an account spread analytically.
    void OpenHistoriekAnalytisch();
    void SyncSilverfin();
    // Runs the centralisation check when an account was deleted since the last one.
    void CheckCentralisatie();

    // The search text as normalised before a fetch (six digits exactly, else a pattern).
    static QString NormaliseSearchText(const QString &text);
    // The count label's text for a number of rows (-1: the list is closed).
    static QString CountText(int rows);

    // Fills the fields every report takes from the window's search settings and row.
    void FillLedgerFields(TRPars &pars, bool withBrs, bool withLocked) const;
    // Queues a filled job; an exception shows `errorText` (+ the message when asked).
    void QueueJob(std::unique_ptr<TRPars> pars);

    QString FormModus = QStringLiteral("N");
    QString FromForm;
    bool Geactiveerd = false;
    int CurrFrom = 1;
    int CurrTo = 25;
    int CurrPage = 1;
    bool ARDeleted = false;

    ksb::memtable::TFDMemTable CDSgrootboek;

    QWidget *Panelscale;
    QTableView *GRIDar;
    QLabel *LBLcount;
    QPushButton *BTNaddicon, *BTNediticon, *BTNcopyicon;
    QTabWidget *TABcontrol;
    QComboBox *CBsel, *CBsort;
    QLineEdit *EDsel, *EDrecordstoshow;
    QRadioButton *RBgeen, *RBboekjaar, *RBperiode;
    QPushButton *BTNvorige, *BTNvolgende, *BTNzoek;
    QCheckBox *CHKalles, *CHKsaldo, *CHKlocked;
    QPushButton *BTNtoevoegen, *BTNwijzigen, *BTNkopieren, *BTNverwijderen, *BTNhoeveelheden;
    QPushButton *BTNraadSaldi, *BTNraadHistoriek, *BTNraadAnal, *BTNraadHoev;
    QPushButton *BTNlijst, *BTNhistoriek, *BTNhisthoev, *BTNhistanal;
    QPushButton *BTNexport, *BTNsilverfin;
    QPushButton *BTNwinstverlies, *BTNbalansmaand, *BTNbalansrekening;
    QMenu *PopupMenu;
    QAction *MItoevoegen, *MIwijzigen, *MIkopieren;
    QTimer *TimerSilverfin;

protected:
    void keyReleaseEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void done(int r) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *BuildSelectionTab();
    void BuildActionTabs();
    void ConnectActions();
    void LeesSaldoWeergave();
    int PageSize() const;
    bool HasCurrentRow() const;
    QString CurrentValue(const char *field) const;
    // One fetch attempt; false when it failed.
    bool FetchAttempt(int attempt, int pRecNo);
    // Runs a changing call: a second attempt only when the first got no answer. The call
    // returns the result (null: no answer). The result of the last answer, or null.
    std::unique_ptr<class TResult> SendChange(
        const std::function<std::unique_ptr<class TResult>(TKSBServerMethodsClient &)> &call, QString *failure);
    void Activated();
    void PickCurrent();
    void OpenReport(int rnr);

    TDMForm *m_dm; // not owned
    ksb::memtable::TableModel *m_model;
    bool m_syncingGrid = false;
};
