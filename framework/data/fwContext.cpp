/*
 * Decides whether a context's user may use a catalogue entry, and stops the action when not.
 */
#include "framework/data/fwContext.h"

#include "framework/data/fwExceptions.h"

namespace talvo {

bool TfwContext::May(const QString &code) const
{
    // Granted codes are kept in upper case, so "ca640" finds "CA640".
    return Rights.Administrator || Rights.Modules.contains(code.toUpper());
}

QString NoRightText()
{
    return QStringLiteral("No tiene permisos para realizar esta acción.");
}

void CheckRight(const TfwContext &context, const QString &code)
{
    if (!context.May(code))
        RaiseStop(NoRightText());
}

} // namespace talvo
