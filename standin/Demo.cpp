// The demo data: customer 1000 with an administrator "demo" and a viewer "kijker",
// the dossier "Demo BV" of demo without password and "Voorbeeld NV" of another owner
// with a dossier password, the fiscal year of the current calendar year and a journal
// of each kind.
#include "StandinServer.h"
#include "Answers.h"
#include "Crm.h"
#include "DossierParameters.h"
#include "UploadInterface.h"

#include "DateTime.h"
#include "MiscFunctions.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <stdexcept>

namespace ksb::standin {

namespace {

void exec(QSqlDatabase db, const QString &sql, const QVariantList &values)
{
    runBound(db, sql, values, "demo data");
}

} // namespace

void StandinServer::seedDemo()
{
    constexpr int klant = 1000;
    const QString klantText = QString::number(klant);
    const QString hash = MD5Hex(klantText, m_options.demoPassword);
    QSqlDatabase db = m_storage->db();
    db.transaction();
    exec(db, QStringLiteral("INSERT INTO customers (klantid, naam) VALUES (?, ?)"), {klant, QStringLiteral("Demo klant")});
    const QString userSql = QStringLiteral("INSERT INTO users (klantid, loginname, userfullname, passhash, isadmin, "
                                           "level, stijl, schaal) VALUES (?, ?, ?, ?, ?, ?, 0, 100)");
    exec(db, userSql, {klant, QStringLiteral("demo"), QStringLiteral("Demo Gebruiker"), hash, 1, 3});
    exec(db, userSql, {klant, QStringLiteral("kijker"), QStringLiteral("Kijker"), hash, 0, 1});

    const QString dossierSql = QStringLiteral("INSERT INTO dossiers (dossierid, klantid, naam, owner, pwreq, pwhash) "
                                              "VALUES (?, ?, ?, ?, ?, ?)");
    exec(db, dossierSql, {1, klant, QStringLiteral("Demo BV"), QStringLiteral("demo"), QStringLiteral("N"), QStringLiteral("")});
    exec(db, dossierSql, {2, klant, QStringLiteral("Voorbeeld NV"), QStringLiteral("boekhouder"), QStringLiteral("J"),
                          dossierPasswordHash(MD5Hex(klantText, m_options.demoPassword))});

    const int year = QDate::currentDate().year();
    const QString uploadedFolder = QFileInfo(m_options.dataFile).absoluteDir().filePath(QStringLiteral("Opgeladen"));
    QDir().mkpath(uploadedFolder);
    const double van = ksb::rtl::dateToDateTime(QDate(year, 1, 1));
    const double tot = ksb::rtl::dateToDateTime(QDate(year, 12, 31));
    for (int dossier : {1, 2}) {
        exec(db, QStringLiteral("INSERT INTO boekjaren (dossierid, nr, kode, oms, van, tot, afgesloten, soort) "
                                "VALUES (?, 1, ?, ?, ?, ?, 'N', 500)"),
             {dossier, QString::number(year), QStringLiteral("Boekjaar %1").arg(year), van, tot});
        // Journals of each kind, grouped by kind, with a default one per kind, a purchase
        // journal for credit notes only, the depreciation journal, a bank journal with its
        // account number, a dollar account and the journal of the opening entry.
        const struct {
            const char *dagb, *soort, *oms, *brs, *isdefault;
            int dtype;
            const char *params, *munt, *iban, *bic;
        } journals[] = {{"AANK", "A", "Aankopen", "440000", "J", 0, "", "EUR", "", ""},
                        {"AANKCN", "A", "Aankopen creditnota's", "440000", "N", 2, "", "EUR", "", ""},
                        {"VERK", "V", "Verkopen", "400000", "J", 0, "SORTED=2", "EUR", "", ""},
                        {"BANK", "F", "Bank", "550000", "J", 0, "", "EUR", "BE68539007547034", "GEBABEBB"},
                        {"KAS", "F", "Kas", "570000", "N", 0, "", "EUR", "", ""},
                        {"USD", "F", "Bank dollar", "551000", "N", 0, "", "USD", "", ""},
                        {"DIV", "D", "Diverse", "", "J", 0, "", "EUR", "", ""},
                        {"AFSCHR", "D", "Afschrijvingen", "", "N", 2, "", "EUR", "", ""},
                        {"*OPEN*", "D", "Openingsbalans", "", "N", 3, "", "EUR", "", ""}};
        // Uploaded purchase documents are moved to the folder "Opgeladen" beside the data
        // file (made here: in the demo the client runs on the same machine).
        for (const auto &j : journals) {
            const QString params = QLatin1String(j.dagb) == QLatin1String("AANK")
                                       ? QStringLiteral("SORTED=2\nUPLOAD_MOVEFILESAFTERUPLOAD:TRUE\nUPLOAD_MOVEFOLDER:%1")
                                             .arg(uploadedFolder)
                                       : QLatin1String(j.params);
            exec(db, QStringLiteral("INSERT INTO dagboeken (dossierid, bjnr, dagb, soortdoc, oms, brs, isdefault, dtype, "
                                    "params, munt, iban, bic) VALUES (?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {dossier, QLatin1String(j.dagb), QLatin1String(j.soort), QString::fromUtf8(j.oms), QLatin1String(j.brs),
                  QLatin1String(j.isdefault), j.dtype, params, QLatin1String(j.munt), QLatin1String(j.iban),
                  QLatin1String(j.bic)});
        }
    }
    // The VAT duties hold from the start of last year, so last year's listings can be made.
    exec(db, QStringLiteral("INSERT INTO cl_dos_btw (dossierid, volgnr, van, tot, btwa, icl, btwl, fiches) "
                            "VALUES (1, 1, ?, ?, 2, 2, 1, 1)"),
         {ksb::rtl::dateToDateTime(QDate(year - 1, 1, 1)), ksb::rtl::dateToDateTime(QDate(2099, 12, 31))});
    seedCrmDemo(db);
    seedUploadDemo(db);
    const QString mailSql = QStringLiteral("INSERT INTO cl_emailservers (ms_serverid, ms_omschrijving, ms_host, ms_port, "
                                           "ms_tls) VALUES (?, ?, ?, ?, ?)");
    exec(db, mailSql, {1, QStringLiteral("Eigen server"), QStringLiteral(""), 0, QStringLiteral("")});
    exec(db, mailSql, {2, QStringLiteral("Office 365"), QStringLiteral("smtp.office365.com"), 587, QStringLiteral("TLS")});
    db.commit();
}

} // namespace ksb::standin
