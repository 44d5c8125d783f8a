// Sales invoicing: one run of the invoicing process (TpuFacturar in loop
// mode, one transaction) over 2 000 delivery notes of five lines, against
// plain INSERTs, in one transaction too, of the very invoice, VAT, link and
// bill rows that run writes.
// Run: build/bench/bench_invoicing (starts a private cluster in /tmp).
#include <algorithm>

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <benchmark/benchmark.h>

#include "bench/BenchDatabase.h"
#include "framework/data/fwDB.h"
#include "sales/kvFacturarVentas.h"
#include "shell/core/CompanyParameters.h"

namespace {

const talvo::bench::BenchDatabase *g_db = nullptr;
constexpr int Notes = 2000;

// 100 customers; 2 000 accepted delivery notes of one series, five lines
// each of two VAT types, paid in two instalments.
void createData()
{
    g_db->exec({
        "INSERT INTO Empresa (ID, Nombre, NIF, Decimales) VALUES (1, 'Empresa', 'B00000000', 2)"
        " ON CONFLICT DO NOTHING",
        "INSERT INTO Clientes (Empresa, Codigo, Nombre, FacturarA, CuentaContable, TipoNIF, NIF, TTelefono3,"
        " AplicarIPV, Estatus, Bloqueado, Actualizado) SELECT 1, g, 'Cliente ' || g, g,"
        " '430' || lpad(g::text, 5, '0'), 1, '12345678Z', 6, 0, 0, 0, LOCALTIMESTAMP(3)"
        " FROM generate_series(1, 100) g",
        "INSERT INTO TiposIVA (Empresa, Nombre, IVA, RE) VALUES (1, 'GENERAL', 21, 0), (1, 'REDUCIDO', 10, 0)",
        "INSERT INTO FormasPago (Empresa, Codigo, NumeroPlazos, PrimerPlazo, RestoPlazos, TipoEfecto)"
        " VALUES (1, '2PLAZOS', 2, 30, 30, 'RECIBO')",
        "INSERT INTO Contadores (Empresa, Codigo, Serie, FechaInicio, Incremento, Activo)"
        " VALUES (1, 10, 1, '2024-01-01', 1, 1)",
        "INSERT INTO AlbaranesVentasCab (Empresa, Numero, Serie, Fecha, Estado, VenCliente, FraCliente, Almacen,"
        " RegimenIVA, MonedaDecimales, Cotizacion, PreciosConIVAIncluido, Conforme, FormaPago, Moneda, VenNombre,"
        " NIF, TipoNIF, FechaCreado, FechaActualizado)"
        " SELECT 1, 'N' || lpad(g::text, 6, '0'), 1, timestamp '2024-05-01', 1, g % 100 + 1, g % 100 + 1, 'A1', 0,"
        " 2, 1, 0, 1, '2PLAZOS', 'EUR', 'Cliente ' || (g % 100 + 1), '12345678Z', 1, LOCALTIMESTAMP(3),"
        " LOCALTIMESTAMP(3) FROM generate_series(1, 2000) g",
        "INSERT INTO AlbaranesVentasLin (Empresa, Numero, Linea, Producto, Descripcion, Almacen, Unidades, Cantidad,"
        " CantAFacturar, PrecioVenta, TipoIVA, IVA, RE, Importe, ImporteConIVA, ImporteSuplidos, ImporteCoste,"
        " ImporteRecargo, CantPorEnvase, DimVariantes)"
        " SELECT 1, 'N' || lpad(g::text, 6, '0'), l, 'P' || lpad((l * 7 + g % 50)::text, 4, '0'),"
        " 'Producto ' || (l * 7 + g % 50), 'A1', l, l, l, 12.5, CASE WHEN l = 5 THEN 'REDUCIDO' ELSE 'GENERAL' END,"
        " CASE WHEN l = 5 THEN 10 ELSE 21 END, 0, l * 12.5, l * 12.5 * CASE WHEN l = 5 THEN 1.1 ELSE 1.21 END, 0,"
        " l * 6, 0, 1, 0 FROM generate_series(1, 2000) g, generate_series(1, 5) l",
        // The month before, invoiced in series 2: the invoice tables hold
        // rows and the planner knows them, as in a company that has
        // invoiced before.
        "INSERT INTO FacturasVentas (Empresa, Numero, Serie, Fecha, Estado, Cliente, Nombre, NIF, TipoNIF, FormaPago,"
        " RegimenIVA, Moneda, Cotizacion, MonedaDecimales, ImporteNeto, ImporteIVA, TotalFactura)"
        " SELECT 1, 'H' || lpad(g::text, 6, '0'), 2, timestamp '2024-04-30', 1, g % 100 + 1, 'Cliente ' || (g % 100 + "
        "1),"
        " '12345678Z', 1, '2PLAZOS', 0, 'EUR', 1, 2, 187.5, 32.5, 220 FROM generate_series(1, 2000) g",
        "INSERT INTO FacturasVentasIVA (Empresa, Numero, Tipo, Base, PorcIVA, CuotaIVA)"
        " SELECT 1, 'H' || lpad(g::text, 6, '0'), t.Tipo, t.Base, t.Porc, t.Cuota FROM generate_series(1, 2000) g,"
        " (VALUES ('GENERAL', 125.0, 21.0, 26.25), ('REDUCIDO', 62.5, 10.0, 6.25)) t (Tipo, Base, Porc, Cuota)",
        "INSERT INTO FacturasVentasAlba (Empresa, Numero, NumAlbaran)"
        " SELECT 1, 'H' || lpad(g::text, 6, '0'), 'M' || lpad(g::text, 6, '0') FROM generate_series(1, 2000) g",
        "VACUUM ANALYZE",
    });
}

const QStringList &noteNumbers()
{
    static const QStringList numbers = [] {
        QStringList out;
        for (int g = 1; g <= Notes; ++g)
            out << QStringLiteral("N%1").arg(g, 6, 10, QLatin1Char('0'));
        return out;
    }();
    return numbers;
}

// Takes the run's invoices away and opens the notes again; the month
// before stays.
const QStringList kUndo {
    QStringLiteral("TRUNCATE Efectos, FacturasVentasComi"),
    QStringLiteral("DELETE FROM FacturasVentasIVA WHERE Empresa = 1 AND Numero COLLATE \"C\" NOT LIKE 'H%'"),
    QStringLiteral("DELETE FROM FacturasVentasAlba WHERE Empresa = 1 AND Numero COLLATE \"C\" NOT LIKE 'H%'"),
    QStringLiteral("DELETE FROM FacturasVentas WHERE Empresa = 1 AND Serie = 1"),
    QStringLiteral("UPDATE AlbaranesVentasCab SET Estado = 1, NumFactura = NULL WHERE Empresa = 1"),
    QStringLiteral("UPDATE Contadores SET UltimoUsado = NULL, FechaUltUsado = NULL WHERE Empresa = 1"),
    QStringLiteral("VACUUM ANALYZE Efectos, FacturasVentasIVA, FacturasVentasComi, FacturasVentasAlba,"
                   " FacturasVentas, AlbaranesVentasCab, Contadores"),
};

// One run over every note, one invoice each.
void invoiceAll()
{
    talvo::kvFacturarVentas::TpuFacturar process;
    process.ShowIncidencesAtEnd = false;
    process.FechaFactura = QDate(2024, 5, 31);
    int next = 0;
    process.OnNextItem = [&next](talvo::TfwProcessUnit *sender, bool &done) {
        done = next == Notes;
        if (!done)
            static_cast<talvo::kvFacturarVentas::TpuFacturar *>(sender)->Albaranes = {noteNumbers().at(next++)};
    };
    if (!process.Execute(false)) {
        QStringList texts;
        for (int i = 0; i < process.Incidences()->Count(); ++i)
            texts << process.Incidences()->Items(i)->Text;
        qFatal("invoicing failed: %s", qPrintable(texts.join(u'\n')));
    }
}

void BM_InvoicingProcess(benchmark::State &state)
{
    for (auto _ : state) {
        invoiceAll();
        state.PauseTiming();
        g_db->exec(kUndo);
        state.ResumeTiming();
    }
    state.counters["invoices"] = Notes;
}
BENCHMARK(BM_InvoicingProcess)->Unit(benchmark::kMillisecond)->Iterations(3);

// The rows of one table that a run wrote, as a plain writer would send
// them: one prepared INSERT per row over the columns it may write.
struct TableRows {
    QString insert;
    QHash<QString, QList<QSqlRecord>> byInvoice;
};

TableRows captureRows(const QString &table, const QString &invoiceColumn)
{
    QSqlQuery q(g_db->db());
    if (!q.exec(QStringLiteral("SELECT column_name FROM information_schema.columns WHERE table_name = '%1'"
                               " AND is_generated = 'NEVER' AND identity_generation IS NULL ORDER BY ordinal_position")
                    .arg(table.toLower())))
        qFatal("%s", qPrintable(q.lastError().text()));
    QStringList columns;
    while (q.next())
        columns << q.value(0).toString();
    TableRows rows;
    rows.insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(table, columns.join(QStringLiteral(", ")),
                          QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
    // The run's rows, not the month before.
    if (!q.exec(QStringLiteral("SELECT %1 FROM %2 WHERE %3 COLLATE \"C\" NOT LIKE 'H%' ORDER BY 1, 2")
                    .arg(columns.join(QStringLiteral(", ")), table, invoiceColumn)))
        qFatal("%s", qPrintable(q.lastError().text()));
    while (q.next()) {
        const QSqlRecord r = q.record();
        rows.byInvoice[r.value(invoiceColumn).toString()] << r;
    }
    return rows;
}

struct Written {
    QStringList invoices;
    TableRows headers, vat, links, bills;
};

const Written &written()
{
    static const Written w = [] {
        invoiceAll();
        Written out;
        out.headers = captureRows(QStringLiteral("FacturasVentas"), QStringLiteral("numero"));
        out.vat = captureRows(QStringLiteral("FacturasVentasIVA"), QStringLiteral("numero"));
        out.links = captureRows(QStringLiteral("FacturasVentasAlba"), QStringLiteral("numero"));
        out.bills = captureRows(QStringLiteral("Efectos"), QStringLiteral("factura"));
        out.invoices = out.headers.byInvoice.keys();
        std::sort(out.invoices.begin(), out.invoices.end());
        g_db->exec(kUndo);
        return out;
    }();
    return w;
}

void BM_PlainInsertsOfTheSameRows(benchmark::State &state)
{
    const Written &w = written();
    QSqlQuery header(g_db->db()), vat(g_db->db()), link(g_db->db()), bill(g_db->db());
    header.prepare(w.headers.insert);
    vat.prepare(w.vat.insert);
    link.prepare(w.links.insert);
    bill.prepare(w.bills.insert);
    const auto write = [](QSqlQuery &q, const QList<QSqlRecord> &rows) {
        for (const QSqlRecord &r : rows) {
            for (int i = 0; i < r.count(); ++i)
                q.bindValue(i, r.value(i));
            if (!q.exec())
                qFatal("%s", qPrintable(q.lastError().text()));
        }
    };
    for (auto _ : state) {
        g_db->exec(QStringLiteral("BEGIN"));
        for (const QString &n : w.invoices) {
            write(header, w.headers.byInvoice.value(n));
            write(vat, w.vat.byInvoice.value(n));
            write(link, w.links.byInvoice.value(n));
            write(bill, w.bills.byInvoice.value(n));
        }
        g_db->exec(QStringLiteral("COMMIT"));
        state.PauseTiming();
        g_db->exec(kUndo);
        state.ResumeTiming();
    }
    state.counters["invoices"] = double(w.invoices.size());
}
BENCHMARK(BM_PlainInsertsOfTheSameRows)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return talvo::bench::RunOnDatabase(argc, argv, QStringLiteral("talvo_bench_invoicing"),
        QStringLiteral("binvoicing"), [](const talvo::bench::BenchDatabase &database) {
            g_db = &database;
            createData();
        });
}
