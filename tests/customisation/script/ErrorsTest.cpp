// Bad scripts: the exact first message and ErrorPos; run errors with their
// line, never a crash.

#include <gtest/gtest.h>

#include "tests/customisation/script/ScriptTestSupport.h"

using namespace talvo::script;

namespace {

// One script the compiler must refuse, with what it reports. The position is stated twice, as line
// and column inside the message and as an offset in errorPos, so changing a source means updating
// both.
struct BadScript {
    // gtest accepts letters, digits and underscores here, and the names must be unique because
    // they become part of the test names.
    const char *name;
    const char16_t *source;
    const char16_t *firstMessage;
    // Offset into the source counted from 1, line breaks included. In UnknownIdentifier the first
    // line takes 6 characters and the indent 2, so 'Foo' stands at 9.
    int errorPos;
};

// Where the position falls depends on the error: a bad operator is marked at the operator, a type
// mismatch at the offending value. When the text runs out it is one past the end, so
// MissingFinalDot has 9 characters and reports 10. Skipped $IFDEF regions still count: in
// IncludeInsideSkippedRegionIsIgnored the first line takes 34 characters, which puts 'x' at 43.
const BadScript badScripts[] = {
    {"UnknownIdentifier", u"begin\n  Foo := 1;\nend.", u"[Error] (2:3): Identificador desconocido: 'Foo'", 9},
    {"UnitInUses", u"uses SysUtils;\nbegin end.", u"[Error] (1:6): Identificador desconocido: 'SysUtils'", 6},
    {"TypeMismatch", u"var i: Integer;\nbegin\n  i := 'abc';\nend.",
        u"[Error] (3:8): Tipos incompatibles: 'Integer' y 'String'", 30},
    {"MissingEnd", u"begin\n  WriteLn('x');\n",
        u"[Error] (3:1): Se esperaba 'END' pero se encontró el final del archivo", 23},
    {"MissingFinalDot", u"begin\nend", u"[Error] (2:4): Se esperaba '.' pero se encontró el final del archivo", 10},
    {"IncludeWithoutFolder", u"{$I comun.inc}\nbegin end.",
        u"[Error] (1:1): No se puede incluir el archivo 'comun.inc': no hay carpeta de inclusión", 1},
    {"IncludeInsideSkippedRegionIsIgnored", u"{$IFDEF NO}{$I comun.inc}{$ENDIF}\nbegin\n  x;\nend.",
        u"[Error] (3:3): Identificador desconocido: 'x'", 43},
    {"UnterminatedIfdef", u"{$IFDEF X}\nbegin end.", u"[Error] (2:11): Falta $ENDIF", 22},
    {"EndifWithoutIfdef", u"begin end.\n{$ENDIF}", u"[Error] (2:1): $ENDIF sin $IFDEF", 12},
    {"MissingSemicolon", u"begin\n  WriteLn('a')\n  WriteLn('b');\nend.",
        u"[Error] (3:3): Se esperaba ';' pero se encontró 'WriteLn'", 24},
    {"UnterminatedString", u"begin\n  WriteLn('a);\nend.", u"[Error] (2:11): Cadena sin terminar", 17},
    {"TooFewArguments", u"begin\n  Copy('a');\nend.", u"[Error] (2:3): Faltan parámetros en la llamada a 'Copy'", 9},
    {"TooManyArguments", u"begin\n  IntToStr(1, 2);\nend.",
        u"[Error] (2:15): Demasiados parámetros en la llamada a 'IntToStr'", 21},
    {"ScriptClass", u"type TFoo = class end;\nbegin end.",
        u"[Error] (1:13): No se admiten clases definidas en el script", 13},
    {"NestedRoutine", u"procedure A;\n  procedure B; begin end;\nbegin end;\nbegin end.",
        u"[Error] (2:3): No se admiten rutinas anidadas", 16},
    {"BreakOutsideLoop", u"begin\n  Break;\nend.", u"[Error] (2:3): BREAK o CONTINUE fuera de un bucle", 9},
    {"Goto", u"begin\n  goto x;\nend.", u"[Error] (2:3): No se admite 'goto'", 9},
    {"StringPlusInteger", u"var s: string;\nbegin\n  s := 1 + 'a';\nend.",
        u"[Error] (3:10): Operador no aplicable a este tipo de operando", 31},
    {"VarArgumentNeedsVariable", u"var i: Integer;\nbegin\n  Inc(5);\nend.", u"[Error] (3:7): Se requiere una variable",
        29},
    {"UnimplementedForward", u"procedure P; forward;\nbegin end.",
        u"[Error] (1:11): Declaración 'forward' sin implementar: 'P'", 11},
    {"Redeclared", u"var a: Integer;\n    a: string;\nbegin end.", u"[Error] (2:5): Identificador redeclarado: 'a'",
        21},
    {"RaiseWithoutObjectOutsideHandler", u"begin\n  raise;\nend.",
        u"[Error] (2:3): 'raise' sin objeto fuera de un bloque except", 9},
    {"UnknownNameInConstant", u"const A = B + 1;\nbegin end.", u"[Error] (1:11): Identificador desconocido: 'B'", 11},
    {"VariableInConstant", u"var v: Integer;\nconst A = v;\nbegin end.",
        u"[Error] (2:11): Se esperaba una expresión constante", 27},
    {"ConditionMustBeBoolean", u"begin\n  if 1 then;\nend.", u"[Error] (2:6): Tipos incompatibles: 'Boolean' y 'Int64'",
        12},
};

class BadScripts : public ::testing::TestWithParam<BadScript> { };

} // namespace

// Warnings or hints may come before the error, so the test takes the first message marked [Error]
// and not simply the first message. Later errors are not checked.
TEST_P(BadScripts, FailWithTheFirstMessageAndPosition)
{
    const BadScript &c = GetParam();
    const test::ScriptRun r = test::runScript(QString::fromUtf16(c.source));
    EXPECT_FALSE(r.compiled);
    ASSERT_FALSE(r.messages.isEmpty());
    const QStringList errors = r.messages.filter(u"[Error]"_qs);
    ASSERT_FALSE(errors.isEmpty());
    EXPECT_EQ(errors.first(), QString::fromUtf16(c.firstMessage));
    EXPECT_EQ(r.errorPos, c.errorPos);
}

INSTANTIATE_TEST_SUITE_P(Table, BadScripts, ::testing::ValuesIn(badScripts),
    [](const ::testing::TestParamInfo<BadScript> &info) { return std::string(info.param.name); });

TEST(CompileMessages, WarningsAndHintsComeInOrderBeforeTheError)
{
    const test::ScriptRun r
        = test::runScript(u"function F: Integer;\nvar x: Integer;\nbegin\nend;\nbegin\n  Nada;\nend."_qs);
    EXPECT_FALSE(r.compiled);
    EXPECT_EQ(r.messages,
        (QStringList {u"[Aviso] (3:1): Puede que el resultado de la función 'F' no esté definido"_qs,
            u"[Sugerencia] (2:5): La variable 'x' se declara pero no se usa"_qs,
            u"[Error] (6:3): Identificador desconocido: 'Nada'"_qs}));
    EXPECT_EQ(r.errorPos, 57);
}

// Zero stands for no error. It can't be confused with a place in the script because positions
// start at 1.
TEST(CompileMessages, SuccessHasNoErrorPosition)
{
    const test::ScriptRun r = test::runScript(u"begin\nend."_qs);
    EXPECT_TRUE(r.compiled);
    EXPECT_EQ(r.errorPos, 0);
    EXPECT_TRUE(r.ran);
}

// Declarations without a main block make a complete script: P is compiled but not called, so its
// 'x' must not appear. A null source counts as an empty script, and System is accepted in a uses
// clause, unlike SysUtils in the table above.
TEST(CompileMessages, EmptyScriptsAndScriptsWithoutMainBlockRunNothing)
{
    for (const QString &src : {QString(), u"procedure P;\nbegin\n  WriteLn('x');\nend;"_qs,
             u"program P;\nbegin\nend."_qs, u"uses System;\nbegin\nend."_qs}) {
        const test::ScriptRun r = test::runScript(src);
        EXPECT_TRUE(r.compiled) << r.messages.join(u'\n').toStdString();
        EXPECT_TRUE(r.ran);
        EXPECT_TRUE(r.output.isEmpty());
    }
}

namespace {

// A script that compiles and then fails while running. outputBefore pins down the moment: what was
// written before the failure must be kept, and nothing may follow it.
struct RunFailure {
    const char *name;
    const char16_t *source;
    const char16_t *error;
    const char16_t *outputBefore;
};

const RunFailure runFailures[] = {
    {"NilObject", u"var o: TObject;\nbegin\n  WriteLn(o.ClassName);\nend.",
        u"[Error de ejecución] (3:13): Acceso a un objeto no asignado (nil)", u""},
    {"FreedObject", u"var o: TObject;\nbegin\n  o := TObject.Create;\n  o.Free;\n  WriteLn(o.ClassName);\nend.",
        u"[Error de ejecución] (5:13): Acceso a un objeto ya liberado", u""},
    {"DynamicArrayIndex", u"var a: array of Integer;\nbegin\n  SetLength(a, 2);\n  a[2] := 1;\nend.",
        u"[Error de ejecución] (4:4): Índice fuera de rango (2)", u""},
    {"StaticArrayIndex", u"var a: array[1..3] of Integer; i: Integer;\nbegin\n  i := 0;\n  WriteLn(a[i]);\nend.",
        u"[Error de ejecución] (4:12): Índice fuera de rango (0)", u""},
    {"StringIndex", u"var s: string;\nbegin\n  s := 'ab';\n  WriteLn(s[3]);\nend.",
        u"[Error de ejecución] (4:12): Índice fuera de rango (3)", u""},
    {"IntegerDivisionByZero", u"var i: Integer;\nbegin\n  WriteLn('a');\n  i := 0;\n  i := 5 div i;\nend.",
        u"[Error de ejecución] (5:10): División por cero", u"a\n"},
    {"ModByZero", u"var i: Integer;\nbegin\n  i := 5 mod i;\nend.", u"[Error de ejecución] (3:10): División por cero",
        u""},
    {"RealDivisionByZero", u"var x: Double;\nbegin\n  x := 0;\n  x := 1 / x;\nend.",
        u"[Error de ejecución] (4:10): División por cero", u""},
    {"RunawayRecursion", u"function F(n: Integer): Integer;\nbegin\n  Result := F(n + 1);\nend;\nbegin\n  F(1);\nend.",
        u"[Error de ejecución] (3:13): Desbordamiento de pila: demasiadas llamadas anidadas", u""},
    {"RaisedException", u"begin\n  raise Exception.Create('Mensaje propio');\nend.",
        u"[Error de ejecución] (2:3): Mensaje propio", u""},
    {"ConversionError", u"begin\n  WriteLn(StrToInt('doce'));\nend.",
        u"[Error de ejecución] (2:11): 'doce' no es un valor entero válido", u""},
    {"ExternalFunction",
        u"function MessageBox(h: Integer; t, c: string; f: Integer): Integer; stdcall; external 'user32.dll' name "
        u"'MessageBoxA';\n"
        u"begin\n  WriteLn('antes');\n  MessageBox(0, 'a', 'b', 0);\nend.",
        u"[Error de ejecución] (4:3): La función 'MessageBoxA' de 'user32.dll' no está disponible en este sistema",
        u"antes\n"},
    {"CreateOleObject",
        u"var v: Variant;\nbegin\n  v := CreateOleObject('Excel.Application');\n  v.Visible := True;\nend.",
        u"[Error de ejecución] (3:8): El objeto 'Excel.Application' no está disponible en este sistema", u""},
    {"ReRaisedKeepsItsOrigin", u"begin\n  try\n    raise Exception.Create('x');\n  except\n    raise;\n  end;\nend.",
        u"[Error de ejecución] (3:5): x", u""},
    {"ExceptionInFinallyAfterOutput",
        u"begin\n  try\n    WriteLn('t');\n  finally\n    WriteLn('f');\n  end;\n  raise "
        u"EConvertError.Create('fin');\nend.",
        u"[Error de ejecución] (7:3): fin", u"t\nf\n"},
};

class RunFailures : public ::testing::TestWithParam<RunFailure> { };

} // namespace

TEST_P(RunFailures, EndTheRunWithOneMessageAndItsLine)
{
    const RunFailure &c = GetParam();
    const test::ScriptRun r = test::runScript(QString::fromUtf16(c.source));
    // runScript also leaves ran false when compilation fails, so the compile result is asserted
    // first to tell the two apart.
    ASSERT_TRUE(r.compiled) << r.messages.join(u'\n').toStdString();
    EXPECT_FALSE(r.ran);
    EXPECT_EQ(r.error, QString::fromUtf16(c.error));
    EXPECT_EQ(r.output, QString::fromUtf16(c.outputBefore));
}

INSTANTIATE_TEST_SUITE_P(Table, RunFailures, ::testing::ValuesIn(runFailures),
    [](const ::testing::TestParamInfo<RunFailure> &info) { return std::string(info.param.name); });

// Each of the three failures reaches the script as its own exception class, and the run goes on
// after the handler. The array is still empty, so a[5] is out of range and 1 div Length(a) divides
// by 0; o was not assigned, so it is nil.
TEST(RunErrors, ScriptsCanHandleRunErrors)
{
    const test::ScriptRun r
        = test::runScript(u"var a: array of Integer; o: TObject;\nbegin\n"
                          u"  try a[5] := 1; except on E: ERangeError do WriteLn('rango'); end;\n"
                          u"  try WriteLn(o.ClassName); except on E: EAccessViolation do WriteLn('nil'); end;\n"
                          u"  try WriteLn(1 div Length(a)); except on E: EDivByZero do WriteLn('cero'); end;\n"
                          u"end."_qs);
    ASSERT_TRUE(r.compiled) << r.messages.join(u'\n').toStdString();
    EXPECT_TRUE(r.ran) << r.error.toStdString();
    EXPECT_EQ(r.output, u"rango\nnil\ncero\n"_qs);
}

// Compiled code holds no state of a run: both executions share c.code, yet the second has its own
// globals and no trace of the failure.
TEST(RunErrors, TheSameCodeRunsAgainAfterAFailure)
{
    auto env = std::make_shared<Environment>();
    const CompileResult c = compile(env, u"var i: Integer;\nbegin\n  WriteLn(10 div i);\nend."_qs);
    ASSERT_TRUE(c.ok);
    Execution first(c.code);
    EXPECT_FALSE(first.run());
    EXPECT_EQ(first.errorLine(), 3);
    Execution second(c.code);
    QString out;
    second.setOutput([&](const QString &t) { out += t; });
    // Set before run(), so the script sees 10 div 2 and writes 5. In the first execution i was
    // still 0.
    second.setGlobal(u"i"_qs, Value(2));
    EXPECT_TRUE(second.run());
    EXPECT_EQ(out, u"5"_qs);
}

// The sources are well formed apart from their size, so it is the compiler's limits on nesting and
// list length that must refuse them. Without such limits, recursion over thousands of levels could
// exhaust the stack.
TEST(Robustness, PathologicalScriptsAreCompileErrorsNotCrashes)
{
    const QString deepParens
        = u"var x: Integer; begin x := "_qs + QString(5000, u'(') + u"1"_qs + QString(5000, u')') + u"; end."_qs;
    QString deepCalls = u"function F(a: Integer): Integer; begin Result := a; end; begin WriteLn("_qs;
    for (int i = 0; i < 3000; ++i)
        deepCalls += u"F("_qs;
    deepCalls += u"1"_qs + QString(3000, u')') + u"); end."_qs;
    // Tests width and not depth: one list of 5001 elements, the first 1 plus 5000 from the loop.
    QString wide = u"begin WriteLn(Format('x', [1"_qs;
    for (int i = 0; i < 5000; ++i)
        wide += u",1"_qs;
    wide += u"])); end."_qs;
    QString deepBlocks = u"begin "_qs;
    for (int i = 0; i < 3000; ++i)
        deepBlocks += u"begin "_qs;
    for (int i = 0; i < 3000; ++i)
        deepBlocks += u"end; "_qs;
    deepBlocks += u"end."_qs;
    for (const QString &src : {deepParens, deepCalls, wide, deepBlocks}) {
        const test::ScriptRun r = test::runScript(src);
        EXPECT_FALSE(r.compiled);
        ASSERT_FALSE(r.messages.isEmpty());
        EXPECT_TRUE(r.messages.first().contains(u"demasiado"_qs)) << r.messages.first().toStdString();
    }
}

// x refers to a[0] when SetLength replaces the one-element array by a much larger one. The
// assignment then goes to the old element, which must stay alive while x refers to it, and the new
// array keeps the 0 it received earlier. That is why the output shows 0 and not 5, next to the new
// length.
TEST(Robustness, AVarParameterIntoAnArrayOutlivesItsResize)
{
    const test::ScriptRun r
        = test::runScript(u"var a: array of Integer;\nprocedure P(var x: Integer);\nbegin\n  SetLength(a, 100000);\n  "
                          u"x := 5;\n  WriteLn(a[0], ' ', Length(a));\nend;\n"
                          u"begin\n  SetLength(a, 1);\n  P(a[0]);\nend."_qs);
    ASSERT_TRUE(r.compiled);
    EXPECT_TRUE(r.ran) << r.error.toStdString();
    EXPECT_EQ(r.output, u"0 100000\n"_qs);
}
