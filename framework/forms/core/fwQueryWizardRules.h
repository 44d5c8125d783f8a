#pragma once

#include <QString>

#include "platform/core/Currency.h"

// What the query wizard shows on each of its pages and how it writes the
// running total of the selected rows, decided without a window.
namespace talvo {

enum class TfwWizardPage { Filters, Grid, Finish };

// Enabled and visible state of the wizard's bottom bar on one page.
struct TfwWizardControls {
    bool nextEnabled = false;
    bool priorEnabled = false;
    bool finishEnabled = false;
    bool userVisible = false;
    bool userEnabled = false;
    bool viewVisible = false;
    bool detailVisible = false;
    bool totalsVisible = false;
    bool checkAllVisible = false;
    bool topLineVisible = false;
};

// hasFinishPage: the result page leads on to a page of finish options
// instead of finishing; userButton: a subclass set the user button.
TfwWizardControls WizardControls(TfwWizardPage page, bool hasFinishPage, bool showTotals, bool userButton);

// The total label's text: "#,##0.0#####;;" over the exact amount.
QString SelectionTotalText(Currency total);

} // namespace talvo
