// Two sessions launching, consuming on, closing and undoing their orders
// while a third simulates the planned production: no deadlock or other
// failure, and the summaries of the lines equal their GROUP BY after every
// commit.
#include <gtest/gtest.h>

#include <QSqlQuery>
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include "framework/data/fwDB.h"
#include "framework/data/fwSession.h"
#include "manufacturing/kvPlanificacionesSimularOP.h"
#include "manufacturing/kvProcesosOP.h"
#include "platform/sql/DbScript.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/ProductionBuilders.h"
#include "tests/support/ProductionSummaries.h"
#include "tests/support/SummaryCheck.h"

namespace talvo {
namespace {

// Two worker threads and the test's own thread change orders in one database at the same time.
// Each worker has a connection for TkvProcesosOP and another for its direct updates and summary
// checks, and takes its own orders from launch to undone launch in every round. The threads assert
// nothing themselves: they report to one shared ConcurrencyFailures, which the test reads once the
// workers have ended. As each round undoes its own work, the orders must finish as they began.
constexpr int kWorkers = 2;
constexpr int kOrdersEach = 3;
// Rounds of each worker, and also the least number of simulation runs.
constexpr int kRounds = 3;

// The failures the threads meet and the summary check each runs, and
// whether the workers are still running.
class ConcurrencyFailures final : public test::ProductionSessionFailures {
public:
    void WorkerDone() { ++m_workersDone; }
    bool WorkersRunning() const { return m_workersDone < kWorkers; }

private:
    // Atomic because the workers raise it while the simulation loop reads it.
    std::atomic<int> m_workersDone {0};
};

class ProductionConcurrencyTest : public test::DataConnectionTest<ProductionConcurrencyTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("production_concurrency"));
        for (const char *code : {"K", "A", "B", "C"})
            test::writeProductionProduct(*s_db, {.code = QString::fromLatin1(code)});
        // Two levels of kit: K takes A and B, and A, whose line has the explode flag, is itself
        // made of C.
        test::writeKitLine(*s_db, {.kit = "K", .line = 1, .element = "A", .quantity = 2, .explode = 1});
        test::writeKitLine(*s_db, {.kit = "K", .line = 2, .element = "B", .quantity = 3});
        test::writeKitLine(*s_db, {.kit = "A", .line = 1, .element = "C", .quantity = 4});
    }

    static TfwContext context()
    {
        TfwContext c;
        c.Company = 1;
        c.User = 1;
        return c;
    }
};

TEST_F(ProductionConcurrencyTest, LaunchesClosesAndASimulationMeetWithoutDeadlock)
{
    // Each worker touches just the orders carrying its own number, W1-1 to W1-3 or W2-1 to W2-3.
    // No worker touches the PLAN orders, so the simulation has planned production to work on
    // however far the workers have got.
    for (int w = 1; w <= kWorkers; ++w)
        for (int i = 1; i <= kOrdersEach; ++i)
            test::writeProductionOrder(*s_db, {.number = QStringLiteral("W%1-%2").arg(w).arg(i), .kit = "K"});
    for (int i = 1; i <= 3; ++i)
        test::writeProductionOrder(*s_db, {.number = QStringLiteral("PLAN%1").arg(i), .kit = "K"});

    // What the threads share, held by each of them.
    const auto shared = std::make_shared<ConcurrencyFailures>();
    // Each worker on a connection of its own made from the session's values.
    const TfwSessionValues snapshot = Session().Snapshot();
    const QString database = s_db->name();
    // Captured by value, so a worker depends on no local of the test and does not read the session
    // while the simulation changes it.
    const auto worker = [snapshot, database, shared](int w) {
        const QString checkName = QStringLiteral("production_concurrency_%1").arg(w);
        {
            // Opened inside the thread that uses it, as Qt requires, under a name of its own. The
            // enclosing block destroys this handle before removeDatabase, which would otherwise
            // find the connection still in use.
            QSqlDatabase check = sql::openConnection(checkName, test::testServer(), database);
            try {
                TfwConnection connection(snapshot);
                connection.Open();
                TkvProcesosOP procesos(nullptr, &connection, context());
                const auto consume = [&](const QString &numero, const char *cantidad) {
                    QSqlQuery q(check);
                    // Written straight to the table, so the summaries have to follow a change that
                    // did not pass through TkvProcesosOP.
                    if (!q.exec(QStringLiteral("UPDATE OrdenesProduccionCon SET CantConsumida = %1, Fecha = now()"
                                               " WHERE Empresa = 1 AND Numero = '%2' AND Linea = 10000")
                                    .arg(QLatin1String(cantidad), numero)))
                        throw std::runtime_error(q.lastError().text().toStdString());
                };
                for (int round = 1; round <= kRounds; ++round) {
                    for (int i = 1; i <= kOrdersEach; ++i) {
                        const QString numero = QStringLiteral("W%1-%2").arg(w).arg(i);
                        const QString at = numero + QStringLiteral(" round %1 after ").arg(round);
                        procesos.Launch(numero);
                        shared->CheckSummaries(check, at + QStringLiteral("launch"));
                        consume(numero, "1.5");
                        shared->CheckSummaries(check, at + QStringLiteral("consumption"));
                        procesos.Close(numero);
                        shared->CheckSummaries(check, at + QStringLiteral("close"));
                        procesos.UndoClose(numero);
                        shared->CheckSummaries(check, at + QStringLiteral("undo close"));
                        // Back to zero first, so that the launch is undone on a line without
                        // consumption.
                        consume(numero, "0");
                        procesos.UndoLaunch(numero);
                        shared->CheckSummaries(check, at + QStringLiteral("undo launch"));
                    }
                }
            } catch (const std::exception &e) {
                // A failure ends the remaining rounds of this worker but is kept for the final
                // check, and WorkerDone still runs, so the simulation loop does not wait for it.
                shared->Fail(QStringLiteral("worker %1: ").arg(w) + QString::fromUtf8(e.what()));
            }
        }
        QSqlDatabase::removeDatabase(checkName);
        shared->WorkerDone();
    };

    // std::launch::async forces real threads; the default policy may put a worker off until get(),
    // and nothing would then run side by side.
    std::vector<std::future<void>> running;
    for (int w = 1; w <= kWorkers; ++w)
        running.push_back(std::async(std::launch::async, worker, w));

    // The simulation in this, the user-interface, thread (it switches the
    // program's audit, a session value), again and again while the workers run.
    TPlanificacionesSimularOP simulation(
        nullptr, m_conn.get(), context(), {.Login = QStringLiteral("ana"), .Centro = QStringLiteral("NORTE")});
    // At least 3 runs, even if the workers finish during the first, then more while one is
    // running, up to run 100.
    for (int run = 1; run <= kRounds || (shared->WorkersRunning() && run <= 100); ++run) {
        try {
            simulation.CreateSimulated();
            shared->CheckSummaries(s_db->connection(), QStringLiteral("simulation %1 created").arg(run));
            simulation.DeleteSimulated();
            shared->CheckSummaries(s_db->connection(), QStringLiteral("simulation %1 deleted").arg(run));
        } catch (const std::exception &e) {
            shared->Fail(QStringLiteral("simulation %1: ").arg(run) + QString::fromUtf8(e.what()));
        }
    }

    for (std::future<void> &f : running) {
        // A loaded machine is slow, never this slow: a worker still running
        // is stuck for good.
        if (f.wait_for(std::chrono::minutes(10)) != std::future_status::ready) {
            ADD_FAILURE() << "a worker did not end";
            // Returning would hang, because the destructor of a future from std::async waits for
            // its thread. quick_exit leaves without running destructors.
            std::quick_exit(1);
        }
        // Rethrows whatever escaped the worker's own catch.
        f.get();
    }
    EXPECT_EQ(shared->Failures(), QStringList());
    EXPECT_EQ(test::SummariesDifferences(s_db->connection(), test::kProductionSummaries), QStringList());
    // Each round ended by undoing the launch and each simulation by deleting its orders, so the
    // normal orders are back in state 0, with no consumption lines and no orders of kind 1.
    EXPECT_EQ(test::FirstColumn(s_db->connection(),
                  QStringLiteral("SELECT DISTINCT Estado FROM OrdenesProduccionCab WHERE Tipo = 0")),
        QStringList {"0"});
    EXPECT_EQ(s_db->rowCount(QStringLiteral("OrdenesProduccionCon")), 0);
    EXPECT_EQ(test::FirstColumn(
                  s_db->connection(), QStringLiteral("SELECT COUNT(*) FROM OrdenesProduccionCab WHERE Tipo = 1")),
        QStringList {"0"});
}

} // namespace
} // namespace talvo
