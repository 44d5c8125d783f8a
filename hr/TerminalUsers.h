#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "framework/data/fwContext.h"

namespace talvo {
class TfwConnection;
} // namespace talvo

// Terminal identities (user number, PIN, card, fingerprints) moved between
// the employees and the terminals.
namespace talvo::hr {

class TZK;

// What "Enviar" sends.
enum TSendUsersMode : int { suTodo = 0, suSoloNombrePinTarjeta = 1 };

// Reads the employees' users from terminal `terminal` into their PIN, card
// and fingerprint rows. A terminal that is missing, inactive or without an
// address, and an employee without a user number, stop it (EStop) before
// anything is written. Only the users the terminal returned are updated.
// Returns the incidences (the warnings of users without fingerprints, PIN
// or card); empty: "Recepción Finalizada.".
QStringList ReceiveTerminalUsers(
    TZK &zk, TfwConnection *connection, const TfwContext &context, int terminal, const QList<int> &employees);

// Writes the employees to every terminal of `terminals` ("3|4|5"): all of
// it, or name, PIN, card and state only. Terminal problems and employees
// without a user number are incidences and the run goes on. Empty: "Envio
// Finalizado.".
QStringList SendTerminalUsers(TZK &zk, TfwConnection *connection, const TfwContext &context, const QString &terminals,
    const QList<int> &employees, TSendUsersMode mode);

} // namespace talvo::hr
