/*
 * Calls the audit writer and reads back what it stored in _Audit. The suite shares one database,
 * so SetUp empties the table and sets both global switches before each test: data changes on,
 * module openings off. The tests then turn the switches as they need and compare columns by their
 * position in the query of rows().
 */
#include "framework/data/fwAudit.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

#include "framework/data/fwSession.h"
#include "platform/sql/SqlSession.h"
#include "tests/framework/data/DataTestSupport.h"

using namespace talvo;

namespace {

class AuditWriterTest : public test::DataDatabaseTest<AuditWriterTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase("fwaudit"); }
    void SetUp() override
    {
        DataDatabaseTest::SetUp();
        s_db->exec("DELETE FROM _Audit");
        // The writer uses the same connection that rows() reads from, so an entry can be checked
        // as soon as it is written.
        m_session = std::make_unique<sql::SqlSession>(s_db->connection());
        m_audit.SetConnection(m_session.get());
        AuditDataChanges = true;
        AuditAccessToModules = false;
    }
    // The switch is global and outlives the fixture, so it is turned off for whatever runs next.
    void TearDown() override { AuditDataChanges = false; }

    QList<QVariantList> rows()
    {
        QSqlQuery q(s_db->connection());
        q.exec("SELECT Company, UserCode, Device, TableId, Action, TableName, KeyId, Comment, Lock FROM _Audit "
               "ORDER BY ID");
        QList<QVariantList> out;
        while (q.next()) {
            QVariantList r;
            // The bound has to match the nine selected columns; the tests' indexes run from 0,
            // Company, to 8, Lock.
            for (int i = 0; i < 9; ++i)
                r << q.value(i);
            out << r;
        }
        return out;
    }

    // Declared before the component, so that it is destroyed after it.
    std::unique_ptr<sql::SqlSession> m_session;
    TAuditComponent m_audit;
};

} // namespace

TEST_F(AuditWriterTest, WritesOneRowWithNullsForNegativeCompanyAndUser)
{
    m_audit.WriteEntry(2, 7, false, "Nombre='A'", "2;X1", "Clientes", TAuditComponent::Update);
    // The -1 given for company and user has to arrive as NULL in both columns.
    m_audit.WriteEntry(-1, -1, false, "", "K", "Empresa", TAuditComponent::Insert);
    const auto r = rows();
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[0][0].toInt(), 2);
    EXPECT_EQ(r[0][1].toInt(), 7);
    EXPECT_EQ(r[0][2].toString(), WorkStationName());
    EXPECT_EQ(r[0][3].toInt(), 0);
    EXPECT_EQ(r[0][4].toInt(), 1);
    EXPECT_EQ(r[0][5].toString(), "Clientes");
    EXPECT_EQ(r[0][6].toString(), "2;X1");
    EXPECT_EQ(r[0][7].toString(), "Nombre='A'");
    EXPECT_EQ(r[0][8].toInt(), 0);
    EXPECT_TRUE(r[1][0].isNull());
    EXPECT_TRUE(r[1][1].isNull());
}

// Texts left out (comment, key, table name) are stored as empty texts, not NULL.
TEST_F(AuditWriterTest, MissingTextsAreStoredEmpty)
{
    // Qt tells a null QString from an empty one, and a null one would normally be bound as NULL,
    // so both kinds are written.
    m_audit.WriteEntry(-1, 3, true, QString(), QString(), QString(), TAuditComponent::Insert);
    m_audit.WriteEntry(
        -1, 3, true, QStringLiteral(""), QStringLiteral(""), QStringLiteral(""), TAuditComponent::Insert);
    m_audit.WriteAccessEntry(-1, 3, true, QString(), QStringLiteral("Logout"), TAuditComponent::Insert);
    const auto r = rows();
    ASSERT_EQ(r.size(), 3);
    for (const QVariantList &row : r) {
        for (const int column : {5, 6, 7}) {
            // The one text the access entry does pass; it is skipped in whichever column it lands.
            if (row[column].toString() == QLatin1String("Logout"))
                continue;
            // Needed beside the comparison below, which a NULL would pass as well.
            EXPECT_FALSE(row[column].isNull()) << "column " << column;
            EXPECT_EQ(row[column].toString(), QString()) << "column " << column;
        }
    }
}

TEST_F(AuditWriterTest, SwitchedOffWritesOnlyForcedEntries)
{
    AuditDataChanges = false;
    m_audit.WriteEntry(1, 1, false, "x", "k", "T", 0);
    EXPECT_TRUE(rows().isEmpty());
    // The third argument forces the entry past the switch.
    m_audit.WriteEntry(1, 1, true, "x", "k", "T", 0);
    ASSERT_EQ(rows().size(), 1);
    EXPECT_EQ(rows()[0][8].toInt(), 1); // Lock marks forced entries
}

TEST_F(AuditWriterTest, LongKeysAndCommentsAreCut)
{
    EXPECT_EQ(TAuditComponent::KeyText(QString(100, 'k')), QString(100, 'k'));
    // A text at its limit is kept whole, while a longer one ends up below it: a key of 101 becomes
    // 96 + 3 = 99 characters, a comment of 300 becomes 245 + 4 = 249.
    EXPECT_EQ(TAuditComponent::KeyText(QString(101, 'k')), QString(96, 'k') + "...");
    EXPECT_EQ(TAuditComponent::CommentText(QString(250, 'c')), QString(250, 'c'));
    EXPECT_EQ(TAuditComponent::CommentText(QString(300, 'c')), QString(245, 'c') + ";...");
    // WriteEntry is given the long texts uncut and has to shorten them itself.
    m_audit.WriteEntry(1, 1, false, QString(300, 'c'), QString(200, 'k'), "T", 2);
    const auto r = rows();
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0][6].toString().size(), 99);
    EXPECT_EQ(r[0][7].toString().size(), 249);
}

TEST_F(AuditWriterTest, ModuleOpeningsOnlyWhenSwitchedOnAndNotTwiceWithinMinutes)
{
    m_audit.WriteAccessEntry(1, 3, false, "Clientes", "TkvCL100", TAuditComponent::ModuleOpened);
    EXPECT_TRUE(rows().isEmpty());
    AuditAccessToModules = true;
    m_audit.WriteAccessEntry(1, 3, false, "Clientes", "TkvCL100", TAuditComponent::ModuleOpened);
    m_audit.WriteAccessEntry(1, 3, false, "Clientes", "TkvCL100", TAuditComponent::ModuleOpened);
    m_audit.WriteAccessEntry(1, 4, false, "Clientes", "TkvCL100", TAuditComponent::ModuleOpened);
    const auto r = rows();
    // User 3's repeated opening is dropped and user 4's is kept, as the repeat is judged per user.
    // The call made while the switch was off does not count as a first opening.
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[0][3].toInt(), 1);
    EXPECT_EQ(r[0][5].toString(), "TkvCL100");
}
