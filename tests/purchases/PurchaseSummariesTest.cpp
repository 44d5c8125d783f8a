// The purchase summaries, the units pending to receive and the stock
// movements of the delivery-note lines are kept by the database's triggers:
// whatever writes lines and headers, in whichever session, committed or
// rolled back, each equals the GROUP BY of the rows it sums; the rebuilds
// restore a damaged summary without a reader ever seeing it empty.
#include <QSqlError>
#include <QSqlQuery>

#include <atomic>
#include <random>
#include <thread>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "platform/sql/DbScript.h"
#include "purchases/kvOCompras.h"
#include "shell/core/ViewRegeneration.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/PurchaseBuilders.h"
#include "tests/support/StockMirror.h"
#include "tests/support/SummaryCheck.h"

namespace talvo::purchases {
namespace {

// Checks summary tables against reference queries written as plain GROUP BY statements. A Summary
// couples a table's name with its reference query and, where there is one, the function that
// rebuilds it; differences() runs the comparison over kAll and adds the stock movements and stock
// rows. The tests write headers and lines through raw SQL, so what fills the summaries is the
// database itself, and then expect an empty list of differences. SetUp empties the shared database
// first, because the tests of the suite follow one another on the same tables.
struct Summary {
    const char *name;
    const char *groupBy; // PostgreSQL, the summary's columns in its order
    void (*rebuild)(TfwConnection &);
};

// Null VAT rates are folded into 0 before grouping, so a line without IVA shares a row with one at
// 0. The amount with tax is rounded to 4 decimals per line and only then summed; rounding the sum
// instead could differ in the last digit. Lines of 10 and 5.5 at 21 + 5.2 give 12.62 + 6.941 =
// 19.561 with a count of 2.
const Summary kNoteTotals {"VistaAlbaranesComprasTotales",
    "SELECT l.Empresa, l.Numero, COALESCE(l.IVA, 0), COALESCE(l.RE, 0), SUM(COALESCE(l.Importe, 0)),"
    " SUM(COALESCE(l.ImporteSuplidos, 0)), SUM(round(COALESCE(l.Importe, 0) * (100 + COALESCE(l.IVA, 0)"
    " + COALESCE(l.RE, 0)) / 100, 4)), COUNT(*) FROM AlbaranesComprasLin l GROUP BY 1, 2, 3, 4",
    RegeneratePurchaseNoteTotalsView};
// TipoDoc is part of the key, since two document types may use the same number. ImporteSuplidos is
// summed without COALESCE here: SUM skips nulls, and a group holding nothing but nulls would give
// null, not 0.
const Summary kDocumentTotals {"VistaDocumentosComprasTotales",
    "SELECT l.Empresa, l.TipoDoc, l.Numero, COALESCE(l.IVA, 0), COALESCE(l.RE, 0), SUM(COALESCE(l.Importe, 0)),"
    " SUM(l.ImporteSuplidos), SUM(round(COALESCE(l.Importe, 0) * (100 + COALESCE(l.IVA, 0)"
    " + COALESCE(l.RE, 0)) / 100, 4)), COUNT(*) FROM DocumentosComprasLin l GROUP BY 1, 2, 3, 4, 5",
    RegeneratePurchaseDocumentTotalsView};
// Amounts are converted with the header's rate, so a change of supplier, state or rate on the
// header alone must move or recompute the sums of its lines. A null rate counts as 0: the amounts
// become 0 while COUNT(*) still counts the lines. The inner join leaves out headers without lines.
const Summary kNoteSuppliers {"VistaAlbaranesComprasProveedores",
    "SELECT c.Empresa, COALESCE(c.ComProveedor, 0), c.Estado,"
    " SUM(COALESCE(l.Importe, 0) * COALESCE(c.Cotizacion, 0)::numeric(19,8)),"
    " SUM(COALESCE(l.ImporteSuplidos, 0) * COALESCE(c.Cotizacion, 0)::numeric(19,8)),"
    " SUM(l.ImporteConIVA * COALESCE(c.Cotizacion, 0)::numeric(19,8)), COUNT(*)"
    " FROM AlbaranesComprasLin l JOIN AlbaranesComprasCab c ON c.Empresa = l.Empresa AND c.Numero = l.Numero"
    " GROUP BY 1, 2, 3",
    RegeneratePurchaseNoteSupplierView};
// The join needs TipoDoc as well as company and number. Without it, document P1 of type 1 would
// also pick up the lines of P1 of type 2, and both sums would be doubled.
const Summary kDocumentSuppliers {"VistaDocumentosComprasProveedores",
    "SELECT c.Empresa, COALESCE(c.ComProveedor, 0), c.TipoDoc, c.Estado,"
    " SUM(COALESCE(l.Importe, 0) * COALESCE(c.Cotizacion, 0)::numeric(19,8)),"
    " SUM(l.ImporteSuplidos * COALESCE(c.Cotizacion, 0)::numeric(19,8)),"
    " SUM(l.ImporteConIVA * COALESCE(c.Cotizacion, 0)::numeric(19,8)), COUNT(*)"
    " FROM DocumentosComprasLin l JOIN DocumentosComprasCab c ON c.Empresa = l.Empresa AND c.TipoDoc = l.TipoDoc"
    " AND c.Numero = l.Numero GROUP BY 1, 2, 3, 4",
    RegeneratePurchaseDocumentSupplierView};
// Order lines of open orders with units pending.
const Summary kToReceive {"VistaProductosPdtRecibir",
    "SELECT l.Empresa, l.Almacen, l.Producto, COALESCE(l.Atributo1, ''), COALESCE(l.Atributo2, ''),"
    " COALESCE(l.Atributo3, ''), SUM(l.Unidades), COUNT(*) FROM DocumentosComprasLin l"
    " JOIN DocumentosComprasCab c ON c.Empresa = l.Empresa AND c.TipoDoc = l.TipoDoc AND c.Numero = l.Numero"
    " WHERE l.TipoDoc = 2 AND c.Estado < 2 AND l.Producto <> '' AND l.Almacen <> '' AND COALESCE(l.Unidades, 0) <> 0"
    " GROUP BY 1, 2, 3, 4, 5, 6",
    nullptr};
// The list that differences() walks. kToReceive belongs here although its rebuild is null, because
// the comparison reads only the name and the query; code that calls rebuild has to leave it out.
const Summary *const kAll[] = {&kNoteTotals, &kDocumentTotals, &kNoteSuppliers, &kDocumentSuppliers, &kToReceive};

class PurchaseSummariesTest : public test::DataConnectionTest<PurchaseSummariesTest> {
protected:
    // The database is opened once for the suite and then shared, so a test must not count on
    // anything but what SetUp leaves.
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("purchase_summaries")); }
    void SetUp() override
    {
        test::DataConnectionTest<PurchaseSummariesTest>::SetUp();
        // Deleting the headers is enough to clear the lines, which go with them. Movements and
        // stock rows are deleted explicitly afterwards, so that no test starts from the stock of
        // the previous one.
        s_db->exec(QStringLiteral("DELETE FROM AlbaranesComprasCab; DELETE FROM DocumentosComprasCab;"
                                  " DELETE FROM Movimientos; DELETE FROM ProductosStocks"));
    }

    // Takes the session as an argument so that a test can write from a connection of its own; the
    // overload below uses the default one.
    static void run(QSqlDatabase db, const QString &sql) { test::RunSql(db, sql); }
    static void run(const QString &sql) { run(s_db->connection(), sql); }

    static QStringList column(const QString &sql) { return test::FirstColumn(s_db->connection(), sql); }

    // Gathers the differences of the summaries, the movements and the stock rows in one list. An
    // empty list means that all of them agree, and otherwise the texts appear in the failure
    // message.
    static QStringList differences()
    {
        QStringList out = test::SummariesDifferences(s_db->connection(), kAll);
        // The movements are compared line by line with what the note lines call for, not only by
        // their totals.
        out << test::StockMirrorDifferences(
            s_db->connection(), QStringLiteral("4"), test::PurchaseNoteMovementMirror());
        out << test::StockRowDifferences(s_db->connection());
        return out;
    }
};

TEST_F(PurchaseSummariesTest, EachStepKeepsSummariesAndMovementsEqualToTheRows)
{
    // The name only labels a failure; sql may hold several statements, which are run together
    // before the comparison.
    struct Step {
        const char *name;
        const char *sql;
    };
    // The steps build on each other and their order matters: the note renumbered to A9 is the A2
    // whose date and project changed one step earlier. The data cover the awkward keys: A1 exists
    // in two companies, P1 in two document types, one line has neither product nor amounts, one
    // has negative units, and the note of company 2 has no rate.
    const Step steps[] = {
        {"headers",
            "INSERT INTO AlbaranesComprasCab (Empresa, Numero, Fecha, Estado, ComProveedor, Cotizacion, Proyecto)"
            " VALUES (1, 'A1', '2024-03-01', 0, 10, 1, 'PRJ'), (1, 'A2', '2024-03-02', 0, 20, 1.5, NULL),"
            " (2, 'A1', '2024-03-03', 1, 10, NULL, NULL);"
            " INSERT INTO DocumentosComprasCab (Empresa, TipoDoc, Numero, Fecha, Estado, ComProveedor, Cotizacion)"
            " VALUES (1, 1, 'P1', '2024-03-01', 0, 10, 1), (1, 2, 'P1', '2024-03-01', 0, 10, 1),"
            " (1, 2, 'P2', '2024-03-01', 1, 20, 2)"},
        {"lines in one statement, two VAT rates, nulls",
            "INSERT INTO AlbaranesComprasLin (Empresa, Numero, Linea, Producto, Almacen, Unidades, Cantidad, IVA, RE,"
            " Importe, ImporteDL, ImporteSuplidos) VALUES (1, 'A1', 1, 'P1', 'W1', 2, 2, 21, 5.2, 10, 10, 1),"
            " (1, 'A1', 2, 'P2', 'W1', 1, 1, 21, 5.2, 5.5, 5.5, 0), (1, 'A1', 3, 'P1', 'W2', -1, -1, 10, 0, -3, -3, 0),"
            " (1, 'A2', 1, NULL, NULL, 0, 0, NULL, NULL, NULL, NULL, NULL),"
            " (1, 'A2', 2, 'P1', 'W1', 4, 4, 21, 0, 40, 60, 0), (2, 'A1', 1, 'P1', 'W1', 4, 4, 21, 0, 40, NULL, 0);"
            " INSERT INTO DocumentosComprasLin (Empresa, TipoDoc, Numero, Linea, Producto, Almacen, Unidades, IVA,"
            " Importe) VALUES (1, 1, 'P1', 1, 'P1', 'W1', 5, 21, 50), (1, 2, 'P1', 1, 'P1', 'W1', 5, 21, 50),"
            " (1, 2, 'P1', 2, 'P1', 'W1', 0, 21, 30), (1, 2, 'P2', 1, 'P1', 'W1', 7, 10, 70)"},
        {"amounts and VAT of a line change",
            "UPDATE AlbaranesComprasLin SET Importe = 11, IVA = 10, RE = 0 WHERE Empresa = 1 AND Numero = 'A1'"
            " AND Linea = 2; UPDATE DocumentosComprasLin SET Unidades = 2 WHERE TipoDoc = 2 AND Numero = 'P1'"},
        {"supplier, state and rate of headers change",
            "UPDATE AlbaranesComprasCab SET ComProveedor = 20, Estado = 2, Cotizacion = 2 WHERE Empresa = 1"
            " AND Numero = 'A1'; UPDATE DocumentosComprasCab SET Estado = 2 WHERE TipoDoc = 2 AND Numero = 'P2'"},
        {"date and project of a note",
            "UPDATE AlbaranesComprasCab SET Fecha = '2024-04-01', Proyecto = 'OBRA' WHERE Empresa = 1"
            " AND Numero = 'A2'"},
        {"a note renumbered takes its lines",
            "UPDATE AlbaranesComprasCab SET Numero = 'A9' WHERE Empresa = 1"
            " AND Numero = 'A2'"},
        {"a note goes with its lines", "DELETE FROM AlbaranesComprasCab WHERE Empresa = 2 AND Numero = 'A1'"},
        {"an order goes with its lines", "DELETE FROM DocumentosComprasCab WHERE TipoDoc = 2 AND Numero = 'P1'"},
    };
    // After the last step, supplier 20 holds two rows: A9 in state 0 with 40 * 1.5 = 60, and A1 in
    // state 2 with (10 + 11 - 3) * 2 = 36.
    for (const Step &step : steps) {
        run(QString::fromLatin1(step.sql));
        // A failed expectation does not stop the loop, so later steps are still compared and
        // named.
        EXPECT_EQ(differences(), QStringList()) << step.name;
    }
    // The references are not empty: what the screens read.
    EXPECT_EQ(column(QStringLiteral("SELECT ComProveedor || ' ' || Estado || ' ' || Importe::numeric(19,4) FROM"
                                    " VistaAlbaranesComprasProveedores ORDER BY 1")),
        (QStringList {QStringLiteral("20 0 60.0000"), QStringLiteral("20 2 36.0000")}));
    EXPECT_EQ(column(QStringLiteral("SELECT Fecha || ' ' || Proyecto || ' ' || Unidades FROM Movimientos"
                                    " WHERE Documento = 'A9' AND DocumentoLin = 2")),
        QStringList {QStringLiteral("2024-04-01 00:00:00 OBRA 4.0000")});
    // A deleted header leaves no line and no movement of its own.
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM AlbaranesComprasLin WHERE Empresa = 2")),
        QStringList {QStringLiteral("0")});
    // COUNT(*) returns a row even when nothing matches, hence the expected list with "0" instead
    // of an empty list.
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM Movimientos WHERE Empresa = 2")),
        QStringList {QStringLiteral("0")});
    // Nothing is pending at the end: P2 left when its state reached 2, and P1 was deleted with its
    // lines. Before that the sum went from 5 + 7 = 12 to 2 + 2 + 7 = 11, then to 4.
    EXPECT_EQ(
        column(QStringLiteral("SELECT COUNT(*) FROM VistaProductosPdtRecibir")), QStringList {QStringLiteral("0")});
}

// Random changes of lines and headers (supplier, state, rate, date) from two
// sessions, some rolled back: after each transaction every summary, the
// movements and the stock rows agree with the committed rows.
TEST_F(PurchaseSummariesTest, RandomChangesFromTwoSessionsKeepEverythingEqualToTheRows)
{
    // Two sessions besides the default one that differences() reads through, so the comparison
    // sees what they have committed and not their open transactions.
    QSqlDatabase sessions[2] = {s_db->connection(QStringLiteral("a")), s_db->connection(QStringLiteral("b"))};
    // The fixed seed gives the same numbers in every run, so a failure at a given step can be
    // reproduced. Adding or removing a draw changes everything after it.
    std::mt19937 random(55);
    // Returns 0 to n - 1; n must be positive, since the remainder by 0 is undefined.
    auto pick = [&random](int n) { return int(random() % unsigned(n)); };
    // The empty product is deliberate: such a line counts in the totals but is excluded from the
    // units to receive.
    const char *const products[] = {"P1", "P2", ""};
    const char *const warehouses[] = {"W1", "W2"};
    // Makes sure that note An and documents Dn of both types exist. ON CONFLICT DO NOTHING keeps a
    // header that is already there with its current supplier, state and rate. The number also
    // serves as day and supplier, so n has to stay a single digit: 2 gives A2, 2024-01-02 and
    // supplier 2.
    auto headers = [&](QSqlDatabase db, int n) {
        run(db,
            QStringLiteral("INSERT INTO AlbaranesComprasCab (Empresa, Numero, Fecha, Estado, ComProveedor, Cotizacion)"
                           " VALUES (1, 'A%1', '2024-01-0%1', 0, %1, 1) ON CONFLICT DO NOTHING")
                .arg(n));
        for (int kind = 1; kind <= 2; ++kind)
            run(db,
                QStringLiteral(
                    "INSERT INTO DocumentosComprasCab (Empresa, TipoDoc, Numero, Fecha, Estado, ComProveedor,"
                    " Cotizacion) VALUES (1, %2, 'D%1', '2024-01-0%1', 0, %1, 1) ON CONFLICT DO NOTHING")
                    .arg(n)
                    .arg(kind));
    };
    // Written outside a transaction, so both sessions see these headers from the first step.
    for (int n = 1; n <= 3; ++n)
        headers(sessions[0], n);
    int rolledBack = 0;
    for (int step = 0; step < 150; ++step) {
        // A step ends its transaction before the next one picks a session. The two sessions
        // therefore take turns and never wait for each other's locks.
        QSqlDatabase db = sessions[pick(2)];
        ASSERT_TRUE(db.transaction());
        // One to three changes per transaction, so that several changes to the same rows can pile
        // up before one commit or rollback.
        for (int c = 1 + pick(3); c > 0; --c) {
            const int number = 1 + pick(3);
            const int line = 1 + pick(4);
            const int kind = 1 + pick(2);
            const QString product = QString::fromLatin1(products[pick(3)]);
            const QString warehouse = QString::fromLatin1(warehouses[pick(2)]);
            // Ranges from -3 to 7, taking in returns and zero; a line of zero units is left out of
            // the units to receive.
            const int units = pick(11) - 3;
            // The decimals are padded to two digits: 7 and 5 give 7.05, where unpadded text would
            // give 7.5.
            const QString amount = QStringLiteral("%1.%2").arg(pick(50)).arg(pick(100), 2, 10, QLatin1Char('0'));
            const int vat = pick(2) ? 21 : 10;
            switch (pick(8)) {
            // Replaces a note line by deleting and inserting under the same key. The header is
            // created first because an earlier step may have deleted it.
            case 0:
                headers(db, number);
                run(db,
                    QStringLiteral("DELETE FROM AlbaranesComprasLin WHERE Empresa = 1 AND Numero = 'A%1'"
                                   " AND Linea = %2; INSERT INTO AlbaranesComprasLin (Empresa, Numero, Linea,"
                                   " Producto, Almacen, Unidades, Cantidad, Importe, IVA, ImporteSuplidos) VALUES"
                                   " (1, 'A%1', %2, '%3', '%4', %5, %5, %6, %7, 1)")
                        .arg(number)
                        .arg(line)
                        .arg(product, warehouse)
                        .arg(units)
                        .arg(amount)
                        .arg(vat));
                break;
            // The same replacement for a document line. With kind 2 it also feeds the units to
            // receive, as long as the header's state is below 2.
            case 1:
                headers(db, number);
                run(db,
                    QStringLiteral("DELETE FROM DocumentosComprasLin WHERE Empresa = 1 AND TipoDoc = %3"
                                   " AND Numero = 'D%1' AND Linea = %2; INSERT INTO DocumentosComprasLin (Empresa,"
                                   " TipoDoc, Numero, Linea, Producto, Almacen, Unidades, Importe, IVA) VALUES"
                                   " (1, %3, 'D%1', %2, '%4', '%5', %6, %7, %8)")
                        .arg(number)
                        .arg(line)
                        .arg(kind)
                        .arg(product, warehouse)
                        .arg(units)
                        .arg(amount)
                        .arg(vat));
                break;
            // Changes up to four lines in one statement, so the triggers must cope with many rows
            // at once, and also with none when the note has no lines. Units may pass through zero
            // and become negative.
            case 2:
                run(db,
                    QStringLiteral("UPDATE AlbaranesComprasLin SET Importe = Importe + 1, Unidades = Unidades - 1"
                                   " WHERE Empresa = 1 AND Numero = 'A%1'")
                        .arg(number));
                break;
            // Table and letter are drawn separately, so a D number may be looked up among the
            // notes; that delete then finds nothing. For documents the type is not in the
            // condition, and the line goes from both types.
            case 3:
                run(db,
                    QStringLiteral("DELETE FROM %1 WHERE Empresa = 1 AND Numero = '%2%3' AND Linea = %4")
                        .arg(pick(2) ? QStringLiteral("AlbaranesComprasLin") : QStringLiteral("DocumentosComprasLin"),
                            pick(2) ? QStringLiteral("A") : QStringLiteral("D"))
                        .arg(number)
                        .arg(line));
                break;
            // Moves the whole note to another supplier or state and sets a rate of 0, 0.5 or 1. At
            // 0 the amounts vanish while the line count must remain.
            case 4:
                run(db,
                    QStringLiteral("UPDATE AlbaranesComprasCab SET ComProveedor = %1, Estado = %2, Cotizacion = %3"
                                   " WHERE Empresa = 1 AND Numero = 'A%4'")
                        .arg(1 + pick(3))
                        .arg(pick(4))
                        .arg(pick(3) * 0.5)
                        .arg(number));
                break;
            // States run from 0 to 2. On an order, crossing 2 in either direction takes its lines
            // out of the units to receive or brings them back.
            case 5:
                run(db,
                    QStringLiteral("UPDATE DocumentosComprasCab SET ComProveedor = %1, Estado = %2 WHERE Empresa = 1"
                                   " AND TipoDoc = %3 AND Numero = 'D%4'")
                        .arg(1 + pick(3))
                        .arg(pick(3))
                        .arg(kind)
                        .arg(number));
                break;
            // Deletes headers together with their lines, again with table and letter drawn apart.
            // Cases 0 and 1 bring a header back when they need it.
            case 6:
                run(db,
                    QStringLiteral("DELETE FROM %1 WHERE Empresa = 1 AND Numero = '%2%3'")
                        .arg(pick(2) ? QStringLiteral("AlbaranesComprasCab") : QStringLiteral("DocumentosComprasCab"),
                            pick(2) ? QStringLiteral("A") : QStringLiteral("D"))
                        .arg(number));
                break;
            // Shifts the date by -4 to 4 days, so the movements must follow; a shift of 0 is an
            // update that changes no value.
            default:
                run(db,
                    QStringLiteral("UPDATE AlbaranesComprasCab SET Fecha = Fecha + interval '%1 day' WHERE"
                                   " Empresa = 1 AND Numero = 'A%2'")
                        .arg(pick(9) - 4)
                        .arg(number));
                break;
            }
        }
        // About one transaction in four is undone, and whatever the triggers wrote in it must
        // disappear with the lines.
        if (pick(4) == 0) {
            ++rolledBack;
            ASSERT_TRUE(db.rollback());
        } else {
            ASSERT_TRUE(db.commit());
        }
        // Stops at the first difference: the following steps would only repeat an error carried
        // over from this one.
        ASSERT_EQ(differences(), QStringList()) << "after step " << step;
    }
    // These two checks keep the test from passing on nothing: at least one rollback took place,
    // and rows remain to compare at the end.
    EXPECT_GT(rolledBack, 0);
    EXPECT_NE(column(QStringLiteral("SELECT COUNT(*) FROM VistaAlbaranesComprasProveedores")),
        QStringList {QStringLiteral("0")});
}

// Each rebuild, run twice from damaged rows, gives the GROUP BY again; a
// reader in another session meanwhile always sees rows.
TEST_F(PurchaseSummariesTest, RebuildsRestoreDamagedSummariesWithoutEmptyingThem)
{
    // Each summary rebuilt below needs at least one row, or there would be nothing to damage. The
    // two VAT rates give the note two rows in its totals but one in its supplier summary.
    run(QStringLiteral(
        "INSERT INTO AlbaranesComprasCab (Empresa, Numero, Estado, ComProveedor, Cotizacion) VALUES (1, 'A1', 0, 3, 1);"
        " INSERT INTO AlbaranesComprasLin (Empresa, Numero, Linea, IVA, Importe) VALUES (1, 'A1', 1, 21, 10),"
        " (1, 'A1', 2, 10, 5);"
        " INSERT INTO DocumentosComprasCab (Empresa, TipoDoc, Numero, Estado, ComProveedor, Cotizacion) VALUES"
        " (1, 2, 'O1', 0, 3, 1);"
        " INSERT INTO DocumentosComprasLin (Empresa, TipoDoc, Numero, Linea, IVA, Importe) VALUES (1, 2, 'O1', 1, 21,"
        " 7)"));
    // kToReceive is absent because its rebuild pointer is null and the loop calls it without a
    // check.
    const Summary *const rebuilt[] = {&kNoteTotals, &kDocumentTotals, &kNoteSuppliers, &kDocumentSuppliers};
    for (const Summary *s : rebuilt) {
        const QString name = QString::fromLatin1(s->name);
        // Overwrites the count and the amount of every row directly in the summary, leaving the
        // lines untouched.
        run(QStringLiteral("UPDATE %1 SET NumMovi = 99, Importe = -1").arg(name));
        run(QStringLiteral("INSERT INTO %1 SELECT * FROM %1 LIMIT 0").arg(name));
        // Proves that the damage is visible to the comparison; otherwise the check after the
        // rebuild would mean nothing.
        ASSERT_NE(test::SummaryDifferences(s_db->connection(), name, QString::fromLatin1(s->groupBy)), QStringList());

        const sql::ServerAddress server = test::testServer();
        const QString database = s_db->name();
        // Shared by both threads, hence atomic. The reader holds them by reference, so it must be
        // joined before they go out of scope.
        std::atomic<bool> stop {false};
        std::atomic<int> reads {0};
        std::atomic<int> emptyReads {0};
        std::thread reader([server, database, name, &stop, &reads, &emptyReads] {
            {
                // The connection is opened inside the thread because Qt allows a connection to be
                // used only in the thread that created it.
                QSqlDatabase db = sql::openConnection(QStringLiteral("reader"), server, database);
                QSqlQuery q(db);
                // Goes on until at least one read has succeeded, even if both rebuilds finish
                // before the reader is connected.
                while (!stop || reads == 0) {
                    if (q.exec(QStringLiteral("SELECT COUNT(*) FROM ") + name) && q.next()) {
                        ++reads;
                        if (q.value(0).toInt() == 0)
                            ++emptyReads;
                    }
                }
            }
            // The inner block has already destroyed the query and the connection object, as Qt
            // requires before a connection is removed. The name is then free for the reader of the
            // next summary.
            QSqlDatabase::removeDatabase(QStringLiteral("reader"));
        });
        // The second run starts from a correct summary and must leave the same rows, neither
        // doubled nor lost. The check inside does not leave the function on failure: returning
        // with the thread still joinable would end the program.
        for (int i = 0; i < 2; ++i) {
            s->rebuild(*m_conn);
            EXPECT_EQ(
                test::SummaryDifferences(s_db->connection(), name, QString::fromLatin1(s->groupBy)), QStringList())
                << s->name << " run " << i;
        }
        // Stop first, then join: the join waits for the reader's loop to end, and after it the
        // counter no longer changes.
        stop = true;
        reader.join();
        EXPECT_EQ(emptyReads, 0) << s->name;
    }
}

// The program's view definitions (translated for this server) give the rows
// of the summaries they stand for.
TEST_F(PurchaseSummariesTest, ViewDefinitionsMatchTheSummaries)
{
    // The second note line has null VAT and amounts, to compare how view and summary treat nulls.
    // With the rate of 2 the supplier row adds up to (10 + 5) * 2 = 30; the document at 0.5 gives
    // 3.5.
    run(QStringLiteral(
        "INSERT INTO AlbaranesComprasCab (Empresa, Numero, Estado, ComProveedor, Cotizacion) VALUES (1, 'A1', 0, 3, 2);"
        " INSERT INTO AlbaranesComprasLin (Empresa, Numero, Linea, IVA, RE, Importe, ImporteSuplidos) VALUES"
        " (1, 'A1', 1, 21, 5.2, 10, 1), (1, 'A1', 2, NULL, NULL, 5, NULL);"
        " INSERT INTO DocumentosComprasCab (Empresa, TipoDoc, Numero, Estado, ComProveedor, Cotizacion) VALUES"
        " (1, 1, 'O1', 0, 3, 0.5); INSERT INTO DocumentosComprasLin (Empresa, TipoDoc, Numero, Linea, IVA, Importe)"
        " VALUES (1, 1, 'O1', 1, 21, 7)"));
    for (const Summary *s : {&kNoteTotals, &kDocumentTotals, &kNoteSuppliers, &kDocumentSuppliers}) {
        const QString select = PurchaseSummaryViewSelect(QString::fromLatin1(s->name));
        // Stops here on an empty definition, since the CREATE VIEW below could not be built from
        // it.
        ASSERT_FALSE(select.isEmpty()) << s->name;
        // As a plain view through the program's dialect.
        const QString plain = QStringLiteral("Plain") + QString::fromLatin1(s->name);
        TfwDBCommand create;
        create.SetDBConnection(m_conn.get());
        create.SetCommandText(QStringLiteral("CREATE VIEW ") + plain + QStringLiteral(" AS ") + select);
        create.Execute();
        // The view is read with SELECT *, so its columns must come in the same order as those of
        // the summary.
        EXPECT_EQ(test::SummaryDifferences(
                      s_db->connection(), QString::fromLatin1(s->name), QStringLiteral("SELECT * FROM ") + plain),
            QStringList())
            << s->name;
    }
    // An unknown name gives an empty text and not an error, so callers have to test for it.
    EXPECT_TRUE(PurchaseSummaryViewSelect(QStringLiteral("VistaOtra")).isEmpty());
}

TEST_F(PurchaseSummariesTest, RegenerationsAreRegistered)
{
    // Registration has to come before the queries below. They only ask whether an operation is
    // registered; none is run here.
    RegisterPurchaseViewRegenerations();
    for (TViewRegeneration op : {TViewRegeneration::RegeneratePurchaseDeliveryTotalsView,
             TViewRegeneration::RegeneratePurchaseDeliverySupplierView,
             TViewRegeneration::RegeneratePurchaseDocumentTotalsView,
             TViewRegeneration::RegeneratePurchaseDocumentSupplierView})
        EXPECT_TRUE(ViewRegenerationRegistered(op));
}

} // namespace
} // namespace talvo::purchases
