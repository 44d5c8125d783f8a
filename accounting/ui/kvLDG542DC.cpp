#include "accounting/ui/kvLDG542DC.h"

#include "accounting/kvLDG541.h"
#include "framework/data/fwContext.h"

namespace talvo {

void TkvLDG542DC::mfOnCreate()
{
    reports::TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Balance"));
    m_report = new kvLDG541::TqrLDGBalances(this, nullptr, SessionContext());
    SetReport(m_report);
}

void TkvLDG542DC::DoViewLoaded()
{
    reports::TfwModuleLinesReport::DoViewLoaded();
    m_report->SetOption(QStringLiteral("Ejercicio"), Ejercicio);
    m_report->SetOption(QStringLiteral("Mes"), Mes);
    m_report->SetOption(QStringLiteral("Centro"), Centro);
    m_report->SetOption(QStringLiteral("ImputarIndirectos"), ImputarIndirectos);
}

} // namespace talvo
