// The tariff-heading and tariff windows' rules: the search text, where
// only "*" is a wildcard, and the lines of a tariff saved first and numbered
// 10 000 apart.
#include "customs/GDAMasters.h"
#include "customs/dmGDA.h"
#include "framework/data/fwDB.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/ContainerBuilders.h"
#include "tests/support/MasterDataBuilders.h"

namespace talvo::customs {
namespace {

// Checks the search condition by the rows it finds and the tariff-line rule by the rows it stores.
// The search text goes through GDALocateCondition into a query on the headings, so quoting and
// wildcards are tried by the database itself. The tariff test edits a tariff and its lines through
// two components that TGDATariffLines ties together, then reads the table.
class ContainerMastersTest : public test::DataConnectionTest<ContainerMastersTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("customs_container_masters"));
        test::writeCompany(*s_db, {});
    }
    void SetUp() override
    {
        DataConnectionTest::SetUp();
        ClearCompanySettings();
        ReloadCompanySettings(m_conn.get());
        test::clearContainers(*s_db);
    }
};

TEST_F(ContainerMastersTest, SearchTextOnlyStarIsAWildcard)
{
    // The four codes starting with A differ only in the second character, so a "_", "%" or "["
    // taken as a wildcard would bring in the wrong codes or lose the right one.
    for (const char *code : {"A_1", "AB1", "A%1", "A[1", "X9"})
        test::writeTariffHeading(*s_db, QString::fromLatin1(code), QStringLiteral("Partida ") + QLatin1String(code));
    test::writeTariffHeading(*s_db, QStringLiteral("Z1"), QStringLiteral("Aceite de oliva"));
    struct Case {
        const char *typed;
        QStringList codes;
    };
    // The text is tried on the code and on the description: "Partida X" finds X9 by its
    // description. The quote in "O'Brien" has to stay inside the SQL literal, or the query would
    // fail where no rows are expected.
    const Case cases[] = {
        {"A_", {"A_1"}},
        {"A%", {"A%1"}},
        {"A[", {"A[1"}},
        {"A*1", {"A%1", "AB1", "A[1", "A_1"}},
        {"AB", {"AB1"}},
        {"Aceite*oliva", {"Z1"}},
        {"Partida X", {"X9"}},
        {"O'Brien", {}},
    };
    auto *headings = create<TdcGDAPartidasArencelarias>();
    for (const Case &c : cases) {
        const QString condition = GDALocateCondition(QStringLiteral("GDAPartidasArencelarias"),
            QStringLiteral("Codigo"), QStringLiteral("Descripcion"), QString::fromLatin1(c.typed));
        // Through the program's own query, as the window runs it.
        headings->OpenSQL(QStringLiteral("SELECT * FROM GDAPartidasArencelarias WHERE Empresa = 1 AND (") + condition
            + QStringLiteral(") ORDER BY Codigo"));
        QStringList codes = test::ColumnValues(headings->DataSet(), QStringLiteral("Codigo"));
        // Sorted again in Qt's character order, which the expected lists follow (% before B before
        // [ before _); the database's collation may order these signs differently.
        codes.sort();
        EXPECT_EQ(codes, c.codes) << c.typed;
    }
    // An empty text gives an empty condition, so a caller must leave the condition out, as "AND
    // ()" is not valid SQL.
    EXPECT_EQ(
        GDALocateCondition(QStringLiteral("GDATarifas"), QStringLiteral("Codigo"), QStringLiteral("Nombre"), QString()),
        QString());
}

// The first line of a new, unsaved tariff saves the tariff and is 10000;
// the next 20000, after the last one even when the grid was sorted.
TEST_F(ContainerMastersTest, TariffLinesSaveTheTariffFirst)
{
    auto *tariffs = create<TdcGDATarifas>();
    auto *lines = create<TdcGDATarifasLin>();
    TGDATariffLines rule(*tariffs, *lines, m_owner.get());
    tariffs->OpenAndAppend();
    tariffs->Codigo->setAsString(QStringLiteral("T1"));
    tariffs->Nombre->setAsString(QStringLiteral("General"));
    // The tariff is still an unposted new record here, and the test never posts it: the rule has
    // to do so when the first line is added.
    rule.MasterChanged();
    for (const int motivo : {int(kGDAMotivoEntrada), int(kGDAMotivoDeposito)}) {
        lines->Append();
        lines->Descripcion->setAsString(QStringLiteral("Linea"));
        lines->Motivo->setAsInteger(motivo);
        lines->Calculo->setAsInteger(kGDAPorMovimiento);
        lines->PrecioNormal->setAsFloat(1);
        lines->PrecioRefrigerado->setAsFloat(2);
        lines->PrecioTempControlada->setAsFloat(3);
        lines->Post();
        lines->DataSet()->setSort(QStringLiteral("Linea DESC"));
        lines->First();
    }
    // Read from the table, so the rows prove that the lines were stored under T1. The numbers run
    // 10000, then 10000 + 10000 = 20000; the fourth value is the reason, 0 and 1.
    EXPECT_EQ(test::containerTariffLineRows(*s_db, QStringLiteral("T1")),
        (QStringList {QStringLiteral("T1|10000|Linea|0|0"), QStringLiteral("T1|20000|Linea|1|0")}));
    // Announcing the same tariff again, now saved, must still show both of its lines.
    rule.MasterChanged();
    EXPECT_EQ(lines->DataSet()->RecordCount(), 2);
}

} // namespace
} // namespace talvo::customs
