#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// Rules of the find and locate windows that need no screen: the simple-mode
// condition, the row limit and its message, the selected keys' text, the
// locate window's row setting and the typing-pause search.
namespace talvo {

// The top count of a find search by default: 1000 rows shown, one more
// fetched to tell that more exist.
constexpr int FindDefaultTop = 1001;

// A column the simple search looks in: its SQL name (table.field) and
// whether it holds numbers (compared with "=" to a typed integer).
struct TfwSearchColumn {
    QString sqlName;
    bool numeric = false;
};

// Optional sign and decimal digits only, within 64 bits.
std::optional<qint64> StrictInteger(const QString &text);
// At least one decimal digit and nothing else (no sign, no blank).
bool DigitsOnly(const QString &text);
// "column = number" for a text of digits; a number beyond 64 bits, which no
// column holds, gives "1 = 0".
QString EqualsDigitsCondition(const QString &column, const QString &digits);

// What a typed "%" means in a LIKE text: itself, or the wildcard the user's
// "*" became before the text got here.
enum class LikePercent { Literal, Wildcard };

// Typed text as LIKE text that matches itself: "[" and "_" (and "%" when it
// is literal) become one-character classes ("[[]", "[_]", "[%]"), so a typed
// character is never a wildcard and an unclosed bracket cannot break the
// statement. Every LIKE pattern made of typed text goes through it.
QString LikeTextOf(const QString &text, LikePercent percent);

// The LIKE pattern of a search text ("*" already read as "%"): trimmed,
// escaped by LikeTextOf, every "*" and blank made "%", "%" appended (and put
// in front when asked).
QString SimpleSearchPattern(const QString &text, bool leadingPercent = false);

// The OR of the conditions over the columns; empty for a blank text. Text
// reaches the statement only as a literal.
QString SimpleSearchCondition(const QList<TfwSearchColumn> &columns, const QString &text, bool leadingPercent = false);

// The same over the text as the user typed it ("*" not read yet): there a
// typed "%" matches itself, as "_" and "[" do, and only "*" and the blanks
// are wildcards.
QString TypedSearchPattern(const QString &typed, bool leadingPercent = false);
QString TypedSearchCondition(const QList<TfwSearchColumn> &columns, const QString &typed, bool leadingPercent = false);

// The rows shown for a top count (0: no limit).
int ShownRowLimit(int top);
// The message bar text when more rows than shown exist.
QString MoreRowsMessage(int shown);
// The prompt and pre-filled value of the "more rows" box.
QString MoreRowsPrompt();
QString MoreRowsDefault(int top);
// The top count for a text entered in that box: none for a text that is not
// a number; below 1 means no limit (0).
std::optional<int> TopForMoreRowsEntry(const QString &entry);

// Rows of key values as one text: values joined by TAB, rows by "|".
QString JoinSelectedKeys(const QList<QStringList> &rows);

// The locate window's row limit, shared by every user of the installation.
constexpr int LocateDefaultMaxRows = 500;
QString MaxRowsCaption();
// Raises the stop exception for a value outside 100..5000.
void CheckLocateMaxRows(int value);

// The typing-pause search of a search box: what a key, a tick of the
// 250 ms timer or Enter leads to.
class TfwIncrementalSearch final {
public:
    enum Action { None, Search, ClearResult, Accept };

    // The text changed (not counted while the program writes the box).
    void TextEdited();
    void SetProgramWriting(bool on) { m_programWriting = on; }
    // A key went down in the box: the pause starts again.
    void KeyDown() { m_keyReleased = false; }
    // A key came up: true when the timer is to start (not for Enter).
    bool KeyUp(bool enter);
    // A timer tick: Search or ClearResult stop the timer. A find window
    // clears its result for a blank text; a locate window searches it too.
    Action Tick(const QString &text, bool searchBlank);
    // Enter in a find window: accept when nothing changed since the last
    // search and rows are shown, else search.
    Action FindEnter(int rowCount);
    // Enter in a locate window.
    Action LocateEnter(bool resultOpen, int rowCount);

    bool TextChanged() const { return m_textChanged; }
    bool KeyReleased() const { return m_keyReleased; }
    void ClearTextChanged() { m_textChanged = false; }

private:
    bool m_textChanged = false;
    bool m_keyReleased = false;
    bool m_programWriting = false;
};

} // namespace talvo
