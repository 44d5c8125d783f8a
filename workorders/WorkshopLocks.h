#pragma once

#include <QString>

// Row locks of the workshop's processes: the row a process changes is read
// with the dialect's lock hint inside the process's transaction, so a second
// session doing the same waits for the first to end and then sees its
// result.
namespace talvo {
class TfwConnection;
} // namespace talvo

namespace talvo::workorders {

// Locks the document's header (Clase, Numero) until the transaction ends and
// answers its Estado; -1 when there is no such document.
int LockWorkshopDocument(TfwConnection &connection, int company, int clase, const QString &numero);
// Locks the file's row (ID) until the transaction ends and answers its
// Estado; -1 when there is no such file.
int LockWorkshopFile(TfwConnection &connection, int company, const QString &id);

} // namespace talvo::workorders
