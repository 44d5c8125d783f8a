// A listing to PDF: 10 000 sales lines of 10 columns in groups (zone and
// customer, with their subtotals and a grand total) through the line report,
// every column at a width that shows its texts whole, against painting the
// same cell texts straight into a QPdfWriter at the same columns (one
// drawText a cell, a new page when the page is full): the floor of any PDF
// output. The report should stay within 1.4x of the direct painting. Before
// timing, the listing's PDF text (pdftotext) must hold every column's value
// of a sample of lines; the run stops when it does not.
// Run: build/bench/bench_lineReportPdf --benchmark_repetitions=11
//        --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
// (no database).
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "bench/SalesRows.h"
#include "platform/core/ProcessTimeZone.h"
#include "platform/dataset/core/DataSource.h"
#include "platform/dataset/core/Field.h"
#include "platform/dataset/core/MemTable.h"
#include "platform/pagedevice/PageDevice.h"
#include "reports/ReportEngine.h"
#include "reports/ReportEnginePrint.h"
#include "reports/ReportsServices.h"
#include "reports/ReportEngineWriters.h"

namespace {

using namespace talvo::reports;

constexpr int LineCount = 10000;

talvo::dataset::MemTable &listingRows()
{
    static talvo::dataset::MemTable *t = talvo::bench::BuildSalesRows(LineCount);
    return *t;
}

// One run of the listing into `file`.
void writeListing(const QString &file)
{
    InstallLineReportWriters();
    TReportEngineDocumentSettings settings;
    settings.openPdf = false;
    ReportsServices::Replace(&TReportsServices::reportEngineDocuments, settings, "bench");
    talvo::dataset::DataSource source;
    source.setDataSet(&listingRows());
    TLineReport report;
    talvo::bench::BindGroupedSales(report, source);
    report.SetOutput(TLineReportOutput::roPDF);
    report.ExportFileSettings().AskFileName = false;
    report.ExportFileSettings().SetFileName(file);
    report.Execute();
}

void BM_LineReportToPdf(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("listado.pdf"));
    for (auto _ : state)
        writeListing(file);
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
        // The report's columns, at their widths on this device.
        int left[10];
        int x = 0;
        for (int c = 0; c < 10; ++c) {
            left[c] = x;
            x += talvo::bench::SalesColumns[c].width * writer.logicalDpiX() / 96;
        }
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
                painter.drawText(QPointF(left[c], y), f[c]->DisplayText());
            newLine();
        }
        painter.drawText(QPointF(0, y), QStringLiteral("TOTALES"));
        painter.end();
    }
    state.SetItemsProcessed(state.iterations() * LineCount);
}
BENCHMARK(BM_DirectPdfPainting)->Unit(benchmark::kMillisecond);

// The listing is compared only when it shows what it lists: every column's
// value of a sample of lines, whole, in the PDF's text (pdftotext). Prints
// what is missing and returns false otherwise.
bool listingShowsEveryColumn()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("muestra.pdf"));
    writeListing(file);
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    if (!pdftotext.waitForFinished(120000) || pdftotext.exitStatus() != QProcess::NormalExit
        || pdftotext.exitCode() != 0) {
        std::fprintf(stderr, "pdftotext (poppler-utils) is needed to check the listing's text.\n");
        return false;
    }
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    bool whole = true;
    if (text.contains(QChar(0x2026))) {
        std::fprintf(stderr, "The listing cuts texts short (…): a column is too narrow.\n");
        whole = false;
    }
    const QStringList lines = text.split(u'\n');
    talvo::dataset::MemTable &t = listingRows();
    for (int row : {0, 1, LineCount / 2, LineCount - 1}) {
        t.setRecNo(row + 1);
        const auto &f = t.Fields();
        // The line of the row: the one with its article's name.
        const QString name = f[3]->AsString();
        const auto line
            = std::find_if(lines.cbegin(), lines.cend(), [&name](const QString &l) { return l.contains(name + u' '); });
        if (line == lines.cend()) {
            std::fprintf(stderr, "The listing has no line for \"%s\".\n", qPrintable(name));
            whole = false;
            continue;
        }
        const QStringList words = line->split(u' ', Qt::SkipEmptyParts);
        // A number as the listing shows it: thousands with a dot, decimals
        // with a comma; a nought may show as nothing.
        auto showsNumber = [&words](double value) {
            return value == 0 || std::any_of(words.cbegin(), words.cend(), [value](QString w) {
                bool ok = false;
                const double shown = w.remove(u'.').replace(u',', u'.').toDouble(&ok);
                return ok && std::abs(shown - value) < 1e-9;
            });
        };
        for (int c = 0; c < 10; ++c) {
            const talvo::dataset::Field &field = *f[c];
            bool shown = true;
            switch (field.DataType()) {
            case talvo::dataset::FieldType::Integer:
            case talvo::dataset::FieldType::Float:
            case talvo::dataset::FieldType::Currency:
                shown = showsNumber(field.AsFloat());
                break;
            case talvo::dataset::FieldType::Boolean:
                shown = !field.AsBoolean() || words.contains(QStringLiteral("X"));
                break;
            default:
                shown = line->contains(field.DisplayText());
                break;
            }
            if (!shown) {
                std::fprintf(stderr, "Column %s of row %d (%s) is not in the listing's line:\n%s\n",
                    talvo::bench::SalesColumns[c].name, row, qPrintable(field.DisplayText()), qPrintable(*line));
                whole = false;
            }
        }
    }
    return whole;
}

} // namespace

int main(int argc, char **argv)
{
    talvo::SetProcessTimeZone();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    listingRows();
    if (!listingShowsEveryColumn())
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
