// The pieces the writers share: the cut of an escaped text that never
// splits an entity and the 140-character remittance text with its blank.
#include <gtest/gtest.h>

#include "treasury/bankfiles/BankFileText.h"

namespace talvo::bankfiles {
namespace {

TEST(BankFileText, CutOfAnEscapedTextKeepsEntitiesWhole)
{
    // The entity &amp;amp; in ab&amp;amp;c fills characters 3 to 7, so a count of 6 still falls
    // inside it and gives back ab, while 7 takes it whole. A semicolon that closes no entity, as
    // in a;b, is plain text and does not move the cut.
    const struct {
        const char *text;
        int count;
        const char *cut;
    } cases[] = {
        {"abc", 5, "abc"},
        {"abcdef", 3, "abc"},
        {"ab&amp;c", 3, "ab"},
        {"ab&amp;c", 6, "ab"},
        {"ab&amp;c", 7, "ab&amp;"},
        {"&lt;&gt;x", 5, "&lt;"},
        {"a;b&quot;", 3, "a;b"},
        {"a;b&quot;", 5, "a;b"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CutEscaped(QString::fromLatin1(c.text), c.count), QString::fromLatin1(c.cut))
            << c.text << " " << c.count;
}

TEST(BankFileText, RemittanceTextEndsWithABlankInsideItsLength)
{
    EXPECT_EQ(RemittanceText(QStringLiteral("Pago")), QStringLiteral("Pago "));
    // The blank takes the last of the 140 places: 139 characters are kept whole, and the 140th is
    // dropped to make room for it.
    EXPECT_EQ(RemittanceText(QString(139, u'x')), QString(139, u'x') + u' ');
    EXPECT_EQ(RemittanceText(QString(140, u'x')), QString(139, u'x') + u' ');
    // The text is 142 characters long escaped, and a cut at 139 would split the entity, so the
    // blank follows the 137 letters directly.
    EXPECT_EQ(RemittanceText(QString(137, u'x') + QStringLiteral("&amp;")), QString(137, u'x') + u' ');
}

TEST(BankFileText, FieldsOfTheRecords)
{
    // The reference is trimmed, and its number is padded to two digits but not cut when it has
    // three.
    EXPECT_EQ(DebitReference(QStringLiteral(" A-25 "), 1), QStringLiteral("A-25-01"));
    EXPECT_EQ(DebitReference(QStringLiteral("F7"), 123), QStringLiteral("F7-123"));
    EXPECT_EQ(DecimalAmount(Currency::parse(QStringLiteral("1234.5"))), QStringLiteral("1234.50"));
    EXPECT_EQ(DecimalAmount(Currency::parse(QStringLiteral("0.005"))), QStringLiteral("0.01"));
    EXPECT_EQ(Date8(QDate(2014, 3, 5)), QStringLiteral("20140305"));
    // A null date gives as many blanks as the format has characters, so the fields after it stay
    // in position.
    EXPECT_EQ(Date8(QDate()), QStringLiteral("        "));
    EXPECT_EQ(DateField(QDate(), QStringLiteral("ddMMyy")), QStringLiteral("      "));
}

} // namespace
} // namespace talvo::bankfiles
