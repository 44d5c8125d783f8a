#include <QDateTime>
#include <ctime>

#include <gtest/gtest.h>

#include "platform/dataset/core/Row.h"

using namespace talvo::dataset;
using talvo::Currency;

namespace {

struct SlotCase {
    const char *name;
    FieldType type;
    QVariant value;
};

// One row holding a column of every field type; each case writes its value
// into its own column and, elsewhere, into a slot of another type.
class RowSlots : public ::testing::TestWithParam<SlotCase> {
protected:
    static std::vector<SlotKind> kinds()
    {
        std::vector<SlotKind> k;
        for (const SlotCase &c : cases())
            k.push_back(slotKindOf(c.type));
        return k;
    }

public:
    static const std::vector<SlotCase> &cases()
    {
        static const std::vector<SlotCase> all {
            {"texto", FieldType::String, QVariant(QStringLiteral("Peñíscola"))},
            {"memo", FieldType::Memo, QVariant(QString())},
            {"corto", FieldType::Smallint, QVariant(-32768)},
            {"entero", FieldType::Integer, QVariant(2147483647)},
            {"largo", FieldType::Largeint, QVariant::fromValue<qlonglong>(-9223372036854775807LL - 1)},
            {"marca", FieldType::Boolean, QVariant(true)},
            {"real", FieldType::Float, QVariant(0.1)},
            {"dinero", FieldType::Currency, QVariant::fromValue(Currency::fromRaw(9223372036854775807LL))},
            {"bcd", FieldType::BCD, QVariant::fromValue(Currency::fromRaw(-1))},
            {"fecha", FieldType::Date, QVariant(QDate(2024, 2, 29))},
            {"hora", FieldType::Time, QVariant(QTime(23, 59, 59, 999))},
            {"momento", FieldType::DateTime, QVariant(QDateTime(QDate(2026, 3, 29), QTime(1, 59, 59, 999)))},
            {"datos", FieldType::Blob, QVariant(QByteArray("\0\xff", 2))},
            {"otro", FieldType::Unknown, QVariant(QStringList {QStringLiteral("a")})},
        };
        return all;
    }
};

TEST_P(RowSlots, ValuesReadBackAsWritten)
{
    const SlotCase &c = GetParam();
    int column = 0;
    while (cases()[size_t(column)].name != c.name)
        ++column;
    RowStore store;
    store.setLayout(kinds());
    RowPtr row = store.newRow(int(cases().size()));
    EXPECT_TRUE(row->isNull(column));
    row->setValue(column, c.value);
    EXPECT_FALSE(row->isNull(column));
    EXPECT_EQ(row->value(column).metaType(), c.value.metaType());
    EXPECT_EQ(row->value(column), c.value);
    // In a slot of another type (the next column's) it stays as it came.
    const int other = (column + 1) % int(cases().size());
    row->setValue(other, c.value);
    EXPECT_EQ(row->value(other).metaType(), c.value.metaType());
    EXPECT_EQ(row->value(other), c.value);
    row->setValue(other, cases()[size_t(other)].value);
    EXPECT_EQ(row->value(other), cases()[size_t(other)].value);
    row->setNull(column);
    EXPECT_TRUE(row->isNull(column));
    EXPECT_FALSE(row->value(column).isValid());
}

INSTANTIATE_TEST_SUITE_P(Row, RowSlots, ::testing::ValuesIn(RowSlots::cases()),
    [](const ::testing::TestParamInfo<SlotCase> &info) { return std::string(info.param.name); });

TEST(Row, ColumnsPastTheLayoutAndWholeListsAndSharing)
{
    RowStore store;
    store.setLayout({SlotKind::Int32, SlotKind::String});
    RowPtr row = store.newRow(2);
    RowPtr second = store.newRow(2);
    EXPECT_NE(row->id, second->id);
    row->setValue(3, QStringLiteral("más allá"));
    EXPECT_EQ(row->width(), 4);
    EXPECT_EQ(row->value(3), QVariant(QStringLiteral("más allá")));
    EXPECT_FALSE(row->value(2).isValid());
    row->setValues({QVariant(7), QVariant(QStringLiteral("x"))});
    EXPECT_EQ(row->values(4), (QList<QVariant> {QVariant(7), QVariant(QStringLiteral("x")), QVariant(), QVariant()}));
    // A new layout leaves the rows made before it as they were.
    store.setLayout({SlotKind::String, SlotKind::String});
    RowPtr third = store.newRow(2);
    third->setValue(0, QStringLiteral("y"));
    EXPECT_EQ(row->value(0), QVariant(7));
    RowPtr copy = row;
    row.reset();
    EXPECT_EQ(copy->value(1), QVariant(QStringLiteral("x")));
}

// A date-time slot keeps a wall-clock time as a number. In a zone with
// daylight saving, every QDateTime written reads back as the very value it
// was (the second 02:30 of a night the clocks go back, other time specs, an
// invalid one); a wall time filled by a reader reads as QDateTime(date, time)
// reads it, also one the clocks skip.
class DateTimeSlot : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_hadTz = qEnvironmentVariableIsSet("TZ");
        s_oldTz = qgetenv("TZ");
        qputenv("TZ", "Europe/Madrid");
        ::tzset();
    }
    static void TearDownTestSuite()
    {
        if (s_hadTz)
            qputenv("TZ", s_oldTz);
        else
            qunsetenv("TZ");
        ::tzset();
    }
    static inline QByteArray s_oldTz;
    static inline bool s_hadTz = false;
};

TEST_F(DateTimeSlot, EveryValueReadsBackAsItWas)
{
    // 2026-10-25 02:30 happens twice in Madrid: at 00:30 and at 01:30 UTC.
    const QDateTime firstHalfPast = QDateTime(QDate(2026, 10, 25), QTime(0, 30), Qt::UTC).toLocalTime();
    const QDateTime secondHalfPast = QDateTime(QDate(2026, 10, 25), QTime(1, 30), Qt::UTC).toLocalTime();
    ASSERT_EQ(firstHalfPast.time(), secondHalfPast.time());
    const struct {
        const char *what;
        QDateTime value;
    } cases[] = {
        {"a local time", QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59, 999))},
        {"the first 02:30 of the night the clocks go back", firstHalfPast},
        {"the second 02:30 of that night", secondHalfPast},
        {"just after the clocks go forward", QDateTime(QDate(2026, 3, 29), QTime(3, 0))},
        {"a time in UTC", QDateTime(QDate(2026, 7, 1), QTime(12, 0), Qt::UTC)},
        {"a time with its own offset", QDateTime(QDate(2026, 7, 1), QTime(12, 0), Qt::OffsetFromUTC, -3600)},
        {"an invalid one", QDateTime()},
    };
    RowStore store;
    store.setLayout({slotKindOf(FieldType::DateTime)});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        RowPtr row = store.newRow(1);
        row->setValue(0, QVariant(c.value));
        const QDateTime read = row->value(0).toDateTime();
        EXPECT_EQ(row->value(0).metaType(), QMetaType::fromType<QDateTime>());
        EXPECT_EQ(read.isValid(), c.value.isValid());
        EXPECT_EQ(read.timeSpec(), c.value.timeSpec());
        EXPECT_EQ(read.toMSecsSinceEpoch(), c.value.toMSecsSinceEpoch());
        EXPECT_EQ(read.offsetFromUtc(), c.value.offsetFromUtc());
    }
    const struct {
        QDate date;
        QTime time;
    } filled[] = {
        {QDate(2026, 3, 29), QTime(1, 59, 59, 999)},
        {QDate(2026, 3, 29), QTime(2, 30)},
        {QDate(2026, 10, 25), QTime(2, 30)},
        {QDate(1, 1, 1), QTime(0, 0)},
        {QDate(9999, 12, 31), QTime(23, 59, 59, 999)},
    };
    for (const auto &f : filled) {
        SCOPED_TRACE(f.date.toString(Qt::ISODate).toStdString() + " " + f.time.toString().toStdString());
        RowPtr row = store.newRow(1);
        row->setLocalDateTime(0, f.date, f.time);
        EXPECT_EQ(row->value(0), QVariant(QDateTime(f.date, f.time)));
        EXPECT_EQ(row->value(0).toDateTime().timeSpec(), Qt::LocalTime);
    }
}

// Rows are carved out of blocks held by their layout: places of released rows
// are taken by new ones, and the blocks go back only when the last row goes.
class RowBlocks : public ::testing::Test {
protected:
    void SetUp() override { store.setLayout({SlotKind::Int32, SlotKind::String, SlotKind::Currency}); }
    RowPtr add(int n)
    {
        RowPtr row = store.newRow(3);
        row->setInt32(0, n);
        row->setString(1, QStringLiteral("Fila nº %1").arg(n));
        row->setCurrencyRaw(2, -qint64(n) * 10000);
        store.rows.push_back(row);
        return row;
    }
    static void expectRow(const Row &row, int n)
    {
        EXPECT_EQ(row.value(0), QVariant(n));
        EXPECT_EQ(row.value(1), QVariant(QStringLiteral("Fila nº %1").arg(n)));
        EXPECT_EQ(row.value(2), QVariant::fromValue(Currency::fromRaw(-qint64(n) * 10000)));
    }
    const RowLayout &layout() const { return *store.layout(); }
    RowStore store;
};

TEST_F(RowBlocks, ReleasedPlacesAreReusedBlankAndTheBlocksGoWithTheLastRow)
{
    // More rows than the largest block grown on demand holds.
    const int many = 3000;
    for (int n = 0; n < many; ++n)
        add(n);
    const std::size_t blocks = layout().blockCount();
    EXPECT_GT(blocks, 1u);
    for (int n = 0; n < many; ++n)
        expectRow(*store.rows[size_t(n)], n);

    // Every third row goes; as many new rows take their places, blank.
    std::erase_if(store.rows, [](const RowPtr &r) { return r->value(0).toInt() % 3 == 0; });
    const std::size_t left = store.rows.size();
    for (int n = many; n < many + 1000; ++n) {
        RowPtr row = store.newRow(3);
        for (int c = 0; c < 3; ++c)
            EXPECT_TRUE(row->isNull(c)) << "row " << n << " column " << c;
        store.rows.push_back(row);
        row->setInt32(0, n);
        row->setString(1, QStringLiteral("Fila nº %1").arg(n));
        row->setCurrencyRaw(2, -qint64(n) * 10000);
    }
    EXPECT_EQ(layout().blockCount(), blocks);
    EXPECT_EQ(layout().liveRows(), left + 1000);
    for (const RowPtr &row : store.rows)
        expectRow(*row, row->value(0).toInt());

    // A row held elsewhere keeps its block; with it gone, all blocks go.
    RowPtr kept = store.rows[10];
    store.rows.clear();
    EXPECT_EQ(layout().liveRows(), 1u);
    EXPECT_GT(layout().blockCount(), 0u);
    expectRow(*kept, kept->value(0).toInt());
    kept.reset();
    EXPECT_EQ(layout().liveRows(), 0u);
    EXPECT_EQ(layout().blockCount(), 0u);
    expectRow(*add(7), 7);
}

TEST_F(RowBlocks, ReserveTakesTheRowsToComeInOneBlock)
{
    add(1);
    store.reserve(5000);
    EXPECT_GE(store.rows.capacity(), 5001u);
    const std::size_t blocks = layout().blockCount();
    for (int n = 2; n <= 5001; ++n)
        add(n);
    EXPECT_EQ(layout().blockCount(), blocks);
    for (const RowPtr &row : store.rows)
        expectRow(*row, row->value(0).toInt());
}

TEST_F(RowBlocks, RowsOutliveTheirStoreAndItsLayout)
{
    RowPtr held;
    {
        RowStore other;
        other.setLayout({SlotKind::String, SlotKind::Variant});
        for (int n = 0; n < 50; ++n) {
            RowPtr row = other.newRow(2);
            row->setValue(0, QStringLiteral("n%1").arg(n));
            row->setValue(1, QVariant(QStringList {QStringLiteral("x")}));
            other.rows.push_back(row);
        }
        held = other.rows[42];
        // A new layout for the rows to come; the old one stays with its rows.
        other.setLayout({SlotKind::Int32});
        other.rows.push_back(other.newRow(1));
    }
    EXPECT_EQ(held->value(0), QVariant(QStringLiteral("n42")));
    EXPECT_EQ(held->value(1), QVariant(QStringList {QStringLiteral("x")}));
    RowPtr copy = held;
    held.reset();
    EXPECT_EQ(copy->layout().liveRows(), 1u);
}

} // namespace
