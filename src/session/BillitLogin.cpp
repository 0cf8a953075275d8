#include "BillitLogin.h"

namespace ksb::session {

BillitConnectors &billitConnectors()
{
    static BillitConnectors slot;
    return slot;
}

} // namespace ksb::session
