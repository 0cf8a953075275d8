/*
 * Sets up what the shell methods keep in the data file and registers the handlers that answer
 * them. Setup runs first: installShellMethods extends the mail provider table and creates its own
 * tables, and only then adds the handlers. The user and document handlers take the customer or
 * dossier from the session, not from the caller's arguments, which is what keeps a call inside its
 * own data. Arguments are read by position, and the outcome goes back as a result record. The
 * style handler needs no table: it renders its answer from the constants in kStyles.
 */
#include "ShellMethods.h"
#include "Answers.h"

#include "StandinServer.h"

#include "BASE500Objects.h"
#include "MemTable.h"
#include "Record.h"
#include "TFDJSONDataSets.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <stdexcept>

namespace ksb::standin {

namespace {

// QSqlDatabase is a handle, so passing it by value still works on the caller's connection. The
// last argument is the fixed label under which runBound gets all statements of this setup.
void run(QSqlDatabase db, const QString &sql, const QVariantList &values = {})
{
    runBound(db, sql, values, "shell tables");
}

// Walks SQLite's column list of the table. Names are compared without regard to case because
// SQLite treats column names that way, so adding a column that differs only in case would fail. An
// unknown table gives no rows and therefore false. The table name goes into the SQL text itself,
// so pass only names fixed in the code.
bool hasColumn(QSqlDatabase db, const QString &table, const QString &column)
{
    QSqlQuery q(db);
    q.exec(QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(table));
    while (q.next())
        if (q.value(0).toString().compare(column, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The mail providers as the mail settings window reads them: a data file made before the
// providers kept their own address and mode gets the columns; the demo rows get the
// provider's own address and mode, "Eigen server" lets the user give them.
void prepareMailProviders(QSqlDatabase db)
{
    // SQLite adds a NOT NULL column to an existing table only with a default that is not null, so
    // a column added to this list needs one too.
    const struct {
        const char *name, *type;
    } columns[] = {{"ms_useusersettings", "INTEGER NOT NULL DEFAULT 0"},
                   {"ms_serveraddr", "TEXT NOT NULL DEFAULT ''"},
                   {"ms_tlsversion", "TEXT NOT NULL DEFAULT ''"}};
    // Each column is checked on its own, since adding one that exists is an error; a file that has
    // only some of them gets just the rest.
    for (const auto &c : columns)
        if (!hasColumn(db, QStringLiteral("cl_emailservers"), QLatin1String(c.name)))
            run(db, QStringLiteral("ALTER TABLE cl_emailservers ADD COLUMN %1 %2")
                        .arg(QLatin1String(c.name), QLatin1String(c.type)));
    // Fills only empty addresses, so one that was set before survives the next start.
    run(db, QStringLiteral("UPDATE cl_emailservers SET ms_serveraddr = ms_host WHERE ms_serveraddr = ''"));
    // Has no such condition: provider 1 is set back to user settings at every start, whatever the
    // row held.
    run(db, QStringLiteral("UPDATE cl_emailservers SET ms_useusersettings = 1 WHERE ms_serverid = 1"));
    // A row with mode TLS and no version gets "TLS v1.2"; one that already names a version keeps
    // it.
    run(db, QStringLiteral("UPDATE cl_emailservers SET ms_tlsversion = 'TLS v1.2' WHERE ms_tls = 'TLS' AND "
                           "ms_tlsversion = ''"));
}

// Style sheets of the colour schemes the stand-in can deliver, with their grid colours.
struct DemoStyle {
    // The key a client asks for, compared with exact case.
    const char *name;
    int index;
    const char *description;
    const char *window, *text, *button;
    // Grid colours as 0xAARRGGBB in a signed 32-bit number. With the top byte FF they are
    // negative: white, 0xFFFFFFFF, is written to the ini text as -1, and 0xFF2B2B2B as -13948117.
    qint32 fill, font, bandFill, bandFont, selFill, selFont, fixedFill, fixedFont;
};

const DemoStyle kStyles[] = {
    {"Dark", 0, "Donker", "#2b2b2b", "#e6e6e6", "#3c3f41", qint32(0xFF2B2B2B), qint32(0xFFE6E6E6), qint32(0xFF333333),
     qint32(0xFFE6E6E6), qint32(0xFF4B6EAF), qint32(0xFFFFFFFF), qint32(0xFF3C3F41), qint32(0xFFE6E6E6)},
    {"WaikawaLight", 9, "Waikawa licht", "#f4f6fb", "#1f2a44", "#dfe5f3", qint32(0xFFFFFFFF), qint32(0xFF1F2A44),
     qint32(0xFFEEF1F8), qint32(0xFF1F2A44), qint32(0xFF5A6FA8), qint32(0xFFFFFFFF), qint32(0xFFDFE5F3),
     qint32(0xFF1F2A44)},
    {"WindowsBlueWhale", 10, "Blauwe walvis", "#0f2a3d", "#e8f1f8", "#1b4460", qint32(0xFF0F2A3D), qint32(0xFFE8F1F8),
     qint32(0xFF14344B), qint32(0xFFE8F1F8), qint32(0xFF2E7DB5), qint32(0xFFFFFFFF), qint32(0xFF1B4460),
     qint32(0xFFE8F1F8)},
};

// Markers 1, 2 and 3 are the window, text and button colours, and each may occur more than once. A
// checked button swaps text and window colour, so it stands out in any scheme without a colour of
// its own.
QByteArray styleSheet(const DemoStyle &s)
{
    return QStringLiteral("QWidget { background-color: %1; color: %2; }\n"
                          "QPushButton { background-color: %3; border: 1px solid %2; padding: 4px; }\n"
                          "QPushButton:checked { background-color: %2; color: %1; }\n"
                          "QPushButton:disabled { color: gray; }\n"
                          "QLineEdit, QComboBox { background-color: %3; }\n")
        .arg(QLatin1String(s.window), QLatin1String(s.text), QLatin1String(s.button))
        .toUtf8();
}

// Each arg call fills the lowest marker still left, so the calls must follow the marker numbers,
// not the order of the struct: font comes before fill here. A description with a percent sign and
// a digit in it would be taken for a marker by the calls after it.
QByteArray styleIni(const DemoStyle &s)
{
    return QStringLiteral("[Style]\r\nIndex=%1\r\nDescription=%2\r\n[Grid]\r\nFontColor=%3\r\nFillColor=%4\r\n"
                          "BandFontColor=%5\r\nBandFillColor=%6\r\nSelectedFontColor=%7\r\nSelectedFillColor=%8\r\n"
                          "FixedFontColor=%9\r\nFixedFillColor=%10\r\nRowHeight=26\r\n")
        .arg(s.index)
        .arg(QLatin1String(s.description))
        .arg(s.font)
        .arg(s.fill)
        .arg(s.bandFont)
        .arg(s.bandFill)
        .arg(s.selFont)
        .arg(s.selFill)
        .arg(s.fixedFont)
        .arg(s.fixedFill)
        .toUtf8();
}

// A user may change only their own account, an administrator any of the customer's.
bool mayChangeUser(const Call &c, const QString &login)
{
    // Needs a call with a session. It compares only the login; that an administrator stays within
    // the own customer depends on the handlers binding the session's klantId in their SQL.
    return c.session->isAdmin || login.trimmed().compare(c.session->login, Qt::CaseInsensitive) == 0;
}

} // namespace

// The tables cl_emailservers, users and user_mail are used but not created here, so they must
// exist before this runs or, for the last two, before their handlers are called. The handlers
// capture nothing and ask the storage for its connection at each call.
void installShellMethods(StandinServer &server)
{
    QSqlDatabase db = server.storage().db();
    prepareMailProviders(db);
    // The key allows one row per document, so counting rows counts documents. IF NOT EXISTS leaves
    // a table that is already there untouched: a column added to this text later does not reach
    // existing data files without an ALTER as in prepareMailProviders.
    run(db, QStringLiteral("CREATE TABLE IF NOT EXISTS doc_headers (dossierid INTEGER NOT NULL, bjnr INTEGER NOT NULL, "
                           "soortdoc TEXT NOT NULL, dagb TEXT NOT NULL, volgnr INTEGER NOT NULL, status INTEGER NOT NULL "
                           "DEFAULT 0, PRIMARY KEY (dossierid, bjnr, soortdoc, dagb, volgnr))"));
    // The journal lines of the documents (what a document books on accounts and relations),
    // amounts in the dossier's currency; a document counts as booked at header status 2.
    run(db, QStringLiteral("CREATE TABLE IF NOT EXISTS doc_lines (dossierid INTEGER NOT NULL, bjnr INTEGER NOT NULL, "
                           "soortdoc TEXT NOT NULL, dagb TEXT NOT NULL, volgnr INTEGER NOT NULL, lynnr INTEGER NOT NULL, "
                           "lynnr2 INTEGER NOT NULL DEFAULT 0, brs TEXT NOT NULL DEFAULT '', kl TEXT NOT NULL DEFAULT '', "
                           "klnr TEXT NOT NULL DEFAULT '', datum REAL NOT NULL DEFAULT 0, oms TEXT NOT NULL DEFAULT '', "
                           "db REAL NOT NULL DEFAULT 0, cr REAL NOT NULL DEFAULT 0, "
                           "PRIMARY KEY (dossierid, bjnr, soortdoc, dagb, volgnr, lynnr, lynnr2))"));
    // The key makes a parameter unique per user, which the INSERT OR REPLACE of
    // S_CL_USERS_UpdateParam relies on to overwrite the earlier value.
    run(db, QStringLiteral("CREATE TABLE IF NOT EXISTS user_params (klantid INTEGER NOT NULL, loginname TEXT NOT NULL, "
                           "param TEXT NOT NULL, value TEXT NOT NULL DEFAULT '', PRIMARY KEY (klantid, loginname, param))"));

    // Provisional (status 1) documents of a fiscal year per kind, optionally of one kind
    // and journal.
    server.addHandler(QStringLiteral("B_DOC_H_CheckVoorlopige"), [](Call &c) {
        QSqlQuery q(c.server.storage().db());
        // Each optional filter tests its value against the empty text first, so an empty one lets
        // every row through.
        q.prepare(QStringLiteral("SELECT soortdoc, COUNT(*) FROM doc_headers WHERE dossierid = ? AND bjnr = ? AND "
                                 "status = 1 AND (? = '' OR soortdoc = ?) AND (? = '' OR dagb = ?) GROUP BY soortdoc "
                                 "ORDER BY soortdoc"));
        q.addBindValue(c.session->dossierId);
        q.addBindValue(c.inInt(0));
        // Placeholders are filled by position, and each filter value stands twice in the
        // statement: once for the test on empty, once for the comparison.
        for (int i : {1, 1, 2, 2})
            q.addBindValue(c.inString(i).trimmed());
        // A session without an open dossier has dossierId -1, and the query is then not run at
        // all. A failing query gets the same answer, with a null data set.
        if (c.session->dossierId <= 0 || !q.exec()) {
            c.setRecord(c.ordinalOf("pResult"), *resultOf(false, QStringLiteral("Er is geen dossier geopend.")));
            c.setNull(c.resultOrdinal());
            return;
        }
        auto t = std::make_unique<ksb::memtable::TFDMemTable>();
        t->AddField(QStringLiteral("soortdoc"), ksb::memtable::FieldType::String, 1);
        t->AddField(QStringLiteral("aantal"), ksb::memtable::FieldType::Integer);
        t->Open();
        // Two documents of kind A and one of kind B, all at status 1, become the rows A 2 and B 1.
        // Without any the table stays empty, but it is still sent with a successful result.
        while (q.next()) {
            t->Append();
            t->FieldByName(QStringLiteral("soortdoc")).SetAsString(q.value(0).toString());
            t->FieldByName(QStringLiteral("aantal")).SetAsInteger(q.value(1).toInt());
            t->Post();
        }
        ksb::datasnap::TFDJSONDataSets sets;
        // The set takes over the table, so t must not be used after the Add.
        sets.Add(QStringLiteral("QRY"), std::move(t));
        c.setRecord(c.ordinalOf("pResult"), *resultOf(true));
        c.setDataSets(c.resultOrdinal(), sets);
    });

    server.addHandler(QStringLiteral("S_CL_Users_Update2"), [](Call &c) {
        const QString login = c.inString(0).trimmed();
        if (!mayChangeUser(c, login)) {
            c.setRecord(c.resultOrdinal(), *resultOf(false, QStringLiteral("Geen toegang tot deze gebruiker.")));
            return;
        }
        QSqlQuery q(c.server.storage().db());
        q.prepare(QStringLiteral("UPDATE users SET userfullname = ?, stijl = ?, schaal = ? WHERE klantid = ? AND "
                                 "loginname = ?"));
        q.addBindValue(c.inString(1));
        q.addBindValue(c.inInt(2));
        q.addBindValue(c.inInt(3));
        // The customer comes from the session, so even an administrator naming a login of another
        // customer changes nothing there.
        q.addBindValue(c.session->klantId);
        q.addBindValue(login);
        // SQLite counts the rows matched, not the values changed, so saving the same settings
        // again succeeds; zero rows means the login is unknown for this customer.
        const bool ok = q.exec() && q.numRowsAffected() == 1;
        c.setRecord(c.resultOrdinal(), *resultOf(ok, ok ? QString() : QStringLiteral("Gebruiker niet gevonden.")));
    });

    // Always writes for the session's own login, so it takes no login argument and needs no
    // mayChangeUser.
    server.addHandler(QStringLiteral("S_CL_USERS_UpdateParam"), [](Call &c) {
        QSqlQuery q(c.server.storage().db());
        q.prepare(QStringLiteral("INSERT OR REPLACE INTO user_params (klantid, loginname, param, value) VALUES (?, ?, ?, ?)"));
        q.addBindValue(c.session->klantId);
        q.addBindValue(c.session->login);
        q.addBindValue(c.inString(0).trimmed());
        q.addBindValue(c.inString(1));
        // The name is tested before exec, so a blank one never reaches the table.
        const bool ok = !c.inString(0).trimmed().isEmpty() && q.exec();
        c.setRecord(c.resultOrdinal(), *resultOf(ok, ok ? QString() : QStringLiteral("Parameter niet opgeslagen.")));
    });

    server.addHandler(QStringLiteral("S_CL_Users_UpdateMail"), [](Call &c) {
        const QString login = c.inString(0).trimmed();
        if (!mayChangeUser(c, login)) {
            c.setRecord(c.resultOrdinal(), *resultOf(false, QStringLiteral("Geen toegang tot deze gebruiker.")));
            return;
        }
        // The provider is looked up first, so that settings cannot be stored for a provider number
        // missing from the provider table.
        QSqlQuery known(c.server.storage().db());
        known.prepare(QStringLiteral("SELECT 1 FROM cl_emailservers WHERE ms_serverid = ?"));
        known.addBindValue(c.inInt(1));
        const bool providerKnown = known.exec() && known.next();
        known.finish(); // the read ends before the settings are written
        if (!providerKnown) {
            c.setRecord(c.resultOrdinal(), *resultOf(false, QStringLiteral("Onbekende e-mail provider.")));
            return;
        }
        QSqlQuery q(c.server.storage().db());
        q.prepare(QStringLiteral("INSERT OR REPLACE INTO user_mail (klantid, loginname, serverid, port, serveraddr, "
                                 "tlsversion, address, maillogin, passwordset) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        q.addBindValue(c.session->klantId);
        q.addBindValue(login);
        q.addBindValue(c.inInt(1));
        q.addBindValue(c.inInt(2));
        q.addBindValue(c.inString(3));
        q.addBindValue(c.inString(4));
        q.addBindValue(c.inString(5));
        q.addBindValue(c.inString(6));
        // Only whether a password was given is kept; the password itself is not written.
        q.addBindValue(c.inString(7).isEmpty() ? 0 : 1);
        const bool ok = q.exec();
        c.setRecord(c.resultOrdinal(), *resultOf(ok, ok ? QString() : QStringLiteral("Instellingen niet opgeslagen.")));
    });

    // Reads the name from the second argument. Par1 carries the style sheet and Par2 the ini text,
    // both as Base64, which is plain ASCII and so passes through fromLatin1 unchanged.
    server.addHandler(QStringLiteral("D_DownloadStyle"), [](Call &c) {
        const QString name = c.inString(1).trimmed();
        for (const DemoStyle &s : kStyles) {
            if (name != QLatin1String(s.name))
                continue;
            auto r = resultOf(true);
            r->Par1 = QString::fromLatin1(styleSheet(s).toBase64());
            r->Par2 = QString::fromLatin1(styleIni(s).toBase64());
            c.setRecord(c.resultOrdinal(), *r);
            return;
        }
        // Reached only when no style matched, which includes an empty name or one in another case.
        c.setRecord(c.resultOrdinal(), *resultOf(false, QStringLiteral("Stijl niet beschikbaar : ") + name,
                                               QStringLiteral("The stand-in delivers Dark, WaikawaLight and "
                                                              "WindowsBlueWhale.")));
    });
}

} // namespace ksb::standin
