#pragma once

#include "documents/DocumentLines.h"
#include "framework/data/fwDataComponent.h"
#include "platform/core/Currency.h"

// What the headers and lines of purchase quotes, orders and delivery notes
// share: the columns their rules read, the stamps of a header and the amount
// rule and quantity checks of a line against its header.
namespace talvo::purchases {

// TipoDoc of DocumentosComprasCab.
enum PurchaseDocumentKind { pdkQuote = 1, pdkOrder = 2 };

// The value of a money or quantity field, 0 when null.
using documents::ValueOf;

class TdcPurchaseHeader : public TfwDataComponent {
    Q_OBJECT
public:
    TfwSmallintField *Serie = nullptr;
    TfwStringField *Numero = nullptr;
    TfwDateTimeField *Fecha = nullptr;
    TfwSmallintField *Estado = nullptr;
    TfwSmallintField *Conforme = nullptr;
    TfwStringField *Centro = nullptr;
    TfwIntegerField *ComProveedor = nullptr;
    TfwStringField *ComNombre = nullptr;
    TfwStringField *ComDirec1 = nullptr;
    TfwStringField *ComDirec2 = nullptr;
    TfwStringField *ComPoblacion = nullptr;
    TfwStringField *ComCPostal = nullptr;
    TfwStringField *ComEstado = nullptr;
    TfwStringField *ComPais = nullptr;
    TfwStringField *ComResponsable = nullptr;
    TfwStringField *ComTelefono = nullptr;
    TfwSmallintField *TipoNIF = nullptr;
    TfwStringField *NIF = nullptr;
    TfwStringField *NReferencia = nullptr;
    TfwStringField *Proyecto = nullptr;
    TfwIntegerField *FrarProveedor = nullptr;
    TfwStringField *EnvCodigo = nullptr;
    TfwStringField *EnvNombre = nullptr;
    TfwStringField *EnvDirec1 = nullptr;
    TfwStringField *EnvDirec2 = nullptr;
    TfwStringField *EnvPoblacion = nullptr;
    TfwStringField *EnvCPostal = nullptr;
    TfwStringField *EnvEstado = nullptr;
    TfwStringField *EnvPais = nullptr;
    TfwStringField *EnvResponsable = nullptr;
    TfwStringField *FormaPago = nullptr;
    TfwStringField *CtaPago = nullptr;
    TfwSmallintField *RegimenIVA = nullptr;
    TfwStringField *TipoIRPF = nullptr;
    TfwBCDField *DtoProveedor = nullptr;
    TfwStringField *GrupoContable = nullptr;
    TfwStringField *Comprador = nullptr;
    TfwStringField *Almacen = nullptr;
    TfwStringField *Transportista = nullptr;
    TfwStringField *Portes = nullptr;
    TfwSmallintField *AplicarIPV = nullptr;
    TfwStringField *IncotermsCodigo = nullptr;
    TfwStringField *IncotermsPoblacion = nullptr;
    TfwSmallintField *IntrastatDeclarar = nullptr;
    TfwStringField *IntrastatNaturaleza = nullptr;
    TfwStringField *IntrastatModoTransporte = nullptr;
    TfwStringField *IntrastatPuerto = nullptr;
    TfwStringField *Moneda = nullptr;
    TfwFloatField *Cotizacion = nullptr;
    TfwSmallintField *MonedaDecimales = nullptr;
    TfwStringField *Comentario = nullptr;
    TfwDateTimeField *FechaCreado = nullptr;
    TfwDateTimeField *FechaActualizado = nullptr;
    TfwSmallintField *Operador = nullptr;
    TfwStringField *LibreClave1 = nullptr;
    TfwStringField *LibreClave2 = nullptr;
    TfwStringField *LibreTexto1 = nullptr;
    TfwStringField *LibreTexto2 = nullptr;
    TfwDateTimeField *LibreFecha1 = nullptr;
    TfwIntegerField *LibreEntero1 = nullptr;
    TfwBCDField *LibreNumerico1 = nullptr;

    // While false, a post leaves FechaActualizado and Operador as they are.
    bool StampUpdates = true;

    // The document's rounding decimals (MonedaDecimales; 2 when unset) and
    // its exchange rate (Cotizacion; 0 or unset count as 1).
    int Decimals() const;
    double ExchangeRate() const;

    // The rows of the columns the invoice declares as the headers do, for
    // the member of whichever component fills them (TipoNIF, NIF, FormaPago,
    // RegimenIVA, TipoIRPF, Moneda and Operador).
    static TfwField TaxIdKindField(TfwSmallintField **member);
    static TfwField TaxIdField(TfwStringField **member);
    static TfwField PaymentMethodField(TfwStringField **member);
    static TfwField VATRegimeField(TfwSmallintField **member);
    static TfwField WithholdingField(TfwStringField **member);
    static TfwField CurrencyField(TfwStringField **member);
    static TfwField OperatorField(TfwSmallintField **member);
    // Proyecto, as headers and lines declare it.
    static TfwField ProjectField(TfwStringField **member);

protected:
    explicit TdcPurchaseHeader(QObject *owner)
        : TfwDataComponent(owner)
    {
    }
    // The columns the delivery note and the quote/order headers declare
    // alike, each table adding its own between them in the order it shows:
    // Serie, Fecha, Transportista and Comentario one by one; then runs of
    // several, each named by what it holds.
    TfwField SerieField();
    TfwField FechaField();
    TfwField TransportistaField();
    TfwField ComentarioField();
    // Conforme, Centro, the supplier (ComProveedor to ComTelefono), TipoNIF,
    // NIF, NReferencia and Proyecto.
    void AddSupplierFields();
    // FrarProveedor, the shipping address (EnvCodigo to EnvResponsable), the
    // payment, VAT and withholding terms, DtoProveedor, GrupoContable and
    // Comprador.
    void AddTermsFields(const TkvRegistroEmpresa &company);
    // Portes, AplicarIPV, the Incoterms and the Intrastat columns.
    void AddTradeFields();
    // Moneda, Cotizacion and MonedaDecimales.
    void AddCurrencyFields();
    // The stamps (FechaCreado, FechaActualizado, Operador) and the free
    // columns titled by the company's supplier settings.
    void AddStampAndFreeFields(const TkvRegistroEmpresa &company);
    // Serie 1, FechaCreado and FechaActualizado now, Conforme 1, Cotizacion 1,
    // the company's money decimals, IntrastatDeclarar 0, AplicarIPV 0.
    void SharedNewRecord();
    void DataBeforePost() override;
    // The documents of the header's kind move in Numero order; `fixedKeys`
    // are the key values before Numero (the kind of a quote or order).
    bool NavigateByNumber(int direction, const QVariantList &fixedKeys);
};

class TdcPurchaseLine : public documents::TdcProductLine {
    Q_OBJECT
public:
    TfwStringField *Numero = nullptr;
    TfwIntegerField *Linea = nullptr;
    TfwStringField *Descripcion = nullptr;
    TfwStringField *CodEAN = nullptr;
    TfwStringField *Referencia = nullptr;
    TfwStringField *GrupoContable = nullptr;
    TfwBCDField *Unidades = nullptr;
    TfwBCDField *Cantidad = nullptr;
    TfwBCDField *CantAFacturar = nullptr;
    TfwFloatField *CantPorEnvase = nullptr;
    TfwFloatField *Envases = nullptr;
    TfwBCDField *CantPorUnidadMedida = nullptr;
    TfwBCDField *PrecioCompra = nullptr;
    TfwBCDField *DtoLinea1 = nullptr;
    TfwBCDField *DtoLinea2 = nullptr;
    TfwBCDField *DtoCantidad = nullptr;
    TfwBCDField *DtoProveedor = nullptr;
    TfwBCDField *Importe = nullptr;
    TfwBCDField *ImporteDL = nullptr;
    TfwBCDField *ImporteDtos = nullptr;
    TfwBCDField *PrecioNetoDL = nullptr;
    TfwBCDField *IVA = nullptr;
    TfwBCDField *RE = nullptr;
    TfwBCDField *IPV = nullptr;
    TfwStringField *Proyecto = nullptr;
    TfwFloatField *PesoBruto = nullptr;
    TfwFloatField *PesoNeto = nullptr;
    TfwFloatField *Volumen = nullptr;
    TfwBCDField *PorcRendimientoFS = nullptr;
    TfwStringField *IntrastatCodigoNC = nullptr;
    TfwStringField *IntrastatPaisOrigen = nullptr;
    TfwSmallintField *IntrastatRegimenEstadistico = nullptr;
    TfwBCDField *IntrastatMasaNeta = nullptr;
    TfwBCDField *IntrastatUnidadSuplementaria = nullptr;
    TfwBCDField *IntrastatImporteFacturado = nullptr;
    TfwBCDField *IntrastatValorEstadistico = nullptr;
    TfwSmallintField *DimVariantes = nullptr;
    TfwFloatField *ToleranciaHumedImpur = nullptr;
    TfwFloatField *ToleranciaAcidez = nullptr;
    TfwStringField *PedidoVentaNumero = nullptr;
    TfwIntegerField *PedidoVentaLinea = nullptr;
    TfwStringField *NumeroOP = nullptr;
    TfwIntegerField *LineaOP = nullptr;
    TfwStringField *NumeroOT = nullptr;
    TfwIntegerField *LineaOT = nullptr;
    TfwStringField *LibreClave1 = nullptr;
    TfwStringField *LibreClave2 = nullptr;
    TfwStringField *LibreTexto1 = nullptr;
    TfwDateTimeField *LibreFecha1 = nullptr;
    TfwIntegerField *LibreEntero1 = nullptr;
    TfwBCDField *LibreNumerico1 = nullptr;

    // Recomputes Importe, ImporteDtos, PrecioNetoDL and ImporteDL of the
    // current line (in edit or insert state); nothing without a header.
    void CalculateAmounts(const TdcPurchaseHeader *cab);
    // 0 product line, 2 line without product with a quantity, 1 text line,
    // 3 empty line.
    int LineKind() const;
    // The units Cantidad stands for, and the quantity Unidades stand for.
    Currency UnidadesFromCantidad() const;
    Currency CantidadFromUnidades() const;

protected:
    explicit TdcPurchaseLine(QObject *owner)
        : TdcProductLine(owner)
    {
    }
    // The columns both line tables declare alike, each table adding its own
    // between them in the order it shows: single columns as rows, runs of
    // several by what they hold.
    TfwField UnidadesField(const TkvRegistroEmpresa &company);
    TfwField CantidadField(const TkvRegistroEmpresa &company);
    TfwField ImporteDLField(const TkvRegistroEmpresa &company);
    TfwField CantPorUnidadMedidaField(const TkvRegistroEmpresa &company);
    TfwField LineaOPField();
    TfwField LineaOTField();
    TfwField ToleranciaHumedImpurField(const TkvRegistroEmpresa &company);
    TfwField ToleranciaAcidezField(const TkvRegistroEmpresa &company);
    // Producto, Descripcion and CodEAN.
    void AddGoodsFields();
    // CantAFacturar, CantPorEnvase and Envases.
    void AddPackagingFields(const TkvRegistroEmpresa &company);
    // PrecioCompra and the four discounts.
    void AddPriceFields(const TkvRegistroEmpresa &company);
    // ImporteDtos and PrecioNetoDL.
    void AddNetFields(const TkvRegistroEmpresa &company);
    // IVA, RE and IPV.
    void AddTaxFields(const TkvRegistroEmpresa &company);
    // PesoBruto, PesoNeto, Volumen and PorcRendimientoFS.
    void AddWeightFields(const TkvRegistroEmpresa &company);
    // The Intrastat columns and DimVariantes.
    void AddIntrastatFields(const TkvRegistroEmpresa &company);
    // PedidoVentaNumero and PedidoVentaLinea.
    void AddSalesOrderFields(const TkvRegistroEmpresa &company);
    // The free columns titled by the company's product settings.
    void AddFreeFields(const TkvRegistroEmpresa &company);
    // CantPorEnvase 1, DimVariantes 0.
    void SharedNewRecord();
    // What the line adds to its discounted amount (delivery notes: freight
    // and surcharge).
    virtual Currency AmountAddend() const { return Currency(); }
    // Refuses a negative price, and units that do not stand for the quantity.
    void ValidatePriceAndUnits();
    // The quantity check on a pair of fields: with either not 0, refused
    // ("Valor Incorrecto" on `units`) when exactly one is 0 or when
    // `expectedUnits` differs.
    void CheckUnits(const TfwBCDField *quantity, const TfwBCDField *units, Currency expectedUnits);
};

} // namespace talvo::purchases
