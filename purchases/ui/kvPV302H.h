#pragma once

#include "framework/forms/ui/fwModuleFormGrid.h"
#include "purchases/PurchasePriceHistory.h"

// "Precios Históricos": the prices a product was bought at from a supplier,
// the latest first. Opened modally with the supplier and the product
// (setters, or the key [supplier, product]); OK on a row gives its price and
// three discounts (Choice, and as the result TPurchasePriceChoice::ToList);
// closed on no row, it gives nothing.
namespace talvo {
class TfwConnection;
}

namespace talvo::purchases {

class TkvPV302H : public TfwModuleFormGrid {
    Q_OBJECT
public:
    using TfwModuleFormGrid::TfwModuleFormGrid;

    Q_INVOKABLE void SetProveedor(int proveedor) { m_proveedor = proveedor; }
    Q_INVOKABLE void SetProducto(const QString &producto) { m_producto = producto; }

    TkvHistoricoPreciosProveedor *History() const { return m_history; }
    const TPurchasePriceChoice &Choice() const { return m_choice; }
    bool HasChoice() const { return m_hasChoice; }

    void SelectRow() override;

protected:
    void mfOnCreate() override;
    void LoadData() override;

private:
    void readKey();

    TfwConnection *m_connection = nullptr;
    TkvHistoricoPreciosProveedor *m_history = nullptr;
    TPurchasePriceChoice m_choice;
    bool m_hasChoice = false;
    int m_proveedor = 0;
    QString m_producto;
};

} // namespace talvo::purchases
