#pragma once

#include <QString>
#include <functional>

#include "documents/ui/DocumentCardWindow.h"
#include "purchases/kvAlbaranesCompras.h"

// "Albarán Compra": the card of one purchase delivery note over the
// delivery-note controller (every field rule runs there). The card adds the
// caption, the menus and their enabling by the note's state, find, go-to and
// navigation, the reopening of the last note and the windows it opens.
namespace talvo::purchases {

class TkvPV302 : public documents::TDocumentCardWindow {
    Q_OBJECT
public:
    explicit TkvPV302(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvPV302() override;

    TpcEdicionAlbaranesCompras *Controller() const { return m_controller; }

    // A new note on the card for the supplier (the supplier card calls it
    // right after it showed the card).
    void NewForSupplier(int supplierCode);

    // The commands the menus run.
    void InvoiceNote();
    void EditInvoicedNote();
    void CreateEntryInCompany();

    // What only the delivery note's card offers.
    bool AskInvoiceData(QString &numero, QDate &fecha) override;
    void ShowNewInvoice(const QString &numFactura) override;

protected:
    void mfOnCreate() override;
    void UpdateCommands() override;

private:
    void buildMenus();
    // The common frame of the windows the card opens: pending edits saved
    // and the window made by `make` (owned by the card) under the
    // hourglass, then shown modally and freed, then the card's data
    // refreshed.
    void runWindow(const std::function<TfwModuleForm *()> &make);
    void printNote();
    void printLabels();
    void openConversion(const QString &className);
    void fromPendingOrders();

    TpcEdicionAlbaranesCompras *m_controller = nullptr;
};

} // namespace talvo::purchases
