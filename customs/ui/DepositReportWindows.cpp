/*
 * Sets up the deposit's print and report windows: on creation each runs its base setup, sets its
 * caption and receives one report built on the session's context. The letter window also carries a
 * line and a copy count from its opener, stored by Prepare and applied when a view loads.
 */
#include "customs/ui/DepositReportWindows.h"

#include "customs/DepositPrints.h"
#include "customs/DepositReports.h"
#include "framework/data/fwContext.h"
#include "framework/data/fwProcess.h"
#include "framework/util/fwClass.h"

namespace talvo::customs {

void TkvPR601E::mfOnCreate()
{
    TfwModulePageLabels::mfOnCreate();
    SetModuleCaption(QStringLiteral("Etiquetas Despositos"));
    // The printer is the report's own option.
    AskPrinter = false;
    SetReport(reports::TfwQueryPageReport::Create<kvPR601E::TqrLiniaEtiquetas>(SessionContext()));
}

void TkvPR601C::mfOnCreate()
{
    TfwModulePageReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Cartas"));
    // Printer and copies come from the options alone.
    AskPrinter = false;
    SetReport(reports::TfwQueryPageReport::Create<kvPR601C::TqrLiniaCartas>(SessionContext()));
}

// Only stores the values; AfterLoadView applies them, so this must run before the first view
// loads. Without this call the window opens with no preset line and leaves the copies option
// alone.
void TkvPR601C::Prepare(const QString &numero, int linea, int copias)
{
    m_numero = numero;
    m_linea = linea;
    m_copias = copias;
    m_prepared = true;
}

void TkvPR601C::AfterLoadView()
{
    TfwModulePageReport::AfterLoadView();
    if (!m_prepared)
        return;
    // The preset filters stay for every view the user switches to.
    if (!m_filtered) {
        // Added once per window: after three view loads there are still just these two filters.
        const QString lines = QStringLiteral("DepositoAlmacenLin");
        GetPresetFilters()->Add(lines, QStringLiteral("Numero"), m_numero);
        GetPresetFilters()->Add(lines, QStringLiteral("Linea"), QString::number(m_linea));
        m_filtered = true;
    }
    // Runs on every view load, unlike the filters, and is skipped when the report has no such
    // option.
    if (TfwInputField *copias = Report()->Options().FindField(QStringLiteral("Copias")))
        copias->SetValue(m_copias);
}

void TkvPR631::mfOnCreate()
{
    TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Movimientos de Depositos"));
    SetReport(new TqrDepositoAlmacen(SessionContext(), this));
}

void TkvPR652::mfOnCreate()
{
    TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Inventario Depositos"));
    SetReport(new kvPR652::TqrIventario(SessionContext(), this));
}

} // namespace talvo::customs
