/*
 * Turns a key search into the text of a one-row query, keeps lists of data set references, and
 * reads rows through a private link. BuildNavigatorStatement runs nothing: it returns lines,
 * values and a map from parameters to fields, which the caller binds. The collection owns its
 * items, but an item merely points at its data set.
 */
#include "framework/data/fwDBNavigator.h"

#include "framework/data/fwExceptions.h"
#include "framework/data/fwSQL.h"
#include "platform/core/VariantList.h"

namespace talvo {

namespace {

bool isEmptyOperator(const QVariant &op)
{
    return op.isNull() || op.toString().isEmpty();
}

} // namespace

TfwNavigatorStatement BuildNavigatorStatement(const QStringList &fieldNames, const QVariant &values,
    const QVariant &operators, bool descending, const QString &tableName, bool perCompany, int company)
{
    TfwNavigatorStatement st;
    const QVariantList vals = valueList(values);
    const QVariantList ops = valueList(operators);
    if (vals.size() != ops.size())
        throw EfwException(QStringLiteral("Navigator Select Where: Invalid Number of Arguments"));
    st.values = vals;

    // The direction goes on each field, so with DESC "Top 1" picks the last row in key order:
    // "Empresa DESC, Codigo DESC".
    const QString direction = descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC");
    QStringList order;
    for (const QString &f : fieldNames)
        order << f + direction;

    QStringList conditions;
    if (!values.isNull()) {
        // A field with an empty operator gets no condition and no parameter. Operators "=", "" and
        // ">" give two conditions and parameterFields 0, 2, so the second parameter takes the
        // value at index 2.
        for (int i = 0; i < fieldNames.size() && i < ops.size(); ++i) {
            if (isEmptyOperator(ops[i]))
                continue;
            conditions << fieldNames[i] + u' ' + ops[i].toString() + QStringLiteral(" :@") + fieldNames[i];
            st.parameterFields << i;
        }
    }
    // The company is written into the text as a number, so it has no entry in parameterFields.
    if (perCompany)
        conditions << QStringLiteral(" Empresa = ") + QString::number(company);

    st.lines << QStringLiteral("Select Top 1 ") + fieldNames.join(QStringLiteral(", "));
    st.lines << QStringLiteral("   From ") + SqlName(tableName);
    if (!conditions.isEmpty())
        st.lines << QStringLiteral("   Where ") + conditions.join(QStringLiteral(" AND "));
    st.lines << QStringLiteral("   Order By ") + order.join(QStringLiteral(", "));
    return st;
}

void TfwDataSetItem::Assign(const TfwDataSetItem &other)
{
    if (m_collection)
        m_collection->BeginUpdate();
    m_dataSet = other.m_dataSet;
    if (m_collection)
        m_collection->EndUpdate();
}

TfwDataSetItem *TfwDataSetCollection::Add(dataset::DataSet *ds)
{
    // Items are held by pointer, so the returned address stays good when the vector grows.
    m_items.push_back(std::make_unique<TfwDataSetItem>(this));
    m_items.back()->SetDataSet(ds);
    return m_items.back().get();
}

void TfwDataSetCollection::Assign(const TfwDataSetCollection &other)
{
    if (&other == this)
        return;
    BeginUpdate();
    // Items are made anew because each one keeps a pointer to its own collection. Item pointers
    // handed out before are dead after the move.
    std::vector<std::unique_ptr<TfwDataSetItem>> items;
    items.reserve(other.m_items.size());
    for (const auto &item : other.m_items) {
        items.push_back(std::make_unique<TfwDataSetItem>(this));
        items.back()->SetDataSet(item->DataSet());
    }
    m_items = std::move(items);
    EndUpdate();
}

dataset::DataSet *TfwDataSetCollection::FindDataSet(const QString &name) const
{
    for (const auto &item : m_items) {
        dataset::DataSet *ds = item->DataSet();
        if (ds && ds->Name().compare(name, Qt::CaseInsensitive) == 0)
            return ds;
    }
    return nullptr;
}

TCursorInspect::TCursorInspect(dataset::DataSet *ds)
    : m_source(std::make_unique<dataset::DataSource>())
{
    m_source->setDataSet(ds);
    setDataSource(m_source.get());
    m_savedReadPosition = ds ? ds->readPosition() : -1;
}

// The row fields read is put back as it was, whatever window the caller used.
TCursorInspect::~TCursorInspect()
{
    // Must come before the link is detached, since the data set is reached through it. A saved
    // position below 0 falls back to the current row.
    if (dataset::DataSet *ds = dataSet())
        ds->setReadPosition(m_savedReadPosition >= 0 ? m_savedReadPosition : ds->currentPosition());
    // m_source is destroyed before the DataLink base, so the link lets go of it here.
    setDataSource(nullptr);
}

} // namespace talvo
