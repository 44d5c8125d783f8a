/*
 * Creates the two printed book windows; each runs the base setup, then builds its report and hands
 * it over through SetReport.
 */
#include "accounting/ui/kvLDG532.h"

#include "accounting/LedgerReports.h"
#include "framework/data/fwContext.h"
#include "framework/forms/ui/fwModules.h"

namespace talvo {

void TkvLDG532::mfOnCreate()
{
    reports::TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Libro de Mayor"));
    // The member keeps the concrete type for Mayor(), while SetReport gives the same object to the
    // base form.
    m_report = new TqrLDGLibroMayor(this, nullptr, SessionContext());
    SetReport(m_report);
}

void TkvLDG535::mfOnCreate()
{
    reports::TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Diario Asientos"));
    m_report = new TqrLDGDiario(this, nullptr, SessionContext());
    SetReport(m_report);
}

void RegisterLedgerBookWindows()
{
    RegisterModuleClass<TkvLDG532>(QStringLiteral("TkvLDG532"));
    RegisterModuleClass<TkvLDG535>(QStringLiteral("TkvLDG535"));
}

} // namespace talvo
