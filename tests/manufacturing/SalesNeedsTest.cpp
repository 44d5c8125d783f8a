// The needs of open sales orders and quotes on PostgreSQL: consecutive rows
// of a product and warehouse folded into one line set against that
// warehouse's stock; closed documents and the other kind never count.
#include <gtest/gtest.h>

#include "framework/data/fwQuery.h"
#include "manufacturing/kvVE221.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/LineReportScreen.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/OrderListingBuilders.h"
#include "tests/support/SalesBuilders.h"

namespace talvo::manufacturing {
namespace {

class SalesNeedsTest : public test::DataConnectionTest<SalesNeedsTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("sales_needs"));
        test::TestDatabase &db = *s_db;
        for (const char *code : {"Central", "Norte"})
            test::writeWarehouse(db, {.code = QString::fromLatin1(code)});
        for (const char *code : {"P", "R"})
            test::writeProduct(db, {.code = QString::fromLatin1(code)});
        test::writeStockEntry(db, QStringLiteral("P"), QStringLiteral("Central"), QStringLiteral("6"));
        test::writeStockEntry(db, QStringLiteral("P"), QStringLiteral("Norte"), QStringLiteral("10"));
        const auto document
            = [&db](test::FxSalesKind kind, const char *numero, int estado, const QList<test::FxSalesLine> &lines) {
                  test::writeSalesDocument(
                      db, {.kind = kind, .numero = QString::fromLatin1(numero), .estado = estado}, lines);
              };
        using K = test::FxSalesKind;
        // P in Central: 5 + 3 open, 100 closed; 4 in Norte; R without a stock row.
        document(K::Order, "O1", 0,
            {{.linea = 1, .producto = QStringLiteral("P"), .unidades = QStringLiteral("5")},
                {.linea = 2, .producto = QStringLiteral("R"), .unidades = QStringLiteral("2")}});
        document(K::Order, "O2", 0,
            {{.linea = 1, .producto = QStringLiteral("P"), .unidades = QStringLiteral("3")},
                {.linea = 2,
                    .producto = QStringLiteral("P"),
                    .almacen = QStringLiteral("Norte"),
                    .unidades = QStringLiteral("4")}});
        document(K::Order, "O3", 1, {{.linea = 1, .producto = QStringLiteral("P"), .unidades = QStringLiteral("100")}});
        document(K::Quote, "Q1", 0, {{.linea = 1, .producto = QStringLiteral("P"), .unidades = QStringLiteral("7")}});
        // A line of nothing prints nothing.
        document(K::Quote, "Q2", 0, {{.linea = 1, .producto = QStringLiteral("R"), .unidades = QStringLiteral("0")}});
    }

    // Product, warehouse, units, stock and shortage of each printed line.
    QStringList lines(int kind, const QString &numero = QString())
    {
        kvVE221::TqrNecesidadesSegunPedidos report(m_conn.get(), TfwContext {.Company = 1, .User = 1}, kind);
        report.DesignColumns()->clear();
        for (const char *f : {"Producto", "Almacen"})
            report.DesignColumns()->Add(QLatin1String(f), QStringLiteral("DocumentosVentasLin"));
        for (const char *f : {"_TotalUnidades", "_StockActual", "_Faltas"})
            report.DesignColumns()->Add(QLatin1String(f));
        for (int i = 0; i < report.DesignColumns()->Count(); ++i)
            report.DesignColumns()->GetItem(i)->Width = 60;
        if (!numero.isEmpty())
            report.Filters()->Add(QStringLiteral("DocumentosVentasCab"), QStringLiteral("Numero"))->Expression = numero;
        test::ScreenViewer viewer;
        report.Run();
        return test::screenRows(*report.LineReport());
    }
};

TEST_F(SalesNeedsTest, OrdersFoldedPerProductAndWarehouse)
{
    EXPECT_EQ(lines(2),
        (QStringList {
            QStringLiteral("P|Central|8|6|2"), QStringLiteral("P|Norte|4|10|0"), QStringLiteral("R|Central|2|0|2")}));
}

TEST_F(SalesNeedsTest, QuotesAndOneDocument)
{
    EXPECT_EQ(lines(1), (QStringList {QStringLiteral("P|Central|7|6|1")}));
    EXPECT_EQ(lines(2, QStringLiteral("O2")),
        (QStringList {QStringLiteral("P|Central|3|6|0"), QStringLiteral("P|Norte|4|10|0")}));
}

} // namespace
} // namespace talvo::manufacturing
