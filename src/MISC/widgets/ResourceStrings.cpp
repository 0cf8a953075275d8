/*
 * Every text request goes through one shared lookup function, which the setter replaces whole.
 */
#include "ResourceStrings.h"

namespace ksb::ui {

namespace {
ResourceStringResolver &resolver()
{
    // Built on first use, so calls made during static initialisation find it ready.
    static ResourceStringResolver r;
    return r;
}
} // namespace

void setResourceStringResolver(ResourceStringResolver r)
{
    resolver() = std::move(r);
}

QString resourceString(int id)
{
    const auto &r = resolver();
    return r ? r(id) : QString();
}

} // namespace ksb::ui
