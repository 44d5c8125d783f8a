/*
 * Maps the tables _Modules and _ModulesUser to data components and builds the services on top of
 * them. Designs are stored by the key ID, Name and Type, and a saved view is a design row whose ID
 * is the window's class name. User values are read through TfwModuleUserStore, while the model
 * user's values are copied by a stored procedure. The view lookups ask an installed provider which
 * window is active and list that window's rows of one kind. Helpers that take a null connection
 * make and own one themselves.
 */
#include "framework/forms/store/fwFormStore.h"

#include "framework/data/fwDBQuery.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwUserStore.h"
#include "platform/sql/SqlSession.h"
#include "framework/util/fwServices.h"

namespace talvo {

namespace {

// The order must match PrimaryKeyFields in GetParams, "ID;Name;Type", since SelectByPK gets the
// values without field names.
QVariantList designKey(const QString &id, const QString &name, int kind)
{
    return {id, name, kind};
}

// The session of a connection, opened first when it is not yet.
sql::SqlSession *openSession(TfwConnection *connection)
{
    // ADOConnection is reached by reference and its address handed out, so the session belongs to
    // the connection and must not be used after it.
    if (!connection->Connected())
        connection->Open();
    return &connection->ADOConnection();
}

} // namespace

// ---- _Modules

void TfwDCFormStore::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Modules");
    params.TableName = QStringLiteral("_Modules");
    params.PrimaryKeyFields = QStringLiteral("ID;Name;Type");
    params.PerCompany = false;
    AuditFields = QStringLiteral("Type");
    Customizable = false;
}

void TfwDCFormStore::DefineFields()
{
    ID = AddStringField(QStringLiteral("ID"));
    ID->setRequired(true);
    // ID, Name and Type form the key, so they can be entered on a new row but not edited later; a
    // changed key would be another design.
    ID->GetAnnex()->EditRestriction = TfwEditRestriction::WhileInserting;
    Name = AddStringField(QStringLiteral("Name"));
    Name->setDisplayLabel(QStringLiteral("Nombre Modelo"));
    Name->setRequired(true);
    Name->setDisplayWidth(20);
    Name->GetAnnex()->EditRestriction = TfwEditRestriction::WhileInserting;
    Type = AddSmallintField(QStringLiteral("Type"));
    Type->setDisplayLabel(QStringLiteral("Tipo"));
    // The captions follow the numbers of TfwDesignKind: dkQuery = 2 meets "Query" at position 2,
    // and the blank at position 0 belongs to dkNone. A new kind needs its caption at the matching
    // place.
    Type->setRequired(true);
    Type->SetEnumText(MakeEnumText({QString(), QStringLiteral("Form"), QStringLiteral("Query"),
        QStringLiteral("Line Report"), QStringLiteral("Page Report")}));
    Type->GetAnnex()->EditRestriction = TfwEditRestriction::WhileInserting;
    Description = AddStringField(QStringLiteral("Description"));
    Description->setDisplayLabel(QStringLiteral("Descripción"));
    Description->setDisplayWidth(30);
    Object = AddMemoField(QStringLiteral("Object"));
    Object->setDisplayLabel(QStringLiteral("Datos"));
    Created = AddDateTimeField(QStringLiteral("Created"));
    Created->setDisplayLabel(QStringLiteral("Creado"));
    // Created and Modified are closed to editing because DataBeforePost fills them.
    Created->GetAnnex()->EditRestriction = TfwEditRestriction::Never;
    Modified = AddDateTimeField(QStringLiteral("Modified"));
    Modified->setDisplayLabel(QStringLiteral("Modificado"));
    Modified->GetAnnex()->EditRestriction = TfwEditRestriction::Never;
}

void TfwDCFormStore::DataBeforePost()
{
    // One reading of the clock serves both fields, so a new row starts with Created equal to
    // Modified. On later posts Created is already set and just Modified moves on.
    const QDateTime now = QDateTime::currentDateTime();
    if (Created->IsNull())
        Created->setValue(now);
    Modified->setValue(now);
}

void TfwDCFormStore::SaveDesign(const QString &id, const QString &name, const QString &design, int kind)
{
    try {
        // The key decides between edit and insert, so saving twice under one key updates the same
        // row. On an existing row the Description is left untouched.
        if (SelectByPK(designKey(id, name, kind))) {
            Edit();
        } else {
            Append();
            ID->setValue(id);
            Name->setValue(name);
            Type->setValue(kind);
        }
        Object->setValue(design);
        Post();
    } catch (...) {
        // Without Cancel a failed Post would leave the data set in edit mode and the next use of
        // this store would start on a half-changed row. The test is needed because the error may
        // come before Edit or Append took effect.
        if (IsEditing())
            Cancel();
        throw;
    }
}

// ---- _ModulesUser

void TdcFormsUser::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("FormsUser");
    params.TableName = QStringLiteral("_ModulesUser");
    // One row holds one named value of one user in one module; the V_ columns give each kind of
    // value a field of its own type.
    params.PrimaryKeyFields = QStringLiteral("ID;Usr;VarName");
    params.PerCompany = false;
    AuditEnabled = false;
    Customizable = false;
}

void TdcFormsUser::DefineFields()
{
    ID = AddStringField(QStringLiteral("ID"));
    Usr = AddSmallintField(QStringLiteral("Usr"));
    VarName = AddStringField(QStringLiteral("VarName"));
    V_String = AddStringField(QStringLiteral("V_String"));
    V_Bool = AddSmallintField(QStringLiteral("V_Bool"));
    V_Integer = AddIntegerField(QStringLiteral("V_Integer"));
    V_Float = AddFloatField(QStringLiteral("V_Float"));
    V_Object = AddMemoField(QStringLiteral("V_Object"));
    Created = AddDateTimeField(QStringLiteral("Created"));
    Modified = AddDateTimeField(QStringLiteral("Modified"));
}

// ---- connection

TfwFormsConnection::TfwFormsConnection(QObject *owner)
    : TfwConnection(owner)
{
    SetCursorLocation(1);
    SetDefaultDatabase(DBName);
}

// ---- model user's values

TspUsuarioCopiarParamsModelo::TspUsuarioCopiarParamsModelo(QObject *owner, TfwConnection *connection)
    : QObject(owner)
    , m_connection(connection)
{
    // m_connection is the one used from here on; m_ownConnection is filled just when the caller
    // gave none, so a passed connection is not deleted here.
    if (!m_connection) {
        m_ownConnection = std::make_unique<TfwConnection>();
        m_connection = m_ownConnection.get();
    }
    m_proc = new TfwDBStoredProc(this);
    m_proc->SetDBConnection(m_connection);
    m_proc->SetProcedureName(QStringLiteral("UsuarioCopiarParamsModelo"));
}

TspUsuarioCopiarParamsModelo::~TspUsuarioCopiarParamsModelo() = default;

bool TspUsuarioCopiarParamsModelo::Execute()
{
    QList<TfwProcParameter> &p = m_proc->Parameters();
    // Cleared first so that a second Execute sends the current field values instead of adding five
    // more parameters behind the old ones.
    p.clear();
    p << TfwProcParameter {QStringLiteral("@ModuloID"), ModuloID}
      << TfwProcParameter {QStringLiteral("@EmpresaOrigen"), EmpresaOrigen}
      << TfwProcParameter {QStringLiteral("@UsuarioOrigen"), UsuarioOrigen}
      << TfwProcParameter {QStringLiteral("@EmpresaDestino"), EmpresaDestino}
      << TfwProcParameter {QStringLiteral("@UsuarioDestino"), UsuarioDestino};
    m_proc->ExecProc();
    return true;
}

// The connection must not be null: it is used at once to open the session, before the procedure
// object could make its own.
bool CopyModelUserParams(TfwConnection *connection, const QString &moduleClassName, const TfwContext &context)
{
    TfwModuleUserStore store(openSession(connection), moduleClassName, context.User);
    store.Load();
    // Any value the user already has stops the copy, so personal settings are not mixed with or
    // replaced by the model's.
    if (store.HasValues())
        return false;
    TspUsuarioCopiarParamsModelo proc(nullptr, connection);
    proc.ModuloID = moduleClassName;
    // Source and destination are the same company; just the user differs, from model user 0 to the
    // context's user. The parameters are 16 bits wide, so company and user numbers must fit in
    // -32768 to 32767.
    proc.EmpresaOrigen = qint16(context.Company);
    proc.EmpresaDestino = qint16(context.Company);
    proc.UsuarioOrigen = 0;
    proc.UsuarioDestino = qint16(context.User);
    return proc.Execute();
}

// ---- installation-wide values

TfwManageModuleParam::TfwManageModuleParam(QObject *owner, const QString &moduleId, TfwConnection *connection)
    : QObject(owner)
{
    if (!connection) {
        m_ownConnection = std::make_unique<TfwConnection>();
        connection = m_ownConnection.get();
    }
    // The store works on the connection's session. m_ownConnection is declared before m_store, so
    // on destruction the store goes first and the connection it uses is still there.
    m_store = std::make_unique<TfwModuleUserStore>(openSession(connection), moduleId, TfwModuleUserStore::CommonUser);
    m_store->Load();
}

// Defined here because the header just forward-declares TfwModuleUserStore, and unique_ptr needs
// the complete type to delete it.
TfwManageModuleParam::~TfwManageModuleParam() = default;

QString TfwManageModuleParam::ReadString(const QString &name, const QString &defaultValue) const
{
    return m_store->ReadString(name, defaultValue);
}

int TfwManageModuleParam::ReadInteger(const QString &name, int defaultValue) const
{
    return m_store->ReadInteger(name, defaultValue);
}

// ---- lookups of saved views

void TluVistas::SetActiveModuleClassProvider(std::function<QString()> provider)
{
    ReplaceService(&TfwServices::activeModuleClass, std::move(provider), "ActiveModuleClassProvider");
}

QString TluVistas::ActiveModuleClassName()
{
    // Held as a local copy, so the test and the call below see the same function even if the
    // provider is replaced meanwhile. With no provider the name is empty.
    const std::function<QString()> provider = Service(&TfwServices::activeModuleClass);
    return provider ? provider() : QString();
}

TluVistas::TluVistas(QObject *owner, int kind)
    : TfwLookUpList(owner)
    , m_kind(kind)
{
}

void TluVistas::PrepareList()
{
    TfwLookUpList::PrepareList();
    // Created on the first call and reused afterwards; as a child of this lookup it is freed with
    // it.
    if (!m_store)
        m_store = TfwDataComponent::Create<TfwDCFormStore>(
            this, QStringLiteral("luVistas"), ReadConnection(), {.Company = Company()});
    SetListDataSet(m_store->DataSet());
    SetKeyField(QStringLiteral("Name"));
    SetListField(QStringLiteral("Name"));
}

// PrepareList must have run, since it creates m_store. Fields, values and operators pair up by
// position: ID = the active window's class, Type = m_kind, which is 2 for TluVistasQuery. The
// class name is asked for on each opening, so the list follows the window in front.
bool TluVistas::OpenList()
{
    // The window's class name goes in as a parameter, never into the text.
    return m_store->SelectWhere(-1, QVariantList {QStringLiteral("ID"), QStringLiteral("Type")}, 0,
        QStringLiteral("Name"), QVariantList {ActiveModuleClassName(), m_kind},
        QVariantList {QStringLiteral("="), QStringLiteral("=")});
}

} // namespace talvo
