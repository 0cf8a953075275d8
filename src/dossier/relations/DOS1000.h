#pragma once

// "Adressen": the register of the dossier's relations (customers "K", suppliers "L" and
// the other address groups) with the group tree, the paged relation list and the detail
// pane of the current relation; also the relation picker of the whole program
// (selection mode, FormModus "S"): ZoekAdres/ZoekAdres2 load the list, a modal run lets
// the user pick, GetCurrAdr/GetCurrKSB/GetCurrContact read the pick.
//
// The list is read one page at a time with D_GetDSAdr2 from the selection the controls
// make (BuildADRSel); the current relation is read 400 ms after the list position rests
// (D_ADR_ReadAll, D_CONTACT_SELECT), or at once when a caller asks for it.
//
// Errors: a refusal of the server is shown with the window's text and the result's texts;
// an exception with its message; the list then stays empty. Everything runs on the
// user-interface thread. The buttons of the window's other parts (relation actions,
// mailing, reminders, follow-up) start disabled; each part enables its own as its rules
// allow.

#include "MemTable.h"

#include <QColor>
#include <QDialog>
#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QVariantList>

#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSpinBox;
class QSplitter;
class QTabWidget;
class QTableView;
class QTimer;
class QTreeWidget;
class QVariantAnimation;
class QGroupBox;
class TADR;
class TAfdrukKLPars;
class TADRContact;
class TADRKSB;
class TADRSel;
class TDMForm;
class TDOSAdresGroep;

namespace ksb::memtable {
class TDataSource;
}
namespace ksb::relations {
class RelationListModel;
}

class TDOS1000Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDOS1000Form)
public:
    // dm: the data module (not owned): the gate, the caches and the user parameters.
    explicit TDOS1000Form(TDMForm *dm, QWidget *parent = nullptr);
    ~TDOS1000Form() override;

    // Normal use for a group code ("KL" from the main menu); the first activation loads.
    void OpstartParams(const QString &pGroep);
    QString FormModus() const { return FFormModus; }
    void SetFormModus(const QString &pModus);
    QString OpstartParam() const { return FOpstartParam; }
    void SetOpstartParam(const QString &pParam);

    // ---- the list ----
    void RefreshList(int pRecNo);
    // Shows the rows of a list read (its dataset "DOSADR") as the read does: the list
    // filled with the calculated name and the groups' colours, the columns, the count and
    // the first row current. The rows are taken (closed afterwards); without rows (a read
    // that failed) the list stays closed.
    void ShowList(ksb::memtable::TFDMemTable *rows);
    void NextPage();
    void PreviousPage();
    void SetButtonStates();

    // ---- the selection ----
    // A new selection from the controls; the caller owns it.
    std::unique_ptr<TADRSel> BuildADRSel(int pFrom, int pTo) const;
    void Reset1000();
    void SaveSelection();
    void LoadGroupTree();
    void LoadSelectionLists();
    void AddTagToSelection(const QString &pTag);
    void RemoveTagFromSelection(const QString &pTag);
    void SelectOnlyRelation(const QString &pKL, const QString &pKLNR);

    // ---- the current relation ----
    void LoadCurrentRelation();
    void ShowContact();
    void ShowContactTags();

    // ---- adding and changing a relation (the relation dialog) ----
    void AddRelation();
    void EditRelation();
    // ---- the other actions on the current relation ----
    void DeleteRelation();
    // True when no other relation of the kind has the VAT number, or the user goes on.
    bool CheckDuplicateVat(const QString &pKL, const QString &pBtwNr);
    void EditRemarks();
    void EditExtraFields();
    // ---- the files of the current relation (tab "Bestanden") ----
    void LoadFiles();
    void UploadFiles();
    void RenameSelectedFile();
    void DeleteSelectedFile();
    void OpenSelectedFile();
    // ---- the consultations, reminders and the address copy ----
    void pm_CopyAdrClick();
    void DeleteReminders();
    // The reminder run of the reminder dialog (a TDOS1110Form); other callers are ignored.
    void RunReminders(QWidget *pDialog);
    // ---- the pickers ----
    // Prepares the picker and loads the list without showing it; the records found.
    int ZoekAdres(const QString &pOpstartParam, const QString &pSel, int pSelop, int pPersoon);
    // Picks by itself when exactly one relation matches, else runs the window modally; 1
    // when a relation was picked.
    int ZoekAdres2(const QString &pOpstartParam, const QString &pSel, int pSelop, int pPersoon);
    // Runs the window modally (through the presenter); 1 when the user picked.
    int ShowModal();
    // The current relation, its parameters and its contact; owned by the window, valid
    // until the list moves or reloads. Never null for the relation and contact.
    TADR *GetCurrAdr();
    TADRKSB *GetCurrKSB();
    TADRContact *GetCurrContact();
    // A relation by number, or else by kind, exact name and VAT number (values bound);
    // an empty relation without a match. An exception of the read reaches the caller.
    std::unique_ptr<TADR> D_ADR_ZoekKl(const QString &pKL, const QString &pKLNR, const QString &pNaam,
                                       const QString &pVat);

    QString CurrGroep;
    int SoortPersoon = -1;
    int UitgSelectie = -1;
    QList<int> UitgSelectieList;
    QStringList SLTagSel;
    QString CurrKL, CurrKLNR;
    int CurrContactID = 0;
    int CurrFrom = 1;
    int CurrTo = 50;
    int NumberToShow = 50;
    bool GeActiveerd = false;

    ksb::memtable::TFDMemTable CDSadr;
    ksb::memtable::TFDMemTable CDScontacts;

    QWidget *PanelScale;
    QTreeWidget *TVgroepen;
    QWidget *LTGrid;
    QTableView *GRIDadr;
    QPushButton *BTNaddAdres, *BTNwijzigadres, *BTNcontacts, *BTNparkl, *BTNtoonmap;
    QLabel *LBLAantal;
    QSplitter *SPLAdr;
    QWidget *LTDetail;
    QTabWidget *TCbot;
    QWidget *TBsel, *TIextraselecties, *TBbasis, *TBbekijkKSB, *TBrapportenKSB, *TBParrameters, *TBAdminKSB;
    QComboBox *CBsel, *CBSORT;
    QLineEdit *EDsel;
    QPushButton *BTNprev, *BTNnext;
    QSpinBox *EDnumberstoshow;
    QCheckBox *CHallrecords, *CHenkelSaldo, *CHsaldo, *Chdoslocked, *Chcomlocked, *ChKSBlocked, *Chcontactp;
    QRadioButton *RBrechtspersoon, *RBNatuurlijkPersoon, *RBbeide;
    QPushButton *BTNsel, *BTNreset;
    QComboBox *CBuitgselecties;
    QComboBox *CBtag;
    QPushButton *BTNaddtag;
    QWidget *GLTagSel;
    QPushButton *BTNZoek2, *BTNReset2;
    QPushButton *BTNtoevoegen, *BTNwijzigen, *BTNverwijderen, *BTNConverteerNaarKlant, *BTNcontactbeheer,
        *BTNopmerkingen, *BTNemailselectie, *BTNemail;
    QPushButton *BTNparKSB, *BTNparis, *BTNparbv;
    // Reports, consultations, reminders and the address copy.
    QWidget *PanelRapporten = nullptr, *PanelBasifuncties = nullptr, *PanelksbBekijk = nullptr, *TBrapportenCOM = nullptr;
    QPushButton *BTNdrukHT = nullptr, *BTNdrukBalans = nullptr, *BTNdrukOV = nullptr, *BTNdrukov2 = nullptr,
                *BTNdrukovo = nullptr, *BTNdrukOudBalans = nullptr, *BTNomzet2 = nullptr, *BTNdrukOmzet = nullptr,
                *BTNdrukTopLijst = nullptr, *BTNadrlijst = nullptr, *BTNadresetiket = nullptr,
                *BTNcom_Adrlijst = nullptr, *BTNcometiketten = nullptr;
    QPushButton *BTNraadHT = nullptr, *BTNraadOV = nullptr, *BTNraadOMZET = nullptr, *BTNraadOUD = nullptr,
                *BTNVerstuurdeRappels = nullptr, *BTNrappels = nullptr, *BTNrappels2 = nullptr,
                *BTNDeleteRappels = nullptr, *BTNcopycontact = nullptr;
    // The consultation windows the window keeps (created on first use).
    QPointer<QWidget> CurrKSB2100, CurrKSB2110, CurrKSB2111, CurrKSB2112, CurrKSB9340;
    // Files of the current relation.
    QTreeWidget *TVfiles = nullptr;
    QPushButton *BTNfile_toevoegen = nullptr, *BTNfile_wijzigen = nullptr, *BTNfile_open = nullptr,
                *BTNfile_delete = nullptr;
    ksb::memtable::TFDMemTable CDSbestanden;
    ksb::memtable::TFDMemTable CDSadrextra;
    QMenu *PMadr, *PMsel;
    QAction *pm_Toevoegen = nullptr, *pm_Opmerkingen = nullptr, *pm_Contact = nullptr, *pm_ExtraVelden = nullptr;
    QTimer *TMadr;

    // Detail pane.
    QFrame *RRNAAM;
    QLabel *LBLTitel, *ICksbLocked, *ICComlocked;
    QPlainTextEdit *MEMOAdres;
    QTabWidget *TCadr;
    QPlainTextEdit *MEMOopmerkingen;
    QGroupBox *GRBcontact, *GRBksb, *GRBbijk, *GRBdatum;
    QWidget *LTSelectContact;
    QComboBox *cbContacts;
    QWidget *GLtags;
    QLabel *LBLnaam, *LBLTel2, *LBLFax2, *LBLGsm2, *LBLEmail2;
    QLabel *LBLnaamCp, *LBLtel, *LBLfax, *LBLgsm, *LBLemail;
    QPlainTextEdit *MEMOcommentaar;
    QLabel *LBLmunt, *LBLbetvw, *LBLstatuut, *LBLbtwp, *LBLondNr, *LBLtaal, *LBLgroepen, *LBLalfa, *LBLzoekfunctie,
        *LBLnummer, *LBLmailingtype, *LBLmailings, *LBLnatnr, *LBLgebdatum, *LBLpeppolid;
    QLabel *LBLBijk[5], *LBLBijkVeld[5];
    QLabel *LBLtoegevoegd, *LBLlaatsteactie, *LBLlaatsaangepast;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void done(int r) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildLayout();
    // Mailings to the selection (bulk e-mail, address list, labels).
    void WireMailing();
    void MailSelection();
    void PrintAddressList();
    void PrintLabels();
    void SetActionStates();
    void ConvertRelation();
    void ShowOnMap();
    // Contact persons and the bookkeeping and Intrastat parameters of the current relation.
    void WireRelationParts();
    void ManageContacts();
    void EditBookkeepingParameters();
    void EditIntrastatParameters();
    // The remaining actions, the files tab, the reports tab and the consultations.
    void WireRelationActions();
    void WireFiles();
    void SetFileButtons();
    void WireReports();
    void WireConsultations();
    void SetConsultationStates();
    void OpenConsultation(QPointer<QWidget> &pKept, const QString &pClass, const QString &pEntry,
                          const QVariantList &pArgs);
    void ShowOverdueInvoices();
    // The window's selection block of a report: group, current relation, search, sort,
    // person kind and the lock boxes.
    void FillReportSelection(TAfdrukKLPars &pPars) const;
    QWidget *BuildSelectionTab();
    QWidget *BuildExtraTab();
    QWidget *BuildBasisTab();
    QWidget *BuildDetailPane();
    void ApplyStartMode();
    void LoadWindowLayout();
    void SaveWindowLayout();
    void LoadList(int pFrom, int pTo);
    void ApplyGridColumns();
    void ReadSoortPersoon();
    void ListMoved();
    void TimerFired();
    // The relation of the row the list stands on, read now when its delayed read is still
    // pending, so that an action right after a move acts on that row.
    void CatchUpCurrentRelation();
    void TreeChanged();
    bool ConfirmPick();
    void ShowTitle();
    void ShowAddress();
    void ShowAlertNote();
    // Adds one name line (mode 1-3) to the address block and returns it.
    QString AddNameLine(int pMode, bool pWithSalutation);
    QString Salutation(int pNr) const;
    // A column of the address group of the current relation's kind; empty without one.
    QString GroupValue(const QString &pColumn) const;
    void CopyLabel(QLabel *label);
    void OpenMail(bool pCheck);
    void AddBadge(QWidget *area, const QString &tag, bool removable);
    void SetPersoon(int pPersoon);
    // The colours of the address groups (cache of the data module) by code.
    QHash<QString, QColor> GroupColours() const;

    TDMForm *m_dm; // not owned
    QString FFormModus;
    QString FOpstartParam = QStringLiteral("KL");
    bool isOpgestart = false;
    TDOSAdresGroep *RootNode = nullptr; // owned by the tree
    TDOSAdresGroep *aNode = nullptr;    // owned by the tree
    std::unique_ptr<TADR> CurrADR;
    std::unique_ptr<TADRContact> CurrContact;
    std::unique_ptr<TADRKSB> CurrKSB;
    ksb::memtable::TDataSource *DSRadr;
    ksb::relations::RelationListModel *m_model;
    QVariantAnimation *ColorAni;
    QLabel *m_menuLabel = nullptr; // the label whose copy menu is open; not owned
};
