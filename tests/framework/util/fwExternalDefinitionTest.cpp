/*
 * Checks how an external structure definition is read from and written to a text file with a
 * Structure section for settings and a Fields section for columns. Each test writes the bytes of a
 * small file, loads them into a TfwExternalDefinitionData and compares the resulting values, or
 * saves and compares the bytes. Columns are found by position: the number of keys in Fields gives
 * the count, and the keys 0, 1, 2 and so on give the names and widths.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "framework/util/fwException.h"
#include "framework/util/fwExternalDefinition.h"

using namespace talvo;

namespace {

// Holds a temporary folder for each test and one fixed file name in it, so a later write in the
// same test replaces the earlier definition.
class ExternalDefinition : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path() const { return dir.filePath(QStringLiteral("s.edd")); }
    // The file is closed, and so written out, when f goes out of scope. A failed ASSERT leaves
    // only this helper, not the test that called it.
    void write(const QByteArray &bytes) const
    {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    QByteArray read() const
    {
        QFile f(path());
        // A file that cannot be opened reads as empty, which then fails the caller's comparison.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(ExternalDefinition, ANewDefinitionAndAFileWithoutKeysDifferOnlyInTheDecimalCharacter)
{
    TfwExternalDefinitionData fresh;
    EXPECT_EQ(fresh.DecimalChar, QStringLiteral(","));
    EXPECT_EQ(fresh.FieldDelimiter(), QChar(u'\t'));
    EXPECT_EQ(fresh.GetDateFormat(), QStringLiteral("dd/mm/yyyy"));

    // The file has a Structure section but no DecimalChar, and the loader then takes "." where a
    // new object has ",". Both defaults have to be kept apart when either is changed.
    write("[Structure]\nComment=x\n");
    TfwExternalDefinitionData loaded;
    loaded.LoadFromFile(path());
    EXPECT_EQ(loaded.DecimalChar, QStringLiteral("."));
    EXPECT_EQ(loaded.TimeDelimiter, QStringLiteral(":"));
    EXPECT_EQ(loaded.Comment, QStringLiteral("x"));
    EXPECT_TRUE(loaded.LongYear);
    EXPECT_EQ(loaded.RecordLayout().FieldCount(), 0);

    // Clear brings a loaded definition back to a new one, file name kept.
    loaded.Clear();
    EXPECT_EQ(loaded.DecimalChar, QStringLiteral(","));
    EXPECT_EQ(loaded.FileName, path());
}

TEST_F(ExternalDefinition, ValuesOutOfRangeOrNotNumbersTakeTheirDefaults)
{
    // Each line is the sole setting of its file, so the other four values in the row must be the
    // defaults 0, 1, 9, 0 and 0. A value out of range is not moved to the nearest limit:
    // StartRow=150 gives 1, not 99.
    const struct {
        const char *line;
        int origin, startRow, delimiter, dateOrder, kind;
    } cases[] = {
        {"StartRow=0", 0, 1, 9, 0, 0},
        {"StartRow=150", 0, 1, 9, 0, 0},
        {"StartRow=99", 0, 99, 9, 0, 0},
        {"FieldDelimiter=0", 0, 1, 9, 0, 0},
        {"FieldDelimiter=300", 0, 1, 9, 0, 0},
        {"FieldDelimiter=59", 0, 1, 59, 0, 0},
        {"DateOrder=5", 0, 1, 9, 0, 0},
        {"DateOrder=2", 0, 1, 9, 2, 0},
        {"Origin=7", 0, 1, 9, 0, 0},
        {"Origin=uno", 0, 1, 9, 0, 0},
        {"DelimiterType=3", 0, 1, 9, 0, 0},
        {"DelimiterType=2", 0, 1, 9, 0, 2},
    };
    for (const auto &c : cases) {
        write(QByteArray("[Structure]\n") + c.line + "\n");
        // A new object for each row keeps values of the previous file from being mistaken for
        // defaults.
        TfwExternalDefinitionData d;
        d.LoadFromFile(path());
        EXPECT_EQ(d.Origin, c.origin) << c.line;
        EXPECT_EQ(d.StartRow, c.startRow) << c.line;
        // Compared as a character code: 9 is the tab and 59 the semicolon.
        EXPECT_EQ(d.FieldDelimiter().unicode(), c.delimiter) << c.line;
        EXPECT_EQ(d.DateOrder, c.dateOrder) << c.line;
        EXPECT_EQ(d.DelimiterType(), c.kind) << c.line;
    }
}

TEST_F(ExternalDefinition, DateFormatFollowsOrderYearAndDelimiter)
{
    // Order 0 puts the day first, 1 the year and 2 the month; the delimiter goes between the
    // parts. Order 1 with a short year and "-" gives yy-mm-dd, and an empty delimiter simply joins
    // the parts.
    const struct {
        int order;
        bool longYear;
        const char *delimiter;
        const char *format;
    } cases[] = {
        {0, true, "/", "dd/mm/yyyy"},
        {1, false, "-", "yy-mm-dd"},
        {2, true, ".", "mm.dd.yyyy"},
        {0, true, "", "ddmmyyyy"},
    };
    for (const auto &c : cases) {
        TfwExternalDefinitionData d;
        d.DateOrder = c.order;
        d.LongYear = c.longYear;
        d.DateDelimiter = QString::fromLatin1(c.delimiter);
        EXPECT_EQ(d.GetDateFormat(), QString::fromLatin1(c.format));
    }
    // An empty value in the file means no delimiter, not the default one.
    write("[Structure]\nDateDelimiter=\n");
    TfwExternalDefinitionData d;
    d.LoadFromFile(path());
    EXPECT_EQ(d.GetDateFormat(), QStringLiteral("ddmmyyyy"));
}

TEST_F(ExternalDefinition, ColumnsAreReadByPositionFromTheKeysOfFields)
{
    // Three keys: columns 0 to 2; key 1 is missing, so column 1 stays
    // unnamed, and key 7 lies outside the count. A third part is ignored.
    write("[Structure]\nDelimiterType=1\n[Fields]\n0= Codigo ,5,x\n2=Nombre,abc\n7=Otro,3\n");
    TfwExternalDefinitionData d;
    d.LoadFromFile(path());
    const TfwRecord &r = d.RecordLayout();
    ASSERT_EQ(r.FieldCount(), 3);
    // Blanks around the name are trimmed, and the width after the comma is read as a number.
    EXPECT_EQ(r.Field(0)->Name(), QStringLiteral("Codigo"));
    EXPECT_EQ(r.Field(0)->Length, 5);
    EXPECT_EQ(r.Field(1)->Name(), QString());
    EXPECT_EQ(r.Field(2)->Name(), QStringLiteral("Nombre"));
    // "abc" is no number, so the width becomes 0 and the column is still kept.
    EXPECT_EQ(r.Field(2)->Length, 0);

    write("[Fields]\n0=No valido,1\n");
    // A blank inside a name is not trimmed like the outer ones but makes the whole load fail with
    // an exception.
    EXPECT_THROW(d.LoadFromFile(path()), EfwException);

    try {
        d.LoadFromFile(dir.filePath(QStringLiteral("none.edd")));
        ADD_FAILURE() << "no error";
    } catch (const EfwException &e) {
        EXPECT_EQ(
            e.message(), dir.filePath(QStringLiteral("none.edd")) + QStringLiteral(": Fichero Fichero no encontrado."));
    }
}

TEST_F(ExternalDefinition, SavingRewritesItsKeysAndFieldsAndKeepsTheRestOfTheFile)
{
    // The old file mixes what must survive (the comment line, the section Otra, the key Propia)
    // with what must be replaced: the old Comment and both old columns, including key 5.
    write("; cabecera\n[Otra]\nClave=1\n[Structure]\nComment=viejo\nPropia=2\n[Fields]\n0=A,1\n5=B,2\n");
    TfwExternalDefinitionData d;
    // SaveToFile takes no path here and writes to FileName, so it has to be set first.
    d.FileName = path();
    d.Comment = QStringLiteral("nuevo");
    d.SetFieldDelimiter(u';');
    // A delimited structure writes its widths as 0.
    d.RecordLayout().AddField(QStringLiteral("Codigo"), TfwRecordField::ftString, 4);
    // An unnamed column is written as "1=,0" and not skipped, because leaving it out would change
    // the number of keys and with it the count of columns.
    d.RecordLayout().AddField(QString(), TfwRecordField::ftString, 0);
    d.RecordLayout().AddField(QStringLiteral("Nombre"), TfwRecordField::ftString, 9);
    d.SaveToFile();
    // Comment is replaced where it stands, and the settings the file lacked are added behind the
    // existing keys of Structure. The old Fields rows are gone altogether.
    EXPECT_EQ(read(),
        QByteArray("; cabecera\n[Otra]\nClave=1\n[Structure]\nComment=nuevo\nPropia=2\nOrigin=0\nDelimiterType=0\n"
                   "FieldDelimiter=59\nStartRow=1\nDateOrder=0\nDateDelimiter=/\nLongYear=1\nTimeDelimiter=:\n"
                   "DecimalChar=,\nReadOnly=0\n[Fields]\n0=Codigo,0\n1=,0\n2=Nombre,0\n"));

    TfwExternalDefinitionData back;
    back.LoadFromFile(path());
    EXPECT_EQ(back.FieldDelimiter(), QChar(u';'));
    EXPECT_EQ(back.DecimalChar, QStringLiteral(","));
    ASSERT_EQ(back.RecordLayout().FieldCount(), 3);
    EXPECT_EQ(back.RecordLayout().Field(2)->Name(), QStringLiteral("Nombre"));

    // Fixed width keeps the widths.
    back.SetDelimiterType(TfwRecord::rtFixed);
    // The widths have to be set again: the delimited save wrote them as 0, and that is what was
    // loaded back.
    back.RecordLayout().Field(0)->Length = 4;
    back.RecordLayout().Field(2)->Length = 9;
    back.SaveToFile();
    EXPECT_TRUE(read().endsWith("[Fields]\n0=Codigo,4\n1=,0\n2=Nombre,9\n"));
}

TEST_F(ExternalDefinition, KeysSectionsAndDuplicatesReadAsTheProfileFunctionsDo)
{
    // The columns each file gives ("-" for an unnamed one) and its comment.
    const struct {
        const char *label;
        const char *file;
        // The count and the lookup are separate steps. With 0=A and 0=B there are two keys, hence
        // two columns: key 0 finds the first entry, A, and key 1 finds nothing, which gives "A -".
        // In the same way 01=A adds to the count but is not found as key 0.
        const char *columns;
        const char *comment;
    } cases[] = {
        {"the first of a repeated key counts; both count as columns", "[Fields]\n0=A,1\n0=B,2\n", "A -", ""},
        {"the first of a repeated section counts", "[Fields]\n0=A,1\n[Fields]\n0=B,1\n1=C,1\n", "A", ""},
        {"names of sections and keys in any case", "[STRUCTURE]\ncomment=c\n[fields]\n0=A,1\n", "A", "c"},
        {"the first of a repeated key in any case", "[Structure]\nComment=uno\nCOMMENT=dos\n", "", "uno"},
        {"comments and lines without = are no keys", "[Fields]\n;0=X,1\nsuelta\n\n0=A,1\n", "A", ""},
        {"blanks around a key and a header", "[ Fields ]\n 1 =B,3\n0=A,1\n", "A B", ""},
        {"a key that is no position counts as a column", "[Fields]\nx=Y,1\n1=B,1\n", "- B", ""},
        {"a position written another way is not its key", "[Fields]\n01=A,1\n1=B,1\n", "- B", ""},
        {"keys of other sections are not columns", "[Otra]\n0=X,1\n[Fields]\n0=A,1\n[Mas]\n1=Z,1\n", "A", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        write(c.file);
        TfwExternalDefinitionData d;
        d.LoadFromFile(path());
        QStringList columns;
        for (int n = 0; n < d.RecordLayout().FieldCount(); ++n) {
            const QString name = d.RecordLayout().Field(n)->Name();
            // An unnamed column is shown as "-", so that its position remains visible in the
            // joined text.
            columns << (name.isEmpty() ? QStringLiteral("-") : name);
        }
        EXPECT_EQ(columns.join(u' '), QString::fromLatin1(c.columns));
        EXPECT_EQ(d.Comment, QString::fromLatin1(c.comment));
    }

    // A save writes one Fields section in place of all of them.
    write("[Fields]\n0=A,1\n[Otra]\nClave=1\n[fields]\n0=B,1\n");
    // Only the first of the two sections is loaded, so column B is lost on saving. The new section
    // goes to the end of the file, behind Otra, although the first one stood at the top.
    TfwExternalDefinitionData d;
    d.LoadFromFile(path());
    d.SaveToFile();
    const QByteArray saved = read();
    // Both spellings are counted, since a leftover section in lower case would be read as Fields
    // too.
    EXPECT_EQ(saved.count("[Fields]") + saved.count("[fields]"), 1) << saved.toStdString();
    EXPECT_TRUE(saved.contains("[Otra]\nClave=1\n")) << saved.toStdString();
    // The width 1 from the file becomes 0, because the definition is delimited by default.
    EXPECT_TRUE(saved.endsWith("[Fields]\n0=A,0\n")) << saved.toStdString();
}

} // namespace
