#pragma once

#include "framework/data/fwDataComponent.h"

namespace talvo {

class TfwConnection;

// The login's view of the users table: the password check and the rewriting
// of a password as a salted hash.
class TdcUsuariosLogin : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcUsuariosLogin(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwSmallintField *ID = nullptr;
    TfwStringField *Nombre = nullptr;
    TfwStringField *Login = nullptr;
    TfwStringField *Password = nullptr;
    TfwStringField *Grupo = nullptr;

    // Whether `password` is the stored one of the first row with that login
    // (left current). The stored value is a salted hash; a plain or scrambled
    // value of an older database is checked the old way once and, when it
    // matches, rewritten as a hash. An unknown login costs one hash too.
    // `scrambledPasswords` (may be null): the Password column is wider than
    // 18 characters, i.e. the database keeps passwords protected and logins
    // are audited.
    bool CheckLogin(const QString &login, const QString &password, bool *scrambledPasswords = nullptr);

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

// Stores a new salted hash of `password` for user `userId` (an empty
// password stores an empty value) and stamps UltimoCambioPassword when
// `stampChange`. Never logged or audited with the value.
void StoreUserPassword(TfwConnection *connection, int userId, const QString &password, bool stampChange = true);

// Sets Estatus = 1 for the rows of that login (bound as a parameter).
void BlockUserByLogin(TfwConnection *connection, const QString &login);

// The six policy columns of _Properties into the session, and back
// (switches stored as 1 or 0; every row is written).
void ReadSecurityPolicy(TfwConnection *connection);
void WriteSecurityPolicy(TfwConnection *connection);

// The migration of stored passwords: every plain or scrambled value (the
// scrambled ones unscrambled with the user's key) becomes a salted hash;
// empty values and hashes stay. Refuses with "Error al encriptar contraseñas
// (Size=12)" a Password column 12 characters wide. Returns the rows rewritten.
int EncryptUserPasswords(TfwConnection *connection);

} // namespace talvo
