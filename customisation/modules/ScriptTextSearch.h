#pragma once

#include <QString>
#include <functional>

class QTextCursor;
class QTextDocument;

// Find and replace over a script's text, and the rules of the script
// editors that need no screen: templates and what a save keeps.
namespace talvo {

struct TScriptSearch {
    QString text = {};
    QString replacement = {};
    bool matchCase = false;
    bool wholeWord = false;
    bool backward = false;
    bool replace = false; // a replace request, else a find
    bool replaceAll = false; // every occurrence from the caret on, else the next
};

// The next occurrence from the cursor in the search's direction, selected
// in `cursor`. When there is none the selection collapses in that direction
// (to its end going forward, to its start going back) and false comes back.
bool FindScriptText(const QTextDocument &document, QTextCursor &cursor, const TScriptSearch &search);

// The answer to "¿Confirma Reemplazo?".
enum class TReplaceAnswer { Yes, No, Cancel, YesToAll };
// Replaces from the cursor on, asking before each occurrence until the
// answer is "Yes to all" (then the rest go unasked) or Cancel. The number
// replaced; false in `found` when there was no occurrence at all.
int ReplaceScriptText(QTextDocument &document, QTextCursor &cursor, const TScriptSearch &search,
    const std::function<TReplaceAnswer()> &confirm, bool *found = nullptr);

// The text a save stores: without blanks and line breaks at either end.
QString TrimScriptText(const QString &text);
// "program ScriptTALVO;", "begin", two empty lines, "end.".
QString NewProcessScriptTemplate();
// "begin", five empty lines, "end.".
QString NewEventScriptTemplate();

} // namespace talvo
