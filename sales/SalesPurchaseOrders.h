#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "documents/PurchaseOrderProposals.h"

// Purchase orders from the lines of a sales order ("Crear Pedido de
// Compra"): the suppliers proposed for a product, the open purchase order
// proposed for a supplier, and the run that orders the current line or
// every line in one transaction. The purchase-order line appender belongs to
// the purchases area, which installs it; tests install a recording double.
namespace talvo {
class TfwConnection;
} // namespace talvo

namespace talvo::sales {

class TdcDocumentosVentasCab;
class TdcDocumentosVentasLin;

// What the appender is given for one sales line.
struct TPurchaseOrderLineRequest {
    QString Pedido; // the purchase order to append to; empty: a new one
    int Proveedor = 0;
    int Serie = 0;
    QDate Fecha;
    QDate FechaEntrega;
    QString Proyecto;
    QString Centro;
    QString Almacen;
    QString Producto;
};

class IPurchaseOrderLines {
public:
    virtual ~IPurchaseOrderLines() = default;
    // Appends a line for `line` (units, attributes and texts come from it)
    // to the purchase order, or to a new one of the supplier; its number.
    virtual QString AddOrderLine(const TPurchaseOrderLineRequest &request, const TdcDocumentosVentasLin &line) = 0;
};

// The one in the area's services (SalesServices.h); null: none.
std::shared_ptr<IPurchaseOrderLines> PurchaseOrderLines();

class TSalesPurchaseOrders final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TSalesPurchaseOrders)
public:
    static const QString TodasLasLineas; // "Todas las Líneas"
    static const QString LineaSeleccionada; // "Línea Seleccionada"
    static const QString Nuevo; // "NUEVO"
    static const QString ProveedorCaption; // "Proveedor"

    // Works on `connection` (the program's main one).
    TSalesPurchaseOrders(QObject *owner, TfwConnection *connection, int company, IPurchaseOrderLines &lines);
    ~TSalesPurchaseOrders() override;

    // Today's date; tests fix it.
    std::function<QDate()> Today;

    // The supplier and purchase order proposals (documents/PurchaseOrderProposals).
    using TSuggestion = documents::TPurchaseOrderProposals::TSuggestion;
    TSuggestion SuggestSuppliers(const QString &producto);
    static int SupplierCode(const QString &value);
    QString SuggestPurchaseOrder(const QString &supplierValue);
    // Text typed or returned into "Pedido Compra": a key "2;number ..."
    // gives the number and clears the supplier.
    static QString PurchaseOrderText(const QString &text, bool &clearSupplier);

    // Orders the line (or every line of the order) not yet ordered and with
    // a quantity above 0, in one transaction; the purchase order used
    // (empty: nothing created, `nothingPending` set). A purchase order given
    // must be an open order of the supplier.
    QString Accept(const QString &numeroPedido, int linea, const QString &lineaPedido, const QString &proveedor,
        const QString &pedidoCompra, bool &nothingPending);

private:
    QDate today() const;
    QString create(const QString &numeroPedido, int linea, bool allLines, int proveedor, const QString &pedido);

    TfwConnection *m_connection = nullptr;
    int m_company = 0;
    IPurchaseOrderLines &m_lines;
    documents::TPurchaseOrderProposals *m_proposals = nullptr;
    TdcDocumentosVentasCab *m_cab = nullptr;
    TdcDocumentosVentasLin *m_lin = nullptr;
};

} // namespace talvo::sales
