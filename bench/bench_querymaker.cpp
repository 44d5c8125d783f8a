// The query maker: writing a typical five-join statement, and writing and
// opening it over 100 000 order lines.
// Run: build/bench/bench_querymaker (starts a private cluster in /tmp).
#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include "bench/BenchServer.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwQuery.h"
#include "bench/BenchDatabase.h"
#include "framework/data/fwSession.h"
#include "platform/sql/DbScript.h"
#include "shell/core/fwBDScript.h"
#include "platform/core/ProcessTimeZone.h"

namespace {

using namespace talvo;

// Times a query maker on a report-like statement, first only composing the SQL and then also
// opening it and counting the rows. Each pass refills the same query maker from five gateways, so
// declaring sources, joins, columns, filters and order is part of both figures. The tables are
// made with plain SQL, and the gateways describe them by name and field list, so a change to a
// column has to be made in both places. main starts the server, creates the data and points the
// session at it before any benchmark opens a connection.
const talvo::bench::BenchServer *g_bench = nullptr;
const QString benchDatabase = QStringLiteral("talvo_bench_querymaker");

// A gateway declared from a table name, a key and its fields.
class TdcBench : public TfwDataComponent {
public:
    using TfwDataComponent::TfwDataComponent;
    // These four carry a declaration from gateway() into the overrides below, because the
    // inherited constructors have no room for it. They are shared by all instances and overwritten
    // by the next gateway() call, so they must be read while Create runs, and gateways cannot be
    // made from two threads at once.
    static inline QString nextTable;
    static inline QString nextKey;
    static inline QStringList nextFields;
    static inline bool nextPerCompany = true;

protected:
    void GetParams(TfwDCParams &p) override
    {
        // Reads the statics as they stand at the time of the call, so they must be filled before
        // Create.
        p.TableName = nextTable;
        p.PrimaryKeyFields = nextKey;
        p.PerCompany = nextPerCompany;
        Customizable = false;
    }
    void DefineFields() override
    {
        // "Name:i" integer, "Name:d" date-time, "Name:f" float, "Name:m" money; text otherwise.
        for (const QString &f : std::as_const(nextFields)) {
            // "Numero:i" splits into Numero and i. "Producto" has no colon, so its type comes out
            // empty and it falls through to a text field, as an unknown letter would.
            const QString name = f.section(u':', 0, 0);
            const QString type = f.section(u':', 1);
            if (type == u"i")
                AddIntegerField(name);
            else if (type == u"d")
                AddDateTimeField(name);
            else if (type == u"f")
                AddFloatField(name);
            else if (type == u"m")
                AddBCDField(name);
            else
                AddStringField(name);
        }
    }
};

// Fills the statics and creates the gateway at once, with no other call between the two. The owner
// receives the new object, so callers keep plain pointers that are valid only as long as the owner
// lives.
TfwDataComponent *gateway(QObject *owner, TfwConnection *connection, const QString &table, const QString &key,
    const QStringList &fields, bool perCompany = true)
{
    TdcBench::nextTable = table;
    TdcBench::nextKey = key;
    TdcBench::nextFields = fields;
    TdcBench::nextPerCompany = perCompany;
    return TfwDataComponent::Create<TdcBench>(owner, QString(), connection, SessionContext());
}

struct Gateways {
    TfwDataComponent *lineas, *pedidos, *clientes, *productos, *paises;
};

Gateways gateways(QObject *owner, TfwConnection *connection)
{
    // Paises is the one table without an Empresa column, hence the false at its end; the other
    // four are declared per company.
    return {gateway(owner, connection, "Lineas", "Numero;Linea",
                {"Numero:i", "Linea:i", "Producto", "Cantidad:f", "Importe:m"}),
        gateway(owner, connection, "Pedidos", "Numero", {"Numero:i", "Cliente", "Fecha:d", "Total:m"}),
        gateway(owner, connection, "Clientes", "Codigo", {"Codigo", "Nombre", "Pais"}),
        gateway(owner, connection, "Productos", "Codigo", {"Codigo", "Descripcion"}),
        gateway(owner, connection, "Paises", "Codigo", {"Codigo", "Nombre"}, false)};
}

// What a lines report asks for: five joins (one to an indexed view), eight
// columns, a date range and a text filter, two order items.
void fill(TfwQueryMaker &qm, const Gateways &g)
{
    // The query maker is reused across passes, so without this the sources, joins and columns of
    // the last pass would pile up.
    qm.Clear();
    qm.Sources().Add(g.lineas);
    qm.Sources().Add(g.pedidos);
    qm.Sources().Add(g.clientes);
    qm.Sources().Add(g.productos);
    qm.Sources().Add(g.paises);
    qm.Joins().Add("Lineas", "Numero", "Pedidos", "Numero", jtInner);
    qm.Joins().Add("Pedidos", "Cliente", "Clientes", "Codigo", jtInner);
    qm.Joins().Add("Lineas", "Producto", "Productos", "Codigo", jtInner);
    qm.Joins().Add("Clientes", "Pais", "Paises", "Codigo", jtLeft);
    // VentasCliente has no gateway among the sources, so this join spells out the company in its
    // keys, where the joins above name only the code.
    qm.Joins().Add("Pedidos", "Empresa;Cliente", "VentasCliente", "Empresa;Cliente", jtLeft)->NoExpand = true;
    qm.Cols().Add("Lineas", "Numero");
    qm.Cols().Add("Lineas", "Linea");
    qm.Cols().Add("Pedidos", "Fecha");
    qm.Cols().Add("Clientes", "Nombre");
    qm.Cols().Add("Productos", "Descripcion");
    qm.Cols().Add("Paises", "Nombre");
    qm.Cols().Add("Lineas", "Cantidad");
    qm.Cols().Add("VentasCliente", "Vendido");
    // Both filters cover all the data: the orders run hourly from January 2024 into April 2026 and
    // each customer's name starts with Cliente. They add conditions to the statement without
    // cutting its 100 000 rows.
    qm.Filters().Add("Pedidos", "Fecha")->Expression = "01-01-2020..31-12-2030";
    qm.Filters().Add("Clientes", "Nombre")->Expression = "Cliente*";
    qm.Order().Add("Lineas", "Numero");
    qm.Order().Add("Lineas", "Linea");
}

void createData()
{
    const talvo::sql::ServerAddress a = g_bench->address();
    // Only the database itself is kept if it exists; the tables below are dropped and filled again
    // on each start.
    if (!talvo::sql::databaseExists(a, benchDatabase))
        talvo::CreateDatabaseFromScript(a, benchDatabase, talvo::DatabaseScriptFile());
    QSqlDatabase db = talvo::sql::openConnection(QStringLiteral("bqm"), a, benchDatabase);
    QSqlQuery q(db);
    // Dropping with CASCADE also takes the ventascliente view, which would otherwise block the
    // drop of pedidos and then clash with its own CREATE. Customers and products exist in
    // companies 1 and 2 but orders only in 1: a statement matching both by code alone would return
    // 400 000 rows instead of 100 000. The view is a plain one, so its sum over 20 000 orders is
    // worked out whenever the statement runs.
    for (const char *s : {
             "DROP TABLE IF EXISTS lineas, pedidos, clientes, productos, paises CASCADE",
             "CREATE TABLE clientes (Empresa smallint, Codigo varchar(10) COLLATE es_ci, Nombre varchar(60) COLLATE "
             "es_ci, Pais varchar(3) COLLATE es_ci, PRIMARY KEY (Empresa, Codigo))",
             "INSERT INTO clientes SELECT e, 'C' || g, 'Cliente ' || g, CASE WHEN g % 3 = 0 THEN 'PT' ELSE 'ES' END"
             " FROM generate_series(1, 2000) g, generate_series(1, 2) e",
             "CREATE TABLE productos (Empresa smallint, Codigo varchar(10) COLLATE es_ci, Descripcion varchar(40)"
             " COLLATE es_ci, PRIMARY KEY (Empresa, Codigo))",
             "INSERT INTO productos SELECT e, 'P' || g, 'Producto ' || g FROM generate_series(1, 500) g,"
             " generate_series(1, 2) e",
             "CREATE TABLE paises (Codigo varchar(3) COLLATE es_ci PRIMARY KEY, Nombre varchar(40) COLLATE es_ci)",
             "INSERT INTO paises VALUES ('ES', 'España'), ('PT', 'Portugal')",
             "CREATE TABLE pedidos (Empresa smallint, Numero int, Cliente varchar(10) COLLATE es_ci, Fecha timestamp,"
             " Total numeric(19,4), PRIMARY KEY (Empresa, Numero))",
             "INSERT INTO pedidos SELECT 1, g, 'C' || (g % 2000 + 1), timestamp '2024-01-01' + g * interval '1 hour',"
             " g % 1000 FROM generate_series(1, 20000) g",
             "CREATE TABLE lineas (Empresa smallint, Numero int, Linea int, Producto varchar(10) COLLATE es_ci,"
             " Cantidad float8, Importe numeric(19,4), PRIMARY KEY (Empresa, Numero, Linea))",
             "INSERT INTO lineas SELECT 1, n, l, 'P' || ((n * 5 + l) % 500 + 1), l, n % 100"
             " FROM generate_series(1, 20000) n, generate_series(1, 5) l",
             "CREATE VIEW ventascliente AS SELECT Empresa, Cliente, SUM(Total) AS Vendido FROM pedidos"
             " GROUP BY Empresa, Cliente",
             "ANALYZE",
         }) {
        if (!q.exec(QString::fromUtf8(s)))
            qFatal("%s", qPrintable(q.lastError().text()));
    }
}

void BM_QueryMakerBuildFiveJoins(benchmark::State &state)
{
    QObject owner;
    TfwConnection connection; // never opened: only the text is written
    const Gateways g = gateways(&owner, &connection);
    // Declared after its parent, so it is destroyed first and leaves the owner's children; the
    // other way round the owner would try to delete an object on the stack.
    TfwQueryMaker qm(1, &owner);
    for (auto _ : state) {
        fill(qm, g);
        // Drops the prepared state of the last pass, so that Prepare has to write the text again.
        qm.Unprepare();
        qm.Prepare();
        benchmark::DoNotOptimize(qm.SQLText());
    }
}
BENCHMARK(BM_QueryMakerBuildFiveJoins)->Unit(benchmark::kMicrosecond);

void BM_QueryMakerOpenFiveJoins100kRows(benchmark::State &state)
{
    QObject owner;
    TfwConnection connection;
    // Opened without an address: it relies on main having called UseForTheSession. Opening here,
    // before the loop, keeps the connection time out of the figure.
    connection.Open();
    const Gateways g = gateways(&owner, &connection);
    TfwQueryMaker qm(1, &owner);
    qm.SetReadOnly(true);
    for (auto _ : state) {
        fill(qm, g);
        qm.Prepare();
        qm.Open();
        // Overwritten in each pass, so the last one is reported. With the data above it should
        // read 100 000; another number means a join or filter has changed its meaning.
        state.counters["rows"] = qm.QueryData()->RecordCount();
        // Closes the result so that the next pass can refill the query maker and open it afresh.
        qm.Close();
    }
}
BENCHMARK(BM_QueryMakerOpenFiveJoins100kRows)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    talvo::SetProcessTimeZone();
    QCoreApplication app(argc, argv);
    talvo::bench::BenchServer bench;
    // The server is a local of main and the pointer does not own it; createData takes the address
    // from here, so this must come first.
    g_bench = &bench;
    createData();
    talvo::bench::UseForTheSession(bench, benchDatabase);
    talvo::bench::runBenchmarks(argc, argv);
    // Qt wants no QSqlDatabase or QSqlQuery still using a connection when it is removed; the ones
    // in createData are gone once it returns.
    QSqlDatabase::removeDatabase(QStringLiteral("bqm"));
    return 0;
}
