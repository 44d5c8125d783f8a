// "Crear OT" without a screen: an appointment or a quote with its lines
// becomes a work order numbered by counter 43 at the dialog's date, linked
// both ways; the source is locked and must still be pending inside the
// transaction, so two sessions make one work order; any failure leaves
// nothing written and the counter as it was.
#include <gtest/gtest.h>

#include <QDate>

#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/WorkOrderCardBuilders.h"
#include "tests/support/WorkshopBuilders.h"
#include "tests/support/WorkshopFindBuilders.h"
#include "tests/support/WorkshopPlanningBuilders.h"
#include "tests/workorders/WorkshopTestSupport.h"
#include "workorders/kvOT002Base.h"
#include "workorders/kvOT005F.h"

namespace talvo::workorders {
namespace {

// Each test gets a cleared workshop with one appointment, one quote and a counter with two
// periods. As the next number of each period is known beforehand, a test can look for the order
// that must not exist, such as 501, as well as for the one that must.
class WorkOrderCreationTest : public test::DataConnectionTest<WorkOrderCreationTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("workorder_creation"));
        test::writeCompany(*s_db, test::FxMasterCompany {});
    }
    void SetUp() override
    {
        test::DataConnectionTest<WorkOrderCreationTest>::SetUp();
        ReloadCompanySettings(m_conn.get());
        test::clearWorkshop(*s_db);
        // The values are the last numbers used. A date before 2027 takes 10 as its next number and
        // a date from 2027-01-01 takes 501, so the number of a new order tells which period was
        // chosen.
        test::writeWorkshopCounter(*s_db, 43, 1, QStringLiteral("9"));
        test::addWorkshopCounterPeriod(*s_db, 43, 1, QStringLiteral("2027-01-01"), QStringLiteral("500"));
        // An appointment with an operation and two products, adviser 3, in
        // phase "Pendiente"; a quote without lines in phase "En Curso".
        test::writeWorkOrder(*s_db,
            {.clase = 0,
                .number = QStringLiteral("A1"),
                .description = QStringLiteral("Revisión"),
                .lines = {{.kind = 0, .line = 10000, .code = QStringLiteral("OP1"), .price = QStringLiteral("30")},
                    {.kind = 1, .line = 10000, .code = QStringLiteral("P1"), .price = QStringLiteral("5")},
                    {.kind = 1, .line = 20000, .code = QStringLiteral("P2"), .price = QStringLiteral("8")}}});
        // Series 1 is the one the counter was written for. Adviser 3 is what an order must inherit
        // when the request names none.
        test::setWorkOrderColumns(*s_db, 0, QStringLiteral("A1"),
            {{QStringLiteral("Serie"), 1}, {QStringLiteral("Asesor"), 3}, {QStringLiteral("Hora"), 930}});
        test::writeWorkOrder(*s_db, {.clase = 1, .number = QStringLiteral("Q1")});
        test::setWorkOrderColumns(
            *s_db, 1, QStringLiteral("Q1"), {{QStringLiteral("Serie"), 1}, {QStringLiteral("Entregado"), 2}});
    }
    void TearDown() override
    {
        test::DataConnectionTest<WorkOrderCreationTest>::TearDown();
        ClearCompanySettings();
    }
    // Nothing here deletes the object: it is handed to m_owner, so callers may keep the bare
    // pointer for the length of the test. Without an argument it works on the fixture's
    // connection; the test with two sessions passes a second one.
    TWorkOrderCreation *creation(TfwConnection *connection = nullptr)
    {
        return new TWorkOrderCreation(m_owner.get(), connection ? connection : m_conn.get(), {.Company = 1, .User = 9});
    }
    // The two calls belong together and in this order. CheckSource receives the document and Run
    // only the request, so Run works on the source given before. A refusal may come out of either
    // call.
    QString create(int clase, const QString &numero, const TWorkOrderCreationRequest &request)
    {
        TWorkOrderCreation *c = creation();
        c->CheckSource(QVariantList {clase, numero});
        return c->Run(request);
    }
};

TEST_F(WorkOrderCreationTest, TheSourceBecomesALinkedWorkOrder)
{
    // An adviser of 0 in the request keeps the source's, here 3, and another value replaces it,
    // here 7. The lines are written as kind/line, where kind 0 is an operation and 1 a product.
    struct Case {
        const char *name;
        int clase;
        const char *source;
        TWorkOrderCreationRequest request;
        const char *numero;
        const char *link; // the work order's column naming its source
        int phase;
        int asesor;
        QStringList lines;
    } cases[] = {
        {"an appointment, the adviser kept", 0, "A1", {.Fecha = QDate(2026, 12, 29), .Asesor = 0}, "10", "otprevista",
            1, 3, {"0/10000", "1/10000", "1/20000"}},
        {"a quote, the adviser chosen, the period of 2027", 1, "Q1", {.Fecha = QDate(2027, 2, 1), .Asesor = 7}, "501",
            "otpresupuesto", 2, 7, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString source = QString::fromLatin1(c.source);
        const QString numero = create(c.clase, source, c.request);
        EXPECT_EQ(numero, QString::fromLatin1(c.numero));
        const QVariantMap o = test::readWorkOrderHeaderRow(*s_db, 2, numero);
        ASSERT_FALSE(o.isEmpty());
        EXPECT_EQ(o.value(c.link).toString(), source);
        EXPECT_EQ(o.value("entregado").toInt(), c.phase);
        EXPECT_EQ(o.value("asesor").toInt(), c.asesor);
        EXPECT_EQ(o.value("estado").toInt(), 0);
        // The request's date only chooses the counter's period. The first case asks for 2026-12-29
        // and the second for 2027-02-01, yet both orders carry today's date.
        EXPECT_EQ(o.value("fecha").toDate(), QDate::currentDate()) << "the order's own date, not the node's";
        EXPECT_EQ(o.value("vencliente").toInt(), 100);
        EXPECT_EQ(test::readWorkOrderLines(*s_db, 2, numero), c.lines);
        // The link is checked from the source's side too: its state goes to 1 and otdestino names
        // the new order, while the order names its source in the column of the case.
        const QVariantMap s = test::readWorkOrderHeaderRow(*s_db, c.clase, source);
        EXPECT_EQ(s.value("estado").toInt(), 1) << "Procesada / Histórico";
        EXPECT_EQ(s.value("otdestino").toString(), numero);
    }
    const QList<QVariantMap> lines = test::readWorkOrderLineRows(*s_db, 2, QStringLiteral("10"));
    // Fatal because the rows are then read by position, and at(2) needs three of them.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines.at(0).value("codigo").toString(), QStringLiteral("OP1"));
    EXPECT_EQ(lines.at(2).value("precioventa").toDouble(), 8.0);
    EXPECT_EQ(test::readWorkOrderHeaderRow(*s_db, 2, QStringLiteral("10")).value("descripcion").toString(),
        QStringLiteral("Revisión"));
}

// The dates lie in 2027, so the period to watch is the one at 500, and 501 is the number an order
// would have received.
TEST_F(WorkOrderCreationTest, RefusedSourcesWriteNothing)
{
    test::writeWorkOrder(*s_db, {.clase = 2, .number = QStringLiteral("OT7")});
    // A negative customer marks a prospect, which cannot have a work order.
    test::writeWorkOrder(*s_db, {.clase = 0, .number = QStringLiteral("PR"), .customer = -5});
    test::writeWorkOrder(*s_db, {.clase = 0, .number = QStringLiteral("HECHA"), .state = 1});
    test::writeWorkOrder(*s_db, {.clase = 0, .number = QStringLiteral("ANULADA"), .state = 2});
    struct Case {
        const char *name;
        int clase;
        const char *source;
        QString text;
    } cases[] = {
        {"a work order", 2, "OT7", TpcOT002Base::ClaseIncorrectaText},
        {"a prospect", 0, "PR", TWorkOrderCreation::ProspectoText},
        {"an appointment already processed", 0, "HECHA",
            TWorkOrderCreation::NotPendingText(0, QStringLiteral("HECHA"))},
        {"an annulled appointment", 0, "ANULADA", TWorkOrderCreation::NotPendingText(0, QStringLiteral("ANULADA"))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString source = QString::fromLatin1(c.source);
        EXPECT_EQ(StopText([&] { create(c.clase, source, {.Fecha = QDate(2027, 2, 1)}); }), c.text);
        EXPECT_EQ(test::workshopCounterLastUsed(*s_db, 43, 1), QStringLiteral("500"));
        EXPECT_EQ(test::countWorkOrderHeaders(*s_db, 2, QStringLiteral("501")), 0);
    }
    // The limit itself: -1 is refused, while 0 passes. StopText returns "<no stop>" when nothing
    // was thrown.
    EXPECT_EQ(StopText([] { TWorkOrderCreation::RefuseProspect(-1); }), TWorkOrderCreation::ProspectoText);
    EXPECT_EQ(StopText([] { TWorkOrderCreation::RefuseProspect(0); }), QStringLiteral("<no stop>"));
}

// The work order's last line cannot be written (its key is held): no order,
// no lines of it, the appointment pending and the counter's number given back.
TEST_F(WorkOrderCreationTest, AFailureAtALineLeavesNothing)
{
    test::writeOrphanWorkOrderLine(*s_db, 2, QStringLiteral("501"), 1, 20000);
    EXPECT_ANY_THROW(create(0, QStringLiteral("A1"), {.Fecha = QDate(2027, 2, 1)}));
    EXPECT_EQ(test::countWorkOrderHeaders(*s_db, 2, QStringLiteral("501")), 0);
    EXPECT_EQ(test::readWorkOrderLines(*s_db, 2, QStringLiteral("501")), QStringList {"1/20000"})
        << "only the row held";
    const QVariantMap s = test::readWorkOrderHeaderRow(*s_db, 0, QStringLiteral("A1"));
    EXPECT_EQ(s.value("estado").toInt(), 0);
    EXPECT_TRUE(s.value("otdestino").isNull());
    EXPECT_EQ(test::workshopCounterLastUsed(*s_db, 43, 1), QStringLiteral("500"));
}

// Two users run "Crear OT" on one appointment: the first holds it until its
// commit; the second, checked before, then finds it processed.
TEST_F(WorkOrderCreationTest, TwoSessionsMakeOneWorkOrder)
{
    TfwConnection other;
    other.Open();
    TWorkOrderCreation *first = creation();
    TWorkOrderCreation *second = creation(&other);
    first->CheckSource(QVariantList {0, QStringLiteral("A1")});
    // Both checks happen while the appointment is still pending, so both pass. The second
    // session's refusal can then only come from the check that Run makes for itself.
    second->CheckSource(QVariantList {0, QStringLiteral("A1")});
    bool heldInside = false;
    // BeforeCommit is called inside Run, and the lock is looked at through s_db, outside the
    // transaction that holds it. The result is kept in a variable and asserted after Run has
    // returned.
    first->BeforeCommit = [&heldInside] { heldInside = test::workOrderHeaderLocked(*s_db, 0, QStringLiteral("A1")); };
    EXPECT_EQ(first->Run({.Fecha = QDate(2027, 2, 1)}), QStringLiteral("501"));
    EXPECT_TRUE(heldInside) << "the appointment is locked inside the transaction";
    EXPECT_FALSE(test::workOrderHeaderLocked(*s_db, 0, QStringLiteral("A1"))) << "and released by the commit";

    // Run is called after the first has committed, all on one thread, so nothing waits here. What
    // is tested is that the state is read again and not taken from the earlier check.
    EXPECT_EQ(StopText([&] { second->Run({.Fecha = QDate(2027, 2, 1)}); }),
        TWorkOrderCreation::NotPendingText(0, QStringLiteral("A1")));
    // 502 would be the next number. Its absence and the counter at 501 show that the refused
    // session neither wrote an order nor used a number.
    EXPECT_EQ(test::countWorkOrderHeaders(*s_db, 2, QStringLiteral("502")), 0);
    EXPECT_EQ(test::workshopCounterLastUsed(*s_db, 43, 1), QStringLiteral("501"));
    EXPECT_EQ(test::readWorkOrderHeaderRow(*s_db, 0, QStringLiteral("A1")).value("otdestino").toString(),
        QStringLiteral("501"));
}

} // namespace
} // namespace talvo::workorders
