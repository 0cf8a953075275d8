#include "EInvoicingServices.h"

namespace ksb::session {

EInvoicingWindows &einvoicingWindows()
{
    static EInvoicingWindows windows;
    return windows;
}

} // namespace ksb::session
