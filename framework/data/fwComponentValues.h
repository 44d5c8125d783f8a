#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include "framework/data/fwDataComponent.h"
#include "platform/core/Currency.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"

// Reading and writing a component's current row by field name, for the
// processes that copy rows between components (a null amount reads 0, a null
// date an invalid one).
namespace talvo::componentvalues {

inline dataset::Field *fieldOf(const TfwDataComponent *dc, const char *name)
{
    return dc->DataSet()->FieldByName(QLatin1String(name));
}

inline QString textOf(const TfwDataComponent *dc, const char *name)
{
    return fieldOf(dc, name)->AsString();
}

inline QString trimmedOf(const TfwDataComponent *dc, const char *name)
{
    return fieldOf(dc, name)->AsString().trimmed();
}

inline int intOf(const TfwDataComponent *dc, const char *name)
{
    return fieldOf(dc, name)->AsInteger();
}

inline Currency moneyOf(const TfwDataComponent *dc, const char *name)
{
    const dataset::Field *f = fieldOf(dc, name);
    return f->AsCurrency();
}

inline QDate dateOf(const TfwDataComponent *dc, const char *name)
{
    const dataset::Field *f = fieldOf(dc, name);
    return f->IsNull() ? QDate() : f->AsDateTime().date();
}

inline void copyField(const TfwDataComponent *from, const char *fromName, TfwDataComponent *to, const char *toName)
{
    fieldOf(to, toName)->setValue(fieldOf(from, fromName)->Value());
}

// An invalid date clears the field.
inline void setDate(TfwDataComponent *dc, const char *name, const QDate &date)
{
    if (date.isValid())
        fieldOf(dc, name)->setAsDateTime(date.startOfDay());
    else
        fieldOf(dc, name)->Clear();
}

} // namespace talvo::componentvalues
