/*
 * Declares the order's version of the shared print options; preparing, setting copies and printing
 * go through one report that the window owns.
 */
#pragma once

#include "sales/ui/SalesPrintOptions.h"

// "Imprimir Pedido": the print options of a sales order.
namespace talvo::sales {

class TqrPedidosVentas;

class TkvVE202B : public TkvSalesPrintOptions {
    Q_OBJECT
public:
    explicit TkvVE202B(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvVE202B() override;

protected:
    void mfOnCreate() override;
    TPrintTexts Texts() const override;
    reports::TfwQueryPageReport &PrepareReport() override;
    void PrintDocument() override;
    int PresetCopies() const override;
    void SetPrintCopies(int copies) override;

private:
    // Empty until a report is prepared. The forward declaration above is enough for this member
    // because the destructor is defined elsewhere.
    std::unique_ptr<TqrPedidosVentas> m_report;
};

} // namespace talvo::sales
