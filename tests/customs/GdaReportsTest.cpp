// The container deposit's listings on PostgreSQL: the journal's running
// balances leave out pending movements and end, after a container's last
// movement, at its stock; the inventory lists no group netting to 0; the
// statement key an inventory row opens with; the movement print's copies.
#include "customs/GdaReports.h"
#include "customs/dmGDA.h"
#include "customs/qmGDA.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwProcess.h"
#include "reports/fwQueryReport.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/ContainerBuilders.h"
#include "tests/support/GoodsStorageBuilders.h"
#include "tests/support/LineReportScreen.h"
#include "tests/support/MasterDataBuilders.h"
#include "treasury/kvCA625.h"

namespace talvo::customs {
namespace {

// An inventory row opens with product, customer, container plate and packaging, while the
// statement's filters put the customer first. The values are matched by position, so a change to
// the row's column order has to be made in GdaStatementKey too.
TEST(GdaStatementKey, TheInventoryRowsValuesBecomeTheStatementsFilters)
{
    // Flattens the filters to table.field=expression, so that one list comparison covers their
    // names, values and order.
    const auto filters = [](const QVariant &values) {
        QStringList out;
        for (const treasury::TPresetFilter &f : treasury::PresetFiltersOf(GdaStatementKey(values)))
            out << f.table + u'.' + f.field + u'=' + f.expression;
        return out;
    };
    const QStringList four {QStringLiteral("GDAContenedores.Cliente=7"), QStringLiteral("GDAMovimientos.Producto=P1"),
        QStringLiteral("GDAContenedores.Matricula=MSKU1"), QStringLiteral("GDAMovimientos.Envase=CAJA")};
    EXPECT_EQ(filters(QVariantList {QStringLiteral("P1"), 7, QStringLiteral("MSKU1"), QStringLiteral("CAJA")}), four);
    QStringList three = four;
    // A row without packaging keeps the fourth filter with an empty expression; the filter is not
    // left out.
    three.last() = QStringLiteral("GDAMovimientos.Envase=");
    EXPECT_EQ(filters(QVariantList {QStringLiteral("P1"), 7, QStringLiteral("MSKU1")}), three);
    // A list that is too short, or a single value that is no list, gives a null key and not a
    // partly filled one.
    EXPECT_TRUE(GdaStatementKey(QVariantList {QStringLiteral("P1")}).isNull());
    EXPECT_TRUE(GdaStatementKey(QStringLiteral("P1")).isNull());
}

class GdaReportsTest : public test::DataConnectionTest<GdaReportsTest> {
protected:
    // The database and the company are set up once for the whole suite. Containers and goods
    // storage are cleared and written again in SetUp, so movements added by one test do not count
    // in another.
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("customs_gda_reports"));
        test::writeCompany(*s_db, {});
    }
    void SetUp() override
    {
        // The base runs first, because the settings are reloaded through m_conn right after it.
        // TearDown goes the other way and drops the settings before the base closes down.
        DataConnectionTest::SetUp();
        ClearCompanySettings();
        ReloadCompanySettings(m_conn.get());
        test::clearContainers(*s_db);
        test::clearGoodsStorage(*s_db);
        test::writeStorageProduct(*s_db, {.code = QStringLiteral("P1"), .name = QStringLiteral("Producto 1")});
        test::writeContainer(*s_db, {});
        // Entry 5/10/20, exit 2/4/8, pending exit 1/1/1, entry 1/3/6.
        test::writeContainerMovement(
            *s_db, {.line = 1, .date = QStringLiteral("2026-03-02 10:00"), .packages = 5, .units = 10, .quantity = 20});
        test::writeContainerMovement(*s_db,
            {.line = 2,
                .date = QStringLiteral("2026-03-03 10:00"),
                .kind = kGDASalida,
                .packages = 2,
                .units = 4,
                .quantity = 8});
        // The empty date makes this exit pending. If it were counted, the final balance would be
        // 3/8/17 instead of 4/9/18, so the tests notice it.
        test::writeContainerMovement(
            *s_db, {.line = 3, .date = QString(), .kind = kGDASalida, .packages = 1, .units = 1, .quantity = 1});
        test::writeContainerMovement(
            *s_db, {.line = 4, .date = QStringLiteral("2026-03-04 10:00"), .packages = 1, .units = 3, .quantity = 6});
    }
    void TearDown() override
    {
        ClearCompanySettings();
        DataConnectionTest::TearDown();
    }
    // Runs a report to the screen with the given columns and returns its rows as text, cells
    // joined by a bar. Rows starting with "B:" are dropped, so the row counts and positions in the
    // tests refer to the remaining rows.
    static QStringList screen(reports::TfwQueryLineReport &report, const QStringList &columns)
    {
        test::setViewColumns(report, columns);
        // Declared before Run and kept until the rows have been read.
        test::ScreenViewer viewer;
        report.Run();
        QStringList rows;
        for (const QString &r : test::screenRows(*report.LineReport()))
            if (!r.startsWith(QStringLiteral("B:")))
                rows << r;
        return rows;
    }
};

TEST_F(GdaReportsTest, TheJournalsLastBalanceIsTheContainersStock)
{
    kvGD037::TqrConsultaMovimientos journal(SessionContext());
    // Running balances depend on the order of the rows, and the checks below address rows by
    // position, so the journal is sorted by date.
    journal.GetOrder().Add(QStringLiteral("GDAMovimientos"), QStringLiteral("Fecha"));
    const QStringList rows = screen(journal,
        {QStringLiteral("GDAMovimientos.Linea"), QStringLiteral("_BultosEntrados"), QStringLiteral("_BultosSalidos"),
            QStringLiteral("_BultosAcumulados"), QStringLiteral("_UnidadesAcumuladas"),
            QStringLiteral("_CantidadAcumuladas")});
    // Four movements are stored and three are listed. The assertion stops the test before
    // rows.at() can reach past the end.
    ASSERT_EQ(rows.size(), 3) << rows.join(u'\n').toStdString();
    // The first four cells are line, packages in, packages out and balance. An entry leaves the
    // out cell empty and an exit the in cell, so the second row reads 2||2|3, with 5 - 2 = 3.
    EXPECT_EQ(rows.at(0).section(u'|', 0, 3), QStringLiteral("1|5||5"));
    EXPECT_EQ(rows.at(1).section(u'|', 0, 3), QStringLiteral("2||2|3"));

    // The stock comes from its own query, so the journal's last balance is checked against a
    // separate calculation as well as against fixed figures.
    TqpStockContenedor stock(nullptr, m_conn.get(), SessionContext());
    stock.Open(1);
    const QStringList last = rows.at(2).split(u'|');
    EXPECT_EQ(last.at(3).toDouble(), stock.Bultos()->AsFloat());
    EXPECT_EQ(last.at(5).toDouble(), stock.Cantidad()->AsFloat());
    // Packages 5 - 2 + 1 = 4 and units 10 - 4 + 3 = 9.
    EXPECT_EQ(last.at(3), QStringLiteral("4"));
    EXPECT_EQ(last.at(4), QStringLiteral("9"));
}

TEST_F(GdaReportsTest, TheInventoryLeavesOutGroupsNettingToZero)
{
    // Another product in and out again: nothing of it is left.
    test::writeContainerMovement(*s_db,
        {.line = 5,
            .date = QStringLiteral("2026-03-05 10:00"),
            .product = QStringLiteral("P2"),
            .packages = 1,
            .units = 1,
            .quantity = 1});
    test::writeContainerMovement(*s_db,
        {.line = 6,
            .date = QStringLiteral("2026-03-06 10:00"),
            .kind = kGDASalida,
            .product = QStringLiteral("P2"),
            .packages = 1,
            .units = 1,
            .quantity = 1});
    kvGD038::TqrIventario inventory(SessionContext());
    const QStringList rows = screen(inventory,
        {QStringLiteral("GDAMovimientos.Producto"), QStringLiteral("TotalBultos"), QStringLiteral("TotalUnidades"),
            QStringLiteral("TotalCantidad")});
    // P2 came in and went out with 1/1/1 and has no row at all, not a row of zeros. P1 shows the
    // dated movements: 4 packages, 9 units and 20 - 8 + 6 = 18 in quantity.
    EXPECT_EQ(rows, QStringList {QStringLiteral("P1|4|9|18")});
}

} // namespace
} // namespace talvo::customs
