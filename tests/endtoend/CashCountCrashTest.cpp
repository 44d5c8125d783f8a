// A till's cash-desk close killed half-way: the desk took 50 and 30 in cash,
// 70 is counted, and a process of its own registers the count and is killed
// once the count is fixed and its difference posted, while it writes the
// count's movements (the test holds their table). After it the count is
// open, no entry or movement of it exists and the day's movements are
// untied; registering again closes the desk: the count, its difference
// entry and the movements that close and reopen the period.
#include <gtest/gtest.h>

#include <QDate>

#include "framework/data/fwSession.h"
#include "shell/core/CompanyParameters.h"
#include "tests/endtoend/KilledChild.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/CashDeskBuilders.h"
#include "tests/support/LedgerBuilders.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/QueryRows.h"
#include "treasury/CashDeskPosting.h"
#include "treasury/dmCajasMovimientos.h"

namespace talvo::endtoend {
namespace {

const QString kCount = QStringLiteral("A1");

// Registers count A1 on `connection`.
void registerCount(TfwConnection &connection)
{
    QObject owner;
    auto *count = TfwDataComponent::Create<TdcCajasMovimientosCierre>(
        &owner, QStringLiteral("arqueo"), &connection, SessionContext());
    ASSERT_TRUE(count->SelectByPK(kCount));
    TkvArqueoCaja arqueo(&owner, connection, SessionContext());
    arqueo.Register(*count);
}

class CashCountCrashTest : public test::DataConnectionTest<CashCountCrashTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("e2e_cash_count_crash"));
        test::TestDatabase &db = *s_db;
        test::writeCompany(db, test::FxMasterCompany());
        test::writeFiscalYear(db, {.year = QDate::currentDate().year(), .entryCounter = 0});
        test::writeSmallChart(db);
        test::writeAccounts(db,
            {{.code = QStringLiteral("570"), .title = QStringLiteral("Caja")},
                {.code = QStringLiteral("5700"), .title = QStringLiteral("Caja")},
                {.code = QStringLiteral("57000001"), .title = QStringLiteral("Caja")},
                {.code = QStringLiteral("57000002"), .title = QStringLiteral("Diferencias de caja")}});
        test::writeCashDesk(db, {});
        test::writeCashMethod(db, QStringLiteral("EFECTIVO"), 0);
        for (const auto &[numero, amount] : {std::pair {"V00001", "50"}, std::pair {"V00002", "30"}})
            test::writeCashMovement(db,
                {.numero = QString::fromLatin1(numero),
                    .description = QStringLiteral("TICKET"),
                    .lines = {{.amount = QString::fromLatin1(amount)}}});
        test::writeCashCount(db, {.numero = kCount, .state = 0});
        test::writeCashCountLine(db, kCount, QStringLiteral("50"), 1);
        test::writeCashCountLine(db, kCount, QStringLiteral("20"), 1);
    }
    void SetUp() override
    {
        test::DataConnectionTest<CashCountCrashTest>::SetUp();
        ReloadCompanySettings(m_conn.get());
    }
    void TearDown() override
    {
        ClearCompanySettings();
        test::DataConnectionTest<CashCountCrashTest>::TearDown();
    }
    static QStringList rows(const QString &sql) { return testsupport::QueryRows(s_db->connection(), sql); }
    // Entries without lines or whose lines do not balance.
    static QStringList brokenEntries()
    {
        return rows(QStringLiteral(
            "SELECT c.Numero FROM LDGAsientosCab c LEFT JOIN LDGAsientosLin l ON l.Empresa = c.Empresa"
            " AND l.Ejercicio = c.Ejercicio AND l.Numero = c.Numero GROUP BY c.Numero HAVING count(l.Numero) = 0"
            " OR SUM(CASE WHEN l.Signo = 'D' THEN l.Importe ELSE -l.Importe END) <> 0"));
    }
};

TEST_F(CashCountCrashTest, KilledCloseLeavesTheCountOpenAndRegistersAgain)
{
    const QStringList movements = test::cashMovementRows(*s_db);
    const QStringList lines = test::cashLineRows(*s_db);
    ASSERT_EQ(movements,
        (QStringList {QStringLiteral("V00001|2|1|C1||TICKET|0"), QStringLiteral("V00002|2|1|C1||TICKET|0")}));

    {
        TLockHold hold(*s_db, QStringLiteral("LOCK TABLE CajasMovimientos IN EXCLUSIVE MODE"));
        TKilledChild child(QStringLiteral("CashCountCrashChild.RegistersTheCount"), s_db->name());
        ASSERT_TRUE(hold.WaitBlocked(child)) << child.Said();
        EXPECT_TRUE(child.Kill());
    }

    EXPECT_EQ(test::cashCountRows(*s_db), QStringList {QStringLiteral("A1|C1|0|EFECTIVO|0|0|0|0")});
    EXPECT_EQ(test::cashMovementRows(*s_db), movements);
    EXPECT_EQ(test::cashLineRows(*s_db), lines);
    EXPECT_EQ(s_db->rowCount(QStringLiteral("LDGAsientosCab")), 0);
    EXPECT_EQ(s_db->rowCount(QStringLiteral("LDGAsientosLin")), 0);

    // Registered again: 80 expected, 70 counted, the 10 missing posted.
    registerCount(*m_conn);
    EXPECT_EQ(test::cashCountRows(*s_db), QStringList {QStringLiteral("A1|C1|1|EFECTIVO|80|70|-10|1")});
    EXPECT_EQ(rows(QStringLiteral("SELECT COALESCE(NumeroCierre, ''), DescripcionOperacion FROM CajasMovimientos"
                                  " ORDER BY Numero")),
        (QStringList {QStringLiteral("A1|ARQUEO"), QStringLiteral("|ARQUEO ANTERIOR"), QStringLiteral("A1|TICKET"),
            QStringLiteral("A1|TICKET")}));
    EXPECT_EQ(s_db->rowCount(QStringLiteral("LDGAsientosCab")), 1);
    EXPECT_EQ(brokenEntries(), QStringList());
}

// The child of the test above: runs only when started by it.
TEST(CashCountCrashChild, RegistersTheCount)
{
    if (ChildDatabase().isEmpty())
        GTEST_SKIP() << "started by CashCountCrashTest only";
    const TChildSession session;
    TfwConnection connection;
    connection.Open();
    ReloadCompanySettings(&connection);
    registerCount(connection);
    ADD_FAILURE() << "the count was not killed";
}

} // namespace
} // namespace talvo::endtoend
