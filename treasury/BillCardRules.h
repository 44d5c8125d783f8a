#pragma once

#include <QString>

#include "platform/core/Currency.h"

// The field rules of the bill card that need no screen: the bank account
// typed as a Spanish account code, its bank's BIC, the amount and situation
// refusals, the settlement date and the values a bill takes from its ledger
// account and its customer or supplier.
namespace talvo {

class TfwConnection;
class TdcClientes;
class TdcClientesCtaPago;
class TdcEfectos;
class TdcLDGCuentas;
class TdcProveedores;
class TdcProveedoresCtaPago;

// Why a bill with this amount and situation may not be saved; empty when
// it may.
QString BillAmountRefusal(const Currency &amount, int situacion);

// The card's settlement date: a settled bill without a date gets today's
// (without the time); a bill not settled loses its date.
void ApplyCardSettlementDate(TdcEfectos &bill);

// The components the card reads an account's values from, all on the
// card's connection. The supplier pair serves payables, the customer pair
// receivables; the pair of the other side may be missing.
struct TBillAccountSources {
    TdcLDGCuentas *accounts = nullptr;
    TdcProveedores *suppliers = nullptr;
    TdcProveedoresCtaPago *supplierAccounts = nullptr;
    TdcClientes *customers = nullptr;
    TdcClientesCtaPago *customerAccounts = nullptr;
};

// Selects the ledger account of the code in `sources.accounts`; true when
// it exists.
bool SelectBillAccount(const TBillAccountSources &sources, int company, const QString &account);

// A bill's account changed: its name, bank account, BIC and mandate from
// the ledger account selected in `sources.accounts` (empty values when there
// is none), then the code and the bank details of the first customer
// (receivables) or supplier (payables) of the company posted to that
// account, from the payment account it names.
void FillBillFromAccount(TdcEfectos &bill, const TBillAccountSources &sources, int company);

} // namespace talvo
