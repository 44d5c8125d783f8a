#pragma once

#include <memory>

#include "reports/ui/fwDocumentPrintOptions.h"
#include "sales/DocumentReports.h"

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
    // kind 1 quote, 2 order.
    TkvPurchasePrintOptions(QWidget *owner, bool embedded, QObject *master, int kind);
    virtual sales::TDocumentMailChoice MailChoice() const = 0;
    reports::TfwQueryPageReport &PrepareReport() override;
    void PrintDocument() override;
    void SetPrintCopies(int copies) override;

private:
    std::unique_ptr<TqrPedidosCompras> m_report;
    int m_kind;
};

} // namespace talvo::purchases
