/*
 * Tests the dialogs that edit a line report's design, on a report built in memory for each test.
 * Load copies the report's lists and settings into the designer's pages, and WriteBack stores the
 * settings in the report. ModifyColumns asks a replaceable service for the new column list, so the
 * tests answer in place of the chooser window. The column properties dialog works on one column at
 * a time: ShowColumn fills the sheet and StoreColumn writes it back.
 */
#include "reports/ui/fwModLRepDsg.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabWidget>

#include "framework/data/fwDB.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "platform/core/MessageError.h"
#include "reports/ui/ReportsWindowServices.h"
#include "tests/reports/QueryReportFixture.h"

using namespace talvo;
using namespace talvo::reports;
using design::TChosenColumn;

namespace {

// The designer works on the report's lists: no server needed.
class LinesReportDesignTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_conn = std::make_unique<TfwConnection>();
        report = std::make_unique<talvo::reports::test::TqrVentasPrueba>(m_conn.get());
        report->DesignColumns()->Add("Codigo", "qr_ventas");
        report->DesignColumns()->Add("Importe", "qr_ventas");
        report->DesignColumns()->Add("Zona", "qr_ventas");
        // This column names a field the report does not have. It stays in the stored list, so
        // there are four columns although the designer shows three.
        report->DesignColumns()->Add("Borrado", "qr_ventas");
        report->Filters()->Add("qr_ventas", "Zona");
        report->GetOrder().Add("", "Anio");
    }
    void TearDown() override
    {
        // The service is global: a chooser left in place would also answer for later tests, and
        // one of them captures a local variable.
        ReportsWindowServices::Replace(&TReportsWindowServices::linesReportColumnChooser, nullptr, "test");
    }

    static QStringList items(QListWidget *list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }

    // Declared before the report, so it is destroyed after it; the report is built on this
    // connection.
    std::unique_ptr<TfwConnection> m_conn;
    std::unique_ptr<talvo::reports::test::TqrVentasPrueba> report;
};

} // namespace

TEST_F(LinesReportDesignTest, PagesListWhatTheReportOffersAndSettingsGoBack)
{
    TfwModuleLinesReportDesign designer;
    // Without a report the call is refused with an exception before a dialog could block the test.
    EXPECT_THROW(designer.Execute(nullptr), MessageError);
    QStringList tabs;
    for (int i = 0; i < designer.Pages()->count(); ++i)
        tabs << designer.Pages()->tabText(i);
    EXPECT_EQ(tabs,
        QStringList({"   Titulo   ", "  Columnas  ", "   Filtros   ", "   Orden   ", "  Agrupar  ", "  Impresora  "}));

    // A stored margin of -1 appears as 15 in the box, as checked below.
    report->MarginLeft = -1;
    report->Orientation = TfwPrinterOrientation::lpoLandscape;
    report->DesignTitle = QStringList({"Uno", "Dos"});
    designer.Load(report.get());
    // A field that no longer exists is not listed.
    EXPECT_EQ(items(designer.ColumnList()), QStringList({"Ventas.Código", "Ventas.Importe", "Ventas.Zona"}));
    EXPECT_EQ(items(designer.FilterList()), QStringList({"Ventas.Zona"}));
    EXPECT_EQ(items(designer.OrderList()), QStringList({"Año"}));
    EXPECT_EQ(designer.MarginBox()->value(), 15);
    // The box lists default, portrait and landscape as 0, 1 and 2.
    EXPECT_EQ(designer.OrientationBox()->currentIndex(), 2);
    EXPECT_EQ(designer.TitleMemo()->toPlainText(), "Uno\nDos");

    struct Case {
        int margin;
        int stored;
        int orientation;
        TfwPrinterOrientation result;
    };
    // The first case writes 15, which goes back as -1, the value that shows as 15. The second
    // writes 20, which is stored as it is. The report is not rebuilt in between, so the second
    // case also shows that new values replace the earlier ones.
    for (const Case &c :
        {Case {15, -1, 1, TfwPrinterOrientation::lpoPortrait}, Case {20, 20, 0, TfwPrinterOrientation::lpoDefault}}) {
        designer.MarginBox()->setValue(c.margin);
        designer.OrientationBox()->setCurrentIndex(c.orientation);
        designer.OblongBox()->setChecked(true);
        designer.ShowFiltersBox()->setChecked(false);
        designer.NewPageBox(2)->setChecked(true);
        // The final line break must not produce an extra blank title line.
        designer.TitleMemo()->setPlainText("Solo\n");
        designer.WriteBack();
        EXPECT_EQ(report->MarginLeft, c.stored);
        EXPECT_EQ(report->Orientation, c.result);
        EXPECT_TRUE(report->Oblong);
        EXPECT_FALSE(report->ShowFilters);
        EXPECT_TRUE(report->GroupByForceNewPage2);
        EXPECT_EQ(report->DesignTitle, QStringList({"Solo"}));
    }
}

TEST_F(LinesReportDesignTest, ChosenColumnsAreRebuiltAndCancellingChangesNothing)
{
    TfwModuleLinesReportDesign designer;
    designer.Load(report.get());
    // Set on "Importe" so that the end of the test can tell a column that kept its properties from
    // one created anew.
    report->DesignColumns()->GetItem(1)->Width = 140;
    QList<TChosenColumn> offered;
    ReportsWindowServices::Replace(
        &TReportsWindowServices::linesReportColumnChooser,
        [&](TfwQueryLineReport &, const QList<TChosenColumn> &current) -> std::optional<QList<TChosenColumn>> {
            offered = current;
            // No value means the chooser was cancelled, and the list has to stay as it was.
            return std::nullopt;
        },
        "test");
    designer.ModifyColumns();
    // The chooser receives the stored list with all four columns, including the one the designer
    // does not show.
    ASSERT_EQ(offered.size(), 4);
    EXPECT_EQ(report->DesignColumns()->Count(), 4);

    ReportsWindowServices::Replace(
        &TReportsWindowServices::linesReportColumnChooser,
        [](TfwQueryLineReport &, const QList<TChosenColumn> &) -> std::optional<QList<TChosenColumn>> {
            // A calculated column has no data set and shows as "Doble", without the "Ventas."
            // prefix. "Importe" was in the old list and is chosen again.
            return QList<TChosenColumn>(
                {{TChosenColumn::Calculated, "", "_Doble"}, {TChosenColumn::SourceField, "qr_ventas", "Importe"}});
        },
        "test");
    designer.ModifyColumns();
    EXPECT_EQ(items(designer.ColumnList()), QStringList({"Doble", "Ventas.Importe"}));
    // "Importe" keeps its width of 140 although the list was rebuilt around it.
    EXPECT_EQ(report->DesignColumns()->GetItem(1)->Width, 140);
}

TEST_F(LinesReportDesignTest, ColumnPropertiesOfferTotalsOnlyOnNumericColumns)
{
    TDlgCustomReportCols dialog;
    dialog.Fill(report.get());
    EXPECT_EQ(dialog.ColumnList()->count(), 4);
    EXPECT_EQ(dialog.ColumnList()->item(0)->text(), "Código");
    TfwDataSheet *sheet = dialog.Sheet();
    struct Case {
        int column;
        int choice;
        bool readOnly;
        bool total;
    };
    // Column 1 is the numeric "Importe": its total can be edited, and choice 2 turns it on as an
    // average. Column 2 is the text "Zona": the row is read-only, and even a choice set from code
    // leaves the column without a total.
    for (const Case &c : {Case {1, 2, false, true}, Case {2, 1, true, false}}) {
        dialog.ShowColumn(c.column);
        EXPECT_EQ(sheet->FindNode("Totalizar")->ReadOnly, c.readOnly);
        sheet->FindNode("Totalizar")->SetValue(c.choice);
        sheet->FindNode("Anchura")->SetValue(77);
        sheet->FindNode("TituloEtiqueta")->SetValue("Columna");
        sheet->FindNode("Color")->SetValue("clYellow");
        dialog.StoreColumn();
        TfwQueryReportCol *col = report->DesignColumns()->GetItem(c.column);
        EXPECT_EQ(col->Total, c.total);
        EXPECT_EQ(col->Width, 77);
        EXPECT_EQ(col->Title()->GetCaption(), "Columna");
        // TColor keeps red in the low byte, so yellow, with red and green full and no blue, is
        // 0x00FFFF.
        EXPECT_EQ(col->Color, TColor(0x00FFFF));
    }
    EXPECT_EQ(report->DesignColumns()->GetItem(1)->TotalOperation, TfwQueryReportTotalOperation::lptAverage);
    EXPECT_EQ(TDlgCustomReportCols::FormatSuggestions().size(), 13);
}
