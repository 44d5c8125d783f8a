/*
 * Draws small PDFs through a page device into a temporary directory, then reads them back through
 * the project's own reader and the PDF helpers to check fields, page count, page size and text.
 * Where a device is used, the order matters: construct it with a path and fields, set the
 * orientation, draw, call finish(), and only then read the result. The failure test skips the
 * device and calls the field writer directly on a missing and a malformed file.
 */
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/pdf/PdfDocumentInfo.h"
#include "platform/pdf/PdfPageDevice.h"
#include "tests/support/FileMode.h"
#include "tests/support/PdfTools.h"

using namespace talvo;
using namespace talvo::testsupport;

namespace {

class PdfTest : public ::testing::Test {
protected:
    QString path(const QString &name) const { return m_dir.filePath(name); }

    // Draws one line of text on each of `pages` pages.
    static void drawPages(TPageDevice &device, int pages)
    {
        // A failed ASSERT_TRUE returns from this helper only, so the calling test is marked failed
        // but still runs its next lines.
        QPainter painter;
        ASSERT_TRUE(painter.begin(device.paintDevice()));
        for (int i = 1; i <= pages; ++i) {
            // begin() already gives the first page, so newPage() runs only between pages: 3 pages
            // take two calls, at i = 2 and i = 3, with no blank page at the end.
            if (i > 1) {
                ASSERT_TRUE(device.newPage());
            }
            painter.drawText(QPointF(200, 400), QStringLiteral("Página número %1").arg(i));
        }
        painter.end();
    }

    // GoogleTest builds a new fixture for each test, so file names cannot clash between tests, and
    // the directory is removed along with it.
    QTemporaryDir m_dir;
};

TPdfDocumentInfo sampleInfo()
{
    TPdfDocumentInfo info;
    info.title = QStringLiteral("Listado de Clientes - TALVO sql");
    info.creator = QStringLiteral("TALVO sql");
    info.author = QStringLiteral("TALVO sql - Iñigo Muñoz");
    info.producer = QStringLiteral("TALVO sql");
    info.keywords = QStringLiteral("https://www.talvo.es");
    return info;
}

TEST_F(PdfTest, PageDeviceWritesEveryDocumentField)
{
    const QString file = path(QStringLiteral("clientes.pdf"));
    TPdfPageDevice device(file, sampleInfo());
    EXPECT_EQ(device.targetName(), file);
    drawPages(device, 3);
    // A listing is its owner's only, while it is drawn and once finished.
    EXPECT_EQ(fileMode(file), 0600);
    device.finish();
    EXPECT_EQ(fileMode(file), 0600);

    const TPdfDocumentInfo read = ReadPdfDocumentInfo(file);
    EXPECT_EQ(read.title, QStringLiteral("Listado de Clientes - TALVO sql"));
    EXPECT_EQ(read.creator, QStringLiteral("TALVO sql"));
    EXPECT_EQ(read.author, QStringLiteral("TALVO sql - Iñigo Muñoz"));
    EXPECT_EQ(read.producer, QStringLiteral("TALVO sql"));
    EXPECT_EQ(read.keywords, QStringLiteral("https://www.talvo.es"));

    // The same as other readers see it.
    EXPECT_EQ(pdfInfoField(file, QStringLiteral("Author")), QStringLiteral("TALVO sql - Iñigo Muñoz"));
    EXPECT_EQ(pdfInfoField(file, QStringLiteral("Producer")), QStringLiteral("TALVO sql"));
    EXPECT_EQ(pdfInfoField(file, QStringLiteral("Keywords")), QStringLiteral("https://www.talvo.es"));
    EXPECT_EQ(pdfInfoField(file, QStringLiteral("Pages")), QStringLiteral("3"));
    QString check;
    EXPECT_TRUE(qpdfCheck(file, &check)) << check.toStdString();
    const QString text = pdfText(file);
    // One match per page, so 3 shows that no page was lost or drawn twice.
    EXPECT_EQ(text.count(QStringLiteral("Página número")), 3);
    EXPECT_TRUE(text.contains(QStringLiteral("Página número 3")));
}

TEST_F(PdfTest, PagesAreA4InTheChosenOrientation)
{
    const QString file = path(QStringLiteral("apaisado.pdf"));
    TPdfPageDevice device(file, sampleInfo());
    // Set before painting begins, so that the first page already has this layout.
    device.setOrientation(QPageLayout::Landscape);
    EXPECT_EQ(device.orientation(), QPageLayout::Landscape);
    drawPages(device, 1);
    device.finish();
    // A4 is 210 x 297 mm, about 595 x 842 points at 72 to the inch; landscape puts the long side
    // first.
    EXPECT_EQ(pdfInfoField(file, QStringLiteral("Page size")), QStringLiteral("842 x 595 pts (A4)"));
}

TEST_F(PdfTest, EmptyFieldsKeepWhatTheFileHas)
{
    const QString file = path(QStringLiteral("parcial.pdf"));
    TPdfPageDevice device(file, sampleInfo());
    drawPages(device, 1);
    device.finish();
    // Only the keywords are filled in, so the author read back below must be the one stored when
    // the device wrote the file.
    TPdfDocumentInfo only;
    only.keywords = QStringLiteral("otra");
    WritePdfDocumentInfo(file, only);
    const TPdfDocumentInfo read = ReadPdfDocumentInfo(file);
    EXPECT_EQ(read.keywords, QStringLiteral("otra"));
    EXPECT_EQ(read.author, QStringLiteral("TALVO sql - Iñigo Muñoz"));
    EXPECT_TRUE(qpdfCheck(file));
}

TEST_F(PdfTest, FileThatIsNoPdfIsReportedAndLeftAlone)
{
    const QString missing = path(QStringLiteral("no-existe.pdf"));
    EXPECT_THROW(WritePdfDocumentInfo(missing, sampleInfo()), PdfError);
    EXPECT_FALSE(QFile::exists(missing));

    const QString broken = path(QStringLiteral("roto.pdf"));
    {
        // The inner scope closes the file, which flushes the text to disk before the writer opens
        // it.
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("esto no es un PDF");
    }
    EXPECT_THROW(WritePdfDocumentInfo(broken, sampleInfo()), PdfError);
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("esto no es un PDF"));
}

} // namespace
