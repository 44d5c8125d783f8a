#pragma once

#include <QString>

namespace talvo {

// The name of the computer the user sits at, as the audit log records it:
// the client's name in a remote session, else the local host's short name;
// upper case, asked once and kept for the run once it is not empty.
class TWorkStationInfo final {
public:
    static QString GetName();
    // An SSH session (SSH_CONNECTION), a remote-desktop session
    // (XRDP_SESSION), or an X display on another host.
    static bool IsRemoteSession();
    // The remote client: the host of a DISPLAY naming another computer, else
    // the client address of SSH_CONNECTION; empty when unknown.
    static QString GetTerminalClientName();

    // What the name is found from is the framework's services'
    // (workStationEnvironment, workStationHostName); tests replace them.
    // Empties the kept name (the next call asks again).
    static void ClearCache();
};

} // namespace talvo
