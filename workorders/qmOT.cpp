/*
 * Wraps each fixed SQL statement in a small object built on TqpOTQuery, which settles the
 * connection, prepares the text and holds the last result. A call on a derived class sets the
 * parameters, calls Run, then either reads the first row as a plain value or leaves the rows open
 * for a grid. The grid queries copy labels and widths from data components after each run, and can
 * refresh without losing the current row. The appointments query also remembers the first day it
 * read, so that one read can answer for many days.
 */
#include "workorders/qmOT.h"

#include "accounting/LedgerQueries.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwSession.h"
#include "platform/dataset/core/Field.h"
#include "workorders/dmOT.h"

namespace talvo::workorders {

namespace {

// The parameter names go to ParamByName without the colon they carry in the SQL, and must match
// the text in the statements below letter for letter.
const QString kEmpresa = QStringLiteral("PARAM_EMPRESA");
const QString kOT = QStringLiteral("PARAM_OT");
// The first state of an appointment no longer planned: cancelled.
constexpr int kEstadoCitaAnulada = 2;

// The status query of the operators; `orders` picks the work-order form,
// else the one of production orders and projects.
QStringList operatorStatusSql(bool orders)
{
    // The pieces are later joined with line breaks, so none needs a trailing space, but each
    // column list that continues in the next piece must end in a comma.
    QStringList sql {QStringLiteral("SELECT OTOperarios.Empleado, RHEmpleados.Alias, Marcaje.FechaInicio,")};
    if (orders) {
        sql << QStringLiteral("Marcaje.TipoTarea, OTTareasTipos.Descripcion, Marcaje.OT, Marcaje.DescripcionTarea,")
            << QStringLiteral("OTOrdenCab.Expediente, DescripcionExpediente=OTOrdenCab.Descripcion, "
                              "OTOrdenCab.VenNombre, OTOrdenCab.Matricula,")
            << QStringLiteral("OTOrdenCab.Marca, OTOrdenCab.Modelo, OTOrdenCab.Version,")
            << QStringLiteral("OTOrdenCab.Color, OTOrdenCab.Fecha, OTOrdenCab.TipoOT");
    } else {
        sql << QStringLiteral(
            "Marcaje.TipoTarea, OTTareasTipos.Descripcion, Marcaje.OP, Marcaje.DescripcionTarea, Marcaje.Proyecto");
    }
    // The test for an open punch sits inside the joined subselect, not in the outer WHERE. An
    // operator without an open punch thus keeps his row, with nulls in the Marcaje columns; moved
    // outside, the test on FechaInicio or OT would drop him. An operator with two open punches
    // gets two rows.
    sql << QStringLiteral("FROM OTOperarios")
        << QStringLiteral("LEFT JOIN RHEmpleados ON (RHEmpleados.Empresa = OTOperarios.Empresa AND "
                          "RHEmpleados.Codigo = OTOperarios.Empleado)")
        << QStringLiteral("LEFT JOIN")
        << (orders ? QStringLiteral("(SELECT Operario, FechaInicio, TipoTarea, OT, DescripcionTarea")
                   : QStringLiteral("(SELECT Operario, FechaInicio, TipoTarea, OP, DescripcionTarea, Proyecto"))
        << QStringLiteral("FROM OTMarcajes") << QStringLiteral("WHERE Empresa = :PARAM_EMPRESA_1 and FechaFin is Null")
        << QStringLiteral(") AS MARCAJE ON (OTOperarios.Empleado = MARCAJE.Operario)")
        << QStringLiteral("LEFT JOIN OTTareasTipos ON (OTTareasTipos.Empresa = OTOperarios.Empresa AND "
                          "OTTareasTipos.Codigo =  Marcaje.TipoTarea)");
    // Joined after MARCAJE because it looks the order up by the punch's OT. A punch without a
    // matching header still leaves the operator's row in place.
    if (orders)
        sql << QStringLiteral("LEFT JOIN OTOrdenCab ON (OTOrdenCab.Empresa = OTOperarios.Empresa AND "
                              "OTOrdenCab.Clase = 2 AND OTOrdenCab.Numero =  Marcaje.OT)");
    // The company appears twice in the statement, here and in the subselect, under two parameter
    // names, and both must be set before a run. The test on ESTATUS also removes operators without
    // an employee record, since a null never equals 0.
    sql << QStringLiteral("WHERE OTOperarios.Empresa = :PARAM_EMPRESA_2 AND RHEmpleados.ESTATUS = 0")
        << (orders ? QStringLiteral("ORDER BY RHEmpleados.Alias")
                   : QStringLiteral("ORDER BY RHEmpleados.Alias, RHEmpleados.Apellido1"));
    return sql;
}

// Label, and width when `width` is above 0, of a result column from a
// field of a component; a column the result lacks is passed over.
void copyLabel(dataset::DataSet *result, const QString &column, const TfwDataComponent *from, const QString &field,
    int width = 0, bool format = false)
{
    // A missing source only skips the label and the format; an explicit width is still applied.
    // With width 6 the column gets 6 whatever the source says, with width 0 and `format` on it
    // takes the source's width, and with width 0 and `format` off it keeps its own.
    dataset::Field *target = result->FindField(column);
    const dataset::Field *source = from && from->DataSet() ? from->DataSet()->FindField(field) : nullptr;
    if (!target)
        return;
    if (source) {
        target->setDisplayLabel(source->DisplayLabel());
        if (width == 0 && format)
            target->setDisplayWidth(source->DisplayWidth());
        if (format)
            target->setDisplayFormat(source->DisplayFormat());
    }
    if (width > 0)
        target->setDisplayWidth(width);
}

// Runs `refresh` with the controls of `result` off, then looks the row
// whose `column` was current up again (any case).
template<class Refresh> void refreshKeepingRow(TfwQuery *result, const QString &column, Refresh refresh)
{
    // The key is kept as text because the refresh may close and reopen the result. It stays empty
    // when the result was closed or the value null, and then no lookup is made.
    QString current;
    if (result->Active())
        if (const dataset::Field *f = result->FindField(column))
            current = f->AsString();
    // The lookup happens before the controls come back on, so they don't show the jump to the
    // first row. If the key is gone after the refresh, the failed Locate is ignored.
    result->DisableControls();
    try {
        refresh();
        if (result->Active() && !current.isEmpty())
            result->Locate(column, current, dataset::LocateCaseInsensitive);
    } catch (...) {
        // The controls must be enabled on the failing path too, or the grid would stay frozen
        // after an error; the caller still gets the exception.
        result->EnableControls();
        throw;
    }
    result->EnableControls();
}

} // namespace

// ---- TqpOTQuery

TqpOTQuery::TqpOTQuery(QObject *owner, TfwConnection *connection, const TfwContext &context, const QStringList &sql,
    OwnConnection fallback)
    : QObject(owner)
    , m_context(context)
    , m_connection(connection)
{
    // A connection passed in is only borrowed and must outlive this object. m_ownConnection is set
    // just when a new one is made here, and stays null for the session's.
    if (!m_connection) {
        if (fallback == OwnConnection::Session) {
            m_connection = SessionConnection;
        } else {
            m_ownConnection = new TfwConnection(this);
            m_ownConnection->SetMode(1);
            m_connection = m_ownConnection;
        }
    }
    m_query = new TfwQuery(this);
    // Connection and text have to be in place before Prepare, and SetParam relies on the
    // parameters found in that text.
    m_query->SetDBConnection(m_connection);
    m_query->SetSQLText(sql.join(u'\n'));
    m_query->Prepare();
}

TqpOTQuery::~TqpOTQuery() = default;

void TqpOTQuery::SetParam(const QString &name, const QVariant &value)
{
    m_query->ParamByName(name)->setValue(value);
}

// Parameters must be set before this call. The counter rises only after the query has opened, so a
// run that throws is not counted.
void TqpOTQuery::Run()
{
    ledger::OpenOrRequery(*m_query);
    ++m_runs;
}

Currency TqpOTQuery::FirstCurrency() const
{
    // A Sum over no rows still returns one row holding null, so the emptiness test alone is not
    // enough; the null test below turns that case into 0.
    if (!m_query->Active() || m_query->IsEmpty() || m_query->FieldCount() == 0)
        return Currency();
    const dataset::Field *f = m_query->Fields().first();
    return f->IsNull() ? Currency() : f->AsCurrency();
}

// Reads the current row without moving to the first, so it is meant to be called straight after
// Run.
int TqpOTQuery::FirstInteger() const
{
    if (!m_query->Active() || m_query->IsEmpty() || m_query->FieldCount() == 0)
        return 0;
    const dataset::Field *f = m_query->Fields().first();
    return f->IsNull() ? 0 : f->AsInteger();
}

// ---- the operators at work

TqpEstadoMarcajesOperarios::TqpEstadoMarcajesOperarios(
    QObject *owner, TfwConnection *connection, const TfwContext &context)
    : TqpEstadoMarcajesOperarios(owner, connection, context, operatorStatusSql(true), true)
{
}

TqpEstadoMarcajesOperarios::TqpEstadoMarcajesOperarios(
    QObject *owner, TfwConnection *connection, const TfwContext &context, const QStringList &sql, bool orders)
    : TqpOTQuery(owner, connection, context, sql)
    , m_orders(orders)
{
    // Made only to lend their labels to the result's columns.
    m_operarios = TfwDataComponent::Create<TdcOTOperarios>(this, QStringLiteral("OTOperarios"), Connection(), context);
    m_marcajes = TfwDataComponent::Create<TdcOTMarcajes>(this, QStringLiteral("OTMarcajes"), Connection(), context);
    // The production-order form has no header columns, so m_cabeceras stays null there and
    // applyLabels returns before reaching it.
    if (orders)
        m_cabeceras
            = TfwDataComponent::Create<TdcOTOrdenCab>(this, QStringLiteral("OTOrdenCab"), Connection(), context);
}

void TqpEstadoMarcajesOperarios::Execute()
{
    SetParam(QStringLiteral("PARAM_EMPRESA_1"), Company());
    SetParam(QStringLiteral("PARAM_EMPRESA_2"), Company());
    // Labels come after the run because the result's columns are looked up by name, and they are
    // set again each time since a run can reopen the query.
    Run();
    applyLabels();
}

dataset::DataSet *TqpEstadoMarcajesOperarios::DataSet() const
{
    return Query();
}

void TqpEstadoMarcajesOperarios::applyLabels()
{
    const TfwDataComponent *operarios = m_operarios;
    const TfwDataComponent *marcajes = m_marcajes;
    dataset::DataSet *result = Query();
    copyLabel(result, QStringLiteral("Empleado"), operarios, QStringLiteral("Empleado"), 6);
    copyLabel(result, QStringLiteral("Alias"), operarios, QStringLiteral("CALAlias"), 20);
    copyLabel(result, QStringLiteral("FechaInicio"), marcajes, QStringLiteral("FechaInicio"));
    copyLabel(result, QStringLiteral("TipoTarea"), marcajes, QStringLiteral("TipoTarea"));
    copyLabel(result, QStringLiteral("DescripcionTarea"), marcajes, QStringLiteral("DescripcionTarea"), 30);
    // No component is made for the task types, so this column's label and width are fixed here.
    if (dataset::Field *f = result->FindField(QStringLiteral("Descripcion"))) {
        f->setDisplayLabel(QStringLiteral("Desc. Tipo Tarea"));
        f->setDisplayWidth(15);
    }
    if (!m_orders) {
        copyLabel(result, QStringLiteral("OP"), marcajes, QStringLiteral("OP"));
        copyLabel(result, QStringLiteral("Proyecto"), marcajes, QStringLiteral("Proyecto"));
        return;
    }
    const TfwDataComponent *cabeceras = m_cabeceras;
    copyLabel(result, QStringLiteral("OT"), marcajes, QStringLiteral("OT"));
    copyLabel(result, QStringLiteral("Expediente"), cabeceras, QStringLiteral("Expediente"));
    // The column is an alias given in the SELECT; the header component knows the field as
    // Descripcion.
    copyLabel(result, QStringLiteral("DescripcionExpediente"), cabeceras, QStringLiteral("Descripcion"));
    for (const char *column : {"VenNombre", "Fecha", "TipoOT"})
        copyLabel(result, QLatin1String(column), cabeceras, QLatin1String(column));
    for (const auto &[column, width] :
        {std::pair {"Marca", 10}, std::pair {"Modelo", 25}, std::pair {"Version", 25}, std::pair {"Color", 10}})
        copyLabel(result, QLatin1String(column), cabeceras, QLatin1String(column), width);
}

void TqpEstadoMarcajesOperarios::RefreshKeepingRow()
{
    refreshKeepingRow(Query(), QStringLiteral("Empleado"), [this] { Execute(); });
}

TqpEstadoMarcajesOPOperarios::TqpEstadoMarcajesOPOperarios(
    QObject *owner, TfwConnection *connection, const TfwContext &context)
    : TqpEstadoMarcajesOperarios(owner, connection, context, operatorStatusSql(false), false)
{
}

// ---- the hours of an order per task

TqpResumentMarcajesOT::TqpResumentMarcajesOT(QObject *owner, TfwConnection *connection, const TfwContext &context)
    : TqpOTQuery(owner, connection, context,
        {QStringLiteral("SELECT Tarea, DescripcionTarea, TipoTarea, Horas=Sum(Horas)"),
            QStringLiteral("FROM OTMarcajes"), QStringLiteral("WHERE Empresa = :PARAM_EMPRESA AND OT = :PARAM_OT"),
            QStringLiteral("GROUP BY Tarea, DescripcionTarea, TipoTarea")})
{
    m_marcajes = TfwDataComponent::Create<TdcOTMarcajes>(this, QStringLiteral("OTMarcajes"), Connection(), context);
}

void TqpResumentMarcajesOT::Execute(const QString &ot)
{
    // Kept before the run so that RefreshKeepingRow can repeat the order even if this run fails.
    // That method passes m_ot itself, which makes this a harmless self-assignment.
    m_ot = ot;
    SetParam(kEmpresa, Company());
    SetParam(kOT, ot);
    Run();
    const TfwDataComponent *marcajes = m_marcajes;
    for (const char *column : {"Tarea", "DescripcionTarea", "TipoTarea"}) {
        const dataset::Field *source = marcajes->DataSet()->FindField(QLatin1String(column));
        copyLabel(Query(), QLatin1String(column), marcajes, QLatin1String(column), source ? source->DisplayWidth() : 0);
    }
    // The summed hours take both the number format and the width of the component's field.
    copyLabel(Query(), QStringLiteral("Horas"), marcajes, QStringLiteral("Horas"), 0, true);
}

dataset::DataSet *TqpResumentMarcajesOT::DataSet() const
{
    return Query();
}

void TqpResumentMarcajesOT::RefreshKeepingRow()
{
    refreshKeepingRow(Query(), QStringLiteral("Tarea"), [this] { Execute(m_ot); });
}

// ---- counts and sums of one order

TqpBuscarMarcajesPdtesCerrarOT::TqpBuscarMarcajesPdtesCerrarOT(
    QObject *owner, TfwConnection *connection, const TfwContext &context)
    : TqpOTQuery(owner, connection, context,
        {QStringLiteral("SELECT Count(*)"), QStringLiteral("FROM OTMarcajes"),
            QStringLiteral("WHERE Empresa = :PARAM_EMPRESA AND OT = :PARAM_OT AND (OTMarcajes.FechaFin is NULL)")})
{
}

// Count(*) gives one row even when nothing matches, so an order without open punches reads 0.
int TqpBuscarMarcajesPdtesCerrarOT::CountOpen(const QString &ot)
{
    SetParam(kEmpresa, Company());
    SetParam(kOT, ot);
    Run();
    return FirstInteger();
}

TqpTotalHorasMarcajesOT::TqpTotalHorasMarcajesOT(QObject *owner, TfwConnection *connection, const TfwContext &context)
    : TqpOTQuery(owner, connection, context,
        {QStringLiteral("SELECT Sum(Horas)"), QStringLiteral("FROM OTMarcajes"),
            QStringLiteral("WHERE Empresa = :PARAM_EMPRESA AND OT = :PARAM_OT")})
{
}

Currency TqpTotalHorasMarcajesOT::TotalHours(const QString &ot)
{
    SetParam(kEmpresa, Company());
    SetParam(kOT, ot);
    Run();
    return FirstCurrency();
}

TqpTotalHorasOperacionesOT::TqpTotalHorasOperacionesOT(
    QObject *owner, TfwConnection *connection, const TfwContext &context)
    : TqpOTQuery(owner, connection, context,
        {QStringLiteral("SELECT Sum(Cantidad)"), QStringLiteral("FROM OTOrdenLin"),
            QStringLiteral("WHERE Empresa = :PARAM_EMPRESA AND Numero = :PARAM_OT AND Clase = ")
                + QString::number(otcOrden) + QStringLiteral(" AND TipoLinea = ") + QString::number(otlOperacion)})
{
}

// Sums Cantidad of the planned lines, not punches; the class and line type are fixed in the
// statement's text, so only company and order vary.
Currency TqpTotalHorasOperacionesOT::TotalHours(const QString &ot)
{
    SetParam(kEmpresa, Company());
    SetParam(kOT, ot);
    Run();
    return FirstCurrency();
}

// ---- appointments of the calendar's days

TqpBuscarCitasOTDia::TqpBuscarCitasOTDia(QObject *owner, TfwConnection *connection, const TfwContext &context)
    : TqpOTQuery(owner, connection, context,
        {QStringLiteral("SELECT OTOrdenCab.FechaPrevista, OTOrdenCab.TipoOT, OTPrevistas=Count(*)"),
            QStringLiteral("FROM OTOrdenCab"), QStringLiteral("WHERE"),
            QStringLiteral("Empresa = :PARAM_EMPRESA AND FechaPrevista >= :PARAM_DIA AND Clase = ")
                + QString::number(otcCita),
            QStringLiteral("AND Centro = :PARAM_CENTRO AND Estado < ") + QString::number(kEstadoCitaAnulada),
            QStringLiteral("GROUP BY OTOrdenCab.FechaPrevista, OTOrdenCab.TipoOT"),
            QStringLiteral("ORDER BY OTOrdenCab.FechaPrevista, OTOrdenCab.TipoOT")})
{
}

void TqpBuscarCitasOTDia::LoadFrom(const QString &centre, const QDate &day)
{
    // The rows read start at the remembered day and cover every later one.
    if (m_day.isValid() && day > m_day)
        return;
    SetParam(kEmpresa, Company());
    // Midnight makes the >= comparison take in the whole of the first day.
    SetParam(QStringLiteral("PARAM_DIA"), QDateTime(day, QTime(0, 0)));
    SetParam(QStringLiteral("PARAM_CENTRO"), centre);
    Run();
    // Set only after a successful run, so a failed read is not taken as loaded. With the 10th
    // remembered, a call for the 15th returns at once, while one for the 5th, or again for the
    // 10th, reads anew.
    m_day = day;
}

// Needs a LoadFrom that covers the day: a day before the first one read finds no rows and gives an
// empty text. The walk moves the query's cursor.
void TqpBuscarCitasOTDia::DayText(QString &text, const QDate &day) const
{
    text.clear();
    TfwQuery *q = Query();
    if (!q->Active())
        return;
    const dataset::Field *fecha = q->FieldByName(QStringLiteral("FechaPrevista"));
    const dataset::Field *tipo = q->FieldByName(QStringLiteral("TipoOT"));
    const dataset::Field *previstas = q->FieldByName(QStringLiteral("OTPrevistas"));
    for (q->First(); !q->Eof(); q->Next()) {
        const QDate rowDay = fecha->AsDateTime().date();
        if (rowDay < day)
            continue;
        // Rows come sorted by date, so the first later one ends the search. For the 12th, with
        // rows on the 10th, 12th, 12th and 15th, the first is skipped, two are written, such as
        // "3: A" and "1: B", and the last stops the loop.
        if (rowDay > day)
            break;
        if (!text.isEmpty())
            text += QStringLiteral("\r\n");
        text += QString::number(previstas->AsInteger()) + QStringLiteral(": ") + tipo->AsString();
    }
}

void TqpBuscarCitasOTDia::Reset()
{
    // Both steps count: the null day makes the next LoadFrom read whatever day it gets, and the
    // closed query makes DayText return empty until then.
    m_day = QDate();
    Query()->Close();
}

// ---- last task and open punch

TqpUltimaTareaOT::TqpUltimaTareaOT(QObject *owner, TfwConnection *connection, const TfwContext &context)
    : TqpOTQuery(owner, connection, context,
        {QStringLiteral("SELECT Max(Tarea)"), QStringLiteral("FROM OTOrdenLin"),
            QStringLiteral("WHERE Empresa = :PARAM_EMPRESA AND Numero = :PARAM_OT AND Clase = :PARAM_CLASE AND "
                           "TipoLinea = ")
                + QString::number(otlOperacion)},
        OwnConnection::Session)
{
}

// The class is a parameter here, so the same number can be asked for in different kinds of
// document. Tasks 10, 20 and 30 give 30; without operation lines Max is null and reads 0.
int TqpUltimaTareaOT::LastTask(const QString &ot, int clase)
{
    SetParam(kEmpresa, Company());
    SetParam(kOT, ot);
    SetParam(QStringLiteral("PARAM_CLASE"), clase);
    Run();
    return FirstInteger();
}

TqpUltimoMarcajeAbierto::TqpUltimoMarcajeAbierto(QObject *owner, TfwConnection *connection, const TfwContext &context)
    : TqpOTQuery(owner, connection, context,
        {QStringLiteral("SELECT FechaInicio"), QStringLiteral("FROM OTMarcajes"),
            QStringLiteral("WHERE Empresa = :PARAM_EMPRESA"),
            QStringLiteral("AND Operario = :PARAM_OPERARIO and FechaFin is Null")})
{
}

QDateTime TqpUltimoMarcajeAbierto::OpenPunchStart(int operario)
{
    SetParam(kEmpresa, Company());
    SetParam(QStringLiteral("PARAM_OPERARIO"), operario);
    Run();
    TfwQuery *q = Query();
    // No row means no open punch, and the caller gets a null QDateTime, to be tested with isNull
    // or isValid before use.
    if (!q->Active() || q->IsEmpty())
        return QDateTime();
    q->First();
    const dataset::Field *f = q->Fields().first();
    return f->IsNull() ? QDateTime() : f->AsDateTime();
}

} // namespace talvo::workorders
