/*
 * Turns a query window's design and a user's last values into form text and back, and keeps the
 * designs as rows found by module, view name and kind. The store classes stand in between: filled
 * from the maker and streamed out, or filled from text and copied into the maker. TfwQueryViews
 * drives them through one table object made on first use, whose current row is shared state: a
 * lookup moves it, and the read, rename or delete that follows acts on it. Load a view before
 * restoring user values, because these go into the filters the design put in place.
 */
#include "framework/forms/store/fwQueryViews.h"

#include <QDateTime>
#include <utility>

#include "framework/data/fwDB.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/forms/core/fwUserStore.h"
#include "framework/forms/store/fwFormStore.h"
#include "framework/forms/store/fwModulesXML.h"
#include "platform/sql/SqlSession.h"

namespace talvo {

namespace {

using TfwQueryColItems = FormCollectionOf<TfwQueryColItem>;
using TfwQueryFilterItems = FormCollectionOf<TfwQueryFilterItem>;
using TfwQueryOrderItems = FormCollectionOf<TfwQueryOrderStoreItem>;
using TfwInputFieldItems = FormCollectionOf<TfwInputFieldItem>;

// Fresh instances give the defaults the writer compares against.
void registerViewClasses()
{
    // The initialiser of the static runs once per process, when the first store is made; the
    // wizard stores get here through their base constructors.
    static const bool done = [] {
        FormClassRegistry::registerClass<TfwModuleQueryStore>();
        FormClassRegistry::registerClass<TfwModuleQueryWizardStore>();
        FormClassRegistry::registerClass<TfwModuleQueryUserStore>();
        FormClassRegistry::registerClass<TfwModuleQueryWizardUserStore>();
        return true;
    }();
    (void)done;
}

bool sameViewText(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

// The new items are cast without a check, so the collection passed in has to be one that creates
// TfwQueryFilterItem objects. Filters with an empty expression are written too, because reading
// back goes by position.
void WriteViewFilterItems(const TfwQueryFilters &filters, FormCollection &out)
{
    out.clear();
    for (const auto &f : filters) {
        auto *item = static_cast<TfwQueryFilterItem *>(out.addItem());
        item->Expression = f->Expression;
        item->FieldName = f->FieldName;
        item->TableName = f->TableName;
    }
}

void WriteViewOptionItems(TfwInputFields *options, FormCollection &out)
{
    // Emptied before the null test, so that null options leave an empty collection and not the
    // items of an earlier write.
    out.clear();
    if (!options)
        return;
    for (int i = 0; i < options->Count(); ++i) {
        const TfwInputField *field = options->GetItem(i);
        auto *item = static_cast<TfwInputFieldItem *>(out.addItem());
        item->Name = field->Name();
        item->Value = field->GetValue();
    }
}

namespace {

// Dates are stored as the platform's day numbers: a date option reads them
// back as a date, not as a number.
QVariant storedOptionValue(const TfwInputField &field, const QVariant &stored)
{
    if (field.GetValueType() == TfwInputField::vtDate && stored.isValid() && !stored.isNull()) {
        bool ok = false;
        const double days = stored.toDouble(&ok);
        // A text that merely looks like a number, such as "1.75", is not taken for a day number
        // and is returned unchanged.
        if (ok && stored.typeId() != QMetaType::QString) {
            static const QDateTime kEpoch(QDate(1899, 12, 30), QTime(0, 0));
            // The half millisecond rounds to the nearest one, since the cast to qint64 cuts
            // towards zero. Days count from 30 December 1899: 1.75 gives 31 December at 18:00, and
            // date() drops the time.
            return kEpoch.addMSecs(qint64(days * 86400000.0 + (days >= 0 ? 0.5 : -0.5))).date();
        }
    }
    return stored;
}

} // namespace

void ReadViewOptionItems(const FormCollection &stored, TfwInputFields *options, bool restorableOnly)
{
    if (!options)
        return;
    for (int i = 0; i < stored.count(); ++i) {
        const auto *item = static_cast<const TfwInputFieldItem *>(stored.itemAt(i));
        TfwInputField *field = options->FindField(item->Name);
        // A stored name without a matching field is passed over, and a field without a stored item
        // keeps the value it has.
        if (!field || (restorableOnly && !field->RestoreValue()))
            continue;
        try {
            field->SetValue(storedOptionValue(*field, item->Value));
        } catch (...) {
            // One value the option refuses does not stop the others.
        }
    }
}

void ReadViewFilterItems(const FormCollection &stored, TfwQueryFilters &filters)
{
    for (int i = 0; i < stored.count() && i < filters.Count(); ++i) {
        const auto *item = static_cast<const TfwQueryFilterItem *>(stored.itemAt(i));
        TfwQueryFilter *filter = filters.GetItem(i);
        // With stored filters on Date, Customer and Item and live ones on Date and Item, only Date
        // gets its text back: position 1 differs, and the later Item is not searched for. Filters
        // from the mismatch on keep what they had.
        if (!sameViewText(item->TableName, filter->TableName) || !sameViewText(item->FieldName, filter->FieldName))
            break;
        filter->Expression = item->Expression;
    }
}

// ---- design store

struct TfwModuleQueryStore::Parts {
    TfwQueryColItems columns;
    TfwQueryFilterItems filters;
    TfwQueryOrderItems order;
};

TfwModuleQueryStore::TfwModuleQueryStore(QObject *owner)
    : QObject(owner)
    , m_parts(std::make_unique<Parts>())
{
    registerViewClasses();
}

// Defaulted here, where Parts is complete: the header only declares it, and unique_ptr needs the
// full type to delete it.
TfwModuleQueryStore::~TfwModuleQueryStore() = default;

FormCollection *TfwModuleQueryStore::Columns() const
{
    return &m_parts->columns;
}

FormCollection *TfwModuleQueryStore::Filters() const
{
    return &m_parts->filters;
}

FormCollection *TfwModuleQueryStore::Order() const
{
    return &m_parts->order;
}

QString TfwModuleQueryStore::WriteDesign(TfwCustomQueryMaker &maker)
{
    m_parts->columns.clear();
    for (const auto &c : maker.Cols()) {
        TfwQueryColItem *item = m_parts->columns.add();
        item->FieldName = c->FieldName;
        item->TableName = c->TableName;
        item->DisplayLabel = c->StoredLabel();
        item->DisplayFormat = c->DisplayFormat;
    }
    WriteViewFilterItems(maker.Filters(), m_parts->filters);
    m_parts->order.clear();
    for (const auto &o : maker.Order()) {
        TfwQueryOrderStoreItem *item = m_parts->order.add();
        item->TableName = o->TableName;
        item->FieldName = o->FieldName;
        item->Descendent = o->Descendent;
    }
    return writeFormText(this);
}

void TfwModuleQueryStore::ReadDesign(const QString &text, TfwCustomQueryMaker &maker)
{
    // The collections may still hold the items of an earlier WriteDesign or ReadDesign on this
    // store.
    m_parts->columns.clear();
    m_parts->filters.clear();
    m_parts->order.clear();
    // Parsing fills this store only. If it throws, the clearing of the maker below is not reached.
    readFormText(text, this);
    maker.Cols().Clear();
    for (int i = 0; i < m_parts->columns.count(); ++i) {
        const TfwQueryColItem *item = m_parts->columns.item(i);
        TfwQueryCol *col = maker.Cols().Add(item->TableName, item->FieldName);
        col->SetDisplayLabel(item->DisplayLabel);
        col->DisplayFormat = item->DisplayFormat;
    }
    maker.Filters().Clear();
    for (int i = 0; i < m_parts->filters.count(); ++i) {
        const TfwQueryFilterItem *item = m_parts->filters.item(i);
        maker.Filters().Add(item->TableName, item->FieldName)->Expression = item->Expression;
    }
    maker.Order().Clear();
    for (int i = 0; i < m_parts->order.count(); ++i) {
        const TfwQueryOrderStoreItem *item = m_parts->order.item(i);
        maker.Order().Add(item->TableName, item->FieldName, item->Descendent);
    }
}

TfwModuleQueryWizardStore::TfwModuleQueryWizardStore(QObject *owner)
    : TfwModuleQueryStore(owner)
{
}

// ---- user values

struct TfwModuleQueryUserStore::Parts {
    TfwQueryFilterItems filters;
    TfwInputFieldItems options;
};

TfwModuleQueryUserStore::TfwModuleQueryUserStore(QObject *owner)
    : QObject(owner)
    , m_parts(std::make_unique<Parts>())
{
    registerViewClasses();
}

TfwModuleQueryUserStore::~TfwModuleQueryUserStore() = default;

FormCollection *TfwModuleQueryUserStore::Filters() const
{
    return &m_parts->filters;
}

FormCollection *TfwModuleQueryUserStore::Options() const
{
    return &m_parts->options;
}

TfwModuleQueryWizardUserStore::TfwModuleQueryWizardUserStore(QObject *owner)
    : TfwModuleQueryUserStore(owner)
    , m_options2(std::make_unique<TfwInputFieldItems>())
{
}

TfwModuleQueryWizardUserStore::~TfwModuleQueryWizardUserStore() = default;

FormCollection *TfwModuleQueryWizardUserStore::Options2() const
{
    return m_options2.get();
}

// ---- views of one window

TfwQueryViews::TfwQueryViews(
    TfwConnection *connection, const QString &moduleId, TfwCustomQueryMaker *design, TfwQueryViewStyle style, int kind)
    : m_connection(connection)
    , m_moduleId(moduleId)
    , m_design(design)
    , m_style(std::move(style))
    , m_kind(kind)
{
}

// A null m_design is what sends the other methods to m_own. Its Filters function must return a
// real collection, since designFilters dereferences the result, and calling an unset function
// throws std::bad_function_call.
TfwQueryViews::TfwQueryViews(
    TfwConnection *connection, const QString &moduleId, TfwViewDesign design, TfwQueryViewStyle style, int kind)
    : m_connection(connection)
    , m_moduleId(moduleId)
    , m_design(nullptr)
    , m_own(std::move(design))
    , m_style(std::move(style))
    , m_kind(kind)
{
}

TfwQueryViews::~TfwQueryViews() = default;

TfwQueryFilters &TfwQueryViews::designFilters() const
{
    if (m_design)
        return m_design->Filters();
    return *m_own.Filters();
}

// The table object belongs to m_storeOwner and lives as long as this object, so the raw pointer
// returned must not be deleted or kept longer.
TfwDCFormStore *TfwQueryViews::Store()
{
    if (!m_store) {
        m_storeOwner = std::make_unique<QObject>();
        // The table is shared by the companies: the context names none.
        m_store = TfwDataComponent::Create<TfwDCFormStore>(
            m_storeOwner.get(), QStringLiteral("Store"), m_connection, TfwContext {});
    }
    return m_store;
}

// On success the shared store stands on the found row. Callers rely on that, so no other lookup
// may come between this call and the use of the row.
bool TfwQueryViews::select(const QString &name)
{
    return Store()->SelectByPK(QVariantList {m_moduleId, name, m_kind});
}

QStringList TfwQueryViews::ViewNames()
{
    QStringList names;
    TfwDCFormStore *store = Store();
    // The class name goes in as a value, never into the statement's text.
    if (!store->SelectWhere(-1, QVariantList {QStringLiteral("ID"), QStringLiteral("Type")}, 0, QStringLiteral("Name"),
            QVariantList {m_moduleId, m_kind}, QVariantList {QStringLiteral("="), QStringLiteral("=")}))
        return names;
    // The loop leaves the store past its last row: a view selected earlier has to be selected
    // again before it is used.
    for (store->First(); !store->Eof(); store->Next())
        names << store->Name->AsString();
    return names;
}

bool TfwQueryViews::Exists(const QString &name)
{
    return select(name);
}

std::unique_ptr<TfwModuleQueryStore> TfwQueryViews::designStore() const
{
    if (m_style.wizardClasses)
        return std::make_unique<TfwModuleQueryWizardStore>();
    return std::make_unique<TfwModuleQueryStore>();
}

// The window's own writer comes first, then the design functions, then the maker. ReadDesignText
// chooses in the same order, so DesignWriter and DesignReader should be set as a pair; with only
// one set, text would be written by one route and read by another.
QString TfwQueryViews::DesignText()
{
    if (DesignWriter)
        return DesignWriter();
    if (!m_design)
        return m_own.Write();
    return designStore()->WriteDesign(*m_design);
}

void TfwQueryViews::ReadDesignText(const QString &text)
{
    if (DesignReader) {
        DesignReader(text);
        return;
    }
    if (!m_design) {
        m_own.Read(text);
        return;
    }
    designStore()->ReadDesign(text, *m_design);
}

bool TfwQueryViews::ReadView(const QString &name)
{
    if (name.isEmpty() || !select(name))
        return false;
    ReadDesignText(Store()->Object->AsString());
    return true;
}

QString TfwQueryViews::FirstViewName()
{
    QStringList names = ViewNames();
    if (names.isEmpty()) {
        TfwModulesXML xml;
        // Nothing records that the import was tried, so it runs again on each call while the
        // window has no stored view.
        xml.ImportModuleDesign(DefaultsFile, m_kind, m_connection, QString(), m_moduleId);
        names = ViewNames();
    }
    return names.isEmpty() ? QString() : names.first();
}

// If "Stock" was active but is no longer stored and "Buys" and "Sales" are, "Buys" is read and
// returned, which tells the caller which view is now current.
QString TfwQueryViews::LoadView(const QString &active)
{
    if (ReadView(active))
        return active;
    const QString first = FirstViewName();
    if (first.isEmpty())
        return QString();
    ReadView(first);
    return first;
}

void TfwQueryViews::SaveView(const QString &name)
{
    Store()->SaveDesign(m_moduleId, name, DesignText(), m_kind);
}

bool TfwQueryViews::CreateView(const QString &name)
{
    // SaveView writes over a row that exists, so without this test creating a view could replace
    // another one's design.
    if (select(name))
        return false;
    SaveView(name);
    return true;
}

bool TfwQueryViews::RenameView(const QString &oldName, const QString &newName)
{
    // Because lookups ignore case, changing only the case, "stock" to "Stock", finds the view
    // itself and is refused too.
    if (select(newName))
        return false;
    // This has to be the last lookup before Edit, as it puts the store on the row to rename. An
    // old name that is not stored gives true with nothing written.
    if (newName == oldName || !select(oldName))
        return true;
    TfwDCFormStore *store = Store();
    try {
        store->Edit();
        store->Name->setValue(newName);
        store->Post();
    } catch (...) {
        // Edit itself may have thrown, so the state is checked first. Cancelling keeps the shared
        // store from staying in edit mode for the next operation.
        if (store->State() == dataset::DataSetState::Edit)
            store->Cancel();
        throw;
    }
    return true;
}

bool TfwQueryViews::DeleteView(const QString &name, bool withUserValues)
{
    if (!select(name))
        return false;
    Store()->Delete();
    if (withUserValues) {
        if (!m_connection->Connected())
            m_connection->Open();
        // The grid name is built here and not with GridValueName, which gives the common "Grid"
        // for styles without a layout per view; deleting that row would lose the layout of every
        // view. For "Stock" in the wizard style the names are "Grid.Stock" and "UserQuery.Stock".
        m_connection->ADOConnection().execute(
            QStringLiteral("DELETE FROM _ModulesUser WHERE ID = :ID AND (VarName = :Grid OR VarName = :UserData)"),
            {{QStringLiteral("ID"), QVariant(m_moduleId)},
                {QStringLiteral("Grid"), QVariant(QStringLiteral("Grid.") + name)},
                {QStringLiteral("UserData"), QVariant(UserValuesName(name))}});
    }
    return true;
}

// Saving, restoring and deleting all take the name from here. With another prefix, values already
// stored would no longer be found.
QString TfwQueryViews::UserValuesName(const QString &view) const
{
    return m_style.userValuesPrefix + view;
}

QString TfwQueryViews::GridValueName(const QString &view) const
{
    return m_style.gridPerView ? QStringLiteral("Grid.") + view : QStringLiteral("Grid");
}

QString TfwQueryViews::UserValuesText(TfwInputFields *options, TfwInputFields *options2, int currentNode)
{
    std::unique_ptr<TfwModuleQueryUserStore> store;
    if (m_style.wizardClasses) {
        auto wizard = std::make_unique<TfwModuleQueryWizardUserStore>();
        // Filled before the move below, because the base pointer gives no access to Options2. In
        // the other styles options2 is ignored.
        WriteViewOptionItems(options2, *wizard->Options2());
        store = std::move(wizard);
    } else {
        store = std::make_unique<TfwModuleQueryUserStore>();
    }
    WriteViewFilterItems(designFilters(), *store->Filters());
    WriteViewOptionItems(options, *store->Options());
    store->CurrentNode = currentNode;
    return writeFormText(store.get());
}

int TfwQueryViews::RestoreUserValuesText(const QString &text, TfwInputFields *options, TfwInputFields *options2)
{
    // Done before the test for empty text, so a user without stored values starts with blank
    // filters and not those of the design or of a previous user. The options are left as they are
    // in that case.
    designFilters().ClearExpressions();
    if (text.isEmpty())
        return 0;
    // The wizard class serves every style, as it has all the collections; text without Options2
    // leaves that one empty and options2 unchanged.
    TfwModuleQueryWizardUserStore store;
    readFormText(text, &store);
    ReadViewFilterItems(*store.Filters(), designFilters());
    ReadViewOptionItems(*store.Options(), options);
    ReadViewOptionItems(*store.Options2(), options2);
    return store.CurrentNode;
}

void TfwQueryViews::SaveUserValues(
    TfwModuleUserStore &user, const QString &view, TfwInputFields *options, TfwInputFields *options2, int node)
{
    user.WriteObjectText(UserValuesName(view), UserValuesText(options, options2, node));
}

int TfwQueryViews::RestoreUserValues(
    const TfwModuleUserStore &user, const QString &view, TfwInputFields *options, TfwInputFields *options2)
{
    return RestoreUserValuesText(user.ReadObjectText(UserValuesName(view), QString()), options, options2);
}

} // namespace talvo
