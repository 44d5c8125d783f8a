#pragma once

#include "framework/forms/ui/fwModuleFormGrid.h"
#include "stock/StockDocuments.h"

class QLineEdit;
class QPushButton;

namespace talvo {

class TdcExtractoMovimientos;

// The product ledger: the movements of a product in a warehouse (optionally
// one batch and expiry) by date and number, each with the stock after it.
// Its key is [product, warehouse] or [product, warehouse, batch, expiry].
// A bar above the rows chooses the product and warehouse, so that the window
// opened from the menu, without a key, can show any product.
class TkvPR030 : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvPR030(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TdcExtractoMovimientos *Rows() const { return m_rows; }
    const TStockLedgerKey &LedgerKey() const { return m_key; }
    // Reads the ledger of the key again.
    void ShowLedger(const TStockLedgerKey &key);
    // The product and warehouse typed in the bar; an unknown product is
    // refused with a message and the rows stay as they were.
    void ShowChosenLedger();
    QLineEdit *ProductEdit() const { return m_product; }
    QLineEdit *WarehouseEdit() const { return m_warehouse; }
    QPushButton *ShowButton() const { return m_show; }

protected:
    void mfOnCreate() override;
    void LoadData() override;
    void ReloadData() override;

private:
    TdcExtractoMovimientos *m_rows = nullptr;
    TStockLedgerKey m_key;
    QLineEdit *m_product = nullptr;
    QLineEdit *m_warehouse = nullptr;
    QPushButton *m_show = nullptr;
    bool m_filling = false;
};

} // namespace talvo
