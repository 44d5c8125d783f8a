#pragma once

#include <QList>
#include <QPointer>

#include "platform/dataset/core/DataSet.h"

namespace talvo::dataset {

enum IndexOption : quint8 { IndexDescending = 1, IndexCaseInsensitive = 2, IndexUnique = 4 };
using IndexOptions = quint8;

struct IndexDef {
    QString name;
    QString fields; // ";"-separated
    IndexOptions options = 0;
};

// A table in memory: typed fields, append/insert/edit/delete without a
// database, indexes (one or more fields, descending, case-insensitive) with
// key lookup, and views attached to it that share its rows with a cursor,
// sort and filter of their own.
class MemTable : public DataSet {
    Q_OBJECT
public:
    explicit MemTable(QObject *parent = nullptr);
    ~MemTable() override;

    // Structure without persistent fields (default fields are made from it).
    void addFieldDef(const QString &name, FieldType type, int size = 0, bool required = false);
    void clearFieldDefs() { m_defs.clear(); }
    // Opens with the structure of the persistent fields or the field defs.
    void CreateTable() { Open(); }
    // Removes every row (of the table and of the views attached to it).
    void EmptyTable();
    // Copies the structure (when `copyStructure` and the table is closed)
    // and every row of `source`, from its first row; the source ends on its
    // last row.
    void LoadFromDataSet(DataSet *source, bool copyStructure = true);

    // Indexes
    void AddIndex(const QString &name, const QString &fields, IndexOptions options = 0);
    void DeleteIndex(const QString &name);
    const QList<IndexDef> &Indexes() const { return m_indexes; }
    QString IndexName() const { return m_indexName; }
    // Orders the table by a named index; empty = no index (store order).
    void setIndexName(const QString &name);
    // Orders by an ad-hoc index on these fields (";"-separated, ascending).
    QString IndexFieldNames() const { return m_indexFieldNames; }
    void setIndexFieldNames(const QString &fields);
    // Sorts on fields (";"-separated) with index options.
    void SortOn(const QString &fields, IndexOptions options = 0);
    // Key lookup on the current index: exact match (FindKey) or the first
    // row at or after the key (FindNearest). The key may cover the leading
    // fields of the index only.
    bool FindKey(const QVariantList &keyValues);
    void FindNearest(const QVariantList &keyValues);

    // Views: a table attached to another one shares its rows.
    MemTable *AttachedTo() const { return m_master; }
    void setAttachedTo(MemTable *master);
    bool AttachedAutoRefresh() const { return m_autoRefresh; }
    void setAttachedAutoRefresh(bool on) { m_autoRefresh = on; }

protected:
    void internalOpen(bool fieldInfoOnly) override;
    void internalClose() override;
    void internalPost(QList<QVariant> &values, const QList<QVariant> &oldValues, bool inserting) override;
    void internalDelete(const QList<QVariant> &values) override;
    QList<SortKey> effectiveSortKeys() const override;
    void eventFired(DataSetEvent event) override;

private:
    struct KeyPart {
        int index;
        bool desc;
        bool ci;
    };
    QList<KeyPart> currentKeys() const;
    void reorder();
    int lowerBound(const QVariantList &key, bool *exact);
    void notifyViews();
    QList<FieldDef> structure() const;

    QList<FieldDef> m_defs;
    QList<IndexDef> m_indexes;
    QString m_indexName;
    QString m_indexFieldNames;
    QList<SortKey> m_sortOnKeys;
    QPointer<MemTable> m_master;
    QList<QPointer<MemTable>> m_views;
    bool m_autoRefresh = true;
    std::shared_ptr<RowStore> m_ownStore;
};

} // namespace talvo::dataset
