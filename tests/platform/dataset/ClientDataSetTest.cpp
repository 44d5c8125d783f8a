/*
 * Checks that a ClientDataSet can be written as an XML packet and read back without loss, in
 * memory and through a file. Most tests build a data set from field definitions, save it and load
 * the result into another one, then compare bytes or single values. Others load packets made by
 * hand to see which ones are refused and that a refusal raises DatabaseError. Values must respect
 * the declared widths and types, and declared fields are matched to columns by name.
 */
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/dataset/core/DatabaseError.h"
#include "platform/dataset/client/ClientDataSet.h"
#include "tests/platform/dataset/TestTable.h"

using namespace talvo::dataset;
using talvo::Currency;
using talvo::dataset::test::addField;

namespace {

// A packet with a column of every type and rows that tell null, "" and 0 apart.
void fill(ClientDataSet &cds)
{
    // The order of these definitions matters because the rows below are filled by position. The
    // width counts characters: the nine of the first text fit in 12, although they take 14 bytes
    // in UTF-8.
    cds.addFieldDef("Texto", FieldType::String, 12);
    cds.addFieldDef("Entero", FieldType::Integer);
    cds.addFieldDef("Corto", FieldType::Smallint);
    cds.addFieldDef("Largo", FieldType::Largeint);
    cds.addFieldDef("Importe", FieldType::BCD, 4);
    cds.addFieldDef("Real", FieldType::Float);
    cds.addFieldDef("Marca", FieldType::Boolean);
    cds.addFieldDef("Dia", FieldType::Date);
    cds.addFieldDef("Momento", FieldType::DateTime);
    cds.addFieldDef("Nota", FieldType::Memo);
    cds.CreateDataSet();
    // Append opens a new record, the values are set on it and Post stores it. Each list has ten
    // values, one for each column.
    auto row = [&](const QVariantList &v) {
        cds.Append();
        for (int i = 0; i < v.size(); ++i)
            cds.Fields()[i]->setValue(v[i]);
        cds.Post();
    };
    // These values break careless conversions. 9007199254740993 is 2^53 + 1, which no double can
    // hold, 0.1 has no exact binary form, and the memo has quotes, markup characters and a line
    // break, which an XML reader turns into spaces when it stands raw in an attribute.
    row({QStringLiteral("Ñandú Ç €"), 0, -5, QVariant::fromValue<qlonglong>(9007199254740993LL),
        QVariant::fromValue(Currency::parse("-1234.5678")), 0.1, true, QDate(2024, 2, 29),
        QDateTime(QDate(2024, 1, 31), QTime(23, 59, 58, 7)), QStringLiteral("línea 1\r\nlínea \"2\" <&>")});
    // QString("") is an empty text and QVariant() is a null; the zeros and the false in this row
    // are values too and must not come back as nulls.
    row({QString(""), QVariant(), 0, 0, QVariant::fromValue(Currency()), 0.0, false, QVariant(), QVariant(),
        QString("")});
    // Only Entero and Dia hold a value here, so the text column is null where the row before has
    // it empty.
    row({QVariant(), 7, QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QDate(1753, 1, 1), QVariant(),
        QVariant()});
}

TEST(ClientDataSet, WriteReadWriteIsByteIdentical)
{
    // Comparing two writings catches whatever the reader drops or changes, as long as the writer
    // shows it.
    ClientDataSet a;
    fill(a);
    const QByteArray first = a.SaveToXml();
    ClientDataSet b;
    b.LoadFromXml(first);
    const QByteArray second = b.SaveToXml();
    EXPECT_EQ(first, second);
    EXPECT_TRUE(first.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"));
    EXPECT_TRUE(first.contains("<FIELD attrname=\"Texto\" fieldtype=\"string\" WIDTH=\"12\"/>"));
    // The characters must stand in the packet as plain UTF-8 and not as numeric references.
    EXPECT_TRUE(first.contains("Ñandú Ç €"));
}

TEST(ClientDataSet, ValuesSurviveWithNullsEmptiesAndZerosApart)
{
    ClientDataSet a;
    fill(a);
    ClientDataSet b;
    b.LoadFromXml(a.SaveToXml());
    // The checks that follow depend on position: loading leaves the cursor on the first row, and
    // each Next moves it one row further.
    ASSERT_EQ(b.RecordCount(), 3);
    EXPECT_EQ(b.FieldByName("Texto")->DataType(), FieldType::String);
    EXPECT_EQ(b.FieldByName("Texto")->Size(), 12);
    EXPECT_EQ(b.FieldByName("Texto")->AsString(), "Ñandú Ç €");
    EXPECT_EQ(b.FieldByName("Largo")->AsLargeInt(), 9007199254740993LL);
    EXPECT_EQ(b.FieldByName("Importe")->AsCurrency(), Currency::parse("-1234.5678"));
    // An exact comparison is intended: the text written must give back the very same double.
    EXPECT_EQ(b.FieldByName("Real")->AsFloat(), 0.1);
    EXPECT_EQ(b.FieldByName("Momento")->AsDateTime(), QDateTime(QDate(2024, 1, 31), QTime(23, 59, 58, 7)));
    EXPECT_EQ(b.FieldByName("Nota")->AsString(), "línea 1\r\nlínea \"2\" <&>");
    b.Next();
    EXPECT_FALSE(b.FieldByName("Texto")->IsNull());
    EXPECT_EQ(b.FieldByName("Texto")->AsString(), "");
    EXPECT_TRUE(b.FieldByName("Entero")->IsNull());
    EXPECT_FALSE(b.FieldByName("Corto")->IsNull());
    EXPECT_FALSE(b.FieldByName("Importe")->IsNull());
    EXPECT_FALSE(b.FieldByName("Marca")->AsBoolean());
    EXPECT_FALSE(b.FieldByName("Marca")->IsNull());
    EXPECT_TRUE(b.FieldByName("Dia")->IsNull());
    b.Next();
    EXPECT_TRUE(b.FieldByName("Texto")->IsNull());
    EXPECT_EQ(b.FieldByName("Dia")->Value().toDate(), QDate(1753, 1, 1));
}

TEST(ClientDataSet, FileOnDiskIsUtf8)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("envio.xml");
    ClientDataSet a;
    fill(a);
    a.SaveToFile(path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The literal is in two pieces because a hexadecimal escape takes in every hexadecimal digit
    // after it: the "a" of "and" would otherwise become part of \x91.
    EXPECT_TRUE(bytes.contains("\xC3\x91"
                               "and\xC3\xBA \xC3\x87 \xE2\x82\xAC"));
    ClientDataSet b;
    b.LoadFromFile(path);
    // The file holds the same bytes that SaveToXml gives, with nothing added or converted on the
    // way to disk.
    EXPECT_EQ(b.SaveToXml(), bytes);
    EXPECT_THROW(b.LoadFromFile(dir.filePath("no-existe.xml")), DatabaseError);
}

// Builds a packet with one row and the columns NIF and N. Both arguments go in without escaping,
// so a caller can also use the width to slip in another attribute.
const char *packet(const char *width, const char *value)
{
    // The buffer is static so that the returned pointer outlives the call. The next call
    // overwrites it, so a caller that wants to keep or change the text must copy it.
    static QByteArray buf;
    buf = QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
                     "<FIELD attrname=\"NIF\" fieldtype=\"string\" WIDTH=\"")
        + width + "\"/><FIELD attrname=\"N\" fieldtype=\"i4\"/></FIELDS><PARAMS/></METADATA><ROWDATA>" + "<ROW NIF=\""
        + value + "\" N=\"1\"/></ROWDATA></DATAPACKET>";
    return buf.constData();
}

TEST(ClientDataSet, ValueOverItsWidthIsRefusedWithAClearError)
{
    ClientDataSet b;
    // Nine characters in a width of nine are the limit that is still accepted; the value below has
    // ten.
    b.LoadFromXml(packet("9", "B12345678"));
    EXPECT_EQ(b.FieldByName("NIF")->AsString(), "B12345678");
    try {
        // The second argument is the name that the error message gives to the source of the
        // packet. The exception is caught by hand because its text is checked: it must name the
        // file, the field and the row, counted from 1.
        b.LoadFromXml(packet("9", "B123456789"), "envio.xml");
        FAIL() << "a value over its width must be refused";
    } catch (const DatabaseError &e) {
        EXPECT_TRUE(e.message().contains("envio.xml"));
        EXPECT_TRUE(e.message().contains("\"NIF\""));
        EXPECT_TRUE(e.message().contains("fila 1"));
    }
    // The data set keeps what it had.
    EXPECT_EQ(b.FieldByName("NIF")->AsString(), "B12345678");
    // Multi-byte characters count as one.
    EXPECT_NO_THROW(b.LoadFromXml(packet("3", "ÑÇ€")));
}

// A value the program sets is cut to the field's width; a typed one is kept
// whole, and the writer refuses it.
TEST(ClientDataSet, WriterRefusesAValueOverItsWidth)
{
    ClientDataSet a;
    a.addFieldDef("NIF", FieldType::String, 3);
    a.CreateDataSet();
    a.Append();
    a.FieldByName("NIF")->setAsString("ABCD");
    EXPECT_EQ(a.FieldByName("NIF")->AsString(), "ABC");
    a.FieldByName("NIF")->setText("ABCD");
    // Post accepts the four characters; the width is enforced only when the packet is written.
    a.Post();
    EXPECT_THROW(a.SaveToXml(), DatabaseError);
}

TEST(ClientDataSet, BadPacketsAreRefused)
{
    ClientDataSet b;
    EXPECT_THROW(b.LoadFromXml("<nada/>"), DatabaseError);
    EXPECT_THROW(b.LoadFromXml("<DATAPACKET><ROWDATA>"), DatabaseError);
    // The first argument closes the width and adds a second fieldtype to the same element, which
    // is not well-formed XML.
    EXPECT_THROW(b.LoadFromXml(packet("9\" fieldtype=\"x", "1")), DatabaseError);
    // This copies the packet out of the shared buffer so that it can be edited. The column N is
    // declared as i4, so the text "uno" can't be converted.
    QByteArray badNumber(packet("9", "A"));
    badNumber.replace("N=\"1\"", "N=\"uno\"");
    EXPECT_THROW(b.LoadFromXml(badNumber), DatabaseError);
}

TEST(ClientDataSet, DeclaredFieldsBindByNameWhateverTheFileOrder)
{
    ClientDataSet writer;
    // The writer puts B before A and the reader declares A before B. Binding by position would
    // send the number to the text field and the text to the integer one.
    writer.addFieldDef("B", FieldType::Integer);
    writer.addFieldDef("A", FieldType::String, 5);
    writer.CreateDataSet();
    writer.Append();
    writer.FieldByName("A")->setAsString("x");
    writer.FieldByName("B")->setAsInteger(2);
    writer.Post();
    ClientDataSet reader;
    auto *a = addField<StringField>(reader, "A");
    a->setSize(5);
    auto *b = addField<IntegerField>(reader, "B");
    reader.LoadFromXml(writer.SaveToXml());
    EXPECT_EQ(a->AsString(), "x");
    EXPECT_EQ(b->AsInteger(), 2);
    // A column of another type is refused.
    auto *c = new DateField(&reader);
    c->setFieldName("A");
    // The data set is closed before its fields are exchanged. The text field then leaves it, so
    // that the date field is the only one named "A" when the packet is loaded again.
    reader.Close();
    a->setDataSet(nullptr);
    c->setDataSet(&reader);
    EXPECT_THROW(reader.LoadFromXml(writer.SaveToXml()), DatabaseError);
}

} // namespace
