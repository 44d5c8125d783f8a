#pragma once

#include "products/ui/ProductSubForm.h"

// The product's prices by tariff and by customer, hanging off the product
// card: "Tarifas Especiales" (TkvPR006) and "Precios/Descuentos por Cliente"
// (TkvPR006C).
namespace talvo {

class TdcClientesPrecios2;
class TdcProductosTarifas;

// Each tariff's price from a cost base, a margin and a rounding, or typed.
// A tariff row is never changed or removed while the product holds unsaved
// changes: the product is saved first, without telling the web shop twice.
class TkvPR006 : public TkvProductSubForm {
    Q_OBJECT
public:
    explicit TkvPR006(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TdcProductosTarifas *Tariffs() const { return m_tariffs; }

protected:
    void mfOnCreate() override;

private:
    void repostProduct();

    TdcProductosTarifas *m_tariffs = nullptr;
};

// The customers' special prices and discounts of the product; read-only for
// users who may not change prices. Shown modally, picking a row gives its
// customer reference as the result kind.
class TkvPR006C : public TkvProductSubForm {
    Q_OBJECT
public:
    explicit TkvPR006C(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TdcClientesPrecios2 *Prices() const { return m_prices; }
    void SelectRow() override;
    // The customer card of the row, as a normal window.
    void OpenCustomer();

protected:
    void mfOnCreate() override;

private:
    TdcClientesPrecios2 *m_prices = nullptr;
};

} // namespace talvo
