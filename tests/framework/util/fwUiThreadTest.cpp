/*
 * Checks that shared services may be written only from the user-interface thread, while other
 * threads may still read them. RecordingCheck switches the check on and collects the names it
 * reports, and onAnotherThread runs the offending call. The services are process-wide, so tests
 * that replace one put the former value back or, for the area type made up here, a default one.
 */
#include "framework/util/fwUiThread.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <thread>

#include "framework/util/fwAreaServices.h"
#include "framework/util/fwExecut.h"
#include "framework/util/fwServices.h"

using namespace talvo;

namespace {

// Switches the check on and records what it reports.
struct RecordingCheck {
    // Declared before scope, and so destroyed after it: the handler held by scope writes into this
    // list.
    QStringList reported;
    TfwUiThreadCheckScope scope {[this](const char *what) { reported << QString::fromUtf8(what); }};
};

template<class F> void onAnotherThread(F f)
{
    // Joining at once keeps the caller's local variables alive while f uses them, and lets the
    // caller read the results without a lock.
    std::thread(f).join();
}

class NullDesktop final : public TfwDesktop {
public:
    bool OpenUrl(const QUrl &) override { return false; }
};

} // namespace

TEST(fwUiThread, TheTestsMainThreadIsTheUserInterfaceThread)
{
    EXPECT_TRUE(IsUiThread());
    // Starts with the value the test must not end with, so the thread has to have set it.
    bool other = true;
    onAnotherThread([&] { other = IsUiThread(); });
    EXPECT_FALSE(other);
}

TEST(fwUiThread, OnInDebugBuildsOffOtherwiseUntilSwitchedOn)
{
#ifdef NDEBUG
    const bool expected = false;
#else
    const bool expected = true;
#endif
    // The test run may switch the check on for every test (see test_main).
    if (qEnvironmentVariableIsEmpty("TALVO_UI_THREAD_CHECK")) {
        EXPECT_EQ(UiThreadCheckEnabled(), expected);
    }
    // Taken from the current setting and not assumed, as it depends on the build and the
    // environment.
    const bool before = UiThreadCheckEnabled();
    {
        RecordingCheck check;
        EXPECT_TRUE(UiThreadCheckEnabled());
    }
    EXPECT_EQ(UiThreadCheckEnabled(), before);
}

TEST(fwUiThread, AWriteFromAnotherThreadIsReportedByName)
{
    RecordingCheck check;
    EXPECT_TRUE(CheckUiThreadWrite("OnTheUiThread"));
    bool allowed = true;
    // The check does two things on a bad write: it passes the name to the handler and returns
    // false so that the writer can hold back.
    onAnotherThread([&] { allowed = CheckUiThreadWrite("CurrentCompany"); });
    EXPECT_FALSE(allowed);
    EXPECT_EQ(check.reported, QStringList {QStringLiteral("CurrentCompany")});
}

TEST(fwUiThread, SwitchedOffNothingIsReported)
{
    RecordingCheck check;
    // The recording handler stays installed, so the empty list is due to the switch alone.
    SetUiThreadCheckEnabled(false);
    bool allowed = false;
    onAnotherThread([&] { allowed = CheckUiThreadWrite("CurrentCompany"); });
    EXPECT_TRUE(allowed);
    EXPECT_TRUE(check.reported.isEmpty());
}

TEST(fwUiThreadDeathTest, TheDefaultHandlerStopsTheProgram)
{
    // This style runs the test program afresh for the child process instead of only forking it,
    // which matters as the statement starts a thread.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            SetUiThreadCheckEnabled(true);
            SetUiThreadViolationHandler({});
            onAnotherThread([] { CheckUiThreadWrite("DBName"); });
        },
        "DBName written outside the user-interface thread");
}

TEST(fwServices, AServiceReplacedFromAnotherThreadIsCaughtAndKept)
{
    NullDesktop mine;
    TfwDesktop *const before = SetDesktop(&mine);
    {
        RecordingCheck check;
        NullDesktop other;
        // The write is refused, so the service never points at other, which is gone at the end of
        // this block.
        onAnotherThread([&] { SetDesktop(&other); });
        EXPECT_EQ(check.reported, QStringList {QStringLiteral("Desktop")});
        EXPECT_EQ(Desktop(), &mine);
        // Reading stays open to every thread.
        TfwDesktop *seen = nullptr;
        onAnotherThread([&] { seen = Desktop(); });
        EXPECT_EQ(seen, &mine);
        EXPECT_EQ(check.reported.size(), 1);
    }
    // Must come before mine goes out of scope, as the service still points to it.
    SetDesktop(before);
}

TEST(fwServices, InstallingASetReturnsThePreviousOneWhole)
{
    // Starts as a copy of the current set, so only the two fields below differ.
    TfwServices mine = Services();
    mine.errorLogPath = QStringLiteral("/tmp/x.LOG");
    mine.textFileConfirm = [](const QString &) { return true; };
    const TfwServices before = InstallServices(mine);
    EXPECT_EQ(Service(&TfwServices::errorLogPath), QStringLiteral("/tmp/x.LOG"));
    EXPECT_TRUE(Service(&TfwServices::textFileConfirm));
    // Putting the old set back hands over the changed one, which shows that the swap works both
    // ways.
    const TfwServices replaced = InstallServices(before);
    EXPECT_EQ(replaced.errorLogPath, QStringLiteral("/tmp/x.LOG"));
    EXPECT_EQ(Service(&TfwServices::errorLogPath), before.errorLogPath);
    EXPECT_EQ(bool(Service(&TfwServices::textFileConfirm)), bool(before.textFileConfirm));
}

// An area's services behave as the framework's: a replacement returns what it
// replaced, and one from another thread is caught and leaves the service as it was.
TEST(fwAreaServices, ReplacingReturnsThePreviousOneAndAnotherThreadIsCaught)
{
    // A type local to this test, so no real area's services are touched.
    struct TTestAreaServices {
        int answer = 0;
    };
    using Area = TfwAreaServices<TTestAreaServices>;
    EXPECT_EQ(Area::Replace(&TTestAreaServices::answer, 42, "answer"), 0);
    EXPECT_EQ(Area::Get(&TTestAreaServices::answer), 42);
    {
        RecordingCheck check;
        onAnotherThread([] { Area::Replace(&TTestAreaServices::answer, 7, "answer"); });
        EXPECT_EQ(check.reported, QStringList {QStringLiteral("answer")});
        EXPECT_EQ(Area::Get().answer, 42);
    }
    // Install swaps the whole set: it returns the one holding 42 and leaves a default one, with
    // answer at 0.
    const TTestAreaServices before = Area::Install({}, "TTestAreaServices");
    EXPECT_EQ(before.answer, 42);
    EXPECT_EQ(Area::Get().answer, 0);
}
