/*
 * Rewrites T-SQL expression nodes into PostgreSQL ones, one list at a time. expr walks its list
 * once and moves nodes into a new one; parenthesised groups recurse through select or groupExpr, a
 * name followed by a group goes to function, and LIKE goes to likeAt. When an operator changes its
 * left operand, that operand is pulled back off the output, already translated, while a LIKE
 * pattern is taken ahead from the input and translated on the spot. Input that has no translation
 * ends in fail, and the code after those calls relies on fail not returning.
 */
#include "platform/sql/TranslatorEngine.h"

namespace talvo::sql::tsql {

namespace {

// SQL Server's binary collations end in _BIN or _BIN2 (Latin1_General_BIN2).
bool isBinaryCollation(const QString &name)
{
    return name.endsWith(QLatin1String("_BIN"), Qt::CaseInsensitive)
        || name.endsWith(QLatin1String("_BIN2"), Qt::CaseInsensitive);
}

} // namespace

// ------------------------------------------------ expressions
// Rewrites an expression list in place: names, functions, parameters,
// variables, LIKE, blank comparisons, hints, sub-selects.
void TranslatorEngine::expr(Nodes &s)
{
    // The flag is dropped here: an expression cannot carry FOR UPDATE. dropHints still registers
    // the table lock for the prelude, so an UPDLOCK found at this level keeps its waiting effect.
    bool updlock = false;
    dropHints(s, &updlock);
    Nodes out;
    out.reserve(s.size());
    // Branches that consume more than one node leave i on the last node they used, because the
    // loop header steps once more. Leaving i one further would silently lose a node.
    for (size_t i = 0; i < s.size(); ++i) {
        Node &n = s[i];
        // dbo. / database.dbo. prefixes
        if (isNameName(n) && i + 1 < s.size() && s[i + 1].op(".")) {
            if (n.text().compare(QLatin1String("dbo"), Qt::CaseInsensitive) == 0) {
                ++i;
                continue;
            }
            // For db.dbo.t the nodes are db, dot, dbo, dot, t: i goes from 0 to 3, the second dot,
            // and the loop goes on with t. A qualifier that is not followed by dbo stays as
            // written.
            if (i + 3 < s.size() && isNameName(s[i + 2]) && s[i + 3].op(".")
                && s[i + 2].text().compare(QLatin1String("dbo"), Qt::CaseInsensitive) == 0) {
                i += 3;
                continue;
            }
        }
        if (n.is("COLLATE") && i + 1 < s.size()) {
            // A binary collation compares code points, as PostgreSQL's "C"
            // does; any other name means the database's own collation.
            if (isBinaryCollation(s[i + 1].text()))
                out.push_back(raw(QStringLiteral("COLLATE \"C\"")));
            ++i;
            continue;
        }
        if (n.k == K::Group) {
            // A group that opens with SELECT or WITH is a sub-select. It is translated with
            // topLevel false, so it gets no FOR UPDATE of its own. Other groups are plain lists or
            // conditions.
            if (!n.kids().empty() && (n.kids().front().is("SELECT") || n.kids().front().is("WITH")))
                n.kids() = select(std::move(n.kids()), false);
            else
                groupExpr(n.kids());
            out.push_back(std::move(n));
            continue;
        }
        if (n.k == K::Param && i + 1 < s.size() && s[i + 1].is("IS")) {
            // ":P IS NULL" gives PostgreSQL no type for the marker.
            out.push_back(word(QStringLiteral("CAST")));
            out.push_back(group(nodes(std::move(n), word(QStringLiteral("AS")), word(QStringLiteral("text")))));
            continue;
        }
        if (n.k == K::Var) {
            out.push_back(variable(n.text()));
            continue;
        }
        // The keyword test leaves the group of IN (1, 2) or AND (...) to the Group branch on the
        // next turn instead of treating the word as a function. What function returns is already
        // translated and is not visited again by this loop.
        if (n.k == K::Word && i + 1 < s.size() && s[i + 1].k == K::Group && !isKeywordBeforeGroup(n)) {
            Nodes call = function(n, std::move(s[i + 1]));
            ++i;
            append(out, std::move(call));
            continue;
        }
        if (n.is("LIKE")) {
            likeAt(out, s, i);
            continue;
        }
        // The left literal is already in out and the right one is still in s. A + on either side
        // means the literal is just a piece of a longer concatenation, so such comparisons are
        // passed over. This test stands before the blank one, so 'a' = '' is collated here and
        // gets no rtrim.
        if (isComparison(n) && !out.empty() && out.back().k == K::String && i + 1 < s.size() && s[i + 1].k == K::String
            && !(i + 2 < s.size() && s[i + 2].op("+")) && !(out.size() > 1 && out[out.size() - 2].op("+"))) {
            // Two literals compare as the database's text columns do.
            out.push_back(raw(QStringLiteral("COLLATE es_ci")));
            out.push_back(std::move(n));
            continue;
        }
        // For t.nombre = '' the three nodes of t.nombre come back out of out and are written again
        // as rtrim(t.nombre), then the operator; the literal follows on the next turn. A literal
        // continued by + is not a blank value yet, hence the last test.
        if ((n.op("=") || n.op("<>") || n.op("!=")) && i + 1 < s.size() && s[i + 1].k == K::String
            && s[i + 1].text().trimmed().isEmpty() && !(i + 2 < s.size() && (s[i + 2].op("+")))) {
            // Blank-only values equal '' as SQL Server's padding makes them.
            Nodes left = takeOperandBack(out);
            if (!left.empty()) {
                out.push_back(word(QStringLiteral("rtrim")));
                out.push_back(group(std::move(left)));
            }
            out.push_back(std::move(n));
            continue;
        }
        out.push_back(std::move(n));
    }
    s = std::move(out);
}

// Contents of a parenthesised group that is not a sub-select (argument
// lists, OVER clauses, IN lists, conditions).
void TranslatorEngine::groupExpr(Nodes &kids)
{
    // In OVER (PARTITION BY a ORDER BY b) the kids are cut at ORDER: the front goes through expr
    // and the tail through orderBy, which adds the NULLS placement. The cut comes first because
    // orderBy runs expr on its own part, and the tail must not be translated twice.
    const int ob = find(kids, "ORDER");
    if (ob >= 0 && ob + 1 < int(kids.size()) && kids[ob + 1].is("BY")) {
        Nodes order = take(kids, size_t(ob), kids.size());
        kids.resize(size_t(ob));
        expr(kids);
        orderBy(order);
        append(kids, std::move(order));
        return;
    }
    expr(kids);
}

bool TranslatorEngine::isComparison(const Node &n)
{
    return n.op("=") || n.op("<>") || n.op("!=") || n.op("<") || n.op(">") || n.op("<=") || n.op(">=");
}

// Words that may stand right before a parenthesis without being a function name. The operand
// scanners use the same list as a boundary, so adding a word changes both what counts as a call
// and where an operand ends. LEFT and RIGHT are absent because they are also functions.
bool TranslatorEngine::isKeywordBeforeGroup(const Node &n)
{
    static const char *const words[] = {"IN", "AS", "ON", "AND", "OR", "NOT", "EXISTS", "FROM", "JOIN", "WHERE",
        "SELECT", "VALUES", "INTO", "THEN", "ELSE", "WHEN", "BY", "HAVING", "ALL", "ANY", "SOME", "IS", "CASE", "END",
        "OVER", "UNION", "SET", "TOP", "DISTINCT", "RETURN", "BETWEEN", "LIKE", "USING", "TABLE", "WITH", "EXEC",
        "EXECUTE", "FILTER", "GROUP", "ORDER", "NULL"};
    for (const char *w : words)
        if (n.is(w))
            return true;
    return false;
}

// The operand just written before an operator (arithmetic binds tighter).
Nodes TranslatorEngine::takeOperandBack(Nodes &out)
{
    // Scans out from its end and removes what it returns. With WHERE a.b + c in out, the first
    // primary is c, the + lets the scan go on to a.b, and WHERE is left behind. When no operand
    // ends there, the result is empty and out is unchanged.
    size_t start = out.size();
    // Gives the index where the primary ending before end starts, or end itself when there is
    // none; callers compare the two to detect that case.
    auto primaryStart = [&](size_t end) -> size_t {
        // end is one past the primary
        if (end == 0)
            return end;
        size_t b = end - 1;
        if (out[b].k == K::Group && b > 0 && out[b - 1].k == K::Word && !isKeywordBeforeGroup(out[b - 1]))
            --b; // function call
        while (b >= 2 && out[b - 1].op(".") && isNameName(out[b - 2]))
            b -= 2; // qualified name
        // An operator or a keyword here means nothing usable precedes end, as after "=" or AND.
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
        // With no primary before the operator, as for a sign after "=", the run stops and that
        // operator stays in out.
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
Nodes TranslatorEngine::takeOperandForward(Nodes &s, size_t &i)
{
    // Consumes from s and leaves i on the first node after the operand. The main loop will not
    // visit these nodes again, so each primary is passed to expr here. Only + and || extend the
    // operand, which is how patterns such as '%' + @x + '%' are built.
    Nodes operand;
    auto primary = [&]() -> bool {
        if (i >= s.size())
            return false;
        if (s[i].op("-") || s[i].op("+")) {
            operand.push_back(std::move(s[i++]));
        }
        if (i >= s.size())
            return false;
        // Decided before the move, since s[i] can no longer be inspected afterwards.
        const bool call = s[i].k == K::Word && !isKeywordBeforeGroup(s[i]);
        Nodes one;
        one.push_back(std::move(s[i++]));
        if (call && i < s.size() && s[i].k == K::Group) {
            one.push_back(std::move(s[i++]));
        } else {
            while (i + 1 < s.size() && s[i].op(".") && isNameName(s[i + 1])) {
                one.push_back(std::move(s[i]));
                one.push_back(std::move(s[i + 1]));
                i += 2;
            }
        }
        expr(one);
        append(operand, std::move(one));
        return true;
    };
    if (!primary())
        return {};
    while (i < s.size() && (s[i].op("+") || s[i].op("||"))) {
        operand.push_back(std::move(s[i++]));
        if (!primary())
            break;
    }
    return operand;
}

// a [NOT] LIKE b [ESCAPE c]: case-insensitive, accent-sensitive and with
// SQL Server's [..] classes, under the database's nondeterministic
// collation (which PostgreSQL's own LIKE refuses).
void TranslatorEngine::likeAt(Nodes &out, Nodes &s, size_t &i)
{
    // In a NOT LIKE b the NOT lies between the operand and LIKE. It has to leave out first, or
    // takeOperandBack would stop at it and find no operand; it is put back in front of the
    // finished condition.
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
        if (i + 1 >= s.size() || s[i + 1].k != K::String || s[i + 1].text().size() != 1)
            fail(QStringLiteral("LIKE ... ESCAPE"));
        escape = s[i + 1].text();
        i += 2;
    }
    --i; // the loop steps past the last node taken
    Nodes cond;
    if (negated)
        cond.push_back(word(QStringLiteral("NOT")));
    // A literal pattern is converted now: Nombre LIKE 'Mar%' gives (talvo_fold(CAST(Nombre AS
    // text)) COLLATE "C" LIKE 'mar%'). A pattern containing [ becomes a regular expression
    // instead. Any other pattern is known only at run time, so talvo_like receives it with the
    // escape, which is '' when no ESCAPE was given.
    if (right.size() == 1 && right[0].k == K::String) {
        cond.push_back(word(QStringLiteral("talvo_fold")));
        cond.push_back(group(castText(std::move(left))));
        cond.push_back(raw(QStringLiteral("COLLATE \"C\"")));
        const QString p = right[0].text().toLower();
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
        append(args, castText(std::move(right)));
        args.push_back(opn(QStringLiteral(",")));
        args.push_back(str(escape));
        cond.push_back(word(QStringLiteral("talvo_like")));
        cond.push_back(group(std::move(args)));
    }
    // The parentheses make the condition a single node, so neighbouring operators cannot split it.
    out.push_back(group(std::move(cond)));
}

// Expects an operand that has already been through expr, since nothing is translated here.
Nodes TranslatorEngine::castText(Nodes operand)
{
    Nodes inner = std::move(operand);
    inner.push_back(word(QStringLiteral("AS")));
    inner.push_back(word(QStringLiteral("text")));
    return nodes(word(QStringLiteral("CAST")), group(std::move(inner)));
}

// A SQL Server pattern without classes as a PostgreSQL LIKE pattern with
// backslash as escape.
QString TranslatorEngine::likeToPg(const QString &p, const QString &escape) const
{
    // The escape test comes first, so with '!' as escape 'a!%b' becomes 'a\%b'. A literal
    // backslash is doubled because PostgreSQL would read it as its own escape. An escape character
    // at the very end has nothing to escape and is copied as ordinary text.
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

QString TranslatorEngine::likeToRegex(const QString &p, const QString &escape) const
{
    // Anchored at both ends because LIKE matches the whole value while ~ accepts a match anywhere.
    // '[a-c]%x.' becomes '^[a-c].*x\.$'.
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
            // The first ] closes the class. Ranges and a leading ^ mean the same in both languages
            // and are copied, but a backslash is an escape inside PostgreSQL brackets and is
            // doubled.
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

Node TranslatorEngine::variable(const QString &name)
{
    const QString lower = name.toLower();
    if (lower == u"@@version")
        return raw(QStringLiteral("version()"));
    if (lower == u"@@identity")
        return raw(QStringLiteral("scope_identity()"));
    if (lower.startsWith(QLatin1String("@@")))
        fail(name.toUpper());
    // Variables live as text in session settings, and m_vars holds the PostgreSQL type used to
    // cast them back. The true argument makes an unset name yield NULL instead of an error, and
    // NULLIF undoes the '' that selectList stores for NULL.
    const QString v = varName(name);
    if (!m_vars.contains(v))
        fail(QStringLiteral("la variable %1 sin DECLARE").arg(name));
    return raw(QStringLiteral("CAST(NULLIF(current_setting('talvo.v_%1', true), '') AS %2)").arg(v, m_vars.value(v)));
}

} // namespace talvo::sql::tsql
