// qvstandin: the stand-in for the application server on loopback.
//   qvstandin [--data FILE] [--demo] [--bind ADDR] [--public-host HOST] [--app-port N]
//             [--auth-port N] [--update-port N] [--http-port N] [--vies-port N] [--smtp-port N] [--map-port N]
//             [--peppol-directory-port N] [--billit-port N] [--teamleader-port N]
//             [--demo-password TEXT]
//             [--update-folder DIR] [--tls-cert PEM --tls-key PEM]
// The update server's keys come from the environment: QVSTANDIN_UPDATE_KEY (the updaters'
// shared key, default the updater's documented default), QVSTANDIN_UPLOAD_USER and
// QVSTANDIN_UPLOAD_PASSWORD (the publisher; without them uploads are refused). The demo
// password may come from QVSTANDIN_DEMO_PASSWORD instead of --demo-password; the rows of
// sessions unused for QVSTANDIN_SESSION_PURGE_HOURS (default 12) are removed. The Billit
// service's OAuth client is QVSTANDIN_BILLIT_CLIENT_ID / QVSTANDIN_BILLIT_CLIENT_SECRET
// (optional: QVSTANDIN_BILLIT_API_KEY, QVSTANDIN_BILLIT_TOKEN_SECONDS).
#include "ApplicationServer.h"
#include "Assets.h"
#include "Booking.h"
#include "JobInterface.h"
#include "LinkedUBL.h"
#include "LoginContract.h"
#include "MapStandin.h"
#include "PeppolDirectory.h"
#include "Billit.h"
#include "Teamleader.h"
#include "SmtpStandin.h"
#include "StandinServer.h"
#include "ViesStandin.h"
#include "UpdateServer.h"
#include "UpdateVersions.h"

#include "RegisterRecordClasses.h"

#include <QGuiApplication>
#include <QFileInfo>

#include <csignal>
#include <cstdio>
#include <pthread.h>

namespace {

void usage()
{
    std::fprintf(stderr,
                 "usage: qvstandin [--data FILE] [--demo] [--bind ADDR] [--public-host HOST] [--app-port N]\n"
                 "                 [--auth-port N] [--update-port N] [--http-port N] [--vies-port N] [--smtp-port N] [--map-port N]\n"
                 "                 [--peppol-directory-port N] [--billit-port N] [--teamleader-port N]\n"
                 "                 [--demo-password TEXT]\n"
                 "                 [--update-folder DIR] [--tls-cert PEM --tls-key PEM]\n");
}

} // namespace

int main(int argc, char **argv)
{
    // Signals are taken by sigwait below, so the listener threads must not see them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    // Reports are drawn with Qt's fonts, which need a GUI application; the server shows no
    // window, so it draws off screen unless another platform is asked for.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    RegisterRecordClasses();

    ksb::standin::Options options;
    options.dataFile = QStringLiteral("qvstandin.db");
    // From the environment rather than the command line, which every local user can read.
    options.demoPassword = qEnvironmentVariable("QVSTANDIN_DEMO_PASSWORD", options.demoPassword);
    // The suite's system-administrator account, which may delete and reset received documents.
    options.systemAdminLogin = qEnvironmentVariable("QVSTANDIN_SYSADMIN_LOGIN", options.systemAdminLogin);
    // Hours after which the row of an unused session is removed.
    if (const int hours = qEnvironmentVariableIntValue("QVSTANDIN_SESSION_PURGE_HOURS"); hours > 0)
        options.sessionPurgeSeconds = hours * 3600;
    options.appPort = 61351;
    ksb::standin::UpdateServerOptions update;
    ksb::standin::LoginContractOptions login;
    update.port = 8002;
    // The loopback mail server runs only when its port is given.
    ksb::standin::SmtpOptions smtp;
    // So do the tile source and geocoder of the relations map; their key is a setting.
    ksb::standin::MapOptions map;
    map.key = qEnvironmentVariable("QVSTANDIN_MAP_KEY");
    options.httpPort = 61352;
    int viesPort = -1; // the VIES stand-in only when a port is given
    ksb::standin::PeppolDirectoryOptions peppol; // the PEPPOL Directory only when a port is given
    int peppolPort = -1;
    int billitPort = -1; // the Billit service only when a port is given
    int teamleaderPort = -1; // the Teamleader service only when a port is given
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        const QString a = args[i];
        auto next = [&](bool *ok) -> QString {
            *ok = i + 1 < args.size();
            return *ok ? args[++i] : QString();
        };
        bool ok = true;
        if (a == QLatin1String("--demo")) {
            options.demo = true;
        } else if (a == QLatin1String("--data")) {
            options.dataFile = next(&ok);
        } else if (a == QLatin1String("--bind")) {
            options.bind = next(&ok);
        } else if (a == QLatin1String("--public-host")) {
            options.publicHost = next(&ok);
        } else if (a == QLatin1String("--demo-password")) {
            options.demoPassword = next(&ok);
        } else if (a == QLatin1String("--app-port")) {
            options.appPort = next(&ok).toInt(&ok);
        } else if (a == QLatin1String("--update-port")) {
            update.port = next(&ok).toInt(&ok);
        } else if (a == QLatin1String("--update-folder")) {
            update.folder = next(&ok);
        } else if (a == QLatin1String("--tls-cert")) {
            options.tlsCertFile = next(&ok);
        } else if (a == QLatin1String("--tls-key")) {
            options.tlsKeyFile = next(&ok);
        } else if (a == QLatin1String("--auth-port")) {
            login.authPort = next(&ok).toInt(&ok);
        } else if (a == QLatin1String("--vies-port")) {
            viesPort = next(&ok).toInt(&ok);
        } else if (a == QLatin1String("--http-port")) {
            options.httpPort = next(&ok).toInt(&ok);
        } else if (a == QLatin1String("--smtp-port")) {
            smtp.port = next(&ok).toInt(&ok);
        } else if (a == QLatin1String("--map-port")) {
            map.port = next(&ok).toInt(&ok);
        } else if (a == QLatin1String("--peppol-directory-port")) {
            peppolPort = next(&ok).toInt(&ok);
        } else if (a == QLatin1String("--billit-port")) {
            billitPort = next(&ok).toInt(&ok);
        } else if (a == QLatin1String("--teamleader-port")) {
            teamleaderPort = next(&ok).toInt(&ok);
        } else {
            ok = false;
        }
        if (!ok) {
            usage();
            return 2;
        }
    }

    try {
        options.updateFolder = update.folder;
        const bool freshData = !QFileInfo::exists(options.dataFile);
        ksb::standin::StandinServer server(options);
        ksb::standin::installApplicationServer(server, smtp.port > 0 ? smtp.port : 25);
        if (options.demo)
            ksb::standin::seedAssetsDemo(server);
        if (options.demo)
            ksb::standin::seedLinkedUBLDemo(server);
        // A demo seeded now: its returns are the sums of every demo booking.
        if (options.demo && freshData)
            server.storage().writeTransaction([](QSqlDatabase db) { ksb::standin::refillDemoReturns(db); });
        server.start();
        smtp.bind = options.bind;
        smtp.tlsCertFile = options.tlsCertFile;
        smtp.tlsKeyFile = options.tlsKeyFile;
        ksb::standin::SmtpStandin smtpServer(smtp);
        if (smtp.port > 0) {
            smtpServer.start();
            std::printf("listening mail %s:%d\n", qPrintable(smtp.bind), smtpServer.port());
        }
        map.bind = options.bind;
        ksb::standin::MapStandin mapServer(map);
        if (map.port > 0) {
            mapServer.start();
            std::printf("listening map %s:%d\n", qPrintable(map.bind), mapServer.port());
        }
        peppol.bind = options.bind;
        peppol.port = qMax(peppolPort, 0);
        ksb::standin::PeppolDirectoryStandin peppolDirectory(server.storage(), peppol);
        if (peppolPort >= 0) {
            peppolDirectory.start();
            std::printf("listening peppol-directory %s:%d\n", qPrintable(peppol.bind), peppolDirectory.port());
        }
        ksb::standin::BillitOptions billitOptions;
        billitOptions.bind = options.bind;
        billitOptions.port = qMax(billitPort, 0);
        billitOptions.clientId = qEnvironmentVariable("QVSTANDIN_BILLIT_CLIENT_ID");
        billitOptions.clientSecret = qEnvironmentVariable("QVSTANDIN_BILLIT_CLIENT_SECRET");
        billitOptions.apiKey = qEnvironmentVariable("QVSTANDIN_BILLIT_API_KEY");
        if (const int seconds = qEnvironmentVariableIntValue("QVSTANDIN_BILLIT_TOKEN_SECONDS"); seconds > 0)
            billitOptions.accessTokenSeconds = seconds;
        ksb::standin::BillitStandin billit(server.storage(), billitOptions);
        if (billitPort >= 0) {
            billit.start();
            std::printf("listening billit %s:%d\n", qPrintable(billitOptions.bind), billit.port());
        }
        ksb::standin::TeamleaderOptions teamleaderOptions;
        teamleaderOptions.bind = options.bind;
        teamleaderOptions.port = qMax(teamleaderPort, 0);
        if (const QString id = qEnvironmentVariable("QVSTANDIN_TEAMLEADER_CLIENT_ID"); !id.isEmpty())
            teamleaderOptions.clientId = id;
        ksb::standin::TeamleaderStandin teamleader(server.storage(), teamleaderOptions);
        if (teamleaderPort >= 0) {
            teamleader.start();
            std::printf("listening teamleader %s:%d\n", qPrintable(teamleaderOptions.bind), teamleader.port());
        }
        // The suite's HTTP job interface; its access key is a setting.
        ksb::standin::JobHttpServer jobServer(
            server, {options.bind, options.httpPort, qEnvironmentVariable("QVSTANDIN_AGS_KEY")});
        jobServer.start();
        std::printf("listening jobs %s:%d\n", qPrintable(options.bind), jobServer.port());
        login.bind = options.bind;
        login.tlsCertFile = options.tlsCertFile;
        login.tlsKeyFile = options.tlsKeyFile;
        login.appServesTls = !options.tlsCertFile.isEmpty() && !options.tlsKeyFile.isEmpty();
        login.dayConstant = qEnvironmentVariable("QVSTANDIN_AUTH_CONSTANT", login.dayConstant);
        login.latestClient.Initialiseren();
        login.latestClient.QVVersie = 5;
        ksb::standin::AuthServer authServer(login, server);
        authServer.start();
        std::printf("listening authentication %s:%d\n", qPrintable(login.bind), authServer.port());
        std::printf("listening application %s:%d\n", qPrintable(options.bind), server.appPort());

        // The update server's builds live beside the data file unless a folder is given.
        if (update.folder.isEmpty())
            update.folder = QFileInfo(options.dataFile).absolutePath() + QLatin1String("/updates");
        if (options.demo && !QFileInfo::exists(update.folder))
            ksb::standin::UpdateCatalogue::seedDemo(update.folder);
        update.bind = options.bind;
        update.credentials.updaterKey =
            qEnvironmentVariable("QVSTANDIN_UPDATE_KEY", QString::fromLatin1(ksb::updater::kDefaultUpdateKey));
        update.credentials.uploadUser = qEnvironmentVariable("QVSTANDIN_UPLOAD_USER");
        update.credentials.uploadPassword = qEnvironmentVariable("QVSTANDIN_UPLOAD_PASSWORD");
        // Tries of the publisher's password are braked with the other secrets, in the data file.
        update.brake = &server.secretBrake();
        ksb::standin::UpdateServer updateServer(update);
        updateServer.start();
        std::printf("listening update %s:%d\n", qPrintable(update.bind), updateServer.port());
        // The VIES VAT-number service on loopback, when asked for.
        ksb::standin::ViesStandin vies(viesPort < 0 ? 0 : viesPort);
        if (viesPort >= 0) {
            vies.start();
            std::printf("listening vies 127.0.0.1:%d\n", vies.port());
        }
        std::fflush(stdout);
        int sig = 0;
        sigwait(&stopSignals, &sig);
        vies.stop();
        updateServer.stop();
        jobServer.stop();
        authServer.stop();
        mapServer.stop();
        peppolDirectory.stop();
        billit.stop();
        teamleader.stop();
        smtpServer.stop();
        server.stop();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "qvstandin: %s\n", e.what());
        return 1;
    }
    return 0;
}
