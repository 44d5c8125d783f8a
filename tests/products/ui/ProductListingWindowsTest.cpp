// The listing and label windows of the catalogue offscreen: each opens with
// its caption, turns its key into its preset filter, the purchase history of
// a product takes its opener's filters, and the stock label's sheet follows
// its rules.
#include <QPlainTextEdit>
#include <QPointer>

#include "framework/forms/queries/fwModulePageReport.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/util/fwClass.h"
#include "framework/util/fwModuleOpener.h"
#include "products/kvPR034.h"
#include "products/kvPR023E.h"
#include "products/ui/ProductLabels.h"
#include "products/ui/ProductListings.h"
#include "tests/products/ui/ProductWindowTest.h"
#include "tests/support/ProductListingBuilders.h"

namespace talvo {
namespace {

// Opens the catalogue's listing and label windows and compares the filters each one builds from
// its key or from fields set beforehand. filterTexts() writes every filter as
// Table.Field=Expression in the order the window holds them, so these checks depend on that order
// too. The last test works on the stock label's sheet, where one value changes others, and follows
// it up to the records handed to the report.
QStringList filterTexts(TfwFieldFilters *filters)
{
    QStringList out;
    for (int i = 0; i < filters->Count(); ++i) {
        const TfwFieldFilter *f = filters->GetItem(i);
        out << f->TableName + u'.' + f->FieldName + u'=' + f->Expression;
    }
    return out;
}

class ProductListingWindowsTest : public test::ProductWindowTest<ProductListingWindowsTest> {
protected:
    static void SetUpTestSuite() { OpenProductsDatabase(QStringLiteral("products_listing_windows")); }
    // Free() is followed by a round of event handling, so what closing leaves pending is dealt
    // with before the next window opens.
    static void close(TfwModuleForm *w)
    {
        w->Free();
        test::settle();
    }
};

TEST_F(ProductListingWindowsTest, ListingsOpenWithTheirCaptionAndKeyFilter)
{
    // The key K1 serves two windows and ends in different fields: a product code for the first and
    // a set for the other. Rows without a key must open with no filter at all.
    const struct {
        const char *window;
        const char *caption;
        const char *key;
        QStringList filters;
    } cases[] = {
        {"TkvPR020", "Listado de Productos", "", {}},
        {"TkvPR021", "Listado de EAN's", "", {}},
        {"TkvPR022", "Listado de Tarifas", "", {}},
        {"TkvPR120", "Escandallos", "", {}},
        {"TkvPR034", "Histórico Compras Productos", "", {}},
        {"TkvPR122", "Listado Alérgenos", "K1", {"Productos.Codigo=K1"}},
        {"TkvPR101I", "Imprimir Conjunto", "K1", {"ProductosConjuntos.Conjunto=K1"}},
        {"TkvPR121", "Alérgenos Conjunto", "K2", {"ProductosConjuntos.Conjunto=K2"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.window);
        // A row without key text passes an invalid QVariant, which means no key, rather than an
        // empty string.
        QPointer<reports::TfwModuleLinesReport> w = open<reports::TfwModuleLinesReport>(
            QLatin1String(c.window), *c.key ? QVariant(QLatin1String(c.key)) : QVariant());
        ASSERT_FALSE(w.isNull());
        EXPECT_EQ(w->ModuleCaption(), QString::fromUtf8(c.caption));
        EXPECT_NE(w->Report(), nullptr);
        EXPECT_EQ(filterTexts(w->FieldFilters()), c.filters);
        close(w);
    }
}

TEST_F(ProductListingWindowsTest, ProductHistoryTakesItsOpenersFilters)
{
    // Created by hand instead of through open(), because the three fields must be filled before
    // ShowModule() turns them into filters.
    auto *w = static_cast<TkvPR002HC *>(CreateModule(QStringLiteral("TkvPR002HC")));
    w->Proveedor = QStringLiteral("5");
    w->Fecha = QStringLiteral(">=01/01/2026");
    w->Producto = QStringLiteral("P");
    w->ShowModule();
    test::settle();
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Histórico Compras Producto"));
    // The date reads "=>=" because filterTexts() puts its own "=" before the expression, which
    // already starts with ">=".
    EXPECT_EQ(filterTexts(w->FieldFilters()),
        QStringList({"AlbaranesComprasCab.ComProveedor=5", "AlbaranesComprasCab.Fecha=>=01/01/2026",
            "AlbaranesComprasLin.Producto=P"}));
    close(w);
}

// Opened from a statistic's cell: the key's product, range and the
// statistic's other filters.
TEST_F(ProductListingWindowsTest, ProductHistoryTakesTheKeysTextsAndFilters)
{
    // The range is one text and must reach the filter unchanged. The extra filter names its own
    // table and field and comes after those made from the key's texts.
    const products::TPurchaseHistoryKey key {.Fecha = QStringLiteral("01-03-2026..31-03-2026"),
        .Producto = QStringLiteral("P1"),
        .FieldFilters = {{QStringLiteral("AlbaranesComprasCab"), QStringLiteral("Almacen"), QStringLiteral("A2")}}};
    auto *w = open<TkvPR002HC>(QStringLiteral("TkvPR002HC"), key.ToVariant());
    EXPECT_EQ(filterTexts(w->FieldFilters()),
        QStringList({"AlbaranesComprasCab.Fecha=01-03-2026..31-03-2026", "AlbaranesComprasLin.Producto=P1",
            "AlbaranesComprasCab.Almacen=A2"}));
    close(w);
    // A bare key is the product.
    w = open<TkvPR002HC>(QStringLiteral("TkvPR002HC"), QStringLiteral("P2"));
    // Only the product filter is expected, so nothing from the earlier window or from an unset
    // date may appear.
    EXPECT_EQ(filterTexts(w->FieldFilters()), QStringList({"AlbaranesComprasLin.Producto=P2"}));
    close(w);
}

TEST_F(ProductListingWindowsTest, ProductLabelsTakeTheCardsProductAsPreset)
{
    auto *w = open<TkvPR023>(QStringLiteral("TkvPR023"), QStringLiteral("P"));
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Etiquetas de Productos"));
    // Here the key becomes a preset filter, which is why the check asks GetPresetFilters() and not
    // FieldFilters() as above.
    EXPECT_EQ(filterTexts(w->GetPresetFilters()), QStringList({"Productos.Codigo=P"}));
    close(w);
}

TEST_F(ProductListingWindowsTest, StockLabelSheetFollowsItsRules)
{
    // Written before the window opens, because opening already looks up the product's name for the
    // label text.
    test::writeLabelFixture(*s_db);
    auto *w = open<TkvPR023E>(QStringLiteral("TkvPR023E"), QVariantList {QStringLiteral("P")});
    TfwDataSheet *sheet = w->Sheet();
    const auto value = [sheet](const char *name) { return sheet->FindNode(QLatin1String(name))->GetValue(); };
    // SetValue() also runs the sheet's rules, so setting one node may change others. Several
    // checks below read nodes that were not set directly.
    const auto set
        = [sheet](const char *name, const QVariant &v) { sheet->FindNode(QLatin1String(name))->SetValue(v); };
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Etiqueta Stock Producto"));
    EXPECT_EQ(value("Codigo").toString(), "P");
    EXPECT_EQ(w->MemoLabel()->toPlainText(), "Harina");

    set("Almacen", QStringLiteral("ALM"));
    // The test never sets the stock here: choosing the warehouse alone brings in the 7.
    EXPECT_EQ(value("Stock").toDouble(), 7);
    set("Lote", QStringLiteral("L"));
    set("FechaCaducidad", QDateTime(QDate(2025, 12, 31), QTime()));
    EXPECT_EQ(value("Stock").toDouble(), 7);
    // The text is changed by hand to show that the label prints what the memo holds and not the
    // product's name again.
    w->MemoLabel()->setPlainText(QStringLiteral("Otro texto"));
    set("Copias", 2);
    // Called directly to fill the report's list of labels without printing anything.
    w->BeforeRunReport();
    auto *report = dynamic_cast<products::kvPR023E::TqrLiniaEtiquetas *>(w->Report());
    ASSERT_NE(report, nullptr);
    // Two copies are one record with a copy count of 2, not two records.
    ASSERT_EQ(report->RecordsToPrint().Count(), 1);
    EXPECT_EQ(report->RecordsToPrint().GetItem(0)->Keys.toString(), "P");
    EXPECT_EQ(report->RecordsToPrint().GetItem(0)->Description.toString(), "Otro texto");
    EXPECT_EQ(report->RecordsToPrint().GetItem(0)->Copies(), 2);

    // Another product: batch, expiry and stock cleared, its name as the text.
    set("Codigo", QStringLiteral("Q"));
    // Lot, expiry and stock belonged to the old product and must go. The warehouse still applies
    // and stays, and the new name replaces even the text typed by hand.
    EXPECT_TRUE(value("Lote").toString().isEmpty());
    EXPECT_FALSE(value("FechaCaducidad").toDateTime().isValid());
    // Both an unset value and a zero count as cleared.
    EXPECT_FALSE(value("Stock").isValid() && value("Stock").toDouble() != 0);
    EXPECT_EQ(value("Almacen").toString(), "ALM");
    EXPECT_EQ(w->MemoLabel()->toPlainText(), "Sal");

    // The batch picker's row fills the sheet without running its rules.
    QVariant asked;
    // Stands in for the batch window: it notes what was asked for and answers with a row of batch,
    // expiry, warehouse and stock, in that order.
    const TfwModuleWindowOpener previous = SetModuleWindowOpener([&asked](const QString &cls, const QVariant &key,
                                                                     bool modal) -> QVariant {
        asked = QVariantList {cls, key, modal};
        return QVariantList {QStringLiteral("L7"), QDateTime(QDate(2026, 3, 1), QTime()), QStringLiteral("NORTE"), 3.5};
    });
    w->PickLot();
    // The opener is shared by all windows, so the earlier one goes back before the checks.
    SetModuleWindowOpener(previous);
    EXPECT_EQ(asked,
        QVariant(QVariantList {
            QStringLiteral("TkvPR002F"), QVariantList {QStringLiteral("Q"), QStringLiteral("ALM")}, true}));
    EXPECT_EQ(value("Lote").toString(), "L7");
    EXPECT_EQ(value("FechaCaducidad").toDateTime().date(), QDate(2026, 3, 1));
    EXPECT_EQ(value("Almacen").toString(), "NORTE");
    // Still the picker's own figure although the warehouse changed with it. Setting the warehouse
    // as above would have looked the stock up again.
    EXPECT_EQ(value("Stock").toDouble(), 3.5);
    close(w);
}

} // namespace
} // namespace talvo
