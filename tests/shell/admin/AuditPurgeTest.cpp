// The audit purge: the questions' layout and the run, whose locked entries
// survive it as every other locked entry does.
#include <QSqlQuery>

#include "framework/data/fwAudit.h"
#include "platform/core/FormatDateTime.h"
#include "platform/sql/SqlSession.h"
#include "shell/admin/AuditPurge.h"
#include "shell/core/dmAudit.h"
#include "tests/framework/data/DataTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace talvo;

// Checks the purge's texts and default date as plain functions, then runs the purge itself against
// a real database. The fixture refills _Audit with four known rows before a test, points the
// session's audit writer at its own SqlSession and sets a current user. A test makes one call to
// RunAuditPurge and compares the whole table in Id order, so both what was deleted and what the
// run recorded about itself are seen together.
TEST(AuditPurgeQuestions, LaidOutLinePerChosenGroup)
{
    const QDate date(2023, 5, 31);
    // The head ends in a line break and the list of groups starts with another, which leaves a
    // blank line between them.
    const QString head = QStringLiteral("ATENCIÓN: Confirma que desea:") + QString(41, u' ') + u'\n';
    const QString tail = QStringLiteral("\n\nHasta la Fecha: ") + DateToStr(date);
    EXPECT_EQ(AuditPurgeQuestion(true, true, date),
        head + QStringLiteral("\n   ·Borrar Histórico Accesos\n   ·Borrar Histórico Cambios en Tablas") + tail);
    EXPECT_EQ(AuditPurgeQuestion(false, true, date),
        head + QStringLiteral("\n   ·Borrar Histórico Cambios en Tablas") + tail);
    EXPECT_EQ(RecentAuditPurgeQuestion(date),
        QStringLiteral("Es recomandable que al menos se conserven dos años de histórico de auditorias.\n\n"
                       "¿Confirma esta Fecha de BORRADO: ")
            + DateToStr(date) + QStringLiteral(" aunque esta, borre información más reciente?"));
    // The default lies three years back. From 29 February 2028 that lands in 2025, which has no
    // such day, so the 28th is expected.
    EXPECT_EQ(DefaultAuditPurgeDate(QDate(2026, 2, 28)), QDate(2023, 2, 28));
    EXPECT_EQ(DefaultAuditPurgeDate(QDate(2028, 2, 29)), QDate(2025, 2, 28));
}

class AuditPurgeTest : public test::DataConnectionTest<AuditPurgeTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("auditpurge")); }
    void SetUp() override
    {
        test::DataConnectionTest<AuditPurgeTest>::SetUp();
        // The first two rows are one second apart, on either side of the end of 31 May. The third
        // is old but locked, and the fourth has TableId 1 where the others have 0.
        s_db->exec(
            QStringLiteral("DELETE FROM _Audit; INSERT INTO _Audit (Date, TableId, Action, TableName, Lock) VALUES "
                           "('2023-05-31 23:59:59', 0, 1, 'Clientes', 0), ('2023-06-01 00:00:00', 0, 1, 'Clientes', 0),"
                           " ('2023-01-01', 0, 1, 'ParametrosGenerales', 1), ('2023-05-01', 1, 3, 'TkvVE302', 0)"));
        m_session = std::make_unique<sql::SqlSession>(s_db->connection());
        CreateAuditComponent();
        Session().AuditWriter()->SetConnection(m_session.get());
        CurrentUserId = 2;
    }
    void TearDown() override
    {
        // The component goes while m_session, which its writer was given, still exists: the member
        // lives until the fixture is destroyed.
        FreeAuditComponent();
        CurrentUserId = 0;
        test::DataConnectionTest<AuditPurgeTest>::TearDown();
    }
    QStringList rows()
    {
        QSqlQuery q(s_db->connection());
        // COALESCE turns a missing comment into an empty last part, so a seeded row reads
        // "0|Clientes|0|".
        q.exec(QStringLiteral("SELECT TableId, TableName, Lock, COALESCE(Comment, '') FROM _Audit ORDER BY Id"));
        QStringList out;
        while (q.next())
            out << QStringLiteral("%1|%2|%3|%4")
                       .arg(q.value(0).toInt())
                       .arg(q.value(1).toString())
                       .arg(q.value(2).toInt())
                       .arg(q.value(3).toString());
        return out;
    }

    std::unique_ptr<sql::SqlSession> m_session;
};

TEST_F(AuditPurgeTest, ChangesPurgedUpToTheWholeDayLockedEntriesKept)
{
    // Only changes are purged. The row of 31 May at 23:59:59 goes and the one of 1 June at
    // midnight stays, so the date counts to its end. The row with TableId 1 is older than the
    // limit but survives, as it belongs to the other group.
    RunAuditPurge(m_conn.get(), false, true, QDate(2023, 5, 31));
    EXPECT_EQ(rows(),
        (QStringList {QStringLiteral("0|Clientes|0|"), QStringLiteral("0|ParametrosGenerales|1|"),
            QStringLiteral("1|TkvVE302|0|"),
            QStringLiteral("0|Auditoría|1|Borrado Histórico Auditoría de Cambios en Tablas hasta la Fecha: ")
                + DateToStr(QDate(2023, 5, 31))}));
}

TEST_F(AuditPurgeTest, BothGroupsEachRecordedBeforeTheirPurge)
{
    // The limit is later than all four seeded rows, so only the locked one remains of them. Two
    // locked records follow it, accesses first and then changes.
    RunAuditPurge(m_conn.get(), true, true, QDate(2024, 1, 1));
    const QString until = QStringLiteral(" hasta la Fecha: ") + DateToStr(QDate(2024, 1, 1));
    EXPECT_EQ(rows(),
        (QStringList {QStringLiteral("0|ParametrosGenerales|1|"),
            QStringLiteral("0|Auditoría|1|Borrado Histórico Auditoría Accesos") + until,
            QStringLiteral("0|Auditoría|1|Borrado Histórico Auditoría de Cambios en Tablas") + until}));
}

} // namespace
