#pragma once

// The account and relation pickers that windows of every module use. The ledger library
// installs the account lookup and the relations library the relation picker at program
// start; a library below them (documents, settings, ...) reaches them only through these
// slots. Until a slot is installed it offers nothing: the lookup returns no account, the
// factory no picker, and a caller keeps its picking button disabled (see installed()).

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QWidget;
class TADR;
class TADRKSB;
class TADRContact;
class TRPars;
class TSA;

namespace ksb::session {

// The columns of the picked ledger account that booking lines and filters take over.
struct PickedAccount {
    QString brs;    // account number
    QString oms;    // description
    QString anal;   // analytic ("J"/"N")
    QString afpunt; // open-item matching ("J"/"N")
    QString btwca;  // default purchase VAT code
    QString btwcv;  // default sales VAT code
    double aftrekp = 0; // deductible VAT percentage
    QString btwt;   // VAT rate code
};

struct AccountLookup {
    // Searches the accounts for `text` with search mode `mode` (the ledger window's
    // "Selecteer op :" index, 0-4). Exactly one account is taken without showing the
    // window; otherwise the window is shown modally (owned by `owner`) and the account the
    // user picked comes back; nothing when the user cancelled or none matched.
    std::function<std::optional<PickedAccount>(QWidget *owner, const QString &text, int mode)> ZoekRekening;
    // Shows the ledger window on the accounts found for `text` so the user can look
    // ("Ga naar Grootboekrekening"); picks nothing.
    std::function<void(QWidget *owner, const QString &text)> Browse;

    // The search of a ledger-account selection: searches the accounts for `text` with
    // search mode `mode` and shows the window modally (owned by `owner`) on any hit, even a
    // single one; nothing is shown when no account matches.
    struct Search {
        int found = 0;         // the accounts the text found
        bool accepted = false; // closed with OK, or not shown because nothing matched
        // The one account the window's list holds when it holds exactly one.
        std::optional<PickedAccount> only;
        // The window's search field (EDsel) as it was left: the text searched for, or what
        // the user searched for in the window instead.
        QString searchText;
    };
    std::function<Search(QWidget *owner, const QString &text, int mode)> ZoekSelectie;

    bool installed() const { return bool(ZoekRekening); }
};
AccountLookup &accountLookup();

// A relations window in selection mode, owned by its caller (or the shared one). Calls and
// their results as the relations window gives them.
class RelationPicker {
public:
    virtual ~RelationPicker() = default;
    // pOpstartParam: "K", "L", "KL" or "X"; pSelop: search field (2 = number, -1 the
    // dossier's default); pPersoon: 0 both, 1 legal, 2 natural persons.
    // Prepares and loads the list without showing it; the number of relations found.
    virtual int ZoekAdres(const QString &pOpstartParam, const QString &pSel, int pSelop, int pPersoon) = 0;
    // Picks at once when exactly one relation matches, else shows the window modally;
    // 1 when a relation was picked.
    virtual int ZoekAdres2(const QString &pOpstartParam, const QString &pSel, int pSelop, int pPersoon) = 0;
    // Shows the window modally after ZoekAdres; 1 when the user picked a relation.
    virtual int ShowModal() = 0;
    // The current relation, its bookkeeping parameters and contact; owned by the picker,
    // valid until its list changes. Never null (empty records on an empty list).
    virtual TADR *GetCurrAdr() = 0;
    virtual TADRKSB *GetCurrKSB() = 0;
    virtual TADRContact *GetCurrContact() = 0;
    // Columns of the list's current row ("kl", "klnr", "contactid"); empty without one.
    virtual QString CurrentRowValue(const QString &column) const = 0;
};

struct RelationPickers {
    // A picker of the caller's own, its window owned by `owner`.
    std::function<std::unique_ptr<RelationPicker>(QWidget *owner)> Create;
    // The shared picker of the open dossier (the main window's relations window); null
    // when no dossier is open. Not owned by the caller.
    std::function<RelationPicker *()> Shared;

    bool installed() const { return bool(Create); }
};
RelationPickers &relationPickers();

// The follow-up tab of the relations window: the CRM timeline of one relation, compact,
// with its action bar. The CRM library installs it; until then the relations window keeps
// its tab disabled. A view lives in (and is freed with) the parent it was made in.
struct RelationFollowUpTab {
    // A new view in `parent`; null when no dossier's CRM is open.
    std::function<QWidget *(QWidget *parent)> Create;
    // Shows the activities of the relation (empty kind and number: none) and gives the bar
    // the relation.
    std::function<void(QWidget *view, const QString &kl, const QString &klnr)> LoadRelation;
    // Escape on the window: true when the view went back from its details to its timeline
    // (the window then stays open).
    std::function<bool(QWidget *view)> Escape;

    bool installed() const { return bool(Create); }
};
RelationFollowUpTab &relationFollowUpTab();

// The address-group dialog (TDOS1011Form): shown modally on a copy of `sa`, owned by
// `owner`; the edited group on OK, nothing when the user cancelled. The relations library
// installs it.
struct AddressGroupDialog {
    std::function<std::unique_ptr<TSA>(QWidget *owner, const TSA &sa)> Edit;

    bool installed() const { return bool(Edit); }
};
AddressGroupDialog &addressGroupDialog();

// The customer/supplier print dialogs (history, balance, open items, ageing, turnover, top
// list). The accounts library installs them; the relations window shows one and, on OK,
// completes the job it returns with its own selection and submits it.
enum class RelationReport {
    History,           // TKSB2200Form, TAfdrukHTKLPars
    Ageing,            // TKSB2201Form, TAfdrukOUDKLPars
    OpenItems,         // TKSB2202Form, TAfdrukOVKLPars
    OpenItemsExtended, // TKSB2203Form, TAfdrukOVKL2Pars
    Balance,           // TKSB2204Form, TAfdrukKLPars
    TurnoverVat,       // TKSB2205Form, TAfdrukOMZETKLPars
    OpenInvoices,      // TKSB2206Form, TAfdrukOVOPars
    TurnoverPeriods,   // TKSB2207Form, TAfdrukOMZET2KLPars
    Top,               // TKSB2208Form, TAfdrukTOPKLPars
};

struct RelationReportDialogs {
    // Shows the dialog of `report` modally (owned by `owner`). On OK: a new job of the
    // dialog's class, filled from the dialog's own controls (RType, RToestand, RDatum, the
    // dialog's dates, centralisation block, SoortSel, ...); the caller adds RNaam and its
    // selection block. Null when the user cancelled.
    std::function<std::unique_ptr<TRPars>(RelationReport report, QWidget *owner)> Run;

    bool installed() const { return bool(Run); }
};
RelationReportDialogs &relationReportDialogs();

} // namespace ksb::session
