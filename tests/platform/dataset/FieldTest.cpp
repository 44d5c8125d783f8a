/*
 * Checks how the fields of an in-memory table convert, store, show and refuse values, and how
 * fields bind to a table's columns. The value tests share a fixture whose single row is still
 * being inserted, so a setter can be called at once; tests that need an earlier value post that
 * row and edit it again. Typed text goes in through setText and comes back through AsString,
 * DisplayText or Text, with decimals written the Spanish way. The binding tests build their own
 * tables, because persistent fields have to be added before Open and the binding is checked at
 * that moment.
 */
#include <QDateTime>
#include <gtest/gtest.h>

#include "platform/dataset/core/DatabaseError.h"
#include "tests/platform/dataset/TestTable.h"

using namespace talvo::dataset;
using namespace talvo::dataset::test;
using talvo::Currency;

namespace {

// `view` attached to `master`, opened here with the one column given.
void attachToOneColumn(MemTable &view, MemTable &master, const QString &column, FieldType type, int size = 0)
{
    // The column has to exist before the master opens. The view is left closed, so the caller can
    // still add persistent fields to it and watch what its own Open does with them.
    master.addFieldDef(column, type, size);
    master.Open();
    view.setAttachedTo(&master);
}

// A one-row table with one field of each kind, in insert state.
class Fields : public ::testing::Test {
protected:
    // Definitions come first, then Open, then Append. The appended row is never posted here, so a
    // test starts with twelve null fields and a table that accepts assignments.
    void SetUp() override
    {
        // The short names are the keys that the case tables and f() use; a new type needs an entry
        // here before a case can name it. The string column alone gets a size, 10.
        const std::pair<const char *, FieldType> defs[] = {{"S", FieldType::String}, {"SI", FieldType::Smallint},
            {"I", FieldType::Integer}, {"W", FieldType::Word}, {"B", FieldType::Boolean}, {"F", FieldType::Float},
            {"C", FieldType::BCD}, {"D", FieldType::Date}, {"T", FieldType::Time}, {"DT", FieldType::DateTime},
            {"L", FieldType::Largeint}, {"M", FieldType::Memo}};
        for (const auto &[name, type] : defs)
            t.addFieldDef(QString::fromLatin1(name), type, type == FieldType::String ? 10 : 0);
        t.Open();
        t.Append();
    }
    Field *f(const char *name) { return t.FieldByName(QString::fromLatin1(name)); }
    MemTable t;
};

// One round trip: the column to write, the text as a user would type it, and the text read back
// after conversion.
struct TextCase {
    const char *field;
    const char *typed;
    const char *asString; // what AsString gives back
};

// Joins the one-row table to the case parameter, so each case runs on a fresh row and cannot see
// what another one stored.
class FieldText : public Fields, public ::testing::WithParamInterface<TextCase> { };

TEST_P(FieldText, TypedTextIsStoredInTheFieldsType)
{
    // The texts are decoded as UTF-8 on both sides, since the first case holds accents and a euro
    // sign.
    const TextCase c = GetParam();
    f(c.field)->setText(QString::fromUtf8(c.typed));
    EXPECT_EQ(f(c.field)->AsString(), QString::fromUtf8(c.asString));
}

// Strings keep their outer blanks while an integer drops them: " 42 " reads back as "42". A
// decimal may be typed with a comma or a dot but is given back with a comma, so "1.5" becomes
// "1,5", and "0.10" loses its last zero. A time typed without seconds gains ":00".
// 9007199254740993 is 2^53 + 1, which a double cannot hold, so a Largeint passing through floating
// point would come back changed.
INSTANTIATE_TEST_SUITE_P(Types, FieldText,
    ::testing::Values(TextCase {"S", " Ñandú € ", " Ñandú € "}, TextCase {"SI", "-32768", "-32768"},
        TextCase {"I", " 42 ", "42"}, TextCase {"F", "1,5", "1,5"}, TextCase {"F", "1.5", "1,5"},
        TextCase {"C", "1234,5678", "1234,5678"}, TextCase {"C", "0.10", "0,1"},
        TextCase {"D", "05-03-2024", "05-03-2024"}, TextCase {"T", "13:45", "13:45:00"},
        TextCase {"DT", "05-03-2024 10:20:30", "05-03-2024 10:20:30"}, TextCase {"B", "True", "True"},
        TextCase {"L", "9007199254740993", "9007199254740993"}, TextCase {"I", "", ""}, TextCase {"D", "", ""}));

// The value is a QVariant because some refusals depend on the type handed over, such as a date
// given to an integer field, and not on its text.
struct BadCase {
    const char *field;
    QVariant value;
};

class FieldRefuses : public Fields, public ::testing::WithParamInterface<BadCase> { };

// The refusal has to come before anything is stored: the field is still null afterwards and the
// row does not count as modified, so a caller can catch the error and carry on with the same row.
TEST_P(FieldRefuses, UnconvertibleValueRaisesAndKeepsTheOldValue)
{
    const BadCase c = GetParam();
    Field *fld = f(c.field);
    EXPECT_THROW(fld->setValue(c.value), DatabaseError);
    EXPECT_TRUE(fld->IsNull());
    EXPECT_FALSE(t.Modified());
}

// Each value fails for its own reason: 40000 is above the smallint limit of 32767, -1 is below the
// range of a Word, 2.5 would lose its fraction as an integer, "1.000,5" carries a thousands
// separator, and 31 February is no date.
INSTANTIATE_TEST_SUITE_P(Values, FieldRefuses,
    ::testing::Values(BadCase {"I", QStringLiteral("abc")}, BadCase {"SI", 40000}, BadCase {"W", -1},
        BadCase {"I", 2.5}, BadCase {"F", QStringLiteral("1.000,5")}, BadCase {"D", QStringLiteral("31-02-2024")},
        BadCase {"C", QStringLiteral("x")}, BadCase {"B", QStringLiteral("quizá")}, BadCase {"I", QDate(2024, 1, 1)}));

TEST_F(Fields, NullEmptyAndZeroStayDistinct)
{
    // An empty text is a value for a string field; Clear is what makes it null. For the integer
    // field further down, blank text means null instead.
    f("S")->setAsString("");
    EXPECT_FALSE(f("S")->IsNull());
    f("S")->Clear();
    EXPECT_TRUE(f("S")->IsNull());
    f("I")->setAsInteger(0);
    EXPECT_FALSE(f("I")->IsNull());
    EXPECT_EQ(f("I")->AsString(), "0");
    f("I")->setAsString("  ");
    EXPECT_TRUE(f("I")->IsNull());
    // A null integer reads as 0, just like a stored 0, so IsNull is what tells the two apart.
    EXPECT_EQ(f("I")->AsInteger(), 0);
}

// Callers read null values without guarding them: every type reads as its empty value.
TEST_F(Fields, NullReadsAsTheEmptyValueOfEveryType)
{
    for (const char *name : {"S", "SI", "I", "W", "B", "F", "C", "D", "T", "DT", "L", "M"}) {
        // Names the column in a failure message, which would otherwise not say which of the twelve
        // types broke.
        SCOPED_TRACE(name);
        ASSERT_TRUE(f(name)->IsNull());
        EXPECT_EQ(f(name)->AsString(), QString());
        EXPECT_EQ(f(name)->AsInteger(), 0);
        EXPECT_EQ(f(name)->AsLargeInt(), 0);
        EXPECT_EQ(f(name)->AsFloat(), 0.0);
        EXPECT_EQ(f(name)->AsCurrency(), Currency());
        EXPECT_FALSE(f(name)->AsDateTime().isValid());
        EXPECT_FALSE(f(name)->AsDate().isValid());
        EXPECT_FALSE(f(name)->AsBoolean());
    }
}

// In doubles 0.1 + 0.2 gives 0.30000000000000004; here the sum must equal 0.3 exactly, even after
// the first amount has been through a Post.
TEST_F(Fields, MoneyIsExact)
{
    f("C")->setAsString("0.1");
    t.Post();
    t.Edit();
    f("C")->setAsCurrency(f("C")->AsCurrency() + Currency::parse("0.2"));
    EXPECT_EQ(f("C")->AsCurrency(), Currency::parse("0.3"));
    // The raw number counts ten-thousandths: 0.3 is 3000.
    EXPECT_EQ(f("C")->Value().value<Currency>().raw(), 3000);
    // The double nearest to 2.675 lies slightly below it. Cutting it at four decimals would give
    // 26749; 26750 shows that the conversion rounds.
    f("C")->setValue(2.675);
    EXPECT_EQ(f("C")->AsCurrency().raw(), 26750);
}

TEST_F(Fields, DisplayAndEditTexts)
{
    // Format strings use a comma for thousands and a dot for decimals whatever the output looks
    // like: "#,##0.00" turns 1234.5 into "1.234,50". With no edit format set, Text follows the
    // display format as well.
    f("C")->setDisplayFormat("#,##0.00");
    f("C")->setAsString("1234.5");
    EXPECT_EQ(f("C")->DisplayText(), "1.234,50");
    EXPECT_EQ(f("C")->Text(), "1.234,50");
    // From here the two texts part: the edit format has no grouping and drops unused decimals,
    // giving "1234,5".
    f("C")->setEditFormat("0.##");
    EXPECT_EQ(f("C")->Text(), "1234,5");
    f("D")->setValue(QDate(2024, 3, 5));
    // The slashes come out as dashes. Unlike the amount above, a date's Text does not follow the
    // display format and keeps the four-digit year.
    f("D")->setDisplayFormat("dd/mm/yy");
    EXPECT_EQ(f("D")->DisplayText(), "05-03-24");
    EXPECT_EQ(f("D")->Text(), "05-03-2024");
    // The text for true comes first, then the one for false. Typed text matches without regard to
    // case, and the display uses the spelling given here.
    f("B")->setDisplayValues("Si;No");
    f("B")->setText("no");
    EXPECT_EQ(f("B")->DisplayText(), "No");
    // One handler serves both texts; the flag is true for DisplayText and false for Text, hence
    // "<4>" against "4".
    f("I")->OnGetText = [](Field &fld, QString &text, bool display) {
        text = display ? QStringLiteral("<%1>").arg(fld.AsInteger()) : QString::number(fld.AsInteger());
    };
    // The handler takes the place of the usual conversion: "abcd" would be refused as an integer,
    // but here its length, 4, is stored.
    f("I")->OnSetText = [](Field &fld, const QString &text) { fld.setAsInteger(text.size()); };
    f("I")->setText("abcd");
    EXPECT_EQ(f("I")->DisplayText(), "<4>");
    EXPECT_EQ(f("I")->Text(), "4");
}

TEST_F(Fields, OldValueIsTheValueBeforeEditing)
{
    f("I")->setAsInteger(1);
    EXPECT_FALSE(f("I")->OldValue().isValid()); // a new row has no old value
    // Posting makes 1 the stored value, and Edit then keeps it as the old one while 2 is assigned.
    t.Post();
    t.Edit();
    f("I")->setAsInteger(2);
    EXPECT_EQ(f("I")->OldValue().toInt(), 1);
    EXPECT_EQ(f("I")->Value().toInt(), 2);
}

TEST_F(Fields, ValidateRefusesAndChangeNotifies)
{
    int changes = 0;
    // The handler already sees the new value through the field. Throwing puts the earlier one
    // back, so after -1 is refused the field reads 5, and OnChange has run once, for the accepted
    // value.
    f("I")->OnValidate = [](Field &fld) {
        if (fld.AsInteger() < 0)
            throw DatabaseError("negativo");
    };
    f("I")->OnChange = [&changes](Field &) { ++changes; };
    f("I")->setAsInteger(5);
    EXPECT_THROW(f("I")->setAsInteger(-1), DatabaseError);
    EXPECT_EQ(f("I")->AsInteger(), 5);
    EXPECT_EQ(changes, 1);
}

TEST_F(Fields, ReadOnlyFieldCannotBeSet)
{
    t.Cancel();
    t.Close();
    MemTable ro;
    // No column is defined for this table: the persistent field supplies its structure, so it is
    // added before Open.
    auto *a = addField<IntegerField>(ro, "A");
    a->setReadOnly(true);
    ro.Open();
    // The row is in insert state, which would normally allow the assignment, so the refusal can be
    // laid to the read-only flag.
    ro.Append();
    EXPECT_THROW(a->setAsInteger(1), DatabaseError);
    EXPECT_FALSE(a->CanModify());
}

// A field with no label of its own is captioned by its name, the common
// column names written without accents in correct Spanish; a label given
// is shown as given.
TEST(FieldLabel, NamesWithoutALabelReadAsWords)
{
    // The accented form is matched on the whole name and regardless of case: "CODIGO" becomes
    // "Código", but "CodigoPostal" and "Telefono1" stay as they are. An empty label counts as
    // none, whereas a label "Codigo" is shown without its accent even though it equals the name.
    const struct {
        const char *name;
        const char *label;
        const char *shown;
    } cases[] = {
        {"Codigo", "", "Código"},
        {"CODIGO", "", "Código"},
        {"Direccion", "", "Dirección"},
        {"Telefono", "", "Teléfono"},
        {"Pais", "", "País"},
        {"Almacen", "", "Almacén"},
        {"Albaran", "", "Albarán"},
        {"Dias", "", "Días"},
        {"CodigoPostal", "", "CodigoPostal"},
        {"Telefono1", "", "Telefono1"},
        {"Nombre", "", "Nombre"},
        {"Codigo", "Codigo", "Codigo"},
        {"Pais", "País Envío", "País Envío"},
    };
    for (const auto &c : cases) {
        MemTable t;
        t.addFieldDef(QString::fromLatin1(c.name), FieldType::String, 10);
        t.Open();
        Field *field = t.FieldByName(QString::fromLatin1(c.name));
        field->setDisplayLabel(QString::fromUtf8(c.label));
        EXPECT_EQ(field->DisplayLabel(), QString::fromUtf8(c.shown)) << c.name << " / " << c.label;
        // The caption must not leak into the field name, which is what lookups go by.
        EXPECT_EQ(field->FieldName(), QString::fromLatin1(c.name));
    }
}

TEST(FieldBinding, PersistentFieldsBindByNameAtEveryOpen)
{
    auto src = makeTable(fiveRows());
    MemTable copy;
    // Spelled in capitals on purpose: the field must bind to the column "Nombre" whatever the
    // case.
    auto *nombre = addField<StringField>(copy, "NOMBRE");
    copy.addFieldDef("Nombre", FieldType::String, 40);
    copy.addFieldDef("Codigo", FieldType::Integer);
    // Persistent fields define the structure of a memory table.
    copy.Open();
    // "Codigo" is defined too but gets no field, because a persistent field is present.
    EXPECT_EQ(copy.FieldCount(), 1);
    copy.Close();
    // The persistent field is owned outside: closing keeps it.
    EXPECT_EQ(copy.FindField("nombre"), nombre);
    // Deleting a field takes it out of its table's list, so no dangling pointer stays behind.
    delete nombre;
    EXPECT_TRUE(copy.Fields().isEmpty());
}

TEST(FieldBinding, TypeMismatchAndMissingColumnRaise)
{
    MemTable master;
    MemTable view;
    attachToOneColumn(view, master, "A", FieldType::String, 5);
    auto *a = addField<DateField>(view, "A");
    // Caught by hand and not with EXPECT_THROW, because the wording is checked too: it names the
    // field, the type expected and the type found.
    try {
        view.Open();
        FAIL();
    } catch (const DatabaseError &e) {
        EXPECT_EQ(e.message(), "Type mismatch for field 'A', expecting: Date actual: String");
    }
    // The failed Open left the view closed, so the field can be renamed and the open tried again.
    // This time the master has no column of that name.
    a->setFieldName("B");
    EXPECT_THROW(view.Open(), DatabaseError);
    EXPECT_FALSE(view.Active());
    // Near types bind: an integer field on a smallint column.
    MemTable m2;
    MemTable v2;
    attachToOneColumn(v2, m2, "N", FieldType::Smallint);
    addField<IntegerField>(v2, "n");
    EXPECT_NO_THROW(v2.Open());
}

TEST(FieldBinding, StringSizeComesFromTheColumnAtEachOpen)
{
    MemTable master;
    MemTable view;
    attachToOneColumn(view, master, "A", FieldType::String, 25);
    auto *a = addField<StringField>(view, "A");
    // The size is unknown until the view opens; then the master's 25 is copied to the field, and
    // its display width follows.
    EXPECT_EQ(a->Size(), 0);
    view.Open();
    EXPECT_EQ(a->Size(), 25);
    EXPECT_EQ(a->DisplayWidth(), 25);
}

TEST(FieldBinding, CannotAttachToAnOpenDataSet)
{
    auto t = makeTable(fiveRows());
    StringField extra;
    extra.setFieldName("X");
    EXPECT_THROW(extra.setDataSet(t.get()), DatabaseError);
}

TEST(FieldBinding, MovesBetweenDataSetsAndOutlivesThem)
{
    // Declared before the tables, so it is destroyed after them: at the end of the test `second`
    // goes first and the field must cope with that.
    StringField nombre;
    nombre.setFieldName("Nombre");
    auto first = std::make_unique<MemTable>();
    MemTable second;
    nombre.setDataSet(first.get());
    // No detaching is needed in between: joining the second table takes the field out of the first
    // one's list.
    nombre.setDataSet(&second);
    EXPECT_EQ(nombre.dataSet(), &second);
    EXPECT_TRUE(first->Fields().isEmpty());
    EXPECT_EQ(second.FindField("nombre"), &nombre);
    // Renamed while in the data set: found by its new name only.
    nombre.setFieldName("Apellido");
    EXPECT_EQ(second.FindField("apellido"), &nombre);
    EXPECT_EQ(second.FindField("Nombre"), nullptr);
    nombre.setFieldName("Nombre");

    nombre.setDataSet(first.get());
    EXPECT_TRUE(second.Fields().isEmpty());
    EXPECT_EQ(first->Fields().size(), 1);

    // A field outliving its data set is loose: no value, no index, and its
    // own end later does not reach back into the freed data set.
    first.reset();
    EXPECT_EQ(nombre.dataSet(), nullptr);
    EXPECT_EQ(nombre.Index(), -1);
    EXPECT_FALSE(nombre.Value().isValid());
    EXPECT_FALSE(nombre.CanModify());
    EXPECT_THROW(nombre.setAsString("x"), DatabaseError);
}

} // namespace
