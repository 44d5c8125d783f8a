#pragma once

#include <QList>
#include <QString>

#include "platform/core/Currency.h"

// Settling pending bills from the journal entry being edited: the bills
// ticked in the bill selection are settled and their collection or payment
// lines, with the counterparts the user completes, are added to the entry.
namespace talvo {

class TfwConnection;

// The entry being edited and where the selection was opened from.
struct BillSelectionEntry {
    int company = 0;
    int year = 0; // Ejercicio
    int number = 0; // Numero
    int model = 0; // the model of the entry line it was opened from; 0: none
};

// What one run added.
struct BillSelectionResult {
    int lines = 0;
    Currency receivables;
    Currency payables;
};

// Settles the bills (numbers in the order of the selection) and writes their
// lines into the entry, all in one transaction on `connection`: the entry
// header is re-read and posted unchanged, the lines go 10000 apart after the
// entry's last one. A receivable gives a credit on its account ("COBRO
// FACTURA VTO: " and its due date), a payable a debit ("PAGO FACTURA VTO: ");
// then one debit counterpart for the receivables and one credit for the
// payables, without account, named after the one bill or "VARIOS".
//
// Each bill is read again inside the transaction: a bill no longer there
// raises the record-not-found error, one settled, remitted or posted
// meanwhile stops, and one changed by another user between that read and
// its write is refused by the write; any of them rolls everything back and
// nothing of the run stays. A bill of an accounting invoice under the
// cash-basis scheme adds its two VAT lines after its own (the registrar's
// amount, in the side's accounts); without the tax books' registrar such a
// bill stops the run.
BillSelectionResult SettleSelectedBills(
    TfwConnection &connection, const BillSelectionEntry &entry, const QList<int> &bills);

} // namespace talvo
