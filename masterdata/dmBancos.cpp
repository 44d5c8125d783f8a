/*
 * Describes the bank table to the data framework and supplies the lookup that offers its active
 * rows. GetParams names the table and its key, DefineFields ties the columns to member pointers,
 * and DataNewRecord writes starting values through those pointers. They are overrides run by the
 * base class, and no field pointer may be used before DefineFields has filled it. The lookup reads
 * the same component and narrows it by the status number that DataNewRecord gives to a new row.
 */
#include "masterdata/dmBancos.h"

#include "framework/data/fwFieldTable.h"
#include "masterdata/BankAccountCodes.h"
#include "masterdata/CommercialFields.h"
#include "masterdata/MasterNavigation.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/dmUsuarios.h"

namespace talvo {

using namespace commercial;

void TdcBancos::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Bancos");
    params.TableName = QStringLiteral("Bancos");
    params.PrimaryKeyFields = QStringLiteral("Codigo");
    // Names the columns that hold the time and the user of the last change. DefineFields closes
    // both to editing, so users cannot type over the stamp.
    params.Stamp = {.At = QStringLiteral("Actualizado"), .By = QStringLiteral("Operador")};
}

void TdcBancos::DefineFields()
{
    // The position of a text in items is the number stored: Estatus holds 0 for "Activo" and 1 for
    // "Baja", so reordering the texts would change the meaning of existing rows. The account
    // number labelled IBAN lives in column CCC, while the column named IBAN is hidden.
    AddFields({
        {.field = &Codigo,
            .name = "Codigo",
            .label = "Código",
            .required = true,
            .code = true,
            .edit = TfwEditRestriction::WhileInserting},
        {.field = &Nombre, .name = "Nombre", .label = "Nombre", .width = 30},
        {.field = &CuentaContable, .name = "CuentaContable", .label = "Cuenta Contable", .window = "TkvLDG512C"},
        {.field = &CuentaEfecDescontados,
            .name = "CuentaEfecDescontados",
            .label = "Cuenta Efectos Descontados",
            .window = "TkvLDG512C"},
        {.field = &CuentaDeudasPorEfectos,
            .name = "CuentaDeudasPorEfectos",
            .label = "Cuenta Deudas por Efectos",
            .window = "TkvLDG512C"},
        {.field = &Estatus,
            .name = "Estatus",
            .label = "Estatus",
            .width = 12,
            .items = {"Activo", "Baja"},
            .left = true},
        {.field = &CCC, .name = "CCC", .label = "IBAN", .code = true, .upper = true, .mask = ibanEditMask()},
        {.field = &IBAN, .name = "IBAN", .label = "(Obsoleto)", .code = true, .hidden = true},
        {.field = &Swift,
            .name = "Swift",
            .label = "BIC",
            .width = 18,
            .code = true,
            .upper = true,
            .lookup = "TluBancosBIC"},
        {.field = &RemesaSufijo, .name = "RemesaSufijo", .label = "Sufijo Ordenante Remesa"},
        {.field = &NIF, .name = "NIF", .label = "NIF"},
        {.field = &DirFiscal1, .name = "DirFiscal1", .label = "Dir. Fiscal 1"},
        {.field = &DirFiscal2, .name = "DirFiscal2", .label = "Dir. Fiscal 2"},
        {.field = &Poblacion, .name = "Poblacion", .label = "Población"},
        {.field = &CPostal, .name = "CPostal", .label = "C.Postal"},
        {.field = &Estado, .name = "Estado", .label = "Provincia"},
        {.field = &Pais, .name = "Pais", .label = "Pais"},
        {.field = &Responsable, .name = "Responsable", .label = "Responsable"},
        {.field = &Telefono1, .name = "Telefono1", .label = "Telefono 1"},
        {.field = &Telefono2, .name = "Telefono2", .label = "Telefono 2"},
        {.field = &Telefono3, .name = "Telefono3", .label = "Telefono 3"},
        {.field = &Fax, .name = "Fax", .label = "Fax"},
        {.field = &EMail1, .name = "EMail1", .label = "EMail 1"},
        {.field = &EMail2, .name = "EMail2", .label = "EMail 2"},
        {.field = &PaginaWeb, .name = "PaginaWeb", .label = "Página Web"},
        {.field = &Comentario, .name = "Comentario", .label = "Comentario"},
        {.field = &FechaAlta, .name = "FechaAlta", .label = "Fecha Alta", .edit = TfwEditRestriction::Never},
        {.field = &Actualizado, .name = "Actualizado", .label = "Actualizado", .edit = TfwEditRestriction::Never},
        {.field = &Operador,
            .name = "Operador",
            .label = "Operador",
            .list = &TluUsuarios::staticMetaObject,
            .edit = TfwEditRestriction::Never},
        {.field = &CuentaRiesgoCedente, .name = "CuentaRiesgoCedente", .label = "Cuenta Riesgo Cedente"},
        {.field = &IdentificadorCedente, .name = "IdentificadorCedente", .label = "Identificador Cedente"},
    });
    // Must follow AddFields, which fills the CCC pointer; before that it is null and cannot be
    // dereferenced.
    MakeIbanField(*CCC);
    // The free columns come from a shared helper instead of the table above, so their pointers
    // have to be copied into the members one by one.
    const FreeColumns free = freeColumns(*this);
    LibreTexto1 = free.LibreTexto1;
    LibreTexto2 = free.LibreTexto2;
    LibreFecha1 = free.LibreFecha1;
    LibreEntero1 = free.LibreEntero1;
    LibreNumerico1 = free.LibreNumerico1;
}

void TdcBancos::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    // Users can never edit FechaAlta, so its value has to be set here.
    FechaAlta->setValue(QDateTime::currentDateTime());
    // Only a starting value: the field stays editable for a bank that needs a different suffix.
    RemesaSufijo->setAsString(CompanySettings(*this)->SEPA_Sufijo);
    // 0 is "Activo", the same number TluBancos filters on, so a new bank is offered for selection
    // without further steps.
    Estatus->setAsInteger(0);
}

bool TdcBancos::NavigateRecord(int direction)
{
    return NavigateInKeyOrder(*this, direction);
}

// The filter keeps rows with Estatus 0; a bank set to 1 ("Baja") drops out of the list but stays
// in the table.
TluBancos::TluBancos(QObject *owner)
    : TfwLookUpOf(owner,
        {.name = "luBancos",
            .key = "Codigo",
            .list = "Codigo;Nombre",
            .window = "TkvCA003",
            .order = "Codigo",
            .filter = {.field = "Estatus", .value = 0}})
{
}

} // namespace talvo
