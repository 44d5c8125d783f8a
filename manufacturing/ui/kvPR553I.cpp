/*
 * Gives each of two report windows its caption and its report, created on the session's
 * connection; the base class does the rest.
 */
#include "manufacturing/ui/kvPR553I.h"

#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "manufacturing/kvPR553I.h"

namespace talvo::manufacturing {

void TkvPR553I::mfOnCreate()
{
    TfwModulePageReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Imprimir Etiqueta Palet"));
    SetReport(reports::TfwQueryPageReport::Create<TqrPalletLabel>(nullptr, SessionConnection, SessionContext()));
}

// The base handling runs first, since closeAfterPrint() ends the window's work. The list window
// has no such override.
void TkvPR553I::AfterRunReport()
{
    TfwModulePageReport::AfterRunReport();
    closeAfterPrint();
}

void TkvPR553IL::mfOnCreate()
{
    TfwModulePageReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Imprimir Lista de Palets"));
    SetReport(reports::TfwQueryPageReport::Create<TqrPalletList>(nullptr, SessionConnection, SessionContext()));
}

} // namespace talvo::manufacturing
