#pragma once

#include <QString>

#include "documents/ui/DocumentCardWindow.h"
#include "sales/SalesTexts.h"
#include "sales/kvDocumentosVentas.h"

// The quote and order cards: one card class for both kinds, hosting the
// quote and order controller (every field rule runs there) and adding the
// window's caption, menus, the enabling of its commands, find, go-to and
// navigation, the reopening of the last document and, for an order opened
// by the duplicate, the question about its prices.
namespace talvo::sales {

class TkvSalesDocumentCard : public documents::TDocumentCardWindow {
    Q_OBJECT
public:
    TkvSalesDocumentCard(int kind, QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TpcEdicionDocumentosVentas *Controller() const { return m_controller; }

    // A new document on the card for the customer.
    void NewForCustomer(int cliente);

    bool PasteFromSpreadsheet(documents::TSpreadsheetPasteRequest &request) override;

protected:
    void mfOnCreate() override;
    void UpdateCommands() override;
    void FirstShownAndLoaded() override;

private:
    bool isOrder() const { return Kind() == sdkOrder; }
    void buildMenus();
    void importLines();
    void duplicate();
    void openLinkedFiles();
    void openDeliveryNotes();
    void needs();
    void labels();
    void viewWebOrder();
    void openCrm(const QString &className, const QVariant &key, bool withMaster);
    // Opens a window modally with one preset filter, then refreshes.
    void openWithPreset(const QString &className, const QString &table, const QString &field, const QString &value,
        bool modal, bool refresh);

    TpcEdicionDocumentosVentas *m_controller = nullptr;
};

// "Pedido Venta".
class TkvVE202 : public TkvSalesDocumentCard {
    Q_OBJECT
public:
    explicit TkvVE202(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
};

// "Presupuesto Venta".
class TkvVE102 : public TkvSalesDocumentCard {
    Q_OBJECT
public:
    explicit TkvVE102(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
};

} // namespace talvo::sales
