// A till's sale: ten product buttons pressed (ten lines of a counter-sale
// note), "CAJA" paid in cash, the simplified invoice made and its ticket
// printed (to a PDF file standing in for the ticket printer), through the
// delivery-note controller the sale window drives and the seams the program
// installs; the payment window's "Conforme" and the user's choice of desk
// are the only stand-ins. Against it, the very rows the sales wrote
// (notes, lines, invoices, VAT, links, bills, cash movements) inserted
// directly under another company, one transaction a sale: in multi-row
// INSERTs (against_plain, ratio of the medians) and a row an INSERT
// (against_rows), both runs between the sales' so that they see the same
// load. With it the CPU the program and the server's processes spent on a
// sale and the lines' and the ticket's part of its time and requests. Then
// one till and eight tills at once, each a process of its own with its own
// connection and desk, selling the same ten products: against_one is the
// eight tills' sales per second over one till's. Last, a run with the
// server's statement statistics reset prints the statements that took most
// of its time and the round trips per sale by kind. Every run sells on the
// rows of the runs before it, the first one's included.
// Run: build/bench/bench_till (starts a private cluster in /tmp);
// TALVO_BENCH_SALES=50 sells fewer, for a quicker look.
#include <cstdio>
#include <memory>
#include <sys/resource.h>
#include <vector>

#include <QApplication>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include "bench/BenchDatabase.h"
#include "bench/BenchFigures.h"
#include "bench/BenchServer.h"
#include "bench/RoundTrips.h"
#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwProcessUnit.h"
#include "framework/util/fwServices.h"
#include "platform/core/ProcessTimeZone.h"
#include "platform/sql/LocalServer.h"
#include "pos/CounterSale.h"
#include "pos/PosServices.h"
#include "reports/PageFormatFunctions.h"
#include "reports/fwReportsXML.h"
#include "sales/SalesServices.h"
#include "sales/dmAlbaranesVentas.h"
#include "sales/kvAlbaranesVentas.h"
#include "shell/app/Registrations.h"
#include "shell/core/CompanyParameters.h"
#include "tests/endtoend/LabelPrinter.h"
#include "tests/support/CashDeskBuilders.h"
#include "tests/support/CounterSaleBuilders.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/OrderListingBuilders.h"
#include "tests/support/TestDatabase.h"

namespace {

using namespace talvo;
using bench::CaptureRows;
using bench::InsertRows;
using bench::Median;
using bench::MillisecondsOf;
using bench::TableRows;

const bench::BenchDatabase *g_db = nullptr;
bench::BenchServer *g_server = nullptr;
const int Sales = [] {
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("TALVO_BENCH_SALES", &ok);
    return ok && n >= 8 ? n : 400;
}();
constexpr int Tills = 8;
constexpr int LinesPerSale = 10;

QString productCode(int i)
{
    return QStringLiteral("P%1").arg(i, 3, 10, QLatin1Char('0'));
}

QString deskCode(int till)
{
    return QStringLiteral("C%1").arg(till);
}

// The counter customer paying cash, ten products with stock for every sale
// of the program's runs, the desks C1..C8, counter sales in series 5 not
// posted.
void createData(const bench::BenchDatabase &database)
{
    test::TestDatabase db(database.db());
    test::FxCounterSale sale;
    sale.product = productCode(1);
    sale.desk = deskCode(1);
    test::writeCounterSaleMasters(db, sale);
    const QString stock = QString::number(Sales * 12);
    test::writeStockEntry(db, sale.product, QStringLiteral("Central"), stock);
    for (int i = 2; i <= LinesPerSale; ++i) {
        test::FxProduct product;
        product.code = productCode(i);
        product.name = QStringLiteral("Producto ") + product.code;
        product.salesPrice = QString::number(i);
        test::writeProduct(db, product);
        test::writeStockEntry(db, product.code, QStringLiteral("Central"), stock);
    }
    for (int till = 2; till <= Tills; ++till)
        test::writeCashDesk(db, test::FxCashDesk {.code = deskCode(till), .post = 0});
    database.exec(QStringLiteral("ANALYZE"));
}

// What a part of the sales took: wall time and requests to the server.
struct Phase {
    double ms = 0;
    std::uint64_t trips = 0;
};
Phase g_lines;
Phase g_tickets;

// The user's settings with the till's desk (the stand-in for the settings
// window's choice), the ticket as the program prints it.
class TillPointOfSale final : public sales::ISalesPointOfSale {
public:
    TillPointOfSale(std::shared_ptr<sales::ISalesPointOfSale> program, QString desk)
        : m_program(std::move(program))
        , m_desk(std::move(desk))
    {
    }
    sales::TPointOfSaleSettings LoadSettings() override
    {
        sales::TPointOfSaleSettings s = m_program->LoadSettings();
        s.Caja = m_desk;
        return s;
    }
    void PrintSimplifiedInvoice(const QString &numFactura) override
    {
        const std::uint64_t trips = bench::RoundTrips();
        g_tickets.ms += MillisecondsOf([&] { m_program->PrintSimplifiedInvoice(numFactura); });
        g_tickets.trips += bench::RoundTrips() - trips;
    }

private:
    std::shared_ptr<sales::ISalesPointOfSale> m_program;
    QString m_desk;
};

// One till: the program's parts on the session's connection, the sale
// controller in point-of-sale mode, the desk's payment taken as the window
// proposes it (the total in cash).
class Till final {
public:
    explicit Till(const QString &desk)
    {
        RegisterProgramParts();
        reports::InstallPageFormatGlobals();
        // The incidence window of the invoicing: its texts end the run.
        ReplaceService(
            &TfwServices::incidencesWindow,
            [this](const TfwIncidenceCollection &incidences, const QString &title) {
                for (int i = 0; i < incidences.Count(); ++i)
                    m_notes << title + QStringLiteral(": ") + incidences.Items(i)->Text;
            },
            "the till's incidences");
        // After the program's own printers: the ticket printer stands in for them.
        m_printer = std::make_unique<endtoend::WalkLabelPrinter>();
        m_connection.Open();
        SessionConnection = &m_connection;
        ReloadCompanySettings(&m_connection);
        const pos::TPosSession session {.Connection = [this] { return &m_connection; },
            .Context = [] { return SessionContext(); },
            .CompanyName = [] { return QStringLiteral("Empresa de Pruebas"); }};
        sales::TDeliveryNoteServices notes = sales::DeliveryNoteServices();
        notes.Display = nullptr;
        notes.PointOfSale = std::make_shared<TillPointOfSale>(notes.PointOfSale, desk);
        notes.CashDesk
            = std::make_shared<pos::TPosCashDesk>(session, [](const QString &, pos::TPaymentSplit &) { return true; });
        sales::SalesServices::Replace(&sales::TSalesServices::deliveryNotes, notes, "deliveryNotes");
        m_controller = std::make_unique<sales::TpcEdicionAlbaranesVentas>(nullptr, &m_connection,
            sales::TSalesDocumentEnvironment::OfSession(CurrentCompany, kvRegistroEmpresaActiva()),
            sales::TDeliveryNoteSettings::Of(kvRegistroEmpresaActiva()));
        m_controller->SetPOSMode(true);
        m_controller->SetAsk([this](const TfwRuleNote &note) {
            m_notes << note.Text;
            return AskNote({}, note);
        });
        m_controller->NewSale();
    }
    ~Till() { SessionConnection = nullptr; }

    // One sale of ten lines, from the buttons to the printed ticket.
    void Sell()
    {
        const std::uint64_t trips = bench::RoundTrips();
        g_lines.ms += MillisecondsOf([this] {
            for (int i = 1; i <= LinesPerSale; ++i)
                pos::AddProductFromTile(*m_controller, productCode(i), Currency::fromInt(1));
        });
        g_lines.trips += bench::RoundTrips() - trips;
        pos::PassThroughCash(*m_controller);
    }
    void Sell(int sales)
    {
        for (int s = 0; s < sales; ++s)
            Sell();
        if (!m_notes.isEmpty() || !m_messages.texts().isEmpty())
            qFatal("the till was asked or told: %s", qPrintable((m_notes + m_messages.texts()).join(u'\n')));
        // A sale prints its ticket in the copies the user's settings ask for.
        const qsizetype printed = m_printer->JobCount() - m_printedBefore;
        if (printed == 0 || printed % sales != 0)
            qFatal("%lld tickets printed for %d sales", static_cast<long long>(printed), sales);
        m_printedBefore = m_printer->JobCount();
    }

private:
    TfwScriptedMessages m_messages;
    TfwConnection m_connection;
    std::unique_ptr<endtoend::WalkLabelPrinter> m_printer;
    std::unique_ptr<sales::TpcEdicionAlbaranesVentas> m_controller;
    QStringList m_notes;
    qsizetype m_printedBefore = 0;
};

// After a run: the tables' statistics brought up to date, as the server's
// autovacuum does in a database in use. The sales stay: every run sells on
// the history of the runs before it, with its counters going on, since over
// emptied tables the server plans a session's statements for tables of no
// rows and keeps those plans while the run fills them (a lookup by key then
// reads every row the run has written).
const QStringList kTidy {
    QStringLiteral("VACUUM ANALYZE CajasMovimientosFormasPago, CajasMovimientosDocumentos, CajasMovimientos, Efectos,"
                   " FacturasVentasIVA, FacturasVentasAlba, FacturasVentas, AlbaranesVentasLin, AlbaranesVentasCab,"
                   " Contadores, Movimientos, ProductosStocks"),
};

const char *const kWrittenTables[] = {"AlbaranesVentasCab", "AlbaranesVentasLin", "FacturasVentas", "FacturasVentasIVA",
    "FacturasVentasAlba", "Efectos", "CajasMovimientos", "CajasMovimientosDocumentos", "CajasMovimientosFormasPago"};

// Every sale writes the same rows of each table, so that a sale's share of
// a table is its n-th slice in key order.
void insertPlainly(const QList<TableRows> &written, int sales)
{
    for (int s = 0; s < sales; ++s) {
        g_db->exec(QStringLiteral("BEGIN"));
        for (const TableRows &t : written) {
            const qsizetype per = t.rows.size() / sales;
            InsertRows(g_db->db(), t, s * per, (s + 1) * per);
        }
        g_db->exec(QStringLiteral("COMMIT"));
    }
}

// The same, a row an INSERT as a program writing them one by one would
// send them (each table's statement prepared once).
void insertRowByRow(const QList<TableRows> &written, int sales)
{
    std::vector<std::unique_ptr<QSqlQuery>> inserts;
    for (const TableRows &t : written) {
        inserts.push_back(std::make_unique<QSqlQuery>(g_db->db()));
        const QString values = QStringList(t.columns.size(), QStringLiteral("?")).join(QStringLiteral(", "));
        if (!inserts.back()->prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                         .arg(t.table, t.columns.join(QStringLiteral(", ")), values)))
            qFatal("%s", qPrintable(inserts.back()->lastError().text()));
    }
    for (int s = 0; s < sales; ++s) {
        g_db->exec(QStringLiteral("BEGIN"));
        for (qsizetype i = 0; i < written.size(); ++i) {
            const TableRows &t = written.at(i);
            QSqlQuery &insert = *inserts.at(size_t(i));
            const qsizetype per = t.rows.size() / sales;
            for (qsizetype r = s * per; r < (s + 1) * per; ++r) {
                const QSqlRecord &row = t.rows.at(r);
                for (int c = 0; c < row.count(); ++c)
                    insert.bindValue(c, row.value(c));
                if (!insert.exec())
                    qFatal("%s", qPrintable(insert.lastError().text()));
            }
        }
        g_db->exec(QStringLiteral("COMMIT"));
    }
}

// The rows of `written` for another company: the direct inserts of each run
// go to a company of their own, next to the shop's sales, as the same rows
// under keys of their own.
QList<TableRows> forCompany(QList<TableRows> written, int company)
{
    for (TableRows &t : written) {
        const qsizetype empresa = t.columns.indexOf(QStringLiteral("empresa"));
        if (empresa < 0)
            qFatal("%s has no company column", qPrintable(t.table));
        for (QSqlRecord &row : t.rows)
            row.setValue(int(empresa), company);
    }
    return written;
}

Till &sessionTill()
{
    static Till till(deskCode(1));
    return till;
}

// The rows a run of the session's till writes, captured once from the
// program's first run, which leaves the first history.
const QList<TableRows> &writtenBySales()
{
    static const QList<TableRows> written = [] {
        sessionTill().Sell(Sales);
        QList<TableRows> out;
        for (const char *table : kWrittenTables) {
            out << CaptureRows(g_db->db(), QLatin1String(table), QStringLiteral("Empresa = 1"));
            if (out.last().rows.size() % Sales != 0)
                qFatal("%s: %lld rows for %d sales", table, static_cast<long long>(out.last().rows.size()), Sales);
        }
        g_db->exec(kTidy);
        return out;
    }();
    return written;
}

void BM_TillSale(benchmark::State &state)
{
    const QList<TableRows> &written = writtenBySales();
    std::vector<double> runs, plains, plainServerCpu, byRow;
    // Each run of direct inserts writes to a company of its own, from 9 on.
    int company = 8;
    auto plain = [&plains, &plainServerCpu, &byRow, &written, &company] {
        QList<TableRows> rows = forCompany(written, ++company);
        const double serverBefore = bench::ServerCpuMilliseconds(g_db->db());
        plains.push_back(MillisecondsOf([&rows] { insertPlainly(rows, Sales); }));
        plainServerCpu.push_back(bench::ServerCpuMilliseconds(g_db->db()) - serverBefore);
        rows = forCompany(written, ++company);
        byRow.push_back(MillisecondsOf([&rows] { insertRowByRow(rows, Sales); }));
        g_db->exec(kTidy);
    };
    std::uint64_t trips = 0;
    std::vector<double> programCpu, serverCpu;
    g_tickets = {};
    g_lines = {};
    for (auto _ : state) {
        plain();
        const std::uint64_t before = bench::RoundTrips();
        const double serverBefore = bench::ServerCpuMilliseconds(g_db->db());
        const double programBefore = bench::ProcessCpuMilliseconds();
        const double ms = MillisecondsOf([] { sessionTill().Sell(Sales); });
        programCpu.push_back(bench::ProcessCpuMilliseconds() - programBefore);
        serverCpu.push_back(bench::ServerCpuMilliseconds(g_db->db()) - serverBefore);
        trips += bench::RoundTrips() - before;
        runs.push_back(ms);
        state.SetIterationTime(ms / 1000);
        g_db->exec(kTidy);
    }
    plain();
    state.counters["sales"] = Sales;
    state.counters["ms_per_sale"] = Median(runs) / Sales;
    state.counters["plain_ms_per_sale"] = Median(plains) / Sales;
    state.counters["against_plain"] = Median(runs) / Median(plains);
    state.counters["rows_ms_per_sale"] = Median(byRow) / Sales;
    state.counters["against_rows"] = Median(runs) / Median(byRow);
    state.counters["program_cpu_ms_per_sale"] = Median(programCpu) / Sales;
    state.counters["server_cpu_ms_per_sale"] = Median(serverCpu) / Sales;
    state.counters["plain_server_cpu_ms_per_sale"] = Median(plainServerCpu) / Sales;
    const double sold = double(Sales) * double(runs.size());
    state.counters["round_trips_per_sale"] = double(trips) / sold;
    state.counters["lines_ms_per_sale"] = g_lines.ms / sold;
    state.counters["lines_trips_per_sale"] = double(g_lines.trips) / sold;
    state.counters["ticket_ms_per_sale"] = g_tickets.ms / sold;
    state.counters["ticket_trips_per_sale"] = double(g_tickets.trips) / sold;
}
BENCHMARK(BM_TillSale)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

// The CPU the tills' processes spent a sale in the last run of runTills.
double g_tillCpuPerSale = 0;

// `tills` processes of this program, each selling `Sales / 8` sales on a
// desk of its own, all let go at once when each has set itself up; the wall
// time from then to the last one's end.
double runTills(int tills)
{
    const int each = Sales / Tills;
    // The sales and invoices there are before the run.
    const auto invoices = [] {
        QSqlQuery q(g_db->db());
        if (!q.exec(QStringLiteral("SELECT count(*) FROM FacturasVentas WHERE Empresa = 1")) || !q.next())
            qFatal("%s", qPrintable(q.lastError().text()));
        return q.value(0).toInt();
    };
    const int before = invoices();
    std::vector<std::unique_ptr<QProcess>> children;
    for (int t = 1; t <= tills; ++t) {
        auto child = std::make_unique<QProcess>();
        child->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child->start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--till"), deskCode(t), QString::number(each), g_server->server().socketDir(),
                g_db->name()});
        children.push_back(std::move(child));
    }
    for (auto &child : children)
        while (!child->canReadLine())
            if (!child->waitForReadyRead(-1))
                qFatal("a till did not start");
    rusage cpuBefore {};
    getrusage(RUSAGE_CHILDREN, &cpuBefore);
    const double ms = MillisecondsOf([&] {
        // Written out before any wait: a QProcess writes only while it is
        // waited on or its event loop runs.
        for (auto &child : children) {
            child->write("go\n");
            child->waitForBytesWritten(-1);
        }
        for (auto &child : children)
            if (!child->waitForFinished(-1) || child->exitStatus() != QProcess::NormalExit || child->exitCode() != 0)
                qFatal("a till failed");
    });
    rusage after {};
    getrusage(RUSAGE_CHILDREN, &after);
    const auto cpuMs = [](const rusage &r) {
        return double(r.ru_utime.tv_sec + r.ru_stime.tv_sec) * 1000.0
            + double(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1000.0;
    };
    g_tillCpuPerSale = (cpuMs(after) - cpuMs(cpuBefore)) / double(tills * each);
    if (invoices() - before != tills * each)
        qFatal("the tills did not invoice every sale");
    g_db->exec(kTidy);
    return ms;
}

double g_oneTillRate = 0;

void BM_OneTillAlone(benchmark::State &state)
{
    double ms = 0;
    for (auto _ : state) {
        ms = runTills(1);
        state.SetIterationTime(ms / 1000);
    }
    g_oneTillRate = 1000.0 * (Sales / Tills) / ms;
    state.counters["sales_per_s"] = g_oneTillRate;
    state.counters["till_cpu_ms_per_sale"] = g_tillCpuPerSale;
}
BENCHMARK(BM_OneTillAlone)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

void BM_EightTillsAtOnce(benchmark::State &state)
{
    double ms = 0;
    for (auto _ : state) {
        ms = runTills(Tills);
        state.SetIterationTime(ms / 1000);
    }
    const double rate = 1000.0 * (Sales / Tills * Tills) / ms;
    state.counters["sales_per_s"] = rate;
    state.counters["till_cpu_ms_per_sale"] = g_tillCpuPerSale;
    if (g_oneTillRate > 0)
        state.counters["against_one"] = rate / g_oneTillRate;
}
BENCHMARK(BM_EightTillsAtOnce)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

void BM_WhereTheTimeGoes(benchmark::State &state)
{
    const int sales = std::max(8, Sales / 4);
    for (auto _ : state) {
        if (!bench::ResetStatementStatistics(g_db->db())) {
            state.SkipWithError("the server has no pg_stat_statements");
            return;
        }
        bench::CountRoundTripsByKind(true);
        const double ms = MillisecondsOf([sales] { sessionTill().Sell(sales); });
        bench::CountRoundTripsByKind(false);
        state.PauseTiming();
        std::fprintf(stderr, "%d sales took %.0f ms.\n", sales, ms);
        bench::PrintTopStatements(g_db->db(), true, 3);
        bench::PrintTopStatements(g_db->db(), false, 3);
        bench::PrintRoundTripsByKind(sales, "sale");
        g_db->exec(kTidy);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WhereTheTimeGoes)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// A till process: PROGRAM --till DESK SALES SOCKET DATABASE.
int tillProcess(const QStringList &args)
{
    DBServerName = args.at(4);
    DBUserId = sql::LocalServer::superUser();
    DBName = args.at(5);
    CurrentCompany = 1;
    Till till(args.at(2));
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    char go[8];
    if (!std::fgets(go, sizeof go, stdin))
        return 1;
    till.Sell(args.at(3).toInt());
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    SetProcessTimeZone();
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 6 && args.at(1) == QLatin1String("--till"))
        return tillProcess(args);
    bench::BenchServer server;
    g_server = &server;
    const bench::BenchDatabase db(server, QStringLiteral("talvo_bench_till"), QStringLiteral("btill"));
    g_db = &db;
    createData(db);
    bench::UseForTheSession(server, db.name());
    {
        TfwConnection connection;
        connection.Open();
        SetCompanyParameter(&connection, 1, QStringLiteral("AutoContabilizarFacturasVentas"), QStringLiteral("0"));
        TLineReportsXML xml;
        if (!xml.Import(QStringLiteral(TALVO_REPORTS_XML), &connection))
            qFatal("the shipped formats did not load");
    }
    writtenBySales();
    return bench::runBenchmarks(argc, argv);
}
