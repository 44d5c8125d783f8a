// The script engine against CPython: five workloads (integer loop, real
// loop, string building, recursive calls, array fill and sum) run as scripts
// and as the same loops in /usr/bin/python3 (named with its version at the
// start; the run stops when it is missing), timed inside Python on this
// machine.
// Each benchmark reports python_ms and ratio (ours / CPython); the aim is a
// ratio within 3.
// StopPoll/<workload> runs each workload with the stop poll the script host
// installs (asked at backward jumps and calls) and with the loop variant
// that has no checks, alternately in one run; poll_ratio is polled /
// unpolled (the best run of each), the aim at most 1.05.
// Run: build/bench/bench_script
#include <QFileInfo>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <QElapsedTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>

#include "customisation/script/ScriptEngine.h"
#include "platform/core/ProcessTimeZone.h"

namespace {

struct Workload {
    const char *name;
    const char *script;
    const char *python; // defines work(); timed with perf_counter, best of 3
};

const Workload workloads[] = {
    {"IntegerLoop", "var i, s: Integer;\nbegin\n  s := 0;\n  for i := 1 to 3000000 do s := s + i mod 7;\nend.",
        "def work():\n    s = 0\n    for i in range(1, 3000001):\n        s = s + i % 7\n    return s\n"},
    {"RealLoop", "var i: Integer; x: Double;\nbegin\n  x := 0;\n  for i := 1 to 2000000 do x := x + i * 0.5;\nend.",
        "def work():\n    x = 0.0\n    for i in range(1, 2000001):\n        x = x + i * 0.5\n    return x\n"},
    {"StringBuilding",
        "var i: Integer; s: string;\nbegin\n  s := '';\n  for i := 1 to 300000 do s := s + IntToStr(i mod 10);\nend.",
        "def work():\n    s = ''\n    for i in range(1, 300001):\n        s = s + str(i % 10)\n    return len(s)\n"},
    {"RecursiveCalls",
        "function Fib(n: Integer): Integer;\nbegin\n  if n < 2 then Result := n else Result := Fib(n - 1) + Fib(n - "
        "2);\nend;\n"
        "begin\n  Fib(27);\nend.",
        "def fib(n):\n    return n if n < 2 else fib(n - 1) + fib(n - 2)\ndef work():\n    return fib(27)\n"},
    {"ArrayFillAndSum",
        "var a: array of Integer; i: Integer; s: Int64;\nbegin\n  SetLength(a, 1000000);\n"
        "  for i := 0 to High(a) do a[i] := i;\n  s := 0;\n  for i := 0 to High(a) do s := s + a[i];\nend.",
        "def work():\n    a = [0] * 1000000\n    for i in range(len(a)):\n        a[i] = i\n    s = 0\n    for i in "
        "range(len(a)):\n        s = s + a[i]\n    return s\n"},
};

// The interpreter compared against: the system's, not whatever PATH finds first.
const QString Python = QStringLiteral("/usr/bin/python3");

// Milliseconds CPython takes for the workload; negative when it did not run.
double pythonMs(const Workload &w)
{
    static std::map<std::string, double> cache;
    auto it = cache.find(w.name);
    if (it != cache.end())
        return it->second;
    double ms = -1;
    {
        const QString code = QString::fromUtf8(w.python)
            + QStringLiteral("import time\nbest = None\nfor _ in range(3):\n    t = time.perf_counter()\n    work()\n"
                             "    d = time.perf_counter() - t\n    best = d if best is None or d < best else best\n"
                             "print(best * 1000)\n");
        QProcess p;
        p.start(Python, {QStringLiteral("-c"), code});
        if (p.waitForFinished(300000) && p.exitCode() == 0)
            ms = QString::fromUtf8(p.readAllStandardOutput()).trimmed().toDouble();
    }
    cache[w.name] = ms;
    return ms;
}

void runWorkload(benchmark::State &state, const Workload &w)
{
    auto env = std::make_shared<talvo::script::Environment>();
    const talvo::script::CompileResult compiled = talvo::script::compile(env, QString::fromUtf8(w.script));
    if (!compiled.ok) {
        state.SkipWithError(compiled.messages.join(u'\n').toStdString().c_str());
        return;
    }
    double totalMs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        talvo::script::Execution ex(compiled.code);
        if (!ex.run()) {
            state.SkipWithError(ex.errorMessage().toStdString().c_str());
            return;
        }
        totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    const double py = pythonMs(w);
    if (py <= 0) {
        state.SkipWithError(qPrintable(Python + QStringLiteral(" did not run the workload")));
        return;
    }
    if (state.iterations() > 0) {
        state.counters["python_ms"] = py;
        state.counters["ratio"] = totalMs / static_cast<double>(state.iterations()) / py;
    }
}

double runOnce(const std::shared_ptr<const talvo::script::CompiledScript> &code, bool polled, bool &ok)
{
    std::atomic<bool> stopRequested {false};
    QElapsedTimer started;
    started.start();
    const auto start = std::chrono::steady_clock::now();
    talvo::script::Execution ex(code);
    // What the host asks at each poll: a stop asked for (SIGINT), then the
    // time run, the monitor being asked only past the first second.
    if (polled)
        ex.setStopPoll([&] { return stopRequested.load(std::memory_order_relaxed) || started.hasExpired(3600000); });
    ok = ex.run();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void runStopPoll(benchmark::State &state, const Workload &w)
{
    auto env = std::make_shared<talvo::script::Environment>();
    const talvo::script::CompileResult compiled = talvo::script::compile(env, QString::fromUtf8(w.script));
    if (!compiled.ok) {
        state.SkipWithError(compiled.messages.join(u'\n').toStdString().c_str());
        return;
    }
    // The best of each kind over alternate runs: load on the machine slows
    // single runs, not the faster of several.
    double polledMs = 0;
    double plainMs = 0;
    for (auto _ : state) {
        for (int round = 0; round < 3; ++round) {
            bool ok = false;
            const double plain = runOnce(compiled.code, false, ok);
            const double polled = runOnce(compiled.code, true, ok);
            if (!ok) {
                state.SkipWithError("run failed");
                return;
            }
            plainMs = plainMs == 0 ? plain : std::min(plainMs, plain);
            polledMs = polledMs == 0 ? polled : std::min(polledMs, polled);
        }
    }
    if (plainMs > 0)
        state.counters["poll_ratio"] = polledMs / plainMs;
}

// "Python 3.11.2", or empty when the interpreter is missing or does not run.
QString pythonVersion()
{
    if (!QFileInfo(Python).isExecutable())
        return {};
    QProcess p;
    p.start(Python, {QStringLiteral("--version")});
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError()).trimmed();
}

} // namespace

int main(int argc, char **argv)
{
    talvo::SetProcessTimeZone();
    const QString version = pythonVersion();
    if (version.isEmpty()) {
        std::fprintf(
            stderr, "bench_script compares against %s, which is missing or does not run.\n", qPrintable(Python));
        return 1;
    }
    std::fprintf(stderr, "Comparing against %s (%s).\n", qPrintable(Python), qPrintable(version));
    benchmark::AddCustomContext("python", QString(Python + u' ' + version).toStdString());
    for (const Workload &w : workloads)
        benchmark::RegisterBenchmark(w.name, [&w](benchmark::State &s) { runWorkload(s, w); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    for (const Workload &w : workloads)
        benchmark::RegisterBenchmark(
            (std::string("StopPoll/") + w.name).c_str(), [&w](benchmark::State &s) { runStopPoll(s, w); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
