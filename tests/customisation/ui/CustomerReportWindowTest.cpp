// The customer report's run window offscreen: the sheet of filters and
// options, the user's values kept across a close, the required options,
// Enter in the sheet, a close during a run, the design commands' rights and
// the import of another report's file.
#include <QPointer>
#include "customisation/host/CustomisationServices.h"
#include "tests/framework/forms/ui/DataSheetTestSupport.h"

#include "customisation/modules/kvCustomerModulesXML.h"
#include "customisation/modules/kvCustomerQueryLineReport.h"
#include "customisation/script/ui/ScriptRunMonitor.h"
#include "customisation/ui/CustomisationArea.h"
#include "customisation/ui/CustomisationWindowServices.h"
#include "customisation/ui/kvModCustomerQueryLineReport.h"
#include "framework/data/fwExceptions.h"
#include "framework/forms/core/fwErrors.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "platform/sql/SqlSession.h"
#include "reports/ReportEngine.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/support/CustomerModuleBuilders.h"
#include "tests/support/FixtureTables.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <functional>

namespace talvo {
namespace {

// The tests write a definition built by definition() to the database under a report code, open the
// run window on it, enter values through sheet rows found by caption and start runs. A replaced
// preview service counts the runs that get as far as a preview in m_previews and can call
// m_duringRun while the run is still going on. Rights are session-wide state, set in SetUp() and
// narrowed by setRights(), after which the tests open a new window. Windows are tracked so that
// TearDown() can free those still open. This struct describes one filter, by default a visible
// text filter.
struct FxReportFilter {
    const char *field;
    const char *label;
    TkvFilterType type = TkvCustomerQueryReportTypes::qrfString;
    bool visible = true;
};

// Builds a report in memory and returns it as the text stored in the database. It has the same
// three columns whatever the SQL, the given filters in their order and one option, Desde;
// requiredOption changes both that option's type and its Required flag.
QString definition(const QStringList &sql, const QList<FxReportFilter> &filters, bool requiredOption = false)
{
    TkvCustomerQueryLineReport report;
    report.SQL = sql;
    for (const char *field : {"Zona", "Cliente", "Importe"})
        report.Columns()->Add()->FieldName = QString::fromLatin1(field);
    for (const FxReportFilter &f : filters) {
        TkvCustomerQueryReportFilter *filter = report.Filters()->Add();
        filter->FieldName = QString::fromLatin1(f.field);
        // Labels may hold accents and are read as UTF-8; the field names are plain Latin text.
        filter->DisplayLabel = QString::fromUtf8(f.label);
        filter->FilterType = f.type;
        filter->Visible = f.visible;
        // A value stored with the definition: never what a new user finds.
        filter->Expression = QStringLiteral("N");
    }
    TkvCustomerQueryReportOption *option = report.Options()->Add();
    option->Name = QStringLiteral("Desde");
    option->DisplayLabel = QStringLiteral("Desde línea");
    // A number row always holds a number: the required one is a text.
    option->OptionType
        = requiredOption ? TkvCustomerQueryReportTypes::qroString : TkvCustomerQueryReportTypes::qroInteger;
    option->Required = requiredOption;
    TkvCustomerQueryLineReportStore store;
    // The store is bound to the local report, so the text has to be taken while both are alive.
    BindReportStore(store, report, false);
    return store.ToText();
}

// Opens run windows on stored reports as a fixed user, with previews counted instead of shown.
class CustomerReportWindowTest : public test::AreaWindowTest<CustomerReportWindowTest, customisation::RegisterArea> {
protected:
    static void SetUpTestSuite()
    {
        OpenAreaDatabase(QStringLiteral("customisation_report_ui"));
        test::createZoneSales(*s_db,
            {{.line = 1, .zone = "N", .customer = "C1", .product = "P1", .amount = "10"},
                {.line = 2, .zone = "S", .customer = "C2", .product = "P2", .amount = "20"}});
    }
    void SetUp() override
    {
        AreaWindowTest::SetUp();
        // The database outlives each test, so the modules of the test before are removed first.
        test::clearCustomerModules(*s_db);
        // The same user closes and reopens a window, which the tests of remembered values rely on.
        CurrentUserId = 3;
        // Starts with everything allowed, including membership of the administrators' group by the
        // default argument; the rights test takes away from there.
        setRights(true, true);
        // Stands in for the screen preview. The earlier hooks are kept for TearDown(), because the
        // lambda holds this and must not outlive the fixture.
        m_previousPreview = CustomisationServices::Replace(&TCustomisationServices::customerReportPreview,
            {[this](TkvCustomerQueryLineReport &, reports::TLineReport &engine) -> QObject * {
                 engine.SetViewing(true);
                 ++m_previews;
                 // Most tests leave the hook empty, and calling an empty std::function would
                 // throw.
                 if (m_duringRun)
                     m_duringRun();
                 // The returned object is a member, so it is still alive when TearDown() frees the
                 // windows.
                 return &m_previewWindow;
             },
                nullptr},
            "test");
    }
    void TearDown() override
    {
        // A QPointer turns null when its window is deleted, so windows a test has already closed
        // are skipped and not freed twice.
        for (const QPointer<TkvModuleCustomerQueryReport> &w : m_windows)
            if (w)
                w->Free();
        CustomisationServices::Replace(&TCustomisationServices::customerReportPreview, m_previousPreview, "test");
        AreaWindowTest::TearDown();
    }
    // Sets the design right, the access to restricted areas and the administrators' group
    // separately. The session rights are copied, changed in two fields and set back, so their
    // other fields stay as they were.
    static void setRights(bool design, bool restricted, bool admin = true)
    {
        CurrentUserRights().mayDesign = design;
        UserSessionRights rights = State().UserRights();
        rights.restrictedAreaAccess = restricted;
        rights.isAdmin = admin;
        State().SetUserRights(rights);
    }
    TkvModuleCustomerQueryReport *open(const QString &name)
    {
        // Qualified because this class's own open() hides the template of the base.
        auto *w
            = AreaWindowTest::open<TkvModuleCustomerQueryReport>(QStringLiteral("TkvModuleCustomerQueryReport"), name);
        m_windows << w;
        return w;
    }
    // Closes the window the way its close button does; the values are stored.
    void close(TkvModuleCustomerQueryReport *w)
    {
        // The pointer is dead after this; callers take the result of the next open() before using
        // it again.
        w->Free();
        test::settle();
    }
    // Walks the items in sheet order and returns the first with this caption, or null when there
    // is none. Group rows such as Filtros are found the same way as value rows.
    static TfwDataSheetNode *row(TkvModuleCustomerQueryReport *w, const QString &caption)
    {
        for (int i = 0; i < w->Sheet()->ItemCount(); ++i)
            if (w->Sheet()->GetItem(i)->GetCaption() == caption)
                return w->Sheet()->GetItem(i);
        return nullptr;
    }
    // Returns the texts in menu order without separators; with enabledOnly false, disabled
    // commands are listed too.
    static QStringList menuItems(QMenu *menu, bool enabledOnly)
    {
        QStringList items;
        for (QAction *a : menu->actions())
            if (!a->isSeparator() && (!enabledOnly || a->isEnabled()))
                items << a->text();
        return items;
    }
    int m_previews = 0;
    // Called from within the preview, so it runs inside StartRun().
    std::function<void()> m_duringRun;
    QObject m_previewWindow;
    TkvCustomerReportPreviewHooks m_previousPreview;
    QList<QPointer<TkvModuleCustomerQueryReport>> m_windows;
};

TEST_F(CustomerReportWindowTest, SheetShowsVisibleFiltersAndOptionsEmptyForANewUser)
{
    // Of the three filters the second is hidden: the sheet offers two, while the report keeps all
    // three and the hidden one stays at index 1.
    test::writeCustomerModule(*s_db, QStringLiteral("R0001"), 0, QStringLiteral("Ventas por zona"),
        definition(test::zoneSalesReportSql(),
            {{"Zona", "Zona"}, {"Cliente", "Cliente", TkvCustomerQueryReportTypes::qrfString, false},
                {"Fecha", "Fecha", TkvCustomerQueryReportTypes::qrfDateTime}}));
    TkvModuleCustomerQueryReport *w = open(QStringLiteral("R0001"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Ventas por zona"));
    // Stops the test here if the group is missing, because the next line reads through the
    // pointer.
    ASSERT_NE(row(w, QStringLiteral("Filtros")), nullptr);
    EXPECT_EQ(row(w, QStringLiteral("Filtros"))->ChildCount(), 2) << "the invisible filter is not offered";
    EXPECT_EQ(row(w, QStringLiteral("Opciones"))->ChildCount(), 1);
    // The definition stores "N" for each filter, so an empty row shows that the stored value was
    // dropped.
    EXPECT_TRUE(row(w, QStringLiteral("Zona"))->GetEditText().isEmpty());
    EXPECT_TRUE(row(w, QStringLiteral("Fecha"))->Items().contains(QStringLiteral("Hoy"), Qt::CaseInsensitive));
    EXPECT_EQ(row(w, QStringLiteral("Desde línea"))->ValueType(), ntInteger);
    // The hidden filter has no row, so its value can only be checked in the report itself.
    EXPECT_TRUE(w->Report()->Filters()->Items(1)->Expression.isEmpty()) << "not even the hidden filter's value";
}

TEST_F(CustomerReportWindowTest, UserValuesSurviveCloseAndMatchByPositionAndName)
{
    test::writeCustomerModule(*s_db, QStringLiteral("R0002"), 0, QStringLiteral("Ventas"),
        definition(test::zoneSalesReportSql(), {{"Zona", "Zona"}, {"Cliente", "Cliente"}}));
    TkvModuleCustomerQueryReport *w = open(QStringLiteral("R0002"));
    row(w, QStringLiteral("Zona"))->SetText(QStringLiteral("S"));
    row(w, QStringLiteral("Cliente"))->SetText(QStringLiteral("C2"));
    row(w, QStringLiteral("Desde línea"))->SetText(QStringLiteral("2"));
    // Closing stores the values without any run having taken place.
    close(w);
    w = open(QStringLiteral("R0002"));
    EXPECT_EQ(row(w, QStringLiteral("Zona"))->GetEditText(), QStringLiteral("S"));
    EXPECT_EQ(row(w, QStringLiteral("Cliente"))->GetEditText(), QStringLiteral("C2"));
    EXPECT_EQ(row(w, QStringLiteral("Desde línea"))->GetEditText(), QStringLiteral("2"));
    close(w);

    // A filter inserted at the top: Zona and Cliente moved, only what still
    // matches by position and name comes back.
    test::setCustomerModuleObject(*s_db, QStringLiteral("R0002"),
        definition(test::zoneSalesReportSql(), {{"Producto", "Producto"}, {"Cliente", "Cliente"}}));
    // Position 0 held Zona with "S" and now holds Producto, so the name differs and the row stays
    // empty. Position 1 is Cliente before and after, so "C2" returns, and the option Desde is
    // unchanged and gets its 2.
    w = open(QStringLiteral("R0002"));
    EXPECT_TRUE(row(w, QStringLiteral("Producto"))->GetEditText().isEmpty());
    EXPECT_EQ(row(w, QStringLiteral("Cliente"))->GetEditText(), QStringLiteral("C2"));
    EXPECT_EQ(row(w, QStringLiteral("Desde línea"))->GetEditText(), QStringLiteral("2"));
}

TEST_F(CustomerReportWindowTest, ARequiredEmptyOptionStopsTheRun)
{
    // Passing true makes Desde a required text option, which starts out empty.
    test::writeCustomerModule(*s_db, QStringLiteral("R0003"), 0, QStringLiteral("Desde"),
        definition(test::zoneSalesFromLineReportSql(), {}, true));
    TkvModuleCustomerQueryReport *w = open(QStringLiteral("R0003"));
    try {
        w->StartRun(0);
        FAIL() << "ran";
    } catch (const EStop &e) {
        EXPECT_EQ(e.message(), QStringLiteral("La opción Desde línea no puede quedarse sin rellenar"));
    }
    EXPECT_EQ(m_previews, 0);
    // A refused run leaves the window free, so the second StartRun() below can go ahead.
    EXPECT_FALSE(w->Busy());
    row(w, QStringLiteral("Desde línea"))->SetText(QStringLiteral("2"));
    w->StartRun(0);
    EXPECT_EQ(m_previews, 1);
}

TEST_F(CustomerReportWindowTest, EnterInTheSheetRunsToTheScreen)
{
    test::writeCustomerModule(*s_db, QStringLiteral("R0004"), 0, QStringLiteral("Ventas"),
        definition(test::zoneSalesReportSql(), {{"Zona", "Zona"}}));
    TkvModuleCustomerQueryReport *w = open(QStringLiteral("R0004"));
    row(w, QStringLiteral("Zona"))->SetText(QStringLiteral("S"));
    // The key event carries the text "\r" as well, as a real Return key does.
    test::pressKey(w->Sheet(), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_EQ(m_previews, 1);
    // Output 0 is the screen, the same value the other tests pass to StartRun().
    EXPECT_EQ(w->Report()->Output, 0);
    // The typed value reaches the report's filter at the run; the window need not be closed first.
    EXPECT_EQ(w->Report()->Filters()->Items(0)->Expression, QStringLiteral("S"));
}

TEST_F(CustomerReportWindowTest, ClosingDuringARunWaitsAndStaysOpen)
{
    test::writeCustomerModule(
        *s_db, QStringLiteral("R0005"), 0, QStringLiteral("Ventas lentas"), definition(test::zoneSalesReportSql(), {}));
    TkvModuleCustomerQueryReport *w = open(QStringLiteral("R0005"));
    // Turns null if the window is deleted, which a plain pointer could not tell.
    QPointer<TkvModuleCustomerQueryReport> guard(w);
    // Starts as true so that the test also fails when the hook is never called.
    bool closed = true;
    m_duringRun = [&] {
        EXPECT_TRUE(w->Busy());
        closed = w->CloseModule();
    };
    w->StartRun(0);
    test::settle();
    EXPECT_FALSE(closed);
    ASSERT_TRUE(guard);
    // The window asks the user to wait, naming the report by its description.
    EXPECT_TRUE(boxes.texts().contains(QStringLiteral("Espere a que Ventas lentas termine.")))
        << boxes.texts().join(u'\n').toStdString();
    EXPECT_FALSE(w->Busy());
}

TEST_F(CustomerReportWindowTest, DetenerCancelsAStatementThatRunsOn)
{
    // Past a time-out well below the minute, a stop that failed ends the
    // statement anyway: the test fails rather than hangs.
    const int timeout = SessionConnection->CommandTimeout();
    SessionConnection->SetCommandTimeout(20);
    test::writeCustomerModule(*s_db, QStringLiteral("R0009"), 0, QStringLiteral("Lento"),
        definition({QStringLiteral("SELECT Zona, Cliente, Importe FROM fx_ventas_zona"),
                       QStringLiteral("WHERE Empresa = {Empresa} AND 1 = (SELECT 1 FROM (SELECT pg_sleep(60)) s)")},
            {}));
    TkvModuleCustomerQueryReport *w = open(QStringLiteral("R0009"));
    QString title;
    // Reaches the progress window as it is shown, notes its title and arranges for its stop button
    // to be pressed.
    CustomisationServices::Replace(
        &TCustomisationServices::scriptRunWindowShown,
        [&title](QDialog *window) {
            title = window->windowTitle();
            // The timer is a child of the window, which is also the context of the connection, so
            // no click can arrive once the window is gone.
            auto *press = new QTimer(window);
            press->setSingleShot(true);
            QObject::connect(press, &QTimer::timeout, window,
                [window] { window->findChild<QPushButton *>(QStringLiteral("btnDetener"))->click(); });
            // The press is put off by 100 ms, so that this callback can return and the statement
            // is under way.
            press->start(100);
        },
        "test");
    QString shown;
    try {
        w->StartRun(0);
        // ADD_FAILURE() and not FAIL(), which would return here and skip putting back the service
        // and the time-out.
        ADD_FAILURE() << "ran to its end";
    } catch (const sql::SqlError &e) {
        // The kind shows that the statement was cancelled, and did not end with some other SQL
        // error.
        EXPECT_EQ(e.kind(), sql::SqlError::Kind::Canceled) << e.what();
        // Has to be done inside the handler, because std::current_exception() is null outside it.
        shown = ClassifyException(std::current_exception()).boxText;
    }
    CustomisationServices::Replace(&TCustomisationServices::scriptRunWindowShown, nullptr, "test");
    SessionConnection->SetCommandTimeout(timeout);
    EXPECT_EQ(title, QStringLiteral("Procesando SQL..."));
    EXPECT_EQ(shown, QStringLiteral("Ejecución detenida por el usuario"));
    EXPECT_EQ(m_previews, 0);
    // A stopped run must leave nothing behind: the window is free, no transaction is open and no
    // modal window remains.
    EXPECT_FALSE(w->Busy());
    EXPECT_FALSE(SessionConnection->InTransaction());
    EXPECT_TRUE(qobject_cast<QDialog *>(QApplication::activeModalWidget()) == nullptr);
    // The next run goes through.
    test::setCustomerModuleObject(*s_db, QStringLiteral("R0009"), definition(test::zoneSalesReportSql(), {}));
    // The open window still has the slow definition, so it is closed and the report opened again
    // to load the quick one.
    close(w);
    w = open(QStringLiteral("R0009"));
    w->StartRun(0);
    EXPECT_EQ(m_previews, 1);
}

TEST_F(CustomerReportWindowTest, DesignCommandsNeedBothRights)
{
    test::writeCustomerModule(
        *s_db, QStringLiteral("R0006"), 0, QStringLiteral("Ventas"), definition(test::zoneSalesReportSql(), {}));
    TkvModuleCustomerQueryReport *w = open(QStringLiteral("R0006"));
    EXPECT_EQ(
        menuItems(w->ReportMenu(), true), (QStringList {"Diseñar...", "Importar...", "Exportar...", "Propiedades"}));
    EXPECT_EQ(menuItems(w->PrintMenu(), false), (QStringList {"Impresora", "PDF"}));
    close(w);
    // Without access to restricted areas the design right alone is not enough; only the properties
    // stay enabled.
    setRights(true, false);
    w = open(QStringLiteral("R0006"));
    EXPECT_EQ(menuItems(w->ReportMenu(), true), (QStringList {"Propiedades"}));
    try {
        // Called directly, past the disabled menu entry, to show that the command checks the
        // rights itself.
        w->Design();
        FAIL() << "designed";
    } catch (const MessageError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("No tiene permisos para realizar esta acción."));
    }
    close(w);

    // Both rights outside the administrators' group: the SQL is neither
    // designed nor imported; the definition may still be exported.
    setRights(true, true, false);
    // Kept to show further down that the refused import has changed nothing.
    const QString stored = test::readCustomerModuleObject(*s_db, QStringLiteral("R0006"));
    const QString file = m_dir.filePath(QStringLiteral("R0006.xml"));
    // The file bears this report's own code, R0006, so a refusal cannot be due to it belonging to
    // another report.
    QFile hostile(file);
    ASSERT_TRUE(hostile.open(QIODevice::WriteOnly));
    hostile.write(customerModuleXmlText({.type = 0,
        .name = "R0006",
        .description = "Ventas",
        .definition = definition({QStringLiteral("UPDATE Usuarios SET Grupo = 'ADMIN' WHERE Login = 'bob'")}, {})}));
    hostile.close();
    w = open(QStringLiteral("R0006"));
    // The menu looks the same as for an administrator; the group is checked when the command is
    // run.
    EXPECT_EQ(
        menuItems(w->ReportMenu(), true), (QStringList {"Diseñar...", "Importar...", "Exportar...", "Propiedades"}));
    const QString noAdmin = QStringLiteral("Solo los Usuarios del Grupo \"Admin\" pueden realizar esta acción");
    boxes.answer(TfwScriptedMessages::file(file));
    // Both commands must give the same refusal. ADD_FAILURE() lets the loop go on to the second
    // even if the first was allowed.
    for (const auto &command :
        {std::function<void()>([w] { w->Design(); }), std::function<void()>([w] { w->ImportDefinition(); })}) {
        try {
            command();
            ADD_FAILURE() << "allowed";
        } catch (const MessageError &e) {
            EXPECT_EQ(e.message(), noAdmin);
        }
    }
    EXPECT_EQ(boxes.pendingAnswers(), 1) << "refused before the file was asked for";
    EXPECT_EQ(test::readCustomerModuleObject(*s_db, QStringLiteral("R0006")), stored);
    // The export takes the file answer: the stored definition replaces the hostile one.
    w->ExportDefinition();
    QFile exported(file);
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    EXPECT_FALSE(exported.readAll().contains("UPDATE Usuarios"));
}

TEST_F(CustomerReportWindowTest, ImportTakesOnlyTheSameReportsFile)
{
    const QString original = definition(test::zoneSalesReportSql(), {});
    test::writeCustomerModule(*s_db, QStringLiteral("R0008"), 0, QStringLiteral("Ventas"), original);
    TkvModuleCustomerQueryReport *w = open(QStringLiteral("R0008"));
    const QString other = m_dir.filePath(QStringLiteral("otro.xml"));
    QFile file(other);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The definition equals the stored one and the code is R0099, so the refusal rests on the
    // code.
    file.write(customerModuleXmlText({.type = 0, .name = "R0099", .description = "Otro", .definition = original}));
    file.close();
    boxes.answer(TfwScriptedMessages::file(other));
    try {
        w->ImportDefinition();
        FAIL() << "imported";
    } catch (const EStop &e) {
        EXPECT_EQ(e.message(), QStringLiteral("No es posible importar este fichero porque contiene otro report R0099"));
    }
    // The text in the database is compared whole, so even a partial import would show.
    EXPECT_EQ(test::readCustomerModuleObject(*s_db, QStringLiteral("R0008")), original);
}

TEST_F(CustomerReportWindowTest, DesignModeOpensTheDesignerAndStoresTheDefinition)
{
    test::writeCustomerModule(
        *s_db, QStringLiteral("R0007"), 0, QStringLiteral("Ventas"), definition(test::zoneSalesReportSql(), {}));
    int designed = 0;
    // Takes the designer's place: it counts its calls and changes the report's title, as a user's
    // edit would.
    const auto previous = CustomisationWindowServices::Replace(
        &TCustomisationWindowServices::customerReportDesigner,
        [&designed](TkvModuleCustomerQueryReport &w) {
            ++designed;
            w.Report()->DesignTitle = QStringList {"Nuevo titulo"};
        },
        "test");
    // The steps of open() are done by hand here, since the key and the DESIGN mode must be on the
    // link before ShowModule() reads them.
    auto *w = CreateModule(QStringLiteral("TkvModuleCustomerQueryReport"));
    w->Link()->KeyValue = QStringLiteral("R0007");
    w->Link()->SetMode(QStringLiteral("DESIGN"));
    w->ShowModule();
    test::settle();
    CustomisationWindowServices::Replace(&TCustomisationWindowServices::customerReportDesigner, previous, "test");
    EXPECT_EQ(designed, 1);
    // The test never asks for a save, so the new title can only have been stored by the design
    // mode itself.
    EXPECT_TRUE(
        test::readCustomerModuleObject(*s_db, QStringLiteral("R0007")).contains(QStringLiteral("Nuevo titulo")));
    m_windows << qobject_cast<TkvModuleCustomerQueryReport *>(w);
}

} // namespace
} // namespace talvo
