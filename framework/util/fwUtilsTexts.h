#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// Text helpers: padding, tokens, replacements, code pages and the clean-up
// rules of files for outside bodies; reached through fwUtils.h.
namespace talvo {

QString LeftChars(const QString &text, int count);
QString RightChars(const QString &text, int count);
QString PadRight(int width, const QString &text);
QString PadLeft(int width, const QString &text);
QString Spaces(int count);
QString Zeros(int count);
QString RepeatChar(int count, QChar c);
QString LeadingSpacesToZeros(const QString &text);
QString StripLeadingZeros(const QString &text);
int CountChar(QChar c, const QString &text);
// Pieces between separators; an empty piece between two separators counts,
// none follows a final separator.
int SplitText(const QString &text, const QString &separator, QStringList &list);
// A tokenizer with one remembered position (per thread): a text starts a new
// scan, no text continues the last one; no value once exhausted.
std::optional<QString> StrToken(const std::optional<QString> &text, const QString &delimiter);
// The trimmed text from `position` (from 0) to the next separator; `position`
// moves past that separator, or to the end.
QString NextToken(const QString &text, int &position, QChar separator);
// A letter or "_", then letters, digits or "_" (ASCII only).
bool IsValidIdent(const QString &name);
QString StripAmpersand(const QString &text);
QString ReplaceAll(const QString &text, const QString &oldText, const QString &newText);
QString ReplaceChar(const QString &text, QChar oldChar, QChar newChar);
QString RemoveChar(const QString &text, QChar c);
QString RemoveTrailingDot(const QString &text);
bool IsDigitsOnly(const QString &text);
QString CapitalizeFirst(const QString &text);
QString DefaultIfBlank(const QString &text, const QString &defaultValue);
// Text to and from the OEM code page (850) of old DOS-era files.
QByteArray AnsiToOem(const QString &text);
QString OemToAnsi(const QByteArray &oem);
// Plain 7-bit ASCII: accented letters lose their accents, the rest becomes "?".
QString ToAscii7(const QString &text);
QString XmlEscape(const QString &text);
// Clean-up rules of tax files, tax-agency services, bank text and bank XML files.
QString PlainUpperText(const QString &text);
QString StripForeignAccents(const QString &text);
QString SepaText(const QString &text);
QString XmlSafeText(const QString &text);
// The names the tax books use for the two rules above: StripForeignAccents
// (names sent to the tax agency) and PlainUpperText (tax-book texts).
QString NormalizeAccentedCapitals(const QString &text);
QString NormalizeTaxText(const QString &text);

} // namespace talvo
