// The stock summary's rebuild: from empty and from damaged rows it equals a
// GROUP BY over the movements, and it runs through the registry.
#include <QSqlQuery>

#include "shell/core/ViewRegeneration.h"
#include "stock/StockViews.h"
#include "tests/framework/data/DataTestSupport.h"

namespace talvo {
namespace {

class StockViewsTest : public test::DataConnectionTest<StockViewsTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("stock_views"),
            QStringLiteral("INSERT INTO DiarioMovProductosCab (Empresa, CodDiario, Numero, Fecha) VALUES"
                           " (1, 0, 1, '2024-01-01'), (2, 0, 1, '2024-01-01');"
                           " INSERT INTO DiarioMovProductosLin (Empresa, CodDiario, Numero, Linea, Tipo, Producto,"
                           " Almacen, Unidades, Cantidad) VALUES (1, 0, 1, 1, 0, 'P1', 'A1', 5, 5),"
                           " (1, 0, 1, 2, 0, 'P1', 'A1', 2, 2), (1, 0, 1, 3, 1, 'P1', 'A1', 1, 1),"
                           " (2, 0, 1, 1, 0, 'P2', 'A1', 4, 4)"));
    }
    static int differences()
    {
        const QString groupBy = QStringLiteral(
            "SELECT Empresa, Almacen, Producto, Atributo1, Atributo2, Atributo3, UnidadMedida, NumeroSerie,"
            " FechaCaducidad, Tipo, SUM(Unidades) AS Unidades, SUM(Cantidad) AS Cantidad, COUNT(*) AS NumMovi FROM"
            " Movimientos GROUP BY Empresa, Almacen, Producto, Atributo1, Atributo2, Atributo3, UnidadMedida,"
            " NumeroSerie, FechaCaducidad, Tipo");
        QSqlQuery q(s_db->connection());
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT (SELECT COUNT(*) FROM (SELECT * FROM VistaProductosStocks EXCEPT ")
            + groupBy + QStringLiteral(") a) + (SELECT COUNT(*) FROM (") + groupBy
            + QStringLiteral(" EXCEPT SELECT * FROM VistaProductosStocks) b)")));
        EXPECT_TRUE(q.next());
        return q.value(0).toInt();
    }
};

TEST_F(StockViewsTest, TheRebuildEqualsTheGroupByFromEmptyAndFromDamagedRows)
{
    ASSERT_EQ(differences(), 0);
    struct Case {
        const char *name;
        const char *damage;
    };
    for (const Case &c : {Case {"empty", "DELETE FROM VistaProductosStocks"},
             Case {"wrong sums", "UPDATE VistaProductosStocks SET Unidades = Unidades + 1, NumMovi = 9"},
             Case {"a stray group",
                 "INSERT INTO VistaProductosStocks (Empresa, Almacen, Producto, Atributo1,"
                 " Atributo2, Atributo3, UnidadMedida, NumeroSerie, Tipo, Unidades, Cantidad,"
                 " NumMovi) VALUES (1, 'X', 'X', '', '', '', '', '', 0, 1, 1, 1)"}}) {
        s_db->exec(QString::fromLatin1(c.damage));
        ASSERT_GT(differences(), 0) << c.name;
        RegenerateStockSummary(*m_conn);
        EXPECT_EQ(differences(), 0) << c.name;
    }
}

TEST_F(StockViewsTest, RegisteredAsTheStockViewOperation)
{
    RegisterStockViewRegenerations();
    EXPECT_TRUE(ViewRegenerationRegistered(TViewRegeneration::RegenerateStockView));
    s_db->exec(QStringLiteral("DELETE FROM VistaProductosStocks"));
    EXPECT_TRUE(RunViewRegeneration(TViewRegeneration::RegenerateStockView, *m_conn));
    EXPECT_EQ(differences(), 0);
    RegisterViewRegeneration(TViewRegeneration::RegenerateStockView, {});
}

} // namespace
} // namespace talvo
