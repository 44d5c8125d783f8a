// Filter nodes on the data sheet: FillFilterNodesEx building 500 against
// 5 000 nodes in one batch (the cost must grow linearly), and GetItem at
// random on those sheets (5 000 nodes within twice the cost of 500).
// Run: build/bench/bench_filternodes (offscreen; no database).
#include <QApplication>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include "framework/data/fwDB.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwQuery.h"
#include "framework/data/fwSession.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwModInputUtils.h"
#include "platform/core/ProcessTimeZone.h"

namespace {

// Supplies the four fields that makeFilters names; a field renamed here has to be renamed there
// too.
class TdcBenchPedidos : public talvo::TfwDataComponent {
public:
    using TfwDataComponent::TfwDataComponent;

protected:
    void GetParams(talvo::TfwDCParams &p) override
    {
        p.TableName = "Pedidos";
        p.PrimaryKeyFields = "Numero";
        Customizable = false;
    }
    void DefineFields() override
    {
        AddIntegerField("Numero");
        AddStringField("Cliente");
        AddDateTimeField("Fecha");
        AddSmallintField("Estado")->SetEnumText("|Abierto|Servido|Cerrado");
    }
};

struct Fixture {
    Fixture()
    {
        talvo::CurrentCompany = 1;
        dc = talvo::TfwDataComponent::Create<TdcBenchPedidos>(&owner, QString(), &connection, talvo::SessionContext());
        sources.Add(dc);
    }
    // `count` filters over the component's fields in turn.
    void makeFilters(talvo::TfwQueryFilters &filters, int count)
    {
        static const char *names[] = {"Numero", "Cliente", "Fecha", "Estado"};
        // The field names repeat every four filters while the expression keeps counting: filter 5
        // is on Cliente with "5", and 500 filters put 125 on each field. The 4 has to match the
        // length of names.
        for (int i = 0; i < count; ++i)
            filters.Add(QStringLiteral("Pedidos"), QString::fromLatin1(names[i % 4]))->Expression = QString::number(i);
    }
    // Members are destroyed from the last to the first: sources, then owner, then connection. The
    // connection thus outlives the owner and the sources, which the component made with it was
    // handed to.
    talvo::TfwConnection connection;
    QObject owner;
    TdcBenchPedidos *dc = nullptr;
    talvo::TfwQuerySources sources;
};

void BM_FillFilterNodesEx(benchmark::State &state)
{
    Fixture f;
    talvo::TfwQueryFilters filters;
    f.makeFilters(filters, int(state.range(0)));
    for (auto _ : state) {
        // Each round fills an empty sheet, so its construction and destruction are timed as well;
        // the filters and sources are built once and shared by the rounds.
        talvo::TfwDataSheet sheet;
        talvo::FillFilterNodesEx(&sheet, f.sources, filters, nullptr);
        benchmark::DoNotOptimize(sheet.ItemCount());
    }
    // The fit is over the number of filters, not over the sheet's own item count.
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FillFilterNodesEx)->Arg(500)->Arg(5000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

void BM_SheetGetItemAtRandom(benchmark::State &state)
{
    Fixture f;
    talvo::TfwQueryFilters filters;
    f.makeFilters(filters, int(state.range(0)));
    // Filled once, outside the loop, so that the figure holds just the draw of an index and
    // GetItem.
    talvo::TfwDataSheet sheet;
    talvo::FillFilterNodesEx(&sheet, f.sources, filters, nullptr);
    // Taken from the sheet, as its item count need not equal the number of filters; bounded(count)
    // then draws from 0 to count - 1.
    const int count = sheet.ItemCount();
    // A fixed seed repeats the same sequence of draws in every run.
    QRandomGenerator random(18);
    for (auto _ : state)
        benchmark::DoNotOptimize(sheet.GetItem(int(random.bounded(count))));
}
BENCHMARK(BM_SheetGetItemAtRandom)->Arg(500)->Arg(5000);

} // namespace

int main(int argc, char **argv)
{
    talvo::SetProcessTimeZone();
    // Has to come before QApplication, which picks its platform plugin when constructed; a value
    // already in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
