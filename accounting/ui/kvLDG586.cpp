/*
 * Sets up a report window by creating a TqrLDGBalances for the session's context and handing it to
 * SetReport.
 */
#include "accounting/ui/kvLDG586.h"

#include "accounting/kvLDG586.h"
#include "framework/data/fwContext.h"

namespace talvo {

void TkvLDG586::mfOnCreate()
{
    reports::TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Balance Presupuesto"));
    m_report = new kvLDG586::TqrLDGBalances(this, nullptr, SessionContext());
    SetReport(m_report);
}

} // namespace talvo
