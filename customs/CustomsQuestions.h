#pragma once

#include <QString>

#include "framework/data/fwRuleNotes.h"

// The area's confirmations: a question with "&Si" as option 0 and "&No"
// preselected; true only for "&Si".
namespace talvo::customs {

inline bool AskSiNo(const TfwAsk &ask, const QString &caption, const QString &text)
{
    TfwRuleNotes notes;
    TfwRuleNote &note = notes.Ask(text, {QStringLiteral("&Si"), QStringLiteral("&No")}).Default(1).Cancelled(-1);
    note.Shown(TfwRuleLook::Usual, caption);
    return AskNote(ask, note) == 0;
}

} // namespace talvo::customs
