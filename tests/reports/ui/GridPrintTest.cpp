/*
 * Prints a grid panel through the line report engine and compares the headings and lines that
 * reach a capturing output, so no printer is needed. A memory table feeds the panel, whose print
 * filter drops one row. Session values and services are global: the test saves them, replaces them
 * for the print, and puts them back before the first check, so that a failed ASSERT cannot leave
 * them changed.
 */
#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

#include "../LineReportTestSupport.h"
#include "framework/data/fwSession.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/util/fwServices.h"
#include "platform/core/FormatSettings.h"
#include "reports/ReportsServices.h"
#include "reports/ui/ReportEngineGrid.h"

using namespace talvo;
using namespace talvo::reports;
using namespace talvo::reports::test;

namespace {

TEST(GridPrint, TheGridPrintsThroughTheRegisteredEngine)
{
    // The expected amounts depend on these settings: 1234.5 prints as "1.234,50".
    setFormatSettings(FormatSettings::spanish());
    const TfwSessionValues saved = Session().Values();
    Session().EditValues("test").CurrentCompany = 7;
    Session().EditValues("test").CurrentCompanyName = QStringLiteral("Talleres Ruiz");
    dataset::MemTable table;
    table.addFieldDef("Codigo", dataset::FieldType::Integer);
    table.addFieldDef("Nombre", dataset::FieldType::String, 20);
    table.addFieldDef("Saldo", dataset::FieldType::Currency);
    table.CreateTable();
    const QList<std::tuple<int, QString, QString>> rows
        = {{1, "Álvaro", "1234.5"}, {2, "beatriz", "0"}, {3, "Carmen", "-7"}};
    for (const auto &[code, name, balance] : rows) {
        table.Append();
        table.FieldByName("Codigo")->setAsInteger(code);
        table.FieldByName("Nombre")->setAsString(name);
        table.FieldByName("Saldo")->setAsCurrency(Currency::parse(balance));
        table.Post();
    }
    dataset::DataSource source;
    source.setDataSet(&table);
    QWidget host;
    host.setWindowTitle(QStringLiteral("Listado de clientes"));
    auto *panel = new TfwGridPanel(&host);
    panel->CreateGrid();
    panel->SetDataSource(&source);
    ApplyDefaultColumns(QString(), panel->Grid());
    // Returning true keeps a row. Code 2 is rejected, so the output goes from 1 to 3.
    panel->OnPrintFilter = [](dataset::DataSet &ds) { return ds.FieldByName("Codigo")->AsInteger() != 2; };

    // The factory is emptied first, so the one used for printing is the one InstallGridLineReport
    // puts in.
    const TfwGridReportFactory previous = ReplaceService(&TfwServices::gridReportFactory, {}, "gridReportFactory");
    InstallGridLineReport();
    CaptureOutput printer(TLineReportOutput::roPrinter);
    int setups = 0;
    const TLineReportPrinterSetup previousSetup = ReportsServices::Replace(
        &TReportsServices::lineReportPrinterSetup,
        [&](TCustomLineReport &) {
            // Stands in for the printer dialog; true lets the print go on.
            ++setups;
            return true;
        },
        "test");
    panel->PrintGrid();
    ReportsServices::Replace(&TReportsServices::lineReportPrinterSetup, previousSetup, "test");
    ReplaceService(&TfwServices::gridReportFactory, previous, "gridReportFactory");
    Session().SetValues(saved);

    EXPECT_EQ(setups, 1); // the printer dialog is asked for
    EXPECT_EQ(printer.heading, QStringList({"7 - Talleres Ruiz", "Listado de clientes", "Código|Nombre|Saldo"}));
    EXPECT_EQ(printer.lines, QStringList({"D|1|Álvaro|1.234,50", "D|3|Carmen|-7,00"}));
    EXPECT_TRUE(printer.finished);
    EXPECT_TRUE(table.Active()); // the grid's rows stay open
    // The panel still holds its report after printing, so the titles can be examined. The first
    // title carries date and page number, the second has no date.
    auto *report = dynamic_cast<TGridLineReport *>(panel->PrintReport());
    ASSERT_NE(report, nullptr);
    EXPECT_TRUE(report->Report().Titles(0).PrintDate);
    EXPECT_TRUE(report->Report().Titles(0).PrintPageNumber);
    EXPECT_FALSE(report->Report().Titles(1).PrintDate);
}

} // namespace
