// A batch invoicing killed half-way: a process of its own on a prepared
// database invoices 150 delivery notes in one run and is killed (SIGKILL)
// after its 60th invoice, before the run commits. After it every invoice is
// whole or absent with its note still pending, no number of the series is
// lost, and invoicing the rest completes the run.
#include <gtest/gtest.h>

#include "framework/data/fwDB.h"
#include "framework/data/fwSession.h"
#include "shell/core/CompanyParameters.h"
#include "tests/endtoend/InvoicingDay.h"
#include "tests/endtoend/InvoicingRun.h"
#include "tests/endtoend/KilledChild.h"
#include "tests/framework/data/DataTestSupport.h"

namespace talvo::endtoend {
namespace {

constexpr int kNotes = 200;
constexpr int kFirstRun = 50; // invoiced and committed before the batch
constexpr int kKilledAfter = 60; // invoices the killed batch had made

QStringList notesFrom(int first, int last)
{
    QStringList out;
    for (int i = first; i <= last; ++i)
        out << NoteNumber(QStringLiteral("N"), i);
    return out;
}

class InvoicingCrashTest : public test::DataConnectionTest<InvoicingCrashTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("e2e_invoicing_crash")); }
    void SetUp() override
    {
        test::DataConnectionTest<InvoicingCrashTest>::SetUp();
        for (const QString &sql : InvoicingCompanySql(20))
            s_db->exec(sql);
        for (const QString &sql : DeliveryNotesSql({.count = kNotes, .lines = 3, .customers = 20}))
            s_db->exec(sql);
        ReloadCompanySettings(m_conn.get());
    }
    void TearDown() override
    {
        ClearCompanySettings();
        test::DataConnectionTest<InvoicingCrashTest>::TearDown();
    }
    static int count(const QString &sql) { return detail::firstColumn(s_db->connection(), sql).value(0).toInt(); }
};

TEST_F(InvoicingCrashTest, KilledBatchLeavesWholeInvoicesAndNoGap)
{
    ASSERT_TRUE(RunInvoicing({.notes = notesFrom(1, kFirstRun), .session = ForUser(1)}).committed);

    // The batch, in a process of its own: this executable running only the
    // child below. It stops after its 60th invoice, inside the run's
    // transaction.
    TKilledChild child(QStringLiteral("InvoicingCrashChild.InvoicesTheBatch"), s_db->name());
    ASSERT_TRUE(child.WaitStopped()) << child.Said();
    EXPECT_TRUE(child.Kill());

    // The killed run left nothing: the first run's invoices are whole, the
    // batch's notes pending, the counter at the last committed number.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM FacturasVentas")), kFirstRun);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM AlbaranesVentasCab WHERE Estado = 1 AND NumFactura IS NULL")),
        kNotes - kFirstRun);
    QStringList faults = InvoicingFaults(s_db->connection());
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();

    // Invoicing the rest completes the run, numbers following on.
    const InvoicingOutcome rest = RunInvoicing({.notes = notesFrom(kFirstRun + 1, kNotes), .session = ForUser(1)});
    EXPECT_TRUE(rest.committed) << rest.incidences.join(u'\n').toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM FacturasVentas")), kNotes);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM AlbaranesVentasCab WHERE Estado <> 2")), 0);
    faults = InvoicingFaults(s_db->connection());
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

// The child of the test above: runs only when started by it.
TEST(InvoicingCrashChild, InvoicesTheBatch)
{
    if (ChildDatabase().isEmpty())
        GTEST_SKIP() << "started by InvoicingCrashTest only";
    const TChildSession session;
    TfwConnection connection;
    connection.Open();
    ReloadCompanySettings(&connection);
    RunInvoicing({.notes = notesFrom(kFirstRun + 1, kNotes), .session = ForUser(2), .afterInvoice = [](int made) {
                      if (made != kKilledAfter)
                          return;
                      StopHere();
                  }});
    ADD_FAILURE() << "the batch was not killed";
}

} // namespace
} // namespace talvo::endtoend
