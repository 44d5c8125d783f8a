// Transfer lines move stock out of one warehouse and into another through
// the database's triggers.
#include <QSqlError>
#include <QSqlQuery>

#include "stock/dmTraspasosProductos.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/StockMirror.h"

namespace talvo {
namespace {

// Fixture for tests that write journal and transfer rows with plain SQL and then read Movimientos
// or ProductosStocks. Nothing in the C++ code writes movements or stock here, so what the tests
// compare is the work of the database's triggers.
class TransferMovementsTest : public test::DataDatabaseTest<TransferMovementsTest> {
protected:
    // Runs once for the suite, so both tests share the database behind s_db, and SetUp has to
    // clear what the previous test left.
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("stock_transfer_moves")); }
    void SetUp() override
    {
        test::DataDatabaseTest<TransferMovementsTest>::SetUp();
        // The order matters. Deleting transfer lines changes movements and stock, and stock rows
        // stay behind at zero, as the steps further down show. Movimientos and ProductosStocks are
        // therefore emptied last; emptied first, they could be written to again by the deletes
        // that follow.
        s_db->exec(QStringLiteral("DELETE FROM TraspasosProductosLin; DELETE FROM TraspasosProductosCab;"
                                  " DELETE FROM DiarioMovProductosLin; DELETE FROM DiarioMovProductosCab;"
                                  " DELETE FROM Movimientos; DELETE FROM ProductosStocks"));
    }
    static QStringList movements()
    {
        QSqlQuery q(s_db->connection());
        // In SQL a null operand makes the whole concatenation null, hence the COALESCE on the
        // date. The cast to integer rounds, so test data needs whole units. Sorting is by the
        // finished text, which puts type 0 before type 1 within a line. A failed query is reported
        // here and then yields an empty list.
        EXPECT_TRUE(q.exec(QStringLiteral(
            "SELECT Origen || '/' || Documento || '/' || DocumentoLin || ' ' || COALESCE(to_char(Fecha,"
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
    // One line of 3 units must give two movements, type 0 into A2 and type 1 out of A1. Both hold
    // a positive 3, since the direction is in Tipo and not in the sign.
    s_db->exec(QStringLiteral(
        "INSERT INTO TraspasosProductosCab (Empresa, Numero, Fecha) VALUES (1, 4, '2024-02-01');"
        " INSERT INTO TraspasosProductosLin (Empresa, Numero, Linea, Producto, AlmacenOrigen, AlmacenDestino,"
        " Unidades, Cantidad) VALUES (1, 4, 1, 'P1', 'A1', 'A2', 3, 3)"));
    EXPECT_EQ(movements(),
        (QStringList {QStringLiteral("2/4/1 2024-02-01 0 P1 A2 3"), QStringLiteral("2/4/1 2024-02-01 1 P1 A1 3")}));

    // The line's change must reach both movements: the entry moves from A2 to A3 without leaving
    // an old one behind, and both go to 5 units. The date is changed on the header alone, yet both
    // movements must follow it.
    s_db->exec(QStringLiteral("UPDATE TraspasosProductosLin SET AlmacenDestino = 'A3', Unidades = 5 WHERE Numero = 4;"
                              " UPDATE TraspasosProductosCab SET Fecha = '2024-02-09' WHERE Numero = 4"));
    EXPECT_EQ(movements(),
        (QStringList {QStringLiteral("2/4/1 2024-02-09 0 P1 A3 5"), QStringLiteral("2/4/1 2024-02-09 1 P1 A1 5")}));

    // Only the header is deleted by name; the movements of its line must go with it.
    s_db->exec(QStringLiteral("DELETE FROM TraspasosProductosCab WHERE Numero = 4"));
    EXPECT_EQ(movements(), QStringList());
}

// The stored stock of each product and warehouse follows the movements: an
// insert, an update, a delete, and a row removed while its movements stay.
TEST_F(TransferMovementsTest, StockRowsKeepTheSummaryStock)
{
    // Lists the stored stock of company 1 as "product warehouse units". The figure is signed, and
    // a row whose stock has come down to zero is still listed, so the expected lists must name it.
    auto stocks = []() {
        QSqlQuery q(s_db->connection());
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT Producto || ' ' || Almacen || ' ' || StockActual::integer"
                                          " FROM ProductosStocks WHERE Empresa = 1 ORDER BY 1")));
        QStringList out;
        while (q.next())
            out << q.value(0).toString();
        return out;
    };
    // The steps run in order on the same data, each starting from what the one before left, so
    // they can't be reordered or run alone. First, 10 in by journal less 3 transferred leaves P1
    // with 7 in A1; P2 had nothing there, so moving 2 out gives -2. Raising the line to 4 units
    // leaves 10 - 4 = 6, and A2 drops to 0 but keeps its row.
    const struct {
        const char *name;
        // May hold several statements separated by semicolons, sent in one call.
        const char *sql;
        // The full list expected after the step, not just the rows it touches. After the stock row
        // of P1 in A1 is deleted, a transfer of 1 must give 10 - 4 - 1 = 5. Applying just the new
        // movement to a fresh row would give -1, so this case shows that the earlier movements are
        // counted again.
        QStringList stocks;
    } steps[] = {
        {"a journal entry and a transfer",
            "INSERT INTO DiarioMovProductosCab (Empresa, CodDiario, Numero, Fecha) VALUES (1, 0, 1, '2024-02-01');"
            " INSERT INTO DiarioMovProductosLin (Empresa, CodDiario, Numero, Linea, Tipo, Producto, Almacen, Unidades,"
            " Cantidad) VALUES (1, 0, 1, 1, 0, 'P1', 'A1', 10, 10);"
            " INSERT INTO TraspasosProductosCab (Empresa, Numero, Fecha) VALUES (1, 4, '2024-02-02');"
            " INSERT INTO TraspasosProductosLin (Empresa, Numero, Linea, Producto, AlmacenOrigen, AlmacenDestino,"
            " Unidades, Cantidad) VALUES (1, 4, 1, 'P1', 'A1', 'A2', 3, 3), (1, 4, 2, 'P2', 'A1', 'A2', 2, 2)",
            {QStringLiteral("P1 A1 7"), QStringLiteral("P1 A2 3"), QStringLiteral("P2 A1 -2"),
                QStringLiteral("P2 A2 2")}},
        {"a line's units and destination changed",
            "UPDATE TraspasosProductosLin SET Unidades = 4, AlmacenDestino = 'A3' WHERE Linea = 1",
            {QStringLiteral("P1 A1 6"), QStringLiteral("P1 A2 0"), QStringLiteral("P1 A3 4"),
                QStringLiteral("P2 A1 -2"), QStringLiteral("P2 A2 2")}},
        {"a line deleted", "DELETE FROM TraspasosProductosLin WHERE Linea = 2",
            {QStringLiteral("P1 A1 6"), QStringLiteral("P1 A2 0"), QStringLiteral("P1 A3 4"), QStringLiteral("P2 A1 0"),
                QStringLiteral("P2 A2 0")}},
        {"a stock row removed while its movements stay, then moved again",
            "DELETE FROM ProductosStocks WHERE Producto = 'P1' AND Almacen = 'A1';"
            " INSERT INTO TraspasosProductosLin (Empresa, Numero, Linea, Producto, AlmacenOrigen, AlmacenDestino,"
            " Unidades, Cantidad) VALUES (1, 4, 3, 'P1', 'A1', 'A2', 1, 1)",
            {QStringLiteral("P1 A1 5"), QStringLiteral("P1 A2 1"), QStringLiteral("P1 A3 4"), QStringLiteral("P2 A1 0"),
                QStringLiteral("P2 A2 0")}},
        {"the transfer deleted", "DELETE FROM TraspasosProductosCab WHERE Numero = 4",
            {QStringLiteral("P1 A1 10"), QStringLiteral("P1 A2 0"), QStringLiteral("P1 A3 0"),
                QStringLiteral("P2 A1 0"), QStringLiteral("P2 A2 0")}},
    };
    for (const auto &step : steps) {
        QSqlQuery q(s_db->connection());
        // A failed statement ends the test, because the later steps build on its result; a wrong
        // stock list below is reported and the loop goes on.
        ASSERT_TRUE(q.exec(QString::fromLatin1(step.sql))) << step.name << ": " << q.lastError().text().toStdString();
        EXPECT_EQ(stocks(), step.stocks) << step.name;
        // A second check beside the fixed lists: the helper must report no differences after any
        // step, including the one that deletes a stock row directly.
        EXPECT_EQ(test::StockRowDifferences(s_db->connection()), QStringList()) << step.name;
    }
}

// This fixture does no clearing of its own; its one test uses transfer number 9 and filters its
// query on it.
class TransferComponentsTest : public test::DataConnectionTest<TransferComponentsTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("stock_transfer_components")); }
};

TEST_F(TransferComponentsTest, ALineSavedThroughTheComponentsMovesTheStock)
{
    auto *cab = create<TdcTraspasosProductosCab>();
    cab->OpenAndAppend();
    // Serie and EnviadoATPV are read before any field is set, so these are the values a new row
    // starts with.
    EXPECT_EQ(cab->Serie->AsInteger(), 1);
    EXPECT_EQ(cab->EnviadoATPV->AsInteger(), 0);
    cab->Numero->setAsInteger(9);
    cab->Fecha->setValue(QDateTime(QDate(2024, 7, 1), QTime(0, 0)));
    // The header is saved before the line because the movements take their date from it; the line
    // below sets none.
    cab->Post();

    auto *lin = create<TdcTraspasosProductosLin>();
    lin->OpenAndAppend();
    lin->Numero->setAsInteger(9);
    lin->Linea->setAsInteger(10000);
    lin->Producto->setAsString(QStringLiteral("P1"));
    lin->AlmacenOrigen->setAsString(QStringLiteral("A1"));
    lin->AlmacenDestino->setAsString(QStringLiteral("A2"));
    lin->UnidadMedida->setAsString(QStringLiteral("CAJA"));
    lin->CantPorUnidadMedida->setAsCurrency(Currency::fromInt(12));
    lin->Unidades->setAsCurrency(Currency::fromInt(2));
    // Cantidad is entered by the test, not worked out from the other fields: 2 boxes of 12 make
    // 24.
    lin->Cantidad->setAsCurrency(Currency::fromInt(24));
    lin->Precio->setAsCurrency(Currency::parse(QStringLiteral("0.5")));
    // Needs price, quantity and units to be set already, and has to run before Post so that the
    // saved row carries the amounts. The amount is 24 x 0.5 = 12, and the net price divides it by
    // the 2 boxes, not the 24 pieces, giving 6.
    lin->CalculateAmounts();
    EXPECT_EQ(lin->Importe->AsCurrency(), Currency::fromInt(12));
    EXPECT_EQ(lin->PrecioNeto->AsCurrency(), Currency::fromInt(6)) << "per unit of measure";
    lin->Post();

    QSqlQuery q(s_db->connection());
    // Documento is compared as text, hence the quotes around the 9.
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT Tipo || ' ' || Almacen || ' ' || to_char(Fecha, 'YYYY-MM-DD') || ' '"
                                      " || Importe FROM Movimientos WHERE Origen = 2 AND Documento = '9' ORDER BY 1")));
    QStringList rows;
    while (q.next())
        rows << q.value(0).toString();
    // Both movements show the full 12, neither split between them nor negated on the way out.
    EXPECT_EQ(
        rows, (QStringList {QStringLiteral("0 A2 2024-07-01 12.0000"), QStringLiteral("1 A1 2024-07-01 12.0000")}))
        << "each movement carries the line's amount";
}

} // namespace
} // namespace talvo
