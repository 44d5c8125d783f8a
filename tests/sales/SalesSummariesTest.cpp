// The sales summaries, the stock movements of the delivery-note lines and the
// units pending to serve are kept by the database's triggers: whatever writes
// lines and headers, in whichever session, committed or rolled back, each
// equals the GROUP BY of the rows it sums.
#include <QSqlError>
#include <QSqlQuery>

#include <QThread>

#include <atomic>
#include <random>
#include <thread>

#include "framework/data/fwDBQuery.h"
#include "platform/sql/DbScript.h"
#include "sales/SalesViews.h"
#include "stock/StockViews.h"
#include "shell/core/ViewRegeneration.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/StockMirror.h"
#include "tests/support/SummaryCheck.h"

namespace talvo {
namespace {

// Runs SQL against a test PostgreSQL database and compares what the triggers stored with reference
// queries over the same rows. Each Summary pairs a stored table with the GROUP BY it must equal,
// and the fixture folds those comparisons, plus the checks of movements and stock rows, into one
// list of differences, where an empty list means agreement. The tests write lines and headers step
// by step, from two sessions that block each other, after deliberate damage, and at random, then
// ask for that list. The database is opened once for the suite, so each test starts by emptying
// the shared tables. A few literal expectations follow the comparisons, because two empty results
// would also agree.
struct Summary {
    const char *name;
    const char *groupBy; // PostgreSQL, the summary's columns in its order
};

const Summary kDeliveryTotals {"VistaAlbaranesVentasTotales",
    "SELECT l.Empresa, l.Numero, COALESCE(l.IVA, 0), COALESCE(l.RE, 0), SUM(COALESCE(l.Importe, 0)),"
    " SUM(COALESCE(l.ImporteConIVA, 0)), SUM(COALESCE(l.ImporteSuplidos, 0)), SUM(COALESCE(l.ImporteCoste, 0)),"
    " COUNT(*) FROM AlbaranesVentasLin l GROUP BY 1, 2, 3, 4"};
// Customer and state come from the header while the amounts come from the lines, so a write to
// either table can move a group. The inner join leaves out lines whose header does not exist.
const Summary kDeliveryCustomers {"VistaAlbaranesVentasClientes",
    "SELECT l.Empresa, COALESCE(c.VenCliente, 0), c.Estado, SUM(COALESCE(l.Importe, 0)), COUNT(*)"
    " FROM AlbaranesVentasLin l JOIN AlbaranesVentasCab c ON c.Empresa = l.Empresa AND c.Numero = l.Numero"
    " GROUP BY 1, 2, 3"};
// TipoDoc belongs to the key because the same Numero can exist once per type: the first test has a
// 'P1' of type 1 and another of type 2.
const Summary kDocumentTotals {"VistaDocumentosVentasTotales",
    "SELECT l.Empresa, l.TipoDoc, l.Numero, COALESCE(l.IVA, 0), COALESCE(l.RE, 0), SUM(COALESCE(l.Importe, 0)),"
    " SUM(COALESCE(l.ImporteConIVA, 0)), SUM(COALESCE(l.ImporteSuplidos, 0)), SUM(COALESCE(l.ImporteCoste, 0)),"
    " COUNT(*) FROM DocumentosVentasLin l GROUP BY 1, 2, 3, 4, 5"};
// The join needs TipoDoc as well as Numero, otherwise the lines of one type would also be counted
// under the header of the other. As the join is an inner one, deleting a header takes its lines
// out of this summary and inserting it again brings them back.
const Summary kDocumentCustomers {"VistaDocumentosVentasClientes",
    "SELECT l.Empresa, COALESCE(c.VenCliente, 0), l.TipoDoc, c.Estado, SUM(COALESCE(l.Importe, 0)), COUNT(*)"
    " FROM DocumentosVentasLin l JOIN DocumentosVentasCab c ON c.Empresa = l.Empresa AND c.TipoDoc = l.TipoDoc"
    " AND c.Numero = l.Numero GROUP BY 1, 2, 3, 4"};
// Order lines of headers in "Edición" with units left to send.
const Summary kToServe {"VistaProductosPdtServir",
    "SELECT l.Empresa, l.Almacen, l.Producto, COALESCE(l.Atributo1, ''), COALESCE(l.Atributo2, ''),"
    " COALESCE(l.Atributo3, ''), SUM(COALESCE(l.Unidades, 0) - COALESCE(l.UnidadesEnviadas, 0)), COUNT(*)"
    " FROM DocumentosVentasLin l JOIN DocumentosVentasCab c ON c.Empresa = l.Empresa AND c.TipoDoc = l.TipoDoc"
    " AND c.Numero = l.Numero WHERE l.TipoDoc = 2 AND c.Estado = 0 AND l.Producto <> '' AND l.Almacen <> ''"
    " AND COALESCE(l.Unidades, 0) - COALESCE(l.UnidadesEnviadas, 0) > 0 GROUP BY 1, 2, 3, 4, 5, 6"};
// Only the summaries listed here are compared by differences(), so a new one has to be added to
// this array to be covered.
const Summary *const kAll[] = {&kDeliveryTotals, &kDeliveryCustomers, &kDocumentTotals, &kDocumentCustomers, &kToServe};

class SalesSummariesTest : public test::DataConnectionTest<SalesSummariesTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("sales_summaries")); }
    void SetUp() override
    {
        // The base set-up runs first, because the DELETE below already uses the database
        // connection.
        test::DataConnectionTest<SalesSummariesTest>::SetUp();
        // The summary tables are not in this list: emptying them is left to the triggers on the
        // deleted rows. Movimientos and ProductosStocks come last, so whatever the deletion of
        // lines writes there goes too.
        s_db->exec(QStringLiteral("DELETE FROM AlbaranesVentasLin; DELETE FROM AlbaranesVentasCab;"
                                  " DELETE FROM DocumentosVentasLin; DELETE FROM DocumentosVentasCab;"
                                  " DELETE FROM Movimientos; DELETE FROM ProductosStocks"));
    }

    // Takes the connection explicitly, for tests that need a particular session or an open
    // transaction; the overload below uses the fixture's main connection.
    static void run(QSqlDatabase db, const QString &sql) { test::RunSql(db, sql); }
    static void run(const QString &sql) { run(s_db->connection(), sql); }

    // Returns one column only, which is why callers join several fields with ||. A NULL in any
    // joined field would make the whole text NULL.
    static QStringList column(const QString &sql) { return test::FirstColumn(s_db->connection(), sql); }

    // Every difference of every summary and of the delivery-note movements.
    static QStringList differences()
    {
        // Reads through the main connection, so work that another session has not committed yet is
        // invisible here. Callers have to commit or roll back first.
        QStringList out = test::SummariesDifferences(s_db->connection(), kAll);
        out << test::StockMirrorDifferences(
            s_db->connection(), QStringLiteral("5"), test::DeliveryNoteMovementMirror());
        // The movements are compared with the lines and the stock rows are checked separately, so
        // an error in either one shows up even when the other is right.
        out << test::StockRowDifferences(s_db->connection());
        return out;
    }
};

// Each step a statement as an editor, an import or a script would write it;
// after each one every summary and the movements agree with the rows.
TEST_F(SalesSummariesTest, EachStepKeepsSummariesAndMovementsEqualToTheRows)
{
    // The name is only printed on failure. The SQL may hold several statements separated by
    // semicolons, and the comparison comes after the last of them.
    struct Step {
        const char *name;
        const char *sql;
    };
    // The steps build on each other and their order matters: the line moved to A2 as number 9 is
    // the one whose date and project are checked at the end, and order P2 loses its header before
    // getting a new one for customer 40. A step inserted in between can change the final literal
    // values.
    const Step steps[] = {
        {"headers",
            "INSERT INTO AlbaranesVentasCab (Empresa, Numero, Fecha, Estado, VenCliente, Proyecto) VALUES"
            " (1, 'A1', '2024-03-01', 0, 10, 'PRJ'), (1, 'A2', '2024-03-02', 0, 20, NULL),"
            " (2, 'A1', '2024-03-03', 1, 10, NULL);"
            " INSERT INTO DocumentosVentasCab (Empresa, TipoDoc, Numero, Fecha, Estado, VenCliente) VALUES"
            " (1, 1, 'P1', '2024-03-01', 0, 10), (1, 2, 'P1', '2024-03-01', 0, 10),"
            " (1, 2, 'P2', '2024-03-01', 0, 20)"},
        {"lines in one statement, two VAT rates, nulls",
            "INSERT INTO AlbaranesVentasLin (Empresa, Numero, Linea, Producto, Almacen, Unidades, Cantidad, IVA, RE,"
            " Importe, ImporteConIVA, ImporteSuplidos, ImporteCoste) VALUES"
            " (1, 'A1', 1, 'P1', 'W1', 2, 2, 21, 5.2, 10, 12.62, 1, 4),"
            " (1, 'A1', 2, 'P2', 'W1', 1, 1, 21, 5.2, 5.5, 6.94, 0, 2),"
            " (1, 'A1', 3, 'P1', 'W2', -1, -1, 10, 0, -3, -3.3, 0, -1),"
            " (1, 'A2', 1, NULL, NULL, 0, 0, NULL, NULL, NULL, NULL, NULL, NULL),"
            " (2, 'A1', 1, 'P1', 'W1', 4, 4, 21, 0, 40, 48.4, 0, 20);"
            " INSERT INTO DocumentosVentasLin (Empresa, TipoDoc, Numero, Linea, Producto, Almacen, Unidades,"
            " UnidadesEnviadas, IVA, RE, Importe, ImporteConIVA) VALUES"
            " (1, 1, 'P1', 1, 'P1', 'W1', 5, 0, 21, 0, 50, 60.5),"
            " (1, 2, 'P1', 1, 'P1', 'W1', 5, 2, 21, 0, 50, 60.5),"
            " (1, 2, 'P1', 2, 'P1', 'W1', 3, 3, 21, 0, 30, 36.3),"
            " (1, 2, 'P2', 1, 'P1', 'W1', 7, 0, 10, 0, 70, 77)"},
        {"amounts and VAT rate of a line change",
            "UPDATE AlbaranesVentasLin SET Importe = 11, IVA = 10, RE = 0 WHERE Empresa = 1 AND Numero = 'A1'"
            " AND Linea = 2; UPDATE DocumentosVentasLin SET UnidadesEnviadas = 5 WHERE TipoDoc = 2 AND Numero = 'P1'"},
        {"a line moves to another note",
            "UPDATE AlbaranesVentasLin SET Numero = 'A2', Linea = 9 WHERE Empresa = 1"
            " AND Numero = 'A1' AND Linea = 1"},
        {"customer and state of headers change",
            "UPDATE AlbaranesVentasCab SET VenCliente = 20, Estado = 2 WHERE Empresa = 1 AND Numero = 'A1';"
            " UPDATE DocumentosVentasCab SET VenCliente = 30 WHERE TipoDoc = 2 AND Numero = 'P2';"
            " UPDATE DocumentosVentasCab SET Estado = 1 WHERE TipoDoc = 2 AND Numero = 'P1'"},
        {"an order goes back to edition", "UPDATE DocumentosVentasCab SET Estado = 0 WHERE TipoDoc = 2"},
        {"date and project of a note",
            "UPDATE AlbaranesVentasCab SET Fecha = '2024-04-01', Proyecto = 'OBRA'"
            " WHERE Empresa = 1 AND Numero = 'A2'"},
        {"a note goes with its lines",
            "DELETE FROM AlbaranesVentasCab WHERE Empresa = 2 AND Numero = 'A1';"
            " DELETE FROM AlbaranesVentasLin WHERE Empresa = 2 AND Numero = 'A1'"},
        {"an order header goes while its lines stay",
            "DELETE FROM DocumentosVentasCab WHERE TipoDoc = 2 AND Numero = 'P2'"},
        {"a header comes after its lines",
            "INSERT INTO DocumentosVentasCab (Empresa, TipoDoc, Numero, Fecha, Estado, VenCliente) VALUES"
            " (1, 2, 'P2', '2024-05-01', 0, 40)"},
        {"lines deleted",
            "DELETE FROM AlbaranesVentasLin WHERE Empresa = 1 AND Numero = 'A1';"
            " DELETE FROM DocumentosVentasLin WHERE TipoDoc = 1"},
    };
    for (const Step &step : steps) {
        run(QString::fromLatin1(step.sql));
        // A non-fatal check, so the later steps still run after a mismatch. A difference that
        // persists is then reported again under the following names; the first name is the one to
        // look at.
        EXPECT_EQ(differences(), QStringList()) << step.name;
    }
    // The reference is not empty: what the screens read.
    EXPECT_EQ(column(QStringLiteral("SELECT VenCliente || ' ' || Estado || ' ' || Importe FROM"
                                    " VistaAlbaranesVentasClientes ORDER BY 1")),
        QStringList {QStringLiteral("20 0 10.0000")});
    // Order P1 has 5 - 5 = 0 and 3 - 5 = -2 units left, so neither line counts. The 7 units come
    // from P2, whose line stayed while its header was deleted and inserted again.
    EXPECT_EQ(column(QStringLiteral("SELECT Producto || ' ' || Unidades || ' ' || Lineas FROM"
                                    " VistaProductosPdtServir ORDER BY 1")),
        QStringList {QStringLiteral("P1 7.0000 1")});
    // The movement must have followed the line to its new note and number, and then taken the date
    // and project given to that note's header afterwards.
    EXPECT_EQ(column(QStringLiteral("SELECT Fecha || ' ' || Proyecto || ' ' || Unidades FROM Movimientos"
                                    " WHERE Documento = 'A2' AND DocumentoLin = 9")),
        QStringList {QStringLiteral("2024-04-01 00:00:00 OBRA 2.0000")});
}

// A header's change of customer or date and a line written in another
// session at the same time: whichever comes first, the other waits for it;
// the customer summary ends up with the line under the header's final
// customer and the line's movement with the header's final date.
TEST_F(SalesSummariesTest, HeaderChangeAndLineOfAnotherSessionNeverMissEachOther)
{
    struct Race {
        const char *name;
        const char *first; // run first, its transaction left open
        const char *second; // from another session, waits for the first
    };
    // All the races act on the same note R, so each one starts from the customer, date and lines
    // left by the one before. Both orders are covered for the customer and for the date.
    const Race races[] = {
        {"line first", "INSERT INTO AlbaranesVentasLin (Empresa, Numero, Linea, Importe) VALUES (1, 'R', 2, 5)",
            "UPDATE AlbaranesVentasCab SET VenCliente = 20 WHERE Empresa = 1 AND Numero = 'R'"},
        {"header first", "UPDATE AlbaranesVentasCab SET VenCliente = 30 WHERE Empresa = 1 AND Numero = 'R'",
            "INSERT INTO AlbaranesVentasLin (Empresa, Numero, Linea, Importe) VALUES (1, 'R', 3, 7)"},
        {"date first", "UPDATE AlbaranesVentasCab SET Fecha = '2024-02-02' WHERE Empresa = 1 AND Numero = 'R'",
            "INSERT INTO AlbaranesVentasLin (Empresa, Numero, Linea, Producto, Almacen, Unidades) VALUES"
            " (1, 'R', 4, 'P1', 'W1', 1)"},
        {"line of stock first",
            "INSERT INTO AlbaranesVentasLin (Empresa, Numero, Linea, Producto, Almacen,"
            " Unidades) VALUES (1, 'R', 5, 'P1', 'W1', 2)",
            "UPDATE AlbaranesVentasCab SET Fecha = '2024-03-03' WHERE Empresa = 1 AND Numero = 'R'"},
    };
    run(QStringLiteral("INSERT INTO AlbaranesVentasCab (Empresa, Numero, Estado, VenCliente) VALUES (1, 'R', 0, 10);"
                       " INSERT INTO AlbaranesVentasLin (Empresa, Numero, Linea, Importe) VALUES (1, 'R', 1, 1)"));
    const sql::ServerAddress server = test::testServer();
    const QString database = s_db->name();
    for (const Race &race : races) {
        // A session apart from the fixture's main connection, which stays outside the open
        // transaction and is used for the comparison after the commit.
        QSqlDatabase first = s_db->connection(QStringLiteral("first"));
        ASSERT_TRUE(first.transaction());
        run(first, QString::fromLatin1(race.first));
        // Zero means that the other session has not reported its process id yet. Both flags are
        // atomic because the two threads use them at the same time.
        std::atomic<int> backend {0};
        std::atomic<bool> done {false};
        QString error;
        // A Qt database connection may only be used in the thread that created it, so the thread
        // opens its own. The lambda captures locals by reference, which requires the join to
        // happen before they go out of scope.
        std::thread second([&server, &database, &race, &backend, &done, &error] {
            {
                // The inner block destroys the connection handle and its query before
                // removeDatabase, which must not be called while either is still in use.
                QSqlDatabase db = sql::openConnection(QStringLiteral("second"), server, database);
                QSqlQuery q(db);
                // The id has to be published before the racing statement, since that one blocks
                // and the main thread needs the id to see it waiting.
                if (q.exec(QStringLiteral("SELECT pg_backend_pid()")) && q.next())
                    backend = q.value(0).toInt();
                // No transaction is opened here, so the statement commits by itself as soon as the
                // lock is released and it can finish. The error text needs no lock: the main
                // thread reads it only after the join.
                if (!q.exec(QString::fromLatin1(race.second)))
                    error = q.lastError().text();
            }
            QSqlDatabase::removeDatabase(QStringLiteral("second"));
            done = true;
        });
        // Until the other session waits for a lock this one holds.
        bool waiting = false;
        // Polls up to 600 times at 50 ms, about 30 seconds of sleep at most. It also ends when the
        // other session finishes, because then there is nothing left to wait for.
        for (int i = 0; i < 600 && !waiting && !done; ++i) {
            QThread::msleep(50);
            QSqlQuery q(first);
            // The id is tested first, so the server is not queried until there is a process to
            // look for.
            waiting = backend != 0
                && q.exec(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = %1"
                                         " AND wait_event_type = 'Lock'")
                              .arg(backend.load()))
                && q.next() && q.value(0).toInt() > 0;
        }
        // Shows that the two transactions really overlapped. If the second statement had run
        // without waiting, the comparison below could pass without having exercised the race.
        EXPECT_TRUE(waiting) << race.name;
        ASSERT_TRUE(first.commit());
        // The join has to come after the commit: the other session is waiting for a lock that only
        // the end of this transaction releases, so joining earlier would never return.
        second.join();
        EXPECT_EQ(error, QString()) << race.name;
        EXPECT_EQ(differences(), QStringList()) << race.name;
    }
    // The amounts are 1 from the initial line, 5 and 7 from the first two races, and nothing from
    // the two stock lines, which carry no Importe. The second race left customer 30, and a single
    // row shows that nothing remains under 10 or 20.
    EXPECT_EQ(column(QStringLiteral("SELECT VenCliente || ' ' || Importe FROM VistaAlbaranesVentasClientes")),
        QStringList {QStringLiteral("30 13.0000")});
}

// The stock area's rebuild of the pending units, run twice in a row from a
// damaged summary, gives the order lines' GROUP BY again.
TEST_F(SalesSummariesTest, PendingToServeRebuildUsesTheOrderLines)
{
    // The data holds two lines that count and two that must not: O2 is in state 1 and Q1 is of
    // type 1. The damage is of two kinds, wrong units in existing rows and a row for W9/P9 that no
    // order line supports, so the rebuild has to remove rows as well as correct them. That last
    // INSERT names no columns and depends on the table's column order.
    run(QStringLiteral(
        "INSERT INTO DocumentosVentasCab (Empresa, TipoDoc, Numero, Estado) VALUES (1, 2, 'O1', 0),"
        " (1, 2, 'O2', 1), (1, 1, 'Q1', 0);"
        " INSERT INTO DocumentosVentasLin (Empresa, TipoDoc, Numero, Linea, Producto, Almacen, Atributo1,"
        " Unidades, UnidadesEnviadas) VALUES (1, 2, 'O1', 1, 'P1', 'W1', 'ROJO', 5, 1),"
        " (1, 2, 'O1', 2, 'P1', 'W1', NULL, 2, NULL), (1, 2, 'O2', 1, 'P1', 'W1', NULL, 9, 0),"
        " (1, 1, 'Q1', 1, 'P1', 'W1', NULL, 9, 0);"
        " UPDATE VistaProductosPdtServir SET Unidades = 100;"
        " INSERT INTO VistaProductosPdtServir VALUES (1, 'W9', 'P9', '', '', '', 1, 1)"));
    // Makes sure the damage is detected; otherwise the rebuild could do nothing and the test would
    // still pass.
    ASSERT_NE(differences(), QStringList());
    // The second run starts from a correct summary, so a rebuild that added to the existing rows
    // instead of replacing them would show doubled units here.
    for (int i = 0; i < 2; ++i) {
        RegeneratePendingToServeSummary(*m_conn);
        EXPECT_EQ(differences(), QStringList()) << "run " << i;
    }
    // ROJO has 5 - 1 = 4 units left. The other line has no attribute and a NULL UnidadesEnviadas,
    // so it appears under the empty attribute with 2 - 0 = 2, which explains the leading space.
    EXPECT_EQ(column(QStringLiteral("SELECT Atributo1 || ' ' || Unidades FROM VistaProductosPdtServir ORDER BY 1")),
        (QStringList {QStringLiteral(" 2.0000"), QStringLiteral("ROJO 4.0000")}));
}

// The lines carry product, warehouse and units, as a delivery-note line that moves stock does, so
// the kind of document is what keeps Movimientos empty.
TEST_F(SalesSummariesTest, QuotesAndOrdersMoveNoStock)
{
    run(QStringLiteral(
        "INSERT INTO DocumentosVentasCab (Empresa, TipoDoc, Numero, Fecha, Estado) VALUES"
        " (1, 1, 'Q', '2024-01-01', 0), (1, 2, 'O', '2024-01-01', 0);"
        " INSERT INTO DocumentosVentasLin (Empresa, TipoDoc, Numero, Linea, Producto, Almacen,"
        " Unidades, Cantidad) VALUES (1, 1, 'Q', 1, 'P1', 'W1', 3, 3), (1, 2, 'O', 1, 'P1', 'W1', 3, 3)"));
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM Movimientos")), QStringList {QStringLiteral("0")});
}

// Random changes of lines and headers (customer, state, date) from two
// sessions, some rolled back: after each transaction every summary, the
// movements and the stock rows agree with the committed rows.
TEST_F(SalesSummariesTest, RandomChangesFromTwoSessionsKeepEverythingEqualToTheRows)
{
    // Both sessions are driven from this one thread, and each transaction ends before the next
    // begins. Leaving one open could make the other session wait for a lock that nobody would
    // release.
    QSqlDatabase sessions[2] = {s_db->connection(QStringLiteral("a")), s_db->connection(QStringLiteral("b"))};
    // The seed is fixed so that a failing step can be reproduced by running the test again.
    std::mt19937 random(48);
    // Gives a value from 0 to n - 1; n must be positive.
    auto pick = [&random](int n) { return int(random() % unsigned(n)); };
    // The empty product makes lines that the units pending to serve must leave out, and replacing
    // a line can turn one kind into the other.
    const char *const products[] = {"P1", "P2", ""};
    const char *const warehouses[] = {"W1", "W2"};
    // Note and document n start with customer n and day n. The date text has a fixed zero before
    // the digit, so n must stay below 10.
    for (int n = 1; n <= 3; ++n) {
        run(sessions[0],
            QStringLiteral("INSERT INTO AlbaranesVentasCab (Empresa, Numero, Fecha, Estado, VenCliente) VALUES"
                           " (1, 'A%1', '2024-01-0%1', 0, %1)")
                .arg(n));
        // The same number is created for types 1 and 2, so a trigger that ignored TipoDoc would
        // mix their lines.
        for (int kind = 1; kind <= 2; ++kind)
            run(sessions[0],
                QStringLiteral("INSERT INTO DocumentosVentasCab (Empresa, TipoDoc, Numero, Fecha, Estado, VenCliente)"
                               " VALUES (1, %2, 'D%1', '2024-01-0%1', 0, %1)")
                    .arg(n)
                    .arg(kind));
    }
    int rolledBack = 0;
    for (int step = 0; step < 150; ++step) {
        QSqlDatabase db = sessions[pick(2)];
        ASSERT_TRUE(db.transaction());
        // One to three changes per transaction, so several can fall on the same line or header
        // before the commit.
        for (int c = 1 + pick(3); c > 0; --c) {
            // The small ranges are deliberate in effect: three numbers and four lines make
            // repeated hits on the same rows frequent.
            const int number = 1 + pick(3);
            const int line = 1 + pick(4);
            const int kind = 1 + pick(2);
            const QString product = QString::fromLatin1(products[pick(3)]);
            const QString warehouse = QString::fromLatin1(warehouses[pick(2)]);
            // From -3 to 7, which covers returns, zero and lines with more units sent than
            // ordered.
            const int units = pick(11) - 3;
            // The decimals are padded to two digits: 7 and 5 give 7.05, where unpadded text would
            // give 7.5.
            const QString amount = QStringLiteral("%1.%2").arg(pick(50)).arg(pick(100), 2, 10, QLatin1Char('0'));
            const int vat = pick(2) ? 21 : 10;
            switch (pick(7)) {
            case 0:
                // Deleting first lets the same line number be written again whether or not it
                // existed, so this acts both as an insertion and as a replacement.
                run(db,
                    QStringLiteral("DELETE FROM AlbaranesVentasLin WHERE Empresa = 1 AND Numero = 'A%1'"
                                   " AND Linea = %2; INSERT INTO AlbaranesVentasLin (Empresa, Numero, Linea,"
                                   " Producto, Almacen, Unidades, Cantidad, Importe, IVA) VALUES"
                                   " (1, 'A%1', %2, '%3', '%4', %5, %5, %6, %7)")
                        .arg(number)
                        .arg(line)
                        .arg(product, warehouse)
                        .arg(units)
                        .arg(amount)
                        .arg(vat));
                break;
            case 1:
                // UnidadesEnviadas is drawn from 0 to 2 independently of the units, so a line may
                // have units left, none, or fewer than none. With kind 1 the pending units must
                // not change at all.
                run(db,
                    QStringLiteral("DELETE FROM DocumentosVentasLin WHERE Empresa = 1 AND TipoDoc = %3"
                                   " AND Numero = 'D%1' AND Linea = %2; INSERT INTO DocumentosVentasLin (Empresa,"
                                   " TipoDoc, Numero, Linea, Producto, Almacen, Unidades, UnidadesEnviadas,"
                                   " Importe, IVA) VALUES (1, %3, 'D%1', %2, '%4', '%5', %6, %7, %8, %9)")
                        .arg(number)
                        .arg(line)
                        .arg(kind)
                        .arg(product, warehouse)
                        .arg(units)
                        .arg(pick(3))
                        .arg(amount)
                        .arg(vat));
                break;
            case 2:
                // One statement touches all the lines of the note, so the triggers have to handle
                // several rows, or none when the note is empty. Repeated use takes units through
                // zero to negative.
                run(db,
                    QStringLiteral("UPDATE AlbaranesVentasLin SET Importe = Importe + 1, Unidades = Unidades - 1"
                                   " WHERE Empresa = 1 AND Numero = 'A%1'")
                        .arg(number));
                break;
            case 3:
                // Table and number prefix are drawn separately, so some of these statements match
                // no row and must change nothing. For documents there is no TipoDoc condition, and
                // the line goes from both types at once.
                run(db,
                    QStringLiteral("DELETE FROM %1 WHERE Empresa = 1 AND Numero = '%2%3' AND Linea = %4")
                        .arg(pick(2) ? QStringLiteral("AlbaranesVentasLin") : QStringLiteral("DocumentosVentasLin"),
                            pick(2) ? QStringLiteral("A") : QStringLiteral("D"))
                        .arg(number)
                        .arg(line));
                break;
            case 4:
                run(db,
                    QStringLiteral("UPDATE AlbaranesVentasCab SET VenCliente = %1, Estado = %2 WHERE Empresa = 1"
                                   " AND Numero = 'A%3'")
                        .arg(1 + pick(3))
                        .arg(pick(4))
                        .arg(number));
                break;
            case 5:
                // States 0 and 1 take an order in and out of the pending units without touching
                // its lines.
                run(db,
                    QStringLiteral("UPDATE DocumentosVentasCab SET VenCliente = %1, Estado = %2 WHERE Empresa = 1"
                                   " AND TipoDoc = %3 AND Numero = 'D%4'")
                        .arg(1 + pick(3))
                        .arg(pick(2))
                        .arg(kind)
                        .arg(number));
                break;
            default:
                // Moves the date by -4 to 4 days, including a shift of 0 that leaves it as it was.
                run(db,
                    QStringLiteral("UPDATE AlbaranesVentasCab SET Fecha = Fecha + interval '%1 day' WHERE"
                                   " Empresa = 1 AND Numero = 'A%2'")
                        .arg(pick(9) - 4)
                        .arg(number));
                break;
            }
        }
        // About one transaction in four is undone, and what the triggers wrote must disappear with
        // the rows that caused it.
        if (pick(4) == 0) {
            ++rolledBack;
            ASSERT_TRUE(db.rollback());
        } else {
            ASSERT_TRUE(db.commit());
        }
        // Fatal, unlike the checks in the scripted steps: after the first mismatch later steps
        // would mostly repeat it, and the step number is what leads to the cause.
        ASSERT_EQ(differences(), QStringList()) << "after step " << step;
    }
    // Guards against a run that never exercised a rollback, as could happen after changing the
    // seed or the number of steps.
    EXPECT_GT(rolledBack, 0);
    // The run must end with customer groups present, so that the last comparison was not between
    // empty results.
    EXPECT_NE(
        column(QStringLiteral("SELECT COUNT(*) FROM VistaAlbaranesVentasClientes")), QStringList {QStringLiteral("0")});
}

} // namespace
} // namespace talvo
