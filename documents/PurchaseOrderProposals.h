#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

// What the dialogs that order a product from a supplier propose and check:
// the product's usual and last suppliers, the supplier's recent open
// purchase order, the supplier of a chosen order, and that a purchase order
// given to append to is an open order of the chosen supplier.
namespace talvo {
class TfwConnection;
class TfwQuery;
class TdcProductos;
class TdcProveedores;
} // namespace talvo

namespace talvo::documents {

class TPurchaseOrderProposals final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TPurchaseOrderProposals)
public:
    static const QString Nuevo; // "NUEVO"

    // Reads on `connection` in `company`.
    TPurchaseOrderProposals(QObject *owner, TfwConnection *connection, int company);
    ~TPurchaseOrderProposals() override;

    // Today's date; tests fix it.
    std::function<QDate()> Today;

    // The product's habitual and then its last supplier, each as a choice
    // "code name (Habitual)" / "code name (Último)"; the value is the last
    // one added (the last supplier wins).
    struct TSuggestion {
        QStringList Choices;
        QString Value;
    };
    TSuggestion SuggestSuppliers(const QString &producto);
    // The supplier code of a supplier value: its first word (0: none).
    static int SupplierCode(const QString &value);
    // The purchase order proposed for a supplier value: its newest open
    // order when less than 8 days old, else "NUEVO".
    QString SuggestPurchaseOrder(const QString &supplierValue);
    // "code name" of the supplier of purchase order `numero`; empty when
    // there is no such order.
    QString SupplierOfOrder(const QString &numero);
    // Refuses (EStop, nothing written) a purchase order to append to that is
    // not an open order (below "Histórico") of the supplier.
    void CheckOpenOrder(const QString &numero, int proveedor);

private:
    QDate today() const;
    QString supplierText(int code);

    TfwConnection *m_connection = nullptr;
    int m_company = 0;
    TdcProductos *m_productos = nullptr;
    TdcProveedores *m_proveedores = nullptr;
    TfwQuery *m_openOrders = nullptr;
    TfwQuery *m_order = nullptr;
};

// "El Pedido de Compra <numero> no es un pedido pendiente del proveedor <code>".
QString NotAnOpenOrderOfSupplierText(const QString &numero, int proveedor);

} // namespace talvo::documents
