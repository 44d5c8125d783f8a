/*
 * Creates the trial balance window around its report and registers it together with the related
 * windows it is used with.
 */
#include "accounting/ui/kvLDG541.h"

#include "accounting/kvLDG541.h"
#include "accounting/ui/kvLDG542DC.h"
#include "accounting/ui/kvLDG543.h"
#include "accounting/ui/kvLDG582M.h"
#include "accounting/ui/kvLDGMeses.h"
#include "framework/data/fwContext.h"
#include "framework/forms/ui/fwModules.h"

namespace talvo {

void TkvLDG541::mfOnCreate()
{
    reports::TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Balances"));
    m_report = new kvLDG541::TqrLDGBalances(this, nullptr, SessionContext());
    SetReport(m_report);
}

void RegisterTrialBalanceWindows()
{
    // The months selector and TkvLDG582M are registered with free access, unlike the windows below
    // that take the default rule or a catalogue entry.
    const TfwModuleAccessRule free {TfwModuleAccess::Free, {}, {}};
    RegisterModuleClass<TkvLDG541>(QStringLiteral("TkvLDG541"));
    RegisterModuleClass<TkvLDG543>(QStringLiteral("TkvLDG543"));
    // Access follows the catalogue entry "LDG542", not one named after the class.
    RegisterModuleClass<TkvLDG542DC>(
        QStringLiteral("TkvLDG542DC"), {TfwModuleAccess::Catalogue, QStringLiteral("LDG542"), QString()});
    RegisterModuleClass<TkvLDGMesesForm>(QStringLiteral("TkvLDGMesesForm"), free);
    RegisterModuleClass<TkvLDG582M>(QStringLiteral("TkvLDG582M"), free);
}

} // namespace talvo
