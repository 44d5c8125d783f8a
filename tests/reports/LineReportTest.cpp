/*
 * Runs the report engine end to end on small inputs and checks the lines it gives out, its state
 * afterwards and the texts of its errors. Rows come either from EventRows, through the report's
 * events, or from a dataset such as SalesTable; CaptureOutput collects the printed lines and
 * ViewerDouble takes the place of the screen. In the captured lines "D|" starts a detail and "B|"
 * a band, with values parted by "|". Columns, bands and events are set before the run, as a report
 * that is running or on view refuses to start again.
 */
#include <QCoreApplication>
#include <QPointer>
#include <gtest/gtest.h>

#include "LineReportTestSupport.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/data/fwMemData.h"
#include "platform/dataset/core/DataSource.h"
#include "platform/dataset/core/Field.h"
#include "platform/dataset/core/MemTable.h"
#include "reports/ReportEngine.h"
#include "tests/support/ReportsAsks.h"

using namespace talvo;
using namespace talvo::reports;
using talvo::dataset::FieldType;
using talvo::dataset::MemTable;
using namespace talvo::reports::test;

namespace {

// --- formats ------------------------------------------------------------------

TEST(LineReportFormats, LineTextByContentsType)
{
    TLineReport report;
    struct Case {
        TLineContentsType type;
        const char *format;
        std::function<void(TLineReportCol &)> set;
        const char *expected;
        const char *name;
    } cases[] = {
        {TLineContentsType::ctInteger, "", [](auto &c) { c.SetValueAsInteger(1234); }, "1.234", "integer default"},
        {TLineContentsType::ctInteger, "BWZ", [](auto &c) { c.SetValueAsInteger(0); }, "", "integer BWZ zero"},
        {TLineContentsType::ctInteger, "BWZ", [](auto &c) { c.SetValueAsInteger(-5); }, "-5", "integer BWZ neg"},
        {TLineContentsType::ctFloat, "BWZ", [](auto &c) { c.SetValueAsFloat(0); }, "", "float BWZ zero"},
        {TLineContentsType::ctFloat, "0.00", [](auto &c) { c.SetValueAsFloat(2.5); }, "2,50", "float format"},
        {TLineContentsType::ctCurrency, "", [](auto &c) { c.SetValueAsCurrency(Currency()); }, " ",
            "currency zero one blank"},
        {TLineContentsType::ctCurrency, "", [](auto &c) { c.SetValueAsCurrency(Currency::parse("1234.5")); },
            "1.234,50", "currency default"},
        {TLineContentsType::ctCurrency, "", [](auto &c) { c.SetValueAsCurrency(Currency::parse("0.1234")); }, "0,1234",
            "currency four decimals"},
        {TLineContentsType::ctBCD, "#,##0.00", [](auto &c) { c.SetValueAsCurrency(Currency::parse("-7")); }, "-7,00",
            "bcd format"},
        {TLineContentsType::ctDate, "dd/mm/yyyy", [](auto &c) { c.SetValueAsDateTime(QDateTime()); }, "", "date zero"},
        {TLineContentsType::ctDate, "dd/mm/yyyy",
            [](auto &c) { c.SetValueAsDateTime(QDateTime(QDate(1899, 12, 30), QTime(0, 0))); }, "",
            "date zero as day 0"},
        {TLineContentsType::ctDateTime, "dd/mm/yyyy hh:nn:ss:zz",
            [](auto &c) { c.SetValueAsDateTime(QDateTime(QDate(2026, 3, 5), QTime(13, 5, 9, 7))); },
            "05-03-2026 13:05:09:007", "date-time"},
        {TLineContentsType::ctBoolean, "", [](auto &c) { c.SetValueAsBoolean(true); }, "X", "boolean true"},
        {TLineContentsType::ctBoolean, "", [](auto &c) { c.SetValueAsBoolean(false); }, " ", "boolean false"},
        {TLineContentsType::ctString, "", [](auto &c) { c.SetValueAsString("ñandú €"); }, "ñandú €", "string"},
    };
    // The type and display format go in before PrepareFormats, which works out the formats
    // LineText uses. Empty text and one blank are different results: zero under "BWZ" gives no
    // text, a zero amount without a format gives " ". A null date and 30-12-1899, day 0, both give
    // no text. The slash in a format prints as a dash, "05-03-2026".
    for (const Case &c : cases) {
        TLineReportCol &col = report.AddColumn();
        col.SetContentsType(c.type);
        col.SetDisplayFormat(QString::fromUtf8(c.format));
        col.PrepareFormats();
        c.set(col);
        EXPECT_EQ(col.LineText(), QString::fromUtf8(c.expected)) << c.name;
    }
}

TEST(LineReportFormats, EnumListAndSummaryFormat)
{
    TLineReport report;
    TLineReportCol &col = report.AddColumn();
    col.SetContentsType(TLineContentsType::ctInteger);
    col.EnumList() = QStringList {"Cero", "Uno", "Dos"};
    col.SetDisplayFormatSummary("0.0");
    col.PrepareFormats();
    EXPECT_EQ(col.LineFormat, "#,##0");
    EXPECT_EQ(col.SummaryFormat, "0.0");
    // The value is an index from 0 into the list: 1 gives "Uno". Past the end, the text is "?" and
    // the formatted number, so 1234 gives "?1.234" and the unknown code stays visible.
    col.SetValueAsInteger(1);
    EXPECT_EQ(col.LineText(), "Uno");
    col.SetValueAsInteger(5);
    EXPECT_EQ(col.LineText(), "?5");
    col.SetValueAsInteger(1234);
    EXPECT_EQ(col.LineText(), "?1.234");
    // Summary lines ignore the list.
    EXPECT_EQ(col.SummaryText(), "1234,0");
    col.SetEnumList(nullptr);
    EXPECT_FALSE(col.HasEnumList());
}

TEST(LineReportFormats, RedTestsReadTheAmountOfEveryNumericKind)
{
    TLineReport report;
    TLineReportCol &col = report.AddColumn();
    // No contents type is set: the tests follow the value written last. 0.0001 is the smallest
    // step of Currency and must not count as zero, even where a format with two decimals would
    // show none.
    col.SetValueAsInteger(-3);
    EXPECT_TRUE(col.IsNegative());
    col.SetValueAsFloat(0.0);
    EXPECT_TRUE(col.IsZero());
    col.SetValueAsCurrency(Currency::parse("0.0001"));
    EXPECT_FALSE(col.IsZero());
}

// --- order --------------------------------------------------------------------

TEST(LineReportColumns, OrderRenumbersTheListedColumns)
{
    TLineReport report;
    for (int i = 0; i < 4; ++i)
        report.AddColumn().Name = QString(QChar(u'A' + i));
    // Lists the order by column index. The index of a column does not change with SetOrder, only
    // the number it holds, so each text can be read column by column.
    auto orders = [&] {
        QString s;
        for (int i = 0; i < report.ColumnsCount(); ++i)
            s += QString::number(report.Columns(i).Order()) + u' ';
        return s.trimmed();
    };
    EXPECT_EQ(orders(), "0 1 2 3");
    // Column 3 goes first and the others move up by one, 0 1 2 into 1 2 3, so the numbers stay
    // without gaps or duplicates.
    report.Columns(3).SetOrder(0);
    EXPECT_EQ(orders(), "1 2 3 0");
    report.Columns(0).SetOrder(99); // clamped to the end
    EXPECT_EQ(orders(), "3 1 2 0");
    // -1 takes column 1 out of the list. Columns that came after it close the gap: 3 becomes 2, 2
    // becomes 1, while 0 stays.
    report.Columns(1).SetOrder(-1);
    EXPECT_EQ(orders(), "2 -1 1 0");
    report.Columns(1).SetOrder(0); // a column out of the list stays out
    EXPECT_EQ(orders(), "2 -1 1 0");
    report.RemoveColumn(3);
    EXPECT_EQ(orders(), "1 -1 0");
}

// --- runs ------------------------------------------------------------------------

TEST(LineReportRun, EventFedRowsInOrderWithFilterAndTotals)
{
    CaptureOutput capture;
    EventRows rows({{"A", "10"}, {"skip", "99"}, {"B", "2.5"}, {"C", "0"}});
    TLineReport report;
    rows.attach(report);
    TLineReportCol &name = report.AddColumn();
    name.SetDataSize(10);
    TLineReportCol &amount = report.AddColumn();
    amount.SetContentsType(TLineContentsType::ctCurrency);
    amount.Summary = TLineSummaryOperation::soSum;
    TLineReportBand &total = report.AddBand();
    total.SetStyle(TLineBandStyle::bsSummaryEndReport);
    total.Caption = "TOTALES";
    QStringList order;
    // The filter reads the source row, because the columns of that row are not filled until it has
    // been accepted.
    report.OnDataFilter = [&](TCustomLineReport &, bool &accept) {
        order << "filter";
        accept = rows.current().at(0) != "skip";
    };
    report.OnAccumulateTotals = [&](TCustomLineReport &) { order << "accumulate"; };
    report.OnFillColumns = [&](TCustomLineReport &r) {
        order << "fill";
        r.GetColumn(0)->SetValueAsString(rows.current().at(0));
        r.GetColumn(1)->SetValueAsCurrency(Currency::parse(rows.current().at(1)));
    };
    capture.run(report);
    // 10 + 2.5 + 0 gives 12,50 over 3 rows: the skipped 99 is in neither the sum nor the count.
    EXPECT_EQ(capture.lines, QStringList({"D|A|10,00", "D|B|2,50", "D|C| ", "B|TOTALES (3)|12,50"}));
    // Row A: filter, accumulate, fill. The row "skip" stops after its filter, so B's filter comes
    // next.
    EXPECT_EQ(order.mid(0, 6), QStringList({"filter", "accumulate", "fill", "filter", "filter", "accumulate"}));
    EXPECT_TRUE(capture.finished);
    EXPECT_FALSE(report.Generating());
}

TEST(LineReportRun, EndDataAtOnceGivesEndBandsOnlyAndAverageOverNoRowsIsZero)
{
    CaptureOutput capture;
    EventRows rows({});
    TLineReport report;
    rows.attach(report);
    TLineReportCol &amount = report.AddColumn();
    amount.SetContentsType(TLineContentsType::ctCurrency);
    amount.SetDisplayFormatSummary("0.00");
    amount.Summary = TLineSummaryOperation::soAverage;
    TLineReportBand &total = report.AddBand();
    total.SetStyle(TLineBandStyle::bsSummaryEndReport);
    total.Caption = "MEDIA";
    capture.run(report);
    EXPECT_EQ(capture.lines, QStringList({"B|MEDIA (0)|0,00"}));
    ASSERT_EQ(capture.bandValues.size(), 1);
    EXPECT_EQ(capture.bandValues.at(0), "0,00");
}

TEST(LineReportRun, TwoLevelGroupsFromADataSet)
{
    // Luis is the last customer of Norte and the first of Sur, so the inner group must break with
    // the outer one although its own value is the same. Sums: Norte 10 + 5 + 1 = 16, Sur 2 + 3 + 4
    // = 9, total 25.
    SalesTable data({{"Norte", "ana", "10"}, {"Norte", "ANA", "5"}, {"Norte", "Luis", "1"}, {"Sur", "Luis", "2"},
        {"Sur", "Ángel", "3"}, {"Sur", "ángel", "4"}});
    CaptureOutput capture;
    TLineReport report;
    data.bindGrouped(report, /*withTotal=*/true);
    capture.run(report);
    // When a zone ends, footers go from the inner level to the outer and then headings from the
    // outer to the inner. A footer prints the value of its group's first row, "ana" and not "ANA".
    const QStringList expected = {
        "B|Norte",
        "B|ana",
        "D|Norte|ana|10,00",
        "D|Norte|ANA|5,00", // case of A-Z only: same group
        "B|              ana (2)  ....................|15,00",
        "B|Luis",
        "D|Norte|Luis|1,00",
        "B|              Luis (1)  ....................|1,00",
        "B|        Norte (3)  ..................................................|16,00",
        "B|Sur",
        "B|Luis",
        "D|Sur|Luis|2,00",
        "B|              Luis (1)  ....................|2,00",
        "B|Ángel",
        "D|Sur|Ángel|3,00",
        "B|              Ángel (1)  ....................|3,00",
        "B|ángel", // "Á" and "á" differ
        "D|Sur|ángel|4,00",
        "B|              ángel (1)  ....................|4,00",
        "B|        Sur (3)  ..................................................|9,00",
        "B|TOTALES (6)|25,00",
    };
    EXPECT_EQ(capture.lines, expected);
}

TEST(LineReportRun, OneGroupPrintsItsSubtotalWithoutGrandTotal)
{
    CaptureOutput capture;
    // "Norte" and "norte" are one group. A grand total was asked for but would repeat the subtotal
    // 3,00, so the engine leaves it out; with two groups below it is printed.
    SalesTable one({{"Norte", "", "1"}, {"norte", "", "2"}});
    TLineReport report;
    one.bindGrouped(report, true, /*twoLevels=*/false);
    capture.run(report);
    EXPECT_EQ(capture.lines,
        QStringList({"B|Norte", "D|Norte||1,00", "D|norte||2,00",
            "B|        Norte (2)  ..................................................|3,00"}));

    CaptureOutput capture2;
    SalesTable two({{"Norte", "", "1"}, {"Sur", "", "2"}});
    TLineReport report2;
    two.bindGrouped(report2, true, false);
    capture2.run(report2);
    ASSERT_FALSE(capture2.lines.isEmpty());
    EXPECT_EQ(capture2.lines.last(), "B|TOTALES (2)|3,00");
}

TEST(LineReportRun, TotalsOnlyKeepsSubtotalsWithOneBlankAfterIntermediateLevels)
{
    SalesTable data({{"Norte", "ana", "10"}, {"Norte", "Luis", "1"}, {"Sur", "Luis", "2"}});
    CaptureOutput capture;
    TLineReport report;
    data.bindGrouped(report, true);
    report.TotalsOnly = true;
    capture.run(report);
    // Headings and details are gone. A blank line follows the zone subtotals and the grand total,
    // but not the innermost level: the subtotal of Luis is followed directly by that of Norte.
    const QStringList expected = {
        "B|              ana (1)  ....................|10,00",
        "B|              Luis (1)  ....................|1,00",
        "B|        Norte (2)  ..................................................|11,00",
        "",
        "B|              Luis (1)  ....................|2,00",
        "B|        Sur (1)  ..................................................|2,00",
        "",
        "B|TOTALES (3)|13,00",
        "",
    };
    EXPECT_EQ(capture.lines, expected);
}

TEST(LineReportRun, FilteredRowsLeaveNoTrace)
{
    // The refused row lies between two of Norte. If the group test saw it, Norte would close and
    // open again with two subtotals; instead there is one group with 10 + 5 = 15.
    SalesTable data({{"Norte", "ana", "10"}, {"Oeste", "x", "50"}, {"Norte", "ana", "5"}});
    CaptureOutput capture;
    TLineReport report;
    data.bindGrouped(report, true, false);
    report.OnDataFilter
        = [&](TCustomLineReport &r, bool &accept) { accept = r.DataSet()->FieldByName("Zona")->AsString() != "Oeste"; };
    capture.run(report);
    EXPECT_EQ(capture.lines,
        QStringList({"B|Norte", "D|Norte|ana|10,00", "D|Norte|ana|5,00",
            "B|        Norte (2)  ..................................................|15,00"}));
    EXPECT_EQ(report.GroupChanges(), 1);
    EXPECT_EQ(report.DetailRows(), 2);
}

TEST(LineReportRun, RoundingOfTotalsIsHalfEven)
{
    CaptureOutput capture;
    EventRows rows({{"a", "1"}, {"b", "2"}, {"c", "2"}, {"d", "2"}});
    TLineReport report;
    rows.attach(report);
    TLineReportCol &amount = report.AddColumn();
    amount.SetContentsType(TLineContentsType::ctCurrency);
    // Four decimals make the rounding visible: half up would give 0,0001 here, half even gives
    // 0,0000.
    amount.SetDisplayFormatSummary("0.0000");
    amount.Summary = TLineSummaryOperation::soAverage;
    TLineReportCol &count = report.AddColumn();
    count.SetContentsType(TLineContentsType::ctInteger);
    count.Summary = TLineSummaryOperation::soAverage;
    TLineReportBand &total = report.AddBand();
    total.SetStyle(TLineBandStyle::bsSummaryEndReport);
    total.Caption = "T";
    // The first row gets raw 2, which is 0.0002, and the others 0. The integers are 1, 2, 2, 2;
    // their average 1.75 is no tie and shows that integers are rounded, not cut off.
    report.OnFillColumns = [&](TCustomLineReport &r) {
        // 0.00005 / 4 ... amounts whose average falls on a tie
        r.GetColumn(0)->SetValueAsCurrency(Currency::fromRaw(rows.index() == 0 ? 2 : 0));
        r.GetColumn(1)->SetValueAsInteger(rows.current().at(1).toInt());
    };
    capture.run(report);
    // 0.0002 / 4 = 0.00005 -> 0.0000 (even); 7 / 4 = 1.75 -> 2
    EXPECT_EQ(capture.bandValues.last(), "0,0000|2");
}

// --- errors -------------------------------------------------------------------------

TEST(LineReportErrors, EveryEngineText)
{
    // Gives the text of the ELineReport that f throws. "no error" differs from the texts expected
    // below, so a call that should fail but does not is seen in the comparison; exceptions of
    // other kinds pass through and fail the test.
    auto message = [](const std::function<void()> &f) -> QString {
        try {
            f();
        } catch (const ELineReport &e) {
            return e.message();
        }
        return "no error";
    };
    {
        TLineReport r;
        r.AddColumn();
        EXPECT_EQ(message([&] { r.Execute(); }),
            "LineReport: Not Calculated a DataSource or not Assigned Events for data fill.");
        EXPECT_EQ(message([&] { r.Cancel(); }), "LineReport: No se esta generando ningun Informe");
        EXPECT_EQ(message([&] { r.PrintBand("X"); }), "LineReport: 'X' Band not found");
    }
    {
        CaptureOutput capture;
        EventRows rows(QList<QStringList> {{"a", "1"}});
        TLineReport r;
        rows.attach(r);
        r.AddColumn().Visible = false;
        r.AddColumn().SetOrder(-1);
        EXPECT_EQ(message([&] { capture.run(r); }),
            "LineReport: No hay columnas seleccionadas para ser mostradas en el informe. Debe ir a la Vista del "
            "Informe y escojer las columnas que desea visualizar  ");
        EXPECT_FALSE(capture.opened); // before any output
        EXPECT_FALSE(r.Generating());
    }
    {
        SalesTable data({{"Norte", "ana", "1"}});
        TLineReport r;
        data.bindGrouped(r, false, false);
        r.DrillDownSettings.Enabled = true;
        // A key field the dataset does not have stops the run with an error, unlike one of an
        // unsuitable type, which gives a warning. Generating must be false again afterwards, or
        // the next Execute would be refused.
        r.DrillDownSettings.Fields = "NoExiste";
        ViewerDouble viewer(r);
        EXPECT_EQ(message([&] { r.Execute(); }), "LineReport: Drill Down Field Data Size Error");
        EXPECT_FALSE(r.Generating());
    }
    {
        // Output, Execute and Print refused during a run; the run completes.
        CaptureOutput capture;
        EventRows rows({{"a", "1"}, {"b", "2"}, {"c", "3"}});
        TLineReport r;
        rows.attach(r);
        r.AddColumn();
        QStringList seen;
        r.OnFillColumns = [&](TCustomLineReport &rep) {
            rep.GetColumn(0)->SetValueAsString(rows.current().at(0));
            // The calls are made in the middle of the run, from the fill of the second row. The
            // helper catches the errors inside the event, so they do not reach the engine and all
            // three rows still come out.
            if (rows.index() == 1) {
                seen << message([&] { rep.SetOutput(TLineReportOutput::roScreen); });
                seen << message([&] { rep.Execute(); });
                seen << message([&] { rep.Print(); });
            }
        };
        capture.run(r);
        EXPECT_EQ(seen,
            QStringList({"LineReport: Ya se esta generando este Informe",
                "LineReport: Ya se esta generando este Informe", "LineReport: Ya se esta generando este Informe"}));
        EXPECT_EQ(capture.lines, QStringList({"D|a", "D|b", "D|c"}));
        EXPECT_TRUE(capture.finished);
    }
    {
        SalesTable data({{"Norte", "ana", "1"}});
        TLineReport r;
        data.bindGrouped(r, false, false);
        ViewerDouble viewer(r);
        // Execute ends with the report on view through the ViewerDouble; in that state the next
        // Execute has to be refused.
        r.Execute();
        EXPECT_EQ(message([&] { r.Execute(); }),
            "LineReport: No es posible generar de nuevo este informe mientras se esta visualizando");
        EXPECT_TRUE(r.LineTable()->Active()); // the viewed report is untouched
    }
}

TEST(LineReportErrors, AFooterNamingNoBandFailsWhenDueAndTheRunEnds)
{
    SalesTable data({{"Norte", "", "1"}, {"Sur", "", "2"}});
    CaptureOutput capture;
    TLineReport r;
    data.bindGrouped(r, false, false);
    // Bands point to their footer by name, so a wrong name does not show until the run looks for
    // the band.
    r.Bands(0).FooterBand = "Falta";
    try {
        capture.run(r);
        FAIL() << "no error";
    } catch (const ELineReport &e) {
        EXPECT_EQ(e.message(), "LineReport: 'Falta' Band not found");
    }
    // An error in a run must end it fully: the output is closed and the report free for another
    // run.
    EXPECT_FALSE(r.Generating());
    EXPECT_TRUE(capture.finished);
}

// --- file name ------------------------------------------------------------------

TEST(LineReportExecute, FileNameThroughTheMessageService)
{
    talvo::test::GiveReportsTheWindowsAsks();
    CaptureOutput capture;
    TfwScriptedMessages messages;
    EventRows rows(QList<QStringList> {{"a", "1"}});
    TLineReport report;
    rows.attach(report);
    report.AddColumn();
    report.ReportTitle = "Ventas";
    report.SetOutput(TLineReportOutput::roExport);
    // No file name is set, so Execute has to ask for one. Answers are queued before the call that
    // uses them, and the same report is used again after the cancel, which must leave it ready to
    // run.
    messages.answer(TfwScriptedMessages::cancel());
    report.Execute();
    EXPECT_FALSE(capture.opened); // cancelled: no run
    ASSERT_EQ(messages.fileRequests.size(), 1);
    EXPECT_EQ(messages.fileRequests[0].title, "Ventas");
    EXPECT_EQ(messages.fileRequests[0].defaultExt, ".TXT");
    EXPECT_EQ(messages.fileRequests[0].filter, "Archivos de Texto (*.txt)|*.TXT");
    EXPECT_TRUE(messages.fileRequests[0].fileName.endsWith("Ventas.TXT"));

    messages.answer(TfwScriptedMessages::file("/tmp/elegido.txt"));
    report.Execute();
    EXPECT_TRUE(capture.opened);
    EXPECT_EQ(report.ExportFileSettings().FileName(), "/tmp/elegido.txt");
    EXPECT_EQ(report.OutputTargetName(), "/tmp/elegido.txt");
}

TEST(LineReportExecute, ReplaceQuestion)
{
    talvo::test::GiveReportsTheWindowsAsks();
    TfwScriptedMessages messages;
    messages.answer(TfwScriptedMessages::result(mrNo));
    EXPECT_FALSE(ConfirmReplaceFile("/tmp/a.txt"));
    messages.answer(TfwScriptedMessages::result(mrYes));
    EXPECT_TRUE(ConfirmReplaceFile("/tmp/a.txt"));
    EXPECT_EQ(messages.messages.at(0).text, QString::fromUtf8("/tmp/a.txt ya existe. ¿Desea reemplazarlo?"));
}

// --- cancelling -------------------------------------------------------------------

TEST(LineReportCancel, CancelAtRowFiftyLeavesNoEndBandsAndClosesTheOutput)
{
    CaptureOutput capture;
    QList<QStringList> data;
    for (int i = 0; i < 100; ++i)
        data.append({QString::number(i), "1"});
    EventRows rows(data);
    TLineReport report;
    rows.attach(report);
    report.AddColumn();
    // The total band is there so that its absence from the lines proves something: a cancelled run
    // must not print totals over part of the rows.
    TLineReportBand &total = report.AddBand();
    total.SetStyle(TLineBandStyle::bsSummaryEndReport);
    total.Caption = "TOTALES";
    report.OnFillColumns = [&](TCustomLineReport &r) {
        r.GetColumn(0)->SetValueAsString(rows.current().at(0));
        // Index 49 is the 50th row. Cancel takes effect after the row in hand, so that row is
        // still printed and there are 50 lines, 0 to 49.
        if (rows.index() == 49)
            r.Cancel();
    };
    capture.run(report);
    EXPECT_EQ(capture.lines.size(), 50);
    EXPECT_EQ(capture.lines.last(), "D|49");
    EXPECT_TRUE(capture.finished);
    EXPECT_FALSE(report.Generating());
}

// --- drill-down --------------------------------------------------------------------

TEST(LineReportDrillDown, KeysJoinedAndSplitTrimmed)
{
    TLineReport report;
    QVariant got;
    report.OnDrillDown = [&](TCustomLineReport &, TLineReportCol *, TLineReportBand *, const QVariant &v) { got = v; };
    // QChar(8) parts the values of a key. Two parts arrive as a list, a single one as a plain
    // value, and no key as an invalid QVariant; blanks around a value are cut.
    report.DrillDown(nullptr, nullptr, QString("  12 ") + QChar(8) + " B  ");
    ASSERT_EQ(got.typeId(), QMetaType::QVariantList);
    EXPECT_EQ(got.toList(), QVariantList({QVariant("12"), QVariant("B")}));
    report.DrillDown(nullptr, nullptr, " 7 ");
    EXPECT_EQ(got, QVariant("7"));
    report.DrillDown(nullptr, nullptr, QString());
    EXPECT_FALSE(got.isValid());
}

TEST(LineReportDrillDown, ScreenLinesCarryTheKeyOfTheirRow)
{
    SalesTable data({{"Norte", "ana", "10"}, {"Sur", "Luis", "2"}});
    TLineReport report;
    data.bindGrouped(report, true, false);
    report.DrillDownSettings.Enabled = true;
    report.DrillDownSettings.Fields = "Zona;Cliente";
    report.Bands(0).AllowDrillDown = true;
    ViewerDouble viewer(report);
    report.Execute();
    // Each key field adds its size and one place for the separator: Zona 10 + 1 and Cliente 10 +
    // 1, 22 in all.
    EXPECT_EQ(report.DrillDownSettings.DataSize, 10 + 1 + 10 + 1);
    QStringList keys;
    MemTable *t = report.LineTable();
    for (t->First(); !t->Eof(); t->Next())
        if (t->FieldByName("#LT")->AsInteger() != 1)
            keys << t->FieldByName("#DD")->AsString().replace(QChar(8), u'#');
    // For each zone: the heading, which has a key because AllowDrillDown is set on its band, then
    // the detail, then the footer without one. The last empty key is the grand total. A heading
    // takes the key of the first row of its group.
    EXPECT_EQ(keys, QStringList({"Norte#ana", "Norte#ana", "", "Sur#Luis", "Sur#Luis", "", ""}));
}

} // namespace

namespace {

TEST(LineReportRun, MemoryDataSetFieldsGiveTheirContentsTypes)
{
    TfwMemoryDataSet data;
    data.addFieldDef("Estado", FieldType::Smallint);
    data.addFieldDef("Alta", FieldType::DateTime);
    data.addFieldDef("Activo", FieldType::Boolean);
    data.addFieldDef("Peso", FieldType::Float);
    data.CreateTable();
    // Alta is left unset in the first record and prints as no text; Estado 5 lies past the end of
    // the list of three, hence "?5", and Peso 0 gives no text under "BWZ".
    data.Append();
    data.FieldByName("Estado")->setAsInteger(5);
    data.FieldByName("Activo")->setAsBoolean(true);
    data.FieldByName("Peso")->setAsFloat(0);
    data.Post();
    data.Append();
    data.FieldByName("Estado")->setAsInteger(1);
    data.FieldByName("Alta")->setAsDateTime(QDateTime(QDate(2026, 2, 1), QTime(8, 0)));
    data.FieldByName("Activo")->setAsBoolean(false);
    data.FieldByName("Peso")->setAsFloat(2.25);
    data.Post();
    // The dataset, the source and the report are declared in this order, so they are destroyed in
    // the reverse one and the report does not outlive the source it points to.
    talvo::dataset::DataSource source;
    source.setDataSet(&data);
    CaptureOutput capture;
    TLineReport report;
    report.SetDataSource(&source);
    TLineReportCol &state = report.AddColumn();
    // No contents type is given: the run takes it from the field, and the field name serves as
    // heading.
    state.SetFieldName("Estado");
    state.EnumList() = QStringList {"Alta", "Baja", "Anulada"};
    report.AddColumn().SetFieldName("Alta");
    report.Columns(1).SetDisplayFormat("dd/mm/yyyy");
    report.AddColumn().SetFieldName("Activo");
    TLineReportCol &weight = report.AddColumn();
    weight.SetFieldName("Peso");
    weight.SetDisplayFormat("BWZ");
    capture.run(report);
    EXPECT_EQ(capture.lines, QStringList({"D|?5||X|", "D|Baja|01-02-2026| |2,25"}));
    EXPECT_EQ(capture.heading, QStringList({"Estado|Alta|Activo|Peso"}));
    EXPECT_FALSE(data.Active()); // CloseDataSetAtEnd
}

} // namespace

namespace {

TEST(LineReportRun, ResetTotalsForEveryLevelAtTheStartThenPerBand)
{
    SalesTable data({{"Norte", "ana", "1"}, {"Sur", "ana", "2"}});
    CaptureOutput capture;
    TLineReport report;
    data.bindGrouped(report, true, false);
    QList<int> levels;
    // The event comes once per level before the first band and then with each band printed: 6 + 5
    // = 11 calls.
    report.OnResetTotals = [&](TCustomLineReport &, TLineSummaryLevel l) { levels << int(l); };
    capture.run(report);
    // 0..5 at the start; heading (0), footer (2), heading, footer, grand total (1).
    EXPECT_EQ(levels, QList<int>({0, 1, 2, 3, 4, 5, 0, 2, 0, 2, 1}));
}

TEST(LineReportDrillDown, AKeyFieldOfAnotherTypeWarnsAndTheRunGoesOn)
{
    talvo::test::GiveReportsTheWindowsAsks();
    TfwScriptedMessages messages;
    TfwMemoryDataSet data;
    data.addFieldDef("Peso", FieldType::Float);
    data.addFieldDef("Codigo", FieldType::Integer);
    data.CreateTable();
    data.Append();
    data.FieldByName("Peso")->setAsFloat(1.5);
    data.FieldByName("Codigo")->setAsInteger(42);
    data.Post();
    talvo::dataset::DataSource source;
    source.setDataSet(&data);
    TLineReport report;
    report.SetDataSource(&source);
    report.AddColumn().SetFieldName("Codigo");
    report.DrillDownSettings.Enabled = true;
    report.DrillDownSettings.Fields = "Peso;Codigo";
    ViewerDouble viewer(report);
    report.Execute();
    EXPECT_EQ(messages.texts(), QStringList({"Warning: Field Type Error for Drill Down"}));
    // Peso adds just the 1 of its separator, as a Float gives no size, and Codigo 12 with its own.
    // The value of Peso is still in the key, "1,5" with the decimal comma.
    EXPECT_EQ(report.DrillDownSettings.DataSize, 1 + 12);
    report.LineTable()->First();
    EXPECT_EQ(report.LineTable()->FieldByName("#DD")->AsString(), QString("1,5") + QChar(8) + "42");
}

} // namespace
