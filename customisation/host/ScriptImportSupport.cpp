/*
 * Keeps a process-wide set of the native objects scripts may hold, translates native errors for
 * the script engine, and converts between dates and day numbers. An object enters the set when it
 * is handed to a script and leaves it through its own destroyed signal, so a later lookup can tell
 * a live address from a stale one. Callbacks run inside a wrapper that rethrows the listed error
 * types under the class names scripts catch.
 */
#include "customisation/host/ScriptImportSupport.h"

#include <QDateTime>
#include <QMutex>
#include <QSet>
#include <cmath>

#include "customisation/host/uTALVOProcessClasses.h"
#include "framework/data/fwExceptions.h"
#include "framework/util/fwTxtFil.h"
#include "framework/util/uTextFile.h"
#include "platform/core/Convert.h"
#include "platform/dataset/core/DatabaseError.h"
#include "platform/sql/SqlSession.h"

namespace talvo::scripthost {

namespace {

// The objects scripts may reach, dropped as each is destroyed; any thread
// asks under `mutex`.
struct LiveObjects {
    QMutex mutex;
    QSet<const QObject *> objects;
};

LiveObjects &liveObjects()
{
    static LiveObjects live;
    return live;
}

} // namespace

// Tracking the same object again returns early, so it gets one destroyed handler however often
// scripts receive it. The lock covers only the set and is released before the signal is connected.
void track(QObject *object)
{
    {
        LiveObjects &live = liveObjects();
        QMutexLocker lock(&live.mutex);
        if (live.objects.contains(object))
            return;
        live.objects.insert(object);
    }
    QObject::connect(object, &QObject::destroyed, [object] {
        LiveObjects &live = liveObjects();
        QMutexLocker lock(&live.mutex);
        live.objects.remove(object);
    });
}

bool isLive(const QObject *object)
{
    // Only the address is compared and the object is never dereferenced, so a pointer to an object
    // already destroyed may be passed here.
    LiveObjects &live = liveObjects();
    QMutexLocker lock(&live.mutex);
    return live.objects.contains(object);
}

NativeFn guarded(NativeFn fn)
{
    return [fn = std::move(fn)](CallContext &ctx) {
        try {
            fn(ctx);
        } catch (const ScriptException &) {
            // Already a script exception: it passes through with its own class name and message.
            throw;
        } catch (const ConvertError &e) {
            throw ScriptException(QStringLiteral("EConvertError"), e.message());
        } catch (const ETextFileError &e) {
            throw ScriptException(QStringLiteral("ETextFileError"), e.message());
        } catch (const EInOutError &e) {
            throw ScriptException(QStringLiteral("EInOutError"), e.message());
        } catch (const EListError &e) {
            throw ScriptException(QStringLiteral("EListError"), e.message());
        } catch (const EStop &e) {
            throw ScriptException(QStringLiteral("EStop"), e.message());
        } catch (const sql::SqlError &e) {
            throw ScriptException(QStringLiteral("EOleException"), QString::fromUtf8(e.what()));
        } catch (const dataset::DatabaseError &e) {
            throw ScriptException(QStringLiteral("EDatabaseError"), e.message());
        } catch (const MessageError &e) {
            // This error gets an empty class name; only the message is carried over.
            throw ScriptException(QString(), e.message());
        } catch (const dataset::Abort &) {
            throw ScriptException(QStringLiteral("EAbort"), QStringLiteral("Operation aborted"));
        }
    };
}

double toDays(const QDateTime &value)
{
    // An invalid date gives 0, the same number as midnight of 1899-12-30.
    if (!value.isValid())
        return 0;
    static const QDateTime zero(QDate(1899, 12, 30), QTime(0, 0));
    const qint64 ms = zero.msecsTo(QDateTime(value.date(), value.time()));
    return double(ms) / 86400000.0;
}

// For example, 2.5 gives 1900-01-01 12:00, while -1.25 splits into day -1 and fraction 0.25, which
// is 1899-12-29 06:00. NaN and infinities are refused before any conversion to an integer.
QDateTime fromDays(double days)
{
    static const QDateTime zero(QDate(1899, 12, 30), QTime(0, 0));
    if (!std::isfinite(days) || std::fabs(days) > 2958466.0)
        throw ScriptException(QStringLiteral("EConvertError"), QStringLiteral("Fecha fuera de rango"));
    // Before day 0 the fraction still counts forward from midnight of the day.
    const double whole = std::floor(std::fabs(days)) * (days < 0 ? -1 : 1);
    const double fraction = std::fabs(days - whole);
    // Rounding to the nearest millisecond keeps binary fractions from losing one by truncation.
    const qint64 ms = qint64(std::llround(fraction * 86400000.0));
    return QDateTime(zero.date().addDays(qint64(whole)), QTime(0, 0)).addMSecs(ms);
}

} // namespace talvo::scripthost
