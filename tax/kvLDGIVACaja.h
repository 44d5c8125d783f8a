#pragma once

#include <QObject>

#include "framework/data/fwRuleNotes.h"
#include "platform/core/Currency.h"
#include "treasury/CashBasisVat.h"

// The cash-basis VAT lines of the VAT books: the proportional split of an
// amount collected or paid, and the registrar the portfolio calls when a bill
// of a cash-basis invoice is collected, paid, returned unpaid or re-opened.
namespace talvo {

class TdcEfectos;
class TdcLDGFacturasCab;
class TdcLDGFacturasIVA;
class TdcLDGFacturasIVACaja;
class TfwConnection;
struct TfwContext;

// What an invoice holds and what its cash-basis lines took already.
struct TInvoiceCashSums {
    Currency Base = {}; // sum of the VAT lines' bases
    Currency Quota = {}; // sum of CuotaIVA + CuotaRE
    Currency CashBase = {}; // sum of the stored cash-basis lines' Base
    Currency CashVAT = {}; // and of their IVA
};

struct TCashSplit {
    Currency Base = {};
    Currency IVA = {};
};

// The base and VAT of `amount` as a share of `invoiceTotal`, each capped by
// what the invoice has not registered yet; (0, 0) for a zero amount or
// total, or when no quota is left. Rounded to `decimals`.
TCashSplit SplitCashAmount(Currency amount, Currency invoiceTotal, const TInvoiceCashSums &sums, int decimals);

// `amount` × `numerator` / `denominator`, rounded half away from zero to
// `decimals` on exact units (0 for a zero denominator).
Currency ProportionalAmount(Currency amount, Currency numerator, Currency denominator, int decimals);

// The sums of the invoice (company, year, book, number) as stored.
TInvoiceCashSums ReadInvoiceCashSums(TfwConnection &connection, int company, int year, int book, int number);

// The split of `amount` on the invoice `header` stands on, read from the
// database of the header's connection (the card, its grids and the
// registrar share it).
TCashSplit SplitCashAmount(TdcLDGFacturasCab &header, Currency amount);

// The last day a cash-basis line of an invoice issued on `issued` may carry:
// 31 December of the following year.
QDate LastCashLineDate(const QDate &issued);

class TkvLDGRegistrarMovimientoIVACaja final : public QObject, public TCashBasisVatRegistrar {
    Q_OBJECT
public:
    // Works on `connection`, inside whatever transaction its caller holds.
    explicit TkvLDGRegistrarMovimientoIVACaja(QObject *owner, TfwConnection &connection, const TfwContext &context);
    ~TkvLDGRegistrarMovimientoIVACaja() override;

    // The collection or payment of the bill: a cash-basis line of its
    // invoice; the VAT it registered (0: nothing written).
    Currency RegisterCollectionOrPayment(TdcEfectos &bill);
    // The reversal of the bill's cash-basis line ("Impagado"); its VAT.
    Currency RegisterUnpaid(TdcEfectos &bill) override;
    // Removes the bill's cash-basis line; refused in a settled VAT period.
    void CancelRegistration(TdcEfectos &bill);
    // The split of `amount` on the invoice the header stands on.
    TCashSplit SplitAmount(Currency amount);
    // The means of a collection or payment the user chooses through Ask (0,
    // 1 or 2); cancelling (or no Ask) aborts silently.
    int AskMeans() const;
    // Asks the means of a bill that has none.
    TfwAsk Ask;

    Currency Register(TdcEfectos &bill) override { return RegisterCollectionOrPayment(bill); }
    void Unregister(TdcEfectos &bill) override { CancelRegistration(bill); }

    TdcLDGFacturasCab &Header() const { return *m_header; }

private:
    bool selectInvoice(const TdcEfectos &bill);
    bool selectBillLine(const TdcEfectos &bill);
    void selectCashLines();
    int nextCashLine();
    void pointBillAt(TdcEfectos &bill, const QVariant &line);

    TfwConnection &m_connection;
    TdcLDGFacturasCab *m_header = nullptr;
    TdcLDGFacturasIVA *m_lines = nullptr;
    TdcLDGFacturasIVACaja *m_cash = nullptr;
};

// Fills the portfolio's registrar (TTreasuryServices::cashBasisVat) with the
// one above, asking through `ask`.
void InstallCashBasisVatRegistrar(const TfwAsk &ask);

} // namespace talvo
