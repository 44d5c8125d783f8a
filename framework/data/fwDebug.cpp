/*
 * Collects trace lines while tracing is on and passes them to an optional view made by a
 * registered factory. Lines may come from other threads: a mutex guards the stored list, while the
 * view is reached through the trace object's own thread. A statement trace logs its text on
 * construction and its elapsed time on Finish.
 */
#include "framework/data/fwDebug.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QThread>

#include "framework/util/fwServices.h"
#include "platform/sql/Translator.h"

namespace talvo {

namespace {

} // namespace

TfwTrace::TfwTrace(QObject *owner)
    : QObject(owner)
{
}

TfwTrace::~TfwTrace()
{
    m_inRemoval = true;
    m_view.reset();
}

void TfwTrace::SetViewFactory(ViewFactory factory)
{
    ReplaceService(&TfwServices::traceViewFactory, std::move(factory), "TraceViewFactory");
}

void TfwTrace::SetActive(bool active)
{
    if (active == Active())
        return;
    if (active) {
        const ViewFactory factory = Service(&TfwServices::traceViewFactory);
        {
            QMutexLocker lock(&m_mutex);
            m_lines.clear();
        }
        // Without a factory the lines are still collected and can be read through Lines().
        if (factory)
            m_view = factory(this);
        m_active.store(true, std::memory_order_release);
        return;
    }
    m_active.store(false, std::memory_order_release);
    {
        QMutexLocker lock(&m_mutex);
        m_lines.clear();
    }
    // A window that is closing frees itself; only free one that is not.
    if (!m_inRemoval)
        m_view.reset();
    else
        (void)m_view.release();
}

// Raising the flag first makes SetActive release the view pointer instead of deleting a window
// that is already closing.
void TfwTrace::ViewClosed()
{
    m_inRemoval = true;
    SetActive(false);
    m_inRemoval = false;
}

void TfwTrace::AddLine(const QString &line)
{
    if (!Active())
        return;
    {
        QMutexLocker lock(&m_mutex);
        m_lines << line;
    }
    // From another thread the line waits in the event queue, so tracing may have ended before it
    // arrives; forwardToView therefore checks again.
    if (QThread::currentThread() == thread())
        forwardToView(line);
    else
        QMetaObject::invokeMethod(
            this, [this, line] { forwardToView(line); }, Qt::QueuedConnection);
}

void TfwTrace::forwardToView(const QString &line)
{
    if (Active() && m_view)
        m_view->AddLine(line);
}

void TfwTrace::ShowMinimized()
{
    if (Active() && m_view)
        m_view->ShowMinimized();
}

QStringList TfwTrace::Lines() const
{
    QMutexLocker lock(&m_mutex);
    return m_lines;
}

TfwTrace *fwTrace()
{
    static TfwTrace *trace = [] {
        // Lives for the whole run, in the interface thread, whichever thread asks first.
        auto *t = new TfwTrace();
        // Queued lines run in this thread's event loop, so the object must not stay in a worker
        // that happened to ask first.
        if (QCoreApplication::instance())
            t->moveToThread(QCoreApplication::instance()->thread());
        return t;
    }();
    return trace;
}

TfwTraceStatement::TfwTraceStatement(const QString &text, const QString &prefix)
{
    TfwTrace *trace = fwTrace();
    if (!trace->Active())
        return;
    // Stays false when tracing was off at construction, so Finish writes nothing even if tracing
    // starts in between.
    m_active = true;
    m_timer.start();
    trace->AddLine(prefix + text);
    // What the server ran, beneath the program's own text.
    try {
        const QString translated = sql::translate(text).sql;
        if (translated != text)
            trace->AddLine(translatedPrefix() + translated);
    } catch (const sql::TranslationError &) {
        // The statement itself reports the failure when it runs.
    }
}

void TfwTraceStatement::Finish()
{
    if (!m_active || m_finished)
        return;
    // A second call adds no further time or separator.
    m_finished = true;
    TfwTrace *trace = fwTrace();
    trace->AddLine(QString::number(m_timer.elapsed()) + QStringLiteral(" ms"));
    trace->AddLine(separator());
}

} // namespace talvo
