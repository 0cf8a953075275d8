#pragma once

// The CRM data module of the open dossier (`dmCRM`): the CRM parameters every CRM window
// and dialog reads (the types, the project groups, the follow-up list of users and groups,
// the user's view settings) and every change to projects and activities. Each operation
// asks through its dialog, builds the record, makes one remote call on a dossier proxy of
// the session connection and shows a refusal with its fixed text; it returns true when
// the calling window should read its list again. Transport failures of the write
// operations reach the caller; LoadParams reports its own.
//
// The follow-up window ("TDOS3000Form") and the project window ("TDOS3100Form") come
// through the session's window registry; the module owns the follow-up window and the
// kept project window it creates and frees them with itself.

#include "DOS500Objects.h"
#include "MemTable.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <map>
#include <memory>
#include <vector>

class TDMForm;
class QWidget;

class TdmCRM : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TdmCRM)
public:
    // Loads the parameters at once. `owner` (the main window) parents the windows it opens.
    TdmCRM(TDMForm *dm, QWidget *owner);
    ~TdmCRM() override;

    // Parameters and lookups.
    void LoadParams();
    // The types of a kind, of a group (-1: any) and of a task type (-1: any), in table
    // order; the table stays filtered on them.
    std::vector<std::unique_ptr<TCRMType>> GetTypeList(int pSoort, int pProjID, int pActiviteitID);
    // One group (kind 0) or task type (kind 1) by its id, without moving the table; true
    // when exactly one matches.
    bool FindCRMType(int pSoort, int pProjID, int pActiviteitID, int pTypeID, TCRMType &pType);
    static QString GetIcoon(int pSoort, int pVerwerkStatus);
    bool IsInGroep(const QString &pGroep, const QString &pUser) const;

    // Windows.
    Q_INVOKABLE void DOS3000();
    void CRMKLant(const QString &pKL, const QString &pKLNR, const QString &pNaam);
    void OpenProj(const TCRM *pCRM);
    void OpenProj(const QString &pkl, const QString &pklnr, int pProjID);

    // Projects.
    bool AddProj(const QString &pKL, const QString &pKLNR, int pProjType);
    bool LinkProj(const QString &pKL, const QString &pKLNR, const QString &pSoortDoc, const QString &pDagb,
                  const QString &pDoc, const QString &pRevisie);
    bool EditProj(TCRMProj *pProj);
    bool FinishProj(const TCRMProj *pProj);
    // `pRefused` (optional) tells a refused call from a No.
    bool AflsuitenProj(TCRMProj *pProj, bool *pRefused = nullptr);
    void ResetProj(const QString &pKL, const QString &pKLNR, int pProjID);

    // Activities.
    bool AddActiviteit(int pSoort, const QString &pKL, const QString &pKLNR, int pProjType, int pProjID);
    bool EditActiviteit(TCRMActiviteit *pActiviteit);
    bool FinishActiviteit(TCRMActiviteit *pActiviteit);
    bool DeleteActiviteit(const TCRMActiviteit *pActiviteit);
    void ResetActiviteit(const QString &pKL, const QString &pKLNR, int pProjID, int pActID);
    void VerplaatsTask(TCRMActiviteit *pTask);
    void EmailActiviteit(TCRMActiviteit *pActiviteit, const QString &pCC);

    TDMForm *DM; // not owned
    ksb::memtable::TFDMemTable CDSTYPES;
    std::unique_ptr<TCRMVARS> CRMVars;
    TUserlist Users;
    QStringList SLGroepen;
    QList<int> Groepen;
    std::map<QString, QStringList> DTOpvGroepen;

private:
    std::unique_ptr<TCRMActiviteit> AskActiviteit(int pSoort, const QString &pKL, const QString &pKLNR, int pProjType,
                                                  int pProjID, bool &pEmail, QString &pEmailCC);
    std::unique_ptr<TCRMActiviteit> AskOpmerking(const QString &pKL, const QString &pKLNR, int pProjID);
    bool NewProject(const QString &pKL, const QString &pKLNR, int pProjType, TCRMComLink *pLink);
    QWidget *Owner() const;
    // The follow-up window, created and started on first use; null without its window.
    QWidget *FollowUpWindow();

    QPointer<QWidget> m_followUp;
    QPointer<QWidget> m_project;
};

// Filters for the types table: the predicate of a kind, group and task type (-1: any).
ksb::memtable::TFDMemTable::Filter crmTypeFilter(int pSoort, int pProjID = -1, int pTaskID = -1);
