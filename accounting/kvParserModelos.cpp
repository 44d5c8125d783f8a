/*
 * Evaluates arithmetic formulas over named amounts and offers the catalogue of names a formula
 * writer can pick from. TfwMathParser::Evaluate hands ParseString to an Evaluator, a
 * recursive-descent parser that computes while it reads, one token ahead, without building a tree.
 * Names that are not functions come back through the virtual GetVariable, which TModeloParser
 * answers from its Factura, Cta and Ast fields, so those must be filled before Evaluate. A failure
 * travels as a thrown Failure and is turned into the parser's error fields in Evaluate. The editor
 * helpers at the end insert text at a caret and test a formula with zero amounts.
 */
#include "accounting/kvParserModelos.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace talvo {

namespace {

// The tables from here to kGroups are a catalogue for display: the evaluator never reads them. A
// new variable also needs a branch in TModeloParser::GetVariable, and a new function needs an
// entry in isFunction and a branch in apply, or the listed name is refused when used.
const TfwMathParserVar kEntryVars[] = {
    {"AstDebe", "Importe Debe acumulado", 0},
    {"AstHaber", "Importe Haber acumulado ", 0},
    {"AstDiferencia", "Suma del Debe y del Haber acumulados", 0},
    {"AstCuadre", "Importe para cuadrar el asiento.", 0},
};
const TfwMathParserVar kInvoiceVars[] = {
    {"FraTotal", "Importe total factura", 0},
    {"FraTotalBases", "Suma de todas las bases imponibles.", 0},
    {"FraTotalCuotas", "Suma de todas las cuotas de IVA y RE.", 0},
    {"FraRetencion", "Importe retención.", 0},
    {"FraSuplidos", "Importe Suplidos.", 0},
    {"FraFinanciacion", "Importe Gastos Financieros.", 0},
    {"FraPPago", "Importe Pronto Pago.", 0},
    {"FraTotalCartera", "Suma de los efectos en cartera.", 0},
    {"FraOtrosImpuestos", "Importe Otros Impuestos.", 0},
};
const TfwMathParserVar kAccountVars[] = {
    {"CtaDebe", "Debe Actual de la Cuenta", 0},
    {"CtaHaber", "Haber Actual de la Cuenta ", 0},
    {"CtaSaldo", "Saldo Actual de la Cuenta", 0},
};
const TfwMathParserVar kSpecialFunctions[] = {
    {"ROUND", "Redondea un valor. [ROUND(10,5) = 11]", 1},
    {"TRUNC", "Devuelve el valor entero. [TRUNC(10,5) = 10]", 1},
    {"ABS", "Devuelve el valor absoluto. [ABS(-10,5) = 10,5]", 1},
    {"IFPOS", "Devuelve 0 si el valor no es positivo. [IFPOS(10) = 10; IFPOS(-10) = 0]", 1},
    {"IFNEG", "Devuelve 0 si el valor no es negativo. [IFNEG(-10) = -10; IFNEG(10) = 0]", 1},
};
const TfwMathParserVar kMathFunctions[] = {
    {"SQRT", "Devuelve la raiz cuadrada.", 1},
    {"SQR", "Devuelve la raiz.", 1},
    {"EXP", "Devuelve el exponencial.", 1},
    {"LN", "Devuelve el logaritmo natural.", 1},
    {"SIN", "Devuelve el seno.", 1},
    {"COS", "Devuelve el coseno.", 1},
    {"ATAN", "Devuelve la tangente.", 1},
};

template<int N> constexpr TfwMathParserVarGroup group(const char *caption, const TfwMathParserVar (&vars)[N])
{
    // N is deduced from the array itself, so the count follows the table when rows are added or
    // removed.
    return {caption, vars, N};
}

const TfwMathParserVarGroup kGroups[] = {
    group("Variables Asiento", kEntryVars),
    group("Variables Factura", kInvoiceVars),
    group("Variables Cuenta", kAccountVars),
    group("Funciones Especiales", kSpecialFunctions),
    group("Funciones Matematicas", kMathFunctions),
};

// Pending operators and open parentheses the evaluator may hold at once.
constexpr int kStackLimit = 15;
constexpr int kMaxNumberLength = 80;
// Bounds the absolute value of ln(base) * exponent in power() and of the argument of EXP, so an
// oversized result is refused before pow or exp runs.
constexpr long double kMaxLnTimesExponent = 11356;
constexpr long double kMaxTrig = 9e18L;
constexpr long double kMaxRound = 1e9L;

enum class Tok { End, Number, Name, Plus, Minus, Times, Divide, Power, LParen, RParen, Bad };

// The positions feed error messages and the caret. In "ab + 1" the name has start 1 and end 3, and
// the plus sign has start 4 and end 5.
struct Token {
    Tok kind = Tok::End;
    int start = 0; // 1-based
    int end = 0; // 1-based position just after the token
    QString text;
    long double number = 0;
};

// A failure inside the evaluation: a code with its position, or a value
// outside the limits (code 0).
struct Failure {
    int code = 0;
    int position = 0;
};

// Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. Working from floor
// makes the difference lie between 0 and 1 for negative values too.
long double roundHalfEven(long double x)
{
    const long double low = std::floor(x);
    const long double diff = x - low;
    if (diff > 0.5L)
        return low + 1;
    if (diff < 0.5L)
        return low;
    return std::fmod(low, 2.0L) == 0 ? low : low + 1;
}

// Precedence runs from loosest to tightest as sum, product, modTerm, power, signedTerm, primary.
// Each level calls the next one for its operands and returns with m_cur on the first token it did
// not use. MOD therefore binds tighter than "*": 2 * 7 MOD 4 is 2 * 3 = 6. An instance serves one
// run, since the position and depth are not reset.
class Evaluator {
public:
    Evaluator(const QString &text, std::function<bool(const QString &, long double &)> variable, bool unaryPlus)
        : m_text(text)
        , m_variable(std::move(variable))
        , m_unaryPlus(unaryPlus)
    {
    }

    long double run()
    {
        // Loads the first token, because the grammar methods expect m_cur to be filled already.
        next();
        const long double v = sum();
        // A complete value followed by anything else means an operator is missing: "2 3" fails
        // here at position 3.
        if (m_cur.kind != Tok::End)
            throw Failure {peOperator, m_cur.start};
        return checked(v);
    }

private:
    static long double checked(long double v)
    {
        // Infinity and NaN become a failure with code 0, which sets ParseError but reports no
        // message.
        if (!std::isfinite(v))
            throw Failure {};
        return v;
    }

    void push()
    {
        // A slot is held while the right operand, the signed value or the parenthesis content is
        // read. A chain such as 1+2+3 frees its slot after each term and never gets deep, while
        // nested parentheses add up: fifteen fit and the sixteenth fails. A throw skips the
        // matching pop, which is harmless because the evaluator is then discarded.
        if (++m_depth > kStackLimit)
            throw Failure {peStackOverflow, m_cur.start};
    }
    void pop() { --m_depth; }

    void next()
    {
        const int n = int(m_text.size());
        // Only the blank is skipped; a tab or line break becomes a Bad token.
        while (m_pos < n && m_text.at(m_pos) == QLatin1Char(' '))
            ++m_pos;
        m_cur = Token {};
        m_cur.start = m_pos + 1;
        if (m_pos >= n) {
            m_cur.kind = Tok::End;
            m_cur.end = m_cur.start;
            return;
        }
        const QChar c = m_text.at(m_pos);
        if (c.isDigit() || c == QLatin1Char('.')) {
            readNumber();
            return;
        }
        if (c.isLetter()) {
            int p = m_pos + 1;
            while (p < n && (m_text.at(p).isLetterOrNumber() || m_text.at(p) == QLatin1Char('_')))
                ++p;
            m_cur.kind = Tok::Name;
            // Upper case here makes names and functions case-insensitive, so whatever compares
            // against the text must use capitals.
            m_cur.text = m_text.mid(m_pos, p - m_pos).toUpper();
            m_pos = p;
            m_cur.end = m_pos + 1;
            return;
        }
        switch (c.unicode()) {
        case '+':
            m_cur.kind = Tok::Plus;
            break;
        case '-':
            m_cur.kind = Tok::Minus;
            break;
        case '*':
            m_cur.kind = Tok::Times;
            break;
        case '/':
            m_cur.kind = Tok::Divide;
            break;
        case '^':
            m_cur.kind = Tok::Power;
            break;
        case '(':
            m_cur.kind = Tok::LParen;
            break;
        case ')':
            m_cur.kind = Tok::RParen;
            break;
        // An unknown character is not an error yet. The grammar rejects it where it stands: as a
        // missing expression, a missing operator or a missing closing parenthesis.
        default:
            m_cur.kind = Tok::Bad;
            break;
        }
        ++m_pos;
        m_cur.end = m_pos + 1;
    }

    void readNumber()
    {
        const int n = int(m_text.size());
        const int start = m_pos;
        int p = m_pos;
        int digits = 0;
        while (p < n && m_text.at(p).isDigit()) {
            ++p;
            ++digits;
        }
        if (p < n && m_text.at(p) == QLatin1Char('.')) {
            ++p;
            while (p < n && m_text.at(p).isDigit()) {
                ++p;
                ++digits;
            }
        }
        // A lone "." has no digit on either side and is refused, while "5." and ".5" each have one
        // and pass.
        if (digits == 0)
            throw Failure {peNumber, start + 1};
        if (p < n && (m_text.at(p) == QLatin1Char('E') || m_text.at(p) == QLatin1Char('e'))) {
            ++p;
            if (p < n && (m_text.at(p) == QLatin1Char('+') || m_text.at(p) == QLatin1Char('-')))
                ++p;
            int exponentDigits = 0;
            while (p < n && m_text.at(p).isDigit()) {
                ++p;
                ++exponentDigits;
            }
            // An "E" right after the digits always starts an exponent, so "5E" is a bad number and
            // not 5 followed by a name. One to four exponent digits are accepted.
            if (exponentDigits == 0 || exponentDigits > 4)
                throw Failure {peNumber, start + 1};
        }
        if (p - start > kMaxNumberLength)
            throw Failure {peNumber, start + 1};
        const QByteArray latin = m_text.mid(start, p - start).toLatin1();
        long double value = 0;
        // from_chars reads "5." and ".5" only with a digit on the point's
        // other side in some libraries: give it one.
        QByteArray text = latin;
        if (text.startsWith('.'))
            text.prepend('0');
        const int point = text.indexOf('.');
        if (point >= 0 && (point + 1 == text.size() || !std::isdigit(static_cast<unsigned char>(text.at(point + 1)))))
            text.insert(point + 1, '0');
        // from_chars ignores the locale, so the decimal separator is the point whatever the
        // regional settings.
        const auto result = std::from_chars(text.constData(), text.constData() + text.size(), value);
        // A well-formed number that the type cannot hold, such as 1E9999, counts as a value
        // outside the limits and not as a syntax error.
        if (result.ec == std::errc::result_out_of_range)
            throw Failure {};
        if (result.ec != std::errc() || result.ptr != text.constData() + text.size())
            throw Failure {peNumber, start + 1};
        m_cur.kind = Tok::Number;
        m_cur.number = value;
        m_pos = p;
        m_cur.end = m_pos + 1;
    }

    bool isMod() const { return m_cur.kind == Tok::Name && m_cur.text == QLatin1String("MOD"); }

    long double sum()
    {
        long double v = product();
        while (m_cur.kind == Tok::Plus || m_cur.kind == Tok::Minus) {
            const bool plus = m_cur.kind == Tok::Plus;
            push();
            next();
            const long double r = product();
            pop();
            v = checked(plus ? v + r : v - r);
        }
        return v;
    }

    long double product()
    {
        long double v = modTerm();
        while (m_cur.kind == Tok::Times || m_cur.kind == Tok::Divide) {
            const bool times = m_cur.kind == Tok::Times;
            push();
            next();
            const long double r = modTerm();
            pop();
            // The divisor has been consumed by now, so the reported position is that of the token
            // after it: 4 for "1/0".
            if (!times && r == 0)
                throw Failure {peUndefined, m_cur.start};
            v = checked(times ? v * r : v / r);
        }
        return v;
    }

    long double modTerm()
    {
        long double v = power();
        while (isMod()) {
            push();
            next();
            const long double r = power();
            pop();
            // Both operands are rounded to whole numbers first, so 7.5 MOD 3 is 8 MOD 3 = 2. The
            // zero test must follow the rounding, since a divisor of 0.4 becomes 0. The result
            // takes the sign of the left operand: -7 MOD 3 is -1.
            const long double divisor = roundHalfEven(r);
            if (divisor == 0)
                throw Failure {peUndefined, m_cur.start};
            v = checked(std::fmod(roundHalfEven(v), divisor));
        }
        return v;
    }

    long double power()
    {
        // The sign belongs to the base, so -2^2 is read as (-2)^2 and then refused for its
        // negative base. The recursive call for the exponent makes the operator group to the
        // right: 2^3^2 is 2^9 = 512. It also lets the exponent carry a sign, as in 2^-1.
        const long double base = signedTerm();
        if (m_cur.kind != Tok::Power)
            return base;
        push();
        next();
        const long double exponent = power();
        pop();
        // The test for a base of zero or less comes first because log needs a positive argument.
        // It refuses 0^2 as well.
        if (base <= 0 || std::fabs(std::log(base) * exponent) > kMaxLnTimesExponent)
            throw Failure {};
        return checked(std::pow(base, exponent));
    }

    long double signedTerm()
    {
        const bool minus = m_cur.kind == Tok::Minus;
        // One sign at most is taken: after it primary() is called directly, so "--5" fails with a
        // missing expression.
        if (!minus && !(m_unaryPlus && m_cur.kind == Tok::Plus))
            return primary();
        push();
        next();
        const long double v = primary();
        pop();
        return minus ? -v : v;
    }

    long double parenthesised()
    {
        push();
        next();
        const long double v = sum();
        // The position is that of the token found instead of ")", which for an unfinished formula
        // lies just past the text.
        if (m_cur.kind != Tok::RParen)
            throw Failure {peCloseParen, m_cur.start};
        pop();
        next();
        return v;
    }

    static long double apply(const QString &function, long double x)
    {
        auto within = [](bool ok) {
            if (!ok)
                throw Failure {};
        };
        if (function == QLatin1String("ABS"))
            return std::fabs(x);
        if (function == QLatin1String("ATAN"))
            return std::atan(x);
        if (function == QLatin1String("COS") || function == QLatin1String("SIN")) {
            within(std::fabs(x) <= kMaxTrig);
            return function == QLatin1String("COS") ? std::cos(x) : std::sin(x);
        }
        if (function == QLatin1String("EXP")) {
            within(std::fabs(x) <= kMaxLnTimesExponent);
            return std::exp(x);
        }
        if (function == QLatin1String("LN")) {
            within(x > 0);
            return std::log(x);
        }
        if (function == QLatin1String("ROUND") || function == QLatin1String("TRUNC")) {
            within(std::fabs(x) <= kMaxRound);
            return function == QLatin1String("ROUND") ? roundHalfEven(x) : std::trunc(x);
        }
        if (function == QLatin1String("SQRT")) {
            within(x >= 0);
            return std::sqrt(x);
        }
        if (function == QLatin1String("SQR"))
            return x * x;
        if (function == QLatin1String("IFPOS"))
            return x > 0 ? x : 0;
        // Reached by elimination, so a function added to isFunction without its own branch above
        // would behave as IFNEG.
        return x < 0 ? x : 0; // IFNEG
    }

    static bool isFunction(const QString &name)
    {
        static const QStringList functions
            = {QStringLiteral("ABS"), QStringLiteral("ATAN"), QStringLiteral("COS"), QStringLiteral("EXP"),
                QStringLiteral("LN"), QStringLiteral("ROUND"), QStringLiteral("SIN"), QStringLiteral("SQRT"),
                QStringLiteral("SQR"), QStringLiteral("TRUNC"), QStringLiteral("IFPOS"), QStringLiteral("IFNEG")};
        return functions.contains(name);
    }

    long double primary()
    {
        switch (m_cur.kind) {
        case Tok::Number: {
            const long double v = m_cur.number;
            next();
            return v;
        }
        case Tok::LParen:
            return parenthesised();
        case Tok::Name: {
            // MOD is an operator and cannot stand where a value is expected, so it is refused
            // before being looked up as a variable.
            if (isMod())
                throw Failure {peExpression, m_cur.start};
            const QString name = m_cur.text;
            if (isFunction(name)) {
                next();
                if (m_cur.kind != Tok::LParen)
                    throw Failure {peOpenParen, m_cur.start};
                return checked(apply(name, parenthesised()));
            }
            long double value = 0;
            // An unknown name is reported at its end, unlike the other errors, so the caret lands
            // just after the name.
            if (!m_variable(name, value))
                throw Failure {peExpression, m_cur.end};
            next();
            return value;
        }
        default:
            throw Failure {peExpression, m_cur.start};
        }
    }

    // A reference and not a copy: the text must outlive the evaluator and stay unchanged while it
    // runs.
    const QString &m_text;
    std::function<bool(const QString &, long double &)> m_variable;
    bool m_unaryPlus = false;
    int m_pos = 0;
    int m_depth = 0;
    Token m_cur;
};

} // namespace

const TfwMathParserVarGroup *MathParserVarGroups(int *count)
{
    *count = int(std::size(kGroups));
    return kGroups;
}

TfwMathParser::TfwMathParser() = default;
TfwMathParser::~TfwMathParser() = default;

QString TfwMathParser::ErrorMessage(int code)
{
    switch (code) {
    case peStackOverflow:
        return QStringLiteral("Parser stack overflow.");
    case peBadRange:
        return QStringLiteral("Rango de celda invalido.");
    case peExpression:
        return QStringLiteral("Se esperaba una expresión.");
    case peOperator:
        return QStringLiteral("Se esperaba un operador.");
    case peOpenParen:
        return QStringLiteral("Se esperaba abrir parentesis.");
    case peCloseParen:
        return QStringLiteral("Se esperaba cerrar parentesis.");
    case peNumber:
        return QStringLiteral("Expresion númerica incorrecta.");
    default:
        return QStringLiteral("Error indefinido.");
    }
}

// Without an override no variable exists, and a formula may use numbers, operators and functions
// only.
bool TfwMathParser::GetVariable(const QString &, long double &)
{
    return false;
}

bool TfwMathParser::Evaluate()
{
    // Results of an earlier formula are wiped first, so one parser can be used for many formulas
    // in turn.
    ParseValue = 0;
    ParseError = false;
    ErrorCode = peNone;
    Position = 0;
    ErrorText.clear();
    if (ParseString.trimmed().isEmpty())
        return true;
    try {
        Evaluator evaluator(
            ParseString, [this](const QString &name, long double &value) { return GetVariable(name, value); },
            AcceptUnaryPlus);
        ParseValue = evaluator.run();
        return true;
    } catch (const Failure &failure) {
        ParseValue = 0;
        ParseError = true;
        // A value outside the limits leaves ErrorCode, Position and ErrorText empty; ParseError
        // and the return value are the only signs of it.
        if (failure.code == peNone)
            return false;
        Position = failure.position;
        reportError(failure.code);
        return false;
    }
}

void TfwMathParser::reportError(int code)
{
    ErrorCode = code;
    // The text includes Position, so the caller must set that before reporting.
    ErrorText = ErrorMessage(code) + QStringLiteral(" Posición: ") + QString::number(Position);
    if (ShowErrors) {
        TfwRuleNotes notes;
        notes.Refuse(ErrorText).Shown(TfwRuleLook::Alarm);
        AskNotes(Ask, notes);
    }
    if (OnError)
        OnError(this, code);
}

void TModeloParser::Clear()
{
    // Resets the amounts and the side only; ParseString, the options and the last result stay as
    // they were.
    ClearInvoiceAmounts(Factura);
    CtaDebe = {};
    CtaHaber = {};
    AstDebe = {};
    AstHaber = {};
    Signo.clear();
}

bool TModeloParser::GetVariable(const QString &name, long double &value)
{
    const QString n = name.toUpper();
    const auto &f = Factura;
    Currency amount;
    // AstCuadre depends on the side: with AstDebe 100 and AstHaber 60 it is -40 when Signo is
    // exactly "D" and 40 for any other value, including an empty one. FraTotal is computed and not
    // stored: Base 1000, Cuota 210 and IRPFImporte 150 with the rest at zero give 1060.
    if (n == QLatin1String("ASTDEBE"))
        amount = AstDebe;
    else if (n == QLatin1String("ASTHABER"))
        amount = AstHaber;
    else if (n == QLatin1String("ASTDIFERENCIA"))
        amount = AstDebe - AstHaber;
    else if (n == QLatin1String("ASTCUADRE"))
        amount = Signo == QLatin1String("D") ? AstHaber - AstDebe : AstDebe - AstHaber;
    else if (n == QLatin1String("CTADEBE"))
        amount = CtaDebe;
    else if (n == QLatin1String("CTAHABER"))
        amount = CtaHaber;
    else if (n == QLatin1String("CTASALDO"))
        amount = CtaDebe - CtaHaber;
    else if (n == QLatin1String("FRATOTAL"))
        amount = f.Base + f.Cuota + f.Suplidos - f.IRPFImporte + f.FinanciacionImporte;
    else if (n == QLatin1String("FRATOTALBASES"))
        amount = f.Base;
    else if (n == QLatin1String("FRATOTALCUOTAS"))
        amount = f.Cuota;
    else if (n == QLatin1String("FRARETENCION"))
        amount = f.IRPFImporte;
    else if (n == QLatin1String("FRASUPLIDOS"))
        amount = f.Suplidos;
    else if (n == QLatin1String("FRAFINANCIACION"))
        amount = f.FinanciacionImporte;
    else if (n == QLatin1String("FRAPPAGO"))
        amount = f.PPagoImporte;
    else if (n == QLatin1String("FRATOTALCARTERA"))
        amount = f.TotalEfectos;
    else if (n == QLatin1String("FRAOTROSIMPUESTOS"))
        amount = f.OtrosImpuestos;
    else
        return false;
    // The raw amount counts units of 1/Scale, hence the division. With CheckOnly a known name
    // yields 0, while an unknown one has already been refused above.
    value = CheckOnly ? 0 : static_cast<long double>(amount.raw()) / Currency::Scale;
    return true;
}

QString InsertIntoExpression(const QString &text, int &caret, const QString &inserted)
{
    // A caret outside the text is moved to its nearest end. With "a+b", caret 2 and "X" inserted,
    // the result is "a+ X b" and the caret becomes 4.
    const int at = std::clamp(caret, 0, int(text.size()));
    QString before = text.left(at);
    if (!before.endsWith(u' '))
        before += u' ';
    QString after = text.mid(at, 500);
    if (!after.startsWith(u' '))
        after.prepend(u' ');
    caret = int(before.size() + inserted.size());
    return before + inserted + after;
}

bool CheckExpression(const QString &formula, int &errorCaret, const TfwAsk &ask)
{
    TModeloParser parser;
    parser.Ask = ask;
    parser.CheckOnly = true;
    parser.ParseString = formula;
    if (parser.Evaluate())
        return true;
    // Turns the 1-based position into a 0-based caret: for "Foo+1" the unknown name ends at
    // position 4, so the caret is 3, right after "Foo". The max covers failures that carry no
    // position.
    errorCaret = std::max(0, parser.Position - 1);
    return false;
}

} // namespace talvo
