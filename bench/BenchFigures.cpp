/*
 * Gathers the measuring tools of the benchmarks: copying rows out and back in, reading wall and
 * CPU time, and reporting the server's costliest statements. The CPU readings are running totals,
 * so a step's cost is the difference between a reading before it and one after it. For the
 * statement report, ResetStatementStatistics comes before the work and PrintTopStatements after
 * it. Apart from that reset, a failing query ends the process through qFatal.
 */
#include "bench/BenchFigures.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <unistd.h>

#include <QFile>

#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace talvo::bench {

TableRows CaptureRows(const QSqlDatabase &db, const QString &table, const QString &where)
{
    QSqlQuery q(db);
    // The catalogue holds unquoted names in lower case, hence toLower(). Generated and identity
    // columns are left out because the server fills them itself, and a plain INSERT could not
    // simply repeat their values.
    if (!q.exec(QStringLiteral("SELECT column_name FROM information_schema.columns WHERE table_name = '%1'"
                               " AND is_generated = 'NEVER' AND identity_generation IS NULL ORDER BY ordinal_position")
                    .arg(table.toLower())))
        qFatal("%s", qPrintable(q.lastError().text()));
    TableRows rows;
    rows.table = table;
    while (q.next())
        rows.columns << q.value(0).toString();
    // Sorting by position needs at least three writable columns; with fewer the server rejects the
    // query.
    if (!q.exec(QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY 1, 2, 3")
                    .arg(rows.columns.join(QStringLiteral(", ")), table, where)))
        qFatal("%s", qPrintable(q.lastError().text()));
    while (q.next())
        rows.rows << q.record();
    return rows;
}

void InsertRows(const QSqlDatabase &db, const TableRows &t, qsizetype first, qsizetype last)
{
    if (last < 0)
        last = t.rows.size();
    // PostgreSQL counts a statement's parameters in 16 bits, and 30000 stays below that limit.
    // With 12 columns a statement takes 2500 rows, so 6000 rows go as 2500, 2500 and 1000. A row
    // is the least a statement carries.
    const qsizetype perStatement = std::max<qsizetype>(1, 30000 / t.columns.size());
    const QString row = u'(' + QStringList(t.columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")) + u')';
    QSqlQuery q(db);
    for (qsizetype from = first; from < last; from += perStatement) {
        const qsizetype n = std::min(perStatement, last - from);
        // Prepared anew for each batch, since the last one may hold fewer rows and so fewer
        // placeholders.
        q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(t.table, t.columns.join(QStringLiteral(", ")))
            + QStringList(n, row).join(QStringLiteral(", ")));
        int p = 0;
        for (qsizetype r = from; r < from + n; ++r)
            for (int i = 0; i < t.rows.at(r).count(); ++i)
                q.bindValue(p++, t.rows.at(r).value(i));
        if (!q.exec())
            qFatal("%s", qPrintable(q.lastError().text()));
    }
}

double MillisecondsOf(const std::function<void()> &run)
{
    QElapsedTimer timer;
    timer.start();
    run();
    return double(timer.nsecsElapsed()) / 1e6;
}

double ProcessCpuMilliseconds()
{
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

double ServerCpuMilliseconds(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT pid FROM pg_stat_activity WHERE datname = current_database()"
                               " AND backend_type = 'client backend'")))
        qFatal("%s", qPrintable(q.lastError().text()));
    // The kernel counts CPU time in clock ticks: at 100 a second a tick is 10 ms, so utime 150 and
    // stime 25 make 1750 ms.
    const double tick = 1000.0 / double(sysconf(_SC_CLK_TCK));
    double ms = 0;
    while (q.next()) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(q.value(0).toInt()));
        // A server process may end between the query and this read; it is then left out of the
        // sum.
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // utime and stime: the 14th and 15th fields, counted after the
        // command's closing parenthesis (the command may hold blanks).
        const QByteArray line = stat.readAll();
        // Skipping the parenthesis and the blank makes the third field index 0, which puts the
        // 14th and 15th at 11 and 12.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 12)
            ms += double(fields.at(11).toLongLong() + fields.at(12).toLongLong()) * tick;
    }
    return ms;
}

double Median(std::vector<double> values)
{
    // Sorts its own copy, so the caller's order stays. {4, 1, 3, 2} gives 2.5, {3, 1, 2} gives 2,
    // and no values give 0.
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

bool ResetStatementStatistics(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    // Creating the extension can succeed where the server has not preloaded its library; the reset
    // then fails and the result is false.
    return q.exec(QStringLiteral("CREATE EXTENSION IF NOT EXISTS pg_stat_statements"))
        && q.exec(QStringLiteral("SELECT pg_stat_statements_reset()"));
}

void PrintTopStatements(const QSqlDatabase &db, bool sent, int top)
{
    QSqlQuery q(db);
    const QString kind = sent ? QStringLiteral("toplevel") : QStringLiteral("NOT toplevel");
    // The window sums are computed before LIMIT cuts the rows, so shares refer to every statement
    // of the kind: 300 ms out of 1200 prints 25.0 % however small `top` is.
    if (!q.exec(QStringLiteral("SELECT total_exec_time, calls, regexp_replace(query, '\\s+', ' ', 'g'),"
                               " sum(total_exec_time) OVER (), sum(calls) OVER () FROM pg_stat_statements"
                               " WHERE %1 AND dbid = (SELECT oid FROM pg_database WHERE datname = current_database())"
                               " ORDER BY total_exec_time DESC LIMIT %2")
                    .arg(kind)
                    .arg(top)))
        qFatal("%s", qPrintable(q.lastError().text()));
    bool first = true;
    while (q.next()) {
        // The totals repeat on each row and are printed with the first; without rows nothing is
        // printed.
        if (first)
            std::fprintf(stderr, "%s: %.0f ms in %lld runs\n", sent ? "Sent by the program" : "Run inside those",
                q.value(3).toDouble(), q.value(4).toLongLong());
        first = false;
        std::fprintf(stderr, "  %4.1f %% %7.0f ms %6lld runs  %s\n",
            100.0 * q.value(0).toDouble() / q.value(3).toDouble(), q.value(0).toDouble(), q.value(1).toLongLong(),
            qPrintable(q.value(2).toString().left(300)));
    }
}

} // namespace talvo::bench
