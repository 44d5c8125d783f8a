// The work-order card offscreen with stand-ins for its two grids: both are
// embedded by the default design and reached by the card; a customer change
// on a saved order posts the header and reaches both grids; "Insertar" goes
// to the grid that has the focus; the header's delete asks the product grid
// first; the windows not there yet keep their commands off.
#include <gtest/gtest.h>

#include <QAction>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/forms/ui/fwModules.h"
#include "platform/dataset/core/DataSet.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/WorkOrderCardBuilders.h"
#include "tests/support/WorkshopBuilders.h"
#include "tests/support/WorkshopFindBuilders.h"
#include "workorders/dmOT.h"
#include "workorders/kvOT002Base.h"
#include "workorders/ui/WorkordersArea.h"
#include "workorders/ui/kvOT002.h"

namespace talvo::workorders {
namespace {

// What the stand-ins were asked, in order.
QStringList g_calls;

class FxProductGrid final : public TfwModuleForm, public IWorkOrderProductLines {
public:
    using TfwModuleForm::TfwModuleForm;
    static inline bool focused = false;
    // Set to true, it makes CheckNoLoadedProducts refuse, as a grid with loaded products would.
    static inline bool loaded = false;
    void SavePendingEdits() override { }
    bool HasGridFocus() const override { return focused; }
    // The call is recorded before the stop is raised, so the log shows the question even when the
    // answer is an exception.
    void CheckNoLoadedProducts() override
    {
        g_calls << QStringLiteral("P:cargados");
        if (loaded)
            RaiseStop(QStringLiteral("cargados"));
    }
    void SyncCustomerToInvoice() override { g_calls << QStringLiteral("P:cliente"); }
    void InsertLine() override { g_calls << QStringLiteral("P:insertar"); }
    void LoadPending(TWorkOrderLoadMode) override { g_calls << QStringLiteral("P:cargar"); }
    void CheckPendingToLoad() override { }
    void OpenProductCard() override { }
    void OpenProductExplorer() override { }
    void OpenProductExtract() override { }
    void MultiReferenceSearch() override { }
    void OpenProductStocks() override { }
    void OpenProductHistory() override { }
};

// Counterpart for the operation grid, with entries starting with "O:". Both write to the same
// list, so a test can also check which grid was asked first.
class FxOperationGrid final : public TfwModuleForm, public IWorkOrderOperationLines {
public:
    using TfwModuleForm::TfwModuleForm;
    static inline bool focused = false;
    void SavePendingEdits() override { }
    bool HasGridFocus() const override { return focused; }
    void PropagateInvoiceCustomer() override { g_calls << QStringLiteral("O:cliente"); }
    void InsertLineBefore() override { g_calls << QStringLiteral("O:insertar"); }
};

class WorkOrderCardWindowTest : public test::AreaWindowTest<WorkOrderCardWindowTest, RegisterArea> {
protected:
    static void SetUpTestSuite()
    {
        OpenAreaDatabase(QStringLiteral("workorder_card_window"));
        RegisterModuleClass<FxProductGrid>(QStringLiteral("TkvOT002P"));
        RegisterModuleClass<FxOperationGrid>(QStringLiteral("TkvOT002O"));
    }
    void SetUp() override
    {
        AreaWindowTest::SetUp();
        test::clearWorkshop(*s_db);
        test::writeWorkOrderType(*s_db, QStringLiteral("GEN"));
        // Customer 100 is the one on the order; 200 exists only as the target of the customer
        // change.
        test::writeCustomer(*s_db, {.code = 100, .name = QStringLiteral("Talleres Norte")});
        test::writeCustomer(*s_db, {.code = 200, .name = QStringLiteral("Flota Sur")});
        test::writeWorkOrder(*s_db, {.number = QStringLiteral("A-1"), .customer = 100});
        // These columns complete the header that writeWorkOrder stored. FraCliente starts at 100,
        // so finding 200 later proves the change was written.
        test::setWorkOrderColumns(*s_db, 2, QStringLiteral("A-1"),
            {{QStringLiteral("TipoOT"), QStringLiteral("GEN")}, {QStringLiteral("Serie"), 1},
                {QStringLiteral("GrupoContable"), QStringLiteral("TALLER")},
                {QStringLiteral("GrupoContableExpediente"), QStringLiteral("TALLER")},
                {QStringLiteral("FraCliente"), 100}, {QStringLiteral("FormaPago"), QStringLiteral("CONTADO")},
                {QStringLiteral("Entregado"), 0}});
        // The log and the flags are static and outlive a test; without this reset a focus or a
        // recorded call would leak into the next one.
        g_calls.clear();
        FxProductGrid::focused = false;
        FxOperationGrid::focused = false;
        FxProductGrid::loaded = false;
    }
    TkvOT002 *openCard() { return open<TkvOT002>(QStringLiteral("TkvOT002"), QVariantList {2, QStringLiteral("A-1")}); }
};

TEST_F(WorkOrderCardWindowTest, OpensWithBothGridsEmbeddedAndTheMissingWindowsOff)
{
    TkvOT002 *card = openCard();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->ModuleCaption(), QStringLiteral("Orden de Trabajo"));
    EXPECT_EQ(card->Controller()->Numero(), QStringLiteral("A-1"));
    EXPECT_EQ(card->ProductLines().size(), 1);
    EXPECT_EQ(card->OperationLines().size(), 1);
    struct Case {
        const char *command;
        bool enabled;
    };
    // Commands are addressed as "menu/entry" and must match the card's texts character for
    // character. "Albaranes" and "Retroceder" are off here because the order is still open;
    // WorkOrderCloseWindowTest sees them turn on after "Cerrar".
    const Case cases[] = {
        {"OT/Nueva", true},
        {"OT/Duplicar", true},
        {"OT/Totales...", true},
        {"OT/Imprimir OT...", true},
        {"OT/Imprimir Hoja Entrega...", true},
        {"OT/Cerrar", true},
        {"OT/Albaranes", false},
        {"OT/Retroceder", false},
        {"Líneas/Insertar", true},
        {"Productos/Cargar Lineas Pendinetes", true},
    };
    for (const Case &c : cases) {
        QAction *action = card->Command(QString::fromUtf8(c.command));
        ASSERT_NE(action, nullptr) << c.command;
        EXPECT_EQ(action->isEnabled(), c.enabled) << c.command;
    }
}

// The customer of a saved order changed (its question answered "Sí"): the
// header is stored at once and both grids put the new invoiced customer on
// their lines.
TEST_F(WorkOrderCardWindowTest, ACustomerChangeOnASavedOrderReachesBothGrids)
{
    TkvOT002 *card = openCard();
    ASSERT_NE(card, nullptr);
    TdcOTOrdenCab *h = card->Controller()->Header();
    // Queued before the edit, because the question is asked inside the assignment to VenCliente.
    boxes.answer(TfwScriptedMessages::result(mrYes));
    h->Edit();
    // This single assignment sets off the whole chain: the question, the call to each grid and the
    // storing of the header. The test never posts, so the Browse state below shows that the card
    // did.
    h->VenCliente->setAsInteger(200);
    EXPECT_EQ(boxes.texts().value(0), QStringLiteral("¿Confirma el cambio de Cliente para este documento?"));
    // The products are asked before the operations, and each grid exactly once.
    EXPECT_EQ(g_calls, (QStringList {"P:cliente", "O:cliente"}));
    EXPECT_EQ(h->State(), dataset::DataSetState::Browse);
    EXPECT_EQ(test::readWorkOrderHeaderRow(*s_db, 2, QStringLiteral("A-1")).value("fracliente").toInt(), 200);
}

TEST_F(WorkOrderCardWindowTest, InsertGoesToTheFocusedGridOnly)
{
    TkvOT002 *card = openCard();
    ASSERT_NE(card, nullptr);
    // Only the operation grid reports the focus. The list comparison is exact, so a call to the
    // product grid as well would fail it.
    FxOperationGrid::focused = true;
    card->Command(QStringLiteral("Líneas/Insertar"))->trigger();
    EXPECT_EQ(g_calls, QStringList {"O:insertar"});
}

// A product grid that finds loaded products stops the delete; the order
// stays.
TEST_F(WorkOrderCardWindowTest, TheHeaderDeleteAsksTheProductGridFirst)
{
    TkvOT002 *card = openCard();
    ASSERT_NE(card, nullptr);
    FxProductGrid::loaded = true;
    // The stop raised by the product grid has to come out of Delete unchanged; if it were
    // swallowed on the way, the delete could go on.
    EXPECT_THROW(card->Controller()->Header()->Delete(), EStop);
    EXPECT_EQ(g_calls, QStringList {"P:cargados"});
    // Counted in the database, so the order is known to have survived in storage and not just in
    // the open dataset.
    EXPECT_EQ(test::countWorkOrderHeaders(*s_db, 2, QStringLiteral("A-1")), 1);
}

} // namespace
} // namespace talvo::workorders
