/*
 * Stores data set rows as single allocations: a Row header, two state bits per column, then one
 * aligned slot per column. RowStore picks the RowLayout that fixes these places and numbers the
 * rows; RowPtr::make builds a row in memory taken from the layout's blocks, and RowPtr::release
 * tears it down at the last reference. The store and each row hold a count on the layout, so it
 * outlives both. Values pass through setValue and value, and one whose type does not match its
 * slot goes to a side list.
 */
#include "platform/dataset/core/Row.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include <sanitizer/asan_interface.h>

namespace talvo::dataset {

namespace {

// Rows of the first block grown on demand, and the most a block takes then.
constexpr std::size_t kFirstBlockRows = 8;
constexpr std::size_t kLargestBlockRows = 1024;

struct SlotShape {
    std::size_t size;
    std::size_t align;
};

// Size and alignment must match the type each slot is later cast to. Currency and DateTime slots
// are bare 64-bit numbers, not objects of their classes.
SlotShape shapeOf(SlotKind kind)
{
    switch (kind) {
    case SlotKind::Variant:
        return {sizeof(QVariant), alignof(QVariant)};
    case SlotKind::Int32:
        return {sizeof(qint32), alignof(qint32)};
    case SlotKind::Int64:
    case SlotKind::Currency:
        return {sizeof(qint64), alignof(qint64)};
    case SlotKind::Bool:
        return {sizeof(bool), alignof(bool)};
    case SlotKind::Double:
        return {sizeof(double), alignof(double)};
    case SlotKind::Date:
        return {sizeof(QDate), alignof(QDate)};
    case SlotKind::Time:
        return {sizeof(QTime), alignof(QTime)};
    case SlotKind::DateTime:
        return {sizeof(qint64), alignof(qint64)};
    case SlotKind::String:
        return {sizeof(QString), alignof(QString)};
    case SlotKind::Bytes:
        return {sizeof(QByteArray), alignof(QByteArray)};
    }
    return {sizeof(QVariant), alignof(QVariant)};
}

bool needsDestructor(SlotKind kind)
{
    return kind == SlotKind::Variant || kind == SlotKind::String || kind == SlotKind::Bytes;
}

// Kinds that need a constructor in a new row, because writes assign to an existing object. Date
// and Time belong here although they have nothing to destroy.
bool holdsClass(SlotKind kind)
{
    return needsDestructor(kind) || kind == SlotKind::Date || kind == SlotKind::Time;
}

// The QVariant type a slot holds, so that a value of exactly that type goes
// into the slot and any other stays as it came.
bool isLocalWallTime(const QDateTime &v)
{
    // Rebuilds the value from its date and time and compares the two. If 02:30 happens twice on
    // one night, QDateTime picks one of them; the other fails this test and is kept whole on the
    // side.
    return v.isValid() && v.timeSpec() == Qt::LocalTime && QDateTime(v.date(), v.time()) == v;
}

// setValue compares this with the incoming type, so Row::value must return the same type for each
// kind; otherwise a value read and written back would leave its slot.
QMetaType slotMetaType(SlotKind kind)
{
    switch (kind) {
    case SlotKind::Variant:
        return QMetaType();
    case SlotKind::Int32:
        return QMetaType::fromType<int>();
    case SlotKind::Int64:
        return QMetaType::fromType<qlonglong>();
    case SlotKind::Bool:
        return QMetaType::fromType<bool>();
    case SlotKind::Double:
        return QMetaType::fromType<double>();
    case SlotKind::Currency:
        return QMetaType::fromType<Currency>();
    case SlotKind::Date:
        return QMetaType::fromType<QDate>();
    case SlotKind::Time:
        return QMetaType::fromType<QTime>();
    case SlotKind::DateTime:
        return QMetaType::fromType<QDateTime>();
    case SlotKind::String:
        return QMetaType::fromType<QString>();
    case SlotKind::Bytes:
        return QMetaType::fromType<QByteArray>();
    }
    return QMetaType();
}

} // namespace

SlotKind slotKindOf(FieldType type, FieldKind kind)
{
    if (kind != FieldKind::Data)
        return SlotKind::Variant;
    switch (type) {
    case FieldType::String:
    case FieldType::Memo:
        return SlotKind::String;
    case FieldType::Smallint:
    case FieldType::Integer:
    case FieldType::Word:
        return SlotKind::Int32;
    case FieldType::Largeint:
    case FieldType::AutoInc:
        return SlotKind::Int64;
    case FieldType::Boolean:
        return SlotKind::Bool;
    case FieldType::Float:
        return SlotKind::Double;
    case FieldType::Currency:
    case FieldType::BCD:
        return SlotKind::Currency;
    case FieldType::Date:
        return SlotKind::Date;
    case FieldType::Time:
        return SlotKind::Time;
    case FieldType::DateTime:
        return SlotKind::DateTime;
    case FieldType::Blob:
        return SlotKind::Bytes;
    case FieldType::Unknown:
        break;
    }
    return SlotKind::Variant;
}

// ---- layout ----------------------------------------------------------------

RowLayout::RowLayout(std::vector<SlotKind> kinds)
    : m_kinds(std::move(kinds))
{
    // Two state bits a column, in 64-bit words right after the header.
    m_stateWords = (m_kinds.size() + 31) / 32;
    // Example on a 64-bit build with a 32-byte Row and 16-byte maximum alignment: Bool, Int32 and
    // Double need one state word, so slots start at 40. They land at 40, 44 and 48, and the end,
    // 56, is rounded up to a row size of 64.
    std::size_t at = sizeof(Row) + m_stateWords * sizeof(quint64);
    m_offsets.reserve(m_kinds.size());
    for (SlotKind k : m_kinds) {
        const SlotShape s = shapeOf(k);
        at = (at + s.align - 1) / s.align * s.align;
        m_offsets.push_back(at);
        if (holdsClass(k))
            m_classSlots.push_back({std::uint32_t(at), k});
        at += s.size;
        m_hasDestructors = m_hasDestructors || needsDestructor(k);
    }
    // Rows lie end to end in a block; without this rounding the second one could start misaligned.
    m_rowSize = (at + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) * alignof(std::max_align_t);
}

RowLayout::~RowLayout()
{
    releaseBlocks();
}

// The unused places of the newest block move to the free list first, since m_next and m_end can
// describe only one block. If malloc then fails, those places stay usable and the layout is still
// consistent.
void RowLayout::addBlock(std::size_t rows)
{
    // What is left of the newest block is used first.
    while (m_next != m_end) {
        void *place = m_next;
        m_next += m_rowSize;
        ASAN_UNPOISON_MEMORY_REGION(place, sizeof(void *));
        *static_cast<void **>(place) = m_free;
        m_free = place;
        ASAN_POISON_MEMORY_REGION(place, m_rowSize);
    }
    // Growing the vector first means the push_back below cannot throw and leak the new block.
    m_blocks.reserve(m_blocks.size() + 1);
    void *block = std::malloc(rows * m_rowSize);
    if (!block)
        throw std::bad_alloc();
    m_blocks.push_back(block);
    m_next = static_cast<char *>(block);
    m_end = m_next + rows * m_rowSize;
    // An unused place reads as freed memory to the address sanitizer.
    ASAN_POISON_MEMORY_REGION(block, rows * m_rowSize);
}

void RowLayout::reserveRows(std::size_t rows)
{
    // Counts the unused end of the newest block, not the free list. Asking for 100 rows with 30
    // places left adds a block of 70, and the 30 go to the free list, where allocateRow takes them
    // first.
    const std::size_t room = std::size_t(m_end - m_next) / m_rowSize;
    if (rows > room)
        addBlock(rows - room);
}

// Takes a released place first, then the newest block's unused end, then a new block. Blocks grown
// here hold 8, 16, 32 and so on up to 1024 rows. The memory returned is raw, and RowPtr::make must
// build the row in it.
void *RowLayout::allocateRow()
{
    void *place = nullptr;
    if (m_free) {
        place = m_free;
        ASAN_UNPOISON_MEMORY_REGION(place, m_rowSize);
        m_free = *static_cast<void **>(place);
    } else {
        if (m_next == m_end) {
            m_blockRows = m_blockRows == 0 ? kFirstBlockRows : std::min(m_blockRows * 2, kLargestBlockRows);
            addBlock(m_blockRows);
        }
        place = m_next;
        m_next += m_rowSize;
        ASAN_UNPOISON_MEMORY_REGION(place, m_rowSize);
    }
    ++m_live;
    return place;
}

void RowLayout::releaseRow(void *place)
{
    // The last row out frees the blocks, this place among them, so it must not be linked into the
    // free list afterwards. Reserved space not yet used goes too.
    if (--m_live == 0) {
        releaseBlocks();
        return;
    }
    *static_cast<void **>(place) = m_free;
    m_free = place;
    ASAN_POISON_MEMORY_REGION(place, m_rowSize);
}

void RowLayout::releaseBlocks()
{
    for (void *block : m_blocks)
        std::free(block);
    m_blocks.clear();
    m_next = m_end = nullptr;
    m_free = nullptr;
    m_blockRows = 0;
}

// Drops the store's count instead of deleting outright: rows held elsewhere may still need the
// layout, and the last RowPtr::release then deletes it.
void RowStore::LayoutRelease::operator()(RowLayout *l) const
{
    if (l && --l->m_refs == 0)
        delete l;
}

void RowStore::setLayout(const std::vector<SlotKind> &kinds)
{
    // Equal kinds keep the layout and its free places in use. Different kinds affect new rows
    // only; existing rows stay with the layout they were made with.
    if (m_layout && m_layout->kinds() == kinds)
        return;
    auto *l = new RowLayout(kinds);
    l->m_refs = 1;
    m_layout.reset(l);
}

RowPtr RowStore::newRow(int width)
{
    // The width counts only while there is no layout, and then every column is a Variant.
    if (!m_layout)
        setLayout(std::vector<SlotKind>(size_t(width), SlotKind::Variant));
    return RowPtr::make(m_layout.get(), nextId++);
}

void RowStore::reserve(std::size_t count)
{
    rows.reserve(rows.size() + count);
    if (m_layout && count > 0)
        m_layout->reserveRows(count);
}

// ---- rows ------------------------------------------------------------------

RowPtr RowPtr::make(RowLayout *layout, quint64 id)
{
    void *place = layout->allocateRow();
    // Only the state bits start at zero (every column null): a plain slot
    // is read only once a write has marked it, and the reader about to
    // fill the row writes most of them.
    Row *r = new (place) Row;
    std::memset(r->stateBits(), 0, layout->stateWords() * sizeof(quint64));
    r->id = id;
    r->m_layout = layout;
    r->m_refs = 1;
    ++layout->m_refs;
    char *base = static_cast<char *>(place);
    // Later writes assign to these slots, which is undefined on raw memory, so the objects are
    // constructed now. Columns of plain numbers are not in this list.
    for (const RowLayout::ClassSlot &c : layout->m_classSlots) {
        void *s = base + c.offset;
        switch (c.kind) {
        case SlotKind::Variant:
            new (s) QVariant;
            break;
        case SlotKind::String:
            new (s) QString;
            break;
        case SlotKind::Bytes:
            new (s) QByteArray;
            break;
        case SlotKind::Date:
            new (s) QDate;
            break;
        case SlotKind::Time:
            new (s) QTime;
            break;
        default:
            break;
        }
    }
    RowPtr p;
    p.m_row = r;
    return p;
}

void RowPtr::release()
{
    Row *r = std::exchange(m_row, nullptr);
    if (!r || --r->m_refs > 0)
        return;
    // The order matters: the layout is read before the row is destroyed, and its count drops only
    // after releaseRow has used it, since deleting the layout frees the row's memory.
    RowLayout *layout = r->m_layout;
    char *base = reinterpret_cast<char *>(r);
    for (const RowLayout::ClassSlot &c : layout->m_classSlots) {
        void *s = base + c.offset;
        switch (c.kind) {
        case SlotKind::Variant:
            static_cast<QVariant *>(s)->~QVariant();
            break;
        case SlotKind::String:
            static_cast<QString *>(s)->~QString();
            break;
        case SlotKind::Bytes:
            static_cast<QByteArray *>(s)->~QByteArray();
            break;
        default:
            break;
        }
    }
    delete r->m_side;
    r->~Row();
    layout->releaseRow(r);
    if (--layout->m_refs == 0)
        delete layout;
}

int Row::width() const
{
    // With 5 layout columns, a side value in column 2 makes a side list of 3 and the width stays
    // 5; one in column 7 makes it 8.
    return std::max(m_layout->width(), m_side ? int(m_side->size()) : 0);
}

bool Row::isNull(int column) const
{
    if (column < 0)
        return true;
    // Columns past the layout have no state bits, so the width test must come before state(). A
    // valid QVariant holding an empty QString is not null.
    if (column >= m_layout->width() || state(column) == OnSide)
        return !m_side || column >= m_side->size() || !(*m_side)[column].isValid();
    return state(column) == Null;
}

QVariant Row::value(int column) const
{
    if (column < 0)
        return QVariant();
    if (column >= m_layout->width())
        return m_side && column < m_side->size() ? (*m_side)[column] : QVariant();
    switch (state(column)) {
    case Null:
        return QVariant();
    case OnSide:
        return m_side && column < m_side->size() ? (*m_side)[column] : QVariant();
    case InSlot:
        break;
    }
    const void *s = slot(column);
    switch (m_layout->kind(column)) {
    case SlotKind::Variant:
        return *static_cast<const QVariant *>(s);
    case SlotKind::Int32:
        return QVariant(*static_cast<const qint32 *>(s));
    case SlotKind::Int64:
        return QVariant::fromValue<qlonglong>(*static_cast<const qint64 *>(s));
    case SlotKind::Bool:
        return QVariant(*static_cast<const bool *>(s));
    case SlotKind::Double:
        return QVariant(*static_cast<const double *>(s));
    case SlotKind::Currency:
        return QVariant::fromValue(Currency::fromRaw(*static_cast<const qint64 *>(s)));
    case SlotKind::Date:
        return QVariant(*static_cast<const QDate *>(s));
    case SlotKind::Time:
        return QVariant(*static_cast<const QTime *>(s));
    case SlotKind::DateTime: {
        // For 2000-01-01 06:00 the slot holds 2451545 * 86400000 + 21600000: the division returns
        // the Julian day 2451545, the remainder the 21600000 ms of 06:00.
        const qint64 wall = *static_cast<const qint64 *>(s);
        return QVariant(
            QDateTime(QDate::fromJulianDay(wall / 86400000), QTime::fromMSecsSinceStartOfDay(int(wall % 86400000))));
    }
    case SlotKind::String:
        return QVariant(*static_cast<const QString *>(s));
    case SlotKind::Bytes:
        return QVariant(*static_cast<const QByteArray *>(s));
    }
    return QVariant();
}

// Frees what the slot held but leaves a constructed object for release to destroy. Plain kinds
// keep their old bytes, which go unread once the caller has changed the state.
void Row::clearSlot(int column)
{
    void *s = slot(column);
    switch (m_layout->kind(column)) {
    case SlotKind::Variant:
        *static_cast<QVariant *>(s) = QVariant();
        break;
    case SlotKind::String:
        *static_cast<QString *>(s) = QString();
        break;
    case SlotKind::Bytes:
        *static_cast<QByteArray *>(s) = QByteArray();
        break;
    default:
        break;
    }
}

// The list is indexed by column, with invalid entries as filler: a first side value in column 4
// makes a list of 5. Setting the state bits is left to the caller.
void Row::setOnSide(int column, const QVariant &value)
{
    if (!m_side)
        m_side = new QList<QVariant>;
    if (m_side->size() <= column)
        m_side->resize(column + 1);
    (*m_side)[column] = value;
}

void Row::setNull(int column)
{
    if (column < 0)
        return;
    if (column >= m_layout->width()) {
        if (m_side && column < m_side->size())
            (*m_side)[column] = QVariant();
        return;
    }
    // OnSide implies that m_side reaches this column, because setValues does not cut the list
    // below the layout's width.
    if (state(column) == OnSide)
        (*m_side)[column] = QVariant();
    else if (state(column) == InSlot)
        clearSlot(column);
    setState(column, Null);
}

void Row::setValue(int column, const QVariant &value)
{
    if (column < 0)
        return;
    if (!value.isValid()) {
        setNull(column);
        return;
    }
    if (column >= m_layout->width()) {
        setOnSide(column, value);
        return;
    }
    // Nothing is converted: an int 5 written to an Int64 column stays on the side and reads back
    // as an int. The date-time test comes last because its cast relies on the type match.
    const SlotKind kind = m_layout->kind(column);
    // A date-time goes into its slot only when the local time its date and
    // time name is that very value: not one of another time spec, nor the
    // other of a wall time that happens twice when the clocks go back.
    const bool onSide = kind != SlotKind::Variant
        && (value.metaType() != slotMetaType(kind)
            || (kind == SlotKind::DateTime && !isLocalWallTime(*static_cast<const QDateTime *>(value.constData()))));
    if (onSide) {
        if (state(column) == InSlot)
            clearSlot(column);
        setOnSide(column, value);
        setState(column, OnSide);
        return;
    }
    // A column's value lives in one place at a time, so the side copy is dropped before the slot
    // is filled.
    if (state(column) == OnSide)
        (*m_side)[column] = QVariant();
    void *s = slot(column);
    const void *d = value.constData();
    switch (kind) {
    case SlotKind::Variant:
        *static_cast<QVariant *>(s) = value;
        break;
    case SlotKind::Int32:
        *static_cast<qint32 *>(s) = *static_cast<const int *>(d);
        break;
    case SlotKind::Int64:
        *static_cast<qint64 *>(s) = *static_cast<const qlonglong *>(d);
        break;
    case SlotKind::Bool:
        *static_cast<bool *>(s) = *static_cast<const bool *>(d);
        break;
    case SlotKind::Double:
        *static_cast<double *>(s) = *static_cast<const double *>(d);
        break;
    case SlotKind::Currency:
        *static_cast<qint64 *>(s) = static_cast<const Currency *>(d)->raw();
        break;
    case SlotKind::Date:
        *static_cast<QDate *>(s) = *static_cast<const QDate *>(d);
        break;
    case SlotKind::Time:
        *static_cast<QTime *>(s) = *static_cast<const QTime *>(d);
        break;
    case SlotKind::DateTime: {
        const QDateTime &v = *static_cast<const QDateTime *>(d);
        *static_cast<qint64 *>(s) = wallTime(v.date(), v.time());
        break;
    }
    case SlotKind::String:
        *static_cast<QString *>(s) = *static_cast<const QString *>(d);
        break;
    case SlotKind::Bytes:
        *static_cast<QByteArray *>(s) = *static_cast<const QByteArray *>(d);
        break;
    }
    setState(column, InSlot);
}

QList<QVariant> Row::values(int width) const
{
    QList<QVariant> out;
    out.reserve(width);
    for (int c = 0; c < width; ++c)
        out.append(value(c));
    return out;
}

void Row::setValues(const QList<QVariant> &values)
{
    // With 5 layout columns, 3 values set columns 3 and 4 to null, while 7 values put columns 5
    // and 6 on the side.
    const int n = std::max(int(values.size()), m_layout->width());
    for (int c = 0; c < n; ++c)
        setValue(c, c < values.size() ? values[c] : QVariant());
    // Drops side entries left from an earlier, wider list, which width() would otherwise go on
    // counting.
    if (m_side && m_side->size() > n)
        m_side->resize(n);
}

} // namespace talvo::dataset
