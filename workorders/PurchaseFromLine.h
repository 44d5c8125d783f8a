#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

#include "framework/data/fwContext.h"
#include "platform/core/Currency.h"

// A purchase order for what a work-order product line still needs, without a
// screen: the product's habitual and last suppliers, the supplier's newest
// open purchase order of under 8 days (else "NUEVO"), and one purchase-order
// line for the pending units written by the purchase-order line appender in
// one transaction on a connection of its own.
namespace talvo {
class TfwConnection;
class TdcProductos;
class TdcProveedores;
namespace dataset {
class DataSet;
}
namespace purchases {
class TdcDocumentosComprasCab;
}
} // namespace talvo

namespace talvo::workorders {

class TdcOTOrdenCab;

class TOTPurchaseFromLine : public QObject {
    Q_OBJECT
public:
    // Works on `connection`; without one on a connection of its own.
    TOTPurchaseFromLine(QObject *owner, const TfwContext &context, TfwConnection *connection = nullptr);
    ~TOTPurchaseFromLine() override;

    static const QString NewOrder; // "NUEVO"
    static const QString NothingCreatedText;

    // The sheet's values: the work order, the supplier text (its first word
    // is the supplier's code), its choices, the order to extend and the
    // quantity.
    QString OP;
    QString Supplier;
    QStringList SupplierItems;
    QString PurchaseOrder = NewOrder;
    Currency Cantidad;
    // The work-order line the purchase line copies (read by field name).
    dataset::DataSet *Line = nullptr;
    // The user's work centre.
    QString UserCentre;
    // Today's date (the clock's unless set).
    std::function<QDate()> Today;

    // Keeps the product and offers its habitual, then its last supplier;
    // each becomes the supplier in turn.
    void SetProduct(const QString &codigo);
    QString Product() const { return m_product; }
    // A supplier chosen: its newest open order of under 8 days, else "NUEVO".
    void SetSupplier(const QString &text);
    // A text typed or picked: a pick from the order list ("2;" + number)
    // keeps the order's own supplier and names the order.
    void SetPurchaseOrderText(const QString &text);
    // Writes the purchase-order line: the number of the order that received
    // it, empty when none; refusals raise EStop before any write and a
    // failure leaves nothing written.
    QString Execute();

private:
    QDate today() const;
    int supplierCode() const;
    QString createPurchaseLine(int supplier);

    TfwContext m_context;
    TfwConnection *m_connection = nullptr;
    TdcProductos *m_products = nullptr;
    TdcProveedores *m_suppliers = nullptr;
    purchases::TdcDocumentosComprasCab *m_orders = nullptr;
    TdcOTOrdenCab *m_workOrders = nullptr;
    QString m_product;
};

} // namespace talvo::workorders
