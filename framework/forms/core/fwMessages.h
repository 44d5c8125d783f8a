#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <optional>

#include "framework/forms/core/fwFileRequest.h"
#include "framework/forms/core/fwMessageTexts.h"

// Every message, question and small choice the user sees goes through one
// service: the Widgets library installs the real dialogs at start-up, tests
// install TfwScriptedMessages and answer without a screen.
namespace talvo {

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

// Button kinds in their fixed order (also their order left to right).
enum TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp };
constexpr int MsgButtonKindCount = 11;

// A set of button kinds: bit n = kind n.
using TMsgDlgButtons = std::uint16_t;
constexpr TMsgDlgButtons MsgButtons(std::initializer_list<TMsgDlgBtn> kinds)
{
    TMsgDlgButtons set = 0;
    for (TMsgDlgBtn k : kinds)
        set = static_cast<TMsgDlgButtons>(set | (1u << k));
    return set;
}

enum TModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrAll = 8,
    mrNoToAll = 9,
    mrYesToAll = 10,
};

struct TMsgButtonInfo {
    QString name; // control name
    QString caption;
    int modalResult;
};
TMsgButtonInfo MsgButtonInfo(TMsgDlgBtn kind);
QList<TMsgDlgBtn> MsgButtonsInOrder(TMsgDlgButtons buttons);

enum class TMsgIcon { None, Exclamation, Hand, Asterisk, Question };
struct TMsgTypeLook {
    QColor window;
    QColor text;
    bool bold;
    QString caption; // the caption the message form is created with
    TMsgIcon icon;
};
TMsgTypeLook MsgTypeLook(TMsgDlgType type);

// What one box shows.
struct TfwMessageRequest {
    QString text;
    QString caption; // as shown
    TMsgDlgType type = mtCustom;
    TMsgDlgButtons buttons = 0;
    // 1: the form's own default (OK, else Yes, else Retry); 0: Enter presses
    // nothing; n >= 2: the n-th button present takes the focus.
    int defaultButton = 1;
    bool beep = false;
    int helpContext = 0;
    QString helpFile;
    int x = -1; // -1: centred
    int y = -1;
};

std::optional<TMsgDlgBtn> MsgDefaultButton(TMsgDlgButtons buttons);
std::optional<TMsgDlgBtn> MsgCancelButton(TMsgDlgButtons buttons);
// The button Enter presses (none for default button 0), and the one Esc presses.
std::optional<TMsgDlgBtn> MsgEnterButton(const TfwMessageRequest &request);
std::optional<TMsgDlgBtn> MsgEscapeButton(const TfwMessageRequest &request);
// A box without a default button swallows every key but Esc; it beeps for
// these key codes (the platform's virtual-key numbering).
bool MsgSwallowedKeyBeeps(int virtualKey);

// The radio-option dialog's question.
struct TfwOptionsRequest {
    QString caption; // as shown
    QString message;
    QStringList options;
    QStringList descriptions;
    int optionIndex = 0; // preselected
    TMsgDlgType type = mtConfirmation;
    int helpContext = 0;
    int left = -1;
    int top = -1;
};

class TfwMessageService {
public:
    virtual ~TfwMessageService();
    virtual int showMessage(const TfwMessageRequest &request) = 0;
    // The index chosen (options.size() when OK with none selected), or none on Cancel.
    virtual std::optional<int> chooseOption(const TfwOptionsRequest &request) = 0;
    virtual std::optional<QString> inputText(const QString &caption, const QString &prompt, const QString &value) = 0;
    // The chosen path, or none when cancelled.
    virtual std::optional<QString> chooseFile(const TfwFileRequest &request) = 0;
    // The system sound of a dialog type (mtCustom: none).
    virtual void sound(TMsgDlgType type) = 0;
};

// The service in force (a silent one that answers with Esc until the
// Widgets library or a test installs its own). Returns the previous one.
TfwMessageService *MessageService();
TfwMessageService *SetMessageService(TfwMessageService *service);

// Answers boxes from a queue, records what was shown; installs itself for its lifetime.
class TfwScriptedMessages final : public TfwMessageService {
public:
    struct Answer {
        enum Kind { Enter, Escape, Result, Option, Cancel, Text, File } kind;
        int value = 0;
        QString text;
    };
    static Answer enter() { return {Answer::Enter, 0, {}}; }
    static Answer escape() { return {Answer::Escape, 0, {}}; }
    static Answer result(int modalResult) { return {Answer::Result, modalResult, {}}; }
    static Answer option(int index) { return {Answer::Option, index, {}}; }
    static Answer cancel() { return {Answer::Cancel, 0, {}}; }
    static Answer text(const QString &value) { return {Answer::Text, 0, value}; }
    static Answer file(const QString &path) { return {Answer::File, 0, path}; }

    TfwScriptedMessages();
    ~TfwScriptedMessages() override;
    TfwScriptedMessages(const TfwScriptedMessages &) = delete;
    TfwScriptedMessages &operator=(const TfwScriptedMessages &) = delete;

    void answer(const Answer &a) { m_answers.push_back(a); }
    void answer(std::initializer_list<Answer> list)
    {
        for (const Answer &a : list)
            m_answers.push_back(a);
    }
    int pendingAnswers() const { return int(m_answers.size()); }

    int showMessage(const TfwMessageRequest &request) override;
    std::optional<int> chooseOption(const TfwOptionsRequest &request) override;
    std::optional<QString> inputText(const QString &caption, const QString &prompt, const QString &value) override;
    std::optional<QString> chooseFile(const TfwFileRequest &request) override;
    void sound(TMsgDlgType type) override;

    QList<TfwMessageRequest> messages; // every box, in order
    QList<TfwOptionsRequest> optionRequests;
    QList<TfwFileRequest> fileRequests;
    QList<TMsgDlgType> sounds;
    int unanswered = 0; // boxes that found the queue empty (answered with Esc)
    // Runs while a box is "up" (to look at the cursor, windows...).
    std::function<void(const TfwMessageRequest &)> onMessage;

    QStringList texts() const;

private:
    Answer next();
    std::deque<Answer> m_answers;
    TfwMessageService *m_previous = nullptr;
};

// The message functions. All but the first show the box modally.
TfwMessageRequest CreateMessageRequest(const QString &text, TMsgDlgType type, TMsgDlgButtons buttons);
int MessageDialog(const QString &text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext);
int MessageDialogPos(const QString &text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext, int x, int y);
int MessageDialogPosHelp(const QString &text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext, int x, int y,
    const QString &helpFile);
void ShowSimpleMessage(const QString &text);
void ShowSimpleMessagePos(const QString &text, int x, int y);
qint16 ShowFrameworkMessage(const QString &text, const QString &caption, TMsgDlgType type, TMsgDlgButtons buttons,
    int defaultButton, bool beep, int helpContext, int x, int y);
qint16 ShowMessageBox(const QString &text, const QString &caption, TMsgDlgType type, TMsgDlgButtons buttons,
    int defaultButton, bool beep, int helpContext);
void ShowMessageOfType(const QString &text, const QString &caption, TMsgDlgType type);
void ShowWarning(const QString &text, const QString &caption = QString());
void ShowError(const QString &text, const QString &caption = QString());
void ShowInformation(const QString &text, const QString &caption = QString());
// defaultButton: 1 = Yes, 2 = No.
bool ConfirmYes(const QString &text, const QString &caption = QString(), int defaultButton = 1);
bool ConfirmYesWarning(const QString &text, const QString &caption = QString(), int defaultButton = 1);
// Warning sound, then lets pending events run.
void WarningBeep();
QString BrowseForFolder();
// The chosen file, or `fileName` when cancelled; the caption is not used.
QString OpenDialog(const QString &caption, const QString &fileName);
// The folder picker with a caption, starting at root; empty when cancelled.
QString SelectFolder(const QString &caption, const QString &root);
bool InputText(const QString &caption, const QString &prompt, QString &value);

enum TfwKindDialog { fwKdNormal, fwKdExpert };

// The radio-option dialog.
class TfwOptionsDialog final {
public:
    TfwOptionsDialog() = default;

    QString Caption; // empty: the application title
    QStringList Options;
    QStringList OptionsDesc;
    int OptionIndex = 0;
    TfwKindDialog Kind = fwKdExpert;
    TMsgDlgType DlgType = mtConfirmation;
    int HelpContext = 0;
    int LeftDialog = -1;
    int TopDialog = -1;

    void SetMessage(const QString &message);
    QString Message() const { return m_message; }

    // True on OK with OptionIndex the chosen option; false on Cancel (OptionIndex 0).
    bool Execute();

    // Which option starts selected (-1: none), by the preselection rule.
    static int Preselection(const QStringList &options, int optionIndex);
    // " text " without a leading "!"; such an option is disabled.
    static QString OptionCaption(const QString &text);
    static bool OptionEnabled(const QString &text);

private:
    QString m_message;
};

} // namespace talvo
