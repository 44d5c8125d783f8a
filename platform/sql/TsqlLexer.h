#pragma once

#include <QString>

#include <optional>
#include <vector>

// The pieces of the dialect translator below the statement level: tokens of
// SQL Server's dialect (parentheses nest them in groups), its data types and
// its date-time literals.

namespace talvo::sql::tsql {

enum class K { Word, Quoted, String, Number, Param, Var, Op, Group, Raw };

struct Node {
    K k = K::Word;
    QString text; // Word: as written; Quoted: the name; String: the value; Raw: emitted as is
    std::vector<Node> kids; // Group
    bool is(const char *word) const
    {
        return k == K::Word && text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    bool op(const char *o) const { return k == K::Op && text == QLatin1String(o); }
};

using Nodes = std::vector<Node>;

inline Node word(const QString &t)
{
    return Node {K::Word, t, {}};
}
inline Node raw(const QString &t)
{
    return Node {K::Raw, t, {}};
}
inline Node opn(const QString &t)
{
    return Node {K::Op, t, {}};
}
inline Node str(const QString &t)
{
    return Node {K::String, t, {}};
}
inline Node group(Nodes kids)
{
    Node n {K::Group, QString(), {}};
    n.kids = std::move(kids);
    return n;
}

inline bool isNameName(const Node &n)
{
    return n.k == K::Word || n.k == K::Quoted;
}

// Lower-cases A-Z only, as PostgreSQL folds unquoted names.
QString asciiLower(const QString &s);

// Tokenizes `text`: literals, comments and quoted or bracketed names are read
// whole, parentheses become groups. Throws TranslationError naming `statement`.
Nodes tokenize(const QString &text, const QString &statement);

struct TypeMap {
    QString pg;
    bool text = false;
};

// Maps a SQL Server type (name and optional size group) to PostgreSQL.
std::optional<TypeMap> mapType(const QString &name, const Node *size);

// Reads a SQL Server date-time literal for CONVERT style `style` into
// "yyyy-MM-dd HH:mm:ss.zzz" (or "yyyy-MM-dd" when `dateOnly`).
std::optional<QString> parseDateLiteral(const QString &text, int style, bool dateOnly);

// The canonical name of a DATEADD/DATEDIFF/DATEPART part ("wk" -> "week"),
// empty when unknown.
QString canonicalDatePart(const QString &part);

} // namespace talvo::sql::tsql
