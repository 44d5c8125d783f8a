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
    // the circulating bills count from is today's, and their days are those
    // of `company`'s settings, fixed here.
    TkvEstadoCarteraCliente(QObject *owner, TfwConnection *connection, int company);
    ~TkvEstadoCarteraCliente() override;

    // The five amounts for the ledger account of company `empresa`.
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

    // False when the customer is not in company `empresa` (outputs empty).
    bool Execute(int empresa, int cliente, QString &cuenta, Currency &limiteCredito, QString &nombre);

private:
    TfwQuery *m_query = nullptr;
};

} // namespace talvo
