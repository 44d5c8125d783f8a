/*
 * Turns what users type in the account and centre searches into query filters, and builds the
 * texts and lists behind the group tree, the level selector and the listing. Number-like text
 * becomes a code prefix filter; other text becomes LIKE tests joined by OR. The functions keep no
 * state: each works from its arguments and either adds to the query maker or returns a value.
 * Captions and level lists are written by one function and read back by another, so both sides
 * must change together.
 */
#include "accounting/AccountSearch.h"

#include "framework/data/fwQuery.h"
#include "framework/forms/core/fwFindRules.h"
#include "platform/sql/SqlLiteral.h"

namespace talvo {

namespace {

const QString kSearchTable = QStringLiteral("LDGCuentas");

// Typed text as LIKE text whose "*" (and "%") are wildcards.
QString searchLikeText(const QString &text)
{
    QString pattern = LikeTextOf(text, LikePercent::Wildcard);
    pattern.replace(u'*', u'%');
    return pattern;
}

// Blanks become wildcards, so the words must appear in the typed order but not side by side: "gas
// luz" gives "%gas%luz%", which finds "gas y luz" but not "luz y gas".
QString anywherePattern(const QString &text)
{
    QString pattern = searchLikeText(text.trimmed());
    pattern.replace(u' ', u'%');
    return u'%' + pattern + u'%';
}

// The brackets keep the OR tests together when the condition is joined to others with AND. Only
// the pattern is quoted; field names go into the statement as they stand and must be fixed names,
// not typed text.
QString likeAnyOf(const QStringList &fields, const QString &pattern)
{
    const QString literal = sql::quotedString(pattern);
    QStringList parts;
    for (const QString &field : fields)
        parts << kSearchTable + u'.' + field + QStringLiteral(" LIKE ") + literal;
    return u'(' + parts.join(QStringLiteral(" OR ")) + u')';
}

void addRaw(TfwCustomQueryMaker &maker, const QString &condition)
{
    TfwQueryFilter *filter = maker.Filters().Add(QString(), QString());
    filter->Raw = true;
    filter->Expression = condition;
}

void addCodePrefix(TfwCustomQueryMaker &maker, const QString &code)
{
    maker.Filters().Add(kSearchTable, QStringLiteral("Cuenta"))->Expression = code + u'*';
}

} // namespace

const QStringList &AccountSearchModeTexts()
{
    static const QStringList texts {
        QStringLiteral("que empieze por"), QStringLiteral("en cualquier posición del campo")};
    return texts;
}

QString AccountTextCondition(const QString &text, TAccountSearchMode mode)
{
    // StartsWith neither trims the text nor opens up its blanks: "gas luz" becomes "gas luz%", so
    // the two words must stand together at the start.
    const QString pattern
        = mode == TAccountSearchMode::StartsWith ? searchLikeText(text) + u'%' : anywherePattern(text);
    return likeAnyOf({QStringLiteral("Titulo"), QStringLiteral("NIF"), QStringLiteral("NombreComercial"),
                         QStringLiteral("LibreTexto1"), QStringLiteral("LibreTexto2")},
        pattern);
}

bool AddAccountSearchFilters(
    TfwCustomQueryMaker &maker, const QString &text, TAccountSearchMode mode, const TAccountParameters &p)
{
    if (text.trimmed().isEmpty())
        return false;
    // A number is always matched from the start of the code; the mode matters only for other text.
    if (IsNumericText(text)) {
        const QString code = text.trimmed();
        addCodePrefix(maker, code.contains(u'.') ? ExpandAccountCode(code, p.subaccountLength) : code);
    } else {
        addRaw(maker, AccountTextCondition(text, mode));
    }
    return true;
}

// Every number goes through ExpandAccountCode here, with or without a point, while
// AddAccountSearchFilters expands only those with one.
bool AddSubaccountPickFilters(TfwCustomQueryMaker &maker, const QString &text, const TAccountParameters &p)
{
    if (text.trimmed().isEmpty())
        return false;
    if (IsNumericText(text))
        addCodePrefix(maker, ExpandAccountCode(text.trimmed(), p.subaccountLength));
    else
        addRaw(maker,
            likeAnyOf({QStringLiteral("Cuenta"), QStringLiteral("Titulo"), QStringLiteral("NombreComercial")},
                anywherePattern(text)));
    return true;
}

QString CentreSearchCondition(const QString &text)
{
    QString pattern = text.trimmed();
    if (pattern.isEmpty())
        return QString();
    pattern.replace(u'*', u'%');
    pattern.replace(u' ', u'%');
    const QString literal = sql::quotedString(u'%' + pattern + u'%');
    return QStringLiteral("(LDGCentros.Codigo LIKE ") + literal + QStringLiteral(" OR LDGCentros.Descripcion LIKE ")
        + literal + u')';
}

void AddAccountLevelsFilter(TfwCustomQueryMaker &maker, const QString &levels, const TAccountParameters &p)
{
    if (levels.trimmed().isEmpty())
        return;
    const QString condition = AccountLevelsFilter(levels, kSearchTable, p);
    if (!condition.isEmpty())
        addRaw(maker, condition);
}

// Works in one pass, so a parent must come before its children in the list. Given 4, 43, 430, 57:
// 43 hangs under node 0 and 430 under node 1, but 57 finds 4 as the last one-digit code, does not
// begin with it and is left out. Blank codes and those longer than seven characters are skipped.
QList<TAccountTreeNode> BuildAccountGroupTree(const QList<TAccountGroupRow> &groups)
{
    constexpr int deepest = 7;
    // Holds, for each code length, the index of the latest node of that length in the current
    // branch, or -1; slot 0 is not used.
    int lastAt[deepest + 1];
    std::fill(std::begin(lastAt), std::end(lastAt), -1);
    QList<TAccountTreeNode> nodes;
    for (const TAccountGroupRow &row : groups) {
        const QString code = row.code.trimmed();
        const int length = int(code.size());
        if (length < 1 || length > deepest)
            continue;
        int parent = -1;
        if (length > 1) {
            parent = lastAt[length - 1];
            // The last code one shorter is another branch's when this code's
            // own parent is missing: the code stays out of the tree then too.
            if (parent < 0 || !code.startsWith(nodes[parent].code))
                continue;
        }
        // A new node closes the deeper levels of the branch before it, so later codes cannot hang
        // from them.
        for (int l = length + 1; l <= deepest; ++l)
            lastAt[l] = -1;
        lastAt[length] = int(nodes.size());
        nodes.append({.code = code, .caption = code + u' ' + row.title, .parent = parent});
    }
    return nodes;
}

QString AccountTreeNodeCode(const QString &caption)
{
    const qsizetype blank = caption.indexOf(u' ');
    return blank < 0 ? caption : caption.left(blank);
}

// Items that are not numbers or lie outside 1 to `levels` are ignored: "1;3;9" with five levels
// ticks the first and third. A text with only such items ticks nothing.
QList<bool> TickedLevels(const QString &text, int levels)
{
    QList<bool> ticked(qMax(levels, 0), text.trimmed().isEmpty());
    if (text.trimmed().isEmpty())
        return ticked;
    for (const QString &item : text.split(u';')) {
        bool ok = false;
        const int level = item.trimmed().toInt(&ok);
        if (ok && level >= 1 && level <= levels)
            ticked[level - 1] = true;
    }
    return ticked;
}

QString LevelsText(const QList<bool> &ticked)
{
    QStringList items;
    for (int i = 0; i < ticked.size(); ++i)
        if (ticked[i])
            items << QString::number(i + 1);
    // All ticked is written as empty text, the same as none ticked, and TickedLevels reads both
    // back as all.
    if (items.size() == ticked.size())
        return QString();
    return items.join(u';');
}

QString PyramidAccountText(const QString &code, const QString &title, const TAccountParameters &p)
{
    const int level = AccountLevel(code, p);
    // Level 3 is indented by eight blanks; qMax keeps a level below 1 from giving a negative
    // count.
    return QString(qMax(level - 1, 0) * 4, u' ') + code + QStringLiteral("  ") + title;
}

} // namespace talvo
