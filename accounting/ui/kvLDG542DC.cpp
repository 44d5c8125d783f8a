/*
 * Runs the balances report for four values and an account filter, which arrive in the link's key
 * or are set by the opener. After a view has loaded, the values are written into the report
 * options again, over whatever the view brought.
 */
#include "accounting/ui/kvLDG542DC.h"

#include "accounting/kvCalcularInforme.h"
#include "accounting/kvLDG541.h"
#include "framework/data/fwContext.h"
#include "framework/util/fwClass.h"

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
    TLDGSingleBalanceKey key;
    // m_keyRead keeps a later view change from adding the account filter a second time.
    if (!m_keyRead && ReadSingleBalanceKey(Link()->KeyValue, key)) {
        m_keyRead = true;
        Ejercicio = key.Ejercicio;
        Mes = key.Mes;
        Centro = key.Centro;
        ImputarIndirectos = key.ImputarIndirectos;
        FieldFilters()->Add(QStringLiteral("LDGCuentas"), QStringLiteral("Cuenta"), key.Cuenta);
    }
    m_report->SetOption(QStringLiteral("Ejercicio"), Ejercicio);
    m_report->SetOption(QStringLiteral("Mes"), Mes);
    m_report->SetOption(QStringLiteral("Centro"), Centro);
    m_report->SetOption(QStringLiteral("ImputarIndirectos"), ImputarIndirectos);
}

} // namespace talvo
