/*
 * Checks printer lookup by name and by index, a printer built from a request without a dialog, and
 * pages drawn through a printer device. The lookup test runs on a fixed list of names put in place
 * of the real source, so installed printers do not affect it. The device test sends its output to
 * a PDF, which is read back once finish() has run.
 */
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/print/Printers.h"
#include "tests/support/PdfTools.h"

using namespace talvo;
using namespace talvo::testsupport;

namespace {

class PrinterListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The call hands back the source it replaces; TearDown() restores it, because the setting
        // outlives the fixture and would otherwise reach later tests.
        m_previous = SetPrinterNamesSource([] {
            return QStringList {QStringLiteral("Oficina"), QStringLiteral("Tickets"), QStringLiteral("oficina 2")};
        });
    }
    void TearDown() override { SetPrinterNamesSource(m_previous); }

private:
    TPrinterNamesSource m_previous;
};

TEST_F(PrinterListTest, IndexOfAndNameAtAgreeWithTheList)
{
    // "oficina" tells the matching rules apart: ignoring case would give 0, matching by prefix
    // would give 2, and only an exact match gives -1.
    const struct {
        QString name;
        int index;
    } byName[] = {
        {QStringLiteral("Oficina"), 0},
        {QStringLiteral("Tickets"), 1},
        {QStringLiteral("oficina 2"), 2},
        {QStringLiteral("oficina"), -1}, // exact comparison
        {QStringLiteral("Tickets "), -1},
        {QString(), -1},
    };
    for (const auto &c : byName)
        EXPECT_EQ(PrinterIndexOf(c.name), c.index) << c.name.toStdString();

    // Valid indexes run from 0 to 2. The -1 that a failed name lookup returns is accepted here too
    // and gives an empty name.
    const struct {
        int index;
        QString name;
    } byIndex[] = {
        {0, QStringLiteral("Oficina")},
        {2, QStringLiteral("oficina 2")},
        {3, QString()}, // one past the end
        {-1, QString()},
        {99, QString()},
    };
    for (const auto &c : byIndex)
        EXPECT_EQ(PrinterNameAt(c.index), c.name) << c.index;

    QStringList names;
    GetPrinterNames(names);
    EXPECT_EQ(names.size(), 3);
}

TEST(PrinterRequestTest, WithoutAskingThePrinterTakesTheRequest)
{
    TPrinterRequest request;
    request.ask = false;
    request.copies = 3;
    request.orientation = QPageLayout::Landscape;
    std::unique_ptr<QPrinter> printer = AskPrinter(request);
    // Must be an assertion that stops the test, since the pointer is dereferenced next.
    ASSERT_TRUE(printer);
    EXPECT_EQ(printer->copyCount(), 3);
    EXPECT_EQ(printer->pageLayout().orientation(), QPageLayout::Landscape);
}

TEST(PrinterPageDeviceTest, DrawsPagesOnAPrinterInPdfMode)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("impresora.pdf"));
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // Format and file name are set before the move below, after which this pointer is null and the
    // device owns the printer.
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(file);
    TPrinterPageDevice device(std::move(printer));
    device.setTitle(QStringLiteral("Listado - TALVO sql"));
    device.setOrientation(QPageLayout::Landscape);
    EXPECT_EQ(device.targetName(), file);
    EXPECT_FALSE(device.aborted());

    QPainter painter;
    ASSERT_TRUE(painter.begin(device.paintDevice()));
    painter.drawText(QPointF(300, 300), QStringLiteral("Primera"));
    // The same painter stays active across the page break, so one call yields the two pages
    // counted below.
    ASSERT_TRUE(device.newPage());
    painter.drawText(QPointF(300, 300), QStringLiteral("Segunda"));
    painter.end();
    device.finish();

    EXPECT_EQ(pdfInfoField(file, QStringLiteral("Pages")), QStringLiteral("2"));
    EXPECT_EQ(pdfInfoField(file, QStringLiteral("Title")), QStringLiteral("Listado - TALVO sql"));
    const QString text = pdfText(file);
    EXPECT_TRUE(text.contains(QStringLiteral("Primera")));
    EXPECT_TRUE(text.contains(QStringLiteral("Segunda")));
}

} // namespace
