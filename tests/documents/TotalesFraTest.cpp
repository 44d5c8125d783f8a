/*
 * Checks how a document's totals are built from its lines: amounts are grouped by VAT type, taxed
 * and rounded per group, then adjusted by financing, withholding and commissions. The tests feed a
 * TTotalesFra in the way a document does, adding each line to the running sums and to the VAT
 * groups in Bases, and then ask for taxes and totals. Since the sums and the groups are filled
 * separately, a caller has to keep both in step. Expected figures are decimal text, worked out by
 * hand to show where rounding takes place.
 */
#include "documents/TotalesFra.h"

#include <gtest/gtest.h>
#include <vector>

#include "platform/core/MessageError.h"
#include "tests/support/CurrencyLiteral.h"

using namespace talvo;

namespace {

using testsupport::C;

// One document line for addLines: VAT type, base, VAT and surcharge percentages, and the amount
// with VAT.
struct Line {
    const char *type;
    const char *base;
    const char *vat;
    const char *re;
    const char *gross;
};

// Adds lines as a document does: their sums and their VAT groups.
void addLines(TTotalesFra &t, const std::vector<Line> &lines)
{
    // NetAmount and GrossAmount are the caller's to add up; AddBase fills the VAT groups. Leaving
    // out either part would give totals that disagree with the groups.
    for (const Line &l : lines) {
        t.NetAmount += C(l.base);
        t.GrossAmount += C(l.gross);
        // A fatal assertion leaves just this helper, not the test that called it, so after a
        // refused base the test goes on with the lines added so far.
        ASSERT_TRUE(t.Bases.AddBase(QString::fromLatin1(l.type), false, C(l.base), C(l.vat), C(l.re), C(l.gross)));
    }
}

TEST(TotalesFra, ThreeVatGroupsKeepTheirOrderAndRoundEachTax)
{
    TTotalesFra t;
    t.SetDecimals(2);
    addLines(t,
        {
            {"GENERAL", "60", "21", "5.2", "75.72"},
            {"REDUCIDO", "50.5", "10", "0", "55.55"},
            {"GENERAL", "40", "21", "5.2", "50.48"},
            {"SUPER", "33.33", "4", "0", "34.66"},
        });
    // Four lines make three groups: the second GENERAL line joins the first, 60 + 40 = 100, and
    // the group stays in first place.
    ASSERT_EQ(t.Bases.Count(), 3);
    const char *codes[] = {"GENERAL", "REDUCIDO", "SUPER"};
    const char *vat[] = {"21", "5.05", "1.33"};
    const char *re[] = {"5.2", "0", "0"};
    // Each tax is rounded in its group before the sum: 33.33 at 4 % is 1.3332, so 1.33, and 21 +
    // 5.05 + 1.33 + 5.2 = 32.58. The total adds this to the net 183.83, which gives 216.41.
    EXPECT_EQ(t.GetTaxTotal(), C("32.58"));
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(codes[i]);
        EXPECT_EQ(t.Bases.GetItem(i).Codigo, QString::fromLatin1(codes[i]));
        EXPECT_EQ(t.Bases.GetItem(i).CuotaIVA, C(vat[i]));
        EXPECT_EQ(t.Bases.GetItem(i).CuotaRE, C(re[i]));
    }
    EXPECT_EQ(t.Bases.GetItem(0).Base, C("100"));
    EXPECT_EQ(t.GetTotal(), C("216.41"));
    // A second calculation finds the same figures.
    EXPECT_EQ(t.GetTotal(), C("216.41"));
}

TEST(TotalesFra, AddBaseOfOtherPercentagesAddsNothing)
{
    TBasesIVAFra bases;
    ASSERT_TRUE(bases.AddBase("GENERAL", false, C("100"), C("21"), C("0"), C("121")));
    // A group has one pair of percentages. The same code at another VAT rate is refused with
    // false, and neither base nor gross amount is added.
    EXPECT_FALSE(bases.AddBase("GENERAL", false, C("50"), C("10"), C("0"), C("55")));
    // Here the surcharge differs. The refusal also shows that codes match whatever their case;
    // otherwise "general" would have opened a second group.
    EXPECT_FALSE(bases.AddBase("general", false, C("50"), C("21"), C("5.2"), C("63.1")));
    ASSERT_EQ(bases.Count(), 1);
    EXPECT_EQ(bases.GetItem(0).Base, C("100"));
    EXPECT_EQ(bases.GetItem(0).ImporteConIVA, C("121"));
}

TEST(TotalesFra, FinancingLowersTheBasesOrAddsABaseWithoutVat)
{
    struct Case {
        const char *percent;
        const char *amount;
        const char *taxes;
        const char *total;
    };
    // With 2 % off, the taxes are 98 x 21 % = 20.58 and 49 x 10 % = 4.90, together 25.48, and the
    // total is 150 - 3 + 25.48 = 172.48. A charge leaves the taxes at 21 + 5 = 26 and adds its 3
    // to the total.
    const Case cases[] = {
        // 2 % off 100 and 50: taxed bases 98 and 49.
        {"2", "3", "25.48", "172.48"},
        // A 2 % charge: an extra base of 3 without VAT.
        {"-2", "-3", "26", "179"},
        {"0", "0", "26", "176"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.percent);
        TTotalesFra t;
        addLines(t, {{"GENERAL", "100", "21", "0", "121"}, {"REDUCIDO", "50", "10", "0", "55"}});
        t.SetFinancing(C(c.percent));
        EXPECT_EQ(t.FinancingPercent(), C(c.percent));
        // The sign follows the percentage: a discount is a positive amount, a charge a negative
        // one.
        EXPECT_EQ(t.FinancingAmount(), C(c.amount));
        EXPECT_EQ(t.GetTaxTotal(), C(c.taxes));
        EXPECT_EQ(t.GetTotal(), C(c.total));
    }
    TTotalesFra charge;
    addLines(charge, {{"GENERAL", "100", "21", "0", "121"}});
    charge.SetFinancing(C("-2"));
    // The charge's extra base is looked for after the taxes have been calculated. It comes behind
    // the document's own group, with an empty type and no VAT.
    charge.CalculateTaxes();
    ASSERT_EQ(charge.Bases.Count(), 2);
    EXPECT_EQ(charge.Bases.GetItem(1).Codigo, QString());
    EXPECT_EQ(charge.Bases.GetItem(1).BaseImponible, C("2"));
    EXPECT_EQ(charge.Bases.GetItem(1).CuotaIVA, C("0"));
}

TEST(TotalesFra, AChargeCannotShareTheBaseOfATaxedGroupWithoutType)
{
    TTotalesFra t;
    // The charge needs a base with an empty type at 0 %. This line already holds the empty type at
    // 21 %, and one type cannot carry two rates.
    addLines(t, {{"", "100", "21", "0", "121"}});
    try {
        t.SetFinancing(C("-2"));
        ADD_FAILURE() << "no refusal";
    } catch (const MessageError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Error al crear la base del IVA para la Financiación"));
    }
    // After the refusal the object is still usable: no financing stays behind, and the total is
    // that of the line alone.
    EXPECT_EQ(t.FinancingAmount(), C("0"));
    EXPECT_EQ(t.GetTotal(), C("121"));
}

TEST(TotalesFra, WithholdingOnBasesOrAlsoOnTaxes)
{
    struct Case {
        int onTaxes;
        const char *retention;
        const char *total;
    };
    const Case cases[] = {
        {0, "157.5", "1152.5"}, // 15 % of 1000 + 50 (the exempt group stays out)
        {1, "189", "1121"}, // 15 % of 1210 + 50
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.onTaxes);
        TTotalesFra t;
        // The lookup tells whether a VAT type is subject to withholding. It is in place before the
        // first base is added, and EXENTO is the one code it turns down.
        t.Bases.SetRetentionLookup([](const QString &code) { return code != QLatin1String("EXENTO"); });
        // The sum is set by hand, as addLines is not used here: 1000 + 50 + 50. It includes the
        // exempt 50, which counts for the total though not for the withholding.
        t.NetAmount = C("1100");
        ASSERT_TRUE(t.Bases.AddBase("GENERAL", true, C("1000"), C("21"), C("0"), C("1210")));
        ASSERT_TRUE(t.Bases.AddBase("EXENTO", true, C("50"), C("0"), C("0"), C("50")));
        // Added without checking the type: subject.
        ASSERT_TRUE(t.Bases.AddBase("SUPER", false, C("50"), C("0"), C("0"), C("50")));
        t.SetRetentionPercent(C("15"));
        t.RetentionOnTaxes = c.onTaxes;
        EXPECT_EQ(t.GetRetention(), C(c.retention));
        // The withholding comes off after the taxes: 1100 + 210 - 157.5 = 1152.5, or 1100 + 210 -
        // 189 = 1121 when it is also taken on the taxes.
        EXPECT_EQ(t.GetTotal(), C(c.total));
    }
}

TEST(TotalesFra, PricesWithVatAddUpToTheAmountsWithVat)
{
    struct Case {
        const char *name;
        std::vector<Line> lines;
        const char *base;
        const char *taxes;
        const char *total;
    };
    // With VAT included, the base is worked back from the group's gross amount. Two lines of 10
    // make 20, and 20 / 1.21 rounds to 16.53, not to the 16.52 that the two line bases add up to;
    // the tax is the remaining 3.47, so the total is exactly 20.
    const Case cases[] = {
        {"exact", {{"GENERAL", "100", "21", "0", "121"}}, "100", "21", "121"},
        {"rounded base", {{"GENERAL", "8.26", "21", "0", "10"}, {"GENERAL", "8.26", "21", "0", "10"}}, "16.53", "3.47",
            "20"},
        {"with surcharge", {{"GENERAL", "100", "21", "5.2", "126.2"}}, "100", "26.2", "126.2"},
        {"two groups", {{"GENERAL", "8.26", "21", "0", "10"}, {"REDUCIDO", "9.09", "10", "0", "10"}}, "17.35", "2.65",
            "20"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TTotalesFra t;
        t.PricesIncludeVAT = true;
        addLines(t, c.lines);
        EXPECT_EQ(t.GetTaxTotal(), C(c.taxes));
        Currency bases;
        for (int i = 0; i < t.Bases.Count(); ++i)
            bases += t.Bases.GetItem(i).BaseImponible;
        EXPECT_EQ(bases, C(c.base));
        EXPECT_EQ(t.GetTotal(), C(c.total));
    }
}

TEST(TotalesFra, CommissionsGroupByAgentAndPercentage)
{
    // Hides the Line of VAT groups declared above; here a line is an agent, a base and a
    // commission percentage.
    struct Line {
        const char *agent, *base, *percent;
    };
    struct Group {
        const char *agent, *base, *percent, *amount;
    };
    const struct Case {
        const char *name;
        QList<Line> lines;
        QList<Group> groups;
        const char *total;
    } cases[] = {
        {"same agent and percentage, any case", {{"V1", "100", "5"}, {"v1", "50", "5"}}, {{"V1", "150", "5", "7.5"}},
            "7.5"},
        {"the amount is rounded once per group", {{"V2", "33.33", "3"}}, {{"V2", "33.33", "3", "1"}}, "1"}, // 0.9999
        {"one agent at two percentages", {{"V7", "100", "3"}, {"V7", "38.24", "3"}, {"V7", "80", "5"}},
            {{"V7", "138.24", "3", "4.15"}, {"V7", "80", "5", "4"}}, "8.15"},
        {"two agents keep their first-seen order", {{"V2", "10", "5"}, {"V1", "20", "5"}, {"V2", "30", "5"}},
            {{"V2", "40", "5", "2"}, {"V1", "20", "5", "1"}}, "3"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TTotalesFra t;
        for (const Line &l : c.lines)
            t.Commissions.Add(QLatin1String(l.agent), C(l.base), C(l.percent));
        // A group is an agent, compared without regard to case, together with a percentage. The
        // first spelling seen is kept, so "V1" followed by "v1" is listed as "V1".
        ASSERT_EQ(t.Commissions.Count(), c.groups.size());
        for (int i = 0; i < c.groups.size(); ++i) {
            const TComision &g = t.Commissions.GetItem(i);
            EXPECT_EQ(g.Vendedor, QLatin1String(c.groups[i].agent));
            EXPECT_EQ(g.Base, C(c.groups[i].base));
            EXPECT_EQ(g.PorcComision, C(c.groups[i].percent));
            // The amount is rounded to the decimals passed in, after the bases are summed: 138.24
            // at 3 % is 4.1472, so 4.15.
            EXPECT_EQ(g.GetAmount(2), C(c.groups[i].amount));
        }
        EXPECT_EQ(t.GetCommissionTotal(), C(c.total));
    }
}

TEST(TotalesFra, ClearForgetsEverything)
{
    TTotalesFra t;
    addLines(t, {{"GENERAL", "100", "21", "0", "121"}});
    // Outlays, withholding, financing and commissions are all set before Clear, so that a value
    // left over from one of them would show in the figures below.
    t.OutlaysAmount = C("5");
    t.SetRetentionPercent(C("15"));
    t.SetFinancing(C("2"));
    t.Commissions.Add("V1", C("100"), C("5"));
    t.Clear();
    EXPECT_EQ(t.Bases.Count(), 0);
    EXPECT_EQ(t.GetTotal(), C("0"));
    EXPECT_EQ(t.GetCommissionTotal(), C("0"));
    EXPECT_EQ(t.RetentionPercent(), C("0"));
}

} // namespace
