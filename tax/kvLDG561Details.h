#pragma once

#include <QObject>
#include <QString>

#include "platform/core/Currency.h"

// The rules of the detail grids of a VAT-book invoice: its VAT lines
// (kvLDG561LR/LE), its cash-basis collections or payments (kvLDG561CI) and
// its bills (kvLDG561C). Each grid works on the invoice header it is given.
namespace talvo {

class TdcEfectos;
class TdcLDGCuentas;
class TdcLDGFacturasCab;
class TdcLDGFacturasIVA;
class TdcLDGFacturasIVACaja;
class TfwConnection;

// The quotas and deductible shares follow the fields typed; a single line
// of an invoice opened for an entry amount takes its base from it.
void HookVatLineFields(TdcLDGFacturasCab &header, TdcLDGFacturasIVA &lines);
// The base of a single VAT line from the entry amount at the rates given.
Currency BaseFromEntryAmount(Currency entryAmount, Currency vatRate, Currency surchargeRate, int decimals);

// The cash-basis line grid: the split of the amount typed, and the checks.
void HookCashLineFields(TdcLDGFacturasCab &header, TdcLDGFacturasIVACaja &cash);
// Insert, edit and delete need a cash-basis invoice; edit and delete a line
// not known to SII.
void CheckCashLineChange(const TdcLDGFacturasCab &header, const TdcLDGFacturasIVACaja &cash, bool existingLine);
// The checks of a cash-basis line before it is written, in order.
void CheckCashLineBeforePost(const TdcLDGFacturasCab &header, TdcLDGFacturasIVACaja &cash);
// "Importe Cobrado" (issued) or "Importe Pagado" (received).
QString CashAmountLabel(bool issued);

// The folder of an invoice's PDF under the linked-files folder
// ("LDGFacturas/2024/Venta"); the file is its number with ".pdf".
QString InvoicePdfSubFolder(int year, bool issued);

// The bills grid: what a new bill of the invoice takes, and what is left to
// distribute after each.
class TInvoiceBillProposer final {
public:
    TInvoiceBillProposer(TdcLDGFacturasCab &header, TdcEfectos &bills, TfwConnection &connection);

    // A new bill: the invoice's document, account, name, date and key, the
    // remembered bill type and bank and the amount still to distribute.
    void FillNewBill();
    // After a bill is written while something is left to distribute.
    void BillPosted();
    // The bank and mandate columns of the bill's account.
    void CopyAccount(TdcLDGCuentas &accounts);
    // A cancelled or remitted bill is neither edited nor deleted.
    static void CheckBillEditable(const TdcEfectos &bills);

    Currency Remaining() const { return m_remaining; }

private:
    TdcLDGFacturasCab &m_header;
    TdcEfectos &m_bills;
    TfwConnection &m_connection;
    Currency m_remaining = {};
    QString m_billType;
    QString m_bank;
};

} // namespace talvo
