#include "framework/forms/ui/fwDBCtrls.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>

#include "framework/data/fwFields.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwErrors.h"
#include "framework/forms/core/fwPickerRules.h"
#include "framework/forms/ui/fwGridEditor.h"
#include "framework/forms/ui/fwModuleDBForm.h"
#include "framework/forms/ui/fwPickers.h"
#include "framework/util/fwServices.h"
#include "platform/core/FormatDateTime.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"

namespace talvo {

namespace {

// Pale yellow of the focused edit.
const QColor FocusColor(0xC4, 0xFF, 0xFF);

bool isDateField(const dataset::Field *f)
{
    return f && (f->DataType() == dataset::FieldType::DateTime || f->DataType() == dataset::FieldType::Date);
}

// Keys that change the text of a line edit.
bool changesText(QKeyEvent *event)
{
    if (event == QKeySequence::Copy || event == QKeySequence::SelectAll)
        return false;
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

dataset::Field *TBorlandFieldDataLink::Field() const
{
    dataset::DataSet *ds = dataSet();
    if (!Active() || !ds || m_fieldName.isEmpty())
        return nullptr;
    return ds->FindField(m_fieldName);
}

void TBorlandFieldDataLink::ActiveChanged()
{
    if (OnActiveChange)
        OnActiveChange();
    if (OnDataChange)
        OnDataChange();
}

void TBorlandFieldDataLink::RecordChanged(dataset::Field *field)
{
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
    m_link.OnActiveChange = [this] { BindFieldAnnex(); };
    m_link.OnDataChange = [this] { dataChange(); };
    m_link.OnUpdateData = [this] { UpdateRecord(); };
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
    m_link.OnActiveChange = nullptr;
    m_link.OnDataChange = nullptr;
    m_link.OnUpdateData = nullptr;
    m_link.setDataSource(nullptr);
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

void TfwDBEdit::BindFieldAnnex()
{
    m_annex = nullptr;
    m_buttons = TfwEditorButtons();
    m_items.clear();
    m_lookupModule.clear();
    m_popupMenu = nullptr;
    m_dateField = false;
    m_textWindow = false;
    OnButtonClick = nullptr;
    setReadOnly(false);

    dataset::Field *field = BoundField();
    if (!field)
        return;
    m_annex = FieldAnnexOf(field);
    TfwEditorButtonSource source;
    source.date = isDateField(field);
    if (m_annex) {
        m_popupMenu = m_annex->PopupMenu;
        if (m_annex->HasEnumItems())
            m_items = m_annex->GetEnumItems();
        if (m_annex->OnButtonClick) {
            TfwFieldAnnex *annex = m_annex;
            OnButtonClick = [annex](TfwDBEdit *) { annex->ButtonClick(); };
        }
        m_lookupModule = m_annex->EditModule;
        source.lookupList = m_annex->LookupList || m_annex->LookupListClass;
        source.textWindow = m_annex->TextEditorButton;
    }
    source.popupMenu = m_popupMenu != nullptr;
    source.buttonEvent = static_cast<bool>(OnButtonClick);
    source.items = !m_items.isEmpty();
    source.lookupModule = !m_lookupModule.isEmpty();
    m_buttons = EditorButtons(source, ButtonWidth);
    m_dateField = m_buttons.action == TfwEllipsisAction::Calendar;
    m_textWindow = m_buttons.action == TfwEllipsisAction::TextWindow;
    // The text stays clear of the button area.
    setTextMargins(0, 0, m_buttons.areaWidth, 0);
    if (!field->CanModify())
        setReadOnly(true);
}

bool TfwDBEdit::CanEditInState() const
{
    if (!m_annex)
        return true;
    const dataset::DataSet *ds = m_link.dataSet();
    const dataset::DataSetState state = ds ? ds->State() : dataset::DataSetState::Inactive;
    return talvo::CanEditInState(
        m_annex->EditRestriction, state == dataset::DataSetState::Insert, state == dataset::DataSetState::Edit);
}

void TfwDBEdit::dataChange()
{
    if (m_settingText)
        return;
    dataset::Field *field = BoundField();
    m_settingText = true;
    if (!field) {
        setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        setInputMask(QString());
        setText(objectName());
    } else if (!m_modified) {
        setInputMask(QtInputMask(field->EditMask()));
        setText(hasFocus() ? field->Text() : field->DisplayText());
    }
    m_settingText = false;
}

void TfwDBEdit::UpdateRecord()
{
    dataset::Field *field = BoundField();
    if (!m_modified || !field)
        return;
    m_modified = false;
    try {
        field->setText(text());
    } catch (...) {
        m_modified = true;
        throw;
    }
}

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

bool TfwDBEdit::writeOrStay()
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

void TfwDBEdit::moveFocus(bool next)
{
    focusNextPrevChild(next);
}

void TfwDBEdit::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() != Qt::Key_Space)
        m_dropSpace = false;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (mods == Qt::ControlModifier) {
            if (m_buttons.ellipsis)
                guarded([this] { ButtonClick(); });
            event->accept();
            return;
        }
        if (mods == Qt::NoModifier) {
            // Enter moves on as Tab does.
            if (writeOrStay())
                moveFocus(true);
            event->accept();
            return;
        }
        break;
    case Qt::Key_Down:
    case Qt::Key_Up:
        if (ArrowKeysMove && mods == Qt::NoModifier) {
            if (writeOrStay())
                moveFocus(event->key() == Qt::Key_Down);
            event->accept();
            return;
        }
        break;
    case Qt::Key_Space:
        if (mods == Qt::ControlModifier) {
            ClickDefaultMenuItem();
            m_dropSpace = true;
            event->accept();
            return;
        }
        if (m_dropSpace && mods == Qt::NoModifier) {
            m_dropSpace = false;
            event->accept();
            return;
        }
        break;
    case Qt::Key_F2:
        if (!m_buttons.arrow && !m_lookupModule.isEmpty()) {
            guarded([this] { OpenLookupModule(); });
            event->accept();
            return;
        }
        if (!m_buttons.arrow && OnButtonClick) {
            guarded([this] { ButtonClick(); });
            event->accept();
            return;
        }
        if (!m_buttons.arrow && mods == Qt::NoModifier) {
            end(false);
            event->accept();
            return;
        }
        break;
    case Qt::Key_F3:
        end(false);
        break;
    case Qt::Key_Escape:
        if (m_modified) {
            m_modified = false;
            dataChange();
            selectAll();
            event->accept();
            return;
        }
        // Unchanged: the form gets the Escape.
        event->ignore();
        return;
    default:
        break;
    }
    if (moveMainRecord(event)) {
        event->accept();
        return;
    }
    if (changesText(event) && !mayChange()) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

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
    if (move == Move::None || !m_link.Active())
        return false;
    TfwModuleDBForm *form = nullptr;
    for (QWidget *w = parentWidget(); w && !form; w = w->parentWidget())
        form = qobject_cast<TfwModuleDBForm *>(w);
    dataset::DataSet *main = form ? form->MainDataSet() : nullptr;
    if (!main)
        return false;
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
    selectAll();
    return true;
}

void TfwDBEdit::inputMethodEvent(QInputMethodEvent *event)
{
    if (!event->commitString().isEmpty() && !mayChange()) {
        event->accept();
        return;
    }
    QLineEdit::inputMethodEvent(event);
}

void TfwDBEdit::focusInEvent(QFocusEvent *event)
{
    QPalette p = palette();
    p.setColor(QPalette::Base, FocusColor);
    setPalette(p);
    if (!m_modified)
        dataChange();
    QLineEdit::focusInEvent(event);
}

void TfwDBEdit::focusOutEvent(QFocusEvent *event)
{
    setPalette(QPalette());
    QLineEdit::focusOutEvent(event);
    // A window opened from the edit takes the focus for a while.
    if (m_popupRunning)
        return;
    if (writeOrStay() && !m_modified)
        dataChange();
}

void TfwDBEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (m_popupMenu) {
        ClickDefaultMenuItem();
        return;
    }
    if (!m_items.isEmpty()) {
        guarded([this] { SelectNextItem(); });
        return;
    }
    QLineEdit::mouseDoubleClickEvent(event);
}

void TfwDBEdit::guarded(const std::function<void()> &action)
{
    try {
        action();
    } catch (...) {
        HandleApplicationException(std::current_exception());
    }
}

void TfwDBEdit::ButtonClick()
{
    if (OnButtonClick) {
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
    struct Running {
        bool &flag;
        ~Running() { flag = false; }
    } running {m_popupRunning = true};
    std::unique_ptr<TfwPickDateForm> picker;
    {
        TfwHourglass hourglass;
        picker = std::make_unique<TfwPickDateForm>(this);
        picker->SetDate(PickerPresetDate(text(), TfwDBGridInplaceEdit::Today()));
    }
    if (!picker->Execute())
        return;
    const QString date = DateToStr(picker->GetDate());
    dataset::Field *field = BoundField();
    if (!field) {
        setText(date);
    } else if (mayChange()) {
        m_modified = false;
        field->setText(date);
        dataChange();
    }
    selectAll();
}

void TfwDBEdit::ZoomText()
{
    struct Running {
        bool &flag;
        ~Running() { flag = false; }
    } running {m_popupRunning = true};
    const auto hook = Service(&TfwServices::zoomText);
    if (hook && BoundField())
        hook(BoundField());
}

void TfwDBEdit::OpenLookupModule()
{
    m_popupRunning = true;
    std::optional<QVariant> result;
    try {
        result = RunLookupModule(m_lookupModule, text());
    } catch (...) {
        m_popupRunning = false;
        throw;
    }
    m_popupRunning = false;
    if (result && result->isValid())
        applyValue(*result);
}

void TfwDBEdit::ClickDefaultMenuItem()
{
    auto *menu = qobject_cast<QMenu *>(m_popupMenu.data());
    if (!menu)
        return;
    update();
    QAction *a = menu->defaultAction();
    if (a && a->isVisible() && a->isEnabled())
        a->trigger();
}

void TfwDBEdit::SelectNextItem()
{
    for (int i = 0; i < m_items.size(); ++i)
        if (m_items.at(i).compare(text(), Qt::CaseInsensitive) == 0) {
            const int next = (i + 1) % int(m_items.size());
            if (const dataset::Field *field = BoundField())
                applyValue(ListItemValue(field->DataType(), next, m_items.at(next)));
            return;
        }
}

void TfwDBEdit::applyValue(const QVariant &value)
{
    dataset::Field *field = BoundField();
    if (!field) {
        setText(value.toString());
        selectAll();
        return;
    }
    if (!mayChange())
        return;
    m_modified = false;
    field->setValue(value);
    dataChange();
    selectAll();
}

TfwDBText::TfwDBText(QWidget *parent)
    : QLabel(parent)
{
    m_link.OnDataChange = [this] { dataChange(); };
    connect(this, &QObject::objectNameChanged, this, [this] { dataChange(); });
}

TfwDBText::~TfwDBText()
{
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
    return field.DisplayText();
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
    setTextFormat(Qt::PlainText);
}

void TfwDBFieldLabel::SetShowColon(bool show)
{
    m_showColon = show;
    dataChange();
}

QString TfwDBFieldLabel::FieldText(const dataset::Field &field) const
{
    return m_showColon ? field.DisplayLabel() + u':' : field.DisplayLabel();
}

} // namespace talvo
