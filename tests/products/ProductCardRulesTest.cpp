// The product card's rules without a screen: the automatic EAN-13, the
// barcode reader's prefix, the alias, the price typed with VAT and the
// message bar.
#include <gtest/gtest.h>

#include "framework/util/fwCodeChecks.h"
#include "products/ProductCardRules.h"

namespace talvo {
namespace {

// The counter is left-padded with zeros until manufacturer and counter fill 12 digits, then the
// check digit follows. For 84123 and 42 the body is 841230000042; the weights 1, 3, 1, 3 and so on
// give 40, so the check digit is 0. An empty manufacturer or one with a letter gives an empty
// code.
TEST(ProductCardRulesTest, AutomaticEANPadsTheCounterToTheManufacturersLength)
{
    const struct {
        const char *manufacturer;
        qint64 counter;
        const char *expected;
    } cases[] = {
        {"84123", 42, "8412300000420"}, // 5 + 7 digits + check digit
        {" 84123 ", 42, "8412300000420"}, // trimmed
        {"8412345", 7, "8412345000072"}, // 7 + 5 digits
        {"00841", 3, "0084100000030"}, // leading zeros keep the length
        {"84123", 12345678, "84123123456782"}, // a longer number is not cut
        {"", 1, ""},
        {"841A", 1, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.manufacturer);
        const QString code = AutomaticProductEAN(QString::fromLatin1(c.manufacturer), c.counter);
        EXPECT_EQ(code, QString::fromLatin1(c.expected));
        // A counter longer than its room makes a longer code: 5 digits plus 8 plus the check digit
        // are 14, so that row skips the EAN check, as do the rows with an empty result.
        if (code.size() == 13) {
            EXPECT_TRUE(IsValidEANCode(code));
        }
    }
}

// The stored text loses outer blanks first, then the prefix, and is cut to 20 characters last, so
// the prefix takes none of the room. An unset prefix matches nothing, which leaves the "#" in the
// text.
TEST(ProductCardRulesTest, ReaderPrefixIsStrippedOnlyWhenSet)
{
    const struct {
        const char *text;
        const char *prefix;
        const char *stored;
        bool scanned;
    } cases[] = {
        {"#8412300000420", "#", "8412300000420", true},
        {"  #8412300000420 ", "#", "8412300000420", true},
        {"8412300000420", "#", "8412300000420", false},
        {"#8412300000420", "", "#8412300000420", false},
        {"#123456789012345678901234", "#", "12345678901234567890", true}, // 20 after the prefix
        {"   ", "#", "", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const QString prefix = QString::fromLatin1(c.prefix);
        EXPECT_EQ(StoredBarcodeText(QString::fromLatin1(c.text), prefix), QString::fromLatin1(c.stored));
        // ScannedBarcode gets text already trimmed here, whereas StoredBarcodeText is handed the
        // raw text and must trim it itself.
        EXPECT_EQ(ScannedBarcode(QString::fromLatin1(c.text).trimmed(), prefix).has_value(), c.scanned);
    }
}

// The arguments are the current alias, the old name and the new name. An empty alias follows the
// new name as well.
TEST(ProductCardRulesTest, AliasFollowsTheNameOnlyWhileItWasTheName)
{
    EXPECT_EQ(AliasAfterNameChange(QString(), QStringLiteral("Tornillo"), QStringLiteral("Tuerca")),
        QStringLiteral("Tuerca"));
    EXPECT_EQ(AliasAfterNameChange(QStringLiteral("Tornillo"), QStringLiteral("Tornillo"), QStringLiteral("Tuerca")),
        QStringLiteral("Tuerca"));
    EXPECT_EQ(AliasAfterNameChange(QStringLiteral("TORN-8"), QStringLiteral("Tornillo"), QStringLiteral("Tuerca")),
        QStringLiteral("TORN-8"));
}

// The tariff is the typed price divided by 1 + VAT/100 and kept to four decimals: 10 / 1.21 =
// 8.26446..., stored as 8.2645. Empty or unreadable text counts as 0.
TEST(ProductCardRulesTest, PriceWithVATGivesTheTariffInExactAmounts)
{
    const struct {
        const char *typed;
        const char *vat;
        const char *tariff;
    } cases[] = {
        {"121", "21", "100"},
        {"110", "10", "100"},
        {"10", "21", "8.2645"},
        {"", "21", "0"},
        {"abc", "21", "0"},
        {"50", "0", "50"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(TariffFromPriceWithVAT(QString::fromLatin1(c.typed), Currency::parse(QString::fromLatin1(c.vat))),
            Currency::parse(QString::fromLatin1(c.tariff)));
    }
}

// The trailing blank after BAJA is part of the expected text, since the parts carry their own
// separator. A warning made only of blanks adds nothing.
TEST(ProductCardRulesTest, MessageBarJoinsStatusBlockAndWarning)
{
    EXPECT_EQ(ProductMessageBarText(0, 0, QString()), QString());
    EXPECT_EQ(ProductMessageBarText(1, 0, QString()), QStringLiteral("BAJA "));
    EXPECT_EQ(ProductMessageBarText(1, 1, QStringLiteral("Frágil")), QStringLiteral("BAJA BLOQUEADO Frágil"));
    EXPECT_EQ(ProductMessageBarText(0, 0, QStringLiteral("   ")), QString());
}

} // namespace
} // namespace talvo
