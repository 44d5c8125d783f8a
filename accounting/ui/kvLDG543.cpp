/*
 * Puts the balances report in a window of its own, with the design title set before SetReport
 * takes the report over.
 */
#include "accounting/ui/kvLDG543.h"

#include "accounting/kvLDG541.h"
#include "framework/data/fwContext.h"

namespace talvo {

void TkvLDG543::mfOnCreate()
{
    reports::TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Saldos"));
    m_report = new kvLDG541::TqrLDGBalances(this, nullptr, SessionContext());
    m_report->DesignTitle = QStringList {QStringLiteral("Listado de Saldos")};
    SetReport(m_report);
}

} // namespace talvo
