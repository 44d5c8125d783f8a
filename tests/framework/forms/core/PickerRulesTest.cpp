/*
 * Checks the rules that turn the text of a date or a date range into dates and back. Tables of
 * cases run text to sides and sides to text, with a null date standing for an open side in both
 * directions. Relative texts are read against a day passed in, while a single typed side uses the
 * real current date.
 */
#include <gtest/gtest.h>

#include "framework/forms/core/fwPickerRules.h"
#include "tests/support/Printers.h"

using namespace talvo;

namespace {
// Fixed so that relative texts have one answer: with 17 December as today, "Mes pasado" is 1 to 30
// November on whatever day the tests run.
const QDate kToday(2026, 12, 17);
}

TEST(PickerRange, TextsGiveTheSidesTheRangePickerShows)
{
    struct Case {
        const char *text;
        QDate from, to;
    };
    const Case cases[] = {
        {"", QDate(), QDate()}, {"05-03-2026", QDate(2026, 3, 5), QDate(2026, 3, 5)}, // one date: both sides
        {"05-03-2026..", QDate(2026, 3, 5), QDate()}, // open end: no to side
        {"..05-03-2026", QDate(), QDate(2026, 3, 5)}, {"01-03-2026..31-03-2026", QDate(2026, 3, 1), QDate(2026, 3, 31)},
        {"05-03-2026..31-12-9999", QDate(2026, 3, 5), QDate()}, // the open end written out
        {"Mes pasado", QDate(2026, 11, 1), QDate(2026, 11, 30)},
        {"nada..que leer", kToday, kToday}, // unreadable: today on both sides
    };
    for (const Case &c : cases) {
        const TfwPickerRange r = PickerRangeOfText(QString::fromUtf8(c.text), kToday);
        EXPECT_EQ(r.from, c.from) << c.text;
        EXPECT_EQ(r.to, c.to) << c.text;
    }
}

TEST(PickerRange, SidesGiveTheRangeTextInTheOrderTyped)
{
    struct Case {
        QDate from, to;
        const char *text;
    };
    const Case cases[] = {
        {QDate(2026, 3, 5), QDate(), "05-03-2026.."},
        {QDate(), QDate(2026, 3, 5), "..05-03-2026"},
        {QDate(2026, 3, 1), QDate(2026, 3, 31), "01-03-2026..31-03-2026"},
        {QDate(2026, 3, 5), QDate(2026, 3, 5), "05-03-2026"},
        {QDate(2026, 3, 5), QDate(2026, 3, 1), "05-03-2026..01-03-2026"}, // never reordered
        {QDate(), QDate(), ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PickerRangeText(c.from, c.to), QString::fromUtf8(c.text)) << c.text;
}

TEST(PickerRange, TypedSidesAndCalendarPresets)
{
    // Six digits are read as day, month and two-digit year: 05, 03, 26.
    EXPECT_EQ(PickerSideDate(QStringLiteral("050326")), QDate(2026, 3, 5));
    EXPECT_EQ(PickerSideDate(QStringLiteral("  ")), QDate());
    EXPECT_EQ(PickerSideDate(QStringLiteral("32-13-2026")), QDate());
    // No reference day can be passed here, so the expected value comes from the clock and not from
    // kToday.
    EXPECT_EQ(PickerSideDate(QStringLiteral("h")), QDate::currentDate());

    EXPECT_EQ(PickerPresetDate(QStringLiteral("05-03-2026"), kToday), QDate(2026, 3, 5));
    EXPECT_EQ(PickerPresetDate(QString(), kToday), kToday);
    // An unreadable preset falls back to today, unlike an unreadable side, which gives a null
    // date.
    EXPECT_EQ(PickerPresetDate(QStringLiteral("ayer no"), kToday), kToday);
}

TEST(NamePrompt, BlankNameMessage)
{
    EXPECT_EQ(BlankNameMessage(QStringLiteral("Nombre")), QStringLiteral("El Nombre no puede quedarse en blanco"));
}
