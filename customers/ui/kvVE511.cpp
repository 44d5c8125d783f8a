#include "customers/ui/kvVE511.h"

#include "framework/data/fwContext.h"
#include "customers/SalesDaysSince.h"

namespace talvo::customers {

void TkvVE511::mfOnCreate()
{
    TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Dias sin Comprar - Clientes"));
    SetReport(new kvVE511::TqrEstadisticasClientes(SessionContext(), this));
}

void TkvVE512::mfOnCreate()
{
    TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Dias sin Comprar Clientes por Categorias"));
    SetReport(new kvVE512::TqrEstadisticasClientes(SessionContext(), this));
}

void TkvVE514::mfOnCreate()
{
    TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Dias sin Vender - Productos"));
    SetReport(new kvVE514::TqrEstadisticasProductos(SessionContext(), this));
}

} // namespace talvo::customers
