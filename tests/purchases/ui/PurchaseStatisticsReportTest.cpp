// The purchase statistics by period offscreen on a database: a month run
// with the year-before comparison, the cap on the number of periods and the
// week keys the server gives around New Year (SQL Server's, weeks from
// Monday).
#include "framework/data/fwProcess.h"
#include "framework/data/fwContext.h"
#include "framework/util/fwModuleOpener.h"
#include "reports/ReportEngine.h"
#include "purchases/kvPV505.h"
#include "purchases/ui/PurchaseWindows.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/support/LineReportScreen.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/PurchaseBuilders.h"

namespace talvo::purchases {
namespace {

class PurchaseStatisticsReportTest
    : public test::AreaWindowTest<PurchaseStatisticsReportTest, RegisterPurchaseWindows> {
protected:
    static void SetUpTestSuite()
    {
        OpenAreaDatabase(QStringLiteral("purchase_statistics"));
        test::writeCompany(*s_db, test::FxMasterCompany {});
    }
    void SetUp() override
    {
        test::AreaWindowTest<PurchaseStatisticsReportTest, RegisterPurchaseWindows>::SetUp();
        s_db->clearTables({QStringLiteral("AlbaranesComprasLin"), QStringLiteral("AlbaranesComprasCab"),
            QStringLiteral("Movimientos"), QStringLiteral("ProductosStocks")});
    }
    // One note of `fecha` with one line of `producto` and `unidades`.
    static void note(const QString &numero, const QDate &fecha, const char *producto, const char *unidades)
    {
        test::FxPurchaseHeader h;
        h.numero = numero;
        h.fecha = fecha;
        test::FxPurchaseLine l;
        l.producto = QLatin1String(producto);
        l.unidades = QLatin1String(unidades);
        test::writePurchaseDocument(*s_db, h, {l});
    }
    static std::unique_ptr<TqrEstadistica> report(int intervalo, int comparativo, const QString &periodo = QString())
    {
        auto r = std::make_unique<TqrEstadistica>(SessionContext());
        r->Options()->FindField(QStringLiteral("IntervaloPeriodos"))->SetValue(intervalo);
        r->Options()->FindField(QStringLiteral("Comparativo"))->SetValue(comparativo);
        r->Options()->FindField(QStringLiteral("PeriodoActual"))->SetValue(periodo);
        r->DesignColumns()->clear();
        r->DesignColumns()->Add(QStringLiteral("Producto"), QStringLiteral("AlbaranesComprasLin"));
        r->DesignColumns()->Add(QStringLiteral("_TotalUnidades"))->Total = true;
        return r;
    }
};

TEST_F(PurchaseStatisticsReportTest, MonthsWithTheYearBefore)
{
    note(QStringLiteral("N1"), QDate(2025, 3, 10), "P1", "4");
    note(QStringLiteral("N2"), QDate(2026, 3, 2), "P1", "6");
    note(QStringLiteral("N3"), QDate(2026, 4, 20), "P1", "2");
    note(QStringLiteral("N4"), QDate(2026, 3, 15), "P2", "5");
    note(QStringLiteral("N5"), QDate(2026, 6, 1), "P2", "99"); // outside the range
    auto r = report(2, 1, QStringLiteral("01/03/2026..30/04/2026"));
    test::ScreenViewer viewer;
    r->Run();
    ASSERT_EQ(viewer.shown, 1);
    EXPECT_EQ(r->PeriodKeys(), (QStringList {QStringLiteral("2026/ 3"), QStringLiteral("2026/ 4")}));
    // Product, "Total", "(Ant) Total", "% Desvio", then each month and the
    // same month a year before. "% Desvio" is 100 when the year before has
    // nothing; the total band's comes from the band's own sums.
    EXPECT_EQ(test::screenRows(*r->LineReport()),
        (QStringList {QStringLiteral("P1|8|4|100|6|4|2|0"), QStringLiteral("P2|5|0|100|5|0|0|0"),
            QStringLiteral("B:TOTALES (2)||13|4|225|11|4|2|0")}));
}

TEST_F(PurchaseStatisticsReportTest, DaysOverAYearStopAt159Periods)
{
    int n = 0;
    for (QDate d(2025, 1, 1); d.year() == 2025; d = d.addDays(1))
        note(QStringLiteral("D%1").arg(++n), d, "P1", "1");
    auto r = report(0, 0);
    test::ScreenViewer viewer;
    r->Run();
    const QStringList keys = r->PeriodKeys();
    ASSERT_EQ(keys.size(), TqrEstadistica::MaxPeriods);
    EXPECT_EQ(keys.first(), QStringLiteral("2025/ 1/ 1"));
    EXPECT_EQ(keys.last(), QStringLiteral("2025/ 6/ 8"));
}

// A cell opens the history of its key and period with the report's other
// filters, so that it lists what the cell counted; the supplier, product and
// date filters are the cell's own.
TEST_F(PurchaseStatisticsReportTest, ADrillDownTakesTheOtherFilters)
{
    note(QStringLiteral("N1"), QDate(2026, 3, 2), "P1", "6");
    auto r = report(2, 0, QStringLiteral("01/03/2026..30/04/2026"));
    test::ScreenViewer viewer;
    r->Run();
    ASSERT_EQ(r->PeriodKeys(), QStringList {QStringLiteral("2026/ 3")});
    // The filters a user would have set; the cell's range is the run's.
    const auto filter = [&r](const char *table, const char *field, const char *expression) {
        r->Filters()->Add(QLatin1String(table), QLatin1String(field))->Expression = QLatin1String(expression);
    };
    filter("AlbaranesComprasCab", "Almacen", "A2");
    filter("Productos", "Categoria", "CAT1");
    filter("AlbaranesComprasLin", "Producto", "P*");
    filter("AlbaranesComprasCab", "ComProveedor", "7");
    filter("Proveedores", "Nombre", "");
    const QList<QStringList> others {
        {QStringLiteral("AlbaranesComprasCab"), QStringLiteral("Almacen"), QStringLiteral("A2")},
        {QStringLiteral("Productos"), QStringLiteral("Categoria"), QStringLiteral("CAT1")}};

    products::TPurchaseHistoryKey key = r->DrillDownKey(QStringLiteral("2026/ 3"), QStringLiteral("P1"));
    EXPECT_EQ(key.Producto, QStringLiteral("P1"));
    EXPECT_EQ(key.Fecha, QStringLiteral("01-03-2026..31-03-2026"));
    EXPECT_EQ(key.FieldFilters, others);

    QStringList opened;
    QVariant openedKey;
    const TfwModuleWindowOpener previous
        = SetModuleWindowOpener([&](const QString &className, const QVariant &k, bool modal) {
              opened << className + (modal ? QStringLiteral(" modal") : QString());
              openedKey = k;
              return QVariant();
          });
    reports::TLineReport engine;
    reports::TLineReportCol &march = engine.AddColumn();
    march.Name = QStringLiteral("2026/ 3");
    r->DoDrillDown(&march, nullptr, QStringLiteral("P1"));
    EXPECT_EQ(opened, QStringList {QStringLiteral("TkvPR002HC modal")});
    EXPECT_EQ(products::TPurchaseHistoryKey::FromVariant(openedKey, true).FieldFilters, others);
    r->SetBySupplier(true);
    r->DoDrillDown(nullptr, nullptr, QStringLiteral("x"));
    SetModuleWindowOpener(previous);
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[1], QStringLiteral("TkvPV002H modal"));
    key = products::TPurchaseHistoryKey::FromVariant(openedKey, false);
    EXPECT_EQ(key.Proveedor, QStringLiteral("0"));
    EXPECT_EQ(key.Fecha, QStringLiteral("01-03-2026..30-04-2026"));
    EXPECT_EQ(key.FieldFilters, others);
}

// SQL Server's DATEPART(wk) under SET DATEFIRST 1: week 1 holds 1 January,
// weeks begin on Monday.
TEST_F(PurchaseStatisticsReportTest, WeekKeysAroundNewYearAreSqlServers)
{
    const struct {
        QDate date;
        const char *key;
    } days[] = {
        {QDate(2023, 1, 1), "2023/ 1"},
        {QDate(2023, 1, 2), "2023/ 2"},
        {QDate(2024, 12, 30), "2024/53"},
        {QDate(2025, 1, 1), "2025/ 1"},
        {QDate(2025, 1, 5), "2025/ 1"},
        {QDate(2025, 1, 6), "2025/ 2"},
    };
    int n = 0;
    QStringList expected;
    for (const auto &d : days) {
        note(QStringLiteral("W%1").arg(++n), d.date, "P1", "1");
        expected << QLatin1String(d.key);
    }
    expected.removeDuplicates();
    auto r = report(1, 0);
    test::ScreenViewer viewer;
    r->Run();
    EXPECT_EQ(r->PeriodKeys(), expected);
}

} // namespace
} // namespace talvo::purchases
