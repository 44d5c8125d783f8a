#include "framework/forms/core/fwCursor.h"

#include <QCursor>
#include <QGuiApplication>
#include <QThread>

namespace talvo {

namespace {

// The cursor belongs to the user-interface thread: logic working on a
// session's own thread leaves it alone (the application's cursor stack is
// no thread's to share).
bool haveGui()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return qobject_cast<const QGuiApplication *>(app) != nullptr && QThread::currentThread() == app->thread();
}

} // namespace

bool IsHourglassCursor()
{
    if (!haveGui())
        return false;
    const QCursor *c = QGuiApplication::overrideCursor();
    return c && c->shape() == Qt::WaitCursor;
}

bool IsDefaultCursor()
{
    if (!haveGui())
        return true;
    const QCursor *c = QGuiApplication::overrideCursor();
    return !c || c->shape() == Qt::ArrowCursor;
}

TfwHourglass::TfwHourglass(bool onlyFromDefault)
{
    if (!haveGui() || (onlyFromDefault && !IsDefaultCursor()))
        return;
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    m_set = true;
}

TfwHourglass::~TfwHourglass()
{
    restore();
}

void TfwHourglass::restore()
{
    if (m_set && haveGui())
        QGuiApplication::restoreOverrideCursor();
    m_set = false;
}

TfwNormalCursorWhileAsking::TfwNormalCursorWhileAsking()
{
    if (!IsHourglassCursor())
        return;
    QGuiApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
    m_set = true;
}

TfwNormalCursorWhileAsking::~TfwNormalCursorWhileAsking()
{
    if (m_set && haveGui())
        QGuiApplication::restoreOverrideCursor();
}

} // namespace talvo
