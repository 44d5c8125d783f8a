#pragma once

#include <QDateTime>
#include <QVariant>

#include "framework/forms/ui/fwDataSheet.h"
#include "framework/util/fwUtilsNumbers.h"
#include "platform/core/Currency.h"

// The values of a dialog's sheet nodes as its window reads them.
namespace talvo {

// A date node's value as a date-time (a bare date at midnight).
inline QDateTime NodeDateTime(const TfwDataSheetNode *node)
{
    const QVariant v = node->GetValue();
    if (v.typeId() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime());
    return v.toDateTime();
}

// An amount node's value: the amount, the text typed or the number.
inline Currency NodeMoney(const TfwDataSheetNode *node)
{
    const QVariant v = node->GetValue();
    if (v.metaType() == QMetaType::fromType<Currency>())
        return v.value<Currency>();
    if (v.typeId() == QMetaType::QString)
        return CleanStrToCurr(v.toString());
    return Currency::fromDouble(v.toDouble());
}

} // namespace talvo
