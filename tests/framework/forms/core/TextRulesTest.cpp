#include "framework/forms/core/fwTextRules.h"

#include <gtest/gtest.h>

using namespace talvo;

namespace {

TEST(TextRulesTest, CleanLongTextDropsOuterLineBreaksThenTrailingBlanks)
{
    struct Case {
        const char *text;
        const char *expected;
    };
    const Case cases[] = {
        // Two leading breaks, and two blanks before a final break.
        {"\r\n\r\nPrimera\r\nSegunda  \r\n", "Primera\r\nSegunda"},
        // Breaks inside the text stay, blanks at the start stay.
        {"  uno\r\n\r\ndos", "  uno\r\n\r\ndos"},
        // Blanks between two final breaks: only the last break goes, then the blanks.
        {"uno\r\n  \r\n", "uno\r\n"},
        // Lone LF and CR count as breaks; a tab is a blank.
        {"\n\runo\t \n", "uno"},
        {"\r\n\r\n", ""},
        {"", ""},
        {"sin cambios", "sin cambios"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CleanLongText(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected));
    }
}

TEST(TextRulesTest, LineBreaksAreStoredAsCrLfAndShownAsLf)
{
    EXPECT_TRUE(HasLineBreak(QStringLiteral("a\nb")));
    EXPECT_TRUE(HasLineBreak(QStringLiteral("a\rb")));
    EXPECT_FALSE(HasLineBreak(QStringLiteral("a b")));
    EXPECT_EQ(MemoTextToStored(QStringLiteral("a\nb\n")), QStringLiteral("a\r\nb\r\n"));
    // Already stored breaks are not doubled.
    EXPECT_EQ(MemoTextToStored(QStringLiteral("a\r\nb")), QStringLiteral("a\r\nb"));
    EXPECT_EQ(StoredTextToMemo(QStringLiteral("a\r\nb\rc\n")), QStringLiteral("a\nb\nc\n"));
}

} // namespace
