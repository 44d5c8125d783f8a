// The order printouts on PostgreSQL: which consumption lines the work sheet
// prints by kit level, type list and restriction, the batches in stock it
// lists for a line (expired ones left out, by expiry), and which consumed
// and output lines the result shows.
#include <gtest/gtest.h>

#include <QDate>
#include <QRegularExpression>

#include "framework/data/fwContext.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwProcess.h"
#include "framework/forms/store/fwPageReportViews.h"
#include "manufacturing/ProductionOrderPrintouts.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "platform/dataset/core/MemTable.h"
#include "platform/pagereport/PageReport.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/manufacturing/ProductionCompanyTest.h"
#include "tests/manufacturing/ShippedDesigns.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/ProductionBuilders.h"

namespace talvo::manufacturing {
namespace {

const TProductionRights kWithoutRight {.AccesoAreasRestingidas = false};
const TProductionRights kWithRight {.AccesoAreasRestingidas = true};

// Order W1's consumption lines: line, product, type, level, printed,
// restricted (-1 NULL), consumed.
const struct {
    // Also the key that the expected lists below use to name a line.
    int line;
    const char *product;
    const char *type;
    // A level option of 3 takes levels 1 to 3, so MP2 prints and MP3, at level 4, does not.
    int level;
    // MP4 has 0 here and is missing from every expected list, although its level is 1 and it
    // consumed 3.
    int print;
    // NULL counts as not restricted: MP5 prints without the right, while RES1 needs it.
    int restricted;
    // Matters to the result printout, which drops EMB1 and OT1 for having consumed 0.
    int consumed;
} kSheetLines[] = {
    {10000, "MP1", "MP", 1, 1, 0, 5},
    {20000, "EMB1", "EMB", 1, 1, 0, 0},
    {30000, "OT1", "OT", 2, 1, 0, 0},
    {40000, "MP2", "MP", 3, 1, 0, 0},
    {50000, "MP3", "MP", 4, 1, 0, 0},
    {60000, "MP4", "MP", 1, 0, 0, 3},
    {70000, "RES1", "MP", 1, 1, 1, 2},
    {80000, "MP5", "MP", 1, 1, -1, 1},
};

// W1 is the order that gets printed; W2 exists to put batches of MP1 in stock. The rows are
// written once and the tests just read them, each through a report of its own: set options,
// ReadOptions, PrepareOrder, then walk the data sets.
class ProductionOrderPrintoutsTest : public test::ProductionCompanyTest<ProductionOrderPrintoutsTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("production_printouts"));
        test::TestDatabase &db = *s_db;
        test::writeCompany(db, test::FxMasterCompany {});
        test::writeWarehouse(db, {});
        for (const char *code : {"KIT", "MP1", "EMB1", "OT1", "MP2", "MP3", "MP4", "RES1", "MP5"})
            test::writeProductionProduct(db, {.code = QString::fromLatin1(code)});
        db.exec(QStringLiteral("UPDATE Productos SET Categoria = 'CAT1' WHERE Codigo IN ('MP1', 'RES1')"));
        test::writeProductionOrder(db, {.number = QStringLiteral("W1"), .state = 1});
        for (const auto &l : kSheetLines) {
            test::writeConsumptionLine(db, QStringLiteral("W1"),
                {.line = l.line,
                    .product = QString::fromLatin1(l.product),
                    .consumed = QString::number(l.consumed),
                    .date = QStringLiteral("2026-03-02"),
                    .type = QString::fromLatin1(l.type)});
            // The restriction is placed as SQL text so that -1 becomes a bare NULL instead of a
            // stored number.
            db.exec(QStringLiteral("UPDATE OrdenesProduccionCon SET Nivel = %1, Imprimir = %2, AccesoRestringido = %3"
                                   " WHERE Numero = 'W1' AND Linea = %4")
                        .arg(l.level)
                        .arg(l.print)
                        .arg(l.restricted < 0 ? QStringLiteral("NULL") : QString::number(l.restricted))
                        .arg(l.line));
        }
        test::writeOutputLine(db, QStringLiteral("W1"), {.line = 100000, .product = QStringLiteral("KIT")});
        // Same product as the line above but pending verification, so the two differ in what the
        // right decides.
        test::writeOutputLine(
            db, QStringLiteral("W1"), {.line = 100001, .product = QStringLiteral("KIT"), .pending = true});
        // Batches of MP1 in stock: entries of order W2's output.
        test::writeProductionOrder(db, {.number = QStringLiteral("W2"), .state = 1});
        // Expiry dates are counted from today, so LX stays expired and L1 and L2 stay valid
        // whenever the suite runs.
        const QDate today = QDate::currentDate();
        const struct {
            int line;
            const char *batch;
            int days;
            int quantity;
        } batches[] = {{100000, "L2", 60, 5}, {100001, "L1", 30, 3}, {100002, "LX", -10, 4}};
        // L2 is written before L1 although it expires later, so a listing in line order would fail
        // the expiry test. The quantity produced is what the printout later shows as stock.
        for (const auto &b : batches) {
            test::writeOutputLine(db, QStringLiteral("W2"),
                {.line = b.line,
                    .product = QStringLiteral("MP1"),
                    .produced = QString::number(b.quantity),
                    .date = QStringLiteral("2026-01-01")});
            // The two-argument form of arg fills %1 and %2 in one pass; the next call then takes
            // the lowest mark left, %3.
            db.exec(QStringLiteral("UPDATE OrdenesProduccionEnt SET NumeroSerie = '%1', FechaCaducidad = '%2',"
                                   " Cantidad = Cantidad WHERE Numero = 'W2' AND Linea = %3")
                        .arg(QLatin1String(b.batch), today.addDays(b.days).toString(Qt::ISODate))
                        .arg(b.line));
        }
    }
    // Call it before ReadOptions, which is where the report takes in and checks the values.
    static void setOption(reports::TfwQueryPageReport &report, const char *name, const QVariant &value)
    {
        report.Options().FindField(QLatin1String(name))->SetValue(value);
    }
    // Keeps the order of the data set, so comparing the list checks the sorting as well as the
    // selection. It leaves the cursor at the end.
    static QStringList lineNumbers(dataset::DataSet &lines, const char *field = "Linea")
    {
        QStringList out;
        for (lines.First(); !lines.Eof(); lines.Next())
            out << lines.FieldByName(QLatin1String(field))->AsString();
        return out;
    }
};

// A number out of range falls back to 1 and not to the nearest limit: 101 gives 1, not 100. Both
// limits, 1 and 100, are accepted.
TEST(ProductionPrintCopies, OutsideOneToAHundredPrintsOne)
{
    for (const auto &[typed, used] : {std::pair {0, 1}, std::pair {-3, 1}, std::pair {101, 1}, std::pair {1, 1},
             std::pair {7, 7}, std::pair {100, 100}})
        EXPECT_EQ(ProductionPrintCopies(typed), used) << typed;
}

// Entries are joined by CR LF with none after the last, dates are day first and the stock takes a
// decimal comma, so 2.5 prints as 2,5. No batches give an empty text.
TEST(AvailableBatchesText, LinesOfBatchExpiryAndStockCutAt255)
{
    EXPECT_EQ(AvailableBatchesText({}), QString());
    EXPECT_EQ(AvailableBatchesText(
                  {{QStringLiteral("L1"), QDate(2026, 5, 31), 3}, {QStringLiteral("L2"), QDate(2026, 6, 1), 2.5}}),
        QStringLiteral("L1 - 31/05/2026(3)\r\nL2 - 01/06/2026(2,5)"));
    // Forty entries of 22 or 23 characters plus the line breaks come to 988, well past the limit.
    // Ten entries with their breaks take 240, so the limit falls inside the eleventh.
    QList<TAvailableBatch> many;
    for (int i = 0; i < 40; ++i)
        many << TAvailableBatch {QStringLiteral("LOTE%1").arg(i), QDate(2026, 5, 31), 10};
    EXPECT_EQ(AvailableBatchesText(many).size(), 255);
}

// Level, types (the empty piece ends the list) and the right pick the lines.
TEST_F(ProductionOrderPrintoutsTest, WorkSheetPrintsLinesByLevelTypeAndRight)
{
    const struct {
        int level;
        const char *types;
        TProductionRights rights;
        QStringList lines;
    } cases[] = {
        {1, "", kWithoutRight, {"10000", "20000", "80000"}},
        {3, "", kWithoutRight, {"10000", "20000", "30000", "40000", "80000"}},
        {1, " MP | EMB ", kWithoutRight, {"10000", "20000", "80000"}},
        {1, "MP||EMB", kWithoutRight, {"10000", "80000"}},
        {4, "OT", kWithoutRight, {"30000"}},
        {1, "", kWithRight, {"10000", "20000", "70000", "80000"}},
    };
    for (const auto &c : cases) {
        auto report = reports::TfwQueryPageReport::Create<kvPR510P::TqrReport>(context(), c.rights, m_owner.get());
        setOption(*report, "Nivel", c.level);
        setOption(*report, "TipoProducto", QString::fromLatin1(c.types));
        report->ReadOptions();
        // Starts at the opposite of the expected value, so the assertion also proves that
        // PrepareOrder sets it.
        bool skip = true;
        report->PrepareOrder(QVariantList {QStringLiteral("W1")}, skip);
        ASSERT_FALSE(skip);
        EXPECT_EQ(lineNumbers(*report->Lineas()->DataSet()), c.lines) << c.level << " " << c.types;
    }
}

TEST_F(ProductionOrderPrintoutsTest, WorkSheetRefusesALevelBelowOne)
{
    auto report = reports::TfwQueryPageReport::Create<kvPR510P::TqrReport>(context(), kWithRight, m_owner.get());
    setOption(*report, "Nivel", 0);
    // The exception is caught by hand because its message is checked too. FAIL ends the test if
    // nothing is thrown, and an exception of another type is not caught here and fails the test.
    try {
        report->ReadOptions();
        FAIL() << "level 0 accepted";
    } catch (const EStop &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Hasta Nivel: No puede ser inferior a 1"));
    }
}

TEST_F(ProductionOrderPrintoutsTest, WorkSheetListsBatchesInStockByExpiry)
{
    // No option is set, so this also pins the defaults: the lines seen below are those of level 1
    // with no type filter.
    auto report = reports::TfwQueryPageReport::Create<kvPR510P::TqrReport>(context(), kWithoutRight, m_owner.get());
    report->ReadOptions();
    bool skip = true;
    report->PrepareOrder(QVariantList {QStringLiteral("W1")}, skip);
    ASSERT_FALSE(skip);
    dataset::DataSet &lines = *report->Lineas()->DataSet();
    QStringList seen;
    // The batch text follows the line the cursor stands on, so it has to be read inside the loop,
    // before Next moves on.
    for (lines.First(); !lines.Eof(); lines.Next())
        seen << lines.FieldByName(QStringLiteral("Producto"))->AsString() + u'='
                + report->VarsDataSet()->FieldByName(QStringLiteral("LotesDisponibles"))->AsString();
    const QDate today = QDate::currentDate();
    // L1 expires in 30 days and comes before L2 with 60; LX, ten days past its expiry, is absent.
    // Lines whose product has no batch in stock give an empty text and are still listed.
    EXPECT_EQ(seen,
        (QStringList {QStringLiteral("MP1=L1 - %1(3)\r\nL2 - %2(5)")
                          .arg(today.addDays(30).toString(QStringLiteral("dd/MM/yyyy")),
                              today.addDays(60).toString(QStringLiteral("dd/MM/yyyy"))),
            QStringLiteral("EMB1="), QStringLiteral("MP5=")}));
}

TEST_F(ProductionOrderPrintoutsTest, MissingOrderIsSkipped)
{
    auto report = reports::TfwQueryPageReport::Create<kvPR510P::TqrReport>(context(), kWithRight, m_owner.get());
    report->ReadOptions();
    // Starts false here, since true is the value expected from PrepareOrder.
    bool skip = false;
    report->PrepareOrder(QVariantList {QStringLiteral("NOEXISTE")}, skip);
    EXPECT_TRUE(skip);
    auto result = reports::TfwQueryPageReport::Create<kvPR510E::TqrReport>(context(), kWithRight, m_owner.get());
    result->ReadOptions();
    // Set back to false, or the first report's true would let the second check pass by itself.
    skip = false;
    result->PrepareOrder(QVariantList {QStringLiteral("NOEXISTE")}, skip);
    EXPECT_TRUE(skip);
}

// Printed lines that consumed something, in the category asked; restricted
// lines and output pending verification only for the right holder.
TEST_F(ProductionOrderPrintoutsTest, ResultShowsConsumedLinesAndVerifiedOutput)
{
    const struct {
        const char *category;
        TProductionRights rights;
        QStringList consumed;
        QStringList output;
    } cases[] = {
        {"", kWithoutRight, {"10000", "80000"}, {"100000"}},
        {"", kWithRight, {"10000", "70000", "80000"}, {"100000", "100001"}},
        {"CAT1", kWithoutRight, {"10000"}, {"100000"}},
        {"CAT1", kWithRight, {"10000", "70000"}, {"100000", "100001"}},
    };
    for (const auto &c : cases) {
        auto report = reports::TfwQueryPageReport::Create<kvPR510E::TqrReport>(context(), c.rights, m_owner.get());
        setOption(*report, "CategoriaConsumo", QString::fromLatin1(c.category));
        report->ReadOptions();
        bool skip = true;
        report->PrepareOrder(QVariantList {QStringLiteral("W1")}, skip);
        ASSERT_FALSE(skip);
        EXPECT_EQ(lineNumbers(*report->Lineas()), c.consumed) << c.category;
        EXPECT_EQ(lineNumbers(*report->Resultado()->DataSet()), c.output) << c.category;
    }
}

TEST_F(ProductionOrderPrintoutsTest, ResultStopsOnACategoryTheParserRefuses)
{
    auto report = reports::TfwQueryPageReport::Create<kvPR510E::TqrReport>(context(), kWithRight, m_owner.get());
    // The option is read as a filter expression, not as plain text. The refusal comes from
    // ReadOptions, before any order is prepared.
    setOption(*report, "CategoriaConsumo", QStringLiteral("=B"));
    try {
        report->ReadOptions();
        FAIL() << "refused category accepted";
    } catch (const EStop &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Caracter inválido en expresión de filtro: '='"));
    }
}

// A quote in the category reaches the statement as a literal.
TEST_F(ProductionOrderPrintoutsTest, ResultCategoryWithAQuoteIsALiteral)
{
    auto report = reports::TfwQueryPageReport::Create<kvPR510E::TqrReport>(context(), kWithRight, m_owner.get());
    setOption(*report, "CategoriaConsumo", QStringLiteral("O'Brien"));
    report->ReadOptions();
    bool skip = true;
    report->PrepareOrder(QVariantList {QStringLiteral("W1")}, skip);
    // The order itself is found, so the printout goes ahead even though no product has this
    // category and the consumption list is empty.
    ASSERT_FALSE(skip);
    EXPECT_EQ(lineNumbers(*report->Lineas()), QStringList());
}

// Both printouts ship with a layout that a new database gets with the
// designs: the engine's own text, naming only data sets its report offers.
TEST_F(ProductionOrderPrintoutsTest, ShippedLayoutsReadBackAndNameOfferedDataSets)
{
    // QMap keeps its keys sorted, so the E design comes before the P one. The array of reports
    // below must follow the same order, because the loop pairs them by position.
    const QMap<QString, QString> designs = test::shippedPageReportDesigns(QStringLiteral("TkvPR510"));
    ASSERT_EQ(designs.keys(), (QStringList {"TkvPR510E", "TkvPR510P"}));
    const std::unique_ptr<reports::TfwQueryPageReport> reports[] = {
        reports::TfwQueryPageReport::Create<kvPR510E::TqrReport>(context(), kWithRight, m_owner.get()),
        reports::TfwQueryPageReport::Create<kvPR510P::TqrReport>(context(), kWithRight, m_owner.get()),
    };
    int i = 0;
    for (const QString &id : designs.keys()) {
        reports::TfwQueryPageReport &report = *reports[i++];
        // Loads the design into the report, which then gives its layout through FormatText.
        ReadPageReportDesignText(designs.value(id), report);
        const QString layout = report.FormatText();
        ASSERT_FALSE(layout.isEmpty()) << id.toStdString();
        pagereport::TfwQuickReport format;
        pagereport::ReadPageFormat(layout, format);
        // Reading the layout and writing it again must give the same text, so a property that the
        // reader drops or the writer spells differently shows up here. Blanks at the ends are
        // ignored.
        EXPECT_EQ(pagereport::WritePageFormat(format).trimmed(), layout.trimmed()) << id.toStdString();
        // Captures the name between the quotes, so DataSet = 'Lineas' would look up Lineas. Each
        // name found has to be a data set of the report paired with this design.
        static const QRegularExpression named(QStringLiteral("DataSet = '(\\w+)'"));
        for (const QRegularExpressionMatch &m : named.globalMatch(layout))
            EXPECT_NE(report.DataSets().FindDataSet(m.captured(1)), nullptr)
                << id.toStdString() << ": " << m.captured(1).toStdString();
        // Both reports must also offer the order number as a filter.
        EXPECT_NE(report.Filters().Find(QStringLiteral("OrdenesProduccionCab"), QStringLiteral("Numero")), nullptr);
    }
}

} // namespace
} // namespace talvo::manufacturing
