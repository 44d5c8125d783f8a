#pragma once

#include <QString>

#include "documents/ui/DocumentCardWindow.h"
#include "sales/SalesEditor.h"

// "Albarán Venta": the card of one sales delivery note over the delivery-note
// controller (every field rule runs there). The card adds the caption, the
// menus and the enabling of its commands, find, go-to and navigation, the
// reopening of the last note, the price question of a note opened by the
// duplicate, and the windows it opens: duplicate, line import, packaging,
// labels, CRM, loyalty card, web-shop order and the partner export.
namespace talvo::sales {

class TpcEdicionAlbaranesVentas;

class TkvVE302 : public documents::TDocumentCardWindow {
    Q_OBJECT
public:
    explicit TkvVE302(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvVE302() override;

    TpcEdicionAlbaranesVentas *Controller() const { return m_controller; }

    // A new note on the card for the customer.
    void NewForCustomer(int cliente);

    // The commands the menus run.
    void FindPendingToInvoice();
    void ImportLines();
    void Duplicate();
    void Packaging();
    void Labels();
    void ViewWebShopOrder();
    void ExportToPartner();

    bool PasteFromSpreadsheet(documents::TSpreadsheetPasteRequest &request) override;

protected:
    void mfOnCreate() override;
    void closeEvent(QCloseEvent *event) override;
    void UpdateCommands() override;
    void FirstShownAndLoaded() override;

private:
    void buildMenus();
    void importFromReader();

    TpcEdicionAlbaranesVentas *m_controller = nullptr;
};

} // namespace talvo::sales
