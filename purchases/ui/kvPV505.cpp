/*
 * Both statistics windows run the same report class and differ in caption and in SetBySupplier,
 * which is chosen before the report is handed to the base window.
 */
#include "purchases/ui/kvPV505.h"

#include "framework/data/fwContext.h"
#include "purchases/kvPV505.h"

namespace talvo::purchases {

void TkvPV505::mfOnCreate()
{
    TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Estadística Compras Productos"));
    auto *report = new TqrEstadistica(SessionContext(), this);
    report->SetBySupplier(false);
    SetReport(report);
}

void TkvPV506::mfOnCreate()
{
    TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Estadística por Proveedor"));
    auto *report = new TqrEstadistica(SessionContext(), this);
    report->SetBySupplier(true);
    SetReport(report);
}

} // namespace talvo::purchases
