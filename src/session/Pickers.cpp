/*
 * Holds the program-wide slots as function-local statics, made empty on first call, so a library
 * can install its functions at start-up whatever the initialisation order.
 */
#include "Pickers.h"

namespace ksb::session {

AccountLookup &accountLookup()
{
    static AccountLookup lookup;
    return lookup;
}

RelationPickers &relationPickers()
{
    static RelationPickers pickers;
    return pickers;
}

RelationFollowUpTab &relationFollowUpTab()
{
    static RelationFollowUpTab tab;
    return tab;
}

AddressGroupDialog &addressGroupDialog()
{
    static AddressGroupDialog dialog;
    return dialog;
}

RelationReportDialogs &relationReportDialogs()
{
    static RelationReportDialogs dialogs;
    return dialogs;
}

} // namespace ksb::session
