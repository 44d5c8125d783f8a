#include "platform/sql/TsqlLexer.h"

#include <QDate>
#include <QHash>
#include <QRegularExpression>
#include <QTime>

#include "platform/sql/TranslationError.h"

namespace talvo::sql::tsql {

QString asciiLower(const QString &s)
{
    QString r = s;
    for (QChar &c : r)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    return r;
}

namespace {

class Tokenizer {
public:
    Tokenizer(const QString &text, const QString &statement)
        : m_s(text)
        , m_statement(statement)
    {
    }

    Nodes run()
    {
        std::vector<Nodes> stack(1);
        const int n = m_s.size();
        int i = 0;
        while (i < n) {
            const QChar c = m_s[i];
            if (c.isSpace()) {
                ++i;
            } else if (c == u'-' && i + 1 < n && m_s[i + 1] == u'-') {
                while (i < n && m_s[i] != u'\n')
                    ++i;
            } else if (c == u'/' && i + 1 < n && m_s[i + 1] == u'*') {
                const int end = m_s.indexOf(QStringLiteral("*/"), i + 2);
                if (end < 0)
                    fail(QStringLiteral("un comentario sin cerrar"));
                i = end + 2;
            } else if (c == u'\'' || ((c == u'N' || c == u'n') && i + 1 < n && m_s[i + 1] == u'\'')) {
                if (c != u'\'')
                    ++i;
                stack.back().push_back(str(quoted(i, u'\'')));
            } else if (c == u'[') {
                const int end = m_s.indexOf(u']', i + 1);
                if (end < 0)
                    fail(QStringLiteral("un nombre entre corchetes sin cerrar"));
                stack.back().push_back(Node {K::Quoted, m_s.mid(i + 1, end - i - 1), {}});
                i = end + 1;
            } else if (c == u'"') {
                stack.back().push_back(Node {K::Quoted, quoted(i, u'"'), {}});
            } else if (c == u'(') {
                stack.emplace_back();
                ++i;
            } else if (c == u')') {
                if (stack.size() < 2)
                    fail(QStringLiteral("un paréntesis de cierre sin abrir"));
                Node g = group(std::move(stack.back()));
                stack.pop_back();
                stack.back().push_back(std::move(g));
                ++i;
            } else if (c == u':' && i + 1 < n && m_s[i + 1] == u':') {
                stack.back().push_back(opn(QStringLiteral("::")));
                i += 2;
            } else if (c == u':' && i + 1 < n && (m_s[i + 1] == u'@' || isNameChar(m_s[i + 1]))) {
                int j = i + 1;
                if (m_s[j] == u'@')
                    ++j;
                while (j < n && isNameChar(m_s[j]))
                    ++j;
                stack.back().push_back(Node {K::Param, m_s.mid(i + 1, j - i - 1), {}});
                i = j;
            } else if (c == u'@') {
                int j = i + 1;
                while (j < n && (isNameChar(m_s[j]) || m_s[j] == u'@'))
                    ++j;
                stack.back().push_back(Node {K::Var, m_s.mid(i, j - i), {}});
                i = j;
            } else if (c.isDigit() || (c == u'.' && i + 1 < n && m_s[i + 1].isDigit())) {
                int j = i;
                while (j < n && (m_s[j].isDigit() || m_s[j] == u'.'))
                    ++j;
                if (j < n && (m_s[j] == u'e' || m_s[j] == u'E')
                    && (j + 1 < n && (m_s[j + 1].isDigit() || m_s[j + 1] == u'-' || m_s[j + 1] == u'+'))) {
                    j += 2;
                    while (j < n && m_s[j].isDigit())
                        ++j;
                }
                stack.back().push_back(Node {K::Number, m_s.mid(i, j - i), {}});
                i = j;
            } else if (isNameChar(c) || c == u'#') {
                int j = i + 1;
                while (j < n && (isNameChar(m_s[j]) || m_s[j] == u'#' || m_s[j] == u'$'))
                    ++j;
                stack.back().push_back(word(m_s.mid(i, j - i)));
                i = j;
            } else {
                static const char *const twoChar[] = {"<>", "<=", ">=", "!=", "!<", "!>", "||"};
                QString o(c);
                for (const char *t : twoChar)
                    if (m_s.mid(i, 2) == QLatin1String(t))
                        o = QLatin1String(t);
                if (QStringLiteral(",.;=<>+-*/%!|&^~").indexOf(o[0]) < 0)
                    fail(QStringLiteral("el carácter '%1'").arg(c));
                stack.back().push_back(opn(o));
                i += o.size();
            }
        }
        if (stack.size() != 1)
            fail(QStringLiteral("un paréntesis sin cerrar"));
        return std::move(stack.front());
    }

private:
    static bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

    QString quoted(int &i, QChar q)
    {
        QString value;
        int j = i + 1;
        for (;;) {
            if (j >= m_s.size())
                fail(QStringLiteral("un texto sin cerrar"));
            if (m_s[j] == q) {
                if (j + 1 < m_s.size() && m_s[j + 1] == q) {
                    value += q;
                    j += 2;
                    continue;
                }
                break;
            }
            value += m_s[j++];
        }
        i = j + 1;
        return value;
    }

    [[noreturn]] void fail(const QString &what) const { throw TranslationError(what, m_statement); }

    const QString &m_s;
    QString m_statement;
};

} // namespace

Nodes tokenize(const QString &text, const QString &statement)
{
    return Tokenizer(text, statement).run();
}

// ---------------------------------------------------------------- types

std::optional<TypeMap> mapType(const QString &nameIn, const Node *size)
{
    const QString name = nameIn.toLower();
    auto sized = [&](const QString &base) -> QString {
        if (!size)
            return base;
        QString inner;
        for (const Node &k : size->kids)
            inner += k.text;
        if (inner.compare(QLatin1String("max"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("text");
        return QString(base + u'(' + inner + u')');
    };
    if (name == u"datetime" || name == u"datetime2")
        return TypeMap {QStringLiteral("timestamp(3)")};
    if (name == u"smalldatetime")
        return TypeMap {QStringLiteral("timestamp(0)")};
    if (name == u"date")
        return TypeMap {QStringLiteral("date")};
    if (name == u"time")
        return TypeMap {QStringLiteral("time(3)")};
    if (name == u"float")
        return TypeMap {size && !size->kids.empty() && size->kids[0].text.toInt() <= 24
                ? QStringLiteral("real")
                : QStringLiteral("double precision")};
    if (name == u"real")
        return TypeMap {QStringLiteral("real")};
    if (name == u"bit" || name == u"tinyint" || name == u"smallint")
        return TypeMap {QStringLiteral("smallint")};
    if (name == u"int" || name == u"integer")
        return TypeMap {QStringLiteral("integer")};
    if (name == u"bigint")
        return TypeMap {QStringLiteral("bigint")};
    if (name == u"money")
        return TypeMap {QStringLiteral("numeric(19,4)")};
    if (name == u"smallmoney")
        return TypeMap {QStringLiteral("numeric(10,4)")};
    if (name == u"decimal" || name == u"numeric")
        return TypeMap {sized(QStringLiteral("numeric"))};
    if (name == u"varchar" || name == u"nvarchar")
        return TypeMap {sized(QStringLiteral("varchar")), true};
    if (name == u"char" || name == u"nchar")
        return TypeMap {sized(QStringLiteral("char")), true};
    if (name == u"text" || name == u"ntext" || name == u"sysname" || name == u"xml")
        return TypeMap {QStringLiteral("text"), true};
    if (name == u"uniqueidentifier")
        return TypeMap {QStringLiteral("uuid")};
    if (name == u"image" || name == u"varbinary" || name == u"binary")
        return TypeMap {QStringLiteral("bytea")};
    return std::nullopt;
}

// ---------------------------------------------------------------- dates

// Reads a SQL Server date-time literal ("2024-01-31 23:59:59:99": the part
// after a third colon is milliseconds, so ":99" is .099). Day-first styles
// (103, 104, 105) read d/m/y; 101 and 110 read m/d/y.
std::optional<QString> parseDateLiteral(const QString &text, int style, bool dateOnly)
{
    static const QRegularExpression re(QStringLiteral(
        R"(^\s*(\d{1,4})[-./](\d{1,2})[-./](\d{1,4})(?:[ T]+(\d{1,2}):(\d{1,2})(?::(\d{1,2})(?:([:.])(\d{1,9}))?)?)?\s*$)"));
    static const QRegularExpression compact(QStringLiteral(
        R"(^\s*(\d{4})(\d{2})(\d{2})(?:\s+(\d{1,2}):(\d{1,2})(?::(\d{1,2})(?:([:.])(\d{1,9}))?)?)?\s*$)"));
    QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        m = compact.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    int a = m.captured(1).toInt(), b = m.captured(2).toInt(), c = m.captured(3).toInt();
    int y, mo, d;
    if (m.captured(1).size() == 4) {
        y = a, mo = b, d = c;
    } else if (style == 101 || style == 110 || style == 1) {
        mo = a, d = b, y = c;
    } else {
        d = a, mo = b, y = c;
    }
    if (y < 100)
        y += y < 50 ? 2000 : 1900;
    const QDate date(y, mo, d);
    if (!date.isValid())
        return std::nullopt;
    int ms = 0;
    if (!m.captured(8).isEmpty()) {
        const QString f = m.captured(8);
        if (m.captured(7) == u":")
            ms = f.toInt(); // thousandths as a count
        else
            ms = qRound(QStringLiteral("0.%1").arg(f).toDouble() * 1000);
    }
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(), 0);
    if (!time.isValid() || ms > 999)
        return std::nullopt;
    if (dateOnly)
        return date.toString(QStringLiteral("yyyy-MM-dd"));
    return date.toString(QStringLiteral("yyyy-MM-dd")) + u' ' + time.toString(QStringLiteral("HH:mm:ss"))
        + QStringLiteral(".%1").arg(ms, 3, 10, QLatin1Char('0'));
}

QString canonicalDatePart(const QString &p)
{
    const QString s = p.toLower();
    static const QHash<QString, QString> names = {
        {QStringLiteral("yy"), QStringLiteral("year")},
        {QStringLiteral("yyyy"), QStringLiteral("year")},
        {QStringLiteral("year"), QStringLiteral("year")},
        {QStringLiteral("qq"), QStringLiteral("quarter")},
        {QStringLiteral("q"), QStringLiteral("quarter")},
        {QStringLiteral("quarter"), QStringLiteral("quarter")},
        {QStringLiteral("mm"), QStringLiteral("month")},
        {QStringLiteral("m"), QStringLiteral("month")},
        {QStringLiteral("month"), QStringLiteral("month")},
        {QStringLiteral("dy"), QStringLiteral("dayofyear")},
        {QStringLiteral("y"), QStringLiteral("dayofyear")},
        {QStringLiteral("dayofyear"), QStringLiteral("dayofyear")},
        {QStringLiteral("dd"), QStringLiteral("day")},
        {QStringLiteral("d"), QStringLiteral("day")},
        {QStringLiteral("day"), QStringLiteral("day")},
        {QStringLiteral("wk"), QStringLiteral("week")},
        {QStringLiteral("ww"), QStringLiteral("week")},
        {QStringLiteral("week"), QStringLiteral("week")},
        {QStringLiteral("dw"), QStringLiteral("weekday")},
        {QStringLiteral("w"), QStringLiteral("weekday")},
        {QStringLiteral("weekday"), QStringLiteral("weekday")},
        {QStringLiteral("hh"), QStringLiteral("hour")},
        {QStringLiteral("hour"), QStringLiteral("hour")},
        {QStringLiteral("mi"), QStringLiteral("minute")},
        {QStringLiteral("n"), QStringLiteral("minute")},
        {QStringLiteral("minute"), QStringLiteral("minute")},
        {QStringLiteral("ss"), QStringLiteral("second")},
        {QStringLiteral("s"), QStringLiteral("second")},
        {QStringLiteral("second"), QStringLiteral("second")},
        {QStringLiteral("ms"), QStringLiteral("millisecond")},
        {QStringLiteral("millisecond"), QStringLiteral("millisecond")},
    };
    return names.value(s);
}

} // namespace talvo::sql::tsql
