// The virtual machine: runs the bytecode of ScriptCompiler.cpp.

#include <cmath>
#include <limits>

#include "customisation/script/ScriptInternal.h"
#include "platform/core/Convert.h"
#include "platform/core/MessageError.h"

namespace talvo::script {

namespace {

// Executes compiled script instructions on a stack of Value cells, and lets host code start a
// script, call its routines and read or set its globals. Execution::run and callProcedureVar
// prepare the stack and frames, then runFrom enters loopWith, which decodes instructions until the
// run ends or something throws. runFrom turns C++ exceptions into script exceptions, and unwind
// either moves pc to a script handler or records the final error text. Natives called from the
// loop may re-enter through callProcedureVar, so nested runs share one stack, one handler list and
// the abort and stop flags. The registers pc, sp and bp must be written back to Private before
// anything that can throw or re-enter.
constexpr int StackSize = 1 << 16;

// Thrown inside the loop when the script raises; the exception object is in
// Execution::Private::m_raised.
struct RaiseSignal { };
// A native or the VM asks to leave the loop (end of a nested call).
struct ReturnSignal { };

// Script integers wrap around on overflow. The sum is done in unsigned arithmetic because signed
// overflow is undefined in C++, so INT64_MAX + 1 gives INT64_MIN.
inline std::int64_t wrapAdd(std::int64_t a, std::int64_t b)
{
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) + static_cast<std::uint64_t>(b));
}
inline std::int64_t wrapSub(std::int64_t a, std::int64_t b)
{
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) - static_cast<std::uint64_t>(b));
}
inline std::int64_t wrapMul(std::int64_t a, std::int64_t b)
{
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) * static_cast<std::uint64_t>(b));
}

// Narrows v to an integer type of the given width, wrapping as that type would. 200 cut to 8
// signed bits keeps 0xC8, whose top bit is set, so the upper bits are filled with ones and the
// result is -56; unsigned, it stays 200.
inline std::int64_t truncBits(std::int64_t v, int bits, bool isSigned)
{
    // A shift by 64 is undefined in C++, so full width is handled before the mask is built.
    if (bits >= 64)
        return v;
    const std::uint64_t mask = (std::uint64_t(1) << bits) - 1;
    std::uint64_t u = static_cast<std::uint64_t>(v) & mask;
    if (isSigned && (u >> (bits - 1)))
        u |= ~mask;
    return static_cast<std::int64_t>(u);
}

// Applies a Rel code to two operands. Three-way results use it too: OP_CMP_S passes the outcome of
// compare() with 0 as b, so "less" becomes c < 0.
template<class T> inline bool relation(int rel, const T &a, const T &b)
{
    switch (rel) {
    case RelEq:
        return a == b;
    case RelNe:
        return a != b;
    case RelLt:
        return a < b;
    case RelLe:
        return a <= b;
    case RelGt:
        return a > b;
    default:
        return a >= b;
    }
}

// Writes just the kind and m_i, leaving any string or object the cell holds. Use it directly on
// cells that held plain numbers; the string, object and set opcodes fill a fresh Value and assign
// that, which drops the old payload.
inline void setBool(Value &v, bool b)
{
    v.m_kind = Value::Kind::Bool;
    v.m_i = b;
}

// Bool counts as a number here, while Char does not, so cmpVariants compares a Char as text.
bool isNumericKind(Value::Kind k)
{
    return k == Value::Kind::Int || k == Value::Kind::Float || k == Value::Kind::Currency || k == Value::Kind::DateTime
        || k == Value::Kind::Bool;
}

} // namespace

// State of one execution. The stack is a fixed array and globals keeps its size once the
// constructor has filled it, so raw pointers to their cells, such as those made by OP_ADDR_LOCAL
// and OP_ADDR_GLOBAL, are not moved by a reallocation.
struct Execution::Private {
    std::shared_ptr<const CompiledScript> code;
    const Environment::Private *env = nullptr;
    std::vector<Value> globals;
    std::unique_ptr<Value[]> stack;
    // One active routine. bp is its first parameter cell and retPc the instruction to resume in
    // the caller. The bottom frame stands for the main program and has routine -1, which is how
    // OP_RET recognises it.
    struct Frame {
        int retPc;
        Value *bp;
        int routine;
    };
    // Snapshot taken when a try block is entered. unwind cuts the stack and the three lists back
    // to these depths, so whatever was pushed inside the block is gone when the handler at pc
    // starts.
    struct Handler {
        bool isFinally;
        int pc;
        Value *sp;
        size_t frames;
        size_t conts;
        size_t excs;
    };
    // What to do when a finally block ends. OP_PUSH_CONT records a jump or a fall through, unwind
    // records a pending exception with reraise set, and OP_END_FINALLY takes the entry off and
    // acts on it.
    struct Cont {
        int target; // -1 fall through
        bool reraise = false;
        Value exc;
        int excPc = 0;
    };
    // An exception now being handled by an except block. It is a list because a handler can itself
    // contain a try block that catches another one.
    struct Exc {
        Value obj;
        int pc;
    };
    std::vector<Frame> frames;
    std::vector<Handler> handlers;
    std::vector<Cont> conts;
    std::vector<Exc> excs;
    std::function<void(const QString &)> writeLn, write;
    void *hostData = nullptr;
    int maxDepth = 2000;
    // The registers as seen outside the loop, which works on local copies. sp points at the next
    // free cell, so the top value is sp[-1].
    int pc = 0;
    Value *sp = nullptr;
    Value *bp = nullptr;
    // The exception in flight between its throw and unwind. raisedPc keeps the place where it was
    // first raised, so the reported position survives finally blocks and re-raising.
    Value raised;
    int raisedPc = 0;
    QString error;
    int errorLine = 0;
    bool aborting = false;
    QString abortMessage;
    int abortLine = 0;
    bool stopping = false; // stopRun: the native under way was stopped
    int stopFrames = 0; // nested calls: leave the loop when frames drop to this
    // Asked every kPollInterval backward jumps and calls; unset, the loop
    // runs its variant without the checks.
    std::function<bool()> stopPoll;
    int pollBudget = kPollInterval;
    static constexpr int kPollInterval = 256;

    // The variant is picked on entry, so a poll installed while the loop runs takes effect the
    // next time loop() is entered.
    void loop() { stopPoll ? loopWith<true>() : loopWith<false>(); }
    template<bool Poll> void loopWith();
    void pollStop();
    [[noreturn]] void endStopped();
    bool unwind(size_t handlerFloor);
    void makeException(const QString &className, const QString &message);
    // Throws a C++ exception that runFrom converts into a script exception, which the script can
    // catch. An empty class name selects the base exception class. Inside the loop, SYNC_OUT must
    // come first, as makeException takes the position from pc.
    [[noreturn]] void fail(const QString &cls, const QString &message) { throw ScriptException(cls, message); }
    // The box outlives the object it wraps, so its freed flag can still be read through any
    // remaining script variable after OP_FREE has run.
    void checkObject(const Value &v)
    {
        if (v.m_kind != Value::Kind::Object || !v.m_obj)
            fail(u"EAccessViolation"_qs, u"Acceso a un objeto no asignado (nil)"_qs);
        if (static_cast<ObjectBox *>(v.m_obj.get())->freed)
            fail(u"EAccessViolation"_qs, u"Acceso a un objeto ya liberado"_qs);
    }
    void call(int routine);
    void callNative(int index, int argc);
    bool runFrom(int entryPc, size_t handlerFloor);
    void setError(const QString &message, int atPc);
    static void releaseException(const Value &exc);
};

// An exception object the script made dies when its handler ends, or when
// nothing handles it, as the run ends with its message.
void Execution::Private::releaseException(const Value &exc)
{
    // Needs an object value; a cell without m_obj is left alone. Host-owned objects and those
    // already freed are skipped too, so calling this again for the same exception does nothing.
    if (!exc.m_obj)
        return;
    auto *box = static_cast<ObjectBox *>(exc.m_obj.get());
    if (box->ownership != Ownership::Script || box->freed)
        return;
    // The flag is set before the destructor runs, so a script reference used from then on fails in
    // checkObject instead of reaching the dying instance.
    box->freed = true;
    // With keep set, the instance is owned by that shared pointer and goes away with the box.
    // Calling the class destructor as well would delete it twice.
    if (!box->keep && box->cls) {
        if (const DestructorFn &d = box->cls->destructor())
            d(box->instance);
    }
}

void Execution::Private::makeException(const QString &className, const QString &message)
{
    // Class names are looked up in lower case. An empty or unknown name falls back to the base
    // class, so a native may raise a name that was not registered and still be caught as a plain
    // exception.
    const ClassImport *cls
        = env->classByName.value(className.isEmpty() ? u"exception"_qs : className.toLower(), nullptr);
    if (!cls)
        cls = env->classByName.value(u"exception"_qs);
    // For exceptions made here the instance is the message string itself, held alive by keep.
    // unwind relies on this layout when it reads the text back through instance.
    auto msg = std::make_shared<QString>(message);
    Value v = Value::object(msg.get(), cls, Ownership::Script);
    static_cast<ObjectBox *>(v.m_obj.get())->keep = msg;
    raised = v;
    // pc is the failing instruction only if the loop wrote its registers back before the throw.
    raisedPc = pc;
}

void Execution::Private::setError(const QString &message, int atPc)
{
    int line = 1, col = 1;
    // An index outside the position table gives offset 0 and is reported as 1:1.
    const int pos = (atPc >= 0 && atPc < static_cast<int>(code->pos.size())) ? code->pos[atPc] : 0;
    const QString &src = code->source;
    for (int i = 0; i < pos && i < src.size(); ++i) {
        if (src[i] == u'\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
    errorLine = line;
    error = u"[Error de ejecución] ("_qs + QString::number(line) + u":"_qs + QString::number(col) + u"): "_qs + message;
}

// Hands the raised exception to the innermost handler and returns true with pc set there, or
// returns false with the error recorded. Handlers below handlerFloor belong to an outer run with a
// native in between, so a nested call must not jump into them.
bool Execution::Private::unwind(size_t handlerFloor)
{
    if (handlers.size() <= handlerFloor) {
        QString message;
        if (raised.m_kind == Value::Kind::Object && raised.m_obj) {
            auto *box = static_cast<ObjectBox *>(raised.m_obj.get());
            const ClassImport *exc = env->classByName.value(u"exception"_qs);
            // Classes that inherit from the base exception must have a QString as their instance,
            // since it is read as one here. Others give their kept text, or failing that their
            // class name.
            if (box->cls && exc && box->cls->inheritsFrom(exc) && box->instance)
                message = *static_cast<QString *>(box->instance);
            else if (box->keep)
                message = *static_cast<QString *>(box->keep.get());
            else
                message = u"Excepción de la clase "_qs + (box->cls ? box->cls->name() : u"?"_qs);
        }
        // The message was copied out above, so the exception object can now be released. The other
        // order would read the text from a destroyed instance.
        setError(message, raisedPc);
        releaseException(raised);
        raised = Value();
        return false;
    }
    // The handler is removed before its code runs. An exception raised inside the handler
    // therefore goes to the next outer one instead of back into itself.
    const Handler h = handlers.back();
    handlers.pop_back();
    frames.resize(h.frames);
    bp = frames.back().bp;
    // Cells above the handler's level are emptied, not just skipped, so strings and objects from
    // the interrupted expressions are let go.
    for (Value *p = h.sp; p < sp; ++p)
        *p = Value();
    sp = h.sp;
    conts.resize(h.conts);
    excs.resize(h.excs);
    // A finally block runs with the exception parked in a Cont and raises it again at its end. An
    // except block gets it on excs, where OP_EXC_OBJ and OP_EXC_IS look.
    if (h.isFinally) {
        Cont c;
        c.target = -1;
        c.reraise = true;
        c.exc = raised;
        c.excPc = raisedPc;
        conts.push_back(c);
    } else {
        excs.push_back({raised, raisedPc});
    }
    pc = h.pc;
    return true;
}

// Enters a script routine whose arguments are already on the stack. With sp at 10, two parameters
// and three locals, bp becomes 8, the locals fill 10 to 12 and sp ends at 13. OP_RET undoes this.
void Execution::Private::call(int routine)
{
    const Routine &r = code->routines[routine];
    // The loop pushes operands without checking the limit, so 4096 cells beyond the locals are
    // kept in reserve here. The main frame counts towards maxDepth: with 2000, up to 1999 calls
    // can be nested.
    if (static_cast<int>(frames.size()) >= maxDepth || sp + r.localInit.size() + 4096 >= stack.get() + StackSize)
        fail(u"EStackOverflow"_qs, u"Desbordamiento de pila: demasiadas llamadas anidadas"_qs);
    Value *newBp = sp - r.nParams;
    // Arrays held by value are cloned so that each call gets its own cells. A plain copy would
    // share them with the initial value in the compiled script, and writes would show up in later
    // calls.
    for (const Value &v : r.localInit)
        *sp++ = (v.m_kind == Value::Kind::Internal && v.m_sub == IkValArray) ? cloneValue(v) : v;
    // pc still points at the call instruction, hence + 1 for the place to resume.
    frames.push_back({pc + 1, newBp, routine});
    bp = newBp;
    pc = r.entry;
}

// Natives read arguments through this, so a var parameter yields the value it refers to. An index
// out of range gives an empty Value, which lets a native probe for optional arguments.
Value VmContext::arg(int index) const
{
    if (index < 0 || index >= argc)
        return Value();
    const Value &v = args[index];
    return isRef(v) ? *refTarget(v) : v;
}

// Writes back to a var or out argument. A call for an argument passed by value, or for an index
// out of range, is ignored.
void VmContext::setArg(int index, const Value &value)
{
    if (index < 0 || index >= argc || !isRef(args[index]))
        return;
    // The value is converted to the declared type, since the script's variable is used afterwards
    // with opcodes chosen for that type. Arguments beyond the declared ones are stored as given.
    const Type *t
        = entry && index < static_cast<int>(entry->sig.params.size()) ? entry->sig.params[index].type : nullptr;
    *refTarget(args[index]) = t ? coerceTo(value, t) : value;
}

ObjectRef VmContext::self() const
{
    return selfValue.toObject();
}
void *VmContext::hostData() const
{
    return exec->hostData;
}

// Without a write function, partial text goes to writeLn so that it isn't lost, though each piece
// then arrives in a call of its own. A full line with no writeLn is dropped.
void vmWrite(Execution::Private *exec, const QString &text, bool newLine)
{
    if (newLine) {
        if (exec->writeLn)
            exec->writeLn(text);
    } else if (exec->write) {
        exec->write(text);
    } else if (exec->writeLn) {
        exec->writeLn(text);
    }
}

// Runs a native on the top argc cells, then replaces them with its result, if it has one. The
// native may call back into the script through callProcedureVar, which builds on sp and restores
// it, so args stays valid meanwhile.
void Execution::Private::callNative(int index, int argc)
{
    const NativeEntry &ne = env->natives[index];
    VmContext ctx;
    ctx.exec = this;
    ctx.entry = &ne;
    Value *args = sp - argc;
    // For a method the object is the first cell pushed. It is checked and split off, so the
    // native's own arguments start at index 0.
    if (ne.cls) {
        checkObject(args[0]);
        ctx.selfValue = args[0];
        ctx.args = args + 1;
        ctx.argc = argc - 1;
    } else {
        ctx.args = args;
        ctx.argc = argc;
    }
    // Some external routines are registered only to fail with a stored text. The script gets that
    // as an ordinary exception when it calls one, not before.
    if (ne.isFailingExternal)
        fail(QString(), ne.failText);
    try {
        ne.fn(ctx);
    } catch (...) {
        // What the stop interrupted fails; the run ends as stopped, not
        // with that failure, which the script could catch.
        if (stopping)
            endStopped();
        throw;
    }
    // The same test is needed after a normal return, because a stopped native need not throw.
    if (stopping)
        endStopped();
    // A handler the native let run (a modal window's loop) failed: the run ends here.
    if (aborting)
        throw RunAborted(abortMessage, abortLine);
    // ctx.args points into these cells, so they are emptied only once the native is done. The
    // result is held apart in ctx.
    for (Value *p = args; p < sp; ++p)
        *p = Value();
    sp = args;
    // A Variant result keeps the kind the native gave it; other types are converted, since the
    // next opcodes read the cell's fields without looking at its kind.
    if (ne.sig.result)
        *sp++ = ne.sig.result->kind == TK::Variant ? std::move(ctx.result) : coerceTo(ctx.result, ne.sig.result);
}

// Compares two variants that are not Null and returns a negative, zero or positive number. A
// number against a string compares as numbers, so 10 is above "9", but two strings compare as
// text, so "10" is below "9".
static int cmpVariants(const Value &a, const Value &b)
{
    if (isNumericKind(a.m_kind) && isNumericKind(b.m_kind)) {
        // Two integers are compared as such, since a double can't tell apart all integers beyond
        // 2^53.
        if (a.m_kind == Value::Kind::Int && b.m_kind == Value::Kind::Int)
            return a.m_i < b.m_i ? -1 : a.m_i > b.m_i ? 1 : 0;
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : x > y ? 1 : 0;
    }
    if (isNumericKind(a.m_kind) && b.m_kind == Value::Kind::String) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : x > y ? 1 : 0;
    }
    if (isNumericKind(b.m_kind) && a.m_kind == Value::Kind::String) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : x > y ? 1 : 0;
    }
    return a.toString().compare(b.toString());
}

// Binary operators on variants, chosen by a character: d and m are integer division and remainder,
// a, o and x are and, or and xor, l and r are shifts. The order of the tests sets the result type:
// Null wins over the rest, then text, booleans, integers, Currency and finally double.
static Value variantOp(int op, const Value &a, const Value &b)
{
    if (a.isNull() || b.isNull())
        return Value::null();
    // Joining needs text on both sides. A string plus an Int isn't joined but goes on to the
    // arithmetic below.
    if (op == '+' && (a.m_kind == Value::Kind::String || a.m_kind == Value::Kind::Char)
        && (b.m_kind == Value::Kind::String || b.m_kind == Value::Kind::Char))
        return Value(a.toString() + b.toString());
    const bool ints
        = (a.m_kind == Value::Kind::Int || a.m_kind == Value::Kind::Bool || a.m_kind == Value::Kind::Unassigned)
        && (b.m_kind == Value::Kind::Int || b.m_kind == Value::Kind::Bool || b.m_kind == Value::Kind::Unassigned);
    // Two booleans stay Bool. As soon as one side is something else, the same operators work bit
    // by bit on integers.
    if (a.m_kind == Value::Kind::Bool && b.m_kind == Value::Kind::Bool && (op == 'a' || op == 'o' || op == 'x')) {
        const bool x = a.m_i, y = b.m_i;
        return Value(op == 'a' ? (x && y) : op == 'o' ? (x || y) : (x != y));
    }
    // Division, bit and shift operators convert both sides to integers whatever their kind. For +,
    // - and * that is done just when both sides already count as integers, so 1.5 + 1 is left to
    // the double path.
    if (op == 'd' || op == 'm' || op == 'a' || op == 'o' || op == 'x' || op == 'l' || op == 'r'
        || (ints && (op == '+' || op == '-' || op == '*'))) {
        const std::int64_t x = a.toInt(), y = b.toInt();
        switch (op) {
        case '+':
            return Value(wrapAdd(x, y));
        case '-':
            return Value(wrapSub(x, y));
        case '*':
            return Value(wrapMul(x, y));
        case 'd':
            if (y == 0)
                throw ScriptException(u"EDivByZero"_qs, u"División por cero"_qs);
            // INT64_MIN / -1 does not fit and is undefined in C++, so a divisor of -1 is done as a
            // wrapping negation. The remainder for -1 is 0 without dividing.
            return Value(y == -1 ? wrapSub(0, x) : x / y);
        case 'm':
            if (y == 0)
                throw ScriptException(u"EDivByZero"_qs, u"División por cero"_qs);
            return Value(y == -1 ? std::int64_t(0) : x % y);
        case 'a':
            return Value(x & y);
        case 'o':
            return Value(x | y);
        case 'x':
            return Value(x ^ y);
        case 'l':
            // The count is taken modulo 64, as a larger shift is undefined in C++: shifting by 65
            // shifts by 1. The right shift below works on unsigned bits, so it fills with zeros
            // even for negative numbers.
            return Value(static_cast<std::int64_t>(static_cast<std::uint64_t>(x) << (y & 63)));
        default:
            return Value(static_cast<std::int64_t>(static_cast<std::uint64_t>(x) >> (y & 63)));
        }
    }
    // Sums of two Currency values stay exact on the raw integers. Products, quotients and sums
    // with another kind go through double.
    if (a.m_kind == Value::Kind::Currency && b.m_kind == Value::Kind::Currency && (op == '+' || op == '-')) {
        return Value(op == '+' ? Currency::fromRaw(a.m_i) + Currency::fromRaw(b.m_i)
                               : Currency::fromRaw(a.m_i) - Currency::fromRaw(b.m_i));
    }
    const double x = a.toDouble(), y = b.toDouble();
    switch (op) {
    case '+':
        return Value(x + y);
    case '-':
        return Value(x - y);
    case '*':
        return Value(x * y);
    default:
        return Value(x / y);
    }
}

// Called when the budget is used up. It is refilled before asking, so a poll that answers no is
// not asked again until another kPollInterval counted jumps or calls.
void Execution::Private::pollStop()
{
    pollBudget = kPollInterval;
    if (!stopPoll())
        return;
    endStopped();
}

// Ends the run from the current instruction with the stop message. RunAborted makes runFrom return
// without calling unwind, so the script can't catch it and its finally blocks don't run.
void Execution::Private::endStopped()
{
    setError(QString::fromUtf8(RunStoppedMessage), pc);
    throw RunAborted(error, errorLine);
}

// The instruction loop. Registers live in local variables, so each case must use SYNC_OUT before
// code that throws or reads the members, and SYNC_IN after code that changes them. A case that
// ends in break moves to the next instruction, while one that sets pcL itself must use continue to
// skip the increment at the bottom.
template<bool Poll> void Execution::Private::loopWith()
{
    const Instr *code0 = code->code.data();
    const Value *consts = code->consts.data();
    Value *globalsP = globals.data();
    int pcL = pc;
    Value *spL = sp;
    Value *bpL = bp;
#define SYNC_OUT()                                                                                                     \
    do {                                                                                                               \
        pc = pcL;                                                                                                      \
        sp = spL;                                                                                                      \
        bp = bpL;                                                                                                      \
    } while (0)
#define SYNC_IN()                                                                                                      \
    do {                                                                                                               \
        pcL = pc;                                                                                                      \
        spL = sp;                                                                                                      \
        bpL = bp;                                                                                                      \
    } while (0)
    // A loop's back edge: every so often, ask whether the run is to stop.
#define POLL_BACKWARD(target)                                                                                          \
    do {                                                                                                               \
        if constexpr (Poll) {                                                                                          \
            if ((target) <= pcL && --pollBudget <= 0) {                                                                \
                SYNC_OUT();                                                                                            \
                pollStop();                                                                                            \
            }                                                                                                          \
        }                                                                                                              \
    } while (0)
    try {
        for (;;) {
            const Instr &in = code0[pcL];
            switch (in.op) {
            case OP_NOP:
                break;
            case OP_PUSH_CONST:
                *spL++ = consts[in.a];
                break;
            // Sets two fields instead of assigning a whole Value. This depends on the opcodes that
            // pop strings or objects emptying or moving out the cell, as otherwise the old payload
            // would stay alive under the integer.
            case OP_PUSH_INT: {
                Value &v = *spL++;
                v.m_kind = Value::Kind::Int;
                v.m_i = in.a;
                break;
            }
            case OP_POP:
                *--spL = Value();
                break;
            case OP_DUP:
                *spL = spL[-1];
                ++spL;
                break;
            case OP_LOAD_LOCAL:
                *spL++ = bpL[in.a];
                break;
            case OP_STORE_LOCAL:
                bpL[in.a] = std::move(*--spL);
                break;
            case OP_LOAD_GLOBAL:
                *spL++ = globalsP[in.a];
                break;
            case OP_STORE_GLOBAL:
                globalsP[in.a] = std::move(*--spL);
                break;
            // The local cell holds a reference, as a var parameter does, and the load follows it
            // to the caller's variable.
            case OP_LOAD_LREF:
                *spL++ = *refTarget(bpL[in.a]);
                break;
            case OP_STORE_LREF:
                *refTarget(bpL[in.a]) = std::move(*--spL);
                break;
            // The reference is a bare pointer into the stack, so it is good for as long as the
            // routine's frame exists.
            case OP_ADDR_LOCAL:
                *spL++ = makeRef(&bpL[in.a]);
                break;
            case OP_ADDR_GLOBAL:
                *spL++ = makeRef(&globalsP[in.a]);
                break;
            case OP_LOAD_REF: {
                Value *t = refTarget(spL[-1]);
                spL[-1] = *t;
                break;
            }
            // Stack is reference, then value. The reference is emptied after the store because it
            // can be what keeps the target array alive.
            case OP_STORE_REF: {
                Value v = std::move(*--spL);
                Value *t = refTarget(spL[-1]);
                *t = std::move(v);
                *--spL = Value();
                break;
            }
            // Replaces an array reference and an index with a reference to the element. in.a is
            // the lower bound: for an array starting at 5, index 7 becomes position 2. An array
            // without storage fails like an index out of range.
            case OP_INDEX_ADDR: {
                const std::int64_t idx = spL[-1].m_i;
                Value *arr = refTarget(spL[-2]);
                ValueVec *vec = vecOf(*arr);
                const std::int64_t i = idx - in.a;
                if (!vec || i < 0 || i >= static_cast<std::int64_t>(vec->size())) {
                    SYNC_OUT();
                    fail(u"ERangeError"_qs, u"Índice fuera de rango ("_qs + QString::number(idx) + u")"_qs);
                }
                --spL;
                // the reference keeps the array alive: a SetLength while a var
                // parameter points into it must not leave it dangling
                Value r = makeRef(&(*vec)[static_cast<size_t>(i)]);
                r.m_obj = arr->m_obj;
                spL[-1] = std::move(r);
                break;
            }
            // in.a is the field's position, fixed in the bytecode and used without a range check.
            // The record's storage is held through m_obj for the same reason as in OP_INDEX_ADDR.
            case OP_FIELD_ADDR: {
                Value *rec = refTarget(spL[-1]);
                Value r = makeRef(&(*vecOf(*rec))[static_cast<size_t>(in.a)]);
                r.m_obj = rec->m_obj;
                spL[-1] = std::move(r);
                break;
            }
            // Stack is string reference, index, character. Strings count from 1, so valid indexes
            // run from 1 to the length, and an empty string has none.
            case OP_STR_SETCHAR: {
                const QChar c(static_cast<char16_t>(spL[-1].m_i));
                const std::int64_t idx = spL[-2].m_i;
                Value *s = refTarget(spL[-3]);
                if (idx < 1 || idx > s->m_s.size()) {
                    SYNC_OUT();
                    fail(u"ERangeError"_qs, u"Índice fuera de rango ("_qs + QString::number(idx) + u")"_qs);
                }
                // Three cells go, but just the reference needs clearing; the index and the
                // character hold no storage.
                s->m_s[static_cast<qsizetype>(idx - 1)] = c;
                spL -= 3;
                spL[0] = Value();
                break;
            }
            case OP_INDEX: {
                const std::int64_t idx = spL[-1].m_i;
                const ValueVec *vec = vecOf(spL[-2]);
                const std::int64_t i = idx - in.a;
                if (!vec || i < 0 || i >= static_cast<std::int64_t>(vec->size())) {
                    SYNC_OUT();
                    fail(u"ERangeError"_qs, u"Índice fuera de rango ("_qs + QString::number(idx) + u")"_qs);
                }
                // The element is copied out before its cell is overwritten, since that cell may
                // hold the last reference to the array.
                Value e = (*vec)[static_cast<size_t>(i)];
                --spL;
                spL[-1] = std::move(e);
                break;
            }
            // Reads an element straight from a variable, without first pushing the array. in.a is
            // the variable and in.b the lower bound, unlike OP_INDEX, where the bound is in in.a.
            case OP_INDEX_LOCAL:
            case OP_INDEX_GLOBAL: {
                const std::int64_t idx = spL[-1].m_i;
                const ValueVec *vec = vecOf(in.op == OP_INDEX_LOCAL ? bpL[in.a] : globalsP[in.a]);
                const std::int64_t i = idx - in.b;
                if (!vec || i < 0 || i >= static_cast<std::int64_t>(vec->size())) {
                    SYNC_OUT();
                    fail(u"ERangeError"_qs, u"Índice fuera de rango ("_qs + QString::number(idx) + u")"_qs);
                }
                spL[-1] = (*vec)[static_cast<size_t>(i)];
                break;
            }
            // Stack is index, then value. The value is moved into the element, and its cell is
            // then reset so that nothing lingers above the stack top.
            case OP_STORE_INDEX_LOCAL:
            case OP_STORE_INDEX_GLOBAL: {
                const std::int64_t idx = spL[-2].m_i;
                ValueVec *vec = vecOf(in.op == OP_STORE_INDEX_LOCAL ? bpL[in.a] : globalsP[in.a]);
                const std::int64_t i = idx - in.b;
                if (!vec || i < 0 || i >= static_cast<std::int64_t>(vec->size())) {
                    SYNC_OUT();
                    fail(u"ERangeError"_qs, u"Índice fuera de rango ("_qs + QString::number(idx) + u")"_qs);
                }
                (*vec)[static_cast<size_t>(i)] = std::move(spL[-1]);
                spL[-1] = Value();
                spL -= 2;
                break;
            }
            case OP_FIELD: {
                Value e = (*vecOf(spL[-1]))[static_cast<size_t>(in.a)];
                spL[-1] = std::move(e);
                break;
            }
            // The character is read before its cell is replaced, as s refers to the string inside
            // that same cell.
            case OP_STR_INDEX: {
                const std::int64_t idx = spL[-1].m_i;
                const QString &s = spL[-2].m_s;
                if (idx < 1 || idx > s.size()) {
                    SYNC_OUT();
                    fail(u"ERangeError"_qs, u"Índice fuera de rango ("_qs + QString::number(idx) + u")"_qs);
                }
                const char16_t c = s[static_cast<qsizetype>(idx - 1)].unicode();
                --spL;
                spL[-1] = Value::character(QChar(c));
                break;
            }
            // Gives arrays and records value behaviour: after a clone, changing one copy doesn't
            // change the other.
            case OP_CLONE:
                spL[-1] = cloneValue(spL[-1]);
                break;
            // in.a is the width in bits and in.b tells whether the type is signed.
            case OP_TRUNC:
                spL[-1].m_i = truncBits(spL[-1].m_i, in.a, in.b != 0);
                break;
            case OP_CHECK_RANGE:
                break;
            case OP_INC_LOCAL:
                bpL[in.a].m_i = wrapAdd(bpL[in.a].m_i, in.b);
                break;
            case OP_INC_GLOBAL:
                globalsP[in.a].m_i = wrapAdd(globalsP[in.a].m_i, in.b);
                break;
            case OP_ADD_I:
                --spL;
                spL[-1].m_i = wrapAdd(spL[-1].m_i, spL[0].m_i);
                spL[-1].m_kind = Value::Kind::Int;
                break;
            case OP_SUB_I:
                --spL;
                spL[-1].m_i = wrapSub(spL[-1].m_i, spL[0].m_i);
                spL[-1].m_kind = Value::Kind::Int;
                break;
            case OP_MUL_I:
                --spL;
                spL[-1].m_i = wrapMul(spL[-1].m_i, spL[0].m_i);
                break;
            // Division truncates toward zero and the remainder takes the sign of the left side, as
            // in C++: -7 gives -3 and -1 when divided by 2. A divisor of -1 is handled apart
            // because INT64_MIN / -1 can trap.
            case OP_DIV_I:
            case OP_MOD_I: {
                --spL;
                const std::int64_t b = spL[0].m_i, a = spL[-1].m_i;
                if (b == 0) {
                    SYNC_OUT();
                    fail(u"EDivByZero"_qs, u"División por cero"_qs);
                }
                if (in.op == OP_DIV_I)
                    spL[-1].m_i = b == -1 ? wrapSub(0, a) : a / b;
                else
                    spL[-1].m_i = b == -1 ? 0 : a % b;
                break;
            }
            case OP_NEG_I:
                spL[-1].m_i = wrapSub(0, spL[-1].m_i);
                spL[-1].m_kind = Value::Kind::Int;
                break;
            case OP_AND_I:
                --spL;
                spL[-1].m_i &= spL[0].m_i;
                break;
            case OP_OR_I:
                --spL;
                spL[-1].m_i |= spL[0].m_i;
                break;
            case OP_XOR_I:
                --spL;
                spL[-1].m_i ^= spL[0].m_i;
                break;
            case OP_NOT_I:
                spL[-1].m_i = ~spL[-1].m_i;
                break;
            // in.a is the operand width and in.b its signedness. The count is masked to the width,
            // so a 32-bit shift by 33 shifts by 1. Right shifts fill with zeros: -8 shifted right
            // by 1 in 32 bits gives 2147483644.
            case OP_SHL:
            case OP_SHR: {
                --spL;
                const std::uint64_t n = static_cast<std::uint64_t>(spL[0].m_i) & (in.a == 32 ? 31 : 63);
                std::uint64_t x = static_cast<std::uint64_t>(spL[-1].m_i);
                if (in.a == 32) {
                    std::uint32_t x32 = static_cast<std::uint32_t>(x);
                    x32 = in.op == OP_SHL ? (x32 << n) : (x32 >> n);
                    // The signed form extends bit 31: 1 shifted left by 31 is -2147483648 when
                    // signed and 2147483648 when not.
                    spL[-1].m_i = in.b ? static_cast<std::int64_t>(static_cast<std::int32_t>(x32))
                                       : static_cast<std::int64_t>(x32);
                } else {
                    spL[-1].m_i = static_cast<std::int64_t>(in.op == OP_SHL ? (x << n) : (x >> n));
                }
                break;
            }
            case OP_NOT_B:
                spL[-1].m_i = !spL[-1].m_i;
                break;
            case OP_XOR_B:
                --spL;
                spL[-1].m_i = (spL[-1].m_i != 0) != (spL[0].m_i != 0);
                break;
            case OP_ADD_F:
                --spL;
                spL[-1].m_d += spL[0].m_d;
                spL[-1].m_kind = Value::Kind::Float;
                break;
            case OP_SUB_F:
                --spL;
                spL[-1].m_d -= spL[0].m_d;
                spL[-1].m_kind = Value::Kind::Float;
                break;
            case OP_MUL_F:
                --spL;
                spL[-1].m_d *= spL[0].m_d;
                spL[-1].m_kind = Value::Kind::Float;
                break;
            case OP_DIV_F:
                --spL;
                // Raises a class of its own, distinct from EDivByZero of the integer operators, so
                // scripts can tell them apart. The test is also true for negative zero.
                if (spL[0].m_d == 0) {
                    SYNC_OUT();
                    fail(u"EZeroDivide"_qs, u"División por cero"_qs);
                }
                spL[-1].m_d /= spL[0].m_d;
                spL[-1].m_kind = Value::Kind::Float;
                break;
            case OP_NEG_F:
                spL[-1].m_d = -spL[-1].m_d;
                spL[-1].m_kind = Value::Kind::Float;
                break;
            case OP_ADD_CUR:
            case OP_SUB_CUR:
            case OP_MUL_CUR: {
                --spL;
                const Currency a = Currency::fromRaw(spL[-1].m_i), b = Currency::fromRaw(spL[0].m_i);
                // The registers are written back before the try because both the arithmetic and
                // the fail() in the catch can leave the loop.
                SYNC_OUT();
                try {
                    Currency r = in.op == OP_ADD_CUR ? a + b
                        : in.op == OP_SUB_CUR        ? a - b
                                                     : a.mulRoundEven(b.toDouble());
                    if (in.op == OP_MUL_CUR) {
                        // Both raw values carry the scale, so the product carries it twice and
                        // must be divided by it once. 128 bits hold any product of two 64-bit
                        // values without overflow.
                        const __int128 p = static_cast<__int128>(a.raw()) * b.raw();
                        __int128 q = p / Currency::Scale;
                        const __int128 rem = p % Currency::Scale;
                        const __int128 twice = (rem < 0 ? -rem : rem) * 2;
                        // Rounds to nearest, with halves going to the even neighbour. A quotient
                        // of 2.5 stays 2, 3.5 becomes 4 and -3.5 becomes -4; the sign of p gives
                        // the direction because q was cut toward zero.
                        if (twice > Currency::Scale || (twice == Currency::Scale && (q % 2 != 0)))
                            q += (p < 0 ? -1 : 1);
                        if (q > INT64_MAX || q < INT64_MIN)
                            throw CurrencyError("overflow");
                        r = Currency::fromRaw(static_cast<std::int64_t>(q));
                    }
                    spL[-1] = Value(r);
                } catch (const CurrencyError &) {
                    fail(u"EOverflow"_qs, u"Desbordamiento en una operación con Currency"_qs);
                }
                break;
            }
            case OP_NEG_CUR:
                spL[-1].m_i = wrapSub(0, spL[-1].m_i);
                break;
            case OP_ADD_S: {
                --spL;
                spL[-1].m_s += spL[0].m_s;
                spL[0] = Value();
                break;
            }
            // Appends directly to the variable behind the reference, so the growing string isn't
            // copied to the stack and back in a loop. The right side may be a single character,
            // which is held in m_i and not in m_s.
            case OP_APPEND_S: {
                Value *t = refTarget(spL[-2]);
                if (spL[-1].m_kind == Value::Kind::Char)
                    t->m_s += QChar(static_cast<char16_t>(spL[-1].m_i));
                else
                    t->m_s += spL[-1].m_s;
                spL[-1] = Value();
                spL[-2] = Value();
                spL -= 2;
                break;
            }
            case OP_CMP_I:
                --spL;
                setBool(spL[-1], relation(in.a, spL[-1].m_i, spL[0].m_i));
                break;
            case OP_CMP_F:
                --spL;
                setBool(spL[-1], relation(in.a, spL[-1].m_d, spL[0].m_d));
                break;
            case OP_CMP_CUR:
                --spL;
                setBool(spL[-1], relation(in.a, spL[-1].m_i, spL[0].m_i));
                break;
            case OP_CMP_S: {
                --spL;
                // A Char operand is made into a one-character string first. The result goes
                // through a fresh Value so that assigning it drops the string in the cell.
                const QString &a = spL[-1].m_kind == Value::Kind::Char
                    ? QString(QChar(static_cast<char16_t>(spL[-1].m_i)))
                    : spL[-1].m_s;
                const int c
                    = a.compare(spL[0].m_kind == Value::Kind::Char ? QString(QChar(static_cast<char16_t>(spL[0].m_i)))
                                                                   : spL[0].m_s);
                spL[0] = Value();
                Value r;
                setBool(r, relation(in.a, c, 0));
                spL[-1] = r;
                break;
            }
            case OP_CMP_O: {
                --spL;
                // Two values are equal if they share a box, if separate boxes refer to the same
                // object, or if neither has a box and m_i matches. The last case covers nil
                // against nil and two procedure values with the same routine index. Any relation
                // other than RelEq gives the opposite.
                const bool eq = spL[-1].m_obj == spL[0].m_obj
                    || (spL[-1].m_kind == Value::Kind::Object && spL[0].m_kind == Value::Kind::Object
                        && spL[-1].toObject() == spL[0].toObject())
                    || (!spL[-1].m_obj && !spL[0].m_obj && spL[-1].m_i == spL[0].m_i);
                spL[0] = Value();
                Value r;
                setBool(r, in.a == RelEq ? eq : !eq);
                spL[-1] = r;
                break;
            }
            case OP_CMP_V: {
                --spL;
                SYNC_OUT();
                bool r;
                // Null equals Null and differs from everything else. Ordering against Null is
                // false in both directions, so neither < nor >= holds.
                if (spL[-1].isNull() || spL[0].isNull()) {
                    const bool both = spL[-1].isNull() && spL[0].isNull();
                    r = in.a == RelEq ? both : in.a == RelNe ? !both : false;
                } else {
                    r = relation(in.a, cmpVariants(spL[-1], spL[0]), 0);
                }
                spL[0] = Value();
                Value b;
                setBool(b, r);
                spL[-1] = b;
                break;
            }
            // For sets, <= asks whether the left is contained in the right: {1,2} <= {1,2,3} holds
            // because nothing of the left remains outside the right. >= is the reverse, and the
            // strict relations give false.
            case OP_CMP_SET: {
                --spL;
                const CharSet &a = *setOf(spL[-1]);
                const CharSet &b = *setOf(spL[0]);
                bool r = false;
                if (in.a == RelEq)
                    r = a == b;
                else if (in.a == RelNe)
                    r = a != b;
                else if (in.a == RelLe)
                    r = (a & ~b).none();
                else if (in.a == RelGe)
                    r = (b & ~a).none();
                Value v;
                setBool(v, r);
                // Cleared after the comparison, since b refers into this cell's set.
                spL[0] = Value();
                spL[-1] = v;
                break;
            }
            case OP_VAR_OP: {
                --spL;
                SYNC_OUT();
                spL[-1] = variantOp(in.a, spL[-1], spL[0]);
                spL[0] = Value();
                break;
            }
            case OP_VAR_NEG: {
                Value &v = spL[-1];
                // Null stays Null under negation, and likewise in OP_VAR_NOT.
                if (v.isNull())
                    break;
                SYNC_OUT();
                if (v.m_kind == Value::Kind::Int)
                    v.m_i = wrapSub(0, v.m_i);
                else
                    v = Value(-v.toDouble());
                break;
            }
            case OP_VAR_NOT: {
                Value &v = spL[-1];
                if (v.isNull())
                    break;
                SYNC_OUT();
                // A Bool is inverted logically; other values are converted to an integer and
                // inverted bit by bit, so 5 gives -6.
                if (v.m_kind == Value::Kind::Bool)
                    v.m_i = !v.m_i;
                else
                    v = Value(~v.toInt());
                break;
            }
            case OP_I2F:
                spL[-1].m_d = static_cast<double>(spL[-1].m_i);
                spL[-1].m_kind = Value::Kind::Float;
                break;
            case OP_I2CUR: {
                const std::int64_t i = spL[-1].m_i;
                // Checked against the limits divided by the scale, before multiplying, as the
                // product itself would overflow.
                if (i > INT64_MAX / Currency::Scale || i < INT64_MIN / Currency::Scale) {
                    SYNC_OUT();
                    fail(u"EOverflow"_qs, u"Desbordamiento en una operación con Currency"_qs);
                }
                spL[-1].m_i = i * Currency::Scale;
                spL[-1].m_kind = Value::Kind::Currency;
                break;
            }
            case OP_F2CUR: {
                const double d = spL[-1].m_d;
                // Written as a negated "less than" so that NaN, for which each comparison is
                // false, is refused as well.
                if (!(std::fabs(d) < 9.2e14)) {
                    SYNC_OUT();
                    fail(u"EOverflow"_qs, u"Desbordamiento en una operación con Currency"_qs);
                }
                spL[-1] = Value(Currency::fromDouble(d));
                break;
            }
            case OP_CUR2F:
                spL[-1].m_d = Currency::fromRaw(spL[-1].m_i).toDouble();
                spL[-1].m_kind = Value::Kind::Float;
                break;
            case OP_C2S:
                spL[-1] = Value(QString(QChar(static_cast<char16_t>(spL[-1].m_i))));
                break;
            // Relabels the number as a date; the stored value doesn't change.
            case OP_TO_DT:
                spL[-1].m_kind = Value::Kind::DateTime;
                break;
            case OP_KIND:
                spL[-1].m_kind = static_cast<Value::Kind>(in.a);
                break;
            // Converts a variant to the static type at in.a. The conversion can throw, hence the
            // write-back first.
            case OP_FROM_VAR:
                SYNC_OUT();
                spL[-1] = coerceTo(spL[-1], code->types[in.a]);
                break;
            case OP_JMP:
                POLL_BACKWARD(in.a);
                pcL = in.a;
                continue;
            // The condition cell is popped without being cleared, as it holds just a number.
            // Polling happens when the jump is taken, because only then can a loop go round again.
            case OP_JZ:
                --spL;
                if (!spL[0].m_i) {
                    POLL_BACKWARD(in.a);
                    pcL = in.a;
                    continue;
                }
                break;
            case OP_JNZ:
                --spL;
                if (spL[0].m_i) {
                    POLL_BACKWARD(in.a);
                    pcL = in.a;
                    continue;
                }
                break;
            // Short-circuit form: when the jump is taken the value stays as the result of the
            // whole expression, otherwise it is popped and the right side is evaluated in its
            // place. These jumps don't count towards the poll budget.
            case OP_JF_KEEP:
                if (!spL[-1].m_i) {
                    pcL = in.a;
                    continue;
                }
                --spL;
                break;
            case OP_JT_KEEP:
                if (spL[-1].m_i) {
                    pcL = in.a;
                    continue;
                }
                --spL;
                break;
            case OP_CALL:
                SYNC_OUT();
                // Calls are counted along with backward jumps, so recursion without a loop can be
                // stopped too.
                if constexpr (Poll) {
                    if (--pollBudget <= 0)
                        pollStop();
                }
                call(in.a);
                SYNC_IN();
                continue;
            case OP_RET: {
                // Copied, not referenced, as the frame is popped before retPc is used.
                const Frame f = frames.back();
                // The main program's frame has no caller; returning from it ends the run.
                if (f.routine < 0) {
                    SYNC_OUT();
                    return;
                }
                const Routine &r = code->routines[f.routine];
                Value result;
                // The result cell lies between bp and sp, so it is moved out before that range is
                // emptied.
                if (r.resultSlot >= 0)
                    result = std::move(bpL[r.resultSlot]);
                for (Value *p = bpL; p < spL; ++p)
                    *p = Value();
                // Dropping to bp removes the arguments as well as the locals. The result, if any,
                // then lands where the first argument was.
                spL = bpL;
                frames.pop_back();
                bpL = frames.back().bp;
                pcL = f.retPc;
                if (r.resultSlot >= 0)
                    *spL++ = std::move(result);
                // A nested call is over when the frame count is back to what callProcedureVar
                // found. In a run started by run() the limit is 0, which the main frame keeps from
                // being reached.
                if (static_cast<int>(frames.size()) == stopFrames) {
                    SYNC_OUT();
                    return;
                }
                continue;
            }
            case OP_CALL_NATIVE:
                SYNC_OUT();
                callNative(in.a, in.b);
                SYNC_IN();
                break;
            // Creates an object through a native constructor. in.b packs two numbers: the low 8
            // bits are the argument count and the rest the class index, so 770 means class 3 with
            // 2 arguments.
            case OP_NEW: {
                SYNC_OUT();
                const NativeEntry &ne = env->natives[in.a];
                const int argc = in.b & 0xff;
                const ClassImport *cls = code->classes[in.b >> 8];
                VmContext ctx;
                ctx.exec = this;
                ctx.entry = &ne;
                ctx.args = spL - argc;
                ctx.argc = argc;
                // A missing constructor and one that returns null are treated alike: the script
                // gets an exception and no object is pushed.
                void *inst = ne.ctor ? ne.ctor(ctx) : nullptr;
                for (Value *p = ctx.args; p < spL; ++p)
                    *p = Value();
                spL = ctx.args;
                if (!inst)
                    fail(QString(), u"No se pudo crear el objeto de la clase "_qs + cls->name());
                *spL++ = Value::object(inst, cls, Ownership::Script);
                break;
            }
            // Freeing nil is allowed and does nothing. Freeing twice raises an exception, and so
            // does freeing an object that belongs to the host, whose lifetime the script may not
            // decide.
            case OP_FREE: {
                Value v = std::move(*--spL);
                if (v.m_kind != Value::Kind::Object || !v.m_obj)
                    break;
                auto *box = static_cast<ObjectBox *>(v.m_obj.get());
                SYNC_OUT();
                if (box->freed)
                    fail(u"EInvalidPointer"_qs, u"El objeto ya se había liberado"_qs);
                if (box->ownership == Ownership::Host)
                    fail(u"EInvalidOperation"_qs,
                        u"No se puede liberar un objeto de la clase "_qs + (box->cls ? box->cls->name() : QString())
                            + u" que pertenece al programa"_qs);
                box->freed = true;
                if (!box->keep && box->cls) {
                    if (const DestructorFn &d = box->cls->destructor())
                        d(box->instance);
                }
                break;
            }
            // A procedure value is the routine index under the IkProc tag. isProcedure and
            // callProcedureVar test for this form.
            case OP_PROC_VALUE: {
                Value v;
                v.m_kind = Value::Kind::Internal;
                v.m_sub = IkProc;
                v.m_i = in.a;
                *spL++ = v;
                break;
            }
            case OP_SET_EMPTY:
                *spL++ = makeSet(CharSet());
                break;
            // Elements outside 0 to 255 are ignored. The set is copied and a new one made, because
            // the stored one may be shared with a constant or a variable.
            case OP_SET_ADD: {
                const std::int64_t e = spL[-1].m_i;
                --spL;
                if (e >= 0 && e < 256) {
                    CharSet s = *setOf(spL[-1]);
                    s.set(static_cast<size_t>(e));
                    spL[-1] = makeSet(s);
                }
                break;
            }
            // The range is clipped to 0..255: -5..300 adds 256 elements, while one whose start is
            // above its end adds none.
            case OP_SET_RANGE: {
                const std::int64_t hi = spL[-1].m_i, lo = spL[-2].m_i;
                spL -= 2;
                CharSet s = *setOf(spL[-1]);
                for (std::int64_t e = std::max<std::int64_t>(lo, 0); e <= hi && e < 256; ++e)
                    s.set(static_cast<size_t>(e));
                spL[-1] = makeSet(s);
                break;
            }
            // The element lies below the set on the stack. A value that can't be in a set gives
            // false and raises nothing.
            case OP_IN_SET: {
                --spL;
                const std::int64_t e = spL[-1].m_i;
                const bool r = e >= 0 && e < 256 && setOf(spL[0])->test(static_cast<size_t>(e));
                spL[0] = Value();
                Value b;
                setBool(b, r);
                spL[-1] = b;
                break;
            }
            case OP_SET_UNION:
            case OP_SET_DIFF:
            case OP_SET_INTER: {
                --spL;
                CharSet a = *setOf(spL[-1]);
                const CharSet &b = *setOf(spL[0]);
                if (in.op == OP_SET_UNION)
                    a |= b;
                else if (in.op == OP_SET_DIFF)
                    a &= ~b;
                else
                    a &= b;
                spL[0] = Value();
                spL[-1] = makeSet(a);
                break;
            }
            // Packs the top in.a values into a dynamic array in the order they were pushed. With
            // in.a of 0 it makes an empty array.
            case OP_ARR_MAKE: {
                ValueVec vec(spL - in.a, spL);
                for (Value *p = spL - in.a; p < spL; ++p)
                    *p = Value();
                spL -= in.a;
                *spL++ = makeVec(IkDynArray, std::move(vec));
                break;
            }
            // For nil, OP_IS gives false, but OP_AS lets the value through unchanged; the
            // exception is reserved for a real object of another class.
            case OP_IS:
            case OP_AS: {
                Value &v = spL[-1];
                const ClassImport *target = code->classes[in.a];
                const bool isObj = v.m_kind == Value::Kind::Object && v.m_obj;
                const ObjectBox *box = isObj ? static_cast<ObjectBox *>(v.m_obj.get()) : nullptr;
                const bool match = box && box->cls && box->cls->inheritsFrom(target);
                if (in.op == OP_IS) {
                    Value b;
                    setBool(b, match);
                    v = b;
                } else if (isObj && !match) {
                    SYNC_OUT();
                    fail(u"EInvalidCast"_qs, u"Conversión de tipo no válida"_qs);
                }
                break;
            }
            // in.a is the address of the except or finally code. The stack level and list sizes
            // are recorded now, so they must be taken before anything of the block is pushed.
            case OP_TRY_EXCEPT:
            case OP_TRY_FINALLY:
                handlers.push_back({in.op == OP_TRY_FINALLY, in.a, spL, frames.size(), conts.size(), excs.size()});
                break;
            // For leaving a try block when nothing was raised; with an exception, unwind has
            // already taken the handler off.
            case OP_POP_HANDLER:
                handlers.pop_back();
                break;
            case OP_PUSH_CONT:
                conts.push_back(Cont {in.a, false, Value(), 0});
                break;
            case OP_END_FINALLY: {
                Cont c = std::move(conts.back());
                conts.pop_back();
                // The exception that brought control into the finally block continues outward,
                // with its original position for the error text.
                if (c.reraise) {
                    SYNC_OUT();
                    raised = c.exc;
                    raisedPc = c.excPc;
                    throw RaiseSignal();
                }
                if (c.target >= 0) {
                    pcL = c.target;
                    continue;
                }
                break;
            }
            // Discards the entry without acting on it, so a jump or exception waiting in it does
            // not take place.
            case OP_DROP_CONT:
                conts.pop_back();
                break;
            case OP_RAISE: {
                Value v = std::move(*--spL);
                SYNC_OUT();
                // Raising nil or a freed object becomes an access violation instead, as fail()
                // leaves before raised is set.
                checkObject(v);
                raised = v;
                raisedPc = pcL;
                throw RaiseSignal();
            }
            // Passes the exception on from inside its handler. It is taken off excs without being
            // released, because an outer handler will still use it.
            case OP_RERAISE: {
                SYNC_OUT();
                Exc e = excs.back();
                excs.pop_back();
                raised = e.obj;
                raisedPc = e.pc;
                throw RaiseSignal();
            }
            case OP_EXC_OBJ:
                *spL++ = excs.back().obj;
                break;
            // Tells whether the current exception belongs to a class or one derived from it, which
            // lets the script choose between handlers by type. The exception stays on excs.
            case OP_EXC_IS: {
                const Value &e = excs.back().obj;
                const ObjectBox *box = static_cast<ObjectBox *>(e.m_obj.get());
                Value b;
                setBool(b, box && box->cls && box->cls->inheritsFrom(code->classes[in.a]));
                *spL++ = b;
                break;
            }
            // The handler has finished with the exception, so the object is destroyed here even if
            // a script variable still refers to it; later use of that variable fails in
            // checkObject.
            case OP_EXC_END: {
                releaseException(excs.back().obj);
                excs.pop_back();
                break;
            }
            case OP_FAIL:
                SYNC_OUT();
                fail(QString(), consts[in.a].m_s);
            case OP_VAR_DISPATCH:
                SYNC_OUT();
                fail(QString(),
                    u"El objeto de automatización no está disponible en este sistema ("_qs + consts[in.a].m_s
                        + u")"_qs);
            case OP_HALT:
                SYNC_OUT();
                return;
            default:
                SYNC_OUT();
                fail(QString(), u"Instrucción no válida"_qs);
            }
            ++pcL;
        }
    } catch (...) {
        // pc/sp were synchronised before every throwing point
        throw;
    }
#undef POLL_BACKWARD
#undef SYNC_OUT
#undef SYNC_IN
}

// Runs from entryPc until the loop ends normally (true) or the run fails with error set (false).
// After each exception that finds a handler at or above handlerFloor, unwind has placed the
// registers there and the loop is entered again.
bool Execution::Private::runFrom(int entryPc, size_t handlerFloor)
{
    pc = entryPc;
    for (;;) {
        try {
            loop();
            return true;
        } catch (const RaiseSignal &) {
        } catch (const RunAborted &e) {
            error = e.message();
            errorLine = e.line();
            return false;
        } catch (const ScriptException &e) {
            makeException(e.className(), e.message());
        } catch (const ConvertError &e) {
            makeException(u"EConvertError"_qs, QString::fromUtf8(e.what()));
        } catch (const CurrencyError &e) {
            makeException(u"EConvertError"_qs, QString::fromUtf8(e.what()));
        } catch (const MessageError &e) {
            makeException(QString(), QString::fromUtf8(e.what()));
        } catch (const std::bad_alloc &) {
            // Must stand before std::exception, from which it derives, or it would be reported as
            // a general failure.
            makeException(u"EOutOfMemory"_qs, u"Memoria insuficiente"_qs);
        } catch (const std::exception &e) {
            makeException(QString(), QString::fromUtf8(e.what()));
        } catch (...) {
            makeException(QString(), u"Error desconocido en una rutina del programa"_qs);
        }
        if (!unwind(handlerFloor))
            return false;
    }
}

// ---- Execution ----
Execution::Execution(std::shared_ptr<const CompiledScript> code)
    : m_d(std::make_unique<Private>())
{
    // The compiled script is shared and not changed by running, so several executions can use the
    // same one.
    m_d->code = std::move(code);
    if (!m_d->code)
        return; // run() reports it
    m_d->env = m_d->code->env->d();
    m_d->globals.reserve(m_d->code->globalInit.size());
    // Cloned so that each Execution has arrays and records of its own. They aren't reset by run(),
    // so values set with setGlobal beforehand are kept, as are those left by an earlier run.
    for (const Value &v : m_d->code->globalInit)
        m_d->globals.push_back(cloneValue(v));
}

Execution::~Execution() = default;

void Execution::setOutput(std::function<void(const QString &)> writeLn, std::function<void(const QString &)> write)
{
    m_d->writeLn = std::move(writeLn);
    m_d->write = std::move(write);
}

// The pointer is handed on to natives as it is. It isn't owned here, so the host must keep the
// data alive while scripts can run.
void Execution::setHostData(void *data)
{
    m_d->hostData = data;
}

// Names are matched without regard to case. The value is stored without conversion, so it must
// already have the kind the script's variable expects. Returns false for an unknown name.
bool Execution::setGlobal(const QString &name, const Value &value)
{
    if (!m_d->code)
        return false;
    auto it = m_d->code->globalIndex.find(name.toLower());
    if (it == m_d->code->globalIndex.end())
        return false;
    m_d->globals[static_cast<size_t>(*it)] = value;
    return true;
}

// An unknown name gives an empty Value, the same as a variable that is itself empty.
Value Execution::global(const QString &name) const
{
    if (!m_d->code)
        return Value();
    auto it = m_d->code->globalIndex.find(name.toLower());
    return it == m_d->code->globalIndex.end() ? Value() : m_d->globals[static_cast<size_t>(*it)];
}

void Execution::setStopPoll(std::function<bool()> poll)
{
    m_d->stopPoll = std::move(poll);
    m_d->pollBudget = Private::kPollInterval;
}

void Execution::setMaxCallDepth(int depth)
{
    // The main frame takes one place, so 2 is the least that still lets the script make a call.
    m_d->maxDepth = std::max(depth, 2);
}

// Runs the main program from the start with fresh stacks and error state. It resets sp, frames and
// handlers, so it isn't for use from a native that this same Execution is running; callProcedure
// is the way in from there.
bool Execution::run()
{
    Private &d = *m_d;
    if (!d.code) {
        d.error = u"[Error de ejecución] (0:0): No hay código compilado"_qs;
        return false;
    }
    d.error.clear();
    d.errorLine = 0;
    d.aborting = false;
    // Allocated on first use and then kept, as it is large and later calls can use it again.
    if (!d.stack)
        d.stack = std::make_unique<Value[]>(StackSize);
    d.sp = d.stack.get();
    d.bp = d.stack.get();
    d.frames.clear();
    d.frames.reserve(static_cast<size_t>(d.maxDepth) + 2);
    d.handlers.clear();
    d.conts.clear();
    d.excs.clear();
    d.frames.push_back({-1, d.bp, -1});
    d.stopFrames = 0;
    bool ok = false;
    try {
        ok = d.runFrom(d.code->mainEntry, 0);
    } catch (...) {
        // runFrom handles the script's own failures; this is a last guard
        d.error = u"[Error de ejecución] (0:0): Error interno al ejecutar el script"_qs;
        ok = false;
    }
    // A failed run can stop with values still on the stack; emptying them releases their strings
    // and objects now and not at the next run.
    for (Value *p = d.stack.get(); p < d.sp; ++p)
        *p = Value();
    // Later event calls start from a clean main frame.
    d.sp = d.bp = d.stack.get();
    d.frames.assign(1, Private::Frame {-1, d.bp, -1});
    d.handlers.clear();
    d.conts.clear();
    d.excs.clear();
    return ok;
}

// Checks the index range as well as the tag, so a true answer means that the value names a routine
// of this script.
bool Execution::isProcedure(const Value &procedure) const
{
    return m_d->code && procedure.m_kind == Value::Kind::Internal && procedure.m_sub == IkProc && procedure.m_i >= 0
        && procedure.m_i < static_cast<std::int64_t>(m_d->code->routines.size());
}

bool Execution::callProcedure(const Value &procedure, const std::vector<Value> &args)
{
    // Works on a copy, so what the script writes to var parameters is lost. callProcedureVar is
    // the form that returns it.
    std::vector<Value> copy = args;
    return callProcedureVar(procedure, copy);
}

// Calls a script routine from host code, also while a native of this Execution is under way. The
// nested run builds on top of the current stack, and all registers are put back afterwards. args
// receives the new values of var and out parameters; a function's result is discarded with the
// stack.
bool Execution::callProcedureVar(const Value &procedure, std::vector<Value> &args)
{
    Private &d = *m_d;
    // An empty event handler is not an error, so a value that is no procedure counts as done. Once
    // an abort is pending, though, nothing more is started and the answer is false.
    if (!d.code || procedure.m_kind != Value::Kind::Internal || procedure.m_sub != IkProc)
        return true;
    if (d.aborting)
        return false;
    const int routine = static_cast<int>(procedure.m_i);
    const Routine &r = d.code->routines[static_cast<size_t>(routine)];
    if (!d.stack) {
        d.stack = std::make_unique<Value[]>(StackSize);
        d.sp = d.bp = d.stack.get();
    }
    if (d.frames.empty())
        d.frames.push_back({-1, d.bp, -1});
    const int savedPc = d.pc;
    const int savedStop = d.stopFrames;
    Value *savedSp = d.sp;
    Value *savedBp = d.bp;
    const size_t savedFrames = d.frames.size();
    const size_t floor = d.handlers.size();
    // var and out parameters refer to cells that outlive the call.
    std::vector<Value> cells(static_cast<size_t>(r.nParams));
    for (int i = 0; i < r.nParams; ++i) {
        const Param &p = r.sig.params[static_cast<size_t>(i)];
        // Arguments are converted to the declared types. Missing ones become empty values and
        // surplus ones are ignored.
        Value v = i < static_cast<int>(args.size()) ? coerceTo(args[static_cast<size_t>(i)], p.type) : Value();
        if (p.byRef()) {
            cells[static_cast<size_t>(i)] = std::move(v);
            *d.sp++ = makeRef(&cells[static_cast<size_t>(i)]);
        } else {
            *d.sp++ = std::move(v);
        }
    }
    // With one frame before the call, the routine makes it two; its OP_RET brings the count back
    // to one, which equals this limit and leaves the loop.
    d.stopFrames = static_cast<int>(savedFrames);
    bool ok = true;
    try {
        d.pc = -1; // the frame returns to nowhere: loop stops when frames drop back
        d.call(routine);
        ok = d.runFrom(d.pc, floor);
    } catch (...) {
        ok = false;
    }
    // After a failure the inner frames and handlers may still be listed, so the lists are cut back
    // to where the outer run left them.
    d.frames.resize(savedFrames);
    d.handlers.resize(floor);
    for (Value *p = savedSp; p < d.sp; ++p)
        *p = Value();
    d.sp = savedSp;
    d.bp = savedBp;
    d.pc = savedPc;
    d.stopFrames = savedStop;
    // Copied back even if the call failed, so the host sees what the script had written up to that
    // point.
    for (int i = 0; i < r.nParams && i < static_cast<int>(args.size()); ++i) {
        if (r.sig.params[static_cast<size_t>(i)].byRef())
            args[static_cast<size_t>(i)] = cells[static_cast<size_t>(i)];
    }
    return ok;
}

// Marks the run to end with this message and line. A native under way is not interrupted:
// callNative sees the flag when it returns and throws then. Until run() clears it, further
// procedure calls are refused.
void Execution::abortRun(const QString &message, int line)
{
    m_d->aborting = true;
    m_d->abortMessage = message;
    m_d->abortLine = line;
}

// Sets a flag and no more, so the native must return or throw by itself. callNative then ends the
// run with the stop message, even if the native failed with an exception of its own.
void Execution::stopRun()
{
    m_d->stopping = true;
}

bool Execution::isAborting() const
{
    return m_d->aborting;
}

QString Execution::errorMessage() const
{
    return m_d->error;
}
int Execution::errorLine() const
{
    return m_d->errorLine;
}

} // namespace talvo::script
