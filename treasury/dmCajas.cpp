/*
 * Describes the cash desk tables to the data framework, fills them with sample rows for a new
 * company, and answers which desk a user may operate or should be offered. The components supply
 * table name, key, fields and new-record defaults, and the lookups reuse them for their lists.
 * Sample loading goes through one helper that appends, sets the company, fills and posts, with the
 * controls disabled meanwhile. The two query classes read CajasUsuarios with different aims: one
 * raises when the user is not listed for the desk, the other proposes a desk and leaves the
 * refusal to the first.
 */
#include "treasury/dmCajas.h"

#include "accounting/LedgerQueries.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFieldTable.h"
#include "framework/data/fwSession.h"
#include "masterdata/MasterNavigation.h"
#include "platform/core/Currency.h"
#include "shell/core/CompanyCreation.h"
#include "shell/core/SessionState.h"

namespace talvo {

namespace {

// These names must match the columns declared in addAuditFields, since the stamp and the fields
// refer to the same three columns.
const TfwUpdateStamp kAuditStamp = {.At = QStringLiteral("FechaModificacion"),
    .By = QStringLiteral("Operador"),
    .CreatedAt = QStringLiteral("FechaCreacion")};

// The three audit columns; `creationLabel` is how the table spells the first.
void addAuditFields(TfwDataComponent &dc, TfwDateTimeField **creadaEn, TfwDateTimeField **modificadaEn,
    TfwSmallintField **operador, const char *creationLabel)
{
    // The callers pass the addresses of their own members, so the fields created here are reached
    // through those members afterwards.
    dc.AddFields({
        {.field = creadaEn, .name = "FechaCreacion", .label = creationLabel, .required = true},
        {.field = modificadaEn, .name = "FechaModificacion", .label = "Fecha Modificación", .required = true},
        {.field = operador, .name = "Operador", .label = "por Usuario", .required = true, .lookup = "TluUsuarios"},
    });
}

// Appends one row into `empresa` with `fill`, then posts it.
template<class Dc, class Fill> void appendSample(Dc &dc, int empresa, Fill fill)
{
    // The company is set on the fresh row before `fill` runs, and `fill` comes after the
    // new-record defaults, so a sample value replaces a default: a payment method starts as
    // kFormaPagoOtro and ends with its own Tipo.
    dc.OpenAndAppend();
    dc.GetCompanyField()->setAsInteger(empresa);
    fill(dc);
    // An exception here leaves the loading loop, and the samples after this one are not inserted.
    dc.Post();
}

// Controls of `dc` disabled for the scope, enabled again on every exit.
class DisabledControls final {
public:
    explicit DisabledControls(TfwDataComponent &dc)
        : m_dc(dc)
    {
        m_dc.DisableControls();
    }
    ~DisabledControls() { m_dc.EnableControls(); }
    // A copy would enable the controls a second time for a single disable, so copying is ruled
    // out.
    DisabledControls(const DisabledControls &) = delete;
    DisabledControls &operator=(const DisabledControls &) = delete;

private:
    // Held by reference: the component must outlive this object. The loaders meet this by creating
    // it as a local of the component's own method.
    TfwDataComponent &m_dc;
};

} // namespace

QString CashDeskPermissionText(const QString &login, const QString &caja)
{
    // For login "user1" and desk "CENTRAL" the text is "El Usuario: user1 no tiene permiso para
    // operar con la caja: CENTRAL".
    return QStringLiteral("El Usuario: ") + login + QStringLiteral(" no tiene permiso para operar con la caja: ")
        + caja;
}

// ---- TdcCajas

void TdcCajas::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Cajas");
    params.TableName = QStringLiteral("Cajas");
    params.PrimaryKeyFields = QStringLiteral("Codigo");
    params.Stamp = kAuditStamp;
}

void TdcCajas::DefineFields()
{
    // Both accounts are required, so code that adds a desk has to fill them as well as Codigo;
    // LoadSampleData does so.
    AddFields({
        {.field = &Codigo, .name = "Codigo", .label = "Código", .required = true, .code = true},
        {.field = &Descripcion, .name = "Descripcion", .label = "Descripción"},
        {.field = &Almacen, .name = "Almacen", .label = "Almacen", .code = true, .hidden = true},
        {.field = &Centro, .name = "Centro", .label = "Centro", .code = true, .lookup = "TluCentros"},
        {.field = &Contabilizar, .name = "Contabilizar", .label = "Contabilizar", .boolean = true},
        {.field = &CajonActivo, .name = "CajonActivo", .label = "Cajón Activo", .boolean = true},
        {.field = &DispositivoCajon, .name = "DispositivoCajon", .label = "Dispositivo Cajón"},
        {.field = &CuentaCaja,
            .name = "CuentaCaja",
            .label = "Cuenta Caja",
            .width = 10,
            .required = true,
            .code = true,
            .window = "TkvLDG512C"},
        {.field = &CuentaDiferencias,
            .name = "CuentaDiferencias",
            .label = "Cuenta Diferencias",
            .width = 10,
            .required = true,
            .code = true,
            .window = "TkvLDG512C"},
    });
    addAuditFields(*this, &FechaCreacion, &FechaModificacion, &Operador, "Fecha Creacion");
    AddFields({
        {.field = &LibreTexto1, .name = "LibreTexto1", .label = "Libre Texto 1"},
        {.field = &LibreTexto2, .name = "LibreTexto2", .label = "Libre Texto 2"},
        {.field = &LibreFecha1, .name = "LibreFecha1", .label = "Libre Fecha 1"},
        {.field = &LibreEntero1, .name = "LibreEntero1", .label = "Libre Entero 1"},
        {.field = &LibreNumerico1, .name = "LibreNumerico1", .label = "Libre Numérico 1"},
    });
}

void TdcCajas::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    // Set after the inherited defaults, so these two values win. A new desk starts with
    // Contabilizar on and CajonActivo off.
    Contabilizar->setAsInteger(1);
    CajonActivo->setAsInteger(0);
}

bool TdcCajas::NavigateRecord(int direction)
{
    return NavigateInKeyOrder(*this, direction);
}

void TdcCajas::LoadSampleData(int empresa)
{
    const DisabledControls disabled(*this);
    // The centre comes from the session's user, not from the company being filled. The lambda may
    // hold it by reference because appendSample calls it before this method returns.
    const QString centro = talvo::State().UserCentre();
    appendSample(*this, empresa, [&centro](TdcCajas &dc) {
        dc.Codigo->setAsString(QStringLiteral("CENTRAL"));
        dc.Descripcion->setAsString(QStringLiteral("CAJA CENTRAL"));
        dc.Centro->setAsString(centro);
        dc.CuentaCaja->setAsString(QStringLiteral("57000001"));
        dc.CuentaDiferencias->setAsString(QStringLiteral("57000001"));
    });
}

// ---- TdcCajasUsuarios

void TdcCajasUsuarios::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Cajas - Usuarios");
    params.TableName = QStringLiteral("CajasUsuarios");
    // The key lists a user at most once per desk. No stamp is set and no audit columns are
    // declared for this table.
    params.PrimaryKeyFields = QStringLiteral("Caja;Usuario");
}

void TdcCajasUsuarios::DefineFields()
{
    AddFields({
        {.field = &Caja, .name = "Caja", .label = "Caja", .required = true},
        {.field = &Usuario, .name = "Usuario", .label = "Usuario", .required = true, .lookup = "TluUsuarios"},
    });
}

// ---- TdcCajasFormasPago

void TdcCajasFormasPago::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Cajas - Formas de Pago");
    params.TableName = QStringLiteral("CajasFormasPago");
    params.PrimaryKeyFields = QStringLiteral("Codigo");
    params.Stamp = kAuditStamp;
}

void TdcCajasFormasPago::DefineFields()
{
    // The position of a text in the items of Tipo is the number stored, and it must stay in step
    // with TipoFormaPagoCaja: 0 shows "Efectivo", 3 shows "Crédito". Reordering the texts would
    // relabel the rows already saved.
    AddFields({
        {.field = &Codigo, .name = "Codigo", .label = "Código", .required = true, .code = true},
        {.field = &Descripcion, .name = "Descripcion", .label = "Descripción"},
        {.field = &Tipo,
            .name = "Tipo",
            .label = "Tipo",
            .width = 12,
            .items = {"Efectivo", "Tarjeta", "Cheque", "Crédito", "Otro"},
            .left = true},
        {.field = &Limite, .name = "Limite", .label = "Límite"},
        {.field = &Cuenta, .name = "Cuenta", .label = "Cuenta", .width = 10, .code = true, .window = "TkvLDG512C"},
    });
    addAuditFields(*this, &FechaCreacion, &FechaModificacion, &Operador, "Fecha Creación");
}

void TdcCajasFormasPago::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    // A new method is of no specific kind and has a zero limit until the user chooses; without the
    // first line Tipo would not start at "Otro".
    Tipo->setAsInteger(kFormaPagoOtro);
    Limite->setAsCurrency(Currency());
}

void TdcCajasFormasPago::LoadSampleData(int empresa)
{
    // A null `cuenta` means that the method gets no account of its own.
    struct Sample {
        const char *codigo;
        const char *descripcion;
        const char *cuenta;
        Currency limite;
        int tipo;
    };
    // EFECTIVO is the one sample with a limit, 2500; the others carry a zero amount.
    const Sample samples[] = {
        {"CHEQUE", "CHEQUE", "57201003", Currency(), kFormaPagoCheque},
        {"TARJETA", "TARJETA CRÉDITO", "57201001", Currency(), kFormaPagoTarjeta},
        {"EFECTIVO", "DINERO EN EFECTIVO", nullptr, Currency::fromInt(2500), kFormaPagoEfectivo},
        {"CREDITO", "CREDITO", nullptr, Currency(), kFormaPagoCredito},
    };
    const DisabledControls disabled(*this);
    for (const Sample &s : samples)
        appendSample(*this, empresa, [&s](TdcCajasFormasPago &dc) {
            // Codes and descriptions are read as UTF-8 because a text such as "TARJETA CRÉDITO"
            // holds an accented letter, which Latin-1 decoding would turn into two wrong
            // characters. The accounts are plain digits, so either decoding gives the same result.
            dc.Codigo->setAsString(QString::fromUtf8(s.codigo));
            dc.Descripcion->setAsString(QString::fromUtf8(s.descripcion));
            // Without an account the field is left as the new record set it, instead of being
            // written with an empty text.
            if (s.cuenta)
                dc.Cuenta->setAsString(QString::fromLatin1(s.cuenta));
            dc.Limite->setAsCurrency(s.limite);
            dc.Tipo->setAsInteger(s.tipo);
        });
}

// ---- TdcCajasOperaciones

void TdcCajasOperaciones::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Cajas - Operaciones");
    params.TableName = QStringLiteral("CajasOperaciones");
    params.PrimaryKeyFields = QStringLiteral("Codigo");
    params.Stamp = kAuditStamp;
}

void TdcCajasOperaciones::DefineFields()
{
    // Operacion stores the position of its text: 0 is "Ingreso", money in, and 1 is "Reintegro",
    // money out. The sample rows below write these numbers directly, so the order of the items
    // must not change.
    AddFields({
        {.field = &Codigo, .name = "Codigo", .label = "Código", .required = true, .code = true},
        {.field = &Descripcion, .name = "Descripcion", .label = "Descripción"},
        {.field = &Operacion,
            .name = "Operacion",
            .label = "Tipo Operación",
            .width = 12,
            .items = {"Ingreso", "Reintegro"},
            .left = true},
        {.field = &Cuenta, .name = "Cuenta", .label = "Cuenta", .width = 10, .code = true, .window = "TkvLDG512C"},
        {.field = &ImporteMaximo, .name = "ImporteMaximo", .label = "Importe Máximo"},
    });
    addAuditFields(*this, &FechaCreacion, &FechaModificacion, &Operador, "Fecha Creación");
}

void TdcCajasOperaciones::LoadSampleData(int empresa)
{
    struct Sample {
        const char *codigo;
        const char *descripcion;
        const char *cuenta;
        int operacion;
    };
    // AJUSTE is the one operation that brings money in, and it names no account. The other five
    // take money out against a fixed account; "TRASPASO A" uses 57000001, the account
    // LoadSampleData gives to the desk CENTRAL.
    const Sample samples[] = {
        {"AJUSTE", "AJUSTE FORMA DE PAGO", nullptr, 0},
        {"CORREOS", "GASTOS POR CORREOS", "62908000", 1},
        {"GASOLINA", "GASTOS POR GASOLINA", "62910050", 1},
        {"MENSAJERIA", "GASTOS MENSAJERIA", "62910020", 1},
        {"TRASPASO A", "TRASPASO A CAJA CENTRAL", "57000001", 1},
        {"VARIOS", "VARIOS", "62910000", 1},
    };
    const DisabledControls disabled(*this);
    for (const Sample &s : samples)
        appendSample(*this, empresa, [&s](TdcCajasOperaciones &dc) {
            dc.Codigo->setAsString(QString::fromUtf8(s.codigo));
            dc.Descripcion->setAsString(QString::fromUtf8(s.descripcion));
            if (s.cuenta)
                dc.Cuenta->setAsString(QString::fromLatin1(s.cuenta));
            dc.Operacion->setAsInteger(s.operacion);
        });
}

// ---- lookups

TluCajas::TluCajas(QObject *owner)
    : TfwLookUpOf(owner,
        {.name = "luCajas", .key = "Codigo", .list = "Codigo;Descripcion", .window = "TkvCX002", .order = "Codigo"})
{
}

// Sorting by Tipo first groups the methods by kind. The sample rows come out as EFECTIVO (0),
// TARJETA (1), CHEQUE (2), CREDITO (3), which is not their alphabetical order.
TluCajasFormasPago::TluCajasFormasPago(QObject *owner)
    : TfwLookUpOf(owner,
        {.name = "luCajasFormasPago",
            .key = "Codigo",
            .list = "Codigo;Descripcion",
            .window = "TkvCX004",
            .order = "Tipo, Codigo"})
{
}

// Declared like TluCajasFormasPago; the difference lies in OpenList, which narrows the rows.
TluCajasFormasPagoNoCredito::TluCajasFormasPagoNoCredito(QObject *owner)
    : TfwLookUpOf(owner,
        {.name = "luCajasFormasPagoNoCredito",
            .key = "Codigo",
            .list = "Codigo;Descripcion",
            .window = "TkvCX004",
            .order = "Tipo, Codigo"})
{
}

bool TluCajasFormasPagoNoCredito::OpenList()
{
    // Selects the rows whose Tipo differs from kFormaPagoCredito, so of the sample methods
    // EFECTIVO, TARJETA and CHEQUE remain. The order is passed again here and should stay equal to
    // the one in the constructor, or the two payment lookups would sort differently.
    return Component()->SelectWhere(
        QStringLiteral("Tipo"), 0, QStringLiteral("Tipo, Codigo"), int(kFormaPagoCredito), QStringLiteral("<>"));
}

TluCajasOperaciones::TluCajasOperaciones(QObject *owner)
    : TfwLookUpOf(owner,
        {.name = "luCajasOperaciones",
            .key = "Codigo",
            .list = "Codigo;Descripcion",
            .window = "TkvCX005",
            .order = "Codigo"})
{
}

// ---- company creation

void LoadCashDeskSampleData(TfwConnection &connection, int empresa)
{
    // Parent of the three components below; being a local, it deletes them when the function ends,
    // also when one of the loads raises.
    QObject owner;
    // The company being made: its rows, whichever company is open.
    const TfwContext context {.Company = empresa};
    // The company goes in twice, as the context the component works in and as the value written to
    // each row, and both must be the same. The loads run in sequence, so a failure in the desks
    // leaves methods and operations unloaded.
    TfwDataComponent::Create<TdcCajas>(&owner, QStringLiteral("dcCajas"), &connection, context)
        ->LoadSampleData(empresa);
    TfwDataComponent::Create<TdcCajasFormasPago>(&owner, QStringLiteral("dcCajasFormasPago"), &connection, context)
        ->LoadSampleData(empresa);
    TfwDataComponent::Create<TdcCajasOperaciones>(&owner, QStringLiteral("dcCajasOperaciones"), &connection, context)
        ->LoadSampleData(empresa);
}

void RegisterCashDeskCompanyCreation()
{
    // Stores just the function's address; no row is written until the slot is called. The slot
    // holds one function, so a later assignment would replace this one.
    CompanyWindowSlots().createCashDesks = &LoadCashDeskSampleData;
}

// ---- TkvUsuarioConPermisoParaCaja

TkvUsuarioConPermisoParaCaja::TkvUsuarioConPermisoParaCaja(QObject *owner, TfwConnection *connection)
    : QObject(owner)
{
    m_query = new TfwQuery(this);
    // The cast gives both branches of the conditional the same pointer type.
    m_query->SetDBConnection(connection ? connection : static_cast<TfwConnection *>(SessionConnection));
    m_query->SetSQLText(QStringLiteral("SELECT Usuario\r\nFROM CajasUsuarios\r\nWHERE Empresa = :PARAM_EMPRESA AND\r\n"
                                       "Caja = :PARAM_CAJA"));
    // Prepared once here; Check then changes the two parameter values and runs it again.
    m_query->Prepare();
}

void TkvUsuarioConPermisoParaCaja::Check(int empresa, const QString &caja, int usuario)
{
    // Trimming serves this test alone: a desk of blanks counts as no desk, while any other code
    // goes to the query as it was passed.
    if (caja.trimmed().isEmpty())
        return;
    m_query->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(empresa);
    m_query->ParamByName(QStringLiteral("PARAM_CAJA"))->setValue(caja);
    ledger::OpenOrRequery(*m_query);
    // No rows means that nobody has been listed for the desk, so it is open. Adding the first user
    // to a desk therefore closes it to everybody else.
    if (m_query->IsEmpty())
        return;
    // With users 3 and 7 listed, user 7 returns from inside the loop, while user 5 runs through to
    // the end and is refused.
    for (m_query->First(); !m_query->Eof(); m_query->Next())
        if (m_query->FieldByName(QStringLiteral("Usuario"))->AsInteger() == usuario)
            return;
    RaiseStop(CashDeskPermissionText(CurrentUserName, caja));
}

// ---- TkvCajaParaUsuario

TkvCajaParaUsuario::TkvCajaParaUsuario(QObject *owner, TfwConnection *connection)
    : QObject(owner)
    , m_connection(ledger::QueryConnection(this, connection))
{
}

// Tries two sources in turn and takes a desk just when the answer is unique. With desks A and B, a
// user listed for B gets "B"; one listed for both, or for neither, gets an empty text.
void TkvCajaParaUsuario::Execute(int empresa, int usuario, QString &caja)
{
    // Cleared first, so a desk left over from an earlier call cannot pass for a proposal.
    caja.clear();
    TfwQuery query;
    query.SetDBConnection(m_connection);
    query.SetSQLText(QStringLiteral("SELECT Codigo\r\nFROM Cajas\r\nWHERE Empresa = ") + QString::number(empresa));
    query.Open();
    if (query.RecordCount() == 1) {
        // The only desk is proposed without looking at CajasUsuarios. A proposal is thus no
        // permission: TkvUsuarioConPermisoParaCaja may still refuse it.
        caja = query.FieldByName(QStringLiteral("Codigo"))->AsString();
        query.Close();
        return;
    }
    // Reached with no desks or with several. The result is closed before the same query object
    // takes its second text.
    query.Close();
    query.SetSQLText(QStringLiteral("SELECT Caja\r\nFROM CajasUsuarios\r\nWHERE Empresa = ") + QString::number(empresa)
        + QStringLiteral(" AND Usuario = ") + QString::number(usuario));
    query.Open();
    if (query.RecordCount() == 1)
        caja = query.FieldByName(QStringLiteral("Caja"))->AsString();
    query.Close();
}

} // namespace talvo
