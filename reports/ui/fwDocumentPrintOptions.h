#pragma once

#include <QString>

#include "reports/ui/fwModulOptions.h"

// The print options of one document (a quote, order, delivery note or
// invoice of sales or purchases): its format, then print, view or PDF (with
// signing and mail) through the document's page report.
namespace talvo::reports {

class TfwQueryPageReport;

class TfwDocumentPrintOptions : public TfwModuleOptionsForm {
    Q_OBJECT
public:
    using TfwModuleOptionsForm::TfwModuleOptionsForm;

    QString DocumentNumber;
    QString Format() const;
    void SetFormat(const QString &format);

    void Execute() override;

protected:
    // The names of the document's PDF options and mail texts, its PDF file
    // and its mail.
    struct TPrintTexts {
        QString optionsName; // "PedidoV"
        QString pdfPrefix; // "Pedido "
        QString mailName; // "Pedido"
    };
    void mfOnCreate() override;
    virtual TPrintTexts Texts() const = 0;
    // The report, made on first use, given the format, the document and no
    // printer (the descendant's own settings too).
    virtual TfwQueryPageReport &PrepareReport() = 0;
    virtual void PrintDocument() = 0;
    // The copies the print dialog opens with.
    virtual int PresetCopies() const { return Copies; }
    // The copies chosen in the print dialog, before printing.
    virtual void SetPrintCopies(int copies) = 0;
    // Before any output (a delivery note's valuation).
    virtual void BeforeOutput() { }
    // The e-invoice button; false keeps the window open.
    virtual bool ExportXML() { return true; }

private:
    // False when the PDF options were cancelled.
    bool printPdf();
};

} // namespace talvo::reports
