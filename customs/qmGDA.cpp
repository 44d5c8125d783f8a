/*
 * Works out what is in stock in a container by adding up its movements in SQL: those of Tipo 0
 * add, those of Tipo 1 subtract. A shared base holds the query and, when it is given no
 * connection, one of its own that is opened on first use. One query gives a single total per
 * container, the other a row per product, place and tariff heading, either for all dated movements
 * or for those before a moment. Open must run before fields are read, because it sets the
 * parameters and runs the query. A separate check tells whether the packages, units and quantity
 * of a balance agree with each other.
 */
#include "customs/qmGDA.h"

#include <cmath>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwRequery.h"
#include "framework/data/fwSession.h"
#include "shell/core/CompanyParameters.h"

namespace talvo::customs {

namespace {

// Sums of floats keep a residue: a balance counts as 0 below this.
constexpr double gdaKZero = 1e-9;

// The column name is pasted into the SQL text, so pass only fixed column names. Rows of any other
// Tipo count as 0: Tipo 0 rows of 10 and 4 with a Tipo 1 row of 3 give 11.
QString gdaBalance(const char *column)
{
    const QString c = QString::fromLatin1(column);
    return QStringLiteral("SUM(CASE Tipo WHEN 0 THEN GDAMovimientos.%1 ELSE 0 END)- "
                          "SUM(CASE Tipo WHEN 1 THEN GDAMovimientos.%1 ELSE 0 END)")
        .arg(c);
}

// Falls back to the general format when the company has no settings or an empty format.
QString gdaQuantityFormat(TfwQuery &query)
{
    const TCompanySettings company = CompanySettings(*query.DBConnection(), int(CurrentCompany));
    const QString format = company ? company->FmtCantidad : QString();
    return format.isEmpty() ? QString::fromLatin1(QuantityDisplayFormat) : format;
}

void gdaLabel(dataset::Field *field, const char *text, int width)
{
    field->setDisplayLabel(QString::fromUtf8(text));
    field->setDisplayWidth(width);
}

} // namespace

// The three figures must be all zero or all positive: 5, 20 and 100 agree, while 0, 0 and 0.5 do
// not, as a quantity would remain without packages.
bool GDAStockCuadra(double bultos, double unidades, double cantidad)
{
    const double values[] = {bultos, unidades, cantidad};
    int zeros = 0;
    for (const double v : values) {
        // Only a negative beyond the tolerance fails; -1e-12 passes here and counts as a zero
        // below.
        if (v < -gdaKZero)
            return false;
        if (std::fabs(v) <= gdaKZero)
            ++zeros;
    }
    return zeros == 0 || zeros == 3;
}

// A connection passed in is only borrowed. One created here is a child of this object and stays
// closed until EnsureConnected.
TqpGDAStockQuery::TqpGDAStockQuery(QObject *owner, TfwConnection *connection, const QString &name)
    : QObject(owner)
{
    if (!connection) {
        m_ownConnection = new TfwConnection(this);
        m_ownConnection->SetMode(1);
        connection = m_ownConnection;
    }
    m_query = new TfwQuery(this);
    m_query->setObjectName(name);
    m_query->SetDBConnection(connection);
}

void TqpGDAStockQuery::EnsureConnected()
{
    if (m_ownConnection && !m_ownConnection->Connected())
        m_ownConnection->Open();
}

// ---- TqpStockContenedor

TqpStockContenedor::TqpStockContenedor(QObject *owner, TfwConnection *connection)
    : TqpGDAStockQuery(owner, connection, QStringLiteral("StockContenedor"))
{
    // With no GROUP BY there is always one row, and its balances are NULL when no movement
    // matches. Undated movements are left out.
    Query()->SQL() << QStringLiteral("SELECT ") + gdaBalance("Bultos") + QStringLiteral(" AS Bultos, ")
            + gdaBalance("Unidades") + QStringLiteral(" AS Unidades, ") + gdaBalance("Cantidad")
            + QStringLiteral(" AS Cantidad")
                   << QStringLiteral("FROM GDAMovimientos")
                   << QStringLiteral("LEFT JOIN GDAContenedores ON (GDAMovimientos.Empresa = GDAContenedores.Empresa "
                                     "AND GDAMovimientos.Numero = GDAContenedores.Numero)")
                   << QStringLiteral("WHERE GDAMovimientos.Empresa = :PARAM_EMPRESA AND GDAMovimientos.Fecha IS NOT "
                                     "NULL AND GDAContenedores.Numero = :PARAM_NUMERO");
}

void TqpStockContenedor::Open(int numero)
{
    EnsureConnected();
    Query()->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(int(CurrentCompany));
    Query()->ParamByName(QStringLiteral("PARAM_NUMERO"))->setValue(numero);
    // The SQL text never changes here, so new parameter values are enough to run it again for
    // another container.
    RequeryOrReopen(*Query());
    Cantidad()->setDisplayFormat(gdaQuantityFormat(*Query()));
}

dataset::Field *TqpStockContenedor::Bultos() const
{
    return Query()->FieldByName(QStringLiteral("Bultos"));
}

dataset::Field *TqpStockContenedor::Cantidad() const
{
    return Query()->FieldByName(QStringLiteral("Cantidad"));
}

// ---- TqpStockContenedorPorProducto

TqpStockContenedorPorProducto::TqpStockContenedorPorProducto(QObject *owner, TfwConnection *connection)
    : TqpGDAStockQuery(owner, connection, QStringLiteral("StockContenedorPorProducto"))
{
}

void TqpStockContenedorPorProducto::Open(int numero)
{
    OpenWith(numero, nullptr);
}

// The limit is strict: a movement dated exactly at the moment is not counted.
void TqpStockContenedorPorProducto::OpenBefore(int numero, const QDateTime &moment)
{
    OpenWith(numero, &moment);
}

// The text is rebuilt on each call because the date condition depends on whether there is a
// moment.
void TqpStockContenedorPorProducto::OpenWith(int numero, const QDateTime *moment)
{
    EnsureConnected();
    TfwQuery &q = *Query();
    q.Close();
    q.SQL().Clear();
    // These must stay the same columns as the SELECT lists outside the sums, or the grouping
    // breaks.
    const QString groups = QStringLiteral(
        "GDAMovimientos.Producto, GDAMovimientos.ProductoNombre, GDAMovimientos.Almacen, GDAMovimientos.Envase, "
        "GDAMovimientos.PartidaArencelaria, GDAMovimientos.PartidaArencelariaNombre, GDAMovimientos.Zona, "
        "GDAMovimientos.Ubicacion");
    // The column order is a contract with Field, which reads by position: Producto is 0, Unidades
    // 4, Bultos 9 and Ubicacion 10. HAVING compares with exactly 0, so a row with just a float
    // residue can still come back. A container whose Estado is not 1 gives no rows.
    q.SQL() << QStringLiteral("SELECT GDAMovimientos.Producto, GDAMovimientos.ProductoNombre, "
                              "GDAMovimientos.Almacen, GDAMovimientos.Envase,")
            << gdaBalance("Unidades") + QStringLiteral(" AS Unidades,")
            << gdaBalance("Cantidad") + QStringLiteral(" AS Cantidad,")
            << QStringLiteral("GDAMovimientos.PartidaArencelaria, GDAMovimientos.PartidaArencelariaNombre, "
                              "GDAMovimientos.Zona,")
            << gdaBalance("Bultos") + QStringLiteral(" AS Bultos,") << QStringLiteral("GDAMovimientos.Ubicacion")
            << QStringLiteral("FROM") << QStringLiteral("GDAContenedores")
            << QStringLiteral("LEFT JOIN GDAMovimientos ON (GDAContenedores.Empresa = GDAMovimientos.Empresa) AND")
            << QStringLiteral("(GDAContenedores.Numero = GDAMovimientos.Numero)")
            << QStringLiteral("WHERE GDAMovimientos.Empresa = :PARAM_EMPRESA AND")
            << (moment ? QStringLiteral("GDAMovimientos.Fecha < :PARAM_FECHA AND")
                       : QStringLiteral("GDAMovimientos.Fecha IS NOT NULL AND"))
            << QStringLiteral("GDAContenedores.Numero = :PARAM_NUMERO AND")
            << QStringLiteral("    GDAContenedores.Estado = 1") << QStringLiteral("GROUP BY ") + groups
            << QStringLiteral("HAVING ") + gdaBalance("Bultos") + QStringLiteral(" <> 0 OR ") + gdaBalance("Unidades")
            + QStringLiteral(" <> 0 OR ") + gdaBalance("Cantidad") + QStringLiteral(" <> 0")
            << QStringLiteral("ORDER BY GDAMovimientos.Producto, GDAMovimientos.Envase");
    q.ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(int(CurrentCompany));
    q.ParamByName(QStringLiteral("PARAM_NUMERO"))->setValue(numero);
    // The parameter exists in the text only when there is a moment.
    if (moment)
        q.ParamByName(QStringLiteral("PARAM_FECHA"))->setValue(*moment);
    q.Open();
    Field(Cantidad)->setDisplayFormat(gdaQuantityFormat(*Query()));
    gdaLabel(Field(Producto), "Cód. Producto", 10);
    gdaLabel(Field(PartidaArencelaria), "Cód. Partida", 10);
    gdaLabel(Field(ProductoNombre), "Nombre Producto", 30);
    gdaLabel(Field(PartidaArencelariaNombre), "Nombre Partida", 30);
}

dataset::Field *TqpStockContenedorPorProducto::Field(Column column) const
{
    return Query()->Fields().at(int(column));
}

// Needs an opened query and moves its cursor: on false it rests on the first row that disagrees,
// on true it is past the end. No rows count as agreeing.
bool TqpStockContenedorPorProducto::StockCuadra() const
{
    TfwQuery &q = *Query();
    for (q.First(); !q.Eof(); q.Next())
        if (!GDAStockCuadra(Field(Bultos)->AsFloat(), Field(Unidades)->AsFloat(), Field(Cantidad)->AsFloat()))
            return false;
    return true;
}

} // namespace talvo::customs
