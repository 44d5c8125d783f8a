/*
 * Opens a connection for this window before the report is created on it, so the listing does not
 * run on the session's shared connection.
 */
#include "customers/ui/kvVE032.h"

#include "framework/data/fwContext.h"
#include "customers/PhytosanitarySales.h"
#include "framework/data/fwDB.h"

namespace talvo::customers {

void TkvVE032::mfOnCreate()
{
    reports::TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Histórico Ventas Fitosanitarios a Clientes"));
    auto *connection = new TfwConnection(this);
    connection->Open();
    SetReport(new kvVE032::TqrLineReport(connection, SessionContext(), this));
}

} // namespace talvo::customers
