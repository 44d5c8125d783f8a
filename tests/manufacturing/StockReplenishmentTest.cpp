// The stock to replenish: the horizon and the per-line arithmetic by hand,
// then the report on PostgreSQL: its figures, the forecast from delivery
// notes and work orders, the option checks and the automatic purchase
// orders grouped per supplier.
#include <gtest/gtest.h>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwProcess.h"
#include "manufacturing/kvPR363.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/SessionState.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/LineReportScreen.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/OrderListingBuilders.h"
#include "tests/support/ProductionBuilders.h"
#include "tests/support/PurchaseBuilders.h"
#include "tests/support/QueryRows.h"
#include "tests/support/SalesAnalysisBuilders.h"

namespace talvo::manufacturing {
namespace {

// Checks the replenishment figures twice: as plain functions with hand-worked numbers, then
// through TqrStockAReponer on a seeded database. The pure tests build a horizon with
// ReplenishmentHorizon and feed it to ComputeReplenishmentLine, whose results
// KeepReplenishmentLine filters. The database tests share products, stocks and sales written once
// for the suite, while SetUp makes a new report with a fixed day and scripted answers for each
// test. Options have to be set before run(), which executes the report and returns its screen
// lines as text joined with bars.
Currency c(const char *text)
{
    return Currency::parse(QString::fromLatin1(text));
}

TEST(StockReplenishmentArithmetic, HorizonWeeksAndRatio)
{
    const QDate t(2026, 6, 1);
    const TReplenishmentHorizon h = ReplenishmentHorizon(t, t.addDays(30), QDate(2026, 1, 1), QDate(2026, 4, 2), true);
    // Days counts both ends: 1 June to 1 July is 30 days apart, so 31. Weeks is 31 / 7 = 4.4286.
    EXPECT_EQ(h.Days, 31);
    EXPECT_EQ(h.Weeks, c("4.4286"));
    // The ratio compares the distances between the dates, without the extra day: 1 January to 2
    // April is 91 days, and 91 / 30 = 3.0333. Dividing the history's sales by it scales them to
    // the horizon.
    EXPECT_EQ(h.Ratio, c("3.0333"));
    // D on today or before: no horizon, no ratio.
    for (const QDate &d : {t, t.addDays(-3), QDate()}) {
        // A null QDate sorts before any valid date, so an option left empty takes the same path as
        // a date in the past.
        const TReplenishmentHorizon none = ReplenishmentHorizon(t, d, QDate(2026, 1, 1), QDate(2026, 4, 2), true);
        EXPECT_EQ(none.Days, 0);
        EXPECT_EQ(none.Ratio, Currency());
    }
    // Without forecasts the ratio stays 0.
    EXPECT_EQ(ReplenishmentHorizon(t, t.addDays(30), QDate(2026, 1, 1), QDate(2026, 4, 2), false).Ratio, Currency());
}

TEST(StockReplenishmentArithmetic, NextQuarterEnds)
{
    // The result is the end of the quarter after the current one, never of the current one: 15
    // August lies in the third quarter and gives 31 December. 30 November rolls over into the next
    // year, and 1 July and 1 April show that the first day of a quarter already belongs to it.
    const std::pair<QDate, QDate> cases[] {{QDate(2026, 8, 15), QDate(2026, 12, 31)},
        {QDate(2026, 7, 1), QDate(2026, 12, 31)}, {QDate(2026, 11, 30), QDate(2027, 3, 31)},
        {QDate(2026, 2, 10), QDate(2026, 6, 30)}, {QDate(2026, 4, 1), QDate(2026, 9, 30)}};
    for (const auto &[today, end] : cases)
        EXPECT_EQ(NextQuarterEnd(today), end) << today.toString(Qt::ISODate).toStdString();
}

TEST(StockReplenishmentArithmetic, LineFigures)
{
    // Both horizons run from 1 June to 1 July. "off" has no ratio, so sales play no part; "on" has
    // 3.0333, so 300 sold in the history become 300 / 3.0333 = 98.9, shown as 99.
    const QDate t(2026, 6, 1);
    const TReplenishmentHorizon off = ReplenishmentHorizon(t, t.addDays(30), {}, {}, false);
    const TReplenishmentHorizon on = ReplenishmentHorizon(t, t.addDays(30), QDate(2026, 1, 1), QDate(2026, 4, 2), true);
    struct Case {
        const char *name;
        TReplenishmentFigures figures;
        const TReplenishmentHorizon *horizon;
        const char *virtualStock, *urgent, *forecastNeed, *forecast, *weekly;
    };
    // Figures left out of a case are zero. In "production" the available stock is 10 + 2 - 3 - (8
    // - 5) + (4 - 1) + 6 + 1 = 16, and 30 - 16 = 14 is missing. In "forecast" it is 5 - 99 = -94,
    // so the forecast need is 20 + 94 = 114, while the urgent need leaves the forecast out and
    // stays 20 - 5 = 15. The weekly average is 99 * 7 / 31 = 22.3548. A 45-day lead time raises
    // the forecast to 143, and with it the need to 158, but a 20-day one is shorter than the 31
    // days and changes nothing.
    const Case cases[] {
        {"minimum only", {.StockActual = c("5"), .StockMinimo = c("20")}, &off, "5", "15", "15", "0", "0"},
        {"covered", {.StockActual = c("40"), .StockMinimo = c("20")}, &off, "40", "0", "0", "0", "0"},
        // Consumption over its need and output over its order count 0.
        {"production",
            {.StockActual = c("10"),
                .StockMinimo = c("30"),
                .PdteRecibir = c("2"),
                .PdteServir = c("3"),
                .CantNecesaria = c("8"),
                .CantConsumida = c("5"),
                .CantAProducir = c("4"),
                .CantProducida = c("1"),
                .CantPlanificada = c("6"),
                .PdteOrdenesAprovision = c("1")},
            &off, "16", "14", "14", "0", "0"},
        {"over-consumed",
            {.StockActual = c("10"),
                .CantNecesaria = c("2"),
                .CantConsumida = c("5"),
                .CantAProducir = c("1"),
                .CantProducida = c("3")},
            &off, "10", "0", "0", "0", "0"},
        {"forecast", {.StockActual = c("5"), .StockMinimo = c("20"), .SalidasPeriodo = c("300")}, &on, "-94", "15",
            "114", "99", "22.3548"},
        {"lead time stretches the forecast, not the average",
            {.StockActual = c("5"), .StockMinimo = c("20"), .SalidasPeriodo = c("300"), .PlazoEntrega = 45}, &on,
            "-138", "15", "158", "143", "22.3548"},
        {"lead time within the horizon", {.StockMinimo = c("20"), .SalidasPeriodo = c("300"), .PlazoEntrega = 20}, &on,
            "-99", "20", "119", "99", "22.3548"},
        {"no sales", {.StockActual = c("5"), .StockMinimo = c("20")}, &on, "5", "15", "15", "0", "0"},
    };
    for (const Case &k : cases) {
        const TReplenishmentLine l = ComputeReplenishmentLine(k.figures, *k.horizon);
        EXPECT_EQ(l.StockDisponible.toString(), c(k.virtualStock).toString()) << k.name;
        EXPECT_EQ(l.StockAReponerUrgente.toString(), c(k.urgent).toString()) << k.name;
        EXPECT_EQ(l.StockAReponerPrevisto.toString(), c(k.forecastNeed).toString()) << k.name;
        EXPECT_EQ(l.SalidasPrevistas.toString(), c(k.forecast).toString()) << k.name;
        EXPECT_EQ(l.MediaSalidasSemanales.toString(), c(k.weekly).toString()) << k.name;
    }
    // D equal to today: no forecast and no weekly average.
    const TReplenishmentLine today = ComputeReplenishmentLine({.StockMinimo = c("20"), .SalidasPeriodo = c("300")},
        ReplenishmentHorizon(t, t, QDate(2026, 1, 1), QDate(2026, 4, 2), true));
    // 300 units were sold, yet both figures must be 0: with D on today the horizon has no days,
    // weeks or ratio to divide by.
    EXPECT_EQ(today.SalidasPrevistas, Currency());
    EXPECT_EQ(today.MediaSalidasSemanales, Currency());
}

TEST(StockReplenishmentArithmetic, ShownLines)
{
    const TReplenishmentLine nothing {};
    const TReplenishmentLine urgent {.StockAReponerUrgente = c("1")};
    const TReplenishmentLine forecast {.StockAReponerPrevisto = c("1")};
    struct Case {
        int mostrar;
        const TReplenishmentLine *line;
        bool sold, kept;
    };
    // Mode 0 keeps a line only if something is to be replenished, urgently or by forecast, and
    // sales alone do not count. Mode 1 also keeps lines with sales, and mode 2 keeps even an empty
    // line.
    const Case cases[] {{0, &nothing, true, false}, {0, &urgent, false, true}, {0, &forecast, false, true},
        {1, &nothing, false, false}, {1, &nothing, true, true}, {1, &urgent, false, true}, {2, &nothing, false, true}};
    for (const Case &k : cases)
        EXPECT_EQ(KeepReplenishmentLine(k.mostrar, *k.line, k.sold), k.kept) << k.mostrar << ' ' << k.sold;
}

// A fixed day in place of the real one, so that the history, the lead times and the expected
// figures do not move with the calendar.
const QDate kToday(2026, 6, 1);

// The data is written once and shared, so a test that adds or changes rows has to mind what the
// others expect. The report, the questions asked and the scripted answers belong to a single test.
class StockReplenishmentTest : public test::DataConnectionTest<StockReplenishmentTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("stock_replenishment"));
        test::TestDatabase &db = *s_db;
        test::writeWarehouse(db, {});
        for (const auto &[code, name] : {std::pair {12, "Habitual SA"}, std::pair {40, "Ultimo SL"}})
            test::writeSupplier(db, {.code = code, .name = QString::fromLatin1(name)});
        test::writeVatTypes(db, {{.name = QStringLiteral("GENERAL"), .iva = QStringLiteral("21")}});
        // P: stock 5, minimum 20, sold 300 in the history. S: the same, but seasonal.
        // W: sold 300 through work orders. L: as P with a 45-day supplier.
        // Q: minimum 10, a planned order of 4 and a simulated one of 100.
        for (const char *code : {"P", "S", "W", "L", "Q"}) {
            test::writeProduct(db, {.code = QString::fromLatin1(code), .name = QStringLiteral("Producto ") + code});
            test::writeStockEntry(db, QString::fromLatin1(code), QStringLiteral("Central"), QStringLiteral("5"));
        }
        // W has no delivery notes, only work orders. Its 300 units come from the line of type 1 in
        // the class 2 order; the 50 on a type 0 line and the 70 in a class 1 order must stay out,
        // or W's forecast would differ from P's 99. The minimum of 20 is set for all products
        // first and then lowered for Q, so the two statements cannot change places.
        db.exec(QStringLiteral(
            "UPDATE ProductosStocks SET StockMinimo = 20;"
            " UPDATE ProductosStocks SET StockMinimo = 10 WHERE Producto = 'Q';"
            " UPDATE Productos SET Temporada = 'VERANO' WHERE Codigo = 'S';"
            " UPDATE Productos SET PreveedorHabitual = 12 WHERE Codigo = 'P';"
            " UPDATE Productos SET ProveedorUltimo = 12 WHERE Codigo = 'W';"
            " UPDATE Productos SET PreveedorHabitual = 40, ProveedorUltimo = 12 WHERE Codigo = 'L';"
            " UPDATE Proveedores SET PlazoEntrega = 45 WHERE Codigo = 40;"
            " INSERT INTO Centros (Empresa, Codigo, Almacen, Serie) VALUES (1, 'TIENDA', 'Central', 3);"
            " INSERT INTO OTOrdenCab (Empresa, Clase, Numero, Fecha, Almacen, Serie) VALUES"
            "  (1, 2, 'OT1', '2026-02-10', 'Central', 1), (1, 1, 'OT2', '2026-02-10', 'Central', 1);"
            " INSERT INTO OTOrdenLin (Empresa, Clase, Numero, Linea, TipoLinea, Codigo, Unidades) VALUES"
            "  (1, 2, 'OT1', 1, 1, 'W', 300), (1, 2, 'OT1', 2, 0, 'W', 50), (1, 1, 'OT2', 1, 1, 'W', 70)"));
        for (const char *code : {"P", "S", "L"})
            test::writeAnalysisNote(db,
                {.numero = QStringLiteral("A") + code,
                    .fecha = QDate(2026, 2, 15),
                    .lines = {{.producto = QString::fromLatin1(code), .unidades = QStringLiteral("300")}}});
        // Outside the history.
        test::writeAnalysisNote(db,
            {.numero = QStringLiteral("AOLD"),
                .fecha = QDate(2025, 2, 15),
                .lines = {{.producto = QStringLiteral("P"), .unidades = QStringLiteral("900")}}});
        // The notes' exits are left out: every product keeps its stock of 5.
        db.exec(QStringLiteral("DELETE FROM Movimientos WHERE Tipo = 1"));
        test::writeProductionOrder(
            db, {.number = QStringLiteral("OPQ"), .kit = QStringLiteral("Q"), .quantity = QStringLiteral("4")});
        test::writeProductionOrder(db,
            {.number = QStringLiteral("OPS"),
                .kit = QStringLiteral("Q"),
                .quantity = QStringLiteral("100"),
                .kind = 1});
        // Both orders finish inside the horizon of 1 June to 1 July, so the one of 100 is told
        // apart from the one of 4 by its kind and not by its date.
        db.exec(QStringLiteral("UPDATE OrdenesProduccionCab SET FechaFinalizacionPrevista = '2026-06-10'"));
    }

    void SetUp() override
    {
        test::DataConnectionTest<StockReplenishmentTest>::SetUp();
        PublishCompanySettings([](TkvRegistroEmpresa &record) {
            record.Decimales = 2;
            record.GrupoContableNego = QStringLiteral("NAC");
        });
        // The user centre lives in the session state, outside this fixture. The old value is kept
        // here and TearDown puts it back, otherwise TIENDA would stay set for later tests.
        m_centre = State().UserCentre();
        State().SetUserCentre(QStringLiteral("TIENDA"));
        report = std::make_unique<TqrStockAReponer>(m_conn.get(), TfwContext {.Company = 1, .User = 1}, m_owner.get());
        report->Today = kToday;
        report->UserCentre = QStringLiteral("TIENDA");
        // Takes the place of the question dialog. Answers are used up from the front, and once
        // they run out every question gets 1, Yes; the tests use 0 for No and 3 for Yes to all.
        report->Ask = [this](const TfwRuleNote &note) {
            asked << note.Text;
            return answers.isEmpty() ? 1 : answers.takeFirst();
        };
        // The expected rows depend on these columns and their order: code, available stock, urgent
        // need, forecast need, forecast sales, weekly average. "Q|9|1|1|0|0" reads in that order.
        report->DesignColumns()->clear();
        for (const char *f : {"Codigo"})
            report->DesignColumns()->Add(QLatin1String(f), QStringLiteral("Productos"));
        for (const char *f : {"_StockDisponible", "_StockAReponerUrgente", "_StockAReponerPrevisto",
                 "_SalidasPrevistas", "_MediaSalidasSemanales"})
            report->DesignColumns()->Add(QLatin1String(f));
        // Widths of their own: this program measures no font.
        for (int i = 0; i < report->DesignColumns()->Count(); ++i)
            report->DesignColumns()->GetItem(i)->Width = 60;
        // D is 1 July 2026, the same horizon as in the arithmetic tests, so their figures can be
        // compared with the rows. Mostrar 2 keeps lines with nothing to replenish, which the tests
        // that pick a row by position rely on.
        report->Options()->FindField(QStringLiteral("FechaPrevision"))->SetValue(kToday.addDays(30));
        report->Options()->FindField(QStringLiteral("Mostrar"))->SetValue(2);
    }
    void TearDown() override
    {
        // The report was given raw pointers to the base fixture's m_conn and m_owner, so it is
        // destroyed before the base TearDown runs.
        report.reset();
        State().SetUserCentre(m_centre);
        test::DataConnectionTest<StockReplenishmentTest>::TearDown();
    }

    // Must be called before run(). The period is read day first, so it ends on 2 April 2026 and
    // gives the ratio 3.0333 again.
    void forecasts()
    {
        report->Options()->FindField(QStringLiteral("CalcularPrevisiones"))->SetValue(true);
        report->Options()->FindField(QStringLiteral("Periodo"))->SetValue(QStringLiteral("01/01/2026..02/04/2026"));
    }
    QStringList run()
    {
        report->Run();
        return test::screenRows(*report->LineReport());
    }

    test::ScreenViewer viewer;
    std::unique_ptr<TqrStockAReponer> report;
    QStringList asked;
    QList<int> answers;
    QString m_centre;
};

TEST_F(StockReplenishmentTest, MinimumAgainstStockAndNormalOrdersOnly)
{
    // Without forecasts L's 45-day supplier makes no difference: L, P, S and W all have 5 of a
    // minimum of 20 and lack 15.
    const QStringList rows = run();
    // The simulated order of 100 never counts: Q has 5 + 4 of 10.
    EXPECT_EQ(rows,
        (QStringList {QStringLiteral("L|5|15|15|0|0"), QStringLiteral("P|5|15|15|0|0"), QStringLiteral("Q|9|1|1|0|0"),
            QStringLiteral("S|5|15|15|0|0"), QStringLiteral("W|5|15|15|0|0")}))
        << rows.join(u'\n').toStdString();
    EXPECT_EQ(report->Horizon().Days, 31);
    EXPECT_EQ(report->Horizon().Ratio, Currency());
}

// Every figure takes the warehouse condition on its own column.
TEST_F(StockReplenishmentTest, WarehouseConditionOnEveryFigure)
{
    report->Options()->FindField(QStringLiteral("Almacen"))->SetValue(QStringLiteral("Central"));
    EXPECT_EQ(run().value(2), QStringLiteral("Q|9|1|1|0|0"));
    report->Options()->FindField(QStringLiteral("Almacen"))->SetValue(QStringLiteral("Norte"));
    // Q's minimum of 10 belongs to Central as well, so for Norte even the need is 0. The line
    // itself remains because Mostrar is 2, and value(2) is still Q, after L and P.
    EXPECT_EQ(run().value(2), QStringLiteral("Q|0|0|0|0|0"));
}

TEST_F(StockReplenishmentTest, ForecastFromNotesAndWorkOrdersLeavesSeasonalOut)
{
    forecasts();
    const QStringList rows = run();
    EXPECT_EQ(report->Horizon().Ratio, c("3.0333"));
    // L has the same sales and stock as P, but its forecast covers 45 days: 5 - 143 = -138, and 20
    // + 138 = 158. S was sold as often as P and still gets 0, being seasonal.
    EXPECT_EQ(report->HistoryText(), QStringLiteral("01-01-2026 .. 02-04-2026"));
    // P and W: 99 forecast (22,35 a week); L stretched to 45 days; S seasonal.
    EXPECT_EQ(rows,
        (QStringList {QStringLiteral("L|-138|15|158|143|22,3548"), QStringLiteral("P|-94|15|114|99|22,3548"),
            QStringLiteral("Q|9|1|1|0|0"), QStringLiteral("S|5|15|15|0|0"), QStringLiteral("W|-94|15|114|99|22,3548")}))
        << rows.join(u'\n').toStdString();
}

TEST_F(StockReplenishmentTest, OptionChecks)
{
    // "Solo con Movimiento" without forecasts.
    report->Options()->FindField(QStringLiteral("Mostrar"))->SetValue(1);
    // Caught by hand instead of with EXPECT_THROW because the message is checked too. ADD_FAILURE
    // covers a run that ends without throwing.
    try {
        run();
        ADD_FAILURE() << "ran";
    } catch (const EStop &e) {
        EXPECT_EQ(e.message(),
            QStringLiteral("No es posible escoger la opción \"Mostrar: Solo con Movimiento\", si no activa la opción"
                           " \"Calcular Ventas Previstas\""));
    }
    report->Options()->FindField(QStringLiteral("Mostrar"))->SetValue(2);
    // A history ending on D.
    forecasts();
    // D is 1 July 2026, and this period ends on that very day.
    report->Options()->FindField(QStringLiteral("Periodo"))->SetValue(QStringLiteral("01/01/2026..01/07/2026"));
    try {
        run();
        ADD_FAILURE() << "ran";
    } catch (const EStop &e) {
        EXPECT_EQ(e.message(),
            QStringLiteral("\"    según Período Histórico\" no puede ser superior al valor de la opción \"Calcular"
                           " nescesidades hasta Fecha\""));
    }
    // A range ending before it starts.
    report->Options()->FindField(QStringLiteral("Periodo"))->SetValue(QStringLiteral("02/04/2026..01/01/2026"));
    EXPECT_THROW(run(), EStop);
    // A blank history: No ends the run silently; Yes takes the last quarter.
    report->Options()->FindField(QStringLiteral("Periodo"))->SetValue(QString());
    answers = {0};
    // EAbort ends the run without a message of its own, unlike the EStop of the checks above. The
    // blanks inside the question belong to the option's caption, which the previous message quotes
    // as well.
    EXPECT_THROW(run(), EAbort);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.first(),
        QStringLiteral("Debe Indicar un     según Período Histórico\n¿Desea poner el trimestre pasado?"));
    // The answers have run out, so this time the question gets Yes and the report writes the
    // replacement period into the option itself, where the user can see it.
    run();
    EXPECT_EQ(report->Options()->FindField(QStringLiteral("Periodo"))->GetValue().toString(),
        QStringLiteral("Trimestre Pasado"));
}

TEST_F(StockReplenishmentTest, DateBeforeTodayMovesToNextQuarterEnd)
{
    report->Today = QDate(2026, 8, 15);
    report->Options()->FindField(QStringLiteral("FechaPrevision"))->SetValue(QDate(2026, 8, 1));
    answers = {0};
    EXPECT_THROW(run(), EAbort);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.first(),
        QStringLiteral("\"Calcular nescesidades hasta Fecha\" no puede ser inferior a la fecha actual\n¿Desea caclular"
                       " hasta final del proximo trimestre?"));
    run();
    EXPECT_EQ(report->Options()->FindField(QStringLiteral("FechaPrevision"))->GetValue().toDate(), QDate(2026, 12, 31));
    // 15 August to 31 December is 138 days apart, 139 with both ends counted. The new date
    // therefore reaches the horizon in the same run, not only the option.
    EXPECT_EQ(report->Horizon().Days, 139);
}

// P goes to its usual supplier 12, W to its last one 12, L to 40: two orders;
// a product without supplier is skipped with its warning.
TEST_F(StockReplenishmentTest, AutomaticOrdersOnePerSupplier)
{
    // The query below reads the purchase orders without naming numbers, so rows from elsewhere
    // would mix with the ones made here.
    s_db->clearTables({QStringLiteral("DocumentosComprasCab"), QStringLiteral("DocumentosComprasLin")});
    run();
    // The viewer's lines, the first one selected.
    report->LineReport()->LineView()->Open();
    report->LineReport()->LineView()->First();
    answers = {3}; // Yes to all
    // Lines are taken in screen order. The single 3 answers the confirmation for L and also covers
    // P and W, which is why that question appears once; the two notes about Q and S then get the
    // default 1. For L the usual supplier 40 wins over the last one, 12.
    const QStringList orders = report->CreateAutomaticOrders();
    ASSERT_EQ(orders.size(), 2);
    EXPECT_EQ(asked,
        (QStringList {QStringLiteral("¿Confirma Pedido de esta Línea?"),
            QStringLiteral("El Producto Q no tiene asignado proveedor"),
            QStringLiteral("El Producto S no tiene asignado proveedor")}));
    const QStringList written = testsupport::QueryRows(s_db->connection(),
        QStringLiteral(
            "SELECT c.ComProveedor, l.Producto, l.Unidades FROM DocumentosComprasCab c JOIN DocumentosComprasLin l"
            " ON l.Empresa = c.Empresa AND l.TipoDoc = c.TipoDoc AND l.Numero = c.Numero"
            " WHERE c.TipoDoc = 2 ORDER BY 1, 2"));
    EXPECT_EQ(written, (QStringList {QStringLiteral("12|P|15"), QStringLiteral("12|W|15"), QStringLiteral("40|L|15")}));
    // The lines ordered show nothing more to replenish.
    EXPECT_EQ(test::screenRows(*report->LineReport()).first(), QStringLiteral("L|5|0|15|0|0"));
}

} // namespace
} // namespace talvo::manufacturing
