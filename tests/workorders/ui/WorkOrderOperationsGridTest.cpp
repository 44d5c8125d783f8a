// The operations grid "Lista" embedded in the work-order card offscreen: it
// shows the card's operation lines only, the card drives it through its
// interface ("Insertar" with the grid focused), and a task products still
// carry is not deleted.
#include <QAction>
#include <QApplication>

#include "framework/forms/ui/fwDBGrids.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwModules.h"
#include "platform/dataset/core/DataSet.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/support/WorkshopBuilders.h"
#include "tests/support/WorkshopOperationBuilders.h"
#include "workorders/OperationLines.h"
#include "workorders/dmOT.h"
#include "workorders/kvOT002Base.h"
#include "workorders/ui/WorkordersArea.h"
#include "workorders/ui/kvOT002.h"
#include "workorders/ui/kvOT002O.h"

namespace talvo::workorders {
namespace {

class WorkOrderOperationsGridTest : public test::AreaWindowTest<WorkOrderOperationsGridTest, RegisterArea> {
protected:
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("workorder_operations_ui")); }
    void SetUp() override
    {
        test::AreaWindowTest<WorkOrderOperationsGridTest, RegisterArea>::SetUp();
        test::clearWorkshop(*s_db);
        test::writeWorkOrder(*s_db,
            {.number = QStringLiteral("OT-1"),
                .lines = {{.kind = 0, .line = 10000, .description = QStringLiteral("Frenos"), .task = 1},
                    {.kind = 0, .line = 20000, .description = QStringLiteral("Aceite"), .task = 2},
                    {.kind = 1, .line = 10000, .code = QStringLiteral("P1"), .task = 1}}});
    }
    // The card on OT-1 and its embedded operations grid.
    TkvOT002O *openGrid(TkvOT002 *&card)
    {
        card = open<TkvOT002>(QStringLiteral("TkvOT002"), QVariantList {2, QStringLiteral("OT-1")});
        for (TfwModuleForm *m : card->DockModules())
            if (auto *grid = qobject_cast<TkvOT002O *>(m))
                return grid;
        return nullptr;
    }
};

TEST_F(WorkOrderOperationsGridTest, TheCardEmbedsTheOperationLines)
{
    TkvOT002 *card = nullptr;
    TkvOT002O *grid = openGrid(card);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->Lines(), card->Controller()->Operations()) << "the card's own line set";
    EXPECT_EQ(grid->Lines()->DataSet()->RecordCount(), 2) << "operations only";
    ASSERT_EQ(card->OperationLines().size(), 1);
    EXPECT_EQ(card->OperationLines().first(), grid->Rules());
    EXPECT_EQ(grid->ModuleCaption(), QStringLiteral("Lista"));

    // "Insertar" goes to the grid that holds the focus: a line before the
    // current one, numbered between it and the one before.
    grid->Lines()->DataSet()->Last();
    QApplication::setActiveWindow(card->window());
    grid->Grid()->setFocus();
    test::settle();
    ASSERT_TRUE(grid->Rules()->HasGridFocus());
    QAction *insert = card->Command(QStringLiteral("Líneas/Insertar"));
    ASSERT_NE(insert, nullptr);
    insert->trigger();
    EXPECT_EQ(grid->Lines()->Linea->AsInteger(), 15000);
    EXPECT_EQ(grid->Lines()->Tarea->AsInteger(), 3);
    EXPECT_EQ(grid->Lines()->DataSet()->RecordCount(), 3);

    // The task of the first line is carried by a product line.
    grid->Lines()->DataSet()->First();
    try {
        grid->Lines()->Delete();
        ADD_FAILURE() << "deleted a task with products";
    } catch (const MessageError &e) {
        EXPECT_EQ(e.message(), TOTOperationLines::TaskDeleteText(1));
    }
    EXPECT_EQ(test::readWorkOrderLines(*s_db, 2, QStringLiteral("OT-1")).size(), 4);
    card->Free();
}

} // namespace
} // namespace talvo::workorders
