#pragma once

#include <QString>

#include "framework/data/fwRuleNotes.h"

// What the customer, product and supplier masters put before their use in a
// document.
namespace talvo {

// A master's warning (MensajeAviso) put before its use in a document:
// "Aviso para <name>" with "&Cancelar" (0), "&Continuar" (1) and
// "&Ver Notas" (2); the answer chosen, 0 when cancelled or without an ask.
int AskUseWarning(const TfwAsk &ask, const QString &name, const QString &warning, TfwRuleLook look);

} // namespace talvo
