#pragma once

// "Project": a CRM project of a relation, new or changed: relation, project group,
// description, start date and time, contact, status (free text with the statuses of the
// group as suggestions) and comment; for a new project "Activiteit Toevoegen" asks the
// data module to add a first activity. The dialog saves nothing: the data module reads it
// back after Ok (modal result 1).

#include "DateTime.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimeEdit;
class TCRMProj;
class TQVCalendar;
class TdmCRM;
namespace ksb::memtable {
class TFDMemTable;
}

class TDOS3001Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDOS3001Form)
public:
    TDOS3001Form(TdmCRM *crm, QWidget *parent = nullptr);

    void LaadContacts(const QString &pKL, const QString &pKLnr);
    void LaadContacts(const QList<QPair<int, QString>> &pContacts);
    // A new project of that group for that relation (empty: chosen in the dialog).
    void StelIn(int pProjType, const QString &pKL, const QString &pKLNR);
    // Changing a project (the caller keeps it).
    void Stelin(const TCRMProj *pProj);

    // The group chosen, 0 when none; the contact id chosen, 0 when none.
    int Groep() const;
    int Contact() const;
    TDateTime StartDatum() const;
    // Enter in the relation number field.
    void ZoekKlant();
    // Ok is enabled exactly with a relation and a group; answers whether it is.
    bool UpdateOk();

    QString Kl, KLNR;
    bool KlantOK = false;
    QList<int> Contacts;

    QWidget *LTKlant, *LTContact, *LTActiviteit;
    QLineEdit *EDklnr, *EDOms;
    QLabel *LBLklnaam;
    QPlainTextEdit *MEMOklcomm, *MEMOcomm;
    QComboBox *cbGroep, *CBContact, *CBStatus;
    TQVCalendar *EDStartDatum;
    QTimeEdit *EDStartTime;
    QCheckBox *CHActiviteit;
    QPushButton *BTNok, *BTNcancel;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void GroepChanged();
    void VulStatus();

    TdmCRM *m_crm; // not owned
    QWidget *PanelScale;
};
