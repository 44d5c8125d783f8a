#pragma once

#include "framework/data/fwDataComponent.h"

// Supply orders: what must be obtained of a product for a warehouse and a
// work centre by a delivery date, the documents that fulfil it (links) and
// the history of its state changes.
namespace talvo {

namespace purchases {
class TdcDocumentosComprasCab;
} // namespace purchases

class TdcOrdenesProduccionCab;

// The states of a supply order.
enum TSupplyOrderState : int { soPendiente = 0, soTramitada = 1, soCancelada = 2 };
// The kinds of a link: a purchase order or a production order.
enum TSupplyLinkKind : int { slPedido = 0, slOP = 1 };

// "Pendiente", "Tramitada", "Cancelada".
QString SupplyOrderStateText(int state);

class TdcOrdenesAprovisionamiento : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcOrdenesAprovisionamiento(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    // Numbered by the database when the order is first saved.
    TfwLargeintField *Id = nullptr;
    TfwSmallintField *Tipo = nullptr;
    TfwDateTimeField *FechaOrden = nullptr;
    TfwDateTimeField *FechaEntrega = nullptr;
    TfwSmallintField *Estado = nullptr;
    TfwStringField *Centro = nullptr;
    TfwStringField *CodVendedor = nullptr;
    TfwStringField *Almacen = nullptr;
    TfwStringField *Motivo = nullptr;
    TfwStringField *CodProducto = nullptr;
    TfwStringField *DescripcionProducto = nullptr;
    TfwStringField *Atributo1 = nullptr;
    TfwStringField *Atributo2 = nullptr;
    TfwStringField *Atributo3 = nullptr;
    TfwStringField *Atributo4 = nullptr;
    TfwSmallintField *EsConjunto = nullptr;
    TfwBCDField *Cantidad = nullptr;
    TfwSmallintField *TipoDocumento = nullptr;
    TfwStringField *Documento = nullptr;
    TfwIntegerField *Cliente = nullptr;
    TfwStringField *ClienteNombre = nullptr;
    TfwStringField *Comentario = nullptr;
    TfwSmallintField *VinculoEmpresa = nullptr;
    TfwLargeintField *VinculoId = nullptr;
    TfwSmallintField *VinculoPrincipal = nullptr;
    TfwDateTimeField *FechaCreado = nullptr;
    TfwDateTimeField *FechaActualizado = nullptr;
    TfwSmallintField *CreadoPor = nullptr;
    TfwSmallintField *ActualizadoPor = nullptr;
    TfwStringField *LibreClave1 = nullptr;
    TfwStringField *LibreClave2 = nullptr;
    TfwStringField *LibreTexto1 = nullptr;
    TfwStringField *LibreTexto2 = nullptr;
    TfwDateTimeField *LibreFecha1 = nullptr;
    TfwIntegerField *LibreEntero1 = nullptr;
    TfwBCDField *LibreNumerico1 = nullptr;
    TfwStringField *LibreTexto3 = nullptr;
    TfwDateTimeField *LibreFecha2 = nullptr;

    // In Id order.
    bool NavigateRecord(int direction) override;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
    void Validate() override;
};

class TdcOrdenesAprovisionamientoVinculos : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcOrdenesAprovisionamientoVinculos(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwLargeintField *Id = nullptr;
    TfwSmallintField *Tipo = nullptr;
    TfwStringField *Documento = nullptr;
    TfwDateTimeField *CALFecha = nullptr;
    TfwDateTimeField *CALFechaEntrega = nullptr;
    TfwStringField *CALEstado = nullptr;

    // On: the calculated fields are read from the linked production order
    // (kind 1) or purchase order (any other kind); off: they stay empty.
    void SetDocumentLookups(bool on);
    bool DocumentLookups() const { return m_ordenes != nullptr; }
    // The delivery date of the document a link of `kind` to `documento`
    // names; invalid when there is none (or the lookups are off).
    QDateTime DocumentDelivery(int kind, const QString &documento);

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataCalcFields() override;

private:
    struct Found {
        QDateTime Fecha;
        QDateTime FechaEntrega;
        QString Estado;
    };
    Found find(int kind, const QString &documento);

    TdcOrdenesProduccionCab *m_ordenes = nullptr;
    purchases::TdcDocumentosComprasCab *m_pedidos = nullptr;
};

class TdcOrdenesAprovisionamientoHistorial : public TfwDataComponent {
    Q_OBJECT
public:
    explicit TdcOrdenesAprovisionamientoHistorial(QObject *owner)
        : TfwDataComponent(owner)
    {
    }

    TfwLargeintField *Id = nullptr;
    TfwDateTimeField *Fecha = nullptr;
    TfwSmallintField *Estado = nullptr;
    TfwSmallintField *Usuario = nullptr;
    TfwStringField *Comentario = nullptr;

protected:
    void GetParams(TfwDCParams &params) override;
    void DefineFields() override;
    void DataNewRecord() override;
};

} // namespace talvo
