// Excursion sales: the amounts' split, the reading of a guide's report from
// the clipboard, the tours' rules, and on PostgreSQL the import of sales with
// their journal entries in one transaction (refusals leave nothing) and the
// deletion of sales with their entries.
#include <gtest/gtest.h>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwSession.h"
#include "platform/core/FormatSettings.h"
#include "pos/ExcursionReport.h"
#include "pos/ExcursionSales.h"
#include "pos/dmTravia.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/CurrencyLiteral.h"
#include "tests/support/ExcursionBuilders.h"
#include "tests/support/LedgerBuilders.h"
#include "tests/support/LedgerBuildersChecks.h"
#include "tests/support/LineReportScreen.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/PostRefusal.h"
#include "tests/support/RecordedWindowOpens.h"

namespace talvo::pos {
namespace {

using testsupport::C;

// ---- the clipboard as the spreadsheet copies it

const char *const kHeader = "ZReprt\tZr.Date\tSale Tar.\tTur Tar.\tOnline Voc.\tExcursion\tHotel\tRoom\tMarket\tAdl\t"
                            "Chd\tInf\tCnclStatus\tPayment\tDiscount\tRefund";

// One sale row as text. The defaults make a valid SAFARI sale of 2 adults and 1 child paid 110,00,
// so a test names just the cells it is about; the tests follow that sale as net 100 plus 10 of
// VAT. Designated initialisers must follow the order of these members, so moving one breaks the
// tests that name several.
struct FxLine {
    const char *zReport = "Z100";
    const char *voucher = "V1";
    const char *tour = "SAFARI";
    const char *adults = "2";
    const char *children = "1";
    const char *infants = "0";
    const char *status = "";
    // Written with a decimal comma here, while other rows pass 60.5 with a point; the import reads
    // both.
    const char *payment = "110,00";
    const char *refund = "";
};

QString lineText(const FxLine &l)
{
    // The cells must stand in the order of kHeader, sixteen of each, since the parser finds a cell
    // by the place of its column's title. The three dates differ so that the stored one can be
    // told apart: the sales come back with 2024-03-15, the cell under Sale Tar.
    return QStringList {QString::fromUtf8(l.zReport), QStringLiteral("14/03/2024"), QStringLiteral("15/03/2024"),
        QStringLiteral("16/03/2024"), QString::fromUtf8(l.voucher), QString::fromUtf8(l.tour),
        QStringLiteral("HOTEL SOL"), QStringLiteral("101"), QStringLiteral("ES"), QString::fromUtf8(l.adults),
        QString::fromUtf8(l.children), QString::fromUtf8(l.infants), QString::fromUtf8(l.status),
        QString::fromUtf8(l.payment), QString(), QString::fromUtf8(l.refund)}
        .join(u'\t');
}

// The guide's row, a title row before the header, the lines and the blank
// row the user selects last.
QString clipboard(const QList<FxLine> &lines, const QString &guide = QStringLiteral("PEDRO"))
{
    // The guide is taken from the first row, so an empty guide leaves that row with tabs alone,
    // which is how the refusal of a missing guide is provoked.
    QStringList rows
        = {guide + QStringLiteral("\t\t"), QStringLiteral("Informe de ventas\t"), QString::fromUtf8(kHeader)};
    for (const FxLine &l : lines)
        rows << lineText(l);
    // The parser refuses a text whose last row still holds a sale. RefusalsCarryTheInstructions
    // cuts exactly these three tabs and the line break after them, so a change to this row must be
    // made there too.
    rows << QStringLiteral("\t\t\t");
    return rows.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

// Gives the text of the MessageError that stopped the step, or an empty string when it ran
// through. Another kind of exception passes on and fails the test, so an unexpected failure is not
// taken for a refusal.
QString stopText(const std::function<void()> &step)
{
    try {
        step();
    } catch (const MessageError &e) {
        return e.message();
    }
    return QString();
}

// ---- amounts

TEST(ExcursionAmounts, NetAndSplitByKindOfPerson)
{
    // The VAT is contained in the amount: net = amount x 100 / (100 + rate), rounded to two
    // decimals. 100 at 21 gives 82.6446, so 82.64; a refund of -110 at 10 gives -100, and a rate
    // of 0 leaves 50 as it is.
    EXPECT_EQ(ExcursionNet(C("110"), C("10")), C("100"));
    EXPECT_EQ(ExcursionNet(C("100"), C("21")), C("82.64"));
    EXPECT_EQ(ExcursionNet(C("-110"), C("10")), C("-100"));
    EXPECT_EQ(ExcursionNet(C("50"), C("0")), C("50"));

    // Children and infants come first, price times persons, and adults take the rest, so the three
    // parts add up to the amount. With 100, a child at 20 and two infants at 7.555 give 20 and
    // 15.11, which leaves 64.89. When those parts exceed the amount, as 20 + 15 does 30, neither
    // is kept and adults get it all. A refund has negative persons as well as a negative amount:
    // -100 with -1 child gives -20 and -80.
    const struct {
        const char *name;
        const char *amount;
        const char *priceChild;
        int child;
        const char *priceInfant;
        int infant;
        const char *adult;
        const char *childPart;
        const char *infantPart;
    } cases[] = {
        {"the child's price, the rest to adults", "100", "20", 1, "0", 0, "80", "20", "0"},
        {"child and infant", "100", "20", 1, "7.555", 2, "64.89", "20", "15.11"},
        {"a price without persons counts nothing", "100", "20", 0, "10", 1, "90", "0", "10"},
        {"parts above the amount go to adults", "30", "20", 1, "15", 1, "30", "0", "0"},
        {"a refund splits as its sale", "-100", "20", -1, "0", 0, "-80", "-20", "0"},
        {"a refund's parts above it", "-30", "20", -1, "15", -1, "-30", "0", "0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The adults' number and price are not passed, as their part is a remainder.
        const TExcursionSplit s
            = SplitExcursionAmount(C(c.amount), C(c.priceChild), c.child, C(c.priceInfant), c.infant);
        EXPECT_EQ(s.Adult, C(c.adult));
        EXPECT_EQ(s.Child, C(c.childPart));
        EXPECT_EQ(s.Infant, C(c.infantPart));
    }
}

// ---- the clipboard

TEST(ExcursionClipboard, RefusalsCarryTheInstructions)
{
    // A tab followed by Refund occurs only in the header, so this renames one title and leaves the
    // sale's cells alone.
    const QString missingTitle = clipboard({FxLine {}}).replace(QStringLiteral("\tRefund"), QStringLiteral("\tOtro"));
    QString lastRowHoldsASale = clipboard({FxLine {}});
    // What is left ends with the line break after the sale, as when the selection stops one row
    // short.
    lastRowHoldsASale.chop(QStringLiteral("\t\t\t\r\n").size());
    // A clipboard without text and one with an empty text are told apart: nullopt is refused for
    // its contents, while an empty string gets as far as the first row and is refused for having
    // no guide there.
    const struct {
        const char *name;
        std::optional<QString> text;
        const char *message;
    } cases[] = {
        {"no text", std::nullopt, "El contenido del portapapeles no es el correcto para poder ser pegado"},
        {"no guide", clipboard({FxLine {}}, QString()), "La primera linea debe seleccionar el Guia"},
        {"empty text", QString(), "La primera linea debe seleccionar el Guia"},
        {"a title missing", missingTitle, "No se han seleccionado correctamente las columnas a Importar"},
        {"last row holds a sale", lastRowHoldsASale, "Error: La última linia no esta en blanco"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(
            stopText([&] { ParseExcursionClipboard(c.text); }), QString::fromUtf8(c.message) + ExcursionInstructions());
    }
    // The comparisons above take the instructions from the code itself, so a piece of their
    // wording is checked here on its own.
    EXPECT_TRUE(ExcursionInstructions().contains(QStringLiteral("hoja excel \"ZReport\" debe seleccionar")));
}

TEST(ExcursionClipboard, HeadersPlaceTheColumnsAndBlankReportsAreSkipped)
{
    // A second header (its titles in other case and order) redefines the
    // columns; rows before the first header and rows without a report count
    // for nothing.
    const QString text = QStringLiteral(
        "  PEDRO  \t\r\n"
        "Z0\tnot a sale\r\n"
        "%1\r\n"
        " Z1 \t14/03/2024\t15/03/2024\t16/03/2024\tV1\tSAFARI\tH\t1\tES\t2\t1\t0\t\t110\t\t\r\n"
        "\tfree text\r\n"
        "refund\tdiscount\tPAYMENT\tcnclstatus\tinf\tchd\tadl\tmarket\troom\thotel\texcursion\tonline voc.\ttur "
        "tar.\tsale tar.\tzr.date\tzreprt\r\n"
        "5\t0\t50\t\t0\t0\t1\tES\t2\tH\tBARCO\tV2\t16/03/2024\t15/03/2024\t14/03/2024\tZ2\r\n"
        "\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\r\n")
                             .arg(QString::fromUtf8(kHeader));
    const TExcursionClipboard parsed = ParseExcursionClipboard(text);
    EXPECT_EQ(parsed.Guide, QStringLiteral("PEDRO"));
    // Z0 stands above the first header and the free text row has an empty report cell, which
    // leaves Z1 and Z2. The spaces around PEDRO and Z1 are trimmed.
    ASSERT_EQ(parsed.Lines.size(), 2);
    EXPECT_EQ(parsed.Lines[0][kColZReport], QStringLiteral("Z1"));
    EXPECT_EQ(parsed.Lines[0][kColExcursion], QStringLiteral("SAFARI"));
    // The second header runs backwards, so the row's first cells 5, 0 and 50 are refund, discount
    // and payment. Read by the first header, its report would be 5 and its payment 15/03/2024.
    EXPECT_EQ(parsed.Lines[1][kColZReport], QStringLiteral("Z2"));
    EXPECT_EQ(parsed.Lines[1][kColExcursion], QStringLiteral("BARCO"));
    EXPECT_EQ(parsed.Lines[1][kColPayment], QStringLiteral("50"));
    EXPECT_EQ(parsed.Lines[1][kColRefund], QStringLiteral("5"));
}

// ---- on PostgreSQL

class ExcursionSalesTest : public test::DataConnectionTest<ExcursionSalesTest> {
protected:
    // The company, the charts and the centre are written once for the suite; SetUp renews the
    // entries, sales, guide and tours before each test, as the tests change them.
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("pos_excursions"));
        test::writeCompany(*s_db, {});
        test::writeSmallChart(*s_db);
        test::writeExcursionChart(*s_db);
        test::writeCentre(*s_db, 1, QStringLiteral("C1"));
    }
    void SetUp() override
    {
        DataConnectionTest::SetUp();
        setFormatSettings(FormatSettings::spanish());
        // Comes back as the UserCode 7 of the imported sales.
        CurrentUserId = 7;
        test::clearJournalEntries(*s_db);
        test::writeFiscalYear(*s_db, {});
        test::clearExcursions(s_db->connection());
        test::writeGuide(s_db->connection(), {});
        // The three tours lead to different entries. SAFARI has sale prices, but only the child's
        // 20 enters the split: V1's two adults get 80, not 2 x 30. BARCO has regime 1 and no VAT
        // account. ISLA has no sale prices but controls units, so its entry also gets lines for
        // units and cost.
        test::writeTour(s_db->connection(), {.priceAdult = QStringLiteral("30"), .priceChild = QStringLiteral("20")});
        test::writeTour(s_db->connection(),
            {.name = QStringLiteral("BARCO"), .vat = QStringLiteral("21"), .regime = 1, .vatAccount = QString()});
        test::writeTour(s_db->connection(),
            {.name = QStringLiteral("ISLA"),
                .controlUnits = true,
                .costAdult = QStringLiteral("12.5"),
                .costChild = QStringLiteral("5")});
    }
    TExcursionImportResult import(const QString &text) { return ImportExcursionSales(*m_conn, SessionContext(), text); }
    // An import that goes through gives an empty text, so comparing with an expected message also
    // fails when the sales were written.
    QString refusal(const QString &text)
    {
        return stopText([&] { import(text); });
    }
    // The ledger gives the entry numbers, so the tests look them up by voucher. The first match is
    // taken, hence vouchers must differ within a test; 0 means that no sale has the voucher.
    int entryNumberOf(const QString &voucher)
    {
        const QStringList rows
            = test::excursionSales(s_db->connection(), QStringLiteral("OnlineVoucher, AccountingEntryNo"));
        for (const QString &row : rows)
            if (row.section(u'|', 0, 0) == voucher)
                return row.section(u'|', 1, 1).toInt();
        return 0;
    }
};

TEST_F(ExcursionSalesTest, TwoReportsGiveSalesAndBalancedEntries)
{
    // V1 to V3 are sales of the three tours and V4 is a cancelled one. V4's payment of 0 and
    // refund of 110 make a total of -110, and its persons are stored as -2 and -1, from which the
    // split gets -80 and -20.
    const TExcursionImportResult result = import(clipboard({
        {},
        {.voucher = "V2", .tour = "BARCO", .adults = "1", .children = "0", .payment = "60.5"},
        {.zReport = "Z200", .voucher = "V3", .tour = "ISLA", .adults = "2", .children = "1", .payment = "55"},
        {.zReport = "Z200",
            .voucher = "V4",
            .adults = "2",
            .children = "1",
            .status = "CNCL",
            .payment = "0",
            .refund = "110"},
    }));
    EXPECT_EQ(result.Count, 4);
    EXPECT_EQ(result.LastZReport, QStringLiteral("Z200"));
    // V2's row holds the net of 60.5 at 21, that is 50, although its entry books the whole 60.50
    // as income: the regime changes the entry and not the split stored with the sale. V3's 55 has
    // a net of 50, all for adults, and their cost is 2 x 12.5 = 25.
    EXPECT_EQ(test::excursionSales(s_db->connection(),
                  QStringLiteral("ZReport, OnlineVoucher, Guide, GuideAccount, AccountCenter, Adult, Child, Total, "
                                 "TotalSalesPriceAdult, TotalSalesPriceChild, TotalCostPriceAdult, UserCode, "
                                 "AccountingEntryYear, to_char(SalesDate, 'YYYY-MM-DD')")),
        (QStringList {"Z100|V1|PEDRO|43000001|C1|2|1|110|80|20|0|7|2024|2024-03-15",
            "Z100|V2|PEDRO|43000001|C1|1|0|60.5|50|0|0|7|2024|2024-03-15",
            "Z200|V3|PEDRO|43000001|C1|2|1|55|50|0|25|7|2024|2024-03-15",
            "Z200|V4|PEDRO|43000001|C1|-2|-1|-110|-80|-20|0|7|2024|2024-03-15"}));
    // Every entry balances; the numbers are the sales'.
    const QStringList totals = test::excursionEntryTotals(s_db->connection());
    // Four sales of two reports give four entries, so they are not gathered by report. V3's entry
    // balances although units stand beside money, because each quantity is booked on both sides: 2
    // and 1 units, 25 and 5 of cost.
    ASSERT_EQ(totals.size(), 4);
    for (const QString &t : totals)
        EXPECT_EQ(t.section(u'|', 1, 1), t.section(u'|', 2, 2)) << t.toStdString();

    // The guide's account takes the total with VAT, 110 = 10 + 80 + 20. The VAT line refers to the
    // voucher, the other lines to the report, and the centre stands on the income lines.
    EXPECT_EQ(test::excursionEntryLines(s_db->connection(), 2024, entryNumberOf(QStringLiteral("V1"))),
        (QStringList {"43000001|D|110.00|-|Z100", "47700000|H|10.00|-|V1", "70500001|H|80.00|C1|Z100",
            "70500002|H|20.00|C1|Z100"}));
    // The travel agencies' regime: the whole total is income, no VAT line.
    EXPECT_EQ(test::excursionEntryLines(s_db->connection(), 2024, entryNumberOf(QStringLiteral("V2"))),
        (QStringList {"43000001|D|60.50|-|Z100", "70500001|H|60.50|C1|Z100"}));
    // No sale price: the base to adults; then each kind's units and cost.
    EXPECT_EQ(test::excursionEntryLines(s_db->connection(), 2024, entryNumberOf(QStringLiteral("V3"))),
        (QStringList {"43000001|D|55.00|-|Z200", "47700000|H|5.00|-|V3", "70500001|H|50.00|C1|Z200",
            "30000001|H|2.00|-|Z200", "31000001|D|2.00|-|Z200", "60000001|D|25.00|C1|Z200", "32000001|H|25.00|-|Z200",
            "30000002|H|1.00|-|Z200", "31000002|D|1.00|-|Z200", "60000002|D|5.00|C1|Z200", "32000002|H|5.00|-|Z200"}));
    // A refund keeps the sides of a sale and turns the signs: the guide's account stays on D with
    // -110 and the income on H with -80 and -20.
    EXPECT_EQ(test::excursionEntryLines(s_db->connection(), 2024, entryNumberOf(QStringLiteral("V4"))),
        (QStringList {"43000001|D|-110.00|-|Z200", "47700000|H|-10.00|-|V4", "70500001|H|-80.00|C1|Z200",
            "70500002|H|-20.00|C1|Z200"}));
    // The VAT records: kind 8 without quota for the agencies' regime, the
    // nature flag on the cancelled refund.
    EXPECT_EQ(test::excursionVatRecords(s_db->connection()),
        (QStringList {"V1|0|0|100.00|10.00", "V2|8|0|60.50|0.00", "V3|0|0|50.00|5.00", "V4|0|1|-100.00|-10.00"}));
}

TEST_F(ExcursionSalesTest, RefusalsWriteNothing)
{
    import(clipboard({{.zReport = "Z200" }}));
    // The state after one good import is the measure: the refusals that follow must leave both
    // lists as they are here.
    const QStringList sales = test::excursionSales(s_db->connection(), QStringLiteral("ZReport"));
    const QStringList entries = test::excursionEntryTotals(s_db->connection());
    ASSERT_EQ(sales, QStringList {"Z200"});

    // A report imported before, even when it is not the clipboard's first.
    EXPECT_EQ(refusal(clipboard({{.zReport = "Z100"}, {.zReport = "Z200", .voucher = "V2"}})),
        QStringLiteral("Error: Ya se importarón los datos del ZReport Z200"));
    // The first line is good and the second names an unknown tour, so an import that kept each
    // line as it went would leave a Z300 sale, and the comparison with the saved lists would fail.
    EXPECT_EQ(refusal(clipboard({{.zReport = "Z300"}, {.zReport = "Z300", .voucher = "V2", .tour = "NADA"}})),
        QStringLiteral("No Existe la Excursión: NADA"));
    // The wording for an unknown guide is left open; the test asks only that the import stops with
    // some text.
    EXPECT_FALSE(refusal(clipboard({{.zReport = "Z300"}}, QStringLiteral("NADIE"))).isEmpty());
    // An amount with both a point and a comma is refused, while either one alone is read, as in
    // 60.5 and 110,00.
    EXPECT_EQ(refusal(clipboard({{.zReport = "Z300", .payment = "1.234,5"}})),
        QStringLiteral("El importe \"1.234,5\" de la columna Payment no es válido"));
    EXPECT_EQ(test::excursionSales(s_db->connection(), QStringLiteral("ZReport")), sales);
    EXPECT_EQ(test::excursionEntryTotals(s_db->connection()), entries);

    // Nothing under the header: nothing to import.
    EXPECT_EQ(import(clipboard({})).Count, 0);
    EXPECT_EQ(test::excursionSales(s_db->connection(), QStringLiteral("ZReport")), sales);
}

TEST_F(ExcursionSalesTest, LedgerRefusalOnTheLastSaleLeavesNoSaleNorEntry)
{
    // The second sale falls in a closed year.
    test::writeFiscalYear(*s_db, {.year = 2023, .state = 1});
    QString text = clipboard({{}, {.zReport = "Z101", .voucher = "V2"}});
    // Both lines have the same sale date, so the last match is the second line's. The ten
    // characters replaced are that date alone, and the other cells keep their places.
    const int last = text.lastIndexOf(QStringLiteral("15/03/2024"));
    text.replace(last, 10, QStringLiteral("15/03/2023"));
    EXPECT_FALSE(refusal(text).isEmpty());
    // The first sale is dated in the open year 2024 and would be found here if the import
    // committed sale by sale. That all three lists are empty shows that the refusal of the second
    // took back the first and its entry.
    EXPECT_TRUE(test::excursionSales(s_db->connection(), QStringLiteral("ZReport")).isEmpty());
    EXPECT_TRUE(test::excursionEntryTotals(s_db->connection()).isEmpty());
    EXPECT_TRUE(test::journalEntryNumbers(*s_db, 2024).isEmpty());
}

TEST_F(ExcursionSalesTest, ToursNeedTheirUnitAndVatAccounts)
{
    auto *tours = create<TdcTours>(QStringLiteral("Tours"));
    tours->SelectByPKOrRaise(QStringLiteral("ISLA"));
    tours->Edit();
    // One cleared unit account is enough for a refusal, as ISLA controls units. The message names
    // the field by its title and the tour by its name.
    tours->AccountAdultUnitsIn->Clear();
    EXPECT_EQ(test::postRefusal(*tours),
        QStringLiteral("Cuenta Und. Adulto (Entrada): No puede quedarse sin rellenar. (Nombre Excursión: ISLA)"));
    tours->SelectByPKOrRaise(QStringLiteral("SAFARI"));
    tours->Edit();
    tours->VATAccount->Clear();
    EXPECT_EQ(test::postRefusal(*tours),
        QStringLiteral("Cuenta IVA: No puede quedarse sin rellenar. (Nombre Excursión: SAFARI)"));
    // The agencies' regime needs no VAT account.
    tours->SelectByPKOrRaise(QStringLiteral("BARCO"));
    tours->Edit();
    // BARCO was written without a VAT account, so a change to another field is enough to have it
    // posted in that state. The empty text below means that the post went through.
    tours->VAT->setAsCurrency(C("10"));
    EXPECT_EQ(test::postRefusal(*tours), QString());
}

TEST_F(ExcursionSalesTest, DeletionTakesEachSaleWithItsEntry)
{
    import(clipboard({{}, {.voucher = "V2" }}));
    const QStringList ids = test::excursionSales(s_db->connection(), QStringLiteral("Id"));
    ASSERT_EQ(ids.size(), 2);
    // Three sales are written past the import: this one without an entry, one tied to entry 50,
    // and one listed after that to show where the run stops.
    const qint64 plain = test::writeExcursionSale(s_db->connection(), {.zReport = "Z9"});
    // An entry the sales did not write: the deleter refuses it.
    test::writeJournalEntry(*s_db,
        {.number = 50,
            .lines
            = {{.account = QStringLiteral("43000001"), .sign = QStringLiteral("D"), .amount = QStringLiteral("1")},
                {.account = QStringLiteral("70500001"), .sign = QStringLiteral("H"), .amount = QStringLiteral("1")}}});
    const qint64 foreign
        = test::writeExcursionSale(s_db->connection(), {.zReport = "Z8", .entryYear = 2024, .entryNumber = 50});
    const qint64 after = test::writeExcursionSale(s_db->connection(), {.zReport = "Z7"});

    QStringList heard;
    const QString stop = stopText([&] {
        // The order of the Ids matters. 999999 belongs to no sale and is passed over; what comes
        // before the foreign entry is deleted and stays deleted, unlike the import, which is all
        // or nothing; the last Id is never reached.
        DeleteExcursionSales(*m_conn, SessionContext(), {ids[0].toLongLong(), 999999, plain, foreign, after},
            [&](const QString &text) { heard << text; });
    });
    EXPECT_EQ(
        stop, QStringLiteral("No es posible borrar el asiento: 50 porque no esta vinculado con el documento TRAVIA"));
    EXPECT_EQ(heard.first(), QStringLiteral("Borrando Id: ") + ids[0]);
    // The first sale and its entry, and the sale without an entry, are gone;
    // the run stopped at the foreign entry.
    EXPECT_EQ(test::excursionSales(s_db->connection(), QStringLiteral("ZReport")), (QStringList {"Z100", "Z8", "Z7"}));
    // Two entries are left in the journal, that of the second imported sale and number 50. The
    // count of excursion entries on the next line leaves out 50, hence 1.
    EXPECT_EQ(test::journalEntryNumbers(*s_db, 2024).size(), 2);
    EXPECT_EQ(test::excursionEntryTotals(s_db->connection()).size(), 1);

    // An entry that is not found stops with its year and number.
    const qint64 lost
        = test::writeExcursionSale(s_db->connection(), {.zReport = "Z6", .entryYear = 2024, .entryNumber = 77});
    EXPECT_EQ(stopText([&] { DeleteExcursionSales(*m_conn, SessionContext(), {lost}); }),
        QStringLiteral("Error borrando el asiento: 2024/77"));
    // Both sales count as deleted although the second has no entry; with the first goes the last
    // excursion entry.
    EXPECT_EQ(DeleteExcursionSales(*m_conn, SessionContext(), {ids[1].toLongLong(), after}), 2);
    EXPECT_EQ(test::excursionEntryTotals(s_db->connection()).size(), 0);
    EXPECT_EQ(ExcursionDeletedText(2), QStringLiteral("2 Borrados"));
}

// The listing's persons, cost, net sale and profit per sale and in total
// (by hand: 2 adults and a child at 30/20 net 100; 2 adults and a child of
// ISLA, cost 2 x 12.5 + 5, net 50), and its line opens the sale's entry.
TEST_F(ExcursionSalesTest, ReportTotalsAndDrillDown)
{
    import(clipboard({{}, {.zReport = "Z101", .voucher = "V3", .tour = "ISLA", .payment = "55" }}));
    TqrEXReport report(SessionContext());
    // The columns fix the order of the figures in the expected rows: voucher, persons, cost, net
    // sale and profit.
    test::setViewColumns(report,
        {QStringLiteral("Sales.OnlineVoucher"), QStringLiteral("TotalPax+"), QStringLiteral("TotalCoste+"),
            QStringLiteral("TotalImporteVenta+"), QStringLiteral("Beneficio+")});
    test::ScreenViewer viewer;
    report.Run();
    const QStringList rows = test::screenRows(*report.LineReport());
    // Two sales and a total are the least there must be. Stopping here also keeps rows.last() from
    // being called on an empty list.
    ASSERT_GE(rows.size(), 3) << rows.join(u'\n').toStdString();
    EXPECT_EQ(rows.mid(0, 2), (QStringList {"V1|3|0|100|100", "V3|3|30|50|20"})) << rows.join(u'\n').toStdString();
    // The totals add the two rows above: 3 + 3 persons, 0 + 30 cost, 100 + 50 net and 100 + 20
    // profit.
    EXPECT_TRUE(rows.last().endsWith(QStringLiteral("|6|30|150|120"))) << rows.join(u'\n').toStdString();

    test::RecordedWindowOpens opens;
    const int number = entryNumberOf(QStringLiteral("V3"));
    // The year and the entry number are all that the window needs, so the other two arguments are
    // null.
    report.DoDrillDown(nullptr, nullptr, QVariantList {2024, number});
    EXPECT_EQ(opens.opened, QStringList {QStringLiteral("TkvLDG521=2024,%1").arg(number)});
}

TEST_F(ExcursionSalesTest, MissingSchemaGivesTheWarning)
{
    EXPECT_EQ(OpenExcursionDatabase(*m_conn), QString());
    s_db->exec(QStringLiteral("ALTER SCHEMA travia RENAME TO travia_gone"));
    // A new connection, since m_conn has just opened the excursion database without a warning.
    TfwConnection fresh;
    fresh.Open();
    const QString warning = OpenExcursionDatabase(fresh);
    // The schema gets its name back before the checks, because the suite's tests share this
    // database and would otherwise find it without the schema.
    s_db->exec(QStringLiteral("ALTER SCHEMA travia_gone RENAME TO travia"));
    EXPECT_TRUE(warning.startsWith(QStringLiteral("Error abriendo Base de Datos: TRAVIA.\r\n\r\nMensaje Error: ")))
        << warning.toStdString();
    // Longer than the warning made from an empty error, so the error's own text was added to it.
    EXPECT_GT(warning.size(), ExcursionDatabaseWarning(QString()).size());
}

} // namespace
} // namespace talvo::pos
