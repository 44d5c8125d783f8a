/*
 * Builds the report behind each replenishment window when the window is created. The base class is
 * set up first, then the caption is given and a report on the session's connection and context is
 * handed over with SetReport. The stock and movements windows also give their report the window's
 * ask callback and finish with BindPlanningReport, while the needs and production list windows
 * stop at SetReport.
 */
#include "manufacturing/ui/ReplenishmentWindows.h"

#include "manufacturing/ui/kvPR580.h"

#include <QPointer>

#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwSession.h"
#include "framework/data/fwProcess.h"
#include "framework/forms/ui/fwPickers.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "manufacturing/kvPR361.h"
#include "manufacturing/kvPR363.h"
#include "manufacturing/kvPR586.h"
#include "manufacturing/kvVE221.h"
#include "shell/core/SessionState.h"

namespace talvo::manufacturing {

void TkvPR363::mfOnCreate()
{
    TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Informe Stock a Reponer"));
    auto *report = new TqrStockAReponer(SessionConnection, SessionContext(), this);
    report->Ask = WindowAsk();
    report->UserCentre = State().UserCentre();
    SetReport(report);
    BindPlanningReport(*this, *report, true);
}

void TkvPR586::mfOnCreate()
{
    TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Movimientos Periodo"));
    auto *report = new TqrMovimientosPeriodo(SessionConnection, SessionContext(), this);
    report->Ask = WindowAsk();
    SetReport(report);
    BindPlanningReport(*this, *report, true);
    // Both periods are picked as a range; a new "Periodo" moves the
    // comparative one to a year earlier.
    for (const char *name : {"Periodo", "PeriodoComparativo"})
        if (TfwInputField *period = report->Options()->FindField(QLatin1String(name)))
            period->OnButtonClick = [this](TfwInputField &field) {
                // The picker starts from the field's current text, and the field is written only
                // when the picker is accepted.
                TfwPickDateRangeForm picker(this);
                picker.SetRangeText(field.GetValue().toString());
                if (picker.Execute())
                    field.SetValue(picker.GetRangeText());
            };
    if (TfwInputField *period = report->Options()->FindField(QStringLiteral("Periodo"))) {
        // The guarded pointer turns null once the report is destroyed, so a change arriving later
        // is ignored instead of reaching a dead object.
        QPointer<TqrMovimientosPeriodo> owner(report);
        period->OnChange = [owner](TfwInputField &) {
            if (owner)
                owner->PeriodChanged();
        };
    }
}

void TkvVE221::mfOnCreate()
{
    TfwModuleLinesReport::mfOnCreate();
    // Caption and DocumentKind are virtual, so the order and quote variants share this body:
    // TkvVE221P passes 1, the other two pass 2.
    SetModuleCaption(Caption());
    SetReport(new kvVE221::TqrNecesidadesSegunPedidos(SessionConnection, SessionContext(), DocumentKind(), this));
}

void TkvPR361::mfOnCreate()
{
    TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Lista Producción"));
    SetReport(new kvPR361::TqrNecesidadesSegunPedidos(SessionConnection, SessionContext(), this));
}

} // namespace talvo::manufacturing
