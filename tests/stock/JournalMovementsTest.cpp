// Stock journals keep their movements through the database's triggers: each
// line mirrored by exactly one movement carrying the header's date, whoever
// writes the line and whether the transaction commits or not.
#include <QSqlError>
#include <QSqlQuery>

#include <map>
#include <random>
#include <set>
#include <tuple>

#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/StockMirror.h"

namespace talvo {
namespace {

using LineKey = std::tuple<int, int, int>; // journal code, number, line
using HeaderKey = std::pair<int, int>;

// Writes journal headers and lines with plain SQL and checks what the database's triggers derive
// from them: the movements, one stock row per product and warehouse with its average cost, and the
// grouped stock view. The fixture's helpers write rows for company 1 and read movements back as
// one text each, which can be compared with a text built from a key and a line. The tests go from
// single changes, through cost arithmetic and many-line statements, to a random run from two
// sessions. That last test keeps its own model of the committed state and compares it with the
// database after each transaction.
struct Line {
    int tipo = 0;
    QString producto;
    QString almacen;
    int unidades = 0; // whole units keep the texts simple
};

class JournalMovementsTest : public test::DataDatabaseTest<JournalMovementsTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("stock_journal_moves")); }
    // The suite shares one database, so each test starts by emptying the tables. Stock rows are
    // deleted last: they outlive the movements, and the deletes of lines and headers before them
    // fire triggers that maintain stock.
    void SetUp() override
    {
        test::DataDatabaseTest<JournalMovementsTest>::SetUp();
        s_db->exec(QStringLiteral("DELETE FROM DiarioMovProductosLin; DELETE FROM DiarioMovProductosCab;"
                                  " DELETE FROM Movimientos; DELETE FROM ProductosStocks"));
    }

    // Values bind by position, in the order of the question marks. A failed assertion returns only
    // from this helper; the calling test goes on, and its later comparisons run on whatever state
    // is left.
    static void run(QSqlDatabase db, const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery q(db);
        ASSERT_TRUE(q.prepare(sql)) << q.lastError().text().toStdString();
        for (const QVariant &v : values)
            q.addBindValue(v);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString() << " in " << sql.toStdString();
    }
    // Counts days from 1 January 2024, so day(0) is that date, day(10) is 2024-01-11 and day(59)
    // is 2024-02-29.
    static QDateTime day(int d) { return QDateTime(QDate(2024, 1, 1).addDays(d), QTime(0, 0)); }

    static void addHeader(QSqlDatabase db, int cod, int num, int d)
    {
        run(db,
            QStringLiteral("INSERT INTO DiarioMovProductosCab (Empresa, CodDiario, Numero, Fecha) VALUES (1, ?, ?, ?)"),
            {cod, num, day(d)});
    }
    // Units go into both Unidades and Cantidad, which is why the movement texts end with the same
    // number twice.
    static void addLine(QSqlDatabase db, const LineKey &k, const Line &l)
    {
        run(db,
            QStringLiteral("INSERT INTO DiarioMovProductosLin (Empresa, CodDiario, Numero, Linea, Tipo, Producto,"
                           " Almacen, Unidades, Cantidad) VALUES (1, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {std::get<0>(k), std::get<1>(k), std::get<2>(k), l.tipo, l.producto, l.almacen, l.unidades, l.unidades});
    }
    // Overwrites the values of the line but not its key. The key binds last here, unlike in
    // addLine, because it stands in the WHERE clause.
    static void updateLine(QSqlDatabase db, const LineKey &k, const Line &l)
    {
        run(db,
            QStringLiteral("UPDATE DiarioMovProductosLin SET Tipo = ?, Producto = ?, Almacen = ?, Unidades = ?,"
                           " Cantidad = ? WHERE Empresa = 1 AND CodDiario = ? AND Numero = ? AND Linea = ?"),
            {l.tipo, l.producto, l.almacen, l.unidades, l.unidades, std::get<0>(k), std::get<1>(k), std::get<2>(k)});
    }

    // The movements as sorted texts: origin, document, line, date, kind, product, warehouse, units.
    static QStringList movements()
    {
        // In SQL one NULL turns a whole concatenation into NULL, so a missing date is written as a
        // dash. The integer casts drop the decimals, giving 5 and not 5.0000. Failures are
        // expectations because gtest's ASSERT macros cannot be used in a function that returns a
        // value.
        QSqlQuery q(s_db->connection());
        EXPECT_TRUE(q.exec(QStringLiteral(
            "SELECT Origen || '/' || Documento || '/' || DocumentoLin || ' ' || COALESCE(to_char(Fecha,"
            " 'YYYY-MM-DD'), '-') || ' ' || Tipo || ' ' || Producto || ' ' || Almacen || ' ' || Unidades::integer"
            " || ' ' || Cantidad::integer FROM Movimientos WHERE Empresa = 1 ORDER BY 1")));
        QStringList out;
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
    // Builds the text that movements() should return for a line; both formats must change
    // together. Each arg call fills the lowest marker still open, and the last fills both %8,
    // units and quantity. Key 0, 1, 1 on day(10) with kind 0, P1, A1 and 5 units gives "0/1/1
    // 2024-01-11 0 P1 A1 5 5". A null date stands for a line without a header.
    static QString expected(const LineKey &k, const QDateTime *date, const Line &l)
    {
        return QStringLiteral("%1/%2/%3 %4 %5 %6 %7 %8 %8")
            .arg(std::get<0>(k))
            .arg(std::get<1>(k))
            .arg(std::get<2>(k))
            .arg(date ? date->toString(QStringLiteral("yyyy-MM-dd")) : QStringLiteral("-"))
            .arg(l.tipo)
            .arg(l.producto, l.almacen)
            .arg(l.unidades);
    }
    // Returns the first column of each row as text. No rows give an empty list, which differs from
    // a list holding "0", so callers can tell a missing row from a zero value.
    static QStringList column(const QString &sql)
    {
        QSqlQuery q(s_db->connection());
        EXPECT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
        QStringList out;
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
};

TEST_F(JournalMovementsTest, EachChangeOfALineOrItsHeaderKeepsItsMovement)
{
    QSqlDatabase db = s_db->connection();
    addHeader(db, 0, 1, 10);
    addLine(db, {0, 1, 1}, {0, QStringLiteral("P1"), QStringLiteral("A1"), 5});
    EXPECT_EQ(movements(), QStringList {QStringLiteral("0/1/1 2024-01-11 0 P1 A1 5 5")});

    // A return keeps its sign: an exit of negative units.
    addLine(db, {0, 1, 2}, {1, QStringLiteral("P1"), QStringLiteral("A1"), -2});
    updateLine(db, {0, 1, 1}, {0, QStringLiteral("P2"), QStringLiteral("A2"), 7});
    EXPECT_EQ(movements(),
        (QStringList {
            QStringLiteral("0/1/1 2024-01-11 0 P2 A2 7 7"), QStringLiteral("0/1/2 2024-01-11 1 P1 A1 -2 -2")}));

    // Only the header is written, yet both lines' movements must take the new date, since a
    // movement carries the date of its header.
    run(db, QStringLiteral("UPDATE DiarioMovProductosCab SET Fecha = ? WHERE CodDiario = 0 AND Numero = 1"), {day(20)});
    EXPECT_EQ(movements(),
        (QStringList {
            QStringLiteral("0/1/1 2024-01-21 0 P2 A2 7 7"), QStringLiteral("0/1/2 2024-01-21 1 P1 A1 -2 -2")}));

    // The same number in the other journal is another document.
    addHeader(db, 1, 1, 3);
    addLine(db, {1, 1, 1}, {0, QStringLiteral("P1"), QStringLiteral("A1"), 1});
    run(db, QStringLiteral("DELETE FROM DiarioMovProductosLin WHERE CodDiario = 0 AND Numero = 1 AND Linea = 2"));
    EXPECT_EQ(movements(),
        (QStringList {QStringLiteral("0/1/1 2024-01-21 0 P2 A2 7 7"), QStringLiteral("1/1/1 2024-01-04 0 P1 A1 1 1")}));

    // Deleting the header alone must take away the movement of its remaining line, while the
    // document with the same number in journal 1 keeps its own.
    run(db, QStringLiteral("DELETE FROM DiarioMovProductosCab WHERE CodDiario = 0 AND Numero = 1"));
    EXPECT_EQ(movements(), QStringList {QStringLiteral("1/1/1 2024-01-04 0 P1 A1 1 1")});

    // A line without product or warehouse moves nothing.
    addLine(db, {1, 1, 2}, {0, QString(), QStringLiteral("A1"), 3});
    addLine(db, {1, 1, 3}, {0, QStringLiteral("P1"), QString(), 3});
    EXPECT_EQ(movements(), QStringList {QStringLiteral("1/1/1 2024-01-04 0 P1 A1 1 1")});

    // Every warehouse a product moved in has its stock row, kept after the movements go.
    EXPECT_EQ(column(QStringLiteral("SELECT Producto || ' ' || Almacen FROM ProductosStocks ORDER BY 1")),
        (QStringList {QStringLiteral("P1 A1"), QStringLiteral("P2 A2")}));
}

TEST_F(JournalMovementsTest, AverageCostFollowsTheEntriesInAnyOrder)
{
    QSqlDatabase db = s_db->connection();
    addHeader(db, 0, 1, 1);
    addHeader(db, 1, 1, 1);
    // Adds a line to document 1 of the given journal, for the one product and warehouse whose cost
    // is watched. Units and price travel as text, so no binary floating point comes between the
    // literal and the numeric column.
    auto line = [&db](int cod, int linea, int tipo, const char *units, const char *price) {
        run(db,
            QStringLiteral("INSERT INTO DiarioMovProductosLin (Empresa, CodDiario, Numero, Linea, Tipo, Producto,"
                           " Almacen, Unidades, Cantidad, PrecioNeto) VALUES (1, ?, 1, ?, ?, 'P1', 'A1', ?, ?, ?)"),
            {cod, linea, tipo, QString::fromLatin1(units), QString::fromLatin1(units), QString::fromLatin1(price)});
    };
    // The cast to text shows the four decimals the cost is kept with, so comparisons are exact. A
    // missing stock row would give an empty list, not "0.0000".
    auto cost = [] {
        return column(QStringLiteral(
            "SELECT CosteMedio::text FROM ProductosStocks WHERE Empresa = 1 AND Producto = 'P1' AND Almacen = 'A1'"));
    };
    line(0, 1, 0, "5", "2");
    EXPECT_EQ(cost(), QStringList {QStringLiteral("2.0000")});
    // The average is weighted by units: (5 * 2 + 15 * 4) / 20 = 70 / 20 = 3.5. An unweighted mean
    // of the two prices would give 3.
    line(0, 2, 0, "15", "4");
    EXPECT_EQ(cost(), QStringList {QStringLiteral("3.5000")});
    // Exits and adjustments do not count.
    line(0, 3, 1, "10", "9");
    // A line of kind 0, like the entries above, but in journal 1, so the journal has to be checked
    // as well as the kind. Counting it would move the average to (70 + 90) / 30 = 5.3333.
    line(1, 1, 0, "10", "9");
    EXPECT_EQ(cost(), QStringList {QStringLiteral("3.5000")});
    // Editing or deleting an old entry gives what its absence would have given.
    run(db, QStringLiteral("UPDATE DiarioMovProductosLin SET PrecioNeto = 1 WHERE CodDiario = 0 AND Linea = 2"));
    // The cost is worked out anew from the entries that stand: (5 * 2 + 15 * 1) / 20 = 1.25.
    EXPECT_EQ(cost(), QStringList {QStringLiteral("1.2500")});
    run(db, QStringLiteral("DELETE FROM DiarioMovProductosLin WHERE CodDiario = 0 AND Linea = 1"));
    // Only the entry of 15 units at price 1 is left, so the average is 15 / 15 = 1.
    EXPECT_EQ(cost(), QStringList {QStringLiteral("1.0000")});
    run(db, QStringLiteral("DELETE FROM DiarioMovProductosCab WHERE CodDiario = 0"));
    // Without its header the remaining entry has no movement, and with no units to divide by the
    // cost falls to zero while the stock row stays.
    EXPECT_EQ(cost(), QStringList {QStringLiteral("0.0000")});
}

// Statements writing many lines at once (imports, copies, scripts) move all
// of them: the movements mirror the lines, the summary equals its GROUP BY,
// and CosteMedio is the average of the entries, also when one statement
// changes several entries of the same product and warehouse.
TEST_F(JournalMovementsTest, StatementsOfManyLinesMoveEveryLine)
{
    QSqlDatabase db = s_db->connection();
    addHeader(db, 0, 1, 5);
    addHeader(db, 1, 1, 6);
    // The movements the lines should have, computed straight from the journal tables. The left
    // join keeps a line whose header is gone, with a null date; lines with an empty or null
    // product or warehouse are left out because they move nothing. A new column copied into the
    // movements has to be added here and in the random test below, which holds its own copy of
    // this query.
    const QString mirror = QStringLiteral(
        "SELECT l.Empresa, l.CodDiario AS Origen, l.Numero::text AS Documento, l.Linea AS DocumentoLin,"
        " NULL::timestamp AS FechaActualizado, c.Fecha, l.Tipo, l.Producto, l.Almacen, COALESCE(l.Atributo1, '')"
        " AS Atributo1, COALESCE(l.Atributo2, '') AS Atributo2, COALESCE(l.Atributo3, '') AS Atributo3,"
        " COALESCE(l.UnidadMedida, '') AS UnidadMedida, COALESCE(l.NumeroSerie, '') AS NumeroSerie,"
        " l.FechaCaducidad, COALESCE(l.Unidades, 0) AS Unidades, COALESCE(l.Cantidad, 0) AS Cantidad,"
        " COALESCE(l.Importe, 0) AS Importe, NULL::varchar AS Proyecto FROM DiarioMovProductosLin l LEFT JOIN "
        "DiarioMovProductosCab c ON c.Empresa = l.Empresa"
        " AND c.CodDiario = l.CodDiario AND c.Numero = l.Numero WHERE COALESCE(l.Producto, '') <> ''"
        " AND COALESCE(l.Almacen, '') <> ''");
    // The summary recomputed from the movements. It is compared with SELECT * by position, so its
    // columns must stand in the same order as those of the view.
    const QString groupBy = QStringLiteral(
        "SELECT Empresa, Almacen, Producto, Atributo1, Atributo2, Atributo3, UnidadMedida, NumeroSerie,"
        " FechaCaducidad, Tipo, SUM(Unidades) AS Unidades, SUM(Cantidad) AS Cantidad, COUNT(*) AS NumMovi FROM"
        " Movimientos GROUP BY Empresa, Almacen, Producto, Atributo1, Atributo2, Atributo3, UnidadMedida,"
        " NumeroSerie, FechaCaducidad, Tipo");
    // CosteMedio against the entries it averages, recomputed from the movements.
    const QString costs = QStringLiteral(
        "SELECT COUNT(*) FROM ProductosStocks p LEFT JOIN (SELECT Empresa, Producto, Almacen, SUM(Unidades) AS u,"
        " SUM(Unidades * PrecioNeto) AS i FROM Movimientos WHERE Tipo = 0 AND Origen IN (0, 3, 4)"
        " GROUP BY Empresa, Producto, Almacen) e ON e.Empresa = p.Empresa AND e.Producto = p.Producto"
        " AND e.Almacen = p.Almacen WHERE p.CosteMedio <> CASE WHEN COALESCE(e.u, 0) = 0 THEN 0"
        " ELSE round(e.i / e.u, 4) END");
    // A name for failure messages and the single statement it stands for.
    struct Step {
        const char *name;
        const char *sql;
    };
    // The steps build on each other, so their order matters. After the insert P1 A1 costs (5 * 2 +
    // 15 * 4) / 20 = 3.5 and P2 A1 costs (4 * 1 + 6 * 3) / 10 = 2.2. Adding the line number to
    // each price gives 5.25 and 6.8, the swap exchanges these two, and doubling the units leaves
    // them alone. P1 A2 stays at 0 throughout, as its one line belongs to journal 1.
    const Step steps[] = {
        {"six lines in one insert",
            "INSERT INTO DiarioMovProductosLin (Empresa, CodDiario, Numero, Linea, Tipo, Producto, Almacen, "
            "NumeroSerie,"
            " FechaCaducidad, Unidades, Cantidad, PrecioNeto) VALUES (1, 0, 1, 1, 0, 'P1', 'A1', NULL, NULL, 5, 5, 2),"
            " (1, 0, 1, 2, 0, 'P1', 'A1', NULL, NULL, 15, 15, 4), (1, 0, 1, 3, 1, 'P1', 'A1', NULL, NULL, 3, 3, 9),"
            " (1, 0, 1, 4, 0, 'P2', 'A1', 'L1', '2025-01-31', 4, 4, 1), (1, 0, 1, 5, 0, 'P2', 'A1', 'L1', '2025-01-31',"
            " 6, 6, 3), (1, 1, 1, 1, 0, 'P1', 'A2', NULL, NULL, 1, 1, 7)"},
        {"every entry's price at once", "UPDATE DiarioMovProductosLin SET PrecioNeto = PrecioNeto + Linea"},
        {"products swapped",
            "UPDATE DiarioMovProductosLin SET Producto = CASE Producto WHEN 'P1' THEN 'P2' ELSE"
            " 'P1' END WHERE CodDiario = 0"},
        {"units doubled", "UPDATE DiarioMovProductosLin SET Unidades = Unidades * 2, Cantidad = Cantidad * 2"},
        {"an exit turned into an entry", "UPDATE DiarioMovProductosLin SET Tipo = 0 WHERE Tipo = 1"},
        // Codes differing only in case are one product and warehouse, as the GROUP BY counts them.
        {"the same codes in other case",
            "INSERT INTO DiarioMovProductosLin (Empresa, CodDiario, Numero, Linea, Tipo, Producto, Almacen, Unidades,"
            " Cantidad, PrecioNeto) VALUES (1, 0, 1, 6, 0, 'p1', 'a1', 3, 3, 5), (1, 0, 1, 7, 0, 'P1', 'a1', 2, 2, 1)"},
        {"one product's lines deleted", "DELETE FROM DiarioMovProductosLin WHERE Producto = 'P2'"},
        {"every line deleted", "DELETE FROM DiarioMovProductosLin"},
    };
    // The checks run after each step, so a failure names the first statement that broke the mirror
    // and not just the end result.
    for (const Step &step : steps) {
        run(db, QString::fromLatin1(step.sql));
        EXPECT_EQ(test::StockMirrorDifferences(db, QStringLiteral("0, 1"), mirror), QStringList()) << step.name;
        // EXCEPT finds only rows missing from its right side, so it runs in both directions and
        // the two counts are added. It also treats nulls as equal, which an ordinary comparison
        // would not; the expiry date is null on many of these lines.
        EXPECT_EQ(column(QStringLiteral("SELECT (SELECT COUNT(*) FROM (SELECT * FROM VistaProductosStocks EXCEPT ")
                      + groupBy + QStringLiteral(") a) + (SELECT COUNT(*) FROM (") + groupBy
                      + QStringLiteral(" EXCEPT SELECT * FROM VistaProductosStocks) b)")),
            QStringList {QStringLiteral("0")})
            << step.name;
        // Counts the stock rows whose cost differs from the recomputed one. With the other-case
        // codes added, P1 A1 should hold (8 * 5 + 12 * 8 + 3 * 5 + 2 * 1) / 25 = 153 / 25 = 6.12,
        // which fails if p1 and a1 were kept apart.
        EXPECT_EQ(column(costs), QStringList {QStringLiteral("0")}) << step.name;
        EXPECT_EQ(test::StockRowDifferences(db), QStringList()) << step.name;
    }
    // Once the last line is gone the view must hold no group at all, not groups whose sums are
    // zero.
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM VistaProductosStocks")), QStringList {QStringLiteral("0")});
    // Three rows stay, one for each product and warehouse that ever had a movement. The lines
    // written as p1 and a1 added no row of their own.
    EXPECT_EQ(column(QStringLiteral("SELECT Producto || ' ' || Almacen || ' ' || CosteMedio FROM ProductosStocks"
                                    " ORDER BY 1")),
        (QStringList {QStringLiteral("P1 A1 0.0000"), QStringLiteral("P1 A2 0.0000"), QStringLiteral("P2 A1 0.0000")}));
}

// Random line and header changes from two sessions, some rolled back: after
// each transaction the movements equal the mirror of the committed lines.
TEST_F(JournalMovementsTest, MovementsMirrorTheCommittedLines)
{
    // Two named connections, so consecutive transactions can come from different sessions. They
    // take turns and do not overlap: each transaction ends before the next begins.
    QSqlDatabase sessions[2] = {s_db->connection(QStringLiteral("a")), s_db->connection(QStringLiteral("b"))};
    // A fixed seed repeats the same run each time, so a failing step number can be reproduced.
    // Adding, removing or reordering a pick changes all that follows.
    std::mt19937 random(30);
    // Gives 0 to n - 1, and n must be above zero. The plain remainder keeps the sequence the same
    // on all platforms, which the standard library's distributions do not promise.
    auto pick = [&random](int n) { return int(random() % unsigned(n)); };
    const QStringList products {QStringLiteral("P1"), QStringLiteral("P2"), QStringLiteral("P3")};
    const QStringList warehouses {QStringLiteral("A1"), QStringLiteral("A2")};

    // The model of what is committed: header dates, lines, and each product and warehouse that has
    // had a movement. It changes only after a successful commit.
    std::map<HeaderKey, QDateTime> headers;
    std::map<LineKey, Line> lines;
    std::set<QString> stockRows;
    // Numbers 1 to 3 start with a header in both journals. The loop below also picks number 4, so
    // lines without a header occur from the start.
    for (int cod = 0; cod < 2; ++cod)
        for (int num = 1; num <= 3; ++num) {
            addHeader(sessions[0], cod, num, num);
            headers[{cod, num}] = day(num);
        }

    for (int step = 0; step < 200; ++step) {
        QSqlDatabase db = sessions[pick(2)];
        ASSERT_TRUE(db.transaction());
        // Changes are tried on copies, so a rollback needs no undoing: the copies are simply
        // dropped.
        auto newHeaders = headers;
        auto newLines = lines;
        auto newStockRows = stockRows;
        const int changes = 1 + pick(3);
        for (int c = 0; c < changes; ++c) {
            // The braces evaluate their picks from left to right, which keeps the random sequence
            // fixed. The line key reuses the journal and number of h, so header changes often hit
            // documents that have lines.
            const HeaderKey h {pick(2), 1 + pick(4)};
            const LineKey k {h.first, h.second, 1 + pick(4)};
            // Units run from -10 to 10, so returns and lines of zero units are covered too; a line
            // of zero units still has a movement.
            const Line l {pick(2), products[pick(3)], warehouses[pick(2)], pick(21) - 10};
            switch (pick(6)) {
            case 0:
            case 1:
                // Looks in the working copy, not in the committed model, because an earlier change
                // of the same transaction may have added or deleted this line.
                if (newLines.count(k))
                    updateLine(db, k, l);
                else
                    addLine(db, k, l);
                newLines[k] = l;
                // Pairs are added and never removed, even when the line moves elsewhere or is
                // deleted, because a stock row outlives its movements.
                newStockRows.insert(l.producto + QLatin1Char(' ') + l.almacen);
                break;
            // The line may not exist. Then the statement deletes no row and the erase does
            // nothing, so both sides still agree.
            case 2:
                run(db,
                    QStringLiteral(
                        "DELETE FROM DiarioMovProductosLin WHERE Empresa = 1 AND CodDiario = ? AND Numero = ?"
                        " AND Linea = ?"),
                    {std::get<0>(k), std::get<1>(k), std::get<2>(k)});
                newLines.erase(k);
                break;
            case 3:
                if (newHeaders.count(h)) {
                    const QDateTime d = day(pick(60));
                    run(db,
                        QStringLiteral("UPDATE DiarioMovProductosCab SET Fecha = ? WHERE Empresa = 1 AND CodDiario = ? "
                                       "AND Numero = ?"),
                        {d, h.first, h.second});
                    newHeaders[h] = d;
                }
                break;
            case 4:
                // A header delete leaves its lines behind (no cascade) without movements.
                if (newHeaders.count(h)) {
                    run(db,
                        QStringLiteral(
                            "DELETE FROM DiarioMovProductosCab WHERE Empresa = 1 AND CodDiario = ? AND Numero = ?"),
                        {h.first, h.second});
                    // The lines go in the same transaction. Left behind, they would have no
                    // movement, while the model would expect one with a dash for its date.
                    run(db,
                        QStringLiteral(
                            "DELETE FROM DiarioMovProductosLin WHERE Empresa = 1 AND CodDiario = ? AND Numero = ?"),
                        {h.first, h.second});
                    newHeaders.erase(h);
                    // Erasing from a map invalidates only the erased iterator, so the loop goes on
                    // from the one that erase returns.
                    for (auto it = newLines.begin(); it != newLines.end();)
                        it = std::get<0>(it->first) == h.first && std::get<1>(it->first) == h.second
                            ? newLines.erase(it)
                            : std::next(it);
                }
                break;
            default:
                // A header may arrive after its lines. Their movements, undated until then, must
                // take its date, and the model gets this without extra work because dates are
                // looked up when the texts are built.
                if (!newHeaders.count(h)) {
                    const int d = pick(60);
                    addHeader(db, h.first, h.second, d);
                    newHeaders[h] = day(d);
                }
                break;
            }
        }
        // About one transaction in four is undone. Its movements and any stock rows it created
        // must disappear with it, so the model stays as it was.
        if (pick(4) == 0) {
            ASSERT_TRUE(db.rollback());
        } else {
            ASSERT_TRUE(db.commit());
            headers = newHeaders;
            lines = newLines;
            stockRows = newStockRows;
        }

        QStringList mirror;
        for (const auto &[k, l] : lines) {
            // A line whose header is not in the model is still expected to have a movement, with a
            // dash in place of the date.
            auto h = headers.find({std::get<0>(k), std::get<1>(k)});
            mirror << expected(k, h == headers.end() ? nullptr : &h->second, l);
        }
        // Both lists are sorted here, by the same rule. The model runs in key order and the query
        // in the database's collation, so neither order can be relied on to match the other.
        mirror.sort();
        QStringList actual = movements();
        actual.sort();
        // An assertion, because each step builds on the last: after the first difference the later
        // ones would say nothing new.
        ASSERT_EQ(actual, mirror) << "after step " << step;
        ASSERT_EQ(test::StockRowDifferences(s_db->connection()), QStringList()) << "after step " << step;
        // The same through the shared check, over every column a movement copies.
        ASSERT_EQ(
            test::StockMirrorDifferences(s_db->connection(), QStringLiteral("0, 1"),
                QStringLiteral(
                    "SELECT l.Empresa, l.CodDiario AS Origen, l.Numero::text AS Documento, l.Linea AS"
                    " DocumentoLin, NULL::timestamp AS FechaActualizado, c.Fecha, l.Tipo, l.Producto, l.Almacen,"
                    " COALESCE(l.Atributo1, '') AS Atributo1, COALESCE(l.Atributo2, '') AS Atributo2,"
                    " COALESCE(l.Atributo3, '') AS Atributo3, COALESCE(l.UnidadMedida, '') AS UnidadMedida,"
                    " COALESCE(l.NumeroSerie, '') AS NumeroSerie, l.FechaCaducidad, COALESCE(l.Unidades, 0) AS"
                    " Unidades, COALESCE(l.Cantidad, 0) AS Cantidad, COALESCE(l.Importe, 0) AS Importe,"
                    " NULL::varchar AS Proyecto FROM DiarioMovProductosLin l LEFT JOIN"
                    " DiarioMovProductosCab c ON c.Empresa = l.Empresa AND c.CodDiario = l.CodDiario AND"
                    " c.Numero = l.Numero WHERE COALESCE(l.Producto, '') <> '' AND COALESCE(l.Almacen, '') <> ''")),
            QStringList())
            << "after step " << step;
        // The stock summary equals a fresh GROUP BY over the movements.
        const QString groupBy = QStringLiteral(
            "SELECT Empresa, Almacen, Producto, Atributo1, Atributo2, Atributo3, UnidadMedida, NumeroSerie,"
            " FechaCaducidad, Tipo, SUM(Unidades) AS Unidades, SUM(Cantidad) AS Cantidad, COUNT(*) AS NumMovi FROM"
            " Movimientos GROUP BY Empresa, Almacen, Producto, Atributo1, Atributo2, Atributo3, UnidadMedida,"
            " NumeroSerie, FechaCaducidad, Tipo");
        // Rows found on just one side, counted in both directions; zero means that the view and
        // the fresh grouping are equal.
        ASSERT_EQ(column(QStringLiteral("SELECT (SELECT COUNT(*) FROM (SELECT * FROM VistaProductosStocks EXCEPT ")
                      + groupBy + QStringLiteral(") a) + (SELECT COUNT(*) FROM (") + groupBy
                      + QStringLiteral(" EXCEPT SELECT * FROM VistaProductosStocks) b)")),
            QStringList {QStringLiteral("0")})
            << "after step " << step;
        QStringList rows(stockRows.begin(), stockRows.end());
        rows.sort();
        // Checks the set of stock rows exactly: a missing pair fails, and so does one left by a
        // transaction that was rolled back.
        QStringList actualRows = column(QStringLiteral("SELECT Producto || ' ' || Almacen FROM ProductosStocks"));
        actualRows.sort();
        ASSERT_EQ(actualRows, rows) << "after step " << step;
    }
}

} // namespace
} // namespace talvo
