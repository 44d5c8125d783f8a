// The VAT-book invoice of a journal-entry line on PostgreSQL: what a new
// invoice takes from the line, its model VAT type, the account and its last
// invoice; the issued twin; the bills of the payment method; a linked invoice
// that is gone; and the totals handed back.
#include <gtest/gtest.h>

#include <QVariantList>

#include "accounting/LedgerInvoiceCard.h"
#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "platform/core/MessageError.h"
#include "shell/core/CompanyParameters.h"
#include "tax/kvLDGFacturaAsiento.h"
#include "tests/accounting/LedgerTestSupport.h"
#include "tests/support/LedgerBuildersChecks.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/TaxBookBuilders.h"
#include "tests/support/TreasuryBuilders.h"

namespace talvo {
namespace {

// The kind depends on the model type, the book and the cash basis together. Type 5 gives 4 when
// issued and 2 when received; cash basis turns type 1 into 7 only when issued and type 2 only when
// received; type 12 stays at 0 even with cash basis.
TEST(InvoiceKindTest, ModelVatTypesAndRegimes)
{
    const struct {
        int model;
        bool issued, cashBasis;
        int kind;
    } cases[] = {
        {0, false, false, 0},
        {0, true, true, 7},
        {1, true, true, 7},
        {1, false, true, 0},
        {2, false, true, 7},
        {2, true, true, 0},
        {3, false, false, 1},
        {8, true, false, 1},
        {4, true, false, 3},
        {5, true, false, 4},
        {5, false, false, 2},
        {6, false, false, 4},
        {7, true, false, 5},
        {9, true, false, 5},
        {9, false, false, 6},
        {10, false, false, 7},
        {11, true, false, 8},
        {12, true, true, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(InvoiceKindOfModelVatType(c.model, c.issued, c.cashBasis), c.kind)
            << c.model << " issued " << c.issued << " cash " << c.cashBasis;
    // Pairs of regime and expected kind. Most keep their number, but 2 becomes 1, 4 becomes 2 and
    // 5 becomes 3, so the regime cannot be used as the kind directly.
    const int regimes[][2] = {{0, 0}, {1, 1}, {2, 1}, {3, 3}, {4, 2}, {5, 3}, {6, 6}, {7, 7}, {8, 8}};
    for (const auto &r : regimes)
        EXPECT_EQ(InvoiceKindOfRegime(r[0]), r[1]) << r[0];
}

// Each test builds an entry line with `line`, passes it through `edit`, and then reads the stored
// invoice back with `header` and `lines`. The entry is changed on the way: its Numero tells which
// invoice was made.
class EntryLineInvoiceTest : public test::LedgerTest<EntryLineInvoiceTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("tax_entryline")); }

    void SetUp() override
    {
        test::LedgerTest<EntryLineInvoiceTest>::SetUp();
        s_db->exec(QStringLiteral("DELETE FROM LDGFacturasIVA; DELETE FROM LDGFacturasCab; DELETE FROM Efectos; "
                                  "DELETE FROM LDGEjercicios; DELETE FROM LDGCuentas; DELETE FROM FormasPago"));
        // Starts without company parameters, so cash basis is off unless a test asks for it.
        useParameters({});
        test::writeFiscalYear(*s_db, {.company = 1, .year = 2026});
        // The counters hold the last number used, so the next received invoice is 21 and the next
        // issued one 11. Different values show which counter was taken.
        s_db->exec(QStringLiteral(
            "UPDATE LDGEjercicios SET ContadorFrasVenta = 10, ContadorFrasCompra = 20 WHERE Ejercicio = 2026"));
        test::writeAccount(*s_db, 1, QStringLiteral("40000001"), QStringLiteral("Proveedor Uno SL"));
        // RegimenIVA 0 leaves the kind to the model type and the company parameters. No payment
        // method is set here; the test of the bills adds one.
        s_db->exec(QStringLiteral("UPDATE LDGCuentas SET NIF = 'B12345674', TipoNIF = 1, RegimenIVA = 0 "
                                  "WHERE Cuenta = '40000001'"));
    }
    void TearDown() override
    {
        // The loaded settings are not a member of the fixture, so they are cleared by hand before
        // the base closes the test.
        ClearCompanySettings();
        test::LedgerTest<EntryLineInvoiceTest>::TearDown();
    }
    // Writing the company is not enough: the settings are read again afterwards so that the code
    // under test sees the new parameters. SetUp calls it first, and a test may call it again with
    // its own list.
    void useParameters(const QStringList &parameters)
    {
        test::FxMasterCompany company;
        company.id = 1;
        company.parameters = parameters;
        test::writeCompany(*s_db, company);
        ReloadCompanySettings(m_conn.get());
    }

    // A line of the received book dated 2 March 2026. Numero is left at its default, which means
    // no linked invoice; tests of a linked one set it afterwards.
    TLDGEntryLineInvoice line(const char *amount, int model = 0)
    {
        return TLDGEntryLineInvoice {.Emitida = false,
            .Ejercicio = 2026,
            .Asiento = 7,
            .Cuenta = QStringLiteral("40000001"),
            .Documento = QStringLiteral("FP-9"),
            .Fecha = QDate(2026, 3, 2),
            .Importe = Currency::parse(QString::fromLatin1(amount)),
            .TipoIVAModelo = static_cast<qint16>(model)};
    }
    // Registers `entry`, the card "shown" being recorded.
    TLDGInvoiceTotals edit(TLDGEntryLineInvoice &entry)
    {
        TLDGInvoiceTotals totals;
        // A value that no case expects, so totals left untouched by the call would show up in the
        // checks of Base.
        totals.Base = Currency::fromInt(999);
        // The result is true even when the user declines to create an invoice, so success has to
        // be read from `entry.Numero` and not from this value.
        EXPECT_TRUE(EditFromEntryLine(
            *m_conn, SessionContext(), entry, totals,
            [this](TfwConnection &, int year, int book, int number) {
                // Stands in for opening the invoice card and keeps year, book and number, which
                // lets a test check that a card was shown, and for which invoice.
                m_shown << QStringLiteral("%1|%2|%3").arg(year).arg(book).arg(number);
            },
            WindowAsk()));
        return totals;
    }
    QString header(int book, int number) { return test::vatInvoiceHeader(*s_db, 1, 2026, book, number); }
    QStringList lines(int book, int number) { return test::vatInvoiceLines(*s_db, 1, 2026, book, number); }

    // Answers the questions in place of a user and keeps their texts. A test queues its answer
    // before calling `edit`.
    TfwScriptedMessages m_messages;
    QStringList m_shown;
};

TEST_F(EntryLineInvoiceTest, TheSingleVatLineOfANewInvoice)
{
    // The line amount normally includes the VAT: 121 / 1.21 gives a base of 100, and 126.20 /
    // 1.262 gives 100 with 21 of VAT and 5.20 of surcharge. Type 4 has no VAT, so the base is all
    // 121. Type 5 takes 121 as the base and works out 21 % on it, 25.41.
    const struct {
        const char *amount;
        int model;
        const char *lastSurcharge; // PorcRE of the account's last invoice; null: none
        QString wantKind;
        QString wantLine;
        bool lastWithoutVatLines = false; // the account's last invoice has no VAT lines
    } cases[] = {
        {"121", 0, nullptr, QStringLiteral("0"), QStringLiteral("10000|100.00|21.00|21.00|0.00|0.00")},
        {"126.20", 0, "5.2", QStringLiteral("0"), QStringLiteral("10000|100.00|21.00|21.00|5.20|5.20")},
        {"121", 4, nullptr, QStringLiteral("3"), QStringLiteral("10000|121.00|0.00|0.00|0.00|0.00")},
        {"121", 5, nullptr, QStringLiteral("2"), QStringLiteral("10000|121.00|21.00|25.41|0.00|0.00")},
        // No VAT on the last invoice: none on this one, not the default 21 %.
        {"121", 0, "0", QStringLiteral("0"), QStringLiteral("10000|121.00|0.00|0.00|0.00|0.00"), true},
    };
    for (const auto &c : cases) {
        // The last invoice of the account affects the next one, so the invoice made by one case
        // must not be there for the following case.
        s_db->exec(QStringLiteral("DELETE FROM LDGFacturasIVA; DELETE FROM LDGFacturasCab"));
        if (c.lastSurcharge) {
            test::FxVatInvoice last;
            // An invoice of the previous year: the surcharge rate is taken from it even though the
            // new invoice belongs to 2026.
            last.year = 2025;
            last.number = 99;
            last.lines = {{.surchargeRate = QString::fromLatin1(c.lastSurcharge)}};
            if (c.lastWithoutVatLines)
                last.lines.clear();
            test::writeVatInvoice(*s_db, last);
        }
        TLDGEntryLineInvoice entry = line(c.amount, c.model);
        const TLDGInvoiceTotals totals = edit(entry);
        // Stops here if no invoice was made, since the checks below look it up by this number.
        ASSERT_NE(entry.Numero, 0);
        EXPECT_TRUE(header(0, entry.Numero).startsWith(c.wantKind + QLatin1Char('|')))
            << header(0, entry.Numero).toStdString();
        EXPECT_EQ(lines(0, entry.Numero), QStringList {c.wantLine}) << c.amount << " model " << c.model;
        // The second field of the expected line is its base, and with a single VAT line that is
        // also the total.
        EXPECT_EQ(totals.Base.toString(2), c.wantLine.section(QLatin1Char('|'), 1, 1));
    }
}

// One entry line of type 5 produces two invoices, the received one from counter 20 and the issued
// one from counter 10, each with the next number.
TEST_F(EntryLineInvoiceTest, AnIntraCommunityAcquisitionGetsItsLinkedTwin)
{
    TLDGEntryLineInvoice entry = line("121", 5);
    edit(entry);
    EXPECT_EQ(entry.Numero, 21);
    // Only the received invoice is shown; its twin is made without a card of its own.
    EXPECT_EQ(m_shown, QStringList {QStringLiteral("2026|0|21")});
    // The second field is the number of the linked invoice: 21 names 11, and 11 names 21. The
    // total stays at the 121 of the entry line, although the VAT line carries a quota of 25.41.
    EXPECT_EQ(header(0, 21), QStringLiteral("2|11|0|2026-03-02|2026-03-02|FP-9|121.00"));
    EXPECT_EQ(header(1, 11), QStringLiteral("2|21|4|2026-03-02|2026-03-02|FP-9|121.00"));
    EXPECT_EQ(lines(1, 11), lines(0, 21));
}

// The line has no model type and the account regime is 0, so the company parameter alone makes the
// kind 7.
TEST_F(EntryLineInvoiceTest, CashBasisRegimeWithoutModelType)
{
    useParameters({QStringLiteral("RegimenCriterioIVACaja=1")});
    TLDGEntryLineInvoice entry = line("121");
    edit(entry);
    EXPECT_TRUE(header(0, entry.Numero).startsWith(QStringLiteral("7|")));
}

TEST_F(EntryLineInvoiceTest, APaymentMethodOfThreeReceiptsGivesThreeBills)
{
    // Three instalments, the first after 30 days and the others 30 days apart. The method reaches
    // the invoice through the account, not through the entry line.
    s_db->exec(QStringLiteral("INSERT INTO FormasPago (Empresa, Codigo, Descripcion, NumeroPlazos, PrimerPlazo, "
                              "RestoPlazos, TipoEfecto) VALUES (1, 'TRES', 'Tres plazos', 3, 30, 30, 'R')"));
    s_db->exec(QStringLiteral("UPDATE LDGCuentas SET FormaPago = 'TRES' WHERE Cuenta = '40000001'"));
    TLDGEntryLineInvoice entry = line("100");
    const TLDGInvoiceTotals totals = edit(entry);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Efectos WHERE Cartera = 1 AND FraContableNumero = %1")
                        .arg(entry.Numero))
                  .toInt(),
        3);
    // 100 does not divide by three in cents: three bills of 33.33 would add up to 99.99. The full
    // 100.00 shows that the remainder is kept in one of them.
    EXPECT_EQ(totals.Efectos.toString(2), QStringLiteral("100.00"));
}

// A line on an account missing from the chart stops the invoice with the
// key's message, and nothing is written.
TEST_F(EntryLineInvoiceTest, AnAccountMissingFromTheChartStopsTheInvoice)
{
    TLDGEntryLineInvoice entry = line("121");
    entry.Cuenta = QStringLiteral("40000099");
    TLDGInvoiceTotals totals;
    try {
        // Called directly because `edit` expects a true result and this call must raise. The
        // callback for the card is empty, as the error comes before a card would be shown.
        EditFromEntryLine(*m_conn, SessionContext(), entry, totals, {}, WindowAsk());
        ADD_FAILURE() << "an invoice was made";
    } catch (const MessageError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("La clave \"40000099\" no existe en la tabla \"Cuentas\"."));
    }
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM LDGFacturasCab")).toInt(), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM LDGFacturasIVA")).toInt(), 0);
    // The counter still stands at 20, so the failed attempt uses up no number.
    EXPECT_EQ(value(QStringLiteral("SELECT ContadorFrasCompra FROM LDGEjercicios WHERE Ejercicio = 2026")).toInt(), 20);
}

TEST_F(EntryLineInvoiceTest, ALinkedInvoiceThatIsGoneAnsweredNo)
{
    // Queued before the call, which asks its question while running.
    m_messages.answer(TfwScriptedMessages::result(mrNo));
    TLDGEntryLineInvoice entry = line("121");
    entry.Numero = 55;
    const TLDGInvoiceTotals totals = edit(entry);
    // Declining clears the link on the entry line, so it no longer points to invoice 55. The
    // totals come back as zero instead of the 999 set before the call.
    EXPECT_EQ(entry.Numero, 0);
    EXPECT_TRUE(m_shown.isEmpty());
    EXPECT_EQ(totals.Base.raw(), 0);
    ASSERT_FALSE(m_messages.texts().isEmpty());
    EXPECT_EQ(m_messages.texts().first(),
        QStringLiteral("La factura con el número: 55 no existe. ¿Desea Crear una de nueva?"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM LDGFacturasCab")).toInt(), 0);
}

TEST_F(EntryLineInvoiceTest, TotalsAreTheStoredSums)
{
    test::FxVatInvoice invoice;
    invoice.number = 30;
    // The quota and its deductible part differ on the first line, 21 against 10.5. That makes it
    // visible which of the two is summed: 15.50 if deductible, 26 if not.
    invoice.lines = {{.line = 10000,
                         .base = QStringLiteral("100"),
                         .vat = QStringLiteral("21"),
                         .deductible = QStringLiteral("10.5")},
        {.line = 20000, .base = QStringLiteral("50"), .vat = QStringLiteral("5"), .deductible = QStringLiteral("5")}};
    test::writeVatInvoice(*s_db, invoice);
    // These three amounts belong to the invoice header, so they are handed back as stored and not
    // summed from the VAT lines.
    s_db->exec(QStringLiteral("UPDATE LDGFacturasCab SET Suplidos = 3, IRPFImporte = 15, OtrosImpuestos = 1 "
                              "WHERE Numero = 30"));
    // The invoice's bills are those that name its book, year and number,
    // whichever side of the portfolio they are on.
    const struct {
        int number, side, book;
        // Bills 1 and 2 are on different sides but both name book 0, giving 60 + 20 = 80. Bill 3
        // has the same year and number in book 1, so its 500 belongs to another invoice.
        const char *amount;
    } bills[] = {{1, 1, 0, "60"}, {2, 0, 0, "20"}, {3, 1, 1, "500"}};
    for (const auto &b : bills) {
        test::FxBill bill;
        bill.number = b.number;
        bill.side = b.side;
        bill.account = QStringLiteral("40000001");
        bill.amount = QString::fromLatin1(b.amount);
        bill.accountingYear = 2026;
        bill.accountingInvoice = 30;
        test::writeBill(*s_db, bill);
        s_db->exec(
            QStringLiteral("UPDATE Efectos SET FraContableLibro = %1 WHERE Numero = %2").arg(b.book).arg(b.number));
    }
    TLDGEntryLineInvoice entry = line("121");
    // The invoice exists, so it is shown as it stands and no new one is made. The 121 of the entry
    // line plays no part in the totals.
    entry.Numero = 30;
    const TLDGInvoiceTotals totals = edit(entry);
    EXPECT_EQ(m_shown, QStringList {QStringLiteral("2026|0|30")});
    EXPECT_EQ(totals.Efectos.toString(2), QStringLiteral("80.00"));
    EXPECT_EQ(totals.Base.toString(2), QStringLiteral("150.00"));
    EXPECT_EQ(totals.Cuota.toString(2), QStringLiteral("15.50")); // received book: the deductible quotas
    EXPECT_EQ(totals.Suplidos.toString(2), QStringLiteral("3.00"));
    EXPECT_EQ(totals.IRPFImporte.toString(2), QStringLiteral("15.00"));
    EXPECT_EQ(totals.OtrosImpuestos.toString(2), QStringLiteral("1.00"));
}

} // namespace
} // namespace talvo
