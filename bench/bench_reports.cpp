// The line-report engine: 100 000 rows of 10 columns in two group levels with
// subtotals and a grand total, to the screen line tables, against walking the
// same data set and copying every typed value into a table of the same ten
// columns, which is the least the screen output does: it keeps typed values
// and formats only the lines the viewer draws. Formatting every value is the
// floor of the file outputs (bench_reports_export), not of this one.
// Run: build/bench/bench_reports (no database).
#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include "platform/dataset/core/DataSource.h"
#include "platform/dataset/core/Field.h"
#include "platform/dataset/core/MemTable.h"
#include "bench/SalesRows.h"
#include "reports/ReportEngine.h"
#include "platform/core/ProcessTimeZone.h"

namespace {

using namespace talvo::reports;

using talvo::bench::SalesRowCount;

void BM_WalkAndCopy(benchmark::State &state)
{
    talvo::dataset::MemTable &t = talvo::bench::SalesRows();
    for (auto _ : state) {
        talvo::dataset::MemTable lines;
        for (const auto *f : t.Fields())
            lines.addFieldDef(f->FieldName(), f->DataType(), f->Size());
        lines.CreateTable();
        const auto &to = lines.Fields();
        for (t.First(); !t.Eof(); t.Next()) {
            const auto &f = t.Fields();
            lines.Append();
            to[0]->setAsString(f[0]->AsString());
            to[1]->setAsString(f[1]->AsString());
            to[2]->setAsInteger(f[2]->AsInteger());
            to[3]->setAsString(f[3]->AsString());
            to[4]->setAsDateTime(f[4]->AsDateTime());
            to[5]->setAsFloat(f[5]->AsFloat());
            to[6]->setAsCurrency(f[6]->AsCurrency());
            to[7]->setAsCurrency(f[7]->AsCurrency());
            to[8]->setAsBoolean(f[8]->AsBoolean());
            to[9]->setAsString(f[9]->AsString());
            lines.Post();
        }
        benchmark::DoNotOptimize(lines.RecordCount());
    }
    state.SetItemsProcessed(state.iterations() * SalesRowCount);
}
BENCHMARK(BM_WalkAndCopy)->Unit(benchmark::kMillisecond);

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
    talvo::SetProcessTimeZone();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
