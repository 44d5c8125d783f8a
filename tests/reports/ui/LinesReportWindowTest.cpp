/*
 * Drives whole listing windows from opening to output: picking and storing views, filter texts,
 * design rights, and runs to screen, printer, PDF and Excel. The window classes are registered by
 * name and opened through CreateModule. The fixture keeps one sales database for the suite,
 * empties the view tables before each test, and puts recorders in place of the desktop, the
 * message boxes and the view name prompt. A test acts through buttons, menus or commands, calls
 * settle() so that queued work is finished, and then reads the window, the tables or the written
 * files. Replaced services are global and hold lambdas over the fixture or locals, so they are
 * reset afterwards.
 */
#include "reports/ReportsServices.h"
#include "framework/util/fwServices.h"
#include "reports/ui/fwModLRep.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUrl>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwDebug.h"
#include "framework/data/fwQuery.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/store/fwModulesXMLCodec.h"
#include "framework/forms/store/fwQueryViews.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/queries/fwQueryViewUi.h"
#include "framework/util/fwClass.h"
#include "framework/util/fwExecut.h"
#include "platform/core/FormatSettings.h"
#include "reports/fwQueryReportViews.h"
#include "reports/ui/ReportEngineProgressForm.h"
#include "tests/framework/data/SessionGuard.h"
#include "tests/framework/forms/ui/FormsDatabaseTest.h"
#include "tests/reports/QueryReportFixture.h"

using namespace talvo;
using namespace talvo::reports;
using talvo::test::settle;

namespace {

// A listing window as every one is written: caption and report.
class TkvListadoVentas : public TfwModuleLinesReport {
public:
    using TfwModuleLinesReport::TfwModuleLinesReport;
    // The base class runs first, and the report is complete with columns and filters before
    // SetReport hands it to the window. SessionConnection is read at this point, so it must be set
    // before the window is created.
    void mfOnCreate() override
    {
        TfwModuleLinesReport::mfOnCreate();
        SetModuleCaption(QStringLiteral("Listado Ventas"));
        auto *report = new talvo::reports::test::TqrVentasPrueba(SessionConnection, this);
        report->DesignColumns()->Add("Codigo", "qr_ventas");
        report->DesignColumns()->Add("Importe", "qr_ventas");
        report->Filters()->Add("qr_ventas", "Zona");
        report->Filters()->Add("qr_ventas", "Vendedor");
        SetReport(report);
        resize(600, 400);
    }
};

// Opened from another window with a zone preset.
class TkvListadoVentasZona : public TkvListadoVentas {
public:
    using TkvListadoVentas::TkvListadoVentas;
    // The two presets differ on purpose: "Zona" already has a filter in the report, "Serie" has
    // none. The test expects the first to fill the existing text and the second to add a filter.
    void BeforeShowModule() override
    {
        TkvListadoVentas::BeforeShowModule();
        FieldFilters()->Add("qr_ventas", "Zona", "Sur");
        FieldFilters()->Add("qr_ventas", "Serie", "B");
    }
};

// Records the files the window wants to open and reports success, so that no program starts during
// the tests.
class ListingDesktop final : public TfwDesktop {
public:
    bool OpenUrl(const QUrl &url) override
    {
        opened << url.toLocalFile();
        return true;
    }
    QStringList opened;
};

// Writes the view the report holds under a name, as the window would.
QString designText(TfwQueryLineReport &report)
{
    // With false the report is bound for writing, with true a store is bound for reading, as the
    // save test does. Two reports with the same design give the same text, so the tests compare
    // designs as strings.
    TfwQueryLineReportStore store;
    store.BindStore(&report, false);
    return store.WriteText();
}

class LinesReportWindowTest : public talvo::test::FormsDatabaseTest<LinesReportWindowTest> {
protected:
    static void SetUpTestSuite()
    {
        // Free access lets the windows open for any group, so the test of design rights meets the
        // refusal of the commands and not of the window.
        RegisterModuleClass<TkvListadoVentas>(
            QStringLiteral("TkvListadoVentas"), TfwModuleAccessRule {TfwModuleAccess::Free, QString(), QString()});
        RegisterModuleClass<TkvListadoVentasZona>(
            QStringLiteral("TkvListadoVentasZona"), TfwModuleAccessRule {TfwModuleAccess::Free, QString(), QString()});
        OpenDatabase(QStringLiteral("reports_lineswindow"));
        talvo::reports::test::createSales(*s_db);
    }
    void SetUp() override
    {
        setFormatSettings(FormatSettings::spanish());
        talvo::test::PointSessionAt(*s_db);
        CurrentCompany = 1;
        CurrentCompanyName = QStringLiteral("A/B");
        CurrentUserName = QStringLiteral("PRUEBA");
        // Views and user values start empty in each test. The sales rows are not refilled, so a
        // test must leave them as they are.
        s_db->exec("DELETE FROM _Modules; DELETE FROM _ModulesUser");
        m_conn = std::make_unique<TfwConnection>();
        m_conn->Open();
        // The earlier connection is kept for TearDown. The new one has to be in SessionConnection
        // before a window is created, because the report is built on it.
        m_previousSession = SessionConnection;
        SessionConnection = m_conn.get();
        OpenMainWindow(QSize(1000, 700));
        CurrentUserRights().groupName = QStringLiteral("ADMIN");
        CurrentUserRights().mayDesign = true;
        InstallReportEngineWindows();
        m_previousDesktop = SetDesktop(&m_desktop);
        // Stands in for the prompt for a view's name. It records caption and preset, then hands
        // out the queued names from the front; with none queued it answers as if the user had
        // cancelled.
        ReplaceService(
            &TfwServices::viewNamePrompt,
            [this](const QString &caption, const QString &preset) {
                asked << caption + "|" + preset;
                return names.isEmpty() ? std::optional<QString>() : std::optional<QString>(names.takeFirst());
            },
            "viewNamePrompt");
    }
    // The order matters: pending events run first, then the windows close while their connection
    // still exists. SessionConnection gets its old value before the fixture's connection is
    // destroyed, so it does not point to a dead object.
    void TearDown() override
    {
        settle();
        CloseMainWindow();
        ReportsServices::Replace(&TReportsServices::queryReportPreview, {}, "test");
        ReplaceService(&TfwServices::viewNamePrompt, {}, "viewNamePrompt");
        SetDesktop(m_previousDesktop);
        SessionConnection = m_previousSession;
        m_conn.reset();
        // One test switches the global trace on; without this a failed check there would leave it
        // running for the others.
        fwTrace()->SetActive(false);
    }
    // The file of shipped views has to be set between creation and ShowModule, because showing the
    // window imports it. By default it names a file the tests do not write, so nothing is imported
    // and just the views stored by the test are there.
    TkvListadoVentas *open(const QString &defaults = QString())
    {
        auto *f = static_cast<TkvListadoVentas *>(CreateModule(QStringLiteral("TkvListadoVentas")));
        f->Views()->DefaultsFile = defaults.isEmpty() ? m_dir.filePath("none.xml") : defaults;
        f->ShowModule();
        settle();
        return f;
    }
    // Stores a view without opening a window, under the window's class name, which is where the
    // window looks for its views. The view has the column "Codigo" and the given filters, without
    // texts.
    void storeView(const QString &name, const QStringList &filters)
    {
        talvo::reports::test::TqrVentasPrueba report(m_conn.get());
        report.DesignColumns()->Add("Codigo", "qr_ventas");
        for (const QString &f : filters)
            report.Filters()->Add("qr_ventas", f);
        CreateLineReportViews(m_conn.get(), "TkvListadoVentas", &report)->SaveView(name);
    }
    // Returns just the first column of each row as text, so queries with several values join them
    // in SQL.
    QStringList rows(const QString &sql)
    {
        QSqlQuery q(s_db->connection());
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        QStringList out;
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
    // The index counts the filters of the active view, so the same index can mean different fields
    // in two views. The result is null when the sheet has no filter group.
    static TfwDataSheetNode *filterNode(TfwModuleLinesReport *f, int index)
    {
        TfwDataSheetNode *group = f->Sheet()->NodeByName("Filtros");
        return group ? group->Child(index) : nullptr;
    }
    // The text must match exactly, including dots and accents; otherwise the result is null.
    static QAction *menuItem(QMenu *menu, const QString &text)
    {
        for (QAction *a : menu->actions())
            if (a->text() == text)
                return a;
        return nullptr;
    }

    QTemporaryDir m_dir;
    // Keeps the session's state around each test, as SetUp changes the company and the user.
    talvo::test::SessionGuard m_guard;
    TfwScriptedMessages m_boxes;
    ListingDesktop m_desktop;
    TfwDesktop *m_previousDesktop = nullptr;
    std::unique_ptr<TfwConnection> m_conn;
    TfwConnection *m_previousSession = nullptr;
    // Names the prompt will give, used up from the front.
    QStringList names;
    // Prompts shown so far, each as caption and preset joined by "|".
    QStringList asked;
};

} // namespace

TEST_F(LinesReportWindowTest, ANewUserGetsEstandardElseTheFirstViewAfterImportingTheShippedOnes)
{
    talvo::reports::test::TqrVentasPrueba design(m_conn.get());
    design.DesignColumns()->Add("Zona", "qr_ventas");
    const QString text = designText(design);
    const QString file = m_dir.filePath("TalvoModules.xml");
    // Two views for this window, with "Zonas" written before "Ana", and one for another window.
    // "Ana" has to win by name and not by position, and the view of the other window must not be
    // imported.
    ASSERT_TRUE(writeModulesXml(file,
        {{"TkvListadoVentas", "Zonas", 3, "", text}, {"TkvListadoVentas", "Ana", 3, "", text},
            {"TkvOtro", "Ajena", 3, "", text}}));
    {
        QPointer<TkvListadoVentas> f = open(file);
        EXPECT_EQ(f->ActiveView(), "Ana");
        EXPECT_EQ(rows("SELECT Name FROM _Modules WHERE Type = 3 ORDER BY Name"), QStringList({"Ana", "Zonas"}));
        // The chosen view is remembered for the user. That is why the second half has to empty
        // _ModulesUser before it can stand for a new user.
        EXPECT_EQ(rows("SELECT V_String FROM _ModulesUser WHERE VarName = 'ActiveModel'"), QStringList({"Ana"}));
        // The imported design replaces the two columns the window was created with; just "Zona" is
        // left.
        ASSERT_EQ(f->Report()->DesignColumns()->Count(), 1);
        EXPECT_EQ(f->Report()->DesignColumns()->GetItem(0)->FieldName, "Zona");
        EXPECT_EQ(f->Sheet()->GetItem(1)->GetValue().toString(), "Ana");
        EXPECT_EQ(f->Sheet()->GetItem(1)->LookupClass, "TluVistasLineReport");
        f->Free();
    }
    // With "Estandard" stored, a new user gets it.
    s_db->exec("DELETE FROM _ModulesUser");
    // By name "Estandard" comes after "Ana", so being chosen here shows that it is preferred and
    // not simply first.
    storeView("Estandard", {"Zona"});
    QPointer<TkvListadoVentas> f = open(file);
    EXPECT_EQ(f->ActiveView(), "Estandard");
    f->Free();
}

TEST_F(LinesReportWindowTest, SavingWritesAKind3RowThatReadsBackIntoEqualLists)
{
    QPointer<TkvListadoVentas> f = open();
    f->Report()->GroupBy()->Add("qr_ventas", "Zona");
    f->Report()->DesignTitle = QStringList({"Ventas"});
    // Command 1 saves the design. With no view stored before, the row gets the name "Estandard".
    f->ExecuteCommand(1);
    EXPECT_EQ(
        rows("SELECT ID || '|' || Name || '|' || Type FROM _Modules"), QStringList({"TkvListadoVentas|Estandard|3"}));
    const QString stored = rows("SELECT Object FROM _Modules").value(0);
    EXPECT_TRUE(stored.startsWith("object TfwQueryLineReportStore")) << stored.toStdString();
    talvo::reports::test::TqrVentasPrueba copy(m_conn.get());
    TfwQueryLineReportStore store;
    // The report is bound before the text is read, because ReadText fills the lists of whatever is
    // bound to the store.
    copy.BindStore(&store, true);
    store.ReadText(stored);
    EXPECT_EQ(designText(copy), designText(*f->Report()));
    f->Free();
}

TEST_F(LinesReportWindowTest, SwitchingViewsKeepsEachViewsFilterTextsAndOutput)
{
    storeView("Uno", {"Zona", "Vendedor"});
    storeView("Dos", {"Vendedor"});
    QPointer<TkvListadoVentas> f = open();
    // No view has been used yet, so the first by name opens: "Dos" before "Uno".
    ASSERT_EQ(f->ActiveView(), "Dos");
    // In "Dos" index 0 is "Vendedor"; in "Uno" index 0 is "Zona" and index 1 is "Vendedor". The
    // texts are saved before each switch, and "Uno" starts empty: "Ana" must not move over to it,
    // though both views filter by "Vendedor".
    filterNode(f, 0)->SetValue("Ana");
    f->SaveViewUserData();
    f->SelectView("Uno");
    EXPECT_EQ(filterNode(f, 0)->GetEditText(), "");
    filterNode(f, 0)->SetValue("Norte");
    filterNode(f, 1)->SetValue("Luis");
    f->SaveViewUserData();
    f->SelectView("Dos");
    EXPECT_EQ(filterNode(f, 0)->GetEditText(), "Ana");
    f->SaveViewUserData();
    f->SelectView("Uno");
    EXPECT_EQ(filterNode(f, 0)->GetEditText(), "Norte");
    EXPECT_EQ(filterNode(f, 1)->GetEditText(), "Luis");
    f->Free();

    // A stored filter list that no longer matches: restored up to the first mismatch.
    talvo::reports::test::TqrVentasPrueba report(m_conn.get());
    // The texts equal the field names, so the checks can tell which stored text ended up in which
    // filter.
    for (const char *field : {"Zona", "Vendedor", "Fecha"})
        report.Filters()->Add("qr_ventas", field)->Expression = field;
    report.Options()->FindField("Minimo")->SetValue(7);
    report.Output = TfwLineReportOutput::lroPDF;
    const QString text = LineReportUserValuesText(report, 3);
    talvo::reports::test::TqrVentasPrueba other(m_conn.get());
    for (const char *field : {"ZONA", "Fecha", "Vendedor"})
        other.Filters()->Add("qr_ventas", field)->Expression = "old";
    // The number given when the text was written comes back as the result. Filters are compared by
    // position without regard to case: "Zona" matches "ZONA", then "Vendedor" meets "Fecha" and
    // matching stops. The filters from there on are emptied and do not keep "old", even though
    // both fields occur in the stored text at another position.
    EXPECT_EQ(RestoreLineReportUserValues(other, text), 3);
    EXPECT_EQ(other.Filters()->GetItem(0)->Expression, "Zona");
    EXPECT_EQ(other.Filters()->GetItem(1)->Expression, "");
    EXPECT_EQ(other.Filters()->GetItem(2)->Expression, "");
    // The mismatch in the filters does not stop the options and the output from being restored,
    // and the option is found whatever its case.
    EXPECT_EQ(other.Options()->FindField("MINIMO")->GetValue().toInt(), 7);
    EXPECT_EQ(other.Output, TfwLineReportOutput::lroPDF);
}

TEST_F(LinesReportWindowTest, OneRunAtATimeAndNoClosingDuringIt)
{
    QPointer<TkvListadoVentas> f = open();
    int runs = 0;
    // Starts as true, so the check below also fails if the preview lambda never ran.
    bool closed = true;
    ReportsServices::Replace(&TReportsServices::queryReportPreview,
        {[&](TfwQueryLineReport &, TLineReport &) -> QObject * {
             // This runs inside the first run, so the click and the close arrive while the window
             // is busy. The second click must not start another run, and the close must be refused
             // with a message. Returning null means that no preview window was opened.
             ++runs;
             f->StartButton()->click();
             closed = f->CloseModule();
             return nullptr;
         },
            nullptr},
        "test");
    f->StartButton()->click();
    settle();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(closed);
    ASSERT_TRUE(f);
    ASSERT_FALSE(m_boxes.messages.isEmpty());
    EXPECT_EQ(m_boxes.messages.last().text, "Espere a que Listado Ventas termine.");
    EXPECT_FALSE(f->Running());
    // Once the run is over the same call succeeds, so the refusal did not leave the window locked.
    EXPECT_TRUE(f->CloseModule());
}

TEST_F(LinesReportWindowTest, PresetValuesBecomeFilterTextsAndEnterRunsToTheScreen)
{
    // open() creates the other class, so the same steps are repeated here, with the file of
    // shipped views again set before showing.
    auto *f = static_cast<TfwModuleLinesReport *>(CreateModule(QStringLiteral("TkvListadoVentasZona")));
    f->Views()->DefaultsFile = m_dir.filePath("none.xml");
    f->ShowModule();
    settle();
    EXPECT_EQ(filterNode(f, 0)->GetEditText(), "Sur");
    EXPECT_EQ(f->Report()->Filters()->Count(), 3); // the preset on Serie was added
    EXPECT_EQ(f->Report()->Filters()->GetItem(2)->Expression, "B");
    int runs = 0;
    ReportsServices::Replace(&TReportsServices::queryReportPreview,
        {[&](TfwQueryLineReport &, TLineReport &) -> QObject * {
             ++runs;
             return nullptr;
         },
            nullptr},
        "test");
    // A carriage return in the sheet has the effect of starting the report on the screen.
    QChar enter = u'\r';
    f->Sheet()->OnKeyPress(f->Sheet(), enter);
    settle();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(f->Output(), TfwLineReportOutput::lroScreen);
    f->Free();
}

TEST_F(LinesReportWindowTest, UsersWithoutTheDesignRightAreRefusedEveryDesignCommand)
{
    CurrentUserRights().groupName = QStringLiteral("VENTAS");
    CurrentUserRights().mayDesign = false;
    QPointer<TkvListadoVentas> f = open();
    EXPECT_FALSE(menuItem(f->ViewMenu(), "Diseñar...")->isEnabled());
    // Names and a Yes are waiting, so a command that got past the check could really finish.
    // Without them a cancelled prompt might look like a refusal.
    names << "Nueva"
          << "Otra";
    m_boxes.answer(TfwScriptedMessages::result(mrYes));
    // The commands are called directly, because a disabled menu entry says nothing about a call
    // that comes another way.
    for (auto command : {&TfwModuleLinesReport::DesignView, &TfwModuleLinesReport::NewView,
             &TfwModuleLinesReport::SaveViewAs, &TfwModuleLinesReport::DeleteView}) {
        const int before = m_boxes.messages.size();
        try {
            (f->*command)();
            ADD_FAILURE() << "not refused";
        } catch (const MessageError &e) {
            EXPECT_EQ(e.message(), "No tiene permisos para realizar esta acción.");
        }
        // The refusal must come before any question, so no new box may have appeared.
        EXPECT_EQ(m_boxes.messages.size(), before);
    }
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_TRUE(rows("SELECT Name FROM _Modules").isEmpty());
    f->Free();
}

// A company whose name ends in a dot ("S.L.") gives no double dot before
// the extension.
TEST(LinesReportNames, ProposedFileNamesHaveOneDotBeforeTheExtension)
{
    // Dots and spaces at the end of the company are cut, and a slash becomes a space. "TALVO S.L.
    // " turns into "TALVO S.L", and adding ".xlsx" gives "Ventas - TALVO S.L.xlsx" with a single
    // dot.
    const struct {
        const char *company, *excel, *pdf;
    } cases[] = {
        {"TALVO S.L.", "Ventas - TALVO S.L.xlsx", "Ventas - TALVO S.L.pdf"},
        {"TALVO S.L. ", "Ventas - TALVO S.L.xlsx", "Ventas - TALVO S.L.pdf"},
        {"A/B", "Ventas - A B.xlsx", "Ventas - A B.pdf"},
        {"Comercial...", "Ventas - Comercial.xlsx", "Ventas - Comercial.pdf"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(TfwModuleLinesReport::ProposedExcelName(QStringLiteral("Ventas"), QString::fromUtf8(c.company)),
            QString::fromUtf8(c.excel));
        EXPECT_EQ(TfwModuleLinesReport::ProposedPdfName(QStringLiteral("Ventas"), QString::fromUtf8(c.company)),
            QString::fromUtf8(c.pdf));
    }
}

TEST_F(LinesReportWindowTest, ExcelProposesTheCleanedNameAndATextChoiceWritesTabs)
{
    QPointer<TkvListadoVentas> f = open();
    // Cancelling is enough to see the proposal: the request is recorded, and no file is opened on
    // the desktop.
    m_boxes.answer(TfwScriptedMessages::cancel());
    f->ExportButton()->click();
    settle();
    ASSERT_EQ(m_boxes.fileRequests.size(), 1);
    const TfwFileRequest request = m_boxes.fileRequests.at(0);
    EXPECT_TRUE(request.fileName.endsWith("Listado Ventas - A B.xlsx")) << request.fileName.toStdString();
    EXPECT_EQ(request.title, "Exportar a Archivo Excel");
    EXPECT_EQ(request.filter, "Excel (*.xlsx)|*.xlsx|Texto (*.txt)|*.txt");
    EXPECT_TRUE(request.confirmOverwrite);
    EXPECT_TRUE(m_desktop.opened.isEmpty());

    struct Case {
        QString chosen, written;
        bool text;
    };
    // The extension typed by the user decides the format, whatever its case. "ventas.TXT" keeps
    // its name and holds text with tabs; "libro.xls" becomes "libro.xlsx" and holds a workbook.
    for (const Case &c : {Case {"ventas.TXT", "ventas.TXT", true}, Case {"libro.xls", "libro.xlsx", false}}) {
        m_boxes.answer(TfwScriptedMessages::file(m_dir.filePath(c.chosen)));
        f->ExportButton()->click();
        settle();
        const QString written = m_dir.filePath(c.written);
        ASSERT_TRUE(QFile::exists(written)) << written.toStdString();
        QFile file(written);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_EQ(bytes.startsWith("PK"), !c.text); // a workbook is a zip archive
        if (c.text) {
            EXPECT_TRUE(bytes.contains("V01\t")) << bytes.toStdString();
        }
        // The file handed to the desktop is the one really written, with the corrected extension.
        EXPECT_EQ(m_desktop.opened.last(), written);
    }
    // The folder of the last choice is proposed next time.
    m_boxes.answer(TfwScriptedMessages::cancel());
    f->ExportButton()->click();
    settle();
    EXPECT_TRUE(m_boxes.fileRequests.last().fileName.startsWith(m_dir.path()));
    f->Free();
}

TEST_F(LinesReportWindowTest, PrinterAndPdfEntriesAskFirstAndCancellingEndsTheRun)
{
    QPointer<TkvListadoVentas> f = open();
    int asks = 0;
    QStringList printedTitles;
    // Stays false, so the printer dialog counts as cancelled.
    bool confirm = false;
    const TLineReportPrinterSetup previous = ReportsServices::Replace(
        &TReportsServices::lineReportPrinterSetup,
        [&](TCustomLineReport &engine) {
            ++asks;
            // The titles are already filled when the dialog is asked for, so they can be read even
            // though nothing gets printed.
            for (int i = 0; i < engine.TitlesCount(); ++i)
                printedTitles << engine.Titles(i).Caption;
            return confirm;
        },
        "test");
    menuItem(f->PrintMenu(), "Impresora")->trigger();
    settle();
    EXPECT_EQ(asks, 1);
    // The heading shows the company name as it is; the slash is replaced just in file names.
    EXPECT_EQ(printedTitles.value(0), "1 - A/B");
    EXPECT_EQ(printedTitles.value(1), "PRUEBA   ");
    EXPECT_EQ(f->Output(), TfwLineReportOutput::lroPrinter);
    // After cancelling, the report no longer holds an engine, while the window still remembers the
    // printer as its output.
    EXPECT_EQ(f->Report()->LineReport(), nullptr);
    // The lambda refers to local variables, so it has to go before the test ends.
    ReportsServices::Replace(&TReportsServices::lineReportPrinterSetup, previous, "test");

    m_boxes.answer(TfwScriptedMessages::file(m_dir.filePath("listado.pdf")));
    menuItem(f->PrintMenu(), "PDF")->trigger();
    settle();
    ASSERT_FALSE(m_boxes.fileRequests.isEmpty());
    const TfwFileRequest request = m_boxes.fileRequests.last();
    EXPECT_EQ(request.title, "Guardar Archivo PDF en");
    EXPECT_EQ(request.filter, "PDF (*.pdf)|*.pdf");
    EXPECT_TRUE(request.fileName.endsWith("Listado Ventas - A B.pdf")) << request.fileName.toStdString();
    EXPECT_TRUE(QFile::exists(m_dir.filePath("listado.pdf")));
    f->Free();
}

TEST_F(LinesReportWindowTest, AHostileNameInAnImportedViewNeverReachesTheServer)
{
    talvo::reports::test::TqrVentasPrueba design(m_conn.get());
    design.DesignColumns()->Add("Codigo", "qr_ventas");
    // The view mixes one real column with SQL text in the places for a column, an order and a
    // group. The real column leaves the run something to query.
    design.DesignColumns()->Add("Zona) FROM qr_ventas; DELETE FROM qr_ventas --", "qr_ventas");
    design.GetOrder().Add("qr_ventas", "Zona; DELETE FROM qr_ventas");
    design.GroupBy()->Add("", "1; DELETE FROM qr_ventas");
    const QString file = m_dir.filePath("hostil.xml");
    ASSERT_TRUE(writeModulesXml(file, {{"TkvListadoVentas", "Hostil", 3, "", designText(design)}}));
    QPointer<TkvListadoVentas> f = open(file);
    ASSERT_EQ(f->ActiveView(), "Hostil");
    // Switched on after the window has opened, so the lines checked belong to the run and not to
    // the loading of the view.
    fwTrace()->SetActive(true);
    f->StartReport(3);
    settle();
    const QStringList lines = fwTrace()->Lines();
    // With an empty trace the loop below would check nothing and still pass.
    ASSERT_FALSE(lines.isEmpty());
    for (const QString &line : lines)
        EXPECT_FALSE(line.contains("DELETE", Qt::CaseInsensitive)) << line.toStdString();
    // The run must really have opened its query with the names that remained; a run that stopped
    // early would also leave the trace without "DELETE".
    EXPECT_TRUE(f->Report()->Maker()->QueryData()->Active());
    // The five sales rows created for the suite are still there.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM qr_ventas"), QStringList({"5"}));
    f->Free();
}
