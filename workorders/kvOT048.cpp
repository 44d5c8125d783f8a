/*
 * Sets up a query report over OTMarcajes whose constructor registers seven data sources, a
 * calculated hours column, one option and the starting columns and filters. When the report is
 * built, DoSetupQuery ties the six lookup sources to the punch table, and DoBeforeGenerate hands
 * the totals option to the base class. The two key columns chosen in the constructor are what
 * DoDrillDown later receives as the row's key, so the two have to change together.
 */
#include "workorders/kvOT048.h"

#include "framework/data/fwDataComponent.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/util/fwModuleOpener.h"
#include "hr/dmPersonal.h"
#include "manufacturing/dmProduccion.h"
#include "masterdata/dmProyectos.h"
#include "products/ProductListingParts.h"
#include "reports/ReportEngine.h"
#include "workorders/dmOT.h"

namespace talvo::workorders {

namespace {
const QString kPunchTable = QStringLiteral("OTMarcajes");
const QString kPunchSoloTotales = QStringLiteral("SoloTotales");
} // namespace

// The cast to Float comes before the divisions because DATEDIFF returns an integer and SQL Server
// would otherwise divide in whole numbers: 5400 seconds give 1.5 hours, not 1.
const QString PunchLengthExpression = QStringLiteral(
    "CASE WHEN OTMarcajes.FechaFin IS NULL THEN CAST (DATEDIFF(second, OTMarcajes.FechaInicio, GetDate()) AS Float) "
    "/ 60 / 60 ELSE CAST (DATEDIFF(second, OTMarcajes.FechaInicio, OTMarcajes.FechaFin) AS Float) / 60 / 60  END");

namespace kvOT048 {

TqrOT::TqrOT(TfwConnection *connection, const TfwContext &context, QObject *owner)
    : reports::TfwQueryLineReport(owner)
{
    DesignTitle << QStringLiteral("Histórico de Marcajes");
    Marcajes = TfwDataComponent::Create<TdcOTMarcajes>(this, kPunchTable, connection, context);
    Empleados = TfwDataComponent::Create<hr::TdcRHEmpleados>(this, QStringLiteral("RHEmpleados"), connection, context);
    Ordenes = TfwDataComponent::Create<TdcOTOrdenCab>(this, QStringLiteral("OTOrdenCab"), connection, context);
    OrdenesProduccion = TfwDataComponent::Create<TdcOrdenesProduccionCab>(
        this, QStringLiteral("OrdenesProduccionCab"), connection, context);
    Proyectos = TfwDataComponent::Create<TdcProyectos>(this, QStringLiteral("Proyectos"), connection, context);
    Operaciones
        = TfwDataComponent::Create<TdcOTOperaciones>(this, QStringLiteral("OTOperaciones"), connection, context);
    TiposTareas
        = TfwDataComponent::Create<TdcOTTareasTipos>(this, QStringLiteral("OTTareasTipos"), connection, context);
    for (TfwDataComponent *source : std::initializer_list<TfwDataComponent *> {
             Marcajes, Empleados, Ordenes, OrdenesProduccion, Proyectos, Operaciones, TiposTareas})
        GetSources().Add(source);
    // The order matters: DoDrillDown reads the first key part as Operario and expects FechaInicio
    // after it.
    for (const char *f : {"Operario", "FechaInicio"})
        GetKeyCols().Add(kPunchTable, QLatin1String(f));

    ExpressionColumns()->AddExpression(QStringLiteral("HorasCalculoMarcaje"), PunchLengthExpression,
        QStringLiteral("Horas Calculo Marcaje"), FilterFieldType::Float, QStringLiteral("#,##0.00"));

    // SetSoloTotales uses the result of FindField without testing it, so this option must stay
    // registered under the same key.
    Options()->Add(QStringLiteral("Solo Totales"), kPunchSoloTotales, TfwInputField::vtBoolean)->SetValue(false);

    // The view a user starts from.
    for (const char *f :
        {"Operario", "NombreOperario", "FechaInicio", "FechaFin", "OT", "OP", "TipoTarea", "DescripcionTarea", "Horas"})
        DesignColumns()->Add(QLatin1String(f), kPunchTable)->Total = QLatin1String(f) == QLatin1String("Horas");
    // Filters offered at the start; each one is also among the starting columns.
    for (const char *f : {"Operario", "FechaInicio", "FechaFin", "OT", "OP", "TipoTarea"})
        Filters()->Add(kPunchTable, QLatin1String(f));
}

bool TqrOT::SoloTotales() const
{
    return products::ListingOptionOn(*Options(), kPunchSoloTotales);
}

void TqrOT::SetSoloTotales(bool value)
{
    Options()->FindField(kPunchSoloTotales)->SetValue(value);
}

// The joins are all left joins, so a punch stays in the listing when one of its references is
// blank or finds no row. A punch on a production order, with no work order, would be dropped by an
// inner join to OTOrdenCab.
void TqrOT::DoSetupQuery(TfwQueryMaker *maker)
{
    maker->Joins().Add(
        kPunchTable, QStringLiteral("Operario"), QStringLiteral("RHEmpleados"), QStringLiteral("Codigo"), jtLeft);
    maker->Joins().Add(
        kPunchTable, QStringLiteral("OT"), QStringLiteral("OTOrdenCab"), QStringLiteral("Numero"), jtLeft);
    maker->Joins().Add(
        kPunchTable, QStringLiteral("OP"), QStringLiteral("OrdenesProduccionCab"), QStringLiteral("Numero"), jtLeft);
    maker->Joins().Add(
        kPunchTable, QStringLiteral("Proyecto"), QStringLiteral("Proyectos"), QStringLiteral("Codigo"), jtLeft);
    maker->Joins().Add(
        kPunchTable, QStringLiteral("Operacion"), QStringLiteral("OTOperaciones"), QStringLiteral("Codigo"), jtLeft);
    maker->Joins().Add(
        kPunchTable, QStringLiteral("TipoTarea"), QStringLiteral("OTTareasTipos"), QStringLiteral("Codigo"), jtLeft);
}

void TqrOT::DoBeforeGenerate(reports::TLineReport *engine)
{
    reports::TfwQueryLineReport::DoBeforeGenerate(engine);
    // Read at each generation, so a change of the option between two runs takes effect on the next
    // one.
    SetTotalsOnly(SoloTotales());
}

void TqrOT::DoDrillDown(reports::TLineReportCol *, reports::TLineReportBand *, const QVariant &key)
{
    // A key with fewer than two parts, or with a null operator, does not identify a punch and
    // opens nothing. The window gets the whole key, not the separate parts.
    const QVariantList parts = KeyValues(key);
    if (parts.size() < 2 || parts.at(0).isNull())
        return;
    OpenModuleWindow(QStringLiteral("TkvOT044"), key);
}

} // namespace kvOT048

} // namespace talvo::workorders
