/*
 * Turns Pascal-like script text into tokens on demand, dropping blanks and comments and obeying
 * conditional directives on the way. A single cursor, m_i, survives between calls to next(); each
 * call moves it past whatever yields no token, then reads one token and leaves the cursor just
 * behind it. Directives hide inside comments, so next() hands their bodies to directive(), which
 * changes the define set and the stack of conditional frames that active() consults. A fault fills
 * in the LexError and returns false with the cursor still on the offending text. tokenize() wraps
 * this in a loop for callers wanting the whole list at once.
 */
#include "customisation/script/ScriptLexer.h"

#include <QHash>

namespace talvo::script {

namespace {

// Built on the first call and then shared. Entries must be lower case, because the lookup is
// exact.
const QSet<QString> &reserved()
{
    static const QSet<QString> words = {
        u"and"_qs,
        u"array"_qs,
        u"as"_qs,
        u"begin"_qs,
        u"case"_qs,
        u"const"_qs,
        u"div"_qs,
        u"do"_qs,
        u"downto"_qs,
        u"else"_qs,
        u"end"_qs,
        u"except"_qs,
        u"finally"_qs,
        u"for"_qs,
        u"function"_qs,
        u"goto"_qs,
        u"if"_qs,
        u"in"_qs,
        u"is"_qs,
        u"mod"_qs,
        u"nil"_qs,
        u"not"_qs,
        u"of"_qs,
        u"or"_qs,
        u"procedure"_qs,
        u"program"_qs,
        u"raise"_qs,
        u"record"_qs,
        u"repeat"_qs,
        u"set"_qs,
        u"shl"_qs,
        u"shr"_qs,
        u"then"_qs,
        u"to"_qs,
        u"try"_qs,
        u"type"_qs,
        u"until"_qs,
        u"uses"_qs,
        u"var"_qs,
        u"while"_qs,
        u"with"_qs,
        u"xor"_qs,
        u"class"_qs,
        u"label"_qs,
        u"out"_qs,
        u"constructor"_qs,
        u"destructor"_qs,
    };
    return words;
}

} // namespace

// Expects text already in lower case, as Token::text is for identifiers. The lexer itself does not
// consult this: reserved words come out as plain Ident tokens and the caller tells them apart.
bool isReserved(const QString &lowerIdent)
{
    return reserved().contains(lowerIdent);
}

ScriptLexer::ScriptLexer(QString src, const QStringList &initialDefines)
    : m_src(std::move(src))
{
    // Defines are stored in lower case because directive() lowers its argument too, which makes
    // the names case-insensitive.
    for (const QString &d : initialDefines)
        m_defines.insert(d.toLower());
}

bool ScriptLexer::active() const
{
    // The innermost frame is enough, since its flag was already combined with the state of the
    // region around it.
    return m_conds.empty() || m_conds.back().active;
}

bool ScriptLexer::fail(const QString &msg, int pos, LexError &error)
{
    // The constant false result lets callers report and leave in one statement.
    error.message = msg;
    error.pos = pos;
    return false;
}

// body: the text after "{$" up to the closing brace.
bool ScriptLexer::directive(const QString &body, int pos, LexError &error)
{
    QString t = body.trimmed();
    int sp = 0;
    while (sp < t.size() && (t[sp].isLetterOrNumber() || t[sp] == u'_'))
        ++sp;
    const QString name = t.left(sp).toUpper();
    // The first word after the name counts and the rest is dropped, so "IFDEF Debug old code"
    // tests "debug".
    const QString arg = t.mid(sp).trimmed().section(u' ', 0, 0).toLower();
    if (name == u"IFDEF" || name == u"IFNDEF") {
        const bool parent = active();
        bool take = m_defines.contains(arg);
        if (name == u"IFNDEF")
            take = !take;
        // A frame is pushed even inside a skipped region, so that the matching $ENDIF pops this
        // one and not the outer one. The parent flag keeps such a nested branch off whatever its
        // condition says.
        m_conds.push_back({parent && take, parent, false});
        return true;
    }
    if (name == u"ELSE") {
        if (m_conds.empty() || m_conds.back().seenElse)
            return fail(u"$ELSE sin $IFDEF"_qs, pos, error);
        CondFrame &f = m_conds.back();
        f.seenElse = true;
        // Without parentActive, an $ELSE nested in a skipped region would switch code on: its
        // frame is inactive, so negation alone gives true.
        f.active = f.parentActive && !f.active;
        return true;
    }
    if (name == u"ENDIF") {
        if (m_conds.empty())
            return fail(u"$ENDIF sin $IFDEF"_qs, pos, error);
        m_conds.pop_back();
        return true;
    }
    // The conditionals above must run in skipped text to keep the nesting right; from here on, a
    // directive in a skipped region has no effect.
    if (!active())
        return true;
    if (name == u"DEFINE") {
        m_defines.insert(arg);
        return true;
    }
    if (name == u"UNDEF") {
        m_defines.remove(arg);
        return true;
    }
    if (name == u"I" || name == u"INCLUDE") {
        const QString file = t.mid(sp).trimmed();
        return fail(u"No se puede incluir el archivo '"_qs + file + u"': no hay carpeta de inclusión"_qs, pos, error);
    }
    // Other switches are accepted and ignored.
    return true;
}

bool ScriptLexer::next(Token &tok, LexError &error)
{
    const QString &src = m_src;
    const int n = src.size();
    // A reference, so advancing i moves the lexer's own cursor. Error returns happen before i
    // passes the faulty item.
    int &i = m_i;
    tok = Token();
    while (i < n) {
        const QChar c = src[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (c == u'/' && i + 1 < n && src[i + 1] == u'/') {
            while (i < n && src[i] != u'\n')
                ++i;
            continue;
        }
        // Comments and directives are examined before the active() test below; otherwise the $ELSE
        // or $ENDIF that ends a skipped region would go unseen. Braces do not nest: the first
        // closing one ends the comment.
        if (c == u'{') {
            const int start = i;
            const int close = src.indexOf(u'}', i + 1);
            if (close < 0)
                return fail(u"Comentario sin terminar"_qs, start, error);
            if (i + 1 < n && src[i + 1] == u'$') {
                if (!directive(src.mid(i + 2, close - i - 2), start, error))
                    return false;
            }
            i = close + 1;
            continue;
        }
        if (c == u'(' && i + 1 < n && src[i + 1] == u'*') {
            const int start = i;
            // The search starts after the opening pair, so "(*)" does not close itself by reusing
            // its star.
            const int close = src.indexOf(u"*)"_qs, i + 2);
            if (close < 0)
                return fail(u"Comentario sin terminar"_qs, start, error);
            if (i + 2 < n && src[i + 2] == u'$') {
                if (!directive(src.mid(i + 3, close - i - 3), start, error))
                    return false;
            }
            i = close + 2;
            continue;
        }
        if (!active()) {
            // Skipped region: still respect string literals so a quote holding
            // a brace does not confuse the scan.
            if (c == u'\'') {
                ++i;
                // Stopping at the line end as well keeps a lone apostrophe in skipped prose from
                // swallowing the directives on later lines. The increment below steps over the
                // closing quote or the newline.
                while (i < n && src[i] != u'\'' && src[i] != u'\n')
                    ++i;
            }
            ++i;
            continue;
        }
        tok.pos = i;
        if (c.isLetter() || c == u'_') {
            int j = i;
            while (j < n && (src[j].isLetterOrNumber() || src[j] == u'_'))
                ++j;
            tok.kind = Tok::Ident;
            tok.raw = src.mid(i, j - i);
            tok.text = tok.raw.toLower();
            i = j;
        } else if (c.isDigit()
            || (c == u'$' && i + 1 < n && QString(u"0123456789abcdefABCDEF"_qs).contains(src[i + 1]))) {
            int j = i;
            if (c == u'$') {
                ++j;
                std::uint64_t v = 0;
                while (j < n && QString(u"0123456789abcdefABCDEF"_qs).contains(src[j])) {
                    // Accumulates unsigned, so a full-width literal keeps its bit pattern:
                    // $FFFFFFFFFFFFFFFF becomes -1 after the cast.
                    v = v * 16 + static_cast<std::uint64_t>(QString(src[j]).toInt(nullptr, 16));
                    ++j;
                }
                tok.kind = Tok::Int;
                tok.ival = static_cast<std::int64_t>(v);
            } else {
                while (j < n && src[j].isDigit())
                    ++j;
                bool isFloat = false;
                // A digit must follow the point, so the range "1..10" reads as 1, "..", 10 and not
                // as a broken float.
                if (j + 1 < n && src[j] == u'.' && src[j + 1].isDigit()) {
                    isFloat = true;
                    ++j;
                    while (j < n && src[j].isDigit())
                        ++j;
                }
                if (j < n && (src[j] == u'e' || src[j] == u'E')) {
                    // k looks ahead and j follows once a digit is found. In "2else" no digit comes
                    // after the e, so the number is 2 and "else" remains for the next token.
                    int k = j + 1;
                    if (k < n && (src[k] == u'+' || src[k] == u'-'))
                        ++k;
                    if (k < n && src[k].isDigit()) {
                        isFloat = true;
                        j = k;
                        while (j < n && src[j].isDigit())
                            ++j;
                    }
                }
                const QString text = src.mid(i, j - i);
                if (isFloat) {
                    tok.kind = Tok::Float;
                    tok.fval = text.toDouble();
                } else {
                    bool ok = false;
                    tok.ival = text.toLongLong(&ok);
                    tok.kind = Tok::Int;
                    // A decimal literal too large for 64 bits, such as 9223372036854775808,
                    // becomes a Float token instead of an error.
                    if (!ok) {
                        tok.kind = Tok::Float;
                        tok.fval = text.toDouble();
                    }
                }
            }
            tok.raw = src.mid(i, j - i);
            i = j;
        } else if (c == u'\'' || c == u'#') {
            QString value;
            int j = i;
            // Quoted pieces and # codes that touch form one literal: 'a'#13'b' is a single
            // three-character string.
            while (j < n && (src[j] == u'\'' || src[j] == u'#')) {
                if (src[j] == u'\'') {
                    ++j;
                    while (true) {
                        if (j >= n || src[j] == u'\n')
                            return fail(u"Cadena sin terminar"_qs, i, error);
                        if (src[j] == u'\'') {
                            // A doubled quote stands for one quote character, so 'it''s' yields
                            // it's.
                            if (j + 1 < n && src[j + 1] == u'\'') {
                                value += u'\'';
                                j += 2;
                                continue;
                            }
                            ++j;
                            break;
                        }
                        value += src[j++];
                    }
                } else {
                    ++j;
                    int k = j;
                    int code = 0;
                    if (k < n && src[k] == u'$') {
                        ++k;
                        while (k < n && QString(u"0123456789abcdefABCDEF"_qs).contains(src[k]))
                            code = code * 16 + QString(src[k++]).toInt(nullptr, 16);
                    } else {
                        while (k < n && src[k].isDigit())
                            code = code * 10 + src[k++].digitValue();
                    }
                    // No progress means that neither a digit nor a dollar sign followed the #.
                    if (k == j)
                        return fail(u"Carácter no válido '#'"_qs, i, error);
                    value += QChar(static_cast<char16_t>(code));
                    j = k;
                }
            }
            tok.kind = Tok::String;
            // raw receives the decoded value, without quotes or # codes, and text stays empty.
            tok.raw = value;
            i = j;
        } else {
            // Pairs are tried before single characters, so ":=" is not split into ":" and "=".
            static const char *const two[] = {":=", "<=", ">=", "<>", "..", "+=", "-=", "*=", "/="};
            tok.kind = Tok::Symbol;
            QString sym(c);
            if (i + 1 < n) {
                const QString pair = src.mid(i, 2);
                for (const char *t : two) {
                    if (pair == QLatin1String(t)) {
                        sym = pair;
                        break;
                    }
                }
            }
            if (sym.size() == 1 && !QString(u"+-*/=<>()[].,;:^@"_qs).contains(c))
                return fail(u"Carácter no válido '"_qs + QString(c) + u"'"_qs, i, error);
            tok.text = sym;
            tok.raw = sym;
            i += sym.size();
        }
        return true;
    }
    // The text may not end inside an open conditional, even one whose branch was taken.
    if (!m_conds.empty())
        return fail(u"Falta $ENDIF"_qs, n, error);
    tok.kind = Tok::End;
    tok.pos = n;
    return true;
}

bool tokenize(const QString &src, const QStringList &initialDefines, std::vector<Token> &out, LexError &error)
{
    ScriptLexer lexer(src, initialDefines);
    Token tok;
    do {
        if (!lexer.next(tok, error))
            return false;
        // Tokens are appended without clearing out first, and those read before a fault stay
        // there. The End token is stored too, because the loop tests it afterwards.
        out.push_back(tok);
    } while (tok.kind != Tok::End);
    return true;
}

} // namespace talvo::script
