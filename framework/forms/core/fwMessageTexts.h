#pragma once

#include <QString>
#include <QVariantList>

// The texts the message service shares with logic, which shows no box: the
// program's title and formatted stops.
namespace talvo {

// The program's title (the session's ApplicationTitle, else the Qt application name).
QString ApplicationTitleText();
// One program-wide caption for boxes shown without one; empty until the shell sets it.
void SetDefaultMessageCaption(const QString &caption);
QString DefaultMessageCaption();

// Raises EStop with the text formatted from "%s"/"%d" markers and the arguments in turn.
[[noreturn]] void RaiseStopFmt(const QString &format, const QVariantList &args);
QString FormatText(const QString &format, const QVariantList &args);

} // namespace talvo
