#include "platform/sql/Translator.h"

#include <QReadWriteLock>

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
    Nodes all = tokenize(m_text, m_text);
    std::vector<Nodes> statements = split(all);
    QStringList out;
    Translation t;
    for (Nodes &s : statements) {
        Nodes r = statement(std::move(s));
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
    t.sql = out.join(QStringLiteral(";\n"));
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

std::vector<Nodes> TranslatorEngine::split(Nodes &all)
{
    std::vector<Nodes> out;
    Nodes cur;
    auto flush = [&] {
        if (!cur.empty())
            out.push_back(std::move(cur));
        cur.clear();
    };
    for (size_t i = 0; i < all.size(); ++i) {
        Node &n = all[i];
        if (n.op(";")) {
            flush();
            continue;
        }
        if (!cur.empty() && startsStatement(n) && !continues(cur, n, &cur.back()))
            flush();
        cur.push_back(std::move(n));
    }
    flush();
    return out;
}

// Whether keyword `n` belongs to the statement begun in `cur`.
bool TranslatorEngine::continues(const Nodes &cur, const Node &n, const Node *prev)
{
    const Node &first = cur.front();
    if (first.is("IF")) {
        // The condition, then one statement or a BEGIN ... END block.
        const bool hasBody = std::any_of(cur.begin() + 1, cur.end(), [](const Node &x) { return startsStatement(x); });
        if (!hasBody)
            return true;
        if (cur.size() > 1 && std::any_of(cur.begin() + 1, cur.end(), [](const Node &x) { return x.is("BEGIN"); }))
            return !cur.back().is("END");
        const auto body = std::find_if(cur.begin() + 1, cur.end(), [](const Node &x) { return startsStatement(x); });
        return continues(Nodes(body, cur.end()), n, prev);
    }
    if (first.is("BEGIN") && cur.size() == 1)
        return false;
    if (prev && (prev->is("UNION") || prev->is("ALL") || prev->is("EXCEPT") || prev->is("INTERSECT")))
        return true;
    if (prev && prev->is("AS") && first.is("CREATE"))
        return true; // CREATE VIEW ... AS SELECT
    if (n.is("SELECT") || n.is("EXEC") || n.is("EXECUTE") || n.is("WITH")) {
        if (first.is("INSERT"))
            return !std::any_of(cur.begin(), cur.end(),
                [](const Node &x) { return x.is("SELECT") || x.is("VALUES") || x.is("EXEC") || x.is("EXECUTE"); });
        if (first.is("WITH") && n.is("SELECT"))
            return !std::any_of(cur.begin() + 1, cur.end(), [](const Node &x) { return x.is("SELECT"); });
        if (n.is("WITH"))
            return true; // table hints: FROM t WITH (NOLOCK)
    }
    if (n.is("SET") && first.is("UPDATE"))
        return true;
    if ((n.is("DELETE") || n.is("UPDATE")) && prev && prev->is("ON"))
        return true;
    return false;
}

// ------------------------------------------------ statements
Nodes TranslatorEngine::statement(Nodes s)
{
    const Node &f = s.front();
    if (f.is("SELECT") || f.is("WITH"))
        return select(std::move(s), true);
    if (f.is("INSERT"))
        return insert(std::move(s));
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
        return {word(f.text.toUpper())};
    fail(QStringLiteral("la sentencia %1").arg(f.text.toUpper()));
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
    std::vector<Nodes> items(1);
    for (Node &x : list) {
        if (x.op(","))
            items.emplace_back();
        else
            items.back().push_back(std::move(x));
    }
    return items;
}

// ------------------------------------------------ output
QString TranslatorEngine::renderName(const Node &n)
{
    if (n.k == K::Word) {
        if (n.text.startsWith(u'#'))
            return u'"' + asciiLower(n.text) + u'"';
        return n.text;
    }
    QString q = asciiLower(n.text);
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

QString TranslatorEngine::render(const Nodes &s, QStringList *params) const
{
    QString out;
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
            out += quotedString(n.text);
            break;
        case K::Number:
        case K::Op:
        case K::Raw:
            out += n.text;
            break;
        case K::Param:
            out += u'?';
            params->append(n.text);
            break;
        case K::Var:
            out += n.text;
            break;
        case K::Group:
            out += u'(' + render(n.kids, params) + u')';
            break;
        }
    }
    return out;
}

} // namespace tsql

namespace {

struct Cache {
    QReadWriteLock lock;
    QHash<QString, Translation> map;
};

Cache &cache()
{
    static Cache c;
    return c;
}

} // namespace

Translation translateUncached(const QString &tsql)
{
    return tsql::TranslatorEngine(tsql).run();
}

Translation translate(const QString &tsql)
{
    Cache &c = cache();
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
    Cache &c = cache();
    QWriteLocker write(&c.lock);
    c.map.clear();
}

} // namespace talvo::sql
