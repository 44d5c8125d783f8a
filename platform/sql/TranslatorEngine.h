#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <vector>

#include "platform/sql/Translation.h"
#include "platform/sql/TranslationError.h"
#include "platform/sql/TsqlLexer.h"

// The translator of one statement text, shared by the files that each
// rewrite one kind of construct: Translator.cpp (batches, statements,
// output), TranslatorSelect.cpp (SELECT), TranslatorExpressions.cpp
// (expressions, LIKE, variables), TranslatorFunctions.cpp (function calls)
// and TranslatorStatements.cpp (DML and batch statements).

namespace talvo::sql::tsql {

class TranslatorEngine {
public:
    explicit TranslatorEngine(const QString &text);
    Translation run();

    // Whether `n` is a word that may begin a statement of a batch.
    static bool startsStatement(const Node &n);

private:
    [[noreturn]] void fail(const QString &what) const { throw TranslationError(what, m_text); }

    // --- Batches and statements (Translator.cpp)
    std::vector<Nodes> split(Nodes all);

    Nodes statement(Nodes s);
    // Index of the first top-level word `w` at or after `from`, or -1.
    static int find(const Nodes &s, const char *w, size_t from = 0);
    static bool isClauseWord(const Node &n);

    // --- SELECT (TranslatorSelect.cpp)
    Nodes select(Nodes s, bool topLevel);
    Nodes selectBranch(Nodes s, bool topLevel, bool *limited, Nodes *lock);
    static bool hasAggregate(const Nodes &items);
    // Select list: `Alias = expr` -> `expr AS Alias`; `@v = expr` assigns a variable.
    Nodes selectList(Nodes list);
    static std::vector<Nodes> splitComma(Nodes list);
    // ORDER BY items: NULLs first ascending and last descending, as SQL Server sorts.
    void orderBy(Nodes &order);
    // Table hints: WITH (NOLOCK), (NOLOCK), WITH (NOEXPAND), (UPDLOCK) ... are dropped;
    // UPDLOCK is reported so that the select can lock its rows.
    static bool isHintGroup(const Node &g, bool *updlock);
    void dropHints(Nodes &s, bool *updlock);
    // Readers that take update locks on a table (the "next number" pattern:
    // SELECT MAX(..) FROM t WITH (UPDLOCK)) wait for each other until the
    // transaction ends, as SQL Server's update locks make them. The lock is
    // taken by a statement of its own, so the reading statement's snapshot
    // comes after the wait.
    void lockTable(const Nodes &before, size_t n);
    static bool isTemp(const Node &n) { return n.k == K::Word && n.text().startsWith(u'#'); }

    // --- Expressions (TranslatorExpressions.cpp)
    // Rewrites an expression list in place: names, functions, parameters,
    // variables, LIKE, blank comparisons, hints, sub-selects.
    void expr(Nodes &s);
    // Contents of a parenthesised group that is not a sub-select (argument
    // lists, OVER clauses, IN lists, conditions).
    void groupExpr(Nodes &kids);
    static bool isComparison(const Node &n);
    static bool isKeywordBeforeGroup(const Node &n);
    // The operand just written before an operator (arithmetic binds tighter).
    static Nodes takeOperandBack(Nodes &out);
    // The operand that starts at s[i] (already rewritten node by node).
    Nodes takeOperandForward(Nodes &s, size_t &i);
    // a [NOT] LIKE b [ESCAPE c]: case-insensitive, accent-sensitive and with
    // SQL Server's [..] classes, under the database's nondeterministic
    // collation (which PostgreSQL's own LIKE refuses).
    void likeAt(Nodes &out, Nodes &s, size_t &i);
    static Nodes castText(Nodes operand);
    // A SQL Server pattern without classes as a PostgreSQL LIKE pattern with
    // backslash as escape.
    QString likeToPg(const QString &p, const QString &escape) const;
    QString likeToRegex(const QString &p, const QString &escape) const;
    Node variable(const QString &name);
    static QString varName(const QString &name) { return asciiLower(name.mid(1)); }

    // --- Function calls (TranslatorFunctions.cpp)
    Nodes function(const Node &name, Node args);
    Nodes iif(std::vector<Nodes> &a);
    Nodes datePart(const QString &f, std::vector<Nodes> &a);
    Nodes cast(Nodes in);
    Nodes dateLiteral(const QString &text, int style, bool dateOnly);
    // CONVERT(type[(n)], x[, style])
    Nodes convert(std::vector<Nodes> &a);

    // --- DML and batch statements (TranslatorStatements.cpp)
    // The name of a table reference starting at s[i] (name or a.b), advancing i.
    static Nodes tableName(const Nodes &s, size_t &i);
    static QString key(const Node &n) { return n.k == K::Word || n.k == K::Quoted ? n.text().toLower() : QString(); }
    Nodes insert(Nodes s);
    // Finds the table reference named (or aliased) `target` in a FROM list;
    // returns its table name and the name it is referred to by.
    static bool findTarget(const Nodes &from, const QString &target, Nodes *table, Node *ref);
    // SET targets may be qualified in SQL Server (SET t.Col = ...), never in PostgreSQL.
    void setList(Nodes &list);
    Nodes update(Nodes s);
    // The rest of an UPDATE (from its SET list at s[i]) or of a DELETE (after
    // its target): [FROM list] [WHERE condition]. When the rows come from a
    // FROM list, the target row is matched by its row id, so inner and outer
    // joins keep SQL Server's meaning.
    Nodes changeRows(bool isUpdate, Nodes &s, size_t i, const Nodes &target);
    Nodes remove(Nodes s);

    Nodes set(Nodes s);
    Nodes assign(const QString &v, Nodes value);
    Nodes declare(Nodes s);
    // EXEC proc a, b / EXEC proc @p = a -> the PostgreSQL function of that name.
    Nodes exec(Nodes s);
    // IF OBJECT_ID('tempdb..#T') IS NOT NULL DROP TABLE #T (also with
    // (SELECT OBJECT_ID(...)) and BEGIN ... END) -> DROP ... IF EXISTS.
    Nodes ifStatement(Nodes s);
    Nodes dropView(const Node &name);
    // The name as PostgreSQL stores it (folded like an unquoted name).
    static QString objectName(const Node &n) { return asciiLower(n.text()); }
    Nodes drop(Nodes s);
    Nodes create(Nodes s);
    // CREATE TABLE: temporary tables for #names; types mapped; text columns
    // take the database's collation so they compare with its columns.
    Nodes createTable(Nodes s);

    // --- Output (Translator.cpp)
    static QString renderName(const Node &n);
    QString render(const Nodes &s, QStringList *params) const;
    void renderInto(const Nodes &s, QString &out, QStringList *params) const;

    TextPool m_pool; // first: outlives every node of this translation
    QString m_text;
    QHash<QString, QString> m_vars; // declared variables and their PostgreSQL types
    QStringList m_prelude; // lock statements to run first
    QSet<QString> m_preludeSet;
    QList<Node> m_lockRefs; // names (or aliases) of the tables read WITH (UPDLOCK)
    // The table of the batch's last INSERT, as PostgreSQL names it: the one
    // a later SCOPE_IDENTITY() of the batch reads the identity of.
    QString m_lastInsertTable;
};

} // namespace talvo::sql::tsql
