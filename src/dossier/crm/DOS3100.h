#pragma once

// The CRM project window "Project" (`TDOS3100Form`): one project in full: a header with
// its description, the relation's name and its state; the relation's address, the
// project's comment, an info block and one button per linked commercial document on the
// left; the project's timeline (dmFull) with the action bar on the right; and the buttons
// that change, finish and close the project. The CRM data module opens it, modal for a
// project or activity record and as one kept window for a relation and project id.

#include "DOS500Objects.h"
#include "MemTable.h"

#include <QDialog>
#include <QPointer>

#include <memory>
#include <vector>

class QGridLayout;
class QLabel;
class QPlainTextEdit;
class QToolButton;
class TCRMFrame;
class TCRMMenu;
class TdmCRM;

// A commercial document linked to the project, with the button made for it.
class TDocLink {
public:
    QString SoortDoc, Dagb, Doc, Revisie;
    std::unique_ptr<QToolButton> Button;

    void ReadFromDS(const ksb::memtable::TFDMemTable &pDS);
};

class TDOS3100Form : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDOS3100Form)
public:
    TDOS3100Form(TdmCRM *crm, QWidget *parent = nullptr);
    ~TDOS3100Form() override;

    // The project of a record (a project, or an activity's project), then loads.
    void OpenProj(const TCRM *pCRM);
    void OpenProj(const QString &pkl, const QString &pklnr, int pProjID);
    void LoadProject();
    void UpdateButtons();

    TCRMProj *CurrProj() const { return m_proj.get(); }
    const std::vector<std::unique_ptr<TDocLink>> &Links() const { return m_links; }
    ksb::memtable::TFDMemTable CDSLink;

    QLabel *LBLProjOms = nullptr;
    QLabel *LBLklnaam = nullptr;
    QLabel *LBLStatus = nullptr;
    QPlainTextEdit *MEMOAdres = nullptr;
    QPlainTextEdit *MEMOcomm = nullptr;
    QLabel *LBLOPvolging = nullptr;
    QLabel *LBLAangemaakt = nullptr;
    QLabel *LBLVerwerkt = nullptr;
    QLabel *LBLStartdatum = nullptr;
    QLabel *LBLEinddatum = nullptr;
    QWidget *LTOpvolging = nullptr;
    QWidget *LTAangemaakt = nullptr;
    QWidget *LTVerwerkt = nullptr;
    QWidget *LTStartdatum = nullptr;
    QWidget *LTEinddatum = nullptr;
    QWidget *LTDocumenten = nullptr;
    QToolButton *BTNEditProj = nullptr;
    QToolButton *BTNFinnishProj = nullptr;
    QToolButton *BTNAflsuiten = nullptr;
    QToolButton *BTNFactProj = nullptr;
    TCRMFrame *CRMFrame1 = nullptr;
    TCRMMenu *CRMMenu1 = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void BuildLayout();
    void ShowProject();
    void BuildDocumentButtons();
    void ForgetProject();
    void Run(const std::function<bool()> &action);

    QPointer<TdmCRM> m_crm;
    QString FKL, FKLNR;
    int FProjID = -1;
    std::unique_ptr<TCRMProj> m_proj;
    std::unique_ptr<TADRFull> FADRFull;
    std::vector<std::unique_ptr<TDocLink>> m_links;
    QGridLayout *m_docGrid = nullptr;
};
