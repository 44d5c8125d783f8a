#pragma once

#include <QObject>
#include <QVariant>
#include <initializer_list>
#include <utility>

#include "platform/dataset/client/ClientDataSet.h"
#include "taxlib/exchange/dmSII.h"

namespace talvo::test {

using Cell = std::pair<const char *, QVariant>;

inline QVariant money(const char *text)
{
    return QVariant::fromValue(Currency::parse(QString::fromLatin1(text)));
}

// A new, open exchange data set owned by `owner`.
template<class T> T *newExchange(QObject *owner)
{
    T *dm = TfwClientDataSet::Create<T>(owner, QStringLiteral("dm"));
    dm->Dataset()->CreateDataSet();
    return dm;
}

// Appends one row; columns not named stay null.
inline void appendRow(TdmSII *dm, std::initializer_list<Cell> cells)
{
    dataset::ClientDataSet *ds = dm->Dataset();
    ds->Append();
    for (const Cell &c : cells)
        dm->FieldByName(QString::fromLatin1(c.first))->setValue(c.second);
    ds->Post();
}

} // namespace talvo::test
