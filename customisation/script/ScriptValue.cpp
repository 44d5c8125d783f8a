// Values, objects and the import table of the script engine.

#include <QDateTime>

#include <cmath>
#include <mutex>
#include <unordered_map>

#include "customisation/script/ScriptInternal.h"
#include "platform/core/Convert.h"
#include "platform/core/FormatDateTime.h"
#include "platform/core/FormatFloat.h"

namespace talvo::script {

namespace {

// Describes an integer type by width and derives its range: 8 bits give -128..127 when signed and
// 0..255 when unsigned.
Type intType(const char *name, int bits, bool isSigned)
{
    Type t;
    t.kind = TK::Int;
    t.name = QString::fromLatin1(name);
    t.bits = bits;
    t.isSigned = isSigned;
    // Handled apart because shifting a 64-bit one by 64 is undefined. The range is the signed one
    // whatever isSigned says, as lo and hi are themselves signed 64-bit values.
    if (bits == 64) {
        t.lo = INT64_MIN;
        t.hi = INT64_MAX;
    } else if (isSigned) {
        t.lo = -(std::int64_t(1) << (bits - 1));
        t.hi = (std::int64_t(1) << (bits - 1)) - 1;
    } else {
        t.lo = 0;
        t.hi = (std::int64_t(1) << bits) - 1;
    }
    return t;
}

// Leaves lo and hi at zero, so an ordinal type made this way needs its range filled in afterwards,
// as the BasicTypes constructor does for Boolean and Char.
Type simpleType(TK kind, const char *name)
{
    Type t;
    t.kind = kind;
    t.name = QString::fromLatin1(name);
    return t;
}

// Being noreturn, it can end a conversion branch that has no value to return.
[[noreturn]] void variantError(const Value &v, const char *target)
{
    // Indexed by the numeric value of Value::Kind, so the entries must keep that enum's order and
    // a new kind needs a new entry here.
    static const char *const names[]
        = {"Empty", "Null", "Integer", "Boolean", "Char", "Double", "Currency", "Date", "String", "Object", "Internal"};
    throw ScriptException(u"EVariantError"_qs,
        u"No se puede convertir un Variant de tipo ("_qs + QString::fromLatin1(names[static_cast<int>(v.m_kind)])
            + u") en tipo ("_qs + QString::fromLatin1(target) + u")"_qs);
}

} // namespace

BasicTypes::BasicTypes()
    : Int64(intType("Int64", 64, true))
    , Integer(intType("Integer", 32, true))
    , Cardinal(intType("Cardinal", 32, false))
    , Byte(intType("Byte", 8, false))
    , ShortInt(intType("ShortInt", 8, true))
    , Word(intType("Word", 16, false))
    , SmallInt(intType("SmallInt", 16, true))
    , Boolean(simpleType(TK::Bool, "Boolean"))
    , Char(simpleType(TK::Char, "Char"))
    , String(simpleType(TK::String, "String"))
    , Float(simpleType(TK::Float, "Double"))
    , DateTime(simpleType(TK::Float, "TDateTime"))
    , Currency(simpleType(TK::Currency, "Currency"))
    , Variant(simpleType(TK::Variant, "Variant"))
    , Nil(simpleType(TK::Nil, "nil"))
    , Void(simpleType(TK::Void, "procedure"))
    , OpenArray(simpleType(TK::OpenArray, "array of const"))
    , EmptySet(simpleType(TK::Set, "set"))
    , Proc(simpleType(TK::Proc, "procedure"))
    , Object(simpleType(TK::Class, "TObject"))
{
    // Float and DateTime are both TK::Float, and the isDateTime flag set below is what separates
    // them in coerceTo(). The ranges cannot come from simpleType(), which knows just the kind and
    // the name.
    Boolean.lo = 0;
    Boolean.hi = 1;
    Boolean.bits = 1;
    Char.lo = 0;
    Char.hi = 65535;
    Char.bits = 16;
    Char.isSigned = false;
    DateTime.isDateTime = true;
}

const BasicTypes &basic()
{
    // One instance for the whole process, so the addresses of its members stay fixed and can be
    // held as const Type pointers.
    static const BasicTypes types;
    return types;
}

// ---- dates ----
double daysFromDateTime(const QDateTime &dt)
{
    static const QDate base(1899, 12, 30);
    const double days = static_cast<double>(base.daysTo(dt.date()));
    const double frac = dt.time().msecsSinceStartOfDay() / 86400000.0;
    // Before the base date the day count is negative but the time of day still counts forward, so
    // the fraction is subtracted. 18:00 on 1899-12-29 is day -1 with fraction 0.75 and is stored
    // as -1.75.
    return days >= 0 ? days + frac : days - frac;
}

QDateTime dateTimeFromDays(double d)
{
    static const QDate base(1899, 12, 30);
    const double whole = std::trunc(d);
    // The absolute value undoes that sign rule: -1.75 splits into day -1 and fraction 0.75, which
    // is 18:00 again.
    double frac = std::fabs(d - whole);
    qint64 ms = std::llround(frac * 86400000.0);
    // Rounding can reach a full day, as with a fraction of 0.999999999999, and QTime has no such
    // time. Clamping to the last millisecond keeps the result on the same date.
    if (ms >= 86400000)
        ms = 86399999;
    return QDateTime(base.addDays(static_cast<qint64>(whole)), QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)));
}

// ---- Value ----
Value Value::character(QChar c)
{
    Value v;
    v.m_kind = Kind::Char;
    v.m_i = c.unicode();
    return v;
}

Value Value::dateTime(double days)
{
    Value v;
    v.m_kind = Kind::DateTime;
    v.m_d = days;
    return v;
}

namespace {

// Live boxes by instance, so that wrapping the same instance again gives the
// same script object: freeing it through one reference is seen by all.
struct BoxRegistry {
    // Guards both the map and the sweep threshold. The map holds weak pointers, so being
    // registered does not keep a box alive.
    std::mutex mutex;
    std::unordered_map<void *, std::weak_ptr<ObjectBox>> boxes;
    size_t sweepAt = 1024;
};

BoxRegistry &registry()
{
    static BoxRegistry r;
    return r;
}

} // namespace

// Wraps a host instance, reusing its live box when there is one. A reused box keeps the ownership
// it was created with; the argument applies to new boxes alone. A null instance gives nil without
// touching the registry.
Value Value::object(void *instance, const ClassImport *cls, Ownership ownership)
{
    if (!instance)
        return nil();
    BoxRegistry &r = registry();
    // Held from the lookup to the insertion, so two threads wrapping the same instance cannot each
    // create a box.
    std::lock_guard lock(r.mutex);
    auto it = r.boxes.find(instance);
    if (it != r.boxes.end()) {
        // Promoting the weak pointer keeps the box alive through the checks that follow.
        std::shared_ptr<ObjectBox> box = it->second.lock();
        // an unrelated class means the address now holds another object
        const bool related = !cls || !box || !box->cls || cls->inheritsFrom(box->cls) || box->cls->inheritsFrom(cls);
        // A freed box is passed over even when its class fits, since the address may have been
        // given to a new object that must not appear freed.
        if (box && !box->freed && related) {
            if (cls && box->cls && cls != box->cls && cls->inheritsFrom(box->cls))
                box->cls = cls; // the more derived class is the better one
            return Value(ObjectRef(box));
        }
    }
    auto box = std::make_shared<ObjectBox>();
    box->instance = instance;
    box->cls = cls;
    box->ownership = ownership;
    // Replaces any expired, freed or unrelated entry for this address. Values still holding the
    // old box keep it, with its freed flag.
    r.boxes[instance] = box;
    // Expired entries are removed in bulk once the map reaches the threshold. The next threshold
    // is twice what survived, at least 1024: 1000 live boxes give 2000, 100 give 1024. This
    // spreads the cost of a full pass over many insertions.
    if (r.boxes.size() >= r.sweepAt) {
        for (auto i = r.boxes.begin(); i != r.boxes.end();) {
            if (i->second.expired())
                i = r.boxes.erase(i);
            else
                ++i;
        }
        r.sweepAt = std::max<size_t>(1024, r.boxes.size() * 2);
    }
    return Value(ObjectRef(box));
}

Value Value::fromVariant(const QVariant &v)
{
    // The two tests must stay in this order: an invalid variant carries no value at all, whereas a
    // valid but null one becomes the script's Null.
    if (!v.isValid())
        return Value();
    if (v.isNull())
        return null();
    switch (v.typeId()) {
    case QMetaType::Bool:
        return Value(v.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return Value(static_cast<std::int64_t>(v.toLongLong()));
    case QMetaType::Double:
    case QMetaType::Float:
        return Value(v.toDouble());
    case QMetaType::QChar:
        return character(v.toChar());
    case QMetaType::QDate:
        return dateTime(daysFromDateTime(v.toDate().startOfDay()));
    case QMetaType::QDateTime:
        return dateTime(daysFromDateTime(v.toDateTime()));
    case QMetaType::QTime:
        // A bare time has no day part, so 18:00 becomes 0.75.
        return dateTime(v.toTime().msecsSinceStartOfDay() / 86400000.0);
    default:
        break;
    }
    // Currency is registered with the meta-type system at run time, so its id cannot be a case
    // label. Comparing the exact id keeps out other types that merely convert to Currency.
    if (v.canConvert<Currency>() && v.typeId() == QMetaType::fromType<Currency>().id())
        return Value(v.value<Currency>());
    return Value(v.toString());
}

// Fractions are rounded, not cut. Null, objects and internal kinds raise EVariantError, while
// Unassigned counts as 0.
std::int64_t Value::toInt() const
{
    switch (m_kind) {
    case Kind::Unassigned:
        return 0;
    case Kind::Int:
    case Kind::Bool:
    case Kind::Char:
        return m_i;
    case Kind::Float:
    case Kind::DateTime:
        // In the default rounding mode ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
        // The Currency case below asks for the same rule.
        return static_cast<std::int64_t>(std::nearbyint(m_d));
    case Kind::Currency:
        // After rounding to no decimals the raw amount is a whole multiple of Scale, so the
        // division leaves no remainder.
        return Currency::fromRaw(m_i).roundHalfEven(0).raw() / Currency::Scale;
    case Kind::String: {
        bool ok = false;
        // Integer text is tried first because a detour through double would lose digits beyond 53
        // bits. Text such as "2.5" falls through to the float parse and is rounded to 2.
        const qlonglong i = m_s.trimmed().toLongLong(&ok);
        if (ok)
            return i;
        double d = 0;
        if (TryStrToFloat(m_s, &d))
            return static_cast<std::int64_t>(std::nearbyint(d));
        variantError(*this, "Integer");
    }
    default:
        variantError(*this, "Integer");
    }
}

bool Value::toBool() const
{
    switch (m_kind) {
    case Kind::Unassigned:
        return false;
    case Kind::Int:
    case Kind::Bool:
    case Kind::Char:
    case Kind::Currency:
        // The raw Currency amount can be tested directly, as it is zero exactly when the amount
        // is. Even the smallest fraction therefore counts as true.
        return m_i != 0;
    case Kind::Float:
    case Kind::DateTime:
        return m_d != 0;
    case Kind::String: {
        const QString t = m_s.trimmed();
        // Accepts the words toString() produces, in any case and with blanks around them. Other
        // text must parse as a number, so "0" is false, "2" is true and "abc" raises.
        if (t.compare(u"true"_qs, Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare(u"false"_qs, Qt::CaseInsensitive) == 0)
            return false;
        double d = 0;
        if (TryStrToFloat(t, &d))
            return d != 0;
        variantError(*this, "Boolean");
    }
    default:
        variantError(*this, "Boolean");
    }
}

double Value::toDouble() const
{
    switch (m_kind) {
    case Kind::Unassigned:
        return 0;
    case Kind::Int:
    case Kind::Bool:
    case Kind::Char:
        // Bool and Char convert by their stored ordinal, so the character A gives 65.
        return static_cast<double>(m_i);
    case Kind::Float:
    case Kind::DateTime:
        return m_d;
    case Kind::Currency:
        return Currency::fromRaw(m_i).toDouble();
    case Kind::String: {
        double d = 0;
        if (TryStrToFloat(m_s, &d))
            return d;
        variantError(*this, "Double");
    }
    default:
        variantError(*this, "Double");
    }
}

Currency Value::toCurrency() const
{
    switch (m_kind) {
    case Kind::Currency:
        return Currency::fromRaw(m_i);
    case Kind::Int:
    case Kind::Bool:
        // Integers go straight to Currency, since a double could not hold every large one exactly.
        return Currency::fromInt(m_i);
    case Kind::String: {
        Currency c;
        if (TryStrToCurr(m_s, &c))
            return c;
        variantError(*this, "Currency");
    }
    default:
        return Currency::fromDouble(toDouble());
    }
}

QString Value::toString() const
{
    switch (m_kind) {
    case Kind::Unassigned:
    case Kind::Null:
        // Null becomes empty text here, although the numeric and Boolean conversions reject it.
        return QString();
    case Kind::Int:
        return QString::number(m_i);
    case Kind::Bool:
        return m_i ? u"True"_qs : u"False"_qs;
    case Kind::Char:
        return QString(QChar(static_cast<char16_t>(m_i)));
    case Kind::Float:
        return FloatToStr(m_d);
    case Kind::DateTime: {
        const QDateTime dt = dateTimeFromDays(m_d);
        return DateTimeToStr(dt);
    }
    case Kind::Currency:
        return CurrToStr(Currency::fromRaw(m_i));
    case Kind::String:
        return m_s;
    default:
        variantError(*this, "String");
    }
}

QChar Value::toChar() const
{
    // Text gives its first character, or a null QChar when empty. Other kinds go through toInt(),
    // so the Int 65 gives A, and a Null raises.
    if (m_kind == Kind::String)
        return m_s.isEmpty() ? QChar() : m_s[0];
    return QChar(static_cast<char16_t>(toInt()));
}

ObjectRef Value::toObject() const
{
    // The returned reference shares the box, so a later free is visible through it. Unassigned and
    // Null give an empty reference instead of an error.
    if (m_kind == Kind::Object)
        return ObjectRef(std::static_pointer_cast<ObjectBox>(m_obj));
    if (m_kind == Kind::Unassigned || m_kind == Kind::Null)
        return ObjectRef();
    variantError(*this, "Object");
}

QVariant Value::toVariant() const
{
    switch (m_kind) {
    case Kind::Unassigned:
        return QVariant();
    case Kind::Null:
        // A typed null is valid but null, which lets fromVariant() tell it from Unassigned on the
        // way back.
        return QVariant(QMetaType(QMetaType::QString));
    case Kind::Int:
        return QVariant(static_cast<qlonglong>(m_i));
    case Kind::Bool:
        return QVariant(m_i != 0);
    case Kind::Char:
        return QVariant(QChar(static_cast<char16_t>(m_i)));
    case Kind::Float:
        return QVariant(m_d);
    case Kind::DateTime:
        return QVariant(dateTimeFromDays(m_d));
    case Kind::Currency:
        return QVariant::fromValue(Currency::fromRaw(m_i));
    case Kind::String:
        return QVariant(m_s);
    default:
        // Objects and internal values such as sets and arrays have no host form here and come out
        // as an invalid variant, without an error.
        return QVariant();
    }
}

// Packs members 0 to 63 into a mask, one bit per ordinal: the set of 0 and 3 gives 1 + 8 = 9.
// Members from 64 up are left out, and a value that is not a set gives 0.
std::uint64_t Value::setBits() const
{
    if (m_kind != Kind::Internal || m_sub != IkSet || !m_obj)
        return 0;
    const CharSet &set = *setOf(*this);
    std::uint64_t bits = 0;
    for (size_t i = 0; i < 64; ++i)
        if (set.test(i))
            bits |= std::uint64_t(1) << i;
    return bits;
}

Value Value::fromSetBits(std::uint64_t bits)
{
    CharSet set;
    for (size_t i = 0; i < 64; ++i)
        if (bits & (std::uint64_t(1) << i))
            set.set(i);
    // The result is a full 256-member set whose upper 192 members are absent.
    return makeSet(set);
}

QString variantToString(const Value &v)
{
    return v.toString();
}

Value makeSet(const CharSet &s)
{
    Value v;
    v.m_kind = Value::Kind::Internal;
    // m_obj does not record its own type, so m_sub must match what is stored: setOf() and vecOf()
    // cast without checking.
    v.m_sub = IkSet;
    v.m_obj = std::make_shared<CharSet>(s);
    return v;
}

Value makeVec(std::uint8_t sub, ValueVec vec)
{
    Value v;
    v.m_kind = Value::Kind::Internal;
    // The sub-kind decides how the vector behaves later: cloneValue() copies an IkValArray and
    // leaves an IkDynArray shared.
    v.m_sub = sub;
    v.m_obj = std::make_shared<ValueVec>(std::move(vec));
    return v;
}

Value cloneValue(const Value &v)
{
    // Sets, references and dynamic arrays return as they are, still pointing at the same storage.
    if (v.m_kind != Value::Kind::Internal || v.m_sub != IkValArray || !v.m_obj)
        return v;
    ValueVec copy;
    const ValueVec &src = *vecOf(v);
    copy.reserve(src.size());
    for (const Value &e : src)
        copy.push_back(cloneValue(e));
    return makeVec(IkValArray, std::move(copy));
}

Value coerceTo(const Value &v, const Type *t)
{
    // With no static type there is nothing to convert to, so the value passes through.
    if (!t)
        return v;
    switch (t->kind) {
    case TK::Int: {
        std::int64_t i = v.toInt();
        if (t->bits < 64) {
            // Out-of-range integers wrap to the type's width instead of raising. Storing 300 in a
            // Byte keeps the low 8 bits, 44. For a ShortInt, 200 has its top bit set, so the upper
            // bits are filled with ones and the result is -56. The 64-bit case skips this because
            // the shift would be undefined.
            const std::uint64_t mask = (std::uint64_t(1) << t->bits) - 1;
            std::uint64_t u = static_cast<std::uint64_t>(i) & mask;
            if (t->isSigned && (u >> (t->bits - 1)))
                u |= ~mask;
            i = static_cast<std::int64_t>(u);
        }
        return Value(i);
    }
    case TK::Enum:
        // The ordinal is not compared with the enum's range here.
        return Value(v.toInt());
    case TK::Bool:
        return Value(v.toBool());
    case TK::Char:
        return Value::character(v.toChar());
    case TK::Float:
        if (t->isDateTime)
            return Value::dateTime(v.toDouble());
        return Value(v.toDouble());
    case TK::Currency:
        return Value(v.toCurrency());
    case TK::String:
        return Value(v.toString());
    case TK::Class:
        // Unassigned and Null turn into an empty object reference, and other non-object kinds
        // raise in toObject(). The object's class is not compared with the target type.
        if (v.m_kind != Value::Kind::Object)
            return Value(v.toObject());
        return v;
    default:
        // Variants, sets, records and arrays come back unconverted and uncloned, so a store
        // needing its own copy must call cloneValue() as well.
        return v;
    }
}

ScriptException runError(const QString &message)
{
    return ScriptException(QString(), message);
}

// ---- ObjectRef ----
void *ObjectRef::instance() const
{
    // Does not look at the freed flag, so a caller about to use the pointer should ask isFreed()
    // first.
    return m_box ? m_box->instance : nullptr;
}
const ClassImport *ObjectRef::classImport() const
{
    return m_box ? m_box->cls : nullptr;
}
bool ObjectRef::isFreed() const
{
    // An empty reference reports false: it has no object, which is different from holding a freed
    // one. The flag sits in the shared box, so all references to that box agree.
    return m_box && m_box->freed;
}

// ---- ClassImport ----
ClassImport::ClassImport(QString name, QString ancestor)
    : m_name(std::move(name))
    , m_ancestor(std::move(ancestor))
{
}

ClassImport &ClassImport::addConstructor(const QString &declaration, ConstructorFn fn)
{
    // The declaration is kept as text and is not parsed here. The three slots after it are call or
    // read, write, and constructor; each add function fills the ones its kind uses and leaves the
    // rest empty.
    Member m {Member::Kind::Constructor, declaration, {}, {}, std::move(fn)};
    m_members.push_back(std::move(m));
    return *this;
}

ClassImport &ClassImport::addMethod(const QString &declaration, NativeFn fn)
{
    m_members.push_back(Member {Member::Kind::Method, declaration, std::move(fn), {}, {}});
    return *this;
}

ClassImport &ClassImport::addProperty(const QString &declaration, NativeFn read, NativeFn write)
{
    m_members.push_back(Member {Member::Kind::Property, declaration, std::move(read), std::move(write), {}});
    return *this;
}

ClassImport &ClassImport::addConstant(const QString &declaration)
{
    m_members.push_back(Member {Member::Kind::Constant, declaration, {}, {}, {}});
    return *this;
}

ClassImport &ClassImport::addEvent(const QString &declaration, NativeFn write)
{
    // An event has a write function and no read function, so the third position is filled and the
    // second stays empty.
    m_members.push_back(Member {Member::Kind::Event, declaration, {}, std::move(write), {}});
    return *this;
}

ClassImport &ClassImport::setDestructor(DestructorFn fn)
{
    m_destructor = std::move(fn);
    return *this;
}

// Finds the nearest destructor, starting with the class itself and going up through its ancestors.
// If none is set, the reference returned is to this class's own empty function, so the caller must
// test it before calling.
const DestructorFn &ClassImport::destructor() const
{
    const ClassImport *c = this;
    while (c && !c->m_destructor)
        c = c->m_ancestorPtr;
    return c ? c->m_destructor : m_destructor;
}

// A class counts as inheriting from itself, and null gives false. Identity is by pointer, so
// equally named classes from two environments are unrelated.
bool ClassImport::inheritsFrom(const ClassImport *other) const
{
    for (const ClassImport *c = this; c; c = c->m_ancestorPtr)
        if (c == other)
            return true;
    return false;
}

// ---- Environment ----
namespace {
Environment::Private::Decl makeDecl(Environment::Private::Decl::Kind kind, const QString &text)
{
    Environment::Private::Decl d;
    d.kind = kind;
    d.text = text;
    return d;
}
} // namespace

Environment::Environment()
    : m_d(std::make_unique<Private>())
{
    // Built-ins go in first, so that a host routine added later can replace one of them by name.
    registerBuiltins(*this);
}
// Defined here because destroying the unique_ptr needs the complete Private type.
Environment::~Environment() = default;

ClassImport &Environment::addClass(const QString &name, const QString &ancestor)
{
    auto c = std::make_unique<ClassImport>(name, ancestor);
    if (!ancestor.isEmpty()) {
        // The ancestor must already be registered; names match without regard to case. The check
        // comes before anything is stored, so a throw leaves the environment unchanged.
        c->m_ancestorPtr = m_d->classByName.value(ancestor.toLower(), nullptr);
        if (!c->m_ancestorPtr)
            throw std::logic_error("script class imported before its ancestor: " + name.toStdString());
    }
    // The list owns each class through its own pointer, so this address and the returned reference
    // survive later growth of the list. Adding a name twice makes lookups find the newer class
    // while the older one stays alive.
    ClassImport *raw = c.get();
    m_d->classes.push_back(std::move(c));
    m_d->classByName.insert(name.toLower(), raw);
    return *raw;
}

const ClassImport *Environment::findClass(const QString &name) const
{
    return m_d->classByName.value(name.toLower(), nullptr);
}

// Returns null for an unknown name. Members can be added to the class through the result.
ClassImport *Environment::extendClass(const QString &name)
{
    return m_d->classByName.value(name.toLower(), nullptr);
}

void Environment::addType(const QString &declaration)
{
    // The text is queued as written. Nothing is parsed at this point, so a mistake in a
    // declaration does not show up in this call.
    m_d->decls.push_back(makeDecl(Private::Decl::Type, declaration));
}

void Environment::addConstant(const QString &declaration)
{
    m_d->decls.push_back(makeDecl(Private::Decl::Constant, declaration));
}

void Environment::addConstant(const QString &declaration, const Value &value)
{
    Private::Decl d = makeDecl(Private::Decl::Constant, declaration);
    // Marks the value as supplied by the host, which distinguishes it from a constant whose
    // declaration text is all there is.
    d.hasValue = true;
    d.value = value;
    m_d->decls.push_back(std::move(d));
}

void Environment::addRoutine(const QString &declaration, NativeFn fn)
{
    // A host routine replaces a built-in one of the same name.
    QString name = declaration.trimmed().section(u' ', 1).trimmed();
    // The name is what follows the first word, up to the first character that cannot belong to an
    // identifier: "function Foo(x: Integer): Integer" gives "foo".
    int end = 0;
    while (end < name.size() && (name[end].isLetterOrNumber() || name[end] == u'_'))
        ++end;
    name = name.left(end).toLower();
    for (auto it = m_d->decls.begin(); it != m_d->decls.end();) {
        // Entries not marked built-in are kept, so host routines of the same name accumulate
        // beside each other.
        if (it->kind == Private::Decl::Routine && it->builtin && it->name == name)
            it = m_d->decls.erase(it);
        else
            ++it;
    }
    Private::Decl d = makeDecl(Private::Decl::Routine, declaration);
    d.fn = std::move(fn);
    d.name = name;
    // Taken from the environment's current mode, so the same function serves both the engine's
    // registrations and the host's.
    d.builtin = m_d->addingBuiltins;
    m_d->decls.push_back(std::move(d));
}

void Environment::addVariable(const QString &declaration)
{
    m_d->decls.push_back(makeDecl(Private::Decl::Variable, declaration));
}

} // namespace talvo::script
