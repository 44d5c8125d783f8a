// The sessions window on the server's own session list: sessions of other
// programs listed but not ended, ending one of the program, idle sessions.
#include "shell/admin/ui/TkvGN907.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDeadlineTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <thread>

#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwRegist.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwModules.h"
#include "platform/dataset/core/DataSet.h"
#include "shell/admin/ServerSessions.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/framework/forms/ui/UiTestSupport.h"

namespace {

using namespace talvo;

// Opens extra PostgreSQL connections under chosen program names and checks how the window lists
// them, refuses to end them or ends them. A test makes its connections first and opens the window
// afterwards, because the list is read on opening; it then moves to a row by its session number,
// since the window's actions work on the current row. Whether a session survived is asked over its
// own connection and not read from the list. The plain text conversions are tested apart, without
// window or database.
class ServerSessionsWindowTest : public test::DataConnectionTest<ServerSessionsWindowTest> {
protected:
    static void SetUpTestSuite()
    {
        RegisterModuleClass<TkvGN907>(QStringLiteral("TkvGN907"), {TfwModuleAccess::Free, {}, {}});
        OpenDatabase(QStringLiteral("admin_sessions"));
    }
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        TfwApplicationRegistry::SetStorageFile(m_dir.filePath(QStringLiteral("TALVOSQL.ini")));
        DataConnectionTest::SetUp();
        m_previousSession = SessionConnection;
        SessionConnection = m_conn.get();
        m_main = test::ShowTestMainWindow(QSize(1000, 700));
        // Decides which sessions count as the program's own: "TALVO sql - x" starts with it,
        // "psql" does not. The refusal text names it too.
        ApplicationTitle = QStringLiteral("TALVO sql");
    }
    void TearDown() override
    {
        test::CloseTestMainWindow(m_main);
        SessionConnection = m_previousSession;
        DataConnectionTest::TearDown();
        TfwApplicationRegistry::SetStorageFile(QString());
    }
    // A further connection to the suite's database calling itself `program`; its server session number.
    int connectAs(const QString &name, const QString &program)
    {
        // The name stays attached to the connection, so a test can fetch it again later and find
        // out whether its session still answers.
        QSqlQuery q(s_db->connection(name));
        // PostgreSQL reports application_name in its session list, which is where the window's
        // program column gets this text.
        EXPECT_TRUE(q.exec(QStringLiteral("SET application_name = '") + program + u'\''));
        // The server process number is what the window shows as ID, so it serves as the key for
        // select.
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT pg_backend_pid()")) && q.next());
        return q.value(0).toInt();
    }
    TkvGN907 *open()
    {
        auto *w = static_cast<TkvGN907 *>(CreateModule(QStringLiteral("TkvGN907")));
        w->ShowModule();
        test::settle();
        return w;
    }
    // Moves the window's rows to session `id`; false when it is not listed.
    static bool select(TkvGN907 *w, int id)
    {
        dataset::DataSet *rows = w->Sessions()->DataSet();
        // Returning from inside the loop leaves the dataset on the found row, and that is the row
        // the window's actions then use. After a failed search it stands at the end.
        for (rows->First(); !rows->Eof(); rows->Next())
            if (rows->FieldByName(QStringLiteral("ID"))->AsInteger() == id)
                return true;
        return false;
    }

    TfwScriptedMessages boxes;
    QTemporaryDir m_dir;
    TfwConnection *m_previousSession = nullptr;
    QMainWindow *m_main = nullptr;
};

TEST_F(ServerSessionsWindowTest, ListsEverySessionSortedByProgramDescending)
{
    // Both connections exist before the window opens, so they are part of its first reading.
    const int ours = connectAs(QStringLiteral("ours"), QStringLiteral("TALVO sql - x"));
    const int other = connectAs(QStringLiteral("other"), QStringLiteral("psql"));
    TkvGN907 *w = open();
    dataset::DataSet *rows = w->Sessions()->DataSet();
    ASSERT_TRUE(select(w, ours));
    EXPECT_EQ(rows->FieldByName(QStringLiteral("ProgramName"))->AsString(), QStringLiteral("TALVO sql - x"));
    EXPECT_EQ(rows->FieldByName(QStringLiteral("DBName"))->AsString(), s_db->name());
    // The connection has finished its statements and waits, so a fixed text stands in the command
    // column.
    EXPECT_EQ(rows->FieldByName(QStringLiteral("Command"))->AsString(), QStringLiteral("AWAITING COMMAND"));
    EXPECT_EQ(rows->FieldByName(QStringLiteral("CPUTime"))->AsInteger(), 0);
    // In Spanish: no product name in the caption, the state in words, the
    // time day first.
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Sesiones Activas"));
    EXPECT_EQ(rows->FieldByName(QStringLiteral("Status"))->AsString(), QStringLiteral("inactiva"));
    const QString today = QDate::currentDate().toString(QStringLiteral("dd/MM"));
    // Yesterday is accepted as well, for a run that passes midnight or a server whose clock is in
    // a zone still on the day before.
    const QString yesterday = QDate::currentDate().addDays(-1).toString(QStringLiteral("dd/MM"));
    const QString when = rows->FieldByName(QStringLiteral("LastBatch"))->AsString();
    EXPECT_TRUE(when.startsWith(today) || when.startsWith(yesterday)) << when.toStdString();
    // With both programs present, the sort check below has at least two different names to order.
    ASSERT_TRUE(select(w, other));
    // Descending on the program name: the first row has the greatest.
    QStringList programs = test::ColumnValues(rows, QStringLiteral("ProgramName"));
    QStringList sorted = programs;
    // Strictly greater, so that two equal names do not each claim to come first; std::sort needs
    // such an order. Case is ignored as in the window's list.
    std::sort(sorted.begin(), sorted.end(),
        [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) > 0; });
    EXPECT_EQ(programs, sorted);
    w->CloseModule();
}

TEST(ServerSessionTexts, StatesInSpanishAndTimesDayFirst)
{
    // Blanks around a state are ignored, as "  sleeping  " shows, and a state without a
    // translation is returned as it came.
    const std::pair<const char *, const char *> states[] = {
        {"active", "activa"},
        {"idle", "inactiva"},
        {"idle in transaction", "inactiva en transacción"},
        {"idle in transaction (aborted)", "transacción fallida"},
        {"  sleeping  ", "inactiva"},
        {"", ""},
        {"otro estado", "otro estado"},
    };
    for (const auto &[server, shown] : states)
        EXPECT_EQ(SessionStatusText(QString::fromUtf8(server)), QString::fromUtf8(shown)) << server;
    // Only text starting with month/day is turned round: "12/18 20:37:05" becomes "18/12 20:37:05"
    // with the time untouched. A date in year-month-day form passes unchanged.
    const std::pair<const char *, const char *> times[] = {
        {"12/18 20:37:05", "18/12 20:37:05"},
        {"01/02", "02/01"},
        {"", ""},
        {"2026-12-18 20:37", "2026-12-18 20:37"},
    };
    for (const auto &[server, shown] : times)
        EXPECT_EQ(SessionTimeText(QString::fromUtf8(server)), QString::fromUtf8(shown)) << server;
}

TEST_F(ServerSessionsWindowTest, OnlyTheProgramsSessionsAreEnded)
{
    const int ours = connectAs(QStringLiteral("ours"), QStringLiteral("TALVO sql - x"));
    const int other = connectAs(QStringLiteral("other"), QStringLiteral("psql"));
    TkvGN907 *w = open();
    ASSERT_TRUE(select(w, other));
    // The refusal arrives as EStop before a question is asked. Coming back normally would mean the
    // session was accepted for ending, so that path is reported as a failure.
    try {
        w->KillSession();
        ADD_FAILURE() << "ended a session of another program";
    } catch (const EStop &e) {
        EXPECT_EQ(e.message(),
            QStringLiteral("No es posible cerrar esta sesión porque no pertenece a la aplicación TALVO sql"));
    }
    ASSERT_TRUE(select(w, ours));
    boxes.answer(TfwScriptedMessages::result(mrYes));
    w->KillSession();
    // The question carries the session number, so it also proves that the row chosen by select was
    // the one acted on.
    ASSERT_EQ(boxes.texts(), QStringList {CloseSessionQuestion(ours)});
    // The client side of the connection still exists, but its server process has gone, so even the
    // simplest statement fails.
    QSqlQuery gone(s_db->connection(QStringLiteral("ours")));
    EXPECT_FALSE(gone.exec(QStringLiteral("SELECT 1")));
    // The other program's session has to go on answering after both calls.
    QSqlQuery alive(s_db->connection(QStringLiteral("other")));
    EXPECT_TRUE(alive.exec(QStringLiteral("SELECT 1")));
    // The list was read again without the ended session.
    EXPECT_FALSE(select(w, ours));
    w->CloseModule();
}

TEST_F(ServerSessionsWindowTest, AnsweringNoKeepsTheSession)
{
    const int ours = connectAs(QStringLiteral("ours"), QStringLiteral("TALVO sql - x"));
    TkvGN907 *w = open();
    ASSERT_TRUE(select(w, ours));
    boxes.answer(TfwScriptedMessages::result(mrNo));
    w->KillSession();
    // A statement that still runs shows that the answer No came before anything was sent to the
    // server.
    QSqlQuery alive(s_db->connection(QStringLiteral("ours")));
    EXPECT_TRUE(alive.exec(QStringLiteral("SELECT 1")));
    w->CloseModule();
}

TEST_F(ServerSessionsWindowTest, AnIdleSessionHasNoCommandToShow)
{
    const int ours = connectAs(QStringLiteral("ours"), QStringLiteral("TALVO sql - x"));
    TkvGN907 *w = open();
    ASSERT_TRUE(select(w, ours));
    // The session is connected but runs nothing, so a message takes the place of the command.
    w->ShowSessionCommand();
    EXPECT_EQ(boxes.texts(), QStringList {NoSessionCommandText()});
    // The wording is checked on its own, because the comparison above takes the text from the same
    // function and would hold for other words too.
    EXPECT_EQ(NoSessionCommandText(),
        QStringLiteral("No es posible mostrar porque la sesión ya no tiene ningún comando SQL en ejecución"));
    w->CloseModule();
}

TEST_F(ServerSessionsWindowTest, ARunningStatementIsShown)
{
    // A session busy in a long statement on a thread of its own, until cancelled.
    const QString source = s_db->connection(QStringLiteral("source")).connectionName();
    // Carries the result and the signal between the threads: 0 means not ready yet, a positive
    // number is the session, and -1 says the connection could not be opened.
    std::atomic<int> pid {0};
    std::thread busy([&] {
        {
            // A Qt database connection may be used only in the thread that created it, so the
            // thread clones the settings under a new name and opens its own.
            QSqlDatabase db = QSqlDatabase::cloneDatabase(source, QStringLiteral("busy"));
            if (db.open()) {
                QSqlQuery q(db);
                if (q.exec(QStringLiteral("SELECT pg_backend_pid()")) && q.next())
                    pid = q.value(0).toInt();
                // Keeps the session busy until the main thread cancels it, or for a minute at the
                // longest.
                q.exec(QStringLiteral("SELECT pg_sleep(60)"));
            } else {
                pid = -1;
            }
        }
        // Outside the inner block on purpose: the database and query objects must be destroyed
        // first, or Qt complains that the connection is still in use.
        QSqlDatabase::removeDatabase(QStringLiteral("busy"));
    });
    while (pid == 0)
        QThread::msleep(10);
    ASSERT_GT(pid.load(), 0);
    QSqlQuery watch(s_db->connection());
    bool active = false;
    // The number is published before the long statement starts, so the session may still look idle
    // at this point. The server is asked every 10 ms, for up to a minute, until it reports the
    // session as active.
    for (QDeadlineTimer deadline(60000); !active && !deadline.hasExpired();) {
        watch.exec(QStringLiteral("SELECT state FROM pg_stat_activity WHERE pid = ") + QString::number(pid));
        active = watch.next() && watch.value(0).toString() == QLatin1String("active");
        if (!active)
            QThread::msleep(10);
    }
    EXPECT_TRUE(active);
    EXPECT_EQ(ServerSessionCommand(pid), QStringLiteral("SELECT pg_sleep(60)"));
    // Cancelling ends only the statement, with an error in the thread, which can then finish;
    // without it the join would wait for the rest of the minute.
    watch.exec(QStringLiteral("SELECT pg_cancel_backend(") + QString::number(pid) + u')');
    busy.join();
}

TEST(ServerSessionNumbers, TextThatIsNoWholeNumberGivesZero)
{
    // Blanks around the digits are ignored, but the rest must be a number as a whole: "12a" gives
    // 0 and not 12.
    const std::pair<const char *, int> cases[] = {{"42", 42}, {" 7 ", 7}, {"  .", 0}, {"", 0}, {"12a", 0}};
    for (const auto &[text, number] : cases)
        EXPECT_EQ(SessionNumber(QString::fromLatin1(text)), number) << text;
}

} // namespace
