/*
 * Checks how a background method object keeps its state, calls its optional success and failure
 * handlers, and behaves once its value holders are gone. The base class throws when run, so the
 * tests use a small descendant that returns a fresh record and marks itself successful with a
 * runtime of 42.
 */
#include "QVThread.h"

#include <gtest/gtest.h>

namespace {

class CountingWork : public TCustomBgMethod {
public:
    using TCustomBgMethod::TCustomBgMethod;
    std::unique_ptr<TResult> Run(ksb::datasnap::TDSConnection *) override
    {
        auto r = ksb::datasnap::makeRecord<TResult>();
        SetIsSuccess(true);
        SetRuntime(42);
        return r;
    }
    void dropHolders() { FRunTime.reset(), FSynchronized.reset(), FIssuccess.reset(); }
};

} // namespace

TEST(TCustomBgMethod, StartsSynchronisedAndUnsuccessfulAndRunsOnlyInDescendants)
{
    TCustomBgMethod base(QStringLiteral("Import verkoopdocumenten"));
    EXPECT_EQ(base.Omschrijving, QStringLiteral("Import verkoopdocumenten"));
    EXPECT_TRUE(base.Sychronized());
    EXPECT_FALSE(base.IsSuccess());
    EXPECT_EQ(base.Runtime(), 0);
    EXPECT_THROW(base.Run(nullptr), EAbstractError);

    CountingWork work(QStringLiteral("x"));
    const auto result = work.Run(nullptr);
    ASSERT_TRUE(result);
    EXPECT_TRUE(work.IsSuccess());
    EXPECT_EQ(work.Runtime(), 42);
}

TEST(TCustomBgMethod, EventsAreOptionalAndAFailingHandlerIsSwallowed)
{
    CountingWork work(QStringLiteral("x"));
    work.Succes(); // no handler: nothing happens
    work.Fail();
    // Starts null so that the comparison below proves the handler ran and received this very
    // object.
    TCustomBgMethod *seen = nullptr;
    work.OnMethodSucces = [&](TCustomBgMethod *w) { seen = w; };
    work.OnMethodFail = [](TCustomBgMethod *) { throw std::runtime_error("handler broke"); };
    work.Succes();
    EXPECT_EQ(seen, &work);
    EXPECT_NO_THROW(work.Fail());
}

TEST(TCustomBgMethod, MissingHoldersReadAsDefaultsAndIgnoreWrites)
{
    CountingWork work(QStringLiteral("x"));
    // The holders go before the writes, so 7 and true have nowhere to land and the reads give 0
    // and false.
    work.dropHolders();
    work.SetRuntime(7);
    work.SetIsSuccess(true);
    EXPECT_EQ(work.Runtime(), 0);
    EXPECT_FALSE(work.IsSuccess());
    EXPECT_FALSE(work.Sychronized());
}
