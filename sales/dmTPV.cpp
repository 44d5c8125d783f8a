/*
 * Sums the units of one product on one day for a company, taking them from delivery-note lines,
 * stock movements or special orders. The base owns the query: its constructor fixes the SQL text
 * and the name of the one parameter that varies, and run() fills in the values and reads the
 * total. The derived classes supply a statement and a key name, then hand their Execute arguments
 * to run(). Company is read at run time, so a derived constructor may set it after the base is
 * built.
 */
#include "sales/dmTPV.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwSession.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo::sales {

namespace {

// Stops just before the comparison, so that each user adds "> 0" or "< 0". With lines of 5, 3 and
// -2 units the first gives 8 and the second -2.
const char kDeliveryNoteUnits[] = "SELECT SUM(L.Unidades) AS TOT_UNIDADES"
                                  " FROM AlbaranesVentasCab C INNER JOIN AlbaranesVentasLin L"
                                  " ON L.Empresa = C.Empresa AND L.Numero = C.Numero"
                                  " WHERE C.Empresa = :PARAM_EMPRESA AND C.VenCliente = :PARAM_CLIENTE"
                                  " AND C.Fecha = CONVERT(DATETIME, :PARAM_FECHA , 102 )"
                                  " AND L.Producto = :PARAM_PRODUCTO AND L.Unidades ";

} // namespace

TTPVQuery::TTPVQuery(QObject *owner, TfwConnection *connection, const QString &sql, const QString &keyParam)
    : QObject(owner)
    , m_connection(connection)
    , m_keyParam(keyParam)
{
    // A connection made here is a child of this object and is deleted with it; one passed in is
    // only used.
    if (!m_connection) {
        m_connection = new TfwConnection(this);
        m_connection->SetMode(1);
    }
    m_query = new TfwQuery(this);
    m_query->SetDBConnection(m_connection);
    m_query->SetSQLText(sql);
}

Currency TTPVQuery::run(const QVariant &key, const QString &producto, const QDate &fecha)
{
    if (!m_connection->Connected())
        m_connection->Open();
    // Closing drops the last result, so that the Open below executes the statement with the new
    // values.
    m_query->Close();
    m_query->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(Company);
    // The customer number or the warehouse code, under the name the derived class gave.
    m_query->ParamByName(m_keyParam)->setValue(key);
    m_query->ParamByName(QStringLiteral("PARAM_FECHA"))->setValue(fecha.toString(QStringLiteral("yyyy-MM-dd")));
    m_query->ParamByName(QStringLiteral("PARAM_PRODUCTO"))->setValue(producto);
    m_query->Open();
    // SUM without GROUP BY returns a row even when nothing matches, with NULL in it, so a day
    // without units passes this test and is read below.
    if (m_query->IsEmpty())
        return Currency();
    const dataset::Field *total = m_query->FieldByName(QStringLiteral("TOT_UNIDADES"));
    return total->AsCurrency();
}

TTPVUnidadesVendidasCliente::TTPVUnidadesVendidasCliente(QObject *owner, TfwConnection *connection, int company)
    : TTPVQuery(owner, connection, QString::fromLatin1(kDeliveryNoteUnits) + QStringLiteral("> 0"),
        QStringLiteral("PARAM_CLIENTE"))
{
    Company = company;
}

Currency TTPVUnidadesVendidasCliente::Execute(int cliente, const QString &producto, const QDate &fecha)
{
    return run(cliente, producto, fecha);
}

TTPVUnidadesDevueltasCliente::TTPVUnidadesDevueltasCliente(QObject *owner, TfwConnection *connection, int company)
    : TTPVQuery(owner, connection, QString::fromLatin1(kDeliveryNoteUnits) + QStringLiteral("< 0"),
        QStringLiteral("PARAM_CLIENTE"))
{
    Company = company;
}

Currency TTPVUnidadesDevueltasCliente::Execute(int cliente, const QString &producto, const QDate &fecha)
{
    return run(cliente, producto, fecha);
}

// Reads the movements alone: the row itself carries company, warehouse and date, so no document
// header is joined.
TTPVUnidadesDevueltasAlmacen::TTPVUnidadesDevueltasAlmacen(QObject *owner, TfwConnection *connection, int company)
    : TTPVQuery(owner, connection,
        QStringLiteral("SELECT SUM(Unidades) AS TOT_UNIDADES FROM Movimientos"
                       " WHERE Empresa = :PARAM_EMPRESA AND Almacen = :PARAM_ALMACEN AND Tipo = 1"
                       " AND Fecha = CONVERT(DATETIME, :PARAM_FECHA , 102 )"
                       " AND Producto = :PARAM_PRODUCTO AND Unidades < 0"),
        QStringLiteral("PARAM_ALMACEN"))
{
    Company = company;
}

Currency TTPVUnidadesDevueltasAlmacen::Execute(const QString &almacen, const QString &producto, const QDate &fecha)
{
    return run(almacen, producto, fecha);
}

// No condition on the sign here: lines of 10 and -2 units give 8. The day is compared with the
// delivery date.
TTPVEncargosCliente::TTPVEncargosCliente(QObject *owner, TfwConnection *connection, int company)
    : TTPVQuery(owner, connection,
        QStringLiteral("SELECT SUM(L.Unidades) AS TOT_UNIDADES"
                       " FROM DocumentosVentasCab C INNER JOIN DocumentosVentasLin L"
                       " ON L.Empresa = C.Empresa AND L.TipoDoc = C.TipoDoc AND L.Numero = C.Numero"
                       " WHERE C.Empresa = :PARAM_EMPRESA AND C.TipoDoc = 2"
                       " AND (C.Periodicidad = 'Especial' OR C.Periodicidad = 'Extra')"
                       " AND C.VenCliente = :PARAM_CLIENTE"
                       " AND C.FechaEntrega = CONVERT(DATETIME, :PARAM_FECHA , 102 )"
                       " AND L.Producto = :PARAM_PRODUCTO"),
        QStringLiteral("PARAM_CLIENTE"))
{
    Company = company;
}

Currency TTPVEncargosCliente::Execute(int cliente, const QString &producto, const QDate &fecha)
{
    return run(cliente, producto, fecha);
}

} // namespace talvo::sales
