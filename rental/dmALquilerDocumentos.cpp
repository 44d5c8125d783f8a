/*
 * Defines the tables of the rental module as data components: tariffs and their prices, contract
 * and quote headers, lines, meters, services, calculated rental periods and holidays. A component
 * names its table and key in GetParams, binds its field members in DefineFields and, where needed,
 * presets new records in DataNewRecord and refuses bad ones in Validate. The header, line and
 * service classes serve both contracts and quotes: m_contract picks the table, the labels and the
 * extra fields, so a member that exists for one kind only must be used under that flag or after a
 * null test. Amounts run from price and quantity through a discount chain rounded to the decimals
 * of the document header. They are refreshed by explicit calls to calcImporte and CalcImportes,
 * not by Validate.
 */
#include "rental/dmALquilerDocumentos.h"

#include <QDateTime>

#include "framework/data/fwFieldTable.h"
#include "framework/data/fwTimeOfDayField.h"
#include "framework/util/fwPriceCalc.h"
#include "framework/util/fwUtilsDates.h"
#include "framework/util/fwUtilsNumbers.h"
#include "masterdata/MasterNavigation.h"
#include "masterdata/dmAlmacenes.h"
#include "masterdata/dmAuxiliares.h"
#include "masterdata/dmClientes.h"
#include "masterdata/dmFormasPago.h"
#include "masterdata/dmProyectos.h"
#include "masterdata/dmVendedores.h"
#include "rental/RentalFields.h"
#include "rental/RentalQueries.h"
#include "rental/RentalRules.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/Routines.h"

namespace talvo::rental {

namespace {

// User-facing texts for the Validate methods below; they go to RaiseFieldError together with the
// field at fault.
const QString kNegative = QStringLiteral("No puede ser Negativo");
const QString kZero = QStringLiteral("No puede ser 0");
// %1 takes the DisplayLabel of the other field in the comparison, so the user reads the caption
// known from the screen and not the column name.
const QString kBelowField = QStringLiteral("El valor de este campo no puede ser inferior al campo %1");
const QString kAboveField = QStringLiteral("El valor de este campo no puede ser superior al campo %1");
const QString kNotFilled = QStringLiteral("No puede quedarse sin rellenar.");

// A smallint of hours x 100 + minutes, typed as its four digits.
void makeTimeOfDay(TfwSmallintField *field)
{
    // Hours and minutes share one integer, so 14:35 is held as 1435. Differences between two such
    // values are not minutes: 1500 minus 1435 is 65, while the real gap is 25.
    MakeHHMMField(*field);
    field->setEditMask(QStringLiteral("00:00;0;"));
}

// Null does not count as negative, so an optional figure left empty passes the sign checks.
bool negative(const dataset::Field *field)
{
    return !field->IsNull() && field->AsCurrency() < Currency();
}

// Null counts as zero here, unlike in negative(), where it is simply ignored. The rules that
// demand a quantity rely on this: an empty quantity is refused just like a typed 0.
bool isZero(const dataset::Field *field)
{
    return field->IsNull() || field->AsCurrency() == Currency();
}

// The key field goes along to RaiseFieldError beside the field at fault. Callers pass the field
// that identifies the row, such as Producto for document lines or Codigo for services.
void refuseNegative(const dataset::Field *field, const dataset::Field *key)
{
    if (negative(field))
        RaiseFieldError(field, kNegative, key);
}

// A period code not shorter than another (both given).
void refuseShorterPeriod(const dataset::Field *period, const dataset::Field *than, const dataset::Field *key)
{
    // Compares the integer codes of the periods, so it holds only while the list of periods runs
    // from shortest to longest. Equal codes pass and a missing one on either side skips the check.
    // With codes 1 and 2, a minimum of 1 against a tariff period of 2 is refused, the reverse is
    // accepted.
    if (!period->IsNull() && !than->IsNull() && period->AsInteger() < than->AsInteger())
        RaiseFieldError(period, kBelowField.arg(than->DisplayLabel()), key);
}

} // namespace

// The order is part of the stored data: the header uses these texts as the items of Estado, and a
// new document starts at 0, the first entry. Inserting a text in the middle would change the
// meaning of existing rows.
QStringList RentalContractStateTexts()
{
    return {QStringLiteral("Edición"), QStringLiteral("Vigente"), QStringLiteral("Finalizado")};
}

// Same field as in contracts but a different scale: 1 reads as accepted in a quote and as in force
// in a contract. Code that looks at Estado has to know which kind of document it holds.
QStringList RentalQuoteStateTexts()
{
    return {QStringLiteral("Edición"), QStringLiteral("Aceptado")};
}

// Works out rent and insurance for one period. The same discounts reduce both parts, and each part
// is rounded to the given decimals before the sum, so the total matches the two amounts as
// displayed. Price 100, quantity 2, insured quantity 2, insurance 5 % and a single discount of 10
// % give a rent of 200 less 20 = 180, an insurance of 10 less 1 = 9 and a total of 189.
TRentalPeriodAmounts RentalPeriodAmounts(int decimals, Currency precio, Currency cantidad, Currency cantidadSeguro,
    Currency porcSeguro, const QList<Currency> &discounts)
{
    TRentalPeriodAmounts amounts;
    amounts.ImporteAlquiler
        = ApplyDiscountChainRounded(decimals, discounts, precio.mulRoundEven(cantidad.toDouble()), Currency());
    // Without an insurance percentage the insured quantity has no effect and ImporteSeguro keeps
    // its initial value from the struct.
    if (porcSeguro != Currency())
        amounts.ImporteSeguro = ApplyDiscountChainRounded(decimals, discounts,
            precio.mulRoundEven(cantidadSeguro.toDouble() * porcSeguro.toDouble() / 100.0), Currency());
    // Added from the rounded parts and not recomputed from the price, which would allow a
    // difference of one cent between the total and its components.
    amounts.ImporteCalculado = amounts.ImporteAlquiler + amounts.ImporteSeguro;
    return amounts;
}

// Insurance price of one unit before any discount: a price of 200 at 5 % gives 10.
// TdcALContratosAlquileres::PrecioSeguroUnidad answers a similar question from an amount that is
// already discounted, so the two can differ.
Currency RentalInsurancePrice(Currency precio, Currency porcSeguro)
{
    return precio.mulRoundEven(porcSeguro.toDouble() / 100.0);
}

// ---- tariffs

void TdcALTarifasCab::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Tarifas Alquiler");
    // The stamp columns named below are also declared as fields in DefineFields; a renamed column
    // has to be changed in both methods.
    params.TableName = QStringLiteral("ALTarifasCab");
    params.PrimaryKeyFields = QStringLiteral("Codigo");
    params.Stamp = {.At = QStringLiteral("Actualizado"),
        .By = QStringLiteral("Operador"),
        .CreatedAt = QStringLiteral("FechaAlta"),
        .CreatedWhenStarted = true};
}

// AddFields receives the address of each member pointer, and the members are usable only after
// that call. The annex settings at the end therefore have to stay below it.
void TdcALTarifasCab::DefineFields()
{
    // The price format comes from the company settings, so the same table can show different
    // decimals from one company to another.
    const TCompanySettings settings = CompanySettings(*this);
    AddFields({
        {.field = &Codigo, .name = "Codigo", .label = "Código", .required = true, .code = true},
        {.field = &Descripcion, .name = "Descripcion", .label = "Descripción Tarifa", .required = true},
        {.field = &Categoria,
            .name = "Categoria",
            .label = "Categoria",
            .required = true,
            .code = true,
            .list = &TluALTarifasCategorias::staticMetaObject},
        {.field = &TipoIVA,
            .name = "TipoIVA",
            .label = "Tipo IVA",
            .required = true,
            .code = true,
            .list = &TluTiposIVA::staticMetaObject},
        {.field = &Fianza, .name = "Fianza", .label = "Fianza", .required = true, .format = settings->FmtPrecioVenta},
        {.field = &PorcSeguro, .name = "PorcSeguro", .label = "% Seguro"},
        {.field = &GrupoContable,
            .name = "GrupoContable",
            .label = "Grupo Contable",
            .required = true,
            .code = true,
            .emptyIsNull = true,
            .list = &TluGruposContablesProductos::staticMetaObject},
        {.field = &Comentario, .name = "Comentario", .label = "Comentario"},
        {.field = &Estatus,
            .name = "Estatus",
            .label = "Estatus",
            .width = 12,
            .items = RentalStatusTexts(),
            .left = true},
        RentalSystemDate(&FechaAlta, "FechaAlta", "Fecha Alta"),
        RentalSystemDate(&Actualizado, "Actualizado", "Actualizado"),
        RentalOperatorField(&Operador),
    });
    AddRentalFreeFields(*this, Free);
    Descripcion->GetAnnex()->ContainsFilter = true;
    Comentario->GetAnnex()->TextEditorButton = true;
}

// Presets go on top of what the base class does for a new record, so its call stays first.
void TdcALTarifasCab::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    Fianza->setAsCurrency(Currency());
    Estatus->setAsInteger(0);
    // The company's default VAT type is written only when there is one. Otherwise the field is
    // left as it was, and since it is declared required the user has to choose a type.
    const QString vat = CompanySettings(*this)->TipoIVA;
    if (!vat.isEmpty())
        TipoIVA->setAsString(vat);
}

// Moves through the records in key order by way of the shared helper; the document headers do the
// same.
bool TdcALTarifasCab::NavigateRecord(int direction)
{
    return NavigateInKeyOrder(*this, direction);
}

void TdcALTarifasLin::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Tarifas Aqluilers - Precios ");
    params.TableName = QStringLiteral("ALTarifasLin");
    // Tariff and period together form the key, so a tariff holds at most one price per period: a
    // daily and a monthly price are two rows with the same Codigo.
    params.PrimaryKeyFields = QStringLiteral("Codigo;Periodo");
    params.Stamp = {.At = QStringLiteral("Actualizado"),
        .By = QStringLiteral("Operador"),
        .CreatedAt = QStringLiteral("FechaAlta"),
        .CreatedWhenStarted = true};
}

void TdcALTarifasLin::DefineFields()
{
    // Periodo and MinimoPeriodo draw on the same list of texts. That common coding is what lets
    // Validate compare them as plain numbers.
    AddFields({
        {.field = &Codigo, .name = "Codigo", .label = "Código"},
        {.field = &Periodo, .name = "Periodo", .label = "Período", .items = RentalPeriodTexts()},
        {.field = &Precio, .name = "Precio", .label = "Precio", .required = true},
        {.field = &Minimo, .name = "Minimo", .label = "Mínimo Unidad"},
        {.field = &MinimoPeriodo, .name = "MinimoPeriodo", .label = "Mínimo Período", .items = RentalPeriodTexts()},
        {.field = &Comentario, .name = "Comentario", .label = "Comentario"},
        RentalSystemDate(&FechaAlta, "FechaAlta", "Fecha Alta"),
        RentalSystemDate(&Actualizado, "Actualizado", "Actualizado"),
        RentalOperatorField(&Operador),
    });
}

// A new price starts with a minimum of one unit; MinimoPeriodo is left to the user.
void TdcALTarifasLin::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    Minimo->setAsInteger(1);
}

// The minimum period may not be shorter than the period the price refers to. Equal periods are
// fine, and a price without a minimum period is accepted.
void TdcALTarifasLin::Validate()
{
    refuseShorterPeriod(MinimoPeriodo, Periodo, Codigo);
}

// Plain code and description table without stamp columns. Its rows feed the category lookup used
// by the tariff header.
void TdcALTarifasCategorias::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Tarifas Alquiler - Categorías");
    params.TableName = QStringLiteral("ALTarifasCategorias");
    params.PrimaryKeyFields = QStringLiteral("Codigo");
}

void TdcALTarifasCategorias::DefineFields()
{
    AddFields({
        {.field = &Codigo, .name = "Codigo", .label = "Código", .width = 20, .required = true, .code = true},
        {.field = &Descripcion, .name = "Descripcion", .label = "Descripción Categoría Tarifa"},
    });
}

// Lookup over the tariff categories: it yields Codigo, lists code and description, and sorts by
// code. The tariff header refers to it through its staticMetaObject, so the Categoria field needs
// no instance of its own when it is declared.
TluALTarifasCategorias::TluALTarifasCategorias(QObject *owner)
    : TfwLookUpOf(owner,
        {.name = "luALTarifasCategorias",
            .key = "Codigo",
            .list = "Codigo;Descripcion",
            .window = "TkvAL004",
            .order = "Codigo"})
{
}

// ---- contract and quote headers

void TdcALDocumentoCab::GetParams(TfwDCParams &params)
{
    // m_contract has to be settled before this runs, because it decides which table the component
    // works on. Both tables use Numero as their key, which lets the rest of the class treat the
    // two kinds alike.
    Caption = m_contract ? QStringLiteral("Contratos Alquiler - Cabeceras")
                         : QStringLiteral("Presupuestos Alquiler - Cabeceras");
    // The customer's code and name are the audit fields for both kinds of document.
    AuditFields = QStringLiteral("VenCliente;VenNombre");
    params.TableName = m_contract ? QStringLiteral("ALContratosCab") : QStringLiteral("ALPresupuestosCab");
    params.PrimaryKeyFields = QStringLiteral("Numero");
    params.Stamp = {.At = QStringLiteral("FechaActualizado"),
        .By = QStringLiteral("Operador"),
        .CreatedAt = QStringLiteral("FechaCreado"),
        .CreatedWhenStarted = true};
}

// Builds the field list in stretches: common fields, then those of one kind, then common ones
// again. AddFields is called in the order the fields are meant to have, which is why the kind
// tests are spread out and not gathered in one place.
void TdcALDocumentoCab::DefineFields()
{
    const TCompanySettings settings = CompanySettings(*this);
    const bool c = m_contract;
    // Shorthand for the ten-character document numbers that link one document to another. With
    // system set to true the number can be seen but not edited.
    const auto codeOf = [](TfwStringField **field, const char *name, const char *label, bool system) {
        return TfwField {.field = field,
            .name = name,
            .label = label,
            .width = 10,
            .code = true,
            .edit = system ? TfwEditRestriction::Never : TfwEditRestriction::Always};
    };
    AddFields({
        {.field = &Numero,
            .name = "Numero",
            .label = c ? QStringLiteral("Nº Contrato") : QStringLiteral("Nº Presupuesto"),
            .width = 10,
            .required = true,
            .code = true,
            .window = c ? "TkvAL302" : "TkvAL202"},
    });
    // A contract points to its previous and next contract and to the quote it came from, while a
    // quote carries only the number of its contract. None of these links can be typed by hand. The
    // members of the other kind are not bound here.
    if (c)
        AddFields({
            codeOf(&NumeroAnterior, "NumeroAnterior", "Nº Contrato Anterior", true),
            codeOf(&NumeroSiguiente, "NumeroSiguiente", "Nº Contrato Siguiente", true),
            codeOf(&NumeroPresupuesto, "NumeroPresupuesto", "Nº Presupuesto", true),
        });
    else
        AddFields({codeOf(&NumeroContrato, "NumeroContrato", "Nº Contrato", true)});
    AddFields({
        {.field = &Serie,
            .name = "Serie",
            .label = "Serie",
            .width = 3,
            .required = true,
            .enumText = SeriesEnumText(),
            .left = true},
        {.field = &Fecha,
            .name = "Fecha",
            .label = c ? QStringLiteral("Fecha Contrato") : QStringLiteral("Fecha Presupuesto"),
            .required = true},
        {.field = &Hora,
            .name = "Hora",
            .label = c ? QStringLiteral("Hora Contrato") : QStringLiteral("Hora Presupuesto"),
            .required = true},
        {.field = &FechaPrevDevolucion, .name = "FechaPrevDevolucion", .label = "Fecha Prev. Devolución"},
    });
    // The return date and hour belong to contracts, and the hour is closed to editing. Quotes have
    // an expected delivery date in their place, open to the user. Validate picks one of these two
    // dates according to m_contract.
    if (c)
        AddFields({
            RentalSystemDate(&FechaDevolucion, "FechaDevolucion", "Fecha Devolución"),
            {.field = &HoraDevolucion,
                .name = "HoraDevolucion",
                .label = "Hora Devolución",
                .edit = TfwEditRestriction::Never},
        });
    else
        AddFields({{.field = &FechaEntrega, .name = "FechaEntrega", .label = "Fecha Prev. Entrega"}});
    // Position matters: 0 bills the rent at the end of the period and 1 at its start.
    AddFields({
        {.field = &TipoContrato,
            .name = "TipoContrato",
            .label = "Facturar Alquiler:",
            .items = {"Final del Periodo", "Inicio del Periodo"}},
    });
    // The user sees PrimeraFechaFactura under the caption for the start of the contract, and
    // FechaExpiracion under the one for its end. Search by the column name, not the caption, when
    // tracing these dates.
    if (c)
        AddFields({
            {.field = &PrimeraFechaFactura, .name = "PrimeraFechaFactura", .label = "Fecha Inicio Contrato"},
            {.field = &FechaExpiracion, .name = "FechaExpiracion", .label = "Fecha Fin Contrato"},
            RentalSystemDate(&FechaUltimaFacturacion, "FechaUltimaFacturacion", "Fecha Últ. Facturación"),
        });
    // Estado is the state of the document, whereas VenEstado and EnvEstado further down hold a
    // province. The Proyecto lookup is tied to VenCliente, so it depends on the customer already
    // entered. The three delivery contact fields are bound for quotes too, only hidden, so code
    // may use those members in both kinds.
    AddFields({
        {.field = &Estado,
            .name = "Estado",
            .label = "Estado",
            .items = c ? RentalContractStateTexts() : RentalQuoteStateTexts(),
            .left = true,
            .edit = TfwEditRestriction::Never},
        {.field = &Centro,
            .name = "Centro",
            .label = "Centro",
            .required = true,
            .code = true,
            .emptyIsNull = true,
            .list = &TluCentros::staticMetaObject},
        {.field = &VenCliente, .name = "VenCliente", .label = "Código Cliente", .required = true, .window = "TkvVE010"},
        {.field = &VenNombre, .name = "VenNombre", .label = "Nombre Cliente", .width = 35},
        {.field = &VenDirec1, .name = "VenDirec1", .label = "Dirección "},
        {.field = &VenDirec2, .name = "VenDirec2", .label = "Dirección 2da Línea"},
        {.field = &VenPoblacion, .name = "VenPoblacion", .label = "Población"},
        {.field = &VenCPostal, .name = "VenCPostal", .label = "C. Postal", .window = "TkvGN039B"},
        {.field = &VenEstado, .name = "VenEstado", .label = "Provincia", .code = true, .emptyIsNull = true},
        {.field = &VenPais,
            .name = "VenPais",
            .label = "País",
            .code = true,
            .emptyIsNull = true,
            .list = &TluPaises::staticMetaObject},
        {.field = &VenResponsable, .name = "VenResponsable", .label = "Responsable"},
        {.field = &VenTelefono, .name = "VenTelefono", .label = "Teléfono Cliente"},
        {.field = &TipoNIF,
            .name = "TipoNIF",
            .label = "Tipo Identificación Fiscal",
            .width = 12,
            .items = {"", "NIF", "NIF-IVA (Intracomunitario)", "Pasaporte", "Doc. Oficial Identif. País Residencia",
                "Cert. Residencia Fiscal", "Otro", "No Censado"},
            .left = true},
        {.field = &NIF, .name = "NIF", .label = "NIF Cliente"},
        {.field = &SuReferencia, .name = "SuReferencia", .label = "Su Referencia"},
        {.field = &Proyecto,
            .name = "Proyecto",
            .label = "Proyecto",
            .code = true,
            .emptyIsNull = true,
            .list = &TluProyectos::staticMetaObject,
            .keyFields = "VenCliente",
            .window = "TkvPY010"},
        {.field = &FraCliente,
            .name = "FraCliente",
            .label = "Facturar al Cliente",
            .required = true,
            .window = "TkvVE010"},
        {.field = &EntregaNombre, .name = "EntregaNombre", .label = "Entrega Nombre", .hidden = !c},
        {.field = &EntregaNIF, .name = "EntregaNIF", .label = "Entrega NIF", .hidden = !c},
        {.field = &EntregaTelefono, .name = "EntregaTelefono", .label = "Entrega Teléfono", .hidden = !c},
    });
    // Who brought the goods back is known for contracts only. These fields are closed to editing,
    // so their values come from code and not from the header form.
    if (c)
        AddFields({
            {.field = &DevuelveNombre,
                .name = "DevuelveNombre",
                .label = "Devuelve Nombre",
                .edit = TfwEditRestriction::Never},
            {.field = &DevuelveNIF, .name = "DevuelveNIF", .label = "Devuelve NIF", .edit = TfwEditRestriction::Never},
            {.field = &DevuelveTelefono,
                .name = "DevuelveTelefono",
                .label = "Devuelve Teléfono",
                .edit = TfwEditRestriction::Never},
        });
    // The shipping address and the payment account are looked up with VenCliente as their key
    // field, like the project above. The texts of RegimenIVA, TipoFra and DiasAfacturar are
    // positional: new entries belong at the end, or existing rows would read differently. Fianza
    // is a yes/no flag in the header, while in the lines the same name is an amount.
    AddFields({
        {.field = &EnvCodigo,
            .name = "EnvCodigo",
            .label = "Código Dirección Envio",
            .code = true,
            .emptyIsNull = true,
            .list = &TluClientesDirEnvio::staticMetaObject,
            .keyFields = "VenCliente"},
        {.field = &EnvNombre, .name = "EnvNombre", .label = "Nombre Direccion Envio", .width = 35},
        {.field = &EnvDirec1, .name = "EnvDirec1", .label = "Direccion Envio"},
        {.field = &EnvDirec2, .name = "EnvDirec2", .label = "Direccion Envio (2da Línea)"},
        {.field = &EnvPoblacion, .name = "EnvPoblacion", .label = "Poblacion Envio"},
        {.field = &EnvCPostal, .name = "EnvCPostal", .label = "C. Postal Envio", .window = "TkvGN039B"},
        {.field = &EnvEstado, .name = "EnvEstado", .label = "Provincia Envio", .code = true, .emptyIsNull = true},
        {.field = &EnvPais,
            .name = "EnvPais",
            .label = "País Envio",
            .code = true,
            .emptyIsNull = true,
            .list = &TluPaises::staticMetaObject},
        {.field = &EnvResponsable, .name = "EnvResponsable", .label = "Responsable Dirección Envio"},
        {.field = &FormaPago,
            .name = "FormaPago",
            .label = "Forma Pago",
            .required = true,
            .code = true,
            .emptyIsNull = true,
            .list = &TluFormasPago::staticMetaObject},
        {.field = &CtaPago,
            .name = "CtaPago",
            .label = "Cód. Domiciliación",
            .code = true,
            .emptyIsNull = true,
            .list = &TluClientesCtaPago::staticMetaObject,
            .keyFields = "VenCliente"},
        {.field = &RegimenIVA,
            .name = "RegimenIVA",
            .label = "Régimen IVA",
            .items = {"Normal", "Con Recargo", "Exento", "Especial", "Intracomunitario", "Exportación",
                "Inv. Sujeto Pasivo", "Criterio de Caja", "Agencias de Viaje"}},
        {.field = &TipoFra,
            .name = "TipoFra",
            .label = c ? QStringLiteral("Periodo Facturación") : QStringLiteral("Facturación"),
            .required = true,
            .items = {"Albaran-Factura", "Diaria", "Semanal", "Quinzenal", "Mensual", "Trimestral"}},
        {.field = &DiasAfacturar,
            .name = "DiasAfacturar",
            .label = "Dias a Facturar",
            .required = true,
            .items = {"", "de Lunes a Viernes", "de Lunes a Sabado"}},
        {.field = &DtoCliente, .name = "DtoCliente", .label = "% Dto. Cliente", .format = settings->FmtDtos},
        {.field = &Fianza, .name = "Fianza", .label = "Fianza", .boolean = true},
        {.field = &GrupoContable,
            .name = "GrupoContable",
            .label = "Grupo Contable",
            .required = true,
            .code = true,
            .emptyIsNull = true,
            .list = &TluGruposContablesNegocio::staticMetaObject},
        {.field = &Zona,
            .name = "Zona",
            .label = "Zona",
            .code = true,
            .emptyIsNull = true,
            .list = &TluZonas::staticMetaObject},
    });
    // Both people come from the salespeople lookup. The one who hands over can be chosen by the
    // user; the one who receives the return is read-only.
    if (c)
        AddFields({
            {.field = &ServidoPor,
                .name = "ServidoPor",
                .label = "Servido Por",
                .code = true,
                .emptyIsNull = true,
                .list = &TluVendedores::staticMetaObject},
            {.field = &RecepcionadoPor,
                .name = "RecepcionadoPor",
                .label = "Recepcionado Por",
                .code = true,
                .emptyIsNull = true,
                .list = &TluVendedores::staticMetaObject,
                .edit = TfwEditRestriction::Never},
        });
    // Exchange rate and currency decimals cannot be edited, because the decimals steer the
    // rounding of amounts through AmountDecimals. A change of currency has to set them from code.
    AddFields({
        {.field = &Almacen,
            .name = "Almacen",
            .label = "Almacen",
            .required = true,
            .code = true,
            .emptyIsNull = true,
            .list = &TluAlmacenes::staticMetaObject},
        {.field = &Transportista,
            .name = "Transportista",
            .label = "Transportista",
            .code = true,
            .emptyIsNull = true,
            .list = &TluTransportistas::staticMetaObject},
        {.field = &Moneda,
            .name = "Moneda",
            .label = "Moneda",
            .code = true,
            .emptyIsNull = true,
            .list = &TluMonedas::staticMetaObject},
        {.field = &Cotizacion,
            .name = "Cotizacion",
            .label = "Cotización",
            .required = true,
            .edit = TfwEditRestriction::Never},
        {.field = &MonedaDecimales,
            .name = "MonedaDecimales",
            .label = "Moneda Decimales",
            .edit = TfwEditRestriction::Never},
    });
    if (c)
        AddFields({{.field = &NumPedido, .name = "NumPedido", .label = "Nº Pedido"}});
    // LibreClave1 takes its caption from the company settings, so its label may differ between
    // companies although the column stays the same.
    AddFields({
        {.field = &Comentario, .name = "Comentario", .label = "Comentario", .width = 30},
        {.field = &Portes,
            .name = "Portes",
            .label = "Portes",
            .code = true,
            .emptyIsNull = true,
            .list = &TluPortes::staticMetaObject},
        {.field = &TransMatricula, .name = "TransMatricula", .label = "Trans. Matrícula", .emptyIsNull = true},
        {.field = &TransNombre, .name = "TransNombre", .label = "Trans. Nombre", .emptyIsNull = true},
        {.field = &TransNIF, .name = "TransNIF", .label = "Trans. NIF", .emptyIsNull = true},
        {.field = &TransTelefono, .name = "TransTelefono", .label = "Trans. Teléfono", .emptyIsNull = true},
        {.field = &TransLocalizador, .name = "TransLocalizador", .label = "Trans. Localizador", .emptyIsNull = true},
        RentalSystemDate(&FechaCreado, "FechaCreado", "Fecha Creado"),
        RentalSystemDate(&FechaActualizado, "FechaActualizado", "Fecha Actualizado"),
        RentalOperatorField(&Operador),
        {.field = &LibreClave1,
            .name = "LibreClave1",
            .label = settings->ClieLibreClave1Titulo,
            .code = true,
            .emptyIsNull = true,
            .list = &TluCTC_Cliente1::staticMetaObject},
        {.field = &LibreTexto1, .name = "LibreTexto1", .label = "Libre Texto 1"},
        {.field = &LibreFecha1, .name = "LibreFecha1", .label = "Libre Fecha"},
        {.field = &LibreEntero1, .name = "LibreEntero1", .label = "Libre Entero"},
        {.field = &LibreNumerico1, .name = "LibreNumerico1", .label = "Libre Numérico"},
    });
    // These calls dereference members that AddFields has just bound, so they cannot move above it.
    makeTimeOfDay(Hora);
    // HoraDevolucion is bound for contracts only; for a quote the pointer is null and the line
    // below would crash without this test. The same goes for FechaDevolucion.
    if (HoraDevolucion)
        makeTimeOfDay(HoraDevolucion);
    Fecha->GetAnnex()->DateOnly = true;
    if (FechaDevolucion)
        FechaDevolucion->GetAnnex()->DateOnly = true;
    Comentario->GetAnnex()->TextEditorButton = true;
    // In contracts a negative customer code is refused as soon as the field is validated, ahead of
    // the record-level Validate. An empty field passes here, and the required flag on the field
    // covers that case.
    if (c)
        VenCliente->OnValidate = [](dataset::Field &f) {
            if (!f.IsNull() && f.AsInteger() < 0)
                RaiseFieldError(&f, QStringLiteral("Valor Incorrecto"));
        };
}

// Decimals to which amounts of this document are rounded, used by the services and by the
// calculated periods. The document's own figure wins, even when it is 0; only an unbound or null
// field falls back to the company setting. A document with 0 decimals thus rounds to whole units
// although the company works with 2.
int TdcALDocumentoCab::AmountDecimals() const
{
    if (MonedaDecimales && !MonedaDecimales->IsNull())
        return MonedaDecimales->AsInteger();
    return CompanySettings(*this)->Decimales;
}

// A new document starts in the editing state, dated now, at an exchange rate of 1 and with the
// company's decimals, so AmountDecimals gives a usable figure before a currency is chosen.
void TdcALDocumentoCab::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    Estado->setAsInteger(0);
    // The date is stored at the start of the day and the time goes to Hora, so the clock time must
    // be read from that field and not from Fecha.
    Fecha->setAsDateTime(Today().startOfDay());
    Hora->setAsInteger(TimeToHHMMInt(QTime::currentTime()));
    Cotizacion->setAsFloat(1);
    MonedaDecimales->setAsInteger(CompanySettings(*this)->Decimales);
    DiasAfacturar->setAsInteger(0);
    // Here 1 means that the document does ask for a deposit; it is the flag, not a sum of money.
    Fianza->setAsInteger(1);
}

// The return of a contract, or the expected delivery of a quote, may not fall before the document
// date. Only the dates count: a document of the 10th accepts the 10th at whatever hour and refuses
// the 9th. A missing date on either side skips the check.
void TdcALDocumentoCab::Validate()
{
    // Each kind binds just one of these two members, so the flag must select the pointer before it
    // is dereferenced.
    TfwDateTimeField *later = m_contract ? FechaDevolucion : FechaEntrega;
    if (!later->IsNull() && !Fecha->IsNull() && later->AsDateTime().date() < Fecha->AsDateTime().date())
        RaiseFieldError(later, kBelowField.arg(Fecha->DisplayLabel()), Numero);
}

bool TdcALDocumentoCab::NavigateRecord(int direction)
{
    return NavigateInKeyOrder(*this, direction);
}

// ---- contract and quote lines

void TdcALDocumentoLin::GetParams(TfwDCParams &params)
{
    Caption
        = m_contract ? QStringLiteral("Contratos Alquiler - Líneas") : QStringLiteral("Presupuestos Alquiler - Líneas");
    AuditFields = QStringLiteral("Producto;Descripcion");
    params.TableName = m_contract ? QStringLiteral("ALContratosLin") : QStringLiteral("ALPresupuestosLin");
    // Numero ties the line to its header, and Linea tells apart the lines of one document. The
    // same product may therefore appear on several lines.
    params.PrimaryKeyFields = QStringLiteral("Numero;Linea");
    params.Stamp = {.At = QStringLiteral("Actualizado"), .By = QStringLiteral("Operador")};
}

// Price, discounts, minimum, deposit and insurance percentage are columns of the line itself
// beside the tariff code. A line can thus carry conditions that differ from those of its tariff.
void TdcALDocumentoLin::DefineFields()
{
    const TCompanySettings settings = CompanySettings(*this);
    const bool c = m_contract;
    // TarifaPeriodo and PeriodoMinimo share one list of texts, which Validate needs for its
    // comparison. CALPrecioSeguro is calculated: it is refilled by DataCalcFields and is not a
    // column to write to.
    AddFields({
        {.field = &Numero,
            .name = "Numero",
            .label = c ? QStringLiteral("Nº Contrato") : QStringLiteral("Nº Presupuesto"),
            .width = 10,
            .required = true,
            .code = true,
            .edit = TfwEditRestriction::Never},
        {.field = &Linea, .name = "Linea", .label = "Línea", .required = true},
        {.field = &Producto,
            .name = "Producto",
            .label = "Producto",
            .width = 10,
            .code = true,
            .emptyIsNull = true,
            .upper = true,
            .window = "TkvAL012"},
        {.field = &Descripcion, .name = "Descripcion", .label = "Descripción Producto", .width = 30},
        {.field = &Almacen,
            .name = "Almacen",
            .label = "Almacen",
            .code = true,
            .emptyIsNull = true,
            .list = &TluAlmacenes::staticMetaObject},
        {.field = &TipoIVA,
            .name = "TipoIVA",
            .label = "Tipo IVA",
            .code = true,
            .emptyIsNull = true,
            .list = &TluTiposIVA::staticMetaObject},
        {.field = &GrupoContable,
            .name = "GrupoContable",
            .label = "Grupo Contable",
            .required = true,
            .code = true,
            .emptyIsNull = true,
            .list = &TluGruposContablesProductos::staticMetaObject},
        {.field = &Cantidad, .name = "Cantidad", .label = "Cantidad", .width = 6, .format = settings->FmtCantidad},
        {.field = &CantAFacturar,
            .name = "CantAFacturar",
            .label = "Cant. a Facturar",
            .width = 6,
            .format = settings->FmtCantidad,
            .hidden = true},
        {.field = &Tarifa,
            .name = "Tarifa",
            .label = "Tarifa",
            .code = true,
            .emptyIsNull = true,
            .upper = true,
            .window = "TkvAL002"},
        {.field = &TarifaPeriodo, .name = "TarifaPeriodo", .label = "Tarifa Periodo", .items = RentalPeriodTexts()},
        {.field = &Precio, .name = "Precio", .label = "Precio", .width = 8, .format = settings->FmtPrecioVenta},
        {.field = &DtoLinea1, .name = "DtoLinea1", .label = "% Dto. 1", .width = 4, .format = settings->FmtDtos},
        {.field = &DtoLinea2, .name = "DtoLinea2", .label = "% Dto. 2", .width = 4, .format = settings->FmtDtos},
        {.field = &DtoCliente,
            .name = "DtoCliente",
            .label = "% Dto. Cliente",
            .width = 4,
            .format = settings->FmtDtos},
        {.field = &Minimo, .name = "Minimo", .label = "Und. Mínima Periodo"},
        {.field = &PeriodoMinimo, .name = "PeriodoMinimo", .label = "Periodo Mínimo", .items = RentalPeriodTexts()},
        {.field = &Fianza, .name = "Fianza", .label = "Fianza", .width = 8, .format = settings->FmtPrecioVenta},
        {.field = &PorcSeguro, .name = "PorcSeguro", .label = "% Seguro", .width = 4},
        {.field = &CALPrecioSeguro,
            .name = "CALPrecioSeguro",
            .label = "Precio Seguro",
            .width = 8,
            .edit = TfwEditRestriction::Never,
            .format = QStringLiteral("#,##0.00;; "),
            .calculated = true},
        {.field = &IVA,
            .name = "IVA",
            .label = "% IVA",
            .width = 6,
            .edit = TfwEditRestriction::Never,
            .format = settings->FmtPorcImptos},
        {.field = &RE,
            .name = "RE",
            .label = "% RE",
            .width = 6,
            .edit = TfwEditRestriction::Never,
            .format = settings->FmtPorcImptos},
    });
    // These members exist only for contracts. Validate and DataCalcFields test m_contract before
    // using them, and new code has to do likewise.
    if (c)
        AddFields({
            {.field = &CALImporteAlquilerAcumulado,
                .name = "CALImporteAlquilerAcumulado",
                .label = "Importe Alquiler Acumulado",
                .width = 8,
                .edit = TfwEditRestriction::Never,
                .format = settings->FmtMoneda,
                .calculated = true},
            {.field = &CALImporteAlquilerPdte,
                .name = "CALImporteAlquilerPdte",
                .label = "Importe Pdte. Alquiler",
                .width = 8,
                .edit = TfwEditRestriction::Never,
                .format = settings->FmtMoneda,
                .hidden = true,
                .calculated = true},
            {.field = &CALContadores,
                .name = "CALContadores",
                .label = "Contadores",
                .size = 10,
                .edit = TfwEditRestriction::Never,
                .calculated = true},
            {.field = &CantidadARealquilar,
                .name = "CantidadARealquilar",
                .label = "Cant. a Realquilar",
                .width = 6,
                .edit = TfwEditRestriction::Never,
                .format = settings->FmtCantidad},
            {.field = &Imdemnizacion,
                .name = "Imdemnizacion",
                .label = "Imdemnización",
                .width = 8,
                .edit = TfwEditRestriction::Never,
                .format = settings->FmtMoneda},
            {.field = &ObservacionesRecepcion,
                .name = "ObservacionesRecepcion",
                .label = "Observaciones Recepción",
                .width = 30},
        });
    AddFields({
        RentalSystemDate(&Actualizado, "Actualizado", "Actualizado"),
        RentalOperatorField(&Operador),
        {.field = &LibreTexto1, .name = "LibreTexto1", .label = "Libre Texto"},
        {.field = &LibreNumerico1, .name = "LibreNumerico1", .label = "Libre Numérico"},
        {.field = &LibreEntero1, .name = "LibreEntero1", .label = "Libre Entero"},
        {.field = &LibreFecha1, .name = "LibreFecha1", .label = "Libre Fecha"},
        {.field = &Memo, .name = "Memo", .label = "Memo"},
    });
    Descripcion->GetAnnex()->TextEditorButton = true;
}

// Checks run in order and report the field to correct, with the product as the key. A line without
// a price may lack a quantity, which leaves room for lines that carry only a text.
void TdcALDocumentoLin::Validate()
{
    const bool c = m_contract;
    refuseNegative(Precio, Producto);
    // A priced line needs a quantity, and an empty one counts as zero. A negative quantity gets
    // past this test, since it is not zero, and is caught by the sign check that follows.
    if (!isZero(Precio) && isZero(Cantidad))
        RaiseFieldError(Cantidad, kZero, Producto);
    refuseNegative(Cantidad, Producto);
    if (c)
        refuseNegative(CantidadARealquilar, Producto);
    refuseNegative(Fianza, Producto);
    refuseNegative(CantAFacturar, Producto);
    // Compared as a whole number, with null accepted as no minimum.
    if (!Minimo->IsNull() && Minimo->AsInteger() < 0)
        RaiseFieldError(Minimo, kNegative, Producto);
    if (c) {
        refuseNegative(Imdemnizacion, Producto);
        // No more units can be rented out again than the line holds: with a quantity of 5, a 5
        // passes and a 6 is refused.
        if (!isZero(CantidadARealquilar) && CantidadARealquilar->AsCurrency() > Cantidad->AsCurrency())
            RaiseFieldError(CantidadARealquilar, kAboveField.arg(Cantidad->DisplayLabel()), Producto);
        // A compensation charge must be explained in the reception remarks. The text is trimmed
        // first, so spaces alone do not count as an explanation.
        if (!isZero(Imdemnizacion) && ObservacionesRecepcion->AsString().trimmed().isEmpty())
            RaiseFieldError(ObservacionesRecepcion, kNotFilled, Producto);
    }
    refuseShorterPeriod(PeriodoMinimo, TarifaPeriodo, Producto);
}

// The insurance price is worked out from the line itself, whereas the accumulated and pending rent
// of a contract come from queries. For contracts each recalculation runs both queries, so further
// work added here is paid for on every line displayed.
void TdcALDocumentoLin::DataCalcFields()
{
    CALPrecioSeguro->setAsCurrency(RentalInsurancePrice(Precio->AsCurrency(), PorcSeguro->AsCurrency()));
    // Quotes stop here because the two fields filled below are not bound for them.
    if (!m_contract)
        return;
    // The query objects are created on first use and then kept for later lines. Only m_total is
    // tested, so the two must be created together; separating them could leave m_pending null when
    // it is executed.
    if (!m_total) {
        m_total = new TkvGetTotalAlquileresLinea(this, Connection());
        m_pending = new TkvGetAlquilerPdteLinea(this, Connection());
    }
    // Contract number and line number together identify the line for both queries.
    const QString numero = Numero->AsString();
    const int linea = Linea->AsInteger();
    CALImporteAlquilerAcumulado->setAsCurrency(m_total->Execute(Company(), numero, linea));
    CALImporteAlquilerPdte->setAsCurrency(m_pending->Execute(Company(), numero, linea));
}

// ---- contract line meters

void TdcALContratosLinContadores::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Contadores Productos Contractos Alquiler");
    params.TableName = QStringLiteral("ALContratosLinContadores");
    // A meter code can occur only once on a contract line, while one line may have several
    // different meters, such as hours and kilometres.
    params.PrimaryKeyFields = QStringLiteral("Numero;Linea;CodContador");
}

// The contract and line numbers are hidden and read-only, as they only bind the meter to its line.
// The figures marked emptyIsNull keep an unread meter apart from one that reads 0.
void TdcALContratosLinContadores::DefineFields()
{
    const TCompanySettings settings = CompanySettings(*this);
    const QString meter = QStringLiteral("#,###.##;; ");
    AddFields({
        {.field = &Numero,
            .name = "Numero",
            .label = "Número Contrato",
            .required = true,
            .code = true,
            .edit = TfwEditRestriction::Never,
            .hidden = true},
        {.field = &Linea,
            .name = "Linea",
            .label = "Línea Contrato",
            .required = true,
            .edit = TfwEditRestriction::Never,
            .hidden = true},
        {.field = &CodContador,
            .name = "CodContador",
            .label = "Contador",
            .required = true,
            .code = true,
            .list = &TluALContadores::staticMetaObject},
        {.field = &ContSalida, .name = "ContSalida", .label = "Valor Salida", .emptyIsNull = true, .format = meter},
        {.field = &ContEntrada, .name = "ContEntrada", .label = "Valor Entrada", .emptyIsNull = true, .format = meter},
        {.field = &Tipo,
            .name = "Tipo",
            .label = "Tipo",
            .items = RentalMeterKindTexts(),
            .edit = TfwEditRestriction::Never},
        {.field = &CantAFacturar,
            .name = "CantAFacturar",
            .label = "Cant. a Facturar",
            .emptyIsNull = true,
            .format = meter},
        {.field = &CantIncluida,
            .name = "CantIncluida",
            .label = "Cant. Incluida",
            .emptyIsNull = true,
            .format = meter},
        {.field = &FrarPorTramosDe,
            .name = "FrarPorTramosDe",
            .label = "Frar. por Tramos de",
            .emptyIsNull = true,
            .format = meter},
        {.field = &CodProducto,
            .name = "CodProducto",
            .label = "Cod. Producto para Facturar",
            .code = true,
            .window = "TkvPR010"},
        {.field = &Importe, .name = "Importe", .label = "Importe", .format = settings->FmtMoneda},
        {.field = &Comentario, .name = "Comentario", .label = "Comentario", .width = 30},
    });
    // Guards the included quantity and the billing step at entry, so a negative figure is refused
    // in the field itself. The loop follows AddFields because the array copies the member
    // pointers, which are not bound before that call.
    for (TfwFloatField *figure : {CantIncluida, FrarPorTramosDe})
        RefuseNegativeEntry(figure);
}

// Tipo cannot be edited by the user, so a new meter needs its value from here: 0, the first of the
// meter kinds.
void TdcALContratosLinContadores::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    Tipo->setAsInteger(0);
}

// ---- services

void TdcALDocumentoServicios::GetParams(TfwDCParams &params)
{
    Caption = m_contract ? QStringLiteral("Contratos Alquiler - Servicios")
                         : QStringLiteral("Presupuestos Alquiler - Servicios");
    // The contract table is spelled with Contrato in the singular, unlike ALContratosCab and
    // ALContratosLin, so the name cannot be put together from a common prefix.
    params.TableName = m_contract ? QStringLiteral("ALContratoServicios") : QStringLiteral("ALPresupuestosServicios");
    params.PrimaryKeyFields = QStringLiteral("Numero;Linea");
    params.Stamp = {.At = QStringLiteral("Actualizado"), .By = QStringLiteral("Operador")};
}

// A contract service must have code, description, quantity and price, since those fields take c as
// their required flag. In a quote they may stay empty. Cost and accounting group are required in
// both kinds.
void TdcALDocumentoServicios::DefineFields()
{
    const TCompanySettings settings = CompanySettings(*this);
    const bool c = m_contract;
    AddFields({
        {.field = &Numero,
            .name = "Numero",
            .label = c ? QStringLiteral("Nº Contrato") : QStringLiteral("Nº Presupuesto"),
            .width = 10,
            .required = true,
            .code = true,
            .edit = TfwEditRestriction::Never},
        {.field = &Linea, .name = "Linea", .label = "Línea", .required = true},
    });
    // Only contracts date their services, so Fecha must not be used on a quote.
    if (c)
        AddFields({{.field = &Fecha, .name = "Fecha", .label = "Fecha Servicio", .required = true}});
    // There are two quantities: Cantidad is the one checked in Validate, while CantidadAFacturar
    // is the one that calcImporte multiplies by the price. Importe is read-only and is written by
    // code.
    AddFields({
        {.field = &Codigo,
            .name = "Codigo",
            .label = "Código Servicio",
            .width = 10,
            .required = c,
            .code = true,
            .emptyIsNull = true,
            .upper = true,
            .window = "TkvAL022"},
        {.field = &Descripcion, .name = "Descripcion", .label = "Descripción Servició", .width = 30, .required = c},
        {.field = &Cantidad,
            .name = "Cantidad",
            .label = "Cantidad",
            .width = 6,
            .required = c,
            .format = settings->FmtCantidad},
        {.field = &CantidadAFacturar,
            .name = "CantidadAFacturar",
            .label = "Cantidad a Facturar",
            .width = 6,
            .format = settings->FmtCantidad},
        {.field = &Precio,
            .name = "Precio",
            .label = "Precio",
            .width = 8,
            .required = c,
            .format = settings->FmtPrecioVenta},
        {.field = &Dto1, .name = "Dto1", .label = "% Dto 1", .width = 4, .format = settings->FmtDtos},
        {.field = &Dto2, .name = "Dto2", .label = "% Dto 2", .width = 4, .format = settings->FmtDtos},
        {.field = &Importe,
            .name = "Importe",
            .label = "Importe",
            .edit = TfwEditRestriction::Never,
            .format = settings->FmtMoneda},
        {.field = &Coste, .name = "Coste", .label = "Coste", .required = true, .format = settings->FmtPrecioCoste},
        {.field = &GrupoContable,
            .name = "GrupoContable",
            .label = "Grupo Contable",
            .required = true,
            .code = true,
            .emptyIsNull = true,
            .list = &TluGruposContablesProductos::staticMetaObject},
        {.field = &TipoIVA,
            .name = "TipoIVA",
            .label = "Tipo IVA",
            .code = true,
            .emptyIsNull = true,
            .list = &TluTiposIVA::staticMetaObject},
        {.field = &IVA,
            .name = "IVA",
            .label = "% IVA",
            .width = 6,
            .edit = TfwEditRestriction::Never,
            .format = settings->FmtPorcImptos},
        {.field = &RE,
            .name = "RE",
            .label = "% RE",
            .width = 6,
            .edit = TfwEditRestriction::Never,
            .format = settings->FmtPorcImptos},
    });
    // The delivery note number and its line are read-only and exist for contracts only.
    if (c)
        AddFields({
            {.field = &Albaran, .name = "Albaran", .label = "Nº Albarán", .edit = TfwEditRestriction::Never},
            {.field = &AlbaranLinea,
                .name = "AlbaranLinea",
                .label = "Albarán Línea",
                .edit = TfwEditRestriction::Never},
        });
    AddFields({
        {.field = &Comentario, .name = "Comentario", .label = "Comentario", .width = 30},
        {.field = &LibreTexto1, .name = "LibreTexto1", .label = "Libre Texto"},
        {.field = &LibreNumerico1, .name = "LibreNumerico1", .label = "Libre Numérico"},
        {.field = &LibreEntero1, .name = "LibreEntero1", .label = "Libre Entero"},
        {.field = &LibreFecha1, .name = "LibreFecha1", .label = "Libre Fecha"},
        RentalSystemDate(&Actualizado, "Actualizado", "Actualizado"),
        RentalOperatorField(&Operador),
    });
    Descripcion->GetAnnex()->TextEditorButton = true;
    Comentario->GetAnnex()->TextEditorButton = true;
}

// Both discounts start at zero instead of null, and so does the amount, which keeps that value
// until calcImporte runs.
void TdcALDocumentoServicios::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    Dto1->setAsFloat(0);
    Dto2->setAsFloat(0);
    Importe->setAsCurrency(Currency());
}

// As in the document lines, a priced service needs a quantity and a free one does not. Cantidad is
// read as a float here, so null gets a test of its own beside the comparison with 0.
void TdcALDocumentoServicios::Validate()
{
    refuseNegative(Precio, Codigo);
    if (!isZero(Precio) && (Cantidad->IsNull() || Cantidad->AsFloat() == 0))
        RaiseFieldError(Cantidad, kZero, Codigo);
}

// Sets Importe from price, billable quantity and the two discounts, rounded to the decimals of the
// header. Price 20, billable quantity 3 and discounts of 10 % and 0 % give 60 and then 54. Call it
// again after a change to any of these fields.
void TdcALDocumentoServicios::calcImporte(const TdcALDocumentoCab *header)
{
    // Without a header the number of decimals is unknown, so the stored amount is left as it
    // stands.
    if (!header)
        return;
    const Currency gross = Precio->AsCurrency().mulRoundEven(CantidadAFacturar->AsFloat());
    // The service discounts are float fields, while the chain takes Currency values; hence the
    // conversion. The customer discount of the header has no part in this amount.
    Importe->setAsCurrency(ApplyDiscountChainRounded(header->AmountDecimals(),
        {Currency::fromDouble(Dto1->AsFloat()), Currency::fromDouble(Dto2->AsFloat())}, gross, Currency()));
}

// ---- calculated rental periods

void TdcALContratosAlquileres::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Contratos Alquileres Calculados");
    params.TableName = QStringLiteral("ALContratosAlquileres");
    // Cierre is part of the key, so a closing row and an ordinary row may exist for the same line
    // and date without clashing.
    params.PrimaryKeyFields = QStringLiteral("Numero;Linea;Fecha;Cierre");
    params.Stamp = {.At = QStringLiteral("Actualizado"),
        .By = QStringLiteral("Operador"),
        .CreatedAt = QStringLiteral("FechaCreado"),
        .CreatedWhenStarted = true};
}

// One row holds the calculation of a contract line up to a date. It has its own price, quantity
// and discounts, so the amounts can be worked out from the row plus the header's decimals.
// ImporteCalculado is the computed total, and Importe, kept in a separate column, is the amount to
// charge.
void TdcALContratosAlquileres::DefineFields()
{
    const TCompanySettings settings = CompanySettings(*this);
    AddFields({
        {.field = &Numero,
            .name = "Numero",
            .label = "Nº Contrato",
            .width = 10,
            .required = true,
            .code = true,
            .edit = TfwEditRestriction::Never},
        {.field = &Linea, .name = "Linea", .label = "Línea Contrato", .required = true},
        {.field = &Fecha, .name = "Fecha", .label = "Facturado Hasta Fecha", .required = true},
        {.field = &Cierre,
            .name = "Cierre",
            .label = "Cierre",
            .required = true,
            .boolean = true,
            .edit = TfwEditRestriction::Never},
        {.field = &Cantidad,
            .name = "Cantidad",
            .label = "Cantidad",
            .width = 6,
            .required = true,
            .format = settings->FmtCantidad},
        {.field = &Precio,
            .name = "Precio",
            .label = "Precio",
            .width = 8,
            .required = true,
            .format = settings->FmtPrecioVenta},
        {.field = &DtoLinea1, .name = "DtoLinea1", .label = "% Dto. 1", .width = 4, .format = settings->FmtDtos},
        {.field = &DtoLinea2, .name = "DtoLinea2", .label = "% Dto. 2", .width = 4, .format = settings->FmtDtos},
        {.field = &DtoCliente,
            .name = "DtoCliente",
            .label = "% Dto. Cliente",
            .width = 4,
            .format = settings->FmtDtos},
        {.field = &CantidadSeguro,
            .name = "CantidadSeguro",
            .label = "Cant. Seguro",
            .width = 6,
            .required = true,
            .format = settings->FmtCantidad},
        {.field = &PorcSeguro, .name = "PorcSeguro", .label = "% Seguro"},
        {.field = &ImporteSeguro,
            .name = "ImporteSeguro",
            .label = "Importe Seguro",
            .width = 6,
            .required = true,
            .format = settings->FmtMoneda},
        {.field = &ImporteAlquiler,
            .name = "ImporteAlquiler",
            .label = "Importe Alquiler",
            .width = 6,
            .required = true,
            .format = settings->FmtMoneda},
        {.field = &ImporteCalculado,
            .name = "ImporteCalculado",
            .label = "Importe Total",
            .edit = TfwEditRestriction::Never,
            .format = settings->FmtMoneda},
        {.field = &Importe,
            .name = "Importe",
            .label = "Importe a Cobrar",
            .required = true,
            .edit = TfwEditRestriction::Never,
            .format = settings->FmtMoneda},
        {.field = &Albaran, .name = "Albaran", .label = "Albarán", .edit = TfwEditRestriction::Never},
        {.field = &AlbaranLinea, .name = "AlbaranLinea", .label = "Albarán Línea", .edit = TfwEditRestriction::Never},
        {.field = &Comentario, .name = "Comentario", .label = "Comentario", .width = 30},
        RentalSystemDate(&FechaCreado, "FechaCreado", "Fecha Creado", true),
        RentalSystemDate(&Actualizado, "Actualizado", "Actualizado", true),
        RentalOperatorField(&Operador, true),
    });
    Comentario->GetAnnex()->TextEditorButton = true;
}

// A new period is an ordinary one, not a closing one, and starts without line discounts and with
// no insured quantity.
void TdcALContratosAlquileres::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    DtoLinea1->setAsCurrency(Currency());
    DtoLinea2->setAsCurrency(Currency());
    CantidadSeguro->setAsCurrency(Currency());
    Cierre->setAsInteger(0);
}

// Stricter than the document lines: a quantity is needed even when the price is 0, because a
// period without units has nothing to calculate. The contract number serves as the key, since the
// row has no product field.
void TdcALContratosAlquileres::Validate()
{
    refuseNegative(Precio, Numero);
    if (isZero(Cantidad))
        RaiseFieldError(Cantidad, kZero, Numero);
}

// Feeds the row through RentalPeriodAmounts and writes back rent, insurance and their total.
// Importe is not touched, so a caller that wants to charge the new total has to set it itself. Run
// this again after a change in price, quantities, insurance or discounts.
void TdcALContratosAlquileres::CalcImportes(const TdcALContratosCab *header)
{
    // Needs the header for its decimals; with none given, the earlier amounts remain.
    if (!header)
        return;
    // The discounts go in as first line discount, second line discount and customer discount.
    // Unlike services, rental periods do include the customer's one.
    const TRentalPeriodAmounts amounts = RentalPeriodAmounts(header->AmountDecimals(), Precio->AsCurrency(),
        Cantidad->AsCurrency(), CantidadSeguro->AsCurrency(), PorcSeguro->AsCurrency(),
        {DtoLinea1->AsCurrency(), DtoLinea2->AsCurrency(), DtoCliente->AsCurrency()});
    ImporteAlquiler->setAsCurrency(amounts.ImporteAlquiler);
    ImporteSeguro->setAsCurrency(amounts.ImporteSeguro);
    ImporteCalculado->setAsCurrency(amounts.ImporteCalculado);
}

// Insurance price per unit, derived backwards from the stored amount and so with the discounts
// already taken off: 9 over an insured quantity of 2 gives 4.5. It reflects the last CalcImportes,
// not later edits of the row. Being rounded, it may not give back the exact amount when multiplied
// by the quantity again.
Currency TdcALContratosAlquileres::PrecioSeguroUnidad() const
{
    const Currency quantity = CantidadSeguro->AsCurrency();
    // A new row starts with an insured quantity of zero, so this guards the division below and
    // answers zero for a period without insurance.
    if (quantity == Currency())
        return Currency();
    return ImporteSeguro->AsCurrency().mulRoundEven(1.0 / quantity.toDouble());
}

// ---- holidays

void TdcRHCalendarioFiestas::GetParams(TfwDCParams &params)
{
    Caption = QStringLiteral("Calendario Fiestas");
    params.TableName = QStringLiteral("RHCalendarioFiestas");
    // The key is a counter and not the date, so the table itself allows two holidays on the same
    // day.
    params.PrimaryKeyFields = QStringLiteral("Contador");
}

// Contador is read-only and Tipo is hidden, so the user enters just the date and the description,
// of which only the description is required.
void TdcRHCalendarioFiestas::DefineFields()
{
    AddFields({
        {.field = &Contador, .name = "Contador", .label = "Contador", .edit = TfwEditRestriction::Never},
        {.field = &Fecha, .name = "Fecha", .label = "Fecha"},
        {.field = &Descripcion, .name = "Descripcion", .label = "Descripción", .width = 30, .required = true},
        {.field = &Tipo, .name = "Tipo", .label = "Tipo", .left = true, .hidden = true},
    });
}

// Tipo is out of the user's sight, so its starting value of 0 has to be set here.
void TdcRHCalendarioFiestas::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    Tipo->setAsInteger(0);
}

} // namespace talvo::rental
