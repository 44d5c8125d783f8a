/*
 * Runs short Pascal scripts through TScriptCompiler and compares their output, messages and error
 * positions with fixed texts. Most tests call RunScript, whose result carries ok, lines, messages
 * and errorPos; its optional arguments pick the mode and fill the host before the run. Tests that
 * need the host itself build it from SessionIdentity() and call Compile or Run. What the scripts
 * ask of the program goes through the shared scriptHost entry of CustomisationServices, which the
 * fixture sets before each test and empties afterwards. Compile errors begin with "[Error]" and
 * run errors with "[Error de ejecución]", so the expected prefix also tells at which stage a
 * script must fail.
 */
#include "customisation/host/CustomisationServices.h"
#include "customisation/host/uScriptCompiler.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "customisation/host/uTALVOProcessClasses.h"
#include "framework/data/fwSession.h"
#include "framework/data/uTALVOClasses.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/util/fwUtils.h"
#include "platform/dataset/core/MemTable.h"
#include "tests/customisation/host/HostTestSupport.h"

using namespace talvo;
using talvo::test::RunScript;

namespace {

// Fixture shared by the tests below. It keeps no data of its own: a data set comes from table()
// and belongs to the test that asked for it, while the services it installs are global and so must
// be put back between tests.
class ScriptHost : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InitFrameworkSettings(); }
    // The windows' asks, as the program installs them.
    void SetUp() override
    {
        // Replace puts in a whole new value, so members not named here stay at their defaults. A
        // test that later installs its own openModule or activeModuleClass therefore drops these
        // two asks until the next SetUp.
        CustomisationServices::Replace(
            &TCustomisationServices::scriptHost, {.ask = WindowAsk(), .askFile = WindowAskFile()}, "test");
    }
    // Clears whatever the test left installed. ShowModuleChecksThePermissionFirst installs a
    // lambda that refers to one of its local variables, and that lambda must not be there when a
    // later test runs.
    void TearDown() override { CustomisationServices::Replace(&TCustomisationServices::scriptHost, {}, "test"); }

    // A small in-memory data set with two rows.
    std::unique_ptr<dataset::MemTable> table()
    {
        // The caller owns the table and hands hosts a plain pointer to it, so it has to outlive
        // the run.
        auto t = std::make_unique<dataset::MemTable>();
        // The order of the definitions matters: Importe is the second field, and
        // EventScriptsWorkOnTheDataSet reads it from a script as Fields[1].
        t->addFieldDef("Codigo", dataset::FieldType::String, 10);
        t->addFieldDef("Importe", dataset::FieldType::Float);
        t->CreateTable();
        for (const auto &[code, amount] : {std::pair {"A", 1.5}, std::pair {"B", 2.0}}) {
            t->Append();
            t->FieldByName("Codigo")->setAsString(code);
            t->FieldByName("Importe")->setAsFloat(amount);
            t->Post();
        }
        // Appending leaves the cursor on row B. Going back to A gives each test the same start,
        // which the event script relies on when it expects "Codigo=A" before its first Next.
        t->First();
        return t;
    }
};

} // namespace

// One host goes through a good compile, a bad one and a good one again, because the point is what
// each step leaves behind for the next: compiled code, messages and ErrorPos.
TEST_F(ScriptHost, CompileKeepsCodeOnlyOnSuccess)
{
    TScriptCompiler host {SessionIdentity()};
    host.Script = "begin WriteLn('a') end.";
    ASSERT_TRUE(host.Compile());
    EXPECT_TRUE(host.HasCompiledCode());
    EXPECT_TRUE(host.Messages.isEmpty());
    EXPECT_EQ(host.ErrorPos, 0);

    // The unknown name stands on the second line after two blanks. "begin" and the line break take
    // positions 1 to 6 and the blanks 7 and 8, so the name starts at 9: ErrorPos counts from 1
    // over the whole text, which leaves 0 free to mean no error.
    host.Script = "begin\n  Desconocido := 1;\nend.";
    EXPECT_FALSE(host.Compile());
    // The code of the earlier good script must be gone as well; otherwise a later Run could
    // execute a script that is no longer the one in Script.
    EXPECT_FALSE(host.HasCompiledCode());
    ASSERT_FALSE(host.Messages.isEmpty());
    EXPECT_TRUE(host.Messages.first().startsWith("[Error] (2:")) << host.Messages.first().toStdString();
    EXPECT_EQ(host.ErrorPos, 9);

    // A failed compile makes Run fail without raising; the next good compile clears the messages.
    EXPECT_FALSE(host.Run(false));
    // No Compile call comes between the new text and Run, so Run has to compile it itself, and in
    // doing so clear the messages and the position of the failure before.
    host.Script = "begin end.";
    EXPECT_TRUE(host.Run(false));
    EXPECT_TRUE(host.Messages.isEmpty());
    EXPECT_EQ(host.ErrorPos, 0);
}

// Which texts count as a script. One that merely declares a procedure is accepted and runs
// nothing, so 'no' is not written. Units, a missing end, and include or conditional directives are
// refused; the directives must not pass as plain comments in braces.
TEST_F(ScriptHost, ScriptShapes)
{
    const struct {
        const char *script;
        bool ok;
    } cases[] = {
        {"begin end.", true},
        {"procedure Nada; begin WriteLn('no'); end;", true},
        {"uses SysUtils; begin end.", false},
        {"begin WriteLn('x');", false},
        {"{$I otro.inc} begin end.", false},
        {"{$IFDEF X} begin end.", false},
    };
    for (const auto &c : cases) {
        const auto out = RunScript(QString::fromUtf8(c.script));
        EXPECT_EQ(out.ok, c.ok) << c.script;
        // Empty for the refused scripts too: the one without its end has a complete WriteLn before
        // the error, and that must not run.
        EXPECT_TRUE(out.lines.isEmpty()) << c.script;
        EXPECT_EQ(out.messages.isEmpty(), c.ok) << c.script;
        if (!c.ok) {
            EXPECT_TRUE(out.messages.first().startsWith("[Error]"))
                << c.script << out.messages.join('\n').toStdString();
            EXPECT_GT(out.errorPos, 0) << c.script;
        }
    }
}

// Write collects text until a WriteLn closes the line: 'a', 'b' and 'c' arrive as one "abc". The
// last 'e' has no WriteLn after it and still arrives, because the end of the run hands over the
// unfinished line.
TEST_F(ScriptHost, WriteLnReachesOnWriteLnOnly)
{
    const auto out = RunScript("begin Write('a'); Write('b'); WriteLn('c'); WriteLn('d'); Write('e'); end.");
    EXPECT_TRUE(out.ok);
    EXPECT_EQ(out.lines, (QStringList {"abc", "d", "e"}));

    // With no OnWriteLn set, the text is dropped. It must neither fail the run nor turn up in
    // Messages, which is kept for errors.
    TScriptCompiler silent {SessionIdentity()};
    silent.Script = "begin WriteLn('nadie lo ve'); end.";
    EXPECT_TRUE(silent.Run(true));
    EXPECT_TRUE(silent.Messages.isEmpty());
}

// A failing script must come back as a false result with exactly one message, whatever went wrong
// inside it, so that callers of Run need no handler of their own.
TEST_F(ScriptHost, RunErrorsAreOneLineAndNeverRaise)
{
    // In order: a division by zero, a call on a variable that is still nil, a recursion without
    // end, an exception raised by the script, a use after Free, and an index past the end of an
    // empty list. The recursion passes only if the host stops it before the test process runs out
    // of stack.
    const char *scripts[] = {
        "var a, b: Integer; begin a := 1; b := 0; WriteLn(IntToStr(a div b)); end.",
        "var s: TStringList; begin s.Add('x'); end.",
        "procedure R(n: Integer); begin R(n + 1); end; begin R(0); end.",
        "begin raise Exception.Create('Falta el cliente'); end.",
        "var s: TStringList; begin s := TStringList.Create; s.Free; s.Add('x'); end.",
        "var s: TStringList; begin s := TStringList.Create; WriteLn(s[3]); end.",
    };
    for (const char *script : scripts) {
        TScriptCompiler host {SessionIdentity()};
        host.Script = QString::fromUtf8(script);
        // Starts as true so that the check after the call fails if Run throws before giving a
        // result.
        bool ok = true;
        EXPECT_NO_THROW(ok = host.Run(true)) << script;
        EXPECT_FALSE(ok) << script;
        // An ASSERT, since the next line takes the first message and an empty list has none.
        ASSERT_EQ(host.Messages.size(), 1) << script;
        EXPECT_TRUE(host.Messages.first().startsWith("[Error de ejecución] (")) << host.Messages.first().toStdString();
    }
    // The raise is on the second line of this script, hence "(2:". The script's own text closes
    // the message, so the user gets to read it after the position.
    const auto raised = RunScript("begin\n  raise Exception.Create('Falta el cliente');\nend.");
    EXPECT_TRUE(raised.messages.first().startsWith("[Error de ejecución] (2:"));
    EXPECT_TRUE(raised.messages.first().endsWith("Falta el cliente"));
}

// The same script prints whether each global is set, one per line, and runs three times. In
// process mode ProcessParams is there and the three data globals are nil; in event mode it is the
// other way round. The names compile in both modes, so a script can test them against nil.
TEST_F(ScriptHost, GlobalsFollowTheMode)
{
    const QString script = "begin\n"
                           "  WriteLn(BoolToStr(Self <> nil, True));\n"
                           "  WriteLn(BoolToStr(Application <> nil, True));\n"
                           "  WriteLn(BoolToStr(TALVO <> nil, True));\n"
                           "  WriteLn(BoolToStr(ProcessParams <> nil, True));\n"
                           "  WriteLn(BoolToStr(DataSet <> nil, True));\n"
                           "  WriteLn(BoolToStr(MasterDataSet <> nil, True));\n"
                           "  WriteLn(BoolToStr(ChangedField <> nil, True));\n"
                           "end.";
    auto data = table();
    auto master = table();
    // Used for both modes on purpose: the process run has to show nil for the data globals
    // although the host was given them.
    auto withData = [&](TScriptCompiler &h) {
        h.SetDataSet(data.get());
        h.SetMasterDataSet(master.get());
        h.SetChangedField(data->FieldByName("Importe"));
    };
    const auto process = RunScript(script, true, withData);
    ASSERT_TRUE(process.ok) << process.messages.join('\n').toStdString();
    EXPECT_EQ(process.lines, (QStringList {"True", "True", "True", "True", "False", "False", "False"}));
    const auto event = RunScript(script, false, withData);
    ASSERT_TRUE(event.ok) << event.messages.join('\n').toStdString();
    EXPECT_EQ(event.lines, (QStringList {"True", "True", "True", "False", "True", "True", "True"}));
    // An event run that was given no data: the three data globals are nil instead of being unknown
    // names or causing a run error.
    const auto bare = RunScript(script, false);
    EXPECT_EQ(bare.lines, (QStringList {"True", "True", "True", "False", "False", "False", "False"}));
}

// Reads, moves and edits a data set from a script, then looks at it from C++ to see that the
// script worked on the caller's own data set and not on a copy.
TEST_F(ScriptHost, EventScriptsWorkOnTheDataSet)
{
    auto data = table();
    const auto out
        = RunScript("begin\n"
                    "  WriteLn(ChangedField.FieldName + '=' + ChangedField.AsString);\n"
                    "  DataSet.Next;\n"
                    "  WriteLn(DataSet.FieldByName('Codigo').AsString + ' ' + IntToStr(DataSet.RecordCount));\n"
                    "  DataSet.Edit;\n"
                    "  DataSet.FieldByName('Importe').AsFloat := 7.25;\n"
                    "  DataSet.Post;\n"
                    "  WriteLn(FormatFloat('0.00', DataSet.Fields[1].AsFloat));\n"
                    "  WriteLn(BoolToStr(DataSet.Locate('Codigo', 'a', [loCaseInsensitive]), True) + ' ' + "
                    "DataSet['Codigo']);\n"
                    "  WriteLn(BoolToStr(DataSet.Locate('Codigo', 'b', []), True) + ' ' + "
                    "VarToStr(DataSet.Lookup('Codigo', 'B', 'Importe')));\n"
                    "end.",
            false, [&](TScriptCompiler &h) {
                h.SetDataSet(data.get());
                h.SetChangedField(data->FieldByName("Codigo"));
            });
    ASSERT_TRUE(out.ok) << out.messages.join('\n').toStdString();
    // Traced: the cursor starts on A; Next moves to B of 2 rows, whose Importe becomes 7.25, shown
    // with a decimal comma. Locate 'a' ignoring case finds A and moves there. Locate 'b' without
    // that option finds nothing, and Lookup still reads 7,25 from row B.
    EXPECT_EQ(out.lines, (QStringList {"Codigo=A", "B 2", "7,25", "True A", "False 7,25"}));
    // The script ended on row A, so the test has to go to B before it can check the stored amount.
    ASSERT_TRUE(data->Locate("Codigo", "B"));
    EXPECT_DOUBLE_EQ(data->FieldByName("Importe")->AsFloat(), 7.25);
}

// These objects belong to the host or to the program, so Free on them has to be a run error. The
// calls do compile, as the expected prefix shows; the refusal comes when the call is reached.
TEST_F(ScriptHost, ObjectsTheHostHandsInCannotBeFreed)
{
    // One table serves every script of the loop. A Free that got through would leave the following
    // scripts, and the checks after the loop, with a destroyed object.
    auto data = table();
    const char *scripts[] = {
        "begin DataSet.Free; end.",
        "begin ChangedField.Free; end.",
        "begin TALVO.Free; end.",
        "begin TALVO.Empresa.Free; end.",
        "begin Self.Free; end.",
        "begin Application.Free; end.",
        "begin DataSet.FieldByName('Codigo').Free; end.",
    };
    for (const char *script : scripts) {
        const auto out = RunScript(QString::fromUtf8(script), false, [&](TScriptCompiler &h) {
            h.SetDataSet(data.get());
            h.SetChangedField(data->FieldByName("Codigo"));
        });
        EXPECT_FALSE(out.ok) << script;
        ASSERT_EQ(out.messages.size(), 1) << script;
        EXPECT_TRUE(out.messages.first().startsWith("[Error de ejecución]")) << script;
    }
    // The data set and its fields are still there.
    EXPECT_EQ(data->RecordCount(), 2);
    EXPECT_EQ(data->FieldByName("Codigo")->AsString(), "A");
    // ProcessParams is nil in event mode, so it needs a run of its own outside the loop.
    const auto params = RunScript("begin ProcessParams.Free; end.");
    EXPECT_FALSE(params.ok);
}

TEST_F(ScriptHost, ModuloActivoOnlyInEventMode)
{
    CustomisationServices::Replace(
        &TCustomisationServices::scriptHost, {.activeModuleClass = [] { return QStringLiteral("TkvVE302"); }}, "test");
    // The brackets make an empty value visible: a run that gives no module prints "[]", which
    // cannot be confused with a run that printed nothing.
    const QString script = "begin WriteLn('[' + TALVO.ModuloActivo + ']'); end.";
    EXPECT_EQ(RunScript(script, false).lines, QStringList {"[TkvVE302]"});
    EXPECT_EQ(RunScript(script, true).lines, QStringList {"[]"});
    // No active window leaves the value as it was.
    CustomisationServices::Replace(
        &TCustomisationServices::scriptHost, {.activeModuleClass = [] { return QString(); }}, "test");
    EXPECT_EQ(RunScript(script, false).lines, QStringList {"[]"});
}

// First half: TALVO shows the session as it was when the host was built. Second half: its
// properties cannot be assigned, and this is found at compile time, before any statement of the
// script has run.
TEST_F(ScriptHost, SessionSnapshotIsReadOnly)
{
    {
        const int company = CurrentCompany;
        const QString companyName = CurrentCompanyName;
        const int user = CurrentUserId;
        const QString userName = CurrentUserName;
        CurrentCompany = 7;
        CurrentCompanyName = "Talleres Ruiz";
        CurrentUserId = 12;
        CurrentUserName = "ana";
        // The host has to be built between setting the globals and restoring them. By the time Run
        // is called they hold their former values again, so "7 Talleres Ruiz" and "12 ana" can
        // only come from the identity taken here.
        TScriptCompiler host {SessionIdentity()};
        // Restored before the first assertion, because an ASSERT that fails leaves the function at
        // once and would pass the changed session on to later tests.
        CurrentCompany = company;
        CurrentCompanyName = companyName;
        CurrentUserId = user;
        CurrentUserName = userName;
        QStringList lines;
        host.OnWriteLn = [&](const QString &l) { lines << l; };
        host.Script = "var a: TTALVOApp;\n"
                      "begin\n"
                      "  WriteLn(IntToStr(TALVO.Empresa.Numero) + ' ' + TALVO.Empresa.Nombre);\n"
                      "  WriteLn(IntToStr(TALVO.Usuario.Codigo) + ' ' + TALVO.Usuario.Nombre);\n"
                      "  WriteLn(BoolToStr(TALVO.Usuario.AccesoAreasRestringidas, True));\n"
                      "  WriteLn(BoolToStr(a = nil, True));\n"
                      "  WriteLn(IntToStr(TALVO.Empresa.NivelesPC) + ' ' + IntToStr(TALVO.Empresa.SubcuentasLong));\n"
                      "end.";
        ASSERT_TRUE(host.Run(true)) << host.Messages.join('\n').toStdString();
        // "True" comes from a, a declared variable that was not assigned and so starts as nil. The
        // test sets neither the restricted areas access nor the two account lengths, so "False"
        // and "5 8" are what a host gets without them.
        EXPECT_EQ(lines, (QStringList {"7 Talleres Ruiz", "12 ana", "False", "True", "5 8"}));
    }
    for (const char *assignment : {"TALVO.Empresa.Numero := 3", "TALVO.Usuario.Nombre := 'x'",
             "TALVO.ModuloActivo := 'x'", "TALVO.Empresa.Analitica := True"}) {
        const auto out = RunScript(QStringLiteral("begin %1; end.").arg(QLatin1String(assignment)));
        EXPECT_FALSE(out.ok) << assignment;
        // value(0) gives an empty string when there is no message, so a missing one fails the
        // check instead of reading past the list.
        EXPECT_TRUE(out.messages.value(0).startsWith("[Error] (1:")) << assignment;
    }
}

// How a script reads the parameters its caller filled in, followed by the ways a read can fail: an
// index out of range, and a text that is no number, both uncaught and caught.
TEST_F(ScriptHost, ProcessParamsFromAScript)
{
    const auto out = RunScript("var p: TProcessParam;\n"
                               "begin\n"
                               "  p := ProcessParams.FindByName('periodo');\n"
                               "  WriteLn(p.AsSQLDateRange);\n"
                               "  WriteLn(ProcessParams.Items[1].AsQuotedStr);\n"
                               "  WriteLn(IntToStr(ProcessParams.FindByName('CUENTA').AsInteger + 1));\n"
                               "  WriteLn(BoolToStr(ProcessParams.FindByName('') = nil, True));\n"
                               "  WriteLn(IntToStr(ProcessParams.FindByName('Activo').AsSQLBoolean));\n"
                               "end.",
        true, [](TScriptCompiler &h) {
            const struct {
                const char *name;
                const char *expression;
            } params[]
                = {{"Periodo", "01/03/2024..31/03/2024"}, {"Nombre", "O'Brien"}, {"Cuenta", " 42 "}, {"Activo", "Si"}};
            for (const auto &p : params) {
                // Add returns the new item and the collection keeps owning it; the pointer is just
                // for filling it in. The order of adding sets the index, so Items[1] in the script
                // is Nombre.
                TProcessParam *item = h.ProcessParams()->Add();
                item->Name = p.name;
                item->Expression = p.expression;
            }
        });
    ASSERT_TRUE(out.ok) << out.messages.join('\n').toStdString();
    // Names are found whatever their case ('periodo', 'CUENTA'), and the empty name finds nil. The
    // dates are read day first. The quote in O'Brien is doubled for SQL, " 42 " loses its blanks
    // and gives 42 + 1 = 43, and "Si" counts as 1.
    EXPECT_EQ(out.lines,
        (QStringList {"BETWEEN CONVERT(DATETIME, '2024-03-01 00:00:00:000', 102) AND CONVERT(DATETIME, '2024-03-31 "
                      "00:00:00:000', 102)",
            "'O''Brien'", "43", "True", "1"}));

    // With no parameters even index 0 is out of range. The message names the index and the script
    // line, here the second.
    const auto empty = RunScript("begin\n  WriteLn(ProcessParams.Items[0].Name);\nend.");
    EXPECT_FALSE(empty.ok);
    ASSERT_EQ(empty.messages.size(), 1);
    EXPECT_TRUE(empty.messages.first().startsWith("[Error de ejecución] (2:"));
    EXPECT_TRUE(empty.messages.first().endsWith("Índice de lista fuera de límites (0)"));

    const auto bad = RunScript(
        "begin WriteLn(IntToStr(ProcessParams.FindByName('X').AsInteger)); end.", true, [](TScriptCompiler &h) {
            TProcessParam *p = h.ProcessParams()->Add();
            p->Name = "X";
            p->Expression = "doce";
        });
    EXPECT_FALSE(bad.ok);
    // The same bad value as before, now inside a try. The failed conversion reaches the script as
    // an EConvertError it can handle, and a handled error leaves the run successful.
    const auto caught = RunScript("begin\n"
                                  "  try\n"
                                  "    WriteLn(IntToStr(ProcessParams.FindByName('X').AsInteger));\n"
                                  "  except\n"
                                  "    on E: EConvertError do WriteLn('no es un número');\n"
                                  "  end;\n"
                                  "end.",
        true, [](TScriptCompiler &h) {
            TProcessParam *p = h.ProcessParams()->Add();
            p->Name = "X";
            p->Expression = "doce";
        });
    EXPECT_TRUE(caught.ok) << caught.messages.join('\n').toStdString();
    EXPECT_EQ(caught.lines, QStringList {"no es un número"});
}

TEST_F(ScriptHost, MessagesAndQuestionsGoThroughTheMessageService)
{
    TfwScriptedMessages boxes;
    // The answers are used up in order, one for each box, so this list must follow the order of
    // the calls in the script: the message, then the two questions. mrYes becomes True and mrNo
    // False.
    boxes.answer({TfwScriptedMessages::enter(), TfwScriptedMessages::result(mrYes), TfwScriptedMessages::result(mrNo)});
    const auto out = RunScript("begin\n"
                               "  ShowMessage('Proceso terminado');\n"
                               "  WriteLn(BoolToStr(Confirm('Facturas', '¿Continuar?'), True));\n"
                               "  WriteLn(BoolToStr(Confirm('Facturas', '¿Seguro?'), True));\n"
                               "end.");
    ASSERT_TRUE(out.ok) << out.messages.join('\n').toStdString();
    EXPECT_EQ(out.lines, (QStringList {"True", "False"}));
    // An ASSERT because the checks below index up to the third box.
    ASSERT_EQ(boxes.messages.size(), 3);
    EXPECT_EQ(boxes.messages[0].text, "Proceso terminado");
    EXPECT_EQ(boxes.messages[0].type, mtInformation);
    EXPECT_EQ(boxes.messages[0].buttons, MsgButtons({mbOK}));
    EXPECT_EQ(boxes.messages[1].text, "¿Continuar?");
    EXPECT_EQ(boxes.messages[1].caption, "Facturas");
    EXPECT_EQ(boxes.messages[1].type, mtConfirmation);
    EXPECT_EQ(boxes.messages[1].buttons, MsgButtons({mbYes, mbNo}));
}

// Cancelling differs between the two pickers: OpenDialog gives back the file name it was passed,
// while SelectFolder gives an empty string and not its starting folder. A script must test for
// that before using the folder.
TEST_F(ScriptHost, PickersGiveTheChosenPathOrTheirDefault)
{
    TfwScriptedMessages boxes;
    boxes.answer({TfwScriptedMessages::file("/tmp/elegido.csv"), TfwScriptedMessages::cancel(),
        TfwScriptedMessages::file("/tmp/carpeta"), TfwScriptedMessages::cancel()});
    const auto out = RunScript("begin\n"
                               "  WriteLn(OpenDialog('Abrir', 'inicial.csv'));\n"
                               "  WriteLn(OpenDialog('Abrir', 'inicial.csv'));\n"
                               "  WriteLn(SelectFolder('Carpeta', '/tmp'));\n"
                               "  WriteLn('[' + SelectFolder('Carpeta', '/tmp') + ']');\n"
                               "end.");
    ASSERT_TRUE(out.ok) << out.messages.join('\n').toStdString();
    EXPECT_EQ(out.lines, (QStringList {"/tmp/elegido.csv", "inicial.csv", "/tmp/carpeta", "[]"}));
    ASSERT_EQ(boxes.fileRequests.size(), 4);
    EXPECT_EQ(boxes.fileRequests[2].kind, TfwFileRequest::Folder);
    EXPECT_EQ(boxes.fileRequests[2].title, "Carpeta");
    // The folder passed by the script travels in the request's fileName, the place where the
    // picker should start.
    EXPECT_EQ(boxes.fileRequests[2].fileName, "/tmp");
}

// The module opener is replaced by one that notes the class it was asked for, so the test can tell
// a refusal made before opening from one made after it.
TEST_F(ScriptHost, ShowModuleChecksThePermissionFirst)
{
    QStringList opened;
    CustomisationServices::Replace(
        &TCustomisationServices::scriptHost, {.openModule = [&](const QString &c) { opened << c; }}, "test");
    const auto refused = RunScript("begin ShowModule('TkvZZ999'); end.");
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(opened.isEmpty());
    // Declared after the refused run and under another name: TkvZZ999 stays without any
    // declaration in this test, and that is why it is refused. Free access lets the second one
    // through.
    DeclareModuleAccess("TkvZZ998", {TfwModuleAccess::Free, {}, {}});
    const auto allowed = RunScript("begin ShowModule('TkvZZ998'); end.");
    EXPECT_TRUE(allowed.ok) << allowed.messages.join('\n').toStdString();
    EXPECT_EQ(opened, QStringList {"TkvZZ998"});
}

TEST_F(ScriptHost, SendEMailPreparesTheMailWithItsAttachment)
{
    // Neither object is passed to RunScript, so both must exist before the script starts and live
    // until the checks are done.
    test::RecordingDesktop desktop;
    test::RecordingGate gate;
    const auto out = RunScript("begin SendEMail('a@b.es', '', 'Factura', 'Adjunta', '/tmp/factura.pdf'); end.");
    ASSERT_TRUE(out.ok) << out.messages.join('\n').toStdString();
    ASSERT_EQ(desktop.started.size(), 1);
    EXPECT_TRUE(desktop.started.first().startsWith("xdg-email "));
    EXPECT_TRUE(desktop.started.first().contains("--attach|/tmp/factura.pdf"));
    // The gate is told the bare file name, without its folder, whereas the mail program gets the
    // full path.
    EXPECT_EQ(gate.seen, QStringList {"adjunto factura.pdf"});
}

// A script that mentions COM or a DLL function must still compile, since it may do useful work
// without getting there. The failure comes at the call, as a run error naming what was asked for.
TEST_F(ScriptHost, ComAndOutsideLibrariesCompileAndFailWhenReached)
{
    // The branch with the COM call is compiled but not taken, so the run succeeds and writes its
    // line.
    const auto unused = RunScript("var v: Variant;\n"
                                  "begin\n"
                                  "  if False then v := CreateOleObject('Excel.Application');\n"
                                  "  WriteLn('sin COM');\n"
                                  "end.");
    EXPECT_TRUE(unused.ok) << unused.messages.join('\n').toStdString();
    EXPECT_EQ(unused.lines, QStringList {"sin COM"});

    const auto com = RunScript("var v: Variant;\nbegin\n  v := CreateOleObject('Excel.Application');\nend.");
    EXPECT_FALSE(com.ok);
    ASSERT_EQ(com.messages.size(), 1);
    EXPECT_TRUE(com.messages.first().startsWith("[Error de ejecución] (3:"));
    EXPECT_TRUE(com.messages.first().contains("Excel.Application"));
    EXPECT_TRUE(com.messages.first().endsWith("no está disponible en este sistema"));

    const QString external
        = "function MessageBeep(uType: Cardinal): LongBool; external 'MessageBeep@user32.dll stdcall';\n"
          "begin\n"
          "  WriteLn('antes');\n"
          "  MessageBeep(0);\n"
          "end.";
    const auto ext = RunScript(external);
    EXPECT_FALSE(ext.ok);
    // The line written before the call proves that the external declaration compiled and that the
    // run stopped at the call itself.
    EXPECT_EQ(ext.lines, QStringList {"antes"});
    ASSERT_EQ(ext.messages.size(), 1);
    EXPECT_TRUE(ext.messages.first().contains("MessageBeep"));
    EXPECT_TRUE(ext.messages.first().endsWith("no está disponible en este sistema"));
}

TEST_F(ScriptHost, StringListsAndDates)
{
    const auto out
        = RunScript("var s: TStringList; d: TDateTime; y, m, dd: Word; a, b: TDateTime;\n"
                    "begin\n"
                    "  s := TStringList.Create;\n"
                    "  try\n"
                    "    s.CommaText := 'uno,\"dos tres\",cuatro';\n"
                    "    WriteLn(IntToStr(s.Count) + ' ' + s[1]);\n"
                    "    s.Values['clave'] := 'valor';\n"
                    "    WriteLn(s.Values['CLAVE'] + ' ' + IntToStr(s.IndexOf('CUATRO')));\n"
                    "    s.Sorted := True;\n"
                    "    WriteLn(s.CommaText);\n"
                    "  finally\n"
                    "    s.Free;\n"
                    "  end;\n"
                    "  d := EncodeDate(2024, 2, 29);\n"
                    "  DecodeDate(d + 1, y, m, dd);\n"
                    "  WriteLn(IntToStr(y) + '-' + IntToStr(m) + '-' + IntToStr(dd) + ' ' + IntToStr(DayOfWeek(d)));\n"
                    "  WriteLn(FormatDateTime('dd/mm/yyyy hh:nn', d + EncodeTime(13, 5, 0, 0)));\n"
                    "  WriteLn(IntToStr(DateTimeToUnix(EncodeDate(1970, 1, 2))));\n"
                    "  DecodeDateRange('01/03/2024..', a, b);\n"
                    "  WriteLn(DateToStr(a) + ' ' + DateToStr(b));\n"
                    "  WriteLn(BoolToStr(TryEncodeDate(2023, 2, 29, d), True));\n"
                    "  WriteLn(FormatFloat('#,##0.00', 1234.5) + ' ' + QuotedStr('O''Brien'));\n"
                    "end.");
    ASSERT_TRUE(out.ok) << out.messages.join('\n').toStdString();
    // The list has 3 items and s[1] is "dos tres". Setting a value appends "clave=valor"; names
    // and IndexOf ignore case, so 'CUATRO' is at 2, before sorting. February 29 plus one day is
    // March 1, and 5 is Thursday, counting from Sunday as 1. The '/' in the format comes out as
    // '-'. One day after the Unix epoch is 86400 seconds, an open range ends in 9999, and 2023 has
    // no February 29.
    EXPECT_EQ(out.lines,
        (QStringList {"3 dos tres", "valor 2", "clave=valor,cuatro,\"dos tres\",uno", "2024-3-1 5", "29-02-2024 13:05",
            "86400", "01-03-2024 31-12-9999", "False", "1.234,50 'O''Brien'"}));
}

TEST_F(ScriptHost, ObjectsGoneWithTheirOwnerAreRunErrors)
{
    // Freeing the collection destroys its item while p still refers to it. The assignment on the
    // seventh line must be noticed as a use of a gone object and reported, not write to released
    // memory.
    const auto item = RunScript("var c: TProcessParamsCollection; p: TProcessParam;\n"
                                "begin\n"
                                "  c := TProcessParamsCollection.Create;\n"
                                "  p := c.Add;\n"
                                "  p.Name := 'antes';\n"
                                "  c.Free;\n"
                                "  p.Name := 'después';\n"
                                "end.");
    EXPECT_FALSE(item.ok);
    ASSERT_EQ(item.messages.size(), 1);
    EXPECT_TRUE(item.messages.first().startsWith("[Error de ejecución] (7:"));

    // Freeing a does not take b with it: b merely loses its owner and can still be named and read.
    // The last statement then fails, because Self is the host's object and its name is not open to
    // the script.
    const auto owner = RunScript("var a, b: TComponent;\n"
                                 "begin\n"
                                 "  a := TComponent.Create(Self);\n"
                                 "  b := TComponent.Create(a);\n"
                                 "  WriteLn(BoolToStr(a.Owner = Self, True) + ' ' + BoolToStr(b.Owner = a, True));\n"
                                 "  a.Free;\n"
                                 "  WriteLn(BoolToStr(b.Owner = nil, True));\n"
                                 "  b.Name := 'Propio';\n"
                                 "  WriteLn(b.Name);\n"
                                 "  Self.Name := 'Ajeno';\n"
                                 "end.");
    EXPECT_FALSE(owner.ok) << "the host's own name is not the script's";
    // Lines written before the error are kept, which shows that the first three checks passed and
    // that the run failed at the last statement.
    EXPECT_EQ(owner.lines, (QStringList {"True True", "True", "Propio"}));
}

// Errors raised by host code must arrive in the script with a class its handlers can match, base
// classes included. Each handler prints the class of the error raised, not the one it names:
// EStreamError catches an EFOpenError, and EDatabaseError an EADOError. Since each error is
// handled, the run as a whole succeeds.
TEST_F(ScriptHost, HostErrorsCarryTheirClass)
{
    const auto out
        = RunScript("var q: TADOQuery; s: TStringList;\n"
                    "begin\n"
                    "  q := TADOQuery.Create(nil);\n"
                    "  q.SQL.Text := 'SELECT 1';\n"
                    "  try q.Active := True; except on E: EDatabaseError do WriteLn(E.ClassName); end;\n"
                    "  try q.Open; except on E: EDatabaseError do WriteLn(E.ClassName + ' ' + E.Message); end;\n"
                    "  s := TStringList.Create;\n"
                    "  try s.LoadFromFile('/no/existe.txt'); except on E: EStreamError do WriteLn(E.ClassName); end;\n"
                    "  try s.Delete(4); except on E: EStringListError do WriteLn(E.ClassName); end;\n"
                    "end.");
    ASSERT_TRUE(out.ok) << out.messages.join('\n').toStdString();
    EXPECT_EQ(out.lines,
        (QStringList {"EDatabaseError", "EADOError Falta la propiedad Connection", "EFOpenError", "EStringListError"}));
}

// Writes a list as CommaText, reads that into a second list and compares the two, so the quoting
// is checked both as text and by its round trip.
TEST_F(ScriptHost, CommaTextQuotesWhatWouldNotReadBack)
{
    // Blanks, commas and quotes force quoting, and an inner quote is doubled: f"g becomes "f""g".
    // A lone empty item is written as "" to tell it from an empty list, which gives no text;
    // between other items an empty one needs no quotes, as in a,,b.
    const struct {
        const char *add; // statements adding the items
        const char *commaText;
    } cases[] = {
        {"s.Add('a'); s.Add('b c'); s.Add('d,e'); s.Add('f\"g');", "a,\"b c\",\"d,e\",\"f\"\"g\""},
        {"s.Add('');", "\"\""},
        {"s.Add('a'); s.Add(''); s.Add('b');", "a,,b"},
        {"", ""},
    };
    for (const auto &c : cases) {
        const auto out = RunScript(QStringLiteral("var s, t: TStringList;\n"
                                                  "begin\n"
                                                  "  s := TStringList.Create; t := TStringList.Create;\n"
                                                  "  %1\n"
                                                  "  WriteLn(s.CommaText);\n"
                                                  "  t.CommaText := s.CommaText;\n"
                                                  "  WriteLn(BoolToStr(t.Text = s.Text, True));\n"
                                                  "end.")
                                       .arg(QString::fromUtf8(c.add)));
        ASSERT_TRUE(out.ok) << c.add << out.messages.join('\n').toStdString();
        // The second line is the script's own comparison of both lists. Text holds the items line
        // by line, so a lost or split item would show there.
        EXPECT_EQ(out.lines, (QStringList {QString::fromUtf8(c.commaText), "True"})) << c.add;
    }
}
