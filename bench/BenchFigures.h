#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// What the benchmarks of the program's processes share: the rows a run
// wrote, written again as a plain writer would; the wall time of a step;
// the statements that took the server's time.
namespace talvo::bench {

// The rows of one table that a run wrote.
struct TableRows {
    QString table;
    QStringList columns;
    QList<QSqlRecord> rows;
};
// The rows of `table` matching `where`, over the columns it may write, in
// the order of its first three.
TableRows CaptureRows(const QSqlDatabase &db, const QString &table, const QString &where);
// Writes rows [first, last) of `t` (all when last < 0) in multi-row INSERTs
// of as many rows as 30 000 parameters hold.
void InsertRows(const QSqlDatabase &db, const TableRows &t, qsizetype first = 0, qsizetype last = -1);

double MillisecondsOf(const std::function<void()> &run);
// The CPU this process has used, and that of the server processes serving
// the clients of `db`'s database (read from /proc: the cluster is local),
// in milliseconds: what a step costs either side, which wall times on a
// shared machine hide.
double ProcessCpuMilliseconds();
double ServerCpuMilliseconds(const QSqlDatabase &db);
double Median(std::vector<double> values);

// The server's statement statistics from now on (pg_stat_statements, made
// when missing); false when the server has none.
bool ResetStatementStatistics(const QSqlDatabase &db);
// Prints to stderr the `top` statements of one kind (those the program
// sent, or those the triggers and functions ran inside them) that took most
// of the server's time since the reset, summed over their runs, with their
// share of the kind's.
void PrintTopStatements(const QSqlDatabase &db, bool sent, int top);

} // namespace talvo::bench
