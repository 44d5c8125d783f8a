/*
 * Extends the platform's dataset fields with an annex holding enumeration texts, code rules,
 * rounding and the treatment of empty input. A field builds its annex on first request, and
 * FieldAnnexOf reaches it from a plain Field pointer. Typed text enters through SetText, which
 * settles empty input and enumeration names, while the string and float classes normalise values
 * in adjustValue. An enumeration lives in the display format as "|No|Si" and is split into the
 * annex's item list when an item is first needed. The free functions at the end build error texts,
 * ask for confirmation and convert enumeration texts.
 */
#include "framework/data/fwFields.h"

#include <QScopedValueRollback>
#include <algorithm>

#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/util/fwServices.h"
#include "framework/util/fwUtils.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo {

using dataset::Field;
using dataset::FieldType;

namespace {

// Refused in code fields through setInvalidChars. Among them &, | and * have a meaning of their
// own in filter texts: TfwFieldFilterParser reads the first two as joiners and the last as a
// wildcard.
const QString kCodeRefused = QStringLiteral("\"%&'*|");

// These are the types of the three field classes that can show an enumeration; large integers are
// left out.
bool isIntType(FieldType t)
{
    return t == FieldType::Smallint || t == FieldType::Integer || t == FieldType::Word;
}

} // namespace

// ---- annex

TfwFieldAnnex::TfwFieldAnnex(dataset::Field *field, QObject *owner)
    : m_field(field)
    , m_owner(owner)
{
}

// The list is created on first access and then stays with the annex, so the reference holds as
// long as the annex does.
QStringList &TfwFieldAnnex::GetEnumItems()
{
    if (!m_enumItems)
        m_enumItems = std::make_unique<QStringList>();
    return *m_enumItems;
}

void TfwFieldAnnex::SetIsCode(bool on)
{
    m_isCode = on;
    // Switching off clears the whole refused set. SetEnumText clears it too when it starts an
    // enumeration, so the later of the two calls decides.
    m_field->setInvalidChars(on ? kCodeRefused : QString());
}

void TfwFieldAnnex::SetBoolean(bool on)
{
    // A repeated call ends here, so enumeration texts set after the first one are kept.
    if (on == m_isBoolean)
        return;
    // TfwEnumCapable is a sibling base of the platform field, so only a dynamic_cast gets across
    // to it; any other field gives null and is refused before anything changes.
    auto *enumField = dynamic_cast<TfwEnumCapable *>(m_field);
    if (!enumField || !isIntType(m_field->DataType()))
        throw EfwDCError(m_field->FieldName() + QStringLiteral("only type Int Fields can be Boolean"));
    if (on) {
        // Item position is the stored value: 0 shows "No" and 1 shows "Si".
        enumField->SetEnumText(MakeEnumText({QStringLiteral("No"), QStringLiteral("Si")}));
        m_field->setDisplayWidth(5);
    }
    m_isBoolean = on;
}

void TfwFieldAnnex::SetDecimals(int decimals)
{
    // -1 means no rounding in TfwFloatField::adjustValue, while 0 rounds to whole numbers. Values
    // outside the range are pulled in without an error: 20 becomes 12 and -5 becomes -1.
    m_decimals = std::clamp(decimals, -1, 12);
}

// With KeyFields "A;B" the key is the list of A, B and this field's own value, in that order.
// Without key fields or a dataset it is the plain value, or an invalid QVariant when the field
// shows no text.
QVariant TfwFieldAnnex::GetLookupKey() const
{
    if (!KeyFields.isEmpty() && m_field->dataSet()) {
        QVariantList values;
        for (const QString &name : KeyFields.split(u';', Qt::SkipEmptyParts))
            values << m_field->dataSet()->FieldByName(name.trimmed())->Value();
        values << m_field->Value();
        // A single value comes out bare rather than as a list of one; that happens when KeyFields
        // holds nothing but separators.
        return values.size() == 1 ? values.first() : QVariant(values);
    }
    return m_field->Text().isEmpty() ? QVariant() : m_field->Value();
}

void TfwFieldAnnex::ButtonClick()
{
    if (OnButtonClick)
        OnButtonClick(*this);
}

void TfwFieldAnnex::ListDropDown(TfwLookUpList *list)
{
    if (OnListDropDown)
        OnListDropDown(list);
}

TfwAnnexedField::TfwAnnexedField(Field *field, QObject *owner, int decimals)
    : m_self(field)
    , m_owner(owner)
    , m_defaultDecimals(decimals)
{
}

// Created on demand, so fields that never need an annex carry none. The default decimals are
// written straight to the member and do not pass through SetDecimals.
TfwFieldAnnex *TfwAnnexedField::GetAnnex()
{
    if (!m_annex) {
        m_annex = std::make_unique<TfwFieldAnnex>(m_self, m_owner);
        m_annex->m_decimals = m_defaultDecimals;
    }
    return m_annex.get();
}

TfwFieldAnnex *FieldAnnexOf(const Field *field)
{
    // The const_cast is needed because asking may create the annex. A null field also ends as
    // nullptr, since dynamic_cast passes null through.
    auto *annexed = dynamic_cast<TfwAnnexedField *>(const_cast<Field *>(field));
    return annexed ? annexed->GetAnnex() : nullptr;
}

// ---- string

TfwStringField::TfwStringField(QObject *owner)
    : StringField(owner)
    , TfwAnnexedField(this, owner, 0)
{
}

void TfwStringField::AdjustSize(int size)
{
    // Must be read before setSize: the test compares the width with the old size, and afterwards a
    // default width could no longer be told from a chosen one.
    const bool defaultWidth = DisplayWidth() == Size();
    setSize(size);
    if (defaultWidth)
        setDisplayWidth(size > 150 ? 150 : -1);
}

QVariant TfwStringField::adjustValue(const QVariant &value)
{
    if (!value.isValid())
        return value;
    TfwFieldAnnex *annex = GetAnnex();
    QString v = value.toString();
    // Blanks count as empty for this test only; a text that passes keeps its outer blanks unless
    // the field is a code.
    if (annex->EmptyMeansNull && v.trimmed().isEmpty())
        return QVariant();
    if (annex->IsCode()) {
        // A code loses its outer blanks and gets a capital first letter, so " ab1 " becomes "Ab1",
        // and "AB1" if UpperCase is on as well. The emptiness check protects the access to the
        // first character.
        v = v.trimmed();
        if (!v.isEmpty())
            v[0] = v.at(0).toUpper();
    }
    if (annex->UpperCase)
        v = v.toUpper();
    return v;
}

// ---- enumerations

TfwEnumCapable::TfwEnumCapable(Field *field, TfwAnnexedField *annexed, bool nullWhenEmpty)
    : m_field(field)
    , m_annexed(annexed)
    , m_nullWhenEmpty(nullWhenEmpty)
{
}

// Starts an enumeration when the text begins with a bar; any other text ends enumeration mode and
// serves as an ordinary display format.
void TfwEnumCapable::SetEnumText(const QString &text)
{
    TfwFieldAnnex *annex = m_annexed->GetAnnex();
    annex->GetEnumItems().clear();
    m_enumMode = false;
    // While this flag is on, items() does not load. A text read during setDisplayFormat would
    // otherwise cache the items of the previous format. The rollback also resets the flag if a
    // call throws.
    const QScopedValueRollback<bool> setting(m_settingEnum, true);
    if (text.startsWith(u'|')) {
        m_enumMode = true;
        m_itemsLoaded = false;
        m_field->setInvalidChars(QString());
        m_field->setAlignment(dataset::Alignment::Left);
    }
    m_field->setDisplayFormat(text);
}

QString TfwEnumCapable::GetEnumText() const
{
    return m_enumMode ? m_field->DisplayFormat() : QString();
}

const QStringList &TfwEnumCapable::items() const
{
    QStringList &list = m_annexed->GetAnnex()->GetEnumItems();
    // Parsed once per SetEnumText and cached in the annex, which is why the loaded flag is
    // mutable.
    if (!m_itemsLoaded && !m_settingEnum) {
        EnumTextToStrings(m_field->DisplayFormat(), list);
        m_itemsLoaded = true;
    }
    return list;
}

// False tells the caller to format the number itself. In enumeration mode null and values without
// an item give an empty text: with "|No|Si", 1 shows "Si" and 2 shows nothing.
bool TfwEnumCapable::enumGetText(QString &text) const
{
    if (!m_enumMode)
        return false;
    const QVariant v = m_field->Value();
    text.clear();
    if (v.isValid()) {
        const qlonglong n = v.toLongLong();
        const QStringList &list = items();
        if (n >= 0 && n < list.size())
            text = list.at(n);
    }
    return true;
}

bool TfwEnumCapable::enumSetText(const QString &text)
{
    if (!m_enumMode)
        return false;
    const QString t = text.trimmed();
    // Handled before the search because every item starts with an empty string, so blank input
    // would pick item 0. Null needs both the class's permission and EmptyMeansNull.
    if (t.isEmpty()) {
        if (m_nullWhenEmpty && m_annexed->GetAnnex()->EmptyMeansNull)
            m_field->setValue(QVariant());
        else
            m_field->setValue(0);
        return true;
    }
    const QStringList &list = items();
    // The start of an item is enough and the first match in list order wins: "s" stores 1 for
    // "|No|Si". Digits are not taken as positions, so "1" is refused there.
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list.at(i).startsWith(t, Qt::CaseInsensitive)) {
            m_field->setValue(int(i));
            return true;
        }
    }
    throw dataset::DatabaseError(t + QStringLiteral(": No es una opción valida para el campo \"")
        + m_field->DisplayLabel() + QStringLiteral("\". Las opciones posibles son: ")
        + list.join(QStringLiteral(", ")));
}

// Unlike enumSetText, this goes by EmptyMeansNull alone, whatever the class's null permission.
void TfwEnumCapable::numberSetText(const QString &text)
{
    if (text.trimmed().isEmpty())
        m_field->setValue(m_annexed->GetAnnex()->EmptyMeansNull ? QVariant() : QVariant(0));
    else
        m_field->setAsString(text);
}

// Both text methods try the enumeration first and fall back to the number only when the helper
// returns false. The object passes itself twice to TfwEnumCapable, once as platform field and once
// as annex holder.
#define TALVO_FW_INT_FIELD_IMPL(Name, Base, NullWhenEmpty)                                                             \
    Name::Name(QObject *owner)                                                                                         \
        : Base(owner)                                                                                                  \
        , TfwAnnexedField(this, owner, 0)                                                                              \
        , TfwEnumCapable(this, this, NullWhenEmpty)                                                                    \
    {                                                                                                                  \
        setEditFormat(QStringLiteral("#"));                                                                            \
        setDisplayWidth(7);                                                                                            \
    }                                                                                                                  \
    void Name::GetText(QString &text, bool displayText) const                                                          \
    {                                                                                                                  \
        if (!enumGetText(text))                                                                                        \
            Base::GetText(text, displayText);                                                                          \
    }                                                                                                                  \
    void Name::SetText(const QString &text)                                                                            \
    {                                                                                                                  \
        if (!enumSetText(text))                                                                                        \
            numberSetText(text);                                                                                       \
    }
// The last argument is the permission to store null for blank enumeration input; the integer and
// word fields store 0 there instead.
TALVO_FW_INT_FIELD_IMPL(TfwSmallintField, SmallintField, true)
TALVO_FW_INT_FIELD_IMPL(TfwIntegerField, IntegerField, false)
TALVO_FW_INT_FIELD_IMPL(TfwWordField, WordField, false)
#undef TALVO_FW_INT_FIELD_IMPL

TfwLargeintField::TfwLargeintField(QObject *owner)
    : LargeintField(owner)
    , TfwAnnexedField(this, owner, 0)
{
    setEditFormat(QStringLiteral("#"));
}

// ---- real numbers

namespace {

// A field that is not plain data is editable by the annex flag alone. For data fields the
// dataset's state decides, and the platform's own answer counts only while a search key is being
// entered.
bool canModifyNumber(const Field &f, const TfwFieldAnnex *annex, bool baseCanModify)
{
    if (f.Kind() != dataset::FieldKind::Data)
        return annex->CalculatedEditable;
    if (f.ReadOnly() || !f.dataSet())
        return false;
    if (f.dataSet()->State() == dataset::DataSetState::SetKey)
        return baseCanModify;
    return f.dataSet()->CanModify();
}

} // namespace

// Decimals of -1 leave values unrounded until SetDecimals is called on the annex.
TfwFloatField::TfwFloatField(QObject *owner)
    : FloatField(owner)
    , TfwAnnexedField(this, owner, -1)
{
    setEditFormat(QStringLiteral("0.#########;;#"));
}

bool TfwFloatField::CanModify() const
{
    return canModifyNumber(*this, const_cast<TfwFloatField *>(this)->GetAnnex(), FloatField::CanModify());
}

void TfwFloatField::SetText(const QString &text)
{
    if (text.trimmed().isEmpty())
        setValue(GetAnnex()->EmptyMeansNull ? QVariant() : QVariant(0.0));
    else
        FloatField::SetText(text);
}

QVariant TfwFloatField::adjustValue(const QVariant &value)
{
    const int decimals = GetAnnex()->Decimals();
    if (!value.isValid() || decimals < 0)
        return value;
    return RoundFloat(decimals, value.toDouble());
}

// The currency's decimals are read when the field is built and become the annex default.
TfwBCDField::TfwBCDField(QObject *owner)
    : BCDField(owner)
    , TfwAnnexedField(this, owner, DefaultCurrencyDecimals())
{
    setEditFormat(QStringLiteral("0.#########;;#"));
    setDisplayWidth(14);
}

bool TfwBCDField::CanModify() const
{
    return canModifyNumber(*this, const_cast<TfwBCDField *>(this)->GetAnnex(), BCDField::CanModify());
}

void TfwBCDField::SetText(const QString &text)
{
    // Empty input becomes null or a Currency zero, so the stored value is not a double.
    if (text.trimmed().isEmpty())
        setValue(GetAnnex()->EmptyMeansNull ? QVariant() : QVariant::fromValue(Currency()));
    else
        BCDField::SetText(text);
}

// ---- dates

TfwDateTimeField::TfwDateTimeField(QObject *owner)
    : DateTimeField(owner)
    , TfwAnnexedField(this, owner, 0)
{
    setDisplayFormat(QStringLiteral("C"));
    setAlignment(dataset::Alignment::Center);
    setDisplayWidth(10);
}

void TfwDateTimeField::SetText(const QString &text)
{
    if (text.trimmed().isEmpty()) {
        setValue(QVariant());
        return;
    }
    // DateOnly fixes the time at midnight. Otherwise the display format decides whether the text
    // is read as a date or as a date with time.
    const QDateTime value = GetAnnex()->DateOnly
        ? QDateTime(ParseUserDateOnly(text), QTime(0, 0))
        : ParseUserDateLoose(text, ShowsTimeOfDay(DisplayFormat()) ? TfwDateTextKind::DateTime : TfwDateTextKind::Date);
    // A reading that yields no valid date clears the field; only a valid but too early date raises
    // an error.
    if (!value.isValid()) {
        setValue(QVariant());
        return;
    }
    // Only the date part is compared, so the minimum day itself is accepted at any time of day.
    if (value.date() < MinimumDate)
        RaiseFieldError(this, QStringLiteral("Fecha Incorrecta. El valor mínimo permitido es 01-01-1753"));
    setValue(value);
}

TfwTimeField::TfwTimeField(QObject *owner)
    : TimeField(owner)
    , TfwAnnexedField(this, owner, 0)
{
    setAlignment(dataset::Alignment::Center);
    setDisplayWidth(8);
}

TfwMemoField::TfwMemoField(QObject *owner)
    : MemoField(owner)
    , TfwAnnexedField(this, owner, 0)
{
}

TfwBlobField::TfwBlobField(QObject *owner)
    : BlobField(owner)
    , TfwAnnexedField(this, owner, 0)
{
}

// ---- operations

QString FieldErrorText(const Field *field, const QString &message, const Field *second)
{
    // Without a field the message stands alone, and the second field is ignored.
    if (!field)
        return message;
    QString text = field->DisplayName() + QStringLiteral(": ") + message;
    if (second)
        text += QStringLiteral(" (") + second->DisplayLabel() + QStringLiteral(": ") + second->Text() + u')';
    return text;
}

void RaiseFieldError(const Field *field, const QString &message, const Field *second)
{
    throw EfwDCError(FieldErrorText(field, message, second));
}

void SetFieldConfirmation(FieldConfirmation confirm)
{
    ReplaceService(&TfwServices::fieldConfirmation, std::move(confirm), "FieldConfirmation");
}

void ConfirmFieldOrAbort(const Field *field, const QString &message, int defaultButton)
{
    const QString text = field ? field->DisplayName() + QStringLiteral(": ") + message : message;
    // Kept in a local copy, so the callable outlives the call even if SetFieldConfirmation
    // replaces the service meanwhile.
    const FieldConfirmation confirm = Service(&TfwServices::fieldConfirmation);
    if (!confirm || !confirm(text, defaultButton))
        throw dataset::Abort();
}

bool IsEnumField(const Field *field)
{
    // Goes by the display format, not by the enumeration mode, so it also works for numeric fields
    // without an annex.
    return field && field->IsNumeric() && field->DisplayFormat().startsWith(u'|');
}

// Puts a bar before each text, so {"No", "Si"} gives "|No|Si". An empty list gives an empty text,
// which SetEnumText takes as no enumeration.
QString MakeEnumText(const QStringList &texts)
{
    QString out;
    for (const QString &t : texts)
        out += u'|' + t;
    return out;
}

void EnumTextToStrings(const QString &text, QStringList &list)
{
    list.clear();
    const qsizetype bar = text.indexOf(u'|');
    if (bar < 0)
        return;
    // Anything before the first bar is dropped, but empty items stay so that positions keep
    // matching values: "|No||Si" leaves "Si" at 2.
    for (const QString &item : text.mid(bar + 1).split(u'|'))
        list << item.trimmed();
}

QString EnumItemText(int number, const QString &text)
{
    QStringList list;
    EnumTextToStrings(text, list);
    // A number without an item comes back as digits, where enumGetText would show nothing.
    return number >= 0 && number < list.size() ? list.at(number) : QString::number(number);
}

int AdjustColumnWidth(const Field *field, int width)
{
    // Tested before the type, so a width of 901 becomes 600 even for a date, while 900 goes on to
    // the type rules.
    if (width > 900)
        return 600;
    switch (field->DataType()) {
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::DateTime:
        return 100;
    case FieldType::Smallint:
        // Any display format widens a small integer to 120, not just an enumeration.
        return field->DisplayFormat().isEmpty() ? width : 120;
    default:
        return width;
    }
}

void ClearSortAndGoLast(dataset::DataSet *dataSet)
{
    // A dataset without a sort keeps its current row; the move to the last row happens only when a
    // sort was removed.
    if (dataSet && !dataSet->Sort().isEmpty()) {
        dataSet->setSort(QString());
        dataSet->Last();
    }
}

} // namespace talvo
