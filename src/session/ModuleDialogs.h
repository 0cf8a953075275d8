#pragma once

// Dialogs of other modules that a window runs through the window registry.
//
// The IBAN/BIC check dialog as the payment and relation dialogs use it: made owned by the
// calling window, started with the caller's IBAN and BIC, shown modally. After OK the BIC
// that the check found, when it is not empty and differs from the caller's, is given back
// for the caller to take over; Cancel, a failed start or no dialog registered give nothing.
// A failure while starting the check is shown (the window's text and the reason) and the
// dialog is not shown.

#include <QString>
#include <QVariantList>

#include <optional>

class QWidget;

namespace ksb::session {

// True when the check dialog is part of the program (its button can be enabled).
bool ibanCheckAvailable();
std::optional<QString> CheckIbanBic(QWidget *owner, const QString &iban, const QString &bic);

// Creates the registered window `className` owned by `owner`, calls its entry with the
// arguments, shows it modally and frees it; its modal result, or Rejected when nobody
// registered the class, it is no dialog or its entry refused.
int RunRegisteredDialog(QWidget *owner, const QString &className, const QString &entry, const QVariantList &args);

} // namespace ksb::session
