#include "ParameterRows.h"
#include "Answers.h"
#include "BalanceStructures.h"
#include "Crm.h"
#include "ReminderMail.h"

#include "StandinServer.h"

#include "BASE500Objects.h"
#include "MailMessage.h"
#include "SmtpSender.h"
#include "KSB500Objects.h"
#include "MemTable.h"
#include "TFDJSONDataSets.h"

#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariantList>

#include <stdexcept>

namespace ksb::standin {

namespace {

const QString kKeepText = QStringLiteral("*X*");
constexpr double kKeepNumber = -999;


// One numbered row: oms, par1, par2 as texts, getal1, getal2, datum1, datum2 as numbers.
struct Row {
    QString texts[3];
    double numbers[4];
};

// Writes row `nr` of the dossier's table (fiscalYear 0) or of that fiscal year's table,
// keeping each field sent as its unchanged marker.
void writeRow(Call &c, int fiscalYear, int nr, const Row &sent)
{
    const bool perYear = fiscalYear > 0;
    const QString table = perYear ? QStringLiteral("bjpm1") : QStringLiteral("ksbpm1");
    const QString key = perYear ? QStringLiteral("dossierid = ? AND bjnr = ? AND nr = ?")
                                : QStringLiteral("dossierid = ? AND nr = ?");
    QVariantList keyValues{c.session->dossierId};
    if (perYear)
        keyValues << fiscalYear;
    keyValues << nr;
    // The row is read and written under one write lock: a kept field is the stored one
    // even when another session writes the row at the same time.
    c.server.storage().writeTransaction([&](QSqlDatabase db) {
        QSqlQuery read = runBound(db,
                                  QStringLiteral("SELECT oms, par1, par2, getal1, getal2, datum1, datum2 FROM %1 WHERE %2")
                                      .arg(table, key),
                                  keyValues, "reading the parameter row");
        const bool exists = read.next();
        QVariantList values;
        for (int i = 0; i < 3; ++i) {
            const QString text = sent.texts[i] == kKeepText ? (exists ? read.value(i).toString() : QString()) : sent.texts[i];
            values << (text.isNull() ? QStringLiteral("") : text); // a null text would bind as NULL
        }
        for (int i = 0; i < 4; ++i)
            values << (sent.numbers[i] == kKeepNumber ? (exists ? read.value(3 + i).toDouble() : 0.0) : sent.numbers[i]);
        read.finish();
        // An update of the row found, else a new row: the table may have been made without a key.
        const QString sql = exists
            ? QStringLiteral("UPDATE %1 SET oms = ?, par1 = ?, par2 = ?, getal1 = ?, getal2 = ?, datum1 = ?, datum2 = ? "
                             "WHERE %2")
                  .arg(table, key)
            : QStringLiteral("INSERT INTO %1 (oms, par1, par2, getal1, getal2, datum1, datum2, dossierid, %2nr) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, %3?)")
                  .arg(table, perYear ? QStringLiteral("bjnr, ") : QString(), perYear ? QStringLiteral("?, ") : QString());
        runBound(db, sql, values + keyValues, "storing the parameter row");
    });
}

Row rowOf(const Call &c)
{
    return {{c.inString(1), c.inString(2), c.inString(3)},
            {c.inDouble(4), c.inDouble(5), c.inDouble(6), c.inDouble(7)}};
}

// Whether a write of row `nr` changes a slot that only an administrator may change: the
// CODA and SODA rows 5 and 6, and the scanning switch (row 4 getal1). A slot sent as its
// marker, or with the value it holds, changes nothing.
bool changesAdminSlot(Call &c, int nr, const Row &sent)
{
    if (nr != 4 && nr != 5 && nr != 6)
        return false;
    QSqlQuery q = runBound(c.server.storage().db(),
                           QStringLiteral("SELECT oms, par1, par2, getal1, getal2, datum1, datum2 FROM ksbpm1 "
                                          "WHERE dossierid = ? AND nr = ?"),
                           {c.session->dossierId, nr}, "reading the parameter row");
    const bool exists = q.next();
    const auto textChanged = [&](int i) {
        return sent.texts[i] != kKeepText && (!exists || sent.texts[i] != q.value(i).toString());
    };
    const auto numberChanged = [&](int i) {
        return sent.numbers[i] != kKeepNumber && (!exists || sent.numbers[i] != q.value(3 + i).toDouble());
    };
    if (nr == 4)
        return numberChanged(0);
    for (int i = 0; i < 3; ++i)
        if (textChanged(i))
            return true;
    for (int i = 0; i < 4; ++i)
        if (numberChanged(i))
            return true;
    return false;
}

// B_PAR_KSBPM1_UPDATE(pNr, pOms, pPar1, pPar2, pGetal1, pGetal2, pDatum1, pDatum2): TResult.
void updateKsbPm1(Call &c)
{
    if (!needsLevel(c, LevelUser))
        return;
    const Row sent = rowOf(c);
    if (sessionLevel(c) < LevelAdmin && changesAdminSlot(c, c.inInt(0), sent)) {
        c.setRecord(c.resultOrdinal(), *failure(QStringLiteral("Enkel een beheerder kan parameter %1 wijzigen.")
                                                    .arg(c.inInt(0))));
        return;
    }
    writeRow(c, 0, c.inInt(0), sent);
    c.setRecord(c.resultOrdinal(), *resultOf(true));
}

// B_PAR_BJpm1_Update, the same arguments, on the fiscal year the session has open: Boolean.
void updateBjPm1(Call &c)
{
    // Its answer has no room for a reason: a refusal is false. A closed year keeps its rows.
    const bool open = c.session && c.session->dossierId > 0 && c.session->fiscalYear > 0
                      && sessionLevel(c) >= LevelUser && fiscalYearState(c, c.session->fiscalYear) == YearState::Open;
    if (open)
        writeRow(c, c.session->fiscalYear, c.inInt(0), rowOf(c));
    c.setBool(c.resultOrdinal(), open);
}

// B_PAR_BJpm1_UpdateCent(pParCent): the centralisation accounts of the open fiscal year,
// each item's account in par1 and its description in oms of the row of its number.
void updateCentralisation(Call &c)
{
    if (!c.session || c.session->dossierId <= 0 || c.session->fiscalYear <= 0) {
        c.setRecord(c.resultOrdinal(), *resultOf(false, QStringLiteral("Er is geen boekjaar geopend.")));
        return;
    }
    int year = 0;
    if (!writableFiscalYear(c, 0, year))
        return;
    const auto record = c.inRecord(0);
    const auto *cent = dynamic_cast<const TParCent *>(record.get());
    if (!cent || !cent->CentList) {
        c.setRecord(c.resultOrdinal(), *resultOf(false, QStringLiteral("Geen centralisatierekeningen ontvangen.")));
        return;
    }
    c.server.storage().writeTransaction([&](QSqlDatabase) {
        for (int i = 0; i < cent->CentList->Count(); ++i) {
            const TCentRek *item = (*cent->CentList)[i];
            writeRow(c, c.session->fiscalYear, item->nr,
                     {{item->Oms, item->Brs, kKeepText}, {kKeepNumber, kKeepNumber, kKeepNumber, kKeepNumber}});
        }
    });
    c.setRecord(c.resultOrdinal(), *resultOf(true));
}

// The TLS mode of a mail setting's text: none given, STARTTLS when the server offers it;
// an implicit mode ("(imp)") TLS from the first byte; any other version STARTTLS required.
ksb::mail::SmtpSender::Tls tlsModeOf(const QString &text)
{
    if (text.trimmed().isEmpty())
        return ksb::mail::SmtpSender::Tls::WhenOffered;
    return text.contains(QLatin1String("(imp)"), Qt::CaseInsensitive) ? ksb::mail::SmtpSender::Tls::Implicit
                                                                       : ksb::mail::SmtpSender::Tls::Required;
}

// S_CL_Users_SendTestMail(pLoginName, pMailServerId, pMailPort, pMailServerAddr,
// pMailTLSVersion, pMailAddress, pMailLoginName, pMailPassword, pMailRecipient): sends a
// test message with those settings, storing nothing. A provider that does not let its
// users give their own server is reached at its own address, port and TLS mode.
void sendTestMail(Call &c)
{
    if (!c.session) {
        c.setRecord(c.resultOrdinal(), *resultOf(false, QStringLiteral("Niet aangemeld.")));
        return;
    }
    // The mail settings of another user are not the session's to try.
    if (c.inString(0).compare(c.session->login, Qt::CaseInsensitive) != 0) {
        c.setRecord(c.resultOrdinal(), *resultOf(false, QStringLiteral("Geen toegang tot deze gebruiker.")));
        return;
    }
    QString host = c.inString(3).trimmed();
    int port = c.inInt(2);
    QString tls = c.inString(4);
    {
        QSqlQuery q(c.server.storage().db());
        q.prepare(QStringLiteral("SELECT ms_useusersettings, ms_serveraddr, ms_port, ms_tlsversion, ms_tls "
                                 "FROM cl_emailservers WHERE ms_serverid = ?"));
        q.addBindValue(c.inInt(1));
        execOrThrow(q, "reading the mail provider");
        if (!q.next()) {
            c.setRecord(c.resultOrdinal(),
                        *resultOf(false, QStringLiteral("Onbekende e-mailprovider %1.").arg(c.inInt(1))));
            return;
        }
        if (!q.value(0).toBool()) {
            host = q.value(1).toString().trimmed();
            port = q.value(2).toInt();
            tls = q.value(3).toString().trimmed().isEmpty() ? q.value(4).toString() : q.value(3).toString();
        }
    }
    const QString recipient = c.inString(8).trimmed();
    ksb::mail::SmtpSender sender;
    try {
        if (host.isEmpty())
            throw ksb::mail::SmtpError("Geen mailserver opgegeven.");
        sender.setHost(port > 0 ? QStringLiteral("%1:%2").arg(host).arg(port) : host);
        sender.setTls(tlsModeOf(tls));
        sender.setCaFile(mailCaFile());
        sender.setLogin(c.inString(6), c.inString(7));
        ksb::mail::MailContent content;
        content.from = {QString(), c.inString(5).trimmed()};
        content.replyTo = content.from.address;
        content.subject = QStringLiteral("Test e-mailbericht");
        content.bodyLines = {QStringLiteral("Dit is een testbericht van %1.").arg(c.session->login),
                             QStringLiteral("De e-mailinstellingen werken.")};
        const ksb::mail::PreparedMail mail(content);
        const QString to = ksb::mail::checkedAddress(recipient);
        sender.send(mail.fromAddress(), to, mail.renderFor(to));
        sender.disconnect();
        c.setRecord(c.resultOrdinal(),
                    *resultOf(true, QStringLiteral("Test e-mail verstuurd naar %1.").arg(to),
                              QStringLiteral("De mailserver antwoordde: %1").arg(sender.lastReply())));
    } catch (const std::runtime_error &e) {
        // The error and the server's last reply; never the login's password.
        const QString said = sender.lastReply();
        c.setRecord(c.resultOrdinal(),
                    *resultOf(false, QString::fromUtf8(e.what()),
                              said.isEmpty() ? QString() : QStringLiteral("De mailserver antwoordde: %1").arg(said)));
    }
}

// S_Open_Dossiers(pKlantID, pSel, pSoort, pSpecifiekDossier, pCentraalDossier, out pResult).
// The stand-in keeps no dossier groups: the user's own dossiers form one group.
void openDossiers(Call &c)
{
    ksb::datasnap::TFDJSONDataSets sets;
    if (!c.session || c.inInt(0) != c.session->klantId) {
        c.setRecord(c.ordinalOf("pResult"), *resultOf(false, QStringLiteral("Geen toegang tot de dossiers van deze klant.")));
        c.setDataSets(c.resultOrdinal(), sets);
        return;
    }
    QString pattern = c.inString(1).trimmed();
    if (pattern.isEmpty())
        pattern = QStringLiteral("%");
    using FT = ksb::memtable::FieldType;
    const QStringList names = {QStringLiteral("DOSSIERID"), QStringLiteral("NAAM"),    QStringLiteral("CLID"),
                               QStringLiteral("KSBLEVEL"),  QStringLiteral("COMLEVEL"), QStringLiteral("PWREQ"),
                               QStringLiteral("IsOwner"),   QStringLiteral("GroepID"),  QStringLiteral("GROEP"),
                               QStringLiteral("isdefault")};
    const QList<FT> types = {FT::Integer, FT::String, FT::Integer, FT::Integer, FT::Integer,
                             FT::String,  FT::String, FT::Integer, FT::String,  FT::String};
    auto table = std::make_unique<ksb::memtable::TFDMemTable>();
    for (int i = 0; i < names.size(); ++i)
        table->AddField(names[i], types[i], 0);
    table->Open();
    int rows = 0;
    for (const DossierAccess &d : accessibleDossiers(c.server.storage().db(), c.session->klantId, c.session->login,
                                                     pattern)) {
        const QVariantList values = {d.dossierId, d.naam, c.session->klantId, d.level, d.level, d.pwreq,
                                     d.isOwner ? QStringLiteral("J") : QStringLiteral("N"), 0,
                                     QStringLiteral("Eigen dossiers"),
                                     d.dossierId == c.inInt(3) ? QStringLiteral("J") : QStringLiteral("N")};
        table->Append();
        for (int i = 0; i < names.size(); ++i)
            table->Fields(i).SetAsVariant(values[i]);
        table->Post();
        ++rows;
    }
    auto r = resultOf(true);
    r->xGood = rows;
    c.setRecord(c.ordinalOf("pResult"), *r);
    sets.Add(QStringLiteral("QRY"), std::move(table));
    c.setDataSets(c.resultOrdinal(), sets);
}

// B_PARdagb_Get(pGetNr, pBjnr, pSoortDoc, pDagb, pOrder, out pResult): the journals of a
// fiscal year of the open dossier ("DAGB"), of one kind and one journal when given.
void listJournals(Call &c)
{
    ksb::datasnap::TFDJSONDataSets sets;
    if (refuseReadWithoutDossier(c))
        return;
    QSqlQuery q(c.server.storage().db());
    // Grouped by kind in the order purchases, sales, financial, miscellaneous.
    q.prepare(QStringLiteral("SELECT soortdoc, dagb, oms, brs, munt, muntdec, isdefault, scandagb, dtype, dsoort, params, "
                             "iban, bic, lcent "
                             "FROM dagboeken WHERE dossierid = ? AND bjnr = ? AND (? = '' OR soortdoc = ?) AND "
                             "(? = '' OR dagb = ?) ORDER BY instr('AVFD', soortdoc), dagb"));
    q.addBindValue(c.session->dossierId);
    q.addBindValue(c.inInt(1));
    for (int i : {2, 2, 3, 3})
        q.addBindValue(c.inString(i));
    execOrThrow(q, "reading the journals");
    using FT = ksb::memtable::FieldType;
    const QList<std::pair<QString, FT>> fields = {
        {QStringLiteral("soortdoc"), FT::String}, {QStringLiteral("dagb"), FT::String},
        {QStringLiteral("oms"), FT::String},      {QStringLiteral("brs"), FT::String},
        {QStringLiteral("munt"), FT::String},     {QStringLiteral("muntdec"), FT::Integer},
        {QStringLiteral("isdefault"), FT::String}, {QStringLiteral("scandagb"), FT::String},
        {QStringLiteral("dtype"), FT::Integer},   {QStringLiteral("dsoort"), FT::Integer},
        {QStringLiteral("params"), FT::String},   {QStringLiteral("iban"), FT::String},
        {QStringLiteral("bic"), FT::String},      {QStringLiteral("lcent"), FT::String}};
    auto table = std::make_unique<ksb::memtable::TFDMemTable>();
    for (const auto &[name, type] : fields)
        table->AddField(name, type, 0);
    table->Open();
    while (q.next()) {
        table->Append();
        for (int i = 0; i < fields.size(); ++i)
            table->Fields(i).SetAsVariant(q.value(i));
        table->Post();
    }
    c.setRecord(c.ordinalOf("pResult"), *resultOf(true));
    sets.Add(QStringLiteral("DAGB"), std::move(table));
    c.setDataSets(c.resultOrdinal(), sets);
}

// A refusal in the shape of the method: the result, or pResult beside an empty container.
void refuse(Call &c, const QString &text)
{
    const auto *result = c.method.result();
    if (result && result->type == ksb::datasnap::DSType::DataSets) {
        // An empty container says "nothing" where no result object travels beside it.
        for (int i = 0; i + 1 < c.method.spec.count; ++i)
            if (qstrcmp(c.method.spec.params[i].name, "pResult") == 0)
                c.setRecord(i, *resultOf(false, text));
        c.setDataSets(c.resultOrdinal(), ksb::datasnap::TFDJSONDataSets());
    } else {
        c.setRecord(c.resultOrdinal(), *resultOf(false, text));
    }
}

bool exists(Call &c, const QString &sql, const QVariantList &values)
{
    QSqlQuery q(c.server.storage().db());
    q.prepare(sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    execOrThrow(q, "checking an argument");
    return q.next();
}

// Ids that a method takes as arguments must be the session's own: its customer, its open
// dossier, a dossier or user of its customer. The check runs before the method's answer.
enum class IdKind { Customer, OpenDossier, CustomerDossier, CustomerUser };

// `then` answers once the check passed; without one the method's default answer.
Handler checkedId(int ordinal, IdKind kind, Handler then = {})
{
    return [ordinal, kind, then](Call &c) {
        bool ok = c.session != nullptr;
        if (ok) {
            switch (kind) {
            case IdKind::Customer:
                ok = c.inInt(ordinal) == c.session->klantId;
                break;
            case IdKind::OpenDossier:
                ok = c.session->dossierId > 0 && c.inInt(ordinal) == c.session->dossierId;
                break;
            case IdKind::CustomerDossier:
                ok = exists(c, QStringLiteral("SELECT 1 FROM dossiers WHERE dossierid = ? AND klantid = ?"),
                            {c.inInt(ordinal), c.session->klantId});
                break;
            case IdKind::CustomerUser:
                // A follow-up is a user of the customer or a follow-up group of the open dossier.
                ok = c.inString(ordinal).isEmpty()
                     || exists(c, QStringLiteral("SELECT 1 FROM users WHERE klantid = ? AND lower(loginname) = lower(?)"),
                               {c.session->klantId, c.inString(ordinal)})
                     || exists(c, QStringLiteral("SELECT 1 FROM doscrmopvgr WHERE dossierid = ? AND groep = ? AND "
                                                 "gebruiker = 'XXX'"),
                               {c.session->dossierId, c.inString(ordinal)});
                break;
            }
        }
        if (!ok) {
            refuse(c, QStringLiteral("Geen toegang."));
            return;
        }
        if (then)
            then(c);
        else
            c.server.answerByDefault(c);
    };
}

} // namespace

void registerParameterRowHandlers(StandinServer &server)
{
    QSqlQuery q(server.storage().db());
    q.prepare(QStringLiteral("CREATE TABLE IF NOT EXISTS ksbpm1 (dossierid INTEGER NOT NULL, nr INTEGER NOT NULL, "
                             "oms TEXT NOT NULL DEFAULT '', par1 TEXT NOT NULL DEFAULT '', par2 TEXT NOT NULL DEFAULT '', "
                             "getal1 REAL NOT NULL DEFAULT 0, getal2 REAL NOT NULL DEFAULT 0, "
                             "datum1 REAL NOT NULL DEFAULT 0, datum2 REAL NOT NULL DEFAULT 0, "
                             "PRIMARY KEY (dossierid, nr))"));
    execOrThrow(q, "creating the parameter rows");
    q.prepare(QStringLiteral("CREATE TABLE IF NOT EXISTS bjpm1 (dossierid INTEGER NOT NULL, bjnr INTEGER NOT NULL, "
                             "nr INTEGER NOT NULL, oms TEXT NOT NULL DEFAULT '', par1 TEXT NOT NULL DEFAULT '', "
                             "par2 TEXT NOT NULL DEFAULT '', getal1 REAL NOT NULL DEFAULT 0, "
                             "getal2 REAL NOT NULL DEFAULT 0, datum1 REAL NOT NULL DEFAULT 0, "
                             "datum2 REAL NOT NULL DEFAULT 0, PRIMARY KEY (dossierid, bjnr, nr))"));
    execOrThrow(q, "creating the fiscal-year parameter rows");
    // Tables made elsewhere with fewer fields get the rest of a parameter row.
    for (const QString &table : {QStringLiteral("ksbpm1"), QStringLiteral("bjpm1")}) {
        QStringList have;
        q.prepare(QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(table));
        execOrThrow(q, "reading the parameter-row fields");
        while (q.next())
            have << q.value(0).toString().toLower();
        for (const char *field : {"oms TEXT", "par1 TEXT", "par2 TEXT"})
            if (!have.contains(QString::fromLatin1(field).section(QLatin1Char(' '), 0, 0))) {
                q.prepare(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 NOT NULL DEFAULT ''").arg(table, QLatin1String(field)));
                execOrThrow(q, "completing the parameter rows");
            }
        for (const char *field : {"getal1", "getal2", "datum1", "datum2"})
            if (!have.contains(QLatin1String(field))) {
                q.prepare(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 REAL NOT NULL DEFAULT 0").arg(table, QLatin1String(field)));
                execOrThrow(q, "completing the parameter rows");
            }
    }
    server.addHandler(QStringLiteral("B_PAR_KSBPM1_UPDATE"), updateKsbPm1);
    server.addHandler(QStringLiteral("B_PAR_BJpm1_Update"), updateBjPm1);
    server.addHandler(QStringLiteral("B_PAR_BJpm1_UpdateCent"), updateCentralisation);
    server.addHandler(QStringLiteral("S_CL_Users_SendTestMail"), sendTestMail);
    server.addHandler(QStringLiteral("S_Open_Dossiers"), openDossiers);
    server.addHandler(QStringLiteral("B_PARdagb_Get"), listJournals);
    server.addHandler(QStringLiteral("S_PEPPOL_ReadReceiverPar"), checkedId(0, IdKind::OpenDossier));
    server.addHandler(QStringLiteral("D_Exports_Get"), checkedId(0, IdKind::Customer));
    server.addHandler(QStringLiteral("S_ARGROEPEN_CopyToKlantId"), checkedId(0, IdKind::Customer));
    server.addHandler(QStringLiteral("B_BALSH_Ext_Lijst"), checkedId(0, IdKind::CustomerDossier, answerExternalStructures));
    server.addHandler(QStringLiteral("B_BALSH_Ext_Import"), checkedId(0, IdKind::CustomerDossier, importExternalStructure));
    server.addHandler(QStringLiteral("S_Beheer_Toevoegen"), checkedId(1, IdKind::OpenDossier));
    server.addHandler(QStringLiteral("S_Beheer_Wijzigen"), checkedId(1, IdKind::OpenDossier));
    server.addHandler(QStringLiteral("D_CRM_Select"), checkedId(3, IdKind::CustomerUser, selectCrmAgenda));
    server.addHandler(QStringLiteral("D_CRM_SelectProj"), checkedId(3, IdKind::CustomerUser, selectCrmProjects));
}

} // namespace ksb::standin
