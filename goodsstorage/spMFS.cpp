/*
 * Answers three kinds of question from the database (the units left of a lot, the person-hours of
 * a production order, the share of each attribute in its result) and rebuilds the indexed view
 * that the first one reads. The query objects share one pattern: the constructor makes the query
 * through makeQuery, and each call opens the object's own connection if it has one, sets the
 * parameters and runs the query through RequeryOrReopen. The stock figure takes its movements
 * already summed from VistaMFSProductosStocks, so the columns and Tipo values in kNetUnits must
 * stay in step with the view's definition in RegenerateMFSStockView.
 */
#include "goodsstorage/spMFS.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwRequery.h"
#include "framework/data/fwTransaction.h"
#include "shell/core/ViewRegeneration.h"

namespace talvo::goodsstorage {

namespace {

// Tipo 0 adds and Tipo 1 subtracts; other values count for nothing. Entries of 100 and 20 units
// and an exit of 50 give 70. With no GROUP BY the statement yields one row, even for a lot without
// movements. NOEXPAND makes the server read the view's own index instead of expanding it into
// MFSMovimientos.
const QString kNetUnits = QStringLiteral(
    "SELECT Unidades = (SUM(CASE Tipo WHEN 0 THEN Unidades ELSE 0 END) - SUM(CASE Tipo WHEN 1 THEN Unidades ELSE 0 "
    "END)), Cantidad = (SUM(CASE Tipo WHEN 0 THEN Cantidad ELSE 0 END) - SUM(CASE Tipo WHEN 1 THEN Cantidad ELSE 0 "
    "END)) FROM VistaMFSProductosStocks WITH(NOEXPAND) WHERE Empresa = :PARAM_EMPRESA AND Cliente = :PARAM_CLIENTE "
    "AND Producto = :PARAM_PRODUCTO AND Partida = :PARAM_PARTIDA AND Almacen = :PARAM_ALMACEN");

// The query of an object: on `connection`, or on a reading connection the
// object owns (opened when first used).
TfwQuery *makeQuery(QObject *owner, TfwConnection *connection, TfwConnection **own)
{
    // `*own` is written only in this branch, so a null own connection later tells openOwn that the
    // caller supplied one and manages its opening.
    if (!connection) {
        *own = new TfwConnection(owner);
        (*own)->SetMode(1);
        connection = *own;
    }
    auto *query = new TfwQuery(owner);
    query->SetDBConnection(connection);
    return query;
}

void openOwn(TfwConnection *own)
{
    if (own && !own->Connected())
        own->Open();
}

void runWithoutTimeout(TfwConnection &connection, const QString &text)
{
    TfwDBCommand command;
    command.SetDBConnection(&connection);
    command.SetCommandTimeout(0);
    command.SetCommandText(text);
    command.Execute();
}

} // namespace

// ---- TkvGetStockPartida

TkvGetStockPartida::TkvGetStockPartida(QObject *owner, const TfwContext &context, TfwConnection *connection)
    : QObject(owner)
    , m_company(context.Company)
{
    m_query = makeQuery(this, connection, &m_ownConnection);
}

// Returns the lot's net units in one warehouse less `unidades`, so a negative result is the
// shortage. A blank package sums all packages of the lot. A blank product returns 0 without
// running the query, whatever `unidades` is.
Currency TkvGetStockPartida::GetStock(int cliente, const QString &producto, const QString &almacen,
    const QString &partida, const QString &envase, Currency unidades, Currency cantidad)
{
    Q_UNUSED(cantidad)
    const QString product = producto.trimmed();
    if (product.isEmpty())
        return Currency();
    const QString package = envase.trimmed();
    const Text wanted = package.isEmpty() ? Text::Lot : Text::Package;
    openOwn(m_ownConnection);
    // The text is rebuilt only when the call switches between whole lot and single package;
    // otherwise the query is kept and just gets new values. PARAM_ENVASE exists only in the
    // package text, which is why it is set conditionally below.
    if (m_text != wanted) {
        m_query->Close();
        m_query->SQL().Clear();
        m_query->SQL() << kNetUnits;
        if (wanted == Text::Package)
            m_query->SQL() << QStringLiteral("AND Envase = :PARAM_ENVASE");
        m_text = wanted;
        ++m_rebuilds;
    }
    m_query->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(m_company);
    m_query->ParamByName(QStringLiteral("PARAM_CLIENTE"))->setValue(cliente);
    m_query->ParamByName(QStringLiteral("PARAM_PRODUCTO"))->setValue(product);
    m_query->ParamByName(QStringLiteral("PARAM_ALMACEN"))->setValue(almacen);
    m_query->ParamByName(QStringLiteral("PARAM_PARTIDA"))->setValue(partida);
    if (wanted == Text::Package)
        m_query->ParamByName(QStringLiteral("PARAM_ENVASE"))->setValue(package);
    RequeryOrReopen(*m_query);
    Currency result;
    for (m_query->First(); !m_query->Eof(); m_query->Next())
        result += m_query->Fields().at(0)->AsCurrency();
    result -= unidades;
    // Gives back the units remembered by SetPrevious, which the stock read above already counts as
    // taken. With 70 in stock, 30 wanted and 20 remembered, the result is 70 - 30 + 20 = 60. Every
    // key must match, since units taken from another lot, package or warehouse free nothing here.
    // Zero units mean that nothing is remembered.
    if (m_unidades != Currency() && m_cliente == cliente && m_producto == product && m_almacen == almacen
        && m_partida == partida && m_envase == package)
        result += m_unidades;
    return result;
}

// Holds a single line: each call replaces the one before, and GetStock does not use it up, so it
// applies until replaced or cleared.
void TkvGetStockPartida::SetPrevious(int cliente, const QString &producto, const QString &almacen,
    const QString &partida, const QString &envase, Currency unidades, Currency cantidad)
{
    m_cliente = cliente;
    m_producto = producto;
    m_almacen = almacen;
    m_partida = partida;
    m_envase = envase;
    m_unidades = unidades;
    m_cantidad = cantidad;
}

void TkvGetStockPartida::ClearPrevious()
{
    SetPrevious(0, QString(), QString(), QString(), QString(), Currency(), Currency());
}

// ---- TkvProduccionHoras

TkvProduccionHoras::TkvProduccionHoras(QObject *owner, const TfwContext &context, TfwConnection *connection)
    : QObject(owner)
    , m_company(context.Company)
{
    m_query = makeQuery(this, connection, &m_ownConnection);
    // Hours are weighted by the operators of each row: 8 hours with 3 operators count as 24.
    // GetHours reads the columns by position, so their order matters.
    m_query->SQL() << QStringLiteral(
        "SELECT TotalHorasPersona=Sum(TotalHoras*NumeroOperarios), Min(Fecha), Max(Fecha) FROM "
        "MFSOrdenesProduccionHoras WHERE Empresa = :PARAM_EMPRESA AND Numero = :PARAM_NUMERO");
}

// The outputs are reset first, so a blank number leaves 0 hours and two null dates rather than the
// caller's earlier values.
void TkvProduccionHoras::GetHours(
    const QString &numero, double &totalHorasPersona, QDateTime &fechaDesde, QDateTime &fechaHasta)
{
    totalHorasPersona = 0;
    fechaDesde = QDateTime();
    fechaHasta = QDateTime();
    if (numero.trimmed().isEmpty())
        return;
    openOwn(m_ownConnection);
    m_query->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(m_company);
    m_query->ParamByName(QStringLiteral("PARAM_NUMERO"))->setValue(numero);
    RequeryOrReopen(*m_query);
    m_query->First();
    if (m_query->Eof())
        return;
    totalHorasPersona = m_query->Fields().at(0)->AsFloat();
    fechaDesde = m_query->Fields().at(1)->AsDateTime();
    fechaHasta = m_query->Fields().at(2)->AsDateTime();
}

// ---- TkvProduccionResultadoAtributos

TkvProduccionResultadoAtributos::TkvProduccionResultadoAtributos(
    QObject *owner, const TfwContext &context, TfwConnection *connection)
    : QObject(owner)
    , m_company(context.Company)
{
    m_query = makeQuery(this, connection, &m_ownConnection);
    // Each row is an attribute's percentage of PARAM_CANT: 30 out of a total of 120 gives 30 * 100
    // / 120 = 25. The LEFT JOIN keeps results whose product is not found, grouped under a null
    // attribute.
    m_query->SQL() << QStringLiteral(
        "SELECT MFSProductos.Atributo, Porc = Sum(MFSOrdenesProduccionResultado.Cantidad) * 100 / :PARAM_CANT FROM "
        "MFSOrdenesProduccionResultado LEFT JOIN MFSProductos ON (MFSProductos.Empresa = "
        "MFSOrdenesProduccionResultado.Empresa AND MFSProductos.Codigo = MFSOrdenesProduccionResultado.Producto) "
        "WHERE MFSOrdenesProduccionResultado.Empresa = :PARAM_EMPRESA2 AND MFSOrdenesProduccionResultado.Numero = "
        ":PARAM_NUMERO2 Group By MFSProductos.Atributo Order By MFSProductos.Atributo");
}

void TkvProduccionResultadoAtributos::Open(const QString &numero, Currency cantidadTotal)
{
    // Shares of nothing: every attribute has 0, where the statement would
    // stop on a division by zero.
    if (cantidadTotal == Currency()) {
        // Closing also drops the rows of an order opened earlier, and GetPercentage answers 0
        // while the query is closed.
        m_query->Close();
        return;
    }
    openOwn(m_ownConnection);
    if (!m_query->Prepared())
        m_query->Prepare();
    m_query->ParamByName(QStringLiteral("PARAM_CANT"))->setValue(cantidadTotal.toDouble());
    m_query->ParamByName(QStringLiteral("PARAM_EMPRESA2"))->setValue(m_company);
    m_query->ParamByName(QStringLiteral("PARAM_NUMERO2"))->setValue(numero);
    RequeryOrReopen(*m_query);
}

// Needs Open first. Every call scans from the first row, so attributes can be asked for in any
// order; the comparison is exact, including case. An attribute absent from the result gives 0.
double TkvProduccionResultadoAtributos::GetPercentage(const QString &atributo)
{
    if (!m_query->Active())
        return 0;
    for (m_query->First(); !m_query->Eof(); m_query->Next()) {
        if (m_query->Fields().at(0)->AsString() == atributo)
            return m_query->Fields().at(1)->AsFloat();
    }
    return 0;
}

// ---- the stock view

void RegenerateMFSStockView(TfwConnection &connection)
{
    const QString name = QStringLiteral("VistaMFSProductosStocks");
    // SQL Server accepts an index on a grouped view only with schemabinding and a count_big(*)
    // column, so NumMovi must stay although kNetUnits does not read it. The index key repeats the
    // GROUP BY columns, which is what makes it unique.
    RegenerateIndexedView(connection, name,
        QStringLiteral("CREATE VIEW VistaMFSProductosStocks(Empresa, Almacen, Cliente, Producto, Envase, Partida, "
                       "EnProduccion, Tipo, Unidades, Cantidad, NumMovi) WITH schemabinding AS SELECT Empresa, "
                       "Almacen, Cliente, Producto, Envase, Partida, EnProduccion, Tipo, SUM(Unidades), "
                       "Sum(Cantidad), count_big(*) FROM dbo.MFSMovimientos GROUP BY Empresa, Almacen, Cliente, "
                       "Producto, Envase, Partida, EnProduccion, Tipo"),
        QStringLiteral("CREATE UNIQUE CLUSTERED INDEX [VistaMFSProductosStocks_inx] ON [dbo].[VistaMFSProductosStocks] "
                       "([Empresa], [Almacen], [Cliente], [Producto], [Envase], [Partida], [EnProduccion], [Tipo])"),
        QStringLiteral("Regenerar Vista Stocks MFS"));
    ShowRegenerationStatus(QStringLiteral("Regenerar Vista Stocks MFS"));
    // The destructor clears the status text on every way out, including an exception from the
    // rebuild. Being declared before the transaction, it runs after the transaction has ended.
    struct ClearStatus {
        ~ClearStatus() { ShowRegenerationStatus(QString()); }
    } clear;
    TfwTransaction transaction(connection);
    // Runs with a command timeout of 0, meaning no limit, as the work can grow with the data. It
    // must come before Commit, on the transaction's own connection.
    runWithoutTimeout(connection, QStringLiteral("EXEC talvo_summary_rebuild 'VistaMFSProductosStocks'"));
    transaction.Commit();
}

void RegisterMFSViewRegeneration()
{
    RegisterViewRegeneration(TViewRegeneration::RegenerateMFSStockView, &RegenerateMFSStockView);
}

} // namespace talvo::goodsstorage
