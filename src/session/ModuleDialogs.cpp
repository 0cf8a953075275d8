/*
 * Looks up a dialog in the window registry by class name, creates it for the owner, hands its
 * arguments to the registered entry and runs it modally through the Presenter. The unique_ptr
 * frees the dialog on every way out, so results are read from its controls before the function
 * returns.
 */
#include "ModuleDialogs.h"

#include "MessageBox.h"
#include "Presenter.h"
#include "ReportFailure.h"
#include "WindowRegistry.h"

#include <QDialog>
#include <QLineEdit>

#include <memory>

namespace ksb::session {

namespace {
const QString kCheckWindow = QStringLiteral("TKSB9342Form");
}

bool ibanCheckAvailable()
{
    return hasOpener(kCheckWindow);
}

std::optional<QString> CheckIbanBic(QWidget *owner, const QString &iban, const QString &bic)
{
    const ModuleOpener *opener = findOpener(kCheckWindow);
    // The entry is required here, as it alone passes the IBAN and BIC; RunRegisteredDialog also
    // accepts an opener without one.
    if (!opener || !opener->create || !opener->entry)
        return std::nullopt;
    std::unique_ptr<QWidget> window(opener->create(owner));
    auto *dialog = qobject_cast<QDialog *>(window.get());
    if (!dialog)
        return std::nullopt;
    try {
        if (!opener->entry(dialog, QStringLiteral("StartCheckIBAN"), {iban, bic}))
            return std::nullopt;
    } catch (const std::exception &e) {
        MsgError(1, {}, dialog->windowTitle() + QStringLiteral("\r\r") + failureText(e), owner);
        return std::nullopt;
    }
    if (ksb::ui::Presenter::instance().exec(dialog) != QDialog::Accepted)
        return std::nullopt;
    // The found BIC is read from the dialog's edit field by object name, so renaming that field
    // would make the check give nothing.
    const auto *found = dialog->findChild<QLineEdit *>(QStringLiteral("EDbank_bic"));
    if (!found || found->text().isEmpty() || found->text() == bic)
        return std::nullopt;
    return found->text();
}

int RunRegisteredDialog(QWidget *owner, const QString &className, const QString &entry, const QVariantList &args)
{
    const ModuleOpener *opener = findOpener(className);
    if (!opener || !opener->create)
        return QDialog::Rejected;
    std::unique_ptr<QWidget> window(opener->create(owner));
    auto *dialog = qobject_cast<QDialog *>(window.get());
    // An exception from the entry is not caught here and reaches the caller.
    if (!dialog || (opener->entry && !opener->entry(dialog, entry, args)))
        return QDialog::Rejected;
    return ksb::ui::Presenter::instance().exec(dialog);
}

} // namespace ksb::session
