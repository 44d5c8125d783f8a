/*
 * Prints barcode and image elements through the page report and checks the result from the
 * outside. For barcodes, a one-row data set feeds a small label, the prepared page is painted into
 * an image at 300 dpi, and zbarimg reads the saved file back. Rows whose data must be refused are
 * checked pixel by pixel for a blank page. The image test prints nothing: it calls the element's
 * step before printing directly and looks at the height its band was given.
 */
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/pagereport/PageReport.h"
#include "tests/support/PdfTools.h"

using namespace talvo;
using namespace talvo::pagereport;

namespace {

// A data set named Art that holds one row, given as a map from field name to value. Position 0 is
// the row and anything above it is the end, so one Next() reaches Eof and First() brings the row
// back.
class OneRow : public TPageDataSet {
public:
    explicit OneRow(QVariantMap row)
        : m_row(std::move(row))
    {
    }
    QString Name() const override { return QStringLiteral("Art"); }
    void First() override { m_pos = 0; }
    void Next() override { ++m_pos; }
    bool Eof() const override { return m_pos > 0; }
    std::optional<QVariant> FieldValue(const QString &field) const override
    {
        // nullopt stands for a field that does not exist, as distinct from one that exists and
        // holds a null value.
        if (!m_row.contains(field))
            return std::nullopt;
        return m_row.value(field);
    }

private:
    QVariantMap m_row;
    int m_pos = 0;
};

// The first page at 300 dpi.
QImage renderAt300(const TfwQuickReport &report)
{
    const QSizeF mm = report.PageSizeMm();
    // Millimetres to pixels through 25.4 mm to the inch: a page of 80 x 30 mm becomes 945 x 354
    // pixels.
    QImage image(qRound(mm.width() / 25.4 * 300), qRound(mm.height() / 25.4 * 300), QImage::Format_RGB32);
    // QImage takes its resolution in dots per metre, 300 / 0.0254 = 11811. The painter sizes fonts
    // given in points by it.
    image.setDotsPerMeterX(qRound(300 / 0.0254));
    image.setDotsPerMeterY(qRound(300 / 0.0254));
    // A new QImage has undefined contents. The white ground is also what the blank check relies
    // on.
    image.fill(Qt::white);
    QPainter painter(&image);
    report.PreparedPages().PaintPage(0, painter, QRectF(QPointF(0, 0), QSizeF(image.size())));
    return image;
}

} // namespace

TEST(PageBarcode, DrawnAt300DpiReadsBackAsItsText)
{
    RegisterPageReportClasses();
    // field is the value of Code in the row, and expression is used in its place when not empty.
    // For EAN-13 the twelve digits given yield 17 + 3 * 22 = 83, so the check digit is 7. In the
    // GS1-128 rows 02 takes 14 digits and 37 the quantity; 15 takes a date of 6 digits, so
    // 1527033110L2026-07 is 15, 270331, 10, L2026-07. Parentheses around an identifier are not
    // encoded.
    struct Case {
        const char *name;
        TfwQRDBBarcode::TBarcodeType type;
        QVariant field;
        const char *expression;
        const char *expected; // empty: the element stays blank
    } cases[] = {
        {"code 128 text", TfwQRDBBarcode::bcCode128B, QStringLiteral("ABC-123"), "", "ABC-123"},
        {"code 39", TfwQRDBBarcode::bcCode39, QStringLiteral("HELLO39"), "", "HELLO39"},
        {"EAN-13 adds its check digit", TfwQRDBBarcode::bcCodeEAN13, QStringLiteral("590123412345"), "",
            "5901234123457"},
        {"float without thousands separators", TfwQRDBBarcode::bcCode128B, 1234567.5, "", "1234567,5"},
        {"integer field", TfwQRDBBarcode::bcCode128B, 987654, "", "987654"},
        {"expression beats the field", TfwQRDBBarcode::bcCode128B, QStringLiteral("FIELD"), "'EXP-' + Art.Code",
            "EXP-FIELD"},
        {"refused data leaves it blank", TfwQRDBBarcode::bcCodeEAN13, QStringLiteral("ABC"), "", ""},
        {"an expression error leaves it blank", TfwQRDBBarcode::bcCode128B, QStringLiteral("X"), "1 / 0", ""},
        {"GS1-128 plain SSCC", TfwQRDBBarcode::bcCodeEAN128C, QStringLiteral("00184100000000001232"), "",
            "00184100000000001232"},
        {"GS1-128 AI in parentheses", TfwQRDBBarcode::bcCodeEAN128A, QStringLiteral("(00)184100000000001232"), "",
            "00184100000000001232"},
        {"GS1-128 box and quantity", TfwQRDBBarcode::bcCodeEAN128B, QStringLiteral("0208412345678905370040"), "",
            "0208412345678905370040"},
        {"GS1-128 expiry and batch", TfwQRDBBarcode::bcCodeEAN128C, QStringLiteral("1527033110L2026-07"), "",
            "1527033110L2026-07"},
        {"GS1-128 refuses a short SSCC", TfwQRDBBarcode::bcCodeEAN128C, QStringLiteral("(00)1841"), "", ""},
        {"GS1-128 refuses an AI without data", TfwQRDBBarcode::bcCodeEAN128C, QStringLiteral("(10)"), "", ""},
        {"GS1-128 refuses an AI not in the table", TfwQRDBBarcode::bcCodeEAN128C, QStringLiteral("99ABC"), "", ""},
    };
    QTemporaryDir dir;
    for (const Case &c : cases) {
        OneRow data({{QStringLiteral("Code"), c.field}});
        TfwQuickReport report;
        // With no margins, the code of 70 x 20 mm placed at (5, 5) keeps 5 mm of white on every
        // side, which a reader needs to find where the bars begin and end.
        report.SetPage(80, 30);
        report.SetMargins(0, 0, 0, 0);
        report.SetDataSetName(QStringLiteral("Art"));
        auto *band = new TfwQRBand(&report);
        band->setObjectName(QStringLiteral("Detail"));
        band->SetHeight(30);
        auto *code = new TfwQRDBBarcode(band);
        code->setObjectName(QStringLiteral("Code"));
        code->SetGeometry(5, 5, 70, 20);
        code->SetField(QStringLiteral("Art"), QStringLiteral("Code"));
        code->SetExpression(QString::fromUtf8(c.expression));
        code->SetType(c.type);
        // The report is given the address of data, which is declared before it and so is destroyed
        // after it.
        report.SetDataSets({&data});
        report.Prepare();
        const QImage image = renderAt300(report);
        const QString file = dir.filePath(QStringLiteral("code.png"));
        ASSERT_TRUE(image.save(file));
        // With --raw zbarimg prints the text without the name of the symbology. It ends the text
        // with a line break, which trimmed() removes. With no code found the result is empty.
        const QString read
            = testsupport::runTool(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), file})
                  .trimmed();
        EXPECT_EQ(read, QString::fromUtf8(c.expected)) << c.name;
        // An empty reading is not proof enough, since badly drawn bars would give the same. Every
        // pixel has to be white.
        if (!*c.expected) {
            const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
            bool blank = true;
            for (int y = 0; y < gray.height() && blank; ++y) {
                const uchar *line = gray.constScanLine(y);
                for (int x = 0; x < gray.width(); ++x)
                    blank = blank && line[x] == 255;
            }
            EXPECT_TRUE(blank) << c.name;
        }
    }
}

TEST(PageBarcode, AutoHeightImageSizesItsBand)
{
    RegisterPageReportClasses();
    // At 96 dpi this is 1 x 0.5 inch, or 25.4 x 12.7 mm. That is narrower than the element's 30
    // mm, so the width gives no cause to shrink it.
    QImage picture(96, 48, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QByteArray png;
    {
        // The block ends the buffer's life before png is used as the field's value.
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
    }
    struct Case {
        const char *name;
        QVariant value;
        double height;
    } cases[] = {
        {"picture: one inch by half an inch plus its top", png, 2 + 12.7},
        {"empty blob", QByteArray(), 0},
        {"not a blob", QStringLiteral("texto"), 0},
    };
    for (const Case &c : cases) {
        OneRow data({{QStringLiteral("Foto"), c.value}});
        TfwQuickReport report;
        report.SetDataSets({&data});
        auto *band = new TfwQRBand(&report);
        // A starting height that none of the rows expects, so a band left untouched fails the
        // check.
        band->SetHeight(40);
        auto *image = new TfwQRDBImage(band);
        image->SetGeometry(0, 2, 30, 30);
        image->SetField(QStringLiteral("Art"), QStringLiteral("Foto"));
        image->SetAutoHeight(true);
        data.First();
        // The band becomes as high as the element's top plus the picture: 2 + 12.7 = 14.7 mm.
        // Without a picture it becomes 0 and the top of 2 mm is not counted.
        image->BeforeBandPrint();
        EXPECT_NEAR(band->Height(), c.height, 1e-9) << c.name;
    }
}
