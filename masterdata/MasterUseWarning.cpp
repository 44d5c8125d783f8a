/*
 * Builds a rule note holding one question and puts it through the caller's ask, with button 0,
 * "&Cancelar", as the default.
 */
#include "masterdata/MasterUseWarning.h"

namespace talvo {

int AskUseWarning(const TfwAsk &ask, const QString &name, const QString &warning, TfwRuleLook look)
{
    TfwRuleNotes notes;
    notes.Ask(warning, {QStringLiteral("&Cancelar"), QStringLiteral("&Continuar"), QStringLiteral("&Ver Notas")})
        .Default(0)
        .Shown(look, QStringLiteral("Aviso para ") + name);
    return AskNote(ask, notes.Notes().first());
}

} // namespace talvo
