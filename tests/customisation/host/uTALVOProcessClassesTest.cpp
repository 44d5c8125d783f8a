/*
 * Checks how a process parameter turns the text of its Expression into numbers, dates, booleans
 * and SQL literals, and how the collection that creates it finds and indexes items. Framework
 * settings are initialised once, before the first test; gtest then builds a new fixture, and so an
 * empty collection, for each test. Most tests add an item with a given text and call one
 * conversion on it, expecting either a value or a ConvertError. Blank text is valid input and
 * converts to the zero of the requested type.
 */
#include "customisation/host/uTALVOProcessClasses.h"

#include <gtest/gtest.h>

#include "framework/data/fwFilterParser.h"
#include "framework/util/fwUtils.h"
#include "platform/core/Convert.h"

using namespace talvo;

namespace {

class ProcessParams : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InitFrameworkSettings(); }

    // Items pile up in the fixture's collection over one test, so a test that checks Count or an
    // index must allow for earlier calls.
    TProcessParam *param(const QString &expression)
    {
        TProcessParam *p = m_params.Add();
        p->Expression = expression;
        return p;
    }
    TProcessParamsCollection m_params;
};

// Wraps a complete timestamp, milliseconds included, as the converter is expected to write it:
// "2024-03-05 00:00:00:000" becomes CONVERT(DATETIME, '2024-03-05 00:00:00:000', 102).
QString literal(const char *text)
{
    return QStringLiteral("CONVERT(DATETIME, '") + QLatin1String(text) + QStringLiteral("', 102)");
}

} // namespace

TEST_F(ProcessParams, AddGivesAnEmptyStringItem)
{
    TProcessParam *p = m_params.Add();
    EXPECT_EQ(p->ParamType, poString);
    EXPECT_FALSE(p->Required);
    EXPECT_TRUE(p->Name.isEmpty() && p->Expression.isEmpty() && p->DisplayLabel.isEmpty());
    EXPECT_EQ(p->Collection(), &m_params);
    EXPECT_EQ(m_params.Count(), 1);
}

TEST_F(ProcessParams, FindByNameIgnoresCaseAndRefusesAnEmptyName)
{
    // This item's empty Name would match a search for "", so the null result below proves that
    // empty names are refused outright.
    TProcessParam *unnamed = m_params.Add();
    TProcessParam *desde = m_params.Add();
    desde->Name = "FechaDesde";
    TProcessParam *second = m_params.Add();
    second->Name = "fechadesde";
    EXPECT_EQ(m_params.FindByName(""), nullptr) << "even with an unnamed item " << unnamed;
    // Two names differ only in case, and the first one added wins. "Fecha" is a mere prefix of
    // both and must not match.
    EXPECT_EQ(m_params.FindByName("fechadesde"), desde);
    EXPECT_EQ(m_params.FindByName("FECHADESDE"), desde);
    EXPECT_EQ(m_params.FindByName("Fecha"), nullptr);
}

TEST_F(ProcessParams, ItemsOutOfRangeRaiseTheListError)
{
    EXPECT_THROW(m_params.Items(0), EListError);
    TProcessParam *p = m_params.Add();
    EXPECT_EQ(m_params.Items(0), p);
    EXPECT_THROW(m_params.Items(1), EListError);
    EXPECT_THROW(m_params.Items(-1), EListError);
}

TEST_F(ProcessParams, DisplayNameAndAssign)
{
    TProcessParam *a = param("5");
    a->Name = "Cuenta";
    EXPECT_EQ(a->DisplayName(), "Cuenta");
    a->DisplayLabel = "Cuenta contable";
    a->ParamType = poInteger;
    a->EnumeratedText = "a;b";
    a->Required = true;
    EXPECT_EQ(a->DisplayName(), "Cuenta contable");
    TProcessParam *b = m_params.Add();
    b->Assign(*a);
    EXPECT_EQ(b->Name, "Cuenta");
    EXPECT_EQ(b->DisplayLabel, "Cuenta contable");
    EXPECT_EQ(b->ParamType, poInteger);
    EXPECT_EQ(b->EnumeratedText, "a;b");
    EXPECT_EQ(b->Expression, "5");
    EXPECT_TRUE(b->Required);
}

TEST_F(ProcessParams, SqlDateLiterals)
{
    // An empty expected text means "do not check this conversion", except for blank expressions,
    // where an empty range is the real expectation.
    struct Case {
        const char *expression;
        QString dateTime;
        QString range;
    };
    // Day zero of the date type. It stands for a blank date and also for the missing start of a
    // range such as "..31/03/2024"; a missing end becomes 9999-12-31.
    const QString zero = literal("1899-12-30 00:00:00:000");
    const Case cases[] = {
        {"", zero, ""},
        {"   ", zero, ""},
        {"05/03/2024", literal("2024-03-05 00:00:00:000"),
            "BETWEEN " + literal("2024-03-05 00:00:00:000") + " AND " + literal("2024-03-05 00:00:00:000")},
        {"05-03-2024 14:07:09", literal("2024-03-05 14:07:09:000"), ""},
        {"01/03/2024..31/03/2024", "",
            "BETWEEN " + literal("2024-03-01 00:00:00:000") + " AND " + literal("2024-03-31 00:00:00:000")},
        {"..31/03/2024", "", "BETWEEN " + zero + " AND " + literal("2024-03-31 00:00:00:000")},
        {"01/03/2024..", "",
            "BETWEEN " + literal("2024-03-01 00:00:00:000") + " AND " + literal("9999-12-31 00:00:00:000")},
    };
    for (const Case &c : cases) {
        TProcessParam *p = param(c.expression);
        const bool isBlank = QString(c.expression).trimmed().isEmpty();
        if (!c.dateTime.isEmpty() || isBlank) {
            EXPECT_EQ(p->AsSQLDateTime(), c.dateTime) << c.expression;
        }
        if (!c.range.isEmpty() || isBlank) {
            EXPECT_EQ(p->AsSQLDateRange(), c.range) << c.expression;
        }
    }
}

TEST_F(ProcessParams, NamedPeriodsResolveBeforeTheRangeIsRead)
{
    QStringList names;
    ListPeriodNames(names);
    // Without this an empty list would let the loop pass having tested nothing.
    ASSERT_FALSE(names.isEmpty());
    // Every named period gives a range literal with both ends.
    for (const QString &name : names) {
        const QString range = param(name)->AsSQLDateRange();
        EXPECT_TRUE(range.startsWith("BETWEEN CONVERT(DATETIME, '"))
            << name.toStdString() << ": " << range.toStdString();
        // The searched text spans the end of the first literal and the start of the second, so it
        // pins the midnight time of the lower bound and the separator together.
        EXPECT_TRUE(range.contains(" 00:00:00:000', 102) AND CONVERT(DATETIME, '")) << name.toStdString();
    }
}

TEST_F(ProcessParams, NumbersAndQuotes)
{
    EXPECT_EQ(param(" 42 ")->AsInteger(), 42);
    EXPECT_EQ(param("")->AsInteger(), 0);
    EXPECT_EQ(param("  ")->AsFloat(), 0.0);
    EXPECT_DOUBLE_EQ(param(" 2,5 ")->AsFloat(), 2.5);
    EXPECT_EQ(param("O'Brien")->AsQuotedStr(), "'O''Brien'");
    EXPECT_EQ(param(" a ")->AsQuotedStr(), "' a '") << "not trimmed";
    EXPECT_EQ(param("")->AsQuotedStr(), "''");
    EXPECT_EQ(param("")->AsDateTime(), ZeroDateTime());
}

TEST_F(ProcessParams, TextsThatDoNotFitRaiseTheConversionError)
{
    EXPECT_THROW(param("4x")->AsInteger(), ConvertError);
    // 99999999999 exceeds the 32-bit maximum of 2147483647 and must raise an error, not wrap
    // round.
    EXPECT_THROW(param("99999999999")->AsInteger(), ConvertError);
    EXPECT_THROW(param("2.5.1")->AsFloat(), ConvertError);
    EXPECT_THROW(param("mañana")->AsDateTime(), ConvertError);
    EXPECT_THROW(param("mañana")->AsSQLDateTime(), ConvertError);
    // Dates are read day first, so 13 is an impossible month; the open end does not excuse a bad
    // start.
    EXPECT_THROW(param("01/13/2024..")->AsSQLDateRange(), ConvertError);
}

TEST_F(ProcessParams, BooleanReading)
{
    // Text is trimmed and compared as a whole word, ignoring case: "Sip" is false although it
    // starts with "Si", and "2" is false although it is not zero.
    const struct {
        const char *text;
        bool value;
    } cases[] = {{"Si", true}, {"Sí", true}, {" SÍ ", true}, {"s", true}, {"True", true}, {"TRUE", true}, {" 1", true},
        {"No", false}, {"", false}, {"   ", false}, {"0", false}, {"false", false}, {"Sip", false}, {"2", false}};
    for (const auto &c : cases) {
        TProcessParam *p = param(QString::fromUtf8(c.text));
        EXPECT_EQ(p->AsBoolean(), c.value) << c.text;
        EXPECT_EQ(p->AsSQLBoolean(), c.value ? 1 : 0) << c.text;
    }
}
