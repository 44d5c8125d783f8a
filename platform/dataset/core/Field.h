#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>

class QCollator;

#include "platform/core/Currency.h"
#include "platform/dataset/core/DataSetInterfaces.h"
#include "platform/dataset/core/FieldTexts.h"

namespace talvo::dataset {

// The platform's field type codes.
enum class FieldType : quint8 {
    Unknown,
    String,
    Smallint,
    Integer,
    Word,
    Boolean,
    Float,
    Currency,
    BCD,
    Date,
    Time,
    DateTime,
    Memo,
    Largeint,
    Blob,
    AutoInc,
};

enum class FieldKind : quint8 { Data, Calculated, InternalCalc, Lookup };
enum class Alignment : quint8 { Left, Right, Center };

QString fieldTypeName(FieldType type);
// Types whose stored values are interchangeable (PostgreSQL often returns a
// near type: int4 for a smallint field, numeric for a float field).
bool fieldTypesCompatible(FieldType declared, FieldType actual);

// A column of a data set. Persistent fields are owned by their owner (a
// window, a data component's owner) and bound by name to the data set's
// columns each time it opens; default fields are created and owned by the
// data set when it has no persistent ones.
class Field : public QObject {
    Q_OBJECT
public:
    explicit Field(FieldType type, QObject *owner = nullptr);
    ~Field() override;

    FieldType DataType() const { return m_type; }
    FieldKind Kind() const { return m_kind; }
    void setKind(FieldKind kind);
    bool IsCalculated() const { return m_kind != FieldKind::Data; }

    QString FieldName() const { return m_fieldName; }
    void setFieldName(const QString &name);
    DataSet *dataSet() const { return m_host ? m_host->hostDataSet() : nullptr; }
    // Attaches the field to a closed data set (nullptr detaches it).
    void setDataSet(FieldHost *ds);
    int Index() const;

    // A string field's size is its column's (varchar(n)) once the data set
    // opens; 0 for a text without a limit.
    int Size() const { return m_size; }
    void setSize(int size) { m_size = size; }
    // `text` as a value the program sets is kept: a string field with a size
    // keeps its first Size() characters (a longer text copied from another
    // field ends where the column does). Text typed by the user (setText) is
    // never cut: its editor stops at the size, and a longer one reaches the
    // database, which refuses it naming the field.
    QString FitText(const QString &text) const;
    // Whether a value the program sets is cut to the size (FitText); off for
    // a key, which cut would name another row and is refused instead.
    bool CutsToSize() const { return m_cutsToSize; }
    void setCutsToSize(bool on) { m_cutsToSize = on; }
    // The label given, else the name as a user reads it (NameLabel).
    QString DisplayLabel() const { return m_displayLabel.isEmpty() ? NameLabel(m_fieldName) : m_displayLabel; }
    void setDisplayLabel(const QString &label) { m_displayLabel = label; }
    QString DisplayName() const { return DisplayLabel(); }
    int DisplayWidth() const;
    void setDisplayWidth(int width) { m_displayWidth = width; }
    QString DisplayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString &format) { m_displayFormat = format; }
    QString EditFormat() const { return m_editFormat; }
    void setEditFormat(const QString &format) { m_editFormat = format; }
    QString EditMask() const { return m_editMask; }
    void setEditMask(const QString &mask) { m_editMask = mask; }
    talvo::dataset::Alignment Alignment() const;
    void setAlignment(talvo::dataset::Alignment a)
    {
        m_alignment = a;
        m_alignmentSet = true;
    }
    bool Visible() const { return m_visible; }
    void setVisible(bool v) { m_visible = v; }
    bool ReadOnly() const { return m_readOnly; }
    void setReadOnly(bool v) { m_readOnly = v; }
    bool Required() const { return m_required; }
    void setRequired(bool v) { m_required = v; }
    // Characters a control lets the user type; empty = every character.
    void setValidChars(const QString &chars)
    {
        m_validChars = chars;
        m_invalidChars.clear();
    }
    // Every character but these.
    void setInvalidChars(const QString &chars)
    {
        m_invalidChars = chars;
        m_validChars.clear();
    }
    bool IsValidChar(QChar c) const;
    int Tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    // "True;False" style texts of Boolean fields.
    void setDisplayValues(const QString &values) { m_displayValues = values; }
    QString DisplayValues() const { return m_displayValues; }

    // Lookup fields: the value is `LookupResultField` of the row of
    // `LookupDataSet` whose `LookupKeyFields` equal this data set's `KeyFields`.
    // Not owned: null again once that data set is destroyed.
    DataSet *LookupDataSet() const;
    void setLookupDataSet(FieldHost *ds);
    QString KeyFields() const { return m_keyFields; }
    void setKeyFields(const QString &f) { m_keyFields = f; }
    QString LookupKeyFields() const { return m_lookupKeyFields; }
    void setLookupKeyFields(const QString &f) { m_lookupKeyFields = f; }
    QString LookupResultField() const { return m_lookupResultField; }
    void setLookupResultField(const QString &f) { m_lookupResultField = f; }

    // Values. Null is an invalid QVariant. Stored values are canonical: text
    // for string and memo, int for smallint/integer/word, qlonglong for
    // largeint and auto-increment, bool, double for float, Currency for
    // currency and BCD, QDate, QTime, QDateTime, QByteArray for blobs.
    QVariant Value() const;
    void setValue(const QVariant &value);
    QVariant OldValue() const;
    bool IsNull() const { return !Value().isValid(); }
    void Clear() { setValue(QVariant()); }

    // A null value reads as the type's empty value, so callers need no
    // IsNull() guard to read it: AsString "", AsInteger, AsLargeInt and
    // AsFloat 0, AsCurrency zero, AsDateTime and AsDate invalid, AsBoolean
    // false. Only a caller that must tell null from zero asks IsNull().
    QString AsString() const;
    void setAsString(const QString &text);
    int AsInteger() const;
    void setAsInteger(int v) { setValue(v); }
    qint64 AsLargeInt() const;
    void setAsLargeInt(qint64 v) { setValue(QVariant::fromValue<qlonglong>(v)); }
    double AsFloat() const;
    void setAsFloat(double v) { setValue(v); }
    Currency AsCurrency() const;
    void setAsCurrency(const Currency &v) { setValue(QVariant::fromValue(v)); }
    QDateTime AsDateTime() const;
    void setAsDateTime(const QDateTime &v) { setValue(v); }
    QDate AsDate() const { return AsDateTime().date(); }
    bool AsBoolean() const;
    void setAsBoolean(bool v) { setValue(v); }

    // What grids and labels show, and what an editor starts with.
    QString DisplayText() const;
    QString Text() const;
    // Text typed by the user (OnSetText or the field's own parsing); the
    // value it stores in this field is not cut to the size.
    void setText(const QString &text);

    virtual bool CanModify() const;
    bool IsBlob() const { return m_type == FieldType::Blob || m_type == FieldType::Memo; }
    bool IsNumeric() const;

    // Converts a value to this field's canonical type; throws DatabaseError
    // when it cannot be converted.
    QVariant convert(const QVariant &value) const;

    std::function<void(Field &, QString &text, bool displayText)> OnGetText;
    std::function<void(Field &, const QString &text)> OnSetText;
    std::function<void(Field &)> OnValidate;
    std::function<void(Field &)> OnChange;

protected:
    virtual void GetText(QString &text, bool displayText) const;
    virtual void SetText(const QString &text);
    // Called by setValue after conversion, before the value is stored.
    virtual QVariant adjustValue(const QVariant &value) { return value; }

private:
    friend class DataSet;
    QVariant parseText(const QString &text) const;
    QString plainText(const QVariant &v) const;

    FieldType m_type;
    int m_index = -1; // position in the data set's field list
    FieldKind m_kind = FieldKind::Data;
    QString m_fieldName;
    FieldHost *m_host = nullptr; // the data set the field belongs to
    int m_size = 0;
    bool m_typing = false; // inside setText: the value is the user's
    bool m_cutsToSize = true;
    QString m_displayLabel;
    int m_displayWidth = -1;
    QString m_displayFormat;
    QString m_editFormat;
    QString m_editMask;
    talvo::dataset::Alignment m_alignment = talvo::dataset::Alignment::Left;
    bool m_alignmentSet = false;
    bool m_visible = true;
    bool m_readOnly = false;
    bool m_required = false;
    QString m_validChars;
    QString m_invalidChars;
    int m_tag = 0;
    QString m_displayValues = QStringLiteral("True;False");
    QPointer<QObject> m_lookupGuard; // null once the lookup data set is gone
    DataSet *m_lookupDataSet = nullptr;
    QString m_keyFields;
    QString m_lookupKeyFields;
    QString m_lookupResultField;
};

// The typed field classes; the framework's own field classes derive from them.
#define TALVO_DATASET_FIELD_CLASS(Name, Type)                                                                          \
    class Name : public Field {                                                                                        \
    public:                                                                                                            \
        explicit Name(QObject *owner = nullptr)                                                                        \
            : Field(FieldType::Type, owner)                                                                            \
        {                                                                                                              \
        }                                                                                                              \
    };
TALVO_DATASET_FIELD_CLASS(StringField, String)
TALVO_DATASET_FIELD_CLASS(SmallintField, Smallint)
TALVO_DATASET_FIELD_CLASS(IntegerField, Integer)
TALVO_DATASET_FIELD_CLASS(WordField, Word)
TALVO_DATASET_FIELD_CLASS(BooleanField, Boolean)
TALVO_DATASET_FIELD_CLASS(FloatField, Float)
TALVO_DATASET_FIELD_CLASS(CurrencyField, Currency)
TALVO_DATASET_FIELD_CLASS(BCDField, BCD)
TALVO_DATASET_FIELD_CLASS(DateField, Date)
TALVO_DATASET_FIELD_CLASS(TimeField, Time)
TALVO_DATASET_FIELD_CLASS(DateTimeField, DateTime)
TALVO_DATASET_FIELD_CLASS(MemoField, Memo)
TALVO_DATASET_FIELD_CLASS(LargeintField, Largeint)
TALVO_DATASET_FIELD_CLASS(BlobField, Blob)
TALVO_DATASET_FIELD_CLASS(AutoIncField, AutoInc)
#undef TALVO_DATASET_FIELD_CLASS

// A field of the given type (the class matching the type code).
Field *createField(FieldType type, QObject *owner = nullptr);

// The first `size` characters of `text` (a character beyond the Basic
// Multilingual Plane counts once, as the server counts it); `text` itself
// when it is not longer or `size` is 0.
QString cutToCharacters(const QString &text, int size);
// The characters of `text` as the server counts them.
qsizetype characterCount(const QString &text);

// Null-first, type-aware comparison used by sorting, indexes and filters.
// Texts compare in Spanish order, with or without regard to case.
int compareValues(const QVariant &a, const QVariant &b, bool caseInsensitive = false);
int compareText(const QString &a, const QString &b, bool caseInsensitive);
const QCollator &textCollator(bool caseInsensitive);

} // namespace talvo::dataset
