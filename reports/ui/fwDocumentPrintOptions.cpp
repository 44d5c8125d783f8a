/*
 * Takes one document from the chosen output kind to the closing of the window, leaving the
 * document itself to the descendant. Execute calls BeforeOutput, gets the report from
 * PrepareReport, sets its destination and lets PrintDocument run it. A choice cancelled on the way
 * returns before CloseWithResult, so the window stays open.
 */
#include "reports/ui/fwDocumentPrintOptions.h"

#include "framework/data/fwSession.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/util/fwUtilsTexts.h"
#include "reports/fwQueryPageReport.h"

namespace talvo::reports {

namespace {
const QString kFormatNode = QStringLiteral("Formato");
} // namespace

void TfwDocumentPrintOptions::mfOnCreate()
{
    TfwModuleOptionsForm::mfOnCreate();
    SetButtonsKind(bkPrint);
    // One constant serves as the node's name and caption; Format and SetFormat find the node by
    // that name, so they need this method to have run.
    TfwDataSheetNode *format = DataSheet()->AddNode(kFormatNode, kFormatNode, ntString);
    format->LookupClass = QStringLiteral("TluFormatosDocumentosCab");
    format->SetValue(QStringLiteral("Estandard"));
}

QString TfwDocumentPrintOptions::Format() const
{
    return DataSheet()->NodeByName(kFormatNode)->GetValue().toString();
}

void TfwDocumentPrintOptions::SetFormat(const QString &format)
{
    DataSheet()->NodeByName(kFormatNode)->SetValue(format);
}

void TfwDocumentPrintOptions::Execute()
{
    BeforeOutput();
    switch (OutputKind()) {
    case okPrint: {
        // Copies starts from the preset at each print, so a number left by an earlier, cancelled
        // dialog is not carried over.
        Copies = PresetCopies();
        // A cancelled dialog leaves the window open for another choice.
        if (!SelectPrinter())
            return;
        TfwQueryPageReport &report = PrepareReport();
        report.SetPrinterName(PrinterName());
        report.SetOutput(proPrinter);
        SetPrintCopies(Copies);
        PrintDocument();
        break;
    }
    case okPDF:
        if (!printPdf())
            return;
        break;
    case okXML:
        if (!ExportXML())
            return;
        break;
    default:
        PrepareReport().SetOutput(proScreen);
        PrintDocument();
        break;
    }
    CloseWithResult(mrOk);
}

bool TfwDocumentPrintOptions::printPdf()
{
    const TPrintTexts texts = Texts();
    TfwQueryPageReport &report = PrepareReport();
    // The document is shown first, then the PDF options are asked.
    report.SetOutput(proScreen);
    PrintDocument();
    if (!AskPDFOptions(texts.optionsName))
        return false;
    report.SetOutput(proPDF);
    report.ConfirmPDFFileName = false;
    report.OpenPDFAfterRun = false;
    report.SetPDFEmailMode(0);
    // With the prefix "Pedido " and number 125 the name starts "Pedido 125 - ", followed by the
    // company.
    report.PDFFileName
        = texts.pdfPrefix + DocumentNumber + QStringLiteral(" - ") + RemoveTrailingDot(CurrentCompanyName());
    report.PDFFolder = DestinationFolder;
    PrintDocument();
    // The report keeps the path it wrote.
    const QString file = report.PDFFileName;
    // Signing runs before mailing and both get the same path, so the file has been through the
    // signature step when it is mailed.
    if (SignDigitally)
        SignPDFWithCompanyCertificate(file);
    if (SendByEmail)
        SendDocumentByEmail(texts.optionsName, texts.mailName, DocumentNumber, DocumentLanguage, file, EmailAddress);
    return true;
}

} // namespace talvo::reports
