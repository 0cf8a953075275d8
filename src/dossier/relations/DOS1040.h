#pragma once

// "Landen, Postcodes en Gemeenten": the dossier's countries as a tree and the postcodes
// of the selected country in a grid, with their maintenance (TDOS1042Form for a country,
// TDOS1041Form for a postcode); also the postcode picker of the relation dialog (mode
// "S": the caller fills EDsel, calls SetSQL(-1) and reads SelPc, SelGem and SelLand).
//
// Errors: server refusals and exceptions are shown with the window's texts; the window
// keeps its state.

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TDMForm;

class TDOS1040Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDOS1040Form)
public:
    explicit TDOS1040Form(TDMForm *dm, QWidget *parent = nullptr);
    ~TDOS1040Form() override;

    void StelIn(const QString &pProgrammaMode);
    void SetSQL(int pRecNo);
    void VulLandenBoom();
    void VoegLandToe();
    void WijzigLand();
    void VerwijderLand();
    void VoegPostcodeToe();
    void VerwijderPostcode();
    // Rows of the postcode list (0 when it is closed).
    int RowCount() const;

    QString ProgrammaMode = QStringLiteral("S");
    bool OpstartOrClosing = false;
    QString SelIsoAfk, SelLand, SelPc, SelGem;
    int SelLevel = 0;

    QTreeWidget *TVlanden;
    QTableWidget *GRIDh;
    QLineEdit *EDsel;
    QPushButton *BTNsetsql, *BTNrefreshlanden, *BTNland_toevoegen, *BTNland_wijzigen, *BTNland_verwijderen,
        *BTNpc_toevoegen, *BTNpc_delete;
    QWidget *PANELpcsel;
    QPushButton *BTNOk, *BTNCancel;
    QMenu *PMl, *PMpc;
    QAction *MNlandWijzigen, *MNlandVerwijderen, *MNpcToevoegen, *MNpcVerwijderen;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void done(int r) override;

private:
    void TreeSelectionChanged();
    void RowChanged();
    void ClosePostcodes();

    TDMForm *m_dm;
    bool m_listOpen = false;
};

// "Toevoegen Land" / "Wijzigen Land": a country with its names in ten languages.
class TDOS1042Form : public QDialog {
    Q_OBJECT
public:
    explicit TDOS1042Form(TDMForm *dm, QWidget *parent = nullptr);
    bool FillFields(const QString &pIsoAfk);
    bool ControleerLand();

    QWidget *PANELh;
    QLineEdit *EDisoafk;
    QLineEdit *EDtaal[10];
    QCheckBox *CHBeu;
    QPushButton *BTNok, *BTNcancel;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    TDMForm *m_dm;
};

// "Gemeente / Postcode": a new postcode of a country.
class TDOS1041Form : public QDialog {
    Q_OBJECT
public:
    explicit TDOS1041Form(TDMForm *dm, QWidget *parent = nullptr);
    bool ControleerPostcode();

    QLineEdit *EDpc, *EDgem;
    QComboBox *CBland;
    QPushButton *BTNOk, *BTNCancel;
    QStringList SLiso;
    QString SelISO;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
