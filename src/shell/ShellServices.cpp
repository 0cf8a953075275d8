/*
 * Holds the one shared service table, created empty on first use.
 */
#include "ShellServices.h"

namespace ksb::shell {

SessionServices &sessionServices()
{
    static SessionServices services;
    return services;
}

} // namespace ksb::shell
