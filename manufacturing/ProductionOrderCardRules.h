#pragma once

#include <QDateTime>
#include <QMap>
#include <QString>

// What the production order card decides without a screen: which of its
// commands the order's state allows, and the two confirmations of an order
// (for preparation, for process) with their captions and questions.
namespace talvo {

class TdcOrdenesProduccionCab;

// The card's commands whose enabling follows the order, by their captions
// (the confirmations by their "Confirmar para ..." caption).
QStringList ProductionOrderStateCommands();
// Enabled or not, for the order's Estado; a restricted order shown to a user
// without the restricted-area right disables the commands that reach its
// lines, costs and printouts.
QMap<QString, bool> ProductionOrderCommandStates(int estado, bool restrictedOrder, bool restrictedAreaRight);

// "No tiene permiso para realizar esta acción": launching, closing and
// undoing without the restricted-area right.
QString ProductionOrderNoRightText();

enum class TOrderConfirmation { Preparation, Process };

// "Confirmar para ..." while the order is not confirmed, "Desconfirmar para
// ..." while it is.
QString ConfirmationCaption(TOrderConfirmation kind, bool confirmed);
// The question put before confirming or withdrawing the confirmation.
QString ConfirmationQuestion(TOrderConfirmation kind, bool confirmed);
// The confirmation's date is set on the header.
bool OrderConfirmed(const TdcOrdenesProduccionCab &header, TOrderConfirmation kind);
// The header put in edit (its rules run) with the confirmation withdrawn
// when it was set, else set to `now` by `user`; the caller saves.
void ToggleOrderConfirmation(TdcOrdenesProduccionCab &header, TOrderConfirmation kind, int user, const QDateTime &now);

} // namespace talvo
