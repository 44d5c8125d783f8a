#include "platform/sql/Translator.h"

#include <QReadWriteLock>

#include <iterator>
#include <utility>

#include "platform/sql/SqlLiteral.h"
#include "platform/sql/TranslatorEngine.h"

// The program writes SQL Server's dialect; this turns one statement text (or
// a small batch) into PostgreSQL. The text is tokenized (literals, comments,
// quoted and bracketed names stay intact), parentheses become nested groups,
// the batch is split into statements and each statement is rewritten clause
// by clause. What cannot be translated raises TranslationError.

namespace talvo::sql {

namespace tsql {

TranslatorEngine::TranslatorEngine(const QString &text)
    : m_text(text)
{
}

Translation TranslatorEngine::run()
{
    std::vector<Nodes> statements = split(tokenize(m_text, m_text));
    QStringList out;
    Translation t;
    for (Nodes &s : statements) {
        const Nodes r = statement(std::move(s));
        if (r.empty())
            continue;
        QStringList params;
        out << render(r, &params);
        t.parameters += params;
        t.statementParameters << params;
    }
    t.statements = out;
    t.prelude = m_prelude;
    t.statementCount = int(out.size());
    t.sql = out.size() == 1 ? out.front() : out.join(QStringLiteral(";\n"));
    return t;
}

// ------------------------------------------------ splitting a batch
bool TranslatorEngine::startsStatement(const Node &n)
{
    static const char *const words[] = {"SELECT", "INSERT", "UPDATE", "DELETE", "CREATE", "DROP", "IF", "SET",
        "DECLARE", "EXEC", "EXECUTE", "TRUNCATE", "ALTER", "BEGIN", "COMMIT", "ROLLBACK", "WITH", "PRINT"};
    for (const char *w : words)
        if (n.is(w))
            return true;
    return false;
}

namespace {

// What is known of the statement being collected, kept up to date token by
// token so that each decision takes constant time (a batch of any length
// splits in linear time).
class OpenStatement {
public:
    explicit OpenStatement(const Nodes &all)
        : m_all(all)
    {
    }

    void restart(size_t begin)
    {
        m_begin = begin;
        m_starts.clear();
        m_body = 0;
        m_begins = false;
        m_lastSource = m_lastSelect = -1;
    }

    void add(size_t i)
    {
        const Node &n = m_all[i];
        if (TranslatorEngine::startsStatement(n))
            m_starts.push_back(i);
        if (i > m_begin && n.is("BEGIN"))
            m_begins = true;
        if (n.is("SELECT") || n.is("VALUES") || n.is("EXEC") || n.is("EXECUTE"))
            m_lastSource = qsizetype(i);
        if (n.is("SELECT"))
            m_lastSelect = qsizetype(i);
    }

    // Whether keyword all[i] belongs to the statement begun at m_begin.
    bool continues(size_t i)
    {
        const Node &n = m_all[i];
        const Node &prev = m_all[i - 1];
        size_t first = m_begin;
        if (m_all[first].is("IF")) {
            // The condition, then one statement or a BEGIN ... END block; the
            // statement may be another IF.
            if (m_starts.size() < 2)
                return true;
            if (m_begins)
                return !prev.is("END");
            if (m_body == 0)
                m_body = 1;
            while (m_all[m_starts[m_body]].is("IF") && m_body + 1 < m_starts.size())
                ++m_body;
            if (m_all[m_starts[m_body]].is("IF"))
                return true;
            first = m_starts[m_body];
        }
        const Node &f = m_all[first];
        if (f.is("BEGIN") && first + 1 == i)
            return false;
        if (prev.is("UNION") || prev.is("ALL") || prev.is("EXCEPT") || prev.is("INTERSECT"))
            return true;
        if (prev.is("AS") && f.is("CREATE"))
            return true; // CREATE VIEW ... AS SELECT
        if (n.is("SELECT") || n.is("EXEC") || n.is("EXECUTE") || n.is("WITH")) {
            if (f.is("INSERT"))
                return m_lastSource < qsizetype(first);
            if (f.is("WITH") && n.is("SELECT"))
                return m_lastSelect <= qsizetype(first);
            if (n.is("WITH"))
                return true; // table hints: FROM t WITH (NOLOCK)
        }
        if (n.is("SET") && f.is("UPDATE"))
            return true;
        if ((n.is("DELETE") || n.is("UPDATE")) && prev.is("ON"))
            return true;
        return false;
    }

private:
    const Nodes &m_all;
    size_t m_begin = 0;
    std::vector<size_t> m_starts; // words that start statements, in order
    size_t m_body = 0; // in m_starts: the statement an IF runs
    bool m_begins = false; // BEGIN after the first word
    qsizetype m_lastSource = -1; // last SELECT, VALUES or EXEC
    qsizetype m_lastSelect = -1;
};

} // namespace

std::vector<Nodes> TranslatorEngine::split(Nodes all)
{
    std::vector<std::pair<size_t, size_t>> ranges;
    OpenStatement open(all);
    size_t begin = 0;
    const auto flush = [&](size_t end) {
        if (end > begin)
            ranges.emplace_back(begin, end);
    };
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i].op(";")) {
            flush(i);
            begin = i + 1;
            open.restart(begin);
            continue;
        }
        if (i > begin && startsStatement(all[i]) && !open.continues(i)) {
            flush(i);
            begin = i;
            open.restart(begin);
        }
        open.add(i);
    }
    flush(all.size());
    std::vector<Nodes> out;
    if (ranges.size() == 1 && ranges.front().first == 0 && ranges.front().second == all.size()) {
        out.push_back(std::move(all)); // one statement: no copy of a long text's tokens
        return out;
    }
    for (const auto &[b, e] : ranges)
        out.emplace_back(
            std::make_move_iterator(all.begin() + qsizetype(b)), std::make_move_iterator(all.begin() + qsizetype(e)));
    return out;
}

// ------------------------------------------------ statements
Nodes TranslatorEngine::statement(Nodes s)
{
    const Node &f = s.front();
    if (f.is("SELECT") || f.is("WITH"))
        return select(std::move(s), true);
    if (f.is("INSERT"))
        return insert(std::move(s));
    // UPDATE STATISTICS t: the table's statistics taken now, so that the
    // statements after it are planned for the rows it holds (a temporary
    // table has none until then).
    if (f.is("UPDATE") && s.size() >= 2 && s[1].is("STATISTICS")) {
        size_t i = 2;
        Nodes name = tableName(s, i);
        if (name.empty() || i != s.size())
            fail(QStringLiteral("UPDATE STATISTICS sin una tabla"));
        Nodes out {word(QStringLiteral("ANALYZE"))};
        out.insert(out.end(), name.begin(), name.end());
        return out;
    }
    if (f.is("UPDATE"))
        return update(std::move(s));
    if (f.is("DELETE"))
        return remove(std::move(s));
    if (f.is("SET"))
        return set(std::move(s));
    if (f.is("DECLARE"))
        return declare(std::move(s));
    if (f.is("EXEC") || f.is("EXECUTE"))
        return exec(std::move(s));
    if (f.is("IF"))
        return ifStatement(std::move(s));
    // KILL n: ends that server session, waiting up to 5 s for it to be gone,
    // so a list read afterwards no longer shows it.
    if (f.is("KILL")) {
        if (s.size() != 2 || s[1].k != K::Number)
            fail(QStringLiteral("KILL sin número de sesión"));
        return {word(QStringLiteral("SELECT")), word(QStringLiteral("pg_terminate_backend")),
            group({s[1], opn(QStringLiteral(",")), raw(QStringLiteral("5000"))})};
    }
    // DBCC FREEPROCCACHE: the session's statements are planned again at
    // their next runs, for the tables as they are now.
    if (f.is("DBCC")) {
        if (s.size() != 2 || !s[1].is("FREEPROCCACHE"))
            fail(QStringLiteral("DBCC sin FREEPROCCACHE"));
        return {raw(QStringLiteral("DISCARD PLANS"))};
    }
    if (f.is("DROP"))
        return drop(std::move(s));
    if (f.is("CREATE"))
        return create(std::move(s));
    if (f.is("TRUNCATE")) {
        expr(s);
        return s;
    }
    if (f.is("BEGIN") && s.size() >= 2 && (s[1].is("TRAN") || s[1].is("TRANSACTION")))
        return {word(QStringLiteral("BEGIN"))};
    if ((f.is("COMMIT") || f.is("ROLLBACK")))
        return {word(f.text().toUpper())};
    fail(QStringLiteral("la sentencia %1").arg(f.text().toUpper()));
}

// Index of the first top-level word `w` at or after `from`, or -1.
int TranslatorEngine::find(const Nodes &s, const char *w, size_t from)
{
    for (size_t i = from; i < s.size(); ++i)
        if (s[i].is(w))
            return int(i);
    return -1;
}

bool TranslatorEngine::isClauseWord(const Node &n)
{
    static const char *const words[]
        = {"FROM", "WHERE", "GROUP", "HAVING", "ORDER", "UNION", "EXCEPT", "INTERSECT", "FOR", "OPTION", "INTO"};
    for (const char *w : words)
        if (n.is(w))
            return true;
    return false;
}

std::vector<Nodes> TranslatorEngine::splitComma(Nodes list)
{
    std::vector<Nodes> items;
    size_t from = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].op(",")) {
            items.push_back(take(list, from, i));
            from = i + 1;
        }
    }
    if (from == 0)
        items.push_back(std::move(list)); // one item: no copy
    else
        items.push_back(take(list, from, list.size()));
    return items;
}

// ------------------------------------------------ output
QString TranslatorEngine::renderName(const Node &n)
{
    if (n.k == K::Word) {
        if (n.text().startsWith(u'#'))
            return u'"' + asciiLower(n.text()) + u'"';
        return n.text();
    }
    QString q = asciiLower(n.text());
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

QString TranslatorEngine::render(const Nodes &s, QStringList *params) const
{
    QString out;
    renderInto(s, out, params);
    return out;
}

// Appends to one string, so that nested groups cost no copies.
void TranslatorEngine::renderInto(const Nodes &s, QString &out, QStringList *params) const
{
    bool noSpace = true;
    const Node *prev = nullptr;
    for (const Node &n : s) {
        const bool call = n.k == K::Group && prev && prev->k == K::Word && !isKeywordBeforeGroup(*prev);
        prev = &n;
        const bool tight = n.op(",") || n.op(".") || n.op("::") || call;
        if (!noSpace && !tight)
            out += u' ';
        noSpace = n.op(".") || n.op("::");
        switch (n.k) {
        case K::Word:
        case K::Quoted:
            out += renderName(n);
            break;
        case K::String:
            out += quotedString(n.text());
            break;
        case K::Number:
        case K::Op:
        case K::Raw:
        case K::Var:
            out += n.text();
            break;
        case K::Param:
            out += u'?';
            params->append(n.text());
            break;
        case K::Group:
            out += u'(';
            renderInto(n.kids(), out, params);
            out += u')';
            break;
        }
    }
}

} // namespace tsql

namespace {

struct TranslationCache {
    QReadWriteLock lock;
    QHash<QString, Translation> map;
};

TranslationCache &translationCache()
{
    static TranslationCache c;
    return c;
}

} // namespace

Translation translateUncached(const QString &tsql)
{
    return tsql::TranslatorEngine(tsql).run();
}

Translation translate(const QString &tsql)
{
    TranslationCache &c = translationCache();
    {
        QReadLocker read(&c.lock);
        const auto it = c.map.constFind(tsql);
        if (it != c.map.constEnd())
            return *it;
    }
    Translation t = translateUncached(tsql);
    QWriteLocker write(&c.lock);
    if (c.map.size() > 20000)
        c.map.clear(); // generated texts are many but bounded; never grow without end
    c.map.insert(tsql, t);
    return t;
}

void clearTranslationCache()
{
    TranslationCache &c = translationCache();
    QWriteLocker write(&c.lock);
    c.map.clear();
}

} // namespace talvo::sql
