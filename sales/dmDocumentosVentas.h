#pragma once

#include "sales/SalesDocumentComponents.h"

// Sales quotes and orders: one header table for both kinds (TipoDoc 1 quote,
// 2 order), their lines and the kit components of a line.
namespace talvo::sales {

class TdcDocumentosVentasCab : public TdcSalesHeader {
    Q_OBJECT
public:
    explicit TdcDocumentosVentasCab(QObject *owner)
        : TdcSalesHeader(owner)
    {
    }

    TfwSmallintField *TipoDoc = nullptr;
    TfwDateTimeField *FechaEntrega = nullptr;
    TfwDateTimeField *FechaTopeEntrega = nullptr;
    TfwStringField *Periodicidad = nullptr;
    TfwStringField *AlmacenDestinoTPV = nullptr;
    TfwSmallintField *EsAbono = nullptr;
    TfwSmallintField *IntrastatDeclarar = nullptr;
    TfwStringField *PresupuestoOrigen = nullptr;
    TfwFloatField *Peso = nullptr;
    TfwSmallintField *WebEstatus = nullptr;
    TfwStringField *ComentarioCliente = nullptr;
    TfwIntegerField *eCommerceId = nullptr;
    // The last delivery note or transfer served from an order.
    TfwStringField *NumAlbaran = nullptr;

    // The kind the component works on (1 quotes, 2 orders): the labels and
    // find window of its fields, the kind of new rows and the rows it
    // navigates. Any other value is only stored.
    void SetTipoDoc(int kind);
    int GetTipoDoc() const { return m_tipoDoc; }

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
    // First, prior, next and last document of the component's kind by number.
    bool NavigateRecord(int direction) override;

private:
    int m_tipoDoc = 0;
};

class TdcDocumentosVentasLin : public TdcSalesLine {
    Q_OBJECT
public:
    explicit TdcDocumentosVentasLin(QObject *owner)
        : TdcSalesLine(owner)
    {
    }

    TfwSmallintField *TipoDoc = nullptr;
    TfwDateTimeField *FechaEntrega = nullptr;
    TfwFloatField *EnvasesAEnviar = nullptr;
    TfwFloatField *EnvasesEnviados = nullptr;
    TfwBCDField *UnidadesAEnviar = nullptr;
    TfwBCDField *UnidadesAEnviar2Viaje = nullptr;
    TfwBCDField *UnidadesEnviadas = nullptr;
    TfwBCDField *CantAEnviar = nullptr;
    TfwBCDField *CantEnviada = nullptr;
    TfwBCDField *ImporteEnviado = nullptr;
    TfwStringField *PedidoCompraNumero = nullptr;
    TfwStringField *NumeroOP = nullptr;
    TfwBCDField *TPVUniVendidas = nullptr;
    TfwBCDField *TPVUniTraspasos = nullptr;
    TfwBCDField *TPVUniDevueltas = nullptr;
    TfwBCDField *TPVUniEncargosEsp = nullptr;
    TfwMemoField *Memo = nullptr; // the line's notes; grids show it on one line

    // ImporteRecargo := IPV x CantAEnviar (FacturacionPor below 1) or x
    // UnidadesAEnviar, rounded to the header's decimals.
    void CalcImporteRecargo(const TdcSalesHeader &cab) { CalculateSurcharge(cab); }
    Currency UnidadesAEnviarFromCantAEnviar() const;
    // UnidadesAEnviar := Unidades, CantAEnviar := Cantidad.
    void DeliverAsOrdered() override;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
    Currency SurchargeQuantity() const override;
};

// Kit components of a quote or order line.
class TdcDocumentosVentasLinComponentes : public TdcSalesKitComponent {
    Q_OBJECT
public:
    explicit TdcDocumentosVentasLinComponentes(QObject *owner)
        : TdcSalesKitComponent(owner)
    {
    }

    TfwSmallintField *TipoDoc = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
};

} // namespace talvo::sales
