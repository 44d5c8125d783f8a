#include <QSqlQuery>
#include <gtest/gtest.h>

#include "tests/support/TestDatabase.h"

namespace {

// The ledger's fragment is part of the database script: a fiscal year is
// kept per company and year.
TEST(LedgerSchema, FiscalYearsAreKeptPerCompanyAndYear)
{
    if (!talvo::test::testServerAvailable())
        GTEST_SKIP() << "no test cluster";
    talvo::test::TestDatabase db(QStringLiteral("ledger_schema"));
    db.exec(QStringLiteral("INSERT INTO LDGEjercicios (Empresa, Ejercicio, FechaApertura, FechaCierre) "
                           "VALUES (1, 2024, '2024-01-01', '2024-12-31'), (2, 2024, '2024-01-01', '2024-12-31')"));
    QSqlQuery q(db.connection());
    EXPECT_FALSE(q.exec(QStringLiteral("INSERT INTO LDGEjercicios (Empresa, Ejercicio, FechaApertura, FechaCierre) "
                                       "VALUES (1, 2024, '2024-01-01', '2024-12-31')")));
}

} // namespace
