/*
 * Checks how an amount is split into receipts and how each due date is found. Calculate reads the
 * public fields and fills the receipts, which are then read by index from 0 up to Count. A due
 * date starts as a number of days after the previous one, then moves forward to a payment day and
 * out of the vacation period. The receipts must add up to the amount, with the remainder in the
 * first.
 */
#include "framework/util/fwCalculoVtos.h"

#include <gtest/gtest.h>

#include "framework/util/fwException.h"
#include "tests/support/CurrencyLiteral.h"

using namespace talvo;

namespace {

using testsupport::C;

class CalculoVtos : public ::testing::Test {
protected:
    // Built anew for each test, but kept through all the calls within one test.
    TfwCalculoVtos v;

    void SetUp() override
    {
        v.Amount = C("100");
        v.InvoiceDate = QDate(2024, 1, 10);
        v.NumeroRecibos = 1;
    }

    // The due date of one receipt due `days` after the invoice date.
    QDate dueAfter(const QDate &invoice, int days)
    {
        // Only the date, the count and the days are set here. Payment days and vacation settings
        // stay as the test left them, which is why tests reset them by hand between checks.
        v.InvoiceDate = invoice;
        v.NumeroRecibos = 1;
        v.DaysToFirst = quint16(days);
        v.Calculate();
        return v.GetReceipt(0).DueDate;
    }
};

TEST_F(CalculoVtos, ThreeReceiptsEveryThirtyDays)
{
    v.NumeroRecibos = 3;
    v.DaysToFirst = 30;
    v.DaysBetween = 30;
    v.Calculate();
    ASSERT_EQ(v.Count, 3);
    // 100 / 3 is cut to 33 whole units, and the first receipt takes the rest: 100 - 2 * 33 = 34.
    EXPECT_EQ(v.GetReceipt(0).Amount, C("34"));
    EXPECT_EQ(v.GetReceipt(1).Amount, C("33"));
    EXPECT_EQ(v.GetReceipt(2).Amount, C("33"));
    EXPECT_EQ(v.GetReceipt(0).DueDate, QDate(2024, 1, 10).addDays(30));
    EXPECT_EQ(v.GetReceipt(1).DueDate, QDate(2024, 1, 10).addDays(60));
    EXPECT_EQ(v.GetReceipt(2).DueDate, QDate(2024, 1, 10).addDays(90));
}

TEST_F(CalculoVtos, TheFirstReceiptTakesTheCents)
{
    v.Amount = C("100.99");
    v.NumeroRecibos = 4;
    v.Calculate();
    // 100.99 / 4 is cut to 25, so the first receipt gets 100.99 - 75 = 25.99.
    EXPECT_EQ(v.GetReceipt(0).Amount, C("25.99"));
    EXPECT_EQ(v.GetReceipt(3).Amount, C("25"));
}

TEST_F(CalculoVtos, PaymentDays)
{
    v.PaymentDay1 = 20;
    // Zero means the slot is not used; it must not be taken for a day when the days are sorted.
    v.PaymentDay2 = 0;
    v.PaymentDay3 = 5; // any order: they are sorted
    struct Case {
        QDate natural;
        QDate expected;
    } cases[] = {
        {QDate(2024, 3, 21), QDate(2024, 4, 5)}, // past the last day: next month
        {QDate(2024, 3, 5), QDate(2024, 3, 5)}, // on a payment day: stays
        {QDate(2024, 3, 6), QDate(2024, 3, 20)},
        {QDate(2024, 3, 1), QDate(2024, 3, 5)},
        {QDate(2024, 12, 21), QDate(2025, 1, 5)}, // December to January
        {QDate(2024, 12, 31), QDate(2025, 1, 5)},
    };
    // With 0 days to the first receipt, the invoice date itself is the date to be moved.
    for (const auto &c : cases)
        EXPECT_EQ(dueAfter(c.natural, 0), c.expected) << c.natural.toString().toStdString();
}

TEST_F(CalculoVtos, PaymentDaysInShortMonths)
{
    v.PaymentDay1 = 31;
    // A day the month does not have is capped at its last day: 31 becomes 30 in April and 28 or 29
    // in February.
    EXPECT_EQ(dueAfter(QDate(2024, 4, 10), 0), QDate(2024, 4, 30));
    EXPECT_EQ(dueAfter(QDate(2023, 2, 1), 0), QDate(2023, 2, 28));
    EXPECT_EQ(dueAfter(QDate(2024, 2, 1), 0), QDate(2024, 2, 29));
    EXPECT_EQ(dueAfter(QDate(2024, 12, 31), 0), QDate(2024, 12, 31));
    v.PaymentDay1 = 30;
    v.PaymentDay2 = 15;
    // 31 January: past both days, so 15 February.
    EXPECT_EQ(dueAfter(QDate(2024, 1, 31), 0), QDate(2024, 2, 15));
    // The 16th is past day 15, and day 30 is capped to the 29th in a leap year, so the date stays
    // in February.
    EXPECT_EQ(dueAfter(QDate(2024, 2, 16), 0), QDate(2024, 2, 29));
    v.PaymentDay1 = 30;
    v.PaymentDay2 = 0;
    // Past the 30th of a 31-day month: next month's 30th, capped in February.
    EXPECT_EQ(dueAfter(QDate(2024, 1, 31), 0), QDate(2024, 2, 29));
}

TEST_F(CalculoVtos, EachDueDateStartsTheNext)
{
    // If the dates were counted from the invoice instead, the second would start from 15 January +
    // 60 = 15 March. That also ends on 10 April, but the third, from 14 April, would also end on
    // 10 May, so the comments below give the steps to follow.
    v.NumeroRecibos = 3;
    v.DaysToFirst = 30;
    v.DaysBetween = 30;
    v.PaymentDay1 = 10;
    v.InvoiceDate = QDate(2024, 1, 15);
    v.Calculate();
    EXPECT_EQ(v.GetReceipt(0).DueDate, QDate(2024, 3, 10)); // 15 January + 30 = 14 February -> 10 March
    EXPECT_EQ(v.GetReceipt(1).DueDate, QDate(2024, 4, 10)); // 10 March + 30 = 9 April -> 10 April
    EXPECT_EQ(v.GetReceipt(2).DueDate, QDate(2024, 5, 10)); // 10 April + 30 = 10 May
}

TEST_F(CalculoVtos, VacationInsideTheYear)
{
    // Day and month of the start, then day and month of the end, two digits each, with no year.
    v.VacationPeriod = QStringLiteral("01083108"); // 1 to 31 August
    EXPECT_EQ(dueAfter(QDate(2024, 8, 15), 0), QDate(2024, 9, 1));
    EXPECT_EQ(dueAfter(QDate(2024, 7, 31), 0), QDate(2024, 7, 31));
    // Both ends belong to the period: 1 and 31 August are moved, 31 July is not.
    EXPECT_EQ(dueAfter(QDate(2024, 8, 1), 0), QDate(2024, 9, 1));
    EXPECT_EQ(dueAfter(QDate(2024, 8, 31), 0), QDate(2024, 9, 1));
    v.VacationDays = 5;
    // The days count from the end of the period: 31 August + 5 is 5 September. With 0 the date is
    // the first day after it.
    EXPECT_EQ(dueAfter(QDate(2024, 8, 15), 0), QDate(2024, 9, 5));
    v.VacationDays = 0;
    v.PaymentDay1 = 10;
    // 10 August would be the next payment day but lies in the vacation, so the result is the 10th
    // of September.
    EXPECT_EQ(dueAfter(QDate(2024, 8, 5), 0), QDate(2024, 9, 10));
    // A blank or unreadable period changes nothing.
    v.PaymentDay1 = 0;
    v.VacationPeriod = QStringLiteral("        ");
    EXPECT_EQ(dueAfter(QDate(2024, 8, 15), 0), QDate(2024, 8, 15));
    // 31 February does not exist, so the whole period is ignored.
    v.VacationPeriod = QStringLiteral("31020103");
    EXPECT_EQ(dueAfter(QDate(2024, 2, 15), 0), QDate(2024, 2, 15));
}

TEST_F(CalculoVtos, VacationAcrossTheYearEnd)
{
    // The end comes before the start within a year, so the period runs over into the next one.
    // Dates on either side of New Year must reach the same 11 January.
    v.VacationPeriod = QStringLiteral("15121001"); // 15 December to 10 January
    EXPECT_EQ(dueAfter(QDate(2024, 12, 20), 0), QDate(2025, 1, 11));
    EXPECT_EQ(dueAfter(QDate(2024, 12, 15), 0), QDate(2025, 1, 11));
    EXPECT_EQ(dueAfter(QDate(2025, 1, 5), 0), QDate(2025, 1, 11));
    EXPECT_EQ(dueAfter(QDate(2025, 1, 10), 0), QDate(2025, 1, 11));
    // The first day after the period and, below, the last day before it both stay where they are.
    EXPECT_EQ(dueAfter(QDate(2025, 1, 11), 0), QDate(2025, 1, 11));
    EXPECT_EQ(dueAfter(QDate(2024, 12, 14), 0), QDate(2024, 12, 14));
    EXPECT_EQ(dueAfter(QDate(2024, 6, 1), 0), QDate(2024, 6, 1));
    v.PaymentDay1 = 25;
    // The payment day is applied after the vacation as well: the date must be past 10 January and
    // on a 25th.
    EXPECT_EQ(dueAfter(QDate(2024, 12, 26), 0), QDate(2025, 1, 25));
}

TEST_F(CalculoVtos, ReceiptCountAndIndexLimits)
{
    v.NumeroRecibos = 0;
    try {
        v.Calculate();
        // FAIL records the failure and returns; it throws nothing, so the catch below does not
        // swallow it.
        FAIL();
    } catch (const EfwException &e) {
        EXPECT_EQ(e.message(), QStringLiteral("TfwCalculoVtos: NumeroRecibos no puede ser 0"));
    }
    v.NumeroRecibos = 100;
    try {
        v.Calculate();
        FAIL();
    } catch (const EfwException &e) {
        EXPECT_EQ(e.message(),
            QStringLiteral("TfwCalculoVtos: El número máximo de recibos a calcular no puede ser súperior a 99"));
    }
    v.NumeroRecibos = 99;
    v.Calculate();
    EXPECT_EQ(v.Count, 99);
    // With 99 receipts the index 99, one past the last receipt, is still accepted; 100 and -1
    // throw.
    EXPECT_NO_THROW(v.GetReceipt(99));
    EXPECT_THROW(v.GetReceipt(100), EfwException);
    EXPECT_THROW(v.GetReceipt(-1), EfwException);
    try {
        v.GetReceipt(100);
    } catch (const EfwException &e) {
        EXPECT_EQ(e.message(), QStringLiteral("TfwCalculoVtos: Indice fuera de Limites"));
    }
}

TEST_F(CalculoVtos, SmallAmountsStillGiveReceiptsThatAddUp)
{
    v.Amount = C("2");
    v.NumeroRecibos = 3;
    v.Calculate();
    ASSERT_EQ(v.Count, 3);
    // Under one unit per receipt the split goes by cents: 200 / 3 is cut to 66, and the first
    // takes 200 - 132 = 68.
    EXPECT_EQ(v.GetReceipt(0).Amount, C("0.68"));
    EXPECT_EQ(v.GetReceipt(1).Amount, C("0.66"));
    EXPECT_EQ(v.GetReceipt(2).Amount, C("0.66"));
    v.Amount = C("0.02");
    v.Calculate();
    // Two cents cannot give three receipts a cent each, so one receipt takes it all. Count can
    // therefore be lower than NumeroRecibos, and loops must go by Count.
    ASSERT_EQ(v.Count, 1);
    EXPECT_EQ(v.GetReceipt(0).Amount, C("0.02"));
}

TEST_F(CalculoVtos, TheSplitAlwaysAddsUp)
{
    // Includes zero, negative amounts and amounts with four decimals, where rounding each share on
    // its own would lose or add a fraction.
    const char *amounts[]
        = {"0", "0.01", "0.99", "1", "2.5", "99.99", "100", "1234.56", "-100", "-0.5", "1000000.0001", "7.3333"};
    for (const char *a : amounts) {
        for (int n : {1, 2, 3, 7, 12, 99}) {
            v.Amount = C(a);
            v.NumeroRecibos = quint8(n);
            v.Calculate();
            ASSERT_GE(v.Count, 1) << a << " in " << n;
            Currency sum;
            for (int i = 0; i < v.Count; ++i)
                sum += v.GetReceipt(i).Amount;
            // Compared exactly, with no tolerance: the remainder has to end up in one of the
            // receipts.
            EXPECT_EQ(sum, v.Amount) << a << " in " << n;
            // Whole units after the first receipt whenever there is a unit for each.
            if (v.Count == n && n > 1 && std::llabs(v.Amount.raw()) >= qint64(n) * Currency::Scale) {
                // For 99.99 in 99 receipts each later one is 1 and the first 1.99. The condition
                // leaves out amounts too small for a whole unit each, which are split by cents.
                EXPECT_EQ(v.GetReceipt(n - 1).Amount.raw() % Currency::Scale, 0) << a << " in " << n;
            }
        }
    }
}

} // namespace
