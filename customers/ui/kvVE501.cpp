/*
 * Sets up the sales statistics and consumption windows, each with its caption and report. The two
 * consumption listings share one report class and differ in its ProductFirst flag. Two derived
 * windows reuse that setup and, just before showing, add a filter on one customer or one product.
 */
#include "customers/ui/kvVE501.h"

#include "framework/data/fwContext.h"
#include "customers/SalesAnalysis.h"
#include "customers/SalesConsumption.h"
#include "customers/SalesStatistics.h"
#include "framework/util/fwClass.h"

namespace talvo::customers {

void TkvVE501::mfOnCreate()
{
    TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Ventas Clientes"));
    SetReport(new TqrEstadisticasClientes(SessionContext(), this));
}

void TkvVE504::mfOnCreate()
{
    TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Ventas Productos"));
    SetReport(new TqrEstadisticasProductos(SessionContext(), this));
}

void TkvVE502::mfOnCreate()
{
    TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Consumos Clientes/Productos"));
    SetReport(new TqrAnalisisConsumos(SessionContext(), this));
}

void TkvVE503::mfOnCreate()
{
    TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Consumos Productos/Clientes"));
    auto *report = new TqrAnalisisConsumos(SessionContext(), this);
    // Set before SetReport(), so the window receives a report that already knows its grouping.
    report->ProductFirst = true;
    SetReport(report);
}

void TkvVE002C::mfOnCreate()
{
    TkvVE502::mfOnCreate();
    SetModuleCaption(QStringLiteral("Consumo Cliente"));
}

void TkvVE002C::BeforeShowModule()
{
    TkvVE502::BeforeShowModule();
    // The public text wins over the link's key: " 12 " filters on 12, and a blank text falls back
    // to the key. If both are empty no filter is added.
    const QString code = Cliente.trimmed().isEmpty() ? SalesKeyText(Link()->KeyValue) : Cliente.trimmed();
    if (!code.isEmpty())
        FieldFilters()->Add(QStringLiteral("Clientes"), QStringLiteral("Codigo"), code);
}

void TkvPR002C::mfOnCreate()
{
    TkvVE503::mfOnCreate();
    SetModuleCaption(QStringLiteral("Consumo Producto/Cliente"));
}

void TkvPR002C::BeforeShowModule()
{
    TkvVE503::BeforeShowModule();
    // Same precedence as in TkvVE002C, applied to the product code.
    const QString code = Producto.trimmed().isEmpty() ? SalesKeyText(Link()->KeyValue) : Producto.trimmed();
    if (!code.isEmpty())
        FieldFilters()->Add(QStringLiteral("Productos"), QStringLiteral("Codigo"), code);
}

} // namespace talvo::customers
