#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <memory>
#include <stdexcept>
#include <vector>

#include "framework/data/fwFilterParser.h"
#include "platform/core/MessageError.h"
#include "platform/dataset/core/Field.h"

struct QMetaObject;

namespace talvo {

class TfwConnection;
class TfwDataComponent;
class TfwQuery;
class TfwCustomQueryMaker;
class TfwSQLQueryConstructor;
class TfwFieldFilterParser;
namespace dataset {
class SqlParameter;
}

// A fault of the query maker's set-up or of its statement (not a business
// error: the application handler logs it).
class EQueryMakerError : public MessageError {
public:
    using MessageError::MessageError;
};

// The parser's type code of a data-set field type (code 0 for none it knows).
FilterFieldType FilterTypeCode(dataset::FieldType type);

// An ordered collection owning its items.
template<class Item> class TfwQueryCollection {
public:
    int Count() const { return int(m_items.size()); }
    Item *GetItem(int index) const { return m_items.at(size_t(index)).get(); }
    void Delete(int index) { m_items.erase(m_items.begin() + index); }
    void Clear() { m_items.clear(); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }
    // Replaces the items by copies of `other`'s.
    void Assign(const TfwQueryCollection &other)
    {
        if (&other == this)
            return;
        std::vector<std::unique_ptr<Item>> items;
        items.reserve(other.m_items.size());
        for (const auto &item : other.m_items)
            items.push_back(std::make_unique<Item>(*item));
        m_items = std::move(items);
    }

protected:
    Item *append(std::unique_ptr<Item> item)
    {
        m_items.push_back(std::move(item));
        return m_items.back().get();
    }
    std::vector<std::unique_ptr<Item>> m_items;
};

class TfwQuerySource {
public:
    TfwDataComponent *DataComponent = nullptr; // not owned, always set
    QString Alias;
    // The alias, else the data component's caption.
    QString GetCaption() const;
};

class TfwQuerySources : public TfwQueryCollection<TfwQuerySource> {
public:
    TfwQuerySources() = default;
    // The sources of a maker: while the maker has no company (0), the first
    // source added gives it its own (the company of the data it works on).
    explicit TfwQuerySources(int &makerCompany)
        : m_makerCompany(&makerCompany)
    {
    }
    TfwQuerySources(const TfwQuerySources &) = delete;
    TfwQuerySources &operator=(const TfwQuerySources &) = delete;

    TfwQuerySource *Add(TfwDataComponent *dataComponent, const QString &alias = QString());
    // Table name compared without case.
    TfwQuerySource *FindByTable(const QString &tableName) const;
    // Table name compared with case (how the statement text matches sources).
    TfwQuerySource *FindByTableExact(const QString &tableName) const;

private:
    int *m_makerCompany = nullptr;
};

enum TfwJoinType : quint8 { jtLeft = 0, jtRight = 1, jtInner = 2, jtFull = 3 };

class TfwQueryJoin {
public:
    QString LeftTable;
    QString LeftFields; // ";"-separated
    QString RightTable; // the derived table's alias when SubQuery is set
    QString RightFields; // ";"-separated, in the order of LeftFields
    quint8 JoinType = jtLeft;
    QString SubQuery;
    bool NoExpand = false;
    QString SQLDirect; // a whole join clause written by the caller
};

class TfwQueryJoins : public TfwQueryCollection<TfwQueryJoin> {
public:
    TfwQueryJoin *Add(const QString &leftTable, const QString &leftFields, const QString &rightTable,
        const QString &rightFields, quint8 joinType);
    // Joins two components by their tables and primary keys; nothing when either is missing.
    TfwQueryJoin *AddDataComponents(TfwDataComponent *left, TfwDataComponent *right, quint8 joinType);
    TfwQueryJoin *AddSQLDirect(const QString &sql);
};

enum TfwQueryColType : quint8 { qcField, qcExpression };

class TfwQueryCol {
public:
    QString FieldName;
    QString TableName;
    QString DisplayFormat;
    FilterFieldType DataType = FilterFieldType::String;
    bool Aggregate = false;
    bool MatchWords = false;
    QString EnumText; // "|No|Si"
    const QMetaObject *LookupClass = nullptr;
    QString EditModule;

    QString Expression() const { return m_expression; }
    TfwQueryColType ColType() const { return m_colType; }
    // The stored label, else the column's SQL text.
    QString DisplayLabel() const;
    QString StoredLabel() const { return m_displayLabel; }
    void SetDisplayLabel(const QString &label) { m_displayLabel = label; }
    // "(expr) AS name", "[table].[field]" or the field alone.
    QString SQLText() const;
    // The result field bound by the maker's Open.
    dataset::Field *Field() const { return m_field; }

private:
    friend class TfwQueryCols;
    friend class TfwCustomQueryMaker;
    QString m_expression;
    TfwQueryColType m_colType = qcField;
    QString m_displayLabel;
    QPointer<dataset::Field> m_field;
};

class TfwQueryCols : public TfwQueryCollection<TfwQueryCol> {
public:
    void Clear()
    {
        TfwQueryCollection::Clear();
        m_keyFieldNamesCached = false;
    }
    TfwQueryCol *Add(const QString &tableName, const QString &fieldName);
    // Adds the table and field of each of `design`'s columns (a designed
    // view's columns onto the maker that runs it).
    void AddFieldsOf(const TfwQueryCols &design);
    TfwQueryCol *AddLabeled(
        const QString &tableName, const QString &fieldName, FilterFieldType dataType, const QString &displayLabel);
    // A calculated column; an empty label means the name. The name must be an
    // identifier (EComponentError).
    TfwQueryCol *AddExpression(const QString &name, const QString &expression, const QString &displayLabel = QString(),
        FilterFieldType dataType = FilterFieldType::String, const QString &displayFormat = QString());
    // Both names compared without case.
    TfwQueryCol *Find(const QString &tableName, const QString &fieldName) const;
    // One column per primary-key field of the component, in key order.
    void AssignKeyFields(TfwDataComponent *dataComponent);
    // One value, a list for several columns, a list of one empty value for none.
    void GetFieldValues(QVariant &values) const;
    QVariant FieldValues() const
    {
        QVariant v;
        GetFieldValues(v);
        return v;
    }
    // The bound result fields' names joined by ";".
    QString KeyFieldNames() const;
    // Each column takes the result field of the maker's column of the same
    // table and name; none when the maker has no such column.
    void BindToQuery(TfwCustomQueryMaker &maker);
    // Copies of `other`'s columns, bound to no result field.
    void Assign(const TfwQueryCols &other);

private:
    friend class TfwCustomQueryMaker;
    mutable QString m_keyFieldNames;
    mutable bool m_keyFieldNamesCached = false;
};

class TfwQueryFilter {
public:
    QString Expression; // the user's filter text, or SQL when Raw
    QString FieldName;
    QString TableName;
    bool Raw = false;
    TfwQueryCol *Column = nullptr; // not owned
    // Resolved each time the statement is built.
    TfwDataComponent *DataComponent = nullptr;
    dataset::Field *Field = nullptr;
};

class TfwQueryFilters : public TfwQueryCollection<TfwQueryFilter> {
public:
    TfwQueryFilter *Add(const QString &tableName, const QString &fieldName);
    // Adds a copy of each of `design`'s filters: table, field, text and
    // whether it is raw SQL.
    void AddCopiesOf(const TfwQueryFilters &design);
    TfwQueryFilter *Find(const QString &tableName, const QString &fieldName) const;
    void ClearExpressions();
    // Each filter takes the data component of its table among `sources` and
    // that component's field of its name; either stays unset when not found.
    void BindFields(const TfwQuerySources &sources);
    // Copies of `other`'s filters, bound to nothing (no column, source or field).
    void Assign(const TfwQueryFilters &other);
};

class TfwQueryGroupItem {
public:
    QString TableName;
    QString FieldName;
    QString Expression() const { return m_expression; }
    TfwQueryColType ColType() const { return m_colType; }
    QString SQLText() const;

private:
    friend class TfwQueryGroup;
    QString m_expression;
    TfwQueryColType m_colType = qcField;
};

class TfwQueryGroup : public TfwQueryCollection<TfwQueryGroupItem> {
public:
    TfwQueryGroupItem *Add(const QString &tableName, const QString &fieldName);
    TfwQueryGroupItem *AddExpression(const QString &name, const QString &expression);
    TfwQueryGroupItem *Find(const QString &tableName, const QString &fieldName) const;
};

class TfwQueryOrderItem {
public:
    QString TableName;
    QString FieldName;
    bool Descendent = false;
    QString Expression() const { return QString(); }
    TfwQueryColType ColType() const { return qcField; }
    QString SQLText() const;
};

class TfwQueryOrder : public TfwQueryCollection<TfwQueryOrderItem> {
public:
    TfwQueryOrderItem *Add(const QString &tableName, const QString &fieldName, bool descendent = false);
    // Adds each of `design`'s order items.
    void AddCopiesOf(const TfwQueryOrder &design);
};

// Writes one SELECT from source components, joins, columns, the user's
// filters, grouping and order, scoped to a company, runs it on its own query
// and binds the result fields back to the columns.
class TfwCustomQueryMaker : public QObject {
    Q_OBJECT
public:
    // `company`: the company a per-company first source selects in (the
    // CompanyNumber below), given by whoever makes the maker: a window the
    // open company. A report's maker is made with 0 and takes the company of
    // its first source, the data the report works on.
    explicit TfwCustomQueryMaker(int company, QObject *owner = nullptr);
    ~TfwCustomQueryMaker() override;

    // Not owned; without one the first source's connection is taken.
    TfwConnection *Connection() const;
    void SetConnection(TfwConnection *connection);

    TfwQuerySources &Sources() { return m_sources; }
    TfwQueryJoins &Joins() { return m_joins; }
    TfwQueryCols &Cols() { return m_cols; }
    TfwQueryCols &KeyCols() { return m_keyCols; }
    TfwQueryCols &CalculatedCols() { return m_calculatedCols; }
    TfwQueryFilters &Filters() { return m_filters; }
    TfwQueryGroup &Group() { return m_group; }
    TfwQueryOrder &Order() { return m_order; }
    TfwQuery *QueryData() const { return m_queryData; }
    TfwQuery *GetQuery() const { return m_queryData; }

    bool CompanyFilter = true;
    int CompanyNumber;
    int Top = 0;
    bool Distinct = false;
    QString Having;
    // Text written before the SELECT, two line breaks apart; empty by default.
    QString PrefixText;

    bool InheritFieldProperties() const { return m_inheritFieldProperties; }
    void SetInheritFieldProperties(bool value);
    bool ForwardOnly() const { return m_forwardOnly; }
    void SetForwardOnly(bool value);
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool value);

    void Prepare() { PrepareQuery(false); }
    void PrepareQuery(bool autoGroupBy);
    // The statement text of the last prepare (CR LF line ends).
    QString SQLText() const { return m_sqlText; }
    // The WHERE and ORDER BY parts the statement would have, without their
    // keywords, for a caller that writes its own select list; the first
    // source decides the company condition.
    QString WhereText();
    QString OrderByText() const { return buildOrderBy(); }
    bool Prepared() const { return m_prepared; }
    void Open();
    void Close();
    void Unprepare();
    void Requery();
    dataset::SqlParameter *ParamByName(const QString &name) const;
    // Empties every collection and the row limit; the switches stay.
    void Clear();
    // Replaces every collection by copies of `other`'s (a run maker filled
    // from a design maker); a filter on a column keeps to the copied column.
    void Assign(const TfwCustomQueryMaker &other);
    // The field of that name in the data set of the source whose table name is
    // exactly `tableName`; nullptr when there is none.
    dataset::Field *FindSourceField(const QString &tableName, const QString &fieldName) const;

protected:
    QString className() const;

private:
    QString buildSelectList() const;
    QString buildFrom() const;
    QString joinText(const TfwQueryJoin &join) const;
    QString buildWhere();
    QString filterCondition(TfwQueryFilter &filter);
    QString buildGroupBy() const;
    QString buildOrderBy() const;
    QString buildStatement();
    bool isCompanySource(const QString &tableName) const;
    TfwQueryCol *calculatedFor(const TfwQueryCol &col) const;
    void bindFields();
    void inheritProperties();

    QPointer<TfwConnection> m_connection;
    TfwQuerySources m_sources;
    TfwQueryJoins m_joins;
    TfwQueryCols m_cols;
    TfwQueryCols m_keyCols;
    TfwQueryCols m_calculatedCols;
    TfwQueryFilters m_filters;
    TfwQueryGroup m_group;
    TfwQueryOrder m_order;
    TfwQuery *m_queryData;
    std::unique_ptr<TfwSQLQueryConstructor> m_builder;
    std::unique_ptr<TfwFieldFilterParser> m_parser;
    bool m_inheritFieldProperties = false;
    bool m_forwardOnly = false;
    bool m_readOnly = false;
    quint8 m_savedCursorType;
    quint8 m_savedLockType;
    bool m_prepared = false;
    QString m_sqlText;
};

// The maker as windows and reports hold it.
class TfwQueryMaker : public TfwCustomQueryMaker {
    Q_OBJECT
public:
    using TfwCustomQueryMaker::TfwCustomQueryMaker;
};

} // namespace talvo
