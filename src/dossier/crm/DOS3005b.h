#pragma once

// The details card of the CRM timeline (`TCRMDetailFrame`): description, follow-up,
// project, creator, processor, billing, start and end and the comment of one activity or
// project, read-only. It never owns what it shows; its back button fires OnBackClick.

#include <QWidget>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QToolButton;
class TCRM;
class TCRMActiviteit;
class TCRMProj;
class TdmCRM;

class TCRMDetailFrame : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TCRMDetailFrame)
public:
    TCRMDetailFrame(TdmCRM *crm, QWidget *parent = nullptr);

    // Each reads what is shown when it is of that class, else null; writing either shows it.
    TCRMActiviteit *SelectedActiviteit() const;
    void SetSelectedActiviteit(TCRMActiviteit *pAct);
    TCRMProj *SelectedProj() const;
    void SetSelectedProj(TCRMProj *pProj);

    std::function<void()> OnBackClick;

    QLabel *CRMDetail_BMPicoon = nullptr;
    QLabel *CRMDetail_LBLOms = nullptr;
    QToolButton *CRMDetail_BTNBack = nullptr;
    QLabel *CRMDetail_LBLStatus = nullptr;
    QLabel *CRMDetail_LBLOPvolging = nullptr;
    QLabel *CRMDetail_LBLProject = nullptr;
    QLabel *CRMDetail_LBLAangemaakt = nullptr;
    QLabel *CRMDetail_LBLVerwerkt = nullptr;
    QLabel *CRMDetail_LBLGefactureerd = nullptr;
    QLabel *CRMDetail_LBLStartdatum = nullptr;
    QLabel *CRMDetail_LBLEinddatum = nullptr;
    QPlainTextEdit *CRMDetail_MEMOcomm = nullptr;
    QWidget *CRMDetail_LTStatus = nullptr;
    QWidget *CRMDetail_LTOpvolging = nullptr;
    QWidget *CRMDetail_LTProject = nullptr;
    QWidget *CRMDetail_LTAangemaakt = nullptr;
    QWidget *CRMDetail_LTVerwerkt = nullptr;
    QWidget *CRMDetail_LTGefactureerd = nullptr;
    QWidget *CRMDetail_LTStartdatum = nullptr;
    QWidget *CRMDetail_LTEinddatum = nullptr;

private:
    void ShowSelected();

    TdmCRM *m_crm;
    TCRM *FSelected = nullptr;
};
