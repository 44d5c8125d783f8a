/*
 * Checks how clipboard text becomes table rows. PasteLines and PasteCells cut the text up, and
 * PasteRows matches the cells of a line by position with a semicolon-separated list of field names
 * and posts a row for it. The fixture builds an in-memory table with annexed fields for the rows
 * to land in. Number reading depends on global format settings, so tests that care about them set
 * them first.
 */
#include <gtest/gtest.h>

#include <QObject>

#include "framework/data/fwFields.h"
#include "framework/forms/core/fwPasteRules.h"
#include "platform/core/FormatSettings.h"
#include "platform/dataset/core/DatabaseError.h"
#include "platform/dataset/core/MemTable.h"
#include "tests/support/Printers.h"

using namespace talvo;
using dataset::FieldType;

namespace {

// Clipboard texts as spreadsheet programs put them there.
const char kThreeByFour[] = "P1\tUno\t2\t9,5\r\nP2\tDos\t3\t1,25\r\nP3\tTres\t4\t7\r\n";

class PasteTest : public ::testing::Test {
protected:
    // Declared before table and so destroyed after it, which keeps the fields it owns alive while
    // the table goes away.
    QObject owner;
    dataset::MemTable table;

    // A column needs both a field object and a table definition under the same name. Call this
    // before CreateTable, which builds the table from the definitions.
    template<class F> F *add(const QString &name, FieldType type, int size = 0, bool required = false)
    {
        auto *f = new F(&owner);
        f->setFieldName(name);
        f->setRequired(required);
        f->setDataSet(&table);
        table.addFieldDef(name, type, size);
        return f;
    }
    void SetUp() override
    {
        add<TfwStringField>("Producto", FieldType::String, 20);
        add<TfwStringField>("Descripcion", FieldType::String, 40);
        add<TfwFloatField>("Cantidad", FieldType::Float);
        add<TfwFloatField>("Precio", FieldType::Float);
        add<TfwDateTimeField>("Fecha", FieldType::DateTime);
        table.CreateTable();
    }
    // Walks the whole table and leaves it at the end, so a caller that needs a row afterwards must
    // move to it.
    QStringList column(const QString &name)
    {
        QStringList values;
        for (table.First(); !table.Eof(); table.Next())
            values << table.FindField(name)->AsString();
        return values;
    }
};

} // namespace

// The two cutters treat a final separator differently: a closing line break yields one more empty
// line, but a closing tab yields no further cell. Empty cells in the middle are kept, since
// dropping one would shift the later cells to the wrong fields.
TEST(PasteText, LinesEndInCrLfOrLfAndNoCellFollowsATrailingTab)
{
    EXPECT_EQ(PasteLines(QStringLiteral("a\r\nb\nc")), (QStringList {"a", "b", "c"}));
    EXPECT_EQ(PasteLines(QStringLiteral("a\r\n\r\nb\r\n")), (QStringList {"a", "", "b", ""}));
    EXPECT_EQ(PasteCells(QStringLiteral("a\tb\t")), (QStringList {"a", "b"}));
    EXPECT_EQ(PasteCells(QStringLiteral("a\t\tc")), (QStringList {"a", "", "c"}));
    EXPECT_TRUE(PasteCells(QString()).isEmpty());
}

// With three names and four cells, the fourth cell has no field to go to, so Precio stays empty
// rather than taking "9,5".
TEST_F(PasteTest, ThreeLinesOfFourCellsFillThreeNamedFieldsAndSkipTheFourthCell)
{
    setFormatSettings(FormatSettings {});
    PasteRows(table, QStringLiteral("Producto;Descripcion;Cantidad"), QString::fromUtf8(kThreeByFour));
    EXPECT_EQ(column("Producto"), (QStringList {"P1", "P2", "P3"}));
    EXPECT_EQ(column("Descripcion"), (QStringList {"Uno", "Dos", "Tres"}));
    EXPECT_EQ(column("Precio"), (QStringList {"", "", ""}));
}

TEST_F(PasteTest, BlankLinesAddNoRowAndUnknownNamesReceiveNothing)
{
    // The unknown name still uses up its cell: "x" is dropped and "Uno" lands in Descripcion, not
    // one column early.
    PasteRows(table, QStringLiteral("Producto;NoExiste;Descripcion"), QStringLiteral("A\tx\tUno\n\nB\ty\tDos\n"));
    EXPECT_EQ(column("Producto"), (QStringList {"A", "B"}));
    EXPECT_EQ(column("Descripcion"), (QStringList {"Uno", "Dos"}));
}

TEST_F(PasteTest, DecimalCommaIsReadInEitherLocale)
{
    for (const QChar separator : {QChar(u'.'), QChar(u',')}) {
        FormatSettings settings;
        settings.decimalSeparator = separator;
        // The thousand separator is always the other character. With a comma in that role, "9,5"
        // must still read as 9.5 and not as 95.
        settings.thousandSeparator = separator == u'.' ? u',' : u'.';
        setFormatSettings(settings);
        // Removes the row of the previous round, so that First finds the one just pasted.
        table.EmptyTable();
        PasteRows(table, QStringLiteral("Producto;Cantidad"), QStringLiteral("A\t9,5\n"));
        table.First();
        EXPECT_DOUBLE_EQ(table.FindField(QStringLiteral("Cantidad"))->AsFloat(), 9.5) << separator.toLatin1();
    }
    // The settings are global and would otherwise leak into later tests.
    setFormatSettings(FormatSettings {});
}

TEST_F(PasteTest, EmptyCellsWriteZeroOrEmptyTextOnlyOnRequiredFields)
{
    table.FindField(QStringLiteral("Cantidad"))->setRequired(true);
    table.FindField(QStringLiteral("Descripcion"))->setRequired(true);
    // The cells hold a single space, which counts as empty. Required fields get 0 or an empty
    // text, and the others stay null, so a blank can still be told from a real zero.
    PasteRows(table, QStringLiteral("Producto;Descripcion;Cantidad;Precio;Fecha"), QStringLiteral("A\t \t \t \t \n"));
    table.First();
    EXPECT_EQ(table.FindField(QStringLiteral("Cantidad"))->Value(), QVariant(0.0));
    EXPECT_EQ(table.FindField(QStringLiteral("Descripcion"))->Value(), QVariant(QString()));
    EXPECT_TRUE(table.FindField(QStringLiteral("Precio"))->IsNull());
    EXPECT_TRUE(table.FindField(QStringLiteral("Fecha"))->IsNull());
}

// A date cell holding the letter "h" gives the current date, and a written date is read as day,
// month, year: 05-03-2026 is 5 March.
TEST_F(PasteTest, TodaysLetterInADateCellGivesToday)
{
    PasteRows(table, QStringLiteral("Producto;Fecha"), QStringLiteral("A\th\r\nB\t05-03-2026\r\n"));
    table.First();
    EXPECT_EQ(table.FindField(QStringLiteral("Fecha"))->AsDateTime().date(), QDate::currentDate());
    table.Next();
    EXPECT_EQ(table.FindField(QStringLiteral("Fecha"))->AsDateTime().date(), QDate(2026, 3, 5));
}

// Rows are posted one at a time and are not rolled back. "cinco" is no number, so the fifth row
// fails, the four before it remain and the sixth is never reached.
TEST_F(PasteTest, ARefusedValueStopsThePasteAndKeepsTheRowsBefore)
{
    const QString text = QStringLiteral("A\t1\nB\t2\nC\t3\nD\t4\nE\tcinco\nF\t6\n");
    EXPECT_ANY_THROW(PasteRows(table, QStringLiteral("Producto;Cantidad"), text));
    // The failed row may still be open, and it must be dropped before the rows are read.
    if (table.State() != dataset::DataSetState::Browse)
        table.Cancel();
    EXPECT_EQ(column("Producto"), (QStringList {"A", "B", "C", "D"}));
}

// A paste inserts rows, so Cantidad, changeable while inserting, is offered, but Descripcion,
// changeable while editing, is not. Precio, the read-only Fecha and the plain field without an
// annex are left out as well. The list ends in a semicolon.
TEST_F(PasteTest, OfferedColumnsAreWritableAnnexedFieldsChangeableWhenInserting)
{
    // The table is closed so that it can be created again with one more column.
    table.Close();
    auto *plain = new dataset::StringField(&owner);
    plain->setFieldName(QStringLiteral("SinAnexo"));
    plain->setDataSet(&table);
    table.addFieldDef(QStringLiteral("SinAnexo"), FieldType::String, 10);
    table.CreateTable();
    FieldAnnexOf(table.FindField(QStringLiteral("Descripcion")))->EditRestriction = TfwEditRestriction::WhileEditing;
    FieldAnnexOf(table.FindField(QStringLiteral("Cantidad")))->EditRestriction = TfwEditRestriction::WhileInserting;
    FieldAnnexOf(table.FindField(QStringLiteral("Precio")))->EditRestriction = TfwEditRestriction::Never;
    table.FindField(QStringLiteral("Fecha"))->setReadOnly(true);
    EXPECT_EQ(PasteOfferedColumns(table), QStringLiteral("Producto;Cantidad;"));
}
