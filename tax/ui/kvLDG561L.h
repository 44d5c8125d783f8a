#pragma once

#include "tax/ui/kvLDGInvoiceGrid.h"

// "Bases Factura": the VAT lines of one invoice; the received book's grid
// shows the deductible share, the issued book's the surcharge and base type.
class QPainter;
class QRect;

namespace talvo {
class TColumn;
class TdcLDGFacturasIVA;
class TfwCustomDBGrid;
} // namespace talvo

namespace talvo::tax {

class TkvLDG561L : public TkvLDGInvoiceGrid {
    Q_OBJECT
public:
    using TkvLDGInvoiceGrid::TkvLDGInvoiceGrid;

    TdcLDGFacturasIVA *Lines() const { return m_lines; }

protected:
    void mfOnCreate() override;
    void SelectRows() override;

private:
    void hookEvents();
    void drawCell(TfwCustomDBGrid &grid, QPainter &painter, const QRect &rect, TColumn *column);

    TdcLDGFacturasIVA *m_lines = nullptr;
    int m_nextLine = 10000;
};

class TkvLDG561LR final : public TkvLDG561L {
    Q_OBJECT
public:
    using TkvLDG561L::TkvLDG561L;

protected:
    void mfOnCreate() override;
};

class TkvLDG561LE final : public TkvLDG561L {
    Q_OBJECT
public:
    using TkvLDG561L::TkvLDG561L;

protected:
    void mfOnCreate() override;
};

} // namespace talvo::tax
