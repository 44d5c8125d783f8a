#pragma once

#include "tax/ui/kvLDGInvoiceGrid.h"

// "IVA Caja": the collections or payments of a cash-basis invoice.
namespace talvo {
class TdcLDGFacturasIVACaja;
}

namespace talvo::tax {

class TkvLDG561CI final : public TkvLDGInvoiceGrid {
    Q_OBJECT
public:
    using TkvLDGInvoiceGrid::TkvLDGInvoiceGrid;

    TdcLDGFacturasIVACaja *CashLines() const { return m_cash; }

protected:
    void mfOnCreate() override;
    void SelectRows() override;

private:
    TdcLDGFacturasIVACaja *m_cash = nullptr;
    int m_nextLine = 10000;
};

} // namespace talvo::tax
