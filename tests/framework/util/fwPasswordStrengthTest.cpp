#include "framework/util/fwPasswordStrength.h"

#include <gtest/gtest.h>

using namespace talvo;

namespace {

TEST(PasswordStrength, Scores)
{
    TPasswordStrength strength;
    struct Case {
        const char *password;
        int score;
    } cases[] = {
        {"aB1", 0}, // shorter than the minimum
        {"aB1!", 72},
        {"abcdefgh", 18}, // eight small letters
        {"abcdefghi", 28}, // nine
        {"Abcdef1!x", 82}, // both cases, digit, punctuation, more than eight
        {"Ab1! cdefg", 100}, // a blank as well
        {"PassWord1!", 0}, // begins with a weak word, any case
        {"pAsS#12345", 0},
        {"miPassword", 46}, // a weak word later on counts for nothing
        {"TALVOsql2024", 0},
        {"ñandú€€€", 36}, // small letters and a symbol of the ANSI page
        {"zxcvbnm", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(strength.Score(QString::fromUtf8(c.password)), c.score) << c.password;
}

TEST(PasswordStrength, CallersAddWeakWords)
{
    TPasswordStrength strength;
    EXPECT_EQ(strength.Score(QStringLiteral("jperez2024!")), 64);
    strength.WeakWords << QStringLiteral(" JPerez ") << QString() << QStringLiteral("   ");
    EXPECT_EQ(strength.Score(QStringLiteral("jperez2024!")), 0);
    EXPECT_EQ(strength.Score(QStringLiteral("Segura#2024")), 82); // empty words are ignored
    strength.MinLength = 12;
    EXPECT_EQ(strength.Score(QStringLiteral("Segura#2024")), 0);
}

TEST(PasswordStrength, CharacterClasses)
{
    TPasswordStrength strength;
    EXPECT_EQ(strength.CharType(u'A'),
        TPasswordStrength::ctUpper | TPasswordStrength::ctHexDigit | TPasswordStrength::ctAlpha);
    EXPECT_EQ(strength.CharType(u'z'), TPasswordStrength::ctLower | TPasswordStrength::ctAlpha);
    EXPECT_EQ(strength.CharType(u'7'), TPasswordStrength::ctDigit | TPasswordStrength::ctHexDigit);
    EXPECT_EQ(strength.CharType(u' '), TPasswordStrength::ctSpace | TPasswordStrength::ctBlank);
    EXPECT_EQ(strength.CharType(u'+'), TPasswordStrength::ctPunct);
    EXPECT_EQ(strength.CharType(u'Ñ'), TPasswordStrength::ctUpper | TPasswordStrength::ctAlpha);
    EXPECT_EQ(strength.CharType(QChar(9)) & TPasswordStrength::ctControl, TPasswordStrength::ctControl);
    EXPECT_EQ(strength.CharType(u'ł'), TPasswordStrength::ctLower | TPasswordStrength::ctAlpha); // not in the ANSI page
}

} // namespace
