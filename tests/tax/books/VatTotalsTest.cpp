// The VAT and withholding totals, the settlement and its entry, the period
// close and the model 303 text on PostgreSQL, over one book of the first
// quarter of 2026 whose figures are worked out by hand below.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "accounting/dmLDGFacturas.h"
#include "framework/data/fwDB.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/forms/data/fwMemData.h"
#include "platform/dataset/core/Field.h"
#include "shell/core/CompanyParameters.h"
#include "tax/kvLDG568M3Rules.h"
#include "tax/kvLDGTotalesFacturas.h"
#include "tests/accounting/LedgerTestSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/TaxBookBuilders.h"

namespace talvo {
namespace {

using test::FxCashLine;
using test::FxVatInvoice;
using test::FxVatLine;

// The rows of a memory table, "|"-joined cells of the named columns
// (amounts with two decimals, empty for null).
QStringList rowsOf(TfwMemoryDataSet *table, const QStringList &columns)
{
    // Walks the table's own cursor and leaves it at the end, so a test that checks the row
    // Calculate stopped on has to do so before calling this.
    QStringList rows;
    for (table->First(); !table->Eof(); table->Next()) {
        QStringList cells;
        for (const QString &c : columns) {
            // Null becomes an empty cell and a zero amount "0.00", so the expected strings tell a
            // column left unset from one that was summed to nothing. Fields that are not BCD, such
            // as the counters, go through AsString and show "0".
            const dataset::Field *f = table->FieldByName(c);
            if (f->IsNull())
                cells << QString();
            else if (f->DataType() == dataset::FieldType::BCD)
                cells << f->AsCurrency().toString(2);
            else
                cells << f->AsString();
        }
        rows << cells.join(u'|');
    }
    return rows;
}

// The order here fixes the order of cells in the expected rows. Reading
// "0|10.00|0|General|1|500.00|50.00|1.40|7.00|57.00|557.00|0" by it: one line at 10 %, base 500,
// VAT 50, surcharge 7 at 1.4 %, quotas 57, total 557, not rectifying.
const QStringList kVatColumns {QStringLiteral("Regimen"), QStringLiteral("PorcIVA"), QStringLiteral("Tipo"),
    QStringLiteral("TipoNombre"), QStringLiteral("Contador"), QStringLiteral("Base"), QStringLiteral("CuotaIVA"),
    QStringLiteral("PorcRE"), QStringLiteral("CuotaRE"), QStringLiteral("TotalCuotas"), QStringLiteral("Total"),
    QStringLiteral("Rectificativa")};

// The deductible quota is set equal to the VAT, leaving the surcharge out, so received invoices
// built with this are fully deductible. Nothing is computed: base, rate and VAT must agree by
// hand. A second or third line of the same invoice passes its own number (10001, 10002) to stay
// distinct from the default 10000.
FxVatLine line(const char *base, const char *rate, const char *vat, const char *surchargeRate = "0",
    const char *surcharge = "0", int number = 10000)
{
    return {.line = number,
        .base = QString::fromLatin1(base),
        .vatRate = QString::fromLatin1(rate),
        .vat = QString::fromLatin1(vat),
        .surchargeRate = QString::fromLatin1(surchargeRate),
        .surcharge = QString::fromLatin1(surcharge),
        .deductible = QString::fromLatin1(vat)};
}

// Fixture that gives each test the same company, fiscal year and chart of accounts but no invoices
// and no entries; a test adds what it needs through writeQuarterBook, invoice and writeEntry.
// Invoices and journal entries are independent here: writing one does not make the other, so the
// account totals see only what writeEntry puts in.
class VatTotalsTest : public test::LedgerTest<VatTotalsTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("tax_vattotals")); }

    void SetUp() override
    {
        test::LedgerTest<VatTotalsTest>::SetUp();
        // Detail tables are emptied before their headers and the accounts last, so no row is left
        // pointing at one already deleted.
        s_db->exec(QStringLiteral("DELETE FROM LDGFacturasIVACaja; DELETE FROM LDGFacturasIVA; "
                                  "DELETE FROM LDGFacturasCab; DELETE FROM LDGAsientosLin; DELETE FROM LDGAsientosCab; "
                                  "DELETE FROM LDGCuentas"));
        test::FxMasterCompany company;
        company.id = 1;
        company.parameters = m_parameters;
        test::writeCompany(*s_db, company);
        test::writeFiscalYear(*s_db, {.company = 1, .year = 2026});
        // The NIF "b-1234567.4" has to keep its odd spelling: the withholding test expects it back
        // as "B12345674", in upper case and without separators. The account codes also matter,
        // since the totals select them by prefix (472, 477, 4751) and the settlement entry posts
        // to 47700001, 47200001, 47500001 and 47000001.
        test::writeAccounts(*s_db,
            {{.code = QStringLiteral("40000001"),
                 .title = QStringLiteral("Asesoría Pérez"),
                 .nif = QStringLiteral("b-1234567.4")},
                {.code = QStringLiteral("40000002"),
                    .title = QStringLiteral("Alquileres SL"),
                    .nif = QStringLiteral("B76543210")},
                {.code = QStringLiteral("43000001"), .title = QStringLiteral("Cliente")},
                {.code = QStringLiteral("47000001"), .title = QStringLiteral("HP Deudora IVA")},
                {.code = QStringLiteral("47200001"), .title = QStringLiteral("IVA Soportado 21")},
                {.code = QStringLiteral("47200002"), .title = QStringLiteral("IVA Soportado 10")},
                {.code = QStringLiteral("47500001"), .title = QStringLiteral("HP Acreedora IVA")},
                {.code = QStringLiteral("47510001"), .title = QStringLiteral("HP Retenciones")},
                {.code = QStringLiteral("47700001"), .title = QStringLiteral("IVA Repercutido")},
                {.code = QStringLiteral("57200001"), .title = QStringLiteral("Banco")}});
        // Withholding kinds 1 and 8 lie on either side of the limit that the withholding totals
        // apply: kind 1 is listed, kind 8 is left out.
        test::setAccountWithholdingKind(*s_db, 1, QStringLiteral("40000001"), 1);
        test::setAccountWithholdingKind(*s_db, 1, QStringLiteral("40000002"), 8);
        // The settings are read into memory, so the reload has to follow the writing of the
        // company; before it, the code under test would work with settings that do not belong to
        // this company row.
        ReloadCompanySettings(m_conn.get());
    }
    void TearDown() override
    {
        // The loaded settings live outside the fixture object, so they are dropped here to keep
        // one test's prefixes from reaching the next.
        ClearCompanySettings();
        test::LedgerTest<VatTotalsTest>::TearDown();
    }

    // Book 1 is the issued one and gets the customer account; any other value counts as received
    // and gets the supplier account. The kind defaults to 0, the general regime, and 7 is cash
    // basis. The invoice's year is not derived from the date, so a test that dates an invoice in
    // 2025 must also set the year itself.
    static FxVatInvoice invoice(int book, int number, const QDate &date, std::vector<FxVatLine> lines, int kind = 0)
    {
        FxVatInvoice i;
        i.book = book;
        i.number = number;
        i.date = date;
        i.issued = date;
        i.kind = kind;
        i.account = book == 1 ? QStringLiteral("43000001") : QStringLiteral("40000001");
        i.lines = std::move(lines);
        return i;
    }

    // The book of the first quarter of 2026.
    //
    // Issued: 1 at 21 % (1 000 + 210); 2 at 10 % with 1.4 % surcharge (500 +
    // 50 + 7); 3 with a 21 % line (200 + 42) and a 10 % line (100 + 10); 4
    // rectifying (-100 - 21); 5 a negative-base line (-50 - 10.50); 6 a
    // header without lines; 7 cash basis (1 000 + 210) collected twice
    // (500 + 105 and 100 + 21); 8 in April, outside the quarter.
    // Received: 1 at 21 % (400 + 84) with a withholding of 60 on 400; 2 at
    // 10 % (300 + 30); 3 at 21 % (100 + 21) with a withholding of 15 on 100
    // of an account of withholding type 8.
    void writeQuarterBook()
    {
        test::writeVatInvoice(*s_db, invoice(1, 1, {2026, 1, 10}, {line("1000", "21", "210")}));
        test::writeVatInvoice(*s_db, invoice(1, 2, {2026, 2, 5}, {line("500", "10", "50", "1.4", "7")}));
        // The two lines fall into different rate groups, so this one invoice is counted once at 21
        // % and once at 10 %. The Contador column therefore adds up lines per group, not distinct
        // invoices.
        test::writeVatInvoice(
            *s_db, invoice(1, 3, {2026, 3, 1}, {line("200", "21", "42"), line("100", "10", "10", "0", "0", 10001)}));
        // The rectifying flag gives Rectificativa 1, whereas invoice 5 below has a negative base
        // without the flag and comes out as 2. Both land in the same section of the totals.
        FxVatInvoice rectifying = invoice(1, 4, {2026, 3, 5}, {line("-100", "21", "-21")});
        rectifying.rectifying = 1;
        test::writeVatInvoice(*s_db, rectifying);
        test::writeVatInvoice(*s_db, invoice(1, 5, {2026, 3, 6}, {line("-50", "21", "-10.5")}));
        test::writeVatInvoice(*s_db, invoice(1, 6, {2026, 3, 7}, {}));
        // Kind 7 splits the invoice in two: its full 1210 is shown in a cash basis row outside the
        // totals, and only what was collected within the period, 605 + 121 = 726, enters them.
        FxVatInvoice cash = invoice(1, 7, {2026, 3, 8}, {line("1000", "21", "210")}, 7);
        cash.cashLines = {FxCashLine {.line = 1, .date = {2026, 3, 10}, .amount = "605", .base = "500", .vat = "105"},
            FxCashLine {.line = 2, .date = {2026, 3, 20}, .amount = "121", .base = "100", .vat = "21"}};
        test::writeVatInvoice(*s_db, cash);
        test::writeVatInvoice(*s_db, invoice(1, 8, {2026, 4, 10}, {line("999", "21", "209.79")}));

        // The withholding is 15 % of the base: 400 gives 60. Received invoice 2 has none, so it
        // must not raise the count of the withholding row for the same account.
        FxVatInvoice withheld = invoice(0, 1, {2026, 1, 15}, {line("400", "21", "84")});
        withheld.irpfBase = QStringLiteral("400");
        withheld.irpfAmount = QStringLiteral("60");
        test::writeVatInvoice(*s_db, withheld);
        test::writeVatInvoice(*s_db, invoice(0, 2, {2026, 2, 15}, {line("300", "10", "30")}));
        // The account is replaced after building because the kind of withholding belongs to the
        // account, not to the invoice; 40000002 was given kind 8 in SetUp.
        FxVatInvoice rent = invoice(0, 3, {2026, 3, 15}, {line("100", "21", "21")});
        rent.account = QStringLiteral("40000002");
        rent.irpfBase = QStringLiteral("100");
        rent.irpfAmount = QStringLiteral("15");
        test::writeVatInvoice(*s_db, rent);
    }

    // Entry number 1 stands for the opening entry and is written with type 0 and month 0, so it
    // precedes January in any balance by month. Other numbers take the month of their date. State
    // 1 is posted and 0 a draft. Debits and credits are not checked here, which lets a test write
    // a one-sided entry.
    void writeEntry(int number, const QDate &date, std::vector<test::FxEntryLine> lines, int state = 1)
    {
        test::writeJournalEntry(*s_db,
            {.company = 1,
                .year = 2026,
                .number = number,
                .date = date,
                .state = state,
                .type = number == 1 ? 0 : 1,
                .month = number == 1 ? 0 : date.month(),
                .lines = std::move(lines)});
    }

    // Storing alone is not enough: the reload is what makes the new value visible to code that
    // reads the settings held in memory.
    void setParameter(const char *name, const char *value)
    {
        SetCompanyParameter(m_conn.get(), 1, QLatin1String(name), QLatin1String(value));
        ReloadCompanySettings(m_conn.get());
    }

    // Stays empty, so the company is written with no parameters of its own and the prefixes in use
    // are the default ones unless a test changes them.
    QStringList m_parameters {};
};

// Day-month-year with both ends included, the form in which the period filters are given.
const QString kQuarter = QStringLiteral("01-01-2026..31-03-2026");

TEST_F(VatTotalsTest, IssuedBookGroupsRowsWithCashAndTotalRows)
{
    writeQuarterBook();
    TLDGTotalesFacturaIVARepercutido totals(nullptr, m_conn.get(), 1);
    // The second argument asks for the total rows.
    totals.Calculate(kQuarter, true);
    // Left on its first row: the header without lines, sorted first like
    // any empty rate.
    EXPECT_EQ(totals.Table()->FieldByName(QStringLiteral("Contador"))->AsInteger(), 1);
    EXPECT_TRUE(totals.Table()->FieldByName(QStringLiteral("PorcIVA"))->IsNull());
    // The first TOTAL adds the five rows above it: bases 0 + 1200 + 100 + 500 + 600 = 2400 and VAT
    // 252 + 10 + 50 + 126 = 438. TotalCuotas is 319, not 445, because the collected row leaves
    // that column null and so its 126 is missing from the sum. The grand total joins the
    // rectifying section: 2400 - 150 = 2250. The last row, the whole cash invoice, comes after it
    // and is not added. The two 10 % rows stay apart because their surcharge rates differ.
    EXPECT_EQ(rowsOf(totals.Table(), kVatColumns),
        QStringList({
            "0||0|General|1|0.00|0.00||0.00|0.00|0.00|0",
            "0|21.00|0|General|2|1200.00|252.00|0.00|0.00|252.00|1452.00|0",
            "0|10.00|0|General|1|100.00|10.00|0.00|0.00|10.00|110.00|0",
            "0|10.00|0|General|1|500.00|50.00|1.40|7.00|57.00|557.00|0",
            "0|||Cobrado Criterio IVA de Caja|0|600.00|126.00||||726.00|",
            "|||TOTAL |5|2400.00|438.00||7.00|319.00|2845.00|",
            "|||||||||||",
            "0|21.00|0|General|1|-100.00|-21.00|0.00|0.00|-21.00|-121.00|1",
            "0|21.00|0|General|1|-50.00|-10.50|0.00|0.00|-10.50|-60.50|2",
            "|||TOTAL (Abonos / Rectificativas)|2|-150.00|-31.50||0.00|-31.50|-181.50|",
            "|||||||||||",
            "|||T O T A L E S|7|2250.00|406.50||7.00|287.50|2663.50|",
            "|||||||||||",
            "1|21.00|7|Criterio IVA de Caja|1|1000.00|210.00|0.00|0.00|210.00|1210.00|0",
        }));
    EXPECT_EQ(totals.CashTotal().toString(2), QStringLiteral("726.00"));
    QStringList shown;
    for (totals.Table()->First(); !totals.Table()->Eof(); totals.Table()->Next())
        shown << totals.Table()->FieldByName(QStringLiteral("Rectificativa"))->DisplayText();
    // Rows 7 and 8 of the list above are the two negative ones, after five detail rows, a TOTAL
    // and a separator. Their stored values 1 and 2 are shown as words, while a stored 0 is shown
    // as nothing.
    EXPECT_EQ(shown.mid(7, 2), QStringList({"Rectificativa", "Abono"}));
    EXPECT_EQ(shown.at(1), QString());
}

TEST_F(VatTotalsTest, WithoutTotalsOnlyTheSeparatorsStay)
{
    writeQuarterBook();
    TLDGTotalesFacturaIVARepercutido totals(nullptr, m_conn.get(), 1);
    totals.Calculate(kQuarter, false);
    const QStringList rows = rowsOf(totals.Table(), {QStringLiteral("Regimen"), QStringLiteral("TipoNombre")});
    // A lone "|" is a separator row with both cells null. The collected cash row is kept because
    // it carries period data and is not a total, even though it too is added after the grouped
    // rows.
    EXPECT_EQ(rows,
        QStringList({"0|General", "0|General", "0|General", "0|General", "0|Cobrado Criterio IVA de Caja", "|",
            "0|General", "0|General", "|", "1|Criterio IVA de Caja"}));
}

TEST_F(VatTotalsTest, ReceivedBookTakesTheDeductibleQuota)
{
    writeQuarterBook();
    TLDGTotalesFacturaIVASoportado totals(nullptr, m_conn.get(), 1);
    totals.Calculate(kQuarter, true);
    // At 21 % the lines of invoices 1 and 3 merge into 400 + 100 = 500 and 84 + 21 = 105. The
    // withholdings do not affect these figures. No separator follows the grand total, since no
    // cash basis section comes after it.
    EXPECT_EQ(rowsOf(totals.Table(), kVatColumns),
        QStringList({
            "0|21.00|0|General|2|500.00|105.00|0.00|0.00|105.00|605.00|0",
            "0|10.00|0|General|1|300.00|30.00|0.00|0.00|30.00|330.00|0",
            "|||TOTAL |3|800.00|135.00||0.00|135.00|935.00|",
            "|||||||||||",
            "|||T O T A L E S|3|800.00|135.00||0.00|135.00|935.00|",
        }));
    EXPECT_EQ(
        totals.Table()->FieldByName(QStringLiteral("TotalCuotas"))->DisplayLabel(), QStringLiteral("Cuota Deducible"));
}

TEST_F(VatTotalsTest, OnlyCashMovementsGiveOneCashRowWithoutTotal)
{
    // The invoice itself is dated before the quarter and gives no row; only its collection on 10
    // March counts, with 500 of the base of 1000. The year is set to match the 2025 date.
    FxVatInvoice cash = invoice(1, 7, {2025, 12, 8}, {line("1000", "21", "210")}, 7);
    cash.year = 2025;
    cash.cashLines = {FxCashLine {.line = 1, .date = {2026, 3, 10}, .amount = "605", .base = "500", .vat = "105"}};
    test::writeVatInvoice(*s_db, cash);
    TLDGTotalesFacturaIVARepercutido totals(nullptr, m_conn.get(), 1);
    totals.Calculate(kQuarter, true);
    // A section of a single ordinary row gets no TOTAL of its own, but the separator and the grand
    // total are still written.
    EXPECT_EQ(rowsOf(totals.Table(), {QStringLiteral("TipoNombre"), QStringLiteral("Base")}),
        QStringList({"Cobrado Criterio IVA de Caja|500.00", "|", "T O T A L E S|500.00"}));
    // Calculating again on the same object replaces the earlier rows, and a period without
    // movements leaves the table empty, without even a grand total.
    totals.Calculate(QStringLiteral("01-01-2027..31-01-2027"), true);
    EXPECT_EQ(totals.Table()->RecordCount(), 0);
}

TEST_F(VatTotalsTest, ARectifyingCashInvoiceIsListedTwice)
{
    FxVatInvoice a = invoice(1, 1, {2026, 2, 1}, {line("-100", "21", "-21")}, 7);
    a.rectifying = 1;
    test::writeVatInvoice(*s_db, a);
    test::writeVatInvoice(*s_db, invoice(1, 2, {2026, 2, 2}, {line("300", "21", "63")}, 7));
    // Kind 12 has no name, so the expected TipoNombre is the number in brackets. It is not a cash
    // kind and stays in the first section under regime 0.
    test::writeVatInvoice(*s_db, invoice(1, 3, {2026, 2, 3}, {line("300", "99", "297")}, 12));
    TLDGTotalesFacturaIVARepercutido totals(nullptr, m_conn.get(), 1);
    totals.Calculate(kQuarter, true);
    // The -100 appears once among the rectifying rows and again in the cash section. The grand
    // total takes it once, 300 - 100 = 200 with the invoice of kind 12. The cash section has its
    // own total, 300 - 100 = 200, which equals the other only by the choice of amounts.
    EXPECT_EQ(rowsOf(totals.Table(),
                  {QStringLiteral("Regimen"), QStringLiteral("Tipo"), QStringLiteral("TipoNombre"),
                      QStringLiteral("Base"), QStringLiteral("Rectificativa")}),
        QStringList({"0|12|(12)|300.00|0", "||||", "0|7|Criterio IVA de Caja|-100.00|1",
            "||TOTAL (Abonos / Rectificativas)|-100.00|", "||||", "||T O T A L E S|200.00|", "||||",
            "1|7|Criterio IVA de Caja|300.00|0", "1|7|Criterio IVA de Caja|-100.00|1",
            "||TOTAL (IVA Caja Periodo)|200.00|"}));
}

TEST_F(VatTotalsTest, AccountTotalsPerThreeCharacterGroupOfPostedLines)
{
    // Both input accounts share the group 472, so they are summed together: 84 + 30 = 114.
    writeEntry(2, {2026, 2, 10},
        {{.account = "47200001", .sign = "D", .amount = "84"}, {.account = "47200002", .sign = "D", .amount = "30"},
            {.account = "40000001", .sign = "H", .amount = "114"}});
    writeEntry(3, {2026, 3, 10},
        {{.account = "43000001", .sign = "D", .amount = "121"}, {.account = "47700001", .sign = "H", .amount = "21"},
            {.account = "47510001", .sign = "H", .amount = "100"}});
    // A draft and a line out of the quarter count for nothing.
    writeEntry(4, {2026, 3, 11}, {{.account = "47200001", .sign = "D", .amount = "1000"}}, 0);
    writeEntry(5, {2026, 4, 1}, {{.account = "47200001", .sign = "D", .amount = "1000"}});

    const QStringList columns {QStringLiteral("Cuenta"), QStringLiteral("Titulo"), QStringLiteral("Contador"),
        QStringLiteral("Debe"), QStringLiteral("Haber"), QStringLiteral("Saldo")};
    TLDGTotalesCuentasIVASoportado input(nullptr, m_conn.get(), 1);
    input.Calculate(kQuarter, true);
    EXPECT_EQ(rowsOf(input.Table(), columns),
        QStringList({"47200001|IVA Soportado 21|1|84.00|0.00|84.00", "47200002|IVA Soportado 10|1|30.00|0.00|30.00",
            "|||||", "|T O T A L E S|2|114.00|0.00|114.00"}));

    // Saldo is debit minus credit, so output VAT comes out negative. With a single account this
    // table has no total row, unlike the withholding table below, which writes one even for one
    // account.
    TLDGTotalesCuentasIVARepercutido output(nullptr, m_conn.get(), 1);
    output.Calculate(kQuarter, true);
    EXPECT_EQ(rowsOf(output.Table(), columns), QStringList({"47700001|IVA Repercutido|1|0.00|21.00|-21.00"}));

    TLDGTotalesCuentasIRPFCompra withholding(nullptr, m_conn.get(), 1);
    withholding.Calculate(kQuarter, true);
    EXPECT_EQ(rowsOf(withholding.Table(), columns),
        QStringList(
            {"47510001|HP Retenciones|1|0.00|100.00|-100.00", "|||||", "|T O T A L E S|1|0.00|100.00|-100.00"}));
}

TEST_F(VatTotalsTest, EmptyPrefixesTakeEveryPostedAccount)
{
    // Changes the settings in memory only, without storing a parameter. With no prefixes the
    // condition is an empty string and filters nothing, so the supplier account is listed as well.
    PublishCompanySettings([](TkvRegistroEmpresa &record) { record.ContableGruposIVASoportado.clear(); });
    writeEntry(2, {2026, 2, 10},
        {{.account = "47200001", .sign = "D", .amount = "84"}, {.account = "40000001", .sign = "H", .amount = "84"}});
    TLDGTotalesCuentasIVASoportado input(nullptr, m_conn.get(), 1);
    input.Calculate(kQuarter, false);
    EXPECT_EQ(rowsOf(input.Table(), {QStringLiteral("Cuenta")}), QStringList({"40000001", "47200001"}));
}

TEST_F(VatTotalsTest, WithholdingsOfTypesZeroToSevenOnly)
{
    writeQuarterBook();
    TLDGTotalesFacturaIRPFCompra totals(nullptr, m_conn.get(), 1);
    totals.Calculate(kQuarter, true);
    // The rent invoice is missing because its account has kind 8. Contador is 1 although the same
    // supplier has two invoices in the quarter, as the second has no withholding. Total is base
    // plus withholding, 400 + 60 = 460.
    EXPECT_EQ(rowsOf(totals.Table(),
                  {QStringLiteral("Tipo"), QStringLiteral("TipoNombre"), QStringLiteral("Cuenta"),
                      QStringLiteral("Nombre"), QStringLiteral("NIF"), QStringLiteral("Base"),
                      QStringLiteral("ImporteIRPF"), QStringLiteral("Total"), QStringLiteral("Contador")}),
        QStringList({"1|Profesionales|40000001|Asesoría Pérez|B12345674|400.00|60.00|460.00|1", "||||||||",
            "|||TOTAL Profesionales||400.00|60.00|460.00|1", "||||||||"}));
}

TEST(AccountPrefixConditionTest, EachPrefixTakenLiterally)
{
    // A blank list, or one made only of separators and spaces, must give no condition at all; an
    // empty pair of brackets would not be valid SQL.
    EXPECT_EQ(AccountPrefixCondition(QString(), QStringLiteral("T"), QStringLiteral("C")), QString());
    EXPECT_EQ(AccountPrefixCondition(QStringLiteral(" ; "), QStringLiteral("T"), QStringLiteral("C")), QString());
    EXPECT_EQ(AccountPrefixCondition(QStringLiteral("472; 4751"), QStringLiteral("T"), QStringLiteral("C")),
        QStringLiteral("(T.C LIKE '472%' ESCAPE '!' OR T.C LIKE '4751%' ESCAPE '!')"));
    // The wildcards _ and % are escaped with "!", and the quote is doubled so that it stays inside
    // the SQL literal. Only the last % of each pattern, added by the function, acts as a wildcard.
    EXPECT_EQ(AccountPrefixCondition(QStringLiteral("4_7%';x"), QStringLiteral("T"), QStringLiteral("C")),
        QStringLiteral("(T.C LIKE '4!_7!%''%' ESCAPE '!' OR T.C LIKE 'x%' ESCAPE '!')"));
}

TEST_F(VatTotalsTest, PrefixWildcardsMatchOnlyThemselves)
{
    // Read as a LIKE wildcard, "47_" would match 47200001. Taken literally, no account code
    // contains the underscore, so the expected result is no rows.
    setParameter("ContableGruposIVASoportado", "47_");
    writeEntry(2, {2026, 2, 10},
        {{.account = "47200001", .sign = "D", .amount = "84"}, {.account = "40000001", .sign = "H", .amount = "84"}});
    TLDGTotalesCuentasIVASoportado input(nullptr, m_conn.get(), 1);
    input.Calculate(kQuarter, false);
    EXPECT_EQ(input.Table()->RecordCount(), 0);
}

// ---- declaration periods

TEST(DeclarationPeriodTest, MonthsAndQuartersOfOneYear)
{
    // A fixed current date keeps the relative texts stable: "Trimestre 1" means 2026 and "Año
    // pasado" means 2025 whenever the test runs.
    const QDate today(2026, 5, 20);
    const struct {
        const char *text;
        bool ok;
        // A rejected text can still fill some results. The year survives when the range is made of
        // whole months of one year, as in the half year or the full year; a range that starts on
        // day 2, crosses a year or has an open end leaves 0.
        int year;
        const char *code;
        QDate to;
    } cases[] = {
        {"Trimestre 1", true, 2026, "1T", {2026, 3, 31}},
        {"01-03-2026..31-03-2026", true, 2026, "03", {2026, 3, 31}},
        {"01-10-2025..31-12-2025", true, 2025, "4T", {2025, 12, 31}},
        {"01-01-2026..30-06-2026", false, 2026, "", {2026, 6, 30}}, // half year: year kept for model 349
        {"02-01-2026..31-01-2026", false, 0, "", {2026, 1, 31}},
        {"01-12-2025..31-01-2026", false, 0, "", {2026, 1, 31}},
        {"01-01-2026..", false, 0, "", {9999, 12, 31}},
        {"Año pasado", false, 2025, "", {2025, 12, 31}},
        {"nada", false, 0, "", {}},
    };
    for (const auto &c : cases) {
        TDeclarationPeriod period;
        EXPECT_EQ(GetDeclarationPeriod(QString::fromUtf8(c.text), period, today), c.ok) << c.text;
        EXPECT_EQ(period.Year, c.year) << c.text;
        EXPECT_EQ(period.PeriodCode, QString::fromLatin1(c.code)) << c.text;
        // ToDate is set for any range that can be read, even one that is no declaration period; an
        // open end gives 31-12-9999. Only the unreadable text leaves a null date.
        EXPECT_EQ(period.ToDate, c.to) << c.text;
    }
    EXPECT_EQ(GetPeriodName(QStringLiteral("Trimestre 1"), today), QStringLiteral("1T-2026"));
    EXPECT_EQ(GetPeriodName(QStringLiteral("01-03-2024..31-03-2024"), today), QStringLiteral("03-2024"));
    // A range that is neither one month nor one quarter has no name, so callers get an empty
    // string and not a partial one.
    EXPECT_EQ(GetPeriodName(QStringLiteral("01-01-2026..30-06-2026"), today), QString());
}

// ---- settlement

TEST_F(VatTotalsTest, SettlementOfTheQuarterByHand)
{
    writeQuarterBook();
    TLDGLiquidacionIVA settlement(nullptr, m_conn.get(), 1);
    settlement.Ask = WindowAsk();
    settlement.Calculate(kQuarter, Currency::fromInt(50));
    // Reads the table's current row, so the same lambda gives the figures of the newest
    // calculation after each call to Calculate.
    const auto amount = [&](const char *field) { return settlement.Amount(QLatin1String(field)).toString(2); };
    EXPECT_EQ(settlement.Table()->FieldByName(QStringLiteral("PERIODO"))->AsString(), QStringLiteral("1T-2026"));
    // Rate slots in the order met: 21 %, 10 %, then the collected cash at 0 %.
    const struct {
        const char *field, *want;
    } cases[] = {
        {"R_IVA_PORC_1", "21.00"},
        {"R_IVA_BASE_1", "1200.00"},
        {"R_IVA_CUOTA_1", "252.00"},
        {"R_IVA_PORC_2", "10.00"},
        {"R_IVA_BASE_2", "600.00"},
        {"R_IVA_CUOTA_2", "60.00"},
        {"R_IVA_PORC_3", "0.00"},
        {"R_IVA_BASE_3", "600.00"},
        {"R_IVA_CUOTA_3", "126.00"},
        {"R_RE_PORC_1", "1.40"},
        {"R_RE_BASE_1", "500.00"},
        {"R_RE_CUOTA_1", "7.00"},
        {"R_RE_BASE_2", "0.00"},
        {"R_IVA_RECTIFICATIVAS_BASE", "-150.00"},
        {"R_IVA_RECTIFICATIVAS_CUOTA", "-31.50"},
        {"R_TOTAL_CUOTA_DEVENGADA", "413.50"},
        {"S_BASE_CRITERIO_CAJA_REPERCUTIDO", "1000.00"},
        {"S_CUOTA_CRITERIO_CAJA_REPERCUTIDO", "210.00"},
        {"S_BASE_DEDUCIBLE", "800.00"},
        {"S_CUOTA_DEDUCIBLE", "135.00"},
        {"S_TOTAL_A_DEDUCIR", "135.00"},
        {"DIFERENCIA", "278.50"},
        {"CUOTAS_COMPENSAR", "50.00"},
        {"RESULTADO", "228.50"},
    };
    // The 10 % slot merges the lines with and without surcharge, 100 + 500 = 600, because the
    // surcharge has slots of its own. Output VAT is 252 + 60 + 126 + 7 - 31.50 = 413.50. Less the
    // deductible 135 that leaves 278.50, and less the credit of 50 it leaves 228.50. The header
    // without lines takes no rate slot.
    for (const auto &c : cases)
        EXPECT_EQ(amount(c.field), QString::fromLatin1(c.want)) << c.field;
    // GetResultado returns the difference before the carried credit is taken off, so it matches
    // DIFERENCIA and not the RESULTADO field.
    EXPECT_EQ(settlement.GetResultado().toString(2), QStringLiteral("278.50"));

    // A later calculation appends its own row; a credit above the difference
    // leaves a negative result.
    settlement.Calculate(QStringLiteral("01-01-2026..31-01-2026"), Currency::fromInt(500));
    EXPECT_EQ(settlement.Table()->RecordCount(), 2);
    EXPECT_EQ(settlement.Table()->FieldByName(QStringLiteral("PERIODO"))->AsString(), QStringLiteral("01-2026"));
    // January holds only the first issued and the first received invoice: 210 - 84 = 126, and 126
    // - 500 = -374.
    EXPECT_EQ(amount("DIFERENCIA"), QStringLiteral("126.00"));
    EXPECT_EQ(amount("RESULTADO"), QStringLiteral("-374.00"));
}

TEST_F(VatTotalsTest, AFourthRateOrSurchargeStopsWithNothingPosted)
{
    writeQuarterBook();
    // The quarter already fills the three slots with 21 %, 10 % and the collected cash at 0 %, so
    // 4 % is the fourth.
    test::writeVatInvoice(*s_db, invoice(1, 20, {2026, 3, 9}, {line("100", "4", "4")}));
    TLDGLiquidacionIVA settlement(nullptr, m_conn.get(), 1);
    settlement.Ask = WindowAsk();
    EXPECT_EQ(test::RaisedText([&] { settlement.Calculate(kQuarter, Currency()); }),
        QStringLiteral("IVA DEVENGADO: En el Regimen General hay más de 3 bases"));
    // The failed calculation must not leave a half-filled row behind, as later readers take
    // whatever row is current.
    EXPECT_EQ(settlement.Table()->RecordCount(), 0);

    // Removes only the lines. The header of invoice 20 remains, which does no harm because a
    // header without lines takes no slot.
    s_db->exec(QStringLiteral("DELETE FROM LDGFacturasIVA WHERE Numero = 20"));
    // All three lines are at 21 %, so the VAT slots stay within their limit and only the surcharge
    // overflows: 5.2, 0.5 and 0.75 join the 1.4 already in the book.
    test::writeVatInvoice(*s_db,
        invoice(1, 21, {2026, 3, 9},
            {line("100", "21", "21", "5.2", "5.2"), line("100", "21", "21", "0.5", "0.5", 10001),
                line("100", "21", "21", "0.75", "0.75", 10002)}));
    EXPECT_EQ(test::RaisedText([&] { settlement.Calculate(kQuarter, Currency()); }),
        QStringLiteral("Hay más bases del Recargo de Equivalencia que el número máximo de bases permitidas (3 bases)"));
    EXPECT_EQ(settlement.Table()->RecordCount(), 0);
}

TEST_F(VatTotalsTest, IntraCommunityMismatchWarnsAndGoesOn)
{
    // Kind 2 in the issued book, with no matching received invoice, makes the two sides of the
    // intra-Community acquisitions differ by 21.
    test::writeVatInvoice(*s_db, invoice(1, 1, {2026, 2, 1}, {line("100", "21", "21")}, 2));
    TfwScriptedMessages messages;
    // The answer has to be queued before Calculate, which asks in the middle of its work. Enter
    // lets it go on, and the row is still written.
    messages.answer(TfwScriptedMessages::enter());
    TLDGLiquidacionIVA settlement(nullptr, m_conn.get(), 1);
    settlement.Ask = WindowAsk();
    settlement.Calculate(kQuarter, Currency());
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts().front().startsWith(QStringLiteral("ATENCION: En las \"Adquisiciones")));
    EXPECT_EQ(settlement.Amount(QStringLiteral("R_ADQUISICIONES_INTRA_CUOTA")).toString(2), QStringLiteral("21.00"));
    EXPECT_EQ(settlement.Table()->RecordCount(), 1);
}

TEST_F(VatTotalsTest, CarriedCreditIsTheDebtorBalanceUpToThePeriodsLastMonth)
{
    // The opening entry brings in 80 on the debit side and counts from any month onwards, since
    // its month is 0.
    writeEntry(1, {2026, 1, 1},
        {{.account = "47000001", .sign = "D", .amount = "80"}, {.account = "57200001", .sign = "H", .amount = "80"}});
    writeEntry(2, {2026, 2, 10},
        {{.account = "47000001", .sign = "H", .amount = "30"}, {.account = "57200001", .sign = "D", .amount = "30"}});
    // Falls after the quarter, so its 1000 must not show up in either balance.
    writeEntry(3, {2026, 4, 10},
        {{.account = "47000001", .sign = "D", .amount = "1000"},
            {.account = "57200001", .sign = "H", .amount = "1000"}});
    TLDGLiquidacionIVA settlement(nullptr, m_conn.get(), 1);
    settlement.Ask = WindowAsk();
    const QString account = QStringLiteral("47000001");
    // Debit minus credit up to March is 80 - 30 = 50. For January alone the February credit is not
    // yet there, which leaves the full 80.
    EXPECT_EQ(settlement.GetCuotaACompensar(kQuarter, account).toString(2), QStringLiteral("50.00"));
    EXPECT_EQ(settlement.GetCuotaACompensar(QStringLiteral("01-01-2026..31-01-2026"), account).toString(2),
        QStringLiteral("80.00"));
    // An open end reads the year 9999, which holds nothing.
    EXPECT_EQ(
        settlement.GetCuotaACompensar(QStringLiteral("01-01-2026.."), account).toString(2), QStringLiteral("0.00"));
}

// ---- settlement entry and period close

TEST(SettlementEntryLinesTest, OrderAndSides)
{
    const TSettlementAccounts a;
    const auto text = [](const QList<TSettlementEntryLine> &lines) {
        QStringList out;
        for (const auto &l : lines)
            out << l.Cuenta + u'|' + l.Side + u'|' + l.Importe.toString(2);
        return out;
    };
    // The 300 due is first posted in full to 47500001, then the credit of 50 is moved against it,
    // so 250 remains payable. Both sides add up to 450.
    EXPECT_EQ(text(SettlementEntryLines(Currency::fromInt(400), Currency::fromInt(100), Currency::fromInt(50), a)),
        QStringList(
            {"47700001|D|400.00", "47200001|H|100.00", "47500001|H|300.00", "47000001|H|50.00", "47500001|D|50.00"}));
    EXPECT_EQ(text(SettlementEntryLines(Currency::fromInt(400), Currency::fromInt(100), Currency(), a)),
        QStringList({"47700001|D|400.00", "47200001|H|100.00", "47500001|H|300.00"}));
    // When both quotas are equal the debtor side is chosen, with a line of zero. The entry still
    // balances.
    EXPECT_EQ(text(SettlementEntryLines(Currency::fromInt(100), Currency::fromInt(100), Currency(), a)),
        QStringList({"47700001|D|100.00", "47200001|H|100.00", "47000001|D|0.00"}));
    // With a negative difference the 150 is added to the debtor account and the earlier credit of
    // 50 gets no lines: it simply stays on that account.
    EXPECT_EQ(text(SettlementEntryLines(Currency::fromInt(100), Currency::fromInt(250), Currency::fromInt(50), a)),
        QStringList({"47700001|D|100.00", "47200001|H|250.00", "47000001|D|150.00"}));
}

TEST_F(VatTotalsTest, SettlementEntryIsWrittenAsADraft)
{
    writeQuarterBook();
    // Supplies the carried credit: WriteSettlementEntry is given no amount and takes the 50 from
    // the balance of 47000001.
    writeEntry(1, {2026, 1, 1},
        {{.account = "47000001", .sign = "D", .amount = "50"}, {.account = "57200001", .sign = "H", .amount = "50"}});
    // Entry 1 was written with a number chosen by hand, so the year's counter is moved well past
    // it before the settlement entry takes its own.
    s_db->exec(QStringLiteral("UPDATE LDGEjercicios SET ContadorAsientos = 10 WHERE Empresa = 1 AND Ejercicio = 2026"));
    const TSettlementEntryResult result
        = WriteSettlementEntry(m_conn.get(), 1, kQuarter, QDate(2026, 4, 1), TSettlementAccounts());
    EXPECT_EQ(result.Ejercicio, 2026);
    ASSERT_GT(result.Numero, 0);
    EXPECT_EQ(value(QStringLiteral("SELECT Estado FROM LDGAsientosCab WHERE Empresa = 1 AND Ejercicio = 2026 AND "
                                   "Numero = %1")
                        .arg(result.Numero))
                  .toInt(),
        0);
    // These are the settlement's own figures, 413.50 - 135 = 278.50, in the order that
    // SettlementEntryLines gives. Lines are numbered in steps of 10000.
    EXPECT_EQ(test::journalEntryLines(*s_db, 2026, result.Numero),
        QStringList({"10000|47700001|D|413.50", "20000|47200001|H|135.00", "30000|47500001|H|278.50",
            "40000|47000001|H|50.00", "50000|47500001|D|50.00"}));
    EXPECT_EQ(value(QStringLiteral("SELECT MIN(Concepto) FROM LDGAsientosLin WHERE Empresa = 1 AND Numero = %1")
                        .arg(result.Numero))
                  .toString(),
        QStringLiteral("IVA 1T-2026"));
}

TEST_F(VatTotalsTest, TheCloseStoresTheDateAndLocksTheInvoicesUpToIt)
{
    SetCompanyParameter(m_conn.get(), 1, QStringLiteral("LiquidacionIVAHastaFecha"), QStringLiteral("31-12-2025"));
    // The proposal is the later of the stored date and the end of the period. The quarter moves it
    // on to 31-03-2026, while January 2025 would move it back and so keeps 31-12-2025.
    EXPECT_EQ(ProposedVATCloseDate(m_conn.get(), 1, kQuarter), QDate(2026, 3, 31));
    EXPECT_EQ(ProposedVATCloseDate(m_conn.get(), 1, QStringLiteral("01-01-2025..31-01-2025")), QDate(2025, 12, 31));
    EXPECT_EQ(ProposedVATCloseDate(m_conn.get(), 1, QStringLiteral("01-01-2026..")), QDate(9999, 12, 31));

    CloseVATPeriod(m_conn.get(), 1, QDate(2026, 3, 31));
    EXPECT_EQ(
        GetCompanyParameter(m_conn.get(), 1, QStringLiteral("LiquidacionIVAHastaFecha")), QStringLiteral("31-03-2026"));

    // One invoice on the closing date and one a day later pin the boundary: the date itself is
    // already locked.
    test::writeVatInvoice(*s_db, invoice(0, 1, {2026, 3, 31}, {line("100", "21", "21")}));
    test::writeVatInvoice(*s_db, invoice(0, 2, {2026, 4, 1}, {line("100", "21", "21")}));
    auto *invoices = create<TdcLDGFacturasCab>();
    // The key is year, book and number. CheckSettledPeriod judges the record selected last, so
    // each check needs its own selection first.
    ASSERT_TRUE(invoices->SelectByPK(QVariantList {2026, 0, 1}));
    EXPECT_TRUE(test::RaisedText([&] {
        invoices->CheckSettledPeriod();
    }).startsWith(QStringLiteral("PERIODO CERRADO PARA CONTABILIZACIÓN FACTURAS")));
    ASSERT_TRUE(invoices->SelectByPK(QVariantList {2026, 0, 2}));
    // RaisedText gives an empty string when nothing was raised, which here means that the invoice
    // may still be changed.
    EXPECT_EQ(test::RaisedText([&] { invoices->CheckSettledPeriod(); }), QString());
}

// ---- model 303

TModel303Declarant declarant()
{
    // The "ñ" takes two bytes in UTF-8 but one in Latin-1, so this name shows whether the fixed
    // positions of the file survive an accented character.
    return {.TaxId = QStringLiteral("B00000000"), .FiscalName = QStringLiteral("Distribuciones Peña, S.L.")};
}

TEST_F(VatTotalsTest, Model303GoldenFile)
{
    writeQuarterBook();
    TLDGLiquidacionIVA settlement(nullptr, m_conn.get(), 1);
    settlement.Ask = WindowAsk();
    settlement.Calculate(kQuarter, Currency::fromInt(50));
    const QString text = BuildModel303Text(settlement, declarant(), {.Year = 2026, .Period = QStringLiteral("1T")});
    // The length is the sum of the blocks that the next test cuts apart: 328 + 1464 + 1079 + 18 =
    // 2889. Any field of a wrong width changes it or shifts all that follows.
    ASSERT_EQ(text.size(), 2889);
    QFile golden(QStringLiteral(TAX_TEST_DATA "/model303_1T2026.txt"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    // Compared byte by byte, with the file opened without text translation, so a change in line
    // ends also fails.
    EXPECT_EQ(text.toLatin1(), golden.readAll());

    QTemporaryDir dir;
    // The slash in the company name is turned into an underscore; left as it is, it would be read
    // as a folder.
    const QString file = Model303FileName(dir.path() + u'/', 2026, QStringLiteral("1T"), QStringLiteral("A/B"));
    EXPECT_EQ(file, dir.path() + QStringLiteral("/IVA 303_2026_1T_A_B.txt"));
    WriteModel303File(file, text);
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), text.toLatin1());
}

TEST_F(VatTotalsTest, Model303KindsAndYearEndFlags)
{
    writeQuarterBook();
    TLDGLiquidacionIVA settlement(nullptr, m_conn.get(), 1);
    settlement.Ask = WindowAsk();
    settlement.Calculate(kQuarter, Currency::fromInt(500)); // a refund: 278.50 - 500
    // The period is set to 4T although the settlement covers the first quarter: the text takes its
    // period and its year-end flags from these options.
    const TModel303Options bank {.Year = 2026,
        .Period = QStringLiteral("4T"),
        .Bank = QStringLiteral("B1"),
        .Swift = QStringLiteral("CAIXESBBXXX"),
        .Account = QStringLiteral("ES7620770024003102575766"),
        .Exempt390 = true};
    QString text = BuildModel303Text(settlement, declarant(), bank);
    // Positions count from zero within each page, after the 328 characters that come before the
    // first one.
    const QString page1 = text.mid(328, 1464);
    const QString page3 = text.mid(328 + 1464, 1079);
    EXPECT_EQ(page1.mid(12, 1), QStringLiteral("C"));
    // With a negative result the bank details stay blank even though the options supply them.
    EXPECT_EQ(page3.mid(422, 45), QString(45, u' '));
    EXPECT_EQ(page1.mid(127, 2), QStringLiteral("11"));

    // Adds a second row without a credit, and the next text is built from that one: 278.50 to pay,
    // which together with bank details gives "U".
    settlement.Calculate(kQuarter, Currency());
    text = BuildModel303Text(settlement, declarant(), bank);
    EXPECT_EQ(text.mid(328 + 12, 1), QStringLiteral("U"));
    // Eleven characters of Swift and 24 of account, followed by 10 blanks, fill the 45 positions.
    EXPECT_EQ(text.mid(328 + 1464 + 422, 45), QStringLiteral("CAIXESBBXXXES7620770024003102575766          "));

    const struct {
        const char *period;
        bool exempt;
        const char *flags;
    } flags[] = {{"4T", false, "20"}, {"12", true, "11"}, {"1T", true, "00"}, {"0A (Anual)", false, "00"}};
    // Only the last period of a year, 4T or 12, sets the flags: "11" when exempt and "20" when
    // not. Other periods give "00" whatever the option says.
    for (const auto &f : flags) {
        text = BuildModel303Text(
            settlement, declarant(), {.Year = 2026, .Period = QString::fromLatin1(f.period), .Exempt390 = f.exempt});
        EXPECT_EQ(text.mid(328 + 127, 2), QString::fromLatin1(f.flags)) << f.period;
        // No bank is given in these options, so the same positive result is marked "I" where it
        // was "U" above.
        EXPECT_EQ(text.mid(328 + 12, 1), QStringLiteral("I"));
        // Just the first two characters of the period are used, so "0A (Anual)" is written as "0A"
        // here and in the closing tag.
        EXPECT_EQ(text.mid(10, 2), QString::fromLatin1(f.period).left(2));
        EXPECT_EQ(text.right(18), QStringLiteral("</T30302026") + QString::fromLatin1(f.period).left(2) + "0000>");
    }
}

TEST_F(VatTotalsTest, Model303RefusesANegativeUnsignedValue)
{
    // A month whose only output VAT is an unpaid collection reversed: the
    // collected-cash row lands negative in the first rate slot.
    FxVatInvoice cash = invoice(1, 7, {2025, 12, 8}, {line("1000", "21", "210")}, 7);
    // The invoice belongs to 2025, so February holds nothing but the reversed collection of -100 -
    // 21 = -121.
    cash.year = 2025;
    cash.cashLines = {FxCashLine {.line = 1, .date = {2026, 2, 10}, .amount = "-121", .base = "-100", .vat = "-21"}};
    test::writeVatInvoice(*s_db, cash);
    TLDGLiquidacionIVA settlement(nullptr, m_conn.get(), 1);
    settlement.Ask = WindowAsk();
    settlement.Calculate(QStringLiteral("01-02-2026..28-02-2026"), Currency());
    // Makes sure the negative amount really sits in the first slot; otherwise the refusal checked
    // below could come from another field.
    ASSERT_EQ(settlement.Amount(QStringLiteral("R_IVA_BASE_1")).toString(2), QStringLiteral("-100.00"));
    QTemporaryDir dir;
    const QString file = Model303FileName(dir.path(), 2026, QStringLiteral("02"), QStringLiteral("Empresa"));
    // The text is built as an argument, before WriteModel303File is entered, so a refused value
    // leaves no file on disk. Negative rectifying amounts are accepted, as the golden file shows;
    // it is the rate slots that must not be negative.
    EXPECT_EQ(test::RaisedText([&] {
        WriteModel303File(
            file, BuildModel303Text(settlement, declarant(), {.Year = 2026, .Period = QStringLiteral("02")}));
    }),
        QStringLiteral("No se permiten valores negativos en R_IVA_BASE_1=-100"));
    EXPECT_FALSE(QFile::exists(file));
}

TEST(Model303MailTest, ResultAsAPlainNumber)
{
    // The body follows the active format settings, so the Spanish ones are set first: 1234.5 comes
    // out with a decimal comma, no thousands separator and no padding to two decimals.
    setFormatSettings(FormatSettings::spanish());
    EXPECT_EQ(Model303MailBody(Currency::parse(QStringLiteral("1234.5"))), QStringLiteral("Resultado = 1234,5"));
}

} // namespace
} // namespace talvo
