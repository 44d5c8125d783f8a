// Reading an ".edd" import structure of 10 000 and 100 000 columns: the read
// grows with the file (the Complexity line reports the fit).
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "framework/util/fwExternalDefinition.h"
#include "platform/core/ProcessTimeZone.h"

namespace {

// A fixed-width structure of `columns` named columns, one key each.
QString writeStructure(const QTemporaryDir &dir, int columns)
{
    const QString path = dir.filePath(QStringLiteral("s%1.edd").arg(columns));
    QByteArray text = "[Structure]\nComment=banco\nDelimiterType=1\nStartRow=2\n[Fields]\n";
    // Keys run from 0 to columns - 1, so the first line reads "0=Campo0,8"; the benchmark later
    // reads the last field by that same index.
    for (int n = 0; n < columns; ++n)
        text += QByteArray::number(n) + "=Campo" + QByteArray::number(n) + ",8\n";
    QFile f(path);
    // A failed open or a short write gives an empty path, which the caller turns into a skipped
    // benchmark. On success f closes, and so flushes, as it goes out of scope.
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
        return QString();
    return path;
}

void BM_LoadExternalDefinition(benchmark::State &state)
{
    const int columns = int(state.range(0));
    // Deletes the folder and the structure when it goes out of scope, so it has to outlive the
    // loop.
    QTemporaryDir dir;
    const QString path = writeStructure(dir, columns);
    if (path.isEmpty()) {
        state.SkipWithError("the structure file could not be written");
        return;
    }
    for (auto _ : state) {
        // A new object each round, so no round starts from fields already loaded.
        talvo::TfwExternalDefinitionData definition;
        definition.LoadFromFile(path);
        // Also keeps the index columns - 1 below within range.
        if (definition.RecordLayout().FieldCount() != columns) {
            state.SkipWithError("the structure was not read whole");
            return;
        }
        benchmark::DoNotOptimize(definition.RecordLayout().Field(columns - 1));
    }
    // The fit is made over the column count, from the two sizes registered below.
    state.SetComplexityN(columns);
    state.counters["columns"] = columns;
}
BENCHMARK(BM_LoadExternalDefinition)->Arg(10000)->Arg(100000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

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
