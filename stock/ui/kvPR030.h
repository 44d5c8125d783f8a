#pragma once

#include "framework/forms/ui/fwModuleFormGrid.h"
#include "stock/StockDocuments.h"

namespace talvo {

class TdcExtractoMovimientos;

// The product ledger: the movements of a product in a warehouse (optionally
// one batch and expiry) by date and number, each with the stock after it.
// Its key is [product, warehouse] or [product, warehouse, batch, expiry].
class TkvPR030 : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvPR030(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TdcExtractoMovimientos *Rows() const { return m_rows; }
    const TStockLedgerKey &LedgerKey() const { return m_key; }
    // Reads the ledger of the key again.
    void ShowLedger(const TStockLedgerKey &key);

protected:
    void mfOnCreate() override;
    void LoadData() override;
    void ReloadData() override;

private:
    TdcExtractoMovimientos *m_rows = nullptr;
    TStockLedgerKey m_key;
    bool m_filling = false;
};

} // namespace talvo
