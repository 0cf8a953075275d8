#pragma once

// Tables of dossier writes and the refusal each must get from the stand-in.

#include "BASE500Objects.h"
#include "DosServerMethods.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>

struct WriteCase {
    const char *name;
    std::function<std::unique_ptr<TResult>(TDOSServerMethodsClient &)> call;
    const char *reason; // empty: done
};

// Each write in turn: done when its reason is empty, else refused with exactly that reason.
inline void expectWrites(TDOSServerMethodsClient proxy, std::initializer_list<WriteCase> cases)
{
    for (const WriteCase &w : cases) {
        SCOPED_TRACE(w.name);
        const auto r = w.call(proxy);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->IsSuccess, !*w.reason) << r->ExtMss.toStdString();
        if (*w.reason)
            EXPECT_EQ(r->ExtMss, QString::fromUtf8(w.reason));
    }
}
