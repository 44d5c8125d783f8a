// The line-report engine's file outputs: 100 000 rows of 10 columns in two
// group levels with subtotals and a grand total, to a delimited text file and
// to an .xlsx workbook, beside walking the data set and formatting every value
// alone. The text export should stay within 3x of the walk; the workbook's
// memory should stay flat (rss_growth_kb: resident memory added by one run).
// Run: build/bench/bench_reports_export (no database).
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "platform/core/FormatDateTime.h"
#include "platform/core/FormatFloat.h"
#include "platform/dataset/core/DataSource.h"
#include "platform/dataset/core/Field.h"
#include "platform/dataset/core/MemTable.h"
#include "reports/ReportEngine.h"
#include "reports/ReportEngineWriters.h"

namespace {

using talvo::dataset::FieldType;
using namespace talvo::reports;

constexpr int Rows = 100000;

talvo::dataset::MemTable &salesRows()
{
    static talvo::dataset::MemTable *t = [] {
        auto *table = new talvo::dataset::MemTable;
        table->addFieldDef(QStringLiteral("Zona"), FieldType::String, 10);
        table->addFieldDef(QStringLiteral("Cliente"), FieldType::String, 20);
        table->addFieldDef(QStringLiteral("Codigo"), FieldType::Integer);
        table->addFieldDef(QStringLiteral("Nombre"), FieldType::String, 40);
        table->addFieldDef(QStringLiteral("Fecha"), FieldType::DateTime);
        table->addFieldDef(QStringLiteral("Unidades"), FieldType::Float);
        table->addFieldDef(QStringLiteral("Precio"), FieldType::Currency);
        table->addFieldDef(QStringLiteral("Importe"), FieldType::Currency);
        table->addFieldDef(QStringLiteral("Pagado"), FieldType::Boolean);
        table->addFieldDef(QStringLiteral("Notas"), FieldType::String, 30);
        table->CreateTable();
        const QDateTime when(QDate(2024, 5, 1), QTime(9, 30));
        for (int i = 0; i < Rows; ++i) {
            table->Append();
            const auto &f = table->Fields();
            f[0]->setAsString(QStringLiteral("Zona %1").arg(i / 20000));
            f[1]->setAsString(QStringLiteral("Cliente %1").arg(i / 100));
            f[2]->setAsInteger(i);
            f[3]->setAsString(QStringLiteral("Artículo %1").arg(i * 7919 % 100000));
            f[4]->setAsDateTime(when.addSecs(i));
            f[5]->setAsFloat(i % 13 + 0.5);
            f[6]->setAsCurrency(talvo::Currency::fromRaw(i % 9999 * 100));
            f[7]->setAsCurrency(talvo::Currency::fromRaw(i % 77777 * 10));
            f[8]->setAsBoolean(i % 2);
            f[9]->setAsString(QStringLiteral("Sin notas"));
            table->Post();
        }
        return table;
    }();
    return *t;
}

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
    talvo::dataset::MemTable &t = salesRows();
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
    state.SetItemsProcessed(state.iterations() * Rows);
}
BENCHMARK(BM_ExportWalkAndFormat)->Unit(benchmark::kMillisecond);

void runGrouped(TLineReportOutput output, const QString &file)
{
    talvo::dataset::DataSource source;
    source.setDataSet(&salesRows());
    TLineReport report;
    report.SetDataSource(&source);
    report.CloseDataSetAtEnd = false;
    for (const char *name :
        {"Zona", "Cliente", "Codigo", "Nombre", "Fecha", "Unidades", "Precio", "Importe", "Pagado", "Notas"})
        report.AddColumn().SetFieldName(QString::fromLatin1(name));
    report.Columns(5).Summary = TLineSummaryOperation::soSum;
    report.Columns(7).Summary = TLineSummaryOperation::soSum;
    report.Columns(6).Summary = TLineSummaryOperation::soAverage;
    TLineReportBand &zone = report.AddBand();
    zone.GroupBy = zone.GroupByShow = QStringLiteral("Zona");
    zone.FooterBand = QStringLiteral("PieZona");
    TLineReportBand &customer = report.AddBand();
    customer.GroupBy = customer.GroupByShow = QStringLiteral("Cliente");
    customer.FooterBand = QStringLiteral("PieCliente");
    TLineReportBand &zoneFooter = report.AddBand();
    zoneFooter.Name = QStringLiteral("PieZona");
    zoneFooter.SetStyle(TLineBandStyle::bsSummary);
    zoneFooter.SummaryLevel = TLineSummaryLevel::sl1;
    TLineReportBand &customerFooter = report.AddBand();
    customerFooter.Name = QStringLiteral("PieCliente");
    customerFooter.SetStyle(TLineBandStyle::bsSummary);
    customerFooter.SummaryLevel = TLineSummaryLevel::sl2;
    TLineReportBand &total = report.AddBand();
    total.SetStyle(TLineBandStyle::bsSummaryEndReport);
    total.Caption = QStringLiteral("TOTALES");
    report.SetOutput(output);
    report.ExportFileSettings().AskFileName = false;
    report.ExportFileSettings().SetFileName(file);
    report.Execute();
}

void BM_GroupedReportToFile(benchmark::State &state, TLineReportOutput output, const char *name)
{
    InstallLineReportWriters();
    salesRows();
    QTemporaryDir dir;
    const QString file = dir.filePath(QString::fromLatin1(name));
    long growth = 0;
    for (auto _ : state) {
        const long before = residentKb();
        runGrouped(output, file);
        growth = qMax(growth, residentKb() - before);
    }
    state.SetItemsProcessed(state.iterations() * Rows);
    state.counters["rss_growth_kb"] = double(growth);
}
BENCHMARK_CAPTURE(BM_GroupedReportToFile, text, TLineReportOutput::roExport, "ventas.txt")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GroupedReportToFile, xlsx, TLineReportOutput::roXLS, "ventas.xlsx")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
