/*
 * Moves values between a data sheet and two kinds of object: query filters and input fields. A
 * filler creates nodes, points each node's Data at its filter or field and records that pointer in
 * a NodeDataKinds object kept under the sheet. The readers and ClearFilterNodes walk the nodes and
 * act on those whose pointer is in the right set, so they do nothing on a sheet that was never
 * filled. The shared symbol menu works apart from this: it finds its sheet through the focused
 * widget and edits the text in that sheet's open editor.
 */
#include "framework/forms/ui/fwModInputUtils.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QSet>
#include <memory>

#include "framework/data/fwDataComponent.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwFilterParser.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwFilterRules.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwPickers.h"
#include "framework/util/fwClass.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"

namespace talvo {

namespace {

// The data of the nodes a filler made, so the readers tell filter nodes
// from option nodes (a node's Data is an untyped pointer).
class NodeDataKinds final : public QObject {
public:
    // Being a child of the sheet, the object is deleted with it. The object name is what kindsOf
    // searches for.
    explicit NodeDataKinds(QObject *sheet)
        : QObject(sheet)
    {
        setObjectName(QStringLiteral("fwNodeDataKinds"));
    }
    QSet<const void *> filters;
    QSet<const void *> options;
};

// The class has no Q_OBJECT of its own, so it is the name and not the type that picks it out among
// the sheet's direct children. With create false the result is null until a filler has run, and
// callers must check for that.
NodeDataKinds *kindsOf(TfwCustomDataSheet *sheet, bool create)
{
    auto *kinds = sheet->findChild<NodeDataKinds *>(QStringLiteral("fwNodeDataKinds"), Qt::FindDirectChildrenOnly);
    if (!kinds && create)
        kinds = new NodeDataKinds(sheet);
    return kinds;
}

bool isDateType(dataset::FieldType type)
{
    return type == dataset::FieldType::Date || type == dataset::FieldType::DateTime;
}

// A button handler that is already set is kept. FillOptionNodes relies on this: it wires a field's
// own OnButtonClick first, and the date picker is then only the fallback.
void offerPeriods(TfwCustomDataSheet *sheet, TfwDataSheetNode *node)
{
    ListPeriodNames(node->Items());
    if (!node->OnButtonClick)
        node->OnButtonClick = [sheet](TfwDataSheetNode *) { sheet->PickDate(); };
}

// Field names match without regard to case. Null means that the table is not among the sources,
// has no data set or lacks the field; fillFilters then looks for a calculated column instead.
dataset::Field *sourceFieldOf(TfwQuerySources &sources, const TfwQueryFilter &filter)
{
    TfwQuerySource *source = sources.FindByTable(filter.TableName);
    if (!source || !source->DataComponent->DataSet())
        return nullptr;
    dataset::DataSet *ds = source->DataComponent->DataSet();
    for (dataset::Field *f : ds->Fields())
        if (f->FieldName().compare(filter.FieldName, Qt::CaseInsensitive) == 0)
            return f;
    return nullptr;
}

// Builds the node of a filter on a real field. Data ties the node to the filter, which is how
// ReadFilterNodes later knows where to write the text. The node starts with the filter's present
// expression.
void addFieldNode(TfwCustomDataSheet *sheet, TfwDataSheetNode *group, dataset::Field *field, TfwQueryFilter *filter)
{
    TfwDataSheetNode *node = sheet->AddChildNode(group, field->DisplayLabel(), ntString);
    node->Data = filter;
    node->SetText(filter->Expression);
    if (IsEnumField(field))
        EnumTextToStrings(field->DisplayFormat(), node->Items());
    if (isDateType(field->DataType()))
        offerPeriods(sheet, node);
    node->PopupMenu = FilterSymbolsMenu()->PopupMenu();
    if (TfwFieldAnnex *annex = FieldAnnexOf(field)) {
        // A class given directly wins over one given by name; the name is used only when there is
        // no class.
        if (annex->LookupListClass)
            node->LookupClass = QString::fromLatin1(annex->LookupListClass->className());
        else if (!annex->LookupListClassName.isEmpty())
            node->LookupClass = annex->LookupListClassName;
        node->EditModule = annex->EditModule;
        node->EditModuleField = annex->EditModuleField;
        // This comes last on purpose: the assignment replaces the entries that the display format
        // or the period list put there before.
        if (annex->HasEnumItems())
            node->Items() = annex->GetEnumItems();
    }
}

enum class CalcNodes { None, Caption, Full };

// Each filter is tried first as a source field. Failing that, calcNodes decides: None makes no
// node, Caption makes one with label and text, and Full adds lists, dates, lookups and the symbol
// menu. A filter that matches neither a field nor a column gets no node, so reading the sheet
// leaves its expression alone.
void fillFilters(TfwCustomDataSheet *sheet, TfwQuerySources &sources, TfwQueryFilters &filters,
    TfwQueryCols *calculated, const TfwFieldFilters *presets, CalcNodes calcNodes)
{
    // Presets must be in the filters before the loop, because each node copies its text from
    // filter->Expression when it is made.
    if (presets)
        ApplyPresetFilters(filters, *presets);
    NodeDataKinds *kinds = kindsOf(sheet, true);
    sheet->BeginUpdate();
    try {
        TfwDataSheetNode *group = sheet->AddNode(QStringLiteral("Filtros"), QStringLiteral("Filtros"), ntString);
        group->ReadOnly = true;
        for (const auto &item : filters) {
            TfwQueryFilter *filter = item.get();
            kinds->filters.insert(filter);
            if (dataset::Field *field = sourceFieldOf(sources, *filter)) {
                addFieldNode(sheet, group, field, filter);
                continue;
            }
            if (calcNodes == CalcNodes::None || !calculated)
                continue;
            TfwQueryCol *col = calculated->Find(filter->TableName, filter->FieldName);
            if (!col)
                continue;
            TfwDataSheetNode *node = sheet->AddChildNode(group, col->DisplayLabel(), ntString);
            node->Data = filter;
            node->SetText(filter->Expression);
            // A caption-only node already has its Data and text, so it is still read back and
            // cleared like the others.
            if (calcNodes != CalcNodes::Full)
                continue;
            // The filter is linked to its column only for full nodes; FillFilterNodes leaves this
            // member untouched.
            filter->Column = col;
            // Only a display format that begins with a bar is taken as a list of enum texts; other
            // formats add no entries.
            if (col->DisplayFormat.startsWith(u'|'))
                EnumTextToStrings(col->DisplayFormat, node->Items());
            if (col->DataType == FilterFieldType::Date || col->DataType == FilterFieldType::DateTime)
                offerPeriods(sheet, node);
            node->PopupMenu = FilterSymbolsMenu()->PopupMenu();
            if (col->LookupClass)
                node->LookupClass = QString::fromLatin1(col->LookupClass->className());
            node->EditModule = col->EditModule;
        }
    } catch (...) {
        // BeginUpdate must be matched on the error path too, so the update is closed before the
        // exception goes on.
        sheet->EndUpdate();
        throw;
    }
    sheet->EndUpdate();
}

// Lets a value set on the input field later reach its node. The node is
// found again by name each time, so a cleared sheet is never touched.
class OptionNodeCell final : public QObject, public TfwInputFieldCell {
public:
    // The cell belongs to the sheet and registers itself with the field, taking the place of
    // whatever cell was bound before. The name is copied so that the node can still be looked up
    // by it later.
    OptionNodeCell(TfwCustomDataSheet *sheet, TfwInputField *field)
        : QObject(sheet)
        , m_sheet(sheet)
        , m_field(field)
        , m_name(field->Name())
    {
        field->SetBoundCell(this);
    }
    ~OptionNodeCell() override
    {
        // A later fill may have bound a newer cell to the same field. The check keeps this older
        // one from unbinding it.
        if (m_field && m_field->BoundCell() == this)
            m_field->SetBoundCell(nullptr);
    }
    // Once the pointer is dropped, neither the destructor nor SetCellValue touches the field
    // again.
    void FieldReleased() override { m_field = nullptr; }
    void SetCellValue(const QVariant &value) override
    {
        if (!m_sheet || !m_field)
            return;
        TfwDataSheetNode *node = m_sheet->FindNode(m_name);
        // The name alone is not enough: a node of the same name that stands for another object
        // must not receive this value.
        if (node && node->Data == m_field)
            node->SetValue(value);
    }

private:
    QPointer<TfwCustomDataSheet> m_sheet;
    TfwInputField *m_field;
    QString m_name;
};

// Item 0 is passed over: with five items, the action sees items 1 to 4 at most, since null items
// are skipped too. The count is taken once at the start, so an action should not add or remove
// nodes.
void forEachNode(TfwCustomDataSheet *sheet, const std::function<void(TfwDataSheetNode *)> &action)
{
    const int count = sheet->ItemCount();
    for (int i = 1; i < count; ++i)
        if (TfwDataSheetNode *node = sheet->GetItem(i))
            action(node);
}

} // namespace

void FillFilterNodes(TfwCustomDataSheet *sheet, TfwCustomQueryMaker *maker, const TfwFieldFilters *presets)
{
    fillFilters(sheet, maker->Sources(), maker->Filters(), &maker->CalculatedCols(), presets, CalcNodes::Caption);
}

void FillFilterNodesEx(TfwCustomDataSheet *sheet, TfwQuerySources &sources, TfwQueryFilters &filters,
    TfwQueryCols *calculated, const TfwFieldFilters *presets)
{
    fillFilters(sheet, sources, filters, calculated, presets, CalcNodes::Full);
}

void FillSourceFilterNodes(
    TfwCustomDataSheet *sheet, TfwQuerySources &sources, TfwQueryFilters &filters, const TfwFieldFilters *presets)
{
    fillFilters(sheet, sources, filters, nullptr, presets, CalcNodes::None);
}

// Makes one node per visible field and a read-only heading whenever the group name changes from
// one visible field to the next. Only neighbours are compared, so the fields of a group must stand
// together: groups A, B, A give three headings. No visible field means no heading either.
void FillOptionNodes(TfwCustomDataSheet *sheet, TfwInputFields &fields)
{
    if (fields.Count() == 0)
        return;
    NodeDataKinds *kinds = kindsOf(sheet, true);
    sheet->BeginUpdate();
    try {
        // The starting key differs from an empty group name, so ungrouped fields at the front
        // still open an "Opciones" heading. If the first visible field has the group "z", the keys
        // are equal, no heading exists yet and its node goes to the top level.
        QString groupKey = QStringLiteral("Z");
        TfwDataSheetNode *group = nullptr;
        for (int i = 0; i < fields.Count(); ++i) {
            TfwInputField *field = fields.GetItem(i);
            if (!field->Visible())
                continue;
            if (field->GroupName().toUpper() != groupKey) {
                const QString caption
                    = field->GroupCaption().isEmpty() ? QStringLiteral("Opciones") : field->GroupCaption();
                const QString name = field->GroupName().isEmpty() ? QStringLiteral("Opciones") : field->GroupName();
                group = sheet->AddNode(caption, name, ntString);
                group->ReadOnly = true;
                groupKey = field->GroupName().toUpper();
            }
            const TfwNodeType type = NodeTypeOfInputValue(field->GetValueType());
            TfwDataSheetNode *node = group ? sheet->AddChildNode(group, field->Caption(), type, field->Name())
                                           : sheet->AddNode(field->Caption(), field->Name(), type);
            node->Data = field;
            kinds->options.insert(field);
            node->LookupClass = field->LookupClass();
            node->EditModule = field->EditModule();
            // The value is set before OnGetText and OnChange are wired, so filling the node cannot
            // call the field's own handlers.
            node->SetValue(field->GetValue());
            // This handler and the two below hold the bare field pointer, so the field must exist
            // for as long as the node can call them.
            if (field->OnButtonClick)
                node->OnButtonClick = [field](TfwDataSheetNode *) { field->OnButtonClick(*field); };
            if (field->OnGetText)
                node->OnGetText = [field](TfwDataSheetNode *, QString &text, bool) { field->OnGetText(*field, text); };
            node->ReadOnly = field->ReadOnly();
            if (field->OnChange)
                node->OnChange = [field](TfwDataSheetNode *) { field->OnChange(*field); };
            // The field's own list wins; periods are offered only to a date filter that has none.
            if (field->HasItems())
                node->Items() = field->GetItems();
            else if (field->GetFilterKind() == TfwInputField::fkDateFilter)
                offerPeriods(sheet, node);
            // Filter symbols make sense only where an expression is typed, so plain values and
            // fields with a lookup control get no symbol menu.
            if (field->GetFilterKind() != TfwInputField::fkValue && !field->LookupControl())
                node->PopupMenu = FilterSymbolsMenu()->PopupMenu();
            // Not a leak: the constructor makes the sheet its parent and binds it to the field, so
            // later changes of the field's value reach the node.
            new OptionNodeCell(sheet, field);
        }
    } catch (...) {
        sheet->EndUpdate();
        throw;
    }
    sheet->EndUpdate();
}

// Filters take the node's edit text, since an expression is kept as typed. The cast from the
// untyped Data is valid only because the pointer was found in the filters set.
void ReadFilterNodes(TfwCustomDataSheet *sheet)
{
    NodeDataKinds *kinds = kindsOf(sheet, false);
    if (!kinds)
        return;
    forEachNode(sheet, [kinds](TfwDataSheetNode *node) {
        if (node->Data && kinds->filters.contains(node->Data))
            static_cast<TfwQueryFilter *>(node->Data)->Expression = node->GetEditText();
    });
}

// Unlike filters, options take the node's value and not its text. The options set guards the cast
// in the same way.
void ReadOptionNodes(TfwCustomDataSheet *sheet)
{
    NodeDataKinds *kinds = kindsOf(sheet, false);
    if (!kinds)
        return;
    forEachNode(sheet, [kinds](TfwDataSheetNode *node) {
        if (node->Data && kinds->options.contains(node->Data))
            static_cast<TfwInputField *>(node->Data)->SetValue(node->GetValue());
    });
}

// Empties the text of the nodes and leaves option nodes as they are. The filters' expressions are
// not written here; ReadFilterNodes carries the empty text over.
void ClearFilterNodes(TfwCustomDataSheet *sheet)
{
    NodeDataKinds *kinds = kindsOf(sheet, false);
    if (!kinds)
        return;
    sheet->BeginUpdate();
    forEachNode(sheet, [kinds](TfwDataSheetNode *node) {
        if (node->Data && kinds->filters.contains(node->Data))
            node->SetText(QString());
    });
    sheet->EndUpdate();
}

// ---- Filter-symbol menu ----------------------------------------------------

TfwPopupMenuFilters::TfwPopupMenuFilters(QObject *owner)
    : QObject(owner)
    , m_menu(new QMenu())
{
    Today = [] { return QDate::currentDate(); };
    const auto &items = FilterSymbolItems();
    for (int i = 0; i < int(items.size()); ++i) {
        // Every entry adds exactly one action, a separator for an empty caption. An index into
        // FilterSymbolItems is therefore also the index that Item and ItemClick use.
        if (items[size_t(i)].caption.isEmpty()) {
            m_menu->addSeparator();
            continue;
        }
        QAction *action = m_menu->addAction(items[size_t(i)].caption);
        connect(action, &QAction::triggered, this, [this, i] { ItemClick(i); });
    }
    connect(m_menu, &QMenu::aboutToShow, this, &TfwPopupMenuFilters::Popup);
}

TfwPopupMenuFilters::~TfwPopupMenuFilters()
{
    // The menu was made without a parent widget, so nothing else deletes it.
    delete m_menu;
}

QAction *TfwPopupMenuFilters::Item(int index) const
{
    const QList<QAction *> actions = m_menu->actions();
    return index >= 0 && index < actions.size() ? actions.at(index) : nullptr;
}

namespace {

// The focus is usually in an editor inside the sheet, so the search climbs from the focused widget
// through its parents. The result is null when nothing has the focus or no parent is a sheet.
TfwCustomDataSheet *activeSheet()
{
    for (QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (auto *sheet = qobject_cast<TfwCustomDataSheet *>(w))
            return sheet;
    return nullptr;
}

} // namespace

void TfwPopupMenuFilters::ItemClick(int index)
{
    try {
        if (index == FilterSymbolCalendarItem) {
            pickRange();
            return;
        }
        // This entry inserts its own caption, which Popup has just computed, and not a fixed
        // symbol. The first ampersand, the menu's shortcut mark, is taken out: "&Hoy" would go in
        // as "Hoy".
        if (index == FilterSymbolDateItem) {
            QString caption = Item(index)->text();
            const int amp = caption.indexOf(u'&');
            if (amp >= 0)
                caption.remove(amp, 1);
            insertText(caption);
            return;
        }
        const auto &items = FilterSymbolItems();
        if (index >= 0 && index < int(items.size()))
            insertText(items[size_t(index)].text);
    } catch (...) {
        // A symbol that cannot be inserted leaves the filter as it was.
    }
}

void TfwPopupMenuFilters::insertText(const QString &text)
{
    if (TfwCustomDataSheet *sheet = activeSheet())
        sheet->InsertEditorText(text);
}

void TfwPopupMenuFilters::pickRange()
{
    TfwCustomDataSheet *sheet = activeSheet();
    QLineEdit *line = sheet ? sheet->EditorLine() : nullptr;
    if (!line)
        return;
    // Qt gives -1 as the selection start when nothing is selected, and the cursor position stands
    // in. With the cursor at 4 and no selection, start is 4 and length 0, so the range is inserted
    // there.
    const int start = line->selectionStart() < 0 ? line->cursorPosition() : line->selectionStart();
    const int length = line->selectedText().size();
    std::unique_ptr<TfwPickDateRangeForm> picker;
    {
        // The hourglass lives only while the picker is built; it must be gone before Execute waits
        // for the user.
        TfwHourglass hourglass;
        picker = std::make_unique<TfwPickDateRangeForm>(sheet, Today());
        picker->SetRangeText(line->selectedText());
    }
    const bool ok = picker->Execute();
    // The editor is fetched again because it may have closed or been replaced while the dialog was
    // open. The old pointer must not be used after this point.
    line = sheet->EditorLine();
    if (!ok || !line)
        return;
    // The earlier selection is put back so that the range text replaces the same characters the
    // picker started from.
    line->setSelection(start, length);
    sheet->InsertEditorText(picker->GetRangeText());
    if (QLineEdit *shown = sheet->EditorLine())
        shown->selectAll();
}

void TfwPopupMenuFilters::Popup()
{
    // The entry starts out disabled on each popup and is enabled only for a node whose list begins
    // with "Hoy". HasItems is tested first, because first() must not be called on an empty list.
    QAction *date = Item(FilterSymbolDateItem);
    date->setText(QStringLiteral("Fecha"));
    date->setEnabled(false);
    try {
        TfwCustomDataSheet *sheet = activeSheet();
        TfwDataSheetNode *node = sheet ? sheet->CurrentNode() : nullptr;
        if (!node || !node->HasItems() || node->Items().first() != QStringLiteral("Hoy"))
            return;
        date->setEnabled(true);
        QLineEdit *line = sheet->EditorLine();
        // An open editor may hold text the node does not have yet, so its text is preferred.
        const QString text = line ? line->text() : node->GetEditText();
        date->setText(FilterDateCaption(text, Today()));
    } catch (...) {
        // The caption stays "Fecha" when the period cannot be computed.
    }
}

TfwPopupMenuFilters *FilterSymbolsMenu()
{
    // The application object owns the menu. If that object is destroyed, the guarded pointer
    // becomes null and a later call makes a new menu instead of returning a dangling one.
    static QPointer<TfwPopupMenuFilters> menu;
    if (!menu)
        menu = new TfwPopupMenuFilters(QCoreApplication::instance());
    return menu;
}

} // namespace talvo
