// The sales tables keep the columns that other areas read by name (a rename
// or a dropped column fails here first), and the texts the documents show.
#include "sales/SalesTexts.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/ColumnPresence.h"

namespace talvo {
namespace {

// Table, then the columns other areas read from it by name.
const struct {
    const char *table;
    const char *columns;
} kSalesColumns[] = {
    {"DocumentosVentasCab",
        "Almacen, Centro, Cotizacion, Empresa, EnvCodigo, Estado, Fecha, FechaActualizado, FechaEntrega, FraCliente, "
        "GrupoComision, ModalidadComision, MonedaDecimales, Numero, PreciosConIVAIncluido, RegimenIVA, Serie, Tarifa, "
        "TipoDoc, VenCliente, VenNombre, WebEstatus"},
    {"DocumentosVentasLin",
        "Almacen, CantAEnviar, CantAFacturar, Cantidad, CantEnviada, CodPromocion, DtoCliente, DtoLinea1, Empresa, "
        "FacturacionPor, Importe, ImporteConIVA, ImporteCoste, ImporteEnviado, ImporteRecargo, ImporteSuplidos, IPV, "
        "IVA, Linea, Numero, NumeroOP, PrecioCosteDL, PrecioVenta, Producto, RE, TipoDoc, Unidades, UnidadesAEnviar, "
        "UnidadesAEnviar2Viaje, UnidadesEnviadas"},
    {"DocumentosVentasLinComponentes",
        "Cantidad, Dto, Dto2, Dto3, Empresa, Importe, Linea, LineaComponente, Numero, PrecioVenta, Producto, TipoDoc"},
    {"AlbaranesVentasCab",
        "Almacen, Centro, Cotizacion, Empresa, Estado, Fecha, FormaPago, ImporteCobrado, MonedaDecimales, Numero, "
        "NumFactura, NumPedido, NumPresupuesto, PreciosConIVAIncluido, RegimenIVA, Serie, VenCliente, VenNombre, "
        "VinculoDocumento, VinculoOrigen"},
    {"AlbaranesVentasLin",
        "Almacen, CantAFacturar, Cantidad, CantPorUnidadMedida, CodPromocion, CostePortes, Empresa, Envases, "
        "FechaCaducidad, Importe, ImporteConIVA, ImporteCoste, ImporteDtos, ImporteRecargo, ImporteSuplidos, IPV, IVA, "
        "Linea, Numero, NumeroSerie, PrecioCosteDL, PrecioVenta, Producto, RE, Unidades, UnidadMedida"},
    {"AlbaranesVentasLinComponentes", "Cantidad, Empresa, Importe, Linea, LineaComponente, Numero, Producto"},
    {"AlbaranesVentasEmbalajes", "EAN, Empresa, Nivel, Numero, Pos, TipoCodigoEAN, TipoEmbalaje"},
    {"AlbaranesVentasEmbalajesContenido", "Cantidad, Empresa, Linea, Numero, Pos"},
    {"FacturasVentas",
        "Cliente, CosteDL, Cotizacion, Empresa, Estado, Fecha, FormaPago, ImporteCobrado, ImporteFinan, ImporteIPV, "
        "ImporteIRPF, ImporteIVA, ImporteNeto, ImporteSuplidos, Numero, PorcFinan, PorcIRPF, Proyecto, Serie, "
        "TotalFactura"},
    {"FacturasVentasIVA", "Base, CuotaIVA, CuotaRE, Empresa, Numero, PorcIVA, PorcRE, Tipo"},
    {"FacturasVentasAlba", "Empresa, NumAlbaran, Numero"},
    {"FacturasVentasComi", "Base, Empresa, ImporteComision, Linea, Numero, Pendiente, PorcComision, Vendedor"},
};

class SalesTablesTest : public test::DataConnectionTest<SalesTablesTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("sales_tables")); }
};

TEST_F(SalesTablesTest, EveryTableHasTheColumnsOtherAreasRead)
{
    for (const auto &c : kSalesColumns) {
        const QString table = QString::fromLatin1(c.table);
        EXPECT_EQ(test::RefusedColumns(*m_conn, table, QString::fromLatin1(c.columns).split(QStringLiteral(", "))),
            QStringList())
            << c.table;
    }
}

TEST(SalesTexts, SeriesShowAsLettersWithinTheAlphabetOnly)
{
    const struct {
        int series;
        const char *text;
    } cases[] = {{1, "A"}, {2, "B"}, {26, "Z"}, {0, "0"}, {27, "27"}, {-1, "-1"}};
    for (const auto &c : cases)
        EXPECT_EQ(sales::SeriesText(c.series), QString::fromLatin1(c.text)) << c.series;
}

} // namespace
} // namespace talvo
