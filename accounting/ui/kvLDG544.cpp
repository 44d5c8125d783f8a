/*
 * Hands the comparative report to the base report window, and registers the window class under the
 * name by which it can be created.
 */
#include "accounting/ui/kvLDG544.h"

#include "accounting/kvLDG544.h"
#include "framework/data/fwContext.h"
#include "framework/forms/ui/fwModules.h"

namespace talvo {

void TkvLDG544::mfOnCreate()
{
    reports::TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Comparativo Saldos"));
    m_report = new kvLDG544::TqrLDGComparativo(this, nullptr, SessionContext());
    SetReport(m_report);
}

void RegisterComparativeWindow()
{
    RegisterModuleClass<TkvLDG544>(QStringLiteral("TkvLDG544"));
}

} // namespace talvo
