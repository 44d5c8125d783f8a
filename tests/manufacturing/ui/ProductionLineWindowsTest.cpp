// The consumption and output grids offscreen: opened by class name on an
// order, their captions, columns, menus and the wiring of their commands to
// the order's line rules and to the windows they open.
#include <QMenu>
#include <QPointer>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/forms/ui/fwDBGrids.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/util/fwModuleOpener.h"
#include "manufacturing/kvPR550C.h"
#include "manufacturing/kvPR550E.h"
#include "manufacturing/ui/ManufacturingArea.h"
#include "manufacturing/ui/kvPR550C.h"
#include "manufacturing/ui/kvPR550E.h"
#include "platform/dataset/core/DataSet.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/support/ProductionBuilders.h"
#include "tests/support/SummaryCheck.h"
#include "tests/manufacturing/ui/WindowLooks.h"

namespace talvo::manufacturing {
namespace {

// Opens the consumption and output grids on a freshly written order and checks their layout, their
// menus and what their commands do. The products last for the whole suite; the order and its lines
// are rewritten before each test. Requests to open another window go to a recorder that replaces
// the module opener for the length of a test, so they can be compared as text. Some calls go
// through the line interfaces instead of the windows, to check that both lead to the same lines.
class ProductionLineWindowsTest : public test::AreaWindowTest<ProductionLineWindowsTest, RegisterArea> {
protected:
    static void SetUpTestSuite()
    {
        OpenAreaDatabase(QStringLiteral("production_line_windows"));
        for (const char *code : {"KIT", "A", "B"})
            test::writeProductionProduct(*s_db, {.code = QString::fromLatin1(code)});
    }
    void SetUp() override
    {
        test::AreaWindowTest<ProductionLineWindowsTest, RegisterArea>::SetUp();
        test::clearProductionOrders(*s_db);
        test::writeProductionOrder(*s_db, {.number = QStringLiteral("OP1"), .state = 1});
        test::writeConsumptionLine(*s_db, QStringLiteral("OP1"), {.line = 10000, .product = "A", .needed = "2"});
        test::writeConsumptionLine(*s_db, QStringLiteral("OP1"), {.line = 20000, .product = "B", .needed = "1"});
        test::writeOutputLine(*s_db, QStringLiteral("OP1"), {.line = 100000, .product = "KIT", .needed = "1"});
        // Records the class name and the first key value, as in "TkvGN014P PREP*", and returns an
        // empty result without opening anything. The replaced opener is kept so that TearDown can
        // put it back.
        m_previousOpener = SetModuleWindowOpener([this](const QString &className, const QVariant &key, bool) {
            m_opened << className + u' ' + KeyValues(key).first().toString();
            return QVariant();
        });
    }
    void TearDown() override
    {
        // The recorder captures this fixture, so it must be taken out before the fixture is
        // destroyed; a later request would otherwise write to a dead object.
        SetModuleWindowOpener(m_previousOpener);
        test::AreaWindowTest<ProductionLineWindowsTest, RegisterArea>::TearDown();
    }

    QStringList m_opened;
    TfwModuleWindowOpener m_previousOpener;
};

TEST_F(ProductionLineWindowsTest, TheConsumptionGridShowsTheOrdersLinesWithItsColumnsAndProductMenu)
{
    QPointer<TkvPR550C> w = open<TkvPR550C>(QStringLiteral("TkvPR550C"), QStringLiteral("OP1"));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Consumo"));
    EXPECT_EQ(test::ColumnValues(w->Consumption()->Lines()->DataSet(), QStringLiteral("Producto")),
        (QStringList {QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_EQ(test::VisibleColumns(w),
        (QStringList {QStringLiteral("Producto"), QStringLiteral("Descripcion"), QStringLiteral("Almacen"),
            QStringLiteral("CantNecesaria"), QStringLiteral("CantConsumida"), QStringLiteral("Fecha"),
            QStringLiteral("NumeroSerie"), QStringLiteral("FechaCaducidad"), QStringLiteral("Comentario")}));
    // A grid panel may have no view bar at all; if it has one, it must be hidden.
    if (TfwViewBar *bar = w->GridPanel()->ViewBar()) {
        EXPECT_TRUE(bar->isHidden());
    }

    // The menu belongs to the product field's annex, not to the window, so it is looked up through
    // the field.
    auto *popup = qobject_cast<QMenu *>(FieldAnnexOf(w->Consumption()->Lines()->Producto)->PopupMenu);
    ASSERT_TRUE(popup);
    EXPECT_EQ(test::MenuTexts(popup),
        (QStringList {QStringLiteral("Ficha"), QStringLiteral("Explorar"), QStringLiteral("-"),
            QStringLiteral("Extracto"), QStringLiteral("-"), QStringLiteral("Componentes"), QStringLiteral("-"),
            QStringLiteral("Stocks"), QStringLiteral("-"), QStringLiteral("Histórico")}));
    // The default action is checked apart from the texts because it is not the first entry.
    EXPECT_EQ(popup->defaultAction()->text(), QStringLiteral("Stocks"));

    // The controller's interface reaches the grid's command through its rules.
    IpcProductionConsumption *lines = w->Consumption();
    ASSERT_TRUE(w->Consumption()->Lines()->DataSet()->Locate(QStringLiteral("Linea"), 10000));
    lines->AssignLine();
    EXPECT_EQ(w->Consumption()->Lines()->Linea->AsInteger(), 20000);
    // Reads the table by SQL, so the quantity must have been written and not just be held in the
    // grid's dataset.
    EXPECT_EQ(
        test::FirstColumn(s_db->connection(),
            QStringLiteral("SELECT CantConsumida FROM OrdenesProduccionCon WHERE Numero = 'OP1' AND Linea = 10000")),
        QStringList {QStringLiteral("2")});
}

TEST_F(ProductionLineWindowsTest, PreparationModeSetThroughTheLinesInterfaceLocksTheGridAndPicksFilteredWarehouses)
{
    QPointer<TkvPR550C> w = open<TkvPR550C>(QStringLiteral("TkvPR550C"), QStringLiteral("OP1"));
    ASSERT_TRUE(w);
    IpcProductionLines *lines = w->Consumption();
    // This filter is what the warehouse button later passes on as the key of the window it asks
    // for.
    w->Consumption()->SetWarehouseFilter(QStringLiteral("PREP*"));
    lines->SetPreparationMode(true);
    EXPECT_FALSE(w->GridPanel()->AllowColumns);
    TfwFieldAnnex *almacen = FieldAnnexOf(w->Consumption()->Lines()->Almacen);
    // In preparation mode the warehouse field has no lookup list of its own; its button asks the
    // module opener for TkvGN014P with the filter instead.
    EXPECT_TRUE(almacen->LookupListClassName.isEmpty());
    almacen->ButtonClick();
    EXPECT_EQ(m_opened, QStringList {QStringLiteral("TkvGN014P PREP*")});
    // The needed quantity is closed to editing in this mode.
    EXPECT_EQ(FieldAnnexOf(w->Consumption()->Lines()->CantNecesaria)->EditRestriction, TfwEditRestriction::Never);
}

TEST_F(ProductionLineWindowsTest, TheOutputGridShowsItsLinesAndRefusesToDeleteAKitLine)
{
    QPointer<TkvPR550E> w = open<TkvPR550E>(QStringLiteral("TkvPR550E"), QStringLiteral("OP1"));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Resultado"));
    EXPECT_EQ(test::VisibleColumns(w),
        (QStringList {QStringLiteral("Cantidad"), QStringLiteral("CantidadRechazo"), QStringLiteral("Fecha"),
            QStringLiteral("Almacen"), QStringLiteral("Comentario"), QStringLiteral("Precio")}));
    EXPECT_EQ(w->Output()->Lines()->DataSet()->RecordCount(), 1);
    // The order's one output line is refused for deletion with EStop, which must reach the caller.
    EXPECT_THROW(w->Output()->Lines()->Delete(), EStop);
}

} // namespace
} // namespace talvo::manufacturing
