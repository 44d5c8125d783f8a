#pragma once

#include <QObject>
#include <QStringList>

namespace talvo {

// Rates a password from 0 to 100: no score below the minimum length or when it
// begins with a weak word; otherwise 18 for each kind of character present
// (capitals, small letters, digits, blanks, punctuation) and 10 more above
// eight characters.
class TPasswordStrength final : public QObject {
public:
    // Character classes, as bit flags from bit 0.
    enum : quint16 {
        ctUpper = 0x001,
        ctLower = 0x002,
        ctDigit = 0x004,
        ctSpace = 0x008,
        ctPunct = 0x010,
        ctControl = 0x020,
        ctBlank = 0x040,
        ctHexDigit = 0x080,
        ctAlpha = 0x100,
    };

    explicit TPasswordStrength(QObject *owner = nullptr);

    int MinLength = 4;
    // Callers may add words (the user's login and name, for instance).
    QStringList WeakWords;

    int Score(const QString &password) const;
    quint16 CharType(QChar c) const;

private:
    Q_DISABLE_COPY_MOVE(TPasswordStrength)
};

} // namespace talvo
