// The production-order windows offscreen: the card's commands by state and
// right, the hour rows giving the order its person-hours and work dates,
// the first result dating the work, and the search returning an order.
#include <QAction>

#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwModules.h"
#include "goodsstorage/dmMFS.h"
#include "goodsstorage/kvMFSOrdenesProduccion.h"
#include "goodsstorage/ui/GoodsStorageArea.h"
#include "goodsstorage/ui/kvMF050.h"
#include "goodsstorage/ui/kvMF051.h"
#include "platform/dataset/core/DataSet.h"
#include "shell/core/SessionState.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/support/GoodsStorageBuilders.h"
#include "tests/support/GoodsStorageOrderBuilders.h"

namespace talvo::goodsstorage {
namespace {

class OrderWindowsTest : public test::AreaWindowTest<OrderWindowsTest, RegisterArea> {
protected:
    using Base = test::AreaWindowTest<OrderWindowsTest, RegisterArea>;
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("goods_storage_orders_ui")); }
    void SetUp() override
    {
        Base::SetUp();
        test::clearGoodsStorage(*s_db);
    }
    void withRight(bool on)
    {
        UserSessionRights rights = State().UserRights();
        rights.restrictedAreaAccess = on;
        State().SetUserRights(rights);
    }
};

// "Cerrar Orden..." for orders being edited or printed, "Facturar
// Orden..." until invoiced, "Retroceder Orden..." for closed and invoiced
// and "Modificar Orden..." for invoiced orders, both only with the
// restricted-area right; the prints always.
TEST_F(OrderWindowsTest, CommandsFollowStateAndRight)
{
    for (int state = 0; state <= 3; ++state)
        test::writeStorageOrder(*s_db, {.number = QStringLiteral("OP%1").arg(state), .state = state});
    struct Case {
        int state;
        bool right;
        const char *enabled; // close, invoice, step back, modify
    };
    const Case cases[] = {
        {0, true, "1100"},
        {1, true, "1100"},
        {2, true, "0110"},
        {3, true, "0011"},
        {0, false, "1100"},
        {1, false, "1100"},
        {2, false, "0100"},
        {3, false, "0000"},
    };
    const char *const commands[]
        = {"Cerrar Orden...", "Facturar Orden...", "Retroceder Orden...", "Modificar Orden..."};
    for (const bool right : {true, false}) {
        withRight(right);
        auto *card = open<TkvMF050>(QStringLiteral("TkvMF050"), QStringLiteral("OP0"));
        for (const Case &k : cases) {
            if (k.right != right)
                continue;
            card->Controller()->OpenOrder(QStringLiteral("OP%1").arg(k.state));
            test::settle();
            QString enabled;
            for (const char *command : commands)
                enabled += card->Command(QString::fromUtf8(command))->isEnabled() ? u'1' : u'0';
            EXPECT_EQ(enabled, QString::fromLatin1(k.enabled)) << "state " << k.state << " right " << right;
            EXPECT_TRUE(card->Command(QStringLiteral("OP..."))->isEnabled());
            EXPECT_TRUE(card->Command(QStringLiteral("Etiquetas..."))->isEnabled());
        }
        card->close();
        test::settle();
    }
}

// "Modificar Orden..." opens an invoiced order to changes once confirmed,
// stamped with the user and the time; declined, the order stays closed.
TEST_F(OrderWindowsTest, ModifyingAnInvoicedOrderIsConfirmedAndStamped)
{
    withRight(true);
    test::writeStorageOrder(*s_db, {.state = 3});
    auto *card = open<TkvMF050>(QStringLiteral("TkvMF050"), QStringLiteral("OP1"));
    TdcMFSOrdenesProduccionCab *header = card->Controller()->Cab;
    boxes.answer(TfwScriptedMessages::result(mrNo));
    card->ModifyOrder();
    EXPECT_EQ(header->DataSet()->State(), dataset::DataSetState::Browse);
    EXPECT_FALSE(card->Controller()->SpecialEdit());
    ASSERT_FALSE(boxes.texts().isEmpty());
    EXPECT_TRUE(boxes.texts().last().startsWith(QStringLiteral("¿Confirma que desea modificar esta Orden?")));

    boxes.answer(TfwScriptedMessages::result(mrYes));
    card->ModifyOrder();
    ASSERT_EQ(header->DataSet()->State(), dataset::DataSetState::Edit);
    header->Comentario->setAsString(QStringLiteral("Corregido"));
    card->SaveChanges();
    test::settle();
    EXPECT_EQ(test::storageOrderSpecialChange(*s_db, QStringLiteral("OP1")), QStringLiteral("3|1|Corregido"));
}

// Every hour row posted or deleted gives the order the person-hours and
// its first and last dates; no rows leave none.
TEST_F(OrderWindowsTest, HourRowsGiveTheOrderItsHours)
{
    test::writeStorageOrder(*s_db, {});
    auto *grid = open<TkvMF053>(QStringLiteral("TkvMF053"), QStringLiteral("OP1"));
    EXPECT_EQ(grid->ModuleCaption(), QStringLiteral("Horas"));
    auto *rows = static_cast<TdcMFSOrdenesProduccionHoras *>(grid->Rules()->Rows());
    const auto add = [rows](const QDate &date, int from, int to, double workers) {
        rows->Append();
        rows->Fecha->setValue(QDateTime(date, QTime()));
        rows->HoraInicio->setAsInteger(from);
        rows->HoraFin->setAsInteger(to);
        rows->NumeroOperarios->setAsFloat(workers);
        rows->NombreOperarios->setAsString(QStringLiteral("Ana"));
        rows->Post();
    };
    add(QDate(2026, 3, 7), 900, 1000, 1);
    EXPECT_EQ(test::storageOrderHourColumns(*s_db, QStringLiteral("OP1")), QStringLiteral("1|2026-03-07|2026-03-07"));
    add(QDate(2026, 3, 5), 800, 1000, 2);
    EXPECT_EQ(test::storageOrderHourColumns(*s_db, QStringLiteral("OP1")), QStringLiteral("5|2026-03-05|2026-03-07"));
    while (!rows->IsEmpty())
        rows->Delete();
    EXPECT_EQ(test::storageOrderHourColumns(*s_db, QStringLiteral("OP1")), QStringLiteral("0||"));
}

// The first result of an order without work dates dates it from the
// order's date to today; a later one leaves them.
TEST_F(OrderWindowsTest, FirstResultDatesTheWork)
{
    test::writeStorageProduct(*s_db, {});
    test::writeStorageOrder(*s_db, {});
    auto *grid = open<TkvMF051>(QStringLiteral("TkvMF051"), QStringLiteral("OP1"));
    auto *rows = static_cast<TdcMFSOrdenesProduccionResultado *>(grid->Rules()->Rows());
    const auto add = [rows] {
        rows->Append();
        rows->Producto->setAsString(QStringLiteral("AB"));
        rows->Almacen->setAsString(QStringLiteral("Central"));
        rows->Unidades->setAsCurrency(Currency::fromInt(2));
        rows->Cantidad->setAsCurrency(Currency::fromInt(20));
        rows->Post();
    };
    add();
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    EXPECT_EQ(rows->Linea->AsInteger(), 10000);
    EXPECT_EQ(rows->Descripcion->AsString(), QStringLiteral("Aceituna"));
    EXPECT_EQ(test::storageOrderHourColumns(*s_db, QStringLiteral("OP1")), QStringLiteral("0|2026-03-05|") + today);
    add();
    EXPECT_EQ(rows->Linea->AsInteger(), 20000);
    EXPECT_EQ(rows->Almacen->AsString(), QStringLiteral("Central")) << "the warehouse last entered";
    EXPECT_EQ(test::storageOrderHourColumns(*s_db, QStringLiteral("OP1")), QStringLiteral("0|2026-03-05|") + today);
}

} // namespace
} // namespace talvo::goodsstorage
