/*
 * Lets the user split entries between an available and a chosen list and put the chosen ones in
 * order. An entry is a list item with its field pointer stored under kFieldRole; moves take the
 * item out of one list and put it in the other, so the pointer travels with it. Buttons, double
 * clicks, the space key and drops end in the same few move methods, which record user changes in
 * m_changed. RunDualList wraps this for column choosers: it fills the lists from a request, runs
 * the dialog and writes the chosen list back.
 */
#include "framework/forms/ui/kwDlgDualList.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/kwDlgCustomGrid.h"
#include "framework/util/fwServices.h"
#include "platform/dataset/core/Field.h"

namespace talvo {

namespace {

constexpr int kFieldRole = Qt::UserRole + 1;

// Null for an entry added without a field.
QObject *entryField(const QListWidgetItem *item)
{
    return item->data(kFieldRole).value<QObject *>();
}

QString entryFieldName(const QListWidgetItem *item)
{
    const auto *f = qobject_cast<const dataset::Field *>(entryField(item));
    return f ? f->FieldName() : QString();
}

// The item has no owner until it is added to a list widget, which then deletes it.
QListWidgetItem *newEntry(const QString &text, QObject *field)
{
    auto *item = new QListWidgetItem(text);
    item->setData(kFieldRole, QVariant::fromValue(field));
    return item;
}

} // namespace

TDlgDualList::TDlgDualList(QWidget *parent)
    : QDialog(parent)
    , m_srcLabel(new QLabel(QStringLiteral("Disponibles:"), this))
    , m_dstLabel(new QLabel(QStringLiteral("Visibles:"), this))
    , m_src(new QListWidget(this))
    , m_dst(new QListWidget(this))
    , m_restore(new QPushButton(QStringLiteral("Restaurar Columnas por Defecto"), this))
{
    setWindowTitle(QStringLiteral(" "));
    QFont f = font();
    f.setFamily(QStringLiteral("Verdana"));
    setFont(f);
    m_src->setObjectName(QStringLiteral("SrcList"));
    m_dst->setObjectName(QStringLiteral("DstList"));
    m_src->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_dst->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Entries sent back from the chosen list fall into their sorted place; the chosen list is
    // never sorted, since its order is the result.
    m_src->setSortingEnabled(true);

    auto *grid = new QGridLayout(this);
    grid->addWidget(m_srcLabel, 0, 0);
    grid->addWidget(m_dstLabel, 0, 2);
    grid->addWidget(m_src, 1, 0);
    grid->addWidget(m_dst, 1, 2);
    auto *middle = new QVBoxLayout;
    auto *side = new QVBoxLayout;
    auto add = [this](QBoxLayout *layout, const QString &text, void (TDlgDualList::*slot)()) {
        auto *b = new QPushButton(text, this);
        b->setAutoDefault(false);
        // Clicking a button that took the focus would make the list lose it, and eventFilter would
        // clear the selection before the click could move it.
        b->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(b);
        m_buttons << b;
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    middle->addStretch();
    add(middle, QStringLiteral(">"), &TDlgDualList::IncludeSelected);
    add(middle, QStringLiteral(">>"), &TDlgDualList::IncludeAll);
    add(middle, QStringLiteral("<"), &TDlgDualList::ExcludeSelected);
    add(middle, QStringLiteral("<<"), &TDlgDualList::ExcludeAll);
    middle->addStretch();
    add(side, QStringLiteral("Subir"), &TDlgDualList::MoveUp);
    add(side, QStringLiteral("Bajar"), &TDlgDualList::MoveDown);
    side->addStretch();
    grid->addLayout(middle, 1, 1);
    grid->addLayout(side, 1, 3);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_restore);
    bottom->addStretch();
    QPushButton *ok = new QPushButton(QStringLiteral("Aceptar"), this);
    QPushButton *cancel = new QPushButton(QStringLiteral("Cancelar"), this);
    ok->setDefault(true);
    bottom->addWidget(ok);
    bottom->addWidget(cancel);
    grid->addLayout(bottom, 2, 0, 1, 4);
    m_buttons << ok << cancel << m_restore;
    m_restore->hide();
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_restore, &QPushButton::clicked, this, &TDlgDualList::RestoreDefaults);
    connect(m_src, &QListWidget::itemDoubleClicked, this, &TDlgDualList::IncludeSelected);
    connect(m_dst, &QListWidget::itemDoubleClicked, this, &TDlgDualList::ExcludeSelected);
    m_src->installEventFilter(this);
    m_dst->installEventFilter(this);
    // Both lists can be dragged from; the drops are this dialog's own moves.
    for (QListWidget *list : {m_src, m_dst}) {
        list->setDragEnabled(true);
        list->setDragDropMode(QAbstractItemView::DragDrop);
        list->setDefaultDropAction(Qt::MoveAction);
        list->viewport()->setAcceptDrops(true);
        // Drag and drop events arrive at a list's viewport, while key and focus events arrive at
        // the list itself, so both need the filter.
        list->viewport()->installEventFilter(this);
    }
    m_dstLabel->installEventFilter(this);
    m_src->setFocus();
}

TDlgDualList::~TDlgDualList() = default;

// Finds a button by its exact caption. updateButtons uses the result without a null check, so its
// captions must stay the same as those in the constructor.
QPushButton *TDlgDualList::Button(const QString &text) const
{
    for (QPushButton *b : m_buttons)
        if (b->text() == text)
            return b;
    return nullptr;
}

void TDlgDualList::AddSource(const QString &text, QObject *field)
{
    m_src->addItem(newEntry(text, field));
}

void TDlgDualList::AddDestination(const QString &text, QObject *field)
{
    m_dst->addItem(newEntry(text, field));
}

void TDlgDualList::ClearLists()
{
    m_src->clear();
    m_dst->clear();
}

void TDlgDualList::SetSorted(bool on)
{
    m_src->setSortingEnabled(on);
}

void TDlgDualList::SetLabels(const QString &source, const QString &destination)
{
    m_srcLabel->setText(source);
    m_dstLabel->setText(destination);
}

void TDlgDualList::SetRestoreVisible(bool on)
{
    m_restore->setVisible(on);
}

// Subir and Bajar depend only on the chosen list having entries; MoveUp and MoveDown check for
// themselves whether the row can move.
void TDlgDualList::updateButtons()
{
    const bool available = m_src->count() > 0;
    const bool chosen = m_dst->count() > 0;
    Button(QStringLiteral(">"))->setEnabled(available);
    Button(QStringLiteral(">>"))->setEnabled(available);
    for (const char *t : {"<", "<<", "Subir", "Bajar"})
        Button(QString::fromUtf8(t))->setEnabled(chosen);
}

bool TDlgDualList::Execute()
{
    updateButtons();
    m_src->setFocus();
    return exec() == QDialog::Accepted;
}

// Moves the first available entry whose field has this name and stops there. m_changed is left
// alone, so the preselection made by ExecuteWith doesn't count as a user change. Both callers
// ignore a false result, so unknown names are skipped.
bool TDlgDualList::moveByName(const QString &name)
{
    for (int i = 0; i < m_src->count(); ++i)
        if (entryFieldName(m_src->item(i)).compare(name, Qt::CaseInsensitive) == 0) {
            m_dst->addItem(m_src->takeItem(i));
            return true;
        }
    return false;
}

bool TDlgDualList::ExecuteWith(const QString &names)
{
    // "A; B;" gives the names "A" and "B": the empty part after the last separator is dropped and
    // the space is trimmed.
    for (const QString &name : names.split(u';', Qt::SkipEmptyParts))
        moveByName(name.trimmed());
    return Execute();
}

QStringList TDlgDualList::ChosenTexts() const
{
    QStringList texts;
    for (int i = 0; i < m_dst->count(); ++i)
        texts << m_dst->item(i)->text();
    return texts;
}

// Has the same length and order as ChosenTexts, with null for entries without a field.
QList<QObject *> TDlgDualList::ChosenFields() const
{
    QList<QObject *> fields;
    for (int i = 0; i < m_dst->count(); ++i)
        fields << entryField(m_dst->item(i));
    return fields;
}

QStringList TDlgDualList::AvailableTexts() const
{
    QStringList texts;
    for (int i = 0; i < m_src->count(); ++i)
        texts << m_src->item(i)->text();
    return texts;
}

// Each entry goes to the end of an unsorted target, so several arrive in reverse: with A in row 0
// and C in row 2 selected, C is added first and then A. In a sorted target the order of adding
// doesn't show.
void TDlgDualList::moveSelected(QListWidget *from, QListWidget *to)
{
    // From the last selected to the first, as the entries leave one by one.
    for (int i = from->count() - 1; i >= 0; --i)
        if (from->item(i)->isSelected()) {
            QListWidgetItem *item = from->takeItem(i);
            item->setSelected(false);
            to->addItem(item);
            m_changed = true;
        }
    from->setFocus();
    updateButtons();
}

void TDlgDualList::moveAll(QListWidget *from, QListWidget *to)
{
    // Taking row 0 each time keeps the entries in their order; an empty list leaves m_changed as
    // it was.
    while (from->count() > 0) {
        to->addItem(from->takeItem(0));
        m_changed = true;
    }
    from->setFocus();
    updateButtons();
}

void TDlgDualList::IncludeSelected()
{
    moveSelected(m_src, m_dst);
}

void TDlgDualList::ExcludeSelected()
{
    moveSelected(m_dst, m_src);
}

void TDlgDualList::IncludeAll()
{
    moveAll(m_src, m_dst);
}

void TDlgDualList::ExcludeAll()
{
    moveAll(m_dst, m_src);
}

void TDlgDualList::MoveUp()
{
    const int row = m_dst->currentRow();
    // Covers both no current entry (-1) and the first one, which can't go higher.
    if (row <= 0)
        return;
    QListWidgetItem *item = m_dst->takeItem(row);
    m_dst->insertItem(row - 1, item);
    // Taking the item out made another one current; selecting it again lets repeated clicks carry
    // the same entry on.
    m_dst->setCurrentItem(item);
    m_changed = true;
    m_dst->setFocus();
}

void TDlgDualList::MoveDown()
{
    const int row = m_dst->currentRow();
    if (row < 0 || row >= m_dst->count() - 1)
        return;
    QListWidgetItem *item = m_dst->takeItem(row);
    // The row counts in the list without the item: in A, B, C with A current, taking A leaves B,
    // C, and inserting at 1 gives B, A, C.
    m_dst->insertItem(row + 1, item);
    m_dst->setCurrentItem(item);
    m_changed = true;
    m_dst->setFocus();
}

// Everything goes back to the available list first, because moveByName searches only there. The
// named entries then return in the order of DefaultList, and the rest stay available. An empty
// DefaultList changes nothing.
void TDlgDualList::RestoreDefaults()
{
    if (DefaultList.isEmpty())
        return;
    moveAll(m_dst, m_src);
    for (const QString &name : DefaultList.split(u';', Qt::SkipEmptyParts))
        moveByName(name.trimmed());
    // Set even if the result equals the earlier choice. The buttons need another update because
    // moveAll set them while the chosen list was empty.
    m_changed = true;
    updateButtons();
}

bool TDlgDualList::DropOnChosen(bool fromAvailable, int row)
{
    if (fromAvailable) {
        // The selected items are collected first, since taking them out shifts the rows and alters
        // the selection.
        QList<QListWidgetItem *> moved;
        for (int i = 0; i < m_src->count(); ++i)
            if (m_src->item(i)->isSelected())
                moved << m_src->item(i);
        if (moved.isEmpty())
            return false;
        // Any row outside the list means the end. Counting `at` up keeps the order: X and Y
        // dropped at row 1 of A, B give A, X, Y, B.
        int at = row < 0 || row > m_dst->count() ? m_dst->count() : row;
        m_dst->clearSelection();
        for (QListWidgetItem *item : moved) {
            m_src->takeItem(m_src->row(item));
            item->setSelected(false);
            m_dst->insertItem(at++, item);
        }
        m_dst->setCurrentItem(moved.last());
    } else {
        // Only the current entry moves, even if several are selected, and it ends up at the index
        // of the entry it was dropped on. In A, B, C, dropping A on row 2 gives B, C, A, and
        // dropping C on row 0 gives C, A, B.
        const int from = m_dst->currentRow();
        if (from < 0 || row < 0 || row >= m_dst->count())
            return false;
        QListWidgetItem *item = m_dst->takeItem(from);
        m_dst->insertItem(row, item);
        m_dst->setCurrentItem(item);
    }
    m_changed = true;
    m_dst->setFocus();
    updateButtons();
    return true;
}

// Entries without a data set field are left out. The text has the form that DefaultList and
// ExecuteWith read, such as "A;B;".
void TDlgDualList::CopyChosenNames()
{
    QString names;
    for (int i = 0; i < m_dst->count(); ++i) {
        const QString name = entryFieldName(m_dst->item(i));
        if (!name.isEmpty())
            names += name + u';';
    }
    if (ConfirmYes(QStringLiteral("¿Copiar al Portapapeles?")))
        QApplication::clipboard()->setText(names);
}

// Returning true keeps an event from the watched widget. Space is consumed whenever its list has
// entries, even if none is selected; focus changes and clicks on the label are acted on and still
// passed along.
bool TDlgDualList::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space) {
        if (watched == m_src && m_src->count() > 0) {
            IncludeSelected();
            return true;
        }
        if (watched == m_dst && m_dst->count() > 0) {
            ExcludeSelected();
            return true;
        }
    }
    if (event->type() == QEvent::FocusOut && (watched == m_src || watched == m_dst)) {
        // Leaving a list clears its selection (the move buttons take no focus).
        static_cast<QListWidget *>(watched)->clearSelection();
    }
    const bool onSrc = watched == m_src->viewport();
    const bool onDst = watched == m_dst->viewport();
    if ((onSrc || onDst)
        && (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove || event->type() == QEvent::Drop)) {
        auto *drop = static_cast<QDropEvent *>(event);
        // The source is the list where the drag began, or null for a drag from another
        // application, which is therefore refused.
        QObject *from = drop->source();
        const QPoint pos = drop->position().toPoint();
        QListWidget *target = onSrc ? m_src : m_dst;
        QListWidgetItem *under = target->itemAt(pos);
        // The available list takes only chosen entries; the chosen list takes
        // available ones anywhere and its own only over an entry.
        const bool accepted = onSrc ? from == m_dst : (from == m_src || (from == m_dst && under));
        if (!accepted) {
            drop->ignore();
            return true;
        }
        if (event->type() != QEvent::Drop) {
            drop->acceptProposedAction();
            return true;
        }
        // A drop on the available list ignores the position and moves the chosen list's whole
        // selection.
        if (onSrc)
            ExcludeSelected();
        else
            DropOnChosen(from == m_src, under ? m_dst->row(under) : -1);
        // The move is done here: the list's own drop handling stays out.
        drop->setDropAction(Qt::IgnoreAction);
        // When a drag ends as a move, the source list removes its selected rows itself. Reporting
        // IgnoreAction prevents that, as the items have already been moved and other rows could be
        // lost.
        drop->accept();
        return true;
    }
    if (watched == m_dstLabel && event->type() == QEvent::MouseButtonRelease)
        CopyChosenNames();
    return QDialog::eventFilter(watched, event);
}

// On cancel the request is left as it was. On OK only `destination` and `changed` are written;
// `source` keeps its old content. Filling the lists doesn't set m_changed, so `changed` reflects
// only what was done in the dialog.
bool RunDualList(TfwDualListRequest &request)
{
    TDlgDualList dialog;
    dialog.setWindowTitle(request.caption);
    dialog.SetLabels(request.srcLabel, request.dstLabel);
    for (const auto &[text, field] : request.source)
        dialog.AddSource(text, field);
    for (const auto &[text, field] : request.destination)
        dialog.AddDestination(text, field);
    dialog.SetRestoreVisible(request.restoreVisible);
    dialog.DefaultList = request.restoreList;
    if (!dialog.Execute())
        return false;
    request.destination.clear();
    for (int i = 0; i < dialog.DstList()->count(); ++i) {
        const QListWidgetItem *item = dialog.DstList()->item(i);
        request.destination.append({item->text(), qobject_cast<dataset::Field *>(entryField(item))});
    }
    request.changed = dialog.Changed();
    return true;
}

// Has to run before a column chooser is opened: without a registered runner, ChooseColumns returns
// without showing anything.
void InstallDualListDialog()
{
    ReplaceService(&TfwServices::dualListRunner, RunDualList, "dualListRunner");
}

} // namespace talvo
