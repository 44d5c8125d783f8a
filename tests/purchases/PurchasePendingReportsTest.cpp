// The open purchase-order lines of a stock's "Pdt. Recibir" on PostgreSQL:
// closed orders and quotes never list, also when a quote has the number of
// an open order; the product, warehouse and delivery-date filters hold.
#include <gtest/gtest.h>

#include "framework/data/fwQuery.h"
#include "purchases/PurchasePendingReports.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/LineReportScreen.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/PurchaseBuilders.h"

namespace talvo::purchases {
namespace {

// The suite's documents are written once and the test only reads them, so a new test must not
// change them. Each call of lines() builds its own report with one set of filters and returns
// every listed line as its four fields joined by '|', for example PC1|P|Norte|2.
class PurchasePendingReportsTest : public test::DataConnectionTest<PurchasePendingReportsTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("purchase_pending_reports"));
        test::TestDatabase &db = *s_db;
        for (const char *code : {"Central", "Norte"})
            test::writeWarehouse(db, {.code = QString::fromLatin1(code)});
        test::writeSupplier(db, {.code = 1, .name = QStringLiteral("Proveedor Uno")});
        using K = test::FxPurchaseKind;
        const auto document = [&db](K kind, const char *numero, int estado, const QList<test::FxPurchaseLine> &lines) {
            test::writePurchaseDocument(
                db, {.kind = kind, .numero = QString::fromLatin1(numero), .estado = estado}, lines);
        };
        document(K::Order, "PC1", 0,
            {{.linea = 1, .producto = QStringLiteral("P"), .unidades = QStringLiteral("5")},
                {.linea = 2,
                    .producto = QStringLiteral("P"),
                    .almacen = QStringLiteral("Norte"),
                    .unidades = QStringLiteral("2")},
                {.linea = 3, .producto = QStringLiteral("R"), .unidades = QStringLiteral("9")}});
        // State 1 still counts as open: this line is expected as PC2|P|Central|3.
        document(K::Order, "PC2", 1, {{.linea = 1, .producto = QStringLiteral("P"), .unidades = QStringLiteral("3")}});
        // State 2 is the closed order. Its 40 units, like the quote's 70, occur nowhere else, so a
        // wrongly listed line can be told from its figure.
        document(K::Order, "PC3", 2, {{.linea = 1, .producto = QStringLiteral("P"), .unidades = QStringLiteral("40")}});
        document(K::Quote, "PC1", 0, {{.linea = 1, .producto = QStringLiteral("P"), .unidades = QStringLiteral("70")}});
        // The order of the two updates matters: the first dates every line, the second then moves
        // PC2 alone to May.
        db.exec(QStringLiteral("UPDATE DocumentosComprasLin SET FechaEntrega = '2026-03-01';"
                               " UPDATE DocumentosComprasLin SET FechaEntrega = '2026-05-01' WHERE Numero = 'PC2'"));
    }

    // Number, product, warehouse and units of each listed line.
    QStringList lines(const QList<QStringList> &filters)
    {
        TqrDetalleStockPdtRecibir report(m_conn.get(), TfwContext {.Company = 1, .User = 1});
        // The report's own columns go first, so that a row holds just the four fields below in
        // that order.
        report.DesignColumns()->clear();
        for (const char *f : {"Numero", "Producto", "Almacen", "Unidades"})
            report.DesignColumns()->Add(QLatin1String(f), QStringLiteral("DocumentosComprasLin"))->Width = 60;
        for (const QStringList &f : filters)
            report.Filters()->Find(QStringLiteral("DocumentosComprasLin"), f.at(0))->Expression = f.at(1);
        test::ScreenViewer viewer;
        report.Run();
        return test::screenRows(*report.LineReport());
    }
};

TEST_F(PurchasePendingReportsTest, OpenOrderLinesOfTheFilters)
{
    // The date expression reads day first: up to 1 April keeps PC1, due 1 March, and drops PC2,
    // due 1 May.
    const struct {
        const char *name;
        QList<QStringList> filters;
        QStringList rows;
    } cases[] {
        {"product", {{"Producto", "P"}},
            {QStringLiteral("PC1|P|Central|5"), QStringLiteral("PC1|P|Norte|2"), QStringLiteral("PC2|P|Central|3")}},
        {"warehouse", {{"Producto", "P"}, {"Almacen", "Norte"}}, {QStringLiteral("PC1|P|Norte|2")}},
        {"delivery date", {{"Producto", "P"}, {"FechaEntrega", "<=01/04/2026"}},
            {QStringLiteral("PC1|P|Central|5"), QStringLiteral("PC1|P|Norte|2")}},
    };
    for (const auto &k : cases)
        EXPECT_EQ(lines(k.filters), k.rows) << k.name;
}

} // namespace
} // namespace talvo::purchases
