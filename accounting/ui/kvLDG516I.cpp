/*
 * Sets up the window of the fixed asset inventory: it creates the report, gives the report's
 * schedule the window's way of asking, and hands the report to the base class.
 */
#include "accounting/ui/kvLDG516I.h"

#include "accounting/kvLDG516I.h"
#include "accounting/kvLDGCuadroAmortizacion.h"
#include "framework/data/fwContext.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"

namespace talvo {

void TkvLDG516I::mfOnCreate()
{
    reports::TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Inventario Inmovilizado"));
    m_report = new kvLDG516I::TqrInventario(this, nullptr, SessionContext());
    // The schedule belongs to the report, so this can only follow its creation.
    m_report->Cuadro->Ask = WindowAsk();
    SetReport(m_report);
}

void RegisterAssetInventoryWindow()
{
    RegisterModuleClass<TkvLDG516I>(
        QStringLiteral("TkvLDG516I"), {TfwModuleAccess::Catalogue, QStringLiteral("LDG516I"), QString()});
}

} // namespace talvo
