/*
 * Turns a report definition (sources, filters, chosen columns, two group levels, order) into a
 * query and then into a configured line report engine, and keeps that definition as form text.
 * Execute drives the path: query columns are built from the definition, the query is opened, the
 * column lists are bound to its fields, then the engine is set up and run. QueryIndex joins the
 * two halves: it is a column's position in the maker's column list and becomes a field once the
 * query is open. Names that come from a stored view are checked against what the report offers and
 * drop out when unknown. The design functions at the end hold the column designer's rules.
 */
#include "reports/fwQueryReport.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <utility>

#include "framework/data/fwDBQuery.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwFilterParser.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/store/fwQueryViews.h"
#include "framework/util/fwUtilsDates.h"
#include "platform/core/FormatDateTime.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/DataSource.h"
#include "platform/dataset/core/Field.h"
#include "reports/ReportsServices.h"

namespace talvo::reports {

using dataset::Field;
using dataset::FieldType;

namespace {

// Calculated columns and engine names match without regard to case, so "Total" and "TOTAL" are the
// same column.
bool sameQrName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Left alignment and a value outside the enumeration both reach the last return. Without a default
// branch the compiler can still warn about a new enumerator.
TAlignment engineAlignment(TTextAlignment a)
{
    switch (a) {
    case TTextAlignment::taRightJustify:
        return TAlignment::taRightJustify;
    case TTextAlignment::taCenter:
        return TAlignment::taCenter;
    case TTextAlignment::taLeftJustify:
        break;
    }
    return TAlignment::taLeftJustify;
}

// Gives a newly chosen source column the alignment of its field as a starting value; stored
// settings may replace it afterwards.
TTextAlignment fromFieldAlignment(dataset::Alignment a)
{
    switch (a) {
    case dataset::Alignment::Right:
        return TTextAlignment::taRightJustify;
    case dataset::Alignment::Center:
        return TTextAlignment::taCenter;
    case dataset::Alignment::Left:
        break;
    }
    return TTextAlignment::taLeftJustify;
}

// Decides whether a column bound to a source field may be totalled (see IsNumeric). A type not
// listed here counts as not numeric.
bool numericFieldType(FieldType t)
{
    switch (t) {
    case FieldType::Smallint:
    case FieldType::Integer:
    case FieldType::Word:
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::BCD:
    case FieldType::Largeint:
        return true;
    default:
        return false;
    }
}

// The same list for expression columns, whose type is a FilterFieldType. Keep it in step with
// numericFieldType, or a value could be totalled as a field but not as an expression.
bool numericFilterType(FilterFieldType t)
{
    switch (t) {
    case FilterFieldType::SmallInt:
    case FilterFieldType::Integer:
    case FilterFieldType::Word:
    case FilterFieldType::Float:
    case FilterFieldType::Currency:
    case FilterFieldType::BCD:
    case FilterFieldType::LargeInt:
        return true;
    default:
        return false;
    }
}

// Narrower than numericFilterType: an Integer expression is numeric, yet it does not start out
// with a total in the designer.
bool totalledFilterType(FilterFieldType t)
{
    return t == FilterFieldType::Float || t == FilterFieldType::Currency || t == FilterFieldType::BCD;
}

bool dateFieldType(FieldType t)
{
    return t == FieldType::Date || t == FieldType::DateTime;
}

// "dddd, dd-mmmm-yyyy" of a typed date; the text as typed when it is no date.
QString summaryDate(const QString &text)
{
    try {
        const QDateTime d = ParseUserDate(text);
        // Parsing can fail in two ways, with an invalid date here or with an exception below, and
        // both give back the typed text.
        if (!d.isValid())
            return text;
        return FormatDateTime(QStringLiteral("dddd, dd-mmmm-yyyy"), d);
    } catch (...) {
        // An unreadable date prints as typed.
        return text;
    }
}

using ColItems = FormCollectionOf<TfwQueryColItem>;
using FilterItems = FormCollectionOf<TfwQueryFilterItem>;
using OrderItems = FormCollectionOf<TfwQueryOrderStoreItem>;

// Stores the table and field name alone. An expression's text, label and type are not written;
// they are found again by name in the report's expression columns.
void writeCols(const TfwQueryCols &cols, ColItems &out)
{
    out.clear();
    for (const auto &c : cols) {
        TfwQueryColItem *item = out.add();
        item->TableName = c->TableName;
        item->FieldName = c->FieldName;
    }
}

// Replaces the list instead of adding to it. Names are taken unchecked here; EnsureQueryColumn
// later drops those the report does not offer.
void readCols(const ColItems &in, TfwQueryCols &cols)
{
    cols.Clear();
    for (int i = 0; i < in.count(); ++i)
        cols.Add(in.item(i)->TableName, in.item(i)->FieldName);
}

void registerReportClasses()
{
    // A local static is initialised once, even with several threads, so each constructor can call
    // this function without registering the classes again.
    static const bool done = [] {
        FormClassRegistry::registerClass<TfwQueryLineReportStore>();
        FormClassRegistry::registerClass<TfwQueryReportCol>();
        FormClassRegistry::registerClass<TfwReportFont>();
        return true;
    }();
    (void)done;
}

} // namespace

// Carries over red, green and blue; the result is opaque.
QColor ToQColor(TColor color)
{
    return QColor(color.red(), color.green(), color.blue());
}

// Transparency is lost, and an invalid QColor reads as 0, 0, 0.
TColor FromQColor(const QColor &color)
{
    return TColor::fromRgb(color.red(), color.green(), color.blue());
}

// Without a status hook the text goes nowhere. Run passes an empty text to take its message away.
void ShowQueryReportStatus(const QString &text)
{
    if (const TfwQueryReportStatus status = ReportsServices::Get(&TReportsServices::queryReportStatus))
        status(text);
}

// ---- font

TfwReportFont::TfwReportFont(QObject *owner)
    : QObject(owner)
{
}

// A size of zero or less becomes 8 points, since QFont needs a positive size. A QFont has no
// colour, so Color has to travel separately.
QFont TfwReportFont::toQFont() const
{
    QFont f(Name, Size > 0 ? Size : 8);
    f.setBold(Style.testFlag(fsBold));
    f.setItalic(Style.testFlag(fsItalic));
    f.setUnderline(Style.testFlag(fsUnderline));
    f.setStrikeOut(Style.testFlag(fsStrikeOut));
    return f;
}

void TfwReportFont::setFromQFont(const QFont &font, const QColor &color)
{
    Name = font.family();
    // Qt answers -1 for a font whose size was set in pixels; the 8 keeps the stored size positive.
    Size = font.pointSize() > 0 ? font.pointSize() : 8;
    TFontStyles s;
    s.setFlag(fsBold, font.bold());
    s.setFlag(fsItalic, font.italic());
    s.setFlag(fsUnderline, font.underline());
    s.setFlag(fsStrikeOut, font.strikeOut());
    Style = s;
    Color = FromQColor(color);
}

// Copies values and leaves both objects in place, because the store and the report each keep their
// own font objects and hand the settings over in both directions.
void TfwReportFont::Assign(const TfwReportFont &other)
{
    Color = other.Color;
    Name = other.Name;
    Size = other.Size;
    Style = other.Style;
}

// ---- columns

TfwQueryReportColTitle::TfwQueryReportColTitle(TfwQueryReportCol *column)
    : QObject(column)
    , m_column(column)
{
}

// Depends on BindSourceFields: until the column is bound to its source field, the default is the
// plain field name and not the field's label.
QString TfwQueryReportColTitle::GetDefaultCaption() const
{
    if (m_column->SourceField)
        return m_column->SourceField->DisplayLabel();
    return m_column->FieldName;
}

// An empty stored caption means "use the default", so a title cannot be made blank by storing an
// empty text.
QString TfwQueryReportColTitle::GetCaption() const
{
    return m_caption.isEmpty() ? GetDefaultCaption() : m_caption;
}

// A source column given its default caption stores nothing and so keeps following the field's
// label. Columns without a source table store the text even when it equals the default.
void TfwQueryReportColTitle::SetCaption(const QString &caption)
{
    if (!m_column->SourceTable.isEmpty() && caption == GetDefaultCaption())
        m_caption.clear();
    else
        m_caption = caption;
}

TfwQueryReportCol::TfwQueryReportCol(QObject *owner)
    : QObject(owner)
    , m_title(new TfwQueryReportColTitle(this))
{
    registerReportClasses();
}

TfwQueryReportCol::~TfwQueryReportCol() = default;

// Copies the settings a stored view or the designer works with. Bindings, QueryIndex, Tag,
// OnCalcValue, ContentsType, FontColor and RedStyle stay as they are in the target, so a copy has
// to be bound again before use.
void TfwQueryReportCol::Assign(const TfwQueryReportCol &other)
{
    Alignment = other.Alignment;
    Format = other.Format;
    FieldName = other.FieldName;
    SourceTable = other.SourceTable;
    m_title->Alignment = other.m_title->Alignment;
    // Takes the stored caption and not the shown one; otherwise a title that follows its default
    // would be frozen at today's label.
    m_title->SetStoredCaption(other.m_title->StoredCaption());
    Color = other.Color;
    Total = other.Total;
    TotalOperation = other.TotalOperation;
    Width = other.Width;
}

// BindSourceFields sets at most one of the three pointers, so the order of the tests matters
// little after binding. Before it, or for a name the report does not know, the field name is the
// answer.
QString TfwQueryReportCol::GetDisplayName() const
{
    if (CalculatedColumn)
        return CalculatedColumn->Title()->GetCaption();
    if (SourceField)
        return SourceField->DisplayLabel();
    if (ExpressionColumn)
        return ExpressionColumn->DisplayLabel();
    return FieldName;
}

// A column without a source table is numeric before any type is looked at, which covers calculated
// columns and expressions without a table. With a table the bound field or expression decides, and
// an unbound column is not numeric.
bool TfwQueryReportCol::IsNumeric() const
{
    if (SourceTable.isEmpty())
        return true;
    if (SourceField)
        return numericFieldType(SourceField->DataType());
    if (ExpressionColumn)
        return numericFilterType(ExpressionColumn->DataType);
    return false;
}

TfwQueryReportColumns::TfwQueryReportColumns(TfwQueryLineReport *report)
    : FormCollection(report)
    , m_report(report)
{
}

std::unique_ptr<QObject> TfwQueryReportColumns::newItem() const
{
    auto col = std::make_unique<TfwQueryReportCol>();
    // newItem is const in the base class while the column keeps a pointer to a collection it may
    // change, hence the cast.
    col->m_collection = const_cast<TfwQueryReportColumns *>(this);
    return col;
}

// An empty sourceTable marks the column as calculated or as an expression without a table; the
// binding methods rely on that. The static cast holds because newItem makes nothing but
// TfwQueryReportCol objects.
TfwQueryReportCol *TfwQueryReportColumns::Add(const QString &fieldName, const QString &sourceTable)
{
    auto *col = static_cast<TfwQueryReportCol *>(addItem());
    col->FieldName = fieldName;
    col->SourceTable = sourceTable;
    return col;
}

// Searches the report's calculated columns and not this collection, so it gives the same answer
// from the design, fixed or calculated collection. The first match wins; without a report, as in
// the store's own collection, the result is null.
TfwQueryReportCol *TfwQueryReportColumns::FindCalculated(const QString &fieldName) const
{
    if (!m_report)
        return nullptr;
    TfwQueryReportColumns *calc = m_report->CalculatedColumns();
    for (int i = 0; i < calc->Count(); ++i)
        if (sameQrName(calc->GetItem(i)->FieldName, fieldName))
            return calc->GetItem(i);
    return nullptr;
}

TfwQueryCol *TfwQueryReportColumns::FindExpression(const QString &tableName, const QString &fieldName) const
{
    if (!m_report)
        return nullptr;
    return m_report->ExpressionColumns()->Find(tableName, fieldName);
}

// Clears the three bindings and sets one at most. With a table, the source field comes before an
// expression of that name; without one, a calculated column comes before an expression. When
// nothing matches all three stay null, and ConfigureLineReport leaves the design column out.
void TfwQueryReportColumns::BindSourceFields()
{
    for (int i = 0; i < Count(); ++i) {
        TfwQueryReportCol *c = GetItem(i);
        c->SourceField = nullptr;
        c->CalculatedColumn = nullptr;
        c->ExpressionColumn = nullptr;
        if (!c->SourceTable.isEmpty()) {
            c->SourceField = m_report ? m_report->FindSourceField(c->SourceTable, c->FieldName) : nullptr;
            if (!c->SourceField)
                c->ExpressionColumn = FindExpression(c->SourceTable, c->FieldName);
        } else {
            c->CalculatedColumn = FindCalculated(c->FieldName);
            if (!c->CalculatedColumn)
                c->ExpressionColumn = FindExpression(QString(), c->FieldName);
        }
    }
}

// Call it with the query open. A negative QueryIndex means the column has no place in the query,
// and its QueryField stays null.
void TfwQueryReportColumns::BindQueryFields()
{
    dataset::DataSet *query = m_report ? m_report->Maker()->QueryData() : nullptr;
    for (int i = 0; i < Count(); ++i) {
        TfwQueryReportCol *c = GetItem(i);
        c->QueryField = nullptr;
        if (c->QueryIndex < 0)
            continue;
        // A column that was given a place must find a field there. With five fields the valid
        // indexes are 0 to 4, so index 5 stops the run here instead of showing another column's
        // data.
        if (!query || !query->Active() || c->QueryIndex >= query->Fields().size())
            throw MessageError(formClassName(m_report ? m_report->metaObject() : metaObject())
                + QStringLiteral(": Error Maping Query Fields"));
        // The index was counted in the maker's column list, so the statement has to return its
        // columns in that same order.
        c->QueryField = query->Fields().at(c->QueryIndex);
    }
}

void TfwQueryReportColumns::ResetQueryIndexes()
{
    for (int i = 0; i < Count(); ++i)
        GetItem(i)->QueryIndex = -1;
}

// ---- view store

struct TfwQueryLineReportStore::Parts {
    // Stands in for the report's design columns while no report is bound; having no report, its
    // lookups return null.
    TfwQueryReportColumns ownColumns {nullptr};
    FilterItems filters;
    ColItems groupBy, groupByShow, groupBy2, groupByShow2;
    OrderItems order;
};

TfwQueryLineReportStore::TfwQueryLineReportStore(QObject *owner)
    : QObject(owner)
    , m_parts(std::make_unique<Parts>())
    , m_font(new TfwReportFont(this))
    , m_fontTitleCols(new TfwReportFont(this))
{
    registerReportClasses();
    // Column titles start out bold, as in the report's constructor; a text read later may change
    // that.
    m_fontTitleCols->Style = TfwReportFont::fsBold;
}

TfwQueryLineReportStore::~TfwQueryLineReportStore() = default;

// With a report bound, the form text is read into and written from the report's own columns. That
// is why WriteText and ReadText copy filters, groups and order but not columns.
FormCollection *TfwQueryLineReportStore::DesignColumns() const
{
    return m_report ? static_cast<FormCollection *>(m_report->DesignColumns()) : &m_parts->ownColumns;
}

// This and the following getters hand out the store's own parts, which are in step with the report
// only after WriteText has filled them or ReadText has read them.
FormCollection *TfwQueryLineReportStore::Filters() const
{
    return &m_parts->filters;
}
FormCollection *TfwQueryLineReportStore::GroupBy() const
{
    return &m_parts->groupBy;
}
FormCollection *TfwQueryLineReportStore::GroupByShow() const
{
    return &m_parts->groupByShow;
}
FormCollection *TfwQueryLineReportStore::GroupBy2() const
{
    return &m_parts->groupBy2;
}
FormCollection *TfwQueryLineReportStore::GroupByShow2() const
{
    return &m_parts->groupByShow2;
}
FormCollection *TfwQueryLineReportStore::Order() const
{
    return &m_parts->order;
}

// The report must not be null. Its plain settings are copied first because ReadText hands all of
// them back without resetting them, so a setting the text does not name can keep the report's
// value. With clear, the report's filters, order and groups are emptied; its design columns are
// not touched.
void TfwQueryLineReportStore::BindStore(TfwQueryLineReport *report, bool clear)
{
    m_report = report;
    GroupByForceNewPage = report->GroupByForceNewPage;
    GroupByForceNewPage2 = report->GroupByForceNewPage2;
    Orientation = report->Orientation;
    Oblong = report->Oblong;
    OblongColor = report->OblongColor;
    MarginLeft = report->MarginLeft;
    ShowFilters = report->ShowFilters;
    if (clear) {
        report->Filters()->Clear();
        report->GetOrder().Clear();
        report->GroupBy()->Clear();
        report->GroupByShow()->Clear();
        report->GroupBy2()->Clear();
        report->GroupByShow2()->Clear();
    }
}

// Fonts, titles, filters, groups and order are fetched from the report at this moment.
// Orientation, oblong, margin, page breaks and ShowFilters are written as the store holds them
// since BindStore or the last ReadText. Without a report the store writes just its own content.
QString TfwQueryLineReportStore::WriteText()
{
    if (!m_report)
        return writeFormText(this);
    TfwQueryLineReport *r = m_report;
    m_font->Assign(*r->DesignFont());
    m_fontTitleCols->Assign(*r->DesignFontTitleCols());
    DesignTitle = r->DesignTitle;
    // Each part is emptied before it is filled, so writing twice does not double the entries.
    m_parts->filters.clear();
    for (const auto &f : *r->Filters()) {
        TfwQueryFilterItem *item = m_parts->filters.add();
        item->Expression = f->Expression;
        item->FieldName = f->FieldName;
        item->TableName = f->TableName;
    }
    writeCols(*r->GroupBy(), m_parts->groupBy);
    writeCols(*r->GroupByShow(), m_parts->groupByShow);
    writeCols(*r->GroupBy2(), m_parts->groupBy2);
    writeCols(*r->GroupByShow2(), m_parts->groupByShow2);
    m_parts->order.clear();
    for (const auto &o : r->GetOrder()) {
        TfwQueryOrderStoreItem *item = m_parts->order.add();
        item->TableName = o->TableName;
        item->FieldName = o->FieldName;
        item->Descendent = o->Descendent;
    }
    return writeFormText(this);
}

// The lists are emptied first so that one absent from the text ends up empty and does not keep
// entries from an earlier read. Without a report the result stays in the store; with one, its
// fonts, titles, lists and plain settings are replaced.
void TfwQueryLineReportStore::ReadText(const QString &text)
{
    m_parts->filters.clear();
    m_parts->groupBy.clear();
    m_parts->groupByShow.clear();
    m_parts->groupBy2.clear();
    m_parts->groupByShow2.clear();
    m_parts->order.clear();
    DesignTitle.clear();
    readFormText(text, this);
    TfwQueryLineReport *r = m_report;
    if (!r)
        return;
    r->DesignFont()->Assign(*m_font);
    r->DesignFontTitleCols()->Assign(*m_fontTitleCols);
    r->DesignTitle = DesignTitle;
    r->Filters()->Clear();
    for (int i = 0; i < m_parts->filters.count(); ++i) {
        const TfwQueryFilterItem *item = m_parts->filters.item(i);
        // The names are not checked here; DoBuildQueryColumns passes over filters the report does
        // not offer.
        r->Filters()->Add(item->TableName, item->FieldName)->Expression = item->Expression;
    }
    readCols(m_parts->groupBy, *r->GroupBy());
    readCols(m_parts->groupByShow, *r->GroupByShow());
    readCols(m_parts->groupBy2, *r->GroupBy2());
    readCols(m_parts->groupByShow2, *r->GroupByShow2());
    r->GetOrder().Clear();
    for (int i = 0; i < m_parts->order.count(); ++i) {
        const TfwQueryOrderStoreItem *item = m_parts->order.item(i);
        r->GetOrder().Add(item->TableName, item->FieldName, item->Descendent);
    }
    r->Orientation = Orientation;
    r->Oblong = Oblong;
    r->OblongColor = OblongColor;
    r->GroupByForceNewPage = GroupByForceNewPage;
    r->GroupByForceNewPage2 = GroupByForceNewPage2;
    r->MarginLeft = MarginLeft;
    r->ShowFilters = ShowFilters;
}

// ---- report

TfwQueryLineReport::TfwQueryLineReport(QObject *owner)
    : QObject(owner)
    , m_maker(new TfwQueryMaker(0, this))
    , m_dataSource(new dataset::DataSource(this))
    , m_options(std::make_unique<TfwInputFields>())
    , m_filters(std::make_unique<TfwQueryFilters>())
    , m_calculated(new TfwQueryReportColumns(this))
    , m_expressionColumns(std::make_unique<TfwQueryCols>())
    , m_selectColumns(std::make_unique<TfwQueryCols>())
    , m_designColumns(new TfwQueryReportColumns(this))
    , m_fixedColumns(new TfwQueryReportColumns(this))
    , m_drillDownColumns(std::make_unique<TfwQueryCols>())
    , m_groupBy(std::make_unique<TfwQueryCols>())
    , m_groupByShow(std::make_unique<TfwQueryCols>())
    , m_groupBy2(std::make_unique<TfwQueryCols>())
    , m_groupByShow2(std::make_unique<TfwQueryCols>())
    , m_designFont(new TfwReportFont(this))
    , m_designFontTitleCols(new TfwReportFont(this))
{
    registerReportClasses();
    // The records are read forward and without editing, so nothing in a run may count on stepping
    // back. A refresh from the viewer runs the query again.
    m_maker->SetForwardOnly(true);
    m_maker->SetReadOnly(true);
    m_dataSource->setDataSet(m_maker->QueryData());
    m_designFontTitleCols->Style = TfwReportFont::fsBold;
}

// The engine is a child of the report and would otherwise be destroyed by the QObject base, after
// the report's members. Its callbacks use those members, so it goes first; deleting null does
// nothing.
TfwQueryLineReport::~TfwQueryLineReport()
{
    delete m_lineReport;
}

int TfwQueryLineReport::Company() const
{
    return m_maker->CompanyNumber;
}

TfwQuerySources &TfwQueryLineReport::GetSources() const
{
    return m_maker->Sources();
}

TfwQueryOrder &TfwQueryLineReport::GetOrder() const
{
    return m_maker->Order();
}

TfwQueryCols &TfwQueryLineReport::GetKeyCols() const
{
    return m_maker->KeyCols();
}

// A QFont carries no colour, so the current one is passed back in to survive the change.
void TfwQueryLineReport::SetFont(const QFont &font)
{
    m_designFont->setFromQFont(font, ToQColor(m_designFont->Color));
}

void TfwQueryLineReport::SetFontTitleCols(const QFont &font)
{
    m_designFontTitleCols->setFromQFont(font, ToQColor(m_designFontTitleCols->Color));
}

// Has an effect only while an engine exists. ConfigureLineReport makes a new one for each run, so
// the value has to be set after it and before the engine executes, as DoAfterConfigure can do.
void TfwQueryLineReport::SetTotalsOnly(bool value)
{
    if (m_lineReport)
        m_lineReport->TotalsOnly = value;
}

void TfwQueryLineReport::Run()
{
    // The destructor clears the status text on every way out of Run, an exception from Execute
    // included.
    struct StatusGuard {
        StatusGuard() { ShowQueryReportStatus(QStringLiteral("Procesando SQL...")); }
        ~StatusGuard() { ShowQueryReportStatus(QString()); }
    } status;
    TfwHourglass hourglass;
    Execute();
}

// Table names are compared exactly. When a matching source lacks the field the search goes on, so
// a table present in two sources is looked up in both. An empty table or field name finds nothing,
// as does a source without a data set.
Field *TfwQueryLineReport::FindSourceField(const QString &tableName, const QString &fieldName) const
{
    if (tableName.isEmpty() || fieldName.isEmpty())
        return nullptr;
    for (const auto &s : m_maker->Sources()) {
        if (s->DataComponent->TableName() != tableName || !s->DataComponent->DataSet())
            continue;
        if (Field *f = s->DataComponent->DataSet()->FindField(fieldName))
            return f;
    }
    return nullptr;
}

// Expressions are asked first because they may have no table name, while a source field is found
// only together with its table.
bool TfwQueryLineReport::IsKnownTableField(const QString &tableName, const QString &fieldName) const
{
    if (fieldName.isEmpty())
        return false;
    if (m_expressionColumns->Find(tableName, fieldName))
        return true;
    return FindSourceField(tableName, fieldName) != nullptr;
}

// The base keeps every record. A subclass sets reject to leave one out, and is asked only when
// UseFilterRecord is on.
void TfwQueryLineReport::FilterRecord(const QVariant &, bool &reject)
{
    reject = false;
}

// Adds what is absent at the end of the maker's list and leaves present columns where they are, so
// a QueryIndex worked out earlier stays right. An unknown name adds nothing.
void TfwQueryLineReport::EnsureQueryColumn(const TfwQueryCol &column)
{
    TfwQueryCols &cols = m_maker->Cols();
    if (!column.TableName.isEmpty()) {
        // Stored names reach the statement only when the report offers them.
        if (cols.Find(column.TableName, column.FieldName))
            return;
        if (FindSourceField(column.TableName, column.FieldName)) {
            cols.Add(column.TableName, column.FieldName);
        } else if (TfwQueryCol *e = m_expressionColumns->Find(column.TableName, column.FieldName)) {
            cols.AddExpression(e->FieldName, e->Expression(), e->StoredLabel(), e->DataType, e->DisplayFormat);
        }
        return;
    }
    // A calculated name needs no query column of its own. Should its value come from the query,
    // another list has to select it.
    if (cols.Find(QString(), column.FieldName) || m_calculated->FindCalculated(column.FieldName))
        return;
    if (TfwQueryCol *e = m_expressionColumns->Find(QString(), column.FieldName))
        cols.AddExpression(e->FieldName, e->Expression(), e->StoredLabel(), e->DataType, e->DisplayFormat);
}

// Rebuilds the maker's filters and columns from the report's definition. The order matters:
// selected columns first, then design columns with their QueryIndex, then group and drill-down
// columns behind them, where they move no index.
void TfwQueryLineReport::DoBuildQueryColumns()
{
    TfwQueryMaker *maker = m_maker;
    // The lists are emptied so that a second run does not add to the first. The order is left
    // alone because the maker's order is the report's own, the one GetOrder returns.
    maker->Group().Clear();
    maker->Joins().Clear();
    maker->Cols().Clear();
    maker->Filters().Clear();
    for (const auto &f : *m_filters) {
        // A stored filter on a name the report does not offer writes nothing.
        TfwQueryCol *expression = m_expressionColumns->Find(f->TableName, f->FieldName);
        if (!expression && !FindSourceField(f->TableName, f->FieldName))
            continue;
        TfwQueryFilter *copy = maker->Filters().Add(f->TableName, f->FieldName);
        copy->Expression = f->Expression;
        // Null for a source field; for an expression it points to the column owned by the report.
        copy->Column = expression;
    }
    // These take the first places. With three selected columns at 0, 1 and 2, the first design
    // column that is not among them gets index 3.
    for (const auto &c : *m_selectColumns) {
        if (c->ColType() == qcExpression)
            maker->Cols().AddExpression(c->FieldName, c->Expression(), c->StoredLabel(), c->DataType, c->DisplayFormat);
        else
            maker->Cols().Add(c->TableName, c->FieldName);
    }
    // The old indexes point into the list just cleared. Some branches below set no index, so a
    // leftover value would later bind the column to a wrong field.
    m_designColumns->ResetQueryIndexes();
    for (int i = 0; i < m_designColumns->Count(); ++i) {
        TfwQueryReportCol *c = m_designColumns->GetItem(i);
        // Finds the position by the object itself and not by name, and answers -1 when it is not
        // in the list.
        auto indexOf = [maker](const TfwQueryCol *col) {
            int n = 0;
            for (const auto &m : maker->Cols()) {
                if (m.get() == col)
                    return n;
                ++n;
            }
            return -1;
        };
        if (!c->SourceTable.isEmpty()) {
            TfwQueryCol probe;
            probe.TableName = c->SourceTable;
            probe.FieldName = c->FieldName;
            EnsureQueryColumn(probe);
            TfwQueryCol *found = maker->Cols().Find(c->SourceTable, c->FieldName);
            // AddExpression takes no table name, so an expression that belongs to a table may
            // stand in the list under an empty one and is looked for there too.
            if (!found && m_expressionColumns->Find(c->SourceTable, c->FieldName))
                found = maker->Cols().Find(QString(), c->FieldName);
            c->QueryIndex = found ? indexOf(found) : -1;
            continue;
        }
        // A calculated column wins over an expression of the same name, as in BindSourceFields. A
        // name that is neither keeps index -1.
        TfwQueryReportCol *calc = m_calculated->FindCalculated(c->FieldName);
        if (!calc) {
            if (TfwQueryCol *e = m_expressionColumns->Find(QString(), c->FieldName)) {
                TfwQueryCol *existing = maker->Cols().Find(QString(), e->FieldName);
                if (!existing)
                    existing = maker->Cols().AddExpression(
                        e->FieldName, e->Expression(), e->StoredLabel(), e->DataType, e->DisplayFormat);
                c->QueryIndex = indexOf(existing);
            }
        } else if (calc->QueryBacked) {
            // The calculated value is delivered by a query column of the same name without a
            // table, which the selected columns have to supply. If it is not there the index stays
            // -1 and the column is set up by its ContentsType. Calculated columns that are not
            // QueryBacked keep -1 too.
            TfwQueryCol *backing = maker->Cols().Find(QString(), c->FieldName);
            c->QueryIndex = backing ? indexOf(backing) : -1;
        }
    }
    // Grouping and drill-down work on fields of the query, so their columns must be selected even
    // when the view does not show them.
    for (TfwQueryCols *list :
        {m_groupBy.get(), m_groupByShow.get(), m_groupBy2.get(), m_groupByShow2.get(), m_drillDownColumns.get()})
        for (const auto &c : *list)
            EnsureQueryColumn(*c);
}

// Needs the maker's columns complete, hence its place after DoBuildQueryColumns. A table field has
// to exist in a source but need not be selected; a name without a table must be a selected column
// or an expression.
void TfwQueryLineReport::dropUnknownOrder()
{
    TfwQueryOrder &order = m_maker->Order();
    // Runs backwards because deleting an entry moves the later ones down: with entries 0 to 3,
    // removing 2 leaves 0 and 1, still to be checked, in place.
    for (int i = order.Count() - 1; i >= 0; --i) {
        const TfwQueryOrderItem *o = order.GetItem(i);
        bool known = false;
        if (!o->TableName.isEmpty()) {
            known = FindSourceField(o->TableName, o->FieldName) != nullptr;
        } else if (m_maker->Cols().Find(QString(), o->FieldName)) {
            known = true;
        } else if (TfwQueryCol *e = m_expressionColumns->Find(QString(), o->FieldName)) {
            // Sorting by an expression the view does not show selects it too.
            EnsureQueryColumn(*e);
            known = true;
        }
        if (!known)
            order.Delete(i);
    }
}

void TfwQueryLineReport::bindToQuery(TfwQueryCols &cols)
{
    cols.BindToQuery(*m_maker);
}

// Runs the report once. With FeedFromEvents the query part is skipped and the engine asks for its
// data through events. The hooks stand at fixed points: DoSetupQuery can change the maker before
// it is prepared, DoAfterQuery sees the bound columns, and DoAfterConfigure can still adjust the
// engine.
void TfwQueryLineReport::Execute()
{
    Preview = nullptr;
    TfwHourglass hourglass;
    // A query left open by an earlier run, such as one with lroOwner, is closed before its
    // definition is rebuilt.
    m_maker->Close();
    if (!FeedFromEvents) {
        DoPrepareColumns();
        DoBuildQueryColumns();
        // The stored order is checked before the subclass adds its own.
        dropUnknownOrder();
        DoSetupQuery(m_maker);
        m_maker->Prepare();
        m_maker->Open();
        DoAfterOpenQuery(m_maker);
        // Fields exist only once the query is open, and the lists must be bound before
        // ConfigureLineReport reads the group and drill-down field names from them.
        for (TfwQueryCols *list : {m_selectColumns.get(), m_drillDownColumns.get(), m_groupBy.get(),
                 m_groupByShow.get(), m_groupBy2.get(), m_groupByShow2.get()})
            bindToQuery(*list);
        DoAfterQuery();
    }
    // The caller reads the data itself: no engine is made and the query stays open.
    if (Output == TfwLineReportOutput::lroOwner)
        return;
    DoBeforeConfigure();
    ConfigureLineReport();
    DoAfterConfigure();
    // Printer questions and the viewer wait for the user, so the busy cursor ends before them.
    hourglass.restore();
    // When the user refuses, nothing is generated and handleAfterGenerate does not run, so the
    // engine and the query are cleaned up here.
    if (Output == TfwLineReportOutput::lroPrinter && OnAskPrinter && !OnAskPrinter(*m_lineReport)) {
        delete m_lineReport;
        m_lineReport = nullptr;
        m_maker->Close();
        return;
    }
    // handleAfterGenerate sets m_lineReport to null during this call, so nothing may use the
    // pointer after it.
    m_lineReport->Execute();
}

// Table and field are joined so that equal field names of two tables stay apart: ORDERS with TOTAL
// gives "ORDERS_TOTAL". Without a table it is the plain field name.
QString TfwQueryLineReport::EngineColumnName(const TfwQueryReportCol &column) const
{
    if (!column.SourceTable.isEmpty())
        return column.SourceTable + u'_' + column.FieldName;
    return column.FieldName;
}

// The way back from an engine name to the design column. A column without a table answers with or
// without a leading underscore, so SUM is found by "SUM" and by "_SUM". Case does not matter, the
// first match wins, and fixed columns are not searched.
TfwQueryReportCol *TfwQueryLineReport::FindDesignColumnByEngineName(const QString &name) const
{
    for (int i = 0; i < m_designColumns->Count(); ++i) {
        TfwQueryReportCol *c = m_designColumns->GetItem(i);
        QString own;
        if (!c->SourceTable.isEmpty())
            own = c->SourceTable + u'_' + c->FieldName;
        else
            own = c->FieldName.startsWith(u'_') ? c->FieldName : u'_' + c->FieldName;
        if (sameQrName(own, name) || (c->SourceTable.isEmpty() && sameQrName(c->FieldName, name)))
            return c;
    }
    return nullptr;
}

int TfwQueryLineReport::DefaultColumnWidth(const TfwQueryReportCol &column, const QFont &font) const
{
    const Field *f = column.QueryField ? column.QueryField.data() : column.SourceField.data();
    // Fonts are measured only where there is a GUI application; a program
    // running reports under a plain core application gets the fixed width.
    if (!f || !qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return 76;
    try {
        // Width is characters times the width of a zero, plus 4. Ten characters at 7 each give 74;
        // a BCD field of 20 characters is held to 12 and gives 88.
        int chars = f->DisplayWidth();
        if (f->DataType() == FieldType::BCD)
            chars = qMin(chars, 12);
        const QFontMetrics metrics(font);
        return chars * metrics.horizontalAdvance(QLatin1Char('0')) + 4;
    } catch (...) {
        // Measuring never stops a run.
        return 76;
    }
}

// Works only while the engine is showing its viewer. Engine columns without a design column, such
// as the fixed ones, are passed over, and the change event fires even if every width is the same.
void TfwQueryLineReport::CopyViewerWidths()
{
    if (!m_lineReport || !m_lineReport->Viewing())
        return;
    for (int i = 0; i < m_lineReport->ColumnsCount(); ++i) {
        TLineReportCol &e = m_lineReport->Columns(i);
        if (TfwQueryReportCol *c = FindDesignColumnByEngineName(e.Name))
            c->Width = e.Width();
    }
    if (OnDesignColumnsChanged)
        OnDesignColumnsChanged(*this);
}

// Lists filters on source fields, since type and label come from the field; filters on expressions
// and empty ones are left out. Two entries read "A: 1; B: 2".
QString TfwQueryLineReport::FilterSummary()
{
    QStringList items;
    for (const auto &f : *m_filters) {
        if (f->Expression.isEmpty())
            continue;
        const Field *field = FindSourceField(f->TableName, f->FieldName);
        if (!field)
            continue;
        if (dateFieldType(field->DataType())) {
            QString value = ResolvePeriodName(f->Expression);
            // A range such as 01/01..31/01 is not a single date and stays as ResolvePeriodName
            // gives it; a single date is spelled out.
            if (!value.contains(QStringLiteral("..")))
                value = summaryDate(value);
            items << field->DisplayLabel() + QStringLiteral(": ") + value;
        } else {
            items << field->DisplayName() + QStringLiteral(": ") + f->Expression;
        }
    }
    return items.join(QStringLiteral("; "));
}

// Lists only options that are shown in the summary and hold a value. Inside the switch, continue
// goes to the next option, so nothing is added for the one at hand.
QString TfwQueryLineReport::OptionSummary() const
{
    QStringList items;
    for (int i = 0; i < m_options->Count(); ++i) {
        TfwInputField *o = m_options->GetItem(i);
        const QString text = o->GetAsString();
        if (!o->ShowInSummary() || text.isEmpty())
            continue;
        QString value;
        switch (o->GetValueType()) {
        case TfwInputField::vtDate:
            value = summaryDate(ResolvePeriodName(text));
            break;
        case TfwInputField::vtBoolean:
            // A yes/no option prints its caption alone when it is on, and nothing when it is off.
            if (text == QStringLiteral("0") || !o->GetValue().toBool())
                continue;
            items << o->Caption();
            continue;
        // The value is an index into the option's items: with "All" and "Open", 1 prints "Open".
        // An index out of range or an empty item leaves the option out.
        case TfwInputField::vtList: {
            bool ok = false;
            const int index = o->GetValue().toInt(&ok);
            if (!ok || !o->HasItems() || index < 0 || index >= o->GetItems().size()
                || o->GetItems().at(index).isEmpty())
                continue;
            value = o->GetItems().at(index);
            break;
        }
        case TfwInputField::vtInteger:
        case TfwInputField::vtFloat:
        case TfwInputField::vtCurrency:
            // Zero counts as not filled in.
            if (o->GetValue().toDouble() == 0)
                continue;
            value = text;
            break;
        default:
            value = text;
        }
        items << o->Caption() + QStringLiteral(": ") + value;
    }
    return items.join(QStringLiteral("; "));
}

QString TfwQueryLineReport::boundFieldNames(const TfwQueryCols &cols) const
{
    return cols.KeyFieldNames();
}

// Fills the names joined by semicolons and the per-field details in the same order. The columns
// must be bound to the query; an unbound one is skipped in both.
void TfwQueryLineReport::addGroupShowFields(TLineReportBand &band, const TfwQueryCols &show) const
{
    QStringList names;
    for (const auto &c : show) {
        Field *f = c->Field();
        if (!f)
            continue;
        names << f->FieldName();
        TLineBandGroupByField g;
        g.FieldName = f->FieldName();
        // The enumeration texts come from the source field's display format and not from the query
        // field. With them the band has a text list for the stored number.
        const Field *source = FindSourceField(c->TableName, c->FieldName);
        if (source && source->IsNumeric() && IsEnumField(source)) {
            EnumTextToStrings(source->DisplayFormat(), g.EnumList);
            g.HasEnumList = true;
        }
        band.GroupByFields.push_back(g);
    }
    band.GroupByShow = names.join(u';');
}

// Builds a fresh engine for the current settings. Fonts are set before the columns, because
// default widths are measured with them, and columns before the bands, because the number of
// totalled columns decides whether summary bands exist.
void TfwQueryLineReport::ConfigureLineReport()
{
    delete m_lineReport;
    m_lineReport = new TLineReport(this);
    TLineReport &r = *m_lineReport;
    // The callbacks hold a plain pointer to the report, which is good for as long as the engine
    // lives, as the engine is its child and is destroyed with it at the latest.
    r.OnDrillDown = [this](TCustomLineReport &, TLineReportCol *col, TLineReportBand *band, const QVariant &key) {
        DoDrillDown(col, band, key);
    };
    r.OnColumnWidthsChanged = [this](TCustomLineReport &) { DoColumnWidthsChanged(); };
    // The cast holds because the engine was created above as a TLineReport.
    r.BeforeGenerate = [this](TCustomLineReport &engine) { DoBeforeGenerate(static_cast<TLineReport *>(&engine)); };
    r.AfterGenerateEvent = [this](TCustomLineReport &) { handleAfterGenerate(); };
    r.OnShowViewer = [this](TCustomLineReport &) { showPreview(); };
    r.OnAccumulateTotals = [this](TCustomLineReport &) { AccumulateTotals(); };
    r.OnResetTotals = [this](TCustomLineReport &, TLineSummaryLevel level) { ResetTotals(level); };
    r.OnRefreshRequest = [this](TCustomLineReport &) { refreshFromViewer(); };
    // Position kept from the previous viewer, so that a refreshed report can open at the same
    // record.
    r.ViewerRecNo = ViewerRecNo;
    r.ViewerRowOffset = ViewerRowOffset;
    if (FeedFromEvents) {
        r.OnDataQueryEnd = [this](TCustomLineReport &, bool &end) { QueryEndData(end); };
        r.OnDataGoNext = [this](TCustomLineReport &) { DataGoNext(); };
    } else {
        r.SetDataSource(m_dataSource);
    }
    // The engine's own question is off because Execute asks through OnAskPrinter.
    r.AskPrinter = false;
    if (UseFilterRecord) {
        // FilterRecord speaks of rejecting and the engine of accepting, so the answer is turned
        // round. The key values tell it which record is current.
        r.OnDataFilter = [this](TCustomLineReport &, bool &accept) {
            bool reject = false;
            FilterRecord(GetKeyCols().FieldValues(), reject);
            accept = !reject;
        };
    }

    switch (Output) {
    case TfwLineReportOutput::lroScreen:
        r.SetOutput(TLineReportOutput::roScreen);
        break;
    case TfwLineReportOutput::lroPrinter:
        r.SetOutput(TLineReportOutput::roPrinter);
        break;
    case TfwLineReportOutput::lroPDF:
        r.SetOutput(TLineReportOutput::roPDF);
        break;
    case TfwLineReportOutput::lroTextFile:
        // A ".txt" choice of the export dialog: the tab-delimited text file.
        r.SetOutput(TLineReportOutput::roExport);
        r.ExportFileSettings().Delimiter = QChar(9);
        break;
    default:
        // Outputs not named above become a spreadsheet. lroOwner does not come this far, as
        // Execute has returned before.
        r.SetOutput(TLineReportOutput::roXLS);
    }
    r.ExportFileSettings().AskFileName = false;
    r.ExportFileSettings().SetFileName(ExportFileName);

    r.SetFont(m_designFont->toQFont());
    r.SetFontTitleCols(m_designFontTitleCols->toQFont());
    // Other values leave the engine's orientation as it is.
    if (Orientation == TfwPrinterOrientation::lpoLandscape)
        r.PrinterSettings().Orientation = TPrinterOrientation::poLandscape;
    else if (Orientation == TfwPrinterOrientation::lpoPortrait)
        r.PrinterSettings().Orientation = TPrinterOrientation::poPortrait;
    r.Oblong = Oblong;
    r.OblongColor = ToQColor(OblongColor);
    r.PrinterSettings().MarginLeft = MarginLeft;

    // The company and user lines and the filter summary belong to paper and PDF; screen, text file
    // and spreadsheet get only the design titles.
    const bool printed = Output == TfwLineReportOutput::lroPrinter || Output == TfwLineReportOutput::lroPDF;
    if (printed) {
        TLineReportTitle &company = r.AddTitle();
        company.Caption = QString::number(Company()) + QStringLiteral(" - ") + CompanyName;
        company.PrintDate = true;
        company.PrintPageNumber = true;
        TLineReportTitle &user = r.AddTitle();
        user.Alignment = TAlignment::taRightJustify;
        // With ShowUser off the title line is still added, with an empty caption.
        user.Caption = ShowUser ? CurrentUserName() + QStringLiteral("   ") : QString();
    }
    r.ReportTitle = QStringLiteral("TALVO");
    for (int i = 0; i < DesignTitle.size(); ++i) {
        TLineReportTitle &t = r.AddTitle();
        t.Caption = DesignTitle.at(i);
        t.Alignment = TAlignment::taLeftJustify;
        QFont f = m_designFontTitleCols->toQFont();
        // Only the first line is bold, and it also becomes part of the report's title.
        f.setBold(i == 0);
        t.SetFont(f);
        if (i == 0)
            r.ReportTitle += QStringLiteral(" - ") + DesignTitle.at(i);
    }
    if (ShowFilters && printed) {
        for (const QString &summary : {FilterSummary(), OptionSummary()}) {
            if (summary.isEmpty())
                continue;
            TLineReportTitle &t = r.AddTitle();
            t.Caption = summary;
            t.Alignment = TAlignment::taLeftJustify;
        }
    }

    r.DrillDownSettings.Fields = boundFieldNames(*m_drillDownColumns);
    // Without drill-down columns there is no key to pass on, so drilling down is switched off.
    r.DrillDownSettings.Enabled = !r.DrillDownSettings.Fields.isEmpty();

    // Counts the totalled design and fixed columns; while it is zero no summary band is made
    // below.
    int totals = 0;
    // The loop depends on both bindings: the source side gives label, type and format, the query
    // side the field that holds the data.
    m_designColumns->BindSourceFields();
    m_designColumns->BindQueryFields();
    for (int i = 0; i < m_designColumns->Count(); ++i) {
        TfwQueryReportCol *c = m_designColumns->GetItem(i);
        // Looked up only without a table, so a source field is not mixed up with a calculated
        // column of the same name.
        TfwQueryReportCol *calc = c->SourceTable.isEmpty() ? m_calculated->FindCalculated(c->FieldName) : nullptr;
        // A stored name the report does not offer stays out of the listing.
        if (!c->SourceField && !c->ExpressionColumn && !calc)
            continue;
        TLineReportCol &e = r.AddColumn();
        if (c->Total) {
            e.Summary = c->TotalOperation == TfwQueryReportTotalOperation::lptAverage ? TLineSummaryOperation::soAverage
                                                                                      : TLineSummaryOperation::soSum;
            ++totals;
        }
        e.Name = EngineColumnName(*c);
        // A handler on the design column itself wins; the calculated column's handler is used
        // further down only when this one is empty.
        e.OnCalcValue = c->OnCalcValue;
        e.SetColor(ToQColor(c->Color));
        e.Tag = c->Tag;
        if (!c->SourceTable.isEmpty()) {
            e.SetDisplayFormat(c->Format);
            e.SetAlignment(engineAlignment(c->Alignment));
            e.Title().SetAlignment(engineAlignment(c->Title()->Alignment));
            e.Title().SetCaption(c->Title()->GetCaption());
            if (c->QueryField) {
                e.SetFieldName(c->QueryField->FieldName());
                // The source field is preferred for enumeration texts and format; the query field
                // serves when there is none.
                const Field *f = c->SourceField ? c->SourceField.data() : c->QueryField.data();
                if (f->IsNumeric() && IsEnumField(f)) {
                    QStringList items;
                    EnumTextToStrings(f->DisplayFormat(), items);
                    e.SetEnumList(&items);
                } else if ((f->IsNumeric() || dateFieldType(f->DataType())) && e.DisplayFormat().isEmpty()) {
                    // Reached only when the column has no format of its own, which therefore wins
                    // over the field's.
                    e.SetDisplayFormat(f->DisplayFormat());
                }
            }
        } else {
            e.SetAlignment(engineAlignment(c->Alignment));
            e.Title().SetAlignment(engineAlignment(c->Alignment));
            e.Title().SetCaption(c->Title()->GetCaption());
            if (c->QueryField)
                e.SetFieldName(c->QueryField->FieldName());
            e.SetDisplayFormat(c->Format);
            if (calc) {
                if (calc->FontColor.isValid())
                    e.Title().SetColor(calc->FontColor);
                e.RedStyle = calc->RedStyle;
                if (!e.OnCalcValue)
                    e.OnCalcValue = calc->OnCalcValue;
                // Without a query field nothing tells the engine the type of the value, so the
                // calculated column has to state it, with a size for strings.
                if (!c->QueryField) {
                    e.SetContentsType(calc->ContentsType);
                    if (calc->ContentsType == TLineContentsType::ctString)
                        e.SetDataSize(calc->DataSize);
                }
                if (e.DisplayFormat().isEmpty())
                    e.SetDisplayFormat(calc->Format);
            }
        }
        // A width below 1 means none was set, and the column is measured instead.
        e.SetWidth(c->Width >= 1 ? c->Width : DefaultColumnWidth(*c, r.Font()));
    }
    // Fixed columns follow the design columns whatever the user has chosen. They go to the engine
    // by field name, without QueryIndex or a check against the sources, and keep the engine's
    // width unless one is set.
    for (int i = 0; i < m_fixedColumns->Count(); ++i) {
        TfwQueryReportCol *c = m_fixedColumns->GetItem(i);
        TLineReportCol &e = r.AddColumn();
        if (c->Total) {
            e.Summary = c->TotalOperation == TfwQueryReportTotalOperation::lptAverage ? TLineSummaryOperation::soAverage
                                                                                      : TLineSummaryOperation::soSum;
            ++totals;
        }
        e.Tag = c->Tag;
        e.Name = EngineColumnName(*c);
        e.OnCalcValue = c->OnCalcValue;
        e.SetAlignment(engineAlignment(c->Alignment));
        e.Title().SetAlignment(engineAlignment(c->Alignment));
        e.Title().SetCaption(c->Title()->GetCaption());
        if (c->FontColor.isValid())
            e.Title().SetColor(c->FontColor);
        e.SetFieldName(c->FieldName);
        e.RedStyle = c->RedStyle;
        e.SetColor(ToQColor(c->Color));
        e.SetContentsType(c->ContentsType);
        e.SetDisplayFormat(c->Format);
        if (c->Width > 0)
            e.SetWidth(c->Width);
    }

    // Both are remembered because a second group level changes the look of the first.
    TLineReportBand *group1 = nullptr;
    TLineReportBand *summary1 = nullptr;
    const QFont baseFont = m_designFont->toQFont();
    if (m_groupBy->Count() > 0) {
        TLineReportBand &b = r.AddBand();
        group1 = &b;
        b.GroupBy = boundFieldNames(*m_groupBy);
        b.ForceNewPage = GroupByForceNewPage;
        addGroupShowFields(b, *m_groupByShow);
        b.Enabled = true;
        b.MarginLinesTop = 1;
        QFont f = baseFont;
        f.setUnderline(true);
        b.SetFont(f);
        b.AllowDrillDown = true;
        b.OnFillBand = [this](TLineReportBand &band, QString &text) { FillBand(band, text); };
        // ShowGroupCounts alone brings no summary band; at least one column must be totalled.
        if (totals > 0) {
            TLineReportBand &s = r.AddBand();
            summary1 = &s;
            s.SetStyle(TLineBandStyle::bsSummary);
            s.UnderlineStyle = TReportEngineUnderlineStyle::usTotal;
            s.SummaryLevel = TLineSummaryLevel::sl1;
            s.AllowDrillDown = true;
            QFont sf = baseFont;
            sf.setItalic(true);
            s.SetFont(sf);
            s.ShowCount = ShowGroupCounts;
            // Group and summary band refer to each other by name, so AddBand has to have named
            // both already.
            s.GroupBand = b.Name;
            s.OnFillBand = [this](TLineReportBand &band, QString &text) { FillBand(band, text); };
            b.FooterBand = s.Name;
        }
    }
    // Does not depend on the first level: a report may group by this list alone, and its totals
    // still use level sl2.
    if (m_groupBy2->Count() > 0) {
        TLineReportBand &b = r.AddBand();
        b.GroupBy = boundFieldNames(*m_groupBy2);
        b.ForceNewPage = GroupByForceNewPage2;
        addGroupShowFields(b, *m_groupByShow2);
        b.Enabled = true;
        b.MarginLinesTop = 1;
        QFont f = baseFont;
        f.setUnderline(true);
        b.SetFont(f);
        b.AllowDrillDown = true;
        if (group1)
            group1->MarginLinesBottom = 1;
        if (totals > 0) {
            TLineReportBand &s = r.AddBand();
            s.SetStyle(TLineBandStyle::bsSummary);
            s.UnderlineStyle = TReportEngineUnderlineStyle::usTotal;
            s.SummaryLevel = TLineSummaryLevel::sl2;
            s.MarginLinesBottom = 1;
            s.SetFont(baseFont);
            s.ShowCount = ShowGroupCounts;
            s.AllowDrillDown = true;
            s.GroupBand = b.Name;
            b.FooterBand = s.Name;
            // summary1 is set only inside the block that sets group1, so both are valid here. The
            // bold type tells the first level from the second when both carry totals.
            if (summary1) {
                QFont g1 = group1->Font();
                g1.setBold(true);
                g1.setItalic(true);
                group1->SetFont(g1);
                QFont s1 = summary1->Font();
                s1.setBold(true);
                summary1->SetFont(s1);
            }
        }
    }
    if (totals > 0) {
        TLineReportBand &end = r.AddBand();
        end.Enabled = true;
        end.Caption = QStringLiteral("TOTALES");
        end.SetStyle(TLineBandStyle::bsSummaryEndReport);
        end.ShowCount = ShowGroupCounts;
        end.MarginLinesTop = 1;
        end.UnderlinePos = TReportEngineUnderlinePos::upBottom;
        end.UnderlineStyle = TReportEngineUnderlineStyle::usTotal;
        QFont f = m_designFontTitleCols->toQFont();
        // Title fonts are bold by default; the closing totals use the same font without it.
        f.setBold(false);
        end.SetFont(f);
    }
    DoBindReportData();
}

// Attaches the query's data source as the last step of the set-up. With FeedFromEvents the engine
// gets none and is fed through OnDataQueryEnd and OnDataGoNext.
void TfwQueryLineReport::DoBindReportData()
{
    if (m_lineReport && !FeedFromEvents)
        m_lineReport->SetDataSource(m_dataSource);
}

// The query is closed before DoAfterGenerate, so that hook can no longer read records, though it
// still finds the engine. Afterwards the viewer's position is kept for the next run, with negative
// values raised to 0.
void TfwQueryLineReport::handleAfterGenerate()
{
    m_maker->Close();
    DoAfterGenerate();
    if (TLineReport *r = m_lineReport) {
        ViewerRecNo = qMax(0, r->ViewerRecNo);
        ViewerRowOffset = qMax(0, r->ViewerRowOffset);
        // The engine is still on its own call stack: it goes once that returns.
        m_lineReport = nullptr;
        r->deleteLater();
    } else {
        ViewerRecNo = 0;
        ViewerRowOffset = 0;
    }
}

// Without a preview hook or an engine nothing is shown. The returned object is kept in Preview,
// which refreshFromViewer needs in order to close it.
void TfwQueryLineReport::showPreview()
{
    const TfwQueryReportPreviewHooks hooks = ReportsServices::Get(&TReportsServices::queryReportPreview);
    if (!hooks.show || !m_lineReport)
        return;
    QObject *preview = hooks.show(*this, *m_lineReport);
    Preview = preview;
}

// Closes the viewer, runs the whole report again and hands the old position to the new engine. It
// does nothing unless a preview is open.
void TfwQueryLineReport::refreshFromViewer()
{
    if (!Preview || !m_lineReport || !m_lineReport->Viewing())
        return;
    // Read before closing, because ending the viewer can lead to handleAfterGenerate, which lets
    // go of the engine. The engine is tested again below for the same reason.
    const int recNo = m_lineReport->ViewerRecNo;
    const int offset = m_lineReport->ViewerRowOffset;
    QPointer<QObject> preview = Preview;
    if (const TfwQueryReportPreviewHooks hooks = ReportsServices::Get(&TReportsServices::queryReportPreview);
        hooks.close)
        hooks.close(preview);
    if (m_lineReport)
        m_lineReport->ProcessMessages();
    Preview = nullptr;
    // Set only now, since handleAfterGenerate writes these fields too while the viewer closes.
    // With a record number of 0 the report is not run again.
    if (recNo > 0) {
        ViewerRecNo = recNo;
        ViewerRowOffset = offset;
        Run();
    }
}

// ---- designer's column rules

namespace design {

// Makes the design columns anew in the chosen order. Each starts with defaults for its kind and
// then takes back its earlier settings if it was there before; columns no longer chosen disappear,
// and names the report does not offer are skipped. Bindings are not set here.
void RebuildDesignColumns(TfwQueryLineReport &report, const QList<TChosenColumn> &chosen)
{
    TfwQueryReportColumns *columns = report.DesignColumns();
    // The old columns, by table and field, to hand their settings over.
    std::vector<std::unique_ptr<TfwQueryReportCol>> old;
    for (int i = 0; i < columns->Count(); ++i) {
        // Copies are needed because clearing the collection removes the originals.
        auto copy = std::make_unique<TfwQueryReportCol>();
        copy->Assign(*columns->GetItem(i));
        old.push_back(std::move(copy));
    }
    columns->clear();
    for (const TChosenColumn &choice : chosen) {
        TfwQueryReportCol *c = nullptr;
        switch (choice.kind) {
        case TChosenColumn::SourceField: {
            const Field *f = report.FindSourceField(choice.TableName, choice.FieldName);
            if (!f)
                continue;
            c = columns->Add(choice.FieldName, choice.TableName);
            c->Alignment = fromFieldAlignment(f->Alignment());
            c->Title()->Alignment = c->Alignment;
            // Eight units per character with a minimum of 64: a display width of 20 gives 160, one
            // of 5 gives 64 and not 40.
            c->Width = qMax(64, f->DisplayWidth() * 8);
            // Fractional types start with a total; integer types start without one.
            c->Total = f->DataType() == FieldType::Float || f->DataType() == FieldType::Currency
                || f->DataType() == FieldType::BCD;
            break;
        }
        case TChosenColumn::Calculated: {
            // Searches the report's calculated columns, which the clearing above did not touch.
            TfwQueryReportCol *calc = columns->FindCalculated(choice.FieldName);
            if (!calc)
                continue;
            c = columns->Add(calc->FieldName);
            c->Title()->SetStoredCaption(calc->Title()->GetCaption());
            c->Title()->Alignment = calc->Title()->Alignment;
            c->Width = calc->Width;
            c->Alignment = calc->Alignment;
            c->Total = calc->ContentsType == TLineContentsType::ctFloat
                || calc->ContentsType == TLineContentsType::ctCurrency
                || calc->ContentsType == TLineContentsType::ctBCD;
            break;
        }
        case TChosenColumn::Expression: {
            TfwQueryCol *e = report.ExpressionColumns()->Find(choice.TableName, choice.FieldName);
            if (!e)
                continue;
            c = columns->Add(e->FieldName, e->TableName);
            c->Title()->SetStoredCaption(e->DisplayLabel());
            if (totalledFilterType(e->DataType)) {
                c->Alignment = TTextAlignment::taRightJustify;
                c->Title()->Alignment = TTextAlignment::taRightJustify;
                c->Total = true;
                c->Width = 64;
                // The expression's own format wins; the default shows up to seven decimals.
                c->Format = e->DisplayFormat.isEmpty() ? QStringLiteral("#,##0.#######;; ") : e->DisplayFormat;
            } else if (numericFilterType(e->DataType)) {
                c->Alignment = TTextAlignment::taRightJustify;
                c->Title()->Alignment = TTextAlignment::taRightJustify;
                c->Width = 64;
                c->Format = e->DisplayFormat.isEmpty() ? QStringLiteral("#,##0;; ") : e->DisplayFormat;
            }
            break;
        }
        }
        // The earlier settings overwrite the defaults. Table and field must match exactly here,
        // case included. Unknown choices have already left through continue, so c is set.
        for (const auto &o : old)
            if (o->SourceTable == c->SourceTable && o->FieldName == c->FieldName) {
                c->Assign(*o);
                break;
            }
    }
}

// -1 stands for "not set" and is shown as 15.
int MarginShown(int marginLeft)
{
    return marginLeft == -1 ? 15 : marginLeft;
}

// The reverse of MarginShown: 20 is stored as 20, but 15 as -1, so an untouched default stays "not
// set".
int MarginStored(int shown)
{
    return shown == 15 ? -1 : shown;
}

// 0 is no total, 1 a sum, 2 an average. Columns with a source table must be bound first, or
// IsNumeric is false and the answer is 0.
int TotalChoice(const TfwQueryReportCol &column)
{
    if (!column.IsNumeric() || !column.Total)
        return 0;
    return column.TotalOperation == TfwQueryReportTotalOperation::lptAverage ? 2 : 1;
}

// Any choice other than 1 or 2, or a column that is not numeric, switches the total off;
// TotalOperation then keeps its last value.
void SetTotalChoice(TfwQueryReportCol &column, int choice)
{
    if (!column.IsNumeric() || choice <= 0 || choice > 2) {
        column.Total = false;
        return;
    }
    column.Total = true;
    column.TotalOperation
        = choice == 2 ? TfwQueryReportTotalOperation::lptAverage : TfwQueryReportTotalOperation::lptSum;
}

// Shows exactly the fields the group is made of. The two lists must be different objects, as the
// shown one is emptied before the group is read.
void ResetShownFields(const TfwQueryCols &group, TfwQueryCols &shown)
{
    shown.Clear();
    for (const auto &c : group)
        shown.Add(c->TableName, c->FieldName);
}

} // namespace design

} // namespace talvo::reports
