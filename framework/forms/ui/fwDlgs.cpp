/*
 * Implements the message service with modal Qt dialogs: a message box, a radio-option form, a
 * one-line text input and the file dialogs. Each request builds its form on the stack, parented to
 * the active window, runs it with exec() and turns the outcome into a button result or an optional
 * that is empty on cancel. The forms compute a fixed size in their constructors from the metrics
 * of one shared font, so text, icon and buttons are measured before anything is placed.
 * InstallDialogMessageService has to run before message requests reach these dialogs.
 */
#include "framework/forms/ui/fwDlgs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <algorithm>

#include "framework/util/fwExecut.h"

namespace talvo {

namespace {

// The three forms derive their margins and button sizes from this font, so changing the family or
// size rescales them all.
QFont dialogFont()
{
    QFont f(QStringLiteral("Verdana"));
    f.setPointSize(8);
    return f;
}

struct Metrics {
    int avgWidth;
    int height;
};

// The mean advance over the 52 upper and lower case letters, in whole pixels: a total of 364 gives
// 7. It is kept at 1 or more so that the sizes derived from it do not collapse to zero.
Metrics averageChar(const QFont &font)
{
    const QFontMetrics fm(font);
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    return {std::max(1, fm.horizontalAdvance(letters) / 52), fm.height()};
}

QStyle::StandardPixmap iconOf(TMsgIcon icon)
{
    switch (icon) {
    case TMsgIcon::Exclamation:
        return QStyle::SP_MessageBoxWarning;
    case TMsgIcon::Hand:
        return QStyle::SP_MessageBoxCritical;
    case TMsgIcon::Asterisk:
        return QStyle::SP_MessageBoxInformation;
    case TMsgIcon::Question:
    case TMsgIcon::None:
        break;
    }
    // Question and None both end here, so a look without an icon of its own still yields the
    // question mark. Callers leave the icon out by testing for mtCustom instead.
    return QStyle::SP_MessageBoxQuestion;
}

// Child widgets inherit the palette, so labels take the text colour as well. Without the auto fill
// the window colour might not be painted.
void paintLook(QWidget *w, const TMsgTypeLook &look)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, look.window);
    pal.setColor(QPalette::WindowText, look.text);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

// A silver line along the top of the button panel.
QFrame *bevelLine(QWidget *parent, int width)
{
    auto *line = new QFrame(parent);
    line->setObjectName(QStringLiteral("Bevel"));
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: silver"));
    line->setGeometry(0, 0, width, 1);
    return line;
}

// A negative coordinate means "centred on that axis", and each axis is decided separately: x =
// 100, y = -1 puts the left edge at 100 and keeps the vertical centre. The widget must already
// have its final size, since the centring uses it.
void placeOnScreen(QWidget *w, int x, int y)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->availableGeometry();
        w->move(area.center() - QPoint(w->width() / 2, w->height() / 2));
    }
    if (x >= 0)
        w->move(x, w->y());
    if (y >= 0)
        w->move(w->x(), y);
}

class TfwDialogMessageService final : public TfwMessageService {
public:
    int showMessage(const TfwMessageRequest &request) override
    {
        if (QWidget *active = QApplication::activeWindow())
            active->raise();
        TMessageForm form(request, QApplication::activeWindow());
        return form.exec();
    }
    std::optional<int> chooseOption(const TfwOptionsRequest &request) override
    {
        TfwOptionsForm form(request, QApplication::activeWindow());
        if (form.exec() != QDialog::Accepted)
            return std::nullopt;
        // Can equal the number of options when OK was pressed with nothing selected, so callers
        // must not use it as an index unchecked.
        return form.chosenIndex();
    }
    std::optional<QString> inputText(const QString &caption, const QString &prompt, const QString &value) override
    {
        TfwInputTextForm form(caption, prompt, value, QApplication::activeWindow());
        if (form.exec() != QDialog::Accepted)
            return std::nullopt;
        // An accepted empty text is returned as an empty string, which differs from the empty
        // optional of a cancel.
        return form.edit()->text();
    }
    std::optional<QString> chooseFile(const TfwFileRequest &r) override
    {
        QString path;
        QWidget *parent = QApplication::activeWindow();
        // Never the program's working folder: the user's documents.
        const QString start = FileDialogStartPath(r.fileName);
        if (r.kind == TfwFileRequest::Folder) {
            path = QFileDialog::getExistingDirectory(parent, r.title, start);
        } else {
            // Qt separates name filters with ";;", so every "|" in the request's filter is turned
            // into that.
            QFileDialog dlg(parent, r.title, start, QString(r.filter).replace(u'|', QStringLiteral(";;")));
            dlg.setAcceptMode(r.kind == TfwFileRequest::Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
            dlg.setFileMode(r.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
            dlg.setDefaultSuffix(r.defaultExt);
            if (!r.confirmOverwrite)
                dlg.setOption(QFileDialog::DontConfirmOverwrite);
            if (dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty())
                path = dlg.selectedFiles().first();
        }
        if (path.isEmpty())
            return std::nullopt;
        return path;
    }
    void sound(TMsgDlgType type) override
    {
        // A custom box is silent; the other types share the one system beep.
        if (type != mtCustom)
            QApplication::beep();
    }
};

} // namespace

// Letters and digits have the same number in Qt as their virtual key, so they pass unchanged.
// Function keys are shifted to start at 112, so F5 becomes 116. A key not listed gives 0.
int VirtualKeyOf(int key)
{
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return key;
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 112 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
        return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Shift:
        return 16;
    case Qt::Key_Control:
        return 17;
    case Qt::Key_Alt:
        return 18;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Space:
        return 32;
    case Qt::Key_PageUp:
        return 33;
    case Qt::Key_PageDown:
        return 34;
    case Qt::Key_End:
        return 35;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    case Qt::Key_Insert:
        return 45;
    case Qt::Key_Delete:
        return 46;
    default:
        return 0;
    }
}

TMessageForm::TMessageForm(const TfwMessageRequest &request, QWidget *parent)
    : QDialog(parent)
    , m_request(request)
{
    const TMsgTypeLook look = MsgTypeLook(request.type);
    QFont font = dialogFont();
    setFont(font);
    paintLook(this, look);
    setWindowTitle(request.caption);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setLayoutDirection(QApplication::layoutDirection());

    const Metrics m = averageChar(font);
    // Sizes are in fractions of the average character and multiply before dividing to lose less in
    // integer arithmetic. With an average of 7 by 13 pixels, hMargin is 70 / 4 = 17, vMargin 130 /
    // 8 = 16, btnHeight 182 / 9 = 20 and the minimum button width 280 / 4 = 70.
    const int hMargin = 10 * m.avgWidth / 4;
    const int vMargin = 10 * m.height / 8;
    const int hSpacing = 10 * m.avgWidth / 4;
    const int vSpacing = 10 * m.height / 8;
    const int btnHeight = 14 * m.height / 9;
    const int btnSpacing = 4 * m.avgWidth / 4;

    m_kinds = MsgButtonsInOrder(request.buttons);
    int btnWidth = 40 * m.avgWidth / 4;
    const QFontMetrics fm(font);
    // All buttons share the width of the widest caption plus 8 pixels. The "&" is dropped before
    // measuring because it only marks the access key and is not drawn.
    for (TMsgDlgBtn k : m_kinds)
        btnWidth = std::max(btnWidth, fm.horizontalAdvance(MsgButtonInfo(k).caption.remove(u'&')) + 8);

    QFont textFont = font;
    textFont.setBold(look.bold);
    const QFontMetrics tfm(textFont);
    // Text wraps at half the primary screen's width, or at 512 pixels when there is no screen. It
    // is measured in the font it will be drawn in, since bold text is wider.
    const int maxTextWidth
        = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry().width() / 2 : 512;
    QRect textRect
        = tfm.boundingRect(QRect(0, 0, maxTextWidth, 0), Qt::TextWordWrap | Qt::TextExpandTabs, request.text);
    const bool withIcon = request.type != mtCustom;
    int iconOffset = 0;
    int blockWidth = textRect.width();
    int blockHeight = textRect.height();
    if (withIcon) {
        iconOffset = 32 + hSpacing;
        blockWidth += iconOffset;
        blockHeight = std::max(blockHeight, 32);
    }
    const int n = int(m_kinds.size());
    const int buttonsWidth = n * btnWidth + std::max(0, n - 1) * btnSpacing;
    // The content is at least 300 pixels wide. With the metrics above, a block of 249 and two
    // buttons of 70 spaced by 7 (147 in all) give 300 + 2 * 17 = 334.
    const int clientWidth = std::max(std::max(blockWidth, 300), buttonsWidth) + 2 * hMargin;
    const int clientHeight = btnHeight + blockHeight + vSpacing + 3 * vMargin;
    setFixedSize(clientWidth, clientHeight);

    if (withIcon) {
        auto *image = new QLabel(this);
        image->setObjectName(QStringLiteral("Image"));
        image->setPixmap(style()->standardIcon(iconOf(look.icon)).pixmap(32, 32));
        image->setGeometry(hMargin, vMargin, 32, 32);
    }
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("Message"));
    m_message->setFont(textFont);
    m_message->setWordWrap(true);
    m_message->setText(request.text);
    m_message->setTextFormat(Qt::PlainText);
    m_message->setGeometry(hMargin + iconOffset, vMargin, textRect.width() + 1, textRect.height());

    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("PanelButtons"));
    const int panelHeight = vMargin + btnHeight;
    // The panel reaches the bottom edge of the box. For a client height of 116 it starts at 116 -
    // 36 - 8 = 72 and is 44 high.
    panel->setGeometry(0, clientHeight - panelHeight - vMargin / 2, clientWidth, panelHeight + vMargin / 2);
    bevelLine(panel, clientWidth);
    // The row is right-aligned: in a box 334 wide, 147 pixels of buttons start at 334 - 17 - 147 =
    // 170.
    int x = clientWidth - hMargin - buttonsWidth;
    // Converted to panel coordinates by subtracting the panel's y: 116 - 20 - 8 - 72 = 16, one
    // vMargin below the line.
    const int top = clientHeight - btnHeight - vMargin / 2 - panel->y();
    for (TMsgDlgBtn k : m_kinds) {
        const TMsgButtonInfo info = MsgButtonInfo(k);
        auto *b = new QPushButton(info.caption, panel);
        b->setObjectName(info.name);
        b->setGeometry(x, top, btnWidth, btnHeight);
        x += btnWidth + btnSpacing;
        const int result = info.modalResult;
        // Help gets no closing handler, so pressing it leaves the box open. Each other button ends
        // exec() with its own modal result.
        if (k != mbHelp)
            connect(b, &QPushButton::clicked, this, [this, result] { done(result); });
        // Appended in the order of m_kinds; button() relies on both lists having the same
        // positions.
        m_buttons << b;
    }
    applyDefaultButton();
    placeOnScreen(this, request.x, request.y);
}

QPushButton *TMessageForm::button(TMsgDlgBtn kind) const
{
    const qsizetype i = m_kinds.indexOf(kind);
    return i < 0 ? nullptr : m_buttons[i];
}

// The request's defaultButton selects the mode: 1 takes the default computed from the button set,
// 0 allows no button to be pressed by Enter, and 2 or more focuses the button at that one-based
// position, so 2 focuses m_buttons[1]. Any other number just clears the default flag.
void TMessageForm::applyDefaultButton()
{
    const int d = m_request.defaultButton;
    if (d == 1) {
        if (const auto def = MsgDefaultButton(m_request.buttons)) {
            button(*def)->setDefault(true);
            button(*def)->setFocus();
        }
        return;
    }
    for (QPushButton *b : m_buttons)
        b->setDefault(false);
    if (d != 0) {
        if (d >= 2 && d <= m_buttons.size())
            m_buttons[d - 1]->setFocus();
        return;
    }
    // No button may be pressed by Enter: an invisible edit keeps the focus and
    // every key but Esc is swallowed before any control sees it.
    for (QPushButton *b : m_buttons) {
        // An auto-default button would still react to Enter once focused. The filter is needed on
        // the buttons too, as a mouse click can move the focus away from the hidden edit.
        b->setAutoDefault(false);
        b->installEventFilter(this);
    }
    m_keySink = new QLineEdit(this);
    m_keySink->setReadOnly(true);
    m_keySink->setFrame(false);
    m_keySink->setGeometry(0, 0, 0, 0);
    m_keySink->installEventFilter(this);
    m_keySink->setFocus();
}

// Active only in the mode without a default button. Escape is let through so that keyPressEvent
// can still answer it.
bool TMessageForm::eventFilter(QObject *watched, QEvent *event)
{
    if (m_request.defaultButton == 0
        && (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
        auto *ke = static_cast<QKeyEvent *>(event);
        if (ke->key() == Qt::Key_Escape)
            return QDialog::eventFilter(watched, event);
        // One key stroke can arrive as a ShortcutOverride and then as a KeyPress. Both are
        // swallowed, but only the KeyPress beeps and counts, so a stroke is not counted twice.
        if (event->type() == QEvent::KeyPress && MsgSwallowedKeyBeeps(VirtualKeyOf(ke->key()))) {
            ++m_beeps;
            QApplication::beep();
        }
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Plain Escape closes with the result of the button MsgEscapeButton picks. When it picks none the
// box stays open, because the event is not handed to QDialog, which would reject the dialog.
void TMessageForm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (const auto esc = MsgEscapeButton(m_request))
            done(MsgButtonInfo(*esc).modalResult);
        return;
    }
    QDialog::keyPressEvent(event);
}

// QDialog's own reject() would end exec() with 0. Here the result is mrCancel even if the box
// shows no Cancel button.
void TMessageForm::reject()
{
    // Closing the window counts as Cancel.
    done(mrCancel);
}

TfwOptionsForm::TfwOptionsForm(const TfwOptionsRequest &request, QWidget *parent)
    : QDialog(parent)
{
    QFont font = dialogFont();
    setFont(font);
    setWindowTitle(request.caption);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    TMsgTypeLook look = MsgTypeLook(mtCustom);
    // Warnings and errors borrow only the background colour of their type; the text is forced to
    // black. Other types keep the custom look.
    if (request.type == mtWarning || request.type == mtError) {
        look.window = MsgTypeLook(request.type).window;
        look.text = Qt::black;
    }
    paintLook(this, look);
    const Metrics m = averageChar(font);

    int iconBottom = 0;
    int textLeft = 20;
    if (request.type != mtCustom) {
        auto *image = new QLabel(this);
        image->setObjectName(QStringLiteral("Image"));
        image->setPixmap(style()->standardIcon(iconOf(MsgTypeLook(request.type).icon)).pixmap(32, 32));
        image->setGeometry(10, 10, 32, 32);
        iconBottom = 42;
        textLeft = 62;
    }
    QFont bold = font;
    bold.setBold(true);
    const QFontMetrics bfm(bold);
    const int maxWidth
        = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry().width() / 2 : 512;
    const QRect textRect = bfm.boundingRect(QRect(0, 0, maxWidth, 0), Qt::TextWordWrap, request.message);
    auto *message = new QLabel(this);
    message->setObjectName(QStringLiteral("Message"));
    message->setWordWrap(true);
    message->setTextFormat(Qt::PlainText);
    message->setText(request.message);
    message->setGeometry(textLeft, 20, textRect.width() + 1, textRect.height());

    // Options start below the icon or the message, whichever reaches lower. For a message 13
    // pixels high that is max(52, 33) + 20 = 72 with an icon and max(10, 33) + 20 = 53 without.
    int y = std::max(iconBottom + 10, textRect.height() + 20) + 20;
    int widest = textLeft + textRect.width();
    const QFontMetrics fm(font);
    const int preselected = TfwOptionsDialog::Preselection(request.options, request.optionIndex);
    // The radio buttons share this form as parent, so Qt keeps them mutually exclusive without a
    // button group.
    for (int i = 0; i < request.options.size(); ++i) {
        const QString text = request.options[i];
        auto *rb = new QRadioButton(TfwOptionsDialog::OptionCaption(text), this);
        rb->setObjectName(QStringLiteral("rbt%1").arg(i));
        rb->setEnabled(TfwOptionsDialog::OptionEnabled(text));
        rb->adjustSize();
        rb->setGeometry(textLeft, y, rb->width(), fm.height() + 3);
        // Needed for the double-click choice in eventFilter.
        rb->installEventFilter(this);
        widest = std::max(widest, textLeft + rb->width() + 80);
        y += rb->height() + 5;
        // The description list may be shorter than the options or hold empty entries; those
        // options get no text below them and the next row moves up.
        if (i < request.descriptions.size() && !request.descriptions[i].isEmpty()) {
            auto *desc = new QLabel(request.descriptions[i], this);
            desc->setWordWrap(true);
            desc->adjustSize();
            desc->move(textLeft + 23, y);
            widest = std::max(widest, textLeft + 23 + desc->width() + 43);
            y += desc->height() + 5;
        }
        // If the preselected index matches no row, nothing is checked and chosenIndex() returns
        // the option count.
        if (i == preselected) {
            rb->setChecked(true);
            rb->setFocus();
        }
        m_radios << rb;
    }
    const int bw = 50 * m.avgWidth / 4;
    const int bh = 14 * m.height / 8;
    const int gap = m.avgWidth;
    QList<QPushButton *> buttons;
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OK"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto *cancel = new QPushButton(QStringLiteral("Cancelar"), this);
    cancel->setObjectName(QStringLiteral("Cancel"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons << ok << cancel;
    if (request.helpContext >= 1) {
        auto *help = new QPushButton(QStringLiteral("A&yuda"), this);
        help->setObjectName(QStringLiteral("Help"));
        buttons << help;
    }
    const int buttonsWidth = int(buttons.size()) * bw + int(buttons.size() - 1) * gap;
    // Wide enough for the widest row and for the buttons with a 10 pixel margin on both sides.
    // With an average width of 7, two buttons need 2 * 87 + 7 = 181, so at least 201.
    const int width = std::max({150, widest, buttonsWidth + 20});
    y += 10;
    int x = width - 10 - buttonsWidth;
    for (QPushButton *b : buttons) {
        // Clicking or tabbing never moves the focus to these buttons, so it stays with the
        // options; Enter still presses OK as the default button.
        b->setFocusPolicy(Qt::NoFocus);
        b->setGeometry(x, y, bw, bh);
        x += bw + gap;
    }
    setFixedSize(width, std::max(55, y + bh + 10));
    placeOnScreen(this, request.left, request.top);
}

bool TfwOptionsForm::eventFilter(QObject *watched, QEvent *event)
{
    // A double click on an option chooses it.
    if (event->type() == QEvent::MouseButtonDblClick) {
        // Only an enabled option can be chosen this way; a double click on a disabled one goes to
        // the base class.
        if (auto *rb = qobject_cast<QRadioButton *>(watched); rb && rb->isEnabled()) {
            rb->setChecked(true);
            accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Positions follow request.options, since one radio button is added per option, disabled ones
// included.
int TfwOptionsForm::chosenIndex() const
{
    for (int i = 0; i < m_radios.size(); ++i)
        if (m_radios[i]->isChecked())
            return i;
    return int(m_radios.size());
}

TfwInputTextForm::TfwInputTextForm(const QString &caption, const QString &prompt, const QString &value, QWidget *parent)
    : QDialog(parent)
{
    setFont(dialogFont());
    setWindowTitle(caption);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    const Metrics m = averageChar(font());
    // The horizontal positions are quarters of the average width: 8 for the left margin, 164 for
    // the field and 180 for the whole form. At 7 pixels these are 14, 287 and 315, which leaves 14
    // on the right.
    const int width = 164 * m.avgWidth / 4;
    auto *label = new QLabel(prompt, this);
    label->setWordWrap(true);
    label->setFixedWidth(width);
    label->adjustSize();
    label->move(8 * m.avgWidth / 4, 8 * m.height / 8);
    m_edit = new QLineEdit(this);
    // Set before the text, so an initial value longer than 255 characters is cut to that length.
    m_edit->setMaxLength(255);
    m_edit->setText(value);
    m_edit->selectAll();
    m_edit->setGeometry(label->x(), label->y() + label->height() + 5, width, m_edit->sizeHint().height());
    const int bw = 50 * m.avgWidth / 4;
    const int bh = 14 * m.height / 8;
    const int by = m_edit->geometry().bottom() + 15;
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    ok->setGeometry(38 * m.avgWidth / 4, by, bw, bh);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto *cancel = new QPushButton(QStringLiteral("Cancelar"), this);
    cancel->setGeometry(92 * m.avgWidth / 4, by, bw, bh);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    setFixedSize(180 * m.avgWidth / 4, by + bh + 13);
    // Both coordinates negative: always centred, as this form takes no position from its caller.
    placeOnScreen(this, -1, -1);
    m_edit->setFocus();
}

void InstallDialogMessageService()
{
    // Static storage keeps the pointer valid after this function returns, and a repeated call
    // installs the same object again.
    static TfwDialogMessageService service;
    SetMessageService(&service);
}

} // namespace talvo
