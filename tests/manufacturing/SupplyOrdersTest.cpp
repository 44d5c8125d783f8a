// Supply orders on the database: numbering under the lock, the delivery-date
// check, the state rules of the card with their history, and the links with
// the dates of the documents they name.
#include <gtest/gtest.h>

#include <QSqlQuery>
#include <barrier>
#include <future>
#include <memory>
#include <mutex>

#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwSession.h"
#include "framework/data/fwTransaction.h"
#include "manufacturing/dmOrdenesAprovisionamiento.h"
#include "manufacturing/kvPR590.h"
#include "manufacturing/kvPR591.h"
#include "platform/sql/DbScript.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/ProductionBuilders.h"
#include "tests/support/PurchaseBuilders.h"
#include "tests/support/SummaryCheck.h"

namespace talvo {
namespace {

// Drives supply orders through their card, TSupplyOrderCard, against a real database, and reads
// the tables back with SQL to see what was stored. The fixture's card() replaces dialogs with a
// queue of answers and records what was asked, and saveOrder() leaves the card on an order just
// saved. From there the tests change its state, link documents to it, plan production or delete
// it. One test goes without the card and saves from several threads, each with its own connection.
TfwContext supplyContext()
{
    TfwContext c;
    // Both numbers come back in the data: the SQL here writes and filters Empresa = 1, and the
    // history stores user 1 in Usuario.
    c.Company = 1;
    c.User = 1;
    return c;
}

// Warehouses, centre and products are written once and only read afterwards, while SetUp empties
// the orders before each test, so numbering starts at 1 again. Tests that need several rounds
// empty the orders table themselves.
class SupplyOrdersTest : public test::DataConnectionTest<SupplyOrdersTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("supply_orders"));
        test::writeWarehouse(*s_db, {.code = QStringLiteral("Central")});
        test::writeWarehouse(*s_db, {.code = QStringLiteral("Norte")});
        // C1 points to Norte and not to Central, so an order that shows Norte must have taken its
        // warehouse from the user's centre.
        s_db->exec(QStringLiteral("INSERT INTO Centros (Empresa, Codigo, Descripcion, Almacen, Serie)"
                                  " VALUES (1, 'C1', 'Centro 1', 'Norte', 1)"));
        test::writeProductionProduct(*s_db, {.code = QStringLiteral("P")});
        // K is a kit with P as its component; P itself is none. The tests on EsConjunto and on
        // planning need one of each.
        test::writeProductionKit(
            *s_db, {.code = QStringLiteral("K"), .components = {{.element = QStringLiteral("P")}}});
    }

    void SetUp() override
    {
        test::DataConnectionTest<SupplyOrdersTest>::SetUp();
        s_db->exec(QStringLiteral("DELETE FROM OrdenesAprovisionamiento"));
        test::clearProductionOrders(*s_db);
    }

    // A card whose questions are answered from `answers` in turn (1 when
    // they run out), every question kept in `asked`.
    std::unique_ptr<TSupplyOrderCard> card(bool restrictedRight = true)
    {
        // The callbacks capture the fixture, so a card must not outlive its test. The
        // restricted-area right is granted unless the caller passes false, since ChangeState
        // refuses to work without it.
        auto c = std::make_unique<TSupplyOrderCard>(
            nullptr, m_conn.get(), supplyContext(), TProductionRights {.AccesoAreasRestingidas = restrictedRight});
        // For a yes/no question 1 is Yes and 0 is No. ChangeState reads its answer as the new
        // state instead, with -1 for a cancelled dialog, so the meaning of a queued number depends
        // on which question comes next.
        c->Ask = [this](const TfwRuleNote &note) {
            asked << note.Text;
            return answers.isEmpty() ? 1 : answers.takeFirst();
        };
        // A locked order throws EAbort, which carries no text for the user; the reason arrives
        // through this callback.
        c->OnLocked = [this](const QString &text) { locked << text; };
        // Set before New() is called, because a new order copies its centre, and from that its
        // warehouse.
        c->UserCentre = QStringLiteral("C1");
        return c;
    }

    // A new order of `product`, saved.
    qint64 saveOrder(TSupplyOrderCard &c, const QString &product = QStringLiteral("P"),
        const QDateTime &entrega = QDateTime(QDate::currentDate().addDays(7), QTime(10, 0)))
    {
        c.New();
        c.Orden->CodVendedor->setAsString(QStringLiteral("V1"));
        c.Orden->CodProducto->setAsString(product);
        c.Orden->Cantidad->setAsString(QStringLiteral("5"));
        c.Orden->FechaEntrega->setAsDateTime(entrega);
        c.Orden->Post();
        // Read after Post, which assigns the number. The card stays on the saved order, and
        // callers go on to edit, link or delete it without selecting it again.
        return c.Orden->Id->AsLargeInt();
    }

    // Joins the first column of all rows with commas, so one string checks values, count and order
    // at once. No rows give an empty string.
    QString column(const QString &sql) { return test::FirstColumn(s_db->connection(), sql).join(u','); }

    QList<int> answers;
    QStringList asked;
    QStringList locked;
};

TEST_F(SupplyOrdersTest, NewOrdersTakeTheCompanysNextId)
{
    auto c = card();
    EXPECT_EQ(saveOrder(*c), 1);
    s_db->exec(QStringLiteral("DELETE FROM OrdenesAprovisionamiento"));
    for (int id : {1, 2, 7})
        s_db->exec(QStringLiteral("INSERT INTO OrdenesAprovisionamiento (Empresa, Id, FechaOrden, FechaEntrega, Estado)"
                                  " VALUES (1, %1, now(), now(), 0)")
                       .arg(id));
    // Another company's orders do not count.
    s_db->exec(QStringLiteral("INSERT INTO OrdenesAprovisionamiento (Empresa, Id, FechaOrden, FechaEntrega, Estado)"
                              " VALUES (2, 40, now(), now(), 0)"));
    // The next number follows the highest of the company, so the gap from 3 to 6 is not filled,
    // and the 40 of company 2 does not lead to 41.
    EXPECT_EQ(saveOrder(*c), 8);
    EXPECT_EQ(column(QStringLiteral("SELECT Id FROM OrdenesAprovisionamiento WHERE Empresa = 1 ORDER BY Id")),
        QStringLiteral("1,2,7,8"));
}

TEST_F(SupplyOrdersTest, NewOrderTakesTheUserCentreAndItsWarehouseAndTheProductData)
{
    auto c = card();
    saveOrder(*c, QStringLiteral("K"));
    EXPECT_EQ(c->Orden->Centro->AsString(), QStringLiteral("C1"));
    EXPECT_EQ(c->Orden->Almacen->AsString(), QStringLiteral("Norte"));
    EXPECT_EQ(c->Orden->DescripcionProducto->AsString(), QStringLiteral("Conjunto"));
    EXPECT_EQ(c->Orden->EsConjunto->AsInteger(), 1);
    EXPECT_EQ(c->Orden->Estado->AsInteger(), soPendiente);
    // Changing the product of a saved order has to refresh what was derived from it: going from K
    // to P clears the kit mark.
    c->Orden->Edit();
    c->Orden->CodProducto->setAsString(QStringLiteral("P"));
    EXPECT_EQ(c->Orden->EsConjunto->AsInteger(), 0);
    // An unknown product is refused as soon as the field is set, without waiting for Post. The
    // order is still being edited after that, hence the Cancel.
    EXPECT_THROW(c->Orden->CodProducto->setAsString(QStringLiteral("NOEXISTE")), std::exception);
    c->Orden->Cancel();
}

TEST_F(SupplyOrdersTest, DeliveryIsCheckedAgainstTheDayOfTheOrder)
{
    auto c = card();
    const QDate today = QDate::currentDate();
    // Earlier the same day is accepted: only the day counts.
    EXPECT_NO_THROW(saveOrder(*c, QStringLiteral("P"), QDateTime(today, QTime(0, 0))));
    c->New();
    c->Orden->CodVendedor->setAsString(QStringLiteral("V1"));
    c->Orden->CodProducto->setAsString(QStringLiteral("P"));
    c->Orden->Cantidad->setAsString(QStringLiteral("1"));
    // One minute before the order's day begins. Together with the midnight case above this pins
    // the limit to the start of that day.
    c->Orden->FechaEntrega->setAsDateTime(QDateTime(today.addDays(-1), QTime(23, 59)));
    try {
        c->Orden->Post();
        ADD_FAILURE() << "a delivery before the order's day was saved";
    } catch (const EfwDCError &e) {
        // The Id in the message is blank because the check runs before the order gets its number.
        EXPECT_EQ(e.message(),
            QStringLiteral("Fecha Entrega: El valor de este campo no puede ser inferior al campo Fecha Orden (Id.: )"));
    }
    // A refused Post leaves the order in insert mode with its values, so the user can correct the
    // date and save again. Cancel discards it, and only the first order remains in the table.
    EXPECT_EQ(c->Orden->State(), dataset::DataSetState::Insert);
    c->Orden->Cancel();
    EXPECT_EQ(s_db->rowCount(QStringLiteral("OrdenesAprovisionamiento")), 1);
}

// Eight users saving new orders at once: each waits for the one before and
// takes the next number; none collides on the key.
TEST_F(SupplyOrdersTest, ConcurrentSavesGetDistinctConsecutiveIds)
{
    constexpr int kSavers = 8;
    // Taken in the test's own thread and copied into each saver's connection, so that all of them
    // work with the same session values.
    const TfwSessionValues snapshot = Session().Snapshot();
    std::barrier start(kSavers);
    std::mutex failuresLock;
    QStringList failures;
    const auto saver = [&](int n) {
        try {
            // Each thread opens its own connection, as Qt allows one to be used only in the thread
            // that created it. The owner is declared after it and is therefore destroyed first,
            // taking the data component along while the connection still exists.
            TfwConnection connection(snapshot);
            connection.Open();
            std::unique_ptr<QObject> owner = std::make_unique<QObject>();
            auto *orden = TfwDataComponent::Create<TdcOrdenesAprovisionamiento>(
                owner.get(), QStringLiteral("Orden"), &connection, supplyContext());
            // Numbers start at 1, so selecting Id 0 opens the component without any orders, ready
            // for Append.
            orden->SelectWhere(QStringLiteral("Id"), 0, QString(), 0, QStringLiteral("="));
            orden->Append();
            // There is no card here to supply the user's centre and its warehouse, so both are set
            // by hand.
            orden->Centro->setAsString(QStringLiteral("C1"));
            orden->CodVendedor->setAsString(QStringLiteral("V1"));
            orden->Almacen->setAsString(QStringLiteral("Central"));
            orden->CodProducto->setAsString(QStringLiteral("P"));
            // Set after the product, since choosing a product can fill in the description and
            // would replace the saver's name.
            orden->DescripcionProducto->setAsString(QStringLiteral("Saver %1").arg(n));
            orden->Cantidad->setAsString(QStringLiteral("1"));
            orden->FechaEntrega->setAsDateTime(QDateTime::currentDateTime().addDays(1));
            // Holds every saver until all eight have their order filled in, so that the saves
            // really compete. Slow work such as opening the connection is done before this point.
            start.arrive_and_wait();
            // The number is taken inside Post and the row becomes visible to the others at Commit.
            // The transaction has to span both, or a second saver could read the same highest
            // number before the first one's row is there.
            TfwTransaction transaction(connection);
            orden->Post();
            transaction.Commit();
        } catch (const std::exception &e) {
            const std::lock_guard<std::mutex> lock(failuresLock);
            failures << QStringLiteral("saver %1: %2").arg(n).arg(QString::fromUtf8(e.what()));
        }
    };
    std::vector<std::future<void>> running;
    // std::launch::async is needed: with deferred tasks the first get() would run a saver in this
    // thread, and it would wait at the barrier for seven others that never start.
    for (int n = 1; n <= kSavers; ++n)
        running.push_back(std::async(std::launch::async, saver, n));
    // Waits for all threads before the list and the table are read; they also hold references to
    // locals of this test.
    for (std::future<void> &f : running)
        f.get();
    EXPECT_EQ(failures, QStringList());
    EXPECT_EQ(column(QStringLiteral("SELECT Id FROM OrdenesAprovisionamiento ORDER BY Id")),
        QStringLiteral("1,2,3,4,5,6,7,8"));
}

// Cancelling the state dialog changes nothing, whatever the state.
TEST_F(SupplyOrdersTest, CancelInChangeStateChangesNothing)
{
    for (int estado : {soPendiente, soTramitada, soCancelada}) {
        SCOPED_TRACE(estado);
        s_db->exec(QStringLiteral("DELETE FROM OrdenesAprovisionamiento"));
        auto c = card();
        const qint64 id = saveOrder(*c);
        // Written straight to the table, so reaching the state leaves no history row and the count
        // of 0 below speaks only of the cancelled dialog. Select then loads the row again, as the
        // card still holds the old state.
        s_db->exec(QStringLiteral("UPDATE OrdenesAprovisionamiento SET Estado = %1").arg(estado));
        ASSERT_TRUE(c->Select(id));
        answers = {-1};
        c->ChangeState();
        EXPECT_EQ(column(QStringLiteral("SELECT Estado FROM OrdenesAprovisionamiento")), QString::number(estado));
        EXPECT_EQ(s_db->rowCount(QStringLiteral("OrdenesAprovisionamientoHistorial")), 0);
    }
}

TEST_F(SupplyOrdersTest, ChangeStateNeedsTheRestrictedAreaRight)
{
    auto c = card(false);
    saveOrder(*c);
    try {
        c->ChangeState();
        ADD_FAILURE() << "changed without the right";
    } catch (const EStop &e) {
        EXPECT_EQ(e.message(), QStringLiteral("No tiene permiso para realizar esta acción"));
    }
    // The right is checked first, so the user is not asked for a state that would then be refused.
    EXPECT_TRUE(asked.isEmpty());
}

// Pendiente -> Tramitada locks the order; back to Pendiente it can be edited
// again, but its history keeps it from being deleted.
TEST_F(SupplyOrdersTest, ProcessedOrdersAreLockedAndOrdersWithHistoryAreNotDeleted)
{
    auto c = card();
    const qint64 id = saveOrder(*c);
    answers = {soTramitada};
    c->ChangeState();
    EXPECT_EQ(column(QStringLiteral("SELECT Estado FROM OrdenesAprovisionamiento")), QStringLiteral("1"));
    // Edit and Delete both refuse a processed order, and each reports its reason, which gives the
    // two equal texts in `locked`.
    EXPECT_THROW(c->Orden->Edit(), EAbort);
    EXPECT_THROW(c->Orden->Delete(), EAbort);
    EXPECT_EQ(locked, QStringList(2, QStringLiteral("No es posible modificar / borrar si esta Tramitada")));

    answers = {soPendiente};
    c->ChangeState();
    // Each history row holds the state changed to, not the one left: 1 for Tramitada, then 0 for
    // Pendiente again.
    EXPECT_EQ(column(QStringLiteral("SELECT string_agg(Estado::text, ',' ORDER BY Fecha)"
                                    " FROM OrdenesAprovisionamientoHistorial")),
        QStringLiteral("1,0"));
    c->Orden->Edit();
    c->Orden->Comentario->setAsString(QStringLiteral("editable"));
    c->Orden->Post();
    try {
        c->Orden->Delete();
        ADD_FAILURE() << "an order with history was deleted";
    } catch (const EStop &e) {
        // The order is pending and no longer locked, so this refusal comes from its history. It is
        // an EStop with a message, where the lock gave an EAbort.
        EXPECT_EQ(e.message(),
            QStringLiteral("No es posible porque hay cambios de estado. NOTA: Puede dejarla en estado Cancelada"));
    }
    EXPECT_EQ(column(QStringLiteral("SELECT Id FROM OrdenesAprovisionamiento")), QString::number(id));
}

TEST_F(SupplyOrdersTest, OrderWithoutHistoryIsDeletedWithItsLinks)
{
    auto c = card();
    saveOrder(*c);
    test::writeProductionOrder(*s_db, {.number = QStringLiteral("OP1"), .kit = QStringLiteral("K")});
    // Meant for the question AddLink may ask about the delivery dates; the deletion below needs no
    // answer.
    answers = {1};
    c->Links->AddLink(QStringLiteral("OP1"), slOP);
    ASSERT_EQ(s_db->rowCount(QStringLiteral("OrdenesAprovisionamientoVinculos")), 1);
    c->Orden->Delete();
    EXPECT_EQ(s_db->rowCount(QStringLiteral("OrdenesAprovisionamiento")), 0);
    EXPECT_EQ(s_db->rowCount(QStringLiteral("OrdenesAprovisionamientoVinculos")), 0);
}

TEST_F(SupplyOrdersTest, LeaveQuestionOnlyForAPendingOrderWithAProductAndLinks)
{
    const QString question
        = QStringLiteral("Hay Documentos Vinculados con esta Orden. ¿Desea cambiar a estado \"Tramitada\"?");
    auto c = card();
    saveOrder(*c);
    c->LeaveCheck();
    EXPECT_TRUE(asked.isEmpty());

    test::writeProductionOrder(*s_db, {.number = QStringLiteral("OP1"), .kit = QStringLiteral("K")});
    // The 1 confirms the link and the 0 answers LeaveCheck. Clearing `asked` in between leaves
    // only the question of LeaveCheck to compare.
    answers = {1, 0};
    c->Links->AddLink(QStringLiteral("OP1"), slOP);
    asked.clear();
    c->LeaveCheck();
    EXPECT_EQ(asked, QStringList {question});
    // No lets the user leave with the order still pending, and the question comes back the next
    // time, as the following call shows.
    EXPECT_EQ(column(QStringLiteral("SELECT Estado FROM OrdenesAprovisionamiento")), QStringLiteral("0"));

    answers = {1};
    asked.clear();
    c->LeaveCheck();
    EXPECT_EQ(asked, QStringList {question});
    EXPECT_EQ(column(QStringLiteral("SELECT Estado FROM OrdenesAprovisionamiento")), QStringLiteral("1"));
    // Yes goes through a real change of state, so it leaves a history row just as ChangeState
    // does.
    EXPECT_EQ(s_db->rowCount(QStringLiteral("OrdenesAprovisionamientoHistorial")), 1);
    // Processed now: no more questions.
    asked.clear();
    c->LeaveCheck();
    EXPECT_TRUE(asked.isEmpty());
}

// The question about an earlier delivery: the linked document's delivery
// date against the order's.
TEST_F(SupplyOrdersTest, LinkingAsksWhenTheDocumentIsDeliveredEarlier)
{
    const QString question = QStringLiteral(
        "La Fecha de Entrega de la Orden es superior a la Fecha de Entrega del documento a Vincular\r\n\r\n¿Confirma?");
    const QDate entrega = QDate::currentDate().addDays(30);
    test::writePurchaseDocument(*s_db, {.kind = test::FxPurchaseKind::Order, .numero = QStringLiteral("SAME")}, {});
    test::setPurchaseDeliveryDate(*s_db, 2, QStringLiteral("SAME"), entrega);
    test::writePurchaseDocument(*s_db, {.kind = test::FxPurchaseKind::Order, .numero = QStringLiteral("EARLY")}, {});
    test::setPurchaseDeliveryDate(*s_db, 2, QStringLiteral("EARLY"), entrega.addDays(-1));
    struct Case {
        const char *documento;
        bool asks;
    };
    // The same day is accepted silently and one day earlier asks. A document that does not exist
    // has no delivery date and asks too, but with Yes it is linked all the same.
    for (const Case &k : {Case {"SAME", false}, Case {"EARLY", true}, Case {"NONE", true}}) {
        SCOPED_TRACE(k.documento);
        s_db->exec(QStringLiteral("DELETE FROM OrdenesAprovisionamiento"));
        auto c = card();
        saveOrder(*c, QStringLiteral("P"), QDateTime(entrega, QTime(0, 0)));
        asked.clear();
        answers = {1};
        c->Links->AddLink(QString::fromLatin1(k.documento), slPedido);
        EXPECT_EQ(asked, k.asks ? QStringList {question} : QStringList());
        EXPECT_EQ(column(QStringLiteral("SELECT Documento FROM OrdenesAprovisionamientoVinculos")),
            QString::fromLatin1(k.documento));
    }
    // No leaves the link out.
    s_db->exec(QStringLiteral("DELETE FROM OrdenesAprovisionamiento"));
    auto c = card();
    saveOrder(*c, QStringLiteral("P"), QDateTime(entrega, QTime(0, 0)));
    answers = {0};
    EXPECT_THROW(c->Links->AddLink(QStringLiteral("EARLY"), slPedido), EAbort);
    // The refusal empties the document and leaves the new link line open, so it has to be
    // cancelled before the table is counted. A caller that catches the EAbort is left with the
    // same open line.
    EXPECT_TRUE(c->Links->Vinculos->Documento->IsNull());
    c->Links->Vinculos->Cancel();
    EXPECT_EQ(s_db->rowCount(QStringLiteral("OrdenesAprovisionamientoVinculos")), 0);
}

// A link of kind 0 names a purchase order, never a quote of the same number;
// a document that is gone leaves the columns empty.
TEST_F(SupplyOrdersTest, LinkColumnsComeFromTheDocumentOfTheirKind)
{
    test::writePurchaseDocument(
        *s_db, {.kind = test::FxPurchaseKind::Quote, .numero = QStringLiteral("Q1"), .fecha = QDate(2026, 1, 5)}, {});
    test::writePurchaseDocument(
        *s_db, {.kind = test::FxPurchaseKind::Order, .numero = QStringLiteral("O1"), .fecha = QDate(2026, 1, 9)}, {});
    test::setPurchaseDeliveryDate(*s_db, 2, QStringLiteral("O1"), QDate(2027, 1, 1));
    auto c = card();
    const qint64 id = saveOrder(*c);
    // Written with SQL because AddLink would bring in its own question; here only the lookup by
    // kind matters. Kind 0 stands for all three, although Q1 exists only as a quote and GONE not
    // at all.
    for (const char *doc : {"Q1", "O1", "GONE"})
        s_db->exec(QStringLiteral("INSERT INTO OrdenesAprovisionamientoVinculos (Empresa, Id, Tipo, Documento)"
                                  " VALUES (1, %1, 0, '%2')")
                       .arg(id)
                       .arg(QLatin1String(doc)));
    // The rows were added behind the card's back, so the links have to be read again.
    c->Links->SelectLinks();
    QStringList rows;
    for (c->Links->Vinculos->First(); !c->Links->Vinculos->Eof(); c->Links->Vinculos->Next()) {
        const TdcOrdenesAprovisionamientoVinculos &v = *c->Links->Vinculos;
        rows << v.Documento->AsString() + u'|' + v.CALFecha->AsDateTime().date().toString(Qt::ISODate) + u'|'
                + v.CALEstado->AsString();
    }
    // The links come back sorted by document and not in the order they were inserted. An empty
    // date turns into empty text, which leaves nothing between the bars for GONE and Q1.
    EXPECT_EQ(rows, (QStringList {"GONE||", "O1|2026-01-09|Edición", "Q1||"}));
}

TEST_F(SupplyOrdersTest, HistoryKeepsASnapshotOfTheOrder)
{
    test::writePurchaseDocument(*s_db, {.kind = test::FxPurchaseKind::Order, .numero = QStringLiteral("O1")}, {});
    test::setPurchaseDeliveryDate(*s_db, 2, QStringLiteral("O1"), QDate(2027, 3, 4));
    auto c = card();
    saveOrder(*c, QStringLiteral("P"), QDateTime(QDate(2027, 3, 1), QTime(9, 30)));
    c->Links->AddLink(QStringLiteral("O1"), slPedido);
    answers = {soCancelada};
    c->ChangeState();
    // The comment is plain text written at the moment of the change, so it keeps the product,
    // dates, quantity and links as they were even if the order or O1 changes later.
    EXPECT_EQ(column(QStringLiteral("SELECT Comentario FROM OrdenesAprovisionamientoHistorial")),
        QStringLiteral("Cod. Producto=P; Fecha Entrega=01-03-2027 09:30:00; Cantidad=5; Centro=C1; "
                       "Documentos Vinculados=O1 (Fecha Entrega: 04-03-2027)"));
    // State 2 is soCancelada and 1 is the user from supplyContext.
    EXPECT_EQ(column(QStringLiteral("SELECT Estado || ' ' || Usuario FROM OrdenesAprovisionamientoHistorial")),
        QStringLiteral("2 1"));
}

TEST_F(SupplyOrdersTest, PlanningStopsBeforeAnyWindowForAProductThatIsNoKit)
{
    auto c = card();
    saveOrder(*c, QStringLiteral("P"));
    int opened = 0;
    // Stands in for the planning window and counts its calls. Plan must refuse product P before it
    // gets here.
    const auto open = [&](const TSupplyPlanRequest &) {
        ++opened;
        return TSupplyPlanResult {};
    };
    try {
        c->Plan(open);
        ADD_FAILURE() << "planned a product that is no kit";
    } catch (const EStop &e) {
        EXPECT_EQ(e.message(), QStringLiteral("El producto de esta orden no es de un Conjunto"));
    }
    EXPECT_EQ(opened, 0);
}

TEST_F(SupplyOrdersTest, PlanningAKitPresetsTheOrderAndLinksTheOneMade)
{
    auto c = card();
    const qint64 id = saveOrder(*c, QStringLiteral("K"), QDateTime(QDate(2027, 6, 1), QTime(0, 0)));
    TSupplyPlanRequest seen;
    // Plays the part of the planning window: keeps the values it was given, writes the production
    // order the user would have made, and returns its number for Plan to offer as a link.
    const auto open = [&](const TSupplyPlanRequest &request) {
        seen = request;
        test::writeProductionOrder(
            *s_db, {.number = QStringLiteral("OP7"), .kit = QStringLiteral("K"), .date = QStringLiteral("2027-06-01")});
        // Finishes on the order's own delivery day, so linking raises no question about an earlier
        // delivery and `asked` holds just the one about assigning OP7.
        s_db->exec(QStringLiteral("UPDATE OrdenesProduccionCab SET FechaFinalizacionPrevista = '2027-06-01'"));
        // The kit comes back as "k" while the order holds "K", and the link is still made: a
        // difference in case must not count as another product.
        return TSupplyPlanResult {.Numero = QStringLiteral("OP7"), .CodConjunto = QStringLiteral("k")};
    };
    answers = {1};
    c->Plan(open);
    EXPECT_EQ(seen.CodConjunto, QStringLiteral("K"));
    EXPECT_EQ(seen.AlmacenProduccion, QStringLiteral("Norte"));
    EXPECT_EQ(seen.Comentario, QStringLiteral("Orden Aprovisionamiento: %1").arg(id));
    EXPECT_EQ(asked, QStringList {QStringLiteral("¿Asignar OP: OP7 a esta Orden?")});
    EXPECT_EQ(column(QStringLiteral("SELECT Tipo || ' ' || Documento FROM OrdenesAprovisionamientoVinculos")),
        QStringLiteral("1 OP7"));
}

// The finder's simple search: product, description and comment, "*" and
// blanks as wildcards, the typed text reaching the statement as a literal.
TEST_F(SupplyOrdersTest, SimpleSearchMatchesProductDescriptionAndComment)
{
    auto c = card();
    saveOrder(*c, QStringLiteral("K"));
    saveOrder(*c);
    c->Orden->Edit();
    c->Orden->Comentario->setAsString(QStringLiteral("Urgente de O'Neil"));
    c->Orden->Post();
    const struct {
        const char *typed;
        // The typed words are in lower case while the stored text is not, so case must not matter.
        // "urgente neil" finds "Urgente de O'Neil" because the blank skips the text in between,
        // and "o'neil" shows that the apostrophe stays inside the literal instead of ending it.
        const char *ids;
    } cases[] = {{"conj", "1"}, {"nom*p", "2"}, {"urgente neil", "2"}, {"o'neil", "2"}, {"zz", ""}};
    for (const auto &k : cases) {
        SCOPED_TRACE(k.typed);
        const QString condition = SupplyOrderSearchCondition(QString::fromUtf8(k.typed));
        ASSERT_FALSE(condition.isEmpty());
        // Through the program's connection, as the finder runs it.
        auto *found = create<TdcOrdenesAprovisionamiento>(QStringLiteral("Found"));
        found->OpenSQL(QStringLiteral("SELECT * FROM OrdenesAprovisionamiento WHERE ") + condition
            + QStringLiteral(" ORDER BY Id"));
        EXPECT_EQ(test::ColumnValues(found->DataSet(), QStringLiteral("Id")).join(u','), QString::fromLatin1(k.ids));
    }
    // Blanks alone give no condition rather than one that matches everything, so a caller has to
    // test for an empty result before placing it after WHERE.
    EXPECT_TRUE(SupplyOrderSearchCondition(QStringLiteral("   ")).isEmpty());
}

} // namespace
} // namespace talvo
