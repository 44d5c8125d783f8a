/*
 * Binds edits, memos, pictures and labels to dataset fields through a data link. The link's
 * callbacks bring values in by dataChange() and take typed text out by UpdateRecord(); m_modified
 * marks text not yet written, which a reload must not overwrite, and m_settingText marks changes
 * made by the program. Before typing alters a bound field, mayChange() puts the dataset into edit.
 * TfwDBEdit adds buttons, drop-downs and pickers chosen from the field's annex, and shares its key
 * and focus handling with the multi-line area laid over it.
 */
#include "framework/forms/ui/fwDBCtrls.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScopedValueRollback>
#include <QTableView>
#include <QTextBlock>

#include "framework/data/fwSecretColumn.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwErrors.h"
#include "framework/forms/core/fwGridRules.h"
#include "framework/forms/core/fwPickerRules.h"
#include "framework/forms/core/fwTextRules.h"
#include "framework/data/fwLookUpList.h"
#include "framework/forms/ui/fwGridEditor.h"
#include "framework/forms/ui/fwLookUpListPopup.h"
#include "framework/forms/ui/fwModuleForm.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwModuleDBForm.h"
#include "framework/forms/ui/fwPickers.h"
#include "framework/util/fwServices.h"
#include "platform/core/Convert.h"
#include "platform/core/FormatDateTime.h"
#include "platform/core/FormatFloat.h"
#include "platform/core/FormatSettings.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"

namespace talvo {

namespace {

// Pale yellow of the focused edit.
const QColor FocusColor(0xFF, 0xFF, 0xC4);

// Sets a flag for a scope and clears it on every way out.
struct FlagGuard {
    bool &flag;
    explicit FlagGuard(bool &f)
        : flag(f)
    {
        flag = true;
    }
    // Leaves the flag false and not at its earlier value, so two guards on one flag must not be
    // nested: the inner one would end the outer one's protection.
    ~FlagGuard() { flag = false; }
    FlagGuard(const FlagGuard &) = delete;
    FlagGuard &operator=(const FlagGuard &) = delete;
};

// What a card control shows of a field it is not editing: money with its
// currency decimals, anything else as the field displays itself.
QString cardFieldText(const dataset::Field &field)
{
    return ShowsAsMoney(field) ? MoneyText(field, false) : field.DisplayText();
}

bool isDateField(const dataset::Field *f)
{
    return f && (f->DataType() == dataset::FieldType::DateTime || f->DataType() == dataset::FieldType::Date);
}

// Keys that change the text of a line edit.
bool changesText(QKeyEvent *event)
{
    if (event == QKeySequence::Copy || event == QKeySequence::SelectAll)
        return false;
    // Tested before the modifier check below, which would otherwise take Ctrl+V or Ctrl+X for a
    // plain command and let the text change without mayChange().
    if (event == QKeySequence::Paste || event == QKeySequence::Cut || event == QKeySequence::Undo
        || event == QKeySequence::Redo)
        return true;
    switch (event->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        return true;
    default:
        break;
    }
    if (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
        return false;
    // Keys such as Tab or Escape carry no text or a control character and so do not count. Enter
    // does not count either; callers treat it apart.
    const QString text = event->text();
    return !text.isEmpty() && text.at(0).isPrint();
}

} // namespace

void TBorlandFieldDataLink::SetFieldName(const QString &name)
{
    if (m_fieldName == name)
        return;
    m_fieldName = name;
    ActiveChanged();
}

// Looked up by name at each call and not kept, so a dataset that rebuilds its fields leaves no
// stale pointer here.
dataset::Field *TBorlandFieldDataLink::Field() const
{
    dataset::DataSet *ds = dataSet();
    if (!Active() || !ds || m_fieldName.isEmpty())
        return nullptr;
    return ds->FindField(m_fieldName);
}

void TBorlandFieldDataLink::ActiveChanged()
{
    // Binding comes first: it settles read-only state, buttons and echo mode, on which the text
    // shown by OnDataChange depends.
    if (OnActiveChange)
        OnActiveChange();
    if (OnDataChange)
        OnDataChange();
}

void TBorlandFieldDataLink::RecordChanged(dataset::Field *field)
{
    // A null field stands for the whole record and passes; a notice about some other column is
    // dropped.
    if (field && field != Field())
        return;
    if (OnDataChange)
        OnDataChange();
}

void TBorlandFieldDataLink::UpdateData()
{
    if (OnUpdateData)
        OnUpdateData();
}

TfwDBEdit::TfwDBEdit(QWidget *parent)
    : QLineEdit(parent)
{
    setFrame(false);
    setFixedHeight(qMax(17, sizeHint().height()));
    // Move events are wanted without a button held down, so that mouseMoveEvent() can switch the
    // cursor over the button area.
    setMouseTracking(true);
    m_link.OnActiveChange = [this] { BindFieldAnnex(); };
    m_link.OnDataChange = [this] { dataChange(); };
    m_link.OnUpdateData = [this] { UpdateRecord(); };
    // textEdited is sent for the user's typing but not for setText(), so loading a field does not
    // mark the edit as modified.
    connect(this, &QLineEdit::textEdited, this, [this] { m_modified = true; });
    // Unbound, the edit shows its name.
    connect(this, &QObject::objectNameChanged, this, [this] {
        if (!BoundField())
            dataChange();
    });
    dataChange();
}

TfwDBEdit::~TfwDBEdit()
{
    // The callbacks go before the source is detached: a notice sent by the detaching would
    // otherwise run methods of a half-destroyed edit. The popup is then deleted ahead of the list
    // it may be showing.
    m_link.OnActiveChange = nullptr;
    m_link.OnDataChange = nullptr;
    m_link.OnUpdateData = nullptr;
    m_link.setDataSource(nullptr);
    qApp->removeEventFilter(this);
    delete m_lookupPopup;
    delete m_ownedList;
}

void TfwDBEdit::SetDataSource(dataset::DataSource *source)
{
    m_link.setDataSource(source);
    BindFieldAnnex();
    dataChange();
}

void TfwDBEdit::SetDataField(const QString &name)
{
    m_link.SetFieldName(name);
}

// Rebuilds all that depends on the field. Everything is first put back to the unbound state, so a
// field without annex, or no field at all, keeps no button, list, menu or handler of the one
// before. An open drop-down is closed without a choice, since its value belongs to the old
// binding.
void TfwDBEdit::BindFieldAnnex()
{
    if (m_droppedDown)
        CloseUp(false);
    m_annex = nullptr;
    m_buttons = TfwEditorButtons();
    m_items.clear();
    m_lookupModule.clear();
    m_lookupList = nullptr;
    m_lookupClass = nullptr;
    m_popupMenu = nullptr;
    m_dateField = false;
    m_textWindow = false;
    OnButtonClick = nullptr;
    setReadOnly(false);
    if (m_lines)
        m_lines->setReadOnly(false);
    applyMargins();

    dataset::Field *field = BoundField();
    // A secret column (a PIN) is typed and shown masked.
    setEchoMode(IsSecretColumn(field) ? QLineEdit::Password : QLineEdit::Normal);
    if (!field)
        return;
    m_annex = FieldAnnexOf(field);
    // The enumeration texts of a number load when it is first shown.
    if (auto *enumerated = dynamic_cast<TfwEnumCapable *>(field); enumerated && enumerated->EnumMode())
        (void)field->DisplayText();
    TfwEditorButtonSource source;
    source.date = isDateField(field);
    if (m_annex) {
        m_popupMenu = m_annex->PopupMenu;
        if (m_annex->HasEnumItems())
            m_items = m_annex->GetEnumItems();
        // A record not there yet when the edit is bound (an empty card)
        // shows no text, so the texts did not load: the list comes from
        // the enumeration itself, or the edit would have no drop-down.
        else if (auto *enumerated = dynamic_cast<TfwEnumCapable *>(field); enumerated && enumerated->EnumMode())
            EnumTextToStrings(enumerated->GetEnumText(), m_items);
        if (m_annex->OnButtonClick) {
            // The handler holds the annex itself, so the annex must outlive this binding; the next
            // BindFieldAnnex() drops the handler.
            TfwFieldAnnex *annex = m_annex;
            OnButtonClick = [annex](TfwDBEdit *) { annex->ButtonClick(); };
        }
        m_lookupModule = m_annex->EditModule;
        m_lookupList = m_annex->LookupList;
        // A ready list comes first, then a list class, then a class found by its name.
        if (!m_lookupList)
            m_lookupClass = m_annex->LookupListClass ? m_annex->LookupListClass
                                                     : LookUpListClassByName(m_annex->LookupListClassName);
        source.textWindow = m_annex->TextEditorButton;
    }
    source.popupMenu = m_popupMenu != nullptr;
    source.buttonEvent = static_cast<bool>(OnButtonClick);
    source.items = !m_items.isEmpty();
    source.lookupList = m_lookupList || m_lookupClass;
    source.lookupModule = !m_lookupModule.isEmpty();
    m_buttons = EditorButtons(source, ButtonWidth);
    // A date column counts as a date field here when the button rules gave its ellipsis to the
    // calendar. If they chose another action, double click and F2 do not open the date picker.
    m_dateField = m_buttons.action == TfwEllipsisAction::Calendar;
    m_textWindow = m_buttons.action == TfwEllipsisAction::TextWindow;
    // The text stays clear of the button area.
    applyMargins();
    if (!field->CanModify())
        setReadOnly(true);
    if (m_lines)
        m_lines->setReadOnly(isReadOnly());
    update();
}

bool TfwDBEdit::CanEditInState() const
{
    // Without an annex there is no restriction. Without a dataset the state is Inactive, so the
    // rule is asked with both insert and edit false.
    if (!m_annex)
        return true;
    const dataset::DataSet *ds = m_link.dataSet();
    const dataset::DataSetState state = ds ? ds->State() : dataset::DataSetState::Inactive;
    return talvo::CanEditInState(
        m_annex->EditRestriction, state == dataset::DataSetState::Insert, state == dataset::DataSetState::Edit);
}

// ---- look

QColor TfwDBEdit::FrameColor()
{
    // Where the light 3D colour is silver itself, a darker grey keeps the frame visible.
    const QColor silver(0xC0, 0xC0, 0xC0);
    const QColor light = QApplication::palette().color(QPalette::Midlight);
    return light.rgb() == silver.rgb() ? QColor(0xA0, 0xA0, 0xA4) : silver;
}

void TfwDBEdit::SetBorderKind(int kind)
{
    // Kind 5 uses the line edit's native frame. paintEvent() draws a full frame for 0 and 2 and a
    // dotted bottom line for 6; 1, 3 and 4 get none. Values outside 0 to 6 are brought to the
    // nearest end.
    m_borderKind = std::clamp(kind, 0, 6);
    setFrame(m_borderKind == 5);
    if (m_borderKind == 6)
        m_outsideColor = QApplication::palette().color(QPalette::Button);
    applyColor();
    applyMargins();
    update();
}

QColor TfwDBEdit::Color() const
{
    return m_outsideColor.isValid() ? m_outsideColor : QApplication::palette().color(QPalette::Base);
}

void TfwDBEdit::SetColor(const QColor &color)
{
    // The colour set by the program is the one outside the focus.
    m_outsideColor = color;
    applyColor();
}

void TfwDBEdit::applyColor()
{
    // With a text area on top, that widget has the focus and shows the background, so its palette
    // is the one to change.
    QWidget *area = m_lines ? static_cast<QWidget *>(m_lines) : this;
    const bool focused = area->hasFocus();
    QPalette p = area->palette();
    p.setColor(QPalette::Base, focused ? FocusColor : Color());
    area->setPalette(p);
}

// Starts at 2 pixels, or 3 for a styled font, and adds one for each step the size exceeds. Bold at
// 14 points gives 3 + 1 + 1 = 5, as 14 is above 8 and 12; plain at 8 points stays at 2.
int TfwDBEdit::TextMargin(const QFont &font)
{
    const bool plain = !font.bold() && !font.italic() && !font.underline() && !font.strikeOut();
    int margin = plain ? 2 : 3;
    // A font set in pixels reports no point size, so it is converted at 96 dots per inch: 16
    // pixels make 12 points.
    const qreal size = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 72.0 / 96.0;
    for (const int step : {8, 12, 16, 20})
        if (size > step)
            ++margin;
    return margin;
}

void TfwDBEdit::applyMargins()
{
    const int area = m_buttons.areaWidth;
    if (m_borderKind == 5) {
        setTextMargins(0, 0, area, 0);
    } else {
        // The vertical margin gives way where the edit is too low for it, so
        // that the text is never clipped.
        const int m = TextMargin(font());
        // With height 21, font height 17 and m = 3 the result is (21 - 17) / 2 = 2. An edit lower
        // than its font gives a negative number, which becomes 0.
        const int vertical = std::clamp((height() - fontMetrics().height()) / 2, 0, m);
        setTextMargins(2 * m, vertical, 2 * m + area, vertical);
    }
    // The text area also ends at the buttons, so it must follow whenever their width changes.
    layoutLines();
}

void TfwDBEdit::SetWordWrap(bool on)
{
    m_wordWrap = on;
    if (m_lines)
        m_lines->setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

QRect TfwDBEdit::ArrowButtonRect() const
{
    if (!m_buttons.shown() || !m_buttons.arrow)
        return {};
    const int area = m_buttons.areaWidth;
    // An odd width leaves its spare pixel to the ellipsis: an area of 31 gives the arrow 15 and
    // the ellipsis 31 - 15 = 16, so the two meet without a gap.
    const int w = m_buttons.count == 2 ? area / 2 : area;
    return QRect(width() - area, 0, w, height());
}

QRect TfwDBEdit::EllipsisButtonRect() const
{
    if (!m_buttons.shown() || !m_buttons.ellipsis)
        return {};
    const int area = m_buttons.areaWidth;
    const int w = m_buttons.count == 2 ? area - area / 2 : area;
    return QRect(width() - w, 0, w, height());
}

bool TfwDBEdit::inButtonArea(const QPoint &pos) const
{
    return m_buttons.shown() && pos.x() >= width() - m_buttons.areaWidth && rect().contains(pos);
}

void TfwDBEdit::paintEvent(QPaintEvent *event)
{
    // The line edit paints first; frame, buttons and corner sign then go over it.
    QLineEdit::paintEvent(event);
    QPainter p(this);
    const QColor frame = FrameColor();
    const QRect r = rect();
    if (m_borderKind == 0 || m_borderKind == 2) {
        p.setPen(frame);
        p.drawRect(r.adjusted(0, 0, -1, -1));
    } else if (m_borderKind == 6) {
        p.setPen(frame);
        for (int x = 1; x < r.width(); x += 2)
            p.drawPoint(x, r.height() - 1);
    }
    const auto drawButton = [&](const QRect &button, bool pressed, bool arrow) {
        // An absent button has an empty rectangle and is skipped here, so the calls below need no
        // test of their own.
        if (button.isEmpty())
            return;
        const QRect b = button.adjusted(1, 1, -1, -1);
        const QPalette &pal = QApplication::palette();
        p.fillRect(b, pressed ? pal.color(QPalette::WindowText) : pal.color(QPalette::Button));
        const QColor glyph = pressed ? pal.color(QPalette::Base) : pal.color(QPalette::WindowText);
        const int cx = b.center().x();
        const int cy = b.center().y();
        if (arrow) {
            // A down-pointing triangle of rows 5, 3 and 1 pixels wide.
            p.setPen(glyph);
            for (int row = 0; row < 3; ++row)
                p.drawLine(cx - 2 + row, cy - 1 + row, cx + 2 - row, cy - 1 + row);
        } else {
            // Three 2 x 2 dots three pixels apart.
            for (int dot = -1; dot <= 1; ++dot)
                p.fillRect(cx + dot * 3 - 1, cy, 2, 2, glyph);
        }
    };
    drawButton(ArrowButtonRect(), m_arrowPressed, true);
    drawButton(EllipsisButtonRect(), m_ellipsisPressed, false);
    if (m_buttons.cornerSign) {
        // A small triangle at the top right of the button area, rows 5 to 1 pixels.
        p.setPen(QColor(Qt::gray));
        const int right = r.width() - 2;
        for (int row = 0; row < 5; ++row)
            p.drawLine(right - (4 - row), 1 + row, right, 1 + row);
    }
}

void TfwDBEdit::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    applyMargins();
}

void TfwDBEdit::changeEvent(QEvent *event)
{
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        applyMargins();
}

// ---- text

QString TfwDBEdit::EditText() const
{
    return m_lines ? m_lines->toPlainText() : text();
}

// The text area reports program changes as well as typing, so the flag is up while it is filled.
// Its earlier value is put back, not false, because dataChange() calls this with the flag already
// set and still needs it.
void TfwDBEdit::showText(const QString &value)
{
    if (m_lines) {
        const bool wasSetting = m_settingText;
        m_settingText = true;
        m_lines->setPlainText(value);
        m_settingText = wasSetting;
    } else {
        setText(value);
    }
}

void TfwDBEdit::selectAllText()
{
    if (m_lines)
        m_lines->selectAll();
    else
        selectAll();
}

void TfwDBEdit::caretToEnd()
{
    if (m_lines)
        m_lines->moveCursor(QTextCursor::End);
    else
        end(false);
}

void TfwDBEdit::insertText(const QString &value)
{
    if (m_lines)
        m_lines->insertPlainText(value);
    else
        insert(value);
    // Text inserted by code raises no textEdited in the line edit, so the change is marked by
    // hand.
    m_modified = true;
}

void TfwDBEdit::SetFormat(const QString &format)
{
    m_format = format;
    if (!m_modified)
        dataChange();
}

void TfwDBEdit::SetMask(const QString &mask)
{
    m_mask = mask;
    if (!m_modified)
        dataChange();
}

// Applies the edit's own format to dates and numbers. An empty date result, text that is no
// number, or a format that throws all fall back to the field's display text, so painting a record
// does not fail over a format.
QString TfwDBEdit::formattedText(const dataset::Field &field) const
{
    if (field.DataType() == dataset::FieldType::DateTime || field.DataType() == dataset::FieldType::Date
        || field.DataType() == dataset::FieldType::Time) {
        const QString shown = FormatDateTime(m_format, field.AsDateTime());
        return shown.isEmpty() ? field.DisplayText() : shown;
    }
    double value = 0;
    if (!TryStrToFloat(field.Text(), &value))
        return field.DisplayText();
    try {
        return FormatFloat(m_format, value);
    } catch (...) {
        return field.DisplayText();
    }
}

// Shows the field's value, or the control's name when unbound. It does nothing while the program
// is setting text or entering edit, and keeps typed text that is not yet written; a caller that
// wants the field's value back must clear m_modified first.
void TfwDBEdit::dataChange()
{
    if (m_settingText)
        return;
    dataset::Field *field = BoundField();
    m_settingText = true;
    if (!field) {
        setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        setInputMask(QString());
        showText(objectName());
    } else if (!m_modified) {
        // Mask and length limit are set before the text, because a line edit fits its content to
        // both.
        if (!m_lines)
            setInputMask(QtInputMask(m_mask.isEmpty() ? field->EditMask() : m_mask));
        setAlignment(
            (field->Alignment() == dataset::Alignment::Right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        const bool focused = hasFocus();
        // What is typed goes no longer than the column; a shown text may.
        const bool editable = focused && field->CanModify();
        setMaxLength(editable ? EditorMaxLength(field) : EditorMaxLength(nullptr));
        // Outside the focus the format applies, or money with its currency decimals; in an
        // editable, focused edit the raw text appears, which is what UpdateRecord() will hand back
        // to the field. enterFocus() and leaveFocus() call here to switch between the two.
        if (!focused && !m_format.isEmpty() && !field->Text().isEmpty())
            showText(formattedText(*field));
        else
            showText(editable ? field->Text() : cardFieldText(*field));
    }
    m_settingText = false;
}

// The flag is cleared before the write, so that a change notice from the field can reload the text
// as the field took it. If the field refuses the value the flag returns, the typed text stays and
// the exception goes on to the caller.
void TfwDBEdit::UpdateRecord()
{
    dataset::Field *field = BoundField();
    if (!m_modified || !field)
        return;
    m_modified = false;
    try {
        field->setText(EditText());
    } catch (...) {
        m_modified = true;
        throw;
    }
}

// Asks whether the text may change now, and puts the dataset into edit if so. It must run before
// the change is made, from keys as well as input methods. An unbound edit may be changed freely.
// False means that the caller must drop the input.
bool TfwDBEdit::mayChange()
{
    dataset::Field *field = BoundField();
    if (!field)
        return true;
    if (isReadOnly() || !field->CanModify() || !CanEditInState())
        return false;
    // Going into edit reloads the record; the text and selection being typed
    // over stay.
    const bool wasSetting = m_settingText;
    m_settingText = true;
    bool editing = false;
    try {
        editing = m_link.Edit();
    } catch (...) {
        // A refused edit (a locked record...) is reported, and the key dropped.
        m_settingText = wasSetting;
        HandleApplicationException(std::current_exception());
        return false;
    }
    m_settingText = wasSetting;
    return editing;
}

// Writes the pending text through the link. On a refusal the text is selected and focus brought
// back before the error is reported; callers must not move on when this returns false, or the
// wrong value would be left behind.
bool TfwDBEdit::writeOrStay()
{
    try {
        m_link.UpdateRecord();
        return true;
    } catch (...) {
        selectAllText();
        setFocus();
        HandleApplicationException(std::current_exception());
        return false;
    }
}

void TfwDBEdit::moveFocus(bool next)
{
    focusNextPrevChild(next);
}

// ---- keys

void TfwDBEdit::keyPressEvent(QKeyEvent *event)
{
    if (!handleKey(event))
        QLineEdit::keyPressEvent(event);
}

bool TfwDBEdit::handleDroppedKey(QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
        // Enter takes the highlighted choice; Escape closes without one.
        CloseUp(key != Qt::Key_Escape);
        return true;
    }
    // The open list takes every other key: arrows and pages move it,
    // characters search it.
    const QString typed = event->text();
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    if (m_itemList && m_itemList->isVisible()) {
        if (key == Qt::Key_Backspace) {
            m_itemList->ClearSearch();
            return true;
        }
        if (typed.size() == 1 && typed.at(0).isPrint() && !ctrl) {
            m_itemList->SearchKey(typed.at(0));
            return true;
        }
        QCoreApplication::sendEvent(m_itemList, event);
        return true;
    }
    if (m_lookupPopup && m_lookupPopup->isVisible()) {
        // Moving keys go to the popup's view, the others to the popup itself. Returning true keeps
        // them out of the edit's text.
        if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown)
            QCoreApplication::sendEvent(m_lookupPopup->View(), event);
        else
            QCoreApplication::sendEvent(m_lookupPopup, event);
        return true;
    }
    return false;
}

// Handles keys for both the line edit and the text area. True means the key is used up; false lets
// the calling widget process it as usual. The order matters: opening and closing a list, then the
// open list, then the edit's own keys, then record moves, and last the permission to type.
bool TfwDBEdit::handleKey(QKeyEvent *event)
{
    // The keypad flag is taken out so that keypad Enter and arrows match the plain ones; the
    // decimal point below reads it from the event again.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    // Ctrl+Space sets this flag so that a plain space arriving next is swallowed and not typed. A
    // key other than space cancels it.
    if (key != Qt::Key_Space)
        m_dropSpace = false;
    const bool hasList = m_buttons.arrow || !m_lookupModule.isEmpty();
    if ((key == Qt::Key_Down || key == Qt::Key_Up) && mods == Qt::AltModifier) {
        if (m_droppedDown)
            CloseUp(true);
        else
            guarded([this] { DropDown(); });
        return true;
    }
    // Without a list F2 falls through to the switch below, where it presses the button or moves
    // the caret to the end.
    if (key == Qt::Key_F2 && mods == Qt::NoModifier && hasList) {
        if (m_droppedDown)
            CloseUp(true);
        else
            guarded([this] { DropDown(); });
        return true;
    }
    if (m_droppedDown && !(mods & Qt::AltModifier) && handleDroppedKey(event))
        return true;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (mods == Qt::ControlModifier) {
            if (m_lines) {
                if (mayChange())
                    insertText(QStringLiteral("\n"));
            } else if (m_buttons.ellipsis) {
                guarded([this] { ButtonClick(); });
            }
            return true;
        }
        if (mods == Qt::NoModifier) {
            // False lets the text area insert the break itself; when the record may not change,
            // true swallows the key.
            if (m_lines && WantReturns) {
                // The line break goes in through the text area.
                return !mayChange();
            }
            // Enter moves on as Tab does.
            if (writeOrStay())
                moveFocus(true);
            return true;
        }
        break;
    case Qt::Key_Down:
    case Qt::Key_Up:
        if (ArrowKeysMove && mods == Qt::NoModifier) {
            if (m_lines) {
                // In a multi-line edit only from the last (first) line.
                const QTextCursor c = m_lines->textCursor();
                // Blocks are paragraphs counted from 0: with three of them, Down leaves the edit
                // from block 2 and Up from block 0. Elsewhere the caret moves inside the text.
                const bool edge
                    = key == Qt::Key_Down ? c.blockNumber() == m_lines->blockCount() - 1 : c.blockNumber() == 0;
                if (!edge)
                    return false;
            }
            if (writeOrStay())
                moveFocus(key == Qt::Key_Down);
            return true;
        }
        break;
    case Qt::Key_Space:
        if (mods == Qt::ControlModifier) {
            ClickDefaultMenuItem();
            m_dropSpace = true;
            return true;
        }
        if (m_dropSpace && mods == Qt::NoModifier) {
            m_dropSpace = false;
            return true;
        }
        break;
    case Qt::Key_F2:
        if (OnButtonClick || m_dateField) {
            guarded([this] { ButtonClick(); });
            return true;
        }
        if (mods == Qt::NoModifier) {
            caretToEnd();
            return true;
        }
        break;
    case Qt::Key_F3:
        caretToEnd();
        break;
    case Qt::Key_Escape:
        if (m_modified) {
            // Cleared first, as dataChange() would otherwise keep the typed text and undo nothing.
            m_modified = false;
            dataChange();
            selectAllText();
            return true;
        }
        // Unchanged: the form gets the Escape.
        event->ignore();
        return true;
    default:
        break;
    }
    if (moveMainRecord(event))
        return true;
    // Dropping the key here prevents text from appearing that the record could not take.
    if (changesText(event) && !mayChange())
        return true;
    // The keypad's point is the decimal separator on numbers and formatted values.
    if (key == Qt::Key_Period && (event->modifiers() & Qt::KeypadModifier) && !(mods & Qt::ControlModifier)) {
        const dataset::Field *field = BoundField();
        if ((field && field->IsNumeric()) || !m_format.isEmpty()) {
            // The keypad's point is printable text, so mayChange() has already been asked for it
            // above.
            insertText(QString(formatSettings().decimalSeparator));
            return true;
        }
    }
    return false;
}

// Page keys, plain or with Alt, step the form's main dataset; Home and End need Ctrl or Alt, since
// plain they move the caret. Returns false when the key is not meant for records, a list is open
// or no form with a main dataset encloses the edit.
bool TfwDBEdit::moveMainRecord(const QKeyEvent *event)
{
    enum class Move { None, Prior, Next, First, Last };
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const bool plainOrAlt = mods == Qt::NoModifier || mods == Qt::AltModifier;
    const bool ctrlOrAlt = mods == Qt::ControlModifier || mods == Qt::AltModifier;
    Move move = Move::None;
    switch (event->key()) {
    case Qt::Key_PageUp:
        move = plainOrAlt ? Move::Prior : Move::None;
        break;
    case Qt::Key_PageDown:
        move = plainOrAlt ? Move::Next : Move::None;
        break;
    case Qt::Key_Home:
        move = ctrlOrAlt ? Move::First : Move::None;
        break;
    case Qt::Key_End:
        move = ctrlOrAlt ? Move::Last : Move::None;
        break;
    default:
        break;
    }
    if (move == Move::None || m_droppedDown || !m_link.Active())
        return false;
    TfwModuleDBForm *form = nullptr;
    // The nearest enclosing database form decides. Its main dataset need not be the one this edit
    // is bound to.
    for (QWidget *w = parentWidget(); w && !form; w = w->parentWidget())
        form = qobject_cast<TfwModuleDBForm *>(w);
    dataset::DataSet *main = form ? form->MainDataSet() : nullptr;
    if (!main)
        return false;
    // The typed value must be in the record before the move. If it is refused, the record stays
    // and the key still counts as used.
    if (!writeOrStay())
        return true;
    guarded([&] {
        switch (move) {
        case Move::Prior:
            main->Prior();
            break;
        case Move::Next:
            main->Next();
            break;
        case Move::First:
            main->First();
            break;
        case Move::Last:
            main->Last();
            break;
        case Move::None:
            break;
        }
    });
    selectAllText();
    return true;
}

void TfwDBEdit::inputMethodEvent(QInputMethodEvent *event)
{
    // Text committed by an input method does not pass through keyPressEvent(), so it needs the
    // same permission here. Composition that commits nothing yet is let through.
    if (!event->commitString().isEmpty() && !mayChange()) {
        event->accept();
        return;
    }
    QLineEdit::inputMethodEvent(event);
}

// ---- focus

void TfwDBEdit::enterFocus()
{
    applyColor();
    if (!m_modified)
        dataChange();
}

// Writes the text on leaving and then shows it in its unfocused form. A popup taking the focus
// does not close the list, and while m_popupRunning is set nothing is written, since the user has
// not finished with the edit.
void TfwDBEdit::leaveFocus(QFocusEvent *event)
{
    applyColor();
    if (m_droppedDown && event->reason() != Qt::PopupFocusReason)
        CloseUp(false);
    // A window opened from the edit takes the focus for a while.
    if (m_popupRunning)
        return;
    if (writeOrStay()) {
        // After a successful write the flag is down, and this swaps the raw text for the formatted
        // one.
        if (!m_modified)
            dataChange();
        TfwModuleStatusBar::Instance().ShowStatus(QString());
    }
}

void TfwDBEdit::focusInEvent(QFocusEvent *event)
{
    enterFocus();
    QLineEdit::focusInEvent(event);
}

void TfwDBEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    leaveFocus(event);
}

// ---- mouse

void TfwDBEdit::doubleClick()
{
    // The popup menu's default item comes first, then the next entry of the list, then the date
    // picker. A date field that also has a menu therefore runs the menu item.
    if (m_popupMenu) {
        ClickDefaultMenuItem();
    } else if (!m_items.isEmpty()) {
        guarded([this] { SelectNextItem(); });
    } else if (m_dateField) {
        guarded([this] { PickDate(); });
    }
}

void TfwDBEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A double click on the buttons is no double click.
    if (inButtonArea(event->position().toPoint()))
        return;
    if (m_popupMenu || !m_items.isEmpty() || m_dateField) {
        doubleClick();
        return;
    }
    QLineEdit::mouseDoubleClickEvent(event);
}

void TfwDBEdit::updatePressed(const QPoint &pos)
{
    const bool arrow = ArrowButtonRect().contains(pos);
    const bool ellipsis = EllipsisButtonRect().contains(pos);
    // Repaints when a button's state really changes, as this runs for each move of a tracked
    // mouse.
    if (arrow != m_arrowPressed || ellipsis != m_ellipsisPressed) {
        m_arrowPressed = arrow;
        m_ellipsisPressed = ellipsis;
        update();
    }
}

void TfwDBEdit::endTracking()
{
    m_tracking = false;
    m_arrowPressed = false;
    m_ellipsisPressed = false;
    update();
}

void TfwDBEdit::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (event->button() != Qt::LeftButton || !inButtonArea(pos)) {
        QLineEdit::mousePressEvent(event);
        return;
    }
    m_tracking = true;
    updatePressed(pos);
    // The arrow and the calendar act on the press, other ellipsis actions on the release. A press
    // on the button area while the list is open closes it; eventFilter() leaves that press alone
    // because it falls on the edit itself.
    if (m_droppedDown) {
        CloseUp(false);
    } else if (m_arrowPressed) {
        guarded([this] { DropDown(); });
        // The list just opened may take the mouse release, so tracking ends here without waiting
        // for it.
        endTracking();
    } else if (m_buttons.count == 0 && m_buttons.cornerSign) {
        endTracking();
        if (QMenu *menu = PopupMenu())
            menu->popup(mapToGlobal(QPoint(0, height() - 1)));
    } else if (m_ellipsisPressed && m_buttons.action == TfwEllipsisAction::Calendar) {
        endTracking();
        guarded([this] { PickDate(); });
    }
}

void TfwDBEdit::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    setCursor(inButtonArea(pos) ? Qt::PointingHandCursor : Qt::IBeamCursor);
    if (m_tracking) {
        updatePressed(pos);
        return;
    }
    QLineEdit::mouseMoveEvent(event);
}

void TfwDBEdit::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_tracking) {
        QLineEdit::mouseReleaseEvent(event);
        return;
    }
    // A press that slides off the ellipsis before the release does nothing. The pressed state must
    // be read before endTracking() clears it.
    const bool click = event->button() == Qt::LeftButton && m_ellipsisPressed
        && EllipsisButtonRect().contains(event->position().toPoint());
    endTracking();
    if (click)
        guarded([this] { ButtonClick(); });
}

void TfwDBEdit::contextMenuEvent(QContextMenuEvent *event)
{
    if (QMenu *menu = PopupMenu()) {
        menu->popup(event->globalPos());
        return;
    }
    QLineEdit::contextMenuEvent(event);
}

QMenu *TfwDBEdit::PopupMenu() const
{
    return qobject_cast<QMenu *>(m_popupMenu.data());
}

// Runs an action from an event handler and reports what it throws. Qt does not support exceptions
// passing through its event loop, so actions that can fail are started through here.
void TfwDBEdit::guarded(const std::function<void()> &action)
{
    try {
        action();
    } catch (...) {
        HandleApplicationException(std::current_exception());
    }
}

// ---- drop-downs

void TfwDBEdit::DropDown()
{
    // With no arrow there is no list to show, but the keys that open one may still run the lookup
    // module.
    if (!m_buttons.arrow) {
        if (!m_lookupModule.isEmpty())
            OpenLookupModule();
        return;
    }
    // Showing the popup shifts the focus; with this flag up leaveFocus() does not take that for
    // the user leaving and writes nothing.
    FlagGuard running(m_popupRunning);
    // A lookup list may bring its own menu for as long as it is open; CloseUp() puts this one
    // back.
    m_savedPopupMenu = m_popupMenu;
    QWidget *popup = nullptr;
    if (!m_items.isEmpty()) {
        if (!m_itemList) {
            // Created at the first opening, then filled anew each time; as a child of the edit it
            // is freed with it.
            m_itemList = new TPopupListbox(this);
            m_itemList->installEventFilter(this);
            connect(m_itemList, &QListWidget::itemClicked, this, [this] {
                DropDoubleClickRest(m_itemList);
                CloseUp(true);
            });
        }
        FillItemList(m_itemList, m_items, EditText(), font(), DropDownCount, width(), DropDownItemHeight);
        popup = m_itemList;
    } else if (m_lookupList || m_lookupClass) {
        if (!TakeLookupList(this, m_lookupList, m_ownedList, m_lookupPopup, m_lookupClass, [this] { CloseUp(true); }))
            return;
        if (QMenu *menu = PrepareLookupPopup(m_lookupPopup, m_annex, this, font(), EditText())) {
            m_popupMenu = menu;
            m_buttons.cornerSign = true;
        }
        popup = m_lookupPopup;
    } else {
        return;
    }
    ShowDropDown(popup, this);
    m_droppedDown = true;
    // A press on another control closes the list (see eventFilter).
    qApp->installEventFilter(this);
    update();
    QWidget *area = m_lines ? static_cast<QWidget *>(m_lines) : this;
    // Focus returns to the text so that keys pass through handleKey() to the list. The popup
    // reason keeps leaveFocus() from closing it.
    area->setFocus(Qt::PopupFocusReason);
    selectAllText();
}

// Closes whichever list is open and, if accepted, stores its value. The filter, the menu and the
// corner sign are put back first and m_droppedDown is cleared before the value is applied, so code
// run by the field's change finds the edit closed. A list without a choice gives a null value,
// which leaves the field as it was.
void TfwDBEdit::CloseUp(bool accept)
{
    if (!m_droppedDown)
        return;
    qApp->removeEventFilter(this);
    m_popupMenu = m_savedPopupMenu;
    m_buttons.cornerSign = m_popupMenu != nullptr;
    const dataset::Field *field = BoundField();
    const QVariant value = CloseDropDownLists(
        m_lookupPopup, m_itemList, m_items, field ? field->DataType() : dataset::FieldType::String, QVariant());
    m_droppedDown = false;
    update();
    if (accept && value.isValid() && !value.isNull())
        guarded([this, value] { applyValue(value); });
}

bool TfwDBEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (m_droppedDown && event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
        // Another control takes the mouse: the list closes without a choice,
        // unless the press is on the edit, the list or what the list counts
        // as its own (its popup menu).
        auto *w = static_cast<QWidget *>(watched);
        const auto within = [w](const QWidget *owner) { return owner && (owner == w || owner->isAncestorOf(w)); };
        const bool own = within(this) || within(m_itemList) || within(m_lookupPopup)
            || (m_lookupPopup && m_lookupPopup->isVisible() && !m_lookupPopup->List()->IsForeignControl(w));
        if (!own)
            CloseUp(false);
        // The press is just observed: false lets it reach the control that was clicked.
        return false;
    }
    // Applies when the key goes to the list itself and not by way of handleKey().
    if (watched == m_itemList && event->type() == QEvent::KeyPress) {
        auto *ke = static_cast<QKeyEvent *>(event);
        if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter || ke->key() == Qt::Key_Escape) {
            CloseUp(ke->key() != Qt::Key_Escape);
            return true;
        }
    }
    return QLineEdit::eventFilter(watched, event);
}

// ---- windows opened from the edit

void TfwDBEdit::ButtonClick()
{
    if (OnButtonClick) {
        // Typed text goes into the field first, so the handler works with what is on screen. If
        // the field refuses it, the exception skips the handler.
        m_link.UpdateRecord();
        OnButtonClick(this);
    } else if (!m_lookupModule.isEmpty()) {
        OpenLookupModule();
    } else if (m_dateField) {
        PickDate();
    } else if (m_textWindow) {
        ZoomText();
    }
}

void TfwDBEdit::PickDate()
{
    // The picker takes the focus; without this flag leaving the edit would try to write half-typed
    // text.
    FlagGuard running(m_popupRunning);
    std::unique_ptr<TfwPickDateForm> picker;
    {
        TfwHourglass hourglass;
        picker = std::make_unique<TfwPickDateForm>(this);
        picker->SetDate(PickerPresetDate(EditText(), TfwDBGridInplaceEdit::Today()));
    }
    if (!picker->Execute())
        return;
    const QString date = DateToStr(picker->GetDate());
    dataset::Field *field = BoundField();
    if (!field) {
        showText(date);
    } else if (mayChange()) {
        // The picked date replaces whatever was typed, so the old text must not count as pending
        // when dataChange() reloads.
        m_modified = false;
        field->setText(date);
        dataChange();
    }
    selectAllText();
}

void TfwDBEdit::ZoomText()
{
    FlagGuard running(m_popupRunning);
    const auto hook = Service(&TfwServices::zoomText);
    if (hook && BoundField())
        hook(BoundField());
}

void TfwDBEdit::OpenLookupModule()
{
    std::optional<QVariant> result;
    {
        // The flag covers just the module's run; it is down again before the result is applied. No
        // result, or an invalid one, leaves the field alone.
        FlagGuard running(m_popupRunning);
        result = RunLookupModule(m_lookupModule, EditText());
    }
    if (result && result->isValid())
        applyValue(*result);
}

void TfwDBEdit::ClickDefaultMenuItem()
{
    QMenu *menu = PopupMenu();
    if (!menu)
        return;
    update();
    QAction *a = menu->defaultAction();
    // A hidden or disabled default action is not run, so the shortcut can do no more than the menu
    // offers.
    if (a && a->isVisible() && a->isEnabled())
        a->trigger();
}

void TfwDBEdit::SelectNextItem()
{
    const int next = NextListItem(m_items, EditText());
    // A negative index means there is no next entry, and the value stays.
    if (next < 0)
        return;
    const dataset::Field *field = BoundField();
    applyValue(ListItemValue(field ? field->DataType() : dataset::FieldType::String, next, m_items.at(next)));
}

// Common end of the drop-downs, the lookup module and the double click. It replaces typed text:
// once editing is allowed m_modified is cleared, so that dataChange() shows the value as the field
// holds it. Unbound, the value is just shown.
void TfwDBEdit::applyValue(const QVariant &value)
{
    dataset::Field *field = BoundField();
    if (!field) {
        showText(value.toString());
        selectAllText();
        return;
    }
    if (!mayChange())
        return;
    m_modified = false;
    field->setValue(value);
    dataChange();
    selectAllText();
}

// ---- the multi-line text area

void TfwDBEdit::SetMultiLine(bool on)
{
    if (on == MultiLine())
        return;
    if (on) {
        m_lines = new TfwDBEditLines(this);
        m_lines->setFont(font());
        m_lines->setReadOnly(isReadOnly());
        SetWordWrap(m_wordWrap);
        // This signal also comes when the program fills the area, hence the test of m_settingText.
        connect(m_lines, &QPlainTextEdit::textChanged, this, [this] {
            if (!m_settingText)
                m_modified = true;
        });
        // clear() sends the same signal again, but with empty text, so the second call ends at
        // once.
        connect(this, &QLineEdit::textChanged, m_lines, [this] {
            // The line edit stays empty under the text area.
            if (!text().isEmpty() && m_lines)
                QLineEdit::clear();
        });
        // Tab reaches the text area, in the edit's place, not the line edit under it.
        QWidget::setTabOrder(this, m_lines);
        // The edit itself leaves the Tab order, while setFocus() on it is passed to the text area.
        // Switching back must undo both, and before the area is deleted.
        setFocusPolicy(Qt::NoFocus);
        setFocusProxy(m_lines);
        QLineEdit::clear();
        m_lines->show();
        applyColor();
        layoutLines();
    } else {
        setFocusProxy(nullptr);
        setFocusPolicy(Qt::StrongFocus);
        delete m_lines;
        m_lines = nullptr;
    }
    if (!m_modified)
        dataChange();
}

void TfwDBEdit::layoutLines()
{
    if (m_lines)
        m_lines->setGeometry(1, 1, std::max(0, width() - 2 - m_buttons.areaWidth), std::max(0, height() - 2));
}

TfwDBEditLines::TfwDBEditLines(TfwDBEdit *edit)
    : QPlainTextEdit(edit)
    , m_edit(edit)
{
    setFrameShape(QFrame::NoFrame);
    setTabChangesFocus(true);
}

void TfwDBEditLines::keyPressEvent(QKeyEvent *event)
{
    // The edit sees the key first, so Enter, arrows, lists and the permission to type work as in a
    // single-line edit.
    if (!m_edit->handleKey(event))
        QPlainTextEdit::keyPressEvent(event);
}

void TfwDBEditLines::inputMethodEvent(QInputMethodEvent *event)
{
    if (!event->commitString().isEmpty() && !m_edit->mayChange()) {
        event->accept();
        return;
    }
    QPlainTextEdit::inputMethodEvent(event);
}

void TfwDBEditLines::focusInEvent(QFocusEvent *event)
{
    // The edit does not receive the area's focus events, so colour, reload and write on leaving
    // are passed on from here.
    m_edit->enterFocus();
    QPlainTextEdit::focusInEvent(event);
}

void TfwDBEditLines::focusOutEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusOutEvent(event);
    m_edit->leaveFocus(event);
}

void TfwDBEditLines::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (m_edit->PopupMenu() || !m_edit->Items().isEmpty() || m_edit->IsDateField()) {
        m_edit->doubleClick();
        return;
    }
    QPlainTextEdit::mouseDoubleClickEvent(event);
}

// ---- memo

TfwDBMemo::TfwDBMemo(QWidget *parent)
    : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    m_link.OnActiveChange = [this] { activeChange(); };
    m_link.OnDataChange = [this] { dataChange(); };
    m_link.OnUpdateData = [this] { UpdateRecord(); };
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_settingText)
            m_modified = true;
    });
    // Unbound, the memo shows its name.
    connect(this, &QObject::objectNameChanged, this, [this] {
        if (!BoundField())
            dataChange();
    });
    dataChange();
}

TfwDBMemo::~TfwDBMemo()
{
    // Callbacks go first, so that detaching cannot call into a memo being destroyed.
    m_link.OnActiveChange = nullptr;
    m_link.OnDataChange = nullptr;
    m_link.OnUpdateData = nullptr;
    m_link.setDataSource(nullptr);
}

void TfwDBMemo::SetDataSource(dataset::DataSource *source)
{
    m_link.setDataSource(source);
    activeChange();
    dataChange();
}

void TfwDBMemo::SetDataField(const QString &name)
{
    m_link.SetFieldName(name);
}

void TfwDBMemo::activeChange()
{
    const dataset::Field *field = BoundField();
    // An unbound memo stays writable; a bound one follows its field.
    setReadOnly(field && !field->CanModify());
}

void TfwDBMemo::dataChange()
{
    if (m_settingText)
        return;
    // The rollback restores the flag on an exception too. While it is up, textChanged does not
    // mark the memo as modified.
    const QScopedValueRollback<bool> setting(m_settingText, true);
    const dataset::Field *field = BoundField();
    if (!field) {
        // Unbound, the memo shows its name.
        setPlainText(objectName());
        m_modified = false;
    } else if (!m_modified) {
        setPlainText(StoredTextToMemo(field->AsString()));
    }
}

QString TfwDBMemo::Text() const
{
    return MemoTextToStored(toPlainText());
}

void TfwDBMemo::UpdateRecord()
{
    dataset::Field *field = BoundField();
    if (!m_modified || !field)
        return;
    // Cleared before the write and set again if the field refuses the value, so the text remains
    // pending and a later attempt can write it.
    m_modified = false;
    // The field's own change notice must not reload the text being written.
    const QScopedValueRollback<bool> setting(m_settingText, true);
    try {
        field->setAsString(Text());
    } catch (...) {
        m_modified = true;
        throw;
    }
}

bool TfwDBMemo::WriteOrStay()
{
    try {
        m_link.UpdateRecord();
        return true;
    } catch (...) {
        selectAll();
        setFocus();
        HandleApplicationException(std::current_exception());
        return false;
    }
}

// Same part as in TfwDBEdit: it must be asked before the text changes, and it puts the dataset
// into edit. The annex may limit changes to inserting or to editing. A failure is reported here
// and counts as no.
bool TfwDBMemo::mayChange()
{
    dataset::Field *field = BoundField();
    if (!field)
        return true;
    if (isReadOnly() || !field->CanModify())
        return false;
    if (const TfwFieldAnnex *annex = FieldAnnexOf(field)) {
        const dataset::DataSet *ds = m_link.dataSet();
        const dataset::DataSetState state = ds ? ds->State() : dataset::DataSetState::Inactive;
        if (!talvo::CanEditInState(
                annex->EditRestriction, state == dataset::DataSetState::Insert, state == dataset::DataSetState::Edit))
            return false;
    }
    // Going into edit re-reads the record; the text being typed stays.
    const QScopedValueRollback<bool> setting(m_settingText, true);
    try {
        return m_link.Edit();
    } catch (...) {
        HandleApplicationException(std::current_exception());
        return false;
    }
}

void TfwDBMemo::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Ignored, the key goes on to the parent, which can use Enter for itself.
    if (enter && !WantReturns) {
        event->ignore();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        if (!m_modified) {
            // Nothing to undo: the window decides what Escape does.
            event->ignore();
            return;
        }
        // The platform's Escape: the field's value back.
        m_modified = false;
        dataChange();
        selectAll();
        return;
    }
    // Enter is named apart because changesText() does not count it: it carries no printable
    // character.
    if ((changesText(event) || enter) && !mayChange())
        return;
    QPlainTextEdit::keyPressEvent(event);
}

void TfwDBMemo::inputMethodEvent(QInputMethodEvent *event)
{
    if (!event->commitString().isEmpty() && !mayChange()) {
        event->accept();
        return;
    }
    QPlainTextEdit::inputMethodEvent(event);
}

void TfwDBMemo::insertFromMimeData(const QMimeData *source)
{
    // Pasting and dropping both insert by this method, so text brought in with the mouse or from
    // the context menu is checked as well.
    if (mayChange())
        QPlainTextEdit::insertFromMimeData(source);
}

void TfwDBMemo::focusOutEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusOutEvent(event);
    // A window opened from here (a message box) is no reason to write.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        WriteOrStay();
}

// ---- image

TfwDBImage::TfwDBImage(QWidget *parent)
    : QWidget(parent)
{
    // The context menu is made of the actions added to this widget; with none added, none appears.
    setContextMenuPolicy(Qt::ActionsContextMenu);
    setMinimumSize(32, 32);
    m_link.OnDataChange = [this] { dataChange(); };
    // Unbound, it shows its name.
    connect(this, &QObject::objectNameChanged, this, [this] { update(); });
}

TfwDBImage::~TfwDBImage()
{
    m_link.OnDataChange = nullptr;
    m_link.setDataSource(nullptr);
}

void TfwDBImage::SetDataSource(dataset::DataSource *source)
{
    m_link.setDataSource(source);
    dataChange();
}

void TfwDBImage::SetDataField(const QString &name)
{
    m_link.SetFieldName(name);
    dataChange();
}

void TfwDBImage::dataChange()
{
    dataset::Field *field = BoundField();
    // Bytes that are no picture show nothing.
    m_picture = field && !field->IsNull() ? QImage::fromData(field->Value().toByteArray()) : QImage();
    update();
}

// Pictures are stored as BMP whatever format they came from. A picture that cannot be saved gives
// an empty array.
QByteArray TfwDBImage::StoredBytes(const QImage &picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "BMP");
    return bytes;
}

void TfwDBImage::SetPicture(const QImage &picture)
{
    dataset::Field *field = BoundField();
    if (!field)
        return;
    // The dataset must be in edit before the field is changed. m_picture is not touched here; it
    // follows when the field's change comes back through dataChange().
    m_link.Edit();
    if (picture.isNull())
        field->Clear();
    else
        field->setValue(StoredBytes(picture));
}

void TfwDBImage::UpdateRecord()
{
    m_link.UpdateRecord();
}

void TfwDBImage::CopyToClipboard()
{
    if (!m_picture.isNull())
        QGuiApplication::clipboard()->setImage(m_picture);
}

void TfwDBImage::PasteFromClipboard()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasImage())
        return;
    const QImage picture = qvariant_cast<QImage>(data->imageData());
    // SetPicture() takes a null picture as an order to clear the field, so a clipboard image that
    // cannot be read must stop here.
    if (!picture.isNull())
        SetPicture(picture);
}

void TfwDBImage::CutToClipboard()
{
    if (m_picture.isNull())
        return;
    // The copy comes first, since clearing the field also empties m_picture.
    CopyToClipboard();
    SetPicture(QImage());
}

void TfwDBImage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!BoundField()) {
        painter.drawText(rect(), Qt::AlignCenter, objectName());
        return;
    }
    if (m_picture.isNull())
        return;
    QSize size = m_picture.size();
    // Pictures are shrunk to fit but not enlarged: 400 x 200 in a 100 x 100 control becomes 100 x
    // 50 at the top left, while 40 x 20 keeps its size.
    if (size.width() > width() || size.height() > height())
        size.scale(this->size(), Qt::KeepAspectRatio);
    painter.drawImage(QRect(QPoint(0, 0), size), m_picture);
}

TfwDBText::TfwDBText(QWidget *parent)
    : QLabel(parent)
{
    m_link.OnDataChange = [this] { dataChange(); };
    connect(this, &QObject::objectNameChanged, this, [this] { dataChange(); });
}

TfwDBText::~TfwDBText()
{
    // As with the edits, the callback goes before the source, so that detaching cannot reach a
    // label being destroyed.
    m_link.OnDataChange = nullptr;
    m_link.setDataSource(nullptr);
}

void TfwDBText::SetDataSource(dataset::DataSource *source)
{
    m_link.setDataSource(source);
    dataChange();
}

void TfwDBText::SetDataField(const QString &name)
{
    m_link.SetFieldName(name);
    dataChange();
}

QString TfwDBText::FieldText(const dataset::Field &field) const
{
    return cardFieldText(field);
}

void TfwDBText::dataChange()
{
    // Unbound, the control shows its own name, also at run time.
    const dataset::Field *field = BoundField();
    setText(field ? FieldText(*field) : objectName());
}

TfwDBFieldLabel::TfwDBFieldLabel(QWidget *parent)
    : TfwDBText(parent)
{
    // Captions are shown as they are written; a label left to detect the format could read one
    // with angle brackets as rich text.
    setTextFormat(Qt::PlainText);
}

void TfwDBFieldLabel::SetShowColon(bool show)
{
    m_showColon = show;
    dataChange();
}

QString TfwDBFieldLabel::FieldText(const dataset::Field &field) const
{
    // Shows the column's caption and not its value: a caption of Name gives `Name:` with the colon
    // on.
    return m_showColon ? field.DisplayLabel() + u':' : field.DisplayLabel();
}

bool CardFieldHasFocus(const QWidget &card, const dataset::Field *field)
{
    // The search climbs from the focused widget because a multi-line edit has the focus in its
    // text area, a child. The first edit met decides, and it must lie inside `card`.
    for (QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (auto *edit = qobject_cast<TfwDBEdit *>(w))
            return field && edit->BoundField() == field && card.isAncestorOf(edit);
    return false;
}

bool FocusCardField(QWidget &card, dataset::Field *field)
{
    // An unbound edit has a null field too, so without this test a null argument would match one
    // and focus it.
    if (!field)
        return false;
    for (TfwDBEdit *edit : card.findChildren<TfwDBEdit *>())
        if (edit->BoundField() == field) {
            // If several edits show the field, the first one found gets the focus; a multi-line
            // edit passes it to its text area.
            edit->setFocus();
            return true;
        }
    return false;
}

} // namespace talvo
