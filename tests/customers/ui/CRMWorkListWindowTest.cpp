// The salesman's work list offscreen: an activity finished in the card
// moves from the pending list to the finished one of its day, and a
// restricted salesman may choose only the own code.
#include <QApplication>
#include <QTimer>

#include "accounting/dmLDGTemporal.h"
#include "customers/dmCRM.h"
#include "customers/ui/kvCRM003.h"
#include "customers/ui/kvCRM020.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "platform/dataset/core/DataSet.h"
#include "tests/customers/ui/CustomerWindowTest.h"
#include "tests/support/CRMBuilders.h"
#include "tests/support/DeferredSteps.h"

namespace talvo {
namespace {

// Drives the salesman's work list, which shows pending activities beside finished ones for a
// chosen day. The fixture restricts the session to V1 before a window opens, so both tests start
// from a user held to that code. The day and the salesman are parameter fields of the window, and
// writing to them is enough to change the lists or to be refused. An activity is finished through
// its real card, operated by a queued step while the list waits for it.
class CRMWorkListWindowTest : public test::CustomerWindowTest<CRMWorkListWindowTest> {
protected:
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("customers_crm020_ui")); }
    void SetUp() override
    {
        test::CustomerWindowTest<CRMWorkListWindowTest>::SetUp();
        s_db->clearTables({QStringLiteral("CRMActividades"), QStringLiteral("CRMTiposActividadResultados"),
            QStringLiteral("CRMTiposActividad")});
        // Gives the type OFERTAR the result FIN, which the finishing step below writes into the
        // activity.
        test::writeCRMTypeWithResult(*s_db, QStringLiteral("OFERTAR"), QStringLiteral("FIN"), QString(), 0);
        UserSessionRights rights = State().UserRights();
        rights.crmUser = QStringLiteral("V1");
        rights.crmActivities = true;
        State().SetUserRights(rights);
    }
    static TfwDateTimeField *dueDate(TkvCRM020 *w) { return w->Parameters()->Fecha[0]; }
    // Returns the numbers in the list's own order. A missing list or a closed dataset gives an
    // empty result, so a test that expects no rows has to assert first that the list exists.
    static QList<int> listed(TkvCRM020List *list)
    {
        QList<int> n;
        dataset::DataSet *ds = list ? list->Activities()->DataSet() : nullptr;
        if (!ds || !ds->Active())
            return n;
        for (ds->First(); !ds->Eof(); ds->Next())
            n << ds->FieldByName(QStringLiteral("Numero"))->AsInteger();
        return n;
    }
};

TEST_F(CRMWorkListWindowTest, FinishingMovesTheActivityToTheFinishedListOfItsDay)
{
    const QDate today = QDate::currentDate();
    // Two days overdue, so pending today; the next one starts in three days and must stay hidden
    // until the day is moved on.
    const int due = test::writeCRMActivity(*s_db, {.inicio = today.addDays(-2)});
    const int later = test::writeCRMActivity(*s_db, {.inicio = today.addDays(3)});
    test::writeCRMActivity(*s_db, {.vendedor = QStringLiteral("V2"), .inicio = today});
    // It starts today but was finished yesterday at 18:00, so it tells a list that goes by the
    // finishing time from one that goes by the start.
    const int finishedYesterday = test::writeCRMActivity(
        *s_db, {.estado = 1, .inicio = today, .finalizada = QDateTime(today.addDays(-1), QTime(18, 0))});

    auto *w = open<TkvCRM020>(QStringLiteral("TkvCRM020"));
    ASSERT_NE(w->Pending(), nullptr);
    ASSERT_NE(w->Finished(), nullptr);
    EXPECT_EQ(listed(w->Pending()), QList<int> {due}) << "up to today, the own salesman";
    EXPECT_TRUE(listed(w->Finished()).isEmpty());

    const test::DeferredContext finishing = test::NewDeferredContext();
    // Queued before OpenActivity, as the step can run only when the card is open. It edits, saves
    // and then closes the card, in that order, so the change is stored before the lists are read
    // again.
    QTimer::singleShot(0, finishing.get(), [] {
        for (QWidget *top : QApplication::topLevelWidgets())
            for (auto *card : top->findChildren<TkvCRM003 *>()) {
                TdcCRMActividades *a = card->Activities();
                a->Edit();
                a->Resultado->setAsString(QStringLiteral("FIN"));
                a->Evaluacion->setAsInteger(3);
                card->SaveChanges();
                card->CloseWithResult(mrOk);
            }
    });
    // OpenActivity works on the current row, so the cursor is placed on the due activity first.
    w->Pending()->Activities()->DataSet()->Locate(QStringLiteral("Numero"), due);
    w->Pending()->OpenActivity(false);
    EXPECT_TRUE(listed(w->Pending()).isEmpty());
    EXPECT_EQ(listed(w->Finished()), QList<int> {due}) << "finished today";

    // Another day: what was finished on it, and what was pending up to it.
    dueDate(w)->setAsDateTime(QDateTime(today.addDays(-1), QTime(0, 0)));
    EXPECT_EQ(listed(w->Finished()), QList<int> {finishedYesterday});
    dueDate(w)->setAsDateTime(QDateTime(today.addDays(3), QTime(0, 0)));
    // The chosen day counts as well: an activity starting on it is listed. The one that was
    // overdue no longer appears, as it is finished.
    EXPECT_EQ(listed(w->Pending()), QList<int> {later});
    w->Free();
}

TEST_F(CRMWorkListWindowTest, ARestrictedSalesmanChoosesOnlyTheOwnCode)
{
    auto *w = open<TkvCRM020>(QStringLiteral("TkvCRM020"));
    TfwStringField *salesman = w->Parameters()->Texto[0];
    EXPECT_EQ(salesman->AsString(), QStringLiteral("V1"));
    // The own code passes in lower case and is kept as typed.
    salesman->setAsString(QStringLiteral("v1"));
    EXPECT_EQ(salesman->AsString(), QStringLiteral("v1"));
    // Caught by hand because the text of the exception is checked too. The message names V1 as the
    // rights hold it, not the "v1" in the field.
    try {
        salesman->setAsString(QStringLiteral("V2"));
        ADD_FAILURE() << "another salesman taken";
    } catch (const EStop &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Solo puede ver las actividades del vendedor: V1"));
    }
    // The refused value leaves the last accepted one in place.
    EXPECT_EQ(salesman->AsString(), QStringLiteral("v1"));
    w->Free();
}

} // namespace
} // namespace talvo
