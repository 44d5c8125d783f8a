// A customer script's transactions on the session's connection: whatever
// way the run ends, the levels it opened are rolled back, so no other
// session waits on its locks; "Detener" cancels a statement that runs on.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>

#include "customisation/host/CustomisationServices.h"
#include "customisation/host/uScriptCompiler.h"
#include "framework/data/fwSession.h"
#include "framework/util/fwUtils.h"
#include "platform/sql/SqlSession.h"
#include "tests/customisation/host/HostTestSupport.h"
#include "tests/framework/data/DataTestSupport.h"

using namespace talvo;

namespace {

class ScriptTransactions : public test::DataConnectionTest<ScriptTransactions> {
protected:
    static void SetUpTestSuite()
    {
        InitFrameworkSettings();
        OpenDatabase("scripttransactions", "CREATE TABLE fx_saldos (Codigo varchar(10) PRIMARY KEY, Saldo int);");
    }
    void SetUp() override
    {
        DataConnectionTest::SetUp();
        SessionConnection = m_conn.get();
        // A statement the stop failed to reach ends well before its minute.
        m_conn->SetCommandTimeout(20);
        s_db->exec("DELETE FROM fx_saldos; INSERT INTO fx_saldos VALUES ('A', 0)");
    }
    void TearDown() override
    {
        SessionConnection = nullptr;
        DataConnectionTest::TearDown();
    }
    // What another session does to the row at once: an update that would
    // wait on a lock fails instead (so a lock left behind fails the test
    // rather than hangs it). Empty when it went through.
    static QString otherSessionUpdates(const QString &set = "Saldo = Saldo + 10")
    {
        QSqlQuery q(s_db->connection("other"));
        if (!q.exec("SET lock_timeout = '1s'") || !q.exec("UPDATE fx_saldos SET " + set + " WHERE Codigo = 'A'"))
            return q.lastError().text();
        return QString();
    }
    static int saldo()
    {
        QSqlQuery q(s_db->connection("other"));
        q.exec("SELECT Saldo FROM fx_saldos WHERE Codigo = 'A'");
        return q.next() ? q.value(0).toInt() : -1;
    }
};

// The script's opening: a transaction and a locked, changed row.
const QString kOpening = "var q: TADOQuery;\n"
                         "begin\n"
                         "  TALVO.DBConnection.BeginTrans;\n"
                         "  q := TADOQuery.Create(Self);\n"
                         "  q.Connection := TALVO.DBConnection;\n"
                         "  q.SQL.Text := 'UPDATE fx_saldos SET Saldo = 1 WHERE Codigo = ''A''';\n"
                         "  q.ExecSQL;\n";

TEST_F(ScriptTransactions, HoweverTheRunEndsItsTransactionIsRolledBack)
{
    const struct {
        const char *ending;
        const char *message;
    } cases[] = {
        {"  raise Exception.Create('mal');\n", "mal"},
        {"  q.SQL.Text := 'SELECT nada FROM fx_saldos';\n  q.Open;\n", "nada"},
        {"  TALVO.DBConnection.BeginTrans;\n  q.ExecSQL;\n  raise Exception.Create('anidada');\n", "anidada"},
        {"", "BeginTrans sin CommitTrans"},
    };
    for (const auto &c : cases) {
        TScriptCompiler host {SessionIdentity()};
        host.ProcessMode = true;
        host.Script = kOpening + c.ending + "end.";
        EXPECT_FALSE(host.Run(true)) << c.ending;
        EXPECT_TRUE(host.Messages.join('\n').contains(c.message)) << host.Messages.join('\n').toStdString();
        EXPECT_FALSE(m_conn->InTransaction()) << c.ending;
        EXPECT_EQ(saldo(), 0) << c.ending;
        EXPECT_EQ(otherSessionUpdates(), QString()) << c.ending;
        EXPECT_EQ(otherSessionUpdates("Saldo = 0"), QString());
    }
}

TEST_F(ScriptTransactions, ACommittedTransactionStays)
{
    TScriptCompiler host {SessionIdentity()};
    host.ProcessMode = true;
    host.Script = kOpening + "  TALVO.DBConnection.CommitTrans;\nend.";
    EXPECT_TRUE(host.Run(true)) << host.Messages.join('\n').toStdString();
    EXPECT_FALSE(m_conn->InTransaction());
    EXPECT_EQ(saldo(), 1);
}

TEST_F(ScriptTransactions, TheProgramsOwnLevelIsNotTheScriptsToEnd)
{
    m_conn->BeginTrans();
    for (const char *end : {"CommitTrans", "RollbackTrans"}) {
        const auto out = test::RunScript(QStringLiteral("begin TALVO.DBConnection.%1; end.").arg(end));
        EXPECT_FALSE(out.ok) << end;
        EXPECT_TRUE(out.messages.value(0).contains("No hay ninguna transacción abierta por el script"))
            << out.messages.value(0).toStdString();
        EXPECT_TRUE(m_conn->InTransaction()) << end;
    }
    m_conn->RollbackTrans();
}

// Presses "Detener" once asked for 200 ms: the run monitor's window,
// which the host asks once a run has gone on for a second.
class StopWhenAsked final : public TScriptRunMonitor {
public:
    StopWhenAsked()
    {
        m_previous = CustomisationServices::Replace(&TCustomisationServices::scriptRunMonitor, this, "test");
    }
    ~StopWhenAsked() override
    {
        CustomisationServices::Replace(&TCustomisationServices::scriptRunMonitor, m_previous, "test");
    }
    bool Poll(const TScriptCompiler &) override
    {
        if (!m_asked.isValid())
            m_asked.start();
        return m_asked.hasExpired(200);
    }
    void RunEnded(const TScriptCompiler &) override { ++ended; }
    int ended = 0;

private:
    QElapsedTimer m_asked;
    TScriptRunMonitor *m_previous = nullptr;
};

TEST_F(ScriptTransactions, DetenerCancelsTheStatementAndEndsTheRun)
{
    StopWhenAsked monitor;
    TScriptCompiler host {SessionIdentity()};
    host.ProcessMode = true;
    // The script cannot catch the stop and go on.
    host.Script = kOpening
        + "  try\n"
          "    q.SQL.Text := 'SELECT pg_sleep(60)';\n"
          "    q.Open;\n"
          "  except\n"
          "    WriteLn('sigue');\n"
          "  end;\n"
          "  TALVO.DBConnection.CommitTrans;\n"
          "end.";
    QStringList lines;
    host.OnWriteLn = [&lines](const QString &line) { lines << line; };
    EXPECT_FALSE(host.Run(true));
    ASSERT_FALSE(host.Messages.isEmpty());
    EXPECT_TRUE(host.Messages.last().startsWith("[Error de ejecución] (10:")) << host.Messages.last().toStdString();
    EXPECT_TRUE(host.Messages.last().endsWith("): Ejecución detenida por el usuario"))
        << host.Messages.last().toStdString();
    EXPECT_TRUE(lines.isEmpty());
    EXPECT_EQ(monitor.ended, 1);
    EXPECT_FALSE(m_conn->InTransaction());
    EXPECT_EQ(saldo(), 0);
    EXPECT_EQ(otherSessionUpdates(), QString());
    // The connection goes on as before.
    EXPECT_EQ(m_conn->ADOConnection().scalar("SELECT Saldo FROM fx_saldos").toInt(), 10);
}

} // namespace
