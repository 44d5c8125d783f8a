// The stock area's summaries: each rebuild from empty and from damaged rows
// equals the GROUP BY of its definition, runs through the registry, fails
// without losing the old rows, and never shows a reader an empty summary. The
// summaries of order and production lines are attached here to small
// stand-in tables, as their areas attach them to the real ones.
#include <QSqlError>
#include <QSqlQuery>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "shell/core/ViewRegeneration.h"
#include "stock/StockViews.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/SummaryCheck.h"

namespace talvo {
namespace {

// Checks summary tables by comparing them with a fresh GROUP BY over their sources: a Summary
// pairs the table's name with that query, and differences() counts the rows on which the two
// disagree. The suite set-up creates small source tables and attaches six of the seven summaries
// to them. A test then damages rows, rebuilds, or writes to a source, and looks for the count to
// return to zero. The database is opened once for the suite, so several tests rebuild first to
// start from correct rows, and put back the hooks, constraints and registrations they changed.
struct Summary {
    const char *name;
    const char *definition; // the GROUP BY it must equal
    // Source tables as they go between the outer quotes of ARRAY['...'], so the text for two
    // tables carries the inner quotes and comma itself. It is null for kStock, which is not in
    // kAttached and so never reaches attachSql().
    const char *sources;
};

// Tipo is part of the key, so entries and exits of the same batch are separate groups, each with a
// positive sum, and are not netted here.
const Summary kStock {"VistaProductosStocks",
    "SELECT Empresa, Almacen, Producto, Atributo1, Atributo2, Atributo3, UnidadMedida, NumeroSerie,"
    " FechaCaducidad, Tipo, SUM(Unidades) AS Unidades, SUM(Cantidad) AS Cantidad, COUNT(*) AS NumMovi FROM"
    " Movimientos GROUP BY Empresa, Almacen, Producto, Atributo1, Atributo2, Atributo3, UnidadMedida,"
    " NumeroSerie, FechaCaducidad, Tipo",
    nullptr};
// Pending lines of open orders (TipoDoc 2 sales, 3 purchases in the stand-in).
const Summary kToServe {"VistaProductosPdtServir",
    "SELECT l.Empresa, l.Almacen, l.Producto, l.Atributo1, l.Atributo2, l.Atributo3,"
    " SUM(l.Unidades - l.UnidadesServidas) AS Unidades, COUNT(*) AS Lineas FROM PruebaPedidosLin l"
    " JOIN PruebaPedidosCab c ON c.Empresa = l.Empresa AND c.TipoDoc = l.TipoDoc AND c.Numero = l.Numero"
    " WHERE c.TipoDoc = 2 AND c.Estado = 0 AND l.Unidades > l.UnidadesServidas"
    " GROUP BY l.Empresa, l.Almacen, l.Producto, l.Atributo1, l.Atributo2, l.Atributo3",
    "pruebapedidoslin', 'pruebapedidoscab"};
// With the fixture's one purchase line, 8 ordered and 2 served, this gives 6 units for P1 in A2.
const Summary kToReceive {"VistaProductosPdtRecibir",
    "SELECT l.Empresa, l.Almacen, l.Producto, l.Atributo1, l.Atributo2, l.Atributo3,"
    " SUM(l.Unidades - l.UnidadesServidas) AS Unidades, COUNT(*) AS Lineas FROM PruebaPedidosLin l"
    " JOIN PruebaPedidosCab c ON c.Empresa = l.Empresa AND c.TipoDoc = l.TipoDoc AND c.Numero = l.Numero"
    " WHERE c.TipoDoc = 3 AND c.Estado = 0 AND l.Unidades > l.UnidadesServidas"
    " GROUP BY l.Empresa, l.Almacen, l.Producto, l.Atributo1, l.Atributo2, l.Atributo3",
    "pruebapedidoslin', 'pruebapedidoscab"};
// There is no join with the order header, so output counts whatever the order's state, and a write
// to PruebaOPCab cannot change this summary.
const Summary kOrderOutput {"VistaOrdenesProduccionEnt",
    "SELECT Empresa, Numero, Almacen, SUM(Unidades) AS UnidadesProducidas, SUM(UnidadesRechazo) AS"
    " UnidadesRechazo, SUM(Cantidad) AS CantProducida, SUM(CantidadRechazo) AS CantRechazo, COUNT(*) AS NumMovi"
    " FROM PruebaOPEnt GROUP BY Empresa, Numero, Almacen",
    "pruebaopent"};
// CantConsumida may be null until consumption is recorded. SUM skips nulls but returns null when a
// group has nothing else, and COALESCE makes that 0. For OP-2024-000001 the fixture gives 4 + 2 =
// 6 needed, 1 + 0 = 1 consumed and 2 lines.
const Summary kOrderConsumption {"VistaOrdenesProduccionCon",
    "SELECT Empresa, Numero, Almacen, SUM(CantNecesaria) AS CantNecesaria, SUM(COALESCE(CantConsumida, 0)) AS"
    " CantConsumida, COUNT(*) AS NumMovi FROM PruebaOPCon GROUP BY Empresa, Numero, Almacen",
    "pruebaopcon"};
// Grouped by product instead of order, and only for orders with Estado 1. The header decides which
// lines count, so it has to be a source too: launching or closing an order changes the result
// without touching a line.
const Summary kLaunchedOutput {"VistaProductosOPLanzadasEntrada",
    "SELECT l.Empresa, l.Producto, l.Almacen, SUM(l.CantidadNecesaria) AS CantNecesaria, SUM(l.Cantidad) AS"
    " CantProducida, SUM(l.CantidadRechazo) AS CantRechazo, COUNT(*) AS NumMovi FROM PruebaOPEnt l"
    " JOIN PruebaOPCab c ON c.Empresa = l.Empresa AND c.Numero = l.Numero WHERE c.Estado = 1"
    " GROUP BY l.Empresa, l.Producto, l.Almacen",
    "pruebaopent', 'pruebaopcab"};
// Of the fixture's lines only those of OP-2024-000001 count: C1 in A1 needs 4 + 2 = 6. The 7 of
// OP-2024-000002 stay out while its Estado is 0.
const Summary kLaunchedConsumption {"VistaProductosOPLanzadasConsumo",
    "SELECT l.Empresa, l.Producto, l.Almacen, SUM(l.CantNecesaria) AS CantNecesaria,"
    " SUM(COALESCE(l.CantConsumida, 0)) AS CantConsumida, COUNT(*) AS NumMovi FROM PruebaOPCon l"
    " JOIN PruebaOPCab c ON c.Empresa = l.Empresa AND c.Numero = l.Numero WHERE c.Estado = 1"
    " GROUP BY l.Empresa, l.Producto, l.Almacen",
    "pruebaopcon', 'pruebaopcab"};

// A summary added here is attached by the set-up and compared after every step of the test that
// follows lines and headers.
const Summary *const kAttached[]
    = {&kToServe, &kToReceive, &kOrderOutput, &kOrderConsumption, &kLaunchedOutput, &kLaunchedConsumption};

QString attachSql()
{
    QString sql;
    for (const Summary *s : kAttached) {
        // The definition travels inside an SQL string literal, so its quotes are doubled. The
        // sources are not treated that way, because their quotes separate the array's elements:
        // "pruebaopent', 'pruebaopcab" becomes ARRAY['pruebaopent', 'pruebaopcab']. Passing the
        // three values to one arg() call keeps inserted text from being searched for place markers
        // again.
        sql += QStringLiteral("SELECT talvo_summary_attach('%1', '%2', ARRAY['%3']);")
                   .arg(QString::fromLatin1(s->name), QString::fromLatin1(s->definition).replace(u'\'', "''"),
                       QString::fromLatin1(s->sources));
    }
    return sql;
}

class StockViewsTest : public test::DataConnectionTest<StockViewsTest> {
protected:
    // Order matters: attachSql() comes last because the definitions name the tables created before
    // it. Nothing here inserts into Movimientos; the stock tests need the journal lines to produce
    // movements in the database itself. Company 1's pending sales of P1 in A1 are (5 - 1) + (2 -
    // 0) = 6 without an attribute and 3 for ROJO, and company 2 has 1.
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("stock_views"),
            QStringLiteral(
                "INSERT INTO DiarioMovProductosCab (Empresa, CodDiario, Numero, Fecha) VALUES"
                " (1, 0, 1, '2024-01-01'), (2, 0, 1, '2024-01-01');"
                " INSERT INTO DiarioMovProductosLin (Empresa, CodDiario, Numero, Linea, Tipo, Producto,"
                " Almacen, Unidades, Cantidad) VALUES (1, 0, 1, 1, 0, 'P1', 'A1', 5, 5),"
                " (1, 0, 1, 2, 0, 'P1', 'A1', 2, 2), (1, 0, 1, 3, 1, 'P1', 'A1', 1, 1),"
                " (2, 0, 1, 1, 0, 'P2', 'A1', 4, 4);"
                // Stand-ins for the order and production tables of later areas; the
                // order number is longer than the summaries' own.
                " CREATE TABLE PruebaPedidosCab (Empresa smallint, TipoDoc smallint, Numero integer,"
                " Estado smallint, PRIMARY KEY (Empresa, TipoDoc, Numero));"
                " CREATE TABLE PruebaPedidosLin (Empresa smallint, TipoDoc smallint, Numero integer,"
                " Linea integer, Almacen varchar(20) COLLATE es_ci, Producto varchar(30) COLLATE es_ci,"
                " Atributo1 varchar(20) COLLATE es_ci, Atributo2 varchar(20) COLLATE es_ci,"
                " Atributo3 varchar(20) COLLATE es_ci, Unidades numeric(19,4),"
                " UnidadesServidas numeric(19,4) DEFAULT 0, PRIMARY KEY (Empresa, TipoDoc, Numero, Linea));"
                " CREATE TABLE PruebaOPCab (Empresa smallint, Numero varchar(30) COLLATE es_ci,"
                " Estado smallint, PRIMARY KEY (Empresa, Numero));"
                " CREATE TABLE PruebaOPCon (Empresa smallint, Numero varchar(30) COLLATE es_ci,"
                " Linea integer, Producto varchar(30) COLLATE es_ci, Almacen varchar(20) COLLATE es_ci,"
                " CantNecesaria numeric(19,4), CantConsumida numeric(19,4),"
                " PRIMARY KEY (Empresa, Numero, Linea));"
                " CREATE TABLE PruebaOPEnt (Empresa smallint, Numero varchar(30) COLLATE es_ci,"
                " Linea integer, Producto varchar(30) COLLATE es_ci, Almacen varchar(20) COLLATE es_ci,"
                " CantidadNecesaria numeric(19,4), Cantidad numeric(19,4), CantidadRechazo numeric(19,4),"
                " Unidades numeric(19,4), UnidadesRechazo numeric(19,4),"
                " PRIMARY KEY (Empresa, Numero, Linea));"
                " INSERT INTO PruebaPedidosCab VALUES (1, 2, 1, 0), (1, 2, 2, 0), (1, 3, 1, 0), (2, 2, 1, 0);"
                " INSERT INTO PruebaPedidosLin (Empresa, TipoDoc, Numero, Linea, Almacen, Producto,"
                " Atributo1, Unidades, UnidadesServidas) VALUES (1, 2, 1, 1, 'A1', 'P1', NULL, 5, 1),"
                " (1, 2, 1, 2, 'A1', 'P1', 'ROJO', 3, 0), (1, 2, 2, 1, 'A1', 'P1', NULL, 2, 0),"
                " (1, 3, 1, 1, 'A2', 'P1', NULL, 8, 2), (2, 2, 1, 1, 'A1', 'P1', NULL, 1, 0);"
                " INSERT INTO PruebaOPCab VALUES (1, 'OP-2024-000001', 1), (1, 'OP-2024-000002', 0);"
                " INSERT INTO PruebaOPCon VALUES (1, 'OP-2024-000001', 1, 'C1', 'A1', 4, 1),"
                " (1, 'OP-2024-000001', 2, 'C1', 'A1', 2, NULL), (1, 'OP-2024-000002', 1, 'C1', 'A1', 7, 0);"
                " INSERT INTO PruebaOPEnt VALUES (1, 'OP-2024-000001', 1, 'K1', 'A1', 10, 3, 1, 3, 1),"
                " (1, 'OP-2024-000002', 1, 'K1', 'A1', 6, 0, 0, 0, 0);")
                + attachSql());
    }
    // A failed comparison comes back as a row starting with "query failed" and would be counted as
    // one difference. The check reports it, so a test that expects some difference cannot take a
    // broken query for damage.
    static int differences(const Summary &s)
    {
        const QStringList rows = test::SummaryDifferences(
            s_db->connection(), QString::fromLatin1(s.name), QString::fromLatin1(s.definition));
        EXPECT_FALSE(!rows.isEmpty() && rows.front().startsWith(QStringLiteral("query failed")))
            << rows.front().toStdString();
        return int(rows.size());
    }
    // Counts the groups the sources give now, whatever the summary holds. The definition becomes a
    // subquery, which is why it gets parentheses and an alias.
    static int groups(const Summary &s)
    {
        return rows(QStringLiteral("(") + QString::fromLatin1(s.definition) + QStringLiteral(") g"));
    }
    // The name is put after FROM as it stands, so a table or an aliased subquery will do, and it
    // must come from the test's own constants.
    static int rows(const QString &name)
    {
        QSqlQuery q(s_db->connection());
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*) FROM ") + name));
        EXPECT_TRUE(q.next());
        return q.value(0).toInt();
    }
};

TEST_F(StockViewsTest, TheRebuildEqualsTheGroupByFromEmptyAndFromDamagedRows)
{
    // The summary has to be right before it is damaged, or the differences found below could be
    // older than the damage.
    ASSERT_EQ(differences(kStock), 0);
    struct Case {
        const char *name;
        const char *damage;
    };
    // The three cases ask different things of a rebuild: to insert missing groups, to replace
    // wrong figures, and to remove a group without movements. A rebuild that merely updated or
    // added groups would leave X/X behind.
    for (const Case &c : {Case {"empty", "DELETE FROM VistaProductosStocks"},
             Case {"wrong sums", "UPDATE VistaProductosStocks SET Unidades = Unidades + 1, NumMovi = 9"},
             Case {"a stray group",
                 "INSERT INTO VistaProductosStocks (Empresa, Almacen, Producto, Atributo1,"
                 " Atributo2, Atributo3, UnidadMedida, NumeroSerie, Tipo, Unidades, Cantidad,"
                 " NumMovi) VALUES (1, 'X', 'X', '', '', '', '', '', 0, 1, 1, 1)"}}) {
        s_db->exec(QString::fromLatin1(c.damage));
        // Shows that the damage took hold; without it the comparison after the rebuild could pass
        // with nothing to repair.
        ASSERT_GT(differences(kStock), 0) << c.name;
        RegenerateStockSummary(*m_conn);
        EXPECT_EQ(differences(kStock), 0) << c.name;
    }
}

TEST_F(StockViewsTest, RegisteredAsTheStockViewOperation)
{
    RegisterStockViewRegenerations();
    EXPECT_TRUE(ViewRegenerationRegistered(TViewRegeneration::RegenerateStockView));
    s_db->exec(QStringLiteral("DELETE FROM VistaProductosStocks"));
    EXPECT_TRUE(RunViewRegeneration(TViewRegeneration::RegenerateStockView, *m_conn));
    EXPECT_EQ(differences(kStock), 0);
    // Registrations are held outside the fixture and would outlast this test, so the entry is
    // replaced with an empty one.
    RegisterViewRegeneration(TViewRegeneration::RegenerateStockView, {});
}

// Each registered operation, from empty and from damaged rows of every
// summary it owns, gives the GROUP BY again.
TEST_F(StockViewsTest, EachRegisteredOperationRebuildsItsSummariesFromEmptyAndDamagedRows)
{
    // The summaries are those the operation must rebuild, and status is the exact opening message,
    // or empty where the test checks just its first word.
    struct Operation {
        TViewRegeneration operation;
        std::vector<const Summary *> summaries;
        QString status;
    };
    // Production has one operation for four summaries, so all four are damaged before it runs and
    // compared afterwards.
    const Operation operations[] = {
        {TViewRegeneration::RegenerateStockView, {&kStock}, QStringLiteral("Regenerar Vista Stocks")},
        {TViewRegeneration::RegeneratePendingToServeView, {&kToServe}, QString()},
        {TViewRegeneration::RegeneratePendingToReceiveView, {&kToReceive}, QString()},
        {TViewRegeneration::RegenerateProductionViews,
            {&kOrderOutput, &kOrderConsumption, &kLaunchedOutput, &kLaunchedConsumption}, QString()},
    };
    RegisterStockViewRegenerations();
    QStringList statuses;
    // The hook keeps a reference to the local statuses, so it must be replaced before this test
    // returns.
    SetRegenerationStatusHook([&](const QString &text) { statuses << text; });
    for (const Operation &op : operations) {
        const std::string name = ViewRegenerationName(op.operation).toStdString();
        ASSERT_TRUE(ViewRegenerationRegistered(op.operation)) << name;
        // Emptied; every group moved to a company the sources do not have.
        for (const char *damage : {"DELETE FROM %1", "UPDATE %1 SET Empresa = Empresa + 10"}) {
            // Each kind of damage starts from correct rows. After a bare DELETE, for instance, the
            // UPDATE would have nothing to move.
            RunViewRegeneration(op.operation, *m_conn);
            for (const Summary *s : op.summaries) {
                s_db->exec(QString::fromLatin1(damage).arg(QString::fromLatin1(s->name)));
                // With no groups in the sources, the rebuilt summary is empty and neither
                // statement changes it, so a difference can be demanded only when there are
                // groups.
                if (groups(*s) > 0) {
                    ASSERT_GT(differences(*s), 0) << s->name << " " << damage;
                }
            }
            // The rebuild that prepared the rows also reported its status, and those messages must
            // not be counted below.
            statuses.clear();
            EXPECT_TRUE(RunViewRegeneration(op.operation, *m_conn)) << name;
            for (const Summary *s : op.summaries)
                EXPECT_EQ(differences(*s), 0) << name << " " << s->name << " after " << damage;
            // One run sends exactly two messages: the text at the start and an empty one at the
            // end, which clears it.
            ASSERT_EQ(statuses.size(), 2) << name;
            EXPECT_TRUE(statuses[0].startsWith(QStringLiteral("Regenerar"))) << name;
            if (!op.status.isEmpty()) {
                EXPECT_EQ(statuses[0], op.status);
            }
            EXPECT_TRUE(statuses[1].isEmpty()) << name;
        }
    }
    // Taken off before statuses goes out of scope.
    SetRegenerationStatusHook({});
    for (const Operation &op : operations)
        RegisterViewRegeneration(op.operation, {});
}

// A rebuild that fails part way (here the second of the four production
// summaries refuses its rows) leaves every summary with its old rows.
TEST_F(StockViewsTest, AFailedRebuildLeavesTheOldRows)
{
    // Adding 100 to NumMovi marks the old consumption rows. NOT VALID lets the constraint be added
    // although the existing output rows break it, while new rows are checked; as COUNT(*) of a
    // group is at least 1, NumMovi < 0 refuses every row the rebuild writes.
    s_db->exec(QStringLiteral("UPDATE VistaOrdenesProduccionCon SET NumMovi = NumMovi + 100;"
                              " ALTER TABLE VistaOrdenesProduccionEnt ADD CONSTRAINT prueba_rechazo"
                              " CHECK (NumMovi < 0) NOT VALID"));
    const int damaged = differences(kOrderConsumption);
    ASSERT_GT(damaged, 0);
    // There must be old rows, or finding the same number afterwards would prove nothing.
    const int before = rows(QStringLiteral("VistaOrdenesProduccionEnt"));
    ASSERT_GT(before, 0);
    EXPECT_ANY_THROW(RegenerateProductionSummaries(*m_conn));
    // The marked rows are still there, with the same number of differences: neither a repair nor a
    // deletion in this summary survived the failure of another one.
    EXPECT_EQ(differences(kOrderConsumption), damaged);
    EXPECT_EQ(rows(QStringLiteral("VistaOrdenesProduccionEnt")), before);
    // The failure must also end the transaction, since PostgreSQL refuses further statements in
    // one that has failed.
    EXPECT_FALSE(m_conn->InTransaction());
    // While the constraint stands no rebuild of the output summary can succeed, so it goes before
    // the next one, which also shows that the connection still works.
    s_db->exec(QStringLiteral("ALTER TABLE VistaOrdenesProduccionEnt DROP CONSTRAINT prueba_rechazo"));
    RegenerateProductionSummaries(*m_conn);
    EXPECT_EQ(differences(kOrderConsumption), 0);
}

// Readers in another session see the old rows while a rebuild runs, never an
// empty or half-built summary. The rebuild is held inside its transaction by
// a lock another session keeps on a source table, longer than the
// connection's time-out, which the rebuild must not take for its own.
TEST_F(StockViewsTest, AReaderMeanwhileSeesTheOldRows)
{
    struct Case {
        std::function<void(TfwConnection &)> regenerate;
        const Summary *read; // a summary the rebuild has emptied by the time it waits
        const char *locked; // read by a later step of the rebuild
    };
    // The definition of kOrderOutput does not read PruebaOPCab, so the lock does not stop that
    // summary's step. The launched summaries join the table, and there the rebuild waits with its
    // earlier work uncommitted.
    const Case cases[] = {
        {&RegenerateStockSummary, &kStock, "Movimientos"},
        {&RegenerateProductionSummaries, &kOrderOutput, "PruebaOPCab"},
    };
    // Set low so that the wait below outlasts them: the lock is held for at least another 1.5
    // seconds once the rebuild has been seen waiting.
    DefaultCommandTimeout = 1;
    m_conn->SetCommandTimeout(1);
    for (const Case &c : cases) {
        const QString summary = QString::fromLatin1(c.read->name);
        // Marks the old rows: companies 1 and 2 become 11 and 12, while a rebuilt row has the
        // company of its source. A reader can then tell old rows from new ones even when their
        // number is the same.
        s_db->exec(QStringLiteral("UPDATE %1 SET Empresa = Empresa + 10").arg(summary));
        const int oldRows = rows(summary);
        ASSERT_GT(oldRows, 0);
        // The value -1 means that no count was read, so a read that failed cannot pass for an
        // empty summary.
        std::atomic<int> seenRows {-1};
        std::atomic<int> seenStray {-1};
        std::atomic<bool> sawWaiting {false};
        std::atomic<bool> holding {false};
        // The rebuild occupies this thread, so a second one has to hold the lock, watch and let
        // go. It captures locals by reference, which is why it must be joined before they go out
        // of scope.
        std::thread other([&] {
            const QString holderName = QStringLiteral("stock_views_holder");
            const QString readerName = QStringLiteral("stock_views_reader");
            {
                // Both connections are opened inside the thread because Qt allows a connection to
                // be used only in the thread that created it. There are two because the holder
                // stays in an open transaction, while each query of the reader runs in its own and
                // sees fresh activity and committed rows.
                QSqlDatabase holderDb = sql::openConnection(holderName, test::testServer(), s_db->name());
                QSqlDatabase readerDb = sql::openConnection(readerName, test::testServer(), s_db->name());
                QSqlQuery holder(holderDb);
                holder.exec(QStringLiteral("BEGIN"));
                // ACCESS EXCLUSIVE is the one mode that conflicts with a plain SELECT. With a
                // weaker lock the rebuild would read the table and never wait.
                holder.exec(QStringLiteral("LOCK TABLE %1 IN ACCESS EXCLUSIVE MODE").arg(QLatin1String(c.locked)));
                holding = true;
                QSqlQuery reader(readerDb);
                // A limit for the case where the rebuild never waits, through an early failure for
                // example; the thread then goes on, releases its lock and leaves sawWaiting false.
                const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
                while (!sawWaiting && std::chrono::steady_clock::now() < deadline) {
                    // The text of this query contains the name it looks for, so it would find
                    // itself too. The condition on a lock wait leaves it out, as the reader is not
                    // waiting.
                    reader.exec(
                        QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database()"
                                       " AND wait_event_type = 'Lock' AND query ILIKE '%talvo_summary_rebuild%'"));
                    sawWaiting = reader.next() && reader.value(0).toInt() > 0;
                    if (!sawWaiting)
                        std::this_thread::sleep_for(std::chrono::milliseconds(20));
                }
                // The rebuild is now stopped with its changes uncommitted, and a plain read must
                // return the last committed rows. If the rebuild locked the summary exclusively,
                // as TRUNCATE does, this read would block instead.
                reader.exec(QStringLiteral("SELECT COUNT(*), COUNT(*) FILTER (WHERE Empresa > 10) FROM ") + summary);
                if (reader.next()) {
                    seenRows = reader.value(0).toInt();
                    seenStray = reader.value(1).toInt();
                }
                // Longer than the connection's time-out.
                std::this_thread::sleep_for(std::chrono::milliseconds(1500));
                // Ends the transaction and with it the lock, which lets the rebuild go on and
                // commit.
                holder.exec(QStringLiteral("ROLLBACK"));
            }
            // removeDatabase expects no QSqlDatabase or QSqlQuery still using the connection, and
            // the inner block has just destroyed them.
            QSqlDatabase::removeDatabase(holderName);
            QSqlDatabase::removeDatabase(readerName);
        });
        // The rebuild must not start before the lock is taken, or it could finish without meeting
        // it.
        while (!holding)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // An exception that left the loop here would destroy a thread not yet joined, which ends
        // the whole program. It is recorded as a failure instead, and the join still happens.
        try {
            c.regenerate(*m_conn);
        } catch (const std::exception &e) {
            ADD_FAILURE() << summary.toStdString() << ": " << e.what();
        }
        other.join();
        // Without a wait seen, the count may have been read before or after the rebuild, and the
        // next two checks would say little.
        EXPECT_TRUE(sawWaiting) << summary.toStdString();
        // Together the two counts mean that the reader found all the old rows and nothing else:
        // with 2 marked rows, both must be 2. An emptied summary gives 0 and 0, a rebuilt one has
        // no marked rows.
        EXPECT_EQ(seenRows, oldRows) << summary.toStdString();
        EXPECT_EQ(seenStray, oldRows) << summary.toStdString();
        // Once released, the rebuild completes despite the time-out and replaces the marked rows.
        EXPECT_EQ(differences(*c.read), 0) << summary.toStdString();
    }
}

// The attached summaries follow their sources in the writing transaction: a
// header's state moves all its lines in or out, and a group left without
// lines disappears.
TEST_F(StockViewsTest, AttachedSummariesFollowLinesAndHeaders)
{
    // Gives the steps a correct starting point, so that a difference found below comes from
    // following the sources.
    RegeneratePendingToServeSummary(*m_conn);
    RegeneratePendingToReceiveSummary(*m_conn);
    RegenerateProductionSummaries(*m_conn);
    struct Step {
        const char *name;
        const char *sql;
    };
    // The steps build on each other and must keep their order. The new sales line has 4 pending,
    // then 4 - 3 = 1, then none, and as the definition takes only lines with Unidades >
    // UnidadesServidas its group has to disappear, not stay at 0. Closing and reopening order 1
    // changes just the header, yet both its lines must leave and return.
    const Step steps[] = {
        {"a new line",
            "INSERT INTO PruebaPedidosLin (Empresa, TipoDoc, Numero, Linea, Almacen, Producto, Unidades)"
            " VALUES (1, 2, 2, 2, 'A2', 'P2', 4)"},
        {"served in part", "UPDATE PruebaPedidosLin SET UnidadesServidas = 3 WHERE Numero = 2 AND Linea = 2"},
        {"served in full", "UPDATE PruebaPedidosLin SET UnidadesServidas = 4 WHERE Numero = 2 AND Linea = 2"},
        {"moved to another warehouse and attribute",
            "UPDATE PruebaPedidosLin SET Almacen = 'A3', Atributo2 = 'XL' WHERE Empresa = 1 AND TipoDoc = 2"
            " AND Numero = 1"},
        {"an order closed", "UPDATE PruebaPedidosCab SET Estado = 1 WHERE Empresa = 1 AND TipoDoc = 2 AND Numero = 1"},
        {"reopened", "UPDATE PruebaPedidosCab SET Estado = 0 WHERE Empresa = 1 AND TipoDoc = 2 AND Numero = 1"},
        {"lines and order deleted",
            "DELETE FROM PruebaPedidosLin WHERE TipoDoc = 2 AND Numero = 2; DELETE FROM PruebaPedidosCab"
            " WHERE TipoDoc = 2 AND Numero = 2"},
        {"a purchase line",
            "INSERT INTO PruebaPedidosLin (Empresa, TipoDoc, Numero, Linea, Almacen, Producto,"
            " Unidades) VALUES (1, 3, 1, 2, 'A2', 'P1', 5)"},
        {"an order launched", "UPDATE PruebaOPCab SET Estado = 1 WHERE Numero = 'OP-2024-000002'"},
        {"consumption recorded", "UPDATE PruebaOPCon SET CantConsumida = CantNecesaria"},
        {"consumption cleared", "UPDATE PruebaOPCon SET CantConsumida = NULL WHERE Linea = 1"},
        {"output recorded", "UPDATE PruebaOPEnt SET Cantidad = 5, Unidades = 5 WHERE Numero = 'OP-2024-000002'"},
        {"a line in another warehouse", "INSERT INTO PruebaOPCon VALUES (1, 'OP-2024-000002', 2, 'C2', 'A2', 1, NULL)"},
        {"a new order launched with its lines",
            "INSERT INTO PruebaOPCab VALUES (1, 'OP-2024-000003', 1); INSERT INTO PruebaOPEnt VALUES"
            " (1, 'OP-2024-000003', 1, 'K1', 'A1', 2, 0, 0, 0, 0)"},
        {"every order closed", "UPDATE PruebaOPCab SET Estado = 2"},
        {"a closed order reopened", "UPDATE PruebaOPCab SET Estado = 1 WHERE Numero = 'OP-2024-000001'"},
        {"an order deleted",
            "DELETE FROM PruebaOPCon WHERE Numero = 'OP-2024-000001'; DELETE FROM PruebaOPEnt"
            " WHERE Numero = 'OP-2024-000001'; DELETE FROM PruebaOPCab WHERE Numero = 'OP-2024-000001'"},
    };
    for (const Step &step : steps) {
        s_db->exec(QString::fromLatin1(step.sql));
        // All six are compared after each step, so a change that reaches a summary it does not
        // concern is found as well.
        for (const Summary *s : kAttached)
            EXPECT_EQ(differences(*s), 0) << step.name << ": " << s->name;
    }
    // Spot checks the GROUP BY comparison alone would not tell apart from a
    // summary that never changes.
    QSqlQuery q(s_db->connection());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT (SELECT COUNT(*) FROM VistaProductosOPLanzadasConsumo),"
                                      " (SELECT COUNT(*) FROM VistaProductosPdtServir WHERE Almacen = 'A3'),"
                                      " (SELECT Unidades FROM VistaProductosPdtRecibir WHERE Almacen = 'A2')")));
    ASSERT_TRUE(q.next());
    // OP-2024-000001 was deleted and the other orders are at Estado 2, so no launched consumption
    // is left.
    EXPECT_EQ(q.value(0).toInt(), 0);
    // The two lines moved to A3 differ in Atributo1, one null and one ROJO, so they form two
    // groups.
    EXPECT_EQ(q.value(1).toInt(), 2);
    // The first purchase line has 8 - 2 = 6 pending and the added one 5. They share warehouse,
    // product and attributes, so one row holds 11.
    EXPECT_EQ(q.value(2).toInt(), 11);
}

// Attaching keeps the summary's key and takes the types of the definition,
// so a longer order number of the real table fits; a definition that does not
// give the summary's columns is refused and changes nothing.
TEST_F(StockViewsTest, AttachTakesTheDefinitionsTypesAndRefusesOtherColumns)
{
    QSqlQuery q(s_db->connection());
    // Reads the stored type and collation from the catalogue. Names created without quotes are
    // kept in lower case there, hence the lower-case literals.
    ASSERT_TRUE(q.exec(QStringLiteral(
        "SELECT format_type(a.atttypid, a.atttypmod), co.collname FROM pg_attribute a LEFT JOIN pg_collation co"
        " ON co.oid = a.attcollation WHERE a.attrelid = 'vistaordenesproduccionent'::regclass"
        " AND a.attname = 'numero'")));
    ASSERT_TRUE(q.next());
    // This is the length of Numero in PruebaOPEnt, so the column's type came from the definition.
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("character varying(30)"));
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("es_ci"));
    ASSERT_TRUE(
        q.exec(QStringLiteral("SELECT indexdef FROM pg_indexes WHERE tablename = 'vistaordenesproduccionent'")));
    ASSERT_TRUE(q.next());
    EXPECT_TRUE(q.value(0).toString().contains(QStringLiteral("UNIQUE"))) << q.value(0).toString().toStdString();

    // The first definition lacks most of the columns. The second has them all but puts Almacen
    // before Numero, so the order of columns counts as well as their names.
    const char *const wrong[] = {
        "SELECT Empresa, Numero FROM PruebaOPEnt",
        "SELECT Empresa, Almacen, Numero, SUM(Unidades) AS UnidadesProducidas, SUM(UnidadesRechazo) AS"
        " UnidadesRechazo, SUM(Cantidad) AS CantProducida, SUM(CantidadRechazo) AS CantRechazo, COUNT(*) AS NumMovi"
        " FROM PruebaOPEnt GROUP BY Empresa, Numero, Almacen",
    };
    for (const char *definition : wrong) {
        QSqlQuery bad(s_db->connection());
        EXPECT_FALSE(bad.exec(QStringLiteral("SELECT talvo_summary_attach('VistaOrdenesProduccionEnt', '%1',"
                                             " ARRAY['pruebaopent'])")
                                  .arg(QString::fromLatin1(definition))))
            << definition;
    }
    // A summary that does not exist is refused rather than created. The empty array needs its cast
    // because PostgreSQL cannot tell its element type otherwise.
    EXPECT_FALSE(
        q.exec(QStringLiteral("SELECT talvo_summary_attach('VistaQueNoExiste', 'SELECT 1', ARRAY[]::text[])")));
    EXPECT_EQ(differences(kOrderOutput), 0);
    // After the refused attempts the earlier attachment must still work: a new output line has to
    // reach the summary without a rebuild. The order has no header, which does not matter as this
    // definition reads only the lines.
    s_db->exec(QStringLiteral("INSERT INTO PruebaOPEnt VALUES (1, 'OP-2024-000009', 1, 'K9', 'A9', 1, 1, 0, 1, 0)"));
    EXPECT_EQ(differences(kOrderOutput), 0);

    // Attached again, a summary keeps only the triggers of its new sources.
    const QString triggers = QStringLiteral(
        "SELECT string_agg(tgrelid::regclass::text, ' ' ORDER BY tgrelid::regclass::text, tgname) FROM pg_trigger"
        " WHERE tgname LIKE 'vistaproductosoplanzadasentrada%'");
    // Repeats one statement of attachSql() with other sources, keeping name and definition, so
    // that only the set of triggers changes.
    auto attach = [&](const char *sources) {
        s_db->exec(QStringLiteral("SELECT talvo_summary_attach('%1', '%2', ARRAY['%3'])")
                       .arg(QString::fromLatin1(kLaunchedOutput.name),
                           QString::fromLatin1(kLaunchedOutput.definition).replace(u'\'', "''"),
                           QString::fromLatin1(sources)));
    };
    // The definition still joins PruebaOPCab, but with that table left out of the sources its
    // triggers must go and the three on PruebaOPEnt must not be doubled.
    attach("pruebaopent");
    ASSERT_TRUE(q.exec(triggers) && q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("pruebaopent pruebaopent pruebaopent"));
    // Puts the full list back, so changes to order headers reach this summary again.
    attach(kLaunchedOutput.sources);
    ASSERT_TRUE(q.exec(triggers) && q.next());
    EXPECT_EQ(q.value(0).toString(),
        QStringLiteral("pruebaopcab pruebaopcab pruebaopcab pruebaopent pruebaopent pruebaopent"));
    EXPECT_EQ(differences(kLaunchedOutput), 0);
}

// An owning area may give a summary more (or fewer) figures than it was made
// with: the table takes the definition's shape and keeps its key; without
// the key's columns the definition is refused and the table stays.
TEST_F(StockViewsTest, AttachOfOtherColumnsReshapesTheSummaryKeepingItsKey)
{
    // The definition returns no rows and serves only for its columns and types, which is why it
    // casts constants. The key is empresa, and no source is given yet.
    s_db->exec(QStringLiteral("SELECT talvo_summary_create('pruebaresumen', ARRAY['empresa'],"
                              " 'SELECT 0::smallint AS Empresa, 0::bigint AS Lineas WHERE false', ARRAY[]::text[])"));
    const QString definition = QStringLiteral(
        "SELECT Empresa, COUNT(*) AS Lineas, SUM(Unidades) AS Unidades FROM PruebaOPEnt GROUP BY Empresa");
    // replace() changes the string it is called on, so a copy is escaped; the comparisons below
    // need the definition as written.
    s_db->exec(QStringLiteral("SELECT talvo_summary_attach('pruebaresumen', '%1', ARRAY['pruebaopent'])")
                   .arg(QString(definition).replace(u'\'', QStringLiteral("''"))));
    // attnum > 0 leaves out PostgreSQL's system columns. Dropped columns keep their catalogue
    // entry, so without attisdropped a reshaped table could list columns it no longer has.
    const auto columns = [] {
        return test::FirstColumn(s_db->connection(),
            QStringLiteral("SELECT string_agg(attname, ',' ORDER BY attnum) FROM pg_attribute WHERE attrelid ="
                           " 'pruebaresumen'::regclass AND attnum > 0 AND NOT attisdropped"));
    };
    EXPECT_EQ(columns(), QStringList {QStringLiteral("empresa,lineas,unidades")});
    EXPECT_EQ(test::SummaryDifferences(s_db->connection(), QStringLiteral("pruebaresumen"), definition), QStringList());
    // The key must still be unique over empresa alone; an index with a further column would not
    // fit the pattern.
    EXPECT_EQ(test::FirstColumn(s_db->connection(),
                  QStringLiteral(
                      "SELECT indexdef LIKE '%UNIQUE%(empresa)' FROM pg_indexes WHERE tablename = 'pruebaresumen'")),
        QStringList {QStringLiteral("true")});
    // Shows that the reshaped table also follows its source: the new line must change both Lineas
    // and the added Unidades.
    s_db->exec(QStringLiteral("INSERT INTO PruebaOPEnt VALUES (1, 'OP-2024-000010', 1, 'K9', 'A9', 2, 1, 0, 1, 0)"));
    EXPECT_EQ(test::SummaryDifferences(s_db->connection(), QStringLiteral("pruebaresumen"), definition), QStringList());

    QSqlQuery bad(s_db->connection());
    // This definition leaves out Empresa, the key's only column. The same column list afterwards
    // shows that the refusal came without a change to the table.
    EXPECT_FALSE(bad.exec(QStringLiteral("SELECT talvo_summary_attach('pruebaresumen', 'SELECT COUNT(*) AS Lineas"
                                         " FROM PruebaOPEnt', ARRAY['pruebaopent'])")));
    EXPECT_EQ(columns(), QStringList {QStringLiteral("empresa,lineas,unidades")});
}

} // namespace
} // namespace talvo
