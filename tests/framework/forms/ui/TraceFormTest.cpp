/*
 * Switching a trace on opens a visible SQL monitor window, and the tests check that window and
 * switch stay in step both ways: closing the window turns the trace off, and turning the trace off
 * frees the window. SetUp points the registry at an ini file in a temporary directory before it
 * installs the form, so each test works on its own storage.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTemporaryDir>

#include "framework/data/fwRegist.h"
#include "framework/forms/ui/fwTraceForm.h"

using namespace talvo;

namespace {

class TraceForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        TfwApplicationRegistry::SetStorageFile(m_dir.filePath(QStringLiteral("registry.ini")));
        InstallTraceForm(QStringLiteral("\\Software\\TALVO\\TALVOSQL\\DB_TALVO"));
    }
    void TearDown() override
    {
        m_trace.SetActive(false);
        // An empty factory takes out what InstallTraceForm put in, so a later test does not
        // inherit it.
        TfwTrace::SetViewFactory({});
        TfwApplicationRegistry::SetStorageFile(QString());
    }
    TfwTraceForm *window() const
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<TfwTraceForm *>(w); f && f->isVisible())
                return f;
        return nullptr;
    }

    QTemporaryDir m_dir;
    TfwTrace m_trace;
};

TEST_F(TraceForm, ShowsLinesAndClosingSwitchesTheMonitorOff)
{
    m_trace.SetActive(true);
    TfwTraceForm *form = window();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("SQL Monitor "));
    m_trace.AddLine(QStringLiteral("SELECT 1"));
    m_trace.AddLine(QStringLiteral("----------------------"));
    EXPECT_EQ(form->Text(), QStringLiteral("SELECT 1\n----------------------"));

    form->setGeometry(40, 50, 320, 200);
    QPointer<TfwTraceForm> guard(form);
    form->close();
    // Closing only queues the deletion; without delivering it here the guard would still point to
    // the window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(m_trace.Active());
    EXPECT_TRUE(guard.isNull());

    // Switched on again: a new window at the saved bounds.
    m_trace.SetActive(true);
    TfwTraceForm *again = window();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->geometry().size(), QSize(320, 200));
    EXPECT_EQ(again->Text(), QString());
}

TEST_F(TraceForm, SwitchingOffFreesTheWindow)
{
    m_trace.SetActive(true);
    QPointer<TfwTraceForm> form(window());
    ASSERT_FALSE(form.isNull());
    m_trace.SetActive(false);
    // No events are delivered in between, so switching off has to delete the window at once.
    EXPECT_TRUE(form.isNull());
}

} // namespace
