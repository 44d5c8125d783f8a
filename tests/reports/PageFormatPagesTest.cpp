/*
 * Takes one report of two 100 x 50 mm pages through TfwPageFormatPages: page count, sizes and
 * names first, then painting into an image, then printing to a PDF. The report has to be prepared
 * before it is wrapped. The printer factory installed for the last step captures locals by
 * reference, so the one it replaced is put back right after printing.
 */
#include "reports/PageFormatPages.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/pagedevice/PageDevice.h"
#include "platform/pagereport/PageReport.h"
#include "platform/pdf/PdfPageDevice.h"
#include "tests/support/PdfTools.h"

using namespace talvo;

TEST(PageFormatPages, PreviewSizesAndPrintingGoThroughThePrinterFactory)
{
    pagereport::TfwQuickReport report;
    report.SetPage(100, 50);
    report.SetReportTitle(QStringLiteral("Etiquetas"));
    int left = 2;
    // The counter is tested before it drops, so three calls answer true, true, false and the
    // report gets two rows. Two 30 mm details need 60 mm and a page has 50, hence two pages.
    report.OnNeedData = [&left](pagereport::TfwQuickReport *, bool &more) { more = left-- > 0; };
    auto *detail = new pagereport::TfwQRBand(&report);
    detail->SetHeight(30);
    auto *label = new pagereport::TfwQRExpr(detail);
    label->SetExpression(QStringLiteral("'Hoja ' + STR(PAGENUMBER)"));
    label->SetGeometry(0, 0, 60, 6);
    report.Prepare();

    reports::TfwPageFormatPages pages(report, QStringLiteral("Etiquetadora"));
    ASSERT_EQ(pages.PageCount(), 2);
    EXPECT_TRUE(pages.PageCountKnown());
    // Sizes come in 96ths of an inch: 100 mm is about 377.95 and 50 mm about 188.98, which the 378
    // x 189 image below rounds up.
    EXPECT_NEAR(pages.PageSize(1).width(), 100 / 25.4 * 96, 1e-9);
    EXPECT_NEAR(pages.PageSize(2).height(), 50 / 25.4 * 96, 1e-9);
    EXPECT_EQ(pages.Title(), QStringLiteral("Etiquetas"));
    EXPECT_EQ(pages.PrinterName(), QStringLiteral("Etiquetadora"));

    // Something is painted inside the margins of the first page.
    QImage image(378, 189, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        pages.PaintPage(1, painter, QRectF(0, 0, 378, 189));
    }
    EXPECT_NE(image.convertToFormat(QImage::Format_Mono).pixelIndex(60, 50), image.pixelIndex(0, 0));

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("impreso.pdf"));
    TPrinterRequest asked;
    const TPrinterDeviceFactory before = SetPrinterDeviceFactory([&](const TPrinterRequest &request) {
        asked = request;
        return std::unique_ptr<TPageDevice>(std::make_unique<TPdfPageDevice>(file, TPdfDocumentInfo {}));
    });
    pages.Print(QStringLiteral("Etiquetadora"), 3);
    SetPrinterDeviceFactory(before);
    EXPECT_FALSE(asked.ask);
    EXPECT_EQ(asked.copies, 3);
    EXPECT_EQ(asked.printerName, QStringLiteral("Etiquetadora"));
    const QString text = testsupport::pdfText(file);
    EXPECT_TRUE(text.contains(QStringLiteral("Hoja 1")));
    EXPECT_TRUE(text.contains(QStringLiteral("Hoja 2")));
    // Printed at the format's own page size (100 x 50 mm), not the device's A4.
    EXPECT_EQ(testsupport::pdfInfoField(file, QStringLiteral("Page size")), QStringLiteral("283 x 142 pts"));
}
