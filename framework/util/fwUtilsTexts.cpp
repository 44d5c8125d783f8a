/*
 * Pads, splits, replaces and cleans text, returning new strings and leaving the arguments as they
 * were, apart from SplitText's list and NextToken's position. The clean-up rules are chains built
 * on two helpers: replaceVowelAccents maps accented vowels to plain ones, then keepOnly blanks
 * what the target format does not take. The order within a chain matters, because a letter not yet
 * mapped when the filter runs is lost. StrToken is the one function that remembers something
 * between calls.
 */
#include "framework/util/fwUtilsTexts.h"
#include "framework/util/fwTextLines.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace talvo {

namespace {

// The scan that StrToken continues; position -1 means none is active. Starting a second scan on
// the same thread discards the first, so two scans can't be interleaved.
thread_local QString t_tokenText;
thread_local int t_tokenPos = -1;

// The three flags pick the accent families and must stay in the order of the map rows, as both are
// indexed by k. Capitals are mapped for each chosen family, small letters only when lower is set.
QString replaceVowelAccents(QString s, bool acute, bool grave, bool diaeresis, bool lower)
{
    struct Map {
        const char16_t *from;
        const char16_t *to;
    };
    static const Map upper[] = {{u"ÁÉÍÓÚ", u"AEIOU"}, {u"ÀÈÌÒÙ", u"AEIOU"}, {u"ÄËÏÖÜ", u"AEIOU"}};
    static const Map small[] = {{u"áéíóú", u"aeiou"}, {u"àèìòù", u"aeiou"}, {u"äëïöü", u"aeiou"}};
    const bool use[] = {acute, grave, diaeresis};
    for (int k = 0; k < 3; ++k) {
        if (!use[k])
            continue;
        for (int i = 0; i < 5; ++i) {
            s.replace(QChar(upper[k].from[i]), QChar(upper[k].to[i]));
            if (lower)
                s.replace(QChar(small[k].from[i]), QChar(small[k].to[i]));
        }
    }
    return s;
}

// Other characters become blanks instead of being removed, so words stay apart and the length is
// unchanged. Small letters are blanked too, which is why callers upper-case first.
QString keepOnly(const QString &s, const QString &allowed)
{
    QString out = s;
    for (QChar &c : out) {
        const bool ok = (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || allowed.contains(c);
        if (!ok)
            c = u' ';
    }
    return out;
}

} // namespace

QString LeftChars(const QString &text, int count)
{
    // QString::left returns the whole text for a negative count; the clamp makes it empty instead.
    return text.left(std::max(count, 0));
}

QString RightChars(const QString &text, int count)
{
    return text.right(std::max(count, 0));
}

QString PadRight(int width, const QString &text)
{
    return text.leftJustified(std::max(width, 0), u' ', true);
}

QString PadLeft(int width, const QString &text)
{
    // A text that is too long is cut on the right even though the padding goes on the left:
    // "12345" at width 3 gives "123".
    return text.rightJustified(std::max(width, 0), u' ', true);
}

QString Spaces(int count)
{
    return RepeatChar(count, u' ');
}

QString Zeros(int count)
{
    return RepeatChar(count, u'0');
}

QString RepeatChar(int count, QChar c)
{
    return count > 0 ? QString(count, c) : QString();
}

QString LeadingSpacesToZeros(const QString &text)
{
    QString s = text;
    for (QChar &c : s) {
        if (c != u' ')
            break;
        c = u'0';
    }
    return s;
}

QString StripLeadingZeros(const QString &text)
{
    int i = 0;
    // Drops each leading character that sorts before "1", so blanks and signs go along with zeros:
    // "0012" gives "12", "-05" gives "5" and "000" an empty text.
    while (i < text.size() && text[i] < u'1')
        ++i;
    return text.mid(i);
}

int CountChar(QChar c, const QString &text)
{
    return int(text.count(c));
}

int SplitText(const QString &text, const QString &separator, QStringList &list)
{
    list.clear();
    // An empty separator would match at every position without moving on, and the loop below would
    // not end; the text is therefore one piece.
    if (separator.isEmpty()) {
        if (!text.isEmpty())
            list << text;
        return int(list.size());
    }
    int pos = 0;
    // "a;;b;" gives "a", "" and "b": after the last separator the position equals the size and the
    // loop stops.
    while (pos < text.size()) {
        const int next = text.indexOf(separator, pos);
        if (next < 0) {
            list << text.mid(pos);
            break;
        }
        list << text.mid(pos, next - pos);
        pos = next + int(separator.size());
    }
    return int(list.size());
}

std::optional<QString> StrToken(const std::optional<QString> &text, const QString &delimiter)
{
    if (text) {
        t_tokenText = *text;
        t_tokenPos = 0;
    }
    // An empty new text ends here at once. Resetting to -1 makes later calls without a text return
    // no value until a new scan starts.
    if (t_tokenPos < 0 || t_tokenPos >= t_tokenText.size()) {
        t_tokenPos = -1;
        return std::nullopt;
    }
    // The delimiter is read anew on each call, so it may change during a scan; an empty one
    // returns all the remaining text.
    const int next = delimiter.isEmpty() ? -1 : int(t_tokenText.indexOf(delimiter, t_tokenPos));
    QString piece;
    if (next < 0) {
        piece = t_tokenText.mid(t_tokenPos);
        t_tokenPos = int(t_tokenText.size());
    } else {
        piece = t_tokenText.mid(t_tokenPos, next - t_tokenPos);
        t_tokenPos = next + int(delimiter.size());
    }
    return piece;
}

QString NextToken(const QString &text, int &position, QChar separator)
{
    // An empty piece and the end of the text both return an empty string, so a loop has to test
    // the position against the size, not the result.
    if (text.isEmpty() || position >= text.size()) {
        position = int(text.size());
        return QString();
    }
    const int start = std::max(position, 0);
    const int next = int(text.indexOf(separator, start));
    if (next < 0) {
        position = int(text.size());
        return text.mid(start).trimmed();
    }
    position = next + 1;
    return text.mid(start, next - start).trimmed();
}

bool IsValidIdent(const QString &name)
{
    if (name.isEmpty())
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        const bool letter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
        const bool digit = c >= u'0' && c <= u'9';
        if (!(letter || (i > 0 && digit)))
            return false;
    }
    return true;
}

QString StripAmpersand(const QString &text)
{
    QString s = text;
    // Only the first "&" goes, so "A && B" keeps one and becomes "A & B".
    const int i = int(s.indexOf(u'&'));
    if (i >= 0)
        s.remove(i, 1);
    return s;
}

QString ReplaceAll(const QString &text, const QString &oldText, const QString &newText)
{
    // QString::replace with an empty search text would insert the new text around every character.
    if (text.isEmpty() || oldText.isEmpty())
        return text;
    QString s = text;
    return s.replace(oldText, newText, Qt::CaseSensitive);
}

QString ReplaceChar(const QString &text, QChar oldChar, QChar newChar)
{
    QString s = text;
    return s.replace(oldChar, newChar);
}

QString RemoveChar(const QString &text, QChar c)
{
    QString s = text;
    return s.remove(c);
}

QString RemoveTrailingDot(const QString &text)
{
    return text.endsWith(u'.') ? text.left(text.size() - 1) : text;
}

bool IsDigitsOnly(const QString &text)
{
    if (text.isEmpty())
        return false;
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

QString CapitalizeFirst(const QString &text)
{
    if (text.isEmpty())
        return text;
    // Everything after the first letter is lowered, further words included: "ANA RUIZ" gives "Ana
    // ruiz".
    return text.left(1).toUpper() + text.mid(1).toLower();
}

QString DefaultIfBlank(const QString &text, const QString &defaultValue)
{
    return text.trimmed().isEmpty() ? defaultValue : text;
}

QString JoinTextLines(const QString &text, int size)
{
    QString result = text;
    // The pair goes first; otherwise a Windows line end would turn into two "; ".
    result.replace(QStringLiteral("\r\n"), QStringLiteral("; "));
    result.replace(u'\n', QStringLiteral("; "));
    result.replace(u'\r', QStringLiteral("; "));
    if (result.endsWith(QStringLiteral("; ")))
        result.chop(2);
    // The result including the dots is exactly size long, and a text of just that length is
    // already cut: at size 10, ten characters become seven plus "...". A size of 3 or less means
    // no limit.
    if (size > 3 && result.size() >= size)
        result = result.left(size - 3) + QStringLiteral("...");
    return result;
}

QByteArray AnsiToOem(const QString &text)
{
    QStringEncoder encoder("IBM850");
    return encoder.encode(text);
}

QString OemToAnsi(const QByteArray &oem)
{
    QStringDecoder decoder("IBM850");
    return decoder.decode(oem);
}

QString ToAscii7(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c.unicode() < 128) {
            out += c;
            continue;
        }
        // The compatibility decomposition gives the base letter (á -> a, ª -> a).
        const QString d = QString(c).normalized(QString::NormalizationForm_KD);
        QChar base = u'?';
        if (!d.isEmpty() && d[0].unicode() < 128)
            base = d[0];
        out += base;
    }
    return out;
}

QString XmlEscape(const QString &text)
{
    QString s = text;
    // The ampersand must be first, or those of the later entities would be escaped again and "<"
    // would end as "&amp;lt;".
    s.replace(u'&', QLatin1String("&amp;"));
    s.replace(u'<', QLatin1String("&lt;"));
    s.replace(u'>', QLatin1String("&gt;"));
    s.replace(u'"', QLatin1String("&quot;"));
    s.replace(u'\'', QLatin1String("&apos;"));
    return s;
}

QString PlainUpperText(const QString &text)
{
    // Upper-casing first lets the capitals-only mapping cover small letters as well. "Peña & Cía.
    // S/L" ends as "PEÑA CIA. S L", with runs of blanks reduced to one.
    QString s = replaceVowelAccents(text.toUpper(), true, true, true, false);
    s.replace(u'·', u'.');
    s = keepOnly(s, QStringLiteral(" ,.ÇÑ"));
    return s.simplified();
}

QString StripForeignAccents(const QString &text)
{
    // Acute accents and all small letters stay as they are: "À Í ü" gives "A Í ü".
    QString s = replaceVowelAccents(text.trimmed(), false, true, true, false);
    s.replace(u'·', u'.');
    s.replace(u'\u201C', u'"');
    s.replace(u'\u201D', u'"');
    return s;
}

QString SepaText(const QString &text)
{
    QString s = replaceVowelAccents(text.toUpper(), true, true, true, false);
    s.replace(u'·', u'.');
    // Ñ and Ç are mapped before keepOnly, which would blank them. Inner blanks are not joined
    // here: "Muñoz & Cía" gives "MUNOZ   CIA" with three.
    s.replace(u'Ñ', u'N');
    s.replace(u'Ç', u'C');
    s = keepOnly(s, QStringLiteral(" '(),-./:?"));
    return s.trimmed();
}

QString XmlSafeText(const QString &text)
{
    // Escaping comes first, and the filter below lets "&" and ";" through so that the entities
    // survive. The input must be raw text, since an already escaped "&amp;" would be escaped a
    // second time.
    QString s = replaceVowelAccents(XmlEscape(text), true, true, true, true);
    s.replace(u'·', u'.');
    s.replace(u'Ñ', u'N');
    s.replace(u'Ç', u'C');
    s.replace(u'ñ', u'n');
    s.replace(u'ç', u'c');
    for (QChar &c : s) {
        const bool ok = (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')
            || QStringLiteral(" &(),-./:;?").contains(c);
        if (!ok)
            c = u' ';
    }
    return s.trimmed();
}

QString NormalizeAccentedCapitals(const QString &text)
{
    return StripForeignAccents(text);
}

QString NormalizeTaxText(const QString &text)
{
    return PlainUpperText(text);
}

} // namespace talvo
