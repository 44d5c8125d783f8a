// The production listings and analyses on PostgreSQL: the rejection
// percentages on lines and on total bands, the cost deviation and the
// per-type consumption columns, the detailed cost differences with and
// without batches, the productivity per hour of one operator, the lead time,
// the drill-down to the order card, and what a user without the
// restricted-area right never sees.
#include <gtest/gtest.h>

#include "framework/data/fwContext.h"
#include "framework/data/fwQuery.h"
#include "manufacturing/ProductionAnalyses.h"
#include "manufacturing/ProductionListings.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/manufacturing/ProductionCompanyTest.h"
#include "tests/support/LineReportScreen.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/ProductionBuilders.h"
#include "tests/support/RecordedWindowOpens.h"

namespace talvo::manufacturing {
namespace {

// Orders of kit KIT at price 2.5:
// - OP1 closed, 100 to make: output 100 (10 rejected) and 400 (10 rejected)
//   at 2.75; consumed MP1 (type "a") 400 x 2.5 from batches L1 and L2, EMB1
//   (no type) 150 x 2.5 and the restricted RES1 (type B) 10 x 10; two
//   sections of 8 hours with 2 and 3 operators.
// - OP2 launched, 200 to make: 5 rejected of nothing produced, and 50
//   produced pending verification.
// - OP3 closed and restricted: 7 produced.
// - OP4 closed, nothing produced, 40 x 2.5 consumed.
const char *const kListingRows
    = "INSERT INTO ProductosTipos (Empresa, Codigo, Descripcion) VALUES (1, 'A', 'Materia'), (1, 'B', '');"
      "INSERT INTO OrdenesProduccionCab (Empresa, Numero, Tipo, Serie, Fecha, CodConjunto, AlmacenProduccion,"
      " Unidades, Cantidad, Precio, Estado, AccesoRestringido) VALUES"
      " (1, 'OP1', 0, 1, '2026-03-02', 'KIT', 'Central', 100, 100, 2.5, 2, 0),"
      " (1, 'OP2', 0, 1, '2026-03-02', 'KIT', 'Central', 200, 200, 2.5, 1, NULL),"
      " (1, 'OP3', 0, 1, '2026-03-02', 'KIT', 'Central', 10, 10, 2.5, 2, 1),"
      " (1, 'OP4', 0, 1, '2026-03-02', 'KIT', 'Central', 50, 50, 2.5, 2, 0);"
      "INSERT INTO OrdenesProduccionEnt (Empresa, Numero, Linea, Fecha, FechaInicio, Almacen, Producto,"
      " CantPorUnidadMedida, CantidadNecesaria, UnidadesNecesarias, Cantidad, Unidades, CantidadRechazo,"
      " UnidadesRechazo, Precio, Importe, PdteVerificar, ResultadoRechazo) VALUES"
      " (1, 'OP1', 100000, '2026-03-06', '2026-03-02', 'Central', 'KIT', 1, 100, 100, 100, 100, 10, 10, 2.75,"
      " 275, 0, 0),"
      " (1, 'OP1', 100001, '2026-03-05', '2026-03-02', 'Central', 'KIT', 1, 400, 400, 400, 400, 10, 10, 2.75,"
      " 1100, NULL, 0),"
      " (1, 'OP2', 100000, '2026-03-03', '2026-03-02', 'Central', 'KIT', 1, 200, 200, 0, 0, 5, 5, 2.5, 0, 0, 1),"
      " (1, 'OP2', 100001, '2026-03-03', '2026-03-02', 'Central', 'KIT', 1, 0, 0, 50, 50, 0, 0, 2.5, 125, 1, 0),"
      " (1, 'OP3', 100000, '2026-03-03', '2026-03-02', 'Central', 'KIT', 1, 10, 10, 7, 7, 0, 0, 2.5, 17.5, 0,"
      " 0);"
      "INSERT INTO OrdenesProduccionCon (Empresa, Numero, Linea, Fecha, Producto, TipoProducto, Almacen,"
      " NumeroSerie, CantNecesaria, CantConsumida, Precio, Importe, AccesoRestringido, Imprimir, Nivel) VALUES"
      " (1, 'OP1', 10000, '2026-03-02', 'MP1', 'a', 'Central', 'L1', 200, 200, 2.5, 500, 0, 1, 1),"
      " (1, 'OP1', 10001, '2026-03-02', 'MP1', 'a', 'Central', 'L2', 200, 200, 2.5, 500, NULL, 1, 1),"
      " (1, 'OP1', 20000, '2026-03-02', 'EMB1', NULL, 'Central', NULL, 150, 150, 2.5, 375, 0, 1, 1),"
      " (1, 'OP1', 30000, '2026-03-02', 'RES1', 'B', 'Central', NULL, 10, 10, 10, 100, 1, 1, 1),"
      " (1, 'OP4', 10000, '2026-03-02', 'MP1', 'A', 'Central', 'L1', 40, 40, 2.5, 100, 0, 1, 1);"
      "INSERT INTO OrdenesProduccionHoras (Empresa, Numero, Contador, Seccion, TotalHoras, NumeroOperarios) VALUES"
      " (1, 'OP1', 1, 'S1', 8, 2), (1, 'OP1', 2, 'S2', 8, 3);"
      "INSERT INTO OrdenesProduccionIncidencias (Empresa, Numero, Fecha, Incidencia) VALUES"
      " (1, 'OP1', '2026-03-02 10:00', 'Parada'), (1, 'OP1', '2026-03-02 11:00', 'Atasco')";

const TProductionRights kNoRight {.AccesoAreasRestingidas = false};
const TProductionRights kRight {.AccesoAreasRestingidas = true};

class ProductionListingsTest : public test::ProductionCompanyTest<ProductionListingsTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("production_listings"));
        test::writeCompany(*s_db, test::FxMasterCompany {});
        test::writeWarehouse(*s_db, {});
        for (const char *code : {"KIT", "MP1", "EMB1"})
            test::writeProductionProduct(*s_db, {.code = QString::fromLatin1(code)});
        test::writeProductionProduct(*s_db, {.code = QStringLiteral("RES1"), .restricted = true});
        s_db->exec(QString::fromLatin1(kListingRows));
    }

    // The view shows these columns (a leading "Table." names a source's),
    // each of a given width (no screen measures one here); the computed
    // ones are totalled, so the total bands print.
    static void columns(reports::TfwQueryLineReport &report, const QStringList &names)
    {
        report.DesignColumns()->clear();
        for (const QString &name : names) {
            const qsizetype dot = name.indexOf(u'.');
            reports::TfwQueryReportCol *c = dot < 0 ? report.DesignColumns()->Add(name, QString())
                                                    : report.DesignColumns()->Add(name.mid(dot + 1), name.left(dot));
            c->Width = 80;
            c->Total = name.startsWith(u'_');
        }
    }
    static void onlyOrders(reports::TfwQueryLineReport &report, const QString &orders)
    {
        report.Filters()->Find(QStringLiteral("OrdenesProduccionCab"), QStringLiteral("Numero"))->Expression = orders;
    }
    static QStringList run(reports::TfwQueryLineReport &report)
    {
        test::ScreenViewer viewer;
        report.Run();
        EXPECT_EQ(viewer.shown, 1);
        return report.LineReport() ? test::screenRows(*report.LineReport()) : QStringList();
    }
    static QString joined(const QStringList &rows) { return rows.join(u'\n'); }
    // Makes the report of class R on the test's connection for a user with
    // the rights given.
    template<class R> std::function<std::unique_ptr<reports::TfwQueryLineReport>(const TProductionRights &)> maker()
    {
        return [this](const TProductionRights &rights) {
            return std::unique_ptr<reports::TfwQueryLineReport>(std::make_unique<R>(m_conn.get(), context(), rights));
        };
    }
};

// ---- the percentage rule

TEST(ProductionRejectPercent, ZeroPartZeroBaseAndRounding)
{
    const struct {
        double rejected;
        double base;
        double percent;
    } cases[] = {
        {5, 0, 100},
        {0, 0, 0},
        {0, 200, 0},
        {5, 200, 2.5},
        {20, 500, 4},
        {1, 3, 33.3333},
        {2, 3, 66.6667},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ProductionRejectPercent(Currency::fromDouble(c.rejected), Currency::fromDouble(c.base)),
            Currency::fromDouble(c.percent))
            << c.rejected << " of " << c.base;
}

// ---- output listing

// Lines: 10 of 100 and 10 of 400 produced give 10 and 2.5, their order's
// band 20 of 500 = 4 (not the mean); 5 rejected of nothing produced 100 and
// of 200 to make 2.5.
TEST_F(ProductionListingsTest, OutputListingPercentagesOnLinesAndBandSums)
{
    kvPR518::TqrOrdenesProduccion report(m_conn.get(), context(), kNoRight, m_owner.get());
    columns(report, {"OrdenesProduccionEnt.Numero", "OrdenesProduccionEnt.Linea", "_PorcRechazo", "_PorcRechazo2"});
    report.GroupBy()->Add(QStringLiteral("OrdenesProduccionEnt"), QStringLiteral("Numero"));
    const QStringList rows = run(report);
    QStringList details;
    QStringList totals; // the two percentages of each total band
    for (const QString &row : rows)
        if (!row.startsWith(QLatin1String("B:")))
            details << row;
        else if (row.startsWith(QLatin1String("B:(")) || row.startsWith(QLatin1String("B:TOTALES")))
            totals << row.section(u'|', -2);
    EXPECT_EQ(details, (QStringList {"|0|0|0", "OP1|100000|10|10", "OP1|100001|2,5|2,5", "OP2|100000|100|2,5"}))
        << joined(rows).toStdString();
    // The groups (OP4 without lines, OP1, OP2), then the report: 25
    // rejected of 500 produced, of 700 to make.
    EXPECT_EQ(totals, (QStringList {"0|0", "4|4", "100|2,5", "5|3,5714"})) << joined(rows).toStdString();
}

TEST_F(ProductionListingsTest, SoloTotalesPrintsOnlyTheBands)
{
    kvPR518::TqrOrdenesProduccion report(m_conn.get(), context(), kNoRight, m_owner.get());
    columns(report, {"OrdenesProduccionEnt.Linea", "_PorcRechazo"});
    report.SetSoloTotales(true);
    const QStringList rows = run(report);
    ASSERT_FALSE(rows.isEmpty());
    for (const QString &row : rows)
        EXPECT_TRUE(row.startsWith(QLatin1String("B:"))) << row.toStdString();
}

// Restricted orders and lines: absent without the right, present with it.
TEST_F(ProductionListingsTest, RestrictedRowsOnlyForTheRightHolder)
{
    struct Case {
        const char *name;
        std::function<std::unique_ptr<reports::TfwQueryLineReport>(const TProductionRights &)> make;
        QStringList columns;
        QStringList hidden; // rows the right holder sees besides the others'
    };
    const Case cases[] = {
        {"consumption", maker<kvPR514::TqrOrdenesProduccion>(),
            {"OrdenesProduccionCab.Numero", "OrdenesProduccionCon.Linea"}, {"OP1|30000", "OP3|0"}},
        {"output", maker<kvPR518::TqrOrdenesProduccion>(),
            {"OrdenesProduccionCab.Numero", "OrdenesProduccionEnt.Linea"}, {"OP2|100001", "OP3|100000"}},
        {"lead time", maker<kvPR538::TqrAnalisisProduccion>(),
            {"OrdenesProduccionCab.Numero", "OrdenesProduccionEnt.Linea"}, {"OP2|100001", "OP3|100000"}},
        {"detailed cost", maker<kvPR535::TqrAnalisisProduccion>(),
            {"OrdenesProduccionCab.Numero", "Analisis.ConsumoProducto"}, {"OP1|RES1", "OP3|"}},
        {"productivity", maker<kvPR536::TqrAnalisisProduccion>(),
            {"OrdenesProduccionCab.Numero", "Analisis.OrdenCantProducida"}, {"OP2|50", "OP3|7"}},
        {"summarised cost", maker<kvPR540::TqrAnalisisCostosResumido>(),
            {"OrdenesProduccionCab.Numero", "OrdenesProduccionCab.Estado"}, {"OP3|2"}},
    };
    for (const Case &c : cases) {
        QList<QStringList> seen;
        for (const TProductionRights &rights : {kNoRight, kRight}) {
            std::unique_ptr<reports::TfwQueryLineReport> report = c.make(rights);
            columns(*report, c.columns);
            QStringList details;
            for (const QString &row : run(*report))
                if (!row.startsWith(QLatin1String("B:")))
                    details << row;
            seen << details;
        }
        for (const QString &row : c.hidden) {
            EXPECT_FALSE(seen.at(0).contains(row)) << c.name << ": " << row.toStdString();
            EXPECT_TRUE(seen.at(1).contains(row)) << c.name << ": " << row.toStdString();
        }
        EXPECT_EQ(seen.at(1).size() - seen.at(0).size(), c.hidden.size()) << c.name;
    }
}

TEST_F(ProductionListingsTest, DrillDownOpensTheOrderCard)
{
    test::RecordedWindowOpens opens;
    kvPR518::TqrOrdenesProduccion listing(m_conn.get(), context(), kRight, m_owner.get());
    listing.DoDrillDown(nullptr, nullptr, QVariantList {QStringLiteral("OP1"), 100000});
    kvPR535::TqrAnalisisProduccion costs(m_conn.get(), context(), kRight, m_owner.get());
    costs.DoDrillDown(nullptr, nullptr, QVariantList {1, QStringLiteral("OP2")});
    kvPR540::TqrAnalisisCostosResumido summary(m_conn.get(), context(), kRight, m_owner.get());
    summary.DoDrillDown(nullptr, nullptr, QVariantList {QStringLiteral("OP4")});
    summary.DoDrillDown(nullptr, nullptr, QVariantList {QString()});
    EXPECT_EQ(opens.opened, (QStringList {"TkvPR550=OP1", "TkvPR550=OP2", "TkvPR550=OP4"}));
}

// ---- summarised cost analysis

// OP1 closed at 2.5 with 1375 consumed over 500 produced: unit cost 2.75,
// deviation 10; the restricted line's 100 counts only for the right holder.
// OP2 still launched: no unit cost nor deviation. OP4 closed with nothing
// produced: unit cost 0, deviation -100, as for OP3, closed with nothing
// consumed (the right holder's). Type "a" counts under A.
TEST_F(ProductionListingsTest, SummarisedCostPerOrder)
{
    struct Case {
        TProductionRights rights;
        QStringList details;
    };
    const Case cases[] = {
        {kNoRight, {"OP1|500|20|4|1375|2,75|10|1000|0|375", "OP2|0|5|100|0|0|0|0|0|0", "OP4|0|0|0|100|0|-100|100|0|0"}},
        {kRight,
            {"OP1|500|20|4|1475|2,95|18|1000|100|375", "OP2|50|5|10|0|0|0|0|0|0", "OP3|7|0|0|0|0|-100|0|0|0",
                "OP4|0|0|0|100|0|-100|100|0|0"}},
    };
    for (const Case &c : cases) {
        kvPR540::TqrAnalisisCostosResumido report(m_conn.get(), context(), c.rights, m_owner.get());
        ASSERT_EQ(report.TypeColumns(), (QStringList {"_CostePorA", "_CostePorB"}));
        columns(report,
            {"OrdenesProduccionCab.Numero", "_CantidadProducida", "_CantidadRechazada", "_PorcRechazo",
                "_ImporteConsumoTotal", "_CosteUnidad", "_PorcDesvioCoste", "_CostePorA", "_CostePorB", "_CostePor"});
        QStringList details;
        QStringList rows = run(report);
        for (const QString &row : rows)
            if (!row.startsWith(QLatin1String("B:")))
                details << row;
        EXPECT_EQ(details, c.details) << joined(rows).toStdString();
    }
}

TEST_F(ProductionListingsTest, SummarisedCostTypeColumnsAndBandPercentages)
{
    kvPR540::TqrAnalisisCostosResumido report(m_conn.get(), context(), kNoRight, m_owner.get());
    const auto title = [&](const char *name) {
        const reports::TfwQueryReportCol *c = report.CalculatedColumns()->FindCalculated(QLatin1String(name));
        return c ? c->Title()->GetCaption() : QString();
    };
    EXPECT_EQ(title("_CostePorA"), QStringLiteral("Coste en Materia"));
    EXPECT_EQ(title("_CostePorB"), QStringLiteral("Coste en B"));
    EXPECT_EQ(title("_CostePor"), QStringLiteral("Coste en (Sin Tipo)"));
    columns(report, {"OrdenesProduccionCab.Numero", "_PorcRechazo", "_PorcRechazo2", "_CosteUnidad"});
    onlyOrders(report, QStringLiteral("OP1|OP2"));
    const QStringList rows = run(report);
    ASSERT_FALSE(rows.isEmpty());
    // 25 rejected of 500 produced, of 300 to make.
    EXPECT_TRUE(rows.last().startsWith(QLatin1String("B:"))) << joined(rows).toStdString();
    EXPECT_TRUE(rows.last().startsWith(QLatin1String("B:TOTALES (2)||5|8,3333|"))) << rows.last().toStdString();
}

// ---- detailed cost analysis

// OP1 planned 100 x 2.5 = 250, its output 500 x 2.75 = 1375, consumed 1375
// (the restricted 100 left out): differences -1125 and 0; detailing batches
// splits MP1 in two rows and changes no total.
TEST_F(ProductionListingsTest, DetailedCostDifferencesOnTotals)
{
    for (const bool batches : {false, true}) {
        kvPR535::TqrAnalisisProduccion report(m_conn.get(), context(), kNoRight, m_owner.get());
        report.SetDetallarLotes(batches);
        columns(report,
            {"Analisis.Nivel", "Analisis.ConsumoProducto", "Analisis.ConsumoLote", "Analisis.ConsumoCosteConsumo",
                "_DifernciaCosteOP", "_DifernciaCosteOPEntrada"});
        onlyOrders(report, QStringLiteral("OP1"));
        const QStringList rows = run(report);
        QStringList details;
        for (const QString &row : rows)
            if (!row.startsWith(QLatin1String("B:")))
                details << row;
        const QStringList expected = batches
            ? QStringList {"0|||0||", "1|EMB1||375||", "1|MP1|L1|500||", "1|MP1|L2|500||"}
            : QStringList {"0|||0||", "1|EMB1||375||", "1|MP1||1000||"};
        EXPECT_EQ(details, expected) << joined(rows).toStdString();
        ASSERT_FALSE(rows.isEmpty());
        EXPECT_TRUE(rows.last().endsWith(QLatin1String("|-1125|0"))) << rows.last().toStdString();
    }
}

// ---- productivity analysis

// 500 produced over 8 h x 2 + 8 h x 3 = 40 hours of one operator: 12.5.
TEST_F(ProductionListingsTest, ProductivityPerHourOfOneOperator)
{
    kvPR536::TqrAnalisisProduccion report(m_conn.get(), context(), kNoRight, m_owner.get());
    columns(report,
        {"Analisis.HorasSeccion", "Analisis.OrdenCantProducida", "Incidencias.TotalIncidencias", "_Productividad"});
    onlyOrders(report, QStringLiteral("OP1"));
    const QStringList rows = run(report);
    QStringList details;
    for (const QString &row : rows)
        if (!row.startsWith(QLatin1String("B:")))
            details << row;
    EXPECT_EQ(details, (QStringList {"|500|2|", "S1|0|2|", "S2|0|2|"})) << joined(rows).toStdString();
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_TRUE(rows.last().endsWith(QLatin1String("|12,5"))) << rows.last().toStdString();
}

TEST_F(ProductionListingsTest, ProductivityTableDividesByHoursTimesOperators)
{
    // 400 produced over sections of 8 h x 2 and 8 h x 3 gives 10.
    s_db->exec(QStringLiteral(
        "INSERT INTO OrdenesProduccionCab (Empresa, Numero, Tipo, Serie, CodConjunto, Cantidad, Estado) VALUES"
        " (1, 'OP9', 0, 1, 'KIT', 400, 2);"
        "INSERT INTO OrdenesProduccionEnt (Empresa, Numero, Linea, Producto, CantidadNecesaria, Cantidad,"
        " CantidadRechazo) VALUES (1, 'OP9', 100000, 'KIT', 400, 400, 0);"
        "INSERT INTO OrdenesProduccionHoras (Empresa, Numero, Contador, Seccion, TotalHoras, NumeroOperarios) VALUES"
        " (1, 'OP9', 1, 'S1', 8, 2), (1, 'OP9', 2, 'S2', 8, 3)"));
    kvPR536::TqrAnalisisProduccion report(m_conn.get(), context(), kNoRight, m_owner.get());
    columns(report, {"_Productividad"});
    onlyOrders(report, QStringLiteral("OP9"));
    const QStringList rows = run(report);
    s_db->exec(QStringLiteral("DELETE FROM OrdenesProduccionCab WHERE Numero = 'OP9'"));
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_EQ(rows.last().section(u'|', -1), QStringLiteral("10")) << joined(rows).toStdString();
}

// ---- lead-time analysis

TEST_F(ProductionListingsTest, LeadTimeDaysFromStartToDate)
{
    kvPR538::TqrAnalisisProduccion report(m_conn.get(), context(), kNoRight, m_owner.get());
    columns(report, {"OrdenesProduccionEnt.Linea", "Direfencia"});
    onlyOrders(report, QStringLiteral("OP1"));
    QStringList details;
    const QStringList rows = run(report);
    for (const QString &row : rows)
        if (!row.startsWith(QLatin1String("B:")))
            details << row;
    EXPECT_EQ(details, (QStringList {"100000|4", "100001|3"})) << joined(rows).toStdString();
}

} // namespace
} // namespace talvo::manufacturing
