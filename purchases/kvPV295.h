#pragma once

#include <QDate>
#include <QObject>
#include <QString>

#include "framework/data/fwContext.h"
#include "platform/core/Currency.h"

// Purchase orders written without a window: each call appends one line to
// an existing purchase order or to a new one of a supplier, from a sales
// line, a work-order line or a product and a quantity, priced from the
// supplier's tariff. Only the components' own defaults and checks run; the
// caller owns the transaction.
namespace talvo {
class TfwConnection;
class TdcContadores;
class TdcProductos;
class TdcProductosUnidadesMed;
class TdcProveedores;
class TdcTiposIVA;
class TkvBuscarDatosCentro;
namespace dataset {
class DataSet;
} // namespace dataset
} // namespace talvo

namespace talvo::purchases {

class TComunDocumentosCompras;
class TdcDocumentosComprasCab;
class TdcDocumentosComprasLin;

// One call's arguments, in the order the callers give them.
struct TOrderLineArgs {
    QString OrderNumber; // an existing order (TipoDoc 2); empty: a new one
    int Supplier = 0; // of a new order
    int Serie = 0; // of a new order; -1: the user's work centre's
    QDate Fecha; // of a new order
    QDate FechaEntrega; // of a new order
    QString Proyecto;
    QString Centro; // of a new order
    QString Almacen; // of the line (and a new order); empty: the centre's, then the order's
    QString Producto; // may be empty for a text line of a source line
    // The source line the cursor stands on (read by field name), or none. A
    // work-order line counts only without a sales line.
    dataset::DataSet *SalesLine = nullptr;
    dataset::DataSet *WorkOrderLine = nullptr;
    Currency Quantity = {}; // in base units; not used with a sales line
    QString NumeroOP = {}; // only without a source line
    QString NumeroOT = {}; // not used with a sales line
    QString Comentario = {}; // of a new order; empty: not set
};

class TkvPV295 final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TkvPV295)
public:
    // Works on `connection` in the current company.
    // Works for the context's company, with its settings.
    TkvPV295(QObject *owner, TfwConnection *connection, const TfwContext &context);
    ~TkvPV295() override;

    // Appends the line; NewOrderNumber holds the order that received it.
    void AddOrderLine(const TOrderLineArgs &args);
    QString NewOrderNumber;

private:
    void fromSalesLine(dataset::DataSet &source, const QString &almacen);
    void fromWorkOrderLine(dataset::DataSet &source, const TOrderLineArgs &args, const QString &almacen);
    void fromProduct(const TOrderLineArgs &args, const QString &almacen);
    void ApplyLineVat();

    TfwConnection *m_connection;
    TfwContext m_context;
    TdcProductos *m_productos;
    TdcDocumentosComprasCab *m_cab;
    TdcDocumentosComprasLin *m_lin;
    TdcContadores *m_contadores;
    TdcProveedores *m_proveedores;
    TComunDocumentosCompras *m_comun;
    TdcTiposIVA *m_tiposIVA;
    TdcProductosUnidadesMed *m_unidadesMed;
    TkvBuscarDatosCentro *m_centro;
};

} // namespace talvo::purchases
