#pragma once

// "Activiteit": a new or changed CRM activity (task, contact, appointment) as a wizard of
// five steps: relation, project (none, an existing one or a new one by name), kind, type
// (the tree of task types per project group) and details (description, comment, start,
// end or duration, follow-up user or group, contact, location, mail to the follow-up).
// Each step is enabled when the ones before it are done; Ok and F12 need a description.
// The duration counts a minute per tick of TmrDuur from the dialog's opening until
// "Stop". The dialog saves nothing: the data module reads it back after Ok.

#include "DOS500Objects.h"
#include "DateTime.h"

#include <QDialog>

#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class TdmCRM;
namespace ksb::ui {
class DateTimeField;
}

class TDOS3001aForm : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDOS3001aForm)
public:
    TDOS3001aForm(TdmCRM *crm, QWidget *parent = nullptr);

    void LaadContacts(const QString &pKL, const QString &pKLnr);
    void LaadContacts(const QList<QPair<int, QString>> &pContacts);
    // A new activity of kind pSoort (0: chosen in the dialog) for that relation (empty:
    // chosen in the dialog) in project pProjID (-1 none, 0 to choose, else that one);
    // pProjType's branch of the type tree comes first.
    void StelIn(int pSoort, int pProjType, const QString &pKL, const QString &pKLNR, int pProjID);
    // Changing an activity (the caller keeps it).
    void Stelin(const TCRMActiviteit *pActiviteit);

    // -1 no project, 0 a new one (named in EDProjOms), else the chosen project.
    int ProjID() const;
    int Groep() const { return FGroep; }
    int Contact() const;
    TDateTime StartDatum() const;
    TDateTime EindDatum() const;
    void SetEindDatum(TDateTime value);
    // The colour marker (ARGB), 0 for none.
    int Termijn() const;
    void SetTermijn(int value);
    int Soort() const { return fSoort; }
    void SetSoort(int value);
    // The end-date kind: 0 none, 1 a date, 2 a duration.
    void SetEindSoort(int kind);

    // Enter in the relation number field.
    void ZoekKlant();
    // Opens a step's page (0 to 4).
    void OpenPage(int page);
    // Enables the steps; answers whether Ok may be used.
    bool UpdateSteps();
    // One minute more of the running duration.
    void TmrDuurTimer();

    int fSoort = 0;
    int ProjType = 0;
    std::vector<std::unique_ptr<TCRMType>> Tasks;
    std::vector<std::unique_ptr<TCRMProj>> Projects;
    QList<int> Contacts;
    TUserlist Users;
    QString tmpOms;
    int FProjID = -1;
    int FGroep = 0;
    int MyType = -1;
    QString MyUser;
    QString Kl, KLNR;
    bool KlantOk = false;

    QPushButton *BTN1 = nullptr, *BTN2 = nullptr, *BTN3 = nullptr, *BTN4 = nullptr, *BTN5 = nullptr;
    QPushButton *BTNok = nullptr, *BTNannuleren = nullptr;
    QStackedWidget *TCMain;
    QWidget *TIKlant, *TIProj, *TI1, *TI2, *TI3;
    QLineEdit *EDklnr, *EDProjOms, *EDTaskOms, *EDAdres, *EDCC;
    QLabel *LBLklnaam;
    QPlainTextEdit *MEMOklcomm, *MEMOcomm;
    QRadioButton *RBGeenProject, *RBBestaandProj, *RBNieuwProj;
    QComboBox *CBProjects, *CBEinddatum, *CBtermijn, *CBopvolging, *CBContact;
    QPushButton *BTNask, *BTNCall, *BTNafspraak, *BTNstart, *BTNstop;
    QTreeWidget *TVGroep;
    ksb::ui::DateTimeField *EDstartdatum, *EDeinddatum;
    QWidget *LTEindSoort, *LTEind, *LTDuur, *LTContact, *LTLocatie;
    QSpinBox *EDuur, *EDminuten;
    QCheckBox *CHTermijn, *CHMail;
    QTimer *TmrDuur;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void BuildPages();
    void BuildTree();
    void LoadProjects();
    void TypeChosen(QTreeWidgetItem *item);
    int eindSoort() const;

    TdmCRM *m_crm; // not owned
    QWidget *PanelScale;
};
