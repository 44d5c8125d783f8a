// The product rules of a quote or order line: what a product copies into
// the line, its VAT by the header's regime, price and discounts from the
// price search, a typed margin, the manual cost and the customer's own
// product references.
#include <gtest/gtest.h>

#include <functional>

#include "framework/data/fwExceptions.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/util/fwModuleOpener.h"
#include "platform/dataset/core/DataSet.h"
#include "sales/SalesLineRules.h"
#include "sales/dmDocumentosVentas.h"
#include "sales/kvDocumentosVentas.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/sales/SalesControllerSupport.h"
#include "tests/support/CurrencyLiteral.h"
#include "tests/support/MasterDataBuilders.h"

namespace talvo::sales {
namespace {

using testsupport::C;

// P001 sells at 10 with a special VAT type and a customer reference of
// customer 1; P002 is known to customer 1 as "SU-P2"; P0 has no price.
const char *const kProductFixture
    = "INSERT INTO Clientes (Empresa, Codigo, Nombre) VALUES (1, 1, 'Cliente Uno');"
      "INSERT INTO TiposIVA (Empresa, Nombre, IVA, RE) VALUES (1, 'GENERAL', 21, 5.2), (1, 'REDUCIDO', 10, 1.4);"
      "INSERT INTO ClientesPrecios (Empresa, Cliente, Producto, ReferenciaCliente) VALUES"
      " (1, 1, 'P001', 'SU-P1'), (1, 1, 'P002', 'SU-P2')";

// Headers opened through newLine and the production order use this fixed day. It lies inside the
// promotion period of 1 to 31 March 2026, so moving it out of that month would break the promotion
// test.
const QDate kProductDate(2026, 3, 15);

// The products, VAT types and two customer references are written once and shared by the tests
// through s_db, while documents and promotions are cleared before each one. A test may therefore
// add orders, promotions or references, but a change to a product or a VAT type would leak into
// the tests after it.
class SalesLineProductTest : public test::DataConnectionTest<SalesLineProductTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("sales_line_product"), QString::fromUtf8(kProductFixture));
        // The four products differ in code, name and price. Cost 4 and price 10 are the figures
        // behind the margin, discount and amount results further down.
        for (const char *code : {"P001", "P002", "P003", "P0"}) {
            test::FxProduct product;
            product.code = QString::fromLatin1(code);
            product.name = QStringLiteral("Producto ") + product.code;
            product.standardCost = QStringLiteral("4");
            product.salesPrice = product.code == QStringLiteral("P0") ? QStringLiteral("0") : QStringLiteral("10");
            test::writeProduct(*s_db, product);
        }
        // PB exists in the table but is blocked, so refusing it takes another path than refusing a
        // code that isn't there.
        test::FxProduct blocked;
        blocked.code = QStringLiteral("PB");
        blocked.blocked = true;
        test::writeProduct(*s_db, blocked);
        // There is no WHERE, so this has to come after the last product is written. The special
        // type differs from GENERAL on purpose: a line shows REDUCIDO only if the regime or the
        // user chose it.
        s_db->exec(QStringLiteral("UPDATE Productos SET TipoIVAEspecial = 'REDUCIDO', PesoBruto = 2.5,"
                                  " UnidadMedidaBase = 'UD'"));
    }

    // Tests that loop over cases also call this by hand, because the framework runs it once per
    // test and not once per case.
    void SetUp() override
    {
        test::DataConnectionTest<SalesLineProductTest>::SetUp();
        // References other than the two of the fixture go, which removes what a test has saved for
        // the customer. The two that stay are inserted only once for the whole suite.
        s_db->exec(QStringLiteral("DELETE FROM DocumentosVentasLin; DELETE FROM DocumentosVentasCab; "
                                  "DELETE FROM ClientesPrecios WHERE ReferenciaCliente NOT IN ('SU-P1', 'SU-P2'); "
                                  "DELETE FROM Promociones; DELETE FROM PromocionesProductos; "
                                  "DELETE FROM DocumentosVentasLinComponentes"));
    }

    // Margin type 1 is a markup on cost: 50 % on a cost of 4 gives 6. The environment is returned
    // by value, so a test can alter its own copy before passing it to newLine.
    static TSalesDocumentEnvironment environment()
    {
        TSalesDocumentEnvironment env = TestEnvironment();
        env.Settings.TipoCalculoMArgen = 1;
        return env;
    }

    // Opens an order on the fixed date with a new line ready to be filled in. The regime, the
    // environment and the extra SQL for the header are the parts a test may vary; the tests don't
    // delete the returned controller.
    TpcEdicionDocumentosVentas *newLine(
        int regime = 0, const TSalesDocumentEnvironment &env = environment(), const QString &headerSql = QString())
    {
        test::FxSalesHeader header;
        header.fecha = kProductDate;
        header.regimenIVA = regime;
        return OpenOrderWithNewLine(*s_db, m_owner.get(), m_conn.get(), env, &card, header, headerSql);
    }

    // Answers are queued here before the change that asks the question, and texts() gives back the
    // questions that were shown.
    TfwScriptedMessages messages;
    // Controllers receive its address, so it belongs to the fixture and not to newLine, where it
    // would be gone on return.
    FakeSalesCard card;
};

TEST_F(SalesLineProductTest, NewProductFillsTheLineAndPricesIt)
{
    TpcEdicionDocumentosVentas *c = newLine();
    TdcDocumentosVentasLin &lin = *c->Lin;
    // The quantity goes in before the product, so pricing the product also has to produce the
    // amount: 3 x 10 = 30.
    lin.Cantidad->setAsCurrency(C("3"));
    lin.Producto->setAsString(QStringLiteral("P001"));

    EXPECT_EQ(lin.Descripcion->AsString(), QStringLiteral("Producto P001"));
    // Regime 0 takes the general type although the product has REDUCIDO as its special one. The
    // price with VAT follows from it: 10 x 1.21 = 12.1.
    EXPECT_EQ(lin.TipoIVA->AsString(), QStringLiteral("GENERAL"));
    EXPECT_EQ(lin.IVA->AsCurrency(), C("21"));
    EXPECT_EQ(lin.PrecioVenta->AsCurrency(), C("10"));
    EXPECT_EQ(lin.PrecioVentaConIVA->AsCurrency(), C("12.1"));
    EXPECT_EQ(lin.CodigoClienteProducto->AsString(), QStringLiteral("SU-P1"));
    EXPECT_DOUBLE_EQ(lin.PesoBruto->AsFloat(), 2.5);
    EXPECT_EQ(lin.Importe->AsCurrency(), C("30"));
    EXPECT_EQ(c->ProductoAnterior, QStringLiteral("P001"));
}

TEST_F(SalesLineProductTest, UnknownOrBlockedProductsAndUnknownUnitsAreRefused)
{
    TpcEdicionDocumentosVentas *c = newLine();
    TdcDocumentosVentasLin &lin = *c->Lin;
    // The exception type tells the two refusals apart: a missing record here, a stop with a
    // message for the blocked product. Neither may leave its code in the field.
    EXPECT_THROW(lin.Producto->setAsString(QStringLiteral("NADA")), EfwDCRecordNotFound);
    EXPECT_THROW(lin.Producto->setAsString(QStringLiteral("PB")), EStop);
    EXPECT_TRUE(lin.Producto->AsString().isEmpty());

    lin.Producto->setAsString(QStringLiteral("P001"));
    // UD came from the product's base unit when P001 was applied, and the refused unit must not
    // replace it.
    EXPECT_THROW(lin.UnidadMedida->setAsString(QStringLiteral("PALET")), EfwDCRecordNotFound);
    EXPECT_EQ(lin.UnidadMedida->AsString(), QStringLiteral("UD"));
}

TEST_F(SalesLineProductTest, RegimeGivesTheVATTypeAndOnlyRegimeOneTheSurcharge)
{
    struct Case {
        int regime;
        const char *tipoIVA;
        const char *iva, *re;
    };
    // Regimes 0 and 1 share the general type and differ in the surcharge. Regime 3 takes the
    // product's special type, and its surcharge stays 0 even though REDUCIDO carries 1.4 in the
    // table. Regimes 2 and 7 leave the type empty and both rates at zero.
    const Case cases[] = {
        {0, "GENERAL", "21", "0"},
        {1, "GENERAL", "21", "5.2"},
        {3, "REDUCIDO", "10", "0"},
        {2, "", "0", "0"},
        {7, "", "0", "0"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.regime);
        // Clears the order of the previous case before newLine writes another.
        SetUp();
        TpcEdicionDocumentosVentas *c = newLine(k.regime);
        c->Lin->Producto->setAsString(QStringLiteral("P001"));
        EXPECT_EQ(c->Lin->TipoIVA->AsString(), QString::fromLatin1(k.tipoIVA));
        EXPECT_EQ(c->Lin->IVA->AsCurrency(), C(k.iva));
        EXPECT_EQ(c->Lin->RE->AsCurrency(), C(k.re));
    }
}

TEST_F(SalesLineProductTest, SameProductAgainKeepsDescriptionAndVATTypeButIsPricedAgain)
{
    TpcEdicionDocumentosVentas *c = newLine();
    TdcDocumentosVentasLin &lin = *c->Lin;
    lin.Producto->setAsString(QStringLiteral("P001"));
    // The three typed values differ from what P001 supplies, so the checks can tell a kept value
    // from one copied again.
    lin.Descripcion->setAsString(QStringLiteral("Texto del usuario"));
    lin.TipoIVA->setAsString(QStringLiteral("REDUCIDO"));
    lin.PrecioVenta->setAsCurrency(C("7"));

    // Assigning the code the field already holds still runs the product rules: the price goes from
    // 7 back to 10, while the text and the VAT type survive.
    lin.Producto->setAsString(QStringLiteral("P001"));

    EXPECT_EQ(lin.Descripcion->AsString(), QStringLiteral("Texto del usuario"));
    EXPECT_EQ(lin.TipoIVA->AsString(), QStringLiteral("REDUCIDO"));
    EXPECT_EQ(lin.IVA->AsCurrency(), C("10"));
    EXPECT_EQ(lin.PrecioVenta->AsCurrency(), C("10"));

    // Another product copies its own data.
    lin.Producto->setAsString(QStringLiteral("P002"));
    EXPECT_EQ(lin.Descripcion->AsString(), QStringLiteral("Producto P002"));
    EXPECT_EQ(lin.TipoIVA->AsString(), QStringLiteral("GENERAL"));
}

TEST_F(SalesLineProductTest, ZeroPriceKeepsTheTypedPriceWhileDiscountsAreReplaced)
{
    TpcEdicionDocumentosVentas *c = newLine();
    TdcDocumentosVentasLin &lin = *c->Lin;
    // These are typed before any product is chosen. P0 has price 0, which doesn't overwrite the 7,
    // whereas the discounts found for it, both zero, do replace the 5 and the 2.
    lin.PrecioVenta->setAsCurrency(C("7"));
    lin.DtoLinea1->setAsCurrency(C("5"));
    lin.DtoCantidad->setAsCurrency(C("2"));

    lin.Producto->setAsString(QStringLiteral("P0"));

    EXPECT_EQ(lin.PrecioVenta->AsCurrency(), C("7"));
    EXPECT_EQ(lin.DtoLinea1->AsCurrency(), C("0"));
    EXPECT_EQ(lin.DtoCantidad->AsCurrency(), C("0"));
}

TEST_F(SalesLineProductTest, PromotionSetsQuantitiesWithoutTheQuantityRules)
{
    // The promotion gives 1 free unit for every 10 ordered and has no minimum order. Its own price
    // of 6 is there to show that it does not reach the line.
    s_db->exec(QStringLiteral(
        "INSERT INTO Promociones (Empresa, Codigo, Descripcion, FechaInicio, FechaFin, UnidadesPedidoMinimo,"
        " TipoPromocion, Precio, Dto1, Clientes, Estado, UnidadesCalculoSinCargo, UnidadesSinCargo,"
        " MostrarMensajeAviso, FechaCreado, FechaModificado) VALUES"
        " (1, 'TODOS', 'Para todos', '2026-03-01', '2026-03-31', 0, 1, 6, 0, 0, 0, 10, 1, 1, now(), now());"
        "INSERT INTO PromocionesProductos (Empresa, Codigo, Producto, FechaCreado) VALUES (1, 'TODOS', 'P003', "
        "now())"));
    TSalesDocumentEnvironment env = environment();
    // Set in this test's copy of the environment, before the controller is created with it.
    env.Settings.Lookup.PromocionesVentasActivas = true;
    TpcEdicionDocumentosVentas *c = newLine(0, env);
    TdcDocumentosVentasLin &lin = *c->Lin;
    lin.Cantidad->setAsCurrency(C("25"));

    lin.Producto->setAsString(QStringLiteral("P003"));

    EXPECT_EQ(lin.CodPromocion->AsString(), QStringLiteral("TODOS"));
    // 25 units hold two full tens, so 2 free units are added: 25 + 2 = 27. The units and both
    // quantities to send are raised with it.
    EXPECT_EQ(lin.Cantidad->AsCurrency(), C("27"));
    EXPECT_EQ(lin.Unidades->AsCurrency(), C("27"));
    EXPECT_EQ(lin.CantAEnviar->AsCurrency(), C("27"));
    EXPECT_EQ(lin.UnidadesAEnviar->AsCurrency(), C("27"));
    // The quantity rule would have made it follow Cantidad.
    EXPECT_EQ(lin.CantAFacturar->AsCurrency(), C("25"));
    // Free units only: the price is the tariff's.
    EXPECT_EQ(lin.PrecioVenta->AsCurrency(), C("10"));
}

TEST_F(SalesLineProductTest, TypedMarginPricesTheLineOrBecomesTheFirstDiscount)
{
    // Cost 4 and price 10: a 50 % markup gives 6, below the price, so the
    // price stays and 40 % comes off; 200 % gives 12, above it.
    struct Case {
        const char *margin;
        double cotizacion;
        const char *price, *dto1;
    };
    // With 200 % the price is 4 x 3 = 12, and at a rate of 0.8 it becomes 12 / 0.8 = 15. With 60 %
    // the target is 6.4, below 10, so the price stays and the discount is 1 - 6.4 / 10 = 36 %.
    const Case cases[] = {
        {"50", 1, "10", "40"},
        {"200", 1, "12", "0"},
        {"200", 0.8, "15", "0"}, // the price in the document's currency
        {"60", 1, "10", "36"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.margin);
        SetUp();
        // QString::arg writes the number with a decimal point whatever the locale, so 0.8 stays
        // valid in the SQL.
        TpcEdicionDocumentosVentas *c = newLine(
            0, environment(), QStringLiteral("UPDATE DocumentosVentasCab SET Cotizacion = %1").arg(k.cotizacion));
        TdcDocumentosVentasLin &lin = *c->Lin;
        lin.Producto->setAsString(QStringLiteral("P001"));
        // Any other discount left on the line would lower the net price below the one the margin
        // asks for, so the margin has to reset these two to zero.
        lin.DtoLinea2->setAsCurrency(C("3"));
        lin.DtoCliente->setAsCurrency(C("2"));
        // The expected prices all start from a cost of 4. If it differs, the test ends here
        // instead of reporting wrong prices that follow from it.
        ASSERT_EQ(lin.PrecioCosteDL->AsCurrency(), C("4"));

        lin.Margen->setAsCurrency(C(k.margin));

        EXPECT_EQ(lin.PrecioVenta->AsCurrency(), C(k.price));
        EXPECT_EQ(lin.DtoLinea1->AsCurrency(), C(k.dto1));
        EXPECT_EQ(lin.DtoLinea2->AsCurrency(), C("0"));
        EXPECT_EQ(lin.DtoCliente->AsCurrency(), C("0"));
    }
}

TEST_F(SalesLineProductTest, MarginOnSaleAboveAHundredIsStopped)
{
    TSalesDocumentEnvironment env = environment();
    // Type 2 measures the margin on the sale price. The price would be cost / (1 - margin), which
    // has no value at 100 %, so 100 itself is already refused.
    env.Settings.TipoCalculoMArgen = 2;
    TpcEdicionDocumentosVentas *c = newLine(0, env);
    c->Lin->Producto->setAsString(QStringLiteral("P001"));
    // Read after the product is applied, since the refused value must give way to whatever margin
    // the line had by then.
    const Currency before = c->Lin->Margen->AsCurrency();

    try {
        c->Lin->Margen->setAsCurrency(C("100"));
        FAIL() << "the margin went in";
    } catch (const EStop &e) {
        // The text starts with the field's display label, so it is built from the field and not
        // written out.
        EXPECT_EQ(e.message(),
            c->Lin->Margen->DisplayLabel() + QStringLiteral(": El margen sobre venta no puede ser superior al 100 %"));
    }
    EXPECT_EQ(c->Lin->Margen->AsCurrency(), before);
}

TEST_F(SalesLineProductTest, ManualCostOnlyOnManualLines)
{
    TpcEdicionDocumentosVentas *c = newLine();
    TdcDocumentosVentasLin &lin = *c->Lin;
    lin.Producto->setAsString(QStringLiteral("P001"));
    // While the line has a product its cost comes from that product, so a manual cost is refused
    // and the 4 stays.
    EXPECT_THROW(lin.PrecioCosteManualDL->setAsCurrency(C("3")), EfwDCError);
    EXPECT_EQ(lin.PrecioCosteDL->AsCurrency(), C("4"));

    // Emptying the product turns the same line into a manual one. From then on the typed cost is
    // accepted and feeds the cost amount: 2 x 3 = 6.
    lin.Producto->setAsString(QString());
    lin.Descripcion->setAsString(QStringLiteral("Portes"));
    lin.Cantidad->setAsCurrency(C("2"));
    lin.PrecioCosteManualDL->setAsCurrency(C("3"));
    EXPECT_EQ(lin.PrecioCosteDL->AsCurrency(), C("3"));
    EXPECT_EQ(lin.ImporteCoste->AsCurrency(), C("6"));
}

TEST_F(SalesLineProductTest, CustomerReferenceChangesTheProductWhenConfirmed)
{
    TpcEdicionDocumentosVentas *c = newLine();
    TdcDocumentosVentasLin &lin = *c->Lin;
    lin.Producto->setAsString(QStringLiteral("P001"));

    // The answer must be queued before the assignment, because the question is asked while the
    // field is being set.
    messages.answer(TfwScriptedMessages::result(mrNo));
    // SU-P2 belongs to P002, so typing it on a line of P001 means changing the product. Answering
    // no raises EAbort and leaves P001 in place.
    EXPECT_THROW(lin.CodigoClienteProducto->setAsString(QStringLiteral("SU-P2")), EAbort);
    EXPECT_EQ(lin.Producto->AsString(), QStringLiteral("P001"));

    messages.answer(TfwScriptedMessages::result(mrYes));
    // After a yes the line takes P002 together with its description, just as if the product itself
    // had been typed.
    lin.CodigoClienteProducto->setAsString(QStringLiteral("SU-P2"));
    EXPECT_EQ(lin.Producto->AsString(), QStringLiteral("P002"));
    EXPECT_EQ(lin.Descripcion->AsString(), QStringLiteral("Producto P002"));
    // Two questions, one per attempt. Choosing P001 at the start asked nothing, or the list would
    // be longer.
    ASSERT_EQ(messages.texts(), QStringList(2, QStringLiteral("¿Confirma el cambio de Producto para esta línea?")));
}

TEST_F(SalesLineProductTest, UnknownReferenceOfAProductWithItsOwnIsRefused)
{
    TpcEdicionDocumentosVentas *c = newLine();
    TdcDocumentosVentasLin &lin = *c->Lin;
    lin.Producto->setAsString(QStringLiteral("P001"));
    try {
        // OTRA belongs to no product, so there is nothing to switch to, and P001 already has a
        // reference that it would overwrite. The message names that reference, and the field goes
        // back to it.
        lin.CodigoClienteProducto->setAsString(QStringLiteral("OTRA"));
        FAIL() << "the reference went in";
    } catch (const EStop &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Este producto tiene asignada la referencia de cliente: SU-P1"));
    }
    EXPECT_EQ(lin.CodigoClienteProducto->AsString(), QStringLiteral("SU-P1"));
}

TEST_F(SalesLineProductTest, NewReferenceIsSavedForTheCustomer)
{
    TpcEdicionDocumentosVentas *c = newLine();
    // P003 has no reference for customer 1 in the fixture, which is what allows a new one to be
    // stored.
    c->Lin->Producto->setAsString(QStringLiteral("P003"));
    // The blanks around the text must be trimmed before saving, as the query looks for the exact
    // word. The row is expected right after the assignment, without the line being posted.
    c->Lin->CodigoClienteProducto->setAsString(QStringLiteral(" NUEVA "));
    EXPECT_EQ(CountOf(*s_db,
                  QStringLiteral("SELECT count(*) FROM ClientesPrecios WHERE Cliente = 1 AND Producto = 'P003'"
                                 " AND ReferenciaCliente = 'NUEVA'")),
        1);
}

TEST_F(SalesLineProductTest, LineOfAProductionOrderOrWithComponentsKeepsItsProduct)
{
    test::FxSalesHeader header;
    header.kind = test::FxSalesKind::Order;
    header.numero = QStringLiteral("OP-L");
    header.fecha = kProductDate;
    // Stored lines are needed here, so the document is written directly and the controller is
    // built by hand instead of through newLine.
    test::writeSalesDocument(*s_db, header, {LineOf(10000), LineOf(20000)});
    s_db->exec(QStringLiteral(
        "UPDATE DocumentosVentasLin SET NumeroOP = 'OP-7' WHERE Numero = 'OP-L' AND Linea = 10000;"
        "INSERT INTO DocumentosVentasLinComponentes (Empresa, TipoDoc, Numero, Linea, LineaComponente, Producto)"
        " VALUES (1, 2, 'OP-L', 20000, 1, 'P003')"));
    auto *c = new TpcEdicionDocumentosVentas(m_owner.get(), m_conn.get(), environment());
    c->SetAsk(WindowAsk());
    // The message handler, the document type and the card are set before OpenDocument, which takes
    // the type and the number as its key.
    c->Cab->SetTipoDoc(sdkOrder);
    c->Card = &card;
    c->OpenDocument(QVariantList {sdkOrder, header.numero});
    TdcDocumentosVentasLin &lin = *c->Lin;

    const QString linked
        = QStringLiteral("No es posible modificar este campo porque esta línea esta vinculada con la OP: OP-7");
    // The first line is the one linked to OP-7.
    lin.First();
    lin.Edit();
    // The product and three quantities are guarded by the same rule and give the same message.
    // Each must keep the value it had before the attempt.
    for (dataset::Field *field : QList<dataset::Field *> {lin.Producto, lin.Cantidad, lin.Unidades, lin.CantAEnviar}) {
        SCOPED_TRACE(field->FieldName().toStdString());
        const QVariant before = field->Value();
        try {
            field->setValue(field == lin.Producto ? QVariant(QStringLiteral("P002")) : QVariant(3));
            // ADD_FAILURE records the error and goes on, so the remaining fields are still tried;
            // FAIL would leave the test here.
            ADD_FAILURE() << "the change went in";
        } catch (const EStop &e) {
            EXPECT_EQ(e.message(), linked);
        }
        EXPECT_EQ(field->Value(), before);
    }
    try {
        // Passing true asks about deleting the line, and the message then names its product as
        // well as the production order.
        c->CheckProductionOrderLink(true);
        ADD_FAILURE() << "the deletion was allowed";
    } catch (const EStop &e) {
        EXPECT_EQ(
            e.message(), QStringLiteral("No es posible borrar la línea: P001 porque esta vinculada con la OP: OP-7"));
    }
    // Ends the edit of the linked line before moving to the one with components.
    lin.Cancel();

    lin.Last();
    lin.Edit();
    try {
        // This line has no production order, so the refusal comes from its component row and has
        // its own message.
        lin.Producto->setAsString(QStringLiteral("P002"));
        ADD_FAILURE() << "the product changed";
    } catch (const EStop &e) {
        EXPECT_EQ(e.message(),
            QStringLiteral(
                "No es posible modificar el código del Producto porque la línea ya tiene desglosado los elementos. "));
    }
    EXPECT_EQ(lin.Producto->AsString(), QStringLiteral("P001"));
    // The quantities of a line without production order may change.
    lin.Cantidad->setAsCurrency(C("4"));
    // The quantity to invoice follows the quantity, which shows that the change was accepted and
    // its handlers ran.
    EXPECT_EQ(lin.CantAFacturar->AsCurrency(), C("4"));
}

TEST_F(SalesLineProductTest, PromotionLookupOpensThePromotionCard)
{
    QList<QVariantList> opened;
    // The replacement opens no window and only records the request. It captures the local list by
    // reference, so the previous opener has to be back before this test returns.
    const TfwModuleWindowOpener previous
        = SetModuleWindowOpener([&opened](const QString &className, const QVariant &key, bool modal) {
              opened << QVariantList {className, key, modal};
              return QVariant();
          });
    TpcEdicionDocumentosVentas *c = newLine();
    // SetUp has emptied the promotions table, so the code is accepted here without a matching
    // promotion.
    c->Lin->CodPromocion->setAsString(QStringLiteral("TODOS"));
    FieldAnnexOf(c->Lin->CodPromocion)->ButtonClick();
    // Restored before the assertions, since a failing ASSERT returns at once and would leave the
    // recorder in place for later tests.
    SetModuleWindowOpener(previous);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.at(0).at(0).toString(), QStringLiteral("TkvVE081"));
    EXPECT_EQ(opened.at(0).at(1).toString(), QStringLiteral("TODOS"));
}

// Each guard silences the handlers it lists while its work runs; the same
// change without the guard runs them.
TEST_F(SalesLineProductTest, GuardsSilenceTheirHandlersOnly)
{
    using Lin = TdcDocumentosVentasLin;
    struct Case {
        const char *name;
        TSalesGuard guard;
        // Makes the change; true when the silenced handler ran.
        std::function<bool(TpcEdicionDocumentosVentas &, Lin &)> change;
    };
    // Calls the validation directly with an unknown code. The exception is the proof that it ran;
    // a silenced validation returns quietly.
    const auto validation = [](TpcEdicionDocumentosVentas &c, Lin &) {
        try {
            c.ValidateProductChoice(QStringLiteral("NADA"));
            return false;
        } catch (const EfwDCRecordNotFound &) {
            return true;
        }
    };
    // When the handler runs, the price with VAT becomes 20 x 1.21 = 24.2; when silenced, it does
    // not follow the new price.
    const auto price = [](TpcEdicionDocumentosVentas &, Lin &lin) {
        lin.PrecioVenta->setAsCurrency(C("20"));
        return lin.PrecioVentaConIVA->AsCurrency() == C("24.2");
    };
    // Half off 3 x 10 gives 15 if the amounts are recalculated; otherwise the amount is not 15.
    const auto discount = [](TpcEdicionDocumentosVentas &, Lin &lin) {
        lin.DtoLinea1->setAsCurrency(C("50"));
        return lin.Importe->AsCurrency() == C("15");
    };
    const QList<Case> cases {
        {"a second product validation", TSalesGuard::ValidandoProducto, validation},
        {"validation while a product is applied", TSalesGuard::AplicandoProducto, validation},
        {"price with VAT while the price is recalculated", TSalesGuard::RecalculandoPrecio, price},
        {"price while a product is applied", TSalesGuard::AplicandoProducto, price},
        {"discount while the quantity discount is cleared", TSalesGuard::AnulandoDtoCantidad, discount},
        {"discount while the customer's is copied", TSalesGuard::CopiandoDtoCliente, discount},
        {"amounts while a margin is applied", TSalesGuard::AplicandoMargen, discount},
        {"margin while the amounts are calculated", TSalesGuard::CalculandoImportes,
            [](TpcEdicionDocumentosVentas &, Lin &lin) {
                // A markup of 90 % on a cost of 4 gives 7.6, below the price of 10, so a margin
                // that is applied leaves a discount of 24 %. A silenced one leaves it at zero.
                lin.Margen->setAsCurrency(C("90"));
                return lin.DtoLinea1->AsCurrency() != Currency();
            }},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        // The second pass, without the guard, shows that the change does trigger the handler.
        // Without it, a change that never ran anything would pass as silenced.
        for (const bool guarded : {true, false}) {
            SetUp();
            TpcEdicionDocumentosVentas *c = newLine();
            Lin &lin = *c->Lin;
            lin.Cantidad->setAsCurrency(C("3"));
            lin.Producto->setAsString(QStringLiteral("P001"));
            // The changes are judged against this starting amount, so a line that isn't at 30
            // makes their results meaningless.
            ASSERT_EQ(lin.Importe->AsCurrency(), C("30"));
            bool ran = false;
            if (guarded) {
                // The guard lasts as long as this object, so the change has to run inside the same
                // block.
                const TSalesGuardScope scope(*c, k.guard);
                ran = k.change(*c, lin);
            } else {
                ran = k.change(*c, lin);
            }
            EXPECT_EQ(ran, !guarded) << (guarded ? "with the guard" : "without it");
            // Drops the unsaved line before the next SetUp deletes the documents.
            lin.Cancel();
        }
    }
}

} // namespace
} // namespace talvo::sales
