/*
 * Holds the login's settings and connector slot as function-local statics, made on first use.
 */
#include "BillitLogin.h"

namespace ksb::session {

BillitSettings &billitSettings()
{
    static BillitSettings settings;
    return settings;
}

BillitConnectors &billitConnectors()
{
    static BillitConnectors slot;
    return slot;
}

} // namespace ksb::session
