#include "platform/sql/TranslatorEngine.h"

#include "platform/sql/SqlLiteral.h"

namespace talvo::sql::tsql {

// ------------------------------------------------ SELECT
Nodes TranslatorEngine::select(Nodes s, bool topLevel)
{
    Nodes prefix;
    size_t i = 0;
    if (!s.empty() && s.front().is("WITH")) {
        // Common table expressions: WITH name [(cols)] AS (select), ...
        const int sel = [&] {
            for (size_t j = 1; j < s.size(); ++j)
                if (s[j].is("SELECT") && !s[j - 1].op(","))
                    return int(j);
            return -1;
        }();
        if (sel < 0)
            fail(QStringLiteral("WITH sin SELECT"));
        prefix.assign(s.begin(), s.begin() + sel);
        expr(prefix);
        i = size_t(sel);
    }
    // Split into branches of UNION / EXCEPT / INTERSECT.
    std::vector<Nodes> branches(1);
    std::vector<Nodes> ops;
    for (; i < s.size(); ++i) {
        if (s[i].is("UNION") || s[i].is("EXCEPT") || s[i].is("INTERSECT")) {
            Nodes o {s[i]};
            if (i + 1 < s.size() && s[i + 1].is("ALL"))
                o.push_back(s[++i]);
            ops.push_back(o);
            branches.emplace_back();
            continue;
        }
        branches.back().push_back(std::move(s[i]));
    }
    // ORDER BY after the last branch orders the whole result.
    Nodes order;
    Nodes lock;
    if (branches.size() > 1) {
        Nodes &last = branches.back();
        const int ob = find(last, "ORDER");
        if (ob >= 0) {
            order.assign(last.begin() + ob, last.end());
            last.erase(last.begin() + ob, last.end());
            orderBy(order);
        }
    }
    Nodes out = prefix;
    for (size_t b = 0; b < branches.size(); ++b) {
        if (b > 0)
            out.insert(out.end(), ops[b - 1].begin(), ops[b - 1].end());
        bool limited = false;
        Nodes one = selectBranch(std::move(branches[b]), topLevel, &limited, &lock);
        if (limited && branches.size() > 1)
            out.push_back(group(std::move(one)));
        else
            out.insert(out.end(), one.begin(), one.end());
    }
    out.insert(out.end(), order.begin(), order.end());
    out.insert(out.end(), lock.begin(), lock.end());
    return out;
}

Nodes TranslatorEngine::selectBranch(Nodes s, bool topLevel, bool *limited, Nodes *lock)
{
    if (s.empty())
        fail(QStringLiteral("un SELECT vacío"));
    if (s.front().k == K::Group) // (SELECT ...) UNION (SELECT ...)
    {
        Node g = s.front();
        g.kids = select(std::move(g.kids), false);
        s.front() = std::move(g);
        return s;
    }
    if (!s.front().is("SELECT"))
        fail(QStringLiteral("un SELECT mal formado"));
    Nodes head {s.front()};
    size_t i = 1;
    if (i < s.size() && (s[i].is("DISTINCT") || s[i].is("ALL")))
        head.push_back(s[i++]);
    Nodes limit;
    if (i < s.size() && s[i].is("TOP")) {
        ++i;
        if (i >= s.size())
            fail(QStringLiteral("TOP sin número"));
        Node n = s[i++];
        if (n.k == K::Group)
            expr(n.kids);
        limit = {word(QStringLiteral("LIMIT")), n};
        if (i < s.size() && (s[i].is("PERCENT") || (s[i].is("WITH") && i + 1 < s.size() && s[i + 1].is("TIES"))))
            fail(QStringLiteral("TOP %1").arg(s[i].text.toUpper()));
        *limited = true;
    }
    // Clause boundaries at this level.
    size_t listEnd = i;
    while (listEnd < s.size() && !isClauseWord(s[listEnd]))
        ++listEnd;
    Nodes list(s.begin() + i, s.begin() + listEnd);
    Nodes rest(s.begin() + listEnd, s.end());

    // FOR XML PATH('') turns the select into a string aggregate.
    const int forAt = find(rest, "FOR");
    bool xmlPath = false;
    if (forAt >= 0) {
        Nodes tail(rest.begin() + forAt, rest.end());
        if (!(tail.size() == 4 && tail[1].is("XML") && tail[2].is("PATH") && tail[3].k == K::Group
                && tail[3].kids.size() == 1 && tail[3].kids[0].k == K::String && tail[3].kids[0].text.isEmpty()))
            fail(QStringLiteral("FOR XML distinto de FOR XML PATH('')"));
        rest.erase(rest.begin() + forAt, rest.end());
        xmlPath = true;
    }
    const int optionAt = find(rest, "OPTION");
    if (optionAt >= 0)
        rest.erase(rest.begin() + optionAt, rest.begin() + std::min<size_t>(optionAt + 2, rest.size()));

    bool updlock = false;
    const qsizetype lockedBefore = m_lockRefs.size();
    dropHints(rest, &updlock);
    const QList<Node> lockRefs = m_lockRefs.mid(lockedBefore);
    Nodes items = selectList(std::move(list));
    Nodes order;
    const int ob = find(rest, "ORDER");
    if (ob >= 0) {
        order.assign(rest.begin() + ob, rest.end());
        rest.erase(rest.begin() + ob, rest.end());
    }
    // SELECT ... INTO #T FROM: a temporary table.
    if (!rest.empty() && rest.front().is("INTO")) {
        if (rest.size() < 2)
            fail(QStringLiteral("SELECT INTO sin tabla"));
        if (isTemp(rest[1]))
            rest.insert(rest.begin() + 1, word(QStringLiteral("TEMP")));
    }
    expr(rest);
    if (xmlPath) {
        // (SELECT a + b FROM t ORDER BY c FOR XML PATH('')) -> string_agg in the same order.
        Nodes agg;
        agg.insert(agg.end(), items.begin(), items.end());
        agg.push_back(opn(QStringLiteral(",")));
        agg.push_back(str(QString()));
        if (!order.empty()) {
            orderBy(order);
            agg.insert(agg.end(), order.begin(), order.end());
        }
        Nodes out = head;
        out.push_back(word(QStringLiteral("string_agg")));
        out.push_back(group(std::move(agg)));
        out.insert(out.end(), rest.begin(), rest.end());
        out.insert(out.end(), limit.begin(), limit.end());
        return out;
    }
    if (!order.empty())
        orderBy(order);
    Nodes out = head;
    out.insert(out.end(), items.begin(), items.end());
    out.insert(out.end(), rest.begin(), rest.end());
    out.insert(out.end(), order.begin(), order.end());
    out.insert(out.end(), limit.begin(), limit.end());
    if (updlock && topLevel && find(out, "GROUP") < 0 && find(head, "DISTINCT") < 0 && !hasAggregate(items)) {
        // Only the hinted tables: PostgreSQL refuses to lock the nullable side of an outer join.
        *lock = {word(QStringLiteral("FOR")), word(QStringLiteral("UPDATE")), word(QStringLiteral("OF"))};
        for (qsizetype r = 0; r < lockRefs.size(); ++r) {
            if (r)
                lock->push_back(opn(QStringLiteral(",")));
            lock->push_back(lockRefs[r]);
        }
    }
    return out;
}

bool TranslatorEngine::hasAggregate(const Nodes &items)
{
    static const char *const aggs[] = {"COUNT", "SUM", "MAX", "MIN", "AVG", "string_agg"};
    for (size_t i = 0; i + 1 < items.size(); ++i)
        for (const char *a : aggs)
            if (items[i].is(a) && items[i + 1].k == K::Group)
                return true;
    return false;
}

// Select list: `Alias = expr` -> `expr AS Alias`; `@v = expr` assigns a variable.
Nodes TranslatorEngine::selectList(Nodes list)
{
    std::vector<Nodes> items = splitComma(list);
    Nodes out;
    for (size_t n = 0; n < items.size(); ++n) {
        Nodes &it = items[n];
        if (n > 0)
            out.push_back(opn(QStringLiteral(",")));
        if (it.size() >= 3 && (isNameName(it[0]) || it[0].k == K::String) && it[1].op("=")) {
            Node alias = it[0];
            if (alias.k == K::String || alias.k == K::Word)
                alias = Node {K::Quoted, alias.text, {}};
            Nodes value(it.begin() + 2, it.end());
            expr(value);
            out.insert(out.end(), value.begin(), value.end());
            out.push_back(word(QStringLiteral("AS")));
            out.push_back(alias);
            continue;
        }
        if (it.size() >= 3 && it[0].k == K::Var && !it[0].text.startsWith(QLatin1String("@@")) && it[1].op("=")) {
            const QString name = varName(it[0].text);
            if (!m_vars.contains(name))
                fail(QStringLiteral("la variable %1 sin DECLARE").arg(it[0].text));
            Nodes value(it.begin() + 2, it.end());
            expr(value);
            out.push_back(raw(QStringLiteral("set_config('talvo.v_%1', COALESCE(CAST(").arg(name)));
            out.insert(out.end(), value.begin(), value.end());
            out.push_back(raw(QStringLiteral("AS text), ''), false)")));
            continue;
        }
        expr(it);
        out.insert(out.end(), it.begin(), it.end());
    }
    return out;
}

// ORDER BY items: NULLs first ascending and last descending, as SQL Server sorts.
void TranslatorEngine::orderBy(Nodes &order)
{
    // order = ORDER BY item, item ...
    Nodes head(order.begin(), order.begin() + std::min<size_t>(2, order.size()));
    Nodes body(order.begin() + head.size(), order.end());
    expr(body);
    Nodes out = head;
    std::vector<Nodes> items = splitComma(body);
    for (size_t n = 0; n < items.size(); ++n) {
        Nodes &it = items[n];
        if (n > 0)
            out.push_back(opn(QStringLiteral(",")));
        const bool hasNulls = std::any_of(it.begin(), it.end(), [](const Node &x) { return x.is("NULLS"); });
        const bool desc = !it.empty() && it.back().is("DESC");
        out.insert(out.end(), it.begin(), it.end());
        if (!hasNulls) {
            out.push_back(word(QStringLiteral("NULLS")));
            out.push_back(word(desc ? QStringLiteral("LAST") : QStringLiteral("FIRST")));
        }
    }
    order = std::move(out);
}

// Table hints: WITH (NOLOCK), (NOLOCK), WITH (NOEXPAND), (UPDLOCK) ... are dropped;
// UPDLOCK is reported so that the select can lock its rows.
bool TranslatorEngine::isHintGroup(const Node &g, bool *updlock)
{
    if (g.k != K::Group || g.kids.empty())
        return false;
    static const char *const hints[] = {"NOLOCK", "NOEXPAND", "UPDLOCK", "ROWLOCK", "HOLDLOCK", "READPAST", "TABLOCK",
        "TABLOCKX", "XLOCK", "PAGLOCK", "READUNCOMMITTED", "READCOMMITTED", "REPEATABLEREAD", "SERIALIZABLE", "NOWAIT"};
    bool lock = false;
    for (const Node &k : g.kids) {
        if (k.op(","))
            continue;
        bool known = false;
        for (const char *h : hints)
            if (k.is(h))
                known = true;
        if (!known)
            return false;
        if (k.is("UPDLOCK") || k.is("XLOCK") || k.is("HOLDLOCK"))
            lock = true;
    }
    if (lock && updlock)
        *updlock = true;
    return true;
}

void TranslatorEngine::dropHints(Nodes &s, bool *updlock)
{
    Nodes out;
    for (size_t i = 0; i < s.size(); ++i) {
        bool lock = false;
        if (s[i].is("WITH") && i + 1 < s.size() && isHintGroup(s[i + 1], &lock)) {
            ++i;
        } else if (s[i].k == K::Group && i > 0 && (isNameName(s[i - 1])) && isHintGroup(s[i], &lock)) {
        } else {
            out.push_back(std::move(s[i]));
            continue;
        }
        if (lock) {
            *updlock = true;
            lockTable(out);
        }
    }
    s = std::move(out);
}

// Readers that take update locks on a table (the "next number" pattern:
// SELECT MAX(..) FROM t WITH (UPDLOCK)) wait for each other until the
// transaction ends, as SQL Server's update locks make them. The lock is
// taken by a statement of its own, so the reading statement's snapshot
// comes after the wait.
void TranslatorEngine::lockTable(const Nodes &before)
{
    // before ends with: table [AS] [alias]
    size_t n = before.size();
    if (n == 0 || !isNameName(before[n - 1]))
        return;
    const Node *table = &before[n - 1];
    if (n >= 2 && before[n - 2].is("AS") && n >= 3)
        table = &before[n - 3];
    else if (n >= 2 && isNameName(before[n - 2]) && !before[n - 2].is("FROM") && !before[n - 2].is("JOIN")
        && !before[n - 2].is("UPDATE") && !before[n - 2].is("INTO"))
        table = &before[n - 2];
    const QString sql = QStringLiteral("SELECT pg_advisory_xact_lock(hashtext(%1))")
                            .arg(quotedString(QStringLiteral("talvo.updlock.") + objectName(*table)));
    if (!m_prelude.contains(sql))
        m_prelude << sql;
    m_lockRefs << before[n - 1];
}

} // namespace talvo::sql::tsql
