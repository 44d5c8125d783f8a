// The stock tables and summaries keep the columns that other areas read by
// name: a rename or a dropped column fails here first.
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/ColumnPresence.h"

namespace talvo {
namespace {

// Table, then the columns other areas read from it by name.
const struct {
    const char *table;
    // One string split on a comma and a blank, so "Activo, Coste" gives two names. A list broken
    // over several literals must keep that separator inside the quotes at each break, or two names
    // would run together into one that does not exist.
    const char *columns;
} kStockColumns[] = {
    {"DiarioMovProductosCab",
        "Centro, CodDiario, DocumentoExterno, Empresa, Estado, Fecha, FechaActualizado, FechaCreado, Motivo, Numero, "
        "OrigenEmpresa, OrigenNumDoc, OrigenTipoDoc, Serie"},
    {"DiarioMovProductosLin",
        "Almacen, Atributo1, Atributo2, Atributo3, Atributo4, Cantidad, CantPorEnvase, CantPorUnidadMedida, CodDiario, "
        "Descripcion, DimVariantes, Empresa, Envases, FechaCaducidad, Importe, LibreTexto1, Linea, Numero, "
        "NumeroSerie, Precio, PrecioNeto, Producto, Tipo, Unidades, UnidadMedida, UnidStockCalculadas, "
        "UnidStockFisico"},
    {"Movimientos",
        "Almacen, Atributo1, Atributo2, Atributo3, Cantidad, Documento, DocumentoLin, Empresa, Fecha, "
        "FechaActualizado, FechaCaducidad, Importe, Numero, NumeroSerie, Origen, PrecioNeto, Producto, Proyecto, Tipo, "
        "Unidades, UnidadMedida"},
    {"ProductosLotesCostesManuales", "Activo, Coste"},
    {"ProductosStocks",
        "Almacen, CosteMedio, Producto, StockActual, StockMinimo, StockPdtRecibir, StockPdtServir, Ubicacion"},
    {"TraspasosProductosCab",
        "AlmacenDestino, AlmacenOrigen, Centro, Comentario, DocumentoExterno, Empresa, EnviadoATPV, Fecha, "
        "FechaActualizado, LibreTexto1, Numero, OrigenEmpresa, OrigenNumDoc, OrigenTipoDoc, Serie"},
    {"TraspasosProductosLin",
        "AlmacenDestino, AlmacenOrigen, Atributo1, Atributo2, Atributo3, Atributo4, Cantidad, Descripcion, "
        "DimVariantes, Empresa, FechaCaducidad, Importe, LibreClave1, LibreClave2, LibreEntero1, LibreFecha1, "
        "LibreNumerico1, LibreTexto1, Linea, Numero, NumeroSerie, Precio, PrecioNeto, Producto, Unidades, "
        "UnidadMedida"},
    {"VistaOrdenesProduccionEnt",
        "Almacen, CantProducida, CantRechazo, Empresa, Numero, NumMovi, UnidadesProducidas, UnidadesRechazo"},
    {"VistaProductosOPLanzadasConsumo", "Almacen, CantConsumida, CantNecesaria, Empresa, NumMovi, Producto"},
    {"VistaProductosOPLanzadasEntrada",
        "Almacen, CantNecesaria, CantProducida, CantRechazo, Empresa, NumMovi, Producto"},
    {"VistaProductosPdtRecibir", "Almacen, Empresa, Lineas, Producto, Unidades"},
    {"VistaProductosPdtServir", "Almacen, Empresa, Lineas, Producto, Unidades"},
    {"VistaProductosStocks",
        "Almacen, Atributo1, Atributo2, Atributo3, Cantidad, Empresa, FechaCaducidad, NumeroSerie, NumMovi, Producto, "
        "Tipo, Unidades, UnidadMedida"},
};

// Opens one database for the whole suite and asks it about each row of the list above. Nothing is
// written, so the tables need no cleaning between checks. To protect another column, add its name
// to the row of its table; a new table needs just a new row.
class StockColumnsTest : public test::DataConnectionTest<StockColumnsTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("stock_columns_read")); }
};

TEST_F(StockColumnsTest, EveryTableHasTheColumnsOtherAreasRead)
{
    // The checks are expectations, not assertions, so one run reports each table that lost a
    // column and does not stop at the first.
    for (const auto &c : kStockColumns) {
        const QString table = QString::fromLatin1(c.table);
        // Comparing with an empty list makes a failure print the refused column names themselves,
        // and the streamed table name says where they were looked for.
        EXPECT_EQ(test::RefusedColumns(*m_conn, table, QString::fromLatin1(c.columns).split(QStringLiteral(", "))),
            QStringList())
            << c.table;
    }
}

} // namespace
} // namespace talvo
