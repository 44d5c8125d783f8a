#pragma once

#include "customers/ui/CustomerSubForm.h"

namespace talvo {

class TdcClientesPrecios;

// "Precios/Descuentos por Producto": the customer's special prices and
// discounts per product (read-only without the price right). Shown modally
// it picks a row: the row's customer reference, upper-cased, goes back as
// the link's result kind and the window closes with OK.
class TkvVE007 : public TkvCustomerSubForm {
    Q_OBJECT
public:
    explicit TkvVE007(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TdcClientesPrecios *Prices() const { return m_prices; }

    void LoadData() override;
    void SelectRow() override;

protected:
    void mfOnCreate() override;

private:
    TdcClientesPrecios *m_prices = nullptr;
};

} // namespace talvo
