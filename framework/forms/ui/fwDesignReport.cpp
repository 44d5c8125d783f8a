/*
 * Switches the data-aware elements of a page-report layout between the caller's real data sets and
 * name-only placeholders owned by the form. Both bindings first store each element's data set
 * name, then detach and delete the old placeholders, and last look the new data set up by that
 * stored name. Entering design mode binds the real sets, while leaving it or writing the layout
 * binds placeholders. The report widget itself is either found among the form's children or
 * created empty.
 */
#include "framework/forms/ui/fwDesignReport.h"

#include <mutex>

#include "framework/forms/ui/fwDesignElements.h"
#include "platform/core/FormText.h"

namespace talvo {

namespace {

void registerPlaceholder()
{
    // Registration happens once per process, however many report holders are constructed.
    static std::once_flag once;
    std::call_once(once, [] {
        FormClassRegistry::registerClass<TfwDesignDataSet>();
        FormClassRegistry::registerClass<TfwDesignReport>();
    });
}

} // namespace

TfwDesignDataSet::TfwDesignDataSet(QObject *parent)
    : dataset::DataSet(parent)
{
}

void TfwDesignDataSet::internalOpen(bool fieldInfoOnly)
{
    // No columns and no rows: the placeholder only carries a name.
    Q_UNUSED(fieldInfoOnly);
}

TfwDesignReport::TfwDesignReport(const QString &ownerName, const QString &layoutText, QWidget *parent)
    : TfwDesignForm(ownerName, layoutText, parent)
{
    registerPlaceholder();
}

TfwDesignReport::~TfwDesignReport() = default;

// The list holds guarded pointers, so a data set the caller has destroyed since adding it is left
// out here. Order of adding is kept.
QList<dataset::DataSet *> TfwDesignReport::RealDataSets() const
{
    QList<dataset::DataSet *> out;
    for (const auto &ds : m_real)
        if (ds)
            out << ds;
    return out;
}

QList<dataset::DataSet *> TfwDesignReport::PlaceholderDataSets() const
{
    QList<dataset::DataSet *> out;
    for (QObject *child : children())
        if (auto *ds = qobject_cast<TfwDesignDataSet *>(child))
            out << ds;
    return out;
}

void TfwDesignReport::FindLayoutRoot()
{
    // Cleared before the search, so a failed search leaves no report from an earlier layout behind
    // the exception.
    m_report = nullptr;
    for (QObject *child : children()) {
        auto *w = qobject_cast<QWidget *>(child);
        if (w && formClassName(w->metaObject()) == QLatin1String("TfwQuickReport")
            && w->objectName().compare(QLatin1String("Report"), Qt::CaseInsensitive) == 0) {
            m_report = w;
            return;
        }
    }
    throw MessageError(QStringLiteral("Report Designer not found."));
}

void TfwDesignReport::NewReport()
{
    auto *report = qobject_cast<QWidget *>(FormClassRegistry::create(QStringLiteral("TfwQuickReport")));
    if (!report)
        return;
    report->setObjectName(QStringLiteral("Report"));
    // Setting a parent hides a widget in Qt, so show() has to come after it.
    report->setParent(this);
    report->show();
    m_report = report;
}

// Callers cast the returned objects to IfwReportDataElement again without a null check; the filter
// here is what makes that valid.
QList<QObject *> TfwDesignReport::elements() const
{
    QList<QObject *> out;
    for (QObject *o : LayoutObjects())
        if (dynamic_cast<IfwReportDataElement *>(o))
            out << o;
    return out;
}

// Must run before any element is detached, because the name is read from the element's present
// binding.
void TfwDesignReport::rememberNames()
{
    m_hasDataImage = false;
    for (QObject *o : elements()) {
        auto *element = dynamic_cast<IfwReportDataElement *>(o);
        element->RememberedDataSetName = element->ElementDataSetName();
        if (element->IsDataImage())
            m_hasDataImage = true;
    }
}

void TfwDesignReport::BindDataSets(bool keepComponents)
{
    Q_UNUSED(keepComponents); // the real data sets stay the caller's either way
    rememberNames();
    // PlaceholderDataSets returns its own list, so deleting a child inside the loop does not
    // disturb the iteration. Elements are detached first so that none keeps a pointer to a deleted
    // placeholder.
    for (dataset::DataSet *placeholder : PlaceholderDataSets()) {
        for (QObject *o : elements()) {
            auto *element = dynamic_cast<IfwReportDataElement *>(o);
            if (element->ElementDataSet() == placeholder)
                element->SetElementDataSet(nullptr);
        }
        delete placeholder;
    }
    const QList<dataset::DataSet *> real = RealDataSets();
    for (QObject *o : elements()) {
        auto *element = dynamic_cast<IfwReportDataElement *>(o);
        dataset::DataSet *match = nullptr;
        // There is no break, so the last matching set wins. A remembered "orders" matches a set
        // named "Orders"; an element with no remembered name, or no match, is set to null.
        for (dataset::DataSet *ds : real)
            if (!element->RememberedDataSetName.isEmpty()
                && ds->Name().compare(element->RememberedDataSetName, Qt::CaseInsensitive) == 0)
                match = ds;
        element->SetElementDataSet(match);
    }
    // Relays are installed only if a handler is set by now, so OnPrintText must be assigned before
    // binding. The relay reads the member at each call, so a handler replaced later is used and a
    // cleared one is skipped.
    if (OnPrintText) {
        for (QObject *o : LayoutObjects())
            if (auto *text = dynamic_cast<IfwReportTextElement *>(o))
                text->SetPrintTextRelay([this](QObject *sender, QString &value) {
                    if (OnPrintText)
                        OnPrintText(sender, value);
                });
    }
}

void TfwDesignReport::BindDesignDataSets()
{
    rememberNames();
    for (dataset::DataSet *placeholder : PlaceholderDataSets()) {
        for (QObject *o : elements()) {
            auto *element = dynamic_cast<IfwReportDataElement *>(o);
            if (element->ElementDataSet() == placeholder)
                element->SetElementDataSet(nullptr);
        }
        delete placeholder;
    }
    // One new placeholder is made per living real data set, parented to the form so that the next
    // binding finds and deletes it.
    QList<dataset::DataSet *> placeholders;
    for (dataset::DataSet *ds : RealDataSets()) {
        auto *placeholder = new TfwDesignDataSet(this);
        placeholder->setObjectName(ds->Name());
        placeholders << placeholder;
    }
    for (QObject *o : elements()) {
        auto *element = dynamic_cast<IfwReportDataElement *>(o);
        dataset::DataSet *match = nullptr;
        for (dataset::DataSet *ds : placeholders)
            if (!element->RememberedDataSetName.isEmpty()
                && ds->Name().compare(element->RememberedDataSetName, Qt::CaseInsensitive) == 0)
                match = ds;
        element->SetElementDataSet(match);
    }
}

void TfwDesignReport::WriteLayout()
{
    // The elements must point to placeholders before the base class writes. They stay so bound
    // afterwards, and BindDataSets has to be called to print from real data again.
    BindDesignDataSets();
    TfwDesignForm::WriteLayout();
}

void TfwDesignReport::DesignModeChanging(bool on)
{
    if (on)
        BindDataSets(false);
    else
        BindDesignDataSets();
}

} // namespace talvo
