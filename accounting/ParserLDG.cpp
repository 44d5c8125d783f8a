/*
 * Turns a formula over accounts into plain arithmetic and computes it. Evaluate loops on
 * NextToken, which leaves one token's kind and text in m_kind and m_token; OnToken then hears of
 * it, OnValue supplies its value, and the text grows in m_expression until m_evaluator computes it
 * at the end. The readers share m_position, which is 1-based: NextToken steps forward before
 * reading and must leave it on the token's last character. Both events are optional; without
 * OnValue, accounts and totals count as zero.
 */
#include "accounting/ParserLDG.h"

#include <QLocale>

#include "accounting/kvParserModelos.h"

namespace talvo {

namespace {

bool parserLDGIsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool parserLDGIsNumberChar(QChar c)
{
    return parserLDGIsDigit(c) || c == u',' || c == u'-' || c == u'.';
}

} // namespace

// Starts from four decimals and strips the ending: 12.5000 becomes "12.5". The loop stops at the
// point, so 100.0000 keeps the zeros before it and gives "100".
QString CurrencyFormulaText(Currency value)
{
    QString text = value.toString(4);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

TParserLDG::TParserLDG(QObject *owner)
    : QObject(owner)
    , m_evaluator(std::make_unique<TfwMathParser>())
{
    // Its failures reach the owner through OnToken only.
    m_evaluator->ShowErrors = false;
    m_evaluator->AcceptUnaryPlus = true;
}

TParserLDG::~TParserLDG() = default;

// Outside the formula the answer is a null character, which is no digit, blank or letter, so the
// reading loops end there without a test of length. Upper case makes "s430" and "S430" the same.
QChar TParserLDG::charAt(int position) const
{
    if (position < 1 || position > Formula.size())
        return QChar();
    return Formula.at(position - 1).toUpper();
}

void TParserLDG::SkipBlanks()
{
    while (charAt(m_position) == u' ')
        ++m_position;
}

QString TParserLDG::ReadDigits()
{
    QString digits;
    while (parserLDGIsDigit(charAt(m_position))) {
        digits += charAt(m_position);
        ++m_position;
    }
    return digits;
}

// Starts on the run's first character and takes digits, commas, points and minus signs together;
// the conversion decides whether they make a number. ",5" becomes "0.5", while "1.2.3" fails and
// is left in m_token as the faulty text.
bool TParserLDG::ReadNumber()
{
    const int start = m_position;
    while (parserLDGIsNumberChar(charAt(m_position)))
        ++m_position;
    QString text = Formula.mid(start - 1, m_position - start);
    text.replace(u',', u'.');
    if (text.startsWith(u'.'))
        text.prepend(u'0');
    --m_position; // on the run's last character
    bool ok = false;
    const double number = QLocale::c().toDouble(text, &ok);
    if (!ok) {
        m_token = text;
        return false;
    }
    m_token = QString::number(number, 'g', 15);
    return true;
}

bool TParserLDG::ReadTotalRef()
{
    // On the "T": a side letter, then 1..24.
    const QChar side = charAt(m_position + 1);
    if (side != u'D' && side != u'I')
        return false;
    m_position += 2;
    const QString digits = ReadDigits();
    if (digits.isEmpty())
        return false;
    --m_position; // on the last digit
    bool ok = false;
    const int n = digits.toInt(&ok);
    if (!ok || n < 1 || n > 24)
        return false;
    // Rewritten from the number, so "TI07" gives the token "7".
    m_token = QString::number(n);
    m_kind = side == u'D' ? tkTotalRight : tkTotalLeft;
    return true;
}

void TParserLDG::NextToken()
{
    m_kind = tkEnd;
    m_token.clear();
    ++m_position;
    SkipBlanks();
    if (m_position > Formula.size())
        return;
    const QChar c = charAt(m_position);
    const auto error = [this](const QString &token) {
        m_kind = tkError;
        m_token = token;
    };
    if (parserLDGIsDigit(c)) {
        m_token = ReadDigits();
        // ReadDigits stops after the digits; one step back keeps the next character for the
        // following call.
        --m_position;
        m_kind = tkBalance;
        return;
    }
    switch (c.unicode()) {
    case 'S':
    case 'D':
    case 'H':
    case 'I': {
        ++m_position;
        m_token = ReadDigits();
        --m_position;
        m_kind = c == u'S' ? tkBalance : c == u'D' ? tkDebit : c == u'H' ? tkCredit : tkFigureI;
        return;
    }
    case '+':
        m_kind = tkPlus;
        m_token = c;
        return;
    case '-':
        m_kind = tkMinus;
        m_token = c;
        return;
    case '*':
        m_kind = tkTimes;
        m_token = c;
        return;
    case '/':
        m_kind = tkDivide;
        m_token = c;
        return;
    // A parenthesis opens a signed account and does not group: "(S1+S2)" is an error at its "S".
    // "(+D570)" gives tkPositiveDebit with the token "570", and a missing letter reads as "S".
    // Blanks may follow the "(" or precede the ")", but not separate sign, letter and digits.
    case '(': {
        ++m_position;
        SkipBlanks();
        const QChar sign = charAt(m_position);
        if (sign != u'+' && sign != u'-') {
            error(sign.isNull() ? QString() : QString(sign));
            return;
        }
        const bool plus = sign == u'+';
        ++m_position;
        quint8 kind = plus ? tkPositiveBalance : tkNegativeBalance;
        switch (charAt(m_position).unicode()) {
        case 'D':
            kind = plus ? tkPositiveDebit : tkNegativeDebit;
            ++m_position;
            break;
        case 'H':
            kind = plus ? tkPositiveCredit : tkNegativeCredit;
            ++m_position;
            break;
        case 'I':
            kind = plus ? tkPositiveFigureI : tkNegativeFigureI;
            ++m_position;
            break;
        case 'S':
            ++m_position;
            break;
        default:
            break;
        }
        const QString digits = ReadDigits();
        if (digits.isEmpty()) {
            const QChar found = charAt(m_position);
            error(found.isNull() ? QString() : QString(found));
            return;
        }
        SkipBlanks();
        if (charAt(m_position) != u')') {
            const QChar found = charAt(m_position);
            error(found.isNull() ? QString() : QString(found));
            return;
        }
        // m_position is already on the ")", the token's last character, so there is no step back.
        m_kind = kind;
        m_token = digits;
        return;
    }
    case '#': {
        ++m_position;
        if (!parserLDGIsNumberChar(charAt(m_position))) {
            error(QString());
            return;
        }
        if (!ReadNumber()) {
            // Only the kind is set, since error() would overwrite the text ReadNumber left in
            // m_token.
            m_kind = tkError;
            return;
        }
        m_kind = tkConstant;
        return;
    }
    case 'T':
        if (!ReadTotalRef())
            error(QString());
        return;
    case '@':
        ++m_position;
        if (charAt(m_position) != u'T' || !ReadTotalRef()) {
            error(QString());
            return;
        }
        // ReadTotalRef has set the plain kind; the "@" turns it into the reset of the same side.
        m_kind = m_kind == tkTotalRight ? tkResetRight : tkResetLeft;
        return;
    default:
        // Taken from Formula and not from charAt, so the character is reported as typed, not in
        // upper case.
        error(QString(Formula.at(m_position - 1)));
        return;
    }
}

bool TParserLDG::Evaluate()
{
    m_value = 0;
    m_position = 0;
    m_expression.clear();
    m_kind = tkEnd;
    m_token.clear();
    // A blank formula succeeds with value 0 and Position 0, and neither event fires.
    if (Formula.trimmed().isEmpty())
        return true;
    // Changes Formula itself, so Position counts in the text without the plus.
    if (Formula.startsWith(u'+'))
        Formula.remove(0, 1);
    for (;;) {
        NextToken();
        if (m_kind == tkEnd)
            break;
        if (OnToken)
            OnToken(this, m_kind, QString(), m_token);
        // Tested after OnToken, so the owner hears of the faulty token first.
        if (m_kind == tkError)
            return false;
        Currency value;
        // Operators and constants come through here too, but their value is not used.
        if (OnValue)
            OnValue(this, m_kind, value, m_token);
        // The parentheses keep a negative value apart from the operator before it: with 10 and -3,
        // "S430-S570" becomes "(10)-(-3)".
        if (m_kind <= tkDivide || m_kind == tkConstant)
            m_expression += m_token;
        else
            m_expression += u'(' + CurrencyFormulaText(value) + u')';
    }
    // One past the last character once the whole formula was read.
    m_position = quint16(Formula.size() + 1);
    if (m_expression.isEmpty())
        return true;
    m_evaluator->ParseString = m_expression;
    if (m_evaluator->Evaluate()) {
        m_value = m_evaluator->ParseValue;
        return true;
    }
    // A division by zero is reported through OnToken yet returns true. By now m_kind is tkEnd and
    // m_token is empty, so the message is what tells this call from the earlier ones.
    const bool divisionByZero = m_evaluator->ErrorCode == peUndefined;
    if (OnToken) {
        const QString message = (divisionByZero ? QStringLiteral("Division por Zero. Formula: ")
                                                : QStringLiteral("MathParser Error. Formula: "))
            + m_expression + QStringLiteral(" en posición: ") + QString::number(m_evaluator->Position);
        OnToken(this, m_kind, message, m_token);
    }
    m_value = 0;
    return divisionByZero;
}

} // namespace talvo
