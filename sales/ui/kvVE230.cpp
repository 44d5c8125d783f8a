/*
 * Sets up the order printing window by handing the base class a TqrPedidosVentas report created on
 * the session's connection and context.
 */
#include "sales/ui/kvVE230.h"

#include "framework/data/fwDB.h"
#include "sales/kvVE230.h"
#include "shell/core/CompanyParameters.h"

namespace talvo::sales {

void TkvVE230::mfOnCreate()
{
    TfwModulePageReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Impresión Pedidos"));
    auto report = reports::TfwQueryPageReport::Create<TqrPedidosVentas>(nullptr, SessionConnection, SessionContext());
    SetReport(std::move(report));
}

} // namespace talvo::sales
