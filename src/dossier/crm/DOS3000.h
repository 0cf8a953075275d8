#pragma once

// The CRM follow-up window "Opvolging" (`TDOS3000Form`): a tree of the dossier's projects
// filtered by relation, project group, follow-up user, text and state, optionally grouped
// by project group and by customer, with the buttons that add, open, change, delete,
// finish, close and reopen projects. The CRM data module owns the one instance (shown by
// DOS3000 and, narrowed to one relation, by CRMKLant); closing hides it.

#include "DOS500Objects.h"
#include "MemTable.h"

#include <QDialog>
#include <QPointer>

#include <map>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TdmCRM;

class TDOS3000Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDOS3000Form)
public:
    TDOS3000Form(TdmCRM *crm, QWidget *parent = nullptr);
    ~TDOS3000Form() override;

    // Reads the projects and selects the first top-level node.
    void Opstarten();
    // Narrows the list to one relation (empty: all relations).
    void SelectKlant(const QString &pKL, const QString &pKLNR, const QString &pNaam);
    void ResetSelecties();
    // Reads again; afterwards selects top-level node `index` (-1 none, -2 the focused one).
    void RefreshProjects(int index);
    void BuildTree(int index);
    void UpdateButtons();
    TCRMProj *SelectedProj() const { return FSelectedProj; }

    QString SelKL, SelKLNR, SelectedKLNAAM;
    QString CurrGebruiker;
    std::map<int, bool> Groepen{{1, false}, {2, false}};
    ksb::memtable::TFDMemTable CDSPROJ;

    QTreeWidget *TVitems = nullptr;
    QToolButton *BTNAddProj = nullptr;
    QToolButton *BTNopenen = nullptr;
    QToolButton *BTNDelProj = nullptr;
    QToolButton *BTNEditProj = nullptr;
    QToolButton *BTNResetSelecties = nullptr;
    QToolButton *BTNAflsuiten = nullptr;
    QToolButton *BTNFinnishProj = nullptr;
    QToolButton *BTNSetSQL = nullptr;
    QTabWidget *TCBottom = nullptr;
    QComboBox *CBsort = nullptr;
    QComboBox *CBUser = nullptr;
    QComboBox *CBgroep = nullptr;
    QLineEdit *EDfilter = nullptr;
    QPushButton *BTNzoek = nullptr;
    QCheckBox *CHGroep = nullptr;
    QCheckBox *CHKlant = nullptr;
    QRadioButton *RBStatusActief = nullptr;
    QRadioButton *RBStatusAlle = nullptr;
    QRadioButton *RBStatusVerwerkt = nullptr;
    QRadioButton *RBStatusAfgesloten = nullptr;
    QLabel *LBLselectedklant = nullptr;
    QToolButton *BTNZoekKlant = nullptr;
    QToolButton *BTNResetKlant = nullptr;
    QToolButton *BTNSelectKlant = nullptr;
    QPushButton *BTNResetProj = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void BuildLayout();
    void FillCombos();
    void SelectUser();
    void UpdateKlant();
    void AddProjectNode(TCRMProj *proj);
    QTreeWidgetItem *Heading(QTreeWidgetItem *level, const TCRMProj &proj, bool group);
    void SetSelectedProj(TCRMProj *proj);
    void ClearTree();
    // The actions of the buttons and keys.
    void AddProj(int projType);
    void OpenSelected();
    void DeleteSelected();
    void EditSelected();
    void CloseSelected();
    void FinishSelected();
    void ResetSelected();
    void SearchKlant();

    QPointer<TdmCRM> m_crm;
    std::vector<std::unique_ptr<TCRMProj>> Projects;
    TCRMProj *FSelectedProj = nullptr;
    bool m_filling = false;
    bool m_closed = false;
};
