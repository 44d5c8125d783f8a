// Compiler of the script dialect: one pass over the tokens, static types,
// bytecode for the VM (ScriptVm.cpp).

#include <QHash>

#include <cmath>
#include <deque>
#include <optional>

#include "customisation/script/ScriptInternal.h"
#include "customisation/script/ScriptLexer.h"

namespace talvo::script {

namespace {

struct CompileError {
    QString message;
    int pos;
};

// The tokens the compiler reads, lexed as it reaches them. Tokens behind the
// reading point are dropped unless a look-ahead that will come back to them
// holds a mark, so the compiler's memory does not grow with the script's length.
class TokenWindow final {
public:
    void reset(const QString &text, const QStringList &defines)
    {
        m_lexer.emplace(text, defines);
        m_buf.clear();
        m_base = 0;
        m_ended = false;
        m_marks.clear();
    }
    // Token `index` of the script; past the end, the End token. A lexing
    // fault is raised as a compile error at its position.
    const Token &at(size_t index) const
    {
        while (index >= m_base + m_buf.size() && !m_ended) {
            Token token;
            LexError error;
            if (!m_lexer->next(token, error))
                throw CompileError {error.message, error.pos};
            m_ended = token.kind == Tok::End;
            m_buf.push_back(std::move(token));
            dropBefore(index);
        }
        if (index >= m_base + m_buf.size())
            return m_buf.back();
        return m_buf[index - m_base];
    }
    // Keeps tokens from `index` on until the matching unmark.
    void mark(size_t index) { m_marks.push_back(index); }
    void unmark() { m_marks.pop_back(); }

private:
    // The reader only goes back one token, or to a mark.
    void dropBefore(size_t index) const
    {
        static constexpr size_t kept = 64;
        size_t keep = index > kept ? index - kept : 0;
        if (!m_marks.empty())
            keep = std::min(keep, m_marks.front());
        while (m_base < keep && m_buf.size() > 1) {
            m_buf.pop_front();
            ++m_base;
        }
    }

    // Lexing on demand changes them behind a reader's const view.
    mutable std::optional<ScriptLexer> m_lexer;
    mutable std::deque<Token> m_buf;
    mutable size_t m_base = 0;
    mutable bool m_ended = false;
    std::vector<size_t> m_marks; // innermost last; the first is the lowest
};

enum Intrinsic {
    InWriteLn = 1,
    InWrite,
    InLength,
    InHigh,
    InLow,
    InInc,
    InDec,
    InOrd,
    InChr,
    InSucc,
    InPred,
    InSetLength,
    InAssigned,
    InExit,
    InBreak,
    InContinue,
    InRound,
    InTrunc,
    InAbs,
    InSqr,
    InInclude,
    InExclude,
    InFreeAndNil,
    InCopy,
};

const QHash<QString, int> &intrinsics()
{
    static const QHash<QString, int> map = {
        {u"writeln"_qs, InWriteLn},
        {u"write"_qs, InWrite},
        {u"length"_qs, InLength},
        {u"high"_qs, InHigh},
        {u"low"_qs, InLow},
        {u"inc"_qs, InInc},
        {u"dec"_qs, InDec},
        {u"ord"_qs, InOrd},
        {u"chr"_qs, InChr},
        {u"succ"_qs, InSucc},
        {u"pred"_qs, InPred},
        {u"setlength"_qs, InSetLength},
        {u"assigned"_qs, InAssigned},
        {u"exit"_qs, InExit},
        {u"break"_qs, InBreak},
        {u"continue"_qs, InContinue},
        {u"round"_qs, InRound},
        {u"trunc"_qs, InTrunc},
        {u"abs"_qs, InAbs},
        {u"sqr"_qs, InSqr},
        {u"include"_qs, InInclude},
        {u"exclude"_qs, InExclude},
        {u"freeandnil"_qs, InFreeAndNil},
        {u"copy"_qs, InCopy},
    };
    return map;
}

struct Sym {
    enum Kind { Const, TypeSym, Var, Routine } kind = Var;
    QString name;
    const Type *type = nullptr;
    Value val;
    int index = 0;
    bool global = false;
    bool byRef = false;
    bool used = false;
    bool isResult = false;
    bool readOnly = false;
    int declPos = 0;
};

// What a designator left pending: a value, or a place to load from / store to.
struct LV {
    enum Kind { Value, Local, Global, LocalRef, Ref, StrChar, Prop, Routine, Dispatch } kind = Value;
    const Type *type = nullptr;
    int index = 0;
    int propWrite = -1;
    int propArgs = 0;
    QString name;
    bool readOnly = false;
    bool isResult = false;
    // An element of an array variable reached by address: a store can go
    // straight to the variable's array (the address code becomes no-ops).
    int addrAt = -1;
    int indexAt = -1;
    LV::Kind arrayVarKind = Value;
    int arraySlot = 0;
    int arrayLow = 0;
};

struct WithEntry {
    int slot;
    const Type *type;
    bool isRef;
};

struct Block {
    enum Kind { Loop, TryExcept, Handler, TryFinally, FinallyBody } kind;
    std::vector<int> breaks;
    std::vector<int> continues;
    int finallyStart = -1; // TryFinally: patched later
    std::vector<int> finallyJumps; // JMPs to the finally block
};

Block block(Block::Kind kind)
{
    Block b;
    b.kind = kind;
    return b;
}

QString typeName(const Type *t)
{
    if (!t)
        return u"?"_qs;
    return t->name;
}

class Compiler {
public:
    Compiler(Environment::Private &env, CompiledScript *prog)
        : m_env(env)
        , m_prog(prog)
    {
    }

    Environment::Private &m_env;
    CompiledScript *m_prog;
    TokenWindow m_toks;
    size_t m_p = 0;
    QStringList m_messages;
    QString m_src;

    QHash<QString, Sym> m_globals;
    QHash<QString, Sym> *m_locals = nullptr;
    Routine *m_routine = nullptr;
    int m_routineIndex = -1;
    int m_nSlots = 0;
    std::vector<WithEntry> m_with;
    std::vector<Block> m_blocks;
    bool m_declMode = false; // parsing import declarations of the environment
    QHash<QString, Sym> m_declScope;
    bool m_resultAssigned = false;

    // ---- tokens ----
    const Token &tok() const { return m_toks.at(m_p); }
    const Token &peek(int k = 1) const { return m_toks.at(m_p + k); }
    // Holds the tokens from the reading point on while a look-ahead compiles
    // them and comes back.
    class ReadMark final {
    public:
        explicit ReadMark(Compiler &c)
            : m_c(c)
            , m_at(c.m_p)
        {
            c.m_toks.mark(m_at);
        }
        ~ReadMark() { m_c.m_toks.unmark(); }
        ReadMark(const ReadMark &) = delete;
        ReadMark &operator=(const ReadMark &) = delete;
        void goBack() { m_c.m_p = m_at; }

    private:
        Compiler &m_c;
        size_t m_at;
    };
    bool isKw(const char *kw) const { return tok().kind == Tok::Ident && tok().text == QLatin1String(kw); }
    bool isSym(const char *s) const { return tok().kind == Tok::Symbol && tok().text == QLatin1String(s); }
    bool acceptKw(const char *kw)
    {
        if (isKw(kw)) {
            ++m_p;
            return true;
        }
        return false;
    }
    bool acceptSym(const char *s)
    {
        if (isSym(s)) {
            ++m_p;
            return true;
        }
        return false;
    }
    QString describe(const Token &t) const
    {
        if (t.kind == Tok::End)
            return u"el final del archivo"_qs;
        if (t.kind == Tok::String)
            return u"cadena"_qs;
        return u"'"_qs + (t.kind == Tok::Ident ? t.raw : t.raw) + u"'"_qs;
    }
    [[noreturn]] void expected(const QString &what)
    {
        throw CompileError {u"Se esperaba "_qs + what + u" pero se encontró "_qs + describe(tok()), tok().pos};
    }
    void expectKw(const char *kw)
    {
        if (!acceptKw(kw))
            expected(u"'"_qs + QString::fromLatin1(kw).toUpper() + u"'"_qs);
    }
    void expectSym(const char *s)
    {
        if (!acceptSym(s))
            expected(u"'"_qs + QString::fromLatin1(s) + u"'"_qs);
    }
    [[noreturn]] void error(const QString &msg, int pos) { throw CompileError {msg, pos}; }
    QString expectIdent()
    {
        if (tok().kind != Tok::Ident || isReserved(tok().text))
            expected(u"un identificador"_qs);
        return m_toks.at(m_p++).raw;
    }
    void message(const char *kind, const QString &text, int pos)
    {
        m_messages << QString::fromUtf8(kind) + u" "_qs + lineCol(pos) + u": "_qs + text;
    }
    QString lineCol(int pos) const
    {
        int line = 1, col = 1;
        for (int i = 0; i < pos && i < m_src.size(); ++i) {
            if (m_src[i] == u'\n') {
                ++line;
                col = 1;
            } else {
                ++col;
            }
        }
        return u"("_qs + QString::number(line) + u":"_qs + QString::number(col) + u")"_qs;
    }

    // ---- code ----
    int here() const { return static_cast<int>(m_prog->code.size()); }
    int gen(Op op, int a = 0, int b = 0, int pos = -1)
    {
        if (b < InstrBMin || b > InstrBMax)
            error(u"El script usa un valor demasiado grande para el compilador: "_qs + QString::number(b),
                pos < 0 ? tok().pos : pos);
        Instr in {};
        in.op = op;
        in.a = a;
        in.b = b;
        m_prog->code.push_back(in);
        m_prog->pos.push_back(pos < 0 ? tok().pos : pos);
        return here() - 1;
    }
    void patch(int at, int target) { m_prog->code[at].a = target; }
    int constIndex(const Value &v)
    {
        m_prog->consts.push_back(v);
        return static_cast<int>(m_prog->consts.size()) - 1;
    }
    void pushConst(const Value &v, const Type *t, int pos)
    {
        if (t->kind == TK::Int && v.m_kind == Value::Kind::Int && v.m_i >= INT32_MIN && v.m_i <= INT32_MAX)
            gen(OP_PUSH_INT, static_cast<int>(v.m_i), 0, pos);
        else
            gen(OP_PUSH_CONST, constIndex(v), 0, pos);
    }
    int typeIndex(const Type *t)
    {
        for (size_t i = 0; i < m_prog->types.size(); ++i)
            if (m_prog->types[i] == t)
                return static_cast<int>(i);
        m_prog->types.push_back(t);
        return static_cast<int>(m_prog->types.size()) - 1;
    }
    int classIndex(const ClassImport *c)
    {
        for (size_t i = 0; i < m_prog->classes.size(); ++i)
            if (m_prog->classes[i] == c)
                return static_cast<int>(i);
        m_prog->classes.push_back(c);
        return static_cast<int>(m_prog->classes.size()) - 1;
    }
    Type *newType(TK kind, const QString &name = QString())
    {
        auto t = std::make_unique<Type>();
        t->kind = kind;
        t->name = name;
        Type *raw = t.get();
        if (m_declMode)
            m_env.types.push_back(std::move(t));
        else
            m_prog->ownTypes.push_back(std::move(t));
        return raw;
    }

    // ---- types ----
    static Value defaultValue(const Type *t)
    {
        Value v;
        switch (t->kind) {
        case TK::Int:
        case TK::Enum:
            v.m_kind = Value::Kind::Int;
            break;
        case TK::Bool:
            v.m_kind = Value::Kind::Bool;
            break;
        case TK::Char:
            v.m_kind = Value::Kind::Char;
            break;
        case TK::Float:
            v.m_kind = t->isDateTime ? Value::Kind::DateTime : Value::Kind::Float;
            v.m_d = 0;
            break;
        case TK::Currency:
            v.m_kind = Value::Kind::Currency;
            break;
        case TK::String:
            v.m_kind = Value::Kind::String;
            break;
        case TK::Set:
            return makeSet(CharSet());
        case TK::Record: {
            ValueVec vec;
            for (const auto &f : t->fields)
                vec.push_back(defaultValue(f.type));
            return makeVec(IkValArray, std::move(vec));
        }
        case TK::StaticArray: {
            ValueVec vec;
            for (std::int64_t i = t->lo; i <= t->hi; ++i)
                vec.push_back(defaultValue(t->elem));
            return makeVec(IkValArray, std::move(vec));
        }
        case TK::DynArray:
            v.m_kind = Value::Kind::Internal;
            v.m_sub = IkDynArray;
            break;
        case TK::Class:
        case TK::Nil:
            v.m_kind = Value::Kind::Object;
            break;
        case TK::Proc:
            v.m_kind = Value::Kind::Object;
            break;
        default:
            break;
        }
        return v;
    }
    static bool isAggregate(const Type *t) { return t->kind == TK::Record || t->kind == TK::StaticArray; }

    const Type *lookupType(const QString &lower)
    {
        if (m_locals) {
            auto it = m_locals->find(lower);
            if (it != m_locals->end() && it->kind == Sym::TypeSym)
                return it->type;
        }
        auto g = m_globals.find(lower);
        if (g != m_globals.end() && g->kind == Sym::TypeSym)
            return g->type;
        auto d = m_declScope.find(lower);
        if (d != m_declScope.end() && d->kind == Sym::TypeSym)
            return d->type;
        return m_env.typeByName.value(lower, nullptr);
    }

    const Type *parseType(const QString &newName = QString())
    {
        const int pos = tok().pos;
        if (acceptSym("(")) {
            Type *t = newType(TK::Enum, newName.isEmpty() ? u"(enumeración)"_qs : newName);
            int ord = 0;
            do {
                const int p = tok().pos;
                QString name = expectIdent();
                t->enumNames << name;
                declare(name, Sym {Sym::Const, name, t, Value(ord), 0, false, false, false, false, false, p});
                ++ord;
            } while (acceptSym(","));
            expectSym(")");
            t->lo = 0;
            t->hi = ord - 1;
            return t;
        }
        if (acceptKw("array")) {
            if (acceptSym("[")) {
                std::vector<std::pair<std::int64_t, std::int64_t>> dims;
                std::vector<const Type *> idxTypes;
                do {
                    const Type *it = nullptr;
                    auto r = parseRange(&it);
                    dims.push_back(r);
                    idxTypes.push_back(it);
                } while (acceptSym(","));
                expectSym("]");
                expectKw("of");
                const Type *elem = parseType();
                for (int i = static_cast<int>(dims.size()) - 1; i >= 0; --i) {
                    Type *a = newType(TK::StaticArray, newName.isEmpty() ? u"array"_qs : newName);
                    a->lo = dims[i].first;
                    a->hi = dims[i].second;
                    a->base = idxTypes[i];
                    a->elem = elem;
                    if (a->hi - a->lo >= 1000000)
                        error(u"Tamaño de array demasiado grande"_qs, pos);
                    elem = a;
                }
                return elem;
            }
            expectKw("of");
            if (acceptKw("const"))
                return &basic().OpenArray;
            const Type *elem = parseType();
            Type *a = newType(TK::DynArray, newName.isEmpty() ? u"array of "_qs + elem->name : newName);
            a->elem = elem;
            return a;
        }
        if (acceptKw("set")) {
            expectKw("of");
            const Type *elem = parseType();
            if (!elem->isOrdinal() || elem->lo < 0 || (elem->hi > 255 && elem->kind != TK::Char))
                error(u"El tipo base de un conjunto debe ser ordinal con hasta 256 valores"_qs, pos);
            Type *s = newType(TK::Set, newName.isEmpty() ? u"set of "_qs + elem->name : newName);
            s->elem = elem;
            return s;
        }
        if (acceptKw("record")) {
            Type *r = newType(TK::Record, newName.isEmpty() ? u"record"_qs : newName);
            while (!isKw("end")) {
                QStringList names;
                do {
                    names << expectIdent();
                } while (acceptSym(","));
                expectSym(":");
                const Type *ft = parseType();
                for (const QString &n : names)
                    r->fields.push_back({n, ft});
                if (!acceptSym(";"))
                    break;
            }
            expectKw("end");
            return r;
        }
        if (isKw("class"))
            error(u"No se admiten clases definidas en el script"_qs, pos);
        if (isSym("^"))
            error(u"No se admiten punteros"_qs, pos);
        if (isKw("procedure") || isKw("function")) {
            // procedural type (events): a handler given to it must take the same parameters
            const bool isFunc = isKw("function");
            ++m_p;
            Type *pt = newType(TK::Proc, newName.isEmpty() ? (isFunc ? u"function"_qs : u"procedure"_qs) : newName);
            pt->procTyped = true;
            pt->procIsFunc = isFunc;
            pt->procParams = parseParams();
            if (isFunc) {
                expectSym(":");
                parseType();
            }
            if (acceptKw("of"))
                expectIdent();
            return pt;
        }
        if (tok().kind == Tok::Ident && !isReserved(tok().text) && !isSym("..")
            && !(peek().kind == Tok::Symbol && peek().text == u".."_qs)) {
            if (const Type *t = lookupType(tok().text)) {
                ++m_p;
                return t;
            }
            if (tok().text == u"string"_qs) {
                ++m_p;
                return &basic().String;
            }
        }
        // subrange lo..hi
        const Type *baseType = nullptr;
        auto r = parseRange(&baseType);
        Type *t = newType(baseType->kind, newName.isEmpty() ? baseType->name : newName);
        *t = *baseType;
        if (!newName.isEmpty())
            t->name = newName;
        t->lo = r.first;
        t->hi = r.second;
        t->base = baseType;
        return t;
    }

    std::pair<std::int64_t, std::int64_t> parseRange(const Type **indexType)
    {
        const int pos = tok().pos;
        if (tok().kind == Tok::Ident && !(peek().kind == Tok::Symbol && peek().text == u".."_qs)) {
            if (const Type *t = lookupType(tok().text)) {
                if (t->isOrdinal()) {
                    ++m_p;
                    *indexType = t;
                    return {t->lo, t->hi};
                }
            }
        }
        const Type *lt = nullptr;
        Value lo = constExpr(&lt);
        expectSym("..");
        const Type *ht = nullptr;
        Value hi = constExpr(&ht);
        if (!lt->isOrdinal() || !ht->isOrdinal())
            error(u"Se esperaba una expresión constante ordinal"_qs, pos);
        *indexType = lt->kind == TK::Int ? &basic().Int64 : lt;
        if (lo.m_i > hi.m_i)
            error(u"El límite inferior es mayor que el superior"_qs, pos);
        return {lo.m_i, hi.m_i};
    }

    // ---- constant expressions ----
    Value constExpr(const Type **type)
    {
        const int pos = tok().pos;
        Value v = constRel(type);
        (void)pos;
        return v;
    }
    Value constRel(const Type **t)
    {
        Value a = constSimple(t);
        while (isSym("=") || isSym("<>") || isSym("<") || isSym(">") || isSym("<=") || isSym(">=")) {
            const QString op = m_toks.at(m_p++).text;
            const Type *bt = nullptr;
            Value b = constSimple(&bt);
            int c = 0;
            if ((*t)->kind == TK::String || (*t)->kind == TK::Char)
                c = variantToString(a).compare(variantToString(b));
            else if ((*t)->kind == TK::Float || bt->kind == TK::Float)
                c = a.toDouble() < b.toDouble() ? -1 : a.toDouble() > b.toDouble() ? 1 : 0;
            else
                c = a.m_i < b.m_i ? -1 : a.m_i > b.m_i ? 1 : 0;
            bool r = op == u"="_qs ? c == 0
                : op == u"<>"_qs   ? c != 0
                : op == u"<"_qs    ? c < 0
                : op == u">"_qs    ? c > 0
                : op == u"<="_qs   ? c <= 0
                                   : c >= 0;
            a = Value(r);
            *t = &basic().Boolean;
        }
        return a;
    }
    Value constSimple(const Type **t)
    {
        Value a = constTerm(t);
        while (isSym("+") || isSym("-") || isKw("or") || isKw("xor")) {
            const QString op = m_toks.at(m_p++).text;
            const Type *bt = nullptr;
            Value b = constTerm(&bt);
            a = constBinary(op, a, *t, b, bt, t);
        }
        return a;
    }
    Value constTerm(const Type **t)
    {
        Value a = constFactor(t);
        while (isSym("*") || isSym("/") || isKw("div") || isKw("mod") || isKw("and") || isKw("shl") || isKw("shr")) {
            const int pos = tok().pos;
            const QString op = m_toks.at(m_p++).text;
            const Type *bt = nullptr;
            Value b = constFactor(&bt);
            if ((op == u"div"_qs || op == u"mod"_qs) && b.m_i == 0)
                error(u"División por cero"_qs, pos);
            a = constBinary(op, a, *t, b, bt, t);
        }
        return a;
    }
    Value constBinary(
        const QString &op, const Value &a, const Type *at, const Value &b, const Type *bt, const Type **out)
    {
        const int pos = tok().pos;
        const bool str = at->kind == TK::String || at->kind == TK::Char;
        if (str) {
            if (op != u"+"_qs)
                error(u"Operador no aplicable a este tipo de operando"_qs, pos);
            *out = &basic().String;
            return Value(variantToString(a) + variantToString(b));
        }
        if (at->kind == TK::Bool) {
            *out = &basic().Boolean;
            if (op == u"and"_qs)
                return Value(a.m_i && b.m_i);
            if (op == u"or"_qs)
                return Value(a.m_i || b.m_i);
            if (op == u"xor"_qs)
                return Value(a.m_i != b.m_i);
            error(u"Operador no aplicable a este tipo de operando"_qs, pos);
        }
        if (at->kind == TK::Float || bt->kind == TK::Float || op == u"/"_qs) {
            const double x = a.toDouble(), y = b.toDouble();
            *out = &basic().Float;
            if (op == u"+"_qs)
                return Value(x + y);
            if (op == u"-"_qs)
                return Value(x - y);
            if (op == u"*"_qs)
                return Value(x * y);
            if (op == u"/"_qs)
                return Value(x / y);
            error(u"Operador no aplicable a este tipo de operando"_qs, pos);
        }
        const std::uint64_t x = static_cast<std::uint64_t>(a.m_i), y = static_cast<std::uint64_t>(b.m_i);
        *out = &basic().Int64;
        std::int64_t r = 0;
        if (op == u"+"_qs)
            r = static_cast<std::int64_t>(x + y);
        else if (op == u"-"_qs)
            r = static_cast<std::int64_t>(x - y);
        else if (op == u"*"_qs)
            r = static_cast<std::int64_t>(x * y);
        else if (op == u"div"_qs)
            r = (a.m_i == INT64_MIN && b.m_i == -1) ? INT64_MIN : a.m_i / b.m_i;
        else if (op == u"mod"_qs)
            r = (b.m_i == -1) ? 0 : a.m_i % b.m_i;
        else if (op == u"and"_qs)
            r = a.m_i & b.m_i;
        else if (op == u"or"_qs)
            r = a.m_i | b.m_i;
        else if (op == u"xor"_qs)
            r = a.m_i ^ b.m_i;
        else if (op == u"shl"_qs)
            r = static_cast<std::int64_t>(x << (y & 63));
        else if (op == u"shr"_qs)
            r = static_cast<std::int64_t>(x >> (y & 63));
        return Value(r);
    }
    Value constFactor(const Type **t)
    {
        const Token &k = tok();
        const int pos = k.pos;
        if (k.kind == Tok::Int) {
            ++m_p;
            *t = &basic().Int64;
            return Value(k.ival);
        }
        if (k.kind == Tok::Float) {
            ++m_p;
            *t = &basic().Float;
            return Value(k.fval);
        }
        if (k.kind == Tok::String) {
            ++m_p;
            if (k.raw.size() == 1) {
                *t = &basic().Char;
                return Value::character(k.raw[0]);
            }
            *t = &basic().String;
            return Value(k.raw);
        }
        if (acceptSym("(")) {
            Value v = constExpr(t);
            expectSym(")");
            return v;
        }
        if (acceptSym("-")) {
            Value v = constFactor(t);
            if ((*t)->kind == TK::Float)
                return Value(-v.m_d);
            if ((*t)->kind != TK::Int)
                error(u"Operador no aplicable a este tipo de operando"_qs, pos);
            return Value(static_cast<std::int64_t>(0ULL - static_cast<std::uint64_t>(v.m_i)));
        }
        if (acceptSym("+"))
            return constFactor(t);
        if (acceptKw("not")) {
            Value v = constFactor(t);
            if ((*t)->kind == TK::Bool)
                return Value(!v.m_i);
            return Value(~v.m_i);
        }
        if (k.kind == Tok::Ident) {
            const QString name = k.text;
            if (name == u"chr"_qs || name == u"ord"_qs || name == u"high"_qs || name == u"low"_qs) {
                ++m_p;
                expectSym("(");
                if (name == u"high"_qs || name == u"low"_qs) {
                    const Type *ty = lookupType(tok().text);
                    if (!ty || !ty->isOrdinal())
                        error(u"Se esperaba una expresión constante"_qs, pos);
                    ++m_p;
                    expectSym(")");
                    *t = ty;
                    return ordValue(name == u"high"_qs ? ty->hi : ty->lo, ty);
                }
                const Type *at = nullptr;
                Value v = constExpr(&at);
                expectSym(")");
                if (name == u"chr"_qs) {
                    *t = &basic().Char;
                    return Value::character(QChar(static_cast<char16_t>(v.m_i)));
                }
                *t = &basic().Int64;
                return Value(v.m_i);
            }
            Sym *s = findSym(name);
            if (s && s->kind == Sym::Const) {
                ++m_p;
                s->used = true;
                *t = s->type;
                return s->val;
            }
            auto ec = m_env.consts.find(name);
            if (ec != m_env.consts.end() && !s) {
                ++m_p;
                *t = ec->first;
                return ec->second;
            }
            if (const Type *ty = lookupType(name);
                ty && ty->isOrdinal() && peek().kind == Tok::Symbol && peek().text == u"("_qs) {
                ++m_p;
                expectSym("(");
                const Type *at = nullptr;
                Value v = constExpr(&at);
                expectSym(")");
                *t = ty;
                return ordValue(v.m_i, ty);
            }
            if (!s && ec == m_env.consts.end())
                error(u"Identificador desconocido: '"_qs + k.raw + u"'"_qs, pos);
        }
        if (acceptSym("[")) {
            CharSet set;
            const Type *elem = nullptr;
            if (!isSym("]")) {
                do {
                    const Type *et = nullptr;
                    Value a = constExpr(&et);
                    elem = et;
                    std::int64_t lo = a.m_i, hi = a.m_i;
                    if (acceptSym("..")) {
                        Value b = constExpr(&et);
                        hi = b.m_i;
                    }
                    for (std::int64_t i = lo; i <= hi && i >= 0 && i < 256; ++i)
                        set.set(static_cast<size_t>(i));
                } while (acceptSym(","));
            }
            expectSym("]");
            if (elem) {
                Type *st = newType(TK::Set, u"set"_qs);
                st->elem = elem;
                *t = st;
            } else {
                *t = &basic().EmptySet;
            }
            return makeSet(set);
        }
        error(u"Se esperaba una expresión constante"_qs, pos);
    }
    static Value ordValue(std::int64_t v, const Type *t)
    {
        if (t->kind == TK::Char)
            return Value::character(QChar(static_cast<char16_t>(v)));
        if (t->kind == TK::Bool)
            return Value(v != 0);
        return Value(v);
    }

    // ---- scopes ----
    Sym *findSym(const QString &lower)
    {
        if (m_locals) {
            auto it = m_locals->find(lower);
            if (it != m_locals->end())
                return &*it;
        }
        auto g = m_globals.find(lower);
        if (g != m_globals.end())
            return &*g;
        auto d = m_declScope.find(lower);
        if (d != m_declScope.end())
            return &*d;
        return nullptr;
    }
    void declare(const QString &name, Sym s)
    {
        const QString lower = name.toLower();
        QHash<QString, Sym> &scope = m_declMode ? m_declScope : (m_locals ? *m_locals : m_globals);
        if (scope.contains(lower))
            error(u"Identificador redeclarado: '"_qs + name + u"'"_qs, s.declPos);
        s.name = name;
        scope.insert(lower, s);
    }
    int newSlot(const Type *t)
    {
        if (m_locals) {
            m_routine->localInit.push_back(defaultValue(t));
            return m_nSlots++;
        }
        m_prog->globalInit.push_back(defaultValue(t));
        return static_cast<int>(m_prog->globalInit.size()) - 1;
    }
    int tempSlot(const Type *t) { return newSlot(t); }

    // ---- conversions ----
    // Cost of converting a value of type `from` to `to`; -1 when impossible.
    int convCost(const Type *from, const Type *to) const
    {
        if (from == to)
            return 0;
        if (to->kind == TK::Variant)
            return (from->kind == TK::Record || from->kind == TK::StaticArray || from->kind == TK::Set
                       || from->kind == TK::DynArray)
                ? -1
                : (from->kind == TK::Variant ? 0 : 3);
        if (from->kind == TK::Variant)
            return (to->kind == TK::Record || to->kind == TK::StaticArray || to->kind == TK::Set
                       || to->kind == TK::DynArray)
                ? -1
                : 4;
        switch (to->kind) {
        case TK::Int:
            return from->kind == TK::Int ? (to->bits >= from->bits ? 0 : 1) : -1;
        case TK::Float:
            if (from->kind == TK::Float)
                return 0;
            return from->kind == TK::Int ? 2 : from->kind == TK::Currency ? 2 : -1;
        case TK::Currency:
            return from->kind == TK::Int ? 2 : from->kind == TK::Float ? 3 : -1;
        case TK::String:
            return from->kind == TK::String ? 0 : from->kind == TK::Char ? 1 : -1;
        case TK::Char:
            return from->kind == TK::Char ? 0 : -1;
        case TK::Bool:
            return from->kind == TK::Bool ? 0 : -1;
        case TK::Enum:
            return (from->kind == TK::Enum && (from->enumNames == to->enumNames)) ? 0 : -1;
        case TK::Set:
            if (from->kind != TK::Set)
                return -1;
            if (!from->elem || !to->elem)
                return 0;
            return convCost(from->elem, to->elem) >= 0 || from->elem->kind == to->elem->kind ? 0 : -1;
        case TK::Class:
            if (from->kind == TK::Nil)
                return 0;
            if (from->kind == TK::Class && from->cls && to->cls && from->cls->inheritsFrom(to->cls))
                return 1;
            return -1;
        case TK::DynArray:
            if (from->kind == TK::Nil)
                return 0;
            return (from->kind == TK::DynArray && convCost(from->elem, to->elem) == 0) ? 0 : -1;
        case TK::Proc:
            return (from->kind == TK::Proc || from->kind == TK::Nil) ? 0 : -1;
        case TK::OpenArray:
            return from->kind == TK::OpenArray ? 0 : -1;
        case TK::Record:
        case TK::StaticArray:
            if (from->kind == to->kind && from->name == to->name && from->fields.size() == to->fields.size()
                && from->lo == to->lo && from->hi == to->hi)
                return 0;
            return -1;
        default:
            return -1;
        }
    }
    [[noreturn]] void mismatch(const Type *from, const Type *to, int pos)
    {
        error(u"Tipos incompatibles: '"_qs + typeName(to) + u"' y '"_qs + typeName(from) + u"'"_qs, pos);
    }
    void convert(const Type *from, const Type *to, int pos)
    {
        if (convCost(from, to) < 0)
            mismatch(from, to, pos);
        if (from == to)
            return;
        if (to->kind == TK::Variant) {
            if (from->kind == TK::Float && from->isDateTime)
                gen(OP_TO_DT, 0, 0, pos);
            else if (from->kind == TK::Char)
                gen(OP_C2S, 0, 0, pos); // a character in a Variant is a string
            return;
        }
        if (from->kind == TK::Variant) {
            gen(OP_FROM_VAR, typeIndex(to), 0, pos);
            return;
        }
        switch (to->kind) {
        case TK::Int:
            if (to->bits < 64 && (to->bits < from->bits || to->isSigned != from->isSigned))
                gen(OP_TRUNC, to->bits, to->isSigned ? 1 : 0, pos);
            break;
        case TK::Float:
            if (from->kind == TK::Int)
                gen(OP_I2F, 0, 0, pos);
            else if (from->kind == TK::Currency)
                gen(OP_CUR2F, 0, 0, pos);
            if (to->isDateTime && !from->isDateTime)
                gen(OP_TO_DT, 0, 0, pos);
            else if (!to->isDateTime && from->isDateTime)
                gen(OP_KIND, static_cast<int>(Value::Kind::Float), 0, pos);
            break;
        case TK::Currency:
            if (from->kind == TK::Int)
                gen(OP_I2CUR, 0, 0, pos);
            else if (from->kind == TK::Float)
                gen(OP_F2CUR, 0, 0, pos);
            break;
        case TK::String:
            if (from->kind == TK::Char)
                gen(OP_C2S, 0, 0, pos);
            break;
        default:
            break;
        }
    }

    // ---- expressions ----
    const Type *expr() { return relation(); }

    const Type *relation()
    {
        const Type *a = simpleExpr();
        while (true) {
            const int pos = tok().pos;
            int rel = -1;
            if (isSym("="))
                rel = RelEq;
            else if (isSym("<>"))
                rel = RelNe;
            else if (isSym("<"))
                rel = RelLt;
            else if (isSym("<="))
                rel = RelLe;
            else if (isSym(">"))
                rel = RelGt;
            else if (isSym(">="))
                rel = RelGe;
            if (rel >= 0) {
                ++m_p;
                const int mark = here();
                const Type *b = simpleExpr();
                a = compare(a, b, rel, mark, pos);
                continue;
            }
            if (acceptKw("in")) {
                const Type *b = simpleExpr();
                if (b->kind != TK::Set || !a->isOrdinal())
                    error(u"Operador no aplicable a este tipo de operando"_qs, pos);
                gen(OP_IN_SET, 0, 0, pos);
                a = &basic().Boolean;
                continue;
            }
            if (acceptKw("is")) {
                const Type *ct = lookupType(tok().text);
                if (!ct || ct->kind != TK::Class)
                    expected(u"un nombre de clase"_qs);
                ++m_p;
                if (a->kind != TK::Class)
                    error(u"Operador no aplicable a este tipo de operando"_qs, pos);
                gen(OP_IS, classIndex(ct->cls), 0, pos);
                a = &basic().Boolean;
                continue;
            }
            return a;
        }
    }

    // Inserts a conversion of the left operand: code of the right operand
    // starts at `mark`; the left value sits below it on the stack. Simplest
    // is to convert the right operand and, for the left, to re-emit in place.
    void convertLeft(const Type *from, const Type *to, int mark, int pos)
    {
        // Move the right operand's code after a conversion of the left.
        std::vector<Instr> right(m_prog->code.begin() + mark, m_prog->code.end());
        std::vector<std::int32_t> rightPos(m_prog->pos.begin() + mark, m_prog->pos.end());
        m_prog->code.resize(mark);
        m_prog->pos.resize(mark);
        const int before = here();
        convert(from, to, pos);
        const int shift = here() - before;
        for (size_t i = 0; i < right.size(); ++i) {
            Instr in = right[i];
            if (shift
                && (in.op == OP_JMP || in.op == OP_JZ || in.op == OP_JNZ || in.op == OP_JF_KEEP || in.op == OP_JT_KEEP)
                && in.a >= mark)
                in.a += shift;
            m_prog->code.push_back(in);
            m_prog->pos.push_back(rightPos[i]);
        }
    }

    // Brings both operands to a common type for arithmetic / comparison.
    const Type *unify(const Type *a, const Type *b, int mark, int pos)
    {
        auto rank = [](const Type *t) {
            switch (t->kind) {
            case TK::Int:
                return 1;
            case TK::Currency:
                return 2;
            case TK::Float:
                return 3;
            default:
                return 0;
            }
        };
        if (a->kind == TK::Variant || b->kind == TK::Variant) {
            if (a->kind != TK::Variant)
                convertLeft(a, &basic().Variant, mark, pos);
            if (b->kind != TK::Variant)
                convert(b, &basic().Variant, pos);
            return &basic().Variant;
        }
        if ((a->kind == TK::String || a->kind == TK::Char) && (b->kind == TK::String || b->kind == TK::Char)) {
            if (a->kind == TK::Char)
                convertLeft(a, &basic().String, mark, pos);
            if (b->kind == TK::Char)
                convert(b, &basic().String, pos);
            return &basic().String;
        }
        const int ra = rank(a), rb = rank(b);
        if (ra && rb) {
            const Type *target = ra >= rb ? a : b;
            if (target->kind == TK::Int)
                return &basic().Int64;
            if (target->kind == TK::Float)
                target = &basic().Float;
            if (a->kind != target->kind)
                convertLeft(a, target, mark, pos);
            if (b->kind != target->kind)
                convert(b, target, pos);
            return target;
        }
        return nullptr;
    }

    const Type *compare(const Type *a, const Type *b, int rel, int mark, int pos)
    {
        const Type *bo = &basic().Boolean;
        if (a->kind == TK::Set && b->kind == TK::Set) {
            gen(OP_CMP_SET, rel, 0, pos);
            return bo;
        }
        const Type *u = unify(a, b, mark, pos);
        if (u) {
            Op op = u->kind == TK::Int    ? OP_CMP_I
                : u->kind == TK::Float    ? OP_CMP_F
                : u->kind == TK::Currency ? OP_CMP_CUR
                : u->kind == TK::String   ? OP_CMP_S
                                          : OP_CMP_V;
            gen(op, rel, 0, pos);
            return bo;
        }
        if (a->isOrdinal() && b->isOrdinal() && (a->kind == b->kind)) {
            gen(OP_CMP_I, rel, 0, pos);
            return bo;
        }
        const bool objA = a->kind == TK::Class || a->kind == TK::Nil || a->kind == TK::DynArray || a->kind == TK::Proc;
        const bool objB = b->kind == TK::Class || b->kind == TK::Nil || b->kind == TK::DynArray || b->kind == TK::Proc;
        if (objA && objB && (rel == RelEq || rel == RelNe)) {
            gen(OP_CMP_O, rel, 0, pos);
            return bo;
        }
        mismatch(b, a, pos);
    }

    const Type *simpleExpr()
    {
        const Type *a = term();
        while (true) {
            const int pos = tok().pos;
            if (isSym("+") || isSym("-")) {
                const bool plus = isSym("+");
                ++m_p;
                const int mark = here();
                const Type *b = term();
                a = arith(plus ? u'+' : u'-', a, b, mark, pos);
                continue;
            }
            if (isKw("or") || isKw("xor")) {
                const bool isOr = isKw("or");
                ++m_p;
                if (a->kind == TK::Bool && isOr) {
                    const int j = gen(OP_JT_KEEP, 0, 0, pos);
                    const Type *b = term();
                    if (b->kind != TK::Bool)
                        mismatch(b, a, pos);
                    patch(j, here());
                    continue;
                }
                const Type *b = term();
                if (a->kind == TK::Bool && b->kind == TK::Bool) {
                    gen(OP_XOR_B, 0, 0, pos);
                    continue;
                }
                if (a->kind == TK::Variant || b->kind == TK::Variant) {
                    gen(OP_VAR_OP, isOr ? 'o' : 'x', 0, pos);
                    a = &basic().Variant;
                    continue;
                }
                if (a->kind != TK::Int || b->kind != TK::Int)
                    error(u"Operador no aplicable a este tipo de operando"_qs, pos);
                gen(isOr ? OP_OR_I : OP_XOR_I, 0, 0, pos);
                a = &basic().Int64;
                continue;
            }
            return a;
        }
    }

    const Type *arith(char16_t op, const Type *a, const Type *b, int mark, int pos)
    {
        if (a->kind == TK::Set && b->kind == TK::Set && op != u'/') {
            gen(op == u'+' ? OP_SET_UNION : op == u'-' ? OP_SET_DIFF : OP_SET_INTER, 0, 0, pos);
            return a->kind == TK::Set && a->elem ? a : b;
        }
        if (op == u'/') {
            if (a->kind == TK::Variant || b->kind == TK::Variant) {
                unify(a, b, mark, pos);
                gen(OP_VAR_OP, '/', 0, pos);
                return &basic().Variant;
            }
            if (!a->isNumeric() || !b->isNumeric())
                error(u"Operador no aplicable a este tipo de operando"_qs, pos);
            if (a->kind != TK::Float)
                convertLeft(a, &basic().Float, mark, pos);
            if (b->kind != TK::Float)
                convert(b, &basic().Float, pos);
            gen(OP_DIV_F, 0, 0, pos);
            return &basic().Float;
        }
        const Type *u = unify(a, b, mark, pos);
        if (!u)
            error(u"Operador no aplicable a este tipo de operando"_qs, pos);
        switch (u->kind) {
        case TK::Int:
            gen(op == u'+' ? OP_ADD_I : op == u'-' ? OP_SUB_I : OP_MUL_I, 0, 0, pos);
            return &basic().Int64;
        case TK::Float:
            gen(op == u'+' ? OP_ADD_F : op == u'-' ? OP_SUB_F : OP_MUL_F, 0, 0, pos);
            return (a->isDateTime || b->isDateTime) && op != u'*' && !(a->isDateTime && b->isDateTime && op == u'-')
                ? &basic().DateTime
                : &basic().Float;
        case TK::Currency:
            gen(op == u'+' ? OP_ADD_CUR : op == u'-' ? OP_SUB_CUR : OP_MUL_CUR, 0, 0, pos);
            return &basic().Currency;
        case TK::String:
            if (op != u'+')
                error(u"Operador no aplicable a este tipo de operando"_qs, pos);
            gen(OP_ADD_S, 0, 0, pos);
            return &basic().String;
        case TK::Variant:
            gen(OP_VAR_OP, static_cast<int>(op), 0, pos);
            return &basic().Variant;
        default:
            error(u"Operador no aplicable a este tipo de operando"_qs, pos);
        }
    }

    const Type *term()
    {
        const Type *a = factor();
        while (true) {
            const int pos = tok().pos;
            if (isSym("*") || isSym("/")) {
                const char16_t op = tok().text[0].unicode();
                ++m_p;
                const int mark = here();
                const Type *b = factor();
                a = arith(op, a, b, mark, pos);
                continue;
            }
            if (isKw("div") || isKw("mod") || isKw("shl") || isKw("shr")) {
                const QString op = tok().text;
                ++m_p;
                const Type *b = factor();
                if (a->kind == TK::Variant || b->kind == TK::Variant) {
                    if (a->kind != TK::Variant || b->kind != TK::Variant)
                        unify(a, b, here(), pos);
                    gen(OP_VAR_OP, op == u"div"_qs ? 'd' : op == u"mod"_qs ? 'm' : op == u"shl"_qs ? 'l' : 'r', 0, pos);
                    a = &basic().Variant;
                    continue;
                }
                if (a->kind != TK::Int || b->kind != TK::Int)
                    error(u"Operador no aplicable a este tipo de operando"_qs, pos);
                if (op == u"div"_qs)
                    gen(OP_DIV_I, 0, 0, pos);
                else if (op == u"mod"_qs)
                    gen(OP_MOD_I, 0, 0, pos);
                else
                    gen(op == u"shl"_qs ? OP_SHL : OP_SHR, a->bits <= 32 ? 32 : 64, a->isSigned ? 1 : 0, pos);
                a = op.startsWith(u's') && a->bits <= 32 ? &basic().Integer : &basic().Int64;
                continue;
            }
            if (isKw("and")) {
                ++m_p;
                if (a->kind == TK::Bool) {
                    const int j = gen(OP_JF_KEEP, 0, 0, pos);
                    const Type *b = factor();
                    if (b->kind != TK::Bool)
                        mismatch(b, a, pos);
                    patch(j, here());
                    continue;
                }
                const Type *b = factor();
                if (a->kind == TK::Variant || b->kind == TK::Variant) {
                    gen(OP_VAR_OP, 'a', 0, pos);
                    a = &basic().Variant;
                    continue;
                }
                if (a->kind != TK::Int || b->kind != TK::Int)
                    error(u"Operador no aplicable a este tipo de operando"_qs, pos);
                gen(OP_AND_I, 0, 0, pos);
                a = &basic().Int64;
                continue;
            }
            if (isKw("as")) {
                ++m_p;
                const Type *ct = lookupType(tok().text);
                if (!ct || ct->kind != TK::Class)
                    expected(u"un nombre de clase"_qs);
                ++m_p;
                if (a->kind != TK::Class)
                    error(u"Operador no aplicable a este tipo de operando"_qs, pos);
                gen(OP_AS, classIndex(ct->cls), 0, pos);
                a = ct;
                continue;
            }
            return a;
        }
    }

    // Bounds the compiler's own recursion and the values one statement keeps
    // on the VM stack, so a pathological script is a compile error.
    struct Nest {
        Compiler &c;
        explicit Nest(Compiler &compiler)
            : c(compiler)
        {
            if (++c.m_nest > 200)
                c.error(u"Expresión o sentencia anidada demasiado profunda"_qs, c.tok().pos);
        }
        ~Nest() { --c.m_nest; }
    };
    int m_nest = 0;
    int m_stackUse = 0;
    void useStack(int n, int pos)
    {
        m_stackUse += n;
        if (m_stackUse > 2000)
            error(u"Expresión demasiado compleja"_qs, pos);
    }

    const Type *factor()
    {
        Nest nest(*this);
        const Token &k = tok();
        const int pos = k.pos;
        switch (k.kind) {
        case Tok::Int:
            ++m_p;
            pushConst(Value(k.ival), &basic().Int64, pos);
            return &basic().Int64;
        case Tok::Float:
            ++m_p;
            gen(OP_PUSH_CONST, constIndex(Value(k.fval)), 0, pos);
            return &basic().Float;
        case Tok::String:
            ++m_p;
            if (k.raw.size() == 1) {
                gen(OP_PUSH_CONST, constIndex(Value::character(k.raw[0])), 0, pos);
                return &basic().Char;
            }
            gen(OP_PUSH_CONST, constIndex(Value(k.raw)), 0, pos);
            return &basic().String;
        case Tok::End:
            expected(u"una expresión"_qs);
        default:
            break;
        }
        if (acceptSym("(")) {
            const Type *t = expr();
            expectSym(")");
            if (isSym(".") || isSym("[")) {
                LV lv;
                lv.kind = LV::Value;
                lv.type = t;
                return load(selectors(lv, false), pos);
            }
            return t;
        }
        if (acceptSym("-")) {
            const Type *t = factor();
            if (t->kind == TK::Int) {
                gen(OP_NEG_I, 0, 0, pos);
                return &basic().Int64;
            }
            if (t->kind == TK::Float)
                gen(OP_NEG_F, 0, 0, pos);
            else if (t->kind == TK::Currency)
                gen(OP_NEG_CUR, 0, 0, pos);
            else if (t->kind == TK::Variant)
                gen(OP_VAR_NEG, 0, 0, pos);
            else
                error(u"Operador no aplicable a este tipo de operando"_qs, pos);
            return t;
        }
        if (acceptSym("+")) {
            const Type *t = factor();
            if (!t->isNumeric() && t->kind != TK::Variant)
                error(u"Operador no aplicable a este tipo de operando"_qs, pos);
            return t;
        }
        if (acceptKw("not")) {
            const Type *t = factor();
            if (t->kind == TK::Bool)
                gen(OP_NOT_B, 0, 0, pos);
            else if (t->kind == TK::Int) {
                gen(OP_NOT_I, 0, 0, pos);
                if (t->bits < 64) {
                    gen(OP_TRUNC, t->bits, t->isSigned, pos);
                    return t;
                }
            } else if (t->kind == TK::Variant)
                gen(OP_VAR_NOT, 0, 0, pos);
            else
                error(u"Operador no aplicable a este tipo de operando"_qs, pos);
            return t;
        }
        if (acceptKw("nil")) {
            gen(OP_PUSH_CONST, constIndex(Value::nil()), 0, pos);
            return &basic().Nil;
        }
        if (isSym("["))
            return setConstructor(nullptr);
        if (isSym("@")) {
            ++m_p;
            Sym *s = tok().kind == Tok::Ident ? findSym(tok().text) : nullptr;
            if (s && s->kind == Sym::Routine)
                return procedureValue(s, nullptr);
            error(u"No se admiten punteros"_qs, pos);
        }
        if (k.kind == Tok::Ident && !isReserved(k.text)) {
            LV lv = designator(false);
            return load(lv, pos);
        }
        expected(u"una expresión"_qs);
    }

    const Type *setConstructor(const Type *want)
    {
        const int pos = tok().pos;
        expectSym("[");
        gen(OP_SET_EMPTY, 0, 0, pos);
        const Type *elem = nullptr;
        if (!isSym("]")) {
            do {
                const Type *et = expr();
                if (!et->isOrdinal())
                    error(u"Se esperaba un valor ordinal"_qs, pos);
                if (et->kind == TK::Int && elem && elem->kind == TK::Int)
                    et = elem;
                elem = elem ? elem : et;
                if (acceptSym("..")) {
                    expr();
                    gen(OP_SET_RANGE, 0, 0, pos);
                } else {
                    gen(OP_SET_ADD, 0, 0, pos);
                }
            } while (acceptSym(","));
        }
        expectSym("]");
        if (want)
            return want;
        if (!elem)
            return &basic().EmptySet;
        Type *st = newType(TK::Set, u"set of "_qs + elem->name);
        st->elem = elem;
        return st;
    }

    // An "array of const" argument: [a, b, c] as an array of variants.
    void openArrayArg()
    {
        const int pos = tok().pos;
        expectSym("[");
        int n = 0;
        const int used = m_stackUse;
        if (!isSym("]")) {
            do {
                const Type *t = expr();
                convert(t, &basic().Variant, pos);
                useStack(1, pos);
                ++n;
            } while (acceptSym(","));
        }
        m_stackUse = used;
        expectSym("]");
        gen(OP_ARR_MAKE, n, 0, pos);
    }

    // An expression meant for a target type: a set constructor takes the
    // set's type, a routine name given to a procedure value is not called.
    const Type *exprFor(const Type *target)
    {
        if (target->kind == TK::Set && isSym("["))
            return setConstructor(target);
        if (target->kind == TK::Proc && (tok().kind == Tok::Ident || isSym("@"))) {
            const int at = m_p;
            const bool addressOf = acceptSym("@");
            Sym *s = tok().kind == Tok::Ident ? findSym(tok().text) : nullptr;
            if (s && s->kind == Sym::Routine && (addressOf || !(peek().kind == Tok::Symbol && peek().text == u"("_qs)))
                return procedureValue(s, target);
            m_p = at;
        }
        return expr();
    }

    // A reference to one of the script's routines, checked against the
    // parameters of the procedural type it is given to.
    const Type *procedureValue(Sym *s, const Type *target)
    {
        const int pos = tok().pos;
        const Routine &r = m_prog->routines[static_cast<size_t>(s->index)];
        if (target && target->procTyped) {
            bool same
                = r.sig.params.size() == target->procParams.size() && (r.sig.result != nullptr) == target->procIsFunc;
            for (size_t i = 0; same && i < r.sig.params.size(); ++i) {
                const Param &a = r.sig.params[i];
                const Param &b = target->procParams[i];
                same = a.byRef() == b.byRef() && a.type->kind == b.type->kind
                    && (a.type->kind != TK::Class || !a.type->cls || !b.type->cls
                        || b.type->cls->inheritsFrom(a.type->cls));
            }
            if (!same)
                error(u"La rutina '"_qs + s->name + u"' no tiene los parámetros de '"_qs + target->name + u"'"_qs, pos);
        }
        s->used = true;
        gen(OP_PROC_VALUE, s->index, 0, pos);
        ++m_p;
        return target && target->kind == TK::Proc ? target : &basic().Proc;
    }

    // Loads what a designator left pending.
    const Type *load(const LV &lv, int pos)
    {
        switch (lv.kind) {
        case LV::Value:
            break;
        case LV::Local:
            gen(OP_LOAD_LOCAL, lv.index, 0, pos);
            break;
        case LV::Global:
            gen(OP_LOAD_GLOBAL, lv.index, 0, pos);
            break;
        case LV::LocalRef:
            gen(OP_LOAD_LREF, lv.index, 0, pos);
            break;
        case LV::Ref:
            gen(OP_LOAD_REF, 0, 0, pos);
            break;
        case LV::StrChar:
            error(u"Uso no válido del carácter de una cadena"_qs, pos);
        case LV::Prop:
            error(u"No se puede leer la propiedad"_qs, pos);
        case LV::Routine:
            break;
        case LV::Dispatch:
            error(u"Se esperaba ':='"_qs, pos);
        }
        if (lv.type->kind == TK::Void)
            error(u"La rutina '"_qs + lv.name + u"' no devuelve ningún valor"_qs, pos);
        return lv.type;
    }

    // Leaves a reference to the designated variable on the stack.
    void address(LV &lv, int pos)
    {
        switch (lv.kind) {
        case LV::Local:
            gen(OP_ADDR_LOCAL, lv.index, 0, pos);
            break;
        case LV::Global:
            gen(OP_ADDR_GLOBAL, lv.index, 0, pos);
            break;
        case LV::LocalRef:
            gen(OP_LOAD_LOCAL, lv.index, 0, pos);
            break;
        case LV::Ref:
            break;
        default:
            error(u"Se requiere una variable"_qs, pos);
        }
        if (lv.readOnly)
            error(u"No se puede asignar a '"_qs + lv.name + u"'"_qs, pos);
        if (lv.isResult)
            m_resultAssigned = true;
        lv.kind = LV::Ref;
    }

    // The value to store must already be on the stack (after whatever the LV left).
    void store(const LV &lv, int pos)
    {
        switch (lv.kind) {
        case LV::Local:
            gen(OP_STORE_LOCAL, lv.index, 0, pos);
            break;
        case LV::Global:
            gen(OP_STORE_GLOBAL, lv.index, 0, pos);
            break;
        case LV::LocalRef:
            gen(OP_STORE_LREF, lv.index, 0, pos);
            break;
        case LV::Ref:
            if (lv.addrAt >= 0 && lv.addrAt < here()
                && m_prog->code[lv.addrAt].op == (lv.arrayVarKind == LV::Local ? OP_ADDR_LOCAL : OP_ADDR_GLOBAL)
                && m_prog->code[lv.indexAt].op == OP_INDEX_ADDR) {
                m_prog->code[lv.addrAt].op = OP_NOP;
                m_prog->code[lv.indexAt].op = OP_NOP;
                gen(lv.arrayVarKind == LV::Local ? OP_STORE_INDEX_LOCAL : OP_STORE_INDEX_GLOBAL, lv.arraySlot,
                    lv.arrayLow, m_prog->pos[lv.indexAt]);
                break;
            }
            gen(OP_STORE_REF, 0, 0, pos);
            break;
        case LV::StrChar:
            gen(OP_STR_SETCHAR, 0, 0, pos);
            break;
        case LV::Prop:
            gen(OP_CALL_NATIVE, lv.propWrite, lv.propArgs + 2, pos);
            break;
        case LV::Dispatch:
            gen(OP_POP, 0, 0, pos);
            gen(OP_POP, 0, 0, pos);
            gen(OP_VAR_DISPATCH, lv.index, 0, pos);
            break;
        default:
            error(u"Se requiere una variable"_qs, pos);
        }
    }

    bool lvAssignable(const LV &lv) const
    {
        return lv.kind == LV::Local || lv.kind == LV::Global || lv.kind == LV::LocalRef || lv.kind == LV::Ref
            || lv.kind == LV::StrChar || lv.kind == LV::Prop || lv.kind == LV::Dispatch;
    }

    // Looks a name up as a member of a `with` subject.
    bool withMember(const QString &lower, LV &lv, bool wantAddr)
    {
        for (int i = static_cast<int>(m_with.size()) - 1; i >= 0; --i) {
            const WithEntry &w = m_with[i];
            if (w.type->kind == TK::Record) {
                for (size_t f = 0; f < w.type->fields.size(); ++f) {
                    if (w.type->fields[f].name.toLower() == lower) {
                        loadSlot(w.slot);
                        lv.kind = LV::Ref;
                        lv.type = w.type;
                        (void)wantAddr;
                        return true;
                    }
                }
            } else if (w.type->kind == TK::Class) {
                if (findMember(w.type, lower)) {
                    loadSlot(w.slot);
                    lv.kind = LV::Value;
                    lv.type = w.type;
                    return true;
                }
            }
        }
        return false;
    }

    const ClassInfo *classInfoOf(const Type *t) const
    {
        if (!t || !t->cls)
            return nullptr;
        auto it = m_env.classInfo.find(t->cls->name().toLower());
        return it == m_env.classInfo.end() ? nullptr : &*it;
    }
    bool findMember(const Type *t, const QString &lower) const
    {
        for (const ClassInfo *ci = classInfoOf(t); ci; ci = ci->ancestor) {
            if (ci->methods.contains(lower) || ci->props.contains(lower) || ci->consts.contains(lower)
                || ci->ctors.contains(lower))
                return true;
        }
        return lower == u"free"_qs || lower == u"destroy"_qs;
    }

    // Parses a designator. In address mode (statement heads, var arguments)
    // records and arrays are reached through references so they can be written.
    LV designator(bool wantAddr)
    {
        const Token &first = tok();
        const int pos = first.pos;
        const QString lower = first.text;
        LV lv;
        lv.name = first.raw;
        ++m_p;

        if (!m_with.empty() && withMember(lower, lv, wantAddr)) { // with members hide every other name
            --m_p; // the member name is handled as a selector
            selectorMember(lv, wantAddr);
            return selectors(lv, wantAddr);
        }

        Sym *s = findSym(lower);
        if (s) {
            s->used = true;
            switch (s->kind) {
            case Sym::Var:
                lv.type = s->type;
                lv.index = s->index;
                lv.kind = s->global ? LV::Global : s->byRef ? LV::LocalRef : LV::Local;
                lv.readOnly = s->readOnly;
                lv.isResult = s->isResult;
                return selectors(lv, wantAddr);
            case Sym::Const:
                pushConst(s->val, s->type, pos);
                lv.type = s->type;
                lv.kind = LV::Value;
                return selectors(lv, wantAddr);
            case Sym::TypeSym:
                return typeDesignator(s->type, lv, wantAddr);
            case Sym::Routine:
                if (m_routine && m_routineIndex == s->index && m_routine->sig.result && isSym(":=")) {
                    lv.kind = LV::Local;
                    lv.index = m_routine->resultSlot;
                    lv.type = m_routine->sig.result;
                    lv.isResult = true;
                    return lv;
                }
                callRoutine(s->index, pos);
                lv.kind = LV::Value;
                lv.type = m_prog->routines[s->index].sig.result ? m_prog->routines[s->index].sig.result : &basic().Void;
                return selectors(lv, wantAddr);
            }
        }
        {
            auto r = m_env.routines.find(lower);
            if (r != m_env.routines.end()) {
                const Type *rt = callNative(*r, first.raw, pos, false, false);
                lv.kind = LV::Value;
                lv.type = rt;
                return selectors(lv, wantAddr);
            }
        }
        if (int in = intrinsics().value(lower, 0)) {
            lv.kind = LV::Value;
            lv.type = intrinsic(in, pos, first.raw);
            return selectors(lv, wantAddr);
        }
        {
            auto c = m_env.consts.find(lower);
            if (c != m_env.consts.end()) {
                pushConst(c->second, c->first, pos);
                lv.kind = LV::Value;
                lv.type = c->first;
                return selectors(lv, wantAddr);
            }
        }
        if (const Type *t = m_env.typeByName.value(lower, nullptr))
            return typeDesignator(t, lv, wantAddr);
        error(u"Identificador desconocido: '"_qs + first.raw + u"'"_qs, pos);
    }

    LV typeDesignator(const Type *t, LV &lv, bool wantAddr)
    {
        const int pos = m_toks.at(m_p - 1).pos;
        if (acceptSym("(")) {
            // typecast
            const Type *from = expr();
            expectSym(")");
            typecast(from, t, pos);
            lv.kind = LV::Value;
            lv.type = t;
            return selectors(lv, wantAddr);
        }
        if (t->kind == TK::Class && isSym(".")) {
            ++m_p;
            const int mpos = tok().pos;
            const QString mname = expectIdent();
            const QString ml = mname.toLower();
            for (const ClassInfo *ci = classInfoOf(t); ci; ci = ci->ancestor) {
                auto cit = ci->ctors.find(ml);
                if (cit != ci->ctors.end()) {
                    const int native = *cit;
                    const NativeEntry &ne = m_env.natives[native];
                    const int argc = pushArgs(ne.sig, mname, mpos);
                    gen(OP_NEW, native, argc | (classIndex(t->cls) << 8), mpos);
                    lv.kind = LV::Value;
                    lv.type = t;
                    return selectors(lv, wantAddr);
                }
                auto k = ci->consts.find(ml);
                if (k != ci->consts.end()) {
                    pushConst(k->second, k->first, mpos);
                    lv.kind = LV::Value;
                    lv.type = k->first;
                    return selectors(lv, wantAddr);
                }
            }
            if (ml == u"classname"_qs) {
                gen(OP_PUSH_CONST, constIndex(Value(t->cls->name())), 0, mpos);
                lv.kind = LV::Value;
                lv.type = &basic().String;
                return selectors(lv, wantAddr);
            }
            error(u"Identificador desconocido: '"_qs + mname + u"'"_qs, mpos);
        }
        error(u"Se esperaba una expresión pero se encontró el tipo '"_qs + t->name + u"'"_qs, pos);
    }

    void typecast(const Type *from, const Type *to, int pos)
    {
        if (convCost(from, to) >= 0 && !(to->isOrdinal() && from->isOrdinal())) {
            convert(from, to, pos);
            return;
        }
        if (to->isOrdinal() && from->isOrdinal()) {
            if (to->kind == TK::Int && to->bits < 64)
                gen(OP_TRUNC, to->bits, to->isSigned, pos);
            else if (to->kind == TK::Char)
                gen(OP_TRUNC, 16, 0, pos);
            gen(OP_KIND,
                static_cast<int>(to->kind == TK::Bool ? Value::Kind::Bool
                        : to->kind == TK::Char        ? Value::Kind::Char
                                                      : Value::Kind::Int),
                0, pos);
            return;
        }
        if (to->kind == TK::Class && from->kind == TK::Class)
            return;
        if (from->kind == TK::Variant) {
            gen(OP_FROM_VAR, typeIndex(to), 0, pos);
            return;
        }
        mismatch(from, to, pos);
    }

    void selectorMember(LV &lv, bool wantAddr)
    {
        // tok() is a member name; lv holds the subject (a record ref or an object value)
        const int pos = tok().pos;
        const QString name = expectIdent();
        const QString lower = name.toLower();
        if (lv.type->kind == TK::Record) {
            for (size_t f = 0; f < lv.type->fields.size(); ++f) {
                if (lv.type->fields[f].name.toLower() == lower) {
                    if (lv.kind == LV::Ref) {
                        gen(OP_FIELD_ADDR, static_cast<int>(f), 0, pos);
                    } else {
                        gen(OP_FIELD, static_cast<int>(f), 0, pos);
                    }
                    lv.type = lv.type->fields[f].type;
                    lv.name = name;
                    return;
                }
            }
            error(u"Identificador desconocido: '"_qs + name + u"'"_qs, pos);
        }
        if (lv.type->kind == TK::Class) {
            classMember(lv, name, pos, wantAddr);
            return;
        }
        if (lv.type->kind == TK::Variant) {
            // late-bound automation: compiles, fails when run
            if (isSym("(")) {
                ++m_p;
                if (!isSym(")")) {
                    do {
                        expr();
                        gen(OP_POP, 0, 0, pos);
                    } while (acceptSym(","));
                }
                expectSym(")");
            }
            if (isSym(":=")) {
                lv.kind = LV::Dispatch;
                lv.index = constIndex(Value(name));
                lv.type = &basic().Variant;
                return;
            }
            gen(OP_VAR_DISPATCH, constIndex(Value(name)), 0, pos);
            lv.type = &basic().Variant;
            lv.kind = LV::Value;
            return;
        }
        error(u"Se esperaba un registro o un objeto antes de '.'"_qs, pos);
    }

    void classMember(LV &lv, const QString &name, int pos, bool wantAddr)
    {
        (void)wantAddr;
        const QString lower = name.toLower();
        const Type *t = lv.type;
        if (lower == u"free"_qs || lower == u"destroy"_qs) {
            gen(OP_FREE, 0, 0, pos);
            lv.kind = LV::Value;
            lv.type = &basic().Void;
            return;
        }
        for (const ClassInfo *ci = classInfoOf(t); ci; ci = ci->ancestor) {
            auto m = ci->methods.find(lower);
            if (m != ci->methods.end()) {
                lv.type = callNative(*m, name, pos, true, false);
                lv.kind = LV::Value;
                return;
            }
            auto p = ci->props.find(lower);
            if (p != ci->props.end()) {
                const ClassInfo::Prop &prop = *p;
                int nidx = 0;
                if (!prop.indexes.empty()) {
                    expectSym("[");
                    for (size_t i = 0; i < prop.indexes.size(); ++i) {
                        if (i)
                            expectSym(",");
                        const int apos = tok().pos;
                        const Type *at = expr();
                        convert(at, prop.indexes[i].type, apos);
                        ++nidx;
                    }
                    expectSym("]");
                }
                if (isSym(":=")) {
                    if (prop.writeNative < 0)
                        error(u"No se puede asignar un valor a la propiedad de solo lectura '"_qs + prop.name + u"'"_qs,
                            pos);
                    lv.kind = LV::Prop;
                    lv.propWrite = prop.writeNative;
                    lv.propArgs = nidx;
                    lv.type = prop.type;
                    lv.name = prop.name;
                    return;
                }
                if (prop.readNative < 0)
                    error(u"La propiedad '"_qs + prop.name + u"' es de solo escritura"_qs, pos);
                gen(OP_CALL_NATIVE, prop.readNative, nidx + 1, pos);
                lv.kind = LV::Value;
                lv.type = prop.type;
                lv.name = prop.name;
                return;
            }
            auto k = ci->consts.find(lower);
            if (k != ci->consts.end()) {
                gen(OP_POP, 0, 0, pos);
                pushConst(k->second, k->first, pos);
                lv.kind = LV::Value;
                lv.type = k->first;
                return;
            }
        }
        if (lower == u"classname"_qs) {
            auto r = m_env.routines.find(u"$classname"_qs);
            gen(OP_CALL_NATIVE, r->front(), 1, pos);
            lv.kind = LV::Value;
            lv.type = &basic().String;
            return;
        }
        error(u"Identificador desconocido: '"_qs + name + u"'"_qs, pos);
    }

    LV selectors(LV lv, bool wantAddr)
    {
        while (true) {
            const int pos = tok().pos;
            if (isSym("[")) {
                if (lv.type->kind == TK::Class) {
                    // default indexed property
                    const ClassInfo *ci = classInfoOf(lv.type);
                    QString def;
                    for (const ClassInfo *c = ci; c && def.isEmpty(); c = c->ancestor)
                        def = c->defaultProp;
                    if (def.isEmpty())
                        error(u"La clase '"_qs + lv.type->name + u"' no tiene propiedad por defecto"_qs, pos);
                    load(lv, pos);
                    lv.kind = LV::Value;
                    classMember(lv, def, pos, wantAddr);
                    continue;
                }
                ++m_p;
                bool first = true;
                do {
                    if (!first && lv.kind == LV::StrChar)
                        error(u"Demasiados índices"_qs, pos);
                    first = false;
                    const Type *t = lv.type;
                    if (t->kind == TK::String) {
                        if (wantAddr && lvAssignable(lv) && lv.kind != LV::Prop && lv.kind != LV::StrChar) {
                            address(lv, pos);
                            const Type *it = expr();
                            convert(it, &basic().Int64, pos);
                            lv.kind = LV::StrChar;
                            lv.type = &basic().Char;
                        } else {
                            load(lv, pos);
                            const Type *it = expr();
                            convert(it, &basic().Int64, pos);
                            gen(OP_STR_INDEX, 0, 0, pos);
                            lv.kind = LV::Value;
                            lv.type = &basic().Char;
                        }
                        continue;
                    }
                    if (t->kind == TK::Variant) {
                        load(lv, pos);
                        const Type *it = expr();
                        convert(it, &basic().Int64, pos);
                        gen(OP_FAIL, constIndex(Value(u"Los arrays Variant no están disponibles"_qs)), 0, pos);
                        lv.kind = LV::Value;
                        continue;
                    }
                    if (t->kind != TK::StaticArray && t->kind != TK::DynArray)
                        error(u"Se esperaba un array"_qs, pos);
                    const bool dyn = t->kind == TK::DynArray;
                    const std::int64_t lo = dyn ? 0 : t->lo;
                    const bool useAddr = wantAddr && lvAssignable(lv) && lv.kind != LV::Prop;
                    const bool fromVar = lv.kind == LV::Local || lv.kind == LV::Global;
                    const int addrAt = here();
                    lv.addrAt = -1;
                    // reading an element of an array variable: no copy of the array handle
                    const bool direct = !useAddr && (lv.kind == LV::Local || lv.kind == LV::Global);
                    const LV arrayVar = lv;
                    if (useAddr)
                        address(lv, pos);
                    else if (!direct)
                        load(lv, pos);
                    const Type *it = expr();
                    if (!it->isOrdinal() && it->kind != TK::Variant)
                        mismatch(it, &basic().Integer, pos);
                    if (it->kind == TK::Variant)
                        convert(it, &basic().Int64, pos);
                    if (useAddr) {
                        const int indexAt = gen(OP_INDEX_ADDR, static_cast<int>(lo), dyn ? 1 : 0, pos);
                        if (fromVar && !lv.readOnly) {
                            lv.addrAt = addrAt;
                            lv.indexAt = indexAt;
                            lv.arrayVarKind = arrayVar.kind;
                            lv.arraySlot = arrayVar.index;
                            lv.arrayLow = static_cast<int>(lo);
                        }
                        lv.kind = LV::Ref;
                    } else if (direct) {
                        gen(arrayVar.kind == LV::Local ? OP_INDEX_LOCAL : OP_INDEX_GLOBAL, arrayVar.index,
                            static_cast<int>(lo), pos);
                        lv.kind = LV::Value;
                    } else {
                        gen(OP_INDEX, static_cast<int>(lo), 0, pos);
                        lv.kind = LV::Value;
                    }
                    lv.type = t->elem;
                } while (acceptSym(","));
                expectSym("]");
                continue;
            }
            if (isSym(".")) {
                ++m_p;
                lv.addrAt = -1;
                if (lv.type->kind == TK::Record) {
                    if (wantAddr && lvAssignable(lv) && lv.kind != LV::Prop && lv.kind != LV::StrChar)
                        address(lv, pos);
                    else {
                        load(lv, pos);
                        lv.kind = LV::Value;
                    }
                    selectorMember(lv, wantAddr);
                    continue;
                }
                load(lv, pos);
                lv.kind = LV::Value;
                selectorMember(lv, wantAddr);
                continue;
            }
            if (isSym("^"))
                error(u"No se admiten punteros"_qs, pos);
            return lv;
        }
    }

    // Pushes the arguments of a call; returns how many were pushed.
    int pushArgs(const Signature &sig, const QString &name, int pos)
    {
        int n = 0;
        const bool paren = acceptSym("(");
        const int used = m_stackUse;
        if (paren && !isSym(")")) {
            do {
                if (n >= static_cast<int>(sig.params.size()))
                    error(u"Demasiados parámetros en la llamada a '"_qs + name + u"'"_qs, tok().pos);
                pushArg(sig.params[n]);
                useStack(1, tok().pos);
                ++n;
            } while (acceptSym(","));
        }
        m_stackUse = used;
        if (paren)
            expectSym(")");
        for (; n < static_cast<int>(sig.params.size()); ++n) {
            if (!sig.params[n].hasDefault)
                error(u"Faltan parámetros en la llamada a '"_qs + name + u"'"_qs,
                    tok().pos > pos ? m_toks.at(m_p - 1).pos : pos);
            pushConst(sig.params[n].defaultValue, sig.params[n].type, pos);
        }
        return n;
    }

    void pushArg(const Param &p)
    {
        const int apos = tok().pos;
        if (p.byRef()) {
            if (tok().kind != Tok::Ident)
                error(u"Se requiere una variable"_qs, apos);
            LV lv = designator(true);
            if (!lvAssignable(lv) || lv.kind == LV::StrChar || lv.kind == LV::Prop)
                error(u"Se requiere una variable"_qs, apos);
            if (p.type->kind != TK::Variant && convCost(lv.type, p.type) != 0
                && !(lv.type->kind == p.type->kind && lv.type->isOrdinal()))
                mismatch(lv.type, p.type, apos);
            address(lv, apos);
            return;
        }
        if (p.type->kind == TK::OpenArray) {
            openArrayArg();
            return;
        }
        const Type *t = exprFor(p.type);
        convert(t, p.type, apos);
        if (isAggregate(p.type) && p.mode == ParamMode::Value)
            gen(OP_CLONE, 0, 0, apos);
    }

    void callRoutine(int index, int pos)
    {
        const Routine &r = m_prog->routines[index];
        const Signature sig = r.sig;
        const QString name = r.name;
        pushArgs(sig, name, pos);
        if (r.isExternal) {
            // fails where it is called, naming the function
            gen(OP_FAIL, constIndex(Value(m_prog->routines[index].externalText)), 0, pos);
            return;
        }
        gen(OP_CALL, index, 0, pos);
    }

    // Picks the overload whose parameters fit the arguments best.
    const Type *callNative(const std::vector<int> &cands, const QString &name, int pos, bool method, bool)
    {
        int chosen = cands.front();
        if (cands.size() > 1) {
            // Overloads: look ahead at the argument types by compiling into a scratch area.
            ReadMark saveP(*this);
            const int mark = here();
            const size_t constMark = m_prog->consts.size();
            std::vector<const Type *> argTypes;
            if (acceptSym("(")) {
                if (!isSym(")")) {
                    do {
                        argTypes.push_back(expr());
                    } while (acceptSym(","));
                }
                expectSym(")");
            }
            m_prog->code.resize(mark);
            m_prog->pos.resize(mark);
            m_prog->consts.resize(constMark);
            saveP.goBack();
            int best = -1, bestCost = 1 << 30;
            for (int c : cands) {
                const Signature &sig = m_env.natives[c].sig;
                if (argTypes.size() > sig.params.size())
                    continue;
                int cost = 0;
                bool ok = true;
                for (size_t i = 0; i < sig.params.size(); ++i) {
                    if (i >= argTypes.size()) {
                        if (!sig.params[i].hasDefault)
                            ok = false;
                        continue;
                    }
                    const int cc = convCost(argTypes[i], sig.params[i].type);
                    if (cc < 0 && !(sig.params[i].type->kind == TK::OpenArray))
                        ok = false;
                    cost += std::max(cc, 0);
                }
                if (ok && cost < bestCost) {
                    best = c;
                    bestCost = cost;
                }
            }
            if (best < 0)
                error(u"No hay ninguna versión de '"_qs + name + u"' que acepte estos argumentos"_qs, pos);
            chosen = best;
        }
        const NativeEntry &ne = m_env.natives[chosen];
        const Signature sig = ne.sig;
        const int argc = pushArgs(sig, name, pos);
        gen(OP_CALL_NATIVE, chosen, argc + (method ? 1 : 0), pos);
        return sig.result ? sig.result : &basic().Void;
    }

    // ---- intrinsics ----
    LV argDesignator(int)
    {
        if (tok().kind != Tok::Ident)
            error(u"Se requiere una variable"_qs, tok().pos);
        return designator(true);
    }

    const Type *intrinsic(int id, int pos, const QString &name)
    {
        const Type *voidT = &basic().Void;
        switch (id) {
        case InWriteLn:
        case InWrite: {
            int n = 0;
            if (acceptSym("(")) {
                if (!isSym(")")) {
                    do {
                        const Type *t = expr();
                        if (t->kind == TK::Record || t->kind == TK::StaticArray || t->kind == TK::DynArray
                            || t->kind == TK::Set || t->kind == TK::Class)
                            error(u"No se puede escribir un valor de tipo '"_qs + t->name + u"'"_qs, pos);
                        if (t->kind == TK::Enum) {
                            // enumeration values print their names
                            ValueVec names;
                            for (const QString &e : t->enumNames)
                                names.push_back(Value(e));
                            gen(OP_PUSH_CONST, constIndex(makeVec(IkDynArray, names)), 0, pos);
                            gen(OP_CALL_NATIVE, m_env.routines.find(u"$enumname"_qs)->front(), 2, pos);
                        }
                        if (acceptSym(":")) {
                            // Value:Width[:Decimals]
                            const int fpos = tok().pos;
                            convert(expr(), &basic().Int64, fpos);
                            if (acceptSym(":")) {
                                convert(expr(), &basic().Int64, fpos);
                            } else {
                                gen(OP_PUSH_INT, -1, 0, fpos);
                            }
                            gen(OP_CALL_NATIVE, m_env.routines.find(u"$fmtwrite"_qs)->front(), 3, fpos);
                        }
                        ++n;
                    } while (acceptSym(","));
                }
                expectSym(")");
            }
            auto r = m_env.routines.find(id == InWriteLn ? u"$writeln"_qs : u"$write"_qs);
            gen(OP_CALL_NATIVE, r->front(), n, pos);
            return voidT;
        }
        case InLength: {
            expectSym("(");
            const Type *t = expr();
            expectSym(")");
            if (t->kind == TK::StaticArray) {
                gen(OP_POP, 0, 0, pos);
                pushConst(Value(t->hi - t->lo + 1), &basic().Int64, pos);
                return &basic().Integer;
            }
            if (t->kind != TK::String && t->kind != TK::DynArray && t->kind != TK::Char && t->kind != TK::Variant)
                mismatch(t, &basic().String, pos);
            auto r = m_env.routines.find(u"$length"_qs);
            gen(OP_CALL_NATIVE, r->front(), 1, pos);
            return &basic().Integer;
        }
        case InHigh:
        case InLow: {
            expectSym("(");
            const bool high = id == InHigh;
            if (tok().kind == Tok::Ident) {
                if (const Type *ty = lookupType(tok().text);
                    ty && (!findSym(tok().text) || findSym(tok().text)->kind == Sym::TypeSym)) {
                    ++m_p;
                    expectSym(")");
                    if (ty->isOrdinal()) {
                        pushConst(ordValue(high ? ty->hi : ty->lo, ty), ty, pos);
                        return ty;
                    }
                    if (ty->kind == TK::StaticArray) {
                        pushConst(Value(high ? ty->hi : ty->lo), &basic().Int64, pos);
                        return &basic().Int64;
                    }
                    error(u"Se esperaba un tipo ordinal o un array"_qs, pos);
                }
            }
            const Type *t = expr();
            expectSym(")");
            if (t->kind == TK::StaticArray) {
                gen(OP_POP, 0, 0, pos);
                pushConst(Value(high ? t->hi : t->lo), &basic().Int64, pos);
                return &basic().Int64;
            }
            if (t->kind == TK::DynArray || t->kind == TK::String) {
                if (!high) {
                    gen(OP_POP, 0, 0, pos);
                    pushConst(Value(std::int64_t(t->kind == TK::String ? 1 : 0)), &basic().Int64, pos);
                    return &basic().Int64;
                }
                auto r = m_env.routines.find(u"$length"_qs);
                gen(OP_CALL_NATIVE, r->front(), 1, pos);
                if (t->kind == TK::DynArray) {
                    gen(OP_PUSH_INT, 1, 0, pos);
                    gen(OP_SUB_I, 0, 0, pos);
                }
                return &basic().Int64;
            }
            if (t->isOrdinal()) {
                gen(OP_POP, 0, 0, pos);
                pushConst(ordValue(high ? t->hi : t->lo, t), t, pos);
                return t;
            }
            error(u"Se esperaba un tipo ordinal o un array"_qs, pos);
        }
        case InInc:
        case InDec: {
            expectSym("(");
            LV lv = argDesignator(pos);
            if (!lv.type->isOrdinal())
                error(u"Se esperaba una variable ordinal"_qs, pos);
            if (!lvAssignable(lv) || lv.kind == LV::StrChar)
                error(u"Se requiere una variable"_qs, pos);
            if (lv.kind == LV::Prop)
                error(u"Se requiere una variable"_qs, pos);
            const bool simpleInt
                = lv.type->kind == TK::Int && lv.type->bits == 64 && (lv.kind == LV::Local || lv.kind == LV::Global);
            if (simpleInt && !isSym(",")) {
                expectSym(")");
                gen(lv.kind == LV::Local ? OP_INC_LOCAL : OP_INC_GLOBAL, lv.index, id == InInc ? 1 : -1, pos);
                return voidT;
            }
            address(lv, pos);
            gen(OP_DUP, 0, 0, pos);
            gen(OP_LOAD_REF, 0, 0, pos);
            if (acceptSym(",")) {
                const Type *t = expr();
                convert(t, &basic().Int64, pos);
            } else {
                gen(OP_PUSH_INT, 1, 0, pos);
            }
            expectSym(")");
            gen(id == InInc ? OP_ADD_I : OP_SUB_I, 0, 0, pos);
            fixOrdinal(lv.type, pos);
            gen(OP_STORE_REF, 0, 0, pos);
            return voidT;
        }
        case InOrd: {
            expectSym("(");
            const Type *t = expr();
            expectSym(")");
            if (t->kind == TK::Variant)
                convert(t, &basic().Int64, pos);
            else if (!t->isOrdinal())
                mismatch(t, &basic().Integer, pos);
            gen(OP_KIND, static_cast<int>(Value::Kind::Int), 0, pos);
            return &basic().Int64;
        }
        case InChr: {
            expectSym("(");
            const Type *t = expr();
            expectSym(")");
            convert(t, &basic().Int64, pos);
            gen(OP_TRUNC, 16, 0, pos);
            gen(OP_KIND, static_cast<int>(Value::Kind::Char), 0, pos);
            return &basic().Char;
        }
        case InSucc:
        case InPred: {
            expectSym("(");
            const Type *t = expr();
            expectSym(")");
            if (!t->isOrdinal())
                mismatch(t, &basic().Integer, pos);
            gen(OP_PUSH_INT, 1, 0, pos);
            gen(id == InSucc ? OP_ADD_I : OP_SUB_I, 0, 0, pos);
            fixOrdinal(t, pos);
            return t->kind == TK::Int ? &basic().Int64 : t;
        }
        case InSetLength: {
            expectSym("(");
            LV lv = argDesignator(pos);
            if (lv.type->kind != TK::String && lv.type->kind != TK::DynArray)
                error(u"Se esperaba una cadena o un array dinámico"_qs, pos);
            address(lv, pos);
            expectSym(",");
            const Type *t = expr();
            convert(t, &basic().Int64, pos);
            expectSym(")");
            if (lv.type->kind == TK::DynArray)
                gen(OP_PUSH_CONST, constIndex(defaultValue(lv.type->elem)), 0, pos);
            else
                gen(OP_PUSH_CONST, constIndex(Value()), 0, pos);
            auto r = m_env.routines.find(u"$setlength"_qs);
            gen(OP_CALL_NATIVE, r->front(), 3, pos);
            return voidT;
        }
        case InAssigned: {
            expectSym("(");
            const Type *t = expr();
            expectSym(")");
            if (t->kind != TK::Class && t->kind != TK::DynArray && t->kind != TK::Proc && t->kind != TK::Nil)
                mismatch(t, &basic().Object, pos);
            gen(OP_PUSH_CONST, constIndex(Value::nil()), 0, pos);
            gen(OP_CMP_O, RelNe, 0, pos);
            return &basic().Boolean;
        }
        case InExit: {
            if (acceptSym("(")) {
                if (!m_routine || !m_routine->sig.result)
                    error(u"Exit con valor solo se admite en funciones"_qs, pos);
                const Type *t = expr();
                expectSym(")");
                convert(t, m_routine->sig.result, pos);
                gen(OP_STORE_LOCAL, m_routine->resultSlot, 0, pos);
                m_resultAssigned = true;
            }
            leaveBlocks(-1, pos);
            gen(OP_RET, 0, 0, pos);
            return voidT;
        }
        case InBreak:
        case InContinue: {
            int loop = -1;
            for (int i = static_cast<int>(m_blocks.size()) - 1; i >= 0; --i) {
                if (m_blocks[i].kind == Block::Loop) {
                    loop = i;
                    break;
                }
            }
            if (loop < 0)
                error(u"BREAK o CONTINUE fuera de un bucle"_qs, pos);
            leaveBlocks(loop, pos);
            const int j = gen(OP_JMP, 0, 0, pos);
            if (id == InBreak)
                m_blocks[loop].breaks.push_back(j);
            else
                m_blocks[loop].continues.push_back(j);
            return voidT;
        }
        case InRound:
        case InTrunc: {
            expectSym("(");
            const Type *t = expr();
            expectSym(")");
            if (t->kind == TK::Int)
                return &basic().Int64;
            if (t->kind != TK::Float && t->kind != TK::Currency && t->kind != TK::Variant)
                mismatch(t, &basic().Float, pos);
            auto r = m_env.routines.find(id == InRound ? u"$round"_qs : u"$trunc"_qs);
            gen(OP_CALL_NATIVE, r->front(), 1, pos);
            return &basic().Int64;
        }
        case InAbs:
        case InSqr: {
            expectSym("(");
            const Type *t = expr();
            expectSym(")");
            if (!t->isNumeric() && t->kind != TK::Variant)
                mismatch(t, &basic().Float, pos);
            if (t->kind == TK::Variant) {
                convert(t, &basic().Float, pos);
                t = &basic().Float;
            }
            auto r = m_env.routines.find(id == InAbs ? u"$abs"_qs : u"$sqr"_qs);
            gen(OP_CALL_NATIVE, r->front(), 1, pos);
            return t->kind == TK::Int ? &basic().Int64 : t;
        }
        case InInclude:
        case InExclude: {
            expectSym("(");
            LV lv = argDesignator(pos);
            if (lv.type->kind != TK::Set)
                error(u"Se esperaba un conjunto"_qs, pos);
            address(lv, pos);
            gen(OP_DUP, 0, 0, pos);
            gen(OP_LOAD_REF, 0, 0, pos);
            expectSym(",");
            gen(OP_SET_EMPTY, 0, 0, pos);
            const Type *t = expr();
            if (!t->isOrdinal())
                mismatch(t, lv.type->elem, pos);
            gen(OP_SET_ADD, 0, 0, pos);
            expectSym(")");
            gen(id == InInclude ? OP_SET_UNION : OP_SET_DIFF, 0, 0, pos);
            gen(OP_STORE_REF, 0, 0, pos);
            return voidT;
        }
        case InFreeAndNil: {
            expectSym("(");
            LV lv = argDesignator(pos);
            expectSym(")");
            if (lv.type->kind != TK::Class)
                mismatch(lv.type, &basic().Object, pos);
            address(lv, pos);
            gen(OP_DUP, 0, 0, pos);
            gen(OP_LOAD_REF, 0, 0, pos);
            gen(OP_FREE, 0, 0, pos);
            gen(OP_PUSH_CONST, constIndex(Value::nil()), 0, pos);
            gen(OP_STORE_REF, 0, 0, pos);
            return voidT;
        }
        case InCopy: {
            expectSym("(");
            const Type *t = expr();
            if (t->kind == TK::Char) {
                convert(t, &basic().String, pos);
                t = &basic().String;
            }
            if (t->kind == TK::Variant) {
                convert(t, &basic().String, pos);
                t = &basic().String;
            }
            if (t->kind != TK::String && t->kind != TK::DynArray)
                mismatch(t, &basic().String, pos);
            int n = 1;
            while (acceptSym(",")) {
                const Type *a = expr();
                convert(a, &basic().Int64, pos);
                ++n;
            }
            expectSym(")");
            if (n == 1 && t->kind == TK::String)
                error(u"Faltan parámetros en la llamada a '"_qs + name + u"'"_qs, pos);
            if (n == 2)
                gen(OP_PUSH_CONST, constIndex(Value(std::int64_t(INT32_MAX))), 0, pos);
            if (n == 1) {
                gen(OP_PUSH_INT, 0, 0, pos);
                gen(OP_PUSH_CONST, constIndex(Value(std::int64_t(INT32_MAX))), 0, pos);
            }
            auto r = m_env.routines.find(u"$copy"_qs);
            gen(OP_CALL_NATIVE, r->front(), 3, pos);
            return t;
        }
        default:
            break;
        }
        error(u"Identificador desconocido: '"_qs + name + u"'"_qs, pos);
    }

    // After integer arithmetic on an ordinal: bring it back to the type's width and kind.
    void fixOrdinal(const Type *t, int pos)
    {
        if (t->kind == TK::Int) {
            if (t->bits < 64)
                gen(OP_TRUNC, t->bits, t->isSigned, pos);
        } else if (t->kind == TK::Char) {
            gen(OP_TRUNC, 16, 0, pos);
            gen(OP_KIND, static_cast<int>(Value::Kind::Char), 0, pos);
        } else if (t->kind == TK::Bool) {
            gen(OP_TRUNC, 1, 0, pos);
            gen(OP_KIND, static_cast<int>(Value::Kind::Bool), 0, pos);
        }
    }

    // Code for leaving the blocks above `target` (index into m_blocks; -1: all of the routine).
    void leaveBlocks(int target, int pos)
    {
        for (int i = static_cast<int>(m_blocks.size()) - 1; i > target; --i) {
            Block &b = m_blocks[i];
            switch (b.kind) {
            case Block::Handler:
                gen(OP_EXC_END, 0, 0, pos);
                break;
            case Block::TryExcept:
            case Block::TryFinally: {
                // Whether the try ends in except or finally is known only
                // later: an except block turns the detour into no-ops.
                gen(OP_POP_HANDLER, 0, 0, pos);
                const int cont = gen(OP_PUSH_CONT, 0, 0, pos);
                const int j = gen(OP_JMP, 0, 0, pos);
                b.finallyJumps.push_back(j);
                patch(cont, here());
                break;
            }
            case Block::FinallyBody:
                gen(OP_DROP_CONT, 0, 0, pos);
                break;
            case Block::Loop:
                break;
            }
        }
    }

    // ---- statements ----
    void statementList(std::initializer_list<const char *> enders)
    {
        while (true) {
            bool end = tok().kind == Tok::End;
            for (const char *e : enders)
                end = end || isKw(e);
            if (end)
                return;
            statement();
            if (!acceptSym(";")) {
                bool ok = tok().kind == Tok::End;
                for (const char *e : enders)
                    ok = ok || isKw(e);
                if (!ok)
                    expected(u"';'"_qs);
                if (tok().kind == Tok::End)
                    expected(u"'"_qs + QString::fromLatin1(*enders.begin()).toUpper() + u"'"_qs);
                return;
            }
        }
    }

    void statement()
    {
        Nest nest(*this);
        m_stackUse = 0;
        const int pos = tok().pos;
        if (tok().kind == Tok::Symbol && tok().text == u";"_qs)
            return;
        if (isSym("(")) {
            // (Obj as TClass).Member ...
            ++m_p;
            LV lv;
            lv.kind = LV::Value;
            lv.type = expr();
            expectSym(")");
            if (!isSym(".") && !isSym("["))
                expected(u"'.'"_qs);
            lv = selectors(lv, true);
            return finishStatement(lv, pos);
        }
        if (tok().kind != Tok::Ident) {
            if (tok().kind == Tok::End)
                return;
            expected(u"una sentencia"_qs);
        }
        const QString k = tok().text;
        if (k == u"begin"_qs) {
            ++m_p;
            statementList({"end"});
            expectKw("end");
            return;
        }
        if (k == u"if"_qs)
            return ifStatement();
        if (k == u"while"_qs)
            return whileStatement();
        if (k == u"repeat"_qs)
            return repeatStatement();
        if (k == u"for"_qs)
            return forStatement();
        if (k == u"case"_qs)
            return caseStatement();
        if (k == u"try"_qs)
            return tryStatement();
        if (k == u"with"_qs)
            return withStatement();
        if (k == u"raise"_qs) {
            ++m_p;
            if (isSym(";") || isKw("end") || isKw("else") || isKw("except") || isKw("finally") || isKw("until")
                || tok().kind == Tok::End) {
                bool inHandler = false;
                for (const Block &b : m_blocks)
                    inHandler = inHandler || b.kind == Block::Handler;
                if (!inHandler)
                    error(u"'raise' sin objeto fuera de un bloque except"_qs, pos);
                gen(OP_RERAISE, 0, 0, pos);
                return;
            }
            const Type *t = expr();
            if (t->kind != TK::Class)
                mismatch(t, &basic().Object, pos);
            gen(OP_RAISE, 0, 0, pos);
            return;
        }
        if (k == u"goto"_qs || k == u"label"_qs)
            error(u"No se admite 'goto'"_qs, pos);
        if (isReserved(k))
            expected(u"una sentencia"_qs);

        LV lv = designator(true);
        finishStatement(lv, pos);
    }

    // An assignment to, or a call through, what a statement's designator left.
    void finishStatement(LV lv, int pos)
    {
        if (isSym(":=")) {
            ++m_p;
            const int apos = tok().pos;
            if (!lvAssignable(lv)) {
                if (lv.kind == LV::Value && lv.type->kind != TK::Void)
                    error(u"No se puede asignar a esta expresión"_qs, apos);
                error(u"Se requiere una variable"_qs, apos);
            }
            if (lv.readOnly)
                error(u"No se puede asignar a '"_qs + lv.name + u"'"_qs, apos);
            if (lv.isResult)
                m_resultAssigned = true;
            if (lv.kind == LV::Ref && false)
                return;
            // s := s + ...: append in place instead of copying s each time
            if (lv.type->kind == TK::String
                && (lv.kind == LV::Local || lv.kind == LV::Global || lv.kind == LV::LocalRef)
                && tok().kind == Tok::Ident && tok().text == lv.name.toLower() && peek().kind == Tok::Symbol
                && peek().text == u"+"_qs && !lv.isResult) {
                ReadMark save(*this);
                const int mark = here();
                m_p += 2;
                const Type *rest = expr();
                if (rest->kind == TK::String || rest->kind == TK::Char) {
                    // the reference goes below the appended value
                    std::vector<Instr> restCode(m_prog->code.begin() + mark, m_prog->code.end());
                    std::vector<std::int32_t> restPos(m_prog->pos.begin() + mark, m_prog->pos.end());
                    m_prog->code.resize(mark);
                    m_prog->pos.resize(mark);
                    LV target = lv;
                    address(target, apos);
                    const int shift = here() - mark;
                    for (size_t i = 0; i < restCode.size(); ++i) {
                        Instr in = restCode[i];
                        if ((in.op == OP_JMP || in.op == OP_JZ || in.op == OP_JNZ || in.op == OP_JF_KEEP
                                || in.op == OP_JT_KEEP)
                            && in.a >= mark)
                            in.a += shift;
                        m_prog->code.push_back(in);
                        m_prog->pos.push_back(restPos[i]);
                    }
                    gen(OP_APPEND_S, 0, 0, apos);
                    return;
                }
                m_prog->code.resize(mark);
                m_prog->pos.resize(mark);
                save.goBack();
            }
            const Type *t = exprFor(lv.type);
            convert(t, lv.type, apos);
            if (isAggregate(lv.type))
                gen(OP_CLONE, 0, 0, apos);
            store(lv, apos);
            return;
        }
        // a call used as a statement: drop its value
        if (lv.kind == LV::Value) {
            if (lv.type->kind != TK::Void)
                gen(OP_POP, 0, 0, pos);
            return;
        }
        if (lv.kind == LV::Prop) {
            error(u"Se esperaba ':='"_qs, tok().pos);
        }
        expected(u"':='"_qs);
    }

    void condition()
    {
        const int pos = tok().pos;
        const Type *t = expr();
        if (t->kind == TK::Variant)
            convert(t, &basic().Boolean, pos);
        else if (t->kind != TK::Bool)
            mismatch(t, &basic().Boolean, pos);
    }

    void ifStatement()
    {
        ++m_p;
        condition();
        expectKw("then");
        const int jz = gen(OP_JZ);
        statement();
        if (acceptKw("else")) {
            const int j = gen(OP_JMP);
            patch(jz, here());
            statement();
            patch(j, here());
        } else {
            patch(jz, here());
        }
    }

    void closeLoop(int continueTarget)
    {
        Block &b = m_blocks.back();
        for (int j : b.breaks)
            patch(j, here());
        for (int j : b.continues)
            patch(j, continueTarget);
        m_blocks.pop_back();
    }

    void whileStatement()
    {
        ++m_p;
        const int top = here();
        condition();
        expectKw("do");
        const int jz = gen(OP_JZ);
        m_blocks.push_back(block(Block::Loop));
        statement();
        gen(OP_JMP, top);
        patch(jz, here());
        closeLoop(top);
    }

    void repeatStatement()
    {
        ++m_p;
        const int top = here();
        m_blocks.push_back(block(Block::Loop));
        statementList({"until"});
        expectKw("until");
        const int cond = here();
        condition();
        gen(OP_JZ, top);
        closeLoop(cond);
    }

    void forStatement()
    {
        const int pos = tok().pos;
        ++m_p;
        if (tok().kind != Tok::Ident)
            expected(u"un identificador"_qs);
        LV var = designator(true);
        if ((var.kind != LV::Local && var.kind != LV::Global && var.kind != LV::LocalRef) || !var.type->isOrdinal())
            error(u"La variable de control de un FOR debe ser una variable ordinal simple"_qs, pos);
        expectSym(":=");
        const Type *t = expr();
        convert(t, var.type, pos);
        store(var, pos);
        bool down = false;
        if (acceptKw("downto"))
            down = true;
        else
            expectKw("to");
        const int limit = tempSlot(&basic().Int64);
        const Type *lt = expr();
        convert(lt, var.type, pos);
        if (var.type->kind != TK::Int)
            gen(OP_KIND, static_cast<int>(Value::Kind::Int), 0, pos);
        storeSlot(limit);
        expectKw("do");
        // if var > limit skip
        load(var, pos);
        if (var.type->kind != TK::Int)
            gen(OP_KIND, static_cast<int>(Value::Kind::Int), 0, pos);
        loadSlot(limit);
        gen(OP_CMP_I, down ? RelGe : RelLe, 0, pos);
        const int skip = gen(OP_JZ, 0, 0, pos);
        const int body = here();
        m_blocks.push_back(block(Block::Loop));
        statement();
        const int cont = here();
        load(var, pos);
        if (var.type->kind != TK::Int)
            gen(OP_KIND, static_cast<int>(Value::Kind::Int), 0, pos);
        loadSlot(limit);
        gen(OP_CMP_I, RelNe, 0, pos);
        const int done = gen(OP_JZ, 0, 0, pos);
        if (var.type->kind == TK::Int && var.type->bits == 64 && var.kind != LV::LocalRef) {
            gen(var.kind == LV::Local ? OP_INC_LOCAL : OP_INC_GLOBAL, var.index, down ? -1 : 1, pos);
        } else {
            load(var, pos);
            gen(OP_PUSH_INT, 1, 0, pos);
            gen(down ? OP_SUB_I : OP_ADD_I, 0, 0, pos);
            fixOrdinal(var.type, pos);
            if (var.type->kind == TK::Enum)
                gen(OP_KIND, static_cast<int>(Value::Kind::Int), 0, pos);
            store(var, pos);
        }
        gen(OP_JMP, body, 0, pos);
        patch(skip, here());
        patch(done, here());
        closeLoop(cont);
    }

    void storeSlot(int slot) { gen(m_locals ? OP_STORE_LOCAL : OP_STORE_GLOBAL, slot); }
    void loadSlot(int slot) { gen(m_locals ? OP_LOAD_LOCAL : OP_LOAD_GLOBAL, slot); }
    void addrSlot(int slot) { gen(m_locals ? OP_ADDR_LOCAL : OP_ADDR_GLOBAL, slot); }

    void caseStatement()
    {
        const int pos = tok().pos;
        ++m_p;
        const Type *t = expr();
        if (!t->isOrdinal() && t->kind != TK::String)
            error(u"Se esperaba una expresión ordinal"_qs, pos);
        if (t->kind == TK::Char && false)
            return;
        const bool isStr = t->kind == TK::String;
        const Type *slotType = isStr ? &basic().String : t;
        const int slot = tempSlot(slotType);
        storeSlot(slot);
        expectKw("of");
        std::vector<int> ends;
        while (!isKw("else") && !isKw("end")) {
            std::vector<int> hits;
            do {
                const int lpos = tok().pos;
                const Type *lt = nullptr;
                Value lo = constExpr(&lt);
                if (isStr ? (lt->kind != TK::String && lt->kind != TK::Char)
                          : (convCost(lt, t) < 0 && !(lt->isOrdinal() && lt->kind == t->kind)
                              && !(lt->kind == TK::Int && t->kind == TK::Int)))
                    mismatch(lt, t, lpos);
                if (acceptSym("..")) {
                    const Type *ht = nullptr;
                    Value hi = constExpr(&ht);
                    loadSlot(slot);
                    pushConst(ordInt(lo), &basic().Int64, lpos);
                    gen(isStr ? OP_CMP_S : OP_CMP_I, RelGe, 0, lpos);
                    const int jf = gen(OP_JF_KEEP, 0, 0, lpos);
                    loadSlot(slot);
                    pushConst(ordInt(hi), &basic().Int64, lpos);
                    gen(isStr ? OP_CMP_S : OP_CMP_I, RelLe, 0, lpos);
                    patch(jf, here());
                } else {
                    loadSlot(slot);
                    if (isStr)
                        gen(OP_PUSH_CONST, constIndex(Value(variantToString(lo))), 0, lpos);
                    else
                        pushConst(ordInt(lo), &basic().Int64, lpos);
                    gen(isStr ? OP_CMP_S : OP_CMP_I, RelEq, 0, lpos);
                }
                hits.push_back(gen(OP_JNZ, 0, 0, lpos));
            } while (acceptSym(","));
            expectSym(":");
            const int skip = gen(OP_JMP);
            for (int h : hits)
                patch(h, here());
            statement();
            ends.push_back(gen(OP_JMP));
            patch(skip, here());
            if (!acceptSym(";"))
                break;
        }
        if (acceptKw("else")) {
            statementList({"end"});
        }
        expectKw("end");
        for (int e : ends)
            patch(e, here());
    }
    static Value ordInt(const Value &v)
    {
        Value r = v;
        r.m_kind = Value::Kind::Int;
        return r;
    }

    void tryStatement()
    {
        const int pos = tok().pos;
        ++m_p;
        const int handler = gen(OP_TRY_EXCEPT, 0, 0, pos);
        const size_t blockIndex = m_blocks.size();
        m_blocks.push_back(block(Block::TryExcept));
        statementList({"except", "finally"});
        if (acceptKw("finally")) {
            m_prog->code[handler].op = OP_TRY_FINALLY;
            m_blocks[blockIndex].kind = Block::TryFinally;
            // normal exit: fall into the finally block with an empty continuation
            gen(OP_POP_HANDLER, 0, 0, pos);
            gen(OP_PUSH_CONT, -1, 0, pos);
            const int start = here();
            patch(handler, start);
            for (int j : m_blocks[blockIndex].finallyJumps)
                patch(j, start);
            m_blocks.pop_back();
            m_blocks.push_back(block(Block::FinallyBody));
            statementList({"end"});
            m_blocks.pop_back();
            expectKw("end");
            gen(OP_END_FINALLY, 0, 0, pos);
            return;
        }
        if (!acceptKw("except"))
            expected(u"'EXCEPT' o 'FINALLY'"_qs);
        for (int j : m_blocks.back().finallyJumps) {
            m_prog->code[j - 1].op = OP_NOP;
            m_prog->code[j].op = OP_NOP;
        }
        m_blocks.pop_back();
        gen(OP_POP_HANDLER, 0, 0, pos);
        const int skip = gen(OP_JMP, 0, 0, pos);
        patch(handler, here());
        m_blocks.push_back(block(Block::Handler));
        std::vector<int> done;
        if (isKw("on")) {
            while (acceptKw("on")) {
                const int opos = tok().pos;
                QString var;
                if (peek().kind == Tok::Symbol && peek().text == u":"_qs) {
                    var = expectIdent();
                    expectSym(":");
                }
                const Type *ct = lookupType(tok().text);
                if (!ct || ct->kind != TK::Class)
                    expected(u"un nombre de clase"_qs);
                ++m_p;
                expectKw("do");
                gen(OP_EXC_IS, classIndex(ct->cls), 0, opos);
                const int next = gen(OP_JZ, 0, 0, opos);
                QHash<QString, Sym> *scope = m_locals ? m_locals : &m_globals;
                std::optional<Sym> shadowed;
                if (!var.isEmpty()) {
                    const int slot = tempSlot(ct);
                    gen(OP_EXC_OBJ, 0, 0, opos);
                    storeSlot(slot);
                    const QString lower = var.toLower();
                    if (scope->contains(lower))
                        shadowed = scope->value(lower);
                    Sym s {Sym::Var, var, ct, Value(), slot, m_locals == nullptr, false, true, false, false, opos};
                    scope->insert(lower, s);
                }
                statement();
                if (!var.isEmpty()) {
                    scope->remove(var.toLower());
                    if (shadowed)
                        scope->insert(var.toLower(), *shadowed);
                }
                gen(OP_EXC_END, 0, 0, opos);
                done.push_back(gen(OP_JMP));
                patch(next, here());
                acceptSym(";");
            }
            if (acceptKw("else")) {
                statementList({"end"});
                gen(OP_EXC_END);
                done.push_back(gen(OP_JMP));
            } else {
                gen(OP_RERAISE);
            }
        } else {
            statementList({"end"});
            gen(OP_EXC_END);
        }
        m_blocks.pop_back();
        expectKw("end");
        for (int d : done)
            patch(d, here());
        patch(skip, here());
    }

    void withStatement()
    {
        const int pos = tok().pos;
        ++m_p;
        size_t pushed = 0;
        do {
            const int epos = tok().pos;
            LV lv = designator(true);
            if (lv.type->kind == TK::Record) {
                const int slot = tempSlot(&basic().Variant);
                if (lvAssignable(lv) && lv.kind != LV::Prop && lv.kind != LV::StrChar) {
                    address(lv, epos);
                } else {
                    load(lv, epos);
                    const int tmp = tempSlot(lv.type);
                    storeSlot(tmp);
                    addrSlot(tmp);
                }
                storeSlot(slot);
                m_with.push_back({slot, lv.type, true});
            } else if (lv.type->kind == TK::Class) {
                load(lv, epos);
                const int slot = tempSlot(lv.type);
                storeSlot(slot);
                m_with.push_back({slot, lv.type, false});
            } else {
                error(u"Se esperaba un registro o un objeto"_qs, epos);
            }
            ++pushed;
        } while (acceptSym(","));
        expectKw("do");
        if (!m_locals) {
            // globals: with-slots are global slots; LOAD_LOCAL would be wrong
        }
        statement();
        (void)pos;
        for (size_t i = 0; i < pushed; ++i)
            m_with.pop_back();
    }

    // ---- declarations ----
    void constSection()
    {
        ++m_p;
        while (tok().kind == Tok::Ident && !isReserved(tok().text)) {
            const int pos = tok().pos;
            const QString name = expectIdent();
            if (acceptSym(":")) {
                // typed constant: an initialised variable
                const Type *t = parseType();
                expectSym("=");
                Value v = typedConstValue(t);
                expectSym(";");
                declareVar(name, t, pos, &v);
                continue;
            }
            expectSym("=");
            const Type *t = nullptr;
            Value v = constExpr(&t);
            expectSym(";");
            declare(name, Sym {Sym::Const, name, t, v, 0, false, false, false, false, false, pos});
        }
    }

    Value typedConstValue(const Type *t)
    {
        const int pos = tok().pos;
        if (t->kind == TK::StaticArray) {
            expectSym("(");
            ValueVec vec;
            for (std::int64_t i = t->lo; i <= t->hi; ++i) {
                if (i > t->lo)
                    expectSym(",");
                vec.push_back(typedConstValue(t->elem));
            }
            expectSym(")");
            return makeVec(IkValArray, std::move(vec));
        }
        if (t->kind == TK::Record) {
            expectSym("(");
            ValueVec vec;
            for (const auto &f : t->fields)
                vec.push_back(defaultValue(f.type));
            while (!isSym(")")) {
                const QString fname = expectIdent().toLower();
                expectSym(":");
                bool found = false;
                for (size_t i = 0; i < t->fields.size(); ++i) {
                    if (t->fields[i].name.toLower() == fname) {
                        vec[i] = typedConstValue(t->fields[i].type);
                        found = true;
                    }
                }
                if (!found)
                    error(u"Identificador desconocido: '"_qs + fname + u"'"_qs, pos);
                if (!acceptSym(";"))
                    break;
            }
            expectSym(")");
            return makeVec(IkValArray, std::move(vec));
        }
        const Type *vt = nullptr;
        Value v = constExpr(&vt);
        if (convCost(vt, t) < 0)
            mismatch(vt, t, pos);
        return coerceTo(v, t);
    }

    void declareVar(const QString &name, const Type *t, int pos, const Value *init)
    {
        const int slot = newSlot(t);
        if (init) {
            if (m_locals)
                m_routine->localInit.back() = *init;
            else
                m_prog->globalInit.back() = *init;
        }
        declare(name, Sym {Sym::Var, name, t, Value(), slot, m_locals == nullptr, false, false, false, false, pos});
    }

    void varSection()
    {
        ++m_p;
        while (tok().kind == Tok::Ident && !isReserved(tok().text)) {
            QStringList names;
            std::vector<int> poss;
            do {
                poss.push_back(tok().pos);
                names << expectIdent();
            } while (acceptSym(","));
            expectSym(":");
            const Type *t = parseType();
            if (t->kind == TK::OpenArray)
                error(u"Tipo no válido para una variable"_qs, poss[0]);
            Value init;
            bool hasInit = false;
            if (acceptSym("=")) {
                init = typedConstValue(t);
                hasInit = true;
            }
            expectSym(";");
            for (int i = 0; i < names.size(); ++i)
                declareVar(names[i], t, poss[i], hasInit ? &init : nullptr);
        }
    }

    void typeSection()
    {
        ++m_p;
        while (tok().kind == Tok::Ident && !isReserved(tok().text)) {
            const int pos = tok().pos;
            const QString name = expectIdent();
            expectSym("=");
            if (isKw("class"))
                error(u"No se admiten clases definidas en el script"_qs, tok().pos);
            const Type *t = parseType(name);
            expectSym(";");
            declare(name, Sym {Sym::TypeSym, name, t, Value(), 0, false, false, false, false, false, pos});
        }
    }

    std::vector<Param> parseParams()
    {
        std::vector<Param> params;
        if (!acceptSym("("))
            return params;
        if (acceptSym(")"))
            return params;
        do {
            ParamMode mode = ParamMode::Value;
            if (acceptKw("var"))
                mode = ParamMode::Var;
            else if (acceptKw("const"))
                mode = ParamMode::Const;
            else if (acceptKw("out"))
                mode = ParamMode::Out;
            QStringList names;
            do {
                names << expectIdent();
            } while (acceptSym(","));
            const Type *t = &basic().Variant;
            if (acceptSym(":"))
                t = parseType();
            else if (mode == ParamMode::Value)
                expectSym(":");
            bool hasDefault = false;
            Value def;
            if (acceptSym("=")) {
                const Type *dt = nullptr;
                def = coerceTo(constExpr(&dt), t);
                hasDefault = true;
            }
            for (const QString &n : names)
                params.push_back(Param {n, t, mode, hasDefault, def});
        } while (acceptSym(";"));
        expectSym(")");
        return params;
    }

    void routineDecl()
    {
        const bool isFunc = isKw("function");
        const int pos = tok().pos;
        ++m_p;
        if (m_locals)
            error(u"No se admiten rutinas anidadas"_qs, pos);
        const int npos = tok().pos;
        const QString name = expectIdent();
        if (isSym("."))
            error(u"No se admiten clases definidas en el script"_qs, tok().pos);
        Signature sig;
        sig.params = parseParams();
        if (isFunc) {
            expectSym(":");
            sig.result = parseType();
        }
        expectSym(";");
        // directives
        bool isForward = false, isExternal = false;
        QString externalText;
        while (tok().kind == Tok::Ident) {
            const QString d = tok().text;
            if (d == u"forward"_qs) {
                ++m_p;
                isForward = true;
            } else if (d == u"stdcall"_qs || d == u"cdecl"_qs || d == u"register"_qs || d == u"pascal"_qs
                || d == u"safecall"_qs || d == u"overload"_qs) {
                ++m_p;
            } else if (d == u"external"_qs) {
                ++m_p;
                isExternal = true;
                QString lib, entry;
                // external 'lib.dll' [name 'Entry'] or the engine's 'Entry@lib.dll' form
                if (tok().kind == Tok::String) {
                    lib = tok().raw;
                    ++m_p;
                }
                if (tok().kind == Tok::Ident && tok().text == u"name"_qs) {
                    ++m_p;
                    if (tok().kind == Tok::String) {
                        entry = tok().raw;
                        ++m_p;
                    }
                }
                if (lib.contains(u'@')) {
                    entry = lib.section(u'@', 0, 0);
                    lib = lib.section(u'@', 1);
                    lib = lib.section(u' ', 0, 0);
                }
                if (entry.isEmpty())
                    entry = name;
                externalText
                    = u"La función '"_qs + entry + u"' de '"_qs + lib + u"' no está disponible en este sistema"_qs;
            } else {
                break;
            }
            expectSym(";");
        }
        const QString lower = name.toLower();
        int index = -1;
        if (Sym *existing = m_globals.contains(lower) ? &m_globals[lower] : nullptr) {
            if (existing->kind == Sym::Routine && m_prog->routines[existing->index].forward
                && !m_prog->routines[existing->index].defined) {
                index = existing->index;
                existing->used = true;
            } else {
                error(u"Identificador redeclarado: '"_qs + name + u"'"_qs, npos);
            }
        }
        if (index < 0) {
            Routine r;
            r.name = name;
            r.sig = sig;
            r.declPos = npos;
            r.nParams = static_cast<int>(sig.params.size());
            m_prog->routines.push_back(r);
            index = static_cast<int>(m_prog->routines.size()) - 1;
            declare(name, Sym {Sym::Routine, name, nullptr, Value(), index, true, false, true, false, false, npos});
        }
        Routine &r = m_prog->routines[index];
        if (isForward) {
            r.forward = true;
            return;
        }
        if (isExternal) {
            r.isExternal = true;
            r.externalText = externalText;
            r.defined = true;
            r.resultSlot = sig.result ? r.nParams : -1;
            if (sig.result)
                r.localInit.push_back(defaultValue(sig.result));
            r.entry = here();
            gen(OP_FAIL, constIndex(Value(externalText)), 0, npos);
            return;
        }
        r.defined = true;
        if (r.forward)
            r.sig = sig.params.empty() && !sig.result ? r.sig : sig;
        routineBody(index);
    }

    void routineBody(int index)
    {
        QHash<QString, Sym> locals;
        m_locals = &locals;
        m_routineIndex = index;
        m_routine = &m_prog->routines[index];
        const Signature sig = m_routine->sig;
        m_nSlots = 0;
        m_routine->localInit.clear();
        for (const Param &p : sig.params) {
            Sym s {Sym::Var, p.name, p.type, Value(), m_nSlots++, false, p.byRef(), true, false, false, tok().pos};
            declare(p.name, s);
        }
        if (sig.result) {
            m_routine->resultSlot = m_nSlots;
            m_routine = &m_prog->routines[index];
            m_routine->localInit.push_back(defaultValue(sig.result));
            Sym s {Sym::Var, u"Result"_qs, sig.result, Value(), m_nSlots++, false, false, true, true, false, tok().pos};
            locals.insert(u"result"_qs, s);
        }
        m_resultAssigned = false;
        while (true) {
            if (isKw("var"))
                varSection();
            else if (isKw("const"))
                constSection();
            else if (isKw("type"))
                typeSection();
            else if (isKw("procedure") || isKw("function"))
                error(u"No se admiten rutinas anidadas"_qs, tok().pos);
            else
                break;
            m_routine = &m_prog->routines[index];
        }
        m_routine = &m_prog->routines[index];
        m_routine->entry = here();
        const int bpos = tok().pos;
        expectKw("begin");
        statementList({"end"});
        expectKw("end");
        m_routine = &m_prog->routines[index];
        gen(OP_RET, 0, 0, m_toks.at(m_p - 1).pos);
        expectSym(";");
        // hints for unused locals, a warning for an unset result
        std::vector<const Sym *> unused;
        for (auto it = locals.begin(); it != locals.end(); ++it) {
            if (it->kind == Sym::Var && !it->used && !it->isResult)
                unused.push_back(&*it);
        }
        std::sort(unused.begin(), unused.end(), [](const Sym *a, const Sym *b) { return a->declPos < b->declPos; });
        if (sig.result && !m_resultAssigned)
            message("[Aviso]",
                u"Puede que el resultado de la función '"_qs + m_routine->name + u"' no esté definido"_qs, bpos);
        for (const Sym *s : unused)
            message("[Sugerencia]", u"La variable '"_qs + s->name + u"' se declara pero no se usa"_qs, s->declPos);
        m_locals = nullptr;
        m_routine = nullptr;
        m_routineIndex = -1;
    }

    void program()
    {
        if (acceptKw("program")) {
            expectIdent();
            expectSym(";");
        }
        if (acceptKw("uses")) {
            do {
                const int pos = tok().pos;
                const QString unit = expectIdent();
                if (unit.toLower() != u"system"_qs)
                    error(u"Identificador desconocido: '"_qs + unit + u"'"_qs, pos);
            } while (acceptSym(","));
            expectSym(";");
        }
        // main code is emitted after the routines; jump over them
        const int jmp = gen(OP_JMP, 0, 0, 0);
        while (true) {
            if (isKw("var"))
                varSection();
            else if (isKw("const"))
                constSection();
            else if (isKw("type"))
                typeSection();
            else if (isKw("procedure") || isKw("function"))
                routineDecl();
            else
                break;
        }
        for (const Routine &r : m_prog->routines) {
            if (r.forward && !r.defined)
                error(u"Declaración 'forward' sin implementar: '"_qs + r.name + u"'"_qs, r.declPos);
        }
        m_prog->mainEntry = here();
        patch(jmp, here());
        if (acceptKw("begin")) {
            statementList({"end"});
            expectKw("end");
            if (!acceptSym("."))
                expected(u"'.'"_qs);
        } else if (tok().kind != Tok::End) {
            expected(u"'BEGIN'"_qs);
        }
        gen(OP_HALT, 0, 0, m_src.size());
        if (tok().kind != Tok::End && false)
            return;
    }

    // ---- import declarations ----
    void setTokens(const QString &text)
    {
        m_toks.reset(text, {});
        m_p = 0;
    }
    Signature parseHeading(bool allowNoName, QString *name, int *kind)
    {
        // kind: 0 procedure, 1 function, 2 constructor
        *kind = isKw("function") ? 1 : isKw("constructor") ? 2 : 0;
        if (!acceptKw("function") && !acceptKw("procedure") && !acceptKw("constructor"))
            expected(u"'procedure' o 'function'"_qs);
        (void)allowNoName;
        *name = expectIdent();
        Signature sig;
        sig.params = parseParams();
        if (*kind == 1) {
            expectSym(":");
            sig.result = parseType();
        }
        acceptSym(";");
        while (tok().kind == Tok::Ident
            && (tok().text == u"overload"_qs || tok().text == u"stdcall"_qs || tok().text == u"virtual"_qs)) {
            ++m_p;
            acceptSym(";");
        }
        return sig;
    }
};

} // namespace

// ---- environment build ----
void Environment::Private::build(const Environment &env)
{
    (void)env;
    built = true;
    CompiledScript scratch;
    Compiler c(*this, &scratch);
    c.m_declMode = true;
    const BasicTypes &b = basic();
    for (const Type *t : {&b.Int64, &b.Integer, &b.Cardinal, &b.Byte, &b.ShortInt, &b.Word, &b.SmallInt, &b.Boolean,
             &b.Char, &b.String, &b.Float, &b.DateTime, &b.Currency, &b.Variant})
        typeByName.insert(t->name.toLower(), t);
    const std::pair<const char *, const Type *> aliases[] = {
        {"longint", &b.Integer},
        {"longword", &b.Cardinal},
        {"dword", &b.Cardinal},
        {"qword", &b.Int64},
        {"nativeint", &b.Int64},
        {"uint64", &b.Int64},
        {"widechar", &b.Char},
        {"ansichar", &b.Char},
        {"ansistring", &b.String},
        {"widestring", &b.String},
        {"unicodestring", &b.String},
        {"shortstring", &b.String},
        {"single", &b.Float},
        {"extended", &b.Float},
        {"real", &b.Float},
        {"double", &b.Float},
        {"tdate", &b.DateTime},
        {"ttime", &b.DateTime},
        {"olevariant", &b.Variant},
        {"comp", &b.Int64},
        {"bytebool", &b.Boolean},
        {"wordbool", &b.Boolean},
        {"longbool", &b.Boolean},
        {"tnotifyevent", &b.Proc},
    };
    for (const auto &[n, t] : aliases)
        typeByName.insert(QString::fromLatin1(n), t);
    for (const NativeEntry &ne : internalNatives) {
        natives.push_back(ne);
        routines[ne.name].push_back(static_cast<int>(natives.size()) - 1);
    }
    consts.insert(u"true"_qs, {&b.Boolean, Value(true)});
    consts.insert(u"false"_qs, {&b.Boolean, Value(false)});
    consts.insert(u"maxint"_qs, {&b.Int64, Value(std::int64_t(2147483647))});

    auto wrapErr = [&](const QString &text, const CompileError &e) {
        if (buildError.isEmpty())
            buildError = u"Declaración de importación no válida: "_qs + text + u" ("_qs + e.message + u")"_qs;
    };
    // classes first (types), then the declarations in order, then members
    for (const auto &cls : classes) {
        auto t = std::make_unique<Type>();
        t->kind = TK::Class;
        t->name = cls->name();
        t->cls = cls.get();
        ClassInfo ci;
        ci.cls = cls.get();
        ci.type = t.get();
        if (cls->ancestor())
            ci.ancestor = &classInfo[cls->ancestor()->name().toLower()];
        typeByName.insert(cls->name().toLower(), t.get());
        types.push_back(std::move(t));
        classInfo.insert(cls->name().toLower(), ci);
    }
    // ancestors may have been inserted after (QHash pointers move): fix links by name
    for (auto it = classInfo.begin(); it != classInfo.end(); ++it)
        it->ancestor = nullptr;
    for (const auto &decl : decls) {
        try {
            c.setTokens(decl.text);
            switch (decl.kind) {
            case Decl::Type: {
                const QString name = c.expectIdent();
                c.expectSym("=");
                const Type *t = c.parseType(name);
                typeByName.insert(name.toLower(), t);
                // enumeration names become constants
                if (t->kind == TK::Enum) {
                    for (int i = 0; i < t->enumNames.size(); ++i)
                        consts.insert(t->enumNames[i].toLower(), {t, Value(std::int64_t(i))});
                }
                break;
            }
            case Decl::Constant: {
                const QString name = c.expectIdent();
                if (decl.hasValue) {
                    const Type *t = &b.Variant;
                    if (c.acceptSym(":"))
                        t = c.parseType();
                    consts.insert(name.toLower(), {t, coerceTo(decl.value, t)});
                } else {
                    c.expectSym("=");
                    const Type *t = nullptr;
                    Value v = c.constExpr(&t);
                    consts.insert(name.toLower(), {t, v});
                }
                break;
            }
            case Decl::Routine: {
                QString name;
                int kind = 0;
                Signature sig = c.parseHeading(false, &name, &kind);
                NativeEntry ne;
                ne.name = name;
                ne.sig = sig;
                ne.fn = decl.fn;
                natives.push_back(ne);
                routines[name.toLower()].push_back(static_cast<int>(natives.size()) - 1);
                break;
            }
            case Decl::Variable: {
                const QString name = c.expectIdent();
                c.expectSym(":");
                const Type *t = c.parseType();
                variables.push_back({name, t});
                break;
            }
            }
        } catch (const CompileError &e) {
            wrapErr(decl.text, e);
        }
        // enumeration constants declared in the scratch scope
        for (auto it = c.m_declScope.begin(); it != c.m_declScope.end(); ++it) {
            if (it->kind == Sym::Const)
                consts.insert(it.key(), {it->type, it->val});
        }
        c.m_declScope.clear();
    }
    for (const auto &cls : classes) {
        ClassInfo &ci = classInfo[cls->name().toLower()];
        if (cls->ancestor())
            ci.ancestor = &classInfo[cls->ancestor()->name().toLower()];
        for (const auto &m : cls->members()) {
            try {
                c.setTokens(m.declaration);
                switch (m.kind) {
                case ClassImport::Member::Kind::Constructor:
                case ClassImport::Member::Kind::Method: {
                    QString name;
                    int kind = 0;
                    Signature sig = c.parseHeading(false, &name, &kind);
                    NativeEntry ne;
                    ne.name = name;
                    ne.sig = sig;
                    ne.fn = m.fn;
                    ne.ctor = m.ctor;
                    ne.cls = cls.get();
                    natives.push_back(ne);
                    const int idx = static_cast<int>(natives.size()) - 1;
                    if (m.kind == ClassImport::Member::Kind::Constructor)
                        ci.ctors.insert(name.toLower(), idx);
                    else
                        ci.methods[name.toLower()].push_back(idx);
                    break;
                }
                case ClassImport::Member::Kind::Property:
                case ClassImport::Member::Kind::Event: {
                    c.expectKw("property");
                    ClassInfo::Prop p;
                    p.name = c.expectIdent();
                    if (c.acceptSym("[")) {
                        do {
                            c.acceptKw("const");
                            QStringList names;
                            do {
                                names << c.expectIdent();
                            } while (c.acceptSym(","));
                            c.expectSym(":");
                            const Type *it = c.parseType();
                            for (const QString &n : names)
                                p.indexes.push_back(Param {n, it, ParamMode::Value, false, Value()});
                        } while (c.acceptSym(";"));
                        c.expectSym("]");
                    }
                    c.expectSym(":");
                    p.type = c.parseType();
                    if (c.acceptSym(";") && c.tok().kind == Tok::Ident && c.tok().text == u"default"_qs) {
                        p.isDefault = true;
                        ci.defaultProp = p.name;
                    }
                    p.isEvent = m.kind == ClassImport::Member::Kind::Event;
                    NativeEntry rd;
                    rd.name = p.name;
                    rd.sig.params = p.indexes;
                    rd.sig.result = p.type;
                    rd.fn = m.fn;
                    rd.cls = cls.get();
                    if (m.fn) {
                        natives.push_back(rd);
                        p.readNative = static_cast<int>(natives.size()) - 1;
                    }
                    NativeFn wfn = p.isEvent ? m.fn : m.write;
                    if (m.write) {
                        NativeEntry wr = rd;
                        wr.sig.params.push_back(Param {u"Value"_qs, p.type, ParamMode::Value, false, Value()});
                        wr.sig.result = nullptr;
                        wr.fn = m.write;
                        natives.push_back(wr);
                        p.writeNative = static_cast<int>(natives.size()) - 1;
                    }
                    (void)wfn;
                    ci.props.insert(p.name.toLower(), p);
                    break;
                }
                case ClassImport::Member::Kind::Constant: {
                    const QString name = c.expectIdent();
                    c.expectSym("=");
                    const Type *t = nullptr;
                    Value v = c.constExpr(&t);
                    ci.consts.insert(name.toLower(), {t, v});
                    break;
                }
                }
            } catch (const CompileError &e) {
                wrapErr(m.declaration, e);
            }
        }
    }
}

// ---- compile ----
static CompileResult compileUnguarded(
    std::shared_ptr<const Environment> env, const QString &source, const CompileOptions &options);

CompileResult compile(std::shared_ptr<const Environment> env, const QString &source, const CompileOptions &options)
{
    try {
        return compileUnguarded(std::move(env), source, options);
    } catch (...) {
        CompileResult r;
        r.messages << u"[Error] (1:1): Error interno del compilador"_qs;
        r.errorPos = 1;
        return r;
    }
}

static CompileResult compileUnguarded(
    std::shared_ptr<const Environment> env, const QString &source, const CompileOptions &options)
{
    CompileResult result;
    Environment::Private &envd = *env->d();
    if (!envd.built)
        envd.build(*env);
    auto prog = std::make_shared<CompiledScript>();
    prog->env = env;
    prog->source = source;
    Compiler c(envd, prog.get());
    c.m_src = source;
    auto fail = [&](const QString &msg, int pos) {
        c.message("[Error]", msg, pos);
        result.messages = c.m_messages;
        result.errorPos = std::min<int>(pos, source.size()) + 1;
        result.ok = false;
    };
    if (!envd.buildError.isEmpty()) {
        result.messages << u"[Error] (0:0): "_qs + envd.buildError;
        result.errorPos = 0;
        return result;
    }
    c.m_toks.reset(source, options.defines);
    try {
        // globals of the environment
        for (const auto &[name, type] : envd.variables) {
            const int slot = static_cast<int>(prog->globalInit.size());
            prog->globalInit.push_back(c.defaultValue(type));
            prog->globalIndex.insert(name.toLower(), slot);
            c.m_globals.insert(
                name.toLower(), Sym {Sym::Var, name, type, Value(), slot, true, false, true, false, false, 0});
        }
        c.program();
        for (auto it = c.m_globals.begin(); it != c.m_globals.end(); ++it) {
            if (it->kind == Sym::Var)
                prog->globalIndex.insert(it.key(), it->index);
        }
    } catch (const CompileError &e) {
        fail(e.message, e.pos);
        return result;
    } catch (const std::exception &e) {
        fail(QString::fromUtf8(e.what()), c.tok().pos);
        return result;
    }
    result.ok = true;
    result.messages = c.m_messages;
    result.code = prog;
    return result;
}

} // namespace talvo::script
