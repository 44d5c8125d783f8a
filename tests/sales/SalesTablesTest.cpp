// The sales tables keep the columns that other areas read by name (a rename
// or a dropped column fails here first), and the texts the documents show.
#include <QSqlQuery>

#include "platform/dataset/core/DataSet.h"
#include "sales/SalesTexts.h"
#include "sales/dmAlbaranesVentas.h"
#include "sales/dmDocumentosVentas.h"
#include "sales/dmFacturasVentas.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/ColumnPresence.h"

namespace talvo {
namespace {

// Table, then the columns other areas read from it by name.
const struct {
    // Goes to the column check as written here, so it has to name an existing table.
    const char *table;
    // Split later on a comma plus one space, so that exact separator has to stay, also where the
    // text is broken over several literals: "FraCliente, " followed by "GrupoComision" gives two
    // names, while without the trailing comma and space they would join into a single unknown
    // column.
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

// Passes itself to the base as template argument; the base supplies m_conn, s_db and create<>() to
// the tests.
class SalesTablesTest : public test::DataConnectionTest<SalesTablesTest> {
protected:
    // Runs once before the first test of the suite, so both tests look at the same database.
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("sales_tables")); }
};

// The lists are a minimum: a table with more columns than listed passes here, and the next test is
// the one that compares the full set.
TEST_F(SalesTablesTest, EveryTableHasTheColumnsOtherAreasRead)
{
    for (const auto &c : kSalesColumns) {
        const QString table = QString::fromLatin1(c.table);
        // Comparing with an empty list, not testing a flag, keeps the refused names in the
        // failure. EXPECT lets the remaining tables be checked after one fails.
        EXPECT_EQ(test::RefusedColumns(*m_conn, table, QString::fromLatin1(c.columns).split(QStringLiteral(", "))),
            QStringList())
            << c.table;
    }
}

// A column without its field is never read nor written by the program; a
// field without its column fails at the first open.
TEST_F(SalesTablesTest, EveryComponentDeclaresEveryColumnOfItsTable)
{
    using namespace sales;
    // The name of each pair is what the catalogue is asked for; the component is not asked which
    // table it reads, so a wrong pairing shows up as a difference in columns. These are the same
    // tables as in kSalesColumns, and a new one needs an entry in both.
    const std::pair<const char *, TfwDataComponent *> components[] = {
        {"DocumentosVentasCab", create<TdcDocumentosVentasCab>()},
        {"DocumentosVentasLin", create<TdcDocumentosVentasLin>()},
        {"DocumentosVentasLinComponentes", create<TdcDocumentosVentasLinComponentes>()},
        {"AlbaranesVentasCab", create<TdcAlbaranesVentasCab>()},
        {"AlbaranesVentasLin", create<TdcAlbaranesVentasLin>()},
        {"AlbaranesVentasLinComponentes", create<TdcAlbaranesVentasLinComponentes>()},
        {"AlbaranesVentasEmbalajes", create<TdcAlbaranesVentasEmbalajes>()},
        {"AlbaranesVentasEmbalajesContenido", create<TdcAlbaranesVentasEmbalajesContenido>()},
        {"FacturasVentas", create<TdcFacturasVentas>()},
        {"FacturasVentasIVA", create<TdcFacturasVentasIVA>()},
        {"FacturasVentasAlba", create<TdcFacturasVentasAlba>()},
        {"FacturasVentasComi", create<TdcFacturasVentasComi>()},
    };
    QSqlQuery q(s_db->connection());
    for (const auto &[table, dc] : components) {
        QStringList columns;
        // Lower case on both sides makes the comparison blind to case. The table name is matched
        // in lower case too, so a table the catalogue holds in mixed case would give no rows and
        // fail against the component's fields.
        q.prepare(QStringLiteral("SELECT lower(column_name) FROM information_schema.columns WHERE table_name = ?"
                                 " ORDER BY 1"));
        q.addBindValue(QString::fromLatin1(table).toLower());
        // Stops the test on a failed query, which would otherwise look like a table without
        // columns.
        ASSERT_TRUE(q.exec());
        while (q.next())
            columns << q.value(0).toString();
        QStringList fields;
        for (const dataset::Field *f : dc->DataSet()->Fields()) {
            // A calculated field has no column in the table, so counting it would report a
            // difference that is none.
            if (!f->IsCalculated())
                fields << f->FieldName().toLower();
        }
        // List equality depends on order: the fields come in the component's own order and the
        // columns sorted by the query.
        fields.sort();
        EXPECT_EQ(fields, columns) << table;
    }
}

TEST(SalesTexts, SeriesShowAsLettersWithinTheAlphabetOnly)
{
    // Takes both ends of the alphabet and the first value past each: 1 and 26 give "A" and "Z",
    // while 0 and 27 come back as plain digits.
    const struct {
        int series;
        const char *text;
    } cases[] = {{1, "A"}, {2, "B"}, {26, "Z"}, {0, "0"}, {27, "27"}, {-1, "-1"}};
    for (const auto &c : cases)
        EXPECT_EQ(sales::SeriesText(c.series), QString::fromLatin1(c.text)) << c.series;
}

} // namespace
} // namespace talvo
