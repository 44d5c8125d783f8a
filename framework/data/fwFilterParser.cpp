/*
 * Turns the filter text a user types, such as "10..20|>50", into an SQL condition on one field,
 * and converts named periods and date ranges to and from dates. Parse runs a recursive descent:
 * orList calls andList, which calls comparison and then term, and valueCondition and
 * writeComparison produce the SQL. nextToken keeps one token ahead, and m_interval carries the
 * state of a ".." range between the tokenizer and the writer. Errors travel as exceptions up to
 * Parse, which turns them into a code and a message. Period names are tied to their dates by
 * position alone.
 */
#include "framework/data/fwFilterParser.h"

#include <algorithm>
#include <cmath>

#include <QDateTime>

#include "framework/data/fwSQL.h"
#include "framework/util/fwUtils.h"
#include "platform/core/Convert.h"
#include "platform/core/FormatDateTime.h"
#include "platform/core/FormatSettings.h"
#include "platform/sql/SqlLiteral.h"

namespace talvo {

namespace {

const QString kEmptyWords[] = {QStringLiteral("NULO"), QStringLiteral("NULL"), QStringLiteral("''")};

// Filter texts fold case for A to Z only: "ñ" and accented letters must match exactly.
QChar foldAscii(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') ? QChar(char16_t(u - 32)) : c;
}

bool sameTextAscii(const QString &a, const QString &b)
{
    // The length check also keeps b[i] within bounds in the loop.
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (foldAscii(a[i]) != foldAscii(b[i]))
            return false;
    }
    return true;
}

// The Windows-1252 code of a character, or -1 when the code page has none.
int ansiCode(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    static const char16_t high[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030,
        0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    // The position in the table is the distance from 0x80, so a match at index 5 returns 0x85.
    for (int i = 0; i < 32; ++i) {
        if (high[i] == u)
            return 0x80 + i;
    }
    return -1;
}

bool isWholeNumberType(FilterFieldType t)
{
    using ft = FilterFieldType;
    return t == ft::SmallInt || t == ft::Integer || t == ft::Word || t == ft::Boolean || t == ft::LargeInt;
}

bool isNumberType(FilterFieldType t)
{
    using ft = FilterFieldType;
    return t == ft::Float || t == ft::Currency || t == ft::BCD;
}

bool isDateType(FilterFieldType t)
{
    return t == FilterFieldType::Date || t == FilterFieldType::DateTime;
}

bool isTextType(FilterFieldType t)
{
    return t == FilterFieldType::String || t == FilterFieldType::Memo;
}

// Parse refuses other types at the start. valueCondition relies on that, since it treats whatever
// is not a number or a date as text.
bool isSupportedType(FilterFieldType t)
{
    return isWholeNumberType(t) || isNumberType(t) || isDateType(t) || isTextType(t);
}

// Items of an enumeration text "|No|Si": trimmed, the empty part before the first bar dropped.
QStringList enumTextToStrings(const QString &enumText)
{
    if (enumText.isEmpty())
        return {};
    QStringList items = enumText.split(QLatin1Char('|'));
    for (QString &item : items)
        item = item.trimmed();
    // Only the leading empty item goes. Empty items further on stay, because valueCondition writes
    // an item's position as the number to compare with.
    if (!items.isEmpty() && items.first().isEmpty())
        items.removeFirst();
    return items;
}

// Accepts digits with an optional leading minus, so "-5" is read while "+5", "1.000" and a lone
// "-" are not.
bool readInt32(const QString &text, qint32 &out)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        const bool digit = c >= u'0' && c <= u'9';
        if (!digit && !(i == 0 && c == u'-' && t.size() > 1))
            return false;
    }
    bool ok = false;
    const qint64 v = t.toLongLong(&ok);
    // The 64-bit reading leaves room to notice overflow: 2147483648 converts but is refused here,
    // and out keeps its former value.
    if (!ok || v < INT32_MIN || v > INT32_MAX)
        return false;
    out = static_cast<qint32>(v);
    return true;
}

// A float in the program's number format; infinities and NaN have no literal.
bool readFloat(const QString &text, double &out)
{
    double v = 0;
    if (!TryStrToFloat(text, &v) || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

// A date as a date field's edit box reads it (shortcuts, half-typed dates).
bool readUserDateLoose(const QString &text, QDateTime &out)
{
    // The conversion error becomes a plain false, so the caller can report the typed value in its
    // own message.
    try {
        out = ParseUserDateLoose(text);
    } catch (const ConvertError &) {
        return false;
    }
    return out.isValid();
}

QDate readUserDate(const QString &text)
{
    return ParseUserDateOnly(text);
}

QString shortDateText(const QDate &d)
{
    return DateToStr(d);
}

// Inside the parser class a bare Today() means the member function, so that member gets the system
// date through this one instead of calling itself.
QDate realToday()
{
    return Today();
}

QDate oneYearEarlier(const QDate &d)
{
    const int y = d.year() - 1;
    // 29 February has no twin in the previous year: 28 February stands for it.
    return QDate(y, d.month(), std::min(d.day(), QDate(y, d.month(), 1).daysInMonth()));
}

QDate mondayOf(const QDate &d)
{
    // Qt counts Monday as 1 and Sunday as 7, so a Wednesday goes back two days and a Sunday six.
    return d.addDays(1 - d.dayOfWeek());
}

// Back one month at a time: each step keeps the day but lowers it to the
// length of the month reached, so the day never climbs back.
QDate monthsBack(QDate d, int n)
{
    for (int i = 0; i < n; ++i)
        d = MonthStep(-1, d);
    return d;
}

} // namespace

// The position of a name is its identity: PeriodToDateRange switches on it and
// ListCalendarPeriodNames picks by it. Inserting or moving a name means changing both, and
// PeriodCount has to match the list's length.
const QStringList &PeriodNames()
{
    static const QStringList names = {QStringLiteral("Hoy"), QStringLiteral("Ayer"), QStringLiteral("Mañana"),
        QStringLiteral("Dia año pasado"), QStringLiteral("Semana actual"), QStringLiteral("Hace 7 dias"),
        QStringLiteral("Semana pasada"), QStringLiteral("Semana año pasado"), QStringLiteral("Mes actual"),
        QStringLiteral("Mes actual hasta hoy"), QStringLiteral("Mes pasado"), QStringLiteral("Mes año pasado"),
        QStringLiteral("Trimestre actual"), QStringLiteral("Trimestre pasado"), QStringLiteral("Trimestre año pasado"),
        QStringLiteral("Año actual"), QStringLiteral("Año actual hasta hoy"), QStringLiteral("Año pasado hasta hoy"),
        QStringLiteral("Año pasado"), QStringLiteral("Ultimos 7 dias"), QStringLiteral("Ultimos 15 dias"),
        QStringLiteral("Ultimos 30 dias"), QStringLiteral("Ultimos 3 meses"), QStringLiteral("Ultimos 6 meses"),
        QStringLiteral("Ultimos 12 meses"), QStringLiteral("Hasta hoy"), QStringLiteral("Hasta semana pasada"),
        QStringLiteral("Desde mañana"), QStringLiteral("Enero"), QStringLiteral("Febrero"), QStringLiteral("Marzo"),
        QStringLiteral("Abril"), QStringLiteral("Mayo"), QStringLiteral("Junio"), QStringLiteral("Julio"),
        QStringLiteral("Agosto"), QStringLiteral("Septiembre"), QStringLiteral("Octubre"), QStringLiteral("Noviembre"),
        QStringLiteral("Diciembre"), QStringLiteral("Trimestre 1"), QStringLiteral("Trimestre 2"),
        QStringLiteral("Trimestre 3"), QStringLiteral("Trimestre 4")};
    return names;
}

// Blanks are not trimmed, and only A to Z ignore case: "hoy" finds 0, but "MAÑANA" is not found
// because its "Ñ" differs from "ñ".
int PeriodIndex(const QString &name)
{
    const QStringList &names = PeriodNames();
    for (int i = 0; i < names.size(); ++i) {
        if (sameTextAscii(names[i], name))
            return i;
    }
    return -1;
}

// An index out of range leaves both dates as the caller had them. For a valid index both are
// written, and an end left invalid means the period is open on that side.
void PeriodToDateRange(int index, QDate &fromDate, QDate &toDate, const QDate &today)
{
    if (index < 0 || index >= PeriodCount)
        return;
    const QDate t = today.isValid() ? today : realToday();
    const int y = t.year();
    const int m = t.month();
    const int q = QuarterOfDate(t);
    QDate from;
    QDate to;
    switch (index) {
    case 0:
        from = to = t;
        break;
    case 1:
        from = to = t.addDays(-1);
        break;
    case 2:
        from = to = t.addDays(1);
        break;
    case 3:
        from = to = oneYearEarlier(t);
        break;
    case 4:
        from = mondayOf(t);
        to = from.addDays(6);
        break;
    case 5:
        from = to = t.addDays(-7);
        break;
    case 6:
        // Going back seven days first lands in the previous week whatever today's weekday is, and
        // its Monday is then taken.
        from = mondayOf(t.addDays(-7));
        to = from.addDays(6);
        break;
    case 7:
        // Both ends of the current week move back by date, not by weekday: 13 to 19 May 2024, a
        // Monday to Sunday, becomes 13 to 19 May 2023, which starts on a Saturday.
        from = oneYearEarlier(mondayOf(t));
        to = oneYearEarlier(mondayOf(t).addDays(6));
        break;
    case 8:
        from = FirstDayOfMonth(y, m);
        to = LastDayOfMonth(y, m);
        break;
    case 9:
        from = FirstDayOfMonth(y, m);
        to = t;
        break;
    case 10: {
        // Stepping back from the first of the month carries the year along, so January 2024 gives
        // December 2023.
        const QDate p = FirstDayOfMonth(y, m).addMonths(-1);
        from = p;
        to = LastDayOfMonth(p.year(), p.month());
        break;
    }
    case 11:
        // The whole month a year back (February of a leap year keeps its 29th).
        from = FirstDayOfMonth(y - 1, m);
        to = LastDayOfMonth(y - 1, m);
        break;
    case 12:
        // Quarter 2 gives months 4 to 6.
        from = FirstDayOfMonth(y, (q - 1) * 3 + 1);
        to = LastDayOfMonth(y, q * 3);
        break;
    case 13: {
        // The quarter before the first one is the fourth of the previous year.
        const int py = q == 1 ? y - 1 : y;
        const int pq = q == 1 ? 4 : q - 1;
        from = FirstDayOfMonth(py, (pq - 1) * 3 + 1);
        to = LastDayOfMonth(py, pq * 3);
        break;
    }
    case 14:
        from = FirstDayOfMonth(y - 1, (q - 1) * 3 + 1);
        to = LastDayOfMonth(y - 1, q * 3);
        break;
    case 15:
        from = QDate(y, 1, 1);
        to = QDate(y, 12, 31);
        break;
    case 16:
        from = QDate(y, 1, 1);
        to = t;
        break;
    case 17:
        from = QDate(y - 1, 1, 1);
        to = t;
        break;
    case 18:
        from = QDate(y - 1, 1, 1);
        to = QDate(y - 1, 12, 31);
        break;
    case 19:
        // Today counts as one of the days, so seven days start six days back. The 15 and 30 day
        // periods work the same way.
        from = t.addDays(-6);
        to = t;
        break;
    case 20:
        from = t.addDays(-14);
        to = t;
        break;
    case 21:
        from = t.addDays(-29);
        to = t;
        break;
    case 22:
        // Starts on the day after the one three months back, so that day is not counted twice: on
        // 15 May the period is 16 February to 15 May.
        from = monthsBack(t, 3).addDays(1);
        to = t;
        break;
    case 23:
        from = monthsBack(t, 6).addDays(1);
        to = t;
        break;
    case 24:
        from = monthsBack(t, 12).addDays(1);
        to = t;
        break;
    case 25:
        // from stays invalid, which valueCondition turns into a lone upper limit.
        to = t;
        break;
    case 26:
        to = mondayOf(t.addDays(-7)).addDays(6);
        break;
    case 27:
        // The reverse case: to stays invalid and the period has no end.
        from = t.addDays(1);
        break;
    default:
        // Indexes 28 to 39 are the months of the current year, so 28 gives month 1; 40 to 43 are
        // its quarters, so 40 gives quarter 1.
        if (index <= 39) {
            const int month = index - 27;
            from = FirstDayOfMonth(y, month);
            to = LastDayOfMonth(y, month);
        } else {
            const int quarter = index - 39;
            from = FirstDayOfMonth(y, (quarter - 1) * 3 + 1);
            to = LastDayOfMonth(y, quarter * 3);
        }
        break;
    }
    fromDate = from;
    toDate = to;
}

void ListPeriodNames(QStringList &list)
{
    list = PeriodNames();
}

void ListCalendarPeriodNames(QStringList &list)
{
    const QStringList &n = PeriodNames();
    list.clear();
    // The current and previous month, quarter and year, all whole calendar periods; the loop below
    // adds the named months and quarters.
    for (int i : {8, 10, 12, 13, 15, 18})
        list << n[i];
    for (int i = 28; i < PeriodCount; ++i)
        list << n[i];
}

void ListTaxPeriodCodes(QStringList &list)
{
    list = QStringList {QStringLiteral("1T"), QStringLiteral("2T"), QStringLiteral("3T"), QStringLiteral("4T")};
    // Months are padded to two digits, so March is "03".
    for (int m = 1; m <= 12; ++m)
        list << QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'));
    list << QStringLiteral("0A (Anual)");
}

// --- parser -----------------------------------------------------------------

QDate TfwFieldFilterParser::Today() const
{
    return m_today.isValid() ? m_today : realToday();
}

// Never returns, so callers carry on after it without an else; Parse catches the exception.
void TfwFieldFilterParser::fail(quint8 code, const QString &text)
{
    throw Failure {code, text};
}

bool TfwFieldFilterParser::Parse(const QString &text, const TfwFilterField &field)
{
    const bool asIs = m_useFieldNameAsIs;
    // The name in sqlName goes into the condition without brackets. The other overload turns
    // failures into false, so the caller's setting is restored after a failed parse too.
    m_useFieldNameAsIs = true;
    const bool ok = Parse(text, field.sqlName, field.dataType, field.enumText, field.matchWords, field.matchAnywhere);
    m_useFieldNameAsIs = asIs;
    return ok;
}

bool TfwFieldFilterParser::Parse(const QString &text, const QString &fieldName, FilterFieldType fieldType,
    const QString &enumList, bool matchWords, bool matchAnywhere)
{
    // All working state is reset first, so one parser can be used for several texts.
    m_errorCode = 0;
    m_errorText.clear();
    m_sqlText.clear();
    m_noOperator = true;
    m_operator.clear();
    m_interval = 0;
    m_enumItems = enumTextToStrings(enumList);
    m_fieldName = fieldName;
    m_fieldType = fieldType;
    m_matchWords = matchWords;
    m_matchAnywhere = matchAnywhere;

    m_text = text;
    // One trailing joiner is dropped, so a half-typed "10|" filters like "10". In "10||" the
    // second one stays and is refused because no value follows it.
    if (m_text.endsWith(QLatin1Char('&')) || m_text.endsWith(QLatin1Char('|')))
        m_text.chop(1);
    m_pos = 0;
    m_tokenKind = TokenKind::End;
    m_token.clear();

    if (!isSupportedType(fieldType)) {
        m_errorCode = 7;
        m_errorText = QStringLiteral("Filter Field type not supported");
        return false;
    }
    QString condition;
    try {
        // The parsing methods expect the current token to be read already and leave the first one
        // they cannot use, which the check below looks at.
        nextToken();
        condition = orList();
    } catch (const Failure &f) {
        m_errorCode = f.code;
        m_errorText = f.text;
        return false;
    } catch (const std::exception &e) {
        // Nothing may escape; a failure always comes with a message.
        m_errorCode = 4;
        m_errorText = QString::fromUtf8(e.what());
        return false;
    }
    // Set before the check for leftovers, so the return value, not the text, tells whether the
    // condition is usable.
    m_sqlText = condition.trimmed();
    // In "1<2" the operator follows a complete value, no rule takes it up, and the text is refused
    // here.
    if (m_tokenKind != TokenKind::End) {
        m_errorCode = 1;
        m_errorText = QStringLiteral("Expresiones de filtro incorrectamente terminadas");
        return false;
    }
    return true;
}

// Decides what may begin a word; nextToken does not apply it to the characters that follow.
bool TfwFieldFilterParser::isWordChar(QChar c) const
{
    const int code = ansiCode(c);
    if (code < 0)
        return false;
    // Codes 128 and 255 lie just outside this range and cannot begin a word.
    if (code >= 129 && code <= 254)
        return true;
    if ((code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z'))
        return true;
    switch (code) {
    case ' ':
    case '#':
    case '$':
    case '%':
    case '\'':
    case '(':
    case ')':
    case '*':
    case '-':
    case '/':
    case '@':
    case '_':
        return true;
    default:
        break;
    }
    // Numbers are typed with the program's decimal separator (a comma in Spain).
    return isNumberType(m_fieldType) && c == formatSettings().decimalSeparator;
}

// Reads the next token into m_token and m_tokenKind and moves m_pos past it. Joiners and operators
// also end a range in progress, which is how an unfinished one comes to light.
void TfwFieldFilterParser::nextToken()
{
    const qsizetype n = m_text.size();
    m_token.clear();
    if (m_pos >= n) {
        m_tokenKind = TokenKind::End;
        return;
    }
    const QChar c = m_text[m_pos];
    const QChar next = m_pos + 1 < n ? m_text[m_pos + 1] : QChar();
    if (c == u'&' || c == u'|') {
        closeInterval();
        m_tokenKind = TokenKind::Word;
        m_token = c;
        ++m_pos;
        return;
    }
    if (c == u'<') {
        closeInterval();
        if (next == u'=') {
            m_tokenKind = TokenKind::LessEqual;
            m_token = QStringLiteral("<=");
        } else if (next == u'>') {
            m_tokenKind = TokenKind::NotEqual;
            m_token = QStringLiteral("<>");
        } else {
            m_tokenKind = TokenKind::Less;
            m_token = QStringLiteral("<");
        }
        m_pos += m_token.size();
        return;
    }
    if (c == u'>') {
        closeInterval();
        if (next == u'=') {
            m_tokenKind = TokenKind::GreaterEqual;
            m_token = QStringLiteral(">=");
        } else {
            m_tokenKind = TokenKind::Greater;
            m_token = QStringLiteral(">");
        }
        m_pos += m_token.size();
        return;
    }
    if (c == u'.') {
        // A single dot cannot begin a token, so ".5" is refused; inside a word, as in "0.5", it is
        // part of the value.
        if (next != u'.')
            fail(4, QStringLiteral("Caracter inválido en expresión de filtro: '%1'").arg(c));
        m_tokenKind = TokenKind::Word;
        m_token = QStringLiteral("..");
        m_pos += 2;
        return;
    }
    if (!isWordChar(c)) {
        // A character outside the basic plane is named whole, not by half its pair.
        const qsizetype len = c.isHighSurrogate() && m_pos + 1 < n && next.isLowSurrogate() ? 2 : 1;
        fail(4, QStringLiteral("Caracter inválido en expresión de filtro: '%1'").arg(m_text.mid(m_pos, len)));
    }

    // A word: a single "." stays inside (decimals, dotted dates); it ends only at
    // "..", an operator or a separator. The characters refused where a token
    // begins belong to the value inside a word ("a;b"): the value reaches SQL
    // only as a literal, so they need no refusing there.
    qsizetype end = m_pos;
    // "1.5..2.5" is cut into "1.5", ".." and "2.5": a dot ends the word only when another one
    // follows.
    while (end < n) {
        const QChar ch = m_text[end];
        if (ch == u'.' && end + 1 < n && m_text[end + 1] == u'.')
            break;
        if (ch == u'&' || ch == u'|' || ch == u'<' || ch == u'>')
            break;
        ++end;
    }
    m_tokenKind = TokenKind::Word;
    m_token = m_text.mid(m_pos, end - m_pos);
    m_pos = end;
    if (end < n) {
        const QChar stop = m_text[end];
        const bool atRange = stop == u'.';
        const bool atSeparator = stop == u'&' || stop == u'|' || stop == u'<' || stop == u'>';
        if (atRange || (atSeparator && (end + 1 >= n || m_text[end + 1] == u'.')))
            openInterval();
    }
}

// m_interval is 0 outside a range, 1 once a lower value has been read and 2 when the upper value
// is due. A range that is already running cannot start another, so "1..2..3" fails when the 2 is
// read.
void TfwFieldFilterParser::openInterval()
{
    if (m_interval >= 1)
        fail(1, QStringLiteral("El intervalo no es correcto"));
    m_interval = 1;
}

void TfwFieldFilterParser::writeLowerBound()
{
    if (m_interval >= 2)
        fail(1, QStringLiteral("El intervalo no es correcto"));
    // From here on the next value written is the upper limit.
    m_interval = 2;
}

void TfwFieldFilterParser::closeInterval()
{
    // State 1 means a value was announced as a lower limit but never written as one.
    if (m_interval == 1)
        fail(1, QStringLiteral("Intervalo no finalizado correctamente"));
    m_interval = 0;
}

// The bar binds more loosely than the ampersand, just as OR does against AND in SQL, so "1|2&3"
// needs no inner parentheses. The result has none around it either, which matters to a caller that
// joins it with further conditions.
QString TfwFieldFilterParser::orList()
{
    QString s = andList();
    while (m_tokenKind == TokenKind::Word && m_token == QLatin1String("|")) {
        nextToken();
        // Each alternative starts without an operator. In ">5|3" the ">" must not carry over, and
        // the 3 becomes an equality.
        m_noOperator = true;
        s += QStringLiteral(" OR ") + andList();
        m_noOperator = false;
    }
    return s;
}

QString TfwFieldFilterParser::andList()
{
    QString s = comparison();
    while (m_tokenKind == TokenKind::Word && m_token == QLatin1String("&")) {
        nextToken();
        // Same reset as in orList, here for each part joined by an ampersand.
        m_noOperator = true;
        s += QStringLiteral(" AND ") + comparison();
        m_noOperator = false;
    }
    return s;
}

// Takes at most one operator before a value. It is kept with its blanks, because writeComparison
// puts it straight between field and literal and valueCondition compares it with " <> ".
QString TfwFieldFilterParser::comparison()
{
    QString op;
    switch (m_tokenKind) {
    case TokenKind::NotEqual:
        op = QStringLiteral(" <> ");
        break;
    case TokenKind::GreaterEqual:
        op = QStringLiteral(" >= ");
        break;
    case TokenKind::LessEqual:
        op = QStringLiteral(" <= ");
        break;
    case TokenKind::Greater:
        op = QStringLiteral(" > ");
        break;
    case TokenKind::Less:
        op = QStringLiteral(" < ");
        break;
    default:
        break;
    }
    if (!op.isEmpty()) {
        m_operator = op;
        m_noOperator = false;
        nextToken();
    }
    return term();
}

QString TfwFieldFilterParser::term()
{
    // Reached with an operator and no value, as in ">" alone, or with two operators in a row.
    if (m_tokenKind != TokenKind::Word) {
        const QString found
            = m_tokenKind == TokenKind::End ? QStringLiteral("nada") : QLatin1Char('"') + m_token + QLatin1Char('"');
        fail(6, QStringLiteral("Se esperaba una expresión pero se encontró %1").arg(found));
    }
    for (const QString &w : kEmptyWords) {
        if (sameTextAscii(m_token, w)) {
            const QString s = emptyValueCondition();
            nextToken();
            return rangeTail(s);
        }
    }
    // A range without a lower limit: "..20" goes straight to state 2, so the 20 is written as an
    // upper limit. A lone ".." sets no limit and gives an empty condition.
    if (m_token == QLatin1String("..")) {
        nextToken();
        if (m_tokenKind == TokenKind::End)
            return QString();
        writeLowerBound();
        return term();
    }
    // The value must be converted before the next token is read: nextToken overwrites m_token and,
    // at a joiner, resets the range state. Read first, the 20 in "..20|30" would become an
    // equality.
    const QString s = valueCondition(m_token);
    nextToken();
    return rangeTail(s);
}

// Adds the upper half of a range: "10..20" gives f >= 10 AND f <= 20, with f as the field, while
// "10.." stops after the first half.
QString TfwFieldFilterParser::rangeTail(QString condition)
{
    if (m_tokenKind == TokenKind::Word && m_token == QLatin1String("..")) {
        nextToken();
        if (m_tokenKind != TokenKind::End)
            condition += QStringLiteral(" AND ") + term();
    }
    return condition;
}

QString TfwFieldFilterParser::fieldExpr() const
{
    // Brackets suit a bare column name; one already qualified with its table has to be used as it
    // is.
    return m_useFieldNameAsIs ? m_fieldName : QLatin1Char('[') + m_fieldName + QLatin1Char(']');
}

// Any operator before the word turns the test into "not NULL". String fields also treat the empty
// string as empty; memo fields are tested for NULL alone.
QString TfwFieldFilterParser::emptyValueCondition() const
{
    const QString f = fieldExpr();
    const bool string = m_fieldType == FilterFieldType::String;
    if (m_noOperator)
        return f + QStringLiteral(" is NULL ")
            + (string ? QStringLiteral(" OR ") + f + QStringLiteral(" = '' ") : QString());
    return f + QStringLiteral(" is not NULL ")
        + (string ? QStringLiteral(" AND ") + f + QStringLiteral(" <> '' ") : QString());
}

QString TfwFieldFilterParser::valueCondition(const QString &value)
{
    if (isWholeNumberType(m_fieldType)) {
        QString v = value;
        const QString trimmed = value.trimmed();
        // An enumeration name is replaced by its position, so "si" with "|No|Si" is searched as 1.
        // Other text goes on to be read as a number.
        for (int i = 0; i < m_enumItems.size(); ++i) {
            if (sameTextAscii(m_enumItems[i], trimmed)) {
                v = QString::number(i);
                break;
            }
        }
        qint32 n = 0;
        if (!readInt32(v, n))
            fail(4, QStringLiteral("[%1] Valor Incorrecto").arg(value));
        // Written from the parsed number, not from the typed text, so "007" arrives as 7.
        return writeComparison(QString::number(n), false);
    }
    if (isNumberType(m_fieldType)) {
        double d = 0;
        if (!readFloat(value, d))
            fail(4, QStringLiteral("[%1] Valor Incorrecto").arg(value));
        return writeComparison(SqlFloatLiteral(d), false);
    }
    if (isDateType(m_fieldType)) {
        // The first character decides: a digit means a date, anything else must be a period name.
        // No period name begins with a digit.
        if (!value.isEmpty() && value[0] >= u'0' && value[0] <= u'9') {
            QDateTime dt;
            if (!readUserDateLoose(value, dt))
                fail(4, QStringLiteral("[%1] Fecha Incorrecta").arg(value));
            // A typed date passes through writeComparison, so operators and ".." work with it.
            return writeComparison(SqlDateTimeLiteral(dt), false);
        }
        const int period = PeriodIndex(value);
        if (period < 0)
            fail(4, QStringLiteral("[%1] Periodo Incorrecto").arg(value));
        QDate from;
        QDate to;
        // Uses the parser's own Today(), so a date set on the parser also moves the periods.
        PeriodToDateRange(period, from, to, Today());
        const QString f = fieldExpr();
        if (from.isValid() && to.isValid())
            return SqlBetween(f, from, to);
        if (from.isValid())
            return f + QStringLiteral(" >= ") + SqlDateTimeLiteral(from);
        // Reached by "Hasta hoy" and "Hasta semana pasada", the periods without a start.
        return f + QStringLiteral(" <= ") + SqlEndOfDayLiteral(to);
    }

    // Text: "*" and, with word matching, blanks make a LIKE pattern.
    const bool operatorAllowsLike = m_noOperator || m_operator == QLatin1String(" <> ");
    bool like = false;
    bool anywhere = false;
    QString v = value;
    if (value.contains(QLatin1Char('*'))) {
        // A star needs at least one more character beside it, cannot stand in a range, and goes
        // with no operator or with "<>", since the other comparisons have no pattern form.
        if (!(m_interval == 0 && value.size() > 1 && operatorAllowsLike))
            fail(4, QStringLiteral("Comodínes (*) colocados incorrectamente"));
        like = true;
    } else if ((m_matchWords || m_matchAnywhere) && m_interval == 0 && !value.isEmpty() && m_enumItems.isEmpty()
        && operatorAllowsLike) {
        like = true;
        // A contains search: the typed text, blanks included, anywhere in the value.
        anywhere = m_matchAnywhere && !m_matchWords;
    }
    if (like) {
        v.replace(QLatin1Char('*'), QLatin1Char('%'));
        // For "foo bar" a contains search gives "%foo bar%", while word matching gives "foo%
        // %bar%", which requires the words in that order. A typed star also takes the second form,
        // because anywhere stays false for it.
        if (anywhere)
            v.prepend(QLatin1Char('%'));
        else
            v.replace(QLatin1Char(' '), QStringLiteral("% %"));
        v += QLatin1Char('%');
    }
    return writeComparison(sql::quotedString(v), like);
}

// Chooses the comparison from the operator and the range state. Without an operator, state 1
// writes the lower limit and moves to 2, and state 2 writes the upper limit and goes back to 0.
QString TfwFieldFilterParser::writeComparison(const QString &literal, bool like)
{
    const QString f = fieldExpr();
    if (m_noOperator) {
        if (m_interval == 1) {
            writeLowerBound();
            return f + QStringLiteral(" >= ") + literal;
        }
        if (m_interval == 2) {
            const QString s = f + QStringLiteral(" <= ") + literal;
            closeInterval();
            return s;
        }
        if (like)
            return f + QStringLiteral(" LIKE ") + literal;
        return f + QStringLiteral(" = ") + literal;
    }
    // An operator and a range cannot be combined, so ">5..10" is refused.
    if (m_interval != 0)
        fail(4, QStringLiteral("Caracter Invalido en Filtro"));
    // Besides plain values, "<>" is the one operator that can arrive with a pattern; it becomes a
    // negated LIKE.
    if (like && m_operator == QLatin1String(" <> "))
        return QStringLiteral(" NOT ") + f + QStringLiteral(" LIKE ") + literal;
    return f + m_operator + literal;
}

// --- period and range texts --------------------------------------------------

QString ResolvePeriodName(const QString &text, const QDate &today)
{
    const int period = PeriodIndex(text);
    // Text that is not a period name comes back unchanged, so callers may pass a typed date or
    // range through here.
    if (period < 0)
        return text;
    QDate from;
    QDate to;
    PeriodToDateRange(period, from, to, today);
    // A one-day period gives a single date; an open side is left blank, so "Hasta hoy" gives ".."
    // followed by today's date.
    if (from.isValid() && to.isValid() && from == to)
        return shortDateText(from);
    return (from.isValid() ? shortDateText(from) : QString()) + QStringLiteral("..")
        + (to.isValid() ? shortDateText(to) : QString());
}

void ParseDateRangeText(const QString &text, QDate &fromDate, QDate &toDate)
{
    // These defaults describe an open range: an invalid start and an end in the year 9999. Blank
    // text returns them as they are.
    fromDate = QDate();
    toDate = QDate(9999, 12, 31);
    if (text.trimmed().isEmpty())
        return;
    const qsizetype dots = text.indexOf(QStringLiteral(".."));
    if (dots < 0) {
        // A single date is both start and end.
        fromDate = toDate = readUserDate(text);
        return;
    }
    // A range text longer than this is not read and leaves the range open.
    if (text.size() > 252)
        return;
    const QString left = text.left(dots);
    const QString right = text.mid(dots + 2);
    // An empty side keeps its default, so "..31-12-2024" sets only the end.
    if (!left.isEmpty())
        fromDate = readUserDate(left);
    if (!right.isEmpty())
        toDate = readUserDate(right);
}

QString DateRangeToText(const QDate &fromDate, const QDate &toDate)
{
    // 30-12-1899 counts as no date, just like an invalid one.
    const bool hasFrom = fromDate.isValid() && fromDate != QDate(1899, 12, 30);
    const bool hasTo = toDate.isValid() && toDate != QDate(1899, 12, 30);
    if (!hasFrom && !hasTo)
        return QString();
    if (!hasFrom)
        return QStringLiteral("..") + shortDateText(toDate);
    if (!hasTo)
        return shortDateText(fromDate) + QStringLiteral("..");
    return shortDateText(fromDate) + QStringLiteral("..") + shortDateText(toDate);
}

QString DateFilterToSQL(const QString &filterText, const QString &tableName, const QString &fieldName)
{
    return FilterToSQL(filterText, tableName, fieldName, FilterFieldType::DateTime);
}

// Blank text and text that does not parse both give an empty string, so callers cannot tell the
// two apart from the result.
QString FilterToSQL(
    const QString &filterText, const QString &tableName, const QString &fieldName, FilterFieldType fieldType)
{
    if (filterText.trimmed().isEmpty())
        return QString();
    TfwFieldFilterParser parser;
    // The name is built below as table and field joined by a dot; brackets around the whole would
    // make it a single column name.
    parser.SetUseFieldNameAsIs(true);
    if (!parser.Parse(filterText, tableName + QLatin1Char('.') + fieldName, fieldType, QString(), false))
        return QString();
    return parser.SQLText();
}

} // namespace talvo
