// The audit log: which entries the switches let through, the cuts of long
// texts, repeated module openings, the purge and the viewers' component.
#include <QSqlQuery>

#include "framework/data/fwAudit.h"
#include "platform/sql/SqlSession.h"
#include "shell/core/SessionState.h"
#include "shell/core/dmAudit.h"
#include "tests/framework/data/DataTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace talvo;

// Fixture for the writer on its own: it is bound straight to a SqlSession, not through the session
// state as in AuditBindingTest below. A test starts with an empty _Audit table, a new writer and a
// clock that stands still until the test moves it.
class AuditLogTest : public test::DataConnectionTest<AuditLogTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("auditlog")); }
    void SetUp() override
    {
        test::DataConnectionTest<AuditLogTest>::SetUp();
        // The database is opened once for the suite, so rows left by one test would otherwise
        // enter the counts of the next.
        s_db->exec(QStringLiteral("DELETE FROM _Audit"));
        // Built on the same connection that count() queries, so an entry is visible to the checks
        // as soon as it is written.
        m_session = std::make_unique<sql::SqlSession>(s_db->connection());
        CreateAuditComponent();
        writer().SetConnection(m_session.get());
        // The lambda reads m_now when it is called, so a test moves time by assigning m_now. With
        // the real clock the limits in seconds below could not be checked.
        writer().SetClock([this] { return m_now; });
    }
    void TearDown() override
    {
        // The switches are not members of the fixture and outlive it; left on, they would change
        // what the next test writes.
        AuditDataChanges = false;
        AuditAccessToModules = false;
        // The writer holds a pointer to m_session and a clock that captures this fixture, so it is
        // freed while both still exist.
        FreeAuditComponent();
        test::DataConnectionTest<AuditLogTest>::TearDown();
    }
    static TAuditComponent &writer() { return *Session().AuditWriter(); }
    // The condition is pasted into the statement as it stands. COUNT(*) gives a row even for an
    // empty table, so -1 can only mean that the query failed.
    int count(const QString &where = QStringLiteral("TRUE"))
    {
        QSqlQuery q(s_db->connection());
        q.exec(QStringLiteral("SELECT COUNT(*) FROM _Audit WHERE ") + where);
        return q.next() ? q.value(0).toInt() : -1;
    }
    // Openings made here differ only in window class, user and time, the three things the
    // repetition rule is tested on.
    void openModule(const QString &className, qint16 user = 3)
    {
        writer().WriteAccessEntry(1, user, false, QStringLiteral("Ventana"), className, TAuditComponent::ModuleOpened);
    }

    std::unique_ptr<sql::SqlSession> m_session;
    QDateTime m_now = QDateTime(QDate(2026, 3, 10), QTime(10, 0, 0));
};

// Writes six kinds of entry under the four combinations of the two switches and expects exactly
// one row or none each time.
TEST_F(AuditLogTest, WhichEntriesEachSwitchLetsThrough)
{
    // Ties a write to the switches it depends on; with both flags false the entry is expected
    // whatever the switches say.
    struct Kind {
        const char *name;
        std::function<void()> write;
        bool needsDataSwitch;
        bool needsModuleSwitch;
    };
    const QList<Kind> kinds {
        {"data change",
            [] { writer().WriteEntry(1, 3, false, QString(), QStringLiteral("K"), QStringLiteral("T"), 1); }, true,
            false},
        {"locked change",
            [] {
                // The third argument marks the entry as locked. That alone lets it through with
                // AuditDataChanges off, where the unlocked change above writes nothing.
                writer().WriteEntry(-1, 3, true, QStringLiteral("ParametrosGenerales=1"), QString(),
                    QStringLiteral("ParametrosGenerales"), 1);
            },
            false, false},
        {"login", [] { writer().WriteAccessEntry(-1, 3, false, QStringLiteral("ana"), QStringLiteral("Login"), 0); },
            false, false},
        {"company", [] { writer().WriteAccessEntry(1, 3, false, QString(), QString(), 1); }, false, false},
        {"system command",
            [] { writer().WriteAccessEntry(1, 3, false, QStringLiteral("Copia"), QStringLiteral("SI104"), 2); }, false,
            false},
        {"module", [] { writer().WriteAccessEntry(1, 3, false, QStringLiteral("V"), QStringLiteral("TkvX"), 3); },
            false, true},
    };
    for (const bool data : {false, true}) {
        for (const bool modules : {false, true}) {
            for (const Kind &k : kinds) {
                s_db->exec(QStringLiteral("DELETE FROM _Audit"));
                AuditDataChanges = data;
                AuditAccessToModules = modules;
                writer().SetConnection(m_session.get()); // no memory of an earlier opening
                k.write();
                // A switch counts only for a kind that needs it. For "module" with data on and
                // modules off this is (true) && (false || false), so no row is expected.
                const bool expected = (!k.needsDataSwitch || data) && (!k.needsModuleSwitch || modules);
                EXPECT_EQ(count(), expected ? 1 : 0) << k.name << " data " << data << " modules " << modules;
            }
        }
    }
    // Without a connection nothing is written, whatever is asked.
    s_db->exec(QStringLiteral("DELETE FROM _Audit"));
    writer().SetConnection(nullptr);
    // A locked change and a login pass with any switches, so only the missing connection can
    // explain the empty table.
    writer().WriteEntry(1, 3, true, QString(), QString(), QStringLiteral("T"), 0);
    writer().WriteAccessEntry(1, 3, true, QString(), QStringLiteral("Login"), 0);
    EXPECT_EQ(count(), 0);
}

// One entry is a single character over both limits, the other exactly on them: 250 for the comment
// and 100 for the key.
TEST_F(AuditLogTest, LongTextsAreCutAndTheDatabaseFillsIdAndDate)
{
    // These entries are unlocked data changes, which are dropped while this switch is off.
    AuditDataChanges = true;
    writer().WriteEntry(-1, -1, false, QString(251, u'c'), QString(101, u'k'), QStringLiteral("T"), 0);
    writer().WriteEntry(1, 1, false, QString(250, u'c'), QString(100, u'k'), QStringLiteral("T"), 0);
    QSqlQuery q(s_db->connection());
    // Ordered by Id to read the rows in the order they were written.
    q.exec(QStringLiteral("SELECT Comment, KeyId, Company, UserCode, Id, Date, Device FROM _Audit ORDER BY Id"));
    ASSERT_TRUE(q.next());
    // The cut leaves some room below the limit: 245 characters plus the four of the mark make 249,
    // and the key below gets 96 plus three, 99.
    EXPECT_EQ(q.value(0).toString(), QString(245, u'c') + QStringLiteral(";..."));
    EXPECT_EQ(q.value(1).toString(), QString(96, u'k') + QStringLiteral("..."));
    // The -1 given as company and as user is stored as NULL, not as a number.
    EXPECT_TRUE(q.value(2).isNull());
    EXPECT_TRUE(q.value(3).isNull());
    // The calls passed neither an id nor a date, yet both columns are filled.
    EXPECT_FALSE(q.value(4).isNull());
    EXPECT_FALSE(q.value(5).isNull());
    EXPECT_EQ(q.value(6).toString(), WorkStationName());
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QString(250, u'c'));
    EXPECT_EQ(q.value(1).toString(), QString(100, u'k'));
}

// The rule under test: an opening is skipped when the last entry written is the same window and
// user and fewer than three whole minutes have passed.
TEST_F(AuditLogTest, RepeatedModuleOpeningsInWholeMinutes)
{
    AuditAccessToModules = true;
    openModule(QStringLiteral("TkvCL100"));
    m_now = m_now.addSecs(119);
    openModule(QStringLiteral("TkvCL100")); // within two minutes: skipped
    EXPECT_EQ(count(), 1);
    m_now = m_now.addSecs(60); // 2 min 59 s after the first: still fewer than 3 whole minutes
    openModule(QStringLiteral("TkvCL100"));
    EXPECT_EQ(count(), 1);
    // 119 + 60 + 1 = 180 seconds after the written entry. The skipped openings did not restart the
    // count; measured from the one at 179 seconds, this one would be skipped too.
    m_now = m_now.addSecs(1); // 3 minutes
    openModule(QStringLiteral("TkvCL100"));
    EXPECT_EQ(count(), 2);
    // Another window in between: both are written again.
    openModule(QStringLiteral("TkvPR200"));
    // No time has passed since TkvCL100 was last written, but only the latest entry is compared
    // and that is now TkvPR200. The count goes from 2 to 4.
    openModule(QStringLiteral("TkvCL100"));
    EXPECT_EQ(count(), 4);
    // Another user, or any access entry in between, counts as well.
    openModule(QStringLiteral("TkvCL100"), 4);
    EXPECT_EQ(count(), 5);
    // The login becomes the latest entry, so the same user's opening after it is written again: 5
    // + 1 + 1 = 7.
    writer().WriteAccessEntry(1, 4, false, QString(), QStringLiteral("Login"), 0);
    openModule(QStringLiteral("TkvCL100"), 4);
    EXPECT_EQ(count(), 7);
    // A new connection forgets the last entry.
    writer().SetConnection(m_session.get());
    openModule(QStringLiteral("TkvCL100"), 4);
    EXPECT_EQ(count(), 8);
    // A clock set back counts the same whole minutes.
    m_now = m_now.addSecs(-100);
    // The clock now stands 100 seconds before the last entry, one whole minute away, so the
    // opening is skipped.
    openModule(QStringLiteral("TkvCL100"), 4);
    EXPECT_EQ(count(), 8);
}

TEST_F(AuditLogTest, PurgeTakesTheWholeLastDayAndKeepsLockedEntries)
{
    // Four rows around the limit: the last half second of the final day, a locked one of that day,
    // the first instant of the next day, and an older one with another TableId.
    s_db->exec(QStringLiteral("INSERT INTO _Audit (Date, TableId, Action, TableName, Lock) VALUES "
                              "('2025-06-30 23:59:59.5', 1, 0, 'Login', 0), "
                              "('2025-06-30 10:00', 1, 0, 'Login', 1), "
                              "('2025-07-01 00:00', 1, 0, 'Login', 0), "
                              "('2025-06-01 00:00', 0, 1, 'Clientes', 0)"));
    // The result is the number of rows removed. Of the three rows with TableId 1 only the first
    // goes: it lies inside the last day and is not locked.
    EXPECT_EQ(PurgeAudit(m_conn.get(), 1, QDate(2025, 6, 30)), 1);
    EXPECT_EQ(count(QStringLiteral("TableId = 1 AND Lock = 1")), 1);
    EXPECT_EQ(count(QStringLiteral("TableId = 1 AND Date >= '2025-07-01'")), 1);
    EXPECT_EQ(count(QStringLiteral("TableId = 0")), 1);
    // The same date for TableId 0 takes the old Clientes row, which leaves the locked row and the
    // one of 1 July.
    EXPECT_EQ(PurgeAudit(m_conn.get(), 0, QDate(2025, 6, 30)), 1);
    EXPECT_EQ(count(), 2);
}

TEST_F(AuditLogTest, ViewerComponentReadsEntriesWithoutAuditingItself)
{
    // Stays on for the whole test, so that the Post at the end would add a second entry if the
    // component audited its own table.
    AuditDataChanges = true;
    writer().WriteEntry(2, 5, false, QStringLiteral("Nombre='A'"), QStringLiteral("7"), QStringLiteral("Clientes"), 2);
    auto *dc = create<TdcAudit>();
    ASSERT_TRUE(dc->SelectAll());
    // The entry was written with action 2, and the viewer shows the action as a word.
    EXPECT_EQ(dc->Action->DisplayText(), QStringLiteral("Borrar"));
    EXPECT_EQ(dc->Company->AsInteger(), 2);
    EXPECT_EQ(dc->Comment->AsString(), QStringLiteral("Nombre='A'"));
    EXPECT_EQ(dc->Date->DisplayLabel(), QStringLiteral("Fecha"));
    EXPECT_FALSE(dc->TableId->Visible());
    dc->Edit();
    dc->Comment->setAsString(QStringLiteral("cambiado"));
    dc->Post();
    EXPECT_EQ(count(), 1); // editing the log writes no entry of its own
}

} // namespace

namespace {

using namespace talvo;

// Here the writer gets its connection only through State(), which is the link under test.
class AuditBindingTest : public test::DataConnectionTest<AuditBindingTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("auditbinding")); }
    void TearDown() override
    {
        // Runs also when an ASSERT has left the test early, so the state does not carry this
        // test's connection into the next one.
        State().SetConnection(nullptr);
        FreeAuditComponent();
        test::DataConnectionTest<AuditBindingTest>::TearDown();
    }
};

TEST_F(AuditBindingTest, WriterFollowsTheSessionConnection)
{
    CreateAuditComponent();
    TAuditComponent *writer = Session().AuditWriter();
    ASSERT_NE(writer, nullptr);
    EXPECT_EQ(writer->Device(), WorkStationName());
    EXPECT_EQ(writer->Connection(), nullptr);
    State().SetConnection(m_conn.get());
    // The writer points at the connection object inside m_conn, not at a copy of it.
    EXPECT_EQ(writer->Connection(), &m_conn->ADOConnection());
    // A login is written with any switches, so this test need not set them.
    writer->WriteAccessEntry(-1, 2, false, QStringLiteral("ana"), QStringLiteral("Login"), 0);
    State().SetConnection(nullptr);
    EXPECT_EQ(writer->Connection(), nullptr);
    // A new writer replaces the old one in the session.
    CreateAuditComponent();
    // The session is asked again because `writer` still points to the writer that was replaced.
    EXPECT_NE(Session().AuditWriter(), nullptr);
    FreeAuditComponent();
    EXPECT_EQ(Session().AuditWriter(), nullptr);
    QSqlQuery q(s_db->connection());
    // Read through the test's own connection after the writer is gone; one row means that neither
    // the detaching nor the replacement wrote anything more.
    q.exec(QStringLiteral("SELECT COUNT(*) FROM _Audit WHERE TableName = 'Login' AND UserCode = 2"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
}

} // namespace
