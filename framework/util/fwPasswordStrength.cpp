/*
 * Scores a password by the kinds of characters in it. Score first rejects short passwords and weak
 * beginnings, then merges the flags CharType gives for the characters and adds points per kind.
 */
#include "framework/util/fwPasswordStrength.h"

namespace talvo {
namespace {

// The classes overlap: 'a' is a small letter, a letter and a hex digit at once. Score counts five
// of the flags, so the overlap does not add points twice.
quint16 classify(QChar c)
{
    quint16 f = 0;
    if (c.isUpper())
        f |= TPasswordStrength::ctUpper;
    if (c.isLower())
        f |= TPasswordStrength::ctLower;
    if (c.isDigit())
        f |= TPasswordStrength::ctDigit;
    if (c.isSpace())
        f |= TPasswordStrength::ctSpace;
    // The system's punctuation class takes symbols ($, +, <, ...) too.
    if (c.isPunct() || c.isSymbol())
        f |= TPasswordStrength::ctPunct;
    if (c.category() == QChar::Other_Control)
        f |= TPasswordStrength::ctControl;
    if (c == u' ' || c == u'\t' || c == QChar(0xA0))
        f |= TPasswordStrength::ctBlank;
    if ((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'))
        f |= TPasswordStrength::ctHexDigit;
    if (c.isLetter())
        f |= TPasswordStrength::ctAlpha;
    return f;
}

} // namespace

TPasswordStrength::TPasswordStrength(QObject *owner)
    : QObject(owner)
{
    WeakWords = {QStringLiteral("1234"), QStringLiteral("4321"), QStringLiteral("admi"), QStringLiteral("pass"),
        QStringLiteral("cont"), QStringLiteral("hell"), QStringLiteral("qwer"), QStringLiteral("asdf"),
        QStringLiteral("zxcv"), QStringLiteral("star"), QStringLiteral("login"), QStringLiteral("master"),
        QStringLiteral("talvo"), QStringLiteral("ldgs"), QStringLiteral("princ"), QStringLiteral("ninja"),
        QStringLiteral("bienven"), QStringLiteral("welcome"), QStringLiteral("love"), QStringLiteral("letmein"),
        QStringLiteral("flower"), QStringLiteral("foot"), QStringLiteral("ball"), QStringLiteral("drag"),
        QStringLiteral("1q2w"), QStringLiteral("0o9i")};
}

quint16 TPasswordStrength::CharType(QChar c) const
{
    return classify(c);
}

int TPasswordStrength::Score(const QString &password) const
{
    if (password.size() < MinLength)
        return 0;
    const QString upper = password.toUpper();
    for (const QString &word : WeakWords) {
        const QString w = word.trimmed().toUpper();
        // Every string starts with the empty string, so a blank entry in WeakWords would bring all
        // scores to 0 without the first test. Both sides are in capitals, so "Admin1" is caught by
        // "admi".
        if (!w.isEmpty() && upper.startsWith(w))
            return 0;
    }
    quint16 flags = 0;
    for (QChar c : password)
        flags |= CharType(c);
    int score = 0;
    // A kind counts once however often it occurs. "Abcdef12!" has four kinds, 72, and nine
    // characters, which makes 82; all five kinds reach 90 before the length bonus.
    for (quint16 bit : {ctUpper, ctLower, ctDigit, ctSpace, ctPunct}) {
        if (flags & bit)
            score += 18;
    }
    if (password.size() > 8)
        score += 10;
    return score;
}

} // namespace talvo
