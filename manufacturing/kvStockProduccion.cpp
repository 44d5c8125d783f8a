/*
 * Answers questions about production orders for other areas: quantities still to be consumed or
 * produced, kits planned per day, and a pallet looked up by its code. Each class keeps one query
 * and runs it again with new parameters through a shared helper that opens the connection when
 * needed. The stock classes return plain numbers, while the planning and pallet classes leave
 * their rows open for later reads. For those two the order of calls matters: Open before GetDay,
 * and Find before the accessors.
 */
#include "manufacturing/kvStockProduccion.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwRequery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwLookUpList.h"
#include "framework/data/fwSession.h"
#include "platform/core/FormatDateTime.h"
#include "platform/core/FormatFloat.h"
#include "stock/ProductionPending.h"

namespace talvo {

namespace {

// A prepared query run again with its current parameters: requeried when
// open, closed and opened again when the server refuses the requery.
void openOrRequeryStockProduccion(TfwQuery &query)
{
    // A connection may be closed when a query is asked for again, so it is checked at every run
    // and not just once in the constructor.
    if (query.DBConnection() && !query.DBConnection()->Connected())
        query.DBConnection()->Open();
    RequeryOrReopen(query);
}

// The query is a child of the owner and goes with it. Its text is fixed here; later runs change
// only the parameters.
TfwQuery *stockProduccionQuery(QObject *owner, TfwConnection *connection, const QString &sql)
{
    auto *query = new TfwQuery(owner);
    query->SetDBConnection(connection);
    query->SQL() << sql;
    query->Prepare();
    return query;
}

// Runs a pending-quantity query for one product and warehouse; false
// (nothing asked) for a blank code.
bool openStockProduccionPending(TfwQuery &query, int empresa, const QString &producto, const QString &almacen)
{
    // False also comes back when the query finds no row, so callers need one test for both cases
    // and may read the columns only after true.
    if (producto.trimmed().isEmpty() || almacen.trimmed().isEmpty())
        return false;
    query.ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(empresa);
    query.ParamByName(QStringLiteral("PARAM_PRODUCTO"))->setValue(producto);
    query.ParamByName(QStringLiteral("PARAM_ALMACEN"))->setValue(almacen);
    openOrRequeryStockProduccion(query);
    return !query.IsEmpty();
}

Currency stockProduccionColumn(const TfwQuery &query, const char *name)
{
    return query.FieldByName(QString::fromLatin1(name))->AsCurrency();
}

} // namespace

// ---- TkvGetStockProduccionPdteSalida

TkvGetStockProduccionPdteSalida::TkvGetStockProduccionPdteSalida(QObject *owner, TfwConnection *connection)
    : QObject(owner)
{
    // The read connection is held through a child object, so it stays in use as long as this
    // object lives.
    if (!connection)
        connection = (new TfwReadConnectionUse(this))->Connection();
    m_query = stockProduccionQuery(this, connection, LaunchedConsumptionSelect());
}

double TkvGetStockProduccionPdteSalida::Get(int Empresa, const QString &Producto, const QString &Almacen)
{
    if (!openStockProduccionPending(*m_query, Empresa, Producto, Almacen))
        return 0;
    // The subtraction is done in Currency and turned into a double only at the end, which keeps
    // binary rounding out of the difference.
    return PendingConsumption(
        stockProduccionColumn(*m_query, "CantNecesaria"), stockProduccionColumn(*m_query, "CantConsumida"))
        .toDouble();
}

// ---- TkvGetStockProduccionPdteEntrada

TkvGetStockProduccionPdteEntrada::TkvGetStockProduccionPdteEntrada(QObject *owner, TfwConnection *connection)
    : QObject(owner)
{
    if (!connection)
        connection = (new TfwReadConnectionUse(this))->Connection();
    m_query = stockProduccionQuery(this, connection, LaunchedOutputSelect());
}

double TkvGetStockProduccionPdteEntrada::Get(int Empresa, const QString &Producto, const QString &Almacen)
{
    if (!openStockProduccionPending(*m_query, Empresa, Producto, Almacen))
        return 0;
    // Rejected pieces lower what is pending just as good ones do: 100 needed, 60 produced and 5
    // rejected leave 35.
    return PendingOutput(stockProduccionColumn(*m_query, "CantNecesaria"),
        stockProduccionColumn(*m_query, "CantProducida"), stockProduccionColumn(*m_query, "CantRechazo"))
        .toDouble();
}

// ---- TkvGetStockProduccion

TkvGetStockProduccion::TkvGetStockProduccion(QObject *owner, TfwConnection *connection)
    : QObject(owner)
{
    // Settled once here and handed to both children, so that they share one connection instead of
    // each asking for its own.
    if (!connection)
        connection = (new TfwReadConnectionUse(this))->Connection();
    m_salida = new TkvGetStockProduccionPdteSalida(this, connection);
    m_entrada = new TkvGetStockProduccionPdteEntrada(this, connection);
}

// Runs two separate queries. The results stay until the next Check, and a blank code sets both to
// 0, so no figures of an earlier product remain.
void TkvGetStockProduccion::Check(int Empresa, const QString &Producto, const QString &Almacen)
{
    m_pdteSalida = m_salida->Get(Empresa, Producto, Almacen);
    m_pdteEntrada = m_entrada->Get(Empresa, Producto, Almacen);
}

// ---- TqpBuscarPlanificacionesDia

TqpBuscarPlanificacionesDia::TqpBuscarPlanificacionesDia(QObject *owner, TfwConnection *connection, int company)
    : QObject(owner)
    , m_company(company)
{
    if (!connection)
        connection = (new TfwReadConnectionUse(this))->Connection();
    // Not prepared yet: the text depends on the warehouse filter and is built by the first Open.
    m_query = new TfwQuery(this);
    m_query->SetDBConnection(connection);
}

void TqpBuscarPlanificacionesDia::Open(const QString &AlmacenFilter, const QDate &Dia)
{
    // An unset filter means no query has been built, which differs from an empty one, a valid
    // filter for all warehouses. Texts that differ only in case count as the same filter and keep
    // the query.
    if (!m_filter || m_filter->compare(AlmacenFilter, Qt::CaseInsensitive) != 0) {
        QString condition;
        if (!AlmacenFilter.trimmed().isEmpty()) {
            // A refused text stops here, before the query, the stored filter or the loaded day is
            // touched, so the previous rows remain usable.
            if (!m_parser.Parse(AlmacenFilter.trimmed(), QStringLiteral("AlmacenProduccion"), FilterFieldType::String))
                RaiseStop(m_parser.ErrorText());
            // The brackets keep an OR inside the user's filter from reaching past the other
            // conditions of the WHERE.
            if (!m_parser.SQLText().trimmed().isEmpty())
                condition = QStringLiteral(" AND (") + m_parser.SQLText() + u')';
        }
        m_query->Close();
        m_query->SQL().Clear();
        // Grouping gives one row per date value and kit with the quantities added up. The order by
        // Fecha is required by GetDay, which stops at the first later day.
        m_query->SQL() << QStringLiteral("SELECT Fecha, CodConjunto, DescripcionConjunto, Sum(Cantidad) AS Cantidad")
                       << QStringLiteral("FROM OrdenesProduccionCab")
                       << QStringLiteral("WHERE Empresa = :PARAM_EMPRESA AND Fecha >= :PARAM_DIA")
                       << QStringLiteral("AND CodConjunto IS NOT NULL AND Estado < 2 AND Tipo = 0") + condition
                       << QStringLiteral("GROUP BY Fecha, CodConjunto, DescripcionConjunto")
                       << QStringLiteral("ORDER BY Fecha, CodConjunto");
        m_query->Prepare();
        m_filter = AlmacenFilter;
        // The rows of the old filter no longer count. An invalid day makes the test below fail, so
        // the new query is sure to run.
        m_loadedDay = QDate();
    }
    // The rows from the loaded day onward cover every later day.
    if (m_loadedDay.isValid() && Dia > m_loadedDay)
        return;
    // Reached for a new filter, an earlier day, or the loaded day itself: with the 10th loaded,
    // the 12th is served from the rows at hand, while the 8th or the 10th again asks the database.
    // Opening the loaded day anew is therefore a way to refresh it.
    m_query->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(m_company);
    m_query->ParamByName(QStringLiteral("PARAM_DIA"))->setValue(Dia.startOfDay());
    openOrRequeryStockProduccion(*m_query);
    // Set only after the query has run. If it fails under a new filter, the day stays invalid and
    // the next Open tries again.
    m_loadedDay = Dia;
}

void TqpBuscarPlanificacionesDia::GetDay(const QDate &Dia, double &Total, QString &Text)
{
    Total = 0;
    Text.clear();
    // Before the first Open or after Reset the outputs are already zero and empty, and that is the
    // answer.
    if (!m_query->Active())
        return;
    for (m_query->First(); !m_query->Eof(); m_query->Next()) {
        const QDateTime fecha = m_query->FieldByName(QStringLiteral("Fecha"))->AsDateTime();
        // The loaded rows may begin before Dia, so earlier ones are skipped; the sort allows
        // stopping at the first later one. Only the date part is compared, so rows with different
        // times on one day all count.
        if (fecha.date() < Dia)
            continue;
        if (fecha.date() > Dia)
            break;
        const double cantidad = m_query->FieldByName(QStringLiteral("Cantidad"))->AsFloat();
        Total += cantidad;
        // The line break goes before each entry except the first, so the text never ends in an
        // empty line.
        if (!Text.isEmpty())
            Text += QStringLiteral("\r\n");
        Text += FormatFloat(QStringLiteral("#,##0.####"), cantidad) + QStringLiteral(": ")
            + m_query->FieldByName(QStringLiteral("DescripcionConjunto"))->AsString() + QStringLiteral(" (")
            + DateTimeToStr(fecha) + u')';
    }
}

// Dropping the filter as well as the day makes the next Open build the query and read the data
// again, even for the same arguments.
void TqpBuscarPlanificacionesDia::Reset()
{
    m_filter.reset();
    m_loadedDay = QDate();
    m_query->Close();
}

// ---- TqpBuscarSSCC

TqpBuscarSSCC::TqpBuscarSSCC(QObject *owner, TfwConnection *connection, int company)
    : QObject(owner)
    , m_company(company)
{
    // The outer join keeps a pallet whose output line does not exist: Find still succeeds, and
    // only the columns taken from the line have no value.
    m_query = stockProduccionQuery(this, connection ? connection : static_cast<TfwConnection *>(SessionConnection),
        QStringLiteral("SELECT p.SSCC, p.EAN14, p.CantPorPalet, p.UnidadMedidaVenta, p.UnidadesPorUnidadMedida,"
                       " e.Producto, e.Descripcion, e.NumeroSerie, e.FechaCaducidad"
                       " FROM OrdenesProduccionPalets p LEFT JOIN OrdenesProduccionEnt e"
                       " ON e.Empresa = p.Empresa AND e.Numero = p.Numero AND e.Linea = p.Linea"
                       " WHERE p.Empresa = :PARAM_EMPRESA AND p.SSCC = :PARAM_SSCC"));
}

// The found row stays open as the source of the accessors until the next Find replaces it, so
// values needed longer must be read before then.
bool TqpBuscarSSCC::Find(const QString &SSCC)
{
    m_query->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(m_company);
    m_query->ParamByName(QStringLiteral("PARAM_SSCC"))->setValue(SSCC);
    openOrRequeryStockProduccion(*m_query);
    m_query->First();
    return !m_query->IsEmpty();
}

// Guards the accessors: before any Find, or after one without a result, they give an empty text
// instead of reading a missing row.
QString TqpBuscarSSCC::text(const char *field) const
{
    if (!m_query->Active() || m_query->IsEmpty())
        return QString();
    return m_query->FieldByName(QString::fromLatin1(field))->AsString();
}

// The same guard for numbers. A 0 can thus mean that no pallet was found, which only the result of
// Find tells apart.
double TqpBuscarSSCC::number(const char *field) const
{
    if (!m_query->Active() || m_query->IsEmpty())
        return 0;
    return m_query->FieldByName(QString::fromLatin1(field))->AsFloat();
}

QString TqpBuscarSSCC::Producto() const
{
    return text("Producto");
}

QString TqpBuscarSSCC::Descripcion() const
{
    return text("Descripcion");
}

QString TqpBuscarSSCC::EAN14() const
{
    return text("EAN14");
}

double TqpBuscarSSCC::CantPorPalet() const
{
    return number("CantPorPalet");
}

QString TqpBuscarSSCC::NumeroSerie() const
{
    return text("NumeroSerie");
}

// Has its own guard because neither helper returns dates; without a pallet the date is null and
// isValid() is false.
QDate TqpBuscarSSCC::FechaCaducidad() const
{
    if (!m_query->Active() || m_query->IsEmpty())
        return QDate();
    return m_query->FieldByName(QStringLiteral("FechaCaducidad"))->AsDate();
}

QString TqpBuscarSSCC::UnidadMedidaVenta() const
{
    return text("UnidadMedidaVenta");
}

// Comes from the pallet row, as UnidadMedidaVenta does, so it does not depend on the output line
// being there.
double TqpBuscarSSCC::UnidadesPorUnidadMedida() const
{
    return number("UnidadesPorUnidadMedida");
}

} // namespace talvo
