/*
 * Builds the small modal windows that ask for a date, a date range, a record key, a name or an
 * ordered choice of tree leaves. The plain dialogs are filled first, then shown by Execute, which
 * returns true on acceptance, and read afterwards. In the date dialogs the typed text is the value
 * that counts where there is an edit, and event filters tidy it when the edit loses focus. In the
 * dual list a chosen line holds a raw pointer to its tree node and the option picked lives in that
 * node, so the nodes must outlive the lines. The record prompt is created by class name and
 * therefore has to be registered before it is asked for.
 */
#include "framework/forms/ui/fwPickers.h"

#include <QButtonGroup>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QRadioButton>
#include <QTreeWidget>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextCharFormat>
#include <QVBoxLayout>

#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwErrors.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/core/fwPickerRules.h"
#include "framework/util/fwUtils.h"
#include "platform/core/FormatDateTime.h"

namespace talvo {

namespace {

void styleCalendar(QCalendarWidget *calendar)
{
    // Starting from the calendar's own palette keeps the colours of the roles not set here.
    QPalette pal = calendar->palette();
    pal.setColor(QPalette::Base, QColor(215, 215, 255));
    pal.setColor(QPalette::Text, Qt::black);
    calendar->setPalette(pal);
    QTextCharFormat title;
    title.setBackground(QColor(196, 196, 255));
    title.setForeground(Qt::black);
    // This format colours the weekday headings; the palette above does not reach them by itself.
    calendar->setHeaderTextFormat(title);
}

// Makes the button row, owned by the dialog. Both buttons end in QDialog::accept or reject, which
// call the virtual done, so a dialog can still refuse to close by overriding done, as
// TfwFormDlgAskName does.
QDialogButtonBox *okCancel(QDialog *dialog)
{
    auto *buttons = new QDialogButtonBox(dialog);
    // Buttons with their own captions and a role, not standard buttons, so the Spanish text does
    // not depend on a loaded Qt translation. The role decides whether accepted or rejected is
    // emitted.
    QPushButton *ok = buttons->addButton(QStringLiteral("Aceptar"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

} // namespace

// ---- one date

TfwPickDateForm::TfwPickDateForm(QWidget *owner)
    : QDialog(owner)
    , m_calendar(new QCalendarWidget(this))
{
    setWindowTitle(QStringLiteral("Calendario"));
    // Replaces the whole set of flags, so only the title, system menu and close button are asked
    // for.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    styleCalendar(m_calendar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_calendar);
    layout->addWidget(okCancel(this));
    // Activating a day, by double click or Enter, accepts the dialog without the button.
    connect(m_calendar, &QCalendarWidget::activated, this, &QDialog::accept);
    // A null date selects today, so GetDate has a value even when the caller sets none.
    SetDate(QDate());
}

void TfwPickDateForm::SetDate(const QDate &date)
{
    m_calendar->setSelectedDate(date.isValid() ? date : QDate::currentDate());
}

bool TfwPickDateForm::Execute()
{
    return exec() == QDialog::Accepted;
}

QDate TfwPickDateForm::GetDate() const
{
    // Gives the selected day after a cancel as well, so callers test the result of Execute first.
    return m_calendar->selectedDate();
}

// ---- one typed date

TfwPickDate2Form::TfwPickDate2Form(QWidget *owner)
    : QDialog(owner)
    , m_edit(new QLineEdit(this))
    , m_picker(new QDateEdit(this))
{
    setWindowTitle(QStringLiteral("Fecha"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(234, 234, 255));
    setPalette(pal);
    m_edit->setObjectName(QStringLiteral("edtFecha"));
    m_picker->setObjectName(QStringLiteral("DateTimePicker"));
    m_picker->setCalendarPopup(true);
    // Without focus of its own, the drop-down does not pull the caret out of the edit when it is
    // clicked.
    m_picker->setFocusPolicy(Qt::NoFocus);
    m_picker->setReadOnly(false);
    m_picker->setDate(QDate::currentDate());
    auto *row = new QHBoxLayout;
    row->addWidget(m_edit);
    row->addWidget(m_picker);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(okCancel(this));
    // Written by hand because the date was set before the connection below exists, so no signal
    // has filled the edit.
    m_edit->setText(FormatDate(QStringLiteral("c"), m_picker->date()));
    // A date picked from the drop-down replaces whatever was typed.
    connect(m_picker, &QDateEdit::dateChanged, this, [this](QDate d) {
        m_edit->setText(FormatDate(QStringLiteral("c"), d));
        // Selecting the text lets the next key typed replace the picked date.
        m_edit->selectAll();
    });
    // Brings the edit's focus-out events to eventFilter, where the text is reformatted.
    m_edit->installEventFilter(this);
    m_edit->setFocus();
}

void TfwPickDate2Form::SetDate(const QDate &date)
{
    m_edit->setText(FormatDate(QStringLiteral("c"), date));
}

bool TfwPickDate2Form::Execute()
{
    return exec() == QDialog::Accepted;
}

QDate TfwPickDate2Form::GetDate() const
{
    // Reads the edit and not the drop-down, which only feeds it.
    return ParseUserDateOnly(m_edit->text());
}

// The text is parsed before anything is written, so when parsing raises, the edit still holds what
// the user typed.
void TfwPickDate2Form::Reformat()
{
    m_edit->setText(FormatDate(QStringLiteral("c"), ParseUserDateOnly(m_edit->text())));
}

// Reformats the date when the edit loses focus. An exception must not travel through Qt's event
// dispatch, so it is caught here and handed to the application's handler.
bool TfwPickDate2Form::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit && event->type() == QEvent::FocusOut) {
        try {
            Reformat();
        } catch (...) {
            HandleApplicationException();
        }
    }
    // The event goes on to the edit, which needs its focus-out to stop showing the caret.
    return QDialog::eventFilter(watched, event);
}

// ---- date range

TfwPickDateRangeForm::TfwPickDateRangeForm(QWidget *owner, const QDate &today)
    : QDialog(owner)
    , m_today(today.isValid() ? today : QDate::currentDate())
    , m_from(new QLineEdit(this))
    , m_to(new QLineEdit(this))
    , m_fromCalendar(new QCalendarWidget(this))
    , m_toCalendar(new QCalendarWidget(this))
{
    // The edits start empty while both calendars show m_today, so a highlighted day is only a
    // starting point and not yet part of the range.
    setWindowTitle(QStringLiteral("Calendario"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(234, 234, 255));
    setPalette(pal);
    m_from->setObjectName(QStringLiteral("edtFrom"));
    m_to->setObjectName(QStringLiteral("edtTo"));
    m_fromCalendar->setObjectName(QStringLiteral("MonthCalendar1"));
    m_toCalendar->setObjectName(QStringLiteral("MonthCalendar2"));
    auto *copy = new QPushButton(QStringLiteral("="), this);
    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Desde:"), this), 0, 0);
    grid->addWidget(m_from, 0, 1);
    grid->addWidget(copy, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Hasta:"), this), 0, 3);
    grid->addWidget(m_to, 0, 4);
    grid->addWidget(m_fromCalendar, 1, 0, 1, 2);
    grid->addWidget(m_toCalendar, 1, 3, 1, 2);
    grid->addWidget(okCancel(this), 2, 0, 1, 5);
    for (QCalendarWidget *c : {m_fromCalendar, m_toCalendar}) {
        styleCalendar(c);
        c->setSelectedDate(m_today);
    }
    // The clicked signal comes from the user alone. Calls to setSelectedDate elsewhere in this
    // class therefore move a calendar without writing into its edit.
    connect(m_fromCalendar, &QCalendarWidget::clicked, this, [this](QDate d) { m_from->setText(DateToStr(d)); });
    connect(m_toCalendar, &QCalendarWidget::clicked, this, [this](QDate d) { m_to->setText(DateToStr(d)); });
    connect(copy, &QPushButton::clicked, this, [this] {
        m_to->setText(m_from->text());
        // Setting text from code causes no focus-out, so the check that normally follows typing is
        // called directly to move the second calendar.
        sideLeft(m_to, m_toCalendar);
    });
    m_from->installEventFilter(this);
    m_to->installEventFilter(this);
    m_from->setFocus();
}

// Brings a calendar in line with its edit. A blank edit leaves the calendar where it is, a
// readable date moves it, and a text that gives no valid date is erased. The readable text itself
// stays as typed.
void TfwPickDateRangeForm::sideLeft(QLineEdit *edit, QCalendarWidget *calendar)
{
    if (edit->text().trimmed().isEmpty())
        return;
    const QDate d = PickerSideDate(edit->text());
    if (d.isValid())
        calendar->setSelectedDate(d);
    else
        edit->clear();
}

bool TfwPickDateRangeForm::eventFilter(QObject *watched, QEvent *event)
{
    // Only the side being left is checked; the event is passed on in either case.
    if (event->type() == QEvent::FocusOut) {
        if (watched == m_from)
            sideLeft(m_from, m_fromCalendar);
        else if (watched == m_to)
            sideLeft(m_to, m_toCalendar);
    }
    return QDialog::eventFilter(watched, event);
}

// Fills the sides that the text defines. Blank text changes nothing, and a side without a valid
// date keeps its present edit and calendar, so calling this twice may leave a side from the first
// call.
void TfwPickDateRangeForm::SetRangeText(const QString &text)
{
    if (text.trimmed().isEmpty())
        return;
    // m_today is the reference day here, so a caller that passed its own day to the constructor
    // gets the range worked out from that day.
    const TfwPickerRange range = PickerRangeOfText(text, m_today);
    if (range.from.isValid()) {
        m_from->setText(DateToStr(range.from));
        m_fromCalendar->setSelectedDate(range.from);
    }
    if (range.to.isValid()) {
        m_to->setText(DateToStr(range.to));
        m_toCalendar->setSelectedDate(range.to);
    }
}

bool TfwPickDateRangeForm::Execute()
{
    return exec() == QDialog::Accepted;
}

QString TfwPickDateRangeForm::GetRangeText() const
{
    // Built from the two edits alone, so a calendar still showing today beside an empty edit adds
    // nothing to the range.
    return PickerRangeText(PickerSideDate(m_from->text()), PickerSideDate(m_to->text()));
}

// ---- go to a record

TfwFormGotoRecord::TfwFormGotoRecord(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleStoreForm(owner, embedded, master)
    , m_edit(new QLineEdit(ClientArea()))
{
    SetModuleCaption(QStringLiteral("Ir al Registro"));
    m_edit->setObjectName(QStringLiteral("edtRecordID"));
    auto *ok = new QPushButton(QStringLiteral("Aceptar"), ClientArea());
    auto *cancel = new QPushButton(QStringLiteral("Cancelar"), ClientArea());
    ok->setObjectName(QStringLiteral("btnOk"));
    cancel->setObjectName(QStringLiteral("btnCancel"));
    ok->setDefault(true);
    auto *layout = new QVBoxLayout(ClientArea());
    layout->addWidget(m_edit);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    // The result given here is the one that AskRecordToGoTo compares with mrOk.
    connect(ok, &QPushButton::clicked, this, [this] { CloseWithResult(mrOk); });
    connect(cancel, &QPushButton::clicked, this, [this] { CloseWithResult(mrCancel); });
    connect(m_edit, &QLineEdit::returnPressed, this, [this] { CloseWithResult(mrOk); });
}

void TfwFormGotoRecord::SetRecordID(const QString &key)
{
    m_edit->setText(key);
}

QString TfwFormGotoRecord::GetRecordID() const
{
    // Blanks around a pasted or typed key are dropped, so a key of blanks comes back empty.
    return m_edit->text().trimmed();
}

void TfwFormGotoRecord::ModuleShown()
{
    // The base class runs first; then the filled-in key is selected so that typing replaces it.
    TfwModuleStoreForm::ModuleShown();
    m_edit->setFocus();
    m_edit->selectAll();
}

void InstallGotoRecordForm()
{
    RegisterModuleClass<TfwFormGotoRecord>(
        QStringLiteral("TfwFormGotoRecord"), TfwModuleAccessRule {TfwModuleAccess::Free, QString(), QString()});
}

// An accepted prompt returns the key even when it is empty; only another result gives nullopt.
// Callers that need a real key must test for the empty text too.
std::optional<QString> AskRecordToGoTo(const QString &current)
{
    // The cast is unchecked and relies on InstallGotoRecordForm having registered this very class
    // under this name.
    auto *dialog = static_cast<TfwFormGotoRecord *>(CreateModule(QStringLiteral("TfwFormGotoRecord")));
    QString code;
    int answer = 0;
    // The first callback fills the prompt. The second copies the result and the key, so the dialog
    // is not touched once the call has returned.
    ShowModuleModalOwned(
        dialog, [&] { dialog->SetRecordID(current); },
        [&](int modalResult) {
            answer = modalResult;
            code = dialog->GetRecordID();
        });
    if (answer != mrOk)
        return std::nullopt;
    return code;
}

// ---- name prompt

TfwFormDlgAskName::TfwFormDlgAskName(QWidget *owner)
    : QDialog(owner)
    , m_label(new QLabel(QStringLiteral("Nombre"), this))
    , m_edit(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("Nombre"));
    m_label->setObjectName(QStringLiteral("lblNewName"));
    m_edit->setObjectName(QStringLiteral("edtNewName"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_label);
    layout->addWidget(m_edit);
    layout->addWidget(okCancel(this));
}

// NewName is both input and output. It takes the edit's text even after a cancel, so the returned
// value tells whether to use it.
bool TfwFormDlgAskName::Execute()
{
    m_edit->setText(NewName);
    const int result = exec();
    NewName = m_edit->text();
    return result == QDialog::Accepted;
}

// Accepting and rejecting both pass through here. Returning without calling the base keeps the
// dialog open, so a blank name is stopped whichever way it was accepted, while Cancel is let
// through.
void TfwFormDlgAskName::done(int result)
{
    if (result == QDialog::Accepted && !AllowEmpty && m_edit->text().trimmed().isEmpty()) {
        // The message is built from the label's text, so a caller that changes NameLabel changes
        // the message too.
        ShowMessageBox(BlankNameMessage(m_label->text()), QString(), mtError, MsgButtons({mbOK}), 0, false, 0);
        return;
    }
    QDialog::done(result);
}

// ---- dual list over a tree

namespace {
// The node role is used on chosen lines and the state role on tree nodes.
constexpr int kNodeRole = Qt::UserRole + 1;
constexpr int kStateRole = Qt::UserRole + 2;

// Finds the tree node behind a chosen line. The line must have been made by AddChosen, which
// stores the pointer.
QTreeWidgetItem *lineNode(const QListWidgetItem *line)
{
    return static_cast<QTreeWidgetItem *>(line->data(kNodeRole).value<void *>());
}
} // namespace

TfwFormDualList::TfwFormDualList(QWidget *owner)
    : QDialog(owner)
    , m_tree(new QTreeWidget(this))
    , m_chosen(new QListWidget(this))
    , m_group(new QGroupBox(this))
    , m_options(new QButtonGroup(this))
{
    m_tree->setObjectName(QStringLiteral("SourceList"));
    m_chosen->setObjectName(QStringLiteral("DstList"));
    m_group->setObjectName(QStringLiteral("RadioGroup"));
    m_tree->setHeaderHidden(true);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto *layout = new QVBoxLayout(this);
    auto *lists = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    auto *sourceLabel = new QLabel(QStringLiteral("&Disponibles:"), this);
    sourceLabel->setBuddy(m_tree);
    left->addWidget(sourceLabel);
    left->addWidget(m_tree);
    auto *middle = new QVBoxLayout;
    auto *right = new QVBoxLayout;
    auto *chosenLabel = new QLabel(QStringLiteral("&Seleccionados:"), this);
    chosenLabel->setBuddy(m_chosen);
    right->addWidget(chosenLabel);
    right->addWidget(m_chosen);
    right->addWidget(m_group);
    auto *side = new QVBoxLayout;
    // Makes one button for a member function. It takes no focus, because focus entering the tree
    // clears the chosen selection that Exclude works on, and it is not auto-default, so Enter is
    // left to Aceptar.
    auto button = [this](QBoxLayout *to, const QString &text, void (TfwFormDualList::*slot)()) {
        auto *b = new QPushButton(text, this);
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, slot);
        to->addWidget(b);
    };
    middle->addStretch();
    button(middle, QStringLiteral(">"), &TfwFormDualList::Include);
    button(middle, QStringLiteral("<"), &TfwFormDualList::Exclude);
    button(middle, QStringLiteral("<<"), &TfwFormDualList::ExcludeAll);
    middle->addStretch();
    button(side, QStringLiteral("Subir"), &TfwFormDualList::MoveUp);
    button(side, QStringLiteral("Bajar"), &TfwFormDualList::MoveDown);
    button(side, QStringLiteral("Borrar"), &TfwFormDualList::Exclude);
    side->addStretch();
    lists->addLayout(left);
    lists->addLayout(middle);
    lists->addLayout(right);
    lists->addLayout(side);
    layout->addLayout(lists);
    layout->addWidget(okCancel(this));
    // SetOptions adds its radio buttons to this layout, so it has to exist before that call. The
    // group stays hidden until ShowOptions and disabled until a chosen line is current.
    m_group->setLayout(new QVBoxLayout);
    m_group->hide();
    m_group->setEnabled(false);
    // A double click has already made the item current, so Include and Exclude need no argument.
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, &TfwFormDualList::Include);
    connect(m_chosen, &QListWidget::itemDoubleClicked, this, &TfwFormDualList::Exclude);
    connect(m_chosen, &QListWidget::currentRowChanged, this, &TfwFormDualList::chosenSelected);
    // idClicked reports user clicks only, so checking a button from code does not come back to
    // ChooseOption.
    connect(m_options, &QButtonGroup::idClicked, this, &TfwFormDualList::ChooseOption);
    m_tree->installEventFilter(this);
    m_chosen->installEventFilter(this);
}

QTreeWidgetItem *TfwFormDualList::AddSource(const QString &text, QTreeWidgetItem *parent)
{
    auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
    item->setText(0, text);
    return item;
}

// Copies the leaf's text and keeps a pointer to it. Neither Changed nor the option is touched, so
// a restored choice does not count as an edit.
void TfwFormDualList::AddChosen(QTreeWidgetItem *leaf)
{
    auto *line = new QListWidgetItem(leaf->text(0), m_chosen);
    line->setData(kNodeRole, QVariant::fromValue<void *>(leaf));
}

// Gives the nodes in the order of the lines, top to bottom, which is the order the user arranged.
QList<QTreeWidgetItem *> TfwFormDualList::ChosenNodes() const
{
    QList<QTreeWidgetItem *> nodes;
    for (int i = 0; i < m_chosen->count(); ++i)
        nodes << lineNode(m_chosen->item(i));
    return nodes;
}

int TfwFormDualList::StateIndex(const QTreeWidgetItem *node)
{
    const QVariant v = node->data(0, kStateRole);
    // A missing value is told apart from a stored 0, which is the first option.
    return v.isValid() ? v.toInt() : -1;
}

void TfwFormDualList::SetStateIndex(QTreeWidgetItem *node, int index)
{
    node->setData(0, kStateRole, index);
}

void TfwFormDualList::Clear()
{
    Changed = false;
    // The lines go before the tree because they point to its nodes, and clearing them can signal a
    // row change that reads a node.
    m_chosen->clear();
    m_tree->clear();
}

void TfwFormDualList::SetOptions(const QString &caption, const QStringList &options)
{
    m_group->setTitle(caption);
    // buttons() returns a copy of the list, so removing from the group does not disturb the loop.
    for (QAbstractButton *b : m_options->buttons()) {
        m_options->removeButton(b);
        delete b;
    }
    for (int i = 0; i < options.size(); ++i) {
        auto *radio = new QRadioButton(options.at(i), m_group);
        m_group->layout()->addWidget(radio);
        // The button's id is its place in the list and is also the number stored in the node:
        // picking the third option stores 2.
        m_options->addButton(radio, i);
    }
}

void TfwFormDualList::ShowOptions(bool on)
{
    // While this is false, chosenSelected and ChooseOption return early and no option is read or
    // stored.
    m_optionsShown = on;
    m_group->setVisible(on);
    m_group->setFocusPolicy(on ? Qt::TabFocus : Qt::NoFocus);
}

bool TfwFormDualList::Execute(QTreeWidgetItem *select)
{
    int parents = 0;
    // Walks the nodes at every depth, so a group nested in another counts as a second parent and
    // the tree is then not expanded.
    QTreeWidgetItemIterator it(m_tree);
    for (; *it; ++it)
        if ((*it)->childCount() > 0)
            ++parents;
    if (parents == 1)
        m_tree->expandAll();
    // With no `select` and an empty tree this is null, which simply leaves no current item.
    m_tree->setCurrentItem(select ? select : m_tree->topLevelItem(0));
    return exec() == QDialog::Accepted;
}

// Appends the current leaf to the chosen lines and sets it to the first option. Nodes with
// children are ignored, and the leaf stays in the tree.
void TfwFormDualList::Include()
{
    QTreeWidgetItem *node = m_tree->currentItem();
    if (!node || node->childCount() > 0)
        return;
    SetStateIndex(node, 0);
    AddChosen(node);
    Changed = true;
}

// Removes the selected line, going by the selection and not the current row. The node keeps its
// stored option.
void TfwFormDualList::Exclude()
{
    const QList<QListWidgetItem *> selected = m_chosen->selectedItems();
    QListWidgetItem *line = selected.isEmpty() ? nullptr : selected.first();
    m_chosen->setFocus();
    if (!line) {
        // Nothing picked: nothing goes, the first line is offered.
        if (m_chosen->count() > 0)
            m_chosen->setCurrentRow(0);
        return;
    }
    const int row = m_chosen->row(line);
    // takeItem hands the line over to the caller, so it has to be deleted here.
    delete m_chosen->takeItem(row);
    Changed = true;
    // The line that moves up is selected, or the new last one. Of five lines, removing row 2
    // selects row 2, and removing row 4 selects min(4, 3) = 3.
    if (m_chosen->count() > 0)
        m_chosen->setCurrentRow(std::min(row, m_chosen->count() - 1));
}

void TfwFormDualList::ExcludeAll()
{
    m_chosen->clear();
    Changed = true;
}

// Shifts the current line by one place. A step past either end, or no current line, changes
// nothing and leaves Changed alone.
void TfwFormDualList::move(int step)
{
    const int row = m_chosen->currentRow();
    const int to = row + step;
    if (row < 0 || to < 0 || to >= m_chosen->count())
        return;
    QListWidgetItem *line = m_chosen->takeItem(row);
    // `to` is right in both directions although the line is already out: with A, B, C, moving A
    // down leaves B, C, and inserting at 1 gives B, A, C.
    m_chosen->insertItem(to, line);
    // Taking the line out made another one current, so it is made current again and can be moved
    // repeatedly.
    m_chosen->setCurrentItem(line);
    Changed = true;
}

void TfwFormDualList::MoveUp()
{
    move(-1);
}

void TfwFormDualList::MoveDown()
{
    move(1);
}

void TfwFormDualList::chosenSelected()
{
    QListWidgetItem *line = m_chosen->currentItem();
    if (!m_optionsShown || !line)
        return;
    m_group->setEnabled(true);
    // A node without an option gives -1 and is shown as option 0, but nothing is stored until the
    // user picks one.
    const int index = std::max(0, StateIndex(lineNode(line)));
    if (QAbstractButton *b = m_options->button(index))
        b->setChecked(true);
}

void TfwFormDualList::ChooseOption(int index)
{
    QListWidgetItem *line = m_chosen->currentItem();
    if (!m_optionsShown || !line)
        return;
    SetStateIndex(lineNode(line), index);
    // Needed for calls from code; after a user click the button is already checked.
    if (QAbstractButton *b = m_options->button(index))
        b->setChecked(true);
    Changed = true;
}

bool TfwFormDualList::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (watched == m_tree && key == Qt::Key_Space) {
            Include();
            // Returning true keeps the key from the tree's own handling.
            return true;
        }
        if (watched == m_chosen && key == Qt::Key_Delete) {
            Exclude();
            return true;
        }
    }
    if (watched == m_tree && event->type() == QEvent::FocusIn) {
        // Entering the tree leaves no chosen line selected.
        m_chosen->clearSelection();
        // Clearing the selection leaves a current row behind, so that is reset too; Exclude and
        // the options then have no line to act on.
        m_chosen->setCurrentRow(-1);
        m_group->setEnabled(false);
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace talvo
