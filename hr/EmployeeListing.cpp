/*
 * Sets up the employees listing: the connection opened in the constructor serves a data component
 * for RHEmpleados and one for each of the five tables joined to it. JoinEmployeeTables ties those
 * tables to the employee under the same names the components are created with, so the two lists
 * must agree. The employee code, added as the key column, comes back in DoDrillDown to open the
 * card.
 */
#include "hr/EmployeeListing.h"

#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwQuery.h"
#include "framework/util/fwModuleOpener.h"
#include "hr/dmPersonal.h"

namespace talvo::hr {

// Left joins keep an employee whose centre, schedule or other code is empty or has no row in the
// joined table.
void JoinEmployeeTables(TfwQueryMaker *maker)
{
    const QString employees = QStringLiteral("RHEmpleados");
    const QString code = QStringLiteral("Codigo");
    maker->Joins().Add(employees, QStringLiteral("Centro"), QStringLiteral("RHCentros"), code, jtLeft);
    maker->Joins().Add(employees, QStringLiteral("Departamento"), QStringLiteral("RHDepartamentos"), code, jtLeft);
    maker->Joins().Add(employees, QStringLiteral("Horario"), QStringLiteral("RHHorariosCab"), code, jtLeft);
    maker->Joins().Add(
        employees, QStringLiteral("CausaInactividad"), QStringLiteral("RHCausasInactividad"), code, jtLeft);
    maker->Joins().Add(employees, QStringLiteral("Categoria"), QStringLiteral("RHCategorias"), code, jtLeft);
}

} // namespace talvo::hr

namespace talvo::hr::kvPE020 {

TqrEmpleados::TqrEmpleados(const TfwContext &context, QObject *owner)
    : reports::TfwQueryLineReport(owner)
{
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_employees = TfwDataComponent::Create<TdcRHEmpleados>(this, QStringLiteral("RHEmpleados"), m_connection, context);
    GetSources().Add(m_employees);
    GetSources().Add(TfwDataComponent::Create<TdcRHCentros>(this, QStringLiteral("RHCentros"), m_connection, context));
    GetSources().Add(
        TfwDataComponent::Create<TdcRHDepartamentos>(this, QStringLiteral("RHDepartamentos"), m_connection, context));
    GetSources().Add(
        TfwDataComponent::Create<TdcRHHorariosCab>(this, QStringLiteral("RHHorariosCab"), m_connection, context));
    GetSources().Add(TfwDataComponent::Create<TdcRHCausasInactividad>(
        this, QStringLiteral("RHCausasInactividad"), m_connection, context));
    GetSources().Add(
        TfwDataComponent::Create<TdcRHCategorias>(this, QStringLiteral("RHCategorias"), m_connection, context));
    // DoDrillDown takes the first key value as the employee code, so Codigo must stay the first
    // key column.
    for (TfwQueryCols *cols : {&GetKeyCols(), DrillDownColumns()})
        cols->Add(QStringLiteral("RHEmpleados"), QStringLiteral("Codigo"));
    DesignTitle << QStringLiteral("Listado de Empleados");
    // Centro and Departamento are the employee's own fields here, not columns of the joined
    // tables.
    for (const char *f : {"Codigo", "Nombre", "Apellido1", "Apellido2", "Telefono1", "Centro", "Departamento"})
        DesignColumns()->Add(QLatin1String(f), QStringLiteral("RHEmpleados"));
}

void TqrEmpleados::DoSetupQuery(TfwQueryMaker *maker)
{
    JoinEmployeeTables(maker);
}

void TqrEmpleados::DoDrillDown(reports::TLineReportCol *, reports::TLineReportBand *band, const QVariant &key)
{
    const QVariant code = KeyValues(key).value(0);
    // A band is not an employee line, and a key without a code has no card to open.
    if (band || !code.isValid() || code.isNull())
        return;
    OpenModuleWindow(QStringLiteral("TkvPE002"), code.toInt(), false);
}

} // namespace talvo::hr::kvPE020
