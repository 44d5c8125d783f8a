/*
 * Holds the columns, new-record defaults and price arithmetic shared by the headers, lines and kit
 * components of sales documents. The DefineSharedFields methods bind each member pointer to its
 * column, so they have to run before any other method reads a field. A line takes decimals,
 * exchange rate and kind of price from the header passed to it. Prices and quantities come first:
 * SetPrecioVenta keeps the prices with and without taxes in step, then CalculateAmounts and
 * CalculateSurcharge derive the amounts from what the record holds. The calculations only set
 * fields of the current record and leave posting it to the caller.
 */
#include "sales/SalesDocumentComponents.h"

#include <QDateTime>

#include "framework/data/fwFieldTable.h"
#include "framework/data/fwSession.h"
#include "framework/util/fwPriceCalc.h"
#include "framework/util/fwUtilsNumbers.h"
#include "masterdata/ProductWindowKeys.h"
#include "masterdata/dmProductosUnidades.h"
#include "documents/SalesLineAmounts.h"
#include "sales/SalesTexts.h"
#include "shell/core/CompanyParameters.h"

namespace talvo::sales {

Currency CurrencyOfVariant(const QVariant &value)
{
    return CurrencyOfAnswer(value);
}

// ---- TdcSalesHeader

int TdcSalesHeader::Decimals() const
{
    // Only a null falls back to 2; a stored 0 is kept, for a currency without decimals.
    return MonedaDecimales->IsNull() ? 2 : MonedaDecimales->AsInteger();
}

double TdcSalesHeader::ExchangeRate() const
{
    // Null and 0 both count as "no rate" and give 1, so a caller never receives a zero rate: 1.25
    // stays 1.25, and an empty field leaves amounts in proportion 1 to 1.
    const double rate = Cotizacion->IsNull() ? 0 : Cotizacion->AsFloat();
    return rate != 0 ? rate : 1;
}

bool TdcSalesHeader::PricesIncludeVAT() const
{
    // A null counts as prices without VAT, and so does any value other than 1.
    return !PreciosConIVAIncluido->IsNull() && PreciosConIVAIncluido->AsInteger() == 1;
}

// This builder and those after it each describe one column and leave the member to the caller, so
// the name, label and flags are not tied to one particular pointer. The address of the pointer is
// passed, not the pointer, because the field object is only bound when the description reaches
// AddFields.
TfwField TdcSalesHeader::SerieField(TfwSmallintField **member)
{
    return {.field = member, .name = "Serie", .label = "Serie", .items = SeriesItems()};
}

TfwField TdcSalesHeader::FechaField(TfwDateTimeField **member)
{
    // The one column of the shared header list marked as required; the others may be left blank as
    // far as this list is concerned.
    return {.field = member, .name = "Fecha", .label = "Fecha", .required = true};
}

TfwField TdcSalesHeader::NIFField(TfwStringField **member)
{
    return {.field = member, .name = "NIF", .label = "NIF", .upper = true};
}

TfwField TdcSalesHeader::TipoNIFField(TfwSmallintField **member)
{
    return {.field = member, .name = "TipoNIF", .label = "Tipo NIF"};
}

TfwField TdcSalesHeader::CentralComprasField(TfwStringField **member)
{
    // The flags code and emptyIsNull go together on columns that hold an optional code. Code that
    // tests such a value should treat null and blank alike, as the line methods below do by
    // trimming the text of Producto.
    return {.field = member, .name = "CentralCompras", .label = "Central Compras", .code = true, .emptyIsNull = true};
}

TfwField TdcSalesHeader::PuntoOperacionalField(TfwStringField **member)
{
    return {
        .field = member, .name = "PuntoOperacional", .label = "Punto Operacional", .code = true, .emptyIsNull = true};
}

TfwField TdcSalesHeader::CtaPagoField(TfwStringField **member)
{
    return {.field = member, .name = "CtaPago", .label = "Cuenta de Pago", .code = true, .emptyIsNull = true};
}

TfwField TdcSalesHeader::RegimenIVAField(TfwSmallintField **member)
{
    return {.field = member, .name = "RegimenIVA", .label = "Régimen IVA", .items = VATRegimeItems()};
}

TfwField TdcSalesHeader::TipoIRPFField(TfwStringField **member)
{
    return {.field = member, .name = "TipoIRPF", .label = "Tipo IRPF", .code = true, .emptyIsNull = true};
}

TfwField TdcSalesHeader::CotizacionField(TfwFloatField **member)
{
    // ExchangeRate reads this column and takes a null or a 0 as 1, so read the rate through it and
    // not from the field.
    return {.field = member, .name = "Cotizacion", .label = "Cotización"};
}

TfwField TdcSalesHeader::MonedaDecimalesField(TfwSmallintField **member)
{
    // Decimals reads this column, with 2 for a null. The value belongs to the document, so two
    // documents of one company can round differently.
    return {.field = member, .name = "MonedaDecimales", .label = "Decimales"};
}

TfwField TdcSalesHeader::ComentarioField(TfwStringField **member)
{
    return {.field = member, .name = "Comentario", .label = "Comentario"};
}

TfwField TdcSalesHeader::FechaCreadoField(TfwDateTimeField **member)
{
    // The restriction does not stop the program: SharedNewRecord still sets the value when the
    // record is created.
    return {.field = member, .name = "FechaCreado", .label = "Fecha Creado", .edit = TfwEditRestriction::Never};
}

TfwField TdcSalesHeader::FechaActualizadoField(TfwDateTimeField **member)
{
    // Also set by the program, in SharedNewRecord and again in DataBeforePost, which replaces
    // whatever was there unless KeepChangeTime is set.
    return {
        .field = member, .name = "FechaActualizado", .label = "Fecha Actualizado", .edit = TfwEditRestriction::Never};
}

TfwField TdcSalesHeader::OperadorField(TfwSmallintField **member)
{
    // Filled in DataBeforePost with the current user, so after a normal post it names whoever
    // saved the document last and not who created it.
    return {.field = member, .name = "Operador", .label = "Operador", .edit = TfwEditRestriction::Never};
}

void TdcSalesHeader::DefineSharedFields()
{
    // The prefixes separate the parties: Ven columns describe the customer, Env columns the
    // delivery address, and FraCliente is the customer invoiced. Estado is not in this list
    // although SharedNewRecord writes it, so it has to be bound as well before that method runs. A
    // column's name must match the database, while its label is only what the user reads.
    AddFields({
        SerieField(&Serie),
        FechaField(&Fecha),
        {.field = &Conforme, .name = "Conforme", .label = "Conforme", .boolean = true},
        {.field = &Centro,
            .name = "Centro",
            .label = "Centro",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluCentros"},
        {.field = &Almacen,
            .name = "Almacen",
            .label = "Almacén",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluAlmacenes"},
        {.field = &VenCliente, .name = "VenCliente", .label = "Cliente", .window = "TkvVE010"},
        {.field = &FraCliente, .name = "FraCliente", .label = "Cliente Factura", .window = "TkvVE010"},
        {.field = &VenNombre, .name = "VenNombre", .label = "Nombre"},
        {.field = &VenDirec1, .name = "VenDirec1", .label = "Dirección"},
        {.field = &VenDirec2, .name = "VenDirec2", .label = "Dirección 2"},
        {.field = &VenPoblacion, .name = "VenPoblacion", .label = "Población"},
        {.field = &VenCPostal, .name = "VenCPostal", .label = "C. Postal"},
        {.field = &VenEstado, .name = "VenEstado", .label = "Provincia"},
        {.field = &VenPais,
            .name = "VenPais",
            .label = "País",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluPaises"},
        {.field = &VenResponsable, .name = "VenResponsable", .label = "Responsable"},
        {.field = &VenTelefono, .name = "VenTelefono", .label = "Teléfono"},
        NIFField(&NIF),
        TipoNIFField(&TipoNIF),
        {.field = &EnvCodigo, .name = "EnvCodigo", .label = "Dirección Envío", .code = true, .emptyIsNull = true},
        {.field = &EnvNombre, .name = "EnvNombre", .label = "Nombre Envío"},
        {.field = &EnvDirec1, .name = "EnvDirec1", .label = "Dirección Envío"},
        {.field = &EnvDirec2, .name = "EnvDirec2", .label = "Dirección Envío 2"},
        {.field = &EnvPoblacion, .name = "EnvPoblacion", .label = "Población Envío"},
        {.field = &EnvCPostal, .name = "EnvCPostal", .label = "C. Postal Envío"},
        {.field = &EnvEstado, .name = "EnvEstado", .label = "Provincia Envío"},
        {.field = &EnvPais,
            .name = "EnvPais",
            .label = "País Envío",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluPaises"},
        {.field = &EnvResponsable, .name = "EnvResponsable", .label = "Responsable Envío"},
        {.field = &SuReferencia, .name = "SuReferencia", .label = "Su Referencia"},
        {.field = &OrigenNumDoc, .name = "OrigenNumDoc", .label = "Origen Nº Documento"},
        {.field = &Departamento, .name = "Departamento", .label = "Departamento"},
        CentralComprasField(&CentralCompras),
        PuntoOperacionalField(&PuntoOperacional),
        {.field = &Proyecto,
            .name = "Proyecto",
            .label = "Proyecto",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluProyectos"},
        {.field = &Ruta, .name = "Ruta", .label = "Ruta", .code = true, .emptyIsNull = true},
        {.field = &Zona, .name = "Zona", .label = "Zona", .code = true, .emptyIsNull = true},
        {.field = &Transportista, .name = "Transportista", .label = "Transportista", .code = true, .emptyIsNull = true},
        {.field = &Portes, .name = "Portes", .label = "Portes", .code = true, .emptyIsNull = true},
        {.field = &HorarioReparto, .name = "HorarioReparto", .label = "Horario Reparto"},
        {.field = &IncotermsCodigo, .name = "IncotermsCodigo", .label = "Incoterms", .code = true, .emptyIsNull = true},
        {.field = &IncotermsPoblacion, .name = "IncotermsPoblacion", .label = "Incoterms Población"},
        {.field = &IntrastatNaturaleza,
            .name = "IntrastatNaturaleza",
            .label = "Intrastat Naturaleza",
            .code = true,
            .emptyIsNull = true},
        {.field = &IntrastatModoTransporte,
            .name = "IntrastatModoTransporte",
            .label = "Intrastat Modo Transporte",
            .code = true,
            .emptyIsNull = true},
        {.field = &IntrastatPuerto,
            .name = "IntrastatPuerto",
            .label = "Intrastat Puerto",
            .code = true,
            .emptyIsNull = true},
        {.field = &FormaPago,
            .name = "FormaPago",
            .label = "Forma de Pago",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluFormasPago"},
        CtaPagoField(&CtaPago),
        {.field = &NumeroCuenta, .name = "NumeroCuenta", .label = "Número Cuenta"},
        {.field = &Swift, .name = "Swift", .label = "Swift"},
        {.field = &SEPA_TipoMandato, .name = "SEPA_TipoMandato", .label = "SEPA Tipo Mandato"},
        {.field = &SEPA_ReferenciaMandato, .name = "SEPA_ReferenciaMandato", .label = "SEPA Referencia Mandato"},
        {.field = &SEPA_FechaFirmaMandato, .name = "SEPA_FechaFirmaMandato", .label = "SEPA Fecha Firma Mandato"},
        {.field = &SEPA_Sufijo, .name = "SEPA_Sufijo", .label = "SEPA Sufijo"},
        RegimenIVAField(&RegimenIVA),
        TipoIRPFField(&TipoIRPF),
        {.field = &TipoFra, .name = "TipoFra", .label = "Facturación", .items = InvoicingPeriodItems()},
        {.field = &AgrupaAlbaranes,
            .name = "AgrupaAlbaranes",
            .label = "Agrupa Albaranes",
            .items = GroupDeliveryNotesItems()},
        {.field = &TipoCarnetManipulador, .name = "TipoCarnetManipulador", .label = "Tipo Carnet Manipulador"},
        {.field = &NoCarnetManipulador, .name = "NoCarnetManipulador", .label = "Nº Carnet Manipulador"},
        {.field = &Tarifa,
            .name = "Tarifa",
            .label = "Tarifa",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluTarifas"},
        {.field = &DtoCliente, .name = "DtoCliente", .label = "Dto. Cliente"},
        {.field = &GrupoContable,
            .name = "GrupoContable",
            .label = "Grupo Contable",
            .code = true,
            .emptyIsNull = true},
        {.field = &Vendedor,
            .name = "Vendedor",
            .label = "Vendedor",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluVendedores"},
        {.field = &GrupoComision,
            .name = "GrupoComision",
            .label = "Grupo Comisión",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluComisionesGrupos"},
        {.field = &ModalidadComision,
            .name = "ModalidadComision",
            .label = "Modalidad Comisión",
            .items = CommissionModeItems()},
        {.field = &PermiteDtoCant, .name = "PermiteDtoCant", .label = "Permite Dto. Cantidad", .boolean = true},
        {.field = &Moneda,
            .name = "Moneda",
            .label = "Moneda",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluMonedas"},
        CotizacionField(&Cotizacion),
        MonedaDecimalesField(&MonedaDecimales),
        {.field = &PreciosConIVAIncluido,
            .name = "PreciosConIVAIncluido",
            .label = "Precios con IVA Incluido",
            .boolean = true},
        {.field = &RecargoEnergetico, .name = "RecargoEnergetico", .label = "Recargo Energético"},
        {.field = &AplicarIPV, .name = "AplicarIPV", .label = "Aplicar IPV", .boolean = true},
        {.field = &ReciboACuenta, .name = "ReciboACuenta", .label = "Recibo a Cuenta"},
        ComentarioField(&Comentario),
        {.field = &LibreClave1, .name = "LibreClave1", .label = "Libre Clave 1"},
        {.field = &LibreClave2, .name = "LibreClave2", .label = "Libre Clave 2"},
        {.field = &LibreTexto1, .name = "LibreTexto1", .label = "Libre Texto 1"},
        {.field = &LibreTexto2, .name = "LibreTexto2", .label = "Libre Texto 2"},
        {.field = &LibreFecha1, .name = "LibreFecha1", .label = "Libre Fecha 1"},
        {.field = &LibreEntero1, .name = "LibreEntero1", .label = "Libre Entero 1"},
        {.field = &LibreNumerico1, .name = "LibreNumerico1", .label = "Libre Numérico 1"},
        FechaCreadoField(&FechaCreado),
        FechaActualizadoField(&FechaActualizado),
        OperadorField(&Operador),
    });
}

void TdcSalesHeader::SharedNewRecord()
{
    // The clock is read once, so FechaCreado and FechaActualizado start out exactly equal and the
    // document date cannot fall on another day when the record is created around midnight.
    const QDateTime now = QDateTime::currentDateTime();
    Serie->setAsInteger(1);
    // The time is cut off: a document created at 14:35 is dated 00:00 of that day, so dates
    // compare by day.
    Fecha->setValue(QDateTime(now.date(), QTime(0, 0)));
    FechaCreado->setValue(now);
    FechaActualizado->setValue(now);
    // 0 is the state in which the document can still be edited; SalesCardCommandStates enables the
    // editing commands on it.
    Estado->setAsInteger(0);
    Conforme->setAsInteger(1);
    PermiteDtoCant->setAsInteger(1);
    // A rate of 1 leaves amounts unchanged until another currency brings its own.
    Cotizacion->setAsFloat(1);
    // Copied into the record, so Decimals() goes on answering with this value if the company's
    // setting changes later.
    MonedaDecimales->setAsInteger(CompanySettings(*this)->Decimales);
}

void TdcSalesHeader::DataBeforePost()
{
    // The inherited step goes first: if it raises, the change time and the operator are left as
    // they were.
    TfwDataComponent::DataBeforePost();
    // With the flag set the operator is kept too, not just the time, so such a post leaves no
    // trace of itself in either column.
    if (KeepChangeTime)
        return;
    // Runs on every post, for new and changed records alike, so the time set in SharedNewRecord is
    // replaced when the record is first saved.
    FechaActualizado->setValue(QDateTime::currentDateTime());
    Operador->setAsInteger(CurrentUserId);
}

// ---- TdcSalesLine

void TdcSalesLine::DefineSharedFields()
{
    // Numero and Linea together place the line in its document, which is why both are required.
    // The fields are added in three steps because the product columns in the middle come from
    // calls of their own.
    AddFields({
        {.field = &Numero, .name = "Numero", .label = "Número", .required = true},
        {.field = &Linea, .name = "Linea", .label = "Línea", .required = true},
        ProductField(),
        {.field = &Descripcion, .name = "Descripcion", .label = "Descripción"},
        {.field = &CodigoClienteProducto, .name = "CodigoClienteProducto", .label = "Ref. Cliente"},
        {.field = &CodEAN, .name = "CodEAN", .label = "Código EAN"},
    });
    // Takes the company's settings, so they have to be available when the fields are defined and
    // not only when a line is calculated.
    AddProductLineFields(*CompanySettings(*this));
    // Some of these columns are results. Importe, ImporteConIVA, ImporteDtos, ImporteDL,
    // ImporteCoste and Margen are overwritten by CalculateAmounts and ImporteRecargo by
    // CalculateSurcharge, so a value put there by hand lasts only until the next calculation. The
    // price, quantity and discount columns are what those methods read.
    AddFields({
        {.field = &DimVariantes, .name = "DimVariantes"},
        {.field = &CantPorUnidadMedida, .name = "CantPorUnidadMedida", .label = "Cant. por Und. Medida"},
        {.field = &CantPorEnvase, .name = "CantPorEnvase", .label = "Cant. por Envase"},
        {.field = &Envases, .name = "Envases", .label = "Envases"},
        {.field = &Unidades, .name = "Unidades", .label = "Unidades"},
        {.field = &Cantidad, .name = "Cantidad", .label = "Cantidad"},
        {.field = &CantAFacturar, .name = "CantAFacturar", .label = "Cant. a Facturar"},
        {.field = &FacturacionPor, .name = "FacturacionPor", .label = "Facturación por"},
        {.field = &MedidaAncho, .name = "MedidaAncho", .label = "Medida Ancho"},
        {.field = &MedidaAlto, .name = "MedidaAlto", .label = "Medida Alto"},
        {.field = &ManufacturaAncho, .name = "ManufacturaAncho", .label = "Manufactura Ancho"},
        {.field = &ManufacturaAlto, .name = "ManufacturaAlto", .label = "Manufactura Alto"},
        {.field = &IVA, .name = "IVA", .label = "% IVA"},
        {.field = &RE, .name = "RE", .label = "% R.E."},
        {.field = &IPV, .name = "IPV", .label = "IPV"},
        {.field = &GrupoContable,
            .name = "GrupoContable",
            .label = "Grupo Contable",
            .code = true,
            .emptyIsNull = true},
        {.field = &PrecioVenta, .name = "PrecioVenta", .label = "Precio"},
        {.field = &PrecioVentaConIVA, .name = "PrecioVentaConIVA", .label = "Precio con IVA"},
        {.field = &DtoLinea1, .name = "DtoLinea1", .label = "% Dto. 1"},
        {.field = &DtoLinea2, .name = "DtoLinea2", .label = "% Dto. 2"},
        {.field = &DtoLinea3, .name = "DtoLinea3", .label = "% Dto. 3"},
        {.field = &DtoCantidad, .name = "DtoCantidad", .label = "% Dto. Cantidad"},
        {.field = &DtoCliente, .name = "DtoCliente", .label = "% Dto. Cliente"},
        {.field = &PrecioNetoDL, .name = "PrecioNetoDL", .label = "Precio Neto"},
        {.field = &PrecioCosteDL, .name = "PrecioCosteDL", .label = "Precio Coste"},
        {.field = &PrecioCosteManualDL, .name = "PrecioCosteManualDL", .label = "Precio Coste Manual"},
        {.field = &Margen, .name = "Margen", .label = "% Margen"},
        {.field = &Comision, .name = "Comision", .label = "% Comisión"},
        {.field = &Importe, .name = "Importe", .label = "Importe"},
        {.field = &ImporteConIVA, .name = "ImporteConIVA", .label = "Importe con IVA"},
        {.field = &ImporteDtos, .name = "ImporteDtos", .label = "Importe Dtos."},
        {.field = &ImporteDL, .name = "ImporteDL", .label = "Importe DL"},
        {.field = &ImporteCoste, .name = "ImporteCoste", .label = "Importe Coste"},
        {.field = &ImporteRecargo, .name = "ImporteRecargo", .label = "Importe Recargo"},
        {.field = &ImporteSuplidos, .name = "ImporteSuplidos", .label = "Suplidos"},
        {.field = &CodPromocion, .name = "CodPromocion", .label = "Promoción", .window = "TkvVE081"},
        {.field = &PesoBruto, .name = "PesoBruto", .label = "Peso Bruto"},
        {.field = &PesoNeto, .name = "PesoNeto", .label = "Peso Neto"},
        {.field = &Volumen, .name = "Volumen", .label = "Volumen"},
        {.field = &Fitosanitario, .name = "Fitosanitario", .label = "Fitosanitario", .boolean = true},
        {.field = &IntrastatCodigoNC, .name = "IntrastatCodigoNC", .label = "Intrastat Código NC"},
        {.field = &IntrastatPaisOrigen, .name = "IntrastatPaisOrigen", .label = "Intrastat País Origen"},
        {.field = &IntrastatMasaNeta, .name = "IntrastatMasaNeta", .label = "Intrastat Masa Neta"},
        {.field = &IntrastatUnidadSuplementaria,
            .name = "IntrastatUnidadSuplementaria",
            .label = "Intrastat Unidad Suplementaria"},
        {.field = &IntrastatImporteFacturado,
            .name = "IntrastatImporteFacturado",
            .label = "Intrastat Importe Facturado"},
        {.field = &IntrastatValorEstadistico,
            .name = "IntrastatValorEstadistico",
            .label = "Intrastat Valor Estadístico"},
        {.field = &LibreClave1, .name = "LibreClave1", .label = "Libre Clave 1"},
        {.field = &LibreClave2, .name = "LibreClave2", .label = "Libre Clave 2"},
        {.field = &LibreTexto1, .name = "LibreTexto1", .label = "Libre Texto 1"},
        {.field = &LibreFecha1, .name = "LibreFecha1", .label = "Libre Fecha 1"},
        {.field = &LibreEntero1, .name = "LibreEntero1", .label = "Libre Entero 1"},
        {.field = &LibreNumerico1, .name = "LibreNumerico1", .label = "Libre Numérico 1"},
    });
}

void TdcSalesLine::SharedNewRecord()
{
    // UnidadesFromCantidad hands this value on and replaces a null by 0, so a new line starts with
    // one unit per package instead of none.
    CantPorEnvase->setAsFloat(1);
    DimVariantes->setAsInteger(0);
}

// Collects the line and header values into a plain structure, has CalculateSalesLine do the
// arithmetic and writes the results back, so the calculation itself never touches the record.
// Quantities, discounts and both prices must be up to date beforehand, since the price with VAT is
// read as stored and not derived here.
void TdcSalesLine::CalculateAmounts(const TdcSalesHeader &cab)
{
    // Taken once and used twice, in the input and for ImporteCoste, so the margin and the stored
    // cost rest on the same figure.
    const Currency cost = GetCost();
    // Two quantities go in. The cost comes from Cantidad through GetCost, while CantAFacturar is
    // passed separately as the quantity to invoice: with 10 and 8 in them, the cost still covers
    // 10. The discounts are told apart by position, so the order of the list must be kept: three
    // of the line, then quantity, then customer.
    const documents::SalesLineInput in {
        .decimals = cab.Decimals(),
        .exchangeRate = cab.ExchangeRate(),
        .marginKind = CompanySettings(*this)->TipoCalculoMArgen,
        .price = ValueOf(PrecioVenta),
        .priceWithVAT = ValueOf(PrecioVentaConIVA),
        .quantityToInvoice = ValueOf(CantAFacturar),
        .discounts
        = {ValueOf(DtoLinea1), ValueOf(DtoLinea2), ValueOf(DtoLinea3), ValueOf(DtoCantidad), ValueOf(DtoCliente)},
        .quantity = ValueOf(Cantidad),
        .units = ValueOf(Unidades),
        .hasUnitOfMeasure = !UnidadMedida->AsString().trimmed().isEmpty(),
        .unitsPerMeasure = ValueOf(CantPorUnidadMedida),
        .lineCost = cost,
    };
    const documents::SalesLineResult r = CalculateSalesLine(in);
    Importe->setAsCurrency(r.Importe);
    ImporteConIVA->setAsCurrency(r.ImporteConIVA);
    ImporteDtos->setAsCurrency(r.ImporteDtos);
    // The net price is optional in the result; when there is none, the value already in the record
    // stays instead of being cleared.
    if (r.PrecioNetoDL)
        PrecioNetoDL->setAsCurrency(*r.PrecioNetoDL);
    ImporteDL->setAsCurrency(r.ImporteDL);
    ImporteCoste->setAsCurrency(cost);
    Margen->setAsCurrency(r.Margen);
}

void TdcSalesLine::CalculateSurcharge(const TdcSalesHeader &cab)
{
    // Uses the line cost function with IPV in the place of the unit cost, then rounds to the
    // document's decimals. CalculateAmounts does not include this step, so a change of quantity or
    // IPV needs both calls. The quantity comes from SurchargeQuantity and not directly from
    // Cantidad.
    ImporteRecargo->setAsCurrency(
        RoundCurrency(cab.Decimals(), documents::SalesLineCost(SurchargeQuantity(), ValueOf(IPV))));
}

// Takes a price without taxes and stores both prices, but which of them is exact depends on the
// header. With 10.33, 21 % VAT, no other taxes and 2 decimals, a document with VAT included stores
// 12.50 and works back to about 10.3306 without taxes. Otherwise 10.33 is kept and the price with
// taxes is about 12.4993, unrounded.
void TdcSalesLine::SetPrecioVenta(const TdcSalesHeader &cab, Currency price)
{
    if (cab.PricesIncludeVAT()) {
        const Currency withTaxes
            = CalcPriceWithTaxesRounded(cab.Decimals(), price, ValueOf(IVA), ValueOf(RE), ValueOf(IPV));
        // Has to be stored before CalcPrecioSinIVA, which reads it from the record. PrecioVenta
        // can therefore end up slightly different from the price passed in.
        PrecioVentaConIVA->setAsCurrency(withTaxes);
        CalcPrecioSinIVA();
        return;
    }
    PrecioVenta->setAsCurrency(price);
    UpdatePriceWithTaxes();
}

// Leaves PrecioVenta as the reference and derives the other price from it. The tax rates are read
// from the record, so it has to be called again after one of them changes as well as after a
// change of price.
void TdcSalesLine::UpdatePriceWithTaxes()
{
    PrecioVentaConIVA->setAsCurrency(CalcPriceWithTaxes(ValueOf(PrecioVenta), ValueOf(IVA), ValueOf(RE), ValueOf(IPV)));
}

// The opposite direction: here PrecioVentaConIVA is the reference and PrecioVenta is overwritten.
// Calling the wrong one of the two after an edit would discard the price just entered.
void TdcSalesLine::CalcPrecioSinIVA()
{
    PrecioVenta->setAsCurrency(
        CalcPriceWithoutTaxes(ValueOf(PrecioVentaConIVA), ValueOf(IVA), ValueOf(RE), ValueOf(IPV)));
}

Currency TdcSalesLine::GetCost() const
{
    // A code of blanks counts as no product. Lines without a product have no product cost to use,
    // so theirs comes from PrecioCosteManualDL; on a product line that manual cost is ignored.
    const bool hasProduct = !Producto->AsString().trimmed().isEmpty();
    return documents::SalesLineCost(ValueOf(Cantidad), ValueOf(hasProduct ? PrecioCosteDL : PrecioCosteManualDL));
}

// Classifies the line by what is filled in: 0 has a product, 2 has a quantity but no product, 1 is
// text only and 3 is blank. The order of the tests decides mixed cases: a line described as
// "Transporte" is 2 with quantity 1 and 1 with quantity 0, and a product line stays 0 even without
// a quantity.
int TdcSalesLine::LineKind() const
{
    if (!Producto->AsString().trimmed().isEmpty())
        return 0;
    // Compares the stored integer, so a negative quantity or the smallest fraction counts as
    // filled in too.
    if (ValueOf(Cantidad).raw() != 0)
        return 2;
    return Descripcion->AsString().trimmed().isEmpty() ? 3 : 1;
}

// Only returns the units that go with the present quantity; the caller has to store them in
// Unidades. A null CantPorEnvase is passed on as 0, unlike the 1 a new line starts with.
Currency TdcSalesLine::UnidadesFromCantidad() const
{
    return CalcUnidadesFromCantidad(UnidadMedida->AsString(), ValueOf(Unidades), ValueOf(Cantidad),
        ValueOf(CantPorUnidadMedida), CantPorEnvase->IsNull() ? 0 : CantPorEnvase->AsFloat());
}

Currency TdcSalesLine::CantidadFromUnidades() const
{
    // A null FacturacionPor counts as 0, the case in which the units determine the quantity.
    const int billing = FacturacionPor->IsNull() ? 0 : FacturacionPor->AsInteger();
    // From 1 upwards the quantity does not follow the units, so the present one is returned
    // unchanged and a caller can store the result without checking the case first.
    if (billing >= 1)
        return ValueOf(Cantidad);
    return CalcCantidadFromUnidades(
        UnidadMedida->AsString(), ValueOf(Unidades), ValueOf(Cantidad), ValueOf(CantPorUnidadMedida));
}

// ---- TdcSalesKitComponent

void TdcSalesKitComponent::DefineSharedFields()
{
    // A component is placed by three required numbers: the document, the line the kit is on, and
    // its own position within that line. It has its own cost, price and discounts but no tax
    // columns, so its amount is worked out without VAT.
    AddFields({
        {.field = &Numero, .name = "Numero", .label = "Número", .required = true},
        {.field = &Linea, .name = "Linea", .label = "Línea", .required = true},
        {.field = &LineaComponente, .name = "LineaComponente", .label = "Línea Componente", .required = true},
        {.field = &Producto,
            .name = "Producto",
            .label = "Producto",
            .code = true,
            .emptyIsNull = true,
            .lookup = "TluProductos"},
        {.field = &Descripcion, .name = "Descripcion", .label = "Descripción"},
        {.field = &Atributo1, .name = "Atributo1", .label = "Atributo 1"},
        {.field = &Atributo2, .name = "Atributo2", .label = "Atributo 2"},
        {.field = &Atributo3, .name = "Atributo3", .label = "Atributo 3"},
        {.field = &Atributo4, .name = "Atributo4", .label = "Atributo 4"},
        {.field = &UnidadMedida, .name = "UnidadMedida", .label = "Unidad Medida", .code = true, .emptyIsNull = true},
        {.field = &Cantidad, .name = "Cantidad", .label = "Cantidad"},
        {.field = &PrecioCoste, .name = "PrecioCoste", .label = "Precio Coste"},
        {.field = &PrecioVenta, .name = "PrecioVenta", .label = "Precio"},
        {.field = &Dto, .name = "Dto", .label = "% Dto."},
        {.field = &Dto2, .name = "Dto2", .label = "% Dto. 2"},
        {.field = &Dto3, .name = "Dto3", .label = "% Dto. 3"},
        {.field = &Importe, .name = "Importe", .label = "Importe"},
        {.field = &AccesoRestringido, .name = "AccesoRestringido", .label = "Acceso Restringido", .boolean = true},
        {.field = &Imprimir, .name = "Imprimir", .label = "Imprimir", .boolean = true},
        {.field = &Explosionar, .name = "Explosionar", .label = "Explosionar", .boolean = true},
        {.field = &PesoBruto, .name = "PesoBruto", .label = "Peso Bruto"},
        {.field = &Volumen, .name = "Volumen", .label = "Volumen"},
        {.field = &PesoNeto, .name = "PesoNeto", .label = "Peso Neto"},
        {.field = &Comentario, .name = "Comentario", .label = "Comentario"},
    });
}

void TdcSalesKitComponent::DataNewRecord()
{
    TfwDataComponent::DataNewRecord();
    // Set to zero instead of being left null. Cantidad, the weights and the volume are not in this
    // list and keep what the inherited step gave them.
    for (TfwBCDField *f : {PrecioCoste, PrecioVenta, Dto, Dto2, Dto3, Importe})
        f->setAsCurrency(Currency());
    // A new component is printed, is not exploded and has no restricted access until someone
    // changes it.
    Imprimir->setAsInteger(1);
    Explosionar->setAsInteger(0);
    AccesoRestringido->setAsInteger(0);
}

// Works from the component alone: no header is passed in, so the decimals are the company's and
// not the document's. The quantity, the price and the three discounts must be set before: 2 at
// 50.00 with a Dto of 10 and the other two at 0 give 90.00. Nothing calls it from here when one of
// them changes, so the caller has to.
void TdcSalesKitComponent::CalculateAmount()
{
    Importe->setAsCurrency(LineAmount(CompanySettings(*this)->Decimales, {ValueOf(Dto), ValueOf(Dto2), ValueOf(Dto3)},
        ValueOf(Cantidad).toDouble(), ValueOf(PrecioVenta), Currency(), 0, 0));
}

} // namespace talvo::sales
