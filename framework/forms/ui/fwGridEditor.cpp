#include "framework/forms/ui/fwGridEditor.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMetaObject>
#include <QPainter>
#include <QTableView>
#include <QToolButton>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSecretColumn.h"
#include "framework/data/fwLookUpList.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwPickerRules.h"
#include "framework/forms/ui/fwFormsWindowServices.h"
#include "framework/forms/ui/fwLookUpListPopup.h"
#include "framework/forms/ui/fwModuleForm.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwPickers.h"
#include "framework/util/fwServices.h"
#include "platform/core/FormatDateTime.h"
#include "platform/core/FormatSettings.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"

namespace talvo {

namespace {

// The pale yellow of the focused editor.
const QColor kEditorFocusedColor(255, 255, 196);

QDate editorToday()
{
    const auto today = Service(&TfwServices::gridEditorToday);
    return today ? today() : QDate::currentDate();
}

// Clears a flag on every way out.
struct FlagGuard {
    bool &flag;
    explicit FlagGuard(bool &f)
        : flag(f)
    {
        flag = true;
    }
    ~FlagGuard() { flag = false; }
    FlagGuard(const FlagGuard &) = delete;
    FlagGuard &operator=(const FlagGuard &) = delete;
};

} // namespace

void RegisterLookUpListClass(const QString &name, const QMetaObject *listClass)
{
    QHash<QString, const QMetaObject *> classes = FormsWindowServices::Get(&TfwFormsWindowServices::lookUpListClasses);
    classes.insert(name.toUpper(), listClass);
    FormsWindowServices::Replace(&TfwFormsWindowServices::lookUpListClasses, std::move(classes), "LookUpListClasses");
}

const QMetaObject *LookUpListClassByName(const QString &name)
{
    return FormsWindowServices::Get(&TfwFormsWindowServices::lookUpListClasses).value(name.toUpper());
}

void SetZoomTextHook(TfwZoomTextHook hook)
{
    ReplaceService(&TfwServices::zoomText,
        hook ? std::function<void(QObject *)>([hook](QObject *f) { hook(qobject_cast<dataset::Field *>(f)); })
             : std::function<void(QObject *)>(),
        "ZoomText");
}

QDate TfwDBGridInplaceEdit::Today()
{
    return editorToday();
}

// ---- the item list

TPopupListbox::TPopupListbox(QWidget *owner)
    : QListWidget(owner)
{
    setObjectName(QStringLiteral("itemList"));
    MakeDropDownWindow(this);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, kEditorFocusedColor);
    setPalette(pal);
    setUniformItemSizes(true);
}

void TPopupListbox::SearchKey(QChar c)
{
    if (!m_lastKey.isValid() || m_lastKey.elapsed() > TfwLookUpList::SearchResetMs)
        m_search.clear();
    m_lastKey.start();
    if (m_search.size() < TfwLookUpList::MaxSearchLength)
        m_search += c;
    for (int i = 0; i < count(); ++i)
        if (item(i)->text().startsWith(m_search, Qt::CaseInsensitive)) {
            setCurrentRow(i);
            return;
        }
}

// ---- the drop-down core

void FillItemList(TPopupListbox *list, const QStringList &items, const QString &current, const QFont &font, int maxRows,
    int minWidth, int rowHeight)
{
    list->clear();
    const QFontMetrics metrics(font);
    int widest = 0;
    for (const QString &item : items) {
        auto *row = new QListWidgetItem(item, list);
        if (rowHeight > 0)
            row->setSizeHint(QSize(metrics.horizontalAdvance(item) + 4, rowHeight));
        widest = std::max(widest, metrics.horizontalAdvance(item));
    }
    list->ClearSearch();
    list->setFont(font);
    list->setCurrentRow(FindListItem(items, current));
    const int height = rowHeight > 0 ? rowHeight : std::max(DropDownItemHeight, list->sizeHintForRow(0));
    const int rows = std::min<int>(int(items.size()), maxRows);
    list->resize(std::max(minWidth, widest + 4 + 2 * list->frameWidth()), rows * height + 4);
}

TfwLookUpList *TakeLookupList(QWidget *owner, QPointer<TfwLookUpList> &list, TfwLookUpList *&owned,
    TfwLookUpListPopup *&popup, const QMetaObject *listClass, const std::function<void()> &picked)
{
    TfwHourglass hourglass;
    if (!list) {
        if (!owned || owned->metaObject() != listClass) {
            delete popup;
            popup = nullptr;
            delete owned;
            owned = nullptr;
            owned = TfwLookUpList::CreateLookupListForControl(owner, listClass);
        }
        list = owned;
    }
    if (list && (!popup || popup->List() != list)) {
        delete popup;
        popup = new TfwLookUpListPopup(list, owner);
        QObject::connect(popup, &TfwLookUpListPopup::rowPicked, owner, picked);
    }
    return list;
}

QMenu *PrepareLookupPopup(
    TfwLookUpListPopup *popup, TfwFieldAnnex *annex, QWidget *control, const QFont &font, const QString &text)
{
    TfwLookUpList *list = popup->List();
    if (annex) {
        list->SetAnnex(annex);
        list->SetFilterValue(annex->GetLookupKey());
        annex->ListDropDown(list);
    }
    popup->setFont(font);
    popup->Prepare(control);
    if (!text.trimmed().isEmpty()) {
        list->SetKeyValue(text);
        list->LocateKey();
    }
    return popup->PopupMenu();
}

QVariant CloseDropDownLists(TfwLookUpListPopup *popup, TPopupListbox *itemList, const QStringList &items,
    dataset::FieldType type, const QVariant &noChoice)
{
    if (popup && popup->isVisible()) {
        const QVariant value = popup->List()->KeyValue();
        popup->CloseUp();
        return value;
    }
    if (!itemList)
        return QVariant();
    itemList->hide();
    const int row = itemList->currentRow();
    if (row < 0 || row >= items.size())
        return noChoice;
    return ListItemValue(type, row, items.at(row));
}

// ---- the editor

TfwDBGridInplaceEdit::TfwDBGridInplaceEdit(QWidget *parent, IfwInplaceEditGrid *grid)
    : QWidget(parent)
    , m_grid(grid)
{
    init();
}

TfwDBGridInplaceEdit::TfwDBGridInplaceEdit(QWidget *parent, std::unique_ptr<IfwInplaceEditGrid> grid)
    : QWidget(parent)
    , m_ownedGrid(std::move(grid))
    , m_grid(m_ownedGrid.get())
{
    init();
}

TfwDBGridInplaceEdit::~TfwDBGridInplaceEdit()
{
    // The line edit goes first: left to the base destructor, it would lose
    // the focus while this editor is already half destroyed and call into it.
    delete m_edit;
    m_edit = nullptr;
    delete m_lookupPopup;
    delete m_ownedList;
}

void TfwDBGridInplaceEdit::init()
{
    setObjectName(QStringLiteral("fwGridEditor"));
    m_edit = new TfwInplaceLineEdit(this);
    m_edit->setFrame(false);
    m_listButton = new QToolButton(this);
    m_listButton->setObjectName(QStringLiteral("listButton"));
    m_listButton->setArrowType(Qt::DownArrow);
    m_listButton->setFocusPolicy(Qt::NoFocus);
    m_listButton->hide();
    m_ellipsisButton = new QToolButton(this);
    m_ellipsisButton->setObjectName(QStringLiteral("ellipsisButton"));
    m_ellipsisButton->setText(QStringLiteral("…"));
    m_ellipsisButton->setFocusPolicy(Qt::NoFocus);
    m_ellipsisButton->hide();
    setFocusProxy(m_edit);

    connect(m_edit, &QLineEdit::textEdited, this, [this](const QString &text) { m_grid->InplaceTextTyped(text); });
    connect(m_listButton, &QToolButton::clicked, this, [this] {
        if (DroppedDown())
            CloseUp(false);
        else
            guarded([this] { DropDown(); });
    });
    connect(m_ellipsisButton, &QToolButton::clicked, this, [this] { guarded([this] { ButtonClick(); }); });
}

QLineEdit *TfwDBGridInplaceEdit::LineEdit() const
{
    return m_edit;
}

QString TfwDBGridInplaceEdit::text() const
{
    return m_edit->text();
}

void TfwDBGridInplaceEdit::setText(const QString &text)
{
    m_edit->setText(text);
    m_edit->selectAll();
}

void TfwDBGridInplaceEdit::guarded(const std::function<void()> &action)
{
    m_grid->InplaceGuarded(action);
}

bool TfwDBGridInplaceEdit::ownerCanModify()
{
    return m_grid->InplaceCanModify();
}

void TfwDBGridInplaceEdit::BindFieldAnnex()
{
    if (DroppedDown())
        CloseUp(false);
    // A message about the previous cell no longer applies.
    TfwModuleStatusBar::Instance().ShowStatus(QString());
    m_annex = nullptr;
    m_field = nullptr;
    m_filterValue = nullptr;
    m_lookupList = nullptr;
    m_lookupClassMeta = nullptr;
    m_lookupClassName.clear();
    m_lookupModule.clear();
    m_lookupCallerValue.clear();
    m_items.clear();
    OnButtonClick = nullptr;
    m_popupMenu = nullptr;
    m_textWindow = false;

    TfwInplaceCell cell = m_grid->InplaceCell();
    TfwEditorButtonSource source;
    m_field = cell.field;
    // A secret column (a password, a PIN) is typed masked in the grid too.
    if (m_edit)
        m_edit->setEchoMode(IsSecretColumn(m_field) ? QLineEdit::Password : QLineEdit::Normal);
    source.date = cell.date;
    m_numeric = cell.numeric;
    source.columnEllipsis = cell.columnEllipsis;
    m_annex = m_field ? FieldAnnexOf(m_field) : nullptr;
    if (m_annex) {
        m_popupMenu = qobject_cast<QMenu *>(m_annex->PopupMenu);
        if (m_annex->HasEnumItems())
            m_items = m_annex->GetEnumItems();
        if (m_annex->OnButtonClick) {
            TfwFieldAnnex *annex = m_annex;
            OnButtonClick = [annex](TfwDBGridInplaceEdit *) { annex->ButtonClick(); };
        }
        m_lookupModule = m_annex->EditModule;
        m_lookupList = m_annex->LookupList;
        if (!m_lookupList)
            m_lookupClassMeta = m_annex->LookupListClass ? m_annex->LookupListClass
                                                         : LookUpListClassByName(m_annex->LookupListClassName);
        m_textWindow = m_annex->TextEditorButton;
    } else {
        // An unbound cell (or one over a field the framework knows nothing of)
        // offers what its owner declared.
        m_lookupClassName = cell.lookupClass;
        m_items = cell.items;
        m_lookupModule = cell.editModule;
        if (cell.buttonClick)
            OnButtonClick = [click = std::move(cell.buttonClick)](TfwDBGridInplaceEdit *) { click(); };
        m_popupMenu = cell.popupMenu;
        m_filterValue = std::move(cell.filterValue);
    }
    source.popupMenu = m_popupMenu != nullptr;
    source.buttonEvent = static_cast<bool>(OnButtonClick);
    source.items = !m_items.isEmpty();
    source.lookupList = m_lookupList || m_lookupClassMeta || !m_lookupClassName.isEmpty();
    source.lookupModule = !m_lookupModule.isEmpty();
    source.textWindow = m_textWindow;
    m_buttons = EditorButtons(source, ButtonWidth);
    switch (m_buttons.action) {
    case TfwEllipsisAction::Calendar:
        OnButtonClick = [](TfwDBGridInplaceEdit *e) { e->PickDate(); };
        break;
    case TfwEllipsisAction::ColumnEvent: {
        IfwInplaceEditGrid *grid = m_grid;
        OnButtonClick = [grid](TfwDBGridInplaceEdit *) { grid->InplaceEditButtonClick(); };
        break;
    }
    default:
        break;
    }
    m_listButton->setVisible(m_buttons.arrow);
    m_ellipsisButton->setVisible(m_buttons.ellipsis);
    layoutButtons();
    update();
}

void TfwDBGridInplaceEdit::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutButtons();
}

void TfwDBGridInplaceEdit::layoutButtons()
{
    const int w = width();
    const int h = height();
    const int area = m_buttons.areaWidth;
    const int left = w - area;
    if (m_buttons.count == 2) {
        m_listButton->setGeometry(left, 0, area / 2, h);
        m_ellipsisButton->setGeometry(left + area / 2, 0, area - area / 2, h);
    } else if (m_buttons.arrow) {
        m_listButton->setGeometry(left, 0, area, h);
    } else if (m_buttons.ellipsis) {
        m_ellipsisButton->setGeometry(left, 0, area, h);
    }
    m_edit->setGeometry(0, 0, std::max(0, left), h);
}

void TfwDBGridInplaceEdit::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    if (!m_buttons.cornerSign)
        return;
    // The corner sign: a small triangle at the top right of the button area.
    QPainter p(this);
    p.setPen(m_edit->palette().color(QPalette::Text));
    const int right = width() - 1;
    p.drawLine(right - 6, 0, right, 0);
    for (int row = 0; row < 5; ++row)
        p.drawLine(right - (4 - row), row + 1, right, row + 1);
}

void TfwDBGridInplaceEdit::mousePressEvent(QMouseEvent *event)
{
    // Only a corner sign: a press on it pops the menu up.
    if (m_buttons.cornerSign && m_buttons.count == 0 && event->position().x() >= width() - m_buttons.areaWidth) {
        PopupCornerMenu();
        return;
    }
    QWidget::mousePressEvent(event);
}

void TfwDBGridInplaceEdit::SetFocusedLook(bool focused)
{
    QPalette pal = m_edit->palette();
    pal.setColor(QPalette::Base, focused ? kEditorFocusedColor : palette().color(QPalette::Base));
    m_edit->setPalette(pal);
}

bool TfwDBGridInplaceEdit::CanEditInState() const
{
    if (!m_annex)
        return true;
    const dataset::DataSet *ds = m_field ? m_field->dataSet() : nullptr;
    const bool inserting = ds && ds->State() == dataset::DataSetState::Insert;
    const bool editing = ds && ds->State() == dataset::DataSetState::Edit;
    return talvo::CanEditInState(m_annex->EditRestriction, inserting, editing || inserting);
}

QVariant TfwDBGridInplaceEdit::itemValue(int index) const
{
    // Nothing chosen writes an empty text (not a null, which writes nothing).
    if (index < 0 || index >= m_items.size())
        return QStringLiteral("");
    return ListItemValue(m_field ? m_field->DataType() : dataset::FieldType::String, index, m_items.at(index));
}

void TfwDBGridInplaceEdit::DropDown()
{
    if (!m_lookupModule.isEmpty() && !m_buttons.arrow) {
        OpenLookupModule();
        return;
    }
    FlagGuard running(m_popupRunning);
    m_savedPopupMenu = m_popupMenu;
    QWidget *popup = nullptr;
    if (!m_items.isEmpty()) {
        if (!m_itemList) {
            m_itemList = new TPopupListbox(this);
            m_itemList->installEventFilter(this);
            connect(m_itemList, &QListWidget::itemClicked, this, [this] {
                DropDoubleClickRest(m_itemList);
                CloseUp(true);
            });
        }
        FillItemList(m_itemList, m_items, m_edit->text(), m_edit->font(), 20, width(), 0);
        popup = m_itemList;
    } else if (m_lookupList || m_lookupClassMeta || !m_lookupClassName.isEmpty()) {
        const QMetaObject *meta = m_lookupClassMeta;
        if (!m_lookupList && !meta) {
            meta = LookUpListClassByName(m_lookupClassName);
            if (!meta)
                throw EStop(QStringLiteral("La lista de búsqueda \"%1\" no está disponible").arg(m_lookupClassName));
        }
        if (!TakeLookupList(this, m_lookupList, m_ownedList, m_lookupPopup, meta, [this] { CloseUp(true); }))
            return;
        if (!m_annex && m_filterValue) {
            try {
                m_lookupList->SetFilterValue(m_filterValue());
            } catch (...) {
                // The filter is a courtesy: a cell whose value cannot be read
                // drops the whole list.
            }
        }
        if (QMenu *menu = PrepareLookupPopup(m_lookupPopup, m_annex, this, m_edit->font(), m_edit->text())) {
            m_popupMenu = menu;
            m_buttons.cornerSign = true;
        }
        popup = m_lookupPopup;
    } else {
        return;
    }
    ShowDropDown(popup, this);
    m_droppedDown = true;
    update();
    m_edit->setFocus(Qt::PopupFocusReason);
    m_edit->selectAll();
}

void TfwDBGridInplaceEdit::CloseUp(bool accept)
{
    if (!m_droppedDown)
        return;
    m_popupMenu = m_savedPopupMenu;
    m_buttons.cornerSign = m_popupMenu != nullptr;
    // Nothing chosen in the list of choices writes an empty text.
    const QVariant value = CloseDropDownLists(m_lookupPopup, m_itemList, m_items,
        m_field ? m_field->DataType() : dataset::FieldType::String, QStringLiteral(""));
    m_droppedDown = false;
    update();
    if (accept)
        guarded([this, value] { ApplyValue(value); });
}

void TfwDBGridInplaceEdit::ApplyValue(const QVariant &value)
{
    if (!value.isValid() || value.isNull() || !CanEditInState() || m_edit->isReadOnly() || !ownerCanModify())
        return;
    if (!m_grid->InplaceWrite(value) && m_field) {
        m_field->setValue(value);
        m_edit->setText(m_field->Text());
    }
    m_edit->selectAll();
}

void TfwDBGridInplaceEdit::ButtonClick()
{
    if (OnButtonClick)
        OnButtonClick(this);
    else if (!m_lookupModule.isEmpty())
        OpenLookupModule();
    else if (m_textWindow)
        ZoomText();
}

void TfwDBGridInplaceEdit::applyLookupResult(const QVariant &result)
{
    if (result.metaType().id() == QMetaType::QVariantList || result.metaType().id() == QMetaType::QStringList) {
        QStringList parts;
        for (const QVariant &v : result.toList())
            parts << v.toString();
        ApplyValue(parts.join(u';'));
    } else {
        ApplyValue(result);
    }
}

std::optional<QVariant> RunLookupModule(const QString &name, const QString &keyText, const QString &callerValue)
{
    const bool customerLookup = name.startsWith(u'F');
    const QString className = customerLookup ? QStringLiteral("TkvLookupGeneric") : name;
    if (customerLookup && !IsModuleClassRegistered(className))
        throw EStop(
            QStringLiteral("La búsqueda personalizada \"%1\" no se puede abrir: no está instalado el buscador genérico")
                .arg(name));
    // CreateModule checks the user's permission for the class first.
    QPointer<TfwModuleForm> form = CreateModule(className);
    struct FreeForm {
        QPointer<TfwModuleForm> &form;
        ~FreeForm()
        {
            if (form)
                form->Free();
        }
    } freeForm {form};
    TfwModuleLink *link = form->Link();
    link->SetMode(QStringLiteral("LOOKUP"));
    if (customerLookup) {
        if (!QMetaObject::invokeMethod(form, "SetLookupModule", Qt::DirectConnection, Q_ARG(QString, name)))
            throw EStop(QStringLiteral(
                "La búsqueda personalizada \"%1\" no se puede abrir: no está instalado el buscador genérico")
                            .arg(name));
    } else {
        if (TfwModuleForm *active = ActiveModuleForm())
            link->CallerClass = active->ClassName();
        link->CallerValue = callerValue;
    }
    link->KeyValue = keyText.trimmed().isEmpty() ? QVariant() : QVariant(keyText);
    if (form->ShowModuleModal() != mrOk || !form)
        return std::nullopt;
    return form->Link()->ResultValue;
}

void TfwDBGridInplaceEdit::OpenLookupModule()
{
    FlagGuard running(m_popupRunning);
    const std::optional<QVariant> result = RunLookupModule(m_lookupModule, m_edit->text(), m_lookupCallerValue);
    if (!result)
        return;
    applyLookupResult(*result);
    m_grid->InplaceTab();
}

void TfwDBGridInplaceEdit::PickDate()
{
    FlagGuard running(m_popupRunning);
    std::unique_ptr<TfwPickDateForm> picker;
    {
        TfwHourglass hourglass;
        picker = std::make_unique<TfwPickDateForm>(this);
        picker->SetDate(PickerPresetDate(m_edit->text(), editorToday()));
    }
    if (picker->Execute()) {
        ApplyValue(DateToStr(picker->GetDate()));
        m_edit->selectAll();
    }
}

void TfwDBGridInplaceEdit::ZoomText()
{
    const auto hook = Service(&TfwServices::zoomText);
    if (hook && m_field)
        hook(m_field);
}

void TfwDBGridInplaceEdit::SelectNextItem()
{
    const int next = NextListItem(m_items, m_edit->text());
    if (next >= 0)
        ApplyValue(itemValue(next));
}

void TfwDBGridInplaceEdit::ClickDefaultMenuItem()
{
    if (!m_popupMenu)
        return;
    for (QAction *a : m_popupMenu->actions())
        if (a == m_popupMenu->defaultAction() && a->isVisible() && a->isEnabled()) {
            a->trigger();
            return;
        }
}

void TfwDBGridInplaceEdit::PopupCornerMenu()
{
    if (m_popupMenu)
        m_popupMenu->popup(mapToGlobal(QPoint(0, height() - 1)));
}

bool TfwDBGridInplaceEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_itemList && event->type() == QEvent::KeyPress) {
        auto *ke = static_cast<QKeyEvent *>(event);
        if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
            CloseUp(true);
            return true;
        }
        if (ke->key() == Qt::Key_Escape) {
            CloseUp(false);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- the line edit

TfwInplaceLineEdit::TfwInplaceLineEdit(TfwDBGridInplaceEdit *editor)
    : QLineEdit(editor)
    , m_editor(editor)
{
}

bool TfwInplaceLineEdit::mayChange()
{
    if (isReadOnly())
        return true; // QLineEdit refuses by itself
    if (!m_editor->CanEditInState())
        return false;
    bool allowed = false;
    m_editor->guarded([&] { allowed = m_editor->ownerCanModify(); });
    return allowed;
}

bool TfwInplaceLineEdit::forwardsToOwner(const QKeyEvent *event) const
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const bool allSelected = hasSelectedText() && selectedText().size() == text().size();
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Menu:
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return m_editor->OwnerGrid()->InplaceTabGoesToOwner();
    case Qt::Key_Home:
    case Qt::Key_End:
        return (mods & Qt::ControlModifier) != 0;
    case Qt::Key_Left:
        return (mods & Qt::ControlModifier) || allSelected || (cursorPosition() == 0 && !hasSelectedText());
    case Qt::Key_Right:
        return (mods & Qt::ControlModifier) || allSelected || (cursorPosition() == text().size() && !hasSelectedText());
    case Qt::Key_Asterisk:
        return (event->modifiers() & Qt::KeypadModifier) && (mods & Qt::ControlModifier);
    default:
        return false;
    }
}

void TfwInplaceLineEdit::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    TfwDBGridInplaceEdit *e = m_editor;
    if (e->DroppedDown() && !(mods & Qt::AltModifier)) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
            e->CloseUp(key != Qt::Key_Escape);
            return;
        }
        // The open list takes every other key: arrows and pages move it,
        // characters search it.
        QWidget *target = nullptr;
        if (e->m_itemList && e->m_itemList->isVisible())
            target = e->m_itemList;
        else if (e->m_lookupPopup && e->m_lookupPopup->isVisible())
            target = e->m_lookupPopup;
        if (target) {
            const QString typed = event->text();
            if (target == e->m_itemList && key == Qt::Key_Backspace) {
                e->m_itemList->ClearSearch();
                return;
            }
            if (target == e->m_itemList && typed.size() == 1 && typed.at(0).isPrint()
                && !(mods & Qt::ControlModifier)) {
                e->m_itemList->SearchKey(typed.at(0));
                return;
            }
            if (target == e->m_lookupPopup
                && (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown))
                QCoreApplication::sendEvent(e->m_lookupPopup->View(), event);
            else
                QCoreApplication::sendEvent(target, event);
            return;
        }
    }
    if (key == Qt::Key_Space && mods == Qt::ControlModifier) {
        e->guarded([e] { e->ClickDefaultMenuItem(); });
        return;
    }
    if ((key == Qt::Key_Down || key == Qt::Key_Up) && mods == Qt::AltModifier) {
        if (e->DroppedDown())
            e->CloseUp(true);
        else if (e->HasListButton() || !e->LookupModule().isEmpty())
            e->guarded([e] { e->DropDown(); });
        return;
    }
    if (key == Qt::Key_F2 && mods == Qt::NoModifier) {
        if (e->OnButtonClick)
            e->guarded([e] { e->ButtonClick(); });
        else if (e->HasListButton() || !e->LookupModule().isEmpty())
            e->guarded([e] { e->DroppedDown() ? e->CloseUp(true) : e->DropDown(); });
        return;
    }
    if (key == Qt::Key_F3 && mods == Qt::NoModifier) {
        end(false);
        return;
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && mods == Qt::ControlModifier) {
        if (e->HasEllipsisButton())
            e->guarded([e] { e->ButtonClick(); });
        return;
    }
    if (key == Qt::Key_F8 && mods == Qt::NoModifier && e->OwnerGrid()->InplaceCopiesPriorRow()) {
        if (e->CanEditInState())
            e->guarded([e] {
                e->OwnerGrid()->CopyValueFromPriorRow();
                if (const dataset::Field *f = e->BoundField())
                    e->setText(f->Text());
            });
        return;
    }
    if (forwardsToOwner(event)) {
        event->ignore(); // reaches the sheet or grid through the viewport
        return;
    }
    const QString text = event->text();
    const bool printable = !text.isEmpty() && text.at(0).isPrint() && !(mods & (Qt::ControlModifier | Qt::AltModifier));
    const bool changes = printable || key == Qt::Key_Backspace || key == Qt::Key_Delete
        || event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut)
        || event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)
        || event->matches(QKeySequence::DeleteEndOfWord) || event->matches(QKeySequence::DeleteStartOfWord);
    if (changes && !mayChange())
        return;
    // The keypad's point is the decimal separator on numeric values.
    if (printable && key == Qt::Key_Period && (event->modifiers() & Qt::KeypadModifier) && e->m_numeric) {
        QKeyEvent decimal(event->type(), key, event->modifiers(), QString(formatSettings().decimalSeparator));
        QLineEdit::keyPressEvent(&decimal);
        return;
    }
    if (printable) {
        QChar c = text.at(0);
        e->OwnerGrid()->InplaceKeyPress(c);
        if (c.isNull())
            return;
        if (c != text.at(0)) {
            QKeyEvent changed(event->type(), key, event->modifiers(), QString(c));
            QLineEdit::keyPressEvent(&changed);
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void TfwInplaceLineEdit::inputMethodEvent(QInputMethodEvent *event)
{
    if (!event->commitString().isEmpty() && !mayChange())
        return;
    QLineEdit::inputMethodEvent(event);
}

void TfwInplaceLineEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    m_editor->OwnerGrid()->InplaceFocusChanged(event);
}

void TfwInplaceLineEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    if (m_editor->DroppedDown() && event->reason() != Qt::PopupFocusReason)
        m_editor->CloseUp(false);
    m_editor->OwnerGrid()->InplaceFocusChanged(event);
}

void TfwInplaceLineEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    QLineEdit::mouseDoubleClickEvent(event);
    TfwDBGridInplaceEdit *e = m_editor;
    if (e->PopupMenu()) {
        if (e->OwnerGrid()->InplaceAlwaysShowEditor())
            e->guarded([e] { e->ClickDefaultMenuItem(); });
        return;
    }
    if (!e->Items().isEmpty())
        e->guarded([e] { e->SelectNextItem(); });
}

void TfwInplaceLineEdit::contextMenuEvent(QContextMenuEvent *event)
{
    if (QMenu *menu = m_editor->PopupMenu()) {
        menu->popup(event->globalPos());
        return;
    }
    QLineEdit::contextMenuEvent(event);
}

} // namespace talvo
