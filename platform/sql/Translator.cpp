#include "platform/sql/Translator.h"

#include <functional>
#include <optional>
#include <vector>

#include <QHash>
#include <QReadWriteLock>

#include "platform/sql/SqlLiteral.h"
#include "platform/sql/TsqlLexer.h"

// The program writes SQL Server's dialect; this turns one statement text (or
// a small batch) into PostgreSQL. The text is tokenized (literals, comments,
// quoted and bracketed names stay intact), parentheses become nested groups,
// the batch is split into statements and each statement is rewritten clause
// by clause. What cannot be translated raises TranslationError.

namespace talvo::sql {

namespace {

using namespace tsql;

// ---------------------------------------------------------------- translator

class Translator {
public:
    explicit Translator(const QString &text)
        : m_text(text)
    {
    }

    Translation run()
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

private:
    [[noreturn]] void fail(const QString &what) const { throw TranslationError(what, m_text); }

    // ------------------------------------------------ splitting a batch

    static bool startsStatement(const Node &n)
    {
        static const char *const words[] = {"SELECT", "INSERT", "UPDATE", "DELETE", "CREATE", "DROP", "IF", "SET",
            "DECLARE", "EXEC", "EXECUTE", "TRUNCATE", "ALTER", "BEGIN", "COMMIT", "ROLLBACK", "WITH", "PRINT"};
        for (const char *w : words)
            if (n.is(w))
                return true;
        return false;
    }

    std::vector<Nodes> split(Nodes &all)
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
    static bool continues(const Nodes &cur, const Node &n, const Node *prev)
    {
        const Node &first = cur.front();
        if (first.is("IF")) {
            // The condition, then one statement or a BEGIN ... END block.
            const bool hasBody
                = std::any_of(cur.begin() + 1, cur.end(), [](const Node &x) { return startsStatement(x); });
            if (!hasBody)
                return true;
            if (cur.size() > 1 && std::any_of(cur.begin() + 1, cur.end(), [](const Node &x) { return x.is("BEGIN"); }))
                return !cur.back().is("END");
            const auto body
                = std::find_if(cur.begin() + 1, cur.end(), [](const Node &x) { return startsStatement(x); });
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

    Nodes statement(Nodes s)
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
    static int find(const Nodes &s, const char *w, size_t from = 0)
    {
        for (size_t i = from; i < s.size(); ++i)
            if (s[i].is(w))
                return int(i);
        return -1;
    }

    static bool isClauseWord(const Node &n)
    {
        static const char *const words[]
            = {"FROM", "WHERE", "GROUP", "HAVING", "ORDER", "UNION", "EXCEPT", "INTERSECT", "FOR", "OPTION", "INTO"};
        for (const char *w : words)
            if (n.is(w))
                return true;
        return false;
    }

    // ------------------------------------------------ SELECT

    Nodes select(Nodes s, bool topLevel)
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

    Nodes selectBranch(Nodes s, bool topLevel, bool *limited, Nodes *lock)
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

    static bool hasAggregate(const Nodes &items)
    {
        static const char *const aggs[] = {"COUNT", "SUM", "MAX", "MIN", "AVG", "string_agg"};
        for (size_t i = 0; i + 1 < items.size(); ++i)
            for (const char *a : aggs)
                if (items[i].is(a) && items[i + 1].k == K::Group)
                    return true;
        return false;
    }

    // Select list: `Alias = expr` -> `expr AS Alias`; `@v = expr` assigns a variable.
    Nodes selectList(Nodes list)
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

    static std::vector<Nodes> splitComma(const Nodes &list)
    {
        std::vector<Nodes> items(1);
        for (const Node &x : list) {
            if (x.op(","))
                items.emplace_back();
            else
                items.back().push_back(x);
        }
        return items;
    }

    // ORDER BY items: NULLs first ascending and last descending, as SQL Server sorts.
    void orderBy(Nodes &order)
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
    static bool isHintGroup(const Node &g, bool *updlock)
    {
        if (g.k != K::Group || g.kids.empty())
            return false;
        static const char *const hints[]
            = {"NOLOCK", "NOEXPAND", "UPDLOCK", "ROWLOCK", "HOLDLOCK", "READPAST", "TABLOCK", "TABLOCKX", "XLOCK",
                "PAGLOCK", "READUNCOMMITTED", "READCOMMITTED", "REPEATABLEREAD", "SERIALIZABLE", "NOWAIT"};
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

    void dropHints(Nodes &s, bool *updlock)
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
    void lockTable(const Nodes &before)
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

    static bool isTemp(const Node &n) { return n.k == K::Word && n.text.startsWith(u'#'); }

    // ------------------------------------------------ expressions

    // Rewrites an expression list in place: names, functions, parameters,
    // variables, LIKE, blank comparisons, hints, sub-selects.
    void expr(Nodes &s)
    {
        bool updlock = false;
        dropHints(s, &updlock);
        Nodes out;
        out.reserve(s.size());
        for (size_t i = 0; i < s.size(); ++i) {
            Node &n = s[i];
            // dbo. / database.dbo. prefixes
            if (isNameName(n) && i + 1 < s.size() && s[i + 1].op(".")) {
                if (n.text.compare(QLatin1String("dbo"), Qt::CaseInsensitive) == 0) {
                    ++i;
                    continue;
                }
                if (i + 3 < s.size() && isNameName(s[i + 2]) && s[i + 3].op(".")
                    && s[i + 2].text.compare(QLatin1String("dbo"), Qt::CaseInsensitive) == 0) {
                    i += 3;
                    continue;
                }
            }
            if (n.is("COLLATE") && i + 1 < s.size()) {
                ++i; // the database's own collation applies
                continue;
            }
            if (n.k == K::Group) {
                if (!n.kids.empty() && (n.kids.front().is("SELECT") || n.kids.front().is("WITH")))
                    n.kids = select(std::move(n.kids), false);
                else
                    groupExpr(n.kids);
                out.push_back(std::move(n));
                continue;
            }
            if (n.k == K::Param && i + 1 < s.size() && s[i + 1].is("IS")) {
                // ":P IS NULL" gives PostgreSQL no type for the marker.
                out.push_back(word(QStringLiteral("CAST")));
                out.push_back(group({n, word(QStringLiteral("AS")), word(QStringLiteral("text"))}));
                continue;
            }
            if (n.k == K::Var) {
                out.push_back(variable(n.text));
                continue;
            }
            if (n.k == K::Word && i + 1 < s.size() && s[i + 1].k == K::Group && !isKeywordBeforeGroup(n)) {
                Nodes call = function(n, s[i + 1]);
                ++i;
                out.insert(out.end(), call.begin(), call.end());
                continue;
            }
            if (n.is("LIKE")) {
                likeAt(out, s, i);
                continue;
            }
            if (isComparison(n) && !out.empty() && out.back().k == K::String && i + 1 < s.size()
                && s[i + 1].k == K::String && !(i + 2 < s.size() && s[i + 2].op("+"))
                && !(out.size() > 1 && out[out.size() - 2].op("+"))) {
                // Two literals compare as the database's text columns do.
                out.push_back(raw(QStringLiteral("COLLATE es_ci")));
                out.push_back(n);
                continue;
            }
            if ((n.op("=") || n.op("<>") || n.op("!=")) && i + 1 < s.size() && s[i + 1].k == K::String
                && s[i + 1].text.trimmed().isEmpty() && !(i + 2 < s.size() && (s[i + 2].op("+")))) {
                // Blank-only values equal '' as SQL Server's padding makes them.
                Nodes left = takeOperandBack(out);
                if (!left.empty()) {
                    out.push_back(word(QStringLiteral("rtrim")));
                    out.push_back(group(std::move(left)));
                }
                out.push_back(n);
                continue;
            }
            out.push_back(std::move(n));
        }
        s = std::move(out);
    }

    // Contents of a parenthesised group that is not a sub-select (argument
    // lists, OVER clauses, IN lists, conditions).
    void groupExpr(Nodes &kids)
    {
        const int ob = find(kids, "ORDER");
        if (ob >= 0 && ob + 1 < int(kids.size()) && kids[ob + 1].is("BY")) {
            Nodes head(kids.begin(), kids.begin() + ob);
            Nodes order(kids.begin() + ob, kids.end());
            expr(head);
            orderBy(order);
            head.insert(head.end(), order.begin(), order.end());
            kids = std::move(head);
            return;
        }
        expr(kids);
    }

    static bool isComparison(const Node &n)
    {
        return n.op("=") || n.op("<>") || n.op("!=") || n.op("<") || n.op(">") || n.op("<=") || n.op(">=");
    }

    static bool isKeywordBeforeGroup(const Node &n)
    {
        static const char *const words[] = {"IN", "AS", "ON", "AND", "OR", "NOT", "EXISTS", "FROM", "JOIN", "WHERE",
            "SELECT", "VALUES", "INTO", "THEN", "ELSE", "WHEN", "BY", "HAVING", "ALL", "ANY", "SOME", "IS", "CASE",
            "END", "OVER", "UNION", "SET", "TOP", "DISTINCT", "RETURN", "BETWEEN", "LIKE", "USING", "TABLE", "WITH",
            "EXEC", "EXECUTE", "FILTER", "GROUP", "ORDER", "NULL"};
        for (const char *w : words)
            if (n.is(w))
                return true;
        return false;
    }

    // The operand just written before an operator (arithmetic binds tighter).
    static Nodes takeOperandBack(Nodes &out)
    {
        size_t start = out.size();
        auto primaryStart = [&](size_t end) -> size_t {
            // end is one past the primary
            if (end == 0)
                return end;
            size_t b = end - 1;
            if (out[b].k == K::Group && b > 0 && out[b - 1].k == K::Word && !isKeywordBeforeGroup(out[b - 1]))
                --b; // function call
            while (b >= 2 && out[b - 1].op(".") && isNameName(out[b - 2]))
                b -= 2; // qualified name
            if (out[b].k == K::Op)
                return end;
            if (isKeywordBeforeGroup(out[b]) || out[b].is("WHERE"))
                return end;
            return b;
        };
        size_t b = primaryStart(start);
        if (b == start)
            return {};
        start = b;
        while (start >= 2
            && (out[start - 1].op("+") || out[start - 1].op("-") || out[start - 1].op("*") || out[start - 1].op("/")
                || out[start - 1].op("||"))) {
            const size_t p = primaryStart(start - 1);
            if (p == start - 1)
                break;
            start = p;
        }
        Nodes operand(out.begin() + start, out.end());
        out.erase(out.begin() + start, out.end());
        return operand;
    }

    // The operand that starts at s[i] (already rewritten node by node).
    Nodes takeOperandForward(Nodes &s, size_t &i)
    {
        Nodes operand;
        auto primary = [&]() -> bool {
            if (i >= s.size())
                return false;
            if (s[i].op("-") || s[i].op("+")) {
                operand.push_back(s[i++]);
            }
            if (i >= s.size())
                return false;
            Nodes one {s[i]};
            const size_t first = i;
            ++i;
            if (s[first].k == K::Word && i < s.size() && s[i].k == K::Group && !isKeywordBeforeGroup(s[first])) {
                one.push_back(s[i++]);
            } else {
                while (i + 1 < s.size() && s[i].op(".") && isNameName(s[i + 1])) {
                    one.push_back(s[i]);
                    one.push_back(s[i + 1]);
                    i += 2;
                }
            }
            expr(one);
            operand.insert(operand.end(), one.begin(), one.end());
            return true;
        };
        if (!primary())
            return {};
        while (i < s.size() && (s[i].op("+") || s[i].op("||"))) {
            operand.push_back(s[i++]);
            if (!primary())
                break;
        }
        return operand;
    }

    // a [NOT] LIKE b [ESCAPE c]: case-insensitive, accent-sensitive and with
    // SQL Server's [..] classes, under the database's nondeterministic
    // collation (which PostgreSQL's own LIKE refuses).
    void likeAt(Nodes &out, Nodes &s, size_t &i)
    {
        bool negated = false;
        if (!out.empty() && out.back().is("NOT")) {
            negated = true;
            out.pop_back();
        }
        Nodes left = takeOperandBack(out);
        if (left.empty())
            fail(QStringLiteral("LIKE sin operando"));
        ++i;
        Nodes right = takeOperandForward(s, i);
        if (right.empty())
            fail(QStringLiteral("LIKE sin patrón"));
        QString escape;
        if (i < s.size() && s[i].is("ESCAPE")) {
            if (i + 1 >= s.size() || s[i + 1].k != K::String || s[i + 1].text.size() != 1)
                fail(QStringLiteral("LIKE ... ESCAPE"));
            escape = s[i + 1].text;
            i += 2;
        }
        --i; // the loop steps past the last node taken
        Nodes cond;
        if (negated)
            cond.push_back(word(QStringLiteral("NOT")));
        if (right.size() == 1 && right[0].k == K::String) {
            Nodes folded {word(QStringLiteral("talvo_fold")), group(castText(std::move(left))),
                raw(QStringLiteral("COLLATE \"C\""))};
            const QString p = right[0].text.toLower();
            cond.insert(cond.end(), folded.begin(), folded.end());
            if (p.contains(u'[')) {
                cond.push_back(opn(QStringLiteral("~")));
                cond.push_back(str(likeToRegex(p, escape)));
            } else {
                cond.push_back(word(QStringLiteral("LIKE")));
                cond.push_back(str(likeToPg(p, escape)));
            }
        } else {
            Nodes args = castText(std::move(left));
            args.push_back(opn(QStringLiteral(",")));
            Nodes r = castText(std::move(right));
            args.insert(args.end(), r.begin(), r.end());
            args.push_back(opn(QStringLiteral(",")));
            args.push_back(str(escape));
            cond.push_back(word(QStringLiteral("talvo_like")));
            cond.push_back(group(std::move(args)));
        }
        out.push_back(group(std::move(cond)));
    }

    static Nodes castText(Nodes operand)
    {
        Nodes inner = std::move(operand);
        inner.push_back(word(QStringLiteral("AS")));
        inner.push_back(word(QStringLiteral("text")));
        return {word(QStringLiteral("CAST")), group(std::move(inner))};
    }

    // A SQL Server pattern without classes as a PostgreSQL LIKE pattern with
    // backslash as escape.
    QString likeToPg(const QString &p, const QString &escape) const
    {
        QString r;
        for (int k = 0; k < p.size(); ++k) {
            const QChar c = p[k];
            if (!escape.isEmpty() && c == escape[0] && k + 1 < p.size()) {
                r += u'\\';
                r += p[++k];
            } else if (c == u'\\') {
                r += QStringLiteral("\\\\");
            } else {
                r += c;
            }
        }
        return r;
    }

    QString likeToRegex(const QString &p, const QString &escape) const
    {
        QString r = QStringLiteral("^");
        for (int k = 0; k < p.size(); ++k) {
            const QChar c = p[k];
            if (!escape.isEmpty() && c == escape[0] && k + 1 < p.size()) {
                r += u'\\';
                r += p[++k];
            } else if (c == u'%') {
                r += QStringLiteral(".*");
            } else if (c == u'_') {
                r += u'.';
            } else if (c == u'[') {
                const int end = p.indexOf(u']', k + 1);
                if (end < 0)
                    fail(QStringLiteral("un patrón LIKE con '[' sin cerrar"));
                QString cls = p.mid(k + 1, end - k - 1);
                r += u'[';
                for (int j = 0; j < cls.size(); ++j) {
                    if (cls[j] == u'\\')
                        r += QStringLiteral("\\\\");
                    else
                        r += cls[j];
                }
                r += u']';
                k = end;
            } else if (QStringLiteral("\\.^$|()*+?{}]").contains(c)) {
                r += u'\\';
                r += c;
            } else {
                r += c;
            }
        }
        return r + u'$';
    }

    Node variable(const QString &name)
    {
        const QString lower = name.toLower();
        if (lower == u"@@version")
            return raw(QStringLiteral("version()"));
        if (lower == u"@@identity")
            return raw(QStringLiteral("scope_identity()"));
        if (lower.startsWith(QLatin1String("@@")))
            fail(name.toUpper());
        const QString v = varName(name);
        if (!m_vars.contains(v))
            fail(QStringLiteral("la variable %1 sin DECLARE").arg(name));
        return raw(
            QStringLiteral("CAST(NULLIF(current_setting('talvo.v_%1', true), '') AS %2)").arg(v, m_vars.value(v)));
    }

    static QString varName(const QString &name) { return asciiLower(name.mid(1)); }

    // Function calls.
    Nodes function(const Node &name, Node args)
    {
        const QString f = name.text.toUpper();
        std::vector<Nodes> a = splitComma(args.kids);
        if (args.kids.empty())
            a.clear();
        auto argExpr = [&](size_t k) {
            Nodes x = a.at(k);
            expr(x);
            return x;
        };
        auto callOf = [&](const QString &fn, std::vector<Nodes> list) {
            Nodes inner;
            for (size_t k = 0; k < list.size(); ++k) {
                if (k)
                    inner.push_back(opn(QStringLiteral(",")));
                inner.insert(inner.end(), list[k].begin(), list[k].end());
            }
            return Nodes {word(fn), group(std::move(inner))};
        };
        auto allArgs = [&] {
            std::vector<Nodes> list;
            for (size_t k = 0; k < a.size(); ++k)
                list.push_back(argExpr(k));
            return list;
        };
        auto need = [&](size_t lo, size_t hi) {
            if (a.size() < lo || a.size() > hi)
                fail(QStringLiteral("%1 con %2 argumentos").arg(f).arg(a.size()));
        };
        if (f == u"ISNULL") {
            need(2, 2);
            return callOf(QStringLiteral("COALESCE"), allArgs());
        }
        if (f == u"COUNT_BIG")
            return callOf(QStringLiteral("count"), allArgs());
        if (f == u"SCOPE_IDENTITY" || f == u"IDENT_CURRENT")
            return {raw(QStringLiteral("scope_identity()"))};
        if (f == u"IIF") {
            need(3, 3);
            std::vector<Nodes> l = allArgs();
            Nodes r {word(QStringLiteral("CASE")), word(QStringLiteral("WHEN"))};
            r.insert(r.end(), l[0].begin(), l[0].end());
            r.push_back(word(QStringLiteral("THEN")));
            r.insert(r.end(), l[1].begin(), l[1].end());
            r.push_back(word(QStringLiteral("ELSE")));
            r.insert(r.end(), l[2].begin(), l[2].end());
            r.push_back(word(QStringLiteral("END")));
            return {group(std::move(r))};
        }
        if (f == u"DATEADD" || f == u"DATEDIFF" || f == u"DATEPART" || f == u"DATENAME") {
            const size_t count = f == u"DATEPART" || f == u"DATENAME" ? 2 : 3;
            need(count, count);
            if (a[0].size() != 1 || !isNameName(a[0][0]))
                fail(QStringLiteral("%1 con una parte de fecha no válida").arg(f));
            const QString part = canonicalDatePart(a[0][0].text);
            if (part.isEmpty() || f == u"DATENAME")
                fail(QStringLiteral("%1(%2)").arg(f, a[0][0].text));
            std::vector<Nodes> rest;
            for (size_t k = 1; k < a.size(); ++k)
                rest.push_back(argExpr(k));
            QString p = part;
            if (f != u"DATEPART" && (p == u"dayofyear" || p == u"weekday"))
                p = QStringLiteral("day");
            return callOf(f.toLower() + u'_' + p, std::move(rest));
        }
        if (f == u"YEAR" || f == u"MONTH" || f == u"DAY") {
            need(1, 1);
            return callOf(QStringLiteral("datepart_") + f.toLower(), allArgs());
        }
        if (f == u"GETDATE" || f == u"CURRENT_TIMESTAMP" || f == u"SYSDATETIME") {
            need(0, 0);
            return {raw(QStringLiteral("getdate()"))};
        }
        if (f == u"CONVERT" || f == u"TRY_CONVERT") {
            need(2, 3);
            return convert(a);
        }
        if (f == u"CAST") {
            // CAST(x AS type)
            Nodes &in = args.kids;
            const int as = [&] {
                for (int k = int(in.size()) - 1; k >= 0; --k)
                    if (in[k].is("AS"))
                        return k;
                return -1;
            }();
            if (as < 1 || as + 1 >= int(in.size()))
                fail(QStringLiteral("CAST mal formado"));
            Nodes x(in.begin(), in.begin() + as);
            const Node *size = as + 2 < int(in.size()) && in[as + 2].k == K::Group ? &in[as + 2] : nullptr;
            const auto t = mapType(in[as + 1].text, size);
            if (!t)
                fail(QStringLiteral("CAST AS %1").arg(in[as + 1].text));
            if (x.size() == 1 && x[0].k == K::String && t->pg.startsWith(QLatin1String("timestamp")))
                return dateLiteral(x[0].text, 0, false);
            expr(x);
            x.push_back(word(QStringLiteral("AS")));
            x.push_back(raw(t->pg));
            return {word(QStringLiteral("CAST")), group(std::move(x))};
        }
        if (f == u"LEN" || f == u"DATALENGTH") {
            need(1, 1);
            return callOf(QStringLiteral("len"), {castText(argExpr(0))});
        }
        if (f == u"LEFT" || f == u"RIGHT") {
            need(2, 2);
            return callOf(f.toLower(), {castText(argExpr(0)), argExpr(1)});
        }
        if (f == u"SUBSTRING") {
            need(3, 3);
            return callOf(QStringLiteral("substring"), {castText(argExpr(0)), argExpr(1), argExpr(2)});
        }
        if (f == u"REPLACE") {
            need(3, 3);
            return callOf(
                QStringLiteral("talvo_replace"), {castText(argExpr(0)), castText(argExpr(1)), castText(argExpr(2))});
        }
        if (f == u"ISNUMERIC") {
            need(1, 1);
            return callOf(QStringLiteral("isnumeric"), {castText(argExpr(0))});
        }
        if (f == u"CHAR" || f == u"NCHAR") {
            need(1, 1);
            return callOf(QStringLiteral("chr"), allArgs());
        }
        if (f == u"REPLICATE")
            return callOf(QStringLiteral("repeat"), allArgs());
        if (f == u"CHARINDEX" || f == u"STR" || f == u"SPACE" || f == u"STUFF" || f == u"ROUND" || f == u"LTRIM"
            || f == u"RTRIM" || f == u"ABS" || f == u"COALESCE" || f == u"UPPER" || f == u"LOWER" || f == u"SUM"
            || f == u"MAX" || f == u"MIN" || f == u"AVG" || f == u"COUNT" || f == u"FLOOR" || f == u"CEILING"
            || f == u"POWER" || f == u"SQRT" || f == u"SIGN" || f == u"NULLIF" || f == u"EXISTS" || f == u"ROW_NUMBER"
            || f == u"RANK" || f == u"DENSE_RANK" || f == u"OBJECT_ID" || f == u"VALUES") {
            Nodes r {name};
            Node g = std::move(args);
            groupExpr(g.kids);
            r.push_back(std::move(g));
            return r;
        }
        if (f == u"NEWID")
            return {raw(QStringLiteral("gen_random_uuid()"))};
        // A user function or a table-valued source: keep, rewrite the arguments.
        Nodes r {name};
        Node g = std::move(args);
        if (!g.kids.empty() && (g.kids.front().is("SELECT") || g.kids.front().is("WITH")))
            g.kids = select(std::move(g.kids), false);
        else
            groupExpr(g.kids);
        r.push_back(std::move(g));
        return r;
    }

    Nodes dateLiteral(const QString &text, int style, bool dateOnly)
    {
        const auto iso = parseDateLiteral(text, style, dateOnly);
        if (!iso)
            fail(QStringLiteral("la fecha '%1'").arg(text));
        Nodes inner {str(*iso), word(QStringLiteral("AS")),
            raw(dateOnly ? QStringLiteral("date") : QStringLiteral("timestamp(3)"))};
        return {word(QStringLiteral("CAST")), group(std::move(inner))};
    }

    // CONVERT(type[(n)], x[, style])
    Nodes convert(std::vector<Nodes> &a)
    {
        Nodes &type = a[0];
        if (type.empty() || !isNameName(type[0]))
            fail(QStringLiteral("CONVERT sin tipo"));
        const Node *size = type.size() > 1 && type[1].k == K::Group ? &type[1] : nullptr;
        const auto t = mapType(type[0].text, size);
        if (!t)
            fail(QStringLiteral("CONVERT a %1").arg(type[0].text));
        int style = 0;
        if (a.size() == 3) {
            if (a[2].size() != 1 || a[2][0].k != K::Number)
                fail(QStringLiteral("CONVERT con un estilo que no es un número"));
            style = a[2][0].text.toInt();
        }
        Nodes x = a[1];
        const bool toDate = t->pg.startsWith(QLatin1String("timestamp")) || t->pg == u"date";
        if (toDate && x.size() == 1 && x[0].k == K::String)
            return dateLiteral(x[0].text, style, t->pg == u"date");
        expr(x);
        if (toDate && style != 0) {
            Nodes args = castText(std::move(x));
            args.push_back(opn(QStringLiteral(",")));
            args.push_back(Node {K::Number, QString::number(style), {}});
            Nodes call {word(QStringLiteral("talvo_to_datetime")), group(std::move(args))};
            if (t->pg == u"date") {
                call.push_back(word(QStringLiteral("AS")));
                call.push_back(raw(QStringLiteral("date")));
                return {word(QStringLiteral("CAST")), group(std::move(call))};
            }
            return call;
        }
        if (t->text && style != 0) {
            Nodes args = std::move(x);
            args.push_back(opn(QStringLiteral(",")));
            args.push_back(Node {K::Number, QString::number(style), {}});
            Nodes call {word(QStringLiteral("talvo_datetime_text")), group(std::move(args))};
            if (size) {
                call.push_back(word(QStringLiteral("AS")));
                call.push_back(raw(t->pg));
                return {word(QStringLiteral("CAST")), group(std::move(call))};
            }
            return call;
        }
        QString pg = t->pg;
        if (t->text && !size && type[0].text.compare(QLatin1String("text"), Qt::CaseInsensitive) != 0)
            pg += QStringLiteral("(30)"); // SQL Server's length when none is given
        x.push_back(word(QStringLiteral("AS")));
        x.push_back(raw(pg));
        return {word(QStringLiteral("CAST")), group(std::move(x))};
    }

    // ------------------------------------------------ DML

    // The name of a table reference starting at s[i] (name or a.b), advancing i.
    static Nodes tableName(const Nodes &s, size_t &i)
    {
        Nodes name;
        if (i < s.size() && isNameName(s[i])) {
            name.push_back(s[i++]);
            while (i + 1 < s.size() && s[i].op(".") && isNameName(s[i + 1])) {
                name.push_back(s[i]);
                name.push_back(s[i + 1]);
                i += 2;
            }
        }
        // drop schema prefixes: keep the last part
        if (name.size() > 1)
            name = Nodes {name.back()};
        return name;
    }

    static QString key(const Node &n) { return n.k == K::Word || n.k == K::Quoted ? n.text.toLower() : QString(); }

    Nodes insert(Nodes s)
    {
        size_t i = 1;
        Nodes out {word(QStringLiteral("INSERT")), word(QStringLiteral("INTO"))};
        if (i < s.size() && s[i].is("INTO"))
            ++i;
        Nodes name = tableName(s, i);
        if (name.empty())
            fail(QStringLiteral("INSERT sin tabla"));
        out.insert(out.end(), name.begin(), name.end());
        bool upd = false;
        if (i < s.size() && s[i].is("WITH") && i + 1 < s.size() && isHintGroup(s[i + 1], &upd))
            i += 2;
        if (i < s.size() && s[i].k == K::Group) {
            Node cols = s[i++];
            expr(cols.kids);
            out.push_back(cols);
        }
        Nodes rest(s.begin() + i, s.end());
        if (!rest.empty() && (rest.front().is("EXEC") || rest.front().is("EXECUTE"))) {
            Nodes call = exec(std::move(rest));
            out.insert(out.end(), call.begin(), call.end());
            return out;
        }
        if (!rest.empty() && (rest.front().is("SELECT") || rest.front().is("WITH")))
            rest = select(std::move(rest), false);
        else
            expr(rest);
        out.insert(out.end(), rest.begin(), rest.end());
        return out;
    }

    // Finds the table reference named (or aliased) `target` in a FROM list;
    // returns its table name and the name it is referred to by.
    static bool findTarget(const Nodes &from, const QString &target, Nodes *table, Node *ref)
    {
        for (size_t i = 0; i < from.size(); ++i) {
            const bool starts = i == 0 || from[i - 1].op(",") || from[i - 1].is("JOIN");
            if (!starts || !isNameName(from[i]))
                continue;
            size_t j = i;
            Nodes name = tableName(from, j);
            Node alias = name.back();
            if (j < from.size() && from[j].is("AS"))
                ++j;
            if (j < from.size() && isNameName(from[j]) && !isClauseWord(from[j]) && !from[j].is("ON")
                && !from[j].is("LEFT") && !from[j].is("RIGHT") && !from[j].is("INNER") && !from[j].is("JOIN")
                && !from[j].is("FULL") && !from[j].is("CROSS") && !from[j].is("OUTER") && !from[j].is("WITH"))
                alias = from[j];
            if (key(alias) == target || key(name.back()) == target) {
                *table = name;
                *ref = alias;
                return true;
            }
        }
        return false;
    }

    // SET targets may be qualified in SQL Server (SET t.Col = ...), never in PostgreSQL.
    void setList(Nodes &list)
    {
        std::vector<Nodes> items = splitComma(list);
        Nodes out;
        for (size_t n = 0; n < items.size(); ++n) {
            Nodes &it = items[n];
            if (n)
                out.push_back(opn(QStringLiteral(",")));
            const auto eq = std::find_if(it.begin(), it.end(), [](const Node &x) { return x.op("="); });
            if (eq == it.end())
                fail(QStringLiteral("SET sin '='"));
            Nodes lhs(it.begin(), eq);
            Nodes rhs(eq + 1, it.end());
            if (lhs.empty() || !isNameName(lhs.back()))
                fail(QStringLiteral("una asignación de UPDATE"));
            expr(rhs);
            out.push_back(lhs.back());
            out.push_back(opn(QStringLiteral("=")));
            out.insert(out.end(), rhs.begin(), rhs.end());
        }
        list = std::move(out);
    }

    Nodes update(Nodes s)
    {
        size_t i = 1;
        if (i < s.size() && s[i].is("TOP"))
            fail(QStringLiteral("UPDATE TOP"));
        Nodes target = tableName(s, i);
        if (target.empty())
            fail(QStringLiteral("UPDATE sin tabla"));
        bool upd = false;
        if (i < s.size() && s[i].is("WITH") && i + 1 < s.size() && isHintGroup(s[i + 1], &upd))
            i += 2;
        if (i < s.size() && s[i].k == K::Group && isHintGroup(s[i], &upd))
            ++i;
        if (i >= s.size() || !s[i].is("SET"))
            fail(QStringLiteral("UPDATE sin SET"));
        return changeRows(true, s, i + 1, target);
    }

    // The rest of an UPDATE (from its SET list at s[i]) or of a DELETE (after
    // its target): [FROM list] [WHERE condition]. When the rows come from a
    // FROM list, the target row is matched by its row id, so inner and outer
    // joins keep SQL Server's meaning.
    Nodes changeRows(bool isUpdate, const Nodes &s, size_t i, const Nodes &target)
    {
        const int fromAt = find(s, "FROM", i);
        const int whereAt = find(s, "WHERE", fromAt >= 0 ? size_t(fromAt) : i);
        const size_t fromEnd = whereAt >= 0 ? size_t(whereAt) : s.size();
        Nodes sets;
        if (isUpdate) {
            sets.assign(s.begin() + i, s.begin() + (fromAt >= 0 ? size_t(fromAt) : fromEnd));
            setList(sets);
        }
        Nodes where;
        if (whereAt >= 0) {
            where.assign(s.begin() + whereAt + 1, s.end());
            expr(where);
        }
        Nodes out;
        if (isUpdate) {
            out.push_back(word(QStringLiteral("UPDATE")));
        } else {
            out.push_back(word(QStringLiteral("DELETE")));
            out.push_back(word(QStringLiteral("FROM")));
        }
        if (fromAt < 0) {
            out.insert(out.end(), target.begin(), target.end());
            if (isUpdate) {
                out.push_back(word(QStringLiteral("SET")));
                out.insert(out.end(), sets.begin(), sets.end());
            }
            if (!where.empty()) {
                out.push_back(word(QStringLiteral("WHERE")));
                out.insert(out.end(), where.begin(), where.end());
            }
            return out;
        }
        Nodes from(s.begin() + fromAt + 1, s.begin() + fromEnd);
        Nodes table;
        Node ref;
        const bool inFrom = findTarget(from, key(target.back()), &table, &ref);
        expr(from);
        if (!inFrom) {
            out.insert(out.end(), target.begin(), target.end());
        } else {
            out.insert(out.end(), table.begin(), table.end());
            out.push_back(word(QStringLiteral("AS")));
            out.push_back(word(QStringLiteral("talvo_target")));
        }
        if (isUpdate) {
            out.push_back(word(QStringLiteral("SET")));
            out.insert(out.end(), sets.begin(), sets.end());
            out.push_back(word(QStringLiteral("FROM")));
        } else {
            out.push_back(word(QStringLiteral("USING")));
        }
        out.insert(out.end(), from.begin(), from.end());
        Nodes cond;
        if (inFrom) {
            cond = {raw(QStringLiteral("talvo_target.ctid")), opn(QStringLiteral("=")), ref, opn(QStringLiteral(".")),
                word(QStringLiteral("ctid"))};
        }
        if (!where.empty()) {
            if (!cond.empty())
                cond.push_back(word(QStringLiteral("AND")));
            cond.push_back(group(where));
        }
        if (!cond.empty()) {
            out.push_back(word(QStringLiteral("WHERE")));
            out.insert(out.end(), cond.begin(), cond.end());
        }
        return out;
    }

    Nodes remove(Nodes s)
    {
        size_t i = 1;
        if (i < s.size() && s[i].is("TOP"))
            fail(QStringLiteral("DELETE TOP"));
        if (i < s.size() && s[i].is("FROM"))
            ++i;
        Nodes target = tableName(s, i);
        if (target.empty())
            fail(QStringLiteral("DELETE sin tabla"));
        return changeRows(false, s, i, target);
    }

    // ------------------------------------------------ batch statements

    Nodes set(Nodes s)
    {
        if (s.size() >= 2 && s[1].k == K::Var) {
            const QString v = varName(s[1].text);
            if (!m_vars.contains(v))
                fail(QStringLiteral("la variable %1 sin DECLARE").arg(s[1].text));
            if (s.size() < 4 || !s[2].op("="))
                fail(QStringLiteral("SET de variable"));
            Nodes value(s.begin() + 3, s.end());
            if (!value.empty() && value.front().k == K::Group && !value.front().kids.empty()
                && value.front().kids.front().is("SELECT"))
                value.front().kids = select(std::move(value.front().kids), false);
            else
                expr(value);
            return assign(v, std::move(value));
        }
        if (s.size() < 2)
            fail(QStringLiteral("SET"));
        const QString option = s[1].text.toUpper();
        static const QStringList ignored = {QStringLiteral("ARITHABORT"), QStringLiteral("NOCOUNT"),
            QStringLiteral("QUOTED_IDENTIFIER"), QStringLiteral("ANSI_PADDING"), QStringLiteral("ANSI_WARNINGS"),
            QStringLiteral("ANSI_NULLS"), QStringLiteral("CONCAT_NULL_YIELDS_NULL"),
            QStringLiteral("NUMERIC_ROUNDABORT"), QStringLiteral("XACT_ABORT"), QStringLiteral("ANSI_NULL_DFLT_ON"),
            QStringLiteral("IMPLICIT_TRANSACTIONS"), QStringLiteral("DEADLOCK_PRIORITY")};
        if (ignored.contains(option))
            return {};
        if (option == u"DATEFIRST") {
            if (s.size() != 3 || s[2].k != K::Number || s[2].text.toInt() < 1 || s[2].text.toInt() > 7)
                fail(QStringLiteral("SET DATEFIRST"));
            return {raw(QStringLiteral("SET talvo.datefirst = ") + s[2].text)};
        }
        if (option == u"LOCK_TIMEOUT" && s.size() == 3 && s[2].k == K::Number) {
            const int ms = s[2].text.toInt();
            return {raw(QStringLiteral("SET lock_timeout = %1").arg(ms < 0 ? 0 : ms))};
        }
        if (option == u"TRANSACTION") {
            QString level;
            for (size_t k = 2; k < s.size(); ++k)
                level += s[k].text.toUpper() + u' ';
            level = level.trimmed();
            if (level == u"ISOLATION LEVEL READ UNCOMMITTED" || level == u"ISOLATION LEVEL READ COMMITTED")
                return {
                    raw(QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION ISOLATION LEVEL READ COMMITTED"))};
            if (level == u"ISOLATION LEVEL REPEATABLE READ" || level == u"ISOLATION LEVEL SERIALIZABLE"
                || level == u"ISOLATION LEVEL SNAPSHOT")
                return {raw(QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION ")
                    + level.replace(QStringLiteral("SNAPSHOT"), QStringLiteral("REPEATABLE READ")))};
        }
        fail(QStringLiteral("SET %1").arg(option));
    }

    Nodes assign(const QString &v, Nodes value)
    {
        Nodes inner {raw(QStringLiteral("'talvo.v_%1', COALESCE(CAST(").arg(v))};
        inner.insert(inner.end(), value.begin(), value.end());
        inner.push_back(raw(QStringLiteral("AS text), ''), false")));
        return {word(QStringLiteral("SELECT")), word(QStringLiteral("set_config")), group(std::move(inner))};
    }

    Nodes declare(Nodes s)
    {
        // DECLARE @a type [= value] [, @b type ...]
        std::vector<Nodes> items = splitComma(Nodes(s.begin() + 1, s.end()));
        Nodes out;
        for (Nodes &it : items) {
            if (it.size() < 2 || it[0].k != K::Var || !isNameName(it[1]))
                fail(QStringLiteral("DECLARE"));
            size_t k = 2;
            const Node *size = k < it.size() && it[k].k == K::Group ? &it[k++] : nullptr;
            if (it[1].is("TABLE"))
                fail(QStringLiteral("DECLARE ... TABLE"));
            const auto t = mapType(it[1].text, size);
            if (!t)
                fail(QStringLiteral("DECLARE de tipo %1").arg(it[1].text));
            const QString v = varName(it[0].text);
            m_vars.insert(v, t->pg);
            Nodes value;
            if (k < it.size() && it[k].op("=")) {
                value.assign(it.begin() + k + 1, it.end());
                expr(value);
            } else {
                value = {word(QStringLiteral("NULL"))};
            }
            if (!out.empty())
                fail(QStringLiteral("DECLARE de varias variables con valor"));
            out = assign(v, std::move(value));
        }
        return out;
    }

    // EXEC proc a, b / EXEC proc @p = a -> the PostgreSQL function of that name.
    Nodes exec(Nodes s)
    {
        size_t i = 1;
        if (i < s.size() && s[i].k == K::Var)
            fail(QStringLiteral("EXEC @variable"));
        if (i < s.size() && s[i].k == K::Group)
            fail(QStringLiteral("EXEC de un texto"));
        Nodes name = tableName(s, i);
        if (name.empty())
            fail(QStringLiteral("EXEC sin procedimiento"));
        std::vector<Nodes> args = splitComma(Nodes(s.begin() + i, s.end()));
        if (i >= s.size())
            args.clear();
        Nodes inner;
        for (size_t k = 0; k < args.size(); ++k) {
            Nodes &a = args[k];
            if (k)
                inner.push_back(opn(QStringLiteral(",")));
            if (a.size() >= 3 && a[0].k == K::Var && a[1].op("=")) {
                inner.push_back(raw(asciiLower(a[0].text.mid(1))));
                inner.push_back(raw(QStringLiteral("=>")));
                a.erase(a.begin(), a.begin() + 2);
            }
            if (!a.empty() && (a.back().is("OUTPUT") || a.back().is("OUT")))
                fail(QStringLiteral("EXEC con parámetros OUTPUT"));
            // A number goes as an untyped literal, so that it fits a smallint
            // or numeric argument as SQL Server converts it.
            if (a.size() == 1 && a[0].k == K::Number)
                a[0] = str(a[0].text);
            else if (a.size() == 2 && a[0].op("-") && a[1].k == K::Number)
                a = {str(QStringLiteral("-") + a[1].text)};
            expr(a);
            inner.insert(inner.end(), a.begin(), a.end());
        }
        Nodes out {word(QStringLiteral("SELECT")), opn(QStringLiteral("*")), word(QStringLiteral("FROM"))};
        out.insert(out.end(), name.begin(), name.end());
        out.push_back(group(std::move(inner)));
        return out;
    }

    // IF OBJECT_ID('tempdb..#T') IS NOT NULL DROP TABLE #T (also with
    // (SELECT OBJECT_ID(...)) and BEGIN ... END) -> DROP ... IF EXISTS.
    Nodes ifStatement(Nodes s)
    {
        size_t i = 1;
        const Node *call = nullptr;
        if (i + 1 < s.size() && s[i].is("OBJECT_ID") && s[i + 1].k == K::Group) {
            call = &s[i + 1];
            i += 2;
        } else if (i < s.size() && s[i].k == K::Group && s[i].kids.size() == 3 && s[i].kids[0].is("SELECT")
            && s[i].kids[1].is("OBJECT_ID") && s[i].kids[2].k == K::Group) {
            call = &s[i].kids[2];
            i += 1;
        }
        if (!call || call->kids.empty() || call->kids[0].k != K::String || i + 2 >= s.size() || !s[i].is("IS")
            || !s[i + 1].is("NOT") || !s[i + 2].is("NULL"))
            fail(QStringLiteral("IF"));
        i += 3;
        Nodes body(s.begin() + i, s.end());
        if (!body.empty() && body.front().is("BEGIN")) {
            if (!body.back().is("END"))
                fail(QStringLiteral("BEGIN sin END"));
            body = Nodes(body.begin() + 1, body.end() - 1);
        }
        if (!body.empty() && body.back().op(";"))
            body.pop_back();
        QString object = call->kids[0].text;
        const int dots = object.lastIndexOf(u'.');
        if (dots >= 0)
            object = object.mid(dots + 1);
        if (body.size() < 3 || !body[0].is("DROP") || !(body[1].is("TABLE") || body[1].is("VIEW")))
            fail(QStringLiteral("IF OBJECT_ID con un cuerpo que no es DROP"));
        size_t j = 2;
        Nodes name = tableName(body, j);
        if (name.empty() || j != body.size() || key(name.back()) != object.toLower())
            fail(QStringLiteral("IF OBJECT_ID con un DROP de otro objeto"));
        if (body[1].is("VIEW"))
            return dropView(name.back());
        Nodes out {word(QStringLiteral("DROP")), word(QStringLiteral("TABLE")), word(QStringLiteral("IF")),
            word(QStringLiteral("EXISTS"))};
        out.insert(out.end(), name.begin(), name.end());
        return out;
    }

    Nodes dropView(const Node &name)
    {
        return {
            word(QStringLiteral("SELECT")), word(QStringLiteral("talvo_drop_view")), group({str(objectName(name))})};
    }

    // The name as PostgreSQL stores it (folded like an unquoted name).
    static QString objectName(const Node &n) { return asciiLower(n.text); }

    Nodes drop(Nodes s)
    {
        if (s.size() < 3)
            fail(QStringLiteral("DROP"));
        size_t i = 2;
        const bool ifExists = s.size() > 4 && s[2].is("IF") && s[3].is("EXISTS");
        if (ifExists)
            i = 4;
        Nodes name = tableName(s, i);
        if (name.empty() || i != s.size())
            fail(QStringLiteral("DROP"));
        if (s[1].is("VIEW"))
            return dropView(name.back());
        if (s[1].is("TABLE") || s[1].is("FUNCTION") || s[1].is("PROCEDURE")) {
            Nodes out {word(QStringLiteral("DROP")),
                word(s[1].is("PROCEDURE") ? QStringLiteral("FUNCTION") : s[1].text.toUpper())};
            if (ifExists) {
                out.push_back(word(QStringLiteral("IF")));
                out.push_back(word(QStringLiteral("EXISTS")));
            }
            out.insert(out.end(), name.begin(), name.end());
            return out;
        }
        fail(QStringLiteral("DROP %1").arg(s[1].text.toUpper()));
    }

    Nodes create(Nodes s)
    {
        size_t i = 1;
        if (i < s.size() && s[i].is("TABLE"))
            return createTable(std::move(s));
        if (i < s.size() && s[i].is("VIEW")) {
            ++i;
            Nodes name = tableName(s, i);
            if (name.empty())
                fail(QStringLiteral("CREATE VIEW sin nombre"));
            Nodes cols;
            if (i < s.size() && s[i].k == K::Group)
                cols.push_back(s[i++]);
            if (i + 1 < s.size() && s[i].is("WITH") && s[i + 1].is("SCHEMABINDING"))
                i += 2;
            if (i >= s.size() || !s[i].is("AS"))
                fail(QStringLiteral("CREATE VIEW sin AS"));
            ++i;
            Nodes body = select(Nodes(s.begin() + i, s.end()), false);
            QStringList params;
            QString definition;
            if (!cols.empty()) {
                expr(cols.front().kids);
                definition = render(cols, &params) + u' ';
            }
            definition += QStringLiteral("AS ") + render(body, &params);
            if (!params.isEmpty())
                fail(QStringLiteral("CREATE VIEW con parámetros"));
            return {word(QStringLiteral("SELECT")), word(QStringLiteral("talvo_create_view")),
                group({str(objectName(name.back())), opn(QStringLiteral(",")), str(definition)})};
        }
        // CREATE [UNIQUE] [CLUSTERED|NONCLUSTERED] INDEX i ON t (cols)
        bool unique = false;
        if (i < s.size() && s[i].is("UNIQUE")) {
            unique = true;
            ++i;
        }
        if (i < s.size() && (s[i].is("CLUSTERED") || s[i].is("NONCLUSTERED")))
            ++i;
        if (i < s.size() && s[i].is("INDEX")) {
            ++i;
            Nodes index = tableName(s, i);
            if (index.empty() || i >= s.size() || !s[i].is("ON"))
                fail(QStringLiteral("CREATE INDEX"));
            ++i;
            Nodes table = tableName(s, i);
            if (table.empty() || i >= s.size() || s[i].k != K::Group)
                fail(QStringLiteral("CREATE INDEX"));
            Node cols = s[i++];
            expr(cols.kids);
            QStringList params;
            const QString colText = render(cols.kids, &params);
            return {word(QStringLiteral("SELECT")), word(QStringLiteral("talvo_create_index")),
                group({str(objectName(index.back())), opn(QStringLiteral(",")), str(objectName(table.back())),
                    opn(QStringLiteral(",")), str(colText), opn(QStringLiteral(",")),
                    word(unique ? QStringLiteral("true") : QStringLiteral("false"))})};
        }
        fail(QStringLiteral("CREATE %1").arg(i < s.size() ? s[i].text.toUpper() : QString()));
    }

    // CREATE TABLE: temporary tables for #names; types mapped; text columns
    // take the database's collation so they compare with its columns.
    Nodes createTable(Nodes s)
    {
        size_t i = 2;
        Nodes name = tableName(s, i);
        if (name.empty() || i >= s.size() || s[i].k != K::Group)
            fail(QStringLiteral("CREATE TABLE"));
        Nodes out {word(QStringLiteral("CREATE"))};
        if (isTemp(name.back()))
            out.push_back(word(QStringLiteral("TEMP")));
        out.push_back(word(QStringLiteral("TABLE")));
        out.insert(out.end(), name.begin(), name.end());
        std::vector<Nodes> cols = splitComma(s[i].kids);
        Nodes defs;
        for (size_t c = 0; c < cols.size(); ++c) {
            Nodes &col = cols[c];
            if (c)
                defs.push_back(opn(QStringLiteral(",")));
            if (col.size() >= 2 && isNameName(col[0]) && isNameName(col[1]) && !col[0].is("PRIMARY")
                && !col[0].is("CONSTRAINT") && !col[0].is("UNIQUE")) {
                size_t k = 2;
                const Node *size = k < col.size() && col[k].k == K::Group ? &col[k++] : nullptr;
                const auto t = mapType(col[1].text, size);
                if (!t)
                    fail(QStringLiteral("el tipo %1").arg(col[1].text));
                defs.push_back(col[0]);
                defs.push_back(raw(t->pg));
                bool collate = t->text;
                for (; k < col.size(); ++k) {
                    if (col[k].is("COLLATE") && k + 1 < col.size()) {
                        ++k;
                        continue;
                    }
                    if (col[k].is("IDENTITY")) {
                        if (k + 1 < col.size() && col[k + 1].k == K::Group)
                            ++k;
                        defs.push_back(raw(QStringLiteral("GENERATED BY DEFAULT AS IDENTITY")));
                        continue;
                    }
                    Nodes one {col[k]};
                    expr(one);
                    defs.insert(defs.end(), one.begin(), one.end());
                }
                if (collate)
                    defs.push_back(raw(QStringLiteral("COLLATE es_ci")));
            } else {
                Nodes rest = col;
                for (size_t k = 0; k < rest.size(); ++k)
                    if (rest[k].is("CLUSTERED") || rest[k].is("NONCLUSTERED"))
                        rest.erase(rest.begin() + k--);
                expr(rest);
                defs.insert(defs.end(), rest.begin(), rest.end());
            }
        }
        out.push_back(group(std::move(defs)));
        return out;
    }

    // ------------------------------------------------ output

    static QString renderName(const Node &n)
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

    QString render(const Nodes &s, QStringList *params) const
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

    QString m_text;
    QHash<QString, QString> m_vars; // declared variables and their PostgreSQL types
    QStringList m_prelude; // lock statements to run first
    QList<Node> m_lockRefs; // names (or aliases) of the tables read WITH (UPDLOCK)
};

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
    return Translator(tsql).run();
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
