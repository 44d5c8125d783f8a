/*
 * Translates T-SQL function calls through a table keyed by upper-case name. function looks the
 * name up, checks the argument count, and then renames the call, swaps it for a fixed expression,
 * keeps it, or passes it to iif, datePart, cast or convert. Arguments arrive untranslated and are
 * run through expr on the way, except where a literal, a type or a date part has to be read as
 * written. Date literals converted to a date type are parsed during translation, while other
 * values with a style go to run-time functions.
 */
#include "platform/sql/TranslatorEngine.h"

#include <QHash>

#include <initializer_list>
#include <iterator>

namespace talvo::sql::tsql {

namespace {

// How a SQL Server function becomes PostgreSQL.
enum class CallForm {
    Rename, // the same arguments under the name `target`
    Constant, // the expression `target`; the arguments are dropped
    Keep, // the same call with its arguments rewritten
    // These last four forms are built by methods of their own, and their table entries have no
    // target.
    Iif,
    DatePart,
    Convert,
    Cast,
};

// As minArgs it switches the count check off, and maxArgs is then not looked at.
constexpr int anyCount = -1;

struct FunctionForm {
    CallForm form;
    int minArgs = anyCount; // argument counts refused outside [minArgs, maxArgs]
    int maxArgs = anyCount;
    const char *target = nullptr;
    // For example 0b1 casts just the first argument, and 0b111 the first three.
    unsigned textArgs = 0; // bit k: argument k is cast to text first
};

// The functions the translator knows, by their upper-case name. Any other
// name is a user function or a table-valued source and is kept.
const QHash<QString, FunctionForm> &functionForms()
{
    // Built once, on the first call. Keys must be in upper case, because function looks them up
    // after toUpper.
    static const QHash<QString, FunctionForm> forms = [] {
        QHash<QString, FunctionForm> m;
        const auto add = [&m](std::initializer_list<const char *> names, FunctionForm form) {
            for (const char *n : names)
                m.insert(QString::fromLatin1(n), form);
        };
        // Both bounds are inclusive, so 2, 2 means exactly two arguments. Fields left out of the
        // braces keep the defaults of FunctionForm.
        add({"ISNULL"}, {CallForm::Rename, 2, 2, "COALESCE"});
        add({"COUNT_BIG"}, {CallForm::Rename, anyCount, anyCount, "count"});
        add({"SCOPE_IDENTITY", "IDENT_CURRENT"}, {CallForm::Constant, anyCount, anyCount, "scope_identity()"});
        add({"NEWID"}, {CallForm::Constant, anyCount, anyCount, "gen_random_uuid()"});
        add({"GETDATE", "CURRENT_TIMESTAMP", "SYSDATETIME"}, {CallForm::Constant, 0, 0, "getdate()"});
        // The caller's default schema: the one the program's tables are in.
        add({"SCHEMA_NAME"}, {CallForm::Constant, 0, 0, "current_schema()"});
        // The bounds of this entry and of the DatePart and Convert ones protect the methods behind
        // them: iif, datePart and convert index their arguments without checking the count.
        // Loosening a range here calls for a check there.
        add({"IIF"}, {CallForm::Iif, 3, 3});
        add({"DATEADD", "DATEDIFF"}, {CallForm::DatePart, 3, 3});
        add({"DATEPART", "DATENAME"}, {CallForm::DatePart, 2, 2});
        add({"YEAR"}, {CallForm::Rename, 1, 1, "datepart_year"});
        add({"MONTH"}, {CallForm::Rename, 1, 1, "datepart_month"});
        add({"DAY"}, {CallForm::Rename, 1, 1, "datepart_day"});
        add({"CONVERT", "TRY_CONVERT"}, {CallForm::Convert, 2, 3});
        // No count is given because AS, not a comma, separates the parts; cast does its own
        // checking.
        add({"CAST"}, {CallForm::Cast});
        add({"LEN", "DATALENGTH"}, {CallForm::Rename, 1, 1, "len", 0b1});
        add({"LEFT"}, {CallForm::Rename, 2, 2, "left", 0b1});
        add({"RIGHT"}, {CallForm::Rename, 2, 2, "right", 0b1});
        add({"SUBSTRING"}, {CallForm::Rename, 3, 3, "substring", 0b1});
        add({"REPLACE"}, {CallForm::Rename, 3, 3, "talvo_replace", 0b111});
        add({"ISNUMERIC"}, {CallForm::Rename, 1, 1, "isnumeric", 0b1});
        add({"CHAR", "NCHAR"}, {CallForm::Rename, 1, 1, "chr"});
        add({"REPLICATE"}, {CallForm::Rename, anyCount, anyCount, "repeat"});
        add({"CHARINDEX", "STR", "SPACE", "STUFF", "ROUND", "LTRIM", "RTRIM", "ABS", "COALESCE", "UPPER", "LOWER",
                "SUM", "MAX", "MIN", "AVG", "COUNT", "FLOOR", "CEILING", "POWER", "SQRT", "SIGN", "NULLIF", "EXISTS",
                "ROW_NUMBER", "RANK", "DENSE_RANK", "OBJECT_ID", "VALUES"},
            {CallForm::Keep});
        return m;
    }();
    return forms;
}

// Joins argument lists that are already translated, moving their nodes. An empty list gives fn().
Nodes callOf(const QString &fn, std::vector<Nodes> list)
{
    Nodes inner;
    for (size_t k = 0; k < list.size(); ++k) {
        if (k)
            inner.push_back(opn(QStringLiteral(",")));
        inner.insert(inner.end(), std::make_move_iterator(list[k].begin()), std::make_move_iterator(list[k].end()));
    }
    return nodes(word(fn), group(std::move(inner)));
}

} // namespace

// Function calls.
Nodes TranslatorEngine::function(const Node &name, Node args)
{
    const QString f = name.text().toUpper();
    // SCOPE_IDENTITY() after an INSERT of the same batch: the identity that
    // insert drew for its table, which an identity drawn meanwhile by a
    // trigger (lastval()) does not move.
    if (f == u"SCOPE_IDENTITY" && !m_lastInsertTable.isEmpty())
        return nodes(word(QStringLiteral("scope_identity")), group(nodes(str(m_lastInsertTable))));
    const auto it = functionForms().constFind(f);
    // A table-valued source may hold a sub-select directly in its parentheses, so that case goes
    // to select; other argument lists go to groupExpr.
    if (it == functionForms().constEnd()) {
        // A user function or a table-valued source: keep, rewrite the arguments.
        if (!args.kids().empty() && (args.kids().front().is("SELECT") || args.kids().front().is("WITH")))
            args.kids() = select(std::move(args.kids()), false);
        else
            groupExpr(args.kids());
        return nodes(name, std::move(args));
    }
    const FunctionForm &form = *it;
    // Handled before the list is split: commas stay where they are, and COUNT(DISTINCT x) or
    // COUNT(*) pass through as one list.
    if (form.form == CallForm::Keep) {
        groupExpr(args.kids());
        return nodes(name, std::move(args));
    }
    if (form.form == CallForm::Cast)
        return cast(std::move(args.kids()));
    // Empty parentheses leave the vector empty, so GETDATE() counts as zero arguments and meets
    // its 0, 0 range.
    std::vector<Nodes> a;
    if (!args.kids().empty())
        a = splitComma(std::move(args.kids()));
    if (form.minArgs != anyCount && (int(a.size()) < form.minArgs || int(a.size()) > form.maxArgs))
        fail(QStringLiteral("%1 con %2 argumentos").arg(f).arg(a.size()));
    switch (form.form) {
    case CallForm::Rename:
        // expr has to come before castText, which translates nothing. REPLACE(a, 'x', 'y') ends as
        // talvo_replace with its three arguments each inside CAST(... AS text). The test against
        // 32 keeps the shift within the width of the mask.
        for (size_t k = 0; k < a.size(); ++k) {
            expr(a[k]);
            if (k < 32 && (form.textArgs & (1u << k)))
                a[k] = castText(std::move(a[k]));
        }
        return callOf(QString::fromLatin1(form.target), std::move(a));
    case CallForm::Constant:
        // The arguments are discarded untranslated, so nothing in them can raise a translation
        // error.
        return {raw(QString::fromLatin1(form.target))};
    case CallForm::Iif:
        return iif(a);
    case CallForm::DatePart:
        return datePart(f, a);
    case CallForm::Convert:
        return convert(a);
    // Both forms have returned above; naming them keeps the switch complete over CallForm.
    case CallForm::Keep:
    case CallForm::Cast:
        break;
    }
    Q_UNREACHABLE();
    return {};
}

// IIF(c, a, b) -> CASE WHEN c THEN a ELSE b END
Nodes TranslatorEngine::iif(std::vector<Nodes> &a)
{
    // The function table guarantees three arguments. joints[k] is the word that follows argument
    // k, so IIF(x > 0, 'a', 'b') gives (CASE WHEN x > 0 THEN 'a' ELSE 'b' END).
    for (Nodes &x : a)
        expr(x);
    Nodes r {word(QStringLiteral("CASE")), word(QStringLiteral("WHEN"))};
    const char *const joints[] = {"THEN", "ELSE", "END"};
    for (size_t k = 0; k < 3; ++k) {
        r.insert(r.end(), std::make_move_iterator(a[k].begin()), std::make_move_iterator(a[k].end()));
        r.push_back(word(QString::fromLatin1(joints[k])));
    }
    // The group is needed: takeOperandBack treats a bare END as a keyword and would find no
    // operand if the IIF stood to the left of LIKE or = ''.
    return nodes(group(std::move(r)));
}

// DATEADD(part, n, d), DATEDIFF(part, a, b), DATEPART(part, d) -> the
// run-time function of that part (dateadd_month ...).
Nodes TranslatorEngine::datePart(const QString &f, std::vector<Nodes> &a)
{
    // The part is a keyword and not a column, so it must be a single name and is read before expr
    // can touch anything. DATENAME passes the argument check but is refused just below, whatever
    // its part.
    if (a[0].size() != 1 || !isNameName(a[0][0]))
        fail(QStringLiteral("%1 con una parte de fecha no válida").arg(f));
    const QString part = canonicalDatePart(a[0][0].text());
    if (part.isEmpty() || f == u"DATENAME")
        fail(QStringLiteral("%1(%2)").arg(f, a[0][0].text()));
    std::vector<Nodes> rest;
    for (size_t k = 1; k < a.size(); ++k) {
        expr(a[k]);
        rest.push_back(std::move(a[k]));
    }
    QString p = part;
    // Adding or counting by dayofyear or weekday works in whole days, so DATEADD(weekday, 3, d)
    // becomes dateadd_day(3, d). DATEPART keeps the parts apart because there they give different
    // numbers.
    if (f != u"DATEPART" && (p == u"dayofyear" || p == u"weekday"))
        p = QStringLiteral("day");
    // The part moves into the name and the other arguments keep their order: DATEDIFF(month, a, b)
    // gives datediff_month(a, b).
    return callOf(f.toLower() + u'_' + p, std::move(rest));
}

// CAST(x AS type[(n)])
Nodes TranslatorEngine::cast(Nodes in)
{
    // Searched from the end, because the type comes last. An AS belonging to a nested CAST sits
    // inside its own group and is not seen here.
    const int as = [&] {
        for (int k = int(in.size()) - 1; k >= 0; --k)
            if (in[k].is("AS"))
                return k;
        return -1;
    }();
    // AS needs at least one node before it and a type name after it.
    if (as < 1 || as + 1 >= int(in.size()))
        fail(QStringLiteral("CAST mal formado"));
    // Points into in, so it may be used only until the resize below.
    const Node *size = as + 2 < int(in.size()) && in[as + 2].k == K::Group ? &in[as + 2] : nullptr;
    const auto t = mapType(in[as + 1].text(), size);
    if (!t)
        fail(QStringLiteral("CAST AS %1").arg(in[as + 1].text()));
    // A lone literal is parsed here, so its day and month order does not depend on the server's
    // DateStyle setting.
    if (as == 1 && in[0].k == K::String && t->pg.startsWith(QLatin1String("timestamp")))
        return dateLiteral(in[0].text(), 0, false);
    // Cuts off AS and the SQL Server type; the mapped type is written in their place once the
    // value is translated.
    in.resize(size_t(as));
    expr(in);
    in.push_back(word(QStringLiteral("AS")));
    in.push_back(raw(t->pg));
    return nodes(word(QStringLiteral("CAST")), group(std::move(in)));
}

Nodes TranslatorEngine::dateLiteral(const QString &text, int style, bool dateOnly)
{
    // A literal that cannot be read under the given style stops the translation instead of
    // reaching the server. The result is written as date or timestamp(3), whatever precision the
    // caller's mapped type had.
    const auto iso = parseDateLiteral(text, style, dateOnly);
    if (!iso)
        fail(QStringLiteral("la fecha '%1'").arg(text));
    Nodes inner {
        str(*iso), word(QStringLiteral("AS")), raw(dateOnly ? QStringLiteral("date") : QStringLiteral("timestamp(3)"))};
    return nodes(word(QStringLiteral("CAST")), group(std::move(inner)));
}

// CONVERT(type[(n)], x[, style])
Nodes TranslatorEngine::convert(std::vector<Nodes> &a)
{
    Nodes &type = a[0];
    if (type.empty() || !isNameName(type[0]))
        fail(QStringLiteral("CONVERT sin tipo"));
    // Points into a[0], which is left untouched below, so it still holds for the size tests near
    // the end.
    const Node *size = type.size() > 1 && type[1].k == K::Group ? &type[1] : nullptr;
    const auto t = mapType(type[0].text(), size);
    if (!t)
        fail(QStringLiteral("CONVERT a %1").arg(type[0].text()));
    // Zero stands for no style, so an explicit 0 and a missing third argument take the same path.
    // The style must be a number literal because it selects the code to generate.
    int style = 0;
    if (a.size() == 3) {
        if (a[2].size() != 1 || a[2][0].k != K::Number)
            fail(QStringLiteral("CONVERT con un estilo que no es un número"));
        style = a[2][0].text().toInt();
    }
    Nodes x = std::move(a[1]);
    const bool toDate = t->pg.startsWith(QLatin1String("timestamp")) || t->pg == u"date";
    if (toDate && x.size() == 1 && x[0].k == K::String)
        return dateLiteral(x[0].text(), style, t->pg == u"date");
    expr(x);
    // The value is not known yet, so its text and the style go to talvo_to_datetime at run time.
    // For a date target the call is wrapped in a further CAST to date.
    if (toDate && style != 0) {
        Nodes args = castText(std::move(x));
        args.push_back(opn(QStringLiteral(",")));
        args.push_back(Node(K::Number, QString::number(style)));
        Nodes call = nodes(word(QStringLiteral("talvo_to_datetime")), group(std::move(args)));
        if (t->pg == u"date") {
            call.push_back(word(QStringLiteral("AS")));
            call.push_back(raw(QStringLiteral("date")));
            return nodes(word(QStringLiteral("CAST")), group(std::move(call)));
        }
        return call;
    }
    // A style with a text target means formatting. CONVERT(varchar(10), f, 103) calls
    // talvo_datetime_text(f, 103) and casts the result to the mapped type, which applies the
    // length; without a length the call is returned as it is.
    if (t->text && style != 0) {
        Nodes args = std::move(x);
        args.push_back(opn(QStringLiteral(",")));
        args.push_back(Node(K::Number, QString::number(style)));
        Nodes call = nodes(word(QStringLiteral("talvo_datetime_text")), group(std::move(args)));
        if (size) {
            call.push_back(word(QStringLiteral("AS")));
            call.push_back(raw(t->pg));
            return nodes(word(QStringLiteral("CAST")), group(std::move(call)));
        }
        return call;
    }
    // A copy, since the length may be appended: CONVERT(varchar, x) gets (30), while varchar(50)
    // already carries its size and text takes none.
    QString pg = t->pg;
    if (t->text && !size && type[0].text().compare(QLatin1String("text"), Qt::CaseInsensitive) != 0)
        pg += QStringLiteral("(30)"); // SQL Server's length when none is given
    x.push_back(word(QStringLiteral("AS")));
    x.push_back(raw(pg));
    return nodes(word(QStringLiteral("CAST")), group(std::move(x)));
}

} // namespace talvo::sql::tsql
