// The bulk price wizards offscreen: each kind of "Aumentar Tarifas
// Productos" with its count, the supplier costs, the EAN-13 codes given only
// to products without barcode, the manufacturer number that stops before any
// change, and the product card behind a row.
#include <QPushButton>

#include "framework/data/fwDBQuery.h"
#include "framework/data/fwQuery.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/util/fwModuleOpener.h"
#include "products/ui/kvPR040.h"
#include "shell/core/CompanyParameters.h"
#include "tests/products/ui/ProductWindowTest.h"
#include "tests/support/ProductBuilders.h"

namespace talvo {
namespace {

// Runs three wizards from the filter page to the end, then compares the message shown with the
// rows left in the tables. run opens a wizard by class name and fetches its rows, rows reads one
// column of them, finish ticks them, sets the options and executes, and close ends the window.
// SetUp rewrites the price data for each test and sets a seven-digit manufacturer number. It also
// replaces the module opener, so that a request for another window ends as text in opened.
class PriceToolWindowsTest : public test::ProductWindowTest<PriceToolWindowsTest> {
protected:
    static void SetUpTestSuite() { OpenProductsDatabase(QStringLiteral("products_price_tools")); }
    void SetUp() override
    {
        test::ProductWindowTest<PriceToolWindowsTest>::SetUp();
        test::writePriceToolsFixture(*s_db);
        SetCompanyParameter(nullptr, 1, QStringLiteral("NumeroEANFabricante"), QStringLiteral("8412345"));
        // The lambda holds this, so it must not outlive the fixture: the opener it replaces is
        // kept for TearDown to put back. It opens no window and answers an empty value.
        m_previousOpener = SetModuleWindowOpener([this](const QString &className, const QVariant &key, bool) {
            opened << className + u' ' + key.toString();
            return QVariant();
        });
    }
    void TearDown() override
    {
        SetModuleWindowOpener(m_previousOpener);
        test::ProductWindowTest<PriceToolWindowsTest>::TearDown();
    }

    template<class W> W *run(const char *className)
    {
        W *w = open<W>(QString::fromLatin1(className));
        // The first Next leaves the filter page and runs the query, so the rows can be read once
        // this has settled.
        w->NextButton()->click();
        test::settle();
        return w;
    }
    static QStringList rows(TfwModuleQueryWizard *w, const char *field)
    {
        return test::ColumnValues(w->RunMaker()->GetQuery(), QString::fromLatin1(field));
    }
    // Every row ticked, the options as given, "Finalizar".
    static void finish(TfwModuleQueryWizard *w, const QList<QPair<QString, QVariant>> &options)
    {
        w->SelectAll();
        w->NextButton()->click();
        test::settle();
        // The options sit on the finish page, so they are set after the second Next. Each name
        // must be a node of that sheet, because the result of FindNode is used at once.
        for (const auto &[name, value] : options)
            w->FinishSheet()->FindNode(name)->SetValue(value);
        w->FinishButton()->click();
        test::settle();
    }
    static void close(TfwModuleForm *w)
    {
        w->CloseModule();
        test::settle();
    }

    QStringList opened;
    TfwModuleWindowOpener m_previousOpener;
};

TEST_F(PriceToolWindowsTest, ProductTariffIncreaseByKind)
{
    // A row reads product=standard cost/sales price/barcode, with "-" for no barcode.
    const QStringList untouchedPrices {
        "A=10.0000/20.0000/-", "B=4.0000/8.0000/-", "C=1.0000/2.0000/8412300000017", "K=5.0000/9.0000/-"};
    const QStringList untouchedTariffs {"A/MAYOR=5.0000", "A/PVP=10.0000", "B/MAYOR=7.0000"};
    // With 3 %, rounding 5 goes to the nearest 0.05: 8 becomes 8.24 and then 8.25, while 2 becomes
    // 2.06 and then 2.05. Rounding 0 keeps the decimals, as in 4.12 from 4. A price that rounding
    // brings back to its old value still counts in the message, as the two of MAYOR show.
    const struct {
        const char *name;
        int kind;
        int rounding;
        const char *message;
        QStringList prices;
        QStringList quantities;
        QStringList tariffs;
    } cases[] = {
        {"standard cost, kits skipped", 0, 0, "Se han cambiado las tarifas de 3 Productos",
            {"A=10.3000/20.0000/-", "B=4.1200/8.0000/-", "C=1.0300/2.0000/8412300000017", "K=5.0000/9.0000/-"},
            {"A/1.0000=10.0000", "A/10.0000=0.0000", "B/5.0000=3.0000"}, untouchedTariffs},
        {"sales tariff to five cents", 1, 5, "Se han cambiado las tarifas de 4 Productos",
            {"A=10.0000/20.6000/-", "B=4.0000/8.2500/-", "C=1.0000/2.0500/8412300000017", "K=5.0000/9.2500/-"},
            {"A/1.0000=10.0000", "A/10.0000=0.0000", "B/5.0000=3.0000"}, untouchedTariffs},
        {"quantity prices, 0 stays 0", 2, 0, "Se han cambiado las tarifas de 2 Productos", untouchedPrices,
            {"A/1.0000=10.3000", "A/10.0000=0.0000", "B/5.0000=3.0900"}, untouchedTariffs},
        {"named tariff MAYOR", 3, 1, "Se han cambiado las tarifas de 2 Productos", untouchedPrices,
            {"A/1.0000=10.0000", "A/10.0000=0.0000", "B/5.0000=3.0000"},
            {"A/MAYOR=5.0000", "A/PVP=10.0000", "B/MAYOR=7.0000"}}, // 5.15 and 7.21 to no decimals
        {"named tariff PVP", 4, 0, "Se han cambiado las tarifas de 1 Productos", untouchedPrices,
            {"A/1.0000=10.0000", "A/10.0000=0.0000", "B/5.0000=3.0000"},
            {"A/MAYOR=5.0000", "A/PVP=10.3000", "B/MAYOR=7.0000"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases change the same rows, so each one starts from fresh data; otherwise the
        // increases would add up.
        test::writePriceToolsFixture(*s_db);
        boxes.messages.clear();
        auto *w = run<TkvPR040>("TkvPR040");
        EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Aumentar Tarifas Productos"));
        EXPECT_EQ(rows(w, "Codigo"), (QStringList {"A", "B", "C", "K"}));
        finish(w,
            {{QStringLiteral("TarifaACambiar"), c.kind}, {QStringLiteral("Porcentaje"), 3.0},
                {QStringLiteral("Redondear"), c.rounding}});
        EXPECT_EQ(boxes.texts(), QStringList {QString::fromLatin1(c.message)});
        EXPECT_EQ(w->CurrentPage(), TfwWizardPage::Filters);
        EXPECT_EQ(test::productPriceRows(*s_db), c.prices);
        EXPECT_EQ(test::quantityPriceRows(*s_db), c.quantities);
        EXPECT_EQ(test::specialTariffRows(*s_db), c.tariffs);
        close(w);
    }
}

TEST_F(PriceToolWindowsTest, SupplierCostIncreaseRoundsToTheChosenDecimals)
{
    auto *w = run<TkvPR042>("TkvPR042");
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Aumentar Tarifas Proveedores"));
    EXPECT_EQ(rows(w, "Proveedor"), (QStringList {"7", "8"}));
    finish(w, {{QStringLiteral("Porcentaje"), 3.0}, {QStringLiteral("Redondear"), 3}});
    EXPECT_EQ(boxes.texts(), QStringList {"Se han cambiado las tarifas de 2 Productos"});
    // Both rows belong to product A, from suppliers 7 and 8, so the 2 in the message counts
    // supplier rows. Rounding 3 leaves two decimals.
    EXPECT_EQ(test::supplierCostRows(*s_db), (QStringList {"A/7=10.3000", "A/8=2.5800"}));
    w->DetailButton()->click();
    test::settle();
    EXPECT_EQ(opened, QStringList {"TkvPR002 A"});
    close(w);
}

TEST_F(PriceToolWindowsTest, EANGenerationGivesCodesOnlyToProductsWithout)
{
    auto *w = run<TkvPR041>("TkvPR041");
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Generar Códigos EAN"));
    EXPECT_EQ(rows(w, "Codigo"), (QStringList {"A", "B", "K"}));
    w->SelectAll();
    // This wizard finishes straight from the list, without an options page, so finish is not used.
    w->FinishButton()->click();
    test::settle();
    EXPECT_EQ(boxes.texts(), QStringList {"Se han generado 3 EAN's"});
    // A code is the seven-digit number, five digits of the counter and the check digit. The
    // counter goes from 6 to 7, giving 841234500007; its odd places add up to 17 and its even ones
    // to 17, and 17 + 3 x 17 = 68 needs a 2 to reach 70.
    EXPECT_EQ(test::productPriceRows(*s_db),
        (QStringList {"A=10.0000/20.0000/8412345000072", "B=4.0000/8.0000/8412345000089",
            "C=1.0000/2.0000/8412300000017", "K=5.0000/9.0000/8412345000096"}));
    EXPECT_EQ(w->CurrentPage(), TfwWizardPage::Filters);
    // The query runs again on the stored barcodes, so the products just given a code drop out.
    w->NextButton()->click();
    test::settle();
    EXPECT_TRUE(rows(w, "Codigo").isEmpty());
    close(w);
}

TEST_F(PriceToolWindowsTest, EANGenerationStopsOnALongManufacturerNumber)
{
    // Eight digits, one too many. SetUp writes the seven-digit number again before the next test,
    // so nothing is put back here.
    SetCompanyParameter(nullptr, 1, QStringLiteral("NumeroEANFabricante"), QStringLiteral("84123456"));
    auto *w = run<TkvPR041>("TkvPR041");
    w->SelectAll();
    w->FinishButton()->click();
    test::settle();
    EXPECT_EQ(boxes.texts(),
        QStringList {"El \"Código de Fabricante\" debe contener 7 dígitos. Vaya a la tabla de datos de la empresa en "
                     "el apartado de \"Códigos de Barras\" y rellenelo correctamente."});
    EXPECT_EQ(test::productPriceRows(*s_db),
        (QStringList {
            "A=10.0000/20.0000/-", "B=4.0000/8.0000/-", "C=1.0000/2.0000/8412300000017", "K=5.0000/9.0000/-"}));
    // The counter still stands at 6: the refused run used up no number.
    EXPECT_EQ(test::counterLastUsed(*s_db, 34), QStringLiteral("6"));
    close(w);
}

} // namespace
} // namespace talvo
