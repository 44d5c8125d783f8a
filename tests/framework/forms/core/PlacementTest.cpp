/*
 * Checks the arithmetic that places and sizes forms, decides whether a position is worth saving,
 * and scales progress. The functions take plain rectangles, points and numbers, so no window is
 * created. Bounds go from text to rectangle and back, and the rest map one set of inputs to one
 * answer.
 */
#include <gtest/gtest.h>

#include "framework/util/fwUtils.h"
#include "framework/forms/core/fwPlacement.h"
#include "framework/forms/core/fwProgress.h"

using namespace talvo;

TEST(FormBounds, TextRules)
{
    const QRect start(5, 7, 400, 300);
    struct Case {
        const char *text;
        QRect expected;
    };
    // Missing or unreadable numbers count as 0 and do not fall back to start: "10" gives top 0,
    // not 7. Negative positions become 0. Sizes have a floor: width 3 becomes 10, and at top 20 a
    // height of 40 becomes 60. Only the empty text leaves start as it was.
    const Case cases[] = {
        {"10 20 300 40", QRect(10, 20, 300, 60)},
        {"10 20 300 400", QRect(10, 20, 300, 400)},
        {"-5 -8 3 51", QRect(0, 0, 10, 51)},
        {"10 20", QRect(10, 20, 10, 60)},
        {"10", QRect(10, 0, 10, 10)},
        {"x 20 300 200", QRect(0, 20, 300, 200)},
        {"", start},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ApplyFormBoundsText(QString::fromUtf8(c.text), start), c.expected) << c.text;
    EXPECT_EQ(FormBoundsText(QRect(-3, 4, 200, 100)), QStringLiteral("0 4 200 100"));
}

TEST(Placement, QuarterOfTheFreeSpaceOrSixWhenItDoesNotFit)
{
    // (1000 - 400) / 4 = 150 and (600 - 200) / 4 = 100. Each axis is decided alone, so a form that
    // is too wide still gets its quarter vertically.
    EXPECT_EQ(QuarterPlacement(QSize(1000, 600), QSize(400, 200)), QPoint(150, 100));
    EXPECT_EQ(QuarterPlacement(QSize(300, 600), QSize(400, 200)), QPoint(6, 100));
    EXPECT_EQ(QuarterPlacement(QSize(1000, 100), QSize(400, 200)), QPoint(150, 6));
}

TEST(Placement, CascadeOverTheMostRecentWindowOfTheSameClass)
{
    const QList<TfwSibling> siblings {
        {QStringLiteral("TkvA"), QPoint(100, 50), true},
        {QStringLiteral("TkvB"), QPoint(10, 10), true},
        {QStringLiteral("TkvA"), QPoint(30, 30), true},
        {QStringLiteral("TkvC"), QPoint(70, 70), false},
    };
    // The first match in the list wins, moved by 20 each way: (100, 50) gives (120, 70), and the
    // later TkvA is ignored.
    EXPECT_EQ(CascadePlacement(QStringLiteral("TkvA"), siblings), QPoint(120, 70));
    EXPECT_EQ(CascadePlacement(QStringLiteral("TkvB"), siblings), QPoint(30, 30));
    EXPECT_FALSE(CascadePlacement(QStringLiteral("TkvC"), siblings)); // maximised or minimised
    EXPECT_FALSE(CascadePlacement(QStringLiteral("TkvD"), siblings));
    EXPECT_FALSE(CascadePlacement(
        QStringLiteral("TfwModuleLReportPreview"), {{QStringLiteral("TfwModuleLReportPreview"), QPoint(1, 1), true}}));
}

TEST(Placement, SavedOnlyWhenMovedByTheUserInTheNormalState)
{
    const QRect shown(10, 10, 300, 200);
    const QRect moved(40, 10, 300, 200);
    // The one combination that saves; each refusal below changes a single value of it.
    EXPECT_TRUE(ShouldSavePosition({false, true, false, shown, moved}));
    EXPECT_FALSE(ShouldSavePosition({false, true, false, shown, shown}));
    EXPECT_FALSE(ShouldSavePosition({false, false, false, shown, moved})); // maximised
    EXPECT_FALSE(ShouldSavePosition({false, true, true, shown, moved})); // cascaded
    EXPECT_FALSE(ShouldSavePosition({true, true, false, shown, moved})); // embedded
    EXPECT_FALSE(ShouldSavePosition({false, true, false, QRect(0, 0, 0, 0), moved})); // never placed
}

TEST(Progress, PositionOnTheThousandScale)
{
    EXPECT_EQ(ProgressPosition(5, 0), 0);
    EXPECT_EQ(ProgressPosition(1, 3), 333);
    // Rounded, not cut: 666.67 gives 667. Past the total the result stays at 1000, and a total of
    // zero or less gives 0.
    EXPECT_EQ(ProgressPosition(2, 3), 667);
    EXPECT_EQ(ProgressPosition(3, 3), 1000);
    EXPECT_EQ(ProgressPosition(4, 3), 1000);
    EXPECT_EQ(ProgressPosition(1, 100000), 0);
    EXPECT_EQ(ProgressPosition(1, -2), 0);
}
