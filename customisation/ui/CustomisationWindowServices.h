#pragma once

#include <QColor>
#include <QFont>
#include <QStringList>
#include <functional>

#include "framework/util/fwAreaServices.h"

// The customer listings' windows that tests replace. Empty: the windows' own
// dialogs. Tests replace a member through CustomisationWindowServices::Replace.
namespace talvo {

class TkvModuleCustomerQueryReport;

struct TCustomisationWindowServices {
    // The designer of a customer listing ("Diseñar"). Empty: the listing's
    // design window.
    std::function<void(TkvModuleCustomerQueryReport &window)> customerReportDesigner;
    // The field choice of the design window: every field of the SQL and the
    // item's current list in, the chosen list out; true on "Aceptar" with a
    // move. Empty: the dual list.
    std::function<bool(const QStringList &available, QStringList &chosen)> customerReportFieldChooser;
    // The font and colour dialogs of the design window; true when accepted.
    // Empty: the system's dialogs.
    std::function<bool(QFont &font, QColor &color)> customerReportFontChooser;
    std::function<bool(QColor &color)> customerReportColorChooser;
};

using CustomisationWindowServices = TfwAreaServices<TCustomisationWindowServices>;

} // namespace talvo
