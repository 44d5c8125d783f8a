/*
 * Checks records made of typed fields, which turn lines of text into values and back, together
 * with the collections and conversions around them. A test builds a record by adding fields, fills
 * it from a line or by field name, then compares the stored text, the typed value or the line put
 * together again. Layout settings such as record type, separator and decimal character sit on the
 * record and are set before the line or value they apply to. Refusals are compared as message
 * text. The last tests cover variant conversion, lookup by code, and a collection saved as text
 * and loaded back.
 */
#include "framework/util/fwClass.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QTemporaryDir>

#include "framework/util/fwException.h"
#include "framework/util/fwTxtFil.h"
#include "platform/core/Currency.h"

using namespace talvo;

// Gives the streaming test an object whose state can be reached through Qt properties. Filters has
// no WRITE accessor, so loading has to fill the collection behind the returned pointer instead of
// replacing it. The expected text lists the properties in the order declared here. Q_OBJECT in a
// .cpp file also needs the moc include at the end of the file.
class TTestFilterStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(talvo::FormCollection *Filters READ filters)
    Q_PROPERTY(int CurrentNode MEMBER m_currentNode)
public:
    FormCollection *filters() { return &m_filters; }
    // Held by value, so the pointer from filters() is good only while the store lives.
    TfwFieldFilters m_filters;
    int m_currentNode = 0;
};

namespace {

using F = TfwRecordField;

// Turns a refusal into text that can be compared. Only EfwException is caught: an exception of
// another type escapes and fails the test. A call that throws nothing yields "<no error>", so the
// comparison fails with a readable difference.
QString errorOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const EfwException &e) {
        return e.message();
    }
    return QStringLiteral("<no error>");
}

TEST(TfwRecord, FixedWidthCutsAndPads)
{
    TfwRecord r;
    r.RecordType = TfwRecord::rtFixed;
    r.AddField(QStringLiteral("A"), F::ftString, 3);
    r.AddField(QStringLiteral("Free"), F::ftString, 0); // no width: not on the line
    r.AddField(QStringLiteral("B"), F::ftString, 5);
    // One character too many for A and four too few for B: "ABCD" is cut to "ABC" and "x" is
    // filled with blanks on the right to five, which makes a line of 3 + 5 = 8 characters.
    r.SetFieldValue(QStringLiteral("A"), QStringLiteral("ABCD"));
    r.SetFieldValue(QStringLiteral("Free"), QStringLiteral("zzz"));
    // Field names are found without regard to case, so "b" reaches B.
    r.SetFieldValue(QStringLiteral("b"), QStringLiteral("x"));
    EXPECT_EQ(r.GetLine(), QStringLiteral("ABCx    "));

    // Reading cuts by the same widths: characters 1 to 3 go to A and 4 to 8 to B. Free has no
    // place on the line, and its earlier "zzz" is emptied rather than kept.
    r.SetLine(QStringLiteral("12345678"));
    EXPECT_EQ(r.FieldByName(QStringLiteral("A"))->GetAsString(), QStringLiteral("123"));
    EXPECT_EQ(r.FieldByName(QStringLiteral("B"))->GetAsString(), QStringLiteral("45678"));
    EXPECT_EQ(r.FieldByName(QStringLiteral("Free"))->GetAsString(), QString());
}

TEST(TfwRecord, DelimitedLinesByPiece)
{
    // Neither record type nor separator is set here, so the first lines rely on the defaults: a
    // delimited record with a tab between fields.
    TfwRecord r;
    r.AddField(QStringLiteral("A"), F::ftString, 0);
    r.AddField(QStringLiteral("B"), F::ftString, 0);
    r.AddField(QStringLiteral("C"), F::ftString, 0);
    r.SetLine(QStringLiteral("a\t\tc"));
    EXPECT_EQ(r.Field(0)->Value(), QStringLiteral("a"));
    EXPECT_EQ(r.Field(1)->Value(), QString());
    EXPECT_EQ(r.Field(2)->Value(), QStringLiteral("c"));
    EXPECT_EQ(r.GetLine(), QStringLiteral("a\t\tc"));

    // Five pieces for three fields: the surplus is dropped and does not come back in GetLine. An
    // empty line empties the fields, but the two separators between three fields are still
    // written.
    r.SetLine(QStringLiteral("1\t2\t3\t4\t5"));
    EXPECT_EQ(r.GetLine(), QStringLiteral("1\t2\t3"));
    r.SetLine(QString());
    EXPECT_EQ(r.GetLine(), QStringLiteral("\t\t"));

    // A separator of several characters is matched as a whole, so the single bar in "y|z" remains
    // part of the value.
    r.Separator = QStringLiteral("||");
    r.SetLine(QStringLiteral("x||y|z||w"));
    EXPECT_EQ(r.Field(1)->Value(), QStringLiteral("y|z"));
    EXPECT_EQ(r.GetLine(), QStringLiteral("x||y|z||w"));
}

TEST(TfwRecord, DelimitedFixedSkipsFieldsWithoutWidth)
{
    TfwRecord r;
    r.RecordType = TfwRecord::rtDelimitedFixed;
    r.Separator = QStringLiteral(";");
    // The fifth argument is the initial value. With width 0 the value "gone" is not written, yet
    // its separator is, so the later fields keep their position in the line. B is filled up to
    // four characters and C cut to two.
    r.AddField(QStringLiteral("A"), F::ftString, 0, QString(), QStringLiteral("gone"));
    r.AddField(QStringLiteral("B"), F::ftString, 4, QString(), QStringLiteral("bb"));
    r.AddField(QStringLiteral("C"), F::ftString, 2, QString(), QStringLiteral("cccc"));
    EXPECT_EQ(r.GetLine(), QStringLiteral(";bb  ;cc"));

    // An unknown record type gives an empty line and no exception, although the fields still hold
    // values.
    r.RecordType = 7; // unknown layout
    EXPECT_EQ(r.GetLine(), QString());
}

TEST(TfwRecord, NameAndFormatRules)
{
    TfwRecord r;
    r.Name = QStringLiteral("Registro1");
    // A name may not begin with a digit. The two calls after it have good names and fail on the
    // format: a string field takes none, and neither does the unknown type 9.
    EXPECT_EQ(errorOf([&] { r.AddField(QStringLiteral("1abc"), F::ftString, 0); }),
        QStringLiteral("1abc: Invalid FieldName inTfwRecordField."));
    EXPECT_EQ(errorOf([&] { r.AddField(QStringLiteral("Nombre"), F::ftString, 0, QStringLiteral("0.00")); }),
        QStringLiteral("Nombre: Format not valid for this Field inTfwRecordField."));
    EXPECT_EQ(errorOf([&] { r.AddField(QStringLiteral("Otro"), 9, 0, QStringLiteral("0")); }),
        QStringLiteral("Otro: Format not valid for this Field inTfwRecordField."));
    EXPECT_EQ(r.FieldCount(), 0); // a rejected field is not left behind

    // Blanks around a name are removed before it is stored, and the lookup in capitals returns the
    // very same field object.
    auto *f = r.AddField(QStringLiteral("  Importe "), F::ftFloat, 0, QStringLiteral("0.00"));
    EXPECT_EQ(f->Name(), QStringLiteral("Importe"));
    EXPECT_EQ(r.FieldByName(QStringLiteral("IMPORTE")), f);
    // A name of blanks alone is accepted, unlike "1abc"; the display name then falls back to the
    // class name.
    auto *blank = r.AddField(QStringLiteral("   "), F::ftString, 0);
    EXPECT_EQ(blank->GetDisplayName(), QStringLiteral("TfwRecordField"));
    EXPECT_EQ(f->GetDisplayName(), QStringLiteral("Importe"));
    EXPECT_EQ(
        errorOf([&] { r.FieldByName(QStringLiteral("Nope")); }), QStringLiteral("Nope: Field not found in Registro1."));
}

// One row of the text conversion table: how the field is set up, the text given to it and the text
// it must hold afterwards.
struct TextCase {
    unsigned char type;
    // Zero means no width, so nothing is cut.
    quint16 length;
    const char *format;
    // Applies to the input only. Rows that leave it null read the comma as decimal sign and the
    // point as thousands separator; the stored text has a decimal comma either way.
    QChar decimalChar;
    const char *input;
    const char *stored;
    // Left null in rows whose text is no date, which also matches the null date read back from an
    // empty field.
    QDate date = {}; // what a date field gives back
};

TEST(TfwRecordField, SetAsStringByType)
{
    const QDate march5(2024, 3, 5);
    // Numbers are read, formatted and then cut to the width: "-3,456" is rounded to "-3,46", and a
    // trailing minus as in "50.25-" moves to the front. Dates follow the order of the format and
    // are stored with hyphens where it has slashes. Two-digit years fall in either century: 24
    // becomes 2024, 45 becomes 1945. An impossible or incomplete date such as "31/02/2024" or
    // "5//2024" leaves the field empty, while an unreadable number becomes zero.
    const TextCase cases[] = {
        {F::ftString, 4, "", {}, "abcdef", "abcd"},
        {F::ftString, 0, "", {}, " keep ", " keep "},
        {F::ftInteger, 0, "000000", {}, " 42 ", "000042"},
        {F::ftInteger, 0, "", {}, "x", "0"},
        {F::ftInteger, 3, "000000", {}, "42", "000"}, // cut to the width
        {F::ftFloat, 0, "0.00", QLatin1Char('.'), "1234.5", "1234,50"},
        {F::ftFloat, 0, "#,##0.00", {}, "1.234,5", "1.234,50"},
        {F::ftFloat, 0, "0.00", {}, "-3,456", "-3,46"},
        {F::ftFloat, 0, "0.00", {}, "abc", "0,00"},
        {F::ftCurrency, 0, "#,##0.00", {}, "1.234,50 €", "1.234,50"},
        {F::ftCurrency, 0, "0.00", QLatin1Char('.'), "50.25-", "-50,25"},
        {F::ftDateTime, 0, "dd/mm/yyyy", {}, "5/3/24", "05-03-2024", march5},
        {F::ftDateTime, 0, "dd/mm/yyyy", {}, "050324", "05-03-2024", march5},
        {F::ftDateTime, 0, "dd/mm/yyyy", {}, "31/02/2024", ""},
        {F::ftDateTime, 0, "dd/mm/yyyy", {}, " 5- 3-1999", "05-03-1999", QDate(1999, 3, 5)},
        {F::ftDateTime, 0, "dd/mm/yyyy", {}, "5//2024", ""},
        {F::ftDateTime, 0, "dd/mm/yyyy", {}, "05/03/45", "05-03-1945", QDate(1945, 3, 5)},
        {F::ftDateTime, 0, "dd/mm/yyyy", {}, "12345/3/2024", ""},
        {F::ftDateTime, 0, "mm/dd/yyyy", {}, "03/05/2024", "03-05-2024", march5},
        {F::ftDateTime, 0, "yyyymmdd", {}, "20240305", "20240305", march5},
        {F::ftDateTime, 0, "yymmdd", {}, "240305", "240305", march5},
        {F::ftDateTime, 0, "yyyy/mm/dd", {}, "2024/3/5", "2024-03-05", march5},
        {F::ftDateTime, 4, "ddmmyyyy", {}, "05032024", "0503"},
        {F::ftBoolean, 0, "", {}, "2", "1"},
        {F::ftBoolean, 0, "", {}, " 0 ", "0"},
        {F::ftBoolean, 0, "", {}, "si", "0"},
        {8, 0, "", {}, "  other  ", "other"},
    };
    for (const auto &c : cases) {
        // A new record for each row, so no decimal character or field carries over from the row
        // before.
        TfwRecord r;
        r.DecimalChar = c.decimalChar;
        auto *f = r.AddField(QStringLiteral("F"), c.type, c.length, QString::fromUtf8(c.format));
        f->SetAsString(QString::fromUtf8(c.input));
        EXPECT_EQ(f->Value(), QString::fromUtf8(c.stored)) << "type " << int(c.type) << " input " << c.input;
        // The date row with width 4 keeps just "0503", which has lost its year, so reading a date
        // back is checked on fields without a width.
        if (c.type == F::ftDateTime && c.length == 0) {
            EXPECT_EQ(f->GetAsVariant().toDateTime().date(), c.date) << c.input;
        }
    }
}

TEST(TfwRecordField, TwoNumbersTakeTheCurrentYear)
{
    // With the year left out, the format still decides which number is the day: "5/3" is 5 March
    // under dd/mm/yyyy and 3 May under mm/dd/yyyy.
    TfwRecord r;
    auto *f = r.AddField(QStringLiteral("F"), F::ftDateTime, 0, QStringLiteral("dd/mm/yyyy"));
    f->SetAsString(QStringLiteral("5/3"));
    EXPECT_EQ(f->GetAsVariant().toDateTime().date(), QDate(QDate::currentDate().year(), 3, 5));
    // The format is changed on the existing field and governs the next text it is given.
    f->SetFormat(QStringLiteral("mm/dd/yyyy"));
    f->SetAsString(QStringLiteral("5/3"));
    EXPECT_EQ(f->GetAsVariant().toDateTime().date(), QDate(QDate::currentDate().year(), 5, 3));
}

TEST(TfwRecordField, VariantsByType)
{
    TfwRecord r;
    // The point must not disturb values set as variants: they are stored with a comma, and
    // GetAsVariant still reads "2,500" as 2.5.
    r.DecimalChar = QLatin1Char('.');
    auto *i = r.AddField(QStringLiteral("I"), F::ftInteger, 0, QStringLiteral("0000"));
    auto *d = r.AddField(QStringLiteral("D"), F::ftFloat, 0, QStringLiteral("0.000"));
    auto *c = r.AddField(QStringLiteral("C"), F::ftCurrency, 0, QStringLiteral("0.00"));
    auto *t = r.AddField(QStringLiteral("T"), F::ftDateTime, 4, QStringLiteral("yyyymmdd"));
    auto *b = r.AddField(QStringLiteral("B"), F::ftBoolean, 0);
    auto *s = r.AddField(QStringLiteral("S"), F::ftString, 3);

    i->SetAsVariant(7);
    EXPECT_EQ(i->Value(), QStringLiteral("0007"));
    EXPECT_EQ(i->GetAsVariant(), QVariant(7));
    EXPECT_EQ(i->GetAsInteger(), 7);
    // The fallback bypasses the format, or the result would be "0000". An invalid variant is a
    // different case and empties the field.
    i->SetAsVariant(QStringLiteral("no number"));
    EXPECT_EQ(i->Value(), QStringLiteral("0")); // a failed conversion gives "0"
    i->SetAsVariant(QVariant());
    EXPECT_EQ(i->Value(), QString());

    d->SetAsVariant(2.5);
    EXPECT_EQ(d->Value(), QStringLiteral("2,500"));
    EXPECT_DOUBLE_EQ(d->GetAsVariant().toDouble(), 2.5);

    // The format rounds before storing, so the third decimal is gone for good: 12.345 is held as
    // "12,35" and comes back as 12.35.
    c->SetAsVariant(QVariant::fromValue(Currency::parse(QStringLiteral("12.345"))));
    EXPECT_EQ(c->Value(), QStringLiteral("12,35"));
    EXPECT_EQ(c->GetAsVariant().value<Currency>(), Currency::parse(QStringLiteral("12.35")));
    c->SetAsVariant(1.1);
    EXPECT_EQ(c->Value(), QStringLiteral("1,10"));

    // SetAsString would cut this to four characters; a date set as a variant is not cut, so it can
    // be read back complete, at midnight.
    t->SetAsVariant(QDate(2024, 3, 5));
    EXPECT_EQ(t->Value(), QStringLiteral("20240305")); // stored whole, past its width
    EXPECT_EQ(t->GetAsVariant().toDateTime(), QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
    t->SetAsVariant(QStringLiteral("not a date"));
    EXPECT_EQ(t->Value(), QStringLiteral("0"));

    b->SetAsVariant(true);
    EXPECT_EQ(b->Value(), QStringLiteral("1"));
    EXPECT_EQ(b->GetAsVariant(), QVariant(true));
    b->SetAsVariant(false);
    EXPECT_EQ(b->Value(), QStringLiteral("0"));
    b->SetAsVariant(QStringLiteral("maybe"));
    EXPECT_EQ(b->Value(), QStringLiteral("0"));

    // For a string field the width does apply to variants: 12345 becomes text and is cut to three
    // characters.
    s->SetAsVariant(12345);
    EXPECT_EQ(s->Value(), QStringLiteral("123"));
    EXPECT_EQ(s->GetAsVariant(), QVariant(QStringLiteral("123")));
}

TEST(TfwRecord, DetectFieldsTakesTheLayoutOfALine)
{
    TfwRecord r;
    r.Separator = QStringLiteral(";");
    // Must be gone afterwards, since detection replaces the existing fields instead of adding to
    // them.
    r.AddField(QStringLiteral("Old"), F::ftInteger, 3);
    r.DetectFields(QStringLiteral("a;b;;c"));
    // Stops the test on a wrong count, because Field(3) is used further down.
    ASSERT_EQ(r.FieldCount(), 4);
    for (int i = 0; i < r.FieldCount(); ++i) {
        EXPECT_EQ(r.Field(i)->Name(), QString());
        EXPECT_EQ(r.Field(i)->FieldType, F::ftString);
        EXPECT_EQ(r.Field(i)->Length, 0);
    }
    r.SetLine(QStringLiteral("a;b;;c"));
    EXPECT_EQ(r.Field(3)->Value(), QStringLiteral("c"));
    // One separator makes two fields, the second for the empty piece after it. Text without a
    // separator makes none at all, not one, and removes the two just detected.
    r.DetectFields(QStringLiteral("abc;"));
    EXPECT_EQ(r.FieldCount(), 2);
    r.DetectFields(QStringLiteral("abc"));
    EXPECT_EQ(r.FieldCount(), 0);
    r.DetectFields(QString());
    EXPECT_EQ(r.FieldCount(), 0);
}

TEST(TfwRecord, ValuesByNameAndDatesByFormat)
{
    TfwRecord r;
    r.Name = QStringLiteral("Reg");
    r.AddField(QStringLiteral("N"), F::ftInteger, 0);
    auto *d = r.AddField(QStringLiteral("D"), F::ftDateTime, 0, QStringLiteral("dd/mm/yyyy"));
    r.SetLine(QStringLiteral("42\t05/03/2024"));
    // The value comes back typed by the field: the text "42" of an integer field is the number 42,
    // not a string.
    EXPECT_EQ(r.GetFieldValue(QStringLiteral("n")), QVariant(42));
    EXPECT_EQ(r.GetFieldValue(QStringLiteral("D")).toDateTime(), QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
    EXPECT_EQ(d->GetAsDateTime(), QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
    EXPECT_EQ(errorOf([&] { r.GetFieldValue(QStringLiteral("X")); }), QStringLiteral("X: Field not found in Reg."));
    // The impossible date replaces the good one read from the line, so the field must not go on
    // returning 5 March.
    d->SetAsString(QStringLiteral("31/02/2024"));
    EXPECT_FALSE(d->GetAsDateTime().isValid());

    struct Case {
        const char *text;
        const char *format;
        QDate date; // null: not a date
    };
    const Case cases[] = {
        {"05/03/2024", "dd/mm/yyyy", QDate(2024, 3, 5)},
        {"03-05-24", "mm-dd-yy", QDate(2024, 3, 5)},
        {"20240305", "yyyymmdd", QDate(2024, 3, 5)},
        {"240305", "yymmdd", QDate(2024, 3, 5)},
        {"050399", "ddmmyy", QDate(1999, 3, 5)},
        {"31/02/2024", "dd/mm/yyyy", QDate()},
        {"", "dd/mm/yyyy", QDate()},
    };
    for (const Case &c : cases) {
        // Starts from a real date so that a failed parse has to reset it: the rows without a date
        // expect a null date, not 1 January 2000.
        QDate date(2000, 1, 1);
        EXPECT_EQ(ParseDateByFormat(QString::fromUtf8(c.text), QString::fromUtf8(c.format), &date), c.date.isValid())
            << c.text;
        EXPECT_EQ(date, c.date) << c.text;
    }
}

TEST(TfwRecord, LinesThroughATextFile)
{
    // Declared first and so destroyed last, after the file objects that use a path inside it.
    QTemporaryDir dir;
    TfwRecord fixed;
    fixed.RecordType = TfwRecord::rtFixed;
    fixed.AddField(QStringLiteral("Codigo"), F::ftInteger, 6, QStringLiteral("000000"));
    fixed.AddField(QStringLiteral("Nombre"), F::ftString, 10);
    fixed.AddField(QStringLiteral("Fecha"), F::ftDateTime, 8, QStringLiteral("ddmmyyyy"));
    // The format yields nine characters and the minus takes the tenth, so "-000012,50" just fills
    // the width.
    fixed.AddField(QStringLiteral("Importe"), F::ftCurrency, 10, QStringLiteral("000000.00"));

    TfwTextFile out;
    out.FileName = dir.filePath(QStringLiteral("f.txt"));
    out.Mode = TfwCustomTextFile::fmRewrite;
    out.Open();
    fixed.SetFieldValue(QStringLiteral("Codigo"), 42);
    fixed.SetFieldValue(QStringLiteral("Nombre"), QStringLiteral("Peña"));
    fixed.SetFieldValue(QStringLiteral("Fecha"), QDate(2024, 12, 31));
    fixed.SetFieldValue(QStringLiteral("Importe"), QVariant::fromValue(Currency::parse(QStringLiteral("-12.5"))));
    // Post writes what TextLine holds at that moment, so the line is assigned first; the file is
    // closed before it is opened for reading.
    out.TextLine = fixed.GetLine();
    out.Post();
    out.Close();

    TfwTextFile in;
    in.FileName = out.FileName;
    // Without a mode the file is opened for reading, and Open already leaves the first line in
    // TextLine.
    in.Open();
    EXPECT_EQ(in.TextLine, QStringLiteral("000042Peña      31122024-000012,50"));
    // Uses the same widths but other formats, to show that reading does not depend on the zeros
    // written: "000042" gives 42 and "-000012,50" gives -12.5.
    TfwRecord back;
    back.RecordType = TfwRecord::rtFixed;
    back.AddField(QStringLiteral("Codigo"), F::ftInteger, 6);
    back.AddField(QStringLiteral("Nombre"), F::ftString, 10);
    back.AddField(QStringLiteral("Fecha"), F::ftDateTime, 8, QStringLiteral("ddmmyyyy"));
    back.AddField(QStringLiteral("Importe"), F::ftCurrency, 10, QStringLiteral("0.00"));
    back.SetLine(in.TextLine);
    EXPECT_EQ(back.FieldByName(QStringLiteral("Codigo"))->GetAsVariant(), QVariant(42));
    // Trimmed because a fixed-width field keeps the six blanks that filled "Peña" up to ten.
    EXPECT_EQ(back.FieldByName(QStringLiteral("Nombre"))->GetAsString().trimmed(), QStringLiteral("Peña"));
    EXPECT_EQ(back.FieldByName(QStringLiteral("Fecha"))->GetAsVariant().toDateTime().date(), QDate(2024, 12, 31));
    EXPECT_EQ(back.FieldByName(QStringLiteral("Importe"))->GetAsVariant().value<Currency>(),
        Currency::parse(QStringLiteral("-12.5")));

    // A delimited line with a point as decimal character, read back.
    TfwRecord delimited;
    delimited.Separator = QStringLiteral(";");
    // The point is used for reading only, so the line does not return as it came: "3.5" goes in
    // and "3,50" comes out.
    delimited.DecimalChar = QLatin1Char('.');
    delimited.AddField(QStringLiteral("Ref"), F::ftString, 0);
    delimited.AddField(QStringLiteral("Precio"), F::ftFloat, 0, QStringLiteral("0.00"));
    delimited.AddField(QStringLiteral("Activo"), F::ftBoolean, 0);
    delimited.SetLine(QStringLiteral("A-1;3.5;1"));
    EXPECT_EQ(delimited.FieldByName(QStringLiteral("Precio"))->GetAsVariant().toDouble(), 3.5);
    EXPECT_EQ(delimited.FieldByName(QStringLiteral("Activo"))->GetAsVariant(), QVariant(true));
    EXPECT_EQ(delimited.GetLine(), QStringLiteral("A-1;3,50;1"));
}

TEST(Conversions, TextAndVariants)
{
    // Three outcomes: empty text gives an invalid variant, text without the separator stays one
    // string with its blanks, and text with the separator becomes a list of trimmed pieces. A
    // separator at the end adds an empty last piece.
    EXPECT_FALSE(TextToVariant(QString(), QLatin1Char(';')).isValid());
    EXPECT_EQ(TextToVariant(QStringLiteral(" abc "), QLatin1Char(';')), QVariant(QStringLiteral(" abc ")));
    EXPECT_EQ(TextToVariant(QStringLiteral("a; b ;c"), QLatin1Char(';')).toList(),
        (QVariantList {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    EXPECT_EQ(TextToVariant(QStringLiteral("a;"), QLatin1Char(';')).toList(),
        (QVariantList {QStringLiteral("a"), QString()}));

    EXPECT_EQ(
        VariantToText(QVariantList {1, 2.5, QStringLiteral("x")}, QStringLiteral("\t")), QStringLiteral("1\t2,5\tx"));
    EXPECT_EQ(VariantToText(QVariant(), QStringLiteral("|")), QString());
    EXPECT_EQ(VariantToText(QVariant(QDate(2026, 12, 16)), QStringLiteral("|")), QStringLiteral("16-12-2026"));
    EXPECT_EQ(VariantToText(QVariant::fromValue(Currency::parse(QStringLiteral("1.5"))), QStringLiteral("|")),
        QStringLiteral("1,5"));
}

TEST(TfwModulesCollection, CodesAreUpperCaseAndFoundByCode)
{
    TfwModulesCollection c;
    // An entry without a code is stored and counted like the others.
    c.Add(0, QString(), QStringLiteral("&Ventas"), false, false, true, true);
    auto *m = c.Add(2, QStringLiteral("ve302"), QStringLiteral("Albaranes"), false, true, true, true);
    // Only the plain letters are raised, so the ñ stays lower case. FindByCode has to fold its
    // argument the same way, or "cañon1" would not be found.
    auto *n = c.Add(2, QStringLiteral("cañon1"), QStringLiteral("x"), true, false, true, false);
    EXPECT_EQ(m->Code, QStringLiteral("VE302"));
    EXPECT_EQ(n->Code, QStringLiteral("CAñON1"));
    EXPECT_EQ(c.FindByCode(QStringLiteral("Ve302")), m);
    EXPECT_EQ(c.FindByCode(QStringLiteral("cañon1")), n);
    EXPECT_EQ(c.FindByCode(QStringLiteral("VE303")), nullptr);
    EXPECT_EQ(c.Count(), 3);
    EXPECT_TRUE(m->Permitted);
    EXPECT_TRUE(n->Restricted);
    c.Clear();
    EXPECT_EQ(c.FindByCode(QStringLiteral("VE302")), nullptr);
}

TEST(TfwFieldFilters, StreamAsACollection)
{
    TTestFilterStore store;
    store.m_filters.Add(QStringLiteral("Clientes"), QStringLiteral("Codigo"), QStringLiteral("100..200"));
    store.m_filters.Add(QStringLiteral("Clientes"), QStringLiteral("Nombre"), QStringLiteral("*Peña*"));
    // Differs from the initial 0, so the final check proves that the value was loaded from the
    // text.
    store.m_currentNode = 3;
    const QString text = ComponentToText(&store);
    // Item properties come in the reverse of the order Add takes them. The ñ is written as its
    // character code, #241, outside the quotes, which splits the string in two. Lines end in CR
    // LF, and the closing bracket follows the last item's end directly.
    EXPECT_EQ(text,
        QStringLiteral("object TTestFilterStore\r\n"
                       "  Filters = <\r\n"
                       "    item\r\n"
                       "      Expression = '100..200'\r\n"
                       "      FieldName = 'Codigo'\r\n"
                       "      TableName = 'Clientes'\r\n"
                       "    end\r\n"
                       "    item\r\n"
                       "      Expression = '*Pe'#241'a*'\r\n"
                       "      FieldName = 'Nombre'\r\n"
                       "      TableName = 'Clientes'\r\n"
                       "    end>\r\n"
                       "  CurrentNode = 3\r\n"
                       "end\r\n"));
    // Starts with no filters, so both items found afterwards come from the text.
    TTestFilterStore back;
    TextToComponent(text, &back);
    ASSERT_EQ(back.m_filters.Count(), 2);
    EXPECT_EQ(back.m_filters.GetItem(1)->Expression, QStringLiteral("*Peña*"));
    EXPECT_EQ(back.m_currentNode, 3);
}

} // namespace

#include "fwClassTest.moc"
