#pragma once

// The demo user in "Demo BV" on a stand-in in process with its loopback mail server, the
// dossier's caches loaded as after the chooser; dialogs answered through the presenter.

#include "RelationsFixture.h"

#include "Presenter.h"
#include "SmtpStandin.h"

#include <QDir>

class MailingFixture : public RelationsFixture {
protected:
    // The dossier sends through the loopback mail server. Its one prospect is a relation
    // that can become a customer or supplier, in place of the template relation.
    void prepareServer() override
    {
        smtp.start();
        sql(QStringLiteral("INSERT OR REPLACE INTO dospm1 (dossierid, nr, oms) VALUES (1, 12, '127.0.0.1:%1')")
                .arg(smtp.port()));
        sql(QStringLiteral("DELETE FROM doscontacts WHERE dossierid = 1 AND kl = 'P'"));
        sql(QStringLiteral("DELETE FROM dosadrksb WHERE dossierid = 1 AND kl = 'P'"));
        sql(QStringLiteral("DELETE FROM dosadr WHERE dossierid = 1 AND kl = 'P'"));
        sql(QStringLiteral("DELETE FROM dossa WHERE dossierid = 1 AND afk = 'P'"));
        sql(QStringLiteral("INSERT INTO dossa (dossierid, afk, oms, scolor, aans) VALUES "
                           "(1, 'P', 'Prospecten', 16744448, 'N')"));
        sql(QStringLiteral("INSERT INTO dosadr (dossierid, kl, klnr, naam1, adres, pc, gem, isoland, munt) VALUES "
                           "(1, 'P', '000001/000', 'Nieuwbouw Desmet', 'Veldstraat 12', '9000', 'Gent', 'BE', 'EUR')"));
        sql(QStringLiteral("INSERT INTO doscontacts (dossierid, kl, klnr, contactid, naam, emailadres) VALUES "
                           "(1, 'P', '000001/000', 0, 'Nieuwbouw Desmet', 'info@nieuwbouwdesmet.be')"));
    }
    void setClientState() override
    {
        RelationsFixture::setClientState();
        ClientVar::UserFullName = QStringLiteral("Demo Boekhouder");
        ClientVar::UserEmailAddress = QStringLiteral("demo@kantoor.be");
    }
    void openDossier() override
    {
        RelationsFixture::openDossier();
        if (HasFatalFailure())
            return;
        ClientVar::TempFolder = tmp.path() + QStringLiteral("/Temp/");
        QDir().mkpath(ClientVar::TempFolder);
    }
    void TearDown() override
    {
        DemoDossierFixture::TearDown();
        smtp.stop();
    }

    // The texts of the dialogs shown so far.
    static QStringList shownTexts()
    {
        QStringList texts;
        for (const auto &s : ksb::ui::Presenter::instance().history())
            texts << s.text;
        return texts;
    }

    ksb::standin::SmtpStandin smtp;
};
