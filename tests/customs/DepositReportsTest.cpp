// The deposit reports and prints: the amount in the company's currency of
// the movements, the inventory of the lots left (stock as the plain sum of
// the lines, empty lots only when asked, a situation summing its entries, a
// refused filter text stopping the run), and the copies of labels and
// letters.
#include <algorithm>

#include "customs/DepositPrints.h"
#include "customs/DepositReports.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwProcess.h"
#include "framework/forms/core/fwPageReports.h"
#include "framework/util/fwModuleOpener.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/CurrencyLiteral.h"
#include "tests/support/CustomsBuilders.h"
#include "tests/support/LineReportScreen.h"
#include "tests/support/MasterDataBuilders.h"

namespace talvo::customs {
namespace {

using testsupport::C;

// These rules need no database. The input is streamed into each looped check so that a failure
// names its case.
TEST(DepositPrintRules, LabelsAreTheRoundedUnitsAndLettersAtLeastOne)
{
    const struct {
        const char *units;
        // 3.4 rounds down and 2.6 rounds up, both to 3; the -6 of an exit gives 0 rather than a
        // negative count.
        int labels;
    } labels[] = {{"3.4", 3}, {"2.6", 3}, {"0", 0}, {"-6", 0}};
    for (const auto &l : labels)
        EXPECT_EQ(DepositLabelCopies(C(l.units)), l.labels) << l.units;
    // Copies of 0 or below are raised to 1, while 3 stays 3. The first element spells out
    // std::pair because the bare braces after it take their type from it.
    for (const auto &[copias, printed] : {std::pair {0, 1}, {-2, 1}, {1, 1}, {3, 3}})
        EXPECT_EQ(kvPR601C::TqrLiniaCartas::LetterCopies(copias), printed) << copias;
    // The rate multiplies the amount: 100 at 1.1 is 110, where dividing would give about 90.91.
    EXPECT_EQ(DepositAmountInLocalCurrency(C("100"), 1.1), C("110"));
}

// The company, customer and product are written once for the suite, while the deposits are cleared
// and D1 is written again before each test. A test may add deposits but must allow for D1 and its
// five lines being there.
class DepositReportsTest : public test::DataConnectionTest<DepositReportsTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("customs_deposit_reports"));
        test::writeCompany(*s_db, {});
        test::writeCustomer(*s_db, {.code = 7, .name = QStringLiteral("Aduanas Siete")});
        test::writeProduct(*s_db, {.code = QStringLiteral("P1"), .name = QStringLiteral("Mercancia")});
    }
    void SetUp() override
    {
        DataConnectionTest::SetUp();
        ClearCompanySettings();
        // Runs after the base SetUp because the reload goes through m_conn.
        ReloadCompanySettings(m_conn.get());
        test::clearDeposits(*s_db);
        const test::FxDeposit deposit {.number = QStringLiteral("D1"), .rate = 1.1};
        test::writeDeposit(*s_db, deposit);
        // L1: 10 reviewed and 4 to review in, 6 out; L2: 5 in and out.
        const test::FxDepositLine lines[] = {
            {.line = 10000, .units = QStringLiteral("10"), .price = QStringLiteral("10"), .situation = 3},
            {.line = 20000, .units = QStringLiteral("4"), .situation = 1},
            {.line = 30000, .kind = 1, .units = QStringLiteral("-6")},
            {.line = 40000, .lot = QStringLiteral("L2"), .units = QStringLiteral("5"), .situation = 3},
            {.line = 50000, .kind = 1, .lot = QStringLiteral("L2"), .units = QStringLiteral("-5")},
        };
        for (const test::FxDepositLine &l : lines)
            test::writeDepositLine(*s_db, deposit, l);
    }
    void TearDown() override
    {
        ClearCompanySettings();
        DataConnectionTest::TearDown();
    }
    // Sets the columns before the run and returns each row as text, its values joined by a bar.
    // Sorting frees the expectations from the report's own row order. The same report can be run
    // again after its options change.
    static QStringList screen(reports::TfwQueryLineReport &report, const QStringList &columns)
    {
        test::setViewColumns(report, columns);
        test::ScreenViewer viewer;
        report.Run();
        QStringList rows = test::screenRows(*report.LineReport());
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    // The field found is used without a check, so the name must be one of the report's options. A
    // value stays set for later runs of the same report.
    static void setOption(reports::TfwQueryLineReport &report, const char *name, const QVariant &value)
    {
        report.Options()->FindField(QLatin1String(name))->SetValue(value);
    }
};

TEST_F(DepositReportsTest, MovementsShowTheAmountInTheCompanysCurrency)
{
    TqrDepositoAlmacen report(SessionContext());
    const QStringList rows = screen(report,
        {QStringLiteral("DepositoAlmacenLin.Linea"), QStringLiteral("DepositoAlmacenLin.Importe"),
            QStringLiteral("_ImporteDL")});
    // Stops the test when rows are missing, since first() needs a list that is not empty. The line
    // numbers all have five digits, so the text sort puts 10000 first.
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows.first(), QStringLiteral("10000|100|110"));
}

// A drilled line opens its deposit's card; a row without number opens nothing.
TEST_F(DepositReportsTest, ADrilledMovementOpensItsDeposit)
{
    QStringList opened;
    // The replacement records the class and key instead of opening a window. It holds a reference
    // to the local list, so the previous opener has to be put back before the test returns.
    const TfwModuleWindowOpener previous
        = SetModuleWindowOpener([&opened](const QString &className, const QVariant &key, bool) {
              opened << className + u'=' + key.toString();
              return QVariant();
          });
    TqrDepositoAlmacen report(SessionContext());
    // The drill values are the deposit number and the line; only the number ends up in the
    // recorded key.
    report.DoDrillDown(nullptr, nullptr, QVariantList {QStringLiteral("D1"), 20000});
    report.DoDrillDown(nullptr, nullptr, QVariantList {QString(), 0});
    SetModuleWindowOpener(previous);
    EXPECT_EQ(opened, QStringList {QStringLiteral("TkvPR601=D1")});
}

// L1 holds 10 + 4 - 6 = 8 and L2 holds 5 - 5 = 0, so L2 appears only once empty lots are asked
// for. One report serves all four runs, each option keeping its last value.
TEST_F(DepositReportsTest, InventoryIsTheStockOfEachLot)
{
    const QStringList columns {
        QStringLiteral("Productos.Codigo"), QStringLiteral("Partida"), QStringLiteral("Unidades")};
    kvPR652::TqrIventario report(SessionContext());
    EXPECT_EQ(screen(report, columns), QStringList {QStringLiteral("P1|L1|8")});
    setOption(report, "MostrarSinStock", true);
    EXPECT_EQ(screen(report, columns), (QStringList {QStringLiteral("P1|L1|8"), QStringLiteral("P1|L2|0")}));
    // Exits carry no situation: "Revisado" sums the reviewed entries alone.
    setOption(report, "Situacion", 3);
    // L1 loses both the 4 of situation 1 and the exit of -6, leaving 10; L2 loses its exit of -5,
    // leaving 5.
    EXPECT_EQ(screen(report, columns), (QStringList {QStringLiteral("P1|L1|10"), QStringLiteral("P1|L2|5")}));
    setOption(report, "Situacion", 0);
    // Empty lots are still asked for here, yet a lot with no line in a matching warehouse gives no
    // row at all, not a row of 0.
    setOption(report, "Almacen", QStringLiteral("B*"));
    EXPECT_TRUE(screen(report, columns).isEmpty());
}

TEST_F(DepositReportsTest, ARefusedFilterTextStopsTheInventory)
{
    EXPECT_THROW(DepositInventorySql(1, QStringLiteral("31-02-20x6"), 0, QString()), EStop);
    EXPECT_NO_THROW(DepositInventorySql(1, QStringLiteral("01-03-2026..31-03-2026"), 3, QStringLiteral("A1")));
    kvPR652::TqrIventario report(SessionContext());
    setOption(report, "PeriodoActual", QStringLiteral("31-02-20x6"));
    // The refusal has to come out of the run itself, so that no inventory is shown with the period
    // ignored.
    EXPECT_THROW(screen(report, {QStringLiteral("Partida")}), EStop);
}

// Labels: a label per rounded unit of each line of the deposit, none for a
// line without units or an exit; letters: the options' copies (at least
// one) on the options' printer.
TEST_F(DepositReportsTest, LabelAndLetterCopies)
{
    const test::FxDeposit deposit {.number = QStringLiteral("D2")};
    test::writeDeposit(*s_db, deposit);
    test::writeDepositLine(*s_db, deposit, {.line = 10000, .units = QStringLiteral("3.4")});
    test::writeDepositLine(*s_db, deposit, {.line = 20000, .units = QStringLiteral("0")});
    test::writeDepositLine(*s_db, deposit, {.line = 30000, .kind = 1, .units = QStringLiteral("-2")});
    kvPR601E::TqrLiniaEtiquetas labels(SessionContext());
    labels.AfterConstruction();
    // D1 from SetUp is also stored, so without this filter its five lines would be collected too.
    labels.Filters().Add(QStringLiteral("DepositoAlmacenLin"), QStringLiteral("Numero"))->Expression
        = QStringLiteral("D2");
    labels.CollectRecords();
    TfwRecordToPrintCollection &records = labels.RecordsToPrint();
    QStringList collected;
    // A line with no labels is still collected, but with 0 copies and not selected, so the list
    // keeps one record per line.
    for (int i = 0; i < records.Count(); ++i)
        collected << QString::number(records.GetItem(i)->Copies()) + u'|'
                + (records.GetItem(i)->Selected() ? u'S' : u'N');
    EXPECT_EQ(collected, (QStringList {QStringLiteral("3|S"), QStringLiteral("0|N"), QStringLiteral("0|N")}));

    kvPR601C::TqrLiniaCartas letters(SessionContext());
    letters.AfterConstruction();
    for (const auto &[typed, used] : {std::pair {0, 1}, std::pair {3, 3}}) {
        letters.Options().FindField(QStringLiteral("Copias"))->SetValue(typed);
        letters.Options().FindField(QStringLiteral("Printer"))->SetValue(1);
        // The typed values reach the copies and the printer index through this call, so it has to
        // follow both SetValue calls.
        letters.ReadOptions();
        EXPECT_EQ(letters.GetCopies(), used) << typed;
        EXPECT_EQ(letters.PrinterIndex, 1);
    }
}

} // namespace
} // namespace talvo::customs
