#pragma once

// The client side of a benchmark against the stand-in in this process: the demo stand-in
// with the families a benchmark needs, and a data module logged in as "demo" with dossier
// 1 and fiscal year 1 open, the job poller stopped and the presenter scripted.

#include "DMForm.h"
#include "StandinServer.h"

#include <QSqlDatabase>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace ksb::bench {

struct DemoClient {
    // `install` adds the benchmark's families to the login, jobs, parameter rows, shell
    // methods and dossier tables that every client needs; `seed` fills the data file
    // before the stand-in starts.
    explicit DemoClient(const std::function<void(ksb::standin::StandinServer &)> &install,
                        const std::function<void(QSqlDatabase)> &seed = {});

    // Closes the data module, then stops the stand-in.
    void close();

    QTemporaryDir dir;
    std::unique_ptr<ksb::standin::StandinServer> server;
    std::unique_ptr<TDMForm> dm;
};

} // namespace ksb::bench
