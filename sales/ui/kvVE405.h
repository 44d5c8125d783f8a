#pragma once

#include "sales/ui/InvoiceSubGrid.h"

namespace talvo {
class TdcEfectos;
}

namespace talvo::sales {

// "Efectos": the receivable bills of one sales invoice, editable. A new bill
// starts from the invoice (FillNewBill), settled bills are neither changed
// nor deleted, and the pending amount typed is also the initial one. A double
// click opens the bill's card.
class TkvVE405 final : public TkvInvoiceSubGrid {
    Q_OBJECT
public:
    explicit TkvVE405(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TdcEfectos *Bills() const { return m_bills; }

    void GridDblClick() override;

protected:
    void mfOnCreate() override;
    void SelectDetail() override;

private:
    TdcEfectos *m_bills = nullptr;
};

} // namespace talvo::sales
