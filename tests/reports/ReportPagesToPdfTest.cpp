/*
 * Writes PDFs with QRPagesToPDF and QRReportToPDF into temporary folders and reads them back with
 * outside PDF tools, so the checks rest on the finished file and not on the writer's own state.
 * One path feeds prepared pages straight in; the other runs a small report whose data event
 * decides how many pages there are. Page sizes go in as 1/96 inch or as report units and are
 * compared in points.
 */
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/pagereport/PageReport.h"
#include "platform/pdf/PdfDocumentInfo.h"
#include "reports/PreparedPages.h"
#include "reports/ReportPagesToPdf.h"
#include "reports/ReportsServices.h"
#include "tests/support/FileMode.h"
#include "tests/support/PdfTools.h"

using namespace talvo;
using namespace talvo::reports;
using namespace talvo::testsupport;

namespace {

// Pages of given sizes (1/96 inch); a page with an empty text paints nothing.
class TFixedPages final : public TfwPreparedPages {
public:
    struct TPage {
        QSizeF size;
        QString text;
    };
    explicit TFixedPages(std::vector<TPage> pages)
        : m_pages(std::move(pages))
    {
    }
    // Page numbers start at 1, while the vector starts at 0, hence the page - 1 in the methods
    // below; at() throws on a number out of range.
    int PageCount() const override { return int(m_pages.size()); }
    bool PageCountKnown() const override { return true; }
    QSizeF PageSize(int page) const override { return m_pages.at(page - 1).size; }
    void PaintPage(int page, QPainter &painter, const QRectF &target) override
    {
        const QString &text = m_pages.at(page - 1).text;
        if (text.isEmpty())
            return;
        painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
        painter.drawText(target.adjusted(20, 20, -20, -20), Qt::AlignLeft | Qt::AlignTop, text);
    }
    QString Title() const override { return QStringLiteral("Prueba"); }
    QString PrinterName() const override { return QString(); }
    void Print(const QString &, int) override { }

private:
    std::vector<TPage> m_pages;
};

// "W x H" in points of each page, as pdfinfo reports them.
QStringList pageSizes(const QString &file, int pages)
{
    // With a first and last page given, pdfinfo prints one size line per page instead of a single
    // size for the document, and that numbered form is what the pattern matches.
    const QString info = runTool(QStringLiteral("pdfinfo"),
        {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QString::number(pages), file});
    QStringList sizes;
    const QRegularExpression line(QStringLiteral("Page\\s+\\d+ size:\\s+([\\d.]+) x ([\\d.]+) pts"));
    for (auto it = line.globalMatch(info); it.hasNext();) {
        const auto m = it.next();
        // Rounded to whole points so that small differences in the fractions don't matter.
        sizes << QStringLiteral("%1 x %2").arg(qRound(m.captured(1).toDouble())).arg(qRound(m.captured(2).toDouble()));
    }
    return sizes;
}

TEST(ReportPagesToPdf, EachPageKeepsItsOwnSize)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("informe.pdf"));
    TFixedPages pages(
        {{QSizeF(794, 1123), QStringLiteral("Primera página")}, {QSizeF(1123, 794), QStringLiteral("Segunda apaisada")},
            {QSizeF(302, 600), QString()}, {QSizeF(302, 400), QStringLiteral("Ticket 4")}});
    // The document data must be in place before the file is written; the empty value set
    // afterwards keeps this text out of later tests.
    ReportsServices::Replace(&TReportsServices::pdfDocument, {QStringLiteral("TALVOsql Pruebas")}, "test");
    QRPagesToPDF(file, &pages);
    ReportsServices::Replace(&TReportsServices::pdfDocument, {}, "test");

    EXPECT_EQ(pdfInfoField(file, QStringLiteral("Pages")), QStringLiteral("4"));
    // One unit is 72/96 = 0.75 points: 794 gives 595.5, rounded to 596, 1123 gives 842.25, rounded
    // to 842, and 302 gives 226.5, rounded to 227.
    EXPECT_EQ(pageSizes(file, 4),
        (QStringList {QStringLiteral("596 x 842"), QStringLiteral("842 x 596"), QStringLiteral("227 x 450"),
            QStringLiteral("227 x 300")}));
    // Form feeds divide the text by page. One after the last page adds an empty piece, so the
    // count is checked as at least 4, and the assertion stops the test before a missing index is
    // read.
    const QStringList texts = pdfText(file).split(QLatin1Char('\f'));
    ASSERT_GE(texts.size(), 4);
    EXPECT_TRUE(texts[0].contains(QStringLiteral("Primera página")));
    EXPECT_TRUE(texts[1].contains(QStringLiteral("Segunda apaisada")));
    // The blank page keeps its place, which is why the ticket is found at index 3.
    EXPECT_TRUE(texts[2].trimmed().isEmpty());
    EXPECT_TRUE(texts[3].contains(QStringLiteral("Ticket 4")));
    for (const char *field : {"Title", "Author", "Subject", "Keywords", "Creator", "Producer"})
        EXPECT_EQ(pdfInfoField(file, QString::fromLatin1(field)), QStringLiteral("TALVOsql Pruebas")) << field;
    EXPECT_TRUE(qpdfCheck(file));
    // Octal mode: the owner may read and write, and nobody else has access.
    EXPECT_EQ(fileMode(file), 0600);
}

TEST(ReportPagesToPdf, NothingWithoutPagesAndAnErrorForAnUnwritableFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("nada.pdf"));
    QRPagesToPDF(file, nullptr);
    EXPECT_FALSE(QFile::exists(file));

    TFixedPages pages({{QSizeF(794, 1123), QStringLiteral("x")}});
    // The folder no/existe is never created, so the file can't be opened and the failure comes out
    // as an exception.
    EXPECT_THROW(QRPagesToPDF(dir.filePath(QStringLiteral("no/existe/informe.pdf")), &pages), PdfError);
}

// A whole format: its run gives the pages, one per record here, at the
// format's page size.
TEST(ReportPagesToPdf, AReportIsPreparedAndWrittenPageByPage)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("formato.pdf"));
    QRReportToPDF(file, nullptr);
    EXPECT_FALSE(QFile::exists(file));

    pagereport::RegisterPageReportClasses();
    pagereport::TfwQuickReport report;
    report.SetPage(100, 30);
    report.SetMargins(5, 5, 5, 5);
    auto *detail = new pagereport::TfwQRBand(&report);
    detail->setObjectName(QStringLiteral("Detail"));
    detail->SetHeight(15);
    int records = 0;
    // True on the first three calls and false on the fourth, which ends the data after three
    // records.
    report.OnNeedData = [&](pagereport::TfwQuickReport *, bool &more) { more = ++records <= 3; };
    auto *label = new pagereport::TfwQRLabel(detail);
    label->SetCaption(QStringLiteral("Detalle"));
    label->SetGeometry(0, 7, 40, 6);
    QRReportToPDF(file, &report);

    EXPECT_EQ(pdfInfoField(file, QStringLiteral("Pages")), QStringLiteral("3"));
    // 100 x 30 are millimetres: 100 / 25.4 * 72 = 283.5 and 30 / 25.4 * 72 = 85.04. Margins of 5
    // leave a height of 20, room for one band of 15 but not two, so three records need three
    // pages.
    EXPECT_EQ(pageSizes(file, 3), QStringList(3, QStringLiteral("283 x 85")));
    const QStringList texts = pdfText(file).split(QLatin1Char('\f'));
    ASSERT_GE(texts.size(), 3);
    for (int page = 0; page < 3; ++page)
        EXPECT_TRUE(texts[page].contains(QStringLiteral("Detalle"))) << page;
    EXPECT_TRUE(qpdfCheck(file));
}

} // namespace
