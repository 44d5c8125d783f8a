// The product's special tariffs and customer prices offscreen: a new tariff
// takes the product's pricing, margins give prices in each rounding, a typed
// price gives the margin back, a price below cost asks first, the product is
// saved before a tariff row changes, and customer prices need the right to
// change prices.
#include <QPointer>
#include <QTimer>

#include "framework/data/fwExceptions.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/util/fwModuleOpener.h"
#include "masterdata/dmClientesPrecios.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmProductosTarifas.h"
#include "platform/dataset/core/DataSet.h"
#include "products/ui/kvPR006.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/SessionState.h"
#include "tests/products/ui/ProductWindowTest.h"
#include "tests/support/CustomerChildBuilders.h"
#include "tests/support/DeferredSteps.h"
#include "tests/support/ProductBuilders.h"

namespace talvo {
namespace {

// Parsing text keeps amounts such as 3.425 exact, which a floating-point literal could not, and
// the rounding cases depend on that last digit. The text must be plain ASCII.
Currency cur(const char *text)
{
    return Currency::parse(QString::fromLatin1(text));
}

// The tests set fields on the window's tariff component and watch the others change, since margin,
// price and rounding recalculate on assignment. Questions raised on the way are answered by
// scripted boxes, so the answer has to be queued before the assignment that asks. Rows left in
// edit are cancelled before the window closes, and stored results are read back from the database.
class SpecialTariffWindowsTest : public test::ProductWindowTest<SpecialTariffWindowsTest> {
protected:
    static void SetUpTestSuite() { OpenProductsDatabase(QStringLiteral("products_special_tariffs")); }
    // The pricing is set after the fixture that writes P1, or the fixture would overwrite it. With
    // this company setting the margin is measured on the cost: price 5 on cost 2.5 is 100, not 50.
    void SetUp() override
    {
        test::ProductWindowTest<SpecialTariffWindowsTest>::SetUp();
        test::writeProductCardFixture(*s_db);
        test::clearCustomerPrices(*s_db);
        // Cost 2.5, price on the standard cost, 20 % markup, two decimals.
        test::setProductPricing(*s_db, QStringLiteral("P1"), QStringLiteral("2.5"), 1, QStringLiteral("20"), 3);
        PublishCompanySettings([](TkvRegistroEmpresa &r) { r.TipoCalculoMArgen = 1; });
    }
    TkvPR006 *openTariffs() { return open<TkvPR006>(QStringLiteral("TkvPR006"), QStringLiteral("P1")); }
    static void close(TfwModuleForm *w)
    {
        w->Free();
        test::settle();
    }
    // Changes one right in a copy and puts the whole set back, so the user's other rights stay.
    // The tests call it before opening the window it should affect.
    void allowPrices(bool on)
    {
        UserSessionRights rights = State().UserRights();
        rights.mayChangePrices = on;
        State().SetUserRights(rights);
    }
};

TEST_F(SpecialTariffWindowsTest, ShowsTheProductsTariffsAndANewRowTakesItsPricing)
{
    TkvPR006 *w = openTariffs();
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Tarifas Especiales"));
    EXPECT_EQ(test::ColumnValues(w->Tariffs()->DataSet(), QStringLiteral("Tarifa")), (QStringList {"T1", "T2", "T3"}));
    // The new row must arrive with P1 and its calculation base 1, margin 20 and rounding 3, the
    // values written in SetUp.
    w->Tariffs()->DataSet()->Append();
    EXPECT_EQ(w->Tariffs()->Producto->AsString(), QStringLiteral("P1"));
    EXPECT_EQ(w->Tariffs()->BaseCalculo->AsInteger(), 1);
    EXPECT_EQ(w->Tariffs()->Margen->AsCurrency(), cur("20"));
    EXPECT_EQ(w->Tariffs()->Redondeo->AsInteger(), 3);
    w->Tariffs()->DataSet()->Cancel();
    close(w);
}

TEST_F(SpecialTariffWindowsTest, MarginGivesThePriceInEachRoundingAndPriceGivesTheMargin)
{
    TkvPR006 *w = openTariffs();
    TdcProductosTarifas *t = w->Tariffs();
    // 2.5 + 37 % = 3.425
    const struct {
        int rounding;
        const char *price;
    } cases[] = {{0, "3.425"}, {1, "3"}, {2, "3.4"}, {3, "3.43"}, {4, "3.425"}, {5, "3.4"}};
    t->DataSet()->First();
    t->Edit();
    t->BaseCalculo->setAsInteger(1);
    // 37 % of 2.5 is 0.925, so the raw price is 3.425. Rounding 1 gives 3, roundings 2 and 5 give
    // 3.4, rounding 3 takes the half up to 3.43, and 0 and 4 leave it whole. The rounding is set
    // before the margin because the margin's change is what gives the price here.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rounding);
        t->Redondeo->setAsInteger(c.rounding);
        t->Margen->setAsCurrency(cur("37"));
        EXPECT_EQ(t->PrecioVenta->AsCurrency(), cur(c.price));
        // Back to zero so that 37 is a real change in the next round, not the value the field
        // already holds.
        t->Margen->setAsCurrency(cur("0"));
    }
    // The reverse way: (5 - 2.5) / 2.5 = 100 %.
    t->PrecioVenta->setAsCurrency(cur("5"));
    EXPECT_EQ(t->Margen->AsCurrency(), cur("100"));
    t->DataSet()->Cancel();
    close(w);
}

TEST_F(SpecialTariffWindowsTest, PriceBelowCostAsksAndNoKeepsThePreviousPrice)
{
    TkvPR006 *w = openTariffs();
    TdcProductosTarifas *t = w->Tariffs();
    t->DataSet()->First();
    t->Edit();
    // The question is asked inside the assignment below, so the answer must already be waiting.
    boxes.answer(TfwScriptedMessages::result(mrNo));
    // 2 is below the cost of 2.5. Answering no aborts out of the setter itself, and the field must
    // still hold T1's earlier price, 10.
    EXPECT_THROW(t->PrecioVenta->setAsCurrency(cur("2")), EAbort);
    EXPECT_EQ(boxes.texts(), QStringList {"El Coste Neto es superior a la Tarifa T1\r\n¿Confirma?"});
    EXPECT_EQ(t->PrecioVenta->AsCurrency(), cur("10"));
    boxes.messages.clear();
    // The same assignment answered with yes goes through without an exception and keeps the 2.
    boxes.answer(TfwScriptedMessages::result(mrYes));
    t->PrecioVenta->setAsCurrency(cur("2"));
    EXPECT_EQ(t->PrecioVenta->AsCurrency(), cur("2"));
    t->DataSet()->Cancel();
    close(w);
}

TEST_F(SpecialTariffWindowsTest, ZeroPriceWarnsAndSaves)
{
    TkvPR006 *w = openTariffs();
    TdcProductosTarifas *t = w->Tariffs();
    t->DataSet()->First();
    t->Edit();
    t->BaseCalculo->setAsInteger(0);
    // Zero is below the cost too, so the confirmation comes before the zero warning. Only the
    // first needs a yes, and neither stops the row from being stored.
    boxes.answer(TfwScriptedMessages::result(mrYes));
    t->PrecioVenta->setAsCurrency(cur("0"));
    t->Post();
    EXPECT_EQ(boxes.texts(),
        (QStringList {QStringLiteral("El Coste Neto es superior a la Tarifa T1\r\n¿Confirma?"),
            t->PrecioVenta->DisplayLabel() + QStringLiteral(" es cero. ")}));
    // Read from the database, not the window: T1 is stored as zero and the other tariffs keep
    // their prices.
    EXPECT_EQ(test::productTariffs(*s_db, QStringLiteral("P1")), QStringLiteral("T1=0.0000,T2=11.0000,T3=12.0000"));
    close(w);
}

// The card's product has unsaved changes: removing a tariff saves them first,
// and the tariffs shown stay those of the product.
TEST_F(SpecialTariffWindowsTest, DeletingATariffSavesTheSharedProductFirst)
{
    // The product component belongs to this local object, so the window that shares it must be
    // closed before the test returns.
    QObject owner;
    auto *products = TfwDataComponent::Create<TdcProductos>(
        &owner, QStringLiteral("Productos"), SessionConnection, SessionContext());
    ASSERT_TRUE(products->SelectByPK(QStringLiteral("P1")));
    auto *w = open<TkvPR006>(QStringLiteral("TkvPR006"), QStringLiteral("P1"), products);
    // The name change is left unposted on purpose; nothing in the test posts it.
    products->Edit();
    products->Nombre->setAsString(QStringLiteral("Tornillo largo"));
    w->Tariffs()->DataSet()->First();
    w->Tariffs()->DataSet()->Delete();
    // The new name is in the database although only a tariff was deleted, so the delete must have
    // saved the product.
    EXPECT_EQ(test::productCodeNames(*s_db, 1, QStringLiteral("P1")), QStringList {"P1|Tornillo largo"});
    EXPECT_EQ(test::productTariffs(*s_db, QStringLiteral("P1")), QStringLiteral("T2=11.0000,T3=12.0000"));
    // Saving the product must not leave the tariff list empty or on another product.
    EXPECT_EQ(test::ColumnValues(w->Tariffs()->DataSet(), QStringLiteral("Tarifa")), (QStringList {"T2", "T3"}));
    EXPECT_TRUE(products->SyncToECommerce);
    close(w);
}

TEST_F(SpecialTariffWindowsTest, CustomerPricesNeedTheRightToChangePrices)
{
    // Customer 2 is written before customer 1, so the ascending list below comes from the window.
    test::writeCustomerPrice(*s_db, {.customer = 2, .product = QStringLiteral("P1"), .price = QStringLiteral("9")});
    test::writeCustomerPrice(
        *s_db, {.customer = 1, .product = QStringLiteral("P1"), .price = QStringLiteral("8"), .reference = "ref-a"});
    // A fresh window for each right: 0 in both modes when prices may be changed, 1 when not. The
    // rows are listed either way.
    for (const bool allowed : {false, true}) {
        SCOPED_TRACE(allowed);
        allowPrices(allowed);
        auto *w = open<TkvPR006C>(QStringLiteral("TkvPR006C"), QStringLiteral("P1"));
        EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Precios/Descuentos por Cliente"));
        EXPECT_EQ(w->EditMode(), allowed ? 0 : 1);
        EXPECT_EQ(w->GridMode(), allowed ? 0 : 1);
        EXPECT_EQ(test::ColumnValues(w->Prices()->DataSet(), QStringLiteral("Cliente")), (QStringList {"1", "2"}));
        close(w);
    }
    allowPrices(true);
    auto *w = open<TkvPR006C>(QStringLiteral("TkvPR006C"), QStringLiteral("P1"));
    // A new row takes the product from the window's key but leaves the customer empty.
    w->Prices()->DataSet()->Append();
    EXPECT_EQ(w->Prices()->Producto->AsString(), QStringLiteral("P1"));
    EXPECT_TRUE(w->Prices()->Cliente->IsNull());
    w->Prices()->DataSet()->Cancel();
    close(w);
}

TEST_F(SpecialTariffWindowsTest, ModalCustomerPricePickGivesTheReferenceUpperCased)
{
    allowPrices(true);
    test::writeCustomerPrice(
        *s_db, {.customer = 1, .product = QStringLiteral("P1"), .price = QStringLiteral("8"), .reference = "ref-a"});
    // Created without being shown, because ShowModuleModal shows it. The key therefore goes
    // through the link, before the call. The cast is unchecked, so the name must be that of this
    // class.
    auto *w = static_cast<TkvPR006C *>(CreateModule(QStringLiteral("TkvPR006C")));
    w->Link()->KeyValue = QStringLiteral("P1");
    QPointer<TkvPR006C> guard(w);
    const test::DeferredContext scope = test::NewDeferredContext();
    // Queued before the modal call, which blocks; the callback then runs inside the modal loop.
    QTimer::singleShot(0, scope.get(), [guard] {
        if (!guard)
            return;
        guard->SelectRow();
        // The guard is tested again because picking the row may have closed the window. If the
        // pick did not end it with mrOk, it is cancelled so that the test fails instead of
        // hanging.
        if (guard && guard->Shown() && guard->ModalResult() != mrOk)
            guard->CloseWithResult(mrCancel);
    });
    EXPECT_EQ(w->ShowModuleModal(), mrOk);
    ASSERT_TRUE(guard);
    // The price was stored with ref-a; the caller must receive it in capitals.
    EXPECT_EQ(w->Link()->ResultKind(), QStringLiteral("REF-A"));
    w->Free();
    test::settle();
}

} // namespace
} // namespace talvo
