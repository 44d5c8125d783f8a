// The bulk price tools: the increase and its roundings, the choice of the
// named tariff, the runs over products, quantity prices, special tariffs and
// supplier costs, and the EAN-13 codes given to products without barcode.

#include "framework/data/fwContext.h"
#include "products/TariffTools.h"

#include "framework/data/fwExceptions.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/QueryRows.h"

namespace talvo {
namespace {

// Amounts are written as text and parsed, so a value such as 1.2345 does not pass through a
// floating-point literal on its way in.
Currency cur(const char *text)
{
    return Currency::parse(QString::fromLatin1(text));
}

// An EAN-13 checker written apart from the program's: odd positions from the
// left weigh 1, even ones 3, and the total is a multiple of 10.
bool validEAN13(const QString &code)
{
    // The length is checked first because the loop reads thirteen positions without looking at the
    // size.
    if (code.size() != 13)
        return false;
    // For 8412345000072 the weighted digits are 8 + 12 + 1 + 6 + 3 + 12 + 5 + 0 + 0 + 0 + 0 + 21 +
    // 2 = 70, so the code is valid.
    int sum = 0;
    for (int i = 0; i < 13; ++i) {
        // A character that is not a digit has the digit value -1 and would distort the sum without
        // being noticed.
        if (!code.at(i).isDigit())
            return false;
        sum += code.at(i).digitValue() * (i % 2 == 0 ? 1 : 3);
    }
    return sum % 10 == 0;
}

TEST(TariffIncreaseArithmetic, RaisesAndRoundsByMode)
{
    // The modes as the cases show them: 1 rounds to no decimals, 3 to two, 0 and 4 to four, and 5
    // to the nearest 0.05. So 10.37 becomes 10.35 but 10.38 becomes 10.40. A percentage of 0 still
    // rounds, and a negative one lowers the price.
    const struct {
        const char *value;
        const char *percent;
        int rounding;
        const char *expected;
    } cases[] = {
        {"10", "3", 5, "10.3"}, {"10", "3", 1, "10"}, {"10", "3", 0, "10.3"}, {"10", "3", 2, "10.3"},
        {"10.37", "0", 5, "10.35"}, {"10.38", "0", 5, "10.4"}, {"0", "50", 5, "0"},
        {"1.2345", "10", 0, "1.358"}, // 1.35795 to four decimals
        {"1.2345", "10", 4, "1.358"}, {"1.2345", "10", 3, "1.36"}, {"3.3333", "33.3333", 0, "4.4444"}, // 4.44438888..
        {"100", "-10", 0, "90"}, {"-10", "10", 1, "-11"}, {"2.5", "1", 1, "3"}, // 2.525 to no decimals
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.value) + " + " + c.percent + "% r" + std::to_string(c.rounding));
        // Both sides are compared as amounts and not as text, so 1.358 and 1.3580 count as equal.
        EXPECT_EQ(IncreasedPrice(cur(c.value), cur(c.percent), c.rounding), cur(c.expected));
    }
}

TEST(TariffIncreaseArithmetic, SupplierCostRoundsToChosenDecimals)
{
    // One amount, 1.2345 plus 10 percent = 1.35795, goes through the six modes. Mode 1 gives no
    // decimals, 2 gives one, 3 gives two, and the rest give four.
    const struct {
        int rounding;
        const char *expected;
    } cases[] = {{0, "1.358"}, {1, "1"}, {2, "1.4"}, {3, "1.36"}, {4, "1.358"}, {5, "1.358"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rounding);
        EXPECT_EQ(IncreasedSupplierCost(cur("1.2345"), cur("10"), c.rounding), cur(c.expected));
    }
    // Five is four decimals here, not five cents.
    EXPECT_EQ(IncreasedSupplierCost(cur("10.37"), cur("0"), 5), cur("10.37"));
}

TEST(TariffIncreaseChoices, NamedTariffComesFromTheQuotes)
{
    // Three fixed kinds come first and the named tariffs follow in the order given, so two names
    // make five entries and the first of them is at index 3.
    const QStringList kinds = TariffIncreaseKinds({QStringLiteral("PVP"), QStringLiteral("MAYOR 2")});
    ASSERT_EQ(kinds.size(), 5);
    EXPECT_EQ(kinds.at(3), QStringLiteral("Tarifa Venta \"PVP\""));
    // The code is the text between the first two quotes. A kind without quotes, with nothing
    // between them or with a quote left open gives an empty code; with two quoted parts the first
    // one counts.
    const struct {
        QString kind;
        QString code;
    } cases[] = {
        {kinds.at(0), {}},
        {kinds.at(3), QStringLiteral("PVP")},
        {kinds.at(4), QStringLiteral("MAYOR 2")},
        {QStringLiteral("Tarifa Venta \"\""), {}},
        {QStringLiteral("Tarifa \"A\" y \"B\""), QStringLiteral("A")},
        {QStringLiteral("Tarifa \"abierta"), {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind.toStdString());
        EXPECT_EQ(TariffCodeOfKind(c.kind), c.code);
    }
    EXPECT_EQ(TariffsChangedText(3), QStringLiteral("Se han cambiado las tarifas de 3 Productos"));
}

TEST(EANCodes, ManufacturerAndItemMakeAValidCode)
{
    // A code is seven manufacturer digits, five item digits and a check digit: 8412345 + 00007 +
    // 2. A shorter manufacturer is trimmed and filled with zeros on the left, so " 84123 " becomes
    // 0084123. Cases with a null expectation are checked by their check digit alone.
    const struct {
        const char *manufacturer;
        qint64 item;
        const char *expected;
    } cases[] = {
        {"8412345", 7, "8412345000072"},
        {" 84123 ", 7, "0084123000079"},
        {"8412345", 99999, nullptr},
        {"0", 1, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.manufacturer);
        const QString code = ProductEANCode(ManufacturerEANDigits(QString::fromLatin1(c.manufacturer)), c.item);
        // The guard is needed because a null pointer marks the cases that have no fixed code to
        // compare.
        if (c.expected) {
            EXPECT_EQ(code, QString::fromLatin1(c.expected));
        }
        EXPECT_TRUE(validEAN13(code)) << code.toStdString();
    }
    // The 100 000th number is kept whole: a 14-digit code.
    EXPECT_EQ(ProductEANCode(QStringLiteral("8412345"), 100000).size(), 14);
}

TEST(EANCodes, ManufacturerThatIsNotSevenDigitsStops)
{
    try {
        // Eight digits are one too many. The number must be refused and not cut, since a cut one
        // would be a different manufacturer.
        ManufacturerEANDigits(QStringLiteral("84123456"));
        FAIL() << "no stop";
    } catch (const EStop &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), ManufacturerLengthText());
    }
    // Text, nothing at all and a negative number are refused with the same exception type; here
    // the message is not compared.
    for (const char *bad : {"ABC", "", "-5"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(ManufacturerEANDigits(QString::fromLatin1(bad)), EStop);
    }
}

// Runs the price tools and the barcode generation on a small set of products in a database shared
// by the suite.
class TariffToolsRunTest : public test::DataConnectionTest<TariffToolsRunTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("products_tariff_tools")); }
    // Also called from inside a test to restore the rows, so it must work repeatedly on tables
    // that are already filled. That is why the deletes come before the inserts.
    void SetUp() override
    {
        test::DataConnectionTest<TariffToolsRunTest>::SetUp();
        test::FxMasterCompany company;
        company.id = 1;
        test::writeCompany(*s_db, company);
        // A has both named tariffs, two quantity prices and two suppliers, while B has one tariff
        // and one quantity price. K is a kit with A as its component. C already has a barcode. The
        // counter 34 was last used at 6, so the next number is 7.
        s_db->exec(QStringLiteral(
            "DELETE FROM Productos; DELETE FROM ProductosTarifas; DELETE FROM ProductosDtosVenta;"
            " DELETE FROM ProductosConjuntos; DELETE FROM ProductosProveedores; DELETE FROM Contadores;"
            " DELETE FROM TiposIVA;"
            " INSERT INTO TiposIVA (Empresa, Nombre, IVA) VALUES (1, 'GENERAL', 21);"
            " INSERT INTO Productos (Empresa, Codigo, Nombre, CodBarras, TipoIVA, GrupoContable, TCCosteEstandard,"
            " TVTarifaVenta) VALUES"
            " (1, 'A', 'Uno', NULL, 'GENERAL', 'MERC', 10, 20), (1, 'B', 'Dos', NULL, 'GENERAL', 'MERC', 4, 8),"
            " (1, 'K', 'Kit', NULL, 'GENERAL', 'MERC', 5, 9), (1, 'C', 'Con', '8412300000017', 'GENERAL', 'MERC', 1, "
            "2);"
            " INSERT INTO ProductosConjuntos (Empresa, Conjunto, Linea, Elemento, Cantidad) VALUES"
            " (1, 'K', 10000, 'A', 1);"
            " INSERT INTO ProductosTarifas (Empresa, Producto, Tarifa, PrecioVenta) VALUES (1, 'A', 'PVP', 10),"
            " (1, 'A', 'MAYOR', 5), (1, 'B', 'MAYOR', 7);"
            " INSERT INTO ProductosDtosVenta (Empresa, Producto, CantMinima, PrecioVenta) VALUES (1, 'A', 1, 10),"
            " (1, 'A', 10, 0), (1, 'B', 5, 3);"
            " INSERT INTO ProductosProveedores (Empresa, Producto, Proveedor, TCCosteEstandard) VALUES"
            " (1, 'A', 7, 10), (1, 'A', 8, 2.5);"
            " INSERT INTO Contadores (Empresa, Codigo, Serie, FechaInicio, UltimoUsado, Incremento, Activo) VALUES"
            " (1, 34, 0, '2000-01-01', '6', 1, 1)"));
    }
    QStringList rows(const QString &sql) { return testsupport::QueryRows(s_db->connection(), sql); }
    // Makes a new tool for each run, so nothing carries over between cases except what is in the
    // database. Returns the number of products the run reports as changed.
    int run(const QStringList &codes, TTariffIncreaseOptions options)
    {
        TTariffIncrease increase(m_owner.get(), m_conn.get(), SessionContext());
        return increase.Run(codes, options);
    }
};

// Runs each kind of increase over the same three products and checks both the stored prices and
// the count. C is not in the list, and the product queries leave it out.
TEST_F(TariffToolsRunTest, EachKindChangesItsPricesAndCountsTheProducts)
{
    const QStringList all {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("K")};
    const Currency ten = cur("10");
    struct Case {
        const char *name;
        TTariffIncreaseOptions options;
        int count;
        const char *query;
        QStringList expected;
    };
    // The counts tell products from rows. The standard cost run skips the kit K and counts 2.
    // Quantity prices touch A and B and also count 2, though A has two rows, one of them a 0 that
    // stays 0. Only A has the tariff PVP, so that run counts 1 and leaves MAYOR alone. Without a
    // tariff name the count is 0.
    const Case cases[] = {
        {"standard cost skips kits", {.kind = tiStandardCost, .percent = ten}, 2,
            "SELECT Codigo || '=' || TCCosteEstandard FROM Productos WHERE Codigo <> 'C' ORDER BY Codigo",
            {"A=11.0000", "B=4.4000", "K=5.0000"}},
        {"sales tariff", {.kind = tiSalesTariff, .percent = ten, .rounding = 1}, 3,
            "SELECT Codigo || '=' || TVTarifaVenta FROM Productos WHERE Codigo <> 'C' ORDER BY Codigo",
            {"A=22.0000", "B=9.0000", "K=10.0000"}}, // 8.8 and 9.9 to no decimals
        {"quantity prices of 0 stay 0", {.kind = tiQuantityPrices, .percent = ten}, 2,
            "SELECT Producto || '/' || CantMinima || '=' || PrecioVenta FROM ProductosDtosVenta"
            " ORDER BY Producto, CantMinima",
            {"A/1.0000=11.0000", "A/10.0000=0.0000", "B/5.0000=3.3000"}},
        {"named tariff counts its products", {.kind = tiNamedTariff, .tariff = "PVP", .percent = ten}, 1,
            "SELECT Producto || '/' || Tarifa || '=' || PrecioVenta FROM ProductosTarifas ORDER BY Producto, Tarifa",
            {"A/MAYOR=5.0000", "A/PVP=11.0000", "B/MAYOR=7.0000"}},
        {"empty tariff name changes nothing", {.kind = 4, .percent = ten}, 0,
            "SELECT Producto || '/' || Tarifa || '=' || PrecioVenta FROM ProductosTarifas ORDER BY Producto, Tarifa",
            {"A/MAYOR=5.0000", "A/PVP=10.0000", "B/MAYOR=7.0000"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case changes prices, so the rows are put back first. Without this the second case
        // touching a table would raise amounts that are already raised.
        SetUp();
        EXPECT_EQ(run(all, c.options), c.count);
        EXPECT_EQ(rows(QString::fromLatin1(c.query)), c.expected);
    }
}

// NADA does not exist and stands between two real products. A is already saved at 22 when the run
// stops and stays so, while B is not reached and keeps 8: the run is not undone as a whole.
TEST_F(TariffToolsRunTest, VanishedProductStopsAndKeepsWhatWasDone)
{
    EXPECT_THROW(run({QStringLiteral("A"), QStringLiteral("NADA"), QStringLiteral("B")},
                     {.kind = tiSalesTariff, .percent = cur("10")}),
        std::exception);
    EXPECT_EQ(rows(QStringLiteral("SELECT Codigo || '=' || TVTarifaVenta FROM Productos WHERE Codigo IN ('A', 'B')"
                                  " ORDER BY Codigo")),
        (QStringList {"A=22.0000", "B=8.0000"}));
}

TEST_F(TariffToolsRunTest, SupplierCostsRiseRowByRow)
{
    TSupplierCostIncrease increase(m_owner.get(), m_conn.get(), SessionContext());
    QStringList seen;
    // The callback receives "supplier - product" for each row, which shows that rows are handled
    // in the order given and not sorted by supplier.
    increase.OnRow = [&seen](const QString &task) { seen << task; };
    // The result counts supplier rows: both belong to product A and still give 2. Mode 3 rounds to
    // two decimals, so 10 becomes 10.30 and 2.5 x 1.03 = 2.575 becomes 2.58.
    EXPECT_EQ(increase.Run({{"A", 8}, {"A", 7}}, cur("3"), 3), 2);
    EXPECT_EQ(seen, (QStringList {"8 - A", "7 - A"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT Proveedor || '=' || TCCosteEstandard FROM ProductosProveedores"
                                  " ORDER BY Proveedor")),
        (QStringList {"7=10.3000", "8=2.5800"})); // 2.575 to two decimals
}

TEST_F(TariffToolsRunTest, EANGenerationNumbersFromTheCounter)
{
    TEANGeneration generation(m_owner.get(), m_conn.get());
    QStringList failures;
    // Collects the texts of failed saves, so the check below can prove that there were none and
    // would show them otherwise.
    generation.OnSaveFailed = [&failures](const QString &text) { failures << text; };
    EXPECT_EQ(generation.Run({QStringLiteral("A"), QStringLiteral("B")}, QStringLiteral("8412345"), 1), 2);
    EXPECT_TRUE(failures.isEmpty());
    const QStringList codes
        = rows(QStringLiteral("SELECT Codigo || '=' || COALESCE(CodBarras, '-') FROM Productos ORDER BY Codigo"));
    // The counter stood at 6, so A gets item 7 and B item 8, each with its own check digit. K was
    // not in the list and stays without a code, and C keeps the one it had.
    EXPECT_EQ(codes, (QStringList {"A=8412345000072", "B=8412345000089", "C=8412300000017", "K=-"}));
    EXPECT_TRUE(validEAN13(QStringLiteral("8412345000089")));
}

// A manufacturer of eight digits must stop the run before it leaves any trace in the products or
// the counter.
TEST_F(TariffToolsRunTest, EANGenerationWithLongManufacturerChangesNothing)
{
    TEANGeneration generation(m_owner.get(), m_conn.get());
    EXPECT_THROW(generation.Run({QStringLiteral("A")}, QStringLiteral("84123456"), 1), EStop);
    // The one barcode counted is the one C has from the start.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM Productos WHERE CodBarras IS NOT NULL")), QStringList {"1"});
    // Still 6, so the refused run used up no number.
    EXPECT_EQ(rows(QStringLiteral("SELECT UltimoUsado FROM Contadores WHERE Codigo = 34")), QStringList {"6"});
}

} // namespace
} // namespace talvo
