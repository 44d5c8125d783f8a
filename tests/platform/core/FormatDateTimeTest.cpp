/*
 * Checks date and time formatting by running tables of pattern, value and expected text through
 * FormatDateTime, FormatDate and DateToStr. The expected texts settle what the patterns leave
 * open: names come out in Spanish, and a slash in a pattern comes out as a dash. Patterns and
 * results go through QString::fromUtf8, so accented names compare as characters and not as bytes.
 * The last test covers null dates, which give empty text whatever the pattern.
 */
#include "platform/core/FormatDateTime.h"

#include <gtest/gtest.h>

#include <QDateTime>

using namespace talvo;

namespace {

TEST(FormatDateTime, PatternsOfTheProgram)
{
    // A Wednesday.
    const QDateTime t(QDate(2026, 12, 16), QTime(9, 5, 7, 45));
    // Day and month have one digit, so "d/m/yy" shows that nothing is padded, and 15:30 has to
    // become 3:30 on the twelve-hour clock.
    const QDateTime afternoon(QDate(2026, 3, 5), QTime(15, 30));
    // Hour 0 must read as 12 with an a/p marker, and "c" leaves out the time when it is exactly
    // midnight.
    const QDateTime midnight(QDate(2026, 3, 5), QTime(0, 0));
    struct Case {
        const char *format;
        QDateTime value;
        const char *expected;
    } cases[] = {
        {"dd/mm/yyyy", t, "16-12-2026"},
        {"d/m/yy", afternoon, "5-3-26"},
        {"yyyymmdd", t, "20261216"},
        {"yyyy.mm.dd", t, "2026.12.16"},
        {"DD/MM/YYYY", t, "16-12-2026"}, // letters in either case
        {"dddd, d 'de' mmmm 'de' yyyy", t, "miércoles, 16 de diciembre de 2026"},
        {"ddd dd-mmm", t, "mié 16-dic"},
        {"ddddd", t, "16-12-2026"},
        {"dddddd", t, "miércoles, 16 de diciembre de 2026"},
        {"hh:nn:ss", t, "09:05:07"},
        {"hh:mm", t, "09:05"}, // "mm" after an hour is minutes
        {"h:m", t, "9:5"},
        {"hh:mm dd/mm", t, "09:05 16-12"},
        {"zzz", t, "045"},
        {"h:mm am/pm", afternoon, "3:30 pm"},
        {"h:mm AM/PM", t, "9:05 AM"},
        {"hh a/p", midnight, "12 a"},
        {"t", t, "09:05"},
        {"tt", t, "09:05:07"},
        {"c", t, "16-12-2026 09:05:07"},
        {"c", midnight, "05-03-2026"},
        {"", midnight, "05-03-2026"},
        {"\"Fecha:\" dd", t, "Fecha: 16"},
        {"dd/mm/yyyy hh:nn", t, "16-12-2026 09:05"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormatDateTime(QString::fromUtf8(c.format), c.value), QString::fromUtf8(c.expected)) << c.format;
}

TEST(FormatDateTime, MillisecondsKeepTheirZerosExceptWithOneZ)
{
    // With 7 milliseconds the padding is visible: one z gives "7", while two or three give "007".
    const QDateTime t(QDate(2026, 12, 16), QTime(13, 5, 9, 7));
    const struct {
        const char *format;
        const char *expected;
    } cases[] = {
        {"hh:nn:ss:z", "13:05:09:7"}, {"hh:nn:ss:zz", "13:05:09:007"}, {"hh:nn:ss:zzz", "13:05:09:007"},
        {"zzzz", "0077"}, // a fourth z starts a new one-digit field
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormatDateTime(QString::fromUtf8(c.format), t), QString::fromUtf8(c.expected)) << c.format;
}

TEST(FormatDateTime, SpanishMonthAndDayNames)
{
    const char *months[] = {"enero", "febrero", "marzo", "abril", "mayo", "junio", "julio", "agosto", "septiembre",
        "octubre", "noviembre", "diciembre"};
    // Months count from 1 and the array from 0, hence m - 1.
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(FormatDate(QStringLiteral("mmmm"), QDate(2024, m, 1)), QString::fromUtf8(months[m - 1]));
    // 1 January 2024 was a Monday.
    const char *days[] = {"lunes", "martes", "miércoles", "jueves", "viernes", "sábado", "domingo"};
    const char *shortDays[] = {"lun", "mar", "mié", "jue", "vie", "sáb", "dom"};
    // The first of January plus d walks from Monday to Sunday, in step with both arrays.
    for (int d = 0; d < 7; ++d) {
        EXPECT_EQ(FormatDate(QStringLiteral("dddd"), QDate(2024, 1, 1 + d)), QString::fromUtf8(days[d]));
        EXPECT_EQ(FormatDate(QStringLiteral("ddd"), QDate(2024, 1, 1 + d)), QString::fromUtf8(shortDays[d]));
    }
}

TEST(FormatDateTime, InvalidValuesGiveEmptyText)
{
    // The separators of the pattern must not appear either. QString() equals any empty string, so
    // this does not tell null text from empty text.
    EXPECT_EQ(FormatDateTime(QStringLiteral("dd/mm/yyyy"), QDateTime()), QString());
    EXPECT_EQ(DateToStr(QDate()), QString());
    EXPECT_EQ(DateToStr(QDate(2024, 2, 29)), QStringLiteral("29-02-2024"));
}

} // namespace
