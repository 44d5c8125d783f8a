/*
 * Checks logins, describes the user and group tables, and turns stored rights and security policy
 * into the session state the program reads. CheckLogin accepts hashes and older password forms and
 * moves the older ones to a hash through StoreUserPassword, which EncryptUserPasswords also uses
 * to convert the whole table. LoadSessionRights and LoadModulePermissions replace the rights of
 * whoever was loaded before. Blocks live in the user's row and are lifted by the same function
 * that reads them, once their time is over.
 */
#include "shell/core/dmUsuarios.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <openssl/crypto.h>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/util/fwClass.h"
#include "framework/util/fwPasswordStrength.h"
#include "platform/sql/SqlSession.h"
#include "shell/core/PasswordHash.h"
#include "shell/core/PasswordRules.h"
#include "shell/core/PasswordScrambler.h"
#include "shell/core/SessionState.h"

namespace talvo {

namespace {

// Up to this width the column held plain passwords; wider ones scrambled ones.
constexpr int PlainPasswordWidth = 18;

// Compares in a time that does not depend on where the texts differ. CRYPTO_memcmp takes one
// length for both sides, so the sizes have to be compared first. Case counts.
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
    // The typed text is scrambled and the results compared; the stored value is not turned back. A
    // value in a wide column without the scrambled form falls through to the plain comparison.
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

// Only the first row found for the login is tested. A hash is verified and left alone; an older
// value is compared in its own form and, in a wide column, replaced by a hash. That rewrite leaves
// the change time as it was, because the user's password stays the same.
bool TdcUsuariosLogin::CheckLogin(const QString &login, const QString &password, bool *scrambledPasswords)
{
    // Given a value before the query, so the caller has one even if the select throws.
    if (scrambledPasswords)
        *scrambledPasswords = true;
    const bool found = SelectWhere(QStringLiteral("Login"), 0, QStringLiteral("ID"), login, QStringLiteral("="));
    // A width of 18 still counts as plain, 19 as wide.
    const bool wide = Password->Size() > PlainPasswordWidth;
    if (scrambledPasswords)
        *scrambledPasswords = wide;
    if (!found || IsEmpty()) {
        // Spends the time of a hash check, so an unknown login does not answer noticeably faster
        // than a wrong password.
        SpendPasswordHashTime(password);
        return false;
    }
    First();
    const QString stored = Password->AsString();
    if (IsPasswordHash(stored))
        return VerifyPasswordHash(password, stored);
    // The comparison below is quick; this brings its duration near that of the hash branch.
    SpendPasswordHashTime(password);
    if (!matchesLegacy(stored, password, ID->AsInteger(), wide))
        return false;
    // An older value that matched: keep it only as a hash from now on. An
    // empty one stays empty (a first administrator sets it at once).
    if (!stored.isEmpty() && wide)
        StoreUserPassword(Connection(), ID->AsInteger(), password, false);
    return true;
}

// ---- TdcUsuarios

namespace {

void setBoolean(TfwSmallintField *f, const QString &label)
{
    f->setDisplayLabel(label);
    f->GetAnnex()->SetBoolean(true);
}

// The texts stand in value order, full access first, so the 0 that TdcUsuarios2 gives new users
// means read and write.
void setReadWriteChoice(TfwSmallintField *f, const QString &label)
{
    f->setDisplayLabel(label);
    f->setDisplayWidth(12);
    f->setAlignment(dataset::Alignment::Left);
    f->SetEnumText(MakeEnumText({QStringLiteral("Lectura y Escritura"), QStringLiteral("Lectura")}));
}

void maskPassword(TfwStringField *f)
{
    f->setDisplayLabel(QStringLiteral("Contraseña"));
    // Changes only what is displayed: AsString still returns the stored value, which the change
    // test in DataBeforePost relies on. The row of stars has a fixed length and so does not show
    // the password's, while an empty password shows as empty.
    f->OnGetText = [](dataset::Field &field, QString &text, bool) {
        text = field.AsString().isEmpty() ? QString() : QStringLiteral("************");
    };
}

} // namespace

void TdcUsuarios::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Usuarios");
    params.TableName = QStringLiteral("Usuarios");
    params.PrimaryKeyFields = QStringLiteral("ID");
    params.PerCompany = false;
    AuditHiddenFields = QStringLiteral("Password");
}

void TdcUsuarios::DefineFields()
{
    ID = AddSmallintField(QStringLiteral("ID"));
    ID->setDisplayLabel(QStringLiteral("Código"));
    ID->setRequired(true);
    ID->setDisplayWidth(5);
    ID->GetAnnex()->SetIsCode(true);
    // The code is fixed once the user exists: a scrambled password is keyed with it and would no
    // longer match under another ID.
    ID->GetAnnex()->EditRestriction = TfwEditRestriction::WhileInserting;
    Nombre = AddStringField(QStringLiteral("Nombre"));
    Nombre->setDisplayLabel(QStringLiteral("Nombre Usuario"));
    Nombre->setDisplayWidth(20);
    Password = AddStringField(QStringLiteral("Password"));
    maskPassword(Password);
    Login = AddStringField(QStringLiteral("Login"));
    Login->setDisplayLabel(QStringLiteral("Usuario (Login)"));
    Login->setDisplayWidth(10);
    Login->setRequired(true);
    Grupo = AddStringField(QStringLiteral("Grupo"));
    Grupo->setDisplayLabel(QStringLiteral("Grupo"));
    Grupo->setRequired(true);
    Grupo->GetAnnex()->SetIsCode(true);
    Grupo->GetAnnex()->LookupListClass = &TluUsuariosGrupos::staticMetaObject;
    Centro = AddStringField(QStringLiteral("Centro"));
    Centro->setDisplayLabel(QStringLiteral("Centro"));
    Centro->setRequired(true);
    Centro->GetAnnex()->SetIsCode(true);
    PermisoDisenyar = AddSmallintField(QStringLiteral("PermisoDisenyar"));
    setBoolean(PermisoDisenyar, QStringLiteral("Permiso para Diseñar"));
    PermisoBorrar = AddSmallintField(QStringLiteral("PermisoBorrar"));
    setBoolean(PermisoBorrar, QStringLiteral("Permiso para Borrar"));
    AccesoAreasRestingidas = AddSmallintField(QStringLiteral("AccesoAreasRestingidas"));
    setBoolean(AccesoAreasRestingidas, QStringLiteral("Acceso a Areas Restingidas"));
    PermisoCambiarPrecios = AddSmallintField(QStringLiteral("PermisoCambiarPrecios"));
    setBoolean(PermisoCambiarPrecios, QStringLiteral("Permiso para Cambiar Precios"));
    PermisoCambioCentro = AddSmallintField(QStringLiteral("PermisoCambioCentro"));
    setBoolean(PermisoCambioCentro, QStringLiteral("Permiso Cambiar de Centro / Almacén"));
}

// New users may delete but not design or enter restricted areas. The centre is a required field,
// so it starts with a value.
void TdcUsuarios::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    Password->setAsString(QString());
    Centro->setAsString(QStringLiteral("Central"));
    PermisoDisenyar->setAsInteger(0);
    PermisoBorrar->setAsInteger(1);
    AccesoAreasRestingidas->setAsInteger(0);
}

void TdcUsuarios::DataBeforeEdit()
{
    // Kept for TdcUsuarios2::DataBeforePost, which compares it with the value being saved to
    // decide whether the password changed.
    m_oldPassword = Password->AsString();
}

void TdcUsuarios::DataBeforeInsert()
{
    // Compared with empty, a new user saved with a password gets a change time and one saved
    // without does not.
    m_oldPassword = QString();
}

// Refuses negative codes, while 0 is accepted. Group and login are trimmed for the test, so a
// value of blanks only counts as missing.
void TdcUsuarios::Validate()
{
    const QString blank = QStringLiteral("No puede quedarse sin rellenar.");
    if (!ID->IsNull() && ID->AsInteger() < 0)
        RaiseFieldError(ID, QStringLiteral("No puede ser Negativo"), ID);
    if (Grupo->AsString().trimmed().isEmpty())
        RaiseFieldError(Grupo, blank, ID);
    if (Login->AsString().trimmed().isEmpty())
        RaiseFieldError(Login, blank, ID);
}

// Falls back to the login when the user has no name; an unknown id gives an empty string.
QString TdcUsuarios::GetUserName(int id)
{
    TfwQuery q;
    q.SetDBConnection(Connection());
    q.SetSQLText(QStringLiteral("SELECT Nombre, Login FROM Usuarios WHERE ID = :@ID"));
    q.Params().value(0)->setValue(id);
    q.Open();
    if (q.Eof())
        return {};
    const QString name = q.FieldByName(QStringLiteral("Nombre"))->AsString();
    return name.isEmpty() ? q.FieldByName(QStringLiteral("Login"))->AsString() : name;
}

// ---- TdcUsuarios2

void TdcUsuarios2::DefineFields()
{
    TdcUsuarios::DefineFields();
    Estatus = AddSmallintField(QStringLiteral("Estatus"));
    Estatus->setDisplayLabel(QStringLiteral("Estatus"));
    Estatus->setDisplayWidth(12);
    Estatus->setAlignment(dataset::Alignment::Left);
    Estatus->SetEnumText(MakeEnumText({QStringLiteral("Activo"), QStringLiteral("Baja")}));
    CaducaPassword = AddSmallintField(QStringLiteral("CaducaPassword"));
    setBoolean(CaducaPassword, QStringLiteral("La Contraseña Caduca"));
    UltimoCambioPassword = AddDateTimeField(QStringLiteral("UltimoCambioPassword"));
    UltimoCambioPassword->setDisplayLabel(QStringLiteral("Último Cambio de Contraseña"));
    Empleado = AddIntegerField(QStringLiteral("Empleado"));
    Empleado->setDisplayLabel(QStringLiteral("Código Empleado"));
    Vendedor = AddStringField(QStringLiteral("Vendedor"));
    Vendedor->setDisplayLabel(QStringLiteral("Código Vendedor"));
    PermisoClientes = AddSmallintField(QStringLiteral("PermisoClientes"));
    setReadWriteChoice(PermisoClientes, QStringLiteral("Permiso Clientes"));
    PermisoProveedores = AddSmallintField(QStringLiteral("PermisoProveedores"));
    setReadWriteChoice(PermisoProveedores, QStringLiteral("Permiso Proveedores"));
    PermisoProductos = AddSmallintField(QStringLiteral("PermisoProductos"));
    setReadWriteChoice(PermisoProductos, QStringLiteral("Permiso Productos"));
    Parametros = AddMemoField(QStringLiteral("Parametros"));
    Parametros->setDisplayLabel(QStringLiteral("Parámetros"));
    FechaCreado = AddDateTimeField(QStringLiteral("FechaCreado"));
    FechaCreado->setDisplayLabel(QStringLiteral("Fecha Creado"));
    // Closed to the user; DataNewRecord fills it. FechaModificado and Operador below are likewise
    // written by code, in DataBeforePost.
    FechaCreado->GetAnnex()->EditRestriction = TfwEditRestriction::Never;
    FechaModificado = AddDateTimeField(QStringLiteral("FechaModificado"));
    FechaModificado->setDisplayLabel(QStringLiteral("Fecha Modificado"));
    FechaModificado->setRequired(true);
    FechaModificado->GetAnnex()->EditRestriction = TfwEditRestriction::Never;
    Operador = AddSmallintField(QStringLiteral("Operador"));
    Operador->setDisplayLabel(QStringLiteral("Actualizado por"));
    Operador->setRequired(true);
    Operador->GetAnnex()->EditRestriction = TfwEditRestriction::Never;
    Operador->GetAnnex()->LookupListClass = &TluUsuarios::staticMetaObject;
}

void TdcUsuarios2::DataNewRecord()
{
    TdcUsuarios::DataNewRecord();
    // A creation time already in the record is kept.
    if (FechaCreado->IsNull())
        FechaCreado->setValue(QDateTime::currentDateTime());
    PermisoClientes->setAsInteger(0);
    PermisoProductos->setAsInteger(0);
    PermisoProveedores->setAsInteger(0);
}

// Runs on inserts and edits alike, so the modification time and the operator follow each save,
// while the password time moves only when the stored text differs from the one remembered at the
// start of the edit.
void TdcUsuarios2::DataBeforePost()
{
    TdcUsuarios::DataBeforePost();
    const QDateTime now = QDateTime::currentDateTime();
    FechaModificado->setValue(now);
    Operador->setAsInteger(Session().Values().CurrentUserId);
    if (Password->AsString() != m_oldPassword)
        UltimoCambioPassword->setValue(now);
}

// The remembered password is emptied too, so the next post sees no change and leaves the change
// time null instead of stamping it with the moment of the reset.
void TdcUsuarios2::ClearPassword()
{
    Password->setAsString(QString());
    m_oldPassword = QString();
    UltimoCambioPassword->Clear();
}

// Reads the memo as name=value lines. With the line EmailGestorCorreo=3 that name gives 3. The
// first matching line wins, names ignore case, and neither side is trimmed, so a blank before the
// "=" belongs to the name. A line with nothing after the "=" gives an empty string, not the
// fallback.
QString TdcUsuarios2::ParameterValue(const QString &name, const QString &fallback) const
{
    // The two-character line end comes first in the pattern, or it would be split twice and leave
    // an empty line.
    const QStringList lines = Parametros->AsString().split(QRegularExpression(QStringLiteral("\\r\\n|\\n|\\r")));
    for (const QString &line : lines) {
        const qsizetype eq = line.indexOf(u'=');
        // Above zero and not just found: a line that starts with "=" has no name.
        if (eq > 0 && line.left(eq).compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return fallback;
}

// ---- groups

void TdcUsuariosGrupos::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Usuarios Grupos");
    params.TableName = QStringLiteral("UsuariosGrupos");
    params.PrimaryKeyFields = QStringLiteral("Nombre");
    params.PerCompany = false;
}

void TdcUsuariosGrupos::DefineFields()
{
    Nombre = AddStringField(QStringLiteral("Nombre"));
    Nombre->setDisplayLabel(QStringLiteral("Nombre"));
    Nombre->setRequired(true);
    Nombre->GetAnnex()->SetIsCode(true);
    Nombre->GetAnnex()->EditRestriction = TfwEditRestriction::WhileInserting;
    Descripcion = AddStringField(QStringLiteral("Descripcion"));
    Descripcion->setDisplayLabel(QStringLiteral("Descripción"));
    Descripcion->setDisplayWidth(30);
    // Calculated, yet framework fields: the groups window hangs its cell buttons on their annex.
    const auto calculatedText = [this](const QString &name) {
        TfwStringField *f = AddStringField(name);
        // No table column stands behind these fields: DataCalcFields fills them, and the size has
        // to be set by hand.
        f->setKind(dataset::FieldKind::Calculated);
        f->setSize(20);
        return f;
    };
    CALPermisos = calculatedText(QStringLiteral("CALPermisos"));
    CALPermisos->setDisplayLabel(QStringLiteral("Permisos Módulos"));
    CALPermisos->setDisplayWidth(10);
    CALPermisosEmpresas = calculatedText(QStringLiteral("CALPermisosEmpresas"));
    CALPermisosEmpresas->setDisplayLabel(QStringLiteral("Permisos Empresas"));
    CALPermisosEmpresas->setDisplayWidth(10);
}

void TdcUsuariosGrupos::DataCalcFields()
{
    const QString text = IsAdminGroup(Nombre->AsString()) ? QStringLiteral("Todos") : QStringLiteral("Permisos");
    CALPermisos->setAsString(text);
    CALPermisosEmpresas->setAsString(text);
}

void TdcUsuariosGruposPermisos::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Permisos Grupos de Usuarios");
    params.TableName = QStringLiteral("UsuariosGruposPermisos");
    params.PrimaryKeyFields = QStringLiteral("Grupo;Modulo");
    params.PerCompany = false;
}

void TdcUsuariosGruposPermisos::DefineFields()
{
    Grupo = AddStringField(QStringLiteral("Grupo"));
    Grupo->setDisplayLabel(QStringLiteral("Grupo"));
    Modulo = AddStringField(QStringLiteral("Modulo"));
    Modulo->setDisplayLabel(QStringLiteral("Modulo"));
    Permiso = AddSmallintField(QStringLiteral("Permiso"));
    Permiso->setDisplayLabel(QStringLiteral("Permiso de"));
    // Hidden from the user, and not read by LoadModulePermissions either: there the mere presence
    // of a row for group and module grants the right.
    Permiso->setVisible(false);
}

void TdcUsuariosGruposEmpresa::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Usuarios Grupos Empresa");
    params.TableName = QStringLiteral("UsuariosGruposEmpresa");
    params.PrimaryKeyFields = QStringLiteral("Grupo;Empresa");
    params.PerCompany = false;
}

void TdcUsuariosGruposEmpresa::DefineFields()
{
    Grupo = AddStringField(QStringLiteral("Grupo"));
    Grupo->setDisplayLabel(QStringLiteral("Grupo"));
    Empresa = AddSmallintField(QStringLiteral("Empresa"));
    Empresa->setDisplayLabel(QStringLiteral("Empresa"));
}

// ---- lookups

TluUsuarios::TluUsuarios(QObject *owner)
    : TfwLookUpOf(owner, {.name = "luUsuarios", .key = "ID", .list = "ID;Login"})
{
}

TluUsuariosGrupos::TluUsuariosGrupos(QObject *owner)
    : TfwLookUpList(owner)
{
    SetEditModule(QStringLiteral("TkvGN085"));
}

void TluUsuariosGrupos::PrepareList()
{
    TfwLookUpList::PrepareList();
    // Made at the first preparation and used again by later ones.
    if (!m_dc)
        m_dc = TfwDataComponent::Create<TdcUsuariosGrupos>(
            this, QStringLiteral("luUsuariosGrupos"), ReadConnection(), {.Company = Company()});
    SetListDataSet(m_dc->DataSet());
    SetKeyField(QStringLiteral("Nombre"));
    SetListField(QStringLiteral("Nombre;Descripcion"));
}

// Needs PrepareList to have run, since that is what creates m_dc.
bool TluUsuariosGrupos::OpenList()
{
    return m_dc->SelectAll(QStringLiteral("Nombre"));
}

// ---- rights

bool IsAdminGroup(const QString &group)
{
    // Case is ignored but blanks are not: "ADMIN" matches, "admin " does not. Rights, module
    // access and the end of a block all hang on this one name.
    return group.compare(QLatin1String("admin"), Qt::CaseInsensitive) == 0;
}

// Expects `user` to stand on the record of the person logging in. Fills two places: the
// framework's own rights, field by field, and the program's, as one fresh object.
void LoadSessionRights(TdcUsuarios2 *user)
{
    State().SetUserCentre(user->Centro->AsString());
    TfwUserRights &framework = CurrentUserRights();
    framework.groupName = user->Grupo->AsString();
    // Only a stored 1 grants; any other number reads as refused. The same test serves the other
    // yes/no rights below.
    framework.mayDesign = user->PermisoDisenyar->AsInteger() == 1;
    framework.mayDelete = user->PermisoBorrar->AsInteger() == 1;
    // Starts from the defaults and replaces the session's rights as a whole, so nothing of an
    // earlier user remains, not even in the fields that are set conditionally.
    UserSessionRights r;
    r.restrictedAreaAccess = user->AccesoAreasRestingidas->AsInteger() == 1;
    r.isAdmin = IsAdminGroup(user->Grupo->AsString());
    r.mayChangePrices = user->PermisoCambiarPrecios->AsInteger() == 1;
    r.mayChangeCentre = user->PermisoCambioCentro->AsInteger() == 1;
    r.employee = user->Empleado->AsInteger();
    r.crmUser = user->Vendedor->AsString().trimmed();
    r.customerPermission = user->PermisoClientes->AsInteger();
    r.supplierPermission = user->PermisoProveedores->AsInteger();
    r.productPermission = user->PermisoProductos->AsInteger();
    // Text that is not a number becomes 0, the same as a missing parameter.
    r.mailAccount = user->ParameterValue(QStringLiteral("EmailGestorCorreo"), QStringLiteral("0")).trimmed().toInt();
    // Without a Vendedor code the two CRM switches keep their defaults, whatever the parameters
    // say.
    if (!r.crmUser.isEmpty()) {
        r.crmCustomers = user->ParameterValue(QStringLiteral("CRMClientes")).trimmed() == QLatin1String("1");
        r.crmActivities = user->ParameterValue(QStringLiteral("CRMActividades")).trimmed() == QLatin1String("1");
    }
    State().SetUserRights(r);
}

void LoadModulePermissions(TfwConnection *connection, const QString &group)
{
    TfwModulesCollection &catalogue = ModuleCatalogue();
    const bool admin = IsAdminGroup(group);
    // Each module is set before the table is read. Rights of an earlier group are wiped, and if
    // the query then fails, a group other than the administrators' is left with none.
    for (int i = 0; i < catalogue.Count(); ++i)
        catalogue.Items(i)->Permitted = admin;
    if (admin)
        return;
    TfwQuery q;
    q.SetDBConnection(connection);
    q.SetSQLText(QStringLiteral("SELECT Modulo FROM UsuariosGruposPermisos WHERE Grupo = :@Grupo"));
    q.Params().value(0)->setValue(group);
    q.Open();
    // A code may stand in several places of the menu: its right is granted in all.
    for (; !q.Eof(); q.Next()) {
        // The comparison below is exact, so the codes in the catalogue have to be in upper case. A
        // stored code the catalogue does not have is passed over.
        const QString code = AsciiUpper(q.FieldByName(QStringLiteral("Modulo"))->AsString().trimmed());
        for (int i = 0; i < catalogue.Count(); ++i) {
            if (catalogue.Items(i)->Code == code)
                catalogue.Items(i)->Permitted = true;
        }
    }
}

// A blank password fails whatever the policy asks, even with a required percentage of 0. The
// user's own login and name go to the scorer as weak words. The limit itself is enough: with 60
// required, a score of 60 passes.
bool IsPasswordStrongEnough(const QString &login, const QString &name, const QString &password)
{
    if (password.trimmed().isEmpty())
        return false;
    TPasswordStrength strength;
    strength.WeakWords << login << name;
    return strength.Score(password) >= Session().Values().PasswordStrengthPercentage;
}

bool IsPasswordStrongEnough(TdcUsuarios2 *user, const QString &password)
{
    return IsPasswordStrongEnough(user->Login->AsString(), user->Nombre->AsString(), password);
}

// Takes the password in clear and writes its hash straight to the table, past any open data
// component. With `stampChange` false only the stored form changes, which is what the conversions
// of older values need.
void StoreUserPassword(TfwConnection *connection, int userId, const QString &password, bool stampChange)
{
    // No password is stored as NULL, not as the hash of an empty text, so the emptiness tests in
    // CheckLogin and EncryptUserPasswords still recognise it.
    const QString value = password.isEmpty() ? QString() : HashPassword(password);
    TfwDBCommand cmd;
    cmd.SetDBConnection(connection);
    if (stampChange) {
        cmd.SetCommandText(QStringLiteral("UPDATE Usuarios SET Password = :@Password, UltimoCambioPassword = "
                                          ":@Cambio WHERE ID = :@ID"));
        // The null carries a string type, so the parameter keeps the column's type even without a
        // value.
        cmd.Execute({{QStringLiteral("@Password"), value.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : value},
            {QStringLiteral("@Cambio"), QDateTime::currentDateTime()}, {QStringLiteral("@ID"), userId}});
    } else {
        cmd.SetCommandText(QStringLiteral("UPDATE Usuarios SET Password = :@Password WHERE ID = :@ID"));
        cmd.Execute({{QStringLiteral("@Password"), value.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : value},
            {QStringLiteral("@ID"), userId}});
    }
}

QString UserLogin(TfwConnection *connection, int userId)
{
    TfwQuery q;
    q.SetDBConnection(connection);
    q.SetSQLText(QStringLiteral("SELECT Login FROM Usuarios WHERE ID = :@Id"));
    q.ParamByName(QStringLiteral("@Id"))->setValue(userId);
    q.Open();
    return q.Eof() ? QString() : q.FieldByName(QStringLiteral("Login"))->AsString();
}

// Sets the block in one statement; a login that does not exist changes no row.
void BlockUserByLogin(TfwConnection *connection, const QString &login)
{
    TfwDBCommand cmd;
    cmd.SetDBConnection(connection);
    // The CASE sees the row as it was before the update. An active user gets the current time, and
    // one blocked with a time has it restarted. One blocked without a time matches no branch and
    // stays NULL, so a block set by hand without an end does not turn into a timed one.
    cmd.SetCommandText(QStringLiteral("UPDATE Usuarios SET Estatus = 1, FechaBloqueo = CASE WHEN Estatus = 0 OR "
                                      "Estatus IS NULL OR FechaBloqueo IS NOT NULL THEN GETDATE() END "
                                      "WHERE Login = :@Login"));
    try {
        cmd.Execute({{QStringLiteral("@Login"), login}});
        return;
    } catch (const sql::SqlError &e) {
        // 42703 is PostgreSQL's state for an undefined column, here FechaBloqueo. Other errors go
        // on to the caller.
        if (e.sqlState() != QLatin1String("42703"))
            throw;
    }
    // An older schema: the block without its time.
    cmd.SetCommandText(QStringLiteral("UPDATE Usuarios SET Estatus = 1 WHERE Login = :@Login"));
    cmd.Execute({{QStringLiteral("@Login"), login}});
}

// Not a pure read: a block whose time has run out is lifted in the table before the user is
// reported as free. The query selects all columns instead of naming them, so a missing one shows
// up as a null field pointer and not as an SQL error.
TUserBlock CurrentUserBlock(TfwConnection *connection, int userId, int adminBlockMinutes)
{
    TfwQuery q;
    q.SetDBConnection(connection);
    // The server's clock, the one FechaBloqueo was stamped with.
    q.SetSQLText(QStringLiteral("SELECT *, GETDATE() AS TalvoAhora FROM Usuarios WHERE ID = :@ID"));
    q.Params().value(0)->setValue(userId);
    q.Open();
    // An older schema without the columns blocks nobody, or for good.
    const dataset::Field *status = q.Eof() ? nullptr : q.FindField(QStringLiteral("Estatus"));
    TUserBlock block;
    // An unknown user, a missing column, a NULL and a 0 all count as not blocked.
    block.blocked = status && !status->IsNull() && status->AsInteger() != 0;
    if (!block.blocked)
        return block;
    const dataset::Field *blockedAt = q.FindField(QStringLiteral("FechaBloqueo"));
    // A missing block time is passed on as an invalid date.
    block.until = BlockEnd(IsAdminGroup(q.FieldByName(QStringLiteral("Grupo"))->AsString()),
        blockedAt && !blockedAt->IsNull() ? blockedAt->AsDateTime() : QDateTime(), adminBlockMinutes);
    // Has to be read before Close, like the other fields, since they belong to the open query.
    const QDateTime now = q.FieldByName(QStringLiteral("TalvoAhora"))->AsDateTime();
    q.Close();
    // An invalid end means the block has none and stays. At the very moment of `until` the block
    // is already over.
    if (!block.until.isValid() || now < block.until)
        return block;
    TfwDBCommand lift;
    lift.SetDBConnection(connection);
    // Clears both columns, so no old block time is left beside an active status.
    lift.SetCommandText(QStringLiteral("UPDATE Usuarios SET Estatus = 0, FechaBloqueo = NULL WHERE ID = :@ID"));
    lift.Execute({{QStringLiteral("@ID"), userId}});
    return {};
}

// Goes through CurrentUserBlock, so asking can also lift a block that has run out.
bool IsUserBlocked(TfwConnection *connection, int userId)
{
    return CurrentUserBlock(connection, userId, AdministratorBlockMinutes()).blocked;
}

// Takes the first row of _Properties. If the table is empty, the session keeps the values it had.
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
    // The session holds this and the next two values in 16 bits, so they have to stay within
    // 32767.
    v.PolicyDaysofChangingPassword = qint16(q.FieldByName(QStringLiteral("PolicyDaysofChangingPassword"))->AsInteger());
    v.PasswordStrengthPercentage = qint16(q.FieldByName(QStringLiteral("PasswordStrengthPercentage"))->AsInteger());
    v.MaxNumberLoginAttempts = qint16(q.FieldByName(QStringLiteral("MaxNumberLoginAttempts"))->AsInteger());
}

// Writes what the session holds, so the policy must have been read or set there first; otherwise
// the session's initial values replace the stored ones. There is no WHERE because the table is
// treated as a single row.
void WriteSecurityPolicy(TfwConnection *connection)
{
    const TfwSessionValues &v = Session().Values();
    TfwDBCommand cmd;
    cmd.SetDBConnection(connection);
    // The values can be joined into the text without quoting because they are all numbers, the
    // switches as 1 or 0.
    cmd.SetCommandText(QStringLiteral("UPDATE _Properties SET ") + QStringLiteral(" AuditDataChanges = ")
        + QString::number(v.AuditDataChanges ? 1 : 0) + QStringLiteral(" , AuditAccessToModules = ")
        + QString::number(v.AuditAccessToModules ? 1 : 0) + QStringLiteral(" , PasswordRequired = ")
        + QString::number(v.PasswordRequired ? 1 : 0) + QStringLiteral(" , PolicyDaysofChangingPassword = ")
        + QString::number(v.PolicyDaysofChangingPassword) + QStringLiteral(" , PasswordStrengthPercentage = ")
        + QString::number(v.PasswordStrengthPercentage) + QStringLiteral(" , MaxNumberLoginAttempts = ")
        + QString::number(v.MaxNumberLoginAttempts));
    cmd.Execute();
}

// Turns each older stored password into a hash and returns how many were converted. Hashes and
// empty values are skipped, so a second run over a converted table returns 0.
int EncryptUserPasswords(TfwConnection *connection)
{
    TfwQuery q;
    q.SetDBConnection(connection);
    q.SetSQLText(QStringLiteral("SELECT Id, Password FROM Usuarios"));
    q.DisableControls();
    q.Open();
    const int width = q.FieldByName(QStringLiteral("Password"))->Size();
    // Refuses a column of this width before any row is touched.
    if (width == 12)
        throw dataset::DatabaseError(QStringLiteral("Error al encriptar contraseñas (Size=12)"));
    struct Row {
        int id;
        QString password;
    };
    // The rows are collected first and updated after the query is closed, so the table is not
    // changed while it is being read.
    QList<Row> rows;
    for (q.First(); !q.Eof(); q.Next()) {
        const QString stored = q.FieldByName(QStringLiteral("Password"))->AsString();
        if (stored.isEmpty() || IsPasswordHash(stored))
            continue;
        const int id = q.FieldByName(QStringLiteral("Id"))->AsInteger();
        // The hash has to be made from what the user types, so a scrambled value is turned back
        // first, with the key of its own user. The test is the one matchesLegacy applies at login.
        const QString plain = (width > PlainPasswordWidth && IsScrambledText(stored))
            ? UnscrambleText(stored, UserPasswordKey(id))
            : stored;
        rows.append({id, plain});
    }
    q.Close();
    // One update per user: unless the caller holds a transaction, an error halfway leaves the
    // earlier rows converted, and a new run picks up the rest. Change times stay as they were.
    for (const Row &r : rows)
        StoreUserPassword(connection, r.id, r.password, false);
    return int(rows.size());
}

} // namespace talvo
