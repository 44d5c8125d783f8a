#pragma once

#include <QChar>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

#include "platform/core/FormText.h"

namespace talvo {

class TfwRecord;

// One field of a text-file line; the value is always kept as text.
class TfwRecordField final {
public:
    enum TFieldType : unsigned char {
        ftString = 0,
        ftInteger = 1,
        ftFloat = 2,
        ftCurrency = 3,
        ftDateTime = 4,
        ftBoolean = 5
    };

    explicit TfwRecordField(const TfwRecord *record = nullptr);

    QString Name() const { return m_name; }
    // A valid identifier or blank; stored trimmed.
    void SetName(const QString &name);
    QString Format() const { return m_format; }
    // Number pattern (integer, float, currency) or date pattern (date-time).
    void SetFormat(const QString &format);

    unsigned char FieldType = ftString; // other values behave as strings
    quint16 Length = 0; // width on the line; 0 = free

    QString Value() const { return m_value; }
    QString GetAsString() const;
    void SetAsString(const QString &text);
    QVariant GetAsVariant() const;
    void SetAsVariant(const QVariant &value);
    int GetAsInteger() const;
    // The value read in the order of its Format; an invalid value when it does not read.
    QDateTime GetAsDateTime() const;
    QString GetDisplayName() const;
    void Clear() { m_value.clear(); }

    static QString ClassName() { return QStringLiteral("TfwRecordField"); }

private:
    void store(const QString &text);
    QChar decimalChar() const;

    const TfwRecord *m_record;
    QString m_name;
    QString m_format;
    QString m_value;
};

// The layout of one line of a text file.
class TfwRecord final {
public:
    enum TRecordType : unsigned char { rtDelimited = 0, rtFixed = 1, rtDelimitedFixed = 2 };

    TfwRecord() = default;
    TfwRecord(const TfwRecord &) = delete;
    TfwRecord &operator=(const TfwRecord &) = delete;

    QString Name; // the component name that errors mention
    unsigned char RecordType = rtDelimited;
    QString Separator = QStringLiteral("\t");
    QChar DecimalChar; // null: numbers in the locale format

    int FieldCount() const { return static_cast<int>(m_fields.size()); }
    TfwRecordField *Field(int index) const { return m_fields.at(static_cast<size_t>(index)).get(); }

    TfwRecordField *AddField(const QString &name, unsigned char fieldType, quint16 length,
        const QString &format = QString(), const QVariant &defaultValue = QVariant());
    TfwRecordField *FieldByName(const QString &name) const;
    // The value of a field as its type gives it; an unknown name throws as FieldByName.
    QVariant GetFieldValue(const QString &name) const;
    void SetFieldValue(const QString &name, const QVariant &value);
    void ClearValues();
    QString GetLine() const;
    void SetLine(const QString &text);
    // Replaces the layout by unnamed free-width text fields, one per piece of
    // `line` between the separator's first character (none for a line
    // without that character).
    void DetectFields(const QString &line);

private:
    std::vector<std::unique_ptr<TfwRecordField>> m_fields;
};

// A preset filter: a user filter text on a table's field.
class TfwFieldFilter : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Expression MEMBER Expression)
    Q_PROPERTY(QString FieldName MEMBER FieldName)
    Q_PROPERTY(QString TableName MEMBER TableName)
public:
    QString Expression;
    QString FieldName;
    QString TableName;
};

class TfwFieldFilters : public FormCollectionOf<TfwFieldFilter> {
    Q_OBJECT
public:
    explicit TfwFieldFilters(QObject *parent = nullptr);
    TfwFieldFilter *Add(const QString &tableName, const QString &fieldName, const QString &expression);
    TfwFieldFilter *GetItem(int index) const { return item(index); }
    int Count() const { return count(); }
};

// An entry of the menu tree (the module catalogue).
class TfwModule final {
public:
    QString Caption;
    QString Code; // upper case
    unsigned char Level = 0;
    bool Spare = true;
    bool Restricted = false;
    bool Permitted = false;
    bool Visible = true;
    bool Addition = false; // the program's own entry, not of the catalogue it was given
};

class TfwModulesCollection final {
public:
    TfwModulesCollection() = default;
    TfwModulesCollection(const TfwModulesCollection &) = delete;
    TfwModulesCollection &operator=(const TfwModulesCollection &) = delete;

    // The code is upper-cased (ASCII letters only).
    TfwModule *Add(unsigned char level, const QString &code, const QString &caption, bool restricted, bool permitted,
        bool spare, bool visible);
    TfwModule *GetItem(int index) const { return m_items.at(static_cast<size_t>(index)).get(); }
    TfwModule *Items(int index) const { return GetItem(index); }
    int Count() const { return static_cast<int>(m_items.size()); }
    void Clear() { m_items.clear(); }
    // The first entry whose code equals code upper-cased; null when none.
    TfwModule *FindByCode(const QString &code) const;

private:
    std::vector<std::unique_ptr<TfwModule>> m_items;
};

// Upper case of the ASCII letters only.
QString AsciiUpper(const QString &text);

// A value as text; a list (a variant array) as its elements joined by separator.
QString VariantToText(const QVariant &value, const QString &separator);
// Empty text: an invalid variant; no separator: the text; else a list of the
// trimmed pieces.
QVariant TextToVariant(const QString &text, QChar separator);
// A date written in the order of the first of the letters D, M and Y (or E)
// in `format`: with "/" or "-" between its numbers, or by position without
// them. False, and a null date, when it does not read.
bool ParseDateByFormat(const QString &text, const QString &format, QDate *date);

// The component in the platform's form-text format, and back.
QString ComponentToText(const QObject *component);
void TextToComponent(const QString &text, QObject *instance);

} // namespace talvo
