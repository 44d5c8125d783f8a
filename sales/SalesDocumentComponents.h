#pragma once

#include "documents/DocumentLines.h"
#include "framework/data/fwDataComponent.h"
#include "platform/core/Currency.h"

// What the headers and lines of quotes, orders and delivery notes share:
// their common columns, the stamps of a header, and the price and amount
// rules of a line against its header. The fillers and the document
// controllers work on these bases, whichever table is behind.
namespace talvo::sales {

class TdcSalesHeader : public TfwDataComponent {
    Q_OBJECT
public:
    TfwStringField *Numero = nullptr;
    TfwSmallintField *Serie = nullptr;
    TfwDateTimeField *Fecha = nullptr;
    TfwSmallintField *Estado = nullptr;
    TfwSmallintField *Conforme = nullptr;
    TfwStringField *Centro = nullptr;
    TfwStringField *Almacen = nullptr;
    TfwIntegerField *VenCliente = nullptr;
    TfwIntegerField *FraCliente = nullptr;
    TfwStringField *VenNombre = nullptr;
    TfwStringField *VenDirec1 = nullptr;
    TfwStringField *VenDirec2 = nullptr;
    TfwStringField *VenPoblacion = nullptr;
    TfwStringField *VenCPostal = nullptr;
    TfwStringField *VenEstado = nullptr;
    TfwStringField *VenPais = nullptr;
    TfwStringField *VenResponsable = nullptr;
    TfwStringField *VenTelefono = nullptr;
    TfwStringField *NIF = nullptr;
    TfwSmallintField *TipoNIF = nullptr;
    TfwStringField *EnvCodigo = nullptr;
    TfwStringField *EnvNombre = nullptr;
    TfwStringField *EnvDirec1 = nullptr;
    TfwStringField *EnvDirec2 = nullptr;
    TfwStringField *EnvPoblacion = nullptr;
    TfwStringField *EnvCPostal = nullptr;
    TfwStringField *EnvEstado = nullptr;
    TfwStringField *EnvPais = nullptr;
    TfwStringField *EnvResponsable = nullptr;
    TfwStringField *SuReferencia = nullptr;
    // The document's number on the device it was taken on ("001-000123").
    TfwStringField *OrigenNumDoc = nullptr;
    TfwStringField *Departamento = nullptr;
    TfwStringField *CentralCompras = nullptr;
    TfwStringField *PuntoOperacional = nullptr;
    TfwStringField *Proyecto = nullptr;
    TfwStringField *Ruta = nullptr;
    TfwStringField *Zona = nullptr;
    TfwStringField *Transportista = nullptr;
    TfwStringField *Portes = nullptr;
    TfwStringField *HorarioReparto = nullptr;
    TfwStringField *IncotermsCodigo = nullptr;
    TfwStringField *IncotermsPoblacion = nullptr;
    TfwStringField *IntrastatNaturaleza = nullptr;
    TfwStringField *IntrastatModoTransporte = nullptr;
    TfwStringField *IntrastatPuerto = nullptr;
    TfwStringField *FormaPago = nullptr;
    TfwStringField *CtaPago = nullptr;
    TfwStringField *NumeroCuenta = nullptr;
    TfwStringField *Swift = nullptr;
    TfwSmallintField *SEPA_TipoMandato = nullptr;
    TfwStringField *SEPA_ReferenciaMandato = nullptr;
    TfwDateTimeField *SEPA_FechaFirmaMandato = nullptr;
    TfwStringField *SEPA_Sufijo = nullptr;
    TfwSmallintField *RegimenIVA = nullptr;
    TfwStringField *TipoIRPF = nullptr;
    TfwSmallintField *TipoFra = nullptr;
    TfwSmallintField *AgrupaAlbaranes = nullptr;
    TfwSmallintField *TipoCarnetManipulador = nullptr;
    TfwStringField *NoCarnetManipulador = nullptr;
    TfwStringField *Tarifa = nullptr;
    TfwBCDField *DtoCliente = nullptr;
    TfwStringField *GrupoContable = nullptr;
    TfwStringField *Vendedor = nullptr;
    TfwStringField *GrupoComision = nullptr;
    TfwSmallintField *ModalidadComision = nullptr;
    TfwSmallintField *PermiteDtoCant = nullptr;
    TfwStringField *Moneda = nullptr;
    TfwFloatField *Cotizacion = nullptr;
    TfwSmallintField *MonedaDecimales = nullptr;
    TfwSmallintField *PreciosConIVAIncluido = nullptr;
    TfwFloatField *RecargoEnergetico = nullptr;
    TfwSmallintField *AplicarIPV = nullptr;
    TfwBCDField *ReciboACuenta = nullptr;
    TfwStringField *Comentario = nullptr;
    TfwStringField *LibreClave1 = nullptr;
    TfwStringField *LibreClave2 = nullptr;
    TfwStringField *LibreTexto1 = nullptr;
    TfwStringField *LibreTexto2 = nullptr;
    TfwDateTimeField *LibreFecha1 = nullptr;
    TfwIntegerField *LibreEntero1 = nullptr;
    TfwBCDField *LibreNumerico1 = nullptr;
    TfwDateTimeField *FechaCreado = nullptr;
    TfwDateTimeField *FechaActualizado = nullptr;
    TfwSmallintField *Operador = nullptr;

    // On: a post leaves FechaActualizado and Operador as they are (copies and
    // imports keep the source's).
    bool KeepChangeTime = false;

    // The document's rounding decimals (MonedaDecimales; 2 when unset), its
    // exchange rate (Cotizacion; 0 or unset count as 1) and whether its
    // prices include VAT.
    int Decimals() const;
    double ExchangeRate() const;
    bool PricesIncludeVAT() const;

    // The rows of the columns the invoice declares as the headers do, for
    // the member of whichever component fills them.
    static TfwField SerieField(TfwSmallintField **member);
    static TfwField FechaField(TfwDateTimeField **member);
    static TfwField NIFField(TfwStringField **member);
    static TfwField TipoNIFField(TfwSmallintField **member);
    static TfwField CentralComprasField(TfwStringField **member);
    static TfwField PuntoOperacionalField(TfwStringField **member);
    static TfwField CtaPagoField(TfwStringField **member);
    static TfwField RegimenIVAField(TfwSmallintField **member);
    static TfwField TipoIRPFField(TfwStringField **member);
    static TfwField CotizacionField(TfwFloatField **member);
    static TfwField MonedaDecimalesField(TfwSmallintField **member);
    static TfwField ComentarioField(TfwStringField **member);
    static TfwField FechaCreadoField(TfwDateTimeField **member);
    static TfwField FechaActualizadoField(TfwDateTimeField **member);
    static TfwField OperadorField(TfwSmallintField **member);

protected:
    explicit TdcSalesHeader(QObject *owner)
        : TfwDataComponent(owner)
    {
    }
    // The shared columns, after the table's own key columns.
    void DefineSharedFields();
    // Serie 1, Fecha today, FechaCreado and FechaActualizado now, Conforme 1,
    // PermiteDtoCant 1, Cotizacion 1, the company's decimals.
    void SharedNewRecord();
    void DataBeforePost() override;
};

class TdcSalesLine : public documents::TdcProductLine {
    Q_OBJECT
public:
    TfwStringField *Numero = nullptr;
    TfwIntegerField *Linea = nullptr;
    TfwStringField *Descripcion = nullptr;
    TfwStringField *CodigoClienteProducto = nullptr;
    TfwStringField *CodEAN = nullptr;
    TfwSmallintField *DimVariantes = nullptr;
    TfwBCDField *CantPorUnidadMedida = nullptr;
    TfwFloatField *CantPorEnvase = nullptr;
    TfwFloatField *Envases = nullptr;
    TfwBCDField *Unidades = nullptr;
    TfwBCDField *Cantidad = nullptr;
    TfwBCDField *CantAFacturar = nullptr;
    TfwSmallintField *FacturacionPor = nullptr;
    TfwFloatField *MedidaAncho = nullptr;
    TfwFloatField *MedidaAlto = nullptr;
    TfwSmallintField *ManufacturaAncho = nullptr;
    TfwSmallintField *ManufacturaAlto = nullptr;
    TfwBCDField *IVA = nullptr;
    TfwBCDField *RE = nullptr;
    TfwBCDField *IPV = nullptr;
    TfwStringField *GrupoContable = nullptr;
    TfwBCDField *PrecioVenta = nullptr;
    TfwBCDField *PrecioVentaConIVA = nullptr;
    TfwBCDField *DtoLinea1 = nullptr;
    TfwBCDField *DtoLinea2 = nullptr;
    TfwBCDField *DtoLinea3 = nullptr;
    TfwBCDField *DtoCantidad = nullptr;
    TfwBCDField *DtoCliente = nullptr;
    TfwBCDField *PrecioNetoDL = nullptr;
    TfwBCDField *PrecioCosteDL = nullptr;
    TfwBCDField *PrecioCosteManualDL = nullptr;
    TfwBCDField *Margen = nullptr;
    TfwBCDField *Comision = nullptr;
    TfwBCDField *Importe = nullptr;
    TfwBCDField *ImporteConIVA = nullptr;
    TfwBCDField *ImporteDtos = nullptr;
    TfwBCDField *ImporteDL = nullptr;
    TfwBCDField *ImporteCoste = nullptr;
    TfwBCDField *ImporteRecargo = nullptr;
    TfwBCDField *ImporteSuplidos = nullptr;
    TfwStringField *CodPromocion = nullptr;
    TfwFloatField *PesoBruto = nullptr;
    TfwFloatField *PesoNeto = nullptr;
    TfwFloatField *Volumen = nullptr;
    TfwSmallintField *Fitosanitario = nullptr;
    TfwStringField *IntrastatCodigoNC = nullptr;
    TfwStringField *IntrastatPaisOrigen = nullptr;
    TfwFloatField *IntrastatMasaNeta = nullptr;
    TfwFloatField *IntrastatUnidadSuplementaria = nullptr;
    TfwBCDField *IntrastatImporteFacturado = nullptr;
    TfwBCDField *IntrastatValorEstadistico = nullptr;
    TfwStringField *LibreClave1 = nullptr;
    TfwStringField *LibreClave2 = nullptr;
    TfwStringField *LibreTexto1 = nullptr;
    TfwDateTimeField *LibreFecha1 = nullptr;
    TfwIntegerField *LibreEntero1 = nullptr;
    TfwBCDField *LibreNumerico1 = nullptr;

    // The line's amounts against its header: Importe, ImporteConIVA,
    // ImporteDtos, PrecioNetoDL, ImporteDL, ImporteCoste and Margen (by the
    // open company's TipoCalculoMArgen).
    void CalculateAmounts(const TdcSalesHeader &cab);
    // ImporteRecargo: IPV times the line's quantity (each table says which),
    // rounded to the header's decimals.
    void CalculateSurcharge(const TdcSalesHeader &cab);
    // With prices including VAT, the price with VAT is rounded to the
    // header's decimals and the price derived from it; otherwise the price is
    // stored and the price with VAT follows.
    void SetPrecioVenta(const TdcSalesHeader &cab, Currency price);
    // PrecioVentaConIVA := (PrecioVenta + IPV) x (100 + IVA + RE) / 100.
    void UpdatePriceWithTaxes();
    void CalcPrecioConIVA() { UpdatePriceWithTaxes(); }
    // PrecioVenta from PrecioVentaConIVA, IVA, RE and IPV.
    void CalcPrecioSinIVA();
    // Cantidad x PrecioCosteDL (PrecioCosteManualDL without product); 0 when
    // Cantidad is 0.
    Currency GetCost() const;
    // 0 product line; without product: 2 Cantidad not 0, 1 with a
    // description, 3 otherwise.
    int LineKind() const;
    // The quantities to deliver follow the ordered ones (quotes and orders;
    // a delivery note delivers what it holds).
    virtual void DeliverAsOrdered() { }
    // Conversions between the line's quantity and its base units.
    Currency UnidadesFromCantidad() const;
    Currency CantidadFromUnidades() const;

protected:
    explicit TdcSalesLine(QObject *owner)
        : TdcProductLine(owner)
    {
    }
    // The shared columns, after the table's own key columns (Numero and
    // Linea are added here).
    void DefineSharedFields();
    // CantPorEnvase 1, DimVariantes 0.
    void SharedNewRecord();
    // The quantity ImporteRecargo counts.
    virtual Currency SurchargeQuantity() const = 0;
};

// A kit component of a line (the line's key, then LineaComponente).
class TdcSalesKitComponent : public TfwDataComponent {
    Q_OBJECT
public:
    TfwStringField *Numero = nullptr;
    TfwIntegerField *Linea = nullptr;
    TfwIntegerField *LineaComponente = nullptr;
    TfwStringField *Producto = nullptr;
    TfwStringField *Descripcion = nullptr;
    TfwStringField *Atributo1 = nullptr;
    TfwStringField *Atributo2 = nullptr;
    TfwStringField *Atributo3 = nullptr;
    TfwStringField *Atributo4 = nullptr;
    TfwStringField *UnidadMedida = nullptr;
    TfwBCDField *Cantidad = nullptr;
    TfwBCDField *PrecioCoste = nullptr;
    TfwBCDField *PrecioVenta = nullptr;
    TfwBCDField *Dto = nullptr;
    TfwBCDField *Dto2 = nullptr;
    TfwBCDField *Dto3 = nullptr;
    TfwBCDField *Importe = nullptr;
    TfwSmallintField *AccesoRestringido = nullptr;
    TfwSmallintField *Imprimir = nullptr;
    TfwSmallintField *Explosionar = nullptr;
    TfwFloatField *PesoBruto = nullptr;
    TfwFloatField *Volumen = nullptr;
    TfwFloatField *PesoNeto = nullptr;
    TfwStringField *Comentario = nullptr;

    // Importe := Cantidad x PrecioVenta less Dto, Dto2 and Dto3 in turn,
    // rounded to the open company's decimals.
    void CalculateAmount();

protected:
    explicit TdcSalesKitComponent(QObject *owner)
        : TfwDataComponent(owner)
    {
    }
    // The shared columns after the table's own leading key columns (Numero,
    // Linea and LineaComponente are added here).
    void DefineSharedFields();
    // Prices, discounts and Importe 0, Imprimir 1, Explosionar 0,
    // AccesoRestringido 0.
    void DataNewRecord() override;
};

// A value of a field, null as 0.
using documents::ValueOf;
// An amount held in a variant (a column read by a query): a Currency, a
// text or a number; null is 0.
Currency CurrencyOfVariant(const QVariant &value);

} // namespace talvo::sales
