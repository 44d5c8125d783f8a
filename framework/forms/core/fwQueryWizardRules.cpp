/*
 * Maps a wizard page and its options to a set of control flags, and formats the selection total,
 * without keeping any state.
 */
#include "framework/forms/core/fwQueryWizardRules.h"

#include "platform/core/FormatFloat.h"

namespace talvo {

TfwWizardControls WizardControls(TfwWizardPage page, bool hasFinishPage, bool showTotals, bool userButton)
{
    // Every flag starts false, so a case lists just what its page turns on.
    TfwWizardControls c;
    switch (page) {
    case TfwWizardPage::Filters:
        c.nextEnabled = true;
        c.userVisible = userButton;
        c.userEnabled = userButton;
        c.viewVisible = true;
        c.topLineVisible = true;
        break;
    case TfwWizardPage::Grid:
        c.priorEnabled = true;
        // On the grid, Next and Finish exclude each other: hasFinishPage decides which one is
        // enabled.
        c.nextEnabled = hasFinishPage;
        c.finishEnabled = !hasFinishPage;
        c.detailVisible = true;
        c.totalsVisible = showTotals;
        c.checkAllVisible = true;
        break;
    case TfwWizardPage::Finish:
        c.priorEnabled = true;
        c.finishEnabled = true;
        c.totalsVisible = showTotals;
        c.topLineVisible = true;
        break;
    }
    return c;
}

QString SelectionTotalText(Currency total)
{
    return FormatCurr(QStringLiteral("#,##0.0#####;;"), total);
}

} // namespace talvo
