// The warehouse windows' rules without a screen: the find window's raw
// condition keeps any typed text inside one literal, the analyses of an
// inspection are filled in the order of the analysis codes (an error is
// passed on with the rows posted before it kept), and the "|" lists.
#include <gtest/gtest.h>

#include <QSqlQuery>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwSession.h"
#include "masterdata/CurrencyFractions.h"
#include "masterdata/WarehouseRules.h"
#include "masterdata/dmAlmacenes.h"
#include "masterdata/dmAuxiliares.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/MasterDataBuilders.h"

namespace talvo {
namespace {

// Checks the warehouse rules on plain strings and against a database emptied before each test. The
// search condition is compared as text and then run by matches inside a real query; the fills of
// analyses and euro denominations work through data components on m_conn, and column reads the
// stored rows back with SQL through s_db. Several tests change tables behind an open component, so
// the component is selected again before the next fill. The "|" lists need no database and use
// plain TEST.
class WarehouseRulesTest : public test::DataConnectionTest<WarehouseRulesTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("md_warehouse_rules")); }
    void SetUp() override
    {
        test::DataConnectionTest<WarehouseRulesTest>::SetUp();
        SessionConnection = m_conn.get();
        s_db->exec(QStringLiteral("DELETE FROM Almacenes; DELETE FROM AlmacenesInspecciones;"
                                  " DELETE FROM AlmacenesInspeccionesAnalisis; DELETE FROM CodigosAnalisis;"
                                  " DELETE FROM Monedas; DELETE FROM MonedasFracciones"));
        test::writeCompany(*s_db, {});
    }
    void TearDown() override
    {
        // Cleared before the base tear-down, so the global doesn't keep a pointer to this
        // fixture's connection.
        SessionConnection = nullptr;
        test::DataConnectionTest<WarehouseRulesTest>::TearDown();
    }
    // Reads the first column only; a NULL comes back as an empty string.
    QStringList column(const QString &sql)
    {
        QStringList out;
        QSqlQuery q(s_db->connection());
        EXPECT_TRUE(q.exec(sql));
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
    QStringList matches(const QString &text)
    {
        TfwDataQuery query;
        query.SetDBConnection(m_conn.get());
        // The condition is an OR of two columns and AND binds tighter, so without the parentheses
        // a match in the second column would slip past the company filter. Text of blanks only
        // can't be used here: its condition is empty and would leave "AND ()".
        query.SetSQLText(QStringLiteral("SELECT Codigo FROM Almacenes WHERE Empresa = 1 AND (")
            + WarehouseSearchCondition(text) + QStringLiteral(") ORDER BY Codigo"));
        query.Open();
        QStringList out;
        for (query.First(); !query.Eof(); query.Next())
            out << query.FieldByName(QStringLiteral("Codigo"))->AsString();
        return out;
    }
};

TEST(WarehouseSearch, TheTypedTextIsOneLiteral)
{
    // The outer blanks go, each inner blank becomes "%" and the whole is wrapped in "%", so "
    // nave  norte " turns into %nave%%norte% with one "%" for each of the two blanks. A quote is
    // doubled and stays inside the literal. A typed "_" or "[" is put in brackets so that it
    // stands for itself.
    const struct {
        const char *text;
        const char *expected;
    } cases[] = {
        {"  nave  norte ", "Almacenes.Descripcion LIKE '%nave%%norte%' OR Almacenes.Grupo LIKE '%nave%%norte%'"},
        {"O'Brien", "Almacenes.Descripcion LIKE '%O''Brien%' OR Almacenes.Grupo LIKE '%O''Brien%'"},
        {"x'; DROP TABLE Almacenes --",
            "Almacenes.Descripcion LIKE '%x'';%DROP%TABLE%Almacenes%--%' OR Almacenes.Grupo LIKE "
            "'%x'';%DROP%TABLE%Almacenes%--%'"},
        {"n_1 [x", "Almacenes.Descripcion LIKE '%n[_]1%[[]x%' OR Almacenes.Grupo LIKE '%n[_]1%[[]x%'"},
        // "%" is what the window made of a typed "*".
        {"a%b", "Almacenes.Descripcion LIKE '%a%b%' OR Almacenes.Grupo LIKE '%a%b%'"},
        {"   ", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(WarehouseSearchCondition(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected));
    }
}

TEST_F(WarehouseRulesTest, SearchFindsQuotesAndCommentMarksAsText)
{
    // A1 has "Nave" in its description and "Norte" in its group, for the search that must not
    // combine the columns. A2 holds comment marks and a semicolon as ordinary text and has no
    // group.
    test::writeWarehouse(*s_db, {1, QStringLiteral("A1"), QStringLiteral("Nave de O'Brien"), QStringLiteral("Norte")});
    test::writeWarehouse(*s_db, {1, QStringLiteral("A2"), QStringLiteral("Silo -- uno; /* dos */"), QString()});
    test::writeWarehouse(*s_db, {1, QStringLiteral("A3"), QStringLiteral("Nave grande"), QStringLiteral("Sur")});
    // The typed words are in lower case and the stored ones are not: "nave" finds both "Nave"
    // rows, so the search ignores case.
    const struct {
        const char *text;
        QStringList expected;
    } cases[] = {
        {"O'Brien", {"A1"}}, {"--", {"A2"}}, {"; /*", {"A2"}}, {"*/", {"A2"}},
        {"nave norte", {}}, // "nave" then "norte" within one column only
        {"nave", {"A1", "A3"}}, {"sur", {"A3"}}, // the group too
        {"n_ve", {}}, {"08[", {}}, // no typed wildcard, no broken bracket
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(matches(QString::fromUtf8(c.text)), c.expected);
    }
    // All three rows are still there after every search, so no typed text ran as a statement.
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM Almacenes")), QStringList {QStringLiteral("3")});
}

TEST_F(WarehouseRulesTest, AnalysesFollowTheOrderOfTheCodesAndStopAtAnError)
{
    // Orden differs from both the insertion order and the alphabet: Humedad, Gluten, Proteina. The
    // code of company 2 has the lowest Orden, so it would come first if the fill forgot the
    // company.
    s_db->exec(QStringLiteral(
        "INSERT INTO CodigosAnalisis (Empresa, Codigo, Orden) VALUES (1, 'Proteina', 3), (1, 'Humedad', 1),"
        " (1, 'Gluten', 2), (2, 'OtraEmpresa', 0);"
        " INSERT INTO AlmacenesInspecciones (Empresa, Almacen, Fecha) VALUES (1, 'Silo', '2026-05-04')"));
    auto *inspections = create<TdcAlmacenesInspecciones>();
    // ASSERT, because everything after it needs this inspection as the current master row.
    ASSERT_TRUE(inspections->SelectByPK(QVariantList {QStringLiteral("Silo"), QDateTime(QDate(2026, 5, 4), QTime())}));
    auto *analyses = create<TdcAlmacenesInspeccionesAnalisis>();
    analyses->SetMasterDataSet(inspections->DataSet());
    analyses->SelectWhere(QStringLiteral("Almacen"), 0, QString(), QStringLiteral("Silo"), "=");
    auto *codes = create<TdcCodigosAnalisis>();

    // The code in the middle is already there: the fill stops on it.
    s_db->exec(QStringLiteral("INSERT INTO AlmacenesInspeccionesAnalisis (Empresa, Almacen, Fecha, Analisis)"
                              " VALUES (1, 'Silo', '2026-05-04', 'Gluten')"));
    EXPECT_ANY_THROW(FillInspectionAnalyses(*analyses, *codes));
    // The refused row is not left in edit, so the component can be selected and filled again
    // below.
    EXPECT_EQ(analyses->State(), dataset::DataSetState::Browse);
    const QString list = QStringLiteral("SELECT Analisis FROM AlmacenesInspeccionesAnalisis ORDER BY Analisis");
    // Humedad was posted before the error and stays; Gluten is the row inserted above. Proteina,
    // next in order, was never reached.
    EXPECT_EQ(column(list), (QStringList {QStringLiteral("Gluten"), QStringLiteral("Humedad")}));

    s_db->exec(QStringLiteral("DELETE FROM AlmacenesInspeccionesAnalisis"));
    // Selected again after the SQL delete, since the dataset would otherwise still hold the
    // Humedad row of the first fill.
    analyses->SelectWhere(QStringLiteral("Almacen"), 0, QString(), QStringLiteral("Silo"), "=");
    // The result is the number of rows added: the three codes of company 1, without the one of
    // company 2.
    EXPECT_EQ(FillInspectionAnalyses(*analyses, *codes), 3);
    EXPECT_EQ(test::ColumnValues(analyses->DataSet(), QStringLiteral("Analisis")),
        (QStringList {QStringLiteral("Humedad"), QStringLiteral("Gluten"), QStringLiteral("Proteina")}));
    // The group folds equal values, so a single line proves that all three rows took warehouse and
    // date from the master inspection.
    EXPECT_EQ(column(QStringLiteral("SELECT Almacen || ' ' || to_char(Fecha, 'YYYY-MM-DD') FROM "
                                    "AlmacenesInspeccionesAnalisis GROUP BY 1")),
        QStringList {QStringLiteral("Silo 2026-05-04")});
}

TEST(WarehouseCodes, JoinedAndSplitAtBars)
{
    EXPECT_EQ(JoinWarehouseCodes({QStringLiteral("A1"), QStringLiteral("B2")}), QStringLiteral("A1|B2"));
    // "A1||B2|" splits into four pieces, two of them empty and dropped. An empty code therefore
    // doesn't survive a join and a split.
    EXPECT_EQ(
        SplitWarehouseCodes(QStringLiteral("A1||B2|")), (QStringList {QStringLiteral("A1"), QStringLiteral("B2")}));
    EXPECT_TRUE(SplitWarehouseCodes(QString()).isEmpty());
}

TEST_F(WarehouseRulesTest, EuroDenominationsAndTheEuroRow)
{
    auto *currencies = create<TdcMonedas>();
    currencies->SelectAll(QStringLiteral("Codigo"));
    auto *fractions = create<TdcMonedasFracciones>();
    fractions->SelectWhere(-1, QStringLiteral("CodigoMoneda"), 0, QString(), QStringLiteral("EUR"), "=");
    // Needs the euro row as well as the fractions. Monedas is empty at this point, so the call has
    // to create EUR before the check below can find it.
    AddEuroDenominations(*fractions, m_conn.get());

    EXPECT_EQ(column(QStringLiteral("SELECT Codigo || '|' || Descripcion || '|' || Simbolo || '|' || DecimalesImportes"
                                    " FROM Monedas")),
        QStringList {QStringLiteral("EUR|Euro|€|2")});
    // Valor is sorted as a number: as text, 10.0000 would come before 2.0000. The four decimals
    // are those of the stored value.
    EXPECT_EQ(column(QStringLiteral("SELECT CodigoFraccion || '=' || Valor FROM MonedasFracciones ORDER BY Valor")),
        (QStringList {"1 CENT=0.0100", "2 CENT=0.0200", "5 CENT=0.0500", "10 CENT=0.1000", "20 CENT=0.2000",
            "50 CENT=0.5000", "1 EURO=1.0000", "2 EUROS=2.0000", "5 EUROS=5.0000", "10 EUROS=10.0000",
            "20 EUROS=20.0000", "50 EUROS=50.0000", "100 EUROS=100.0000", "200 EUROS=200.0000", "500 EUROS=500.0000"}));
    // The new rows are also in the caller's dataset, without a new select.
    EXPECT_EQ(fractions->DataSet()->RecordCount(), 15);
    // The caller's currencies stay as they were (the lookup is made apart).
    EXPECT_TRUE(currencies->IsEmpty());

    // An existing euro row is kept as it is.
    s_db->exec(QStringLiteral("UPDATE Monedas SET Descripcion = 'Euro propio'; DELETE FROM MonedasFracciones"));
    // Selected again so that the fifteen rows just deleted by SQL are gone from the dataset before
    // the second fill.
    fractions->SelectWhere(-1, QStringLiteral("CodigoMoneda"), 0, QString(), QStringLiteral("EUR"), "=");
    AddEuroDenominations(*fractions, m_conn.get());
    // The list has one entry, so the second call neither renamed the existing euro nor added
    // another currency beside it.
    EXPECT_EQ(column(QStringLiteral("SELECT Descripcion FROM Monedas")), QStringList {QStringLiteral("Euro propio")});
}

} // namespace
} // namespace talvo
