/*
 * Runs exports over generated sales rows and looks at the progress window from inside the report's
 * own callbacks, while the run is still going on. The callbacks copy what they see into locals, or
 * act on the window by cancelling or closing it, and the main checks follow once the run has
 * returned. One test drives a window directly, without a run. The fixture shows and activates a
 * main window first, so the tests can see it disabled during a run and enabled again afterwards.
 */
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QStringDecoder>
#include <QWidget>

#include <gtest/gtest.h>

#include "../ExportTestSupport.h"
#include "platform/core/FormatSettings.h"
#include "reports/ui/ReportEngineProgressForm.h"

using namespace talvo;
using namespace talvo::reports;
using namespace talvo::reports::exporttest;

namespace {

// Returns the first progress window that is on screen. Hidden ones are passed over, so nullptr
// means that none is visible, not that none exists.
TfrmReportEngineReportProgress *progressWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *p = qobject_cast<TfrmReportEngineReportProgress *>(w); p && p->isVisible())
            return p;
    return nullptr;
}

// A file that can't be opened gives an empty string, which also passes a check that some text is
// absent. Pair such checks with one for text that must be there.
QString fileText(const QString &name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? QStringDecoder("windows-1252").decode(f.readAll()) : QString();
}

// Clients count from 1, so "Cliente 49" is the 49th row. The first count / 2 rows are Norte and
// the rest Sur: with 5 rows, 1 and 2 are Norte and 3 to 5 Sur.
QList<SaleRow> manySales(int count)
{
    QList<SaleRow> rows;
    for (int i = 1; i <= count; ++i)
        rows.append({i <= count / 2 ? QStringLiteral("Norte") : QStringLiteral("Sur"),
            QStringLiteral("Cliente %1").arg(i), i, QStringLiteral("1"), QDate(2026, 1, 1), 1.0, false});
    return rows;
}

class ProgressWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setFormatSettings(FormatSettings::spanish());
        InstallReportEngineWindows();
        main.setWindowTitle(QStringLiteral("TALVO sql"));
        main.show();
        main.activateWindow();
        // Activation arrives through events, so they are handled here, before a test starts to
        // compare the active window with main.
        QApplication::processEvents();
    }
    QWidget main;
};

TEST_F(ProgressWindowTest, ShowsWhatIsExportedAndWhere)
{
    SalesListing sales(manySales(10));
    TLineReport report;
    sales.bind(report, false);
    QString caption, title, target, position;
    // Starts as true, so the check for a disabled main window fails if the callback never gets to
    // look.
    bool mainEnabled = true;
    int rows = 0;
    report.OnFillColumns = [&](TCustomLineReport &) {
        if (++rows != 5)
            return;
        TfrmReportEngineReportProgress *window = progressWindow();
        // A failed fatal assertion leaves just this lambda. The run goes on, and the strings stay
        // empty for the comparisons after it to fail on.
        ASSERT_NE(window, nullptr);
        caption = window->windowTitle();
        title = window->ReportTitleLabel->text();
        target = window->OutputFileLabel->text();
        position = window->PostionLabel->text();
        mainEnabled = main.isEnabled();
        EXPECT_EQ(window->CancelButton->text(), QStringLiteral("Cancelar"));
    };
    const QString file = sales.run(report, TLineReportOutput::roExport, QStringLiteral("ventas.txt"));
    EXPECT_EQ(caption, QStringLiteral("Exportando..."));
    EXPECT_EQ(title, QStringLiteral("Exportando \"Ventas\" en:"));
    EXPECT_EQ(target, file);
    EXPECT_EQ(position, QStringLiteral("Línea:"));
    EXPECT_FALSE(mainEnabled); // a task window disables the others
    EXPECT_TRUE(main.isEnabled());
    EXPECT_EQ(progressWindow(), nullptr);
}

TEST_F(ProgressWindowTest, ProgressShowsPositiveValuesOnlyAndPrintingTexts)
{
    TfrmReportEngineReportProgress window;
    EXPECT_EQ(window.CurrentPositionLabel->text(), QStringLiteral("1"));
    // 0 and -1 must leave the 7 in place, and 12 then shows that the label still takes new values.
    for (const auto &[value, shown] : {std::pair {7, "7"}, {0, "7"}, {-1, "7"}, {12, "12"}}) {
        QApplication::sendEvent(&window, new TLineReportEvent(TLineReportEvent::Progress, value));
        EXPECT_EQ(window.CurrentPositionLabel->text(), QString::fromUtf8(shown)) << value;
    }
    // No report has been set yet, so the target falls back to the unknown destination text.
    window.FormShow();
    EXPECT_EQ(window.OutputFileLabel->text(), QStringLiteral("<Destino Desconocido>"));

    TLineReport report;
    report.ReportTitle = QStringLiteral("Diario");
    report.SetOutput(TLineReportOutput::roPDF);
    window.SetReport(&report);
    // Shown again because the report was set after the first call. With PDF output the texts speak
    // of printing and pages, where the export above speaks of exporting and lines.
    window.FormShow();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Imprimiendo..."));
    EXPECT_EQ(window.ReportTitleLabel->text(), QStringLiteral("Imprimiendo \"Diario\" en:"));
    EXPECT_EQ(window.OutputFileLabel->text(), report.OutputTargetName());
    EXPECT_EQ(window.PostionLabel->text(), QStringLiteral("Página:"));
}

TEST_F(ProgressWindowTest, CancelAtRowFiftyLeavesNoEndBandsAndClosesTheFile)
{
    SalesListing sales(manySales(200));
    TLineReport report;
    sales.bind(report, true);
    int rows = 0;
    report.OnDataFilter = [&](TCustomLineReport &, bool &) {
        // Norte holds rows 1 to 100, so row 50 falls inside the first group. Neither the zone's
        // closing band nor the grand total may then reach the file.
        if (++rows == 50) {
            TfrmReportEngineReportProgress *window = progressWindow();
            ASSERT_NE(window, nullptr);
            window->CancelButton->click();
        }
    };
    const QString file = sales.run(report, TLineReportOutput::roExport, QStringLiteral("cancelado.txt"));
    EXPECT_FALSE(report.Generating());
    // One more row may pass the filter after the click before the run stops.
    EXPECT_LE(rows, 51);
    const QString text = fileText(file);
    EXPECT_TRUE(text.contains(QStringLiteral("Cliente 49\t")));
    EXPECT_FALSE(text.contains(QStringLiteral("Cliente 60\t")));
    EXPECT_FALSE(text.contains(QStringLiteral("TOTALES")));
    EXPECT_FALSE(text.contains(QStringLiteral("Norte (")));
    // Closed: the last line is complete and the file can be replaced.
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n")));
    EXPECT_TRUE(QFile::remove(file));
    EXPECT_EQ(progressWindow(), nullptr);
    EXPECT_TRUE(main.isEnabled());
    EXPECT_EQ(QApplication::activeWindow(), &main);
}

TEST_F(ProgressWindowTest, WindowClosedDuringAYieldIsLeftAlone)
{
    SalesListing sales(manySales(200));
    TLineReport report;
    sales.bind(report, true);
    // A QPointer turns null when its window is destroyed, which lets the test check the deletion
    // without touching a dead object.
    QPointer<TfrmReportEngineReportProgress> closed;
    int rows = 0;
    report.OnDataFilter = [&](TCustomLineReport &, bool &) {
        if (++rows != 30)
            return;
        closed = progressWindow();
        ASSERT_TRUE(closed);
        closed->close(); // the user closes it
        // A deletion posted by the close would otherwise wait for a later turn of the event loop.
        // Sending it here makes the window disappear in the middle of the run, at row 30 of 200.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    const QString file = sales.run(report, TLineReportOutput::roExport, QStringLiteral("cerrado.txt"));
    EXPECT_TRUE(closed.isNull());
    // The report must have let go of its pointer as well, because it went on working after the
    // window was gone.
    EXPECT_EQ(report.ProgressControl(), nullptr);
    // The run went on to its end.
    const QString text = fileText(file);
    EXPECT_TRUE(text.contains(QStringLiteral("Cliente 200\t")));
    EXPECT_TRUE(text.contains(QStringLiteral("TOTALES (200)")));
    EXPECT_TRUE(main.isEnabled());
}

} // namespace
