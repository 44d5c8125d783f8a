// The operations the purchase controllers share: the purchase conditions of
// a product for a supplier, the product of a supplier's reference, and the
// follow-up of a priced line (product card, supplier tariff, sales price).
#include <QSqlQuery>

#include "framework/data/fwDB.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/util/fwModuleOpener.h"
#include "purchases/kvOCompras.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/CurrencyLiteral.h"
#include "tests/support/PurchaseBuilders.h"

namespace talvo::purchases {
namespace {

using test::FxPurchaseProduct;
using test::FxSupplierTariff;
using testsupport::C;

// Writes products and supplier tariffs, runs the shared purchase operations on them and compares
// the results with expected values. Except for the bracket rule, which needs no database, the
// tests get a TComunDocumentosCompras from comun() with the settings of the case, and most
// follow-ups start from the line boxLine() returns. Stored rows are read back as text joined by
// bars. Questions are answered by a TfwScriptedMessages, whose answers must be queued before the
// call, or by a call-back passed to the follow-up.
TEST(TariffBracketTest, TheQuantityTakesTheLastMinimumItReaches)
{
    // taken is the index in minimums of the row expected, or -1 when there are no rows.
    struct Case {
        QList<double> minimums;
        const char *quantity;
        int taken;
    };
    // A minimum equal to the quantity counts as reached: 100 takes row 1, and so does 250, which
    // reaches 0 and 100 but not 500. A quantity below every minimum falls back to the first row
    // instead of finding none. The minimums are given in ascending order.
    const Case cases[] = {
        {{0, 100, 500}, "50", 0},
        {{0, 100, 500}, "250", 1},
        {{0, 100, 500}, "100", 1},
        {{0, 100, 500}, "1000", 2},
        {{100}, "10", 0}, // a single row is taken whatever its minimum
        {{100, 500}, "10", 0},
        {{}, "10", -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TariffBracket(c.minimums, C(c.quantity)), c.taken) << c.quantity;
}

// Fixture for the tests that need a database: it resets the published company settings and the
// product tables before each test and supplies the usual line and controller.
class PurchaseTariffsTest : public test::DataConnectionTest<PurchaseTariffsTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("purchase_tariffs")); }
    void SetUp() override
    {
        test::DataConnectionTest<PurchaseTariffsTest>::SetUp();
        // The company settings are published outside the database, so deleting rows would not undo
        // the margin kind that an earlier test left.
        useMarginKind(0);
        // Tariffs, units and variant prices are deleted by name as well, so that a row left under
        // a reused code such as P1 cannot answer a later lookup.
        s_db->exec(QStringLiteral("DELETE FROM Productos; DELETE FROM ProductosProveedores;"
                                  " DELETE FROM ProductosUnidadesMed; DELETE FROM ProductosVariantesPrecios"));
    }

    // Sets the margin kind in the company record, with two decimals. This is not the field of the
    // same name in TPurchaseSettings: a test that depends on both has to set both.
    static void useMarginKind(int kind)
    {
        PublishCompanySettings([=](TkvRegistroEmpresa &record) {
            record.TipoCalculoMArgen = static_cast<quint8>(kind);
            record.Decimales = 2;
        });
    }

    // Builds a new controller on each call, for company 1, the same company the stored rows are
    // read from. Without an argument it works with default settings, which some tests use as the
    // case with everything off.
    TComunDocumentosCompras *comun(TPurchaseSettings settings = {})
    {
        return new TComunDocumentosCompras(m_owner.get(), m_conn.get(), 1, settings);
    }

    // Two boxes of 12 at 24 a box, so the net price is 24 / 12 = 2 a unit; that is the figure
    // compared with tariff and card. The date, 2024-01-15, decides whether an existing tariff row
    // is older or newer. Tests change single fields of the copy they receive.
    static TPurchaseLinePrice boxLine()
    {
        TPurchaseLinePrice line;
        line.Producto = QStringLiteral("P1");
        line.Proveedor = 7;
        line.Cantidad = C("2");
        line.CantPorUnidadMedida = C("12");
        line.Fecha = QDate(2024, 1, 15);
        line.PrecioCompra = C("24");
        line.PrecioNetoDL = C("2");
        line.Referencia = QStringLiteral("REF-7");
        line.UnidadMedida = QStringLiteral("CAJA");
        return line;
    }
};

TEST_F(PurchaseTariffsTest, SupplierTariffLookup)
{
    // Each product isolates one source of the price: CARD has costs and a usual supplier, LAST
    // only a last cost, FREE a cost but no usual supplier, ROW a tariff row, and VAR both a tariff
    // row and a variant price.
    test::writePurchaseProduct(*s_db,
        {.codigo = QStringLiteral("CARD"),
            .proveedorHabitual = 3,
            .referencia = QStringLiteral("R-CARD"),
            .costeEstandard = QStringLiteral("5"),
            .dto1 = QStringLiteral("2"),
            .dto2 = QStringLiteral("1"),
            .ultimoCoste = QStringLiteral("4")});
    test::writePurchaseProduct(
        *s_db, {.codigo = QStringLiteral("LAST"), .proveedorHabitual = 3, .ultimoCoste = QStringLiteral("4")});
    test::writePurchaseProduct(*s_db, {.codigo = QStringLiteral("FREE"), .costeEstandard = QStringLiteral("5")});
    test::writePurchaseProduct(*s_db, {.codigo = QStringLiteral("ROW"), .costeEstandard = QStringLiteral("5")});
    // The only row of ROW asks for at least 100 units, while the lookups below ask for 10: a
    // single row applies whatever its minimum.
    test::writeSupplierTariff(*s_db,
        {.producto = QStringLiteral("ROW"),
            .proveedor = 7,
            .cantMinima = QStringLiteral("100"),
            .precio = QStringLiteral("8"),
            .dto1 = QStringLiteral("3"),
            .referencia = QStringLiteral("R-ROW"),
            .unidadMedida = QStringLiteral("CAJA")});
    // Makes a CAJA of this product 12 units; the lookup must return this figure with the unit of
    // the tariff row.
    s_db->exec(QStringLiteral(
        "INSERT INTO ProductosUnidadesMed (Empresa, Producto, UnidadMedida, Cantidad) VALUES (1, 'ROW', 'CAJA', 12)"));
    test::writePurchaseProduct(
        *s_db, {.codigo = QStringLiteral("VAR"), .costeEstandard = QStringLiteral("5"), .dimVariantes = 1});
    test::writeSupplierTariff(
        *s_db, {.producto = QStringLiteral("VAR"), .proveedor = 7, .precio = QStringLiteral("8")});
    // Only ROJO has a price of its own. AZUL has none, and so shows the fallback to the tariff row
    // of the product.
    s_db->exec(QStringLiteral("INSERT INTO ProductosVariantesPrecios (Empresa, CodProducto, ClaveVariante, PrecioCoste,"
                              " Referencia) VALUES (1, 'VAR', 'ROJO', 9, 'R-ROJO')"));

    // Product, attribute, supplier, setting, quantity and factor go into the lookup; the fields
    // from price on are what must come out. used tells that a tariff row gave the price, variant
    // that a variant price did.
    struct Case {
        const char *name;
        const char *product;
        const char *attribute;
        int supplier;
        bool fromCard; // CosteCompraDesdeFichaProducto
        const char *quantity, *factor;
        const char *price, *dto1, *dto2;
        const char *reference, *unit, *perUnit;
        bool used, variant;
    };
    // A variant price wins over a tariff row, and a tariff row over the card. The card's cost
    // serves only its usual supplier, a card without one, or any supplier when the setting is on;
    // the reference comes back even when the price stays 0. A card cost is multiplied by the
    // factor, 5 * 12 = 60, but a tariff price is not: ROW keeps 8 with a factor of 2, and its own
    // unit replaces the 2 with 12.
    const Case cases[] = {
        {"buyer 7, usual 3, setting off", "CARD", "", 7, false, "1", "0", "0", "0", "0", "R-CARD", "", "0", false,
            false},
        {"the usual supplier", "CARD", "", 3, false, "1", "0", "5", "2", "1", "R-CARD", "", "0", false, false},
        {"buyer 7, setting on: the card's cost", "CARD", "", 7, true, "1", "0", "5", "2", "1", "R-CARD", "", "0", false,
            false},
        {"setting on without card cost: the last cost", "LAST", "", 7, true, "1", "0", "4", "0", "0", "", "", "0",
            false, false},
        {"no usual supplier, per unit of 12", "FREE", "", 7, false, "1", "12", "60", "0", "0", "", "", "12", false,
            false},
        {"one row of 100 for 10, its unit, not multiplied", "ROW", "", 7, false, "10", "2", "8", "3", "0", "R-ROW",
            "CAJA", "12", true, false},
        {"the variant's price ends the lookup", "VAR", "ROJO", 7, false, "1", "0", "9", "0", "0", "R-ROJO", "", "0",
            false, true},
        {"another variant: the tariff row", "VAR", "AZUL", 7, false, "1", "0", "8", "0", "0", "", "", "0", true, false},
        {"a missing product", "NONE", "", 7, false, "1", "3", "0", "0", "0", "", "", "3", false, false},
    };
    for (const Case &c : cases) {
        TPurchaseSettings settings;
        settings.CosteCompraDesdeFichaProducto = c.fromCard;
        // A fresh result for each case, so that no field can survive from the previous lookup.
        TTarifaCompra t;
        comun(settings)->FindSupplierTariff(QString::fromLatin1(c.product), QString::fromLatin1(c.attribute), QString(),
            QString(), c.supplier, C(c.quantity), C(c.factor), t);
        EXPECT_EQ(t.Precio, C(c.price)) << c.name;
        EXPECT_EQ(t.Dto1, C(c.dto1)) << c.name;
        EXPECT_EQ(t.Dto2, C(c.dto2)) << c.name;
        EXPECT_EQ(t.Referencia, QString::fromLatin1(c.reference)) << c.name;
        EXPECT_EQ(t.UnidadMedida, QString::fromLatin1(c.unit)) << c.name;
        EXPECT_EQ(t.CantPorUnidadMedida, C(c.perUnit)) << c.name;
        // The key is valid only when a tariff row was used; a price from the card or from a
        // variant leaves it invalid.
        EXPECT_EQ(t.Clave.isValid(), c.used) << c.name;
        EXPECT_EQ(t.DeVariante, c.variant) << c.name;
    }
    TTarifaCompra one;
    // The result reports the minimum of the row taken, 100, although 10 were asked for. With one
    // row there are no several brackets to choose from.
    comun()->FindSupplierTariff(QStringLiteral("ROW"), {}, {}, {}, 7, C("10"), C("0"), one);
    EXPECT_EQ(one.CantMinima, C("100"));
    EXPECT_FALSE(one.VariosTramos);
}

TEST_F(PurchaseTariffsTest, ProductOfASupplierReference)
{
    // A carries its reference on the card, together with its usual supplier; B has it only in a
    // tariff row. The two searches below therefore succeed by different routes.
    test::writePurchaseProduct(
        *s_db, {.codigo = QStringLiteral("A"), .proveedorHabitual = 7, .referencia = QStringLiteral("CARD-REF")});
    test::writePurchaseProduct(*s_db, {.codigo = QStringLiteral("B")});
    test::writeSupplierTariff(
        *s_db, {.producto = QStringLiteral("B"), .proveedor = 7, .referencia = QStringLiteral("ROW-REF")});
    TComunDocumentosCompras *c = comun();
    EXPECT_EQ(c->FindProductBySupplierReference(7, QStringLiteral("ROW-REF")), QStringLiteral("B"));
    EXPECT_EQ(c->FindProductBySupplierReference(7, QStringLiteral("CARD-REF")), QStringLiteral("A"));
    // A reference belongs to its supplier: the same text asked for supplier 8 finds nothing, and
    // the result is an empty code.
    EXPECT_EQ(c->FindProductBySupplierReference(8, QStringLiteral("CARD-REF")), QString());
    // A reference is a value, never part of the statement.
    EXPECT_EQ(c->FindProductBySupplierReference(7, QStringLiteral("x' OR '1'='1")), QString());
}

// Boxes of 12 priced 24: the tariff row stores 2 a unit without asking; the
// card takes the supplier as last and usual and the line's reference.
TEST_F(PurchaseTariffsTest, ALineWritesTheSupplierTariff)
{
    test::writePurchaseProduct(*s_db, {.codigo = QStringLiteral("P1")});
    // No answers are queued: the object is here to record any box, and both of its lists must
    // still be empty after the call.
    TfwScriptedMessages messages;
    TPurchaseSettings settings;
    settings.ComprasActualizarTarifasProveedores = true;
    comun(settings)->UpdateFromPurchaseLine(boxLine(), WindowAsk());
    // The fields are price, two discounts, reference, unit and date. The price is the net one per
    // unit, not the 24 of the box, and the date is that of the line.
    EXPECT_EQ(test::supplierTariffRow(*s_db, 1, QStringLiteral("P1"), 7),
        QStringLiteral("2.0000|0.0000|0.0000|REF-7|CAJA|2024-01-15"));
    // Supplier and reference are filled in, while the last two figures, cost and sales price, stay
    // at 0: this product has no standard cost or price base to work from.
    EXPECT_EQ(test::purchaseProductRow(*s_db, 1, QStringLiteral("P1")), QStringLiteral("7|7|REF-7|0.0000|0.0000"));
    EXPECT_TRUE(messages.messages.isEmpty());
    EXPECT_TRUE(messages.optionRequests.isEmpty());

    // With the setting off nothing is written.
    s_db->exec(QStringLiteral("DELETE FROM ProductosProveedores"));
    // The row was deleted just before, so an empty result shows that nothing was written and not
    // merely that nothing changed.
    comun()->UpdateFromPurchaseLine(boxLine(), WindowAsk());
    EXPECT_EQ(test::supplierTariffRow(*s_db, 1, QStringLiteral("P1"), 7), QString());
}

TEST_F(PurchaseTariffsTest, AnExistingTariffRowIsUpdatedOnlyAfterAsking)
{
    // stored joins the price and date expected in the tariff row after the call; asks tells
    // whether the question must appear.
    struct Case {
        const char *name;
        const char *rowPrice;
        QDate rowDate;
        bool asks;
        int answer; // mrYes or mrNo
        const char *stored;
    };
    // The line brings a price of 2 dated 2024-01-15. An equal price is not even redated, a row
    // dated later wins without a question, and only an older row with another price leads to one.
    const Case cases[] = {
        {"same values: no question", "2", QDate(2024, 1, 1), false, mrYes, "2.0000|2024-01-01"},
        {"a later-dated row: untouched", "3", QDate(2024, 6, 1), false, mrYes, "3.0000|2024-06-01"},
        {"an older row, Yes", "3", QDate(2024, 1, 1), true, mrYes, "2.0000|2024-01-15"},
        {"an older row, No", "3", QDate(2024, 1, 1), true, mrNo, "3.0000|2024-01-01"},
    };
    // The card already has supplier 7 as the usual one, and no margin kind is set, so the tariff
    // question is the only one that can come up.
    test::writePurchaseProduct(*s_db, {.codigo = QStringLiteral("P1"), .proveedorHabitual = 7});
    TPurchaseSettings settings;
    settings.ComprasActualizarTarifasProveedores = true;
    for (const Case &c : cases) {
        s_db->exec(QStringLiteral("DELETE FROM ProductosProveedores"));
        // Reference and unit are those of the line, so price and date alone make the difference
        // between the cases.
        test::writeSupplierTariff(*s_db,
            {.producto = QStringLiteral("P1"),
                .proveedor = 7,
                .precio = QString::fromLatin1(c.rowPrice),
                .referencia = QStringLiteral("REF-7"),
                .unidadMedida = QStringLiteral("CAJA"),
                .fecha = c.rowDate});
        TfwScriptedMessages messages;
        // The answer is queued in every case, also where no question is expected; the count below
        // shows whether it was needed.
        messages.answer(TfwScriptedMessages::result(c.answer));
        comun(settings)->UpdateFromPurchaseLine(boxLine(), WindowAsk());
        // Must stop the test on a wrong count, because the block below reads the first message.
        ASSERT_EQ(messages.messages.size(), c.asks ? 1 : 0) << c.name;
        if (c.asks) {
            EXPECT_EQ(
                messages.messages[0].text, QStringLiteral("¿Desea actualizar la Tarifa de Compra del Proveedor 7?"))
                << c.name;
        }
        // Fields 0 and 5 are price and date. value() gives an empty text for a missing field, so a
        // missing row shows up as a plain mismatch.
        const QStringList row = test::supplierTariffRow(*s_db, 1, QStringLiteral("P1"), 7).split(u'|');
        EXPECT_EQ(QString(row.value(0) + u'|' + row.value(5)), QString::fromLatin1(c.stored)) << c.name;
    }
}

// A product priced on its standard cost: the new cost is offered for the
// sales price; "Automaticamente" stores it and recalculates the tariff.
TEST_F(PurchaseTariffsTest, CostChangeOffersTheSalesPrice)
{
    useMarginKind(1);
    // The card is consistent to begin with: a cost of 1.5 plus 50 % is 2.25. The line's net price
    // of 2 differs from the cost, and this is what raises the question.
    test::writePurchaseProduct(*s_db,
        {.codigo = QStringLiteral("P1"),
            .proveedorHabitual = 7,
            .costeEstandard = QStringLiteral("1.5"),
            .baseCalculo = 1,
            .margen = QStringLiteral("50"),
            .tarifaVenta = QStringLiteral("2.25")});
    TPurchaseSettings settings;
    settings.TipoCalculoMArgen = 1;
    // Turns the margin warning off, so that the sales price question is the only one to answer.
    settings.AvisaMargenMinimo = false;
    TfwScriptedMessages messages;
    // Options are numbered from 0 in the order of the list checked below, so 1 is
    // "Automaticamente".
    messages.answer(TfwScriptedMessages::option(1));
    comun(settings)->UpdateFromPurchaseLine(boxLine(), WindowAsk());
    ASSERT_EQ(messages.optionRequests.size(), 1);
    const TfwOptionsRequest &asked = messages.optionRequests[0];
    EXPECT_EQ(asked.caption, QStringLiteral("Actualizar Ficha Producto: P1"));
    EXPECT_EQ(asked.message,
        QStringLiteral("El Coste del Producto ha Cambiado.\r\n¿Desea Actualizar el Precio de Venta en la Ficha del "
                       "Producto?"));
    EXPECT_EQ(asked.options,
        (QStringList {QStringLiteral("Manualmente"), QStringLiteral("Automaticamente"), QStringLiteral("No")}));
    // Descriptions go by the same index as the options; the one for the automatic choice shows the
    // present and the new figures.
    EXPECT_TRUE(asked.descriptions.value(1).startsWith(QStringLiteral("Actual: ")))
        << asked.descriptions.value(1).toStdString();
    EXPECT_TRUE(asked.descriptions.value(1).contains(QStringLiteral("\r\nNueva: ")))
        << asked.descriptions.value(1).toStdString();
    // The cost becomes 2 and the sales price 2 + 50 % = 3.
    EXPECT_EQ(test::purchaseProductRow(*s_db, 1, QStringLiteral("P1")), QStringLiteral("7|7|REF-7|2.0000|3.0000"));

    // "No" leaves the card as it was.
    test::writePurchaseProduct(*s_db,
        {.codigo = QStringLiteral("P1"),
            .proveedorHabitual = 7,
            .proveedorUltimo = 7,
            .costeEstandard = QStringLiteral("1.5"),
            .baseCalculo = 1,
            .margen = QStringLiteral("50"),
            .tarifaVenta = QStringLiteral("2.25")});
    // A new script for the second call; the requests of the first one do not count towards its
    // size.
    TfwScriptedMessages declined;
    declined.answer(TfwScriptedMessages::option(2));
    comun(settings)->UpdateFromPurchaseLine(boxLine(), WindowAsk());
    EXPECT_EQ(declined.optionRequests.size(), 1);
    // Cost and sales price keep 1.5 and 2.25, while the supplier and the line's reference are on
    // the card.
    EXPECT_EQ(test::purchaseProductRow(*s_db, 1, QStringLiteral("P1")), QStringLiteral("7|7|REF-7|1.5000|2.2500"));
}

TEST_F(PurchaseTariffsTest, NoSalesPriceQuestionWithoutQuantityOrMarginKind)
{
    // The same card that raises the question in the previous test, so its absence here can only
    // come from the quantity or the margin kind.
    test::writePurchaseProduct(*s_db,
        {.codigo = QStringLiteral("P1"),
            .proveedorHabitual = 7,
            .costeEstandard = QStringLiteral("1.5"),
            .baseCalculo = 1,
            .margen = QStringLiteral("50"),
            .tarifaVenta = QStringLiteral("2.25")});
    TPurchaseSettings settings;
    settings.TipoCalculoMArgen = 1;
    // Zero and a return are both tried: neither may change a cost or a sales price.
    for (const char *quantity : {"0", "-2"}) {
        TPurchaseLinePrice line = boxLine();
        line.Cantidad = C(quantity);
        TfwScriptedMessages messages;
        comun(settings)->UpdateFromPurchaseLine(line, WindowAsk());
        EXPECT_TRUE(messages.optionRequests.isEmpty()) << quantity;
        EXPECT_TRUE(messages.messages.isEmpty()) << quantity;
    }
    TfwScriptedMessages messages;
    // The quantity is valid again here, which leaves the margin kind as the only reason for not
    // asking.
    comun()->UpdateFromPurchaseLine(boxLine(), WindowAsk()); // TipoCalculoMArgen 0
    EXPECT_TRUE(messages.optionRequests.isEmpty());
}

// A product without a price base whose last cost changes: the review is
// offered; declining it checks the margin against "MargenMinimo".
TEST_F(PurchaseTariffsTest, DecliningTheReviewWarnsOfALowMargin)
{
    // No standard cost and no base are given, so there is no price to recalculate and the program
    // can only offer a review.
    test::writePurchaseProduct(*s_db,
        {.codigo = QStringLiteral("P1"),
            .proveedorHabitual = 7,
            .ultimoCoste = QStringLiteral("5"),
            .tarifaVenta = QStringLiteral("10")});
    TPurchaseSettings settings;
    settings.TipoCalculoMArgen = 1;
    // A sales price of 10 on a net cost of 9.5 leaves 0.5, about 5 % whether taken on the price or
    // on the cost, and so below this minimum of 10.
    settings.MargenMinimo = C("10");
    TPurchaseLinePrice line = boxLine();
    line.PrecioNetoDL = C("9.5");
    // The line carries the last cost known before the purchase; 5 against the new 9.5 is the
    // change that leads to the offer.
    line.UltimoCoste = C("5");
    TfwScriptedMessages messages;
    // The answers are used in order: option 1 is "&No", which declines the review, and the second
    // closes the warning that follows.
    messages.answer({TfwScriptedMessages::option(1), TfwScriptedMessages::enter()});
    comun(settings)->UpdateFromPurchaseLine(line, WindowAsk());
    ASSERT_EQ(messages.optionRequests.size(), 1);
    EXPECT_EQ(messages.optionRequests[0].caption, QStringLiteral("Revisar Tarifas: P1"));
    EXPECT_EQ(messages.optionRequests[0].options, (QStringList {QStringLiteral("&Si"), QStringLiteral("&No")}));
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(messages.messages[0].text, QStringLiteral("El Margen de Venta es inferior al Permitido"));

    // A margin at the minimum passes.
    settings.MargenMinimo = C("5");
    // Only the review needs an answer this time; with a minimum of 5 no warning may appear.
    TfwScriptedMessages enough;
    enough.answer(TfwScriptedMessages::option(1));
    comun(settings)->UpdateFromPurchaseLine(line, WindowAsk());
    EXPECT_TRUE(enough.messages.isEmpty());
}

// Cancel counts as the option that does nothing but the margin check; the
// quote and order controller leaves a product priced on its last cost alone.
TEST_F(PurchaseTariffsTest, CancelAndOrderModeChangeNothing)
{
    // Company record and settings both get margin kind 1, so the margin is taken on the cost.
    useMarginKind(1);
    // Kept as a named value because the second half of the test writes the same card with a single
    // field changed.
    const FxPurchaseProduct product {.codigo = QStringLiteral("P1"),
        .proveedorHabitual = 7,
        .proveedorUltimo = 7,
        .referencia = QStringLiteral("REF-7"),
        .costeEstandard = QStringLiteral("1.5"),
        .baseCalculo = 1,
        .margen = QStringLiteral("50"),
        .tarifaVenta = QStringLiteral("2.25")};
    test::writePurchaseProduct(*s_db, product);
    TPurchaseSettings settings;
    settings.TipoCalculoMArgen = 1;
    // Set well above the real margin so that the check, if it runs, is bound to show its warning.
    settings.MargenMinimo = C("90");
    TfwScriptedMessages cancelled;
    // Cancel closes the options box, and the second answer closes the margin warning.
    cancelled.answer({TfwScriptedMessages::cancel(), TfwScriptedMessages::enter()});
    comun(settings)->UpdateFromPurchaseLine(boxLine(), WindowAsk());
    EXPECT_EQ(cancelled.optionRequests.size(), 1);
    // Only the margin check ran: 2.25 on a net 2 is 12.5 % on cost.
    ASSERT_EQ(cancelled.messages.size(), 1);
    EXPECT_EQ(cancelled.messages[0].text, QStringLiteral("El Margen de Venta es inferior al Permitido"));
    // Cost and price are the ones written at the start: cancelling must not be taken for the
    // automatic option.
    EXPECT_EQ(test::purchaseProductRow(*s_db, 1, QStringLiteral("P1")), QStringLiteral("7|7|REF-7|1.5000|2.2500"));

    FxPurchaseProduct lastCost = product;
    // The only change from the first card is its price base; together with OrderMode it has to
    // silence the question that the first half saw.
    lastCost.baseCalculo = 3;
    test::writePurchaseProduct(*s_db, lastCost);
    TfwScriptedMessages orderMode;
    TComunDocumentosCompras *c = comun(settings);
    // OrderMode is a member of the controller and not a setting, so it has to be set on the object
    // before the call.
    c->OrderMode = true;
    c->UpdateFromPurchaseLine(boxLine(), WindowAsk());
    EXPECT_TRUE(orderMode.optionRequests.isEmpty());
    EXPECT_TRUE(orderMode.messages.isEmpty());
}

// The follow-up asks only through the call-back it is given: the answers
// decide what is written and what opens; without one it asks nothing, writes
// nothing it would have asked about and opens no card (the first option,
// "Manualmente", is a choice, not a stop).
TEST_F(PurchaseTariffsTest, TheFollowUpIsAnsweredThroughItsCallBack)
{
    useMarginKind(1);
    // The texts are compared in the order asked: first the tariff, then the sales price, and the
    // margin warning last.
    const QString tariffQuestion = QStringLiteral("¿Desea actualizar la Tarifa de Compra del Proveedor 7?");
    const QString priceQuestion = QStringLiteral(
        "El Coste del Producto ha Cambiado.\r\n¿Desea Actualizar el Precio de Venta en la Ficha del Producto?");
    const QString marginWarning = QStringLiteral("El Margen de Venta es inferior al Permitido");
    // In the first case the price becomes 3 on a cost of 2, a margin of 50 %; with "No" it stays
    // 2.25 on 2, or 12.5 %. Both are below 90 and warn. "Manualmente" opens the product window
    // instead and brings no warning. In the last case the two answers are never read, as there is
    // nothing to ask through.
    const struct {
        const char *name;
        bool withCallBack;
        int tariffAnswer; // 1 yes, 0 no
        int priceAnswer; // 0 Manualmente, 1 Automaticamente, 2 No
        QStringList asked;
        const char *tariffRow; // price|date
        const char *card;
        QStringList opened;
    } cases[] = {
        {"yes, then automatically", true, 1, 1, {tariffQuestion, priceQuestion, marginWarning}, "2.0000|2024-01-15",
            "7|7|REF-7|2.0000|3.0000", {}},
        {"no, then by hand", true, 0, 0, {tariffQuestion, priceQuestion}, "3.0000|2024-01-01",
            "7|7|REF-7|1.5000|2.2500", {QStringLiteral("TkvPR002")}},
        {"no, then no", true, 0, 2, {tariffQuestion, priceQuestion, marginWarning}, "3.0000|2024-01-01",
            "7|7|REF-7|1.5000|2.2500", {}},
        {"without a call-back", false, 1, 1, {}, "3.0000|2024-01-01", "7|7|REF-7|1.5000|2.2500", {}},
    };
    // All the switches are on, so each question can come up and its absence in the last case is
    // due to the missing call-back alone.
    TPurchaseSettings settings;
    settings.ComprasActualizarTarifasProveedores = true;
    settings.TipoCalculoMArgen = 1;
    settings.MargenMinimo = C("90");
    for (const auto &c : cases) {
        // Adds the name of the case to every failure in this round, so the checks below need not
        // repeat it.
        SCOPED_TRACE(c.name);
        // Card and tariff row are written again in each round, because the first case changes
        // both.
        test::writePurchaseProduct(*s_db,
            {.codigo = QStringLiteral("P1"),
                .proveedorHabitual = 7,
                .costeEstandard = QStringLiteral("1.5"),
                .baseCalculo = 1,
                .margen = QStringLiteral("50"),
                .tarifaVenta = QStringLiteral("2.25")});
        s_db->exec(QStringLiteral("DELETE FROM ProductosProveedores"));
        // An older row with another price, 3 against 2, which is the combination that needs the
        // user's consent.
        test::writeSupplierTariff(*s_db,
            {.producto = QStringLiteral("P1"),
                .proveedor = 7,
                .precio = QStringLiteral("3"),
                .referencia = QStringLiteral("REF-7"),
                .unidadMedida = QStringLiteral("CAJA"),
                .fecha = QDate(2024, 1, 1)});
        QStringList asked;
        QStringList opened;
        // Replaces the function that opens windows with one that notes the class name and opens
        // nothing. The previous one is kept so that it can be put back.
        const TfwModuleWindowOpener previous
            = SetModuleWindowOpener([&opened](const QString &className, const QVariant &, bool) {
                  opened << className;
                  return QVariant();
              });
        // Catches any box shown outside the call-back; it has no answers because none is expected.
        TfwScriptedMessages boxes;
        // Left empty when the case has no call-back; an empty function is how the follow-up is
        // told that nobody can be asked.
        TfwAsk ask;
        if (c.withCallBack)
            ask = [&asked, &c](const TfwRuleNote &note) {
                // The text is noted before answering, so warnings are listed along with the
                // questions.
                asked << note.Text;
                if (note.Kind == TfwRuleKind::Warning)
                    return 1;
                // A note without options is the yes or no question about the tariff; one with
                // options is the sales price question, answered with the index of the option.
                return note.Options.isEmpty() ? c.tariffAnswer : c.priceAnswer;
            };
        comun(settings)->UpdateFromPurchaseLine(boxLine(), ask);
        // Has to be put back before the round ends: the replacement refers to opened, which is
        // destroyed with it.
        SetModuleWindowOpener(previous);
        EXPECT_EQ(asked, c.asked);
        EXPECT_TRUE(boxes.messages.isEmpty() && boxes.optionRequests.isEmpty()) << "no box besides the call-back";
        const QStringList row = test::supplierTariffRow(*s_db, 1, QStringLiteral("P1"), 7).split(u'|');
        // Price and date together tell an updated row, 2 dated 2024-01-15, from an untouched one,
        // 3 dated 2024-01-01.
        EXPECT_EQ(QString(row.value(0) + u'|' + row.value(5)), QString::fromLatin1(c.tariffRow));
        EXPECT_EQ(test::purchaseProductRow(*s_db, 1, QStringLiteral("P1")), QString::fromLatin1(c.card));
        // Only the choice by hand may open a window; in the other cases the list stays empty.
        EXPECT_EQ(opened, c.opened);
    }
}

} // namespace
} // namespace talvo::purchases
