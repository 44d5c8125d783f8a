/*
 * Rewrites T-SQL statements, already cut into token trees, as PostgreSQL token lists. A handler
 * takes its statement by value, starts past the keyword at s[0], walks on with an index that
 * tableName() advances, and leaves expressions to expr() and queries to select(). UPDATE and
 * DELETE meet in changeRows(), values for variables in assign(), and the ways to drop a view in
 * dropView(). DECLARE has to be translated before a SET of the same variable, because set() looks
 * the name up in m_vars. The checks count on fail() not returning: the code after one reads nodes
 * that the check has just vouched for.
 */
#include "platform/sql/TranslatorEngine.h"

namespace talvo::sql::tsql {

// ------------------------------------------------ DML
// The name of a table reference starting at s[i] (name or a.b), advancing i.
Nodes TranslatorEngine::tableName(const Nodes &s, size_t &i)
{
    // Stays empty, with i unmoved, when s[i] is no name; callers test for that to report a missing
    // table. A dot is consumed only together with the name behind it, so a dangling dot is left at
    // s[i] for the caller.
    Nodes name;
    if (i < s.size() && isNameName(s[i])) {
        name.push_back(s[i++]);
        while (i + 1 < s.size() && s[i].op(".") && isNameName(s[i + 1])) {
            name.push_back(s[i]);
            name.push_back(s[i + 1]);
            i += 2;
        }
    }
    // dbo (and the database before it) go; another schema stays: the
    // program's database keeps some areas' tables in schemas of their own.
    if (name.size() > 1) {
        // Names and dots alternate, so the schema is the third node from the end: in db.ventas.T,
        // five nodes, it is node 2. db.dbo.T becomes T, while db.ventas.T loses just its database
        // and becomes ventas.T.
        const Node &schema = name[name.size() - 3];
        if (schema.text().compare(QLatin1String("dbo"), Qt::CaseInsensitive) == 0)
            name = Nodes {name.back()};
        else if (name.size() > 3)
            name.erase(name.begin(), name.end() - 3);
    }
    return name;
}

// INSERT [INTO] table [WITH (hints)] [(columns)] and then the source of the rows. An EXEC source
// comes back from exec() as SELECT * FROM function(...), which PostgreSQL accepts where a query
// may stand; a SELECT or WITH goes through select(), and the rest, such as VALUES, through expr().
Nodes TranslatorEngine::insert(Nodes s)
{
    size_t i = 1;
    Nodes out {word(QStringLiteral("INSERT")), word(QStringLiteral("INTO"))};
    if (i < s.size() && s[i].is("INTO"))
        ++i;
    Nodes name = tableName(s, i);
    if (name.empty())
        fail(QStringLiteral("INSERT sin tabla"));
    {
        QStringList none;
        // Recorded after tableName() has cut the name down, so it is the name as the translated
        // statement spells it. The list that render() fills with parameters is thrown away, since
        // a table name holds none.
        m_lastInsertTable = render(name, &none);
    }
    out.insert(out.end(), name.begin(), name.end());
    bool upd = false;
    // Table hints are left out of the output. The isHintGroup() test matters: a WITH that is not
    // followed by hints opens a common table expression and must stay in place for select().
    if (i < s.size() && s[i].is("WITH") && i + 1 < s.size() && isHintGroup(s[i + 1], &upd))
        i += 2;
    if (i < s.size() && s[i].k == K::Group) {
        Node cols = std::move(s[i++]);
        expr(cols.kids());
        out.push_back(std::move(cols));
    }
    Nodes rest = take(s, i, s.size());
    // What is still needed now lives in `rest`, so the storage of the source list is given back
    // before the translation of a possibly long VALUES list begins.
    Nodes().swap(s);
    if (!rest.empty() && (rest.front().is("EXEC") || rest.front().is("EXECUTE"))) {
        append(out, exec(std::move(rest)));
        return out;
    }
    if (!rest.empty() && (rest.front().is("SELECT") || rest.front().is("WITH")))
        rest = select(std::move(rest), false);
    else
        expr(rest);
    append(out, std::move(rest));
    return out;
}

// Finds the table reference named (or aliased) `target` in a FROM list;
// returns its table name and the name it is referred to by.
bool TranslatorEngine::findTarget(const Nodes &from, const QString &target, Nodes *table, Node *ref)
{
    for (size_t i = 0; i < from.size(); ++i) {
        // A table reference can begin at the head of the list, after a comma or after JOIN. A name
        // anywhere else belongs to an alias or a join condition and must not be taken for a table.
        const bool starts = i == 0 || from[i - 1].op(",") || from[i - 1].is("JOIN");
        if (!starts || !isNameName(from[i]))
            continue;
        size_t j = i;
        Nodes name = tableName(from, j);
        Node alias = name.back();
        if (j < from.size() && from[j].is("AS"))
            ++j;
        // Without these exclusions the word after a table with no alias would pass for its alias:
        // in FROM Pedidos INNER JOIN Lineas, that would be INNER.
        if (j < from.size() && isNameName(from[j]) && !isClauseWord(from[j]) && !from[j].is("ON") && !from[j].is("LEFT")
            && !from[j].is("RIGHT") && !from[j].is("INNER") && !from[j].is("JOIN") && !from[j].is("FULL")
            && !from[j].is("CROSS") && !from[j].is("OUTER") && !from[j].is("WITH"))
            alias = from[j];
        // Both names count, since UPDATE p ... FROM Pedidos p and UPDATE Pedidos ... FROM Pedidos
        // p mean the same entry. The caller passes `target` already in key() form. The first match
        // wins, and *table and *ref are left untouched when there is none.
        if (key(alias) == target || key(name.back()) == target) {
            *table = name;
            *ref = alias;
            return true;
        }
    }
    return false;
}

// SET targets may be qualified in SQL Server (SET t.Col = ...), never in PostgreSQL.
void TranslatorEngine::setList(Nodes &list)
{
    // Commas inside a call or subquery are within a Group node, so just those between assignments
    // split the list.
    std::vector<Nodes> items = splitComma(std::move(list));
    Nodes out;
    for (size_t n = 0; n < items.size(); ++n) {
        Nodes &it = items[n];
        if (n)
            out.push_back(opn(QStringLiteral(",")));
        // The first = parts target from value; later ones belong to the value, as in a CASE
        // condition. The node right before it is the bare column and what precedes it is dropped,
        // so t.Total = 5 becomes Total = 5. For Total += 5 the lexer yields + and = apart, the
        // node before = is the operator, and the name test refuses the assignment.
        const auto eq = std::find_if(it.begin(), it.end(), [](const Node &x) { return x.op("="); });
        if (eq == it.end())
            fail(QStringLiteral("SET sin '='"));
        const size_t at = size_t(eq - it.begin());
        if (at == 0 || !isNameName(it[at - 1]))
            fail(QStringLiteral("una asignación de UPDATE"));
        Nodes rhs = take(it, at + 1, it.size());
        expr(rhs);
        out.push_back(std::move(it[at - 1]));
        out.push_back(opn(QStringLiteral("=")));
        append(out, std::move(rhs));
    }
    list = std::move(out);
}

Nodes TranslatorEngine::update(Nodes s)
{
    size_t i = 1;
    if (i < s.size() && s[i].is("TOP"))
        fail(QStringLiteral("UPDATE TOP"));
    Nodes target = tableName(s, i);
    if (target.empty())
        fail(QStringLiteral("UPDATE sin tabla"));
    bool upd = false;
    // Hints may be written with WITH or as a bare group after the table; both spellings are
    // skipped, so that SET is the next token either way.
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
Nodes TranslatorEngine::changeRows(bool isUpdate, Nodes &s, size_t i, const Nodes &target)
{
    // These searches run over the top level of the statement, where a subquery is a single Group
    // node. WHERE is looked for from FROM onwards when there is one. The slices below are cut with
    // these indices and in no fixed order, so the code depends on take() leaving the positions in
    // s as they were.
    const int fromAt = find(s, "FROM", i);
    const int whereAt = find(s, "WHERE", fromAt >= 0 ? size_t(fromAt) : i);
    const size_t fromEnd = whereAt >= 0 ? size_t(whereAt) : s.size();
    Nodes sets;
    if (isUpdate) {
        sets = take(s, i, fromAt >= 0 ? size_t(fromAt) : fromEnd);
        setList(sets);
    }
    Nodes where;
    if (whereAt >= 0) {
        where = take(s, size_t(whereAt) + 1, s.size());
        expr(where);
    }
    Nodes out;
    if (isUpdate) {
        out.push_back(word(QStringLiteral("UPDATE")));
    } else {
        out.push_back(word(QStringLiteral("DELETE")));
        out.push_back(word(QStringLiteral("FROM")));
    }
    // With no FROM list the target is the sole table, so the statement keeps its shape and needs
    // neither an alias nor a row match.
    if (fromAt < 0) {
        out.insert(out.end(), target.begin(), target.end());
        if (isUpdate) {
            out.push_back(word(QStringLiteral("SET")));
            append(out, std::move(sets));
        }
        if (!where.empty()) {
            out.push_back(word(QStringLiteral("WHERE")));
            append(out, std::move(where));
        }
        return out;
    }
    Nodes from = take(s, size_t(fromAt) + 1, fromEnd);
    Nodes table;
    Node ref;
    // Done before expr() touches the list, while it still has the T-SQL form that findTarget()
    // looks for with its tests on JOIN, AS and WITH.
    const bool inFrom = findTarget(from, key(target.back()), &table, &ref);
    expr(from);
    if (!inFrom) {
        // A target that the list does not name is related to it by the WHERE condition alone,
        // which is also how PostgreSQL joins the target to a FROM or USING list.
        out.insert(out.end(), target.begin(), target.end());
    } else {
        // The table now appears twice: as talvo_target, whose rows change, and in the list under
        // its own name, which the SET values and conditions refer to. UPDATE p SET Total = l.Suma
        // FROM Pedidos p JOIN Lineas l ON ... becomes UPDATE Pedidos AS talvo_target SET Total =
        // l.Suma FROM Pedidos p JOIN Lineas l ON ... WHERE talvo_target.ctid = p.ctid.
        out.insert(out.end(), table.begin(), table.end());
        out.push_back(word(QStringLiteral("AS")));
        out.push_back(word(QStringLiteral("talvo_target")));
    }
    if (isUpdate) {
        out.push_back(word(QStringLiteral("SET")));
        append(out, std::move(sets));
        out.push_back(word(QStringLiteral("FROM")));
    } else {
        out.push_back(word(QStringLiteral("USING")));
    }
    append(out, std::move(from));
    Nodes cond;
    if (inFrom) {
        // ctid is where a row version is stored, so it pairs the two appearances of the same row
        // without knowing the table's key. Where an outer join fills the target's side with nulls,
        // ctid is null too and the comparison selects nothing.
        cond = {raw(QStringLiteral("talvo_target.ctid")), opn(QStringLiteral("=")), ref, opn(QStringLiteral(".")),
            word(QStringLiteral("ctid"))};
    }
    if (!where.empty()) {
        if (!cond.empty())
            cond.push_back(word(QStringLiteral("AND")));
        // The parentheses keep an OR in the condition from escaping the row match: ctid = ctid AND
        // (a OR b). Without them b alone would be enough to change a row.
        cond.push_back(group(std::move(where)));
    }
    if (!cond.empty()) {
        out.push_back(word(QStringLiteral("WHERE")));
        append(out, std::move(cond));
    }
    return out;
}

Nodes TranslatorEngine::remove(Nodes s)
{
    size_t i = 1;
    if (i < s.size() && s[i].is("TOP"))
        fail(QStringLiteral("DELETE TOP"));
    // Both DELETE FROM t and DELETE t FROM list are accepted. The first FROM must be stepped over
    // here, or changeRows() would take it for the start of a row list.
    if (i < s.size() && s[i].is("FROM"))
        ++i;
    Nodes target = tableName(s, i);
    if (target.empty())
        fail(QStringLiteral("DELETE sin tabla"));
    return changeRows(false, s, i, target);
}

// ------------------------------------------------ batch statements
Nodes TranslatorEngine::set(Nodes s)
{
    // SET has two unrelated meanings: with a variable it is an assignment, otherwise it names a
    // session option.
    if (s.size() >= 2 && s[1].k == K::Var) {
        const QString v = varName(s[1].text());
        if (!m_vars.contains(v))
            fail(QStringLiteral("la variable %1 sin DECLARE").arg(s[1].text()));
        if (s.size() < 4 || !s[2].op("="))
            fail(QStringLiteral("SET de variable"));
        Nodes value(s.begin() + 3, s.end());
        // For a parenthesised query just the children of the group are replaced, so the
        // parentheses that a scalar subquery needs stay around the translated SELECT.
        if (!value.empty() && value.front().k == K::Group && !value.front().kids().empty()
            && value.front().kids().front().is("SELECT"))
            value.front().kids() = select(std::move(value.front().kids()), false);
        else
            expr(value);
        return assign(v, std::move(value));
    }
    if (s.size() < 2)
        fail(QStringLiteral("SET"));
    const QString option = s[1].text().toUpper();
    // These options give an empty list, which means there is nothing to run. The value is not
    // looked at, so ON and OFF are dropped alike.
    static const QStringList ignored = {QStringLiteral("ARITHABORT"), QStringLiteral("NOCOUNT"),
        QStringLiteral("QUOTED_IDENTIFIER"), QStringLiteral("ANSI_PADDING"), QStringLiteral("ANSI_WARNINGS"),
        QStringLiteral("ANSI_NULLS"), QStringLiteral("CONCAT_NULL_YIELDS_NULL"), QStringLiteral("NUMERIC_ROUNDABORT"),
        QStringLiteral("XACT_ABORT"), QStringLiteral("ANSI_NULL_DFLT_ON"), QStringLiteral("IMPLICIT_TRANSACTIONS"),
        QStringLiteral("DEADLOCK_PRIORITY")};
    if (ignored.contains(option))
        return {};
    if (option == u"DATEFIRST") {
        // The number goes into raw text, so it is checked first. toInt() gives 0 for something
        // like 1.5, which the lower bound then refuses.
        if (s.size() != 3 || s[2].k != K::Number || s[2].text().toInt() < 1 || s[2].text().toInt() > 7)
            fail(QStringLiteral("SET DATEFIRST"));
        return {raw(QString(QStringLiteral("SET talvo.datefirst = ") + s[2].text()))};
    }
    // SQL Server's 0 gives up at once and -1 waits for ever; the server's 0
    // waits for ever, and its shortest wait is a millisecond.
    if (option == u"LOCK_TIMEOUT" && s.size() == 4 && s[2].op("-") && s[3].k == K::Number)
        return {raw(QStringLiteral("SET lock_timeout = 0"))};
    // The lexer makes the minus sign a token of its own, which is why a negative wait was matched
    // above as four nodes and a plain one here as three. 0 becomes 1, and 5000 stays 5000.
    if (option == u"LOCK_TIMEOUT" && s.size() == 3 && s[2].k == K::Number) {
        const int ms = s[2].text().toInt();
        return {raw(QStringLiteral("SET lock_timeout = %1").arg(ms == 0 ? 1 : ms))};
    }
    if (option == u"TRANSACTION") {
        QString level;
        // Joining the tokens with one space each makes the comparison independent of the spacing,
        // comments and letter case of the source.
        for (size_t k = 2; k < s.size(); ++k)
            level += s[k].text().toUpper() + u' ';
        level = level.trimmed();
        if (level == u"ISOLATION LEVEL READ UNCOMMITTED" || level == u"ISOLATION LEVEL READ COMMITTED")
            return {raw(QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION ISOLATION LEVEL READ COMMITTED"))};
        // SNAPSHOT is renamed because PostgreSQL has no level of that name; its REPEATABLE READ
        // works on a snapshot. The other two names exist on both sides and pass unchanged.
        if (level == u"ISOLATION LEVEL REPEATABLE READ" || level == u"ISOLATION LEVEL SERIALIZABLE"
            || level == u"ISOLATION LEVEL SNAPSHOT")
            return {raw(QString(QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION ")
                + level.replace(QStringLiteral("SNAPSHOT"), QStringLiteral("REPEATABLE READ"))))};
    }
    fail(QStringLiteral("SET %1").arg(option));
}

// Variables live in the PostgreSQL session as custom settings named talvo.v_ plus the variable.
// Assigning n the value 5 gives SELECT set_config('talvo.v_n', COALESCE(CAST(5 AS text), ''),
// false). `v` must already have been through varName(), as it is pasted into the quoted setting
// name.
Nodes TranslatorEngine::assign(const QString &v, Nodes value)
{
    // The raw fragments are unbalanced on purpose: this one opens COALESCE( and CAST(, and the one
    // after the value closes both. Settings hold text, hence the cast, and COALESCE keeps a null
    // from reaching set_config. The final false makes the setting outlast the current transaction.
    Nodes inner {raw(QStringLiteral("'talvo.v_%1', COALESCE(CAST(").arg(v))};
    inner.insert(inner.end(), value.begin(), value.end());
    inner.push_back(raw(QStringLiteral("AS text), ''), false")));
    return nodes(word(QStringLiteral("SELECT")), word(QStringLiteral("set_config")), group(std::move(inner)));
}

Nodes TranslatorEngine::declare(Nodes s)
{
    // DECLARE @a type [= value] [, @b type ...]
    std::vector<Nodes> items = splitComma(take(s, 1, s.size()));
    Nodes out;
    for (Nodes &it : items) {
        // An item needs at least a variable and a type name. The optional AS between them is not
        // stepped over, so it would be read as the type.
        if (it.size() < 2 || it[0].k != K::Var || !isNameName(it[1]))
            fail(QStringLiteral("DECLARE"));
        size_t k = 2;
        // Points into the item itself, which is left unchanged until mapType() has read the size.
        // k moves past the group, so that it stands on a possible = next.
        const Node *size = k < it.size() && it[k].k == K::Group ? &it[k++] : nullptr;
        if (it[1].is("TABLE"))
            fail(QStringLiteral("DECLARE ... TABLE"));
        const auto t = mapType(it[1].text(), size);
        if (!t)
            fail(QStringLiteral("DECLARE de tipo %1").arg(it[1].text()));
        const QString v = varName(it[0].text());
        // Registers the variable with its PostgreSQL type, which is what later lets set() accept
        // it.
        m_vars.insert(v, t->pg);
        Nodes value;
        if (k < it.size() && it[k].op("=")) {
            value.assign(it.begin() + k + 1, it.end());
            expr(value);
        } else {
            // A variable declared without a value is still assigned, so that a value left in the
            // session by an earlier use of the same name does not show through.
            value = {word(QStringLiteral("NULL"))};
        }
        if (!out.empty())
            fail(QStringLiteral("DECLARE de varias variables con valor"));
        out = assign(v, std::move(value));
    }
    return out;
}

// EXEC proc a, b / EXEC proc @p = a -> the PostgreSQL function of that name.
Nodes TranslatorEngine::exec(Nodes s)
{
    size_t i = 1;
    // Both a procedure name or result held in a variable and a statement built as text are
    // refused, because the function to call has to be known at translation time.
    if (i < s.size() && s[i].k == K::Var)
        fail(QStringLiteral("EXEC @variable"));
    if (i < s.size() && s[i].k == K::Group)
        fail(QStringLiteral("EXEC de un texto"));
    Nodes name = tableName(s, i);
    if (name.empty())
        fail(QStringLiteral("EXEC sin procedimiento"));
    std::vector<Nodes> args = splitComma(take(s, i, s.size()));
    // With nothing after the name there are no arguments, whatever splitComma() makes of an empty
    // list; a blank item must not end up as an argument.
    if (i >= s.size())
        args.clear();
    Nodes inner;
    for (size_t k = 0; k < args.size(); ++k) {
        Nodes &a = args[k];
        if (k)
            inner.push_back(opn(QStringLiteral(",")));
        // A named argument @Cod = 5 becomes cod => '5': the @ is cut off, the name is put in lower
        // case, and the first two nodes go so that what remains is the value alone.
        if (a.size() >= 3 && a[0].k == K::Var && a[1].op("=")) {
            inner.push_back(raw(asciiLower(a[0].text().mid(1))));
            inner.push_back(raw(QStringLiteral("=>")));
            a.erase(a.begin(), a.begin() + 2);
        }
        // A trailing OUTPUT asks for a value back through the argument, and the SELECT built here
        // assigns nothing to variables.
        if (!a.empty() && (a.back().is("OUTPUT") || a.back().is("OUT")))
            fail(QStringLiteral("EXEC con parámetros OUTPUT"));
        // A number goes as an untyped literal, so that it fits a smallint
        // or numeric argument as SQL Server converts it.
        if (a.size() == 1 && a[0].k == K::Number)
            a[0] = str(a[0].text());
        else if (a.size() == 2 && a[0].op("-") && a[1].k == K::Number)
            a = {str(QString(u'-' + a[1].text()))};
        expr(a);
        inner.insert(inner.end(), a.begin(), a.end());
    }
    // The group is added even when it is empty, because a function call needs its parentheses.
    // EXEC p 3, @Cod = -5 gives SELECT * FROM p('3', cod => '-5').
    Nodes out {word(QStringLiteral("SELECT")), opn(QStringLiteral("*")), word(QStringLiteral("FROM"))};
    out.insert(out.end(), name.begin(), name.end());
    out.push_back(group(std::move(inner)));
    return out;
}

// IF OBJECT_ID('tempdb..#T') IS NOT NULL DROP TABLE #T (also with
// (SELECT OBJECT_ID(...)) and BEGIN ... END) -> DROP ... IF EXISTS.
Nodes TranslatorEngine::ifStatement(Nodes s)
{
    size_t i = 1;
    const Node *call = nullptr;
    // Accepts the call either bare or as the three-node group (SELECT OBJECT_ID(...)). `call`
    // points into s, which stays unchanged from here on; the body is worked on as a copy.
    if (i + 1 < s.size() && s[i].is("OBJECT_ID") && s[i + 1].k == K::Group) {
        call = &s[i + 1];
        i += 2;
    } else if (i < s.size() && s[i].k == K::Group && s[i].kids().size() == 3 && s[i].kids()[0].is("SELECT")
        && s[i].kids()[1].is("OBJECT_ID") && s[i].kids()[2].k == K::Group) {
        call = &s[i].kids()[2];
        i += 1;
    }
    if (!call || call->kids().empty() || call->kids()[0].k != K::String || i + 2 >= s.size() || !s[i].is("IS")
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
    QString object = call->kids()[0].text();
    // 'tempdb..#T' is cut to '#T', so that it can be compared with the last part of the name in
    // the DROP.
    const int dots = object.lastIndexOf(u'.');
    if (dots >= 0)
        object = object.mid(dots + 1);
    if (body.size() < 3 || !body[0].is("DROP") || !(body[1].is("TABLE") || body[1].is("VIEW")))
        fail(QStringLiteral("IF OBJECT_ID con un cuerpo que no es DROP"));
    size_t j = 2;
    Nodes name = tableName(body, j);
    // IF EXISTS tests the very table being dropped, so the rewrite holds just when the condition
    // names that same object. Anything left after the name is refused too, as it would otherwise
    // run without its condition.
    if (name.empty() || j != body.size() || key(name.back()) != object.toLower())
        fail(QStringLiteral("IF OBJECT_ID con un DROP de otro objeto"));
    if (body[1].is("VIEW"))
        return dropView(name.back());
    Nodes out {word(QStringLiteral("DROP")), word(QStringLiteral("TABLE")), word(QStringLiteral("IF")),
        word(QStringLiteral("EXISTS"))};
    out.insert(out.end(), name.begin(), name.end());
    return out;
}

// Passes the view's name as a string to the database function talvo_drop_view, the counterpart of
// the talvo_create_view call made in create().
Nodes TranslatorEngine::dropView(const Node &name)
{
    return {word(QStringLiteral("SELECT")), word(QStringLiteral("talvo_drop_view")), group({str(objectName(name))})};
}

Nodes TranslatorEngine::drop(Nodes s)
{
    if (s.size() < 3)
        fail(QStringLiteral("DROP"));
    size_t i = 2;
    // The size test makes sure that a name follows IF EXISTS at index 4.
    const bool ifExists = s.size() > 4 && s[2].is("IF") && s[3].is("EXISTS");
    if (ifExists)
        i = 4;
    Nodes name = tableName(s, i);
    // The name must end the statement, so a list such as DROP TABLE a, b is refused rather than
    // cut to its first table.
    if (name.empty() || i != s.size())
        fail(QStringLiteral("DROP"));
    if (s[1].is("VIEW"))
        return dropView(name.back());
    if (s[1].is("TABLE") || s[1].is("FUNCTION") || s[1].is("PROCEDURE")) {
        // Procedures are called as functions by exec(), so dropping one means dropping a function.
        Nodes out {word(QStringLiteral("DROP")),
            word(s[1].is("PROCEDURE") ? QStringLiteral("FUNCTION") : s[1].text().toUpper())};
        if (ifExists) {
            out.push_back(word(QStringLiteral("IF")));
            out.push_back(word(QStringLiteral("EXISTS")));
        }
        out.insert(out.end(), name.begin(), name.end());
        return out;
    }
    fail(QStringLiteral("DROP %1").arg(s[1].text().toUpper()));
}

Nodes TranslatorEngine::create(Nodes s)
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
        // SCHEMABINDING is left out of the definition; other view options are not skipped and run
        // into the check for AS.
        if (i + 1 < s.size() && s[i].is("WITH") && s[i + 1].is("SCHEMABINDING"))
            i += 2;
        if (i >= s.size() || !s[i].is("AS"))
            fail(QStringLiteral("CREATE VIEW sin AS"));
        ++i;
        Nodes body = select(take(s, i, s.size()), false);
        QStringList params;
        QString definition;
        if (!cols.empty()) {
            expr(cols.front().kids());
            definition = render(cols, &params) + u' ';
        }
        definition += QStringLiteral("AS ") + render(body, &params);
        // The definition travels as one string literal, where a bound parameter could not be
        // filled in, so a view that uses any is refused.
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
        // Read with tableName() so that a qualified index name is taken whole; just its last part
        // is passed on.
        Nodes index = tableName(s, i);
        if (index.empty() || i >= s.size() || !s[i].is("ON"))
            fail(QStringLiteral("CREATE INDEX"));
        ++i;
        Nodes table = tableName(s, i);
        if (table.empty() || i >= s.size() || s[i].k != K::Group)
            fail(QStringLiteral("CREATE INDEX"));
        Node cols = s[i++];
        expr(cols.kids());
        QStringList params;
        // The columns go as text because they are an argument of talvo_create_index and not part
        // of a statement here. CREATE UNIQUE INDEX i ON t (a) gives a call with the index, the
        // table, the column text and true.
        const QString colText = render(cols.kids(), &params);
        return {word(QStringLiteral("SELECT")), word(QStringLiteral("talvo_create_index")),
            group({str(objectName(index.back())), opn(QStringLiteral(",")), str(objectName(table.back())),
                opn(QStringLiteral(",")), str(colText), opn(QStringLiteral(",")),
                word(unique ? QStringLiteral("true") : QStringLiteral("false"))})};
    }
    fail(QStringLiteral("CREATE %1").arg(i < s.size() ? s[i].text().toUpper() : QString()));
}

// CREATE TABLE: temporary tables for #names; types mapped; text columns
// take the database's collation so they compare with its columns.
Nodes TranslatorEngine::createTable(Nodes s)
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
    // Splits a copy of the children at the commas between definitions; the comma in numeric(10,2)
    // is inside a deeper group and does not count.
    std::vector<Nodes> cols = splitComma(s[i].kids());
    Nodes defs;
    for (size_t c = 0; c < cols.size(); ++c) {
        Nodes &col = cols[c];
        if (c)
            defs.push_back(opn(QStringLiteral(",")));
        // Two names in a row mean a column and its type. The excluded words open table
        // constraints, which would otherwise look like a column called PRIMARY of type KEY.
        if (col.size() >= 2 && isNameName(col[0]) && isNameName(col[1]) && !col[0].is("PRIMARY")
            && !col[0].is("CONSTRAINT") && !col[0].is("UNIQUE")) {
            size_t k = 2;
            const Node *size = k < col.size() && col[k].k == K::Group ? &col[k++] : nullptr;
            const auto t = mapType(col[1].text(), size);
            if (!t)
                fail(QStringLiteral("el tipo %1").arg(col[1].text()));
            defs.push_back(col[0]);
            defs.push_back(raw(t->pg));
            bool collate = t->text;
            for (; k < col.size(); ++k) {
                // The source's collation is dropped together with its name, since a text column
                // gets es_ci at the end and may carry one collation only.
                if (col[k].is("COLLATE") && k + 1 < col.size()) {
                    ++k;
                    continue;
                }
                if (col[k].is("IDENTITY")) {
                    // Steps over the arguments of IDENTITY, so that the loop does not copy the
                    // group after the PostgreSQL clause, where it would not parse.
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

} // namespace talvo::sql::tsql
