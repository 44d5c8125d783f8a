// The product labels and the stock label printed to PDF on small formats and
// read back: the copies asked (out of range: one), a product per label, the
// supplier and stock it shows, and the stock label's combined texts.
#include "framework/data/fwContext.h"
#include "products/kvPR023.h"
#include "products/kvPR023E.h"

#include <QTemporaryDir>

#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "platform/pagereport/PageReport.h"
#include "tests/products/reports/ListingTestSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/PageReportPdf.h"
#include "tests/support/ProductListingBuilders.h"
#include "tests/support/TestDatabase.h"

namespace talvo::products {
namespace {

namespace pr = pagereport;

// Builds small page formats in code, prints the label reports with them to PDF and compares the
// text of each page. labelFormat uses add to create named items under their parent and returns the
// format as text, which print hands to the report before printing. The database is filled once for
// the suite and the tests only read it. Two tests call the copy-count and label-text functions
// directly, and one reads the stock and name behind a label.
template<class T> T *add(QObject *parent, const QString &name)
{
    auto *item = new T(parent);
    item->setObjectName(name);
    return item;
}

// A label a page: a group per product and copy on a new page and, in the
// detail band, a data text of each field given ("DataSet.Field").
QString labelFormat(const QString &groupExpression, const QStringList &fields)
{
    pr::RegisterPageReportClasses();
    pr::TfwQuickReport report;
    report.setObjectName(QStringLiteral("Report"));
    report.SetPage(100, 60);
    report.SetMargins(5, 5, 5, 5);
    auto *group = add<pr::TfwQRGroup>(&report, QStringLiteral("Label"));
    group->SetBandType(pr::TfwQRBand::rbGroupHeader);
    // The copy number makes the group's value change between copies of one product. With the
    // product alone, three copies of P would form a single group and share its page start.
    group->SetExpression(groupExpression + QStringLiteral(" + STR(VarsDataSet.CurrentCopy)"));
    group->SetForceNewPage(true);
    group->SetHeight(2);
    auto *detail = add<pr::TfwQRBand>(&report, QStringLiteral("Detail"));
    // The page leaves 60 - 10 = 50 in height, and the bands take 2 + 40 of it. Fields are 8 apart
    // and 7 high, so five fit in the detail band: the fifth ends at 39, a sixth would start at 40.
    detail->SetHeight(40);
    int top = 0;
    for (const QString &f : fields) {
        auto *text = add<pr::TfwQRDBText>(detail, QStringLiteral("T%1").arg(top));
        // Split at the first dot: "dcProductos.Codigo" gives the data set dcProductos and the
        // field Codigo.
        text->SetField(f.section(u'.', 0, 0), f.section(u'.', 1));
        text->SetGeometry(0, top * 8, 90, 7);
        ++top;
    }
    return pr::WritePageFormat(report);
}

class ProductLabelsTest : public test::ListingTest<ProductLabelsTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("products_labels"));
        test::writeCompany(*s_db, {});
        test::writeLabelFixture(*s_db);
        // Clears the suppliers first, so that 5, Molinos, is the only one a label can show.
        s_db->exec(QStringLiteral("DELETE FROM Proveedores; INSERT INTO Proveedores (Empresa, Codigo, Nombre) VALUES"
                                  " (1, 5, 'Molinos')"));
    }

    // Prints to PDF; the text of each page.
    QStringList print(reports::TfwQueryPageReport &report, const QString &format, const QString &name)
    {
        report.SetFormatText(format);
        return testsupport::printPdfPages(report, m_dir.path(), name);
    }

    // Lives as long as the test, so PDFs printed in one test share it and need different names.
    QTemporaryDir m_dir;
};

TEST_F(ProductLabelsTest, CopiesOutOfRangePrintOneLabelPerProduct)
{
    // 5000 copies fall back to one, not to the maximum. With 3, the copies of a product follow one
    // another, nine pages in all. Q and R show no supplier or stock, and an empty field adds
    // nothing to the page's text.
    const struct {
        int copies;
        QStringList pages;
    } cases[] = {
        {0, {"P Harina Molinos 7", "Q Sal", "R Azucar"}},
        {5000, {"P Harina Molinos 7", "Q Sal", "R Azucar"}},
        {3,
            {"P Harina Molinos 7", "P Harina Molinos 7", "P Harina Molinos 7", "Q Sal", "Q Sal", "Q Sal", "R Azucar",
                "R Azucar", "R Azucar"}},
    };
    const QString format = labelFormat(QStringLiteral("dcProductos.Codigo"),
        {"dcProductos.Codigo", "dcProductos.Nombre", "dcProveedores.Nombre", "dcProductosStocks.StockActual"});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.copies);
        auto labels = reports::TfwQueryPageReport::Create<TqrProductosEtiquetas>(m_conn.get(), SessionContext());
        // Fixes the page order; the expected lists are compared in sequence.
        labels->GetOrder().Add(QStringLiteral("Productos"), QStringLiteral("Codigo"));
        labels->Options().FindField(QStringLiteral("Copias"))->SetValue(c.copies);
        // The 7 on P's label is its stock in this warehouse.
        labels->Options().FindField(QStringLiteral("Almacen"))->SetValue(QStringLiteral("ALM"));
        EXPECT_EQ(print(*labels, format, QStringLiteral("Etiquetas%1").arg(c.copies)), c.pages);
    }
}

TEST_F(ProductLabelsTest, CopiesAreCorrectedToOneOutsideTheirRange)
{
    // The range is 1 to 1000, both included. A value outside it becomes 1 instead of the nearest
    // limit: 1000 stays, 1001 gives 1.
    for (const auto &[copias, expected] : {std::pair {0, 1}, std::pair {1, 1}, std::pair {300, 300},
             std::pair {1000, 1000}, std::pair {1001, 1}, std::pair {-2, 1}}) {
        EXPECT_EQ(ProductLabelCopies(copias), expected) << copias;
    }
}

TEST_F(ProductLabelsTest, StockLabelCarriesProductBatchAndExpiry)
{
    // The expiry is written as day, month and two-digit year right after the batch: 31 December
    // 2025 becomes 311225.
    EXPECT_EQ(ProductLotAndExpiry(QStringLiteral("P"), QStringLiteral("L"), QDateTime(QDate(2025, 12, 31), QTime())),
        "P L311225");
    // Without batch and expiry the product stands alone, with no trailing blank.
    EXPECT_EQ(ProductLotAndExpiry(QStringLiteral("P"), QString(), QDateTime()), "P");
    // The batch is not trimmed: its own leading blank follows the separator, hence two.
    EXPECT_EQ(ProductAndLot(QStringLiteral("P"), QStringLiteral(" L")), "P  L");

    auto label = reports::TfwQueryPageReport::Create<kvPR023E::TqrLiniaEtiquetas>(m_conn.get(), SessionContext());
    label->SetLabel({.codigo = QStringLiteral("P"),
        .texto = QStringLiteral("Harina molida"),
        .almacen = QStringLiteral("ALM"),
        .lote = QStringLiteral("L"),
        .caducidad = QDateTime(QDate(2025, 12, 31), QTime()),
        .stock = 7,
        .copias = 2});
    // Product and batch are the same for the whole run, so it is the copy number in labelFormat's
    // expression that brings the second page.
    const QString format = labelFormat(QStringLiteral("Calculados.ProductoYLote"),
        {"Calculados.ProductoLoteYFechaCaducidad", "Calculados.TextoEtiqueta", "Calculados.Alergenos",
            "dcProductos.Nombre"});
    // "Harina molida" is the text set on the label, while the final "Harina" is the name read from
    // the product.
    EXPECT_EQ(print(*label, format, QStringLiteral("Stock")),
        QStringList({"P L311225 Harina molida Gluten, Leche Harina", "P L311225 Harina molida Gluten, Leche Harina"}));
}

TEST_F(ProductLabelsTest, StockLabelRefreshReadsStockAndName)
{
    // hasStock tells a missing stock record from a stock of zero: P in OTRO has none but still
    // gets its name. An unknown or empty code is no error and gives an empty name.
    const struct {
        const char *codigo, *almacen;
        bool hasStock;
        double stock;
        const char *name;
    } cases[] = {
        {"P", "ALM", true, 7, "Harina"},
        {"P", "OTRO", false, 0, "Harina"},
        {"NADA", "ALM", false, 0, ""},
        {"", "ALM", false, 0, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.codigo);
        const TStockLabelRefresh r
            = ReadStockLabel(*m_conn, SessionContext(), QLatin1String(c.codigo), QLatin1String(c.almacen));
        EXPECT_EQ(r.hasStock, c.hasStock);
        EXPECT_EQ(r.stock, c.stock);
        EXPECT_EQ(r.name, QLatin1String(c.name));
    }
}

} // namespace
} // namespace talvo::products
