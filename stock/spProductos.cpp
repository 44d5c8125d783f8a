/*
 * Reads a product's stock as entries minus exits and calls the database's cost and unit
 * procedures. Two of the stock reads share one SELECT over the summary view and differ only in the
 * conditions added to it, while the third adds up the Movimientos rows themselves. Each call
 * builds its own query or procedure object and picks its connection at that moment, so no figure
 * is kept between calls except the public Stock field. For that one the caller sets Producto and
 * Almacen, runs Calculate and then reads Stock.
 */
#include "stock/spProductos.h"

#include <QVariant>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwSession.h"

namespace talvo {

namespace {

// Resolved at each call, not in the constructors, so an object built without a connection uses the
// session connection of the moment. The cast gives both branches of the conditional one pointer
// type.
TfwConnection *connectionOr(TfwConnection *connection)
{
    return connection ? connection : static_cast<TfwConnection *>(SessionConnection);
}

// A procedure's numeric result read exactly; 0 without a row.
Currency currencyResult(const QVariant &value)
{
    // An invalid value (no result) and a database NULL both become 0, so a caller cannot tell a
    // missing cost from a cost of zero.
    if (!value.isValid() || value.isNull())
        return Currency();
    // The userType test is needed beside canConvert, which also accepts types that merely convert
    // to Currency.
    if (value.canConvert<Currency>() && value.userType() == qMetaTypeId<Currency>())
        return value.value<Currency>();
    // Other types go through their text, with no step through double here that could round decimal
    // digits.
    return Currency::parse(value.toString());
}

// Hands back the raw value, so each caller decides what a missing result means.
QVariant execProc(TfwConnection *connection, const QString &name, const QList<TfwProcParameter> &parameters)
{
    TfwDBStoredProc proc;
    proc.SetDBConnection(connection);
    proc.SetProcedureName(name);
    proc.Parameters() = parameters;
    return proc.ExecProc();
}

// Entries minus exits of the stock summary; `where` adds to the conditions
// on company, product and warehouse.
const QString StockSelect = QStringLiteral(
    "SELECT SUM(CASE Tipo WHEN 0 THEN Unidades ELSE 0 END) - SUM(CASE Tipo WHEN 1 THEN Unidades ELSE 0 END) "
    "FROM VistaProductosStocks WITH (NOEXPAND) "
    "WHERE Empresa = :PARAM_EMPRESA AND Producto = :PARAM_PRODUCTO AND Almacen = :PARAM_ALMACEN");

// A SUM without GROUP BY returns one row even when nothing matches, with NULL in it, so the IsNull
// test is what turns "no movements" into 0. Entries of 10 and 4 with an exit of 3 give 14 - 3 =
// 11; a lone exit of 5 gives 0 - 5 = -5, because the ELSE 0 keeps the entry sum from being NULL.
Currency firstCurrency(TfwQuery &q)
{
    q.Open();
    if (q.IsEmpty() || q.Fields().at(0)->IsNull())
        return Currency();
    return q.Fields().at(0)->AsCurrency();
}

} // namespace

// ---- TkvGetStock

TkvGetStock::TkvGetStock(QObject *owner, TfwConnection *connection)
    : QObject(owner)
    , m_connection(connection)
{
}

// Adds up every batch and expiry date, as neither is among the conditions.
Currency TkvGetStock::Execute(int Empresa, const QString &Producto, const QString &Almacen)
{
    // Trimming serves only this test; the query gets the code exactly as passed.
    if (Producto.trimmed().isEmpty())
        return Currency();
    TfwQuery q;
    q.SetDBConnection(connectionOr(m_connection));
    q.SQL() << StockSelect;
    q.ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(Empresa);
    q.ParamByName(QStringLiteral("PARAM_PRODUCTO"))->setValue(Producto);
    q.ParamByName(QStringLiteral("PARAM_ALMACEN"))->setValue(Almacen);
    return firstCurrency(q);
}

// ---- TkvGetStockLote

TkvGetStockLote::TkvGetStockLote(QObject *owner, TfwConnection *connection)
    : QObject(owner)
    , m_connection(connection)
{
}

Currency TkvGetStockLote::Execute(
    int Empresa, const QString &Producto, const QString &Almacen, const QDate &FechaCaducidad, const QString &Lote)
{
    if (Producto.trimmed().isEmpty())
        return Currency();
    // Expiry dates keep the day only; a zero date is none.
    const bool noExpiry = !FechaCaducidad.isValid() || FechaCaducidad == QDate(1899, 12, 30);
    TfwQuery q;
    q.SetDBConnection(connectionOr(m_connection));
    // The + binds tighter than <<, so the whole statement is added as one text. ISNULL turns a
    // NULL batch into '', since a comparison with NULL would match no row. The expiry is a
    // half-open range: for 31 May it takes values from 31 May 00:00 up to, but not including, 1
    // June 00:00, so a stored time of day still matches.
    q.SQL() << StockSelect + QStringLiteral(" AND NumeroSerie = ISNULL(:PARAM_LOTE, '') AND ")
            + (noExpiry
                    ? QStringLiteral("FechaCaducidad IS NULL")
                    : QStringLiteral("FechaCaducidad >= :PARAM_CADUCIDAD AND FechaCaducidad < :PARAM_CADUCIDAD_FIN"));
    q.ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(Empresa);
    q.ParamByName(QStringLiteral("PARAM_PRODUCTO"))->setValue(Producto);
    q.ParamByName(QStringLiteral("PARAM_ALMACEN"))->setValue(Almacen);
    q.ParamByName(QStringLiteral("PARAM_LOTE"))->setValue(Lote);
    // These two parameters exist in the text only when there is an expiry date, so this test must
    // stay in step with the one that chose the condition.
    if (!noExpiry) {
        q.ParamByName(QStringLiteral("PARAM_CADUCIDAD"))->setValue(FechaCaducidad.startOfDay());
        q.ParamByName(QStringLiteral("PARAM_CADUCIDAD_FIN"))->setValue(FechaCaducidad.addDays(1).startOfDay());
    }
    return firstCurrency(q);
}

// ---- TqpCalcularStock

TqpCalcularStock::TqpCalcularStock(QObject *owner, TfwConnection *connection, int company)
    : QObject(owner)
    , m_connection(connection)
    , m_company(company)
{
}

// Has no early exit for an empty product: the query runs with whatever the fields hold, and Stock
// is overwritten each time.
void TqpCalcularStock::Calculate()
{
    TfwQuery q;
    q.SetDBConnection(connectionOr(m_connection));
    // Both product conditions must hold, so products that merely share a talvo_code_key are not
    // added together. PARAM_CLAVE and PARAM_PRODUCTO take the same code.
    q.SQL() << QStringLiteral(
        "SELECT (SUM(CASE Tipo WHEN 0 THEN Unidades ELSE 0 END) - SUM(CASE Tipo WHEN 1 THEN "
        "Unidades ELSE 0 END)) AS Stock FROM Movimientos WHERE Empresa = :PARAM_EMPRESA AND "
        "talvo_code_key(Producto) = talvo_code_key(:PARAM_CLAVE) AND Producto = :PARAM_PRODUCTO AND "
        "Almacen = :PARAM_ALMACEN");
    q.ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(m_company);
    q.ParamByName(QStringLiteral("PARAM_CLAVE"))->setValue(Producto);
    q.ParamByName(QStringLiteral("PARAM_PRODUCTO"))->setValue(Producto);
    q.ParamByName(QStringLiteral("PARAM_ALMACEN"))->setValue(Almacen);
    Stock = firstCurrency(q);
}

// ---- TspGetCosteVenta

TspGetCosteVenta::TspGetCosteVenta(QObject *owner, TfwConnection *connection)
    : QObject(owner)
    , m_connection(connection)
{
    // The database declares it STABLE: a read (told once for the process).
    static const bool declared = [] {
        // The initialiser of a local static runs at the first construction only, and C++ guards it
        // against simultaneous first use. The variable exists just for that effect.
        sql::SqlSession::DeclareFunctionChangingNothing(QStringLiteral("getcosteventa"));
        return true;
    }();
    Q_UNUSED(declared);
}

Currency TspGetCosteVenta::Execute(int Empresa, const QString &Producto, const QString &Almacen)
{
    return currencyResult(execProc(connectionOr(m_connection), QStringLiteral("GetCosteVenta"),
        {{QStringLiteral("@Empresa"), Empresa}, {QStringLiteral("@Producto"), Producto},
            {QStringLiteral("@Almacen"), Almacen}}));
}

// ---- TspGetUnidadesPorMedida

TspGetUnidadesPorMedida::TspGetUnidadesPorMedida(QObject *owner, TfwConnection *connection)
    : QObject(owner)
    , m_connection(connection)
{
}

double TspGetUnidadesPorMedida::Execute(int Empresa, const QString &Producto, const QString &UnidadMedida)
{
    const QVariant v = execProc(connectionOr(m_connection), QStringLiteral("GetProductoUnidadesPorMedida"),
        {{QStringLiteral("@Empresa"), Empresa}, {QStringLiteral("@Producto"), Producto},
            {QStringLiteral("@UnidadMedida"), UnidadMedida}});
    return v.isValid() && !v.isNull() ? v.toString().toDouble() : 0.0;
}

// ---- TspGetCosteActualConjunto

TspGetCosteActualConjunto::TspGetCosteActualConjunto(QObject *owner, TfwConnection *connection)
    : QObject(owner)
    , m_connection(connection)
{
}

Currency TspGetCosteActualConjunto::Execute(int Empresa, const QString &Conjunto)
{
    return currencyResult(execProc(connectionOr(m_connection), QStringLiteral("GetCosteActualConjunto"),
        {{QStringLiteral("@Empresa"), Empresa}, {QStringLiteral("@Conjunto"), Conjunto}}));
}

// ---- TspRecalcularCosteConjuntosDelElemento

TspRecalcularCosteConjuntosDelElemento::TspRecalcularCosteConjuntosDelElemento(
    QObject *owner, TfwConnection *connection)
    : QObject(owner)
    , m_connection(connection)
{
}

// The result is dropped because the work happens in the database; kit costs a caller has already
// read stay as they were until read again.
void TspRecalcularCosteConjuntosDelElemento::Execute(int Empresa, const QString &Elemento)
{
    execProc(connectionOr(m_connection), QStringLiteral("RecalcularCosteConjuntosDelElemento"),
        {{QStringLiteral("@Empresa"), Empresa}, {QStringLiteral("@Elemento"), Elemento}});
}

} // namespace talvo
