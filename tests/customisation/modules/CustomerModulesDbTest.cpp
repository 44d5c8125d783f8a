/*
 * Exercises the customer modules: naming and stamping their rows, checking rights, and saving,
 * restoring, running and stopping the scripted processes they hold. Tests on the CustomerModulesDb
 * fixture share one database, whose module tables are emptied before each test, and reach it
 * through the global SessionConnection; the others work in memory. A run sends its output line by
 * line to a sink and reports failure by throwing EStop. For endless scripts, a monitor placed in
 * the global services is polled during the run and ends it by answering true. That monitor has to
 * be in place before the run starts and must outlive it.
 */
#include <gtest/gtest.h>

#include <QSqlQuery>

#include <QElapsedTimer>

#include "customisation/host/CustomisationServices.h"
#include "customisation/host/uScriptCompiler.h"
#include "customisation/modules/kvCustomerModules.h"
#include "customisation/modules/kvCustomerProcess.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwScriptHost.h"
#include "framework/util/fwException.h"
#include "platform/dataset/core/DataSet.h"
#include "tests/framework/data/DataTestSupport.h"

using namespace talvo;

namespace {

class CustomerModulesDb : public test::DataConnectionTest<CustomerModulesDb> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("customermodules"),
            QStringLiteral(
                "CREATE TABLE fx_bucle (Empresa smallint NOT NULL, Codigo varchar(10) COLLATE es_ci NOT NULL,"
                " PRIMARY KEY (Empresa, Codigo))"));
    }
    void SetUp() override
    {
        // The base goes first because the next line reads m_conn. The deletes are needed since the
        // database outlives a test, and leftover rows would shift the names computed from the
        // highest number.
        DataConnectionTest::SetUp();
        SessionConnection = m_conn.get();
        s_db->exec(QStringLiteral("DELETE FROM _CustomerModules; DELETE FROM _ModulesUser"));
    }
    void TearDown() override
    {
        // Reverses the order of SetUp: the global lets go of the connection before the base tears
        // its side down.
        SessionConnection = nullptr;
        DataConnectionTest::TearDown();
    }
    // The name is pasted into the SQL text between quotes, so it must not contain an apostrophe
    // itself.
    void store(const QString &name, int type)
    {
        s_db->exec(QStringLiteral("INSERT INTO _CustomerModules (Name, Description, Type) VALUES ('%1', 'd', %2)")
                       .arg(name)
                       .arg(type));
    }
};

TEST_F(CustomerModulesDb, NewNamesFollowTheHighestOfEveryKind)
{
    // The highest R number is 7, giving R0008. R12A9 has a letter among its digits and must not
    // count as 12 or more. No F row exists, so that series starts at F0001.
    for (const auto &[name, type] : {std::pair {"R0001", 0}, {"R0007", 0}, {"P0003", 1}, {"R12A9", 0}})
        store(QString::fromLatin1(name), type);
    EXPECT_EQ(NextCustomerModuleName(m_conn.get(), QStringLiteral("R")), QStringLiteral("R0008"));
    EXPECT_EQ(NextCustomerModuleName(m_conn.get(), QStringLiteral("P")), QStringLiteral("P0004"));
    EXPECT_EQ(NextCustomerModuleName(m_conn.get(), QStringLiteral("F")), QStringLiteral("F0001"));
    // A process named like a report still counts for reports.
    store(QStringLiteral("R0010"), 1);
    EXPECT_EQ(NextCustomerModuleName(m_conn.get(), QStringLiteral("R")), QStringLiteral("R0011"));
    // Past 9999 the name has five digits and is proposed again and again.
    store(QStringLiteral("R9999"), 0);
    EXPECT_EQ(NextCustomerModuleName(m_conn.get(), QStringLiteral("R")), QStringLiteral("R10000"));
    store(QStringLiteral("R10000"), 0);
    // The result equals a name stored just above, so beyond R9999 a returned name is no proof that
    // the name is free.
    EXPECT_EQ(NextCustomerModuleName(m_conn.get(), QStringLiteral("R")), QStringLiteral("R10000"));
}

TEST_F(CustomerModulesDb, NewRowTakesKindAndNameAndPostStampsIt)
{
    store(QStringLiteral("P0003"), 1);
    // Post copies this global into UserId, so it has to be set before the row is posted.
    CurrentUserId = 7;
    auto *modules = create<Tdc_CustomerModules>(QStringLiteral("_CustomerModules"));
    // The handler must be attached before OpenAndAppend, because the append is what fires
    // OnNewRecord and lets InitNewModule fill in the name, the type and the menu area.
    modules->DataSet()->setEvent(
        dataset::DataSetEvent::OnNewRecord, [modules](dataset::DataSet &) { InitNewModule(*modules, cmtProcess); });
    modules->OpenAndAppend();
    EXPECT_EQ(modules->Name->AsString(), QStringLiteral("P0004"));
    EXPECT_EQ(modules->Type->AsInteger(), 1);
    EXPECT_EQ(modules->AreaMenu->AsInteger(), 0);
    modules->Description->setAsString(QStringLiteral("Cierre"));
    modules->Post();
    // Looks the row up again by its key, so the checks below concern the posted record and not the
    // values just typed in.
    ASSERT_TRUE(modules->SelectByPK(QStringLiteral("P0004")));
    EXPECT_FALSE(modules->Created->IsNull());
    // An insert gives both stamps the same moment. The later edit must leave Created alone, which
    // is why its value is kept for comparison.
    EXPECT_EQ(modules->Created->AsDateTime(), modules->Modified->AsDateTime());
    EXPECT_EQ(modules->UserId->AsInteger(), 7);
    const QDateTime created = modules->Created->AsDateTime();
    modules->Edit();
    modules->Description->setAsString(QStringLiteral("Cierre mensual"));
    modules->Post();
    ASSERT_TRUE(modules->SelectByPK(QStringLiteral("P0004")));
    EXPECT_EQ(modules->Created->AsDateTime(), created);
}

TEST(CustomerModuleNames, OnlyIdentifiersAreNames)
{
    // A name starts with a letter or underscore and goes on with letters, digits or underscores.
    // Letters means plain ASCII ones: "Año" is refused for its ñ.
    const struct {
        const char *name;
        bool valid;
    } cases[] = {{"R0001", true}, {"_R1", true}, {"Cierre_Mes", true}, {"", false}, {"1R", false},
        {"Cierre Mes", false}, {"Cierre-Mes", false}, {"Año", false}};
    for (const auto &c : cases)
        EXPECT_EQ(IsValidModuleName(QString::fromUtf8(c.name)), c.valid) << c.name;
}

TEST_F(CustomerModulesDb, AnInvalidNameRefusesThePostNamingTheFieldTwice)
{
    auto *modules = create<Tdc_CustomerModules>(QStringLiteral("_CustomerModules"));
    // CheckModuleName throws from inside the event, and the exception leaves through Post before
    // the row is written.
    modules->DataSet()->setEvent(
        dataset::DataSetEvent::BeforePost, [modules](dataset::DataSet &) { CheckModuleName(*modules); });
    modules->OpenAndAppend();
    modules->Name->setAsString(QStringLiteral("Mi Informe"));
    modules->Description->setAsString(QStringLiteral("x"));
    try {
        modules->Post();
        FAIL() << "posted";
    } catch (const EfwDCError &e) {
        EXPECT_EQ(e.message(),
            QStringLiteral("Nombre: El nombre debe estar compuesto de letras y/o números sin espacios ni simbolos"
                           " (Nombre: Mi Informe)"));
    }
    // A refused post keeps the record in Insert state, so the same record can be corrected and
    // posted again without a new append.
    EXPECT_EQ(modules->State(), dataset::DataSetState::Insert);
    modules->Name->setAsString(QStringLiteral("Mi_Informe"));
    modules->Post();
    EXPECT_TRUE(modules->SelectByPK(QStringLiteral("Mi_Informe")));
}

TEST(CustomisationRights, DesignAndRestrictedAreaBothNeededAdminForProcesses)
{
    const QString noRight = QStringLiteral("No tiene permisos para realizar esta acción.");
    const QString noAdmin = QStringLiteral("Solo los Usuarios del Grupo \"Admin\" pueden realizar esta acción");
    // An empty error means the check must pass. The first two cases show that being admin does not
    // replace either of the other two rights; the third and fourth differ only in needAdmin, which
    // alone turns a pass into the admin message.
    const struct {
        TCustomisationRights rights;
        bool needAdmin;
        QString error;
    } cases[] = {
        {{.mayDesign = true, .restrictedArea = false, .admin = true}, false, noRight},
        {{.mayDesign = false, .restrictedArea = true, .admin = true}, false, noRight},
        {{.mayDesign = true, .restrictedArea = true, .admin = false}, false, QString()},
        {{.mayDesign = true, .restrictedArea = true, .admin = false}, true, noAdmin},
        {{.mayDesign = true, .restrictedArea = true, .admin = true}, true, QString()},
    };
    for (const auto &c : cases) {
        QString error;
        try {
            CheckCustomisationRights(c.rights, c.needAdmin);
        } catch (const EfwException &e) {
            error = e.message();
        }
        EXPECT_EQ(error, c.error);
    }
}

// ---- processes

TkvCustomerProcessParam *addParam(TkvCustomerProcess &p, const QString &name, TkvParamType type)
{
    TkvCustomerProcessParam *param = p.Params()->Add();
    param->Name = name;
    param->DisplayLabel = name;
    param->ParamType = type;
    return param;
}

TEST(CustomerProcess, DefinitionTravelsAsFormText)
{
    TkvCustomerProcess process;
    process.SourceCode = {QStringLiteral("program ScriptTALVO;"), QStringLiteral("begin"), QStringLiteral("end.")};
    addParam(process, QStringLiteral("Desde"), TkvParamTypes::qroDateTime)->Required = false;
    addParam(process, QStringLiteral("Serie"), TkvParamTypes::qroInteger)->EnumeratedText = QStringLiteral("A;B");
    const QString text = process.ToText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("object "))) << text.toStdString();
    // The parameter type is written by its enumerator name, so renaming an enumerator would change
    // the stored text.
    EXPECT_TRUE(text.contains(QStringLiteral("qroDateTime"))) << text.toStdString();
    TkvCustomerProcess back;
    back.FromText(text);
    EXPECT_EQ(back.SourceCode, process.SourceCode);
    ASSERT_EQ(back.Params()->Count(), 2);
    EXPECT_EQ(back.Params()->Items(0)->ParamType, TkvParamTypes::qroDateTime);
    EXPECT_FALSE(back.Params()->Items(0)->Required);
    // Required was never set on this parameter, so the default of true has to survive the trip
    // just as the explicit false of the first one does.
    EXPECT_TRUE(back.Params()->Items(1)->Required);
    EXPECT_EQ(back.Params()->Items(1)->EnumeratedText, QStringLiteral("A;B"));
}

TEST_F(CustomerModulesDb, RememberedValuesComeBackByPositionAndName)
{
    TkvCustomerProcess process;
    addParam(process, QStringLiteral("Cliente"), TkvParamTypes::qroString)->Expression = QStringLiteral("430001");
    addParam(process, QStringLiteral("Desde"), TkvParamTypes::qroDateTime)->Expression = QStringLiteral("01/03/2024");
    addParam(process, QStringLiteral("Todo"), TkvParamTypes::qroBoolean)->Expression = QStringLiteral("Si");
    // Remembered values belong to one process name and one user number, here P0001 and user 3.
    const TCustomerProcessUserValues values(&m_conn->ADOConnection(), QStringLiteral("P0001"), 3);
    // The number passed along with the values is handed back by Restore, which returns 2 below; -1
    // is its answer when nothing was remembered.
    values.Save(process, 2);

    // The second parameter renamed: it loses its value, the others keep theirs.
    process.Params()->Items(1)->Name = QStringLiteral("FechaDesde");
    // Overwrites every expression, so whatever is found after Restore was put there by Restore and
    // is not left over from before the save.
    for (int i = 0; i < 3; ++i)
        process.Params()->Items(i)->Expression = QStringLiteral("otro");
    EXPECT_EQ(values.Restore(process), 2);
    EXPECT_EQ(process.Params()->Items(0)->Expression, QStringLiteral("430001"));
    // A value returns only if the name at its position still matches. Position 1 was saved as
    // Desde and is now FechaDesde, so it is blanked instead of keeping "otro".
    EXPECT_TRUE(process.Params()->Items(1)->Expression.isEmpty());
    EXPECT_EQ(process.Params()->Items(2)->Expression, QStringLiteral("Si"));

    // Another user has nothing remembered.
    const TCustomerProcessUserValues other(&m_conn->ADOConnection(), QStringLiteral("P0001"), 4);
    process.Params()->Items(0)->Expression = QStringLiteral("x");
    EXPECT_EQ(other.Restore(process), -1);
    // Restore clears the expressions even when it finds nothing, so "x" does not survive.
    EXPECT_TRUE(process.Params()->Items(0)->Expression.isEmpty());
}

TEST(CustomerProcess, ARequiredBlankValueStopsWithItsLabel)
{
    TkvCustomerProcess process;
    // "No" is an answer and satisfies a required boolean; only blank text counts as not filled in.
    addParam(process, QStringLiteral("Todo"), TkvParamTypes::qroBoolean)->Expression = QStringLiteral("No");
    TkvCustomerProcessParam *date = addParam(process, QStringLiteral("Desde"), TkvParamTypes::qroDateTime);
    date->DisplayLabel = QStringLiteral("Fecha");
    // Spaces alone count as blank. The message then shows the DisplayLabel, Fecha, and not the
    // Name, Desde.
    date->Expression = QStringLiteral("  ");
    try {
        CheckRequiredParams(process);
        FAIL() << "passed";
    } catch (const EStop &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Debe rellenar: Fecha"));
    }
    date->Required = false;
    EXPECT_NO_THROW(CheckRequiredParams(process));
}

TEST(CustomerProcess, ARunWritesBetweenRunningAndEndUnlessItFails)
{
    TkvCustomerProcess process;
    // The script reaches its parameters through the ProcessParams object and looks them up by
    // name, so the value printed is the Expression set below.
    process.SourceCode = {QStringLiteral("begin"),
        QStringLiteral("  WriteLn(ProcessParams.FindByName('Nombre').Expression);"), QStringLiteral("end.")};
    addParam(process, QStringLiteral("Nombre"), TkvParamTypes::qroString)->Expression = QStringLiteral("Ana");
    QStringList lines;
    const auto sink = [&lines](const QString &line) { lines << line; };
    RunCustomerProcess(process, SessionIdentity(), sink);
    EXPECT_EQ(lines, (QStringList {QStringLiteral("Running..."), QStringLiteral("Ana"), QStringLiteral("End.")}));

    lines.clear();
    process.SourceCode = {QStringLiteral("begin"), QStringLiteral("  WriteLn('antes');"),
        QStringLiteral("  raise Exception.Create('mal');"), QStringLiteral("end.")};
    EXPECT_THROW(RunCustomerProcess(process, SessionIdentity(), sink), EStop);
    // Output written before the exception stays in the sink, while the closing "End." is reserved
    // for runs that finish.
    EXPECT_EQ(lines, (QStringList {QStringLiteral("Running..."), QStringLiteral("antes")}));

    process.SourceCode = {QStringLiteral("begin"), QStringLiteral("  x := ;"), QStringLiteral("end.")};
    try {
        // An empty sink is accepted. Compilation errors reach the caller in the exception's
        // message, marked with [Error].
        RunCustomerProcess(process, SessionIdentity(), {});
        FAIL() << "compiled";
    } catch (const EStop &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("[Error]"))) << e.message().toStdString();
    }
}

// ---- the stop of a run that does not end

// Presses "Detener" once the window has been up for 200 ms.
class PressStopLater final : public TScriptRunMonitor {
public:
    PressStopLater()
    {
        // Replace swaps the service pointer and returns the former one, which the destructor puts
        // back. Nested monitors must therefore be destroyed in reverse order of creation, as local
        // variables are.
        m_previous = CustomisationServices::Replace(&TCustomisationServices::scriptRunMonitor, this, "test");
    }
    ~PressStopLater() override
    {
        CustomisationServices::Replace(&TCustomisationServices::scriptRunMonitor, m_previous, "test");
    }
    bool Poll(const TScriptCompiler &) override
    {
        // The clock starts at the first poll and not at construction, so time spent on set-up or
        // compiling does not use up the 200 ms.
        if (!m_shown.isValid())
            m_shown.start();
        ++polls;
        return m_shown.hasExpired(200);
    }
    void RunEnded(const TScriptCompiler &) override { ++ended; }
    int polls = 0;
    int ended = 0;

private:
    QElapsedTimer m_shown;
    TScriptRunMonitor *m_previous = nullptr;
};

// Q_OBJECT in a source file is the reason for the .moc include at the end: the generated code
// needs this class definition in view.
class TdcFxBucle : public TfwDataComponent {
    Q_OBJECT
public:
    using TfwDataComponent::TfwDataComponent;
    TfwStringField *Codigo = nullptr;

protected:
    void GetParams(TfwDCParams &p) override
    {
        p.TableName = QStringLiteral("fx_bucle");
        p.PrimaryKeyFields = QStringLiteral("Codigo");
    }
    void DefineFields() override { Codigo = AddStringField(QStringLiteral("Codigo")); }
};

const QString kStopped = QStringLiteral("Ejecución detenida por el usuario");

TEST(LoopStop, AnEndlessProcessEndsWithTheRunErrorOnceStopped)
{
    // Without this monitor the script below would never return and the test would hang.
    PressStopLater monitor;
    TkvCustomerProcess process;
    process.SourceCode = {QStringLiteral("begin"), QStringLiteral("  WriteLn('antes');"),
        QStringLiteral("  while True do ;"), QStringLiteral("end.")};
    QStringList lines;
    try {
        RunCustomerProcess(process, SessionIdentity(), [&lines](const QString &line) { lines << line; });
        FAIL() << "ended by itself";
    } catch (const EStop &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("[Error de ejecución] (3:"))) << e.message().toStdString();
        EXPECT_TRUE(e.message().endsWith(QStringLiteral("): ") + kStopped)) << e.message().toStdString();
    }
    EXPECT_EQ(lines, (QStringList {QStringLiteral("Running..."), QStringLiteral("antes")}));
    EXPECT_GT(monitor.polls, 0);
    // The monitor is told of the end exactly once, also when the end is the stop it asked for
    // itself.
    EXPECT_EQ(monitor.ended, 1);
}

TEST(LoopStop, AStopCannotBeCaughtByTheScript)
{
    PressStopLater monitor;
    TScriptCompiler host {SessionIdentity()};
    // If the stop were an ordinary script exception, the empty except block would swallow it and
    // the outer loop would start over, so this test would never finish. The stop has to pass
    // through the handler and make Run return false.
    host.Script = QStringLiteral("begin\n  while True do\n    try\n      while True do ;\n    except\n    end;\nend.");
    EXPECT_FALSE(host.Run(true));
    ASSERT_FALSE(host.Messages.isEmpty());
    EXPECT_TRUE(host.Messages.last().endsWith(kStopped)) << host.Messages.join(u'\n').toStdString();
}

TEST(LoopStop, WithoutAMonitorShortRunsAreNeverAsked)
{
    TScriptCompiler host {SessionIdentity()};
    // No PressStopLater is installed here, so nothing in this test asks for a stop and all 100000
    // turns must complete.
    host.Script = QStringLiteral("var i: Integer;\nbegin\n  for i := 1 to 100000 do ;\nend.");
    EXPECT_TRUE(host.Run(true)) << host.Messages.join(u'\n').toStdString();
}

TEST_F(CustomerModulesDb, AnEndlessBeforePostScriptRefusesThePost)
{
    // Event scripts are cached, and the row below is inserted directly into the table. Clearing
    // first makes the data component load it instead of using definitions read earlier.
    ClearCustomerDefinitionsCache();
    InstallScriptHostFactory();
    // Event 6 is BeforePost, as the message checked below spells out.
    s_db->exec(QStringLiteral("DELETE FROM fx_bucle; DELETE FROM _CustomerDCEvents; INSERT INTO _CustomerDCEvents "
                              "(TableName, Event, ScriptText) VALUES ('fx_bucle', 6, 'begin while True do ; end.')"));
    PressStopLater monitor;
    auto *rows = create<TdcFxBucle>(QStringLiteral("fx_bucle"));
    rows->OpenAndAppend();
    rows->Codigo->setAsString(QStringLiteral("A1"));
    try {
        rows->Post();
        FAIL() << "posted";
    } catch (const EStop &e) {
        // The stop text is searched for anywhere in the message, because the table and event of
        // the script are appended after it.
        EXPECT_TRUE(e.message().contains(kStopped)) << e.message().toStdString();
        EXPECT_TRUE(
            e.message().endsWith(QStringLiteral("\n\n[Script Personalizado en Tabla: fx_bucle y Evento: BeforePost]")))
            << e.message().toStdString();
    }
    // The refused post leaves the appended record pending; it is dropped before the rows are
    // counted.
    rows->Cancel();
    EXPECT_EQ(s_db->rowCount(QStringLiteral("fx_bucle")), 0);
    // SetUp does not empty this table, so the test removes its own script and the cached copy.
    // Otherwise the endless script would stay attached to fx_bucle.
    s_db->exec(QStringLiteral("DELETE FROM _CustomerDCEvents"));
    ClearCustomerDefinitionsCache();
}

} // namespace

#include "CustomerModulesDbTest.moc"
