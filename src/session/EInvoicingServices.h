#pragma once

// Windows of received e-invoices that other modules open, installed by the e-invoicing
// library at program start; until then a slot is empty and its control stays disabled.

#include <QString>

#include <functional>
#include <optional>

class QWidget;
class TDOCh;

namespace ksb::session {

struct EInvoicingWindows {
    // The linked XML/UBL files of a purchase or sales document, shown modally; true when
    // that window changed the document, which the caller then reads again.
    std::function<bool(QWidget *owner, const TDOCh &pDOCh)> OpenLinkedXMLFiles;
    // The PEPPOL Directory lookup, shown modally: the chosen participant id, nothing on
    // Cancel.
    std::function<std::optional<QString>(QWidget *owner)> ZoekPeppolDirectory;
};

EInvoicingWindows &einvoicingWindows();

} // namespace ksb::session
