#pragma once

#include <functional>

#include "reports/ui/fwModulOptions.h"

// "Crear comp Pedido de Venta en Empresa": the purchase order of the card
// copied as a new sales order into a company of the database (or the open
// one), the two documents linked. Only the order card makes it.
namespace talvo::purchases {

class TkvPV296 : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    using reports::TfwModuleOptionsForm::TfwModuleOptionsForm;

    // The order shown, the link question, the empty nodes filled from the
    // order; shows the dialog modally unless the user stopped at the
    // question. False when the dialog was not shown.
    bool Prepare(const QString &orderNumber);
    // Fills the nodes as Prepare does, without showing the dialog.
    bool PrepareValues(const QString &orderNumber);
    void Execute() override;

    // Opens the new sales order of the open company (the sales order card
    // by class name unless a test replaces it).
    std::function<void(const QString &number)> OpenSalesOrder;
    QString SalesOrderNumber() const { return m_salesNumber; }

protected:
    void mfOnCreate() override;
    void LoadUserData() override;

private:
    QString m_orderNumber;
    QString m_salesNumber;
};

} // namespace talvo::purchases
