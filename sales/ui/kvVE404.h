#pragma once

#include "sales/ui/InvoiceSubGrid.h"

namespace talvo::sales {

class TdcFacturasVentasComi;

// The commission rows of one sales invoice, read-only. The rows are always read
// on a connection of the window's own.
class TkvVE404 final : public TkvInvoiceSubGrid {
    Q_OBJECT
public:
    explicit TkvVE404(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TdcFacturasVentasComi *Rows() const { return m_rows; }

protected:
    void mfOnCreate() override;

private:
    TdcFacturasVentasComi *m_rows = nullptr;
};

} // namespace talvo::sales
