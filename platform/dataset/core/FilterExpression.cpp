/*
 * Turns a filter text into a tree of nodes and tests rows against that tree. The constructor
 * parses the text by recursive descent with one token of lookahead, and throws on a syntax error.
 * bind then looks up the field names and converts literals in place, and evaluate walks the tree
 * for one row, asking its callback for field values by position. bind must run before evaluate,
 * and again if the fields move, because evaluate uses the positions bind stored.
 */
#include "platform/dataset/core/FilterExpression.h"

#include <QDateTime>

#include "platform/dataset/core/DatabaseError.h"
#include "platform/dataset/core/Field.h"

namespace talvo::dataset {

// One struct serves every kind of node. And, Or and Compare use both children, Not and the two
// null tests only left; op belongs to Compare, name and field to FieldRef, value to Constant. A
// Constant whose value is invalid stands for null. fieldIndex stays -1 until bind sets it.
struct FilterExpression::Node {
    enum Kind { And, Or, Not, Compare, IsNull, IsNotNull, Constant, FieldRef } kind = Constant;
    QString op;
    QString name;
    QVariant value;
    int fieldIndex = -1;
    Field *field = nullptr;
    std::unique_ptr<Node> left;
    std::unique_ptr<Node> right;
};

namespace {

using Node = FilterExpression::Node;

struct Token {
    enum Type { End, Ident, Number, Text, Op, LParen, RParen } type = End;
    QString text;
};

class Parser {
public:
    // Reads the first token at once. Each parse function relies on this: it starts with m_tok on
    // its first token and leaves m_tok on the first token it did not use.
    explicit Parser(const QString &text)
        : m_text(text)
    {
        next();
    }

    std::unique_ptr<Node> parse()
    {
        auto n = parseOr();
        // Text left over after a full expression is an error, so "a = 1 b" is refused instead of
        // being cut short at the 1.
        if (m_tok.type != Token::End)
            fail();
        return n;
    }

private:
    [[noreturn]] void fail() const
    {
        throw DatabaseError(QStringLiteral("Filter expression incorrectly terminated or invalid: %1").arg(m_text));
    }

    bool isKeyword(const char *kw) const
    {
        return m_tok.type == Token::Ident && m_tok.text.compare(QLatin1String(kw), Qt::CaseInsensitive) == 0;
    }

    void next()
    {
        while (m_i < m_text.size() && m_text[m_i].isSpace())
            ++m_i;
        // A fresh token has type End, so running out of text needs no further step.
        m_tok = Token();
        if (m_i >= m_text.size())
            return;
        const QChar c = m_text[m_i];
        if (c == QLatin1Char('(')) {
            m_tok.type = Token::LParen;
            ++m_i;
        } else if (c == QLatin1Char(')')) {
            m_tok.type = Token::RParen;
            ++m_i;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            m_tok.type = Token::Text;
            ++m_i;
            QString s;
            for (;;) {
                if (m_i >= m_text.size())
                    fail();
                if (m_text[m_i] == c) {
                    // A doubled quote stands for one quote of the same kind: 'O''Hara' gives
                    // O'Hara. The other kind of quote needs no doubling. Text that ends before the
                    // closing quote fails above.
                    if (m_i + 1 < m_text.size() && m_text[m_i + 1] == c) {
                        s += c;
                        m_i += 2;
                        continue;
                    }
                    ++m_i;
                    break;
                }
                s += m_text[m_i++];
            }
            m_tok.text = s;
        } else if (c == QLatin1Char('[')) {
            // Everything up to the first ']' is the name, spaces included, so [Unit Price] gives
            // one identifier, Unit Price.
            const qsizetype end = m_text.indexOf(QLatin1Char(']'), m_i);
            if (end < 0)
                fail();
            m_tok.type = Token::Ident;
            m_tok.text = m_text.mid(m_i + 1, end - m_i - 1);
            // A sign or a point starts a number only when a digit follows: "-3" and ".5" are
            // numbers. The scan accepts any run of digits and points; "1.2.3" is refused later,
            // when parseOperand converts it.
            m_i = end + 1;
        } else if (c.isDigit()
            || ((c == QLatin1Char('-') || c == QLatin1Char('.')) && m_i + 1 < m_text.size()
                && m_text[m_i + 1].isDigit())) {
            m_tok.type = Token::Number;
            qsizetype j = m_i + 1;
            while (j < m_text.size() && (m_text[j].isDigit() || m_text[j] == QLatin1Char('.')))
                ++j;
            m_tok.text = m_text.mid(m_i, j - m_i);
            m_i = j;
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            qsizetype j = m_i + 1;
            while (j < m_text.size() && (m_text[j].isLetterOrNumber() || m_text[j] == QLatin1Char('_')))
                ++j;
            m_tok.type = Token::Ident;
            m_tok.text = m_text.mid(m_i, j - m_i);
            m_i = j;
        } else {
            // Two-character operators come first; otherwise "<=" would be read as "<" and the
            // stray "=" would break the parse.
            static const char *const ops[] = {"<>", "<=", ">=", "!=", "=", "<", ">"};
            for (const char *op : ops) {
                const QLatin1String o(op);
                if (QStringView(m_text).mid(m_i).startsWith(o)) {
                    m_tok.type = Token::Op;
                    // "!=" is stored as "<>", so evalNode has one spelling to test.
                    m_tok.text = o == QLatin1String("!=") ? QStringLiteral("<>") : QString(o);
                    m_i += o.size();
                    return;
                }
            }
            fail();
        }
    }

    // Loosest level of the grammar. Since its operands come from parseAnd, "a=1 or b=2 and c=3"
    // becomes Or(a=1, And(b=2, c=3)). The loop makes each finished node the left child of the
    // next, so equal operators group from the left.
    std::unique_ptr<Node> parseOr()
    {
        auto left = parseAnd();
        while (isKeyword("or")) {
            next();
            auto n = std::make_unique<Node>();
            n->kind = Node::Or;
            n->left = std::move(left);
            n->right = parseAnd();
            left = std::move(n);
        }
        return left;
    }

    std::unique_ptr<Node> parseAnd()
    {
        auto left = parseNot();
        while (isKeyword("and")) {
            next();
            auto n = std::make_unique<Node>();
            n->kind = Node::And;
            n->left = std::move(left);
            n->right = parseNot();
            left = std::move(n);
        }
        return left;
    }

    // Binds tighter than and: "not a=1 and b=2" is And(Not(a=1), b=2). Calling itself allows
    // repeated not.
    std::unique_ptr<Node> parseNot()
    {
        if (isKeyword("not")) {
            next();
            auto n = std::make_unique<Node>();
            n->kind = Node::Not;
            n->left = parseNot();
            return n;
        }
        return parseComparison();
    }

    std::unique_ptr<Node> parseOperand()
    {
        auto n = std::make_unique<Node>();
        switch (m_tok.type) {
        case Token::Ident:
            if (isKeyword("null")) {
                // value is left invalid, which is how null is represented. A comparison with it is
                // false for every operator, so testing for null takes "is null".
                n->kind = Node::Constant;
            } else if (isKeyword("true") || isKeyword("false")) {
                n->kind = Node::Constant;
                n->value = isKeyword("true");
            } else {
                n->kind = Node::FieldRef;
                n->name = m_tok.text;
            }
            break;
        case Token::Number: {
            n->kind = Node::Constant;
            bool ok = false;
            // Whole numbers are kept as 64-bit integers so that large keys lose no digits, as they
            // could in a double. One beyond that range makes ok false and the expression is
            // refused.
            if (m_tok.text.contains(QLatin1Char('.')))
                n->value = m_tok.text.toDouble(&ok);
            else
                n->value = m_tok.text.toLongLong(&ok);
            if (!ok)
                fail();
            break;
        }
        case Token::Text:
            n->kind = Node::Constant;
            n->value = m_tok.text;
            break;
        default:
            fail();
        }
        next();
        return n;
    }

    std::unique_ptr<Node> parseComparison()
    {
        // Parentheses group conditions, not operands: "(a = 1)" is accepted, "(a) = 1" is not,
        // because parseOr finds no operator after the a.
        if (m_tok.type == Token::LParen) {
            next();
            auto n = parseOr();
            if (m_tok.type != Token::RParen)
                fail();
            next();
            return n;
        }
        auto left = parseOperand();
        if (isKeyword("is")) {
            next();
            bool negated = false;
            if (isKeyword("not")) {
                negated = true;
                next();
            }
            if (!isKeyword("null"))
                fail();
            next();
            auto n = std::make_unique<Node>();
            n->kind = negated ? Node::IsNotNull : Node::IsNull;
            n->left = std::move(left);
            return n;
        }
        if (m_tok.type != Token::Op)
            fail();
        auto n = std::make_unique<Node>();
        n->kind = Node::Compare;
        n->op = m_tok.text;
        next();
        n->left = std::move(left);
        n->right = parseOperand();
        return n;
    }

    QString m_text;
    qsizetype m_i = 0;
    Token m_tok;
};

// Resolves names depth first and keeps both the field and its position. A null node is accepted,
// which covers missing children and an empty filter. A throw for an unknown name leaves the nodes
// visited earlier already bound.
void bindNode(Node *n, const std::function<Field *(const QString &)> &find)
{
    if (!n)
        return;
    if (n->kind == Node::FieldRef) {
        n->field = find(n->name);
        if (!n->field)
            throw DatabaseError(QStringLiteral("Field '%1' not found").arg(n->name));
        n->fieldIndex = n->field->Index();
        return;
    }
    bindNode(n->left.get(), find);
    bindNode(n->right.get(), find);
    // A literal compared with a field takes the field's type once.
    if (n->kind == Node::Compare) {
        // The literal may stand on either side. With two fields, or two literals, f and c do not
        // end up as one of each and the test below skips the conversion. A null literal is skipped
        // too.
        Node *f = n->left->kind == Node::FieldRef ? n->left.get() : n->right.get();
        Node *c = n->left->kind == Node::Constant ? n->left.get() : n->right.get();
        if (f->kind == Node::FieldRef && c->kind == Node::Constant && c->value.isValid()) {
            // A text such as 'AB*' on a non-numeric field keeps its text form, because evalNode
            // needs the star to recognise a prefix match.
            const bool wildcard = c->value.metaType().id() == QMetaType::QString
                && c->value.toString().endsWith(QLatin1Char('*')) && !f->field->IsNumeric();
            if (!wildcard) {
                try {
                    c->value = f->field->convert(c->value);
                } catch (const DatabaseError &) {
                    // Left as written: the comparison falls back to text.
                }
            }
        }
    }
}

QVariant valueOf(const Node *n, const std::function<QVariant(int)> &valueAt)
{
    if (n->kind == Node::FieldRef)
        return valueAt(n->fieldIndex);
    return n->value;
}

// Evaluates one row with plain true and false; null gives no third result. And and Or stop as soon
// as the left side decides.
bool evalNode(const Node *n, const std::function<QVariant(int)> &valueAt, bool ci, bool partial)
{
    switch (n->kind) {
    case Node::And:
        return evalNode(n->left.get(), valueAt, ci, partial) && evalNode(n->right.get(), valueAt, ci, partial);
    case Node::Or:
        return evalNode(n->left.get(), valueAt, ci, partial) || evalNode(n->right.get(), valueAt, ci, partial);
    case Node::Not:
        return !evalNode(n->left.get(), valueAt, ci, partial);
    case Node::IsNull:
        return !valueOf(n->left.get(), valueAt).isValid();
    case Node::IsNotNull:
        return valueOf(n->left.get(), valueAt).isValid();
    case Node::Compare: {
        const QVariant a = valueOf(n->left.get(), valueAt);
        const QVariant b = valueOf(n->right.get(), valueAt);
        // Null on either side makes the comparison false, "<>" included. A not around it turns
        // that into true: for a null a, "a <> 1" is false but "not a = 1" is true.
        if (!a.isValid() || !b.isValid())
            return false;
        if (partial && (n->op == QLatin1String("=") || n->op == QLatin1String("<>"))
            && b.metaType().id() == QMetaType::QString && a.metaType().id() == QMetaType::QString
            && b.toString().endsWith(QLatin1Char('*'))) {
            // With 'AB*' the prefix is AB, so ABC matches "=" and fails "<>". A lone '*' has an
            // empty prefix and matches any text that is not null. The ordering operators never get
            // here and take the star as an ordinary character.
            const QString prefix = b.toString().chopped(1);
            const bool match = a.toString().startsWith(prefix, ci ? Qt::CaseInsensitive : Qt::CaseSensitive);
            return n->op == QLatin1String("=") ? match : !match;
        }
        const int c = compareValues(a, b, ci);
        if (n->op == QLatin1String("="))
            return c == 0;
        if (n->op == QLatin1String("<>"))
            return c != 0;
        if (n->op == QLatin1String("<"))
            return c < 0;
        if (n->op == QLatin1String(">"))
            return c > 0;
        if (n->op == QLatin1String("<="))
            return c <= 0;
        // Only ">=" is left, as the tokenizer yields no other operator.
        return c >= 0;
    }
    case Node::Constant:
        return n->value.toBool();
    case Node::FieldRef:
        return valueAt(n->fieldIndex).toBool();
    }
    return false;
}

} // namespace

FilterExpression::FilterExpression(const QString &text)
{
    // Blank text leaves m_root null, and evaluate then accepts every row.
    if (text.trimmed().isEmpty())
        return;
    Parser p(text);
    m_root = p.parse();
}

// Defined here because unique_ptr can delete a Node only where its full definition is visible.
FilterExpression::~FilterExpression() = default;

void FilterExpression::bind(const std::function<Field *(const QString &)> &findField)
{
    bindNode(m_root.get(), findField);
}

bool FilterExpression::evaluate(
    const std::function<QVariant(int)> &valueAt, bool caseInsensitive, bool partialCompare) const
{
    if (!m_root)
        return true;
    return evalNode(m_root.get(), valueAt, caseInsensitive, partialCompare);
}

} // namespace talvo::dataset
