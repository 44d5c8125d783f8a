// Movements per period on PostgreSQL: the comparative period a year back,
// the captions, the lines without movement in both periods left out and
// the pending receipts of orders only.
#include <gtest/gtest.h>

#include <QSqlQuery>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwProcess.h"
#include "manufacturing/kvPR586.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/LineReportScreen.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/OrderListingBuilders.h"
#include "tests/support/PurchaseBuilders.h"

namespace talvo::manufacturing {
namespace {

// Checks how a period is paired with the same one a year earlier, first as a text function and
// then through the whole report on a database. The suite writes two products with movements and
// purchase documents once, and the tests only read them. Each test gets its own report with a
// fixed date, fixed columns and a scripted answer to questions; run() executes it and returns each
// line as text joined by bars. The options therefore have to be set before run(), and the position
// of a value follows the order of the columns.
TEST(PeriodMovements, ComparativePeriodOneYearBack)
{
    // Both ends go back one year, and 29 February lands on the 28th when the earlier year has
    // none. A named period is resolved first: from 10 May 2026 the last quarter is January to
    // March 2026, so the result is that of 2025. A reversed or blank period gives a blank text.
    const std::pair<const char *, const char *> cases[] {{"01-01-2026..31-03-2026", "01-01-2025..31-03-2025"},
        {"29-02-2024..31-03-2024", "28-02-2023..31-03-2023"}, {"Trimestre Pasado", "01-01-2025..31-03-2025"},
        {"31-03-2026..01-01-2026", ""}, {"", ""}};
    for (const auto &[text, comparative] : cases)
        EXPECT_EQ(
            ComparativePeriodText(QString::fromLatin1(text), QDate(2026, 5, 10)), QString::fromLatin1(comparative))
            << text;
}

// The date handed to the report, so that Trimestre Pasado means January to March 2026 whenever the
// tests run.
const QDate kToday(2026, 5, 10);

class PeriodMovementsTest : public test::DataConnectionTest<PeriodMovementsTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("period_movements"));
        test::TestDatabase &db = *s_db;
        test::writeWarehouse(db, {});
        test::writeSupplier(db, {.code = 1, .name = QStringLiteral("Proveedor Uno")});
        for (const char *code : {"P", "R"})
            test::writeProduct(db, {.code = QString::fromLatin1(code)});
        // R moved only long ago; it has an open order all the same.
        test::writeStockEntry(db, QStringLiteral("R"), QStringLiteral("Central"), QStringLiteral("4"));
        // An entry of 0 leaves P's stock to the two movements below: 10 in and 3 out make 7.
        test::writeStockEntry(db, QStringLiteral("P"), QStringLiteral("Central"), QStringLiteral("0"));
        // One movement falls in each period: the entry of 10 in the first quarter of 2026, the
        // output of 3 in that of 2025. Each should fill one column and leave its counterpart at 0.
        db.exec(QStringLiteral(
            "INSERT INTO Movimientos (Empresa, Fecha, Tipo, Origen, Producto, Almacen, Unidades, Cantidad) VALUES"
            " (1, '2026-02-01', 0, 4, 'P', 'Central', 10, 10), (1, '2025-02-01', 1, 5, 'P', 'Central', 3, 3)"));
        using K = test::FxPurchaseKind;
        test::writePurchaseDocument(db, {.kind = K::Order, .numero = QStringLiteral("PC1")},
            {{.linea = 1, .producto = QStringLiteral("P"), .unidades = QStringLiteral("5")},
                {.linea = 2, .producto = QStringLiteral("R"), .unidades = QStringLiteral("8")}});
        // The quote shares number and line with the order on purpose: matching by number alone
        // would add its 70 to P's pending 5.
        test::writePurchaseDocument(db, {.kind = K::Quote, .numero = QStringLiteral("PC1")},
            {{.linea = 1, .producto = QStringLiteral("P"), .unidades = QStringLiteral("70")}});
    }

    void SetUp() override
    {
        test::DataConnectionTest<PeriodMovementsTest>::SetUp();
        report = std::make_unique<TqrMovimientosPeriodo>(m_conn.get(), TfwContext {.Company = 1, .User = 1});
        report->Today = kToday;
        // Replaces the dialog: the question is recorded, and the next prepared answer is given.
        // With none left it answers 1, yes; 0 is no.
        report->Ask = [this](const TfwRuleNote &note) {
            asked << note.Text;
            return answers.isEmpty() ? 1 : answers.takeFirst();
        };
        // The default columns are dropped so the rows read back have a known layout: code,
        // warehouse, stock, in and out of the period, in and out of the comparative one, pending
        // receipts.
        report->DesignColumns()->clear();
        report->DesignColumns()->Add(QStringLiteral("Codigo"), QStringLiteral("Productos"));
        report->DesignColumns()->Add(QStringLiteral("Almacen"), QStringLiteral("ProductosStocks"));
        for (const char *f : {"STOCK", "EntradasPeriodo", "SalidasPeriodo", "EntradasPeriodoComparativo",
                 "SalidasPeriodoComparativo", "PdteRecibir"})
            report->DesignColumns()->Add(QLatin1String(f));
        for (int i = 0; i < report->DesignColumns()->Count(); ++i)
            report->DesignColumns()->GetItem(i)->Width = 60;
    }
    void TearDown() override
    {
        // The report was built on the connection's raw pointer, so it is destroyed before the base
        // class tears down.
        report.reset();
        test::DataConnectionTest<PeriodMovementsTest>::TearDown();
    }
    QStringList run()
    {
        report->Run();
        return test::screenRows(*report->LineReport());
    }

    test::ScreenViewer viewer;
    std::unique_ptr<TqrMovimientosPeriodo> report;
    QStringList asked;
    QList<int> answers;
};

TEST_F(PeriodMovementsTest, LastQuarterAgainstTheSameQuarterAYearBefore)
{
    // A blank period: No ends the run, Yes takes the last quarter.
    answers = {0};
    // Answering no ends the run with EAbort, before any row is read back.
    EXPECT_THROW(run(), EAbort);
    EXPECT_EQ(asked, (QStringList {QStringLiteral("Debe Indicar un Periodo\n¿Desea poner el trimestre pasado?")}));
    report->Options()->FindField(QStringLiteral("Periodo"))->SetValue(QStringLiteral("Trimestre Pasado"));
    // Setting the option does not fill the comparative period by itself; this call derives it from
    // the new text.
    report->PeriodChanged();
    EXPECT_EQ(report->Options()->FindField(QStringLiteral("PeriodoComparativo"))->GetValue().toString(),
        QStringLiteral("01-01-2025..31-03-2025"));
    // R moved in neither period; the quote's 70 never count.
    EXPECT_EQ(run(), (QStringList {QStringLiteral("P|Central|7|10|0|0|3|5")}));
    EXPECT_EQ(report->PeriodText(), QStringLiteral("01-01-2026 .. 31-03-2026"));
    EXPECT_EQ(report->ComparativeText(), QStringLiteral("01-01-2025 .. 31-03-2025"));
    QStringList captions;
    // Columns 3 to 6 are the four that depend on a period; their captions carry its dates and are
    // read after the run.
    for (int i = 3; i < 7; ++i)
        captions << report->DesignColumns()->GetItem(i)->Title()->GetCaption();
    EXPECT_EQ(captions,
        (QStringList {QStringLiteral("Entradas 01-01-2026 .. 31-03-2026"),
            QStringLiteral("Salidas 01-01-2026 .. 31-03-2026"), QStringLiteral("Entradas 01-01-2025 .. 31-03-2025"),
            QStringLiteral("Salidas 01-01-2025 .. 31-03-2025")}));
}

TEST_F(PeriodMovementsTest, BlankComparativeCountsEveryMovement)
{
    // PeriodChanged is not called here, so the comparative period stays blank and has no date
    // limits. P's 10 then count in both periods, and R appears because its old entry of 4 now
    // falls in the comparative one.
    report->Options()->FindField(QStringLiteral("Periodo"))->SetValue(QStringLiteral("01-01-2026..31-03-2026"));
    EXPECT_EQ(
        run(), (QStringList {QStringLiteral("P|Central|7|10|0|10|3|5"), QStringLiteral("R|Central|4|0|0|4|0|8")}));
    // A reversed period is no longer blank, so instead of a question the run stops with EStop and
    // a message naming the option.
    report->Options()->FindField(QStringLiteral("Periodo"))->SetValue(QStringLiteral("31-03-2026..01-01-2026"));
    try {
        run();
        ADD_FAILURE() << "ran";
    } catch (const EStop &e) {
        EXPECT_EQ(e.message(), QStringLiteral("\"Periodo: Incorrecto\""));
    }
}

} // namespace
} // namespace talvo::manufacturing
