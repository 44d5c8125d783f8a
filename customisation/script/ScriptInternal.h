#pragma once

// Engine internals shared by the compiler, the VM and the built-in routines.

#include <QHash>
#include <QDateTime>
#include <QString>

#include <algorithm>
#include <bitset>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <type_traits>
#include <memory>
#include <vector>

#include "customisation/script/ScriptEngine.h"

namespace talvo::script {

// Sub-kinds of Value::Kind::Internal.
enum InternalKind : std::uint8_t {
    IkNone = 0,
    IkSet, // m_obj: CharSet
    IkValArray, // static array or record: copied on assignment; m_obj: ValueVec
    IkDynArray, // dynamic array: shared; m_obj: ValueVec (null = empty)
    IkRef, // var parameter / address: m_i holds a Value*
    IkProc, // script routine: m_i holds its index
};

using CharSet = std::bitset<256>;
using ValueVec = std::vector<Value>;

inline Value makeRef(Value *target)
{
    Value v;
    v.m_kind = Value::Kind::Internal;
    v.m_sub = IkRef;
    v.m_i = reinterpret_cast<std::int64_t>(target);
    return v;
}
inline Value *refTarget(const Value &v)
{
    return reinterpret_cast<Value *>(v.m_i);
}
inline bool isRef(const Value &v)
{
    return v.m_kind == Value::Kind::Internal && v.m_sub == IkRef;
}
inline ValueVec *vecOf(const Value &v)
{
    return static_cast<ValueVec *>(v.m_obj.get());
}
inline CharSet *setOf(const Value &v)
{
    return static_cast<CharSet *>(v.m_obj.get());
}
Value makeSet(const CharSet &s);
Value makeVec(std::uint8_t sub, ValueVec vec);
// Deep copy of value-semantics aggregates (static arrays, records).
Value cloneValue(const Value &v);

enum class TK : std::uint8_t {
    Void,
    Int,
    Bool,
    Char,
    Enum,
    Float,
    Currency,
    String,
    Variant,
    Set,
    Record,
    StaticArray,
    DynArray,
    OpenArray, // array of const (Format)
    Class,
    Nil,
    Proc,
};

struct Param;

struct Type {
    TK kind = TK::Void;
    QString name;
    // Int: storage width in bits and signedness; Int/Char/Enum/Bool ranges.
    int bits = 64;
    bool isSigned = true;
    std::int64_t lo = 0, hi = 0;
    bool isDateTime = false; // Float named TDateTime/TDate/TTime
    QStringList enumNames;
    const Type *elem = nullptr; // Set, arrays
    struct Field {
        QString name;
        const Type *type;
    };
    std::vector<Field> fields; // Record
    const ClassImport *cls = nullptr;
    const Type *base = nullptr; // subrange of
    // Proc declared with its parameters (event types): handlers must match them.
    bool procTyped = false;
    bool procIsFunc = false;
    std::vector<Param> procParams;
    bool isOrdinal() const { return kind == TK::Int || kind == TK::Bool || kind == TK::Char || kind == TK::Enum; }
    bool isNumeric() const { return kind == TK::Int || kind == TK::Float || kind == TK::Currency; }
};

enum class ParamMode : std::uint8_t { Value, Const, Var, Out };
struct Param {
    QString name;
    const Type *type = nullptr;
    ParamMode mode = ParamMode::Value;
    bool hasDefault = false;
    Value defaultValue;
    bool byRef() const { return mode == ParamMode::Var || mode == ParamMode::Out; }
};
struct Signature {
    std::vector<Param> params;
    const Type *result = nullptr; // null: procedure
};

// A native routine or member as the VM calls it.
struct NativeEntry {
    QString name;
    Signature sig;
    NativeFn fn;
    ConstructorFn ctor;
    const ClassImport *cls = nullptr;
    bool isFailingExternal = false; // external declaration: fails when called
    QString failText;
};

// Imported class as the compiler sees it.
struct ClassInfo {
    const ClassImport *cls = nullptr;
    const Type *type = nullptr;
    const ClassInfo *ancestor = nullptr;
    struct Prop {
        QString name;
        const Type *type = nullptr;
        std::vector<Param> indexes;
        int readNative = -1;
        int writeNative = -1;
        bool isDefault = false;
        bool isEvent = false;
    };
    QHash<QString, std::vector<int>> methods; // lower name -> native indexes
    QHash<QString, int> ctors; // lower name -> native index
    QHash<QString, Prop> props; // lower name
    QHash<QString, std::pair<const Type *, Value>> consts;
    QString defaultProp;
};

// ---- Bytecode ----
enum Op : std::uint8_t {
    OP_NOP,
    OP_PUSH_CONST, // a: constant index
    OP_PUSH_INT, // a: value
    OP_POP,
    OP_DUP,
    OP_LOAD_LOCAL,
    OP_STORE_LOCAL,
    OP_LOAD_GLOBAL,
    OP_STORE_GLOBAL,
    OP_LOAD_LREF, // local holds a reference
    OP_STORE_LREF,
    OP_ADDR_LOCAL,
    OP_ADDR_GLOBAL,
    OP_LOAD_REF, // pop ref, push value
    OP_STORE_REF, // pop value, pop ref
    OP_INDEX_ADDR, // pop index, pop ref to array -> ref to element; a: low bound, b: 1 dynamic
    OP_FIELD_ADDR, // pop ref to record -> ref to field a
    OP_STR_SETCHAR, // pop char, pop index, pop ref to string
    OP_INDEX, // pop index, pop array -> element; a: low bound
    OP_FIELD, // pop record -> field a
    OP_INDEX_LOCAL, // pop index -> element of the array in local a; b: low bound
    OP_INDEX_GLOBAL,
    OP_STORE_INDEX_LOCAL, // pop value, pop index -> element of the array in local a; b: low bound
    OP_STORE_INDEX_GLOBAL,
    OP_STR_INDEX, // pop index, pop string -> char
    OP_CLONE, // deep copy of an aggregate on top
    OP_TRUNC, // a: bits, b: signed
    OP_CHECK_RANGE, // a: type index (subrange stores)
    OP_INC_LOCAL, // local a += b (Int)
    OP_INC_GLOBAL,
    OP_ADD_I,
    OP_SUB_I,
    OP_MUL_I,
    OP_DIV_I,
    OP_MOD_I,
    OP_NEG_I,
    OP_AND_I,
    OP_OR_I,
    OP_XOR_I,
    OP_NOT_I,
    OP_SHL, // a: bits of the left operand (32 or 64)
    OP_SHR,
    OP_NOT_B,
    OP_XOR_B,
    OP_ADD_F,
    OP_SUB_F,
    OP_MUL_F,
    OP_DIV_F,
    OP_NEG_F,
    OP_ADD_CUR,
    OP_SUB_CUR,
    OP_MUL_CUR,
    OP_NEG_CUR,
    OP_ADD_S,
    OP_APPEND_S, // pop string or char, pop ref to string: append in place
    OP_CMP_I, // a: relation
    OP_CMP_F,
    OP_CMP_CUR,
    OP_CMP_S,
    OP_CMP_O,
    OP_CMP_V,
    OP_CMP_SET,
    OP_VAR_OP, // a: binary operator on variants
    OP_VAR_NEG,
    OP_VAR_NOT,
    OP_I2F,
    OP_I2CUR,
    OP_F2CUR,
    OP_CUR2F,
    OP_C2S,
    OP_TO_DT, // mark a float as TDateTime
    OP_KIND, // a: Value::Kind to stamp on an ordinal (Bool, Char, Int)
    OP_FROM_VAR, // a: type index: variant -> static type
    OP_JMP,
    OP_JZ,
    OP_JNZ,
    OP_JF_KEEP, // jump when top is false, else pop
    OP_JT_KEEP,
    OP_CALL, // a: routine index
    OP_RET,
    OP_CALL_NATIVE, // a: native index, b: argument count (self below when method)
    OP_NEW, // a: native constructor index, b: argument count
    OP_FREE,
    OP_PROC_VALUE, // a: routine index
    OP_SET_EMPTY,
    OP_SET_ADD,
    OP_SET_RANGE,
    OP_IN_SET,
    OP_SET_UNION,
    OP_SET_DIFF,
    OP_SET_INTER,
    OP_ARR_MAKE, // a: element count -> dynamic array of variants
    OP_IS, // a: class index
    OP_AS,
    OP_TRY_EXCEPT, // a: handler pc
    OP_TRY_FINALLY,
    OP_POP_HANDLER,
    OP_PUSH_CONT, // a: target pc (-1: fall through)
    OP_END_FINALLY,
    OP_DROP_CONT, // leaving a finally block by Exit/Break: forget its continuation
    OP_RAISE,
    OP_RERAISE,
    OP_EXC_OBJ,
    OP_EXC_IS, // a: class index
    OP_EXC_END,
    OP_FAIL, // a: constant index of the message (run error)
    OP_VAR_DISPATCH,
    OP_HALT,
    OP_FOR_CHECK_LOCAL, // if local a > local b (Int), jump to pc in next NOP's a
    OP_LT_LOCAL_JZ,
};

enum Rel : std::uint8_t { RelEq, RelNe, RelLt, RelLe, RelGt, RelGe };

// Eight bytes: a long script's code is most of what it costs. The second
// operand holds counts, flags, small indexes and array bounds (InstrBMin to
// InstrBMax; the compiler refuses a script needing more).
struct Instr {
    Op op : 8;
    std::int32_t b : 24;
    std::int32_t a;
};
static_assert(sizeof(Instr) == 8);
inline constexpr std::int32_t InstrBMin = -(1 << 23);
inline constexpr std::int32_t InstrBMax = (1 << 23) - 1;

// A growable array of plain values kept with realloc: the code of a long
// script grows in place (the system remaps large blocks) rather than being
// copied into a block twice its size while the old one is still held.
template<typename T> class PodVector final {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    PodVector() = default;
    ~PodVector() { std::free(m_data); }
    PodVector(const PodVector &) = delete;
    PodVector &operator=(const PodVector &) = delete;

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    T *data() { return m_data; }
    const T *data() const { return m_data; }
    T *begin() { return m_data; }
    T *end() { return m_data + m_size; }
    const T *begin() const { return m_data; }
    const T *end() const { return m_data + m_size; }
    T &operator[](std::size_t i) { return m_data[i]; }
    const T &operator[](std::size_t i) const { return m_data[i]; }
    T &back() { return m_data[m_size - 1]; }
    void push_back(const T &value)
    {
        if (m_size == m_capacity)
            grow(m_size + 1);
        m_data[m_size++] = value;
    }
    void resize(std::size_t n)
    {
        if (n > m_capacity)
            grow(n);
        for (std::size_t i = m_size; i < n; ++i)
            m_data[i] = T {};
        m_size = n;
    }
    void clear() { m_size = 0; }

private:
    void grow(std::size_t need)
    {
        const std::size_t capacity = std::max<std::size_t>(need, m_capacity < 64 ? 64 : m_capacity + m_capacity / 2);
        void *grown = std::realloc(static_cast<void *>(m_data), capacity * sizeof(T));
        if (!grown)
            throw std::bad_alloc();
        m_data = static_cast<T *>(grown);
        m_capacity = capacity;
    }

    T *m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
};

struct Routine {
    QString name;
    Signature sig;
    int entry = -1;
    int nParams = 0;
    int resultSlot = -1;
    std::vector<Value> localInit; // slots after the parameters
    int declPos = 0;
    bool isExternal = false;
    QString externalText;
    bool forward = false;
    bool defined = false;
};

class CompiledScript {
public:
    std::shared_ptr<const Environment> env;
    PodVector<Instr> code;
    PodVector<std::int32_t> pos; // source offset per instruction
    std::vector<Value> consts;
    std::vector<Routine> routines;
    std::vector<Value> globalInit;
    QHash<QString, int> globalIndex; // lower name -> slot
    std::vector<const Type *> types;
    std::vector<const ClassImport *> classes;
    int mainEntry = 0;
    QString source;
    std::vector<std::unique_ptr<Type>> ownTypes;
};

struct Environment::Private {
    std::vector<std::unique_ptr<ClassImport>> classes;
    QHash<QString, ClassImport *> classByName;
    struct Decl {
        enum Kind { Type, Constant, Routine, Variable } kind = Type;
        QString text;
        NativeFn fn;
        bool hasValue = false;
        Value value;
        QString name; // routines: lower-case name
        bool builtin = false; // the engine's own, replaced by a host routine of that name
    };
    bool addingBuiltins = false;
    // The engine's internal natives ("$length", ...), reached only by the compiler.
    std::vector<NativeEntry> internalNatives;
    std::vector<Decl> decls;
    // Built once on the first compile from the declarations above.
    bool built = false;
    QString buildError;
    std::vector<std::unique_ptr<Type>> types;
    std::vector<NativeEntry> natives;
    QHash<QString, ClassInfo> classInfo; // lower name
    QHash<QString, const Type *> typeByName;
    QHash<QString, std::pair<const Type *, Value>> consts;
    QHash<QString, std::vector<int>> routines; // lower name -> natives
    std::vector<std::pair<QString, const Type *>> variables;
    void build(const Environment &env);
};

// TDateTime: days since 1899-12-30, the fraction the time of day.
double daysFromDateTime(const QDateTime &dt);
QDateTime dateTimeFromDays(double d);

// Run errors raised by the VM and the built-ins.
ScriptException runError(const QString &message);

// Built-in routines of a new environment.
void registerBuiltins(Environment &env);

} // namespace talvo::script

namespace talvo::script {

// The predeclared types, shared by every environment.
struct BasicTypes {
    Type Int64, Integer, Cardinal, Byte, ShortInt, Word, SmallInt, Boolean, Char, String, Float, DateTime, Currency,
        Variant, Nil, Void, OpenArray, EmptySet, Proc, Object;
    BasicTypes();
};
const BasicTypes &basic();

// Converts a value as a store into `type` would (truncation, kinds).
Value coerceTo(const Value &v, const Type *type);
// Variant to static conversions used by the VM and Value.
QString variantToString(const Value &v);

} // namespace talvo::script

namespace talvo::script {

class Execution;

// The context natives run in; the engine's own natives reach the VM through it.
struct VmContext final : CallContext {
    Execution::Private *exec = nullptr;
    const NativeEntry *entry = nullptr;
    Value *args = nullptr; // after self
    int argc = 0;
    Value selfValue;
    Value result;
    int argCount() const override { return argc; }
    Value arg(int index) const override;
    void setArg(int index, const Value &value) override;
    void setResult(const Value &value) override { result = value; }
    ObjectRef self() const override;
    void *hostData() const override;
    // Raw access (references stay references).
    Value &raw(int index) const { return args[index]; }
};

void vmWrite(Execution::Private *exec, const QString &text, bool newLine);
QString formatScript(const QString &format, const ValueVec &args);

} // namespace talvo::script
