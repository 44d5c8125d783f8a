// The sales analyses' rules without a screen: the margin and variation
// tables the statistics print, the statistics tables' own texts, the
// selector's reading of the document's codes and its answer.
#include <gtest/gtest.h>

#include "customers/ConsumedProducts.h"
#include "customers/SalesAnalysis.h"
#include "customers/SalesStatistics.h"
#include "framework/data/fwExceptions.h"
#include "framework/util/fwPriceCalc.h"

namespace talvo::customers {
namespace {

// Calls the functions behind the sales analyses directly and compares their results with literal
// values, without a database or a window. The money helper turns the table texts into Currency, so
// that percentages are compared as exact decimals and not as floating point. The tests go from the
// percentages to the generated SQL and the filter texts, then to the product selector and the
// history key. They share no state and can run in any order.
Currency money(const char *text)
{
    return Currency::parse(QLatin1String(text));
}

TEST(SalesAnalysis, MarginsAndVariationsOfTheStatistics)
{
    // Kind 2 relates the profit to the sales, (100 - 60) / 100 = 40, and kind 1 to the cost, (100
    // - 80) / 80 = 25. Two negative amounts still give 40, as -40 / -100. A zero divisor gives 0
    // instead of an error, and so does kind 0.
    const struct {
        int kind;
        const char *sales;
        const char *cost;
        const char *margin;
    } margins[] = {
        {2, "100", "60", "40"},
        {2, "-100", "-60", "-40"},
        {1, "100", "80", "25"},
        {1, "100", "0", "0"},
        {2, "0", "50", "0"},
        {0, "100", "60", "0"},
    };
    for (const auto &m : margins)
        EXPECT_EQ(MarginPercent(m.kind, money(m.cost), money(m.sales)), money(m.margin))
            << m.kind << " " << m.sales << "/" << m.cost;
    // The change is measured against the comparison: (50 - 100) / 100 = -50. With a comparison of
    // 0 there is nothing to divide by, so sales of 150 count as 100 and no sales at all as 0.
    const struct {
        const char *current;
        const char *comparison;
        const char *variation;
    } variations[] = {
        {"150", "0", "100"},
        {"0", "0", "0"},
        {"50", "100", "-50"},
        {"0", "100", "-100"},
    };
    for (const auto &v : variations)
        EXPECT_EQ(CalcVariationPercent(money(v.current), money(v.comparison)), money(v.variation))
            << v.current << "/" << v.comparison;
}

// The table's literal pieces: two blanks after PERIODO, the "_B" sums, the
// union only when comparing, the grouping of each side.
TEST(SalesAnalysis, TheStatisticsTableOfCustomersAndProducts)
{
    // The text is built for company 3 with a comparison, so the condition after the flag must
    // appear behind the company test.
    const QString customers = SalesStatisticsText(
        CustomerStatisticsSpec(), 3, QStringLiteral(" AND (x)"), true, QStringLiteral(" AND (y)"));
    EXPECT_TRUE(customers.startsWith(QStringLiteral("      SELECT VenCliente,")));
    EXPECT_TRUE(customers.contains(
        QStringLiteral("SUM(CASE PERIODO  WHEN 'ANT' THEN CAL_IMPORTE_NETO_DL ELSE 0 END) AS CAL_IMPORTE_NETO_DL_B")));
    EXPECT_TRUE(customers.contains(QStringLiteral("PERIODO = 'ACT'")));
    EXPECT_TRUE(customers.contains(QStringLiteral("      UNION\r\n")));
    EXPECT_TRUE(customers.contains(QStringLiteral("WHERE AlbaranesVentasCab.Empresa = 3 AND (y)")));
    // Checks the exact end, including blanks and line breaks, so a change of layout also fails
    // here.
    EXPECT_TRUE(customers.endsWith(QStringLiteral("            ) AS ESTADISTICA\r\n      GROUP BY VenCliente\r\n")));
    const QString products = SalesStatisticsText(ProductStatisticsSpec(), 1, QString(), false, QString());
    EXPECT_FALSE(products.contains(QStringLiteral("UNION")));
    EXPECT_TRUE(products.contains(QStringLiteral(
        "SUM((AlbaranesVentasLin.Cantidad - AlbaranesVentasLin.CantAFacturar) ) as CAL_UNIDADES_SIN_CARGO")));
    // The inner query groups by the table's own columns, while the outer one, checked next, groups
    // by the bare column names.
    EXPECT_TRUE(products.contains(QStringLiteral("GROUP BY AlbaranesVentasLin.Empresa, AlbaranesVentasLin.Producto")));
    EXPECT_TRUE(products.endsWith(QStringLiteral("      GROUP BY Empresa, Producto\r\n")));
}

TEST(SalesAnalysis, OptionTextsTheParserRefusesStop)
{
    TfwFieldFilterParser parser;
    // A blank option means no condition and gives an empty text, not a stop.
    EXPECT_EQ(SalesFilterCondition(parser, QStringLiteral("  "), QStringLiteral("T.Fecha"), FilterFieldType::DateTime),
        QString());
    // The text is no date: February has no 31st and a letter follows the year.
    EXPECT_THROW(SalesFilterCondition(
                     parser, QStringLiteral("31/02/2024x"), QStringLiteral("T.Fecha"), FilterFieldType::DateTime),
        EStop);
}

TEST(SalesAnalysis, TheSelectorReadsTheDocumentsCodesAndAnswers)
{
    // The pieces are trimmed, empty ones dropped, repeats removed and the rest sorted: B, A, B, A
    // and two blanks leave A and B.
    EXPECT_EQ(
        DocumentProductCodes(QStringLiteral("B|A| B |A||")), (QStringList {QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_TRUE(DocumentProductCodes(QString()).isEmpty());
    // An answer with nothing selected stops. One selected product answers with its own code, and
    // two answer with the joined list, so the kind tells the receiver how to read the value.
    EXPECT_THROW(ConsumedProductsAnswer(0, QString(), QString()), EStop);
    const TConsumedProductsAnswer one = ConsumedProductsAnswer(1, QStringLiteral("A"), QString());
    EXPECT_EQ(one.kind, QStringLiteral("PK"));
    EXPECT_EQ(one.value, QStringLiteral("A"));
    const TConsumedProductsAnswer many = ConsumedProductsAnswer(2, QStringLiteral("A"), QStringLiteral("A|B"));
    EXPECT_EQ(many.kind, QStringLiteral("MS"));
    EXPECT_EQ(many.value, QStringLiteral("A|B"));
}

TEST(SalesAnalysis, TheHistoryKeyGoesThereAndBack)
{
    TSalesHistoryKey key;
    key.Cliente = QStringLiteral("7");
    key.Periodo = QStringLiteral("01/03/2024..31/03/2024");
    // The last part is left empty on purpose of the check below: the filter must come back with
    // all three parts.
    key.FieldFilters << QStringList {QStringLiteral("AlbaranesVentasCab"), QStringLiteral("Centro"), QString()};
    const TSalesHistoryKey back = TSalesHistoryKey::FromVariant(key.ToVariant(), false);
    EXPECT_EQ(back.Cliente, key.Cliente);
    EXPECT_EQ(back.Periodo, key.Periodo);
    EXPECT_EQ(back.FieldFilters, key.FieldFilters);
    // A bare value is also accepted as a key. The flag decides whether it is read as the product
    // or as the customer, and the number 7 becomes text.
    EXPECT_EQ(TSalesHistoryKey::FromVariant(QStringLiteral("P1"), true).Producto, QStringLiteral("P1"));
    EXPECT_EQ(TSalesHistoryKey::FromVariant(7, false).Cliente, QStringLiteral("7"));
}

} // namespace
} // namespace talvo::customers
