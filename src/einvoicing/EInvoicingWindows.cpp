#include "EInvoicingWindows.h"

#include "DOS1012.h"
#include "EInvoicingServices.h"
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

    // The relation dialog's "Directory": the chosen participant id, nothing on Cancel.
    ksb::session::einvoicingWindows().ZoekPeppolDirectory = [](QWidget *owner) -> std::optional<QString> {
        TDOS1012Form dialog(owner);
        if (ksb::ui::Presenter::instance().exec(&dialog) != mrOk)
            return std::nullopt;
        return dialog.SelPEPPOLid;
    };
}
