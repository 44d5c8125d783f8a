/*
 * Checks the rules for account codes and the small accounting helpers around them, from expanding
 * a typed code to month ranges and display texts. The tests mostly run tables of inputs against
 * expected results. Length and level rules come from a TAccountParameters value passed in, or from
 * the defaults when no company is open. Refused input is expected as an EStop whose exact message
 * is compared, so a change of wording fails here too.
 */
#include <gtest/gtest.h>

#include "framework/data/fwExceptions.h"
#include "shell/core/AccountCodes.h"

namespace talvo {
namespace {

// A typed text, the sub-account length to fill, and the code expected from them.
struct ExpandCase {
    const char *text;
    int length;
    const char *expected;
};

TEST(AccountCodes, ExpandAccountCode)
{
    // The point stands for as many zeros as are needed to reach the length. "43.1" at 8 keeps 43
    // and 1 and puts five zeros between them: 43000001. In "4.3.1" only the first point counts, so
    // the parts are 4 and 31. Letters are skipped, which makes "4a3.b1" read as 43.1.
    const ExpandCase cases[] = {
        {"43.1", 8, "43000001"},
        {"4300.12", 8, "43000012"},
        {"4.3.1", 8, "40000031"}, // later points are dropped
        {"43-1", 8, "431"}, // no point: the digits as typed
        {".", 8, "00000000"},
        {"4300000012", 8, "43000000"}, // cut to the sub-account length
        {"572.15", 8, "57200015"},
        {"", 8, ""},
        {"abc", 8, ""},
        {"4300.1", 12, "430000000001"},
        {"1234567.89", 8, "12345678"}, // no room for zeros: both parts, cut
        {"12345678901234.5", 12, "123456789012"}, // reading stops after 13 characters
        {"4a3.b1", 8, "43000001"},
    };
    for (const ExpandCase &c : cases)
        EXPECT_EQ(ExpandAccountCode(QString::fromUtf8(c.text), c.length), QString::fromUtf8(c.expected))
            << c.text << " / " << c.length;
}

TEST(AccountCodes, SupplierGroupAndCodeDigits)
{
    // Both results equal the length less the levels plus two: 8 - 5 + 2 = 5 and 10 - 4 + 2 = 8.
    EXPECT_EQ(SubaccountCodeDigits(8, 5), 5);
    EXPECT_EQ(SubaccountCodeDigits(10, 4), 8);
    // The item ends at the first semicolon; a list without one is returned whole.
    EXPECT_EQ(FirstListItem(QStringLiteral("40;41;173;523")), QStringLiteral("40"));
    EXPECT_EQ(FirstListItem(QString()), QString());
    EXPECT_EQ(FirstListItem(QStringLiteral("41")), QStringLiteral("41"));
}

TEST(AccountCodes, CompanyRecordDefaults)
{
    // Without an open company the loader's defaults apply: 8-digit
    // sub-accounts in 5 levels, suppliers under 40.
    EXPECT_EQ(ExpandAccountCode(QStringLiteral("40.123")), QStringLiteral("40000123"));
    EXPECT_TRUE(IsSubaccountCode(QStringLiteral("40000123")));
    // Seven digits are one short of the default length, so this is not a sub-account.
    EXPECT_FALSE(IsSubaccountCode(QStringLiteral("4000012")));
    EXPECT_EQ(SubaccountCodeDigits(), 5);
    EXPECT_EQ(FirstSupplierGroup(), QStringLiteral("40"));
    EXPECT_EQ(FirstCustomerGroup(), QStringLiteral("43"));
    // With five levels the groups are levels 1 to 4; the fifth is the sub-account itself.
    EXPECT_EQ(GroupLevelsList(), QStringLiteral("1;2;3;4"));
}

// Changes the length only, so the number of levels keeps its default of five.
TAccountParameters withSubaccounts(int length)
{
    TAccountParameters p;
    p.subaccountLength = length;
    return p;
}

// The expected parent and level are given for invalid codes too, because those two functions
// answer for any text.
struct CodeCase {
    const char *code;
    int subaccountLength;
    bool valid;
    bool validSubaccount;
    const char *parent;
    int level;
};

// Lengths from the number of levels up to one short of a sub-account are
// no codes at all; sub-accounts must be digits only.
TEST(AccountCodes, ValidityParentAndLevel)
{
    // Parent and level go by length alone, valid or not. A code of full sub-account length hangs
    // from its four-digit group, so 43000001 at length 8 has parent 4300. At length 12 the same
    // eight digits are no sub-account and lose just their last digit: 4300000. Anything longer
    // than four characters has level 5, and so does the empty code.
    const CodeCase cases[] = {
        {"", 8, false, false, "", 5},
        {"4", 8, true, false, "", 1},
        {"43", 8, true, false, "4", 2},
        {"430", 8, true, false, "43", 3},
        {"4300", 8, true, false, "430", 4},
        {"43000", 8, false, false, "4300", 5},
        {"4300000", 8, false, false, "430000", 5},
        {"43000001", 8, true, true, "4300", 5},
        {"4300000A", 8, false, false, "4300", 5},
        {"430000001", 8, false, false, "43000000", 5},
        {"43a", 8, false, false, "43", 3},
        {"430000000001", 12, true, true, "4300", 5},
        {"43000001", 12, false, false, "4300000", 5},
    };
    for (const CodeCase &c : cases) {
        const TAccountParameters p = withSubaccounts(c.subaccountLength);
        const QString code = QString::fromUtf8(c.code);
        EXPECT_EQ(IsValidAccountCode(code, p), c.valid) << c.code;
        EXPECT_EQ(IsValidSubaccountCode(code, p), c.validSubaccount) << c.code;
        EXPECT_EQ(ParentAccountCode(code, p), QString::fromUtf8(c.parent)) << c.code;
        EXPECT_EQ(AccountLevel(code, p), c.level) << c.code;
    }
}

TEST(AccountCodes, LevelsFilterAndLength)
{
    const TAccountParameters p8 = withSubaccounts(8);
    // Level 3 asks for exactly three digits. Level 5 is the sub-account level, so it becomes the
    // configured length, with longer codes let through as well.
    EXPECT_EQ(AccountLevelsFilter(QStringLiteral("3;5"), QStringLiteral("S"), p8),
        QStringLiteral("LEN(S.Cuenta) = 3 OR LEN(S.Cuenta) >= 8"));
    // Levels outside 1 to 5 and items that are not numbers are dropped; when nothing is left,
    // there is no condition.
    EXPECT_EQ(AccountLevelsFilter(QStringLiteral("7;0;x"), QStringLiteral("S"), p8), QString());
    EXPECT_EQ(AccountLevelsFilter(QString(), QStringLiteral("S"), p8), QString());
    EXPECT_EQ(AccountLevelsFilter(QStringLiteral("5"), QStringLiteral("C"), withSubaccounts(12)),
        QStringLiteral("LEN(C.Cuenta) >= 12"));
    // Text that is not a number never reaches the condition.
    EXPECT_EQ(AccountLevelsFilter(QStringLiteral("1) OR (1=1"), QStringLiteral("S"), p8), QString());
    EXPECT_EQ(AccountLevelsLength(QString(), p8), 8);
    // The longest level listed decides: 2 and 3 give 3. In the next case level 5 stands for the
    // full 8 digits, and 9 is no level, so it adds nothing.
    EXPECT_EQ(AccountLevelsLength(QStringLiteral("2;3"), p8), 3);
    EXPECT_EQ(AccountLevelsLength(QStringLiteral("3;5;9"), p8), 8);
    // Four levels leave three groups, the fourth being the sub-account.
    EXPECT_EQ(GroupLevelsList(TAccountParameters {4, 10}), QStringLiteral("1;2;3"));
}

TEST(AccountCodes, AccountClassesByPrefix)
{
    TAccountParameters p;
    // An account belongs to a list when it starts with one of its items, here 43.
    EXPECT_TRUE(AccountInGroups(QStringLiteral("43000001"), QStringLiteral("40;43")));
    EXPECT_FALSE(AccountInGroups(QStringLiteral("4a000001"), QStringLiteral("4A")));
    EXPECT_FALSE(AccountInGroups(QStringLiteral("43"), QString()));
    EXPECT_TRUE(IsCustomerAccount(QStringLiteral("44000001"), p));
    EXPECT_FALSE(IsCustomerAccount(QStringLiteral("   "), p));
    // Groups may differ in length: this account counts as a supplier's through the three-digit
    // 173.
    EXPECT_TRUE(IsSupplierAccount(QStringLiteral("17300001"), p));
    EXPECT_FALSE(IsSupplierAccount(QStringLiteral("43000001"), p));
    EXPECT_TRUE(IsInputVATAccount(QStringLiteral("47200021"), p));
    EXPECT_TRUE(IsAnalyticAccount(QStringLiteral("62900001"), p));
    EXPECT_FALSE(IsAnalyticAccount(QStringLiteral("57200001"), p));
    // The same account was analytic under the default groups. Setting 62 takes it out, although
    // the code starts with those digits.
    p.analyticGroups = QStringLiteral("62");
    EXPECT_FALSE(IsAnalyticAccount(QStringLiteral("62900001"), p)); // one-digit groups only
    EXPECT_FALSE(IsAnalyticAccount(QString(), p));
    // Spaces around the digits do not matter.
    EXPECT_TRUE(IsNumericText(QStringLiteral(" 4300 ")));
    EXPECT_FALSE(IsNumericText(QStringLiteral("Clientes")));
}

// An entry's type and date with the month expected; 99 marks an entry that has no month.
struct MonthCase {
    int tipo;
    QDate date;
    int month;
};

// A fiscal year from July to June: months count from July.
TEST(AccountCodes, EntryMonthsOfAJulyToJuneYear)
{
    const QDate opening(2023, 7, 1);
    const QDate closing(2024, 6, 30);
    // Type 1 counts months from the opening: January 2024 is six months after July 2023, hence
    // month 7. Type 0 gives 0 and type 2 gives 13 whatever the date within the year. A date one
    // day outside the year, or type 3, gives 99.
    const MonthCase cases[] = {
        {1, QDate(2023, 7, 15), 1},
        {1, QDate(2024, 1, 15), 7},
        {1, QDate(2024, 6, 30), 12},
        {0, QDate(2023, 7, 1), 0},
        {0, QDate(2024, 3, 3), 0},
        {2, QDate(2024, 6, 30), 13},
        {2, QDate(2023, 8, 1), 13},
        {1, QDate(2024, 7, 1), 99},
        {1, QDate(2023, 6, 30), 99},
        {3, QDate(2023, 9, 1), 99},
    };
    for (const MonthCase &c : cases)
        EXPECT_EQ(CalcEntryMonth(c.tipo, c.date, opening, closing), c.month)
            << c.tipo << " " << c.date.toString(Qt::ISODate).toStdString();
    // A year longer than twelve months has no month for its later dates.
    EXPECT_EQ(CalcEntryMonth(1, QDate(2024, 7, 15), opening, QDate(2024, 12, 31)), 99);

    int calMonth = 0;
    int calYear = 0;
    // The way back: the seventh month from July is January, which falls in the following calendar
    // year. Month 6 is still December 2023.
    EntryMonthToCalendar(7, calMonth, calYear, opening, closing);
    EXPECT_EQ(std::pair(calMonth, calYear), std::pair(1, 2024));
    EntryMonthToCalendar(6, calMonth, calYear, opening, closing);
    EXPECT_EQ(std::pair(calMonth, calYear), std::pair(12, 2023));
    // Month 13 is no calendar month, so it is kept as it is with the closing year; month 0
    // likewise goes with the opening year.
    EntryMonthToCalendar(13, calMonth, calYear, opening, closing);
    EXPECT_EQ(std::pair(calMonth, calYear), std::pair(13, 2024));
    EntryMonthToCalendar(0, calMonth, calYear, opening, closing);
    EXPECT_EQ(std::pair(calMonth, calYear), std::pair(0, 2023));
    EntryMonthToCalendar(5, calMonth, calYear, QDate(2024, 1, 1), QDate(2024, 12, 31));
    EXPECT_EQ(std::pair(calMonth, calYear), std::pair(5, 2024));
}

struct RangeCase {
    const char *text;
    int from;
    int to;
    const char *stop; // the refusal, or null
};

TEST(AccountCodes, MonthRanges)
{
    const char *badRange = "El Rango de Meses Incorrecto";
    // A missing start means 0 and a missing end means 12, so "04.." runs from 4 to 12. A single
    // number is both ends, a third part is ignored, and "x" reads as 0. Numbers above 12 and
    // reversed ranges are refused.
    const RangeCase cases[] = {
        {"", 0, 12, nullptr},
        {"00..12", 0, 12, nullptr},
        {"03..06", 3, 6, nullptr},
        {"..06", 0, 6, nullptr},
        {"04..", 4, 12, nullptr},
        {"03..06..09", 3, 6, nullptr},
        {"5", 5, 5, nullptr},
        {"x", 0, 0, nullptr},
        {"13", 0, 0, badRange},
        {"06..03", 0, 0, badRange},
        {"-1..3", 0, 0, badRange}, // a negative month reads as a large unsigned one
        {"3.6", 0, 0, "Rango Incorrecto. Falta un punto entre los meses"},
    };
    for (const RangeCase &c : cases) {
        // No case expects 99, so an output the parser failed to set would show up.
        quint16 from = 99;
        quint16 to = 99;
        if (c.stop) {
            try {
                ParseMonthRange(QString::fromUtf8(c.text), from, to);
                ADD_FAILURE() << c.text << " was accepted";
            } catch (const EStop &e) {
                EXPECT_EQ(e.message(), QString::fromUtf8(c.stop)) << c.text;
            }
            // The two outputs are not checked for refused text, so callers should not count on
            // them after an EStop.
            continue;
        }
        ParseMonthRange(QString::fromUtf8(c.text), from, to);
        EXPECT_EQ(from, c.from) << c.text;
        EXPECT_EQ(to, c.to) << c.text;
    }
    QStringList choices {QStringLiteral("old")};
    FillMonthRangeChoices(&choices);
    ASSERT_EQ(choices.size(), 11);
    EXPECT_EQ(choices.at(4), QStringLiteral("00..12"));
    // The empty choice is itself a valid range text: the first case above reads it as 0 to 12.
    EXPECT_EQ(choices.at(5), QString());
    // A null list is accepted; getting past this call is the whole check.
    FillMonthRangeChoices(nullptr);
}

TEST(AccountCodes, AnalyticFiltersNeedAnalyticsOn)
{
    TAccountParameters p;
    // Returns the refusal's message, or an empty text when the filters pass. It captures p by
    // reference, so switching analytics on further down affects the later calls.
    const auto stopText = [&](const QString &centro, const QString &proyecto, bool indirectos) {
        try {
            CheckAnalyticFilters(centro, proyecto, indirectos, p);
        } catch (const EStop &e) {
            return e.message();
        }
        return QString();
    };
    // Centre, project and indirect costs are checked in that order and the first one found is
    // reported. Each call therefore leaves out the filter reported before it, and a centre of one
    // space counts as none.
    EXPECT_EQ(stopText(QStringLiteral("C1"), QStringLiteral("P1"), true),
        QStringLiteral("Solo es posible Indicar un centro en el caso de tener activada la contabilidad analítica"));
    EXPECT_EQ(stopText(QStringLiteral(" "), QStringLiteral("P1"), true),
        QStringLiteral("Solo es posible Indicar un Proyecto en el caso de tener activada la contabilidad analítica"));
    EXPECT_EQ(stopText(QString(), QString(), true),
        QStringLiteral(
            "Solo es posible imputar los indirectos en el caso de tener activada la contabilidad analítica"));
    // With no analytic filter asked for, nothing is refused even while analytics are off.
    EXPECT_EQ(stopText(QString(), QString(), false), QString());
    // The arguments of the first call now pass unchanged.
    p.analyticsOn = true;
    EXPECT_EQ(stopText(QStringLiteral("C1"), QStringLiteral("P1"), true), QString());
}

TEST(AccountCodes, TextsAndDisplay)
{
    EXPECT_EQ(DebitCreditSide(QStringLiteral("D")), 0);
    EXPECT_EQ(DebitCreditSide(QStringLiteral("H")), 1);
    // Only a single capital D or H names a side; any other text gives 2.
    EXPECT_EQ(DebitCreditSide(QStringLiteral("d")), 2);
    EXPECT_EQ(DebitCreditSide(QStringLiteral("DH")), 2);
    // Names that differ only in letter case count as the same and are shown once.
    EXPECT_EQ(AccountDisplayName(QStringLiteral("Acme SL"), QStringLiteral("ACME sl")), QStringLiteral("Acme SL"));
    EXPECT_EQ(
        AccountDisplayName(QStringLiteral("Acme SL"), QStringLiteral("Tienda")), QStringLiteral("Tienda - [Acme SL]"));
    EXPECT_EQ(AccountDisplayName(QStringLiteral("Acme SL"), QString()), QStringLiteral("Acme SL"));
    // Each line break between texts becomes "; ", while the one at the end leaves nothing behind.
    EXPECT_EQ(OneLineText(QStringLiteral("A\r\nB\r\n"), 10), QStringLiteral("A; B"));
    // A text must be shorter than the limit to stay whole. Ten characters at limit 10 are cut to
    // seven plus three dots, and nine are kept.
    EXPECT_EQ(OneLineText(QStringLiteral("0123456789"), 10), QStringLiteral("0123456..."));
    EXPECT_EQ(OneLineText(QStringLiteral("012345678"), 10), QStringLiteral("012345678"));
    // The three regime lists differ at 5 only.
    for (int i = 0; i < 9; ++i) {
        if (i == 5)
            continue;
        EXPECT_EQ(SalesVATRegimeTexts().at(i), PurchaseVATRegimeTexts().at(i));
        EXPECT_EQ(SalesVATRegimeTexts().at(i), AccountVATRegimeTexts().at(i));
    }
    EXPECT_EQ(SalesVATRegimeTexts().at(5), QStringLiteral("Exportación"));
    EXPECT_EQ(PurchaseVATRegimeTexts().at(5), QStringLiteral("Importación"));
    EXPECT_EQ(AccountVATRegimeTexts().at(5), QStringLiteral("Importar/Exportar"));
    TImportesFactura amounts;
    // Both amounts start above zero, so the zeros checked below can only come from the clearing.
    amounts.Base = Currency::fromInt(100);
    amounts.OtrosImpuestos = Currency::fromInt(3);
    ClearInvoiceAmounts(amounts);
    EXPECT_EQ(amounts.Base.raw(), 0);
    EXPECT_EQ(amounts.OtrosImpuestos.raw(), 0);
}

} // namespace
} // namespace talvo
