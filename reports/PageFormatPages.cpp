/*
 * Adapts an already prepared report to the page preview, passing calls on to its prepared pages
 * and holding no pages itself. Callers count pages from 1, the prepared pages from 0.
 */
#include "reports/PageFormatPages.h"

#include <QPainter>

#include "platform/pagedevice/PageDevice.h"
#include "platform/pagereport/PageReport.h"

namespace talvo::reports {

TfwPageFormatPages::TfwPageFormatPages(pagereport::TfwQuickReport &report, QString printerName)
    : m_report(report)
    , m_printerName(std::move(printerName))
{
}

int TfwPageFormatPages::PageCount() const
{
    return m_report.PreparedPages().Count();
}

QSizeF TfwPageFormatPages::PageSize(int page) const
{
    if (page < 1 || page > PageCount())
        return {};
    // Millimetres become pixels at 96 per inch: a 210 mm wide page is about 793.7 wide.
    const QSizeF mm = m_report.PreparedPages().At(page - 1).sizeMm;
    return {mm.width() / 25.4 * 96, mm.height() / 25.4 * 96};
}

void TfwPageFormatPages::PaintPage(int page, QPainter &painter, const QRectF &target)
{
    m_report.PreparedPages().PaintPage(page - 1, painter, target);
}

QString TfwPageFormatPages::Title() const
{
    return m_report.ReportTitle();
}

void TfwPageFormatPages::Print(const QString &printerName, int copies)
{
    TPrinterRequest request;
    // Goes straight to the named printer without a dialog.
    request.ask = false;
    request.copies = copies;
    request.printerName = printerName;
    std::unique_ptr<TPageDevice> device = CreatePrinterDevice(request);
    // Without a device nothing is printed and no error is raised.
    if (!device)
        return;
    device->setTitle(Title());
    m_report.PreparedPages().PrintTo(*device->paintDevice());
    device->finish();
}

} // namespace talvo::reports
