#pragma once

#include <QSet>
#include <QString>

namespace talvo {

// What the context's user may do: an administrator everything; anyone else
// the entries of the module catalogue granted to the user's group, by their
// codes ("CA640"), the same rights that open the windows.
struct TfwUserGrants {
    bool Administrator = false;
    QSet<QString> Modules {}; // upper case
};

// Who logic works for: the company, its fiscal year and the user with the
// user's rights. Logic takes it as an argument; only a window reads the
// session's current values to make one (SessionContext in fwSession.h).
struct TfwContext {
    int Company = 0;
    int FiscalYear = 0;
    int User = 0;
    // None given: the user may do nothing that needs a right.
    TfwUserGrants Rights {};

    // True when the user may use the catalogue entry `code` (any case).
    bool May(const QString &code) const;
};

// "No tiene permisos para realizar esta acción.": an action refused for want
// of a right.
QString NoRightText();

// Returns when the context's user may use the catalogue entry `code`;
// raises EStop with NoRightText otherwise.
void CheckRight(const TfwContext &context, const QString &code);

// The session's company and user as a context, with the user's rights as
// the session holds them (the group's catalogue entries); the fiscal year is
// 0 (the session chooses none). Windows call it; logic never does.
TfwContext SessionContext();

// Whom a customer script runs for (its TALVO object): the company and the
// user, numbers and names.
struct TTALVOIdentity {
    int Company = 0;
    QString CompanyName {};
    int User = 0;
    QString UserName {};
};

// The session's company and user with their names. Windows call it; logic
// never does (it passes on the identity or the context it was given).
TTALVOIdentity SessionIdentity();

} // namespace talvo
