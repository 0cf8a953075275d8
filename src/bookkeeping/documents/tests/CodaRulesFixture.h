#pragma once

// The demo dossier as the statement-rule tests use it: with the plan of the departments
// "AFD" (its accounts, bookkeeping parameter row 5 and the department "D01") as the second
// demo dossier keeps it.

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <gtest/gtest.h>

inline void giveDepartmentPlan(QSqlDatabase db)
{
    for (const char *sql : {"INSERT INTO anlplanh (dossierid, plankode, oms) SELECT 1, plankode, oms FROM anlplanh WHERE "
                            "dossierid = 2 AND plankode = 'AFD'",
                            "INSERT INTO anlplanr (dossierid, plankode, arek, oms) SELECT 1, plankode, arek, oms FROM "
                            "anlplanr WHERE dossierid = 2 AND plankode = 'AFD'",
                            "UPDATE ksbpm1 SET par2 = 'AFD' WHERE dossierid = 1 AND nr = 5",
                            "INSERT INTO soda2conv (dossierid, soort, sodarek, qvbrs, plankode) SELECT 1, soort, sodarek, "
                            "qvbrs, plankode FROM soda2conv WHERE dossierid = 2 AND soort = 1"}) {
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QLatin1String(sql))) << sql;
        if (QLatin1String(sql).startsWith(QLatin1String("INSERT"))) {
            ASSERT_GT(q.numRowsAffected(), 0) << sql;
        }
    }
}
