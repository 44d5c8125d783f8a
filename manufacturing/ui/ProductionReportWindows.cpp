/*
 * Sets up the production report windows and the grid of production sections. In mfOnCreate a
 * report window runs its base setup, sets its caption and installs its report with the session's
 * context and production rights. The windows differ mainly in the report class and in the
 * connection it is given. The sections grid instead creates a data component there and fills it
 * later in LoadData.
 */
#include "manufacturing/ui/ProductionReportWindows.h"

#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "manufacturing/ProductionAnalyses.h"
#include "manufacturing/ProductionListings.h"
#include "manufacturing/ProductionOrderPrintouts.h"
#include "manufacturing/dmProduccionMaquinas.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo::manufacturing {

namespace {

// Opens the connection before returning it, so a report or data component can be built on it at
// once. The caller passes its window as the owner.
TfwConnection *ownReportConnection(QObject *owner)
{
    auto *connection = new TfwConnection(owner);
    connection->Open();
    return connection;
}

} // namespace

// Gives the report neither a connection nor a parent, unlike the listings below, which pass both.
void TkvPR510P::mfOnCreate()
{
    TfwModulePageReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Imprimir Orden Producción"));
    SetReport(reports::TfwQueryPageReport::Create<kvPR510P::TqrReport>(
        SessionContext(), TProductionRights::OfSession(), nullptr));
}

// Same setup as the printout above, but with the report class from kvPR510E.
void TkvPR510E::mfOnCreate()
{
    TfwModulePageReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Imprimir O.P. (Resultado)"));
    SetReport(reports::TfwQueryPageReport::Create<kvPR510E::TqrReport>(
        SessionContext(), TProductionRights::OfSession(), nullptr));
}

// Each opening of this listing gets a connection of its own, so it does not read on the session's.
void TkvPR514::mfOnCreate()
{
    TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Listado Consumos de O.P."));
    SetReport(new kvPR514::TqrOrdenesProduccion(
        ownReportConnection(this), SessionContext(), TProductionRights::OfSession(), this));
}

void TkvPR518::mfOnCreate()
{
    TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Listado Resultados de O.P."));
    SetReport(new kvPR518::TqrOrdenesProduccion(
        ownReportConnection(this), SessionContext(), TProductionRights::OfSession(), this));
}

void TkvPR519::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    SetModuleCaption(QStringLiteral("Tabla Secciones Producción"));
    // LoadData uses m_sections unchecked, so it has to be created here. One data set serves as
    // both main and grid data set.
    m_sections = TfwDataComponent::Create<TdcOrdenesProduccionSecciones>(
        this, QStringLiteral("dcOrdenesProduccionSecciones"), ownReportConnection(this), SessionContext());
    DataSets()->Add(m_sections->DataSet());
    SetMainDataSet(m_sections->DataSet());
    SetGridDataSet(m_sections->DataSet());
    SetDefaultColumns(QStringLiteral("Codigo;Descripcion"));
}

// Loads every section, ordered by code, after the base class has done its part.
void TkvPR519::LoadData()
{
    TfwModuleFormGrid::LoadData();
    m_sections->SelectAll(QStringLiteral("Codigo"));
}

void TkvPR535::mfOnCreate()
{
    TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Analisis Costos Producción"));
    SetReport(new kvPR535::TqrAnalisisProduccion(
        ownReportConnection(this), SessionContext(), TProductionRights::OfSession(), this));
}

void TkvPR536::mfOnCreate()
{
    TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Analisis Productividad"));
    SetReport(new kvPR536::TqrAnalisisProduccion(
        ownReportConnection(this), SessionContext(), TProductionRights::OfSession(), this));
}

void TkvPR538::mfOnCreate()
{
    TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Analisis Plazos Producción"));
    SetReport(new kvPR538::TqrAnalisisProduccion(
        ownReportConnection(this), SessionContext(), TProductionRights::OfSession(), this));
}

// This analysis runs on the shared SessionConnection; the other analyses here open their own.
void TkvPR540::mfOnCreate()
{
    TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Analisis Costos Producción"));
    SetReport(new kvPR540::TqrAnalisisCostosResumido(
        SessionConnection, SessionContext(), TProductionRights::OfSession(), this));
}

} // namespace talvo::manufacturing
