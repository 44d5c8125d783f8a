#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include "platform/core/Currency.h"

// The cash collected at the cash desks: per tax identifier over a year (the
// accounts' movements without a document, and those that settle a sales
// invoice) and per document for a period. Only cash payment forms of posted
// collection movements count; a refund counts negative.
namespace talvo {

class TfwConnection;
class TfwQuery;

// Rows NIF, Importe of one year.
class TMovimientosEfectivoCajaYear : public QObject {
    Q_OBJECT
public:
    // Runs the year's query of the company; the caller walks Query(). Year 0
    // raises "Ejercicio no puede ser 0".
    void Open(int company, int year);
    TfwQuery *Query() const { return m_query; }

protected:
    TMovimientosEfectivoCajaYear(QObject *owner, TfwConnection *connection, bool salesInvoices);

private:
    TfwQuery *m_query = nullptr;
    QString m_statement; // "#PERIOD" stands for the year's condition
};

// Movements without a document, by the NIF of the document's account.
class TMovimientosEfectivoCajaPorCuenta final : public TMovimientosEfectivoCajaYear {
    Q_OBJECT
public:
    explicit TMovimientosEfectivoCajaPorCuenta(QObject *owner, TfwConnection *connection = nullptr);
};

// Movements that settle a sales invoice, by the invoice's NIF (invoices
// without one do not count).
class TMovimientosEfectivoCajaPorFraVentas final : public TMovimientosEfectivoCajaYear {
    Q_OBJECT
public:
    explicit TMovimientosEfectivoCajaPorFraVentas(QObject *owner, TfwConnection *connection = nullptr);
};

// Rows Documento, Importe of the movements that meet a period condition. The
// condition is SQL text put into the statement as it is: callers build it
// from their own period (DateFilterCondition), never from what a user typed.
class TMovimientosEfectivoCajaPorFraVentasPeriodo final : public QObject {
    Q_OBJECT
public:
    // The movements of `company`.
    TMovimientosEfectivoCajaPorFraVentasPeriodo(
        QObject *owner, const QString &periodCondition, TfwConnection *connection, int company);

    // Closes and opens the query again.
    void Refresh();
    // The cash of the document (compared ignoring case); 0 when it has none.
    Currency CashOfDocument(const QString &document);
    TfwQuery *Query() const { return m_query; }

private:
    TfwQuery *m_query = nullptr;
    int m_company = 0;
    QHash<QString, Currency> m_cash; // by case-folded document, since the last Refresh
};

} // namespace talvo
