#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace talvo::script {

enum class Tok : std::uint8_t { Ident, Int, Float, String, Symbol, End };

struct Token {
    Tok kind = Tok::End;
    QString text; // identifiers in lower case; symbols as written
    QString raw; // identifiers as written; string literal values
    std::int64_t ival = 0;
    double fval = 0;
    int pos = 0; // 0-based offset in the script as written
};

struct LexError {
    QString message;
    int pos = 0;
};

// Reads the script's tokens one at a time, running the conditional
// directives on the way. Directives and skipped regions keep their offsets,
// so a token's position is its position in the script as written. Only the
// token being read is held, so a long script costs no more than its text.
class ScriptLexer final {
public:
    ScriptLexer(QString src, const QStringList &initialDefines);
    // The next token; after the last one, an End token at the end of the
    // text (again on every call). False, with `error` set, on a fault.
    bool next(Token &token, LexError &error);

private:
    struct CondFrame {
        bool active; // this branch is taken
        bool parentActive; // the enclosing region is taken
        bool seenElse;
    };
    bool active() const;
    bool directive(const QString &body, int pos, LexError &error);
    static bool fail(const QString &msg, int pos, LexError &error);

    QString m_src;
    QSet<QString> m_defines;
    std::vector<CondFrame> m_conds;
    int m_i = 0;
};

// The whole script's tokens, ending with the End token.
bool tokenize(const QString &src, const QStringList &defines, std::vector<Token> &out, LexError &error);

bool isReserved(const QString &lowerIdent);

} // namespace talvo::script
