/*
 * Builds a report over the projects table with the customers as a second source. The constructor
 * opens the connection, creates both components on it and registers key, columns, order and
 * filters. DoSetupQuery then adds the join between the two sources, and DoDrillDown reads back the
 * Codigo registered here as the key to open that project's window.
 */
#include "workorders/ProjectListing.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwQuery.h"
#include "framework/util/fwModuleOpener.h"
#include "masterdata/dmClientes.h"
#include "masterdata/dmProyectos.h"

namespace talvo::workorders::kvPY020 {

namespace {

const QString kProjects = QStringLiteral("Proyectos");
const QString kCustomers = QStringLiteral("Clientes");

} // namespace

TqrProyectos::TqrProyectos(const TfwContext &context, QObject *owner)
    : reports::TfwQueryLineReport(owner)
{
    auto *connection = new TfwConnection(this);
    connection->Open();
    Proyectos = TfwDataComponent::Create<TdcProyectos>(this, kProjects, connection, context);
    Clientes = TfwDataComponent::Create<TdcClientes>(this, kCustomers, connection, context);
    GetSources().Add(Proyectos);
    GetSources().Add(Clientes);
    GetKeyCols().Add(kProjects, QStringLiteral("Codigo"));
    DrillDownColumns()->Add(kProjects, QStringLiteral("Codigo"));

    DesignTitle << QStringLiteral("Listado de Proyectos");
    for (const char *f : {"Codigo", "Descripcion", "Cliente", "Nombre", "Estado", "FechaInicio", "FechaFinal"})
        DesignColumns()->Add(QLatin1String(f), kProjects);
    GetOrder().Add(kProjects, QStringLiteral("Codigo"));
    for (const char *f : {"Codigo", "Descripcion", "Cliente", "Estado", "FechaInicio"})
        Filters()->Add(kProjects, QLatin1String(f));
}

TqrProyectos::~TqrProyectos() = default;

void TqrProyectos::DoSetupQuery(TfwQueryMaker *maker)
{
    reports::TfwQueryLineReport::DoSetupQuery(maker);
    // Left join, so a project whose Cliente is empty or matches no customer still gets its line.
    maker->Joins().Add(kProjects, QStringLiteral("Cliente"), kCustomers, QStringLiteral("Codigo"), jtLeft);
}

void TqrProyectos::DoDrillDown(reports::TLineReportCol *, reports::TLineReportBand *band, const QVariant &key)
{
    // Calls that come with a band are ignored.
    if (band)
        return;
    // The key holds Codigo alone, so its first value is the project; an invalid or null one opens
    // nothing.
    const QVariant code = FirstKeyValue(key);
    if (code.isValid() && !code.isNull())
        OpenModuleWindow(QStringLiteral("TkvPY002"), code);
}

} // namespace talvo::workorders::kvPY020
