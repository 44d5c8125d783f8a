#pragma once

#include <QDate>
#include <QDateTime>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "platform/core/Currency.h"

// Rows of a statement read by column name, each column named once. A
// statement's columns are declared as members of a TfwColumns, in the order
// of its select list; the list's text is written from them and a row is read
// through the members, each by the place it was declared at. Adding, moving
// or dropping a column of the list cannot leave a read on another column's
// place, and reading costs what a positional read costs.
//
//   struct BillColumns : TfwColumns {
//       TfwColumn<int> Numero {this, "Numero"};
//       TfwColumn<Currency> Importe {this, "ImportePdte"};
//       const QString Sql = Select("FROM Efectos WHERE Empresa = :EMPRESA");
//   };
//   const BillColumns kBills;
//   ...
//   const TfwRow row(query);
//   bill.Importe = row[kBills.Importe];
namespace talvo {

class TfwColumns;

// A number as a Currency: a Currency, a text or a double; null or invalid:
// nought.
inline Currency CurrencyOfValue(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return Currency();
    if (value.metaType() == QMetaType::fromType<Currency>())
        return value.value<Currency>();
    Currency out;
    return Currency::tryParse(value.toString(), &out) ? out : Currency::fromDouble(value.toDouble());
}

// A column of a select list that reads as T: QString, int, bool (a number
// not 0), QDate (of a date or date and time) or Currency (nought when null).
template<typename T> class TfwColumn {
public:
    TfwColumn(TfwColumns *list, const char *expression);
    int Index() const { return m_index; }

private:
    int m_index = 0;
};

class TfwColumns {
public:
    // The select list: "a, b, c".
    QString List() const { return m_expressions.join(QStringLiteral(", ")); }
    // "SELECT " with the list and `rest` ("FROM ...").
    QString Select(const char *rest) const
    {
        return QStringLiteral("SELECT ") + List() + u' ' + QLatin1StringView(rest);
    }
    int Count() const { return static_cast<int>(m_expressions.size()); }

protected:
    TfwColumns() = default;
    TfwColumns(const TfwColumns &) = delete;
    TfwColumns &operator=(const TfwColumns &) = delete;

private:
    template<typename T> friend class TfwColumn;
    int add(const char *expression)
    {
        m_expressions.append(QLatin1StringView(expression));
        return Count() - 1;
    }

    QStringList m_expressions;
};

template<typename T>
TfwColumn<T>::TfwColumn(TfwColumns *list, const char *expression)
    : m_index(list->add(expression))
{
}

// The current row of a query, read through its columns.
class TfwRow {
public:
    explicit TfwRow(const QSqlQuery &query)
        : m_query(query)
    {
    }

    template<typename T> T operator[](const TfwColumn<T> &column) const
    {
        return read<T>(m_query.value(column.Index()));
    }
    template<typename T> bool IsNull(const TfwColumn<T> &column) const { return m_query.isNull(column.Index()); }

private:
    template<typename T> static T read(const QVariant &value);

    const QSqlQuery &m_query;
};

template<> inline QString TfwRow::read<QString>(const QVariant &value)
{
    return value.toString();
}

template<> inline int TfwRow::read<int>(const QVariant &value)
{
    return value.toInt();
}

template<> inline bool TfwRow::read<bool>(const QVariant &value)
{
    return value.toInt() != 0;
}

template<> inline QDate TfwRow::read<QDate>(const QVariant &value)
{
    return value.toDateTime().date();
}

template<> inline Currency TfwRow::read<Currency>(const QVariant &value)
{
    return CurrencyOfValue(value);
}

} // namespace talvo
