#pragma once

#include <QSizeF>
#include <QString>
#include <functional>

class QPainter;
class QRectF;

namespace talvo::reports {

// The pages of a page-format report as its preview sees them: prepared one
// after the other (the count grows while the report runs), each painted on
// request at any scale, and printed on a printer with a number of copies.
class TfwPreparedPages {
public:
    virtual ~TfwPreparedPages() = default;

    // Pages prepared so far.
    virtual int PageCount() const = 0;
    // Whether every page is prepared (the count is final).
    virtual bool PageCountKnown() const = 0;
    // A page's size in 1/96 inch (pages count from 1).
    virtual QSizeF PageSize(int page) const = 0;
    // Paints a page into the target rectangle of the painter.
    virtual void PaintPage(int page, QPainter &painter, const QRectF &target) = 0;
    // The report's title (the preview's caption) and its printer.
    virtual QString Title() const = 0;
    virtual QString PrinterName() const = 0;
    virtual void Print(const QString &printerName, int copies) = 0;
    // The preview closed: the pages may go.
    virtual void PreviewClosed() { }

    // Set by the preview: called whenever a page was added.
    std::function<void()> OnPagesChanged;
};

} // namespace talvo::reports
