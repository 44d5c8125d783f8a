#pragma once

#include <QObject>
#include <QString>

#include "platform/core/Currency.h"

// How much a customer owes in the portfolio of bills, and the customer data
// the credit check reads. Bills are found by the customer's ledger account.
namespace talvo {

class TfwConnection;
class TfwQuery;

class TkvEstadoCarteraCliente : public QObject {
    Q_OBJECT
public:
    // Without a connection the object opens its own in read mode. The date
    // the circulating bills count from is today's, fixed here.
    explicit TkvEstadoCarteraCliente(QObject *owner, TfwConnection *connection = nullptr);
    ~TkvEstadoCarteraCliente() override;

    // The five amounts for the ledger account of the current company, or of
    // the company given.
    bool Execute(const QString &cuenta);
    bool Execute(int empresa, const QString &cuenta);

    qint16 DiasCirculante = 0;
    Currency PdteCobrar;
    Currency PdteImpagados;
    Currency PdteAbonos;
    Currency ACuenta;
    Currency Circulante;

    // The statements as prepared (for the credit check's trace and tests).
    QString OpenBillsText() const;
    QString CirculatingText() const;

private:
    TfwConnection *m_ownConnection = nullptr;
    TfwQuery *m_bySituation = nullptr;
    TfwQuery *m_circulating = nullptr;
};

class TkvGetDatosClienteAFacturar : public QObject {
    Q_OBJECT
public:
    TkvGetDatosClienteAFacturar(QObject *owner, TfwConnection *connection);
    ~TkvGetDatosClienteAFacturar() override;

    // False when the customer is not in the current company, or the company
    // given (outputs empty).
    bool Execute(int cliente, QString &cuenta, Currency &limiteCredito, QString &nombre);
    bool Execute(int empresa, int cliente, QString &cuenta, Currency &limiteCredito, QString &nombre);

private:
    TfwQuery *m_query = nullptr;
};

} // namespace talvo
