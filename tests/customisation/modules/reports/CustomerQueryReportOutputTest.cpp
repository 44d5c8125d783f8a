// Customer SQL reports run on PostgreSQL to the screen: the bands of two
// groups with and without totals, the totals of the fixture, the drill-down
// entries' slices of a line's key values, the column widths and the user's
// values in _ModulesUser.
#include <gtest/gtest.h>

#include <QPointer>
#include <QVariantList>

#include "customisation/host/CustomisationServices.h"
#include "customisation/modules/kvCustomerModules.h"
#include "customisation/modules/kvCustomerModulesXML.h"
#include "customisation/modules/kvCustomerQueryLineReport.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwDBQuery.h"
#include "framework/forms/core/fwUserStore.h"
#include "framework/util/fwException.h"
#include "framework/util/fwModuleOpener.h"
#include "framework/util/fwUtilsDates.h"
#include "platform/core/FormatDateTime.h"
#include "reports/ReportEngineWriters.h"
#include "platform/dataset/core/Field.h"
#include "platform/dataset/core/MemTable.h"
#include "reports/ReportEngine.h"
#include "shell/core/SessionState.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/CustomerModuleBuilders.h"
#include "tests/support/FixtureTables.h"
#include "tests/support/LineReportScreen.h"
#include "tests/support/PdfTools.h"
#include "tests/support/Workbook.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QSettings>
#include <QSqlQuery>
#include <QTemporaryDir>

using namespace talvo;

namespace {

using reports::TLineBandStyle;
using reports::TLineSummaryLevel;

// The preview of the runs: attaches to the engine as the viewer would.
struct RecordingPreview {
    // Puts two hooks in place of the real preview for as long as the object lives. Both capture
    // `this`, so it must stay where it was made, and it has to exist before Run().
    RecordingPreview()
    {
        // Replace() returns the hooks it removes. They are kept for the destructor, since
        // otherwise later tests would call lambdas of an object that is gone.
        m_previous = CustomisationServices::Replace(&TCustomisationServices::customerReportPreview,
            {[this](TkvCustomerQueryLineReport &, reports::TLineReport &engine) {
                 // While the engine counts as being viewed, its run stays open, and that is what
                 // lets a test read bands and lines after Run() returns. Setting it to false ends
                 // the run and closes the query.
                 engine.SetViewing(true);
                 ++shown;
                 m_engine = &engine;
                 // Stands for the preview window, so that the report has something to remember as
                 // its Preview(); nothing is drawn.
                 return &m_window;
             },
                [this](QObject *) {
                    // Closing the viewer ends the engine's run, as the preview window does.
                    ++closed;
                    // The engine may have been destroyed before the viewer closes; the guarded
                    // pointer is null by then and there is no run left to end.
                    if (m_engine)
                        m_engine->SetViewing(false);
                }},
            "test");
    }
    ~RecordingPreview()
    {
        CustomisationServices::Replace(&TCustomisationServices::customerReportPreview, m_previous, "test");
    }
    // `shown` counts the engines handed to the preview, so it stays 0 when a run stops early and
    // reaches 2 after one refresh.
    int shown = 0;
    int closed = 0;

private:
    QObject m_window;
    QPointer<reports::TLineReport> m_engine;
    TkvCustomerReportPreviewHooks m_previous;
};

// One request to open a module window, as the fixture's opener notes it: the class asked for and
// the key values passed along.
struct Opened {
    QString className;
    QVariant key;
};

// Gives each test a new report over the same sales table, with the preview left to the test. The
// session's connection and the window opener are global, so SetUp() takes them over and TearDown()
// gives them back; the table is filled once for the whole suite.
class CustomerQueryReportOutput : public test::DataConnectionTest<CustomerQueryReportOutput> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("customerreports"));
        // The rows without a company are those the tests find under company 1, and they add up to
        // 10 + 5.5 + 4 + 20 = 39.5. Companies 2 and 3 have codes of their own, so a leaked row is
        // easy to spot. There are seven rows in all, a number that two tests check, so no test may
        // change them.
        test::createZoneSales(*s_db,
            {{.line = 1, .zone = "N", .customer = "C1", .product = "P1", .amount = "10"},
                {.line = 2, .zone = "N", .customer = "C1", .product = "P2", .amount = "5.5"},
                {.line = 3, .zone = "N", .customer = "C2", .product = "P1", .amount = "4"},
                {.line = 4, .zone = "S", .customer = "C3", .product = "P3", .amount = "20"},
                {.company = 2, .line = 1, .zone = "X", .customer = "C9", .product = "P9", .amount = "99"},
                {.company = 3, .line = 1, .zone = "E", .customer = "C31", .product = "P31", .amount = "12.25"},
                {.company = 3, .line = 2, .zone = "E", .customer = "C32", .product = "P32", .amount = "7"}});
    }
    void SetUp() override
    {
        DataConnectionTest::SetUp();
        // A plain pointer into the fixture's connection, which must be cleared before that
        // connection goes.
        SessionConnection = m_conn.get();
        // Records the request instead of opening a window and returns an invalid value. The opener
        // in force before is kept for TearDown().
        m_previousOpener = SetModuleWindowOpener([this](const QString &c, const QVariant &key, bool) {
            m_opened.append({c, key});
            return QVariant();
        });
        newReport();
    }
    // The four columns over the zone sales of company 1.
    void newReport()
    {
        // Drops the previous report with all its groups, totals and filters. Tests that need a
        // clean definition halfway call this again.
        m_report = std::make_unique<TkvCustomerQueryLineReport>();
        m_report->Company = 1;
        // Linea is selected though no column shows it, because filters and drill-down entries use
        // it. The order by zone and customer matters as well: it keeps the rows of a group
        // together, so that each group gets one heading and one subtotal.
        m_report->SQL = QStringList {"SELECT Zona, Cliente, Producto, Linea, Importe FROM fx_ventas_zona",
            "WHERE Empresa = {Empresa} {FiltrosUsuario}", "ORDER BY Zona, Cliente, Linea"};
        // The order fixes the positions used throughout: 0 Zona, 1 Cliente, 2 Producto and 3
        // Importe.
        for (const char *name : {"Zona", "Cliente", "Producto", "Importe"})
            m_report->Columns()->Add()->FieldName = QString::fromLatin1(name);
    }
    void TearDown() override
    {
        // The report goes first, while the connection its query works on is still there.
        m_report.reset();
        SetModuleWindowOpener(m_previousOpener);
        SessionConnection = nullptr;
        DataConnectionTest::TearDown();
    }
    // Zone outside and customer inside, in the same order as the ORDER BY of the default SQL; the
    // other way round the customers' groups would be split.
    void twoGroups()
    {
        TkvCustomerQueryReportGroup *zone = m_report->Groups()->Add();
        zone->FieldNames = QStringList {"Zona"};
        zone->FieldNamesShow = QStringList {"Zona"};
        TkvCustomerQueryReportGroup *customer = m_report->Groups()->Add();
        customer->FieldNames = QStringList {"Cliente"};
        customer->FieldNamesShow = QStringList {"Cliente"};
    }
    // Writes each band as "style/summary level/caption" in engine order, so one comparison checks
    // kinds, levels and sequence. It needs an engine, so Run() must have come first.
    QStringList bandKinds() const
    {
        QStringList kinds;
        reports::TLineReport *r = m_report->LineReport();
        for (int i = 0; i < r->BandsCount(); ++i) {
            const reports::TLineReportBand &b = r->Bands(i);
            kinds << QString::number(int(b.Style())) + u'/' + QString::number(int(b.SummaryLevel)) + u'/' + b.Caption;
        }
        return kinds;
    }
    std::unique_ptr<TkvCustomerQueryLineReport> m_report;
    QList<Opened> m_opened;
    TfwModuleWindowOpener m_previousOpener;
};

// Two groups and one total make five bands: heading and subtotal of the zone, heading and subtotal
// of the customer, and the closing total.
TEST_F(CustomerQueryReportOutput, TwoGroupsAndASumMakeFiveBandsAndTheTotals)
{
    twoGroups();
    // A third group is left out.
    m_report->Groups()->Add()->FieldNames = QStringList {"Producto"};
    m_report->Columns()->Items(3)->Total = TkvCustomerQueryReportTypes::lptSum;
    RecordingPreview preview;
    m_report->Run();
    ASSERT_EQ(preview.shown, 1);
    ASSERT_NE(m_report->LineReport(), nullptr);
    // A heading has summary level 0 and no caption, so the two headings look alike here and just
    // their places tell them apart.
    const QString group = QString::number(int(TLineBandStyle::bsGroup)) + QStringLiteral("/0/");
    const QString sub1
        = QString::number(int(TLineBandStyle::bsSummary)) + u'/' + QString::number(int(TLineSummaryLevel::sl1)) + u'/';
    const QString sub2
        = QString::number(int(TLineBandStyle::bsSummary)) + u'/' + QString::number(int(TLineSummaryLevel::sl2)) + u'/';
    const QString end = QString::number(int(TLineBandStyle::bsSummaryEndReport)) + u'/'
        + QString::number(int(TLineSummaryLevel::slEndReport)) + QStringLiteral("/TOTALES");
    EXPECT_EQ(bandKinds(), (QStringList {group, sub1, group, sub2, end}));
    const QStringList rows = test::screenRows(*m_report->LineReport());
    // Zone N: C1 15,5 and C2 4 make 19,5; zone S 20; 39,5 in all.
    QStringList totals;
    // Band rows start with "B:" and their parts are split by bars. From the fifth part on comes
    // the amount, which headings leave empty, so this collects the subtotals and the closing
    // total.
    for (const QString &row : rows)
        if (row.startsWith(QStringLiteral("B:")) && !row.section(u'|', 4).isEmpty())
            totals << row.section(u'|', 4);
    // Three customers (C1, C2, C3), two zones (N, S) and the total of the report make six.
    EXPECT_EQ(totals.size(), 6) << rows.join(u'\n').toStdString();
    // Screen rows show the number as a user reads it, with a decimal comma.
    EXPECT_TRUE(totals.last().contains(QStringLiteral("39,5"))) << rows.join(u'\n').toStdString();
    EXPECT_FALSE(rows.join(u'\n').contains(QStringLiteral("C9"))) << "another company's row";
}

// Subtotals and the closing total exist because a column asks for a total. The groups are the same
// as in the test above, but with no Total set just the two headings remain.
TEST_F(CustomerQueryReportOutput, WithoutTotalsOnlyTheGroupBands)
{
    twoGroups();
    RecordingPreview preview;
    m_report->Run();
    const QString group = QString::number(int(TLineBandStyle::bsGroup)) + QStringLiteral("/0/");
    EXPECT_EQ(bandKinds(), (QStringList {group, group}));
    // Screen output carries no company, user or filters line.
    EXPECT_EQ(m_report->LineReport()->TitlesCount(), 0);
}

// Headings navy, subtotals grey; with a second level the first subtotal
// turns bold navy and its heading bold italic. "TOTALES" keeps the titles' colour.
TEST_F(CustomerQueryReportOutput, BandFontsAndColoursFollowTheGroupLevels)
{
    // The colours are written out here, not taken from the report, so a change of palette in the
    // code shows up as a failure.
    const QColor navy(0, 0, 0x80);
    const QColor grey(0x80, 0x80, 0x80);
    struct Band {
        QColor color;
        bool bold;
        bool italic;
        bool underline;
    };
    // Bands in engine order: outer heading, its subtotal, inner heading, its subtotal, closing
    // total. The same level looks different with company: a lone subtotal is grey italic, but with
    // two groups the inner one is grey upright and the outer one takes over the bold navy italic.
    const struct {
        int groups;
        QList<Band> bands;
    } cases[] = {
        {1, {{navy, false, false, true}, {grey, false, true, false}, {Qt::darkGreen, false, false, false}}},
        {2,
            {{navy, true, true, true}, {navy, true, true, false}, {navy, false, false, true},
                {grey, false, false, false}, {Qt::darkGreen, false, false, false}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.groups);
        // Without a new report the groups of the first case would still be there in the second.
        newReport();
        // Dark green is used by no other band, so finding it on the closing total shows that the
        // colour came from the title font. It has to be set before Run(), which makes the bands.
        m_report->DesignFontTitleCols()->Color = reports::FromQColor(Qt::darkGreen);
        m_report->Columns()->Items(3)->Total = TkvCustomerQueryReportTypes::lptSum;
        if (c.groups == 1)
            m_report->Groups()->Add()->FieldNames = QStringList {"Zona"};
        else
            twoGroups();
        RecordingPreview preview;
        m_report->Run();
        reports::TLineReport *r = m_report->LineReport();
        ASSERT_NE(r, nullptr);
        // Stops here on a wrong count, since the loop below reads the expected list by the
        // engine's index.
        ASSERT_EQ(r->BandsCount(), c.bands.size());
        for (int i = 0; i < r->BandsCount(); ++i) {
            SCOPED_TRACE(i);
            const reports::TLineReportBand &b = r->Bands(i);
            EXPECT_EQ(b.FontColor, c.bands.at(i).color);
            EXPECT_EQ(b.Font().bold(), c.bands.at(i).bold);
            EXPECT_EQ(b.Font().italic(), c.bands.at(i).italic);
            EXPECT_EQ(b.Font().underline(), c.bands.at(i).underline);
        }
    }
}

// A line's key holds the values of all entries' fields one after another: Zona, then Cliente and
// Producto, then Linea. A menu entry takes its part by skipping what the entries before it use, so
// the last one skips three values.
TEST_F(CustomerQueryReportOutput, DrillDownEntriesTakeTheirOwnSliceOfTheLine)
{
    // The entry without fields uses no values and gets no menu item, yet it keeps its number: the
    // next item is Drilldown3, not Drilldown2.
    const struct {
        QStringList fields;
        const char *module;
    } entries[]
        = {{{"Zona"}, "TkvUno"}, {{"Cliente", "Producto"}, "TkvDos"}, {{}, "TkvSinCampos"}, {{"Linea"}, "TkvTres"}};
    for (const auto &e : entries) {
        TkvCustomerQueryReportDrillDownItem *d = m_report->DrillDown()->Add();
        d->FieldNames = e.fields;
        d->Module = QString::fromLatin1(e.module);
        d->Title = d->Module;
    }
    m_report->Filters()->Add()->FieldName = QStringLiteral("Linea");
    m_report->Filters()->Items(0)->FilterType = TkvCustomerQueryReportTypes::qrfInteger;
    m_report->Filters()->Items(0)->Expression = QStringLiteral("3");
    RecordingPreview preview;
    m_report->Run();
    reports::TLineReport *engine = m_report->LineReport();
    ASSERT_NE(engine, nullptr);
    QStringList menu;
    for (const TkvDrillDownMenuItem &item : m_report->DrillDownMenu())
        menu << item.Name;
    EXPECT_EQ(menu, (QStringList {"Drilldown0", "Drilldown1", "Drilldown3"}));
    dataset::MemTable *lines = engine->LineTable();
    QString key;
    // The line table can hold other rows besides data. "#LT" 0 picks the data rows and "#DD" gives
    // the key as text; with the filter above there is just one to find.
    for (lines->First(); !lines->Eof(); lines->Next())
        if (lines->FieldByName(QStringLiteral("#LT"))->AsInteger() == 0)
            key = lines->FieldByName(QStringLiteral("#DD"))->AsString();
    ASSERT_FALSE(key.isEmpty());

    // Nothing kept yet: the menu does nothing.
    m_report->DrillDownMenuClick(QStringLiteral("Drilldown1"));
    EXPECT_TRUE(m_opened.isEmpty());
    // Without a column the engine's call just keeps the key for the menu and opens nothing, which
    // the count of three below confirms.
    engine->DrillDown(nullptr, nullptr, key);
    m_report->DrillDownMenuClick(QStringLiteral("Drilldown1"));
    m_report->DrillDownMenuClick(QStringLiteral("Drilldown3"));
    // With a column, the window of the first entry opens at once and gets the whole key, all four
    // values, not just its own slice.
    engine->DrillDown(&engine->Columns(0), nullptr, key);
    ASSERT_EQ(m_opened.size(), 3);
    EXPECT_EQ(m_opened[0].className, QStringLiteral("TkvDos"));
    EXPECT_EQ(m_opened[0].key.toList(), (QVariantList {"C2", "P1"}));
    EXPECT_EQ(m_opened[1].className, QStringLiteral("TkvTres"));
    // The values come back out of the key's text, so the line number is the string "3".
    EXPECT_EQ(m_opened[1].key.toList(), (QVariantList {"3"}));
    EXPECT_EQ(m_opened[2].className, QStringLiteral("TkvUno"));
    EXPECT_EQ(m_opened[2].key.toList(), (QVariantList {"N", "C2", "P1", "3"}));
}

// The option is checked while the statement is built, so a bad value stops the run before the
// query opens and before a preview is asked for.
TEST_F(CustomerQueryReportOutput, OptionErrorsStopBeforeTheQueryOpens)
{
    m_report->SQL = QStringList {"SELECT * FROM fx_ventas_zona WHERE Linea = {N}"};
    TkvCustomerQueryReportOption *o = m_report->Options()->Add();
    o->Name = QStringLiteral("N");
    o->DisplayLabel = QStringLiteral("Línea");
    o->OptionType = TkvCustomerQueryReportTypes::qroNumeric;
    // A numeric option goes into the SQL without quotes, so its text must be a number; anything
    // more would become part of the statement.
    o->Expression = QStringLiteral("1; DELETE FROM fx_ventas_zona");
    RecordingPreview preview;
    try {
        m_report->Run();
        FAIL() << "ran";
    } catch (const EfwException &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Opción Línea: Valor Incorrecto"));
    }
    EXPECT_FALSE(m_report->Query()->Active());
    EXPECT_EQ(preview.shown, 0);
    // All seven rows of the three companies are still there.
    EXPECT_EQ(s_db->rowCount(QStringLiteral("fx_ventas_zona")), 7);
}

// A width in the definition wins; otherwise it follows from the field's length, and a column whose
// field isn't in the query gets a fixed one instead of stopping the report.
TEST_F(CustomerQueryReportOutput, ColumnWidthsComeFromTheFieldOrTheDefinition)
{
    m_report->Columns()->Add()->FieldName = QStringLiteral("NoExiste");
    m_report->Columns()->Items(0)->Width = 33;
    RecordingPreview preview;
    m_report->Run();
    reports::TLineReport *engine = m_report->LineReport();
    EXPECT_EQ(engine->Columns(0).Width(), 33);
    EXPECT_EQ(engine->Columns(4).Width(), 76);
    // Cliente is a varchar(10).
    EXPECT_EQ(engine->Columns(1).Width(), 10 * QFontMetrics(engine->Font()).horizontalAdvance(QLatin1Char('0')) + 4);
    int saved = 0;
    m_report->OnColumnWidthsSaved = [&saved] { ++saved; };
    // From here on the width goes the other way, as when a user drags a column: the change is made
    // in the engine, copied into the definition, and the callback is told once so that it can be
    // saved.
    engine->Columns(2).SetWidth(123);
    m_report->DoColumnWidthsChanged();
    EXPECT_EQ(m_report->Columns()->Items(2)->Width, 123);
    EXPECT_EQ(saved, 1);
}

// Characters times digit width plus 4: 20 * 7 + 4 = 144. For 100 characters that would be 704, so
// the limit of 400 applies. Without a field the result is 76, as for the unknown column in the
// test above.
TEST(CustomerQueryReportWidths, AutomaticWidthRule)
{
    dataset::Field text(dataset::FieldType::String);
    text.setDisplayWidth(20);
    EXPECT_EQ(TkvCustomerQueryLineReport::AutoColumnWidth(&text, 7), 144);
    text.setDisplayWidth(100);
    EXPECT_EQ(TkvCustomerQueryLineReport::AutoColumnWidth(&text, 7), 400);
    EXPECT_EQ(TkvCustomerQueryLineReport::AutoColumnWidth(nullptr, 7), 76);
}

// Values are stored for one report and one user. On return a value is set just where both position
// and name still agree, so a changed definition can't put an old value into the wrong filter.
TEST_F(CustomerQueryReportOutput, UserValuesReturnByPositionAndName)
{
    CurrentUserId = 5;
    // Returns the new filter so that the calls below can set its expression in the same line.
    const auto filter = [this](const char *field) {
        TkvCustomerQueryReportFilter *f = m_report->Filters()->Add();
        f->FieldName = QString::fromLatin1(field);
        return f;
    };
    filter("Zona")->Expression = QStringLiteral("N");
    filter("Cliente")->Expression = QStringLiteral("C1");
    TkvCustomerQueryReportOption *o = m_report->Options()->Add();
    o->Name = QStringLiteral("Desde");
    o->Expression = QStringLiteral("7");
    TkvCustomerReportUserValues values(&m_conn->ADOConnection(), QStringLiteral("R0001"), 5);
    // Never stored: everything empty, even values the definition holds.
    EXPECT_EQ(values.Restore(*m_report), -1);
    EXPECT_TRUE(m_report->Filters()->Items(0)->Expression.isEmpty());
    EXPECT_TRUE(m_report->Options()->Items(0)->Expression.isEmpty());
    // Filled in once more because Restore() has just emptied them; Save() stores what the report
    // holds at that moment.
    m_report->Filters()->Items(0)->Expression = QStringLiteral("N");
    m_report->Filters()->Items(1)->Expression = QStringLiteral("C1");
    m_report->Options()->Items(0)->Expression = QStringLiteral("7");
    // The 2 is kept along with the values and is what Restore() returns further down.
    values.Save(*m_report, 2);
    // Reads the storage directly to fix the names in use: the report's name gets the prefix
    // "Report_" and the values lie under "UserData".
    TfwModuleUserStore store(&m_conn->ADOConnection(), QStringLiteral("Report_R0001"), 5);
    store.Load();
    EXPECT_TRUE(store.Exists(QStringLiteral("UserData")));

    // A filter inserted at the top: only the values still in place and name come back.
    TkvCustomerQueryLineReport changed;
    // Position 0 held Zona and now holds Producto, so "N" is dropped. Cliente is still at position
    // 1 and gets "C1" back.
    for (const char *field : {"Producto", "Cliente"})
        changed.Filters()->Add()->FieldName = QString::fromLatin1(field);
    // Written in lower case on purpose: an option named "desde" still takes the value saved for
    // "Desde".
    changed.Options()->Add()->Name = QStringLiteral("desde");
    EXPECT_EQ(values.Restore(changed), 2);
    EXPECT_TRUE(changed.Filters()->Items(0)->Expression.isEmpty());
    EXPECT_EQ(changed.Filters()->Items(1)->Expression, QStringLiteral("C1"));
    EXPECT_EQ(changed.Options()->Items(0)->Expression, QStringLiteral("7"));
    // Another user finds nothing.
    TkvCustomerQueryLineReport other;
    other.Filters()->Add()->FieldName = QStringLiteral("Zona");
    EXPECT_EQ(TkvCustomerReportUserValues(&m_conn->ADOConnection(), QStringLiteral("R0001"), 6).Restore(other), -1);
}

// Every property away from its default, over the fixture's columns.
void fillEverything(TkvCustomerQueryLineReport &r)
{
    using T = TkvCustomerQueryReportTypes;
    // The SQL is left as the fixture sets it, because this definition is run and not just written.
    r.DesignTitle = QStringList {"Ventas", "por zona"};
    r.SetDesignFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    r.SetDesignFontTitleCols(QFont(QStringLiteral("DejaVu Serif"), 11));
    // Changes the existing Importe column in place, so the report must already have its four
    // columns.
    TkvCustomerQueryReportCol *c = r.Columns()->Items(3);
    c->Alignment = TTextAlignment::taRightJustify;
    c->Format = QStringLiteral("#,##0.00");
    c->Title()->Alignment = TTextAlignment::taCenter;
    c->Title()->Caption = QStringLiteral("Importe €");
    c->Total = T::lptSum;
    c->Width = 90;
    c->Color = colors::clYellow;
    c->EnumeratedText = QStringLiteral("Cero;Uno");
    TkvCustomerQueryReportFilter *f = r.Filters()->Add();
    f->FieldName = QStringLiteral("Zona");
    f->FilterType = T::qrfString;
    f->EnumeratedText = QStringLiteral("N;S");
    f->DisplayLabel = QStringLiteral("Zona");
    // This value is part of what travels with the definition, and it narrows the later run to zone
    // N even though the filter is invisible.
    f->Expression = QStringLiteral("N");
    f->LookupModule = QStringLiteral("TkvZonas");
    f->LookupList = QStringLiteral("x");
    f->LookupListTableName = QStringLiteral("fx_ventas_zona");
    f->LookupListKeyField = QStringLiteral("Zona");
    f->LookupListListFields = QStringLiteral("Zona;Cliente");
    f->Visible = false;
    TkvCustomerQueryReportOption *o = r.Options()->Add();
    // No placeholder of the SQL uses this option and it has no value. Since it isn't required, the
    // run goes ahead all the same.
    o->Name = QStringLiteral("Nada");
    o->OptionType = T::qroDateRange;
    o->EnumeratedText = QStringLiteral("a;b");
    o->DisplayLabel = QStringLiteral("Período");
    o->Required = false;
    TkvCustomerQueryReportGroup *g = r.Groups()->Add();
    g->FieldNames = QStringList {"Zona"};
    g->FieldNamesShow = QStringList {"Zona", "Cliente"};
    g->ForceNewPage = true;
    TkvCustomerQueryReportDrillDownItem *d = r.DrillDown()->Add();
    d->FieldNames = QStringList {"Cliente"};
    d->Module = QStringLiteral("TkvVE002");
    d->Title = QStringLiteral("Ficha");
    r.Orientation = T::lpoLandscape;
    r.Oblong = true;
    r.OblongColor = colors::clAqua;
    r.MarginLeft = 30;
    r.ShowFilters = false;
}

// Follows a definition the whole way from one installation to another: text, XML file, a second
// database, and back into a report that runs there. The text must come out unchanged, and the rows
// must be those of the second database.
TEST_F(CustomerQueryReportOutput, ExportedDefinitionReadsBackIntoAnotherDatabaseAndRuns)
{
    fillEverything(*m_report);
    TkvCustomerQueryLineReportStore store;
    BindReportStore(store, *m_report, false);
    const QString text = store.ToText();
    const QByteArray file
        = customerModuleXmlText({.type = 0, .name = "R0009", .description = "Ventas", .definition = text});

    // The customers here are called K1 and K2, so a row read from the fixture's database by
    // mistake would be noticed.
    test::TestDatabase other(QStringLiteral("customerreports_other"));
    test::createZoneSales(other,
        {{.line = 1, .zone = "N", .customer = "K1", .product = "P1", .amount = "3"},
            {.line = 2, .zone = "S", .customer = "K2", .product = "P2", .amount = "4"}});
    const TCustomerModuleRead read = readCustomerModuleXml(file);
    ASSERT_TRUE(read.found);
    test::writeCustomerModule(
        other, read.module.name, read.module.type, read.module.description, read.module.definition);
    // The session has to point at the other database before the new connection opens, and the
    // report's query then finds that connection through SessionConnection.
    test::PointSessionAt(other);
    TfwConnection connection;
    connection.Open();
    SessionConnection = &connection;
    {
        auto *modules = TfwDataComponent::Create<Tdc_CustomerModules>(
            m_owner.get(), QStringLiteral("_CustomerModules"), &connection, SessionContext());
        // The definition is read from the stored record and not from `text`, so what the database
        // does to it is tested too.
        ASSERT_TRUE(modules->SelectByPK(QStringLiteral("R0009")));
        TkvCustomerQueryLineReport back;
        back.Company = 1;
        TkvCustomerQueryLineReportStore reader;
        BindReportStore(reader, back, true);
        // Read while the record is open; Close() follows once the settings are in the report.
        reader.FromText(modules->Object->AsString());
        reader.CopySettingsToReport();
        modules->Close();
        TkvCustomerQueryLineReportStore again;
        BindReportStore(again, back, false);
        // Accents, the euro sign and line ends have to survive both the XML and the database for
        // this to hold.
        EXPECT_EQ(again.ToText(), text);
        RecordingPreview preview;
        back.Run();
        ASSERT_NE(back.LineReport(), nullptr);
        // The invisible filter (Zona N) still applies.
        const QString rows = test::screenRows(*back.LineReport()).join(u'\n');
        EXPECT_TRUE(rows.contains(QStringLiteral("K1"))) << rows.toStdString();
        EXPECT_FALSE(rows.contains(QStringLiteral("K2"))) << rows.toStdString();
    }
    // The global must leave the local connection before this function ends, as TearDown() and
    // later tests work with the fixture's database.
    SessionConnection = m_conn.get();
    test::PointSessionAt(*s_db);
}

// The lookup behind a filter: its parameter text names table, key and list fields, and the list
// adds the company condition itself.
TEST_F(CustomerQueryReportOutput, LookupListsTheCompanysRowsOfTheNamedTable)
{
    TluCustomerQueryLineReport list;
    list.SetCompany(1);
    list.SetFilterValue(QStringLiteral("| fx_ventas_zona | Cliente | Cliente;Zona"));
    // Follows the company and the parameter and comes before the list is opened, which is the
    // order of calls used here.
    list.PrepareList();
    ASSERT_TRUE(list.OpenList());
    EXPECT_EQ(list.KeyField(), QStringLiteral("Cliente"));
    EXPECT_EQ(list.ListField(), QStringLiteral("Cliente;Zona"));
    EXPECT_TRUE(list.Query()->SQL().Text().contains(QStringLiteral("WHERE Empresa = 1")));
    // C1 appears twice because the list shows rows and not distinct values. The order is that of
    // the key, and the customers of companies 2 and 3 are missing.
    EXPECT_EQ(test::ColumnValues(list.Query(), QStringLiteral("Cliente")), (QStringList {"C1", "C1", "C2", "C3"}));
    // The limit keeps a long text column from taking up the whole list.
    for (const dataset::Field *f : list.Query()->Fields())
        EXPECT_LE(f->DisplayWidth(), 50);
    // A name that is no plain identifier never reaches the statement.
    list.SetFilterValue(QStringLiteral("|fx_ventas_zona; DROP TABLE fx_ventas_zona|Cliente|"));
    // Setting the parameter raises nothing; its names are checked on opening, before a statement
    // goes to the server.
    EXPECT_THROW(list.OpenList(), EfwException);
    EXPECT_EQ(s_db->rowCount(QStringLiteral("fx_ventas_zona")), 7);
}

// A refresh asked for by the viewer closes the old preview, runs the report once more and hands
// the viewer's place to the new engine.
TEST_F(CustomerQueryReportOutput, ARefreshRunsAgainAtTheRememberedLine)
{
    RecordingPreview preview;
    m_report->Run();
    ASSERT_NE(m_report->LineReport(), nullptr);
    m_report->LineReport()->RequestRefresh(3, 1);
    EXPECT_EQ(preview.closed, 1);
    EXPECT_EQ(preview.shown, 2);
    // The engine is asked for again after the refresh instead of keeping the earlier pointer,
    // which may belong to the finished run.
    ASSERT_NE(m_report->LineReport(), nullptr);
    EXPECT_EQ(m_report->LineReport()->ViewerRecNo, 3);
    EXPECT_EQ(m_report->LineReport()->ViewerRowOffset, 1);
    EXPECT_NE(m_report->Preview(), nullptr) << "the new preview is remembered";
    // The end of a run closes the query.
    m_report->LineReport()->SetViewing(false);
    EXPECT_FALSE(m_report->Query()->Active());
}

// Output to a file carries lines that the screen leaves out: company, page, user and the filters
// in use. The second half runs the same report on the screen to show the difference.
TEST_F(CustomerQueryReportOutput, PdfCarriesTheHeadingsAndTheFiltersLine)
{
    CurrentUserName = QStringLiteral("ana.login");
    m_report->Company = 3;
    m_report->CompanyName = QStringLiteral("EMPRESA 3");
    // No user-filter placeholder: the filter is printed, not applied.
    m_report->SQL = QStringList {
        "SELECT Zona, Cliente, Producto, Importe FROM fx_ventas_zona", "WHERE Empresa = {Empresa} ORDER BY Linea"};
    m_report->DesignTitle = QStringList {"Ventas por zona"};
    TkvCustomerQueryReportFilter *day = m_report->Filters()->Add();
    day->FieldName = QStringLiteral("Fecha");
    day->DisplayLabel = QStringLiteral("Día");
    day->FilterType = TkvCustomerQueryReportTypes::qrfDateTime;
    // A word in place of a date: it is printed as the day it stands for, today in the long form,
    // and not as it was typed.
    day->Expression = QStringLiteral("Hoy");
    // The writers must be installed before a run that goes to a file. The temporary folder has to
    // outlive the reading of that file, because it removes its contents when it goes.
    reports::InstallLineReportWriters();
    QTemporaryDir dir;
    m_report->Output = 5;
    m_report->FileName = dir.filePath(QStringLiteral("ventas.pdf"));
    m_report->Run();
    const QString text = testsupport::pdfText(m_report->FileName);
    EXPECT_TRUE(text.contains(QStringLiteral("3 - EMPRESA 3"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Pág: 1"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("ana.login"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Ventas por zona"))) << text.toStdString();
    const QString longDate
        = FormatDateTime(QStringLiteral("dddd, dd-mmmm-yyyy"), QDateTime(QDate::currentDate(), QTime()));
    EXPECT_TRUE(text.contains(QStringLiteral("Día: ") + longDate)) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("C31"))) << text.toStdString();
    // The blank after the code keeps a longer code that starts with C1 from matching.
    EXPECT_FALSE(text.contains(QStringLiteral("C1 "))) << text.toStdString();

    // The same report on screen has none of those lines.
    RecordingPreview preview;
    m_report->Output = 0;
    m_report->Run();
    ASSERT_NE(m_report->LineReport(), nullptr);
    QStringList titles;
    for (int i = 0; i < m_report->LineReport()->TitlesCount(); ++i)
        titles << m_report->LineReport()->Titles(i).Caption;
    // Of all the heading lines just the design title is left on the screen.
    EXPECT_EQ(titles, (QStringList {"Ventas por zona"}));
    EXPECT_EQ(m_report->LineReport()->ReportTitle, QStringLiteral("TALVO - Ventas por zona"));
}

// Checks what arrives in the workbook: the captions, the values and the total, limited to company
// 1.
TEST_F(CustomerQueryReportOutput, SpreadsheetHoldsTheHeadingsAndValues)
{
    // The first caption differs from its field name, so finding it shows that the headings come
    // from the captions.
    const QStringList captions {"Zona de venta", "Cliente", "Producto", "Importe"};
    for (int i = 0; i < captions.size(); ++i)
        m_report->Columns()->Items(i)->Title()->Caption = captions.at(i);
    m_report->Columns()->Items(3)->Total = TkvCustomerQueryReportTypes::lptSum;
    reports::InstallLineReportWriters();
    QTemporaryDir dir;
    m_report->Output = 3;
    m_report->FileName = dir.filePath(QStringLiteral("ventas.xlsx"));
    m_report->Run();
    const QJsonObject book = testsupport::readWorkbook(m_report->FileName);
    const QJsonArray sheets = book.value(QStringLiteral("sheets")).toArray();
    ASSERT_EQ(sheets.size(), 1);
    // The sheet is turned into one text so that a value can be looked for without fixing its cell,
    // which would tie the test to the layout.
    const QString dump = QString::fromUtf8(QJsonDocument(sheets.at(0).toObject()).toJson(QJsonDocument::Compact));
    for (const char *expected : {"Zona de venta", "Cliente", "Producto", "Importe", "C1", "P2", "C3"})
        EXPECT_TRUE(dump.contains(QString::fromUtf8(expected))) << expected << " in " << dump.toStdString();
    // A decimal point here, where the screen shows "39,5": the workbook holds the value itself and
    // not the text of the screen.
    EXPECT_TRUE(dump.contains(QStringLiteral("39.5"))) << dump.toStdString();
    EXPECT_FALSE(dump.contains(QStringLiteral("C9"))) << dump.toStdString();
}

// The report's SQL runs confined whoever runs it: for a user outside the
// administrators' group, a statement that changes Usuarios, reads the
// passwords or calls the server's file and large-object functions stops with
// a Spanish message and changes nothing; the report that only reads runs.
TEST_F(CustomerQueryReportOutput, SqlThatChangesOrReadsWhatItMayNotStopsInSpanish)
{
    const UserSessionRights before = State().UserRights();
    UserSessionRights rights = before;
    rights.isAdmin = false;
    State().SetUserRights(rights);
    // Puts the rights back on leaving the test, even when an ASSERT ends it early; otherwise later
    // tests would run without administrator rights.
    struct Restore {
        UserSessionRights rights;
        ~Restore() { State().SetUserRights(rights); }
    } restore {before};
    // Deletes the user first so that a row left by an earlier run doesn't clash with the insert.
    s_db->exec(QStringLiteral("DELETE FROM Usuarios WHERE Id = 8;"
                              "INSERT INTO Usuarios (Id, Nombre, Login, Password, Grupo) VALUES "
                              "(8, 'Bob', 'bob', 'pbkdf2-sha256$1$c2Fs$aGFzaA==', 'VENTAS')"));
    const QString written = QDir::temp().filePath(QStringLiteral("talvo-report-lo-export"));
    // A file from an earlier run would make the check at the end fail for no reason.
    QFile::remove(written);
    const QString refused = QStringLiteral("El informe no puede leer esos datos ni usar esas funciones del servidor");
    // Two messages for two kinds of refusal: a statement that changes data is told that it may
    // just read, while reading the password column or calling a server function is refused as
    // such.
    const struct {
        QString sql;
        QString message;
    } cases[] = {
        {QStringLiteral("UPDATE Usuarios SET Grupo = 'ADMIN' WHERE Login = 'bob'"),
            QStringLiteral("La consulta solo puede leer datos")},
        {QStringLiteral("SELECT Login, Password FROM Usuarios"), refused},
        {QStringLiteral("SELECT pg_read_file('/etc/passwd') AS Texto"), refused},
        {QStringLiteral("SELECT lo_export(lo_from_bytea(0, 'x'), '") + written + QStringLiteral("') AS Hecho"),
            refused},
    };
    RecordingPreview preview;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sql.toStdString());
        m_report->SQL = QStringList {c.sql};
        try {
            m_report->Run();
            ADD_FAILURE() << "ran";
        } catch (const MessageError &e) {
            EXPECT_TRUE(e.message().startsWith(c.message)) << e.message().toStdString();
        }
    }
    EXPECT_EQ(preview.shown, 0);
    EXPECT_FALSE(QFileInfo::exists(written));
    // Asks through the test's own connection, so the answer doesn't depend on the one the report
    // ran on.
    QSqlQuery q(s_db->connection());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT Grupo FROM Usuarios WHERE Login = 'bob'")) && q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("VENTAS"));

    // The rights are still those of an ordinary user. The default report has to run now, which
    // shows that the refusals came from the statements and not from the user or from a connection
    // left unusable.
    newReport();
    m_report->Run();
    EXPECT_EQ(preview.shown, 1);
    EXPECT_TRUE(test::screenRows(*m_report->LineReport()).join(u'\n').contains(QStringLiteral("C3")));
}

// "CustomerReports/StatementTimeoutSeconds": five minutes unless a positive
// number says otherwise; a statement that outlasts it stops with a message.
TEST_F(CustomerQueryReportOutput, TheStatementTimeOutIsASettingOfItsOwn)
{
    QTemporaryDir dir;
    QSettings settings(dir.filePath(QStringLiteral("t.ini")), QSettings::IniFormat);
    const QString key = QStringLiteral("CustomerReports/StatementTimeoutSeconds");
    // The case without a value must stay first: the settings keep what an earlier round wrote, so
    // the key is missing just in that round. Zero, a negative number and a word all fall back to
    // 300 seconds.
    const struct {
        QVariant value;
        int seconds;
    } cases[] = {{QVariant(), 300}, {QStringLiteral("60"), 60}, {QStringLiteral("0"), 300}, {QStringLiteral("-5"), 300},
        {QStringLiteral("cinco"), 300}};
    for (const auto &c : cases) {
        if (c.value.isValid())
            settings.setValue(key, c.value);
        EXPECT_EQ(CustomerReportStatementTimeout(&settings), c.seconds) << c.value.toString().toStdString();
    }

    // Sends the user's default settings to the temporary folder, so the value below doesn't touch
    // the real ones. It has to come before the settings are opened without a file name.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    QSettings().setValue(key, 1);
    // The statement sleeps for five seconds against a limit of one, a margin wide enough for a
    // slow machine.
    m_report->SQL = QStringList {QStringLiteral("SELECT COUNT(*) AS n FROM (SELECT pg_sleep(5) AS z) AS t")};
    RecordingPreview preview;
    try {
        m_report->Run();
        ADD_FAILURE() << "ran";
    } catch (const MessageError &e) {
        // The message names the limit in force, so "1 segundos" also proves that the value came
        // from the setting.
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("La consulta del informe se detuvo antes de terminar: se "
                                                          "canceló o superó su tiempo máximo de 1 segundos")))
            << e.message().toStdString();
    }
    // Removed again so that later runs in this process get the default limit.
    QSettings().remove(key);
    // The limit was handed to the report's own query and is still there after the failed run.
    EXPECT_EQ(m_report->Query()->CommandTimeout(), 1);
}

} // namespace
