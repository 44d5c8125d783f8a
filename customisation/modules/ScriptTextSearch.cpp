/*
 * Searches and replaces in a script's text document, and supplies the trimming and starting texts
 * for scripts. The caller's cursor carries the state: a search starts from it and leaves the hit
 * selected in it, which is where the next search goes on. Replacing is a loop over that same
 * search, with a callback deciding on each hit.
 */
#include "customisation/modules/ScriptTextSearch.h"

#include <QStringList>
#include <QTextCursor>
#include <QTextDocument>

namespace talvo {

namespace {

QTextDocument::FindFlags findFlags(const TScriptSearch &search)
{
    QTextDocument::FindFlags flags;
    if (search.matchCase)
        flags |= QTextDocument::FindCaseSensitively;
    if (search.wholeWord)
        flags |= QTextDocument::FindWholeWords;
    if (search.backward)
        flags |= QTextDocument::FindBackward;
    return flags;
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

} // namespace

bool FindScriptText(const QTextDocument &document, QTextCursor &cursor, const TScriptSearch &search)
{
    // An empty search text counts as not found, which also ends the replace loop at once with 0
    // replaced.
    if (!search.text.isEmpty()) {
        const QTextCursor hit = document.find(search.text, cursor, findFlags(search));
        if (!hit.isNull()) {
            cursor = hit;
            return true;
        }
    }
    // The edge is read before the selection is cleared, because afterwards start and end are the
    // same position.
    const int at = search.backward ? cursor.selectionStart() : cursor.selectionEnd();
    cursor.clearSelection();
    cursor.setPosition(at);
    return false;
}

int ReplaceScriptText(QTextDocument &document, QTextCursor &cursor, const TScriptSearch &search,
    const std::function<TReplaceAnswer()> &confirm, bool *found)
{
    int replaced = 0;
    bool askEach = true;
    bool any = false;
    // Replacing runs forward even when the search asks for backward, so the loop moves towards the
    // end of the document.
    TScriptSearch forward = search;
    forward.backward = false;
    // A selection that already is an occurrence is the first one.
    QTextCursor at = cursor;
    // Moving to the start drops the selection; the search would otherwise begin after it and skip
    // a selected occurrence.
    at.setPosition(cursor.selectionStart());
    while (FindScriptText(document, at, forward)) {
        any = true;
        TReplaceAnswer answer = TReplaceAnswer::Yes;
        // The caller's cursor gets the hit before confirm runs, so the occurrence in question is
        // already selected while the user is asked.
        cursor = at;
        if (askEach)
            answer = confirm();
        if (answer == TReplaceAnswer::Cancel)
            break;
        if (answer == TReplaceAnswer::YesToAll)
            askEach = false;
        if (answer != TReplaceAnswer::No) {
            // The insert overwrites the selected hit and leaves the cursor behind the new text, so
            // replacing "a" with "aa" does not match its own output and loop forever. After a No
            // the hit stays selected and the next search starts at its end.
            at.insertText(search.replacement);
            ++replaced;
        }
        // A single replace stops after one occurrence, whether accepted or refused, but YesToAll
        // turns it into a full run.
        if (!search.replaceAll && answer != TReplaceAnswer::YesToAll)
            break;
    }
    cursor = at;
    if (found)
        *found = any;
    return replaced;
}

QString TrimScriptText(const QString &text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && isBlank(text.at(from)))
        ++from;
    // For a text of blanks only, from has already reached to, so this loop does nothing and the
    // result is empty.
    while (to > from && isBlank(text.at(to - 1)))
        --to;
    return text.mid(from, to - from);
}

QString NewProcessScriptTemplate()
{
    return QStringList {
        QStringLiteral("program ScriptTALVO;"), QStringLiteral("begin"), QString(), QString(), QStringLiteral("end.")}
        .join(u'\n');
}

QString NewEventScriptTemplate()
{
    return QStringList {
        QStringLiteral("begin"), QString(), QString(), QString(), QString(), QString(), QStringLiteral("end.")}
        .join(u'\n');
}

} // namespace talvo
