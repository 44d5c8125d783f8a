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

// Splits the script into tokens, running the conditional directives on the
// way. Directives and skipped regions keep their offsets, so a token's
// position is its position in the script as written.
bool tokenize(const QString &src, const QStringList &defines, std::vector<Token> &out, LexError &error);

bool isReserved(const QString &lowerIdent);

} // namespace talvo::script
