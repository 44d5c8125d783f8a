#pragma once

#include "customers/ui/CustomerSubForm.h"

namespace talvo {

class TdcOTOperacionesTarifasClientes;

// "Precios por Operación Taller": the customer's prices per workshop
// operation type (read-only without the price right).
class TkvVE013 : public TkvCustomerSubForm {
    Q_OBJECT
public:
    explicit TkvVE013(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TdcOTOperacionesTarifasClientes *OperationPrices() const { return m_prices; }

    void LoadData() override;

protected:
    void mfOnCreate() override;

private:
    TdcOTOperacionesTarifasClientes *m_prices = nullptr;
};

} // namespace talvo
