/*
 * Builds the replies and runs the SQL that the handlers have in common. A check such as needsLevel
 * either returns true or has already stored a failure record on the call and returns false, so its
 * handler simply returns. The checks stack: writableFiscalYear calls needsLevel, which calls
 * needsDossier and then sessionLevel, which asks accessibleDossiers. A dataset read answers in two
 * places, the container as the result and the record in pResult. Statements with values go through
 * runBound, which throws with the database's text when one fails.
 */
#include "Answers.h"

#include "StandinServer.h"

#include "Marshal.h"
#include "MemTable.h"
#include "TFDJSONDataSets.h"

#include <QSqlError>

#include <stdexcept>
#include <string>

namespace ksb::standin {

std::unique_ptr<TResult> resultOf(bool ok, const QString &ext, const QString &intern)
{
    auto r = ksb::datasnap::makeRecord<TResult>();
    r->IsSuccess = ok;
    r->xErr = ok ? 0 : 1;
    r->ExtMss = ext;
    r->IntMss = intern;
    return r;
}

bool needsDossier(Call &c)
{
    if (c.session->dossierId > 0)
        return true;
    c.setRecord(c.resultOrdinal(), *failure(QStringLiteral("Er is geen dossier geopend.")));
    return false;
}

std::vector<DossierAccess> accessibleDossiers(QSqlDatabase db, int klantId, const QString &login,
                                              const QString &namePattern, int dossierId)
{
    // The placeholders are positional, so the bound list follows the text: the login of the join,
    // the customer, then dossierId twice, once for the "below 0 means any" test and once for the
    // match.
    QSqlQuery q = runBound(db,
                           QStringLiteral("SELECT d.dossierid, d.naam, u.level, d.owner = '' OR lower(d.owner) = "
                                          "lower(u.loginname), d.pwreq, d.pwhash FROM dossiers d JOIN users u ON "
                                          "u.klantid = d.klantid AND u.loginname = ? WHERE d.klantid = ? AND "
                                          "(? < 0 OR d.dossierid = ?) AND upper(d.naam) LIKE upper(?) ORDER BY d.naam"),
                           {login, klantId, dossierId, dossierId, namePattern}, "reading the dossiers");
    std::vector<DossierAccess> out;
    while (q.next())
        out.push_back({q.value(0).toInt(), q.value(1).toString(), q.value(2).toInt(), q.value(3).toInt() != 0,
                       q.value(4).toString(), q.value(5).toString()});
    return out;
}

int sessionLevel(Call &c)
{
    if (!c.session || c.session->dossierId <= 0)
        return 0;
    // The level is read from the store at each check, so a changed level counts from the next call
    // on, and a user who is gone gets 0.
    const auto open = accessibleDossiers(c.server.storage().db(), c.session->klantId, c.session->login,
                                         QStringLiteral("%"), c.session->dossierId);
    return open.empty() ? 0 : open.front().level;
}

bool needsLevel(Call &c, int minimum)
{
    // The dossier comes first: without one there is no level to compare, and the user should read
    // that reason, not the one about rights.
    if (!needsDossier(c))
        return false;
    if (sessionLevel(c) >= minimum)
        return true;
    c.setRecord(c.resultOrdinal(), *failure(QStringLiteral("U heeft onvoldoende rechten voor deze actie.")));
    return false;
}

bool writableFiscalYear(Call &c, int year, int &nr)
{
    if (!needsLevel(c, LevelUser))
        return false;
    // With year 3 open in the session, 0 gives 3 and 2 gives 2. `nr` is filled before the checks
    // below, so it means something only after true.
    nr = year > 0 ? year : c.session->fiscalYear;
    if (nr <= 0)
        return refuseCall(c, QStringLiteral("Er is geen boekjaar geopend."));
    switch (fiscalYearState(c, nr)) {
    case YearState::Missing:
        return refuseCall(c, QStringLiteral("Boekjaar bestaat niet."));
    case YearState::Closed:
        return refuseCall(c, QStringLiteral("Dit boekjaar is afgesloten, er kan niet meer in gewijzigd worden."));
    case YearState::Open:
        break;
    }
    return true;
}

YearState fiscalYearState(Call &c, int nr)
{
    QSqlQuery q = runBound(c, QStringLiteral("SELECT afgesloten FROM boekjaren WHERE dossierid = ? AND nr = ?"),
                           {c.session->dossierId, nr}, "reading the fiscal year");
    if (!q.next())
        return YearState::Missing;
    // Just "J" closes a year; any other text, empty included, leaves it open.
    return q.value(0).toString().trimmed() == QLatin1String("J") ? YearState::Closed : YearState::Open;
}

Handler underWriteLock(Handler write)
{
    // A refusal is an ordinary return, not an exception, so a write handler should finish its
    // checks before its first write.
    return [write = std::move(write)](Call &c) {
        c.server.storage().writeTransaction([&](QSqlDatabase) { write(c); });
    };
}

void execOrThrow(QSqlQuery &q, const char *what)
{
    if (!q.exec())
        throw std::runtime_error(std::string(what) + ": " + q.lastError().text().toStdString());
}

void insertRow(QSqlDatabase db, const char *verb, const QString &table, const QVariantHash &values, const char *what)
{
    // A hash has no fixed order; sorting gives the same statement text each time. Names, marks and
    // values grow in one loop, so value i belongs to name i: {b: 2, a: 1} becomes "(a,b) VALUES
    // (?,?)" with 1, 2.
    QStringList names = values.keys();
    names.sort();
    QStringList marks;
    QVariantList bound;
    for (const QString &n : names) {
        marks << QStringLiteral("?");
        bound << values.value(n);
    }
    runBound(db,
             QStringLiteral("%1 INTO %2 (%3) VALUES (%4)")
                 .arg(QLatin1String(verb), table, names.join(u','), marks.join(u',')),
             bound, what);
}

void runSchema(QSqlDatabase db, std::initializer_list<const char *> statements, const char *what)
{
    for (const char *sql : statements) {
        QSqlQuery q(db);
        q.prepare(QString::fromLatin1(sql));
        execOrThrow(q, what);
    }
}

QSqlQuery runBound(QSqlDatabase db, const QString &sql, const QVariantList &values, const char *what)
{
    QSqlQuery q(db);
    q.prepare(sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    execOrThrow(q, what);
    return q;
}

QSqlQuery runBound(Call &c, const QString &sql, const QVariantList &values, const char *what)
{
    return runBound(c.server.storage().db(), sql, values, what);
}

std::unique_ptr<ksb::memtable::TFDMemTable> tableFromQuery(QSqlQuery &q, const QStringList &columns,
                                                           const QList<ksb::memtable::FieldType> &types)
{
    auto t = std::make_unique<ksb::memtable::TFDMemTable>();
    // Query columns are matched by position, not by name, so `columns` must follow the SELECT
    // list.
    for (int i = 0; i < columns.size(); ++i)
        t->AddField(columns[i], types.value(i, ksb::memtable::FieldType::String), 0);
    t->Open();
    while (q.next()) {
        t->Append();
        for (int i = 0; i < columns.size(); ++i) {
            const QVariant v = q.value(i);
            if (!v.isNull())
                t->Fields(i).SetAsVariant(v);
        }
        t->Post();
    }
    return t;
}

void answerResult(Call &c, std::unique_ptr<TResult> r)
{
    c.setRecord(c.resultOrdinal(), *r);
}

bool refuseCall(Call &c, const QString &text)
{
    answerResult(c, failure(text));
    return false;
}

bool refuseReadWithoutDossier(Call &c)
{
    if (c.session && c.session->dossierId > 0)
        return false;
    refuseRead(c, QStringLiteral("Er is geen dossier geopend."));
    return true;
}

void refuseRead(Call &c, const QString &ext, const QString &intern)
{
    // Both places are filled even on a refusal, so the call must have an out-parameter pResult.
    c.setRecord(c.ordinalOf("pResult"), *failure(ext, intern));
    c.setDataSets(c.resultOrdinal(), ksb::datasnap::TFDJSONDataSets());
}

void answerDataSet(Call &c, const QString &name, std::unique_ptr<ksb::memtable::TFDMemTable> table)
{
    ksb::datasnap::TFDJSONDataSets sets;
    sets.Add(name, std::move(table));
    answerDataSets(c, sets);
}

void answerDataSets(Call &c, const ksb::datasnap::TFDJSONDataSets &sets)
{
    c.setRecord(c.ordinalOf("pResult"), *okResult());
    c.setDataSets(c.resultOrdinal(), sets);
}

void answerRows(Call &c, QSqlQuery &q, const QStringList &columns, const QList<ksb::memtable::FieldType> &types)
{
    answerDataSet(c, QStringLiteral("QRY"), tableFromQuery(q, columns, types));
}

} // namespace ksb::standin
