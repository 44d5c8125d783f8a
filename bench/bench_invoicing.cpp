// Sales invoicing: one run of the invoicing process (TpuFacturar in loop
// mode, one transaction) over 10 000 delivery notes of five lines, each
// invoice posted as it is made; 2 000 of them invoiced without posting; the same notes shared among 16 sessions
// invoicing at once, each on its own connection and thread. Against the one
// session's runs, plain multi-row INSERTs in one transaction of the very
// invoice, VAT, link, bill, entry and VAT-register rows the run writes, run
// before and after each invoicing run so that both see the machine's load
// of the moment (against_plain is the ratio of the medians). Each run
// counts the requests it sent to the server and waited on
// (round_trips_per_invoice), the SQL driver's included. After the
// figures, a run of 2 000 notes is made with the server's statement
// statistics reset, and the statements that took most of its time are
// printed with their share, and its round trips by kind.
// Run: build/bench/bench_invoicing (starts a private cluster in /tmp);
// TALVO_BENCH_NOTES=800 runs over fewer notes, for a quicker look.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <latch>
#include <thread>
#include <vector>

#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <benchmark/benchmark.h>

#include "bench/BenchDatabase.h"
#include "bench/BenchFigures.h"
#include "bench/RoundTrips.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwSession.h"
#include "sales/kvFacturarVentas.h"
#include "shell/core/CompanyParameters.h"
#include "tests/endtoend/InvoicingDay.h"

namespace {

using talvo::bench::CaptureRows;
using talvo::bench::InsertRows;
using talvo::bench::Median;
using talvo::bench::MillisecondsOf;
using talvo::bench::PrintTopStatements;
using talvo::bench::ResetStatementStatistics;
using talvo::bench::TableRows;

const talvo::bench::BenchDatabase *g_db = nullptr;
// The notes of the run: 10 000 unless TALVO_BENCH_NOTES says otherwise.
const int Notes = [] {
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("TALVO_BENCH_NOTES", &ok);
    return ok && n >= 16 ? n : 10000;
}();
constexpr int Sessions = 16;

// 100 customers; 10 000 (Notes) accepted delivery notes of one series, five lines
// each of two VAT types, paid in two instalments, in a company that posts
// its invoices as it makes them.
void createData()
{
    g_db->exec(talvo::endtoend::InvoicingCompanySql(100));
    g_db->exec(talvo::endtoend::DeliveryNotesSql({.count = Notes, .lines = 5, .customers = 100}));
    g_db->exec({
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
        // Posted, with their bills, entries and VAT register, there for
        // good: tables that hold the company's rows, as in any company that
        // has invoiced before. Emptied tables (a vacuum counts them at
        // nought), or rows of another company alone, leave the session's
        // statements planned, at their first runs, for a company of no rows:
        // a scan of the whole table, or of an index on the company alone,
        // for what the key finds, a lookup that grows with the run.
        "UPDATE FacturasVentas SET Estado = 3, AsientoEjercicio = 2024, AsientoNumero = substring(Numero, 2)::int"
        " WHERE Empresa = 1 AND Serie = 2",
        "INSERT INTO Efectos (Empresa, Cartera, Documento, NumeroVto, Serie, Factura, Cuenta, Nombre, TipoEfecto,"
        " ImporteInicial, ImportePdte, FechaFra, FechaVto, Conforme, ClienteProveedor, FraContableEjercicio,"
        " FraContableLibro, FraContableNumero)"
        " SELECT 1, 0, 'H' || lpad(g::text, 6, '0'), v, 2, 'H' || lpad(g::text, 6, '0'),"
        " '4300' || lpad((g % 100 + 1)::text, 4, '0'), 'Cliente ' || (g % 100 + 1), 'RECIBO', 110, 110,"
        " timestamp '2024-04-30', timestamp '2024-04-30' + v * interval '30 days', 1, g % 100 + 1, 2024, 1, g"
        " FROM generate_series(1, 2000) g, generate_series(1, 2) v",
        "INSERT INTO LDGAsientosCab (Empresa, Ejercicio, Numero, Estado, Tipo, Fecha, Mes, Origen, OrigenDocumento)"
        " SELECT 1, 2024, g, 1, 1, timestamp '2024-04-30', 4, 1, 'H' || lpad(g::text, 6, '0')"
        " FROM generate_series(1, 2000) g",
        "INSERT INTO LDGAsientosLin (Empresa, Ejercicio, Numero, Linea, Cuenta, Concepto, Documento, Signo, Importe,"
        " FacturaLibro, FacturaNumero)"
        " SELECT 1, 2024, g, l.n * 10000, CASE l.n WHEN 1 THEN '4300' || lpad((g % 100 + 1)::text, 4, '0')"
        " ELSE l.c END, 'Cliente ' || (g % 100 + 1), 'H' || lpad(g::text, 6, '0'), l.s, l.i,"
        " CASE l.n WHEN 1 THEN 2 END, CASE l.n WHEN 1 THEN g END"
        " FROM generate_series(1, 2000) g, (VALUES (1, '', 'D', 220.0), (2, '70000001', 'H', 187.5),"
        " (3, '47700001', 'H', 26.25), (4, '47700002', 'H', 6.25)) l (n, c, s, i)",
        "INSERT INTO LDGFacturasCab (Empresa, Ejercicio, Libro, Numero, Fecha, FechaEmision, Serie, Documento, Tipo,"
        " Cuenta, Nombre, TipoNIF, NIF, Asiento)"
        " SELECT 1, 2024, 1, g, timestamp '2024-04-30', timestamp '2024-04-30', 2, 'H' || lpad(g::text, 6, '0'), 0,"
        " '4300' || lpad((g % 100 + 1)::text, 4, '0'), 'Cliente ' || (g % 100 + 1), 1, '12345678Z', g"
        " FROM generate_series(1, 2000) g",
        "INSERT INTO LDGFacturasIVA (Empresa, Ejercicio, Libro, Numero, Lin, Base, PorcIVA, CuotaIVA)"
        " SELECT 1, 2024, 1, g, t.Lin, t.Base, t.Porc, t.Cuota FROM generate_series(1, 2000) g,"
        " (VALUES (1, 125.0, 21.0, 26.25), (2, 62.5, 10.0, 6.25)) t (Lin, Base, Porc, Cuota)",
        "UPDATE LDGEjercicios SET ContadorAsientos = 2000, ContadorFrasVenta = 2000 WHERE Empresa = 1",
        "ANALYZE",
        "VACUUM ANALYZE FacturasVentas, FacturasVentasIVA, FacturasVentasAlba, AlbaranesVentasCab, AlbaranesVentasLin",
    });
}

const QStringList &noteNumbers()
{
    static const QStringList numbers = [] {
        QStringList out;
        for (int g = 1; g <= Notes; ++g)
            out << talvo::endtoend::NoteNumber(QStringLiteral("N"), g);
        return out;
    }();
    return numbers;
}

// Takes the run's invoices and entries away and opens the notes again; the
// month before's invoices, bills and entries stay.
const QStringList kUndo {
    QStringLiteral("TRUNCATE FacturasVentasComi"),
    QStringLiteral("DELETE FROM Efectos WHERE Documento COLLATE \"C\" NOT LIKE 'H%'"),
    QStringLiteral("DELETE FROM FacturasVentasIVA WHERE Empresa = 1 AND Numero COLLATE \"C\" NOT LIKE 'H%'"),
    QStringLiteral("DELETE FROM FacturasVentasAlba WHERE Empresa = 1 AND Numero COLLATE \"C\" NOT LIKE 'H%'"),
    QStringLiteral("DELETE FROM FacturasVentas WHERE Empresa = 1 AND Serie = 1"),
    QStringLiteral("DELETE FROM LDGFacturasIVA WHERE Numero > 2000"),
    QStringLiteral("DELETE FROM LDGFacturasCab WHERE Numero > 2000"),
    QStringLiteral("DELETE FROM LDGAsientosLin WHERE Numero > 2000"),
    QStringLiteral("DELETE FROM LDGAsientosCab WHERE Numero > 2000"),
    QStringLiteral("UPDATE LDGEjercicios SET ContadorAsientos = 2000, ContadorFrasVenta = 2000 WHERE Empresa = 1"),
    QStringLiteral("UPDATE AlbaranesVentasCab SET Estado = 1, NumFactura = NULL WHERE Empresa = 1"),
    QStringLiteral("UPDATE Contadores SET UltimoUsado = NULL, FechaUltUsado = NULL WHERE Empresa = 1"),
    QStringLiteral("VACUUM ANALYZE FacturasVentasIVA, FacturasVentasComi, FacturasVentasAlba, FacturasVentas,"
                   " AlbaranesVentasCab, Contadores, LDGFacturasIVA, LDGFacturasCab, LDGEjercicios, Efectos,"
                   " LDGAsientosLin, LDGAsientosCab, LDGSubcuentasSaldos"),
};

// One run over the notes [first, last), one invoice each, posted unless
// told otherwise; a run refused or not whole ends the benchmark.
void invoice(const talvo::TfwSessionValues &session, int first, int last, bool post = true)
{
    talvo::kvFacturarVentas::TpuFacturar process(
        session, talvo::TfwContext {.Company = session.CurrentCompany, .User = session.CurrentUserId});
    process.ShowIncidencesAtEnd = false;
    process.FechaFactura = QDate(2024, 5, 31);
    process.Registro.AutoContabilizarFacturasVentas = post;
    process.Contabilizar = post;
    process.NumbersAtCommit = true;
    int next = first;
    process.OnNextItem = [&next, last](talvo::TfwProcessUnit *sender, bool &done) {
        done = next == last;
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

// Every note invoiced, and the run's rows as sound as the end-to-end tests
// want them (untimed).
void checkRun()
{
    // The checks' own plans want the run's rows counted.
    g_db->exec(QStringLiteral("ANALYZE"));
    const QStringList faults = talvo::endtoend::InvoicingFaults(g_db->db());
    if (!faults.isEmpty())
        qFatal("the run broke the invariants:\n%s", qPrintable(faults.mid(0, 20).join(u'\n')));
    QSqlQuery q(g_db->db());
    if (!q.exec(QStringLiteral("SELECT count(*) FROM FacturasVentas WHERE Serie = 1")) || !q.next()
        || q.value(0).toInt() != Notes)
        qFatal("the run did not invoice every note");
}

// The rows a run over the first `notes` notes writes (posted: also its
// entries and VAT register), taken once and the run undone.
QList<TableRows> writtenBy(int notes, bool post)
{
    invoice(talvo::Session().Snapshot(), 0, notes, post);
    const QString run = QStringLiteral("Numero COLLATE \"C\" NOT LIKE 'H%'");
    QList<TableRows> out {
        CaptureRows(g_db->db(), QStringLiteral("FacturasVentas"), run),
        CaptureRows(g_db->db(), QStringLiteral("FacturasVentasIVA"), run),
        CaptureRows(g_db->db(), QStringLiteral("FacturasVentasAlba"), run),
        CaptureRows(g_db->db(), QStringLiteral("Efectos"), QStringLiteral("Documento COLLATE \"C\" NOT LIKE 'H%'")),
    };
    if (post)
        for (const char *table : {"LDGAsientosCab", "LDGAsientosLin", "LDGFacturasCab", "LDGFacturasIVA"})
            out << CaptureRows(g_db->db(), QString::fromLatin1(table), QStringLiteral("Numero > 2000"));
    g_db->exec(kUndo);
    return out;
}

// The plain writer: every row in multi-row INSERTs, in one transaction.
void insertPlainly(const QList<TableRows> &written)
{
    g_db->exec(QStringLiteral("BEGIN"));
    for (const TableRows &t : written)
        InsertRows(g_db->db(), t);
    g_db->exec(QStringLiteral("COMMIT"));
}

// Invoices a second of one session posting, for the sixteen sessions' figure.
double g_oneSessionRate = 0;

// One invoicing run of `invoices` notes per iteration, each run between two
// of the plain INSERTs of the same rows (plain, run, plain, run, ..., plain),
// so that both see the same load on the machine; every run checked (when
// asked) and undone untimed. The time is the invoicing run's; the counters
// give the medians' ratio to the plain INSERTs and the round trips to the
// server per invoice.
void timeAgainstPlain(benchmark::State &state, int invoices, bool check, const QList<TableRows> &written,
    const std::function<void()> &run)
{
    std::vector<double> runs;
    std::vector<double> plains;
    std::uint64_t trips = 0;
    auto plain = [&plains, &written] {
        plains.push_back(MillisecondsOf([&written] { insertPlainly(written); }));
        g_db->exec(kUndo);
    };
    for (auto _ : state) {
        plain();
        const std::uint64_t before = talvo::bench::RoundTrips();
        const double ms = MillisecondsOf(run);
        trips += talvo::bench::RoundTrips() - before;
        runs.push_back(ms);
        state.SetIterationTime(ms / 1000);
        if (check)
            checkRun();
        g_db->exec(kUndo);
    }
    plain();
    const double runMs = Median(runs);
    const double plainMs = Median(plains);
    state.counters["invoices"] = invoices;
    state.counters["invoices_per_s"] = 1000.0 * invoices / runMs;
    state.counters["plain_ms"] = plainMs;
    state.counters["against_plain"] = runMs / plainMs;
    state.counters["round_trips_per_invoice"] = double(trips) / (double(invoices) * double(runs.size()));
}

void BM_InvoicingProcess(benchmark::State &state)
{
    static const QList<TableRows> written = writtenBy(Notes, true);
    const talvo::TfwSessionValues session = talvo::Session().Snapshot();
    timeAgainstPlain(state, Notes, true, written, [&session] { invoice(session, 0, Notes); });
    g_oneSessionRate = state.counters["invoices_per_s"];
}
BENCHMARK(BM_InvoicingProcess)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

// The same notes shared out among 16 sessions invoicing at once, each on a
// thread and connection of its own, for a user of its own; against_one is
// its rate over one session's.
void BM_InvoicingSixteenSessions(benchmark::State &state)
{
    std::vector<talvo::TfwSessionValues> sessions(Sessions, talvo::Session().Snapshot());
    for (int s = 0; s < Sessions; ++s)
        sessions[s].CurrentUserId = 101 + s;
    std::uint64_t trips = 0;
    double ms = 0;
    for (auto _ : state) {
        const std::uint64_t before = talvo::bench::RoundTrips();
        ms = MillisecondsOf([&sessions] {
            std::latch start(Sessions);
            std::vector<std::thread> threads;
            for (int s = 0; s < Sessions; ++s)
                threads.emplace_back([s, &sessions, &start] {
                    start.arrive_and_wait();
                    invoice(sessions[s], Notes * s / Sessions, Notes * (s + 1) / Sessions);
                });
            for (std::thread &t : threads)
                t.join();
        });
        trips += talvo::bench::RoundTrips() - before;
        state.SetIterationTime(ms / 1000);
        checkRun();
        g_db->exec(kUndo);
    }
    const double rate = 1000.0 * Notes / ms;
    state.counters["invoices"] = Notes;
    state.counters["invoices_per_s"] = rate;
    if (g_oneSessionRate > 0)
        state.counters["against_one"] = rate / g_oneSessionRate;
    state.counters["round_trips_per_invoice"] = double(trips) / double(Notes);
}
BENCHMARK(BM_InvoicingSixteenSessions)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

// The invoicing alone, without posting, of the first 2 000 notes, against
// plain multi-row INSERTs of the invoice, VAT, link and bill rows it writes.
const int UnpostedNotes = Notes / 5;

void BM_InvoicingUnposted(benchmark::State &state)
{
    static const QList<TableRows> written = writtenBy(UnpostedNotes, false);
    const talvo::TfwSessionValues session = talvo::Session().Snapshot();
    timeAgainstPlain(state, UnpostedNotes, false, written, [&session] { invoice(session, 0, UnpostedNotes, false); });
}
BENCHMARK(BM_InvoicingUnposted)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

// One run of 2 000 notes, untimed by the figures that follow, with the
// server's statement statistics reset before it: prints the statements
// that took most of the server's time and how much of the run's that is
// (the rest is the program's own work and the round trips), and the
// run's round trips by kind.
void BM_WhereTheTimeGoes(benchmark::State &state)
{
    for (auto _ : state) {
        if (!ResetStatementStatistics(g_db->db())) {
            state.SkipWithError("the server has no pg_stat_statements");
            return;
        }
        QElapsedTimer wall;
        talvo::bench::CountRoundTripsByKind(true);
        wall.start();
        invoice(talvo::Session().Snapshot(), 0, Notes / 5);
        const qint64 ms = wall.elapsed();
        talvo::bench::CountRoundTripsByKind(false);
        state.PauseTiming();
        std::fprintf(stderr, "A %d-note run took %lld ms.\n", Notes / 5, static_cast<long long>(ms));
        PrintTopStatements(g_db->db(), true, 3);
        PrintTopStatements(g_db->db(), false, 3);
        talvo::bench::PrintRoundTripsByKind(Notes / 5, "invoice");
        g_db->exec(kUndo);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WhereTheTimeGoes)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return talvo::bench::RunOnDatabase(argc, argv, QStringLiteral("talvo_bench_invoicing"),
        QStringLiteral("binvoicing"), [](const talvo::bench::BenchDatabase &database) {
            g_db = &database;
            createData();
        });
}
