#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <functional>

#include "documents/PurchaseOrderProposals.h"
#include "framework/data/fwContext.h"
#include "framework/forms/data/fwMemData.h"
#include "platform/core/Currency.h"

// "Crear Pedido de Compra" for a component production misses: one purchase
// order line of a product, to a new order of the chosen supplier or to an
// open one of it, with the need's production order as origin. The list of
// purchase orders a run created (TdcListaPedidos) is shown by
// "Pedidos Creados".
namespace talvo {

class TfwConnection;
class TkvTienePedidosPendientes;

QString WrongQuantityText(); // "Cantidad Incorrecta"
QString NothingToCreateText(); // "No hay nada pendiente de Crear"
// "Debe seleccionar un " + the caption of the supplier's input.
QString SelectSupplierText(const QString &caption);

// The purchase orders a run created: one row per order.
class TdcListaPedidos final : public TfwMemoryDataComponent {
    Q_OBJECT
public:
    TdcListaPedidos(QObject *owner, const QString &name);

    dataset::Field *Proveedor = nullptr; // "Cód. Proveedor"
    dataset::Field *NoPedido = nullptr; // "Nº de Pedido"

    // Adds the order once.
    void AddOrder(int proveedor, const QString &numero);

protected:
    void CreateFields() override;
};

struct TComponentPurchaseRequest {
    QString Producto;
    Currency Cantidad;
    QString OP; // the production order of the need; may be empty
    QString Proveedor; // the supplier's code, a blank, then any text
    QString PedidoCompra; // "NUEVO", empty or an open order of the supplier
    QString Almacen;
};

class TPurchaseOrderFromComponent final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TPurchaseOrderFromComponent)
public:
    // Works on `connection` (the dialog's own) for the context's company;
    // `userCentre` is the user's work centre.
    TPurchaseOrderFromComponent(
        QObject *owner, TfwConnection *connection, const TfwContext &context, const QString &userCentre);
    ~TPurchaseOrderFromComponent() override;

    // Today's date (the order's dates, the age of an open order); tests fix it.
    std::function<QDate()> Today;

    documents::TPurchaseOrderProposals &Proposals() const { return *m_proposals; }
    // The warehouse of the user's centre; empty when the centre is unknown.
    QString CentreWarehouse();
    // Another purchase-order line of the product is still to be received.
    bool HasPendingOrders(const QString &producto);

    // A "2;number" key handed back by the purchase order finder: the number,
    // with `proveedor` the order's supplier ("code name"); any other text is
    // the order number as given, `proveedor` untouched.
    QString PurchaseOrderText(const QString &text, QString &proveedor);

    // Checks the request and writes the line in one transaction, committed;
    // the purchase order's number (empty: nothing was written). Errors,
    // refusals included, leave nothing written and pass on.
    QString Execute(const TComponentPurchaseRequest &request, const QString &supplierCaption);

private:
    QDate today() const;
    QString write(const TComponentPurchaseRequest &request, int proveedor, const QString &pedido);

    TfwConnection *m_connection = nullptr;
    TfwContext m_context;
    QString m_userCentre;
    documents::TPurchaseOrderProposals *m_proposals = nullptr;
    TkvTienePedidosPendientes *m_pending = nullptr;
};

} // namespace talvo
