#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>
#include <QVariant>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/dataset/core/Field.h"

namespace talvo::dataset {

// How a column's values sit in a row: a typed slot per field type, a QVariant
// for calculated and lookup fields and for types without a slot of their own.
// A DateTime slot holds a local wall-clock time as a number (milliseconds
// from the start of the Julian day count); the QDateTime is made when the
// value is read, so filling a row costs no local-time conversion.
enum class SlotKind : quint8 { Variant, Int32, Int64, Bool, Double, Currency, Date, Time, DateTime, String, Bytes };

// The slot kind of a field of this type and kind.
SlotKind slotKindOf(FieldType type, FieldKind kind = FieldKind::Data);

// Where each column of a row lives: kinds, offsets and the size of a row.
// Shared by the rows made with it; a row keeps its layout alive. The layout
// also holds the memory of its rows: blocks of many rows each, a released
// row's place taken by the next new one, every block given back together
// when the last row goes (a data set's close).
class RowLayout final {
public:
    explicit RowLayout(std::vector<SlotKind> kinds);
    ~RowLayout();
    RowLayout(const RowLayout &) = delete;
    RowLayout &operator=(const RowLayout &) = delete;
    int width() const { return int(m_kinds.size()); }
    SlotKind kind(int column) const { return m_kinds[size_t(column)]; }
    const std::vector<SlotKind> &kinds() const { return m_kinds; }
    std::size_t offset(int column) const { return m_offsets[size_t(column)]; }
    std::size_t rowSize() const { return m_rowSize; }
    // 64-bit words of the state bits that follow the row header.
    std::size_t stateWords() const { return m_stateWords; }
    bool hasDestructors() const { return m_hasDestructors; }
    // Rows alive and blocks held (for tests and figures).
    std::size_t liveRows() const { return m_live; }
    std::size_t blockCount() const { return m_blocks.size(); }

private:
    friend class Row;
    friend class RowPtr;
    friend struct RowStore;
    void *allocateRow();
    void releaseRow(void *place);
    // Room for `rows` more rows without another block.
    void reserveRows(std::size_t rows);
    void addBlock(std::size_t rows);
    void releaseBlocks();

    std::vector<SlotKind> m_kinds;
    std::vector<std::size_t> m_offsets;
    std::size_t m_stateWords = 0;
    std::size_t m_rowSize = 0;
    bool m_hasDestructors = false;
    // Slots holding a class: constructed in a new row and destroyed with
    // it; of the rest of a new row only the state bits are set (to null).
    struct ClassSlot {
        std::uint32_t offset;
        SlotKind kind;
    };
    std::vector<ClassSlot> m_classSlots;
    int m_refs = 0;
    std::vector<void *> m_blocks;
    char *m_next = nullptr; // first unused place of the newest block
    char *m_end = nullptr;
    void *m_free = nullptr; // released places, linked through their first bytes
    std::size_t m_live = 0;
    std::size_t m_blockRows = 0; // rows of the next block grown on demand
};

class RowPtr;

// One stored row: its values in one allocation, typed as its layout says.
// A column is null, holds a value in its slot, or (for a value of another
// type than the slot's, or a column past the layout's width) holds it in a
// list on the side, so every value reads back exactly as it was written.
class Row final {
public:
    quint64 id = 0;

private:
    RowLayout *m_layout = nullptr;
    QList<QVariant> *m_side = nullptr;
    int m_refs = 0;

public:
    bool calcValid = false;
    bool deleted = false;

    const RowLayout &layout() const { return *m_layout; }
    // Columns the row holds values for (its layout's, or more set since).
    int width() const;
    // The value of a column as a QVariant (invalid for null).
    QVariant value(int column) const;
    void setValue(int column, const QVariant &value);
    bool isNull(int column) const;
    void setNull(int column);
    // The first `width` values (invalid past the stored ones).
    QList<QVariant> values(int width) const;
    void setValues(const QList<QVariant> &values);

    // Typed writes for readers that fill rows straight from a driver; the
    // column's slot must be of the matching kind.
    void setInt32(int column, qint32 v) { put(column, v); }
    void setInt64(int column, qint64 v) { put(column, v); }
    void setBool(int column, bool v) { put(column, v); }
    void setDouble(int column, double v) { put(column, v); }
    void setCurrencyRaw(int column, qint64 raw) { put(column, raw); }
    void setDate(int column, QDate v) { put(column, v); }
    void setTime(int column, QTime v) { put(column, v); }
    // The local time `date` `time`, as QDateTime(date, time) reads it.
    void setLocalDateTime(int column, QDate date, QTime time) { put(column, wallTime(date, time)); }
    void setString(int column, QString &&v) { put(column, std::move(v)); }
    void setBytes(int column, QByteArray &&v) { put(column, std::move(v)); }

private:
    friend class RowPtr;
    enum State : quint8 { Null = 0, InSlot = 1, OnSide = 2 };

    Row() = default;
    ~Row() = default;
    quint64 *stateBits() { return reinterpret_cast<quint64 *>(this + 1); }
    const quint64 *stateBits() const { return reinterpret_cast<const quint64 *>(this + 1); }
    State state(int column) const
    {
        return State((stateBits()[size_t(column) / 32] >> ((size_t(column) % 32) * 2)) & 3u);
    }
    void setState(int column, State s)
    {
        quint64 &w = stateBits()[size_t(column) / 32];
        const unsigned shift = (unsigned(column) % 32) * 2;
        w = (w & ~(quint64(3) << shift)) | (quint64(s) << shift);
    }
    void *slot(int column) { return reinterpret_cast<char *>(this) + m_layout->offset(column); }
    const void *slot(int column) const { return reinterpret_cast<const char *>(this) + m_layout->offset(column); }
    template<typename T> void put(int column, T &&v)
    {
        using V = std::decay_t<T>;
        *static_cast<V *>(slot(column)) = std::forward<T>(v);
        setState(column, InSlot);
    }
    void clearSlot(int column);
    void setOnSide(int column, const QVariant &value);
    static qint64 wallTime(QDate date, QTime time)
    {
        return date.toJulianDay() * 86400000 + time.msecsSinceStartOfDay();
    }
};

// A counted reference to a row (rows are shared by a data set's order, its
// store and the views attached to it). Not for use across threads.
class RowPtr final {
public:
    RowPtr() = default;
    RowPtr(std::nullptr_t) { }
    RowPtr(const RowPtr &o)
        : m_row(o.m_row)
    {
        if (m_row)
            ++m_row->m_refs;
    }
    RowPtr(RowPtr &&o) noexcept
        : m_row(std::exchange(o.m_row, nullptr))
    {
    }
    RowPtr &operator=(const RowPtr &o)
    {
        RowPtr(o).swap(*this);
        return *this;
    }
    RowPtr &operator=(RowPtr &&o) noexcept
    {
        RowPtr(std::move(o)).swap(*this);
        return *this;
    }
    ~RowPtr() { release(); }
    void swap(RowPtr &o) noexcept { std::swap(m_row, o.m_row); }
    void reset() { RowPtr().swap(*this); }

    Row *get() const { return m_row; }
    Row *operator->() const { return m_row; }
    Row &operator*() const { return *m_row; }
    explicit operator bool() const { return m_row != nullptr; }
    friend bool operator==(const RowPtr &a, const RowPtr &b) { return a.m_row == b.m_row; }
    friend bool operator!=(const RowPtr &a, const RowPtr &b) { return a.m_row != b.m_row; }
    friend bool operator==(const RowPtr &a, std::nullptr_t) { return a.m_row == nullptr; }
    friend bool operator!=(const RowPtr &a, std::nullptr_t) { return a.m_row != nullptr; }

    // A new row of `layout`, every column null.
    static RowPtr make(RowLayout *layout, quint64 id);

private:
    void release();
    Row *m_row = nullptr;
};

// Rows shared by a data set and the views attached to it.
struct RowStore {
    std::vector<RowPtr> rows;
    quint64 nextId = 1;
    // The layout new rows get (the fields of the data set that fills them).
    void setLayout(const std::vector<SlotKind> &kinds);
    RowLayout *layout() const { return m_layout.get(); }
    RowPtr newRow(int width);
    // Room for `count` more rows of the current layout in one block (a
    // reader that knows how many rows come).
    void reserve(std::size_t count);

private:
    struct LayoutRelease {
        void operator()(RowLayout *l) const;
    };
    std::unique_ptr<RowLayout, LayoutRelease> m_layout;
};

} // namespace talvo::dataset
