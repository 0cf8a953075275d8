#pragma once

// The CRM timeline (`TCRMFrame`): the activities read from the server, filed under
// category headings, each a small HTML text with its icon, with a second page that shows
// one activity or project on the details card. Three display modes:
// - dmCompact: every activity of a relation by project ("Andere" without project), no
//   remarks (the relations window);
// - dmFull: one project, its remarks first under the project's description, then
//   "Activiteiten en Opmerkingen" (the project window);
// - dmUser: a user's agenda by date: "Vandaag", "Morgen", "Komt er aan", "Vroeger",
//   "Gisteren" (the agenda overview), in pages of 50.
// The frame only reads; its hosts change through the CRM data module and call Reload.
// The activity objects belong to the frame until the next rebuild; it clears its
// selection (firing OnChange) before it frees them.

#include "DOS500Objects.h"
#include "MemTable.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TCRMDetailFrame;
class TdmCRM;

class TCRMFrame : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TCRMFrame)
public:
    TCRMFrame(TdmCRM *crm, QWidget *parent = nullptr);
    ~TCRMFrame() override;

    void LoadProj(const QString &pKl, const QString &pKLNR, int pProjID);
    void LoadProj(TCRMProj *pProj);
    void LoadGebruiker(const QString &pGebruiker, TDateTime pVan, TDateTime pTot);
    void Reload();
    // Back from the details to the timeline.
    void ResetTab();
    bool DetailsShowing() const;
    void Next();
    void Prev();

    QString KL() const { return FKL; }
    void SetKL(const QString &v) { FKL = v; }
    QString KLNR() const { return FKLNR; }
    void SetKLNR(const QString &v) { FKLNR = v; }
    // The selected project's id, else the frame's own (-1: every project).
    int CurrProjID() const;
    void SetCurrProjID(int v);
    int CurrProjType() const;
    TCRMProj *SelectedProj() const { return FSelectedProj; }
    void SetSelectedProj(TCRMProj *pProj);
    TCRMActiviteit *SelectedActiviteit() const { return FSelectedAct; }
    void SetSelectedActiviteit(TCRMActiviteit *pAct);
    QString Gebruiker() const { return FGebruiker; }
    void SetGebruiker(const QString &v);
    TDisplaymode DisplayMode() const { return FDisplayMode; }
    void SetDisplayMode(TDisplaymode v) { FDisplayMode = v; }

    // The page: rows from record number CurrFrom up to, not including, CurrTo.
    int CurrFrom = 1;
    int CurrTo = 51;
    TDateTime SelVan = 0;
    TDateTime SelTot = 0;
    ksb::memtable::TFDMemTable CRM_CDSTASK;
    // Fired when the selected activity changes and after every load.
    std::function<void()> OnChange;
    // The moment the agenda files by; the clock unless a test sets it.
    std::function<QDateTime()> Now = [] { return QDateTime::currentDateTime(); };

    QStackedWidget *CRM_TCDetails = nullptr;
    QTreeWidget *CRM_TBLTimeline = nullptr;
    TCRMDetailFrame *CRM_DetailFrame1 = nullptr;
    QWidget *CRM_LTArt = nullptr;

private:
    void LoadTimeline();
    void BuildTimeline();
    QTreeWidgetItem *Category(int id, const QString &heading);
    void AddTimelineItem(std::unique_ptr<TCRMActiviteit> act);
    int UserCategory(const TCRMActiviteit &act) const;
    void ClearSelection();
    void ShowDetails();

    QPointer<TdmCRM> m_crm;
    QString FKL, FKLNR;
    int FProjID = -1;
    TCRMProj *FSelectedProj = nullptr;
    TCRMActiviteit *FSelectedAct = nullptr;
    TDisplaymode FDisplayMode = dmFull;
    QString FGebruiker;
    std::vector<std::unique_ptr<TCRMActiviteit>> Activiteiten;
    bool m_building = false;
};
