/*
 * Connects each payroll listing window to its report: the base class sets up the window, then a
 * caption and a report object are given to it. The two TqrNominas listings by line and by employee
 * are different classes told apart by namespace.
 */
#include "hr/ui/kvPE153.h"

#include "framework/data/fwDB.h"
#include "framework/forms/queries/fwPresetFilters.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwClass.h"
#include "hr/PayrollCheques.h"
#include "hr/PayrollListings.h"

namespace talvo::hr {

void TkvPE153::mfOnCreate()
{
    TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Listado Nóminas"));
    SetReport(new kvPE153::TqrNominas(SessionContext(), this));
}

void TkvPE154::mfOnCreate()
{
    TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Listado Nóminas"));
    auto *report = new kvPE154::TqrNominas(SessionContext(), this);
    // Opens the line listing for one employee of the totals, filtered by employee code on the
    // lines and by period on the header's date. It captures nothing, so it does not depend on this
    // window staying open.
    report->OpenEmployeeLines = [](int employee, const QString &period) {
        TfwModuleForm *listing = CreateModule(QStringLiteral("TkvPE153"));
        if (TfwFieldFilters *presets = PresetFiltersOf(listing)) {
            presets->Add(
                QStringLiteral("RHEmpleadosNominaLineas"), QStringLiteral("CodEmpleado"), QString::number(employee));
            presets->Add(QStringLiteral("RHEmpleadosNomina"), QStringLiteral("Fecha"), period);
        }
        listing->ShowModule();
    };
    SetReport(report);
}

void TkvPE163::mfOnCreate()
{
    TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Listado Remesas Nóminas"));
    SetReport(new kvPE163::TqrNominas(SessionContext(), this));
}

void TkvPE161I::mfOnCreate()
{
    TfwModulePageReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Impresión Cheques / Recibos"));
    SetReport(reports::TfwQueryPageReport::Create<TqrCheques>(SessionConnection, SessionContext()));
}

} // namespace talvo::hr
