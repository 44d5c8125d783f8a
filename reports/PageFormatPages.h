#pragma once

#include <QString>

#include "reports/PreparedPages.h"

namespace talvo::pagereport {
class TfwQuickReport;
}

namespace talvo::reports {

// The prepared pages of a page format as the page preview shows them and
// prints them (each page at its own size).
class TfwPageFormatPages final : public TfwPreparedPages {
public:
    // The report must be prepared and outlive this object.
    explicit TfwPageFormatPages(pagereport::TfwQuickReport &report, QString printerName = QString());

    int PageCount() const override;
    bool PageCountKnown() const override { return true; }
    QSizeF PageSize(int page) const override;
    void PaintPage(int page, QPainter &painter, const QRectF &target) override;
    QString Title() const override;
    QString PrinterName() const override { return m_printerName; }
    void Print(const QString &printerName, int copies) override;

private:
    pagereport::TfwQuickReport &m_report;
    QString m_printerName;
};

} // namespace talvo::reports
