// pscript's memory on a long script: a 2-million-line script of 28 MB
// ("  n := n + 1;" per line, and a few string lines) compiled and run by the
// pscript program. Reports peak_MB, the largest resident size of the
// process, and peak_bytes_per_line; the aim is peak_MB under 200, so the
// compiler holds no more than the text and the code it makes for each line.
// Run: build/bench/bench_pscript_memory
#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char **environ;

namespace {

constexpr int ScriptLines = 2'000'000;

QByteArray longScript()
{
    QByteArray text = "var n: Integer; s: string;\nbegin\n  n := 0;\n";
    text.reserve(ScriptLines * 14 + 64);
    for (int i = 0; i < ScriptLines - 5; ++i)
        text += (i % 1000 == 999) ? QByteArrayLiteral("  s := 'abc';\n") : QByteArrayLiteral("  n := n + 1;\n");
    text += "  WriteLn(n);\nend.\n";
    return text;
}

void BM_PscriptLongScript(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long.pas"));
    {
        QFile file(path);
        const QByteArray text = longScript();
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) {
            state.SkipWithError("cannot write the script");
            return;
        }
        state.counters["script_MB"] = double(text.size()) / (1024.0 * 1024.0);
    }
    const QByteArray program = PSCRIPT_PROGRAM;
    const QByteArray file = path.toLocal8Bit();
    long peakKb = 0;
    for (auto _ : state) {
        char *argv[] = {const_cast<char *>(program.constData()), const_cast<char *>(file.constData()), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) {
            state.SkipWithError("cannot start pscript");
            return;
        }
        int status = 0;
        struct rusage usage { };
        if (::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("pscript failed on the script");
            return;
        }
        peakKb = std::max(peakKb, usage.ru_maxrss);
    }
    state.counters["peak_MB"] = double(peakKb) / 1024.0;
    state.counters["peak_bytes_per_line"] = double(peakKb) * 1024.0 / ScriptLines;
}
BENCHMARK(BM_PscriptLongScript)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
