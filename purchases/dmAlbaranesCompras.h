#pragma once

#include "purchases/PurchaseDocumentComponents.h"

// Purchase delivery notes: header, lines and the analyses measured on
// reception per line and analysis code.
namespace talvo::purchases {

class TdcAlbaranesComprasCab : public TdcPurchaseHeader {
    Q_OBJECT
public:
    explicit TdcAlbaranesComprasCab(QObject *owner)
        : TdcPurchaseHeader(owner)
    {
    }

    TfwStringField *Centro = nullptr;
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
    TfwStringField *ProvPedido = nullptr;
    TfwStringField *ProvAlbaran = nullptr;
    TfwStringField *ProvFactura = nullptr;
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
    TfwStringField *TransMatricula = nullptr;
    TfwStringField *TransNombre = nullptr;
    TfwStringField *TransNIF = nullptr;
    TfwStringField *TransTelefono = nullptr;
    TfwStringField *TransLocalizador = nullptr;
    TfwStringField *TransMatriculaCisterna = nullptr;
    TfwStringField *TransPrecintos = nullptr;
    TfwStringField *Portes = nullptr;
    TfwStringField *IncotermsCodigo = nullptr;
    TfwStringField *IncotermsPoblacion = nullptr;
    TfwStringField *IntrastatNaturaleza = nullptr;
    TfwStringField *IntrastatModoTransporte = nullptr;
    TfwStringField *IntrastatPuerto = nullptr;
    TfwStringField *Moneda = nullptr;
    TfwStringField *NumPedido = nullptr;
    TfwStringField *NumFactura = nullptr;
    TfwStringField *Comentario = nullptr;
    TfwIntegerField *OrigenEmpresa = nullptr;
    TfwSmallintField *OrigenTipoDoc = nullptr;
    TfwStringField *OrigenNumDoc = nullptr;
    TfwIntegerField *DestinoEmpresa = nullptr;
    TfwSmallintField *DestinoTipoDoc = nullptr;
    TfwStringField *DestinoNumDoc = nullptr;
    TfwStringField *LibreClave1 = nullptr;
    TfwStringField *LibreClave2 = nullptr;
    TfwStringField *LibreTexto1 = nullptr;
    TfwStringField *LibreTexto2 = nullptr;
    TfwDateTimeField *LibreFecha1 = nullptr;
    TfwIntegerField *LibreEntero1 = nullptr;
    TfwBCDField *LibreNumerico1 = nullptr;

    bool NavigateRecord(int direction) override;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
};

class TdcAlbaranesComprasLin : public TdcPurchaseLine {
    Q_OBJECT
public:
    explicit TdcAlbaranesComprasLin(QObject *owner)
        : TdcPurchaseLine(owner)
    {
    }

    TfwStringField *CodEAN = nullptr;
    TfwStringField *Referencia = nullptr;
    TfwStringField *GrupoContable = nullptr;
    TfwBCDField *UnidadesPdtes = nullptr;
    TfwBCDField *CantPdte = nullptr;
    TfwFloatField *Envases = nullptr;
    TfwFloatField *EnvasesPdtes = nullptr;
    TfwFloatField *PrecioPortes = nullptr;
    TfwBCDField *CostePortes = nullptr;
    TfwBCDField *ImporteRecargo = nullptr;
    TfwBCDField *ImporteSuplidos = nullptr;
    TfwBCDField *IVA = nullptr;
    TfwBCDField *RE = nullptr;
    TfwStringField *Proyecto = nullptr;
    TfwFloatField *PesoNeto = nullptr;
    TfwFloatField *Volumen = nullptr;
    TfwStringField *IntrastatCodigoNC = nullptr;
    TfwStringField *IntrastatPaisOrigen = nullptr;
    TfwSmallintField *IntrastatRegimenEstadistico = nullptr;
    TfwBCDField *IntrastatMasaNeta = nullptr;
    TfwBCDField *IntrastatUnidadSuplementaria = nullptr;
    TfwBCDField *IntrastatImporteFacturado = nullptr;
    TfwBCDField *IntrastatValorEstadistico = nullptr;
    TfwDateTimeField *FechaAnalitica = nullptr;
    TfwFloatField *Humeded = nullptr;
    TfwFloatField *Impurezas = nullptr;
    TfwFloatField *ToleranciaHumedImpur = nullptr;
    TfwFloatField *PorcDtoHumedImpur = nullptr;
    TfwFloatField *CantDtoPorHumedImpur = nullptr;
    TfwFloatField *Acidez = nullptr;
    TfwFloatField *ToleranciaAcidez = nullptr;
    TfwFloatField *PorcDtoAcidez = nullptr;
    TfwFloatField *CantDtoPorAcidez = nullptr;
    TfwFloatField *CALTotalHumedImpur = nullptr;
    TfwStringField *PedidoVentaNumero = nullptr;
    TfwIntegerField *PedidoVentaLinea = nullptr;
    TfwStringField *PedidoCompraNumero = nullptr;
    TfwIntegerField *PedidoCompraLinea = nullptr;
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
    TfwBCDField *CALImporteBruto = nullptr;
    TfwStringField *CALDetalle = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
    void DataCalcFields() override;
    void Validate() override;
    // Freight and surcharge go into the line amount.
    Currency AmountAddend() const override;
};

class TdcAlbaranesComprasLinAnalisis : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcAlbaranesComprasLinAnalisis(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwStringField *AlbaranNumero = nullptr;
    TfwIntegerField *AlbaranLinea = nullptr;
    TfwStringField *Analisis = nullptr;
    TfwFloatField *Valor = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

} // namespace talvo::purchases
