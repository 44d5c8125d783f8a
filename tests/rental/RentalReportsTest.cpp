// The rental listings and reports: what they compute per row without a
// database (inventory split and costs, running balances, drill-down
// targets, period slots), then on PostgreSQL the inventory at the end of a
// day, the revisions due, the contract day counts, the movement history's
// balances, the profitability, the statistics by months, days and weeks,
// and the product search over awkward texts.
#include <QDate>
#include <QRegularExpression>

#include "framework/data/fwDBQuery.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/util/fwModuleOpener.h"
#include "reports/PeriodColumns.h"
#include "rental/RentalReports.h"
#include "rental/RentalRules.h"
#include "rental/RentalStatistics.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/LineReportScreen.h"

namespace talvo::rental {
namespace {

using reports::TLineSummaryLevel;
using reports::TPeriodInterval;

// Amounts are written as text so that they are parsed as decimals and do not pass through a binary
// float.
Currency cur(const char *text)
{
    return Currency::parse(QLatin1String(text));
}

// ---- without a database

TEST(RentalInventoryRules, SplitAndCostsOfOneProduct)
{
    // Each row is origin, signed units, amount. Origins follow the cases: 0 purchase, 2 rental, 3
    // repair, 4 transfer, 6 revision. A purchase costs its average times the stock: 1000 / 2 x 3 =
    // 1500 in the first case. Units out on rental, at repair or in revision are still owned, so 4
    // bought with 2 rented and 1 at repair stay a stock of 4.
    const struct {
        const char *name;
        QList<TRentalStockRow> rows;
        const char *stock, *alquilado, *reparacion, *revision, *compra, *costeReparacion;
    } cases[] {
        {"two bought for 1000, a transfer in: stock 3 costs 1500",
            {{0, cur("2"), cur("1000")}, {4, cur("1"), cur("0")}}, "3", "0", "0", "0", "1500", "0"},
        {"rented and at repair stay in stock",
            {{0, cur("4"), cur("400")}, {2, cur("-2"), cur("0")}, {3, cur("-1"), cur("50")}}, "4", "2", "1", "0", "400",
            "50"},
        {"a revision counts apart", {{0, cur("1"), cur("10")}, {6, cur("-1"), cur("5")}}, "1", "0", "0", "1", "10",
            "0"},
        {"no purchases: no purchase cost", {{4, cur("2"), cur("0")}}, "2", "0", "0", "0", "0", "0"},
        {"no stock: no repair cost", {{0, cur("1"), cur("100")}, {1, cur("-1"), cur("0")}, {3, cur("0"), cur("30")}},
            "0", "0", "0", "0", "0", "0"},
        {"nothing", {}, "0", "0", "0", "0", "0", "0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const TRentalInventory l = RentalInventoryOf(c.rows);
        EXPECT_EQ(l.stock, cur(c.stock));
        EXPECT_EQ(l.alquilado, cur(c.alquilado));
        EXPECT_EQ(l.enReparacion, cur(c.reparacion));
        EXPECT_EQ(l.revision, cur(c.revision));
        EXPECT_EQ(l.costeCompra, cur(c.compra));
        EXPECT_EQ(l.costeReparacion, cur(c.costeReparacion));
        // The total is purchase plus repair cost, 400 + 50 = 450 in the second case. The amount of
        // a revision enters neither, as the third case shows with its 5.
        EXPECT_EQ(l.CosteTotal(), cur(c.compra) + cur(c.costeReparacion));
        // Free units are what remains after the three kinds of absence: 4 - 2 - 1 - 0 = 1 in the
        // second case.
        EXPECT_EQ(l.Disponible(), cur(c.stock) - cur(c.alquilado) - cur(c.reparacion) - cur(c.revision));
    }
    // One unit out without any purchase gives a stock of -1. Its costs are hidden unless negatives
    // are to be valued, which is what the argument asks for.
    const TRentalInventory negative = RentalInventoryOf({{1, cur("-1"), cur("0")}});
    EXPECT_FALSE(negative.ShowsCosts(false));
    EXPECT_TRUE(negative.ShowsCosts(true));
    // An empty stock is zero and not negative, so its costs are shown without the option.
    EXPECT_TRUE(RentalInventoryOf({}).ShowsCosts(false));
}

// Entries add, exits and revisions subtract; a level restarting clears
// its own balance only.
TEST(RentalHistoryRules, RunningBalancesPerLevel)
{
    // The first argument is the movement's kind: 0 adds, 1 and 2 subtract. Here 3 - 2 - 1 = 0 on
    // every level, since one Add feeds them all.
    TRentalRunningBalances b;
    b.Add(0, cur("3"));
    b.Add(1, cur("2"));
    b.Add(2, cur("1"));
    for (int level = 0; level < 6; ++level)
        EXPECT_EQ(b.Value(TLineSummaryLevel(level)), Currency()) << level;
    b.Add(0, cur("5"));
    // All levels stand at 5 here. After the reset and one exit sl1 holds 0 - 1 = -1, while the
    // detail and report balances go on to 5 - 1 = 4.
    b.Reset(TLineSummaryLevel::sl1);
    b.Add(1, cur("1"));
    EXPECT_EQ(b.Value(TLineSummaryLevel::slNone), cur("4"));
    EXPECT_EQ(b.Value(TLineSummaryLevel::sl1), cur("-1"));
    EXPECT_EQ(b.Value(TLineSummaryLevel::slEndReport), cur("4"));
}

TEST(RentalHistoryRules, DrillDownByOrigin)
{
    // A rental (origin 2) opens its contract by document number. Without a number it opens nothing
    // instead of falling back to the unit's card. Every other origin opens the card of the product
    // and ignores the document, as with F-1; without a product nothing opens either.
    const struct {
        QVariantList values; // origin, document, kind, product
        const char *className, *key;
    } cases[] {
        {{2, QStringLiteral("C-7"), 1, QStringLiteral("P1")}, "TkvAL301", "C-7"},
        {{2, QString(), 1, QStringLiteral("P1")}, "", ""},
        {{0, QStringLiteral("F-1"), 0, QStringLiteral("P1")}, "TkvAL011", "P1"},
        {{6, QString(), 2, QStringLiteral("P2")}, "TkvAL011", "P2"},
        {{3, QStringLiteral("R"), 1, QString()}, "", ""},
    };
    for (const auto &c : cases) {
        const kvAL014::TRentalDrillTarget t = kvAL014::MovementDrillTarget(c.values);
        EXPECT_EQ(t.className, QLatin1String(c.className)) << c.values.value(0).toInt();
        EXPECT_EQ(t.key, QLatin1String(c.key)) << c.values.value(0).toInt();
    }
}

TEST(RentalStatisticsRules, SlotsHoldEveryPeriodOfTheRun)
{
    QStringList keys;
    // The end date is left out: 365 days of 2025, 31 of January and 4 of February make 400 keys.
    for (QDate d(2025, 1, 1); d < QDate(2026, 2, 5); d = d.addDays(1))
        keys << reports::PeriodKeyOfDate(d, TPeriodInterval::Days);
    TRentalPeriodSlots periods;
    periods.Assign(keys);
    // Stops the test here if slots are missing, since the lines below rely on the last key having
    // one.
    ASSERT_EQ(periods.Count(), 400);
    EXPECT_TRUE(periods.Add(keys.last(), cur("2")));
    // A key outside the run has no slot: Add says so and drops the amount, so the sum below stays
    // at 2 and not 7. Month and day are padded with a blank, which makes the text order of keys
    // the order of dates.
    EXPECT_FALSE(periods.Add(QStringLiteral("1999/ 1/ 1"), cur("5")));
    EXPECT_EQ(periods.Value(keys.last()), cur("2"));
    EXPECT_EQ(periods.Sum(), cur("2"));
    // Clears the amounts before the next row of a report is filled.
    periods.ZeroValues();
    EXPECT_EQ(periods.Sum(), Currency());
}

// The year-before keys and range of a comparison; 29 February becomes 28.
TEST(RentalStatisticsRules, TheYearBefore)
{
    // Only the year at the start of the key changes; the same rule serves months, days and whole
    // years.
    for (const auto &[key, before] :
        {std::pair {"2026/ 3", "2025/ 3"}, {"2021/ 1/ 4", "2020/ 1/ 4"}, {"2021/", "2020/"}})
        EXPECT_EQ(reports::PeriodKeyYearBefore(QLatin1String(key)), QLatin1String(before)) << key;
    // With a comparison the filter holds both ranges joined by "|", the second one written with
    // dashes. 29/02/2024 has no match in 2023, so that range ends on the 28th.
    const reports::TPeriodRanges r = reports::PeriodRangesOf(QStringLiteral("01/02/2024..29/02/2024"), true);
    EXPECT_EQ(r.from, QDate(2024, 2, 1));
    EXPECT_EQ(r.compTo, QDate(2023, 2, 28));
    EXPECT_TRUE(r.Ranged());
    EXPECT_EQ(r.filter, QStringLiteral("01/02/2024..29/02/2024|01-02-2023..28-02-2023"));
    // Without a comparison there is no second range, so the period does not count as ranged here.
    EXPECT_FALSE(reports::PeriodRangesOf(QStringLiteral("01/02/2024..29/02/2024"), false).Ranged());
    // A blank period means no date limit, and the comparison must not make up one of its own.
    EXPECT_TRUE(reports::PeriodRangesOf(QStringLiteral(" "), true).filter.isEmpty());
}

// ---- database

class RentalReportsTest : public test::DataConnectionTest<RentalReportsTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("rental_reports")); }
    void SetUp() override
    {
        DataConnectionTest::SetUp();
        // The detail tables come before the contract lines, and the lines before the headers, so
        // no delete meets rows that still depend on it.
        for (const char *t : {"ALContratosLinContadores", "ALContratosAlquileres", "ALContratosLin", "ALContratosCab",
                 "ALMovimientos", "ALProductosContadores", "ALProductos"})
            s_db->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    }
    static void product(const QString &code, int estatus = 0)
    {
        // The description is built as "Unidad" and the code, which the search test uses to match
        // by description. Quotes in the code are doubled for the literal. The arguments are filled
        // in one after the other, so a code must not contain a per cent sign followed by a digit.
        s_db->exec(QStringLiteral("INSERT INTO ALProductos (Empresa, Codigo, Descripcion, Estatus, Tarifa)"
                                  " VALUES (1, '%1', 'Unidad %1', %2, 'T1')")
                       .arg(QString(code).replace(u'\'', QStringLiteral("''")))
                       .arg(estatus));
    }
    // One movement; `fecha` as "YYYY-MM-DD[ HH:MM]".
    static void movement(const char *producto, const QString &fecha, int origen, int tipo, const char *cantidad,
        const char *importe = "0", const char *almacen = "A1")
    {
        // Units are given without a sign; the kind tells the direction: 0 in, 1 out, 2 revision. A
        // date without a time is stored as midnight and so belongs to the start of its day. The
        // amount matters for purchases and repairs and is 0 otherwise.
        s_db->exec(
            QStringLiteral("INSERT INTO ALMovimientos (Empresa, Producto, Almacen, Fecha, Origen, Tipo,"
                           " Cantidad, Importe) VALUES (1, '%1', '%2', '%3', %4, %5, %6, %7)")
                .arg(QLatin1String(producto), QString::fromLatin1(almacen).replace(u'\'', QStringLiteral("''")), fecha)
                .arg(origen)
                .arg(tipo)
                .arg(QLatin1String(cantidad), QLatin1String(importe)));
    }
    static QString day(const QDate &d) { return d.toString(Qt::ISODate); }
    // Runs the report with the given columns and returns its printed rows, cells joined by "|".
    // Options must be set before the call. The same report can be run again, and options set
    // earlier stay in force.
    static QStringList screen(reports::TfwQueryLineReport &report, const QStringList &columns)
    {
        test::setViewColumns(report, columns);
        // Has to exist while the report runs, so it is created before Run and lives to the end of
        // the function.
        test::ScreenViewer viewer;
        report.Run();
        return test::screenRows(*report.LineReport());
    }
    // Options are found by name at run time: a misspelt name shows up when the test runs and not
    // when it is compiled.
    static void setOption(reports::TfwQueryLineReport &report, const char *name, const QVariant &value)
    {
        report.Options()->FindField(QLatin1String(name))->SetValue(value);
    }
};

// The stock at a date is that at the end of that day: the day's last
// minute counts, the next day's first does not; negative stock is valued
// only when asked; a warehouse with an apostrophe is a literal.
TEST_F(RentalReportsTest, InventoryAtTheEndOfADay)
{
    product(QStringLiteral("P1"));
    product(QStringLiteral("P2"));
    product(QStringLiteral("P3"));
    movement("P1", QStringLiteral("2026-03-10 08:00"), 0, 0, "2", "1000");
    // In the last minute of the 10th, so it still counts: 2 + 1 = 3 units at 1000 / 2 each cost
    // 1500.
    movement("P1", QStringLiteral("2026-03-10 23:59"), 4, 0, "1");
    // The first minute after the day asked for. If it were let in, P1 would show 8 units instead
    // of 3.
    movement("P1", QStringLiteral("2026-03-11 00:00"), 0, 0, "5", "600");
    // An exit with nothing bought leaves P2 at -1, which is listed with its cost cell blank.
    movement("P2", QStringLiteral("2026-03-01"), 1, 1, "1");
    movement("P3", QStringLiteral("2026-03-01"), 0, 0, "1", "90", "B'1");
    const QStringList columns {QStringLiteral("ALProductos.Codigo"), QStringLiteral("_Stock"),
        QStringLiteral("_Disponible"), QStringLiteral("_CosteCompra")};

    kvAL018::TqrInventario report(SessionContext());
    setOption(report, "FechaCalculo", QDate(2026, 3, 10));
    EXPECT_EQ(screen(report, columns),
        (QStringList {QStringLiteral("P1|3|3|1500"), QStringLiteral("P2|-1|-1|"), QStringLiteral("P3|1|1|90")}));
    setOption(report, "ValorarNegativos", true);
    setOption(report, "MostrarSinStock", false);
    // No date means no limit: all movements of P1 count, 2 + 1 + 5 = 8.
    setOption(report, "FechaCalculo", QDate());
    const QStringList all = screen(report, columns);
    // One of the three units drops out now that units without stock are hidden; the other options
    // set above stay in force.
    ASSERT_EQ(all.size(), 2);
    // Only the start is compared: the cost is 1600 / 7 x 8, which is not a round number.
    EXPECT_TRUE(all.at(0).startsWith(QStringLiteral("P1|8|8|"))) << all.at(0).toStdString();
    // Limits the count to one warehouse. The apostrophe has to reach the statement inside the
    // literal, or the query would break on it.
    setOption(report, "Almacen", QStringLiteral("B'1"));
    EXPECT_EQ(screen(report, columns), QStringList {QStringLiteral("P3|1|1|90")});
}

// A unit fully out on rental stays in the inventory without "Mostrar Sin
// Stock" (it owns the unit) but leaves the revisions without "Incluir
// Alquilados" (nothing is available); a kind-2 meter revised 30 days ago
// every 20 days is 10 days late.
TEST_F(RentalReportsTest, RevisionsDueAndRentedUnits)
{
    product(QStringLiteral("P1"));
    product(QStringLiteral("P2"));
    const QDate today = QDate::currentDate();
    movement("P1", day(today.addDays(-40)), 0, 0, "1", "100");
    // P1's single unit goes out on rental and is not returned: owned, but not free.
    movement("P1", day(today.addDays(-5)), 2, 1, "1");
    movement("P2", day(today.addDays(-40)), 0, 0, "1", "100");
    // Revisions of 0 units are counted as revisions without taking the unit out of the free stock,
    // so P2 ends with 2 revisions and a stock of 1.
    movement("P2", day(today.addDays(-30)), 6, 2, "0");
    movement("P2", day(today.addDays(-10)), 6, 2, "0");
    // Each product gets two meters. DIAS is due every 20 days and keeps its last revision as a day
    // number; SIN has no interval and must give no row, which is why each product is listed once.
    for (const char *p : {"P1", "P2"})
        s_db->exec(QStringLiteral("INSERT INTO ALProductosContadores (Empresa, Codigo, CodContador, Tipo,"
                                  " RevisarCadaCantidad, UltimaRevision) VALUES (1, '%1', 'DIAS', 2, 20, %2),"
                                  " (1, '%1', 'SIN', 0, 0, 5)")
                       .arg(QLatin1String(p))
                       .arg(RentalDayNumber(today.addDays(-30))));

    TqrReportAlquiler revisions(SessionContext(), m_conn.get());
    const QStringList columns {QStringLiteral("ALProductos.Codigo"), QStringLiteral("_ValorUltimaRevision"),
        QStringLiteral("_FaltaParaRevision"), QStringLiteral("NRevisiones"), QStringLiteral("Stock")};
    // The listing turns the stored day number back into a date for this column.
    const QString last = today.addDays(-30).toString(QStringLiteral("dd-MM-yyyy"));
    // Last revised 30 days ago and due every 20 days: 20 - 30 = -10. The Stock column here is the
    // free stock, so P1, out on rental, shows 0.
    EXPECT_EQ(screen(revisions, columns),
        (QStringList {QStringLiteral("P1|%1|-10|0|0").arg(last), QStringLiteral("P2|%1|-10|2|1").arg(last)}));
    setOption(revisions, "MostrarSinStock", false);
    EXPECT_EQ(screen(revisions, columns), QStringList {QStringLiteral("P2|%1|-10|2|1").arg(last)});

    kvAL018::TqrInventario inventory(SessionContext());
    setOption(inventory, "MostrarSinStock", false);
    // The same P1 in the inventory: stock 1, rented 1, free 0. It stays listed because this report
    // goes by the units owned.
    EXPECT_EQ(screen(inventory,
                  {QStringLiteral("ALProductos.Codigo"), QStringLiteral("_Stock"), QStringLiteral("_Alquilado"),
                      QStringLiteral("_Disponible")}),
        (QStringList {QStringLiteral("P1|1|1|0"), QStringLiteral("P2|1|0|1")}));
}

// Days on hire up to the return (or today), days to the expected return
// (0 once finished); the rented-units listing leaves finished contracts
// out.
TEST_F(RentalReportsTest, ContractListingsCountDays)
{
    const QDate today = QDate::currentDate();
    // The first argument is the planned return, three days ago, used by C1 and C2; the second is
    // the start of C2 and C3, five days ago. C1 is finished and ran from 1 to 11 March.
    s_db->exec(QStringLiteral("INSERT INTO ALContratosCab (Empresa, Numero, Estado, Fecha, FechaDevolucion,"
                              " FechaPrevDevolucion) VALUES (1, 'C1', 2, '2026-03-01', '2026-03-11', '%1'),"
                              " (1, 'C2', 1, '%2', NULL, '%1'), (1, 'C3', 0, '%2', NULL, NULL)")
                   .arg(day(today.addDays(-3)), day(today.addDays(-5))));
    s_db->exec(QStringLiteral("INSERT INTO ALContratosLin (Empresa, Numero, Linea, Producto) VALUES"
                              " (1, 'C1', 10000, 'P1'), (1, 'C2', 10000, 'P2'), (1, 'C3', 10000, 'P3')"));
    const QStringList columns {QStringLiteral("ALContratosCab.Numero"), QStringLiteral("ALContratosLin.Producto"),
        QStringLiteral("DiasAlquilado"), QStringLiteral("DiasDevolucion")};
    TqrALContratos all(SessionContext(), false);
    // C1 counts 10 days between its own dates, and 0 to a return that has already happened. C2 is
    // still out: 5 days so far and 3 past its planned return, hence -3. C3 has no planned return,
    // which gives 0 and not a blank.
    EXPECT_EQ(screen(all, columns),
        (QStringList {QStringLiteral("C1|P1|10|0"), QStringLiteral("C2|P2|5|-3"), QStringLiteral("C3|P3|5|0")}));
    // The second argument asks for the rented units: finished contracts go, while C3 in state 0
    // stays beside the current C2.
    TqrALContratos open(SessionContext(), true);
    EXPECT_EQ(screen(open, columns), (QStringList {QStringLiteral("C2|P2|5|-3"), QStringLiteral("C3|P3|5|0")}));
}

// Entries, exits and a revision with their running balance; the totals
// band shows the balance of its level.
TEST_F(RentalReportsTest, MovementHistoryBalances)
{
    product(QStringLiteral("P1"));
    movement("P1", QStringLiteral("2026-01-05"), 0, 0, "3", "300");
    movement("P1", QStringLiteral("2026-01-06"), 2, 1, "2");
    movement("P1", QStringLiteral("2026-01-07"), 6, 2, "1");
    kvAL014::TqrLineReport report(SessionContext());
    // The running balance depends on the order of the rows, so the date order is set instead of
    // leaving it to the database.
    report.GetOrder().Add(QStringLiteral("ALMovimientos"), QStringLiteral("Fecha"));
    const QStringList rows = screen(report,
        {QStringLiteral("ALMovimientos.Origen"), QStringLiteral("_UnidadesEntradas"),
            QStringLiteral("_UnidadesSalidas"), QStringLiteral("_UnidadesAcumuladas")});
    // Bands may follow the three movements; the comparison below looks at the first three rows
    // alone.
    ASSERT_GE(rows.size(), 3);
    EXPECT_EQ(
        rows.mid(0, 3), (QStringList {QStringLiteral("0|3||3"), QStringLiteral("2||2|1"), QStringLiteral("6||1|0")}));
}

// Rentals and compensations less purchases and repairs; a line's
// compensation counts once whatever its number of rental periods.
TEST_F(RentalReportsTest, ProfitabilityOfAUnit)
{
    product(QStringLiteral("P1"));
    product(QStringLiteral("P2"));
    movement("P1", QStringLiteral("2025-01-05"), 0, 0, "1", "1000");
    movement("P1", QStringLiteral("2025-06-05"), 3, 0, "1", "200");
    // Two rental exits give NAlquileres 2, counted from the ledger and not from the contracts, of
    // which there is one.
    movement("P1", QStringLiteral("2025-07-01"), 2, 1, "1");
    movement("P1", QStringLiteral("2025-08-01"), 2, 1, "1");
    s_db->exec(QStringLiteral("INSERT INTO ALContratosCab (Empresa, Numero, Estado, Fecha) VALUES"
                              " (1, 'C1', 1, '2025-07-01')"));
    // A compensation of 100 on the line itself. Joined to the two rental periods below it would
    // appear twice and raise the result to 500.
    s_db->exec(QStringLiteral("INSERT INTO ALContratosLin (Empresa, Numero, Linea, Producto, Imdemnizacion) VALUES"
                              " (1, 'C1', 10000, 'P1', 100)"));
    // Two periods of the same line, 900 + 600 = 1500. The result is 1500 + 100 - 1000 - 200 = 400.
    s_db->exec(QStringLiteral("INSERT INTO ALContratosAlquileres (Empresa, Numero, Linea, Fecha, Importe) VALUES"
                              " (1, 'C1', 10000, '2025-07-31', 900), (1, 'C1', 10000, '2025-08-31', 600)"));
    TqrRentabilidadAlquiler report(SessionContext());
    EXPECT_EQ(screen(report,
                  {QStringLiteral("ALProductos.Codigo"), QStringLiteral("ImporteCompras"),
                      QStringLiteral("ImporteReparaciones"), QStringLiteral("NAlquileres"),
                      QStringLiteral("ImporteAlquileres"), QStringLiteral("Rentabilidad")}),
        (QStringList {QStringLiteral("P1|1000|200|2|1500|400"), QStringLiteral("P2|0|0|0|0|0")}));
}

// A rental movement opens its contract, any other row its unit's card; a
// contract listing opens the contract; a band or an empty key opens nothing.
TEST_F(RentalReportsTest, DrillDownsOpenTheirWindows)
{
    QStringList opened;
    // The opener is shared by the whole process; the one in place is kept so that it can be put
    // back.
    const TfwModuleWindowOpener previous
        = SetModuleWindowOpener([&opened](const QString &className, const QVariant &key, bool) {
              // Notes class and key instead of opening a window, so the order of the calls can be
              // compared too.
              opened << className + u' ' + key.toString();
              return QVariant();
          });
    kvAL014::TqrLineReport history(SessionContext());
    history.DoDrillDown(nullptr, nullptr, QVariantList {2, QStringLiteral("C-7"), 1, QStringLiteral("P1")});
    history.DoDrillDown(nullptr, nullptr, QVariantList {0, QStringLiteral("F-1"), 0, QStringLiteral("P1")});
    history.DoDrillDown(nullptr, nullptr, QVariantList {2, QString(), 1, QStringLiteral("P1")});
    TqrALContratos contracts(SessionContext(), false);
    // The contract listing passes its key as a plain text, while the history and the inventory
    // pass a list of values.
    contracts.DoDrillDown(nullptr, nullptr, QStringLiteral("C-8"));
    contracts.DoDrillDown(nullptr, nullptr, QString());
    kvAL018::TqrInventario inventory(SessionContext());
    inventory.DoDrillDown(nullptr, nullptr, QVariantList {QStringLiteral("P2")});
    // Put back before the check: the temporary opener refers to the local list and must not stay
    // installed after the test.
    SetModuleWindowOpener(previous);
    EXPECT_EQ(opened,
        (QStringList {QStringLiteral("TkvAL301 C-7"), QStringLiteral("TkvAL011 P1"), QStringLiteral("TkvAL301 C-8"),
            QStringLiteral("TkvAL011 P2")}));
}

class RentalStatisticsTest : public RentalReportsTest {
protected:
    // An unrun report with its three options. The interval is 0 for days, 1 for weeks and 2 for
    // months; a comparison of 1 sets each period beside the one a year before, and 0 leaves it
    // out. An empty period takes every movement.
    static std::unique_ptr<kvAL402::TqrEstadistica> report(int intervalo, int comparativo, const QString &periodo)
    {
        auto r = std::make_unique<kvAL402::TqrEstadistica>(SessionContext());
        setOption(*r, "IntervaloPeriodos", intervalo);
        setOption(*r, "Comparativo", comparativo);
        setOption(*r, "PeriodoActual", periodo);
        return r;
    }
    // The period columns in the order shown. Call it after the report has run, when the columns
    // for its periods exist.
    static QStringList columnNames(const reports::TfwQueryLineReport &r)
    {
        QStringList names;
        for (int i = 0; i < r.FixedColumns()->Count(); ++i)
            names << r.FixedColumns()->GetItem(i)->FieldName;
        return names;
    }
};

// Twelve months, each beside the same month a year earlier; 10 against
// nothing is a deviation of 100; the previous total and the deviation come
// first. Only rental exits count.
TEST_F(RentalStatisticsTest, MonthsOfAYearBesideTheYearBefore)
{
    for (int m = 1; m <= 12; ++m)
        movement("P1", day(QDate(2026, m, 15)), 2, 1, "1");
    // The one movement of the earlier year: P1 has 12 against 2, a deviation of (12 - 2) x 100 / 2
    // = 500.
    movement("P1", QStringLiteral("2025-05-02"), 2, 1, "2");
    // Nothing the year before to divide by, so the deviation is set to 100. The return and the
    // purchase below must stay out, or the total would not be 10.
    movement("P2", QStringLiteral("2026-03-02"), 2, 1, "10");
    movement("P2", QStringLiteral("2026-03-03"), 2, 0, "10"); // the return
    movement("P2", QStringLiteral("2026-03-04"), 0, 0, "50"); // a purchase
    auto r = report(2, 1, QStringLiteral("01/01/2026..31/12/2026"));
    const QStringList rows = screen(*r, {QStringLiteral("ALMovimientos.Producto"), QStringLiteral("_TotalUnidades+")});
    QStringList expected {QStringLiteral("_TotalUnidades_B"), QStringLiteral("_TotalDesv")};
    // Each month is followed at once by the same month of 2025. Months below 10 are padded with a
    // blank, as in "2026/ 3".
    for (int m = 1; m <= 12; ++m)
        expected << QStringLiteral("2026/%1").arg(m, 2) << QStringLiteral("2025/%1").arg(m, 2);
    EXPECT_EQ(columnNames(*r), expected);
    // One row for each product and one for the totals band; the rows are read by position below.
    ASSERT_EQ(rows.size(), 3);
    QStringList p1 {QStringLiteral("P1"), QStringLiteral("12"), QStringLiteral("2"), QStringLiteral("500")};
    QStringList p2 {QStringLiteral("P2"), QStringLiteral("10"), QStringLiteral("0"), QStringLiteral("100")};
    // Two cells for each month, this year and the year before. P1 has its 2 under May 2025 and P2
    // its 10 under March 2026; every other cell of the earlier year is 0 and not blank.
    for (int m = 1; m <= 12; ++m) {
        p1 << QStringLiteral("1") << (m == 5 ? QStringLiteral("2") : QStringLiteral("0"));
        p2 << (m == 3 ? QStringLiteral("10") : QStringLiteral("0")) << QStringLiteral("0");
    }
    EXPECT_EQ(rows.at(0), p1.join(u'|'));
    EXPECT_EQ(rows.at(1), p2.join(u'|'));
    // The totals band: its own deviation, (22 - 2) x 100 / 2.
    EXPECT_TRUE(rows.at(2).contains(QStringLiteral("|22|2|1000|"))) << rows.at(2).toStdString();
}

// A daily run over 400 days keeps all 400 columns and the whole total.
TEST_F(RentalStatisticsTest, ADailyRunKeepsEveryDay)
{
    // The series includes both ends: 365 days of 2025 and 35 of 2026 give 400 movements of one
    // unit.
    s_db->exec(QStringLiteral("INSERT INTO ALMovimientos (Empresa, Producto, Almacen, Fecha, Origen, Tipo, Cantidad)"
                              " SELECT 1, 'P1', 'A1', d, 2, 1, 1 FROM generate_series('2025-01-01'::timestamp,"
                              " '2026-02-04'::timestamp, interval '1 day') d"));
    auto r = report(0, 0, QString());
    const QStringList rows = screen(*r, {QStringLiteral("ALMovimientos.Producto"), QStringLiteral("_TotalUnidades")});
    EXPECT_EQ(r->Current().Count(), 400);
    // The columns are counted as well as the slots, since a limit on either would lose days
    // without changing the other.
    EXPECT_EQ(r->FixedColumns()->Count(), 400);
    ASSERT_EQ(rows.size(), 1);
    // The total is 400 and each day holds 1; the start of the row is enough, as the number of
    // columns is checked above.
    EXPECT_TRUE(rows.at(0).startsWith(QStringLiteral("P1|400|1|1|"))) << rows.at(0).left(40).toStdString();
    EXPECT_EQ(r->Current().Keys().last(), QStringLiteral("2026/ 2/ 4"));
}

// Each day of 28/12/2020 to the end of 2021 lands in a week column whose
// caption (its Monday and Sunday) holds the day, and none is lost.
TEST_F(RentalStatisticsTest, WeeksAroundNewYearLandUnderTheirCaptions)
{
    // 28 December 2020 is a Monday. Four days of that year and the 365 of 2021 make 369 movements,
    // one for each day.
    s_db->exec(QStringLiteral("INSERT INTO ALMovimientos (Empresa, Producto, Almacen, Fecha, Origen, Tipo, Cantidad)"
                              " SELECT 1, 'P1', 'A1', d, 2, 1, 1 FROM generate_series('2020-12-28'::timestamp,"
                              " '2021-12-31'::timestamp, interval '1 day') d"));
    auto r = report(1, 0, QString());
    const QStringList rows = screen(*r, {QStringLiteral("ALMovimientos.Producto"), QStringLiteral("_TotalUnidades")});
    ASSERT_EQ(rows.size(), 1);
    const QStringList cells = rows.at(0).split(u'|');
    // Product and total come first, then one cell per week column; the loop below relies on this
    // offset of 2.
    ASSERT_EQ(cells.size(), 2 + r->FixedColumns()->Count());
    EXPECT_EQ(cells.at(1), QStringLiteral("369"));
    // Units by column name. Two columns of the same name would overwrite each other here, and the
    // sum at the end would fall short of 369.
    QHash<QString, int> counted;
    for (int i = 0; i < r->FixedColumns()->Count(); ++i)
        counted.insert(r->FixedColumns()->GetItem(i)->FieldName, cells.at(2 + i).toInt());
    int sum = 0;
    for (QDate d(2020, 12, 28); d <= QDate(2021, 12, 31); d = d.addDays(1)) {
        const QString key = reports::PeriodKeyOfDate(d, TPeriodInterval::Weeks);
        const QString name = reports::PeriodColumnName(key, TPeriodInterval::Weeks);
        // Stops at the first day without a column, naming it, instead of failing again for each
        // later day.
        ASSERT_TRUE(counted.contains(name)) << d.toString(Qt::ISODate).toStdString();
        const QStringList caption = reports::PeriodTitle(key, TPeriodInterval::Weeks).split(u' ');
        ASSERT_EQ(caption.size(), 2);
        // A year of two digits is read by Qt as 19xx, so 28.12.20 first becomes 1920; a hundred
        // years bring it back to 2020.
        const QDate monday = QDate::fromString(caption.at(0), QStringLiteral("dd.MM.yy")).addYears(100);
        const QDate sunday = QDate::fromString(caption.at(1), QStringLiteral("dd.MM.yy")).addYears(100);
        // The last week of December and the first days of January share a caption from 28.12.20 to
        // 03.01.21, which holds the days of both parts.
        EXPECT_TRUE(monday <= d && d <= sunday) << d.toString(Qt::ISODate).toStdString();
    }
    for (int v : std::as_const(counted))
        sum += v;
    EXPECT_EQ(sum, 369);
    // The week around New Year is split by year: 28 to 31 December give 4 days under 2020/53.
    EXPECT_EQ(counted.value(QStringLiteral("2020/53")), 4);
    // The other part of that same week, 1 to 3 January; 4 + 3 make the full seven days.
    EXPECT_EQ(counted.value(QStringLiteral("2021/ 1")), 3);
}

// Typed quotes, per cents and brackets reach the statement as literals.
TEST_F(RentalReportsTest, ProductSearchOverAwkwardTexts)
{
    // Codes with a quote, a per cent sign and an open bracket, beside similar ones without them
    // that must not turn up by mistake.
    for (const char *code : {"O'NEIL", "50%OFF", "08[A", "08A", "500"})
        product(QLatin1String(code));
    const struct {
        // The text as a user would type it, with nothing escaped; "Unidad 08" is found through the
        // description, the others through the code.
        const char *typed;
        QStringList found;
    } cases[] {
        {"O'N", {QStringLiteral("O'NEIL")}},
        {"08[", {QStringLiteral("08[A")}},
        {"50%O", {QStringLiteral("50%OFF")}},
        {"Unidad 08", {QStringLiteral("08A"), QStringLiteral("08[A")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        TfwQuery q;
        q.SetDBConnection(m_conn.get());
        // The condition is joined after AND, so it has to be complete in itself. For a blank text
        // it is empty, and a caller must then leave out the AND as well.
        q.SetSQLText(QStringLiteral("SELECT Codigo FROM ALProductos WHERE Empresa = 1 AND ")
            + RentalProductSearchCondition(QLatin1String(c.typed)));
        // A quote passed on undoubled would end the literal early and make the statement fail
        // here.
        ASSERT_NO_THROW(q.Open());
        QStringList found;
        for (q.First(); !q.Eof(); q.Next())
            found << q.FieldByName(QStringLiteral("Codigo"))->AsString();
        // Sorted in the program so that the result does not depend on the collation of the
        // database: by character code "08A" comes before "08[A".
        found.sort();
        EXPECT_EQ(found, c.found);
    }
    EXPECT_TRUE(RentalProductSearchCondition(QStringLiteral("  ")).isEmpty());
}

} // namespace
} // namespace talvo::rental
