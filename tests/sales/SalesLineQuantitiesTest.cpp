// The quantity rules of a quote or order line: ordered, delivered and
// invoiced quantities kept in step, credit documents, the unit of measure,
// billing by dimensions with its energy surcharge and the variant selector.
#include <gtest/gtest.h>

#include "framework/data/fwExceptions.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/util/fwModuleOpener.h"
#include "platform/dataset/core/DataSet.h"
#include "sales/dmDocumentosVentas.h"
#include "sales/kvDocumentosVentas.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/sales/SalesControllerSupport.h"
#include "tests/support/CurrencyLiteral.h"
#include "tests/support/MasterDataBuilders.h"

namespace talvo::sales {
namespace {

using dataset::DataSetEvent;
using testsupport::C;

// P001 in units "UD", sold also by "CAJA" of 2; the glass panes are billed
// by square metres (VIDRIO multiples of 10 cm, thickness 4, with energy
// surcharge; VIDRIOMIN at least 0.5 m², VIDRIO0 the same without price),
// CANTO by metres of edge and KILO by weight; VAR has variants.
const char *const kQuantityFixture
    = "INSERT INTO Clientes (Empresa, Codigo, Nombre) VALUES (1, 1, 'Cliente Uno');"
      "INSERT INTO TiposIVA (Empresa, Nombre, IVA, RE) VALUES (1, 'GENERAL', 21, 5.2);"
      "INSERT INTO ProductosUnidadesMed (Empresa, Producto, UnidadMedida, Cantidad, CantPorEnvase) VALUES"
      " (1, 'P001', 'CAJA', 2, 0)";

// The date of each document in these tests. It is fixed, so a look-up that depends on the
// document's date gives the same result on whatever day the tests run.
const QDate kQuantityDate(2026, 3, 15);

// The master rows are written once for the suite and shared by its tests, while the documents are
// deleted before each one. A test that changes master rows must therefore put them back itself, as
// the one on scaled tariffs does.
class SalesLineQuantitiesTest : public test::DataConnectionTest<SalesLineQuantitiesTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("sales_line_quantities"), QString::fromUtf8(kQuantityFixture));
        for (const char *code : {"P001", "VIDRIO", "VIDRIOMIN", "VIDRIO0", "CANTO", "KILO", "VAR"}) {
            test::FxProduct product;
            product.code = QString::fromLatin1(code);
            // Zero makes VIDRIO0 take the branch with no net price, where the quantity is measure
            // x units; the others keep 10, which the expected amounts are reckoned from.
            product.salesPrice = product.code == QStringLiteral("VIDRIO0") ? QStringLiteral("0") : QStringLiteral("10");
            product.variantDimensions = product.code == QStringLiteral("VAR") ? 1 : 0;
            test::writeProduct(*s_db, product);
        }
        // The order matters: the first statement has no WHERE and sets the billing mode of all
        // products to 0, so run last it would wipe the modes of the panes, CANTO and KILO. P001
        // and VAR keep that 0 and are billed by units.
        s_db->exec(
            QStringLiteral("UPDATE Productos SET UnidadMedidaBase = 'UD', CantPorEnvase = 1, FacturacionPor = 0;"
                           "UPDATE Productos SET FacturacionPor = 1, MultiploAncho = 10, MultiploAlto = 10, Grosor = 4,"
                           " RecargoEnergetico = 1 WHERE Codigo IN ('VIDRIO', 'VIDRIOMIN', 'VIDRIO0');"
                           "UPDATE Productos SET MinimoAFacturar = 0.5 WHERE Codigo IN ('VIDRIOMIN', 'VIDRIO0');"
                           "UPDATE Productos SET FacturacionPor = 2 WHERE Codigo = 'CANTO';"
                           "UPDATE Productos SET FacturacionPor = 3 WHERE Codigo = 'KILO'"));
    }

    // Lines are deleted before their headers. The tests that loop over cases call this again by
    // hand, so that each case works on a document of its own.
    void SetUp() override
    {
        test::DataConnectionTest<SalesLineQuantitiesTest>::SetUp();
        s_db->exec(QStringLiteral("DELETE FROM DocumentosVentasLin; DELETE FROM DocumentosVentasCab"));
    }

    // Opens an order on a new line, ready for typing. The headerSql texts update
    // DocumentosVentasCab without a WHERE; that works because SetUp has emptied the table and the
    // header made here is its only row. The tests do not delete the component they get.
    TpcEdicionDocumentosVentas *newLine(bool autofill = true, const QString &headerSql = QString())
    {
        TSalesDocumentEnvironment env = TestEnvironment();
        // With this on, an ordered quantity of 5 also fills the quantity to deliver with 5; off,
        // that stays at 0 while the quantity to invoice still becomes 5.
        env.Settings.PedidosVentasAutoRellenarCantEnviar = autofill;
        test::FxSalesHeader header;
        header.fecha = kQuantityDate;
        return OpenOrderWithNewLine(*s_db, m_owner.get(), m_conn.get(), env, &card, header, headerSql);
    }

    // Sets a field by its name through the data set, so the line's rules run as they do for a
    // typed value. What a rule throws reaches the test, which the tests on refused values rely on.
    static void type(TpcEdicionDocumentosVentas *c, const char *field, const QVariant &value)
    {
        c->Lin->DataSet()->FieldByName(QString::fromLatin1(field))->setValue(value);
    }

    // Takes the messages the code under test shows, so that a test can read their texts
    // afterwards.
    TfwScriptedMessages messages;
    // Handed to the edition component as its card; it notes the requests to go to the grid's first
    // column, which the variant test reads.
    FakeSalesCard card;
};

// Types the steps of each case in order on a new P001 line, then compares the ordered, delivered
// and invoiced quantities, the units and the packages together, since a change to one of them may
// move the others.
TEST_F(SalesLineQuantitiesTest, TypedQuantitiesKeepTheOthersInStep)
{
    struct Step {
        const char *field;
        QVariant value;
    };
    // The expected quantities are texts turned into exact currency values by C; the packages are
    // plain doubles because their fields are read as floats.
    struct Case {
        const char *name;
        bool credit, autofill;
        // The order of the steps is part of the case. With CAJA first, a quantity of 3 means 3
        // boxes and 6 units; a unit changed after the quantity would convert what was already
        // typed.
        QList<Step> steps;
        const char *cantidad, *unidades, *cantAEnviar, *unidadesAEnviar, *cantAFacturar;
        double envases, envasesAEnviar;
    };
    // A typed 5 turns into -5 on a credit document, whether it is typed as quantity or as units.
    // CAJA holds 2 units but has 0 per package, so its cases expect 0 packages. Setting the units
    // to deliver to 0 leaves the quantity to deliver at 4, whereas 5 to deliver out of 8 also
    // brings the quantity to invoice down to 5.
    const Case cases[] = {
        {"credit document", true, true, {{"Cantidad", 5}}, "-5", "-5", "-5", "-5", "-5", -5, -5},
        {"credit units", true, true, {{"Unidades", 5}}, "-5", "-5", "-5", "-5", "-5", -5, -5},
        {"autofill off", false, false, {{"Cantidad", 5}}, "5", "5", "0", "0", "5", 5, 0},
        {"factor 2, autofill off", false, false, {{"UnidadMedida", "CAJA"}, {"Cantidad", 3}}, "3", "6", "0", "0", "3",
            0, 0},
        {"factor 2", false, true, {{"UnidadMedida", "CAJA"}, {"Cantidad", 3}}, "3", "6", "3", "6", "3", 0, 0},
        {"units of factor 2", false, true, {{"UnidadMedida", "CAJA"}, {"Unidades", 6}}, "3", "6", "3", "6", "3", 0, 0},
        {"unit without factor", false, true, {{"Cantidad", 3}}, "3", "3", "3", "3", "3", 3, 3},
        {"no units to deliver", false, true, {{"Cantidad", 4}, {"UnidadesAEnviar", 0}}, "4", "4", "4", "0", "4", 4, 0},
        {"packages", false, true, {{"Envases", 7}}, "7", "7", "7", "7", "7", 7, 7},
        {"quantity to deliver", false, true, {{"Cantidad", 8}, {"CantAEnviar", 5}}, "8", "8", "5", "5", "5", 8, 5},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        SetUp();
        TpcEdicionDocumentosVentas *c
            = newLine(k.autofill, k.credit ? QStringLiteral("UPDATE DocumentosVentasCab SET EsAbono = 1") : QString());
        // The product comes before the steps: the unit, the factor and the billing mode they are
        // judged by belong to it.
        c->Lin->Producto->setAsString(QStringLiteral("P001"));
        for (const Step &step : k.steps)
            type(c, step.field, step.value);
        const TdcDocumentosVentasLin &lin = *c->Lin;
        EXPECT_EQ(lin.Cantidad->AsCurrency(), C(k.cantidad));
        EXPECT_EQ(lin.Unidades->AsCurrency(), C(k.unidades));
        EXPECT_EQ(ValueOf(lin.CantAEnviar), C(k.cantAEnviar));
        EXPECT_EQ(ValueOf(lin.UnidadesAEnviar), C(k.unidadesAEnviar));
        EXPECT_EQ(lin.CantAFacturar->AsCurrency(), C(k.cantAFacturar));
        EXPECT_DOUBLE_EQ(lin.Envases->AsFloat(), k.envases);
        EXPECT_DOUBLE_EQ(lin.EnvasesAEnviar->AsFloat(), k.envasesAEnviar);
    }
}

// The price is looked up again on each change of quantity, upwards and downwards, so a line that
// falls below the step must get its own price back.
TEST_F(SalesLineQuantitiesTest, ScaledTariffsPriceTheLineAgainForTheQuantity)
{
    // A single step: from 10 units on, a price of 9.5 and a quantity discount of 2 %.
    s_db->exec(QStringLiteral("DELETE FROM ProductosDtosVenta; INSERT INTO ProductosDtosVenta (Empresa, Producto,"
                              " CantMinima, PrecioVenta, Dto) VALUES (1, 'P001', 10, 9.5, 2)"));
    // The header has to allow quantity discounts, otherwise the scale would not be applied.
    TpcEdicionDocumentosVentas *c = newLine(true, QStringLiteral("UPDATE DocumentosVentasCab SET PermiteDtoCant = 1"));
    c->Lin->Producto->setAsString(QStringLiteral("P001"));
    struct Step {
        int quantity;
        const char *price, *dtoCantidad, *importe;
    };
    // 12 x 9.5 = 114, less 2 % = 111.72. At 5 the line returns to 10 without discount, so 50.
    // Exactly 10 already reaches the step: 95 less 2 % = 93.1.
    const Step steps[] = {{12, "9.5", "2", "111.72"}, {5, "10", "0", "50"}, {10, "9.5", "2", "93.1"}};
    for (const Step &step : steps) {
        SCOPED_TRACE(step.quantity);
        type(c, "Cantidad", step.quantity);
        EXPECT_EQ(c->Lin->PrecioVenta->AsCurrency(), C(step.price));
        EXPECT_EQ(c->Lin->DtoCantidad->AsCurrency(), C(step.dtoCantidad));
        EXPECT_EQ(c->Lin->Importe->AsCurrency(), C(step.importe));
    }
    // The row belongs to P001, which other tests expect to cost 10 at any quantity, and SetUp does
    // not clear this table.
    s_db->exec(QStringLiteral("DELETE FROM ProductosDtosVenta"));
}

TEST_F(SalesLineQuantitiesTest, IntrastatQuantitiesFollowTheQuantitiesToDeliver)
{
    TpcEdicionDocumentosVentas *c = newLine();
    c->Lin->Producto->setAsString(QStringLiteral("P001"));
    type(c, "UnidadMedida", QStringLiteral("CAJA"));
    type(c, "Cantidad", 3);
    EXPECT_DOUBLE_EQ(c->Lin->IntrastatMasaNeta->AsFloat(), 3);
    // The supplementary units count single units: 3 boxes x 2 = 6.
    EXPECT_DOUBLE_EQ(c->Lin->IntrastatUnidadSuplementaria->AsFloat(), 6);
    // A box of 2 at 10 a unit.
    EXPECT_EQ(c->Lin->IntrastatImporteFacturado->AsCurrency(), C("60"));
    EXPECT_EQ(c->Lin->IntrastatValorEstadistico->AsCurrency(), C("60"));

    type(c, "UnidadMedida", QStringLiteral("UD"));
    // In the product's base unit there is nothing to convert, so the field goes to 0 and does not
    // keep the 6 of the boxes.
    EXPECT_DOUBLE_EQ(c->Lin->IntrastatUnidadSuplementaria->AsFloat(), 0);
}

// The units are what stays fixed when the unit of measure changes: 6 units in boxes of 2 become a
// quantity of 3. The amount stays at 60 too, as 3 x 20 equals 6 x 10.
TEST_F(SalesLineQuantitiesTest, ChangingTheUnitConvertsTheUnits)
{
    TpcEdicionDocumentosVentas *c = newLine();
    c->Lin->Producto->setAsString(QStringLiteral("P001"));
    type(c, "Cantidad", 6);
    type(c, "UnidadMedida", QStringLiteral("CAJA"));
    EXPECT_EQ(c->Lin->CantPorUnidadMedida->AsCurrency(), C("2"));
    EXPECT_EQ(c->Lin->Cantidad->AsCurrency(), C("3"));
    EXPECT_EQ(c->Lin->Unidades->AsCurrency(), C("6"));
    // Priced again for the box of 2: 20 a box.
    EXPECT_EQ(c->Lin->PrecioVenta->AsCurrency(), C("20"));
    EXPECT_EQ(c->Lin->Importe->AsCurrency(), C("60"));
}

// The quantity to invoice may be lowered below the quantity to deliver but not raised above it,
// and a refused value leaves the former one in place.
TEST_F(SalesLineQuantitiesTest, QuantityToInvoiceAboveTheQuantityToDeliverIsStopped)
{
    TpcEdicionDocumentosVentas *c = newLine();
    c->Lin->Producto->setAsString(QStringLiteral("P001"));
    // Autofill is on, so this also sets the quantity to deliver to 5, the limit for what follows.
    type(c, "Cantidad", 5);
    type(c, "CantAFacturar", 4);
    // The amount follows the quantity to invoice, 4 x 10, and not the 5 ordered.
    EXPECT_EQ(c->Lin->Importe->AsCurrency(), C("40"));
    try {
        type(c, "CantAFacturar", 6);
        FAIL() << "the quantity went in";
    } catch (const EStop &e) {
        // The text is put together from the fields' own labels, so a changed label does not break
        // the test.
        EXPECT_EQ(e.message(),
            QStringLiteral("La ") + c->Lin->CantAFacturar->DisplayLabel() + QStringLiteral(" no puede ser superior a ")
                + c->Lin->CantAEnviar->DisplayLabel() + QStringLiteral(": ") + c->Lin->CantAEnviar->AsString()
                + QStringLiteral("."));
        // The comparison above takes the number from the field itself and would accept any format;
        // this one pins it to a plain 5 without decimals.
        EXPECT_TRUE(e.message().endsWith(QStringLiteral(": 5."))) << e.message().toStdString();
    }
    EXPECT_EQ(c->Lin->CantAFacturar->AsCurrency(), C("4"));
    // A negative quantity per package is refused by a different exception type than the limit
    // above, so a caller that catches only EStop does not see it.
    EXPECT_THROW(type(c, "CantPorEnvase", -1), EfwDCError);
}

TEST_F(SalesLineQuantitiesTest, DimensionsGiveTheBilledQuantity)
{
    struct Case {
        const char *product;
        double ancho, alto;
        // The count of pieces. It multiplies the billed quantity: 3 panes of 0.24 m² bill 0.72.
        int units;
        const char *cantidad;
        // The weight of one pane, not of the line: 0.24 x 4 x 2.5 = 2.4 for one pane and for three
        // alike. At the least billed area it is 0.5 x 4 x 2.5 = 5, so the weight follows the
        // billed area and not the real one.
        double peso;
    };
    // 55 x 40 bills 60 x 40 = 0.24 m² per pane; 30 x 40 with a minimum of
    // 0.5 bills 0.5; without price 0.5 x units; by weight nothing.
    const Case cases[] = {
        {"VIDRIO", 55, 40, 1, "0.24", 2.4},
        {"VIDRIO", 60, 40, 3, "0.72", 2.4},
        {"VIDRIOMIN", 30, 40, 1, "0.5", 5},
        {"VIDRIO0", 30, 40, 3, "1.5", 5},
        {"KILO", 55, 40, 4, "0", 0},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.product);
        SetUp();
        TpcEdicionDocumentosVentas *c = newLine();
        c->Lin->Producto->setAsString(QString::fromLatin1(k.product));
        // The units are typed before the measures, so the quantity has to be worked out again when
        // the width and the height arrive.
        type(c, "Unidades", k.units);
        type(c, "MedidaAncho", k.ancho);
        type(c, "MedidaAlto", k.alto);
        const TdcDocumentosVentasLin &lin = *c->Lin;
        EXPECT_EQ(lin.Cantidad->AsCurrency(), C(k.cantidad));
        EXPECT_EQ(ValueOf(lin.CantAEnviar), C(k.cantidad));
        EXPECT_EQ(lin.CantAFacturar->AsCurrency(), C(k.cantidad));
        // The units to deliver stay a count of pieces while the quantities beside them are in the
        // billing measure.
        EXPECT_EQ(ValueOf(lin.UnidadesAEnviar), C(QByteArray::number(k.units).constData()));
        EXPECT_DOUBLE_EQ(lin.PesoBruto->AsFloat(), k.peso);
    }
}

// Which measures a line accepts depends on the billing mode of its product, so the same line is
// moved from one product to another to meet the different rules.
TEST_F(SalesLineQuantitiesTest, WrongDimensionsForTheBillingModeAreRefused)
{
    TpcEdicionDocumentosVentas *c = newLine();
    c->Lin->Producto->setAsString(QStringLiteral("VIDRIO"));
    // VIDRIO is billed by area, and a count of worked edges has no place in that mode.
    EXPECT_THROW(type(c, "ManufacturaAncho", 1), EfwDCError);
    c->Lin->Producto->setAsString(QStringLiteral("P001"));
    // P001 is billed by units, so it takes no measures; the refused 10 must leave the field at 0.
    EXPECT_THROW(type(c, "MedidaAlto", 10), EfwDCError);
    EXPECT_DOUBLE_EQ(c->Lin->MedidaAlto->AsFloat(), 0);

    c->Lin->Producto->setAsString(QStringLiteral("CANTO"));
    type(c, "Unidades", 2);
    type(c, "MedidaAncho", 50);
    type(c, "MedidaAlto", 30);
    // Two worked sides of the width. The height typed before adds no edge, as no sides of it are
    // given.
    type(c, "ManufacturaAncho", 2);
    // (50 x 2) / 100 = 1 m of edge a piece at 10: 2 pieces bill 2 m.
    EXPECT_EQ(c->Lin->Cantidad->AsCurrency(), C("2"));
    // A negative measure is refused even in a mode that accepts measures, and with MessageError
    // instead of the EfwDCError of the wrong mode.
    EXPECT_THROW(type(c, "MedidaAncho", -5), MessageError);
}

TEST_F(SalesLineQuantitiesTest, WeightOfAPaneCarriesTheEnergySurcharge)
{
    // The surcharge rate per kilo comes from the header, so it is set before the line gets its
    // product and measures.
    TpcEdicionDocumentosVentas *c
        = newLine(true, QStringLiteral("UPDATE DocumentosVentasCab SET RecargoEnergetico = 0.5"));
    c->Lin->Producto->setAsString(QStringLiteral("VIDRIO"));
    type(c, "Unidades", 2);
    type(c, "MedidaAncho", 60);
    type(c, "MedidaAlto", 40);
    // 0.24 m² x 4 x 2.5 = 2.4 kg a pane; 0.5 a kg.
    EXPECT_DOUBLE_EQ(c->Lin->PesoBruto->AsFloat(), 2.4);
    EXPECT_EQ(c->Lin->IPV->AsCurrency(), C("1.2"));
    // The surcharge of the line is the rounded surcharge of one piece times the units: 1.2 x 2.
    EXPECT_EQ(c->Lin->ImporteRecargo->AsCurrency(), C("2.4"));

    // 0.5 x 2.44991 = 1.224955 a piece: 1.22, rounded once to the cent.
    type(c, "PesoBruto", 2.44991);
    EXPECT_EQ(c->Lin->IPV->AsCurrency(), C("1.22"));
    // Again 2 x 1.22. Rounding only at the end would give 2 x 1.224955 = 2.44991, which is 2.45.
    EXPECT_EQ(c->Lin->ImporteRecargo->AsCurrency(), C("2.44"));
}

// The quantity is worked back from the rounded price of a piece, so that quantity x net price
// gives the sum of the pieces. For 2 pieces of 0.333 at 10 less 10 %, a piece is 3.00 and 6 / 9 =
// 0.6667, where a plain 2 x 0.333 would give 0.666.
TEST_F(SalesLineQuantitiesTest, BillingQuantityMatchesTheRoundedPriceOfEachPiece)
{
    struct Case {
        const char *units;
        // A double, because a measure such as 0.244496 has more decimals than the four of a
        // currency value.
        double measure;
        const char *price;
        // A shorter list leaves the remaining discounts at zero. They apply one after the other:
        // 10 and 10 on 100 give 81, not 80.
        QList<const char *> discounts; // DtoLinea1..3, DtoCantidad, DtoCliente
        // The decimals of the document's currency decide how a piece is rounded: with 0, a piece
        // of 2.4 becomes 2 and the quantity 2 / 10 = 0.2.
        int decimals;
        const char *expected;
    };
    // By hand: net price = price less the discounts, to 4 decimals; piece =
    // measure x net to the document's decimals; units x piece / net.
    const Case cases[] = {
        {"3", 0.24, "10", {}, 2, "0.72"}, // piece 2.40
        {"2", 0.333, "10", {"10"}, 2, "0.6667"}, // net 9, piece 3.00, 6 / 9
        {"2", 0.37, "12.34", {"3"}, 2, "0.7402"}, // net 11.9698, piece 4.43
        {"1", 0.24, "10", {}, 0, "0.2"}, // piece 2
        {"1", 0.5, "100", {"10", "10"}, 2, "0.5"}, // net 81, piece 40.50
        {"4", 1.7, "9.99", {"5", "0", "0", "2", "3"}, 2, "6.8014"}, // net 9.0217, piece 15.34
        {"1", 0.244496, "10", {}, 2, "0.244"}, // piece 2.44496 to 2.44 in one rounding, not 2.45
        {"0", 0.24, "10", {}, 2, "0"}, {"2", 1.5, "0", {}, 2, "3"}, // no net price: measure x units
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.expected);
        SetUp();
        TpcEdicionDocumentosVentas *c
            = newLine(true, QStringLiteral("UPDATE DocumentosVentasCab SET MonedaDecimales = %1").arg(k.decimals));
        TdcDocumentosVentasLin &lin = *c->Lin;
        lin.PrecioVenta->setAsCurrency(C(k.price));
        // The same order as the discounts of a case, which are matched to these fields by
        // position.
        const QList<TfwBCDField *> fields
            = {lin.DtoLinea1, lin.DtoLinea2, lin.DtoLinea3, lin.DtoCantidad, lin.DtoCliente};
        for (int i = 0; i < k.discounts.size(); ++i)
            fields.at(i)->setAsCurrency(C(k.discounts.at(i)));
        // Called directly with units and measure, so the line needs only a price and discounts,
        // and neither a product nor dimensions.
        EXPECT_EQ(c->BillingQuantity(C(k.units), k.measure), C(k.expected));
    }
}

// The selector is opened from the button of a quantity field. The first chosen variant goes into
// the current line and the others into new lines after it, which is why it is refused on a line
// that has others behind it.
TEST_F(SalesLineQuantitiesTest, VariantSelectorAddsALinePerChosenVariantOnTheLastLineOnly)
{
    test::FxSalesHeader header;
    header.kind = test::FxSalesKind::Order;
    header.numero = QStringLiteral("V-1");
    header.fecha = kQuantityDate;
    test::FxSalesLine first = LineOf(10000, QStringLiteral("VAR"));
    test::FxSalesLine second = LineOf(20000, QStringLiteral("VAR"));
    // Two stored lines are needed, one that is not the last and one that is; newLine gives only a
    // document with a new line.
    test::writeSalesDocument(*s_db, header, {first, second});
    QList<QVariant> keys;
    // Stands in for the selector window. The former opener is kept, as it has to be put back for
    // whatever runs after this test.
    const TfwModuleWindowOpener previous = SetModuleWindowOpener(
        [&keys](const QString &className, const QVariant &key, bool modal) -> QVariant {
            // Answers only the modal opening of the variant selector; anything else gets an empty
            // value and leaves no key behind.
            if (className != QStringLiteral("TkvPR002VU") || !modal)
                return QVariant();
            keys << key;
            // Each row holds the product, its attributes and, last, the chosen quantity. AZUL has
            // 0 and so must not lead to a line.
            return QVariantList {QVariantList {QStringLiteral("VAR"), QStringLiteral("ROJO"), QString(), QString(), 2},
                QVariantList {QStringLiteral("VAR"), QStringLiteral("AZUL"), QString(), QString(), 0},
                QVariantList {QStringLiteral("VAR"), QStringLiteral("VERDE"), QString(), QString(), 3}};
        });
    auto *c = new TpcEdicionDocumentosVentas(m_owner.get(), m_conn.get(), TestEnvironment());
    c->SetAsk(WindowAsk());
    // The document type is set before opening, and the key carries it again together with the
    // number.
    c->Cab->SetTipoDoc(sdkOrder);
    c->Card = &card;
    c->OpenDocument(QVariantList {sdkOrder, header.numero});
    // Numbering new lines belongs to the posting rules; here they go last.
    c->Lin->DataSet()->setEvent(DataSetEvent::BeforePost, [c](dataset::DataSet &) {
        // Only lines without a number get one, so the stored 10000 and 20000 stay as they are. The
        // query at the end sorts by this number and would have no fixed order without it.
        if (c->Lin->Linea->IsNull())
            c->Lin->Linea->setAsInteger(10000 * (c->Lin->DataSet()->RecordCount() + 1));
    });

    // On the first of two lines the click must end in the message, before the window is opened.
    c->Lin->First();
    FieldAnnexOf(c->Lin->Cantidad)->ButtonClick();
    EXPECT_EQ(messages.texts(),
        QStringList {
            QStringLiteral("Solo es posible seleccionar Variantes si la línea es nueva o es la última de la lista")});
    EXPECT_TRUE(keys.isEmpty());

    c->Lin->Last();
    // The units' button this time, so both quantity fields are seen to lead to the selector.
    FieldAnnexOf(c->Lin->Unidades)->ButtonClick();
    // Put back before the assertions below, because a failed ASSERT leaves the test at once.
    SetModuleWindowOpener(previous);

    ASSERT_EQ(keys.size(), 1);
    EXPECT_EQ(keys.at(0).toList().value(0).toString(), QStringLiteral("VAR"));
    // The first line is untouched and has no variant, the second took ROJO with its 2, and VERDE
    // was added. COALESCE is needed because joining a null gives null, and the cast drops trailing
    // zeros from the quantity.
    EXPECT_EQ(testsupport::QueryRows(s_db->connection(),
                  QStringLiteral("SELECT COALESCE(Atributo1, '') || '=' || Cantidad::float8 FROM DocumentosVentasLin "
                                 "WHERE Numero = 'V-1' ORDER BY Linea"))
                  .join(QLatin1Char(',')),
        QStringLiteral("=1,ROJO=2,VERDE=3"));
    // After the chosen variants the document waits on a new, empty line, ready for the next
    // product.
    EXPECT_EQ(c->Lin->State(), dataset::DataSetState::Insert);
    EXPECT_TRUE(c->Lin->Producto->AsString().isEmpty());
    EXPECT_EQ(card.firstColumnSelections, QList<bool> {true}) << "the grid's first column, focused";
}

} // namespace
} // namespace talvo::sales
