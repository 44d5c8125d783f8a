// The needs of open sales orders and quotes on PostgreSQL: consecutive rows
// of a product and warehouse folded into one line set against that
// warehouse's stock; closed documents and the other kind never count. The
// production list: the two trips and cut products folded into their source.
#include <gtest/gtest.h>

#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "manufacturing/kvPR361.h"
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

class ProductionListTest : public test::DataConnectionTest<ProductionListTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("production_list"));
        test::TestDatabase &db = *s_db;
        for (const char *code : {"Central", "Camara"})
            test::writeWarehouse(db, {.code = QString::fromLatin1(code)});
        // C is cut from S, D from T (T never ordered).
        for (const auto &[code, source] :
            {std::pair {"P", ""}, std::pair {"S", ""}, std::pair {"C", "S"}, std::pair {"T", ""}, std::pair {"D", "T"}})
            test::writeProduct(db, {.code = QString::fromLatin1(code), .associated = QString::fromLatin1(source)});
        test::writeStockEntry(db, QStringLiteral("P"), QStringLiteral("Central"), QStringLiteral("4"));
        test::writeStockEntry(db, QStringLiteral("P"), QStringLiteral("Camara"), QStringLiteral("9"));
        const auto line = [](int linea, const char *product, const char *units) {
            return test::FxSalesLine {
                .linea = linea, .producto = QString::fromLatin1(product), .unidades = QString::fromLatin1(units)};
        };
        test::writeSalesDocument(db, {.kind = test::FxSalesKind::Order, .numero = QStringLiteral("O1")},
            {line(1, "P", "10"), line(2, "S", "10"), line(3, "C", "4")});
        test::writeSalesDocument(db, {.kind = test::FxSalesKind::Order, .numero = QStringLiteral("O2")},
            {line(1, "P", "5"), line(2, "D", "4")});
        // A quote is no order.
        test::writeSalesDocument(
            db, {.kind = test::FxSalesKind::Quote, .numero = QStringLiteral("Q1")}, {line(1, "P", "50")});
        db.exec(QStringLiteral("UPDATE DocumentosVentasLin SET UnidadesAEnviar2Viaje = 3"
                               " WHERE Numero = 'O1' AND Producto = 'P'"));
    }

    // Warehouse, product, total units, cut units, the two trips, the units
    // per purchase unit and the cold-room shortage of each printed line.
    QStringList lines(const QString &camara = QString())
    {
        kvPR361::TqrNecesidadesSegunPedidos report(m_conn.get(), TfwContext {.Company = 1, .User = 1});
        report.DesignColumns()->clear();
        report.DesignColumns()->Add(QStringLiteral("Almacen"), QStringLiteral("DocumentosVentasLin"));
        report.DesignColumns()->Add(QStringLiteral("Codigo"), QStringLiteral("Productos"));
        for (const char *f : {"_TotalUnidades", "_TotalCortados", "_UnidadesAEnviar1Viaje", "_UnidadesAEnviar2Viaje",
                 "_TotalUnidadMedida", "_FaltasCamara"})
            report.DesignColumns()->Add(QLatin1String(f));
        for (int i = 0; i < report.DesignColumns()->Count(); ++i)
            report.DesignColumns()->GetItem(i)->Width = 60;
        report.Options()->FindField(QStringLiteral("AlmacenCamara"))->SetValue(camara);
        test::ScreenViewer viewer;
        report.Run();
        return test::screenRows(*report.LineReport());
    }
};

TEST_F(ProductionListTest, TripsAndCutProductsFolded)
{
    // P: 10 + 5, 3 of them on the second trip. S takes C's 4; D stays alone.
    // Without a cold room its shortage is the whole units; no purchase unit
    // leaves its column empty.
    EXPECT_EQ(lines(),
        (QStringList {QStringLiteral("Central|D|4|4|4|0||4"), QStringLiteral("Central|P|15|0|12|3||15"),
            QStringLiteral("Central|S|14|4|14|0||14")}));
    EXPECT_EQ(lines(QStringLiteral("Camara")).at(1), QStringLiteral("Central|P|15|0|12|3||6"));
}

} // namespace
} // namespace talvo::manufacturing
