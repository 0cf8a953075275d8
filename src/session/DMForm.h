#pragma once

// The main data module. This part holds the proxy gate: GetKSBServerMethodsClient hands
// out bookkeeping proxies on the session's one connection, tests the connection lazily
// (after a number of hand-outs, after a pause, or on request) and repairs it when the
// test fails: reopen, log in again with the stored credentials, close the lost server
// session, bind the new one to the open dossier and reload dossier and fiscal year.
//
// Threads: the gate may be called from any thread. The counter, the time stamp and the
// connection test are serialised by one lock. Only the user-interface thread
// reconnects: on a worker a broken connection gives no proxy (the worker takes its
// failure path) and the next gate call on the user-interface thread repairs it. The lock
// is never held while a dialog runs; a gate call made while a reconnect is running (a
// window's call from inside its message loop) gets no proxy.
//
// A reconnect that cannot bind the dossier again leaves the connection unusable: the
// user is told once to log in again, and every hand-out gives no proxy until the next
// successful login.

#include "BackgroundJobs.h"
#include "DOS500Objects.h"
#include "QVBasisDM.h"
#include "ServerMethods.h"

#include <QDateTime>
#include <QHash>
#include <QList>

#include <functional>
#include <memory>
#include <mutex>

class QWidget;
class TSelectedPeriode;
class TPeriode;

// A text as a quoted literal of a table-read condition: in single quotes, every quote
// inside doubled. Every condition the client builds from a value goes through it.
QString QuotedSQL(const QString &pValue);

class TDMForm : public TQVBasisDM {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDMForm)
public:
    explicit TDMForm(QObject *parent = nullptr);
    ~TDMForm() override;

    // A new bookkeeping proxy that the caller owns, or nullptr when the connection could
    // not be made usable. pForceTest always runs the connection test.
    std::unique_ptr<TKSBServerMethodsClient> GetKSBServerMethodsClient(bool pForceTest);
    // The gate's proxy for an action that calls it without a way to go on without one:
    // raises EDSError "Verbinding verbroken, Gelieve opnieuw op te starten" where the gate
    // gives none, so that the action ends with that message instead of a call on no proxy.
    std::unique_ptr<TKSBServerMethodsClient> RequireKSBServerMethodsClient(bool pForceTest);
    // Whether the connection may be used: runs the test when it is due and repairs the
    // connection when the test fails.
    bool CheckConnection(bool pForceTest);
    // Restores the session on a new connection; a new result that the caller owns.
    // Raises when a call after the login fails by an exception.
    std::unique_ptr<TResult> Reconnect();

    // The read pattern of reads a window cannot do without: a first attempt through the
    // gate; on any failure (no proxy, an exception, a call that reports false) a second
    // attempt with a forced test; after that "Verbinding verbroken, Gelieve opnieuw op te
    // starten" and false.
    bool CallWithRetry(const std::function<bool(TKSBServerMethodsClient &)> &call);

    // True after a reconnect that could not bind the dossier, until the next login.
    bool ConnectionUnusable() const;

    QDateTime KSBServerMethodsClient_LastTS;
    int KSBServerMethodsClient_Counter = 0;

    // Installed by the dossier opening: reloads the open dossier and fiscal year after a
    // reconnect bound the new session to the dossier.
    std::function<void()> OnReloadDossierAndYear;
    // Installed by the job poller: stops the running poller (a reconnect starts a new
    // one through the reload).
    std::function<void()> OnStopJobPoller;

    // ---- dossier and fiscal-year opening, caches and table reads ----
    //
    // Errors: the loads report a server refusal as false (OpenKSBDossier shows it);
    // transport errors of the dossier and bookkeeping reads are exceptions for the
    // caller. OpenBoekjaar raises MyException with the text for the user.

    // Loads everything of the chosen dossier (DossierID, UserParID) in order: resource
    // strings, users, user parameters, dossier parameters, bookkeeping parameters, the
    // work date on the server, the job poller. Shows the first failure; false then.
    bool OpenKSBDossier();
    bool LeesDOSPar(bool pPM1, bool pSa, bool pAans, bool pBv, bool pMu, bool pLanden, bool pTalen, bool pADRFCat,
                    bool pADRTag, bool pAfb, bool pMenu);
    bool LeesKSBPar(bool pTeksten, bool pARGroepen, bool pPM1, bool pBJ, bool pBW);
    bool LoadDOSsa();
    bool LoadDOSaans();
    bool LoadDOSbv();
    bool LoadDOSMunten();
    bool LoadDOSLanden();
    bool LoadDOSfcat();
    bool LoadDOSafbeeldingen();
    bool LoadUserPar();
    // Opens a fiscal year of CDSbj. A year the server refuses leaves the open year as it
    // was and raises with the server's reason.
    void OpenBoekjaar(int pNr);
    bool LeesBJtabellen(bool pDagb, bool pBtwc, bool pBtwt, bool pBvrst, bool pCent);
    // One dossier table into aTBL. A first attempt through the gate; when it fails
    // without an answer (no proxy, a transport error) a second one with a forced test,
    // and then "Verbinding verbroken, Gelieve opnieuw op te starten". A read the server
    // refuses is shown with the server's reason and not tried again.
    bool Open_aTBL(const QString &pTable, const QString &pFields, const QString &pWhere, const QString &pOrder,
                   int pFrom, int pTo);
    // One system table into sTBL; false without a message on any failure.
    bool Open_sTBL(const QString &pTable, const QString &pFields, const QString &pWhere, const QString &pOrder,
                   int pFrom, int pTo);
    bool LeesAFSPar();
    void ResetDatasetsAndLists();
    void Install() override;

    // The active period of parameter row 27's kind for a work date (kind 2 takes the
    // row's dates). Any other kind leaves the period and reference date unchanged.
    static void BerekenActievePeriode(int pSoort, TDateTime pWerkDatum, TDateTime pDatum1, TDateTime pDatum2,
                                      TDateTime &pVan, TDateTime &pTot, TDateTime &pRef);

    // The job poller of the open dossier (started by OpenKSBDossier).
    void StartJobPoller();
    void StopJobPoller();
    std::unique_ptr<TBGJobs> BGJobs;

    ksb::memtable::TFDMemTable CDSsa, CDSaans, CDSbv, CDSmu, CDSlanden;
    ksb::memtable::TFDMemTable CDSksbteksten, CDSksbpm1, CDSargroepen, CDSbj, CDSbw;
    ksb::memtable::TFDMemTable CDSdagb, CDSbtwc, CDSbtwt, CDSbvrst;
    ksb::memtable::TFDMemTable CDSafsgroepen;
    ksb::memtable::TFDMemTable aTBL, sTBL;

    QList<int> SLaans;
    QStringList SLtaal;
    QStringList SLTags;
    std::vector<std::unique_ptr<TDOSFCat>> DOSFCATList;
    TDOSBMPList SLDOSbmp;
    QHash<TUserParKey, std::shared_ptr<TUserPar>> SLUserParams; // the module owns the values

    // ---- document and user services ----

    // Opens the booking document of pDS's current row in its entry window, owned by
    // pParent, after the server confirmed it exists.
    void OpenenDoc(ksb::memtable::TFDMemTable &pDS, QWidget *pParent);
    void DocBlokkeren(int pBjnr, const QString &pSoortDoc, const QString &pDagb, int pVolgnr, int pLockstatus);
    void DocAccepteren(int pBjnr, const QString &pSoortDoc, const QString &pDagb, int pVolgnr, int pAccStatus,
                       const QString &pComm);
    void DocAcceptData(int pBjnr, const QString &pSoortDoc, const QString &pDagb, const QString &pDoc, int pVolgnr);
    // The period the user chose in the periods window, or nullptr; the caller owns it.
    std::unique_ptr<TSelectedPeriode> KiesPeriode(QWidget *pOwner);
    void SavePosition(const QString &pProg, QWidget *pForm);
    void LoadPosition(const QString &pProg, QWidget *pForm);
    // The cached parameter (created empty when unknown); owned by the cache.
    TUserPar *GetUserPar(const QString &pApp, int pNr);
    void UpdateUserPar(TUserPar *pParam);
    QString GetLand(const QString &pIsoAfk);
    void GetDagbOms(const QString &pSoortDoc, const QString &pDagb, QString &pOms);
    QString LeesKLGeg(const QString &pKL, const QString &pKLNR, int pLayout);
    std::unique_ptr<TResult> AFS_LeesBrs(int pBjnr, const QString &pBrs);
    void AFS_LeesNieuweAanenVerkopen();
    // The search key of a relation's name, address and municipality for a layout.
    static QString KLGegSleutel(const TADR &pAdr, int pLayout);

    // Windows of the module libraries above this one, installed when they are linked
    // in; until then the service opens nothing.
    struct TDocumentWindows {
        // Creates, binds to pDS, loads and shows the entry window of a purchase or
        // sales ("A"/"V") or a financial or miscellaneous ("F"/"D") document.
        std::function<void(QWidget *owner, ksb::memtable::TFDMemTable &pDS, int bjnr, const QString &soortdoc,
                           const QString &dagb, int volgnr, int lynnr, int lynnr2)>
            OpenAankoopVerkoop, OpenFinancieelDivers;
        // The acceptance history of a document (owned by owner); false when it has none.
        std::function<bool(QObject *owner, int bjnr, const QString &soortdoc, const QString &dagb, const QString &doc,
                           int volgnr)>
            OpenAcceptHistoriek;
        // The entry window a journals browser binds to its list: created into `window` when
        // it is null (owned by owner), then bound to pDS's current row and shown. With
        // pBrowseAndAdd it steps through the list and adds next documents through
        // pCreateNext.
        std::function<void(QWidget *&window, QWidget *owner, ksb::memtable::TFDMemTable &pDS, bool pBrowseAndAdd,
                           std::function<void()> pCreateNext)>
            BrowseAankoopVerkoop, BrowseFinancieelDivers;
        // The file viewer of a list's documents, shown modally.
        std::function<void(QWidget *owner, ksb::memtable::TFDMemTable &pDS)> DocumentViewer;
        // The file viewer that follows a list's current row, not modal: `viewer` when it is
        // one, else a new one owned by owner; bound to pDS, shown and returned.
        std::function<QWidget *(QWidget *viewer, QWidget *owner, ksb::memtable::TFDMemTable &pDS)> FollowingDocumentViewer;
        // The periods window, shown modally; the chosen period or nullptr.
        std::function<std::unique_ptr<TPeriode>(QWidget *owner)> KiesPeriode;
    };
    static TDocumentWindows &DocumentWindows();

protected:
    void LoginSucceeded() override;

private:
    bool TestConnection();
    bool RepairOnThisThread(std::unique_lock<std::mutex> &lock);
    bool IsUiThread() const;
    // Fixed fields of the caches, the job submission and the reconnect hooks.
    void InitDossierModule();
    // Sends the table requests in one call; the reply, or nullptr after a refusal.
    std::unique_ptr<ksb::datasnap::TFDJSONDataSets> OpenTabellen(ksb::datasnap::TObjectList<TTableDef> &defs);

    mutable std::mutex m_gate;
    bool m_reconnecting = false;
    bool m_needsRepair = false; // a worker found the connection broken
    bool m_unusable = false;
};
