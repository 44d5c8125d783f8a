/*
 * Sets up a page-report window on the session's shared connection, with the report built by the
 * query-report factory after the base is ready.
 */
#include "customers/ui/kvVE021.h"

#include "framework/data/fwContext.h"
#include "customers/CustomerListings.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwSession.h"

namespace talvo {

void TkvVE021::mfOnCreate()
{
    TfwModulePageReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Etiquetas de Clientes"));
    SetReport(reports::TfwQueryPageReport::Create<TqrClientesEtiquetas>(SessionConnection, SessionContext()));
}

} // namespace talvo
