/*
 * Turns search text into SQL conditions, converts between the rows shown and the rows fetched, and
 * decides when a search box should search. The simple and the typed search share one pattern
 * builder and one condition builder, and differ only in whether "%" is a wildcard. Row limits
 * carry one extra row, which reveals that more exist. TfwIncrementalSearch holds flags set by
 * edits and key events; a timer tick or Enter reads them and answers with the action the window
 * must carry out.
 */
#include "framework/forms/core/fwFindRules.h"

#include <limits>

#include "framework/data/fwExceptions.h"
#include "platform/sql/SqlLiteral.h"

namespace talvo {

std::optional<qint64> StrictInteger(const QString &text)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    // Empty text and a lone sign both end here: at least one digit is required.
    if (i >= text.size())
        return std::nullopt;
    // Accumulated as a negative number so that the lowest value fits.
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        // Only the ASCII digits pass, so "1.5", "1 000" and digits of other scripts are rejected.
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const int digit = c - u'0';
        // Checks before multiplying, since signed overflow is undefined. Division truncates
        // towards zero, which makes the bound exact: with value -922337203685477580 a next digit 8
        // is accepted and gives the lowest 64-bit number, while a 9 is refused.
        if (value < (std::numeric_limits<qint64>::min() + digit) / 10)
            return std::nullopt;
        value = value * 10 - digit;
    }
    if (!negative) {
        // 9223372036854775808 without a minus sign reaches the lowest value, which has no positive
        // counterpart, so negating it would overflow.
        if (value == std::numeric_limits<qint64>::min())
            return std::nullopt;
        value = -value;
    }
    return value;
}

bool DigitsOnly(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

QString EqualsDigitsCondition(const QString &column, const QString &digits)
{
    // DigitsOnly goes first because StrictInteger alone would accept a sign: "-5" gives "1 = 0",
    // which matches no row. The number is written out again from its value, so "007" becomes "=
    // 7".
    const std::optional<qint64> number = DigitsOnly(digits) ? StrictInteger(digits) : std::nullopt;
    return number ? column + QStringLiteral(" = ") + QString::number(*number) : QStringLiteral("1 = 0");
}

QString LikeTextOf(const QString &text, LikePercent percent)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // With "a_b%" the result is "a[_]b[%]" when the percent is literal and "a[_]b%" when it is
        // a wildcard.
        if (c == u'[' || c == u'_' || (c == u'%' && percent == LikePercent::Literal)) {
            out += u'[';
            out += c;
            out += u']';
        } else {
            out += c;
        }
    }
    return out;
}

namespace {

QString findTextPattern(const QString &text, LikePercent percent, bool leadingPercent)
{
    // Escaping must come before the replacements; otherwise the "%" made from "*" and blanks would
    // itself be bracketed in literal mode. Typed "*cas 5%" becomes "*cas 5[%]", then "%cas%5[%]",
    // and finally "%cas%5[%]%".
    QString pattern = LikeTextOf(text.trimmed(), percent);
    pattern.replace(u'*', u'%');
    pattern.replace(u' ', u'%');
    pattern += u'%';
    if (leadingPercent)
        pattern.prepend(u'%');
    return pattern;
}

QString findTextCondition(
    const QList<TfwSearchColumn> &columns, const QString &text, LikePercent percent, bool leadingPercent)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QString();
    const std::optional<qint64> number = StrictInteger(trimmed);
    const QString pattern = sql::quotedString(findTextPattern(trimmed, percent, leadingPercent));
    QStringList conditions;
    for (const TfwSearchColumn &c : columns) {
        // A text column is compared with the pattern, a numeric one only if the whole text is an
        // integer. "12" gives a LIKE on "12%" for text columns and "= 12" for numeric ones; "abc"
        // leaves the numeric columns out.
        if (!c.numeric)
            conditions << c.sqlName + QStringLiteral(" LIKE ") + pattern;
        else if (number)
            conditions << c.sqlName + QStringLiteral(" = ") + QString::number(*number);
    }
    // The result has no parentheses of its own. AND binds tighter than OR, so a caller that
    // combines it with other conditions must enclose it.
    return conditions.join(QStringLiteral(" OR "));
}

} // namespace

QString SimpleSearchPattern(const QString &text, bool leadingPercent)
{
    return findTextPattern(text, LikePercent::Wildcard, leadingPercent);
}

QString SimpleSearchCondition(const QList<TfwSearchColumn> &columns, const QString &text, bool leadingPercent)
{
    return findTextCondition(columns, text, LikePercent::Wildcard, leadingPercent);
}

QString TypedSearchPattern(const QString &typed, bool leadingPercent)
{
    return findTextPattern(typed, LikePercent::Literal, leadingPercent);
}

QString TypedSearchCondition(const QList<TfwSearchColumn> &columns, const QString &typed, bool leadingPercent)
{
    return findTextCondition(columns, typed, LikePercent::Literal, leadingPercent);
}

int ShownRowLimit(int top)
{
    // A top of 1001 shows 1000 rows; anything below 2 leaves no row to show beside the extra one
    // and counts as no limit.
    return top >= 2 ? top - 1 : 0;
}

QString MoreRowsMessage(int shown)
{
    return QStringLiteral("Solo se muestran ") + QString::number(shown)
        + QStringLiteral(" Registros. (Haga clic aquí para ver más)");
}

QString MoreRowsPrompt()
{
    return QStringLiteral("Nº Máximo de Registros a  Mostrar");
}

QString MoreRowsDefault(int top)
{
    const int shown = ShownRowLimit(top);
    return shown > 0 ? QString::number(shown) : QStringLiteral("1000");
}

std::optional<int> TopForMoreRowsEntry(const QString &entry)
{
    bool ok = false;
    const int n = entry.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    if (n < 1)
        return 0;
    // The one extra row must still fit.
    if (n == std::numeric_limits<int>::max())
        return std::nullopt;
    // Inverse of ShownRowLimit: an entry of 500 gives 501, which shows 500 rows again.
    return n + 1;
}

QString JoinSelectedKeys(const QList<QStringList> &rows)
{
    QStringList texts;
    // Rows (A, 1) and (B, 2) become "A<TAB>1|B<TAB>2". Nothing is escaped, so the text can be
    // split again only if no value contains a separator.
    for (const QStringList &row : rows)
        texts << row.join(u'\t');
    return texts.join(u'|');
}

QString MaxRowsCaption()
{
    return QStringLiteral("Nº Máx.de Filas en Resultado");
}

void CheckLocateMaxRows(int value)
{
    // Both limits are themselves allowed: 100 and 5000 pass.
    if (value < 100)
        RaiseStop(QStringLiteral("El número minímo permitido son 100"));
    if (value > 5000)
        RaiseStop(QStringLiteral("El número máximo permitido son 5000"));
}

void TfwIncrementalSearch::TextEdited()
{
    // Text written by the program must not start a search, so SetProgramWriting has to be on
    // around such writes.
    if (!m_programWriting)
        m_textChanged = true;
}

bool TfwIncrementalSearch::KeyUp(bool enter)
{
    m_keyReleased = true;
    return !enter;
}

TfwIncrementalSearch::Action TfwIncrementalSearch::Tick(const QString &text, bool searchBlank)
{
    // A search waits for both a changed text and a released key. Until then the flags stay as they
    // are for a later tick.
    if (!m_textChanged || !m_keyReleased)
        return None;
    // Cleared so that later ticks do nothing until the text changes again.
    m_textChanged = false;
    if (!searchBlank && text.trimmed().isEmpty())
        return ClearResult;
    return Search;
}

TfwIncrementalSearch::Action TfwIncrementalSearch::FindEnter(int rowCount)
{
    // Enter on an unchanged text with no rows searches again, since there is nothing to accept.
    if (!m_textChanged && rowCount > 0)
        return Accept;
    m_textChanged = false;
    return Search;
}

TfwIncrementalSearch::Action TfwIncrementalSearch::LocateEnter(bool resultOpen, int rowCount)
{
    // None remains only when the text is unchanged and no result is open. An open result without
    // rows is searched again.
    Action action = None;
    if (m_textChanged)
        action = Search;
    else if (resultOpen)
        action = rowCount > 0 ? Accept : Search;
    m_textChanged = false;
    return action;
}

} // namespace talvo
