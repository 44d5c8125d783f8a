/*
 * Keeps one process-wide factory for time clock devices behind a mutex and makes devices from a
 * copy of it.
 */
#include "platform/timeclock/TimeClockDevice.h"

#include <mutex>

namespace talvo {

namespace {

std::mutex &timeClockMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Hands out a reference to the shared factory, so callers hold timeClockMutex while they use it.
TTimeClockFactory &installedTimeClockFactory()
{
    static TTimeClockFactory factory;
    return factory;
}

} // namespace

TTimeClockFactory SetTimeClockFactory(TTimeClockFactory factory)
{
    std::lock_guard lock(timeClockMutex());
    TTimeClockFactory previous = std::move(installedTimeClockFactory());
    installedTimeClockFactory() = std::move(factory);
    return previous;
}

bool HasTimeClockFactory()
{
    std::lock_guard lock(timeClockMutex());
    return bool(installedTimeClockFactory());
}

std::unique_ptr<ITimeClockDevice> CreateTimeClockDevice()
{
    // Copying under the lock lets the factory run after its release; a factory calling
    // SetTimeClockFactory would otherwise lock the same non-recursive mutex twice.
    TTimeClockFactory factory;
    {
        std::lock_guard lock(timeClockMutex());
        factory = installedTimeClockFactory();
    }
    std::unique_ptr<ITimeClockDevice> device = factory ? factory() : nullptr;
    // An empty factory and one that returns null end in the same exception.
    if (!device)
        throw TimeClockUnavailable(NoTimeClockDriverText());
    return device;
}

QString NoTimeClockDriverText()
{
    return QStringLiteral("No está instalado el controlador de los terminales de fichaje.");
}

} // namespace talvo
