/*
 * Declares the quote's version of the shared print options, in which the report overrides work on
 * one object owned by the window.
 */
#pragma once

#include "sales/ui/SalesPrintOptions.h"

// "Imprimir Presupuesto": the print options of a sales quote.
namespace talvo::sales {

class TqrPresupuestosVentas;

class TkvVE102B : public TkvSalesPrintOptions {
    Q_OBJECT
public:
    explicit TkvVE102B(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvVE102B() override;

protected:
    void mfOnCreate() override;
    TPrintTexts Texts() const override;
    reports::TfwQueryPageReport &PrepareReport() override;
    void PrintDocument() override;
    int PresetCopies() const override;
    void SetPrintCopies(int copies) override;

private:
    // Null until a report is prepared. Its type is only forward declared here, so the destructor
    // cannot be defined inline.
    std::unique_ptr<TqrPresupuestosVentas> m_report;
};

} // namespace talvo::sales
