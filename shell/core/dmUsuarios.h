#pragma once

#include <QDateTime>

#include "framework/data/fwDataComponent.h"
#include "framework/data/fwLookUpDeclaration.h"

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

// The users table as the users windows keep it.
class TdcUsuarios : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcUsuarios(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwSmallintField *ID = nullptr;
    TfwStringField *Nombre = nullptr;
    TfwStringField *Password = nullptr;
    TfwStringField *Login = nullptr;
    TfwStringField *Grupo = nullptr;
    TfwStringField *Centro = nullptr;
    TfwSmallintField *PermisoDisenyar = nullptr;
    TfwSmallintField *PermisoBorrar = nullptr;
    TfwSmallintField *AccesoAreasRestingidas = nullptr;
    TfwSmallintField *PermisoCambiarPrecios = nullptr;
    TfwSmallintField *PermisoCambioCentro = nullptr;

    // Nombre of that user, else Login; empty when there is no such user.
    QString GetUserName(int id);

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
    void DataBeforeEdit() override;
    void DataBeforeInsert() override;
    void Validate() override;

    // The stored Password before the current edit (null on a new row).
    QString m_oldPassword;
};

// The complete user row.
class TdcUsuarios2 : public TdcUsuarios {
    Q_OBJECT
public:
    explicit TdcUsuarios2(QObject *owner)
        : TdcUsuarios(owner)
    {
    }

    TfwSmallintField *Estatus = nullptr;
    TfwSmallintField *CaducaPassword = nullptr;
    TfwDateTimeField *UltimoCambioPassword = nullptr;
    TfwIntegerField *Empleado = nullptr;
    TfwStringField *Vendedor = nullptr;
    TfwSmallintField *PermisoClientes = nullptr;
    TfwSmallintField *PermisoProveedores = nullptr;
    TfwSmallintField *PermisoProductos = nullptr;
    TfwMemoField *Parametros = nullptr;
    TfwDateTimeField *FechaCreado = nullptr;
    TfwDateTimeField *FechaModificado = nullptr;
    TfwSmallintField *Operador = nullptr;

    // Empties Password, forgets the remembered one and clears UltimoCambioPassword.
    void ClearPassword();
    // One value of the Parametros lines ("name=value"); `fallback` when absent.
    QString ParameterValue(const QString &name, const QString &fallback = QString()) const;

protected:
    void DefineFields() override;
    void DataNewRecord() override;
    void DataBeforePost() override;
};

class TdcUsuariosGrupos : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcUsuariosGrupos(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *Nombre = nullptr;
    TfwStringField *Descripcion = nullptr;
    dataset::Field *CALPermisos = nullptr;
    dataset::Field *CALPermisosEmpresas = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataCalcFields() override;
};

// A row: the group may run that module.
class TdcUsuariosGruposPermisos : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcUsuariosGruposPermisos(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *Grupo = nullptr;
    TfwStringField *Modulo = nullptr;
    TfwSmallintField *Permiso = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

// A row: the group is barred from that company.
class TdcUsuariosGruposEmpresa : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcUsuariosGruposEmpresa(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *Grupo = nullptr;
    TfwSmallintField *Empresa = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

class TluUsuarios : public TfwLookUpOf<TdcUsuarios> {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluUsuarios(QObject *owner = nullptr);
};

class TluUsuariosGrupos : public TfwLookUpList {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TluUsuariosGrupos(QObject *owner = nullptr);
    void PrepareList() override;
    bool OpenList() override;
    TdcUsuariosGrupos *Component() const { return m_dc; }

private:
    TdcUsuariosGrupos *m_dc = nullptr;
};

// Whether "admin" in any letter case.
bool IsAdminGroup(const QString &group);

// The user's rights of the current row into the session (SessionState and
// CurrentUserRights()).
void LoadSessionRights(TdcUsuarios2 *user);

// Marks the module catalogue: every entry for the administrators' group,
// else the group's rows of UsuariosGruposPermisos (codes without case).
void LoadModulePermissions(TfwConnection *connection, const QString &group);

// False for a password blank after trimming; else whether its strength, with
// the user's Login and Nombre as weak words, reaches PasswordStrengthPercentage.
bool IsPasswordStrongEnough(TdcUsuarios2 *user, const QString &password);
// The same with the words given (for a password typed before any row is at hand).
bool IsPasswordStrongEnough(const QString &login, const QString &name, const QString &password);

// Stores a new salted hash of `password` for user `userId` (an empty
// password stores an empty value) and stamps UltimoCambioPassword when
// `stampChange`. Never logged or audited with the value.
void StoreUserPassword(TfwConnection *connection, int userId, const QString &password, bool stampChange = true);

// The Login of user `userId`; empty when there is no such user.
QString UserLogin(TfwConnection *connection, int userId);

// Sets Estatus = 1 for the rows of that login (bound as a parameter) and
// stamps FechaBloqueo with the server's time where the login was active or
// blocked by failed logins before (a login an administrator set to "Baja"
// keeps no time, so it never ends by itself). An older schema without the
// column gets the plain block.
void BlockUserByLogin(TfwConnection *connection, const QString &login);

// The user's block as it stands: `blocked` when Estatus is not 0; `until`
// when the block ends by itself (see BlockEnd). A block of the
// administrators' group whose time is over is lifted here, in the table
// too. An older schema without Estatus blocks nobody.
struct TUserBlock {
    bool blocked = false;
    QDateTime until;
};
TUserBlock CurrentUserBlock(TfwConnection *connection, int userId, int adminBlockMinutes);
// Whether the user's login is blocked now (CurrentUserBlock with the set time).
bool IsUserBlocked(TfwConnection *connection, int userId);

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
