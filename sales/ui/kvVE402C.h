/*
 * Declares the invoice version of the sales print options, a set of overrides around one report
 * object that does the printing and takes the copy count.
 */
#pragma once

#include "sales/ui/SalesPrintOptions.h"

// "Imprimir Factura": the print options of a sales invoice, with its Factura-e.
namespace talvo::sales {

class TqrFacturasVentas;

class TkvVE402C : public TkvSalesPrintOptions {
    Q_OBJECT
public:
    explicit TkvVE402C(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvVE402C() override;

protected:
    void mfOnCreate() override;
    TPrintTexts Texts() const override;
    reports::TfwQueryPageReport &PrepareReport() override;
    void PrintDocument() override;
    int PresetCopies() const override;
    void SetPrintCopies(int copies) override;
    documents::TDocumentMailChoice MailChoice() const override
    {
        return documents::TDocumentMailChoice::SecondElseFirst;
    }
    bool ExportXML() override;

private:
    // Owned by the dialog. The type is incomplete in this header, so the destructor has to be
    // defined in the source file.
    std::unique_ptr<TqrFacturasVentas> m_report;
};

} // namespace talvo::sales
