// The find window: one simple search over 100 000 rows (TOP 1001, the
// result let go of its connection, the extra row dropped, the grid bound)
// against opening the same query maker alone.
// Run: build/bench/bench_findform (offscreen; starts a private cluster in /tmp).
#include <QApplication>
#include <QLineEdit>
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
#include "framework/forms/core/fwFindRules.h"
#include "framework/forms/queries/fwFindForm.h"
#include "platform/sql/DbScript.h"
#include "shell/core/fwBDScript.h"
#include "platform/core/ProcessTimeZone.h"

namespace {

using namespace talvo;

const talvo::bench::BenchServer *g_bench = nullptr;
const QString benchDatabase = QStringLiteral("talvo_bench_findform");
const QString kTable = QStringLiteral("buscar");
// Shared by both benchmarks so that they look for the same thing. Of the names 'Cliente 1' to
// 'Cliente 100000', 11112 begin with this text whatever its case (1, 10-19, 100-199, 1000-1999,
// 10000-19999 and 100000), far more than 1001.
const QString kSearch = QStringLiteral("cliente 1");

class TdcBenchBuscar : public TfwDataComponent {
public:
    using TfwDataComponent::TfwDataComponent;

protected:
    void GetParams(TfwDCParams &p) override
    {
        p.TableName = kTable;
        p.PrimaryKeyFields = QStringLiteral("Codigo");
        p.PerCompany = false;
        Customizable = false;
    }
    void DefineFields() override
    {
        AddStringField(QStringLiteral("Codigo"));
        AddStringField(QStringLiteral("Nombre"));
        AddIntegerField(QStringLiteral("Numero"));
    }
};

// One list for the window's BuildQuery and for the reference's condition, so the two searches
// cannot drift apart. The flag is true just for the integer column.
const QList<TfwSearchColumn> &searchColumns()
{
    static const QList<TfwSearchColumn> columns {{QStringLiteral("buscar.Codigo"), false},
        {QStringLiteral("buscar.Nombre"), false}, {QStringLiteral("buscar.Numero"), true}};
    return columns;
}

// Used by the window's standard view and by the reference, which keeps the columns and the order
// of both statements equal. It adds to what the maker holds, so a maker used again has to be
// emptied first.
void fillColumns(TfwQueryMaker &maker)
{
    maker.Cols().Add(kTable, QStringLiteral("Codigo"));
    maker.Cols().Add(kTable, QStringLiteral("Nombre"));
    maker.Cols().Add(kTable, QStringLiteral("Numero"));
    maker.Order().Add(kTable, QStringLiteral("Codigo"));
}

class TkvBenchFind : public TfwModuleFind {
public:
    using TfwModuleFind::TfwModuleFind;
    // Static because mfOnCreate takes no arguments; it has to be set before a window is created.
    static inline TfwConnection *connection = nullptr;

    void mfOnCreate() override
    {
        auto *dc = TfwDataComponent::Create<TdcBenchBuscar>(this, QString(), connection, SessionContext());
        RunMaker()->Sources().Add(dc);
        RunMaker()->SetConnection(connection);
        RunMaker()->KeyCols().AssignKeyFields(dc);
        DesignMaker()->Sources().Add(dc);
    }
    void DefineStandardView() override { fillColumns(*DesignMaker()); }
    void BuildQuery() override { BuildStandardQuery(kTable, QStringLiteral("Codigo"), searchColumns()); }
};

void createData()
{
    const talvo::sql::ServerAddress a = g_bench->address();
    // The database is created just when it is missing, but the table is dropped and filled again
    // at each start.
    if (!talvo::sql::databaseExists(a, benchDatabase))
        talvo::CreateDatabaseFromScript(a, benchDatabase, talvo::DatabaseScriptFile());
    // Qt keeps the connection registered under this name after db goes out of scope; main removes
    // it once the benchmarks are done.
    QSqlDatabase db = talvo::sql::openConnection(QStringLiteral("bff"), a, benchDatabase);
    QSqlQuery q(db);
    // Run in this order. The codes go from C000001 to C100000, padded so that their text order is
    // the numeric one. lpad also cuts longer text: row 1000000 would become C100000 again and
    // break the primary key.
    for (const char *s : {
             "DROP TABLE IF EXISTS buscar",
             "CREATE TABLE buscar (Codigo varchar(10) COLLATE es_ci PRIMARY KEY, Nombre varchar(60) COLLATE es_ci,"
             " Numero integer)",
             "INSERT INTO buscar SELECT 'C' || lpad(g::text, 6, '0'), 'Cliente ' || g, g"
             " FROM generate_series(1, 100000) g",
             "ANALYZE",
         }) {
        if (!q.exec(QString::fromUtf8(s)))
            qFatal("%s", qPrintable(q.lastError().text()));
    }
}

// The search of the find window, as the "Buscar" button runs it.
void BM_FindFormSearch100kRows(benchmark::State &state)
{
    TfwConnection connection;
    connection.Open();
    // Points at a local object, hence the reset at the end of the function.
    SessionConnection = &connection;
    TkvBenchFind::connection = &connection;
    auto *w = new TkvBenchFind;
    w->SetClassName(QStringLiteral("TkvBenchFind"));
    w->AfterConstruction();
    w->DefineStandardView();
    w->SearchEdit()->setText(kSearch);
    // The window is built and its text set before the loop, so the rounds time repeated searches
    // in one open window.
    for (auto _ : state) {
        w->Search();
        state.counters["rows"] = w->ResultRowCount();
    }
    // Before the function returns, as the window uses the connection, a local destroyed on return.
    delete w;
    SessionConnection = nullptr;
}
BENCHMARK(BM_FindFormSearch100kRows)->Unit(benchmark::kMillisecond);

// The reference: the same statement through the query maker alone.
void BM_QueryMakerOpenSameSearch(benchmark::State &state)
{
    TfwConnection connection;
    connection.Open();
    QObject owner;
    auto *dc = TfwDataComponent::Create<TdcBenchBuscar>(&owner, QString(), &connection, SessionContext());
    TfwQueryMaker maker(1, &owner);
    maker.SetInheritFieldProperties(true);
    maker.SetReadOnly(true);
    maker.SetForwardOnly(true);
    maker.Top = FindDefaultTop;
    maker.Sources().Add(dc);
    maker.SetConnection(&connection);
    maker.KeyCols().AssignKeyFields(dc);
    for (auto _ : state) {
        // The maker is reused, so each round closes it and empties its filters, columns and order.
        // Otherwise the second round would ask for six columns and carry the condition twice.
        maker.Close();
        maker.Filters().Clear();
        TfwQueryFilter *f = maker.Filters().Add(QString(), QString());
        // The expression is a whole condition over several columns, so the filter is added with no
        // table or field of its own.
        f->Raw = true;
        f->Expression = SimpleSearchCondition(searchColumns(), kSearch);
        maker.Cols().Clear();
        maker.Order().Clear();
        fillColumns(maker);
        maker.Prepare();
        maker.Open();
        state.counters["rows"] = maker.QueryData()->RecordCount();
    }
}
BENCHMARK(BM_QueryMakerOpenSameSearch)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    talvo::SetProcessTimeZone();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    talvo::bench::BenchServer bench;
    // Set before createData, which asks it for the server's address.
    g_bench = &bench;
    createData();
    // After createData, which makes the database named here.
    talvo::bench::UseForTheSession(bench, benchDatabase);
    talvo::bench::runBenchmarks(argc, argv);
    // Every QSqlDatabase and QSqlQuery on this connection was local to createData, so none is
    // still in use when it is removed.
    QSqlDatabase::removeDatabase(QStringLiteral("bff"));
    return 0;
}
