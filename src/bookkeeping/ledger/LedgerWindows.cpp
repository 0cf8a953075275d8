/*
 * Connects the ledger windows to the rest of the program by handing out callbacks: openers
 * registered under a window's class name, two period choosers and three account lookups. An opener
 * creates its window for the given owner, and some can then pass arguments on to it. The choosers
 * and lookups build their window on the stack, show it through the Presenter and read what they
 * return before it is destroyed. Each callback that creates a window keeps the dm pointer, so the
 * data module must stay valid for as long as any of them can be called.
 */
#include "LedgerWindows.h"
#include "KSB1000.h"
#include "KSB2000.h"
#include "KSB2012.h"
#include "KSB2500.h"
#include "KSB9140.h"
#include "KSB9145.h"
#include "KSB9150.h"
#include "KSB9230.h"

#include "DMForm.h"
#include "DOS2600.h"
#include "DateTime.h"
#include "KSB500Objects.h"

#include "Pickers.h"
#include "Presenter.h"
#include "WindowRegistry.h"

namespace {

// Reads the row the table stands on, so the caller must have a current row first: by hasRow, or by
// First() on a list of one.
ksb::session::PickedAccount pickedFrom(const ksb::memtable::TFDMemTable &t)
{
    const auto text = [&t](const char *field) { return t.FieldByName(QLatin1String(field)).AsString().trimmed(); };
    ksb::session::PickedAccount a;
    a.brs = text("brs");
    a.oms = text("oms");
    a.anal = text("anal");
    a.afpunt = text("afpunt");
    a.btwca = text("btwca");
    a.btwcv = text("btwcv");
    a.aftrekp = t.FieldByName(QStringLiteral("aftrekp")).AsFloat();
    a.btwt = text("btwt");
    return a;
}

// Active() is tested first, so the record calls are made on an open table only.
bool hasRow(const ksb::memtable::TFDMemTable &t)
{
    return t.Active() && !t.IsEmpty() && t.RecNo() > 0;
}

} // namespace

void RegisterLedgerWindows(TDMForm *dm)
{
    ksb::session::registerOpener(QStringLiteral("TKSB2000Form"),
                                 {[dm](QWidget *owner) { return new TKSB2000Form(dm, owner); },
                                  [](QWidget *w, const QString &entry, const QVariantList &args) {
                                      // The cast relies on the widget coming from the factory
                                      // registered beside it. Another entry name does nothing and
                                      // still returns true.
                                      if (entry == QLatin1String("StelIn"))
                                          static_cast<TKSB2000Form *>(w)->StelIn(args.value(0).toString());
                                      return true;
                                  }});
    // The history of one ledger account, for windows that drill down to an account:
    // StelInSTAT(account, description, search at once, documents may be opened).
    ksb::session::registerOpener(QStringLiteral("TKSB2012Form"),
                                 {[dm](QWidget *owner) { return new TKSB2012Form(dm, owner); },
                                  [](QWidget *w, const QString &entry, const QVariantList &args) {
                                      // A shorter argument list is allowed: value() gives an
                                      // invalid QVariant past the end, which reads as an empty
                                      // text or as false.
                                      if (entry == QLatin1String("StelInSTAT"))
                                          static_cast<TKSB2012Form *>(w)->StelInSTAT(
                                              args.value(0).toString(), args.value(1).toString(),
                                              args.value(2).toBool(), args.value(3).toBool());
                                      return true;
                                  }});
    ksb::session::registerOpener(QStringLiteral("TKSB9140Form"),
                                 {[dm](QWidget *owner) { return new TKSB9140Form(dm, owner); }, {}});
    ksb::session::registerOpener(QStringLiteral("TKSB9145Form"),
                                 {[dm](QWidget *owner) { return new TKSB9145Form(dm, owner); }, {}});
    ksb::session::registerOpener(QStringLiteral("TKSB1000Form"),
                                 {[dm](QWidget *owner) { return new TKSB1000Form(dm, owner); }, {}});
    ksb::session::registerOpener(QStringLiteral("TKSB9150Form"),
                                 {[dm](QWidget *owner) { return new TKSB9150Form(dm, owner); }, {}});
    // "Balansen": a new builder at every opening (it frees itself when closed).
    ksb::session::registerOpener(QStringLiteral("TKSB2500Form"),
                                 {[dm](QWidget *owner) { return new TKSB2500Form(dm, owner); }, {}});
    ksb::session::registerOpener(QStringLiteral("TKSB9230Form"),
                                 {[dm](QWidget *owner) { return new TKSB9230Form(dm, owner); }, {}});
    // The period chooser: the periods window run modally; a copy of the chosen period is
    // taken before the window is freed.
    const auto choosePeriod = [dm](QWidget *owner) -> std::unique_ptr<TPeriode> {
        TKSB9150Form chooser(dm, owner);
        // Accepting is not enough: without a period in the chooser the result is null as well.
        if (ksb::ui::Presenter::instance().exec(&chooser) != QDialog::Accepted || !chooser.Periode())
            return nullptr;
        auto copy = ksb::datasnap::makeRecord<TPeriode>();
        copy->Assign(*chooser.Periode());
        // Set apart from Assign, so the copy carries this flag whatever Assign covers.
        copy->Geblokkeerd = chooser.Periode()->Geblokkeerd;
        return copy;
    };
    TDMForm::DocumentWindows().KiesPeriode = choosePeriod;
    // The same chooser without an owner, reduced to its two dates. The lambda holds choosePeriod
    // by value because that local is gone once registration returns.
    TDOS2600Form::KiesPeriode = [choosePeriod]() -> std::optional<std::pair<QDate, QDate>> {
        const auto periode = choosePeriod(nullptr);
        if (!periode)
            return std::nullopt;
        return std::pair{ksb::rtl::toQDate(periode->BeginDat), ksb::rtl::toQDate(periode->EindDat)};
    };
    auto &lookup = ksb::session::accountLookup();
    lookup.ZoekRekening = [dm](QWidget *owner, const QString &text,
                               int mode) -> std::optional<ksb::session::PickedAccount> {
        TKSB2000Form picker(dm, owner);
        // The search runs before anything is shown. Exactly one hit is returned without a window;
        // none or several let the user choose.
        const int found = picker.ZoekRekening(text, mode);
        if (found == 1 && hasRow(picker.CDSgrootboek))
            return pickedFrom(picker.CDSgrootboek);
        if (ksb::ui::Presenter::instance().exec(&picker) == QDialog::Accepted && hasRow(picker.CDSgrootboek))
            return pickedFrom(picker.CDSgrootboek);
        return std::nullopt;
    };
    // A selection of an analytic plan: the window on any hit; its list and search text as
    // the user left them.
    lookup.ZoekSelectie = [dm](QWidget *owner, const QString &text, int mode) {
        ksb::session::AccountLookup::Search search;
        TKSB2000Form picker(dm, owner);
        search.found = picker.ZoekRekening(text, mode);
        // Without a hit the window stays closed and accepted is still true, so a caller has to
        // look at found too.
        search.accepted =
            search.found < 1 || ksb::ui::Presenter::instance().exec(&picker) == QDialog::Accepted;
        // Counts the list as it stands now, not the first search: 5 hits narrowed to 1 by the user
        // do fill only.
        if (picker.CDSgrootboek.Active() && picker.CDSgrootboek.RecordCount() == 1) {
            picker.CDSgrootboek.First();
            search.only = pickedFrom(picker.CDSgrootboek);
        }
        // The search field as the user left it; the wildcard the window adds to a typed
        // text is not part of the selection.
        const QString left = picker.EDsel->text();
        search.searchText = left == TKSB2000Form::NormaliseSearchText(text) ? text : left;
        return search;
    };
    lookup.Browse = [dm](QWidget *owner, const QString &text) {
        TKSB2000Form picker(dm, owner);
        // The number of hits is ignored: the window opens in any case and nothing is returned.
        picker.ZoekRekening(text, 0);
        ksb::ui::Presenter::instance().exec(&picker);
    };
}
