// The pending-orders receiving window offscreen: its rows, which columns
// may be typed in, and that closing without OK writes nothing.
#include <QPointer>
#include <QTimer>

#include "framework/forms/data/fwMemData.h"
#include "framework/forms/ui/fwDBGrids.h"
#include "framework/forms/ui/fwGrids.h"
#include "platform/dataset/core/DataSet.h"
#include "purchases/ui/PurchaseWindows.h"
#include "purchases/ui/kvPV302P.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/support/DeferredSteps.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/PurchaseBuilders.h"

namespace talvo::purchases {
namespace {

// The suite database holds one supplier and one purchase order with two lines, the second of them
// in warehouse Norte. The test opens the window modally for warehouse Central and looks at it from
// a timer callback that runs inside the modal loop. That callback copies what it sees into locals
// of the test and cancels the window, so the assertions run only once the modal call has returned.
class PendingOrdersWindowTest : public test::AreaWindowTest<PendingOrdersWindowTest, RegisterPurchaseWindows> {
protected:
    static void SetUpTestSuite()
    {
        OpenAreaDatabase(QStringLiteral("purchase_pending_orders_window"));
        test::writeSupplier(*s_db, {});
        test::FxPurchaseHeader order;
        order.kind = test::FxPurchaseKind::Order;
        order.numero = QStringLiteral("P-1");
        test::FxPurchaseLine first;
        first.linea = 10000;
        first.unidades = QStringLiteral("10");
        test::FxPurchaseLine other;
        other.linea = 20000;
        // The test asks for Central and expects one row of the two, so this line is the one the
        // window has to leave out.
        other.almacen = QStringLiteral("Norte");
        test::writePurchaseDocument(*s_db, order, {first, other});
    }
};

TEST_F(PendingOrdersWindowTest, ListsTheWarehousesPendingLinesAndOpensOnlyTheReceivedColumns)
{
    auto *w = static_cast<TkvPV302P *>(CreateModule(QStringLiteral("TkvPV302P")));
    w->Link()->KeyValue = QVariantList {QString(), 1, QStringLiteral("Central"), QString()};
    QPointer<TkvPV302P> guard(w);
    int rows = -1;
    QStringList editable;
    {
        const test::DeferredContext scope = test::NewDeferredContext();
        // Queued before the modal call because that call blocks until the window closes. The scope
        // object is the timer's context, so a callback still pending when the scope ends is
        // dropped and cannot write to the locals it captures by reference.
        QTimer::singleShot(0, scope.get(), [guard, &rows, &editable] {
            if (!guard)
                return;
            rows = guard->Receipt()->Rows()->RecordCount();
            if (TfwDBGrid *grid = guard->Grid()) {
                for (int i = 0; i < grid->ColumnCount(); ++i) {
                    if (!grid->ColumnAt(i)->ReadOnly())
                        editable << grid->ColumnAt(i)->FieldName();
                }
            }
            // Without this the modal call would not return.
            guard->CloseWithResult(mrCancel);
        });
        EXPECT_EQ(w->ShowModuleModal(), mrCancel);
    }
    ASSERT_TRUE(guard);
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Productos en Pedidos Pendientes"));
    EXPECT_EQ(rows, 1);
    // An empty list would let the loop below pass without checking a column.
    EXPECT_FALSE(editable.isEmpty());
    for (const QString &name : editable)
        EXPECT_TRUE(TPendingOrderReceipt::EditableFields.contains(name)) << name.toStdString();
    EXPECT_TRUE(w->Numero().isEmpty());
    w->Free();
    test::settle();
}

} // namespace
} // namespace talvo::purchases
