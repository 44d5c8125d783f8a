// The ledger reports' shared options: the listing date read from a date or a
// date-time, an option set only when the report has it, the months window's
// answer, whatever shape it comes in, written to "Mes", and the centres' and
// levels' windows' answers written to their options.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QVariantMap>

#include "accounting/LedgerReportOptions.h"
#include "framework/data/fwProcess.h"
#include "framework/util/fwModuleOpener.h"

namespace talvo {
namespace {

// Checks the helpers that read and write a report's options, using option lists built in memory
// and no database. The window tests swap the program's module window opener for one that records
// the request and returns a prepared answer, call the helper, restore the opener and then look at
// the option. The cases separate answers that replace the option's value from those that leave it
// as it was.
TEST(LedgerReportOptionsTest, ListingDateIsTheDayOfADateOrDateTimeAndSettingAMissingOptionDoesNothing)
{
    TfwInputFields options;
    options.Add(QStringLiteral("Fecha"), QStringLiteral("FechaListado"), TfwInputField::vtDate);
    // The option exists but has no value yet, which reads as a null date.
    EXPECT_TRUE(ReportOptionDate(options, QStringLiteral("FechaListado")).isNull());

    SetReportOption(options, QStringLiteral("FechaListado"), QDateTime(QDate(2026, 5, 31), QTime(18, 30)));
    EXPECT_EQ(ReportOptionDate(options, QStringLiteral("FechaListado")), QDate(2026, 5, 31));
    SetReportOption(options, QStringLiteral("FechaListado"), QDate(2026, 1, 2));
    EXPECT_EQ(ReportOptionDate(options, QStringLiteral("FechaListado")), QDate(2026, 1, 2));

    // The report has no such option: setting it must not add one, so the count stays at 1, and
    // reading it gives a null date.
    SetReportOption(options, QStringLiteral("Pagina"), 3);
    EXPECT_EQ(options.Count(), 1);
    EXPECT_TRUE(ReportOptionDate(options, QStringLiteral("Pagina")).isNull());
}

TEST(LedgerReportOptionsTest, TheMonthsWindowsAnswerBecomesMesWhateverItsShape)
{
    struct Case {
        const char *name;
        QVariant answer;
        QString mes;
    };
    // A row gives its first value, so the "x" is ignored, and a map gives the one under "Value".
    // The last three cases carry no months and leave 00..12, the range the option starts with.
    const Case cases[] = {
        {"a text", QStringLiteral("03..05"), QStringLiteral("03..05")},
        {"a row of values", QVariantList {QStringLiteral("01..02"), QStringLiteral("x")}, QStringLiteral("01..02")},
        {"a map with its value", QVariantMap {{QStringLiteral("Value"), QStringLiteral("06..06")}},
            QStringLiteral("06..06")},
        {"nothing chosen", QVariant(), QStringLiteral("00..12")},
        {"an empty text", QString(), QStringLiteral("00..12")},
        {"an empty row", QVariantList {}, QStringLiteral("00..12")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TfwInputFields options;
        options.Add(QStringLiteral("Meses"), QStringLiteral("Mes"), TfwInputField::vtText)
            ->SetValue(QStringLiteral("00..12"));
        QStringList opened;
        const QVariant answer = c.answer;
        // The opener is shared by the whole program, so the previous one is kept and put back
        // straight after the call, before the checks. The request list is captured by reference
        // because it is read afterwards.
        const TfwModuleWindowOpener previous
            = SetModuleWindowOpener([&opened, answer](const QString &className, const QVariant &key, bool modal) {
                  opened << className + u' ' + key.toString() + (modal ? QStringLiteral(" modal") : QString());
                  return answer;
              });
        ChooseReportMonths(options, QStringLiteral("00..12"));
        SetModuleWindowOpener(previous);
        // One request only, modal, with the current range passed as the window's key.
        EXPECT_EQ(opened, QStringList {QStringLiteral("TkvLDGMesesForm 00..12 modal")});
        EXPECT_EQ(options.ValueOf(QStringLiteral("Mes")).toString(), c.mes);
    }
}

TEST(LedgerReportOptionsTest, TheCentresAndLevelsWindowsAnswersBecomeTheirOptions)
{
    struct Case {
        const char *name;
        bool levels;
        QString option;
        QVariant answer;
        QString value;
    };
    // An empty answer means different things in the two windows. For centres an empty text keeps
    // the old value, as cancelling does. For levels a row holding an empty text is a real answer
    // and clears the option; only the null answer of a cancelled window keeps "antes".
    const Case cases[] = {
        {"centres chosen", false, QStringLiteral("Centro"), QStringLiteral("A01|A03"), QStringLiteral("A01|A03")},
        {"centres into another option", false, QStringLiteral("FiltroCentros"), QStringLiteral("B02"),
            QStringLiteral("B02")},
        {"no centre chosen", false, QStringLiteral("Centro"), QString(), QStringLiteral("antes")},
        {"centres window cancelled", false, QStringLiteral("Centro"), QVariant(), QStringLiteral("antes")},
        {"levels chosen", true, QStringLiteral("Niveles"), QVariantList {QStringLiteral("1;2")}, QStringLiteral("1;2")},
        {"no level ticked", true, QStringLiteral("Niveles"), QVariantList {QString()}, QString()},
        {"levels window cancelled", true, QStringLiteral("Niveles"), QVariant(), QStringLiteral("antes")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TfwInputFields options;
        // A starting value that no window returns, so an untouched option can be told from a
        // written one.
        options.Add(c.option, c.option, TfwInputField::vtText)->SetValue(QStringLiteral("antes"));
        QStringList opened;
        const QVariant answer = c.answer;
        const TfwModuleWindowOpener previous
            = SetModuleWindowOpener([&opened, answer](const QString &className, const QVariant &key, bool modal) {
                  opened << className + u' ' + key.toString() + (modal ? QStringLiteral(" modal") : QString());
                  return answer;
              });
        // The centres' helper is told which option to write, which lets one case use
        // FiltroCentros; the levels' helper takes no name and writes Niveles.
        if (c.levels)
            ChooseReportLevels(options, QStringLiteral("3"));
        else
            ChooseReportCentres(options, c.option, QStringLiteral("A01"));
        SetModuleWindowOpener(previous);
        EXPECT_EQ(opened,
            QStringList {c.levels ? QStringLiteral("TkvLDGNiveles 3 modal") : QStringLiteral("TkvLDG582M A01 modal")});
        EXPECT_EQ(options.ValueOf(c.option).toString(), c.value);
    }
}

} // namespace
} // namespace talvo
