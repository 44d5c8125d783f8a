/*
 * Turns every message, question, option list and file choice into a request and passes it to the
 * service in force, then translates the answer for the caller. MessageService supplies a silent
 * stand-by when none is installed, so callers need no null test. The button rules for Enter and
 * Esc are plain functions over a request, which lets the scripted service answer as a box would
 * without drawing one. The Show and Confirm helpers funnel into ShowFrameworkMessage, which
 * settles the caption, cursor and sound; the MessageDialog family skips those steps and ends in
 * MessageDialogPosHelp. HandleApplicationException shows and logs an error through the same path.
 */
#include "framework/forms/core/fwMessages.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwErrors.h"
#include "framework/util/fwServices.h"

namespace talvo {

namespace {

// Answers without a screen: Esc, or nothing when there is no one to ask.
class TfwSilentMessages final : public TfwMessageService {
public:
    int showMessage(const TfwMessageRequest &request) override
    {
        // With Yes and No this gives mrNo, so ConfirmYes is false when there is no screen. A set
        // without Cancel, No or OK, such as Abort and Retry, gives mrCancel although no such
        // button is present.
        const auto esc = MsgEscapeButton(request);
        return esc ? MsgButtonInfo(*esc).modalResult : mrCancel;
    }
    std::optional<int> chooseOption(const TfwOptionsRequest &) override { return std::nullopt; }
    std::optional<QString> inputText(const QString &, const QString &, const QString &) override
    {
        return std::nullopt;
    }
    std::optional<QString> chooseFile(const TfwFileRequest &) override { return std::nullopt; }
    void sound(TMsgDlgType) override { }
};

// The service when none is installed.
TfwSilentMessages *silentMessages()
{
    // Built at the first call and the same object from then on; MessageService and
    // SetMessageService rely on its address to stand for "none installed".
    static TfwSilentMessages silent;
    return &silent;
}

} // namespace

TMsgButtonInfo MsgButtonInfo(TMsgDlgBtn kind)
{
    switch (kind) {
    case mbYes:
        return {QStringLiteral("Yes"), QStringLiteral("&Si"), mrYes};
    case mbNo:
        return {QStringLiteral("No"), QStringLiteral("&No"), mrNo};
    case mbOK:
        return {QStringLiteral("OK"), QStringLiteral("OK"), mrOk};
    case mbCancel:
        return {QStringLiteral("Cancel"), QStringLiteral("Cancelar"), mrCancel};
    case mbAbort:
        return {QStringLiteral("Abort"), QStringLiteral("&Abortar"), mrAbort};
    case mbRetry:
        return {QStringLiteral("Retry"), QStringLiteral("&Reintentar"), mrRetry};
    case mbIgnore:
        return {QStringLiteral("Ignore"), QStringLiteral("&Ignorar"), mrIgnore};
    case mbAll:
        return {QStringLiteral("All"), QStringLiteral("&Todo"), mrAll};
    case mbNoToAll:
        return {QStringLiteral("NoToAll"), QStringLiteral("N&o a todo"), mrNoToAll};
    case mbYesToAll:
        return {QStringLiteral("YesToAll"), QStringLiteral("Si a &todo"), mrYesToAll};
    case mbHelp:
        // Help carries mrNone, which is 0 and so not an answer to the question.
        return {QStringLiteral("Help"), QStringLiteral("A&yuda"), mrNone};
    }
    return {};
}

QList<TMsgDlgBtn> MsgButtonsInOrder(TMsgDlgButtons buttons)
{
    QList<TMsgDlgBtn> list;
    // Walks the bits upwards, so the order in which the caller named the kinds is lost:
    // MsgButtons({mbNo, mbYes}) is binary 11 and lists Yes, then No. Bits from MsgButtonKindCount
    // up are ignored.
    for (int k = 0; k < MsgButtonKindCount; ++k)
        if (buttons & (1u << k))
            list << TMsgDlgBtn(k);
    return list;
}

TMsgTypeLook MsgTypeLook(TMsgDlgType type)
{
    const QColor lilac(222, 222, 239);
    switch (type) {
    case mtWarning:
        return {QColor(255, 255, 183), Qt::black, false, QStringLiteral("Advertencia"), TMsgIcon::Exclamation};
    case mtError:
        return {QColor(222, 188, 188), Qt::black, true, QStringLiteral("Error"), TMsgIcon::Hand};
    case mtInformation:
        return {lilac, QColor(0, 0, 128), false, QStringLiteral("Información"), TMsgIcon::Asterisk};
    case mtConfirmation:
        return {lilac, QColor(0, 0, 128), false, QStringLiteral("Confirmación"), TMsgIcon::Question};
    case mtCustom:
        break;
    }
    // Reached by mtCustom. Its caption is looked up at each call, so it follows a later change of
    // the title.
    return {lilac, QColor(0, 0, 128), false, ApplicationTitleText(), TMsgIcon::None};
}

QString ApplicationTitleText()
{
    if (!ApplicationTitle().isEmpty())
        return ApplicationTitle;
    return QCoreApplication::applicationName();
}

void SetDefaultMessageCaption(const QString &caption)
{
    // An empty caption switches the default off again: ShowFrameworkMessage then falls back to the
    // application title.
    ReplaceService(&TfwServices::defaultMessageCaption, caption, "DefaultMessageCaption");
}

QString DefaultMessageCaption()
{
    return Service(&TfwServices::defaultMessageCaption);
}

std::optional<TMsgDlgBtn> MsgDefaultButton(TMsgDlgButtons buttons)
{
    // This is an order of preference, not the order on screen: with both Yes and OK present, OK is
    // taken although Yes stands further left.
    for (TMsgDlgBtn k : {mbOK, mbYes, mbRetry})
        if (buttons & (1u << k))
            return k;
    return std::nullopt;
}

std::optional<TMsgDlgBtn> MsgCancelButton(TMsgDlgButtons buttons)
{
    // OK comes last, so Esc on a box with only OK counts as OK and returns mrOk. Abort, Retry and
    // Ignore together give no button, and callers must supply their own result.
    for (TMsgDlgBtn k : {mbCancel, mbNo, mbOK})
        if (buttons & (1u << k))
            return k;
    return std::nullopt;
}

std::optional<TMsgDlgBtn> MsgEnterButton(const TfwMessageRequest &request)
{
    if (request.defaultButton == 0)
        return std::nullopt;
    const QList<TMsgDlgBtn> present = MsgButtonsInOrder(request.buttons);
    if (present.isEmpty())
        return std::nullopt;
    if (request.defaultButton == 1) {
        if (auto d = MsgDefaultButton(request.buttons))
            return d;
        return present.first(); // the first button in tab order has the focus
    }
    // Any other value only clears the default flags: Enter then presses the
    // n-th button, or the first one (which has the focus) when there is none.
    if (request.defaultButton >= 2 && request.defaultButton <= present.size())
        return present[request.defaultButton - 1];
    return present.first();
}

std::optional<TMsgDlgBtn> MsgEscapeButton(const TfwMessageRequest &request)
{
    return MsgCancelButton(request.buttons);
}

bool MsgSwallowedKeyBeeps(int virtualKey)
{
    // 18 lies below 65 and would beep by the range test, so it is taken out first. Codes 65 to 122
    // stay silent, both ends included; 64 and 123 beep.
    if (virtualKey == 18) // Alt
        return false;
    return virtualKey < 65 || virtualKey > 122;
}

TfwMessageService::~TfwMessageService() = default;

TfwMessageService *MessageService()
{
    TfwMessageService *service = Service(&TfwServices::messages);
    return service ? service : silentMessages();
}

TfwMessageService *SetMessageService(TfwMessageService *service)
{
    // The silent service is stored as null. A caller can therefore pass back whatever this
    // function returned earlier, and the state "none installed" is restored exactly. The return
    // value is never null.
    TfwMessageService *previous
        = ReplaceService(&TfwServices::messages, service == silentMessages() ? nullptr : service, "MessageService");
    return previous ? previous : silentMessages();
}

// Installs itself while m_previous is being set. That member is declared last, so the answer queue
// and the record lists already exist when the service becomes reachable.
TfwScriptedMessages::TfwScriptedMessages()
    : m_previous(SetMessageService(this))
{
}

TfwScriptedMessages::~TfwScriptedMessages()
{
    // Puts the earlier service back only while this one is still in force; a service installed
    // later stays in place.
    if (MessageService() == this)
        SetMessageService(m_previous);
}

TfwScriptedMessages::Answer TfwScriptedMessages::next()
{
    // An empty queue does not block or fail: the box gets Esc and is counted, so a test can check
    // that unanswered is still 0.
    if (m_answers.empty()) {
        ++unanswered;
        return escape();
    }
    Answer a = m_answers.front();
    m_answers.pop_front();
    return a;
}

int TfwScriptedMessages::showMessage(const TfwMessageRequest &request)
{
    // Recorded before the callback, so onMessage finds this box as the last in the list. The
    // answer is taken after the callback, which may therefore still queue one for this very box.
    messages << request;
    if (onMessage)
        onMessage(request);
    const Answer a = next();
    switch (a.kind) {
    case Answer::Result:
        // Returned as given, without checking that the box has a button with this result.
        return a.value;
    case Answer::Enter: {
        const auto b = MsgEnterButton(request);
        // Enter that presses nothing leaves the box up: count it as unanswered.
        if (!b) {
            ++unanswered;
            break;
        }
        return MsgButtonInfo(*b).modalResult;
    }
    default:
        break;
    }
    // Esc, an Enter that presses nothing, and answers meant for other kinds of box, such as Option
    // or Text, all end here. The answer has been used up in each case.
    const auto esc = MsgEscapeButton(request);
    return esc ? MsgButtonInfo(*esc).modalResult : mrCancel;
}

std::optional<int> TfwScriptedMessages::chooseOption(const TfwOptionsRequest &request)
{
    optionRequests << request;
    const Answer a = next();
    if (a.kind == Answer::Option)
        return a.value;
    if (a.kind == Answer::Enter) {
        const int pre = TfwOptionsDialog::Preselection(request.options, request.optionIndex);
        // Enter accepts what is preselected. With nothing selected the result is the number of
        // options, the service's value for OK without a choice: 3 for three options.
        return pre < 0 ? int(request.options.size()) : pre;
    }
    return std::nullopt;
}

std::optional<QString> TfwScriptedMessages::inputText(const QString &, const QString &, const QString &value)
{
    const Answer a = next();
    if (a.kind == Answer::Text)
        return a.text;
    if (a.kind == Answer::Enter)
        return value;
    return std::nullopt;
}

std::optional<QString> TfwScriptedMessages::chooseFile(const TfwFileRequest &request)
{
    fileRequests << request;
    const Answer a = next();
    // Only a File answer yields a path. Enter counts as cancelled here, even when the request
    // proposes a file name.
    if (a.kind == Answer::File)
        return a.text;
    return std::nullopt;
}

void TfwScriptedMessages::sound(TMsgDlgType type)
{
    // Sounds are only noted and take no answer from the queue.
    sounds << type;
}

QStringList TfwScriptedMessages::texts() const
{
    QStringList list;
    for (const TfwMessageRequest &m : messages)
        list << m.text;
    return list;
}

TfwMessageRequest CreateMessageRequest(const QString &text, TMsgDlgType type, TMsgDlgButtons buttons)
{
    TfwMessageRequest r;
    r.text = text;
    r.type = type;
    r.buttons = buttons;
    // The caption of the type, such as "Error". ShowFrameworkMessage replaces it, while the
    // MessageDialog family shows it. Fields not set here keep the defaults of the request: default
    // button 1, no beep, centred.
    r.caption = MsgTypeLook(type).caption;
    return r;
}

int MessageDialogPosHelp(const QString &text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext, int x, int y,
    const QString &helpFile)
{
    TfwMessageRequest r = CreateMessageRequest(text, type, buttons);
    r.helpContext = helpContext;
    r.helpFile = helpFile;
    r.x = x;
    r.y = y;
    return MessageService()->showMessage(r);
}

int MessageDialog(const QString &text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext)
{
    return MessageDialogPosHelp(text, type, buttons, helpContext, -1, -1, QString());
}

int MessageDialogPos(const QString &text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext, int x, int y)
{
    return MessageDialogPosHelp(text, type, buttons, helpContext, x, y, QString());
}

void ShowSimpleMessagePos(const QString &text, int x, int y)
{
    // mtCustom has no caption of its own, so the box carries the application title.
    MessageDialogPos(text, mtCustom, MsgButtons({mbOK}), 0, x, y);
}

void ShowSimpleMessage(const QString &text)
{
    ShowSimpleMessagePos(text, -1, -1);
}

qint16 ShowFrameworkMessage(const QString &text, const QString &caption, TMsgDlgType type, TMsgDlgButtons buttons,
    int defaultButton, bool beep, int helpContext, int x, int y)
{
    // The hourglass of a long operation gives way to the arrow while the box is up.
    TfwNormalCursorWhileAsking arrow;
    TfwMessageRequest r = CreateMessageRequest(text, type, buttons);
    // The caller's caption wins, then the program-wide default, then the application title. The
    // caption of the message type set above does not survive.
    if (!caption.isEmpty())
        r.caption = caption;
    else if (const QString defaultCaption = DefaultMessageCaption(); !defaultCaption.isEmpty())
        r.caption = defaultCaption;
    else
        r.caption = ApplicationTitleText();
    r.helpContext = helpContext;
    r.x = x;
    r.y = y;
    r.defaultButton = defaultButton;
    r.beep = beep;
    // The sound goes out before the box, since showMessage returns only once the box is answered.
    // mtCustom has no sound.
    if (beep && type != mtCustom)
        MessageService()->sound(type);
    // The modal results run from 0 to 10, so the narrowing loses nothing for them.
    return qint16(MessageService()->showMessage(r));
}

qint16 ShowMessageBox(const QString &text, const QString &caption, TMsgDlgType type, TMsgDlgButtons buttons,
    int defaultButton, bool beep, int helpContext)
{
    return ShowFrameworkMessage(text, caption, type, buttons, defaultButton, beep, helpContext, -1, -1);
}

void ShowMessageOfType(const QString &text, const QString &caption, TMsgDlgType type)
{
    ShowMessageBox(text, caption, type, MsgButtons({mbOK}), 1, false, 0);
}

void ShowWarning(const QString &text, const QString &caption)
{
    ShowMessageOfType(text, caption, mtWarning);
}

void ShowError(const QString &text, const QString &caption)
{
    ShowMessageOfType(text, caption, mtError);
}

void ShowInformation(const QString &text, const QString &caption)
{
    ShowMessageOfType(text, caption, mtInformation);
}

bool ConfirmYes(const QString &text, const QString &caption, int defaultButton)
{
    // Compares with Yes alone, so No and Esc both give false. A defaultButton of 2 makes Enter
    // answer No.
    return ShowMessageBox(text, caption, mtConfirmation, MsgButtons({mbYes, mbNo}), defaultButton, false, 0) == mrYes;
}

bool ConfirmYesWarning(const QString &text, const QString &caption, int defaultButton)
{
    return ShowMessageBox(text, caption, mtWarning, MsgButtons({mbYes, mbNo}), defaultButton, false, 0) == mrYes;
}

// Copies the format in one pass and fills markers from args in turn: "%s: %d%%" with "A" and 5
// gives "A: 5%". Text put in for a marker is not scanned again, so a "%" inside an argument stays
// as it is. Both markers insert the argument's text; "%d" does not check for a number.
QString FormatText(const QString &format, const QVariantList &args)
{
    QString out;
    qsizetype next = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        // A "%" at the very end has no marker letter after it and is copied as plain text; the
        // bounds test also protects the read of the next character.
        if (c != u'%' || i + 1 >= format.size()) {
            out += c;
            continue;
        }
        const QChar spec = format[i + 1];
        if (spec == u'%') {
            out += u'%';
        } else if (spec == u's' || spec == u'd') {
            // A marker without an argument left adds nothing and raises nothing: "%s-%s" with only
            // "A" gives "A-".
            if (next < args.size())
                out += args[next].toString();
            ++next;
        } else {
            // An unknown marker is kept: only the "%" is copied and the index is not moved on, so
            // the next pass copies the letter and "%x" stays "%x".
            out += c;
            continue;
        }
        // Skips the marker letter; the loop itself steps over the "%".
        ++i;
    }
    return out;
}

void RaiseStopFmt(const QString &format, const QVariantList &args)
{
    RaiseStop(FormatText(format, args));
}

void WarningBeep()
{
    MessageService()->sound(mtWarning);
    // Without an application object there is no event loop to serve. With one, handlers of waiting
    // events run inside this call, so callers must expect state to change across it.
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

QString BrowseForFolder()
{
    TfwFileRequest r;
    r.kind = TfwFileRequest::Folder;
    return MessageService()->chooseFile(r).value_or(QString());
}

QString OpenDialog(const QString &, const QString &fileName)
{
    TfwFileRequest r;
    r.kind = TfwFileRequest::Open;
    r.fileName = fileName;
    // Cancelling gives back the name passed in, so the result alone does not tell a cancel from
    // choosing the same file again.
    return MessageService()->chooseFile(r).value_or(fileName);
}

QString SelectFolder(const QString &caption, const QString &root)
{
    TfwFileRequest r;
    r.kind = TfwFileRequest::Folder;
    r.title = caption;
    r.fileName = root;
    // The root travels in fileName, the request's only field for a starting place used here.
    return MessageService()->chooseFile(r).value_or(QString());
}

bool InputText(const QString &caption, const QString &prompt, QString &value)
{
    const auto answer = MessageService()->inputText(caption, prompt, value);
    // A cancel leaves the caller's value untouched. An accepted text is cut to 255 characters, and
    // an empty one still returns true.
    if (!answer)
        return false;
    value = answer->left(255);
    return true;
}

void TfwOptionsDialog::SetMessage(const QString &message)
{
    // Keeps the message within 255 characters: one of 255 stays whole, one of 256 is cut to 252
    // plus three dots.
    m_message = message.size() >= 256 ? message.left(252) + QStringLiteral("...") : message;
}

// With three options, index 1 selects the second unless it is disabled, 3 selects none and 5
// selects the last. A negative index or an empty list gives -1.
int TfwOptionsDialog::Preselection(const QStringList &options, int optionIndex)
{
    const int n = int(options.size());
    if (optionIndex < n)
        return optionIndex >= 0 && OptionEnabled(options[optionIndex]) ? optionIndex : -1;
    if (optionIndex > n)
        return n - 1;
    return -1;
}

QString TfwOptionsDialog::OptionCaption(const QString &text)
{
    // Drops just one "!", so "!!A" shows as " !A " and an option can still begin with that sign.
    return u' ' + (text.startsWith(u'!') ? text.mid(1) : text) + u' ';
}

bool TfwOptionsDialog::OptionEnabled(const QString &text)
{
    return !text.startsWith(u'!');
}

bool TfwOptionsDialog::Execute()
{
    TfwOptionsRequest r;
    r.caption = Caption.isEmpty() ? ApplicationTitleText() : Caption;
    r.message = m_message;
    r.options = Options;
    r.descriptions = OptionsDesc;
    r.optionIndex = OptionIndex;
    r.type = DlgType;
    r.helpContext = HelpContext;
    r.left = LeftDialog;
    r.top = TopDialog;
    // Reset only after the request has taken its copy; done earlier, the preselection would be
    // lost. On Cancel the 0 stays, which is also the index of the first option, so callers must
    // look at the returned bool.
    OptionIndex = 0;
    const auto chosen = MessageService()->chooseOption(r);
    if (!chosen)
        return false;
    // May equal the number of options when OK was pressed with none selected, so check it before
    // indexing Options.
    OptionIndex = *chosen;
    return true;
}

// The error box of the last stop is the message service's own: it is
// declared beside the classification it shows (fwErrors.h).
void HandleApplicationException(std::exception_ptr error)
{
    // The try spans the classification, the box and the log, so an exception thrown by any of them
    // ends here too. A Silent error is neither shown nor logged; for the others the log entry is
    // written once the box has returned.
    try {
        const TfwErrorReport r = ClassifyException(error);
        if (r.kind == TfwErrorKind::Silent)
            return;
        ShowFrameworkMessage(r.boxText, QString(), mtError, MsgButtons({mbOK}), 1, true, 0, -1, -1);
        if (!r.logText.isEmpty())
            AppendErrorLog(r.logText);
    } catch (...) {
        // The handler is the last stop: nothing may escape it.
    }
}

} // namespace talvo
