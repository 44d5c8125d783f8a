/*
 * Runs the page report and label windows on a fake report and checks what they ask of it, and how
 * their views are stored in the database and read back. Each window builds its own fake, hands it
 * over and leaves a plain pointer to it in g_report, through which the tests supply rows and read
 * results. Commands mostly go in through buttons and menus, while the name prompt, the designer
 * and the print dialog are replaced by functions that record the call and, where needed, answer
 * from the fixture. g_report follows the newest window, whereas g_allRuns keeps the outputs after
 * a window has closed. The stored design text and the design dialog are tested on fakes of their
 * own.
 */
#include "framework/forms/queries/fwModulePageLabels.h"
#include "framework/forms/queries/fwModulePageReport.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "framework/data/fwDB.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/store/fwPageReportViews.h"
#include "framework/forms/store/fwQueryViews.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/queries/fwQueryViewUi.h"
#include "framework/util/fwClass.h"
#include "framework/util/fwServices.h"
#include "platform/core/MessageError.h"
#include "tests/framework/data/SessionGuard.h"
#include "tests/framework/forms/ui/FormsDatabaseTest.h"
#include "tests/support/FixtureTables.h"
#include "tests/support/data/FixtureComponents.h"

using namespace talvo;
using talvo::test::settle;

namespace {

// The outputs of every run, which outlive a window that closed after printing.
QList<TfwPageReportOutput> g_allRuns;

// A page report of the engine as far as the windows see it: it keeps what it
// is given and tells what it was asked.
class FakePageReport final : public IfwQueryPageReport {
public:
    // The recipe for one record. Rows are kept apart from the records because CollectRecords
    // rebuilds the records from them.
    struct Row {
        QString description;
        int copies;
        bool selected;
    };

    QString FormatText() const override { return format; }
    void SetFormatText(const QString &text) override { format = text; }
    TfwQueryFilters &Filters() override { return maker.Filters(); }
    TfwQueryOrder &GetOrder() override { return maker.Order(); }
    TfwQuerySources &GetSources() override { return maker.Sources(); }
    TfwInputFields &Options() override { return options; }
    TfwPageReportOutput Output() const override { return output; }
    void SetOutput(TfwPageReportOutput value) override { output = value; }
    QString DocumentTitle() const override { return title; }
    void SetDocumentTitle(const QString &value) override { title = value; }
    bool AllowDesign() const override { return allowDesign; }
    bool TranslateTexts() const override { return translate; }
    // The language option is added the first time translation is switched on. The lookup keeps a
    // second switch from adding it twice, and switching off leaves it in place.
    void SetTranslateTexts(bool on) override
    {
        if (on && !options.FindField(kLanguageOption))
            options.Add(QStringLiteral("Idioma"), kLanguageOption, TfwInputField::vtText);
        translate = on;
    }
    TfwRecordToPrintCollection &RecordsToPrint() override { return records; }
    bool PrintCollected() const override { return collected; }
    void SetPrintCollected(bool on) override { collected = on; }
    bool HasDataImage() const override { return false; }
    void ReadOptions() override { ++optionReads; }
    quint8 GetCopies() const override { return copies; }
    void SetCopies(quint8 value) override { copies = value; }
    void SetPrinterIndex(int index) override { printerIndex = index; }
    // Clears before it adds, so collecting again drops any copies set on the records since and
    // returns to the values in rows.
    void CollectRecords() override
    {
        records.Clear();
        for (const Row &row : rows) {
            TfwRecordToPrint *r = records.Add();
            r->Description = row.description;
            r->SetCopies(row.copies);
            r->SetSelected(row.selected);
        }
    }
    // Prints nothing: it notes the output and the total of copies as they stand at this moment.
    // The callback runs last but still inside the call, so a test can act while the window has a
    // report running.
    void Execute() override
    {
        runs << output;
        g_allRuns << output;
        printedCopies << records.TotalCopies();
        if (onExecute)
            onExecute();
    }
    void DesignFormat() override { ++formatDesigns; }

    // Takes the company at construction, so CurrentCompany has to be set before a fake is created.
    TfwQueryMaker maker {CurrentCompany};
    TfwInputFields options;
    TfwRecordToPrintCollection records;
    QList<Row> rows;
    QString format;
    QString title;
    TfwPageReportOutput output = proScreen;
    bool translate = false;
    bool allowDesign = true;
    bool collected = false;
    quint8 copies = 1;
    // Starts at a value that differs from the printer indexes the tests choose, 0 and 3.
    int printerIndex = -2;
    int optionReads = 0;
    int formatDesigns = 0;
    QList<TfwPageReportOutput> runs;
    QList<int> printedCopies;
    std::function<void()> onExecute;
};

// The report each new window of the suite gets.
FakePageReport *g_report = nullptr;

// Gives three different window classes the same report setup, so that one test can run the same
// steps over all of them.
template<class Base> class FakeReportWindow : public Base {
public:
    using Base::Base;
    void mfOnCreate() override
    {
        this->SetModuleCaption(QStringLiteral("Etiquetas"));
        auto report = std::make_unique<FakePageReport>();
        // Taken before the report is moved into the window. From then on the window owns it, and
        // this pointer is of use only while that window keeps it.
        g_report = report.get();
        dc = TfwDataComponent::Create<TdcFxClientes>(this, QString(), SessionConnection, SessionContext());
        report->maker.Sources().Add(dc);
        // The order counts: tests reach these filters by position, Codigo as 0 and Nombre as 1.
        report->maker.Filters().Add("fx_clientes", "Codigo");
        report->maker.Filters().Add("fx_clientes", "Nombre");
        report->maker.Order().Add("fx_clientes", "Codigo");
        report->format = QStringLiteral("object Report: TfwQuickReport\r\nend");
        report->options.Add(QStringLiteral("Copias"), QStringLiteral("Copias"), TfwInputField::vtInteger);
        report->options.Add(
            QString::fromUtf8(kLabelStartOption), QStringLiteral("IniciarPosicion"), TfwInputField::vtInteger);
        this->SetReport(std::move(report));
        this->resize(600, 400);
    }
    TdcFxClientes *dc = nullptr;
};

using TkvInformeFake = FakeReportWindow<TfwModulePageReport>;
using TkvEtiquetasFake = FakeReportWindow<TfwModulePageLabels>;
using TkvEtiquetaLibreFake = FakeReportWindow<TfwModulePrintFreeLabel>;

class PageReportFormsTest : public test::FormsDatabaseTest<PageReportFormsTest> {
protected:
    // The names registered here are the ones the tests pass to open. The customers are created
    // once, for the whole suite.
    static void SetUpTestSuite()
    {
        RegisterModuleClass<TkvInformeFake>(QStringLiteral("TkvInformeFake"));
        RegisterModuleClass<TkvEtiquetasFake>(QStringLiteral("TkvEtiquetasFake"));
        RegisterModuleClass<TkvEtiquetaLibreFake>(QStringLiteral("TkvEtiquetaLibreFake"));
        OpenDatabase(QStringLiteral("fwforms_pagereport"));
        test::createCustomers(*s_db);
        test::resetCustomers(*s_db, {{1, "C01", "Casa Uno", "Madrid"}, {1, "C02", "Dos", "Lugo"}});
    }
    void SetUp() override
    {
        test::PointSessionAt(*s_db);
        CurrentCompany = 1;
        // Views saved by one test would otherwise be found by the next, and a window reopens on a
        // stored view, so tests that expect "Estandard" depend on this.
        s_db->exec("DELETE FROM _Modules; DELETE FROM _ModulesUser");
        m_conn = std::make_unique<TfwConnection>();
        m_conn->Open();
        m_previousSession = SessionConnection;
        // Has to be in place before the first window is created, because its creation passes
        // SessionConnection on to the data component.
        SessionConnection = m_conn.get();
        OpenMainWindow(QSize(1000, 700));
        CurrentUserRights().groupName = QStringLiteral("ADMIN");
        CurrentUserRights().mayDesign = true;
        // Each question takes the first remaining answer. With none left the prompt returns no
        // name, as if it had been cancelled.
        ReplaceService(
            &TfwServices::viewNamePrompt,
            [this](const QString &caption, const QString &preset) {
                m_asked << caption + "|" + preset;
                return m_answers.isEmpty() ? std::optional<QString>() : std::optional<QString>(m_answers.takeFirst());
            },
            "viewNamePrompt");
        ReplaceService(
            &TfwServices::pageReportDesigner,
            [this](QWidget *, IfwQueryPageReport &, const QString &caption) { m_designs << caption; },
            "pageReportDesigner");
        // Records the number of copies the window proposes. An empty m_printer stands for a
        // cancelled dialog.
        ReplaceService(
            &TfwServices::reportPrintDialog,
            [this](QWidget *, int copies) -> std::optional<TfwPrinterChoice> {
                m_dialogCopies << copies;
                if (!m_printer)
                    return std::nullopt;
                return m_printer;
            },
            "reportPrintDialog");
    }
    // The main window closes while the connection still exists, and SessionConnection is put back
    // before the connection is destroyed, so it never points at a dead one. The replaced services
    // are emptied because their functions hold the fixture, which does not outlive the test.
    void TearDown() override
    {
        settle();
        CloseMainWindow();
        SessionConnection = m_previousSession;
        m_conn.reset();
        ReplaceService(&TfwServices::viewNamePrompt, {}, "viewNamePrompt");
        ReplaceService(&TfwServices::pageReportDesigner, {}, "pageReportDesigner");
        ReplaceService(&TfwServices::reportPrintDialog, {}, "reportPrintDialog");
        g_report = nullptr;
        g_allRuns.clear();
    }
    // Creating the module already runs mfOnCreate, so g_report is the new window's report on the
    // next line. The rows must be in it before ShowModule, or the window would have none to make
    // its label lines from. T may be a base class of the registered one; the cast is not checked.
    template<class T> T *open(const QString &className, QList<FakePageReport::Row> rows = {})
    {
        auto *f = static_cast<T *>(CreateModule(className));
        g_report->rows = std::move(rows);
        // Names a file that nothing here creates in the temporary folder, so no default views come
        // from it.
        f->Views()->DefaultsFile = m_dir.filePath("none.xml");
        f->ShowModule();
        settle();
        return f;
    }
    // Returns the first column of each row as text. A query that fails marks the test as failed
    // but still returns an empty list, since the check does not leave the function.
    QStringList rows(const QString &sql)
    {
        QSqlQuery q(s_db->connection());
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        QStringList out;
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
    // Compares the full text, including the & and the dots. Gives null if there is no such entry.
    static QAction *menuItem(QMenu *menu, const QString &text)
    {
        for (QAction *a : menu->actions())
            if (a->text() == text)
                return a;
        return nullptr;
    }
    // The index counts label lines, not records: a record that is not selected has no line, so the
    // two can differ.
    static TfwDataSheetNode *labelLine(TfwCustomPageReportForm *f, int i)
    {
        return f->Sheet()->NodeByName("__MasterNode")->Child(i);
    }
    // Holds every message since the list was last cleared, which is why tests with several steps
    // clear it in between.
    QStringList messageTexts() const
    {
        QStringList out;
        for (const auto &m : m_boxes.messages)
            out << m.text;
        return out;
    }

    QTemporaryDir m_dir;
    test::SessionGuard m_guard;
    TfwScriptedMessages m_boxes;
    std::unique_ptr<TfwConnection> m_conn;
    TfwConnection *m_previousSession = nullptr;
    // Names for the prompt, used from the front.
    QStringList m_answers;
    // One entry for each prompt, as caption, a bar and the preset name; an empty preset leaves
    // nothing after the bar.
    QStringList m_asked;
    QStringList m_designs;
    QList<int> m_dialogCopies;
    // The choice the print dialog returns. It stays until a test changes it, so it must be reset
    // to play a cancel.
    std::optional<TfwPrinterChoice> m_printer;
};

TEST_F(PageReportFormsTest, AViewKeepsFiltersOrderAndFormatForAllAndTheUsersValuesApart)
{
    QPointer<TkvInformeFake> f = open<TkvInformeFake>("TkvInformeFake");
    EXPECT_EQ(f->ActiveView(), "Estandard");
    EXPECT_TRUE(rows("SELECT Name FROM _Modules").isEmpty()) << "a first opening stores nothing";
    // Child 1 is the filter on Nombre, the second one added when the window was created.
    f->Sheet()->NodeByName("Filtros")->Child(1)->SetText("Casa*");
    m_answers = {"Mia"};
    menuItem(f->ViewMenu(), "&Guardar Como...")->trigger();
    EXPECT_EQ(m_asked, QStringList {"Guardar Vista Como|Estandard"});
    EXPECT_EQ(rows("SELECT Name + '|' + CAST(Type AS varchar(5)) FROM _Modules"), QStringList {"Mia|4"});
    f->Free();

    // Another window reads the stored design into its own report.
    s_db->exec("UPDATE _Modules SET Object = replace(Object COLLATE \"C\", 'TfwQuickReport', 'TfwQuickReportB')");
    // Each new report starts with the text TfwQuickReport, so the B at the end can only have come
    // from the changed row in the database.
    f = open<TkvInformeFake>("TkvInformeFake");
    EXPECT_EQ(f->ActiveView(), "Mia");
    EXPECT_EQ(g_report->format, "object Report: TfwQuickReportB\r\nend");
    ASSERT_EQ(g_report->maker.Filters().Count(), 2);
    EXPECT_EQ(g_report->maker.Filters().GetItem(1)->Expression, "Casa*");
    ASSERT_EQ(g_report->maker.Order().Count(), 1);
    EXPECT_EQ(g_report->maker.Order().GetItem(0)->FieldName, "Codigo");
    EXPECT_EQ(f->Sheet()->NodeByName("Vista")->GetValue().toString(), "Mia");
    EXPECT_EQ(f->Sheet()->NodeByName("Vista")->LookupClass, "TluVistasPageReport");
    f->Free();
}

TEST_F(PageReportFormsTest, StoredDesignTextReadsBackIntoAnEqualReport)
{
    FakePageReport a;
    a.maker.Filters().Add("fx_clientes", "Nombre")->Expression = "X*";
    a.maker.Order().Add("fx_clientes", "Codigo", true);
    // The accent, the quotes and the line breaks all have to survive being written and read back.
    a.format = "object Report: TfwQuickReport\r\n  Caption = 'Línea'\r\nend";
    const QString text = PageReportDesignText(a);
    EXPECT_TRUE(text.startsWith("object TfwQueryPageReportStore")) << text.toStdString();

    FakePageReport b;
    // A filter that is not in the stored text: the count of 1 after reading shows that reading
    // replaces the list and does not add to it.
    b.maker.Filters().Add("otra", "Campo");
    ReadPageReportDesignText(text, b);
    ASSERT_EQ(b.maker.Filters().Count(), 1);
    EXPECT_EQ(b.maker.Filters().GetItem(0)->FieldName, "Nombre");
    EXPECT_EQ(b.maker.Filters().GetItem(0)->Expression, "X*");
    ASSERT_EQ(b.maker.Order().Count(), 1);
    EXPECT_TRUE(b.maker.Order().GetItem(0)->Descendent);
    EXPECT_EQ(b.format, a.format);

    // An unreadable text leaves the report as it was.
    EXPECT_THROW(ReadPageReportDesignText("object Roto", b), FormTextError);
    EXPECT_EQ(b.maker.Filters().Count(), 1);
}

TEST_F(PageReportFormsTest, OutputFollowsTheButtonAndThePdfIsTitledWithTheCompany)
{
    // The name ends in a dot on purpose. The document title expected below lacks it: "Facturas -
    // Talleres Pérez S.L".
    CurrentCompanyName = QStringLiteral("Talleres Pérez S.L.");
    QPointer<TkvInformeFake> f = open<TkvInformeFake>("TkvInformeFake");
    f->setWindowTitle("Facturas");
    f->StartButton()->click();
    f->PdfButton()->click();
    // Printer index 3 and 2 copies; both must reach the report.
    m_printer = TfwPrinterChoice {3, 2};
    menuItem(f->OutputMenu(), "Impresora")->trigger();
    m_printer.reset();
    menuItem(f->OutputMenu(), "Impresora")->trigger();
    menuItem(f->OutputMenu(), "PDF")->trigger();
    // Five commands but four runs, because the second print was cancelled.
    EXPECT_EQ(g_report->runs, (QList<TfwPageReportOutput> {proScreen, proPDF, proPrinter, proPDF}))
        << "the cancelled print dialog prints nothing";
    EXPECT_EQ(g_report->title, "Facturas - Talleres Pérez S.L");
    EXPECT_EQ(g_report->printerIndex, 3);
    EXPECT_EQ(g_report->copies, 2);
    // The first dialog proposes the report's initial single copy. The second proposes 2, the
    // number chosen the first time, so the choice was kept in the report.
    EXPECT_EQ(m_dialogCopies, (QList<int> {1, 2}));
    EXPECT_FALSE(f->Running());
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join('\n').toStdString();
    f->Free();
}

TEST_F(PageReportFormsTest, ViewCommandsThatWriteSharedFormatsNeedTheDesignRight)
{
    CurrentUserRights().mayDesign = false;
    QPointer<TkvInformeFake> f = open<TkvInformeFake>("TkvInformeFake");
    // Answers are ready although none should be used: the empty m_asked below then shows that the
    // right is checked before any name is asked for.
    m_answers = {"Nueva", "Otra", "Tercera"};
    EXPECT_FALSE(menuItem(f->ViewMenu(), "Diseñar...")->isEnabled());
    for (const QString item : {"&Nueva...", "&Guardar Como...", "&Eliminar..."}) {
        SCOPED_TRACE(item.toStdString());
        // Cleared for each entry, so that each one must show the refusal itself and show it once.
        m_boxes.messages.clear();
        menuItem(f->ViewMenu(), item)->trigger();
        EXPECT_EQ(messageTexts(), QStringList {"No tiene permisos para realizar esta acción."});
    }
    EXPECT_TRUE(m_asked.isEmpty());
    EXPECT_TRUE(m_designs.isEmpty()) << "no designer without the right";
    EXPECT_TRUE(rows("SELECT Name FROM _Modules").isEmpty());
    f->Free();

    CurrentUserRights().mayDesign = true;
    f = open<TkvInformeFake>("TkvInformeFake");
    m_answers = {"Nueva"};
    menuItem(f->ViewMenu(), "&Nueva...")->trigger();
    EXPECT_EQ(m_asked, QStringList {"Nueva Vista|"});
    EXPECT_EQ(m_designs, QStringList {"Etiquetas - Diseñar"});
    EXPECT_EQ(f->ActiveView(), "Nueva");
    EXPECT_EQ(rows("SELECT Name FROM _Modules"), QStringList {"Nueva"});
    m_boxes.messages.clear();
    // Queued before the command, since the question comes up while the command is running.
    m_boxes.answer(TfwScriptedMessages::enter());
    menuItem(f->ViewMenu(), "&Eliminar...")->trigger();
    EXPECT_EQ(messageTexts(), QStringList {"¿Esta seguro que desea borrar la Vista: Nueva?"});
    EXPECT_TRUE(rows("SELECT Name FROM _Modules").isEmpty());
    EXPECT_EQ(f->ActiveView(), "Nueva") << "with no view left the name stays";
    f->Free();
}

TEST_F(PageReportFormsTest, LabelsAboveAHundredAskFirstAndPrintingClosesTheWindow)
{
    // One record not selected: the lines stand for the others, in order.
    QPointer<TkvEtiquetasFake> f
        = open<TkvEtiquetasFake>("TkvEtiquetasFake", {{"Casa Uno", 1, true}, {"Fuera", 4, false}, {"Dos", 1, true}});
    TfwDataSheetNode *master = f->Sheet()->NodeByName("__MasterNode");
    ASSERT_EQ(master->ChildCount(), 2);
    EXPECT_EQ(master->GetCaption(), "Imprimir Etiquetas de");
    EXPECT_EQ(labelLine(f, 1)->GetCaption(), "Dos");
    EXPECT_TRUE(g_report->collected);

    // 60 and 40 make exactly 100, the highest total that is printed without a question; the 41 set
    // further down makes 101 and brings it up.
    labelLine(f, 0)->SetValue(60);
    labelLine(f, 1)->SetValue(40);
    f->StartButton()->click();
    EXPECT_EQ(g_report->printedCopies, QList<int> {100});
    EXPECT_TRUE(messageTexts().isEmpty()) << "a hundred labels are not asked about";
    // Record 1 is the one not selected. Its 4 copies have become 0, and the second line went to
    // record 2.
    EXPECT_EQ(g_report->records.GetItem(1)->Copies(), 0);
    EXPECT_EQ(g_report->records.GetItem(2)->Copies(), 40);

    labelLine(f, 1)->SetValue(41);
    m_boxes.answer(TfwScriptedMessages::escape());
    f->PrintButton()->click();
    settle();
    EXPECT_EQ(messageTexts(), QStringList {"¿Confirma la Impresión de 101 Etiquetas?"});
    EXPECT_EQ(g_report->printedCopies, QList<int> {100}) << "No prints nothing";
    ASSERT_TRUE(f) << "a refused print keeps the window";

    m_boxes.answer(TfwScriptedMessages::enter());
    f->PrintButton()->click();
    settle();
    // Read from the list of all runs because the window, and its report with it, may be gone by
    // now.
    EXPECT_EQ(g_allRuns.last(), proPrinter);
    EXPECT_FALSE(f) << "printing closes the window";
}

TEST_F(PageReportFormsTest, NoCopiesStopTheRunAndNegativeCopiesCountAsNone)
{
    QPointer<TkvEtiquetasFake> f = open<TkvEtiquetasFake>("TkvEtiquetasFake", {{"A", 1, true}, {"B", 2, true}});
    // Counted as 0. With 0 on the other line there is nothing to print, and the run stops before
    // it reaches the report.
    labelLine(f, 0)->SetValue(-5);
    labelLine(f, 1)->SetValue(0);
    f->PrintButton()->click();
    settle();
    EXPECT_EQ(messageTexts(), QStringList {"No hay nada para imprimir"});
    EXPECT_EQ(g_report->records.GetItem(0)->Copies(), 0);
    EXPECT_TRUE(g_report->runs.isEmpty());
    ASSERT_TRUE(f);

    // With -5 and 3 the total must be 3; adding the negative number as it stands would give -2.
    labelLine(f, 0)->SetValue(-5);
    labelLine(f, 1)->SetValue(3);
    f->StartButton()->click();
    EXPECT_EQ(g_report->printedCopies, QList<int> {3});
    ASSERT_TRUE(f) << "a preview keeps the window";
    f->Free();
}

TEST_F(PageReportFormsTest, StartPositionIsOneAfterEveryLoadAndTheOutputComesBack)
{
    QPointer<TkvEtiquetasFake> f = open<TkvEtiquetasFake>("TkvEtiquetasFake", {{"A", 1, true}});
    // Belongs to the first window's report, so after reopening the option has to be looked up
    // again.
    TfwInputField *start = g_report->options.FindField("IniciarPosicion");
    EXPECT_EQ(start->GetValue().toInt(), 1);
    // Both options are changed before the same run, yet only Copias keeps its value: 3 comes back,
    // while the 7 here returns as 1.
    start->SetValue(7);
    g_report->options.FindField("Copias")->SetValue(3);
    f->StartButton()->click();
    f->Free();

    f = open<TkvEtiquetasFake>("TkvEtiquetasFake", {{"A", 1, true}});
    EXPECT_EQ(g_report->options.FindField("Copias")->GetValue().toInt(), 3);
    EXPECT_EQ(g_report->options.FindField("IniciarPosicion")->GetValue().toInt(), 1);
    f->Free();
}

TEST_F(PageReportFormsTest, ClosingWhileAReportRunsIsRefused)
{
    struct Case {
        const char *className;
        int button; // 1 preview
    };
    for (const Case c : {Case {"TkvInformeFake", 1}, Case {"TkvEtiquetasFake", 1}, Case {"TkvEtiquetaLibreFake", 1}}) {
        SCOPED_TRACE(c.className);
        m_boxes.messages.clear();
        QPointer<TfwCustomPageReportForm> f = open<TfwCustomPageReportForm>(c.className, {{"A", 1, true}});
        f->setWindowTitle("Etiquetas");
        // Starts as true so that the check below also fails if the callback never ran.
        bool closed = true;
        // Holds the local variables by reference, which works because it is called only within the
        // Run call below.
        g_report->onExecute = [&] {
            EXPECT_TRUE(f->Running());
            closed = f->CloseModule();
        };
        f->Run(c.button);
        EXPECT_FALSE(closed);
        EXPECT_EQ(messageTexts(), QStringList {"Espere a que Etiquetas termine."});
        ASSERT_TRUE(f);
        EXPECT_FALSE(f->Running());
        // The same call that was refused during the run must succeed once the run is over.
        EXPECT_TRUE(f->CloseModule());
        settle();
    }
}

TEST_F(PageReportFormsTest, FreeLabelsPrintTheCollectedRecordsAndPrintingCloses)
{
    // Selected but with zero copies, so the first attempt to print has nothing to do and must
    // leave the window open.
    QPointer<TkvEtiquetaLibreFake> f = open<TkvEtiquetaLibreFake>("TkvEtiquetaLibreFake", {{"A", 0, true}});
    EXPECT_TRUE(g_report->collected);
    EXPECT_EQ(f->MemoLabel()->objectName(), "MemoLabel");
    f->PrintButton()->click();
    settle();
    EXPECT_EQ(messageTexts(), QStringList {"No hay nada para imprimir"});
    ASSERT_TRUE(f);

    // Set on the record itself; this test uses no label lines.
    g_report->records.GetItem(0)->SetCopies(2);
    f->StartButton()->click();
    ASSERT_TRUE(f);
    // Makes printing go through the print dialog, so that the empty choice on the next line can
    // cancel it.
    f->AskPrinter = true;
    m_printer.reset();
    f->PrintButton()->click();
    settle();
    ASSERT_TRUE(f) << "a cancelled print dialog keeps the window";
    m_printer = TfwPrinterChoice {0, 1};
    f->PrintButton()->click();
    settle();
    // Only the preview and the confirmed print are here; the attempt without copies and the
    // cancelled one left no entry.
    EXPECT_EQ(g_allRuns, (QList<TfwPageReportOutput> {proScreen, proPrinter}));
    EXPECT_FALSE(f);

    // The user's output comes back with the view.
    f = open<TkvEtiquetaLibreFake>("TkvEtiquetaLibreFake", {{"A", 1, true}});
    // A new fake starts with screen output, so this value must have been restored on opening.
    EXPECT_EQ(g_report->output, proPrinter);
    f->Free();
}

} // namespace

namespace {

TEST_F(PageReportFormsTest, LabelsTakeTheOpenersFiltersWithoutShowingThem)
{
    // Does not use open, because the preset filters have to be added after the window is created
    // and before it is shown.
    auto *f = static_cast<TkvEtiquetasFake *>(CreateModule("TkvEtiquetasFake"));
    g_report->rows = {{"Casa Uno", 2, true}};
    f->Views()->DefaultsFile = m_dir.filePath("none.xml");
    f->GetPresetFilters()->Add("fx_clientes", "Codigo", "C01");
    f->ShowModule();
    settle();
    EXPECT_EQ(g_report->maker.Filters().GetItem(0)->Expression, "C01");
    // The filter is applied to the report, as checked above, but has no node on the sheet.
    EXPECT_EQ(f->Sheet()->FindNode("Filtros"), nullptr);
    EXPECT_EQ(f->Sheet()->GetItem(1)->Name(), "Vista");
    EXPECT_EQ(labelLine(f, 0)->GetValue().toInt(), 2);
    f->Free();
}

TEST_F(PageReportFormsTest, ALanguageSwitchesTranslationOnAndTheViewOfThatName)
{
    FakePageReport stored;
    stored.format = "object Report: TfwQuickReport\r\n  Tag = 7\r\nend";
    // Saves a view under the window's class name before the window exists, so the window finds it
    // when the language asks for a view called EN.
    TfwQueryViews(
        m_conn.get(), "TkvInformeFake", PageReportViewDesign(&stored), TfwQueryViewStyle::Query(), kPageReportViewKind)
        .SaveView("EN");
    auto *f = static_cast<TkvInformeFake *>(CreateModule("TkvInformeFake"));
    // No view is called FR, so the active one stays; the next call shows that a later language can
    // still switch it.
    f->SetLanguage("FR");
    EXPECT_EQ(f->ActiveView(), "Estandard") << "a language without a view keeps the view";
    f->SetLanguage("EN");
    f->ShowModule();
    settle();
    EXPECT_EQ(f->ActiveView(), "EN");
    EXPECT_TRUE(g_report->translate);
    EXPECT_EQ(g_report->options.FindField("Idioma")->GetValue().toString(), "EN");
    // The Tag line is in the saved text and not in the text each window starts with, so the format
    // was really loaded.
    EXPECT_EQ(g_report->format, stored.format);
    f->Free();
}

TEST_F(PageReportFormsTest, DesigningAViewStoresItAndEnterOnTheSheetOffersTheOutputs)
{
    QPointer<TkvInformeFake> f = open<TkvInformeFake>("TkvInformeFake");
    ASSERT_NE(f->Sheet()->FindNode("AGREGARMASFILTROS"), nullptr);
    // Plays the part of the designer, whose replacement only notes the caption: the changed format
    // must be stored once the command returns.
    g_report->format = "object Report: TfwQuickReport\r\n  Tag = 3\r\nend";
    menuItem(f->ViewMenu(), "Diseñar...")->trigger();
    EXPECT_EQ(m_designs, QStringList {"Etiquetas - Diseñar"});
    EXPECT_EQ(rows("SELECT Name FROM _Modules WHERE Type = 4"), QStringList {"Estandard"});
    EXPECT_TRUE(rows("SELECT Object FROM _Modules").value(0).contains("Tag = 3"));

    QChar enter(u'\r');
    // Calls the handler directly with a carriage return instead of sending a key event.
    f->Sheet()->OnKeyPress(f->Sheet(), enter);
    EXPECT_TRUE(f->OutputMenu()->isVisible());
    f->OutputMenu()->hide();
    EXPECT_TRUE(g_report->runs.isEmpty()) << "Enter only offers the outputs";
    f->Free();
}

TEST_F(PageReportFormsTest, TheDesignDialogListsTheReportsFieldsAndDesignsOnlyWhatMayBe)
{
    FakePageReport report;
    // Owned by the main window of the fixture and deleted by hand at the end of the test.
    auto *dc = TfwDataComponent::Create<TdcFxClientes>(m_main, QString(), SessionConnection, SessionContext());
    dc->SelectAll();
    report.maker.Sources().Add(dc);
    report.maker.Filters().Add("fx_clientes", "Nombre");
    // Not a field of the data component, so the list must end up with one filter instead of two.
    report.maker.Filters().Add("fx_clientes", "NoExiste");
    // Written in another case than the table and field names, and it still has to be found.
    report.maker.Order().Add("FX_CLIENTES", "codigo");
    report.allowDesign = false;

    TfwModulePageReportDesign dialog;
    try {
        // Without a report, Prepare must throw; the failure line after it is reached only if it
        // does not.
        dialog.Prepare();
        ADD_FAILURE() << "a dialog without report";
    } catch (const MessageError &e) {
        EXPECT_EQ(e.message(), "QueryReport is nil");
    }
    dialog.QueryReport = &report;
    dialog.Prepare();
    EXPECT_FALSE(dialog.DesignReportButton()->isEnabled());
    ASSERT_EQ(dialog.FiltersList()->count(), 1) << "a field the report lacks is not listed";
    EXPECT_TRUE(dialog.FiltersList()->item(0)->text().startsWith(dc->GetCaption() + "."));
    ASSERT_EQ(dialog.OrderList()->count(), 1);
    report.allowDesign = true;
    // Prepared again after the change, because the button was disabled by the earlier Prepare and
    // must be usable before the click.
    dialog.Prepare();
    dialog.DesignReportButton()->click();
    EXPECT_EQ(report.formatDesigns, 1);
    delete dc;
}

} // namespace
