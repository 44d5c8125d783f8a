#pragma once

#include "purchases/PurchaseDocumentComponents.h"

// Purchase quotes and orders: one header table told apart by TipoDoc, and
// their numbered lines.
namespace talvo::purchases {

class TdcDocumentosComprasCab : public TdcPurchaseHeader {
    Q_OBJECT
public:
    explicit TdcDocumentosComprasCab(QObject *owner)
        : TdcPurchaseHeader(owner)
    {
    }

    TfwSmallintField *TipoDoc = nullptr;
    TfwDateTimeField *FechaEntrega = nullptr;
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
    TfwStringField *IncotermsCodigo = nullptr;
    TfwStringField *IncotermsPoblacion = nullptr;
    TfwStringField *IntrastatNaturaleza = nullptr;
    TfwStringField *IntrastatModoTransporte = nullptr;
    TfwStringField *IntrastatPuerto = nullptr;
    TfwSmallintField *Bultos = nullptr;
    TfwStringField *Moneda = nullptr;
    TfwStringField *NumAlbaran = nullptr;
    TfwStringField *Comentario = nullptr;
    TfwFloatField *Peso = nullptr;
    TfwFloatField *Volumen = nullptr;
    TfwStringField *LibreClave1 = nullptr;
    TfwStringField *LibreClave2 = nullptr;
    TfwStringField *LibreTexto1 = nullptr;
    TfwStringField *LibreTexto2 = nullptr;
    TfwDateTimeField *LibreFecha1 = nullptr;
    TfwIntegerField *LibreEntero1 = nullptr;
    TfwBCDField *LibreNumerico1 = nullptr;

    // The kind the component works on (1 quote, 2 order): labels, the find
    // window of Numero, the kind of new rows and of navigation. Other values
    // are only stored.
    void SetTipoDoc(int kind);
    int GetTipoDoc() const { return m_tipoDoc; }
    // Among the documents of the component's kind, in Numero order.
    bool NavigateRecord(int direction) override;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;

private:
    int m_tipoDoc = 0;
};

class TdcDocumentosComprasLin : public TdcPurchaseLine {
    Q_OBJECT
public:
    explicit TdcDocumentosComprasLin(QObject *owner)
        : TdcPurchaseLine(owner)
    {
    }

    TfwSmallintField *TipoDoc = nullptr;
    TfwStringField *CodEAN = nullptr;
    TfwStringField *Referencia = nullptr;
    TfwStringField *GrupoContable = nullptr;
    TfwBCDField *UnidadesRecibidas = nullptr;
    TfwBCDField *CantRecibida = nullptr;
    TfwFloatField *Envases = nullptr;
    TfwFloatField *EnvasesRecibidos = nullptr;
    TfwDateTimeField *FechaEntrega = nullptr;
    TfwBCDField *IVA = nullptr;
    TfwBCDField *RE = nullptr;
    TfwBCDField *TotUnidadesRecibidas = nullptr;
    TfwBCDField *TotCantRecibida = nullptr;
    TfwFloatField *TotEnvasesRecibidos = nullptr;
    TfwFloatField *PesoNeto = nullptr;
    TfwFloatField *Volumen = nullptr;
    TfwStringField *PedidoVentaNumero = nullptr;
    TfwIntegerField *PedidoVentaLinea = nullptr;
    TfwStringField *Proyecto = nullptr;
    TfwStringField *NumeroOP = nullptr;
    TfwIntegerField *LineaOP = nullptr;
    TfwStringField *NumeroOT = nullptr;
    TfwIntegerField *LineaOT = nullptr;
    TfwStringField *IntrastatCodigoNC = nullptr;
    TfwStringField *IntrastatPaisOrigen = nullptr;
    TfwSmallintField *IntrastatRegimenEstadistico = nullptr;
    TfwBCDField *IntrastatMasaNeta = nullptr;
    TfwBCDField *IntrastatUnidadSuplementaria = nullptr;
    TfwBCDField *IntrastatImporteFacturado = nullptr;
    TfwBCDField *IntrastatValorEstadistico = nullptr;
    TfwStringField *LibreClave1 = nullptr;
    TfwStringField *LibreClave2 = nullptr;
    TfwStringField *LibreTexto1 = nullptr;
    TfwDateTimeField *LibreFecha1 = nullptr;
    TfwIntegerField *LibreEntero1 = nullptr;
    TfwBCDField *LibreNumerico1 = nullptr;
    TfwFloatField *ToleranciaHumedImpur = nullptr;
    TfwFloatField *ToleranciaAcidez = nullptr;

    // The units CantRecibida stands for.
    Currency UnidadesRecibidasFromCantRecibida() const;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
    void Validate() override;
};

} // namespace talvo::purchases
