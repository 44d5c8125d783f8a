// Sales analysis: the sales statistics by product of two periods (a year
// against the year before) run as the window runs them, the statistics
// statement, the query around it and the line report, against the
// statistics statement alone, read to its last row, on the same data in the
// same run. The target: the whole statistic takes at most 1.5 times the
// statement alone over 1 000 000 delivery-note lines.
// Run: build/bench/bench_sales_analysis (40 000 lines by default; the
// target's size with --lines=1000000). It starts a private cluster in /tmp.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include <QGuiApplication>

#include "bench/BenchDatabase.h"
#include "bench/BenchServer.h"
#include "platform/core/ProcessTimeZone.h"
#include "customers/SalesStatistics.h"
#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwProcess.h"
#include "platform/dataset/core/MemTable.h"
#include "reports/ReportEngine.h"
#include "reports/fwQueryReport.h"

namespace {

const talvo::bench::BenchDatabase *g_db = nullptr;
int g_lines = 40000;

// Four lines a note; notes over 2020 and 2021 of 500 customers; lines of
// 1 000 products, with returns and free units.
void createData()
{
    const QString notes = QString::number(g_lines / 4);
    g_db->exec(QStringList {
        QStringLiteral("INSERT INTO Productos (Empresa, Codigo, Nombre, Categoria)"
                       " SELECT 1, 'P' || lpad(g::text, 4, '0'), 'Producto ' || g, 'C' || (g % 10)"
                       " FROM generate_series(0, 999) g"),
        QStringLiteral("ALTER TABLE AlbaranesVentasCab DISABLE TRIGGER USER"),
        QStringLiteral("ALTER TABLE AlbaranesVentasLin DISABLE TRIGGER USER"),
        QStringLiteral(
            "INSERT INTO AlbaranesVentasCab (Empresa, Numero, Serie, Fecha, Estado, VenCliente, Cotizacion)"
            " SELECT 1, 'H' || lpad(g::text, 7, '0'), 1, timestamp '2020-01-01' + (g % 730) * interval '1 day',"
            " g % 4, g % 500, CASE WHEN g % 10 = 0 THEN 1.1 ELSE 1 END FROM generate_series(1, ")
            + notes + QStringLiteral(") g"),
        QStringLiteral("INSERT INTO AlbaranesVentasLin (Empresa, Numero, Linea, Producto, Almacen, Unidades, Cantidad,"
                       " CantAFacturar, Importe, ImporteDtos, PrecioCosteDL, CostePortes, IVA, RE, ImporteConIVA,"
                       " ImporteCoste)"
                       " SELECT 1, 'H' || lpad(g::text, 7, '0'), l, 'P' || lpad(((g * 7 + l) % 1000)::text, 4, '0'),"
                       " 'A0', CASE WHEN (g + l) % 25 = 0 THEN -1 ELSE l END, l, l - (l / 4), l * 2.5, l * 0.1, 1.5,"
                       " 0.2, 21, 0, l * 3, l FROM generate_series(1, ")
            + notes + QStringLiteral(") g, generate_series(1, 4) l"),
        QStringLiteral("ALTER TABLE AlbaranesVentasCab ENABLE TRIGGER USER"),
        QStringLiteral("ALTER TABLE AlbaranesVentasLin ENABLE TRIGGER USER"),
        QStringLiteral("VACUUM ANALYZE"),
    });
}

// A screen run without a window: the engine only fills its line table.
class ScreenRun {
public:
    ScreenRun()
    {
        m_previous = talvo::reports::ReportsServices::Replace(&talvo::reports::TReportsServices::queryReportPreview,
            {[this](talvo::reports::TfwQueryLineReport &, talvo::reports::TLineReport &engine) -> QObject * {
                 engine.SetViewing(true);
                 return &m_window;
             },
                nullptr},
            "test");
    }
    ~ScreenRun()
    {
        talvo::reports::ReportsServices::Replace(
            &talvo::reports::TReportsServices::queryReportPreview, m_previous, "test");
    }
    ScreenRun(const ScreenRun &) = delete;
    ScreenRun &operator=(const ScreenRun &) = delete;

private:
    QObject m_window;
    talvo::reports::TfwQueryReportPreviewHooks m_previous;
};

void setPeriods(talvo::customers::TqrEstadisticasProductos &report)
{
    report.Options()->FindField(QStringLiteral("PeriodoActual"))->SetValue(QStringLiteral("01/01/2021..31/12/2021"));
    report.Options()->FindField(QStringLiteral("PeriodoAnterior"))->SetValue(QStringLiteral("01/01/2020..31/12/2020"));
}

void BM_ProductStatistics(benchmark::State &state)
{
    ScreenRun screen;
    talvo::customers::TqrEstadisticasProductos report(talvo::SessionContext());
    setPeriods(report);
    qint64 lines = 0;
    for (auto _ : state) {
        report.Run();
        lines += report.LineReport() ? report.LineReport()->LineTable()->RecordCount() : 0;
    }
    benchmark::DoNotOptimize(lines);
}
BENCHMARK(BM_ProductStatistics)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ProductStatisticsStatementAlone(benchmark::State &state)
{
    talvo::customers::TqrEstadisticasProductos report(talvo::SessionContext());
    setPeriods(report);
    talvo::TfwQuery query;
    query.SetDBConnection(report.Connection());
    query.SetSQLText(QStringLiteral("SELECT * FROM (") + report.BuildStatisticsText() + QStringLiteral(") ESTAD"));
    qint64 rows = 0;
    for (auto _ : state) {
        query.Open();
        for (query.First(); !query.Eof(); query.Next())
            ++rows;
        query.Close();
    }
    benchmark::DoNotOptimize(rows);
}
BENCHMARK(BM_ProductStatisticsStatementAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    // --lines=N sets the size; the rest goes to the benchmark library.
    std::vector<char *> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--lines=", 8) == 0) {
            g_lines = std::max(4, QByteArray(argv[i] + 8).toInt());
            continue;
        }
        args.push_back(argv[i]);
    }
    int count = int(args.size());
    // The line report measures its texts: a screen of its own, offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    talvo::SetProcessTimeZone();
    QGuiApplication app(count, args.data());
    talvo::bench::BenchServer server;
    const talvo::bench::BenchDatabase database(
        server, QStringLiteral("talvo_bench_sales_analysis"), QStringLiteral("bsalesanalysis"));
    g_db = &database;
    createData();
    talvo::bench::UseForTheSession(server, database.name());
    return talvo::bench::runBenchmarks(count, args.data());
}
