// "Puesta a cero": the typed password gates the deletion, a series deletes
// only its rows (and their lines) of the open company, all series the ledger
// too.
#include "shell/admin/CompanyReset.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

#include "framework/data/fwDB.h"
#include "framework/data/fwSession.h"
#include "shell/core/PasswordHash.h"
#include "tests/framework/data/DataTestSupport.h"

namespace {

using namespace talvo;

// Checks the two halves of a company reset: opening the connection, which depends on the user's
// password, and running the statements built for a company and a series. The fixture creates user
// 61 with a known password and fills documents, lines, bills and ledger for companies 1 and 2.
// Tests then reset company 1 and compare the company and number pairs left in the tables.
class CompanyResetTest : public test::DataConnectionTest<CompanyResetTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("company_reset")); }
    void SetUp() override
    {
        DataConnectionTest::SetUp();
        CurrentUserId = 61;
        // Company 1 has document 1 in series 1 and document 2 in series 2; company 2 has document
        // 3, also in series 2, to catch a deletion that ignores the company. The lines are
        // inserted without a series, so theirs is known only through the document they belong to.
        s_db->exec(QStringLiteral("DELETE FROM Usuarios WHERE Id = 61; INSERT INTO Usuarios (Id, Nombre, Login, "
                                  "Password, Grupo) VALUES (61, 'Reset', 'reset', '%1', 'ADMIN');"
                                  "DELETE FROM AlbaranesVentasLin; DELETE FROM AlbaranesVentasCab; DELETE FROM "
                                  "Efectos; DELETE FROM LDGAsientosCab;"
                                  "INSERT INTO AlbaranesVentasCab (Empresa, Numero, Serie) VALUES (1, 1, 1), (1, 2, "
                                  "2), (2, 3, 2);"
                                  "INSERT INTO AlbaranesVentasLin (Empresa, Numero, Linea) VALUES (1, 1, 1), (1, 2, "
                                  "1), (1, 2, 2), (2, 3, 1);"
                                  "INSERT INTO Efectos (Empresa, Numero, Serie) VALUES (1, 1, 1), (1, 2, 2), (2, 3, 2);"
                                  "INSERT INTO LDGAsientosCab (Empresa, Ejercicio, Numero, Fecha) VALUES (1, 2026, 1, "
                                  "'2026-01-01'), (2, 2026, 1, '2026-01-01');")
                       .arg(HashPassword(QStringLiteral("buena"), 1000)));
    }
    QString rows(const QString &table)
    {
        QSqlQuery q(s_db->connection());
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT string_agg(Empresa || ':' || Numero, ',' ORDER BY Empresa, Numero, "
                                          "1) FROM %1")
                               .arg(table)));
        // An emptied table gives an empty string, as string_agg returns NULL without rows.
        return q.next() ? q.value(0).toString() : QString();
    }
    void reset(int series)
    {
        QStringList errors;
        // The statements are built for company 1 and run at once; errors come through the callback
        // and fail the test after the run.
        RunCompanyReset(*m_conn, CompanyResetStatements(*m_conn, 1, series), {},
            [&errors](const QString &error) { errors << error; });
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    }
};

TEST_F(CompanyResetTest, WrongPasswordNeverConnectsEvenWhereTheServerAsksNone)
{
    QString refusal;
    EXPECT_EQ(ConnectForReset(Session().Values(), QStringLiteral("mala"), refusal), nullptr);
    EXPECT_EQ(refusal, ResetConnectionErrorText());
    // An empty password is refused just like a wrong one.
    EXPECT_EQ(ConnectForReset(Session().Values(), QString(), refusal), nullptr);
    // The variable still holds the text of the earlier refusal, so the empty value checked below
    // shows that success clears it.
    auto connection = ConnectForReset(Session().Values(), QStringLiteral("buena"), refusal);
    ASSERT_NE(connection, nullptr) << refusal.toStdString();
    EXPECT_TRUE(connection->Connected());
    EXPECT_TRUE(refusal.isEmpty());
}

TEST_F(CompanyResetTest, OneSeriesDeletesOnlyItsRowsAndLinesOfTheOpenCompany)
{
    EXPECT_EQ(ResetSeriesChoices().size(), 27);
    // The position in the list is the series number: 2 stands for "B", and 0 is used below for all
    // series.
    EXPECT_EQ(ResetSeriesChoices().at(2), QStringLiteral("B"));
    reset(2);
    // Document 2 of company 1 is gone. Document 1 stays for its series and document 3 for its
    // company, and the lines follow the same pattern.
    EXPECT_EQ(rows(QStringLiteral("AlbaranesVentasCab")), QStringLiteral("1:1,2:3"));
    EXPECT_EQ(rows(QStringLiteral("AlbaranesVentasLin")), QStringLiteral("1:1,2:3"));
    EXPECT_EQ(rows(QStringLiteral("Efectos")), QStringLiteral("1:1,2:3"));
    EXPECT_EQ(rows(QStringLiteral("LDGAsientosCab")), QStringLiteral("1:1,2:1"));
    // Looking through the statements covers ledger tables that the fixture does not fill, beyond
    // the one compared above.
    for (const TResetStatement &step : CompanyResetStatements(*m_conn, 1, 2))
        EXPECT_FALSE(step.table.startsWith(QLatin1String("LDG"))) << step.statement.toStdString();
}

TEST_F(CompanyResetTest, AllSeriesDeleteTheLedgerToo)
{
    // With 0 both documents of company 1 go, whatever their series, and only the rows of company 2
    // remain.
    reset(0);
    EXPECT_EQ(rows(QStringLiteral("AlbaranesVentasCab")), QStringLiteral("2:3"));
    EXPECT_EQ(rows(QStringLiteral("AlbaranesVentasLin")), QStringLiteral("2:3"));
    EXPECT_EQ(rows(QStringLiteral("Efectos")), QStringLiteral("2:3"));
    EXPECT_EQ(rows(QStringLiteral("LDGAsientosCab")), QStringLiteral("2:1"));
}

} // namespace
