#pragma once

#include <QHash>
#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <deque>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

// The pieces of the dialect translator below the statement level: tokens of
// SQL Server's dialect (parentheses nest them in groups), its data types and
// its date-time literals.

namespace talvo::sql::tsql {

// Parentheses nest at most this deep. Every step of the translation that
// follows the nesting (rewriting, copying, rendering) then has a bounded
// depth, so no statement can exhaust the stack.
constexpr int maxNesting = 256;

enum class K : std::uint8_t { Word, Quoted, String, Number, Param, Var, Op, Group, Raw };

class Node;
using Nodes = std::vector<Node>;

// The texts of the nodes of one translation. Equal texts are stored once, so
// a node is one small value however long the statement is (a statement of a
// million tokens stays within a few tens of megabytes). Nodes may only be
// made while a pool is alive on their thread, and must not outlive it.
class TextPool {
public:
    TextPool();
    ~TextPool();
    TextPool(const TextPool &) = delete;
    TextPool &operator=(const TextPool &) = delete;

    // The pooled copy of `text`; throws std::logic_error without a pool.
    static const QString *intern(QStringView text);

private:
    std::deque<QString> m_texts;
    QHash<QStringView, const QString *> m_index;
    std::array<const QString *, 128> m_single {}; // one ASCII character
    TextPool *m_previous;
};

// A token: a word, name, literal, marker or operator with its text, or a
// parenthesised group with its tokens.
class Node {
public:
    K k = K::Word;

    Node();
    Node(K kind, QStringView text);
    Node(const Node &other);
    Node(Node &&other) noexcept;
    Node &operator=(const Node &other);
    Node &operator=(Node &&other) noexcept;
    ~Node();

    // Word: as written; Quoted: the name; String: the value; Raw: emitted as
    // is. Empty for a group.
    const QString &text() const;
    // The tokens of a group (none for any other node). Asking a node that is
    // not a group for its tokens to change makes it an empty group.
    const Nodes &kids() const;
    Nodes &kids();

    bool is(const char *word) const
    {
        return k == K::Word && text().compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    bool op(const char *o) const { return k == K::Op && text() == QLatin1String(o); }

private:
    void release() noexcept;

    union {
        const QString *m_text; // any node but a group
        Nodes *m_kids; // a group (owned)
    };
};

inline Node word(QStringView t)
{
    return Node(K::Word, t);
}
inline Node raw(QStringView t)
{
    return Node(K::Raw, t);
}
inline Node opn(QStringView t)
{
    return Node(K::Op, t);
}
inline Node str(QStringView t)
{
    return Node(K::String, t);
}
Node group(Nodes kids);

// A list of the nodes given, moved in (a braced list would copy them, and a
// group's copy is a deep one).
template<typename... T> Nodes nodes(T &&...n)
{
    Nodes v;
    v.reserve(sizeof...(n));
    (v.push_back(std::forward<T>(n)), ...);
    return v;
}

// Moves the nodes of `from` to the end of `to`.
inline void append(Nodes &to, Nodes &&from)
{
    if (to.empty())
        to = std::move(from);
    else
        to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
    from.clear();
}

// The nodes [b, e) of `s`, moved out (`s` keeps moved-from nodes there).
inline Nodes take(Nodes &s, size_t b, size_t e)
{
    return Nodes(std::make_move_iterator(s.begin() + qsizetype(b)), std::make_move_iterator(s.begin() + qsizetype(e)));
}

inline bool isNameName(const Node &n)
{
    return n.k == K::Word || n.k == K::Quoted;
}

// Lower-cases A-Z only, as PostgreSQL folds unquoted names.
QString asciiLower(const QString &s);

// Tokenizes `text`: literals, comments and quoted or bracketed names are read
// whole, parentheses become groups (at most maxNesting deep). Throws
// TranslationError naming `statement`. Needs a TextPool.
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
