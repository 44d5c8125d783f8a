/*
 * Sets up three statistics windows over two report classes. The first two share a class and differ
 * in the SetByCustomer flag, while the third uses the class for returns. Each sets the flag
 * explicitly before SetReport(), so none depends on the report's default grouping.
 */
#include "customers/ui/kvVE505.h"

#include "framework/data/fwContext.h"
#include "customers/SalesPeriodStatistics.h"

namespace talvo::customers {

void TkvVE505::mfOnCreate()
{
    TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Estadística Ventas Productos"));
    auto *report = new kvVE505::TqrEstadistica(SessionContext(), this);
    report->SetByCustomer(false);
    SetReport(report);
}

void TkvVE506::mfOnCreate()
{
    TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Estadística Ventas Clientes"));
    auto *report = new kvVE505::TqrEstadistica(SessionContext(), this);
    report->SetByCustomer(true);
    SetReport(report);
}

void TkvVE507::mfOnCreate()
{
    TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Analisis Abonos Productos"));
    auto *report = new kvVE507::TqrEstadistica(SessionContext(), this);
    report->SetByCustomer(false);
    SetReport(report);
}

} // namespace talvo::customers
