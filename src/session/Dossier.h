#pragma once

// The dossier chooser ("Selecteer Dossier"): the dossiers the logged-in user may open, as
// a tree of the user's own dossiers under their groups and those of other owners under
// "Externe dossiers". Opening asks the dossier password where the dossier needs one,
// binds the server session to the dossier and sets the session's rights levels for it.
// Loading the dossier's parameters afterwards is the caller's work.
//
// The caller sets the modal result to 0 and calls ResetSelection, which may already open
// the one dossier of a one-dossier list (modal result 1); only otherwise is the window
// shown modally. Errors are shown to the user here; nothing throws out of this window.

#include "BASE500Objects.h"
#include "MemTable.h"

#include <QDialog>
#include <QTreeWidgetItem>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class TDMForm;

// One dossier in the tree.
class TTVDossier : public QTreeWidgetItem {
public:
    static constexpr int ItemType = QTreeWidgetItem::UserType + 1;
    TTVDossier() : QTreeWidgetItem(ItemType) { }

    int DossierID = 0;
    int Owner = 0; // customer number of the dossier's owner
    TUserLevel KSBRole = ulNone;
    TUserLevel COMRole = ulNone;
    QString PWReq; // one character, or empty
    bool IsOwner = false;

    // A dossier password guards the bookkeeping module ("J" both modules, "B" bookkeeping).
    bool IsPWReq() const { return PWReq == QLatin1String("J") || PWReq == QLatin1String("B"); }
};

class TDossierForm : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDossierForm)
public:
    TDossierForm(QWidget *pOwner, TDMForm &pDM);
    ~TDossierForm() override;

    // The whole choice as the main window makes it: true when a dossier was opened.
    static bool Choose(QWidget *pOwner, TDMForm &pDM);

    void ResetSelection();
    void Setsql();
    bool KiesDossier();
    // Rows in the list; -1 while it is closed.
    int Aantal() const;

    // The session's rights levels for an opened dossier: the login's in an own dossier;
    // in another owner's the lower bookkeeping and the higher commercial level.
    static void ZetRechten(const TTVDossier &pItem);

    int ModalResult() const { return m_modalResult; }
    void SetModalResult(int pResult);

    QWidget *PANELscale;
    QTreeWidget *TVgroepen;
    QLabel *LBLsel;
    QLineEdit *EDsel;
    QPushButton *BTNOk;
    QPushButton *BTNzoek;
    QPushButton *BTNCancel;
    QLabel *LBLGeen;
    ksb::memtable::TFDMemTable CDSdossier;

    void done(int r) override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void BuildControls();
    void VulDossierBoom();
    QTreeWidgetItem *MaakTVGroep(const QString &pText);
    TTVDossier *MaakTVDossier();
    // The selected dossier item into the client state; false for no dossier item.
    bool CheckDossierSelectie();
    bool OpenDossierSessie(TTVDossier &pItem, const QString &pKey, bool pAsked);
    void OpenFromUser();

    TDMForm &m_dm;
    int m_modalResult = 0;
};

class QComboBox;

// The chooser of another dossier in the windows that take data over from one: the
// dossiers of the login's customer that the user may open whose names match `search`
// (upper-cased), their names the items of `combo` and their ids `ids`, in the server's
// order, with no item chosen and the combo's signals held while it fills. False when the
// server refuses, the chooser then as it was; a transport failure throws.
bool FillOtherDossiers(TDMForm *dm, const QString &search, QComboBox *combo, QList<int> &ids);
