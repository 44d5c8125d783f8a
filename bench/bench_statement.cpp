// The account statement and the balance calculator on large ledgers:
// opening the statement of an account with 200 000 lines in the open years
// (its header and first chunk of 15 000 lines with their running balances)
// against a plain SELECT of those rows, and TLDGSaldosCuentas.Load over a
// 1 000 000-line journal with the allocation of an indirect cost centre
// against summing the journal's lines per account in the same run.
// Targets: the statement within 3x the plain SELECT; the calculator at
// least 20x faster than the sums.
// Run: build/bench/bench_statement (starts a private cluster in /tmp).
#include <QSqlError>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include "accounting/AccountStatement.h"
#include "accounting/kvLDGSaldos.h"
#include "bench/BenchDatabase.h"
#include "framework/data/fwDB.h"
#include "framework/forms/data/fwMemData.h"
#include "shell/core/CompanyParameters.h"

namespace {

const talvo::bench::BenchDatabase *g_db = nullptr;
const QString kBank = QStringLiteral("57200001");

// The bank: 200 000 one-line entries over two open years. The journal:
// 250 000 entries of four lines on expense accounts in the centres A, B
// and the indirect X (shared 60/40 onto A and B), with analytics on.
void createData()
{
    g_db->exec({
        "INSERT INTO Empresa (ID, Nombre, NIF, Decimales, Parametros)"
        " VALUES (1, 'Banco', 'B00000000', 2, 'ContableAnaliticaActivada=True')",
        "INSERT INTO LDGEjercicios (Empresa, Ejercicio, Estado, FechaApertura, FechaCierre)"
        " VALUES (1, 2024, 0, '2024-01-01', '2024-12-31'), (1, 2025, 0, '2025-01-01', '2025-12-31')",
        "INSERT INTO LDGCuentas (Empresa, Cuenta, Titulo) VALUES (1, '57200001', 'Banco')",
        "INSERT INTO LDGCentros (Empresa, Codigo, Tipo) VALUES (1, 'A', 0), (1, 'B', 0), (1, 'X', 1)",
        "INSERT INTO LDGCentrosIndirectosReparto (Empresa, CentroIndirecto, CentroDirecto, PorcentajeReparto)"
        " VALUES (1, 'X', 'A', 60), (1, 'X', 'B', 40)",
        "ALTER TABLE LDGAsientosCab DISABLE TRIGGER USER",
        "ALTER TABLE LDGAsientosLin DISABLE TRIGGER USER",
        "INSERT INTO LDGAsientosCab (Empresa, Ejercicio, Numero, Estado, Tipo, Fecha, Mes)"
        " SELECT 1, 2024 + g % 2, g, 1, 1, timestamp '2024-01-01' + (g % 360) * interval '1 day', 1 + (g % 360) / 30"
        " FROM generate_series(1, 450000) g",
        "INSERT INTO LDGAsientosLin (Empresa, Ejercicio, Numero, Linea, Cuenta, Signo, Importe, Debe, Haber, Concepto,"
        " Documento)"
        " SELECT 1, 2024 + g % 2, g, 1, '57200001', CASE WHEN g % 3 = 0 THEN 'H' ELSE 'D' END, 10 + g % 90,"
        " CASE WHEN g % 3 = 0 THEN 0 ELSE 10 + g % 90 END, CASE WHEN g % 3 = 0 THEN 10 + g % 90 ELSE 0 END,"
        " 'Movimiento ' || g, 'D' || (g / 3) FROM generate_series(1, 200000) g",
        "INSERT INTO LDGAsientosLin (Empresa, Ejercicio, Numero, Linea, Cuenta, Signo, Importe, Debe, Haber, Centro)"
        " SELECT 1, 2024 + e % 2, e, l, '6' || lpad(((e * 7 + l) % 400)::text, 7, '0'), 'D', 10, 10, 0,"
        " CASE (e + l) % 3 WHEN 0 THEN 'A' WHEN 1 THEN 'B' ELSE 'X' END"
        " FROM generate_series(200001, 450000) e, generate_series(1, 4) l",
        "ALTER TABLE LDGAsientosCab ENABLE TRIGGER USER",
        "ALTER TABLE LDGAsientosLin ENABLE TRIGGER USER",
        "SELECT talvo_summary_rebuild('LDGSubcuentasSaldos')",
        "VACUUM ANALYZE",
    });
}

void BM_StatementFirstChunk(benchmark::State &state)
{
    talvo::TfwConnection connection;
    connection.Open();
    talvo::ReloadCompanySettings(&connection);
    talvo::TLDGExtracto statement(nullptr, &connection, talvo::TfwContext {.Company = 1});
    statement.ReadFiscalYears();
    for (auto _ : state) {
        statement.Load(kBank);
        if (statement.Lines()->RecordCount() != talvo::TLDGExtracto::ChunkSize + 1)
            qFatal("the first chunk has %d rows", statement.Lines()->RecordCount());
    }
    state.counters["lines"] = talvo::TLDGExtracto::ChunkSize;
}
BENCHMARK(BM_StatementFirstChunk)->Unit(benchmark::kMillisecond);

// The same 15 000 rows read by a plain SELECT, newest first.
void BM_PlainSelectOfTheFirstChunk(benchmark::State &state)
{
    QSqlQuery q(g_db->db());
    q.setForwardOnly(true);
    for (auto _ : state) {
        if (!q.exec(QStringLiteral(
                "SELECT C.Ejercicio, C.Numero, C.Fecha, C.Comentario, C.CreadoPor, L.Linea, L.Cuenta, L.Concepto,"
                " L.Documento, L.Signo, L.Importe, L.Debe, L.Haber, L.Centro, L.Punteo, L.FechaValor,"
                " L.FacturaLibro, L.FacturaNumero, L.Proyecto, L.LibreClave1, C.Tipo"
                " FROM LDGAsientosCab C JOIN LDGAsientosLin L ON L.Empresa = C.Empresa AND L.Ejercicio = C.Ejercicio"
                " AND L.Numero = C.Numero WHERE C.Empresa = 1 AND L.Cuenta = '57200001' AND C.Ejercicio >= 2024"
                " AND C.Estado = 1 ORDER BY C.Ejercicio DESC, C.Tipo DESC, C.Fecha DESC, C.Numero DESC,"
                " L.Linea DESC LIMIT 15000")))
            qFatal("%s", qPrintable(q.lastError().text()));
        int rows = 0;
        while (q.next())
            ++rows;
        benchmark::DoNotOptimize(rows);
    }
    state.counters["lines"] = talvo::TLDGExtracto::ChunkSize;
}
BENCHMARK(BM_PlainSelectOfTheFirstChunk)->Unit(benchmark::kMillisecond);

void BM_BalanceCalculatorWithAllocation(benchmark::State &state)
{
    talvo::TfwConnection connection;
    connection.Open();
    talvo::ReloadCompanySettings(&connection);
    talvo::TLDGSaldosCuentas calculator(nullptr, &connection);
    for (auto _ : state) {
        calculator.Load(1, 2024, 1, 12, QString(), QStringLiteral("A|B"), true, QString(), QString(), QString());
        if (!calculator.Locate(QStringLiteral("60000001")))
            qFatal("no balance of 60000001");
        benchmark::DoNotOptimize(calculator.Debe());
    }
}
BENCHMARK(BM_BalanceCalculatorWithAllocation)->Unit(benchmark::kMillisecond);

// The direct balances of the same year summed from the journal's lines.
void BM_SumJournalLinesPerAccount(benchmark::State &state)
{
    QSqlQuery q(g_db->db());
    q.setForwardOnly(true);
    for (auto _ : state) {
        if (!q.exec(QStringLiteral("SELECT L.Cuenta, SUM(L.Debe), SUM(L.Haber) FROM LDGAsientosLin L"
                                   " JOIN LDGAsientosCab C ON C.Empresa = L.Empresa AND C.Ejercicio = L.Ejercicio"
                                   " AND C.Numero = L.Numero WHERE L.Empresa = 1 AND L.Ejercicio = 2024"
                                   " AND C.Estado = 1 AND C.Mes BETWEEN 1 AND 12 AND L.Centro IN ('A', 'B')"
                                   " GROUP BY L.Cuenta")))
            qFatal("%s", qPrintable(q.lastError().text()));
        double sum = 0;
        while (q.next())
            sum += q.value(1).toDouble();
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_SumJournalLinesPerAccount)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return talvo::bench::RunOnDatabase(argc, argv, QStringLiteral("talvo_bench_statement"),
        QStringLiteral("bstatement"), [](const talvo::bench::BenchDatabase &database) {
            g_db = &database;
            createData();
        });
}
