/*
 * Creates the summary journal window: after the base setup it builds its report, keeps it for
 * Diario() and passes it to the base through SetReport.
 */
#include "accounting/ui/kvLDG536.h"

#include "accounting/kvLDG536.h"
#include "framework/data/fwContext.h"
#include "framework/forms/ui/fwModules.h"

namespace talvo {

void TkvLDG536::mfOnCreate()
{
    reports::TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Diario Resumido"));
    m_report = new kvLDG536::TqrLDGReport(this, nullptr, SessionContext());
    SetReport(m_report);
}

void RegisterSummaryJournalWindow()
{
    RegisterModuleClass<TkvLDG536>(QStringLiteral("TkvLDG536"));
}

} // namespace talvo
