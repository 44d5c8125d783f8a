/*
 * Two report windows that differ in caption and list; each runs the base setup first, then passes
 * SetReport a report built on the session's own connection, with no filters added here.
 */
#include "manufacturing/ui/kvPR581DD.h"

#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwSession.h"
#include "manufacturing/ProductionOrderLists.h"

namespace talvo {

void TkvPR581DD::mfOnCreate()
{
    TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Ordenes de Producción"));
    SetReport(new TqrOrdenesProduccionLista(SessionConnection, SessionContext(), this));
}

void TkvPR582DD::mfOnCreate()
{
    TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Componentes Pdt. Consumir"));
    SetReport(new TqrComponentesPdtConsumir(SessionConnection, SessionContext(), this));
}

} // namespace talvo
