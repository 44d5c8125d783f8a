// The ledger of stored goods on PostgreSQL: the movements the database
// writes from the entry, exit and production rows, with the value of every
// column the readers rely on; random changes from two sessions keep the
// ledger and its stock summary equal to the rows; the rebuild of the stock
// view from damaged rows, seen by a reader meanwhile.
#include <QSqlQuery>
#include <QThread>
#include <atomic>
#include <chrono>
#include <random>
#include <thread>

#include "framework/data/fwDB.h"
#include "goodsstorage/spMFS.h"
#include "platform/sql/DbScript.h"
#include "shell/core/ViewRegeneration.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/GoodsStorageBuilders.h"
#include "tests/support/QueryRows.h"
#include "tests/support/SummaryCheck.h"

namespace talvo::goodsstorage {
namespace {

// The tests share one database, and s_db is the handle to it. The rows are cleared before each
// test because several statements below have no WHERE clause and several checks count whole
// tables, so rows left by an earlier test would change their results.
class StorageLedgerTest : public test::DataConnectionTest<StorageLedgerTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("goods_storage_ledger")); }
    void SetUp() override
    {
        DataConnectionTest::SetUp();
        test::clearGoodsStorage(*s_db);
    }
    // Joins two checks into one list: the ledger against the entry, exit and production rows, then
    // the stock summary against the ledger. An empty list means both hold, and the text of a
    // failed comparison shows what differs. It reads on the fixture's own connection, so changes
    // made by another session count only once they are committed.
    QStringList differences() const
    {
        return test::storageMirrorDifferences(s_db->connection()) + test::storageSummaryDifferences(s_db->connection());
    }
    // Values come back as text, so counts and flags are compared with strings such as "0".
    QStringList rows(const QString &sql) const { return testsupport::QueryRows(s_db->connection(), sql); }
};

// One movement per stock-moving line, each kind with its origin, sign, lot
// and processes: an entry asked to be washed names the washing as the
// process still to do; the order's input is in production while the order
// is open; its result comes back under the order's lot with the result
// line's next process.
TEST_F(StorageLedgerTest, EachLineGivesItsMovement)
{
    test::FxStorageDocument entry;
    entry.process = QStringLiteral("LAVADO");
    entry.reference = QStringLiteral("REF9");
    test::writeStorageDocument(*s_db, entry);
    test::writeStorageLine(*s_db, entry, {});
    test::FxStorageDocument exit;
    // Kind 1 makes the document an exit; the default kind 0 is an entry. The same number is stored
    // as Tipo in the header and its lines.
    exit.kind = 1;
    exit.number = QStringLiteral("S1");
    exit.process = QStringLiteral("PORTE");
    test::writeStorageDocument(*s_db, exit);
    test::FxStorageLine out;
    out.units = QStringLiteral("4");
    out.quantity = QStringLiteral("40");
    test::writeStorageLine(*s_db, exit, out);
    test::FxStorageOrder order;
    test::writeStorageOrder(*s_db, order);
    test::FxStorageLine input;
    input.units = QStringLiteral("3");
    test::writeStorageOrderInput(*s_db, order, input);
    test::FxStorageLine result;
    result.product = QStringLiteral("AC");
    result.units = QStringLiteral("2");
    result.process = QStringLiteral("ENVASADO");
    test::writeStorageOrderResult(*s_db, order, result);

    // Each text starts with origin, sign, document number and line. Origins 0 to 3 are entry,
    // exit, order input and order result. Sign 0 adds stock and sign 1 takes it, so the exit of 4
    // and the input of 3 are stored as positive units with sign 1.
    EXPECT_EQ(test::storageMovements(*s_db),
        (QStringList {QStringLiteral("0/0/E1/1 AB A1 L1 CAJA 10.00"), QStringLiteral("1/1/S1/1 AB A1 L1 CAJA 4.00"),
            QStringLiteral("2/1/OP1/1 AB A1 L1 CAJA 3.00"), QStringLiteral("3/0/OP1/1 AC A1 R1 CAJA 2.00")}));
    // COALESCE is needed because joining NULL with || makes the whole text NULL, which would hide
    // the other columns. The entry shows LAVADO only in ProcesoSiguiente, while the exit has PORTE
    // in Proceso. The two order rows carry neither name nor reference and take the order's date,
    // 2026-03-05. There is one row for each origin, so ordering by Origen is enough.
    EXPECT_EQ(rows(QStringLiteral(
                  "SELECT Origen || ' ' || Cliente || ' ' || COALESCE(Nombre, '-') || ' ' || COALESCE(SuReferencia,"
                  " '-') || ' ' || COALESCE(Proceso, '-') || ' ' || COALESCE(ProcesoSiguiente, '-') || ' ' ||"
                  " EnProduccion || ' ' || to_char(Fecha, 'YYYY-MM-DD') FROM MFSMovimientos ORDER BY Origen")),
        (QStringList {QStringLiteral("0 7 Cliente siete REF9 - LAVADO 0 2026-03-02"),
            QStringLiteral("1 7 Cliente siete - PORTE - 0 2026-03-02"), QStringLiteral("2 7 - - LAVADO - 1 2026-03-05"),
            QStringLiteral("3 7 - - LAVADO ENVASADO 0 2026-03-05")}));
    // 10 units in, 4 out and 3 taken by the order leave 3. The 2 units produced belong to product
    // AC under lot R1 and do not count here.
    EXPECT_EQ(test::storageLotStock(*s_db, 7, QStringLiteral("AB"), QStringLiteral("L1")), QStringLiteral("3"));
    EXPECT_EQ(differences(), QStringList());

    // Closing the order takes its input out of production.
    s_db->exec(QStringLiteral("UPDATE MFSOrdenesProduccionCab SET Estado = 2"));
    EXPECT_EQ(rows(QStringLiteral("SELECT EnProduccion FROM MFSMovimientos WHERE Origen = 2")),
        QStringList {QStringLiteral("0")});
}

// Lines that move no stock, and header changes, each checked against the
// rows: a line without product or warehouse writes nothing; the header's
// date, customer, process and result lot move its movements; a renumbered
// header takes them, lines and header spelling the number in different
// case still meet, a deleted header removes them and one stored again over
// its lines brings them back.
TEST_F(StorageLedgerTest, HeadersAndEmptyLinesFollowTheRows)
{
    test::FxStorageDocument entry;
    test::writeStorageDocument(*s_db, entry);
    test::writeStorageLine(*s_db, entry, {});
    test::FxStorageLine noWarehouse;
    noWarehouse.line = 2;
    noWarehouse.warehouse.clear();
    test::writeStorageLine(*s_db, entry, noWarehouse);
    test::FxStorageLine noProduct;
    noProduct.line = 3;
    noProduct.product.clear();
    test::writeStorageLine(*s_db, entry, noProduct);
    test::FxStorageOrder order;
    test::writeStorageOrder(*s_db, order);
    test::FxStorageLine result;
    test::writeStorageOrderResult(*s_db, order, result);
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM MFSMovimientos")), QStringList {QStringLiteral("2")});

    const char *const steps[] = {
        "UPDATE MFSEntradasSalidasCab SET Fecha = '2026-04-01', Cliente = 8, Nombre = 'Otro'",
        "UPDATE MFSEntradasSalidasCab SET Proceso = 'SECADO', SuReferencia = 'X'",
        "UPDATE MFSOrdenesProduccionCab SET Partida = 'R2', Cliente = 9, Proceso = 'PELADO'",
        "UPDATE MFSOrdenesProduccionCab SET Partida = NULL",
        "UPDATE MFSEntradasSalidasCab SET Numero = 'E2'",
        "UPDATE MFSEntradasSalidasLin SET Numero = 'E2'",
        "UPDATE MFSEntradasSalidasLin SET Almacen = 'A1' WHERE Linea = 2",
        "UPDATE MFSEntradasSalidasLin SET Numero = 'e2'",
        "UPDATE MFSEntradasSalidasCab SET Fecha = '2026-04-02'",
        "DELETE FROM MFSEntradasSalidasCab",
        "INSERT INTO MFSEntradasSalidasCab (Empresa, Tipo, Numero, Fecha, Cliente) VALUES (1, 0, 'E2', now(), 5)",
        "DELETE FROM MFSOrdenesProduccionResultado",
    };
    for (const char *step : steps) {
        s_db->exec(QString::fromLatin1(step));
        // A failed check does not stop the loop, and the message carries the statement after which
        // the rows differed.
        EXPECT_EQ(differences(), QStringList()) << step;
    }
    EXPECT_EQ(test::storageMovements(*s_db),
        (QStringList {QStringLiteral("0/0/e2/1 AB A1 L1 CAJA 10.00"), QStringLiteral("0/0/e2/2 AB A1 L1 CAJA 10.00")}));
}

// Random inserts, edits and deletes of every kind of line and header
// changes from two sessions, a quarter rolled back: after every transaction
// the ledger is the mirror of the committed rows and the stock summary its
// GROUP BY.
TEST_F(StorageLedgerTest, RandomChangesFromTwoSessionsKeepTheLedgerEqualToTheRows)
{
    QSqlDatabase sessions[2] = {s_db->connection(QStringLiteral("a")), s_db->connection(QStringLiteral("b"))};
    // The fixed seed repeats the same changes on each run, so the step number in a failure leads
    // back to the same statements. Adding or moving a pick changes everything that follows it.
    std::mt19937 random(25);
    // Gives a number from 0 to n - 1; n must be above zero.
    auto pick = [&random](int n) { return int(random() % unsigned(n)); };
    // Documents D1 and D2 exist as entry, exit and order before the random steps begin. Those
    // steps update headers but never insert, delete or renumber them, so each random line has its
    // header.
    for (int n = 1; n <= 2; ++n) {
        for (int kind = 0; kind <= 1; ++kind) {
            test::FxStorageDocument d;
            d.kind = kind;
            d.number = QStringLiteral("D%1").arg(n);
            d.customer = n;
            test::writeStorageDocument(*s_db, d);
        }
        test::FxStorageOrder o;
        o.number = QStringLiteral("D%1").arg(n);
        o.customer = n;
        test::writeStorageOrder(*s_db, o);
    }
    // The empty product and the empty lot below become NULL through NULLIF in the statements, so
    // lines that move no stock and lines without a lot come up as well.
    const char *const products[] = {"AB", "AC", ""};
    const char *const lots[] = {"L1", "L2", ""};
    const char *const lineTables[] = {"MFSOrdenesProduccionLin", "MFSOrdenesProduccionResultado"};
    int rolledBack = 0;
    for (int step = 0; step < 120; ++step) {
        // This copies a handle to an open connection and opens nothing new. The sessions take
        // turns on one thread, and each transaction ends before the next begins, so neither waits
        // for the other's locks.
        QSqlDatabase db = sessions[pick(2)];
        ASSERT_TRUE(db.transaction());
        for (int c = 1 + pick(3); c > 0; --c) {
            const int number = 1 + pick(2);
            // With only two numbers and three lines to choose from, changes often meet rows that
            // already exist, which makes replacements and deletes take effect.
            const int line = 1 + pick(3);
            const int kind = pick(2);
            const QString product = QString::fromLatin1(products[pick(3)]);
            const QString lot = QString::fromLatin1(lots[pick(3)]);
            // The range is -2 to 6, so zero and negative units are covered too.
            const int units = pick(9) - 2;
            const QString table = QString::fromLatin1(lineTables[pick(2)]);
            // Only the input table has a lot of its own, in Partida. A result line takes its lot
            // from the order, so for that table the picked text goes into Proceso instead, and
            // "L1" is then stored as a process.
            const QString lotColumn
                = table.endsWith(QLatin1String("Lin")) ? QStringLiteral("Partida") : QStringLiteral("Proceso");
            switch (pick(8)) {
            case 0:
                // Deleting first lets the insert work whether or not the line exists, so the step
                // either adds or replaces. The marker %7 is filled in both places: units of -2
                // give a quantity of -2 * 10, which is -20.
                test::RunSql(db,
                    QStringLiteral("DELETE FROM MFSEntradasSalidasLin WHERE Empresa = 1 AND Tipo = %1"
                                   " AND Numero = 'D%2' AND Linea = %3; INSERT INTO MFSEntradasSalidasLin (Empresa,"
                                   " Tipo, Numero, Linea, Producto, Almacen, Partida, Envase, Unidades, Cantidad)"
                                   " VALUES (1, %1, 'D%2', %3, NULLIF('%4', ''), 'A%5', NULLIF('%6', ''), 'CAJA',"
                                   " %7, %7 * 10)")
                        .arg(kind)
                        .arg(number)
                        .arg(line)
                        .arg(product)
                        .arg(1 + pick(2))
                        .arg(lot)
                        .arg(units));
                break;
            case 1:
                // The same replacement for an order's input or result line, here without packaging
                // and with the quantity equal to the units. The call with three arguments fills
                // %4, %5 and %6 together.
                test::RunSql(db,
                    QStringLiteral("DELETE FROM %1 WHERE Empresa = 1 AND Numero = 'D%2' AND Linea = %3;"
                                   " INSERT INTO %1 (Empresa, Numero, Linea, Producto, Almacen, %4, Envase,"
                                   " Unidades, Cantidad) VALUES (1, 'D%2', %3, NULLIF('%5', ''), 'A1',"
                                   " NULLIF('%6', ''), NULL, %7, %7)")
                        .arg(table)
                        .arg(number)
                        .arg(line)
                        .arg(lotColumn, product, lot)
                        .arg(units));
                break;
            case 2:
                // Without a condition on Tipo this reaches the entry and the exit of that number
                // alike. It changes warehouse and units in one statement, so the stock must leave
                // one warehouse and appear in the other with the new amount.
                test::RunSql(db,
                    QStringLiteral("UPDATE MFSEntradasSalidasLin SET Unidades = Unidades + 1, Almacen ="
                                   " CASE WHEN Almacen = 'A1' THEN 'A2' ELSE 'A1' END WHERE Empresa = 1"
                                   " AND Numero = 'D%1'")
                        .arg(number));
                break;
            case 3:
                test::RunSql(db,
                    QStringLiteral("DELETE FROM %1 WHERE Empresa = 1 AND Numero = 'D%2' AND Linea = %3")
                        .arg(pick(2) ? table : QStringLiteral("MFSEntradasSalidasLin"))
                        .arg(number)
                        .arg(line));
                break;
            case 4:
                // The date moves by -2 to 2 days and the customer may become 3, which no document
                // starts with. An empty process is stored as NULL.
                test::RunSql(db,
                    QStringLiteral("UPDATE MFSEntradasSalidasCab SET Cliente = %1, Fecha = Fecha + interval '%2 day',"
                                   " Proceso = NULLIF('%3', '') WHERE Empresa = 1 AND Tipo = %4 AND Numero = 'D%5'")
                        .arg(1 + pick(3))
                        .arg(pick(5) - 2)
                        .arg(pick(2) ? QStringLiteral("LAVADO") : QString())
                        .arg(kind)
                        .arg(number));
                break;
            case 5:
                // Changing the order's lot has to move its results to another stock row. Estado
                // runs from 0 to 3 and so includes 2, the value that takes the input out of
                // production.
                test::RunSql(db,
                    QStringLiteral("UPDATE MFSOrdenesProduccionCab SET Partida = NULLIF('%1', ''), Estado = %2,"
                                   " Cliente = %3 WHERE Empresa = 1 AND Numero = 'D%4'")
                        .arg(lot)
                        .arg(pick(4))
                        .arg(1 + pick(3))
                        .arg(number));
                break;
            case 6:
                test::RunSql(db,
                    QStringLiteral("UPDATE MFSOrdenesProduccionResultado SET Proceso = NULLIF('%1', ''),"
                                   " Cantidad = Cantidad * 2 WHERE Empresa = 1 AND Numero = 'D%2'")
                        .arg(pick(2) ? QStringLiteral("ENVASADO") : QString())
                        .arg(number));
                break;
            default:
                test::RunSql(db,
                    QStringLiteral("UPDATE MFSOrdenesProduccionCab SET Fecha = Fecha + interval '1 day'"
                                   " WHERE Empresa = 1 AND Numero = 'D%1'")
                        .arg(number));
                break;
            }
        }
        // A rollback has to undo the ledger and summary rows together with the lines that caused
        // them; the check below would show whatever stayed behind.
        if (pick(4) == 0) {
            ++rolledBack;
            ASSERT_TRUE(db.rollback());
        } else {
            ASSERT_TRUE(db.commit());
        }
        // Stops at the first step that differs, since a difference left in the tables would show
        // up again in the steps after it.
        ASSERT_EQ(differences(), QStringList()) << "after step " << step;
    }
    // These two checks make sure the run exercised rollbacks and ended with movements, as two
    // empty tables would also compare equal.
    EXPECT_GT(rolledBack, 0);
    EXPECT_NE(rows(QStringLiteral("SELECT COUNT(*) FROM MFSMovimientos")), QStringList {QStringLiteral("0")});
}

// The rebuild through the shell's slot from damaged rows gives the ledger's
// GROUP BY again (twice in a row); a reader while it waits for the ledger
// still sees the old rows, never an empty table.
TEST_F(StorageLedgerTest, RebuildFromDamagedRowsAndAReaderMeanwhile)
{
    RegisterMFSViewRegeneration();
    test::FxStorageDocument entry;
    test::writeStorageDocument(*s_db, entry);
    test::writeStorageLine(*s_db, entry, {});
    test::FxStorageLine other;
    other.line = 2;
    other.lot = QStringLiteral("L2");
    test::writeStorageLine(*s_db, entry, other);
    // The second run damages and rebuilds rows that the first rebuild wrote.
    for (int run = 0; run < 2; ++run) {
        // Damages the summary in two ways: wrong units in the existing rows, and an extra row for
        // a product that has no movement. The INSERT names no columns, so its values follow the
        // table's column order.
        s_db->exec(
            QStringLiteral("UPDATE VistaMFSProductosStocks SET Unidades = 99;"
                           " INSERT INTO VistaMFSProductosStocks VALUES (1, 'X', 1, 'X', NULL, NULL, 0, 0, 1, 1, 1)"));
        // Proves the damage is visible to the check; without this, a rebuild that did nothing
        // could pass.
        ASSERT_NE(test::storageSummaryDifferences(s_db->connection()), QStringList());
        EXPECT_TRUE(RunViewRegeneration(TViewRegeneration::RegenerateMFSStockView, *m_conn));
        EXPECT_EQ(differences(), QStringList()) << "run " << run;
    }

    const int oldRows = rows(QStringLiteral("SELECT COUNT(*) FROM VistaMFSProductosStocks")).value(0).toInt();
    // Lots L1 and L2 give one stock row each. A count of 2 can be told apart from an emptied
    // table, 0, and from a read that failed, -1.
    ASSERT_EQ(oldRows, 2);
    std::atomic<int> seenRows {-1};
    std::atomic<bool> sawWaiting {false};
    std::atomic<bool> holding {false};
    const QString database = s_db->name();
    // The thread opens its own connections because Qt allows a connection to be used only in the
    // thread that created it. Holder and reader are separate so that the reads happen outside the
    // transaction that keeps the lock.
    std::thread holderThread([&] {
        const QString holderName = QStringLiteral("mfs_holder");
        const QString readerName = QStringLiteral("mfs_reader");
        {
            QSqlDatabase holderDb = sql::openConnection(holderName, test::testServer(), database);
            QSqlDatabase readerDb = sql::openConnection(readerName, test::testServer(), database);
            QSqlQuery holder(holderDb);
            holder.exec(QStringLiteral("BEGIN"));
            // This mode conflicts with every other table lock, even that of a plain SELECT, so a
            // rebuild that reads the ledger has to stop here. The lock lasts until the transaction
            // ends, which is why BEGIN comes first.
            holder.exec(QStringLiteral("LOCK TABLE MFSMovimientos IN ACCESS EXCLUSIVE MODE"));
            holding = true;
            QSqlQuery reader(readerDb);
            // The limit ends the wait if no rebuild is ever seen waiting; the test then fails on
            // sawWaiting instead of looping forever.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (!sawWaiting && std::chrono::steady_clock::now() < deadline) {
                // The reader's own query contains the searched text too, but it is not waiting for
                // a lock, so the wait_event_type condition leaves it out.
                reader.exec(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database()"
                                           " AND wait_event_type = 'Lock' AND query ILIKE '%talvo_summary_rebuild%'"));
                sawWaiting = reader.next() && reader.value(0).toInt() > 0;
                if (!sawWaiting)
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            // Counted while the rebuild is still held up and cannot have committed. The summary
            // table must stay readable at this point, because the lock is released only after this
            // read.
            reader.exec(QStringLiteral("SELECT COUNT(*) FROM VistaMFSProductosStocks"));
            if (reader.next())
                seenRows = reader.value(0).toInt();
            // Lets the rebuild go on. The main thread is blocked inside it until then, so this
            // must come before the join can be reached.
            holder.exec(QStringLiteral("ROLLBACK"));
        }
        // Removing a connection requires that no handle or query still uses it, so the block above
        // closes first and destroys them.
        QSqlDatabase::removeDatabase(holderName);
        QSqlDatabase::removeDatabase(readerName);
    });
    // The rebuild may start only once the lock is taken; otherwise it could finish early and never
    // be seen waiting.
    while (!holding)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // An exception must not skip the join: destroying a std::thread that is still joinable ends
    // the whole program. The thread also uses local variables of this test by reference, so they
    // have to outlive it.
    try {
        RegenerateMFSStockView(*m_conn);
    } catch (const std::exception &e) {
        ADD_FAILURE() << e.what();
    }
    holderThread.join();
    EXPECT_TRUE(sawWaiting);
    EXPECT_EQ(seenRows, oldRows);
    EXPECT_EQ(differences(), QStringList());
}

} // namespace
} // namespace talvo::goodsstorage
