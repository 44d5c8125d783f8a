#include "framework/forms/ui/fwDataSheetPrivate.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QScreen>
#include <QToolButton>

#include "platform/core/FormatSettings.h"
#include "platform/dataset/core/Field.h"

namespace talvo {

namespace {

// The pale yellow of the focused editor.
const QColor kFocusedColor(255, 255, 196);
// Characters after which a picked value completes a filter expression.
const QString kOperatorEnds = QStringLiteral("&.;<=>|");

bool isIntegerField(const dataset::Field *f)
{
    const dataset::FieldType t = f->DataType();
    return t == dataset::FieldType::Smallint || t == dataset::FieldType::Integer || t == dataset::FieldType::Word;
}

} // namespace

TfwDataSheetEditor::TfwDataSheetEditor(TfwCustomDataSheet *sheet)
    : QWidget(sheet->viewport())
    , m_sheet(sheet)
    , m_edit(new TfwDataSheetLineEdit(sheet, this))
    , m_listButton(new QToolButton(this))
    , m_ellipsisButton(new QToolButton(this))
{
    setObjectName(QStringLiteral("fwDataSheetEditor"));
    m_edit->setFrame(false);
    m_listButton->setObjectName(QStringLiteral("listButton"));
    m_listButton->setArrowType(Qt::DownArrow);
    m_listButton->setFocusPolicy(Qt::NoFocus);
    m_listButton->hide();
    m_ellipsisButton->setObjectName(QStringLiteral("ellipsisButton"));
    m_ellipsisButton->setText(QStringLiteral("…"));
    m_ellipsisButton->setFocusPolicy(Qt::NoFocus);
    m_ellipsisButton->hide();
    setFocusProxy(m_edit);

    connect(m_edit, &QLineEdit::textEdited, this, [this](const QString &text) { m_sheet->editorTextTyped(text); });
    connect(m_listButton, &QToolButton::clicked, this, [this] {
        if (DroppedDown())
            CloseUp(false);
        else
            m_sheet->runGuarded([this] { DropDown(); });
    });
    connect(m_ellipsisButton, &QToolButton::clicked, this, [this] { m_sheet->runGuarded([this] { ButtonClick(); }); });
}

TfwDataSheetEditor::~TfwDataSheetEditor() = default;

QLineEdit *TfwDataSheetEditor::LineEdit() const
{
    return m_edit;
}

void TfwDataSheetEditor::BindNode(TfwDataSheetNode *node)
{
    if (DroppedDown())
        CloseUp(false);
    m_node = node;
    // Lookup lists, lookup modules and the calendar are not offered here yet:
    // the node keeps LookupClass and EditModule for the framework's grid editor.
    m_hasList = node && node->HasItems();
    m_hasEllipsis = node && static_cast<bool>(node->OnButtonClick);
    m_listButton->setVisible(m_hasList);
    m_ellipsisButton->setVisible(m_hasEllipsis);
    layoutButtons();
}

void TfwDataSheetEditor::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutButtons();
}

void TfwDataSheetEditor::layoutButtons()
{
    const int w = width();
    const int h = height();
    int right = w;
    if (m_hasEllipsis) {
        right -= ButtonWidth;
        m_ellipsisButton->setGeometry(right, 0, ButtonWidth, h);
    }
    if (m_hasList) {
        right -= ButtonWidth;
        m_listButton->setGeometry(right, 0, ButtonWidth, h);
    }
    m_edit->setGeometry(0, 0, std::max(0, right), h);
}

void TfwDataSheetEditor::SetFocusedLook(bool focused)
{
    QPalette pal = m_edit->palette();
    pal.setColor(QPalette::Base, focused ? kFocusedColor : palette().color(QPalette::Base));
    m_edit->setPalette(pal);
}

bool TfwDataSheetEditor::DroppedDown() const
{
    return m_list && m_list->isVisible();
}

void TfwDataSheetEditor::DropDown()
{
    if (!m_node || !m_hasList)
        return;
    if (!m_list) {
        m_list = new QListWidget(this);
        m_list->setObjectName(QStringLiteral("itemList"));
        m_list->setWindowFlags(Qt::Popup);
        m_list->setFocusPolicy(Qt::NoFocus);
        QPalette pal = m_list->palette();
        pal.setColor(QPalette::Base, kFocusedColor);
        m_list->setPalette(pal);
        m_list->installEventFilter(this);
        connect(m_list, &QListWidget::itemClicked, this, [this] { CloseUp(true); });
    }
    m_list->clear();
    m_list->addItems(m_node->Items());
    m_searchText.clear();
    m_list->setFont(m_edit->font());
    const QString text = m_edit->text();
    m_list->setCurrentRow(-1);
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->text().compare(text, Qt::CaseInsensitive) == 0) {
            m_list->setCurrentRow(i);
            break;
        }
    const int itemHeight = std::max(11, m_list->sizeHintForRow(0));
    const int rows = std::min<int>(int(m_node->Items().size()), 20);
    const int height = rows * itemHeight + 4;
    const int width = std::max(this->width(), m_list->sizeHintForColumn(0) + 4);
    QPoint pos = mapToGlobal(QPoint(0, 0));
    const QRect screen = this->screen() ? this->screen()->availableGeometry() : QRect();
    int top = pos.y() + this->height() - 1;
    if (screen.isValid() && top + height > screen.bottom())
        top = pos.y() - height;
    int left = pos.x();
    if (screen.isValid() && left + width > screen.right())
        left -= width - this->width();
    m_list->setGeometry(left, top, width, height);
    m_list->show();
    m_edit->setFocus(Qt::PopupFocusReason);
    m_edit->selectAll();
}

void TfwDataSheetEditor::CloseUp(bool accept)
{
    if (!DroppedDown())
        return;
    QListWidgetItem *item = m_list->currentItem();
    QVariant value = QString();
    if (item && m_node) {
        const dataset::Field *f = m_node->Field();
        if (f && isIntegerField(f))
            value = m_list->row(item);
        else
            value = item->text();
    }
    m_list->hide();
    if (accept)
        m_sheet->runGuarded([this, value] { ApplyValue(value); });
}

void TfwDataSheetEditor::SearchList(QChar c)
{
    // Typed characters pick the first item that begins with them; a pause starts afresh.
    if (m_searchClock.isValid() && m_searchClock.elapsed() > 2000)
        m_searchText.clear();
    m_searchClock.start();
    if (m_searchText.size() < 32)
        m_searchText += c;
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->text().startsWith(m_searchText, Qt::CaseInsensitive)) {
            m_list->setCurrentRow(i);
            return;
        }
}

void TfwDataSheetEditor::ClickDefaultMenuItem()
{
    if (!m_node || !m_node->PopupMenu)
        return;
    for (QAction *a : m_node->PopupMenu->actions())
        if (a == m_node->PopupMenu->defaultAction() && a->isVisible() && a->isEnabled()) {
            a->trigger();
            return;
        }
}

void TfwDataSheetEditor::ButtonClick()
{
    if (m_node && m_node->OnButtonClick)
        m_node->OnButtonClick(m_node);
}

void TfwDataSheetEditor::ApplyValue(const QVariant &value)
{
    if (!value.isValid() || !m_node || m_edit->isReadOnly() || !m_sheet->CanEditModify())
        return;
    TfwDataSheetNode *node = m_node;
    if (dataset::Field *f = node->Field()) {
        if (node->ValueType() == ntList || node->ValueType() == ntBoolean)
            node->SetText(value.toString());
        else
            f->setValue(value);
    } else {
        m_sheet->CommitEdit();
        const QString current = node->GetEditText();
        const QString picked = value.toString();
        if (!current.isEmpty() && kOperatorEnds.contains(current.back()))
            node->SetText(current + picked);
        else
            node->SetText(picked);
    }
    m_sheet->RefreshEditor();
    m_edit->selectAll();
}

bool TfwDataSheetEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress) {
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

// ---- Line edit ----------------------------------------------------------------

TfwDataSheetLineEdit::TfwDataSheetLineEdit(TfwCustomDataSheet *sheet, TfwDataSheetEditor *editor)
    : QLineEdit(editor)
    , m_sheet(sheet)
    , m_editor(editor)
{
}

bool TfwDataSheetLineEdit::forwardsToSheet(const QKeyEvent *event) const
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

void TfwDataSheetLineEdit::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    if (m_editor->DroppedDown()) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
            m_editor->CloseUp(key != Qt::Key_Escape);
            return;
        }
        if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
            QCoreApplication::sendEvent(m_editor->m_list, event);
            return;
        }
        if (key == Qt::Key_Backspace) {
            m_editor->m_searchText.clear();
            return;
        }
        const QString typed = event->text();
        if (typed.size() == 1 && typed.at(0).isPrint() && !(mods & (Qt::ControlModifier | Qt::AltModifier))) {
            m_editor->SearchList(typed.at(0));
            return;
        }
    }
    if (key == Qt::Key_Space && mods == Qt::ControlModifier) {
        m_sheet->runGuarded([this] { m_editor->ClickDefaultMenuItem(); });
        return;
    }
    if ((key == Qt::Key_Down || key == Qt::Key_Up) && mods == Qt::AltModifier) {
        if (m_editor->DroppedDown())
            m_editor->CloseUp(true);
        else if (m_editor->HasListButton())
            m_sheet->runGuarded([this] { m_editor->DropDown(); });
        return;
    }
    if (key == Qt::Key_F2 && mods == Qt::NoModifier) {
        if (m_editor->HasEllipsisButton())
            m_sheet->runGuarded([this] { m_editor->ButtonClick(); });
        else if (m_editor->HasListButton())
            m_sheet->runGuarded([this] { m_editor->DroppedDown() ? m_editor->CloseUp(true) : m_editor->DropDown(); });
        return;
    }
    if (key == Qt::Key_F3 && mods == Qt::NoModifier) {
        end(false);
        return;
    }
    if (forwardsToSheet(event)) {
        event->ignore(); // reaches the sheet through the viewport
        return;
    }
    const QString text = event->text();
    const bool printable = !text.isEmpty() && text.at(0).isPrint() && !(mods & (Qt::ControlModifier | Qt::AltModifier));
    const bool changes = printable || key == Qt::Key_Backspace || key == Qt::Key_Delete
        || event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut)
        || event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)
        || event->matches(QKeySequence::DeleteEndOfWord) || event->matches(QKeySequence::DeleteStartOfWord);
    if (changes && !isReadOnly()) {
        bool allowed = false;
        m_sheet->runGuarded([&] { allowed = m_sheet->CanEditModify(); });
        if (!allowed)
            return;
    }
    // The keypad's point is the decimal separator on numeric values.
    TfwDataSheetNode *node = m_sheet->CurrentNode();
    if (printable && key == Qt::Key_Period && (event->modifiers() & Qt::KeypadModifier) && node
        && (node->ValueType() == ntFloat || node->ValueType() == ntCurrency)) {
        QKeyEvent decimal(event->type(), key, event->modifiers(), QString(formatSettings().decimalSeparator));
        QLineEdit::keyPressEvent(&decimal);
        return;
    }
    if (printable && m_sheet->OnKeyPress) {
        QChar c = text.at(0);
        m_sheet->OnKeyPress(m_sheet, c);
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

void TfwDataSheetLineEdit::inputMethodEvent(QInputMethodEvent *event)
{
    if (!event->commitString().isEmpty() && !isReadOnly()) {
        bool allowed = false;
        m_sheet->runGuarded([&] { allowed = m_sheet->CanEditModify(); });
        if (!allowed)
            return;
    }
    QLineEdit::inputMethodEvent(event);
}

void TfwDataSheetLineEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    m_sheet->focusChanged(event);
}

void TfwDataSheetLineEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    if (m_editor->DroppedDown() && event->reason() != Qt::PopupFocusReason)
        m_editor->CloseUp(false);
    m_sheet->focusChanged(event);
}

void TfwDataSheetLineEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    QLineEdit::mouseDoubleClickEvent(event);
    TfwDataSheetNode *node = m_sheet->CurrentNode();
    if (node && node->PopupMenu) {
        m_sheet->runGuarded([this] { m_editor->ClickDefaultMenuItem(); });
        return;
    }
    if (!node || !node->HasItems())
        return;
    // A double click steps to the next choice.
    const QStringList &items = node->Items();
    for (int i = 0; i < items.size(); ++i)
        if (items.at(i).compare(text(), Qt::CaseInsensitive) == 0) {
            const int next = (i + 1) % int(items.size());
            const dataset::Field *f = node->Field();
            const QVariant value = f && isIntegerField(f) ? QVariant(next) : QVariant(items.at(next));
            m_sheet->runGuarded([this, value] { m_editor->ApplyValue(value); });
            return;
        }
}

void TfwDataSheetLineEdit::contextMenuEvent(QContextMenuEvent *event)
{
    TfwDataSheetNode *node = m_sheet->CurrentNode();
    if (node && node->PopupMenu) {
        node->PopupMenu->popup(event->globalPos());
        return;
    }
    QLineEdit::contextMenuEvent(event);
}

} // namespace talvo
