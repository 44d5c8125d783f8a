#pragma once

#include <QString>

namespace talvo {

// Every file a customer script reaches (text files, string lists and streams
// loaded or saved, INI files, the file and folder pickers, mail attachments)
// passes this gate first, so one place decides what scripts may touch and
// tests can watch it. The gate returns the path to use or raises.
class TScriptFileGate {
public:
    enum Access {
        Read, // opened for reading
        Write, // created or overwritten
        Append, // written at its end
        Inspect, // existence or size asked
        Picked, // chosen by the user in a picker
        Attach, // handed to the mail program as an attachment
    };

    virtual ~TScriptFileGate();
    // The path the script may use (made absolute), or EStop when refused.
    virtual QString Check(Access access, const QString &path);

    static QString AccessName(Access access);
};

// The gate in force (the default one allows ordinary paths); returns the previous.
TScriptFileGate *ScriptFileGate();

} // namespace talvo
