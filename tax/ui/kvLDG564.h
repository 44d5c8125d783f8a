#pragma once

#include "tax/ui/TaxPeriodCard.h"

// "Cuadre y Resumen IRPF": the withholdings of the received invoices
// (TkvLDG564F) beside the balances of the withholding accounts (TkvLDG564C)
// for one period.
namespace talvo {
class TLDGTotalesCuentasIRPFCompra;
class TLDGTotalesFacturaIRPFCompra;
} // namespace talvo

namespace talvo::tax {

class TkvLDG564 : public TkvLDGPeriodCard {
    Q_OBJECT
public:
    explicit TkvLDG564(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    void PrintInvoices();
    void InvoiceDetail();
    void AccountDetail();

protected:
    void mfOnCreate() override;
};

class TkvLDG564F : public TkvLDGTotalsGrid {
    Q_OBJECT
public:
    using TkvLDGTotalsGrid::TkvLDGTotalsGrid;
    TLDGTotalesFacturaIRPFCompra *Totals() const { return m_totals; }
    void DrillDown() override;

protected:
    void mfOnCreate() override;

private:
    TLDGTotalesFacturaIRPFCompra *m_totals = nullptr;
};

class TkvLDG564C : public TkvLDGTotalsGrid {
    Q_OBJECT
public:
    using TkvLDGTotalsGrid::TkvLDGTotalsGrid;
    TLDGTotalesCuentasIRPFCompra *Totals() const { return m_totals; }
    void DrillDown() override;

protected:
    void mfOnCreate() override;

private:
    TLDGTotalesCuentasIRPFCompra *m_totals = nullptr;
};

} // namespace talvo::tax
