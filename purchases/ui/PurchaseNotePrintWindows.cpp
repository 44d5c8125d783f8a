#include "purchases/ui/PurchaseNotePrintWindows.h"

#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "purchases/PurchaseNoteReports.h"
#include "purchases/kvPV320.h"

namespace talvo::purchases {

void TkvPV302E::mfOnCreate()
{
    TfwModulePageLabels::mfOnCreate();
    SetModuleCaption(QStringLiteral("Etiquetas Compras"));
    // The printer is the report's own option.
    AskPrinter = false;
    SetReport(reports::TfwQueryPageReport::Create<kvPV302E::TqrLiniaEtiquetas>(SessionContext(), nullptr));
}

void TkvPV302I::mfOnCreate()
{
    TfwModulePageReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Imprimir Albarán de Compra"));
    SetReport(reports::TfwQueryPageReport::Create<kvPV302I::TqrReport>(SessionContext(), nullptr));
}

void TkvPV302DI::mfOnCreate()
{
    TfwModulePageReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Imprimir Línea"));
    SetReport(reports::TfwQueryPageReport::Create<kvPV302DI::TqrReport>(SessionContext(), nullptr));
}

void TkvPV320::mfOnCreate()
{
    TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Listado Albaranes Compras"));
    auto *connection = new TfwConnection(this);
    connection->Open();
    SetReport(new TqrAlbaranesCompras(connection, SessionContext(), this));
}

} // namespace talvo::purchases
