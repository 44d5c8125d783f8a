// Transfer lines move stock out of one warehouse and into another through
// the database's triggers.
#include <QSqlError>
#include <QSqlQuery>

#include "tests/framework/data/DataTestSupport.h"

namespace talvo {
namespace {

class TransferMovementsTest : public test::DataDatabaseTest<TransferMovementsTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("stock_transfer_moves")); }
    void SetUp() override
    {
        test::DataDatabaseTest<TransferMovementsTest>::SetUp();
        s_db->exec(QStringLiteral("DELETE FROM TraspasosProductosLin; DELETE FROM TraspasosProductosCab;"
                                  " DELETE FROM Movimientos; DELETE FROM ProductosStocks"));
    }
    static QStringList movements()
    {
        QSqlQuery q(s_db->connection());
        EXPECT_TRUE(q.exec(QStringLiteral(
            "SELECT Origen || '/' || OrigenDocumento || '/' || OrigenLinea || ' ' || COALESCE(to_char(Fecha,"
            " 'YYYY-MM-DD'), '-') || ' ' || Tipo || ' ' || Producto || ' ' || Almacen || ' ' || Unidades::integer"
            " FROM Movimientos WHERE Empresa = 1 ORDER BY 1")))
            << q.lastError().text().toStdString();
        QStringList out;
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
};

TEST_F(TransferMovementsTest, ALineLeavesItsOriginAndEntersItsDestination)
{
    s_db->exec(QStringLiteral(
        "INSERT INTO TraspasosProductosCab (Empresa, Numero, Fecha) VALUES (1, 4, '2024-02-01');"
        " INSERT INTO TraspasosProductosLin (Empresa, Numero, Linea, Producto, AlmacenOrigen, AlmacenDestino,"
        " Unidades, Cantidad) VALUES (1, 4, 1, 'P1', 'A1', 'A2', 3, 3)"));
    EXPECT_EQ(movements(),
        (QStringList {QStringLiteral("2/4/1 2024-02-01 0 P1 A2 3"), QStringLiteral("2/4/1 2024-02-01 1 P1 A1 3")}));

    s_db->exec(QStringLiteral("UPDATE TraspasosProductosLin SET AlmacenDestino = 'A3', Unidades = 5 WHERE Numero = 4;"
                              " UPDATE TraspasosProductosCab SET Fecha = '2024-02-09' WHERE Numero = 4"));
    EXPECT_EQ(movements(),
        (QStringList {QStringLiteral("2/4/1 2024-02-09 0 P1 A3 5"), QStringLiteral("2/4/1 2024-02-09 1 P1 A1 5")}));

    s_db->exec(QStringLiteral("DELETE FROM TraspasosProductosCab WHERE Numero = 4"));
    EXPECT_EQ(movements(), QStringList());
}

} // namespace
} // namespace talvo
