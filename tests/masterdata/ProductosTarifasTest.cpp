// Sales prices from costs: the product's general tariff, its special
// tariffs and quantity scale, the questions asked before a change and the
// re-entry guards.
#include <gtest/gtest.h>

#include "framework/data/fwExceptions.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/util/fwPriceCalc.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmProductosTarifas.h"
#include "platform/core/FormatFloat.h"
#include "tests/masterdata/ProductTestSupport.h"

namespace talvo {
namespace {

// Works on a single product P1, written by costedProduct, to which addTariff adds special tariff
// rows. The kind of margin calculation comes from the company parameter set through useCompany, so
// a test sets it before it calculates.
class ProductosTarifasTest : public test::ProductDatabaseTest<ProductosTarifasTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("md_productos_tarifas")); }

    // P1: standard cost 10, base "Coste Estandard", margin 50.
    TdcProductos *costedProduct(int rounding, const QString &price = QStringLiteral("12"))
    {
        // Written past the component, so the price need not fit the cost. Cost 10 with margin 50
        // gives 15 or 20 depending on the kind, and the default price of 12 is neither, which
        // makes any recalculation visible.
        writeProduct([&](test::FxProduct &p) {
            p.code = QStringLiteral("P1");
            p.name = QStringLiteral("Cable");
            p.standardCost = QStringLiteral("10");
            p.margin = QStringLiteral("50");
            p.priceBase = 1;
            p.rounding = rounding;
            p.salesPrice = price;
        });
        auto *dc = create<TdcProductos>();
        EXPECT_TRUE(dc->SelectByPK(QStringLiteral("P1")));
        return dc;
    }

    // Inserts directly, so neither the row rules nor a push run. Margin and price are texts that
    // enter the SQL as numerals, which keeps a price such as 10.005 exact.
    void addTariff(const QString &tariff, const QString &margin, int base, int rounding, const QString &price)
    {
        s_db->exec(QStringLiteral("INSERT INTO ProductosTarifas (Empresa, Producto, Tarifa, Margen, BaseCalculo, "
                                  "Redondeo, PrecioVenta) VALUES (1, 'P1', '%1', %2, %3, %4, %5)")
                       .arg(tariff, margin)
                       .arg(base)
                       .arg(rounding)
                       .arg(price));
    }

    // Looks up by tariff code alone, which is enough while P1 is the only product with tariffs.
    QString storedTariffPrice(const QString &tariff)
    {
        return scalar(
            QStringLiteral("SELECT CAST(PrecioVenta AS text) FROM ProductosTarifas WHERE Tarifa = ?"), {tariff})
            .toString();
    }
};

TEST_F(ProductosTarifasTest, PriceFromCostExamples)
{
    // All cases use cost 10 and margin 50. Margin on price gives 10 / (1 - 0.50) = 20, and with 21
    // % VAT 20 * 1.21 = 24.20; markup on cost gives 10 * 1.50 = 15.
    struct Case {
        const char *name;
        QStringList parameters;
        int rounding;
        // The expected return value: false means that no price was calculated and the stored 12
        // stays.
        bool changed;
        QString price;
    } const cases[] = {
        {"margin on price, two decimals", {QStringLiteral("TipoCalculoMArgen=2")}, 3, true, QStringLiteral("20.0000")},
        {"margin on price, VAT included",
            {QStringLiteral("TipoCalculoMArgen=2"), QStringLiteral("PrecioVentaIVAIncluido=True")}, 3, true,
            QStringLiteral("24.2000")},
        {"markup on cost, nearest five cents", {QStringLiteral("TipoCalculoMArgen=1")}, 5, true,
            QStringLiteral("15.0000")},
        {"any other kind counts as margin on price", {QStringLiteral("TipoCalculoMArgen=7")}, 3, true,
            QStringLiteral("20.0000")},
        {"kind 0 never recalculates", {QStringLiteral("TipoCalculoMArgen=0")}, 3, false, QStringLiteral("12.0000")},
        {"a rounding code out of range leaves four decimals", {QStringLiteral("TipoCalculoMArgen=1")}, 9, true,
            QStringLiteral("15.0000")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        useCompany(c.parameters);
        auto *dc = costedProduct(c.rounding);
        // The first argument turns the question on, the second posts the result. Here it runs
        // silently and stores.
        EXPECT_EQ(dc->RecalculateSalesTariff(false, true), c.changed);
        // The guard must be down after every outcome, also when kind 0 ends the calculation early.
        EXPECT_FALSE(dc->RecalculationRunning());
        // Selected again, so that the price compared is the stored one and not a value left in the
        // row buffer.
        ASSERT_TRUE(dc->SelectByPK(QStringLiteral("P1")));
        EXPECT_EQ(dc->TVTarifaVenta->AsCurrency().toString(), c.price);
    }
}

TEST_F(ProductosTarifasTest, NoBaseNeverRecalculates)
{
    useCompany({QStringLiteral("TipoCalculoMArgen=1")});
    auto *dc = costedProduct(3);
    dc->Edit();
    // Cost, margin and kind 1 would give 15, so only the missing base can keep the price at 12.
    dc->TVBaseCalculo->setAsInteger(0);
    dc->Post();
    EXPECT_FALSE(dc->RecalculateSalesTariff(false, true));
    dc->Edit();
    dc->TVBaseCalculo->setAsInteger(7); // outside 0..3 counts as none
    dc->Post();
    EXPECT_FALSE(dc->RecalculateSalesTariff(false, true));
    EXPECT_EQ(dc->TVTarifaVenta->AsCurrency(), Currency::fromInt(12));
}

TEST_F(ProductosTarifasTest, AskedChangeOfTheSalesTariff)
{
    using M = TfwScriptedMessages;
    // Kind 2 makes the new price 20 against the stored 12; the format parameter decides how both
    // appear in the question.
    useCompany({QStringLiteral("TipoCalculoMArgen=2"), QStringLiteral("FmtPrecioVenta=#,##0.00")});
    {
        auto *dc = costedProduct(3);
        M messages;
        // Answers are queued before the call that asks. Option numbers start at 0, so 1 is "&No".
        messages.answer(M::option(1));
        EXPECT_FALSE(dc->RecalculateSalesTariff(true, true));
        ASSERT_EQ(messages.optionRequests.size(), 1);
        const TfwOptionsRequest &r = messages.optionRequests.first();
        EXPECT_EQ(r.caption, QStringLiteral("P1 Cable"));
        EXPECT_EQ(r.message, QStringLiteral("¿Confirma el cambio de la Tarifa\r\n de Venta?"));
        EXPECT_EQ(r.options, QStringList({QStringLiteral("&Si"), QStringLiteral("&No")}));
        ASSERT_FALSE(r.descriptions.isEmpty());
        // The expected text is built with the same FormatCurr call, so the check does not depend
        // on the separators in use.
        EXPECT_EQ(r.descriptions.first(),
            QStringLiteral("Actual: ") + FormatCurr(QStringLiteral("#,##0.00"), Currency::fromInt(12))
                + QStringLiteral("\r\nNueva: ") + FormatCurr(QStringLiteral("#,##0.00"), Currency::fromInt(20)));
        // "&Si" is preselected.
        EXPECT_EQ(r.optionIndex, 0);
        // A refusal must not leave the row in edit, or a later post could store a price the user
        // declined.
        EXPECT_EQ(dc->State(), dataset::DataSetState::Browse);
        ASSERT_TRUE(dc->SelectByPK(QStringLiteral("P1")));
        EXPECT_EQ(dc->TVTarifaVenta->AsCurrency(), Currency::fromInt(12));
    }
    {
        auto *dc = costedProduct(3);
        M messages;
        // Closing the box without a choice has to count as a No.
        messages.answer(M::cancel());
        EXPECT_FALSE(dc->RecalculateSalesTariff(true, true));
        EXPECT_EQ(dc->TVTarifaVenta->AsCurrency(), Currency::fromInt(12));
    }
    {
        auto *dc = costedProduct(3);
        M messages;
        messages.answer(M::option(0));
        // With the second argument false the new price stays in the open edit, and the caller has
        // to post or cancel it.
        EXPECT_TRUE(dc->RecalculateSalesTariff(true, false));
        EXPECT_EQ(dc->State(), dataset::DataSetState::Edit); // not posted
        EXPECT_EQ(dc->TVTarifaVenta->AsCurrency(), Currency::fromInt(20));
        dc->Cancel();
    }
    {
        // The same price asks nothing; neither does a row being inserted.
        auto *dc = costedProduct(3, QStringLiteral("20"));
        // No answer is queued, since neither call below may ask.
        M messages;
        // Cost 10 at margin 50 on price is 20, the price already stored. The result is still true:
        // it tells that the calculation applied, not that the value moved.
        EXPECT_TRUE(dc->RecalculateSalesTariff(true, true));
        s_db->exec(QStringLiteral("DELETE FROM Productos"));
        auto *fresh = newProduct(QStringLiteral("P2"));
        // Base, cost and margin are set by hand because newProduct leaves them alone; they give 20
        // again.
        fresh->TVBaseCalculo->setAsInteger(1);
        fresh->TCCosteEstandard->setAsCurrency(Currency::fromInt(10));
        fresh->TVMargen->setAsCurrency(Currency::fromInt(50));
        EXPECT_TRUE(fresh->RecalculateSalesTariff(true, false));
        EXPECT_EQ(fresh->TVTarifaVenta->AsCurrency(), Currency::fromInt(20));
        // Checked once for both calls, the unchanged price and the row in insert.
        EXPECT_TRUE(messages.optionRequests.isEmpty());
        fresh->Cancel();
    }
}

TEST_F(ProductosTarifasTest, GuardIsClearedWhenThePostFails)
{
    useCompany({QStringLiteral("TipoCalculoMArgen=2")});
    auto *dc = costedProduct(3);
    dc->Edit();
    // As a margin on price, 150 is above the limit of 100, so the calculation starts but the post
    // throws.
    dc->TVMargen->setAsCurrency(Currency::fromInt(150)); // refused on post
    EXPECT_THROW(dc->RecalculateSalesTariff(false, true), EfwDCError);
    // If the guard stayed up after the exception, the next call would look like a re-entry and
    // calculate nothing.
    EXPECT_FALSE(dc->RecalculationRunning());
    // The refused post leaves the row in edit, so the margin can be corrected without another
    // Edit().
    dc->TVMargen->setAsCurrency(Currency::fromInt(50));
    // Proves the guard works in practice: the same component calculates and stores 20 after its
    // failure.
    EXPECT_TRUE(dc->RecalculateSalesTariff(false, true));
    ASSERT_TRUE(dc->SelectByPK(QStringLiteral("P1")));
    EXPECT_EQ(dc->TVTarifaVenta->AsCurrency(), Currency::fromInt(20));
}

TEST_F(ProductosTarifasTest, MarginFromPrice)
{
    // Markup is (15 / 10 - 1) * 100 = 50, margin on price is (1 - 10 / 20) * 100 = 50. A zero cost
    // would give 100 on price, but the product takes 0 there. Markup has no upper limit of 100: 25
    // on a cost of 10 is 150.
    struct Case {
        const char *name;
        int kind;
        QString cost, price;
        bool changed;
        QString margin;
    } const cases[] = {
        {"markup on cost", 1, QStringLiteral("10"), QStringLiteral("15"), true, QStringLiteral("50.0000")},
        {"margin on price", 2, QStringLiteral("10"), QStringLiteral("20"), true, QStringLiteral("50.0000")},
        {"margin on price of a zero cost is stored as 0", 2, QStringLiteral("0"), QStringLiteral("20"), true,
            QStringLiteral("0.0000")},
        {"markup of 150 stays", 1, QStringLiteral("10"), QStringLiteral("25"), true, QStringLiteral("150.0000")},
        {"kind 0 stores nothing", 0, QStringLiteral("10"), QStringLiteral("20"), false, QStringLiteral("7.0000")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        useCompany({QStringLiteral("TipoCalculoMArgen=%1").arg(c.kind)});
        writeProduct([&c](test::FxProduct &p) {
            p.code = QStringLiteral("P1");
            p.standardCost = c.cost;
            p.salesPrice = c.price;
            // None of the calculations gives 7, so a margin left alone can be told from a
            // calculated one.
            p.margin = QStringLiteral("7");
            p.priceBase = 1;
        });
        auto *dc = create<TdcProductos>();
        ASSERT_TRUE(dc->SelectByPK(QStringLiteral("P1")));
        dc->RecalculateMargin();
        EXPECT_EQ(dc->TVMargen->AsCurrency().toString(), c.margin);
        // RecalculateMargin returns nothing and does not post. The edit state is the sign that it
        // wrote a margin, and kind 0 must not even open the edit.
        EXPECT_EQ(dc->State() == dataset::DataSetState::Edit, c.changed);
        EXPECT_FALSE(dc->RecalculationRunning());
        // Cancel only where an edit was opened, so the row of the next case starts clean.
        if (c.changed)
            dc->Cancel();
    }
}

TEST_F(ProductosTarifasTest, PriceBelowCostQuestion)
{
    using M = TfwScriptedMessages;
    // The price is 20 throughout. A net cost of 30 brings the first question; a net cost of 10
    // passes, and the last cost of 25 then brings the second; 10 and 15 ask nothing.
    struct Case {
        const char *name;
        QString cost, last, price;
        QString question; // empty: none
        QList<M::Answer> answers;
        bool aborted;
    } const cases[] = {
        {"net cost above", QStringLiteral("30"), QStringLiteral("0"), QStringLiteral("20"),
            QStringLiteral("El Coste Neto es superior a la Tarifa de Venta\r\n¿Confirma?"), {M::result(mrYes)}, false},
        {"last cost above, No", QStringLiteral("10"), QStringLiteral("25"), QStringLiteral("20"),
            QStringLiteral("El Ultimo Coste es superior a la Tarifa de Venta\r\n¿Confirma?"), {M::result(mrNo)}, true},
        {"both below", QStringLiteral("10"), QStringLiteral("15"), QStringLiteral("20"), QString(), {}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeProduct([&c](test::FxProduct &p) {
            p.code = QStringLiteral("P1");
            // No net cost is given; the standard cost stands in for it, as the question about
            // "Coste Neto" in the first case shows.
            p.standardCost = c.cost;
            p.lastCost = c.last;
            p.salesPrice = c.price;
        });
        auto *dc = create<TdcProductos>();
        ASSERT_TRUE(dc->SelectByPK(QStringLiteral("P1")));
        M messages;
        for (const M::Answer &a : c.answers)
            messages.answer(a);
        bool aborted = false;
        try {
            // Yes returns normally. No leaves by EAbort, which stops the caller's work, so code
            // placed after this call runs only for a confirmed price.
            dc->ConfirmPriceBelowCost();
        } catch (const EAbort &) {
            aborted = true;
        }
        EXPECT_EQ(aborted, c.aborted);
        // Compares the whole list, so a second question after a confirmed first one would also
        // fail.
        EXPECT_EQ(messages.texts(), c.question.isEmpty() ? QStringList() : QStringList {c.question});
        // The second button is the default here, whereas the question about special tariffs starts
        // on the first.
        for (const TfwMessageRequest &box : messages.messages)
            EXPECT_EQ(box.defaultButton, 2);
    }
}

TEST_F(ProductosTarifasTest, SpecialTariffsAreRecalculatedAndStoredEveryOne)
{
    useCompany({QStringLiteral("TipoCalculoMArgen=1")});
    auto *dc = costedProduct(3);
    // All three rows start at price 1, so each one that was skipped would show. They differ in
    // base and rounding to prove that every row is calculated with its own settings.
    addTariff(QStringLiteral("MAYOR"), QStringLiteral("10"), 1, 3, QStringLiteral("1"));
    addTariff(QStringLiteral("MINOR"), QStringLiteral("20"), 2, 3, QStringLiteral("1"));
    addTariff(QStringLiteral("WEB"), QStringLiteral("30"), 3, 5, QStringLiteral("1"));
    // A new cost: the product is left in edit, as the card leaves it.
    dc->Edit();
    // Only in the edit buffer so far; the table still holds cost 10.
    dc->TCCosteEstandard->setAsCurrency(Currency::fromInt(20));
    // Posts the pending product as well as the tariffs, which is why the state is Browse
    // afterwards and the net cost is stored as 20.
    EXPECT_TRUE(dc->RecalculateSpecialTariffs(false));
    EXPECT_EQ(dc->State(), dataset::DataSetState::Browse);
    // The new cost of 20 counts: 20 * 1.10 = 22, 20 * 1.20 = 24 and 20 * 1.30 = 26. The old cost
    // would have given 11, 12 and 13.
    EXPECT_EQ(storedTariffPrice(QStringLiteral("MAYOR")), QStringLiteral("22.0000"));
    EXPECT_EQ(storedTariffPrice(QStringLiteral("MINOR")), QStringLiteral("24.0000"));
    EXPECT_EQ(storedTariffPrice(QStringLiteral("WEB")), QStringLiteral("26.0000")); // last cost 0: net cost
    EXPECT_EQ(storedNetCost(QStringLiteral("P1")), QStringLiteral("20.0000"));
}

TEST_F(ProductosTarifasTest, SpecialTariffsQuestionAnsweredNoChangesNothing)
{
    using M = TfwScriptedMessages;
    useCompany({QStringLiteral("TipoCalculoMArgen=1")});
    auto *dc = costedProduct(3);
    addTariff(QStringLiteral("MAYOR"), QStringLiteral("10"), 1, 3, QStringLiteral("1"));
    M messages;
    messages.answer(M::result(mrNo));
    // With a Yes the price would go from 1 to 11, so the stored 1.0000 below shows that nothing
    // was written.
    EXPECT_FALSE(dc->RecalculateSpecialTariffs(true));
    EXPECT_EQ(messages.texts(), QStringList {QStringLiteral("¿Recalcular Tarifas Especiales?")});
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(messages.messages.first().type, mtWarning);
    EXPECT_EQ(messages.messages.first().defaultButton, 1);
    EXPECT_EQ(storedTariffPrice(QStringLiteral("MAYOR")), QStringLiteral("1.0000"));
    // A product without tariff rows asks nothing.
    s_db->exec(QStringLiteral("DELETE FROM ProductosTarifas"));
    // False has two meanings here, declined and nothing to do; the count of boxes, still 1, tells
    // them apart.
    EXPECT_FALSE(dc->RecalculateSpecialTariffs(true));
    EXPECT_EQ(messages.messages.size(), 1);
}

TEST_F(ProductosTarifasTest, TariffRowRules)
{
    useCompany({QStringLiteral("TipoCalculoMArgen=2")});
    auto *product = costedProduct(3);
    auto *dc = create<TdcProductosTarifas>();
    // The master link is what fills Producto on Append, as checked in the loop; the rules take
    // their product from ProductComponent, so both have to be set.
    dc->SetMasterDataSet(product->DataSet());
    dc->ProductComponent = product;
    struct Case {
        const char *name;
        QString tariff;
        // An invalid QDateTime stands for a date that is left empty.
        QDateTime from, to;
        QString margin;
        QString message; // empty: accepted
    };
    const QDateTime jan(QDate(2025, 1, 1), QTime(0, 0));
    const QDateTime feb(QDate(2025, 2, 1), QTime(0, 0));
    // A row without tariff code is a period price and needs both dates. An empty end means
    // open-ended, so it is never before the start. A margin of exactly 100 on price is refused
    // too, since cost / (1 - 1) has no result.
    const Case cases[] = {
        {"no tariff, only the start", QString(), jan, QDateTime(), QStringLiteral("0"),
            QStringLiteral("Tarifa: No puede quedarse sin rellenar. (Producto: P1)")},
        {"no tariff, both dates", QString(), jan, feb, QStringLiteral("0"), QString()},
        {"end before start", QStringLiteral("MAYOR"), feb, jan, QStringLiteral("0"),
            QStringLiteral("Fecha Fin inferior Fecha Inicio (Objeto:TdcProductosTarifas)")},
        {"no end is never before", QStringLiteral("MAYOR"), feb, QDateTime(), QStringLiteral("0"), QString()},
        {"margin of 100 on price", QStringLiteral("MAYOR"), QDateTime(), QDateTime(), QStringLiteral("100"),
            QStringLiteral("% Margen: El margen sobre venta no puede ser superior al 100 % (Producto: P1)")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each case, so the count at the end is 1 for an accepted row and 0 for a
        // refused one.
        s_db->exec(QStringLiteral("DELETE FROM ProductosTarifas"));
        dc->SelectWhere(QStringLiteral("Producto"), 0, QString(), QStringLiteral("P1"), QStringLiteral("="));
        dc->Append();
        EXPECT_EQ(dc->Producto->AsString(), QStringLiteral("P1"));
        dc->Tarifa->setAsString(c.tariff);
        if (c.from.isValid())
            dc->FechaInicio->setAsDateTime(c.from);
        if (c.to.isValid())
            dc->FechaFin->setAsDateTime(c.to);
        dc->Margen->setAsCurrency(Currency::parse(c.margin));
        // Both ways of going wrong are caught: a row posted against expectation fails on the
        // non-empty message, and a row refused against expectation fails when its error is
        // compared with the empty one.
        try {
            dc->Post();
            EXPECT_TRUE(c.message.isEmpty()) << "posted";
        } catch (const EfwDCError &e) {
            EXPECT_EQ(e.message(), c.message);
            // Drops the refused insert, so the next case can select and append again.
            dc->Cancel();
        }
        EXPECT_EQ(storedCount(QStringLiteral("ProductosTarifas")), c.message.isEmpty() ? 1 : 0);
    }
}

TEST_F(ProductosTarifasTest, TariffMarginOnPriceOfAZeroCostStays100)
{
    useCompany({QStringLiteral("TipoCalculoMArgen=2")});
    writeProduct([](test::FxProduct &p) {
        p.code = QStringLiteral("P1");
        p.standardCost = QStringLiteral("0");
    });
    auto *product = create<TdcProductos>();
    ASSERT_TRUE(product->SelectByPK(QStringLiteral("P1")));
    // Price 20 on cost 0 is a margin of (20 - 0) / 20 = 100 %.
    addTariff(QStringLiteral("MAYOR"), QStringLiteral("0"), 1, 3, QStringLiteral("20"));
    auto *dc = create<TdcProductosTarifas>();
    dc->ProductComponent = product;
    ASSERT_TRUE(dc->SelectWhere(QStringLiteral("Producto"), 0, QString(), QStringLiteral("P1"), QStringLiteral("=")));
    dc->RecalculateMargin();
    EXPECT_EQ(dc->Margen->AsCurrency(), Currency::fromInt(100));
    // The tariff row keeps the 100 where the product would take 0, and the post then refuses it
    // under the rule against 100 on price. The caller sees the refusal only on saving.
    EXPECT_THROW(dc->Post(), EfwDCError);
    dc->Cancel();
    // Without its product the rules are off.
    dc->ProductComponent = nullptr;
    // Cost and kind come through the product, so without it there is nothing to calculate from:
    // the price call answers false and the margin call leaves the row out of edit.
    EXPECT_FALSE(dc->RecalculatePrice(true));
    dc->RecalculateMargin();
    EXPECT_EQ(dc->State(), dataset::DataSetState::Browse);
}

TEST_F(ProductosTarifasTest, TariffPricesWithVatAndDiscount)
{
    useCompany({QStringLiteral("TipoCalculoMArgen=1")});
    auto *product = costedProduct(3);
    // Base 0 means no calculation, so 10.005 stays as given. It has three decimals to show where
    // rounding takes place.
    addTariff(QStringLiteral("MAYOR"), QStringLiteral("0"), 0, 0, QStringLiteral("10.005"));
    s_db->exec(QStringLiteral("UPDATE ProductosTarifas SET Dto = 10"));
    auto *dc = create<TdcProductosTarifas>();
    dc->ProductComponent = product;
    ASSERT_TRUE(dc->SelectWhere(QStringLiteral("Producto"), 0, QString(), QStringLiteral("P1"), QStringLiteral("=")));
    // 10.005 less 10 % is 9.0045, kept with four decimals; only the prices with VAT are rounded to
    // two.
    EXPECT_EQ(dc->CALPrecioNeto->AsCurrency().toString(), QStringLiteral("9.0045"));
    EXPECT_EQ(dc->CALPrecioConIVA->AsCurrency().toString(), QStringLiteral("12.1100")); // 12.10605 to 2 decimals
    // 9.0045 * 1.21 = 10.895445, which rounds to 10.90.
    EXPECT_EQ(dc->CALPrecioNetoConIVA->AsCurrency().toString(), QStringLiteral("10.9000"));
}

TEST_F(ProductosTarifasTest, AskedTariffChangeAnsweredNo)
{
    using M = TfwScriptedMessages;
    useCompany({QStringLiteral("TipoCalculoMArgen=1"), QStringLiteral("FmtPrecioVenta=#,##0.00")});
    auto *product = costedProduct(3);
    // Markup of 10 % on cost 10 gives 11 against the stored 1, so the call has a change to ask
    // about.
    addTariff(QStringLiteral("MAYOR"), QStringLiteral("10"), 1, 3, QStringLiteral("1"));
    auto *dc = create<TdcProductosTarifas>();
    dc->ProductComponent = product;
    ASSERT_TRUE(dc->SelectWhere(QStringLiteral("Producto"), 0, QString(), QStringLiteral("P1"), QStringLiteral("=")));
    M messages;
    messages.answer(M::option(1));
    EXPECT_FALSE(dc->RecalculatePrice(true));
    ASSERT_EQ(messages.optionRequests.size(), 1);
    const TfwOptionsRequest &r = messages.optionRequests.first();
    // Unlike the question for the general tariff, the text names the tariff, since a product can
    // have several.
    EXPECT_EQ(r.message, QStringLiteral("¿Confirma el cambio de la Tarifa\r\n de Venta: MAYOR?"));
    // The caption comes from the product component: code and name, not the tariff.
    EXPECT_EQ(r.caption, QStringLiteral("P1 Cable"));
    ASSERT_FALSE(r.descriptions.isEmpty());
    EXPECT_EQ(r.descriptions.first(),
        QStringLiteral("MAYOR - Actual: ") + FormatCurr(QStringLiteral("#,##0.00"), Currency::fromInt(1))
            + QStringLiteral("\r\nMAYOR - Nueva: ") + FormatCurr(QStringLiteral("#,##0.00"), Currency::fromInt(11)));
    EXPECT_EQ(dc->State(), dataset::DataSetState::Browse);
    EXPECT_EQ(dc->PrecioVenta->AsCurrency(), Currency::fromInt(1));
}

TEST_F(ProductosTarifasTest, TariffChangesPushTheProduct)
{
    // Declared before the guard because the service captures it by reference; the guard is
    // destroyed first and takes the service away while the list still exists.
    QStringList saved;
    TProductServices services;
    services.eCommerceProductsOnline = [] { return true; };
    services.saveProductToECommerce = [&saved](TfwConnection *, const QString &code) { saved << code; };
    // Fails the test if called: removing a tariff changes the product on the platform but must not
    // remove it there.
    services.deleteProductFromECommerce = [](TfwConnection *, const QString &) { ADD_FAILURE() << "deleted"; };
    test::ProductServicesGuard guard(services);
    useCompany({QStringLiteral("TipoCalculoMArgen=1")});
    auto *product = costedProduct(3);
    auto *dc = create<TdcProductosTarifas>();
    dc->ProductComponent = product;
    // Set on the tariff component; the product has its own switch, which stays off until it is set
    // further down.
    dc->SyncToECommerce = true;
    dc->SetMasterDataSet(product->DataSet());
    dc->SelectWhere(QStringLiteral("Producto"), 0, QString(), QStringLiteral("P1"), QStringLiteral("="));
    dc->Append();
    dc->FechaInicio->setAsDateTime(QDateTime(QDate(2025, 1, 1), QTime(0, 0)));
    dc->FechaFin->setAsDateTime(QDateTime(QDate(2025, 2, 1), QTime(0, 0)));
    dc->Post(); // a period price without tariff code: nothing pushed
    EXPECT_TRUE(saved.isEmpty());
    dc->Append();
    dc->Tarifa->setAsString(QStringLiteral("MAYOR"));
    dc->Post();
    EXPECT_EQ(saved, QStringList {QStringLiteral("P1")});
    // The current row is the MAYOR tariff just posted. Its removal sends the second save of P1.
    dc->Delete();
    EXPECT_EQ(saved.size(), 2); // the product is updated, never deleted
    // The product's recalculation of its special tariffs pushes it once more.
    product->SyncToECommerce = true;
    // Inserted by SQL, so adding the row causes no push and the list cleared next holds only what
    // the recalculation sends.
    addTariff(QStringLiteral("WEB"), QStringLiteral("10"), 1, 3, QStringLiteral("1"));
    saved.clear();
    EXPECT_TRUE(product->RecalculateSpecialTariffs(false));
    // Exactly one entry: the platform gets the product once for the recalculation, not again for
    // the tariff row it changes.
    EXPECT_EQ(saved, QStringList {QStringLiteral("P1")});
}

TEST_F(ProductosTarifasTest, QuantityScaleStartsAtOne)
{
    auto *dc = create<TdcProductosDtosVenta>();
    dc->SelectAll();
    dc->Append();
    dc->Producto->setAsString(QStringLiteral("P1"));
    // Raw values count ten-thousandths, so 5000 is 0.5, which is positive but below the minimum of
    // 1.
    dc->CantMinima->setAsCurrency(Currency::fromRaw(5000));
    try {
        dc->Post();
        ADD_FAILURE() << "posted";
    } catch (const EfwDCError &e) {
        EXPECT_EQ(e.message(),
            QStringLiteral("El valor mínimo permitido para el campo \"Cant. Mínima\" es ")
                + FormatFloat(QStringLiteral("#,##0.00"), 1) + QStringLiteral(" (Objeto:TdcProductosDtosVenta)"));
    }
    // The refused row is still in insert, so correcting the field is enough. The limit itself,
    // exactly 1, is accepted.
    dc->CantMinima->setAsCurrency(Currency::fromInt(1));
    EXPECT_NO_THROW(dc->Post());
}

} // namespace
} // namespace talvo
