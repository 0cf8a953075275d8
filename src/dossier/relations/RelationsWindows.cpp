/*
 * Connects the relations windows to the session library, so that other modules can open them by
 * name or pick a relation without knowing their classes. RegisterRelationsWindows hands over
 * functions that create a window when called; it opens none itself. An opener has a function that
 * makes the window and, for most, one that passes a named entry with its arguments to it. Pickers
 * wrap a TDOS1000Form in RelationPickerOf, either as owner or around the main window's form. The
 * functions keep the dm pointer, so it must stay valid as long as they can be called.
 */
#include "RelationsWindows.h"

#include "DOS1000.h"
#include "DOS1040.h"
#include "DOS1050.h"
#include "DOS1053.h"
#include "DOS1054.h"
#include "DOS9090.h"
#include "DOS9100.h"

#include "DMForm.h"
#include "DOS2601.h"
#include "Pickers.h"
#include "WindowRegistry.h"

#include "DOS500Objects.h"

#include <QApplication>
#include <QPointer>

namespace {

// A relations window in selection mode behind the session's picker interface.
class RelationPickerOf : public ksb::session::RelationPicker {
public:
    // owned: the picker deletes the window when it goes.
    RelationPickerOf(TDOS1000Form *form, bool owned) : m_form(form), m_owned(owned) {}
    ~RelationPickerOf() override
    {
        // If the window's parent has already destroyed it, the QPointer is null and the delete
        // does nothing.
        if (m_owned)
            delete m_form.data();
    }
    int ZoekAdres(const QString &pOpstartParam, const QString &pSel, int pSelop, int pPersoon) override
    {
        // With the window gone the result is 0, which the mail dialog's lookup below does not take
        // as a choice.
        return m_form ? m_form->ZoekAdres(pOpstartParam, pSel, pSelop, pPersoon) : 0;
    }
    int ZoekAdres2(const QString &pOpstartParam, const QString &pSel, int pSelop, int pPersoon) override
    {
        return m_form ? m_form->ZoekAdres2(pOpstartParam, pSel, pSelop, pPersoon) : 0;
    }
    int ShowModal() override { return m_form ? m_form->ShowModal() : 0; }
    // The fallback object belongs to the picker, so the pointer must not be kept beyond the
    // picker's life. GetCurrKSB differs: it gives null when the window is gone, so its callers
    // must test for that.
    TADR *GetCurrAdr() override { return m_form ? m_form->GetCurrAdr() : &m_empty; }
    TADRKSB *GetCurrKSB() override { return m_form ? m_form->GetCurrKSB() : nullptr; }
    TADRContact *GetCurrContact() override { return m_form ? m_form->GetCurrContact() : &m_emptyContact; }
    QString CurrentRowValue(const QString &column) const override
    {
        // A closed or empty list has no current row to read. This and an unknown column both give
        // an empty text, so a caller cannot tell them from an empty field.
        if (!m_form || !m_form->CDSadr.Active() || m_form->CDSadr.IsEmpty())
            return QString();
        const auto *f = m_form->CDSadr.FindField(column);
        return f ? f->AsString() : QString();
    }
    TDOS1000Form *form() const { return m_form; }

private:
    // A plain pointer would dangle here, since a window with a parent can be deleted outside the
    // picker.
    QPointer<TDOS1000Form> m_form;
    bool m_owned;
    TADR m_empty;
    TADRContact m_emptyContact;
};

// The main window's relations window of the open dossier, if there is one.
TDOS1000Form *sharedForm()
{
    // Searched anew at each call, so a closed or reopened window needs no bookkeeping. The
    // property tells the main window's form from those made for a picker, which have the same
    // class but are not marked.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *form = qobject_cast<TDOS1000Form *>(w); form && form->property("mainRelations").toBool())
            return form;
    return nullptr;
}

} // namespace

void RegisterRelationsWindows(TDMForm *dm)
{
    ksb::session::registerOpener(QStringLiteral("TDOS1000Form"),
                                 {[dm](QWidget *owner) {
                                      auto *form = new TDOS1000Form(dm, owner);
                                      // sharedForm looks for exactly this property; without it the
                                      // shared picker would find no window.
                                      form->setProperty("mainRelations", true); // the shared picker
                                      return form;
                                  },
                                  [](QWidget *w, const QString &entry, const QVariantList &args) {
                                      // The cast relies on w being made by the function above,
                                      // under the same name. An entry other than this one is
                                      // ignored and still returns true, unlike in the booking and
                                      // parameter windows below, which return false. A missing
                                      // argument reads as an empty text, because value(0) gives an
                                      // invalid QVariant.
                                      if (entry == QLatin1String("OpstartParams"))
                                          static_cast<TDOS1000Form *>(w)->OpstartParams(args.value(0).toString());
                                      return true;
                                  }});
    // "Landen, Postcodes en Gemeenten" from the main menu, for maintenance.
    ksb::session::registerOpener(QStringLiteral("TDOS1040Form"),
                                 {[dm](QWidget *owner) { return new TDOS1040Form(dm, owner); },
                                  [](QWidget *w, const QString &entry, const QVariantList &args) {
                                      if (entry == QLatin1String("StelIn"))
                                          static_cast<TDOS1040Form *>(w)->StelIn(args.value(0).toString());
                                      return true;
                                  }});
    // The booking proposals of a relation (entry "OpenBvrst": kind, number, name) and the
    // lines of one proposal, also of a standard one (entry "OpenBvrst": kind, number,
    // F/C, name, description, sequence number); shown modally by the caller.
    ksb::session::registerOpener(QStringLiteral("TDOS1053Form"),
                                 {[dm](QWidget *owner) { return new TDOS1053Form(dm, owner); },
                                  [](QWidget *w, const QString &entry, const QVariantList &args) {
                                      // The entry is tested first, so OpenBvrst does not run for
                                      // another name; for the right one its own result decides
                                      // what the caller gets.
                                      return entry == QLatin1String("OpenBvrst")
                                             && static_cast<TDOS1053Form *>(w)->OpenBvrst(
                                                 args.value(0).toString(), args.value(1).toString(), args.value(2).toString());
                                  }});
    // The bookkeeping parameters of a supplier (entry "OpenLev") or customer ("OpenKlant"),
    // each with the number and the name line; shown modally by the caller.
    ksb::session::registerOpener(QStringLiteral("TDOS1050Form"),
                                 {[dm](QWidget *owner) { return new TDOS1050Form(dm, owner); },
                                  [](QWidget *w, const QString &entry, const QVariantList &args) {
                                      // Only the supplier entry is accepted here; "OpenKlant"
                                      // belongs to TDOS1051Form, which has its own opener.
                                      if (entry != QLatin1String("OpenLev"))
                                          return false;
                                      static_cast<TDOS1050Form *>(w)->OpenLev(args.value(0).toString(),
                                                                              args.value(1).toString());
                                      return true;
                                  }});
    ksb::session::registerOpener(QStringLiteral("TDOS1051Form"),
                                 {[dm](QWidget *owner) { return new TDOS1051Form(dm, owner); },
                                  [](QWidget *w, const QString &entry, const QVariantList &args) {
                                      if (entry != QLatin1String("OpenKlant"))
                                          return false;
                                      static_cast<TDOS1051Form *>(w)->OpenKlant(args.value(0).toString(),
                                                                                args.value(1).toString());
                                      return true;
                                  }});
    ksb::session::registerOpener(QStringLiteral("TDOS1054Form"),
                                 {[dm](QWidget *owner) { return new TDOS1054Form(dm, owner); },
                                  [](QWidget *w, const QString &entry, const QVariantList &args) {
                                      // The order of the arguments is the contract with the
                                      // caller: five texts, then the sequence number, which
                                      // becomes 0 when it is missing or not a number.
                                      return entry == QLatin1String("OpenBvrst")
                                             && static_cast<TDOS1054Form *>(w)->OpenBvrst(
                                                 args.value(0).toString(), args.value(1).toString(),
                                                 args.value(2).toString(), args.value(3).toString(),
                                                 args.value(4).toString(), args.value(5).toInt());
                                  }});
    // The dossier's label sheets and extended selections, for the dossier parameters
    // window: created, shown modally and freed by the caller.
    ksb::session::registerOpener(QStringLiteral("TDOS9090Form"),
                                 {[dm](QWidget *owner) { return new TDOS9090Form(dm, owner); }, {}});
    ksb::session::registerOpener(QStringLiteral("TDOS9100Form"),
                                 {[dm](QWidget *owner) { return new TDOS9100Form(dm, owner); }, {}});
    // Taken by reference, so that the assignments below reach the session's own object and not a
    // copy.
    auto &pickers = ksb::session::relationPickers();
    pickers.Create = [dm](QWidget *owner) -> std::unique_ptr<ksb::session::RelationPicker> {
        // The caller owns the picker and the picker owns the window, so releasing the picker also
        // closes the window's life, even when it has a parent.
        return std::make_unique<RelationPickerOf>(new TDOS1000Form(dm, owner), true);
    };
    // Static, because Shared returns a bare pointer and the wrapper must outlive the call.
    static std::unique_ptr<RelationPickerOf> shared;
    pickers.Shared = []() -> ksb::session::RelationPicker * {
        TDOS1000Form *form = sharedForm();
        if (!form)
            return nullptr;
        // The wrapper is reused while the main window keeps the same form. After a reopening
        // form() is null or another window, and a new wrapper replaces the old one, which ends
        // pointers from earlier calls. It is made with owned false, so replacing it leaves the
        // window alone.
        if (!shared || shared->form() != form)
            shared = std::make_unique<RelationPickerOf>(form, false);
        return shared.get();
    };
    // The report mail dialog picks from all groups on the shared window.
    TDOS2601Form::ZoekAdres = [](QString &kind, QString &number) {
        auto *picker = ksb::session::relationPickers().Shared ? ksb::session::relationPickers().Shared() : nullptr;
        // Only a result of 1 counts as a choice. Without a main relations window, or with any
        // other result, kind and number keep the values they came with.
        if (!picker || picker->ZoekAdres2(QStringLiteral("X"), QString(), 0, 0) != 1)
            return false;
        // Both values come from the row that is current in the list after the choice, so they must
        // be read before anything moves that row.
        kind = picker->CurrentRowValue(QStringLiteral("kl"));
        number = picker->CurrentRowValue(QStringLiteral("klnr"));
        return true;
    };
}
