// The rules of the product card's small tables: what a typed unit barcode
// stores, which values need the user's word, the sub-category code and the
// built-in seasons.

#include <gtest/gtest.h>

#include "masterdata/ReferenceRows.h"
#include "products/ProductTables.h"

namespace talvo {
namespace {

// Each barcode case goes through three calls in order: the offer is judged on the typed text, the
// text and the answer give the stored value, and the need to confirm is judged on that stored
// value. The second test compares generated codes and season rows as whole strings.
TEST(UnitBarcode, TypedTextAndItsCheckDigit)
{
    const struct {
        const char *typed;
        bool offers;
        bool append;
        const char *stored;
        bool confirm;
    } cases[] = {
        {"841234500007", true, true, "8412345000072", false},
        {"841234500007", true, false, "841234500007", true},
        {"   ", false, false, "", false},
        {"", false, false, "", false},
        {"8412345000072", false, false, "8412345000072", false},
        {"8412345000071", false, false, "8412345000071", true},
        {"ABCDEFGHIJKL", true, true, "ABCDEFGHIJKL", true}, // no digit to add to letters
        {"12345", false, false, "12345", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        const QString typed = QString::fromLatin1(c.typed);
        // Blank input is passed here as a null QString, but the next call gets the spaces as typed
        // and has to reduce them to nothing itself.
        EXPECT_EQ(OffersCheckDigit(typed.trimmed().isEmpty() ? QString() : typed), c.offers);
        // For 841234500007, weights 1 and 3 alternating from the left give 68, so the digit that
        // completes 70 is 2.
        const QString stored = UnitBarcodeText(typed, c.append);
        EXPECT_EQ(stored, QString::fromLatin1(c.stored));
        EXPECT_EQ(UnitBarcodeNeedsConfirmation(stored), c.confirm);
    }
}

TEST(ProductTables, SubCategoryAndSeasons)
{
    EXPECT_EQ(SubCategoryCode(QStringLiteral("A")), QStringLiteral("A:001"));
    // A code that already has a suffix gets one more, which nests the levels.
    EXPECT_EQ(SubCategoryCode(QStringLiteral("A:001")), QStringLiteral("A:001:001"));
    const TReferenceRows &seasons = DefaultSeasons();
    ASSERT_EQ(seasons.rows.size(), 4);
    QStringList rows;
    for (const QVariantList &r : seasons.rows) {
        QStringList cells;
        for (const QVariant &v : r)
            cells << v.toString();
        rows << cells.join(u'|');
    }
    // The last two cells are day and month: 2802 is 28 February.
    EXPECT_EQ(rows,
        (QStringList {QStringLiteral("Invierno|Temporada de Invierno|0112|2802"),
            QStringLiteral("Otoño|Temporada de Otoño|0109|3011"),
            QStringLiteral("Primavera|Temporada de Primavera|0103|3105"),
            QStringLiteral("Verano|Temporada de Verano|0106|3108")}));
}

} // namespace
} // namespace talvo
