// The line-report engine's file outputs: 100 000 rows of 10 columns in two
// group levels with subtotals and a grand total, to a delimited text file and
// to an .xlsx workbook, beside walking the data set and formatting every value
// alone. The text export should stay within 3x of the walk; the workbook's
// memory should stay flat (rss_growth_kb: resident memory added by one run).
// Run: build/bench/bench_reports_export (no database).
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "bench/SalesRows.h"
#include "platform/core/FormatDateTime.h"
#include "platform/core/FormatFloat.h"
#include "platform/dataset/core/DataSource.h"
#include "platform/dataset/core/Field.h"
#include "platform/dataset/core/MemTable.h"
#include "reports/ReportEngine.h"
#include "reports/ReportEngineWriters.h"
#include "platform/core/ProcessTimeZone.h"

namespace {

using namespace talvo::reports;

using talvo::bench::SalesRowCount;
using talvo::bench::SalesRows;

long residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

void BM_ExportWalkAndFormat(benchmark::State &state)
{
    talvo::dataset::MemTable &t = SalesRows();
    for (auto _ : state) {
        qsizetype chars = 0;
        for (t.First(); !t.Eof(); t.Next()) {
            const auto &f = t.Fields();
            chars += f[0]->AsString().size() + f[1]->AsString().size() + f[3]->AsString().size()
                + f[9]->AsString().size();
            chars += talvo::FormatFloat(QStringLiteral("#,##0"), f[2]->AsInteger()).size();
            chars += talvo::FormatDateTime(QStringLiteral("dd-mm-yyyy"), f[4]->AsDateTime()).size();
            chars += talvo::FloatToStr(f[5]->AsFloat()).size();
            chars += talvo::CurrToStr(f[6]->AsCurrency()).size();
            chars += talvo::CurrToStr(f[7]->AsCurrency()).size();
            chars += 1;
        }
        benchmark::DoNotOptimize(chars);
    }
    state.SetItemsProcessed(state.iterations() * SalesRowCount);
}
BENCHMARK(BM_ExportWalkAndFormat)->Unit(benchmark::kMillisecond);

void runGrouped(TLineReportOutput output, const QString &file)
{
    talvo::dataset::DataSource source;
    source.setDataSet(&SalesRows());
    TLineReport report;
    talvo::bench::BindGroupedSales(report, source);
    report.SetOutput(output);
    report.ExportFileSettings().AskFileName = false;
    report.ExportFileSettings().SetFileName(file);
    report.Execute();
}

void BM_GroupedReportToFile(benchmark::State &state, TLineReportOutput output, const char *name)
{
    InstallLineReportWriters();
    SalesRows();
    QTemporaryDir dir;
    const QString file = dir.filePath(QString::fromLatin1(name));
    long growth = 0;
    for (auto _ : state) {
        const long before = residentKb();
        runGrouped(output, file);
        growth = qMax(growth, residentKb() - before);
    }
    state.SetItemsProcessed(state.iterations() * SalesRowCount);
    state.counters["rss_growth_kb"] = double(growth);
}
BENCHMARK_CAPTURE(BM_GroupedReportToFile, text, TLineReportOutput::roExport, "ventas.txt")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GroupedReportToFile, xlsx, TLineReportOutput::roXLS, "ventas.xlsx")->Unit(benchmark::kMillisecond);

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
