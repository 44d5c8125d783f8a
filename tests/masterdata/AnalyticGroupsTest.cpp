/*
 * Feeds semicolon-separated group numbers through SetSelectedGroups and checks that
 * GetSelectedGroups returns them ascending, without duplicates and without unusable entries.
 */
#include <gtest/gtest.h>

#include "masterdata/AnalyticGroups.h"

namespace talvo {
namespace {

TEST(AnalyticGroups, SetAndGetTheSelectedGroups)
{
    // From "0; 10;a;3" just 3 survives, while 1 and 9 are accepted elsewhere.
    const struct {
        const char *start;
        const char *set;
        const char *expected;
    } cases[] = {
        {"", "6;7", "6;7"}, {"", "0; 10;a;3", "3"}, {"", " 9 ;1;9", "1;9"}, {"", "", ""}, {"", "2.5;-1;;4x", ""},
        {"5", "1", "1;5"}, // groups not named keep their value
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.set);
        TAnalyticGroups groups {};
        SetSelectedGroups(groups, QString::fromLatin1(c.start));
        SetSelectedGroups(groups, QString::fromLatin1(c.set));
        EXPECT_EQ(GetSelectedGroups(groups), QString::fromLatin1(c.expected));
    }
}

} // namespace
} // namespace talvo
