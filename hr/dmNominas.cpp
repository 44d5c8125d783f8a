/*
 * Defines the columns, keys and new-record defaults of the six payroll tables and builds the two
 * lookups. Each component names its table and key in GetParams, and its DefineFields hands
 * AddFields a list tying member pointers to columns, labels and editing rules. Small builders keep
 * the entries for IBAN, operator, read-only dates and free columns alike wherever they recur. The
 * member pointers are the shared state: AddFields fills them, so the steps that dereference them,
 * MakeIbanField and the defaults in DataNewRecord, must come after it.
 */
#include "hr/dmNominas.h"

#include "framework/data/fwFieldTable.h"
#include "hr/dmPersonal.h"
#include "masterdata/BankAccountCodes.h"
#include "platform/core/Currency.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/dmUsuarios.h"

namespace talvo::hr {

// The extern declaration in the header gives this constant external linkage; without it a
// namespace-scope const would be private to this unit and other users would fail to link.
const QString kNormaSepaText = QStringLiteral("34 - SEPA");

namespace {

// The groups add up to 34 characters (4 + 7 x 4 + 2), the longest an IBAN can be, so shorter
// national forms fit as well. The 99 falls on positions 3 and 4, the check digits.
const QString kIbanMask = QStringLiteral("cc99 cccc cccc cccc cccc cccc cccc cccc cc;0; ");

// Shared by the paying banks, the remittances and the transfer lines, so a change here reaches all
// three. It only describes the column: each caller runs MakeIbanField itself once the field
// exists.
TfwField ibanField(TfwStringField **field)
{
    return {
        .field = field, .name = "IBAN", .label = "IBAN", .width = 28, .code = true, .upper = true, .mask = kIbanMask};
}

// The operator is required yet closed to editing, because the value comes from the update stamp
// (see headerStamp) and not from the user. The user lookup is given by its meta-object, so a
// renamed class is caught when compiling.
TfwField operatorField(TfwSmallintField **field)
{
    return {.field = field,
        .name = "Operador",
        .label = "Operador",
        .required = true,
        .list = &TluUsuarios::staticMetaObject,
        .edit = TfwEditRestriction::Never};
}

// The two flags are adjacent bools that the compiler can't tell apart: hidden comes first, then
// required. For example (true, true) is the payroll header's hidden creation date, while (false,
// true) shows the same column on a remittance and (false, false) shows a date that may stay empty.
TfwField readOnlyDate(TfwDateTimeField **field, const char *name, const char *label, bool hidden, bool required)
{
    // Designated initializers must follow the order in which TfwField declares its members, which
    // is why required is written before hidden here although the parameters run the other way.
    return {.field = field,
        .name = name,
        .label = label,
        .required = required,
        .edit = TfwEditRestriction::Never,
        .hidden = hidden};
}

// Fills the pointers inside the struct it is given, so pass the component's own Libres member and
// not a temporary. Both headers call it after their own AddFields, which puts the free columns
// last.
void addFreeColumns(TfwDataComponent &dc, TRHFreeColumns &free)
{
    dc.AddFields({
        {.field = &free.LibreTexto1, .name = "LibreTexto1", .label = "Libre Texto 1"},
        {.field = &free.LibreTexto2, .name = "LibreTexto2", .label = "Libre Texto 2"},
        {.field = &free.LibreFecha1, .name = "LibreFecha1", .label = "Libre Fecha 1"},
        {.field = &free.LibreEntero1, .name = "LibreEntero1", .label = "Libre Entero 1"},
        {.field = &free.LibreNumerico1, .name = "LibreNumerico1", .label = "Libre Numérico 1"},
    });
}

// Both headers stamp every post and keep the first one's time.
TfwUpdateStamp headerStamp()
{
    // These are column names held as text, so nothing checks them when compiling. Both header
    // tables must keep columns with exactly these names, and renaming one there means changing it
    // here too.
    return {.At = QStringLiteral("FechaActualizada"),
        .By = QStringLiteral("Operador"),
        .CreatedAt = QStringLiteral("FechaCreada")};
}

} // namespace

// ---- payment methods and banks

void TdcRHFormasPago::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("RHFormasPago");
    params.TableName = QStringLiteral("RHFormasPago");
    params.PrimaryKeyFields = QStringLiteral("Codigo");
}

void TdcRHFormasPago::DefineFields()
{
    // Each entry passes the address of a member pointer, not the pointer itself, so that AddFields
    // can store the field it creates. Codigo is the key and the value that the FormaPago columns
    // of payroll lines and remittances refer to.
    AddFields({
        {.field = &Codigo, .name = "Codigo", .label = "Código", .required = true, .code = true},
        {.field = &Descripcion, .name = "Descripcion", .label = "Descripción", .width = 30},
        {.field = &Tipo, .name = "Tipo", .label = "Tipo", .hidden = true},
    });
}

void TdcRHBancos::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("RH Bancos");
    params.TableName = QStringLiteral("RHBancos");
    params.PrimaryKeyFields = QStringLiteral("Codigo");
}

void TdcRHBancos::DefineFields()
{
    AddFields({
        {.field = &Codigo, .name = "Codigo", .label = "Código", .required = true, .code = true},
        {.field = &Nombre, .name = "Nombre", .label = "Nombre", .width = 30},
        ibanField(&IBAN),
        {.field = &BIC, .name = "BIC", .label = "BIC"},
        {.field = &CuentaContable, .name = "CuentaContable", .label = "Cuenta Contable", .hidden = true},
        {.field = &RemesaSufijo, .name = "RemesaSufijo", .label = "Remesa Sufijo"},
    });
    // Has to follow AddFields: until then IBAN is still null and dereferencing it would be
    // undefined behaviour.
    MakeIbanField(*IBAN);
}

// ---- payrolls

void TdcRHEmpleadosNomina::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("RH Empleados Nómina");
    params.TableName = QStringLiteral("RHEmpleadosNomina");
    // Numero alone identifies a payroll, and its lines repeat it as the first part of their key.
    params.PrimaryKeyFields = QStringLiteral("Numero");
    params.Stamp = headerStamp();
}

void TdcRHEmpleadosNomina::DefineFields()
{
    // The number, the accounting entry, the stamp columns and the state are closed to editing and
    // are left to code. Only the date, the description, the comment and the free columns are open
    // to the user.
    AddFields({
        {.field = &Numero, .name = "Numero", .label = "Número", .required = true, .edit = TfwEditRestriction::Never},
        {.field = &Fecha, .name = "Fecha", .label = "Fecha", .required = true},
        {.field = &Descripcion, .name = "Descripcion", .label = "Descripción", .width = 30},
        {.field = &AsientoEjercicio,
            .name = "AsientoEjercicio",
            .label = "Asiento Ejercicio",
            .edit = TfwEditRestriction::Never,
            .hidden = true},
        {.field = &AsientoNumero,
            .name = "AsientoNumero",
            .label = "Asiento Número",
            .edit = TfwEditRestriction::Never,
            .hidden = true},
        readOnlyDate(&FechaCreada, "FechaCreada", "Fecha Creada", true, true),
        readOnlyDate(&FechaActualizada, "FechaActualizada", "Fecha Actualizada", true, true),
        operatorField(&Operador),
        {.field = &Comentario, .name = "Comentario", .label = "Comentario", .width = 40},
        {.field = &Estado, .name = "Estado", .label = "Estado", .edit = TfwEditRestriction::Never, .hidden = true},
    });
    addFreeColumns(*this, Libres);
}

void TdcRHEmpleadosNomina::DataNewRecord()
{
    // The base class prepares the record first, so the state set below is the one that stays.
    TfwDataComponent::DataNewRecord();
    Estado->setAsInteger(0);
}

void TdcRHEmpleadosNominaLineas::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("RH Empleados Nómina Líneas");
    params.TableName = QStringLiteral("RHEmpleadosNominaLineas");
    // The semicolon separates the columns of a compound key. With payroll number and employee as
    // key, an employee can have one line in a payroll: 12;7 and 13;7 can both exist, a second 12;7
    // can't.
    params.PrimaryKeyFields = QStringLiteral("Numero;CodEmpleado");
}

void TdcRHEmpleadosNominaLineas::DefineFields()
{
    // The money format is read from the company's settings while the fields are being defined, so
    // it belongs to the company this component works for and isn't a constant of the program.
    const QString money = CompanySettings(*this)->FmtMoneda;
    // Builds the entry of one amount, so that the fifteen of them differ just in column and label.
    // It captures the format by reference, which holds because it is called only inside this
    // method.
    const auto amount = [&money](TfwBCDField **field, const char *name, const char *label) {
        return TfwField {.field = field, .name = name, .label = label, .format = money};
    };
    // An amount added to this list must also be added to Amounts, or new lines won't start it at
    // zero.
    AddFields({
        {.field = &Numero, .name = "Numero", .label = "Número", .required = true, .edit = TfwEditRestriction::Never},
        {.field = &CodEmpleado,
            .name = "CodEmpleado",
            .label = "Cód. Empleado",
            .required = true,
            .window = "TkvPE010"},
        {.field = &CodigoGestoria, .name = "CodigoGestoria", .label = "Cód Gestoria", .width = 12, .code = true},
        {.field = &Nombre, .name = "Nombre", .label = "Nombre Empleado", .width = 30},
        {.field = &FormaPago, .name = "FormaPago", .label = "Forma Pago", .code = true, .lookup = "TluRHFormasPago"},
        amount(&Neto, "Neto", "Neto"),
        amount(&Bruto, "Bruto", "Bruto"),
        amount(&SSEmpresa, "SSEmpresa", "S.S. Empresa"),
        amount(&SSEmpleado, "SSEmpleado", "S.S. Empleado"),
        amount(&IRPF, "IRPF", "IRPF"),
        amount(&Incentivos, "Incentivos", "Incentivos"),
        amount(&Gratificacion, "Gratificacion", "Gratificación"),
        amount(&HorasExtras, "HorasExtras", "Horas Extras"),
        amount(&Comisiones, "Comisiones", "Comisiones"),
        amount(&PlusActividad, "PlusActividad", "Plus Actividad"),
        amount(&Prestamo, "Prestamo", "Prestamo"),
        amount(&Anticipos, "Anticipos", "Anticipos"),
        amount(&Embargos, "Embargos", "Embargos"),
        amount(&Otros1, "Otros1", "Otros 1"),
        amount(&Otros2, "Otros2", "Otros 2"),
        {.field = &NumeroRemesa, .name = "NumeroRemesa", .label = "Nº Remesa"},
    });
}

QList<TfwBCDField *> TdcRHEmpleadosNominaLineas::Amounts() const
{
    // The order differs from that of DefineFields, so don't pair the two lists by position. The
    // pointers are null until the fields have been defined, and the list doesn't own them.
    return {Bruto, Incentivos, Gratificacion, HorasExtras, Comisiones, PlusActividad, Prestamo, Anticipos, Embargos,
        SSEmpresa, SSEmpleado, IRPF, Neto, Otros1, Otros2};
}

void TdcRHEmpleadosNominaLineas::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    // Starting at zero rather than null lets code add up the amounts of a new line without
    // treating unset ones apart. The payment method and the remittance number get no default here.
    for (TfwBCDField *field : Amounts())
        field->setAsCurrency(Currency());
}

// ---- remittances

void TdcRHRemesasNominas::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("RH Remesas Nóminas");
    params.TableName = QStringLiteral("RHRemesasNominas");
    params.PrimaryKeyFields = QStringLiteral("Numero");
    // Same stamp as the payroll header, so this table needs the same three stamp columns.
    params.Stamp = headerStamp();
}

void TdcRHRemesasNominas::DefineFields()
{
    // The remittance has its own IBAN, BIC and suffix columns beside the bank code, separate from
    // those of RHBancos. The transfer norm is a number shown through its list of items, which
    // holds a single text.
    AddFields({
        {.field = &Numero, .name = "Numero", .label = "Número"},
        {.field = &FormaPago, .name = "FormaPago", .label = "Forma Pago", .code = true, .lookup = "TluRHFormasPago"},
        {.field = &NumeroNomina, .name = "NumeroNomina", .label = "Nº Nómina"},
        {.field = &FechaPresentacion, .name = "FechaPresentacion", .label = "Fecha Presentación"},
        {.field = &FechaPago, .name = "FechaPago", .label = "Fecha Pago"},
        {.field = &NormaTransferencia,
            .name = "NormaTransferencia",
            .label = "Norma Transferencia",
            .required = true,
            .items = {kNormaSepaText},
            .left = true},
        {.field = &Concepto, .name = "Concepto", .label = "Concepto", .width = 30},
        {.field = &Banco, .name = "Banco", .label = "Banco", .code = true, .lookup = "TluRHBancos"},
        ibanField(&IBAN),
        {.field = &BIC, .name = "BIC", .label = "BIC"},
        {.field = &Sufijo, .name = "Sufijo", .label = "Sufijo"},
        readOnlyDate(
            &FechaGeneracionArchivo, "FechaGeneracionArchivo", "Fecha Generación Archivo Transferencia", false, false),
        readOnlyDate(&FechaImpresionCheques, "FechaImpresionCheques", "Fecha Impresión Cheques/Recibos", false, false),
        {.field = &AsientoEjercicio,
            .name = "AsientoEjercicio",
            .label = "Asiento Ejercicio",
            .edit = TfwEditRestriction::Never,
            .hidden = true},
        {.field = &AsientoNumero,
            .name = "AsientoNumero",
            .label = "Asiento Numero",
            .edit = TfwEditRestriction::Never,
            .hidden = true},
        readOnlyDate(&FechaCreada, "FechaCreada", "Fecha Creada", false, true),
        readOnlyDate(&FechaActualizada, "FechaActualizada", "Fecha Actualizada", false, true),
        operatorField(&Operador),
        {.field = &Estado, .name = "Estado", .label = "Estado"},
    });
    addFreeColumns(*this, Libres);
    MakeIbanField(*IBAN);
}

void TdcRHRemesasNominas::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    Estado->setAsInteger(0);
    // Zero is the position of the only item, so a new remittance shows kNormaSepaText and the
    // required field is already filled. Inserting another item before it would change the meaning
    // of stored zeros.
    NormaTransferencia->setAsInteger(0);
}

void TdcRHRemesasNominasLineas::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("RH Remesas Nóminas Lineas");
    params.TableName = QStringLiteral("RHRemesasNominasLineas");
    // The key uses a line number and not the employee, unlike the payroll lines, so one remittance
    // can hold several lines for the same employee.
    params.PrimaryKeyFields = QStringLiteral("Numero;Linea");
}

void TdcRHRemesasNominasLineas::DefineFields()
{
    // The name and the amount are required but the employee code isn't, so a line may pay someone
    // without one. Estado is the province of the address here, not a processing state.
    AddFields({
        {.field = &Numero, .name = "Numero", .label = "Número", .edit = TfwEditRestriction::Never},
        {.field = &Linea, .name = "Linea", .label = "Línea", .edit = TfwEditRestriction::Never},
        {.field = &CodEmpleado, .name = "CodEmpleado", .label = "Cód. Empleado", .window = "TkvPE010"},
        {.field = &Nombre, .name = "Nombre", .label = "Nombre", .width = 30, .required = true},
        ibanField(&IBAN),
        {.field = &BIC, .name = "BIC", .label = "BIC"},
        {.field = &Importe,
            .name = "Importe",
            .label = "Importe",
            .required = true,
            .format = CompanySettings(*this)->FmtMoneda},
        {.field = &Tipo, .name = "Tipo", .label = "Tipo"},
        {.field = &Direccion1, .name = "Direccion1", .label = "Dirección 1"},
        {.field = &Direccion2, .name = "Direccion2", .label = "Dirección 2"},
        {.field = &Poblacion, .name = "Poblacion", .label = "Población"},
        {.field = &CPostal, .name = "CPostal", .label = "Cód. Postal"},
        {.field = &Estado, .name = "Estado", .label = "Província"},
        {.field = &Pais,
            .name = "Pais",
            .label = "País",
            .code = true,
            .emptyIsNull = true,
            .list = &TluPaises::staticMetaObject},
        {.field = &Comentario, .name = "Comentario", .label = "Concepto Adicional", .width = 40},
    });
    // Runs last for the same reason as in the other IBAN tables: the field exists only after
    // AddFields.
    MakeIbanField(*IBAN);
}

// FormaPago fields ask for this lookup by its class name in a string, so renaming the class means
// changing those strings as well. Codigo is the key, and the description is listed beside it.
TluRHFormasPago::TluRHFormasPago(QObject *owner)
    : TfwLookUpOf(owner,
        {.name = "luRHFormasPago",
            .key = "Codigo",
            .list = "Codigo;Descripcion",
            .window = "TkvPE171",
            .order = "Codigo"})
{
}

// Works like the payment method lookup, with the bank's name as the second listed column; the
// Banco field of the remittances refers to it by class name.
TluRHBancos::TluRHBancos(QObject *owner)
    : TfwLookUpOf(owner,
        {.name = "luRHBancos", .key = "Codigo", .list = "Codigo;Nombre", .window = "TkvPE172", .order = "Codigo"})
{
}

} // namespace talvo::hr
