/*
 * Turns collections of sources, joins, columns, filters, groups and sort items into one SELECT,
 * and ties its result back to those columns. PrepareQuery completes the column and group lists,
 * builds the text clause by clause and prepares it in the inner query; Open then runs it and gives
 * the columns their result fields by position. OfferedNames decides which names reach the
 * statement, and building and binding must ask it the same question, or the positions would no
 * longer match. Filters are bound to source fields just before their conditions are written,
 * because the field's type decides how the expression is parsed.
 */
#include "framework/data/fwQuery.h"

#include "framework/data/fwComponentName.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwFilterParser.h"
#include "framework/data/fwSQL.h"
#include "framework/util/fwException.h"
#include "platform/core/FormText.h"
#include "platform/sql/Translator.h"

namespace talvo {

using dataset::Field;
using dataset::FieldType;

namespace {

const QString CRLF = QStringLiteral("\r\n");
const QString Indent = QStringLiteral("    ");

QStringList splitNames(const QString &names)
{
    // Blank parts are dropped as well as empty ones: "Serie; ;Numero" gives Serie and Numero.
    QStringList list;
    for (const QString &n : names.split(u';', Qt::SkipEmptyParts)) {
        const QString name = n.trimmed();
        if (!name.isEmpty())
            list << name;
    }
    return list;
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool isDateTimeType(FieldType type)
{
    return type == FieldType::Date || type == FieldType::Time || type == FieldType::DateTime;
}

// The first item of a collection with these table and field names (case ignored).
template<class Items>
auto findByNames(const Items &items, const QString &tableName, const QString &fieldName)
    -> decltype(items.begin()->get())
{
    for (const auto &item : items)
        if (sameName(item->TableName, tableName) && sameName(item->FieldName, fieldName))
            return item.get();
    return nullptr;
}

// "[table].[field]", or "[field]" without a table.
QString qualifiedName(const QString &tableName, const QString &fieldName)
{
    if (tableName.trimmed().isEmpty())
        return SqlName(fieldName);
    return SqlName(tableName) + u'.' + SqlName(fieldName);
}

// Stored views (and imported ones) name their columns, sort, groups and
// filters as text. The statement holds only the names the maker offers: a
// field of a source, a calculated column, a key column, or a column of a view
// or derived table the program joins (which has no field list here); a sort
// or group item without a table may also name a calculated column of the
// result. Everything else stays in its collection, unbound. Every name is
// written bracketed (SqlName), so even an offered name is only a name.
struct OfferedNames {
    // These are references to the maker's own collections, so columns added after this object is
    // made are seen by later questions. It must not outlive the maker's collections.
    const TfwQuerySources &sources;
    const TfwQueryJoins &joins;
    const TfwQueryCols &calculated;
    const TfwQueryCols &keys;
    const TfwQueryCols &cols;

    bool sourceField(const QString &tableName, const QString &fieldName) const
    {
        // A column without a table never counts as a source field, even when a source has a field
        // of that name.
        if (tableName.isEmpty() || fieldName.isEmpty())
            return false;
        for (const auto &s : sources) {
            if (!sameName(s->DataComponent->TableName(), tableName) || !s->DataComponent->DataSet())
                continue;
            if (s->DataComponent->DataSet()->FindField(fieldName))
                return true;
        }
        return false;
    }
    bool field(const QString &tableName, const QString &fieldName) const
    {
        if (sourceField(tableName, fieldName) || keys.Find(tableName, fieldName))
            return true;
        for (const auto &c : calculated)
            if (c->ColType() == qcExpression && sameName(c->TableName, tableName) && sameName(c->FieldName, fieldName))
                return true;
        // A table that is among the sources has been answered by now, so a field it lacks is
        // refused here. What is left is a joined table that is no source: with no field list to
        // check against, any non-empty field name of it is accepted.
        if (tableName.trimmed().isEmpty() || fieldName.isEmpty() || sources.FindByTable(tableName))
            return false;
        for (const auto &j : joins)
            if (j->SQLDirect.isEmpty() && sameName(j->RightTable, tableName))
                return true;
        return false;
    }
    bool column(const TfwQueryCol &col) const
    {
        // A calculated column is in the result by its own expression, so it needs no source to
        // vouch for its name.
        return col.ColType() == qcExpression || field(col.TableName, col.FieldName);
    }
    bool sortOrGroup(const QString &tableName, const QString &fieldName) const
    {
        if (field(tableName, fieldName))
            return true;
        // With a table given, the name had to pass as a field. Without one, a sort item called
        // "Total" is accepted when the result has a calculated column called Total.
        if (!tableName.isEmpty())
            return false;
        for (const auto &c : cols)
            if (c->ColType() == qcExpression && sameName(c->FieldName, fieldName))
                return true;
        return false;
    }
};

} // namespace

FilterFieldType FilterTypeCode(FieldType type)
{
    switch (type) {
    case FieldType::String:
        return FilterFieldType::String;
    case FieldType::Smallint:
        return FilterFieldType::SmallInt;
    case FieldType::Integer:
        return FilterFieldType::Integer;
    case FieldType::Word:
        return FilterFieldType::Word;
    case FieldType::Boolean:
        return FilterFieldType::Boolean;
    case FieldType::Float:
        return FilterFieldType::Float;
    case FieldType::Currency:
        return FilterFieldType::Currency;
    case FieldType::BCD:
        return FilterFieldType::BCD;
    case FieldType::Date:
        return FilterFieldType::Date;
    case FieldType::Time:
        return FilterFieldType::Time;
    case FieldType::DateTime:
        return FilterFieldType::DateTime;
    case FieldType::Memo:
        return FilterFieldType::Memo;
    case FieldType::Largeint:
        return FilterFieldType::LargeInt;
    case FieldType::AutoInc:
        return FilterFieldType::AutoInc;
    case FieldType::Blob:
        return FilterFieldType::Blob;
    case FieldType::Unknown:
        break;
    }
    // An unknown type gives the zero value of the enumeration. There is no default case, so a
    // compiler that checks enum switches can point out a type added later.
    return FilterFieldType {};
}

// ---- collections ---------------------------------------------------------

QString TfwQuerySource::GetCaption() const
{
    if (!Alias.isEmpty())
        return Alias;
    return DataComponent ? DataComponent->GetCaption() : QString();
}

TfwQuerySource *TfwQuerySources::Add(TfwDataComponent *dataComponent, const QString &alias)
{
    // The loops over the sources use DataComponent without testing it, and rely on this refusal.
    if (!dataComponent)
        throw EQueryMakerError(QStringLiteral("TfwQuerySources: ADataComponent is nil in Add Method"));
    auto source = std::make_unique<TfwQuerySource>();
    source->DataComponent = dataComponent;
    source->Alias = alias;
    // A maker made with company 0 takes the company of its first source. This must run before the
    // append, while Count() is still 0; a company already set, or a second source, changes
    // nothing.
    if (m_makerCompany && *m_makerCompany == 0 && Count() == 0)
        *m_makerCompany = dataComponent->Company();
    return append(std::move(source));
}

TfwQuerySource *TfwQuerySources::FindByTable(const QString &tableName) const
{
    for (const auto &s : m_items)
        if (sameName(s->DataComponent->TableName(), tableName))
            return s.get();
    return nullptr;
}

TfwQuerySource *TfwQuerySources::FindByTableExact(const QString &tableName) const
{
    // Unlike FindByTable, this compares the table name with its case.
    for (const auto &s : m_items)
        if (s->DataComponent->TableName() == tableName)
            return s.get();
    return nullptr;
}

TfwQueryJoin *TfwQueryJoins::Add(const QString &leftTable, const QString &leftFields, const QString &rightTable,
    const QString &rightFields, quint8 joinType)
{
    auto join = std::make_unique<TfwQueryJoin>();
    join->LeftTable = leftTable;
    join->LeftFields = leftFields;
    join->RightTable = rightTable;
    join->RightFields = rightFields;
    join->JoinType = joinType;
    return append(std::move(join));
}

TfwQueryJoin *TfwQueryJoins::AddDataComponents(TfwDataComponent *left, TfwDataComponent *right, quint8 joinType)
{
    if (!left || !right)
        return nullptr;
    // The two primary keys are paired by position, first with first. Keys with different numbers
    // of fields are accepted here, and joinText throws for them when the statement is built.
    return Add(
        left->TableName(), left->GetPrimaryKeyFields(), right->TableName(), right->GetPrimaryKeyFields(), joinType);
}

TfwQueryJoin *TfwQueryJoins::AddSQLDirect(const QString &sql)
{
    if (sql.trimmed().isEmpty())
        throw EQueryMakerError(QStringLiteral("TfwQueryJoins- AddSQLDirect: sql is empty"));
    auto join = std::make_unique<TfwQueryJoin>();
    join->SQLDirect = sql;
    return append(std::move(join));
}

QString TfwQueryCol::DisplayLabel() const
{
    if (!m_displayLabel.isEmpty())
        return m_displayLabel;
    if (m_colType == qcExpression)
        return SQLText();
    // As the user reads a name: bracketed only when it holds a blank.
    const auto shown = [](const QString &name) { return name.contains(u' ') ? u'[' + name + u']' : name; };
    // For example, field Qty of table "Order Lines" shows as "[Order Lines].Qty", while SQLText
    // brackets both names.
    return TableName.trimmed().isEmpty() ? FieldName : shown(TableName) + u'.' + shown(FieldName);
}

QString TfwQueryCol::SQLText() const
{
    // An expression "Price * Qty" named Total becomes "(Price * Qty) AS Total". The parentheses
    // keep the expression whole whatever operators it holds.
    if (m_colType == qcExpression)
        return u'(' + m_expression + QStringLiteral(") AS ") + FieldName;
    return qualifiedName(TableName, FieldName);
}

TfwQueryCol *TfwQueryCols::Add(const QString &tableName, const QString &fieldName)
{
    auto col = std::make_unique<TfwQueryCol>();
    col->TableName = tableName;
    col->FieldName = fieldName;
    // The joined key names are built from the list of columns, so a change to the list makes the
    // cached text stale.
    m_keyFieldNamesCached = false;
    return append(std::move(col));
}

void TfwQueryCols::AddFieldsOf(const TfwQueryCols &design)
{
    // Just the two names travel. Labels, types, formats and expressions stay behind, so a
    // calculated column arrives as a plain name that calculatedFor can match again.
    for (const auto &c : design)
        Add(c->TableName, c->FieldName);
}

TfwQueryCol *TfwQueryCols::AddLabeled(
    const QString &tableName, const QString &fieldName, FilterFieldType dataType, const QString &displayLabel)
{
    TfwQueryCol *col = Add(tableName, fieldName);
    col->DataType = dataType;
    col->m_displayLabel = displayLabel;
    return col;
}

TfwQueryCol *TfwQueryCols::AddExpression(const QString &name, const QString &expression, const QString &displayLabel,
    FilterFieldType dataType, const QString &displayFormat)
{
    // An empty name would write "(...) AS " and break the statement.
    CheckIdentName(name);
    auto col = std::make_unique<TfwQueryCol>();
    col->FieldName = name;
    col->m_expression = expression;
    col->m_colType = qcExpression;
    // The label is never left empty when a name is given, because DisplayLabel would then show the
    // SQL expression to the user.
    col->m_displayLabel = displayLabel.isEmpty() ? name : displayLabel;
    col->DataType = dataType;
    col->DisplayFormat = displayFormat;
    m_keyFieldNamesCached = false;
    return append(std::move(col));
}

TfwQueryCol *TfwQueryCols::Find(const QString &tableName, const QString &fieldName) const
{
    return findByNames(m_items, tableName, fieldName);
}

void TfwQueryCols::AssignKeyFields(TfwDataComponent *dataComponent)
{
    if (!dataComponent)
        return;
    const QStringList keys = splitNames(dataComponent->GetPrimaryKeyFields());
    // Leaving before Clear keeps the present key columns when the component has no primary key.
    if (keys.isEmpty())
        return;
    Clear();
    for (const QString &k : keys)
        Add(dataComponent->TableName(), k);
}

void TfwQueryCols::GetFieldValues(QVariant &values) const
{
    // A column without a result field contributes a null, so the values after it keep their
    // places.
    auto valueOf = [](const TfwQueryCol &c) { return c.m_field ? c.m_field->Value() : QVariant(); };
    // The shape depends on the count: one column gives its bare value, several give a list in
    // column order, and no column at all gives a list holding one null.
    if (m_items.size() == 1) {
        values = valueOf(*m_items.front());
        return;
    }
    QVariantList list;
    for (const auto &c : m_items)
        list << valueOf(*c);
    if (list.isEmpty())
        list << QVariant();
    values = list;
}

QString TfwQueryCols::KeyFieldNames() const
{
    // The text is joined once and reused. Whatever changes the columns or their m_field has to
    // reset the flag, as bindFields, BindToQuery and Assign do. The names come from the result
    // fields, not from the columns, and columns not yet bound are passed over.
    if (!m_keyFieldNamesCached) {
        QStringList names;
        for (const auto &c : m_items)
            if (c->m_field)
                names << c->m_field->FieldName();
        m_keyFieldNames = names.join(u';');
        m_keyFieldNamesCached = true;
    }
    return m_keyFieldNames;
}

void TfwQueryCols::Assign(const TfwQueryCols &other)
{
    // The copied columns still point at fields of the other maker's result, which may close or go
    // at another time. They are unbound here until this maker is opened.
    TfwQueryCollection::Assign(other);
    for (const auto &c : m_items)
        c->m_field = nullptr;
    m_keyFieldNamesCached = false;
}

void TfwQueryCols::BindToQuery(TfwCustomQueryMaker &maker)
{
    // Lends these columns the result fields of a maker, matched by table and field name. The maker
    // has to be open already, since its columns get their fields in bindFields; a column it does
    // not have ends up unbound.
    for (const auto &c : m_items) {
        const TfwQueryCol *result = maker.Cols().Find(c->TableName, c->FieldName);
        c->m_field = result ? result->m_field : nullptr;
    }
    m_keyFieldNamesCached = false;
}

TfwQueryFilter *TfwQueryFilters::Add(const QString &tableName, const QString &fieldName)
{
    auto filter = std::make_unique<TfwQueryFilter>();
    filter->TableName = tableName;
    filter->FieldName = fieldName;
    return append(std::move(filter));
}

void TfwQueryFilters::AddCopiesOf(const TfwQueryFilters &design)
{
    for (const auto &f : design) {
        // The bindings are not copied. BindFields finds the source field again at the next build,
        // but a filter that depends on Column needs it set on the copy.
        TfwQueryFilter *copy = Add(f->TableName, f->FieldName);
        copy->Expression = f->Expression;
        copy->Raw = f->Raw;
    }
}

TfwQueryFilter *TfwQueryFilters::Find(const QString &tableName, const QString &fieldName) const
{
    return findByNames(m_items, tableName, fieldName);
}

void TfwQueryFilters::Assign(const TfwQueryFilters &other)
{
    // All three pointers lead into the other maker. BindFields restores DataComponent and Field
    // later, and TfwCustomQueryMaker::Assign points Column at the matching copied column.
    TfwQueryCollection::Assign(other);
    for (const auto &f : m_items) {
        f->Column = nullptr;
        f->DataComponent = nullptr;
        f->Field = nullptr;
    }
}

void TfwQueryFilters::BindFields(const TfwQuerySources &sources)
{
    for (const auto &f : m_items) {
        // Cleared before the search, so that a filter whose source has been removed does not keep
        // pointing at the old component or field.
        f->Field = nullptr;
        f->DataComponent = nullptr;
        if (TfwQuerySource *s = sources.FindByTable(f->TableName)) {
            f->DataComponent = s->DataComponent;
            if (dataset::DataSet *ds = s->DataComponent->DataSet())
                f->Field = ds->FindField(f->FieldName);
        }
    }
}

void TfwQueryFilters::ClearExpressions()
{
    // The filters remain in the collection; an empty expression makes filterCondition return no
    // condition.
    for (const auto &f : m_items)
        f->Expression.clear();
}

QString TfwQueryGroupItem::SQLText() const
{
    // No "AS name" here, unlike the select list: GROUP BY takes an expression but no alias.
    if (m_colType == qcExpression)
        return m_expression;
    return qualifiedName(TableName, FieldName);
}

TfwQueryGroupItem *TfwQueryGroup::Add(const QString &tableName, const QString &fieldName)
{
    auto item = std::make_unique<TfwQueryGroupItem>();
    item->TableName = tableName;
    item->FieldName = fieldName;
    return append(std::move(item));
}

TfwQueryGroupItem *TfwQueryGroup::AddExpression(const QString &name, const QString &expression)
{
    CheckIdentName(name);
    auto item = std::make_unique<TfwQueryGroupItem>();
    item->FieldName = name;
    item->m_expression = expression;
    item->m_colType = qcExpression;
    return append(std::move(item));
}

TfwQueryGroupItem *TfwQueryGroup::Find(const QString &tableName, const QString &fieldName) const
{
    return findByNames(m_items, tableName, fieldName);
}

QString TfwQueryOrderItem::SQLText() const
{
    return qualifiedName(TableName, FieldName) + (Descendent ? QStringLiteral(" DESC") : QString());
}

TfwQueryOrderItem *TfwQueryOrder::Add(const QString &tableName, const QString &fieldName, bool descendent)
{
    auto item = std::make_unique<TfwQueryOrderItem>();
    item->TableName = tableName;
    item->FieldName = fieldName;
    item->Descendent = descendent;
    return append(std::move(item));
}

void TfwQueryOrder::AddCopiesOf(const TfwQueryOrder &design)
{
    for (const auto &o : design)
        Add(o->TableName, o->FieldName, o->Descendent);
}

// ---- the maker -----------------------------------------------------------

TfwCustomQueryMaker::TfwCustomQueryMaker(int company, QObject *owner)
    : QObject(owner)
    , CompanyNumber(company)
    , m_sources(CompanyNumber)
    , m_queryData(new TfwQuery(this))
    , m_builder(std::make_unique<TfwSQLQueryConstructor>())
    , m_parser(std::make_unique<TfwFieldFilterParser>())
{
    m_queryData->setName(QStringLiteral("QueryData"));
    // The query's initial cursor and lock types are remembered, so that switching ForwardOnly or
    // ReadOnly off again brings them back instead of some fixed type.
    m_savedCursorType = quint8(m_queryData->CursorType());
    m_savedLockType = quint8(m_queryData->LockType());
}

TfwCustomQueryMaker::~TfwCustomQueryMaker() = default;

TfwConnection *TfwCustomQueryMaker::Connection() const
{
    return m_connection;
}

void TfwCustomQueryMaker::SetConnection(TfwConnection *connection)
{
    // Takes effect at the next PrepareQuery, which hands it to the query. While it is null, the
    // first source's connection is used.
    m_connection = connection;
}

QString TfwCustomQueryMaker::className() const
{
    // metaObject is virtual, so error messages name the descendant's class.
    return formClassName(metaObject());
}

void TfwCustomQueryMaker::SetInheritFieldProperties(bool value)
{
    m_inheritFieldProperties = value;
    // Turning this on with the result open applies the source properties at once. Turning it off
    // leaves what the fields have already taken.
    if (value && m_queryData->Active())
        inheritProperties();
}

void TfwCustomQueryMaker::SetForwardOnly(bool value)
{
    m_forwardOnly = value;
    m_queryData->setCursorType(
        value ? dataset::CursorType::ForwardOnly : static_cast<dataset::CursorType>(m_savedCursorType));
}

void TfwCustomQueryMaker::SetReadOnly(bool value)
{
    m_readOnly = value;
    m_queryData->setLockType(value ? dataset::LockType::ReadOnly : static_cast<dataset::LockType>(m_savedLockType));
}

// Call this after filling the collections and before Open. It closes the running query, and it may
// add columns and group items to the maker's own collections, so they can be longer afterwards
// than the caller left them.
void TfwCustomQueryMaker::PrepareQuery(bool autoGroupBy)
{
    m_queryData->Close();
    if (m_sources.Count() == 0)
        throw EQueryMakerError(QStringLiteral("No Query Maker Table Sources defined"));

    // Key columns need no test below because OfferedNames accepts any name found among them. Sort
    // items do: one that is refused adds no column, and buildOrderBy leaves it out too.
    const OfferedNames offered {m_sources, m_joins, m_calculatedCols, m_keyCols, m_cols};
    // Key and order columns must be in the result to be read back.
    for (const auto &k : m_keyCols)
        if (!m_cols.Find(k->TableName, k->FieldName))
            m_cols.Add(k->TableName, k->FieldName);
    for (const auto &o : m_order)
        if (!m_cols.Find(o->TableName, o->FieldName) && offered.sortOrGroup(o->TableName, o->FieldName))
            m_cols.Add(o->TableName, o->FieldName);

    // SQL Server refuses a selected column that is neither grouped nor aggregated, so the group is
    // rebuilt from the columns that are not aggregates. Group items set by hand are lost in this
    // mode.
    if (autoGroupBy) {
        m_group.Clear();
        for (const auto &c : m_cols) {
            // Columns that will not be in the select list must not be grouped either.
            if (c->Aggregate || !offered.column(*c))
                continue;
            // Grouping repeats the expression: SQL Server does not group by a column alias.
            const TfwQueryCol *calc
                = c->ColType() == qcField && !FindSourceField(c->TableName, c->FieldName) ? calculatedFor(*c) : nullptr;
            // The column's kind decides what is grouped: its own expression, the expression of the
            // calculated column it merely names, or the plain field.
            if (c->ColType() == qcExpression)
                m_group.AddExpression(c->FieldName, c->Expression());
            else if (calc)
                m_group.AddExpression(calc->FieldName, calc->Expression());
            else
                m_group.Add(c->TableName, c->FieldName);
        }
    }
    // Also done for a group filled by hand: a grouped SELECT cannot be sorted by a bare column
    // that is missing from the group.
    if (m_group.Count() > 0)
        for (const auto &o : m_order)
            if (!m_group.Find(o->TableName, o->FieldName) && offered.sortOrGroup(o->TableName, o->FieldName))
                m_group.Add(o->TableName, o->FieldName);

    TfwConnection *connection = m_connection;
    if (!connection)
        connection = m_sources.GetItem(0)->DataComponent->Connection();
    if (!connection)
        throw EQueryMakerError(QStringLiteral("No Connection Defined"));
    if (m_queryData->DBConnection() != connection)
        m_queryData->SetDBConnection(connection);

    // Has to run before the count below, because it fills m_builder, whose text is examined there
    // without the prefix.
    const QString text = buildStatement();
    // Stored views feed the SELECT: it must stay one statement. (A text the
    // translator refuses is reported when it is prepared.) The program's own
    // prefix is not stored text; the data set's open still runs one
    // statement only, so a prefix is one with the SELECT (a WITH clause).
    int statements = 1;
    // If the translator throws, the count stays 1 and the text goes on to Prepare.
    try {
        statements = sql::translate(m_builder->GetSelectText()).statementCount;
    } catch (const sql::TranslationError &) {
    }
    if (statements > 1)
        throw EQueryMakerError(
            className() + QStringLiteral(": la consulta contiene más de una sentencia y no se ejecuta"));
    m_sqlText = text;
    QString current = text;
    // The query's text is compared with line feeds alone between lines, so the line ends written
    // by the builder are reduced first. Otherwise no statement of several lines would compare
    // equal.
    current.replace(CRLF, QStringLiteral("\n"));
    // An unchanged statement stays prepared. Running it again with other parameter values costs no
    // new Prepare.
    if (m_prepared && m_queryData->SQL().Text() == current)
        return;
    // Cleared before the work starts: if Prepare throws, the next call tries again instead of
    // trusting a half-made statement.
    m_prepared = false;
    // Emptying first drops the statement prepared for an equal text, so an
    // Unprepare really prepares again.
    m_queryData->SQL().Clear();
    m_queryData->SetSQLText(text);
    m_queryData->Prepare();
    m_prepared = true;
}

QString TfwCustomQueryMaker::buildStatement()
{
    m_builder->Clear();
    m_builder->SetTop(Top);
    m_builder->SetDistinct(Distinct);
    m_builder->AddSelect(buildSelectList());
    m_builder->AddFrom(buildFrom());
    // Unlike the other clauses this one changes the maker, as buildWhere binds the filters and
    // uses the shared parser. A filter with a bad expression throws from here.
    m_builder->AddWhere(buildWhere(), QStringLiteral("AND"));
    m_builder->AddGroupBy(buildGroupBy());
    m_builder->AddHaving(Having);
    m_builder->AddOrderBy(buildOrderBy());
    if (PrefixText.isEmpty())
        return m_builder->GetSelectText();
    return PrefixText + CRLF + CRLF + m_builder->GetSelectText();
}

Field *TfwCustomQueryMaker::FindSourceField(const QString &tableName, const QString &fieldName) const
{
    for (const auto &s : m_sources) {
        // The table is compared with its case here, while sourceField ignores it. A source without
        // a data set is passed over, and the first source that has the field wins.
        if (s->DataComponent->TableName() != tableName || !s->DataComponent->DataSet())
            continue;
        if (Field *f = s->DataComponent->DataSet()->FindField(fieldName))
            return f;
    }
    return nullptr;
}

TfwQueryCol *TfwCustomQueryMaker::calculatedFor(const TfwQueryCol &col) const
{
    // Lets a column list name a calculation without repeating it: a plain column with the same
    // table and field names stands for the calculated one. AddExpression sets no table, so
    // normally the column has none either.
    for (const auto &c : m_calculatedCols)
        if (c->ColType() == qcExpression && sameName(c->TableName, col.TableName)
            && sameName(c->FieldName, col.FieldName))
            return c.get();
    return nullptr;
}

bool TfwCustomQueryMaker::isCompanySource(const QString &tableName) const
{
    // Tells joinText whether the table's rows are separated by company. Tables that are joined
    // without being sources give false.
    for (const auto &s : m_sources)
        if (s->DataComponent->TableName() == tableName && s->DataComponent->PerCompany())
            return true;
    return false;
}

QString TfwCustomQueryMaker::buildSelectList() const
{
    const OfferedNames offered {m_sources, m_joins, m_calculatedCols, m_keyCols, m_cols};
    QString text;
    int n = 0;
    for (const auto &c : m_cols) {
        if (!offered.column(*c))
            continue;
        // n counts the columns written, not those visited, so a refused column leaves no stray
        // comma. A new line starts before every fourth column after the first: columns 0 to 3
        // share a line, and column 4 opens the next.
        if (n > 0)
            text += n % 4 == 0 ? QStringLiteral(", ") + CRLF + Indent : QStringLiteral(", ");
        const TfwQueryCol *calc = nullptr;
        // A field found in a source comes first; the calculated columns are searched for names
        // that no source has.
        if (c->ColType() == qcField && !FindSourceField(c->TableName, c->FieldName))
            calc = calculatedFor(*c);
        text += calc ? calc->SQLText() : c->SQLText();
        ++n;
    }
    return text;
}

QString TfwCustomQueryMaker::buildFrom() const
{
    // Without joins the tables are listed with commas, which pairs every row of one with every row
    // of the others unless the filters relate them.
    if (m_joins.Count() == 0) {
        QStringList tables;
        for (const auto &s : m_sources)
            tables << SqlName(s->DataComponent->TableName());
        return tables.join(QStringLiteral(", "));
    }
    // With joins, the first one's left table starts the clause and the joins bring in the rest.
    // The source list is not written, so a source that no join mentions is absent from the FROM.
    QString text = SqlName(m_joins.GetItem(0)->LeftTable);
    for (const auto &j : m_joins)
        text += joinText(*j);
    return text;
}

QString TfwCustomQueryMaker::joinText(const TfwQueryJoin &join) const
{
    // A direct text is the whole join, keyword and condition included, and nothing is added to it
    // but the line break and indent.
    if (!join.SQLDirect.isEmpty())
        return CRLF + Indent + join.SQLDirect;
    static const char *const keywords[] = {"LEFT JOIN", "RIGHT JOIN", "INNER JOIN", "FULL JOIN"};
    QString text = CRLF + Indent;
    // Types 0 to 3 choose LEFT, RIGHT, INNER and FULL in that order. The test keeps a larger
    // number from reading beyond the array.
    if (join.JoinType < 4)
        text += QLatin1String(keywords[join.JoinType]);
    // The subquery stands where the table would, and RightTable, written after it, becomes its
    // alias: LEFT JOIN (SELECT ...) [Totals] ON.
    if (!join.SubQuery.isEmpty())
        text += QStringLiteral(" (") + CRLF + Indent + join.SubQuery + Indent + u')';
    text += u' ' + SqlName(join.RightTable);
    if (join.NoExpand)
        text += QStringLiteral(" WITH (NOEXPAND)");
    text += QStringLiteral(" ON");
    const QString next = QStringLiteral(" AND") + CRLF + Indent + Indent;
    const QString left = SqlName(join.LeftTable);
    const QString right = SqlName(join.RightTable);
    // When both tables are kept per company, rows must also agree on Empresa, or equal keys of two
    // companies would match. The text ends in AND, so it counts on at least one field pair after
    // it.
    if (isCompanySource(join.LeftTable) && isCompanySource(join.RightTable))
        text
            += QStringLiteral(" (") + left + QStringLiteral(".Empresa = ") + right + QStringLiteral(".Empresa)") + next;
    const QStringList leftFields = splitNames(join.LeftFields);
    const QStringList rightFields = splitNames(join.RightFields);
    // A missing partner field would write an unusable condition.
    if (leftFields.size() != rightFields.size())
        throw EQueryMakerError(
            QStringLiteral("%1: the join of %2 and %3 does not pair its fields (%4 / %5)")
                .arg(className(), join.LeftTable, join.RightTable, join.LeftFields, join.RightFields));
    // Fields are paired by position. "Serie;Numero" against "Serie;Factura" gives ([L].[Serie] =
    // [R].[Serie]) AND ([L].[Numero] = [R].[Factura]), for tables L and R.
    for (int i = 0; i < leftFields.size(); ++i) {
        if (i > 0)
            text += next;
        text += QStringLiteral(" (") + left + u'.' + SqlName(leftFields.at(i)) + QStringLiteral(" = ") + right + u'.'
            + SqlName(rightFields.at(i)) + u')';
    }
    return text;
}

QString TfwCustomQueryMaker::buildWhere()
{
    QStringList conditions;
    const TfwDataComponent *first = m_sources.GetItem(0)->DataComponent;
    // Just the first source is limited to the company. Joined tables follow it through the Empresa
    // condition that joinText adds.
    if (CompanyFilter && first->PerCompany())
        conditions << u'(' + SqlName(first->TableName()) + QStringLiteral(".Empresa = ")
                + QString::number(CompanyNumber) + u')';

    m_parser->SetUseFieldNameAsIs(true);
    // filterCondition chooses its path by DataComponent and Field, so binding has to come first.
    // It is repeated at each build because sources may have been added or removed.
    m_filters.BindFields(m_sources);
    for (const auto &f : m_filters) {
        const QString condition = filterCondition(*f);
        // The parentheses keep an OR inside one filter from taking in its neighbours: (A = 1 OR A
        // = 2) AND (B = 3).
        if (!condition.isEmpty())
            conditions << u'(' + condition + u')';
    }
    return conditions.join(QStringLiteral(" AND") + CRLF + Indent);
}

QString TfwCustomQueryMaker::WhereText()
{
    // buildWhere reads the first source without a test, so the check is made here as PrepareQuery
    // makes it. The text can be had without preparing or closing the query.
    if (m_sources.Count() == 0)
        throw EQueryMakerError(QStringLiteral("No Query Maker Table Sources defined"));
    return buildWhere();
}

QString TfwCustomQueryMaker::filterCondition(TfwQueryFilter &filter)
{
    if (filter.Expression.isEmpty())
        return QString();
    // A raw expression is SQL that is not parsed. With table and field set it follows the name, so
    // "> 5" on field F of table T gives "[T].[F] > 5"; with either missing it has to be a complete
    // condition by itself.
    auto rawText = [&filter]() -> QString {
        if (filter.TableName.isEmpty() || filter.FieldName.isEmpty())
            return filter.Expression;
        return SqlName(filter.TableName) + u'.' + SqlName(filter.FieldName) + u' ' + filter.Expression;
    };
    // The field of a source is the best description of a filter: its type, enumeration items and
    // annex options steer the parser. Column is consulted further down, for filters that no source
    // field answers.
    if (filter.DataComponent && filter.Field) {
        if (filter.Raw)
            return rawText();
        const Field *field = filter.Field;
        TfwFilterField info;
        info.sqlName = SqlName(filter.TableName) + u'.' + SqlName(filter.FieldName);
        info.dataType = FilterTypeCode(field->DataType());
        // An enumeration field keeps its item texts in DisplayFormat, which lets the parser match
        // what the user sees with the stored number.
        if (IsEnumField(field))
            info.enumText = field->DisplayFormat();
        if (dynamic_cast<const TfwStringField *>(field)) {
            if (const TfwFieldAnnex *annex = FieldAnnexOf(field)) {
                info.matchWords = annex->WordFilter;
                info.matchAnywhere = annex->ContainsFilter;
            }
        }
        if (!m_parser->Parse(filter.Expression, info))
            throw EfwException(
                QStringLiteral("Filtro ") + field->DisplayLabel() + QStringLiteral(": ") + m_parser->ErrorText());
        return m_parser->SQLText();
    }
    // Reached when no source field was found. Raw text needs no type, so it is still usable.
    if (filter.Raw)
        return rawText();
    const TfwQueryCol *col = filter.Column;
    // The column supplies the type that a source field would have given. It needs a name to
    // compare with, either a table and field or an expression.
    if (col && !filter.FieldName.isEmpty() && (!filter.TableName.isEmpty() || !col->Expression().isEmpty())) {
        TfwFilterField info;
        // Without a table the calculation itself is compared, because WHERE cannot refer to an
        // alias of the select list.
        info.sqlName = filter.TableName.isEmpty() ? col->Expression()
                                                  : SqlName(filter.TableName) + u'.' + SqlName(filter.FieldName);
        info.dataType = col->DataType;
        info.enumText = col->EnumText;
        info.matchWords = col->MatchWords;
        if (!m_parser->Parse(filter.Expression, info))
            throw EQueryMakerError(
                QStringLiteral("Filtro ") + col->StoredLabel() + QStringLiteral(": ") + m_parser->ErrorText());
        return m_parser->SQLText();
    }
    // Neither a source field, raw text nor a usable column describes the filter, so it adds no
    // condition.
    return QString();
}

QString TfwCustomQueryMaker::buildGroupBy() const
{
    const OfferedNames offered {m_sources, m_joins, m_calculatedCols, m_keyCols, m_cols};
    QStringList items;
    // Expression items carry their own text and pass at once; the others must be names that are
    // offered, since a stored view can supply them.
    for (const auto &g : m_group)
        if (g->ColType() == qcExpression || offered.sortOrGroup(g->TableName, g->FieldName))
            items << g->SQLText();
    return items.join(QStringLiteral(", "));
}

QString TfwCustomQueryMaker::buildOrderBy() const
{
    const OfferedNames offered {m_sources, m_joins, m_calculatedCols, m_keyCols, m_cols};
    QStringList items;
    for (const auto &o : m_order)
        if (offered.sortOrGroup(o->TableName, o->FieldName))
            items << o->SQLText();
    return items.join(QStringLiteral(", "));
}

void TfwCustomQueryMaker::Open()
{
    // Opening twice is harmless, but it does not run the query again; Requery does that. The
    // statement is not built here, so changed collections need PrepareQuery first.
    if (m_queryData->Active())
        return;
    m_queryData->Open();
    // The result fields are read once the query is open, and inheritProperties depends on the
    // bindings made here.
    bindFields();
    if (m_inheritFieldProperties)
        inheritProperties();
}

void TfwCustomQueryMaker::bindFields()
{
    const QList<Field *> &fields = m_queryData->Fields();
    const QString mappingError = className() + QStringLiteral(": Error mapping Select Fields with Query Fields");
    const OfferedNames offered {m_sources, m_joins, m_calculatedCols, m_keyCols, m_cols};
    int i = 0;
    for (const auto &c : m_cols) {
        // A name the maker does not offer was left out of the statement.
        if (!offered.column(*c)) {
            c->m_field = nullptr;
            continue;
        }
        // Fewer result fields than written columns means that the two lists disagree, and binding
        // further would mislabel data.
        if (i >= fields.size())
            throw EQueryMakerError(mappingError);
        c->m_field = fields.at(i++);
        c->m_field->setDisplayLabel(c->DisplayLabel());
    }
    for (const auto &k : m_keyCols) {
        const TfwQueryCol *c = m_cols.Find(k->TableName, k->FieldName);
        if (!c || !c->m_field)
            throw EQueryMakerError(mappingError);
        // A key column has no result field of its own but shares that of the equal column, which
        // PrepareQuery added if it was missing. Its label is set last and so replaces the
        // column's.
        k->m_field = c->m_field;
        k->m_field->setDisplayLabel(k->DisplayLabel());
    }
    // The fields have changed, so names joined from an earlier result must be built again.
    m_keyCols.m_keyFieldNamesCached = false;
    m_cols.m_keyFieldNamesCached = false;
}

void TfwCustomQueryMaker::inheritProperties()
{
    for (const auto &c : m_cols) {
        Field *result = c->m_field;
        if (!result)
            continue;
        if (const Field *source = FindSourceField(c->TableName, c->FieldName)) {
            // Replaces the label given in bindFields, so an inherited source label takes
            // precedence over one set on the column.
            result->setDisplayLabel(source->DisplayLabel());
            result->setAlignment(source->Alignment());
            // The numeric test matters because the item text is found by the number in the result.
            if (result->IsNumeric() && IsEnumField(source)) {
                const QString items = source->DisplayFormat();
                result->setDisplayFormat(items);
                // The item list is captured by value, so the handler does not need the source
                // field to stay alive. Display gets the item's text, and any other use gets the
                // plain number.
                result->OnGetText = [items](Field &f, QString &text, bool displayText) {
                    if (f.IsNull())
                        text.clear();
                    else if (displayText)
                        text = EnumItemText(f.AsInteger(), items);
                    else
                        text = QString::number(f.AsLargeInt());
                };
            } else if (!source->DisplayFormat().isEmpty()
                && ((result->IsNumeric() && source->IsNumeric())
                    || (isDateTimeType(result->DataType()) && isDateTimeType(source->DataType())))) {
                // A format is taken over between two numeric fields or two date and time fields. A
                // mask of one kind would not suit a value of the other.
                result->setDisplayFormat(source->DisplayFormat());
            }
        } else if (const TfwQueryCol *calc = calculatedFor(*c)) {
            // No source has this field, so the label and format come from the calculated column
            // that the name stands for.
            result->setDisplayLabel(calc->DisplayLabel());
            if (result->IsNumeric() && !calc->DisplayFormat.isEmpty())
                result->setDisplayFormat(calc->DisplayFormat);
        }
    }
}

void TfwCustomQueryMaker::Close()
{
    m_queryData->Close();
}

void TfwCustomQueryMaker::Unprepare()
{
    m_queryData->Close();
    // Dropping the flag is enough: the next PrepareQuery then empties the SQL and prepares again,
    // even if the text is the same.
    m_prepared = false;
}

void TfwCustomQueryMaker::Requery()
{
    // Runs the statement already open again. Changes made to the collections since then do not
    // show until PrepareQuery and Open.
    if (!m_queryData->Active())
        throw EQueryMakerError(className() + QStringLiteral(": Requery error Dataset is not active"));
    m_queryData->Requery();
}

dataset::SqlParameter *TfwCustomQueryMaker::ParamByName(const QString &name) const
{
    return m_queryData->ParamByName(name);
}

void TfwCustomQueryMaker::Clear()
{
    // The collections are emptied and Top goes back to 0. Distinct, Having, PrefixText and
    // CompanyNumber are not touched here, so a maker used again for another query keeps them.
    m_sources.Clear();
    m_filters.Clear();
    m_order.Clear();
    m_cols.Clear();
    m_keyCols.Clear();
    m_calculatedCols.Clear();
    m_joins.Clear();
    m_group.Clear();
    Top = 0;
    m_builder->Clear();
}

namespace {

// The position of `col` among `from`'s columns, or -1.
int queryColIndex(const TfwQueryCols &from, const TfwQueryCol *col)
{
    for (int i = 0; i < from.Count(); ++i)
        if (from.GetItem(i) == col)
            return i;
    return -1;
}

} // namespace

void TfwCustomQueryMaker::Assign(const TfwCustomQueryMaker &other)
{
    // Copying a maker onto itself would have the collections read from what they are replacing.
    if (&other == this)
        return;
    // Copies the collections alone. Settings such as Top, Distinct, the connection and the
    // prepared statement remain this maker's own.
    m_sources.Assign(other.m_sources);
    m_joins.Assign(other.m_joins);
    m_cols.Assign(other.m_cols);
    m_keyCols.Assign(other.m_keyCols);
    m_calculatedCols.Assign(other.m_calculatedCols);
    m_filters.Assign(other.m_filters);
    m_group.Assign(other.m_group);
    m_order.Assign(other.m_order);
    // TfwQueryFilters::Assign cleared Column, so it is found again by position: a filter on the
    // other maker's third column (index 2) gets this maker's column 2. The column lists must
    // already be copied. A Column that is in neither list stays null.
    for (int i = 0; i < m_filters.Count(); ++i) {
        const TfwQueryCol *col = other.m_filters.GetItem(i)->Column;
        if (!col)
            continue;
        if (const int c = queryColIndex(other.m_cols, col); c >= 0)
            m_filters.GetItem(i)->Column = m_cols.GetItem(c);
        else if (const int k = queryColIndex(other.m_calculatedCols, col); k >= 0)
            m_filters.GetItem(i)->Column = m_calculatedCols.GetItem(k);
    }
}

} // namespace talvo
