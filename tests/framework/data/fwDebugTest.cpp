/*
 * Checks the SQL monitor, one shared TfwTrace reached through fwTrace(), which keeps lines while
 * it is active and hands them to a window built by a replaceable factory. TfwTraceStatement feeds
 * it the text, the time taken and a separator for one statement. A fake window stands in for the
 * real one and writes into variables of the test. Since the monitor outlives each test, its state
 * and its factory are reset between them.
 */
#include "framework/data/fwDebug.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

using namespace talvo;

namespace {

// The monitor owns and destroys the view, so results go to variables of the test through pointers,
// where they can still be read once the view is gone.
struct FakeView : TfwTraceView {
    QStringList *lines;
    int *minimized;
    bool *alive;
    FakeView(QStringList *l, int *m, bool *a)
        : lines(l)
        , minimized(m)
        , alive(a)
    {
        *alive = true;
    }
    ~FakeView() override { *alive = false; }
    void AddLine(const QString &line) override { *lines << line; }
    void ShowMinimized() override { ++*minimized; }
};

class TraceTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Runs after the test body has returned. A FakeView must be closed before that, because
        // its destructor writes through a pointer to a local of the test.
        fwTrace()->SetActive(false);
        TfwTrace::SetViewFactory({});
    }
};

TEST_F(TraceTest, RecordsNothingWhileOff)
{
    TfwTrace *trace = fwTrace();
    ASSERT_FALSE(trace->Active());
    trace->AddLine(QStringLiteral("x"));
    // Begun while the monitor is off, the statement is inactive and its Finish adds nothing.
    TfwTraceStatement st(QStringLiteral("Select 1"));
    EXPECT_FALSE(st.active());
    st.Finish();
    EXPECT_TRUE(trace->Lines().isEmpty());
}

TEST_F(TraceTest, StatementTextTimeAndSeparator)
{
    TfwTrace *trace = fwTrace();
    trace->SetActive(true);
    {
        TfwTraceStatement st(QStringLiteral("SELECT Codigo FROM Clientes"), QStringLiteral("[InfoQuery]: "));
        st.Finish();
        st.Finish(); // once only
    }
    const QStringList lines = trace->Lines();
    // Text, time and separator make three lines; neither the second Finish nor the end of the
    // block adds more.
    ASSERT_EQ(lines.size(), 3) << lines.join(u'|').toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("[InfoQuery]: SELECT Codigo FROM Clientes"));
    // The time varies from run to run, so only its form is checked.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+ ms$")).match(lines[1]).hasMatch()) << lines[1].toStdString();
    EXPECT_EQ(lines[2], QStringLiteral("----------------------"));

    // Switching off forgets the lines; switching on starts empty.
    trace->SetActive(false);
    EXPECT_TRUE(trace->Lines().isEmpty());
    trace->SetActive(true);
    EXPECT_TRUE(trace->Lines().isEmpty());
}

TEST_F(TraceTest, TheWindowFollowsTheMonitor)
{
    QStringList shown;
    int minimized = 0;
    bool alive = false;
    int created = 0;
    TfwTrace::SetViewFactory([&](TfwTrace *) {
        ++created;
        return std::make_unique<FakeView>(&shown, &minimized, &alive);
    });
    TfwTrace *trace = fwTrace();
    trace->ShowMinimized();
    // Asking to minimize while the monitor is off must not bring a window into being.
    EXPECT_EQ(created, 0);
    trace->SetActive(true);
    trace->SetActive(true); // unchanged: no second window
    EXPECT_EQ(created, 1);
    trace->AddLine(QStringLiteral("uno"));
    trace->ShowMinimized();
    EXPECT_EQ(shown, QStringList {QStringLiteral("uno")});
    EXPECT_EQ(minimized, 1);
    trace->SetActive(false);
    // Switching off destroys the view, which is when its destructor clears the flag.
    EXPECT_FALSE(alive);

    // Closing the window switches the monitor off; the menu command opens a new one.
    trace->SetActive(true);
    EXPECT_EQ(created, 2);
    trace->ViewClosed();
    EXPECT_FALSE(trace->Active());
    trace->AddLine(QStringLiteral("dos"));
    // "dos" was added after the window closed, so it reaches neither the monitor nor the old
    // view's list.
    EXPECT_EQ(shown, QStringList {QStringLiteral("uno")});
}

TEST_F(TraceTest, LinesFromAnotherThreadReachTheWindowInItsThread)
{
    QStringList shown;
    int minimized = 0;
    bool alive = false;
    TfwTrace::SetViewFactory([&](TfwTrace *) { return std::make_unique<FakeView>(&shown, &minimized, &alive); });
    TfwTrace *trace = fwTrace();
    trace->SetActive(true);
    QThread *worker = QThread::create([trace] {
        for (int i = 0; i < 100; ++i)
            trace->AddLine(QString::number(i));
    });
    worker->start();
    worker->wait();
    delete worker;
    // The lines are in the monitor as soon as the worker has ended; the window receives its share
    // when this thread handles its pending events.
    EXPECT_EQ(trace->Lines().size(), 100);
    QCoreApplication::processEvents();
    EXPECT_EQ(shown.size(), 100);
    // The last entry shows that the lines also arrived in the order in which they were added.
    EXPECT_EQ(shown.value(99), QStringLiteral("99"));
    // The window writes into this test's variables as it goes: close it while they exist.
    trace->SetActive(false);
    EXPECT_FALSE(alive);
}

} // namespace
