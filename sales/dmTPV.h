#pragma once

#include <QDate>
#include <QObject>
#include <QString>

#include "platform/core/Currency.h"

// What happened on one day at a customer supplied through its own point of
// sale, for one product: units sold, returned by the customer, returned
// into its point-of-sale warehouse and ordered specially. Each object
// prepares its statement once and runs it with new values; without a
// connection it reads on one of its own.
namespace talvo {
class TfwConnection;
class TfwQuery;
} // namespace talvo

namespace talvo::sales {

// The base: one statement summing TOT_UNIDADES, the day passed as
// "yyyy-mm-dd" text and compared with the date column at midnight.
class TTPVQuery : public QObject {
    Q_OBJECT
public:
    // The company read.
    int Company = 0;

protected:
    TTPVQuery(QObject *owner, TfwConnection *connection, const QString &sql, const QString &keyParam);
    Currency run(const QVariant &key, const QString &producto, const QDate &fecha);

private:
    TfwConnection *m_connection = nullptr;
    TfwQuery *m_query = nullptr;
    QString m_keyParam;
};

// Units of the customer's delivery-note lines of the day with positive units.
class TTPVUnidadesVendidasCliente final : public TTPVQuery {
    Q_OBJECT
public:
    // The figures of `company`; without a connection, on one of its own.
    TTPVUnidadesVendidasCliente(QObject *owner, TfwConnection *connection, int company);
    Currency Execute(int cliente, const QString &producto, const QDate &fecha);
};

// The same with negative units (the sum is negative).
class TTPVUnidadesDevueltasCliente final : public TTPVQuery {
    Q_OBJECT
public:
    // The figures of `company`; without a connection, on one of its own.
    TTPVUnidadesDevueltasCliente(QObject *owner, TfwConnection *connection, int company);
    Currency Execute(int cliente, const QString &producto, const QDate &fecha);
};

// Exit movements of the day with negative units in the warehouse.
class TTPVUnidadesDevueltasAlmacen final : public TTPVQuery {
    Q_OBJECT
public:
    // The figures of `company`; without a connection, on one of its own.
    TTPVUnidadesDevueltasAlmacen(QObject *owner, TfwConnection *connection, int company);
    Currency Execute(const QString &almacen, const QString &producto, const QDate &fecha);
};

// Units of the customer's "Especial" and "Extra" orders due that day.
class TTPVEncargosCliente final : public TTPVQuery {
    Q_OBJECT
public:
    // The figures of `company`; without a connection, on one of its own.
    TTPVEncargosCliente(QObject *owner, TfwConnection *connection, int company);
    Currency Execute(int cliente, const QString &producto, const QDate &fecha);
};

} // namespace talvo::sales
