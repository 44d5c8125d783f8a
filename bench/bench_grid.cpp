// The framework grid: binding a data set and painting the first screen for
// 1 000 against 100 000 rows (the cost must not follow the row count), and
// "Seleccionar Todo" plus the Ctrl+C text of 10 000 rows against building
// the same text by walking the data set directly.
// Run: build/bench/bench_grid (offscreen; no database).
#include <QApplication>
#include <QDateTime>
#include <QImage>

#include <benchmark/benchmark.h>

#include "framework/forms/data/fwBookmarkList.h"
#include "framework/forms/ui/fwGrids.h"
#include "platform/dataset/core/DataSource.h"
#include "platform/dataset/core/Field.h"
#include "platform/dataset/core/MemTable.h"
#include "platform/core/ProcessTimeZone.h"

namespace {

using talvo::dataset::FieldType;

// The caller owns the table and has to keep it alive while a DataSource points at it.
std::unique_ptr<talvo::dataset::MemTable> makeRows(int count)
{
    auto t = std::make_unique<talvo::dataset::MemTable>();
    t->addFieldDef(QStringLiteral("Codigo"), FieldType::Integer);
    t->addFieldDef(QStringLiteral("Nombre"), FieldType::String, 40);
    t->addFieldDef(QStringLiteral("Importe"), FieldType::BCD);
    t->addFieldDef(QStringLiteral("Fecha"), FieldType::DateTime);
    t->CreateTable();
    const QDateTime when(QDate(2024, 5, 1), QTime(9, 30));
    for (int i = 1; i <= count; ++i) {
        t->Append();
        // Fields are reached by position, in the order of the addFieldDef calls above.
        t->Fields()[0]->setValue(i);
        // Scatters the names: row 1 gets 7919 and row 13 gets 2947 (102947 % 100000). 7919 shares
        // no factor with 100000, so no number repeats within 100000 rows. The product fits an int
        // up to row 271181.
        t->Fields()[1]->setValue(QStringLiteral("Artículo %1").arg(i * 7919 % 100000));
        t->Fields()[2]->setAsCurrency(talvo::Currency::fromDouble(i / 7.0));
        t->Fields()[3]->setValue(when.addSecs(i));
        t->Post();
    }
    t->First();
    return t;
}

void BM_GridBindAndFirstPaint(benchmark::State &state)
{
    auto rows = makeRows(int(state.range(0)));
    // Declared after rows, so it is destroyed before the table it points at.
    talvo::dataset::DataSource source;
    source.setDataSet(rows.get());
    QImage image(800, 600, QImage::Format_ARGB32);
    for (auto _ : state) {
        // A new panel each round, so creating, binding, painting and destroying it are all timed;
        // the rows and the image are made once.
        talvo::TfwGridPanel panel;
        panel.resize(800, 600);
        // Comes before the first use of Grid() below.
        panel.CreateGrid();
        panel.SetDataSource(&source);
        talvo::ApplyDefaultColumns(QString(), panel.Grid());
        // Paints into the image at once, with no window shown and no event loop running; the panel
        // has the image's size.
        panel.render(&image);
        benchmark::DoNotOptimize(image.bits());
    }
}
BENCHMARK(BM_GridBindAndFirstPaint)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_SelectAllAndCopyText(benchmark::State &state)
{
    auto rows = makeRows(int(state.range(0)));
    talvo::dataset::DataSource source;
    source.setDataSet(rows.get());
    talvo::TfwGridPanel panel;
    panel.CreateGrid();
    panel.SetDataSource(&source);
    talvo::ApplyDefaultColumns(QString(), panel.Grid());
    for (auto _ : state) {
        // Nothing here clears the selection between rounds; selecting and building the text are
        // timed together.
        panel.Grid()->SelectAllRows();
        benchmark::DoNotOptimize(panel.Grid()->SelectionText());
    }
}
BENCHMARK(BM_SelectAllAndCopyText)->Arg(10000)->Unit(benchmark::kMillisecond);

// The reference: the same text straight from the data set.
void BM_WalkDataSetText(benchmark::State &state)
{
    auto rows = makeRows(int(state.range(0)));
    for (auto _ : state) {
        QString text;
        // Just a starting size: tabs and line ends alone take six characters a row, 60000 for
        // 10000 rows, so the text still grows as it is built.
        text.reserve(4096);
        for (talvo::dataset::Field *f : rows->Fields())
            text += f->DisplayLabel() + QLatin1Char('\t');
        text += QLatin1String("\r\n");
        // First is needed each round, since the round before left the table at its end and the
        // walk would find no rows. Every cell, the last one too, is followed by a tab.
        for (rows->First(); !rows->Eof(); rows->Next()) {
            for (talvo::dataset::Field *f : rows->Fields())
                text += f->AsString() + QLatin1Char('\t');
            text += QLatin1String("\r\n");
        }
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_WalkDataSetText)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    talvo::SetProcessTimeZone();
    // The benchmarks make widgets, so a platform plugin is needed even with no display; it is
    // chosen before QApplication is constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
