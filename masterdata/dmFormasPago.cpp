/*
 * Describes the payment-method and bill-type tables as lists of field declarations and gives each
 * a lookup. AddFields fills the member pointers from these lists, so formats and other settings
 * that need a field come after the call that declares it. The two tables meet in TipoEfecto, which
 * is picked from the bill types, and a payment method can also name another one of its own table.
 */
#include "masterdata/dmFormasPago.h"

#include "framework/data/fwFieldTable.h"
#include "masterdata/BankAccountCodes.h"
#include "masterdata/CommercialFields.h"

namespace talvo {

using namespace commercial;

// PerCompany is not touched here, unlike in tables that switch it off to be shared by the
// companies.
void TdcFormasPago::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Formas de Pago");
    params.TableName = QStringLiteral("FormasPago");
    params.PrimaryKeyFields = QStringLiteral("Codigo");
}

void TdcFormasPago::DefineFields()
{
    // Each entry ties a member pointer to its column. Codigo can be typed only while inserting, so
    // the key of a stored row does not change under the rows that refer to it.
    AddFields({
        {.field = &Codigo,
            .name = "Codigo",
            .label = "Código",
            .required = true,
            .code = true,
            .edit = TfwEditRestriction::WhileInserting},
        {.field = &Descripcion, .name = "Descripcion", .label = "Descripción", .width = 30},
        {.field = &NumeroPlazos, .name = "NumeroPlazos", .label = "Número Plazos"},
        {.field = &PrimerPlazo, .name = "PrimerPlazo", .label = "1er. Plazo"},
        {.field = &RestoPlazos, .name = "RestoPlazos", .label = "Resto Plazos"},
    });
    // Needs the two pointers filled by the call above. With these formats a term of 0 days shows
    // as blank instead of 0.
    for (TfwSmallintField *days : {PrimerPlazo, RestoPlazos}) {
        days->setDisplayFormat(QStringLiteral("#,###;;"));
        days->setEditFormat(QStringLiteral("#"));
    }
    // SiMinimoCambiarPor takes its value from this same table through TluFormasPago. It and
    // TipoEfecto store an empty text as null, so no choice is not mistaken for a blank code.
    AddFields({
        {.field = &TipoEfecto,
            .name = "TipoEfecto",
            .label = "Tipo Efecto",
            .code = true,
            .emptyIsNull = true,
            .list = &TluTiposEfecto::staticMetaObject},
        {.field = &Financiacion, .name = "Financiacion", .label = "% P.Pago / Financiación", .format = "#0.00 %;;#"},
        {.field = &ImporteMinimo, .name = "ImporteMinimo", .label = "Importe Mínimo"},
        {.field = &SiMinimoCambiarPor,
            .name = "SiMinimoCambiarPor",
            .label = "Si Mínimo Cambiar Por",
            .code = true,
            .emptyIsNull = true,
            .list = &TluFormasPago::staticMetaObject},
        {.field = &Contrapartida,
            .name = "Contrapartida",
            .label = "Contrapartida Asiento",
            .code = true,
            .window = "TkvLDG512D"},
        {.field = &DescuentaAbonos, .name = "DescuentaAbonos", .label = "Descuenta Abonos", .boolean = true},
        {.field = &FianzaAlquiler, .name = "FianzaAlquiler", .label = "Fianza en Alquiler", .boolean = true},
        {.field = &PorcIRPF, .name = "PorcIRPF", .label = "% IRPF", .width = 4},
        {.field = &CalculoIRPF,
            .name = "CalculoIRPF",
            .label = "Tipo Cálculo IRPF",
            .width = 12,
            .items = {"Base Imponible", "Base Imp. + Cuota IVA"},
            .left = true},
        {.field = &EquivalenciaEDI, .name = "EquivalenciaEDI", .label = "Equivalencia EDI", .code = true},
        {.field = &CodigoCYC, .name = "CodigoCYC", .label = "Código CyC", .code = true},
        {.field = &Cuenta,
            .name = "Cuenta",
            .label = "IBAN Transferencia",
            .code = true,
            .upper = true,
            .mask = ibanEditMask()},
        {.field = &Swift, .name = "Swift", .label = "BIC Transferencia", .code = true, .upper = true},
    });
    // Adds the IBAN handling on top of the mask and upper case declared above; the pointer is
    // dereferenced, so the field must already exist.
    MakeIbanField(*Cuenta);
    // While editing, the percent sign of the display format is left out and just the number is
    // typed.
    Financiacion->setEditFormat(QStringLiteral("##.##"));
    Swift->setVisible(true);
}

void TdcFormasPago::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    // A new method starts with a single instalment and with the first CalculoIRPF item, "Base
    // Imponible".
    NumeroPlazos->setAsInteger(1);
    CalculoIRPF->setAsInteger(0);
}

void TdcTiposEfecto::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Tipos de Efecto");
    params.TableName = QStringLiteral("TiposEfecto");
    params.PrimaryKeyFields = QStringLiteral("Codigo");
}

// TipoeFactura stores the place in its list, so new items belong at the end. The first text is
// empty, which makes 0 show as blank and 4 as "Transferencia".
void TdcTiposEfecto::DefineFields()
{
    AddFields({
        {.field = &Codigo,
            .name = "Codigo",
            .label = "Código",
            .required = true,
            .code = true,
            .edit = TfwEditRestriction::WhileInserting},
        {.field = &Descripcion, .name = "Descripcion", .label = "Descripción", .width = 30},
        {.field = &TipoeFactura,
            .name = "TipoeFactura",
            .label = "Tipo Factura e",
            .width = 12,
            .items = {"", "Al Contado", "Recibo Domiciliado", "Recibo", "Transferencia", "Cheque", "Cheque Conformado",
                "Cheque Bancario", "Pago con Tarjeta"}},
    });
}

// Lists code and description in code order; the code is the value handed back to the field.
TluFormasPago::TluFormasPago(QObject *owner)
    : TfwLookUpOf(owner,
        {.name = "luFormasPago",
            .key = "Codigo",
            .list = "Codigo;Descripcion",
            .window = "TkvGN005",
            .order = "Codigo"})
{
}

TluTiposEfecto::TluTiposEfecto(QObject *owner)
    : TfwLookUpOf(owner,
        {.name = "luTiposEfecto",
            .key = "Codigo",
            .list = "Codigo;Descripcion",
            .window = "TkvGN007",
            .order = "Codigo"})
{
}

} // namespace talvo
