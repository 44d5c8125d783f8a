// The kit components of a quote or order line: the offered copy of the
// kit's definition, restricted components and kits, the refusal once a
// production order exists, component numbering and the totals.
#include <gtest/gtest.h>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "platform/core/FormatFloat.h"
#include "platform/dataset/core/DataSet.h"
#include "sales/SalesKitComponents.h"
#include "sales/SalesTexts.h"
#include "sales/dmDocumentosVentas.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/sales/SalesControllerSupport.h"
#include "tests/support/CurrencyLiteral.h"
#include "tests/support/MasterDataBuilders.h"

namespace talvo::sales {
namespace {

using testsupport::C;

// Each test opens its own TSalesKitComponents on a document line, drives it through Load, the copy
// or a manual Append, and then compares the dataset, the stored rows and the message bar texts
// with fixed values. The database and its master data are built once for the suite, while SetUp
// rebuilds the documents before each test, so no test may change a product, price or kit
// definition that another one reads.
class SalesKitComponentsTest : public test::DataConnectionTest<SalesKitComponentsTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("sales_kit_components"),
            QStringLiteral("INSERT INTO TiposIVA (Empresa, Nombre, IVA, RE) VALUES (1, 'GENERAL', 21, 0);"
                           "INSERT INTO ClientesPrecios (Empresa, Cliente, Producto, Precio, Dto1) VALUES"
                           " (1, 1, 'C3', 4.5, 10)"));
        test::writeCustomer(*s_db, test::FxMasterCustomer {});
        // The kits cost nothing themselves, so amounts in the totals come from the components. C3
        // belongs to neither kit and serves for the component added by hand.
        const std::pair<const char *, const char *> products[]
            = {{"KIT", "0"}, {"KITR", "0"}, {"C1", "5"}, {"C2", "7"}, {"C3", "6"}};
        for (const auto &[code, price] : products)
            test::writeProduct(*s_db,
                test::FxProduct {.code = QString::fromLatin1(code),
                    .standardCost = QStringLiteral("3"),
                    .salesPrice = QString::fromLatin1(price)});
        // Restriction is set at two levels: KIT is open but its component C2 is restricted,
        // whereas KITR is restricted as a product although its only component is not.
        s_db->exec(QStringLiteral(
            "UPDATE Productos SET AccesoRestringido = 1 WHERE Codigo = 'KITR';"
            "INSERT INTO ProductosConjuntos (Empresa, Conjunto, Linea, Elemento, Cantidad, AccesoRestringido,"
            " Imprimir, Explosionar) VALUES (1, 'KIT', 10000, 'C1', 2, 0, 1, 0), (1, 'KIT', 20000, 'C2', 1, 1, 1, 0),"
            " (1, 'KITR', 10000, 'C1', 1, 0, 1, 0)"));
    }

    void SetUp() override
    {
        test::DataConnectionTest<SalesKitComponentsTest>::SetUp();
        s_db->exec(QStringLiteral("DELETE FROM DocumentosVentasLinComponentes; DELETE FROM DocumentosVentasLin;"
                                  " DELETE FROM DocumentosVentasCab"));
        for (const auto &[numero, estado] : {std::pair {"K1", 0}, std::pair {"K2", 1}}) {
            test::FxSalesHeader h;
            h.kind = test::FxSalesKind::Order;
            h.numero = QString::fromLatin1(numero);
            h.estado = estado;
            test::writeSalesDocument(*s_db, h,
                {LineOf(10000, QStringLiteral("KIT")), LineOf(20000, QStringLiteral("KITR")),
                    LineOf(30000, QStringLiteral("KIT"))});
        }
        s_db->exec(QStringLiteral("UPDATE DocumentosVentasLin SET NumeroOP = 'OP1' WHERE Linea = 30000"));
    }

    // The callback captures the fixture, so the returned object must not outlive the test. Every
    // controller made in a test writes to the same messageBar.
    std::unique_ptr<TSalesKitComponents> kit(bool right)
    {
        TSalesKitSettings settings;
        settings.AccesoAreasRestingidas = right;
        settings.TipoCalculoMArgen = 1;
        auto k = std::make_unique<TSalesKitComponents>(nullptr, m_conn.get(), 1, settings);
        k->OnMessageBar = [this](const QString &text) { messageBar << text; };
        return k;
    }

    // Rows are read without a document filter, so an expected list also proves that no other order
    // received components. Callers that take the last row depend on the ORDER BY.
    QStringList stored()
    {
        return testsupport::QueryRows(s_db->connection(),
            QStringLiteral("SELECT Linea, LineaComponente, Producto, Cantidad, AccesoRestringido"
                           " FROM DocumentosVentasLinComponentes ORDER BY Linea, LineaComponente"));
    }

    QStringList messageBar;
};

TEST_F(SalesKitComponentsTest, CopyOfferedOnlyForAnOpenKitLineWithoutComponents)
{
    auto k = kit(true);
    ASSERT_TRUE(k->Load(sdkOrder, QStringLiteral("K1"), 10000));
    EXPECT_EQ(k->CopyOfferText(), QStringLiteral("¿Desea copiar los componentes del conjunto: KIT?"));
    k->CopyKitDefinition();
    // The kit's own line numbers and quantities per kit.
    EXPECT_EQ(stored(), (QStringList {QStringLiteral("10000|10000|C1|2|0"), QStringLiteral("10000|20000|C2|1|1")}));
    // Quantity by product price: 2 x 5 = 10 for C1 and 1 x 7 = 7 for C2.
    EXPECT_EQ(test::ColumnValues(k->Componentes->DataSet(), QStringLiteral("Importe")),
        (QStringList {QStringLiteral("10"), QStringLiteral("7")}));
    // A price chosen from the customer's history: unit, price and discounts.
    k->Componentes->DataSet()->First();
    k->ApplyPriceChoice({{QStringLiteral("UnidadMedida"), QString()},
        {QStringLiteral("PrecioVenta"), QStringLiteral("8")}, {QStringLiteral("DtoLinea1"), QStringLiteral("50")},
        {QStringLiteral("DtoLinea2"), QStringLiteral("0")}, {QStringLiteral("DtoLinea3"), QStringLiteral("0")}});
    // C1 has quantity 2, so 2 x 8 = 16, and the 50% discount leaves 8.
    EXPECT_EQ(k->Componentes->Importe->AsCurrency(), C("8"));
    k->Componentes->Post();
    // Components there now: no second offer.
    EXPECT_FALSE(kit(true)->Load(sdkOrder, QStringLiteral("K1"), 10000));
    // Historical document, production order: no offer.
    EXPECT_FALSE(kit(true)->Load(sdkOrder, QStringLiteral("K2"), 10000));
    EXPECT_FALSE(kit(true)->Load(sdkOrder, QStringLiteral("K1"), 30000));
}

TEST_F(SalesKitComponentsTest, RestrictedComponentsHiddenAndLeftOutOfTheTotals)
{
    {
        // The first controller copies both components and is destroyed at the end of the block;
        // the one without the right then loads the stored rows. With a cost of 3 per unit, the
        // full cost is (2 + 1) x 3 = 9.
        auto k = kit(true);
        k->Load(sdkOrder, QStringLiteral("K1"), 10000);
        k->CopyKitDefinition();
        const TKitSummary all = k->CalculateTotals();
        EXPECT_EQ(all.Componentes, 2);
        EXPECT_EQ(all.Importe, C("17"));
        EXPECT_EQ(all.Coste, C("9"));
    }
    auto k = kit(false);
    EXPECT_FALSE(k->Load(sdkOrder, QStringLiteral("K1"), 10000));
    EXPECT_EQ(
        test::ColumnValues(k->Componentes->DataSet(), QStringLiteral("Producto")), QStringList {QStringLiteral("C1")});
    const TKitSummary visible = k->CalculateTotals();
    EXPECT_EQ(visible.Componentes, 1);
    EXPECT_EQ(visible.Importe, C("10"));
    EXPECT_EQ(visible.Coste, C("6"));
    // The margin is taken over cost, as selected by TipoCalculoMArgen = 1: (10 - 6) / 6 =
    // 66.6667%. Over the sale amount it would be 40%.
    EXPECT_EQ(k->TotalsText(),
        QStringLiteral("Total Líneas Importe Venta: ") + FormatFloat(QStringLiteral("#,##0.00"), 10)
            + QStringLiteral("\nTotal Líneas Importe Coste: ") + FormatFloat(QStringLiteral("#,##0.00"), 6)
            + QStringLiteral("\n\nMargen: ") + FormatFloat(QStringLiteral("#,##0.00"), 66.6667));

    // A component added by hand follows the hidden one's number.
    k->Componentes->Append();
    k->Componentes->Producto->setAsString(QStringLiteral("C3"));
    // The customer's own price of 4.5 and discount of 10 win over the product's sales price of 6.
    EXPECT_EQ(k->Componentes->PrecioVenta->AsCurrency(), C("4.5"));
    EXPECT_EQ(k->Componentes->Dto->AsCurrency(), C("10"));
    k->Componentes->Post();
    // Hidden C2 already holds number 20000, so the new row must get 30000; numbering by the
    // visible rows alone would collide with it. The quantity stays 0 because nothing sets it.
    EXPECT_EQ(stored().last(), QStringLiteral("10000|30000|C3|0|0"));

    // A restricted kit shows nothing to a user without the right.
    EXPECT_TRUE(messageBar.isEmpty());
    k->Lin->Next();
    EXPECT_EQ(messageBar, QStringList {TSalesKitComponents::RestrictedText});
    EXPECT_FALSE(k->Componentes->Active());
}

TEST_F(SalesKitComponentsTest, FirstComponentAndTheProductionOrderRefusal)
{
    auto k = kit(true);
    // K2 gets no copy offer, yet a component can still be added by hand. With no rows there,
    // numbering starts at 10000.
    k->Load(sdkOrder, QStringLiteral("K2"), 10000);
    k->Componentes->Append();
    k->Componentes->Producto->setAsString(QStringLiteral("C1"));
    k->Componentes->Post();
    EXPECT_EQ(stored(), QStringList {QStringLiteral("10000|10000|C1|0|0")});
    EXPECT_THROW(k->Componentes->Producto->setAsString(QStringLiteral("NOEXISTE")), MessageError);
    k->Componentes->Cancel();

    auto op = kit(true);
    op->Load(sdkOrder, QStringLiteral("K1"), 30000);
    // The refusal comes at Append, before a product can be entered. The user's text travels
    // through OnMessageBar, not in the exception.
    EXPECT_THROW(op->Componentes->Append(), EAbort);
    EXPECT_EQ(messageBar, QStringList {TSalesKitComponents::ProductionOrderText});
}

} // namespace
} // namespace talvo::sales
