/*
 * Fills and edits the help window of one target window. ShowHelpFor takes the target, works out
 * its data set and module name, and loads the texts through loadText, which passes the kind of
 * text and key() to ReadHelpText. key() is built afresh from four members, the module, topic,
 * table and field names, so these must be set before a text is read or saved. Selecting a field or
 * menu entry changes one of those names and reloads its view. EditText checks the right, reads the
 * stored text, runs an editor and saves under the same kind of key.
 */
#include "shell/admin/ui/TfwHelpForm.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "framework/data/fwDataComponent.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwErrors.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwDBZoomForm.h"
#include "framework/forms/ui/fwRichEdit.h"
#include "platform/dataset/core/DataSet.h"
#include "shell/core/ShellServices.h"

namespace talvo {

namespace {

// Returns the text only when the editor closes with mrOk; any other result gives nullopt, which
// EditText takes as "store nothing". An emptied text confirmed with OK is therefore different from
// a cancelled one.
std::optional<QString> runRichEdit(const QString &caption, const QString &text)
{
    // The modal loop handles events, so the editor may be destroyed before ShowModalWindow
    // returns. The QPointer then turns null, and the text is not read nor the editor freed a
    // second time.
    QPointer<TfwRichEdit> editor(new TfwRichEdit());
    editor->SetModuleCaption(caption);
    editor->SetRichText(text);
    const int result = editor->ShowModalWindow();
    std::optional<QString> out;
    if (editor) {
        if (result == mrOk)
            out = editor->RichText();
        editor->Free();
    }
    return out;
}

// Drops the shortcut mark for display and comparison. Only the first one goes: "&Ver" becomes
// "Ver", while "&Uno && Dos" becomes "Uno && Dos".
QString withoutFirstAmpersand(QString text)
{
    const int at = int(text.indexOf(u'&'));
    if (at >= 0)
        text.remove(at, 1);
    return text;
}

// The test is case-sensitive and looks at the very start, so a text with a blank before "<html" is
// shown as plain lines, tags included.
void showText(QTextBrowser *view, const QString &text)
{
    // Stored formatted texts are Qt's HTML; anything else is plain lines.
    if (text.startsWith(QLatin1String("<!DOCTYPE")) || text.startsWith(QLatin1String("<html")))
        view->setHtml(text);
    else
        view->setPlainText(text);
}

// Builds a flat two-column list. Callers put the key in column 0 and the readable caption in
// column 1, and repeat the key under Qt::UserRole, which is what the click handlers read.
QTreeWidget *makeList(QWidget *parent, const QString &title)
{
    auto *list = new QTreeWidget(parent);
    list->setColumnCount(2);
    list->setHeaderLabels({title, QString()});
    list->setRootIsDecorated(false);
    list->setFrameShape(QFrame::NoFrame);
    list->setStyleSheet(QStringLiteral("QHeaderView::section { background: #E9E9E9; }"));
    return list;
}

} // namespace

// The child widgets are created in mfOnCreate, not here; until that has run, the page, list and
// view pointers are null and no text can be loaded.
TfwHelpForm::TfwHelpForm(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleDBForm(owner, embedded, master)
{
}

// Registers the view under its kind, which is the index into m_views. textView does not check for
// null, so mfOnCreate must call this once for every kind before loadText can use it.
QTextBrowser *TfwHelpForm::addTextView(QWidget *parent, THelpText kind)
{
    auto *view = new QTextBrowser(parent);
    view->setReadOnly(true);
    m_views[int(kind)] = view;
    // Notes are edited with the button on their page, so that view keeps the standard context
    // menu.
    if (kind != THelpText::Notes) {
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(view, &QWidget::customContextMenuRequested, this, [this, view, kind](const QPoint &at) {
            QMenu menu;
            QAction *edit = menu.addAction(QStringLiteral("Modificar Texto"));
            // exec returns null when the menu is dismissed, so only a real choice opens the
            // editor. Errors are caught here because an exception must not travel out of a slot
            // into Qt's event loop.
            if (menu.exec(view->mapToGlobal(at)) == edit) {
                try {
                    EditText(kind);
                } catch (...) {
                    HandleApplicationException();
                }
            }
        });
    }
    return view;
}

void TfwHelpForm::mfOnCreate()
{
    TfwModuleDBForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Ayuda"));
    ClientArea()->setStyleSheet(QStringLiteral("background: #E9E9E9;"));
    m_pages = new QTabWidget(ClientArea());
    auto *layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pages);

    auto *modulePage = new QWidget(m_pages);
    auto *ml = new QVBoxLayout(modulePage);
    auto *labels = new QHBoxLayout;
    m_moduleLabel = new QLabel(modulePage);
    m_idLabel = new QLabel(modulePage);
    labels->addWidget(m_moduleLabel, 1);
    labels->addWidget(m_idLabel);
    ml->addLayout(labels);
    ml->addWidget(addTextView(modulePage, THelpText::Module), 1);
    m_entries = makeList(modulePage, QStringLiteral(" Menú / Opciones "));
    auto *topics = new QHBoxLayout;
    topics->addWidget(m_entries);
    topics->addWidget(addTextView(modulePage, THelpText::Topic), 2);
    ml->addLayout(topics, 1);
    m_pages->addTab(modulePage, QStringLiteral("      Módulo      "));

    m_tablePage = new QWidget(m_pages);
    auto *tl = new QVBoxLayout(m_tablePage);
    m_fields = makeList(m_tablePage, QStringLiteral(" Campos "));
    auto *fields = new QHBoxLayout;
    fields->addWidget(m_fields);
    fields->addWidget(addTextView(m_tablePage, THelpText::Field), 2);
    tl->addLayout(fields, 2);
    tl->addWidget(addTextView(m_tablePage, THelpText::Table), 1);
    m_pages->addTab(m_tablePage, QStringLiteral("     Tabla Activa    "));

    auto *notesPage = new QWidget(m_pages);
    auto *nl = new QVBoxLayout(notesPage);
    nl->addWidget(addTextView(notesPage, THelpText::Notes), 1);
    m_noteButton = new QPushButton(QStringLiteral("Crear / Modificar Nota"), notesPage);
    connect(m_noteButton, &QPushButton::clicked, this, [this] {
        try {
            EditText(THelpText::Notes);
        } catch (...) {
            HandleApplicationException();
        }
    });
    nl->addWidget(m_noteButton, 0, Qt::AlignLeft);
    m_pages->addTab(notesPage, QStringLiteral("    Notas    "));

    // itemClicked comes only from the user's mouse. SelectField and SelectTopic call
    // setCurrentItem themselves, which does not emit it, so they are not entered again.
    connect(m_fields, &QTreeWidget::itemClicked, this,
        [this](QTreeWidgetItem *item) { SelectField(item->data(0, Qt::UserRole).toString()); });
    connect(m_entries, &QTreeWidget::itemClicked, this,
        [this](QTreeWidgetItem *item) { SelectTopic(item->data(0, Qt::UserRole).toString()); });
}

// The data set's own object name wins; the parent component's name is used only when that is
// empty. A null data set gives an empty name.
QString TfwHelpForm::TableNameOf(dataset::DataSet *dataSet)
{
    if (!dataSet)
        return {};
    QString name = dataSet->objectName();
    // A data component's data set goes by the component's name.
    if (name.isEmpty())
        if (auto *dc = qobject_cast<TfwDataComponent *>(dataSet->parent()))
            name = dc->objectName();
    return HelpTableNameOf(name);
}

// Everything belonging to the previous table is cleared first, so a null data set leaves no old
// field list or key behind. Invisible fields are not listed.
void TfwHelpForm::SetTable(dataset::DataSet *dataSet)
{
    m_dataSet = dataSet;
    m_fields->clear();
    m_tableName.clear();
    m_field.clear();
    if (!dataSet)
        return;
    for (dataset::Field *f : dataSet->Fields()) {
        if (!f->Visible())
            continue;
        auto *item = new QTreeWidgetItem(m_fields, {f->FieldName(), f->DisplayLabel()});
        item->setData(0, Qt::UserRole, f->FieldName());
    }
    // The table name has to be in place before the two loads below, since both take it from key().
    m_tableName = TableNameOf(dataSet);
    loadText(THelpText::Table);
    if (m_fields->topLevelItemCount() > 0)
        SelectField(m_fields->topLevelItem(0)->data(0, Qt::UserRole).toString());
}

// Can be called again for another window, and also with null. Even null counts as a decision:
// m_targetSet becomes true and BeforeShowModule will not look for a target of its own.
void TfwHelpForm::ShowHelpFor(QWidget *target)
{
    m_target = target;
    m_targetSet = true;
    // Only database forms and zoom windows supply a data set. For other targets it stays null, and
    // ModuleShown then takes the table page away.
    dataset::DataSet *ds = nullptr;
    if (auto *dbForm = qobject_cast<TfwModuleDBForm *>(target))
        ds = dbForm->MainDataSet();
    else if (auto *zoom = qobject_cast<TfwDBZoomForm *>(target))
        ds = zoom->GetDataSet();
    SetTable(ds);
    m_moduleName.clear();
    QString label;
    SetModuleCaption(QStringLiteral("Ayuda"));
    if (target) {
        auto *module = qobject_cast<TfwModuleForm *>(target);
        // A plain widget has no ClassName(), so Qt's class name is used without its namespace:
        // "talvo::TPanel" gives "TPanel".
        m_moduleName = module
            ? module->ClassName()
            : QString::fromLatin1(target->metaObject()->className()).section(QStringLiteral("::"), -1);
        label = module ? module->ModuleCaption() : QString();
        if (label.isEmpty())
            label = target->windowTitle();
        m_idLabel->setText(QStringLiteral("Id: ") + m_moduleName + QStringLiteral("  "));
        SetModuleCaption(QStringLiteral("Ayuda de ") + label);
    }
    m_moduleLabel->setText(label);
    // Reading never fails visibly: what cannot be read stays empty.
    try {
        // m_moduleName is set by now, as key() needs it. loadText handles its own read errors, so
        // the surrounding catch serves the menu listing and what follows it.
        loadText(THelpText::Module);
        loadText(THelpText::Notes);
        ListMenuEntries();
        if (m_entries->topLevelItemCount() > 0)
            SelectTopic(m_entries->topLevelItem(0)->data(0, Qt::UserRole).toString());
    } catch (...) {
        // Errors while filling the window are ignored (see above).
    }
}

// Lists the top-level entries of the target's module menu, last action first: actions A, B, C
// appear as C, B, A. m_entryMenus grows by one with each row, null for an entry without submenu,
// so a row number is valid in both lists. EditText depends on that.
void TfwHelpForm::ListMenuEntries()
{
    m_entries->clear();
    m_entryMenus.clear();
    auto *module = qobject_cast<TfwModuleForm *>(m_target.data());
    if (!module || !module->ModuleMenu())
        return;
    const QList<QAction *> items = module->ModuleMenu()->actions();
    for (auto it = items.crbegin(); it != items.crend(); ++it) {
        QAction *item = *it;
        const QString caption = item->text().trimmed();
        const QString shown = withoutFirstAmpersand(caption);
        // The comparison uses the caption without its shortcut mark, so "&Registro" is skipped
        // just like "Registro".
        if (!item->isVisible() || item->isSeparator() || caption == QLatin1String("-")
            || shown == QStringLiteral("Módulo") || shown == QLatin1String("Registro"))
            continue;
        // A submenu's own object name is preferred to that of its action. This name becomes the
        // topic part of the key, so renaming a menu cuts it off from the texts already stored.
        QString name
            = item->menu() && !item->menu()->objectName().isEmpty() ? item->menu()->objectName() : item->objectName();
        // The tool bar's copy of a menu took over its name; the stored key is that name.
        if (name.endsWith(QLatin1String("_OLD")))
            name.chop(4);
        auto *entry = new QTreeWidgetItem(m_entries, {name, shown});
        entry->setData(0, Qt::UserRole, name);
        m_entryMenus << item->menu();
    }
}

// The name is stored before loading because key() reads it. A name that is not in the list leaves
// the highlighted row as it was, but its text is still looked up.
void TfwHelpForm::SelectField(const QString &name)
{
    m_field = name;
    for (int i = 0; i < m_fields->topLevelItemCount(); ++i)
        if (m_fields->topLevelItem(i)->data(0, Qt::UserRole).toString() == name)
            m_fields->setCurrentItem(m_fields->topLevelItem(i));
    loadText(THelpText::Field);
}

// Works like SelectField for the menu entries. The current row matters beyond the highlight:
// EditText uses it to find the submenu for a preset text.
void TfwHelpForm::SelectTopic(const QString &name)
{
    m_topic = name;
    for (int i = 0; i < m_entries->topLevelItemCount(); ++i)
        if (m_entries->topLevelItem(i)->data(0, Qt::UserRole).toString() == name)
            m_entries->setCurrentItem(m_entries->topLevelItem(i));
    loadText(THelpText::Topic);
}

// Runs before the window appears and finds a target only when the caller has not already called
// ShowHelpFor. If neither a master window nor an active subwindow exists, the help is shown for
// null.
void TfwHelpForm::BeforeShowModule()
{
    TfwModuleDBForm::BeforeShowModule();
    if (m_targetSet)
        return;
    // The window it was opened for: its master when that is a window, else the active module window.
    QWidget *target = qobject_cast<QWidget *>(Link()->Master.data());
    if (!target)
        if (QMdiArea *area = MainMdiArea())
            if (QMdiSubWindow *sub = area->activeSubWindow())
                target = sub->widget();
    ShowHelpFor(target);
}

void TfwHelpForm::ModuleShown()
{
    TfwModuleDBForm::ModuleShown();
    try {
        // Done here, once the target's data set is known. removeTab does not delete the page, so
        // m_fields and the table views remain valid for later calls.
        if (!m_dataSet) {
            const int at = m_pages->indexOf(m_tablePage);
            if (at >= 0)
                m_pages->removeTab(at);
        }
        m_pages->setCurrentIndex(0);
        m_views[int(THelpText::Module)]->setFocus();
    } catch (...) {
        // Placing the focus is a nicety; nothing to report.
    }
}

THelpKey TfwHelpForm::key() const
{
    return {m_moduleName, m_topic, m_tableName, m_field};
}

QTextBrowser *TfwHelpForm::textView(THelpText kind) const
{
    return m_views[int(kind)];
}

// Gives the text as the user sees it, without the HTML tags of a formatted text.
QString TfwHelpForm::ShownText(THelpText kind) const
{
    return textView(kind)->toPlainText();
}

// The view is always rewritten, so after a failed read it does not keep showing the text of the
// previous key.
void TfwHelpForm::loadText(THelpText kind)
{
    QString text;
    try {
        text = ReadHelpText(Session().Connection(), kind, key());
    } catch (...) {
        // An unreadable text shows empty.
    }
    showText(textView(kind), text);
}

void TfwHelpForm::RequireEditRight()
{
    RequireHelpEditRight();
}

// Edits and stores one text; errors are passed on to the caller, and both callers in this form
// hand them to HandleApplicationException.
void TfwHelpForm::EditText(THelpText kind)
{
    // Comes first so that nothing is read or opened without the right. The call returns no value,
    // so a refusal can stop the edit only by throwing.
    RequireEditRight();
    TfwHourglass hourglass;
    QString caption;
    switch (kind) {
    case THelpText::Field:
        caption = m_tableName + QStringLiteral(" - ") + m_field;
        break;
    case THelpText::Table:
        caption = m_tableName;
        break;
    case THelpText::Module:
        caption = m_moduleName;
        break;
    case THelpText::Notes:
        caption = m_moduleName + QStringLiteral(" - Notas");
        break;
    case THelpText::Topic:
        caption = m_moduleName + QStringLiteral(" - ") + m_topic;
        break;
    }
    // Reads directly instead of through loadText, which hides errors. Otherwise a failed read
    // would open an empty editor, and OK would overwrite the stored text.
    QString text = ReadHelpText(Session().Connection(), kind, key());
    // A topic without text starts from a preset made of its submenu's captions, with "-" for a
    // separator: Abrir, separator, Cerrar gives "Abrir", "-", "Cerrar". The preset is only a
    // proposal and is stored only if the editor returns it. The QPointer in the list is null if
    // the menu has since been destroyed.
    if (kind == THelpText::Topic && text.isEmpty()) {
        const int at = m_entries->indexOfTopLevelItem(m_entries->currentItem());
        if (at >= 0 && at < m_entryMenus.size() && m_entryMenus[at]) {
            QStringList subCaptions;
            for (QAction *sub : m_entryMenus[at]->actions())
                subCaptions << (sub->isSeparator() ? QStringLiteral("-") : sub->text());
            text = HelpTopicPreset(subCaptions);
        }
    }
    // A registered editor service replaces the built-in rich-text window; both report cancelling
    // as nullopt.
    const THelpTextEditor editor = ShellServices::Get(&TShellServices::helpTextEditor);
    const std::optional<QString> edited = editor ? editor(caption, text) : runRichEdit(caption, text);
    if (!edited)
        return;
    SaveHelpText(Session().Connection(), kind, key(), *edited);
    // Reads the text back from the database, so the view shows what was stored.
    loadText(kind);
}

} // namespace talvo
