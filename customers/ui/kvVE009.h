#pragma once

#include "customers/ui/CustomerSubForm.h"

namespace talvo {

class TdcClientesDtos;

// "Descuentos por Categoria": the customer's discounts per product category
// (read-only without the price right).
class TkvVE009 : public TkvCustomerSubForm {
    Q_OBJECT
public:
    explicit TkvVE009(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TdcClientesDtos *Discounts() const { return m_discounts; }

protected:
    void mfOnCreate() override;

private:
    TdcClientesDtos *m_discounts = nullptr;
};

} // namespace talvo
