#pragma once

// "Project": choosing one project of a relation. Move mode (relation only) lists the
// relation's projects and allows Ok only with one chosen; link mode (a commercial
// document) also prepares a description, follow-up, date, amount and comment and offers
// "Koppelen + Taak" (modal result 11); the third mode shows an existing link. The dialog
// saves nothing.

#include "DOS500Objects.h"
#include "DateTime.h"

#include <QDialog>

#include <memory>
#include <vector>

class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TQVCalendar;
class TdmCRM;

class TDOS3004Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDOS3004Form)
public:
    TDOS3004Form(TdmCRM *crm, QWidget *parent = nullptr);

    void StelIn(const QString &pKL, const QString &pKLNR);
    void StelIn(const QString &pKL, const QString &pKLNR, const QString &pSoortDoc, const QString &pDoc,
                TDateTime pDatum, double pBedrag);
    void StelIn(const TCRMComLink *pLink);

    // The chosen project, owned by the dialog; null when none.
    TCRMProj *Project() const;
    bool UpdateButtons();

    QString CurrKL, CurrKLNR;
    std::vector<std::unique_ptr<TCRMProj>> Projects;
    TUserlist Users;
    QString MyUser;

    QWidget *LTGroep, *LTOpvolging, *LTBedrag;
    QComboBox *cbGroep, *CBopvolging;
    QLineEdit *EDoms;
    TQVCalendar *EDStartDatum;
    QDoubleSpinBox *EDbedrag;
    QPlainTextEdit *MEMOcomm;
    QPushButton *BTNNieuw = nullptr, *BTNok = nullptr, *BTNcancel = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void LoadProjects();

    TdmCRM *m_crm; // not owned
    QWidget *PanelScale;
    bool m_moveMode = false;
};
