/*
 * Keeps rows in memory with a current position, an edit buffer, sorting, filtering and search. The
 * rows live in the store; m_order is the filtered and sorted view of them, and m_pos, m_readPos
 * and the searches count in that view. Edit and Insert work on m_buffer, which Post copies to the
 * row and Cancel drops. Field reads go through fieldValue, which picks the source: a calculation
 * in progress, another read position, the edit buffer or the current row. Listeners learn of
 * changes through dataEvent, the program's handlers through fireEvent.
 */
#include "platform/dataset/core/DataSet.h"

#include <QCollator>
#include <QScopedValueRollback>
#include <QSet>
#include <algorithm>

#include "platform/dataset/core/DatabaseError.h"
#include "platform/dataset/core/FilterExpression.h"

namespace talvo::dataset {

QString requiredFieldText(const QString &displayName)
{
    return QStringLiteral("El campo '%1' debe tener un valor").arg(displayName);
}

QString dataSetStateName(DataSetState state)
{
    switch (state) {
    case DataSetState::Inactive:
        return QStringLiteral("Inactive");
    case DataSetState::Browse:
        return QStringLiteral("Browse");
    case DataSetState::Edit:
        return QStringLiteral("Edit");
    case DataSetState::Insert:
        return QStringLiteral("Insert");
    case DataSetState::SetKey:
        return QStringLiteral("SetKey");
    case DataSetState::CalcFields:
        return QStringLiteral("CalcFields");
    }
    return QString();
}

// Example: "[Due Date] DESC, Name" gives Due Date descending and Name ascending. Brackets are
// needed for a name with a blank, which would otherwise end at it. The text is split at commas
// before brackets are looked at, so a bracketed name cannot hold a comma. A word other than ASC or
// DESC after the name throws.
QList<SortKey> parseSortText(const QString &text)
{
    QList<SortKey> keys;
    for (const QString &partRaw : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        QString part = partRaw.trimmed();
        if (part.isEmpty())
            continue;
        SortKey k;
        QString name;
        if (part.startsWith(QLatin1Char('['))) {
            const qsizetype end = part.indexOf(QLatin1Char(']'));
            if (end < 0)
                throw DatabaseError(QStringLiteral("Invalid sort text: %1").arg(text));
            name = part.mid(1, end - 1);
            part = part.mid(end + 1).trimmed();
        } else {
            const qsizetype sp = part.indexOf(QLatin1Char(' '));
            name = sp < 0 ? part : part.left(sp);
            part = sp < 0 ? QString() : part.mid(sp + 1).trimmed();
        }
        if (part.compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0)
            k.descending = true;
        else if (!part.isEmpty() && part.compare(QLatin1String("ASC"), Qt::CaseInsensitive) != 0)
            throw DatabaseError(QStringLiteral("Invalid sort text: %1").arg(text));
        k.field = name;
        keys << k;
    }
    return keys;
}

DataSet::DataSet(QObject *parent)
    : QObject(parent)
    , m_store(std::make_shared<RowStore>())
{
}

// SetKey counts too: field values are then read from and written to m_buffer, and Post or Cancel
// ends the state.
bool DataSet::isEditState(DataSetState state)
{
    return state == DataSetState::Edit || state == DataSetState::Insert || state == DataSetState::SetKey;
}

DataSet::~DataSet()
{
    // Subclasses close themselves; here only the links are let go.
    const QList<DataSetListener *> sources = m_sources;
    // Walks a copy, since a listener may take itself off m_sources while it is being told.
    for (DataSetListener *s : sources)
        s->dataSetGone();
    m_sources.clear();
    const QList<Field *> fields = m_fields;
    m_fields.clear();
    ++m_fieldsVersion;
    // Fields that bindFields made are deleted; persistent ones belong to their owner and are only
    // unlinked, so that they keep no pointer to this object.
    for (Field *f : fields) {
        f->m_host = nullptr;
        if (m_defaultFields)
            delete f;
    }
}

// ---- state ---------------------------------------------------------------

void DataSet::checkActive() const
{
    if (m_state == DataSetState::Inactive)
        throw DatabaseError(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

void DataSet::checkInactive() const
{
    if (m_state != DataSetState::Inactive)
        throw DatabaseError(QStringLiteral("Cannot perform this operation on an open dataset"));
}

// Tells listeners of a real change only. Leaving the edit states clears m_modified, so the next
// edit starts as unchanged.
void DataSet::setState(DataSetState state)
{
    if (m_state == state)
        return;
    m_state = state;
    if (!isEditState(state))
        m_modified = false;
    dataEvent(DataEvent::UpdateState);
}

void DataSet::setActive(bool active)
{
    if (active)
        Open();
    else
        Close();
}

bool DataSet::IsEmpty() const
{
    return m_order.empty();
}

// Counts from 1; 0 means that no row is current.
int DataSet::RecNo() const
{
    return m_pos < 0 ? 0 : m_pos + 1;
}

// A row being inserted already stands in m_order but is not counted: with 5 rows and one being
// inserted, m_order holds 6 and the result is 5.
int DataSet::RecordCount() const
{
    int n = int(m_order.size());
    if (m_state == DataSetState::Insert)
        --n;
    return n;
}

RowPtr DataSet::currentRow() const
{
    if (m_pos < 0 || m_pos >= int(m_order.size()))
        return nullptr;
    return m_order[m_pos];
}

// ---- events --------------------------------------------------------------

void DataSet::setEvent(DataSetEvent event, EventHandler handler)
{
    m_events[int(event)] = std::move(handler);
}

void DataSet::fireEvent(DataSetEvent event)
{
    if (const EventHandler &h = m_events[int(event)])
        h(*this);
    eventFired(event);
}

void DataSet::dataEvent(DataEvent event, Field *field)
{
    // Events are dropped while controls are disabled. What is remembered is whether the layout
    // changed or the set was closed, so that EnableControls sends LayoutChange in place of
    // DataSetChange.
    if (m_disableCount > 0) {
        if (event == DataEvent::LayoutChange || (event == DataEvent::UpdateState && m_state == DataSetState::Inactive))
            m_enableEvent = DataEvent::LayoutChange;
        return;
    }
    // A handler may add or remove listeners, so the loop walks a copy and skips those removed
    // meanwhile.
    const QList<DataSetListener *> sources = m_sources;
    for (DataSetListener *s : sources)
        if (m_sources.contains(s))
            s->dataEvent(event, field);
}

// Calls nest: the first one notes the state, and the matching last EnableControls compares with
// it.
void DataSet::DisableControls()
{
    if (m_disableCount++ == 0) {
        m_disableState = m_state;
        m_enableEvent = DataEvent::DataSetChange;
    }
}

// Sends what listeners missed as at most two events: the state, if it differs from the one noted,
// and one refresh, if the set was open then and is open now. A call without a DisableControls
// before it does nothing.
void DataSet::EnableControls()
{
    if (m_disableCount == 0 || --m_disableCount > 0)
        return;
    if (m_disableState != m_state)
        dataEvent(DataEvent::UpdateState);
    if (m_disableState != DataSetState::Inactive && m_state != DataSetState::Inactive)
        dataEvent(m_enableEvent);
}

// ---- open / close --------------------------------------------------------

void DataSet::Open()
{
    doOpen(false);
}

void DataSet::OpenFieldInfoOnly()
{
    doOpen(true);
}

void DataSet::doOpen(bool fieldInfoOnly)
{
    if (Active())
        return;
    fireEvent(DataSetEvent::BeforeOpen);
    try {
        internalOpen(fieldInfoOnly);
    } catch (...) {
        // The opening may have failed after bindFields made its fields; they are released so that
        // the next attempt starts without them.
        releaseDefaultFields();
        throw;
    }
    m_fieldInfoOnly = fieldInfoOnly;
    compileFilter();
    m_order.clear();
    m_pos = -1;
    // The state is set directly, without an event, because filter handlers and calculations run in
    // rebuildOrder and need an open data set. It then goes back to Inactive so that setState sees
    // a change and tells listeners once, with rows and position ready.
    m_state = DataSetState::Browse;
    rebuildOrder();
    resetPositionToFirst();
    m_state = DataSetState::Inactive;
    setState(DataSetState::Browse);
    if (AfterOpenCursor)
        AfterOpenCursor(*this);
    fireEvent(DataSetEvent::AfterOpen);
    if (!IsEmpty())
        fireEvent(DataSetEvent::AfterScroll);
}

// A pending edit is dropped here, not posted; a caller that wants to keep it must post first.
void DataSet::Close()
{
    if (!Active())
        return;
    m_buffer.clear();
    m_oldValues.clear();
    m_editRow.reset();
    m_readPos = -1;
    // Listeners are told before the rows and the default fields go, so what they refer to still
    // exists while they react.
    setState(DataSetState::Inactive);
    m_order.clear();
    m_pos = -1;
    m_bof = m_eof = true;
    internalClose();
    m_fieldInfoOnly = false;
    m_filter.reset();
    releaseDefaultFields();
}

// Fields the data set made for itself live only while it is open; persistent
// ones stay with their owner.
void DataSet::releaseDefaultFields()
{
    if (m_defaultFields) {
        const QList<Field *> fields = m_fields;
        m_fields.clear();
        // Makes FindField rebuild its index, which would otherwise return fields that are deleted
        // on the next line.
        ++m_fieldsVersion;
        qDeleteAll(fields);
        m_defaultFields = false;
    }
    m_fieldToColumn.clear();
}

// Ties the fields to the columns of the opened source, making the fields first when there are
// none. The result is m_fieldToColumn, with one entry per field: its column, or -1 for a field
// that is not of kind Data.
void DataSet::bindFields(const QList<FieldDef> &defs)
{
    m_fieldDefs = defs;
    ++m_columnsVersion;
    // Fields made here stand for their columns one by one; a second column
    // of one name (a code of two tables) is named with "_1", "_2"... so
    // that each keeps its own values and can be found by its name.
    const bool ownFields = m_fields.isEmpty();
    if (ownFields) {
        QSet<QString> taken;
        for (const FieldDef &d : defs) {
            Field *f = createField(d.type, this);
            QString name = d.name;
            // Three columns named CODE become CODE, CODE_1 and CODE_2. Names are compared
            // case-folded, so Code and CODE collide as well.
            for (int n = 1; taken.contains(name.toCaseFolded()); ++n)
                name = d.name + u'_' + QString::number(n);
            taken.insert(name.toCaseFolded());
            f->setFieldName(name);
            f->setSize(d.size);
            f->setRequired(d.required);
            f->setReadOnly(d.readOnly);
            f->m_host = this;
            m_fields << f;
        }
        m_defaultFields = true;
        reindexFields();
    }
    std::vector<SlotKind> kinds;
    kinds.reserve(size_t(m_fields.size()));
    for (const Field *f : std::as_const(m_fields))
        kinds.push_back(slotKindOf(f->DataType(), f->Kind()));
    // The store needs to know the kind of each slot, calculated and lookup fields included, as
    // those keep their values in the row too.
    m_store->setLayout(kinds);
    QHash<QString, int> columns; // the first column of a name
    columns.reserve(defs.size());
    for (int i = 0; i < defs.size(); ++i) {
        const QString key = defs[i].name.toCaseFolded();
        if (!columns.contains(key))
            columns.insert(key, i);
    }
    QList<int> map;
    map.reserve(m_fields.size());
    for (Field *f : std::as_const(m_fields)) {
        if (f->Kind() != FieldKind::Data) {
            map << -1;
            continue;
        }
        // Own fields are matched by position, since a renamed CODE_1 has no column of that name.
        // Persistent fields are matched by name and get the first column that bears it.
        const int col = ownFields ? int(map.size()) : columns.value(f->FieldName().toCaseFolded(), -1);
        if (col < 0)
            throw MissingColumnError(QStringLiteral("Field '%1' not found").arg(f->FieldName()));
        if (!fieldTypesCompatible(f->DataType(), defs[col].type))
            throw DatabaseError(QStringLiteral("Type mismatch for field '%1', expecting: %2 actual: %3")
                                    .arg(f->FieldName(), fieldTypeName(f->DataType()), fieldTypeName(defs[col].type)));
        // The column's length replaces the one declared on a text field, so later cutting follows
        // the source.
        if ((f->DataType() == FieldType::String) && defs[col].size > 0)
            f->setSize(defs[col].size);
        map << col;
    }
    m_fieldToColumn = map;
}

void DataSet::addField(Field *field)
{
    m_fields << field;
    field->m_host = this;
    m_defaultFields = false;
    reindexFields();
}

void DataSet::removeField(Field *field)
{
    if (Active())
        Close();
    m_fields.removeAll(field);
    field->m_host = nullptr;
    reindexFields();
}

// A field's index is also its slot in m_buffer and in the rows, so it must be renewed whenever the
// list changes. The new version number makes FindField drop its index.
void DataSet::reindexFields()
{
    for (int i = 0; i < m_fields.size(); ++i)
        m_fields[i]->m_index = i;
    ++m_fieldsVersion;
}

// Lookup tables for FindField, valid while fieldsVersion equals the data set's m_fieldsVersion.
struct DataSet::FieldIndex {
    quint64 fieldsVersion = 0;
    QHash<QString, Field *> byFoldedName;
    // Names as written, for the usual lookup that spells the name as its
    // field does (no folding); only of fields that are the first of their
    // folded name.
    QHash<QString, Field *> byName;
};

// Rebuilds its index when the field list has changed since the last call, then tries the name as
// written and after that case-folded. Returns null for an unknown name, where FieldByName throws.
Field *DataSet::FindField(const QString &name) const
{
    if (!m_fieldIndex || m_fieldIndex->fieldsVersion != m_fieldsVersion) {
        if (!m_fieldIndex)
            m_fieldIndex = std::make_unique<FieldIndex>();
        FieldIndex &index = *m_fieldIndex;
        index.byFoldedName.clear();
        index.byName.clear();
        index.byFoldedName.reserve(m_fields.size());
        index.byName.reserve(m_fields.size());
        for (Field *f : m_fields) {
            const QString key = f->FieldName().toCaseFolded();
            // The first field of a folded name wins. With fields Code and CODE, asking for CODE
            // misses byName and gets Code through the folded name, the same answer as without the
            // short cut.
            if (index.byFoldedName.contains(key))
                continue;
            index.byFoldedName.insert(key, f);
            index.byName.insert(f->FieldName(), f);
        }
        index.fieldsVersion = m_fieldsVersion;
    }
    if (Field *f = m_fieldIndex->byName.value(name))
        return f;
    return m_fieldIndex->byFoldedName.value(name.toCaseFolded());
}

Field *DataSet::FieldByName(const QString &name) const
{
    Field *f = FindField(name);
    if (!f) {
        const QString prefix = objectName().isEmpty() ? QString() : objectName() + QStringLiteral(": ");
        throw DatabaseError(prefix + QStringLiteral("Field '%1' not found").arg(name));
    }
    return f;
}

QList<Field *> DataSet::fieldList(const QString &names) const
{
    // Names are separated by semicolons and trimmed: "A; B;" gives two fields. An unknown name
    // throws, and a text without names gives an empty list.
    QList<Field *> out;
    for (const QString &n : names.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (n.trimmed().isEmpty())
            continue;
        out << FieldByName(n.trimmed());
    }
    return out;
}

// ---- field values --------------------------------------------------------

void DataSet::calculateFields(QList<QVariant> &values) const
{
    // Works on a list of values that need not belong to the current row, and expects at least one
    // entry per field. Results of an earlier run are cleared first, so a handler that sets nothing
    // leaves a null.
    bool any = false;
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i]->Kind() != FieldKind::Data) {
            any = true;
            values[i] = QVariant();
        }
    }
    if (!any)
        return;
    auto *self = const_cast<DataSet *>(this);
    // From here on fieldValue reads from `values` and setFieldValue writes calculated fields
    // there. Both members go back to what they were on return, also when a handler throws.
    const QScopedValueRollback<QList<QVariant> *> target(self->m_calcTarget, &values);
    const QScopedValueRollback<DataSetState> state(self->m_state, DataSetState::CalcFields);
    // Lookups come before OnCalcFields, so that the handler can use their results.
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i]->Kind() == FieldKind::Lookup)
            values[i] = lookupValue(m_fields[i], values);
    self->fireEvent(DataSetEvent::OnCalcFields);
}

// Fills the calculated and lookup values of a stored row on first use and keeps them in the row
// until calcValid is cleared, as Post does.
void DataSet::ensureCalculated(Row &row) const
{
    if (row.calcValid)
        return;
    // Set before the calculation: a lookup into this same data set comes back to the row through
    // findRow, and would otherwise start over without end.
    row.calcValid = true;
    const auto calculated = [](const Field *f) { return f->Kind() != FieldKind::Data; };
    if (std::none_of(m_fields.begin(), m_fields.end(), calculated))
        return;
    QList<QVariant> values = row.values(rowWidth(row));
    calculateFields(values);
    // Only calculated slots are written back; the data values of the row stay untouched.
    for (int i = 0; i < m_fields.size(); ++i)
        if (calculated(m_fields[i]))
            row.setValue(i, values[i]);
}

// Covers a row that is narrower than the field list, so that each field index is valid in the
// copied values.
int DataSet::rowWidth(const Row &row) const
{
    return std::max(int(m_fields.size()), row.width());
}

// Takes the key values from `values`, so it works for the edit buffer as well as for a stored row.
// The result is null when the other data set is closed, a key field is unknown or no row matches.
QVariant DataSet::lookupValue(const Field *field, const QList<QVariant> &values) const
{
    DataSet *ds = field->LookupDataSet();
    if (!ds || !ds->Active())
        return QVariant();
    QVariantList keys;
    for (const QString &n : field->KeyFields().split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        Field *k = FindField(n.trimmed());
        if (!k)
            return QVariant();
        keys << values.value(k->Index());
    }
    if (keys.isEmpty())
        return QVariant();
    return ds->Lookup(
        field->LookupKeyFields(), keys.size() == 1 ? keys.first() : QVariant(keys), field->LookupResultField());
}

// The order of the tests matters. A running calculation or filter handler comes first, as it may
// concern a row that is not current. A read position comes next, so other rows can be read while
// one is being edited; the buffer and the current row follow.
QVariant DataSet::fieldValue(int index) const
{
    if (index < 0)
        return QVariant();
    if (m_calcTarget)
        return index < m_calcTarget->size() ? (*m_calcTarget)[index] : QVariant();
    if (m_readPos >= 0 && m_readPos != m_pos && m_readPos < int(m_order.size())) {
        Row &r = *m_order[m_readPos];
        ensureCalculated(r);
        return r.value(index);
    }
    if (isEditState(m_state))
        return index < m_buffer.size() ? m_buffer[index] : QVariant();
    if (m_pos < 0 || m_pos >= int(m_order.size()))
        return QVariant();
    Row &r = *m_order[m_pos];
    ensureCalculated(r);
    return r.value(index);
}

// In Edit this is the value as it was when editing began. A new record has none, and outside
// editing the old value is the current one.
QVariant DataSet::fieldOldValue(int index) const
{
    if (m_state == DataSetState::Edit)
        return m_oldValues.value(index);
    if (m_state == DataSetState::Insert)
        return QVariant();
    return fieldValue(index);
}

// Converts and fits the value, stores it in the buffer, recalculates the dependent fields and then
// tells OnChange and the listeners, who therefore see the new results.
void DataSet::setFieldValue(Field *field, const QVariant &value)
{
    const int idx = field->Index();
    // During a calculation only calculated and lookup fields may be set, and they go to the list
    // being calculated; no change is marked or announced.
    if (m_state == DataSetState::CalcFields && m_calcTarget) {
        if (field->Kind() == FieldKind::Data)
            throw DatabaseError(QStringLiteral("Field '%1' cannot be modified").arg(field->DisplayName()));
        (*m_calcTarget)[idx] = field->convert(value);
        return;
    }
    if (!isEditState(m_state))
        throw DatabaseError(QStringLiteral("Dataset not in edit or insert mode"));
    if (field->ReadOnly() || field->Kind() == FieldKind::Calculated || field->Kind() == FieldKind::Lookup)
        throw DatabaseError(QStringLiteral("Field '%1' cannot be modified").arg(field->DisplayName()));
    // A text the program copies from a longer field ends where its column
    // does (before the field's own trimming, so a cut leaves no blank at the
    // end); what the user typed is kept whole (Field::FitText).
    const bool cuts = !field->m_typing && field->m_cutsToSize && field->DataType() == FieldType::String
        && field->Size() > 0 && (m_state == DataSetState::Edit || m_state == DataSetState::Insert);
    const auto fitted = [field, cuts](QVariant v) {
        if (cuts && v.isValid() && v.toString().size() > field->Size())
            v = field->FitText(v.toString());
        return v;
    };
    // Fitted twice, because adjustValue may return a text longer than the one it was given.
    const QVariant converted = fitted(field->adjustValue(fitted(field->convert(value))));
    if (field->OnValidate) {
        // The handler reads the new value through the field; a throw keeps the old one.
        const QVariant old = m_buffer[idx];
        m_buffer[idx] = converted;
        try {
            field->OnValidate(*field);
        } catch (...) {
            m_buffer[idx] = old;
            throw;
        }
    } else {
        m_buffer[idx] = converted;
    }
    // Set even when the new value equals the old one. It decides whether CheckBrowseMode posts the
    // record or cancels it.
    m_modified = true;
    calculateFields(m_buffer);
    if (field->OnChange)
        field->OnChange(*field);
    dataEvent(DataEvent::FieldChange, field);
}

// ---- navigation ----------------------------------------------------------

void DataSet::resetPositionToFirst()
{
    // On an empty view the position is -1, and both beginning and end are true.
    m_pos = m_order.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_order.empty();
}

void DataSet::checkBrowseModeForScroll()
{
    checkActive();
    CheckBrowseMode();
}

// Settles whatever is pending before the position or the view changes: a changed record is posted,
// an untouched one cancelled. If Post throws, the caller's move does not take place and the record
// stays in editing.
void DataSet::CheckBrowseMode()
{
    checkActive();
    dataEvent(DataEvent::CheckBrowseMode);
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert) {
        // Must come before m_modified is read, as a listener that answers by setting a field also
        // sets that flag.
        UpdateRecord();
        if (m_modified)
            Post();
        else
            Cancel();
    } else if (m_state == DataSetState::SetKey) {
        Post();
    }
}

void DataSet::First()
{
    checkBrowseModeForScroll();
    fireEvent(DataSetEvent::BeforeScroll);
    m_readPos = -1;
    resetPositionToFirst();
    dataEvent(DataEvent::DataSetChange);
    fireEvent(DataSetEvent::AfterScroll);
}

// The end flag is set at once, so a loop that goes backwards from here runs until m_bof, not
// m_eof.
void DataSet::Last()
{
    checkBrowseModeForScroll();
    fireEvent(DataSetEvent::BeforeScroll);
    m_readPos = -1;
    m_pos = int(m_order.size()) - 1;
    m_eof = true;
    m_bof = m_order.empty();
    dataEvent(DataEvent::DataSetChange);
    fireEvent(DataSetEvent::AfterScroll);
}

void DataSet::Next()
{
    if (!m_eof)
        MoveBy(1);
}

void DataSet::Prior()
{
    if (!m_bof)
        MoveBy(-1);
}

// Returns the rows really moved, with the sign of the direction. With 5 rows and m_pos 3, a
// distance of 4 gives target 7, which is held at 4 with m_eof set, and returns 1. On the last row
// a move of 1 returns 0 and sets m_eof, which is how a loop over the rows ends.
int DataSet::MoveBy(int distance)
{
    checkBrowseModeForScroll();
    if (distance == 0)
        return 0;
    fireEvent(DataSetEvent::BeforeScroll);
    m_readPos = -1;
    const int count = int(m_order.size());
    int moved = 0;
    m_bof = false;
    m_eof = false;
    if (count == 0) {
        m_bof = m_eof = true;
    } else {
        int target = m_pos + distance;
        if (target >= count) {
            target = count - 1;
            m_eof = true;
        } else if (target < 0) {
            target = 0;
            m_bof = true;
        }
        moved = target - m_pos;
        m_pos = target;
    }
    if (moved != 0)
        dataEvent(DataEvent::DataSetScroll);
    fireEvent(DataSetEvent::AfterScroll);
    return moved;
}

void DataSet::setRecNo(int recNo)
{
    checkBrowseModeForScroll();
    const int count = int(m_order.size());
    if (count == 0)
        return;
    // Numbers out of range go to the nearest row: with 5 rows, 0 gives the first and 9 the last.
    const int target = std::clamp(recNo - 1, 0, count - 1);
    if (target != m_pos)
        moveTo(target);
}

// Makes the row at `pos` of the current order current, with the scroll events.
void DataSet::moveTo(int pos)
{
    fireEvent(DataSetEvent::BeforeScroll);
    m_readPos = -1;
    m_pos = pos;
    // Both flags are cleared even on the first or last row; they tell of an attempt to go past the
    // edge, not of the place itself.
    m_bof = m_eof = false;
    dataEvent(DataEvent::DataSetChange);
    fireEvent(DataSetEvent::AfterScroll);
}

// Lets fields read another row without moving or firing events; -1 stands for the current row. The
// moves and rebuildOrder reset it, because positions then mean other rows.
void DataSet::setReadPosition(int position)
{
    m_readPos = (position == m_pos) ? -1 : position;
}

// ---- editing -------------------------------------------------------------

void DataSet::UpdateRecord()
{
    if (!isEditState(m_state))
        throw DatabaseError(QStringLiteral("Dataset not in edit or insert mode"));
    dataEvent(DataEvent::UpdateRecord);
}

// Copies the current row into the buffer and leaves the row alone until Post. On an empty view it
// starts an insert instead, and when a record is already being edited or inserted it changes
// nothing.
void DataSet::Edit()
{
    checkActive();
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert)
        return;
    if (m_order.empty()) {
        Insert();
        return;
    }
    CheckBrowseMode();
    if (!CanModify())
        throw DatabaseError(QStringLiteral("Cannot modify a read-only dataset"));
    fireEvent(DataSetEvent::BeforeEdit);
    m_readPos = -1;
    m_editRow = currentRow();
    ensureCalculated(*m_editRow);
    m_buffer = m_editRow->values(rowWidth(*m_editRow));
    // What fieldOldValue returns, and what internalPost and internalDelete receive as the values
    // before the edit.
    m_oldValues = m_buffer;
    setState(DataSetState::Edit);
    dataEvent(DataEvent::RecordChange);
    fireEvent(DataSetEvent::AfterEdit);
}

void DataSet::Append()
{
    beginInsertAppend(true);
}

void DataSet::Insert()
{
    beginInsertAppend(false);
}

// Puts an empty row into m_order but not into the store, so a cancelled insert has nothing to undo
// there. Post adds it to the store.
void DataSet::beginInsertAppend(bool append)
{
    checkActive();
    CheckBrowseMode();
    if (!CanModify())
        throw DatabaseError(QStringLiteral("Cannot modify a read-only dataset"));
    fireEvent(DataSetEvent::BeforeInsert);
    fireEvent(DataSetEvent::BeforeScroll);
    m_readPos = -1;
    const int oldPos = m_pos;
    RowPtr row = m_store->newRow(int(m_fields.size()));
    // Insert takes the place of the current row and pushes it down; Append, and Insert without a
    // current row, go to the end.
    const int pos = append || m_pos < 0 ? int(m_order.size()) : m_pos;
    m_order.insert(m_order.begin() + pos, row);
    m_pos = pos;
    m_editRow = row;
    m_buffer = QList<QVariant>(m_fields.size());
    m_oldValues.clear();
    // Runs before the calculation, so that calculated fields see the initial values.
    initRecord(m_buffer);
    calculateFields(m_buffer);
    setState(DataSetState::Insert);
    try {
        fireEvent(DataSetEvent::OnNewRecord);
    } catch (...) {
        // When the handler refuses the record, the view and the position go back to what they were
        // before the insert.
        m_order.erase(m_order.begin() + m_pos);
        m_pos = oldPos;
        m_editRow.reset();
        m_buffer.clear();
        setState(DataSetState::Browse);
        dataEvent(DataEvent::DataSetChange);
        throw;
    }
    // Values set by OnNewRecord do not count as changes: a record the user leaves untouched is
    // cancelled by CheckBrowseMode, not posted.
    m_modified = false;
    m_bof = m_eof = false;
    dataEvent(DataEvent::DataSetChange);
    fireEvent(DataSetEvent::AfterInsert);
    fireEvent(DataSetEvent::AfterScroll);
}

void DataSet::checkRequiredFields()
{
    // Null is what counts as missing; an empty text that is a valid value passes. Read-only and
    // AutoInc fields are let through.
    for (int i = 0; i < m_fields.size(); ++i) {
        Field *f = m_fields[i];
        if (f->Required() && !f->ReadOnly() && f->Kind() == FieldKind::Data && !m_buffer[i].isValid()
            && f->DataType() != FieldType::AutoInc)
            throw DatabaseError(requiredFieldText(f->DisplayName()));
    }
}

// A throw from a handler, from the required check or from internalPost leaves the data set in
// editing with its buffer, so the user can correct the record and post again.
void DataSet::Post()
{
    checkActive();
    if (!isEditState(m_state))
        return;
    UpdateRecord();
    if (m_state == DataSetState::SetKey) {
        setState(DataSetState::Browse);
        return;
    }
    dataEvent(DataEvent::CheckBrowseMode);
    fireEvent(DataSetEvent::BeforePost);
    // Comes after BeforePost, whose handler may still fill in a required field.
    checkRequiredFields();
    const bool inserting = m_state == DataSetState::Insert;
    // A copy, so that internalPost can change values for the row while the buffer stays as it was
    // if it throws.
    QList<QVariant> values = m_buffer;
    internalPost(values, m_oldValues, inserting);
    RowPtr row = m_editRow;
    row->setValues(values);
    // The data may have changed, so the calculated values are worked out again on the next read.
    row->calcValid = false;
    if (inserting) {
        // Keep the store in the order the rows were placed (Insert before the current row).
        auto &rows = m_store->rows;
        auto at = rows.end();
        // The new row goes before its neighbour in the view. With A and B and an insert on B, the
        // view is A, new, B with m_pos 1; the neighbour is B, and the store becomes A, new, B.
        // Without a next row it goes to the end.
        if (m_pos + 1 < int(m_order.size()))
            at = std::find(rows.begin(), rows.end(), m_order[m_pos + 1]);
        rows.insert(at, row);
    }
    leaveEditState();
    repositionCurrentRow();
    dataEvent(DataEvent::DataSetChange);
    fireEvent(DataSetEvent::AfterPost);
}

// The buffers are emptied before setState tells listeners, so those who react already read the
// stored row.
void DataSet::leaveEditState()
{
    m_editRow.reset();
    m_buffer.clear();
    m_oldValues.clear();
    setState(DataSetState::Browse);
}

// Takes the current row out of the visible order; the next one (or the new
// last) becomes current.
void DataSet::dropCurrentFromOrder()
{
    // With 3 rows and the last one removed, m_pos goes from 2 to 1; when the only row is removed
    // it becomes -1.
    m_order.erase(m_order.begin() + m_pos);
    m_pos = std::min(m_pos, int(m_order.size()) - 1);
    m_eof = m_order.empty();
    m_bof = m_order.empty();
}

// Edits never reached the stored row, so dropping the buffer undoes them. An inserted row only has
// to leave the view, and the row it had pushed down is current again.
void DataSet::Cancel()
{
    checkActive();
    if (!isEditState(m_state))
        return;
    dataEvent(DataEvent::CheckBrowseMode);
    fireEvent(DataSetEvent::BeforeCancel);
    if (m_state == DataSetState::Insert) {
        dropCurrentFromOrder();
    }
    leaveEditState();
    dataEvent(DataEvent::DataSetChange);
    fireEvent(DataSetEvent::AfterCancel);
}

void DataSet::Delete()
{
    checkActive();
    // A row being inserted is not in the store yet, so deleting it is the same as cancelling.
    if (m_state == DataSetState::Insert) {
        Cancel();
        return;
    }
    if (m_order.empty())
        throw DatabaseError(QStringLiteral("Cannot perform this operation on an empty dataset"));
    if (!CanModify())
        throw DatabaseError(QStringLiteral("Cannot modify a read-only dataset"));
    dataEvent(DataEvent::CheckBrowseMode);
    fireEvent(DataSetEvent::BeforeDelete);
    fireEvent(DataSetEvent::BeforeScroll);
    m_readPos = -1;
    RowPtr row = currentRow();
    // Called before anything is removed, so a throw leaves the row in place. It gets the values as
    // stored, not the edited ones.
    internalDelete(m_state == DataSetState::Edit ? m_oldValues : row->values(rowWidth(*row)));
    // Others may still hold the shared row; the mark tells them that it is gone from the store.
    row->deleted = true;
    auto &rows = m_store->rows;
    rows.erase(std::remove(rows.begin(), rows.end(), row), rows.end());
    dropCurrentFromOrder();
    leaveEditState();
    dataEvent(DataEvent::DataSetChange);
    fireEvent(DataSetEvent::AfterDelete);
    fireEvent(DataSetEvent::AfterScroll);
}

// Does nothing here: for a table held in memory the change to the store made by Post is enough.
void DataSet::internalPost(QList<QVariant> &values, const QList<QVariant> &oldValues, bool inserting)
{
    Q_UNUSED(values);
    Q_UNUSED(oldValues);
    Q_UNUSED(inserting);
}

void DataSet::internalDelete(const QList<QVariant> &values)
{
    Q_UNUSED(values);
}

void DataSet::Refresh()
{
    // Applies filter and sort again to the rows already in the store; it does not fetch anything.
    checkBrowseModeForScroll();
    rebuildOrder();
    dataEvent(DataEvent::DataSetChange);
}

void DataSet::Requery()
{
    Refresh();
}

// ---- sort and filter -----------------------------------------------------

void DataSet::sortOrder(std::vector<RowPtr> &order) const
{
    sortRows(order, effectiveSortKeys());
}

// Moves one posted row to its sorted place instead of sorting the whole view again. Without sort
// keys and filter, the row is where it belongs already.
void DataSet::repositionCurrentRow()
{
    RowPtr row = currentRow();
    if (!row)
        return;
    const QList<SortKey> keys = effectiveSortKeys();
    if (keys.isEmpty() && !m_filtered)
        return;
    m_order.erase(m_order.begin() + m_pos);
    // The edited row no longer meets the filter and leaves the view, though not the store; the row
    // after it, or the new last one, becomes current.
    if (!rowPasses(*row)) {
        m_pos = std::min(m_pos, int(m_order.size()) - 1);
        m_bof = m_eof = m_order.empty();
        return;
    }
    if (keys.isEmpty()) {
        m_order.insert(m_order.begin() + m_pos, row);
        return;
    }
    QList<QPair<int, SortKey>> k;
    for (const SortKey &s : keys)
        k << qMakePair(FieldByName(s.field)->Index(), s);
    ensureCalculated(*row);
    // After the last row that sorts before or equal to it, as a stable sort would place it.
    auto it = std::upper_bound(m_order.begin(), m_order.end(), row, [&](const RowPtr &a, const RowPtr &b) {
        for (const auto &[index, key] : std::as_const(k)) {
            ensureCalculated(*b);
            // Example: with 10, 20, 20, 40 left in the view and a posted 20, the search stops at
            // 40, so the row goes in at index 3, behind its equals.
            const int c = compareValues(a->value(index), b->value(index), key.caseInsensitive);
            if (c != 0)
                return key.descending ? c > 0 : c < 0;
        }
        return false;
    });
    m_pos = int(it - m_order.begin());
    m_order.insert(it, row);
}

// Sorts a list of row numbers by values read beforehand, then builds the new order from it. Rows
// equal in all keys keep their former order, also under a descending key, because the sort is
// stable.
void DataSet::sortRows(std::vector<RowPtr> &rows, const QList<SortKey> &sortKeys) const
{
    if (sortKeys.isEmpty() || rows.size() < 2)
        return;
    struct K {
        int index;
        bool desc;
        bool ci;
        bool text;
    };
    QList<K> keys;
    bool needsCalc = false;
    for (const SortKey &s : sortKeys) {
        Field *f = FieldByName(s.field);
        const bool text = f->DataType() == FieldType::String || f->DataType() == FieldType::Memo;
        keys << K {f->Index(), s.descending, s.caseInsensitive, text};
        // Calculated values must be in the rows before they are read as keys below; without such a
        // key that work is spared.
        needsCalc = needsCalc || f->Kind() != FieldKind::Data;
    }
    if (needsCalc)
        for (const RowPtr &r : rows)
            ensureCalculated(*r);
    // Key values read once per row, and for text their collation keys,
    // instead of per comparison.
    const int n = int(rows.size());
    std::vector<std::vector<QVariant>> keyValues(keys.size());
    std::vector<std::vector<QCollatorSortKey>> textKeys(keys.size());
    for (int k = 0; k < keys.size(); ++k) {
        keyValues[k].reserve(n);
        for (const RowPtr &r : rows)
            keyValues[k].push_back(r->value(keys[k].index));
        if (!keys[k].text)
            continue;
        const QCollator &coll = textCollator(keys[k].ci);
        textKeys[k].reserve(n);
        for (const QVariant &v : keyValues[k])
            textKeys[k].push_back(coll.sortKey(v.toString()));
    }
    std::vector<int> idx(n);
    for (int i = 0; i < n; ++i)
        idx[i] = i;
    std::stable_sort(idx.begin(), idx.end(), [&](int a, int b) {
        for (int k = 0; k < keys.size(); ++k) {
            const K &key = keys[k];
            const QVariant &va = keyValues[k][a];
            const QVariant &vb = keyValues[k][b];
            int c;
            // Texts are compared by collation key. When two collate as equal in a case-sensitive
            // sort, the plain comparison decides, so different texts still get a fixed order.
            // Nulls have no text to collate and go to compareValues.
            if (key.text && va.isValid() && vb.isValid()) {
                c = textKeys[k][a].compare(textKeys[k][b]);
                if (c == 0 && !key.ci)
                    c = QString::compare(va.toString(), vb.toString());
            } else {
                c = compareValues(va, vb, key.ci);
            }
            if (c != 0)
                return key.desc ? c > 0 : c < 0;
        }
        return false;
    });
    std::vector<RowPtr> sorted;
    sorted.reserve(n);
    for (int i : idx)
        sorted.push_back(rows[i]);
    rows.swap(sorted);
}

// The text is parsed and, on an open set, its names are looked up before anything is stored, so an
// invalid sort throws and the earlier one stays in force.
void DataSet::setSort(const QString &sortText)
{
    const QList<SortKey> keys = parseSortText(sortText);
    if (Active())
        for (const SortKey &k : keys)
            FieldByName(k.field);
    m_sortText = sortText;
    m_sortKeys = keys;
    // During editing the view is not rebuilt: it would be filled from the store, which does not
    // yet hold a row being inserted.
    if (Active() && !isEditState(m_state)) {
        rebuildOrder();
        dataEvent(DataEvent::DataSetChange);
    }
}

// An empty text leaves no filter, so rows pass. Text set while the set is closed is compiled by
// doOpen, when the fields are known.
void DataSet::compileFilter()
{
    m_filter.reset();
    if (m_filterText.trimmed().isEmpty() || m_fields.isEmpty())
        return;
    auto expr = std::make_shared<FilterExpression>(m_filterText);
    expr->bind([this](const QString &name) { return FindField(name); });
    m_filter = expr;
}

void DataSet::setFilter(const QString &filterText)
{
    const QString old = m_filterText;
    m_filterText = filterText;
    if (Active()) {
        try {
            compileFilter();
        } catch (...) {
            // compileFilter has already dropped the earlier filter, so the former text is put back
            // and compiled again before the error goes on.
            m_filterText = old;
            compileFilter();
            throw;
        }
        if (m_filtered) {
            // Rebuilding the view would lose a row being inserted, so the pending record is
            // settled first.
            CheckBrowseMode();
            rebuildOrder();
            resetPositionToFirst();
            dataEvent(DataEvent::DataSetChange);
        }
    }
}

void DataSet::setFiltered(bool filtered)
{
    if (m_filtered == filtered)
        return;
    // Before the flag changes, so that a pending record is still posted under the filter setting
    // it was edited with.
    if (Active())
        CheckBrowseMode();
    m_filtered = filtered;
    if (Active()) {
        rebuildOrder();
        resetPositionToFirst();
        dataEvent(DataEvent::DataSetChange);
    }
}

void DataSet::setFilterOptions(FilterOptions options)
{
    m_filterOptions = options;
    if (Active() && m_filtered) {
        // Unlike setFilter, this keeps the current row if it still passes.
        rebuildOrder();
        dataEvent(DataEvent::DataSetChange);
    }
}

bool DataSet::rowPasses(Row &row)
{
    // Deleted rows never pass; with filtering off the rest do, and neither the expression nor the
    // handler is asked.
    if (!m_filtered || row.deleted)
        return !row.deleted;
    // The expression or the handler may refer to calculated fields.
    ensureCalculated(row);
    if (m_filter) {
        if (!m_filter->evaluate([&row](int i) { return row.value(i); }, m_filterOptions & FilterCaseInsensitive,
                !(m_filterOptions & FilterNoPartialCompare)))
            return false;
    }
    if (OnFilterRecord) {
        QList<QVariant> values = row.values(rowWidth(row));
        // Makes field reads in the handler return the row being tested, which is usually not the
        // current one. A row must pass the expression and the handler alike.
        const QScopedValueRollback<QList<QVariant> *> target(m_calcTarget, &values);
        if (!OnFilterRecord(*this))
            return false;
    }
    return true;
}

// Builds the view anew from the store and finds the current row again by identity, not by number.
// m_pos is cleared before the search, as its old value counts in the former order.
void DataSet::rebuildOrder()
{
    RowPtr cur = isEditState(m_state) ? nullptr : currentRow();
    const int oldPos = m_pos;
    m_order.clear();
    m_order.reserve(m_store->rows.size());
    for (const RowPtr &r : m_store->rows)
        if (rowPasses(*r))
            m_order.push_back(r);
    sortOrder(m_order);
    m_readPos = -1;
    m_pos = -1;
    if (cur) {
        auto it = std::find(m_order.begin(), m_order.end(), cur);
        if (it != m_order.end())
            m_pos = int(it - m_order.begin());
    }
    // The row has left the view: stay near its place. With old position 7 and 5 rows left, the
    // last one, 4, becomes current.
    if (m_pos < 0 && !m_order.empty())
        m_pos = std::clamp(oldPos, 0, int(m_order.size()) - 1);
    m_eof = m_order.empty();
    m_bof = m_order.empty();
}

// ---- search --------------------------------------------------------------

int DataSet::findRow(const QList<Field *> &fields, const QVariantList &values, LocateOptions options) const
{
    // Searches the view from the top and returns the first match or -1, so rows hidden by the
    // filter are not found. The data values compared are the stored ones, not an edit in progress.
    if (values.size() < fields.size())
        throw DatabaseError(QStringLiteral("Invalid number of key values"));
    QVariantList targets;
    bool partial = options & LocatePartialKey;
    bool ci = options & LocateCaseInsensitive;
    for (int i = 0; i < fields.size(); ++i) {
        QVariant t = values[i];
        const bool textual = fields[i]->DataType() == FieldType::String || fields[i]->DataType() == FieldType::Memo;
        if (t.isValid() && !t.isNull()) {
            try {
                t = fields[i]->convert(t);
            } catch (const DatabaseError &) {
                // A value that cannot become the field's type, such as letters for a number,
                // matches no row; it is not treated as an error.
                return -1;
            }
            if (textual)
                t = t.toString();
        }
        targets << t;
    }
    // The row being inserted is in the view but holds no posted values, so it must not match a
    // search for nulls.
    const int placeholder = m_state == DataSetState::Insert ? m_pos : -1;
    for (int p = 0; p < int(m_order.size()); ++p) {
        if (p == placeholder)
            continue;
        Row &r = *m_order[p];
        ensureCalculated(r);
        bool match = true;
        for (int i = 0; i < fields.size() && match; ++i) {
            const QVariant v = r.value(fields[i]->Index());
            const QVariant &t = targets[i];
            // A null key matches a null value and nothing else; an empty text or 0 is a different
            // value.
            if (!t.isValid() || t.isNull()) {
                match = !v.isValid();
            } else if (!v.isValid()) {
                match = false;
            } else if (t.metaType().id() == QMetaType::QString) {
                const QString s = v.toString();
                const Qt::CaseSensitivity cs = ci ? Qt::CaseInsensitive : Qt::CaseSensitive;
                // A partial key matches by prefix, so Mad finds Madrid. This holds for each text
                // field of the key, not just the last one.
                match = partial ? s.startsWith(t.toString(), cs) : s.compare(t.toString(), cs) == 0;
            } else {
                match = compareValues(v, t) == 0;
            }
        }
        if (match)
            return p;
    }
    return -1;
}

// A list of strings is split only for several fields; for a single field it stays one value.
static QVariantList toValueList(const QVariant &v, int fieldCount)
{
    if (v.metaType().id() == QMetaType::QVariantList)
        return v.toList();
    if (v.metaType().id() == QMetaType::QStringList && fieldCount > 1) {
        QVariantList l;
        for (const QString &s : v.toStringList())
            l << s;
        return l;
    }
    return QVariantList {v};
}

// A pending edit is settled even when no row is found. In that case the position stays as it was
// and no scroll events fire.
bool DataSet::Locate(const QString &keyFields, const QVariant &keyValues, LocateOptions options)
{
    checkBrowseModeForScroll();
    const QList<Field *> fields = fieldList(keyFields);
    if (fields.isEmpty())
        return false;
    const int pos = findRow(fields, toValueList(keyValues, int(fields.size())), options);
    if (pos < 0)
        return false;
    moveTo(pos);
    return true;
}

// Reads from the first matching row without moving to it or firing scroll events, so it can serve
// lookup fields during a calculation. Null may mean that no row matched or that the value found is
// null.
QVariant DataSet::Lookup(const QString &keyFields, const QVariant &keyValues, const QString &resultFields)
{
    checkActive();
    const QList<Field *> fields = fieldList(keyFields);
    const int pos = findRow(fields, toValueList(keyValues, int(fields.size())), 0);
    if (pos < 0)
        return QVariant();
    Row &r = *m_order[pos];
    ensureCalculated(r);
    const QList<Field *> results = fieldList(resultFields);
    // A single result field gives the plain value; several give a list in the order they were
    // named.
    if (results.size() == 1)
        return r.value(results.first()->Index());
    QVariantList out;
    for (Field *f : results)
        out << r.value(f->Index());
    return out;
}

// ---- bookmarks -----------------------------------------------------------

Bookmark DataSet::GetBookmark() const
{
    // The row being inserted gets no bookmark, since a cancel would remove it.
    if (m_state == DataSetState::Insert)
        return Bookmark();
    RowPtr r = currentRow();
    return r ? Bookmark {r->id} : Bookmark();
}

Bookmark DataSet::BookmarkAt(int position) const
{
    // The position counts in the current view; the id returned still finds the row after another
    // sort.
    if (position < 0 || position >= int(m_order.size()))
        return Bookmark();
    return Bookmark {m_order[size_t(position)]->id};
}

bool DataSet::BookmarkValid(Bookmark b) const
{
    if (b.isNull() || !Active())
        return false;
    // Looks in the view, so a row hidden by the filter is not valid now but can be again later.
    // The row being inserted does not count.
    for (const RowPtr &r : m_order)
        if (r->id == b.id && !r->deleted)
            return m_editRow != r || m_state != DataSetState::Insert;
    return false;
}

void DataSet::GotoBookmark(Bookmark b)
{
    // Comes before the search, because posting a pending record can change positions.
    checkBrowseModeForScroll();
    int pos = -1;
    for (int i = 0; i < int(m_order.size()); ++i)
        if (m_order[i]->id == b.id && !b.isNull()) {
            pos = i;
            break;
        }
    if (pos < 0)
        throw DatabaseError(QStringLiteral("Record not found"));
    moveTo(pos);
}

int DataSet::CompareBookmarks(Bookmark a, Bookmark b) const
{
    // Compares ids, not places in the view, so the result does not tell which row is shown first.
    // A null bookmark comes before the others.
    if (a.id == b.id)
        return 0;
    if (a.isNull())
        return -1;
    if (b.isNull())
        return 1;
    return a.id < b.id ? -1 : 1;
}

} // namespace talvo::dataset
