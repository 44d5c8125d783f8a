// The VAT totals of a quarter over a book of 500 000 VAT lines: the issued
// book's calculator (its grouped query and the memory table it fills)
// against the same grouped SELECT run straight through QSqlQuery, in one
// run. Target: the calculator within 1.5x the plain SELECT.
// Run: build/bench/bench_vattotals (starts a private cluster in /tmp).
#include <QSqlError>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include "bench/BenchDatabase.h"
#include "framework/data/fwDB.h"
#include "framework/forms/data/fwMemData.h"
#include "shell/core/CompanyParameters.h"
#include "tax/kvLDGTotalesFacturas.h"

namespace {

const talvo::bench::BenchDatabase *g_db = nullptr;
const QString kQuarter = QStringLiteral("01-01-2026..31-03-2026");

// 250 000 issued invoices of two lines (rates 21, 10 and 4, a surcharge on
// every seventh, a credit note every hundredth) spread over 2026.
void createData()
{
    g_db->exec({
        "INSERT INTO Empresa (ID, Nombre, NIF, Decimales) VALUES (1, 'IVA', 'B00000000', 2)",
        "INSERT INTO LDGFacturasCab (Empresa, Ejercicio, Libro, Numero, Fecha, FechaEmision, Tipo, Cuenta, Nombre,"
        " NIF, TipoNIF, Documento, ImporteFactura, Naturaleza, SII_Estado, SII_Anulado)"
        " SELECT 1, 2026, 1, g, timestamp '2026-01-01' + (g % 365) * interval '1 day',"
        " timestamp '2026-01-01' + (g % 365) * interval '1 day', CASE WHEN g % 50 = 0 THEN 7 ELSE 0 END,"
        " '43000001', 'Cliente', 'B12345674', 1, 'F-' || g, 242, CASE WHEN g % 100 = 0 THEN 1 ELSE 0 END, 0, 0"
        " FROM generate_series(1, 250000) g",
        "INSERT INTO LDGFacturasIVA (Empresa, Ejercicio, Libro, Numero, Lin, Base, PorcIVA, CuotaIVA, PorcRE,"
        " CuotaRE, CuotaDeducible, PorcDeducible, TipoBase, BaseRectificada, CuotaRectificada)"
        " SELECT 1, 2026, 1, g, 10000 + l, 100, (ARRAY[21, 10, 4])[1 + (g + l) % 3],"
        " (ARRAY[21, 10, 4])[1 + (g + l) % 3], CASE WHEN g % 7 = 0 THEN 5.2 ELSE 0 END,"
        " CASE WHEN g % 7 = 0 THEN 5.2 ELSE 0 END, 0, 100, l % 2, 0, 0"
        " FROM generate_series(1, 250000) g, generate_series(0, 1) l",
        "VACUUM ANALYZE",
    });
}

void BM_IssuedVatTotalsOfAQuarter(benchmark::State &state)
{
    talvo::TfwConnection connection;
    connection.Open();
    talvo::ReloadCompanySettings(&connection);
    talvo::TLDGTotalesFacturaIVARepercutido totals(nullptr, &connection, 1);
    for (auto _ : state) {
        totals.Calculate(kQuarter, true);
        if (totals.Table()->IsEmpty())
            qFatal("no VAT totals");
        benchmark::DoNotOptimize(totals.Table()->RecordCount());
    }
}
BENCHMARK(BM_IssuedVatTotalsOfAQuarter)->Unit(benchmark::kMillisecond);

// The grouped rows of the same quarter, as PostgreSQL runs them.
void BM_PlainGroupedSelect(benchmark::State &state)
{
    QSqlQuery q(g_db->db());
    q.setForwardOnly(true);
    for (auto _ : state) {
        if (!q.exec(QStringLiteral(
                "SELECT I.PorcIVA, C.Tipo, COUNT(*), SUM(I.Base), SUM(I.CuotaIVA), I.PorcRE, SUM(I.CuotaRE),"
                " SUM(I.Base) + SUM(I.CuotaIVA) + SUM(I.CuotaRE),"
                " CASE WHEN C.Naturaleza = 1 THEN 1 WHEN I.Base < 0 THEN 2 ELSE 0 END, SUM(I.CuotaDeducible),"
                " I.TipoBase FROM LDGFacturasCab C LEFT JOIN LDGFacturasIVA I ON C.Empresa = I.Empresa"
                " AND C.Ejercicio = I.Ejercicio AND C.Libro = I.Libro AND C.Numero = I.Numero"
                " WHERE C.Empresa = 1 AND C.Libro = 1 AND C.Fecha >= '2026-01-01' AND C.Fecha < '2026-04-01'"
                " GROUP BY 9, C.Tipo, I.TipoBase, I.PorcIVA, I.PorcRE ORDER BY 9, C.Tipo, I.TipoBase,"
                " I.PorcIVA DESC, I.PorcRE")))
            qFatal("%s", qPrintable(q.lastError().text()));
        int rows = 0;
        while (q.next())
            ++rows;
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_PlainGroupedSelect)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return talvo::bench::RunOnDatabase(argc, argv, QStringLiteral("talvo_bench_vattotals"), QStringLiteral("bvat"),
        [](const talvo::bench::BenchDatabase &database) {
            g_db = &database;
            createData();
        });
}
