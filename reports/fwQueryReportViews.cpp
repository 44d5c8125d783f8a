/*
 * Saves and restores what one user last entered in a listing, and builds the object that keeps the
 * listing's saved views. User values pass through a temporary store object that is written as form
 * text and read back. Saved views take the same route with the report's own view store, bound
 * afresh on each write or read. Restoring relies on the order in which the filters were saved,
 * while options are found by name.
 */
#include "reports/fwQueryReportViews.h"

#include <QDateTime>

#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/forms/store/fwQueryViews.h"

namespace talvo::reports {

namespace {

// Runs from the store's constructor; the static local makes the registration happen once per
// process, however many stores are built.
void registerUserStore()
{
    static const bool done = [] {
        FormClassRegistry::registerClass<TfwModuleLineReportUserStore>();
        return true;
    }();
    (void)done;
}

// Dates come back as the platform's day numbers.
QVariant storedLineOption(const TfwInputField &field, const QVariant &stored)
{
    // Strings, null values and values that do not convert to a number pass through unchanged. The
    // half millisecond carries the sign of the value because the cast truncates towards zero. The
    // time of day is dropped at the end: 2.5 is noon on 1 January 1900 and gives that date.
    if (field.GetValueType() == TfwInputField::vtDate && stored.isValid() && !stored.isNull()
        && stored.typeId() != QMetaType::QString) {
        bool ok = false;
        const double days = stored.toDouble(&ok);
        if (ok) {
            static const QDateTime kEpoch(QDate(1899, 12, 30), QTime(0, 0));
            return kEpoch.addMSecs(qint64(days * 86400000.0 + (days >= 0 ? 0.5 : -0.5))).date();
        }
    }
    return stored;
}

} // namespace

// The callers below cast Filters() and Options() back to these exact collection types, so a change
// of type here must be made there too.
struct TfwModuleLineReportUserStore::Parts {
    FormCollectionOf<TfwQueryFilterItem> filters;
    FormCollectionOf<TfwInputFieldItem> options;
};

TfwModuleLineReportUserStore::TfwModuleLineReportUserStore(QObject *owner)
    : QObject(owner)
    , m_parts(std::make_unique<Parts>())
{
    registerUserStore();
}

TfwModuleLineReportUserStore::~TfwModuleLineReportUserStore() = default;

FormCollection *TfwModuleLineReportUserStore::Filters() const
{
    return &m_parts->filters;
}

FormCollection *TfwModuleLineReportUserStore::Options() const
{
    return &m_parts->options;
}

QString LineReportUserValuesText(TfwQueryLineReport &report, int currentNode)
{
    TfwModuleLineReportUserStore store;
    auto *filters = static_cast<FormCollectionOf<TfwQueryFilterItem> *>(store.Filters());
    // Filters are written in report order, blank ones included, because restoring pairs them by
    // position.
    for (const auto &f : *report.Filters()) {
        TfwQueryFilterItem *item = filters->add();
        item->Expression = f->Expression;
        item->FieldName = f->FieldName;
        item->TableName = f->TableName;
    }
    auto *options = static_cast<FormCollectionOf<TfwInputFieldItem> *>(store.Options());
    for (int i = 0; i < report.Options()->Count(); ++i) {
        TfwInputFieldItem *item = options->add();
        item->Name = report.Options()->GetItem(i)->Name();
        item->Value = report.Options()->GetItem(i)->GetValue();
    }
    store.CurrentNode = currentNode;
    store.Output = report.Output;
    return writeFormText(&store);
}

int RestoreLineReportUserValues(TfwQueryLineReport &report, const QString &text)
{
    // Comes before the test for empty text, so a user without stored values starts with blank
    // filters, while options and output stay as they are.
    report.Filters()->ClearExpressions();
    if (text.isEmpty())
        return 0;
    TfwModuleLineReportUserStore store;
    readFormText(text, &store);
    const auto *filters = static_cast<FormCollectionOf<TfwQueryFilterItem> *>(store.Filters());
    for (int i = 0; i < filters->count() && i < report.Filters()->Count(); ++i) {
        const TfwQueryFilterItem *item = filters->item(i);
        TfwQueryFilter *filter = report.Filters()->GetItem(i);
        // Stored filters A, B, C against a report that now has A, C restore only A: B meets C at
        // the second position and the loop ends, so C stays blank.
        if (item->TableName.compare(filter->TableName, Qt::CaseInsensitive) != 0
            || item->FieldName.compare(filter->FieldName, Qt::CaseInsensitive) != 0)
            break;
        filter->Expression = item->Expression;
    }
    const auto *options = static_cast<FormCollectionOf<TfwInputFieldItem> *>(store.Options());
    for (int i = 0; i < options->count(); ++i) {
        const TfwInputFieldItem *item = options->item(i);
        TfwInputField *field = report.Options()->FindField(item->Name);
        if (!field || !field->RestoreValue())
            continue;
        try {
            field->SetValue(storedLineOption(*field, item->Value));
        } catch (...) {
            // A value the option refuses does not stop the others.
        }
    }
    report.Output = store.Output;
    return store.CurrentNode;
}

std::unique_ptr<TfwQueryViews> CreateLineReportViews(
    TfwConnection *connection, const QString &moduleId, TfwQueryLineReport *report)
{
    auto views
        = std::make_unique<TfwQueryViews>(connection, moduleId, nullptr, TfwQueryViewStyle::Query(), kLineReportKind);
    // Both functions keep the bare report pointer, so the report must still exist whenever either
    // is called.
    views->DesignWriter = [report] {
        TfwQueryLineReportStore store;
        store.BindStore(report, false);
        return store.WriteText();
    };
    views->DesignReader = [report](const QString &text) {
        TfwQueryLineReportStore store;
        // The lists are emptied before the text is read, so the view replaces the filters, order
        // and groups instead of adding to them.
        store.BindStore(report, true);
        store.ReadText(text);
    };
    return views;
}

} // namespace talvo::reports
