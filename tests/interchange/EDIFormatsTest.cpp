/*
 * Tests the conversions and layouts on which the EDI files rest, without writing a file. Outgoing
 * numbers and dates are turned into fixed-width text, incoming text is turned back, and the column
 * tables are walked to see that they leave no gap. The last test covers the discount and VAT
 * amounts of an invoice line, where the order of rounding decides the cents.
 */
#include <QDate>
#include <QString>

#include <gtest/gtest.h>

#include "framework/util/fwException.h"
#include "interchange/dmEDI.h"
#include "tests/support/CurrencyLiteral.h"
#include "platform/core/Convert.h"

namespace talvo {
namespace {

using testsupport::C;

// The width includes the sign: 1234.5 with width 15 and 3 decimals is scaled to 1234500 and padded
// to 14 digits after the plus.
TEST(EDIFormats, FormatEDINumberWritesSignAndScaledDigits)
{
    struct Case {
        int width;
        int decimals;
        const char *value;
        const char *expected;
    };
    // The last case has both a negative width and 9 decimals and still gives empty text, so the
    // width has to be looked at before the decimals are refused.
    const Case cases[] = {
        {15, 3, "1234.5", "+00000001234500"},
        {8, 3, "21", "+0021000"},
        {10, 0, "12", "+000000012"},
        {15, 3, "0", "+00000000000000"},
        {15, 3, "-0.5", "-00000000000500"},
        // Rounded to the decimals first, half away from zero.
        {8, 2, "-2.345", "-0000235"},
        {10, 0, "12.5", "+000000013"},
        // A value rounding to zero is written as zero.
        {8, 3, "-0.0004", "+0000000"},
        // Too many digits for the width: longer, never cut.
        {8, 3, "123456", "+123456000"},
        // Fifteen significant digits at most.
        {20, 4, "12345678901234.5678", "+0123456789012346000"},
        {0, 3, "5", ""},
        {-1, 9, "5", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FormatEDINumber(c.width, c.decimals, C(c.value)), QString::fromLatin1(c.expected))
            << c.width << "." << c.decimals << " " << c.value;
}

TEST(EDIFormats, FormatEDINumberRefusesMoreThanFourDecimals)
{
    // A negative count is refused with the same message as one that is too high.
    for (int decimals : {5, -1}) {
        try {
            FormatEDINumber(15, decimals, C("1"));
            ADD_FAILURE() << decimals;
        } catch (const EfwException &e) {
            EXPECT_EQ(e.message(), QStringLiteral("Demasiados Decimales"));
        }
    }
}

TEST(EDIFormats, IncomingAmountsHaveThreeImpliedDecimals)
{
    struct Case {
        const char *text;
        const char *expected;
    };
    // The digits are divided by 1000, so 1234500 is 1234.5. The minus may stand at either end, and
    // text that is not a number gives 0 instead of an error.
    const Case cases[] = {
        {"000000001234500", "1234.5"},
        {"000000000000001", "0.001"},
        {"-00000000012000", "-12"},
        {"00000000001200-", "-12"},
        {"               ", "0"},
        {"", "0"},
        {"ABCDEFGHIJKLMNO", "0"},
        // Only the first 15 characters count.
        {"0000000000010009999", "1"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(EDIStrToCurr(QString::fromLatin1(c.text)), C(c.expected)) << c.text;
}

TEST(EDIFormats, IncomingDates)
{
    EXPECT_EQ(EDIStrToDate(QStringLiteral("20240315")), QDate(2024, 3, 15));
    // Only the first eight characters are read, so what follows the date does no harm.
    EXPECT_EQ(EDIStrToDate(QStringLiteral("20240229xx")), QDate(2024, 2, 29));
    EXPECT_FALSE(EDIStrToDate(QStringLiteral("        ")).isValid());
    EXPECT_FALSE(EDIStrToDate(QString()).isValid());
    // Blank text is a missing date, but eight zeros are an error, like a day or month that does
    // not exist.
    for (const char *impossible : {"00000000", "20230229", "2024AB15", "20241301"})
        EXPECT_THROW(EDIStrToDate(QString::fromLatin1(impossible)), ConvertError) << impossible;
}

TEST(EDIFormats, DateOrEmpty)
{
    EXPECT_EQ(EDIDateOrEmpty(QDate(2024, 1, 5)), QStringLiteral("20240105"));
    EXPECT_EQ(EDIDateOrEmpty(QDate()), QString());
    // Day 0 of the date serial counts as no date, just like a null QDate.
    EXPECT_EQ(EDIDateOrEmpty(QDate(1899, 12, 30)), QString());
}

TEST(EDIFormats, LayoutsAreContiguousAndOfTheirFilesWidth)
{
    struct Case {
        TEDIFile file;
        const char *name;
        int width;
    };
    const Case cases[] = {
        {TEDIFile::CABFAC, "CABFAC.TXT", 1953},
        {TEDIFile::LINFAC, "LINFAC.TXT", 669},
        {TEDIFile::CABALB, "CABALB.TXT", 2481},
        {TEDIFile::LINALB, "LINALB.TXT", 1840},
        {TEDIFile::EMBALB, "EMBALB.TXT", 587},
        {TEDIFile::CABREL, "CABREL.TXT", 403},
        {TEDIFile::LINREL, "LINREL.TXT", 328},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(EDIFileName(c.file), QString::fromLatin1(c.name));
        // Positions count from 1. Each column must start where the one before ended, so a changed
        // length shows at the next column, or in the total width if it is the last.
        int next = 1;
        for (const TEDILayoutColumn &column : EDILayout(c.file)) {
            EXPECT_EQ(column.Pos, next) << c.name << " " << column.Source.toStdString();
            EXPECT_GT(column.Len, 0) << c.name << " " << column.Pos;
            if (column.Format == TEDIFormat::N) {
                // FormatEDINumber throws above 4 decimals, so a layout asking for more could not
                // be written.
                EXPECT_LE(column.Decimals, 4) << c.name << " " << column.Pos;
            }
            // Filler columns are the ones without a source, and the only ones allowed to lack it.
            EXPECT_EQ(column.Source.isEmpty(), column.Format == TEDIFormat::Blanks) << c.name << " " << column.Pos;
            next = column.Pos + column.Len;
        }
        EXPECT_EQ(next - 1, c.width) << c.name;
    }
}

TEST(EDIFormats, InvoiceLineDiscountCascade)
{
    struct Case {
        const char *price;
        const char *quantity;
        const char *d1;
        const char *d2;
        const char *d3;
        const char *quantityDiscount;
        const char *vat;
        const char *netAmount;
        // Expected amounts of the three discounts, the quantity discount and the VAT.
        const char *a1;
        const char *a2;
        const char *a3;
        const char *aq;
        const char *vatAmount;
    };
    // In the third case 3 x 3.333 = 9.999 has to be rounded to 10.00 before the discounts. They
    // then take 5, 2.50 and 1.25 and leave 1.25, of which 10% is 0.125, or 0.13. Starting from
    // 9.999 would leave 1.249 and give 0.12.
    const Case cases[] = {
        // 125.00 - 12.50 = 112.50; 5% of it is 5.625 -> 5.63; 2% of 106.87 -> 2.14.
        {"12.5", "10", "10", "5", "0", "2", "21", "100", "12.5", "5.63", "0", "2.14", "21"},
        // Negative lines round away from zero: 3% of -50.50 is -1.515 -> -1.52.
        {"10.1", "-5", "0", "0", "3", "0", "21", "-50.5", "0", "0", "-1.52", "0", "-10.61"},
        // The quantity discount is taken on what the three left, reducing nothing.
        {"3.333", "3", "50", "50", "50", "10", "10", "9.99", "5", "2.5", "1.25", "0.13", "1"},
        {"0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"},
    };
    for (const Case &c : cases) {
        TEDIFacturaLin line;
        line.PrecioVenta = C(c.price);
        line.CantAFacturar = C(c.quantity);
        line.DtoLinea1 = C(c.d1);
        line.DtoLinea2 = C(c.d2);
        line.DtoLinea3 = C(c.d3);
        line.DtoCantidad = C(c.quantityDiscount);
        line.IVA = C(c.vat);
        // The VAT is taken on this amount and not on what the discounts leave: the first case
        // expects 21% of 100, although its cascade ends above 100.
        line.Importe = C(c.netAmount);
        line.CalculateAmounts();
        EXPECT_EQ(line.ImporteDtoLinea1, C(c.a1)) << c.price << " x " << c.quantity;
        EXPECT_EQ(line.ImporteDtoLinea2, C(c.a2)) << c.price << " x " << c.quantity;
        EXPECT_EQ(line.ImporteDtoLinea3, C(c.a3)) << c.price << " x " << c.quantity;
        EXPECT_EQ(line.ImporteDtoCantidad, C(c.aq)) << c.price << " x " << c.quantity;
        EXPECT_EQ(line.CuotaIVA, C(c.vatAmount)) << c.price << " x " << c.quantity;
    }
}

} // namespace
} // namespace talvo
