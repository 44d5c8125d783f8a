#include "framework/util/fwUiThread.h"

#include <QCoreApplication>
#include <QThread>
#include <atomic>
#include <mutex>
#include <thread>

namespace talvo {

namespace {

// Static initialisation runs on the main thread, before main().
const std::thread::id g_mainThread = std::this_thread::get_id();

// On in debug builds; the test runs switch it on in every build through the
// environment, so that every test also checks where it writes.
bool enabledAtStart()
{
#ifdef NDEBUG
    return qEnvironmentVariableIntValue("TALVO_UI_THREAD_CHECK") != 0;
#else
    return true;
#endif
}

std::atomic<bool> g_enabled {enabledAtStart()};

std::mutex g_handlerMutex;
TfwUiThreadViolationHandler g_handler;

void stopProgram(const char *what)
{
    qFatal("%s written outside the user-interface thread", what);
}

} // namespace

bool IsUiThread()
{
    if (const QCoreApplication *app = QCoreApplication::instance())
        return QThread::currentThread() == app->thread();
    return std::this_thread::get_id() == g_mainThread;
}

bool UiThreadCheckEnabled()
{
    return g_enabled.load();
}

bool SetUiThreadCheckEnabled(bool on)
{
    return g_enabled.exchange(on);
}

TfwUiThreadViolationHandler SetUiThreadViolationHandler(TfwUiThreadViolationHandler handler)
{
    std::lock_guard lock(g_handlerMutex);
    std::swap(g_handler, handler);
    return handler;
}

bool CheckUiThreadWrite(const char *what)
{
    if (!g_enabled.load() || IsUiThread())
        return true;
    TfwUiThreadViolationHandler handler;
    {
        std::lock_guard lock(g_handlerMutex);
        handler = g_handler;
    }
    if (handler)
        handler(what);
    else
        stopProgram(what);
    return false;
}

TfwUiThreadCheckScope::TfwUiThreadCheckScope(TfwUiThreadViolationHandler handler)
    : m_wasEnabled(SetUiThreadCheckEnabled(true))
    , m_previous(SetUiThreadViolationHandler(std::move(handler)))
{
}

TfwUiThreadCheckScope::~TfwUiThreadCheckScope()
{
    SetUiThreadViolationHandler(std::move(m_previous));
    SetUiThreadCheckEnabled(m_wasEnabled);
}

} // namespace talvo
