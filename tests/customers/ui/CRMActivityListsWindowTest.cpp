// The activity lists offscreen: the customer's list opening on today's
// activity, finished before pending on one date, a new activity from an
// order's list and a master of a later area registered by class name.
#include <QApplication>
#include <QTimer>

#include "customers/CRMActivityLists.h"
#include "customers/dmCRM.h"
#include "customers/ui/kvCRM002.h"
#include "customers/ui/kvCRM003.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "platform/dataset/core/DataSet.h"
#include "tests/customers/ui/CustomerWindowTest.h"
#include "tests/support/CRMBuilders.h"
#include "tests/support/DeferredSteps.h"
#include "tests/support/FixtureTables.h"
#include "tests/support/SalesBuilders.h"
#include "tests/support/data/FixtureComponents.h"

namespace talvo {
namespace {

// Opens the activity lists by their class names and checks which activities each one shows, in
// what order, and on which row it opens. The suite registers one list master by name, before any
// window asks for it, and each test then writes its own activities. The listed helper reads a
// whole list and returns to the row it was on, so checks of the current activity can follow it.
// New activities are made through the real card, filled in by a timer step while the list waits.
class CRMActivityListsWindowTest : public test::CustomerWindowTest<CRMActivityListsWindowTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenAreaDatabase(QStringLiteral("customers_crm002_ui"));
        // The containers' master as their area would register it.
        test::createOrders(*s_db, {{.number = 12, .customer = QStringLiteral("1")}});
        // The list finds its master by this name through the registered function. The function
        // reads the orders table created above, whose row 12 belongs to customer 1.
        RegisterCRMListMaster(QStringLiteral("TdcGDAContenedores"),
            [](QObject *owner, TfwConnection *connection, const TfwContext &context) {
                return TfwDataComponent::Create<TdcFxPedidos>(owner, QStringLiteral("fx_pedidos"), connection, context);
            });
    }
    void SetUp() override
    {
        test::CustomerWindowTest<CRMActivityListsWindowTest>::SetUp();
        s_db->clearTables({QStringLiteral("CRMActividades"), QStringLiteral("CRMTiposActividadResultados"),
            QStringLiteral("CRMTiposActividad")});
        test::writeNamedCustomer(*s_db, 1);
        test::writeCRMTypeWithResult(*s_db, QStringLiteral("OFERTAR"), QStringLiteral("FIN"), QString(), 0);
    }
    static QList<int> listed(TkvCRM002Base *w)
    {
        QList<int> n;
        dataset::DataSet *ds = w->Activities()->DataSet();
        // A list whose dataset is not open counts as empty.
        if (!ds->Active())
            return n;
        // Remembered before the loop, which leaves the dataset at its end. GoToCRMActivity then
        // puts the list back on this number, or the tests would disturb the position they check.
        const int current = w->Activities()->Numero->AsInteger();
        for (ds->First(); !ds->Eof(); ds->Next())
            n << ds->FieldByName(QStringLiteral("Numero"))->AsInteger();
        GoToCRMActivity(*w->Activities(), current, QDate::currentDate());
        return n;
    }
};

TEST_F(CRMActivityListsWindowTest, CustomersListOpensOnTodaysActivity)
{
    const QDate today = QDate::currentDate();
    const int yesterday = test::writeCRMActivity(*s_db, {.inicio = today.addDays(-1), .cliente = 1});
    const int pendingToday = test::writeCRMActivity(*s_db, {.inicio = today, .horaInicio = 800, .cliente = 1});
    // Finished at 17:00 and so later in the day than the pending one at 8:00, yet expected before
    // it. This shows that the state sorts ahead of the hour.
    const int finishedToday
        = test::writeCRMActivity(*s_db, {.estado = 1, .inicio = today, .horaInicio = 1700, .cliente = 1});
    const int nextWeek = test::writeCRMActivity(*s_db, {.inicio = today.addDays(7), .cliente = 1});
    // Must stay out of the customer's list although it is dated today.
    test::writeCRMActivity(*s_db, {.inicio = today}); // no customer

    auto *w = open<TkvCRM002Base>(QStringLiteral("TkvCRM002"), 1);
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("CRM - Actividades Cliente"));
    // In list order the pending activity is the last one dated today or earlier; only next week's
    // follows it.
    EXPECT_EQ(w->Activities()->Numero->AsInteger(), pendingToday) << "the latest up to today";
    EXPECT_EQ(listed(w), (QList<int> {yesterday, finishedToday, pendingToday, nextWeek}))
        << "finished before pending on one date, whatever the hours";
    // Opening an edit has to be refused by the dataset itself, with the silent stop.
    EXPECT_THROW(w->Activities()->DataSet()->Edit(), EAbort) << "read-only";
    w->Free();

    // Only later activities: the first row.
    s_db->clearTables({QStringLiteral("CRMActividades")});
    // With nothing dated up to today there is no such row to choose, so the list stays on the
    // earliest of the later ones.
    const int later = test::writeCRMActivity(*s_db, {.inicio = today.addDays(2), .cliente = 1});
    test::writeCRMActivity(*s_db, {.inicio = today.addDays(3), .cliente = 1});
    w = open<TkvCRM002Base>(QStringLiteral("TkvCRM002"), 1);
    EXPECT_EQ(w->Activities()->Numero->AsInteger(), later);
    w->Free();
}

TEST_F(CRMActivityListsWindowTest, ActivityFromAnOrderListIsTheOrdersAndTheCustomers)
{
    test::writeSalesDocument(
        *s_db, {.kind = test::FxSalesKind::Order, .numero = QStringLiteral("P000077"), .cliente = 1}, {});
    // The rights are changed in a copy and set back as a whole, so the user's other rights stay as
    // they were.
    UserSessionRights rights = State().UserRights();
    rights.crmUser = QStringLiteral("V1");
    State().SetUserRights(rights);
    // This list takes a pair as its key, the link type and the document number, where the
    // customer's list takes a single code.
    auto *w = open<TkvCRM002Base>(QStringLiteral("TkvCRM007"), QVariantList {2, QStringLiteral("P000077")});
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("CRM - Actividades Pedido"));
    EXPECT_TRUE(listed(w).isEmpty());

    const test::DeferredContext saving = test::NewDeferredContext();
    // Queued before NewActivity, which waits for the card to close. The step fills only the type,
    // the medium and the phone, so the customer and the link in the saved row can only come from
    // the order.
    QTimer::singleShot(0, saving.get(), [] {
        for (QWidget *top : QApplication::topLevelWidgets())
            for (auto *card : top->findChildren<TkvCRM003 *>()) {
                TdcCRMActividades *a = card->Activities();
                a->Tipo->setAsString(QStringLiteral("OFERTAR"));
                a->Medio->setAsString(QStringLiteral("TELEFONO"));
                a->ContactoTelefono1->setAsString(QStringLiteral("600111222"));
                card->SaveChanges();
                card->CloseWithResult(mrOk);
            }
    });
    w->NewActivity();
    EXPECT_EQ(test::readCRMActivities(*s_db), QStringList {QStringLiteral("0|OFERTAR|1|Cliente 1|2|P000077||")});
    ASSERT_EQ(listed(w).size(), 1);
    const int numero = listed(w).first();
    // The list was refreshed and moved to the new row, not just filled.
    EXPECT_EQ(w->Activities()->Numero->AsInteger(), numero) << "the list is on the new activity";
    w->Free();

    auto *customer = open<TkvCRM002Base>(QStringLiteral("TkvCRM002"), 1);
    // The activity made from the order also carries customer 1, so the customer's own list shows
    // the same number.
    EXPECT_EQ(listed(customer), QList<int> {numero});
    customer->Free();
}

TEST_F(CRMActivityListsWindowTest, MasterOfALaterAreaFiltersItsNumberAsAnInteger)
{
    // Only this activity matches in both link type and document. The second has another document
    // and the third another type, so a filter on one of the two alone would list too many.
    const int mine = test::writeCRMActivity(*s_db, {.vinculoTipo = 7, .vinculoDocumento = QStringLiteral("12")});
    test::writeCRMActivity(*s_db, {.vinculoTipo = 7, .vinculoDocumento = QStringLiteral("13")});
    test::writeCRMActivity(*s_db, {.vinculoTipo = 4, .vinculoDocumento = QStringLiteral("12")});
    // The key is the integer 12, while the activities store the document as the text 12.
    auto *w = open<TkvCRM002Base>(QStringLiteral("TkvCRM015"), 12);
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("CRM - Actividades GDA"));
    EXPECT_EQ(listed(w), QList<int> {mine});
    const TCRMNewActivity values = CRMListNewActivity(
        *FindCRMActivityList(QStringLiteral("TkvCRM015")), *w->Master(), QStringLiteral("V1"), QDate(2026, 3, 2));
    // The customer comes from the master's row, where it is the text 1, and the link type from the
    // list's own definition. The date is the one passed in, not today's.
    EXPECT_EQ(values.cliente, 1);
    EXPECT_EQ(values.vinculoTipo, 7);
    EXPECT_EQ(values.vinculoDocumento, QStringLiteral("12"));
    EXPECT_EQ(values.fechaInicio.date(), QDate(2026, 3, 2));
    w->Free();

    // A master no area registered: the window says so.
    EXPECT_ANY_THROW(CreateModule(QStringLiteral("TkvCRM017")));
}

} // namespace
} // namespace talvo
