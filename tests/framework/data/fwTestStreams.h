#pragma once
// Qt values streamed into GoogleTest's failure messages ("<< text").

#include <QDate>
#include <QString>
#include <ostream>

inline std::ostream &operator<<(std::ostream &os, const QString &s)
{
    return os << s.toStdString();
}
inline std::ostream &operator<<(std::ostream &os, const QDate &d)
{
    return os << d.toString(Qt::ISODate).toStdString();
}
