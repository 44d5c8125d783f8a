// The line-report engine: 100 000 rows of 10 columns in two group levels with
// subtotals and a grand total, to the screen line tables, against walking the
// same data set and formatting every value alone (the floor of any output).
// Run: build/bench/bench_reports (no database).
#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include "platform/core/FormatDateTime.h"
#include "platform/core/FormatFloat.h"
#include "platform/dataset/core/DataSource.h"
#include "platform/dataset/core/Field.h"
#include "platform/dataset/core/MemTable.h"
#include "bench/SalesRows.h"
#include "reports/ReportEngine.h"

namespace {

using namespace talvo::reports;

using talvo::bench::SalesRowCount;

void BM_WalkAndFormat(benchmark::State &state)
{
    talvo::dataset::MemTable &t = talvo::bench::SalesRows();
    for (auto _ : state) {
        qsizetype chars = 0;
        for (t.First(); !t.Eof(); t.Next()) {
            const auto &f = t.Fields();
            chars += f[0]->AsString().size() + f[1]->AsString().size() + f[3]->AsString().size()
                + f[9]->AsString().size();
            chars += talvo::FormatFloat(QStringLiteral("#,##0"), f[2]->AsInteger()).size();
            chars += talvo::FormatDateTime(QString(), f[4]->AsDateTime()).size();
            chars += talvo::FormatFloat(QString(), f[5]->AsFloat()).size();
            chars += talvo::FormatCurr(QStringLiteral("#,##0.00##;; "), f[6]->AsCurrency()).size();
            chars += talvo::FormatCurr(QStringLiteral("#,##0.00##;; "), f[7]->AsCurrency()).size();
            chars += f[8]->AsBoolean() ? 1 : 1;
        }
        benchmark::DoNotOptimize(chars);
    }
    state.SetItemsProcessed(state.iterations() * SalesRowCount);
}
BENCHMARK(BM_WalkAndFormat)->Unit(benchmark::kMillisecond);

void BM_GroupedReportToScreen(benchmark::State &state)
{
    talvo::dataset::MemTable &t = talvo::bench::SalesRows();
    talvo::dataset::DataSource source;
    source.setDataSet(&t);
    for (auto _ : state) {
        TLineReport report;
        talvo::bench::BindGroupedSales(report, source);
        // Viewed, as under the viewer window, so the tables stay filled.
        report.OnShowViewer = [](TCustomLineReport &r) { r.SetViewing(true); };
        report.Execute();
        benchmark::DoNotOptimize(report.LineTable()->RecordCount());
        report.SetViewing(false);
    }
    state.SetItemsProcessed(state.iterations() * SalesRowCount);
}
BENCHMARK(BM_GroupedReportToScreen)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
