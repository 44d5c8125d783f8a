// The look-ups of a sales line on fixture master rows: the precedence of
// prices and discounts, tariffs, promotions, commissions, VAT rates, work
// centres, duplicated tax identifiers and an invoice's lines.
#include <gtest/gtest.h>

#include <QVariantMap>
#include <functional>

#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/util/fwModuleOpener.h"
#include "masterdata/MasterDataServices.h"
#include "sales/kvVentasBuscar.h"
#include "documents/TotalesFra.h"
#include "sales/qcFacturasVentas.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/AreaServiceScope.h"
#include "tests/support/CurrencyLiteral.h"
#include "tests/support/MasterDataBuilders.h"

namespace talvo {
namespace {

using testsupport::C;

// Chosen to fall on the edges of the cases: inside the March promotions, on the last day of the
// period price and one day after the end of the expired tariff.
const QDate kDate(2026, 3, 15);

class SalesLookupsTest : public test::DataConnectionTest<SalesLookupsTest> {
protected:
    // No fixture text is given: the rows come from reset and from each test, so a test shows the
    // data it depends on.
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("sales_lookups")); }

    void SetUp() override
    {
        test::DataConnectionTest<SalesLookupsTest>::SetUp();
        reset();
    }

    // The product P001 of category VIDRIO:TEMPLADO at 10, customers 1 (of
    // category MAYOR), 2 and 3, and nothing else.
    void reset()
    {
        // The products and customers go last, after the rows that name them. A test that fills
        // another table the look-ups read has to add it here or clear it itself, as the one on
        // invoice lines does.
        s_db->exec(QStringLiteral(
            "DELETE FROM ProductosTarifas; DELETE FROM ClientesPrecios; DELETE FROM ClientesDtos; "
            "DELETE FROM CategoriasDtos; DELETE FROM ProductosDtosVenta; DELETE FROM Promociones; "
            "DELETE FROM PromocionesClientes; DELETE FROM PromocionesProductos; DELETE FROM ProyectosProductos; "
            "DELETE FROM Comisiones; DELETE FROM TiposIVA; DELETE FROM Centros; DELETE FROM Clientes; "
            "DELETE FROM Productos"));
        test::FxProduct p;
        p.salesPrice = QStringLiteral("10");
        test::writeProduct(*s_db, p);
        // The category has a parent, VIDRIO, which the discount and commission cases use. The
        // commission flag is on because a product without it earns nothing; one case turns it off.
        s_db->exec(QStringLiteral(
            "UPDATE Productos SET Categoria = 'VIDRIO:TEMPLADO', PermiteComision = 1 WHERE Codigo = 'P001'"));
        for (int code : {1, 2, 3}) {
            test::FxMasterCustomer c;
            c.code = code;
            // Only customer 1 has a category, so a discount given to MAYOR must not reach
            // customers 2 and 3.
            c.category = code == 1 ? QStringLiteral("MAYOR") : QString();
            test::writeCustomer(*s_db, c);
        }
    }

    // One text may hold several statements, as the promotions do with their header, product and
    // customer rows.
    void exec(const char *sql) { s_db->exec(QString::fromUtf8(sql)); }
};

// ---------------------------------------------------------------------------
// Price and discounts

struct PriceCase {
    const char *name;
    // Run in this order after reset, so a later text may update what an earlier one inserted.
    std::vector<const char *> rows;
    // Changes the common request of customer 1, tariff T1, quantity 10 and kDate; null leaves it
    // as it is.
    std::function<void(TkvVentasBuscarPrecioYDtos::Request &)> adjust;
    const char *price;
    const char *dto1;
    const char *dto2;
    const char *dtoCantidad;
    // The code of the promotion that gave the price, empty when none did.
    const char *promotion;
    // On unless a case ends with false. This is the company's setting; the Promociones flag of the
    // request is the one of the line.
    bool promotionsOn = true;
};

// Rows of the cases, by what they stand for.
const char *kTariffT1 = "INSERT INTO ProductosTarifas (Empresa, Producto, Tarifa, PrecioVenta, Dto) "
                        "VALUES (1, 'P001', 'T1', 9, 1)";
// Two steps, from 10 and from 50. The common quantity of 10 already reaches the first one, so a
// case that wants no scale has to lower the quantity or forbid quantity discounts.
const char *kScale = "INSERT INTO ProductosDtosVenta (Empresa, Producto, CantMinima, PrecioVenta, Dto) VALUES "
                     "(1, 'P001', 10, 9.5, 2), (1, 'P001', 50, 9, 4)";
// Carries both the special price and the customer's own reference, so the price cases and the
// reference test share it.
const char *kSpecial = "INSERT INTO ClientesPrecios (Empresa, Cliente, Producto, Precio, Dto1, ReferenciaCliente) "
                       "VALUES (1, 1, 'P001', 7, 5, 'REF-7')";
// Clientes at 0 opens it to any customer without rows in PromocionesClientes. Kind 0 gives a price
// and a discount only, and a least order of 0 sets no lower limit.
const char *kPromotionAll
    = "INSERT INTO Promociones (Empresa, Codigo, Descripcion, FechaInicio, FechaFin, UnidadesPedidoMinimo, "
      "TipoPromocion, Precio, Dto1, Clientes, Estado, FechaCreado, FechaModificado) VALUES "
      "(1, 'TODOS', 'Para todos', '2026-03-01', '2026-03-31', 0, 0, 6, 1, 0, 0, now(), now()); "
      "INSERT INTO PromocionesProductos (Empresa, Codigo, Producto, FechaCreado) VALUES (1, 'TODOS', 'P001', now())";
const char *kPromotionSelected
    = "INSERT INTO Promociones (Empresa, Codigo, Descripcion, FechaInicio, FechaFin, UnidadesPedidoMinimo, "
      "TipoPromocion, Precio, Dto1, Clientes, Estado, FechaCreado, FechaModificado) VALUES "
      "(1, 'SELEC', 'Seleccion', '2026-03-01', '2026-03-31', 0, 0, 5, 0, 1, 0, now(), now()); "
      "INSERT INTO PromocionesProductos (Empresa, Codigo, Producto, FechaCreado) VALUES (1, 'SELEC', 'P001', now()); "
      "INSERT INTO PromocionesClientes (Empresa, Codigo, Cliente, FechaCreado) VALUES (1, 'SELEC', 1, now())";

void customer(TkvVentasBuscarPrecioYDtos::Request &r, int code)
{
    r.Cliente = code;
}

// Each case adds the rows of two or more sources and expects the stronger one. A promotion wins
// over the special price, as does a project's price; the special price wins over the tariff, the
// tariff over a period price without tariff, and that over the product's own price.
TEST_F(SalesLookupsTest, PriceAndDiscountPrecedence)
{
    // The source that gives the price also gives the discounts: the promotion on top of the
    // special price yields 6 with 1 %, not with the special 5 %. The scale is separate: at 20
    // units it replaces the tariff's 9 by 9.5 and adds 2 %, but over a special price of 7 it adds
    // only the 2 %. A customer's own discount wins even on the parent category, 4 over the 3 of
    // the customer's category.
    const PriceCase cases[] = {
        {"the product's price", {}, nullptr, "10", "0", "0", "0", ""},
        {"the product's price per unit of measure", {},
            [](auto &r) {
                // The product's price is for one base unit, so a box of 6 costs 10 x 6 = 60.
                r.UnidadMedida = QStringLiteral("CAJA");
                r.CantPorUnidadMedida = C("6");
            },
            "60", "0", "0", "0", ""},
        {"the tariff and its discount", {kTariffT1}, nullptr, "9", "1", "0", "0", ""},
        {"a tariff row of the unit",
            {kTariffT1,
                "INSERT INTO ProductosTarifas (Empresa, Producto, Tarifa, Unidad, PrecioVenta) VALUES (1, 'P001', "
                "'T1', 'CAJA', 50)"},
            [](auto &r) {
                // A tariff row for the unit is already the price of the box: 50 is taken as it
                // stands, neither times 6 nor replaced by 9 x 6 = 54, and the discount of the
                // general row is not carried over.
                r.UnidadMedida = QStringLiteral("CAJA");
                r.CantPorUnidadMedida = C("6");
            },
            "50", "0", "0", "0", ""},
        {"a row of another unit is not used",
            {"INSERT INTO ProductosTarifas (Empresa, Producto, Tarifa, Unidad, PrecioVenta) VALUES (1, 'P001', 'T1', "
             "'CAJA', 50)"},
            nullptr, "10", "0", "0", "0", ""},
        {"a tariff row of the currency",
            {kTariffT1,
                "INSERT INTO ProductosTarifas (Empresa, Producto, Tarifa, Moneda, PrecioVenta) VALUES (1, 'P001', "
                "'T1', 'USD', 11)"},
            [](auto &r) { r.Moneda = QStringLiteral("USD"); }, "11", "0", "0", "0", ""},
        {"a tariff out of its dates",
            {"INSERT INTO ProductosTarifas (Empresa, Producto, Tarifa, PrecioVenta, FechaFin) "
             "VALUES (1, 'P001', 'T1', 9, '2026-03-14')"},
            nullptr, "10", "0", "0", "0", ""},
        {"a period price without tariff",
            {"INSERT INTO ProductosTarifas (Empresa, Producto, PrecioVenta, FechaInicio, FechaFin) "
             "VALUES (1, 'P001', 8, '2026-03-01', '2026-03-15')"},
            [](auto &r) { r.Tarifa.clear(); }, "8", "0", "0", "0", ""},
        {"the tariff before a period price",
            {kTariffT1, "INSERT INTO ProductosTarifas (Empresa, Producto, PrecioVenta) VALUES (1, 'P001', 8)"}, nullptr,
            "9", "1", "0", "0", ""},
        {"the special price over the tariff", {kTariffT1, kSpecial}, nullptr, "7", "5", "0", "0", ""},
        {"a special price out of its dates",
            {kTariffT1,
                "INSERT INTO ClientesPrecios (Empresa, Cliente, Producto, Precio, FechaInicio) VALUES (1, 1, 'P001', "
                "7, "
                "'2026-04-01')"},
            nullptr, "9", "1", "0", "0", ""},
        {"a special row naming a tariff",
            {kTariffT1,
                "INSERT INTO ProductosTarifas (Empresa, Producto, Tarifa, PrecioVenta) VALUES (1, 'P001', 'T2', 8.5)",
                "INSERT INTO ClientesPrecios (Empresa, Cliente, Producto, Tarifa) VALUES (1, 1, 'P001', 'T2')"},
            nullptr, "8.5", "0", "0", "0", ""},
        {"the customer's discounts of the category",
            {kTariffT1,
                "INSERT INTO ClientesDtos (Empresa, Cliente, CategoriaProducto, Dto1, Dto2) VALUES (1, 1, "
                "'VIDRIO:TEMPLADO', 10, 2)"},
            nullptr, "9", "10", "2", "0", ""},
        {"the customer's discounts of the parent category",
            {"INSERT INTO ClientesDtos (Empresa, Cliente, CategoriaProducto, Dto1) VALUES (1, 1, 'VIDRIO', 4)"},
            nullptr, "10", "4", "0", "0", ""},
        {"the customer category's discounts",
            {"INSERT INTO CategoriasDtos (Empresa, CategoriaCliente, CategoriaProducto, Dto1) VALUES (1, 'MAYOR', "
             "'VIDRIO', 3)"},
            nullptr, "10", "3", "0", "0", ""},
        {"the customer's own before the category's",
            {"INSERT INTO CategoriasDtos (Empresa, CategoriaCliente, CategoriaProducto, Dto1) VALUES (1, 'MAYOR', "
             "'VIDRIO:TEMPLADO', 3)",
                "INSERT INTO ClientesDtos (Empresa, Cliente, CategoriaProducto, Dto1) VALUES (1, 1, 'VIDRIO', 4)"},
            nullptr, "10", "4", "0", "0", ""},
        {"discounts out of their dates",
            {"INSERT INTO ClientesDtos (Empresa, Cliente, CategoriaProducto, Dto1, FechaFin) VALUES (1, 1, 'VIDRIO', "
             "4, "
             "'2026-01-01')"},
            nullptr, "10", "0", "0", "0", ""},
        {"another customer has no category discounts",
            {"INSERT INTO CategoriasDtos (Empresa, CategoriaCliente, CategoriaProducto, Dto1) VALUES (1, 'MAYOR', "
             "'VIDRIO', 3)"},
            [](auto &r) { customer(r, 2); }, "10", "0", "0", "0", ""},
        {"the scale by quantity", {kTariffT1, kScale}, [](auto &r) { r.Cantidad = 20; }, "9.5", "1", "0", "2", ""},
        {"the scale's highest step reached", {kTariffT1, kScale}, [](auto &r) { r.Cantidad = 60; }, "9", "1", "0", "4",
            ""},
        {"below the scale", {kTariffT1, kScale}, [](auto &r) { r.Cantidad = 5; }, "9", "1", "0", "0", ""},
        {"the scale without quantity discounts", {kTariffT1, kScale},
            [](auto &r) {
                // The scale's second step has the same price of 9 as the tariff, so it is the
                // quantity discount of 0 instead of 4 that shows the scale was left out.
                r.Cantidad = 60;
                r.PermiteDtoCant = false;
            },
            "9", "1", "0", "0", ""},
        {"the scale never replaces a special price", {kSpecial, kScale}, [](auto &r) { r.Cantidad = 20; }, "7", "5",
            "0", "2", ""},
        {"the project's price",
            {kSpecial,
                "INSERT INTO ProyectosProductos (Empresa, Codigo, Producto, Precio, Dto1) VALUES (1, 'OBRA', 'P001', "
                "6.5, 1)"},
            [](auto &r) { r.Proyecto = QStringLiteral("OBRA"); }, "6.5", "1", "0", "0", ""},
        {"a promotion for everyone", {kSpecial, kPromotionAll}, nullptr, "6", "1", "0", "0", "TODOS"},
        {"a promotion for the selected customer first", {kPromotionAll, kPromotionSelected}, nullptr, "5", "0", "0",
            "0", "SELEC"},
        {"another customer gets the general one", {kPromotionAll, kPromotionSelected}, [](auto &r) { customer(r, 3); },
            "6", "1", "0", "0", "TODOS"},
        {"promotions off in the company", {kTariffT1, kPromotionAll}, nullptr, "9", "1", "0", "0", "", false},
        {"promotions off for the line", {kTariffT1, kPromotionAll}, [](auto &r) { r.Promociones = false; }, "9", "1",
            "0", "0", ""},
        {"a promotion out of its dates", {kTariffT1, kPromotionAll}, [](auto &r) { r.Fecha = QDate(2026, 4, 1); }, "9",
            "1", "0", "0", ""},
        {"a promotion of other attributes",
            {kTariffT1, kPromotionAll, "UPDATE PromocionesProductos SET Atributo1 = 'ROJO'"},
            [](auto &r) { r.Atributo1 = QStringLiteral("AZUL"); }, "9", "1", "0", "0", ""},
        {"a promotion of the line's attributes",
            {kTariffT1, kPromotionAll, "UPDATE PromocionesProductos SET Atributo1 = 'ROJO'"},
            [](auto &r) { r.Atributo1 = QStringLiteral("rojo"); }, "6", "1", "0", "0", "TODOS"},
        {"a promotion below its least order",
            {kTariffT1, kPromotionAll, "UPDATE Promociones SET UnidadesPedidoMinimo = 12"}, nullptr, "9", "1", "0", "0",
            ""},
    };
    for (const PriceCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The rows of the case before would otherwise compete with those of this one.
        reset();
        for (const char *row : c.rows)
            exec(row);
        TSalesLookupSettings settings;
        // Promotions need this setting, the flag of the line and a matching row together; two
        // cases turn off one of the first two.
        settings.PromocionesVentasActivas = c.promotionsOn;
        TkvVentasBuscarPrecioYDtos lookup(nullptr, m_conn.get(), 1, settings);
        TkvVentasBuscarPrecioYDtos::Request r;
        r.Cliente = 1;
        // In lower case on purpose: the look-up must find P001 all the same.
        r.Producto = QStringLiteral("p001");
        // Asked for even where a case has no T1 rows; the look-up then falls back to the next
        // source, down to the product's price.
        r.Tarifa = QStringLiteral("T1");
        r.Fecha = kDate;
        r.Cantidad = 10;
        r.PermiteDtoCant = true;
        // An empty function must not be called, and many cases have none.
        if (c.adjust)
            c.adjust(r);
        TkvPrecioYDtos result;
        lookup.Execute(r, result);
        // True also when nothing but the product's own price applies: it tells that the product
        // exists, not that a special row was found.
        EXPECT_TRUE(result.Encontrado);
        EXPECT_EQ(result.Precio, C(c.price));
        EXPECT_EQ(result.Dto1, C(c.dto1));
        EXPECT_EQ(result.Dto2, C(c.dto2));
        EXPECT_EQ(result.DtoCantidad, C(c.dtoCantidad));
        EXPECT_EQ(result.CodPromocion, QString::fromLatin1(c.promotion));
    }
}

// Free units come per whole block: 25 ordered in blocks of 10 make 2 blocks and earn 2 units, and
// the remaining 5 earn nothing.
TEST_F(SalesLookupsTest, FreeUnitsOfAPromotion)
{
    struct Case {
        // Kind 1 leaves the price at the product's 10 and gives units away; kind 2 also applies
        // the promotion's price of 6.
        int kind;
        // With 1 the free units are added to the order, 27 delivered and 25 invoiced; with 0 they
        // come out of it, 25 delivered and 23 invoiced.
        int mode;
        double quantity, units, toInvoice;
        const char *price;
    };
    const Case cases[] = {
        {1, 1, 25, 27, 25, "10"}, // two blocks of 10 earn 2 units, added
        {1, 0, 25, 25, 23, "10"}, // taken out of the ordered quantity
        {2, 1, 9, 9, 9, "6"}, // no whole block: the price only
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.quantity);
        reset();
        exec(kPromotionAll);
        s_db->exec(QStringLiteral("UPDATE Promociones SET TipoPromocion = %1, UnidadesCalculoSinCargo = 10, "
                                  "UnidadesSinCargo = 1, MostrarMensajeAviso = %2")
                       .arg(c.kind)
                       .arg(c.mode));
        TSalesLookupSettings settings;
        settings.PromocionesVentasActivas = true;
        TkvVentasBuscarPrecioYDtos lookup(nullptr, m_conn.get(), 1, settings);
        TkvVentasBuscarPrecioYDtos::Request r;
        // Customer 2 and no tariff, so the promotion competes only with the product's own price.
        r.Cliente = 2;
        r.Producto = QStringLiteral("P001");
        r.Fecha = kDate;
        r.Cantidad = c.quantity;
        TkvPrecioYDtos result;
        lookup.Execute(r, result);
        EXPECT_EQ(result.CodPromocion, QStringLiteral("TODOS"));
        EXPECT_EQ(result.Precio, C(c.price));
        EXPECT_DOUBLE_EQ(result.PromocionUnidades, c.units);
        // Without a unit of measure in the request, quantity and units are the same number.
        EXPECT_DOUBLE_EQ(result.PromocionCantidad, c.units);
        EXPECT_DOUBLE_EQ(result.PromocionCantAFacturar, c.toInvoice);
    }
}

// An unknown product is no error: the look-up returns with Encontrado false and a price of zero,
// so a caller has to check the flag before it uses the price.
TEST_F(SalesLookupsTest, UnknownProductIsNotFound)
{
    TkvVentasBuscarPrecioYDtos lookup(nullptr, m_conn.get(), 1, {});
    TkvVentasBuscarPrecioYDtos::Request r;
    r.Cliente = 1;
    r.Producto = QStringLiteral("NADA");
    r.Fecha = kDate;
    TkvPrecioYDtos result;
    lookup.Execute(r, result);
    EXPECT_FALSE(result.Encontrado);
    EXPECT_EQ(result.Precio, C("0"));
    // Another company's rows are not seen.
    TkvVentasBuscarPrecioYDtos other(nullptr, m_conn.get(), 2, {});
    // P001 exists in company 1 only, so the look-up made for company 2 must not find it.
    r.Producto = QStringLiteral("P001");
    other.Execute(r, result);
    EXPECT_FALSE(result.Encontrado);
}

// A customer's reference leads to the product and the product back to the reference, for that
// customer only. Both are kept in the rows of special prices, so saving one must not disturb the
// price beside it.
TEST_F(SalesLookupsTest, CustomerReferencesBothWays)
{
    exec(kSpecial);
    TkvVentasBuscarPrecioYDtos lookup(nullptr, m_conn.get(), 1, {});
    // Spaces around the reference and its case do not count.
    EXPECT_EQ(lookup.ProductOfCustomerReference(1, QStringLiteral(" ref-7 ")), QStringLiteral("P001"));
    EXPECT_EQ(lookup.ProductOfCustomerReference(2, QStringLiteral("REF-7")), QString());
    EXPECT_EQ(lookup.CustomerReferenceOfProduct(1, QStringLiteral("P001")), QStringLiteral("REF-7"));
    EXPECT_EQ(lookup.CustomerReferenceOfProduct(2, QStringLiteral("P001")), QString());

    // Saved on the special-price row, or on a new one; the price stays.
    lookup.SaveCustomerReference(1, QStringLiteral("P001"), QStringLiteral("NUEVA"));
    // Customer 2 has no row yet, so saving creates one. The apostrophe must come back unchanged,
    // which fails if the reference is pasted into the SQL as it is.
    lookup.SaveCustomerReference(2, QStringLiteral("P001"), QStringLiteral("O'REF"));
    EXPECT_EQ(lookup.CustomerReferenceOfProduct(1, QStringLiteral("P001")), QStringLiteral("NUEVA"));
    EXPECT_EQ(lookup.ProductOfCustomerReference(2, QStringLiteral("O'REF")), QStringLiteral("P001"));
    TkvVentasBuscarPrecioYDtos::Request r;
    r.Cliente = 1;
    r.Producto = QStringLiteral("P001");
    r.Fecha = kDate;
    TkvPrecioYDtos result;
    lookup.Execute(r, result);
    // The special price of 7 has survived the change of reference on the same row.
    EXPECT_EQ(result.Precio, C("7"));
    EXPECT_EQ(result.ReferenciaCliente, QStringLiteral("NUEVA"));

    // Asked once before the scale is written and once after, so the answer is seen to come from
    // the rows on each call.
    EXPECT_FALSE(lookup.HasScaledTariffs(QStringLiteral("P001")));
    exec(kScale);
    EXPECT_TRUE(lookup.HasScaledTariffs(QStringLiteral("P001")));
}

// ---------------------------------------------------------------------------
// Commissions, VAT

TEST_F(SalesLookupsTest, CommissionByCategoryParentsDatesAndMode)
{
    struct Case {
        const char *name;
        std::vector<const char *> rows;
        bool on;
        const char *group;
        // 0 takes the direct factor, 1 the indirect one and 2 gives no commission.
        int mode;
        const char *expected;
    };
    // Set on VIDRIO while the product is in VIDRIO:TEMPLADO, so it is found only by going up to
    // the parent category. Its factors turn 5 into 5 x 1 = 5 direct and 5 x 0.5 = 2.5 indirect.
    const char *parent = "INSERT INTO Comisiones (Empresa, GrupoComision, CategoriaProducto, Comision, FactorDirecto, "
                         "FactorIndirecto) VALUES (1, 'G1', 'VIDRIO', 5, 1, 0.5)";
    // The category's own row replaces the parent's and is not added to it: 7 x 1.5 = 10.5. Where
    // the company has commissions off, the group is empty or unknown, the dates do not fit or the
    // product allows none, the result is 0 and not an error.
    const Case cases[] = {
        {"the parent category, direct", {parent}, true, "G1", 0, "5"},
        {"indirect", {parent}, true, "G1", 1, "2.5"},
        {"exempt", {parent}, true, "G1", 2, "0"},
        {"commissions off", {parent}, false, "G1", 0, "0"},
        {"no group", {parent}, true, "", 0, "0"},
        {"another group", {parent}, true, "G2", 0, "0"},
        {"the category's own row first",
            {parent,
                "INSERT INTO Comisiones (Empresa, GrupoComision, CategoriaProducto, Comision, FactorDirecto) VALUES "
                "(1, 'G1', 'VIDRIO:TEMPLADO', 7, 1.5)"},
            true, "G1", 0, "10.5"},
        {"a row out of its dates",
            {"INSERT INTO Comisiones (Empresa, GrupoComision, CategoriaProducto, Comision, FechaInicio) VALUES (1, "
             "'G1', 'VIDRIO', 5, '2026-04-01')"},
            true, "G1", 0, "0"},
        {"a product without commission", {parent, "UPDATE Productos SET PermiteComision = 0"}, true, "G1", 0, "0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Needed here for the products too: the last case turns off their commission flag.
        reset();
        for (const char *row : c.rows)
            exec(row);
        TSalesLookupSettings settings;
        settings.CalculoComisiones = c.on;
        TkvVentasBuscarComision lookup(nullptr, m_conn.get(), 1, settings);
        EXPECT_EQ(lookup.Execute(QString::fromLatin1(c.group), c.mode, QStringLiteral("P001"), kDate), C(c.expected));
    }
}

// The VAT rate is found by name under any regime, but the surcharge of 5.2 comes out only for
// regime 1. The name is compared without regard to case.
TEST_F(SalesLookupsTest, SurchargeOnlyForRegimeOne)
{
    exec("INSERT INTO TiposIVA (Empresa, Nombre, IVA, RE) VALUES (1, 'GENERAL', 21, 5.2)");
    struct Case {
        int regime;
        const char *type;
        // False for an empty or unknown type; both rates must then be zero.
        bool found;
        const char *iva;
        const char *re;
    };
    const Case cases[] = {
        {0, "GENERAL", true, "21", "0"},
        {1, "general", true, "21", "5.2"},
        {2, "GENERAL", true, "21", "0"},
        {1, "", false, "0", "0"},
        {1, "OTRO", false, "0", "0"},
    };
    TkvVentasBuscarIVA lookup(nullptr, m_conn.get(), 1);
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.regime).arg(QLatin1String(c.type)).toStdString());
        // Started at 99, a value no case expects, so a result of zero proves that the look-up
        // wrote it, also when it found nothing.
        Currency iva = C("99"), re = C("99");
        EXPECT_EQ(lookup.Execute(c.regime, QString::fromLatin1(c.type), iva, re), c.found);
        EXPECT_EQ(iva, C(c.iva));
        EXPECT_EQ(re, C(c.re));
    }
}

// Withholding applies only to the bases whose VAT type asks for it, so a base has to pick up the
// flag of its type when it is added.
TEST_F(SalesLookupsTest, TotalsTakeTheWithholdingFlagOfTheVatType)
{
    // OTRA carries the flag but belongs to company 2, so the totals of company 1 must not see it.
    exec("INSERT INTO TiposIVA (Empresa, Nombre, IVA, RE, RetencionIRPF) VALUES (1, 'PROF', 21, 0, 1), "
         "(1, 'GENERAL', 21, 0, 0), (2, 'OTRA', 21, 0, 1)");
    TTotalesFra totals(m_conn.get(), 1);
    // The sum of the three bases of 100 added below.
    totals.NetAmount = C("300");
    ASSERT_TRUE(totals.Bases.AddBase(QStringLiteral("PROF"), true, C("100"), C("21"), C("0"), C("121")));
    // The VAT amount of 10 is not 21 % of the base. It is taken as given, which the total at the
    // end confirms.
    ASSERT_TRUE(totals.Bases.AddBase(QStringLiteral("GENERAL"), true, C("100"), C("10"), C("0"), C("110")));
    ASSERT_TRUE(totals.Bases.AddBase(QStringLiteral("OTRA"), true, C("100"), C("0"), C("0"), C("100")));
    EXPECT_TRUE(totals.Bases.GetItem(0).Retencion);
    EXPECT_FALSE(totals.Bases.GetItem(1).Retencion);
    EXPECT_FALSE(totals.Bases.GetItem(2).Retencion); // of another company
    // 15 % of the PROF base of 100 alone gives 15; on the whole net amount it would be 45.
    totals.SetRetentionPercent(C("15"));
    EXPECT_EQ(totals.GetRetention(), C("15"));
    // 300 net plus 21 and 10 of VAT, less the 15 withheld: 316.
    EXPECT_EQ(totals.GetTotal(), C("316"));
}

// ---------------------------------------------------------------------------
// Work centres, tax identifiers, invoice lines

TEST_F(SalesLookupsTest, WorkCentreDefaults)
{
    // The master components ask through the master data's ask, as the
    // program's windows give it.
    const test::AreaServiceScope ask(&TMasterDataServices::ask, WindowAsk());
    exec("INSERT INTO Centros (Empresa, Codigo, Almacen, Serie) VALUES (1, 'C1', 'A1', 2)");
    TkvBuscarDatosCentro centre(nullptr, m_conn.get(), 1);
    // The stored code is C1, so the search does not depend on case.
    centre.Centro = QStringLiteral("c1");
    ASSERT_TRUE(centre.Execute(false));
    EXPECT_EQ(centre.Serie, 2);
    EXPECT_EQ(centre.Almacen, QStringLiteral("A1"));

    // A blank centre is not an error: even with the messages asked for it returns false without
    // throwing. It also clears the warehouse found before, so no old value stays in use.
    centre.Centro = QStringLiteral("  ");
    EXPECT_FALSE(centre.Execute(true));
    EXPECT_TRUE(centre.Almacen.isEmpty());

    TfwScriptedMessages messages;
    centre.Centro = QStringLiteral("NADA");
    // With false the missing centre is reported by the result alone, and no message is shown.
    EXPECT_FALSE(centre.Execute(false));
    EXPECT_TRUE(messages.messages.isEmpty());
    // With true the same missing centre first shows a warning and then aborts, so the code after
    // the call does not run.
    EXPECT_THROW(centre.Execute(true), EAbort);
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(messages.messages.first().text, QStringLiteral("La clave \"NADA\" no existe en la tabla \"Centros\"."));
    EXPECT_EQ(messages.messages.first().type, mtWarning);
}

// The result tells whether other customers share the identifier; whether the user wants to see
// them changes only the opening of the window.
TEST_F(SalesLookupsTest, DuplicatedTaxIdentifier)
{
    // Customer 3 is left out, so it must not appear in the codes found.
    exec("UPDATE Clientes SET NIF = 'B123' WHERE Codigo IN (1, 2)");
    QList<QVariant> opened;
    // Notes each opening in place of showing a window, so the test can count them and read the
    // key.
    const TfwModuleWindowOpener previous
        = SetModuleWindowOpener([&opened](const QString &className, const QVariant &key, bool) {
              opened << QVariant(QVariantList {className, key});
              return QVariant();
          });
    TkvBuscarNIFDuplicado lookup(nullptr, m_conn.get(), 1);
    // The second argument is the customer being edited, who is not a duplicate of himself: of 1
    // and 2 only 2 is left. The empty ask lets the search run without a question.
    EXPECT_TRUE(lookup.Execute(QStringLiteral("b123 "), 1, TfwAsk()));
    EXPECT_EQ(lookup.Codigos, QList<int>({2}));
    // A code of 0 leaves nobody out, so both customers come back.
    EXPECT_TRUE(lookup.Execute(QStringLiteral("B123"), 0, TfwAsk()));
    EXPECT_EQ(lookup.Codigos, QList<int>({1, 2}));
    EXPECT_FALSE(lookup.Execute(QStringLiteral("X999"), 0, TfwAsk()));
    // An empty identifier is never a duplicate, or customers without one would be reported for
    // each other.
    EXPECT_FALSE(lookup.Execute(QString(), 0, TfwAsk()));
    {
        TfwScriptedMessages messages;
        messages.answer(TfwScriptedMessages::result(mrNo));
        // True although the answer is No: the duplicates exist, and No only keeps the window
        // closed.
        EXPECT_TRUE(lookup.Execute(QStringLiteral("B123"), 1, WindowAsk()));
        ASSERT_EQ(messages.texts(),
            QStringList {QStringLiteral("Ya Existen otros Registros con este mismo número de NIF ¿Desea verlos?")});
        EXPECT_TRUE(opened.isEmpty());
        messages.answer(TfwScriptedMessages::result(mrYes));
        EXPECT_TRUE(lookup.Execute(QStringLiteral("B123"), 1, WindowAsk()));
    }
    // Before the ASSERT, which would leave the test at once with the recording opener still in
    // place and its list gone.
    SetModuleWindowOpener(previous);
    // One opening for the two questions: only the Yes led to the window.
    ASSERT_EQ(opened.size(), 1);
    const QVariantList call = opened.first().toList();
    EXPECT_EQ(call.at(0).toString(), QStringLiteral("TkvVE010"));
    // The window gets a field and a value to filter by, not the list of codes, so it shows each
    // customer with that identifier, the edited one included.
    const QVariantMap filter = call.at(1).toMap();
    EXPECT_EQ(filter.value(QStringLiteral("Campo")).toString(), QStringLiteral("NIF"));
    EXPECT_EQ(filter.value(QStringLiteral("Valor")).toString(), QStringLiteral("B123"));
}

// An invoice has no lines of its own here: they are those of the delivery notes linked to it in
// FacturasVentasAlba.
TEST_F(SalesLookupsTest, LinesOfAnInvoice)
{
    // The notes and lines are inserted out of order, so a sorted result cannot come from the order
    // of insertion. Company 2 repeats the numbers F1 and A1, which shows whether the company is
    // part of the join.
    s_db->exec(QStringLiteral("DELETE FROM FacturasVentasAlba; DELETE FROM AlbaranesVentasLin; "
                              "INSERT INTO FacturasVentasAlba (Empresa, Numero, NumAlbaran) VALUES "
                              "(1, 'F1', 'A2'), (1, 'F1', 'A1'), (1, 'F2', 'A3'), (2, 'F1', 'A1'); "
                              "INSERT INTO AlbaranesVentasLin (Empresa, Numero, Linea, Producto) VALUES "
                              "(1, 'A1', 2, 'P2'), (1, 'A1', 1, 'P1'), (1, 'A2', 1, 'P3'), (1, 'A3', 1, 'P4'), "
                              "(2, 'A1', 1, 'X')"));
    TqcFacturasVentasLineas lines(nullptr, m_conn.get(), 1);
    // The lines are read only if the query opened with rows, hence ASSERT.
    ASSERT_TRUE(lines.Open(QStringLiteral("F1")));
    QStringList seen;
    for (lines.Query()->First(); !lines.Query()->Eof(); lines.Query()->Next())
        seen << lines.Query()->FieldByName(QStringLiteral("NumAlbaran"))->AsString() + u'/'
                + lines.Query()->FieldByName(QStringLiteral("Producto"))->AsString();
    // Sorted by delivery note and then by line. P4 belongs to F2 and X to company 2, so neither
    // appears.
    EXPECT_EQ(seen, QStringList({"A1/P1", "A1/P2", "A2/P3"}));
    // An invoice without linked delivery notes gives false, not an error.
    EXPECT_FALSE(lines.Open(QStringLiteral("F9")));
}

} // namespace
} // namespace talvo
