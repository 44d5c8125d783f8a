#include "framework/forms/core/fwRichEditRules.h"

#include <gtest/gtest.h>

#include "platform/core/Convert.h"

using namespace talvo;

TEST(RichEditRules, MarkersStandAtFourThirdsPixelsPerPoint)
{
    const struct {
        TfwParagraphIndents indents;
        TfwRulerMarkers markers;
    } cases[] = {
        {{0, 0, 0}, {2, 2, 600 - 8 - 6}},
        {{36, 18, 12}, {50, 74, 600 - 24 - 6}},
        {{12, -12, 3}, {18, 2, 600 - 12 - 6}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(RulerMarkersOf(c.indents, 600), c.markers) << c.indents.first << ' ' << c.indents.left;
        // A marker eight pixels wide released where it stands gives its indent back.
        const TfwRulerMarkers &m = c.markers;
        const int first = FirstIndentFromMarker(m.first, 4);
        EXPECT_EQ(first, c.indents.first);
        EXPECT_EQ(LeftIndentFromMarker(m.left, 4, first), c.indents.left);
        EXPECT_EQ(RightIndentFromMarker(m.right, 4, 600), c.indents.right);
    }
    // Dragged to the ruler's right end the right indent is about nothing,
    // and the text then reaches the right margin.
    const int right = RightIndentFromMarker(600 - 8, 4, 600);
    EXPECT_LE(right, 0);
    EXPECT_GE(right, -8);
    EXPECT_EQ(BlockMarginsOf({0, 0, right}).rightMargin, 0);
}

TEST(RichEditRules, BlockMarginsKeepTheIndents)
{
    for (const TfwParagraphIndents indents :
        {TfwParagraphIndents {0, 0, 0}, TfwParagraphIndents {36, 18, 12}, TfwParagraphIndents {24, -12, 0}}) {
        const TfwBlockMargins m = BlockMarginsOf(indents);
        EXPECT_EQ(IndentsOfBlock(m.leftMargin, m.textIndent, m.rightMargin), indents) << indents.first;
    }
    // A hanging indent reaching left of the page starts at its edge.
    const TfwBlockMargins m = BlockMarginsOf({12, -30, -4});
    EXPECT_EQ(m.leftMargin, 0);
    EXPECT_EQ(m.textIndent, 16);
    EXPECT_EQ(m.rightMargin, 0);
}

TEST(RichEditRules, StatusRulerAndFontSizeTexts)
{
    EXPECT_EQ(CaretStatusText(3, 12), QStringLiteral("Línea:   3   Columna:  12"));
    EXPECT_EQ(CaretStatusText(1234, 1), QStringLiteral("Línea: 1234   Columna:   1"));
    EXPECT_EQ(RulerText().size(), 200);
    EXPECT_EQ(RulerText().left(4), QStringLiteral("\t|\t|"));
    EXPECT_EQ(FontSizeFromText(" 14 "), 14);
    for (const char *bad : {"", "abc", "12a", "1.5"})
        EXPECT_THROW(FontSizeFromText(bad), ConvertError) << bad;
}
