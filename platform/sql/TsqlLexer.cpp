/*
 * Turns SQL text into a tree of Nodes, in which a parenthesised part is one Group node, and maps
 * type names, date literals and date parts for the translator. Other nodes hold no text of their
 * own: they point into the TextPool that is current on the thread, so a pool has to be alive
 * before tokenize() is called and has to outlive the nodes made under it. Tokenizer keeps a stack
 * of open groups, and malformed text ends in a TranslationError that carries the whole statement.
 */
#include "platform/sql/TsqlLexer.h"

#include <QDate>
#include <QHash>
#include <QRegularExpression>
#include <QTime>

#include <stdexcept>

#include "platform/sql/TranslationError.h"

namespace talvo::sql::tsql {

// Lowers A to Z and nothing else, by the fixed distance of 32 between the cases: A is 65 and a is
// 97. A letter such as Ñ stays as it is, unlike with QString::toLower().
QString asciiLower(const QString &s)
{
    QString r = s;
    for (QChar &c : r)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    return r;
}

// ---------------------------------------------------------------- nodes

namespace {

// One per thread, so pools on different threads do not see each other. It is null while the thread
// has no pool.
thread_local TextPool *currentPool = nullptr;

} // namespace

// Pools nest: the new one remembers the one it covers, and its destructor puts that one back. They
// must therefore be destroyed in reverse order and on the thread that made them.
TextPool::TextPool()
    : m_previous(currentPool)
{
    currentPool = this;
}

TextPool::~TextPool()
{
    currentPool = m_previous;
}

// Returns the one stored copy of `text` in the current pool, so equal texts share a pointer. The
// pointer stays good for as long as the pool does.
const QString *TextPool::intern(QStringView text)
{
    TextPool *pool = currentPool;
    if (!pool)
        throw std::logic_error("talvo::sql::tsql: a node made without a TextPool");
    // Operators and digits are most of a long statement's tokens: they skip the hash.
    const bool single = text.size() == 1 && text[0].unicode() < 128;
    // The table is indexed by the character code, which the test for ASCII keeps below 128. The
    // first use of a character still goes through the hash and fills its slot on the way out.
    if (single && pool->m_single[text[0].unicode()])
        return pool->m_single[text[0].unicode()];
    const auto it = pool->m_index.constFind(text);
    if (it != pool->m_index.constEnd()) {
        if (single)
            pool->m_single[text[0].unicode()] = *it;
        return *it;
    }
    // Addresses of these strings are handed out, so m_texts must never move its elements as it
    // grows. The index key is a view of the stored copy and not of the caller's text, which may be
    // a temporary.
    const QString *stored = &pool->m_texts.emplace_back(text.toString());
    pool->m_index.insert(QStringView(*stored), stored);
    if (single)
        pool->m_single[text[0].unicode()] = stored;
    return stored;
}

// A long statement is mostly its nodes: keep them small.
static_assert(sizeof(Node) <= 16, "a node is a kind and one pointer");

// A node without text; text() turns the null pointer into an empty string.
Node::Node()
    : m_text(nullptr)
{
}

// The kind decides which pointer is in use: a Group owns a list of children on the heap, and the
// others borrow an interned string. `text` is ignored for a Group, which therefore needs no pool.
Node::Node(K kind, QStringView text)
    : k(kind)
{
    if (k == K::Group)
        m_kids = new Nodes;
    else
        m_text = TextPool::intern(text);
}

// Copying a Group copies its whole subtree, recursively, while a leaf copies one pointer. Moving
// is much cheaper for long statements.
Node::Node(const Node &other)
    : k(other.k)
{
    if (k == K::Group)
        m_kids = new Nodes(*other.m_kids);
    else
        m_text = other.m_text;
}

Node::Node(Node &&other) noexcept
    : k(other.k)
{
    // Takes over the list without copying it. The source must stop being a Group, or both
    // destructors would delete the same children.
    if (k == K::Group) {
        m_kids = other.m_kids;
        other.k = K::Raw; // the moved-from node keeps a valid (empty) text
        other.m_text = nullptr;
    } else {
        m_text = other.m_text;
    }
}

Node &Node::operator=(const Node &other)
{
    // Copies first and then moves the copy in. That keeps this node intact if the copy throws, and
    // also works when `other` is one of this node's own descendants.
    if (this != &other)
        *this = Node(other);
    return *this;
}

Node &Node::operator=(Node &&other) noexcept
{
    if (this != &other) {
        // `other` may live inside this node's own tokens: take it first.
        Node taken(std::move(other));
        release();
        k = taken.k;
        if (k == K::Group) {
            m_kids = taken.m_kids;
            // Ownership has passed to this node; `taken` is disarmed so that its destructor does
            // not delete the children.
            taken.k = K::Raw;
            taken.m_text = nullptr;
        } else {
            m_text = taken.m_text;
        }
    }
    return *this;
}

Node::~Node()
{
    release();
}

// Deleting the list destroys the children, and so the whole subtree. The node ends as a Raw one
// without text, so a second call does nothing.
void Node::release() noexcept
{
    if (k == K::Group)
        delete m_kids;
    k = K::Raw;
    m_text = nullptr;
}

const QString &Node::text() const
{
    // Shared by Groups and nodes without text, so callers can compare text() without looking at
    // the kind first.
    static const QString empty;
    return k != K::Group && m_text ? *m_text : empty;
}

const Nodes &Node::kids() const
{
    // A leaf answers with an empty list here, so reading through a const node needs no test of the
    // kind.
    static const Nodes none;
    return k == K::Group ? *m_kids : none;
}

Nodes &Node::kids()
{
    // Unlike the const form, this one changes a leaf: it becomes an empty Group and its text is
    // lost. Code that merely inspects a non-const node has to test the kind first.
    if (k != K::Group) {
        k = K::Group;
        m_kids = new Nodes;
    }
    return *m_kids;
}

Node group(Nodes kids)
{
    Node n(K::Group, QStringView());
    n.kids() = std::move(kids);
    return n;
}

// ---------------------------------------------------------------- tokens

namespace {

class Tokenizer {
public:
    // Keeps references to both strings, so they must outlive the tokenizer.
    Tokenizer(const QString &text, const QString &statement)
        : m_s(text)
        , m_statement(statement)
    {
    }

    Nodes run()
    {
        // Open groups; a group's tokens become a node when it closes. Never
        // deeper than maxNesting, so the nodes made here can be copied and
        // destroyed recursively.
        std::vector<Nodes> stack(1);
        const int n = int(m_s.size());
        int i = 0;
        auto add = [&](K kind, QStringView text) { stack.back().emplace_back(kind, text); };
        // The order of the branches matters: comments are tried before the operators - and /,
        // N'...' before words, :: before :name, and .5 before the dot operator.
        while (i < n) {
            const QChar c = m_s[i];
            if (c.isSpace()) {
                ++i;
            } else if (c == u'-' && i + 1 < n && m_s[i + 1] == u'-') {
                while (i < n && m_s[i] != u'\n')
                    ++i;
            } else if (c == u'/' && i + 1 < n && m_s[i + 1] == u'*') {
                i = blockCommentEnd(i);
            } else if (c == u'\'' || ((c == u'N' || c == u'n') && i + 1 < n && m_s[i + 1] == u'\'')) {
                // The N prefix is skipped, so N'x' and 'x' give the same String node. The unquoted
                // value is a temporary, which is enough because the pool copies it.
                if (c != u'\'')
                    ++i;
                add(K::String, quoted(i, u'\''));
            } else if (c == u'[') {
                add(K::Quoted, bracketed(i));
            } else if (c == u'"') {
                add(K::Quoted, quoted(i, u'"'));
            } else if (c == u'(') {
                // The stack has one entry more than there are open groups. With a limit of 3 the
                // third group opens at size 3, and a fourth is refused at size 4.
                if (int(stack.size()) > maxNesting)
                    fail(QStringLiteral("un anidamiento de paréntesis de más de %1 niveles").arg(maxNesting));
                stack.emplace_back();
                ++i;
            } else if (c == u')') {
                // A single entry is the top level, which no parenthesis opened and so none may
                // close.
                if (stack.size() < 2)
                    fail(QStringLiteral("un paréntesis de cierre sin abrir"));
                Node g = group(std::move(stack.back()));
                stack.pop_back();
                stack.back().push_back(std::move(g));
                ++i;
            } else if (c == u':' && i + 1 < n && m_s[i + 1] == u':') {
                add(K::Op, u"::");
                i += 2;
            } else if (c == u':' && i + 1 < n && (m_s[i + 1] == u'@' || isNameChar(m_s[i + 1]))) {
                // The colon is not kept but an @ after it is: :id gives "id" and :@id gives "@id".
                int j = i + 1;
                if (m_s[j] == u'@')
                    ++j;
                while (j < n && isNameChar(m_s[j]))
                    ++j;
                add(K::Param, view(i + 1, j));
                i = j;
            } else if (c == u'?') {
                // A positional marker (ODBC's): the n-th of the text is the
                // parameter named "?n".
                const QString name = QStringLiteral("?%1").arg(++m_positional);
                add(K::Param, name);
                ++i;
            } else if (c == u'@') {
                // The text keeps its @, and @@ROWCOUNT is read as one Var. exec() cuts the sign
                // off itself.
                int j = i + 1;
                while (j < n && (isNameChar(m_s[j]) || m_s[j] == u'@'))
                    ++j;
                add(K::Var, view(i, j));
                i = j;
            } else if (c.isDigit() || (c == u'.' && i + 1 < n && m_s[i + 1].isDigit())) {
                int j = i;
                while (j < n && (m_s[j].isDigit() || m_s[j] == u'.'))
                    ++j;
                // The letter counts as an exponent only when a digit or a sign follows. 1.5e-3 is
                // one number, while 12em gives the number 12 and the word em. A leading minus is
                // never part of the number.
                if (j < n && (m_s[j] == u'e' || m_s[j] == u'E')
                    && (j + 1 < n && (m_s[j + 1].isDigit() || m_s[j + 1] == u'-' || m_s[j + 1] == u'+'))) {
                    j += 2;
                    while (j < n && m_s[j].isDigit())
                        ++j;
                }
                add(K::Number, view(i, j));
                i = j;
            } else if (isNameChar(c) || c == u'#') {
                // A # may open a word, for temporary tables such as #T, whereas $ is accepted just
                // after the first character.
                int j = i + 1;
                while (j < n && (isNameChar(m_s[j]) || m_s[j] == u'#' || m_s[j] == u'$'))
                    ++j;
                add(K::Word, view(i, j));
                i = j;
            } else {
                static const char16_t *const twoChar[] = {u"<>", u"<=", u">=", u"!=", u"!<", u"!>", u"||"};
                QStringView o = view(i, i + 1);
                // The longer operator wins: <= is one token and not < and =. Pairs missing from
                // the table, such as +=, come out as two tokens, which setList() relies on to
                // refuse them.
                for (const char16_t *t : twoChar)
                    if (i + 1 < n && view(i, i + 2) == QStringView(t))
                        o = view(i, i + 2);
                if (QStringView(u",.;=<>+-*/%!|&^~").indexOf(o[0]) < 0)
                    fail(c.isPrint() ? QStringLiteral("el carácter '%1'").arg(c)
                                     // a control character (NUL ...) would cut or garble the message
                                     : QStringLiteral("el carácter U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0')));
                add(K::Op, o);
                i += int(o.size());
            }
        }
        if (stack.size() != 1)
            fail(QStringLiteral("un paréntesis sin cerrar"));
        return std::move(stack.front());
    }

private:
    int m_positional = 0; // "?" markers read so far

    static bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

    // A view into the source text, made without copying; it is copied later if the pool does not
    // hold that text yet.
    QStringView view(int from, int to) const { return QStringView(m_s).mid(from, to - from); }

    // Past the block comment that opens at i. Block comments nest, as on SQL
    // Server: "/* a /* b */ c */" is one comment, and everything up to the
    // last "*/" stays inside it.
    int blockCommentEnd(int i) const
    {
        const int n = int(m_s.size());
        int depth = 0;
        int j = i;
        while (j + 1 < n) {
            if (m_s[j] == u'/' && m_s[j + 1] == u'*') {
                ++depth;
                j += 2;
            } else if (m_s[j] == u'*' && m_s[j + 1] == u'/') {
                j += 2;
                if (--depth == 0)
                    return j;
            } else {
                ++j;
            }
        }
        fail(QStringLiteral("un comentario sin cerrar"));
    }

    // The name in brackets at i ("]]" inside stands for "]"); i moves past it.
    QString bracketed(int &i)
    {
        QString name;
        int j = i + 1;
        for (;;) {
            const int end = int(m_s.indexOf(u']', j));
            if (end < 0)
                fail(QStringLiteral("un nombre entre corchetes sin cerrar"));
            name += view(j, end);
            // A doubled bracket adds one ] and the search goes on after the pair: [a]]b] is read
            // as a, then ], then b, which makes a]b.
            if (end + 1 < m_s.size() && m_s[end + 1] == u']') {
                name += u']';
                j = end + 2;
                continue;
            }
            i = end + 1;
            return name;
        }
    }

    // The value of a literal or name quoted by `q` at i (a doubled `q` stands
    // for itself); i moves past it.
    QString quoted(int &i, QChar q)
    {
        QString value;
        int j = i + 1;
        for (;;) {
            const int end = int(m_s.indexOf(q, j));
            if (end < 0)
                fail(QStringLiteral("un texto sin cerrar"));
            value += view(j, end);
            // Works as in bracketed(), with the same character on both sides: 'it''s' gives it's.
            // The second quote of a pair must be skipped, or it would be taken for the end.
            if (end + 1 < m_s.size() && m_s[end + 1] == q) {
                value += q;
                j = end + 2;
                continue;
            }
            j = end;
            break;
        }
        i = j + 1;
        return value;
    }

    // Never returns, which is why functions with a result may end in a call to it.
    [[noreturn]] void fail(const QString &what) const { throw TranslationError(what, m_statement); }

    const QString &m_s;
    const QString &m_statement;
};

} // namespace

// Each call has a tokenizer of its own, so positional markers start again at ?1. `statement`
// serves the error messages only. Outside the life of a TextPool the first leaf token makes
// intern() throw std::logic_error.
Nodes tokenize(const QString &text, const QString &statement)
{
    return Tokenizer(text, statement).run();
}

// ---------------------------------------------------------------- types

std::optional<TypeMap> mapType(const QString &nameIn, const Node *size)
{
    // Gives the PostgreSQL type for a T-SQL name in any letter case, or nothing for an unknown
    // one, which callers report. `size` may be null. The second member of TypeMap marks the text
    // types, to which createTable() adds a collation.
    const QString name = nameIn.toLower();
    auto sized = [&](const QString &base) -> QString {
        if (!size)
            return base;
        QString inner;
        // Puts the size back together from its tokens: 10, the comma and 2 become numeric(10,2). A
        // size of max has no such form and turns the type into text.
        for (const Node &k : size->kids())
            inner += k.text();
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
    // Up to 24 bits of mantissa fit a real: float(24) becomes real, and float(53) or a plain float
    // becomes double precision.
    if (name == u"float")
        return TypeMap {size && !size->kids().empty() && size->kids()[0].text().toInt() <= 24
                ? QStringLiteral("real")
                : QStringLiteral("double precision")};
    if (name == u"real")
        return TypeMap {QStringLiteral("real")};
    // bit becomes a number and not a boolean, so that 0 and 1 can still be stored in it and
    // compared with it. tinyint has no type of its own in PostgreSQL.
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
    // Tries the form with separators first and then the compact yyyymmdd. Both patterns number
    // their groups alike, so the code below does not care which one matched.
    QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        m = compact.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    int a = m.captured(1).toInt(), b = m.captured(2).toInt(), c = m.captured(3).toInt();
    int y, mo, d;
    // Four digits in front are a year whatever the style says, which also covers the compact form.
    // Otherwise the style decides: 03/04/2024 is 4 March with 101 and 3 April with 103.
    if (m.captured(1).size() == 4) {
        y = a, mo = b, d = c;
    } else if (style == 101 || style == 110 || style == 1) {
        mo = a, d = b, y = c;
    } else {
        d = a, mo = b, y = c;
    }
    // Two-digit years turn at 50: 49 is 2049 and 50 is 1950.
    if (y < 100)
        y += y < 50 ? 2000 : 1900;
    const QDate date(y, mo, d);
    if (!date.isValid())
        return std::nullopt;
    int ms = 0;
    // The separator changes the meaning of the digits: ":5" is 5 milliseconds, while ".5" is half
    // a second and gives 500.
    if (!m.captured(8).isEmpty()) {
        const QString f = m.captured(8);
        if (m.captured(7) == u":")
            ms = f.toInt(); // thousandths as a count
        else
            ms = qRound(QStringLiteral("0.%1").arg(f).toDouble() * 1000);
    }
    // Parts that the literal leaves out are captured as empty and read as 0, so a date alone means
    // midnight. ":1234" is refused here because it exceeds 999.
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(), 0);
    if (!time.isValid() || ms > 999)
        return std::nullopt;
    // The time has been checked even though it is not returned, so a bad time makes the literal
    // invalid in this mode too.
    if (dateOnly)
        return date.toString(QStringLiteral("yyyy-MM-dd"));
    // Milliseconds are padded to three digits, so 99 is written .099 and not .99.
    return date.toString(QStringLiteral("yyyy-MM-dd")) + u' ' + time.toString(QStringLiteral("HH:mm:ss"))
        + QStringLiteral(".%1").arg(ms, 3, 10, QLatin1Char('0'));
}

QString canonicalDatePart(const QString &p)
{
    // The short forms are easily confused: m is month while n and mi are minute, and y is the day
    // of the year, not the year. An unknown part gives a null string, so the caller has to check
    // the result.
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
