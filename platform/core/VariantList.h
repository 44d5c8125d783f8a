#pragma once

#include <QStringList>
#include <QVariant>
#include <QVariantList>

namespace talvo {

// Key values arrive as one value or as a list of values (a variant array):
// the values in both cases.
inline QVariantList valueList(const QVariant &v)
{
    if (v.typeId() == QMetaType::QVariantList)
        return v.toList();
    if (v.typeId() == QMetaType::QStringList) {
        QVariantList list;
        for (const QString &s : v.toStringList())
            list << s;
        return list;
    }
    return QVariantList {v};
}

} // namespace talvo
