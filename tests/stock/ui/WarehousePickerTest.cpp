// The warehouse picker: active warehouses of the open company in code order,
// narrowed by a code filter, giving back the picked code.
#include "stock/ui/TkvGN014P.h"

#include <QSqlQuery>

#include "framework/data/fwDBQuery.h"
#include "tests/stock/ui/StockWindowTest.h"

namespace talvo {
namespace {

// Opens the warehouse picker modally with different keys and compares the listed rows and the
// returned code with a small fixture. The suite's database is filled once and the picker is
// expected only to read it, which a final row count confirms.
class WarehousePickerTest : public test::StockWindowTest<WarehousePickerTest> {
protected:
    static void SetUpTestSuite()
    {
        // SUR is inserted first so that the code order is really tested. BAJA is inactive and OTRA
        // belongs to company 2, so neither may appear.
        OpenStockDatabase(QStringLiteral("stock_ui_gn014p"),
            QStringLiteral("INSERT INTO Almacenes (Empresa, Codigo, Descripcion, Activo) VALUES"
                           " (1, 'SUR', 'Almacén Sur', 1), (1, 'CENTRAL', 'Central', 1),"
                           " (1, 'BAJA', 'Dado de baja', 0), (1, 'NORTE', 'Norte', 1),"
                           " (2, 'OTRA', 'Otra empresa', 1)"));
    }
};

TEST_F(WarehousePickerTest, ListsActiveWarehousesByKeyKindAndGivesThePickedCode)
{
    struct Case {
        const char *name;
        QVariant key;
        QStringList rows;
        QString picked; // the code of the second row, or of the first when alone
    };
    // In the code filter a star stands for any text and a bar separates alternatives: S*|C* keeps
    // SUR and CENTRAL and drops NORTE.
    const QList<Case> cases {
        {"no key", QVariant(),
            {QStringLiteral("CENTRAL|Central"), QStringLiteral("NORTE|Norte"), QStringLiteral("SUR|Almacén Sur")},
            QStringLiteral("NORTE")},
        {"empty filter", QString(),
            {QStringLiteral("CENTRAL|Central"), QStringLiteral("NORTE|Norte"), QStringLiteral("SUR|Almacén Sur")},
            QStringLiteral("NORTE")},
        {"code filter", QStringLiteral("S*|C*"), {QStringLiteral("CENTRAL|Central"), QStringLiteral("SUR|Almacén Sur")},
            QStringLiteral("SUR")},
        {"inactive code", QStringLiteral("BAJA"), {}, QString()},
        {"quote in the filter", QStringLiteral("x'; DELETE FROM Almacenes; --"), {}, QString()},
    };
    for (const Case &c : cases) {
        QStringList rows;
        const QVariant result = openModal(QStringLiteral("TkvGN014P"), c.key, [&](TfwModuleForm *form) {
            auto *picker = static_cast<TkvGN014P *>(form);
            rows = test::GridRows(picker->Grid());
            // Moving off the first row proves that the current row is returned, not simply the
            // first.
            if (rows.size() > 1)
                picker->Warehouses()->Next();
            picker->SelectRow();
            // With nothing to pick the window has to be closed here to end the modal loop.
            if (rows.isEmpty())
                picker->CloseModule();
        });
        EXPECT_EQ(rows, c.rows) << c.name;
        EXPECT_EQ(result.toString(), c.picked) << c.name;
    }
    QSqlQuery q(s_db->connection());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*) FROM Almacenes")) && q.next());
    // The quoted filter text was not run as SQL: the five rows remain.
    EXPECT_EQ(q.value(0).toInt(), 5);
}

} // namespace
} // namespace talvo
