// Sixteen sessions invoice their own delivery notes in one series at once,
// each on its own connection and for its own user, three of them with a
// note the posting refuses, so their whole run rolls back on purpose. After
// it the numbers form one unbroken run, every invoice has its one balanced
// entry with the VAT of its invoice, the balances, stock and portfolio agree
// with the rows they come from, and no session saw another error.
#include <gtest/gtest.h>

#include <latch>
#include <thread>
#include <vector>

#include "shell/core/CompanyParameters.h"
#include "tests/endtoend/InvoicingDay.h"
#include "tests/endtoend/InvoicingRun.h"
#include "tests/framework/data/DataTestSupport.h"

namespace talvo::endtoend {
namespace {

constexpr int kSessions = 16;
constexpr int kNotesPerSession = 3;

bool refusedOnPurpose(int session)
{
    return session % 5 == 4;
}

QString prefixOf(int session)
{
    return QStringLiteral("S%1-").arg(session, 2, 10, QLatin1Char('0'));
}

class SixteenSessionsTest : public test::DataConnectionTest<SixteenSessionsTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("e2e_sixteen_sessions")); }
    void SetUp() override
    {
        test::DataConnectionTest<SixteenSessionsTest>::SetUp();
        for (const QString &sql : InvoicingCompanySql(kSessions))
            s_db->exec(sql);
        ReloadCompanySettings(m_conn.get());
    }
    void TearDown() override
    {
        ClearCompanySettings();
        test::DataConnectionTest<SixteenSessionsTest>::TearDown();
    }
    static int count(const QString &sql) { return detail::firstColumn(s_db->connection(), sql).value(0).toInt(); }
};

TEST_F(SixteenSessionsTest, InvoiceTheirOwnNotesInOneSeriesAtOnce)
{
    std::vector<FxInvoicingRun> runs(kSessions);
    for (int s = 0; s < kSessions; ++s) {
        for (const QString &sql :
            DeliveryNotesSql({.prefix = prefixOf(s), .count = kNotesPerSession, .lines = 3, .customers = kSessions}))
            s_db->exec(sql);
        runs[s].session = ForUser(101 + s);
        for (int i = 1; i <= kNotesPerSession; ++i)
            runs[s].notes << NoteNumber(prefixOf(s), i);
        if (refusedOnPurpose(s)) {
            // Last in its run: the run has made invoices when it is refused.
            const QString poisoned = QStringLiteral("X%1-").arg(s, 2, 10, QLatin1Char('0'));
            for (const QString &sql :
                DeliveryNotesSql({.prefix = poisoned, .count = 1, .lines = 2, .group = QStringLiteral("EXP")}))
                s_db->exec(sql);
            runs[s].notes << NoteNumber(poisoned, 1);
        }
    }

    std::vector<InvoicingOutcome> outcomes(kSessions);
    std::latch start(kSessions);
    std::vector<std::thread> sessions;
    for (int s = 0; s < kSessions; ++s)
        sessions.emplace_back([s, &runs, &outcomes, &start] {
            start.arrive_and_wait();
            try {
                outcomes[s] = RunInvoicing(runs[s]);
            } catch (const std::exception &e) {
                outcomes[s].incidences << QString::fromUtf8(e.what());
            }
        });
    for (std::thread &t : sessions)
        t.join();

    int committed = 0;
    for (int s = 0; s < kSessions; ++s) {
        SCOPED_TRACE(s);
        const QString seen = outcomes[s].incidences.join(u'\n');
        if (refusedOnPurpose(s)) {
            EXPECT_FALSE(outcomes[s].committed);
            ASSERT_EQ(outcomes[s].errors().size(), 1) << seen.toStdString();
            EXPECT_TRUE(outcomes[s].errors()[0].startsWith(QStringLiteral("Grupo de Cuentas no definidas: EXP.")))
                << seen.toStdString();
        } else {
            EXPECT_TRUE(outcomes[s].committed) << seen.toStdString();
            EXPECT_EQ(outcomes[s].incidences, QStringList());
            ++committed;
        }
    }
    EXPECT_EQ(committed, 13);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM FacturasVentas")), committed * kNotesPerSession);
    // The refused runs left their notes pending, the poisoned one included.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM AlbaranesVentasCab WHERE Estado = 1 AND NumFactura IS NULL")),
        (kSessions - committed) * (kNotesPerSession + 1));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Efectos")), committed * kNotesPerSession * 2);
    // Each committed session's invoices carry its user.
    EXPECT_EQ(count(QStringLiteral("SELECT count(DISTINCT Operador) FROM FacturasVentas")), committed);
    const QStringList faults = InvoicingFaults(s_db->connection());
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

} // namespace
} // namespace talvo::endtoend
