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

} // namespace
