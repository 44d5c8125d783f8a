// The registry through which each area rebuilds its indexed views, and the
// run after a schema update.
#include "shell/core/ViewRegeneration.h"

#include <QSqlQuery>

#include "framework/data/fwDB.h"
#include "framework/data/fwSession.h"
#include "shell/core/fwBDScript.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

using talvo::TfwConnection;
using talvo::TViewRegeneration;

namespace {

// The two invoice tables belong here even for the tests about views: RegenerateViewsAndTotals also
// recalculates the invoice totals. Cuenta takes the collation es_ci, which must already exist in
// the database when this script runs.
const char *const baseTables
    = "CREATE TABLE DocCab (Empresa smallint, Numero integer, Estado smallint, PRIMARY KEY (Empresa, Numero));"
      "CREATE TABLE DocLin (Empresa smallint, Numero integer, Linea integer, Cuenta varchar(10) COLLATE es_ci,"
      " Debe numeric(19,4), Haber numeric(19,4), PRIMARY KEY (Empresa, Numero, Linea));"
      "CREATE TABLE FacturasCompras (Empresa smallint, Numero integer, ImporteNeto numeric(19,4),"
      " ImporteIVA numeric(19,4), ImporteIRPF numeric(19,4), ImporteFinan numeric(19,4),"
      " ImporteSuplidos numeric(19,4), TotalFactura numeric(19,4), PRIMARY KEY (Empresa, Numero));"
      // The sales area's schema has the real table.
      "CREATE TABLE IF NOT EXISTS FacturasVentas (LIKE FacturasCompras INCLUDING ALL);";

// Written in the SQL Server dialect (dbo. prefixes, COUNT_BIG), since it becomes the body of the
// view definition handed to RegenerateIndexedView. The first test holds the same query in
// PostgreSQL's dialect for the comparison; a change to the columns or the grouping has to be made
// in both.
const char *const groupBy = "SELECT L.Empresa, C.Estado, L.Cuenta, SUM(L.Debe) AS Debe, SUM(L.Haber) AS Haber, "
                            "COUNT_BIG(*) AS Filas FROM dbo.DocLin L JOIN dbo.DocCab C ON C.Empresa = L.Empresa AND "
                            "C.Numero = L.Numero GROUP BY L.Empresa, C.Estado, L.Cuenta";

// Gives each test its own database with two open connections to it, so that a callback can tell by
// address which one it received. The registry, the status hook and SessionConnection are global
// state that outlives a test, so whatever a test sets there has to be undone in TearDown.
class ViewRegeneration : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = std::make_unique<TestDatabase>(QStringLiteral("regen"));
        db->exec(QString::fromLatin1(baseTables));
        talvo::TfwSessionValues settings = talvo::ScriptConnectionSettings(talvo::test::testServer());
        settings.DBName = db->name();
        given = std::make_unique<TfwConnection>(settings);
        given->Open();
        onSession = std::make_unique<TfwConnection>(settings);
        onSession->Open();
        // A plain pointer to a connection the fixture still owns; TearDown nulls it before
        // onSession is released.
        talvo::SessionConnection = onSession.get();
        // The hook captures the fixture, so it must not outlive it. Empty texts are dropped,
        // leaving only real messages in statuses. A test that installs its own hook replaces this
        // one, and statuses then stays empty.
        talvo::SetRegenerationStatusHook([this](const QString &text) {
            if (!text.isEmpty())
                statuses << text;
        });
    }
    void TearDown() override
    {
        talvo::SessionConnection = nullptr;
        talvo::SetRegenerationStatusHook({});
        // Registering an empty function takes an operation out of the registry. The callbacks hold
        // references to locals of the test body, which are already gone here, so none may stay
        // behind for the next test. The cast relies on the operations being numbered from 1
        // without gaps.
        for (int op = 1; op <= talvo::ViewRegenerationCount; ++op)
            talvo::RegisterViewRegeneration(TViewRegeneration(op), {});
        talvo::RegisterVATInclusiveRecalc({});
        // Both connections go before the database object they point into.
        given.reset();
        onSession.reset();
        db.reset();
    }
    // Reads through the fixture's third connection, the one owned by TestDatabase. A failed query
    // marks the test as failed but still returns 0, because a fatal assertion cannot be used in a
    // function that returns a value.
    int scalar(const QString &sql)
    {
        QSqlQuery q(db->connection());
        EXPECT_TRUE(q.exec(sql) && q.next()) << sql.toStdString();
        return q.value(0).toInt();
    }

    using TestDatabase = talvo::test::TestDatabase;
    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<TfwConnection> given;
    std::unique_ptr<TfwConnection> onSession;
    QStringList statuses;
};

TEST_F(ViewRegeneration, RegeneratedSummaryEqualsAGroupByOfTheBaseRows)
{
    talvo::RegisterViewRegeneration(TViewRegeneration::RegenerateLedgerBalanceViews, [](TfwConnection &c) {
        talvo::RegenerateIndexedView(c, QStringLiteral("SaldosFx"),
            QStringLiteral("CREATE VIEW SaldosFx WITH SCHEMABINDING AS ") + QString::fromLatin1(groupBy),
            QStringLiteral("CREATE UNIQUE CLUSTERED INDEX SaldosFx_INDEX ON SaldosFx (Empresa, Estado, Cuenta)"));
    });
    // Makes four groups of (Empresa, Estado, Cuenta): (1, 1, 430), (1, 1, 572), (1, 0, 430) and
    // (2, 1, 430). The last one joins two lines, so its Debe is 7 + 1 = 8 and its Filas is 2.
    db->exec(QStringLiteral("INSERT INTO DocCab VALUES (1, 1, 1), (1, 2, 0), (2, 1, 1);"
                            "INSERT INTO DocLin VALUES (1, 1, 1, '430', 10, 0), (1, 1, 2, '572', 0, 10),"
                            " (1, 2, 1, '430', 5, 0), (2, 1, 1, '430', 7, 0), (2, 1, 2, '430', 1, 0);"));
    const QString pgGroupBy = QStringLiteral(
        "SELECT L.Empresa, C.Estado, L.Cuenta, SUM(L.Debe) AS Debe, SUM(L.Haber) AS Haber, count(*) AS Filas "
        "FROM DocLin L JOIN DocCab C ON C.Empresa = L.Empresa AND C.Numero = L.Numero "
        "GROUP BY L.Empresa, C.Estado, L.Cuenta");
    // EXCEPT only finds rows missing from its right side, so it is taken both ways and the counts
    // are added; 0 means equal sets. The single arg call fills both %1 places. The view's name is
    // in lower case, as PostgreSQL folds unquoted names.
    const QString differences = QStringLiteral("SELECT (SELECT count(*) FROM (SELECT * FROM saldosfx EXCEPT %1) a) + "
                                               "(SELECT count(*) FROM (%1 EXCEPT SELECT * FROM saldosfx) b)")
                                    .arg(pgGroupBy);
    // Twice: the second run finds the summary in place and rebuilds it.
    for (int run = 0; run < 2; ++run) {
        talvo::RegenerateViewsAndTotals(*given);
        // The line inserted at the end of the first run opens a fifth group, (1, 0, 700), which
        // the second run must find.
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM saldosfx")), run == 0 ? 4 : 5);
        EXPECT_EQ(scalar(differences), 0);
        // Linea is 5, then 6, to keep the primary key unique. The first insert adds a group to the
        // summary, the second changes the sums of an existing one.
        db->exec(QStringLiteral("INSERT INTO DocLin VALUES (1, 2, %1, '700', 3, 0)").arg(run + 5));
        EXPECT_EQ(scalar(differences), 0) << "the rebuilt summary is kept by its triggers";
    }
    EXPECT_TRUE(statuses.contains(QStringLiteral("Regenerar SaldosFx")));
}

TEST_F(ViewRegeneration, RunsInOrderOnTheirConnectionsAndSkipsUnregistered)
{
    QList<int> order;
    QList<TfwConnection *> connections;
    for (int op = 1; op <= talvo::ViewRegenerationCount; ++op) {
        // Operation 5 is left unregistered to show that a gap is passed over without stopping the
        // run.
        if (op == 5)
            continue;
        talvo::RegisterViewRegeneration(TViewRegeneration(op), [op, &order, &connections](TfwConnection &c) {
            order << op;
            connections << &c;
        });
    }
    // The invoice totals run between the sales and the rental views.
    int invoiceTotalsAfter = -1;
    // Records the last operation finished when the invoice message arrives: -1 means it never
    // came, 0 that it came before any view.
    talvo::SetRegenerationStatusHook([&](const QString &text) {
        if (text.startsWith(QStringLiteral("Recalculando Total Facturas")))
            invoiceTotalsAfter = order.isEmpty() ? 0 : order.last();
    });
    talvo::RegenerateViewsAndTotals(*given);
    EXPECT_EQ(order, (QList<int> {1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}));
    EXPECT_EQ(invoiceTotalsAfter, 13);
    // Only operation 18 gets the connection passed in; the others run on SessionConnection.
    for (int i = 0; i < order.size(); ++i)
        EXPECT_EQ(connections[i], order[i] == 18 ? given.get() : onSession.get()) << order[i];
    EXPECT_FALSE(talvo::ViewRegenerationRegistered(TViewRegeneration::RegenerateProductionViews));
    EXPECT_EQ(talvo::ViewRegenerationName(TViewRegeneration::RegenerateWorkOrderCustomerView),
        QStringLiteral("RegenerateWorkOrderCustomerView"));
}

// The recalculation window's groups: each runs its operations, in the order
// of the groups; "Ventas" also rebuilds the work-order view.
TEST_F(ViewRegeneration, RecalculationGroupsRunTheirOperationsInOrder)
{
    QList<int> order;
    for (int op = 1; op <= talvo::ViewRegenerationCount; ++op)
        talvo::RegisterViewRegeneration(TViewRegeneration(op), [op, &order](TfwConnection &) { order << op; });
    // 100 lies outside the range of operation numbers, so it marks the VAT recalculation
    // unmistakably in the list.
    talvo::RegisterVATInclusiveRecalc([&order](TfwConnection &) { order << 100; });
    struct Case {
        const char *name;
        talvo::TRecalculationChoice choice;
        QList<int> order;
    };
    // Designated initializers must follow the order in which TRecalculationChoice declares its
    // fields.
    const Case cases[] = {
        {"nothing chosen", {}, {}},
        {"Stocks", {.Stocks = true}, {1, 2, 3, 4, 5}},
        {"Compras and Alquiler", {.Compras = true, .Alquiler = true}, {6, 7, 8, 9, 14, 15, 16}},
        {"Ventas", {.Ventas = true}, {10, 11, 12, 13, 17}},
        {"Taller alone", {.Taller = true}, {17}},
        {"Saldos and amounts with VAT", {.Saldos = true, .ImportesConIVA = true}, {18, 100}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        order.clear();
        talvo::RunRecalculation(c.choice, *given);
        EXPECT_EQ(order, c.order);
    }
}

TEST_F(ViewRegeneration, InvoiceTotalsOfEveryCompany)
{
    for (const char *table : {"FacturasCompras", "FacturasVentas"}) {
        // Columns are named because FacturasVentas may be the sales area's own table, with a
        // different layout. The quoted Numero converts to whatever type the column has.
        db->exec(QStringLiteral("INSERT INTO %1 (Empresa, Numero, ImporteNeto, ImporteIVA, ImporteIRPF, "
                                "ImporteFinan, ImporteSuplidos, TotalFactura) VALUES "
                                "(1, '1', 100, 21, 15, 2, 3.5, 0), (2, '1', 200, 42, 0, 0, 0, 9)")
                     .arg(QLatin1String(table)));
    }
    // The total is net + VAT - IRPF - ImporteFinan + ImporteSuplidos: 100 + 21 - 15 - 2 + 3.5 =
    // 107.5 for company 1, and 200 + 42 = 242 for company 2, whose stored 9 is overwritten rather
    // than added to.
    talvo::RecalcInvoiceTotals(*given);
    for (const char *table : {"FacturasCompras", "FacturasVentas"}) {
        QSqlQuery q(db->connection());
        // Read as text so that the comparison is exact, with the four decimals of numeric(19,4),
        // and no floating-point rounding comes in.
        ASSERT_TRUE(q.exec(
            QStringLiteral("SELECT Empresa, TotalFactura::text FROM %1 ORDER BY Empresa").arg(QLatin1String(table))));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(1).toString(), QStringLiteral("107.5000")) << table;
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(1).toString(), QStringLiteral("242.0000")) << table;
    }
    // No area registered the VAT-inclusive amounts: nothing runs.
    EXPECT_FALSE(talvo::RecalcVATInclusiveAmounts(*given));
}

} // namespace
