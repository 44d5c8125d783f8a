#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <functional>
#include <initializer_list>

namespace talvo::bench {

class BenchServer;

// A database made afresh from the program's script on the benchmark's
// server (one left by an earlier run is dropped first), with a connection of
// the given name open on it until this ends.
class BenchDatabase final {
public:
    BenchDatabase(const BenchServer &server, const QString &database, const QString &connectionName);
    ~BenchDatabase();
    BenchDatabase(const BenchDatabase &) = delete;
    BenchDatabase &operator=(const BenchDatabase &) = delete;

    const QString &name() const { return m_database; }
    QSqlDatabase db() const;
    // Runs one statement; a failure ends the benchmark with the server's
    // message and the statement.
    void exec(const QString &sql) const;
    void exec(const QStringList &statements) const;
    void exec(std::initializer_list<const char *> statements) const;

private:
    QString m_database;
    QString m_connectionName;
};

// Points the program's session at `database` on the benchmark's server, as
// its administrator, in company 1.
void UseForTheSession(BenchServer &server, const QString &database);

// The whole of a benchmark program over a database of its own: starts the
// private server, makes `database`, hands it to `fill` (which keeps it for
// the benchmarks and writes their rows) and runs the benchmarks; with
// `forTheSession` the program's session works on it too.
int RunOnDatabase(int argc, char **argv, const QString &database, const QString &connectionName,
    const std::function<void(const BenchDatabase &)> &fill, bool forTheSession = true);

// How a timed write is run without the triggers it is measured against, and
// put back untimed after each run.
struct TriggerSwitch {
    QStringList switchOff; // turns the triggers off
    QStringList switchOn; // turns them on again
    QStringList undo; // takes the write away, before the triggers are back on
    QStringList tidy; // after the triggers are back on: rebuilds, VACUUM
};

// One run of `write` per benchmark iteration, the only part timed: with
// `triggers` false the triggers are switched off before it and on again
// after it, and the write is taken away after each run, all untimed.
template<class Write>
void TimeWithOrWithoutTriggers(
    benchmark::State &state, const BenchDatabase &db, bool triggers, const TriggerSwitch &how, const Write &write)
{
    for (auto _ : state) {
        state.PauseTiming();
        if (!triggers)
            db.exec(how.switchOff);
        state.ResumeTiming();
        write();
        state.PauseTiming();
        db.exec(how.undo);
        if (!triggers)
            db.exec(how.switchOn);
        db.exec(how.tidy);
        state.ResumeTiming();
    }
}

} // namespace talvo::bench
