/*
 * Converts a page report's settings to form text and back, using two store objects as the
 * intermediate shape. One store carries the design: filters, sort order and layout. The other
 * carries a user's values: filters, options, output and current node. Writing fills a temporary
 * store from the report and serialises it; reading fills the store from the text first and then
 * copies it into the report.
 */
#include "framework/forms/store/fwPageReportViews.h"

#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"

namespace talvo {

namespace {

void registerPageReportViewClasses()
{
    // The initialiser of a local static runs once, so every constructor can call this. Creating
    // either store registers both classes.
    static const bool done = [] {
        FormClassRegistry::registerClass<TfwQueryPageReportStore>();
        FormClassRegistry::registerClass<TfwModulePageReportUserStore>();
        return true;
    }();
    (void)done;
}

} // namespace

struct TfwQueryPageReportStore::Parts {
    FormCollectionOf<TfwQueryFilterItem> filters;
    FormCollectionOf<TfwQueryOrderStoreItem> sort;
};

TfwQueryPageReportStore::TfwQueryPageReportStore(QObject *owner)
    : QObject(owner)
    , m_parts(std::make_unique<Parts>())
{
    registerPageReportViewClasses();
}

// Defaulted here, after Parts is defined, because destroying what m_parts holds needs the complete
// type.
TfwQueryPageReportStore::~TfwQueryPageReportStore() = default;

FormCollection *TfwQueryPageReportStore::Filters() const
{
    // The collection belongs to the store, so the pointer is valid only as long as the store
    // lives.
    return &m_parts->filters;
}

FormCollection *TfwQueryPageReportStore::Sort() const
{
    return &m_parts->sort;
}

struct TfwModulePageReportUserStore::Parts {
    FormCollectionOf<TfwQueryFilterItem> filters;
    FormCollectionOf<TfwInputFieldItem> options;
};

TfwModulePageReportUserStore::TfwModulePageReportUserStore(QObject *owner)
    : QObject(owner)
    , m_parts(std::make_unique<Parts>())
{
    registerPageReportViewClasses();
}

TfwModulePageReportUserStore::~TfwModulePageReportUserStore() = default;

FormCollection *TfwModulePageReportUserStore::Filters() const
{
    return &m_parts->filters;
}

FormCollection *TfwModulePageReportUserStore::Options() const
{
    return &m_parts->options;
}

QString PageReportDesignText(IfwQueryPageReport &report)
{
    TfwQueryPageReportStore store;
    WriteViewFilterItems(report.Filters(), *store.Filters());
    // Items are added in the report's order, which is the order ReadPageReportDesignText adds them
    // back in.
    for (const auto &o : report.GetOrder()) {
        auto *item = static_cast<TfwQueryOrderStoreItem *>(store.Sort()->addItem());
        item->TableName = o->TableName;
        item->FieldName = o->FieldName;
        item->Descendent = o->Descendent;
    }
    store.Layout = report.FormatText();
    return writeFormText(&store);
}

void ReadPageReportDesignText(const QString &text, IfwQueryPageReport &report)
{
    if (text.isEmpty())
        return;
    // Read whole first: an unreadable text leaves the report as it was.
    TfwQueryPageReportStore store;
    readFormText(text, &store);
    TfwQueryFilters &filters = report.Filters();
    // The stored filters and sort order replace the present ones; without clearing, each read
    // would add to them.
    filters.Clear();
    for (int i = 0; i < store.Filters()->count(); ++i) {
        const auto *item = static_cast<const TfwQueryFilterItem *>(store.Filters()->itemAt(i));
        filters.Add(item->TableName, item->FieldName)->Expression = item->Expression;
    }
    TfwQueryOrder &order = report.GetOrder();
    order.Clear();
    for (int i = 0; i < store.Sort()->count(); ++i) {
        const auto *item = static_cast<const TfwQueryOrderStoreItem *>(store.Sort()->itemAt(i));
        order.Add(item->TableName, item->FieldName, item->Descendent);
    }
    report.SetFormatText(store.Layout);
}

// The three functions keep the bare pointer and use it only when called, without a null check, so
// report must outlive the returned design.
TfwViewDesign PageReportViewDesign(IfwQueryPageReport *report)
{
    TfwViewDesign design;
    design.Write = [report] { return PageReportDesignText(*report); };
    design.Read = [report](const QString &text) { ReadPageReportDesignText(text, *report); };
    design.Filters = [report] { return &report->Filters(); };
    return design;
}

QString PageReportUserValuesText(IfwQueryPageReport &report, int currentNode, TfwPageReportUserValues kept)
{
    TfwModulePageReportUserStore store;
    if (kept.filters)
        WriteViewFilterItems(report.Filters(), *store.Filters());
    WriteViewOptionItems(&report.Options(), *store.Options());
    // When the node is not kept, CurrentNode stays at the store's initial value.
    if (kept.currentNode)
        store.CurrentNode = currentNode;
    // Converted by numeric value, so both output enumerations must keep matching numbers; the
    // restore below relies on the same.
    store.Output = TfwModulePageReportUserStore::TOutput(report.Output());
    return writeFormText(&store);
}

int RestorePageReportUserValues(const QString &text, IfwQueryPageReport &report, TfwPageReportUserValues kept)
{
    // Runs before the text is looked at, so expressions are cleared even when the text is empty or
    // cannot be read, or when filters are not kept.
    report.Filters().ClearExpressions();
    if (text.isEmpty())
        return 0;
    TfwModulePageReportUserStore store;
    readFormText(text, &store);
    if (kept.filters)
        ReadViewFilterItems(*store.Filters(), report.Filters());
    ReadViewOptionItems(*store.Options(), &report.Options(), kept.restorableOptionsOnly);
    report.SetOutput(TfwPageReportOutput(store.Output));
    // A node that is not kept gives 0, the same answer as for an empty text.
    return kept.currentNode ? store.CurrentNode : 0;
}

} // namespace talvo
