/*
 * Runs the payment window on its own copy of a TPaymentSplit. Typed keys, keypad tiles and payment
 * tiles all end in that copy, and the fields, the balance and the tile selection are then
 * refreshed from it. One index ties a payment method to its tile, its edit and its frame. Prepare
 * fills the window, Execute shows it and hands the copy back on OK, and CanClose holds the window
 * open while the split is refused. The flags m_filling, m_cancelling and m_checkingLimit keep
 * signals and focus events that the window causes itself from being taken for user input.
 */
#include "pos/ui/fwModuleTPVCash.h"

#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "framework/forms/core/fwMessages.h"
#include "platform/core/FormatFloat.h"
#include "platform/core/FormatSettings.h"
#include "pos/ui/TileBoard.h"

namespace talvo::pos {

namespace {

const QColor kMethodColor(0x66, 0xB3, 0xFF);
const QColor kMethodSelected(0x00, 0x61, 0xC1);
const QColor kActiveBrush(0xFF, 0xFF, 0xD2);
const QColor kDigit(0xCC, 0xCC, 0xFF);
const QColor kOther(0xC4, 0xC4, 0xFF);
const QColor kKeypadSelected(0xA4, 0xA4, 0xD2);

// Read from the format settings at the time of the call, so the key filter and the keypad edit
// follow the current setting.
QChar decimalSeparator()
{
    return formatSettings().decimalSeparator;
}

QString frameStyle(const QColor &pen, const QColor &brush)
{
    return QStringLiteral("QFrame { border: 2px solid %1; background: %2; }").arg(pen.name(), brush.name());
}

} // namespace

TfwFormTPVCash::TfwFormTPVCash(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleForm(owner, embedded, master)
{
}

void TfwFormTPVCash::mfOnCreate()
{
    TfwModuleForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("CAJA"));
    auto *root = new QHBoxLayout(ClientArea());
    m_tilePanel = new QWidget(ClientArea());
    m_tilePanel->setObjectName(QStringLiteral("TilePanel"));
    auto *left = new QGridLayout(m_tilePanel);
    const auto caption = [this](const QString &text) {
        auto *l = new QLabel(text, m_tilePanel);
        QFont f = l->font();
        f.setBold(true);
        f.setPointSize(14);
        l->setFont(f);
        return l;
    };
    m_lblTotal = caption(QString());
    m_lblTotal->setObjectName(QStringLiteral("lblTotal"));
    m_lblSaldo = caption(QString());
    m_lblSaldo->setObjectName(QStringLiteral("lblSaldo"));
    left->addWidget(caption(QStringLiteral("T O T A L")), 0, 0);
    left->addWidget(m_lblTotal, 0, 1, Qt::AlignRight);
    left->addWidget(caption(QStringLiteral("S A L D O")), 1, 0);
    left->addWidget(m_lblSaldo, 1, 1, Qt::AlignRight);

    m_formasPago = new TTileBoard(m_tilePanel);
    m_formasPago->setObjectName(QStringLiteral("panFormasPago"));
    auto *edits = new QVBoxLayout();
    // The loop index is the number of the payment method. It is stored as the edit's tag, from
    // which eventFilter finds the field again, and it is the position in m_edits and m_frames.
    for (int i = 0; i < TPaymentSplit::MaxMethods; ++i) {
        auto *frame = new QFrame(m_tilePanel);
        frame->setObjectName(i == 5 ? QStringLiteral("Shp5") : QStringLiteral("shp%1").arg(i));
        auto *inFrame = new QHBoxLayout(frame);
        auto *edit = new QLineEdit(frame);
        edit->setObjectName(QStringLiteral("Edit%1").arg(i));
        edit->setProperty("tag", i);
        edit->setAlignment(Qt::AlignRight);
        inFrame->addWidget(edit);
        edit->installEventFilter(this);
        // textChanged also fires when the program sets the text. While m_filling is set the text
        // is just a display of the split and must not be written back into it.
        connect(edit, &QLineEdit::textChanged, this, [this, i](const QString &text) {
            if (m_filling)
                return;
            m_split.SetAmountText(i, text);
            updateBalance();
            updateTileSelection();
        });
        // Prepare shows the frames of the methods that the split really has.
        frame->hide();
        m_edits[std::size_t(i)] = edit;
        m_frames[std::size_t(i)] = frame;
        edits->addWidget(frame);
    }
    auto *methods = new QHBoxLayout();
    methods->addWidget(m_formasPago, 1);
    methods->addLayout(edits, 2);
    left->addLayout(methods, 2, 0, 1, 2);
    left->setRowStretch(2, 1);

    auto *right = new QVBoxLayout();
    m_keypad = new TTileBoard(ClientArea());
    m_keypad->setObjectName(QStringLiteral("panelBoard"));
    m_actions = new TTileBoard(ClientArea());
    m_actions->setObjectName(QStringLiteral("panelActions"));
    right->addWidget(m_keypad, 4);
    right->addWidget(m_actions, 1);
    root->addWidget(m_tilePanel, 1);
    root->addLayout(right, 1);
    buildBoards();
    resize(900, 560);
}

void TfwFormTPVCash::buildBoards()
{
    const QColor panel = m_tilePanel->palette().color(QPalette::Window);
    // A tile is made for each possible method, even when the desk has fewer, because Prepare and
    // updateTileSelection reach the tiles by method index. The key carries the same index back on
    // a click.
    for (int i = 0; i < TPaymentSplit::MaxMethods; ++i) {
        TTile &t = m_formasPago->Tiles().AddTile();
        t.Key = QString::number(i);
        t.Color = panel;
        t.SelectedColor = QColor(0xF5, 0xF5, 0xF5);
        t.SelectedFontColor = Qt::white;
    }
    m_formasPago->SetCaptionColor(Qt::black);
    // The key is copied into the inner lambda, so the handler does not depend on the tile while it
    // runs.
    m_formasPago->OnTileClick
        = [this](TTileBoard &, TTile &tile) { guarded([this, key = tile.Key] { PaymentTileClick(key.toInt()); }); };

    // The keys are listed row by row for the 5 by 4 grid that layoutBoards makes room for: the
    // first row is 7, 8, 9, C and 10. The empty key keeps its cell, so that 100 stays in the last
    // column.
    const QString sep(decimalSeparator());
    const QStringList keys
        = {"7", "8", "9", "C", "10", "4", "5", "6", "#8", "20", "1", "2", "3", "+/-", "50", "0", sep, "00", "", "100"};
    m_keypad->CaptionFont() = QFont(QStringLiteral("Arial"), 14, QFont::Bold);
    for (const QString &key : keys) {
        TTile &t = m_keypad->Tiles().AddTile();
        t.Key = key;
        // The key stays the bare number and just the caption gets the euro sign: key 20 shows as
        // "20 €".
        const bool banknote = key == QLatin1String("10") || key == QLatin1String("20") || key == QLatin1String("50")
            || key == QLatin1String("100");
        t.Caption = banknote              ? key + QStringLiteral(" €")
            : key == QLatin1String("#8")  ? QStringLiteral("←")
            : key == QLatin1String("+/-") ? QStringLiteral("+ / -")
                                          : key;
        // Needs a single character, so "0" gets the digit colour while "00", the separator and the
        // banknotes fall through to kOther.
        const bool digit = key.size() == 1 && key.at(0).isDigit();
        t.Color = digit                  ? kDigit
            : key == QLatin1String("C")  ? QColor(0xFF, 0xA5, 0x79)
            : key == QLatin1String("#8") ? QColor(0xFF, 0x95, 0x95)
                                         : kOther;
        t.SelectedColor = kKeypadSelected;
    }
    m_keypad->OnTileClick
        = [this](TTileBoard &, TTile &tile) { guarded([this, key = tile.Key] { KeypadClick(key); }); };

    m_actions->SetCaptionColor(Qt::white);
    m_actions->SetSubCaptionColor(Qt::black);
    const auto action = [this](const char *caption, const char *key, const char *second, QColor color) {
        TTile &t = m_actions->Tiles().AddTile();
        t.Caption = QString::fromUtf8(caption);
        t.Key = QLatin1String(key);
        t.SubCaption = QLatin1String(second);
        t.SetColor(color);
    };
    action("Conforme", "Ok", "F4", QColor(0x00, 0xB9, 0x5C));
    action("Cancelar", "Esc", "Esc", QColor(0xCD, 0x9C, 0x9C));
    m_actions->OnTileClick
        = [this](TTileBoard &, TTile &tile) { guarded([this, key = tile.Key] { ActionClick(key); }); };
}

void TfwFormTPVCash::resizeEvent(QResizeEvent *event)
{
    TfwModuleForm::resizeEvent(event);
    layoutBoards();
}

void TfwFormTPVCash::layoutBoards()
{
    // A resize can come before mfOnCreate has built the boards.
    if (!m_formasPago)
        return;
    // Tile sizes are worked out from the board sizes so that the tiles fit without paging, which
    // would take two cells for the page buttons. Some pixels are held back before dividing: a
    // keypad 410 wide gives (410 - 10) / 5 = 80 per tile. The lower limit of 1 keeps a very small
    // board from getting a zero or negative tile size.
    m_formasPago->SetTileWidth(std::max(1, m_formasPago->width()));
    m_formasPago->SetTileHeight(std::max(1, (m_formasPago->height() - 8) / 6));
    m_keypad->SetTileWidth(std::max(1, (m_keypad->width() - 10) / 5));
    m_keypad->SetTileHeight(std::max(1, (m_keypad->height() - 10) / 4));
    m_actions->SetTileWidth(std::max(1, (m_actions->width() - 8) / 2));
    m_actions->SetTileHeight(std::max(1, m_actions->height()));
}

// Works on a copy, so the caller's split stays as it was until Execute copies the result back. The
// boards and edits must exist already, as they are filled here.
void TfwFormTPVCash::Prepare(TPaymentSplit &split)
{
    m_split = split;
    m_lblTotal->setText(PaymentAmountText(m_split.Total()));
    m_active = -1;
    // Clearing an edit that holds text fires textChanged. Without the flag that would write an
    // empty amount over the split just copied.
    m_filling = true;
    for (int i = 0; i < TPaymentSplit::MaxMethods; ++i) {
        TTile &tile = m_formasPago->Tiles().Items(i);
        const bool has = m_split.HasMethod(i);
        tile.Caption = has ? m_split.Entry(i).Descripcion : QString();
        if (has) {
            tile.Color = kMethodColor;
            tile.SelectedColor = kMethodSelected;
        }
        m_frames[std::size_t(i)]->setVisible(has);
        m_edits[std::size_t(i)]->setEnabled(has);
        m_edits[std::size_t(i)]->clear();
    }
    m_filling = false;
    // A negative index means there is no default method. No field is then made active here, and
    // keypad clicks are ignored until one gets the focus.
    if (const int d = m_split.DefaultIndex(); d >= 0) {
        showAmount(d);
        focusField(d);
    }
    updateBalance();
    updateTileSelection();
}

// The amounts go back to the caller on OK alone; after a cancel the caller's split is unchanged.
bool TfwFormTPVCash::Execute(TPaymentSplit &split)
{
    Prepare(split);
    const bool ok = ShowModuleModal() == mrOk;
    if (ok)
        split = m_split;
    return ok;
}

void TfwFormTPVCash::updateBalance()
{
    m_lblSaldo->setText(PaymentAmountText(m_split.Saldo()));
}

// The selection is worked out again from the amounts instead of being toggled: a tile is selected
// when its method has an amount other than zero. Changing a tile does not repaint the board, hence
// the Refresh.
void TfwFormTPVCash::updateTileSelection()
{
    for (int i = 0; i < TPaymentSplit::MaxMethods; ++i)
        m_formasPago->Tiles().Items(i).SetSelected(m_split.Entry(i).Importe != Currency());
    m_formasPago->Refresh();
}

// A zero amount shows as an empty field. The mask asks for at least two and at most four decimals.
void TfwFormTPVCash::showAmount(int i)
{
    m_filling = true;
    const Currency amount = m_split.Entry(i).Importe;
    m_edits[std::size_t(i)]->setText(amount == Currency() ? QString() : FormatCurr(QStringLiteral("0.00##"), amount));
    m_filling = false;
}

// enterField is called directly because setFocus gives no FocusIn while the window is hidden or
// the edit already has the focus. The whole text is selected so that the next typed character
// replaces the amount.
void TfwFormTPVCash::focusField(int i)
{
    QLineEdit *edit = m_edits[std::size_t(i)];
    enterField(i);
    edit->setFocus();
    edit->selectAll();
}

// Resets the look of all fields before marking one, so no earlier mark is left behind. m_active
// tells the keypad which edit to change.
void TfwFormTPVCash::enterField(int i)
{
    const QColor pen = palette().color(QPalette::Mid);
    for (int j = 0; j < TPaymentSplit::MaxMethods; ++j) {
        m_frames[std::size_t(j)]->setStyleSheet(frameStyle(pen, Qt::white));
        m_edits[std::size_t(j)]->setStyleSheet(QStringLiteral("background: white;"));
    }
    m_frames[std::size_t(i)]->setStyleSheet(frameStyle(Qt::gray, kActiveBrush));
    m_edits[std::size_t(i)]->setStyleSheet(QStringLiteral("background: %1;").arg(kActiveBrush.name()));
    m_active = i;
}

// Returns false when the focus should stay in the field. An empty text from CheckLimits means that
// nothing is wrong; while cancelling, the limits no longer matter and no warning is shown.
bool TfwFormTPVCash::leaveField(int i)
{
    if (m_cancelling)
        return true;
    const QString warning = m_split.CheckLimits(i);
    if (warning.isEmpty())
        return true;
    ShowWarning(warning);
    return false;
}

// The split is changed first and the window follows its result. Clearing has to come before
// placing, or the amount just shown would be wiped; a negative Placed means there is no field to
// fill.
void TfwFormTPVCash::PaymentTileClick(int i)
{
    const TPaymentSplit::TTileResult r = m_split.TileClick(i);
    if (r.Cleared) {
        m_filling = true;
        for (QLineEdit *edit : m_edits)
            edit->clear();
        m_filling = false;
    }
    if (r.Placed >= 0) {
        showAmount(r.Placed);
        focusField(r.Placed);
    }
    updateBalance();
    updateTileSelection();
}

void TfwFormTPVCash::KeypadClick(const QString &key)
{
    if (m_active < 0)
        return;
    QLineEdit *edit = m_edits[std::size_t(m_active)];
    // selectionStart is -1 without a selection, so the cursor position is used then. With "12.50"
    // fully selected the state starts at 0 with length 5.
    TAmountEdit state {edit->text(), edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition(),
        edit->hasSelectedText() ? int(edit->selectedText().size()) : 0};
    ApplyKeypadKey(key, state, decimalSeparator());
    // setText reports the change through textChanged, which updates the split and the balance. It
    // also drops the selection and moves the cursor to the end, so both are set again from the
    // state afterwards.
    edit->setText(state.Text);
    if (state.SelLength > 0)
        edit->setSelection(state.SelStart, state.SelLength);
    else
        edit->setCursorPosition(state.SelStart);
    edit->setFocus();
    m_keypad->ClearSelection();
}

void TfwFormTPVCash::ActionClick(const QString &key)
{
    if (key == QLatin1String("Esc")) {
        // Set before closing, because closing can take the focus from an edit and its FocusOut
        // would otherwise check the limits and warn. Any key other than Esc is taken as OK.
        m_cancelling = true;
        CloseWithResult(mrCancel);
        return;
    }
    CloseWithResult(mrOk);
}

bool TfwFormTPVCash::Validate()
{
    const QString refusal = m_split.Validate();
    if (refusal.isEmpty())
        return true;
    ShowWarning(refusal);
    return false;
}

// Just an OK has to pass the check. When it is refused the modal result is reset, so the window
// does not keep an OK that was turned down.
bool TfwFormTPVCash::CanClose()
{
    if (ModalResult() != mrOk)
        return true;
    if (Validate())
        return true;
    SetModalResult(0);
    return false;
}

void TfwFormTPVCash::keyPressEvent(QKeyEvent *event)
{
    // The modifier test leaves combinations such as Alt+F4 to the base class, so they do not
    // confirm the payment.
    if (event->key() == Qt::Key_F4 && event->modifiers() == Qt::NoModifier) {
        guarded([this] { CloseWithResult(mrOk); });
        return;
    }
    // Marked before the base class handles the key, for the same reason as in ActionClick: a loss
    // of focus on the way out must not warn.
    if (event->key() == Qt::Key_Escape)
        m_cancelling = true;
    TfwModuleForm::keyPressEvent(event);
}

bool TfwFormTPVCash::eventFilter(QObject *watched, QEvent *event)
{
    auto *edit = qobject_cast<QLineEdit *>(watched);
    const int i = edit ? edit->property("tag").toInt() : -1;
    if (edit && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const QString text = key->text();
        const bool editing = key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete
            || key->key() == Qt::Key_Left || key->key() == Qt::Key_Right || key->key() == Qt::Key_Home
            || key->key() == Qt::Key_End;
        // Printable characters are filtered here and the event is consumed even when the character
        // is refused, otherwise the edit would insert it itself. Control characters such as Tab or
        // Enter are not printable and go on to the normal handling.
        if (!editing && text.size() == 1 && text.at(0).isPrint()) {
            const QChar c = AmountFieldKey(text.at(0), decimalSeparator());
            // insert replaces a selection, so typing over a freshly focused amount starts a new
            // one.
            if (!c.isNull())
                edit->insert(QString(c));
            return true;
        }
    } else if (edit && event->type() == QEvent::FocusIn) {
        enterField(i);
    } else if (edit && event->type() == QEvent::FocusOut && !m_checkingLimit) {
        // Only a move inside the window checks: the warning's own box (or
        // another window) taking the focus does not.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            // The warning box moves the focus while leaveField is still running. The flag keeps a
            // FocusOut caused by that from starting a second check.
            m_checkingLimit = true;
            const bool left = leaveField(i);
            m_checkingLimit = false;
            if (!left) {
                edit->setFocus();
                return true;
            }
        }
    }
    return TfwModuleForm::eventFilter(watched, event);
}

} // namespace talvo::pos
