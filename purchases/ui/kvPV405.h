#pragma once

#include "framework/forms/ui/fwModuleFormGrid.h"

// "Efectos": the payable bills of one purchase invoice, the opener's
// invoice when it is the link's master (its connection shared), else the
// invoice of the link key on a connection of its own. A new bill takes its
// defaults from the invoice and its supplier; a double click opens the bill.
namespace talvo {
class TdcEfectos;
} // namespace talvo

namespace talvo::purchases {

class TdcFacturasCompras;

class TkvPV405 final : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvPV405(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvPV405() override;

    TdcFacturasCompras *Invoices() const { return m_invoices; }
    TdcEfectos *Bills() const { return m_bills; }
    void LoadData() override;
    void GridDblClick() override;
    void SelectBills();

protected:
    void mfOnCreate() override;

private:
    TdcFacturasCompras *m_invoices = nullptr;
    TdcEfectos *m_bills = nullptr;
    bool m_shared = false;
};

} // namespace talvo::purchases
