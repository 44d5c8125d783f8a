// A line table of another area keeps its movements with a row trigger calling
// talvo_stock_line_clear and talvo_stock_line_move: an update replaces
// exactly the line's own movement and a delete removes it, even when other
// lines share its document, its line number or (work-order loadings) all but
// its loading date.
#include <QSqlError>
#include <QSqlQuery>

#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/StockMirror.h"

namespace talvo {
namespace {

// Builds a small line table with its own trigger, changes it with plain SQL and compares the
// movements with what its rows call for. The suite's setup opens the database and creates the
// table, the trigger function and the trigger, in that order. The trigger's calls, the query in
// differences() and the table's columns describe the same mapping and must change together. The
// test then inserts lines with nearly equal keys and checks the whole mirror after each later
// statement, so a change that touches a neighbour's movement shows at once.
class LineMovementsTest : public test::DataDatabaseTest<LineMovementsTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("stock_line_moves"));
        run(QStringLiteral(
            "CREATE TABLE TestCargasLin (Empresa smallint NOT NULL, Documento varchar(20) COLLATE es_ci NOT NULL,"
            " Linea integer NOT NULL, FechaCarga timestamp(3), Fecha timestamp(3), Producto varchar(30) COLLATE"
            " es_ci, Almacen varchar(20) COLLATE es_ci, Unidades numeric(19,4), Proyecto varchar(20) COLLATE es_ci)"));
        // An update clears by the OLD key before it writes by the NEW one; clearing by NEW would
        // leave a movement behind when the document number changes. The amount is twice the units,
        // so a mix-up between the two would show. The NULL returned at the end has no effect in an
        // AFTER row trigger.
        run(QStringLiteral(
            "CREATE FUNCTION TestCargasLin_Movimientos() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
            " IF TG_OP IN ('UPDATE', 'DELETE') THEN"
            "   PERFORM talvo_stock_line_clear(OLD.Empresa, 8::smallint, OLD.Documento, OLD.Linea, OLD.FechaCarga);"
            " END IF;"
            " IF TG_OP IN ('INSERT', 'UPDATE') THEN"
            "   PERFORM talvo_stock_line_move(NEW.Empresa, 8::smallint, NEW.Documento, NEW.Linea, NEW.FechaCarga,"
            "     NEW.Fecha, 0::smallint, NEW.Producto, NEW.Almacen, NULL, NULL, NULL, NULL, NULL, NULL,"
            "     NEW.Unidades, NEW.Unidades, 0, NULL, NEW.Unidades * 2, NEW.Proyecto);"
            " END IF;"
            " RETURN NULL; END $$"));
        run(QStringLiteral("CREATE TRIGGER TestCargasLin_Movimientos AFTER INSERT OR UPDATE OR DELETE ON TestCargasLin"
                           " FOR EACH ROW EXECUTE FUNCTION TestCargasLin_Movimientos()"));
    }

    // A failed statement ends only this helper, not its caller; the message carries the SQL so the
    // failing step can be found.
    static void run(const QString &sql)
    {
        QSqlQuery q(s_db->connection());
        ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString() << " in " << sql.toStdString();
    }

    // Counts movements of all companies and origins, so stray ones outside this table's mirror are
    // noticed too.
    static int movementCount()
    {
        QSqlQuery q(s_db->connection());
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*) FROM Movimientos")) && q.next());
        return q.value(0).toInt();
    }

    // States in SQL what the trigger should have written, under origin 8, the value the trigger
    // passes. An empty project counts as null, and rows lacking a product or warehouse are left
    // out.
    static QStringList differences()
    {
        return test::StockMirrorDifferences(s_db->connection(), QStringLiteral("8"),
            QStringLiteral(
                "SELECT Empresa, 8 AS Origen, Documento, Linea AS DocumentoLin,"
                " FechaCarga AS FechaActualizado, Fecha, 0 AS Tipo, Producto, Almacen, '' AS Atributo1,"
                " '' AS Atributo2, '' AS Atributo3, '' AS UnidadMedida, '' AS NumeroSerie,"
                " NULL::timestamp AS FechaCaducidad, Unidades, Unidades AS Cantidad, Unidades * 2 AS Importe,"
                " NULLIF(Proyecto, '') AS Proyecto FROM TestCargasLin"
                " WHERE COALESCE(Producto, '') <> '' AND COALESCE(Almacen, '') <> ''"));
    }
};

TEST_F(LineMovementsTest, EachLineKeepsExactlyItsOwnMovement)
{
    // Lines sharing a document, a line number, or document and line with
    // another loading date; one without warehouse moves nothing. The amount
    // and the project go with the movement.
    run(QStringLiteral("INSERT INTO TestCargasLin VALUES"
                       " (1, 'OT/7', 1, '2024-03-01', '2024-03-01', 'P1', 'A1', 2, NULL),"
                       " (1, 'OT/7', 1, '2024-03-02', '2024-03-02', 'P1', 'A1', 3, NULL),"
                       " (1, 'OT/7', 2, NULL, '2024-03-01', 'P2', 'A1', 4, NULL),"
                       " (1, 'OT/8', 1, NULL, '2024-03-05', 'P1', 'A2', 5, 'PRJ1'),"
                       " (2, 'OT/7', 1, '2024-03-01', '2024-03-01', 'P1', 'A1', 6, NULL),"
                       " (1, 'OT/9', 1, NULL, '2024-03-05', 'P3', '', 7, NULL)"));
    EXPECT_EQ(differences(), QStringList());
    // Six lines, less the one with an empty warehouse.
    EXPECT_EQ(movementCount(), 5);

    // Each step aims at a key that another line nearly shares. The first changes only the loading
    // of 2 March, so the one of 1 March must stay; the delete by loading date is limited to
    // company 1, so company 2 keeps its twin until the last step.
    const char *const steps[] = {
        "UPDATE TestCargasLin SET Unidades = 9, Almacen = 'A3' WHERE Empresa = 1 AND Documento = 'OT/7' AND Linea = 1"
        " AND FechaCarga = '2024-03-02'",
        "UPDATE TestCargasLin SET Unidades = 1 WHERE Documento = 'OT/8'",
        "UPDATE TestCargasLin SET Almacen = 'A1', Proyecto = 'PRJ2' WHERE Documento = 'OT/9'",
        "UPDATE TestCargasLin SET Producto = NULL WHERE Documento = 'OT/7' AND Linea = 2",
        "DELETE FROM TestCargasLin WHERE Empresa = 1 AND Documento = 'OT/7' AND FechaCarga = '2024-03-01'",
        "UPDATE TestCargasLin SET Documento = 'OT/10' WHERE Documento = 'OT/8'",
        "DELETE FROM TestCargasLin WHERE Empresa = 2",
    };
    for (const char *step : steps) {
        run(QString::fromLatin1(step));
        EXPECT_EQ(differences(), QStringList()) << step;
    }
    EXPECT_EQ(movementCount(), 3);
}

} // namespace
} // namespace talvo
