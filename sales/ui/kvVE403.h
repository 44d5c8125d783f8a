#pragma once

#include "sales/ui/InvoiceSubGrid.h"

namespace talvo::sales {

class TdcFacturasVentasIVA;

// The VAT groups of one sales invoice, read-only.
class TkvVE403 final : public TkvInvoiceSubGrid {
    Q_OBJECT
public:
    explicit TkvVE403(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TdcFacturasVentasIVA *Rows() const { return m_rows; }

protected:
    void mfOnCreate() override;

private:
    TdcFacturasVentasIVA *m_rows = nullptr;
};

} // namespace talvo::sales
