#include "EInvoicingWindows.h"

#include "DOS1012.h"
#include "DOS2000.h"
#include "EInvoicingServices.h"
#include "KSB0022.h"
#include "KSB0030.h"
#include "KSB9250.h"
#include "MessageBox.h"
#include "Presenter.h"
#include "WindowRegistry.h"

using ksb::session::registerOpener;

void RegisterEInvoicingWindows(TDMForm *dm)
{
    // The main menu's "Verwerking PEPPOL/UBL"; entry "StelIn" with the page and whether
    // the window frees itself when closed.
    registerOpener(QStringLiteral("TKSB9250Form"),
        { [dm](QWidget *owner) { return new TKSB9250Form(dm, owner); },
            [](QWidget *w, const QString &entry, const QVariantList &args) {
                auto *form = qobject_cast<TKSB9250Form *>(w);
                if (form && entry == QLatin1String("StelIn"))
                    return form->StelIn(args.value(0).toInt(), args.value(1, true).toBool());
                return form != nullptr;
            } });

    // The entry window's "XML/UBL": the document's linked files, shown modally; whether
    // they changed the document.
    ksb::session::einvoicingWindows().OpenLinkedXMLFiles = [dm](QWidget *owner, const TDOCh &pDOCh) {
        TKSB0030Form window(dm, owner);
        window.OpenDoc(pDOCh, false);
        ksb::ui::Presenter::instance().exec(&window);
        return window.NeedToReload;
    };
    // The journals browser's PEPPOL documents, modal; entry "StelInFromKSB" with the open
    // fiscal year's number and description, the kind and the journal.
    registerOpener(QStringLiteral("TDOS2000Form"),
        { [dm](QWidget *owner) { return new TDOS2000Form(dm, owner); },
            [](QWidget *w, const QString &entry, const QVariantList &args) {
                auto *form = qobject_cast<TDOS2000Form *>(w);
                if (!form || entry != QLatin1String("StelInFromKSB"))
                    return false;
                form->StelInFromKSB(args.value(0).toInt(), args.value(1).toString(), args.value(2).toString(),
                    args.value(3).toString());
                return true;
            } });

    // The journals browser's "Documenten Uploaden", modal; entry "StelIn" with the kind, the
    // journal, its scan journal and the dossier's upload key.
    registerOpener(QStringLiteral("TKSB0022Form"),
        { [dm](QWidget *owner) { return new TKSB0022Form(dm, owner); },
            [](QWidget *w, const QString &entry, const QVariantList &args) {
                auto *form = qobject_cast<TKSB0022Form *>(w);
                if (!form || entry != QLatin1String("StelIn"))
                    return false;
                form->StelIn(args.value(0).toString(), args.value(1).toString(), args.value(2).toString(),
                    args.value(3).toString());
                return true;
            } });

    // The relation dialog's "Directory": the chosen participant id, nothing on Cancel.
    ksb::session::einvoicingWindows().ZoekPeppolDirectory = [](QWidget *owner) -> std::optional<QString> {
        TDOS1012Form dialog(owner);
        if (ksb::ui::Presenter::instance().exec(&dialog) != mrOk)
            return std::nullopt;
        return dialog.SelPEPPOLid;
    };
}
