#include "Answers.h"

#include "StandinServer.h"

#include "Marshal.h"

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

int sessionLevel(Call &c)
{
    if (!c.session || c.session->dossierId <= 0)
        return 0;
    QSqlQuery q = runBound(c.server.storage().db(),
                           QStringLiteral("SELECT level FROM users WHERE klantid = ? AND loginname = ?"),
                           {c.session->klantId, c.session->login}, "user level");
    return q.next() ? q.value(0).toInt() : 0;
}

bool needsLevel(Call &c, int minimum)
{
    if (!needsDossier(c))
        return false;
    if (sessionLevel(c) >= minimum)
        return true;
    c.setRecord(c.resultOrdinal(), *failure(QStringLiteral("U heeft onvoldoende rechten voor deze actie.")));
    return false;
}

void execOrThrow(QSqlQuery &q, const char *what)
{
    if (!q.exec())
        throw std::runtime_error(std::string(what) + ": " + q.lastError().text().toStdString());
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

} // namespace ksb::standin
