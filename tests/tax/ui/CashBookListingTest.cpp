// The cash-basis VAT books: each invoice with its payments or collections,
// and each cash-basis invoice with what it still owes.
#include "framework/data/fwQuery.h"
#include "framework/data/fwContext.h"
#include "tax/kvLDG572.h"
#include "tax/ui/kvLDG572.h"
#include "tests/support/LineReportScreen.h"
#include "tests/tax/ui/TaxWindowTest.h"

namespace talvo {
namespace {

using test::FxCashLine;
using test::FxVatInvoice;
using test::FxVatLine;

// Checks the rows and captions of the cash-basis listings against four invoices written before
// every test. The write helper stores an invoice of 1000 + 210 with its cash lines, and run picks
// the columns of a report, executes it and returns each printed row as text joined with '|'. The
// tests compare those rows by position, so each one fixes the sort order before it runs the
// report. The last test opens the windows themselves instead and checks which book each one is set
// to.
class CashBookListingTest : public test::TaxWindowTest<CashBookListingTest> {
protected:
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("tax_cash_book_listing")); }

    void SetUp() override
    {
        // The base set-up comes first, before any invoice is written through the shared database.
        test::TaxWindowTest<CashBookListingTest>::SetUp();
        // 1: cash basis, 1 000 + 210, paid 605 (500 + 105).
        write(1, 7,
            {{.line = 1,
                .amount = QStringLiteral("605"),
                .base = QStringLiteral("500"),
                .vat = QStringLiteral("105")}});
        // 2: cash basis, unpaid.
        write(2, 7, {});
        // 3: an ordinary invoice.
        write(3, 0, {});
        // 4: cash basis, collected and then reversed by an unpaid bill.
        write(4, 7,
            {{.line = 1,
                 .amount = QStringLiteral("1210"),
                 .base = QStringLiteral("1000"),
                 .vat = QStringLiteral("210")},
                {.line = 2,
                    .date = {2026, 3, 20},
                    .amount = QStringLiteral("-1210"),
                    .base = QStringLiteral("-1000"),
                    .vat = QStringLiteral("-210")}});
    }

    // Kind 7 marks a cash-basis invoice and 0 an ordinary one. The book defaults to 0, the
    // received invoices that the reports select with SetBook(false).
    static void write(int number, int kind, std::vector<FxCashLine> cash, int book = 0)
    {
        FxVatInvoice i;
        i.book = book;
        i.number = number;
        i.kind = kind;
        // The invoice number doubles as the day of March, so it must stay between 1 and 31 to give
        // a valid date.
        i.date = i.issued = QDate(2026, 3, number);
        i.total = QStringLiteral("1210");
        i.lines = {FxVatLine {.base = QStringLiteral("1000"), .vat = QStringLiteral("210")}};
        i.cashLines = std::move(cash);
        test::writeVatInvoice(*s_db, i);
    }

    // Works for both report classes, as it relies only on members they share. Invoice columns are
    // bound to LDGFacturasCab, while the others may name their own table.
    template<class R> static QStringList run(R &report, const QStringList &invoiceColumns, const QStringList &others)
    {
        // The report's own columns are dropped so that a row holds the record counter first and
        // then just the columns asked for, in that order.
        report.DesignColumns()->clear();
        report.DesignColumns()->Add(QStringLiteral("_ContadorRegistro"));
        for (const QString &c : invoiceColumns)
            report.DesignColumns()->Add(c, QStringLiteral("LDGFacturasCab"));
        for (const QString &c : others) {
            // "LDGFacturasIVACaja.Importe" gives the table before the dot and the column after it;
            // a name without a dot, such as "DifBaseIVA", gets an empty table name.
            const QStringList parts = c.split(u'.');
            report.DesignColumns()->Add(parts.last(), parts.size() > 1 ? parts.first() : QString());
        }
        test::ScreenViewer viewer;
        report.Run();
        return report.LineReport() ? test::screenRows(*report.LineReport()) : QStringList {QStringLiteral("<none>")};
    }
};

TEST_F(CashBookListingTest, TheCashBasisBookShowsWhatEachInvoiceStillOwes)
{
    kvLDG574::TqrListadoLibroIVA report(SessionContext(), nullptr, m_conn.get());
    report.SetBook(false);
    report.GetOrder().Clear();
    report.GetOrder().Add(QStringLiteral("LDGFacturasCab"), QStringLiteral("Numero"));
    const QStringList rows = run(report, {QStringLiteral("Numero")},
        {QStringLiteral("IVA_TotalFra"), QStringLiteral("IVACaja_TotalFra"), QStringLiteral("DifTotalFra"),
            QStringLiteral("DifBaseIVA"), QStringLiteral("DifCuotaIVA")});
    // Stops the test before at() can index past the end; further rows after the expected ones are
    // tolerated.
    ASSERT_GE(rows.size(), 3) << rows.join(u'\n').toStdString();
    // Counter, number, invoice total, paid total, then what is owed: 1210 - 605 = 605, 1000 - 500
    // = 500 of base and 210 - 105 = 105 of VAT.
    EXPECT_EQ(rows.at(0), QStringLiteral("1|1|1210|605|605|500|105")) << rows.join(u'\n').toStdString();
    // Unpaid: no cash totals and no differences (shown as 0), not the
    // invoice's totals.
    EXPECT_EQ(rows.at(1), QStringLiteral("2|2|1210|0|0|0|0")) << rows.join(u'\n').toStdString();
    // The third row is invoice 4, because the ordinary invoice 3 is not listed. Its lines of 1210
    // and -1210 cancel out, so 0 is paid and the whole 1210 is owed again, unlike the unpaid
    // invoice 2, which has no lines at all.
    EXPECT_EQ(rows.at(2), QStringLiteral("3|4|1210|0|1210|1000|210")) << rows.join(u'\n').toStdString();
    for (const QString &row : rows)
        EXPECT_FALSE(row.startsWith(QStringLiteral("3|3|0"))) << row.toStdString();
    const TfwQueryCol *paid = report.ExpressionColumns()->Find(QString(), QStringLiteral("IVACaja_TotalFra"));
    ASSERT_TRUE(paid);
    EXPECT_EQ(paid->StoredLabel(), QStringLiteral("Total Fra. Pagado"));
}

TEST_F(CashBookListingTest, TheInvoicesWithTheirPaymentsListEveryLineAndEveryInvoice)
{
    kvLDG572::TqrListadoLibroIVA report(SessionContext(), nullptr, m_conn.get());
    report.SetBook(false);
    report.GetOrder().Clear();
    report.GetOrder().Add(QStringLiteral("LDGFacturasCab"), QStringLiteral("Numero"));
    // Sorting by line within the invoice puts the collection of invoice 4 ahead of its reversal.
    report.GetOrder().Add(QStringLiteral("LDGFacturasIVACaja"), QStringLiteral("Lin"));
    const QStringList rows = run(report, {QStringLiteral("Numero")}, {QStringLiteral("LDGFacturasIVACaja.Importe")});
    ASSERT_GE(rows.size(), 5) << rows.join(u'\n').toStdString();
    // Four invoices give five rows. Those without payments, 2 and 3, still get one row with 0, and
    // the second line of invoice 4 leaves the counter blank because it continues the same invoice.
    EXPECT_EQ(rows.mid(0, 5),
        (QStringList {QStringLiteral("1|1|605"), QStringLiteral("2|2|0"), QStringLiteral("3|3|0"),
            QStringLiteral("4|4|1210"), QStringLiteral("|4|-1210")}))
        << rows.join(u'\n').toStdString();
}

TEST_F(CashBookListingTest, OneNumberInTwoYearsIsTwoInvoices)
{
    // Shares number 1 with the invoice of 2026 from SetUp, so only the year tells them apart.
    FxVatInvoice earlier;
    earlier.year = 2025;
    earlier.number = 1;
    earlier.date = earlier.issued = QDate(2025, 12, 1);
    test::writeVatInvoice(*s_db, earlier);
    kvLDG572::TqrListadoLibroIVA report(SessionContext(), nullptr, m_conn.get());
    report.SetBook(false);
    report.GetOrder().Clear();
    report.GetOrder().Add(QStringLiteral("LDGFacturasCab"), QStringLiteral("Numero"));
    report.GetOrder().Add(QStringLiteral("LDGFacturasCab"), QStringLiteral("Ejercicio"));
    const QStringList rows = run(report, {QStringLiteral("Ejercicio"), QStringLiteral("Numero")}, {});
    ASSERT_GE(rows.size(), 2) << rows.join(u'\n').toStdString();
    // Each row has a counter of its own, 1 and 2. Had the two been taken for one invoice, the
    // second row would show a blank counter like a further payment line.
    EXPECT_EQ(rows.mid(0, 2), (QStringList {QStringLiteral("1|2025|1"), QStringLiteral("2|2026|1")}))
        << rows.join(u'\n').toStdString();
}

TEST_F(CashBookListingTest, TheWindowsListTheirBooks)
{
    // The flags say whether the window lists issued invoices and whether it is built on the totals
    // report (574 and 575) or on the payment lines (572 and 573).
    for (const auto &[name, caption, issued, totals] :
        {std::tuple {"TkvLDG572", "Listado de Facturas Recibidas Pagadas", false, false},
            std::tuple {"TkvLDG573", "Listado de Facturas Emitidas Cobradas", true, false},
            std::tuple {"TkvLDG574", "Listado Facturas Recibidas Criterio Caja", false, true},
            std::tuple {"TkvLDG575", "Listado Facturas Emitidas Criterio Caja", true, true}}) {
        auto *w = open<tax::TkvLDGCashBookListing>(QLatin1String(name));
        EXPECT_EQ(w->ModuleCaption(), QString::fromUtf8(caption));
        if (totals) {
            ASSERT_TRUE(w->Totals());
            EXPECT_EQ(w->Totals()->Issued(), issued);
        } else {
            ASSERT_TRUE(w->Lines());
            EXPECT_EQ(w->Lines()->Issued(), issued);
        }
        w->CloseModule();
    }
    // Column labels follow the book: the received one says "Pagado", the issued one "Cobrada".
    kvLDG574::TqrListadoLibroIVA issuedBook(SessionContext(), nullptr, m_conn.get());
    issuedBook.SetBook(true);
    EXPECT_EQ(issuedBook.ExpressionColumns()->Find(QString(), QStringLiteral("IVACaja_CuotaIVA"))->StoredLabel(),
        QStringLiteral("Total Cuota Cobrada"));
}

} // namespace
} // namespace talvo
