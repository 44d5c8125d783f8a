// The line-report engine: 100 000 rows of 10 columns in two group levels with
// subtotals and a grand total, to the screen line tables, against walking the
// same data set and formatting every value alone (the floor of any output).
// Run: build/bench/bench_reports (no database).
#include <QCoreApplication>
#include <QDateTime>

#include <benchmark/benchmark.h>

#include "platform/core/FormatDateTime.h"
#include "platform/core/FormatFloat.h"
#include "platform/dataset/core/DataSource.h"
#include "platform/dataset/core/Field.h"
#include "platform/dataset/core/MemTable.h"
#include "reports/ReportEngine.h"

namespace {

using talvo::dataset::FieldType;
using namespace talvo::reports;

constexpr int Rows = 100000;

talvo::dataset::MemTable &rows()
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

void BM_WalkAndFormat(benchmark::State &state)
{
    talvo::dataset::MemTable &t = rows();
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
    state.SetItemsProcessed(state.iterations() * Rows);
}
BENCHMARK(BM_WalkAndFormat)->Unit(benchmark::kMillisecond);

void BM_GroupedReportToScreen(benchmark::State &state)
{
    talvo::dataset::MemTable &t = rows();
    talvo::dataset::DataSource source;
    source.setDataSet(&t);
    for (auto _ : state) {
        TLineReport report;
        report.SetDataSource(&source);
        report.CloseDataSetAtEnd = false;
        for (const char *name :
            {"Zona", "Cliente", "Codigo", "Nombre", "Fecha", "Unidades", "Precio", "Importe", "Pagado", "Notas"}) {
            TLineReportCol &c = report.AddColumn();
            c.SetFieldName(QString::fromLatin1(name));
        }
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
        // Viewed, as under the viewer window, so the tables stay filled.
        report.OnShowViewer = [](TCustomLineReport &r) { r.SetViewing(true); };
        report.Execute();
        benchmark::DoNotOptimize(report.LineTable()->RecordCount());
        report.SetViewing(false);
    }
    state.SetItemsProcessed(state.iterations() * Rows);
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
