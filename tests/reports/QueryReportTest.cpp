/*
 * Runs the sales listing against a real database and checks what comes out of it on screen, in a
 * PDF, as an open query, as a stored view and through the designer's helpers. A test names its
 * design columns, runs the report and then reads the engine's lines, the PDF text or the query.
 * The database is shared by the suite, while each test gets its own connection and report. Session
 * values, preview hooks, document settings and the trace live outside the fixture, so a test that
 * changes them has to put them back.
 */
#include "reports/fwQueryReport.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QPointer>
#include <QTemporaryDir>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwDebug.h"
#include "framework/data/fwSession.h"
#include "platform/core/FormatSettings.h"
#include "platform/dataset/core/MemTable.h"
#include "platform/pagedevice/PageDevice.h"
#include "reports/ReportEnginePrint.h"
#include "reports/ReportsServices.h"
#include "reports/ReportEngineWriters.h"
#include "tests/framework/data/SessionGuard.h"
#include "tests/reports/QueryReportFixture.h"
#include "tests/support/LineReportScreen.h"
#include "tests/support/PdfTools.h"
#include "tests/support/TestDatabase.h"

using namespace talvo;
using namespace talvo::reports;
using namespace talvo::reports::test;
using talvo::dataset::MemTable;

namespace {

using talvo::test::screenRows;
using talvo::test::ScreenViewer;

// The rows are created once for the suite, so a test that changed them would alter what the later
// ones expect.
class QueryReportTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_db = new talvo::test::TestDatabase(QStringLiteral("reports_queryreport"));
        createSales(*s_db);
    }
    static void TearDownTestSuite()
    {
        delete s_db;
        s_db = nullptr;
    }
    // The order matters: the session has to point at the test database and hold company 1 before
    // the connection opens and before the listing, which reads the session context in its
    // constructor, is created. The Spanish settings give the decimal commas of the expected texts,
    // such as "10,5".
    void SetUp() override
    {
        setFormatSettings(FormatSettings::spanish());
        talvo::test::PointSessionAt(*s_db);
        CurrentCompany = 1;
        CurrentUserName = QStringLiteral("PRUEBA");
        m_conn = std::make_unique<TfwConnection>();
        m_conn->Open();
        report = new TqrVentasPrueba(m_conn.get(), &m_owner);
        report->CompanyName = QStringLiteral("Empresa Uno");
    }
    // The report goes before the connection its data component was created with. The trace is
    // switched off here because this also runs after a failed ASSERT, which leaves the test body
    // early.
    void TearDown() override
    {
        fwTrace()->SetActive(false);
        delete report;
        m_conn.reset();
    }
    // Splits each name at its first dot: "qr_ventas.Codigo" has it at 9, giving the table
    // "qr_ventas" and the field "Codigo". A name without a dot, such as "_Doble", keeps its whole
    // text and gets an empty table. Columns are appended, so a second call extends the design
    // instead of replacing it.
    void design(const QStringList &columns)
    {
        for (const QString &c : columns) {
            const int dot = c.indexOf(u'.');
            // This list takes the field before the table, the reverse of SelectColumns, GroupBy
            // and GetOrder. Both are strings, so the compiler would not notice a swap.
            report->DesignColumns()->Add(c.mid(dot + 1), dot < 0 ? QString() : c.left(dot));
        }
    }

    static inline talvo::test::TestDatabase *s_db = nullptr;
    talvo::test::SessionGuard m_guard;
    std::unique_ptr<TfwConnection> m_conn;
    QObject m_owner;
    TqrVentasPrueba *report = nullptr;
};

} // namespace

TEST_F(QueryReportTest, ScreenRunShowsTheCompanysRowsWithEveryKindOfColumn)
{
    design({"qr_ventas.Codigo", "qr_ventas.Zona", "qr_ventas.Importe", "_Doble", "_Mitad", "Anio"});
    report->GetOrder().Add("qr_ventas", "Codigo");
    ScreenViewer viewer;
    report->Run();
    ASSERT_EQ(viewer.shown, 1);
    ASSERT_NE(report->LineReport(), nullptr);
    TLineReport &engine = *report->LineReport();
    // For V01 the amount 10.5 gives 21 in "_Doble", computed per line, and 5.25 in "_Mitad",
    // computed by the query. V04 is missing because FilterRecord refuses series B.
    EXPECT_EQ(screenRows(engine),
        QStringList({"V01|Norte|10,5|21|5,25|2026", "V02|Norte|20|40|10|2026", "V03|Norte|99|198|49,5|2026"}));
    // Every row of company 1 went through FilterRecord; series B was refused.
    EXPECT_EQ(report->filtered, QStringList({"V01", "V02", "V03", "V04"}));
    // A column with a table is named table, underscore, field; one without a table keeps its bare
    // name.
    EXPECT_EQ(engine.Columns(0).Name, "qr_ventas_Codigo");
    EXPECT_EQ(engine.Columns(3).Name, "_Doble");
    EXPECT_EQ(engine.Columns(0).Title().Caption(), "Código");
    EXPECT_EQ(engine.Columns(3).Title().Caption(), "_Doble"); // no caption of its own: its name
    EXPECT_EQ(engine.ReportTitle, "TALVO");
    EXPECT_EQ(engine.TitlesCount(), 0); // no company, user or summary lines on screen
    EXPECT_TRUE(engine.DrillDownSettings.Enabled);
    EXPECT_EQ(engine.DrillDownSettings.Fields.toLower(), "codigo;serie");
    // The engine hands over the key as one text with character 8 between the values. The report
    // splits it and drops the trailing blank, so "V02 " arrives in DoDrillDown as "V02".
    engine.DrillDown(nullptr, nullptr, QStringLiteral("V02 ") + QChar(8) + QStringLiteral("A"));
    ASSERT_EQ(report->drilled.size(), 1);
    EXPECT_EQ(report->drilled.at(0).toList(), QVariantList({"V02", "A"}));
    engine.SetViewing(false);
}

TEST_F(QueryReportTest, TheViewerRefreshesAtTheSameLineAndHandsBackItsColumnWidths)
{
    design({"qr_ventas.Codigo", "_Doble"});
    // QPointer turns null when its engine is destroyed, so an engine replaced by the refresh
    // cannot leave a dangling pointer in this list.
    QList<QPointer<TLineReport>> engines;
    QList<int> startRecNo;
    int closed = 0;
    QObject window;
    // The hooks refer to locals of this test, which is why the previous pair is kept and put back
    // on the last line.
    const TfwQueryReportPreviewHooks previous = ReportsServices::Replace(&TReportsServices::queryReportPreview,
        {[&](TfwQueryLineReport &, TLineReport &engine) -> QObject * {
             engine.SetViewing(true);
             engines << &engine;
             // Read while the preview opens, which proves that the starting record is set before
             // the hook is called and not afterwards.
             startRecNo << engine.ViewerRecNo;
             return &window;
         },
            [&](QObject *) {
                ++closed;
                engines.last()->SetViewing(false); // the preview lets go of its report
            }},
        "test");
    int changed = 0;
    report->OnDesignColumnsChanged = [&](TfwQueryLineReport &) { ++changed; };
    report->Run();
    ASSERT_EQ(engines.size(), 1);
    // Setting the width on the engine's column is only half the step; the notification carries it
    // to the design column and raises OnDesignColumnsChanged, once for the whole report.
    engines.last()->Columns(1).SetWidth(133);
    engines.last()->NotifyColumnWidthsChanged();
    EXPECT_EQ(report->DesignColumns()->GetItem(1)->Width, 133);
    EXPECT_EQ(changed, 1);

    // A refresh closes the open preview, runs the report again and opens a second engine. The
    // listing has only three rows, yet record 5 reaches the new engine as it was asked for.
    engines.last()->RequestRefresh(5, 2);
    EXPECT_EQ(closed, 1);
    ASSERT_EQ(engines.size(), 2);
    EXPECT_EQ(startRecNo.last(), 5);
    EXPECT_EQ(report->ViewerRowOffset, 2);
    ASSERT_NE(report->LineReport(), nullptr);
    // The report must point at the engine of the second run, not at the one just closed.
    EXPECT_EQ(report->LineReport(), engines.last().data());
    report->LineReport()->SetViewing(false);
    ReportsServices::Replace(&TReportsServices::queryReportPreview, previous, "test");
}

// One report is run twice with only the Total flag changed in between, so the second run also
// shows that bands are built anew from the current design.
TEST_F(QueryReportTest, TwoLevelViewWithATotalBuildsSummaryBandsAndNoneWithoutTotals)
{
    ScreenViewer viewer;
    design({"qr_ventas.Codigo", "qr_ventas.Importe"});
    report->GroupBy()->Add("qr_ventas", "Zona");
    report->GroupByShow()->Add("qr_ventas", "Zona");
    report->GroupBy2()->Add("qr_ventas", "Vendedor");
    report->GroupByShow2()->Add("qr_ventas", "Vendedor");
    report->GetOrder().Add("qr_ventas", "Zona");
    report->GetOrder().Add("qr_ventas", "Vendedor");
    // Switches off the row counts that the summary bands are checked for further down.
    report->ShowGroupCounts = false;

    struct Case {
        bool total;
        QStringList styles;
    };
    // Without a total there are just the two headings. With one, the bands are: 0 the Zona
    // heading, 1 its total, 2 the Vendedor heading, 3 its total, 4 the grand total. The indexes
    // used below rely on this order.
    for (const Case &c : {Case {false, {"G", "G"}}, Case {true, {"G", "S", "G", "S", "E"}}}) {
        SCOPED_TRACE(c.total);
        report->DesignColumns()->GetItem(1)->Total = c.total;
        report->Run();
        ASSERT_NE(report->LineReport(), nullptr);
        TLineReport &engine = *report->LineReport();
        QStringList styles;
        for (int i = 0; i < engine.BandsCount(); ++i) {
            const TLineBandStyle s = engine.Bands(i).Style();
            // "E" stands for any style other than group and summary; here that is the closing band
            // captioned "TOTALES".
            styles << (s == TLineBandStyle::bsGroup ? "G" : s == TLineBandStyle::bsSummary ? "S" : "E");
        }
        EXPECT_EQ(styles, c.styles);
        EXPECT_EQ(engine.Bands(0).GroupBy.toLower(), "zona");
        EXPECT_EQ(engine.Bands(0).MarginLinesTop, 1);
        EXPECT_EQ(engine.Bands(0).MarginLinesBottom, 1); // a second level follows
        EXPECT_TRUE(engine.Bands(0).Font().underline());
        if (c.total) {
            // The heading names its total band as footer, which ties bands 0 and 1 together.
            EXPECT_EQ(engine.Bands(0).FooterBand, engine.Bands(1).Name);
            EXPECT_EQ(engine.Bands(1).SummaryLevel, TLineSummaryLevel::sl1);
            EXPECT_EQ(engine.Bands(3).SummaryLevel, TLineSummaryLevel::sl2);
            EXPECT_EQ(engine.Bands(3).MarginLinesBottom, 1);
            // Both levels totalled: the first heading bold italic, its total bold.
            EXPECT_TRUE(engine.Bands(0).Font().bold());
            EXPECT_TRUE(engine.Bands(0).Font().italic());
            EXPECT_TRUE(engine.Bands(1).Font().bold());
            EXPECT_EQ(engine.Bands(4).Caption, "TOTALES");
            EXPECT_FALSE(engine.Bands(4).Font().bold());
            for (int i : {1, 3, 4})
                EXPECT_FALSE(engine.Bands(i).ShowCount);
            EXPECT_EQ(engine.Columns(1).Summary, TLineSummaryOperation::soSum);
            const QStringList rows = screenRows(engine);
            // 10.5 + 20 + 99 = 129.5. The 5 of V04 is left out because FilterRecord refuses that
            // row, and the 1000 belongs to company 2. The empty cell between caption and amount is
            // the Codigo column.
            EXPECT_TRUE(rows.contains("B:TOTALES||129,5")) << rows.join("\n").toStdString();
        } else {
            EXPECT_FALSE(engine.Bands(0).Font().bold());
        }
        // The same report runs again in the next round, so the viewing of this engine ends first.
        engine.SetViewing(false);
    }
}

// With this output the caller walks the query itself. All four rows of company 1 are counted, V04
// included, because the refusal in FilterRecord does not apply to the bare query.
TEST_F(QueryReportTest, OwnerOutputLeavesTheQueryOpenWithoutAnEngineReport)
{
    design({"qr_ventas.Codigo"});
    report->Output = TfwLineReportOutput::lroOwner;
    report->Run();
    EXPECT_EQ(report->LineReport(), nullptr);
    ASSERT_TRUE(report->Maker()->QueryData()->Active());
    int rows = 0;
    for (TfwQuery *q = report->Maker()->QueryData(); !q->Eof(); q->Next())
        ++rows;
    EXPECT_EQ(rows, 4);
}

TEST_F(QueryReportTest, PdfRunPrintsTheCompanyUserFilterAndOptionLines)
{
    QTemporaryDir dir;
    // Registers the writers before the PDF output is asked for.
    InstallLineReportWriters();
    TReportEngineDocumentSettings settings;
    // A fixed clock makes the printed date and time predictable: "17-12-2026 09:05".
    settings.clock = [] { return QDateTime(QDate(2026, 12, 17), QTime(9, 5)); };
    settings.openPdf = false;
    const TReportEngineDocumentSettings previous
        = ReportsServices::Replace(&TReportsServices::reportEngineDocuments, settings, "test");
    design({"qr_ventas.Codigo", "qr_ventas.Importe"});
    report->DesignTitle = QStringList({"Ventas por zona", "segunda línea"});
    report->Filters()->Add("qr_ventas", "Zona")->Expression = "Norte";
    report->Filters()->Add("qr_ventas", "Fecha")->Expression = "01-01-2026";
    // A filter without an expression restricts nothing; the filter line expected below goes from
    // Zona straight to Fecha.
    report->Filters()->Add("qr_ventas", "Vendedor");
    // The three options cover three ways of printing: a true boolean prints its caption alone, a
    // list prints caption and chosen text (items count from 0, so 1 is "Por zona"), and an integer
    // of 0 is left out.
    report->Options()->FindField("Detallado")->SetValue(true);
    report->Options()->FindField("Orden")->SetValue(1);
    report->Options()->FindField("Minimo")->SetValue(0);

    struct Case {
        bool showUser;
        QString userLine;
    };
    for (const Case &c : {Case {true, "PRUEBA"}, Case {false, QString()}}) {
        report->ShowUser = c.showUser;
        report->Output = TfwLineReportOutput::lroPDF;
        // The flag becomes 1 or 0 in the name, so each round writes and reads its own file and
        // cannot pass on the text of the other.
        report->ExportFileName = dir.filePath(QStringLiteral("ventas%1.pdf").arg(c.showUser));
        report->Run();
        const QString text = talvo::testsupport::pdfText(report->ExportFileName);
        EXPECT_TRUE(text.contains("1 - Empresa Uno")) << text.toStdString();
        EXPECT_TRUE(text.contains("17-12-2026 09:05")) << text.toStdString();
        EXPECT_TRUE(text.contains("Pág: 1")) << text.toStdString();
        // The user name is the one thing that differs between the rounds: it must be there with
        // ShowUser and absent without it.
        EXPECT_EQ(text.contains("PRUEBA"), c.showUser);
        EXPECT_TRUE(text.contains("Ventas por zona")) << text.toStdString();
        // The date was given as "01-01-2026" and is printed in its long form with the weekday, so
        // the line shows the interpreted value and not the typed text.
        EXPECT_TRUE(text.contains("Zona: Norte; Fecha: jueves, 01-enero-2026")) << text.toStdString();
        EXPECT_TRUE(text.contains("Detallado; Orden: Por zona")) << text.toStdString();
        EXPECT_FALSE(text.contains("Mínimo")) << text.toStdString();
        // Only V01 is both in zone Norte and dated 1 January 2026. V02 shares the zone but not the
        // date, so its absence shows that both filters reached the statement.
        EXPECT_TRUE(text.contains("V01")) << text.toStdString();
        EXPECT_FALSE(text.contains("V02")) << text.toStdString();
    }
    ReportsServices::Replace(&TReportsServices::reportEngineDocuments, previous, "test");
}

// A listing over the data of company 2, made while company 1 is open.
class TqrVentasDeLaDos : public TfwQueryLineReport {
public:
    // The company comes from the context handed to the data component, not from the session, and
    // members of the context other than Company keep their defaults. The key is Codigo alone,
    // which is enough for the single row of company 2.
    TqrVentasDeLaDos(TfwConnection *connection, QObject *owner)
        : TfwQueryLineReport(owner)
    {
        GetSources().Add(
            TfwDataComponent::Create<TdcQrVentas>(this, QStringLiteral("Ventas"), connection, {.Company = 2}));
        GetKeyCols().Add(QStringLiteral("qr_ventas"), QStringLiteral("Codigo"));
        DesignColumns()->Add(QStringLiteral("Zona"), QStringLiteral("qr_ventas"));
    }
};

TEST_F(QueryReportTest, AReportListsAndTitlesTheCompanyOfItsData)
{
    TqrVentasDeLaDos other(m_conn.get(), &m_owner);
    other.CompanyName = QStringLiteral("Empresa Dos");
    // The report answers with the company of its source while the session still holds company 1.
    EXPECT_EQ(other.Company(), 2);
    other.Output = TfwLineReportOutput::lroOwner;
    other.Run();
    TfwQuery *rows = other.Maker()->QueryData();
    ASSERT_TRUE(rows->Active());
    QStringList zones;
    for (; !rows->Eof(); rows->Next())
        zones << rows->FieldByName(QStringLiteral("Zona"))->AsString();
    // "Otra" occurs only in the row of company 2; any Norte or Sur here would come from company 1.
    EXPECT_EQ(zones, QStringList {QStringLiteral("Otra")});

    QTemporaryDir dir;
    InstallLineReportWriters();
    TReportEngineDocumentSettings settings;
    settings.openPdf = false;
    const TReportEngineDocumentSettings previous
        = ReportsServices::Replace(&TReportsServices::reportEngineDocuments, settings, "test");
    // The same report runs a second time with another output, this time to check the heading,
    // which must pair number 2 with its own company name.
    other.Output = TfwLineReportOutput::lroPDF;
    other.ExportFileName = dir.filePath(QStringLiteral("dos.pdf"));
    other.Run();
    const QString text = talvo::testsupport::pdfText(other.ExportFileName);
    EXPECT_TRUE(text.contains("2 - Empresa Dos")) << text.toStdString();
    ReportsServices::Replace(&TReportsServices::reportEngineDocuments, previous, "test");
    // Running a report over another company must not switch the company of the session.
    EXPECT_EQ(int(CurrentCompany), 1);
}

// Stored views are shared rows anyone may import: names the report does not
// offer stay out of the statement and out of the listing.
TEST_F(QueryReportTest, HostileNamesOfAStoredViewNeverReachTheServer)
{
    // One name that is no column of the table. It is put into columns, filters, groups and order,
    // with a table and, except in the filters, also without one, because the two forms are looked
    // up differently: as a source field or as a calculated or expression column.
    const QString evil = QStringLiteral("Codigo; DROP TABLE qr_ventas --");
    const QString text = QStringLiteral(
        "object TfwQueryLineReportStore\r\n"
        "  DesignColumns = <\r\n"
        "    item\r\n      FieldName = 'Codigo'\r\n      SourceTable = 'qr_ventas'\r\n    end\r\n"
        "    item\r\n      FieldName = '%1'\r\n      SourceTable = 'qr_ventas'\r\n    end\r\n"
        "    item\r\n      FieldName = '%1'\r\n    end>\r\n"
        "  Filters = <\r\n    item\r\n      Expression = 'x'\r\n      FieldName = '%1'\r\n"
        "      TableName = 'qr_ventas'\r\n    end>\r\n"
        "  GroupBy = <\r\n    item\r\n      FieldName = '%1'\r\n      TableName = 'qr_ventas'\r\n    end\r\n"
        "    item\r\n      FieldName = '%1'\r\n    end>\r\n"
        "  Order = <\r\n    item\r\n      TableName = 'qr_ventas'\r\n      FieldName = '%1'\r\n    end\r\n"
        "    item\r\n      FieldName = '%1'\r\n    end>\r\n"
        "end\r\n")
                             .arg(evil);
    TfwQueryLineReportStore store;
    // The flag true binds the report's lists for reading, before ReadText; the other direction,
    // before WriteText, uses false.
    report->BindStore(&store, true);
    store.ReadText(text);
    // Reading keeps the unknown names; they drop out only when the report runs. These counts also
    // prove that the text was parsed, without which the checks below would say nothing.
    ASSERT_EQ(report->DesignColumns()->Count(), 3);
    ASSERT_EQ(report->GetOrder().Count(), 2);

    fwTrace()->SetActive(true);
    ScreenViewer viewer;
    report->Run();
    const QStringList lines = fwTrace()->Lines();
    // An empty trace would let the loop below pass without having looked at a single statement.
    ASSERT_FALSE(lines.isEmpty());
    for (const QString &line : lines)
        EXPECT_FALSE(line.contains("DROP", Qt::CaseInsensitive)) << line.toStdString();
    ASSERT_NE(report->LineReport(), nullptr);
    // Only the column the report offers is listed.
    EXPECT_EQ(report->LineReport()->ColumnsCount(), 1);
    // The filter on the unknown name is dropped as well, so the three rows of series A are listed
    // as if there were no filter.
    EXPECT_EQ(screenRows(*report->LineReport()), QStringList({"V01", "V02", "V03"}));
    report->LineReport()->SetViewing(false);
}

// Fills the view with recognisable values, writes it, reads the text into a second report and
// writes that one again. Equal texts show that nothing is lost or reordered between the two.
TEST_F(QueryReportTest, StoredViewReadsBackIntoEqualListsInTheListedOrder)
{
    design({"qr_ventas.Codigo", "qr_ventas.Importe", "_Doble"});
    TfwQueryReportCol *importe = report->DesignColumns()->GetItem(1);
    importe->Total = true;
    importe->TotalOperation = TfwQueryReportTotalOperation::lptAverage;
    importe->Width = 90;
    importe->Title()->SetCaption("Euros");
    report->DesignTitle = QStringList({"Título", "Dos"});
    report->Filters()->Add("qr_ventas", "Zona")->Expression = "Norte";
    report->GroupBy()->Add("qr_ventas", "Zona");
    report->GroupByShow()->Add("qr_ventas", "Zona");
    report->GroupBy2()->Add("qr_ventas", "Vendedor");
    report->GetOrder().Add("qr_ventas", "Codigo", true);
    report->Orientation = TfwPrinterOrientation::lpoLandscape;
    report->Oblong = true;
    report->MarginLeft = 30;
    report->ShowFilters = false;
    QFont font("Arial", 10);
    font.setItalic(true);
    report->SetFont(font);

    TfwQueryLineReportStore store;
    report->BindStore(&store, false);
    const QString text = store.WriteText();
    // The published order of the store.
    int last = -1;
    // Each name has to start after the one before it. A missing name gives -1, which is never
    // greater than last, so it fails too, even in first place. The " =" in "GroupBy =" keeps it
    // from matching "GroupByShow" or "GroupBy2".
    for (const char *name : {"DesignColumns", "DesignFont.", "DesignTitle.Strings", "Filters", "GroupBy =",
             "GroupByShow =", "GroupBy2 =", "Order =", "Orientation", "Oblong =", "MarginLeft", "ShowFilters"}) {
        const int at = text.indexOf(QLatin1String(name));
        EXPECT_GT(at, last) << name << "\n" << text.toStdString();
        last = at;
    }

    // The copy starts without any design of its own, so whatever it writes back has come from the
    // text.
    TqrVentasPrueba copy(m_conn.get());
    TfwQueryLineReportStore readBack;
    copy.BindStore(&readBack, true);
    readBack.ReadText(text);
    TfwQueryLineReportStore again;
    copy.BindStore(&again, false);
    EXPECT_EQ(again.WriteText(), text);
    // Equal texts alone would not reveal a value that both writers leave out, so some values are
    // checked in the copy itself.
    EXPECT_EQ(copy.DesignColumns()->GetItem(1)->Title()->StoredCaption(), "Euros");
    EXPECT_EQ(copy.Orientation, TfwPrinterOrientation::lpoLandscape);
    EXPECT_EQ(copy.MarginLeft, 30);
    EXPECT_FALSE(copy.ShowFilters);
    EXPECT_TRUE(copy.DesignFont()->toQFont().italic());
    EXPECT_EQ(copy.Filters()->GetItem(0)->Expression, "Norte");
}

TEST_F(QueryReportTest, ACaptionEqualToTheFieldsLabelIsNotStored)
{
    design({"qr_ventas.Codigo", "_Doble"});
    // Ties the columns to their source fields; the comparison with the label "Código" below needs
    // it.
    report->DesignColumns()->BindSourceFields();
    TfwQueryReportCol *codigo = report->DesignColumns()->GetItem(0);
    codigo->Title()->SetCaption("Código");
    EXPECT_TRUE(codigo->Title()->StoredCaption().isEmpty());
    codigo->Title()->SetCaption("Nº");
    EXPECT_EQ(codigo->Title()->GetCaption(), "Nº");
    TfwQueryReportCol *doble = report->DesignColumns()->GetItem(1);
    // "_Doble" has no source field and so no label to compare with: a caption is stored here even
    // when it equals the column's own name.
    doble->Title()->SetCaption("_Doble");
    EXPECT_EQ(doble->Title()->StoredCaption(), "_Doble");
}

TEST_F(QueryReportTest, DesignerColumnRules)
{
    using design::TChosenColumn;
    // The design that RebuildDesignColumns starts from. Settings made on these columns must be
    // carried over wherever the same name is chosen again.
    design({"qr_ventas.Codigo", "qr_ventas.Importe"});
    TfwQueryReportCol *importe = report->DesignColumns()->GetItem(1);
    importe->Width = 123;
    importe->Format = "0.0";
    importe->Title()->SetStoredCaption("Euros");
    // A new BCD column starts with a total, so false tells a kept setting from a fresh default.
    importe->Total = false;
    // Reordered, one new BCD field (Importe was removed... and re-added as a
    // namesake), a calculated and an expression column, and an unknown name.
    design::RebuildDesignColumns(*report,
        {{TChosenColumn::Expression, "", "Anio"}, {TChosenColumn::SourceField, "qr_ventas", "Importe"},
            {TChosenColumn::Calculated, "", "_Doble"}, {TChosenColumn::SourceField, "qr_ventas", "Nada"},
            {TChosenColumn::SourceField, "qr_ventas", "Codigo"}});
    TfwQueryReportColumns *cols = report->DesignColumns();
    // Five names are chosen and four columns remain: "Nada" is no field of the table and is
    // skipped, while the others keep the chosen order.
    ASSERT_EQ(cols->Count(), 4);
    EXPECT_EQ(cols->GetItem(0)->FieldName, "Anio");
    EXPECT_EQ(cols->GetItem(0)->Width, 64);
    EXPECT_EQ(cols->GetItem(0)->Format, "#,##0;; ");
    EXPECT_EQ(cols->GetItem(0)->Alignment, TTextAlignment::taRightJustify);
    EXPECT_EQ(cols->GetItem(1)->Width, 123); // the namesake's settings survive
    EXPECT_EQ(cols->GetItem(1)->Format, "0.0");
    EXPECT_EQ(cols->GetItem(1)->Title()->StoredCaption(), "Euros");
    EXPECT_FALSE(cols->GetItem(1)->Total);
    EXPECT_TRUE(cols->GetItem(2)->Total); // a currency calculated column
    // The caption comes from the calculated column as the listing declares it. A column added
    // directly to the design, as in the screen test, does not get it.
    EXPECT_EQ(cols->GetItem(2)->Title()->StoredCaption(), "Doble");

    // A new BCD field gets a total and at least 64 pixels.
    report->DesignColumns()->clear();
    // After the clear there is no namesake to copy from, so the column gets its defaults. The list
    // was emptied, not replaced, which keeps cols valid.
    design::RebuildDesignColumns(*report, {{TChosenColumn::SourceField, "qr_ventas", "Importe"}});
    EXPECT_TRUE(cols->GetItem(0)->Total);
    EXPECT_GE(cols->GetItem(0)->Width, 64);

    // A stored -1 means the default margin, which is shown as 15. The way back maps 15 to -1, so a
    // margin entered as 15 is stored as the default, whereas 0 is a real margin.
    struct Margin {
        int stored, shown;
    };
    for (const Margin &m : {Margin {-1, 15}, Margin {0, 0}, Margin {30, 30}}) {
        EXPECT_EQ(design::MarginShown(m.stored), m.shown);
        EXPECT_EQ(design::MarginStored(m.shown), m.stored);
    }

    // Changing a group's fields shows the same fields.
    report->GroupByShow()->Add("qr_ventas", "Vendedor");
    report->GroupBy()->Add("qr_ventas", "Zona");
    report->GroupBy()->Add("qr_ventas", "Serie");
    // Vendedor, shown before, disappears: the shown fields are replaced by those of the group, in
    // the same order, and not added to.
    design::ResetShownFields(*report->GroupBy(), *report->GroupByShow());
    ASSERT_EQ(report->GroupByShow()->Count(), 2);
    EXPECT_EQ(report->GroupByShow()->GetItem(0)->FieldName, "Zona");
    EXPECT_EQ(report->GroupByShow()->GetItem(1)->FieldName, "Serie");

    // "Totalizar": a text column never keeps "Sumar" or "Promedio".
    design({"qr_ventas.Zona"});
    // The design now holds Importe at 0, left from the rebuild, and the added Zona at 1. Binding
    // tells the columns their field types, on which the refusal for text depends.
    cols->BindSourceFields();
    struct Total {
        int column, choice, shown;
        bool total;
    };
    // Choice 0 means no total. On the text column, 1 and 2 both fall back to 0; on Importe the
    // choices 2, 1 and 0 follow one another, so each also has to undo the one before.
    for (const Total &t : {Total {1, 1, 0, false}, Total {1, 2, 0, false}, Total {0, 2, 2, true}, Total {0, 1, 1, true},
             Total {0, 0, 0, false}}) {
        TfwQueryReportCol *c = cols->GetItem(t.column);
        design::SetTotalChoice(*c, t.choice);
        EXPECT_EQ(c->Total, t.total) << t.column << t.choice;
        EXPECT_EQ(design::TotalChoice(*c), t.shown) << t.column << t.choice;
    }
}
