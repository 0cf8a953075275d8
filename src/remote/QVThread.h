#pragma once

// One unit of remote work: knows how to perform one server operation over a connection,
// carries a description for the user, and reports its outcome as a TResult. The caller
// creates a descendant with its parameters, calls Run with the connection, uses and
// frees the result, and frees the work object.
//
// Runtime, Sychronized and IsSuccess may be read and written from any thread: each lives
// in its own lock-guarded holder. The plain fields (description, events, connection,
// error text) are set before the work starts and not changed while it runs.

#include "BASE500Objects.h"
#include "DSConnection.h"
#include "LockedProp.h"

#include <QString>

#include <functional>
#include <memory>
#include <stdexcept>

// Raised by Run of the base class, which has no work of its own.
class EAbstractError : public std::logic_error {
public:
    EAbstractError() : std::logic_error("Abstract Error") {}
};

class TCustomBgMethod {
public:
    using TMethodEvent = std::function<void(TCustomBgMethod *)>;

    // Stores the description, creates the holders, Sychronized true, IsSuccess false.
    explicit TCustomBgMethod(const QString &pOms);
    virtual ~TCustomBgMethod();
    TCustomBgMethod(const TCustomBgMethod &) = delete;
    TCustomBgMethod &operator=(const TCustomBgMethod &) = delete;

    // Performs the work over pConnection and returns a new result owned by the caller.
    // Descendants override it; the base class raises EAbstractError.
    virtual std::unique_ptr<TResult> Run(ksb::datasnap::TDSConnection *pConnection);
    // Call OnMethodSucces / OnMethodFail with this object when set; an exception of the
    // handler is swallowed.
    virtual void Succes();
    virtual void Fail();

    int Runtime() const { return LockedValue(FRunTime.get()); }
    void SetRuntime(int v) { SetLockedValue(FRunTime.get(), v); }
    bool Sychronized() const { return LockedValue(FSynchronized.get()); }
    void SetSychronized(bool v) { SetLockedValue(FSynchronized.get(), v); }
    bool IsSuccess() const { return LockedValue(FIssuccess.get()); }
    void SetIsSuccess(bool v) { SetLockedValue(FIssuccess.get(), v); }

    ksb::datasnap::TDSConnection *MyConnection = nullptr; // not owned; not set by the base class
    QString Omschrijving;
    TMethodEvent OnMethodFail;
    TMethodEvent OnMethodSucces;
    QString ErrorString; // for descendants; not set by the base class

protected:
    std::unique_ptr<TLockedProp<int>> FRunTime;
    std::unique_ptr<TLockedProp<bool>> FSynchronized;
    std::unique_ptr<TLockedProp<bool>> FIssuccess;
};
