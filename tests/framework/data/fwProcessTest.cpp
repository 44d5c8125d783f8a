/*
 * Checks a collection of input fields: adding, finding and naming them, passing a field's value to
 * the cell bound to it, and turning values into text. The collection owns its fields, so the
 * pointers returned by Add are good only while it lives. A bound cell is called back when its
 * field is destroyed, so it must either outlive the collection or be unbound first, and the tests
 * keep to one or the other.
 */
#include <gtest/gtest.h>

#include "framework/data/fwComponentName.h"
#include "framework/data/fwProcess.h"
#include "platform/core/Currency.h"
#include "platform/core/FormatSettings.h"
#include "tests/framework/data/fwTestStreams.h"

using namespace talvo;

namespace {

// An empty result means that no EComponentError was raised. Other exceptions pass through and fail
// the test.
QString nameError(const std::function<void()> &action)
{
    try {
        action();
    } catch (const EComponentError &e) {
        return e.message();
    }
    return QString();
}

TEST(InputFields, AddFindAndOrder)
{
    TfwInputFields fields;
    TfwInputField *desde = fields.Add(QStringLiteral("Desde fecha"), QStringLiteral("Desde"), TfwInputField::vtDate,
        QStringLiteral("Fechas"), QStringLiteral("Periodo"));
    TfwInputField *impresion
        = fields.Add(QStringLiteral("Fecha"), QStringLiteral("FechaImpresion"), TfwInputField::vtDate);
    ASSERT_EQ(fields.Count(), 2);
    EXPECT_EQ(fields.GetItem(0), desde);
    EXPECT_EQ(fields.GetItem(1), impresion);
    // An index past the end gives null instead of raising.
    EXPECT_EQ(fields.GetItem(2), nullptr);
    EXPECT_EQ(desde->Caption(), QStringLiteral("Desde fecha"));
    EXPECT_EQ(desde->GroupName(), QStringLiteral("Fechas"));
    EXPECT_EQ(desde->GroupCaption(), QStringLiteral("Periodo"));
    EXPECT_EQ(desde->GetValueType(), TfwInputField::vtDate);
    EXPECT_TRUE(desde->Visible());
    EXPECT_TRUE(desde->ShowInSummary());
    EXPECT_TRUE(desde->RestoreValue());
    EXPECT_FALSE(desde->ReadOnly());
    EXPECT_EQ(desde->GetFilterKind(), TfwInputField::fkValue);

    // Look-up ignores case, in line with the uniqueness rule for names.
    EXPECT_EQ(fields.FindField(QStringLiteral("fechaimpresion")), impresion);
    EXPECT_EQ(fields.FindField(QStringLiteral("Hasta")), nullptr);
}

TEST(InputFields, NamesAreValidAndUnique)
{
    TfwInputFields fields;
    // Two fields may both go without a name.
    fields.Add(QStringLiteral("a"), QString(), TfwInputField::vtText);
    fields.Add(QStringLiteral("b"), QString(), TfwInputField::vtText);
    TfwInputField *desde = fields.Add(QStringLiteral("c"), QStringLiteral("DESDE"), TfwInputField::vtText);

    // "Desde" clashes with the existing "DESDE" because case is ignored; the message quotes the
    // spelling just asked for.
    EXPECT_EQ(nameError([&] { fields.Add(QStringLiteral("d"), QStringLiteral("Desde"), TfwInputField::vtText); }),
        QStringLiteral("Ya existe un Componente de nombre Desde"));
    // A refused name appends nothing.
    EXPECT_EQ(fields.Count(), 3);
    // The space makes the name invalid. The doubled quotes are part of the message text itself.
    EXPECT_EQ(nameError([&] { fields.Add(QStringLiteral("d"), QStringLiteral("Fecha alta"), TfwInputField::vtText); }),
        QStringLiteral("''Fecha alta'' no es un nombre de Componente válido"));
    EXPECT_EQ(fields.Count(), 3);

    TfwInputField *other = fields.GetItem(0);
    EXPECT_EQ(nameError([&] { other->SetName(QStringLiteral("1a")); }),
        QStringLiteral("''1a'' no es un nombre de Componente válido"));
    EXPECT_EQ(nameError([&] { other->SetName(QStringLiteral("desde")); }),
        QStringLiteral("Ya existe un Componente de nombre desde"));
    // Both refused renames left the field as it was, still without a name.
    EXPECT_EQ(other->Name(), QString());
    // Renaming a field to its own name in another case is allowed.
    desde->SetName(QStringLiteral("Desde"));
    EXPECT_EQ(desde->Name(), QStringLiteral("Desde"));
    // A leading underscore and a digit after the first character are valid, unlike the leading
    // digit in "1a".
    other->SetName(QStringLiteral("_Hasta2"));
    EXPECT_EQ(fields.FindField(QStringLiteral("_HASTA2")), other);
}

// Keeps what a field sends, in order, and counts releases, so a test can tell a value received
// from a binding lost.
class RecordingCell : public TfwInputFieldCell {
public:
    void SetCellValue(const QVariant &value) override { values << value; }
    void FieldReleased() override { ++released; }
    QVariantList values;
    int released = 0;
};

// A cell is told when its field goes or moves to another cell, and not when
// the sheet unbinds it itself.
TEST(InputFields, ACellLearnsItsFieldLeftIt)
{
    RecordingCell first;
    RecordingCell second;
    {
        TfwInputFields fields;
        TfwInputField *f = fields.Add(QStringLiteral("Tipo"), QStringLiteral("Tipo"), TfwInputField::vtText);
        f->SetBoundCell(&first);
        // Binding the same cell again is no move, so it must not count as a release.
        f->SetBoundCell(&first);
        EXPECT_EQ(first.released, 0);
        f->SetBoundCell(&second);
        EXPECT_EQ(first.released, 1);
        f->SetValue(QStringLiteral("x"));
        EXPECT_TRUE(first.values.isEmpty());
        EXPECT_EQ(second.values.size(), 1);
    }
    // Destroying the collection releases only the cell still bound: second goes to 1, while first
    // keeps the single release from the move.
    EXPECT_EQ(first.released, 1);
    EXPECT_EQ(second.released, 1);
}

TEST(InputFields, ValueReachesTheBoundCell)
{
    TfwInputFields fields;
    TfwInputField *f = fields.Add(QStringLiteral("Tipo"), QStringLiteral("Tipo"), TfwInputField::vtList);
    EXPECT_FALSE(f->HasItems());
    // GetItems hands out the field's own list, so what is appended here stays in the field.
    f->GetItems() << QStringLiteral("Solo Activos") << QStringLiteral("Todos");
    EXPECT_TRUE(f->HasItems());
    EXPECT_EQ(f->GetItems().size(), 2);

    RecordingCell cell;
    f->SetValue(1);
    f->SetBoundCell(&cell);
    f->SetValue(QStringLiteral("Todos"));
    f->SetBoundCell(nullptr);
    f->SetValue(2);
    ASSERT_EQ(cell.values.size(), 1);
    EXPECT_EQ(cell.values[0].toString(), QStringLiteral("Todos"));
    // The field keeps taking values with no cell bound.
    EXPECT_EQ(f->GetValue().toInt(), 2);
}

TEST(InputFields, ValueAsText)
{
    // The expected dashes and decimal commas below come from these settings, so they are set
    // before any conversion.
    setFormatSettings(FormatSettings::spanish());
    TfwInputFields fields;
    TfwInputField *f = fields.Add(QStringLiteral("x"), QStringLiteral("x"), TfwInputField::vtText);
    EXPECT_EQ(f->GetAsString(), QString());
    f->SetValue(QDate(2026, 12, 16));
    EXPECT_EQ(f->GetAsString(), QStringLiteral("16-12-2026"));
    f->SetValue(2.5);
    EXPECT_EQ(f->GetAsString(), QStringLiteral("2,5"));
    f->SetValue(42);
    EXPECT_EQ(f->GetAsString(), QStringLiteral("42"));
    // The raw number counts ten-thousandths, so 12345 is 1.2345, and all four decimals are shown.
    f->SetValue(QVariant::fromValue(Currency::fromRaw(12345)));
    EXPECT_EQ(f->GetAsString(), QStringLiteral("1,2345"));
    f->SetValue(QStringLiteral("Todos"));
    EXPECT_EQ(f->GetAsString(), QStringLiteral("Todos"));
}

} // namespace
