/*
 * Lists the users in a grid and edits one of them in a property sheet, with a plainer editable
 * grid as a second view of the same kind of records. The list opens TkvGN081A modally and re-reads
 * its rows afterwards, because the dialog works through its own connection and data component.
 * Inside the dialog, PrepareNew or LoadUser fills the sheet and leaves a row pending; Execute
 * copies the sheet into that row and posts it, while CanClose cancels it if the dialog is left any
 * other way. Passwords are shown only as a fixed mask and are hashed before they go into a field.
 */
#include "shell/admin/ui/TkvGN081.h"

#include <QMenu>

#include "framework/data/fwDB.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwPasswordStrength.h"
#include "platform/dataset/core/DataSet.h"
#include "shell/admin/UsersAdmin.h"
#include "shell/core/PasswordHash.h"
#include "shell/core/SessionState.h"
#include "shell/core/dmUsuarios.h"
#include "shell/ui/TfrmPassword.h"

namespace talvo {

namespace {

// Stands for "a password is set". Its length is fixed at twelve characters, so it tells nothing
// about the real one, and TkvGN080 also recognises it as the sign that a cell was not changed.
const QString kUsersHiddenPassword = QStringLiteral("************");

QString usersPasswordCaption()
{
    return QStringLiteral("Introducir Contraseña - ") + Session().Values().ApplicationTitle;
}

} // namespace

// The accepted text comes back through the password argument and the return value only says
// whether the dialog was accepted. An accepted password can still be empty as far as callers are
// concerned: ChoosePassword reads that as a request to clear it.
bool AskAssignedPassword(QWidget *parent, const QString &login, const QString &name, QString &password)
{
    TfrmPassword dialog(parent);
    dialog.setWindowTitle(usersPasswordCaption());
    dialog.SetRequiredStrength(Session().Values().PasswordStrengthPercentage);
    dialog.StrengthRequired = false; // shown to the administrator, not enforced
    dialog.SetMaxLength(80);
    // Blank entries are skipped and the others trimmed, so the login " ana " adds the weak word
    // "ana", and a new user whose name is not filled in yet adds only the login.
    for (const QString &word : {login, name})
        if (!word.trimmed().isEmpty())
            dialog.Strength().WeakWords << word.trimmed();
    return dialog.NewPassword(password);
}

// ---------------------------------------------------------------------------

TkvGN081::TkvGN081(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
    SetModuleCaption(QStringLiteral("Usuarios"));
}

// The connection is opened before the data component is created on it, and the rows are selected
// before the grid receives the data set. The menu actions capture this window and call the same
// public methods that NewRow and SelectRow use.
void TkvGN081::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_users
        = TfwDataComponent::Create<TdcUsuarios2>(this, QStringLiteral("dcUsuarios"), m_connection, SessionContext());
    m_users->SelectAll(-1, QStringLiteral("ID"));
    SetGridDataSet(m_users->DataSet());
    SetDefaultColumns(QStringLiteral("ID;Nombre;Login;Grupo;Estatus"));
    SetGridMode(1);
    QMenu *menu = AddMenu(QStringLiteral("&Usuario"), QStringLiteral("UsuarioItem"));
    AddAction(QStringLiteral("Nuevo"), menu, 0, -1, QStringLiteral("NuevoItem"), QStringLiteral("F6"),
        [this](QAction *) { NewUser(); });
    AddAction(QStringLiteral("Modificar"), menu, 0, -1, QStringLiteral("ModificarItem"), QString(),
        [this](QAction *) { ModifyUser(); });
    AddMenuSeparator(menu);
    AddAction(QStringLiteral("Asignar Contraseña"), menu, 0, -1, QStringLiteral("AsignarItem"), QString(),
        [this](QAction *) { AssignPassword(); });
    AddMenuSeparator(menu);
    AddAction(QStringLiteral("Grupos y Permisos"), menu, 0, -1, QStringLiteral("GruposItem"), QString(),
        [this](QAction *) { OpenGroups(); });
}

// Adding a row from the grid opens the dialog, exactly as the Nuevo action does, instead of
// appending an empty line to the list.
void TkvGN081::NewRow()
{
    NewUser();
}

// Choosing a row has the same effect as the Modificar action.
void TkvGN081::SelectRow()
{
    ModifyUser();
}

// The cast relies on the module name creating a TkvGN081A, so the name and the type must change
// together. The dialog's result is not examined: the list is re-read and moved to its last row
// after a cancel as well.
void TkvGN081::NewUser()
{
    auto *dialog = static_cast<TkvGN081A *>(CreateModule(QStringLiteral("TkvGN081A")));
    ShowModuleModalOwned(dialog, [&] { dialog->PrepareNew(); });
    m_users->Reopen();
    m_users->Last();
}

// Does nothing on an empty list, where there is no current row to take an ID from.
void TkvGN081::ModifyUser()
{
    if (m_users->IsEmpty())
        return;
    // The ID is kept in a local because Reopen re-reads the rows; LocateByPK then uses it to
    // return to the user that was being edited.
    const int id = m_users->ID->AsInteger();
    auto *dialog = static_cast<TkvGN081A *>(CreateModule(QStringLiteral("TkvGN081A")));
    ShowModuleModalOwned(dialog, [&] { dialog->LoadUser(id); });
    m_users->Reopen();
    m_users->LocateByPK(id);
}

// Acts on the current row at once, unlike ChoosePassword in the dialog, which holds the password
// until Execute. The password is written through the connection and not through m_users, hence the
// reopen afterwards.
void TkvGN081::AssignPassword()
{
    if (m_users->IsEmpty())
        return;
    QString password;
    if (!AskAssignedPassword(this, m_users->Login->AsString(), m_users->Nombre->AsString(), password))
        return;
    const int id = m_users->ID->AsInteger();
    // Stored as a salted hash; the last-change date is stamped with it.
    StoreUserPassword(m_connection, id, password);
    m_users->Reopen();
    m_users->LocateByPK(id);
}

void TkvGN081::OpenGroups()
{
    TfwModuleForm *groups = CreateModule(QStringLiteral("TkvGN085"));
    ShowModuleModalOwned(groups);
}

// ---------------------------------------------------------------------------

TkvGN081A::TkvGN081A(QWidget *owner, bool embedded, QObject *master)
    : reports::TfwModuleOptionsForm(owner, embedded, master)
{
    SetButtonsKind(reports::bkDialog);
    SetModuleCaption(QStringLiteral("Usuario"));
}

// The sheet is built here, before PrepareNew or LoadUser can fill it, since both look up nodes
// that must already exist.
void TkvGN081A::mfOnCreate()
{
    reports::TfwModuleOptionsForm::mfOnCreate();
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_user = TfwDataComponent::Create<TdcUsuarios2>(this, QStringLiteral("dcUsuario"), m_connection, SessionContext());
    buildSheet();
}

// Looks a node up by its internal name, not its caption. Callers use the result without testing
// it, so each name they pass must match one given in buildSheet letter for letter, including the
// spelling AccesoAreasRestingidas.
TfwDataSheetNode *TkvGN081A::Node(const QString &name) const
{
    return DataSheet()->FindNode(name);
}

// Builds the empty form only; values come later from PrepareNew or LoadUser. Captions can be
// reworded freely, but the node names are the keys used by the load and save code, and
// limitTextNodes uses some of them as column names too.
void TkvGN081A::buildSheet()
{
    TfwDataSheet *sheet = DataSheet();
    sheet->BeginUpdate();
    sheet->Clear();
    // The position in the list is what gets stored: 0 for read and write, 1 for read only.
    // Reordering the items would change the meaning of rights already saved.
    const QStringList access {QStringLiteral("Lectura y Escritura"), QStringLiteral("Lectura")};
    const auto list = [](TfwDataSheetNode *node, const QStringList &items) {
        node->Items() = items;
        node->SetValue(0);
        return node;
    };
    sheet->AddNode(QStringLiteral("Código"), QStringLiteral("ID"), ntInteger);
    sheet->AddNode(QStringLiteral("Usuario (Login)"), QStringLiteral("Login"), ntString);
    sheet->AddNode(QStringLiteral("Nombre Completo Usuario"), QStringLiteral("Nombre"), ntString);
    list(sheet->AddNode(QStringLiteral("Estatus"), QStringLiteral("Estatus"), ntList),
        {QStringLiteral("Activo"), QStringLiteral("Baja")});
    sheet->AddNode(QStringLiteral("Centro"), QStringLiteral("Centro"), ntString)->LookupClass
        = QStringLiteral("TluCentros");
    sheet->AddNode(QStringLiteral("Código Empleado"), QStringLiteral("Empleado"), ntInteger)->LookupClass
        = QStringLiteral("TluRHEmpleados");
    // The node cannot be typed into; its button is the way to a new password. Its value is just
    // the mask or an empty text, so Execute must take the password from m_password and never from
    // this node.
    TfwDataSheetNode *password = sheet->AddNode(QStringLiteral("Contraseña"), QStringLiteral("Password"), ntButtonText);
    password->ReadOnly = true;
    password->ButtonStyle = 1;
    password->OnButtonClick = [this](TfwDataSheetNode *) { ChoosePassword(); };
    // The policy's number of days appears only in the caption; with a policy of 90 it reads
    // "Cambiar Contraseña cada 90 días". What is saved for the user is the yes or no of
    // CaducaPassword.
    sheet->AddNode(QStringLiteral("Cambiar Contraseña cada ")
            + QString::number(Session().Values().PolicyDaysofChangingPassword) + QStringLiteral(" días"),
        QStringLiteral("CaducaPassword"), ntBoolean);
    sheet->AddNode(QStringLiteral("Grupo"), QStringLiteral("Grupo"), ntString)->LookupClass
        = QStringLiteral("TluUsuariosGrupos");
    // Mail is handed to the desktop's own mail program (xdg-email): there is
    // no Windows default nor MAPI here, so the first choice says so.
    list(sheet->AddNode(QStringLiteral("Gestor de Correo"), QStringLiteral("EmailGestorCorreo"), ntList),
        {QStringLiteral("por Defecto del Sistema"), QStringLiteral("Microsoft Outlook")});
    // This node and the CRM one below are headings. Execute saves their children, which are found
    // by name like the top-level nodes, and does not read the headings themselves.
    TfwDataSheetNode *rights = sheet->AddNode(QStringLiteral("Permisos"), QStringLiteral("Permisos"), ntGroup);
    list(sheet->AddChildNode(rights, QStringLiteral("Tabla Clientes"), ntList, QStringLiteral("PermisoClientes")),
        access);
    list(sheet->AddChildNode(rights, QStringLiteral("Tabla Proveedores"), ntList, QStringLiteral("PermisoProveedores")),
        access);
    list(sheet->AddChildNode(rights, QStringLiteral("Tabla Productos"), ntList, QStringLiteral("PermisoProductos")),
        access);
    sheet->AddChildNode(
        rights, QStringLiteral("para Diseñar Informes/Formularios"), ntBoolean, QStringLiteral("PermisoDisenyar"));
    sheet->AddChildNode(
        rights, QStringLiteral("para Acceso Areas Restringidas"), ntBoolean, QStringLiteral("AccesoAreasRestingidas"));
    sheet->AddChildNode(rights, QStringLiteral("para Borrar"), ntBoolean, QStringLiteral("PermisoBorrar"));
    sheet->AddChildNode(
        rights, QStringLiteral("para Cambiar Precios/Dtos"), ntBoolean, QStringLiteral("PermisoCambiarPrecios"));
    sheet->AddChildNode(
        rights, QStringLiteral("para Cambio de Centro / Almacén"), ntBoolean, QStringLiteral("PermisoCambioCentro"));
    TfwDataSheetNode *crm = sheet->AddNode(QStringLiteral("CRM"), QStringLiteral("CRM"), ntGroup);
    sheet->AddChildNode(crm, QStringLiteral("Código Vendedor"), ntString, QStringLiteral("Vendedor"))->LookupClass
        = QStringLiteral("TluVendedores");
    // The list items keep their trailing blanks.
    list(sheet->AddChildNode(crm, QStringLiteral("Clientes/Prospectos"), ntList, QStringLiteral("CRMClientes")),
        {QStringLiteral("Ver Todos "), QStringLiteral("Ver Solo los Suyos")});
    list(sheet->AddChildNode(crm, QStringLiteral("Actividades"), ntList, QStringLiteral("CRMActividades")),
        {QStringLiteral("Ver Todas "), QStringLiteral("Ver Solo las Suyas")});
    sheet->FullExpand();
    sheet->EndUpdate();
}

// Changes the display alone. The stored field and the chosen password are left as they are.
void TkvGN081A::showPassword(bool set)
{
    Node(QStringLiteral("Password"))->SetValue(set ? kUsersHiddenPassword : QString());
}

// Each name here serves both as node name and as column name, so a node added to this list must be
// called like its column. Both callers run it once the row has been opened.
void TkvGN081A::limitTextNodes()
{
    for (const char *name : {"Login", "Nombre", "Centro", "Grupo", "Vendedor"})
        Node(QString::fromLatin1(name))->MaxLength
            = EditorMaxLength(m_user->DataSet()->FindField(QString::fromLatin1(name)));
}

// Proposes the next free code but leaves it editable, and m_new tells Execute to write it to the
// row. The user's centre starts as that of the current session, password renewal is on and the
// special rights are off.
void TkvGN081A::PrepareNew()
{
    m_new = true;
    Node(QStringLiteral("ID"))->SetValue(NextUserId(m_connection));
    Node(QStringLiteral("ID"))->ReadOnly = false;
    Node(QStringLiteral("Centro"))->SetValue(State().UserCentre());
    Node(QStringLiteral("EmailGestorCorreo"))->SetValue(0);
    Node(QStringLiteral("CaducaPassword"))->SetValue(true);
    for (const char *name :
        {"PermisoDisenyar", "AccesoAreasRestingidas", "PermisoBorrar", "PermisoCambiarPrecios", "PermisoCambioCentro"})
        Node(QString::fromLatin1(name))->SetValue(false);
    showPassword(false);
    m_parameters.clear();
    // Starts the pending row that Execute fills and posts. The sheet values set above are not in
    // it yet; they are copied over only when the dialog is accepted.
    m_user->OpenAndAppend();
    limitTextNodes();
}

// Raises an error if the user no longer exists, before any node is filled. The code is read-only
// here because it is the key of an existing row, and Execute leaves it alone when m_new is false.
void TkvGN081A::LoadUser(int id)
{
    m_new = false;
    m_user->SelectByPKOrRaise(id);
    TdcUsuarios2 *u = m_user;
    Node(QStringLiteral("ID"))->SetValue(u->ID->AsInteger());
    Node(QStringLiteral("ID"))->ReadOnly = true;
    Node(QStringLiteral("Login"))->SetValue(u->Login->AsString());
    Node(QStringLiteral("Nombre"))->SetValue(u->Nombre->AsString());
    Node(QStringLiteral("Estatus"))->SetValue(u->Estatus->AsInteger());
    Node(QStringLiteral("Centro"))->SetValue(u->Centro->AsString());
    // An invalid QVariant keeps "no employee" apart from employee 0; Execute turns the empty node
    // back into a null column.
    Node(QStringLiteral("Empleado"))->SetValue(u->Empleado->IsNull() ? QVariant() : QVariant(u->Empleado->AsInteger()));
    // Only whether a password is set: the stored hash is never read back.
    showPassword(!u->Password->AsString().isEmpty());
    // Flag columns count as ticked only when they hold exactly 1, which is the value Execute
    // writes for a ticked box; an unticked one is written as 0.
    Node(QStringLiteral("CaducaPassword"))->SetValue(u->CaducaPassword->AsInteger() == 1);
    Node(QStringLiteral("Grupo"))->SetValue(u->Grupo->AsString());
    // This choice and the two CRM ones live as text in the Parametros column. A missing parameter
    // takes the default "0", and text that is not a number converts to 0 too, so both select the
    // first item.
    Node(QStringLiteral("EmailGestorCorreo"))
        ->SetValue(u->ParameterValue(QStringLiteral("EmailGestorCorreo"), QStringLiteral("0")).trimmed().toInt());
    Node(QStringLiteral("PermisoClientes"))->SetValue(u->PermisoClientes->AsInteger());
    Node(QStringLiteral("PermisoProveedores"))->SetValue(u->PermisoProveedores->AsInteger());
    Node(QStringLiteral("PermisoProductos"))->SetValue(u->PermisoProductos->AsInteger());
    Node(QStringLiteral("PermisoDisenyar"))->SetValue(u->PermisoDisenyar->AsInteger() == 1);
    Node(QStringLiteral("AccesoAreasRestingidas"))->SetValue(u->AccesoAreasRestingidas->AsInteger() == 1);
    Node(QStringLiteral("PermisoBorrar"))->SetValue(u->PermisoBorrar->AsInteger() == 1);
    Node(QStringLiteral("PermisoCambiarPrecios"))->SetValue(u->PermisoCambiarPrecios->AsInteger() == 1);
    Node(QStringLiteral("PermisoCambioCentro"))->SetValue(u->PermisoCambioCentro->AsInteger() == 1);
    Node(QStringLiteral("Vendedor"))->SetValue(u->Vendedor->AsString());
    Node(QStringLiteral("CRMClientes"))
        ->SetValue(u->ParameterValue(QStringLiteral("CRMClientes"), QStringLiteral("0")).trimmed().toInt());
    Node(QStringLiteral("CRMActividades"))
        ->SetValue(u->ParameterValue(QStringLiteral("CRMActividades"), QStringLiteral("0")).trimmed().toInt());
    // The whole parameter text is kept so that Execute can replace its own three entries without
    // starting from an empty text.
    m_parameters = u->Parametros->AsString();
    // Leaves the row in edit state for Execute to assign its fields. If the dialog is abandoned,
    // CanClose takes the row out of that state.
    u->Edit();
    limitTextNodes();
}

// Takes the weak words from the sheet as it stands now, so a login typed but not yet saved is
// already considered. Cancelling keeps an earlier choice; accepting again replaces it. Choosing a
// password and then accepting an empty one therefore ends with m_passwordCleared true, and Execute
// clears the password.
void TkvGN081A::ChoosePassword()
{
    QString password;
    if (!AskAssignedPassword(this, Node(QStringLiteral("Login"))->GetValue().toString(),
            Node(QStringLiteral("Nombre"))->GetValue().toString(), password))
        return;
    m_passwordChosen = true;
    m_password = password;
    m_passwordCleared = password.isEmpty();
    showPassword(!password.isEmpty());
}

// Copies the sheet into the pending row, posts it, refreshes the session if needed and closes. An
// error on the way leaves the method before CloseWithResult, so the dialog does not report
// success.
void TkvGN081A::Execute()
{
    TdcUsuarios2 *u = m_user;
    const auto text = [this](const char *name) { return Node(QString::fromLatin1(name))->GetValue().toString(); };
    const auto number = [this](const char *name) { return Node(QString::fromLatin1(name))->AsInteger(); };
    const auto flag = [this](const char *name) { return Node(QString::fromLatin1(name))->GetValue().toBool() ? 1 : 0; };
    // The key is assigned for a new row only, from the node that the administrator may have
    // changed.
    if (m_new)
        u->ID->setAsInteger(number("ID"));
    u->Nombre->setAsString(text("Nombre"));
    u->Login->setAsString(text("Login"));
    u->Grupo->setAsString(text("Grupo"));
    u->Centro->setAsString(text("Centro"));
    // An empty node must become null and not 0, because toInt on an empty value would give 0 and
    // record an employee that nobody chose.
    const QVariant employee = Node(QStringLiteral("Empleado"))->GetValue();
    if (employee.isValid() && !employee.toString().isEmpty())
        u->Empleado->setAsInteger(employee.toInt());
    else
        u->Empleado->Clear();
    u->Vendedor->setAsString(text("Vendedor"));
    u->Estatus->setAsInteger(number("Estatus"));
    u->PermisoClientes->setAsInteger(number("PermisoClientes"));
    u->PermisoProveedores->setAsInteger(number("PermisoProveedores"));
    u->PermisoProductos->setAsInteger(number("PermisoProductos"));
    u->PermisoDisenyar->setAsInteger(flag("PermisoDisenyar"));
    u->AccesoAreasRestingidas->setAsInteger(flag("AccesoAreasRestingidas"));
    u->PermisoBorrar->setAsInteger(flag("PermisoBorrar"));
    u->PermisoCambiarPrecios->setAsInteger(flag("PermisoCambiarPrecios"));
    u->PermisoCambioCentro->setAsInteger(flag("PermisoCambioCentro"));
    u->CaducaPassword->setAsInteger(flag("CaducaPassword"));
    // A password chosen here is stored as a salted hash; an untouched one
    // keeps its stored hash (and its last-change date).
    if (m_passwordChosen) {
        // An empty choice goes through ClearPassword and is not hashed as if it were a password.
        if (m_passwordCleared)
            u->ClearPassword();
        else
            u->Password->setAsString(HashPassword(m_password));
    }
    // Begins with the text LoadUser kept, or an empty one for a new user. Each call takes the
    // result of the previous one, so all three changes add up; choosing "Ver Solo los Suyos", the
    // second item, sets CRMClientes to "1".
    QString parameters = m_parameters;
    parameters = SetParameterLine(parameters, QStringLiteral("CRMClientes"), QString::number(number("CRMClientes")));
    parameters
        = SetParameterLine(parameters, QStringLiteral("CRMActividades"), QString::number(number("CRMActividades")));
    parameters = SetParameterLine(
        parameters, QStringLiteral("EmailGestorCorreo"), QString::number(number("EmailGestorCorreo")));
    u->Parametros->setAsString(parameters);
    u->Post();
    // The plain text is no longer needed once the row has been posted.
    m_password.clear();
    // The administrator's own row: centre, group and rights at once.
    if (u->ID->AsInteger() == Session().Values().CurrentUserId) {
        // Must come after Post, so that the session takes its rights from the saved values. The
        // module permissions depend on the group, which may have just changed, and are loaded
        // again for the same reason.
        LoadSessionRights(u);
        LoadModulePermissions(m_connection, u->Grupo->AsString());
    }
    // The mrOk result is also what stops CanClose from trying to cancel the row.
    CloseWithResult(mrOk);
}

// Discards the pending append or edit when the dialog ends without mrOk. The tests on m_user cover
// a dialog whose data component was not created or whose row was never opened. The final decision
// to close stays with the base class.
bool TkvGN081A::CanClose()
{
    if (ModalResult() != mrOk && m_user && m_user->Active() && m_user->IsEditing())
        m_user->Cancel();
    return reports::TfwModuleOptionsForm::CanClose();
}

// ---------------------------------------------------------------------------

TkvGN080::TkvGN080(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
    SetModuleCaption(QStringLiteral("Usuarios"));
}

// Here the rows are edited in the grid itself, without the dialog. The password handlers are
// attached before the data set reaches the grid, so the Password column shows the mask from the
// first display.
void TkvGN080::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_users = TfwDataComponent::Create<TdcUsuarios>(this, QStringLiteral("dcUsuarios"), m_connection, SessionContext());
    // The stored value is a hash: only whether one is set is shown, and what
    // is typed is stored hashed.
    m_users->Password->OnGetText = [](dataset::Field &f, QString &text, bool) {
        // A null and an empty field both show as blank, so the mask appears only when something is
        // stored.
        text = f.IsNull() || f.AsString().isEmpty() ? QString() : kUsersHiddenPassword;
    };
    m_users->Password->OnSetText = [](dataset::Field &f, const QString &text) {
        // Getting the mask back means the cell was opened and left as it was. Hashing it would
        // replace the user's password with twelve asterisks.
        if (text == kUsersHiddenPassword)
            return;
        // Emptying the cell sets the field to null, which the handler above shows as blank again.
        if (text.isEmpty())
            f.Clear();
        else
            f.setAsString(HashPassword(text));
    };
    m_users->SelectAll(-1, QStringLiteral("ID"));
    SetGridDataSet(m_users->DataSet());
    SetDefaultColumns(QStringLiteral("ID;Nombre;Login;Password;AccesoAreasRestingidas;PermisoDisenyar;"));
}

} // namespace talvo
