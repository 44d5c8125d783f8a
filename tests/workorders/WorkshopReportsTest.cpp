// The punch listings: productivity with one column per task type of the
// company and the productive and unproductive totals; efficiency with the
// invoiced hours of each order shared among its punches; the drill-downs.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/util/fwModuleOpener.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/LineReportScreen.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/PersonnelBuilders.h"
#include "tests/support/WorkshopBuilders.h"
#include "tests/support/WorkshopCatalogBuilders.h"
#include "tests/support/WorkshopFindBuilders.h"
#include "workorders/WorkshopReports.h"

namespace talvo::workorders {
namespace {

// Runs the punch reports over orders, task types and punches written to a test database, and
// compares what they show as text. Each test starts from empty workshop, catalogue and personnel
// tables with employees 1 and 2. It adds its punches, picks the columns and runs the report
// through screen(), which returns one text per row with cells parted by "|" and total bands marked
// "B:". The drill-down test replaces the function that opens windows and records what would have
// been opened.
class WorkshopReportsTest : public test::DataConnectionTest<WorkshopReportsTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("workorder_punch_reports"));
        test::writeCompany(*s_db, test::FxMasterCompany {});
    }
    void SetUp() override
    {
        DataConnectionTest::SetUp();
        test::clearWorkshop(*s_db);
        test::clearWorkshopCatalogue(*s_db);
        test::clearPersonnel(*s_db);
        test::writeEmployee(*s_db, {.code = 1, .name = QStringLiteral("Ana")});
        test::writeEmployee(*s_db, {.code = 2, .name = QStringLiteral("Luis")});
    }
    // Sets the columns, runs the report and reads the rows back. The viewer has to exist before
    // Run and stay alive through it, so it is a local declared first. A "+" after a column name
    // asks for its figure in the total band. Numbers come back with a decimal comma.
    static QStringList screen(reports::TfwQueryLineReport &report, const QStringList &columns)
    {
        test::setViewColumns(report, columns);
        test::ScreenViewer viewer;
        report.Run();
        return test::screenRows(*report.LineReport());
    }
    // Cuts each row to its first cells, because the productivity report appends hundreds of task
    // type columns after the chosen ones. A row with fewer cells is kept whole.
    static QStringList firstCells(const QStringList &rows, int count)
    {
        QStringList out;
        for (const QString &row : rows)
            out << row.split(u'|').mid(0, count).join(u'|');
        return out;
    }
    // Start and end are the same moment, so the hours reported must come from the hours field and
    // not from the difference between the two times.
    void punch(
        int employee, const QString &start, const QString &hours, const QString &type, const QString &order = QString())
    {
        test::writeWorkshopPunch(*s_db,
            {.employee = employee, .start = start, .end = start, .order = order, .taskType = type, .hours = hours});
    }
};

// 300 task types: each has its column in Grupo order, "(Sin Motivo)" last
// and productive; the lines and the total band add up to the punched hours
// of the company's employees.
TEST_F(WorkshopReportsTest, ProductivityHasAColumnForEveryTaskType)
{
    QList<test::FxTaskTypeRow> types;
    // Every third type is unproductive, which gives 200 productive and 100 unproductive ones. The
    // codes are padded to three digits so that their order as text matches their number.
    for (int i = 1; i <= 300; ++i)
        types.append(
            {QStringLiteral("T%1").arg(i, 3, 10, QChar(u'0')), QStringLiteral("Tipo %1").arg(i), i % 3 == 0 ? 1 : 0});
    test::writeTaskTypeRows(*s_db, types);
    punch(1, QStringLiteral("2026-03-02 08:00:00"), QStringLiteral("2"), QStringLiteral("T001"));
    // T300 is unproductive, as 300 divides by 3, and the punch without a type counts as
    // productive. Ana therefore has 2 + 0,5 = 2,5 productive hours and 1,5 unproductive.
    punch(1, QStringLiteral("2026-03-02 10:00:00"), QStringLiteral("1.5"), QStringLiteral("T300"));
    punch(1, QStringLiteral("2026-03-02 12:00:00"), QStringLiteral("0.5"), QString());
    punch(2, QStringLiteral("2026-03-02 08:00:00"), QStringLiteral("3"), QStringLiteral("T002"));
    // Not an employee of the company: not counted.
    punch(9, QStringLiteral("2026-03-02 08:00:00"), QStringLiteral("5"), QStringLiteral("T001"));

    kvOT050::TqrReport report(SessionContext());
    const QStringList rows = screen(report,
        {QStringLiteral("RHEmpleados.Codigo"), QStringLiteral("_TotalHorasProductivas+"),
            QStringLiteral("_TotalHorasImproductivas+"), QStringLiteral("_TotalHorasMarcajes+"),
            QStringLiteral("_PorcHorasProductivas+"), QStringLiteral("_PorcHorasImproductivas+")});
    // The 300 types plus "(Sin Motivo)".
    ASSERT_EQ(report.Slots().size(), 301);
    // The productive types first.
    EXPECT_EQ(report.Slots().at(0).code, QStringLiteral("T001"));
    // Positions 0 to 199 hold the productive types, so the last of them is T299, and position 200
    // starts the unproductive ones with T003.
    EXPECT_EQ(report.Slots().at(199).code, QStringLiteral("T299"));
    EXPECT_EQ(report.Slots().at(200).code, QStringLiteral("T003"));
    EXPECT_EQ(report.Slots().constLast().description, QStringLiteral("(Sin Motivo)"));
    EXPECT_FALSE(report.Slots().constLast().unproductive);
    ASSERT_EQ(report.FixedColumns()->Count(), 301);
    EXPECT_EQ(report.FixedColumns()->GetItem(1)->Title()->GetCaption(), QStringLiteral("Hrs. Tipo 2"));

    // Two employees and the band. Ana's 2,5 of 4 hours are 62,5 %. The band takes its percentages
    // from the summed hours, 5,5 of 7 = 78,5714, not from the mean of the two lines. Employee 9's
    // 5 hours would have made the total 12.
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(firstCells(rows.mid(0, 2), 7),
        (QStringList {QStringLiteral("1|2,5|1,5|4|62,5|37,5|2"), QStringLiteral("2|3|0|3|100|0|0")}));
    // The band's text comes first, then the same columns.
    EXPECT_EQ(firstCells(rows.mid(2), 8), QStringList {QStringLiteral("B:TOTALES (2)||5,5|1,5|7|78,5714|21,4286|2")});
    const QStringList ana = rows.at(0).split(u'|');
    // The slot columns follow the design's: T001, then T300, then "(Sin Motivo)".
    EXPECT_EQ(ana.value(6), QStringLiteral("2"));
    // Six chosen columns come first, so the column of a slot is 6 plus its position: 299 is T300,
    // the last unproductive type, and 300 is "(Sin Motivo)".
    EXPECT_EQ(ana.value(6 + 299), QStringLiteral("1,5"));
    EXPECT_EQ(ana.value(6 + 300), QStringLiteral("0,5"));

    // "Solo Totales": the total band alone, with the same sums.
    report.Options()->FindField(QStringLiteral("SoloTotales"))->SetValue(true);
    // The same report object runs again with other columns, so the second run must not add to the
    // sums of the first.
    const QStringList totals = screen(report,
        {QStringLiteral("RHEmpleados.Codigo"), QStringLiteral("_TotalHorasProductivas+"),
            QStringLiteral("_TotalHorasMarcajes+")});
    EXPECT_EQ(firstCells(totals, 4), QStringList {QStringLiteral("B:TOTALES (2)||5,5|7")});
}

// A task type with no punches behind it gets no column, so an empty period does not produce a
// wide, blank listing.
TEST_F(WorkshopReportsTest, ProductivityWithoutPunchesAddsNoColumns)
{
    test::writeTaskTypeRows(*s_db, {{QStringLiteral("C"), QStringLiteral("Cliente"), 0}});
    kvOT050::TqrReport report(SessionContext());
    // Employee rows begin with their numeric code, so the pattern finds those and passes over a
    // possible total band.
    EXPECT_TRUE(screen(report, {QStringLiteral("RHEmpleados.Codigo"), QStringLiteral("_TotalHorasMarcajes")})
                    .filter(QRegularExpression(QStringLiteral("^[0-9]")))
                    .isEmpty());
    EXPECT_EQ(report.FixedColumns()->Count(), 0);
}

// 10 invoiced hours of a closed order, A punching 6 and B 2: A gets 7,5 and
// B 2,5, both 125 %. An order not yet closed counts only with the option.
TEST_F(WorkshopReportsTest, EfficiencySharesTheInvoicedHoursAmongThePunches)
{
    test::writeTaskTypeRows(*s_db, {{QStringLiteral("C"), QStringLiteral("Cliente"), 0}});
    // Builds an order with a single line of kind 0 at a price of 40, with the invoiced hours as
    // its quantity. State 1 is the closed order and 0 the open one.
    const auto order = [](const QString &number, int state, const QString &hours) {
        test::FxWorkOrder o {.number = number, .state = state};
        o.lines = {
            {.kind = 0, .line = 10000, .code = QStringLiteral("M1"), .quantity = hours, .price = QStringLiteral("40")}};
        return o;
    };
    for (const auto &o : {order(QStringLiteral("OT-1"), 1, QStringLiteral("10")),
             order(QStringLiteral("OT-2"), 0, QStringLiteral("4"))}) {
        test::writeWorkOrder(*s_db, o);
        // The task type is set on the line once the order is written. The listing groups by it, so
        // it has to match the type of the punches.
        test::setWorkOrderLineColumns(
            *s_db, 2, o.number, 0, 10000, {{QStringLiteral("TipoTarea"), QStringLiteral("C")}});
    }
    punch(1, QStringLiteral("2026-03-02 08:00:00"), QStringLiteral("6"), QStringLiteral("C"), QStringLiteral("OT-1"));
    punch(2, QStringLiteral("2026-03-02 08:00:00"), QStringLiteral("2"), QStringLiteral("C"), QStringLiteral("OT-1"));
    punch(1, QStringLiteral("2026-03-03 08:00:00"), QStringLiteral("4"), QStringLiteral("C"), QStringLiteral("OT-2"));
    // Without an order, and without hours: not counted.
    punch(2, QStringLiteral("2026-03-03 08:00:00"), QStringLiteral("3"), QStringLiteral("C"));
    // A punch of zero hours must not add a line or change the shares of the order's 8 punched
    // hours.
    punch(2, QStringLiteral("2026-03-04 08:00:00"), QStringLiteral("0"), QStringLiteral("C"), QStringLiteral("OT-1"));

    const QStringList columns {QStringLiteral("OTMarcajes.Operario"), QStringLiteral("OTMarcajes.TipoTarea"),
        QStringLiteral("HorasMarcajes+"), QStringLiteral("HorasFacturadas+"), QStringLiteral("ImporteFacturado+"),
        QStringLiteral("_PorcEficiencia+")};
    kvOT051::TqrInforme report(SessionContext());
    // Employee 1 gets 10 × 6 / 8 = 7,5 hours, which at 40 makes 300, and 7,5 / 6 is 125 %. OT-2 is
    // open, so its 4 punched hours are missing from the totals.
    EXPECT_EQ(screen(report, columns),
        (QStringList {QStringLiteral("1|C|6|7,5|300|125"), QStringLiteral("2|C|2|2,5|100|125"),
            QStringLiteral("B:TOTALES (2)|||8|10|400|125")}));

    // The difference and the percentage the server computes.
    EXPECT_EQ(firstCells(screen(report,
                             {QStringLiteral("OTMarcajes.Operario"), QStringLiteral("DiferenciaHoras"),
                                 QStringLiteral("PorcFacturado")})
                             .mid(0, 2),
                  3),
        (QStringList {QStringLiteral("1|1,5|125"), QStringLiteral("2|0,5|125")}));

    // With OT-2 included, employee 1 has 6 + 4 = 10 punched and 7,5 + 4 = 11,5 invoiced hours, so
    // 115 %. The band gives 14 / 12 = 116,6667 %, again from the sums and not the average of 115
    // and 125.
    report.SetIncludeOpenOrders(true);
    EXPECT_EQ(screen(report, columns),
        (QStringList {QStringLiteral("1|C|10|11,5|460|115"), QStringLiteral("2|C|2|2,5|100|125"),
            QStringLiteral("B:TOTALES (2)|||12|14|560|116,6667")}));

    kvOT051::TqrInformeDetalle detail(SessionContext());
    detail.SetIncludeOpenOrders(true);
    // Here the rows are orders and not operators, so OT-1 shows the 8 hours of both employees
    // against its 10 invoiced.
    EXPECT_EQ(screen(detail,
                  {QStringLiteral("OTMarcajes.OT"), QStringLiteral("HorasMarcajes"), QStringLiteral("HorasFacturadas"),
                      QStringLiteral("_PorcEficiencia")}),
        (QStringList {QStringLiteral("OT-1|8|10|125"), QStringLiteral("OT-2|4|4|100")}));
}

// The drill-downs carry the line's key, the filter on the punches' start and
// the efficiency option.
TEST_F(WorkshopReportsTest, DrillDownsCarryTheStartFilterAndTheOption)
{
    QStringList opened;
    // The previous opener is kept and put back before the comparison, because this one holds a
    // reference to the local list and must not outlive the test.
    const auto previous = SetModuleWindowOpener([&opened](const QString &className, const QVariant &key, bool) {
        QStringList parts {className};
        // A drill-down into a listing passes a map with field filters and perhaps EstadoOT, while
        // one into a document passes plain key values. Both are flattened to text, and EstadoOT is
        // written only when the map has it, so a missing option is visible in the result.
        if (key.typeId() == QMetaType::QVariantMap) {
            const QVariantMap map = key.toMap();
            for (const QVariant &f : map.value(QStringLiteral("FieldFilters")).toList())
                parts << f.toStringList().join(u'.');
            if (map.contains(QStringLiteral("EstadoOT")))
                parts << QStringLiteral("EstadoOT=") + map.value(QStringLiteral("EstadoOT")).toString();
        } else {
            for (const QVariant &v : KeyValues(key))
                parts << v.toString();
        }
        opened << parts.join(u'|');
        return QVariant();
    });
    kvOT050::TqrReport productivity(SessionContext());
    productivity.Filters()->Add(QStringLiteral("OTMarcajes"), QStringLiteral("FechaInicio"))->Expression
        = QStringLiteral("01/03/2026..31/03/2026");
    productivity.DoDrillDown(nullptr, nullptr, QVariantList {7});
    kvOT051::TqrInforme efficiency(SessionContext());
    efficiency.SetIncludeOpenOrders(true);
    // This report has no date filter, so its entry carries the two key parts and the option but no
    // FechaInicio.
    efficiency.DoDrillDown(nullptr, nullptr, QVariantList {7, QStringLiteral("C")});
    kvOT051::TqrInformeDetalle detail(SessionContext());
    detail.DoDrillDown(nullptr, nullptr, QVariantList {QStringLiteral("OT-1")});
    // A line with an empty order number opens nothing, which is why four drill-downs leave three
    // entries.
    detail.DoDrillDown(nullptr, nullptr, QVariantList {QString()});
    SetModuleWindowOpener(previous);
    EXPECT_EQ(opened,
        (QStringList {QStringLiteral("TkvOT048D|OTMarcajes.Operario.7|OTMarcajes.FechaInicio.01/03/2026..31/03/2026"),
            QStringLiteral("TkvOT051D|OTMarcajes.Operario.7|OTMarcajes.TipoTarea.C|EstadoOT=true"),
            QStringLiteral("TkvOT002|2|OT-1")}));
}

} // namespace
} // namespace talvo::workorders
