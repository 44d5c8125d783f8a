/*
 * Compares the SQL a navigator would run with exact expected text, then checks how a collection of
 * data sets finds, copies and forgets its members. The last test walks a table through a cursor
 * guard that lends each row in turn to the field objects and puts the table back when it leaves
 * scope. Everything works on plain values and in-memory tables, so no connection is needed.
 */
#include "framework/data/fwDBNavigator.h"

#include <gtest/gtest.h>

#include "framework/data/fwExceptions.h"
#include "platform/dataset/core/MemTable.h"

using namespace talvo;

namespace {

QString joined(const TfwNavigatorStatement &st)
{
    return st.lines.join(u'\n');
}

TEST(NavigatorStatement, Texts)
{
    const QStringList one {QStringLiteral("Codigo")};
    const QStringList two {QStringLiteral("Serie"), QStringLiteral("Numero")};
    const QVariantList twoValues {QStringLiteral("A"), 7};
    const QVariantList gt {QStringLiteral(">"), QStringLiteral(">")};
    const QVariantList lt {QStringLiteral("<"), QStringLiteral("<")};
    struct Case {
        const char *name;
        QStringList fields;
        QVariant values, operators;
        bool descending;
        QString table;
        bool perCompany;
        QString expected;
    };
    // The company passed is 3 in every case, so a statement with the flag off also shows that the
    // number is ignored. The two blanks before Empresa belong to the exact text: the condition
    // brings its own leading blank whether it stands alone or after AND.
    const Case cases[] = {
        {"first, company", one, QVariant(), QVariant(), false, QStringLiteral("Clientes"), true,
            QStringLiteral("Select Top 1 Codigo\n   From [Clientes]\n   Where  Empresa = 3\n   Order By Codigo ASC")},
        {"last, no company", one, QVariant(), QVariant(), true, QStringLiteral("Paises"), false,
            QStringLiteral("Select Top 1 Codigo\n   From [Paises]\n   Order By Codigo DESC")},
        {"next, company", one, QStringLiteral("C1"), QStringLiteral(">"), false, QStringLiteral("Clientes"), true,
            QStringLiteral("Select Top 1 Codigo\n   From [Clientes]\n   Where Codigo > :@Codigo AND  Empresa = 3\n"
                           "   Order By Codigo ASC")},
        {"prior, compound, blank in name", two, twoValues, lt, true, QStringLiteral("Series Doc"), false,
            QStringLiteral("Select Top 1 Serie, Numero\n   From [Series Doc]\n"
                           "   Where Serie < :@Serie AND Numero < :@Numero\n   Order By Serie DESC, Numero DESC")},
        {"next, compound, company", two, twoValues, gt, false, QStringLiteral("Docs"), true,
            QStringLiteral("Select Top 1 Serie, Numero\n   From [Docs]\n"
                           "   Where Serie > :@Serie AND Numero > :@Numero AND  Empresa = 3\n"
                           "   Order By Serie ASC, Numero ASC")},
        {"empty operator skipped", two, twoValues, QVariantList {QString(), QStringLiteral(">=")}, false,
            QStringLiteral("Docs"), false,
            QStringLiteral("Select Top 1 Serie, Numero\n   From [Docs]\n   Where Numero >= :@Numero\n"
                           "   Order By Serie ASC, Numero ASC")},
    };
    for (const Case &c : cases) {
        const TfwNavigatorStatement st
            = BuildNavigatorStatement(c.fields, c.values, c.operators, c.descending, c.table, c.perCompany, 3);
        EXPECT_EQ(joined(st), c.expected) << c.name;
    }
    // parameterFields holds positions in the field list, not in the list of conditions written.
    // Serie at 0 has an empty operator and drops out, so the one parameter, :@Numero, maps to
    // position 1.
    const TfwNavigatorStatement st = BuildNavigatorStatement(
        two, twoValues, QVariantList {QString(), QStringLiteral(">=")}, false, QStringLiteral("Docs"), false, 1);
    EXPECT_EQ(st.parameterFields, QList<int> {1});
}

TEST(NavigatorStatement, CountsMustMatch)
{
    try {
        // Two fields and two values meet one operator, given as a bare value and not a list.
        BuildNavigatorStatement({QStringLiteral("A"), QStringLiteral("B")}, QVariantList {1, 2}, QStringLiteral(">"),
            false, QStringLiteral("T"), false, 1);
        FAIL();
    } catch (const EfwException &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Navigator Select Where: Invalid Number of Arguments"));
    }
}

TEST(DataSetCollection, FindsByNameAndForgetsFreedDataSets)
{
    TfwDataSetCollection c;
    // Allocated on the heap so that it can be freed below while the collection still refers to it.
    auto *a = new dataset::MemTable();
    a->setName(QStringLiteral("dcClientes"));
    dataset::MemTable b;
    b.setName(QStringLiteral("dcArticulos"));
    // An item without a data set still counts and takes position 0; the lookups below have to pass
    // over it.
    c.Add(nullptr);
    TfwDataSetItem *ia = c.Add(a);
    c.Add(&b);
    EXPECT_EQ(c.Count(), 3);
    EXPECT_EQ(c.FindDataSet(QStringLiteral("DCARTICULOS")), &b);
    EXPECT_EQ(c.FindDataSet(QStringLiteral("dcclientes")), a);
    EXPECT_EQ(c.FindDataSet(QStringLiteral("otro")), nullptr);
    c.GetItem(0)->Assign(*ia);
    EXPECT_EQ(c.GetItem(0)->DataSet(), a);
    EXPECT_EQ(c.UpdateCount(), 0);
    TfwDataSetCollection copy;
    copy.Add(&b);
    // Assign replaces what was there: the b added above is gone, so the count is 3 and not 4.
    copy.Assign(c);
    ASSERT_EQ(copy.Count(), 3);
    EXPECT_EQ(copy.GetItem(1)->DataSet(), a);
    EXPECT_EQ(copy.GetItem(2)->DataSet(), &b);
    EXPECT_EQ(copy.GetItem(2)->Collection(), &copy);
    delete a;
    // Items 0 and 1 of c both referred to a, so the name lookup returns null only if both were
    // cleared.
    EXPECT_EQ(ia->DataSet(), nullptr);
    EXPECT_EQ(c.FindDataSet(QStringLiteral("dcClientes")), nullptr);
}

} // namespace

namespace {

TEST(CursorInspect, WalksEveryRowWithoutMovingTheDataSet)
{
    dataset::MemTable t;
    t.addFieldDef(QStringLiteral("N"), dataset::FieldType::Integer);
    t.CreateTable();
    for (int i = 1; i <= 5; ++i) {
        t.Append();
        t.FieldByName(QStringLiteral("N"))->setValue(i * 10);
        t.Post();
    }
    t.setRecNo(3);
    int scrolls = 0;
    // Attached after setRecNo, so that only scrolls caused by the inspection are counted.
    t.setEvent(dataset::DataSetEvent::AfterScroll, [&](dataset::DataSet &) { ++scrolls; });
    QList<int> seen;
    {
        TCursorInspect inspect(&t);
        // The window is widened to all 5 rows so that setActiveRecord can reach indexes 0 to 4.
        inspect.setBufferCount(t.RecordCount());
        for (int i = 0; i < inspect.RecordCount(); ++i) {
            inspect.setActiveRecord(i);
            seen << t.FieldByName(QStringLiteral("N"))->Value().toInt();
        }
    }
    EXPECT_EQ(seen, (QList<int> {10, 20, 30, 40, 50}));
    EXPECT_EQ(t.RecNo(), 3);
    EXPECT_EQ(t.FieldByName(QStringLiteral("N"))->Value().toInt(), 30);
    EXPECT_EQ(scrolls, 0);
}

} // namespace
