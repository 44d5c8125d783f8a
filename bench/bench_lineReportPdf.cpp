// A listing to PDF: 10 000 sales lines of 10 columns in groups (zone and
// customer, with their subtotals and a grand total) through the line report,
// against painting the same cell texts straight into a QPdfWriter (one
// drawText a cell, a new page when the page is full): the floor of any PDF
// output. The report should stay within 1.4x of the direct painting.
// Run: build/bench/bench_lineReportPdf --benchmark_repetitions=11
//        --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
// (no database).
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "bench/SalesRows.h"
#include "platform/core/ProcessTimeZone.h"
#include "platform/dataset/core/DataSource.h"
#include "platform/dataset/core/Field.h"
#include "platform/dataset/core/MemTable.h"
#include "platform/pagedevice/PageDevice.h"
#include "reports/ReportEngine.h"
#include "reports/ReportEnginePrint.h"
#include "reports/ReportEngineWriters.h"

namespace {

using namespace talvo::reports;

constexpr int LineCount = 10000;

talvo::dataset::MemTable &listingRows()
{
    static talvo::dataset::MemTable *t = talvo::bench::BuildSalesRows(LineCount);
    return *t;
}

void BM_LineReportToPdf(benchmark::State &state)
{
    InstallLineReportWriters();
    TReportEngineDocumentSettings settings;
    settings.openPdf = false;
    SetReportEngineDocumentSettings(settings);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("listado.pdf"));
    talvo::dataset::DataSource source;
    source.setDataSet(&listingRows());
    for (auto _ : state) {
        TLineReport report;
        talvo::bench::BindGroupedSales(report, source);
        report.SetOutput(TLineReportOutput::roPDF);
        report.ExportFileSettings().AskFileName = false;
        report.ExportFileSettings().SetFileName(file);
        report.Execute();
    }
    state.SetItemsProcessed(state.iterations() * LineCount);
}
BENCHMARK(BM_LineReportToPdf)->Unit(benchmark::kMillisecond);

void BM_DirectPdfPainting(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("directo.pdf"));
    talvo::dataset::MemTable &t = listingRows();
    for (auto _ : state) {
        QPdfWriter writer(file);
        writer.setPageSize(QPageSize(QPageSize::A4));
        QPainter painter(&writer);
        const QFont font(QStringLiteral("Arial"), 8);
        painter.setFont(font);
        const QFontMetrics metrics(font, &writer);
        const int lineHeight = metrics.height();
        const int columnWidth = writer.width() / 10;
        const int bottom = writer.height() - lineHeight;
        int y = lineHeight;
        QString customer;
        auto newLine = [&] {
            y += lineHeight;
            if (y > bottom) {
                writer.newPage();
                y = 2 * lineHeight;
            }
        };
        for (t.First(); !t.Eof(); t.Next()) {
            const auto &f = t.Fields();
            if (f[1]->AsString() != customer) {
                if (!customer.isEmpty()) {
                    painter.drawText(QPointF(0, y), QStringLiteral("Total ") + customer);
                    newLine();
                }
                customer = f[1]->AsString();
            }
            for (int c = 0; c < 10; ++c)
                painter.drawText(QPointF(c * columnWidth, y), f[c]->DisplayText());
            newLine();
        }
        painter.drawText(QPointF(0, y), QStringLiteral("TOTALES"));
        painter.end();
    }
    state.SetItemsProcessed(state.iterations() * LineCount);
}
BENCHMARK(BM_DirectPdfPainting)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    talvo::SetProcessTimeZone();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    listingRows();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
