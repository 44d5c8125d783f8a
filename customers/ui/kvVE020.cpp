/*
 * Gives the lines-report window its caption and a report that reads through the session's shared
 * connection, once the base has finished creating.
 */
#include "customers/ui/kvVE020.h"

#include "framework/data/fwContext.h"
#include "customers/CustomerListings.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwSession.h"

namespace talvo {

void TkvVE020::mfOnCreate()
{
    TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Listado de Clientes"));
    SetReport(new TqrClientes(SessionConnection, SessionContext(), this));
}

} // namespace talvo
