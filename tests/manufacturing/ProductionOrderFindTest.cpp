// The order finders' simple search on the server: blanks as wildcards, every
// other typed character as itself, quotes kept inside the literal.
#include <gtest/gtest.h>

#include <QSet>

#include "framework/data/fwDBQuery.h"
#include "manufacturing/kvPR511.h"
#include "platform/dataset/core/DataSet.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/ProductionBuilders.h"
#include "tests/support/QueryRows.h"

namespace talvo {
namespace {

// The orders are written once for the suite and the tests just read them, so the tests do not
// depend on the order they run in. A new order added here can change the expected sets of several
// tests at once.
class ProductionOrderFindTest : public test::DataConnectionTest<ProductionOrderFindTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("production_order_find"));
        test::TestDatabase &db = *s_db;
        test::clearProductionOrders(db);
        // Number, description, comment, kit description of each order.
        const struct {
            const char *number;
            const char *description;
            const char *comment;
            const char *kitDescription;
        } orders[] = {
            {"OP1", "CAJA 0,5 KG 12U", "", ""},
            {"OP2", "CAJA 0,5 KG 6U", "", ""},
            {"OP3", "", "lote 50% rebajado", ""},
            {"OP4", "", "lote 50 rebajado", ""},
            {"OP5", "", "", "TUBO_A"},
            {"OP6", "", "", "TUBOXA"},
            {"OP7", "L'ORÉAL", "", ""},
            {"OP8", "[X] marca", "", ""},
            {"OP9", "X marca", "", ""},
        };
        // Most orders come in near pairs, so a typed character taken as a pattern would find one
        // order too many: "50% rebajado" against "50 rebajado", TUBO_A against TUBOXA, "[X] marca"
        // against "X marca".
        for (const auto &o : orders) {
            test::writeProductionOrder(db, {.number = QString::fromLatin1(o.number), .kit = QString()});
            // Values go in as parameters, so the quote in L'ORÉAL needs no escaping, and fromUtf8
            // keeps its accented letter.
            testsupport::QueryRowsWith(db.connection(),
                QStringLiteral("UPDATE OrdenesProduccionCab SET Descripcion = ?, Comentario = ?,"
                               " DescripcionConjunto = ? WHERE Empresa = 1 AND Numero = ?"),
                {QString::fromUtf8(o.description), QString::fromUtf8(o.comment), QString::fromUtf8(o.kitDescription),
                    QString::fromLatin1(o.number)});
        }
        // Another company's order never shows.
        test::writeProductionOrder(db, {.company = 2, .number = QStringLiteral("OP1"), .kit = QString()});
    }

    // Runs the condition on the server and gives the numbers as a set, so row order does not
    // matter. The typed text must hold more than blanks: those give an empty condition, and "AND
    // ()" is not valid SQL.
    QSet<QString> found(TProductionOrderFindKind kind, const QString &typed)
    {
        const QString condition = ProductionOrderSearchCondition(kind, typed);
        TfwQuery q;
        q.SetDBConnection(m_conn.get());
        // The parentheses keep an OR inside the condition from reaching past the company test;
        // without them company 2's OP1 could match too.
        q.SetSQLText(
            QStringLiteral("SELECT Numero FROM OrdenesProduccionCab WHERE Empresa = 1 AND (") + condition + u')');
        q.Open();
        QSet<QString> numbers;
        for (q.First(); !q.Eof(); q.Next())
            numbers << q.FieldByName(QStringLiteral("Numero"))->AsString();
        return numbers;
    }
};

TEST_F(ProductionOrderFindTest, BlanksMatchAnythingAndTypedCharactersOnlyThemselves)
{
    const struct {
        const char *typed;
        QSet<QString> numbers;
    } cases[] = {
        {"caja 12", {"OP1"}},
        {"  caja  ", {"OP1", "OP2"}},
        {"50%", {"OP3"}},
        {"tubo_a", {"OP5"}},
        {"l'or", {"OP7"}},
        {"'", {"OP7"}},
        {"[x]", {"OP8"}},
        {"x] marca", {"OP8"}},
        {"op9", {"OP9"}},
        {"' OR '1'='1", {}},
        {"caja*6", {"OP2"}},
    };
    // "caja 12" finds OP1 because 12 comes somewhere after CAJA, while OP2 has no 12. "caja*6"
    // finds OP2, so a star spans text as a blank does. "op9" and "l'or" show that case is ignored.
    // "' OR '1'='1" finds nothing; if its first quote closed the literal, the rest would be read
    // as SQL.
    for (const auto &c : cases)
        EXPECT_EQ(found(TProductionOrderFindKind::All, QString::fromUtf8(c.typed)), c.numbers) << c.typed;
}

// The launched orders' finder does not look at the kit.
TEST_F(ProductionOrderFindTest, LaunchedFinderSearchesNumberDescriptionAndComment)
{
    // OP5 and OP6 hold "tubo" in the kit description alone, so an empty set proves that column is
    // left out.
    EXPECT_EQ(found(TProductionOrderFindKind::Launched, QStringLiteral("tubo")), QSet<QString>());
    EXPECT_EQ(found(TProductionOrderFindKind::Launched, QStringLiteral("rebajado")),
        (QSet<QString> {QStringLiteral("OP3"), QStringLiteral("OP4")}));
    // Blanks alone give no condition at all, so a caller has to leave the clause out.
    EXPECT_TRUE(ProductionOrderSearchCondition(TProductionOrderFindKind::All, QStringLiteral("   ")).isEmpty());
}

} // namespace
} // namespace talvo
