/*
 * Translates whole SELECT statements and removes SQL Server's table hints. select peels off a WITH
 * prefix, splits the rest at UNION, EXCEPT and INTERSECT, has selectBranch translate the branches,
 * and puts the pieces back together with the final ORDER BY and row lock last. selectBranch cuts a
 * branch into head, list and remaining clauses, and the order of its steps matters because hints
 * must be read before expr drops them. Update-lock hints also leave state in the engine:
 * statements in m_prelude and the locked table names in m_lockRefs.
 */
#include "platform/sql/TranslatorEngine.h"

#include "platform/sql/SqlLiteral.h"

namespace talvo::sql::tsql {

// ------------------------------------------------ SELECT
Nodes TranslatorEngine::select(Nodes s, bool topLevel)
{
    Nodes prefix;
    size_t i = 0;
    // The bodies of the common table expressions sit in groups, so the first SELECT at this level,
    // unless a comma precedes it, starts the main query. expr then translates the prefix and sends
    // each body back through select.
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
        prefix = take(s, 0, size_t(sel));
        expr(prefix);
        i = size_t(sel);
    }
    // Split into branches of UNION / EXCEPT / INTERSECT.
    std::vector<Nodes> branches;
    // ops[k] stands between branches[k] and branches[k + 1], with ALL kept in the same entry, so
    // there is one operator fewer than branches.
    std::vector<Nodes> ops;
    size_t branchStart = i;
    for (; i < s.size(); ++i) {
        if (s[i].is("UNION") || s[i].is("EXCEPT") || s[i].is("INTERSECT")) {
            branches.push_back(take(s, branchStart, i));
            Nodes o;
            o.push_back(std::move(s[i]));
            if (i + 1 < s.size() && s[i + 1].is("ALL"))
                o.push_back(std::move(s[++i]));
            ops.push_back(std::move(o));
            branchStart = i + 1;
        }
    }
    // branchStart is still 0 when there was neither a WITH prefix nor a set operator, and the
    // whole list can be moved.
    if (branchStart == 0)
        branches.push_back(std::move(s)); // the common case: no copy
    else
        branches.push_back(take(s, branchStart, s.size()));
    Nodes().swap(s);
    // ORDER BY after the last branch orders the whole result.
    Nodes order;
    Nodes lock;
    if (branches.size() > 1) {
        Nodes &last = branches.back();
        // Cut off before selectBranch runs, or it would be treated as the order of the last branch
        // alone. A single branch keeps its ORDER BY, which selectBranch handles together with TOP.
        const int ob = find(last, "ORDER");
        if (ob >= 0) {
            order = take(last, size_t(ob), last.size());
            last.erase(last.begin() + ob, last.end());
            orderBy(order);
        }
    }
    Nodes out = std::move(prefix);
    for (size_t b = 0; b < branches.size(); ++b) {
        if (b > 0)
            append(out, std::move(ops[b - 1]));
        // PostgreSQL applies a bare LIMIT to the whole union. SELECT TOP 1 a FROM t UNION SELECT b
        // FROM u therefore becomes (SELECT a FROM t LIMIT 1) UNION SELECT b FROM u.
        bool limited = false;
        Nodes one = selectBranch(std::move(branches[b]), topLevel, &limited, &lock);
        if (limited && branches.size() > 1)
            out.push_back(group(std::move(one)));
        else
            append(out, std::move(one));
    }
    // The order of a union comes first and the locking clause closes the statement, after any
    // ORDER BY or LIMIT already inside a branch.
    append(out, std::move(order));
    append(out, std::move(lock));
    return out;
}

Nodes TranslatorEngine::selectBranch(Nodes s, bool topLevel, bool *limited, Nodes *lock)
{
    if (s.empty())
        fail(QStringLiteral("un SELECT vacío"));
    if (s.front().k == K::Group) // (SELECT ...) UNION (SELECT ...)
    {
        Node &g = s.front();
        g.kids() = select(std::move(g.kids()), false);
        return s;
    }
    if (!s.front().is("SELECT"))
        fail(QStringLiteral("un SELECT mal formado"));
    Nodes head;
    head.push_back(std::move(s.front()));
    size_t i = 1;
    // Read before the word is moved into head; it is needed again when deciding on FOR UPDATE.
    const bool distinct = i < s.size() && s[i].is("DISTINCT");
    if (i < s.size() && (s[i].is("DISTINCT") || s[i].is("ALL")))
        head.push_back(std::move(s[i++]));
    Nodes limit;
    // TOP stands near the start but LIMIT belongs at the end, so it waits in limit. TOP 5 gives
    // LIMIT 5, and for TOP (@n) the contents of the group are translated. PERCENT and WITH TIES
    // are refused because a plain LIMIT cannot express them.
    if (i < s.size() && s[i].is("TOP")) {
        ++i;
        if (i >= s.size())
            fail(QStringLiteral("TOP sin número"));
        Node n = std::move(s[i++]);
        if (n.k == K::Group)
            expr(n.kids());
        limit.push_back(word(QStringLiteral("LIMIT")));
        limit.push_back(std::move(n));
        if (i < s.size() && (s[i].is("PERCENT") || (s[i].is("WITH") && i + 1 < s.size() && s[i + 1].is("TIES"))))
            fail(QStringLiteral("TOP %1").arg(s[i].text().toUpper()));
        *limited = true;
    }
    // Clause boundaries at this level.
    size_t listEnd = i;
    // Clause words inside sub-selects are hidden in groups, so the first one met here ends the
    // select list.
    while (listEnd < s.size() && !isClauseWord(s[listEnd]))
        ++listEnd;
    Nodes list = take(s, i, listEnd);
    Nodes rest = take(s, listEnd, s.size());
    Nodes().swap(s);

    // FOR XML PATH('') turns the select into a string aggregate.
    const int forAt = find(rest, "FOR");
    bool xmlPath = false;
    if (forAt >= 0) {
        // The length test comes first, so the tail[1] to tail[3] accesses stay inside rest.
        // Exactly FOR XML PATH('') at the very end is accepted; any other FOR clause is refused.
        const Node *tail = &rest[size_t(forAt)];
        if (!(rest.size() - size_t(forAt) == 4 && tail[1].is("XML") && tail[2].is("PATH") && tail[3].k == K::Group
                && tail[3].kids().size() == 1 && tail[3].kids()[0].k == K::String
                && tail[3].kids()[0].text().isEmpty()))
            fail(QStringLiteral("FOR XML distinto de FOR XML PATH('')"));
        rest.erase(rest.begin() + forAt, rest.end());
        xmlPath = true;
    }
    // Drops OPTION and the group after it; the min keeps the range inside rest when nothing
    // follows.
    const int optionAt = find(rest, "OPTION");
    if (optionAt >= 0)
        rest.erase(rest.begin() + optionAt, rest.begin() + std::min<size_t>(optionAt + 2, rest.size()));

    bool updlock = false;
    // m_lockRefs collects names across branches, so the size before the call marks where this
    // branch begins. This must precede expr(rest), which would drop the same hints and discard the
    // flag. Hints inside derived tables are found later and stay out of lockRefs.
    const qsizetype lockedBefore = m_lockRefs.size();
    dropHints(rest, &updlock);
    const QList<Node> lockRefs = m_lockRefs.mid(lockedBefore);
    Nodes items = selectList(std::move(list));
    Nodes order;
    const int ob = find(rest, "ORDER");
    if (ob >= 0) {
        order = take(rest, size_t(ob), rest.size());
        rest.erase(rest.begin() + ob, rest.end());
    }
    // SELECT ... INTO #T FROM: a temporary table.
    if (!rest.empty() && rest.front().is("INTO")) {
        if (rest.size() < 2)
            fail(QStringLiteral("SELECT INTO sin tabla"));
        // Gives SELECT ... INTO TEMP name, so the new table belongs to the session.
        if (isTemp(rest[1]))
            rest.insert(rest.begin() + 1, word(QStringLiteral("TEMP")));
    }
    expr(rest);
    if (xmlPath) {
        // (SELECT a + b FROM t ORDER BY c FOR XML PATH('')) -> string_agg in the same order.
        Nodes agg = std::move(items);
        // The ORDER BY moves inside string_agg because it decides the order of concatenation, not
        // of rows. SELECT ',' + a FROM t ORDER BY c FOR XML PATH('') over the values x and y
        // yields ',x,y'. This path returns without a row lock.
        agg.push_back(opn(QStringLiteral(",")));
        agg.push_back(str(QString()));
        if (!order.empty()) {
            orderBy(order);
            append(agg, std::move(order));
        }
        Nodes out = std::move(head);
        out.push_back(word(QStringLiteral("string_agg")));
        out.push_back(group(std::move(agg)));
        append(out, std::move(rest));
        append(out, std::move(limit));
        return out;
    }
    if (!order.empty())
        orderBy(order);
    // PostgreSQL refuses FOR UPDATE together with DISTINCT, GROUP BY or aggregates. In those cases
    // the advisory lock that lockTable put in the prelude is what makes readers wait.
    const bool lockRows = updlock && topLevel && !distinct && find(rest, "GROUP") < 0 && !hasAggregate(items);
    Nodes out = std::move(head);
    append(out, std::move(items));
    append(out, std::move(rest));
    append(out, std::move(order));
    append(out, std::move(limit));
    if (lockRows) {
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
    // The name counts only when a group follows, so a column called min is not taken for an
    // aggregate. It looks at the translated list, hence string_agg among the names.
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
    // Split first, because both the alias and the assignment forms are recognised by the first two
    // nodes of an item.
    std::vector<Nodes> items = splitComma(std::move(list));
    Nodes out;
    for (size_t n = 0; n < items.size(); ++n) {
        Nodes &it = items[n];
        if (n > 0)
            out.push_back(opn(QStringLiteral(",")));
        // Total = a + b becomes a + b AS "Total". A bare word or string turns into a Quoted node,
        // since PostgreSQL folds unquoted names to lower case.
        if (it.size() >= 3 && (isNameName(it[0]) || it[0].k == K::String) && it[1].op("=")) {
            Node alias = std::move(it[0]);
            if (alias.k == K::String || alias.k == K::Word)
                alias = Node(K::Quoted, alias.text());
            Nodes value = take(it, 2, it.size());
            expr(value);
            append(out, std::move(value));
            out.push_back(word(QStringLiteral("AS")));
            out.push_back(std::move(alias));
            continue;
        }
        // Globals beginning with @@ cannot be assigned, so they fall through to expr.
        if (it.size() >= 3 && it[0].k == K::Var && !it[0].text().startsWith(QLatin1String("@@")) && it[1].op("=")) {
            const QString name = varName(it[0].text());
            if (!m_vars.contains(name))
                fail(QStringLiteral("la variable %1 sin DECLARE").arg(it[0].text()));
            Nodes value = take(it, 2, it.size());
            expr(value);
            // The counterpart of variable(): the value is stored as text, with NULL written as ''
            // for its NULLIF to turn back. false keeps the setting for the session, not just the
            // transaction. The parentheses opened in this fragment are closed by the one after the
            // value, so the two must be changed together.
            out.push_back(raw(QStringLiteral("set_config('talvo.v_%1', COALESCE(CAST(").arg(name)));
            append(out, std::move(value));
            out.push_back(raw(QStringLiteral("AS text), ''), false)")));
            continue;
        }
        expr(it);
        append(out, std::move(it));
    }
    return out;
}

// ORDER BY items: NULLs first ascending and last descending, as SQL Server sorts.
void TranslatorEngine::orderBy(Nodes &order)
{
    // order = ORDER BY item, item ...
    const size_t headSize = std::min<size_t>(2, order.size());
    Nodes body = take(order, headSize, order.size());
    order.resize(headSize);
    expr(body);
    Nodes out = std::move(order);
    std::vector<Nodes> items = splitComma(std::move(body));
    for (size_t n = 0; n < items.size(); ++n) {
        Nodes &it = items[n];
        if (n > 0)
            out.push_back(opn(QStringLiteral(",")));
        // Both tests come before the append, which moves the item's nodes away. An item that
        // already names NULLS keeps its own placement.
        const bool hasNulls = std::any_of(it.begin(), it.end(), [](const Node &x) { return x.is("NULLS"); });
        const bool desc = !it.empty() && it.back().is("DESC");
        append(out, std::move(it));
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
    // Every node except commas must be a known hint, so a column list such as (Id, Nombre) is left
    // alone. XLOCK and HOLDLOCK count as update locks too. *updlock is set just for a group
    // accepted as a whole, and is not reset, so the caller initialises it.
    if (g.k != K::Group || g.kids().empty())
        return false;
    static const char *const hints[] = {"NOLOCK", "NOEXPAND", "UPDLOCK", "ROWLOCK", "HOLDLOCK", "READPAST", "TABLOCK",
        "TABLOCKX", "XLOCK", "PAGLOCK", "READUNCOMMITTED", "READCOMMITTED", "REPEATABLEREAD", "SERIALIZABLE", "NOWAIT"};
    bool lock = false;
    for (const Node &k : g.kids()) {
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

// Hints are only dropped, so the list is compacted in place.
void TranslatorEngine::dropHints(Nodes &s, bool *updlock)
{
    // s[0, kept) is the finished output and i reads ahead of it.
    size_t kept = 0;
    bool prevIsName = false;
    for (size_t i = 0; i < s.size(); ++i) {
        bool lock = false;
        const bool isName = isNameName(s[i]);
        // The WITH form is accepted anywhere, while a bare group counts as hints only right after
        // a name, as in FROM t (NOLOCK).
        if (s[i].is("WITH") && i + 1 < s.size() && isHintGroup(s[i + 1], &lock)) {
            ++i;
        } else if (s[i].k == K::Group && prevIsName && isHintGroup(s[i], &lock)) {
        } else {
            if (kept != i)
                s[kept] = std::move(s[i]);
            ++kept;
            prevIsName = isName;
            continue;
        }
        prevIsName = false;
        // updlock must not be null here. lockTable gets the compacted part, from which the hint is
        // already gone, so it ends with the table and its alias.
        if (lock) {
            *updlock = true;
            lockTable(s, kept);
        }
    }
    s.resize(kept);
}

// Readers that take update locks on a table (the "next number" pattern:
// SELECT MAX(..) FROM t WITH (UPDLOCK)) wait for each other until the
// transaction ends, as SQL Server's update locks make them. The lock is
// taken by a statement of its own, so the reading statement's snapshot
// comes after the wait.
void TranslatorEngine::lockTable(const Nodes &before, size_t n)
{
    // before[0, n) ends with: table [AS] [alias]
    if (n == 0 || !isNameName(before[n - 1]))
        return;
    // With FROM t the last name is the table. In FROM t AS x it is two nodes back, and in FROM t x
    // one node back; the excluded words show that the name before is a keyword and there is no
    // alias. For dbo.t the node before is a dot, so t is kept.
    const Node *table = &before[n - 1];
    if (n >= 2 && before[n - 2].is("AS") && n >= 3)
        table = &before[n - 3];
    else if (n >= 2 && isNameName(before[n - 2]) && !before[n - 2].is("FROM") && !before[n - 2].is("JOIN")
        && !before[n - 2].is("UPDATE") && !before[n - 2].is("INTO"))
        table = &before[n - 2];
    // The lock key is a hash of the table's name. Two names with the same hash would merely wait
    // for each other.
    const QString sql = QStringLiteral("SELECT pg_advisory_xact_lock(hashtext(%1))")
                            .arg(quotedString(QStringLiteral("talvo.updlock.") + objectName(*table)));
    // A table hinted several times needs one lock statement; the set filters repeats and m_prelude
    // keeps the order of first appearance.
    if (!m_preludeSet.contains(sql)) {
        m_preludeSet.insert(sql);
        m_prelude << sql;
    }
    // This is the alias when there is one, which is the name FOR UPDATE OF requires. It is added
    // even when the lock statement was a repeat, so a self-join lists both aliases.
    m_lockRefs << before[n - 1];
}

} // namespace talvo::sql::tsql
