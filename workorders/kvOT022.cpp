/*
 * Lists files with their customer and agent and opens a file's card from its row. The agent comes
 * from a second join to Clientes under the alias ClientesCesion, which DoSetupQuery adds and the
 * constructor's expression columns read.
 */
#include "workorders/kvOT022.h"

#include "framework/data/fwContext.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwQuery.h"
#include "framework/util/fwModuleOpener.h"
#include "masterdata/dmClientes.h"
#include "workorders/dmOT.h"

namespace talvo::workorders {

namespace {

const QString kListedFiles = QStringLiteral("OTExpedientes");
const QString kListedCustomers = QStringLiteral("Clientes");

} // namespace

QString WorkshopFileAgentJoin()
{
    // The alias lets one file show two rows of Clientes, by Cliente and by ClienteCesion. Renaming
    // it means changing the agent expressions in the constructor too.
    return QStringLiteral("LEFT JOIN Clientes ClientesCesion ON (OTExpedientes.Empresa = ClientesCesion.Empresa) "
                          "AND (OTExpedientes.ClienteCesion = ClientesCesion.Codigo)");
}

namespace kvOT022 {

TqrReport::TqrReport(TfwConnection *connection, const TfwContext &context, QObject *owner)
    : reports::TfwQueryLineReport(owner)
{
    Expedientes = TfwDataComponent::Create<TdcOTExpedientes>(this, kListedFiles, connection, context);
    Clientes = TfwDataComponent::Create<TdcClientes>(this, kListedCustomers, connection, context);
    GetSources().Add(Expedientes);
    GetSources().Add(Clientes);
    GetKeyCols().Add(kListedFiles, QStringLiteral("ID"));
    ExpressionColumns()->AddExpression(
        QStringLiteral("AgenteNombre"), QStringLiteral("ClientesCesion.Nombre"), QStringLiteral("Agente Nombre"));
    ExpressionColumns()->AddExpression(QStringLiteral("AgentePoblacion"), QStringLiteral("ClientesCesion.Poblacion"),
        QStringLiteral("Agente Población"));
}

void TqrReport::DoSetupQuery(TfwQueryMaker *maker)
{
    // Both joins are left joins, so a file without a customer or an agent is still listed.
    maker->Joins().Add(kListedFiles, QStringLiteral("Cliente"), kListedCustomers, QStringLiteral("Codigo"), jtLeft);
    maker->Joins().AddSQLDirect(WorkshopFileAgentJoin())->LeftTable = kListedFiles;
}

void TqrReport::DoDrillDown(reports::TLineReportCol *, reports::TLineReportBand *, const QVariant &key)
{
    // The key has a single column, ID, so it can be read as plain text; a blank one opens nothing.
    if (key.toString().trimmed().isEmpty())
        return;
    OpenModuleWindow(QStringLiteral("TkvOT021"), key);
}

} // namespace kvOT022

} // namespace talvo::workorders
