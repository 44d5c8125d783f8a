#pragma once

#include <QList>
#include <functional>
#include <optional>

#include "framework/util/fwAreaServices.h"
#include "reports/fwQueryReport.h"

// The windows of the report library that tests replace. Empty: the windows'
// own dialogs. Tests replace a member through ReportsWindowServices::Replace.
namespace talvo::reports {

class TfwModuleLinesReport;

struct TReportsWindowServices {
    // The designer of a listing's view ("Diseñar"). Empty: "Personalizar
    // Informe" (TfwModuleLinesReportDesign).
    std::function<void(TfwModuleLinesReport &window)> linesReportDesigner;
    // The column chooser of "Personalizar Informe" ("Seleccionar Columnas"):
    // the chosen columns, none when cancelled. Empty: the dual list.
    std::function<std::optional<QList<design::TChosenColumn>>(
        TfwQueryLineReport &report, const QList<design::TChosenColumn> &current)>
        linesReportColumnChooser;
};

using ReportsWindowServices = TfwAreaServices<TReportsWindowServices>;

} // namespace talvo::reports
