#pragma once

#include <QString>

#include "framework/forms/data/fwMemData.h"

// The database server's sessions for the sessions window: listing them,
// the statement one runs, and ending one that belongs to the program.
namespace talvo {

class TfwConnection;

// One row per server session, as the server lists them.
class TdcSesionesSQLServer : public TfwMemoryDataComponent {
    Q_OBJECT
public:
    using TfwMemoryDataComponent::TfwMemoryDataComponent;

protected:
    void CreateFields() override;
};

// Empties the rows, reads the server's sessions on `connection` ("exec
// SP_WHO2"), sorts them on program and host name descending and shows the first.
void LoadServerSessions(TdcSesionesSQLServer *rows, TfwConnection *connection);
// A session's state in Spanish ("active" is "activa"); an unknown one as it is.
QString SessionStatusText(const QString &serverStatus);
// The time of a session's last statement day first: "12/18 20:37:05" is
// "18/12 20:37:05"; any other text as it is.
QString SessionTimeText(const QString &lastBatch);
// A whole number's value, 0 for any other text.
int SessionNumber(const QString &text);

// The statement session `id` is running, trimmed; empty when it runs none.
// Reads on a connection of its own.
QString ServerSessionCommand(int id);
QString NoSessionCommandText();

// Raises EStop unless the program name begins with the program's title (any case).
void CheckSessionOfProgram(const QString &programName, const QString &title);
QString CloseSessionQuestion(int id);
// Ends session `id` ("KILL") on a connection of its own.
void KillServerSession(int id);

} // namespace talvo
