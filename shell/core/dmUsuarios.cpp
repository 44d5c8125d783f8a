#include "shell/core/dmUsuarios.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QSqlRecord>
#include <openssl/crypto.h>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwSession.h"
#include "platform/sql/SqlSession.h"
#include "shell/core/PasswordHash.h"
#include "shell/core/PasswordScrambler.h"

namespace talvo {

namespace {

// Up to this width the column held plain passwords; wider ones scrambled ones.
constexpr int PlainPasswordWidth = 18;

bool sameText(const QString &a, const QString &b)
{
    const QByteArray x = a.toUtf8();
    const QByteArray y = b.toUtf8();
    if (x.size() != y.size())
        return false;
    return CRYPTO_memcmp(x.constData(), y.constData(), size_t(x.size())) == 0;
}

// Whether `typed` matches a stored value that is not a hash: scrambled with
// the user's key when the column is wide and the value has the scrambled
// form, else compared as plain text.
bool matchesLegacy(const QString &stored, const QString &typed, int userId, bool wideColumn)
{
    if (wideColumn && IsScrambledText(stored))
        return sameText(stored, ScrambleText(typed, UserPasswordKey(userId)));
    return sameText(stored, typed);
}

} // namespace

void TdcUsuariosLogin::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Usuarios");
    params.TableName = QStringLiteral("Usuarios");
    params.PrimaryKeyFields = QStringLiteral("ID");
    params.PerCompany = false;
}

void TdcUsuariosLogin::DefineFields()
{
    ID = AddSmallintField(QStringLiteral("ID"));
    ID->setDisplayLabel(QStringLiteral("Código"));
    ID->setRequired(true);
    ID->setDisplayWidth(5);
    Nombre = AddStringField(QStringLiteral("Nombre"));
    Nombre->setDisplayLabel(QStringLiteral("Nombre Usuario"));
    Nombre->setDisplayWidth(20);
    Login = AddStringField(QStringLiteral("Login"));
    Login->setDisplayLabel(QStringLiteral("Usuario (Login)"));
    Password = AddStringField(QStringLiteral("Password"));
    Password->setDisplayLabel(QStringLiteral("Contraseña"));
    Grupo = AddStringField(QStringLiteral("Grupo"));
    Grupo->setDisplayLabel(QStringLiteral("Grupo"));
}

bool TdcUsuariosLogin::CheckLogin(const QString &login, const QString &password, bool *scrambledPasswords)
{
    if (scrambledPasswords)
        *scrambledPasswords = true;
    const bool found
        = SelectWhereCurrentCompany(QStringLiteral("Login"), 0, QStringLiteral("ID"), login, QStringLiteral("="));
    const bool wide = Password->Size() > PlainPasswordWidth;
    if (scrambledPasswords)
        *scrambledPasswords = wide;
    if (!found || IsEmpty()) {
        SpendPasswordHashTime(password);
        return false;
    }
    First();
    const QString stored = Password->AsString();
    if (IsPasswordHash(stored))
        return VerifyPasswordHash(password, stored);
    SpendPasswordHashTime(password);
    if (!matchesLegacy(stored, password, ID->AsInteger(), wide))
        return false;
    // An older value that matched: keep it only as a hash from now on. An
    // empty one stays empty (a first administrator sets it at once).
    if (!stored.isEmpty() && wide)
        StoreUserPassword(Connection(), ID->AsInteger(), password, false);
    return true;
}

void StoreUserPassword(TfwConnection *connection, int userId, const QString &password, bool stampChange)
{
    const QString value = password.isEmpty() ? QString() : HashPassword(password);
    TfwDBCommand cmd;
    cmd.SetDBConnection(connection);
    if (stampChange) {
        cmd.SetCommandText(QStringLiteral("UPDATE Usuarios SET Password = :@Password, UltimoCambioPassword = "
                                          ":@Cambio WHERE ID = :@ID"));
        cmd.Execute({{QStringLiteral("@Password"), value.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : value},
            {QStringLiteral("@Cambio"), QDateTime::currentDateTime()}, {QStringLiteral("@ID"), userId}});
    } else {
        cmd.SetCommandText(QStringLiteral("UPDATE Usuarios SET Password = :@Password WHERE ID = :@ID"));
        cmd.Execute({{QStringLiteral("@Password"), value.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : value},
            {QStringLiteral("@ID"), userId}});
    }
}

void BlockUserByLogin(TfwConnection *connection, const QString &login)
{
    TfwDBCommand cmd;
    cmd.SetDBConnection(connection);
    cmd.SetCommandText(QStringLiteral("UPDATE Usuarios SET Estatus = 1 WHERE Login = :@Login"));
    cmd.Execute({{QStringLiteral("@Login"), login}});
}

void ReadSecurityPolicy(TfwConnection *connection)
{
    TfwQuery q;
    q.SetDBConnection(connection);
    q.SetCursorType(1);
    q.SetSQLText(QStringLiteral("SELECT AuditDataChanges, AuditAccessToModules, PasswordRequired, "
                                "PolicyDaysofChangingPassword, PasswordStrengthPercentage, MaxNumberLoginAttempts\n"
                                "FROM\n    _Properties"));
    q.Open();
    if (q.Eof())
        return;
    TfwSessionValues &v = Session().EditValues("security policy");
    v.AuditDataChanges = q.FieldByName(QStringLiteral("AuditDataChanges"))->AsInteger() != 0;
    v.AuditAccessToModules = q.FieldByName(QStringLiteral("AuditAccessToModules"))->AsInteger() != 0;
    v.PasswordRequired = q.FieldByName(QStringLiteral("PasswordRequired"))->AsInteger() != 0;
    v.PolicyDaysofChangingPassword = qint16(q.FieldByName(QStringLiteral("PolicyDaysofChangingPassword"))->AsInteger());
    v.PasswordStrengthPercentage = qint16(q.FieldByName(QStringLiteral("PasswordStrengthPercentage"))->AsInteger());
    v.MaxNumberLoginAttempts = qint16(q.FieldByName(QStringLiteral("MaxNumberLoginAttempts"))->AsInteger());
}

void WriteSecurityPolicy(TfwConnection *connection)
{
    const TfwSessionValues &v = Session().Values();
    TfwDBCommand cmd;
    cmd.SetDBConnection(connection);
    cmd.SetCommandText(QStringLiteral("UPDATE _Properties SET ") + QStringLiteral(" AuditDataChanges = ")
        + QString::number(v.AuditDataChanges ? 1 : 0) + QStringLiteral(" , AuditAccessToModules = ")
        + QString::number(v.AuditAccessToModules ? 1 : 0) + QStringLiteral(" , PasswordRequired = ")
        + QString::number(v.PasswordRequired ? 1 : 0) + QStringLiteral(" , PolicyDaysofChangingPassword = ")
        + QString::number(v.PolicyDaysofChangingPassword) + QStringLiteral(" , PasswordStrengthPercentage = ")
        + QString::number(v.PasswordStrengthPercentage) + QStringLiteral(" , MaxNumberLoginAttempts = ")
        + QString::number(v.MaxNumberLoginAttempts));
    cmd.Execute();
}

int EncryptUserPasswords(TfwConnection *connection)
{
    TfwQuery q;
    q.SetDBConnection(connection);
    q.SetSQLText(QStringLiteral("SELECT Id, Password FROM Usuarios"));
    q.DisableControls();
    q.Open();
    const int width = q.FieldByName(QStringLiteral("Password"))->Size();
    if (width == 12)
        throw dataset::DatabaseError(QStringLiteral("Error al encriptar contraseñas (Size=12)"));
    struct Row {
        int id;
        QString password;
    };
    QList<Row> rows;
    for (q.First(); !q.Eof(); q.Next()) {
        const QString stored = q.FieldByName(QStringLiteral("Password"))->AsString();
        if (stored.isEmpty() || IsPasswordHash(stored))
            continue;
        const int id = q.FieldByName(QStringLiteral("Id"))->AsInteger();
        const QString plain = (width > PlainPasswordWidth && IsScrambledText(stored))
            ? UnscrambleText(stored, UserPasswordKey(id))
            : stored;
        rows.append({id, plain});
    }
    q.Close();
    for (const Row &r : rows)
        StoreUserPassword(connection, r.id, r.password, false);
    return int(rows.size());
}

} // namespace talvo
