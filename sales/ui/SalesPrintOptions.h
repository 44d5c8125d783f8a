#pragma once

#include <memory>

#include "framework/data/fwContext.h"
#include "documents/DocumentReports.h"
#include "framework/data/fwDB.h"
#include "reports/fwQueryPageReport.h"
#include "reports/ui/fwDocumentPrintOptions.h"

// What the print options of sales documents share: the customer's format,
// mail address, language, contacts and copies of the document's series.
namespace talvo::sales {

class TkvSalesPrintOptions : public reports::TfwDocumentPrintOptions {
    Q_OBJECT
public:
    using TfwDocumentPrintOptions::TfwDocumentPrintOptions;

    // The customer's format for the series (the series' own when it has
    // none), mail address, language and copies, and the document.
    void PrepareDocument(int serie, int cliente, const QString &numero);
    int CustomerInvoiceCopies() const { return m_invoiceCopies; }
    int CustomerNoteCopies() const { return m_noteCopies; }

protected:
    virtual documents::TDocumentMailChoice MailChoice() const
    {
        return documents::TDocumentMailChoice::FirstElseSecond;
    }
    // Format, document and no printer on the report.
    template<class R> R &Prepared(std::unique_ptr<R> &report)
    {
        if (!report)
            report = reports::TfwQueryPageReport::Create<R>(nullptr, SessionConnection, SessionContext());
        report->SetFormat(Format());
        report->DocumentNumber = DocumentNumber;
        report->SetPrinterName(QString());
        return *report;
    }

private:
    int m_invoiceCopies = 0;
    int m_noteCopies = 0;
};

} // namespace talvo::sales
