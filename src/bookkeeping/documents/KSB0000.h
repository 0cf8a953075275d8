#pragma once

// "Dagboeken en Documenten": the journals of the open fiscal year in a tree and the
// documents of the selected tree item in a list, with the selections, the status panels
// and the commands that carry a document through its life (add, open, book, book all,
// undo, delete, journal check and print). One window per menu click, not modal.
//
// Errors: the journal read fails silently (no tree); a list read that fails twice shows
// "Actie mislukt, Gelieve Quarnel opnieuw op te starten ". Commands show the server's
// refusals with its texts; a failure that escapes a command is shown by the key or
// button handler (runReportingFailure) and the window goes on.

#include "DateTime.h"
#include "DocumentRules.h"
#include "MemTable.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class TTMSFNCEdit;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableView;
class QTreeWidget;
class TDOCh;
class QTreeWidgetItem;
class TDMForm;
class TDOCSel;
class TKSBDagboekTVI;
class TQVCalendar;
class QRadioButton;

namespace ksb::memtable {
class TableModel;
}
namespace ksb::datasnap {
class TFDJSONDataSets;
}

enum class TViewLevel { vlOverview, vlSearch };

class TKSB0000Form : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKSB0000Form)
public:
    // dm: the data module (not owned): the gate, the caches, positions and jobs.
    explicit TKSB0000Form(TDMForm *dm, QWidget *owner = nullptr);
    ~TKSB0000Form() override;

    // Builds the tree of the fiscal year's journals, selects the default journal of
    // pSoortDoc ("A", "V", "F" or "D") and reads its documents.
    void Opstarten(const QString &pSoortDoc);
    // 0 previous row, 1 next row.
    void ScrollDocuments(int pNextOrPrior);

    // Selection and reading.
    void FillDocSel(TDOCSel &sel);
    void ReadDocuments(int pRecNo, bool pResetPaging);
    // What a read does around its call: the lists closed before the server is asked, and
    // the answer shown after (the list with its calculated columns and row heights, the
    // counts, the count line and the row pRecNo current, else the first). The answer's
    // datasets are taken; a missing one leaves its list closed.
    void CloseLists();
    void ShowDocuments(ksb::datasnap::TFDJSONDataSets *sets, int pRecNo);
    void RereadDocuments();
    void ResetDocSelection();
    void ShowSelectionState();
    void SetViewLevel(TViewLevel level);
    void BuildJournalTree(const QString &pSoortDoc);
    void TreeSelectionChanged();
    void NextPage();
    void PriorPage();
    void SelectRelation();
    void ClearRelation();
    void SelectAccount();
    void ClearAccount();
    void ChoosePeriod();

    // Display of the list.
    void UpdateStatusCounts();
    void LayoutGridColumns();
    void FitCommentColumn();
    void StatusPanelDoubleClicked(const QString &panel);

    // Commands.
    void UpdateCommandStates();
    ksb::documents::TCommandInput CommandInput() const;
    void AddDocument();
    void CreateNextDocument();
    void AddPurchaseSalesDocument(bool pAskNumber);
    void AddFinancialDocument();
    void AddMiscDocument();
    // Inserts a new document without lines; its sequence number, or 0 after the refusal was shown.
    int InsertDocument(TDOCh &header);
    // After a new document: open it when the list holds it, else say why it cannot be.
    void OpenAddedDocument(int pBjnr, const QString &pSoortDoc, const QString &pDagb, int pVolgnr);
    void OpenDocument(bool pBrowseAndAddDoc);
    void BookDocument();
    void BookAllDocuments();
    void OnBookAllFinished();
    void ReopenDocument();
    void DeleteDocument();
    void DeleteAllDocuments();
    void CheckJournal();
    void PrintJournal();
    // Copying, basic data, matching, moves, documents without number, lock and acceptance,
    // the ratio report.
    void WireDocumentActions();
    void CopyOrReverseDocument();
    void EditBasicData();
    void DeleteMatching();
    // pSoortCopy 1: the chosen documents; 0: only those without number.
    void MoveDocuments(int pSoortCopy);
    void GiveScanNumbers();
    void SetMarkerOnPDF();
    void ToggleLock();
    void Accept(int pStatus, const QString &pReason);
    void QuickAccept();
    void QuickReject();
    void RejectDocument();
    void ShowAcceptHistory();
    void RatioReport();
    // The PEPPOL documents window for the selected kind and journal, modal.
    void OpenPeppolDocuments();
    // The document upload window for the selected journal, with the dossier's key, modal.
    void UploadDocuments();
    void ImportFromOtherApplications();
    // The import files of the selected purchase or sales kind, beside the browser.
    void ImportDocuments();

    // Window state.
    bool BezigMetOpstarten = false;
    QStringList SLcomm;
    QList<int> ILHeights;
    QList<int> SLbetwijze;
    QStringList SelDParams;
    TKSBDagboekTVI *RootNode = nullptr; // owned by the tree
    bool IsErEenSelectieActief = false;
    int CurrPage = 1, CurrFrom = 1, CurrTo = 25;
    TViewLevel CurrViewLevel = TViewLevel::vlOverview;
    bool CurrBrowseAndAddDoc = false;
    int DefaultSortedFinancieelDagboek = 0;
    int SelLevel = 0;
    QString SelSoortdoc, SelDagb, SelScanDagb, SelDMunt, SelDBrs, SelDOms, SelDMuntFormat;
    int SelDType = 0, SelDMuntDec = 0;
    QString SelKL, SelKlnr, SelBrs;
    QWidget *KSB0100Form = nullptr; // purchase/sales entry window, owned by this window
    QWidget *KSB0200Form = nullptr; // financial/miscellaneous entry window, owned by this window

    ksb::memtable::TFDMemTable CDSh, CDScount, CDScountscan, CDSpeppolcount;

    // Controls (named as the window's design names them).
    QWidget *PANELscale;
    QTreeWidget *TVdagboeken;
    QTableView *GRIDh;
    QTabWidget *TCselectie;
    QWidget *TABstandaard, *TABuitgebreid, *TABbasis, *TABextra, *TABlock, *TABscan, *TABfindiv, *TABrapporten;
    QLineEdit *EDdocnr;
    QComboBox *CBsorted, *CBfc, *CBselsoortdatum, *CBbetwijze, *CBlockstatus, *CBaccstatus;
    TQVCalendar *EDvandatum, *EDtotdatum;
    QPushButton *BTNperiode, *BTNprev, *BTNnext;
    QCheckBox *CHBgetall;
    QLineEdit *EDrecordstoshow;
    QPushButton *BTNselklnr, *BTNwisklnr, *BTNselbrs, *BTNwisbrs;
    QLabel *LBLklnaam, *LBLklgem, *LBLselbrsoms;
    QRadioButton *RBstatus_all, *RBstatus_0, *RBstatus_1, *RBstatus_2, *RBscan0, *RBscan1, *RBscan2;
    TTMSFNCEdit *EDselbedrag, *EDselAfwijking;
    QLineEdit *EDextrazoekstring, *EDselRef, *EDselgm, *EDvandocnr, *EDtotdocnr;
    QPushButton *BTNzoek, *BTNchangeviewlevel, *BTNresetselectie;
    QLabel *LBLisereenselectieactief, *LBLcount;
    QLabel *LBLstatus0, *LBLstatus1, *LBLstatus2, *LBLstatusScan, *LBLstatuspeppol;
    QProgressBar *AniIndicator;
    // Command controls by name (CommandControls()); BTNlockstatus among them.
    QHash<QString, QPushButton *> Commands;
    QPushButton *command(const QString &name) const { return Commands.value(name); }

protected:
    void keyReleaseEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildSelectionTabs();
    void BuildCommandTabs();
    QWidget *BuildStatusPanels();
    QWidget *BuildListButtons();
    void FillPaymentMethods();
    void SetBrowseAndAdd();
    void SetupListTable();
    void CalcColumns(ksb::memtable::TCalcRows &rows);
    void MeasureRowHeights();
    void ApplyRowHeights();
    bool ReadAttempt(bool pForceTest, int pRecNo);
    void PositionList(int pRecNo);
    TKSBDagboekTVI *SelectedItem() const;
    int PageSize() const;
    // Reads the current row's key.
    int RowBjnr() const;
    QString RowSoortdoc() const, RowDagb() const;
    int RowVolgnr() const;
    bool HasCurrentRow() const;
    void Reactivate();

    TDMForm *m_dm; // not owned
    ksb::memtable::TableModel *m_model;
    int m_nameWidth = 0; // the width the layout gives the name column (10)
    // The list table's fields that the calculated columns read and write, looked up once.
    struct CalcFieldRefs {
        explicit CalcFieldRefs(ksb::memtable::TFDMemTable &t);
        using F = ksb::memtable::TField *;
        F soortdoc, doc, revisie, dagb, vdatum, codanr, kode, naam1, oms, klafp, brsafp, fc, comm, comm_d, ref, munt,
            totaal, koers;
        F CFdoc, CFdagb, CFvdatum, CFcodanr, CFnaamOfOms, CFafp, CFcomm;
        std::vector<char> kinds; // reused: per row of a pass, purchase/sale and line kind "R"
    };
    std::unique_ptr<CalcFieldRefs> m_calc;
};
