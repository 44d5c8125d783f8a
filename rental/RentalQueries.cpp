/*
 * Answers small questions about rental stock, product names and accumulated rent, and rebuilds the
 * summaries behind such figures. Each query object prepares its statement once in the constructor,
 * and its Execute binds new parameters and runs it again, so one object can serve many lookups.
 * The stock query reads the view that RegenerateRentalStockView creates, so its column names and
 * the meaning of Origen and Tipo must stay the same in both places. A regeneration first recreates
 * the summary's definition and then refills its rows.
 */
#include "rental/RentalQueries.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwRequery.h"
#include "framework/data/fwTransaction.h"
#include "platform/sql/SqlLiteral.h"
#include "shell/core/ViewRegeneration.h"

namespace talvo::rental {

namespace {

// Index and summary builds over large tables take what they take.
void runUnbounded(TfwConnection &connection, const QString &text)
{
    TfwDBCommand command;
    command.SetDBConnection(&connection);
    command.SetCommandTimeout(0);
    command.SetCommandText(text);
    command.Execute();
}

// The rows of a summary are refilled from its definition in one
// transaction: readers see the old rows until it commits.
void rebuildSummary(TfwConnection &connection, const QString &name)
{
    // If the refill throws, Commit is not reached. The summary must already exist, so callers
    // recreate it first.
    TfwTransaction transaction(connection);
    runUnbounded(connection, QStringLiteral("EXEC talvo_summary_rebuild ") + sql::quotedString(name));
    transaction.Commit();
}

const QString kCrlf = QStringLiteral("\r\n");

} // namespace

TALGetStock::TALGetStock(QObject *owner, TfwConnection *connection)
    : QObject(owner)
{
    // m_ownConnection stays null when the caller supplies a connection; Execute uses that to tell
    // which one it has to open itself.
    if (!connection) {
        m_ownConnection = new TfwConnection(this);
        m_ownConnection->SetMode(1);
        connection = m_ownConnection;
    }
    m_query = new TfwQuery(this);
    m_query->SetDBConnection(connection);
    // Nets each origin to one row: Tipo 0 adds, Tipo 1 subtracts, and another Tipo adds nothing.
    // With 5 units out and 2 back in, the rental origin gives 2 - 5 = -3.
    m_query->SQL() << QStringLiteral(
        "SELECT Origen, Cantidad = (SUM(CASE Tipo WHEN 0 THEN Cantidad ELSE 0 END) - SUM(CASE Tipo WHEN 1 THEN "
        "Cantidad ELSE 0 END))")
                   << QStringLiteral("FROM VistaProductosStocksAlquiler WITH(NOEXPAND)")
                   << QStringLiteral("WHERE Empresa = :PARAM_EMPRESA AND")
                   << QStringLiteral("\t    Producto = :PARAM_PRODUCTO AND Almacen = :PARAM_ALMACEN")
                   << QStringLiteral("GROUP BY Origen");
    m_query->Prepare();
}

TALGetStock::~TALGetStock() = default;

void TALGetStock::Execute(int company, const QString &product, const QString &warehouse)
{
    // The figures are cleared before the query because a product without movements returns no rows
    // and would otherwise keep the previous product's stock.
    Total = Currency();
    Alquilado = Currency();
    EnReparacion = Currency();
    if (m_ownConnection && !m_ownConnection->Connected())
        m_ownConnection->Open();
    // The company is bound as a 16-bit number, so it has to fit in one.
    m_query->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(qint16(company));
    m_query->ParamByName(QStringLiteral("PARAM_PRODUCTO"))->setValue(product);
    m_query->ParamByName(QStringLiteral("PARAM_ALMACEN"))->setValue(warehouse);
    RequeryOrReopen(*m_query);
    // Departures on rental and at repair are net outgoing rows: their sum
    // is negative while units are out.
    for (m_query->First(); !m_query->Eof(); m_query->Next()) {
        const Currency quantity = m_query->FieldByName(QStringLiteral("Cantidad"))->AsCurrency();
        switch (m_query->FieldByName(QStringLiteral("Origen"))->AsInteger()) {
        case 2:
            // Subtracting turns the net outgoing sum into a positive count: -3 gives Alquilado 3.
            // With a Total of 10 and nothing at repair, Disponible is then 7.
            Alquilado -= quantity;
            break;
        case 3:
            EnReparacion -= quantity;
            break;
        default:
            // Origins other than 2 and 3 can give several rows, so they are added up here.
            Total += quantity;
            break;
        }
    }
}

TkvGetNombreALProducto::TkvGetNombreALProducto(QObject *owner, TfwConnection *connection, int company)
    : QObject(owner)
    , m_company(company)
{
    m_query = new TfwQuery(this);
    m_query->SetDBConnection(connection);
    m_query->SQL() << QStringLiteral("SELECT Descripcion") << QStringLiteral("FROM")
                   << QStringLiteral("    ALProductos") << QStringLiteral("WHERE") << QStringLiteral("    (")
                   << QStringLiteral("\t    Empresa = :PARAM_EMPRESA AND")
                   << QStringLiteral("     \tCodigo = :PARAM_PRODUCTO") << QStringLiteral("    )");
    m_query->Prepare();
}

bool TkvGetNombreALProducto::Execute(const QString &code)
{
    // Cleared first so that a failed lookup can't leave the last product's name behind.
    Nombre.clear();
    // A code of spaces counts as blank and never reaches the database, but other codes are bound
    // untrimmed.
    if (code.trimmed().isEmpty())
        return false;
    m_query->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(qint16(m_company));
    m_query->ParamByName(QStringLiteral("PARAM_PRODUCTO"))->setValue(code);
    RequeryOrReopen(*m_query);
    if (m_query->IsEmpty())
        return false;
    // A product may have an empty description, so the return value, not Nombre, tells whether it
    // exists.
    Nombre = m_query->FieldByName(QStringLiteral("Descripcion"))->AsString();
    return true;
}

TkvGetTotalAlquileresLinea::TkvGetTotalAlquileresLinea(QObject *owner, TfwConnection *connection)
    : TkvGetTotalAlquileresLinea(owner, connection, false)
{
}

// Both variants differ in the WHERE text alone and share Execute. The brackets around the OR
// matter: AND binds tighter, so without them lines of other contracts with an empty Albaran would
// be summed too.
TkvGetTotalAlquileresLinea::TkvGetTotalAlquileresLinea(QObject *owner, TfwConnection *connection, bool pendingOnly)
    : QObject(owner)
{
    m_query = new TfwQuery(this);
    m_query->SetDBConnection(connection);
    m_query->SQL() << QStringLiteral("SELECT Sum(Importe)") << QStringLiteral("FROM ALContratosAlquileres")
                   << QStringLiteral("WHERE Empresa = :PARAM_EMPRESA AND")
                   << (pendingOnly ? QStringLiteral("\t    Numero = :PARAM_CONTRATO AND Linea = :PARAM_LINEA AND "
                                                    "(Albaran is NULL OR Albaran = '')")
                                   : QStringLiteral("\t    Numero = :PARAM_CONTRATO AND Linea = :PARAM_LINEA "));
    m_query->Prepare();
}

Currency TkvGetTotalAlquileresLinea::Execute(int company, const QString &contract, int line)
{
    if (contract.trimmed().isEmpty())
        return Currency();
    m_query->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(qint16(company));
    m_query->ParamByName(QStringLiteral("PARAM_CONTRATO"))->setValue(contract);
    m_query->ParamByName(QStringLiteral("PARAM_LINEA"))->setValue(line);
    RequeryOrReopen(*m_query);
    Currency total;
    // A Sum without GROUP BY returns a single row, even when no period matches. Its column has no
    // name, hence the access by position.
    for (m_query->First(); !m_query->Eof(); m_query->Next())
        total += m_query->Fields().at(0)->AsCurrency();
    return total;
}

TkvGetAlquilerPdteLinea::TkvGetAlquilerPdteLinea(QObject *owner, TfwConnection *connection)
    : TkvGetTotalAlquileresLinea(owner, connection, true)
{
}

void RegenerateRentalStockView(TfwConnection &connection)
{
    // The same name is written out in the view and index texts below and in the TALGetStock query,
    // so a rename has to reach them all.
    const QString name = QStringLiteral("VistaProductosStocksAlquiler");
    // The connection options SQL Server needs for indexed views; nothing
    // on this server.
    runUnbounded(connection, QStringLiteral("SET NUMERIC_ROUNDABORT OFF"));
    // SET options last for the session, so they must go over the same connection as the CREATE
    // statements that follow.
    runUnbounded(connection,
        QStringLiteral(
            "SET ANSI_PADDING,ANSI_WARNINGS,CONCAT_NULL_YIELDS_NULL,ARITHABORT,QUOTED_IDENTIFIER,ANSI_NULLS ON"));
    // SQL Server accepts an index on a grouped view only with schemabinding, two-part table names
    // and count_big(*), so NumMovi has to stay even where nobody reads it. The index covers
    // exactly the GROUP BY columns, which makes its key unique.
    RegenerateIndexedView(connection, name,
        QStringLiteral("CREATE VIEW VistaProductosStocksAlquiler(Empresa, Almacen, Producto, Origen, Tipo, Cantidad, "
                       "NumMovi)")
            + kCrlf + QStringLiteral("WITH schemabinding") + kCrlf + QStringLiteral("AS") + kCrlf
            + QStringLiteral("SELECT Empresa, Almacen, Producto, Origen, Tipo, Sum(Cantidad), count_big(*)") + kCrlf
            + QStringLiteral("FROM dbo.ALMovimientos") + kCrlf
            + QStringLiteral("GROUP BY Empresa, Almacen, Producto, Origen, Tipo") + kCrlf,
        QStringLiteral("CREATE UNIQUE CLUSTERED INDEX VistaProductosStocksAlquiler_inx ON") + kCrlf
            + QStringLiteral("VistaProductosStocksAlquiler(Empresa, Almacen, Producto, Origen, Tipo)") + kCrlf,
        QStringLiteral("Regenerar Vista Stocks Alquileres"));
    // Comes after the regeneration because the refill works from the new definition.
    rebuildSummary(connection, name);
}

namespace {

// Values each customer's documents per Estado, with the header's Cotizacion applied to every line:
// price 20, quantity 3 and rate 1.5 add 90. The inner join leaves out headers without lines, so a
// customer with nothing but those has no row.
void regenerateCustomerView(
    TfwConnection &connection, const QString &name, const QString &lines, const QString &headers)
{
    RegenerateIndexedView(connection, name,
        QStringLiteral("CREATE VIEW %1(Empresa, Vencliente, Estado, Importe, NumMovi) ").arg(name) + kCrlf
            + QStringLiteral("WITH schemabinding ") + kCrlf + QStringLiteral("AS ") + kCrlf
            + QStringLiteral("SELECT C.Empresa, C.Vencliente, C.Estado, Sum(L.Precio*L.CantAFacturar*C.Cotizacion), "
                             "count_big(*) ")
            + kCrlf
            + QStringLiteral("FROM dbo.%1 L JOIN dbo.%2 C ON (C.Empresa = L.Empresa AND C.Numero = L.NUMERO) ")
                  .arg(lines, headers)
            + kCrlf + QStringLiteral("GROUP BY C.Empresa, Vencliente, Estado ") + kCrlf,
        QStringLiteral("CREATE UNIQUE CLUSTERED INDEX %1_INX ON").arg(name) + kCrlf
            + QStringLiteral(" %1(Empresa, Vencliente, Estado)").arg(name) + kCrlf);
    rebuildSummary(connection, name);
}

} // namespace

// Quotes and contracts share one definition, so both pairs of tables need the same column names,
// and a change in regenerateCustomerView alters both summaries.
void RegenerateRentalQuotesByCustomerView(TfwConnection &connection)
{
    regenerateCustomerView(connection, QStringLiteral("VistaALPresupuestosClientes"),
        QStringLiteral("ALPresupuestosLin"), QStringLiteral("ALPresupuestosCab"));
}

void RegenerateRentalContractsByCustomerView(TfwConnection &connection)
{
    regenerateCustomerView(connection, QStringLiteral("VistaALContratosClientes"), QStringLiteral("ALContratosLin"),
        QStringLiteral("ALContratosCab"));
}

} // namespace talvo::rental
