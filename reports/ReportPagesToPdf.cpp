/*
 * Paints prepared pages one by one into a PDF file, then adds the document information in a second
 * pass over the finished file. QRReportToPDF prepares a report and hands its pages to
 * QRPagesToPDF, which does the writing.
 */
#include "reports/ReportPagesToPdf.h"

#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include "platform/core/PrivateFile.h"
#include "platform/pdf/PdfDocumentInfo.h"
#include "platform/pagereport/PageReport.h"
#include "reports/PageFormatPages.h"
#include "reports/PreparedPages.h"
#include "reports/ReportsServices.h"

namespace talvo::reports {

namespace {

// Prepared pages measure in 1/96 inch.
constexpr int PreparedPageDpi = 96;

// Converts to points, 72 to the inch: 960 x 480 becomes 720 x 360. ExactMatch keeps Qt from
// swapping in a standard size that is merely close.
QPageSize PdfPageSize(const QSizeF &size)
{
    if (!size.isValid() || size.isEmpty())
        return QPageSize(QPageSize::A4);
    return QPageSize(size * 72.0 / PreparedPageDpi, QPageSize::Point, QString(), QPageSize::ExactMatch);
}

} // namespace

void QRPagesToPDF(const QString &fileName, TfwPreparedPages *pages)
{
    if (!pages)
        return;
    const QString identification = ReportsServices::Get(&TReportsServices::pdfDocument).identification;
    {
        // This block closes the file before WritePdfDocumentInfo opens it by name.
        QFile file(fileName);
        if (!openPrivateFile(file))
            throw PdfError(QStringLiteral("No se puede escribir el archivo: ") + fileName);
        QPdfWriter writer(&file);
        // With the same resolution as the pages, one painter unit is one page unit and no scaling
        // is needed.
        writer.setResolution(PreparedPageDpi);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setTitle(identification);
        writer.setCreator(identification);
        const int count = pages->PageCount();
        // The painter's begin starts the first page, so its size must be set by then. A count of 0
        // takes A4.
        writer.setPageSize(PdfPageSize(count > 0 ? pages->PageSize(1) : QSizeF()));
        QPainter painter;
        if (!painter.begin(&writer))
            throw PdfError(QStringLiteral("No se puede escribir el archivo: ") + fileName);
        for (int page = 1; page <= count; ++page) {
            const QSizeF size = pages->PageSize(page);
            if (page > 1) {
                // The size applies from the next page on, so it precedes newPage.
                writer.setPageSize(PdfPageSize(size));
                writer.newPage();
            }
            // A page without a size stays blank but keeps its place in the file.
            if (size.isValid() && !size.isEmpty()) {
                painter.save();
                pages->PaintPage(page, painter, QRectF(QPointF(0, 0), size));
                painter.restore();
            }
        }
        painter.end();
    }
    TPdfDocumentInfo info;
    info.author = identification;
    info.subject = identification;
    info.keywords = identification;
    info.producer = identification;
    WritePdfDocumentInfo(fileName, info);
}

void QRReportToPDF(const QString &fileName, pagereport::TfwQuickReport *report)
{
    if (!report)
        return;
    report->Prepare();
    TfwPageFormatPages pages(*report);
    QRPagesToPDF(fileName, &pages);
}

} // namespace talvo::reports
