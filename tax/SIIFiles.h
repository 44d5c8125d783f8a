#pragma once

#include <QString>

namespace talvo {

// Names of the SII actions, by action: 0 "Alta", 1 "Modificación",
// 2 "Anulación", 3 "Consulta" (0 to 2 are also the kinds of the sends).
QString SIIActionName(int action);

// A new, empty exchange file "SII_<unique>" (mode 0600) in the user's own
// folder (mode 0700) of the temporary folder, which is shared on Linux.
// Raises "GetTempFileName API failed. " + the system's message.
QString NewSIITempFileName();

// The user's own folder (mode 0700) of the temporary folder, made when
// missing; one that is not ours or is open to others is refused.
QString UserTempFolder();

} // namespace talvo
