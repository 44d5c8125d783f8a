// The process run window offscreen: the sheet shows a row per parameter,
// "Aceptar" passes the values to the script, checks the required ones and
// remembers them per user.
#include <QPointer>

#include "customisation/modules/kvCustomerProcess.h"
#include "customisation/ui/CustomisationArea.h"
#include "customisation/ui/kvModCustomerProcessRun.h"
#include "framework/data/fwExceptions.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "platform/core/FormatDateTime.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/support/CustomerModuleBuilders.h"

namespace talvo {
namespace {

// The tests store a process made from a list of these parameters and a script, load it with
// load(), fill the sheet's rows and run it with Accept() or Execute(). The script's lines land in
// m_output, between "Running..." and an "End." that is written when the run succeeds. Values
// entered in one window are looked for in a second one to show that they were remembered. A
// parameter is required unless its entry says otherwise, and an empty label means that its name is
// shown.
struct FxParam {
    const char *name;
    TkvParamType type;
    const char *label = "";
    const char *enumerated = "";
    bool required = true;
};

// Builds the process in memory and returns it as the text stored in the database.
QString processText(const QList<FxParam> &params, const QStringList &source)
{
    TkvCustomerProcess process;
    process.SourceCode = source;
    for (const FxParam &p : params) {
        TkvCustomerProcessParam *param = process.Params()->Add();
        param->Name = QString::fromLatin1(p.name);
        param->ParamType = p.type;
        // Looks at the first character, so a label must not be null. Desde with "Fecha" shows
        // Fecha; Serie with "" shows Serie.
        param->DisplayLabel = *p.label ? QString::fromUtf8(p.label) : param->Name;
        param->EnumeratedText = QString::fromLatin1(p.enumerated);
        param->Required = p.required;
    }
    return process.ToText();
}

// Writes every parameter's value, one line each.
QStringList echoScript(const QList<FxParam> &params)
{
    // The script loops over the parameters at run time, so the same source serves any list and
    // params is not read.
    QStringList source {QStringLiteral("var i: Integer;"), QStringLiteral("begin")};
    Q_UNUSED(params);
    source << QStringLiteral("  for i := 0 to ProcessParams.Count - 1 do")
           << QStringLiteral("    WriteLn(ProcessParams.Items[i].Name + '=' + ProcessParams.Items[i].Expression);")
           << QStringLiteral("end.");
    return source;
}

// Each test starts without stored modules and with an empty m_output; the windows it loads live
// until TearDown().
class ProcessRunWindowTest : public test::AreaWindowTest<ProcessRunWindowTest, customisation::RegisterArea> {
protected:
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("customisation_process_ui")); }
    void SetUp() override
    {
        AreaWindowTest::SetUp();
        test::clearCustomerModules(*s_db);
    }
    // Creates the window without showing it and loads the named process. The output is connected
    // first, so that no line of a later run is missed; the windows of one test write to the same
    // m_output.
    TkvModCustomerProcessRun *load(const QString &name)
    {
        QPointer<TkvModCustomerProcessRun> w;
        CreateModuleOfClass<TkvModCustomerProcessRun>(QStringLiteral("TkvModCustomerProcessRun"), w);
        // Tracked before LoadProcess(), so that TearDown() frees the window even if loading
        // throws.
        m_windows << w;
        w->OutputLines = [this](const QString &line) { m_output << line; };
        w->LoadProcess(name);
        return w;
    }
    void TearDown() override
    {
        // Windows already deleted have a null QPointer and are skipped.
        for (const QPointer<TkvModCustomerProcessRun> &w : m_windows)
            if (w)
                w->Free();
        AreaWindowTest::TearDown();
    }
    // Finds a row by the parameter's name and not by its caption: the row captioned Fecha is found
    // as "Desde".
    static TfwDataSheetNode *row(TkvModCustomerProcessRun *w, const char *name)
    {
        return w->Sheet()->FindNode(QString::fromLatin1(name));
    }
    QStringList m_output;
    QList<QPointer<TkvModCustomerProcessRun>> m_windows;
};

// Covers the parameter types, with a second integer parameter, Serie, that has a list of allowed
// values.
const QList<FxParam> kEveryType = {
    {"Nombre", TkvParamTypes::qroString},
    {"Serie", TkvParamTypes::qroInteger, "", "A;B;C"},
    {"Copias", TkvParamTypes::qroInteger},
    {"Margen", TkvParamTypes::qroNumeric},
    {"Desde", TkvParamTypes::qroDateTime, "Fecha"},
    {"Todo", TkvParamTypes::qroBoolean},
    {"Periodo", TkvParamTypes::qroDateRange},
    {"Fichero", TkvParamTypes::qroFilename},
};

TEST_F(ProcessRunWindowTest, EveryTypeReachesTheScriptBetweenRunningAndEnd)
{
    test::writeCustomerModule(*s_db, QStringLiteral("P0001"), 1, QStringLiteral("Cierre del mes"),
        processText(kEveryType, echoScript(kEveryType)));
    TkvModCustomerProcessRun *w = load(QStringLiteral("P0001"));
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Cierre del mes"));
    TfwDataSheetNode *group = w->Sheet()->FindNode(QStringLiteral("Parametros"));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetCaption(), QStringLiteral("Parámetros"));
    EXPECT_EQ(group->ChildCount(), kEveryType.size());
    // The list of values decides the kind of row: Serie is declared as an integer but becomes a
    // list.
    EXPECT_EQ(row(w, "Serie")->ValueType(), ntList);
    EXPECT_EQ(row(w, "Copias")->ValueType(), ntInteger);
    EXPECT_EQ(row(w, "Desde")->ValueType(), ntDate);
    EXPECT_EQ(row(w, "Desde")->GetCaption(), QStringLiteral("Fecha"));
    EXPECT_EQ(row(w, "Todo")->ValueType(), ntBoolean);
    EXPECT_TRUE(row(w, "Periodo")->Items().contains(QStringLiteral("Hoy"), Qt::CaseInsensitive));

    row(w, "Nombre")->SetText(QStringLiteral("Ana"));
    row(w, "Serie")->SetText(QStringLiteral("B"));
    row(w, "Copias")->SetText(QStringLiteral("3"));
    // Set as a number and not as text; the script receives it with a decimal comma, as "2,5".
    row(w, "Margen")->SetValue(2.5);
    row(w, "Desde")->SetValue(QDate(2024, 3, 5));
    row(w, "Todo")->SetText(QStringLiteral("Si"));
    row(w, "Periodo")->SetText(QStringLiteral("01/03/2024..31/03/2024"));
    row(w, "Fichero")->SetText(QStringLiteral("/tmp/datos.csv"));
    w->Accept();
    // The lines follow the order of the parameters. The date is compared through DateToStr(), so
    // the check does not fix a date format of its own.
    EXPECT_EQ(m_output,
        (QStringList {QStringLiteral("Running..."), QStringLiteral("Nombre=Ana"), QStringLiteral("Serie=B"),
            QStringLiteral("Copias=3"), QStringLiteral("Margen=2,5"),
            QStringLiteral("Desde=") + DateToStr(QDate(2024, 3, 5)), QStringLiteral("Todo=Si"),
            QStringLiteral("Periodo=01/03/2024..31/03/2024"), QStringLiteral("Fichero=/tmp/datos.csv"),
            QStringLiteral("End.")}));

    // "Aceptar" again runs again, with the same window.
    m_output.clear();
    // The values are still in the sheet, so nothing has to be entered again.
    w->Accept();
    // Eight parameters and the two framing lines make ten.
    EXPECT_EQ(m_output.size(), kEveryType.size() + 2);
}

TEST_F(ProcessRunWindowTest, AnEmptyRequiredDateRunsNothing)
{
    test::writeCustomerModule(
        *s_db, QStringLiteral("P0002"), 1, QStringLiteral("Fechas"), processText(kEveryType, echoScript(kEveryType)));
    TkvModCustomerProcessRun *w = load(QStringLiteral("P0002"));
    for (const char *name : {"Nombre", "Serie", "Copias", "Margen", "Periodo", "Fichero"})
        row(w, name)->SetText(QStringLiteral("1"));
    try {
        w->Accept();
        FAIL() << "ran";
    } catch (const EStop &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Debe rellenar: Fecha"));
    }
    // Not even "Running..." is written, so the check comes before the run starts.
    EXPECT_TRUE(m_output.isEmpty());
}

TEST_F(ProcessRunWindowTest, ARenamedParameterLosesItsRememberedValue)
{
    const QList<FxParam> params = {{"Cliente", TkvParamTypes::qroString}, {"Desde", TkvParamTypes::qroString},
        {"Todo", TkvParamTypes::qroBoolean}};
    test::writeCustomerModule(
        *s_db, QStringLiteral("P0003"), 1, QStringLiteral("Clientes"), processText(params, echoScript(params)));
    {
        TkvModCustomerProcessRun *w = load(QStringLiteral("P0003"));
        row(w, "Cliente")->SetText(QStringLiteral("430001"));
        row(w, "Desde")->SetText(QStringLiteral("enero"));
        row(w, "Todo")->SetText(QStringLiteral("Si"));
        // Accept() is what stores the values; this window is not closed before the next one is
        // loaded.
        w->Accept();
    }
    {
        // A second window on the same process, so its values can only come from what was stored.
        TkvModCustomerProcessRun *w = load(QStringLiteral("P0003"));
        EXPECT_EQ(row(w, "Cliente")->GetEditText(), QStringLiteral("430001"));
        EXPECT_EQ(row(w, "Desde")->GetEditText(), QStringLiteral("enero"));
        EXPECT_EQ(row(w, "Todo")->GetEditText(), QStringLiteral("Si"));
    }
    // Only the name in the middle changes. FechaDesde has the position and type that Desde had, so
    // a match by position alone would bring "enero" back.
    const QList<FxParam> renamed = {{"Cliente", TkvParamTypes::qroString}, {"FechaDesde", TkvParamTypes::qroString},
        {"Todo", TkvParamTypes::qroBoolean}};
    // The process is removed and written again under the same code, P0003, so the values stored
    // for it could still be found.
    test::clearCustomerModules(*s_db);
    test::writeCustomerModule(
        *s_db, QStringLiteral("P0003"), 1, QStringLiteral("Clientes"), processText(renamed, echoScript(renamed)));
    {
        TkvModCustomerProcessRun *w = load(QStringLiteral("P0003"));
        // The old value belongs to the name Desde and is not given to the new one.
        EXPECT_TRUE(row(w, "FechaDesde")->GetEditText().isEmpty());
    }
}

TEST_F(ProcessRunWindowTest, ARunErrorWritesNoEndAndKeepsTheValues)
{
    const QList<FxParam> params = {{"Cliente", TkvParamTypes::qroString}};
    // The script writes one line and then raises, so the run ends with output already written.
    test::writeCustomerModule(*s_db, QStringLiteral("P0004"), 1, QStringLiteral("Falla"),
        processText(params,
            {QStringLiteral("begin"), QStringLiteral("  WriteLn('empieza');"),
                QStringLiteral("  raise Exception.Create('mal');"), QStringLiteral("end.")}));
    TkvModCustomerProcessRun *w = load(QStringLiteral("P0004"));
    row(w, "Cliente")->SetText(QStringLiteral("430001"));
    // The script's own exception reaches the caller as an EStop.
    EXPECT_THROW(w->Accept(), EStop);
    // The line written before the error is kept, and "End." is missing.
    EXPECT_EQ(m_output, (QStringList {QStringLiteral("Running..."), QStringLiteral("empieza")}));
    // Loaded while the failed window still exists, so closing it is not what saved the value.
    TkvModCustomerProcessRun *again = load(QStringLiteral("P0004"));
    EXPECT_EQ(row(again, "Cliente")->GetEditText(), QStringLiteral("430001")) << "saved before the run";
}

TEST_F(ProcessRunWindowTest, AProcessWithoutParametersRunsAtOnceUnseen)
{
    test::writeCustomerModule(*s_db, QStringLiteral("P0005"), 1, QStringLiteral("Directo"),
        processText({}, {QStringLiteral("begin"), QStringLiteral("  WriteLn('hecho');"), QStringLiteral("end.")}));
    TkvModCustomerProcessRun *w = load(QStringLiteral("P0005"));
    // Execute() and not Accept(): with no parameters to ask for, it runs the script straight away
    // and never shows the window.
    w->Execute();
    EXPECT_FALSE(w->Shown());
    EXPECT_EQ(m_output, (QStringList {QStringLiteral("Running..."), QStringLiteral("hecho"), QStringLiteral("End.")}));
}

TEST_F(ProcessRunWindowTest, AMissingProcessIsAMissingKey)
{
    QPointer<TkvModCustomerProcessRun> w;
    // Created outside the expectation and not through load(), so that only LoadProcess() can
    // satisfy EXPECT_THROW.
    CreateModuleOfClass<TkvModCustomerProcessRun>(QStringLiteral("TkvModCustomerProcessRun"), w);
    // The window outlives the failed load, so it is tracked for TearDown() like the others.
    m_windows << w;
    EXPECT_THROW(w->LoadProcess(QStringLiteral("P9999")), EfwDCRecordNotFound);
}

} // namespace
} // namespace talvo
