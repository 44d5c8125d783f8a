// A pallet label whose format prints the SSCC, the box and quantity and the
// expiry and batch as GS1-128 barcodes: printed to PDF and read back with
// zbarimg, each barcode carries its element string.
#include <gtest/gtest.h>

#include <QDir>
#include <QPdfWriter>
#include <QTemporaryDir>

#include "manufacturing/ProductionLabelFields.h"
#include "platform/pagereport/PageReport.h"
#include "tests/support/PdfTools.h"

namespace talvo::manufacturing {
namespace {

using namespace talvo::pagereport;

// The label's "Calculados" row.
class CalculadosRow final : public TPageDataSet {
public:
    // Takes the row by value and moves it in, so the data set owns its fields.
    explicit CalculadosRow(QVariantMap row)
        : m_row(std::move(row))
    {
    }
    // The report's data set name and the field bindings of the barcodes use this same name.
    QString Name() const override { return QStringLiteral("Calculados"); }
    void First() override { m_pos = 0; }
    void Next() override { ++m_pos; }
    // A data set of exactly one row: position 0 is the row, and one Next() reaches the end, so the
    // detail band prints once. First() makes it readable again.
    bool Eof() const override { return m_pos > 0; }
    std::optional<QVariant> FieldValue(const QString &field) const override
    {
        // An unknown field gives nullopt, which is different from a known field whose value is
        // empty.
        if (!m_row.contains(field))
            return std::nullopt;
        return m_row.value(field);
    }

private:
    QVariantMap m_row;
    int m_pos = 0;
};

// Builds a small report, prints it to PDF, turns the page into an image and decodes it with a real
// barcode reader. It needs the command line tools pdftoppm and zbarimg.
TEST(PalletLabelBarcodes, PrintedToPdfReadBackAsTheirElementStrings)
{
    RegisterPageReportClasses();
    // The expected strings are taken from these same fields, so the test checks that they survive
    // printing and reading, not how they are composed.
    const TPalletLabelFields fields = PalletLabelFields({.Producto = QStringLiteral("P1"),
        .NumeroSerie = QStringLiteral("L2026-07"),
        .FechaCaducidad = QDate(2027, 3, 31),
        .SSCC = QStringLiteral("084100000000001235"),
        .BoxEAN = QStringLiteral("8412345678905"),
        .BoxQuantity = 40});
    CalculadosRow data({{QStringLiteral("128SSCC"), fields.SSCC128},
        {QStringLiteral("128EANCajaYCantidad"), fields.EANCajaYCantidad128},
        {QStringLiteral("128FechaCaducidadYLote"), fields.FechaCaducidadYLote128}});
    TfwQuickReport report;
    report.SetPage(100, 150);
    report.SetMargins(0, 0, 0, 0);
    report.SetDataSetName(QStringLiteral("Calculados"));
    auto *band = new TfwQRBand(&report);
    band->setObjectName(QStringLiteral("Detail"));
    band->SetHeight(150);
    double top = 5;
    // The tops are 5, 50 and 95. With a height of 30 the last barcode ends at 125, inside the band
    // of 150, and gaps of 15 separate one from the next. The top also makes the object names
    // distinct: Code5, Code50, Code95.
    for (const char *field : {"128SSCC", "128EANCajaYCantidad", "128FechaCaducidadYLote"}) {
        auto *code = new TfwQRDBBarcode(band);
        code->setObjectName(QStringLiteral("Code") + QString::number(int(top)));
        code->SetGeometry(5, top, 90, 30);
        code->SetField(QStringLiteral("Calculados"), QString::fromLatin1(field));
        code->SetType(TfwQRDBBarcode::bcCodeEAN128C);
        top += 45;
    }
    // The report gets the address of the row, so data has to stay alive until printing is done.
    report.SetDataSets({&data});
    report.Prepare();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("etiqueta.pdf"));
    {
        // The inner block destroys the writer, which completes the PDF, before pdftoppm opens the
        // file.
        QPdfWriter writer(pdf);
        report.PrintTo(writer);
    }
    // Starts at a value other than 0, so a tool that never sets it is not taken for a success.
    int code = -1;
    testsupport::runTool(QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"), QStringLiteral("-f"), QStringLiteral("1"),
            QStringLiteral("-l"), QStringLiteral("1"), pdf, dir.filePath(QStringLiteral("etiqueta"))},
        &code);
    ASSERT_EQ(code, 0) << "pdftoppm (poppler-utils) is needed";
    // pdftoppm adds the page number to the name it is given, so the image is found by pattern.
    const QStringList images = QDir(dir.path()).entryList({QStringLiteral("etiqueta*.png")});
    ASSERT_EQ(images.size(), 1);
    // With --raw each barcode comes as its bare content on a line of its own, without the
    // symbology name in front.
    const QString read = testsupport::runTool(QStringLiteral("zbarimg"),
        {QStringLiteral("--raw"), QStringLiteral("-q"), dir.filePath(images.first())}, &code);
    ASSERT_EQ(code, 0) << "zbarimg (zbar-tools) is needed and must find the barcodes";
    QStringList codes = read.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The reader's order need not follow the page, so both lists are sorted. Comparing whole lists
    // also catches a barcode that is missing or read twice.
    codes.sort();
    QStringList expected {fields.SSCC128, fields.EANCajaYCantidad128, fields.FechaCaducidadYLote128};
    expected.sort();
    EXPECT_EQ(codes, expected);
}

} // namespace
} // namespace talvo::manufacturing
