#pragma once

#include <QString>

#include "documents/ui/DocumentCardWindow.h"
#include "purchases/PurchaseDocumentComponents.h"
#include "purchases/kvDocumentosCompras.h"

// The purchase quote and order cards: one card class for both kinds around
// the quote and order controller (every field rule runs there), adding the
// caption, the menus and their enabling by state, find, go-to, navigation
// and the reopening of the last document.
namespace talvo::purchases {

class TkvPurchaseDocumentCard : public documents::TDocumentCardWindow {
    Q_OBJECT
public:
    TkvPurchaseDocumentCard(int kind, QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TpcEdicionDocumentosCompras *Controller() const { return m_controller; }

protected:
    void mfOnCreate() override;
    void UpdateCommands() override;

    bool isOrder() const { return Kind() == pdkOrder; }

private:
    void buildMenus();
    void copyLines();
    void pendingSalesOrders();
    void pendingWorkOrders();
    void copyToCompany();

    TpcEdicionDocumentosCompras *m_controller = nullptr;
};

// "Pedido Compra".
class TkvPV202 : public TkvPurchaseDocumentCard {
    Q_OBJECT
public:
    explicit TkvPV202(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    // A new order on the card for the supplier (the supplier card calls it
    // right after it showed the card).
    void NewForSupplier(int supplierCode);
};

// "Presupuesto Compra".
class TkvPV102 : public TkvPurchaseDocumentCard {
    Q_OBJECT
public:
    explicit TkvPV102(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
};

} // namespace talvo::purchases
