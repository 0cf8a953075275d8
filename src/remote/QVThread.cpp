/*
 * Base behaviour of a work object: the locked holders exist from construction, so the accessors
 * work at once, and outcome events run with their exceptions absorbed.
 */
#include "QVThread.h"

TCustomBgMethod::TCustomBgMethod(const QString &pOms)
    : Omschrijving(pOms), FRunTime(std::make_unique<TLockedProp<int>>()),
      FSynchronized(std::make_unique<TLockedProp<bool>>(true)), FIssuccess(std::make_unique<TLockedProp<bool>>(false))
{
}

TCustomBgMethod::~TCustomBgMethod() = default;

std::unique_ptr<TResult> TCustomBgMethod::Run(ksb::datasnap::TDSConnection *)
{
    throw EAbstractError();
}

namespace {

void callQuietly(const TCustomBgMethod::TMethodEvent &event, TCustomBgMethod *self)
{
    // Calling an empty std::function would throw, so an unset event is skipped.
    if (!event)
        return;
    try {
        event(self);
    } catch (...) {
        // A handler's failure must not disturb the work that reported.
    }
}

} // namespace

void TCustomBgMethod::Succes()
{
    callQuietly(OnMethodSucces, this);
}

void TCustomBgMethod::Fail()
{
    callQuietly(OnMethodFail, this);
}
