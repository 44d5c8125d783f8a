#pragma once

#include <QString>

#include "framework/data/fwRuleNotes.h"
#include "sales/SalesFillers.h"

// A prospect (a customer row with a negative code) becomes a customer with
// everything it owns, in one transaction on the card's connection.
namespace talvo::customers {

class TCustomerCard;

// "¿Desea actualizar los datos de la ficha del cliente en el Presupuesto Nº" + number + "?"
QString RefillQuoteQuestion(const QString &number);

// The child tables whose rows follow the prospect to its new code, in the
// order they are moved.
QStringList ProspectChildTables();

// Converts the card's current row. The user is asked for the new code
// through `askText` (the customers counter's next number proposed, taken
// inside the transaction) and, for every quote of the prospect, whether it
// takes the customer's data again (the card's ask); the answers are
// collected before anything is written. Cancel leaves
// silently (EAbort); a customer on the card, a code in use, a text that is
// no number or any refusal of a component or the database stops with its
// message; every failure rolls the whole conversion back. Answers the new
// code; the card's customer component then stands on it.
int ConvertToCustomer(TCustomerCard &card, const sales::TSalesFillSettings &fill, const TfwAskText &askText);

} // namespace talvo::customers
