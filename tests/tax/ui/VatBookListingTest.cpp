// The VAT-book listing on the screen and as a PDF: an invoice's header
// amounts print and total once, on its first line, "Nº Orden" numbers the
// invoices by their whole key, the book is fixed and "Nº Página" numbers the
// first page.
#include <QRegularExpression>
#include <QTemporaryDir>

#include "framework/data/fwContext.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "reports/ui/ReportEngineProgressForm.h"
#include "tax/kvLDG563.h"
#include "tax/ui/kvLDG563.h"
#include "tests/support/LineReportScreen.h"
#include "tests/support/PdfTools.h"
#include "tests/tax/ui/TaxWindowTest.h"

namespace talvo {
namespace {

using test::FxVatInvoice;
using test::FxVatLine;

// Every invoice is written by the test itself, so the expected rows and sums follow from the calls
// at its top. The base fixture empties the invoice tables before each test.
class VatBookListingTest : public test::TaxWindowTest<VatBookListingTest> {
protected:
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("tax_vat_book_listing")); }

    // The number also serves as the day in March, so it has to stay between 1 and 31; a larger one
    // would give an invalid date.
    static void invoice(int year, int number, int book, const char *total, std::vector<FxVatLine> lines)
    {
        FxVatInvoice i;
        i.year = year;
        i.number = number;
        i.book = book;
        i.date = QDate(year, 3, number);
        i.issued = i.date;
        i.total = QLatin1String(total);
        i.lines = std::move(lines);
        test::writeVatInvoice(*s_db, i);
    }
    static FxVatLine vatLine(int lin, const char *base) { return {.line = lin, .base = QLatin1String(base)}; }
    // The order of these calls fixes the cell positions the tests read: 0 the invoice counter, 1
    // the year, 2 the number, 3 the invoice total and 4 the base.
    static void columns(kvLDG563::TqrListadoLibroIVA &report)
    {
        report.DesignColumns()->clear();
        report.DesignColumns()->Add(QStringLiteral("_ContadorRegistro"));
        report.DesignColumns()->Add(QStringLiteral("Ejercicio"), QStringLiteral("LDGFacturasCab"));
        report.DesignColumns()->Add(QStringLiteral("Numero"), QStringLiteral("LDGFacturasCab"));
        report.DesignColumns()->Add(QStringLiteral("ImporteFactura"), QStringLiteral("LDGFacturasCab"))->Total = true;
        report.DesignColumns()->Add(QStringLiteral("Base"), QStringLiteral("LDGFacturasIVA"))->Total = true;
        // Sorting by year, number and line keeps an invoice's lines together and puts its lowest
        // line first, the one expected to carry the counter and the total.
        report.GetOrder().Clear();
        report.GetOrder().Add(QStringLiteral("LDGFacturasCab"), QStringLiteral("Ejercicio"));
        report.GetOrder().Add(QStringLiteral("LDGFacturasCab"), QStringLiteral("Numero"));
        report.GetOrder().Add(QStringLiteral("LDGFacturasIVA"), QStringLiteral("Lin"));
    }
};

TEST_F(VatBookListingTest, HeaderAmountsPrintOncePerInvoiceByItsWholeKey)
{
    // With three lines, a total counted per line would add 1089 instead of 363.
    invoice(2026, 1, 0, "363", {vatLine(10000, "100"), vatLine(10001, "100"), vatLine(10002, "100")});
    invoice(2026, 2, 0, "121", {vatLine(10000, "100")});
    // The same number in two years: two invoices.
    invoice(2023, 7, 0, "50", {vatLine(10000, "40"), vatLine(10001, "1")});
    // Sorted, this invoice directly follows the one of 2023 with the same number. A comparison by
    // number alone would take both for one invoice, leave its counter blank and drop the 60 from
    // the total.
    invoice(2024, 7, 0, "60", {vatLine(10000, "50")});
    // The other book is never listed.
    invoice(2026, 1, 1, "999", {vatLine(10000, "999")});
    kvLDG563::TqrListadoLibroIVA report(SessionContext(), nullptr, m_conn.get());
    // False lists the invoices written with book 0, true those with book 1.
    report.SetBook(false);
    columns(report);
    test::ScreenViewer viewer;
    report.Run();
    ASSERT_TRUE(report.LineReport());
    const QStringList rows = test::screenRows(*report.LineReport());
    // The four listed invoices have 2 + 1 + 3 + 1 = 7 lines, so the grand total is the eighth row,
    // at index 7. Stopping here keeps the indexed reads below within the list.
    ASSERT_GE(rows.size(), 8) << rows.join(u'\n').toStdString();
    const auto cells = [&](int i) { return rows.at(i).split(u'|'); };
    const QStringList orders {
        cells(0).at(0), cells(1).at(0), cells(2).at(0), cells(3).at(0), cells(4).at(0), cells(5).at(0), cells(6).at(0)};
    // Rows 0 and 1 are 2023/7, row 2 is 2024/7, rows 3 to 5 are 2026/1 and row 6 is 2026/2.
    EXPECT_EQ(orders, QStringList({"1", "", "2", "3", "", "", "4"})) << rows.join(u'\n').toStdString();
    // Each invoice's total on its first row only; the total of the column
    // is the sum of the invoices' totals.
    EXPECT_TRUE(cells(0).at(3).startsWith(QStringLiteral("50"))) << rows.join(u'\n').toStdString();
    EXPECT_FALSE(cells(1).at(3).startsWith(QStringLiteral("50"))) << rows.join(u'\n').toStdString();
    EXPECT_TRUE(cells(2).at(3).startsWith(QStringLiteral("60"))) << rows.join(u'\n').toStdString();
    EXPECT_TRUE(cells(3).at(3).startsWith(QStringLiteral("363"))) << rows.join(u'\n').toStdString();
    // The grand total: the invoices' totals once each, every VAT line's base.
    EXPECT_TRUE(rows.at(7).startsWith(QStringLiteral("B:"))) << rows.join(u'\n').toStdString();
    // The sums start at cell 4 here, one place further right than in the invoice rows. 594 is 50 +
    // 60 + 363 + 121, and 491 is 41 + 50 + 300 + 100.
    EXPECT_EQ(cells(7).mid(4), QStringList({"594", "491"})) << rows.join(u'\n').toStdString();
    // Blanked in the listing only, never in the book.
    EXPECT_TRUE(test::vatInvoiceHeader(*s_db, 1, 2026, 0, 1).endsWith(QStringLiteral("|363.00")))
        << test::vatInvoiceHeader(*s_db, 1, 2026, 0, 1).toStdString();
    for (const QString &row : rows)
        EXPECT_FALSE(row.contains(QStringLiteral("999"))) << row.toStdString();
}

TEST_F(VatBookListingTest, PageNumberOptionNumbersTheFirstPage)
{
    invoice(2026, 1, 1, "121", {vatLine(10000, "100")});
    kvLDG563::TqrListadoLibroIVA report(SessionContext(), nullptr, m_conn.get());
    report.SetBook(true);
    columns(report);
    QTemporaryDir dir;
    report.Output = reports::TfwLineReportOutput::lroPDF;
    report.ExportFileName = dir.filePath(QStringLiteral("libro.pdf"));
    // The option is set before the run, as the first page already has to show it. The line break
    // in the pattern below keeps a 150 from passing for 15.
    report.Options()->FindField(QStringLiteral("Pagina"))->SetValue(15);
    reports::InstallReportEngineWindows();
    report.Run();
    const QString text = testsupport::pdfText(report.ExportFileName);
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Pág: 15\\n")))) << text.toStdString();
    EXPECT_FALSE(report.Options()->FindField(QStringLiteral("Pagina"))->RestoreValue());
    EXPECT_FALSE(report.ShowUser);
}

TEST_F(VatBookListingTest, TheWindowsListTheirBooks)
{
    // The four names open the same form class and differ in caption and book, so the cast type is
    // shared and the flag tells purchases from sales. Each window is closed before the next one
    // opens.
    for (const auto &[name, caption, issued] : {std::tuple {"TkvLDG563", "Listado IVA Facturas Recibidas", false},
             std::tuple {"TkvLDG567", "Listado IVA Facturas Emitidas", true},
             std::tuple {"TkvLDG563D", "Listado Facturas de Compra", false},
             std::tuple {"TkvLDG567D", "Listado Facturas de Venta", true}}) {
        auto *w = open<tax::TkvLDGVatBookListing>(QLatin1String(name));
        EXPECT_EQ(w->ModuleCaption(), QString::fromUtf8(caption));
        EXPECT_EQ(w->Listing()->Issued(), issued);
        w->CloseModule();
    }
}

} // namespace
} // namespace talvo
