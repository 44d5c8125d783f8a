// "Cuadre Traspasos" on a database against a table computed by hand: units
// per origin (transfers out negated, other origins left out), the three
// differences as defined, codes that differ in case or trailing blanks in
// one line; and the windows behind the cells.
#include <gtest/gtest.h>

#include "framework/data/fwDB.h"
#include "framework/data/fwQuery.h"
#include "framework/data/fwSession.h"
#include "reports/ReportEngine.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/CurrencyLiteral.h"
#include "tests/support/LineReportScreen.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/ProjectBuilders.h"
#include "workorders/ProjectTransfers.h"

namespace talvo::workorders {
namespace {

using testsupport::C;

// Seeds the movements of one project once for the suite, chosen so that each line of the report
// can be worked out by hand.
class ProjectTransfersTest : public test::DataConnectionTest<ProjectTransfersTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("workorders_project_transfers"));
        test::writeCompany(*s_db, test::FxMasterCompany {});
        // Movements from elsewhere would add to the totals, so the table starts empty.
        test::clearMovements(*s_db);
        const struct {
            const char *product;
            const char *warehouse;
            int origin;
            // 0 brings units in, 1 takes them out. For the report this changes the sign of
            // transfers only.
            int type;
            const char *units;
        } rows[] = {
            // Delivered only from a purchase to the project.
            {"P1", "ALM", 4, 0, "6"},
            {"P1", "ALM", 5, 1, "6"},
            // Entries, adjustments and the workshop change no total.
            {"P1", "ALM", 0, 0, "9"},
            {"P1", "ALM", 1, 1, "9"},
            {"P1", "ALM", 8, 1, "9"},
            // Brought by a transfer, partly taken out again.
            {"P2", "ALM", 2, 0, "10"},
            {"P2", "ALM", 2, 1, "3"},
            {"P2", "ALM", 5, 1, "5"},
            // One product written three ways.
            {"p3", "ALM", 5, 1, "2"},
            {"P3", "alm", 2, 0, "2"},
            {"P3 ", "ALM", 3, 0, "1"},
            // Another warehouse is another line.
            {"P1", "OTRO", 5, 1, "1"},
        };
        // All rows go to project OB, the one the report is filtered by.
        for (const auto &r : rows)
            test::writeProjectMovement(*s_db,
                {.project = QStringLiteral("OB"),
                    .product = QString::fromLatin1(r.product),
                    .warehouse = QString::fromLatin1(r.warehouse),
                    .origin = r.origin,
                    .type = r.type,
                    .units = QString::fromLatin1(r.units)});
        // Shares product P1 with OB, so its units would show up in P1's lines if the project
        // filter failed.
        test::writeProjectMovement(*s_db, {.project = QStringLiteral("OTRO"), .product = QStringLiteral("P1")});
    }
    void SetUp() override
    {
        test::DataConnectionTest<ProjectTransfersTest>::SetUp();
        // Loaded anew for each test, after the base class has set up the connection, and cleared
        // again in TearDown.
        ReloadCompanySettings(m_conn.get());
    }
    void TearDown() override
    {
        test::DataConnectionTest<ProjectTransfersTest>::TearDown();
        ClearCompanySettings();
    }
    test::ScreenViewer m_viewer;
};

// Tests the arithmetic without a report: which total an origin goes to, with which sign, and how
// the differences follow from the totals.
TEST_F(ProjectTransfersTest, TotalsAddPerOrigin)
{
    // Each case adds 4 units to fresh totals. Origin 2 counts as 4 or -4 depending on the type,
    // while origin 5 gives sales of 4 with either type. Origins 0, 1 and 8 leave all four totals
    // at 0.
    const struct {
        int origin;
        int type;
        const char *transfers;
        const char *sales;
        const char *purchases;
        const char *production;
    } cases[] = {
        {2, 0, "4", "0", "0", "0"},
        {2, 1, "-4", "0", "0", "0"},
        {5, 1, "0", "4", "0", "0"},
        {5, 0, "0", "4", "0", "0"},
        {4, 0, "0", "0", "4", "0"},
        {3, 0, "0", "0", "0", "4"},
        {0, 0, "0", "0", "0", "0"},
        {1, 1, "0", "0", "0", "0"},
        {8, 1, "0", "0", "0", "0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString(QString::number(c.origin) + u'/' + QString::number(c.type)).toStdString());
        TProjectTransferTotals t;
        t.Add(c.origin, c.type, C("4"));
        EXPECT_EQ(t.Traspasos, C(c.transfers));
        EXPECT_EQ(t.Ventas, C(c.sales));
        EXPECT_EQ(t.Compras, C(c.purchases));
        EXPECT_EQ(t.Produccion, C(c.production));
    }
    // Four different values, so that a mixed-up operand shows. Sales 10 minus purchases 4 is 6,
    // and minus transfers 3 is 7.
    TProjectTransferTotals t {.Traspasos = C("3"), .Ventas = C("10"), .Compras = C("4"), .Produccion = C("2")};
    EXPECT_EQ(t.DiferenciaTraspasos(), C("6")) << "sales minus purchases";
    EXPECT_EQ(t.DiferenciaCompras(), C("7")) << "sales minus transfers";
    // Sales minus all three sources: 10 - 4 - 3 - 2 = 1.
    EXPECT_EQ(t.DiferenciaTotal(), C("1"));
    // The key trims and raises both parts to capitals; this is what brings p3, P3 and "P3 "
    // together in one line.
    EXPECT_EQ(ProjectTransferKey(QStringLiteral(" p3 "), QStringLiteral("alm ")), QStringLiteral("P3:ALM"));
}

// Runs the real report over the seeded rows and checks its lines, their order and the style of the
// difference columns.
TEST_F(ProjectTransfersTest, TheLinesOfAProjectAgainstAHandComputedTable)
{
    kvPY022::TqrCuadreTraspasos report(SessionContext());
    // Set before Run, since the filter decides which movements are read.
    report.Filters()->Find(QStringLiteral("Movimientos"), QStringLiteral("Proyecto"))->Expression
        = QStringLiteral("OB");
    // The order matters: the checks below split each row at the bars and take product and
    // warehouse from the first two parts.
    test::setViewColumns(report,
        {QStringLiteral("Movimientos.Producto"), QStringLiteral("Movimientos.Almacen"),
            QStringLiteral("_TotalAlbaranes"), QStringLiteral("_TotalAlbaranesCompra"),
            QStringLiteral("_TotalTraspasos"), QStringLiteral("_TotalProduccion"),
            QStringLiteral("_DiferenciaTraspasos"), QStringLiteral("_DiferenciaCompras"),
            QStringLiteral("_Diferencia")});
    report.Run();
    ASSERT_NE(report.LineReport(), nullptr);
    QStringList lines = test::screenRows(*report.LineReport());
    ASSERT_FALSE(lines.isEmpty());
    // Producto|Almacén|Venta|Compra|Traspasos|Producción|Dif. Traspasos|Dif. Compras|Dif. Total
    const QStringList expected {
        QStringLiteral("P1|ALM|6|6|0|0|0|6|0"),
        QStringLiteral("P1|OTRO|1|0|0|0|1|1|1"),
        QStringLiteral("P2|ALM|5|0|7|0|5|-2|-2"),
        QStringLiteral("P3|ALM|2|0|2|1|2|0|-1"),
    };
    QStringList details;
    // Rows that begin with "B:" are not lines of the table and are left out.
    for (const QString &l : lines)
        if (!l.startsWith(QLatin1String("B:")))
            details << l;
    // Equal sizes are needed before the loop reads both lists by the same index; on failure all
    // rows are printed.
    ASSERT_EQ(details.size(), expected.size()) << lines.join(u'\n').toStdString();
    for (int i = 0; i < expected.size(); ++i) {
        // The line shows its first row's spelling; the figures are the line's.
        EXPECT_EQ(details.at(i).section(u'|', 2), expected.at(i).section(u'|', 2)) << i;
        // Compares keys instead of texts, so "p3" or "P3" may stand in the row, while a wrong
        // product or warehouse still fails.
        EXPECT_EQ(ProjectTransferKey(details.at(i).section(u'|', 0, 0), details.at(i).section(u'|', 1, 1)),
            ProjectTransferKey(expected.at(i).section(u'|', 0, 0), expected.at(i).section(u'|', 1, 1)));
    }
    // The differences show negatives in red.
    reports::TLineReport &engine = *report.LineReport();
    // Counts the matches, because a loop that found no difference column would otherwise pass
    // without checking anything.
    int reds = 0;
    for (int i = 0; i < engine.ColumnCount(); ++i) {
        if (engine.GetColumn(i)->Name.startsWith(QLatin1String("_Diferencia"))) {
            EXPECT_EQ(engine.GetColumn(i)->RedStyle, 1) << engine.GetColumn(i)->Name.toStdString();
            ++reds;
        }
    }
    EXPECT_EQ(reds, 3);
}

// Three total columns lead to a window; a difference or the product column leads to none.
TEST_F(ProjectTransfersTest, TheCellsOpenTheirWindows)
{
    // An empty class name marks a column without a window. The transfers window gets project and
    // product but no warehouse filter, although the warehouse is passed in like for the others.
    const struct {
        const char *column;
        const char *className;
        QStringList filters;
    } cases[] = {
        {"_TotalAlbaranes", "TkvVE002H",
            {"AlbaranesVentasCab.Proyecto=OB", "AlbaranesVentasLin.Almacen=ALM", "AlbaranesVentasLin.Producto=P1"}},
        {"_TotalAlbaranesCompra", "TkvPV002H",
            {"AlbaranesComprasCab.Proyecto=OB", "AlbaranesComprasLin.Almacen=ALM", "AlbaranesComprasLin.Producto=P1"}},
        {"_TotalTraspasos", "TkvPR336", {"TraspasosProductosCab.Proyecto=OB", "TraspasosProductosLin.Producto=P1"}},
        {"_Diferencia", "", {}},
        {"Producto", "", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.column);
        const auto d = ProjectTransferDrillDetail(
            QString::fromLatin1(c.column), QStringLiteral("OB"), QStringLiteral("ALM"), QStringLiteral("P1"));
        // Skips the rest of the round, as there is no detail to dereference.
        if (!*c.className) {
            EXPECT_FALSE(d.has_value());
            continue;
        }
        ASSERT_TRUE(d.has_value());
        EXPECT_EQ(d->ClassName, QString::fromLatin1(c.className));
        // These windows open modally, unlike those behind the project explorer's lines.
        EXPECT_TRUE(d->Modal);
        QStringList filters;
        for (const auto &f : d->Filters)
            filters << f.Table + u'.' + f.Field + u'=' + f.Value;
        EXPECT_EQ(filters, c.filters);
    }
    EXPECT_EQ(ProjectTransferDrillHint(),
        QStringLiteral(
            "Haga clic en un valor de la columna \"Total Abaranes\" o en uno de la columna \"Total Traspasos\""));
}

} // namespace
} // namespace talvo::workorders
