#pragma once

#include <QString>

#include "platform/core/Currency.h"

// What the customer statistics card shows: a customer's credit limit, the
// state of his bills, what he has pending to invoice and to serve, and the
// credit left.
namespace talvo {

class TfwConnection;

struct TCustomerCreditFigures {
    bool found = false; // the customer exists in the company
    QString nombre;
    QString cuenta; // the ledger account his bills are kept under
    Currency limiteCredito;
    Currency pdteFacturar; // delivery notes not invoiced, with VAT and outlays
    Currency pdteServir; // orders still to serve, with VAT and outlays
    Currency pdteCobrar;
    Currency pdteImpagados;
    Currency circulante;
    Currency pdteAbonos;
    Currency aCuenta;
    Currency creditoConsumido; // the limit less the credit left
    Currency creditoDisponible; // meaningful only with a limit
    bool HasLimit() const { return limiteCredito > Currency(); }
};

// The figures of customer `cliente` of `company`; all zero (found false)
// for a customer that does not exist there.
TCustomerCreditFigures ReadCustomerCreditFigures(TfwConnection *connection, int company, int cliente);

} // namespace talvo
