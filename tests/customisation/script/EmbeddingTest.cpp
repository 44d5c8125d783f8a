// How a host drives the engine: imported classes, routines, globals, values
// crossing the boundary, host-owned objects, events.

#include <gtest/gtest.h>

#include <QDateTime>

#include "tests/customisation/script/ScriptTestSupport.h"

using namespace talvo;
using namespace talvo::script;

namespace {

// Native object behind the script class TEmpresa. The callbacks reach it through
// selfAs<Company>(), so a script assignment to Nombre changes this very struct and a test can read
// it back.
struct Company {
    int numero = 7;
    QString nombre = u"Talleres Pérez"_qs;
};

// Native object behind TLista. The counter goes up in the destructor callback registered for the
// class, not in a C++ destructor, so a FakeList on a test's stack leaves it alone. It is static,
// so a test that checks it sets it to zero first.
struct FakeList {
    QStringList items;
    static int destroyed;
};
int FakeList::destroyed = 0;

// Per-run state that the native callbacks find through ctx.hostData(). They cast that pointer
// without a check, so an Execution using hostEnvironment() must be given a Host before it runs.
struct Host {
    QStringList shown;
    Value lastVariant;
    Value handler;
};

std::shared_ptr<Environment> hostEnvironment()
{
    auto env = std::make_shared<Environment>();
    auto &company = env->addClass(u"TEmpresa"_qs, u"TObject"_qs);
    // One callback means a getter with no setter, which makes the property read-only: the compiler
    // rejects an assignment to Numero. Nombre passes a second callback and can be written.
    company.addProperty(
        u"property Numero: Integer"_qs, [](CallContext &ctx) { ctx.setResult(Value(ctx.selfAs<Company>()->numero)); });
    company.addProperty(
        u"property Nombre: string"_qs, [](CallContext &ctx) { ctx.setResult(Value(ctx.selfAs<Company>()->nombre)); },
        [](CallContext &ctx) { ctx.selfAs<Company>()->nombre = ctx.arg(0).toString(); });
    company.addConstant(u"MAX_EMPRESAS = 99"_qs);

    auto &list = env->addClass(u"TLista"_qs, u"TObject"_qs);
    list.addConstructor(u"constructor Create"_qs, [](CallContext &) -> void * { return new FakeList; });
    // The engine hands back the void pointer that the constructor callback returned, so both
    // callbacks must agree on FakeList as the real type.
    list.setDestructor([](void *p) {
        delete static_cast<FakeList *>(p);
        ++FakeList::destroyed;
    });
    list.addMethod(u"function Add(const S: string): Integer"_qs, [](CallContext &ctx) {
        auto *l = ctx.selfAs<FakeList>();
        l->items << ctx.arg(0).toString();
        // The result is the zero-based index of the new item: the first Add returns 1 - 1 = 0.
        ctx.setResult(Value(static_cast<int>(l->items.size()) - 1));
    });
    // Wraps the instance again and labels it host-owned, even when the script created it. The
    // wrapper still refers to the same script object, which the test with a and b relies on.
    list.addMethod(u"function Yo: TLista"_qs, [](CallContext &ctx) {
        ctx.setResult(Value::object(ctx.self().instance(), ctx.self().classImport(), Ownership::Host));
    });
    list.addProperty(u"property Count: Integer"_qs,
        [](CallContext &ctx) { ctx.setResult(Value(static_cast<int>(ctx.selfAs<FakeList>()->items.size()))); });
    // The default directive lets a script write l[1] for l.Strings[1]. The index arrives as
    // argument 0 in both callbacks, and the setter gets the new value as argument 1.
    list.addProperty(
        u"property Strings[Index: Integer]: string; default"_qs,
        [](CallContext &ctx) {
            const auto *l = ctx.selfAs<FakeList>();
            const std::int64_t i = ctx.arg(0).toInt();
            // Tested while the index is still 64 bits wide, before it is narrowed to qsizetype. On
            // an empty list index 0 already fails, since 0 >= 0.
            if (i < 0 || i >= l->items.size())
                throw ScriptException(
                    u"EListError"_qs, u"Índice de lista fuera de límites ("_qs + QString::number(i) + u")"_qs);
            ctx.setResult(Value(l->items[static_cast<qsizetype>(i)]));
        },
        [](CallContext &ctx) {
            ctx.selfAs<FakeList>()->items[static_cast<qsizetype>(ctx.arg(0).toInt())] = ctx.arg(1).toString();
        });
    // Assigning the event just stores the procedure value in the Host. There is one slot for all
    // lists, so the last assignment wins, and runHosted makes the call later.
    list.addEvent(u"property OnCambio: TNotifyEvent"_qs,
        [](CallContext &ctx) { static_cast<Host *>(ctx.hostData())->handler = ctx.arg(0); });

    env->addType(u"TModo = (mdLeer, mdEscribir)"_qs);
    env->addRoutine(u"procedure ShowMessage(const Msg: string);"_qs,
        [](CallContext &ctx) { static_cast<Host *>(ctx.hostData())->shown << ctx.arg(0).toString(); });
    env->addRoutine(u"function Guarda(V: Variant): Variant;"_qs, [](CallContext &ctx) {
        // Keeps the argument as it arrived, so a test can check which kind of value crossed over
        // as well as what the script got back.
        static_cast<Host *>(ctx.hostData())->lastVariant = ctx.arg(0);
        ctx.setResult(ctx.arg(0));
    });
    env->addRoutine(u"function Doble(C: Currency): Currency;"_qs,
        [](CallContext &ctx) { ctx.setResult(Value(ctx.arg(0).toCurrency() * 2)); });
    env->addRoutine(u"function Manyana(D: TDateTime): TDateTime;"_qs,
        [](CallContext &ctx) { ctx.setResult(Value::fromVariant(ctx.arg(0).toVariant().toDateTime().addDays(1))); });
    env->addRoutine(u"procedure Dame(var S: string; out N: Byte);"_qs, [](CallContext &ctx) {
        ctx.setArg(0, Value(ctx.arg(0).toString() + u"!"_qs));
        // 300 does not fit the declared Byte on purpose. The script sees 300 - 256 = 44, which
        // shows that the out value is converted to the parameter's type on its way back.
        ctx.setArg(1, Value(300));
    });
    // Throws a plain C++ exception instead of a ScriptException, to exercise the path where the
    // engine has to turn it into something a script can catch as Exception.
    env->addRoutine(u"function Falla(const Msg: string): Integer;"_qs,
        [](CallContext &ctx) -> void { throw std::runtime_error(ctx.arg(0).toString().toStdString()); });
    env->addVariable(u"Empresa: TEmpresa"_qs);
    env->addVariable(u"Lista: TLista"_qs);
    env->addVariable(u"Modo: TModo"_qs);
    return env;
}

// When compilation fails, ran stays false and both strings stay empty, so check compiled first to
// tell a rejected script from one that failed while running.
struct Outcome {
    CompileResult compiled;
    bool ran = false;
    QString output;
    QString error;
};

// Compiles and runs a script against the shared environment, passing in the given native objects
// as host-owned globals. If the script left an event handler in the Host, it is called once after
// a successful run. A Host that still holds a handler from an earlier run would have it called
// again.
Outcome runHosted(const QString &src, Host &host, Company *company = nullptr, FakeList *hostList = nullptr)
{
    // Built once and shared by all callers, so a test that needs extra or replaced declarations
    // should make its own Environment.
    static std::shared_ptr<Environment> env = hostEnvironment();
    Outcome o;
    o.compiled = compile(env, src);
    if (!o.compiled.ok)
        return o;
    Execution ex(o.compiled.code);
    ex.setHostData(&host);
    ex.setOutput([&](const QString &t) { o.output += t + u'\n'; });
    if (company) {
        // EXPECT rather than ASSERT, because the ASSERT macros return without a value and this
        // function returns an Outcome.
        EXPECT_TRUE(
            ex.setGlobal(u"Empresa"_qs, Value::object(company, env->findClass(u"TEmpresa"_qs), Ownership::Host)));
    }
    if (hostList) {
        EXPECT_TRUE(ex.setGlobal(u"Lista"_qs, Value::object(hostList, env->findClass(u"TLista"_qs), Ownership::Host)));
    }
    o.ran = ex.run();
    // Read before the handler is called, so the error describes the main run. Output from the
    // handler still lands in the same string, after that of the main run.
    o.error = ex.errorMessage();
    if (o.ran && !host.handler.isUnassigned()) {
        EXPECT_TRUE(ex.callProcedure(host.handler, {Value::nil()})) << ex.errorMessage().toStdString();
    }
    return o;
}

} // namespace

TEST(Embedding, ReadsHostPropertiesAndRefusesAssigningReadOnlyOnes)
{
    Host host;
    Company company;
    Outcome o = runHosted(
        u"begin\n  WriteLn(IntToStr(Empresa.Numero) + ' ' + Empresa.Nombre);\n  Empresa.Nombre := 'Otra';\n  WriteLn(TEmpresa.MAX_EMPRESAS);\nend."_qs,
        host, &company);
    ASSERT_TRUE(o.compiled.ok) << o.compiled.messages.join(u'\n').toStdString();
    EXPECT_TRUE(o.ran) << o.error.toStdString();
    EXPECT_EQ(o.output, u"7 Talleres Pérez\n99\n"_qs);
    EXPECT_EQ(company.nombre, u"Otra"_qs);

    o = runHosted(u"begin\n  Empresa.Numero := 1;\nend."_qs, host, &company);
    EXPECT_FALSE(o.compiled.ok);
    EXPECT_EQ(o.compiled.messages.value(0),
        u"[Error] (2:11): No se puede asignar un valor a la propiedad de solo lectura 'Numero'"_qs);
    // The position counts characters from 1 over the whole source: "begin" and its line break take
    // 6, and Numero starts at column 11 of the next line, so 6 + 11 = 17.
    EXPECT_EQ(o.compiled.errorPos, 17);
}

TEST(Embedding, ScriptOwnedObjectsAreCreatedUsedAndFreed)
{
    Host host;
    FakeList::destroyed = 0;
    const Outcome o
        = runHosted(u"var l: TLista; i: Integer;\nbegin\n  l := TLista.Create;\n  try\n    l.Add('a'); l.Add('b');\n   "
                    u" l[1] := 'B';\n"
                    u"    for i := 0 to l.Count - 1 do WriteLn(l[i]);\n    WriteLn(l.Strings[0] + IntToStr(l.Count));\n"
                    u"    WriteLn(l is TLista, ' ', l.ClassName);\n  finally\n    l.Free;\n  end;\nend."_qs,
            host);
    ASSERT_TRUE(o.compiled.ok) << o.compiled.messages.join(u'\n').toStdString();
    EXPECT_TRUE(o.ran) << o.error.toStdString();
    EXPECT_EQ(o.output, u"a\nB\na2\nTRUE TLista\n"_qs);
    // Exactly one: the explicit Free destroys the object and the end of the run must not do it
    // again.
    EXPECT_EQ(FakeList::destroyed, 1);
}

// A raised object the script made is destroyed once: when its handler ends,
// or when nothing handles it and the run ends with its message.
TEST(Embedding, RaisedScriptObjectsAreDestroyedHandledOrNot)
{
    struct Case {
        const char *name;
        QString source;
        bool ran;
        QString error;
    };
    const Case cases[] = {
        {"Handled", u"begin\n  try\n    raise TLista.Create;\n  except\n    WriteLn('cogida');\n  end;\nend."_qs, true,
            QString()},
        {"Unhandled", u"begin\n  raise TLista.Create;\nend."_qs, false,
            u"[Error de ejecución] (2:3): Excepción de la clase TLista"_qs},
        {"UnhandledAfterFinally",
            u"begin\n  try\n    raise TLista.Create;\n  finally\n    WriteLn('fin');\n  end;\nend."_qs, false,
            u"[Error de ejecución] (3:5): Excepción de la clase TLista"_qs},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Host host;
        // The counter outlives each case, so without this reset the second case would start from
        // 1.
        FakeList::destroyed = 0;
        const Outcome o = runHosted(c.source, host);
        ASSERT_TRUE(o.compiled.ok) << o.compiled.messages.join(u'\n').toStdString();
        EXPECT_EQ(o.ran, c.ran);
        EXPECT_EQ(o.error, c.error);
        EXPECT_EQ(FakeList::destroyed, 1);
    }
}

TEST(Embedding, HostOwnedObjectsCannotBeFreedByTheScript)
{
    Host host;
    // Lives on the stack, so letting the script free it would call delete on memory that never
    // came from new.
    FakeList hostList;
    FakeList::destroyed = 0;
    const Outcome o = runHosted(u"begin\n  Lista.Add('x');\n  Lista.Free;\nend."_qs, host, nullptr, &hostList);
    ASSERT_TRUE(o.compiled.ok);
    EXPECT_FALSE(o.ran);
    EXPECT_EQ(o.error,
        u"[Error de ejecución] (3:9): No se puede liberar un objeto de la clase TLista que pertenece al programa"_qs);
    EXPECT_EQ(FakeList::destroyed, 0);
    EXPECT_EQ(hostList.items, QStringList {u"x"_qs});
}

// Covers two routes for a native failure: a ScriptException carries its own class name, so the
// script can match EListError, while a std::runtime_error is caught as Exception with its text in
// E.Message.
TEST(Embedding, HostExceptionsKeepTheirClassAndMessage)
{
    Host host;
    FakeList empty;
    Outcome o = runHosted(u"begin\n  WriteLn(Lista[0]);\nend."_qs, host, nullptr, &empty);
    EXPECT_FALSE(o.ran);
    EXPECT_EQ(o.error, u"[Error de ejecución] (2:16): Índice de lista fuera de límites (0)"_qs);
    o = runHosted(u"begin\n  try WriteLn(Lista[0]); except on E: EListError do WriteLn('lista'); end;\n"
                  u"  try Falla('mal'); except on E: Exception do WriteLn(E.Message); end;\nend."_qs,
        host, nullptr, &empty);
    EXPECT_TRUE(o.ran) << o.error.toStdString();
    EXPECT_EQ(o.output, u"lista\nmal\n"_qs);
}

TEST(Embedding, ValuesCrossTheBoundary)
{
    Host host;
    const Outcome o = runHosted(u"var v: Variant; c: Currency; d: TDateTime; s: string; b: Byte;\nbegin\n"
                                u"  v := Guarda(Null); WriteLn(VarIsNull(v));\n"
                                u"  Guarda(2.5);\n"
                                u"  c := Doble(1.25); WriteLn(CurrToStr(c));\n"
                                u"  d := Manyana(EncodeDate(2024, 2, 28)); WriteLn(FormatDateTime('dd/mm/yyyy', d));\n"
                                u"  s := 'hola'; Dame(s, b); WriteLn(s, ' ', b);\n"
                                u"  ShowMessage('aviso');\n"
                                u"  Modo := mdEscribir; WriteLn(Ord(Modo));\nend."_qs,
        host);
    ASSERT_TRUE(o.compiled.ok) << o.compiled.messages.join(u'\n').toStdString();
    EXPECT_TRUE(o.ran) << o.error.toStdString();
    // The slashes in the format string stand for the date separator, hence the dashes, and the
    // decimal sign is a comma. 2024 is a leap year, so the day after 28 February is the 29th.
    EXPECT_EQ(o.output, u"TRUE\n2,5\n29-02-2024\nhola! 44\n1\n"_qs);
    EXPECT_EQ(host.shown, QStringList {u"aviso"_qs});
    // Guarda ran twice, and the second call replaced the stored Null with 2.5.
    EXPECT_EQ(host.lastVariant.kind(), Value::Kind::Float);
    EXPECT_EQ(host.lastVariant.toDouble(), 2.5);
}

TEST(Embedding, GlobalsAreNilUntilTheHostSetsThem)
{
    Host host;
    const Outcome o = runHosted(u"begin\n  WriteLn(Assigned(Empresa), ' ', Empresa = nil);\nend."_qs, host);
    EXPECT_TRUE(o.ran) << o.error.toStdString();
    EXPECT_EQ(o.output, u"FALSE TRUE\n"_qs);
}

TEST(Embedding, EventsCallBackIntoTheScript)
{
    Host host;
    const Outcome o = runHosted(
        u"procedure Cambio(Sender: TObject);\nbegin\n  WriteLn('cambio');\nend;\n"
        u"var l: TLista;\nbegin\n  l := TLista.Create;\n  l.OnCambio := Cambio;\n  WriteLn('asignado');\nend."_qs,
        host);
    ASSERT_TRUE(o.compiled.ok) << o.compiled.messages.join(u'\n').toStdString();
    EXPECT_TRUE(o.ran) << o.error.toStdString();
    // The handler's line comes last because runHosted calls it once the main program has ended;
    // the Execution must still be alive then.
    EXPECT_EQ(o.output, u"asignado\ncambio\n"_qs);
}

// Uses its own environment so that the replacement does not leak into other tests. The # prefix
// proves which IntToStr ran.
TEST(Embedding, AHostRoutineReplacesTheBuiltInOfTheSameName)
{
    auto env = std::make_shared<Environment>();
    env->addRoutine(u"function IntToStr(Value: Int64): string;"_qs,
        [](CallContext &ctx) { ctx.setResult(Value(u"#"_qs + QString::number(ctx.arg(0).toInt()))); });
    const test::ScriptRun r = test::runScript(u"begin\n  WriteLn(IntToStr(5));\nend."_qs, env);
    EXPECT_TRUE(r.ran);
    EXPECT_EQ(r.output, u"#5\n"_qs);
}

// A failed "is" just gives FALSE, whereas a failed "as" raises EInvalidCast. The script catches
// it, so o.Free is still reached.
TEST(Embedding, ObjectsWorkWithWithIsAsAndTypecasts)
{
    Host host;
    const Outcome o = runHosted(
        u"var o: TObject; l: TLista;\nbegin\n  o := TLista.Create;\n"
        u"  with TLista(o) do begin Add('uno'); Add('dos'); end;\n"
        u"  WriteLn((o as TLista).Count, ' ', o is TLista, ' ', o is TEmpresa, ' ', o.ClassName);\n"
        u"  l := o as TLista; WriteLn(l[1]);\n"
        u"  try\n    (o as TEmpresa).Nombre;\n  except\n    on E: EInvalidCast do WriteLn('cast');\n  end;\n"
        u"  o.Free;\nend."_qs,
        host);
    ASSERT_TRUE(o.compiled.ok) << o.compiled.messages.join(u'\n').toStdString();
    EXPECT_TRUE(o.ran) << o.error.toStdString();
    EXPECT_EQ(o.output, u"2 TRUE FALSE TLista\ndos\ncast\n"_qs);
}

TEST(Embedding, WrappingTheSameInstanceTwiceGivesTheSameObject)
{
    auto env = std::make_shared<Environment>();
    const ClassImport &obj = *env->findClass(u"TObject"_qs);
    // Serves merely as an address to wrap. Host ownership matters here, as nothing may try to free
    // a local int.
    int instance = 0;
    const Value a = Value::object(&instance, &obj, Ownership::Host);
    const Value b = Value::object(&instance, &obj, Ownership::Host);
    EXPECT_EQ(a.toObject().box(), b.toObject().box());
}

TEST(Embedding, AnObjectFreedThroughOneReferenceIsFreedForAll)
{
    Host host;
    FakeList::destroyed = 0;
    const Outcome o = runHosted(
        u"var a, b: TLista;\nbegin\n  a := TLista.Create;\n  b := a.Yo;\n  WriteLn(a = b);\n  a.Free;\n  WriteLn(b.Count);\nend."_qs,
        host);
    ASSERT_TRUE(o.compiled.ok) << o.compiled.messages.join(u'\n').toStdString();
    EXPECT_FALSE(o.ran);
    EXPECT_EQ(o.output, u"TRUE\n"_qs);
    // The use of b fails instead of touching deleted memory, because a and b share one object and
    // Free through a marks it for both.
    EXPECT_EQ(o.error, u"[Error de ejecución] (7:13): Acceso a un objeto ya liberado"_qs);
    EXPECT_EQ(FakeList::destroyed, 1);
}

TEST(Embedding, SetsReachNativesAsBitMasksAndSelfIsAnOrdinaryGlobal)
{
    auto env = std::make_shared<Environment>();
    env->addType(u"TOpcion = (opUno, opDos, opTres)"_qs);
    env->addType(u"TOpciones = set of TOpcion"_qs);
    // Starts at a value the call cannot produce, so a routine that never ran would show up.
    std::uint64_t seen = 99;
    env->addRoutine(
        u"procedure Usa(Opciones: TOpciones);"_qs, [&seen](CallContext &ctx) { seen = ctx.arg(0).setBits(); });
    env->addVariable(u"Self: TObject"_qs);
    const test::ScriptRun r = test::runScript(u"begin\n  Usa([opUno, opTres]);\n  WriteLn(Self = nil);\nend."_qs, env);
    ASSERT_TRUE(r.compiled) << r.messages.join(u'\n').toStdString();
    EXPECT_TRUE(r.ran) << r.error.toStdString();
    // Each member sets the bit of its ordinal: opUno is 0 and gives 1, opTres is 2 and gives 4,
    // together 5.
    EXPECT_EQ(seen, 5u);
    EXPECT_EQ(r.output, u"TRUE\n"_qs);
}

TEST(Embedding, AnExecutionWithoutCodeFailsWithoutCrashing)
{
    Execution ex(nullptr);
    EXPECT_FALSE(ex.setGlobal(u"x"_qs, Value(1)));
    EXPECT_FALSE(ex.run());
    EXPECT_FALSE(ex.errorMessage().isEmpty());
}

// An event handler called while the run is inside a native call: its var
// parameters come back to the host, and a failed handler ends the whole run
// with its own error, past the script's try..except.
TEST(Embedding, HandlersRunInsideANativeCallAndTheirFailureEndsTheRun)
{
    struct Events {
        Value handler;
        Execution *ex = nullptr;
        std::vector<Value> lastArgs;
    } events;
    auto env = std::make_shared<Environment>();
    env->addType(u"TAvisoEvent = procedure(Sender: TObject; var Valor: Integer) of object"_qs);
    env->addRoutine(
        u"procedure Escucha(Handler: TAvisoEvent);"_qs, [&events](CallContext &ctx) { events.handler = ctx.arg(0); });
    env->addRoutine(u"procedure Espera;"_qs, [&events](CallContext &) {
        std::vector<Value> args {Value::nil(), Value(20)};
        // A failed handler is reported by a false result, not by a C++ exception, so Espera has to
        // pass the error on itself. Without abortRun the script would carry on after Espera.
        if (!events.ex->callProcedureVar(events.handler, args))
            events.ex->abortRun(events.ex->errorMessage(), events.ex->errorLine());
        events.lastArgs = args;
    });
    const QString source = u"var Veces: Integer;\n"
                           "procedure Aviso(Sender: TObject; var Valor: Integer);\n"
                           "begin\n"
                           "  Veces := Veces + 1;\n"
                           "  if Veces > 1 then raise Exception.Create('segunda');\n"
                           "  Valor := Valor * 2;\n"
                           "end;\n"
                           "begin\n"
                           "  Escucha(@Aviso);\n"
                           "  Espera;\n"
                           "  WriteLn('primera');\n"
                           "  try\n"
                           "    Espera;\n"
                           "  except\n"
                           "    WriteLn('capturada');\n"
                           "  end;\n"
                           "  WriteLn('no llega');\n"
                           "end."_qs;
    const CompileResult compiled = compile(env, source);
    ASSERT_TRUE(compiled.ok) << compiled.messages.join(u'\n').toStdString();
    Execution ex(compiled.code);
    // Must be set before run(), since Espera dereferences it. The routines are registered before
    // the Execution exists, which is why they go through this pointer.
    events.ex = &ex;
    QString output;
    ex.setOutput([&output](const QString &t) { output += t + u'\n'; });
    EXPECT_FALSE(ex.run());
    EXPECT_EQ(output, u"primera\n"_qs);
    EXPECT_EQ(ex.errorMessage(), u"[Error de ejecución] (5:21): segunda"_qs);
    EXPECT_EQ(ex.errorLine(), 5);

    // P takes one parameter where TAvisoEvent needs two. The mismatch is found while compiling, at
    // the name after the @ sign.
    const CompileResult wrong
        = compile(env, u"procedure P(Sender: TObject);\nbegin\nend;\nbegin\n  Escucha(@P);\nend."_qs);
    EXPECT_FALSE(wrong.ok);
    EXPECT_EQ(wrong.messages.value(0), u"[Error] (5:12): La rutina 'P' no tiene los parámetros de 'TAvisoEvent'"_qs);
}

TEST(Embedding, VarParametersOfAHandlerComeBack)
{
    auto env = std::make_shared<Environment>();
    env->addType(u"TAvisoEvent = procedure(Sender: TObject; var Valor: Integer) of object"_qs);
    Value handler;
    env->addRoutine(
        u"procedure Escucha(Handler: TAvisoEvent);"_qs, [&handler](CallContext &ctx) { handler = ctx.arg(0); });
    const CompileResult compiled = compile(env,
        u"procedure Aviso(Sender: TObject; var Valor: Integer);\nbegin\n  Valor := Valor * 2;\nend;\n"
        "begin\n  Escucha(@Aviso);\nend."_qs);
    ASSERT_TRUE(compiled.ok) << compiled.messages.join(u'\n').toStdString();
    Execution ex(compiled.code);
    ASSERT_TRUE(ex.run()) << ex.errorMessage().toStdString();
    ASSERT_TRUE(ex.isProcedure(handler));
    // A named vector is needed because the var parameter is written back into it: Valor goes in as
    // 21 and comes out as 42. The handler is called after the run has ended, on the same
    // Execution.
    std::vector<Value> args {Value::nil(), Value(21)};
    EXPECT_TRUE(ex.callProcedureVar(handler, args));
    EXPECT_EQ(args[1].toInt(), 42);
}
