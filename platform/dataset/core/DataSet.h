#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

#include "platform/dataset/core/DataSetInterfaces.h"
#include "platform/dataset/core/Field.h"
#include "platform/dataset/core/Row.h"

namespace talvo::dataset {

class DataSource;
class DataLink;
class FilterExpression;

// The sixteen data-set events with the numbers the framework forwards.
enum class DataSetEvent : quint8 {
    BeforeEdit = 0,
    AfterEdit = 1,
    BeforeInsert = 2,
    AfterInsert = 3,
    BeforeDelete = 4,
    AfterDelete = 5,
    BeforePost = 6,
    AfterPost = 7,
    BeforeCancel = 8,
    AfterCancel = 9,
    OnCalcFields = 10,
    OnNewRecord = 11,
    BeforeScroll = 12,
    AfterScroll = 13,
    BeforeOpen = 14,
    AfterOpen = 15,
};
constexpr int DataSetEventCount = 16;

enum LocateOption : quint8 { LocateCaseInsensitive = 1, LocatePartialKey = 2 };
using LocateOptions = quint8;
enum FilterOption : quint8 { FilterCaseInsensitive = 1, FilterNoPartialCompare = 2 };
using FilterOptions = quint8;

// A stable identity of a row: it survives sorting and filtering and can be
// compared, ordered and turned into text and back.
struct Bookmark {
    quint64 id = 0;
    bool isNull() const { return id == 0; }
    QString toText() const { return id ? QString::number(id) : QString(); }
    static Bookmark fromText(const QString &text) { return Bookmark {text.toULongLong()}; }
    friend bool operator==(Bookmark a, Bookmark b) { return a.id == b.id; }
    friend bool operator!=(Bookmark a, Bookmark b) { return a.id != b.id; }
};

// Description of a result column (from a query's metadata or a table's
// definition).
struct FieldDef {
    QString name;
    FieldType type = FieldType::Unknown;
    int size = 0;
    bool required = false;
    bool readOnly = false;
    QString tableName; // base table of the column, when known
};

// One field of a client-side sort.
struct SortKey {
    QString field;
    bool descending = false;
    bool caseInsensitive = true;
};
// "[Field Name] ASC, F2 DESC" -> keys; throws DatabaseError on bad text.
QList<SortKey> parseSortText(const QString &text);

// The data set: an ordered set of rows in memory with a cursor, a state
// machine, fields, events, bookmarks, client-side sort and filter, and data
// sources to notify. Subclasses supply the rows (a query, a memory table)
// and write changes back.
class DataSet : public QObject, public FieldHost {
    Q_OBJECT
public:
    using EventHandler = std::function<void(DataSet &)>;

    explicit DataSet(QObject *parent = nullptr);
    ~DataSet() override;

    QString Name() const { return objectName(); }
    void setName(const QString &name) { setObjectName(name); }
    int Tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    // State
    DataSetState State() const { return m_state; }
    bool Active() const { return m_state != DataSetState::Inactive; }
    // A row being edited or inserted (not a key being set).
    bool IsEditing() const { return m_state == DataSetState::Edit || m_state == DataSetState::Insert; }
    void setActive(bool active);
    bool Modified() const { return m_modified; }
    bool CanModify() const override { return !m_readOnly; }
    bool ReadOnly() const { return m_readOnly; }
    void setReadOnly(bool ro) { m_readOnly = ro; }
    bool IsEmpty() const;
    bool Eof() const { return m_eof; }
    bool Bof() const { return m_bof; }
    // 1-based position of the current row; 0 when there is none.
    int RecNo() const;
    void setRecNo(int recNo);
    int RecordCount() const;

    // Opening and closing
    void Open();
    void Close();
    // Opens only to learn the columns: fields are bound, no row is fetched.
    void OpenFieldInfoOnly();
    bool FieldInfoOnly() const { return m_fieldInfoOnly; }
    virtual void Refresh();
    virtual void Requery();

    // Navigation
    void First();
    void Last();
    void Next();
    void Prior();
    int MoveBy(int distance);

    // Editing
    void Append();
    void Insert();
    void Edit();
    void Post();
    void Cancel();
    void Delete();
    // Lets the controls write what the user typed into the fields.
    void UpdateRecord();
    // Posts a modified record, cancels an unmodified one (before moving away).
    void CheckBrowseMode();

    // Search
    bool Locate(const QString &keyFields, const QVariant &keyValues, LocateOptions options = 0);
    QVariant Lookup(const QString &keyFields, const QVariant &keyValues, const QString &resultFields);

    // Controls
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return m_disableCount > 0; }

    // Fields
    const QList<Field *> &Fields() const { return m_fields; }
    int FieldCount() const { return int(m_fields.size()); }
    Field *FindField(const QString &name) const;
    Field *FieldByName(const QString &name) const;
    QList<Field *> fieldList(const QString &names) const;
    const QList<FieldDef> &FieldDefs() const { return m_fieldDefs; }
    // Changes whenever a field is added, removed, renamed or the fields are remade,
    // and whenever the data set takes its columns from a new result.
    quint64 fieldsVersion() const { return m_fieldsVersion; }
    quint64 columnsVersion() const { return m_columnsVersion; }
    // True when the fields were created by the data set itself.
    bool DefaultFields() const { return m_defaultFields; }

    // Bookmarks
    Bookmark GetBookmark() const;
    // The bookmark of the row at a position (0-based, current order), for
    // controls that paint several rows; null outside the rows.
    Bookmark BookmarkAt(int position) const;
    void GotoBookmark(Bookmark b);
    bool BookmarkValid(Bookmark b) const;
    int CompareBookmarks(Bookmark a, Bookmark b) const;

    // Client-side sort ("[Field Name] ASC, F2 DESC") and filter.
    QString Sort() const { return m_sortText; }
    void setSort(const QString &sortText);
    QString Filter() const { return m_filterText; }
    void setFilter(const QString &filterText);
    bool Filtered() const { return m_filtered; }
    void setFiltered(bool filtered);
    FilterOptions filterOptions() const { return m_filterOptions; }
    void setFilterOptions(FilterOptions options);
    std::function<bool(DataSet &)> OnFilterRecord;

    // The public event properties; they run before the subclass hook.
    void setEvent(DataSetEvent event, EventHandler handler);
    const EventHandler &event(DataSetEvent event) const { return m_events[int(event)]; }
    // Runs after each cursor open, before AfterOpen.
    std::function<void(DataSet &)> AfterOpenCursor;

    // Edit, Insert and SetKey: a record buffer is open.
    static bool isEditState(DataSetState state);

    // Read position for data links showing several records: the row at
    // `position` (0-based in the current order) is what fields read, without
    // moving the cursor or firing events. -1 returns to the current row.
    void setReadPosition(int position);
    int readPosition() const { return m_readPos; }
    int currentPosition() const { return m_pos; }

protected:
    // Subclass interface.
    // Learns the columns, calls bindFields(defs) and, unless `fieldInfoOnly`,
    // fills store()->rows with rows whose values are in field order
    // (fieldToColumn() maps each field to its column, -1 for calculated ones).
    virtual void internalOpen(bool fieldInfoOnly) = 0;
    virtual void internalClose() { }
    // Writes a posted row; `oldValues` are the values before editing (empty
    // for an insert). May change `values` (identity read back).
    virtual void internalPost(QList<QVariant> &values, const QList<QVariant> &oldValues, bool inserting);
    virtual void internalDelete(const QList<QVariant> &values);
    // Called after an event's public property ran.
    virtual void eventFired(DataSetEvent event) { Q_UNUSED(event); }
    // Sets defaults of a new record before OnNewRecord.
    virtual void initRecord(QList<QVariant> &values) { Q_UNUSED(values); }

    void fireEvent(DataSetEvent event);
    // The shared row storage (memory tables attach views to it).
    std::shared_ptr<RowStore> store() const { return m_store; }
    void setStore(std::shared_ptr<RowStore> store) { m_store = std::move(store); }
    // Rebuilds the visible order (filter, sort) and keeps the current row
    // when possible.
    void rebuildOrder();
    void dataEvent(DataEvent event, Field *field = nullptr);
    // Maps rows fetched in `defs` order into field order.
    QList<int> fieldToColumn() const { return m_fieldToColumn; }
    void resetPositionToFirst();
    // The rows in the current order (filter and sort applied).
    const std::vector<RowPtr> &orderedRows() const { return m_order; }
    void calculateRow(Row &row) const { ensureCalculated(row); }
    void checkActive() const;
    void checkInactive() const;
    virtual void bindFields(const QList<FieldDef> &defs);
    // The keys rows are ordered by (the sort text; memory tables: their index).
    virtual QList<SortKey> effectiveSortKeys() const { return m_sortKeys; }
    void sortOrder(std::vector<RowPtr> &order) const;
    // Stable sort of rows on field keys (text keys in Spanish order).
    void sortRows(std::vector<RowPtr> &rows, const QList<SortKey> &keys) const;

private:
    friend class DataLink;
    friend class DataSource;
    friend class Field;

    // Field storage
    QVariant fieldValue(int index) const override;
    QVariant fieldOldValue(int index) const override;
    void setFieldValue(Field *field, const QVariant &value) override;
    void addField(Field *field) override;
    void reindexFields();
    void removeField(Field *field) override;
    DataSet *hostDataSet() override { return this; }
    QObject *hostObject() override { return this; }
    void calculateFields(QList<QVariant> &values) const;
    void ensureCalculated(Row &row) const;
    // Values a row is read and written with: every field, and any column
    // the row holds past them (a view's master may have more).
    int rowWidth(const Row &row) const;
    QVariant lookupValue(const Field *field, const QList<QVariant> &values) const;

    RowPtr currentRow() const;
    bool rowPasses(Row &row);
    void setState(DataSetState state);
    void leaveEditState();
    void dropCurrentFromOrder();
    void doOpen(bool fieldInfoOnly);
    void moveTo(int pos);
    void releaseDefaultFields();
    void beginInsertAppend(bool append);
    int findRow(const QList<Field *> &fields, const QVariantList &values, LocateOptions options) const;
    void checkBrowseModeForScroll();
    void checkRequiredFields();
    void compileFilter();
    void repositionCurrentRow();

    std::shared_ptr<RowStore> m_store;
    std::vector<RowPtr> m_order;
    int m_pos = -1;
    bool m_bof = true;
    bool m_eof = true;
    int m_readPos = -1;
    bool m_modified = false;
    bool m_readOnly = false;
    bool m_fieldInfoOnly = false;
    int m_tag = 0;

    QList<QVariant> m_buffer;
    QList<QVariant> m_oldValues;
    RowPtr m_editRow;
    mutable QList<QVariant> *m_calcTarget = nullptr;

    QList<Field *> m_fields;
    // Fields by case-folded name (the first of a name wins, as in a walk of
    // the list); rebuilt on demand after any change of the fields or of a
    // field's name.
    struct FieldIndex;
    mutable std::unique_ptr<FieldIndex> m_fieldIndex;
    quint64 m_fieldsVersion = 0;
    quint64 m_columnsVersion = 0;
    bool m_defaultFields = false;
    QList<FieldDef> m_fieldDefs;
    QList<int> m_fieldToColumn;

    QList<DataSetListener *> m_sources; // the data sources
    int m_disableCount = 0;
    DataSetState m_disableState = DataSetState::Inactive;
    DataEvent m_enableEvent = DataEvent::DataSetChange;

    QString m_sortText;
    QList<SortKey> m_sortKeys;
    QString m_filterText;
    bool m_filtered = false;
    FilterOptions m_filterOptions = 0;
    std::shared_ptr<FilterExpression> m_filter;

    EventHandler m_events[DataSetEventCount];
};

QString dataSetStateName(DataSetState state);

// The refusal of a row posted without a value in a required field, named
// as the user sees it.
QString requiredFieldText(const QString &displayName);

} // namespace talvo::dataset
