#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <memory>
#include <vector>

#include "platform/core/MessageError.h"

namespace talvo {

// The type of a process parameter; same ordinals as the parameters of a
// process definition, values are copied by ordinal.
enum TProcessParamType : unsigned char {
    poString,
    poInteger,
    poNumeric,
    poDateTime,
    poBoolean,
    poDateRange,
    poFilename,
};

class TProcessParamsCollection;

// One parameter handed to a process script: its definition and the value the
// run window put into Expression, with the conversions scripts splice into SQL.
class TProcessParam final : public QObject {
    Q_OBJECT
public:
    explicit TProcessParam(TProcessParamsCollection *collection = nullptr);
    Q_DISABLE_COPY_MOVE(TProcessParam)

    QString Name;
    TProcessParamType ParamType = poString;
    QString DisplayLabel;
    QString EnumeratedText;
    QString Expression;
    bool Required = false;

    TProcessParamsCollection *Collection() const { return m_collection; }
    // DisplayLabel, or Name when the label is empty.
    QString DisplayName() const;
    // Copies the six stored properties.
    void Assign(const TProcessParam &source);

    // Conversions of Expression; a blank value gives 0 / false / the day 0,
    // a text that does not fit raises ConvertError.
    QDateTime AsDateTime() const;
    int AsInteger() const;
    double AsFloat() const;
    bool AsBoolean() const;
    QString AsQuotedStr() const;
    QString AsSQLDateTime() const;
    QString AsSQLDateRange() const;
    quint8 AsSQLBoolean() const;

private:
    TProcessParamsCollection *m_collection;
};

// Raised for an index outside a list.
class EListError : public MessageError {
public:
    using MessageError::MessageError;
};

// The parameters of one process run, owned by the script host.
class TProcessParamsCollection final : public QObject {
    Q_OBJECT
public:
    TProcessParamsCollection() = default;
    Q_DISABLE_COPY_MOVE(TProcessParamsCollection)

    // A new empty item at the end.
    TProcessParam *Add();
    // Nil for an empty name; otherwise the first item of that name, ignoring case.
    TProcessParam *FindByName(const QString &name) const;
    // 0-based; raises EListError out of range.
    TProcessParam *Items(int index) const;
    int Count() const { return int(m_items.size()); }
    int IndexOf(const TProcessParam *item) const;
    void Clear() { m_items.clear(); }

private:
    std::vector<std::unique_ptr<TProcessParam>> m_items;
};

// The day 0 of the platform's dates (1899-12-30), the value of a blank date.
QDateTime ZeroDateTime();
// CONVERT(DATETIME, 'yyyy-mm-dd HH:MM:SS:000', 102) for a date-time; an
// invalid value is the day 0.
QString SQLDateTimeLiteral(const QDateTime &value);
// True for "Si", "Sí", "S", "True" and "1", ignoring case and surrounding blanks.
bool TextIsTrue(const QString &text);

} // namespace talvo
