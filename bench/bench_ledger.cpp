// Ledger: the current balance of one sub-account read through
// TLDGSaldoActualSubCuenta from the balance summary against summing the
// lines of a 1 000 000-line journal, and 10 000 three-line entries written
// with the summary's triggers against the same writes without them.
// Run: build/bench/bench_ledger (starts a private cluster in /tmp).
#include <QSqlError>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include "accounting/qmLDG.h"
#include "bench/BenchDatabase.h"
#include "framework/data/fwDB.h"

namespace {

const talvo::bench::BenchDatabase *g_db = nullptr;

// The accounts read: the bank (a quarter of every line) and customers of
// about 250 lines each.
const QStringList &readAccounts()
{
    static const QStringList accounts {
        QStringLiteral("57200001"), QStringLiteral("43000017"), QStringLiteral("43000500"), QStringLiteral("70000003")};
    return accounts;
}

// 250 000 posted entries of four lines in two open years, written without
// triggers and summed up by the rebuild, as a load of old data does.
void createData()
{
    g_db->exec({
        "INSERT INTO LDGEjercicios (Empresa, Ejercicio, Estado, FechaApertura, FechaCierre)"
        " VALUES (1, 2024, 0, '2024-01-01', '2024-12-31'), (1, 2025, 0, '2025-01-01', '2025-12-31')",
        "ALTER TABLE LDGAsientosCab DISABLE TRIGGER USER",
        "ALTER TABLE LDGAsientosLin DISABLE TRIGGER USER",
        "INSERT INTO LDGAsientosCab (Empresa, Ejercicio, Numero, Estado, Fecha, Mes)"
        " SELECT 1, 2024 + g % 2, g, 1, timestamp '2024-01-01' + (g % 360) * interval '1 day', 1 + (g % 360) / 30"
        " FROM generate_series(1, 250000) g",
        "INSERT INTO LDGAsientosLin (Empresa, Ejercicio, Numero, Linea, Cuenta, Signo, Importe, Debe, Haber)"
        " SELECT 1, 2024 + e % 2, e, l, CASE l WHEN 1 THEN '57200001' WHEN 2 THEN '430' || lpad((e % 1000)::text, "
        "5,"
        " '0') ELSE '700000' || lpad((e % 10)::text, 2, '0') END, CASE WHEN l = 1 THEN 'D' ELSE 'H' END,"
        " CASE WHEN l = 1 THEN 30 ELSE 10 END, CASE WHEN l = 1 THEN 30 ELSE 0 END, CASE WHEN l = 1 THEN 0 ELSE 10 "
        "END"
        " FROM generate_series(1, 250000) e, generate_series(1, 4) l",
        "ALTER TABLE LDGAsientosCab ENABLE TRIGGER USER",
        "ALTER TABLE LDGAsientosLin ENABLE TRIGGER USER",
        "SELECT talvo_summary_rebuild('LDGSubcuentasSaldos')",
        "VACUUM ANALYZE",
    });
}

void BM_SubaccountBalanceFromSummary(benchmark::State &state)
{
    talvo::TfwConnection connection;
    connection.Open();
    talvo::TLDGSaldoActualSubCuenta balance(nullptr, &connection);
    talvo::TDebeHaber totals;
    int i = 0;
    for (auto _ : state) {
        balance.Execute(1, readAccounts().at(i++ % readAccounts().size()), totals);
        benchmark::DoNotOptimize(totals);
    }
}
BENCHMARK(BM_SubaccountBalanceFromSummary)->Unit(benchmark::kMicrosecond);

// The same answer summed from the journal's lines.
void BM_SubaccountBalanceBySummingLines(benchmark::State &state)
{
    QSqlQuery q(g_db->db());
    q.prepare(QStringLiteral("SELECT SUM(L.Debe), SUM(L.Haber) FROM LDGAsientosLin L JOIN LDGAsientosCab C"
                             " ON C.Empresa = L.Empresa AND C.Ejercicio = L.Ejercicio AND C.Numero = L.Numero"
                             " JOIN LDGEjercicios E ON E.Empresa = L.Empresa AND E.Ejercicio = L.Ejercicio"
                             " WHERE L.Empresa = 1 AND E.Estado = 0 AND C.Estado = 1 AND L.Cuenta = ?"));
    int i = 0;
    double sum = 0;
    for (auto _ : state) {
        q.bindValue(0, readAccounts().at(i++ % readAccounts().size()));
        if (!q.exec() || !q.next())
            qFatal("%s", qPrintable(q.lastError().text()));
        sum += q.value(0).toDouble();
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_SubaccountBalanceBySummingLines)->Unit(benchmark::kMicrosecond);

const char *const kSummaryTriggers[][2] = {
    {"LDGAsientosCab", "LDGSubcuentasSaldos_cab_ins"},
    {"LDGAsientosLin", "LDGSubcuentasSaldos_lin_ins"},
};

// 10 000 entries of three lines, each a header and its lines in two
// statements as a writer sends them, either all in one transaction (a
// posting run) or each in its own (single documents); taken away again
// (untimed) after each run. In one long transaction the groups every entry
// adds to (the sales and VAT accounts) get a new row version per entry,
// which PostgreSQL keeps until the end of the transaction.
void runEntries(benchmark::State &state, bool triggers, bool transactionPerEntry)
{
    QSqlQuery header(g_db->db());
    header.prepare(QStringLiteral("INSERT INTO LDGAsientosCab (Empresa, Ejercicio, Numero, Estado, Fecha, Mes)"
                                  " VALUES (1, 2025, ?, 0, '2025-06-01', 6)"));
    QSqlQuery lines(g_db->db());
    lines.prepare(
        QStringLiteral("INSERT INTO LDGAsientosLin (Empresa, Ejercicio, Numero, Linea, Cuenta, Signo, Importe)"
                       " VALUES (1, 2025, ?, 1, ?, 'D', 121), (1, 2025, ?, 2, '70000001', 'H', 100),"
                       " (1, 2025, ?, 3, '47700001', 'H', 21)"));
    talvo::bench::TriggerSwitch how;
    for (const auto &t : kSummaryTriggers) {
        how.switchOff
            << QStringLiteral("ALTER TABLE %1 DISABLE TRIGGER %2").arg(QLatin1String(t[0]), QLatin1String(t[1]));
        how.switchOn
            << QStringLiteral("ALTER TABLE %1 ENABLE TRIGGER %2").arg(QLatin1String(t[0]), QLatin1String(t[1]));
    }
    // The lines and headers go with every trigger off, then the rebuild
    // sums the summary up again.
    how.tidy = QStringList {
        QStringLiteral("ALTER TABLE LDGAsientosCab DISABLE TRIGGER USER"),
        QStringLiteral("ALTER TABLE LDGAsientosLin DISABLE TRIGGER USER"),
        QStringLiteral("DELETE FROM LDGAsientosLin WHERE Numero > 1000000"),
        QStringLiteral("DELETE FROM LDGAsientosCab WHERE Numero > 1000000"),
        QStringLiteral("ALTER TABLE LDGAsientosCab ENABLE TRIGGER USER"),
        QStringLiteral("ALTER TABLE LDGAsientosLin ENABLE TRIGGER USER"),
        QStringLiteral("SELECT talvo_summary_rebuild('LDGSubcuentasSaldos')"),
        QStringLiteral("VACUUM LDGAsientosCab, LDGAsientosLin, LDGSubcuentasSaldos"),
    };
    talvo::bench::TimeWithOrWithoutTriggers(state, *g_db, triggers, how, [&] {
        if (!transactionPerEntry)
            g_db->exec(QStringLiteral("BEGIN"));
        for (int n = 1000001; n <= 1010000; ++n) {
            if (transactionPerEntry)
                g_db->exec(QStringLiteral("BEGIN"));
            header.bindValue(0, n);
            if (!header.exec())
                qFatal("%s", qPrintable(header.lastError().text()));
            lines.bindValue(0, n);
            lines.bindValue(1, QStringLiteral("430%1").arg(n % 1000, 5, 10, QLatin1Char('0')));
            lines.bindValue(2, n);
            lines.bindValue(3, n);
            if (!lines.exec())
                qFatal("%s", qPrintable(lines.lastError().text()));
            if (transactionPerEntry)
                g_db->exec(QStringLiteral("COMMIT"));
        }
        if (!transactionPerEntry)
            g_db->exec(QStringLiteral("COMMIT"));
    });
    state.counters["entries"] = 10000;
}

void BM_EntriesWithSummaryTriggers(benchmark::State &state)
{
    runEntries(state, true, state.range(0) != 0);
}
BENCHMARK(BM_EntriesWithSummaryTriggers)
    ->ArgName("transactionPerEntry")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_EntriesWithoutSummaryTriggers(benchmark::State &state)
{
    runEntries(state, false, state.range(0) != 0);
}
BENCHMARK(BM_EntriesWithoutSummaryTriggers)
    ->ArgName("transactionPerEntry")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return talvo::bench::RunOnDatabase(argc, argv, QStringLiteral("talvo_bench_ledger"), QStringLiteral("bledger"),
        [](const talvo::bench::BenchDatabase &database) {
            g_db = &database;
            createData();
        });
}
