// The engine's own routines and classes: strings, conversions, math,
// ordinals, dates, variants, exceptions.

#include <QDateTime>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cmath>

#include "customisation/script/ScriptInternal.h"
#include "platform/core/Convert.h"
#include "platform/core/FormatDateTime.h"
#include "platform/core/FormatFloat.h"

namespace talvo::script {

namespace {

// Raises the script exception class EConvertError, which registerBuiltins also registers under
// that exact name. Being noreturn, it lets callers go on as if the conversion had succeeded:
// nothing after the call runs on a failed one.
[[noreturn]] void convertError(const QString &message)
{
    throw ScriptException(u"EConvertError"_qs, message);
}

// Cuts every character with a code of 32 or less, so control characters, tabs and line breaks go
// as well as blanks, while a no-break space (code 160) stays. The two flags choose the side, which
// lets Trim, TrimLeft and TrimRight share this one routine.
QString delphiTrim(const QString &s, bool left, bool right)
{
    // The kept range is [a, b). Both loops stop at a == b, so a text made only of blanks ends as
    // an empty string and never reads outside the text.
    int a = 0, b = s.size();
    if (left)
        while (a < b && s[a].unicode() <= 32)
            ++a;
    if (right)
        while (b > a && s[b - 1].unicode() <= 32)
            --b;
    return s.mid(a, b - a);
}

// Reads the whole text as one signed 64-bit integer, decimal by default and hexadecimal after "$",
// "-$" or "0x": "$1F" gives 31 and "-$10" gives -16. It returns false on empty text, stray
// characters or overflow, and leaves *out untouched then, which strToIntDef relies on to fall back
// to its default.
bool parseInt(const QString &text, std::int64_t *out)
{
    // Leading blanks are accepted, trailing ones are not (as the platform's Val).
    int start = 0;
    while (start < text.size() && text[start].isSpace())
        ++start;
    QString t = text.mid(start);
    // A plus sign is dropped so that it can stand before a hexadecimal prefix too: "+$FF" becomes
    // "$FF", 255. With "+-5" the plus is kept on purpose, because removing it would turn an
    // invalid text into a valid -5.
    if (t.startsWith(u'+') && t.size() > 1 && t[1] != u'-')
        t = t.mid(1);
    // toLongLong itself ignores surrounding white space, so a trailing blank has to be refused
    // here by hand. The empty check comes first because back() needs at least one character.
    if (t.isEmpty() || t.back().isSpace())
        return false;
    bool ok = false;
    qlonglong v = 0;
    if (t.startsWith(u'$'))
        v = t.mid(1).toLongLong(&ok, 16);
    else if (t.startsWith(u"-$"_qs))
        v = -t.mid(2).toLongLong(&ok, 16);
    else if (t.startsWith(u"0x"_qs, Qt::CaseInsensitive))
        v = t.mid(2).toLongLong(&ok, 16);
    else
        v = t.toLongLong(&ok, 10);
    // Written only on success, so a caller's preset value survives a failed parse.
    if (ok)
        *out = v;
    return ok;
}

// Rounds to the nearest whole number, with ties going to the even neighbour under the default
// floating-point rounding mode: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. The result depends on
// that mode, so code that changes it would change the script's Round as well.
double roundHalfEven(double x)
{
    return std::nearbyint(x);
}

// Dates travel through scripts as a count of days with the time of day as the fraction. The date
// routines below come through here before they ask for calendar or clock parts.
QDateTime toDT(const Value &v)
{
    return dateTimeFromDays(v.toDouble());
}

// Fixed notation with `decimals` decimals and optional grouping.
QString fixed(double value, int decimals, bool group)
{
    // The result is a picture for FormatFloat: two decimals with grouping give "#,##0.00", no
    // decimals without grouping give plain "0". The point and comma in it are picture symbols, not
    // the characters printed.
    QString pattern = group ? u"#,##0"_qs : u"0"_qs;
    if (decimals > 0)
        pattern += u"."_qs + QString(decimals, u'0');
    return FormatFloat(pattern, value);
}

// Builds mantissa, "E", a sign that is always shown and at least three exponent digits.
// `precision` counts significant digits, not decimals: with 3 digits and a comma as decimal
// separator, 1234.5 becomes "1,23E+003".
QString scientific(double value, int precision)
{
    // A precision outside 1 to 18 falls back to 15 digits instead of failing.
    if (precision <= 0 || precision > 18)
        precision = 15;
    // Zero has its own branch with the same layout: precision 3 gives "0", the separator, "00" and
    // "E+000". With precision 1 there are no decimals, so the separator is left out too.
    if (value == 0)
        return QString(u"0"_qs)
            + (precision > 1 ? QString(formatSettings().decimalSeparator) + QString(precision - 1, u'0') : QString())
            + u"E+000"_qs;
    // The absolute value is formatted and the sign put back at the end, so a minus can't get mixed
    // up with the exponent's sign while the text is taken apart. The number of decimals is
    // precision - 1 because one digit stands before the point.
    QString s = QString::number(std::fabs(value), 'e', precision - 1); // d.dddde+XX
    const int e = s.indexOf(u'e');
    QString mant = s.left(e);
    // toInt reads the sign along with the digits ("+03" gives 3, "-07" gives -7). The exponent is
    // then rebuilt from its absolute value, so the padding zeros land between sign and digits:
    // "E-007".
    int exp = s.mid(e + 1).toInt();
    mant.replace(u'.', formatSettings().decimalSeparator);
    QString es = QString::number(std::abs(exp)).rightJustified(3, u'0');
    return (value < 0 ? u"-"_qs : QString()) + mant + u"E"_qs + (exp < 0 ? u"-"_qs : u"+"_qs) + es;
}

} // namespace

// Expands "%[index:][-][width][.precision]type" items from left to right, with everything else
// copied as it is. One running argIndex hands out the arguments; an unknown type, a missing
// argument or a kind that doesn't suit the type raises EConvertError. Used by the script's Format
// and by Exception.CreateFmt.
QString formatScript(const QString &format, const ValueVec &args)
{
    QString out;
    int argIndex = 0;
    const int n = format.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = format[i];
        if (c != u'%') {
            out += c;
            continue;
        }
        // "%%" prints one percent sign and takes no argument.
        if (i + 1 < n && format[i + 1] == u'%') {
            out += u'%';
            ++i;
            continue;
        }
        // Marks the "%" so that an error message can quote just the faulty item, not the whole
        // format.
        const int start = i;
        ++i;
        // Reads an optional number at i and tells whether there was one. Without digits it stores
        // 0, a value that the callers for index and width ignore and the one for precision uses.
        auto readNum = [&](int *value) {
            if (i < n && format[i] == u'*') {
                if (argIndex >= static_cast<int>(args.size()))
                    convertError(u"Formato '"_qs + format + u"' no válido o incompatible con el argumento"_qs);
                *value = static_cast<int>(args[static_cast<size_t>(argIndex++)].toInt());
                ++i;
                return true;
            }
            int v = 0;
            bool any = false;
            while (i < n && format[i].isDigit()) {
                v = v * 10 + format[i].digitValue();
                ++i;
                any = true;
            }
            *value = v;
            return any;
        };
        int num = 0;
        // A number after "%" may be an argument index or a width, and only the character behind it
        // tells which. In "%5d" no colon follows the 5, so i goes back to `save` and the 5 is read
        // again as the width.
        const int save = i;
        if (readNum(&num) && i < n && format[i] == u':') {
            // An explicit index counts from 0 and also moves the running position: after "%1:s" a
            // plain "%s" takes argument 2, not argument 0.
            argIndex = num;
            ++i;
        } else {
            i = save;
        }
        bool left = false;
        if (i < n && format[i] == u'-') {
            left = true;
            ++i;
        }
        // Here -1 stands for "no width given". It is never larger than the length of a piece, so
        // the padding step at the end is skipped without a separate flag.
        int width = -1;
        int w = 0;
        if (readNum(&w))
            width = w;
        // -1 keeps "no precision" apart from a precision of 0: "%f" prints two decimals, "%.0f"
        // none.
        int prec = -1;
        if (i < n && format[i] == u'.') {
            ++i;
            int p = 0;
            // The return value is ignored deliberately: a point with no digits after it counts as
            // precision 0.
            readNum(&p);
            prec = p;
        }
        // The format ended inside an item, as in "abc %5". There is no type character to quote, so
        // the message shows the whole format.
        if (i >= n)
            convertError(u"Formato '"_qs + format + u"' no válido o incompatible con el argumento"_qs);
        // Lowering the letter makes "%D" and "%d" equal. The cases below therefore list small
        // letters only.
        const QChar type = format[i].toLower();
        if (argIndex >= static_cast<int>(args.size()))
            convertError(
                u"Formato '"_qs + format.mid(start, i - start + 1) + u"' no válido o incompatible con el argumento"_qs);
        const Value &a = args[static_cast<size_t>(argIndex++)];
        const bool isInt = a.m_kind == Value::Kind::Int;
        // Dates count as numbers here because their value is a day count. Whole numbers are part
        // of isNum too, so the floating-point types test `!isNum || isInt` to turn them away.
        const bool isNum = isInt || a.m_kind == Value::Kind::Float || a.m_kind == Value::Kind::Currency
            || a.m_kind == Value::Kind::DateTime;
        // Always throws, through convertError. The cases below can therefore read the argument's
        // fields right after their check, without an else.
        auto bad = [&]() {
            convertError(
                u"Formato '"_qs + format.mid(start, i - start + 1) + u"' no válido o incompatible con el argumento"_qs);
        };
        QString piece;
        switch (type.unicode()) {
        case u'd':
        case u'u': {
            if (!isInt)
                bad();
            std::int64_t v = a.m_i;
            // An unsigned item shows the low 32 bits of a negative number: -1 prints as
            // 4294967295. Non-negative values keep their full 64-bit range.
            if (type == u'u' && v < 0)
                v = static_cast<std::int64_t>(static_cast<std::uint32_t>(v));
            // The negation is done on the unsigned type because the smallest 64-bit integer has no
            // positive counterpart in the signed one; negating it there would be undefined.
            QString digits = QString::number(v < 0 ? -static_cast<qulonglong>(v) : static_cast<qulonglong>(v));
            // Precision means a minimum number of digits. The sign is added afterwards and doesn't
            // count: "%.5d" turns -42 into "-00042".
            if (prec > 0 && digits.size() < prec)
                digits = QString(prec - digits.size(), u'0') + digits;
            piece = (v < 0 ? u"-"_qs : QString()) + digits;
            break;
        }
        case u'x': {
            if (!isInt)
                bad();
            // Negative values appear as 64-bit two's complement, so -1 gives sixteen F. Precision
            // again only pads with zeros and never cuts digits off.
            QString digits = QString::number(static_cast<qulonglong>(a.m_i), 16).toUpper();
            if (prec > 0 && digits.size() < prec)
                digits = QString(prec - digits.size(), u'0') + digits;
            piece = digits;
            break;
        }
        case u'f':
        case u'n':
        case u'm': {
            // An integer argument is refused rather than converted: Format('%f', [3]) raises
            // EConvertError, while 3.0 is accepted.
            if (!isNum || isInt)
                bad();
            const double v = a.toDouble();
            // Two decimals unless a precision is given; "n" and "m" group the thousands and "f"
            // doesn't. "m" then appends a blank and the euro sign, which count towards the width
            // below.
            piece = fixed(v, prec < 0 ? 2 : prec, type != u'f');
            if (type == u'm')
                piece += u" €"_qs;
            break;
        }
        case u'e':
            if (!isNum || isInt)
                bad();
            // Without a precision, 15 significant digits are used. A precision of 0 reaches
            // scientific() as 0 and becomes 15 there as well.
            piece = scientific(a.toDouble(), prec < 0 ? 15 : prec);
            break;
        case u'g': {
            if (!isNum || isInt)
                bad();
            // "g" prints the same text as FloatToStr; its precision is read but has no effect.
            piece = FloatToStr(a.toDouble());
            break;
        }
        case u's': {
            // Only strings and characters pass. Numbers aren't turned into text for "%s", so a
            // script has to convert them first.
            if (a.m_kind != Value::Kind::String && a.m_kind != Value::Kind::Char)
                bad();
            piece = a.toString();
            // For text, precision is a maximum length: "%.3s" with "Madrid" gives "Mad".
            if (prec >= 0 && piece.size() > prec)
                piece = piece.left(prec);
            break;
        }
        case u'p':
            piece = QString::number(a.m_i, 16).toUpper().rightJustified(16, u'0');
            break;
        default:
            bad();
        }
        // Width is a minimum only: shorter pieces are padded with blanks, on the left by default
        // or on the right after "-", and longer ones stay whole. "%-6d|" with 42 gives "42", four
        // blanks and the bar.
        if (width > piece.size())
            piece = left ? piece.leftJustified(width) : piece.rightJustified(width);
        out += piece;
    }
    return out;
}

// Fills an environment with the standard library of the script language: classes first, then the
// natives behind language constructs, then types, constants and the ordinary routines. Each
// routine is a Pascal declaration plus a lambda that reads its arguments by position, so the
// numbers passed to arg() and setArg() must follow the order of the parameters in the declaration.
void registerBuiltins(Environment &env)
{
    Environment::Private &p = *env.d();
    // Stays on for the whole registration and is switched off on the last line, so an addition
    // made after that point no longer runs under it. New built-ins belong between the two.
    p.addingBuiltins = true;
    // Addresses of these basic types are stored in the native entries below, so the object that
    // basic() returns must live as long as the environment uses them.
    const BasicTypes &b = basic();

    // ---- classes ----
    ClassImport &obj = env.addClass(u"TObject"_qs, QString());
    // A bare TObject holds no state: every one shares a static placeholder,
    // which leaves nothing to free (classes that inherit the empty
    // destructor without a constructor of their own stay safe too).
    obj.addConstructor(u"constructor Create"_qs, [](CallContext &) -> void * {
        static char placeholder = 0;
        return &placeholder;
    });
    obj.setDestructor([](void *) {});
    ClassImport &exc = env.addClass(u"Exception"_qs, u"TObject"_qs);
    // The native object behind a script exception is simply a heap QString with the message. The
    // Message property and the destructor cast back to QString, so every constructor of this class
    // family has to return one.
    exc.addConstructor(u"constructor Create(const Msg: string)"_qs,
        [](CallContext &ctx) -> void * { return new QString(ctx.arg(0).toString()); });
    exc.addConstructor(
        u"constructor CreateFmt(const Msg: string; const Args: array of const)"_qs, [](CallContext &ctx) -> void * {
            // An empty open array arrives without an object behind it. The m_obj test turns that
            // into an empty argument list instead of following a null pointer.
            auto &vc = static_cast<VmContext &>(ctx);
            const Value args = vc.arg(1);
            return new QString(formatScript(ctx.arg(0).toString(), args.m_obj ? *vecOf(args) : ValueVec()));
        });
    exc.addProperty(
        u"property Message: string"_qs, [](CallContext &ctx) { ctx.setResult(*ctx.selfAs<QString>()); },
        [](CallContext &ctx) { *ctx.selfAs<QString>() = ctx.arg(0).toString(); });
    // Pairs with the `new QString` of the two constructors above.
    exc.setDestructor([](void *p) { delete static_cast<QString *>(p); });
    // Pairs of class name and ancestor. Every ancestor stands above its descendants (EMathError
    // before EZeroDivide, EIntError before EDivByZero), and a new entry has to keep that order.
    // The classes get no constructor or property of their own here; what Exception registered is
    // what they build on.
    const std::pair<const char *, const char *> excs[] = {
        {"EAbort", "Exception"},
        {"EConvertError", "Exception"},
        {"EMathError", "Exception"},
        {"EZeroDivide", "EMathError"},
        {"EOverflow", "EMathError"},
        {"EInvalidOp", "EMathError"},
        {"EIntError", "Exception"},
        {"EDivByZero", "EIntError"},
        {"ERangeError", "EIntError"},
        {"EIntOverflow", "EIntError"},
        {"EAccessViolation", "Exception"},
        {"EStackOverflow", "Exception"},
        {"EVariantError", "Exception"},
        {"EInvalidPointer", "Exception"},
        {"EInvalidOperation", "Exception"},
        {"EInvalidCast", "Exception"},
        {"EOutOfMemory", "Exception"},
        {"EListError", "Exception"},
        {"EStringListError", "Exception"},
        {"EInOutError", "Exception"},
        {"EOleError", "Exception"},
    };
    for (const auto &[name, anc] : excs)
        env.addClass(QString::fromLatin1(name), QString::fromLatin1(anc));

    // ---- internal natives the compiler calls ----
    auto internal = [&](const char *name, const Type *result, NativeFn fn, const ClassImport *cls = nullptr) {
        // Only the result type of the signature is filled in, with a null pointer for natives that
        // return nothing. No parameter list is declared, so each native relies on being called
        // with exactly the arguments it reads.
        NativeEntry ne;
        ne.name = QString::fromLatin1(name);
        ne.sig.result = result;
        ne.fn = std::move(fn);
        ne.cls = cls;
        p.internalNatives.push_back(std::move(ne));
    };
    // Makes the function behind Write and WriteLn. The inner lambda holds newLine by value because
    // it is kept in the native table and outlives this call.
    auto writeFn = [](bool newLine) {
        return [newLine](CallContext &ctx) {
            auto &vc = static_cast<VmContext &>(ctx);
            QString text;
            // All arguments are joined first and handed to vmWrite once, so one Write statement
            // makes one output call however many values it lists. Booleans are spelled out here as
            // TRUE and FALSE.
            for (int i = 0; i < vc.argc; ++i) {
                const Value v = vc.arg(i);
                if (v.m_kind == Value::Kind::Bool)
                    text += v.m_i ? u"TRUE"_qs : u"FALSE"_qs;
                else
                    text += v.toString();
            }
            vmWrite(vc.exec, text, newLine);
        };
    };
    internal("$writeln", nullptr, writeFn(true));
    internal("$write", nullptr, writeFn(false));
    // Turns an ordinal (argument 0) into its name from the list in argument 1. An ordinal outside
    // the list gives its number as text, so with three names the ordinal 7 prints as "7" rather
    // than failing.
    internal("$enumname", &b.String, [](CallContext &ctx) {
        auto &vc = static_cast<VmContext &>(ctx);
        const ValueVec &names = *vecOf(vc.raw(1));
        const std::int64_t i = vc.raw(0).m_i;
        ctx.setResult(i >= 0 && i < static_cast<std::int64_t>(names.size()) ? names[static_cast<size_t>(i)]
                                                                            : Value(QString::number(i)));
    });
    // Write's Value:Width[:Decimals]: decimals in fixed notation with a point, then right-justified.
    internal("$fmtwrite", &b.String, [](CallContext &ctx) {
        const Value v = ctx.arg(0);
        // A negative `decimals` means none were given, and the value then prints in its usual text
        // form. Zero is a real request: 2.75:6:0 prints as "3" behind five blanks.
        const std::int64_t width = ctx.arg(1).toInt(), decimals = ctx.arg(2).toInt();
        QString text;
        // Only floating-point, currency and date values honour the decimals; an integer with
        // decimals keeps its plain form. QString::number always writes a point, whatever the
        // regional settings say, and at most 30 decimals are produced.
        if (decimals >= 0
            && (v.m_kind == Value::Kind::Float || v.m_kind == Value::Kind::Currency
                || v.m_kind == Value::Kind::DateTime))
            text = QString::number(v.toDouble(), 'f', static_cast<int>(std::min<std::int64_t>(decimals, 30)));
        else if (v.m_kind == Value::Kind::Bool)
            text = v.m_i ? u"TRUE"_qs : u"FALSE"_qs;
        else
            text = v.toString();
        // Width only pads on the left, so 3.14159:8:2 becomes four blanks and "3.14", and a longer
        // text is never cut. Padding stops at a total of 10000 characters, which keeps a huge
        // width from building a huge string.
        if (width > text.size())
            text = text.rightJustified(static_cast<qsizetype>(std::min<std::int64_t>(width, 10000)));
        ctx.setResult(Value(text));
    });
    // Serves strings, characters and arrays alike. An array without an object behind it is an
    // empty one and has length 0; a value of any other kind is measured by its text form.
    internal("$length", &b.Variant, [](CallContext &ctx) {
        const Value v = ctx.arg(0);
        if (v.m_kind == Value::Kind::Internal)
            ctx.setResult(Value(static_cast<std::int64_t>(v.m_obj ? vecOf(v)->size() : 0)));
        else if (v.m_kind == Value::Kind::Char)
            ctx.setResult(Value(std::int64_t(1)));
        else if (v.m_kind == Value::Kind::String)
            ctx.setResult(Value(static_cast<std::int64_t>(v.m_s.size())));
        else
            ctx.setResult(Value(static_cast<std::int64_t>(v.toString().size())));
    });
    // Takes a reference to the variable, the new length and the default value for new elements. It
    // works in place through the reference and returns nothing.
    internal("$setlength", nullptr, [](CallContext &ctx) {
        auto &vc = static_cast<VmContext &>(ctx);
        Value *target = refTarget(vc.raw(0));
        std::int64_t n = vc.raw(1).m_i;
        // A negative length empties the string or array instead of raising an error.
        if (n < 0)
            n = 0;
        // The limits are 50,000,000 characters for a string and 10,000,000 elements for an array.
        // They are tested before anything is allocated, so an absurd length becomes a script
        // exception that leaves the variable as it was.
        if (n > (target->m_kind == Value::Kind::String ? 50000000 : 10000000))
            throw ScriptException(u"EOutOfMemory"_qs, u"Memoria insuficiente"_qs);
        if (target->m_kind == Value::Kind::String) {
            // Added characters have code 0, not blanks, and existing ones up to the new length are
            // kept.
            target->m_s.resize(static_cast<qsizetype>(n), QChar(0));
            return;
        }
        // Works on a copy of the element list. Another variable that refers to the old array keeps
        // its own length and elements.
        ValueVec vec = target->m_obj ? *vecOf(*target) : ValueVec();
        const Value &def = vc.raw(2);
        // Each new element is a separate clone of the default, so records or nested arrays in it
        // aren't shared between elements. The loop only grows the list; the resize after it does
        // the shrinking.
        vec.reserve(static_cast<size_t>(n));
        while (static_cast<std::int64_t>(vec.size()) < n)
            vec.push_back(cloneValue(def));
        vec.resize(static_cast<size_t>(n));
        // Length 0 is stored as an array value with no object, the same form that $length and
        // $copy test for. Kind and subkind are set again afterwards because a default Value()
        // doesn't carry them.
        Value nv = n == 0 ? Value() : makeVec(IkDynArray, std::move(vec));
        nv.m_kind = Value::Kind::Internal;
        nv.m_sub = IkDynArray;
        *target = nv;
    });
    // Converts a double that is already whole, or cuts off its fraction; the rounding itself is
    // the caller's job.
    auto roundTo = [](double d) -> std::int64_t {
        // The test is written as "not smaller" so that NaN, for which every comparison is false,
        // is refused too. 9.2e18 lies just under the 64-bit limit of about 9.223e18; beyond that
        // limit the cast would be undefined.
        if (!(std::fabs(d) < 9.2e18))
            throw ScriptException(u"EInvalidOp"_qs, u"Operación de coma flotante no válida"_qs);
        return static_cast<std::int64_t>(d);
    };
    // Currency is handled on its raw scaled integer and divided by Currency::Scale at the end, so
    // it doesn't pass through roundTo. All other numbers are rounded half to even: Round(2.5) is 2
    // and Round(3.5) is 4.
    internal("$round", &b.Int64, [roundTo](CallContext &ctx) {
        const Value v = ctx.arg(0);
        if (v.m_kind == Value::Kind::Currency)
            ctx.setResult(Value(Currency::fromRaw(v.m_i).roundHalfEven(0).raw() / Currency::Scale));
        else
            ctx.setResult(Value(roundTo(roundHalfEven(v.toDouble()))));
    });
    // Cuts towards zero on both paths, since integer division in C++ does the same as std::trunc:
    // 1.75 gives 1 and -1.75 gives -1.
    internal("$trunc", &b.Int64, [roundTo](CallContext &ctx) {
        const Value v = ctx.arg(0);
        if (v.m_kind == Value::Kind::Currency)
            ctx.setResult(Value(v.m_i / Currency::Scale));
        else
            ctx.setResult(Value(roundTo(std::trunc(v.toDouble()))));
    });
    // Changes the payload of a copy of the argument, so the result keeps the argument's kind: an
    // integer stays an integer and currency stays currency.
    internal("$abs", &b.Variant, [](CallContext &ctx) {
        Value v = ctx.arg(0);
        // Integers and currency both live in m_i. The negation goes through the unsigned type,
        // where the smallest 64-bit integer wraps to itself instead of causing undefined
        // behaviour.
        if (v.m_kind == Value::Kind::Int || v.m_kind == Value::Kind::Currency)
            v.m_i = v.m_i < 0 ? static_cast<std::int64_t>(0ULL - static_cast<std::uint64_t>(v.m_i)) : v.m_i;
        else
            v.m_d = std::fabs(v.m_d);
        ctx.setResult(v);
    });
    internal("$sqr", &b.Variant, [](CallContext &ctx) {
        Value v = ctx.arg(0);
        // Unsigned multiplication makes an overflow wrap modulo 2^64 rather than being undefined.
        // Currency goes through real amounts instead, because the product of two raw values would
        // contain Currency::Scale twice.
        if (v.m_kind == Value::Kind::Int)
            v.m_i = static_cast<std::int64_t>(static_cast<std::uint64_t>(v.m_i) * static_cast<std::uint64_t>(v.m_i));
        else if (v.m_kind == Value::Kind::Currency)
            v = Value(Currency::fromDouble(Currency::fromRaw(v.m_i).toDouble() * Currency::fromRaw(v.m_i).toDouble()));
        else
            v.m_d = v.m_d * v.m_d;
        ctx.setResult(v);
    });
    // Covers both forms of Copy: strings count from 1 and arrays from 0. The result type is
    // therefore Variant and follows the argument.
    internal("$copy", &b.Variant, [](CallContext &ctx) {
        const Value v = ctx.arg(0);
        std::int64_t index = ctx.arg(1).m_i, count = ctx.arg(2).m_i;
        if (v.m_kind == Value::Kind::String) {
            const qsizetype len = v.m_s.size();
            // An index below 1 is moved to 1 without shortening the count: Copy('abcdef', -2, 3)
            // gives 'abc'.
            if (index < 1)
                index = 1;
            if (count <= 0 || index > len) {
                ctx.setResult(Value(QString()));
                return;
            }
            // The count is limited to what is left, so a script can pass a very large one to mean
            // "up to the end". Copy('abcdef', 5, 10) takes min(10, 6 - 5 + 1) = 2 characters,
            // 'ef'.
            ctx.setResult(Value(v.m_s.mid(static_cast<qsizetype>(index - 1),
                static_cast<qsizetype>(std::min<std::int64_t>(count, len - index + 1)))));
            return;
        }
        // Starts as an empty dynamic array without an object. That stays the answer for an empty
        // source, a start beyond the end or a count of zero or less.
        Value r;
        r.m_kind = Value::Kind::Internal;
        r.m_sub = IkDynArray;
        if (v.m_obj) {
            const ValueVec &src = *vecOf(v);
            const std::int64_t len = static_cast<std::int64_t>(src.size());
            if (index < 0)
                index = 0;
            if (count > 0 && index < len) {
                // `end` is exclusive: from five elements, index 3 and count 10 give min(5, 13) =
                // 5, so elements 3 and 4 are copied into a new array.
                const std::int64_t end = std::min<std::int64_t>(len, index + count);
                r = makeVec(IkDynArray, ValueVec(src.begin() + index, src.begin() + end));
            }
        }
        ctx.setResult(r);
    });
    // The one internal native tied to a class. It keeps a pointer to the TObject entry, so that
    // entry must stay at its address while the native table is in use. An object without class
    // information gives an empty name.
    internal(
        "$classname", &b.String,
        [](CallContext &ctx) {
            const ObjectRef o = ctx.self();
            ctx.setResult(Value(o.classImport() ? o.classImport()->name() : QString()));
        },
        &obj);

    // ---- types ----
    env.addType(u"TReplaceFlag = (rfReplaceAll, rfIgnoreCase)"_qs);
    // StringReplace tests these flags by position, 0 for rfReplaceAll and 1 for rfIgnoreCase, so
    // the order in the enumeration above must not change without changing it there.
    env.addType(u"TReplaceFlags = set of TReplaceFlag"_qs);
    // NaN and Infinity are passed as ready values because no Pascal literal can express them;
    // MaxLongint is written out in its declaration.
    env.addConstant(u"NaN: Extended"_qs, Value(std::numeric_limits<double>::quiet_NaN()));
    env.addConstant(u"Infinity: Extended"_qs, Value(std::numeric_limits<double>::infinity()));
    env.addConstant(u"MaxLongint = 2147483647"_qs);

    // ---- strings ----
    env.addRoutine(u"function Pos(const SubStr, S: string): Integer"_qs, [](CallContext &ctx) {
        // Positions count from 1 and 0 means "not found", which is what indexOf's -1 becomes after
        // adding 1. An empty search text needs its own test because indexOf would find it at the
        // very start and the answer would be 1.
        const QString sub = ctx.arg(0).toString();
        ctx.setResult(
            Value(sub.isEmpty() ? std::int64_t(0) : static_cast<std::int64_t>(ctx.arg(1).toString().indexOf(sub) + 1)));
    });
    env.addRoutine(u"function PosEx(const SubStr, S: string; Offset: Integer = 1): Integer"_qs, [](CallContext &ctx) {
        const QString sub = ctx.arg(0).toString();
        // The offset counts from 1, like the result, which is a position in the whole string and
        // not relative to the offset: PosEx('a', 'banana', 3) gives 4. An offset below 1 gives 0.
        const std::int64_t off = ctx.arg(2).toInt();
        if (sub.isEmpty() || off < 1) {
            ctx.setResult(Value(std::int64_t(0)));
            return;
        }
        ctx.setResult(
            Value(static_cast<std::int64_t>(ctx.arg(1).toString().indexOf(sub, static_cast<qsizetype>(off - 1)) + 1)));
    });
    env.addRoutine(u"procedure Delete(var S: string; Index, Count: Integer)"_qs, [](CallContext &ctx) {
        QString s = ctx.arg(0).toString();
        const std::int64_t index = ctx.arg(1).toInt(), count = ctx.arg(2).toInt();
        // An index outside the string or a count of zero or less leaves the text unchanged,
        // without an error. The count is capped at the string's length, and remove() itself stops
        // at the end.
        if (index >= 1 && index <= s.size() && count > 0)
            s.remove(
                static_cast<qsizetype>(index - 1), static_cast<qsizetype>(std::min<std::int64_t>(count, s.size())));
        // S is a var parameter: the work is done on a local copy, and only setArg brings the
        // result back to the script's variable.
        ctx.setArg(0, Value(s));
    });
    env.addRoutine(u"procedure Insert(const Source: string; var S: string; Index: Integer)"_qs, [](CallContext &ctx) {
        QString s = ctx.arg(1).toString();
        std::int64_t index = ctx.arg(2).toInt();
        // The index is held between 1 and length + 1, so too small inserts in front and too large
        // appends. The upper limit is needed because QString::insert would otherwise fill the gap
        // with blanks.
        if (index < 1)
            index = 1;
        if (index > s.size() + 1)
            index = s.size() + 1;
        s.insert(static_cast<qsizetype>(index - 1), ctx.arg(0).toString());
        ctx.setArg(1, Value(s));
    });
    env.addRoutine(u"function Trim(const S: string): string"_qs,
        [](CallContext &ctx) { ctx.setResult(Value(delphiTrim(ctx.arg(0).toString(), true, true))); });
    env.addRoutine(u"function TrimLeft(const S: string): string"_qs,
        [](CallContext &ctx) { ctx.setResult(Value(delphiTrim(ctx.arg(0).toString(), true, false))); });
    env.addRoutine(u"function TrimRight(const S: string): string"_qs,
        [](CallContext &ctx) { ctx.setResult(Value(delphiTrim(ctx.arg(0).toString(), false, true))); });
    // UpperCase and LowerCase change only the letters a to z; the Ansi forms all letters.
    env.addRoutine(u"function UpperCase(const S: string): string"_qs, [](CallContext &ctx) {
        QString s = ctx.arg(0).toString();
        for (QChar &c : s)
            if (c >= u'a' && c <= u'z')
                c = QChar(c.unicode() - 32);
        ctx.setResult(Value(s));
    });
    env.addRoutine(u"function LowerCase(const S: string): string"_qs, [](CallContext &ctx) {
        QString s = ctx.arg(0).toString();
        for (QChar &c : s)
            if (c >= u'A' && c <= u'Z')
                c = QChar(c.unicode() + 32);
        ctx.setResult(Value(s));
    });
    env.addRoutine(u"function AnsiUpperCase(const S: string): string"_qs,
        [](CallContext &ctx) { ctx.setResult(Value(ctx.arg(0).toString().toUpper())); });
    env.addRoutine(u"function AnsiLowerCase(const S: string): string"_qs,
        [](CallContext &ctx) { ctx.setResult(Value(ctx.arg(0).toString().toLower())); });
    // Unlike UpperCase above, this uses the Unicode mapping of the character, so 'ñ' becomes 'Ñ'.
    env.addRoutine(u"function UpCase(C: Char): Char"_qs,
        [](CallContext &ctx) { ctx.setResult(Value::character(ctx.arg(0).toChar().toUpper())); });
    env.addRoutine(u"function IntToStr(Value: Int64): string"_qs,
        [](CallContext &ctx) { ctx.setResult(Value(QString::number(ctx.arg(0).toInt()))); });
    env.addRoutine(u"function IntToHex(Value: Int64; Digits: Integer): string"_qs, [](CallContext &ctx) {
        // Digits is a minimum: IntToHex(255, 4) gives "00FF". A negative number is shown as 64-bit
        // two's complement and so always has sixteen digits, even when fewer are asked for.
        ctx.setResult(Value(QString::number(static_cast<qulonglong>(ctx.arg(0).toInt()), 16)
                                .toUpper()
                                .rightJustified(static_cast<int>(ctx.arg(1).toInt()), u'0')));
    });
    // Shared by StrToInt and StrToInt64, which differ only in the result type they declare.
    // Anything parseInt refuses, a trailing blank included, raises EConvertError with the text
    // quoted.
    auto strToInt = [](CallContext &ctx) {
        std::int64_t v = 0;
        const QString s = ctx.arg(0).toString();
        if (!parseInt(s, &v))
            convertError(u"'"_qs + s + u"' no es un valor entero válido"_qs);
        ctx.setResult(Value(v));
    };
    env.addRoutine(u"function StrToInt(const S: string): Integer"_qs, strToInt);
    env.addRoutine(u"function StrToInt64(const S: string): Int64"_qs, strToInt);
    // Never raises for a bad text: when parseInt fails, the second argument is handed back as it
    // came.
    auto strToIntDef = [](CallContext &ctx) {
        std::int64_t v = 0;
        ctx.setResult(parseInt(ctx.arg(0).toString(), &v) ? Value(v) : ctx.arg(1));
    };
    env.addRoutine(u"function StrToIntDef(const S: string; Default: Integer): Integer"_qs, strToIntDef);
    env.addRoutine(u"function StrToInt64Def(const S: string; Default: Int64): Int64"_qs, strToIntDef);
    env.addRoutine(u"function FloatToStr(Value: Extended): string"_qs,
        [](CallContext &ctx) { ctx.setResult(Value(FloatToStr(ctx.arg(0).toDouble()))); });
    env.addRoutine(u"function StrToFloat(const S: string): Extended"_qs, [](CallContext &ctx) {
        double d = 0;
        const QString s = ctx.arg(0).toString();
        if (!TryStrToFloat(s, &d))
            convertError(u"'"_qs + s + u"' no es un valor de coma flotante válido"_qs);
        ctx.setResult(Value(d));
    });
    env.addRoutine(u"function StrToFloatDef(const S: string; Default: Extended): Extended"_qs, [](CallContext &ctx) {
        double d = 0;
        ctx.setResult(TryStrToFloat(ctx.arg(0).toString(), &d) ? Value(d) : ctx.arg(1));
    });
    env.addRoutine(u"function FormatFloat(const Format: string; Value: Extended): string"_qs,
        [](CallContext &ctx) { ctx.setResult(Value(FormatFloat(ctx.arg(0).toString(), ctx.arg(1).toDouble()))); });
    env.addRoutine(u"function FormatCurr(const Format: string; Value: Currency): string"_qs,
        [](CallContext &ctx) { ctx.setResult(Value(FormatCurr(ctx.arg(0).toString(), ctx.arg(1).toCurrency()))); });
    env.addRoutine(u"function CurrToStr(Value: Currency): string"_qs,
        [](CallContext &ctx) { ctx.setResult(Value(CurrToStr(ctx.arg(0).toCurrency()))); });
    env.addRoutine(u"function StrToCurr(const S: string): Currency"_qs, [](CallContext &ctx) {
        Currency c;
        const QString s = ctx.arg(0).toString();
        if (!TryStrToCurr(s, &c))
            convertError(u"'"_qs + s + u"' no es un valor de coma flotante válido"_qs);
        ctx.setResult(Value(c));
    });
    env.addRoutine(
        u"function Format(const Format: string; const Args: array of const): string"_qs, [](CallContext &ctx) {
            // With an empty argument list the array has no object behind it, so an empty vector is
            // passed. A format without items then works, and one with items reports the missing
            // argument.
            const Value a = ctx.arg(1);
            ctx.setResult(Value(formatScript(ctx.arg(0).toString(), a.m_obj ? *vecOf(a) : ValueVec())));
        });
    env.addRoutine(u"function StringReplace(const S, OldPattern, NewPattern: string; Flags: TReplaceFlags): string"_qs,
        [](CallContext &ctx) {
            const QString s = ctx.arg(0).toString(), from = ctx.arg(1).toString(), to = ctx.arg(2).toString();
            const Value flags = ctx.arg(3);
            // An empty flag set may have no object, in which case both flags count as off: only
            // the first match is replaced and case matters.
            const bool all = flags.m_obj && setOf(flags)->test(0);
            const Qt::CaseSensitivity cs
                = flags.m_obj && setOf(flags)->test(1) ? Qt::CaseInsensitive : Qt::CaseSensitive;
            // An empty pattern returns the text unchanged. QString::replace would otherwise insert
            // the new text between all characters.
            if (from.isEmpty()) {
                ctx.setResult(Value(s));
                return;
            }
            if (all) {
                QString r = s;
                ctx.setResult(Value(r.replace(from, to, cs)));
                return;
            }
            // Without rfReplaceAll just the first match changes: replacing '-' by '+' in 'a-b-c'
            // gives 'a+b-c'. The pieces are joined by hand because QString::replace changes every
            // match.
            const qsizetype at = s.indexOf(from, 0, cs);
            ctx.setResult(Value(at < 0 ? s : s.left(at) + to + s.mid(at + from.size())));
        });
    env.addRoutine(u"function BoolToStr(B: Boolean; UseBoolStrs: Boolean = False): string"_qs, [](CallContext &ctx) {
        const bool v = ctx.arg(0).toBool();
        // The default form is "-1" and "0", and the words appear only on request. StrToBool below
        // reads both forms back.
        if (ctx.arg(1).toBool())
            ctx.setResult(Value(v ? u"True"_qs : u"False"_qs));
        else
            ctx.setResult(Value(v ? u"-1"_qs : u"0"_qs));
    });
    env.addRoutine(u"function StrToBool(const S: string): Boolean"_qs, [](CallContext &ctx) {
        // Accepts the two words in any case, then any number, where everything but zero is true.
        // The words are tried first, and only a text that is neither raises EConvertError.
        const QString s = ctx.arg(0).toString().trimmed();
        double d = 0;
        if (s.compare(u"true"_qs, Qt::CaseInsensitive) == 0)
            ctx.setResult(Value(true));
        else if (s.compare(u"false"_qs, Qt::CaseInsensitive) == 0)
            ctx.setResult(Value(false));
        else if (TryStrToFloat(s, &d))
            ctx.setResult(Value(d != 0));
        else
            convertError(u"'"_qs + s + u"' no es un valor booleano válido"_qs);
    });
    // Compares the upper-case forms by character code, not by language rules, so an accented
    // letter sorts after Z. The result is reduced to -1, 0 or 1 because compare() promises only a
    // sign.
    auto cmpText = [](CallContext &ctx) {
        const int c = ctx.arg(0).toString().toUpper().compare(ctx.arg(1).toString().toUpper());
        ctx.setResult(Value(static_cast<std::int64_t>(c < 0 ? -1 : c > 0 ? 1 : 0)));
    };
    env.addRoutine(u"function CompareText(const S1, S2: string): Integer"_qs, cmpText);
    env.addRoutine(u"function AnsiCompareText(const S1, S2: string): Integer"_qs, cmpText);
    env.addRoutine(u"function CompareStr(const S1, S2: string): Integer"_qs, [](CallContext &ctx) {
        const int c = ctx.arg(0).toString().compare(ctx.arg(1).toString());
        ctx.setResult(Value(static_cast<std::int64_t>(c < 0 ? -1 : c > 0 ? 1 : 0)));
    });
    auto sameText = [](CallContext &ctx) {
        ctx.setResult(Value(ctx.arg(0).toString().compare(ctx.arg(1).toString(), Qt::CaseInsensitive) == 0));
    };
    env.addRoutine(u"function SameText(const S1, S2: string): Boolean"_qs, sameText);
    env.addRoutine(u"function AnsiSameText(const S1, S2: string): Boolean"_qs, sameText);
    // Doubles each quote inside and adds one at both ends, as a Pascal string literal needs: it's
    // becomes 'it''s'. An empty text gives two quotes.
    env.addRoutine(u"function QuotedStr(const S: string): string"_qs, [](CallContext &ctx) {
        QString s = ctx.arg(0).toString();
        ctx.setResult(Value(u"'"_qs + s.replace(u"'"_qs, u"''"_qs) + u"'"_qs));
    });
    env.addRoutine(u"function StringOfChar(C: Char; Count: Integer): string"_qs, [](CallContext &ctx) {
        const std::int64_t n = ctx.arg(1).toInt();
        // A count of zero or less gives an empty string. Larger counts are cut at 50,000,000, the
        // same ceiling $setlength has for strings, but here without an exception.
        ctx.setResult(
            Value(n > 0 ? QString(static_cast<qsizetype>(std::min<std::int64_t>(n, 50000000)), ctx.arg(0).toChar())
                        : QString()));
    });

    // ---- math ----
    auto math1 = [&](const char *name, double (*f)(double)) {
        env.addRoutine(u"function "_qs + QString::fromLatin1(name) + u"(X: Extended): Extended"_qs,
            [f](CallContext &ctx) { ctx.setResult(Value(f(ctx.arg(0).toDouble()))); });
    };
    // No domain is checked in these: std::sqrt of a negative number yields NaN and std::log of
    // zero yields minus infinity.
    math1("Sqrt", [](double x) { return std::sqrt(x); });
    math1("Sin", [](double x) { return std::sin(x); });
    math1("Cos", [](double x) { return std::cos(x); });
    math1("ArcTan", [](double x) { return std::atan(x); });
    math1("Exp", [](double x) { return std::exp(x); });
    math1("Ln", [](double x) { return std::log(x); });
    // Int and Frac both cut towards zero, so the two parts keep the sign and add up to the number:
    // -2.75 splits into -2 and -0.75.
    math1("Int", [](double x) { return std::trunc(x); });
    math1("Frac", [](double x) { return x - std::trunc(x); });
    env.addRoutine(u"function Pi: Extended"_qs, [](CallContext &ctx) { ctx.setResult(Value(M_PI)); });
    env.addRoutine(u"function Power(Base, Exponent: Extended): Extended"_qs,
        [](CallContext &ctx) { ctx.setResult(Value(std::pow(ctx.arg(0).toDouble(), ctx.arg(1).toDouble()))); });
    // Testing the lowest bit works for negative numbers too, where a remainder by 2 would be -1
    // instead of 1.
    env.addRoutine(u"function Odd(X: Int64): Boolean"_qs,
        [](CallContext &ctx) { ctx.setResult(Value((ctx.arg(0).toInt() & 1) != 0)); });
    // Max and Min are each declared twice. The Int64 form keeps large whole numbers exact, since a
    // double holds them all only up to 2^53.
    env.addRoutine(u"function Max(A, B: Int64): Int64"_qs,
        [](CallContext &ctx) { ctx.setResult(Value(std::max(ctx.arg(0).toInt(), ctx.arg(1).toInt()))); });
    env.addRoutine(u"function Max(A, B: Extended): Extended"_qs,
        [](CallContext &ctx) { ctx.setResult(Value(std::max(ctx.arg(0).toDouble(), ctx.arg(1).toDouble()))); });
    env.addRoutine(u"function Min(A, B: Int64): Int64"_qs,
        [](CallContext &ctx) { ctx.setResult(Value(std::min(ctx.arg(0).toInt(), ctx.arg(1).toInt()))); });
    env.addRoutine(u"function Min(A, B: Extended): Extended"_qs,
        [](CallContext &ctx) { ctx.setResult(Value(std::min(ctx.arg(0).toDouble(), ctx.arg(1).toDouble()))); });
    env.addRoutine(u"function Random(Range: Integer): Integer"_qs, [](CallContext &ctx) {
        const std::int64_t r = ctx.arg(0).toInt();
        // Gives 0 to Range - 1. A range of zero or less returns 0 and never reaches the generator.
        ctx.setResult(
            Value(r <= 0 ? std::int64_t(0)
                         : static_cast<std::int64_t>(QRandomGenerator::global()->bounded(static_cast<quint64>(r)))));
    });
    // Does nothing on purpose: Qt seeds its global generator itself, and scripts can still call
    // Randomize as they are used to.
    env.addRoutine(u"procedure Randomize"_qs, [](CallContext &) {});

    // ---- dates ----
    env.addRoutine(u"function Now: TDateTime"_qs,
        [](CallContext &ctx) { ctx.setResult(Value::dateTime(daysFromDateTime(QDateTime::currentDateTime()))); });
    env.addRoutine(u"function Date: TDateTime"_qs,
        [](CallContext &ctx) { ctx.setResult(Value::dateTime(daysFromDateTime(QDate::currentDate().startOfDay()))); });
    env.addRoutine(u"function Time: TDateTime"_qs, [](CallContext &ctx) {
        // Milliseconds since midnight as a fraction of a day, without a date part: at noon
        // 43,200,000 / 86,400,000 gives 0.5.
        ctx.setResult(Value::dateTime(QTime::currentTime().msecsSinceStartOfDay() / 86400000.0));
    });
    // Shared by EncodeDate and TryEncodeDate. It writes *out only for a real calendar date, so 30
    // February is refused; years are limited to 1 to 9999, a narrower range than QDate itself
    // allows.
    auto encodeDate = [](std::int64_t y, std::int64_t m, std::int64_t d, double *out) {
        const QDate date(static_cast<int>(y), static_cast<int>(m), static_cast<int>(d));
        if (y < 1 || y > 9999 || !date.isValid())
            return false;
        *out = daysFromDateTime(date.startOfDay());
        return true;
    };
    // Gives the time as a fraction of a day: 18:00 is 64,800,000 / 86,400,000 = 0.75. The hour
    // ends at 23, so 24:00 is refused instead of becoming the next day.
    auto encodeTime = [](std::int64_t h, std::int64_t n, std::int64_t s, std::int64_t ms, double *out) {
        if (h < 0 || h > 23 || n < 0 || n > 59 || s < 0 || s > 59 || ms < 0 || ms > 999)
            return false;
        *out = ((h * 3600 + n * 60 + s) * 1000 + ms) / 86400000.0;
        return true;
    };
    env.addRoutine(u"function EncodeDate(Year, Month, Day: Word): TDateTime"_qs, [encodeDate](CallContext &ctx) {
        double d = 0;
        if (!encodeDate(ctx.arg(0).toInt(), ctx.arg(1).toInt(), ctx.arg(2).toInt(), &d))
            convertError(u"Argumento de fecha no válido"_qs);
        ctx.setResult(Value::dateTime(d));
    });
    env.addRoutine(u"function EncodeTime(Hour, Min, Sec, MSec: Word): TDateTime"_qs, [encodeTime](CallContext &ctx) {
        double d = 0;
        if (!encodeTime(ctx.arg(0).toInt(), ctx.arg(1).toInt(), ctx.arg(2).toInt(), ctx.arg(3).toInt(), &d))
            convertError(u"Argumento de hora no válido"_qs);
        ctx.setResult(Value::dateTime(d));
    });
    env.addRoutine(u"function TryEncodeDate(Year, Month, Day: Word; out Date: TDateTime): Boolean"_qs,
        [encodeDate](CallContext &ctx) {
            double d = 0;
            const bool ok = encodeDate(ctx.arg(0).toInt(), ctx.arg(1).toInt(), ctx.arg(2).toInt(), &d);
            // On failure the out parameter isn't written and the function just returns False.
            // EncodeDate, with the same check, raises EConvertError instead.
            if (ok)
                ctx.setArg(3, Value::dateTime(d));
            ctx.setResult(Value(ok));
        });
    env.addRoutine(u"function TryEncodeTime(Hour, Min, Sec, MSec: Word; out Time: TDateTime): Boolean"_qs,
        [encodeTime](CallContext &ctx) {
            double d = 0;
            const bool ok
                = encodeTime(ctx.arg(0).toInt(), ctx.arg(1).toInt(), ctx.arg(2).toInt(), ctx.arg(3).toInt(), &d);
            if (ok)
                ctx.setArg(4, Value::dateTime(d));
            ctx.setResult(Value(ok));
        });
    env.addRoutine(
        u"procedure DecodeDate(const DateTime: TDateTime; var Year, Month, Day: Word)"_qs, [](CallContext &ctx) {
            // The date parts go back through arguments 1 to 3, the var parameters; the time of day
            // is ignored.
            const QDate d = toDT(ctx.arg(0)).date();
            ctx.setArg(1, Value(static_cast<std::int64_t>(d.year())));
            ctx.setArg(2, Value(static_cast<std::int64_t>(d.month())));
            ctx.setArg(3, Value(static_cast<std::int64_t>(d.day())));
        });
    env.addRoutine(
        u"procedure DecodeTime(const DateTime: TDateTime; var Hour, Min, Sec, MSec: Word)"_qs, [](CallContext &ctx) {
            const QTime t = toDT(ctx.arg(0)).time();
            ctx.setArg(1, Value(static_cast<std::int64_t>(t.hour())));
            ctx.setArg(2, Value(static_cast<std::int64_t>(t.minute())));
            ctx.setArg(3, Value(static_cast<std::int64_t>(t.second())));
            ctx.setArg(4, Value(static_cast<std::int64_t>(t.msec())));
        });
    env.addRoutine(u"function DayOfWeek(const DateTime: TDateTime): Integer"_qs, [](CallContext &ctx) {
        // Qt numbers the days from Monday 1 to Sunday 7, the script from Sunday 1 to Saturday 7.
        // The remainder turns Sunday's 7 into 0, so adding 1 gives Sunday 1, Monday 2 and Saturday
        // 7.
        ctx.setResult(Value(static_cast<std::int64_t>(toDT(ctx.arg(0)).date().dayOfWeek() % 7 + 1)));
    });
    env.addRoutine(u"function IsLeapYear(Year: Word): Boolean"_qs,
        [](CallContext &ctx) { ctx.setResult(Value(QDate::isLeapYear(static_cast<int>(ctx.arg(0).toInt())))); });
    env.addRoutine(u"function DateToStr(const DateTime: TDateTime): string"_qs,
        [](CallContext &ctx) { ctx.setResult(Value(DateToStr(toDT(ctx.arg(0)).date()))); });
    env.addRoutine(u"function DateTimeToStr(const DateTime: TDateTime): string"_qs,
        [](CallContext &ctx) { ctx.setResult(Value(DateTimeToStr(toDT(ctx.arg(0))))); });
    env.addRoutine(u"function TimeToStr(const DateTime: TDateTime): string"_qs, [](CallContext &ctx) {
        // Uses the long time format of the current settings, so the text follows the configured
        // picture.
        ctx.setResult(Value(FormatDateTime(formatSettings().longTimeFormat, toDT(ctx.arg(0)))));
    });
    env.addRoutine(u"function StrToDate(const S: string): TDateTime"_qs, [](CallContext &ctx) {
        // The parsed day is taken at its start, so the value carries no time of day.
        ctx.setResult(Value::dateTime(daysFromDateTime(StrToDate(ctx.arg(0).toString()).startOfDay())));
    });
    env.addRoutine(u"function StrToDateTime(const S: string): TDateTime"_qs, [](CallContext &ctx) {
        ctx.setResult(Value::dateTime(daysFromDateTime(StrToDateTime(ctx.arg(0).toString()))));
    });
    env.addRoutine(u"function FormatDateTime(const Format: string; DateTime: TDateTime): string"_qs,
        [](CallContext &ctx) { ctx.setResult(Value(FormatDateTime(ctx.arg(0).toString(), toDT(ctx.arg(1))))); });
    env.addRoutine(u"function DateTimeToUnix(const AValue: TDateTime): Int64"_qs, [](CallContext &ctx) {
        // Day number 25569 is Unix second 0, so 25569.5 gives 43200. Rounding is needed because
        // most times aren't exact as a fraction of a day, and cutting off could lose a second. No
        // time zone is applied: the value is taken as it stands.
        ctx.setResult(Value(static_cast<std::int64_t>(std::llround((ctx.arg(0).toDouble() - 25569.0) * 86400.0))));
    });
    env.addRoutine(u"function UnixToDateTime(const AValue: Int64): TDateTime"_qs, [](CallContext &ctx) {
        // The reverse calculation, also without a time zone: 86400 seconds give day number 25570.
        ctx.setResult(Value::dateTime(static_cast<double>(ctx.arg(0).toInt()) / 86400.0 + 25569.0));
    });

    // ---- variants ----
    env.addRoutine(u"function Null: Variant"_qs, [](CallContext &ctx) { ctx.setResult(Value::null()); });
    env.addRoutine(u"function Unassigned: Variant"_qs, [](CallContext &ctx) { ctx.setResult(Value()); });
    env.addRoutine(u"function VarIsNull(const V: Variant): Boolean"_qs,
        [](CallContext &ctx) { ctx.setResult(Value(ctx.arg(0).isNull())); });
    env.addRoutine(u"function VarIsEmpty(const V: Variant): Boolean"_qs,
        [](CallContext &ctx) { ctx.setResult(Value(ctx.arg(0).isUnassigned())); });
    env.addRoutine(u"function VarToStr(const V: Variant): string"_qs,
        [](CallContext &ctx) { ctx.setResult(Value(ctx.arg(0).toString())); });

    // ---- COM automation and outside libraries: declared, absent here ----
    auto oleMissing = [](CallContext &ctx) {
        throw ScriptException(
            u"EOleError"_qs, u"El objeto '"_qs + ctx.arg(0).toString() + u"' no está disponible en este sistema"_qs);
    };
    env.addRoutine(u"function CreateOleObject(const ClassName: string): Variant"_qs, oleMissing);
    env.addRoutine(u"function GetActiveOleObject(const ClassName: string): Variant"_qs, oleMissing);
    env.addRoutine(u"function CreateComObject(const ClassID: string): Variant"_qs, oleMissing);
    // Hands the text back unchanged and doesn't check its form.
    env.addRoutine(
        u"function StringToGUID(const S: string): string"_qs, [](CallContext &ctx) { ctx.setResult(ctx.arg(0)); });
    env.addRoutine(u"procedure OleCheck(Result: Integer)"_qs, [](CallContext &ctx) {
        // By COM convention a negative result code means failure and raises EOleError with the
        // number; zero and positive codes pass silently.
        if (ctx.arg(0).toInt() < 0)
            throw ScriptException(
                u"EOleError"_qs, u"Error de automatización OLE "_qs + QString::number(ctx.arg(0).toInt()));
    });
    // There is no library to unload, so the answer is always False; likewise DllGetLastError below
    // always reports 0.
    env.addRoutine(
        u"function UnloadDll(const Name: string): Boolean"_qs, [](CallContext &ctx) { ctx.setResult(Value(false)); });
    env.addRoutine(
        u"function DllGetLastError: Integer"_qs, [](CallContext &ctx) { ctx.setResult(Value(std::int64_t(0))); });

    // Ends the stretch begun at the top of the function. It must stay the last step, after every
    // built-in has been added.
    p.addingBuiltins = false;
}

} // namespace talvo::script
