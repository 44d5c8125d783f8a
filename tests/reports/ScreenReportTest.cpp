/*
 * Runs line reports to the screen, where lines and band texts are stored in memory tables that a
 * viewer shows and that Export and Print later replay without asking the data again. The tests
 * compare those tables, and the captured replays, with the expected lines. The last two tests
 * delete a window in the middle of a run, by an event the engine handles while it yields: losing
 * the progress window leaves the run going, losing the viewer cancels it.
 */
#include <QCoreApplication>
#include <QPointer>
#include <gtest/gtest.h>

#include "LineReportTestSupport.h"
#include "platform/dataset/core/Field.h"
#include "platform/dataset/core/MemTable.h"
#include "reports/ReportEngine.h"
#include "reports/ReportsServices.h"

using namespace talvo;
using namespace talvo::reports;
using namespace talvo::reports::test;
using talvo::dataset::MemTable;

namespace {

// The line table as text: kind, band text (from the band table) or values.
QStringList screenLines(TCustomLineReport &report)
{
    // Band rows hold only a number in #BT, so the texts are first gathered by #ID. The band table
    // is inactive when a report has no bands, and is then skipped.
    QHash<int, QString> bandTexts;
    if (MemTable *b = report.BandTable(); b->Active())
        for (b->First(); !b->Eof(); b->Next())
            bandTexts.insert(b->FieldByName("#ID")->AsInteger(), b->FieldByName("#Text")->AsString());
    QStringList out;
    MemTable *t = report.LineTable();
    for (t->First(); !t->Eof(); t->Next()) {
        const int kind = t->FieldByName("#LT")->AsInteger();
        QStringList parts {QString::number(kind)};
        // Kind 2 is a band row and gets its text as an extra part, so it has one part more than a
        // detail row (0) or a blank row (1) of the same report.
        if (kind == 2)
            parts << bandTexts.value(t->FieldByName("#BT")->AsInteger());
        for (int i = 0; i < report.ColumnCount(); ++i) {
            talvo::dataset::Field *f = t->FieldByName(report.GetColumn(i)->LineFieldName);
            // The tilde tells a null field from one holding an empty string.
            parts << (f->IsNull() ? QString("~") : f->AsString());
        }
        out << parts.join(u'|');
    }
    return out;
}

TEST(ScreenReport, LinesAndBandsGoToTheTablesAndTheViewerIsTold)
{
    SalesTable data({{"Norte", "ana", "10"}, {"Sur", "Luis", "2"}});
    TLineReport report;
    data.bindGrouped(report, true, false);
    // Declared after the report it refers to, so it is destroyed first.
    ViewerDouble viewer(report);
    report.Execute();
    EXPECT_TRUE(report.Viewing());
    EXPECT_FALSE(report.Generating());
    EXPECT_EQ(screenLines(report),
        QStringList({
            "2|Norte|~|~|~",
            "0|Norte|ana|10",
            "2|        Norte (1)  ..................................................|~|~|10",
            "2|Sur|~|~|~",
            "0|Sur|Luis|2",
            "2|        Sur (1)  ..................................................|~|~|2",
            "2|TOTALES (2)|~|~|12",
            "1|~|~|~",
        }));
    // Delivers the events still queued for the viewer before its messages are read.
    QCoreApplication::processEvents();
    // Fewer than 31 lines: the viewer is told at the end; the run's end is -1.
    ASSERT_FALSE(viewer.messages.isEmpty());
    EXPECT_TRUE(viewer.messages.contains("Ready"));
    EXPECT_EQ(viewer.messages.last(), "P-1");
    EXPECT_EQ(report.FindLineField("nada"), nullptr);
}

// Luis gets two summaries because the inner group starts again when the region changes. The sums
// still cover the detail rows left out: 10 + 1 = 11 for Norte, plus 2 for Sur makes 13, and the
// numbers in brackets count records.
TEST(ScreenReport, TotalsOnlyKeepsOnlySummaryAndBlankRows)
{
    SalesTable data({{"Norte", "ana", "10"}, {"Norte", "Luis", "1"}, {"Sur", "Luis", "2"}});
    TLineReport report;
    data.bindGrouped(report, true);
    report.TotalsOnly = true;
    ViewerDouble viewer(report);
    report.Execute();
    EXPECT_EQ(screenLines(report),
        QStringList({
            "2|              ana (1)  ....................|~|~|10",
            "2|              Luis (1)  ....................|~|~|1",
            "2|        Norte (2)  ..................................................|~|~|11",
            "1|~|~|~",
            "2|              Luis (1)  ....................|~|~|2",
            "2|        Sur (1)  ..................................................|~|~|2",
            "1|~|~|~",
            "2|TOTALES (3)|~|~|13",
            "1|~|~|~",
            "1|~|~|~",
        }));
}

TEST(ScreenReport, LongBandTextsAreCutAndReportsWithoutBandsHaveNoBandTable)
{
    {
        SalesTable data({{"Norte", "ana", "10"}});
        TLineReport report;
        data.bindGrouped(report, false, false);
        // The handler puts 200 characters in place of the band's text; the table keeps the first
        // 132.
        report.Bands(0).OnFillBand = [](TLineReportBand &, QString &text) { text = QString(200, u'x'); };
        ViewerDouble viewer(report);
        report.Execute();
        ASSERT_TRUE(report.BandTable()->Active());
        report.BandTable()->First();
        EXPECT_EQ(report.BandTable()->FieldByName("#Text")->AsString(), QString(132, u'x'));
    }
    {
        EventRows rows(QList<QStringList> {{"a"}, {"b"}});
        TLineReport report;
        rows.attach(report);
        TLineReportCol &c = report.AddColumn();
        c.SetDataSize(5);
        c.Name = "Letra";
        report.OnFillColumns = [&](TCustomLineReport &r) { r.GetColumn(0)->SetValueAsString(rows.current().at(0)); };
        ViewerDouble viewer(report);
        report.Execute();
        EXPECT_FALSE(report.BandTable()->Active());
        EXPECT_EQ(screenLines(report), QStringList({"0|a", "0|b", "1|~"}));
        // screenLines has left the line table at its end, so the view is opened and put on its
        // first row before a value is read through it.
        report.LineView()->Open();
        report.LineView()->First();
        // The column was named "Letra": the lookup ignores case.
        ASSERT_NE(report.FindLineField("LETRA"), nullptr);
        EXPECT_EQ(report.FindLineField("LETRA")->AsString(), "a");
    }
}

TEST(ScreenReport, ReplayToTextGivesTheLinesOfTheDirectExport)
{
    const QList<QStringList> rows = {{"Norte", "ana", "10"}, {"Norte", "ana", "5.5"}, {"Norte", "Luis", "1"},
        {"Sur", "Luis", "2"}, {"Sur", "Pepe", "-3"}};
    // Lines of an export made straight from the data, kept as the reference for the replay. The
    // block ends the first capture before the second one is set up.
    QStringList direct;
    {
        SalesTable data(rows);
        CaptureOutput capture;
        TLineReport report;
        data.bindGrouped(report, true);
        report.Bands(2).MarginLinesBottom = 1;
        capture.run(report);
        direct = capture.lines;
    }
    SalesTable data(rows);
    TLineReport report;
    data.bindGrouped(report, true);
    // Must match the setting of the direct run, or the two lists would differ in their blank
    // lines.
    report.Bands(2).MarginLinesBottom = 1;
    int events = 0;
    ViewerDouble viewer(report);
    report.Execute();
    // Both handlers are set only after Execute, so the counter can rise only if the replay itself
    // fires them.
    report.OnFillColumns = [&](TCustomLineReport &) { ++events; };
    report.Bands(0).OnFillBand = [&](TLineReportBand &, QString &) { ++events; };
    CaptureOutput capture;
    EXPECT_TRUE(report.Export());
    EXPECT_EQ(capture.lines, direct);
    EXPECT_EQ(events, 0); // a replay fires no events
    // Exporting a viewed report doesn't change its own output kind; it still counts as a screen
    // report.
    EXPECT_EQ(report.Output(), TLineReportOutput::roScreen);
    EXPECT_TRUE(capture.finished);
    // Replayed any number of times.
    capture.lines.clear();
    EXPECT_TRUE(report.Export());
    EXPECT_EQ(capture.lines, direct);
}

TEST(ScreenReport, ReplayLeavesNullValuesEmptyAndPrintNeedsAViewedReport)
{
    EventRows rows(QList<QStringList> {{"a", "1"}, {"b", ""}});
    TLineReport report;
    rows.attach(report);
    report.AddColumn().SetDataSize(3);
    TLineReportCol &n = report.AddColumn();
    n.SetContentsType(TLineContentsType::ctInteger);
    report.OnFillColumns = [&](TCustomLineReport &r) {
        r.GetColumn(0)->SetValueAsString(rows.current().at(0));
        // For "b" the second column is left unset. The replay gives "D|b|", so the row shows
        // neither a 0 nor the 1 of the row before.
        if (!rows.current().at(1).isEmpty())
            r.GetColumn(1)->SetValueAsInteger(rows.current().at(1).toInt());
    };
    auto viewer = std::make_unique<ViewerDouble>(report);
    report.Execute();
    CaptureOutput capture;
    // Takes the printer output while the other capture takes the export, so each call is checked
    // on its own list.
    CaptureOutput printer(TLineReportOutput::roPrinter);
    EXPECT_TRUE(report.Export());
    EXPECT_EQ(capture.lines, QStringList({"D|a|1", "D|b|"}));
    EXPECT_TRUE(report.Print());
    EXPECT_EQ(printer.lines, capture.lines);

    viewer.reset(); // the viewer lets go: the tables are emptied
    EXPECT_FALSE(report.Viewing());
    EXPECT_FALSE(report.LineTable()->Active());
    // Emptied first, so that the last check proves the refused Print wrote nothing.
    printer.lines.clear();
    EXPECT_FALSE(report.Print());
    EXPECT_TRUE(printer.lines.isEmpty());
}

// Deletes an object when its event arrives, as a user closing a window
// while the engine lets window messages run.
class Closer final : public QObject {
public:
    // Becomes null if the object is destroyed by someone else first, and deleting null does
    // nothing.
    QPointer<QObject> target;
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::User) {
            delete target.data();
            return true;
        }
        return QObject::event(e);
    }
};

class ProgressDouble final : public QObject {
public:
    int progressEvents = 0;
    bool event(QEvent *e) override
    {
        if (e->type() == TLineReportEvent::eventType()) {
            ++progressEvents;
            return true;
        }
        return QObject::event(e);
    }
};

TEST(ScreenReport, AProgressWindowClosedDuringAYieldIsNotTouchedAgain)
{
    QPointer<ProgressDouble> window;
    int closes = 0;
    // The first hook creates the window and the second closes it. Both capture locals of this test
    // by reference, so they must not stay installed after it ends.
    const auto previous = ReportsServices::Replace(&TReportsServices::lineReportProgress,
        {[&](TCustomLineReport &) -> QObject * {
             window = new ProgressDouble;
             return window;
         },
            [&](QObject *w) {
                ++closes;
                delete w;
            }},
        "test");
    // Puts the earlier hooks back on leaving the test, also when an assertion returns early. Being
    // declared after window and closes, it runs before they are destroyed.
    struct Restore {
        TLineReportProgressWindows hooks;
        ~Restore() { ReportsServices::Replace(&TReportsServices::lineReportProgress, hooks, "test"); }
    } restore {previous};

    // The capture writer shows the window the way the file writers do.
    class ShowingCapture final : public CaptureOutput::Writer {
    public:
        using CaptureOutput::Writer::Writer;
        bool Open() override
        {
            Report().ShowProgressWindow();
            return CaptureOutput::Writer::Open();
        }
    };
    CaptureOutput capture;
    // Set after the capture is built, so that this writer is the one used for exports; it still
    // stores its lines in the same capture.
    SetLineReportWriterFactory(TLineReportOutput::roExport,
        [&](TCustomLineReport &r) { return std::make_unique<ShowingCapture>(r, capture); });

    QList<QStringList> data;
    for (int i = 0; i < 40; ++i)
        data.append({QString::number(i)});
    EventRows rows(data);
    TLineReport report;
    rows.attach(report);
    report.AddColumn();
    Closer closer;
    report.OnFillColumns = [&](TCustomLineReport &r) {
        r.GetColumn(0)->SetValueAsString(rows.current().at(0));
        if (rows.index() == 10) {
            // The target is taken here because the window exists only once the writer has been
            // opened. postEvent just queues the event, so the window is deleted later, when the
            // engine lets events run, and not inside this handler.
            closer.target = window.data();
            QCoreApplication::postEvent(&closer, new QEvent(QEvent::User));
        }
    };
    capture.run(report);
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(closes, 0); // nothing left to close
    // The window goes away at about row 10 of 40, yet the other rows still arrive: closing it is
    // no cancellation.
    EXPECT_EQ(capture.lines.size(), 40);
    EXPECT_TRUE(capture.finished);
    EXPECT_EQ(report.ProgressControl(), nullptr);

    // Left open, the window is closed at the end of the run.
    TLineReport second;
    EventRows rows2(data);
    rows2.attach(second);
    second.AddColumn();
    capture.run(second);
    EXPECT_EQ(closes, 1);
}

TEST(ScreenReport, AViewerClosedDuringTheRunCancelsIt)
{
    QList<QStringList> data;
    for (int i = 0; i < 60; ++i)
        data.append({QString::number(i)});
    EventRows rows(data);
    TLineReport report;
    rows.attach(report);
    report.AddColumn().SetDataSize(3);
    TLineReportBand &total = report.AddBand();
    total.SetStyle(TLineBandStyle::bsSummaryEndReport);
    total.Caption = "TOTALES";
    // Allocated with new because the Closer deletes it during the run; a local object would be
    // destroyed twice.
    auto *viewer = new ViewerDouble(report);
    Closer closer;
    int afterGenerate = 0;
    report.AfterGenerateEvent = [&](TCustomLineReport &) { ++afterGenerate; };
    report.OnFillColumns = [&](TCustomLineReport &r) {
        r.GetColumn(0)->SetValueAsString(rows.current().at(0));
        if (rows.index() == 20) {
            closer.target = viewer;
            QCoreApplication::postEvent(&closer, new QEvent(QEvent::User));
        }
    };
    report.Execute();
    EXPECT_TRUE(report.Cancelled());
    EXPECT_FALSE(report.Generating());
    EXPECT_FALSE(report.Viewing());
    // The closing event of the run fires once even when the run is cancelled.
    EXPECT_EQ(afterGenerate, 1);
    // The last of the 60 rows has index 59, so a lower index shows that reading stopped early. The
    // viewer is deleted some time after row 20, whenever the engine next yields, so no exact row
    // is expected.
    EXPECT_LT(rows.index(), 59);
}

} // namespace
