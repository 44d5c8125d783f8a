/*
 * Parses report expressions into a tree and computes them against a context that supplies
 * variables and fields. Prepare runs the Parser and keeps the tree; Value walks it and passes
 * failures up as Error results. Aggregates keep their running state in their own nodes: Aggregate
 * feeds the current record, Value reads what has been gathered so far and Reset clears it.
 * Functions come from a process-wide library, and names the context does not know go to a
 * replaceable resolver.
 */
#include "platform/pagereport/PageExpression.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "platform/core/Currency.h"
#include "platform/core/FormatFloat.h"

namespace talvo::pagereport {

TEvResult TEvResult::FromInt(qint64 v)
{
    TEvResult r;
    r.kind = Integer;
    r.intValue = v;
    return r;
}

TEvResult TEvResult::FromFloat(double v)
{
    TEvResult r;
    r.kind = Float;
    r.floatValue = v;
    return r;
}

TEvResult TEvResult::FromString(const QString &s)
{
    TEvResult r;
    r.kind = String;
    // Texts are cut to 255 UTF-16 units, joined ones included: 200 and 100 characters added
    // together give 255. Error messages are not cut.
    r.text = s.left(255);
    return r;
}

TEvResult TEvResult::FromBool(bool b)
{
    TEvResult r;
    r.kind = Boolean;
    r.boolValue = b;
    return r;
}

TEvResult TEvResult::MakeError(const QString &message)
{
    TEvResult r;
    r.kind = Error;
    r.text = message;
    return r;
}

// An invalid or null value becomes an empty text, not 0. A null number field is therefore a
// String, and adding 1 to it gives "Incompatible types".
TEvResult TEvResult::FromVariant(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return FromString(QString());
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return FromInt(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return FromFloat(v.toDouble());
    case QMetaType::Bool:
        return FromBool(v.toBool());
    case QMetaType::QDate:
        // A date is a text from here on, so comparisons go by its characters, day first.
        return FromString(v.toDate().toString(QStringLiteral("dd/MM/yyyy")));
    case QMetaType::QDateTime: {
        const QDateTime at = v.toDateTime();
        // A time of exactly midnight is taken as a date without a time and is left out of the
        // text.
        return FromString(at.time() == QTime(0, 0) ? at.date().toString(QStringLiteral("dd/MM/yyyy"))
                                                   : at.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")));
    }
    default:
        // Money of the data sets computes as a number.
        if (v.metaType() == QMetaType::fromType<Currency>())
            return FromFloat(v.value<Currency>().toDouble());
        return FromString(v.toString());
    }
}

// Texts and errors count as 0 here, which can't be told from a real 0; code that needs a number
// tests IsNumber first.
double TEvResult::AsFloat() const
{
    switch (kind) {
    case Integer:
        return static_cast<double>(intValue);
    case Float:
        return floatValue;
    case Boolean:
        return boolValue ? 1 : 0;
    default:
        return 0;
    }
}

QString TEvResult::AsText() const
{
    switch (kind) {
    case Integer:
        return QString::number(intValue);
    case Float:
        return FloatToStr(floatValue);
    case Boolean:
        return boolValue ? QStringLiteral("True") : QStringLiteral("False");
    // For an Error result this is its message.
    default:
        return text;
    }
}

// ---- function library ------------------------------------------------------

namespace {

// Callers look only for the Error kind, which marks a wrong number of arguments.
TEvResult needArgs(const TEvArgs &args, int count)
{
    return args.size() == count ? TEvResult() : TEvResult::MakeError();
}

void addBuiltins(TEvFunctionLibrary &lib)
{
    const QString vendor = QStringLiteral("Qt");
    // Both branches have been computed before the body runs, but only the chosen one is returned,
    // so an error in the other is dropped. With Qty = 0, IF(Qty = 0, 0, 10 / Qty) gives 0 and not
    // "Division by zero".
    lib.Register({QStringLiteral("IF"), QStringLiteral("IF(<Exp>, <X>, <Y>)|Returns <X> when <Exp> is true, else <Y>"),
        QStringLiteral("3BVV"), vendor, [](const TEvArgs &a) {
            if (a.size() != 3 || a[0].kind != TEvResult::Boolean)
                return TEvResult::MakeError();
            return a[0].boolValue ? a[1] : a[2];
        }});
    lib.Register({QStringLiteral("STR"), QStringLiteral("STR(<X>)|Converts a number to a string"), QStringLiteral("1N"),
        vendor, [](const TEvArgs &a) {
            if (needArgs(a, 1).kind == TEvResult::Error)
                return TEvResult::MakeError();
            return TEvResult::FromString(a[0].AsText());
        }});
    lib.Register({QStringLiteral("UPPER"), QStringLiteral("UPPER(<X>)|Returns <X> in upper case"), QStringLiteral("1S"),
        vendor, [](const TEvArgs &a) {
            if (a.size() != 1)
                return TEvResult::MakeError();
            return TEvResult::FromString(a[0].AsText().toUpper());
        }});
    lib.Register({QStringLiteral("LOWER"), QStringLiteral("LOWER(<X>)|Returns <X> in lower case"), QStringLiteral("1S"),
        vendor, [](const TEvArgs &a) {
            if (a.size() != 1)
                return TEvResult::MakeError();
            return TEvResult::FromString(a[0].AsText().toLower());
        }});
    // Positions count from 1: COPY('REPORT', 2, 3) takes mid(1, 3), which is "EPO". A start below
    // 1 is read as 1 and a negative length as 0, which gives an empty text.
    lib.Register({QStringLiteral("COPY"), QStringLiteral("COPY(<X>, <Start>, <Len>)|Returns part of the string <X>"),
        QStringLiteral("1SNN"), vendor, [](const TEvArgs &a) {
            if (a.size() != 3 || !a[1].IsNumber() || !a[2].IsNumber())
                return TEvResult::MakeError();
            const qsizetype start = std::max<qint64>(1, static_cast<qint64>(a[1].AsFloat())) - 1;
            const qsizetype len = std::max<qint64>(0, static_cast<qint64>(a[2].AsFloat()));
            return TEvResult::FromString(a[0].AsText().mid(start, len));
        }});
    // Cuts towards zero and does not round down: INT(-2.7) is -2.
    lib.Register({QStringLiteral("INT"), QStringLiteral("INT(<X>)|Returns the integer part of <X>"),
        QStringLiteral("2N"), vendor, [](const TEvArgs &a) {
            if (a.size() != 1 || !a[0].IsNumber())
                return TEvResult::MakeError();
            return TEvResult::FromInt(static_cast<qint64>(std::trunc(a[0].AsFloat())));
        }});
    // The sign stays with the fraction, so INT and FRAC of a value add up to it again: -2.7 splits
    // into -2 and about -0.7.
    lib.Register({QStringLiteral("FRAC"), QStringLiteral("FRAC(<X>)|Returns the fractional part of <X>"),
        QStringLiteral("2N"), vendor, [](const TEvArgs &a) {
            if (a.size() != 1 || !a[0].IsNumber())
                return TEvResult::MakeError();
            const double v = a[0].AsFloat();
            return TEvResult::FromFloat(v - std::trunc(v));
        }});
    // Only the number of characters after the first dot matters. "0.00" has size 4 and its dot at
    // 1, so 4 - 1 - 1 = 2 decimals, and 3.14159 becomes "3.14". A mask without a dot gives no
    // decimals, and grouping marks in it have no effect.
    lib.Register({QStringLiteral("FORMATNUMERIC"),
        QStringLiteral("FORMATNUMERIC(<Format>, <X>)|Formats <X> with the decimals of <Format>"), QStringLiteral("1SN"),
        vendor, [](const TEvArgs &a) {
            if (a.size() != 2 || !a[1].IsNumber())
                return TEvResult::MakeError();
            const QString mask = a[0].AsText();
            const qsizetype dot = mask.indexOf(QLatin1Char('.'));
            const int decimals = dot < 0 ? 0 : static_cast<int>(mask.size() - dot - 1);
            return TEvResult::FromString(QString::number(a[1].AsFloat(), 'f', decimals));
        }});
    // Uses the same form as FromVariant gives to dates, so today's date and a date field of the
    // same day compare as equal.
    lib.Register({QStringLiteral("DATE"), QStringLiteral("DATE|Returns today's date"), QStringLiteral("5"), vendor,
        [](const TEvArgs &) {
            return TEvResult::FromString(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        }});
    lib.Register({QStringLiteral("TIME"), QStringLiteral("TIME|Returns the time of day"), QStringLiteral("5"), vendor,
        [](const TEvArgs &) { return TEvResult::FromString(QTime::currentTime().toString(QStringLiteral("HH:mm"))); }});
}

} // namespace

// The built-in functions are in place before any caller sees the library. It is never deleted, so
// it can still be used while other static objects are destroyed at exit.
TEvFunctionLibrary &TEvFunctionLibrary::Global()
{
    static TEvFunctionLibrary *lib = [] {
        auto *l = new TEvFunctionLibrary;
        addBuiltins(*l);
        return l;
    }();
    return *lib;
}

// A name already present, in whatever case, has its entry replaced in place; so a program can put
// its own function over a built-in one, and names stay unique.
void TEvFunctionLibrary::Register(const TEvFunctionEntry &entry)
{
    for (TEvFunctionEntry &e : m_entries) {
        if (e.name.compare(entry.name, Qt::CaseInsensitive) == 0) {
            e = entry;
            return;
        }
    }
    m_entries.append(entry);
}

// The result points into the library's own list, so it should not be kept across a later Register;
// null means unknown.
const TEvFunctionEntry *TEvFunctionLibrary::Find(const QString &name) const
{
    for (const TEvFunctionEntry &e : m_entries) {
        if (e.name.compare(name, Qt::CaseInsensitive) == 0)
            return &e;
    }
    return nullptr;
}

namespace {
TEvGlobalResolver &globalResolver()
{
    static TEvGlobalResolver resolver;
    return resolver;
}
} // namespace

void SetEvGlobalResolver(TEvGlobalResolver resolver)
{
    globalResolver() = std::move(resolver);
}

// With no resolver installed a name is simply unknown here; the test is needed because an empty
// std::function throws when called.
std::optional<QString> EvGlobalValue(const QString &name)
{
    if (!globalResolver())
        return std::nullopt;
    return globalResolver()(name);
}

// ---- syntax tree --------------------------------------------------------------

enum class TEvOp { Add, Sub, Mul, Div, Eq, Ne, Lt, Gt, Le, Ge, And, Or, Not, Neg };

// One struct serves all node types, and the type decides which members count. Children hold two
// operands for Binary, one for Unary, and the arguments for Call and Aggregate. A fresh node is a
// Constant; literals and the empty expression rely on that.
struct TEvNode {
    enum Type { Constant, Name, Field, Call, Aggregate, Binary, Unary };
    Type type = Constant;
    TEvResult constant;
    QString name; // name, data set, function or aggregate
    QString field;
    TEvOp op = TEvOp::Add;
    std::vector<std::unique_ptr<TEvNode>> children;
    // Aggregate state.
    mutable double total = 0;
    // The state is mutable because aggregateNode and resetNode change it while walking the tree as
    // const.
    mutable qint64 count = 0;
    // Empty until a record has been fed, so that the first value is taken whatever it is.
    mutable std::optional<TEvResult> extreme;
};

namespace {

bool isAggregateName(const QString &upper)
{
    return upper == u"SUM" || upper == u"COUNT" || upper == u"MAX" || upper == u"MIN" || upper == u"AVERAGE";
}

// Recursive descent with one method per level of precedence, from loosest to tightest: OR, AND,
// NOT, comparison, + and -, * and /, unary minus, primary. Each level reads its operands through
// the next tighter one. In 1 + 2 * 3, parseAdditive takes 1 and then asks parseTerm, which returns
// 2 * 3 as one node, so the result is 7.
class Parser {
public:
    explicit Parser(const QString &text)
        : m_text(text)
    {
    }

    // Text left over is an error; without this test "1 2" would pass as 1. The flag is handed out
    // only when the whole text has parsed.
    std::unique_ptr<TEvNode> parse(bool &aggregate)
    {
        auto node = parseOr();
        skipSpace();
        if (m_pos < m_text.size())
            fail(QStringLiteral("Unexpected text"));
        aggregate = m_aggregate;
        return node;
    }

private:
    // The exception leaves all levels of the recursion at once and is caught in Prepare.
    [[noreturn]] void fail(const QString &message) { throw std::runtime_error(message.toStdString()); }

    void skipSpace()
    {
        while (m_pos < m_text.size() && m_text[m_pos].isSpace())
            ++m_pos;
    }

    // Matches a prefix only, so where one symbol begins another, the caller must try the longer
    // one first.
    bool takeSymbol(const QString &symbol)
    {
        skipSpace();
        if (m_text.mid(m_pos, symbol.size()) == symbol) {
            m_pos += symbol.size();
            return true;
        }
        return false;
    }

    // Accepts whole words only: at "ORDER" the word OR is followed by a letter and is refused. The
    // position moves past the word only on a match, so the caller can try something else.
    bool takeWord(const QString &word)
    {
        skipSpace();
        const qsizetype end = m_pos + word.size();
        if (m_text.mid(m_pos, word.size()).compare(word, Qt::CaseInsensitive) != 0)
            return false;
        if (end < m_text.size() && (m_text[end].isLetterOrNumber() || m_text[end] == u'_'))
            return false;
        m_pos = end;
        return true;
    }

    static std::unique_ptr<TEvNode> binary(TEvOp op, std::unique_ptr<TEvNode> l, std::unique_ptr<TEvNode> r)
    {
        auto n = std::make_unique<TEvNode>();
        n->type = TEvNode::Binary;
        n->op = op;
        n->children.push_back(std::move(l));
        n->children.push_back(std::move(r));
        return n;
    }

    std::unique_ptr<TEvNode> parseOr()
    {
        auto left = parseAnd();
        while (takeWord(QStringLiteral("OR")))
            left = binary(TEvOp::Or, std::move(left), parseAnd());
        return left;
    }

    std::unique_ptr<TEvNode> parseAnd()
    {
        auto left = parseNot();
        while (takeWord(QStringLiteral("AND")))
            left = binary(TEvOp::And, std::move(left), parseNot());
        return left;
    }

    // NOT binds looser than a comparison, so NOT A = B means NOT (A = B). The recursion allows
    // several in a row.
    std::unique_ptr<TEvNode> parseNot()
    {
        if (takeWord(QStringLiteral("NOT"))) {
            auto n = std::make_unique<TEvNode>();
            n->type = TEvNode::Unary;
            n->op = TEvOp::Not;
            n->children.push_back(parseNot());
            return n;
        }
        return parseComparison();
    }

    std::unique_ptr<TEvNode> parseComparison()
    {
        auto left = parseAdditive();
        // The two-character symbols come first. If "<" were tried before "<=", the text a <= b
        // would lose its "<" and then fail at "=" as an unexpected character.
        static const std::pair<const char16_t *, TEvOp> ops[] = {{u"<>", TEvOp::Ne}, {u"<=", TEvOp::Le},
            {u">=", TEvOp::Ge}, {u"=", TEvOp::Eq}, {u"<", TEvOp::Lt}, {u">", TEvOp::Gt}};
        for (const auto &[symbol, op] : ops) {
            // At most one comparison per level: in 1 < 2 < 3 the second "<" is left over and parse
            // reports "Unexpected text". Parentheses are needed to compare a result again.
            if (takeSymbol(QString::fromUtf16(symbol)))
                return binary(op, std::move(left), parseAdditive());
        }
        return left;
    }

    std::unique_ptr<TEvNode> parseAdditive()
    {
        // The loop groups from the left: 10 - 4 - 3 becomes (10 - 4) - 3 = 3. Recursion on the
        // right side would give 10 - (4 - 3) = 9.
        auto left = parseTerm();
        for (;;) {
            if (takeSymbol(QStringLiteral("+")))
                left = binary(TEvOp::Add, std::move(left), parseTerm());
            else if (takeSymbol(QStringLiteral("-")))
                left = binary(TEvOp::Sub, std::move(left), parseTerm());
            else
                return left;
        }
    }

    std::unique_ptr<TEvNode> parseTerm()
    {
        // Groups from the left as well, so 8 / 4 / 2 is 1 and not 4.
        auto left = parseUnary();
        for (;;) {
            if (takeSymbol(QStringLiteral("*")))
                left = binary(TEvOp::Mul, std::move(left), parseUnary());
            else if (takeSymbol(QStringLiteral("/")))
                left = binary(TEvOp::Div, std::move(left), parseUnary());
            else
                return left;
        }
    }

    // The sign belongs to the operand, so 2 - -1 and 2 * -3 parse without parentheses.
    std::unique_ptr<TEvNode> parseUnary()
    {
        if (takeSymbol(QStringLiteral("-"))) {
            auto n = std::make_unique<TEvNode>();
            n->type = TEvNode::Unary;
            n->op = TEvOp::Neg;
            n->children.push_back(parseUnary());
            return n;
        }
        return parsePrimary();
    }

    // The first character decides what follows: a parenthesis, a quote, a digit or dot, or else a
    // name, which must start with a letter or underscore.
    std::unique_ptr<TEvNode> parsePrimary()
    {
        skipSpace();
        if (m_pos >= m_text.size())
            fail(QStringLiteral("Unexpected end of expression"));
        const QChar c = m_text[m_pos];
        auto n = std::make_unique<TEvNode>();
        if (c == u'(') {
            ++m_pos;
            // Starts again at the loosest level, so anything may stand inside parentheses. The
            // inner node is returned itself; the parentheses leave no trace in the tree.
            auto inner = parseOr();
            if (!takeSymbol(QStringLiteral(")")))
                fail(QStringLiteral("Missing )"));
            return inner;
        }
        if (c == u'\'' || c == u'"') {
            ++m_pos;
            QString s;
            for (;;) {
                if (m_pos >= m_text.size())
                    fail(QStringLiteral("Unterminated string"));
                // The quote that opened the text closes it, unless doubled, when it stands for
                // itself: 'It''s' gives It's. The other kind of quote is an ordinary character
                // inside.
                if (m_text[m_pos] == c) {
                    if (m_pos + 1 < m_text.size() && m_text[m_pos + 1] == c) {
                        s += c;
                        m_pos += 2;
                        continue;
                    }
                    ++m_pos;
                    break;
                }
                s += m_text[m_pos++];
            }
            n->constant = TEvResult::FromString(s);
            return n;
        }
        if (c.isDigit() || c == u'.') {
            const qsizetype start = m_pos;
            bool isFloat = false;
            // Takes every digit and dot and leaves the judgement to the conversion, so 1.2.3 is
            // read as one number and refused as "Bad number".
            while (m_pos < m_text.size() && (m_text[m_pos].isDigit() || m_text[m_pos] == u'.')) {
                isFloat = isFloat || m_text[m_pos] == u'.';
                ++m_pos;
            }
            const QString number = m_text.mid(start, m_pos - start);
            bool ok = false;
            if (isFloat) {
                n->constant = TEvResult::FromFloat(number.toDouble(&ok));
            } else {
                const qint64 v = number.toLongLong(&ok);
                // An integer too large for 64 bits becomes a Float: 9223372036854775808, one past
                // the largest qint64, fails toLongLong and is read again as a double, which also
                // sets ok anew.
                n->constant = ok ? TEvResult::FromInt(v) : TEvResult::FromFloat(number.toDouble(&ok));
            }
            if (!ok)
                fail(QStringLiteral("Bad number"));
            return n;
        }
        if (!(c.isLetter() || c == u'_'))
            fail(QStringLiteral("Unexpected character"));
        QString ident = takeIdentifier();
        // Tested before TRUE, FALSE and the aggregates, so a data set may bear one of those names.
        // Spaces around the dot are accepted.
        if (takeSymbol(QStringLiteral("."))) {
            skipSpace();
            n->type = TEvNode::Field;
            n->name = ident;
            n->field = takeIdentifier();
            if (n->field.isEmpty())
                fail(QStringLiteral("Missing field name"));
            return n;
        }
        const QString upper = ident.toUpper();
        if (upper == u"TRUE" || upper == u"FALSE") {
            n->constant = TEvResult::FromBool(upper == u"TRUE");
            return n;
        }
        if (takeSymbol(QStringLiteral("("))) {
            n->type = isAggregateName(upper) ? TEvNode::Aggregate : TEvNode::Call;
            // Kept in upper case because evalNode and aggregateNode compare aggregate names with
            // upper-case literals.
            n->name = upper;
            // An immediate closing parenthesis means no arguments, which is allowed for functions
            // and aggregates alike.
            if (!takeSymbol(QStringLiteral(")"))) {
                do {
                    n->children.push_back(parseOr());
                } while (takeSymbol(QStringLiteral(",")));
                if (!takeSymbol(QStringLiteral(")")))
                    fail(QStringLiteral("Missing )"));
            }
            if (n->type == TEvNode::Aggregate) {
                // Ends up in m_aggregate of the expression, which decides whether Aggregate walks
                // the tree at all.
                m_aggregate = true;
                if (n->children.size() > 1)
                    fail(QStringLiteral("Aggregates take one argument"));
            }
            return n;
        }
        // COUNT also works without parentheses. The other aggregate names, when bare, are ordinary
        // names and keep the case in which they were written, as the context receives them.
        n->type = isAggregateName(upper) && upper == u"COUNT" ? TEvNode::Aggregate : TEvNode::Name;
        n->name = n->type == TEvNode::Aggregate ? upper : ident;
        m_aggregate = m_aggregate || n->type == TEvNode::Aggregate;
        return n;
    }

    // Does not check the first character and returns an empty text when nothing fits, which the
    // caller tests after a dot.
    QString takeIdentifier()
    {
        const qsizetype start = m_pos;
        while (m_pos < m_text.size() && (m_text[m_pos].isLetterOrNumber() || m_text[m_pos] == u'_'))
            ++m_pos;
        return m_text.mid(start, m_pos - start);
    }

    QString m_text;
    qsizetype m_pos = 0;
    bool m_aggregate = false;
};

// Two numbers compare by value, two booleans with False before True, and all other pairs as text,
// case-sensitively. A number against a text is thus a text comparison: 10 against '9' is less,
// because "1" comes before "9". Only the sign of the result counts.
int compareResults(const TEvResult &a, const TEvResult &b)
{
    if (a.IsNumber() && b.IsNumber()) {
        const double x = a.AsFloat();
        const double y = b.AsFloat();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (a.kind == TEvResult::Boolean && b.kind == TEvResult::Boolean)
        return int(a.boolValue) - int(b.boolValue);
    return QString::compare(a.AsText(), b.AsText());
}

TEvResult evalBinary(TEvOp op, const TEvResult &a, const TEvResult &b)
{
    // An error passes through unchanged, the left one first, so the user sees the original cause
    // and not a type error that follows from it.
    if (a.kind == TEvResult::Error)
        return a;
    if (b.kind == TEvResult::Error)
        return b;
    switch (op) {
    case TEvOp::Add:
        // Joins two texts but never converts a number: 'No. ' + 5 gives "Incompatible types",
        // while 'No. ' + STR(5) gives "No. 5".
        if (a.kind == TEvResult::String || b.kind == TEvResult::String) {
            if (a.kind != b.kind)
                return TEvResult::MakeError(QStringLiteral("Incompatible types"));
            return TEvResult::FromString(a.text + b.text);
        }
        [[fallthrough]];
    case TEvOp::Sub:
    case TEvOp::Mul:
        if (!a.IsNumber() || !b.IsNumber())
            return TEvResult::MakeError(QStringLiteral("Incompatible types"));
        // Two integers give an Integer; as soon as one side is a Float, the result is a Float.
        if (a.kind == TEvResult::Integer && b.kind == TEvResult::Integer) {
            const qint64 x = a.intValue;
            const qint64 y = b.intValue;
            return TEvResult::FromInt(op == TEvOp::Add ? x + y : op == TEvOp::Sub ? x - y : x * y);
        }
        {
            const double x = a.AsFloat();
            const double y = b.AsFloat();
            return TEvResult::FromFloat(op == TEvOp::Add ? x + y : op == TEvOp::Sub ? x - y : x * y);
        }
    case TEvOp::Div:
        if (!a.IsNumber() || !b.IsNumber())
            return TEvResult::MakeError(QStringLiteral("Incompatible types"));
        // Tested first, since dividing doubles by zero would give an infinity or NaN instead of an
        // error. The result is a Float even for two integers: 7 / 2 is 3.5.
        if (b.AsFloat() == 0)
            return TEvResult::MakeError(QStringLiteral("Division by zero"));
        return TEvResult::FromFloat(a.AsFloat() / b.AsFloat());
    case TEvOp::And:
    case TEvOp::Or:
        // Both sides have already been computed, so both must be Boolean even when the left one
        // alone would settle the answer.
        if (a.kind != TEvResult::Boolean || b.kind != TEvResult::Boolean)
            return TEvResult::MakeError(QStringLiteral("Incompatible types"));
        return TEvResult::FromBool(op == TEvOp::And ? a.boolValue && b.boolValue : a.boolValue || b.boolValue);
    // The six comparisons share one three-way result; the inner default is >=, as the parser
    // builds no Binary node with Not or Neg.
    default: {
        const int c = compareResults(a, b);
        switch (op) {
        case TEvOp::Eq:
            return TEvResult::FromBool(c == 0);
        case TEvOp::Ne:
            return TEvResult::FromBool(c != 0);
        case TEvOp::Lt:
            return TEvResult::FromBool(c < 0);
        case TEvOp::Gt:
            return TEvResult::FromBool(c > 0);
        case TEvOp::Le:
            return TEvResult::FromBool(c <= 0);
        default:
            return TEvResult::FromBool(c >= 0);
        }
    }
    }
}

// Computes a node from its children upwards. It changes no aggregate state, so it can run any
// number of times between two records.
TEvResult evalNode(const TEvNode &n, const TEvContext &ctx)
{
    switch (n.type) {
    case TEvNode::Constant:
        return n.constant;
    case TEvNode::Field: {
        if (auto v = ctx.FieldValue(n.name, n.field))
            return TEvResult::FromVariant(*v);
        return TEvResult::MakeError(QStringLiteral("Unknown field %1.%2").arg(n.name, n.field));
    }
    // The first match wins: a variable hides a field of the same name, and a field hides a global
    // value. The empty data set name asks the context for a field without a qualifier.
    case TEvNode::Name: {
        if (auto v = ctx.Variable(n.name))
            return *v;
        if (auto v = ctx.FieldValue(QString(), n.name))
            return TEvResult::FromVariant(*v);
        // Global values arrive as text, so even one made of digits can't be used in arithmetic.
        if (auto g = EvGlobalValue(n.name))
            return TEvResult::FromString(*g);
        return TEvResult::MakeError(QStringLiteral("Unknown identifier %1").arg(n.name));
    }
    case TEvNode::Call: {
        // Looked up at each evaluation and not at parse time, so a function registered or replaced
        // after Prepare takes effect. An unknown name is therefore no syntax error.
        const TEvFunctionEntry *f = TEvFunctionLibrary::Global().Find(n.name);
        if (!f)
            return TEvResult::MakeError(QStringLiteral("Unknown function %1").arg(n.name));
        // Error results among the arguments are handed on too; the function decides what to do
        // with them.
        TEvArgs args;
        for (const auto &child : n.children)
            args.append(evalNode(*child, ctx));
        // A function reports its failures as error results; what it throws
        // (a silent abort, say) ends the run.
        return f->body(args);
    }
    // Reads what aggregateNode has gathered and does not compute the argument. Before the first
    // record every aggregate gives 0.
    case TEvNode::Aggregate:
        if (n.name == u"COUNT")
            return TEvResult::FromInt(n.count);
        if (n.name == u"SUM")
            return TEvResult::FromFloat(n.total);
        if (n.name == u"AVERAGE")
            return TEvResult::FromFloat(n.count ? n.total / static_cast<double>(n.count) : 0);
        return n.extreme ? *n.extreme : TEvResult::FromFloat(0);
    case TEvNode::Unary: {
        const TEvResult v = evalNode(*n.children[0], ctx);
        if (v.kind == TEvResult::Error)
            return v;
        if (n.op == TEvOp::Not) {
            if (v.kind != TEvResult::Boolean)
                return TEvResult::MakeError(QStringLiteral("Incompatible types"));
            return TEvResult::FromBool(!v.boolValue);
        }
        // Negation keeps the kind, so an Integer stays an Integer.
        if (v.kind == TEvResult::Integer)
            return TEvResult::FromInt(-v.intValue);
        if (v.kind == TEvResult::Float)
            return TEvResult::FromFloat(-v.floatValue);
        return TEvResult::MakeError(QStringLiteral("Incompatible types"));
    }
    case TEvNode::Binary:
        return evalBinary(n.op, evalNode(*n.children[0], ctx), evalNode(*n.children[1], ctx));
    }
    return TEvResult::MakeError();
}

// Feeds one record to the aggregates of the tree and walks through the other nodes to reach them.
// In SUM(Price) / COUNT, the division is only passed through and both of its sides take the
// record.
void aggregateNode(const TEvNode &n, const TEvContext &ctx)
{
    if (n.type == TEvNode::Aggregate) {
        // Counts the record before looking at the argument, so COUNT(X) counts records and not
        // values. AVERAGE divides by the same count: 10, an empty text and 20 give 30 / 3 = 10.
        ++n.count;
        if (n.children.empty())
            return;
        const TEvResult v = evalNode(*n.children[0], ctx);
        if (v.IsNumber())
            n.total += v.AsFloat();
        if (n.name == u"MAX" || n.name == u"MIN") {
            const bool max = n.name == u"MAX";
            // Goes through compareResults, so MAX and MIN also work on texts, which are ordered by
            // their characters.
            if (!n.extreme || (max ? compareResults(v, *n.extreme) > 0 : compareResults(v, *n.extreme) < 0))
                n.extreme = v;
        }
        return;
    }
    for (const auto &child : n.children)
        aggregateNode(*child, ctx);
}

// Clears every node without asking its type, as the state has no meaning outside aggregates.
void resetNode(const TEvNode &n)
{
    n.total = 0;
    n.count = 0;
    n.extreme.reset();
    for (const auto &child : n.children)
        resetNode(*child);
}

} // namespace

// The constructor and destructor are defined here because TEvNode is complete in this file, which
// unique_ptr needs to delete a tree.
TEvExpression::TEvExpression() = default;
TEvExpression::~TEvExpression() = default;

// Does not throw on a syntax error but keeps the message for Value to return. The earlier state is
// cleared first, so one object can be prepared again with another source.
void TEvExpression::Prepare(const QString &source)
{
    m_source = source;
    m_root.reset();
    m_syntaxError.clear();
    m_aggregate = false;
    // A blank source is valid and yields an empty text; the parser would refuse it with
    // "Unexpected end of expression".
    if (source.trimmed().isEmpty()) {
        m_root = std::make_unique<TEvNode>();
        m_root->constant = TEvResult::FromString(QString());
        return;
    }
    try {
        Parser parser(source);
        // When parse throws, nothing is assigned: the root stays null and the aggregate flag
        // false, which is how the other methods recognise a failed expression.
        m_root = parser.parse(m_aggregate);
    } catch (const std::exception &e) {
        m_syntaxError = QString::fromUtf8(e.what());
    }
}

TEvResult TEvExpression::Value(const TEvContext &context) const
{
    // Without a tree there is either a syntax error to report or Prepare has not been called,
    // which gives the plain "Error".
    if (!m_root)
        return TEvResult::MakeError(m_syntaxError.isEmpty() ? QStringLiteral("Error") : m_syntaxError);
    return evalNode(*m_root, context);
}

// Meant to be called once for each record; a second call with the same record counts it twice.
// Expressions without an aggregate return at once.
void TEvExpression::Aggregate(const TEvContext &context)
{
    if (m_root && m_aggregate)
        aggregateNode(*m_root, context);
}

// Clears the totals but keeps the tree, so the next run needs no new parse.
void TEvExpression::Reset()
{
    if (m_root)
        resetNode(*m_root);
}

// The tree lives only for this call and no record is fed to it, so an aggregate in the source
// gives its starting value: SUM(Price) is 0.
TEvResult Evaluate(const QString &source, const TEvContext &context)
{
    TEvExpression e;
    e.Prepare(source);
    return e.Value(context);
}

} // namespace talvo::pagereport
