/*
 * GoogleTest finds PrintTo by argument-dependent lookup, so the overloads must sit in the
 * namespace of the Qt types, which the Qt macros open if Qt was built with one.
 */
#pragma once
// Readable Qt values in GoogleTest failure messages (included into every test).

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QByteArray &b, std::ostream *os)
{
    *os << '"' << b.toStdString() << '"';
}
inline void PrintTo(const QStringList &l, std::ostream *os)
{
    *os << '[';
    // Two items print as ["a", "b"], an empty list as [].
    for (qsizetype i = 0; i < l.size(); ++i)
        *os << (i ? ", " : "") << '"' << l[i].toStdString() << '"';
    *os << ']';
}
inline void PrintTo(const QVariant &v, std::ostream *os)
{
    *os << "QVariant(" << v.typeName() << ", \"" << v.toString().toStdString() << "\")";
}
QT_END_NAMESPACE
