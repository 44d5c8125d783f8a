/*
 * Checks the framework's field classes and the annex that goes with them, using a data set that
 * holds its records in memory. Each fixture test creates its fields first, then opens the set and
 * appends a record, so that the values have a row to go into. Values enter through setValue,
 * setText or setAsString and are read back as display text and as typed values, which shows where
 * the two differ. The last two tests open no data set: they check how messages are put together
 * and which exception leaves the call.
 */
#include "framework/data/fwFields.h"

#include <gtest/gtest.h>

#include "framework/data/fwExceptions.h"
#include "platform/dataset/core/DataSet.h"

using namespace talvo;
using dataset::FieldDef;
using dataset::FieldType;

namespace {

// Rows in memory: enough to give the fields a record to write to.
class MemoryRows final : public dataset::DataSet {
public:
    // Filled by add before the set is opened. internalOpen passes the whole list to bindFields, so
    // a definition appended later takes no part in that opening.
    QList<FieldDef> defs;

protected:
    void internalOpen(bool) override { bindFields(defs); }
};

class FieldsTest : public ::testing::Test {
protected:
    // Parent of the fields. It is declared before ds, so ds is destroyed first, while the fields
    // that point to it still exist.
    QObject owner;
    MemoryRows ds;

    // Creates a field and a definition with the same name, so that opening the set can pair the
    // two. Call it before openAndAppend. The size matters for strings; the other types here leave
    // it at 0.
    template<class F> F *add(const QString &name, FieldType type, int size = 0)
    {
        auto *f = new F(&owner);
        f->setFieldName(name);
        f->setDataSet(&ds);
        FieldDef def;
        def.name = name;
        def.type = type;
        def.size = size;
        ds.defs.append(def);
        return f;
    }
    void openAndAppend()
    {
        ds.Open();
        ds.Append();
    }
};

} // namespace

TEST_F(FieldsTest, EnumerationShowsAndTakesItems)
{
    auto *sm = add<TfwSmallintField>("Tipo", FieldType::Smallint);
    auto *in = add<TfwIntegerField>("Clase", FieldType::Integer);
    sm->SetEnumText("|No|Si");
    in->SetEnumText("|Uno|Dos");
    sm->setDisplayLabel("Activo");
    FieldAnnexOf(sm)->EmptyMeansNull = true;
    FieldAnnexOf(in)->EmptyMeansNull = true;
    openAndAppend();

    // The format "|No|Si" numbers its items from 0, so 5 has no item and shows as nothing, just
    // like null.
    sm->setValue(5);
    EXPECT_EQ(sm->DisplayText(), "");
    sm->setValue(QVariant());
    EXPECT_EQ(sm->DisplayText(), "");
    // The start of an item is enough and case is ignored: "s" finds Si, the second item, and
    // stores 1.
    sm->setText("s");
    EXPECT_EQ(sm->AsInteger(), 1);
    EXPECT_EQ(sm->DisplayText(), "Si");
    sm->setText("  ");
    EXPECT_TRUE(sm->IsNull()); // smallint with EmptyMeansNull
    // The annex flag is set on both fields, yet blank text makes the smallint null and the integer
    // 0.
    in->setText("  ");
    EXPECT_FALSE(in->IsNull()); // integer always 0
    EXPECT_EQ(in->AsInteger(), 0);
    in->setText("dO");
    EXPECT_EQ(in->AsInteger(), 1);

    // Stores a known value, so that the check after the exception can tell that a refused text
    // leaves it alone.
    sm->setValue(1);
    try {
        sm->setText("x");
        FAIL() << "no error";
    } catch (const dataset::DatabaseError &e) {
        // The message names the field by its display label Activo, not by its field name Tipo, and
        // lists the items without their numbers.
        EXPECT_EQ(
            e.message(), "x: No es una opción valida para el campo \"Activo\". Las opciones posibles son: No, Si");
    }
    EXPECT_EQ(sm->AsInteger(), 1);
    EXPECT_TRUE(IsEnumField(sm));
    EXPECT_EQ(sm->GetEnumText(), "|No|Si");
    in->SetEnumText("00"); // a plain display format: no enumeration to read back
    EXPECT_EQ(in->GetEnumText(), "");
    EXPECT_EQ(in->DisplayFormat(), "00");
}

TEST_F(FieldsTest, NumbersAndDecimals)
{
    auto *fl = add<TfwFloatField>("Cantidad", FieldType::Float);
    auto *bcd = add<TfwBCDField>("Importe", FieldType::BCD);
    auto *n = add<TfwIntegerField>("Numero", FieldType::Integer);
    openAndAppend();
    TfwFieldAnnex *a = FieldAnnexOf(fl);
    // Defaults before anything is set: -1 stands for no rounding on floats, 2 for BCD and 0 for
    // integers.
    EXPECT_EQ(a->Decimals(), -1);
    EXPECT_EQ(FieldAnnexOf(bcd)->Decimals(), 2);
    EXPECT_EQ(FieldAnnexOf(n)->Decimals(), 0);

    fl->setValue(1.23456789);
    EXPECT_DOUBLE_EQ(fl->AsFloat(), 1.23456789); // -1: stored unrounded
    // set is the number of decimals asked for, kept is what the annex reports afterwards; in is
    // written to the field and out is read back.
    struct Case {
        int set, kept;
        double in, out;
    };
    // Asking for 20 decimals gives 12, and -5 becomes -1, which leaves 2.345 as it is. With 2
    // decimals 1.005 gives 1.01, although the nearest double lies just below 1.005. With 0
    // decimals -2.5 gives -3, so halves go away from zero.
    for (const Case c : {Case {20, 12, 0.1234567890123456, 0.123456789012}, Case {-5, -1, 2.345, 2.345},
             Case {2, 2, 1.005, 1.01}, Case {0, 0, -2.5, -3.0}}) {
        a->SetDecimals(c.set);
        EXPECT_EQ(a->Decimals(), c.kept);
        fl->setValue(c.in);
        EXPECT_DOUBLE_EQ(fl->AsFloat(), c.out) << c.set;
    }
    // Blank text stores 0 in a float until EmptyMeansNull is set; after that it stores null.
    fl->setText(" ");
    EXPECT_EQ(fl->AsFloat(), 0.0);
    EXPECT_FALSE(fl->IsNull());
    a->EmptyMeansNull = true;
    fl->setText("");
    EXPECT_TRUE(fl->IsNull());
    bcd->setText("");
    EXPECT_EQ(bcd->AsCurrency(), Currency());
    n->setText("");
    EXPECT_FALSE(n->IsNull());
    EXPECT_EQ(n->AsInteger(), 0);
}

TEST_F(FieldsTest, CodeAndTextRules)
{
    auto *code = add<TfwStringField>("Codigo", FieldType::String, 20);
    auto *up = add<TfwStringField>("Nombre", FieldType::String, 200);
    auto *opt = add<TfwStringField>("Obs", FieldType::String, 20);
    FieldAnnexOf(code)->SetIsCode(true);
    FieldAnnexOf(up)->UpperCase = true;
    FieldAnnexOf(opt)->EmptyMeansNull = true;
    openAndAppend();

    // The outer blanks go, the inner one stays and the first letter is raised: "  abc 1 " becomes
    // "Abc 1".
    code->setAsString("  abc 1 ");
    EXPECT_EQ(code->AsString(), "Abc 1");
    for (QChar c : QStringLiteral("\"%&'*|"))
        EXPECT_FALSE(code->IsValidChar(c)) << QString(c).toStdString();
    EXPECT_TRUE(code->IsValidChar(u'ñ'));
    // Clearing the flag makes the percent sign valid again, so its refusal comes from the code
    // rule and not from the string field itself.
    FieldAnnexOf(code)->SetIsCode(false);
    EXPECT_TRUE(code->IsValidChar(u'%'));

    up->setAsString("peña");
    EXPECT_EQ(up->AsString(), "PEÑA");
    opt->setAsString("   ");
    EXPECT_TRUE(opt->IsNull());

    // The width follows the size up to a limit: 200 gives 150, while 20 stays 20.
    up->AdjustSize(200);
    EXPECT_EQ(up->DisplayWidth(), 150);
    code->AdjustSize(20);
    EXPECT_EQ(code->DisplayWidth(), 20);
}

TEST_F(FieldsTest, DatesBefore1753AreRefused)
{
    auto *d = add<TfwDateTimeField>("Fecha", FieldType::DateTime);
    d->setDisplayLabel("Fecha Alta");
    openAndAppend();
    d->setText("15-03-2024");
    EXPECT_EQ(d->AsDateTime(), QDateTime(QDate(2024, 3, 15), QTime(0, 0)));
    // 1753 is the first year SQL Server's datetime type can hold. The refused text must also leave
    // the date stored just before.
    try {
        d->setText("01-01-1700");
        FAIL() << "no error";
    } catch (const EfwDCError &e) {
        EXPECT_EQ(e.message(), "Fecha Alta: Fecha Incorrecta. El valor mínimo permitido es 01-01-1753");
    }
    EXPECT_EQ(d->AsDateTime().date(), QDate(2024, 3, 15));
    // Empty text makes a date null although this test never sets EmptyMeansNull.
    d->setText("");
    EXPECT_TRUE(d->IsNull());
}

// A text that is no date names what the field holds: a date, unless the
// field shows a time of day.
TEST_F(FieldsTest, AnUnreadableDateSaysWhatTheFieldHolds)
{
    auto *plain = add<TfwDateTimeField>("Fecha", FieldType::DateTime);
    auto *dateOnly = add<TfwDateTimeField>("FechaValor", FieldType::DateTime);
    auto *short_ = add<TfwDateTimeField>("FechaCorta", FieldType::DateTime);
    auto *stamp = add<TfwDateTimeField>("FechaHora", FieldType::DateTime);
    FieldAnnexOf(dateOnly)->DateOnly = true;
    short_->setDisplayFormat("dd-mm-yyyy");
    // The time part of this format is what changes the expected message from "fecha" to "fecha y
    // hora".
    stamp->setDisplayFormat("dd-mm-yyyy hh:nn");
    openAndAppend();
    const struct {
        dataset::Field *field;
        const char *message;
    } cases[] = {
        {plain, "'32-13-2026' no es una fecha válida"},
        {dateOnly, "'32-13-2026' no es una fecha válida"},
        {short_, "'32-13-2026' no es una fecha válida"},
        {stamp, "'32-13-2026' no es una fecha y hora válida"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.field->FieldName().toStdString());
        try {
            c.field->setText("32/13/2026");
            // Records the failure without leaving the test, so the remaining fields are still
            // tried.
            ADD_FAILURE() << "no error";
        } catch (const MessageError &e) {
            // The text was typed with slashes but is quoted with dashes, so the separators are
            // replaced before the message is built.
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
        }
        EXPECT_TRUE(c.field->IsNull()) << "the value stays";
    }
}

TEST_F(FieldsTest, BooleanAndAnnexRules)
{
    auto *sm = add<TfwSmallintField>("Activo", FieldType::Smallint);
    auto *fl = add<TfwFloatField>("Peso", FieldType::Float);
    auto *code = add<TfwStringField>("Codigo", FieldType::String, 10);
    openAndAppend();

    FieldAnnexOf(sm)->SetBoolean(true);
    EXPECT_TRUE(FieldAnnexOf(sm)->IsBoolean());
    EXPECT_EQ(sm->DisplayFormat(), "|No|Si");
    EXPECT_EQ(sm->DisplayWidth(), 5);
    // Switching the flag off does not take back the display format that switching it on installed.
    FieldAnnexOf(sm)->SetBoolean(false);
    EXPECT_EQ(sm->DisplayFormat(), "|No|Si");
    try {
        FieldAnnexOf(fl)->SetBoolean(true);
        FAIL() << "no error";
    } catch (const EfwDCError &e) {
        EXPECT_EQ(e.message(), "Pesoonly type Int Fields can be Boolean");
    }

    // The lookup key puts the values of KeyFields before the field's own value, here 1 and then
    // "X1". Without key fields, a null value gives an invalid QVariant.
    FieldAnnexOf(code)->KeyFields = "Activo";
    sm->setValue(1);
    code->setAsString("X1");
    EXPECT_EQ(FieldAnnexOf(code)->GetLookupKey(), QVariant(QVariantList {1, "X1"}));
    FieldAnnexOf(code)->KeyFields.clear();
    code->setValue(QVariant());
    EXPECT_FALSE(FieldAnnexOf(code)->GetLookupKey().isValid());

    // Not every field class has an annex, so code that receives an arbitrary field must be ready
    // for nullptr.
    EXPECT_EQ(FieldAnnexOf(new TfwAutoIncField(&owner)), nullptr);
    EXPECT_EQ(EnumItemText(1, "|No|Si"), "Si");
    // A number without an item comes back as digits here, whereas DisplayText of an enumerated
    // field shows nothing for it.
    EXPECT_EQ(EnumItemText(4, "|No|Si"), "4");
    EXPECT_EQ(EnumItemText(0, "x|A|B"), "A"); // the part before the first bar is no item
    // Column widths are held within limits: 1000 comes down to 600 and 40 goes up to 120.
    EXPECT_EQ(AdjustColumnWidth(code, 1000), 600);
    EXPECT_EQ(AdjustColumnWidth(sm, 40), 120);
}

TEST_F(FieldsTest, CalculatedNumbersAreEditableOnlyWhenTheAnnexSaysSo)
{
    auto *qty = add<TfwFloatField>("Cantidad", FieldType::Float);
    auto *amount = add<TfwBCDField>("Importe", FieldType::BCD);
    // Built by hand because add would also append a definition, and a calculated field has no
    // stored column to bind.
    auto *total = new TfwFloatField(&owner);
    total->setFieldName("Total");
    total->setKind(dataset::FieldKind::Calculated);
    total->setDataSet(&ds);
    auto *totalBcd = new TfwBCDField(&owner);
    totalBcd->setFieldName("TotalBCD");
    totalBcd->setKind(dataset::FieldKind::Calculated);
    totalBcd->setDataSet(&ds);
    openAndAppend();

    EXPECT_TRUE(qty->CanModify());
    EXPECT_TRUE(amount->CanModify());
    EXPECT_FALSE(total->CanModify());
    EXPECT_FALSE(totalBcd->CanModify());
    FieldAnnexOf(total)->CalculatedEditable = true;
    FieldAnnexOf(totalBcd)->CalculatedEditable = true;
    EXPECT_TRUE(total->CanModify());
    EXPECT_TRUE(totalBcd->CanModify());
    // Read-only on one field blocks that field; on the data set it blocks amount too, which was
    // not marked itself.
    qty->setReadOnly(true);
    EXPECT_FALSE(qty->CanModify());
    ds.setReadOnly(true);
    EXPECT_FALSE(amount->CanModify());
}

TEST(FieldErrors, ConfirmFieldOrAbortGoesOnOnlyWithOk)
{
    QObject owner;
    TfwStringField f(&owner);
    f.setFieldName("Precio");
    QString asked;
    int askedDefault = 0;
    bool answer = true;
    // The callback stays registered after this call and captures locals by reference, so it has to
    // be removed before the test returns.
    SetFieldConfirmation([&](const QString &text, int def) {
        asked = text;
        askedDefault = def;
        return answer;
    });
    EXPECT_NO_THROW(ConfirmFieldOrAbort(&f, "¿Seguro?", 2));
    EXPECT_EQ(asked, "Precio: ¿Seguro?");
    EXPECT_EQ(askedDefault, 2);
    answer = false;
    // Without a field the question is asked without a name in front. A refusal leaves as
    // dataset::Abort.
    EXPECT_THROW(ConfirmFieldOrAbort(nullptr, "¿Seguro?", 1), dataset::Abort);
    EXPECT_EQ(asked, "¿Seguro?");
    SetFieldConfirmation(nullptr);
    // With no callback registered nobody can agree, so the call aborts as if the answer were no.
    EXPECT_THROW(ConfirmFieldOrAbort(&f, "x", 1), dataset::Abort);
}

TEST(FieldErrors, RaiseFieldErrorTexts)
{
    QObject owner;
    TfwStringField a(&owner), b(&owner);
    a.setFieldName("Codigo");
    a.setDisplayLabel("Código");
    b.setFieldName("Serie");
    struct Case {
        const dataset::Field *field, *second;
        const char *want;
    };
    // The label is used where one is set, and the field name otherwise, as for Serie. The second
    // field is added with its value, which is empty here because the field belongs to no data set.
    for (const Case &c : {Case {nullptr, nullptr, "Falta"}, Case {&a, nullptr, "Código: Falta"},
             Case {&a, &b, "Código: Falta (Serie: )"}}) {
        try {
            RaiseFieldError(c.field, "Falta", c.second);
            FAIL();
        } catch (const EfwDCError &e) {
            EXPECT_EQ(e.message(), c.want);
        }
    }
}
