/*
 * Connects the comparative report, built on the session's context, to the generic line report
 * window, which does the rest through SetReport.
 */
#include "accounting/ui/kvLDG584.h"

#include "accounting/kvLDG584.h"
#include "framework/data/fwContext.h"
#include "framework/forms/ui/fwModules.h"

namespace talvo {

void TkvLDG584::mfOnCreate()
{
    reports::TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Resultados por Centro"));
    // Kept in a member as well, so that Comparativo can return it with its concrete type.
    m_report = new kvLDG584::TqrLDGComparativo(this, nullptr, SessionContext());
    SetReport(m_report);
}

void RegisterCentreResultsWindow()
{
    RegisterModuleClass<TkvLDG584>(QStringLiteral("TkvLDG584"));
}

} // namespace talvo
