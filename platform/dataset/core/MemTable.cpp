/*
 * An in-memory table that keeps its rows in a store, which other tables attached to it as views
 * can share. Opening picks the store, either its own or its master's, and binds the fields to the
 * columns. Indexes and sort settings only decide the order in which rows are shown, and key
 * searches depend on that order. Any change to the shared rows has to reach the other tables
 * through notifyViews, which rebuilds their order.
 */
#include "platform/dataset/core/MemTable.h"

#include <algorithm>

#include "platform/dataset/core/DatabaseError.h"

namespace talvo::dataset {

MemTable::MemTable(QObject *parent)
    : DataSet(parent)
    , m_ownStore(store())
{
}

// Close is called here because, once this destructor ends, virtual calls no longer reach the
// overrides of this class. Views are closed while m_master is still set, so their internalClose
// takes the view's path; afterwards they are detached and their next opening uses their own store.
MemTable::~MemTable()
{
    Close();
    if (m_master)
        m_master->m_views.removeAll(this);
    for (const QPointer<MemTable> &v : std::as_const(m_views))
        if (v) {
            v->Close();
            v->m_master = nullptr;
        }
}

void MemTable::addFieldDef(const QString &name, FieldType type, int size, bool required)
{
    checkInactive();
    m_defs << FieldDef {name, type, size, required, false, QString()};
}

// Field objects take precedence over definitions from addFieldDef. Only Data fields give columns;
// calculated and lookup fields have nothing to store.
QList<FieldDef> MemTable::structure() const
{
    if (!Fields().isEmpty()) {
        QList<FieldDef> defs;
        for (Field *f : Fields())
            if (f->Kind() == FieldKind::Data)
                defs << FieldDef {f->FieldName(), f->DataType(), f->Size(), f->Required(), false, QString()};
        return defs;
    }
    return m_defs;
}

void MemTable::internalOpen(bool fieldInfoOnly)
{
    Q_UNUSED(fieldInfoOnly);
    if (m_master) {
        if (!m_master->Active())
            throw DatabaseError(QStringLiteral("Cannot perform this operation on a closed dataset"));
        setStore(m_master->store());
        // A view binds to the master's definitions because both read the same rows, so a column
        // must have the same position in each.
        bindFields(m_master->FieldDefs());
    } else {
        setStore(m_ownStore);
        const QList<FieldDef> defs = structure();
        // A table that has only calculated or lookup fields still opens, with no stored columns;
        // the error is for one with neither fields nor definitions.
        if (defs.isEmpty() && Fields().isEmpty())
            throw DatabaseError(QStringLiteral("Missing data provider or data packet"));
        bindFields(defs);
    }
}

void MemTable::internalClose()
{
    if (!m_master) {
        // Rows last only as long as their owner is open. Views show the same store, so they close
        // with it, while a closing view leaves the rows alone.
        m_ownStore->rows.clear();
        for (const QPointer<MemTable> &v : std::as_const(m_views))
            if (v)
                v->Close();
    }
}

void MemTable::EmptyTable()
{
    checkActive();
    // A pending edit is dropped before its row disappears. On a view this empties the master's
    // store, hence the notifyViews at the end.
    if (IsEditing())
        Cancel();
    store()->rows.clear();
    rebuildOrder();
    resetPositionToFirst();
    dataEvent(DataEvent::DataSetChange);
    notifyViews();
}

// Appends the source's rows to those already present, so loading twice doubles them. A closed
// source is opened and stays open, with its cursor at the end.
void MemTable::LoadFromDataSet(DataSet *source, bool copyStructure)
{
    if (!source)
        return;
    if (!source->Active())
        source->Open();
    if (!Active()) {
        // The structure is copied only into a closed table without fields. Every source field
        // becomes a stored column, calculated ones included, and none is marked required.
        if (copyStructure && Fields().isEmpty()) {
            m_defs.clear();
            for (Field *f : source->Fields())
                m_defs << FieldDef {f->FieldName(), f->DataType(), f->Size(), false, false, QString()};
        }
        Open();
    }
    // Columns are paired by name once, before the row loop. Those with no counterpart in the
    // source get no value.
    QList<QPair<Field *, Field *>> map;
    for (Field *f : Fields()) {
        if (f->Kind() != FieldKind::Data)
            continue;
        if (Field *s = source->FindField(f->FieldName()))
            map << qMakePair(f, s);
    }
    DisableControls();
    source->DisableControls();
    try {
        source->First();
        while (!source->Eof()) {
            RowPtr row = store()->newRow(FieldCount());
            for (const auto &[dst, src] : std::as_const(map))
                row->setValue(dst->Index(), dst->convert(src->Value()));
            store()->rows.push_back(row);
            source->Next();
        }
    } catch (...) {
        // convert throws on a value that does not fit the column. Rows copied before that remain,
        // so the order is rebuilt to include them, and both data sets get their controls back
        // before the error goes on.
        source->EnableControls();
        rebuildOrder();
        EnableControls();
        throw;
    }
    source->EnableControls();
    rebuildOrder();
    resetPositionToFirst();
    EnableControls();
    notifyViews();
}

// ---- indexes -------------------------------------------------------------

void MemTable::AddIndex(const QString &name, const QString &fields, IndexOptions options)
{
    for (const IndexDef &d : std::as_const(m_indexes))
        if (d.name.compare(name, Qt::CaseInsensitive) == 0)
            throw DatabaseError(QStringLiteral("Duplicate index name '%1'").arg(name));
    if (Active())
        fieldList(fields);
    m_indexes << IndexDef {name, fields, options};
}

void MemTable::DeleteIndex(const QString &name)
{
    for (int i = 0; i < m_indexes.size(); ++i)
        if (m_indexes[i].name.compare(name, Qt::CaseInsensitive) == 0) {
            // An index in use is deselected first, which also clears the other sort settings;
            // otherwise m_indexName would refer to a missing definition.
            if (m_indexName.compare(name, Qt::CaseInsensitive) == 0)
                setIndexName(QString());
            m_indexes.removeAt(i);
            return;
        }
    throw DatabaseError(QStringLiteral("Index '%1' not found").arg(name));
}

void MemTable::setIndexName(const QString &name)
{
    if (!name.isEmpty()) {
        bool found = false;
        for (const IndexDef &d : std::as_const(m_indexes))
            found = found || d.name.compare(name, Qt::CaseInsensitive) == 0;
        if (!found)
            throw DatabaseError(QStringLiteral("Index '%1' not found").arg(name));
    }
    m_indexName = name;
    // Index name, index fields and SortOn keys exclude one another: each setter clears the other
    // two, so the last call decides the order.
    m_indexFieldNames.clear();
    m_sortOnKeys.clear();
    reorder();
}

void MemTable::setIndexFieldNames(const QString &fields)
{
    // The result is dropped; the lookup runs before any setting changes, so if it throws, the
    // previous order stays in force.
    if (Active())
        fieldList(fields);
    m_indexFieldNames = fields;
    m_indexName.clear();
    m_sortOnKeys.clear();
    reorder();
}

void MemTable::SortOn(const QString &fields, IndexOptions options)
{
    QList<SortKey> keys;
    // "Name; Date" gives the keys Name and Date, and the options apply to all of them alike. An
    // empty text gives no keys.
    for (const QString &n : fields.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        keys << SortKey {n.trimmed(), bool(options & IndexDescending), bool(options & IndexCaseInsensitive)};
    if (Active())
        for (const SortKey &k : keys)
            FieldByName(k.field);
    m_sortOnKeys = keys;
    m_indexName.clear();
    m_indexFieldNames.clear();
    reorder();
}

// Shows an open table in its new order.
void MemTable::reorder()
{
    if (Active()) {
        CheckBrowseMode();
        rebuildOrder();
        dataEvent(DataEvent::DataSetChange);
    }
}

// Turns whichever sort setting is in force into column positions, looked up afresh on each call.
// Plain index fields sort ascending and with regard to case. An empty result means no order was
// chosen.
QList<MemTable::KeyPart> MemTable::currentKeys() const
{
    QList<KeyPart> keys;
    if (!m_indexName.isEmpty()) {
        for (const IndexDef &d : m_indexes)
            if (d.name.compare(m_indexName, Qt::CaseInsensitive) == 0)
                for (Field *f : fieldList(d.fields))
                    keys << KeyPart {
                        f->Index(), bool(d.options & IndexDescending), bool(d.options & IndexCaseInsensitive)};
    } else if (!m_indexFieldNames.isEmpty()) {
        for (Field *f : fieldList(m_indexFieldNames))
            keys << KeyPart {f->Index(), false, false};
    } else {
        for (const SortKey &k : m_sortOnKeys)
            keys << KeyPart {FieldByName(k.field)->Index(), k.descending, k.caseInsensitive};
    }
    return keys;
}

QList<SortKey> MemTable::effectiveSortKeys() const
{
    const QList<KeyPart> parts = currentKeys();
    if (parts.isEmpty())
        return DataSet::effectiveSortKeys();
    QList<SortKey> keys;
    for (const KeyPart &k : parts)
        keys << SortKey {Fields()[k.index]->FieldName(), k.desc, k.ci};
    return keys;
}

// Finds the first row not before the key and reports whether it matches. With keys 10, 20, 20, 30,
// searching 20 gives 1 and exact; 25 gives 3 and not exact; 40 gives 4, one past the end.
int MemTable::lowerBound(const QVariantList &key, bool *exact)
{
    checkActive();
    CheckBrowseMode();
    const QList<KeyPart> keys = currentKeys();
    if (keys.isEmpty())
        throw DatabaseError(QStringLiteral("No index currently active"));
    // Only the parts both sides have are compared, so a shorter key matches on the leading index
    // fields and surplus values are ignored.
    const int n = std::min(int(keys.size()), int(key.size()));
    QVariantList conv;
    for (int i = 0; i < n; ++i) {
        try {
            conv << Fields()[keys[i].index]->convert(key[i]);
        } catch (const DatabaseError &) {
            conv << key[i];
        }
    }
    auto cmp = [&](const RowPtr &r) {
        for (int i = 0; i < n; ++i) {
            int c = compareValues(r->value(keys[i].index), conv[i], keys[i].ci);
            if (c != 0)
                return keys[i].desc ? -c : c;
        }
        return 0;
    };
    // Rows of the current order are sorted by the index: binary search.
    const std::vector<RowPtr> &rows = orderedRows();
    int lo = 0;
    int hi = int(rows.size());
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (cmp(rows[mid]) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    *exact = lo < int(rows.size()) && cmp(rows[lo]) == 0;
    return lo;
}

bool MemTable::FindKey(const QVariantList &keyValues)
{
    bool exact = false;
    const int pos = lowerBound(keyValues, &exact);
    if (!exact)
        return false;
    // Positions from lowerbound start at 0, record numbers at 1. Without a match the cursor is not
    // moved.
    setRecNo(pos + 1);
    return true;
}

void MemTable::FindNearest(const QVariantList &keyValues)
{
    bool exact = false;
    const int pos = lowerBound(keyValues, &exact);
    // A key beyond all rows goes to the last one; an empty table takes this path too.
    if (pos >= RecordCount()) {
        Last();
        return;
    }
    setRecNo(pos + 1);
}

// ---- views ---------------------------------------------------------------

void MemTable::setAttachedTo(MemTable *master)
{
    checkInactive();
    if (master == this)
        throw DatabaseError(QStringLiteral("A table cannot be attached to itself"));
    if (m_master)
        m_master->m_views.removeAll(this);
    // Attaching to a view leads to the table that view shows, because notifyViews looks only one
    // level up for the root.
    while (master && master->m_master)
        master = master->m_master;
    m_master = master;
    if (master)
        master->m_views << this;
}

// Refreshes the root and its other views whichever table made the change. Tables that are closed,
// have auto-refresh off or are not browsing are passed over, so an edit in progress keeps its
// order.
void MemTable::notifyViews()
{
    MemTable *root = m_master ? m_master.data() : this;
    QList<MemTable *> tables {root};
    for (const QPointer<MemTable> &v : std::as_const(root->m_views))
        if (v)
            tables << v.data();
    for (MemTable *t : tables) {
        if (t == this || !t->Active() || !t->m_autoRefresh)
            continue;
        if (t->State() != DataSetState::Browse)
            continue;
        t->rebuildOrder();
        t->dataEvent(DataEvent::DataSetChange);
    }
}

void MemTable::internalPost(QList<QVariant> &values, const QList<QVariant> &oldValues, bool inserting)
{
    Q_UNUSED(oldValues);
    if (!inserting)
        return;
    // Unique indexes refuse a second row with the same key.
    for (const IndexDef &d : std::as_const(m_indexes)) {
        if (!(d.options & IndexUnique))
            continue;
        const QList<Field *> fields = fieldList(d.fields);
        // Scans the whole store, not the current order. The new row must not be in it yet, or it
        // would match itself. All index fields must be equal: with a key of two columns, (1, A)
        // and (1, B) can coexist.
        for (const RowPtr &r : store()->rows) {
            bool same = true;
            for (Field *f : fields)
                same = same
                    && compareValues(r->value(f->Index()), values.value(f->Index()), d.options & IndexCaseInsensitive)
                        == 0;
            if (same)
                throw DatabaseError(QStringLiteral("Key violation."));
        }
    }
}

void MemTable::internalDelete(const QList<QVariant> &values)
{
    Q_UNUSED(values);
}

// Covers posts and deletes. EmptyTable and LoadFromDataSet change the store directly and call
// notifyViews themselves.
void MemTable::eventFired(DataSetEvent event)
{
    if (event == DataSetEvent::AfterPost || event == DataSetEvent::AfterDelete)
        notifyViews();
}

} // namespace talvo::dataset
