#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

// What a business rule answers: texts with their kind. A refusal stops the
// operation; a warning informs; a question is put to the user, who chooses
// one of its options (option 0 stops). The rule decides nothing for the
// user: the window shows and asks, logic without a window takes the
// cautious reading (warnings pass, a question stops).
namespace talvo {

enum class TfwRuleKind { Refusal, Warning, Question };

// How the window shows a note, beside its kind.
enum class TfwRuleLook {
    Usual, // a refusal as an error, a warning as a warning, a yes/no question
    Information, // a warning shown as information; a question of options with its look
    Caution, // a question shown with the warning look
    OkCancel, // a question answered OK (1) or Cancel (0)
    Sound, // a refusal given by the warning sound alone, without a box
    Alarm, // a refusal shown with the error sound, its OK not pressed by Enter
    Error, // a question of options shown with the error look
    YesNoCancel, // a question answered Yes (1), No (2) or Cancel (0)
};

struct TfwRuleNote {
    TfwRuleKind Kind = TfwRuleKind::Refusal;
    QString Text;
    // A question's choices, as shown; option 0 stops the operation. Empty:
    // a yes/no question (1 yes, 0 no).
    QStringList Options;
    // A line under each option, as shown (empty: none).
    QStringList Descriptions;
    // What the note is about (a product code, a key), for the window that
    // offers more than the options (showing the product's stock).
    QVariant Subject;
    // The column the note is about (its label goes first) and, in a
    // refusal, a second column whose value goes after the text.
    QString Field;
    QString SecondField;
    // The answer Enter gives: 1 yes (or OK), 2 no (or Cancel); for options
    // the one preselected.
    int DefaultAnswer = 1;
    // What a question of options answers when the user cancels it; a caller
    // whose option 0 is a real choice sets another (Cancelled(-1)).
    int CancelAnswer = 0;
    TfwRuleLook Look = TfwRuleLook::Usual;
    // The box's caption; empty: the program's.
    QString Caption;

    bool operator==(const TfwRuleNote &) const = default;

    TfwRuleNote &About(const QString &field, const QString &secondField = QString())
    {
        Field = field;
        SecondField = secondField;
        return *this;
    }
    TfwRuleNote &Default(int answer)
    {
        DefaultAnswer = answer;
        return *this;
    }
    TfwRuleNote &Cancelled(int answer)
    {
        CancelAnswer = answer;
        return *this;
    }
    TfwRuleNote &Shown(TfwRuleLook look, const QString &caption = QString())
    {
        Look = look;
        Caption = caption;
        return *this;
    }
};

class TfwRuleNotes {
public:
    TfwRuleNote &Refuse(const QString &text) { return add(TfwRuleKind::Refusal, text); }
    TfwRuleNote &Warn(const QString &text) { return add(TfwRuleKind::Warning, text); }
    TfwRuleNote &Inform(const QString &text) { return add(TfwRuleKind::Warning, text).Shown(TfwRuleLook::Information); }
    TfwRuleNote &Ask(const QString &text, const QStringList &options, const QVariant &subject = QVariant())
    {
        return add(TfwRuleKind::Question, text, options, subject);
    }
    // A yes/no question; `defaultAnswer` 1 yes, 2 no.
    TfwRuleNote &Confirm(const QString &text, int defaultAnswer = 1)
    {
        return add(TfwRuleKind::Question, text).Default(defaultAnswer);
    }
    TfwRuleNote &Add(const TfwRuleNote &note)
    {
        m_notes.append(note);
        return m_notes.last();
    }
    void Append(const TfwRuleNotes &other) { m_notes.append(other.m_notes); }

    bool IsEmpty() const { return m_notes.isEmpty(); }
    bool Refused() const { return Has(TfwRuleKind::Refusal); }
    bool Has(TfwRuleKind kind) const
    {
        for (const TfwRuleNote &n : m_notes)
            if (n.Kind == kind)
                return true;
        return false;
    }
    // The first refusal's text; empty without one.
    QString RefusalText() const
    {
        for (const TfwRuleNote &n : m_notes)
            if (n.Kind == TfwRuleKind::Refusal)
                return n.Text;
        return QString();
    }
    const QList<TfwRuleNote> &Notes() const { return m_notes; }

    bool operator==(const TfwRuleNotes &) const = default;

private:
    TfwRuleNote &add(TfwRuleKind kind, const QString &text, const QStringList &options = QStringList(),
        const QVariant &subject = QVariant())
    {
        TfwRuleNote note;
        note.Kind = kind;
        note.Text = text;
        note.Options = options;
        note.Subject = subject;
        m_notes.append(note);
        return m_notes.last();
    }

    QList<TfwRuleNote> m_notes;
};

// Puts one note to the user for a process or routine that must ask in the
// middle of its work: the answer chosen (a question's option, 1 yes or OK,
// 0 no or Cancel; 1 for a warning once shown, 0 for a refusal). The window
// passes its own (AskInWindow); a test answers with a lambda.
using TfwAsk = std::function<int(const TfwRuleNote &note)>;

// The answer to a note: the call-back's, else the cautious reading (a
// warning passes, a refusal stops, a question is cancelled: its
// CancelAnswer, 0 unless its option 0 is a real choice).
inline int AskNote(const TfwAsk &ask, const TfwRuleNote &note)
{
    if (ask)
        return ask(note);
    switch (note.Kind) {
    case TfwRuleKind::Warning:
        return 1;
    case TfwRuleKind::Question:
        return note.CancelAnswer;
    case TfwRuleKind::Refusal:
        break;
    }
    return 0;
}

// Puts the notes in turn; false at the first refusal or question answered
// 0 or cancelled (the notes after it are not put).
inline bool AskNotes(const TfwAsk &ask, const TfwRuleNotes &notes)
{
    for (const TfwRuleNote &note : notes.Notes()) {
        const int answer = AskNote(ask, note);
        if (answer == 0 || (note.Kind == TfwRuleKind::Question && answer == note.CancelAnswer))
            return false;
    }
    return true;
}

// A yes/no question put through `ask`: true on yes.
inline bool AskYes(const TfwAsk &ask, const QString &text, int defaultAnswer = 1, TfwRuleLook look = TfwRuleLook::Usual,
    const QString &caption = QString())
{
    TfwRuleNotes notes;
    notes.Confirm(text, defaultAnswer).Shown(look, caption);
    return AskNote(ask, notes.Notes().first()) != 0;
}

// A warning (or, with the information look, a message) put through `ask`.
inline void Tell(
    const TfwAsk &ask, const QString &text, TfwRuleLook look = TfwRuleLook::Usual, const QString &caption = QString())
{
    TfwRuleNotes notes;
    notes.Warn(text).Shown(look, caption);
    AskNote(ask, notes.Notes().first());
}

// A text the user must type in the middle of a routine, `Value` offered
// first (a file or folder to pick is a TfwFileRequest, below).
struct TfwTextQuestion {
    QString Caption;
    QString Prompt;
    QString Value;
};

// Puts a text question to the user: the text given, nothing when cancelled.
// The window passes its own (AskTextInWindow); a test answers with a lambda.
using TfwAskText = std::function<std::optional<QString>(const TfwTextQuestion &question)>;

// The answer to a text question: the call-back's, else cancelled.
inline std::optional<QString> AskText(const TfwAskText &ask, const TfwTextQuestion &question)
{
    if (ask)
        return ask(question);
    return std::nullopt;
}

// A file the user picks in the program's file dialog, with its title, the
// name offered, the default extension and the filter ("Texto (*.txt)|*.TXT").
struct TfwFileRequest {
    enum Kind { Open, Save, Folder } kind = Open;
    QString title;
    QString fileName;
    QString defaultExt;
    QString filter;
    bool mustExist = false;
    bool confirmOverwrite = false;
};

// Puts a file dialog to the user: the path chosen, nothing when cancelled.
// The window passes its own (AskFileInWindow); a test answers with a lambda.
using TfwAskFile = std::function<std::optional<QString>(const TfwFileRequest &request)>;

// The answer to a file dialog: the call-back's, else cancelled.
inline std::optional<QString> AskFile(const TfwAskFile &ask, const TfwFileRequest &request)
{
    if (ask)
        return ask(request);
    return std::nullopt;
}

} // namespace talvo
