#pragma once

#include <memory>

#include "documents/DocumentReports.h"
#include "reports/ui/fwDocumentPrintOptions.h"

// The print options of a purchase quote or order: the supplier's format,
// mail address and language for the series, and the document.
namespace talvo::purchases {

class TqrPedidosCompras;

class TkvPurchasePrintOptions : public reports::TfwDocumentPrintOptions {
    Q_OBJECT
public:
    ~TkvPurchasePrintOptions() override;

    void PrepareDocument(int serie, int proveedor, const QString &numero);

protected:
    // Opened through the module opener with the key [Serie, supplier, number]
    // (the quote and order controller), the window prepares that document
    // and answers true once an output was asked for.
    void BeforeShowModule() override;
    void BeforeOutput() override;

    // kind 1 quote, 2 order.
    TkvPurchasePrintOptions(QWidget *owner, bool embedded, QObject *master, int kind);
    virtual documents::TDocumentMailChoice MailChoice() const = 0;
    reports::TfwQueryPageReport &PrepareReport() override;
    void PrintDocument() override;
    void SetPrintCopies(int copies) override;

private:
    std::unique_ptr<TqrPedidosCompras> m_report;
    int m_kind;
};

} // namespace talvo::purchases
