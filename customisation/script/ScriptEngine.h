#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Currency.h"
#include "platform/core/StoppedByUser.h"

// The Pascal script engine: compiler and virtual machine of the customer
// script dialect. QtCore only; hosts (TScriptCompiler) build on it.
//
// How a host uses it
// ------------------
//   auto env = std::make_shared<script::Environment>();   // built-in routines included
//   auto &c = env->addClass("TTALVOEmpresa", "TObject");
//   c.addProperty("property Numero: Integer",
//                 [](script::CallContext &ctx) { ctx.setResult(ctx.selfAs<Empresa>()->numero); });
//   // no write callback: `TALVO.Empresa.Numero := 1` fails to compile
//   c.addMethod("function GetSize: Longint", [](script::CallContext &ctx) { ... });
//   env->addType("TTextFileMode = (fmInput, fmOutput, fmAppend)");
//   env->addConstant("FILE_NOT_OPEN = 'File not Open'");
//   env->addRoutine("function QuotedStr(const S: string): string;", fn);
//   env->addVariable("DataSet: TDataSet");
//
//   script::CompileResult r = script::compile(env, source);   // never throws
//   if (!r.ok) { show r.messages; caret to r.errorPos; }
//
//   script::Execution ex(r.code);
//   ex.setOutput([](const QString &t) { ... WriteLn ... }, [](const QString &t) { ... Write ... });
//   ex.setGlobal("DataSet", script::Value::object(ds, dataSetClass, script::Ownership::Host));
//   if (!ex.run()) show ex.errorMessage();  // "[Error de ejecución] (L:C): ..."; never throws
//
// The Environment is the one import table serving compiler and VM: build it
// once, never change it after the first compile, and share it between hosts.
// Compiled code keeps its Environment alive.
//
// Values crossing the boundary (Value):
//   integer types and enumerations  Int (int64; enumerations by ordinal)
//   Boolean                         Bool
//   Char                            Char (one UTF-16 unit)
//   string                          String (QString)
//   Single/Double/Extended          Float (double)
//   Currency                        Currency (talvo::Currency)
//   TDateTime                       DateTime (days since 1899-12-30, as double)
//   Variant                         any of the above, or Unassigned / Null
//   objects and nil                 Object (ObjectRef; nil is a null ref)
// Sets reach natives as an engine value; read them with Value::setBits().
// Records and arrays do not cross the boundary.
//
// Native callbacks (NativeFn) read their arguments with ctx.arg(i), write
// var/out arguments with ctx.setArg(i, v), give a result with ctx.setResult(v)
// and fail by throwing: script::ScriptException (class name + message), or
// any std::exception (its what() becomes an Exception's Message). The script
// may catch such failures with try..except; unhandled they end the run.

namespace talvo::script {

class ClassImport;
class CompiledScript;
class Environment;
class Value;
struct ObjectBox;

enum class Ownership {
    Script, // created by the script; its Free destroys the instance
    Host, // handed in by the host; a script's Free is a run error
};

// A script-visible object. Copies share identity; once freed, every use is a
// run error instead of a dangling access.
class ObjectRef {
public:
    ObjectRef() = default;
    bool isNull() const { return !m_box; }
    void *instance() const;
    const ClassImport *classImport() const;
    bool isFreed() const;
    bool operator==(const ObjectRef &o) const { return instance() == o.instance(); }

    std::shared_ptr<ObjectBox> box() const { return m_box; }
    explicit ObjectRef(std::shared_ptr<ObjectBox> box)
        : m_box(std::move(box))
    {
    }

private:
    std::shared_ptr<ObjectBox> m_box;
};

struct ObjectBox {
    void *instance = nullptr;
    const ClassImport *cls = nullptr;
    Ownership ownership = Ownership::Host;
    bool freed = false;
    // Keeps an engine-made instance (exceptions) alive with its box.
    std::shared_ptr<void> keep;
};

// One value as scripts and native callbacks see it.
class Value {
public:
    enum class Kind : std::uint8_t {
        Unassigned,
        Null,
        Int,
        Bool,
        Char,
        Float,
        Currency,
        DateTime,
        String,
        Object,
        Internal, // engine-only payloads (sets, arrays, records, references)
    };

    Value() = default;
    Value(std::int64_t v)
        : m_kind(Kind::Int)
        , m_i(v)
    {
    }
    Value(int v)
        : m_kind(Kind::Int)
        , m_i(v)
    {
    }
    Value(bool v)
        : m_kind(Kind::Bool)
        , m_i(v)
    {
    }
    Value(double v)
        : m_kind(Kind::Float)
        , m_d(v)
    {
    }
    Value(const QString &v)
        : m_kind(Kind::String)
        , m_s(v)
    {
    }
    Value(const char16_t *v)
        : m_kind(Kind::String)
        , m_s(QString::fromUtf16(v))
    {
    }
    Value(const char *) = delete; // would silently become a Boolean
    Value(Currency v)
        : m_kind(Kind::Currency)
        , m_i(v.raw())
    {
    }
    Value(const ObjectRef &v)
        : m_kind(Kind::Object)
        , m_obj(v.box())
    {
    }
    static Value null()
    {
        Value v;
        v.m_kind = Kind::Null;
        return v;
    }
    static Value character(QChar c);
    static Value dateTime(double days);
    // Wraps a native instance. The same instance wrapped twice inside one run
    // is the same object for the script (=, Free).
    static Value object(void *instance, const ClassImport *cls, Ownership ownership);
    static Value nil() { return Value(ObjectRef()); }
    // Variant conversion (Null for a null QVariant; QDateTime/QDate -> DateTime).
    static Value fromVariant(const QVariant &v);

    Kind kind() const { return m_kind; }
    bool isNull() const { return m_kind == Kind::Null; }
    bool isUnassigned() const { return m_kind == Kind::Unassigned; }

    // Conversions as a Variant would do them (numbers from text with the
    // program's format settings); a value that does not convert throws
    // ScriptException("EVariantError", ...).
    std::int64_t toInt() const;
    bool toBool() const;
    double toDouble() const;
    Currency toCurrency() const;
    QString toString() const;
    QChar toChar() const;
    ObjectRef toObject() const;
    template<class T> T *objectAs() const { return static_cast<T *>(toObject().instance()); }
    QVariant toVariant() const;
    // A set argument as a bit mask (bit n = ordinal n, ordinals 0..63); 0 for
    // anything that is not a set.
    std::uint64_t setBits() const;
    // A set value for a native's result (bit n = ordinal n).
    static Value fromSetBits(std::uint64_t bits);

    // Engine internals (public for the VM; hosts do not need them).
    Kind m_kind = Kind::Unassigned;
    std::uint8_t m_sub = 0;
    union {
        std::int64_t m_i = 0;
        double m_d;
    };
    QString m_s;
    std::shared_ptr<void> m_obj;
};

// A failure a native callback hands to the script as an exception of the
// named class (Exception when empty).
class ScriptException : public std::exception {
public:
    ScriptException(QString className, QString message)
        : m_className(std::move(className))
        , m_message(std::move(message))
        , m_utf8(m_message.toUtf8())
    {
    }
    explicit ScriptException(QString message)
        : ScriptException(QString(), std::move(message))
    {
    }
    const QString &className() const { return m_className; }
    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_className;
    QString m_message;
    QByteArray m_utf8;
};

// Thrown by a native callback to end the run at once with `message` as its
// error text (already formatted, e.g. an event handler's own run error): the
// script cannot catch it and no finally block runs.
class RunAborted : public std::exception {
public:
    RunAborted(QString message, int line)
        : m_message(std::move(message))
        , m_line(line)
    {
    }
    const QString &message() const { return m_message; }
    int line() const { return m_line; }
    const char *what() const noexcept override { return "script run aborted"; }

private:
    QString m_message;
    int m_line = 0;
};

// The run error of a run its stop poll ended.
inline constexpr const char *RunStoppedMessage = StoppedByUserMessage;

class CallContext {
public:
    virtual ~CallContext() = default;
    virtual int argCount() const = 0;
    virtual Value arg(int index) const = 0;
    // For var and out parameters.
    virtual void setArg(int index, const Value &value) = 0;
    virtual void setResult(const Value &value) = 0;
    // The object a method or property is called on (null for routines).
    virtual ObjectRef self() const = 0;
    template<class T> T *selfAs() const { return static_cast<T *>(self().instance()); }
    // The Execution's host data (Execution::setHostData).
    virtual void *hostData() const = 0;
};

using NativeFn = std::function<void(CallContext &)>;
// Makes the native instance of a script's `TX.Create(...)`; the engine wraps
// it as script-owned.
using ConstructorFn = std::function<void *(CallContext &)>;
using DestructorFn = std::function<void(void *instance)>;

// One imported class: the same table declares it to the compiler and binds
// it for the VM.
class ClassImport {
public:
    ClassImport(QString name, QString ancestor);

    // "constructor Create(AOwner: TComponent)"
    ClassImport &addConstructor(const QString &declaration, ConstructorFn fn);
    // "function FindByName(const AName: string): TProcessParam"
    ClassImport &addMethod(const QString &declaration, NativeFn fn);
    // "property Numero: Integer" or "property Items[Index: Integer]: TProcessParam; default".
    // Without a write callback the property is read-only: assigning it fails
    // to compile. Indexed properties get their indexes as arguments 0..n-1
    // and, on write, the value as the last argument.
    ClassImport &addProperty(const QString &declaration, NativeFn read, NativeFn write = {});
    // "FILE_NOT_OPEN = 'File not Open'": a class-scoped constant.
    ClassImport &addConstant(const QString &declaration);
    // "property OnChange: TNotifyEvent": the write callback receives the
    // script's procedure (or nil) as a Value the host keeps and later calls
    // through Execution::callProcedure while that Execution lives.
    ClassImport &addEvent(const QString &declaration, NativeFn write);
    // Destroys a script-owned instance on Free (and on Destroy).
    ClassImport &setDestructor(DestructorFn fn);

    const QString &name() const { return m_name; }
    const QString &ancestorName() const { return m_ancestor; }
    const ClassImport *ancestor() const { return m_ancestorPtr; }
    bool inheritsFrom(const ClassImport *other) const;

    struct Member {
        enum class Kind { Constructor, Method, Property, Constant, Event } kind;
        QString declaration;
        NativeFn fn;
        NativeFn write;
        ConstructorFn ctor;
    };
    const std::vector<Member> &members() const { return m_members; }
    const DestructorFn &destructor() const;

private:
    friend class Environment;
    QString m_name;
    QString m_ancestor;
    const ClassImport *m_ancestorPtr = nullptr;
    std::vector<Member> m_members;
    DestructorFn m_destructor;
};

// The import table: classes, types, constants, routines and global variables
// every script compiled against it sees (the implicit unit SYSTEM). The
// engine's own routines (string, conversion, math, ordinal, date) and the
// classes TObject and Exception are already in a new Environment; a host
// routine with the same name replaces the built-in one.
class Environment {
public:
    Environment();
    ~Environment();
    Environment(const Environment &) = delete;
    Environment &operator=(const Environment &) = delete;

    // Classes are declared in order; an ancestor must come first.
    ClassImport &addClass(const QString &name, const QString &ancestor);
    const ClassImport *findClass(const QString &name) const;
    // A class already declared, to add members of another group to (null when unknown).
    ClassImport *extendClass(const QString &name);
    // "TTextFileMode = (fmInput, fmOutput, fmAppend)"
    void addType(const QString &declaration);
    // "FILE_NOT_OPEN = 'File not Open'" or "NaN: Extended" with a value.
    void addConstant(const QString &declaration);
    void addConstant(const QString &declaration, const Value &value);
    // "function QuotedStr(const S: string): string;"
    void addRoutine(const QString &declaration, NativeFn fn);
    // "DataSet: TDataSet": a global every script sees; nil/empty until the
    // host sets it with Execution::setGlobal.
    void addVariable(const QString &declaration);

    struct Private;
    Private *d() const { return m_d.get(); }

private:
    std::unique_ptr<Private> m_d;
};

struct CompileOptions {
    // Symbols defined before the script's own {$DEFINE}s.
    QStringList defines;
};

struct CompileResult {
    bool ok = false;
    // "[Error] (L:C): ...", "[Aviso] (L:C): ...", "[Sugerencia] (L:C): ..." in
    // the compiler's order; line and column of the script as written.
    QStringList messages;
    // 1-based character offset of the first error in the script text; 0 when none.
    int errorPos = 0;
    // Set only when ok.
    std::shared_ptr<const CompiledScript> code;
};

// Preprocesses and compiles. Never throws; preprocessor errors are compile errors.
CompileResult compile(
    std::shared_ptr<const Environment> env, const QString &source, const CompileOptions &options = {});

// One run of compiled code. Globals start empty (nil, 0, '') on each run.
class Execution {
public:
    explicit Execution(std::shared_ptr<const CompiledScript> code);
    ~Execution();
    Execution(const Execution &) = delete;
    Execution &operator=(const Execution &) = delete;

    // WriteLn / Write of the script; without them output is dropped.
    void setOutput(std::function<void(const QString &)> writeLn, std::function<void(const QString &)> write = {});
    void setHostData(void *data);
    // Sets a global declared by Environment::addVariable or the script; false when unknown.
    bool setGlobal(const QString &name, const Value &value);
    Value global(const QString &name) const;
    // Deepest call nesting before a run error (runaway recursion).
    void setMaxCallDepth(int depth);
    // Asked every few hundred backward jumps and calls while the code runs;
    // true ends the run at once with the run error RunStoppedMessage at the
    // current line, which the script cannot catch. Unset, the code runs
    // without the checks.
    void setStopPoll(std::function<bool()> poll);

    // Runs the main block. Never throws; false on an unhandled exception.
    bool run();
    // Calls a script procedure handed to an event's write callback; false
    // (errorMessage set) when it ends with an unhandled exception.
    bool callProcedure(const Value &procedure, const std::vector<Value> &args);
    // The same, writing back what the procedure left in its var and out
    // parameters (an event's `var Key: Char`, `var CanClose: Boolean`).
    bool callProcedureVar(const Value &procedure, std::vector<Value> &args);
    // Ends the run at the next return from a native call with this error
    // text (a failed handler's own); handlers no longer run after it.
    void abortRun(const QString &message, int line);
    bool isAborting() const;
    // Ends the run as a stop poll answering true does, at the return of the
    // native call under way, also when that call fails: for a native whose
    // work the user's stop interrupted (a statement cancelled).
    void stopRun();
    // Whether `procedure` is a script procedure this code can call.
    bool isProcedure(const Value &procedure) const;
    // "[Error de ejecución] (L:C): " + message of the failed run.
    QString errorMessage() const;
    int errorLine() const;

    struct Private;

private:
    std::unique_ptr<Private> m_d;
};

} // namespace talvo::script
