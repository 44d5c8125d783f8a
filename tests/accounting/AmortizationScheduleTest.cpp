// The amortisation schedule of a fixed asset, computed in memory: the rows
// of each method and periodicity against amounts worked out by hand, the
// posted and pending rows, the amounts at a date and a computing error.
#include <gtest/gtest.h>

#include <QTime>
#include <vector>

#include "accounting/kvLDGCuadroAmortizacion.h"
#include "framework/forms/data/fwMemData.h"
#include "platform/core/FormatSettings.h"

namespace talvo {
namespace {

Currency scheduleAmount(const char *text)
{
    return Currency::parse(QString::fromLatin1(text));
}

// Linear 1 200,00 over 4 years at 300,00 a year, monthly, bought on `bought`.
TLDGDatosAmortizacion scheduleLinearAsset(QDate bought, int periodicity = 0)
{
    TLDGDatosAmortizacion d;
    d.Codigo = 7;
    d.Metodo = 0;
    d.Anyos = 4;
    d.Periodicidad = periodicity;
    d.FechaCompra = bought;
    d.ValorCompra = scheduleAmount("1200");
    d.ValorPendiente = scheduleAmount("1200");
    d.MetodoImporte = scheduleAmount("300");
    return d;
}

// One row as "Periodo|Fecha|ValorPendiente|CuotaAmortizada|AmortizacionAcumulada|PorcAcumulado|Pendiente".
QString scheduleRowText(TfwMemoryDataSet &table)
{
    const auto money
        = [&table](const char *name) { return table.FieldByName(QString::fromLatin1(name))->AsCurrency().toString(2); };
    return table.FieldByName(QStringLiteral("Periodo"))->AsString() + u'|'
        + table.FieldByName(QStringLiteral("Fecha"))->AsDateTime().date().toString(QStringLiteral("dd-MM-yyyy")) + u'|'
        + money("ValorPendiente") + u'|' + money("CuotaAmortizada") + u'|' + money("AmortizacionAcumulada") + u'|'
        + money("PorcAcumulado") + u'|' + (table.FieldByName(QStringLiteral("Pendiente"))->AsBoolean() ? u'1' : u'0');
}

QStringList scheduleText(TLDGCuadroAmortizacion &schedule)
{
    QStringList out;
    TfwMemoryDataSet &table = *schedule.Table();
    for (table.First(); !table.Eof(); table.Next())
        out << scheduleRowText(table);
    return out;
}

class AmortizationScheduleTest : public ::testing::Test {
protected:
    void SetUp() override { setFormatSettings(FormatSettings::spanish()); }

    // Computes `d`, failing the test on any message the computation gives.
    QStringList compute(const TLDGDatosAmortizacion &d)
    {
        m_schedule.Ask = [](const TfwRuleNote &note) {
            ADD_FAILURE() << note.Text.toStdString();
            return 0;
        };
        m_schedule.Calculate(d);
        return scheduleText(m_schedule);
    }

    TLDGCuadroAmortizacion m_schedule {nullptr, 2};
};

// Whole schedules short enough to read in full.
TEST_F(AmortizationScheduleTest, WholeSchedules)
{
    TLDGDatosAmortizacion annualJanuary = scheduleLinearAsset(QDate(2023, 1, 1), 2);
    TLDGDatosAmortizacion annualMarch = scheduleLinearAsset(QDate(2023, 3, 16), 2);
    // 800 to amortise from 1 January 2025 of a purchase of 1 000 (200 already amortised).
    TLDGDatosAmortizacion adjusted = scheduleLinearAsset(QDate(2022, 1, 1), 2);
    adjusted.ValorCompra = scheduleAmount("1000");
    adjusted.ValorAjuste = scheduleAmount("800");
    adjusted.FechaAjuste = QDate(2025, 1, 1);
    adjusted.MetodoImporte = scheduleAmount("200");
    // 600 a year: 50 a month exhausts the value after 24 months.
    TLDGDatosAmortizacion exhausted = scheduleLinearAsset(QDate(2023, 1, 1));
    exhausted.MetodoImporte = scheduleAmount("600");
    const struct {
        const char *name;
        TLDGDatosAmortizacion asset;
        QStringList rows;
    } cases[] = {
        // D = 0,821 (300 / 365 truncated); the first year is D × 365, not 300.
        {"annual from 1 January", annualJanuary,
            {"2023|31-12-2023|1200.00|299.67|299.67|24.97|1", "2024|31-12-2024|900.33|300.00|599.67|49.97|1",
                "2025|31-12-2025|600.33|300.00|899.67|74.97|1", "2026|31-12-2026|300.33|300.33|1200.00|100.00|1"}},
        // Five years; the first covers 291 days at D.
        {"annual from 16 March", annualMarch,
            {"2023|31-12-2023|1200.00|238.91|238.91|19.91|1", "2024|31-12-2024|961.09|300.00|538.91|44.91|1",
                "2025|31-12-2025|661.09|300.00|838.91|69.91|1", "2026|31-12-2026|361.09|300.00|1138.91|94.91|1",
                "2027|31-12-2027|61.09|61.09|1200.00|100.00|1"}},
        // The accumulated amount counts on from 200; the percentage is over 800.
        // D = 0,547 (200 / 365 truncated).
        {"adjustment", adjusted,
            {"2025|31-12-2025|800.00|199.66|399.66|49.96|1", "2026|31-12-2026|600.34|200.00|599.66|74.96|1",
                "2027|31-12-2027|400.34|200.00|799.66|99.96|1", "2028|31-12-2028|200.34|200.34|1000.00|125.00|1"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(compute(c.asset), c.rows);
    }
    // A value exhausted before the last period: one more row of 0 ends it.
    const QStringList rows = compute(exhausted);
    ASSERT_EQ(rows.size(), 25);
    EXPECT_EQ(rows.at(23), QStringLiteral("2024 - dic|31-12-2024|50.00|50.00|1200.00|100.00|1"));
    EXPECT_EQ(rows.at(24), QStringLiteral("2025 - ene|31-01-2025|0.00|0.00|1200.00|100.00|1"));
}

// Long schedules: the number of rows and the rows that tell the rule.
TEST_F(AmortizationScheduleTest, MonthlyAndQuarterlyRows)
{
    // 20 % of the pending value: the yearly amount at period 0 (200,00: D =
    // 0,547, 16 days 8,75), again at period 1 (991,25 → 198,25, 16,52 a
    // month) and at the first period of 2024 (842,57 → 168,51, 14,04).
    TLDGDatosAmortizacion pendingPercent = scheduleLinearAsset(QDate(2023, 3, 16));
    pendingPercent.Metodo = 1;
    pendingPercent.ValorCompra = scheduleAmount("1000");
    pendingPercent.MetodoImporte = scheduleAmount("20");
    const struct {
        const char *name;
        TLDGDatosAmortizacion asset;
        int count;
        std::vector<std::pair<int, const char *>> rows; // index (from the end when negative), text
    } cases[] = {
        {"monthly from 1 January", scheduleLinearAsset(QDate(2023, 1, 1)), 48,
            {{0, "2023 - ene|31-01-2023|1200.00|25.00|25.00|2.08|1"},
                {1, "2023 - feb|28-02-2023|1175.00|25.00|50.00|4.17|1"},
                {-1, "2026 - dic|31-12-2026|25.00|25.00|1200.00|100.00|1"}}},
        // D = 0,821, 16 days: 13,14; the 49th row would go negative and ends it.
        {"monthly from 16 March", scheduleLinearAsset(QDate(2023, 3, 16)), 49,
            {{0, "2023 - mar|31-03-2023|1200.00|13.14|13.14|1.10|1"},
                {1, "2023 - abr|30-04-2023|1186.86|25.00|38.14|3.18|1"},
                {-2, "2027 - feb|28-02-2027|36.86|25.00|1188.14|99.01|1"},
                {-1, "2027 - mar|31-03-2027|11.86|11.86|1200.00|100.00|1"}}},
        // The first quarter is March alone.
        {"quarterly from 16 March", scheduleLinearAsset(QDate(2023, 3, 16), 1), 17,
            {{0, "2023 - mar|31-03-2023|1200.00|13.14|13.14|1.10|1"},
                {1, "2023 - jun|30-06-2023|1186.86|75.00|88.14|7.35|1"},
                {3, "2023 - dic|31-12-2023|1036.86|75.00|238.14|19.85|1"},
                {-1, "2027 - mar|31-03-2027|61.86|61.86|1200.00|100.00|1"}}},
        // From 16 February: its 13 days and March's whole month.
        {"quarterly from 16 February", scheduleLinearAsset(QDate(2023, 2, 16), 1), 17,
            {{0, "2023 - mar|31-03-2023|1200.00|35.67|35.67|2.97|1"}}},
        // 2024 has 366 days: D = 0,819, 16 days 13,10.
        {"leap year", scheduleLinearAsset(QDate(2024, 3, 16)), 49,
            {{0, "2024 - mar|31-03-2024|1200.00|13.10|13.10|1.09|1"},
                {-1, "2028 - mar|31-03-2028|11.90|11.90|1200.00|100.00|1"}}},
        {"% of the pending value", pendingPercent, 60,
            {{0, "2023 - mar|31-03-2023|1000.00|8.75|8.75|0.88|1"},
                {1, "2023 - abr|30-04-2023|991.25|16.52|25.27|2.53|1"},
                {9, "2023 - dic|31-12-2023|859.09|16.52|157.43|15.74|1"},
                {10, "2024 - ene|31-01-2024|842.57|14.04|171.47|17.15|1"},
                {11, "2024 - feb|29-02-2024|828.53|14.04|185.51|18.55|1"}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList rows = compute(c.asset);
        ASSERT_EQ(rows.size(), c.count);
        for (const auto &[index, text] : c.rows)
            EXPECT_EQ(rows.at(index < 0 ? rows.size() + index : index), QString::fromUtf8(text));
    }
}

// No method, no base or no date: no rows and no message.
TEST_F(AmortizationScheduleTest, EmptySchedules)
{
    TLDGDatosAmortizacion notAmortised = scheduleLinearAsset(QDate(2023, 1, 1));
    notAmortised.Metodo = 5;
    TLDGDatosAmortizacion noBase = scheduleLinearAsset(QDate(2023, 1, 1));
    noBase.ValorCompra = Currency();
    TLDGDatosAmortizacion negativeBase = scheduleLinearAsset(QDate(2023, 1, 1));
    negativeBase.ValorCompra = scheduleAmount("-10");
    TLDGDatosAmortizacion noDate = scheduleLinearAsset(QDate());
    for (const TLDGDatosAmortizacion &d : {notAmortised, noBase, negativeBase, noDate}) {
        compute(scheduleLinearAsset(QDate(2023, 1, 1)));
        EXPECT_TRUE(compute(d).isEmpty());
        EXPECT_TRUE(m_schedule.LastError().isEmpty());
        Currency pending, accumulated, amortised = scheduleAmount("1");
        m_schedule.AmountsAtDate(QDateTime(QDate(2024, 6, 1), QTime(0, 0)), pending, accumulated, amortised);
        EXPECT_EQ(pending, Currency());
        EXPECT_EQ(accumulated, Currency());
        EXPECT_EQ(amortised, Currency());
    }
}

// Rows up to the last posted date are posted; the first pending row is found,
// or the last row when every row is posted.
TEST_F(AmortizationScheduleTest, PostedRowsAndFirstPending)
{
    TLDGDatosAmortizacion d = scheduleLinearAsset(QDate(2023, 3, 16));
    d.UltimaFechaAmort = QDate(2023, 4, 30);
    const QStringList rows = compute(d);
    EXPECT_TRUE(rows.at(0).endsWith(QStringLiteral("|0")));
    EXPECT_TRUE(rows.at(1).endsWith(QStringLiteral("|0")));
    EXPECT_TRUE(rows.at(2).endsWith(QStringLiteral("|1")));
    m_schedule.GoToFirstPending();
    EXPECT_EQ(m_schedule.CurrentFecha(), QDate(2023, 5, 31));
    EXPECT_EQ(m_schedule.CurrentCuota(), scheduleAmount("25"));
    EXPECT_EQ(m_schedule.CurrentValorPendiente(), scheduleAmount("1161.86"));
    EXPECT_TRUE(m_schedule.CurrentPendiente());

    d.UltimaFechaAmort = QDate(2030, 1, 1);
    compute(d);
    m_schedule.GoToFirstPending();
    EXPECT_TRUE(m_schedule.Table()->Eof());
    EXPECT_EQ(m_schedule.CurrentFecha(), QDate(2027, 3, 31));
    EXPECT_FALSE(m_schedule.CurrentPendiente());
}

// The amounts at a date inside a period, inside the last one, after it,
// and on a schedule with an adjustment.
TEST_F(AmortizationScheduleTest, AmountsAtDate)
{
    TLDGDatosAmortizacion adjusted = scheduleLinearAsset(QDate(2022, 1, 1), 2);
    adjusted.ValorCompra = scheduleAmount("1000");
    adjusted.ValorAjuste = scheduleAmount("800");
    adjusted.FechaAjuste = QDate(2025, 1, 1);
    adjusted.MetodoImporte = scheduleAmount("200");
    const auto at = [](int y, int m, int d, int hour = 0) { return QDateTime(QDate(y, m, d), QTime(hour, 0)); };
    const struct {
        const char *name;
        TLDGDatosAmortizacion asset;
        QDateTime date;
        const char *pending;
        const char *accumulated;
        const char *amortised;
    } cases[] = {
        {"inside March", scheduleLinearAsset(QDate(2023, 1, 1)), at(2023, 3, 15), "1125", "75", "75"},
        {"on March's end", scheduleLinearAsset(QDate(2023, 1, 1)), at(2023, 3, 31), "1125", "75", "75"},
        {"in the day after March's end", scheduleLinearAsset(QDate(2023, 3, 16)), at(2023, 3, 31, 10), "1161.86",
            "38.14", "38.14"},
        {"inside the last period", scheduleLinearAsset(QDate(2023, 1, 1)), at(2026, 12, 15), "0", "1200", "0"},
        {"after the last period", scheduleLinearAsset(QDate(2023, 1, 1)), at(2027, 6, 1), "0", "1200", "0"},
        {"before the first period", scheduleLinearAsset(QDate(2023, 1, 1)), at(2020, 1, 1), "1175", "25", "25"},
        {"adjustment", adjusted, at(2025, 6, 1), "600.34", "399.66", "199.66"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        compute(c.asset);
        const TLDGImportesAFecha got = m_schedule.AmountsAtDate(c.date);
        EXPECT_EQ(got.Pendiente, scheduleAmount(c.pending));
        EXPECT_EQ(got.Acumulado, scheduleAmount(c.accumulated));
        EXPECT_EQ(got.Amortizado, scheduleAmount(c.amortised));
    }
}

// A computing error is shown once, as information, with the asset's code;
// the rows computed before it stay.
TEST_F(AmortizationScheduleTest, ComputingErrorKeepsRows)
{
    // Increasing: the second year's amount (2 × 5·10^14) does not fit.
    TLDGDatosAmortizacion d = scheduleLinearAsset(QDate(2023, 1, 1));
    d.Metodo = 3;
    d.ValorCompra = scheduleAmount("900000000000000");
    d.MetodoImporte = scheduleAmount("500000000000000");
    QList<TfwRuleNote> notes;
    m_schedule.Ask = [&notes](const TfwRuleNote &note) {
        notes << note;
        return 1;
    };
    m_schedule.Calculate(d);
    ASSERT_EQ(notes.size(), 1);
    EXPECT_EQ(notes.at(0).Look, TfwRuleLook::Information);
    EXPECT_TRUE(notes.at(0).Text.startsWith(QStringLiteral("Error Calculando Cuadro Amortización Código: 7\n\n")))
        << notes.at(0).Text.toStdString();
    EXPECT_FALSE(m_schedule.LastError().isEmpty());
    EXPECT_EQ(m_schedule.RowCount(), 12);
    EXPECT_EQ(m_schedule.CurrentFecha(), QDate(2023, 1, 31));
}

// The user cannot delete a row.
TEST_F(AmortizationScheduleTest, RowsCannotBeDeleted)
{
    compute(scheduleLinearAsset(QDate(2023, 1, 1), 2));
    try {
        m_schedule.Table()->Delete();
    } catch (...) {
    }
    EXPECT_EQ(m_schedule.RowCount(), 4);
}

} // namespace
} // namespace talvo
