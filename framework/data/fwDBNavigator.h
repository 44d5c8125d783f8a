#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

#include "platform/dataset/core/DataSource.h"

namespace talvo {

// One key-order search of the navigator as statement lines and the
// parameters they use.
struct TfwNavigatorStatement {
    QStringList lines;
    // Index into the searched fields of each ":@" parameter, in order.
    QList<int> parameterFields;
    QVariantList values; // one per field
};

// Builds the "Select Top 1" statement of a navigator search. Throws
// EfwException "Navigator Select Where: Invalid Number of Arguments" when the
// values and operators differ in number.
TfwNavigatorStatement BuildNavigatorStatement(const QStringList &fieldNames, const QVariant &values,
    const QVariant &operators, bool descending, const QString &tableName, bool perCompany, int company);

// A list of references to data sets, kept by module windows and designers.
class TfwDataSetCollection;

class TfwDataSetItem final {
public:
    explicit TfwDataSetItem(TfwDataSetCollection *collection)
        : m_collection(collection)
    {
    }
    // None once the data set is gone.
    dataset::DataSet *DataSet() const { return m_dataSet; }
    void SetDataSet(dataset::DataSet *ds) { m_dataSet = ds; }
    void Assign(const TfwDataSetItem &other);
    TfwDataSetCollection *Collection() const { return m_collection; }

private:
    TfwDataSetCollection *m_collection;
    QPointer<dataset::DataSet> m_dataSet;
};

class TfwDataSetCollection final {
public:
    TfwDataSetItem *Add(dataset::DataSet *ds);
    // The same data sets as `other`, in its order.
    void Assign(const TfwDataSetCollection &other);
    TfwDataSetItem *GetItem(int index) const { return m_items.at(size_t(index)).get(); }
    int Count() const { return int(m_items.size()); }
    void Clear() { m_items.clear(); }
    // The first data set whose name matches without regard to case.
    dataset::DataSet *FindDataSet(const QString &name) const;
    void BeginUpdate() { ++m_updateCount; }
    void EndUpdate() { --m_updateCount; }
    int UpdateCount() const { return m_updateCount; }

private:
    std::vector<std::unique_ptr<TfwDataSetItem>> m_items;
    int m_updateCount = 0;
};

// Walks the rows of a data set through a link's own buffers without moving
// the data set: set BufferCount, then ActiveRecord 0..BufferCount-1 and read
// the fields. Destroying it puts the active record back.
class TCursorInspect final : public dataset::DataLink {
public:
    explicit TCursorInspect(dataset::DataSet *ds);
    ~TCursorInspect() override;

private:
    std::unique_ptr<dataset::DataSource> m_source;
    int m_savedReadPosition = -1;
};

} // namespace talvo
