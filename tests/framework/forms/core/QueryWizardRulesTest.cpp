/*
 * Checks which buttons and panels a query wizard shows on each page, and how the total of a
 * selection is written. WizardControls works from the page and three options alone, so each case
 * is one call compared with a full set of expected flags.
 */
#include <gtest/gtest.h>

#include "framework/forms/core/fwQueryWizardRules.h"

using namespace talvo;

namespace {

struct PageCase {
    const char *name;
    TfwWizardPage page;
    bool hasFinishPage;
    bool showTotals;
    bool userButton;
    TfwWizardControls expected;
};

// Builds an expected set from flags in a fixed order, so the cases below must keep to it. The user
// button has a single flag here because it is expected to be visible and enabled together.
TfwWizardControls controls(
    bool next, bool prior, bool finish, bool user, bool view, bool detail, bool totals, bool checkAll, bool topLine)
{
    TfwWizardControls c;
    c.nextEnabled = next;
    c.priorEnabled = prior;
    c.finishEnabled = finish;
    c.userVisible = user;
    c.userEnabled = user;
    c.viewVisible = view;
    c.detailVisible = detail;
    c.totalsVisible = totals;
    c.checkAllVisible = checkAll;
    c.topLineVisible = topLine;
    return c;
}

} // namespace

TEST(QueryWizardRulesTest, EachPageEnablesAndShowsItsOwnControls)
{
    // On the result page Next and Finish exclude each other, depending on whether a finish page
    // follows. The user button appears only on the filters page, and totals need showTotals and a
    // page after the filters: the first case asks for them and gets none.
    const PageCase cases[] = {
        {"filters", TfwWizardPage::Filters, false, true, false,
            controls(true, false, false, false, true, false, false, false, true)},
        {"filters with a user button", TfwWizardPage::Filters, true, true, true,
            controls(true, false, false, true, true, false, false, false, true)},
        {"result that finishes", TfwWizardPage::Grid, false, false, true,
            controls(false, true, true, false, false, true, false, true, false)},
        {"result before a finish page", TfwWizardPage::Grid, true, true, true,
            controls(true, true, false, false, false, true, true, true, false)},
        {"finish page", TfwWizardPage::Finish, true, true, true,
            controls(false, true, true, false, false, false, true, false, true)},
        {"finish page without totals", TfwWizardPage::Finish, true, false, false,
            controls(false, true, true, false, false, false, false, false, true)},
    };
    for (const PageCase &c : cases) {
        const TfwWizardControls got = WizardControls(c.page, c.hasFinishPage, c.showTotals, c.userButton);
        const TfwWizardControls &e = c.expected;
        // Compared flag by flag, so that a failure names the control as well as the case.
        EXPECT_EQ(got.nextEnabled, e.nextEnabled) << c.name;
        EXPECT_EQ(got.priorEnabled, e.priorEnabled) << c.name;
        EXPECT_EQ(got.finishEnabled, e.finishEnabled) << c.name;
        EXPECT_EQ(got.userVisible, e.userVisible) << c.name;
        EXPECT_EQ(got.userEnabled, e.userEnabled) << c.name;
        EXPECT_EQ(got.viewVisible, e.viewVisible) << c.name;
        EXPECT_EQ(got.detailVisible, e.detailVisible) << c.name;
        EXPECT_EQ(got.totalsVisible, e.totalsVisible) << c.name;
        EXPECT_EQ(got.checkAllVisible, e.checkAllVisible) << c.name;
        EXPECT_EQ(got.topLineVisible, e.topLineVisible) << c.name;
    }
}

TEST(QueryWizardRulesTest, TheTotalShowsExactDecimalsWithTheLocaleSeparators)
{
    // Raw values count ten-thousandths: 317500 is 31,75. Trailing zeros are dropped down to one
    // decimal, so 0 gives "0,0", while 1 needs all four.
    const struct {
        qint64 raw;
        const char *text;
    } cases[] = {
        {317500, "31,75"},
        {0, "0,0"},
        {12345678912345, "1.234.567.891,2345"},
        {-205000, "-20,5"},
        {1, "0,0001"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SelectionTotalText(Currency::fromRaw(c.raw)), QString::fromUtf8(c.text)) << c.raw;
}
